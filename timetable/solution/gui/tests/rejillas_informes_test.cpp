// The report grids of a solution frame inside a real main window: refilled when their tab
// is shown, titles from the language keys, hidden columns, sorting by a title click, the
// information panel following the list row, and the clipboard copy of a timetable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <cstring>

#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/medidas.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/solution/tests/fila_entidad.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/gui/rejillas_informes.h"
#include "timetable/solution/gui/selecclip.h"

namespace {

// Adds a session of subject 0, group 0 and teacher 1 and returns its index. With HaySolucion at 0
// numbering restarts at index 0; after that it counts up from UltimaSesion, so the three calls in
// SetUp give 0, 1 and 2. A negative casilla leaves the session unplaced.
int Sesion(int casilla) {
  const int i = UltimaSesion = HaySolucion ? UltimaSesion + 1 : 0;
  HaySolucion = 1;
  TSesion& s = Sesiones[i];
  std::memset(&s, 0, sizeof s);
  s.Asignatura = s.NombreAsig = s.Grupo = 0;
  s.Profesor = 1;
  // The zeros left by memset would name entry 0 of an array, so an absent room or reassignment has
  // to be written as kNinguno.
  s.Aula = s.ProfesorElegido = s.AulaElegida = kNinguno;
  s.GrupoReasignado = s.ProfesorReasignado = s.AulaReasignada = kNinguno;
  s.Conexion = s.ConexionFlex = s.NivelConexion = kNinguno;
  s.Enlace = i;
  // Slot 0 is Monday's first hour, so "not placed" must be -1 and not the zero from memset.
  s.Casilla = -1;
  s.Duracion = 2;
  s.Unidades = 1;
  if (casilla >= 0) ColocarCadena(i, casilla);
  return i;
}

// Reads the title through the model's header data, the same source the view paints from. The field
// must have a column; ColumnaDeCampo gives -1 for a hidden one.
QString Titulo(plataforma::RejillaDatos* g, const char* campo) {
  return g->model()->headerData(g->ColumnaDeCampo(campo), Qt::Horizontal, Qt::DisplayRole).toString();
}
QColor ColorTitulo(plataforma::RejillaDatos* g, const char* campo) {
  return g->model()->headerData(g->ColumnaDeCampo(campo), Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
}

}  // namespace

// Fixture with two teachers, one group, one subject and three sessions in a week of five days by
// six hours. The model lives in globals that outlast a test, so SetUp rebuilds it and TearDown
// clears what the next test would inherit.
class RejillasInformes : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    NumDias = 5;
    NumHoras = 6;
    UsarMediasHoras = 0;
    UsarConexFlex = 0;
    ReconstruirBandas();
    VaciarModelo();
    VaciarSolucion(1);
    for (int v = 0; v < kVistasConf; ++v) PlantillaPorDefecto(v, 0);
    // Must precede the calls to Sesion, which take it as the sign to start again at index 0.
    HaySolucion = 0;
    for (int i = 0; i < 2; ++i) {
      FichasProfesores[i].Indice = i;
      std::strcpy(FichasProfesores[i].ABREV, i ? "LUIS" : "ANA");
      Fila(DataMod->TablaProf, i, FichasProfesores[i].ABREV);
    }
    NumProfesores = 2;
    NumGrupos = 1;
    FichasGrupos[0].Indice = 0;
    std::strcpy(FichasGrupos[0].ABREV, "1A");
    Fila(DataMod->TablaGrup, 0, "1A");
    NumNombresAsig = 1;
    NombresAsig[0].Indice = 0;
    std::strcpy(NombresAsig[0].ABREV, "MAT");
    NumAsignaturas = 1;
    TAsignatura& a = Asignaturas[0];
    a.Indice = 0;
    a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
    // Days count from 0 and an hour takes two slots, so day 1 plus 2 * 3 is Tuesday's fourth hour.
    // Creating Tuesday before Monday makes session order differ from time order, and the sorting
    // test needs that difference.
    martes = Sesion(1 * CasillasDia() + 2 * 3);  // Tuesday, fourth hour
    sinColocar = Sesion(-1);
    lunes = Sesion(0);                          // Monday, first hour
    HayErrores = 0;
    SesionesActualizadas = 1;
    ventana->MostrarMarcoSoluciones();
    marco = qobject_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    // A null cast ends SetUp here, and gtest then skips the test body, which would dereference
    // marco.
    ASSERT_NE(marco, nullptr);
    ventana->show();
  }
  void TearDown() override {
    // The panel test installs a lambda that refers to a local vector. It has to go before the
    // panel and the window are torn down, since the vector no longer exists.
    ServiciosMarco.MostrarInfoSesion = nullptr;
    delete FormInfoSesion;
    FormInfoSesion = nullptr;
    // A title stays red for as long as this global names its column, so it would colour the grids
    // of the next test.
    ColumnaOrdenada.clear();
    VentanaDePrueba::TearDown();
  }
  // Opens a page of the frame. The inner tab is chosen first, so the outer page appears with the
  // wanted report already selected.
  void Pagina(QWidget* pagina, QWidget* otra = nullptr) {
    if (otra) marco->PageControlOtros->setCurrentWidget(otra);
    marco->PageControl->setCurrentWidget(pagina);
  }

  TMarcoSoluc* marco = nullptr;
  int martes = 0, sinColocar = 0, lunes = 0;
};

TEST_F(RejillasInformes, LaPestanaMostradaRellenaSuListaConTitulosDelIdioma) {
  Pagina(marco->TabSinColocar);
  EXPECT_EQ(marco->TextoClave, "sincolocar");
  // Of the three sessions one was created with slot -1, hence one row here and two among the
  // placed ones below.
  ASSERT_EQ(DataMod->TablaSinColocar.RowCount(), 1);
  EXPECT_EQ(SesionInformeActual(marco), sinColocar);
  plataforma::RejillaDatos* g = marco->DBGridSinColocar;
  EXPECT_EQ(g->model()->rowCount(), 1);
  const std::pair<const char*, const char*> titulos[] = {
      {"NUM", "Nº"},         {"ASIG", "Asig."},   {"PROF", "Prof."},      {"PROFR", "Prof.\nReasig"},
      {"GRUP", "Grup."},     {"GRUPR", "Grup.\nReasig"}, {"AULA", "Aula"}, {"AULAR", "Aula\nReasig"},
      {"SESION", "Sesiones"}, {"TIPO", "Tipo"},   {"CON", "Conexión"},    {"DIAHORA", "Día (Hora)"}};
  for (auto [campo, titulo] : titulos) EXPECT_EQ(Titulo(g, campo), plataforma::DeCp1252(titulo)) << campo;
  EXPECT_EQ(g->CampoDeColumna(0), "NUM");
  // No row number of the session array, no flexible connections.
  for (const char* campo : {"POSICION", "CONFLEX", "NIVELCON"}) EXPECT_EQ(g->ColumnaDeCampo(campo), -1) << campo;

  Pagina(marco->TabColocadas);
  EXPECT_EQ(marco->TextoClave, "colocadas");
  EXPECT_EQ(DataMod->TablaColocadas.RowCount(), 2);
  // The teacher reports keep their day-hour names and show only the week's hours.
  Pagina(marco->TabOtros, marco->TabProfDisp);
  EXPECT_EQ(marco->TextoClave, "profdisp");
  g = marco->DBGridProfDisp;
  EXPECT_EQ(Titulo(g, "NOMPROF"), QStringLiteral("Nombre"));
  EXPECT_EQ(Titulo(g, "V6"), QStringLiteral("V6"));
  // With five days of six hours, V6 (Friday, sixth hour) is the last field shown. L7 lies past the
  // sixth hour, S1 and D20 fall on the weekend.
  for (const char* campo : {"L7", "S1", "D20"}) EXPECT_EQ(g->ColumnaDeCampo(campo), -1) << campo;
  Pagina(marco->TabOtros, marco->TabInfHorProf);
  EXPECT_EQ(Titulo(marco->DBGridInfoProf, "MAXMIN"), QStringLiteral("Cumple Max/Min.Ses.Prof"));
  EXPECT_EQ(DataMod->TablaInfoProf.RowCount(), 2);
}

TEST_F(RejillasInformes, UnClicEnElTituloOrdenaYLoPintaDeRojo) {
  Pagina(marco->TabColocadas);
  plataforma::RejillaDatos* g = marco->DBGridColocadas;
  TwwTable& t = DataMod->TablaColocadas;
  t.First();
  EXPECT_EQ(SesionInformeActual(marco), martes);  // filling order: session order
  // Emitting the header's signal runs the connected handler at once, with no mouse event or
  // visible column needed.
  g->horizontalHeader()->sectionClicked(g->ColumnaDeCampo("DIAHORA"));
  EXPECT_EQ(t.IndexName(), "DIAHORA");
  EXPECT_EQ(ColumnaOrdenada, "TablaColocadasDIAHORA");
  t.First();
  // The first row is now the session lunes, index 2, which the filling order had put after martes,
  // index 0.
  EXPECT_EQ(t.FieldByName("DIAHORA").AsString(), "LUNES (1.0)");
  EXPECT_EQ(ColorTitulo(g, "DIAHORA"), QColor(Qt::red));
  EXPECT_EQ(ColorTitulo(g, "PROF"), QColor(Qt::black));
  // Shown again, the list comes by NUM, and the title stays red.
  Pagina(marco->TabSinColocar);
  Pagina(marco->TabColocadas);
  EXPECT_EQ(t.IndexName(), "NUM");
  EXPECT_EQ(ColorTitulo(g, "DIAHORA"), QColor(Qt::red));
  // In the free hours only the indexed day-hour fields sort.
  Pagina(marco->TabOtros, marco->TabProfDisp);
  TwwTable& disp = DataMod->TablaProfDisp;
  // The handler is called directly because a field such as S1 has no column to click. Both calls
  // must leave the index at NUM, while M4, Tuesday's fourth hour, changes it.
  DBGridSinColocarTitleButtonClick(marco, marco->DBGridProfDisp, "S1");
  DBGridSinColocarTitleButtonClick(marco, marco->DBGridProfDisp, "L9");
  EXPECT_EQ(disp.IndexName(), "NUM");
  DBGridSinColocarTitleButtonClick(marco, marco->DBGridProfDisp, "M4");
  EXPECT_EQ(disp.IndexName(), "M4");
}

TEST_F(RejillasInformes, ElPanelSigueALaFilaDeLaLista) {
  // A bare widget takes the place of the panel. It has no parent, so TearDown deletes it, and the
  // label goes with it as its child.
  FormInfoSesion = new QWidget;
  auto* horas = new QLabel(QStringLiteral("resumen"), FormInfoSesion);
  horas->setObjectName(QStringLiteral("labHoras"));
  std::vector<int> mostradas;
  // Records the sessions the frame asks to show, in order, so the checks below can tell both which
  // row was followed and how often.
  ServiciosMarco.MostrarInfoSesion = [&](QWidget*, TMarcoSoluc*, int sesion, int) { mostradas.push_back(sesion); };

  Pagina(marco->TabColocadas);
  // Stops the test before back() is called on an empty vector, which is undefined.
  ASSERT_FALSE(mostradas.empty());
  EXPECT_EQ(mostradas.back(), martes);  // the first row after the refill
  EXPECT_EQ(SesionActual, martes);
  // The page change that follows hides the panel; entering the grid shows the row again.
  EXPECT_TRUE(FormInfoSesion->isHidden());
  // Emptied so that the next comparison proves exactly one call for entering the grid.
  mostradas.clear();
  QFocusEvent entrada(QEvent::FocusIn);
  QApplication::sendEvent(marco->DBGridColocadas, &entrada);
  ASSERT_EQ(mostradas, std::vector<int>{martes});
  EXPECT_FALSE(FormInfoSesion->isHidden());
  EXPECT_TRUE(horas->text().isEmpty());
  // The unplaced session is not in this list, so the row after martes is lunes.
  DataMod->TablaColocadas.Next();
  EXPECT_EQ(mostradas.back(), lunes);
  EXPECT_EQ(SesionActual, lunes);
  // The all-teachers page shows no panel without a session; the single view does.
  Pagina(marco->TabProfes);
  EXPECT_TRUE(FormInfoSesion->isHidden());
  Pagina(marco->TabProfe);
  EXPECT_FALSE(FormInfoSesion->isHidden());
  // The teacher reports hide it, even for a session.
  Pagina(marco->TabOtros, marco->TabInfHorProf);
  ActualizarPanelInfo(marco, martes, -1);
  EXPECT_TRUE(FormInfoSesion->isHidden());
}

TEST_F(RejillasInformes, CopiaAlPortapapelesElHorarioDelGrupo) {
  TConfCelda& cc = ConfCeldas[0];
  std::memset(cc.CodigosCelda, 0, sizeof cc.CodigosCelda);
  std::strcpy(cc.CodigosCelda[0], "As4");
  cc.NumLineas = 1;
  cc.PrimeraHora = 1;
  cc.UltimaHora = 6;
  Pagina(marco->TabGrupo);
  QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
  // Cancelled, the clipboard keeps its text.
  AlAbrirse([](QDialog* d) { d->reject(); });
  CopiarHorariosPortapapeles(marco);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
  QString titulo;
  // The answer is registered before the copy starts, because the clipboard is checked as soon as
  // the call returns.
  AlAbrirse([&](QDialog* d) {
    titulo = d->windowTitle();
    d->findChild<QPushButton*>(QStringLiteral("BOK"))->click();
  });
  CopiarHorariosPortapapeles(marco);
  EXPECT_EQ(titulo, plataforma::DeCp1252("Selección de grupos"));
  // A line holds five day columns, so an empty one is four tabs and a line break.
  const QString vacia = QStringLiteral("\t\t\t\t\n");
  // TINICIO and TFIN enclose six hour lines. The first has MAT under Monday, the fourth has it one
  // tab further, under Tuesday, and the unplaced session does not appear. One empty line follows
  // TFIN.
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("MAT \t\t\t\t\n").prepend(QStringLiteral("TINICIO\t\t\t\t\n")) + vacia + vacia +
                QStringLiteral("\tMAT \t\t\t\n") + vacia + vacia + QStringLiteral("TFIN\t\t\t\t\n") + vacia);
}
