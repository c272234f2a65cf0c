/*
 * Two dialogs edit work tables in a grid, one block of rows at a time, on a common base. The base
 * constructor opens the table, builds the controls and fills the combo box with the block names
 * found in the rows. Each derived constructor then labels the fields, binds the grid, applies the
 * first filter through CBMostrarChange and places the window. Later changes of the combo box
 * filter the same table again. Closing goes through done, which settles the pending row before the
 * dialog ends.
 */
#include "grupos/organiser/gui/editores_tipos.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"

using plataforma::DeCp1252;

TEdiTiposForm2* EdiTiposForm2 = nullptr;
TEdiTipGrupForm2* EdiTipGrupForm2 = nullptr;

namespace {
// Entry 0 of the combo box. CBMostrarChange knows it by that position and not by its text.
constexpr const char* kTodos = "Todos";
}

// Leaves the grid without a table and the rows unfiltered; the derived constructor must do both,
// since the columns and their labels differ.
TEditorTrabajo::TEditorTrabajo(QWidget* dueno, const char* nombre, const char* tabla, const char* campo,
                               const char* etiqueta, const std::string& inicial, const char* cabecera,
                               const char* campoCabecera)
    : QDialog(dueno), campo_(campo), campoCabecera_(campoCabecera) {
  setObjectName(QString::fromLatin1(nombre));
  Tabla = std::make_unique<TTablaGrupos>(tabla, "N");
  auto* capa = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  barra->addWidget(plataforma::Componente<QLabel>(this, "LabMostrar", etiqueta));
  CBMostrar = plataforma::Nombrado(new QComboBox(this), "CBMostrar");
  barra->addWidget(CBMostrar);
  barra->addStretch();
  BCerrar = plataforma::Componente<QPushButton>(this, "BCerrar", "&Cerrar edición");
  barra->addWidget(BCerrar);
  capa->addLayout(barra);
  LabCabecera = plataforma::Componente<QLabel>(this, "LabCabecera", cabecera);
  capa->addWidget(LabCabecera);
  Rejilla = plataforma::Nombrado(new plataforma::RejillaDatos(this), "DBGrid1");
  capa->addWidget(Rejilla);
  // The heading stays over the subject columns as they are widened or scrolled.
  connect(Rejilla->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { SeguirCabecera(); });
  connect(Rejilla->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { SeguirCabecera(); });
  connect(Rejilla->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { SeguirCabecera(); });

  std::vector<std::string> bloques{kTodos};
  // Runs before any filter is set, so every block is seen. Each name is kept once, in the order of
  // its first row.
  for (Tabla->First(); !Tabla->Eof(); Tabla->Next()) {
    const std::string v = Tabla->Txt(campo);
    if (std::find(bloques.begin(), bloques.end(), v) == bloques.end()) bloques.push_back(v);
  }
  for (const std::string& b : bloques) CBMostrar->addItem(DeCp1252(b));
  const int i = CBMostrar->findText(DeCp1252(inicial));
  // A block that has no rows in the table falls back to entry 0, which shows all of them.
  CBMostrar->setCurrentIndex(i >= 0 ? i : 0);
  // Connected after the first entry is chosen, so that choice does not fire the handler; this is
  // why the derived constructors call CBMostrarChange themselves.
  connect(CBMostrar, &QComboBox::currentIndexChanged, this, [this] { CBMostrarChange(); });
  connect(BCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

// The grid is a child widget and is deleted by the QWidget base, after the member Tabla is gone.
// Detaching it here keeps it from holding a destroyed table.
TEditorTrabajo::~TEditorTrabajo() { Rejilla->EstablecerTabla(nullptr); }

// Turns the position of the first subject column into an indent of the heading. With the column at
// 180 in the dialog and the label at 10 the indent is 170; a column scrolled off to the left would
// give a negative value, which becomes 0.
void TEditorTrabajo::SeguirCabecera() {
  const int columna = Rejilla->ColumnaDeCampo(campoCabecera_);
  // The header signals are connected before the derived constructor gives the grid its columns.
  if (columna < 0) return;
  const int x = Rejilla->mapTo(this, QPoint(Rejilla->viewport()->x() + Rejilla->columnViewportPosition(columna), 0)).x() -
                LabCabecera->x();
  LabCabecera->setIndent(std::max(0, x));
}

void TEditorTrabajo::Colocar(bool arriba) {
  // Over the workbench (the owner), 20 pixels from its left and 50 narrower than the screen:
  // its upper or its lower half. Frames count, so that the editor stays on the screen.
  QWidget* banco = parentWidget() ? parentWidget()->window() : nullptr;
  QScreen* pantalla = banco ? banco->screen() : QGuiApplication::primaryScreen();
  if (!pantalla) return;
  const QRect libre = pantalla->availableGeometry();
  const QRect marco = banco && banco->isVisible() ? banco->frameGeometry() : libre;
  const QRect interior = banco && banco->isVisible() ? banco->geometry() : libre;
  // move places the frame but resize sets the inside, so the frame's thickness, taken from the
  // workbench, is subtracted from the size. Without a visible workbench both differences are 0.
  const int alrededor = marco.height() - interior.height(), bordes = marco.width() - interior.width();
  const int mitad = marco.height() / 2;
  const int arribaY = arriba ? marco.top() : marco.top() + mitad;
  // bottom() is the last row inside the rectangle, hence the + 1. For a workbench 1000 high at the
  // top of a screen with 900 usable, the lower half starts at 500 and has 400 left; a frame of 30
  // leaves 370.
  const int alto = std::min(mitad, libre.bottom() + 1 - arribaY) - alrededor;
  move(libre.left() + 20, arribaY);
  resize(libre.width() - 50 - bordes, std::max(alto, 200));
}

void TEditorTrabajo::CBMostrarChange() {
  const std::string elegido = plataforma::ACp1252(CBMostrar->currentText());
  if (CBMostrar->currentIndex() <= 0) {
    Tabla->SetFiltered(false);
  } else {
    const std::string campo = campo_;
    // The filter keeps its own copies of the field and the value, since it is evaluated long after
    // this method has returned. The value was converted to code page 1252 to compare with the
    // table's text.
    Tabla->SetFilter([campo, elegido](plataforma::Tabla& t) { return t.FieldByName(campo).AsString() == elegido; });
    Tabla->SetFiltered(true);
  }
  Tabla->First();
}

void TEditorTrabajo::done(int resultado) {
  // The pending change of the current row is stored.
  if (Tabla->State() == plataforma::EstadoTabla::Edicion || Tabla->State() == plataforma::EstadoTabla::Insercion) {
    // Only a row reported as modified is stored; otherwise the edit or insertion is dropped.
    if (Tabla->Modified()) Tabla->Post();
    else Tabla->Cancel();
  }
  QDialog::done(resultado);
}

TEdiTiposForm2::TEdiTiposForm2(QWidget* dueno, const std::string& tnc, const std::string& asigs)
    : TEditorTrabajo(dueno, "EdiTiposForm2", "tipos2", "ASIGS", "Mostrar Tipo:", asigs, "ASIGNATURAS", "ASIG1"),
      tnc_(tnc) {
  plataforma::FijarContextoAyuda(this, 2007);
  setWindowTitle(DeCp1252("Edición de tipos en grupos"));
  {
    // New rows are numbered on from N in the last row of tipos: after 40 comes 41. An empty table
    // leaves the counter at 0, so the first new row gets 1.
    TTablaGrupos tipos("tipos", "TNC");
    if (!tipos.IsEmpty()) {
      tipos.Last();
      contador_ = tipos.Ent("N");
    }
  }
  // TNC, ASIGS and N are left out of the grid; the handlers below fill them in.
  std::vector<std::string> campos{"NALUM", "OPCION", "REPITE"};
  Tabla->FieldByName("NALUM").DisplayLabel = "Alum.";
  Tabla->FieldByName("OPCION").DisplayLabel = "Op";
  Tabla->FieldByName("REPITE").DisplayLabel = "Rep";
  for (int k = 1; k <= 20; ++k) {
    campos.push_back(Campo("ASIG", k));
    Tabla->FieldByName(Campo("ASIG", k)).DisplayLabel = std::to_string(k);
  }
  // Each subject cell is chosen from the course's subjects.
  asigcur_ = std::make_unique<TTablaGrupos>("asigcur", "ASIG");
  asigcur_->FiltrarCurso(tnc);
  for (int k = 1; k <= 20; ++k)
    Rejilla->FijarLista(Campo("ASIG", k), {.origen = [this] { return static_cast<plataforma::Tabla*>(asigcur_.get()); },
                                           .codigo = "ASIG",
                                           .nombre = ""});
  Tabla->OnNewRecord = [this](plataforma::Tabla&) { TTiposNewRecord(); };
  // Set again at every post, so an edited row also ends up with the TNC this dialog was opened
  // for.
  Tabla->BeforePost = [this](plataforma::Tabla& t) { t.FieldByName("TNC").SetAsString(tnc_); };
  Rejilla->FijarCasillas(true);
  Rejilla->EstablecerTabla(Tabla.get(), campos);
  CBMostrarChange();
  bloque_ = Tabla->IsEmpty() ? std::string() : Tabla->Txt("ASIGS");
  // Qt calls handlers in the order they were connected, so the base's filter change has already
  // run and the row read here belongs to the new block.
  connect(CBMostrar, &QComboBox::currentIndexChanged, this,
          [this] { bloque_ = Tabla->IsEmpty() ? std::string() : Tabla->Txt("ASIGS"); });
  Colocar(false);
}

// The counter rises when a row is begun, not when it is stored, so a cancelled row leaves a gap in
// the numbers.
void TEdiTiposForm2::TTiposNewRecord() {
  Tabla->Poner("TNC", tnc_);
  Tabla->Poner("ASIGS", bloque_);
  Tabla->Poner("N", ++contador_);
}

TEdiTipGrupForm2::TEdiTipGrupForm2(QWidget* dueno, const std::string& grupo)
    : TEditorTrabajo(dueno, "EdiTipGrupForm2", "tipgrup2", "GRUPO", "Mostrar grupo:", grupo,
                     "ASIGNATURA - DIVISIÓN - CONEXIÓN", "ASIG1") {
  plataforma::FijarContextoAyuda(this, 2008);
  setWindowTitle(DeCp1252("Edición de tipos en grupos"));
  std::vector<std::string> campos{"NALUM", "GRUPO", "OPCION", "REPITE"};
  Tabla->FieldByName("NALUM").DisplayLabel = "Alum.";
  Tabla->FieldByName("GRUPO").DisplayLabel = "Gru";
  Tabla->FieldByName("OPCION").DisplayLabel = "Op";
  Tabla->FieldByName("REPITE").DisplayLabel = "Rep";
  // Three columns per subject, in the order the heading names them, which makes 60 after the first
  // four.
  for (int k = 1; k <= 20; ++k) {
    campos.push_back(Campo("ASIG", k));
    campos.push_back(Campo("DIV", k));
    campos.push_back(Campo("CON", k));
    Tabla->FieldByName(Campo("ASIG", k)).DisplayLabel = "As" + std::to_string(k);
    Tabla->FieldByName(Campo("DIV", k)).DisplayLabel = "d";
    Tabla->FieldByName(Campo("CON", k)).DisplayLabel = "c";
  }
  Rejilla->FijarCasillas(true);
  Rejilla->EstablecerTabla(Tabla.get(), campos);
  // Only the divisions and connections are edited; the other cells are painted silver.
  for (const std::string& c : campos)
    if (c.rfind("DIV", 0) != 0 && c.rfind("CON", 0) != 0) Rejilla->FijarColumnaSoloLectura(c, true);
  // rfind at position 0 is a test of the prefix: only the ASIG columns get this background, and
  // the other read-only ones keep theirs.
  Rejilla->CalcCellColors = [](const std::string& campo, int, bool, bool, QColor& fondo, QColor&) {
    if (campo.rfind("AS", 0) == 0) fondo = QColor(192, 192, 192);
  };
  CBMostrarChange();
  // The upper half, while the editor of unplaced types takes the lower one, so both can be seen
  // together.
  Colocar(true);
}
