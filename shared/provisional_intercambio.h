// The interchange folder C:\TTEMP goes from one set of tables to the next in one step.
//
// A run that writes the interchange tables (a converter's export, Tempox's export) works on a
// provisional copy of C:\TTEMP: while the run lasts, C:\TTEMP leads to a hidden folder beside
// it (".TTEMP.provisional-<pid>" in the same drive root), where the steps create, fill, read
// and delete their tables through the paths they always use. Only a run that completes puts
// its folder in the place of C:\TTEMP, with one exchange of the two folders: any reader, and
// a program ended at any moment, finds C:\TTEMP whole, all old or all new. The files the run
// did not touch come into the new folder as they are in C:\TTEMP at that moment (other
// programs' changes meanwhile are kept); a run that stops, or a program that is ended in the
// middle, leaves C:\TTEMP untouched, and the next run removes what it left.
//
// Readers of several tables (Tempox's and Grupos' imports) hold a TLecturaIntercambio while
// they read, so that no exchange falls between two of their tables.
#pragma once

#include <cstdint>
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
  TIntercambioProvisional(const TIntercambioProvisional&) = delete;
  TIntercambioProvisional& operator=(const TIntercambioProvisional&) = delete;

  // Ends the sending (the steps are over); the provisional folder is still there.
  void TerminarPasos();
  // The rows of the tables the run wrote: 0 when the run found nothing to write.
  long FilasEscritas() const;
  // Puts the provisional folder, with the files the run did not touch taken from C:\TTEMP as
  // they are now, in the place of C:\TTEMP. Throws std::runtime_error naming the file or the
  // folder that could not be written; C:\TTEMP is then as it was.
  void Confirmar();

  // For tests: false makes Confirmar switch the folders with two renames, as it does on a
  // file system that cannot exchange two folders in one step.
  static void PermitirIntercambio(bool permitir);

 private:
  struct Copia {
    std::uintmax_t tamano = 0;
    std::filesystem::file_time_type modificado{};
    std::uintmax_t inodo = 0;
  };
  // The files of the provisional folder the run wrote (new or changed since the copy).
  std::map<std::string, std::filesystem::path> Escritos() const;
  // The files of C:\TTEMP the run did not touch, as they are now, into the provisional folder.
  void TraerNoTocados(const std::map<std::string, std::filesystem::path>& escritos);

  std::filesystem::path carpeta_;      // C:\TTEMP as found (its real folder)
  std::filesystem::path provisional_;  // empty when there is no C:\TTEMP
  std::map<std::string, Copia> copias_;  // by file name, as the copy left them
  std::unique_ptr<plataforma::DesvioCarpeta> desvio_;
};

// While it lives, C:\TTEMP is not exchanged: a reader that opens its tables one after another
// reads one set. A switch that a program ended half way (C:\TTEMP missing, the new folder
// beside it) is completed first.
class TLecturaIntercambio {
 public:
  TLecturaIntercambio();
  ~TLecturaIntercambio();
  TLecturaIntercambio(const TLecturaIntercambio&) = delete;
  TLecturaIntercambio& operator=(const TLecturaIntercambio&) = delete;

 private:
  int cerrojo_ = -1;
};
