// The compiled help for the tests of the programs' windows: the start folder of the build
// holds it; a test's own start folder gets a link to it.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <QString>

#include <filesystem>
#include <string>

#include "platform/gui/ayuda.h"

namespace plataforma::pruebas {

inline std::filesystem::path AyudaCompilada() { return std::filesystem::path(TEMPOX_INICIO) / "ayuda"; }

// Makes <carpeta>/ayuda the build's compiled help.
inline void EnlazarAyuda(const std::filesystem::path& carpeta) {
  std::error_code e;
  std::filesystem::remove_all(carpeta / "ayuda", e);
  std::filesystem::create_directory_symlink(AyudaCompilada(), carpeta / "ayuda");
}

// The page the help window shows ("temporixq11/indice.html"), empty when none is open.
inline QString PaginaAyudaMostrada() {
  TFormAyuda* v = VentanaAyuda();
  return v && v->isVisible() ? v->PaginaActual() : QString();
}

// Waits, under a window manager, until it has framed a shown window (offscreen there is
// no frame to wait for).
inline void EsperarMarco(QWidget* ventana) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  QTest::qWaitFor([ventana] { return ventana->frameGeometry() != ventana->geometry(); }, 5000);
}

// A rectangle as a fault names it.
inline std::string Rect(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Closes the help window between cases, so that each one sees its own page opened.
inline void CerrarAyuda() {
  if (TFormAyuda* v = VentanaAyuda()) v->hide();
}

}  // namespace plataforma::pruebas
