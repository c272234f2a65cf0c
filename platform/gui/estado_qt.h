// The status service of the windows: status-line panels, the busy cursor, the meter.
#pragma once

#include "platform/estado.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

#include <vector>

namespace plataforma {

class EstadoQt : public ServicioEstado {
 public:
  // The main window attaches its status bar, its panels and its meter; any may be null
  // or go away, and what is missing is simply not shown. Panel 0 without a label of
  // its own is the status bar's message.
  void EstablecerBarra(QStatusBar* barra, QProgressBar* medidor = nullptr);
  void EstablecerPaneles(const std::vector<QLabel*>& paneles);

  void Texto(int panel, const std::string& texto) override;
  void Ocupado(bool ocupado) override;
  void Progreso(int posicion, int total) override;
  void ProcesarEventos() override;

  int NivelOcupado() const { return nivel_; }

 private:
  QPointer<QStatusBar> barra_;
  QPointer<QProgressBar> medidor_;
  std::vector<QPointer<QLabel>> paneles_;
  int nivel_ = 0;
};

// Installs the program's one Qt status service and returns it.
EstadoQt& EstablecerEstadoQt();

// Runs the queued Qt events when an application object exists.
void BombearEventosQt();

}  // namespace plataforma
