// The preference grid (key cycles, edits under the macro text, writing the pattern and the
// macro text back to the tables and the model, the pattern clipboard) and the subject-name
// colours chosen through the colour dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>
#include <string>

#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/color.h"
#include "timetable/dataentry/gui/colornomasg.h"
#include "timetable/dataentry/gui/pref.h"
#include "timetable/model/preparacion/tests/colegio.h"
#include "timetable/data/globales.h"

namespace {

using plataforma::Tabla;

std::string Campo(Tabla& t, const char* campo) { return t.FieldByName(campo).AsString(); }

// Gives the preference window a school, its working tables and the hook through which it finds the
// current entity table. Entidad creates a record in both model and table, Cargar shows the table's
// current row, and the tests then type keys or text and call the exit handlers that write back.
class Preferencias : public Colegio {
 protected:
  void SetUp() override {
    Colegio::SetUp();
    UsarMediasHoras = 1;
    UsarMacrosPref = 1;
    DatosModificados = 0;
    tabla_ = &M().TablaProf;
    ServiciosHerramientas = {};
    // The lambda reads tabla_ at each call rather than keeping a copy, so Cargar can point the
    // window at another table without installing the hook again.
    ServiciosHerramientas.TablaEntidadActual = [this] { return tabla_; };
  }
  void TearDown() override {
    // The window goes first, while the hook and the tables it works with still exist. The hook is
    // cleared next because it holds this fixture's address.
    ventana_.reset();
    ServiciosHerramientas = {};
    Colegio::TearDown();
  }

  // A teacher, group or room with its table row (PREF, CUAD1 all "." over the week).
  int Entidad(char tipo, const char* abrev, const char* pref = "") {
    TEntidad* fichas = tipo == 'p' ? FichasProfesores : tipo == 'g' ? FichasGrupos : FichasAulas;
    int& cuenta = tipo == 'p' ? NumProfesores : tipo == 'g' ? NumGrupos : NumAulas;
    Tabla& t = tipo == 'p' ? M().TablaProf : tipo == 'g' ? M().TablaGrup : M().TablaAula;
    const int i = Colegio::Entidad(fichas, cuenta, t, abrev);
    std::memset(fichas[i].CuadroHorario, '.', kCasillas);
    const std::string semana(CasillasSemana(), '.');
    t.Edit();
    t.FieldByName("PREF").SetAsString(pref);
    // CUAD1 takes at most 200 slots of the week. A longer week continues in CUAD2, which stays
    // unset here.
    t.FieldByName("CUAD1").SetAsString(semana.substr(0, 200));
    t.Post();
    return i;
  }

  // The window fed with the current row of the entity table.
  TFormPref& Cargar(char tipo) {
    // One window serves the whole test, so references to it stay valid and what was cut from one
    // record can be pasted into another. A test that needs a fresh window resets ventana_ first.
    if (!ventana_) ventana_ = std::make_unique<TFormPref>();
    // Switched before the window is fed, so the hook and the table passed in agree.
    tabla_ = tipo == 'p' ? &M().TablaProf : tipo == 'g' ? &M().TablaGrup : &M().TablaAula;
    ventana_->AlimentarEntidad(tipo, *tabla_);
    ventana_->CargarPreferencias();
    return *ventana_;
  }

  // Rows and columns count from 1 in these tests, as in IndiceCelda, but from 0 in the Qt grid.
  // Both versions of Activa convert.
  static void Activa(TFormPref& v, int fila, int columna) { v.gridPref->setCurrentCell(fila - 1, columna - 1); }
  static std::pair<int, int> Activa(TFormPref& v) {
    return {v.gridPref->currentRow() + 1, v.gridPref->currentColumn() + 1};
  }

  Tabla* tabla_ = nullptr;
  std::unique_ptr<TFormPref> ventana_;
};

TEST_F(Preferencias, ElBlancoRecorreLosCodigosSinAvanzar) {
  struct Caso {
    char tipo;
    const char* desde;
    const char* ciclo;
  };
  // Each cycle is listed from the code after the starting one and ends with the free mark. Rooms
  // start at "o", so that their run of capacity digits is checked from its beginning.
  for (const Caso& caso : {Caso{'p', ".", "pxzado."}, Caso{'g', ".", "pxzado."},
                           Caso{'a', "o", "123456789."}}) {
    SCOPED_TRACE(caso.tipo);
    Entidad(caso.tipo, "E1");
    TFormPref& v = Cargar(caso.tipo);
    Activa(v, 2, 3);
    const int i = TFormPref::IndiceCelda(2, 3);
    // Columns go in pairs, one pair a day: column 3 is the first half of Tuesday. With 6 hours,
    // row 2 gives (1*6 + 1)*2 + 0 = 14.
    EXPECT_EQ(i, (1 * NumHoras + 1) * 2 + 0);
    while (v.CeldaVista(i) != caso.desde[0]) v.TeclaEnCelda(' ');
    for (const char* c = caso.ciclo; *c; ++c) {
      v.TeclaEnCelda(' ');
      EXPECT_EQ(v.CeldaVista(i), *c);
      EXPECT_EQ(v.gridPrefGetCellData(2, 3), *c);
    }
    // After a whole cycle the cursor has not moved: the space bar changes a cell in place, unlike
    // the code keys.
    EXPECT_EQ(Activa(v), std::make_pair(2, 3));
    EXPECT_EQ(DatosModificados, 1);
  }
}

TEST_F(Preferencias, LasTeclasEscribenYAvanzan) {
  Entidad('p', "P1");
  TFormPref& v = Cargar('p');
  Activa(v, 1, 1);
  v.TeclaEnCelda('X');  // capitals become codes
  v.TeclaEnCelda('q');  // not a code of a teacher
  v.TeclaEnCelda('3');  // capacity digits belong to rooms
  EXPECT_EQ(std::string(v.CuadroPref, 3), "x..");
  // The cursor advances on refused keys too, so three keys take it from column 1 to column 4.
  EXPECT_EQ(Activa(v), std::make_pair(1, 4));
  QColor fondo, texto;
  v.gridPrefGetCellAttributes(1, 1, fondo, texto);
  EXPECT_EQ(fondo, QColor(255, 0, 0));
  EXPECT_EQ(texto, QColor(Qt::white));

  // From the last day column to the first of the next hour; Enter advances too.
  Activa(v, 1, 2 * NumDias);
  v.TeclaEnCelda('p');
  EXPECT_EQ(Activa(v), std::make_pair(2, 1));
  v.TeclaEnCelda('\r');
  EXPECT_EQ(Activa(v), std::make_pair(2, 2));
  // Enter only moves on; the cell it left keeps its free mark.
  EXPECT_EQ(v.CeldaVista(TFormPref::IndiceCelda(2, 1)), '.');
}

TEST_F(Preferencias, ElPatronDelProfesorLlegaALaTablaYAlModelo) {
  const int p = Entidad('p', "P1");
  TFormPref& v = Cargar('p');
  Activa(v, 1, 2);
  v.TeclaEnCelda('z');
  // The first key moved the cursor from column 2 to column 3, so this one lands on Tuesday.
  // Neighbouring columns are not neighbours in the pattern, which runs day by day: the two keys
  // fill slots 1 and 12.
  v.TeclaEnCelda('p');
  // Typing has already set the flag. Clearing it here shows that leaving the grid sets it too when
  // there is something to write.
  DatosModificados = 0;
  v.gridPrefExit();
  std::string esperado(CasillasSemana(), '.');
  esperado[1] = 'z';   // Monday, first hour, second half
  esperado[12] = 'p';  // Tuesday, first hour, first half
  EXPECT_EQ(Campo(M().TablaProf, "CUAD1"), esperado);
  EXPECT_EQ(Campo(M().TablaProf, "CUAD2"), "");
  EXPECT_EQ(std::string(FichasProfesores[p].CuadroHorario, CasillasSemana()), esperado);
  EXPECT_EQ(DatosModificados, 1);

  DatosModificados = 0;
  // Leaving the grid a second time finds the pattern already stored and must not mark the data as
  // modified.
  v.gridPrefExit();  // nothing new
  EXPECT_EQ(DatosModificados, 0);
}

TEST_F(Preferencias, LaMacroMandaEnSusCeldas) {
  const int p = Entidad('p', "P1", "Lx(1,3)");
  TFormPref& v = Cargar('p');
  // Hours in the macro text count from 0, so the 1 in Lx(1,3) is the second hour of Monday, slot
  // (0*6 + 1)*2 = 2.
  const int i = TFormPref::IndiceCelda(2, 1);  // Monday, second hour, first half
  EXPECT_EQ(v.CeldaVista(i), 'x');
  EXPECT_EQ(v.CeldaMacro(i), 'x');
  Activa(v, 2, 1);
  v.TeclaEnCelda('p');
  EXPECT_EQ(v.CeldaVista(i), 'x');
  // CuadroPref holds only what is typed by hand, while CeldaVista lays the macro over it. A key on
  // a macro cell therefore changes neither the view nor the pattern beneath.
  EXPECT_EQ(v.CuadroPref[i], '.');
  v.gridPrefExit();
  EXPECT_EQ(FichasProfesores[p].CuadroHorario[i], '.');  // the macro cells are not stored
}

TEST_F(Preferencias, SinMediasHorasUnaColumnaPorDiaYLasDosMitades) {
  UsarMediasHoras = 0;
  Entidad('g', "1A");
  TFormPref& v = Cargar('g');
  // The grid has 14 columns, two for each of seven days. In whole hours the even ones, the second
  // halves, are hidden, as are those beyond the last day of the week.
  for (int c = 1; c <= 14; ++c)
    EXPECT_EQ(v.gridPref->isColumnHidden(c - 1), c % 2 == 0 || c > 2 * NumDias) << c;
  Activa(v, 1, 3);
  v.TeclaEnCelda('x');
  EXPECT_EQ(Activa(v), std::make_pair(1, 5));  // the hidden half is skipped
  v.gridPrefExit();
  EXPECT_EQ(Campo(M().TablaGrup, "CUAD1").substr(0, 4), "....");
  // One key on a whole hour fills both halves: Tuesday's first hour is slots 12 and 13.
  EXPECT_EQ(Campo(M().TablaGrup, "CUAD1").substr(2 * NumHoras, 2), "xx");
  // With the second halves hidden, the last column in view is 2*5 - 1 = 9, and the cursor must
  // wrap from there to the next hour.
  Activa(v, 1, 2 * NumDias - 1);
  v.TeclaEnCelda('p');
  EXPECT_EQ(Activa(v), std::make_pair(2, 1));
}

// The grid is as wide as its hour headings and its visible days: the last day is not cut,
// with or without half hours, for a week of 5 or of 7 days.
TEST_F(Preferencias, CadaDiaCabeEnLaRejilla) {
  const int dias = NumDias;
  for (int medias : {0, 1})
    for (int semana : {5, 7}) {
      SCOPED_TRACE(std::to_string(semana) + (medias ? " days, half hours" : " days"));
      UsarMediasHoras = medias;
      NumDias = semana;
      // A new window for each combination, made after the week and the half hours are set, so its
      // layout starts from them.
      TFormPref v;
      v.show();
      // Lets Qt carry out the pending show and layout work, without which the column positions and
      // the viewport width would not be final.
      QCoreApplication::processEvents();
      QTableWidget* g = v.gridPref;
      int ultima = -1;
      for (int c = 0; c < g->columnCount(); ++c)
        if (!g->isColumnHidden(c)) ultima = c;
      ASSERT_GE(ultima, 0);
      // The right edge of the last visible column must lie within the viewport. Hidden columns
      // were left out of the search because they take up no width.
      EXPECT_LE(g->columnViewportPosition(ultima) + g->columnWidth(ultima), g->viewport()->width());
    }
  // NumDias is shared by the whole program, so the week is put back once the loops are done.
  NumDias = dias;
}

TEST_F(Preferencias, LaSemanaLargaReparteCuad1YCuad2) {
  // Twenty hours make 40 slots a day: 5 days are exactly 200 and leave CUAD2 empty, while 6 days
  // are 240 and put 40 there.
  for (const auto& [dias, cuad2] : {std::pair{5, 0}, std::pair{6, 40}}) {
    NumDias = dias;
    NumHoras = 20;
    // The window of the previous turn was made for another week, so it is dropped and Cargar
    // builds a new one.
    ventana_.reset();
    Entidad('p', dias == 5 ? "P5" : "P6");
    TFormPref& v = Cargar('p');
    Activa(v, 20, 2 * dias);
    v.TeclaEnCelda('x');
    v.gridPrefExit();
    EXPECT_EQ(Campo(M().TablaProf, "CUAD1").size(), 200u);
    const std::string segundo = Campo(M().TablaProf, "CUAD2");
    EXPECT_EQ(segundo.size(), static_cast<std::size_t>(cuad2));
    if (cuad2) {
      // The key was typed in the very last slot, index 239, so it has to be the last character of
      // the second field.
      EXPECT_EQ(segundo.back(), 'x');
    }
  }
}

TEST_F(Preferencias, LaMacroSeNormalizaAlSalir) {
  struct Caso {
    char tipo;
    const char* texto;
    const char* pref;
  };
  const Caso casos[] = {
      {'g', "lx(1,3) Alt", "Lx(1,3)"},             // no alternation outside lines
      {'p', "L3(1,2)Mx(1,2)", "Mx(1,2)"},          // no capacity outside rooms
      {'a', "L3(1,2)", "L3(1,2)"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    const int e = Entidad(caso.tipo, "E1");
    TFormPref& v = Cargar(caso.tipo);
    // The box holds Unicode while fields and model hold single-byte text, so the sample is
    // converted on its way in.
    v.EditPref->setPlainText(plataforma::DeCp1252(caso.texto));
    DatosModificados = 0;
    v.EditPrefExit();
    EXPECT_EQ(Campo(*tabla_, "PREF"), caso.pref);
    EXPECT_EQ(std::string(v.TextoPref), caso.pref);
    TEntidad* fichas = caso.tipo == 'p' ? FichasProfesores : caso.tipo == 'g' ? FichasGrupos : FichasAulas;
    char codigos[kLongCodigos] = {};
    char texto[kLongTextoCodigos] = {};
    std::strcpy(texto, caso.pref);
    // The expected codes come from the normalised text, not from what was typed. This checks that
    // the model is given the same macro as the table, without the parts that were dropped.
    TextoACodigos(codigos, texto);
    EXPECT_EQ(std::string(fichas[e].CodigosPref), std::string(codigos));
    EXPECT_EQ(DatosModificados, 1);
  }
}

TEST_F(Preferencias, LaLineaMuestraSuPatronYGuardaSusCodigos) {
  const int p = Entidad('p', "P1", "");
  FichasProfesores[p].CuadroHorario[0] = 'x';
  const int l = Linea("MAT", "1A", "P1", "3", "111");
  Asignaturas[l].Profesor = p;
  // With no group or room linked, the mark shown in slot 0 can come only from the teacher.
  Asignaturas[l].Grupo = Asignaturas[l].Aula = kNinguno;
  Asignaturas[l].NCON = kNinguno;
  // The window writes the macro to the current row of the lines table, so the line's row must be
  // the current one.
  M().TablaAsig.First();
  TFormPref v;
  v.AlimentarLinea(&Asignaturas[l], "");
  v.CargarPreferencias();
  EXPECT_EQ(v.CeldaVista(0), 'x');  // the teacher's pattern
  v.gridPref->setCurrentCell(0, 1);
  v.TeclaEnCelda('z');
  EXPECT_EQ(v.CeldaVista(1), '.');  // a line's pattern is not edited here
  EXPECT_NE(plataforma::ACp1252(v.stRecuento->text()).find("Tot:3.0"), std::string::npos);

  v.EditPref->setPlainText(QStringLiteral("Lx(1,3)alt"));
  v.EditPrefExit();
  // The same alternation that is dropped from a group's text is kept for a line, with its capital
  // restored and on a row of its own.
  EXPECT_EQ(Campo(M().TablaAsig, "PREF"), "Lx(1,3)\r\nAlt");
  EXPECT_EQ(std::string(Asignaturas[l].CodigosPref), "Ax26T@@@");
  EXPECT_EQ(v.CeldaVista(TFormPref::IndiceCelda(2, 1)), 'x');
}

TEST_F(Preferencias, CortarEnUnProfesorYPegarEnOtro) {
  const int p1 = Entidad('p', "P1", "Mx(0,1)");
  const int p2 = Entidad('p', "P2", "");
  // Back to the first teacher, since the cut acts on the table's current row.
  M().TablaProf.First();
  TFormPref& v = Cargar('p');
  EXPECT_FALSE(v.BPegar->isEnabled());
  v.gridPref->setCurrentCell(0, 0);
  // Typed on Monday because the macro covers Tuesday: a key on a macro cell would not enter the
  // pattern, and there would be nothing of it to cut.
  v.TeclaEnCelda('z');
  v.BCortarClick();
  EXPECT_TRUE(v.BPegar->isEnabled());
  // Cutting empties the macro field at once. The emptied pattern is checked only after the grid is
  // left, the point at which it is written.
  EXPECT_EQ(Campo(M().TablaProf, "PREF"), "");
  v.gridPrefExit();
  EXPECT_EQ(FichasProfesores[p1].CuadroHorario[0], '.');

  M().TablaProf.Next();
  // Feeds the second teacher's row to the same window, so v still refers to it and the paste has
  // something to put down.
  Cargar('p');
  v.BPegarClick();
  EXPECT_EQ(Campo(M().TablaProf, "ABREV"), "P2");
  EXPECT_EQ(Campo(M().TablaProf, "PREF"), "Mx(0,1)");
  // Pasting writes the pattern straight to table and model, with no need to leave the grid first.
  EXPECT_EQ(Campo(M().TablaProf, "CUAD1")[0], 'z');
  EXPECT_EQ(FichasProfesores[p2].CuadroHorario[0], 'z');
  EXPECT_EQ(v.CeldaVista(TFormPref::IndiceCelda(1, 3)), 'x');  // Tuesday, from the macro
}

TEST_F(Preferencias, ElRecuentoDeUnProfesor) {
  const int p = Entidad('p', "P1");
  for (const int l : {Linea("MAT", "1A", "P1", "3\xBD", "111"), Linea("LEN", "1A", "P1", "2", "11")}) {
    Asignaturas[l].Profesor = p;
    Asignaturas[l].Grupo = Asignaturas[l].Aula = kNinguno;
    Asignaturas[l].NCON = Asignaturas[l].NCONFLEX = kNinguno;
  }
  TFormPref& v = Cargar('p');
  // The total adds the teacher's two lines, 3.5 + 2 = 5.5 hours. The available time is the whole
  // free week, 5 days of 6 hours.
  EXPECT_EQ(plataforma::ACp1252(v.stRecuento->text()), "Tot:5.5 Real:5.5 Disp:30.0 ");
  EXPECT_EQ(plataforma::ACp1252(v.stNombre->text()).substr(0, 6), "P1 >> ");
  EXPECT_EQ(v.ImagePref->width(), 82);
}

TEST_F(Preferencias, AcoplarCreaUnaVezYSoloOcultaYMuestra) {
  QWidget principal;
  auto* panel = new QWidget(&principal);
  new QVBoxLayout(panel);
  QWidget* puntero = nullptr;
  // Counts the calls to the factory, which must run only while the pointer is still null; later
  // dockings reuse the window it made.
  int creadas = 0;
  auto crear = [&](QWidget* owner) -> QWidget* {
    ++creadas;
    return new TFormPref(owner);
  };
  QWidget* w = AcoplarHerramienta(puntero, &principal, panel, crear);
  ASSERT_EQ(w, puntero);
  EXPECT_EQ(w->parentWidget(), panel);
  EXPECT_FALSE(w->isWindow());
  OcultarHerramienta(puntero);
  // The main widget is never shown, so isVisible would be false either way. isHidden tells whether
  // the tool itself was hidden.
  EXPECT_TRUE(w->isHidden());
  EXPECT_EQ(AcoplarHerramienta(puntero, &principal, panel, crear), w);
  EXPECT_FALSE(w->isHidden());
  EXPECT_EQ(creadas, 1);
}

// ---------------------------------------------------------------------------------------
// Subject-name colours

class ColoresNomAsg : public Colegio {
 protected:
  void SetUp() override {
    Colegio::SetUp();
    ServiciosHerramientas = {};
    // The colour window asks for its table through this hook, and reads and writes the row that is
    // current there.
    ServiciosHerramientas.TablaActual = [this] { return &M().TablaNomAsg; };
    id_ = NombreAsig("MAT");
    M().TablaNomAsg.First();
  }
  void TearDown() override {
    ServiciosHerramientas = {};
    Colegio::TearDown();
  }
  int id_ = 0;
  // Built with the fixture, before SetUp installs the hook, and destroyed after TearDown has
  // cleared it. The hook is therefore there only while the test runs.
  TFormColorNomAsg ventana_;
};

TEST_F(ColoresNomAsg, LosColoresElegidosLleganALaFilaYAlModelo) {
  // The reply for the system colour dialog, which opens on top of this one, has to be ready before
  // the click that asks for it.
  dialogos_.ResponderColor(0x123456);
  // Registered before the click below, which blocks until the colour dialog closes; the action
  // then runs inside it.
  plataforma::pruebas::AlAbrirse([](QDialog* d) {
    auto* f = static_cast<TFormColor*>(d);
    EXPECT_EQ(f->windowTitle(), plataforma::DeCp1252("Color de la asignatura en el horario"));
    f->fcColorListLetra->setCurrentRow(2);  // ff2020
    // Choosing from a list takes the double click: selecting the row alone leaves the colour as it
    // was.
    f->fcColorListLetraDblClick();
    f->fcColorListFondo->setCurrentRow(6);  // a single click changes nothing
    f->BOtrosColoresClick();                // any colour
    f->ComboBoxEstilo->setCurrentIndex(3);
    EXPECT_EQ(f->ShapeMuestra->Estilo(), 3);
    // The second sample stays solid whatever style is chosen, so the plain colours remain in view
    // beside the pattern.
    EXPECT_EQ(f->ShapeMuestraSolido->Estilo(), 0);
    f->BOK->click();
  });
  ventana_.BColorAsigClick();
  Tabla& t = M().TablaNomAsg;
  // Colours are stored as decimal text: 0x123456 becomes "1193046" and 0xFF2020 becomes
  // "16719904".
  EXPECT_EQ(Campo(t, "COLORFONDO"), std::to_string(0x123456));
  EXPECT_EQ(Campo(t, "ESTILOFOND"), "3");
  EXPECT_EQ(Campo(t, "COLORFUENT"), std::to_string(0xFF2020));
  EXPECT_EQ(NombresAsig[id_].COLORFONDO, 0x123456);
  EXPECT_EQ(NombresAsig[id_].ESTILOFOND, 3);
  EXPECT_EQ(NombresAsig[id_].COLORFUENT, 0xFF2020);
  EXPECT_EQ(ventana_.ShapeMuestra->Fondo(), 0x123456u);
  EXPECT_EQ(ventana_.ShapeMuestra->Estilo(), 3);
  EXPECT_EQ(ventana_.ShapeMuestraSolido->Estilo(), 0);
  EXPECT_EQ(FormColor, nullptr);

  // The colour picked elsewhere opens selected nowhere in the lists but shown.
  plataforma::pruebas::AlAbrirse([](QDialog* d) {
    auto* f = static_cast<TFormColor*>(d);
    EXPECT_EQ(f->ColorFondo, 0x123456u);
    // No row matches a colour picked outside the list, so none is selected. The letter colour did
    // come from its list, and its row is found again.
    EXPECT_EQ(f->fcColorListFondo->currentRow(), -1);
    EXPECT_EQ(f->fcColorListLetra->currentRow(), 2);
    EXPECT_EQ(f->ComboBoxEstilo->currentIndex(), 3);
    f->BCancelar->click();
  });
  ventana_.BColorAsigClick();
  EXPECT_EQ(Campo(t, "COLORFONDO"), std::to_string(0x123456));
}

TEST_F(ColoresNomAsg, UnaFilaVaciaYOKGuardaCeros) {
  // Confirming without choosing turns the row's empty fields into explicit zeros, which sets it
  // apart from a row where the dialog was cancelled.
  plataforma::pruebas::AlAbrirse([](QDialog* d) { static_cast<TFormColor*>(d)->BOK->click(); });
  ventana_.BColorAsigClick();
  EXPECT_EQ(Campo(M().TablaNomAsg, "COLORFONDO"), "0");
  EXPECT_EQ(Campo(M().TablaNomAsg, "COLORFUENT"), "0");
  EXPECT_EQ(Campo(M().TablaNomAsg, "ESTILOFOND"), "0");
}

TEST_F(ColoresNomAsg, CancelarNoCambiaNada) {
  plataforma::pruebas::AlAbrirse([](QDialog* d) {
    auto* f = static_cast<TFormColor*>(d);
    f->fcColorListFondo->setCurrentRow(3);
    f->fcColorListFondoDblClick();
    f->BCancelar->click();
  });
  ventana_.BColorAsigClick();
  // The field stays empty rather than "0", which shows that nothing was written even though a
  // colour had been chosen in the dialog.
  EXPECT_EQ(Campo(M().TablaNomAsg, "COLORFONDO"), "");
  EXPECT_EQ(ventana_.ShapeMuestra->Estilo(), 7);  // the design-time diagonal cross
}

}  // namespace
