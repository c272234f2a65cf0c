// The data file (.DAT): a text header line with the signature and 30 integers, then the
// model's records byte for byte. The same format serves the saved states (.Jnn) and the
// autosave copy. Every write uses version "N"; the reader takes "H" to "N" (a letter above
// "N" read as "N") and hands older versions to LeerDatosAntiguos.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "timetable/model/profindet.h"
#include "timetable/data/globales.h"

constexpr char kFirmaDatos[] = "TEMPOX-VN.00E";
constexpr int kEnterosCabecera = 30;

// Writes the whole data set to ruta, or to ArchivoDatos when ruta is null. 1 written;
// 0 when the user declined the ANONIMO question or the file could not be written (then
// the old file is kept, the modified flags stay set, and a message said which file and
// why). Writing the data file clears the modified flags and writes its configuration
// <name>.CFG; a copy elsewhere (a state, the autosave) does neither.
int SalvarDatos(const char* ruta = nullptr);

// The bytes SalvarDatos writes, with its side effects on the model: the free texts are
// recounted, the session flags keep only "fixed" and "marked", and every connection with
// a matrix ends with its full column count.
std::string ContenidoArchivoDatos();

// Reads the data file named by ruta (it becomes ArchivoDatos) or ArchivoDatos. 1 loaded;
// 0 refused with a message. A refused file leaves the model empty.
int LeerDatos(const char* ruta = nullptr);
// The reader of versions "H" and later; called by LeerDatos.
int LeerDatosNuevos(const char* ruta);
// The same reader over the bytes of a data file already in memory; the legacy comments file
// beside ArchivoDatos is read only with conComentariosJom.
int LeerContenidoDatos(std::vector<char> bytes, bool conComentariosJom);

// What the data file holds, as a fingerprint of the bytes SalvarDatos would write, so that
// only real changes count as unsaved work (viewing, printing or leaving a tab raise the
// modified flags too). Taken when the data set is read, created or saved to its data file;
// forgotten when the data set exists only in memory (an import, a merge).
struct THuellaDatos {
  bool Hay = false;
  std::size_t Tamano = 0;
  std::size_t Valor = 0;
  // The same data once the program rebuilt by itself what the file lacks (the sessions of a
  // file saved before any were made): they hold no change of the user's either.
  bool HayReconstruida = false;
  std::size_t TamanoReconstruida = 0;
  std::size_t ValorReconstruida = 0;
};
extern THuellaDatos HuellaGuardada;
THuellaDatos HuellaActual();
void AnotarDatosGuardados();
// The data as they are now count as saved too, beside what the data file holds.
void AnotarReconstruccion();
void OlvidarDatosGuardados();
// 1 when the data set in memory differs from its data file. With a fingerprint of the last
// read or save the content decides, and flags raised without a change are cleared; without
// one (data that exist only in memory) the modified flags do. The content is looked at
// when a flag is set, or always with comparar (edits that set no flag yet, as those of the
// data frame before its tab is left).
int CambiosSinGuardar(int comparar = 0);

// The whole data set in memory, kept while a command replaces it, and put back when the
// command gives up: a refused file, a cancelled import, a closed merge wizard leave the data
// that were open, with their file name and flags.
struct TCopiaDatos {
  std::string Contenido;  // the data file's bytes; empty when no data were loaded
  std::string Archivo, Carpeta, Firma;
  int Datos = 0, Solucion = 0, Modificados = 0, SolucionCambiada = 0;
  THuellaDatos Huella;
};
TCopiaDatos CopiarDatos();
void ReponerDatos(const TCopiaDatos& copia);
// The reader of versions "2" to "G".
int LeerDatosAntiguos(const char* ruta);

// 1 when the first eight characters are those of the signature in any case and the
// ninth is "2" or above (a character with the high bit set counts as below "2").
bool FirmaAceptada(const char* firma);
// The version letter the reader follows: a letter above "N" reads as "N".
char VersionLectura(char version);

// Shows a message of the data-file code (caption TituloAtencion, stop icon).
void MensajeDatos(const char* clave, const char* defecto);
