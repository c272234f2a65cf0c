// The printed timetable words: read from and written to section "Otros" of the language
// file only on OK; day names and hour labels edited in place.
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/ini.h"
#include "platform/dialogos.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/tests/disco_lleno.h"
#include "platform/tests/disco_solo_lectura.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/ventanas/cambioidioma.h"

namespace {

// Gives each test a language file in its own temporary folder and points the global ArchivoIdioma
// at it, because the dialog takes no file as an argument. SetUp also resets the words, half-hour
// flag and hour labels that an earlier test may have changed.
class CambioIdioma : public ::testing::Test {
 protected:
  void SetUp() override {
    idioma = std::make_unique<plataforma::ArchivoIni>((carpeta / "castellano.IDI").string());
    ArchivoIdioma = idioma.get();
    std::strcpy(TextoProfesor, "Docente");  // as a configuration file may hold it
    UsarMediasHoras = 0;
    std::memset(EtiquetasHoras, 0, sizeof EtiquetasHoras);
  }
  // Runs before the members are destroyed, so the global does not outlive the file object it
  // points to.
  void TearDown() override { ArchivoIdioma = nullptr; }

  // Declared before idioma and therefore destroyed after it: the file object goes first, then its
  // folder.
  plataforma::pruebas::CarpetaTemporal carpeta;
  std::unique_ptr<plataforma::ArchivoIni> idioma;
};

// Keys found in the file win and the others fall back to the built-in words. Opening the dialog is
// enough to replace "Docente" in TextoProfesor.
TEST_F(CambioIdioma, MuestraLasPalabrasDelIdiomaOLasDeSiempre) {
  idioma->EscribirCadena("Otros", "SHorario", "Timetable");
  idioma->EscribirCadena("Otros", "SMartes", "Tuesday");
  TFormCambioIdioma f;
  EXPECT_EQ(f.EdHorario->text(), QStringLiteral("Timetable"));
  EXPECT_EQ(f.EdProf->text(), QStringLiteral("Profesor"));
  EXPECT_STREQ(TextoProfesor, "Profesor");
  // Rows count days from 0, Lunes, and column 1 holds the editable name.
  EXPECT_EQ(f.OvcTableDias->item(1, 1)->text(), QStringLiteral("Tuesday"));
  EXPECT_EQ(f.OvcTableDias->item(0, 1)->text(), QStringLiteral("Lunes"));
}

// The 22 characters typed are cut to 20, "Sala de usos múltipl", both in memory and in the file.
// The ú is the single byte FA in CP1252.
TEST_F(CambioIdioma, OKEscribeEnOtrosYCortaAVeinte) {
  TFormCambioIdioma f;
  f.EdAula->setText(QStringLiteral("Sala de usos múltiples"));  // 22 characters
  f.OvcTableDias->item(4, 1)->setText(QStringLiteral("Friday"));
  EXPECT_STREQ(NombresDias[4], "Friday");  // edited in place
  // The day name has already changed in memory, but its key waits for OK.
  EXPECT_FALSE(idioma->ExisteClave("Otros", "SViernes"));
  f.BOK->click();
  EXPECT_EQ(f.result(), 1);
  EXPECT_EQ(std::string(TextoAula), "Sala de usos m\xFAltipl");
  EXPECT_EQ(idioma->LeerCadena("Otros", "SAula", ""), "Sala de usos m\xFAltipl");
  EXPECT_EQ(idioma->LeerCadena("Otros", "SViernes", ""), "Friday");
  // OK also writes the words nobody edited, here the default one.
  EXPECT_EQ(idioma->LeerCadena("Otros", "SHorario", ""), "Horario");
}

// OK on a full or a read-only disk: the language file keeps its texts, the user hears which
// file and why, and the words still apply to this run.
TEST_F(CambioIdioma, OKEnDiscoLlenoOSoloLecturaDiceQueArchivoYPorQue) {
  // Creates the file first, so that there is an earlier content to be kept.
  idioma->EscribirCadena("Otros", "SAula", "Aula");
  const std::string antes = plataforma::pruebas::LeerArchivo(carpeta / "castellano.IDI");
  // The read-only pass comes second: if it is skipped for lack of rights, the full-disk checks
  // have already run.
  for (const bool soloLectura : {false, true}) {
    SCOPED_TRACE(soloLectura ? "solo lectura" : "lleno");
    plataforma::DialogosGuion guion;
    // One answer for the one message that each pass expects.
    guion.ResponderMensaje(plataforma::RespuestaOK);
    TFormCambioIdioma f;
    f.EdAula->setText(QStringLiteral("Sala"));
    if (soloLectura) {
      plataforma::pruebas::DiscoSoloLectura disco(carpeta.Ruta());
      if (!disco.Hecho()) GTEST_SKIP() << "no right to mount a read-only disk here";
      f.BOK->click();
    } else {
      plataforma::pruebas::DiscoLleno lleno(10);
      f.BOK->click();
    }
    EXPECT_EQ(f.result(), 1);
    EXPECT_STREQ(TextoAula, "Sala");
    EXPECT_EQ(plataforma::pruebas::LeerArchivo(carpeta / "castellano.IDI"), antes);
    // An ASSERT, because the next check indexes the first question.
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Preguntas()[0].texto,
              "No se ha podido escribir el archivo " + (carpeta / "castellano.IDI").string() + ": " +
                  (soloLectura ? "el disco es de solo lectura" : "el archivo no cabe en el disco") +
                  ". Se conserva el archivo anterior.");
    EXPECT_TRUE(guion.Inesperadas().empty());
  }
}

// Leaving without OK drops the edited word, yet the hour table has already stored its cells.
TEST_F(CambioIdioma, CerrarSinOKNoEscribeNadaPeroGuardaLasHoras) {
  TFormCambioIdioma f;
  f.EdHorario->setText(QStringLiteral("Plan"));
  f.OvcTableHoras->item(0, 1)->setText(QStringLiteral("Primera hora de la mañana"));
  // The blanks around the time are dropped, which leaves 4 of the 6 characters.
  f.OvcTableHoras->item(0, 2)->setText(QStringLiteral(" 8:30 "));
  f.OvcTableHoras->item(0, 3)->setText(QStringLiteral("55"));
  f.reject();
  EXPECT_FALSE(idioma->ExisteSeccion("Otros"));
  EXPECT_STREQ(TextoHorario, "Horario");
  EXPECT_STREQ(EtiquetasHoras[0].Etiqueta, "Primera hora de");  // 15 characters typed
  EXPECT_EQ(EtiquetasHoras[0].LongInicio, 4);
  // Compared through its length, as LongInicio and not a terminator tells where the text ends.
  EXPECT_EQ(std::string(EtiquetasHoras[0].Inicio, 4), "8:30");
  EXPECT_EQ(EtiquetasHoras[0].LongDuracion, 2);
  // The shortened label is also put back into the cell, so the user sees what was stored.
  EXPECT_EQ(f.OvcTableHoras->item(0, 1)->text(), QStringLiteral("Primera hora de"));
}

// Label rows go two to an hour: without half hours 20 of the 40 stay visible, among them row 2,
// where the second hour starts.
TEST_F(CambioIdioma, SinMediasHorasSoloSeVenLasHorasEnteras) {
  for (int medias : {0, 1}) {
    UsarMediasHoras = medias;
    TFormCambioIdioma f;
    int visibles = 0;
    for (int fila = 0; fila < kEtiquetasHoras; ++fila) visibles += !f.OvcTableHoras->isRowHidden(fila);
    EXPECT_EQ(visibles, medias ? 40 : 20);
    EXPECT_FALSE(f.OvcTableHoras->isRowHidden(2));
  }
}

}  // namespace
