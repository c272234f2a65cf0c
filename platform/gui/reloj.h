// A clock shown as h:mm:ss that runs only while started: stopped, it keeps its reading.
#pragma once

#include <QElapsedTimer>
#include <QLabel>

namespace plataforma {

class Reloj : public QLabel {
 public:
  explicit Reloj(QWidget* padre = nullptr);
  void Iniciar();    // from zero, running
  void Continuar();  // running again from its reading
  void Parar();      // keeps its reading
  bool EnMarcha() const { return enMarcha_; }
  double Lectura() const;  // days (the class library's time values)
  void Mostrar();    // the reading as h:mm:ss

 private:
  QElapsedTimer reloj_;
  qint64 acumulado_ = 0;  // nanoseconds before the last start
  bool enMarcha_ = false;
};

}  // namespace plataforma
