#include "timetable/model/estructura.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dialogos.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"

int (*RegeneracionEstructura)() = nullptr;

namespace {

enum class Operacion { InsertarHora, EliminarHora, InsertarDia, EliminarDia };

// One change of the week: what is done, at which index, and the week it starts from.
struct TCambio {
  Operacion operacion;
  int indice;
  int diasViejos;
  int horasViejas;
};

bool EsDeHoras(const TCambio& c) {
  return c.operacion == Operacion::InsertarHora || c.operacion == Operacion::EliminarHora;
}

// Where the cell (dia, media) of the old week goes; false when the change drops it. A free
// text in a deleted hour moves into the hour before it; a session there is dropped.
bool Trasladar(const TCambio& c, int& dia, int& media, bool textoLibre) {
  const int inicio = 2 * c.indice;
  switch (c.operacion) {
    case Operacion::InsertarHora:
      if (media >= inicio) media += 2;
      return true;
    case Operacion::EliminarHora:
      if (media < inicio) return true;
      if (media < inicio + 2 && !textoLibre) return false;
      media -= 2;
      return true;
    case Operacion::InsertarDia:
      if (dia >= c.indice) ++dia;
      return true;
    case Operacion::EliminarDia:
      if (dia == c.indice) return false;
      if (dia > c.indice) --dia;
      return true;
  }
  return false;
}

// The slot in the new week of an old slot; -1 when it is unplaced or falls outside.
int NuevaCasilla(const TCambio& c, int casilla, bool textoLibre) {
  if (casilla < 0) return -1;
  int dia = casilla / (2 * c.horasViejas);
  int media = casilla % (2 * c.horasViejas);
  if (dia >= c.diasViejos || !Trasladar(c, dia, media, textoLibre)) return -1;
  if (dia < 0 || dia >= NumDias || media < 0 || media >= 2 * NumHoras) return -1;
  return dia * 2 * NumHoras + media;
}

// The pattern of every group, teacher and room in the new layout ("." where nothing
// moves in); the occupancy is emptied, the regeneration fills it again.
void RecolocarEntidades(const TCambio& c) {
  const struct { TEntidad* fichas; int cuenta; } grupos[] = {
      {FichasGrupos, NumGrupos}, {FichasProfesores, NumProfesores}, {FichasAulas, NumAulas}};
  for (const auto& g : grupos) {
    const int celdas = TipoFichas(g.fichas) == 3 ? kCeldasAula : kCasillas;
    const int cuenta = std::clamp(g.cuenta, 0, CapacidadFichas(g.fichas));
    for (int i = 0; i < cuenta; ++i) {
      TEntidad& e = g.fichas[i];
      char trabajo[kCasillas];
      std::memcpy(trabajo, e.CuadroHorario, kCasillas);
      if (std::int32_t* ocupacion = OcupacionDe(g.fichas, i))
        std::fill(ocupacion, ocupacion + celdas, -1);
      std::memset(e.CuadroHorario, '.', kCasillas);
      for (int dia = 0; dia < c.diasViejos; ++dia) {
        for (int media = 0; media < 2 * c.horasViejas; ++media) {
          const int nueva = NuevaCasilla(c, dia * 2 * c.horasViejas + media, false);
          if (nueva >= 0 && nueva < kCasillas)
            e.CuadroHorario[nueva] = trabajo[dia * 2 * c.horasViejas + media];
        }
      }
    }
  }
}

// A deleted hour's boundaries close up on its start: a code that ended before the hour
// keeps its hours, one that ran into it loses only the deleted ones.
int FronteraSinHora(int frontera, int inicio) {
  if (frontera <= inicio) return frontera;
  return std::max(frontera - 2, inicio);
}

// Re-lays the condition codes of one entity or subject line: the hour boundaries of every
// code for a change of hours, the day letters for a change of days. A code that named only
// the deleted hour or day is dropped, and so is the other half of a pair "I", "i".
void RecolocarCodigos(char* codigos, const TCambio& c) {
  bool quitar[kMaxCodigos] = {};
  int n = 0;
  while (n < kMaxCodigos && codigos[4 * n] != '\0') ++n;
  for (int k = 0; k < n; ++k) {
    char* codigo = codigos + 4 * k;
    if (codigo[0] == 'T') continue;  // alternation: no day, no hours
    if (EsDeHoras(c)) {
      if (codigo[1] == 'B') continue;  // a band number, not hours
      const int inicio = 2 * c.indice;
      const int desde = codigo[2] - '0', hasta = codigo[3] - '0';
      int nuevoDesde = desde, nuevoHasta = hasta;
      if (c.operacion == Operacion::InsertarHora) {
        // A code from the new hour on moves with it; one running across it grows.
        if (desde >= inicio) nuevoDesde += 2, nuevoHasta += 2;
        else if (hasta > inicio) nuevoHasta += 2;
      } else {
        nuevoDesde = FronteraSinHora(desde, inicio);
        nuevoHasta = FronteraSinHora(hasta, inicio);
      }
      quitar[k] = desde < hasta && nuevoDesde >= nuevoHasta;
      codigo[2] = static_cast<char>('0' + nuevoDesde);
      codigo[3] = static_cast<char>('0' + nuevoHasta);
    } else if (codigo[0] >= 'A' && codigo[0] <= 'G') {
      int dia = codigo[0] - 'A';
      int media = 0;
      quitar[k] = !Trasladar(c, dia, media, false);
      codigo[0] = static_cast<char>('A' + dia);
    }
  }
  for (int k = 0; k + 1 < n; ++k) {
    if (codigos[4 * k + 1] == 'I' && codigos[4 * (k + 1) + 1] == 'i' && (quitar[k] || quitar[k + 1]))
      quitar[k] = quitar[k + 1] = true;
  }
  char resultado[kLongCodigos] = {};
  int m = 0;
  for (int k = 0; k < n; ++k)
    if (!quitar[k]) std::memcpy(resultado + 4 * m++, codigos + 4 * k, 4);
  std::memcpy(codigos, resultado, 4 * kMaxCodigos);
}

void RecolocarTodosLosCodigos(const TCambio& c) {
  const struct { TEntidad* fichas; int cuenta; } grupos[] = {
      {FichasGrupos, NumGrupos}, {FichasProfesores, NumProfesores}, {FichasAulas, NumAulas}};
  for (const auto& g : grupos) {
    const int cuenta = std::clamp(g.cuenta, 0, CapacidadFichas(g.fichas));
    for (int i = 0; i < cuenta; ++i) RecolocarCodigos(g.fichas[i].CodigosPref, c);
  }
  const int lineas = std::clamp(NumAsignaturas, 0, CapAsignaturas);
  for (int i = 0; i < lineas; ++i) RecolocarCodigos(Asignaturas[i].CodigosPref, c);
}

int* const kCortes[] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};

// The breaks after a change of hours. A break after the n-th hour follows the hours
// before it; breaks that end at the start of the day or on another one are dropped, and
// the rest stay accumulated to the left.
void RecolocarCortes(const TCambio& c) {
  std::vector<int> cortes;
  for (int* corte : kCortes) {
    if (*corte <= 0) continue;
    int nuevo = *corte;
    if (c.operacion == Operacion::InsertarHora && nuevo >= c.indice) ++nuevo;
    if (c.operacion == Operacion::EliminarHora && nuevo > c.indice) --nuevo;
    if (nuevo > 0 && std::find(cortes.begin(), cortes.end(), nuevo) == cortes.end())
      cortes.push_back(nuevo);
  }
  for (int k = 0; k < 6; ++k) *kCortes[k] = k < static_cast<int>(cortes.size()) ? cortes[k] : 0;
}

// Sessions of several units with a unit at the start of the changed hour (or anywhere in
// a deleted one) become
// independent one-unit sessions, so that the hour can open between their units.
void DisgregarEnHora(const TCambio& c) {
  for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i) {
    const TSesion& s = Sesiones[i];
    if (s.Casilla < 0 || s.Disgregada || s.Unidades <= 1) continue;
    const int media = s.Casilla % (2 * c.horasViejas);
    if (media == 2 * c.indice || (c.operacion == Operacion::EliminarHora && media == 2 * c.indice + 1))
      DisgregarSesion(i);
  }
}

void RecolocarSesionesYTextos(const TCambio& c) {
  for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i) {
    TSesion& s = Sesiones[i];
    if (s.Casilla < 0) continue;
    const int nueva = NuevaCasilla(c, s.Casilla, false);
    if (nueva < 0) QuitarCadena(i);
    else s.Casilla = nueva;
  }
  // Every record: a placed free text may sit beyond the count of used ones.
  for (int i = 0; i < CapTextosLibres; ++i) {
    TTextoLibre& t = TextosLibres[i];
    if (t.Casilla >= 0) t.Casilla = static_cast<std::int16_t>(NuevaCasilla(c, t.Casilla, true));
  }
}

void Aplicar(const TCambio& c) {
  RecolocarEntidades(c);
  RecolocarTodosLosCodigos(c);
  if (EsDeHoras(c)) {
    RecolocarCortes(c);
    ReconstruirBandas();
    DisgregarEnHora(c);
  }
  RecolocarSesionesYTextos(c);
  if (RegeneracionEstructura) RegeneracionEstructura();
}

void AvisoUnico(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Aviso);
}

}  // namespace

int InsertarHora(int h) {
  if (NumHoras >= 20 || h < 0 || h > NumHoras) return 0;
  const TCambio c{Operacion::InsertarHora, h, NumDias, NumHoras};
  ++NumHoras;
  Aplicar(c);
  return 1;
}

int EliminarHora(int h) {
  if (h < 0 || h >= NumHoras) return 0;
  if (NumHoras == 1) {
    AvisoUnico("SUnicaHora", "El horario debe tener al menos una hora. No se puede eliminar.");
    return 0;
  }
  const TCambio c{Operacion::EliminarHora, h, NumDias, NumHoras};
  --NumHoras;
  Aplicar(c);
  return 1;
}

int InsertarDia(int d) {
  if (NumDias >= 7 || d < 0 || d > NumDias) return 0;
  const TCambio c{Operacion::InsertarDia, d, NumDias, NumHoras};
  ++NumDias;
  Aplicar(c);
  return 1;
}

int EliminarDia(int d) {
  if (d < 0 || d >= NumDias) return 0;
  if (NumDias == 1) {
    AvisoUnico("SUnicoDia", "El horario debe tener al menos un día. No se puede eliminar.");
    return 0;
  }
  const TCambio c{Operacion::EliminarDia, d, NumDias, NumHoras};
  --NumDias;
  Aplicar(c);
  return 1;
}

void RecontarTextosLibres() {
  NumTextosLibres = 0;
  for (int i = 0; i < CapTextosLibres; ++i)
    if (TextosLibres[i].Casilla != -1) ++NumTextosLibres;
}
