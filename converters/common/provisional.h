// A run of a converter that writes the interchange tables leaves C:\TTEMP as it was or
// complete: while the run lasts, C:\TTEMP leads to a provisional copy of it (a hidden folder
// inside it), where the steps create, fill, read and delete their tables through the paths
// they always use. Only a run that completes moves the tables it wrote into C:\TTEMP and
// deletes there the ones it deleted; a run that stops, or a program that is ended in the
// middle, leaves C:\TTEMP untouched.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/rutas.h"

class TIntercambioProvisional {
 public:
  // Copies the files of C:\TTEMP into the provisional folder and sends C:\TTEMP there. When
  // C:\TTEMP does not exist nothing is copied or sent anywhere: the run meets the missing
  // folder as it would without this. Removes what runs that were ended left behind.
  TIntercambioProvisional();
  // Without Confirmar, the provisional folder goes and C:\TTEMP stays as it was.
  ~TIntercambioProvisional();

  // Ends the sending (the steps are over); the provisional folder is still there.
  void TerminarPasos();
  // The rows of the tables the run wrote: 0 when the run found nothing to write.
  long FilasEscritas() const;
  // Moves the tables the run wrote into C:\TTEMP and deletes there the ones it deleted.
  // Throws std::runtime_error naming the file that could not be moved or deleted.
  void Confirmar();

 private:
  struct Copia {
    std::uintmax_t tamano = 0;
    std::filesystem::file_time_type modificado{};
    std::uintmax_t inodo = 0;
  };
  // The files of the provisional folder the run wrote (new or changed since the copy).
  std::map<std::string, std::filesystem::path> Escritos() const;

  std::filesystem::path carpeta_;      // C:\TTEMP as found
  std::filesystem::path provisional_;  // empty when there is no C:\TTEMP
  std::map<std::string, Copia> copias_;  // by file name, as the copy left them
  std::unique_ptr<plataforma::DesvioCarpeta> desvio_;
};
