// The data frame in a real main window: creation in both directions, leaving tabs, the
// detail filters, sorting by a title, row selection, the edit commands through
// deposito.dbf and the filter combos.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/claves.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/datos.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/dataentry/gui/tests/marco_prueba.h"

namespace {

class MarcoDatosPrueba : public MarcoDePrueba {
 protected:
  // Two teachers, a group, two rooms, two subject names and four lines.
  void Escuela() {
    // The order of the four lines matters: records 0 and 3 belong to P2, records 1 and 2 to P1,
    // and record 1 is the one with two rooms. The expected counts, numbers and sort results below
    // are worked out from this layout.
    Ficha(FichasProfesores, NumProfesores, "P1");
    Ficha(FichasProfesores, NumProfesores, "P2");
    TEntidad& g = Ficha(FichasGrupos, NumGrupos, "G1");
    std::strcpy(g.G.NIVEL, "ESO");
    std::strcpy(g.G.CURSO, "1");
    std::strcpy(g.G.GRUPO, "A");
    Ficha(FichasAulas, NumAulas, "A1");
    Ficha(FichasAulas, NumAulas, "A2");
    Nombre("MAT");
    Nombre("LEN");
    Linea("MAT", "G1", "P2", {"A1"}, "2", "11");
    Linea("LEN", "G1", "P1", {"A1", "A2"}, "2", "11");
    Linea("MAT", "G1", "P1", {"A2"}, "2", "11");
    Linea("LEN", "G1", "P2", {"A1"}, "2", "11");
  }
  // Direction 0 fills the tables from the model, direction 1 fills the model from what the tables
  // already hold. The assertion ends only this helper, not the test that called it.
  void Mostrar(int direccion = 0) {
    ventana->MostrarMarcoDatos(direccion);
    ASSERT_NE(M(), nullptr);
  }

  // Writes a row straight into the connections table, behind the frame's back. It serves as a
  // marker: if the frame rebuilds that table from the model the row is gone, otherwise it is still
  // there.
  void AnotarConexion(const char* abrev) {
    TwwTable& c = D().TablaConex;
    if (!c.Active()) c.Open();
    c.Append();
    c.FieldByName("ABREV").SetAsString(abrev);
    c.Post();
  }
  bool HayConexion(const char* abrev) {
    for (const std::string& a : Columna("conex.dbf", "ABREV"))
      if (a == abrev) return true;
    return false;
  }
  // A row of the current grid selected with Ctrl+click or Shift+click.
  void Pulsar(int fila, Qt::KeyboardModifiers teclas) {
    // The mouse handler receives the button and the keys but no position, so the row has to be
    // made current in the table before the call.
    M()->TablaActual->GoToRow(fila);
    M()->DBGridMouseDown(Qt::LeftButton, teclas);
  }
};

using Vs = std::vector<std::string>;

// ---------------------------------------------------------------------------------------
// Creation

TEST_F(MarcoDatosPrueba, CreadoConDireccionCeroSobreUnModeloVacioDejaLasTablasVacias) {
  for (int indet : {0, 1}) {
    SCOPED_TRACE(indet);
    // With both flags at 1 the teacher and room tables hold the single row "*" even though the
    // model is empty; with 0 they hold nothing.
    UsarProfIndet = UsarAulaIndet = indet;
    Mostrar();
    EXPECT_EQ(M()->objectName(), QStringLiteral("MarcoDatos"));
    EXPECT_EQ(M()->PageControl->count(), 11);
    EXPECT_EQ(M()->RejillaActual, M()->DBGridNomAsg);
    EXPECT_EQ(M()->TablaActual, &D().TablaNomAsg);
    EXPECT_EQ(DatosSinValidar, 1);
    // The connections table is read by ABREV and the others by N; strcmp gives 0, hence ABREV,
    // only for "conex.dbf".
    for (const char* t : {"Nomasg.dbf", "grup.DBF", "asig.dbf", "AsigProf.DBF", "conex.dbf"})
      EXPECT_TRUE(Columna(t, std::strcmp(t, "conex.dbf") ? "N" : "ABREV").empty()) << t;
    const Vs pseudo = indet ? Vs{"*"} : Vs{};
    EXPECT_EQ(Columna("prof.dbf", "ABREV"), pseudo);
    EXPECT_EQ(Columna("aula.DBF", "ABREV"), pseudo);
    // Closing must leave the global pointer null, so that the second round creates a frame of its
    // own instead of finding the first one.
    ventana->CerrarMarcos();
    EXPECT_EQ(MarcoDatos, nullptr);
  }
}

TEST_F(MarcoDatosPrueba, TrasUnaImportacionUnProfesorSinDepartamentoQuedaEnGuion) {
  for (bool conProfesor : {true, false}) {
    SCOPED_TRACE(conProfesor);
    VaciarModelo();
    // The rows must come from this round alone, so the model is emptied, the tables are closed,
    // and those of teachers and departments are cleared before the new row goes in.
    for (TwwTable* t : D().Tablas()) t->Close();
    for (TwwTable* t : {&D().TablaProf, &D().TablaDepart}) VaciarTabla(*t);
    if (conProfesor) {
      TwwTable& p = D().TablaProf;
      p.Open();
      D().CargandoTablas = 1;
      p.Append();
      p.FieldByName("N").SetAsInteger(1);
      p.FieldByName("ID").SetAsInteger(0);
      p.FieldByName("ABREV").SetAsString("PEPE");
      // Blanks rather than an empty text: a department made only of spaces must also end as "-".
      p.FieldByName("DEPART").SetAsString("   ");
      p.Post();
      D().CargandoTablas = 0;
      p.Close();
    }
    // Direction 1 takes the teacher from the table into the model. The row "-" is expected in the
    // departments in both rounds, even when there is no teacher to need it.
    Mostrar(1);
    EXPECT_EQ(Columna("Depart.dbf", "DEP"), Vs{"-"});
    if (conProfesor) {
      EXPECT_EQ(NumProfesores, 1);
      EXPECT_STREQ(FichasProfesores[0].DEPART, "-");
    }
    EXPECT_EQ(ValidacionActiva, 1);
    ventana->CerrarMarcos();
  }
}

// ---------------------------------------------------------------------------------------
// Leaving a tab, deactivation, the comment

TEST_F(MarcoDatosPrueba, SalirDeAulasNoReescribeConexYSalirDeProfesSi) {
  // The marker row "777" is written once. It must survive leaving the rooms tab, and then
  // disappear on leaving the teachers tab, which writes the connections again.
  Escuela();
  Mostrar();
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabAulas);
  AnotarConexion("777");
  m.CambiarPestana(m.TabNomAsg);
  EXPECT_TRUE(HayConexion("777"));
  EXPECT_EQ(TablaModificada, 0);

  m.ActivarPestana(m.TabProfes);
  m.CambiarPestana(m.TabNomAsg);
  EXPECT_FALSE(HayConexion("777"));
}

TEST_F(MarcoDatosPrueba, DesactivarConUnaSolucionSeparadaNoSaleDeLaPestana) {
  Escuela();
  Mostrar();
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabProfes);
  AnotarConexion("777");
  m.FormActivate();
  EXPECT_EQ(m.FichasActuales, FichasProfesores);
  // While this entry is set, deactivating the frame clears FichasActuales but does not leave the
  // tab, so the marker stays. With the entry back at 0 the same call leaves the teachers tab and
  // the marker goes.
  ventana->MarcoSolucEnUso[3] = 1;
  m.FormDeactivate();
  EXPECT_TRUE(HayConexion("777"));
  EXPECT_EQ(m.FichasActuales, nullptr);
  ventana->MarcoSolucEnUso[3] = 0;
  m.FormDeactivate();
  EXPECT_FALSE(HayConexion("777"));
}

TEST_F(MarcoDatosPrueba, ElComentarioSeGuardaCortadoA1190Caracteres) {
  Mostrar();
  TMarcoDatos& m = *M();
  // The model keeps CR LF line ends and the memo plain LF. On the way in, the line break at the
  // end is dropped as well.
  std::strcpy(ComentarioGeneral, "uno\r\ndos\r\n");
  m.ActivarPestana(m.TabComent);
  EXPECT_EQ(m.MemoComent->toPlainText(), QStringLiteral("uno\ndos"));
  EXPECT_EQ(m.TablaActual, nullptr);
  // 2000 characters typed are stored as 1190 when the tab is left; the rest is cut without a
  // message.
  m.MemoComent->setPlainText(QString(2000, QLatin1Char('x')));
  m.CambiarPestana(m.TabNomAsg);
  EXPECT_EQ(std::strlen(ComentarioGeneral), 1190u);
  m.MemoComent->setPlainText(QStringLiteral("a\nb"));
  // The memo is stored here without leaving its tab again, and "a\nb" goes back to the model as
  // "a\r\nb".
  m.GuardarDatosEnMemoria();
  EXPECT_STREQ(ComentarioGeneral, "a\r\nb");
}

TEST_F(MarcoDatosPrueba, ValidarDatosDaHayErroresYLimpiaDatosSinValidar) {
  Escuela();
  Mostrar();
  // The result is 1 when there are errors and 0 when there are none, so 0 is the good outcome
  // here.
  EXPECT_EQ(ValidarDatos(MarcoDatos), 0);
  EXPECT_EQ(DatosSinValidar, 0);
  // A line whose teacher does not exist is an error about a line.
  std::strcpy(Asignaturas[0].PROF, "XX");
  EXPECT_EQ(ValidarDatos(MarcoDatos), 1);
}

// ---------------------------------------------------------------------------------------
// Detail tabs

TEST_F(MarcoDatosPrueba, LaPestanaDeProfesoresMuestraLasLineasDelProfesorActual) {
  Escuela();
  Mostrar();
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabProfes);
  EXPECT_EQ(m.RejillaActual, m.DBGridAsigProf);
  EXPECT_EQ(m.TablaEntidadActual, &D().TablaProf);
  TwwTable& lineas = D().TablaAsigEstruct;
  // Moving the teacher table is enough to change the rows of the lines table, which follows its
  // current record: P1 owns records 1 and 2, P2 owns 0 and 3.
  D().TablaProf.First();
  EXPECT_EQ(Columna(lineas, "PROF"), (Vs{"P1", "P1"}));
  EXPECT_EQ(Columna(lineas, "N"), (Vs{"1", "2"}));  // renumbered in the tab's order
  EXPECT_EQ(m.wwDBEditAbrevProf->text(), QStringLiteral("P1"));
  D().TablaProf.Next();
  EXPECT_EQ(Columna(lineas, "PROF"), (Vs{"P2", "P2"}));

  // A room shows only the lines in which it is the only room.
  m.ActivarPestana(m.TabAulas);
  // The row "*" of the rooms shows the lines with several rooms.
  D().TablaAula.First();
  // The three rows of the rooms share out the four lines without overlap: "*" shows record 1 (A1
  // and A2), A1 shows records 0 and 3, and A2 shows record 2. Record 1 appears under neither A1
  // nor A2.
  ASSERT_EQ(D().TablaAula.FieldByName("ABREV").AsString(), "*");
  EXPECT_EQ(Columna(lineas, "AULA1"), (Vs{"A2"}));
  D().TablaAula.Next();
  EXPECT_EQ(Columna(lineas, "AULA0"), (Vs{"A1", "A1"}));
  EXPECT_EQ(Columna(lineas, "AULA1"), (Vs{"", ""}));
  D().TablaAula.Next();
  EXPECT_EQ(Columna(lineas, "ASIG"), (Vs{"MAT"}));
  EXPECT_EQ(Columna(lineas, "AULA0"), (Vs{"A2"}));
}

// ---------------------------------------------------------------------------------------
// Grids

TEST_F(MarcoDatosPrueba, ElTituloProfOrdenaPorCodigoLuegoPorNumeroYVuelve) {
  Escuela();
  Mostrar();
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabAsig);
  TwwTable& t = D().TablaAsig;
  auto titulo = [&t](const char* campo) { return t.FieldByName(campo).DisplayLabel; };
  auto rojo = [&m](const char* campo) {
    // A default QColor is invalid and differs from red, so a title whose colour the handler leaves
    // alone counts as not red.
    QColor c;
    m.DBGridCalcTitleAttributes(campo, c);
    return c == QColor(255, 0, 0);
  };

  // A click on N goes back to the order by subject, which gives the test a known start whatever
  // order was in force.
  m.DBGridTitleButtonClick("N");
  EXPECT_EQ(OrdenAsig, "ASIG");
  m.DBGridTitleButtonClick("PROF");
  EXPECT_EQ(OrdenAsig, "PROF");
  EXPECT_EQ(titulo("PROF"), "Prof.~(abr)");
  EXPECT_TRUE(rojo("PROF"));
  EXPECT_FALSE(rojo("ASIG"));
  EXPECT_EQ(Columna(t, "PROF"), (Vs{"P1", "P1", "P2", "P2"}));
  // N is given again after each sort: records 1 and 2 of P1 come before 0 and 3 of P2, yet the
  // column still reads 1 to 4.
  EXPECT_EQ(Columna(t, "N"), (Vs{"1", "2", "3", "4"}));

  // A second click on the same title changes from code to number. A click on another title resets
  // this, so the later return to PROF starts by code again.
  m.DBGridTitleButtonClick("PROF");
  EXPECT_EQ(OrdenAsig, "PROFN");
  EXPECT_EQ(titulo("PROF"), "Prof.~(num)");
  EXPECT_TRUE(rojo("PROF"));

  m.DBGridTitleButtonClick("GRUP");
  EXPECT_EQ(OrdenAsig, "GRUP");
  EXPECT_EQ(titulo("PROF"), "Prof.");
  EXPECT_EQ(titulo("GRUP"), "Grupo~(abr)");
  m.DBGridTitleButtonClick("PROF");
  EXPECT_EQ(OrdenAsig, "PROF");
  // The model was read back in the new order: every line is still there.
  EXPECT_EQ(NumAsignaturas, 4);
  EXPECT_EQ(SesionesActualizadas, 0);
}

TEST_F(MarcoDatosPrueba, OrdenarLasLineasDeUnProfesorNoPierdeLasDeLosDemas) {
  Escuela();
  Mostrar();
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabProfes);
  D().TablaProf.Last();  // P2: lines 0 and 3
  m.ActivarPestana(m.TabNomAsg);
  m.ActivarPestana(m.TabProfes);
  D().TablaProf.First();  // P1: lines 1 and 2, the highest record is 2
  // The grid shows only P1, whose highest record is 2. A read-back that took its count from the
  // visible rows would stop at 3 lines and lose record 3, which belongs to P2.
  m.DBGridTitleButtonClick("ASIG");
  EXPECT_EQ(NumAsignaturas, 4);
  EXPECT_STREQ(Asignaturas[3].PROF, "P2");
}

TEST_F(MarcoDatosPrueba, CtrlYMayusculasSeleccionanFilasYHabilitanCortar) {
  Escuela();
  Mostrar();
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabAsig);
  QAction* cortarPrincipal = ventana->Item("MCortar");
  Pulsar(0, Qt::ControlModifier);
  EXPECT_EQ(m.DBGridAsig->Seleccionadas().size(), 1u);
  EXPECT_TRUE(m.MCortar->isEnabled());
  EXPECT_TRUE(cortarPrincipal->isEnabled());
  EXPECT_TRUE(ventana->Boton("SpeedButtonCorta")->isEnabled());
  // Ctrl on a row already selected takes it out again, and with nothing left selected the cut
  // command goes off.
  Pulsar(0, Qt::ControlModifier);
  EXPECT_TRUE(m.DBGridAsig->Seleccionadas().empty());
  EXPECT_FALSE(cortarPrincipal->isEnabled());

  Pulsar(1, Qt::ControlModifier);
  // Shift extends from the last row clicked, so 1 and then 3 select rows 1, 2 and 3. A click
  // without keys empties the selection.
  Pulsar(3, Qt::ShiftModifier);
  EXPECT_EQ(m.DBGridAsig->Seleccionadas().size(), 3u);
  for (int fila : {1, 2, 3}) EXPECT_TRUE(m.DBGridAsig->FilaSeleccionada(fila)) << fila;
  Pulsar(2, Qt::NoModifier);
  EXPECT_TRUE(m.DBGridAsig->Seleccionadas().empty());

  // In a detail tab's lines grid a click switches the selection commands off.
  m.ActivarPestana(m.TabProfes);
  // The command is switched on by hand so that the click has something to switch off.
  m.HabilitarComando("MCortar", true);
  m.DBGridMouseDown(Qt::LeftButton, Qt::ControlModifier);
  EXPECT_FALSE(m.MCortar->isEnabled());
}

// ---------------------------------------------------------------------------------------
// Edit commands

TEST_F(MarcoDatosPrueba, CortarPegarYRecuperarPasanPorDeposito) {
  Escuela();
  Mostrar();
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabAsig);
  TwwTable& t = D().TablaAsig;
  ASSERT_EQ(t.RecordCount(), 4);
  Pulsar(0, Qt::ControlModifier);  // LEN G1 P1 (N 1 in the order ASIG)
  m.CortarSeleccion();
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(Columna("deposito.dbf", "PROF"), Vs{"P1"});
  EXPECT_TRUE(m.MPegar->isEnabled());
  EXPECT_FALSE(m.MCortar->isEnabled());
  EXPECT_EQ(DatosModificados, 1);

  // The paste takes its N from the current row, so the table is put on a known row and that number
  // is kept for the comparison.
  t.Last();
  const std::string n = t.FieldByName("N").AsString();
  m.PegarSeleccion();
  t.First();
  EXPECT_EQ(t.RecordCount(), 4);
  ASSERT_TRUE(t.Locate("PROF;ASIG", {"P1", "LEN"}));
  EXPECT_EQ(t.FieldByName("N").AsString(), n);  // the N of the row current at the paste
  // ID is the position of the line in Asignaturas. It is checked against the capacity before it is
  // used as an index, and a record in use carries its own position in Indice.
  const int id = t.FieldByName("ID").AsInteger();
  ASSERT_TRUE(id >= 0 && id < CapAsignaturas);
  EXPECT_STREQ(Asignaturas[id].ASIG, "LEN");
  EXPECT_EQ(Asignaturas[id].Indice, id);

  // A deleted line can be brought back, as many times as asked.
  t.First();
  m.SuprimirLineaDatos();
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_TRUE(m.MRecuperarLinea->isEnabled());
  // Recovering does not use up the deleted line: 3 rows and two calls give 5.
  m.RecuperarLineaDatos();
  m.RecuperarLineaDatos();
  t.First();
  EXPECT_EQ(t.RecordCount(), 5);

  // The lines grid of the teacher tab lists the fields otherwise: nothing is pasted there.
  m.ActivarPestana(m.TabProfes);
  const int antes = D().TablaAsigEstruct.RecordCount();
  EXPECT_TRUE(m.EstructuraDistinta());
  m.PegarSeleccion();
  EXPECT_EQ(D().TablaAsigEstruct.RecordCount(), antes);
}

TEST_F(MarcoDatosPrueba, SuprimirUnNombreUsadoPreguntaYNoLoBorraSinSi) {
  Escuela();
  Mostrar();
  TMarcoDatos& m = *M();
  TwwTable& t = D().TablaNomAsg;
  t.First();
  // Both names are used by lines, so the deletion asks first. The answer must be queued before the
  // call, since the question is asked inside it.
  guion.ResponderMensaje(plataforma::RespuestaNo);
  m.SuprimirLineaDatos();
  EXPECT_EQ(t.RecordCount(), 2);
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].titulo, "Atención");
}

TEST_F(MarcoDatosPrueba, ReplicarEnTodosLosProfesoresCopiaLaLineaALosDemas) {
  Escuela();
  // P3 is added before the frame is shown, so that it is loaded with the rest, and it has no lines
  // of its own: a MAT line found under P3 can only be the copy.
  Ficha(FichasProfesores, NumProfesores, "P3");
  Mostrar();
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabAsig);
  TwwTable& t = D().TablaAsig;
  ASSERT_TRUE(t.Locate("PROF;ASIG", {"P1", "MAT"}));
  m.ReplicarLinea(1);
  // P2 gets a copy too, although it already has a MAT line for the same group: 4 lines plus one
  // for each of the two other teachers make 6.
  EXPECT_EQ(t.RecordCount(), 6);
  EXPECT_TRUE(t.Locate("PROF;ASIG", {"P3", "MAT"}));
  EXPECT_EQ(NumAsignaturas, 6);
}

// ---------------------------------------------------------------------------------------
// Filter combos

TEST_F(MarcoDatosPrueba, LosCombosDeFiltroConstruyenSuFiltro) {
  Escuela();
  Mostrar();
  TMarcoDatos& m = *M();
  m.ActivarPestana(m.TabAsig);
  struct Caso {
    const char *asig, *prof, *conex, *filtro;
  };
  // Filled combos are joined with AND, and a leading blank in a code is kept. A connection code is
  // looked up in NCONFLEX or NCON according to the Tipo of its entry: 5 is set to 1 below and
  // gives NCONFLEX, 6 is set to 0 and gives NCON.
  const Caso casos[] = {
      {"", "", "", ""},
      {"MAT", "P1", "", "ASIG='MAT' AND PROF='P1'"},
      {" MAT", "", "", "ASIG=' MAT'"},
      {"", "", "005", "NCONFLEX='005'"},
      {"", "", "006", "NCON='006'"},
      {"", "", "1200", "NCON='1200'"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.filtro);
    m.CBAsigFiltro->setCurrentText(QString::fromLatin1(c.asig));
    m.CBProfFiltro->setCurrentText(QString::fromLatin1(c.prof));
    m.CBConexFiltro->setCurrentText(QString::fromLatin1(c.conex));
    // Each change of a combo resolves the codes again, which rebuilds the connections.
    Conexiones[5].Tipo = 1;
    Conexiones[6].Tipo = 0;
    m.ConstruirFiltroAsig();
    EXPECT_EQ(m.FiltroAsig, c.filtro);
    // The table is filtered exactly when the filter text is not empty.
    EXPECT_EQ(D().TablaAsig.Filtered(), *c.filtro != 0);
  }
  m.CBConexFiltro->setCurrentText(QString());
  m.CBAsigFiltro->setCurrentText(QStringLiteral("MAT"));
  m.CBProfFiltro->setCurrentText(QStringLiteral("P1"));
  // The filter applies from the combo changes alone, with no call to build it. The visible rows
  // are numbered afresh: by subject both LEN lines come before this one, yet it shows 1, and
  // clearing the combos brings back 1 to 4.
  EXPECT_EQ(Columna(D().TablaAsig, "N"), Vs{"1"});
  EXPECT_FALSE(m.MFiltro->isEnabled());
  m.CBAsigFiltro->setCurrentText(QString());
  m.CBProfFiltro->setCurrentText(QString());
  EXPECT_FALSE(D().TablaAsig.Filtered());
  EXPECT_EQ(Columna(D().TablaAsig, "N"), (Vs{"1", "2", "3", "4"}));
}

// ---------------------------------------------------------------------------------------
// Through the main window

TEST_F(MarcoDatosPrueba, UnArchivoAbiertoMuestraSusProfesoresEnElMarco) {
  Escuela();
  const std::string ruta = Inicio("Escuela.dat");
  ArchivoDatos = ruta;
  NombreDatos = "Escuela";
  HayDatos = 1;
  ASSERT_EQ(SalvarDatos(ruta.c_str()), 1);
  // The model is emptied after the save, so whatever the frame shows later has come from the file.
  VaciarModelo();

  // The answers are queued before FileOpen, which asks for the file while it runs.
  guion.ResponderArchivo(plataforma::DialogosGuion::Tipo::AbrirArchivo, ruta);
  guion.ResponderMensaje(plataforma::RespuestaSi);  // a new solution, when the file has none
  ventana->FileOpen();
  ASSERT_NE(M(), nullptr);
  TMarcoDatos& m = *M();
  EXPECT_EQ(M()->parentWidget(), ventana->PanelDat);
  EXPECT_EQ(Columna("prof.dbf", "ABREV"), (Vs{"P1", "P2"}));
  m.ActivarPestana(m.TabProfes);
  D().TablaProf.First();
  EXPECT_EQ(m.wwDBEditAbrevProf->text(), QStringLiteral("P1"));
  EXPECT_EQ(D().TablaAsigEstruct.RecordCount(), 2);
  // The main window's edit items reach the frame's commands.
  m.ActivarPestana(m.TabAsig);
  Pulsar(0, Qt::ControlModifier);
  ventana->Item("MCopiar")->trigger();
  EXPECT_EQ(Columna("deposito.dbf", "ASIG").size(), 1u);
}

}  // namespace
