/*
 * Converts between the text and number fields of the tables and the fixed-size records of the
 * model. Numbers are checked or clamped on the way, and condition codes pass through bounded
 * buffers. The bulk copies also rely on it to flush pending edits and to mark DataMod as loading.
 */
#include "timetable/dataentry/transferencia/campos.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/tables/modulo.h"

namespace transferencia {

// Both limits are six characters wide, the width of the field; 1234567 is stored as 999999.
void PonerEntero(plataforma::Tabla& t, const char* campo, long valor) {
  t.FieldByName(campo).SetAsInteger(static_cast<int>(std::clamp(valor, -99999L, 999999L)));
}

bool LeerNumero(const std::string& texto, long& valor) {
  const char* p = texto.c_str();
  while (*p == ' ') ++p;
  if (*p == '\0') return false;
  char* fin = nullptr;
  // strtol sets errno only on failure, so an old value must be cleared first.
  errno = 0;
  const long n = std::strtol(p, &fin, 10);
  if (fin == p || errno == ERANGE) return false;
  while (*fin == ' ') ++fin;
  if (*fin != '\0') return false;
  valor = n;
  return true;
}

long NumeroEntre(const std::string& texto, long minimo, long maximo) {
  long n = 0;
  if (!LeerNumero(texto, n)) return 0;
  // "70000" in the range 0 to 65535 gives 65535.
  return std::clamp(n, minimo, maximo);
}

std::string NumeroSiEntre(long n, const char* formato, long desde, long hasta) {
  if (n < desde || n > hasta) return {};
  char texto[24];
  std::snprintf(texto, sizeof texto, formato, n);
  return texto;
}

CargandoTablas::CargandoTablas() {
  if (DataMod) DataMod->CargandoTablas = 1;
}
CargandoTablas::~CargandoTablas() {
  if (DataMod) DataMod->CargandoTablas = 0;
}

void EscribirPendientes(plataforma::Tabla& t) {
  if (!t.Active()) return;
  t.CheckBrowseMode();
  t.FlushBuffers();
}

bool ArchivoVacio(const plataforma::Tabla& t) {
  // A second component on the same file leaves the caller's position and filter alone.
  plataforma::Tabla todas(t.DatabaseName, t.TableName);
  todas.Open();
  return todas.IsEmpty();
}

std::string TextoCodigos(const char* codigos) {
  char texto[kLongTextoCodigos];
  CodigosATexto(codigos, texto);
  return texto;
}

void LeerCodigos(const std::string& pref, char* codigos) {
  // The zero fill terminates the text even when pref is cut.
  char texto[kLongTextoCodigos] = {};
  std::memcpy(texto, pref.data(), std::min(pref.size(), sizeof texto - 1));
  TextoACodigos(codigos, texto);
}

int BuscarCodigo(const TEntidad* fichas, int cuenta, const char* codigo) {
  int* anterior = CuentaBusqueda;
  // This points at a parameter that dies on return, so the old pointer must be restored first.
  CuentaBusqueda = &cuenta;
  const int i = BuscarEntidad(fichas, codigo, -1);
  CuentaBusqueda = anterior;
  return i;
}

}  // namespace transferencia
