// The session information panel inside a real main window: it follows the cell pressed in
// a solution frame, reassigns a teacher, lists the free rooms of a slot, searches sessions
// through the search dialog and writes, places and removes free cell texts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstring>
#include <optional>

#include "platform/texto.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/medidas.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/solution/tests/fila_entidad.h"
#include "timetable/solution/gui/buscar_sesion.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/editor_sesion.h"
#include "timetable/solution/gui/info_sesion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/gui/rejilla_dibujo.h"
#include "timetable/solution/gui/textos_libres.h"

using plataforma::DeCp1252;

namespace {

// Fills record i of an entity array and hands the same index and abbreviation to Fila for the
// table, so that both describe the same entity. The count becomes i + 1 whatever it was before, so
// the calls for one array must come in ascending index order without gaps: writing 1 and then 0
// would leave a count of 1.
void Entidad(TEntidad* fichas, int& cuenta, TwwTable& tabla, int i, const char* abrev, char patron) {
  fichas[i].Indice = i;
  std::strcpy(fichas[i].ABREV, abrev);
  // The pattern is one character per slot, repeated over all kCasillas slots with no terminating
  // zero, so the field is read slot by slot and not as a C string.
  std::memset(fichas[i].CuadroHorario, patron, kCasillas);
  cuenta = i + 1;
  Fila(tabla, i, abrev);
}

// Like Entidad, this sets the line count to i + 1, so lines are written in ascending order. Unidad
// copies its indexes from here, so a line must exist before its units do.
void Linea(int i, int nombre, int grupo, int profesor, int aula) {
  TAsignatura& a = Asignaturas[i];
  a.Indice = i;
  a.NombreAsig = nombre;
  a.Grupo = grupo;
  a.Profesor = profesor;
  a.Aula = aula;
  // Zero is a valid index in this model (ana, g1a, a1 and mat are all 0), so "no connection" has
  // to be written as kNinguno.
  a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
  NumAsignaturas = i + 1;
}

// A unit of a line; alone in its chain until linked.
int Unidad(int i, int linea, int posicion, int unidades, int id) {
  TSesion& s = Sesiones[i];
  // Clearing the record first drops whatever an earlier test left in it. The index fields where 0
  // would name a real record are then set to kNinguno one by one.
  std::memset(&s, 0, sizeof s);
  const TAsignatura& a = Asignaturas[linea];
  s.Asignatura = linea;
  s.NombreAsig = a.NombreAsig;
  s.Grupo = a.Grupo;
  s.Profesor = a.Profesor;
  s.Aula = a.Aula;
  s.ProfesorElegido = s.AulaElegida = kNinguno;
  s.GrupoReasignado = s.ProfesorReasignado = s.AulaReasignada = kNinguno;
  s.Conexion = s.ConexionFlex = s.NivelConexion = kNinguno;
  // Enlace is a ring through the units of a chain; a unit that points at itself is a complete ring
  // of one.
  s.Enlace = i;
  // A slot of -1 means unplaced. Only ColocarCadena gives the unit a slot later on.
  s.Casilla = -1;
  s.Duracion = 2;
  s.PosicionUnidad = static_cast<std::int16_t>(posicion);
  s.Unidades = static_cast<std::int16_t>(unidades);
  s.IdSesion = static_cast<std::uint16_t>(id);
  // The highest index is kept, so units may be created in any order, provided that UltimaSesion
  // was reset beforehand.
  UltimaSesion = std::max(UltimaSesion, i);
  return i;
}

// Turns cp1252 bytes into the QString that the widgets hold, so that accented texts can be typed
// into boxes and compared with labels.
QString Q(const char* cp1252) { return DeCp1252(cp1252); }

}  // namespace

// Fixture with two teachers, two groups, three rooms and two lines: Ana's MAT for 1A in A1 is a
// placed block of two units, Luis's LEN for 1B in A2 stays unplaced. The tests reach the panel
// through Pulsar and then check both its widgets and the global model that it writes to.
class PanelInfoSesion : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    NumDias = 5;
    NumHoras = 6;
    UsarMediasHoras = 0;
    UsarConexFlex = 0;
    // The day and hour counts and the half-hour switch are set before the bands are rebuilt, and
    // the model and solution are emptied before the records below are written.
    ReconstruirBandas();
    VaciarModelo();
    VaciarSolucion(1);
    for (int v = 0; v < kVistasConf; ++v) PlantillaPorDefecto(v, 0);
    Entidad(FichasProfesores, NumProfesores, DataMod->TablaProf, ana, "ANA", '.');
    Entidad(FichasProfesores, NumProfesores, DataMod->TablaProf, luis, "LUIS", '.');
    Entidad(FichasGrupos, NumGrupos, DataMod->TablaGrup, g1a, "1A", '.');
    Entidad(FichasGrupos, NumGrupos, DataMod->TablaGrup, g1b, "1B", '.');
    Entidad(FichasAulas, NumAulas, DataMod->TablaAula, a1, "A1", '1');
    Entidad(FichasAulas, NumAulas, DataMod->TablaAula, a2, "A2", '1');
    Entidad(FichasAulas, NumAulas, DataMod->TablaAula, a3, "A3", 'z');  // never usable
    for (int n : {mat, len}) {
      NombresAsig[n].Indice = n;
      std::strcpy(NombresAsig[n].ABREV, n == mat ? "MAT" : "LEN");
    }
    NumNombresAsig = 2;
    Linea(0, mat, g1a, ana, a1);
    Linea(1, len, g1b, luis, a2);
    // Reset here because Unidad only ever raises it.
    UltimaSesion = 0;
    // A two-hour block of MAT on Monday from the first hour, and an unplaced LEN.
    Unidad(bloque, 0, 0, 2, 7);
    Unidad(segunda, 0, 1, 2, 7);
    // The two units are joined into a ring, 0 to 1 and back to 0, before the placement:
    // ColocarCadena is given only the first unit and reaches the other through the chain. With two
    // half-hour slots per unit, bloque takes slots 0 and 1 and segunda slots 2 and 3.
    Sesiones[bloque].Enlace = segunda;
    Sesiones[segunda].Enlace = bloque;
    Unidad(lengua, 1, 0, 1, 8);
    ColocarCadena(bloque, 0);
    HaySolucion = 1;
    HayErrores = 0;
    SesionesActualizadas = 1;
    // Starts at 0 so that a test can see an edit raise it to 1.
    SolucionModificada = 0;
    // The frame is opened only once the model is complete, since it shows the first teacher, Ana,
    // straight away.
    ventana->MostrarMarcoSoluciones();
    marco = qobject_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(marco, nullptr);
    // Qt reports a child as visible only when its ancestors are shown, and one test checks
    // isVisible on the panel.
    ventana->show();
  }

  // A press on the cell of day dia, hour hora of the frame's current view (Ana's timetable).
  TFormInfoSesion* Pulsar(int dia, int hora) {
    // Column 0 and row 0 are headers, hence the + 1: Pulsar(2, 3) selects column 3, row 4, which
    // is Wednesday, fourth hour.
    marco->RejillaVista->SetCol(dia + 1);
    marco->RejillaVista->SetRow(hora + 1);
    // The key-up handler is called directly to make the frame take in the new cell and update the
    // panel. The result is null if no panel of the expected type exists, so the callers assert it.
    marco->DrawGridKeyUp(marco->RejillaVista, 0);
    return qobject_cast<TFormInfoSesion*>(FormInfoSesion);
  }

  TMarcoSoluc* marco = nullptr;
  // These are positions in the model arrays. The same number names different things in different
  // arrays, so luis, g1b, a2 and len are all 1.
  const int ana = 0, luis = 1, g1a = 0, g1b = 1, a1 = 0, a2 = 1, a3 = 2, mat = 0, len = 1;
  const int bloque = 0, segunda = 1, lengua = 2;
};

// Checks the labels after the press, then three ways to apply the teacher box: another code
// changes both units of the block, the label's own code clears only the held unit, and an empty
// box clears both.
TEST_F(PanelInfoSesion, SigueLaSesionPulsadaYReasignaElProfesorDeSuBloque) {
  TFormInfoSesion* panel = Pulsar(0, 0);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parentWidget(), ventana->findChild<QWidget*>(QStringLiteral("PanelInfo")));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(SesionActual, bloque);
  EXPECT_EQ(panel->SesionPanel, bloque);
  EXPECT_EQ(panel->PageControl->currentWidget(), panel->TabSesion);
  EXPECT_EQ(panel->labNomAsg->text(), QStringLiteral("MAT"));
  EXPECT_EQ(panel->labProf->text(), QStringLiteral("ANA"));
  EXPECT_EQ(panel->labGrup->text(), QStringLiteral("1A"));
  EXPECT_EQ(panel->labAula->text(), QStringLiteral("A1"));
  // The label counts from one, so slot 0 reads as day 1, hour 1.0.
  EXPECT_EQ(panel->labdh->text(), Q("Día: 1, Hora: 1.0"));
  EXPECT_EQ(panel->labses->text(), Q("Sesión actual - Duración : 2"));
  EXPECT_TRUE(panel->BQuitar->isEnabled());
  EXPECT_TRUE(panel->BDisgregar->isEnabled());
  EXPECT_FALSE(panel->labHoras->text().isEmpty());

  // Luis for the whole block; the box's change makes the session the stored one.
  panel->wwDBLookupComboDlgProfesLib->setEditText(QStringLiteral("LUIS"));
  // Typing alone marks the session as edited; the records change only with BCopiarClick.
  EXPECT_EQ(SesionEditada, bloque);
  panel->BCopiarClick();
  EXPECT_EQ(Sesiones[bloque].ProfesorReasignado, luis);
  EXPECT_EQ(Sesiones[segunda].ProfesorReasignado, luis);
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_EQ(panel->wwDBLookupComboDlgProfesLib->currentText(), QStringLiteral("LUIS"));
  EXPECT_NE(panel->LSesEditada->text().indexOf(QStringLiteral("(LUIS)")), -1);

  // The box back at the code of the label: only the held unit loses it.
  panel->wwDBLookupComboDlgProfesLib->setEditText(QStringLiteral("ANA"));
  panel->BCopiarClick();
  EXPECT_EQ(Sesiones[bloque].ProfesorReasignado, kNinguno);
  EXPECT_EQ(Sesiones[segunda].ProfesorReasignado, luis);

  // Emptying the box clears the block's reassignment without a question.
  Sesiones[bloque].ProfesorReasignado = luis;
  // The teacher was put back directly in the record, so the panel is refreshed before its box is
  // emptied.
  panel->MostrarInfoSesion();
  panel->wwDBLookupComboDlgProfesLib->setEditText(QString());
  panel->BCopiarClick();
  EXPECT_EQ(Sesiones[bloque].ProfesorReasignado, kNinguno);
  EXPECT_EQ(Sesiones[segunda].ProfesorReasignado, kNinguno);
  EXPECT_TRUE(guion.Preguntas().empty());
}

TEST_F(PanelInfoSesion, UnNoAlProfesorQueYaTieneOtraSesionDeLaCadenaDetieneLaReasignacion) {
  // Luis's LEN taught at the same time, in the same chain.
  Sesiones[segunda].Enlace = lengua;
  // The ring is now 0 to 1 to 2 and back to 0. It is extended after the placement made in SetUp,
  // so lengua belongs to the chain while its own slot is still -1.
  Sesiones[lengua].Enlace = bloque;
  TFormInfoSesion* panel = Pulsar(0, 0);
  ASSERT_NE(panel, nullptr);
  panel->wwDBLookupComboDlgProfesLib->setEditText(QStringLiteral("LUIS"));
  panel->wwDBLookupComboDlgGruposLib->setEditText(QStringLiteral("1B"));
  // The answer is queued before the click because the question is asked, and must be answered,
  // inside BCopiarClick.
  guion.ResponderMensaje(plataforma::RespuestaNo);
  panel->BCopiarClick();
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].texto,
            "El profesor reasignado tiene LEN del grupo 1B en esa misma sesi\xF3n.\n \xBF"
            "Efectuar el cambio?.");
  EXPECT_EQ(Sesiones[segunda].ProfesorReasignado, kNinguno);
  EXPECT_EQ(Sesiones[bloque].GrupoReasignado, kNinguno);  // the group comes after the teacher
}

// AulasLibresEn gives one entry per room, the room's index if it is free for the whole span and -1
// if not. It returns the number of entries, not of free rooms: the first call returns 3 although
// only A2 is free. The vector is replaced on each call, so it can be reused.
TEST_F(PanelInfoSesion, LasAulasLibresVanPrimeroYLasOcupadasMarcadas) {
  std::vector<int> libres;
  // A1 holds the block (capacity 1), A2 is free, A3 can never hold a session.
  EXPECT_EQ(AulasLibresEn(bloque, 0, 4, libres), 3);
  EXPECT_EQ(libres, (std::vector<int>{-1, a2, -1}));
  // The second hour of A1 is taken too; the third is free.
  EXPECT_EQ((AulasLibresEn(bloque, 4, 2, libres), libres), (std::vector<int>{a1, a2, -1}));
  // Slots 2 to 5 start inside the block's second hour, so one shared hour is enough to rule A1
  // out.
  EXPECT_EQ((AulasLibresEn(bloque, 2, 4, libres), libres), (std::vector<int>{-1, a2, -1}));

  TFormInfoSesion* panel = Pulsar(0, 0);
  ASSERT_NE(panel, nullptr);
  // Entering the box is what fills the occupation table and the list, so nothing is read from them
  // before this call.
  panel->wwDBLookupComboDlgAulasLibEnter();
  TwwTable& t = DataMod->TablaSTOcup;
  ASSERT_TRUE(t.Active());
  std::vector<std::pair<std::string, std::string>> filas;
  // The rows are collected in the order the table delivers them, so the comparison checks the
  // sorting as well as the marks.
  for (t.First(); !t.Eof(); t.Next()) filas.emplace_back(t.FieldByName("ABREV").AsString(), t.FieldByName("OCUP").AsString());
  EXPECT_EQ(filas, (std::vector<std::pair<std::string, std::string>>{{"A2", ""}, {"A1", "X"}, {"A3", "X"}}));
  QComboBox* caja = panel->wwDBLookupComboDlgAulasLib;
  ASSERT_EQ(caja->count(), 3);
  EXPECT_EQ(caja->itemText(0), QStringLiteral("A2"));
  EXPECT_EQ(caja->currentText(), QString());  // the list changes, not the reassignment
  // Refilling the list must not count as a change in the box, which would mark the session as
  // edited.
  EXPECT_EQ(SesionEditada, -1);
}

TEST_F(PanelInfoSesion, LaBusquedaEncuentraSesionesPorAsignaturaProfesorGrupoYAula) {
  struct Caso {
    const char *asig, *prof, *grupo, *aula;
    int encontrada, sucesora;
  };
  // In each row the last value equals the Enlace of the session concerned: bloque (0) leads to
  // segunda (1), while lengua (2), alone in its chain, leads back to itself.
  const Caso casos[] = {
      {"MAT", "", "", "", bloque, segunda},     {"LEN", "LUIS", "", "", lengua, lengua},
      {"LEN", "", "1B", "", lengua, lengua},    {"LEN", "", "", "A2", lengua, lengua},
      {"MAT  de 1A", " ANA", "", "", bloque, segunda},  // four characters, trimmed
      {"MAT", "LUIS", "", "", -1, lengua},      // none: the successor of the held one
  };
  for (const Caso& c : casos) {
    // The callback is registered before the search starts, because BuscarSesionConDialogo does not
    // return until its dialog is closed.
    AlAbrirse([&c](QDialog* d) {
      auto* b = qobject_cast<TFormBuscarSesion*>(d);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(FormBuscarSesion, b);
      b->wwDBLookupComboDlgNomAsg->setEditText(Q(c.asig));
      b->wwDBLookupComboDlgProfes->setEditText(Q(c.prof));
      b->wwDBLookupComboDlgGrupos->setEditText(Q(c.grupo));
      b->wwDBLookupComboDlgAulas->setEditText(Q(c.aula));
      b->BOK->click();
    });
    // Only the search without a match shows a message, so only that case queues an answer.
    if (c.encontrada < 0) guion.ResponderMensaje(plataforma::RespuestaOK);
    // -2 is neither a session nor the -1 of a failed search, so it shows whether the function
    // wrote the value at all.
    int encontrada = -2;
    // The optional holds a value whenever a search was made, even one that found nothing;
    // encontrada tells the two apart.
    const std::optional<int> r = BuscarSesionConDialogo(ventana, lengua, encontrada, [] {});
    ASSERT_TRUE(r.has_value()) << c.asig << c.prof;
    EXPECT_EQ(encontrada, c.encontrada) << c.asig << c.prof;
    EXPECT_EQ(*r, c.sucesora) << c.asig << c.prof;
  }
  EXPECT_EQ(guion.Preguntas().back().texto, "Esta sesi\xF3n no existe en los datos");
  EXPECT_TRUE(guion.Inesperadas().empty());

  // Every code empty, or a cancelled dialog: no search.
  AlAbrirse([](QDialog* d) { static_cast<TFormBuscarSesion*>(d)->BOK->click(); });
  int encontrada = -2;
  EXPECT_FALSE(BuscarSesionConDialogo(ventana, lengua, encontrada, [] {}).has_value());
  AlAbrirse([](QDialog* d) { d->reject(); });
  EXPECT_FALSE(BuscarSesionConDialogo(ventana, lengua, encontrada, [] {}).has_value());
  // Both early exits leave the output argument as it was.
  EXPECT_EQ(encontrada, -2);

  // From the panel: the session found becomes the one shown.
  TFormInfoSesion* panel = Pulsar(0, 0);
  ASSERT_NE(panel, nullptr);
  AlAbrirse([](QDialog* d) {
    auto* b = static_cast<TFormBuscarSesion*>(d);
    b->wwDBLookupComboDlgNomAsg->setEditText(QStringLiteral("LEN"));
    b->EdSesion->setText(QStringLiteral("."));  // no length criterion
    b->BOK->click();
  });
  panel->BBuscaSesionClick();
  EXPECT_EQ(panel->SesionEncontrada, lengua);
  EXPECT_EQ(SesionActual, lengua);
  EXPECT_EQ(SesionEditada, lengua);
  EXPECT_EQ(panel->labNomAsg->text(), QStringLiteral("LEN"));
  EXPECT_EQ(panel->labdh->text(), QStringLiteral("Sin colocar"));
}

TEST_F(PanelInfoSesion, UnTextoLibreSeEscribeSeColocaYSeQuita) {
  // A slot is the day times CasillasDia() plus two per hour; the fourth hour is index 3, so it
  // starts at half hour 6. TextoLibreEn below takes the same cell as the pair 2, 6.
  const int casilla = 2 * CasillasDia() + 2 * 3;  // Wednesday, fourth hour
  TFormInfoSesion* panel = Pulsar(2, 3);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->PageControl->currentWidget(), panel->TabSesion);  // nothing in hand
  panel->PageControl->setCurrentWidget(panel->TabTextoLibre);
  EXPECT_EQ(TextoEditado, 0);  // a new record for the empty cell
  EXPECT_EQ(panel->wwDBLookupComboDlgProfesTexto->currentText(), QStringLiteral("ANA"));
  panel->DBLookupComboDlgTexto[0]->setEditText(Q("Reunión"));
  // Thirty characters are entered and the first 25 are stored, so the record ends at Y.
  panel->DBLookupComboDlgTexto[1]->lineEdit()->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"));
  // This click gives the record its slot, owner and lines together.
  panel->BPonerTextoClick();
  const TTextoLibre& t = TextosLibres[0];
  EXPECT_EQ(t.Casilla, casilla);
  EXPECT_EQ(t.Profesor, ana);
  EXPECT_EQ(t.Grupo, kNinguno);
  EXPECT_EQ(t.Aula, kNinguno);
  // The model keeps cp1252 text, where the accented letter is the single byte F3.
  EXPECT_STREQ(t.Lineas[0], "Reuni\xF3n");
  EXPECT_STREQ(t.Lineas[1], "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(TextoActual, 0);
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_TRUE(panel->BQuitarTexto->isEnabled());
  EXPECT_EQ(TextoLibreEn(2, 6, FichasProfesores, ana), 0);

  // Placed again at its own cell it is updated in place; each line is in the list once.
  panel->DBLookupComboDlgTexto[2]->setEditText(QStringLiteral("Sala 2"));
  panel->BPonerTextoClick();
  EXPECT_STREQ(TextosLibres[0].Lineas[2], "Sala 2");
  // Had the second click made a new record, this one would have a slot.
  EXPECT_EQ(TextosLibres[1].Casilla, -1);
  EXPECT_EQ(TextosCelda(), (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRSTUVWXY", "Reuni\xF3n", "Sala 2"}));

  // Leaving an emptied box clears that line of the edited text.
  panel->DBLookupComboDlgTexto[2]->setEditText(QString());
  // Leaving the box writes to the record at once, without another BPonerTextoClick.
  panel->DBLookupComboDlgTextoExit(2);
  EXPECT_STREQ(TextosLibres[0].Lineas[2], "");

  // An unknown owner: its message, and nothing changes.
  panel->wwDBLookupComboDlgGruposTexto->setEditText(QStringLiteral("ZZ"));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  panel->BPonerTextoClick();
  EXPECT_EQ(guion.Preguntas().back().texto, "Grupo desconocido");
  EXPECT_EQ(TextosLibres[0].Grupo, kNinguno);

  // Removed from its cell through the frame's selection.
  panel = Pulsar(2, 3);
  // Unlike the first press on this cell, the text is now found, becomes the current one and brings
  // its tab to the front.
  EXPECT_EQ(TextoActual, 0);
  EXPECT_EQ(panel->PageControl->currentWidget(), panel->TabTextoLibre);
  EXPECT_EQ(panel->DBLookupComboDlgTexto[0]->currentText(), Q("Reunión"));
  panel->BQuitarTextoClick();
  // The record loses its slot, so a lookup by cell no longer returns it.
  EXPECT_EQ(TextosLibres[0].Casilla, -1);
  EXPECT_EQ(TextoLibreEn(2, 6, FichasProfesores, ana), -1);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// ColocarTextoLibre takes the owners as codes and reports a refusal by returning false. Slot 0
// holds Ana's block, so her text is refused and the record keeps its slot of -1.
TEST_F(PanelInfoSesion, UnTextoEnLaCeldaDeUnaSesionDelDuenioNoSeColoca) {
  std::string lineas[kLineasTexto] = {"Nota"};
  const int r = NuevoTextoLibre();
  guion.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_FALSE(ColocarTextoLibre(r, 0, lineas, "ANA", "", ""));
  EXPECT_EQ(guion.Preguntas().back().texto, "El profesor tiene la celda ocupada por una sesi\xF3n normal");
  EXPECT_EQ(TextosLibres[r].Casilla, -1);
  // With no owner at all the record is emptied.
  ASSERT_TRUE(ColocarTextoLibre(r, 8, lineas, "", "1B", ""));
  EXPECT_EQ(TextosLibres[r].Grupo, g1b);
  // Removing every owner counts as success, so the call still returns true.
  ASSERT_TRUE(ColocarTextoLibre(r, 8, lineas, "", "", ""));
  EXPECT_EQ(TextosLibres[r].Casilla, -1);
  EXPECT_EQ(TextosLibres[r].Grupo, kNinguno);
}

TEST_F(PanelInfoSesion, LaPestanaDeTextosDelEditorColocaElTextoEnSuCelda) {
  TFormEditarSesion1 editor(ventana);
  // The cell is described by these four fields before the tab is shown, because the owner box is
  // filled from them: the array selects groups and the index selects 1B.
  editor.FichasCelda = FichasGrupos;
  editor.EntidadCelda = g1b;
  editor.DiaCelda = 4;
  editor.MediaHoraCelda = 2;
  // With no current text, showing the tab has to take a new record, which is number 0.
  TextoActual = -1;
  MostrarTextoLibreEditor(&editor);
  EXPECT_EQ(TextoActual, 0);
  EXPECT_EQ(editor.wwDBLookupComboDlgGruposTexto->currentText(), QStringLiteral("1B"));
  EXPECT_EQ(editor.wwDBLookupComboDlgProfesTexto->currentText(), QString());
  editor.wwDBLookupComboDlgTexto[0]->setEditText(QStringLiteral("Examen"));
  SalirTextoEditor(&editor, 0);
  BOKTextosClick(&editor);
  const TTextoLibre& t = TextosLibres[0];
  // Friday is day 4, and half hour 2 is its second hour.
  EXPECT_EQ(t.Casilla, 4 * CasillasDia() + 2);
  EXPECT_EQ(t.Grupo, g1b);
  EXPECT_EQ(t.Profesor, kNinguno);
  EXPECT_STREQ(t.Lineas[0], "Examen");
  EXPECT_EQ(TextosCelda(), std::vector<std::string>{"Examen"});
  EXPECT_EQ(SolucionModificada, 1);
}
