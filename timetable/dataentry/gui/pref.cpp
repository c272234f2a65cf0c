/*
 * Runs the tool window that shows and edits the weekly preference pattern of one group, teacher or
 * room, or shows that of one subject line. A feed method fills the working buffers, and
 * CargarPreferencias must then be called to build the visible pattern, the heading, the hour
 * counts and the grid. Three buffers of equal layout carry the state: CuadroPref holds the cells
 * set by hand, CuadroMacroPref those produced by the preference text, and CuadroVistaPref what is
 * painted. Keys pass through the event filter into these buffers. Losing focus sends cells and
 * text back to the current table row and the in-memory record. The two docking functions at the
 * top place or hide a tool window inside a panel.
 */
#include "timetable/dataentry/gui/pref.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/color.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/data/globales.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::DeCp1252;

// With TablaEntidadActual unset, gridPrefExit and the entity branch of EditPrefExit find no table
// and leave the stored entity as it was.
TServiciosHerramientas ServiciosHerramientas;
QString TituloPref;

// ---------------------------------------------------------------------------------------
// Docking

QWidget* AcoplarHerramienta(QWidget*& ventana, QWidget* principal, QWidget* panel,
                            const std::function<QWidget*(QWidget* owner)>& crear) {
  // The caller's pointer is filled here and reused on later calls, so the window is built once. If
  // the creator returns null the pointer stays null and the next call tries again.
  if (!ventana) ventana = crear(principal);
  if (!ventana) return nullptr;
  if (panel && ventana->parentWidget() != panel) {
    ventana->setParent(panel, Qt::Widget);  // no border: a child of the panel
    if (panel->layout()) panel->layout()->addWidget(ventana);
  }
  // setParent() leaves a widget hidden, so it must be shown again even if it was visible before
  // the move.
  ventana->show();
  return ventana;
}

void OcultarHerramienta(QWidget* ventana) {
  if (ventana) ventana->hide();
}

// ---------------------------------------------------------------------------------------

namespace {

// Seven days of two half hours; the count is fixed, and FormCreate hides the columns that the
// current settings do not use.
constexpr int kColumnasRejilla = 14;
constexpr int kErrorValidacion = 32769;
// Each string is both the set of codes a cell accepts and the order in which the space bar steps
// through them.
constexpr const char* kCicloPersona = ".pxzado";
constexpr const char* kCicloAula = ".pxzado123456789";

int Usadas() { return CasillasSemana(); }

bool EsEntidad(char tipo) { return tipo == 'p' || tipo == 'g' || tipo == 'a'; }

const char* Ciclo(char tipo) { return tipo == 'a' ? kCicloAula : kCicloPersona; }

// strchr also finds the closing zero of the string, so '\0' has to be ruled out first.
bool Permitido(char tipo, char c) { return c != '\0' && std::strchr(Ciclo(tipo), c) != nullptr; }

struct TColores {
  QColor fondo, texto;
};

// Both '.' and the '\0' of a cell outside the week end in the default grey.
TColores ColoresDe(char c) {
  switch (c) {
    case 'p': return {QColor(128, 128, 128), Qt::white};
    case 'x': return {QColor(255, 0, 0), Qt::white};
    case 'z': return {QColor(128, 0, 128), Qt::white};
    case 'a': return {QColor(255, 255, 0), Qt::black};
    case 'd': return {QColor(0, 255, 255), Qt::black};
    case 'o': return {QColor(0, 0, 128), Qt::white};
    default:
      if (c >= '1' && c <= '9') return {Qt::black, Qt::white};
      return {QColor(192, 192, 192), Qt::black};
  }
}

// The legend: one swatch per code (rooms add the capacity digits).
QPixmap Leyenda(bool digitos) {
  const std::string codigos = Ciclo(digitos ? 'a' : 'p');
  // The last of the 7 swatches starts at 6 * 11 + 2 = 68 and the last of the 16 at 15 * 11 + 2 =
  // 167, so both fit. Recuento fixes the label to the same 82 and 186, and the two places must
  // change together.
  QPixmap imagen(digitos ? 186 : 82, 30);
  imagen.fill(Qt::white);
  QPainter pintor(&imagen);
  const int ancho = 11;
  for (std::size_t k = 0; k < codigos.size(); ++k) {
    const QRect r(static_cast<int>(k) * ancho + 2, 8, ancho - 1, 14);
    const TColores colores = ColoresDe(codigos[k]);
    pintor.fillRect(r, colores.fondo);
    pintor.setPen(colores.texto);
    pintor.drawText(r, Qt::AlignCenter, QString(QLatin1Char(codigos[k])));
  }
  return imagen;
}

// The text of a dBase field without the ends a multi-line edit does not keep.
QString TextoEdicion(const char* texto) {
  return DeCp1252(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
// Line ends are first reduced to a bare newline; otherwise a "\r\n" already present would come out
// as "\r\r\n".
std::string TextoDeEdicion(const QString& texto) {
  QString t = texto;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return ACp1252(t);
}

// The result is always terminated and padded with zeros, and text that is too long is cut at
// tamano - 1. tamano must be at least 1, since 0 - 1 would wrap to a huge unsigned length.
void CopiarTexto(char* destino, std::size_t tamano, const std::string& texto) {
  std::memset(destino, 0, tamano);
  std::memcpy(destino, texto.data(), std::min(texto.size(), tamano - 1));
}

}  // namespace

TFormPref::TFormPref(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormPref"));
  plataforma::FijarContextoAyuda(this, 1036);
  setWindowTitle(DeCp1252("Preferencias"));
  // '.' stands for an empty cell. The patterns are filled and copied by length, not handled as
  // terminated strings.
  std::memset(CuadroPref, '.', kCasillas);
  std::memset(CuadroCopiaPref, '.', kCasillas);
  std::memset(CuadroVistaPref, '.', kCasillas);
  std::memset(CuadroMacroPref, '.', kCasillas);
  using plataforma::Componente;

  stNombre = Componente<QLabel>(this, "stNombre", "");
  stRecuento = Componente<QLabel>(this, "stRecuento", "");
  BCortar = Componente<QPushButton>(this, "BCortar", "Cortar");
  BCopiar = Componente<QPushButton>(this, "BCopiar", "Copiar");
  BPegar = Componente<QPushButton>(this, "BPegar", "Pegar");
  Draw3DMacroPref = plataforma::Nombrado(new QWidget(this), "Draw3DMacroPref");
  EditPref = plataforma::Nombrado(new QPlainTextEdit(Draw3DMacroPref), "EditPref");
  EditPref->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  EditPref->setTabChangesFocus(true);
  EditPref->setMaximumHeight(70);
  auto* capaMacro = new QVBoxLayout(Draw3DMacroPref);
  capaMacro->setContentsMargins(0, 0, 0, 0);
  capaMacro->addWidget(EditPref);
  gridPref = plataforma::Nombrado(new QTableWidget(this), "gridPref");
  gridPref->setColumnCount(kColumnasRejilla);
  // The grid has no cell editor of its own: typed characters are caught by eventFilter and go
  // through TeclaEnCelda.
  gridPref->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridPref->setSelectionMode(QAbstractItemView::SingleSelection);
  gridPref->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  gridPref->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  gridPref->horizontalHeader()->setDefaultSectionSize(20);
  gridPref->verticalHeader()->setDefaultSectionSize(18);
  gridPref->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  gridPref->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QStringList cabeceras;
  // Each day spreads its two letters over its two half-hour columns. With half hours off, the
  // second column is hidden and only the first letter remains.
  for (const char* letra : {"L", "u", "M", "a", "M", "i", "J", "u", "V", "i", "S", "a", "D", "o"})
    cabeceras << QString::fromLatin1(letra);
  gridPref->setHorizontalHeaderLabels(cabeceras);
  ImagePref = plataforma::Nombrado(new QLabel(this), "ImagePref");

  auto* botones = new QHBoxLayout;
  botones->addWidget(BCortar);
  botones->addWidget(BCopiar);
  botones->addWidget(BPegar);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(stNombre);
  capa->addWidget(stRecuento);
  capa->addLayout(botones);
  capa->addWidget(Draw3DMacroPref);
  capa->addWidget(gridPref);
  capa->addWidget(ImagePref);
  capa->addStretch(1);

  gridPref->installEventFilter(this);
  EditPref->installEventFilter(this);
  connect(BCortar, &QPushButton::clicked, this, &TFormPref::BCortarClick);
  connect(BCopiar, &QPushButton::clicked, this, &TFormPref::BCopiarClick);
  connect(BPegar, &QPushButton::clicked, this, &TFormPref::BPegarClick);
  connect(gridPref, &QTableWidget::currentCellChanged, this,
          [this](int fila, int columna) { gridPrefActiveCellChanged(fila + 1, columna + 1); });
  connect(EditPref, &QPlainTextEdit::textChanged, this, [this] {
    // At most 80 characters.
    if (EditPref->toPlainText().size() <= kLongPref) return;
    // Without the blocker, setPlainText would fire textChanged and enter this handler again.
    const QSignalBlocker bloqueo(EditPref);
    EditPref->setPlainText(EditPref->toPlainText().left(kLongPref));
    EditPref->moveCursor(QTextCursor::End);
  });
  // Leaving the window writes the pattern and the macro text back.
  foco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    // A move between two children is not a departure; the FocusOut cases of eventFilter deal with
    // that. A null new widget, as when the application loses the focus, does count as leaving.
    if (antes && isAncestorOf(antes) && !(ahora && isAncestorOf(ahora))) FormDeactivate();
  });

  FormCreate();
  TraducirVentana(this);
  // Taken after the translation, because CargarPreferencias builds each window title from this
  // text plus the code of what is loaded.
  TituloPref = windowTitle();
}

// The focus leaves the children while they are destroyed: no more write-backs then.
TFormPref::~TFormPref() { disconnect(foco_); }

void TFormPref::FormCreate() {
  gridPref->setRowCount(NumHoras);
  QStringList horas;
  for (int h = 1; h <= NumHoras; ++h) horas << QString::number(h);
  gridPref->setVerticalHeaderLabels(horas);
  // The hour headings as wide as their numbers need, and the grid's frame: no day is cut.
  int ancho = gridPref->verticalHeader()->sizeHint().width() + 2 * gridPref->frameWidth();
  for (int c = 1; c <= kColumnasRejilla; ++c) {
    // With NumDias 5 and half hours off, columns 1, 3, 5, 7 and 9 stay visible; with half hours
    // on, columns 1 to 10 do.
    const bool oculta = (UsarMediasHoras == 0 && c % 2 == 0) || c > 2 * NumDias;
    gridPref->setColumnHidden(c - 1, oculta);
    if (!oculta) ancho += gridPref->columnWidth(c - 1);
  }
  for (int f = 0; f < NumHoras; ++f)
    for (int c = 0; c < kColumnasRejilla; ++c)
      if (!gridPref->item(f, c)) gridPref->setItem(f, c, new QTableWidgetItem);
  // One row more than NumHoras makes room for the heading. The scroll bars are off, so a cell
  // outside this size could not be reached by scrolling.
  gridPref->setFixedSize(ancho + 5, gridPref->verticalHeader()->defaultSectionSize() * (NumHoras + 1) + 5);
  // Nothing has been copied yet; BCopiarClick enables the button.
  BPegar->setEnabled(false);
}

void TFormPref::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  FormActivate();
}

// Runs on every show, so a change of UsarMacrosPref takes effect the next time the window appears.
void TFormPref::FormActivate() { Draw3DMacroPref->setVisible(UsarMacrosPref != 0); }

// The cells go first: EditPrefExit ends by reloading the whole view from what both steps have left
// in the buffers.
void TFormPref::FormDeactivate() {
  gridPrefExit();
  EditPrefExit();
}

// Takes a 1-based row and column and returns the position in a pattern, or -1 outside the week.
// Cells are stored day by day, then by hour, then by half. With NumHoras 6, row 3 and column 4
// give day 1 and half 1, so (1 * 6 + 2) * 2 + 1 = 17.
int TFormPref::IndiceCelda(int fila, int columna) {
  if (fila < 1 || fila > NumHoras || columna < 1 || columna > 2 * NumDias) return -1;
  const int dia = (columna - 1) / 2, media = (columna - 1) % 2;
  return (dia * NumHoras + fila - 1) * 2 + media;
}

// ---------------------------------------------------------------------------------------
// Feeds

void TFormPref::AlimentarNada() {
  // Type 0 means nothing is loaded: EntidadPref returns null, the exit methods store nothing, and
  // CargarPreferencias draws an empty week.
  TipoPref = 0;
  AsignaturaPref = nullptr;
  std::memset(CodigoPref, 0, sizeof CodigoPref);
  std::memset(CuadroPref, '.', kCasillas);
  std::memset(TextoPref, 0, sizeof TextoPref);
}

// The type is set before the table is checked, so a closed or empty table still shows the right
// legend, with no code and an empty pattern.
void TFormPref::AlimentarEntidad(char tipo, plataforma::Tabla& tabla) {
  AlimentarNada();
  TipoPref = tipo;
  if (!tabla.Active() || tabla.IsEmpty()) return;
  CopiarTexto(CodigoPref, sizeof CodigoPref, transferencia::Campo(tabla, "ABREV"));
  CopiarTexto(TextoPref, kLongPref + 1, transferencia::Campo(tabla, "PREF"));
  // The pattern is kept in two fields and joined here, the reverse of the split in gridPrefExit.
  // If the stored text is shorter than the week, the remaining cells keep the '.' set by
  // AlimentarNada.
  const std::string cuadro = transferencia::Campo(tabla, "CUAD1") + transferencia::Campo(tabla, "CUAD2");
  std::memcpy(CuadroPref, cuadro.data(), std::min<std::size_t>(cuadro.size(), Usadas()));
}

// Keeps the pointer, not a copy, so the line must stay valid until the next feed. CuadroPref stays
// empty here; CargarPreferencias fills it from the line.
void TFormPref::AlimentarLinea(TAsignatura* linea, const char* pref) {
  AlimentarNada();
  if (!linea) return;
  TipoPref = 's';
  AsignaturaPref = linea;
  CopiarTexto(CodigoPref, sizeof CodigoPref, transferencia::Texto(linea->ASIG));
  CopiarTexto(TextoPref, kLongPref + 1, pref ? pref : "");
}

// ---------------------------------------------------------------------------------------
// Loading

TEntidad* TFormPref::EntidadPref() const {
  // The record is searched again by CodigoPref on each call, so no pointer into the arrays is held
  // between calls. Subject lines, an unknown code and an index beyond the array's capacity give
  // null.
  TEntidad* fichas = nullptr;
  int cuenta = 0;
  switch (TipoPref) {
    case 'g': fichas = FichasGrupos, cuenta = NumGrupos; break;
    case 'p': fichas = FichasProfesores, cuenta = NumProfesores; break;
    case 'a': fichas = FichasAulas, cuenta = NumAulas; break;
    default: return nullptr;
  }
  const int i = transferencia::BuscarCodigo(fichas, cuenta, CodigoPref);
  return i >= 0 && i < cuenta && i < CapacidadFichas(fichas) ? &fichas[i] : nullptr;
}

// Rebuilds all that is displayed from the buffers, so it must run after a feed or a change of the
// preference text. It also sets MacrosActivasPref, which tells gridPrefDoneEdit whether cells may
// be changed.
void TFormPref::CargarPreferencias() {
  QString titulo = TituloPref + QStringLiteral(": ");
  std::memset(CuadroVistaPref, '.', kCasillas);
  MacrosActivasPref = 0;
  if (EsEntidad(TipoPref)) {
    std::memset(CuadroMacroPref, '.', kCasillas);
    char codigos[kLongCodigos] = {};
    TextoACodigos(codigos, TextoPref);
    EscribirCodigos(CuadroMacroPref, codigos, 1);
    // The codes from the text take precedence, and the manual cells show only where the text
    // leaves '.'. If the text gives 'x' and CuadroPref has 'p' in the same cell, 'x' is shown,
    // while 'p' stays stored and reappears once the text no longer covers the cell.
    std::memcpy(CuadroVistaPref, CuadroMacroPref, kCasillas);
    for (int i = 0; i < Usadas(); ++i)
      if (CuadroVistaPref[i] == '.') CuadroVistaPref[i] = CuadroPref[i];
    titulo += DeCp1252(transferencia::Texto(CodigoPref));
    MacrosActivasPref = 1;
  } else if (TipoPref == 's' && AsignaturaPref) {
    PatronAsignatura(*AsignaturaPref, CuadroVistaPref, 0);
    PatronAsignatura(*AsignaturaPref, CuadroVistaPref, 1);
    // For a line the three patterns are made equal, so gridPrefDoneEdit can undo a typed key by
    // copying the cell back from CuadroMacroPref.
    std::memcpy(CuadroPref, CuadroVistaPref, kCasillas);
    std::memcpy(CuadroMacroPref, CuadroVistaPref, kCasillas);
    titulo += DeCp1252(transferencia::Texto(AsignaturaPref->ASIG));
  } else {
    std::memset(CuadroMacroPref, '.', kCasillas);
  }
  MostrarTextoPref();
  setWindowTitle(titulo);
  Recuento();
  PintarRejilla();
}

void TFormPref::MostrarTextoPref() {
  const QSignalBlocker bloqueo(EditPref);
  EditPref->setPlainText(TextoEdicion(TextoPref));
}

// Shows three figures: the hours asked for by the subject lines, the hours found by HorasClase and
// the slots still allowed. The sums run in half hours and are halved only when printed, so 7
// appears as 3.5.
void TFormPref::Recuento() {
  const bool cargado = TipoPref != 0;
  ImagePref->setFixedWidth(!cargado ? 0 : TipoPref == 'a' ? 186 : 82);
  if (cargado) ImagePref->setPixmap(Leyenda(TipoPref == 'a'));

  double tot = 0, real = 0, disp = 0;  // half hours
  std::string nombre;
  const std::string codigo = transferencia::Texto(CodigoPref);
  if (EsEntidad(TipoPref)) {
    for (int l = 0; l < NumAsignaturas && l < CapAsignaturas; ++l) {
      const TAsignatura& a = Asignaturas[l];
      if (a.Indice >= kNinguno || a.ASIG[0] == '\0') continue;
      // For a room, only the first entry of the line's AULA list is compared.
      const char* campo = TipoPref == 'p' ? a.PROF : TipoPref == 'g' ? a.GRUP : a.AULA[0];
      if (codigo == campo) tot += LeerHoras(a.NHORAS);
    }
    if (TipoPref == 'p') {
      for (int r = 0; r < NumAsigProf && r < CapAsigProf; ++r) {
        const TAsigProf& f = AsigProfs[r];
        if (f.Indice >= kNinguno) continue;
        // One record can name the teacher in several slots, and each match adds the subject's
        // hours times that slot's group count. A subject of 6 half hours with NGR 2 adds 12,
        // printed as 6.0.
        for (int k = 0; k < 10; ++k)
          if (codigo == transferencia::Texto(f.PR[k]))
            tot += HorasAsigNivelCurso(f.ASIG, f.NIVEL, f.CURSO) * f.NGR[k];
      }
    }
    if (const TEntidad* e = EntidadPref()) {
      const int tipo = TipoPref == 'g' ? 1 : TipoPref == 'p' ? 2 : 3;
      // The index comes from pointer subtraction, so the array chosen here must be the one
      // EntidadPref searched for the same type.
      real = HorasClase(tipo, static_cast<int>(e - (tipo == 1 ? FichasGrupos : tipo == 2 ? FichasProfesores : FichasAulas)));
      disp = HuecosPermitidos(e->CuadroHorario, e->CodigosPref);
      nombre = codigo + " >> ";
      if (TipoPref == 'g')
        nombre += transferencia::Texto(e->G.TURNO) + " " + transferencia::Texto(e->G.NIVEL) + " " +
                  transferencia::Texto(e->G.CURSO) + " " + transferencia::Texto(e->G.GRUPO);
      else
        nombre += transferencia::Texto(e->NOMBRE);
    }
  } else if (TipoPref == 's' && AsignaturaPref) {
    // A line has no separate count of placed hours, so both figures show its own NHORAS.
    tot = real = LeerHoras(AsignaturaPref->NHORAS);
    char codigos[kLongCodigos] = {};
    char texto[kLongTextoPref] = {};
    // Copying one byte less than the zeroed buffer holds keeps the text terminated.
    std::memcpy(texto, TextoPref, sizeof texto - 1);
    TextoACodigos(codigos, texto);
    disp = HuecosPermitidos(CuadroVistaPref, codigos);
    const int n = AsignaturaPref->NombreAsig;
    if (n >= 0 && n < CapNombresAsig && NombresAsig[n].Indice < kNinguno)
      nombre = transferencia::Texto(AsignaturaPref->ASIG) + " >> " + transferencia::Texto(NombresAsig[n].NOMBRE);
  }
  stNombre->setText(DeCp1252(nombre));

  char tTot[kLongitudMensaje], tReal[kLongitudMensaje], tDisp[kLongitudMensaje];
  TextoIdioma("STot", "Tot", tTot);
  TextoIdioma("SReal", "Real", tReal);
  TextoIdioma("SDisp", "Disp", tDisp);
  char recuento[3 * kLongitudMensaje + 64];
  std::snprintf(recuento, sizeof recuento, "%s:%3.1f %s:%3.1f %s:%3.1f ", tTot, tot * 0.5, tReal,
                real * 0.5, tDisp, disp * 0.5);
  stRecuento->setText(DeCp1252(recuento));
}

// ---------------------------------------------------------------------------------------
// The grid

char TFormPref::gridPrefGetCellData(int fila, int columna) const {
  // '\0' tells a cell outside the week from an empty one, which is '.'; PintarRejilla leaves the
  // former without text.
  const int i = IndiceCelda(fila, columna);
  return i < 0 ? '\0' : CuadroVistaPref[i];
}

void TFormPref::gridPrefGetCellAttributes(int fila, int columna, QColor& fondo, QColor& texto) const {
  const TColores colores = ColoresDe(gridPrefGetCellData(fila, columna));
  fondo = colores.fondo;
  texto = colores.texto;
}

void TFormPref::PintarRejilla() {
  for (int f = 1; f <= gridPref->rowCount(); ++f)
    for (int c = 1; c <= kColumnasRejilla; ++c) {
      QTableWidgetItem* item = gridPref->item(f - 1, c - 1);
      if (!item) continue;
      const char dato = gridPrefGetCellData(f, c);
      QColor fondo, texto;
      gridPrefGetCellAttributes(f, c, fondo, texto);
      item->setText(dato ? QString(QLatin1Char(dato)) : QString());
      item->setBackground(fondo);
      item->setForeground(texto);
      item->setTextAlignment(Qt::AlignCenter);
    }
}

// Changes the key in place, and TeclaEnCelda acts on the result: 0 means ignore, '\r' means the
// move has already been made, and anything else is the code to store.
void TFormPref::OvcTCFieldKeyPress(char& tecla) {
  DatosModificados = 1;
  avanceArmado_ = true;
  const int i = IndiceCelda(gridPref->currentRow() + 1, gridPref->currentColumn() + 1);
  if (tecla == ' ') {
    if (i < 0) {
      tecla = 0;
      return;
    }
    const char* ciclo = Ciclo(TipoPref);
    // Takes the next code of the cycle; the last one, or a code not in the cycle, goes back to
    // '.'. After 'z' comes 'a'; after 'o' comes '.' for a teacher but '1' for a room.
    const char* p = std::strchr(ciclo, CuadroVistaPref[i]);
    tecla = p && p[1] ? p[1] : '.';
    CuadroVistaPref[i] = tecla;
    PintarRejilla();
    // Space must not move on, so that repeated presses keep cycling the same cell.
    avanceArmado_ = false;
    return;
  }
  // The second test is needed because strchr would also match a zero key.
  if (std::strchr("PXZADO", tecla) && tecla) tecla = static_cast<char>(tecla - 'A' + 'a');
  if (tecla == '\r') {
    Avanzar();
    return;
  }
  // For an entity, a key that is not a valid code clears the cell. For a line the key is left as
  // typed, since gridPrefDoneEdit discards it anyway.
  if (TipoPref != 's' && !Permitido(TipoPref, tecla)) tecla = '.';
}

// The flag works once: a key press arms it, and the first change after that uses it up and moves
// the cursor.
void TFormPref::OvcTCFieldChange() {
  if (!avanceArmado_) return;
  avanceArmado_ = false;
  Avanzar();
}

// Moves across the days at the same hour, then to the first day of the next hour, and stays put on
// the last cell.
void TFormPref::Avanzar() {
  const int fila = gridPref->currentRow() + 1, columna = gridPref->currentColumn() + 1;
  // Last visible column: with NumDias 5 it is 10 with half hours and 9 without, as column 10 is
  // then hidden.
  const int ultima = UsarMediasHoras ? 2 * NumDias : 2 * NumDias - 1;
  int f = fila, c = columna;
  if (columna >= ultima) {
    if (fila >= NumHoras) return;  // the last cell of the week
    f = fila + 1;
    c = 1;
  } else {
    // Goes past hidden half-hour columns, so without half hours column 1 leads to column 3.
    c = columna + 1;
    while (c <= kColumnasRejilla && gridPref->isColumnHidden(c - 1)) ++c;
  }
  gridPref->setCurrentCell(f - 1, c - 1);
}

int TFormPref::OvcTCFieldUserValidation(char c) const {
  if (EsEntidad(TipoPref) && !Permitido(TipoPref, c)) return kErrorValidacion;
  return 0;
}

void TFormPref::OvcTCFieldError(int codigo) {
  if (codigo == kErrorValidacion) QApplication::beep();
}

// Settles a cell whose new code is already in CuadroVistaPref: it is either accepted into
// CuadroPref or replaced by the code that rules there.
void TFormPref::gridPrefDoneEdit(int fila, int columna) {
  const int i = IndiceCelda(fila, columna);
  if (i < 0) return;
  if (!MacrosActivasPref) {
    CuadroVistaPref[i] = CuadroMacroPref[i];  // a line's pattern is not edited here
  } else if (CuadroMacroPref[i] == '.') {
    CuadroPref[i] = CuadroVistaPref[i];
    // Without half hours only the first half of each hour can be reached, so its code is copied to
    // the second half to keep the hour whole. Row 1, column 1 writes positions 0 and 1.
    if (!UsarMediasHoras && i + 1 < kCasillas) CuadroPref[i + 1] = CuadroVistaPref[i];
  } else {
    CuadroVistaPref[i] = CuadroMacroPref[i];  // the macro text rules the cell
  }
}

void TFormPref::gridPrefActiveCellChanged(int, int) {}

// Full path of one typed key: translate, validate, store, settle, paint, advance. gridPrefDoneEdit
// must come before painting because it may put the old code back, and the move comes last because
// the steps before it work on the current cell.
void TFormPref::TeclaEnCelda(char tecla) {
  const int fila = gridPref->currentRow() + 1, columna = gridPref->currentColumn() + 1;
  const int i = IndiceCelda(fila, columna);
  OvcTCFieldKeyPress(tecla);
  if (i < 0 || tecla == 0 || tecla == '\r') return;
  if (const int error = OvcTCFieldUserValidation(tecla)) {
    OvcTCFieldError(error);
    return;
  }
  CuadroVistaPref[i] = tecla;
  gridPrefDoneEdit(fila, columna);
  PintarRejilla();
  OvcTCFieldChange();
}

void TFormPref::EditPrefKeyPress(char& tecla) {
  if (tecla == '"') tecla = kMedia;
}

// Returning true keeps a handled key from the widget, which would otherwise react to it as well.
// Focus events and other keys go on to normal handling.
bool TFormPref::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == gridPref) {
    if (evento->type() == QEvent::KeyPress) {
      auto* tecla = static_cast<QKeyEvent*>(evento);
      // Enter is tested by key code because its text is a control character, which the printable
      // test below rejects.
      if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        TeclaEnCelda('\r');
        return true;
      }
      const std::string texto = ACp1252(tecla->text());
      // Arrows and other keys without printable text stay with the grid for navigation. The cast
      // matters where char is signed: accented codes above 127 would otherwise be negative and
      // fail the test.
      if (texto.size() == 1 && static_cast<unsigned char>(texto[0]) >= ' ') {
        TeclaEnCelda(texto[0]);
        return true;
      }
    } else if (evento->type() == QEvent::FocusOut) {
      gridPrefExit();
    }
  } else if (objeto == EditPref) {
    if (evento->type() == QEvent::KeyPress) {
      auto* tecla = static_cast<QKeyEvent*>(evento);
      const std::string texto = ACp1252(tecla->text());
      if (texto == "\"") {
        char c = texto[0];
        EditPrefKeyPress(c);
        // The original key event is swallowed, so the replacement character has to be inserted by
        // hand.
        EditPref->insertPlainText(DeCp1252(std::string(1, c)));
        return true;
      }
    } else if (evento->type() == QEvent::FocusOut) {
      EditPrefExit();
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------------------
// Writing back

void TFormPref::gridPrefExit() {
  // Lines have no cell pattern of their own to store. For entities, the row written is the table's
  // current one while the in-memory record is found through CodigoPref, so both must still refer
  // to the entity that was fed.
  if (!EsEntidad(TipoPref)) return;
  plataforma::Tabla* tabla = ServiciosHerramientas.TablaEntidadActual ? ServiciosHerramientas.TablaEntidadActual() : nullptr;
  if (!tabla || !tabla->Active() || tabla->IsEmpty()) return;
  transferencia::CargandoTablas cargando;
  // Remembered before Edit and Post, so that at the end the flag reflects only earlier changes or
  // a real difference in the fields, not the act of saving.
  const int modificados = DatosModificados;
  const int n = Usadas();
  // CUAD1 takes the first 200 cells and CUAD2 the rest: 168 cells leave CUAD2 empty, and 336 are
  // split into 200 and 136.
  const std::string cuad1(CuadroPref, std::min(n, 200));
  const std::string cuad2 = n > 200 ? std::string(CuadroPref + 200, n - 200) : std::string();
  const bool cambio = transferencia::Campo(*tabla, "CUAD1") != cuad1 || transferencia::Campo(*tabla, "CUAD2") != cuad2;
  tabla->Edit();
  transferencia::PonerTexto(*tabla, "CUAD1", cuad1);
  transferencia::PonerTexto(*tabla, "CUAD2", cuad2);
  tabla->Post();
  if (TEntidad* e = EntidadPref()) std::memcpy(e->CuadroHorario, CuadroPref, n);
  DatosModificados = modificados || cambio ? 1 : 0;
}

// Takes the text from the editor, removes what the type may not use, turns it into codes, and
// stores text and codes. The result is then reloaded, since new codes change which cells the text
// covers.
void TFormPref::EditPrefExit() {
  char texto[kLongTextoPref] = {};
  CopiarTexto(texto, sizeof texto, TextoDeEdicion(EditPref->toPlainText()));
  const int n = static_cast<int>(std::min<std::size_t>(std::strlen(texto), kLongPref));
  // "---" is as long as "alt", so the other positions and n stay valid.
  if (TipoPref != 's') {
    // Only subject lines may ask for alternation.
    for (int p = 0; p + 3 <= n; ++p)
      if (plataforma::IgualesSinCaso(std::string_view(texto + p, 3), "alt")) std::memcpy(texto + p, "---", 3);
  }
  // In "L3(" the bracket is at 2 and the digit at 1, so positions 0 to 2 become spaces. The lower
  // limit of 0 covers a digit at the very start.
  if (TipoPref != 'a') {
    // Capacity codes belong to rooms: the day letter, the digit and the bracket go.
    for (int p = 1; p < n; ++p)
      if (texto[p] == '(' && texto[p - 1] >= '1' && texto[p - 1] <= '9')
        for (int q = std::max(0, p - 2); q <= p; ++q) texto[q] = ' ';
  }
  char codigos[kLongCodigos] = {};
  TextoACodigos(codigos, texto);
  // Writing the text back from the codes makes the stored text agree with the stored codes; the
  // editor shows this form after the reload.
  CodigosATexto(codigos, TextoPref);
  const std::string pref(TextoPref, std::min<std::size_t>(std::strlen(TextoPref), kLongPref));

  transferencia::CargandoTablas cargando;
  const int modificados = DatosModificados;
  bool cambio = false;
  if (TipoPref == 's') {
    plataforma::Tabla* t = DataMod ? &DataMod->TablaAsig : nullptr;
    if (t && t->Active() && !t->IsEmpty()) {
      cambio = transferencia::Campo(*t, "PREF") != pref;
      t->Edit();
      transferencia::PonerTexto(*t, "PREF", pref);
      t->Post();
    }
    // The line in memory gets its codes even when the table is closed; an entity is updated only
    // when there is a current row.
    if (AsignaturaPref) std::memcpy(AsignaturaPref->CodigosPref, codigos, kLongCodigos);
  } else if (EsEntidad(TipoPref)) {
    plataforma::Tabla* t = ServiciosHerramientas.TablaEntidadActual ? ServiciosHerramientas.TablaEntidadActual() : nullptr;
    if (t && t->Active() && !t->IsEmpty()) {
      cambio = transferencia::Campo(*t, "PREF") != pref;
      t->Edit();
      // The field is written only if the table really entered an editing state after Edit().
      if (t->State() == plataforma::EstadoTabla::Edicion || t->State() == plataforma::EstadoTabla::Insercion) {
        transferencia::PonerTexto(*t, "PREF", pref);
        t->Post();
      }
      if (TEntidad* e = EntidadPref()) std::memcpy(e->CodigosPref, codigos, kLongCodigos);
    }
  }
  // Must follow the storing of the codes, because Recuento reads them from the in-memory record to
  // count the free slots.
  CargarPreferencias();
  DatosModificados = modificados || cambio ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// The pattern clipboard

void TFormPref::BCopiarClick() {
  // Copies the manual cells and the text separately, not the combined view, so an entity's text
  // codes do not turn into manual cells when pasted. The copy survives a new feed and can be
  // pasted into another entity.
  std::memcpy(CuadroCopiaPref, CuadroPref, kCasillas);
  std::memcpy(TextoCopiaPref, TextoPref, kLongTextoPref);
  BPegar->setEnabled(true);
}

void TFormPref::BCortarClick() {
  BCopiarClick();
  std::memset(CuadroPref, '.', kCasillas);
  std::memset(TextoPref, 0, kLongTextoPref);
  // EditPrefExit reads the editor, not TextoPref, so the emptied text has to be shown first or the
  // old text would be stored again.
  MostrarTextoPref();
  EditPrefExit();
}

// Cells are stored before EditPrefExit reloads the view. On a line only the text has a lasting
// effect, because the reload overwrites CuadroPref with the line's own pattern. EditPrefExit also
// filters pasted text for the new type, so room capacity codes are dropped outside rooms.
void TFormPref::BPegarClick() {
  std::memcpy(CuadroPref, CuadroCopiaPref, kCasillas);
  std::memcpy(TextoPref, TextoCopiaPref, kLongTextoPref);
  if (TipoPref != 's') gridPrefExit();
  MostrarTextoPref();
  EditPrefExit();
}
