// Field helpers shared by the copies: fixed record texts to and from table fields, numbers
// read leniently from text fields, and the scopes of a bulk copy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/dbase/dbase.h"
#include "timetable/model/modelo.h"
#include "timetable/tables/modulo.h"

namespace transferencia {

// A record's text field, which need not be terminated inside its room.
template <std::size_t N>
std::string Texto(const char (&campo)[N]) {
  return std::string(campo, strnlen(campo, N));
}

// A text into a record field of N bytes: cut to N - 1 characters, the rest zero.
template <std::size_t N>
void Copiar(char (&destino)[N], const std::string& texto) {
  std::memset(destino, 0, N);
  std::memcpy(destino, texto.data(), std::min(texto.size(), N - 1));
}

inline std::string Campo(plataforma::Tabla& t, const char* nombre) {
  return t.FieldByName(nombre).AsString();
}
inline void PonerTexto(plataforma::Tabla& t, const char* campo, const std::string& texto) {
  t.FieldByName(campo).SetAsString(texto);
}
// A number into a small-integer field (N 6.0), kept within what the field can hold.
void PonerEntero(plataforma::Tabla& t, const char* campo, long valor);

// The value of a text field that holds a whole number; false when it is empty or not a
// number (blanks around it are allowed).
bool LeerNumero(const std::string& texto, long& valor);
// The value clamped to [minimo, maximo]; 0 when the text is not a number.
long NumeroEntre(const std::string& texto, long minimo, long maximo);
// n printed with formato when it lies in [desde, hasta], else an empty text.
std::string NumeroSiEntre(long n, const char* formato, long desde, long hasta);

// The first character of a field, 0 when empty; and back.
inline char Caracter(const std::string& texto) { return texto.empty() ? '\0' : texto[0]; }
inline std::string TextoDe(char c) { return c ? std::string(1, c) : std::string(); }

// Sets CargandoTablas of DataMod for a scope and clears it at the end.
class CargandoTablas {
 public:
  CargandoTablas();
  ~CargandoTablas();
  CargandoTablas(const CargandoTablas&) = delete;
  CargandoTablas& operator=(const CargandoTablas&) = delete;
};

// The controls of a table suspended for a scope.
class ControlesSuspendidos {
 public:
  explicit ControlesSuspendidos(plataforma::Tabla& t) : t_(t) { t_.DisableControls(); }
  ~ControlesSuspendidos() { t_.EnableControls(); }
  ControlesSuspendidos(const ControlesSuspendidos&) = delete;
  ControlesSuspendidos& operator=(const ControlesSuspendidos&) = delete;

 private:
  plataforma::Tabla& t_;
};

// Empties the table's file (the caller has closed every component on it) and fills it
// again with the rows escribir appends, with the controls suspended and CargandoTablas
// set; the table is left open on its first row.
template <typename F>
void Reescribir(plataforma::Tabla& t, F&& escribir) {
  VaciarTabla(t);
  t.Open();
  ControlesSuspendidos controles(t);
  {
    CargandoTablas cargando;
    escribir();
  }
  t.First();
}

// Writes a pending edit or insert of an open table to its file (one that was not modified
// is cancelled).
void EscribirPendientes(plataforma::Tabla& t);
// Whether the table's file has no row, whatever range or filter the component has.
bool ArchivoVacio(const plataforma::Tabla& t);
// Opens a closed table.
inline void Abrir(plataforma::Tabla& t) {
  if (!t.Active()) t.Open();
}

// The text of a record's condition codes, and a PREF text parsed into codes.
std::string TextoCodigos(const char* codigos);
void LeerCodigos(const std::string& pref, char* codigos);

// The entity of fichas whose code is codigo, as BuscarEntidad answers it over the first
// cuenta records (CuentaBusqueda is left as it was).
int BuscarCodigo(const TEntidad* fichas, int cuenta, const char* codigo);

}  // namespace transferencia
