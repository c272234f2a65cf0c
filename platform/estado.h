// The status line, the busy cursor and the progress meter, as the engine code sees them.
//
// Engine code (model, tables, generation) calls these without linking Qt Widgets; the
// main window installs the service that shows them. Before that, nothing is shown, and
// ProcesarEventos still lets queued Qt events run when an application object exists and the
// program links the Qt side (platform/gui/estado_qt).
#pragma once

#include <string>

namespace plataforma {

class ServicioEstado {
 public:
  virtual ~ServicioEstado() = default;
  // Text of a panel of the status line (0 is the first). CP1252.
  virtual void Texto(int panel, const std::string& texto) = 0;
  // The hourglass; calls nest, the cursor returns when every Ocupado(true) is undone.
  virtual void Ocupado(bool ocupado) = 0;
  // The meter: position of total; total 0 hides it.
  virtual void Progreso(int posicion, int total) = 0;
  // Lets the window repaint and handle clicks (stop buttons) during long work.
  virtual void ProcesarEventos() = 0;
};

ServicioEstado& Estado();
void EstablecerEstado(ServicioEstado* servicio);  // not owned; nullptr: the silent one

// Busy cursor for the life of a scope.
class Ocupado {
 public:
  Ocupado() { Estado().Ocupado(true); }
  ~Ocupado() { Estado().Ocupado(false); }
  Ocupado(const Ocupado&) = delete;
  Ocupado& operator=(const Ocupado&) = delete;
};

}  // namespace plataforma
