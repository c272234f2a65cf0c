// Saved states: copies of the data set kept beside the data file as <name>.J01 to
// <name>.J99, in the data-file format. A file counts as a state of the current data when
// its base name is NombreDatos (any case) and its extension ".J" and two digits, 01..99.
#pragma once

#include <ctime>
#include <string>
#include <vector>

constexpr int kMaxEstados = 99;

struct TEstadoGuardado {
  int Numero;
  std::time_t Fecha;  // last write
};

// The decimal value of the leading digits of a text, 0 without any.
int CadenaAEntero(const char* texto);

// The number of a state of the current data, 0 when the file name is not one.
int NumeroEstado(const std::string& nombreArchivo);
// The states in the data file's folder, in the listing's order; listado false when the
// folder cannot be listed.
std::vector<TEstadoGuardado> ListarEstados(bool* listado = nullptr);
// One line of the states list: "%02d", three blanks, "%Y-%m-%d  %H:%M:%S" (local time).
std::string LineaEstado(const TEstadoGuardado& estado);
// <drive><folder><NombreDatos>.Jnn
std::string RutaEstado(int numero);

// Saves the data set as the next free state. 1 saved; 0 when the folder cannot be listed
// (silently), the 99 states are used (with the limit message) or the save failed.
int SalvarEstadoActual();
// Reads state n into the data set of the current data file, which stays the current file
// and is marked modified. 0 when the state is missing or refused.
int RecuperarEstado(int numero);
// Deletes state n (1..99), or every state of the current data with -1.
void BorrarEstados(int numero);
