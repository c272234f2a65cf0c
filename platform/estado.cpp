#include "platform/estado.h"

#include <QCoreApplication>

namespace plataforma {

namespace {

// Before the main window installs its service: nothing shown, events still run.
class EstadoMudo : public ServicioEstado {
 public:
  void Texto(int, const std::string&) override {}
  void Ocupado(bool) override {}
  void Progreso(int, int) override {}
  void ProcesarEventos() override {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  }
};

EstadoMudo mudo;
ServicioEstado* instalado = nullptr;

}  // namespace

ServicioEstado& Estado() { return instalado ? *instalado : mudo; }

void EstablecerEstado(ServicioEstado* servicio) { instalado = servicio; }

}  // namespace plataforma
