// Windows paths of the programs on Linux.
//
// The programs build paths the Windows way ("C:\TTEMP\ASIG.DBF", "\ttemp\asig.dbf",
// CarpetaInicio + "\plantillas\general"). Here:
//  - '\' and '/' both separate folders;
//  - a drive root ("C:\", or a leading '\' meaning the current drive) is the folder named
//    by $TEMPOX_UNIDAD, by default the user's home folder;
//  - a leading '/' is an absolute Linux path (what CarpetaActual() returns);
//  - every existing file or folder is found without regard to case; a new one is created
//    with the spelling the caller gives;
//  - the program's strings are CP1252, the file system's names UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// The folder that stands for every drive root.
std::filesystem::path RaizUnidad();

// The Linux path of a program path, with existing components matched without regard to case.
std::filesystem::path RutaLocal(std::string_view ruta);

// The Linux path of nombre, one name without separators, inside a folder that RutaLocal gave:
// what RutaLocal gives for the folder's program path joined with nombre.
std::filesystem::path RutaEnCarpeta(const std::filesystem::path& carpeta, std::string_view nombre);
// RutaEnCarpeta of several names of one folder, with one look at the disk for all of them
// where the folder's listing is kept.
std::vector<std::filesystem::path> RutasEnCarpeta(const std::filesystem::path& carpeta,
                                                  const std::vector<std::string>& nombres);

// A Linux path back as a program string (CP1252).
std::string RutaPrograma(const std::filesystem::path& ruta);

// The parts of a path as the C runtime's _splitpath gives them: unidad "C:" (empty when the
// path has none), carpeta with its trailing separator, nombre, extension with its dot.
struct PartesRuta {
  std::string unidad;
  std::string carpeta;
  std::string nombre;
  std::string extension;
};
PartesRuta DividirRuta(std::string_view ruta);

// The current folder (a Linux absolute path as a program string) and its change.
std::string CarpetaActual();
bool CambiarCarpetaActual(std::string_view ruta);

bool ExisteArchivo(std::string_view ruta);   // an ordinary file
bool ExisteCarpeta(std::string_view ruta);
bool BorrarArchivo(std::string_view ruta);   // false when it did not exist or could not go
bool RenombrarArchivo(std::string_view origen, std::string_view destino);  // false when destino exists
bool CrearCarpeta(std::string_view ruta);    // one level, false when it exists or fails
// Copies a file; false when the source cannot be read, the target exists or cannot be written.
bool CopiarArchivoSiNoExiste(std::string_view origen, std::string_view destino);

// C stdio stream on a program path.
std::FILE* AbrirArchivo(std::string_view ruta, const char* modo);

struct EntradaCarpeta {
  std::string nombre;       // as stored, CP1252
  std::time_t modificado;   // last write
  std::uintmax_t tamano;
  bool carpeta;
};
// Entries of a folder whose names match patron ('*' and '?', without regard to case), in
// name order. soloArchivos leaves folders out.
std::vector<EntradaCarpeta> ListarCarpeta(std::string_view carpeta, std::string_view patron,
                                          bool soloArchivos = true);

// While it lives, every path to the folder `carpeta` (a program path) or to what lies in it
// leads into `destino` (a Linux folder) instead, so that a run can write a provisional copy
// of a folder through the paths it always uses. One at a time.
class DesvioCarpeta {
 public:
  DesvioCarpeta(std::string_view carpeta, const std::filesystem::path& destino);
  ~DesvioCarpeta();
  DesvioCarpeta(const DesvioCarpeta&) = delete;
  DesvioCarpeta& operator=(const DesvioCarpeta&) = delete;
};

// Joins a folder and a name with '\', the way the programs write paths.
std::string UnirRuta(std::string_view carpeta, std::string_view nombre);

// A program path as it is shown to the user (captions, messages, menus): the Linux path it
// leads to, with '/' alone between folders, a drive root written as the folder that stands
// for it, and what exists of it in the spelling it has on disk; a trailing separator stays.
// What is stored keeps the program's form.
std::string RutaMostrada(std::string_view ruta);

}  // namespace plataforma
