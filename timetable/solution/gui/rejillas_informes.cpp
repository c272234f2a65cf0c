/*
 * Fills, titles and wires the ten report grids of a solution frame and keeps the information panel
 * in step with the selected session. EnlazarInformes connects a frame's grids and tabs; from then
 * on a page that is shown calls its Show function, which refills the table, redoes the columns
 * and, for session lists, updates the panel. The tables belong to DataMod and are shared by the
 * frames, while grids and tabs belong to each frame. A frame's TextoClave records the report it
 * filled last, and sorting and title colours go by it.
 */
#include "timetable/solution/gui/rejillas_informes.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "platform/estado.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/info_sesion.h"
#include "timetable/solution/informes_profesores.h"
#include "timetable/solution/informes_sesiones.h"
#include "timetable/solution/gui/marco_soluc.h"

// Table component name and field joined, such as "TablaFijasPROF", so that the same field in
// another report is not marked as sorted. One value serves all frames.
std::string ColumnaOrdenada;

namespace {

// The ten reports: key, table, the table component's name, grid and tab of the frame.
struct TInforme {
  // The key stored in the frame's TextoClave and looked up by InformeDeClave.
  const char* clave;
  TwwTable TDataMod::*tabla;
  // Only used as the prefix of ColumnaOrdenada.
  const char* nombre;
  // Pointers to members, so one static table serves every frame: marco->*i.rejilla gives that
  // frame's grid.
  plataforma::RejillaDatos* TMarcoSoluc::*rejilla;
  QWidget* TMarcoSoluc::*pestana;
  void (*mostrar)(TMarcoSoluc*);
};

// The order counts: kListas, kInfoProf and kProfDisp are positions in this array. The eight
// session lists come first, and the first two of them have pages of their own on the main
// PageControl, which is why some loops start at 2.
const TInforme kInformes[] = {
    {"sincolocar", &TDataMod::TablaSinColocar, "TablaSinColocar", &TMarcoSoluc::DBGridSinColocar,
     &TMarcoSoluc::TabSinColocar, TabSinColocarShow},
    {"colocadas", &TDataMod::TablaColocadas, "TablaColocadas", &TMarcoSoluc::DBGridColocadas,
     &TMarcoSoluc::TabColocadas, TabColocadasShow},
    {"fijas", &TDataMod::TablaFijas, "TablaFijas", &TMarcoSoluc::DBGridFijas, &TMarcoSoluc::TabFijas, TabFijasShow},
    {"libres", &TDataMod::TablaReasig, "TablaReasig", &TMarcoSoluc::DBGridReasig, &TMarcoSoluc::TabLibres,
     TabLibresShow},
    {"marcadas", &TDataMod::TablaMarcadas, "TablaMarcadas", &TMarcoSoluc::DBGridMarcadas,
     &TMarcoSoluc::TabMarcadas, TabMarcadasShow},
    {"nopref", &TDataMod::TablaNoPref, "TablaNoPref", &TMarcoSoluc::DBGridNoPref, &TMarcoSoluc::TabNoPrefer,
     TabNoPreferShow},
    {"noprohib", &TDataMod::TablaNoProhib, "TablaNoProhib", &TMarcoSoluc::DBGridNoProhib,
     &TMarcoSoluc::TabNoProhib, TabNoProhibShow},
    {"noalter", &TDataMod::TablaNoAlter, "TablaNoAlter", &TMarcoSoluc::DBGridNoAlter, &TMarcoSoluc::TabNoAlter,
     TabNoAlterShow},
    {"infoprof", &TDataMod::TablaInfoProf, "TablaInfoProf", &TMarcoSoluc::DBGridInfoProf,
     &TMarcoSoluc::TabInfHorProf, TabInfHorProfShow},
    {"profdisp", &TDataMod::TablaProfDisp, "TablaProfDisp", &TMarcoSoluc::DBGridProfDisp,
     &TMarcoSoluc::TabProfDisp, TabProfDispShow},
};
constexpr int kListas = 8;  // the first eight are session lists
constexpr int kInfoProf = 8, kProfDisp = 9;

const TInforme* InformeDeClave(const std::string& clave) {
  for (const TInforme& i : kInformes)
    if (clave == i.clave) return &i;
  return nullptr;
}

// Dereferences DataMod, so callers check it for null first.
TwwTable& Tabla(const TInforme& i) { return DataMod->*i.tabla; }

// Null when the main window is gone or has no child with that object name; callers must test the
// result.
QWidget* DelPrincipal(const char* nombre) {
  return ServiciosMarco.principal ? ServiciosMarco.principal->findChild<QWidget*>(QString::fromLatin1(nombre)) : nullptr;
}

QWidget* Panel() { return ServiciosMarco.InfoSesion ? ServiciosMarco.InfoSesion() : nullptr; }

// ActualizarPanelInfo passes false because it decides about the panel itself.
void OcultarVentanas(bool tambienPanel) {
  for (const char* ventana : {"FormDistriConex", "FormColorNomAsg", "FormPref"})
    if (QWidget* w = DelPrincipal(ventana)) w->hide();
  if (tambienPanel)
    if (QWidget* panel = Panel()) panel->hide();
}

// Display widths of the fields of one grid.
struct TAncho {
  const char* campo;
  int ancho;
};

// Fields not named in the list get resto, or keep their width when resto is 0. A closed table is
// left alone.
void Anchos(TwwTable& tabla, std::initializer_list<TAncho> anchos, int resto = 0) {
  for (int i = 0; i < (tabla.Active() ? tabla.FieldCount() : 0); ++i) {
    plataforma::Campo& c = tabla.Fields(i);
    int ancho = resto;
    for (const TAncho& a : anchos)
      if (c.FieldName() == a.campo) ancho = a.ancho;
    if (ancho > 0) c.DisplayWidth = ancho;
  }
}

void AnchosInformes() {
  Anchos(DataMod->TablaSinColocar, {{"NUM", 5}, {"ASIG", 5}, {"PROF", 5}, {"PROFR", 5}, {"GRUP", 5}, {"GRUPR", 5},
                                    {"AULA", 5}, {"AULAR", 5}, {"SESION", 5}, {"TIPO", 1}, {"CON", 5},
                                    {"CONFLEX", 5}, {"NIVELCON", 3}, {"DIAHORA", 15}});
  Anchos(DataMod->TablaColocadas, {{"NUM", 6}, {"ASIG", 4}, {"PROF", 4}, {"PROFR", 6}, {"GRUP", 5}, {"GRUPR", 6},
                                   {"AULA", 4}, {"AULAR", 6}, {"SESION", 6}, {"TIPO", 4}, {"CON", 3},
                                   {"CONFLEX", 8}, {"NIVELCON", 9}, {"DIAHORA", 15}});
  // The six remaining lists share one set of widths: NUM gets 5, while a field not named here,
  // such as ASIG, gets 6.
  for (int k = 2; k < kListas; ++k)
    Anchos(Tabla(kInformes[k]), {{"NUM", 5}, {"CON", 7}, {"CONFLEX", 7}, {"NIVELCON", 7}, {"DIAHORA", 15}}, 6);
  Anchos(DataMod->TablaInfoProf, {{"NUM", 5}, {"PROF", 6}, {"NOMPROF", 40}, {"PUESTAS", 8}, {"SINPONER", 9},
                                  {"HUECOS", 8}, {"PERMANEN", 13}, {"HDISPEXT", 10}, {"MAXMIN", 14}});
  TwwTable& disp = DataMod->TablaProfDisp;
  Anchos(disp, {{"NUM", 4}, {"PROF", 6}, {"NOMPROF", 29}});
  // Hours of two digits need one more character, and day 3 takes one less: hour 10 is 3 wide on
  // day 0 and 2 on day 3, hour 9 is 2 and 1.
  for (int d = 0; d < 7 && disp.Active(); ++d)
    for (int h = 1; h <= 20; ++h)
      if (plataforma::Campo* c = disp.FindField(CampoProfDisp(d, h)))
        c->DisplayWidth = (h <= 9 ? 2 : 3) - (d == 3 ? 1 : 0);
}

// Which reports a title goes to.
enum Destino { kTodas, kListasSesiones, kInfoProfYDisp, kSoloInfoProf };

struct TTitulo {
  const char* campo;
  std::string texto;
  Destino destino;
};

// Built anew on each call, so the titles follow the language texts of that moment. A title of two
// parts joins them with "~", as in "Prof.~Reasig".
std::vector<TTitulo> Titulos() {
  const std::string reasig = "~" + TextoIdioma("SReasig", "Reasig", TextoMensaje);
  // One key holds one text: the flexible-connection level shares "Conexión" with CON.
  return {
      {"NUM", TextoIdioma("SNum", "Nº", TextoMensaje), kTodas},
      {"ASIG", TextoIdioma("SAsig", "Asig.", TextoMensaje), kListasSesiones},
      {"PROF", TextoIdioma("SProf", "Prof.", TextoMensaje), kTodas},
      {"NOMPROF", TextoIdioma("SNombre", "Nombre", TextoMensaje), kInfoProfYDisp},
      {"PROFR", TextoIdioma("SProf", "Prof.", TextoMensaje) + reasig, kListasSesiones},
      {"GRUP", TextoIdioma("SGrup", "Grup.", TextoMensaje), kListasSesiones},
      {"GRUPR", TextoIdioma("SGrup", "Grup.", TextoMensaje) + reasig, kListasSesiones},
      {"AULA", TextoIdioma("SAula", "Aula", TextoMensaje), kListasSesiones},
      {"AULAR", TextoIdioma("SAula", "Aula", TextoMensaje) + reasig, kListasSesiones},
      {"SESION", TextoIdioma("SSesiones", "Sesiones", TextoMensaje), kListasSesiones},
      {"TIPO", TextoIdioma("STipo", "Tipo", TextoMensaje), kListasSesiones},
      {"CON", TextoIdioma("SConexion", "Conexión", TextoMensaje), kListasSesiones},
      {"CONFLEX", TextoIdioma("SConex", "Conex", TextoMensaje) + "~" + TextoIdioma("SFlexible", "Flexible", TextoMensaje),
       kListasSesiones},
      {"NIVELCON", TextoIdioma("SNivel", "Nivel", TextoMensaje) + "~" + TextoIdioma("SConexion", "Conexión", TextoMensaje),
       kListasSesiones},
      {"DIAHORA", TextoIdioma("SDia", "Día", TextoMensaje) + " (" + TextoIdioma("SHora", "Hora", TextoMensaje) + ")",
       kListasSesiones},
      {"PUESTAS", TextoIdioma("SPuestas", "Puestas", TextoMensaje), kSoloInfoProf},
      {"SINPONER", TextoIdioma("SSinPoner", "Sin poner", TextoMensaje), kSoloInfoProf},
      {"HUECOS", TextoIdioma("SHuecos", "Huecos", TextoMensaje), kSoloInfoProf},
      {"PERMANEN", TextoIdioma("SPermanencia", "Permanencia", TextoMensaje), kSoloInfoProf},
      {"HDISPEXT", TextoIdioma("SHDispExt", "H.Disp.Exteriores", TextoMensaje), kSoloInfoProf},
      {"MAXMIN", TextoIdioma("SMinSesProf", "Cumple Max/Min.Ses.Prof", TextoMensaje), kSoloInfoProf},
  };
}

// The tests rely on the order of kInformes: a kListasSesiones title goes to positions 0 to 7, a
// kInfoProfYDisp title to 8 and 9.
bool Aplica(Destino destino, int informe) {
  switch (destino) {
    case kTodas: return true;
    case kListasSesiones: return informe < kListas;
    case kInfoProfYDisp: return informe >= kInfoProf;
    case kSoloInfoProf: return informe == kInfoProf;
  }
  // Reached only by a value outside the enumeration.
  return false;
}

void Ocultar(TwwTable& tabla, const std::string& campo) {
  if (plataforma::Campo* c = tabla.FindField(campo)) c->Visible = false;
}

// Refills a session list: the frame remembers its key, the information panel stays
// still while the rows are written and shows the first row's session afterwards.
void RellenarLista(TMarcoSoluc* marco, const char* clave) {
  TwwTable* tabla = TablaDeClave(clave);
  if (!tabla) return;
  plataforma::Ocupado ocupado;
  marco->TextoClave = clave;
  // While this is set, DataSourceInformesDataChange ignores the row changes that the refill
  // causes.
  marco->RellenandoInformes = 1;
  RellenarListaSesiones(*tabla, clave);
  ColumnasInformes(marco);
  // Cleared after the columns are done, so that their changes do not move the panel either; the
  // call below then updates it once.
  marco->RellenandoInformes = 0;
  MostrarSesionInforme(marco);
}

// The teacher reports have no session to show, so the panel is hidden. RellenandoInformes is not
// needed because TEnlaceInformes does not subscribe to these two tables.
void RellenarProfesores(TMarcoSoluc* marco, const char* clave, int (*rellenar)(plataforma::Tabla&)) {
  TwwTable* tabla = TablaDeClave(clave);
  if (!tabla) return;
  OcultarVentanas(true);
  plataforma::Ocupado ocupado;
  marco->TextoClave = clave;
  rellenar(*tabla);
  ColumnasInformes(marco);
}

// What the frame's pages and grids do for the reports: the tab pages refill on being
// shown, the list grids show their session when they take the focus, and the lists'
// row changes move the information panel. Lives as long as the frame.
class TEnlaceInformes : public QObject {
 public:
  explicit TEnlaceInformes(TMarcoSoluc* marco) : QObject(marco), marco_(marco) {
    // All ten tabs are watched for being shown, but only the eight session lists for focus and row
    // changes.
    for (const TInforme& i : kInformes) (marco->*i.pestana)->installEventFilter(this);
    for (int k = 0; k < kListas; ++k) {
      (marco->*kInformes[k].rejilla)->installEventFilter(this);
      if (!DataMod) continue;
      TwwTable* tabla = &Tabla(kInformes[k]);
      // The number returned is kept for the destructor. Without unsubscribing, the table, which
      // does not belong to the frame, would go on calling a deleted object.
      suscripciones_.push_back({tabla, tabla->Subscribe([this, tabla](plataforma::Aviso a) {
                                  if (a == plataforma::Aviso::Fila) DataSourceInformesDataChange(tabla);
                                })});
    }
  }
  // As a child object it is deleted by the frame's base class, when the members of TMarcoSoluc are
  // already gone. It must therefore not use marco_ here.
  ~TEnlaceInformes() override {
    // The tables are members of DataMod; once that is null there is nothing to unsubscribe from.
    if (!DataMod) return;
    for (auto& [tabla, id] : suscripciones_) tabla->Unsubscribe(id);
  }

 protected:
  // Always returns false, so the widgets still handle their events. The filter runs first, which
  // means that a page is refilled before it handles its own show event.
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::Show) {
      for (const TInforme& i : kInformes)
        if (objeto == marco_->*i.pestana) i.mostrar(marco_);
    } else if (evento->type() == QEvent::FocusIn) {
      MostrarSesionInforme(marco_);  // DBGridInformesEnter
    }
    return false;
  }

 private:
  void DataSourceInformesDataChange(TwwTable* tabla) {
    // The table is shared, so the link of every frame hears the change; only a frame whose open
    // page is this list reacts.
    if (marco_->RellenandoInformes == 0 && tabla == ListaDePagina(marco_)) MostrarSesionInforme(marco_);
  }

  TMarcoSoluc* marco_;
  std::vector<std::pair<TwwTable*, int>> suscripciones_;
};

}  // namespace

// Null for an unknown key and also while there is no DataMod.
TwwTable* TablaDeClave(const std::string& clave) {
  const TInforme* i = InformeDeClave(clave);
  return i && DataMod ? &Tabla(*i) : nullptr;
}

plataforma::RejillaDatos* RejillaDeClave(TMarcoSoluc* marco, const std::string& clave) {
  const TInforme* i = InformeDeClave(clave);
  return i && marco ? marco->*i->rejilla : nullptr;
}

// To be called once per frame, after its grids and tabs exist: a second call would add another
// TEnlaceInformes, and each page shown would be refilled twice.
void EnlazarInformes(TMarcoSoluc* marco) {
  for (int k = 0; k < 10; ++k) {
    const TInforme& i = kInformes[k];
    plataforma::RejillaDatos* rejilla = marco->*i.rejilla;
    rejilla->FijarSoloLectura(true);
    rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    rejilla->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // All ten grids share the two title handlers, whatever their names say; the handlers find the
    // report through marco->TextoClave.
    rejilla->TitleButtonClick = [marco, rejilla](const std::string& campo) {
      DBGridSinColocarTitleButtonClick(marco, rejilla, campo);
    };
    rejilla->CalcTitleAttributes = [marco, rejilla](const std::string& campo, QFont& fuente, QColor& color) {
      DBGridSinColocarCalcTitleAttributes(marco, rejilla, campo, fuente, color);
    };
    // Alternate rows coloured on the data columns.
    rejilla->CalcCellColors = [](const std::string&, int fila, bool seleccionada, bool, QColor& fondo, QColor&) {
      // Colours rows 1, 3, 5 and so on; a selected row keeps its selection colour.
      if (!seleccionada && fila % 2 == 1) fondo = QColor(0xFE, 0xF2, 0xC5);
    };
    if (DataMod) rejilla->EstablecerTabla(&Tabla(i));
  }
  // No pointer is kept because the frame, as parent, owns the object.
  new TEnlaceInformes(marco);
}

void TabSinColocarShow(TMarcoSoluc* marco) { RellenarLista(marco, "sincolocar"); }
void TabColocadasShow(TMarcoSoluc* marco) { RellenarLista(marco, "colocadas"); }
void TabFijasShow(TMarcoSoluc* marco) { RellenarLista(marco, "fijas"); }
void TabMarcadasShow(TMarcoSoluc* marco) { RellenarLista(marco, "marcadas"); }
void TabLibresShow(TMarcoSoluc* marco) { RellenarLista(marco, "libres"); }
void TabNoPreferShow(TMarcoSoluc* marco) { RellenarLista(marco, "nopref"); }
void TabNoProhibShow(TMarcoSoluc* marco) {
  // The refill brings the panel back through MostrarSesionInforme, but only when the list has
  // rows; an empty list leaves it hidden.
  OcultarVentanas(true);
  RellenarLista(marco, "noprohib");
}
void TabNoAlterShow(TMarcoSoluc* marco) { RellenarLista(marco, "noalter"); }
void TabInfHorProfShow(TMarcoSoluc* marco) { RellenarProfesores(marco, "infoprof", RellenarInfoProf); }
void TabProfDispShow(TMarcoSoluc* marco) { RellenarProfesores(marco, "profdisp", RellenarProfDisp); }

// Goes by the pages that are open, not by TextoClave. The result is null on the timetable views,
// the comments and the two teacher reports, so callers use it to ask whether a session list is
// showing at all.
TwwTable* ListaDePagina(TMarcoSoluc* marco) {
  if (!marco || !DataMod) return nullptr;
  QWidget* pagina = marco->PageControl->currentWidget();
  if (pagina == marco->TabSinColocar) return &DataMod->TablaSinColocar;
  if (pagina == marco->TabColocadas) return &DataMod->TablaColocadas;
  if (pagina != marco->TabOtros) return nullptr;
  QWidget* otra = marco->PageControlOtros->currentWidget();
  for (int k = 2; k < kListas; ++k)
    if (otra == marco->*kInformes[k].pestana) return &Tabla(kInformes[k]);
  return nullptr;
}

// The session of the list's current row, or -1 when the open page is no session list.
int SesionInformeActual(TMarcoSoluc* marco) {
  TwwTable* lista = ListaDePagina(marco);
  return lista ? SesionDeFila(*lista) : -1;
}

void MCopiar1Click(TMarcoSoluc* marco) {
  if (!ListaDePagina(marco)) return;
  SesionEditada = SesionInformeActual(marco);
  // The choice is now a session, so no free text stays selected.
  TextoActual = -1;
  DescribirSesion(SesionEditada);
  if (plataforma::RejillaDatos* rejilla = RejillaDeClave(marco, marco->TextoClave)) rejilla->viewport()->update();
}

// Treats all ten tables, not just the one refilled. With a null marco the titles, visibility and
// widths are still set, but no grid is refreshed.
void ColumnasInformes(TMarcoSoluc* marco) {
  if (!DataMod) return;
  // Paired with EnableControls below. Keep any early return out of the part between them, or the
  // tables would stay disabled; the test of marco comes after it for that reason.
  for (const TInforme& i : kInformes) Tabla(i).DisableControls();
  for (const TTitulo& t : Titulos())
    for (int k = 0; k < 10; ++k) {
      if (!Aplica(t.destino, k)) continue;
      // A title can go to reports that lack the field, so a missing one is skipped.
      if (plataforma::Campo* c = Tabla(kInformes[k]).FindField(t.campo)) c->DisplayLabel = t.texto;
    }
  for (int k = 0; k < kListas; ++k) {
    Ocultar(Tabla(kInformes[k]), "POSICION");
    // Without flexible connections the two columns about them are hidden in each session list.
    if (UsarConexFlex == 0) {
      Ocultar(Tabla(kInformes[k]), "CONFLEX");
      Ocultar(Tabla(kInformes[k]), "NIVELCON");
    }
  }
  // Days count from 0 and hours from 1, hence >= for one and > for the other. With NumDias 5 and
  // NumHoras 8, days 5 and 6 and hours 9 to 20 are hidden, which leaves 40 of the 140 columns.
  for (int d = 0; d < 7; ++d)
    for (int h = 1; h <= 20; ++h)
      if (d >= NumDias || h > NumHoras) Ocultar(DataMod->TablaProfDisp, CampoProfDisp(d, h));
  AnchosInformes();
  for (const TInforme& i : kInformes) Tabla(i).EnableControls();
  if (!marco) return;
  for (const TInforme& i : kInformes) (marco->*i.rejilla)->ActualizarColumnas();
}

void DBGridSinColocarTitleButtonClick(TMarcoSoluc* marco, plataforma::RejillaDatos*, const std::string& campo) {
  const TInforme* informe = marco ? InformeDeClave(marco->TextoClave) : nullptr;
  if (!informe || !DataMod) return;
  TwwTable& tabla = Tabla(*informe);
  // Only the fields with an index tag sort (in profdisp, L1 to V8).
  const std::vector<std::string> etiquetas = tabla.Active() ? tabla.IndexNames() : std::vector<std::string>{};
  if (std::none_of(etiquetas.begin(), etiquetas.end(),
                   [&](const std::string& e) { return plataforma::IgualesSinCaso(e, campo); }))
    return;
  tabla.SetIndexName(campo);
  // Sorting "infoprof" by HUECOS stores "TablaInfoProfHUECOS", which the title colours compare
  // with.
  ColumnaOrdenada = std::string(informe->nombre) + campo;
  // The title that was red until now may be in another grid, so all the headers of this frame are
  // repainted.
  for (const TInforme& i : kInformes) (marco->*i.rejilla)->horizontalHeader()->viewport()->update();
}

void DBGridSinColocarCalcTitleAttributes(TMarcoSoluc* marco, plataforma::RejillaDatos*, const std::string& campo,
                                         QFont&, QColor& color) {
  const TInforme* informe = marco ? InformeDeClave(marco->TextoClave) : nullptr;
  // Before any report has been filled, the colour stays as the grid passed it in.
  if (!informe) return;
  color = plataforma::IgualesSinCaso(std::string(informe->nombre) + campo, ColumnaOrdenada) ? QColor(Qt::red)
                                                                                            : QColor(Qt::black);
}

// The hours label is cleared even when no list is open. With a closed or empty list the rest of
// the panel stays as it was.
void MostrarSesionInforme(TMarcoSoluc* marco) {
  if (QWidget* panel = Panel())
    if (auto* horas = panel->findChild<QLabel*>(QStringLiteral("labHoras"))) horas->clear();
  TwwTable* lista = ListaDePagina(marco);
  if (!lista || !lista->Active() || lista->IsEmpty()) return;
  ActualizarPanelInfo(marco, SesionDeFila(*lista), -1);
}

// Decides by page whether the information panel is shown, then creates, docks and fills it. A
// sesion of -1 stands for no session.
void ActualizarPanelInfo(TMarcoSoluc* marco, int sesion, int texto) {
  if (!marco) return;
  OcultarVentanas(false);
  QWidget* pagina = marco->PageControl->currentWidget();
  QWidget* otra = marco->PageControlOtros->currentWidget();
  // The comments page and the two teacher reports never show the panel.
  bool mostrar = !(pagina == marco->TabComent ||
                   (pagina == marco->TabOtros && (otra == marco->TabProfDisp || otra == marco->TabInfHorProf)));
  // Without a session the panel stays only on the three single timetable views; on "colocadas",
  // for example, -1 hides it.
  if (sesion == -1)
    mostrar = mostrar && (pagina == marco->TabProfe || pagina == marco->TabGrupo || pagina == marco->TabAula);
  QWidget* panel = Panel();
  // Returns before SesionActual is set, so a page without the panel leaves the current session
  // unchanged.
  if (!mostrar) {
    if (panel) panel->hide();
    return;
  }
  if (!panel) panel = CrearInfoSesion();
  // Set before the test for null, so that the current session changes even when no panel could be
  // created.
  SesionActual = sesion;
  if (!panel) return;
  // Docked into the main window's information area, filling it, without border.
  if (QWidget* area = DelPrincipal("PanelInfo"); area && panel->parentWidget() != area) {
    panel->setParent(area, Qt::Widget);
    if (!area->layout()) {
      auto* capa = new QVBoxLayout(area);
      capa->setContentsMargins(0, 0, 0, 0);
    }
    area->layout()->addWidget(panel);
  }
  if (ServiciosMarco.Traducir) ServiciosMarco.Traducir(panel);
  // Must follow the docking, because Qt hides a widget when setParent gives it a new parent.
  panel->show();
  if (ServiciosMarco.MostrarInfoSesion) ServiciosMarco.MostrarInfoSesion(panel, marco, sesion, texto);
  ResumenHorario(marco);
}
