/*
 * Runs one child program at a time through a QProcess, and converts window handles to and from
 * text. The process object is kept only after a successful start, so the state queries answer
 * false before one and after Terminar.
 */
#include "platform/proceso.h"

#include <QProcess>

#include <cctype>
#include <cstdio>

#include "platform/rutas.h"
#include "platform/texto.h"

namespace plataforma {

Proceso::Proceso() = default;

Proceso::~Proceso() { Terminar(); }

bool Proceso::Iniciar(const std::string& programa, const std::vector<std::string>& argumentos,
                      const std::string& carpeta) {
  Terminar();
  error_.clear();
  // Held locally until it has started; on failure it is destroyed here and proceso_ stays null.
  auto proceso = std::make_unique<QProcess>();
  proceso->setProgram(QString::fromStdString(RutaLocal(programa).string()));
  QStringList lista;
  for (const std::string& a : argumentos) lista << DeCp1252(a);
  proceso->setArguments(lista);
  proceso->setWorkingDirectory(QString::fromStdString(RutaLocal(carpeta).string()));
  proceso->setProcessChannelMode(QProcess::ForwardedChannels);
  proceso->start();
  // A missing or non-executable file fails at once; a started program answers at once too.
  if (!proceso->waitForStarted(5000)) {
    error_ = ACp1252(proceso->errorString());
    return false;
  }
  proceso_ = std::move(proceso);
  return true;
}

bool Proceso::Vive() const { return proceso_ && proceso_->state() != QProcess::NotRunning; }

bool Proceso::TerminoConError() {
  if (!proceso_ || proceso_->state() != QProcess::NotRunning) return false;
  // Tested before the exit code, which means nothing after a crash.
  if (proceso_->exitStatus() == QProcess::CrashExit) {
    error_ = "se ha interrumpido";
    return true;
  }
  if (proceso_->exitCode() == 0) return false;
  error_ = "código de salida " + std::to_string(proceso_->exitCode());
  return true;
}

// Can block for about four seconds, two after each request. The exit result goes with the object.
void Proceso::Terminar() {
  if (!proceso_) return;
  if (proceso_->state() != QProcess::NotRunning) {
    proceso_->terminate();
    if (!proceso_->waitForFinished(2000)) {
      proceso_->kill();
      proceso_->waitForFinished(2000);
    }
  }
  proceso_.reset();
}

std::string TextoManejador(std::uintptr_t manejador) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%p", reinterpret_cast<void*>(manejador));
  return texto;
}

bool LeerManejador(const std::string& texto, std::uintptr_t& manejador) {
  std::string digitos = texto;
  // A bare "0x" is not stripped, so its 'x' fails the digit test below.
  if (digitos.size() > 2 && digitos[0] == '0' && (digitos[1] == 'x' || digitos[1] == 'X')) digitos.erase(0, 2);
  // Sixteen digits fill 64 bits, so a 64-bit value cannot overflow.
  if (digitos.empty() || digitos.size() > 16) return false;
  std::uintptr_t valor = 0;
  for (char c : digitos) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // For "1f", valor goes from 1 to 1 * 16 + 15 = 31.
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    valor = valor * 16 + static_cast<std::uintptr_t>(d);
  }
  // Written only on success; a rejected text leaves the caller's value untouched.
  manejador = valor;
  return true;
}

}  // namespace plataforma
