// The navigators of the three single views of a solution frame: besides first, previous,
// next and last, ten rows back and forward, a bookmark set and gone back to, and the search
// dialogs "Buscar profesor", "Buscar grupo" and "Buscar aula".
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <memory>

#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/texto.h"
#include "timetable/solution/marco_soluc.h"
#include "timetable/solution/navegadores_soluc.h"

using plataforma::DeCp1252;
using plataforma::Nombrado;

// ---------------------------------------------------------------------------------------
// The search dialog

TFormBuscarEntidad::TFormBuscarEntidad(QWidget* owner, const char* nombre, const char* titulo, plataforma::Tabla& tabla)
    : QDialog(owner), tabla_(tabla) {
  // Builds the controls first and then loads the list from the table, so the dialog is complete,
  // with a row preselected, before it is shown. The table is only read here; moving it is left to
  // BuscarEntidad.
  setObjectName(QString::fromLatin1(nombre));
  setWindowTitle(DeCp1252(titulo));
  auto* capa = new QVBoxLayout(this);
  EBuscar = Nombrado(new QLineEdit(this), "EBuscar");
  capa->addWidget(EBuscar);
  LBFilas = Nombrado(new QListWidget(this), "LBFilas");
  capa->addWidget(LBFilas, 1);
  auto* botones = new QHBoxLayout;
  BOK = plataforma::Componente<QPushButton>(this, "BOK", "Aceptar");
  BCancelar = plataforma::Componente<QPushButton>(this, "BCancelar", "Cancelar");
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  capa->addLayout(botones);
  BOK->setDefault(true);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(LBFilas, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  // Typing moves to the first row whose code (or else name) starts with the text.
  connect(EBuscar, &QLineEdit::textChanged, this, [this](const QString& texto) {
    // An empty text is a prefix of any code, so without this test clearing the box would jump to
    // the first row.
    if (texto.isEmpty()) return;
    for (int i = 0; i < LBFilas->count(); ++i)
      if (LBFilas->item(i)->data(Qt::UserRole + 1).toString().startsWith(texto, Qt::CaseInsensitive)) {
        LBFilas->setCurrentRow(i);
        return;
      }
    // No code matched: the text is looked for anywhere in the displayed line, which holds both
    // code and name, ignoring case.
    const auto halladas = LBFilas->findItems(texto, Qt::MatchContains);
    if (!halladas.isEmpty()) LBFilas->setCurrentItem(halladas.first());
  });

  // A closed table, or one without ABREV, leaves the list empty, and FilaElegida then answers -1.
  if (!tabla_.Active()) return;
  const plataforma::Campo* abrev = tabla_.FindField("ABREV");
  const plataforma::Campo* nombreCampo = tabla_.FindField("NOMBRE");
  if (!abrev) return;
  for (int fila = 0; fila < tabla_.RowCount(); ++fila) {
    const std::string codigo = tabla_.ValueAt(fila, abrev->Index()).Texto();
    if (codigo == "*") continue;  // the pseudo-row of lines without a teacher or room
    std::string texto = codigo;
    if (nombreCampo) texto += "  " + tabla_.ValueAt(fila, nombreCampo->Index()).Texto();
    auto* item = new QListWidgetItem(DeCp1252(texto), LBFilas);
    // Skipped rows make list positions differ from table rows: with "*" in table row 0, list item
    // 0 carries row 1. The code is kept apart as well, for the prefix search.
    item->setData(Qt::UserRole, fila);
    item->setData(Qt::UserRole + 1, DeCp1252(codigo));
  }
  const int actual = tabla_.CurrentRow();
  for (int i = 0; i < LBFilas->count(); ++i)
    if (LBFilas->item(i)->data(Qt::UserRole).toInt() == actual) LBFilas->setCurrentRow(i);
  // Reached with no selection when the table stands on the skipped "*" row, for example.
  if (LBFilas->currentRow() < 0 && LBFilas->count() > 0) LBFilas->setCurrentRow(0);
}

int TFormBuscarEntidad::FilaElegida() const {
  const QListWidgetItem* item = LBFilas->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

// ---------------------------------------------------------------------------------------
// The navigators

void TMarcoSoluc::CompletarNavegadores() {
  // Needs the three navigators with their layouts already built, and is to be run once: another
  // run would insert a second set of buttons.
  struct Navegador {
    plataforma::NavegadorDatos* navegador;
    TwwTable* tabla;
    const char* dialogo;
    const char* titulo;
  };
  const Navegador navegadores[] = {
      {wwDBNavigatorProf, &TablaProf, "wwSearchDialogProf", "Buscar profesor"},
      {wwDBNavigatorGrup, &TablaGrup, "wwSearchDialogGrup", "Buscar grupo"},
      {wwDBNavigatorAula, &TablaAula, "wwSearchDialogAula", "Buscar aula"}};
  for (const Navegador& n : navegadores) {
    auto* capa = static_cast<QHBoxLayout*>(n.navegador->layout());
    TwwTable* tabla = n.tabla;
    // One bookmark per navigator, shared by its set and go-back buttons; the shared pointer keeps
    // it alive in their handlers after this loop has ended.
    auto marca = std::make_shared<plataforma::Marca>();
    auto boton = [&](int posicion, const char* nombre, const char* pista, QStyle::StandardPixmap icono,
                     std::function<void()> accion) {
      auto* b = Nombrado(new QToolButton(n.navegador), nombre);
      b->setToolTip(DeCp1252(pista));
      b->setIcon(plataforma::IconoEstandar(this, icono));
      b->setAutoRaise(true);
      capa->insertWidget(posicion, b);
      // The handler copies what it uses, because it runs long after the locals here are gone.
      // Exceptions are caught inside it so that none passes out into Qt's event handling.
      connect(b, &QToolButton::clicked, this, [tabla, accion] {
        if (!tabla->Active() || tabla->IsEmpty()) return;
        try {
          accion();
        } catch (const std::exception&) {
          // A move the table refuses leaves it where it was.
        }
      });
    };
    // The navigator's own buttons stand in the order first, previous, next, last, ...
    boton(1, "Atras10", "Retroceder 10 registros", QStyle::SP_ArrowLeft, [tabla] { tabla->MoveBy(-10); });
    // Positions count the buttons already inserted, so the order of these calls matters. After
    // position 1 the row is first, Atras10, previous, next, last; position 4 then falls between
    // next and last, and 6, 7 and 8 follow last.
    boton(4, "Adelante10", "Avanzar 10 registros", QStyle::SP_ArrowRight, [tabla] { tabla->MoveBy(10); });
    boton(6, "Marcar", "Guardar marca", QStyle::SP_DialogYesButton, [tabla, marca] { *marca = tabla->GetBookmark(); });
    boton(7, "IrMarca", "Ir a marca", QStyle::SP_DialogOkButton, [tabla, marca] {
      // Does nothing while the mark is not valid for the table.
      if (tabla->BookmarkValid(*marca)) tabla->GotoBookmark(*marca);
    });
    const char* dialogo = n.dialogo;
    const char* titulo = n.titulo;
    // The dialog's name and title also serve as the button's name and hint.
    boton(8, dialogo, titulo, QStyle::SP_FileDialogContentsView,
          [this, tabla, dialogo, titulo] { BuscarEntidad(*tabla, dialogo, titulo); });
  }
}

void TMarcoSoluc::BuscarEntidad(TwwTable& tabla, const char* nombre, const char* titulo) {
  if (!tabla.Active()) return;
  TFormBuscarEntidad dialogo(this, nombre, titulo, tabla);
  // Translation comes after construction, when the controls exist, and before the dialog is shown;
  // without the service the texts stay as built.
  if (ServiciosMarco.Traducir) ServiciosMarco.Traducir(&dialogo);
  if (dialogo.exec() != QDialog::Accepted) return;
  const int fila = dialogo.FilaElegida();
  // The range test also covers the -1 of an empty list, so the table stays where it was.
  if (fila >= 0 && fila < tabla.RowCount()) tabla.GoToRow(fila);
}
