// The application object of the programs: an exception that reaches the event loop is
// shown in a message box with the program's caption, and the program goes on.
#pragma once

#include <QApplication>

#include <exception>
#include <string>
#include <utility>

#include "platform/dialogos.h"

namespace plataforma {

class AplicacionProtegida : public QApplication {
 public:
  AplicacionProtegida(int& argc, char** argv, std::string titulo)
      : QApplication(argc, argv), titulo_(std::move(titulo)) {}

  bool notify(QObject* receptor, QEvent* evento) override {
    try {
      return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
      MostrarMensaje(e.what(), titulo_, Icono::Error);
    } catch (...) {
      MostrarMensaje("Error", titulo_, Icono::Error);
    }
    return false;
  }

 private:
  std::string titulo_;
};

}  // namespace plataforma
