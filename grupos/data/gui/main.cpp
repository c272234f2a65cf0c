// Grupos: the student-group organiser. Creates the step controller and runs the event loop.
#include <QApplication>

#include <exception>

#include "grupos/data/gui/controla.h"
#include "platform/dialogos.h"
#include "platform/gui/dialogos_qt.h"
#include "platform/gui/estado_qt.h"
#include "platform/texto.h"

namespace {

void MostrarExcepcion(const char* texto) {
  plataforma::MostrarMensaje(texto, "Atención", plataforma::Icono::Error);
}

// An exception that reaches the event loop is shown, and the program goes on.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receptor, QEvent* evento) override {
    try {
      return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
      MostrarExcepcion(e.what());
    } catch (...) {
      MostrarExcepcion("Error");
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  TApplication aplicacion(argc, argv);
  QApplication::setApplicationName(plataforma::DeCp1252("Organizador de grupos"));
  plataforma::DialogosQt& dialogos = plataforma::EstablecerDialogosQt();
  plataforma::EstablecerEstadoQt();
  try {
    auto* controla = new TControlaForm();
    dialogos.EstablecerPadre(controla);
    controla->show();
    aplicacion.exec();
    delete controla;
  } catch (const std::exception& e) {
    MostrarExcepcion(e.what());
  } catch (...) {
    MostrarExcepcion("Error");
  }
  return 0;
}
