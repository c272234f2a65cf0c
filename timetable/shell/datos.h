// The data file (.DAT): a text header line with the signature and 30 integers, then the
// model's records byte for byte. The same format serves the saved states (.Jnn) and the
// autosave copy. Every write uses version "N"; the reader takes "H" to "N" (a letter above
// "N" read as "N") and hands older versions to LeerDatosAntiguos.
#pragma once

#include <cstddef>
#include <string>

#include "timetable/model/profindet.h"
#include "timetable/shell/globales.h"

constexpr char kFirmaDatos[] = "TEMPOX-VN.00E";
constexpr int kEnterosCabecera = 30;

// Writes the whole data set to ruta, or to ArchivoDatos when ruta is null. 1 written;
// 0 when the user declined the ANONIMO question or the file could not be written (then
// the old file is kept, the modified flags stay set, and a message said why).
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
// The reader of versions "2" to "G".
int LeerDatosAntiguos(const char* ruta);

// 1 when the first eight characters are those of the signature in any case and the
// ninth is "2" or above (a character with the high bit set counts as below "2").
bool FirmaAceptada(const char* firma);
// The version letter the reader follows: a letter above "N" reads as "N".
char VersionLectura(char version);

// Shows a message of the data-file code (caption TituloAtencion, stop icon).
void MensajeDatos(const char* clave, const char* defecto);
