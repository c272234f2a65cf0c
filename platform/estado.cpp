#include "platform/estado.h"

namespace plataforma {

// Defined with the Qt side of the status service (platform/gui/estado_qt.cpp). The reference
// is weak so that engine programs, which never run an event loop, need not load Qt.
[[gnu::weak]] void BombearEventosQt();

namespace {

// Before the main window installs its service: nothing shown, events still run.
class EstadoMudo : public ServicioEstado {
 public:
  void Texto(int, const std::string&) override {}
  void Ocupado(bool) override {}
  void Progreso(int, int) override {}
  void ProcesarEventos() override {
    if (BombearEventosQt) BombearEventosQt();
  }
};

EstadoMudo mudo;
ServicioEstado* instalado = nullptr;

}  // namespace

ServicioEstado& Estado() { return instalado ? *instalado : mudo; }

void EstablecerEstado(ServicioEstado* servicio) { instalado = servicio; }

}  // namespace plataforma
