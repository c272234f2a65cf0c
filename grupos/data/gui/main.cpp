// Grupos: the student-group organiser. Creates the step controller and runs the event loop.
#include <QApplication>

#include <exception>

#include "grupos/data/gui/controla.h"
#include "grupos/organiser/gui/tipos_form.h"
#include "platform/dialogos.h"
#include "platform/gui/aplicacion.h"
#include "platform/gui/dialogos_qt.h"
#include "platform/gui/estado_qt.h"
#include "platform/gui/traduccion_qt.h"
#include "platform/texto.h"

namespace {

void MostrarExcepcion(const char* texto) {
  plataforma::MostrarMensaje(texto, "Atención", plataforma::Icono::Error);
}


}  // namespace

// A standard or unknown exception from creating the controller or running the event loop ends in
// an error box, and the program still returns 0.
int main(int argc, char** argv) {
  plataforma::AplicacionProtegida aplicacion(argc, argv, "Atención");
  QApplication::setApplicationName(plataforma::DeCp1252("Organizador de grupos"));
  // Installed before the try block, so that a failure inside it can already be reported in a
  // message box.
  plataforma::DialogosQt& dialogos = plataforma::EstablecerDialogosQt();
  plataforma::EstablecerEstadoQt();
  plataforma::TraducirTextosQt("Castellano");
  try {
    InstalarOrganizador();
    auto* controla = new TControlaForm();
    dialogos.EstablecerPadre(controla);
    controla->show();
    aplicacion.exec();
    // Freed while the application object still exists, because Qt widgets must not outlive it.
    delete controla;
  } catch (const std::exception& e) {
    MostrarExcepcion(e.what());
  } catch (...) {
    MostrarExcepcion("Error");
  }
  return 0;
}
