#include "platform/gui/rejilla.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <algorithm>
#include <map>
#include <set>

#include "platform/dialogos.h"
#include "platform/texto.h"

namespace plataforma {

// The rows and columns of the cursor as Qt sees them. The row count is the one the view was
// last told, so that the view never asks for rows it does not know of.
class ModeloTabla : public QAbstractTableModel {
 public:
  explicit ModeloTabla(RejillaDatos* rejilla) : QAbstractTableModel(rejilla), rejilla_(rejilla) {}
  ~ModeloTabla() override { Desconectar(); }

  void Conectar(Tabla* tabla, std::vector<std::string> campos) {
    beginResetModel();
    Desconectar();
    tabla_ = tabla;
    pedidos_ = std::move(campos);
    if (tabla_) suscripcion_ = tabla_->Subscribe([this](Aviso aviso) { Avisado(aviso); });
    LeerColumnas();
    endResetModel();
  }
  void Desconectar() {
    if (tabla_ && suscripcion_ >= 0) tabla_->Unsubscribe(suscripcion_);
    suscripcion_ = -1;
    tabla_ = nullptr;
  }

  // The columns and rows read again. The view is reset only when the columns changed (a
  // reset loses the current cell, the scroll position and the widths); rows that came or
  // went are inserted or removed. true when it was reset.
  bool Rehacer() {
    const std::vector<std::string> campos = campos_;
    const std::vector<int> indices = indices_;
    const std::vector<QString> titulos = titulos_;
    const int filas = filas_;
    LeerColumnas();
    if (tabla_ && tabla_->Active() && !campos.empty() && campos_ == campos && indices_ == indices) {
      const int nuevas = filas_;
      filas_ = filas;
      if (nuevas > filas) {
        beginInsertRows({}, filas, nuevas - 1);
        filas_ = nuevas;
        endInsertRows();
      } else if (nuevas < filas) {
        beginRemoveRows({}, nuevas, filas - 1);
        filas_ = nuevas;
        endRemoveRows();
      }
      if (titulos_ != titulos) {
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(campos_.size()) - 1);
        rejilla_->AnchoTitulos();
      }
      if (filas_ > 0) emit dataChanged(index(0, 0), index(filas_ - 1, static_cast<int>(campos_.size()) - 1));
      return false;
    }
    // The reset reads them again inside itself, as the view expects.
    campos_ = campos;
    indices_ = indices;
    titulos_ = titulos;
    filas_ = filas;
    beginResetModel();
    LeerColumnas();
    endResetModel();
    return true;
  }

  const std::vector<std::string>& Campos() const { return campos_; }
  std::set<std::string> soloLectura;
  std::map<std::string, std::pair<std::string, std::string>> casillas;  // field -> true, false
  bool todoSoloLectura = false;
  bool alFinal = false;  // the row being inserted was appended by moving past the last row
  bool casillasLogicas = false;  // every logical field shown as a check box

  int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : filas_; }
  int columnCount(const QModelIndex& padre = {}) const override {
    return padre.isValid() ? 0 : static_cast<int>(campos_.size());
  }

  QVariant data(const QModelIndex& i, int rol) const override {
    if (!Valida(i)) return {};
    const auto* casilla = Casilla(i.column());
    if (casilla ? rol != Qt::CheckStateRole : rol != Qt::DisplayRole && rol != Qt::EditRole) return {};
    std::string texto;
    if (i.row() == FilaInsertada()) {
      texto = tabla_->Fields(indices_[i.column()]).AsString();
    } else {
      const int fila = FilaDeTabla(i.row());
      if (fila < 0 || fila >= tabla_->RowCount()) return {};
      texto = tabla_->TextAt(fila, indices_[i.column()]);
    }
    if (casilla) return texto == casilla->first ? Qt::Checked : Qt::Unchecked;
    return DeCp1252(texto);
  }

  // The texts of a column shown as a check box (checked, unchecked), or null: a field
  // given its own, else a logical field when all of them are.
  const std::pair<std::string, std::string>* Casilla(int columna) const {
    static const std::pair<std::string, std::string> logica{"True", "False"};
    if (columna < 0 || columna >= static_cast<int>(campos_.size())) return nullptr;
    if (const auto c = casillas.find(campos_[columna]); c != casillas.end()) return &c->second;
    return casillasLogicas && tabla_->Fields(indices_[columna]).DataType() == TipoCampo::Boolean ? &logica : nullptr;
  }

  // The row being inserted is shown where the cursor was, before that row, until it is
  // posted or cancelled: -1 when none.
  int FilaInsertada() const {
    if (!tabla_ || !tabla_->Active() || tabla_->State() != EstadoTabla::Insercion) return -1;
    return alFinal ? tabla_->RowCount() : std::max(tabla_->CurrentRow(), 0);
  }
  // The table's row of a row of the grid (-1 for the row being inserted), and back.
  int FilaDeTabla(int fila) const {
    const int insertada = FilaInsertada();
    if (insertada < 0 || fila < insertada) return fila;
    return fila == insertada ? -1 : fila - 1;
  }
  int FilaDeVista(int fila) const {
    const int insertada = FilaInsertada();
    return insertada >= 0 && fila >= insertada ? fila + 1 : fila;
  }
  int FilasEnVista() const {
    if (!tabla_ || !tabla_->Active()) return 0;
    return tabla_->RowCount() + (FilaInsertada() >= 0 ? 1 : 0);
  }

  bool setData(const QModelIndex& i, const QVariant& valor, int rol) override {
    if (!Valida(i)) return false;
    std::string texto;
    if (const auto* casilla = Casilla(i.column())) {
      if (rol != Qt::CheckStateRole || (flags(i) & Qt::ItemIsUserCheckable) == 0) return false;
      texto = valor.toInt() == Qt::Checked ? casilla->first : casilla->second;
    } else {
      if (rol != Qt::EditRole || (flags(i) & Qt::ItemIsEditable) == 0) return false;
      texto = ACp1252(valor.toString());
    }
    const bool insertada = i.row() == FilaInsertada();
    // A row being inserted is stored with the first text typed into it, not before.
    if (insertada ? texto.empty() : texto == tabla_->TextAt(FilaDeTabla(i.row()), indices_[i.column()])) return true;
    escribiendo_ = true;
    avisado_ = false;
    bool escrito = false;
    try {
      if (insertada) {
        // Stored when the grid leaves the row, as one piece.
        tabla_->FieldByName(campos_[i.column()]).SetAsString(texto);
      } else {
        tabla_->GoToRow(FilaDeTabla(i.row()));
        tabla_->Edit();
        tabla_->FieldByName(campos_[i.column()]).SetAsString(texto);
        tabla_->Post();
      }
      escrito = true;
    } catch (const AbortoSilencioso&) {
      // The table's own event refused the row and told the user.
    } catch (const std::exception& e) {
      rejilla_->ErrorEdicion(e.what());
    }
    if (!escrito && !insertada && tabla_->Active() &&
        (tabla_->State() == EstadoTabla::Edicion || tabla_->State() == EstadoTabla::Insercion))
      tabla_->Cancel();
    escribiendo_ = false;
    // The post may have moved rows or added some: bring the view up to date once the
    // editor is closed.
    if (avisado_ || escrito) {
      QMetaObject::invokeMethod(this, [this] { Actualizar(); }, Qt::QueuedConnection);
    }
    return escrito;
  }

  Qt::ItemFlags flags(const QModelIndex& i) const override {
    if (!Valida(i)) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Campo& campo = tabla_->Fields(indices_[i.column()]);
    if (!todoSoloLectura && campo.Tipo() == Campo::Clase::Datos && !soloLectura.count(campos_[i.column()]))
      f |= Casilla(i.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
  }

  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override {
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= static_cast<int>(campos_.size()))
      return QAbstractTableModel::headerData(seccion, orientacion, rol);
    if (rol == Qt::DisplayRole) return titulos_[seccion];
    if (rol == Qt::ForegroundRole || rol == Qt::FontRole) {
      QFont fuente = rejilla_->horizontalHeader()->font();
      QColor color(Qt::black);
      if (rejilla_->CalcTitleAttributes) rejilla_->CalcTitleAttributes(campos_[seccion], fuente, color);
      if (rol == Qt::FontRole) return fuente;
      return color;
    }
    return {};
  }

  // Rows and data again from the cursor, and the current row.
  void Actualizar() {
    const int filas = FilasEnVista();
    if (filas != filas_ || columnasCambiadas_) {
      if (Rehacer()) rejilla_->Anchos();
    } else if (filas > 0 && !campos_.empty()) {
      emit dataChanged(index(0, 0), index(filas - 1, static_cast<int>(campos_.size()) - 1));
    }
    rejilla_->SeguirCursor();
  }

 private:
  bool Valida(const QModelIndex& i) const {
    return tabla_ && tabla_->Active() && i.isValid() && i.row() < filas_ &&
           i.column() < static_cast<int>(indices_.size());
  }

  void LeerColumnas() {
    campos_.clear();
    indices_.clear();
    titulos_.clear();
    columnasCambiadas_ = false;
    filas_ = FilasEnVista();
    if (!tabla_ || !tabla_->Active()) return;
    auto agregar = [this](Campo& campo) {
      campos_.push_back(campo.FieldName());
      indices_.push_back(campo.Index());
      const std::string etiqueta = campo.DisplayLabel.empty() ? campo.FieldName() : campo.DisplayLabel;
      titulos_.push_back(DeCp1252(etiqueta).replace(QLatin1Char('~'), QLatin1Char('\n')));
    };
    if (pedidos_.empty()) {
      for (int i = 0; i < tabla_->FieldCount(); ++i)
        if (tabla_->Fields(i).Visible) agregar(tabla_->Fields(i));
    } else {
      for (const std::string& nombre : pedidos_)
        if (Campo* campo = tabla_->FindField(nombre)) agregar(*campo);
    }
  }

  void Avisado(Aviso aviso) {
    if (tabla_ && tabla_->State() != EstadoTabla::Insercion) alFinal = false;
    if (escribiendo_) {
      avisado_ = true;
      return;
    }
    if (aviso == Aviso::Estado) columnasCambiadas_ = true;
    if (aviso == Aviso::Fila) rejilla_->SeguirCursor();
    else Actualizar();
  }

  RejillaDatos* rejilla_;
  Tabla* tabla_ = nullptr;
  int suscripcion_ = -1;
  std::vector<std::string> pedidos_;  // the fields asked for; empty: the visible ones
  std::vector<std::string> campos_;
  std::vector<int> indices_;
  std::vector<QString> titulos_;
  int filas_ = 0;
  bool escribiendo_ = false;
  bool avisado_ = false;
  bool columnasCambiadas_ = false;
};

// The combo of a pick list over t (null: its fixed items).
QComboBox* ListaDe(QWidget* padre, const ListaColumna& lista, Tabla* t);

// Paints each cell with the colours the window gives it, and makes the cell editors.
class PintorCeldas : public QStyledItemDelegate {
 public:
  explicit PintorCeldas(RejillaDatos* rejilla) : QStyledItemDelegate(rejilla), rejilla_(rejilla) {}

  // The colours go into the option drawn as it is: the base class's paint would read the
  // option from the model again and lose them.
  void paint(QPainter* pintor, const QStyleOptionViewItem& opcion, const QModelIndex& i) const override {
    QStyleOptionViewItem o(opcion);
    initStyleOption(&o, i);
    const bool seleccionada = rejilla_->FilaSeleccionada(i.row());
    const bool enfocada = i == rejilla_->currentIndex();
    const QPalette::ColorGroup grupo = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (o.state & QStyle::State_Active) ? QPalette::Active
                                                                           : QPalette::Inactive;
    const bool alterna = o.features & QStyleOptionViewItem::Alternate;
    QColor fondo = o.palette.color(grupo, alterna ? QPalette::AlternateBase : QPalette::Base);
    QColor texto = o.palette.color(grupo, QPalette::Text);
    if (seleccionada) {
      fondo = o.palette.color(grupo, QPalette::Highlight);
      texto = o.palette.color(grupo, QPalette::HighlightedText);
    }
    if (rejilla_->CalcCellColors)
      rejilla_->CalcCellColors(rejilla_->CampoDeColumna(i.column()), i.row(), seleccionada, enfocada, fondo, texto);
    o.state &= ~QStyle::State_Selected;  // Qt's selection is only the current cell
    o.backgroundBrush = fondo;
    o.palette.setColor(grupo, QPalette::Text, texto);
    const QWidget* vista = o.widget;
    (vista ? vista->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, pintor, vista);
  }

  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& i) const override {
    const std::string campo = rejilla_->CampoDeColumna(i.column());
    QWidget* editor = rejilla_->CrearEditor ? rejilla_->CrearEditor(campo, padre) : nullptr;
    if (!editor)
      if (const ListaColumna* lista = rejilla_->Lista(campo)) {
        Tabla* t = lista->origen ? lista->origen() : nullptr;
        if (!lista->origen || t) editor = Lista(*lista, t, padre);
      }
    if (!editor) editor = Linea(campo, QStyledItemDelegate::createEditor(padre, opcion, i));
    // The key filter sees what is typed into the editor (and into a combo's text).
    editor->installEventFilter(rejilla_);
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
      combo->lineEdit()->installEventFilter(rejilla_);
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    // Filled once, when it opens: a refresh of the rows while it is open (the view hands
    // every data change on to the open editors) must not undo what is being typed.
    if (editor->property("lleno").toBool()) return;
    editor->setProperty("lleno", true);
    const QString texto = i.data(Qt::EditRole).toString();
    if (auto* lista = qobject_cast<QComboBox*>(editor)) {
      int k = lista->findData(texto);
      if (k < 0) k = lista->findText(texto);
      if (k >= 0) lista->setCurrentIndex(k);
      if (lista->isEditable()) {
        // The cell's text as it is (a code the list lacks too), ready to be typed over.
        lista->setEditText(texto);
        lista->lineEdit()->selectAll();
      }
    } else if (auto* casilla = qobject_cast<QCheckBox*>(editor)) {
      casilla->setChecked(texto == QLatin1String("True"));
    } else {
      QStyledItemDelegate::setEditorData(editor, i);
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const override {
    if (auto* lista = qobject_cast<QComboBox*>(editor)) {
      // The item whose text the list shows (chosen or typed in full), else the text typed.
      const int k = lista->isEditable() ? lista->findText(lista->currentText()) : lista->currentIndex();
      const QVariant dato = k >= 0 ? lista->itemData(k) : QVariant();
      modelo->setData(i, dato.isValid() ? dato.toString() : lista->currentText(), Qt::EditRole);
    } else if (auto* casilla = qobject_cast<QCheckBox*>(editor)) {
      modelo->setData(i, casilla->isChecked() ? QStringLiteral("True") : QStringLiteral("False"), Qt::EditRole);
    } else {
      QStyledItemDelegate::setModelData(editor, modelo, i);
    }
  }

 private:
  // A pick list: a choice made in its list is stored at once.
  QWidget* Lista(const ListaColumna& columna, Tabla* t, QWidget* padre) const {
    QComboBox* lista = ListaDe(padre, columna, t);
    QPointer<QComboBox> guardia(lista);
    connect(lista, &QComboBox::activated, this, [this, guardia] {
      if (!guardia || guardia->property("elegido").toBool()) return;
      guardia->setProperty("elegido", true);
      auto* yo = const_cast<PintorCeldas*>(this);
      emit yo->commitData(guardia);
      emit yo->closeEditor(guardia, QAbstractItemDelegate::NoHint);
    });
    return lista;
  }

  // The plain edit: at most the field's width, and its mask.
  QWidget* Linea(const std::string& campo, QWidget* editor) const {
    auto* linea = qobject_cast<QLineEdit*>(editor);
    Tabla* t = rejilla_->DataSource();
    const Campo* c = t && t->Active() ? t->FindField(campo) : nullptr;
    if (!linea || !c) return editor;
    if (c->DataType() == TipoCampo::String && c->Size() > 0) linea->setMaxLength(c->Size());
    if (!c->EditMask.empty()) {
      const QString patron = QStringLiteral("(?:%1)?").arg(DeCp1252(c->EditMask));
      linea->setValidator(new QRegularExpressionValidator(
          QRegularExpression(QRegularExpression::anchoredPattern(patron)), linea));
    }
    return editor;
  }

  RejillaDatos* rejilla_;
};

RejillaDatos::RejillaDatos(QWidget* padre) : QTableView(padre), modelo_(new ModeloTabla(this)) {
  setModel(modelo_);
  setItemDelegate(new PintorCeldas(this));
  // The grid keeps its own row selection; Qt's only marks the current cell.
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->installEventFilter(this);  // its font changes the columns' widths
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
    if (TitleButtonClick) TitleButtonClick(CampoDeColumna(columna));
    horizontalHeader()->viewport()->update();
  });
}

RejillaDatos::~RejillaDatos() {
  // QWidget's destructor, which runs after this one, still hides the children, and the views
  // among them ask the model for their titles, which it reads from this grid: by then no
  // grid any more. So the fixed columns' view goes now, and the grid's own views let go of
  // the model.
  delete fija_;
  fija_ = nullptr;
  modelo_->Desconectar();
  setModel(nullptr);
}

void RejillaDatos::EstablecerTabla(Tabla* tabla, std::vector<std::string> campos) {
  tabla_ = tabla;
  seleccionadas_.clear();
  modelo_->Conectar(tabla, std::move(campos));
  Anchos();
}

void RejillaDatos::ActualizarColumnas() {
  if (modelo_->Rehacer() || modelo_->columnCount() == 0) Anchos();
  else SeguirCursor();
}

void RejillaDatos::Anchos() {
  // Two title lines, or as many as the longest title has; each column as wide as its
  // DisplayWidth in characters (of a capital, as codes are written), and at least as wide
  // as its title.
  const QFontMetrics medida(font());
  const int caracter = std::max(medida.horizontalAdvance(QLatin1Char('0')), medida.horizontalAdvance(QLatin1Char('N')));
  int lineas = 2;
  for (int c = 0; c < modelo_->columnCount(); ++c)
    lineas = std::max(lineas, static_cast<int>(modelo_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().count(QLatin1Char('\n'))) + 1);
  horizontalHeader()->setMinimumHeight(lineas * QFontMetrics(horizontalHeader()->font()).height() + 8);
  verticalHeader()->setDefaultSectionSize(medida.height() + 6);
  for (int c = 0; c < modelo_->columnCount(); ++c) {
    const Campo* campo = tabla_ ? tabla_->FindField(modelo_->Campos()[c]) : nullptr;
    const int caracteres = campo ? (campo->DisplayWidth > 0 ? campo->DisplayWidth : campo->Size()) : 10;
    setColumnWidth(c, std::max(caracter * std::max(caracteres, 2) + 12, 24));
  }
  AnchoTitulos();
  ColocarFija();
  SeguirCursor();
}

void RejillaDatos::FijarColumnas(int n) {
  fijas_ = std::max(n, 1);
  if (fija_) return ColocarFija();
  // A second view over the same rows and current cell, showing only the first columns,
  // laid over the grid's own. It takes no focus and no edits: the keys stay with the grid,
  // and a click on it makes that row current in the grid.
  fija_ = new QTableView(this);
  fija_->setObjectName(QStringLiteral("ColumnaFija"));
  fija_->setModel(modelo_);
  fija_->setSelectionModel(selectionModel());
  // Its own painter: a delegate tells every view it serves of each editor it closes, and
  // this view opens none.
  fija_->setItemDelegate(new PintorCeldas(this));
  fija_->setFocusPolicy(Qt::NoFocus);
  fija_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fija_->setSelectionMode(selectionMode());
  fija_->setSelectionBehavior(selectionBehavior());
  fija_->verticalHeader()->hide();
  fija_->horizontalHeader()->setSectionsClickable(false);
  fija_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fija_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fija_->setVerticalScrollMode(verticalScrollMode());
  fija_->setFrameShape(QFrame::NoFrame);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, fija_->verticalScrollBar(), &QScrollBar::setValue);
  connect(fija_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna) {
    if (columna < fijas_) ColocarFija();
  });
  connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { ColocarFija(); });
  ColocarFija();
  fija_->show();
}

void RejillaDatos::ColocarFija() {
  if (!fija_) return;
  const int columnas = modelo_->columnCount();
  // Hidden while one of the grid's own fixed columns is being edited: it would cover the editor.
  fija_->setVisible(columnas > 0 && !(Editando() && currentIndex().column() < fijas_));
  int ancho = 0;
  for (int c = 0; c < columnas; ++c) {
    const bool fija = c < fijas_ && !isColumnHidden(c);
    fija_->setColumnHidden(c, !fija);
    if (!fija) continue;
    fija_->setColumnWidth(c, columnWidth(c));
    ancho += columnWidth(c);
  }
  if (columnas == 0) return;
  fija_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  fija_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
  fija_->horizontalHeader()->setFont(horizontalHeader()->font());
  fija_->setFont(font());
  fija_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), ancho,
                     viewport()->height() + horizontalHeader()->height());
  fija_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void RejillaDatos::resizeEvent(QResizeEvent* evento) {
  QTableView::resizeEvent(evento);
  ColocarFija();
}

void RejillaDatos::AnchoTitulos() {
  QHeaderView* cabecera = horizontalHeader();
  for (int c = 0; c < modelo_->columnCount(); ++c) {
    const int titulo = cabecera->sectionSizeHint(c);
    if (titulo > columnWidth(c)) setColumnWidth(c, titulo);
  }
}

void RejillaDatos::FijarCasilla(std::string_view campo, std::string verdadero, std::string falso) {
  modelo_->casillas[std::string(campo)] = {std::move(verdadero), std::move(falso)};
  viewport()->update();
}

void RejillaDatos::FijarLista(std::string_view campo, ListaColumna lista) {
  QuitarLista(campo);
  listas_.emplace_back(std::string(campo), std::move(lista));
}

void RejillaDatos::QuitarLista(std::string_view campo) {
  std::erase_if(listas_, [&](const auto& l) { return IgualesSinCaso(l.first, campo); });
}

const ListaColumna* RejillaDatos::Lista(std::string_view campo) const {
  for (const auto& [nombre, lista] : listas_)
    if (IgualesSinCaso(nombre, campo)) return &lista;
  return nullptr;
}

QComboBox* CrearListaColumna(QWidget* padre, const ListaColumna& lista) {
  return ListaDe(padre, lista, lista.origen ? lista.origen() : nullptr);
}

QStandardItemModel* FilasDeLista(const ListaColumna& lista, Tabla* t, QObject* duenio) {
  const bool conNombre = t && !lista.nombre.empty();
  auto* filas = new QStandardItemModel(0, conNombre ? 2 : 1, duenio);
  auto agregar = [filas](const std::string& codigo, const std::string* nombre) {
    QList<QStandardItem*> fila{new QStandardItem(DeCp1252(codigo))};
    fila[0]->setData(DeCp1252(codigo), Qt::UserRole);
    if (nombre) fila.append(new QStandardItem(DeCp1252(*nombre)));
    filas->appendRow(fila);
  };
  if (t) {
    if (!t->Active()) t->Open();
    const Campo* codigo = t->FindField(lista.codigo);
    const Campo* nombre = conNombre ? t->FindField(lista.nombre) : nullptr;
    for (int r = 0; codigo && r < t->RowCount(); ++r) {
      const std::string n = nombre ? t->TextAt(r, nombre->Index()) : std::string();
      agregar(t->TextAt(r, codigo->Index()), conNombre ? &n : nullptr);
    }
  } else {
    for (const std::string& item : lista.fijos) agregar(item, nullptr);
  }
  return filas;
}

QTableView* VistaDeLista(QWidget* padre) {
  auto* vista = new QTableView(padre);
  vista->horizontalHeader()->hide();
  vista->verticalHeader()->hide();
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista->setShowGrid(false);
  vista->setWordWrap(false);
  return vista;
}

void AjustarVistaDeLista(QTableView* vista) {
  vista->resizeColumnsToContents();
  vista->horizontalHeader()->setStretchLastSection(true);
  int ancho = 30;
  for (int c = 0; vista->model() && c < vista->model()->columnCount(); ++c) ancho += vista->columnWidth(c);
  vista->setMinimumWidth(std::min(ancho, 600));
}

QComboBox* ListaDe(QWidget* padre, const ListaColumna& lista, Tabla* t) {
  auto* combo = new QComboBox(padre);
  if (!lista.componente.empty()) combo->setObjectName(QString::fromLatin1(lista.componente));
  QStandardItemModel* filas = FilasDeLista(lista, t, combo);
  combo->setModel(filas);
  combo->setModelColumn(0);
  if (filas->columnCount() > 1) {
    // The open list is a small table: code and name side by side.
    QTableView* vista = VistaDeLista(combo);
    combo->setView(vista);
    AjustarVistaDeLista(vista);
  }
  combo->setEditable(lista.libre);
  if (lista.libre) {
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);  // what is typed stays as typed: a code, or a pattern
  }
  combo->setMinimumContentsLength(4);
  return combo;
}

std::string RejillaDatos::CampoDeColumna(int columna) const {
  const auto& campos = modelo_->Campos();
  return columna >= 0 && columna < static_cast<int>(campos.size()) ? campos[columna] : std::string();
}

int RejillaDatos::ColumnaDeCampo(std::string_view campo) const {
  const auto& campos = modelo_->Campos();
  for (std::size_t c = 0; c < campos.size(); ++c)
    if (IgualesSinCaso(campos[c], campo)) return static_cast<int>(c);
  return -1;
}

std::string RejillaDatos::TextoDeFila(int fila, std::string_view campo) const {
  Campo* c = tabla_ && tabla_->Active() ? tabla_->FindField(campo) : nullptr;
  if (!c || fila < 0 || fila >= modelo_->rowCount()) return {};
  if (fila == modelo_->FilaInsertada()) return c->AsString();
  const int enTabla = modelo_->FilaDeTabla(fila);
  return enTabla >= 0 && enTabla < tabla_->RowCount() ? tabla_->TextAt(enTabla, c->Index()) : std::string();
}

void RejillaDatos::IrACampo(std::string_view campo) {
  const int columna = ColumnaDeCampo(campo);
  if (columna < 0) return;
  const int fila = currentIndex().isValid() ? currentIndex().row() : 0;
  setCurrentIndex(modelo_->index(fila, columna));
}

void RejillaDatos::FijarSoloLectura(bool soloLectura) { modelo_->todoSoloLectura = soloLectura; }

void RejillaDatos::FijarCasillas(bool casillas) {
  modelo_->casillasLogicas = casillas;
  viewport()->update();
}

void RejillaDatos::FijarColumnaSoloLectura(std::string_view campo, bool soloLectura) {
  if (soloLectura) modelo_->soloLectura.insert(std::string(campo));
  else modelo_->soloLectura.erase(std::string(campo));
}

bool RejillaDatos::FilaSeleccionada(int fila) const {
  if (seleccionadas_.empty() || !tabla_) return false;
  const Marca marca = tabla_->BookmarkAt(modelo_->FilaDeTabla(fila));
  return marca.Valida() && std::any_of(seleccionadas_.begin(), seleccionadas_.end(),
                                       [&](const Marca& m) { return m.registro == marca.registro; });
}

void RejillaDatos::SeleccionarActual(bool seleccionar) {
  if (!tabla_ || !tabla_->Active() || tabla_->CurrentRow() < 0) return;
  const Marca marca = tabla_->GetBookmark();
  auto igual = [&](const Marca& m) { return m.registro == marca.registro; };
  seleccionadas_.erase(std::remove_if(seleccionadas_.begin(), seleccionadas_.end(), igual), seleccionadas_.end());
  if (seleccionar) seleccionadas_.push_back(marca);
  viewport()->update();
}

void RejillaDatos::LiberarSeleccion() {
  seleccionadas_.clear();
  viewport()->update();
}

void RejillaDatos::currentChanged(const QModelIndex& actual, const QModelIndex& anterior) {
  QTableView::currentChanged(actual, anterior);
  if (actual.isValid()) campoActual_ = CampoDeColumna(actual.column());
  if (siguiendo_ || !tabla_ || !tabla_->Active() || !actual.isValid()) return;
  // Leaving the row being inserted posts it when typed and drops it when not.
  const int fila = modelo_->FilaDeTabla(actual.row());
  if (fila < 0 || (fila == tabla_->CurrentRow() && tabla_->State() != EstadoTabla::Insercion)) return;
  try {
    tabla_->GoToRow(fila);
  } catch (const AbortoSilencioso&) {
    // The table's own event refused the new row and told the user.
  } catch (const std::exception& e) {
    ErrorEdicion(e.what());
  }
  // A new row refused stays in the grid, current, to be corrected or dropped.
  if (tabla_->State() == EstadoTabla::Insercion)
    QMetaObject::invokeMethod(this, [this] { SeguirCursor(); }, Qt::QueuedConnection);
}

void RejillaDatos::SeguirCursor() {
  if (!tabla_ || !tabla_->Active()) return;
  const int insertada = modelo_->FilaInsertada();
  const int fila = insertada >= 0 ? insertada : tabla_->CurrentRow();
  if (fila < 0 || fila >= modelo_->rowCount()) return;
  siguiendo_ = true;
  // After a reset the cell stays in the column of the field it was in.
  int columna = currentIndex().isValid() ? currentIndex().column() : ColumnaDeCampo(campoActual_);
  if (columna < 0) columna = 0;
  setCurrentIndex(modelo_->index(fila, std::min(columna, std::max(modelo_->columnCount() - 1, 0))));
  siguiendo_ = false;
}

void RejillaDatos::mousePressEvent(QMouseEvent* evento) {
  QTableView::mousePressEvent(evento);
  if (OnMouseDown) OnMouseDown(evento);
  viewport()->update();
}

void RejillaDatos::keyReleaseEvent(QKeyEvent* evento) {
  QTableView::keyReleaseEvent(evento);
  if (OnKeyUp) OnKeyUp(evento);
}

// A key typed on the grid (it starts an edit) goes through the key filter first.
void RejillaDatos::keyPressEvent(QKeyEvent* evento) {
  if (state() != QAbstractItemView::EditingState && FiltrarTecla(this, evento)) return;
  const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
  const bool sola = (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (enter && sola && EnterPasaCelda) {
    // From an open editor the move follows its closing (closeEditor).
    if (state() != EditingState) SiguienteCelda();
    evento->accept();
    return;
  }
  if (evento->key() == Qt::Key_Escape && state() != EditingState && tabla_ && tabla_->Active() &&
      tabla_->State() == EstadoTabla::Insercion) {
    tabla_->Cancel();
    evento->accept();
    return;
  }
  // Up from a new first row leaves it: stored when typed into, dropped when not.
  if (evento->key() == Qt::Key_Up && sola && currentIndex().row() <= 0 && tabla_ && tabla_->Active() &&
      tabla_->State() == EstadoTabla::Insercion) {
    if (tabla_->Modified()) GuardarNueva();
    else tabla_->Cancel();
    evento->accept();
    return;
  }
  const bool ultima = currentIndex().row() >= modelo_->rowCount() - 1;
  if (evento->key() == Qt::Key_Down && sola && ultima && tabla_ && tabla_->Active() &&
      tabla_->State() == EstadoTabla::Insercion) {
    GuardarNueva();  // the new row is the last: going down stores it
    evento->accept();
    return;
  }
  if (evento->key() == Qt::Key_Down && sola && ultima && BajarAnade && tabla_ && tabla_->Active() &&
      !modelo_->todoSoloLectura) {
    tabla_->Append();
    if (tabla_->State() == EstadoTabla::Insercion) {
      modelo_->alFinal = true;
      modelo_->Actualizar();
    }
    evento->accept();
    return;
  }
  QTableView::keyPressEvent(evento);
}

bool RejillaDatos::FiltrarTecla(QObject* destino, QKeyEvent* evento) {
  if (!KeyPress || reenviando_) return false;
  const QString texto = evento->text();
  if (texto.size() != 1 || texto[0].unicode() < 0x20 || texto[0].unicode() == 0x7F ||
      (evento->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
    return false;
  const std::string caracter = ACp1252(texto);
  if (caracter.size() != 1) return false;
  char tecla = caracter[0];
  KeyPress(CampoDeColumna(currentIndex().column()), tecla);
  if (tecla == caracter[0]) return false;
  if (tecla == 0) return true;
  QKeyEvent otra(QEvent::KeyPress, 0, evento->modifiers(), DeCp1252(std::string(1, tecla)));
  reenviando_ = true;
  if (destino == this) QTableView::keyPressEvent(&otra);
  else QCoreApplication::sendEvent(destino, &otra);
  reenviando_ = false;
  return true;
}

bool RejillaDatos::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == horizontalHeader()) {
    if (evento->type() == QEvent::FontChange) Anchos();
  } else if (evento->type() == QEvent::KeyPress) {
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Enter in an open editor: the grid moves on once the editor is closed.
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) enterEnEditor_ = EnterPasaCelda;
    if (FiltrarTecla(objeto, tecla)) return true;
  }
  return QTableView::eventFilter(objeto, evento);
}

void RejillaDatos::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) {
  const bool pasar = enterEnEditor_ && pista == QAbstractItemDelegate::SubmitModelCache;
  enterEnEditor_ = false;
  QTableView::closeEditor(editor, pasar ? QAbstractItemDelegate::NoHint : pista);
  ColocarFija();  // shown again after an edit of a fixed column
  if (pasar) SiguienteCelda();
}

bool RejillaDatos::edit(const QModelIndex& i, EditTrigger disparo, QEvent* evento) {
  const bool editando = QTableView::edit(i, disparo, evento);
  // The fixed copy would cover the editor of one of the grid's own fixed columns.
  if (editando && fija_ && i.column() < fijas_) fija_->hide();
  return editando;
}

void RejillaDatos::GuardarEditor() {
  if (!Editando()) return;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void RejillaDatos::SiguienteCelda() {
  const QModelIndex actual = currentIndex();
  if (!actual.isValid()) return;
  for (int c = actual.column() + 1; c < modelo_->columnCount(); ++c)
    if (!isColumnHidden(c)) {
      setCurrentIndex(modelo_->index(actual.row(), c));
      return;
    }
  if (actual.row() + 1 >= modelo_->rowCount()) {
    GuardarNueva();  // past the last cell of a new last row, it is stored
    return;
  }
  for (int c = 0; c < modelo_->columnCount(); ++c)
    if (!isColumnHidden(c)) {
      setCurrentIndex(modelo_->index(actual.row() + 1, c));
      return;
    }
}

void RejillaDatos::GuardarNueva() {
  if (!tabla_ || !tabla_->Active() || tabla_->State() != EstadoTabla::Insercion || !tabla_->Modified()) return;
  try {
    tabla_->Post();
  } catch (const AbortoSilencioso&) {
    // Refused and told; the row stays to be corrected.
  } catch (const std::exception& e) {
    ErrorEdicion(e.what());
  }
  modelo_->Actualizar();
}

void RejillaDatos::changeEvent(QEvent* evento) {
  QTableView::changeEvent(evento);
  if (evento->type() == QEvent::FontChange) Anchos();
}

void RejillaDatos::ErrorEdicion(const std::string& mensaje) {
  if (OnErrorEdicion) OnErrorEdicion(mensaje);
  else MostrarMensaje(mensaje, "", Icono::Error);
}

}  // namespace plataforma
