// Starting another program, in place of CreateProcess and TerminateProcess: a program path,
// its arguments as a list (no shell) and a working folder; testing whether it still runs and
// ending it. And the text of a window handle as it travels on a command line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace plataforma {

class Proceso {
 public:
  Proceso();
  ~Proceso();  // ends the program if it still runs
  Proceso(const Proceso&) = delete;
  Proceso& operator=(const Proceso&) = delete;

  // Starts the program (a Linux path or one of the Windows paths of rutas) with the caller's
  // environment; its output goes where the caller's goes. False when it could not be started;
  // Error() then says why.
  bool Iniciar(const std::string& programa, const std::vector<std::string>& argumentos,
               const std::string& carpeta);
  bool Vive() const;
  // True once the program has ended by a crash or with an exit code other than 0; Error()
  // then says how it ended.
  bool TerminoConError();
  // Ends the program: asked first, forced when it does not stop within a moment.
  void Terminar();
  const std::string& Error() const { return error_; }

 private:
  std::unique_ptr<QProcess> proceso_;
  std::string error_;
};

// A window handle as "%p" prints it ("0x" and hexadecimal digits), and back: 1 to 16
// hexadecimal digits, with or without the "0x".
std::string TextoManejador(std::uintptr_t manejador);
bool LeerManejador(const std::string& texto, std::uintptr_t& manejador);

}  // namespace plataforma
