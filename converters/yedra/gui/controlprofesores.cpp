#include "converters/yedra/gui/controlprofesores.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "converters/common/dialecto.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "shared/tablas_intercambio.h"

using plataforma::ACp1252;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

namespace {

const char* const Campos[] = {"ABREV", "NOMBRE", "X_EMPLEADO", "F_TOMAPOS"};
constexpr int ColEmpleado = 2, ColTomaPos = 3;

// The two editable columns: the employee key takes digits only, the date dd/mm/yyyy.
class TEditorCampos : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& indice) const override {
    auto* editor = new QLineEdit(padre);
    editor->setMaxLength(10);
    if (indice.column() == ColEmpleado)
      editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), editor));
    else
      editor->setInputMask(QStringLiteral("99/99/9999"));
    return editor;
  }
};

}  // namespace

TControlProfesores::TControlProfesores(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ControlProfesores"));
  plataforma::FijarContextoAyuda(this, 1);
  setWindowTitle(DeCp1252("Control de Profesores"));
  resize(754, 499);
  Draw3D1 = Nombrado(new QFrame(this), "Draw3D1");
  Label1 = Componente<QLabel>(Draw3D1, "Label1", "CONTROL DE DATOS DE LOS PROFESORES");
  Label1->setStyleSheet(QStringLiteral("background: yellow; font-weight: bold"));
  Label2 = Componente<QLabel>(Draw3D1, "Label2",
      "Se ha detectado que existe algún Profesor sin todos los datos necesarios. (Seguramente hayan "
      "sido creados directamente desde Temporix.)      Para poder realizar correctamente la "
      "integración del Horario en YEDRA, deberán asignarlos en esta rejilla. ");
  Label3 = Componente<QLabel>(Draw3D1, "Label3", "INCIDENCIAS EN EL TRASPASO");
  Label3->setStyleSheet(QStringLiteral("color: red; text-decoration: underline"));
  Label4 = Componente<QLabel>(Draw3D1, "Label4",
      "Los Profesores deberán estar creados previamente en YEDRA, con los mismos Datos de X_EMPLEADO y F_TOMAPOS. ");
  Label5 = Componente<QLabel>(Draw3D1, "Label5",
      "YEDRA, dispone de un proceso mediante el cual pueden obtener la información de estos 2 datos mencionados. ");
  Label6 = Componente<QLabel>(Draw3D1, "Label6",
      "Después de haber introducido los datos que faltan, pulsando \"Salir\", se reiniciará el proceso.");
  ProftDBGrid = Nombrado(new QTableWidget(Draw3D1), "ProftDBGrid");
  ProftDBGrid->setColumnCount(4);
  ProftDBGrid->setHorizontalHeaderLabels({QStringLiteral("ABREV"), QStringLiteral("NOMBRE"),
                                          QStringLiteral("X_EMPLEADO"), QStringLiteral("F_TOMAPOS")});
  ProftDBGrid->setItemDelegate(new TEditorCampos(ProftDBGrid));
  QFont negrita = ProftDBGrid->horizontalHeader()->font();
  negrita.setBold(true);
  ProftDBGrid->horizontalHeader()->setFont(negrita);

  wwDBNavigator1 = Nombrado(new QWidget(Draw3D1), "wwDBNavigator1");
  auto* botones = new QHBoxLayout(wwDBNavigator1);
  auto mover = [this](const char* texto, auto destino) {
    auto* b = new QPushButton(QString::fromLatin1(texto), wwDBNavigator1);
    connect(b, &QPushButton::clicked, this, [this, destino] {
      int n = ProftDBGrid->rowCount();
      if (n == 0) return;
      int fila = std::clamp(destino(ProftDBGrid->currentRow(), n), 0, n - 1);
      ProftDBGrid->setCurrentCell(fila, std::max(ProftDBGrid->currentColumn(), 0));
    });
    return b;
  };
  botones->addWidget(mover("|<", [](int, int) { return 0; }));
  botones->addWidget(mover("<<", [](int f, int) { return f - 10; }));
  botones->addWidget(mover("<", [](int f, int) { return f - 1; }));
  botones->addWidget(mover(">", [](int f, int) { return f + 1; }));
  botones->addWidget(mover(">>", [](int f, int) { return f + 10; }));
  botones->addWidget(mover(">|", [](int, int n) { return n - 1; }));
  BitBtn1 = Componente<QPushButton>(Draw3D1, "BitBtn1", "Salir");

  auto* columna = new QVBoxLayout(Draw3D1);
  for (QWidget* w : std::vector<QWidget*>{Label1, Label2, Label3, Label4, Label5, Label6}) {
    if (auto* l = qobject_cast<QLabel*>(w)) l->setWordWrap(true);
    columna->addWidget(w);
  }
  columna->addWidget(ProftDBGrid, 1);
  columna->addWidget(wwDBNavigator1);
  columna->addWidget(BitBtn1, 0, Qt::AlignRight);
  auto* exterior = new QVBoxLayout(this);
  exterior->setContentsMargins(0, 0, 0, 0);
  exterior->addWidget(Draw3D1);

  wwTableProft.DatabaseName = CarpetaIntercambio;
  wwTableProft.TableName = "proft.dbf";
  wwTableProft.Open();
  LlenarRejilla();
  connect(ProftDBGrid, &QTableWidget::cellChanged, this, &TControlProfesores::CeldaCambiada);
  connect(BitBtn1, &QPushButton::clicked, this, &TControlProfesores::BitBtn1Click);
}

void TControlProfesores::LlenarRejilla() {
  llenando_ = true;
  filas_.clear();
  ProftDBGrid->setRowCount(0);
  for (wwTableProft.First(); !wwTableProft.Eof(); wwTableProft.Next()) {
    int fila = ProftDBGrid->rowCount();
    ProftDBGrid->insertRow(fila);
    filas_.push_back(wwTableProft.GetBookmark());
    for (int c = 0; c < 4; ++c) {
      auto* celda = new QTableWidgetItem(DeCp1252(wwTableProft.FieldByName(Campos[c]).AsString()));
      if (c < ColEmpleado) celda->setFlags(celda->flags() & ~Qt::ItemIsEditable);
      ProftDBGrid->setItem(fila, c, celda);
    }
  }
  llenando_ = false;
}

void TControlProfesores::CeldaCambiada(int fila, int columna) {
  if (llenando_ || fila < 0 || fila >= static_cast<int>(filas_.size())) return;
  if (columna != ColEmpleado && columna != ColTomaPos) return;
  if (!wwTableProft.GotoBookmark(filas_[static_cast<std::size_t>(fila)])) return;
  std::string valor = ACp1252(ProftDBGrid->item(fila, columna)->text());
  if (columna == ColTomaPos && RecortarYedra(valor) == "//") valor.clear();  // an empty mask
  wwTableProft.Edit();
  wwTableProft.FieldByName(Campos[columna]).SetAsString(valor);
  wwTableProft.Post();
}

void TControlProfesores::BitBtn1Click() {
  DatosCompletos = 1;
  for (wwTableProft.First(); !wwTableProft.Eof(); wwTableProft.Next()) {
    if (RecortarYedra(wwTableProft.FieldByName("X_EMPLEADO").AsString()).empty() ||
        RecortarYedra(wwTableProft.FieldByName("F_TOMAPOS").AsString()).empty()) {
      DatosCompletos = 0;
      break;
    }
  }
  wwTableProft.Close();
  accept();
}
