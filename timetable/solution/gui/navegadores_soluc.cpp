// The navigators of the three single views of a solution frame: besides first, previous,
// next and last, ten rows back and forward, a bookmark set and gone back to, and the search
// dialogs "Buscar profesor", "Buscar grupo" and "Buscar aula".
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include <exception>
#include <functional>
#include <memory>

#include "platform/gui/buscar.h"
#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/texto.h"
#include "timetable/solution/gui/marco_soluc.h"

using plataforma::DeCp1252;
using plataforma::Nombrado;

// ---------------------------------------------------------------------------------------
// The navigators

void TMarcoSoluc::CompletarNavegadores() {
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
    auto marca = std::make_shared<plataforma::Marca>();
    auto boton = [&](int posicion, const char* nombre, const char* pista, QStyle::StandardPixmap icono,
                     std::function<void()> accion) {
      auto* b = Nombrado(new QToolButton(n.navegador), nombre);
      b->setToolTip(DeCp1252(pista));
      b->setIcon(plataforma::IconoEstandar(this, icono));
      b->setAutoRaise(true);
      capa->insertWidget(posicion, b);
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
    boton(4, "Adelante10", "Avanzar 10 registros", QStyle::SP_ArrowRight, [tabla] { tabla->MoveBy(10); });
    boton(6, "Marcar", "Guardar marca", QStyle::SP_DialogYesButton, [tabla, marca] { *marca = tabla->GetBookmark(); });
    boton(7, "IrMarca", "Ir a marca", QStyle::SP_DialogOkButton, [tabla, marca] {
      if (tabla->BookmarkValid(*marca)) tabla->GotoBookmark(*marca);
    });
    const char* dialogo = n.dialogo;
    const char* titulo = n.titulo;
    boton(8, dialogo, titulo, QStyle::SP_FileDialogContentsView,
          [this, tabla, dialogo, titulo] { BuscarEntidad(*tabla, dialogo, titulo); });
  }
}

// The rows of the entity table by code and name (not the pseudo-row "*" of lines without a
// teacher or room); the one chosen becomes current.
void TMarcoSoluc::BuscarEntidad(TwwTable& tabla, const char* nombre, const char* titulo) {
  if (!tabla.Active()) return;
  plataforma::DialogoBuscar dialogo(this, titulo);
  dialogo.setObjectName(QString::fromLatin1(nombre));
  const plataforma::Campo* abrev = tabla.FindField("ABREV");
  if (!abrev) return;
  dialogo.Llenar(tabla, "ABREV", {{"ABREV", "Abrev"}, {"NOMBRE", "Nombre"}},
                 [&tabla, abrev](int fila) { return tabla.TextAt(fila, abrev->Index()) != "*"; });
  if (ServiciosMarco.Traducir) ServiciosMarco.Traducir(&dialogo);
  if (dialogo.exec() != QDialog::Accepted) return;
  const int fila = dialogo.FilaElegida();
  if (fila >= 0 && fila < tabla.RowCount()) tabla.GoToRow(fila);
}
