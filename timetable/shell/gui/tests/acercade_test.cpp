// The about box and the autosave settings.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/rutas.h"
#include "platform/tests/disco_lleno.h"
#include "platform/tests/disco_solo_lectura.h"
#include "platform/texto.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/gui/acercade.h"
#include "timetable/shell/gui/respaldo.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

using plataforma::DeCp1252;
using plataforma::pruebas::EscribirArchivo;

using AcercadeYRespaldo = VentanaDePrueba;

// The handler is registered before HelpAbout, which returns only once the box has closed. The flag
// visto proves that the handler ran, because its expectations would otherwise be skipped without a
// failure. FormAcercade must be null again afterwards.
TEST_F(AcercadeYRespaldo, ElAcercaDeMuestraElNombreDelCentroDeTemporixIni) {
  EXPECT_EQ(NombreCentro(CarpetaInicio), "");  // no Temporix.ini
  EscribirArchivo(inicio_ / "Temporix.ini", "[Path]\nPath=/datos\n[Centro]\nNombre=IES Ñandú\n");
  bool visto = false;
  AlAbrirse([&](QDialog* d) {
    visto = true;
    EXPECT_EQ(d, FormAcercade);
    EXPECT_EQ(d->parent(), ventana);
    EXPECT_EQ(d->objectName(), QStringLiteral("FormAcercade"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Acerca de Temporix Q11"));
    EXPECT_EQ(FormAcercade->LabPrograma->text(), QStringLiteral("Temporix Q11. Generador de horarios"));
    EXPECT_EQ(FormAcercade->OvcLabelNombre->text(), DeCp1252("IES Ñandú"));
    FormAcercade->BOK->click();
    EXPECT_FALSE(d->isVisible());
  });
  ventana->HelpAbout();
  EXPECT_TRUE(visto);
  EXPECT_EQ(FormAcercade, nullptr);
}

// The rows run in order on the same globals, and each dialog must open with what the row before
// left. Cancelling keeps 10 and RESPALDO, so the second row opens with those and leaves 25 and the
// long name, which the third row then finds. Moving a row changes what the next one starts from.
TEST_F(AcercadeYRespaldo, LaCopiaDeSeguridadSoloCambiaConOK) {
  const std::string largo(251, 'a');
  const struct {
    const char* boton;
    int minutos;
    std::string nombre;
    double minutosDespues;
    std::string nombreDespues;
  } casos[] = {
      {"BCancelar", 3, "OTRO", 10, "RESPALDO"},
      {"BOK", 25, largo, 25, largo},  // with ".DAT", the longest file name
      {"BOK", 1, "", 1, "RESPALDO"},                 // an empty name takes the default
      // Cleaned as the configuration reader cleans it: the copy stays in its folder.
      {"BOK", 1, "../VICTIMA", 1, "VICTIMA"},
      {"BOK", 1, "C:\\datos\\COPIA", 1, "COPIA"},
  };
  MinutosRespaldo = 10;
  std::strcpy(NombreRespaldo, "RESPALDO");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Both values are copied before the dialog opens, because accepting it overwrites the globals,
    // and NombreRespaldo is a character buffer changed in place.
    const double minutosAntes = MinutosRespaldo;
    const std::string nombreAntes = NombreRespaldo;
    bool visto = false;
    AlAbrirse([&](QDialog* d) {
      visto = true;
      // A failed ASSERT inside the handler leaves only the handler, not the test.
      ASSERT_EQ(d, FormRespaldo);
      EXPECT_EQ(d->windowTitle(), QStringLiteral("Copia de seguridad"));
      QSpinBox* spin = FormRespaldo->SpinIntervalo;
      EXPECT_EQ(spin->value(), static_cast<int>(minutosAntes));
      EXPECT_EQ(FormRespaldo->EdArchivo->text(), DeCp1252(nombreAntes));
      EXPECT_EQ(spin->minimum(), 1);
      EXPECT_EQ(spin->maximum(), 100);
      // Three digits are enough for the maximum of 100.
      EXPECT_EQ(spin->findChild<QLineEdit*>()->maxLength(), 3);
      spin->setValue(c.minutos);
      FormRespaldo->EdArchivo->setText(DeCp1252(c.nombre));
      d->findChild<QPushButton*>(QString::fromLatin1(c.boton))->click();
    });
    ventana->MCopiaSeguridadClick();
    EXPECT_TRUE(visto);
    EXPECT_EQ(FormRespaldo, nullptr);
    EXPECT_EQ(MinutosRespaldo, c.minutosDespues);
    EXPECT_EQ(std::string(NombreRespaldo), c.nombreDespues);
  }
}

// The longest name the dialog takes (251 letters, 255 with ".DAT") is written by the
// autosave; on a full or a read-only disk the autosave says which file and why, and the copy
// before stays.
TEST_F(AcercadeYRespaldo, LaCopiaDeNombreMasLargoSeEscribeYSiNoPuedeDiceCualYPorQue) {
  // 251 letters plus the four of ".DAT" make exactly 255, the longest file name allowed.
  const std::string largo(251, 'a');
  AlAbrirse([&](QDialog*) {
    FormRespaldo->EdArchivo->setText(DeCp1252(largo));
    FormRespaldo->BOK->click();
  });
  ventana->MCopiaSeguridadClick();
  ASSERT_EQ(std::string(NombreRespaldo), largo);
  HayDatos = 1;
  TTemporizadorRespaldo* reloj = ventana->Temporizador();
  // Moves both marks of the timer back, so that the check finds the time run out and copies at
  // once, without any real waiting.
  auto respaldar = [&] {
    reloj->UltimoRespaldo -= 3600;
    reloj->UltimoSegundo -= 1;
    ventana->ComprobarRespaldo(reloj);
  };
  // The path depends on NombreRespaldo, so it is taken only after the dialog has stored the long
  // name.
  const std::filesystem::path copia = plataforma::RutaLocal(ArchivoRespaldo());
  ASSERT_EQ(copia.filename().string(), largo + ".DAT");
  respaldar();
  ASSERT_TRUE(std::filesystem::exists(copia));
  // The content of the good copy is the reference that both failed attempts are compared with.
  const std::string escrita = plataforma::pruebas::LeerArchivo(copia);
  EXPECT_TRUE(guion.Preguntas().empty());

  for (const bool soloLectura : {false, true}) {
    SCOPED_TRACE(soloLectura ? "solo lectura" : "lleno");
    guion.ResponderMensaje(plataforma::RespuestaOK);
    if (soloLectura) {
      // The read-only disk lasts as long as this object, so respaldar has to run inside the block.
      // The full disk below is scoped the same way, and the checks after the blocks run with
      // neither in force.
      plataforma::pruebas::DiscoSoloLectura disco(copia.parent_path());
      if (!disco.Hecho()) GTEST_SKIP() << "no right to mount a read-only disk here";
      respaldar();
    } else {
      plataforma::pruebas::DiscoLleno lleno(100);
      respaldar();
    }
    ASSERT_FALSE(guion.Preguntas().empty());
    EXPECT_EQ(guion.Preguntas().back().texto,
              "No se ha podido escribir el archivo " + copia.string() + ": " +
                  (soloLectura ? "el disco es de solo lectura" : "el archivo no cabe en el disco") +
                  ". Se conserva el archivo anterior.");
    EXPECT_EQ(plataforma::pruebas::LeerArchivo(copia), escrita);
  }
  // These globals outlive the test, so they are put back for the tests that follow.
  HayDatos = 0;
  std::strcpy(NombreRespaldo, "RESPALDO");
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// One message is expected, and it must hold the full path of the help file. Searching for the two
// fragments leaves the rest of the wording free to change.
TEST_F(AcercadeYRespaldo, LaAyudaQueNoEstaInstaladaLoDiceConSuRuta) {
  guion.ResponderMensaje(plataforma::RespuestaOK);
  ventana->findChild<QAction*>(QStringLiteral("MContenidos"))->trigger();
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  // The compiled help the start folder lacks.
  const std::string falta = (inicio_ / "ayuda" / "tempox.qch").string();
  EXPECT_NE(guion.Preguntas()[0].texto.find(falta), std::string::npos) << guion.Preguntas()[0].texto;
  EXPECT_NE(guion.Preguntas()[0].texto.find("no está instalado"), std::string::npos);
}

TEST_F(AcercadeYRespaldo, UnNombreDeCopiaQueNoQuedaEnSuCarpetaSeRechaza) {
  std::strcpy(NombreRespaldo, "RESPALDO");
  // Blanks only, or a name that with ".DAT" passes the file-name limit of 255 bytes (as the
  // disk stores it: "ñ" takes two).
  const std::string ene = "\xF1";
  std::string largaEne;
  // 126 letters look short enough, but they take 252 bytes on disk and 256 with ".DAT", one over
  // the limit. With 125 the name would still fit, at 254.
  for (int i = 0; i < 126; ++i) largaEne += ene;
  // "datos/" leaves nothing after its last separator and is refused, whereas "../VICTIMA" in the
  // test above leaves a usable name and is accepted. The 252 letters are the first length that
  // fails, since 252 and 4 make 256.
  for (const std::string& malo : {std::string(".."), std::string("../"), std::string("datos/"), std::string("\x01"),
                                  std::string("   "), std::string(252, 'a'), std::string(300, 'a'), largaEne}) {
    SCOPED_TRACE(malo);
    guion.ResponderMensaje(plataforma::RespuestaOK);
    // The script keeps the messages of the earlier rows, so each row counts from here and expects
    // exactly one more.
    const std::size_t preguntas = guion.Preguntas().size();
    AlAbrirse([&](QDialog* d) {
      FormRespaldo->EdArchivo->setText(DeCp1252(malo));
      FormRespaldo->BOK->click();
      EXPECT_TRUE(d->isVisible());  // refused: the dialog stays for another name
      ASSERT_EQ(guion.Preguntas().size(), preguntas + 1);
      EXPECT_NE(guion.Preguntas().back().texto.find("no válido"), std::string::npos);
      // A valid name has to follow the refused one, or the dialog would stay open and
      // MCopiaSeguridadClick would not return.
      FormRespaldo->EdArchivo->setText(QStringLiteral("OTRA"));
      FormRespaldo->BOK->click();
    });
    ventana->MCopiaSeguridadClick();
    EXPECT_STREQ(NombreRespaldo, "OTRA");
    // Without this reset the next row would start from OTRA, and its check could pass on the
    // leftover value.
    std::strcpy(NombreRespaldo, "RESPALDO");
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}
