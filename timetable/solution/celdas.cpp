/*
 * Turns one cell of a timetable view into a list of drawing orders and, on request, a summary of
 * what was painted. PintarCelda finds the entity, day and hour of the cell, collects that day's
 * sessions and paints one half, or two when half hours are in use. Each half walks the chains in
 * its slot and calls TextoCelda for every line, which asks TextoElemento for the text of each
 * configured element. A day has two slots per hour, and a week slot is the day times CasillasDia()
 * plus the slot. The model is read from global tables, so these must be consistent before
 * painting.
 */
#include "timetable/solution/celdas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/texto.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"

// The painting reads entries 1 to 9, whose index is the digit shown, and passes over those with a
// negative Sesion.
TPermutacion ListaPermutacion[10];

namespace {

// Option bytes of a TConfCelda.
constexpr int kOpcionLineas = 0;
// Turns on the subject colours and the two connection strips at the left.
constexpr int kOpcionColor = 2;
// In teacher views, puts the groups of a chain on a single line.
constexpr int kOpcionAcumularGrupos = 7;
// When set, a cell repeats its texts instead of joining the equal one above.
constexpr int kOpcionRepEnCadaCelda = 8;

bool Opcion(const TConfCelda& cc, int k) { return cc.Opciones[k] != 0; }

std::string Numero(int n) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%d", n);
  return texto;
}

// A text field of n bytes, up to its first zero.
template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  // A field filled to its last byte has no terminator, so the search must stop at N.
  return std::string(campo, strnlen(campo, N));
}

// The stored length is capped by the size of the field, so a larger value cannot read past it.
std::string Pascal(std::uint8_t longitud, const char* texto, std::size_t capacidad) {
  return std::string(texto, std::min<std::size_t>(longitud, capacidad));
}

// The first candidate below kVarios decides, even when it is bad: {-1, 4} gives -1 and does not go
// on to 4. Candidates from kVarios up are passed over, and -1 also means that none was left.
int Efectiva(std::initializer_list<int> candidatos, int capacidad) {
  for (int c : candidatos)
    if (c < kVarios) return c >= 0 && c < capacidad ? c : -1;
  return -1;
}

// An index outside the table gives null, which callers take as "no such card".
const TEntidad* Valida(const TEntidad* fichas, int i) {
  return i >= 0 && i < CuentaFichas(fichas) ? &fichas[i] : nullptr;
}

// With 12 slots a day, day 2 and slot 1 give 25.
int CasillaSemana(int dia, int franja) { return dia * CasillasDia() + franja; }

// The chain members that "Gru" and "NAI" gather in a teacher cell with groups on one line:
// the real members at the session's slot with a group of their own and the same own teacher.
template <typename F>
void MiembrosAcumulados(int sesion, F&& visitar) {
  const TSesion& s = Sesiones[sesion];
  RecorrerCadena(sesion, [&](int j) {
    const TSesion& m = Sesiones[j];
    if (EsMiembroReal(m) && m.Casilla == s.Casilla && m.Grupo < kVarios && m.Profesor == s.Profesor)
      visitar(m);
    return true;
  });
}

// Adds the duration labels from this slot down while the day goes on with an equal chain. Without
// half hours it steps by 2: a session in slots 4 and 6, each labelled "55", gives 110.
int MinutosDuracion(const TContextoElemento& ctx) {
  if (!ctx.capa0) return 0;
  const int base = CasillaSemana(ctx.dia, 0);
  const int inicio = ctx.capa0[ctx.franja] == ctx.sesion ? ctx.franja : ctx.franja + 1;
  const int paso = UsarMediasHoras ? 1 : 2;
  int minutos = 0;
  for (int k = inicio; k < CasillasDia() && k < 40; k += paso) {
    if (!CadenasIgualesEntidad(ctx.sesion, ctx.capa0[k], base + ctx.franja, base + k, ctx.fichas,
                               ctx.entidad))
      break;
    const TEtiquetaHora& e = EtiquetasHoras[k];
    char texto[12] = {};
    // The label has no terminator of its own. At most 10 bytes go into 12 zeroed ones, so atoi
    // finds an end, and an empty label adds 0.
    std::memcpy(texto, e.Duracion, std::min<std::size_t>(e.LongDuracion, 10));
    minutos += std::atoi(texto);
  }
  return minutos;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Cell elements

int ProfesorDeCelda(const TSesion& s) {
  // A reassigned teacher comes before the session's own. The chosen one counts only when the
  // session's own value is kVarios; otherwise kNinguno takes its place in the list.
  return Efectiva({s.ProfesorReasignado, s.Profesor, s.Profesor == kVarios ? s.ProfesorElegido : kNinguno},
                  CapProfesores);
}
// Groups have no chosen value to fall back on, so kVarios without a reassignment gives -1.
int GrupoDeCelda(const TSesion& s) { return Efectiva({s.GrupoReasignado, s.Grupo}, CapGrupos); }
int AulaDeCelda(const TSesion& s) {
  return Efectiva({s.AulaReasignada, s.Aula, s.Aula == kVarios ? s.AulaElegida : kNinguno}, CapAulas);
}

// Fills the sessions of one day, with -1 for a free slot. An entity without an occupation table
// gives a wholly free day.
void LlenarSesionesCelda(const TEntidad* fichas, int entidad, int dia, TSesionesCelda& celda) {
  for (auto& capa : celda.capa)
    for (int& k : capa) k = -1;
  const std::int32_t* ocupacion = OcupacionDe(fichas, entidad);
  if (!ocupacion) return;
  // A classroom can hold several sessions in one slot, each in its own layer; the other cards use
  // a single layer.
  const int capas = TipoFichas(fichas) == 3 ? kCapasAula : 1;
  for (int k = 0; k < CasillasDia() && k < 40; ++k) {
    const int casilla = CasillaSemana(dia, k);
    if (casilla < 0 || casilla >= kCasillas) continue;
    int libre = 0;
    for (int capa = 0; capa < capas; ++capa) {
      const int s = ocupacion[capa * kCasillas + casilla];
      // Closes gaps between layers: if layer 0 is free and layer 1 holds session 30, capa[0] gets
      // 30. PintarMitad relies on this when it takes a negative capa[0] as a free slot.
      if (s >= 0) celda.capa[libre++][k] = s;
    }
  }
}

// Case does not count, so "PREF" and "Pref" name the same element.
bool CodigoElemento(const char* codigo, const char* conocido) {
  return plataforma::IgualesSinCaso(codigo, conocido);
}

char CaracterPatron(const TEntidad& entidad, int casilla) {
  if (casilla < 0 || casilla >= kCasillas) return '.';
  char patron[kCasillas + 1];
  std::memset(patron, '.', kCasillas);
  patron[kCasillas] = '\0';
  // The preference codes are laid over a row of dots. The card's own CuadroHorario character shows
  // only where a dot is left, so a code wins over it.
  EscribirCodigos(patron, entidad.CodigosPref, 1);
  if (patron[casilla] == '.' && entidad.CuadroHorario[casilla] != '\0')
    return entidad.CuadroHorario[casilla];
  return patron[casilla];
}

std::optional<std::string> TextoElemento(const char* codigo, const TContextoElemento& ctx,
                                         bool* primeraLinea) {
  // No value and an empty string differ for the caller: without a value nothing is drawn, while an
  // empty string still gives a text order with its background.
  auto es = [codigo](const char* c) { return CodigoElemento(codigo, c); };
  // These elements describe the slot rather than one session, so TextoCelda leaves them out after
  // the first line.
  if (primeraLinea) *primeraLinea = es("Pref") || es("Hora") || es("Dura");
  if (es("Pref")) return std::string(1, ctx.patron);
  if (es("Hora")) {
    // The lower half of an hour shows where it ends: the next row's start.
    const int fila = ctx.franja % 2 == 0 ? ctx.franja : ctx.franja + 1;
    // Slot 3 reads row 4. The lower half of the last hour may have no row after it and then stays
    // blank.
    if (fila >= kEtiquetasHoras) return std::string();
    const TEtiquetaHora& e = EtiquetasHoras[fila];
    return Pascal(e.LongInicio, e.Inicio, sizeof e.Inicio);
  }
  // The elements above need no session; from here on a missing one yields no text.
  const TSesion* s = ObtenerSesion(ctx.sesion);
  if (!s) return std::nullopt;
  if (es("Dura")) {
    char texto[24];
    std::snprintf(texto, sizeof texto, "[%dm]", MinutosDuracion(ctx));
    return std::string(texto);
  }
  const TNombreAsig* nombre = s->NombreAsig >= 0 && s->NombreAsig < CapNombresAsig ? &NombresAsig[s->NombreAsig] : nullptr;
  const TAsignatura* linea = ObtenerAsignatura(s->Asignatura);
  const TEntidad* prof = Valida(FichasProfesores, ctx.profesor);
  const TEntidad* grupo = Valida(FichasGrupos, ctx.grupo);
  const TEntidad* aula = Valida(FichasAulas, ctx.aula);
  // A missing card leaves its element undrawn, unlike a missing subject name below, which gives an
  // empty text.
  auto de = [](const TEntidad* e, auto campo) -> std::optional<std::string> {
    if (!e) return std::nullopt;
    return campo(*e);
  };
  if (es("As4")) return nombre ? Campo(nombre->ABREV) : std::string();
  if (es("As8")) return nombre ? Campo(nombre->ABREV8) : std::string();
  if (es("As40")) return nombre ? Campo(nombre->NOMBRE) : std::string();
  if (es("Pr4")) return de(prof, [](const TEntidad& e) { return Campo(e.ABREV); });
  if (es("Pr40")) return de(prof, [](const TEntidad& e) { return Campo(e.NOMBRE); });
  if (es("Dep")) return de(prof, [](const TEntidad& e) { return Campo(e.DEPART); });
  if (es("Gr")) return de(grupo, [](const TEntidad& e) { return Campo(e.ABREV); });
  if (es("Tur")) return de(grupo, [](const TEntidad& e) { return Campo(e.G.TURNO); });
  if (es("Niv")) return de(grupo, [](const TEntidad& e) { return Campo(e.G.NIVEL); });
  if (es("Cur")) return de(grupo, [](const TEntidad& e) { return Campo(e.G.CURSO); });
  if (es("DG")) return de(grupo, [](const TEntidad& e) { return Campo(e.DESCRIP); });
  if (es("Gru")) {
    if (!ctx.acumularGrupos) return de(grupo, [](const TEntidad& e) { return Campo(e.G.GRUPO); });
    // Groups A and B of one chain come out as "A,B", in the order of the chain.
    std::string letras;
    MiembrosAcumulados(ctx.sesion, [&](const TSesion& m) {
      if (!letras.empty()) letras += ",";
      if (m.Grupo >= 0 && m.Grupo < CapGrupos) letras += Campo(FichasGrupos[m.Grupo].G.GRUPO);
    });
    return letras;
  }
  if (es("Au4")) return de(aula, [](const TEntidad& e) { return Campo(e.ABREV); });
  if (es("Au40")) return de(aula, [](const TEntidad& e) { return Campo(e.NOMBRE); });
  if (es("Edif")) {
    // The building of the subject line goes first; a blank or zero one gives way to the first
    // letter of the classroom's.
    char edificio = linea ? linea->EDIFICIO : '\0';
    if ((edificio == '\0' || edificio == ' ') && aula) edificio = aula->EDIFICIO[0];
    return edificio == '\0' ? std::string() : std::string(1, edificio);
  }
  if (es("Con")) return linea && linea->NCON != kNinguno ? Numero(linea->NCON) : std::string();
  if (es("NAI")) {
    // Members with 25 and 20 pupils show "45" when groups are gathered; a total of 0 leaves the
    // text empty.
    int alumnos = linea ? linea->NALUM : 0;
    if (ctx.acumularGrupos) {
      alumnos = 0;
      MiembrosAcumulados(ctx.sesion, [&](const TSesion& m) { alumnos += Asignaturas[m.Asignatura].NALUM; });
    }
    return alumnos ? Numero(alumnos) : std::string();
  }
  return std::nullopt;
}

// Searches the whole table and not the first NumTextosLibres entries, since used entries can lie
// anywhere in it. The first one at this slot with the same owner is returned, or -1.
int TextoLibreEn(int dia, int franja, const TEntidad* fichas, int e) {
  const int casilla = CasillaSemana(dia, franja);
  const int tipo = TipoFichas(fichas);
  for (int i = 0; i < CapTextosLibres; ++i) {
    const TTextoLibre& t = TextosLibres[i];
    if (t.Casilla != casilla) continue;
    const int duenio = tipo == 1 ? t.Grupo : tipo == 2 ? t.Profesor : tipo == 3 ? t.Aula : -1;
    if (duenio == e) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------
// Drawing orders

void TLienzoCelda::Rellenar(TRect r, std::uint32_t color) {
  // Orders are kept in the sequence of the calls, so a background must be added before what lies
  // on it.
  ordenes.push_back({TOrdenDibujo::Tipo::Relleno, r, color, kSinFondo, false, -1, {}});
}
void TLienzoCelda::Linea(int x1, int y1, int x2, int y2, std::uint32_t color) {
  // The rectangle carries the two end points here, not the edges of an area.
  ordenes.push_back({TOrdenDibujo::Tipo::Linea, {x1, y1, x2, y2}, color, kSinFondo, false, -1, {}});
}
void TLienzoCelda::Texto(TRect recorte, std::string texto, std::uint32_t color, std::uint32_t fondo,
                         int fuente, bool enPunto) {
  ordenes.push_back({TOrdenDibujo::Tipo::Texto, recorte, color, fondo, enPunto, fuente, std::move(texto)});
}
void TLienzoCelda::Foco(TRect r) {
  ordenes.push_back({TOrdenDibujo::Tipo::Foco, r, kColorNegro, kSinFondo, false, -1, {}});
}

// ---------------------------------------------------------------------------------------
// Painting

int TextoCelda(const TEstadoVista& estado, TLienzoCelda& lienzo, TRect linea, int fila, int n,
               int franja, int dia, int sesion, const TSesionesCelda& celda) {
  // The result guides the walk in PintarMitad: 1 has taken up a line, -1 has drawn nothing but
  // lets the walk go on, and -2 ends the walk over this chain.
  const TConfCelda& cc = estado.Conf();
  const bool acumular = VistaDeProfesores(estado.Vista) && Opcion(cc, kOpcionAcumularGrupos);
  // The first line already gathers the groups of the whole chain, so a second one would repeat
  // them.
  if (acumular && n > 0) return -2;

  // In a view of all entities the row picks the entity through OrdenEntidades; a row outside it
  // gives -1 and so no card.
  const int entidad = estado.DeTodos()
                          ? (fila >= 0 && fila < kCapOrdenEntidades ? OrdenEntidades[fila] : -1)
                          : estado.EntidadVista;
  const TEntidad* registro = Valida(estado.FichasVista, entidad);
  const char patron = registro ? CaracterPatron(*registro, CasillaSemana(dia, franja)) : '.';

  // Places an element relative to its line, leaving 20 units at the left for the two connection
  // strips. With the line at 100 and a box from 5 to 45, it spans 125 to 165, or ends at 148 if
  // the line ends at 150.
  auto rectElemento = [&](int i) {
    const std::int32_t* r = cc.RectCelda[i];
    TRect e;
    e.left = linea.left + r[0] + 20;
    e.top = linea.top + r[1];
    e.right = std::min(e.left + (r[2] - r[0]), linea.right - 2);
    e.bottom = e.top + (r[3] - r[1]);
    return e;
  };
  // Codes of fewer than two characters mark an element that is not in use.
  auto usado = [&](int i) { return strnlen(cc.CodigosCelda[i], 5) >= 2; };

  // A free slot shows just its pattern character. Callers also pass -1 on purpose to get that
  // character in a joined or empty cell.
  if (sesion < 0) {
    if (n == 0)
      for (int i = 0; i < kElementosConf; ++i)
        if (usado(i) && CodigoElemento(cc.CodigosCelda[i], "Pref"))
          lienzo.Texto(rectElemento(i), std::string(1, patron), kColorNegro, kSinFondo, i);
    return -2;
  }
  const TSesion* s = ObtenerSesion(sesion);
  if (!s) return -1;
  TContextoElemento ctx;
  ctx.sesion = sesion;
  ctx.profesor = ProfesorDeCelda(*s);
  ctx.grupo = GrupoDeCelda(*s);
  ctx.aula = AulaDeCelda(*s);
  ctx.fichas = estado.FichasVista;
  ctx.entidad = entidad;
  ctx.dia = dia;
  ctx.franja = franja;
  ctx.acumularGrupos = acumular;
  ctx.capa0 = celda.capa[0];
  ctx.patron = patron;

  const int tipo = TipoFichas(estado.FichasVista);
  const int propia = tipo == 2 ? ctx.profesor : tipo == 1 ? ctx.grupo : ctx.aula;
  // A chain can include members of other teachers, groups or classrooms. Those are skipped without
  // using a line, and a reassigned session counts for its new owner.
  if (propia < 0 || propia != entidad) return -1;

  const bool color = Opcion(cc, kOpcionColor);
  if (color) {
    // The flexible connection takes the left 10 units and the ordinary one the next 10, so both
    // can be seen together.
    if (s->ConexionFlex != kNinguno && s->ConexionFlex < CapConexiones)
      lienzo.Rellenar({linea.left, linea.top, linea.left + 10, linea.bottom}, Conexiones[s->ConexionFlex].Color);
    if (s->Conexion != kNinguno && s->Conexion < CapConexiones)
      lienzo.Rellenar({linea.left + 10, linea.top, linea.left + 20, linea.bottom}, Conexiones[s->Conexion].Color);
  }
  std::uint32_t fondo = kColorBlanco, tinta = kColorNegro;
  if (color && s->NombreAsig >= 0 && s->NombreAsig < CapNombresAsig) {
    fondo = static_cast<std::uint32_t>(NombresAsig[s->NombreAsig].COLORFONDO);
    tinta = static_cast<std::uint32_t>(NombresAsig[s->NombreAsig].COLORFUENT);
  }
  for (int i = 0; i < kElementosConf; ++i) {
    if (!usado(i)) continue;
    bool primera = false;
    std::optional<std::string> texto = TextoElemento(cc.CodigosCelda[i], ctx, &primera);
    if (!texto || (primera && n > 0)) continue;
    lienzo.Texto(rectElemento(i), std::move(*texto), tinta, fondo, i);
  }
  return 1;
}

namespace {

// What both halves of a cell share during one PintarCelda call. It holds references, so it must
// not outlive that call, and it is filled by position, so the order of its members matters. The
// summary may be null.
struct TCeldaPintada {
  const TEstadoVista& estado;
  TLienzoCelda& lienzo;
  TResumenCelda* resumen;
  int c, r, dia, franja, entidad;
  TSesionesCelda celda;
};

// Tells whether this session's chain matches the selected one, comparing each at its own week
// slot. Without a selected session, or with one lacking a valid subject, nothing is related.
bool Relacionada(const TEstadoVista& estado, int sesion, int casilla) {
  const TSeleccionCelda& sel = estado.Seleccion();
  const TSesion* elegida = ObtenerSesion(sel.SesionSeleccionada);
  if (sesion < 0 || !elegida || elegida->Asignatura >= kNinguno || elegida->Asignatura < 0) return false;
  return CadenasIgualesSinAula(sesion, sel.SesionSeleccionada, casilla,
                               CasillaSemana(sel.DiaSeleccionado, sel.FranjaSeleccionada),
                               estado.FichasVista, sel.EntidadSeleccionada) != 0;
}

// Starting from the lowest index makes the lines come in the same order whichever member occupies
// the slot: a chain of 14, 9 and 20 starts at 9.
int MenorDeCadena(int s) {
  int menor = s;
  RecorrerCadena(s, [&](int j) {
    if (j < menor) menor = j;
    return true;
  });
  return menor;
}

// One half of a timetable cell: its slot, rectangle and line budget. Gives false when the
// cell lies beyond the grid, which ends the painting.
bool PintarMitad(TCeldaPintada& p, int mitad, TRect rect, int presupuesto, int& ultimaCadena) {
  const TEstadoVista& estado = p.estado;
  const TConfCelda& cc = estado.Conf();
  const int franja = p.franja + mitad;
  const int casilla = CasillaSemana(p.dia, franja);
  const int sesion = p.celda.capa[0][franja];
  const int texto = TextoLibreEn(p.dia, franja, estado.FichasVista, p.entidad);
  const int alto = cc.AltoCelda;
  TMitadCelda* resumen = p.resumen ? &p.resumen->mitad[mitad] : nullptr;

  std::uint32_t fondo = kColorBlanco, tinta = kColorNegro;
  bool relacionada = false;
  // The later tests override the earlier ones: a fixed session changes colour when marked, and a
  // match with the selection covers both.
  if (sesion >= 0) {
    fondo = kColorOcupada;
    const std::uint8_t marcas = Sesiones[sesion].Marcas;
    if (marcas & kMarcaFija) fondo = mitad == 0 ? kColorFija : kColorFijaAbajo;
    if (marcas & kMarcaMarcada) {
      fondo = kColorMarcada;
      tinta = kColorBlanco;
    }
    if (Relacionada(estado, sesion, casilla)) {
      fondo = kColorNegro;
      tinta = kColorBlanco;
      relacionada = true;
    }
  }
  p.lienzo.Rellenar(rect, fondo);
  if (resumen) {
    resumen->existe = true;
    resumen->sesion = sesion;
    resumen->fondo = fondo;
    resumen->tinta = tinta;
    resumen->relacionada = relacionada;
    resumen->textoLibre = texto;
  }

  // A cell that continues the session above it shows no texts of its own.
  const int anterior = mitad == 0 ? franja - (UsarMediasHoras ? 1 : 2) : p.franja;
  // The lower half compares with the upper one. An upper half compares with the row above only in
  // a view of one entity, where that row is the previous hour; in a view of all entities it is
  // another entity.
  const bool puedeUnirse = mitad == 1 || (!estado.DeTodos() && p.r > 1);
  if (!Opcion(cc, kOpcionRepEnCadaCelda) && puedeUnirse && sesion >= 0 && texto < 0 && anterior >= 0 &&
      CadenasIgualesEntidad(sesion, p.celda.capa[0][anterior], casilla, CasillaSemana(p.dia, anterior),
                            estado.FichasVista, p.entidad)) {
    if (resumen) resumen->unida = true;
    if (mitad == 0) {
      // The joining line goes one unit above the cell, at the border with the cell it continues.
      rect.top -= 1;
      p.lienzo.Linea(rect.left, rect.top, rect.right, rect.top, kColorUnion);
      TextoCelda(estado, p.lienzo, {rect.left, rect.top, rect.right, rect.top + alto}, p.r - 1, 0, franja,
                 p.dia, -1, p.celda);
    } else {
      p.lienzo.Linea(rect.left, rect.top, rect.right, rect.top, kColorUnion);
    }
    return true;
  }
  if (mitad == 1) p.lienzo.Linea(rect.left, rect.top, rect.right, rect.top, kColorSeparador);
  // The background is already painted, but a cell beyond the grid gets no texts, and false makes
  // PintarCelda skip the other half, the break line and the focus.
  if (p.c >= estado.NumColumnasVista || p.r >= estado.NumFilasVista) return false;

  int cadena = sesion;
  // A free text appears only where no session occupies the slot.
  if (sesion < 0 && texto >= 0) {
    const int sangria = mitad == 0 ? 20 : 10;
    for (int i = 0; i < 5 && i < presupuesto; ++i) {
      const char* lineaTexto = TextosLibres[texto].Lineas[i];
      const std::size_t largo = strnlen(lineaTexto, sizeof TextosLibres[texto].Lineas[i]);
      if (largo == 0) continue;
      // The position follows the line number, so an empty line keeps its space: at a height of 15
      // the third line starts 30 down even if the second is empty.
      const int y = rect.top + alto * i;
      p.lienzo.Texto({rect.left + sangria, y, rect.right, y + alto}, std::string(lineaTexto, largo), kColorNegro,
                     kColorBlanco, -1, true);
    }
  } else {
    TRect linea{rect.left, rect.top, rect.right, rect.top + alto};
    int n = 0;
    // All layers share one line budget, and n goes on from one layer to the next.
    for (int capa = 0; capa < kCapasAula && n < presupuesto; ++capa) {
      const int ocupante = p.celda.capa[capa][franja];
      if (ocupante < 0) continue;
      const int inicio = MenorDeCadena(ocupante);
      cadena = inicio;
      RecorrerCadena(inicio, [&](int j) {
        const TSesion& m = Sesiones[j];
        // Members placed at another slot are passed over without taking a line.
        if (!EsMiembroReal(m) || m.Casilla != casilla) return true;
        const int hecho = TextoCelda(estado, p.lienzo, linea, p.r - 1, n, franja, p.dia, j, p.celda);
        if (hecho == -2) return false;
        if (hecho == 1) {
          linea.top += alto;
          linea.bottom += alto;
          ++n;
        }
        return n < presupuesto;
      });
    }
    // No session gave a line, so the pattern character is drawn as in a free cell.
    if (n == 0)
      TextoCelda(estado, p.lienzo, {rect.left, rect.top, rect.right, rect.top + alto}, p.r - 1, 0, franja, p.dia,
                 -1, p.celda);
    if (resumen) resumen->lineas = n;
  }
  ultimaCadena = cadena;

  // The digits of the permutation being built.
  if (cadena >= 0) {
    // Entry k puts its digit on the cells of its chain, tested against the last chain visited
    // above. If several entries match, the summary keeps the highest digit.
    for (int k = 1; k <= 9; ++k) {
      const int elegida = ListaPermutacion[k].Sesion;
      if (elegida < 0 || !(elegida == cadena || MismaCadena(cadena, elegida))) continue;
      p.lienzo.Texto({rect.left + 1, rect.top, rect.right, rect.bottom}, Numero(k), kColorBlanco, kColorNegro, -1,
                     true);
      if (resumen) resumen->permutacion = k;
    }
  }
  return true;
}

}  // namespace

void PintarCelda(const TEstadoVista& estado, TLienzoCelda& lienzo, int c, int r, TRect rect,
                 TResumenCelda* resumen) {
  const int cuenta = CuentaFichas(estado.FichasVista);
  if (TipoFichas(estado.FichasVista) == 0 || cuenta == 0) return;
  const bool todos = estado.DeTodos();
  // Header cells borrow the entity of the nearest data cell, hence the raise to 1. The top row of
  // a view of all entities belongs to no entity and skips the check.
  if (r >= 1 || !todos) {
    const int e = PosicionCelda(estado, c < 1 ? 1 : c, r < 1 ? 1 : r).entidad;
    if (e < 0 || e >= cuenta) return;
  }
  if (resumen) resumen->pintada = true;
  const TConfCelda& cc = estado.Conf();

  if (c == 0 || r == 0) {
    lienzo.Rellenar(rect, kColorCabecera);
    if (c == 0 && r == 0) return;
    std::string texto;
    if (r == 0) {
      // A column header takes its day from the first data row. In a view of all entities each
      // column is also an hour, so "Lunes" and label "3" give "Lunes-3".
      const TCeldaVista celda = PosicionCelda(estado, c, 1);
      if (celda.dia >= 0 && celda.dia < 7) texto = Campo(NombresDias[celda.dia]);
      if (todos && celda.hora >= 0 && 2 * celda.hora < kEtiquetasHoras)
        texto += "-" + Campo(EtiquetasHoras[2 * celda.hora].Etiqueta);
    } else if (!todos) {
      const int hora = PosicionCelda(estado, 1, r).hora;
      if (hora >= 0 && 2 * hora < kEtiquetasHoras) texto = Campo(EtiquetasHoras[2 * hora].Etiqueta);
    } else {
      const TEntidad& e = estado.FichasVista[PosicionCelda(estado, 1, r).entidad];
      // Teachers are listed by full name, groups and classrooms by abbreviation.
      texto = TipoFichas(estado.FichasVista) == 2 ? Campo(e.NOMBRE) : Campo(e.ABREV);
    }
    lienzo.Texto({rect.left + 5, rect.top, rect.right, rect.bottom}, texto, kColorNegro, kSinFondo, -1, true);
    return;
  }

  const TCeldaVista celda = PosicionCelda(estado, c, r);
  // A day holds 40 slots here: hour 19 uses 38 and 39 and still fits, hour 20 does not.
  if (celda.hora < 0 || 2 * celda.hora + 1 >= 40 || celda.dia < 0) return;
  TCeldaPintada p{estado, lienzo, resumen, c, r, celda.dia, 2 * celda.hora, celda.entidad, {}};
  LlenarSesionesCelda(estado.FichasVista, celda.entidad, celda.dia, p.celda);

  // Half hours double the lines of the cell and split them evenly: 3 configured lines give 6, and
  // the lower half starts 3 line heights down.
  const int total = cc.NumLineas * (UsarMediasHoras ? 2 : 1);
  const int arriba = UsarMediasHoras ? (total + 1) / 2 : total;
  const int limite = rect.top + cc.AltoCelda * arriba;
  TRect superior = rect;
  if (UsarMediasHoras) superior.bottom = limite;
  int cadena = -1;
  if (!PintarMitad(p, 0, superior, arriba, cadena)) return;
  if (UsarMediasHoras && !PintarMitad(p, 1, {rect.left, limite, rect.right, rect.bottom}, total - arriba, cadena))
    return;

  // The line after the hour of a break.
  if (Opcion(cc, kOpcionLineas)) {
    for (int corte : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6}) {
      // Breaks count hours from 1: a value of 3 matches the hour that starts at slot 4, so the
      // line follows the third hour. Zero or less means no break.
      if (corte <= 0 || p.franja + 2 != 2 * corte) continue;
      // Hours run across in a view of all entities, so the break is a vertical line at the right;
      // otherwise it runs below the cell. One extra unit at both ends joins it to its neighbours.
      if (todos) lienzo.Linea(rect.right, rect.top - 1, rect.right, rect.bottom + 1, kColorNegro);
      else lienzo.Linea(rect.left - 1, rect.bottom, rect.right + 1, rect.bottom, kColorNegro);
    }
  }

  // The focus frame on the selected cell (with half hours, on the selected half).
  const TSeleccionCelda& sel = estado.Seleccion();
  // The selection stores the upper slot of the hour, with the half kept apart. The entity matters
  // only where several share the grid.
  if (sel.DiaSeleccionado == celda.dia && sel.FranjaSeleccionada == p.franja &&
      (!todos || sel.EntidadSeleccionada == celda.entidad)) {
    TRect foco = rect;
    if (UsarMediasHoras) {
      if (sel.MitadSeleccionada == 0) foco.bottom = limite;
      else foco.top = limite;
    }
    lienzo.Foco({foco.left + 2, foco.top + 2, foco.right - 2, foco.bottom - 2});
    if (resumen) resumen->foco = true;
  }
}
