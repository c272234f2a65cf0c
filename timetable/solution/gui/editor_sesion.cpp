/*
 * Runs the modal dialog that shows one session with the subject lines of its connection, or the
 * five free texts of a cell. SesionEditada and TextoActual are set before it opens; the show event
 * copies the first into SesionEditor and fills labels, boxes and grids. Picking another grid row,
 * stepping or searching can change the held session and redraws the page. RefrescandoEditor
 * silences the row handler while the refresh itself moves the table. Typed reassignments are
 * applied before a step and when the close button is pressed. The line table belongs to DataMod,
 * so the destructor unsubscribes from it and closes it.
 */
#include "timetable/solution/gui/editor_sesion.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/generation/busqueda.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/solution/gui/dibujo.h"
#include "timetable/solution/gui/buscar_sesion.h"
#include "timetable/solution/gui/distribucion_grid.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/reasignacion.h"
#include "timetable/solution/gui/rejilla_dibujo.h"
#include "timetable/solution/gui/rejillas_informes.h"
#include "timetable/solution/gui/textos_libres.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

int RefrescandoEditor = 0;
TFormEditarSesion1* FormEditarSesion1 = nullptr;

namespace {

// The result is a std::string, so nothing points into the local buffer b after the return.
std::string Texto(const char* clave, const char* defecto) {
  char b[kLongitudMensaje];
  return TextoIdioma(clave, defecto, b);
}

// Null while there is no data module, so callers test the pointer before touching the table.
TwwTable* Lineas() { return DataMod ? &DataMod->TablaAsigEditSes : nullptr; }

// An editable box of the codes of the used records of an entity kind.
QComboBox* CajaCodigos(QWidget* padre, const char* nombre, const TEntidad* fichas = nullptr, int cuenta = 0) {
  auto* caja = Nombrado(new QComboBox(padre), nombre);
  caja->setEditable(true);
  // Without a record array the box starts empty, as the five free text boxes do. strnlen stops at
  // the field's size because an ABREV that fills its whole field may have no closing zero.
  for (int i = 0; fichas && i < cuenta; ++i)
    if (fichas[i].Indice != kNinguno)
      caja->addItem(DeCp1252(std::string(fichas[i].ABREV, strnlen(fichas[i].ABREV, sizeof fichas[i].ABREV))));
  // Adding the first item to an empty combo box makes it current, so the index goes back to -1 and
  // the edit line starts blank.
  caja->setCurrentIndex(-1);
  return caja;
}

QLabel* Dato(QWidget* padre, const char* nombre) {
  auto* l = Nombrado(new QLabel(padre), nombre);
  l->setProperty(kPropiedadTextoDatos, true);
  return l;
}

std::string TextoDe(const QLabel* l) { return ACp1252(l->text()); }
std::string TextoDe(const QComboBox* c) { return ACp1252(c->currentText()); }

// The code of a reassigned entity, empty for none.
QString CodigoReasignado(const TEntidad* fichas, int capacidad, int i) {
  // Negative numbers, kVarios and above, and indexes past the capacity are not records; they give
  // an empty string and so a blank box.
  if (i < 0 || i >= kVarios || i >= capacidad) return {};
  return DeCp1252(std::string(fichas[i].ABREV, strnlen(fichas[i].ABREV, sizeof fichas[i].ABREV)));
}

void Copiar(char* destino, std::size_t tamano, const std::string& texto) {
  // snprintf cuts a text that is too long and still writes the closing zero: a field of 5 bytes
  // given "ABCDEF" holds "ABCD".
  std::snprintf(destino, tamano, "%s", texto.c_str());
}
// Takes the size from the array type, so a field of SesionDescrita cannot be paired with a wrong
// length. A plain char pointer does not match this overload.
template <std::size_t N>
void Copiar(char (&destino)[N], const std::string& texto) {
  Copiar(destino, N, texto);
}

std::string Recortado(std::string t) {
  // Strips blanks at both ends, but not tabs. In " 12 " the first non-blank is at 1 and the last
  // at 2, so substr(1, 2) gives "12"; a text of nothing but blanks gives an empty string.
  const auto a = t.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// The grid's columns: the connection-flex ones only while flexible connections are in use.
std::vector<std::string> ColumnasLineas() {
  std::vector<std::string> c = {"ASIG", "GRUP",  "PROF", "AULA0", "EDIFICIO", "NALUM", "NHORAS",
                                "SESI", "TIPO", "NCON", "SESICON"};
  if (UsarConexFlex) {
    c.push_back("NCONFLEX");
    c.push_back("NIVELCON");
  }
  return c;
}

// Duration, type and position do not count: with these four empty, BOtraSesionClick has nothing to
// look for and gives up.
bool DescripcionVacia() {
  const TSesionDescrita& d = SesionDescrita;
  return !d.Asignatura[0] && !d.Grupo[0] && !d.Profesor[0] && !d.Aula[0];
}

}  // namespace

TFormEditarSesion1::TFormEditarSesion1(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormEditarSesion1"));
  plataforma::FijarContextoAyuda(this, 1115);
  setWindowTitle(DeCp1252("Editar"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);
  auto* capa = new QVBoxLayout(this);
  PageControl = Nombrado(new QTabWidget(this), "PageControl");
  capa->addWidget(PageControl);
  CrearPestanaSesion();
  CrearPestanaTexto();
  if (TwwTable* t = Lineas()) {
    t->AjustarCampos();
    // ID is hidden from view but stays in the table, where BuscarFilaDeSesion finds the session's
    // subject line by it.
    if (plataforma::Campo* id = t->FindField("ID")) id->Visible = false;
  }
  TraducirEditorSesion();
}

TFormEditarSesion1::~TFormEditarSesion1() {
  // Runs while the child widgets still exist, since Qt deletes them after this body. The global
  // pointer is cleared just when it points here, so another editor that has taken it over keeps
  // it.
  FormDestroy();
  if (FormEditarSesion1 == this) FormEditarSesion1 = nullptr;
}

void TFormEditarSesion1::CrearPestanaSesion() {
  TabSesion = Nombrado(new QWidget(PageControl), "TabSesion");
  PageControl->addTab(TabSesion, DeCp1252("Sesión"));
  auto* capa = new QVBoxLayout(TabSesion);

  auto* datos = new QGridLayout;
  int fila = 0;
  // Adds one row: caption in column 0, data label in column 1 and, if marca is given, a second
  // data label in column 2. fila grows by one per call, so the order of the calls below sets the
  // row numbers.
  auto linea = [&](const char* nombre, const char* titulo, QLabel*& dato, const char* nombreDato,
                   QLabel** marca = nullptr, const char* nombreMarca = nullptr) {
    datos->addWidget(Componente<QLabel>(TabSesion, nombre, titulo), fila, 0);
    dato = Dato(TabSesion, nombreDato);
    datos->addWidget(dato, fila, 1);
    if (marca) {
      *marca = Dato(TabSesion, nombreMarca);
      datos->addWidget(*marca, fila, 2);
    }
    ++fila;
  };
  linea("LAsig", "Asig:", labNomAsg, "labNomAsg");
  linea("LProf", "Prof:", labProf, "labProf", &labProfVar, "labProfVar");
  linea("LGrupo", "Grupo:", labGrup, "labGrup");
  linea("LAula", "Aula:", labAula, "labAula", &labAulaVar, "labAulaVar");
  linea("LSesion", "Sesión:", labSesion, "labSesion");
  linea("LTipo", "Tipo:", labTipo, "labTipo");
  // The heading is in row 0 and the boxes in rows 1, 2 and 3, level with teacher, group and room
  // as numbered by the calls above. A line inserted before those would need these rows moved too.
  datos->addWidget(Componente<QLabel>(TabSesion, "LReasignar", "Reasignar a:"), 0, 3);
  // The lists are copied from the entity records here, when the tab is built, and are not refilled
  // by MostrarEditorSesion.
  wwDBLookupComboDlgProfesLib = CajaCodigos(TabSesion, "wwDBLookupComboDlgProfesLib", FichasProfesores, NumProfesores);
  wwDBLookupComboDlgGruposLib = CajaCodigos(TabSesion, "wwDBLookupComboDlgGruposLib", FichasGrupos, NumGrupos);
  wwDBLookupComboDlgAulasLib = CajaCodigos(TabSesion, "wwDBLookupComboDlgAulasLib", FichasAulas, NumAulas);
  datos->addWidget(wwDBLookupComboDlgProfesLib, 1, 3);
  datos->addWidget(wwDBLookupComboDlgGruposLib, 2, 3);
  datos->addWidget(wwDBLookupComboDlgAulasLib, 3, 3);
  capa->addLayout(datos);

  labses = Dato(TabSesion, "labses");
  labdh = Dato(TabSesion, "labdh");
  capa->addWidget(labses);
  capa->addWidget(labdh);

  DBGridAsig = Nombrado(new plataforma::RejillaDatos(TabSesion), "DBGridAsig");
  DBGridAsig->FijarSoloLectura(true);
  DBGridAsig->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridAsig->setAlternatingRowColors(true);
  // The colours passed in are kept unless a branch below overwrites them: a missing table or
  // field, an unknown subject and a blank connection leave the cell as it was.
  DBGridAsig->CalcCellColors = [](const std::string& campo, int fila, bool, bool, QColor& fondo, QColor& texto) {
    TwwTable* t = Lineas();
    plataforma::Campo* c = t ? t->FindField(campo) : nullptr;
    if (!c) return;
    const std::string valor = Recortado(t->TextAt(fila, c->Index()));
    if (campo == "ASIG") {
      const int n = BuscarNombreAsig(valor.c_str(), -1);
      if (n >= 0 && n < kVarios && n < CapNombresAsig) {
        fondo = ColorDe(static_cast<std::uint32_t>(NombresAsig[n].COLORFONDO));
        texto = ColorDe(static_cast<std::uint32_t>(NombresAsig[n].COLORFUENT));
      }
    } else if ((campo == "NCON" || campo == "NCONFLEX") && !valor.empty()) {
      const int n = std::atoi(valor.c_str());
      // Connection numbers start at 1, so a text that atoi reads as 0 stays uncoloured, as does a
      // number at or past CapConexiones, which would index outside the array.
      if (n >= 1 && n < CapConexiones) {
        fondo = ColorDe(static_cast<std::uint32_t>(Conexiones[n].Color));
        texto = ColorDe(static_cast<std::uint32_t>(Conexiones[n].ColorTexto));
      }
    }
  };
  capa->addWidget(DBGridAsig, 1);

  capa->addWidget(Componente<QLabel>(TabSesion, "LDistribucion", "Distribución de las sesiones"));
  DGConex = Nombrado(new TDrawGrid(TabSesion), "DGConex");
  DGConex->SetDefaultColWidth(16);
  DGConex->SetDefaultRowHeight(14);
  DGConex->SetRowHeight(0, 3);
  DGConex->setFixedHeight(90);
  // SesionEditor is read at each paint through this, so a change of session needs a repaint and no
  // new handler.
  DGConex->OnDrawCell = [this](QPainter& lienzo, int c, int r, const QRect& rect) {
    PintarCeldaDistribucion(lienzo, rect, SesionEditor, c, r, true);
  };
  capa->addWidget(DGConex);

  auto* botones = new QHBoxLayout;
  // A null manejador leaves the click unconnected, for a button that has to do more than call one
  // method.
  auto boton = [&](const char* nombre, const char* titulo, void (TFormEditarSesion1::*manejador)()) {
    auto* b = Componente<QPushButton>(TabSesion, nombre, titulo);
    // Push buttons in a QDialog are auto-default, so without this Enter pressed in an editable box
    // could trigger one of them.
    b->setAutoDefault(false);
    botones->addWidget(b);
    if (manejador) connect(b, &QPushButton::clicked, this, [this, manejador] { (this->*manejador)(); });
    return b;
  };
  BOtraSesion = boton("BOtraSesion", "&Otra Sesión", &TFormEditarSesion1::BOtraSesionClick);
  BLimpiar = boton("BLimpiar", "&Limpiar Sesión", &TFormEditarSesion1::BLimpiarClick);
  // The search button runs BOtraAsigClick; no method carries the button's own name.
  BBuscaSesion = boton("BBuscaSesion", "&Buscar Sesión", &TFormEditarSesion1::BOtraAsigClick);
  BDisgregar = boton("BDisgregar", "&Disgregar Sesiones", &TFormEditarSesion1::BDisgregarClick);
  BCerrar = boton("BCerrar", "&Cerrar", nullptr);
  // The session is settled first, from what the boxes still hold, and then reject ends exec.
  connect(BCerrar, &QPushButton::clicked, this, [this] {
    BCerrarClick();
    reject();
  });
  BAyuda = boton("BAyuda", "&Ayuda", &TFormEditarSesion1::BAyudaClick);
  capa->addLayout(botones);
}

void TFormEditarSesion1::CrearPestanaTexto() {
  TabTextoLibre = Nombrado(new QWidget(PageControl), "TabTextoLibre");
  PageControl->addTab(TabTextoLibre, DeCp1252("Texto libre"));
  auto* capa = new QGridLayout(TabTextoLibre);
  for (int k = 0; k < 5; ++k) {
    const std::string etiqueta = "LTexto" + std::to_string(k + 1), nombre = "wwDBLookupComboDlgTexto" + std::to_string(k + 1);
    capa->addWidget(Componente<QLabel>(TabTextoLibre, etiqueta.c_str(), std::to_string(k + 1).c_str()), k, 0);
    wwDBLookupComboDlgTexto[k] = CajaCodigos(TabTextoLibre, nombre.c_str());
    // Lets eventFilter see when the box loses the focus, which is the moment its line is handled.
    wwDBLookupComboDlgTexto[k]->installEventFilter(this);
    capa->addWidget(wwDBLookupComboDlgTexto[k], k, 1);
  }
  capa->addWidget(Componente<QLabel>(TabTextoLibre, "LPonerTextos", "Poner estos textos en:"), 0, 2);
  wwDBLookupComboDlgProfesTexto = CajaCodigos(TabTextoLibre, "wwDBLookupComboDlgProfesTexto", FichasProfesores, NumProfesores);
  wwDBLookupComboDlgGruposTexto = CajaCodigos(TabTextoLibre, "wwDBLookupComboDlgGruposTexto", FichasGrupos, NumGrupos);
  wwDBLookupComboDlgAulasTexto = CajaCodigos(TabTextoLibre, "wwDBLookupComboDlgAulasTexto", FichasAulas, NumAulas);
  capa->addWidget(wwDBLookupComboDlgProfesTexto, 1, 2);
  capa->addWidget(wwDBLookupComboDlgGruposTexto, 2, 2);
  capa->addWidget(wwDBLookupComboDlgAulasTexto, 3, 2);
  BOKTextos = Componente<QPushButton>(TabTextoLibre, "BOKTextos", "&OK");
  BCancelarTextos = Componente<QPushButton>(TabTextoLibre, "BCancelarTextos", "&Cancelar");
  for (QPushButton* b : {BOKTextos, BCancelarTextos}) b->setAutoDefault(false);
  capa->addWidget(BOKTextos, 5, 1);
  capa->addWidget(BCancelarTextos, 5, 2);
  // BOKTextosClick runs before accept closes the dialog; the cancel button goes straight to reject
  // without calling it.
  connect(BOKTextos, &QPushButton::clicked, this, [this] {
    BOKTextosClick();
    accept();
  });
  connect(BCancelarTextos, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFormEditarSesion1::eventFilter(QObject* objeto, QEvent* evento) {
  // The loss of focus is passed on with the number of the box, 0 to 4. The event still goes to the
  // base class, so the box reacts to it as usual.
  if (evento->type() == QEvent::FocusOut)
    for (int k = 0; k < 5; ++k)
      if (objeto == wwDBLookupComboDlgTexto[k]) wwDBLookupComboDlgTextoExit(k);
  return QDialog::eventFilter(objeto, evento);
}

// The refresh hangs on the show event, so it runs once AbrirEditor has set the cell fields and
// exec shows the dialog.
void TFormEditarSesion1::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  FormActivate();
}

void TFormEditarSesion1::FormActivate() {
  // Comes before the translation because it attaches the table to the grid, and
  // TraducirEditorSesion updates the columns just when the grid has a source. The constructor's
  // call is too early for that.
  MostrarEditorSesion();
  TraducirEditorSesion();
}

void TFormEditarSesion1::FormDestroy() {
  TwwTable* t = Lineas();
  if (!t) return;
  // The subscriber captures this, so it has to go before the dialog does. The number returns to -1
  // so that AbrirTablas can subscribe again and a second call does not unsubscribe twice.
  if (suscripcion_ >= 0) t->Unsubscribe(suscripcion_);
  suscripcion_ = -1;
  // The grid lets go of the table before the table is closed under it.
  DBGridAsig->EstablecerTabla(nullptr);
  t->Close();
}

void TFormEditarSesion1::TraducirEditorSesion() {
  const QString grupos = DeCp1252(Texto("SListaGrup", "Lista de grupos"));
  const QString profesores = DeCp1252(Texto("SListaProf", "Lista de profesores"));
  const QString aulas = DeCp1252(Texto("SListaAulas", "Lista de aulas"));
  const QString texto = DeCp1252(Texto("STexto", "Texto"));
  for (QComboBox* c : {wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgGruposTexto}) c->setToolTip(grupos);
  for (QComboBox* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgProfesTexto}) c->setToolTip(profesores);
  for (QComboBox* c : {wwDBLookupComboDlgAulasLib, wwDBLookupComboDlgAulasTexto}) c->setToolTip(aulas);
  for (QComboBox* c : wwDBLookupComboDlgTexto) c->setToolTip(texto);

  TwwTable* t = Lineas();
  if (!t) return;
  const std::string sesiones = Texto("SSesiones", "Sesiones"), conex = Texto("SConex", "Conex"),
                    flex = Texto("SFlex", "Flex");
  // Titles by field name, with "~" between their parts: by default SESICON becomes
  // "Sesiones~Conexión" and NIVELCON "Nivel~ConFlex". The two flexible connection titles are empty
  // while UsarConexFlex is off, and the loop below skips a field the table lacks.
  const std::pair<const char*, std::string> titulos[] = {
      {"N", Texto("SNum", "Nº")},
      {"ASIG", Texto("SAsig", "Asig.")},
      {"GRUP", Texto("SGrupo", "Grupo")},
      {"PROF", Texto("SProf", "Prof.")},
      {"AULA0", Texto("SAula", "Aula")},
      {"ACTIV", Texto("SActiv", "Activ.")},
      {"NALUM", Texto("SNalum", "Nº~Alum")},
      {"NHORAS", Texto("SNHor", "Nº~Hor")},
      {"SESI", sesiones},
      {"TIPO", Texto("STipo", "Tipo")},
      {"NCON", conex},
      {"SESICON", sesiones + "~" + Texto("SConexion", "Conexión")},
      {"NCONFLEX", UsarConexFlex ? conex + "~" + flex : std::string()},
      {"NIVELCON", UsarConexFlex ? Texto("SNivel", "Nivel") + "~" + Texto("SCon", "Con") + flex : std::string()},
      {"EDIFICIO", Texto("SEdif", "Edif")},
  };
  for (const auto& [campo, titulo] : titulos) {
    if (plataforma::Campo* c = t->FindField(campo)) c->DisplayLabel = titulo;
  }
  if (DBGridAsig->DataSource()) DBGridAsig->ActualizarColumnas();
}

void TFormEditarSesion1::AbrirTablas() {
  // May run on every refresh: open tables stay open, the grid is attached just when it shows
  // another source, and the subscription is made while suscripcion_ is negative.
  if (!DataMod) return;
  for (TwwTable* t : {&DataMod->TablaNomAsgList, &DataMod->TablaProfList, &DataMod->TablaGrupList,
                      &DataMod->TablaAulaList, &DataMod->TablaTextosCelda})
    if (!t->Active()) t->Open();
  TwwTable& lineas = DataMod->TablaAsigEditSes;
  if (!lineas.Active()) lineas.Open();
  // Visibility is settled before the grid takes the table, and agrees with ColumnasLineas, which
  // leaves out the same two fields.
  for (const char* campo : {"NCONFLEX", "NIVELCON"})
    if (plataforma::Campo* c = lineas.FindField(campo)) c->Visible = UsarConexFlex != 0;
  if (DBGridAsig->DataSource() != &lineas) DBGridAsig->EstablecerTabla(&lineas, ColumnasLineas());
  if (suscripcion_ < 0)
    suscripcion_ = lineas.Subscribe([this](plataforma::Aviso a) {
      if (a != plataforma::Aviso::Estado) DataSourceAsigEditSesDataChange();
    });
}

void TFormEditarSesion1::MostrarEditorSesion() {
  // Set before the tables open because opening, ranging and searching can move the current row,
  // and the handler would answer by overwriting SesionDescrita and SesionEditor.
  // BuscarFilaDeSesion clears it as its last step.
  RefrescandoEditor = 1;
  AbrirTablas();
  SesionEditor = SesionEditada;
  if (TextoActual >= 0) {
    PageControl->setCurrentWidget(TabTextoLibre);
    MostrarTextoLibreEditor(this);
  } else {
    // With neither a session nor a text, MostrarSesionEditor describes nothing anew, so the former
    // strings are emptied here or they would show again.
    if (SesionEditor < 0) {
      TSesionDescrita& d = SesionDescrita;
      for (char* campo : {d.Asignatura, d.Profesor, d.Grupo, d.Aula, d.Duracion, d.Tipo, d.Posicion}) campo[0] = '\0';
    }
    PageControl->setCurrentWidget(TabSesion);
    MostrarSesionEditor();
  }
  TwwTable* lineas = Lineas();
  // Without a valid session the ID range -1 to -1 replaces the lines of the former one, and the
  // editor turns to the free text tab with the focus in its first box.
  if (!SesionValida(SesionEditor)) {
    if (lineas) {
      lineas->SetIndexName("ID");
      lineas->SetRange({-1}, {-1});
    }
    PageControl->setCurrentWidget(TabTextoLibre);
    MostrarTextoLibreEditor(this);
    wwDBLookupComboDlgTexto[0]->setFocus();
    return;
  }
  BuscarFilaDeSesion();
}

// The held session's subject line and the lines of its connection in the grid, the
// distribution grid sized for them, and the row of the described session made current.
void TFormEditarSesion1::BuscarFilaDeSesion() {
  // The caller has checked SesionValida, so the number is used as an index directly.
  const TSesion& s = Sesiones[SesionEditor];
  ConexionDistribucion = s.ConexionFlex;
  CopiarCeldasConexion(s.ConexionFlex);
  // Undoes the hiding done by BLimpiarClick.
  DBGridAsig->show();
  DGConex->show();
  TwwTable* lineas = Lineas();
  if (!lineas) return;
  // A range left by the former session would keep FindKey from the lines outside it.
  lineas->CancelRange();
  lineas->SetIndexName("ID");
  if (!lineas->FindKey({s.Asignatura})) return;
  const std::string ncon = lineas->FieldByName("NCON").AsString();
  const std::string nconflex = lineas->FieldByName("NCONFLEX").AsString();
  // From here on the connection is the one written on the subject line, not the one in the
  // session; kNinguno stands if the line names none.
  ConexionDistribucion = kNinguno;
  auto rango = [lineas](const char* indice, const plataforma::Valor& valor) {
    lineas->SetIndexName(indice);
    lineas->SetRange({valor}, {valor});
  };
  // The flexible connection wins over the plain one. With NCONFLEX blank and NCON " 12", the grid
  // is limited to the lines of that NCON and ConexionDistribucion becomes 12; with both blank it
  // is limited to the session's own ID.
  if (!Recortado(nconflex).empty()) {
    rango("NCONFLEX", nconflex);
    ConexionDistribucion = std::atoi(nconflex.c_str());
  } else if (!Recortado(ncon).empty()) {
    rango("NCON", ncon);
    ConexionDistribucion = std::atoi(ncon.c_str());
  } else {
    rango("ID", s.Asignatura);
  }
  DimensionarDistribucion(DGConex, SesionEditor, true);

  const TSesionDescrita& d = SesionDescrita;
  // The controls are cut off during the scan so that the grid does not follow each step. A '*' in
  // PROF or AULA0 matches any teacher or room, while subject and group must equal the description.
  lineas->DisableControls();
  lineas->First();
  while (!lineas->Eof()) {
    const std::string prof = lineas->FieldByName("PROF").AsString(), aula = lineas->FieldByName("AULA0").AsString();
    if (lineas->FieldByName("ASIG").AsString() == d.Asignatura && lineas->FieldByName("GRUP").AsString() == d.Grupo &&
        (prof.find('*') != std::string::npos || prof == d.Profesor) &&
        (aula.find('*') != std::string::npos || aula == d.Aula))
      break;
    lineas->Next();
  }
  // When no line matches, the first one of the range becomes current.
  if (lineas->Eof()) lineas->First();
  lineas->EnableControls();
  DGConex->viewport()->update();
  // Comes last, once the cursor is at rest, so that the rows the user picks from now on reach the
  // handler.
  RefrescandoEditor = 0;
}

void TFormEditarSesion1::MostrarSesionEditor() {
  // The labels come from SesionEditada, or from the free text, while the boxes and the split
  // button follow SesionEditor. The page is consistent when both numbers name the same session.
  if (SesionEditada >= 0) DescribirSesion(SesionEditada);
  else if (TextoActual >= 0) DescribirTextoLibre(TextoActual);
  const TSesionDescrita& d = SesionDescrita;
  labNomAsg->setText(DeCp1252(d.Asignatura));
  labProf->setText(DeCp1252(d.Profesor));
  labGrup->setText(DeCp1252(d.Grupo));
  labAula->setText(DeCp1252(d.Aula));
  labSesion->setText(DeCp1252(d.Duracion));
  labTipo->setText(DeCp1252(d.Tipo));
  labdh->setText(DeCp1252(d.Posicion));
  labProfVar->setText(DeCp1252(d.ProfesorVarios));
  labAulaVar->setText(DeCp1252(d.AulaVarias));

  const bool hay = SesionValida(SesionEditor);
  const TSesion* s = hay ? &Sesiones[SesionEditor] : nullptr;
  if (s) {
    wwDBLookupComboDlgProfesLib->setEditText(CodigoReasignado(FichasProfesores, CapProfesores, s->ProfesorReasignado));
    wwDBLookupComboDlgGruposLib->setEditText(CodigoReasignado(FichasGrupos, CapGrupos, s->GrupoReasignado));
    wwDBLookupComboDlgAulasLib->setEditText(CodigoReasignado(FichasAulas, CapAulas, s->AulaReasignada));
  }
  // Only an unplaced session can be reassigned here.
  for (QComboBox* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
    c->setEnabled(s && s->Casilla < 0);
  if (s) {
    const std::string titulo = s->Disgregada ? Texto("SSesActDisg", "Sesión actual disgregada - Duración :")
                                             : Texto("SSesAct", "Sesión actual - Duración :");
    labses->setText(DeCp1252(titulo + " " + d.Duracion));
  } else {
    labses->clear();
    labdh->clear();
  }
  // A split needs more than one unit and no flexible connection.
  BDisgregar->setEnabled(s && s->Unidades > 1 && s->ConexionFlex == kNinguno);
}

void TFormEditarSesion1::AplicarReasignacionEditor() {
  // A placed session is skipped, in line with the boxes MostrarSesionEditor disables for it. Each
  // typed code goes with the label shown for it, in the order teacher, group, room.
  if (SesionValida(SesionEditor) && Sesiones[SesionEditor].Casilla < 0) {
    AplicarReasignacion(SesionEditor, {TextoDe(wwDBLookupComboDlgProfesLib), TextoDe(labProf),
                                       TextoDe(wwDBLookupComboDlgGruposLib), TextoDe(labGrup),
                                       TextoDe(wwDBLookupComboDlgAulasLib), TextoDe(labAula)});
  }
  // Tidies the description that BuscarSesionDescrita is about to use: a lone "." as duration
  // becomes empty, and the type keeps its first four characters without outer blanks, so " AB CD"
  // becomes "AB".
  if (std::strcmp(SesionDescrita.Duracion, ".") == 0) SesionDescrita.Duracion[0] = '\0';
  Copiar(SesionDescrita.Tipo, Recortado(TextoDe(labTipo).substr(0, 4)));
}

void TFormEditarSesion1::DataSourceAsigEditSesDataChange() {
  TwwTable* lineas = Lineas();
  // Does nothing during a refresh, nor when the range is empty and there is no row to read.
  if (RefrescandoEditor || !lineas || !lineas->Active() || lineas->IsEmpty()) return;
  TSesionDescrita& d = SesionDescrita;
  Copiar(d.Asignatura, lineas->FieldByName("ASIG").AsString());
  Copiar(d.Profesor, lineas->FieldByName("PROF").AsString());
  Copiar(d.Grupo, lineas->FieldByName("GRUP").AsString());
  Copiar(d.Aula, lineas->FieldByName("AULA0").AsString());
  // The duration is the first character of SESI, so "32" gives "3".
  Copiar(d.Duracion, lineas->FieldByName("SESI").AsString().substr(0, 1));
  // If the search from session 0 fails, SesionEditor stays -1, which disables the boxes and the
  // split button, and SesionEditada keeps its value.
  SesionEditor = -1;
  const int hallada = BuscarSesionDescrita(0);
  if (hallada >= 0) SesionEditor = SesionEditada = hallada;
  MostrarSesionEditor();
}

void TFormEditarSesion1::BOtraSesionClick() {
  AplicarReasignacionEditor();
  if (DescripcionVacia()) return;
  // The search needs a starting number, so "none" becomes 0. The described session is found first,
  // then the next one like it; if there is no next one the page is not redrawn.
  if (SesionEditor < 0) SesionEditor = 0;
  SesionEncontrada = BuscarSesionDescrita(SesionEditor);
  if (SesionEncontrada >= 0) SesionEditor = SesionEncontrada;
  SesionEncontrada = SiguienteSesionIgual(SesionEditor);
  if (SesionEncontrada >= 0) {
    SesionEditor = SesionEncontrada;
    SesionEditada = SesionEditor;
    MostrarSesionEditor();
  }
}

void TFormEditarSesion1::BOtraAsigClick() {
  // The lambda gives the search a way to apply what is typed for the session being left. An empty
  // result leaves the editor as it is.
  const std::optional<int> sucesora =
      BuscarSesionConDialogo(this, SesionEditor, SesionEncontrada, [this] { AplicarReasignacionEditor(); });
  if (!sucesora) return;
  SesionEditor = *sucesora;
  MostrarSesionEditor();
  // Must precede MostrarEditorSesion, which copies SesionEditada over SesionEditor.
  SesionEditada = SesionEditor;
  MostrarEditorSesion();
}

void TFormEditarSesion1::BLimpiarClick() {
  SesionPegar = SesionEditor = -1;
  TSesionDescrita& d = SesionDescrita;
  for (char* campo : {d.Asignatura, d.Profesor, d.Grupo, d.Aula, d.ProfesorVarios, d.AulaVarias}) campo[0] = '\0';
  MostrarSesionEditor();
  // Both grids stay hidden until BuscarFilaDeSesion shows them for a session.
  DBGridAsig->hide();
  DGConex->hide();
}

void TFormEditarSesion1::BDisgregarClick() {
  if (SesionEditor < 0) return;
  DisgregarSesion(SesionEditor);
  DGConex->viewport()->update();
  SolucionModificada = 1;
}

void TFormEditarSesion1::BCerrarClick() {
  AplicarReasignacionEditor();
  SesionEncontrada = BuscarSesionDescrita(SesionEditor);
  if (SesionEncontrada >= 0) SesionEditor = SesionEncontrada;
  if (!SesionValida(SesionEditor)) return;
  // Real members of the chain whose teacher is kVarios, with neither a chosen nor a reassigned
  // one, get a teacher through AsignarProfesorVarios. The callback returns true on both paths, so
  // no member ends the walk early.
  RecorrerCadena(SesionEditor, [](int j) {
    TSesion& x = Sesiones[j];
    if (!EsMiembroReal(x)) return true;
    // A negative choice would fail the >= kVarios test below, so it is turned into kNinguno first.
    if (x.ProfesorElegido < 0) x.ProfesorElegido = kNinguno;
    if (x.Profesor == kVarios && x.ProfesorElegido >= kVarios && x.ProfesorReasignado >= kVarios)
      AsignarProfesorVarios(j, 0);
    return true;
  });
}

void TFormEditarSesion1::BAyudaClick() { plataforma::AbrirAyuda(ArchivoAyuda(), 1064); }

// The leading :: picks the free function, which the member of the same name would otherwise hide.
void TFormEditarSesion1::BOKTextosClick() {
  ::BOKTextosClick(this);
}

void TFormEditarSesion1::wwDBLookupComboDlgTextoExit(int caja) {
  SalirTextoEditor(this, caja);
  TraducirEditorSesion();
}

// ---------------------------------------------------------------------------------------

namespace {

int AbrirEditor(TMarcoSoluc* marco, int dia, int franja, int entidad) {
  // The editor lives on the stack and exec blocks until it closes, so the global pointer holds for
  // that time and the destructor clears it.
  TFormEditarSesion1 editor(marco);
  FormEditarSesion1 = &editor;
  if (ServiciosMarco.Traducir) ServiciosMarco.Traducir(&editor);
  // The cell has to be known before exec, whose show event fills the tabs. Without a frame the
  // entity array is null.
  editor.FichasCelda = marco ? marco->Estado.FichasVista : nullptr;
  editor.EntidadCelda = entidad;
  editor.DiaCelda = dia;
  editor.MediaHoraCelda = franja;
  return editor.exec();
}

}  // namespace

void EditarSesionMarco(TMarcoSoluc* marco, int dia, int franja, int entidad) { AbrirEditor(marco, dia, franja, entidad); }

void TMarcoSoluc::MEditar2Click() {
  if (!ListaDePagina(this)) return;
  // TextoActual becomes -1 so that a text left from before does not take the page from the
  // session. A list row has no cell, hence day 0 and slot 0; the frame's copy command runs once
  // the editor has closed.
  SesionEditada = SesionInformeActual(this);
  TextoActual = -1;
  AbrirEditor(this, 0, 0, Estado.EntidadVista);
  MCopiar1Click(this);
}

