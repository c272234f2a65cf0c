/*
 * Shows status texts, the busy cursor and progress on the widgets the window attached. They are
 * held as QPointers, so a destroyed one reads as null and is skipped. Texto and Progreso repaint
 * at once, without waiting for the event loop.
 */
#include "platform/gui/estado_qt.h"

#include "platform/texto.h"

#include <QApplication>

#include <algorithm>

namespace plataforma {

void EstadoQt::EstablecerBarra(QStatusBar* barra, QProgressBar* medidor) {
  barra_ = barra;
  medidor_ = medidor;
}

void EstadoQt::EstablecerPaneles(const std::vector<QLabel*>& paneles) {
  paneles_.assign(paneles.begin(), paneles.end());
}

void EstadoQt::Texto(int panel, const std::string& texto) {
  if (panel >= 0 && static_cast<std::size_t>(panel) < paneles_.size() && paneles_[panel]) {
    paneles_[panel]->setText(DeCp1252(texto));
  } else if (panel == 0 && barra_) {
    barra_->showMessage(DeCp1252(texto));
  } else {
    return;
  }
  // Long work runs on this thread: show the text now, not after it.
  if (barra_) barra_->repaint();
}

void EstadoQt::Ocupado(bool ocupado) {
  if (ocupado) {
    // Calls nest: only the first sets the cursor and only the matching last one restores it. A
    // surplus false is ignored, keeping nivel_ from going negative.
    if (nivel_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (nivel_ > 0) {
    if (--nivel_ == 0) QApplication::restoreOverrideCursor();
  }
}

void EstadoQt::Progreso(int posicion, int total) {
  if (!medidor_) return;
  if (total <= 0) {
    medidor_->hide();
    return;
  }
  medidor_->setRange(0, total);
  // QProgressBar ignores values outside its range, so 120 of 100 is shown as 100.
  medidor_->setValue(std::clamp(posicion, 0, total));
  medidor_->show();
  medidor_->repaint();
}

// Also the pump of the silent service, whenever a program links this side.
void BombearEventosQt() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void EstadoQt::ProcesarEventos() { BombearEventosQt(); }

EstadoQt& EstablecerEstadoQt() {
  static EstadoQt servicio;
  EstablecerEstado(&servicio);
  return servicio;
}

}  // namespace plataforma
