// The TransTempoxSeneca window: both directions from the command line, the course check
// with its forced exit, the completion flag and the refusals of files.
#include <gtest/gtest.h>


#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>

#include "converters/common/tests/entorno_conversor.h"
#include "converters/common/tests/ventana_conversor.h"
#include "converters/seneca/gui/controlcursos.h"
#include "converters/seneca/gui/mform.h"
#include "platform/dialogos.h"
#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"

using plataforma::DialogosGuion;
using pruebas_conversor::Mensajes;
using pruebas_conversor::Mostrar;
using pruebas_conversor::Filas;

namespace {

// Drives the real window through scripted dialogs. Each test queues its answers in guion, in the
// order the dialogs will ask for them, and registers with AlAbrirse what to do in the modal course
// check. Then it starts the window with arguments or presses its button. Both must be ready before
// the run starts, because the modal dialogs hold up the test's own code until they close.
// Afterwards the test reads the messages shown, the exchange tables and the completion flag.
class VentanaSeneca : public pruebas_conversor::EntornoConversor {
 protected:
  void SetUp() override {
    EntornoConversor::SetUp();
    // The name matters later: the result is written beside it with the prefix ResultadoTempox, so
    // horario.xml gives ResultadoTempoxhorario.xml.
    std::filesystem::copy_file("seneca_export.xml", Archivo("horario.xml"));
    CrearTablaIntercambio(EsquemaSeneMaterias(), Programa());
  }
  // Every message a run showed, titled with the program's name and not cut in its title bar.
  void TearDown() override {
    // ADD_FAILURE does not stop the function, so each cut title is reported and the base class
    // still cleans up. Only guion is looked at, not a script local to a test.
    for (const std::string& f : pruebas_conversor::TitulosCortados(guion, "TransTempoxSeneca")) ADD_FAILURE() << f;
    EntornoConversor::TearDown();
  }
  // Programa() already ends in a separator, so the name is simply appended. It stands as the first
  // argument, as in a command line.
  std::string Programa_() const { return Programa() + "TransTempoxSeneca"; }

  // Writes a value into the course check's grid, as the user would.
  static void Escribir(TControlCursos* c, int fila, const char* campo, const char* valor) {
    // The column is looked up by field name, so the order of the grid's columns does not matter
    // here; fila counts from 0. The result of setData is dropped: a value that was not taken shows
    // only in the later checks.
    QAbstractItemModel* m = c->CursosTDBGrid->model();
    m->setData(m->index(fila, c->CursosTDBGrid->ColumnaDeCampo(campo)), QString::fromLatin1(valor), Qt::EditRole);
  }

  // One script serves the whole test and its record keeps growing from one window to the next.
  // Tests with several runs therefore look at the last message or compare counts.
  DialogosGuion guion;
};

}  // namespace

// The file gives a plan for the first unit only. One accepted answer serves both remaining units,
// U2 and U3, and an answer outside the list brings the same question again.
TEST_F(VentanaSeneca, LasUnidadesSinJornadaTomanLaQueDiceElUsuario) {
  std::filesystem::copy_file("seneca_jornadas.xml", Archivo("jornadas.xml"));
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("jornadas.xml"));
  guion.ResponderTexto("9");  // not one of the plans: told, and asked again
  guion.ResponderMensaje(plataforma::RespuestaOK);
  // The blanks around the key must be dropped: PLANTILLA is expected to hold 3002 without them.
  guion.ResponderTexto(" 3002 ");
  guion.ResponderMensaje(plataforma::RespuestaOK);  // "Proceso finalizado"
  plataforma::pruebas::AlAbrirse([&](QDialog* d) {
    auto* c = static_cast<TControlCursos*>(d);
    for (int fila = 0; fila < 2; ++fila) {
      Escribir(c, fila, "NIVEL", fila == 0 ? "ESO" : "ESP");
      Escribir(c, fila, "CURSO", "1");
    }
    c->BitBtn1->click();
  });
  // With a direction as the second argument the window runs the conversion by itself. Mostrar
  // gives true when that run goes through, and false when it is refused or no direction is given.
  TMForm ventana({Programa_(), "exportar", "3a0001f"});
  EXPECT_TRUE(Mostrar(ventana));
  std::vector<std::string> preguntas;
  for (const DialogosGuion::Pregunta& p : guion.Preguntas())
    if (p.tipo == DialogosGuion::Tipo::PedirTexto) preguntas.push_back(p.texto);
  // Two questions: the one answered with 9 and its repetition. A third would mean that 3002 was
  // refused too.
  ASSERT_EQ(preguntas.size(), 2u);
  EXPECT_NE(preguntas[0].find("3001: Mañana\n  3002: Tarde\n\nEl archivo no dice cuál siguen 2 unidades:\n  U2, U3\n"),
            std::string::npos)
      << plataforma::Utf8DeCp1252(preguntas[0]);
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{"'9' no es ninguna de las jornadas: 3001, 3002.", "Proceso finalizado"}));
  // U1 keeps the 3001 from the file; the answer fills only the two units that had no plan.
  EXPECT_EQ(pruebas_conversor::Columna(Filas("GRUPOST"), "PLANTILLA"), (std::vector<std::string>{"3001", "3002", "3002"}));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// The first check is accepted with only row 0 filled, which brings the gap message and a second
// check. Only that second one offers the forced exit.
TEST_F(VentanaSeneca, ExportacionIncrustadaConControlDeCursos) {
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);  // "¡Atención! Falta algún Dato"
  guion.ResponderMensaje(plataforma::RespuestaOK);  // "Proceso finalizado"
  // Starts false, so the test also fails if the second check never opens.
  bool repetidoConSalida = false;
  plataforma::pruebas::AlAbrirse([&](QDialog* d) {
    auto* c = static_cast<TControlCursos*>(d);
    pruebas_conversor::Encaja(c);
    EXPECT_EQ(c->CursosTDBGrid->model()->rowCount(), 2);
    EXPECT_TRUE(c->BitBtn2->isHidden());
    Escribir(c, 0, "NIVEL", "ESO");
    Escribir(c, 0, "CURSO", "1");
    // The next check, shown again because 6002 still lacks its level and course.
    plataforma::pruebas::AlAbrirse([&](QDialog* d2) {
      auto* c2 = static_cast<TControlCursos*>(d2);
      repetidoConSalida = !c2->BitBtn2->isHidden() && !c2->Label8->isHidden();
      // Only row 1 is typed: what the first check wrote in row 0 must still be there, or another
      // gap message would follow.
      Escribir(c2, 1, "NIVEL", "BACH");
      Escribir(c2, 1, "CURSO", "2");
      c2->BitBtn1->click();
    });
    // The click comes after the inner handler is registered, because the second check opens as a
    // consequence of it.
    c->BitBtn1->click();
  });
  TMForm ventana({Programa_(), "exportar", "3a0001f"});
  EXPECT_TRUE(Mostrar(ventana));
  EXPECT_TRUE(repetidoConSalida);
  EXPECT_EQ(ventana.ControlRepetido, 1);
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{"¡Atención! Falta algún Dato", "Proceso finalizado"}));
  EXPECT_EQ(pruebas_conversor::IconoDe(guion, "¡Atención! Falta algún Dato"), plataforma::Icono::Informacion);
  std::vector<pruebas_conversor::Fila> grupos = Filas("GRUPOST");
  ASSERT_EQ(grupos.size(), 3u);
  // The abbreviation carries the first two letters of the level and then the course: BACH and 2
  // give BA2A, as ESO and 1 give ES1A.
  EXPECT_EQ(grupos[2].at("ABREV"), "BA2A");
  EXPECT_EQ(LeerTransformado(Programa()), 1);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanaSeneca, EnterPasaDeColumnaEnElControlDeCursos) {
  // Typed as a user does: NIVEL, Enter, CURSO, Enter; two more Enter pass the next course's
  // read-only key and studies to its NIVEL.
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);  // "Proceso finalizado"
  plataforma::pruebas::AlAbrirse([&](QDialog* d) {
    auto* c = static_cast<TControlCursos*>(d);
    // Key presses need the window to be active, so the typing waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(c));
    plataforma::RejillaDatos& g = *c->CursosTDBGrid;
    ASSERT_TRUE(plataforma::pruebas::PulsarCelda(g, 0, "NIVEL"));
    // ESO and Enter lead to CURSO; 1 and Enter leave the last column, so the cursor drops to row
    // 1.
    for (const char* t : {"ESO", "1"}) pruebas_conversor::TeclearYPasar(g, t);
    EXPECT_EQ(g.currentIndex().row(), 1);
    for (int i = 0; i < 2; ++i) QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(g.CampoDeColumna(g.currentIndex().column()), "NIVEL");
    for (const char* t : {"BACH", "2"}) pruebas_conversor::TeclearYPasar(g, t);
    c->BitBtn1->click();
  });
  TMForm ventana({Programa_(), "exportar", "3a0001f"});
  EXPECT_TRUE(Mostrar(ventana));
  // A single message: with both courses complete there is no warning about gaps and no second
  // check.
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{"Proceso finalizado"}));
  const std::vector<pruebas_conversor::Fila> cursos = Filas("CURSOST");
  ASSERT_EQ(cursos.size(), 2u);
  EXPECT_EQ(cursos[0].at("NIVEL") + " " + cursos[0].at("CURSO"), "ESO 1");
  EXPECT_EQ(cursos[1].at("NIVEL") + " " + cursos[1].at("CURSO"), "BACH 2");
  const std::vector<pruebas_conversor::Fila> grupos = Filas("GRUPOST");
  ASSERT_EQ(grupos.size(), 3u);
  EXPECT_EQ(grupos[0].at("ABREV"), "ES1A");
  EXPECT_EQ(grupos[2].at("ABREV"), "BA2A");
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// Nothing is typed, so the first OK brings the gap message and the second check, where the exit
// button is pressed. The exit stops the repeated checks, not the export: the remaining steps still
// run before the window closes.
TEST_F(VentanaSeneca, SalidaForzadaTerminaLaPasadaYElPrograma) {
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  guion.ResponderMensaje(plataforma::RespuestaOK);
  plataforma::pruebas::AlAbrirse([&](QDialog* d) {
    // Registered before the outer click, which is what leads to this second check.
    plataforma::pruebas::AlAbrirse([&](QDialog* d2) { static_cast<TControlCursos*>(d2)->BitBtn2->click(); });
    static_cast<TControlCursos*>(d)->BitBtn1->click();
  });
  TMForm ventana({Programa_()});
  ventana.show();
  ventana.BExportarClick();
  EXPECT_FALSE(ventana.isVisible());  // stand-alone too, the program ends
  // The forced exit still counts as a finished export.
  EXPECT_EQ(ventana.ResultadoTransformacion, 1);
  EXPECT_EQ(Mensajes(guion).back(), "Proceso finalizado");
  // A group whose course was given no level keeps NIV.
  EXPECT_EQ(Filas("GRUPOST").at(0).at("NIVEL"), "NIV");
  EXPECT_EQ(Filas("DIASHORAST").size(), 14u);  // the remaining steps ran
  // Started without a direction, the run leaves no Temporix.ini in the program's folder.
  EXPECT_FALSE(std::filesystem::exists(Programa() + "Temporix.ini"));
}

TEST_F(VentanaSeneca, ArchivosRechazadosNoTocanLasTablas) {
  // PROFT is a witness: it must survive both refusals, while PERIODOS, which an export would
  // create, must not appear. Together they show that a file is judged before the tables are
  // touched.
  CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Seneca));
  // The first file breaks off with its elements open, so it does not parse; the second is well
  // formed but has another root. Each must get its own message.
  plataforma::pruebas::EscribirArchivo(Archivo("roto.xml"), "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\">");
  plataforma::pruebas::EscribirArchivo(Archivo("otro.xml"), "<Centro/>");
  TMForm ventana({Programa_()});
  for (const char* archivo : {"roto.xml", "otro.xml"}) {
    guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo(archivo));
    guion.ResponderMensaje(plataforma::RespuestaOK);
    ventana.BExportarClick();
  }
  std::vector<std::string> m = Mensajes(guion);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NE(m[0].find("no es un documento XML válido"), std::string::npos);
  EXPECT_NE(m[1].find("no es una exportación de SÉNECA"), std::string::npos);
  EXPECT_EQ(ventana.ResultadoTransformacion, 0);
  EXPECT_TRUE(ExisteTablaIntercambio("PROFT"));
  EXPECT_FALSE(ExisteTablaIntercambio("PERIODOS"));
}

TEST_F(VentanaSeneca, ImportacionConYSinPeriodos) {
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  {
    TMForm ventana({Programa_(), "importar", "2b"});
    // The refused import leaves the window open, so the test closes it itself; the flag must then
    // read 0.
    EXPECT_FALSE(Mostrar(ventana));
    EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{TResultadoSeneca::MensajeSinPeriodos()}));
    EXPECT_EQ(pruebas_conversor::IconoDe(guion, TResultadoSeneca::MensajeSinPeriodos()), plataforma::Icono::Informacion);
    ventana.close();
    EXPECT_EQ(LeerTransformado(Programa()), 0);
  }
  // After an export (and Tempox's SOLUC) the embedded result finishes with 1.
  {
    TDocumentoXML d;
    ASSERT_TRUE(d.Cargar(Archivo("horario.xml")));
    TListasExportacion listas;
    // Run without a window and without a ControlarCursos handler, so no course check opens. It
    // supplies the periods that the import asks for.
    TExportacionSeneca(d, Programa(), listas).Ejecutar();
    // An empty SOLUC is enough: the import finishes without any session to write.
    CrearTablaIntercambio(TablasIntercambio::Soluc());
  }
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  // Upper case on purpose: the direction is accepted in either case.
  TMForm ventana({Programa_(), "IMPORTAR", "2b"});
  EXPECT_TRUE(Mostrar(ventana));
  EXPECT_EQ(Mensajes(guion).back(), "Proceso finalizado");
  EXPECT_TRUE(std::filesystem::exists(Archivo("ResultadoTempoxhorario.xml")));
  EXPECT_EQ(LeerTransformado(Programa()), 1);
}

TEST_F(VentanaSeneca, CerrarElControlDeCursosConLaCruzSigueConLosCursosComoEstan) {
  // The window's close button, on the first check or on the one shown again after an OK
  // with gaps: the export goes on with the courses as they are and finishes.
  for (const bool okAntes : {false, true}) {
    SCOPED_TRACE(okAntes ? "OK with gaps, then the close button" : "the close button");
    // A script for each pass, so its messages and unexpected questions are those of that pass
    // alone.
    DialogosGuion guionPasada;
    guionPasada.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("horario.xml"));
    if (okAntes) guionPasada.ResponderMensaje(plataforma::RespuestaOK);  // "Falta algún Dato"
    guionPasada.ResponderMensaje(plataforma::RespuestaOK);              // "Proceso finalizado"
    plataforma::pruebas::AlAbrirse([&](QDialog* d) {
      auto* c = static_cast<TControlCursos*>(d);
      Escribir(c, 0, "NIVEL", "ESO");
      Escribir(c, 0, "CURSO", "1");
      // Closing the first check ends the checking, so this path returns before registering a
      // handler for a second one.
      if (!okAntes) {
        c->close();
        return;
      }
      plataforma::pruebas::AlAbrirse([](QDialog* d2) { d2->close(); });
      c->BitBtn1->click();
    });
    TMForm ventana({Programa_(), "exportar", "3a0001f"});
    EXPECT_TRUE(Mostrar(ventana));
    EXPECT_EQ(Mensajes(guionPasada).back(), "Proceso finalizado");
    EXPECT_TRUE(guionPasada.Inesperadas().empty());
    EXPECT_EQ(LeerTransformado(Programa()), 1);
    std::vector<pruebas_conversor::Fila> grupos = Filas("GRUPOST");
    // Three in the second pass as well: an export replaces the rows of the previous one instead of
    // adding to them.
    ASSERT_EQ(grupos.size(), 3u);
    EXPECT_EQ(grupos[0].at("ABREV"), "ES1A");  // what was typed before closing is kept
    EXPECT_EQ(grupos[2].at("NIVEL"), "NIV");
    EXPECT_EQ(Filas("DIASHORAST").size(), 14u);
  }
}

namespace {

// The school of the whole round trip, as SÉNECA writes it, with one change.
std::string Escuela(const std::string& de = {}, const std::string& a = {}) {
  // Read in binary, so the accented bytes stay as they are in the file and line ends remain the
  // ones EscuelaConGrupoAlFinal searches for.
  std::ifstream f(ESCUELA_SENECA, std::ios::binary);
  std::string xml{std::istreambuf_iterator<char>(f), {}};
  if (de.empty()) return xml;
  // Only the first occurrence is replaced, so de must be long enough to hit the intended place. A
  // text that is not found fails the test here, and the school comes back unchanged.
  const std::size_t p = xml.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  return p == std::string::npos ? xml : xml.replace(p, de.size(), a);
}

// The school with its data group seq moved to the end of the data block.
std::string EscuelaConGrupoAlFinal(const std::string& seq) {
  std::string xml = Escuela();
  const std::size_t inicio = xml.find("<grupo_datos seq=\"" + seq + "\"");
  // The end takes in the closing tag and its line break, so the group moves as whole lines.
  const std::size_t fin = xml.find("</grupo_datos>\n", inicio) + std::strlen("</grupo_datos>\n");
  const std::string grupo = xml.substr(inicio, fin - inicio);
  xml.erase(inicio, fin - inicio);
  // The position is searched after the erase, when the offsets have already shifted. Replacing 0
  // characters is an insertion.
  return xml.replace(xml.find("</BLOQUE_DATOS>"), 0, grupo);
}

}  // namespace

// A good export first sets the reference contents. Each defective file must then give one message,
// result 0 and an unchanged exchange folder, and two unusual but valid files must export normally.
TEST_F(VentanaSeneca, ExportacionesDefectuosasSeDicenYNoTocanElIntercambio) {
  // The course check of a run that reaches it: every offer of ESO, the first one course 1.
  auto cursos = [] {
    // A handler serves one opening of the check, so cursos is called again before each run that
    // gets that far. The refused runs stop earlier and need none.
    plataforma::pruebas::AlAbrirse([](QDialog* d) {
      auto* c = static_cast<TControlCursos*>(d);
      for (int fila = 0; fila < c->CursosTDBGrid->model()->rowCount(); ++fila) {
        Escribir(c, fila, "NIVEL", "ESO");
        Escribir(c, fila, "CURSO", fila == 0 ? "1" : "2");
      }
      c->BitBtn1->click();
    });
  };
  // Returns 1 for a finished export and 0 for a refused one. mensajes is the number of messages
  // expected, each answered with OK; the new window keeps one run's result from reaching the next.
  auto exportar = [&](const std::string& xml, int mensajes) {
    plataforma::pruebas::EscribirArchivo(Archivo("escuela.xml"), xml);
    guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Archivo("escuela.xml"));
    for (int i = 0; i < mensajes; ++i) guion.ResponderMensaje(plataforma::RespuestaOK);
    TMForm ventana({Programa_()});
    ventana.BExportarClick();
    return ventana.ResultadoTransformacion;
  };
  // The whole school: the subject of an unlisted offer is told, then the run ends.
  cursos();
  EXPECT_EQ(exportar(Escuela(), 2), 1);
  ASSERT_EQ(Mensajes(guion).size(), 2u);
  EXPECT_NE(Mensajes(guion)[0].find("Religión Católica (oferta 6199)"), std::string::npos);
  EXPECT_EQ(Mensajes(guion)[1], "Proceso finalizado");
  // Taken after the good export, so the refusals are compared with full tables and not with an
  // empty folder.
  const auto antes = pruebas_conversor::Contenido(Ttemp());

  // Each case makes one change to the good school: a section renamed, a value removed, an encoding
  // declared that the Latin-1 bytes do not fit, and a slot ending before it starts. In the last,
  // the times are minutes of the day: the start 690 is 11:30, and the end goes from 750 (12:30) to
  // 600 (10:00).
  const struct {
    const char* caso;
    std::string xml;
    const char* mensaje;
  } refusals[] = {
      {"sin tramos", Escuela("seq=\"TRAMOS_HORARIOS\"", "seq=\"TRAMOS\""), "no tiene la sección TRAMOS_HORARIOS"},
      {"dato que falta", Escuela("<dato nombre_dato=\"F_TOMAPOS\">01/09/2012</dato>"),
       "Al registro 3 de la sección EMPLEADOS del archivo XML le falta el dato F_TOMAPOS"},
      {"codificación", Escuela("encoding=\"ISO-8859-1\"", "encoding=\"UTF-8\""),
       "declara la codificación utf-8, pero su contenido no lo es"},
      {"fin antes del comienzo", Escuela("<dato nombre_dato=\"N_FIN\">750</dato>", "<dato nombre_dato=\"N_FIN\">600</dato>"),
       "El tramo horario '304' de TRAMOS_HORARIOS termina (N_FIN 600) antes de comenzar (N_INICIO 690)"},
  };
  for (const auto& c : refusals) {
    // guion still holds the messages of earlier runs, so the count before the run shows that
    // exactly one was added.
    const std::size_t vistos = Mensajes(guion).size();
    EXPECT_EQ(exportar(c.xml, 1), 0) << c.caso;
    const std::vector<std::string> m = Mensajes(guion);
    ASSERT_EQ(m.size(), vistos + 1) << c.caso;
    EXPECT_NE(m.back().find(c.mensaje), std::string::npos) << c.caso << ": " << m.back();
    EXPECT_TRUE(pruebas_conversor::Contenido(Ttemp()) == antes) << c.caso << ": C:\\TTEMP changed";
  }

  // A value added inside a record shifts nothing; the year comes from its group wherever it is.
  cursos();
  // The extra X_CENTRO follows X_EMPLEADO. Values must be found by name: read by position, those
  // after it would land one field off, and F_TOMAPOS would not be 01/09/2010.
  EXPECT_EQ(exportar(Escuela("<dato nombre_dato=\"X_EMPLEADO\">1170301</dato>",
                             "<dato nombre_dato=\"X_EMPLEADO\">1170301</dato><dato nombre_dato=\"X_CENTRO\">E117</dato>"),
                     2),
            1);
  EXPECT_EQ(Filas("PROFT").at(0).at("F_TOMAPOS"), "01/09/2010");
  EXPECT_EQ(Filas("PROFT").at(11).at("NOMBRE"), "Domínguez Rosa");
  cursos();
  // With the year's group last, the first group of the block is another one, so taking the year
  // from the first would fail.
  EXPECT_EQ(exportar(EscuelaConGrupoAlFinal("ANNO_ACADEMICO"), 2), 1);
  EXPECT_EQ(Filas("PERIODOS").at(0).at("CURSOANNO"), "2024");
  EXPECT_EQ(Filas("PERIODOS").at(0).at("F_INICIO"), "15/09/2024");
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanaSeneca, F1YElBotonDeAyudaAbrenLaAyudaDelSeneca) {
  if (!std::filesystem::exists(plataforma::pruebas::AyudaCompilada())) GTEST_SKIP() << "a build without the help";
  // The help has to be in the program's folder before the window looks for it.
  pruebas_conversor::InstalarAyuda(Programa());
  TMForm ventana({Ejecutable()});
  pruebas_conversor::ComprobarAyuda(ventana, QStringLiteral("SENECA"), "ventana.html");
  // Opening the help must not go through a message or file dialog.
  EXPECT_TRUE(guion.Preguntas().empty());
}

// The window started on its own fits a screen of 1280 × 800 with its texts whole.
TEST_F(VentanaSeneca, LaVentanaCabeEnLaPantalla) {
  TMForm ventana({Programa_()});
  // Without a direction nothing runs, so Mostrar returns false and the window stays open to be
  // measured.
  EXPECT_FALSE(Mostrar(ventana));
  pruebas_conversor::Encaja(&ventana);
}
