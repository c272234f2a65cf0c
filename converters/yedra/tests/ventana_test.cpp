// The TransTempoxYedra window: starts from the command line, the completion flag, the run
// skeleton's refusals, and the two modal forms.
#include <gtest/gtest.h>

#include <QTimer>

#include <filesystem>
#include <functional>

#include "converters/common/tests/entorno_conversor.h"
#include "converters/common/tests/ventana_conversor.h"
#include "converters/yedra/gui/controlprofesores.h"
#include "converters/yedra/gui/mform.h"
#include "converters/yedra/gui/plantillas.h"
#include "platform/dialogos.h"
#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"

using plataforma::DialogosGuion;
using pruebas_conversor::Mensajes;
using pruebas_conversor::Mostrar;
using pruebas_conversor::Filas;

namespace {

// Runs the real window with its dialogs answered by guion. A test queues the answers in the order
// the run will ask for them, registers an action for any modal form, shows the window or clicks a
// button, and then looks at the messages, the tables and the completion flag.
class VentanaYedra : public pruebas_conversor::EntornoConversor {
 protected:
  void SetUp() override {
    EntornoConversor::SetUp();
    std::filesystem::copy_file("yedra_export.xml", Archivo("horario.xml"));
  }
  // Every message a run showed, titled with the program's name and not cut in its title bar.
  void TearDown() override {
    for (const std::string& f : pruebas_conversor::TitulosCortados(guion, "TransTempoxYedra")) ADD_FAILURE() << f;
    EntornoConversor::TearDown();
  }
  // Left out of SetUp on purpose, so that a test can also start the program without its NIVELCAN
  // table.
  void ConNivelCan() { CrearTablaIntercambio(EsquemaNivelCan(), Programa()); }

  // The tables of an export of horario.xml with the template J1, and Tempox's SOLUC.
  void ExportarConSolucion() {
    // The order counts: the export needs NIVELCAN, and SOLUC is created once the export's tables
    // are there. SOLUC gets no lines, so an import finds teachers but no sessions.
    ConNivelCan();
    TDocumentoXML d;
    ASSERT_TRUE(d.Cargar(Archivo("horario.xml")));
    TListasExportacion listas;
    TExportacionYedra e(d, Programa(), listas);
    e.ElegirPlantilla = [] { return std::string("J1"); };
    e.Ejecutar();
    CrearTablaIntercambio(TablasIntercambio::Soluc());
  }

  // Tells only whether the flag file exists, which is how a stand-alone run, leaving none, differs
  // from an embedded one that wrote 0.
  bool HayFlag() const { return std::filesystem::exists(Programa() + "Temporix.ini"); }

  // Must be called before the run: a modal form holds the run until it closes, so the action has
  // to be waiting and has to close the form itself.
  static void AlAbrirse(std::function<void(QDialog*)> accion) { plataforma::pruebas::AlAbrirse(std::move(accion)); }

  DialogosGuion guion;
};

}  // namespace

// The whole embedded path: file, template form, final message, flag. It picks the second template,
// so that a run which ignored the choice and took the first would fail.
TEST_F(VentanaYedra, ExportacionIncrustadaEscribeUno) {
  ConNivelCan();
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  std::string elegida;
  AlAbrirse([&](QDialog* d) {
    auto* p = static_cast<TPlantillas*>(d);
    EXPECT_EQ(p->ComboBoxPlantilla->count(), 2);
    EXPECT_EQ(plataforma::ACp1252(p->LabelNombre->text()), "Jornada de mañana");
    EXPECT_EQ(p->ListBox1->count(), 3);  // the slots of J1
    // Changing the template must refill the list of slots: three for J1, one for J2.
    p->ComboBoxPlantilla->setCurrentIndex(1);
    EXPECT_EQ(p->ListBox1->count(), 1);
    p->BitBtnContinuar->click();
  });
  // An embedded start has exactly two parameters, a word for the direction and a window handle in
  // hexadecimal. The word is taken in capitals here and in small letters in the other tests.
  TMForm ventana({Ejecutable(), "EXPORTAR", "3a0001f"});
  EXPECT_EQ(ventana.ModoIncrustado, 2);
  EXPECT_TRUE(Mostrar(ventana));
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{"Proceso finalizado"}));
  EXPECT_EQ(ventana.PlantillaElegida, "J2");
  // One slot on 7 days. With J1 the same table has 3 × 7 = 21 lines.
  EXPECT_EQ(Filas("DIASHORAST").size(), 7u);
  EXPECT_EQ(LeerTransformado(Programa()), 1);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// A file that was chosen but does not exist counts as a failed run: the window does not stay and
// the flag is -1, whereas a cancelled file dialog leaves the window open and ends in 0.
TEST_F(VentanaYedra, ArchivoQueFaltaEscribeMenosUno) {
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("no_existe.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  TMForm ventana({Ejecutable(), "exportar", "1f"});
  EXPECT_TRUE(Mostrar(ventana));
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{"No existe archivo"}));
  EXPECT_EQ(pruebas_conversor::IconoDe(guion, "No existe archivo"), plataforma::Icono::Informacion);
  EXPECT_EQ(LeerTransformado(Programa()), -1);
}

TEST_F(VentanaYedra, CancelarElArchivoNoHaceNada) {
  // Embedded, in either direction: no message, the window stays for another try, and
  // "Salir" writes 0.
  for (const char* palabra : {"exportar", "importar"}) {
    SCOPED_TRACE(palabra);
    // A script for each pass, so that the messages and unexpected dialogs of one direction are not
    // counted in the other.
    DialogosGuion guionPasada;
    guionPasada.Cancelar(DialogosGuion::Tipo::AbrirArchivo);
    ConNivelCan();
    TMForm ventana({Ejecutable(), palabra, "1f"});
    EXPECT_FALSE(Mostrar(ventana));
    EXPECT_TRUE(Mensajes(guionPasada).empty());
    EXPECT_TRUE(guionPasada.Inesperadas().empty());
    EXPECT_FALSE(ExisteTablaIntercambio("ASIGNOMT"));
    ventana.BClose->click();
    EXPECT_EQ(LeerTransformado(Programa()), 0);
  }
}

// ConNivelCan is not called here. The missing table stops the run before any interchange table is
// created, and the window stays open; the flag comes from the click on BClose.
TEST_F(VentanaYedra, SinNivelCanLaVentanaSigueYSalirEscribeCero) {
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  TMForm ventana({Ejecutable(), "exportar", "1f"});
  EXPECT_FALSE(Mostrar(ventana));
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{"ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TRANSTEMPOXYEDRA"}));
  EXPECT_FALSE(ExisteTablaIntercambio("ASIGNOMT"));
  ventana.BClose->click();
  EXPECT_EQ(LeerTransformado(Programa()), 0);
}

// The files refused are named as they are on disk, with one separator, however the
// program's path to them was written.
TEST_F(VentanaYedra, XmlMalFormadoNoTocaLasTablas) {
  ConNivelCan();
  // A table from before the run, there to show that a refused file does not cost the user the
  // earlier data.
  CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Yedra));
  // Two kinds of refusal: this one has unclosed elements and is not XML at all, while the next is
  // well formed but has another root.
  plataforma::pruebas::EscribirArchivo(Ttemp("roto.xml"), "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\">");
  plataforma::pruebas::EscribirArchivo(Ttemp("otro.xml"), "<Centro/>");
  // Each case pairs the path as the dialog returns it, with backslashes and other capitals, with
  // the start of the message, which must carry the real name on disk.
  const struct {
    const char* pedido;
    std::string mensaje;
  } casos[] = {
      {"\\TTEMP\\ROTO.XML", "El archivo " + Ttemp("roto.xml").string() + " no es un documento XML válido"},
      {"C:\\ttemp\\Otro.xml", "El archivo " + Ttemp("otro.xml").string() + " no es una exportación de YEDRA"},
  };
  // Without parameters the window stands alone and starts nothing, so the test calls the button's
  // handler itself, twice on the same window.
  TMForm ventana({Ejecutable()});
  for (const auto& c : casos) {
    guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, c.pedido);
    guion.ResponderMensaje(plataforma::RespuestaOK);
    ventana.BExportarClick();
  }
  std::vector<std::string> m = Mensajes(guion);
  ASSERT_EQ(m.size(), 2u);
  // Compared by its start, as more text may follow the file's name in the message.
  for (std::size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i].rfind(casos[i].mensaje, 0), 0u) << m[i];
  EXPECT_EQ(ventana.ResultadoTransformacion, 0);
  EXPECT_TRUE(ExisteTablaIntercambio("PROFT"));  // the earlier table stays
  EXPECT_FALSE(ExisteTablaIntercambio("ASIGNOMT"));
}

// The first run leaves a refused file behind in the window. If the cancelled second run fell back
// on that path, the same error would appear twice and the count of messages would be 2.
TEST_F(VentanaYedra, CancelarElArchivoNoVuelveAProcesarElAnterior) {
  ConNivelCan();
  CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Yedra));
  plataforma::pruebas::EscribirArchivo(Archivo("otro.xml"), "<Centro/>");
  TMForm ventana({Ejecutable()});
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("otro.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  ventana.BExportarClick();
  guion.Cancelar(DialogosGuion::Tipo::AbrirArchivo);
  ventana.BExportarClick();
  const std::vector<std::string> m = Mensajes(guion);
  ASSERT_EQ(m.size(), 1u);  // the cancelled run read nothing and said nothing
  EXPECT_NE(m[0].find("no es una exportación de YEDRA"), std::string::npos);
  EXPECT_EQ(pruebas_conversor::IconoDe(guion, m[0]), plataforma::Icono::Error);
  EXPECT_TRUE(guion.Inesperadas().empty());
  EXPECT_TRUE(ExisteTablaIntercambio("PROFT"));
  EXPECT_EQ(ventana.ResultadoTransformacion, 0);
}

TEST_F(VentanaYedra, ArranquesQueNoEjecutanNada) {
  // One parameter or three: stand-alone, nothing runs by itself, no flag at closing.
  for (std::vector<std::string> p : {std::vector<std::string>{Ejecutable(), "exportar"},
                                     std::vector<std::string>{Ejecutable(), "exportar", "1f", "x"}}) {
    // The first element is the program itself, so these lists hold one and three parameters;
    // neither is the two that an embedded start needs.
    TMForm ventana(p);
    EXPECT_FALSE(Mostrar(ventana));
    ventana.close();
    EXPECT_FALSE(HayFlag());
  }
  // Another word, embedded: nothing runs; closing writes 0.
  {
    TMForm ventana({Ejecutable(), "otra", "1f"});
    EXPECT_FALSE(Mostrar(ventana));
    ventana.close();
    EXPECT_EQ(LeerTransformado(Programa()), 0);
    // Removed so that the last check of this test, that no flag exists, speaks of the last window
    // and not of this one.
    std::filesystem::remove(Programa() + "Temporix.ini");
  }
  EXPECT_TRUE(guion.Preguntas().empty());

  // A handle that is no number: its error, then the direction still runs, stand-alone.
  guion.ResponderMensaje(plataforma::RespuestaOK);
  guion.Cancelar(DialogosGuion::Tipo::AbrirArchivo);
  // The handle is read as hexadecimal, which is why the message shows it with a $ in front. As it
  // cannot be read, the mode stays 0 and closing writes no flag.
  TMForm ventana({Ejecutable(), "importar", "ventana"});
  EXPECT_EQ(ventana.ModoIncrustado, 0);
  EXPECT_FALSE(Mostrar(ventana));
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{"'$ventana' no es un valor entero válido"}));
  EXPECT_EQ(guion.Preguntas().back().tipo, DialogosGuion::Tipo::AbrirArchivo);  // the direction ran
  ventana.close();
  EXPECT_FALSE(HayFlag());
}

TEST_F(VentanaYedra, ImportacionConControlDeProfesores) {
  // An export first, then the solution, and the result direction embedded.
  ExportarConSolucion();
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  AlAbrirse([](QDialog* d) {
    auto* c = static_cast<TControlProfesores*>(d);
    pruebas_conversor::Encaja(c);
    plataforma::RejillaDatos& g = *c->ProftDBGrid;
    ASSERT_EQ(g.model()->rowCount(), 3);
    // The teacher's code is fixed in the grid; the key and the date are what the user may
    // complete.
    EXPECT_FALSE(g.model()->flags(g.model()->index(2, g.ColumnaDeCampo("ABREV"))) & Qt::ItemIsEditable);
    // PERU's key typed again (the letter is refused), Enter, then the digits of its date.
    ASSERT_TRUE(QTest::qWaitForWindowActive(c));
    // Typing goes to the active window, hence the wait before this click. Row 2, counted from 0,
    // is PERU.
    ASSERT_TRUE(plataforma::pruebas::PulsarCelda(g, 2, "X_EMPLEADO"));
    // In "10x03" the x is refused and 1003 remains; Enter then moves on to the date, where
    // "01092020" becomes 01/09/2020 without typing the slashes.
    for (const char* t : {"10x03", "01092020"}) pruebas_conversor::TeclearYPasar(g, t);
    c->BitBtn1->click();
  });
  TMForm ventana({Ejecutable(), "importar", "2b"});
  EXPECT_TRUE(Mostrar(ventana));
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{"Proceso finalizado"}));
  EXPECT_EQ(ventana.ProfesoresCompletos, 1);
  EXPECT_EQ(Filas("PROFT").at(2).at("X_EMPLEADO"), "1003");
  EXPECT_EQ(Filas("PROFT").at(2).at("F_TOMAPOS"), "01/09/2020");
  EXPECT_TRUE(std::filesystem::exists(Archivo("ResultadoTempoxhorario.xml")));
  EXPECT_EQ(LeerTransformado(Programa()), 1);
}

// No export has run, so there are no periods to place a solution in. The run stops with a notice,
// the window stays open and closing it writes 0.
TEST_F(VentanaYedra, ImportacionSinPeriodos) {
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  TMForm ventana({Ejecutable(), "importar", "2b"});
  EXPECT_FALSE(Mostrar(ventana));
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{TResultadoYedra::MensajeSinPeriodos()}));
  EXPECT_EQ(pruebas_conversor::IconoDe(guion, TResultadoYedra::MensajeSinPeriodos()), plataforma::Icono::Informacion);
  ventana.close();
  EXPECT_EQ(LeerTransformado(Programa()), 0);
}

TEST_F(VentanaYedra, UnErrorAMitadDejaTtempComoEstaba) {
  // A complete export first; then one whose weekly minutes are no number stops at the
  // subject lines, after five steps wrote their tables.
  ConNivelCan();
  AlAbrirse([](QDialog* d) {
    pruebas_conversor::Encaja(d);
    static_cast<TPlantillas*>(d)->BitBtnContinuar->click();
  });
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  TMForm ventana({Ejecutable()});
  ventana.BExportarClick();
  ASSERT_EQ(Mensajes(guion), (std::vector<std::string>{"Proceso finalizado"}));
  // Taken after a complete export, so that the comparison at the end covers the contents of the
  // whole folder and not just whether the tables exist.
  const auto antes = pruebas_conversor::Contenido(Ttemp());

  std::string xml = plataforma::pruebas::LeerArchivo(Archivo("horario.xml"));
  // Same length, 6 characters, and only the first match. Should the fixture lose that value, find
  // gives npos and replace throws, so the test cannot pass on an unchanged file.
  xml.replace(xml.find(">1500<"), 6, ">15x0<");
  plataforma::pruebas::EscribirArchivo(Archivo("roto.xml"), xml);
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("roto.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  ventana.BExportarClick();
  const std::vector<std::string> m = Mensajes(guion);
  // The script keeps the messages of both runs: the first is that of the good export, the second
  // the error.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NE(m[1].find("15x0"), std::string::npos) << m[1];
  EXPECT_EQ(pruebas_conversor::IconoDe(guion, m[1]), plataforma::Icono::Error);
  EXPECT_EQ(pruebas_conversor::Contenido(Ttemp()), antes);
  EXPECT_EQ(ventana.ResultadoTransformacion, 1);  // of the first run; the second changed nothing
}

// Closing the form with the cross is not a cancellation here: the export goes on with the first
// template, J1, and finishes with its 21 lines.
TEST_F(VentanaYedra, CerrarLasPlantillasConLaCruzSigueConLaPrimera) {
  ConNivelCan();
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  AlAbrirse([](QDialog* d) { d->close(); });
  TMForm ventana({Ejecutable(), "exportar", "3a0001f"});
  EXPECT_TRUE(Mostrar(ventana));
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{"Proceso finalizado"}));
  EXPECT_EQ(ventana.PlantillaElegida, "J1");
  EXPECT_EQ(Filas("DIASHORAST").size(), 21u);
  EXPECT_EQ(LeerTransformado(Programa()), 1);
}

// Here the cross does stop the run, since PERU is still incomplete. The window closes as after a
// finished run, but with the flag at 0, no result file and the tables as they were.
TEST_F(VentanaYedra, CerrarElControlDeProfesoresConLaCruzDetieneLaImportacion) {
  ExportarConSolucion();
  const auto antes = pruebas_conversor::Contenido(Ttemp());
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  AlAbrirse([](QDialog* d) { d->close(); });
  TMForm ventana({Ejecutable(), "importar", "2b"});
  EXPECT_TRUE(Mostrar(ventana));
  const std::vector<std::string> m = Mensajes(guion);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NE(m[0].find("Sigue habiendo algún Profesor"), std::string::npos);
  EXPECT_EQ(pruebas_conversor::IconoDe(guion, m[0]), plataforma::Icono::Aviso);
  EXPECT_FALSE(std::filesystem::exists(Archivo("ResultadoTempoxhorario.xml")));
  EXPECT_EQ(pruebas_conversor::Contenido(Ttemp()), antes);
  EXPECT_EQ(LeerTransformado(Programa()), 0);
}

TEST_F(VentanaYedra, F1YElBotonDeAyudaAbrenLaAyudaDelYedra) {
  if (!std::filesystem::exists(plataforma::pruebas::AyudaCompilada())) GTEST_SKIP() << "a build without the help";
  // The help is put in the program's folder before the window is created, and the topic expected
  // is that of the YEDRA window.
  pruebas_conversor::InstalarAyuda(Programa());
  TMForm ventana({Ejecutable()});
  pruebas_conversor::ComprobarAyuda(ventana, QStringLiteral("YEDRA"), "ventana.html");
  EXPECT_TRUE(guion.Preguntas().empty());
}

// The window started on its own fits a screen of 1280 × 800 with its texts whole.
TEST_F(VentanaYedra, LaVentanaCabeEnLaPantalla) {
  TMForm ventana({Ejecutable()});
  // False means that the window is still open, which the check of its layout needs.
  EXPECT_FALSE(Mostrar(ventana));
  pruebas_conversor::Encaja(&ventana);
}
