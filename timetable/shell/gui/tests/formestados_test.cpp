// The window of the saved states: its list, deleting and recovering states.
#include <gmock/gmock.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <utime.h>

#include <cstring>
#include <ctime>

#include "platform/texto.h"
#include "timetable/model/modelo.h"
#include "timetable/data/estados.h"
#include "timetable/shell/gui/formestados.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

namespace fs = std::filesystem;
using plataforma::ACp1252;
using plataforma::DeCp1252;
using plataforma::pruebas::EscribirArchivo;
using plataforma::pruebas::LeerArchivo;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Each test starts from a data set ESCUELA saved on disk with the single teacher PEPE. The tests
// tell one set of data from another by that teacher's code: a state is saved with its own code,
// another is put in the model, and Abrev shows which of them ended up in memory.
class VentanaEstados : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    // The path must be set first: the two calls that follow, DividirArchivoDatos and SalvarDatos
    // without a path, take no argument and work from the global.
    ArchivoDatos = Inicio("ESCUELA.DAT");
    DividirArchivoDatos();
    Profesor("PEPE");
    ASSERT_EQ(SalvarDatos(), 1);
  }
  // The model holds one teacher with that code.
  static void Profesor(const char* abrev) {
    // The model is emptied first so that nothing of an earlier teacher remains; the count and the
    // record are then filled by hand. The code must fit in ABREV, as strcpy checks no length.
    VaciarModelo();
    NumProfesores = 1;
    FichasProfesores[0].Indice = 0;
    std::strcpy(FichasProfesores[0].ABREV, abrev);
  }
  // State n of the data set, with one teacher of that code.
  static void Estado(int n, const char* abrev) {
    // This replaces the model, which still holds the state's teacher afterwards. A test that needs
    // other data open calls Profesor again after it.
    Profesor(abrev);
    ASSERT_EQ(SalvarDatos(RutaEstado(n).c_str()), 1);
  }
  static std::vector<std::string> Lineas(const TFormEstados& f) {
    std::vector<std::string> lineas;
    for (int i = 0; i < f.ListBoxEstados->count(); ++i) lineas.push_back(ACp1252(f.ListBoxEstados->item(i)->text()));
    return lineas;
  }
  // The row is found by the start of its text, such as "02" for state 2. If no row matches, the
  // selection stays as it was, with no failure reported here.
  static void Seleccionar(TFormEstados& f, const char* inicio) {
    for (int i = 0; i < f.ListBoxEstados->count(); ++i)
      if (f.ListBoxEstados->item(i)->text().startsWith(DeCp1252(inicio))) f.ListBoxEstados->setCurrentRow(i);
  }
  static std::string Abrev() { return FichasProfesores[0].ABREV; }
};

TEST_F(VentanaEstados, ListaLosEstadosDeLosDatosConSuFechaYHora) {
  auto crear = [&](const char* nombre, int anio, int mes, int dia, int hora, int min, int seg) {
    EscribirArchivo(inicio_ / nombre, "x");
    std::tm t{};
    // A tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    t.tm_year = anio - 1900;
    t.tm_mon = mes - 1;
    t.tm_mday = dia;
    t.tm_hour = hora;
    t.tm_min = min;
    t.tm_sec = seg;
    // With -1 mktime works out whether summer time applies, so the hour listed is the one given
    // here in either half of the year.
    t.tm_isdst = -1;
    const utimbuf tiempos{std::mktime(&t), std::mktime(&t)};
    ASSERT_EQ(::utime((inicio_ / nombre).c_str(), &tiempos), 0);
  };
  // The two names differ in case from each other, and both must be found as states of ESCUELA.
  crear("ESCUELA.J01", 2024, 3, 5, 9, 7, 3);
  crear("escuela.j12", 2023, 12, 31, 23, 59, 58);
  // Neither legacy comments, another data set nor a one-digit extension is a state.
  for (const char* otro : {"ESCUELA.JOM", "OTRA.J02", "ESCUELA.J3", "ESCUELA.J00"}) crear(otro, 2024, 1, 1, 0, 0, 0);

  TFormEstados f(ventana);
  // A line is the two-digit number, three spaces, the date, two spaces and the time. ESCUELA.J00
  // is absent although it has two digits.
  EXPECT_THAT(Lineas(f), UnorderedElementsAre("01   2024-03-05  09:07:03", "12   2023-12-31  23:59:58"));
  const struct {
    const char* componente;
    const char* titulo;
  } titulos[] = {{"LFechayhora", "Fecha y hora de los archivos conservados"},
                 {"BRecuperar", "Recuperar"},
                 {"BCancelar", "Cancelar"},
                 {"BBorrar", "Borrar"},
                 {"BBorrartodos", "Borrar todos"}};
  EXPECT_EQ(f.objectName(), QStringLiteral("FormEstados"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Estados anteriores"));
  for (const auto& t : titulos) {
    QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(t.componente));
    ASSERT_NE(w, nullptr) << t.componente;
    // A component that is not a label is taken to be a button; a new entry of another class in the
    // table would give a null pointer here.
    const QString texto = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                   : qobject_cast<QPushButton*>(w)->text();
    EXPECT_EQ(texto, DeCp1252(t.titulo)) << t.componente;
  }
}

TEST_F(VentanaEstados, BorrarUnoOTodosSinPreguntarYSinTocarOtrosArchivos) {
  Estado(1, "UNO");
  Estado(2, "DOS");
  // One decoy shares the name of the data set and the other the number of a state, so deleting by
  // either part alone would be noticed.
  EscribirArchivo(inicio_ / "ESCUELA.JOM", "comentarios");
  EscribirArchivo(inicio_ / "OTRA.J01", "otros datos");
  TFormEstados f(ventana);
  ASSERT_EQ(f.ListBoxEstados->count(), 2);

  f.BBorrarClick();  // nothing selected
  EXPECT_EQ(f.ListBoxEstados->count(), 2);
  Seleccionar(f, "02");
  f.BBorrar->click();
  EXPECT_FALSE(fs::exists(inicio_ / "ESCUELA.J02"));
  EXPECT_TRUE(fs::exists(inicio_ / "ESCUELA.J01"));
  EXPECT_THAT(Lineas(f), ElementsAre(::testing::StartsWith("01   ")));

  f.BBorrartodos->click();
  EXPECT_EQ(f.ListBoxEstados->count(), 0);
  EXPECT_FALSE(fs::exists(inicio_ / "ESCUELA.J01"));
  EXPECT_TRUE(fs::exists(inicio_ / "ESCUELA.JOM"));
  EXPECT_TRUE(fs::exists(inicio_ / "OTRA.J01"));
  EXPECT_TRUE(fs::exists(inicio_ / "ESCUELA.DAT"));
  EXPECT_TRUE(guion.Preguntas().empty());
}

TEST_F(VentanaEstados, RecuperarDesdeElMenuTraeElEstadoAlArchivoDeDatos) {
  EscribirArchivo(inicio_ / "castellano.IDI", "[Estados]\nFormEstados=Estados guardados\nBBorrar=Eliminar\n");
  Estado(2, "DOS");
  // Neither the model (MIO) nor ESCUELA.DAT (PEPE) holds DOS now, so finding it afterwards proves
  // that it came from the state.
  Profesor("MIO");
  // The checks inside the callback would be skipped without a failure if the window did not open;
  // this flag catches that.
  bool visto = false;
  AlAbrirse([&](QDialog* d) {
    visto = true;
    EXPECT_EQ(d, FormEstados);
    EXPECT_EQ(d->parent(), ventana);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Estados guardados"));
    EXPECT_EQ(FormEstados->BBorrar->text(), QStringLiteral("Eliminar"));
    FormEstados->ListBoxEstados->setCurrentRow(0);
    FormEstados->BRecuperar->click();
    EXPECT_FALSE(d->isVisible());  // Recuperar closes the window
  });
  ventana->Item("MRecuperarEstadosAnteriores")->trigger();

  EXPECT_TRUE(visto);
  EXPECT_EQ(FormEstados, nullptr);
  EXPECT_EQ(ArchivoDatos, Inicio("ESCUELA.DAT"));  // saving writes the data file
  EXPECT_EQ(Abrev(), "DOS");
  EXPECT_EQ(HayDatos, 1);
  EXPECT_EQ(DatosModificados, 1);  // the data file does not hold the state yet
  EXPECT_EQ(ventana->Menu(), ventana->MenuDatos);  // the data frame's menu
  EXPECT_FALSE(ventana->PanelSBGuardar->isHidden());
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanaEstados, ConDatosModificadosSoloSeRecuperaSiNadaSePierde) {
  // The state replaces the data after No, or after Yes with a successful save. Cancel and a failed
  // save must both leave MIO in memory.
  const struct {
    const char* caso;
    int respuesta;
    bool falloAlSalvar;
    bool recuperado;
  } casos[] = {
      {"No", plataforma::RespuestaNo, false, true},
      {"Cancelar", plataforma::RespuestaCancelar, false, false},
      {"Si con un guardado fallido", plataforma::RespuestaSi, true, false},
      {"Si", plataforma::RespuestaSi, false, true},
  };
  Estado(1, "UNO");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ArchivoDatos = Inicio("ESCUELA.DAT");
    DividirArchivoDatos();
    if (c.falloAlSalvar) {
      fs::remove(inicio_ / "ESCUELA.DAT");
      // A folder with the name of the data file makes the save fail. It is removed at the end of
      // the round so that the next case can write the file.
      fs::create_directory(inicio_ / "ESCUELA.DAT");  // cannot be written
    }
    Profesor("MIO");
    DatosModificados = 1;
    // The script accumulates the questions of all rounds, so this count is also the index of the
    // first one asked in this round.
    const std::size_t preguntas = guion.Preguntas().size();
    guion.ResponderMensaje(c.respuesta);
    // The answers are used in order: first the one to the question about saving, then the one to
    // the error message that a failed save adds.
    if (c.falloAlSalvar) guion.ResponderMensaje(plataforma::RespuestaOK);  // "Imposible abrir archivo."

    TFormEstados f(ventana);
    Seleccionar(f, "01");
    f.BRecuperarClick();

    ASSERT_GT(guion.Preguntas().size(), preguntas);
    EXPECT_EQ(guion.Preguntas()[preguntas].texto, "Archivo actual (ESCUELA) ha sido modificado. ¿Salvar?");
    EXPECT_EQ(guion.Preguntas()[preguntas].botones, plataforma::Botones::SiNoCancelar);
    EXPECT_EQ(ArchivoDatos, Inicio("ESCUELA.DAT"));
    EXPECT_EQ(Abrev(), c.recuperado ? "UNO" : "MIO");
    // The mark stays in both outcomes: either the recovered state is not in the data file yet, or
    // the old changes are still unsaved.
    EXPECT_EQ(DatosModificados, 1);
    if (c.respuesta == plataforma::RespuestaSi && !c.falloAlSalvar) {
      // The code is blanked so that MIO, checked below, can come from the file just read and not
      // from memory.
      Profesor("");
      ASSERT_EQ(LeerDatos(Inicio("ESCUELA.DAT").c_str()), 1);
      EXPECT_EQ(Abrev(), "MIO");  // saved before the state replaced it
    }
    if (c.falloAlSalvar) fs::remove(inicio_ / "ESCUELA.DAT");
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanaEstados, UnEstadoDesaparecidoDevuelveLosDatosAbiertosSinMensaje) {
  Estado(3, "TRES");
  Profesor("MIO");
  HayDatos = 1;
  TFormEstados f(ventana);
  f.BRecuperarClick();  // nothing selected: nothing happens
  EXPECT_EQ(ArchivoDatos, Inicio("ESCUELA.DAT"));

  // The file goes after the window has filled its list, so the row can still be selected but has
  // nothing behind it.
  fs::remove(inicio_ / "ESCUELA.J03");
  Seleccionar(f, "03");
  f.BRecuperarClick();
  EXPECT_EQ(ArchivoDatos, Inicio("ESCUELA.DAT"));
  // ESCUELA.DAT holds PEPE, so MIO shows that the data in memory came back, not a fresh reading of
  // the file.
  EXPECT_EQ(Abrev(), "MIO");
  EXPECT_NE(MarcoDatos, nullptr);  // the data that were open, in the frames again
  EXPECT_TRUE(guion.Preguntas().empty());
}
