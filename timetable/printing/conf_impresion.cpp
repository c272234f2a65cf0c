#include "timetable/printing/conf_impresion.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const TPapel TablaPapeles[kNumPapeles] = {
    {"Definido por el usuario", 210, 210},
    {"4A0 1682 × 2378", 1682, 2378},
    {"2A0 1189 × 1682", 1189, 1682},
    {"A0 841 × 1189", 841, 1189},
    {"A1 594 × 841", 594, 841},
    {"A2 420 × 594", 420, 594},
    {"A3 297 × 420", 297, 420},
    {"A4 210 × 297", 210, 297},
    {"A5 148 × 210", 148, 210},
    {"A6 105 × 148", 105, 148},
    {"A7 74 × 105", 74, 105},
    {"A8 52 × 74", 52, 74},
    {"A9 37 × 52", 37, 52},
    {"A10 26 × 37", 26, 37},
    {"B0 1000 × 1414", 1000, 1414},
    {"B1 707 × 1000", 707, 1000},
    {"B2 500 × 707", 500, 707},
    {"B3 353 × 500", 353, 500},
    {"B4 250 × 353", 250, 353},
    {"B5 176 × 250", 176, 250},
    {"B6 125 × 176", 125, 176},
    {"B7 88 × 125", 88, 125},
    {"B8 62 × 88", 62, 88},
    {"B9 44 × 62", 44, 62},
    {"B10 31 × 44", 31, 44},
    {"C0 917 × 1297", 917, 1297},
    {"C1 648 × 917", 648, 917},
    {"C2 458 × 648", 458, 648},
    {"C3 324 × 458", 324, 458},
    {"C4 229 × 324", 229, 324},
    {"C5 162 × 229", 162, 229},
    {"C6 114 × 162", 114, 162},
    {"C7 81 × 114", 81, 114},
    {"C8 57 × 81", 57, 81},
    {"C9 40 × 57", 40, 57},
    {"C10 28 × 40", 28, 40},
    {"Pliego 320 × 480", 320, 480},
    {"Folio 220 × 320", 220, 320},
    {"Cuartilla  160 × 220", 160, 220},
    {"Octavilla 110 × 160", 110, 160},
    {"Letter (Carta) 279 × 216", 279, 216},
    {"Legal (Oficio) 356 × 216", 356, 216},
    {"Tabloid 432 × 279", 432, 279},
};

namespace {

// The 4-byte field after the paper index holds the orientation.
std::int32_t Leer(const std::uint8_t (&campo)[4]) {
  std::int32_t v;
  std::memcpy(&v, campo, sizeof v);
  return v;
}

}  // namespace

int TamPapel(const TConfCelda& c) { return c.Pagina464; }
void FijarTamPapel(TConfCelda& c, int indice) { c.Pagina464 = indice; }
int Orientacion(const TConfCelda& c) { return Leer(c.Pagina468); }
void FijarOrientacion(TConfCelda& c, int orientacion) {
  const std::int32_t v = orientacion;
  std::memcpy(c.Pagina468, &v, sizeof v);
}
int Columnas(const TConfCelda& c) { return c.Pagina480; }
void FijarColumnas(TConfCelda& c, int columnas) { c.Pagina480 = columnas; }

bool MedidasPapel(int indice, int orientacion, float& ancho, float& alto) {
  if (indice < 0 || indice >= kNumPapeles) return false;
  ancho = TablaPapeles[indice].Ancho;
  alto = TablaPapeles[indice].Alto;
  if (orientacion == 1) std::swap(ancho, alto);
  return true;
}

bool LeerDecimal(const std::string& texto, double& valor) {
  std::string t;
  for (char c : texto) t += c == ',' ? '.' : c;
  const std::size_t inicio = t.find_first_not_of(' ');
  if (inicio == std::string::npos) return false;
  t.erase(0, inicio);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  // Plain decimals only: no exponents, no hexadecimal, no infinities.
  if (t.find_first_not_of("+-0123456789.") != std::string::npos) return false;
  char* fin = nullptr;
  const double v = std::strtod(t.c_str(), &fin);
  if (fin != t.c_str() + t.size() || !std::isfinite(v)) return false;
  valor = v;
  return true;
}

std::string TextoDecimal(double valor) {
  char texto[32];
  for (int decimales = 0; decimales <= 6; ++decimales) {
    std::snprintf(texto, sizeof texto, "%.*f", decimales, valor);
    if (std::fabs(std::strtod(texto, nullptr) - valor) < 1e-6) break;
  }
  for (char* p = texto; *p; ++p)
    if (*p == '.') *p = ',';
  return texto;
}
