// The print settings of a view's TConfCelda under their own names, and the table of
// sheet sizes the print selection dialog offers.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialogos.h"
#include "timetable/data/configuracion.h"

// The option bytes of a TConfCelda, in their stored order.
enum : int {
  kCBLineas = 0,
  kCBBorrador = 1,
  kCBColor = 2,
  kCBListaProf = 3,
  kCBComentarios = 4,
  kCBUnoSolo = 5,
  kCBAjustarCeldas = 6,
  kCBAcumularGrupos = 7,
  kCBRepEnCadaCelda = 8,
};

inline bool Opcion(const TConfCelda& c, int k) { return c.Opciones[k] != 0; }

// The page fields of the record: paper index, orientation (0 portrait, 1 landscape) and
// timetables across the sheet.
int TamPapel(const TConfCelda& c);
void FijarTamPapel(TConfCelda& c, int indice);
int Orientacion(const TConfCelda& c);
void FijarOrientacion(TConfCelda& c, int orientacion);
int Columnas(const TConfCelda& c);
void FijarColumnas(TConfCelda& c, int columnas);

// The four fonts of a record beside its cell and header fonts.
inline plataforma::Fuente& FuenteTextos(int conf) { return FuentesConfCeldas[conf].Extra[0]; }
inline plataforma::Fuente& FuenteFila0(int conf) { return FuentesConfCeldas[conf].Extra[1]; }
inline plataforma::Fuente& FuenteColum0(int conf) { return FuentesConfCeldas[conf].Extra[2]; }
inline plataforma::Fuente& FuenteListados(int conf) { return FuentesConfCeldas[conf].Extra[3]; }

// Margins as the record stores them.
enum : int { kMargenSuperior = 0, kMargenIzquierdo = 1, kMargenInferior = 2, kMargenDerecho = 3 };

// The sheet sizes, portrait, in millimetres; entry 0 stands for a size the user types.
struct TPapel {
  const char* Nombre;
  float Ancho, Alto;
};
constexpr int kNumPapeles = 43;
extern const TPapel TablaPapeles[kNumPapeles];

// The size fields of a paper entry in an orientation (landscape swaps them); false for an
// index outside the table.
bool MedidasPapel(int indice, int orientacion, float& ancho, float& alto);

// A number typed in an edit field: decimals with a point or a comma, blanks around
// allowed; false when the text is not a number.
bool LeerDecimal(const std::string& texto, double& valor);
// The shortest decimal text of a value, with a decimal comma ("210", "10", "12,5").
std::string TextoDecimal(double valor);
