// The application object of the programs: an exception that reaches the event loop is
// shown in a message box with the program's caption, and the program goes on.
#pragma once

#include <QApplication>

#include <exception>
#include <string>
#include <utility>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"

namespace plataforma {

// What the application object does with an exception that reached the event loop: its text
// in an error box with the program's caption ("Error" for one that is no std::exception),
// except the table layer's silent abort, with which a handler refuses an edit without a word.
inline void MostrarExcepcion(std::exception_ptr error, const std::string& titulo) {
  try {
    std::rethrow_exception(error);
  } catch (const AbortoSilencioso&) {
  } catch (const std::exception& e) {
    MostrarMensaje(e.what(), titulo, Icono::Error);
  } catch (...) {
    MostrarMensaje("Error", titulo, Icono::Error);
  }
}

class AplicacionProtegida : public QApplication {
 public:
  AplicacionProtegida(int& argc, char** argv, std::string titulo)
      : QApplication(argc, argv), titulo_(std::move(titulo)) {}

  bool notify(QObject* receptor, QEvent* evento) override {
    try {
      return QApplication::notify(receptor, evento);
    } catch (...) {
      MostrarExcepcion(std::current_exception(), titulo_);
    }
    return false;
  }

 private:
  std::string titulo_;
};

}  // namespace plataforma
