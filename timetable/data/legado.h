// Files of earlier releases: the reading of their bytes and header lines, the legacy
// solution files <data>.Rnn with their cell texts <data>.Tnn (read only), and the engine
// side of the open-solution command.
//
// As with the current data files, nothing in these files is trusted: every block is
// checked against the bytes left and every count against its capacity.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "timetable/model/modelo.h"

// The bytes of a whole file and a reading position.
class BytesLegado {
 public:
  // Reads the whole file; false when it cannot be opened.
  bool Abrir(const std::string& ruta);
  bool Leer(void* destino, std::size_t tamano);
  bool Saltar(std::size_t n);
  // A code field of 5 bytes, its last byte made the terminator.
  bool LeerCodigo(char (&codigo)[5]);
  // The header line the way scanf reads "%s%d%d...": the first word into FirmaDatos (cut
  // to its room), then up to n integers. True when all n were read; the position is then
  // right after the last one.
  bool LeerCabecera(int* enteros, int n);

 private:
  std::vector<char> bytes_;
  std::size_t pos_ = 0;
};

// The legacy solution file chosen last (upper case).
extern std::string ArchivoSolucion;

// Reads one session record of the layout of VersionDatos into sesion. False when the
// file ends inside the record or the record names something outside the model.
bool LeerSesion(TSesion& sesion, BytesLegado& archivo);

// Reads the solution file ruta (or ArchivoSolucion) and its cell-text file. 1 loaded;
// 0 not, with a message; then the solution is empty and HaySolucion clear.
int LeerSolucion(const char* ruta = nullptr);

// The open dialog of the solution files of the current data set.
plataforma::PeticionArchivo PeticionAbrirSolucion();
// Checks the name chosen in that dialog (same base name as the data file, extension
// starting with "R"; otherwise a message and nothing read) and reads it. 1 loaded.
int AbrirSolucionElegida(const std::string& ruta);
