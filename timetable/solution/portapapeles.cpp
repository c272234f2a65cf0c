/*
 * Turns the timetables of the chosen entities into tab-separated text, either as separate blocks
 * or with the days side by side in one group of rows per entity. Both exporters pass the IDs
 * through Seleccionadas and work on a copy of the view state, in which EntidadVista becomes the
 * entity being written. Before asking for cell texts they set PrimeraMitad and refill
 * SesionesCelda for the day, because TextoCeldaPortapapeles reads both instead of receiving them.
 * TextoCelda stands in between: it settles slots out of range and free texts itself and hands
 * occupied cells on.
 */
#include "timetable/solution/portapapeles.h"

#include <cstring>

#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"

// Holds one entity and one day at a time, so it must be refilled whenever either changes.
TSesionesCelda SesionesCelda;
int PrimeraMitad = 1;

namespace {

// Index into the layout's Opciones; Acumular heeds it only in teacher views.
constexpr int kOpcionAcumularGrupos = 7;

// The array size bounds the scan, so a field that fills its array without a closing zero is still
// read correctly.
template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  return std::string(campo, strnlen(campo, N));
}

// The length is stored apart from the characters; a length of 9 over a 5-character buffer yields
// 5.
std::string Pascal(std::uint8_t longitud, const char* texto, std::size_t capacidad) {
  return std::string(texto, std::min<std::size_t>(longitud, capacidad));
}

// Cuts as well as pads: at width 4, "1A" gains two spaces and "MATEMAT" becomes "MATE".
std::string Ajustado(std::string texto, std::size_t ancho) {
  texto.resize(ancho, ' ');
  return texto;
}

bool Acumular(const TEstadoVista& estado) {
  return TipoFichas(estado.FichasVista) == 2 && estado.Conf().Opciones[kOpcionAcumularGrupos] != 0;
}

// Gives the session's entity of the same kind as the view, so that it can be compared with
// EntidadVista.
int EntidadPropia(const TEstadoVista& estado, const TSesion& s) {
  switch (TipoFichas(estado.FichasVista)) {
    case 1: return GrupoDeCelda(s);
    case 2: return ProfesorDeCelda(s);
    case 3: return AulaDeCelda(s);
    default: return -1;
  }
}

// The session of line k of the cell at slot of the day s: the (k + 1)-th member, over the
// layers and their chains, whose effective entity is the one copied. -1 none.
int SesionDeLinea(const TEstadoVista& estado, int franja, int k) {
  int cuenta = 0, hallada = -1;
  for (int capa = 0; capa < kCapasAula && hallada < 0; ++capa) {
    const int inicio = SesionesCelda.capa[capa][franja];
    // An empty layer is skipped, not taken as the end, so sessions in later layers still count.
    if (inicio < 0) continue;
    RecorrerCadena(inicio, [&](int j) {
      if (EntidadPropia(estado, Sesiones[j]) != estado.EntidadVista) return true;
      // With k = 1 the first match raises cuenta to 1 and the walk goes on; the second raises it
      // to 2 and is taken.
      if (++cuenta > k) {
        hallada = j;
        return false;
      }
      return true;
    });
  }
  return hallada;
}

// The width of a known element code; 0 for an unknown code.
std::size_t Ancho(const char* codigo, bool acumulado) {
  struct Elemento {
    const char* codigo;
    std::size_t ancho;
  };
  static const Elemento kElementos[] = {
      {"Pref", 1}, {"Hora", 5},  {"Dura", 1},  {"As4", 4}, {"As8", 8},   {"As40", 40}, {"Pr4", 4},
      {"Pr40", 40}, {"Dep", 40}, {"Gr", 4},    {"Tur", 1}, {"Niv", 5},   {"Cur", 3},   {"Gru", 2},
      {"Au4", 4},  {"Au40", 40}, {"Edif", 2},  {"Con", 3}, {"NAI", 3},   {"DG", 1}};
  // Joined groups need more room, so "Gru" grows from 2 to 10 characters when they share one line.
  for (const Elemento& e : kElementos)
    if (CodigoElemento(codigo, e.codigo)) return CodigoElemento(codigo, "Gru") && acumulado ? 10 : e.ancho;
  return 0;
}

// The text of day d, hour h (1-based), half x, line k of entity e, with its tab.
std::string TextoCelda(const TEstadoVista& estado, int d, int h, int x, int k, int e) {
  // Hour 3 gives slot 4 for its first half and 5 for its second.
  const int franja = 2 * (h - 1) + x;
  // Even a slot outside the day writes its tab; without it the later columns of the row would
  // shift.
  if (franja < 0 || franja >= 40) return "\t";
  // Layer 0 alone decides whether the cell is occupied; a free text is looked for only when it is
  // empty.
  const int sesion = SesionesCelda.capa[0][franja];
  if (sesion < 0) {
    const int libre = TextoLibreEn(d, franja, estado.FichasVista, e);
    if (libre < 0 || k >= 5) return "\t";
    return Campo(TextosLibres[libre].Lineas[k]) + "\t";
  }
  std::string texto;
  // The session passed only shows that the cell is occupied; the one written is found again from
  // k. Lines with no session left become a bare tab.
  return TextoCeldaPortapapeles(estado, sesion, texto, '\t', " ", -1, k, h, d, e) == 1 ? texto : "\t";
}

// The lines of a cell's half-hour x: with half hours the first half gets the odd line.
int LineasMitad(const TConfCelda& cc, int x) {
  // Five lines split into 3 and 2 with half hours; without them the first half takes all 5.
  const int l = cc.NumLineas;
  if (!UsarMediasHoras) return x == 0 ? l : 0;
  return x == 0 ? (l + 1) / 2 : l / 2;
}

// Callers pass the number of days minus one, which is -1 with no days; that must not reach the
// string's unsigned count.
std::string Tabuladores(int n) { return std::string(n > 0 ? n : 0, '\t'); }

void CerrarLinea(std::string& texto) {
  // The last cell's tab turns into the line end, so a row has tabs between its cells but none
  // after them.
  if (!texto.empty() && texto.back() == '\t') texto.back() = '\n';
  else texto += '\n';
}

// The entity of a table row's ID in the view's array; -1 when none or free.
int EntidadDeId(const TEntidad* fichas, int id) {
  const int cuenta = CuentaFichas(fichas);
  // Free records carry kNinguno as Indice, so an ID of kNinguno can match one; the answer is then
  // -1, not its position.
  for (int i = 0; i < cuenta; ++i)
    if (fichas[i].Indice == id) return fichas[i].Indice == kNinguno ? -1 : i;
  return -1;
}

// The entities the dialog's choices select, in the order of the rows.
std::vector<int> Seleccionadas(const TEstadoVista& estado, const TOpcionesPortapapeles& op,
                               const std::vector<int>& ids, const std::string& actual, bool todos) {
  std::vector<int> elegidas;
  int posicion = 0;
  for (int id : ids) {
    // Skipped before the count, so this row takes up no position in the Desde to Hasta range.
    if (todos && id == kVarios) continue;
    const int e = EntidadDeId(estado.FichasVista, id);
    if (e < 0) continue;
    // Positions start at 1 and count the rows that lead to an entity, before the code filters: a
    // range of 2 to 3 means the second and third such rows.
    ++posicion;
    if (op.Desde >= 1 && op.Hasta >= 1 && (posicion < op.Desde || posicion > op.Hasta)) continue;
    const std::string abrev = Campo(estado.FichasVista[e].ABREV);
    // The commas on both sides force a whole match: "A" is not found in ",1A,1B,".
    if (!op.Abreviaturas.empty() && op.Abreviaturas.find("," + abrev + ",") == std::string::npos) continue;
    if (op.HorActual && abrev != actual) continue;
    elegidas.push_back(e);
  }
  return elegidas;
}

std::string AbrevActual(const TEstadoVista& estado) {
  const int e = estado.EntidadVista;
  return e >= 0 && e < CuentaFichas(estado.FichasVista) ? Campo(estado.FichasVista[e].ABREV) : std::string();
}

}  // namespace

int TextoCeldaPortapapeles(const TEstadoVista& estado, int sesion, std::string& texto, char fin,
                           const char* separador, int, int k, int h, int d, int e) {
  const bool acumular = Acumular(estado);
  if ((acumular && k > 0) || sesion < 0) return -2;
  const int franja = 2 * (h - 1) + (PrimeraMitad ? 0 : 1);
  if (franja < 0 || franja >= 40) return -1;
  const int miembro = SesionDeLinea(estado, franja, k);
  if (miembro < 0) return -1;

  const TSesion& s = Sesiones[miembro];
  TContextoElemento ctx;
  ctx.sesion = miembro;
  ctx.profesor = ProfesorDeCelda(s);
  ctx.grupo = GrupoDeCelda(s);
  ctx.aula = AulaDeCelda(s);
  ctx.fichas = estado.FichasVista;
  ctx.entidad = e;
  ctx.dia = d;
  ctx.franja = franja;
  ctx.acumularGrupos = acumular;
  ctx.capa0 = SesionesCelda.capa[0];

  const TConfCelda& cc = estado.Conf();
  const int casilla = d * CasillasDia() + franja;
  const TEtiquetaHora& etiqueta = EtiquetasHoras[franja];
  texto.clear();
  for (int i = 0; i < kElementosConf; ++i) {
    const char* codigo = cc.CodigosCelda[i];
    // Codes of fewer than two characters count as empty places of the layout.
    if (strnlen(codigo, 5) < 2) continue;
    const std::size_t ancho = Ancho(codigo, acumular);
    if (ancho == 0) continue;
    std::optional<std::string> elemento;
    if (CodigoElemento(codigo, "Pref") || CodigoElemento(codigo, "Hora") || CodigoElemento(codigo, "Dura")) {
      // Pattern, hour and length belong to the cell and not to one session, so they appear on its
      // first line only; later lines get no padding for them.
      if (k > 0) continue;
      if (CodigoElemento(codigo, "Pref")) {
        const TEntidad* propia = e >= 0 && e < CuentaFichas(estado.FichasVista) ? &estado.FichasVista[e] : nullptr;
        // A zero in the pattern becomes a space, so that no null character enters the text.
        const char c = propia && casilla < kCasillas ? propia->CuadroHorario[casilla] : ' ';
        elemento = std::string(1, c ? c : ' ');
      } else if (CodigoElemento(codigo, "Hora")) {
        elemento = Ajustado(Pascal(etiqueta.LongInicio, etiqueta.Inicio, sizeof etiqueta.Inicio), ancho);
      } else {
        elemento = "[" + Pascal(etiqueta.LongDuracion, etiqueta.Duracion, sizeof etiqueta.Duracion) + "m]";
      }
    } else {
      elemento = TextoElemento(codigo, ctx);
      if (!elemento) continue;
      *elemento = Ajustado(std::move(*elemento), ancho);
    }
    texto += *elemento;
    texto += separador;
  }
  // The last separator gives its place to fin, which relies on a separator of one character. "MAT
  // " and "1A  " joined by spaces end in a tab where the second space stood. A layout without
  // usable elements yields fin alone and still returns 1.
  if (texto.empty()) texto.push_back(fin);
  else texto.back() = fin;
  return 1;
}

std::optional<std::string> TextoHorariosPortapapeles(const TEstadoVista& vista, const TOpcionesPortapapeles& op,
                                                     const std::vector<int>& ids) {
  if (vista.EntidadVista < 0) return std::nullopt;
  // SesionDeLinea filters by EntidadVista, so it has to change with each entity; the copy keeps
  // the caller's view as it was.
  TEstadoVista estado = vista;
  const std::string actual = AbrevActual(estado);
  const TConfCelda& cc = estado.Conf();
  const int n = NumDias;
  std::string texto;
  for (int e : Seleccionadas(estado, op, ids, actual, false)) {
    estado.EntidadVista = e;
    if (op.Marcas) texto += "TINICIO" + Tabuladores(n - 1) + "\n";
    if (op.Ident) texto += Campo(estado.FichasVista[e].ABREV) + Tabuladores(n - 1) + "\n";
    if (op.Dias) {
      texto += "\t";
      for (int d = 0; d < n && d < 7; ++d) texto += Campo(NombresDias[d]) + "\t";
      CerrarLinea(texto);
    }
    for (int h = cc.PrimeraHora; h <= cc.UltimaHora; ++h) {
      for (int x = 0; x < (UsarMediasHoras ? 2 : 1); ++x) {
        PrimeraMitad = x == 0 ? 1 : 0;
        const int fila = 2 * (h - 1) + x;
        for (int k = 0; k < LineasMitad(cc, x); ++k) {
          if (op.Horas) {
            // Only the first line of each half carries the hour label; the others keep the column
            // empty.
            texto += k == 0 && fila >= 0 && fila < kEtiquetasHoras ? Campo(EtiquetasHoras[fila].Etiqueta) : "";
            texto += "\t";
          }
          for (int d = 0; d < n; ++d) {
            // A row runs across the days while the buffer holds just one, so it is refilled for
            // each cell.
            LlenarSesionesCelda(estado.FichasVista, e, d, SesionesCelda);
            texto += TextoCelda(estado, d, h, x, k, e);
          }
          CerrarLinea(texto);
        }
      }
    }
    if (op.Marcas) texto += "TFIN" + Tabuladores(n - 1) + "\n";
  }
  // One row of empty cells closes the text, even when no entity was selected.
  texto += Tabuladores(n - 1) + "\n";
  return texto;
}

std::string TextoVistaPortapapeles(const TEstadoVista& vista, const TOpcionesPortapapeles& op,
                                   const std::vector<int>& ids) {
  TEstadoVista estado = vista;
  const std::string actual = AbrevActual(estado);
  const TConfCelda& cc = estado.Conf();
  const int n = NumDias;
  std::string texto;
  if (op.Dias) {
    texto += "\t";
    for (int d = 0; d < n && d < 7; ++d) {
      texto += Campo(NombresDias[d]);
      // A day spans one column per hour: hours 1 to 6 give 6 tabs after its name.
      texto += Tabuladores(cc.UltimaHora - cc.PrimeraHora + 1);
    }
    CerrarLinea(texto);
  }
  if (op.Horas) {
    texto += "\t";
    for (int d = 0; d < n; ++d)
      for (int h = cc.PrimeraHora; h <= cc.UltimaHora; ++h) {
        // One column stands for the whole hour, labelled with its first half; the second half goes
        // into further rows below.
        const int fila = 2 * (h - 1);
        if (fila >= 0 && fila < kEtiquetasHoras) texto += Campo(EtiquetasHoras[fila].Etiqueta);
        texto += "\t";
      }
    CerrarLinea(texto);
  }
  for (int e : Seleccionadas(estado, op, ids, actual, true)) {
    estado.EntidadVista = e;
    const TEntidad& registro = estado.FichasVista[e];
    texto += TipoFichas(estado.FichasVista) == 2 ? Campo(registro.NOMBRE) : Campo(registro.ABREV);
    for (int x = 0; x < (UsarMediasHoras ? 2 : 1); ++x) {
      PrimeraMitad = x == 0 ? 1 : 0;
      for (int k = 0; k < LineasMitad(cc, x); ++k) {
        // The name stands on the entity's first row only; the rows after it begin with this tab
        // and leave that column empty.
        texto += "\t";
        for (int d = 0; d < n; ++d) {
          // The hours are the inner loop here, so one fill serves the whole day.
          LlenarSesionesCelda(estado.FichasVista, e, d, SesionesCelda);
          for (int h = cc.PrimeraHora; h <= cc.UltimaHora; ++h) texto += TextoCelda(estado, d, h, x, k, e);
        }
        texto += "\n";
      }
    }
  }
  return texto;
}
