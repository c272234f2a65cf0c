/*
 * Carries out the hand edits of a timetable on the shared arrays Sesiones and TextosLibres. The
 * piece in hand is SesionPegar or TextoLibrePegar: describing a session or a text, or a successful
 * search, puts it there, and PonerSesion places it, a valid session going before a text. Removing
 * a cell's session or placing the one in hand acts on its whole chain and adjusts the use counters
 * of its chosen teachers. SesionDescrita works both ways: the descriptions fill it and the search
 * reads its criteria from it. The change viewer is reached through the ServiciosEdicion hooks,
 * each tested before it is called.
 */
#include "timetable/solution/edicion.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/vista.h"

TSesionDescrita SesionDescrita = {};
TTextoLibre TextoLibrePegar = {-1, {}, kNinguno, kNinguno, kNinguno, {}, {}};
TServiciosEdicion ServiciosEdicion;
std::string DescripcionLarga, DescripcionCorta;

namespace {

// True for the index of one concrete entity; negative values, kVarios and kNinguno fail. There is
// no upper check against an array, so callers add their own before indexing.
bool Determinado(int i) { return i >= 0 && i < kVarios; }

std::string Texto(const char* clave, const char* defecto) {
  char buffer[kLongitudMensaje];
  TextoIdioma(clave, defecto, buffer);
  return buffer;
}

// A text longer than the field is cut and still terminated: a field of 11 keeps ten characters.
void Copiar(char* destino, std::size_t capacidad, const std::string& texto) {
  std::snprintf(destino, capacidad, "%s", texto.c_str());
}
template <std::size_t N>
void Copiar(char (&destino)[N], const std::string& texto) {
  Copiar(destino, N, texto);
}

std::string Abrev(const TEntidad* fichas, int i) {
  if (!Determinado(i) || i >= CapacidadFichas(fichas)) return {};
  // strnlen bounds the read, so a code that fills ABREV with no terminator is still read
  // correctly.
  return std::string(fichas[i].ABREV, strnlen(fichas[i].ABREV, sizeof fichas[i].ABREV));
}

std::string AbrevAsig(int nombre) {
  if (!Determinado(nombre) || nombre >= CapNombresAsig) return {};
  const TNombreAsig& n = NombresAsig[nombre];
  return std::string(n.ABREV, strnlen(n.ABREV, sizeof n.ABREV));
}

// The first call only measures; the second prints into a string of that size, and its extra byte
// is the string's own terminator. An error or an empty result gives an empty string.
std::string Formato(const char* formato, auto... valores) {
  const int n = std::snprintf(nullptr, 0, formato, valores...);
  if (n <= 0) return {};
  std::string texto(static_cast<std::size_t>(n), '\0');
  std::snprintf(texto.data(), texto.size() + 1, formato, valores...);
  return texto;
}

// Applies cambiar to the flags of every member of the chain of s.
template <typename F>
void CambiarMarcas(int s, F&& cambiar) {
  RecorrerCadena(s, [&](int j) {
    Sesiones[j].Marcas = static_cast<std::uint8_t>(cambiar(Sesiones[j].Marcas));
    return true;
  });
}

// The other bit is tested on s alone, but both changes run over the chain. A marked session
// toggled to fixed loses the mark first and then gains the fixed bit. The XOR acts on each member,
// so members that differ in the bit go on differing.
void Alternar(int s, std::uint8_t bit, std::uint8_t otro) {
  if (s < 0) return;
  if (Sesiones[s].Marcas & otro) CambiarMarcas(s, [otro](std::uint8_t m) { return m & ~otro; });
  CambiarMarcas(s, [bit](std::uint8_t m) { return m ^ bit; });
  SolucionModificada = 1;
}

// The timetable of the cell's entity takes the bit of the cell's session.
void MarcasHorario(const TEntidad* fichas, int entidad, int dia, int franja, std::uint8_t bit) {
  const int s = SesionEn(fichas, entidad, dia, franja);
  const std::int32_t* ocupacion = OcupacionDe(fichas, entidad);
  if (s < 0 || !ocupacion) return;
  // Read before the loop, because the loop can rewrite s itself.
  const std::uint8_t valor = Sesiones[s].Marcas & bit;
  // A session that fills several slots is rewritten once for each; repeating the change gives the
  // same flags.
  for (int t = 0; t < CasillasSemana() && t < kCasillas; ++t)
    if (SesionValida(ocupacion[t]))
      CambiarMarcas(ocupacion[t], [valor](std::uint8_t m) { return (m & kMarcaMovida) | valor; });
  SolucionModificada = 1;
}

// Zeroing alone would leave slot 0 and entity 0, which are real values, so these fields get their
// "none" marks afterwards.
void VaciarTexto(TTextoLibre& t) {
  std::memset(&t, 0, sizeof t);
  t.Casilla = -1;
  t.Profesor = t.Grupo = t.Aula = kNinguno;
}

bool LineasVacias(const TTextoLibre& t) {
  for (const auto& linea : t.Lineas)
    if (strnlen(linea, sizeof linea) > 0) return false;
  return true;
}

// The use counter of teacher p in the teacher-subject row of session s; null when none.
std::uint8_t* UsoElegido(const TSesion& s) {
  // Codes below kVarios are not indeterminate teachers, so such sessions have no counter to move.
  if (s.Profesor < kVarios || !Determinado(s.ProfesorElegido)) return nullptr;
  if (s.FilaAsigProf < 0 || s.FilaAsigProf >= CapAsigProf) return nullptr;
  TAsigProf& fila = AsigProfs[s.FilaAsigProf];
  for (int k = 0; k < 10; ++k)
    if (fila.Profesores[k] == s.ProfesorElegido) return &fila.Usos[k];
  return nullptr;
}

// Another placed session of s's line, outside s's chain, keeps s's chosen teacher.
bool ElegidoEnUso(int s) {
  const TSesion& sesion = Sesiones[s];
  // The own chain is left out, so the answer is the same just before and just after that chain is
  // placed or removed.
  for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) {
    const TSesion& o = Sesiones[j];
    if (o.Casilla >= 0 && o.Asignatura == sesion.Asignatura && o.ProfesorElegido == sesion.ProfesorElegido &&
        !MismaCadena(j, s))
      return true;
  }
  return false;
}

// One member of the chain of s for each distinct line and chosen teacher, so that a
// session of several units counts once.
std::vector<int> ElegidosDeCadena(int s) {
  std::vector<int> miembros;
  // ElegidoEnUso ignores the chain itself, so without this set three units with one pair would
  // move the counter three times.
  std::set<std::pair<int, int>> vistos;
  RecorrerCadena(s, [&](int j) {
    const TSesion& m = Sesiones[j];
    if (EsMiembroReal(m) && vistos.insert({m.Asignatura, m.ProfesorElegido}).second) miembros.push_back(j);
    return true;
  });
  return miembros;
}

// The half-hours of a session: its units' length times its units.
int MediasSesion(const TSesion& s) { return s.Duracion * (s.Unidades > 1 ? s.Unidades : 1); }

// The entity count BuscarEntidad must search up to, for the time of one lookup.
int Buscar(TEntidad* fichas, const char* codigo) {
  // The search limit is a shared pointer, aimed here at a local count; it has to be put back
  // before that local goes out of scope.
  int* anterior = CuentaBusqueda;
  int cuenta = CuentaFichas(fichas);
  CuentaBusqueda = &cuenta;
  const int i = BuscarEntidad(fichas, codigo, -1);
  CuentaBusqueda = anterior;
  return i;
}

// An entity of a session matches the wanted one: any (29999), a pattern (29998) by code.
bool Coincide(const TEntidad* fichas, int buscada, const char* codigo, int i) {
  if (buscada == kNinguno) return true;
  if (buscada == kVarios) return Determinado(i) && i < CapacidadFichas(fichas) &&
                                 CoincideComodin(codigo, fichas[i].ABREV, 1);
  return i == buscada;
}

void MostrarDescripcion() {
  plataforma::Estado().Texto(2, DescripcionLarga);
  if (ServiciosEdicion.MostrarSesionEditada) ServiciosEdicion.MostrarSesionEditada(DescripcionCorta);
}

// Made to follow a code directly: group 1A reassigned to 1B reads "1A(1B)", and with no
// reassignment nothing is added.
std::string Reasignado(const TEntidad* fichas, int i) {
  return Determinado(i) ? "(" + Abrev(fichas, i) + ")" : std::string();
}

}  // namespace

// An odd count adds byte 0xBD, the ½ sign in code page 1252: 3 half-hours give "1½", 4 give "2"
// and 1 gives "0½".
std::string TextoDuracion(int medias) {
  return Formato("%d", medias / 2) + (medias % 2 ? "\xBD" : "");
}

// Days count from 1 and the first slot of a day is hour 1.0. With 24 slots a day, slot 27 is day
// 27 / 24 + 1 = 2 and, with remainder 3, hour (3 + 2) * 0.5 = 2.5.
std::string TextoPosicion(int casilla) {
  if (casilla < 0) return Texto("SSinColocar", "Sin colocar");
  const int porDia = CasillasDia();
  return Texto("SDia", "Día") + Formato(": %d, ", casilla / porDia + 1) + Texto("SHora", "Hora") +
         Formato(": %1.1f", (casilla % porDia + 2) * 0.5);
}

// ---------------------------------------------------------------------------------------
// Fixed and marked

void AlternarFijada(const TEntidad* fichas, int entidad, int dia, int franja) {
  Alternar(SesionEn(fichas, entidad, dia, franja), kMarcaFija, kMarcaMarcada);
}

void AlternarMarcada(const TEntidad* fichas, int entidad, int dia, int franja) {
  Alternar(SesionEn(fichas, entidad, dia, franja), kMarcaMarcada, kMarcaFija);
}

void FijarHorarioEntidad(const TEntidad* fichas, int entidad, int dia, int franja) {
  MarcasHorario(fichas, entidad, dia, franja, kMarcaFija);
}

void MarcarHorarioEntidad(const TEntidad* fichas, int entidad, int dia, int franja) {
  MarcasHorario(fichas, entidad, dia, franja, kMarcaMarcada);
}

void FijarSolucion(const TEntidad* fichas, int entidad, int dia, int franja) {
  const int s = SesionEn(fichas, entidad, dia, franja);
  if (s < 0) return;
  // Taken before the loop, which can rewrite this session too. If it is not fixed the value is 0,
  // so the command unfixes every placed session; marks are dropped in both cases.
  const std::uint8_t valor = Sesiones[s].Marcas & kMarcaFija;
  for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j)
    if (Sesiones[j].Casilla >= 0) Sesiones[j].Marcas = (Sesiones[j].Marcas & kMarcaMovida) | valor;
  SolucionModificada = 1;
}

// ---------------------------------------------------------------------------------------
// Removing and placing

void LiberarProfesorElegido(int s) {
  // One count stands for all placed chains of a line with the same chosen teacher: with two such
  // chains, removing the first leaves the counter alone and removing the second lowers it. The
  // test against 0 keeps the byte from wrapping to 255.
  if (!SesionValida(s)) return;
  std::uint8_t* uso = UsoElegido(Sesiones[s]);
  if (uso && *uso > 0 && !ElegidoEnUso(s)) --*uso;
}

// The mirror of LiberarProfesorElegido: the count rises only for the first chain of the line with
// that teacher, and stops at 255, where the byte would wrap to 0.
void OcuparProfesorElegido(int s) {
  if (!SesionValida(s)) return;
  std::uint8_t* uso = UsoElegido(Sesiones[s]);
  if (uso && *uso < 255 && !ElegidoEnUso(s)) ++*uso;
}

void QuitarSesion(const TEntidad* fichas, int entidad, int dia, int franja) {
  const int s = SesionEn(fichas, entidad, dia, franja);
  // A session goes before a free text: the text of the cell is looked for only when there is no
  // session.
  if (s < 0) {
    const int t = TextoLibreEn(dia, franja, fichas, entidad);
    if (t >= 0) {
      std::memset(&TextosLibres[t], 0, sizeof(TTextoLibre));
      // Slot 0 is a real cell, so the zeroed record needs -1 as well. Its entity fields stay 0
      // until NuevoTextoLibre resets them for reuse.
      TextosLibres[t].Casilla = -1;
    }
    return;
  }
  SolucionModificada = 1;
  // The chain is walked again below, so its links have to outlast the removal.
  QuitarCadena(s);
  RecorrerCadena(s, [](int j) {
    Sesiones[j].AulaElegida = kNinguno;
    return true;
  });
  for (int j : ElegidosDeCadena(s)) LiberarProfesorElegido(j);
}

// A record counts as free with Casilla -1 or with all its lines empty, even if it still names a
// slot. The caller has to fill it: until then it remains free, and another call would return the
// same one.
int NuevoTextoLibre() {
  for (int i = 0; i < CapTextosLibres; ++i) {
    TTextoLibre& t = TextosLibres[i];
    if (t.Casilla != -1 && !LineasVacias(t)) continue;
    VaciarTexto(t);
    return i;
  }
  return -1;
}

namespace {

// The unplaced session with a real line identical to the placed session s: of the same
// line, or of the same connection; -1 when every one is placed.
int IdenticaSinColocar(int s) {
  const TSesion& copia = Sesiones[s];
  for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) {
    const TSesion& o = Sesiones[j];
    if (!EsMiembroReal(o) || o.Casilla >= 0) continue;
    // With no connection the line decides; with one, an unplaced session of the same connection
    // will do, even from another line.
    if (copia.Conexion == kNinguno ? o.Asignatura == copia.Asignatura : o.Conexion == copia.Conexion) return j;
  }
  return -1;
}

// Copies the text in hand into a free record and ties it to the entity of the view alone, dropping
// the links copied with it. With no free record nothing changes.
void PegarTexto(int t, const TEntidad* fichas, int entidad) {
  const int k = NuevoTextoLibre();
  if (k < 0) return;
  TTextoLibre& texto = TextosLibres[k];
  texto = TextoLibrePegar;
  texto.Casilla = static_cast<std::int16_t>(t);
  texto.Profesor = texto.Grupo = texto.Aula = kNinguno;
  const bool valida = entidad >= 0 && entidad < CuentaFichas(fichas);
  // The kind of the entity array picks the link to set; an entity out of range uses 0, which no
  // case takes.
  switch (valida ? TipoFichas(fichas) : 0) {
    case 1: texto.Grupo = entidad; break;
    case 2: texto.Profesor = entidad; break;
    case 3: texto.Aula = entidad; break;
    default: break;
  }
  // Without an entity or any text the record is emptied again, so that it does not stay in use.
  if (!valida || LineasVacias(texto)) VaciarTexto(texto);
  SolucionModificada = 1;
}

}  // namespace

int PonerSesion(int d, int s, const TEntidad* fichasVista, int entidadVista) {
  // The week slot aimed at: with 24 slots a day, day 2 and slot 5 give 2 * 24 + 5 = 53.
  const int t = d * CasillasDia() + s;
  if (!SesionValida(SesionPegar) && TextoLibrePegar.Casilla < 0) return 1;
  if (SesionValida(SesionPegar)) {
    if (Sesiones[SesionPegar].Casilla >= 0) {
      // A session already placed serves as a model: an unplaced equivalent replaces it in hand, so
      // repeated pasting uses up the remaining ones in turn.
      const int identica = IdenticaSinColocar(SesionPegar);
      if (identica < 0) {
        const std::string aviso =
            Texto("STodasColoc", "Todas las sesiones idénticas a la editada\n o de la misma conexión están colocadas");
        plataforma::MostrarMensaje(aviso, TituloAtencion, plataforma::Icono::Aviso);
        return 0;
      }
      SesionPegar = identica;
    }
    // The chosen rooms of the chain to place (an unplaced one) are chosen again.
    RecorrerCadena(SesionPegar, [](int j) {
      Sesiones[j].AulaElegida = kNinguno;
      return true;
    });
  }

  plataforma::Estado().Texto(0, Texto("STrabajando", " - Trabajando . . ."));
  int imposible = 0, aviso = 0, resultado = 0;
  int desplazar[kMaxBloqueantes];
  // Entries the hook does not fill stay at -1, which the removal loop below skips.
  std::fill(std::begin(desplazar), std::end(desplazar), -1);
  {
    plataforma::Ocupado ocupado;
    if (ServiciosEdicion.CrearVisorCambios) ServiciosEdicion.CrearVisorCambios();
    // Moved bits left by an earlier move are cleared first, so that only those set from here on
    // remain.
    for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) Sesiones[j].Marcas &= ~kMarcaMovida;
    if (ServiciosEdicion.ExplicarMovimiento)
      ServiciosEdicion.ExplicarMovimiento(t, imposible, aviso, desplazar);
    else
      imposible = 1;
    if (imposible && ServiciosEdicion.AnadirLineaCambios)
      ServiciosEdicion.AnadirLineaCambios(Texto("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));
    if ((imposible || aviso) && ServiciosEdicion.MostrarCambios)
      resultado = ServiciosEdicion.MostrarCambios();
    else if (ServiciosEdicion.LiberarVisorCambios)
      ServiciosEdicion.LiberarVisorCambios();
    // With no way to ask, a warning counts as a refusal.
    if ((imposible || aviso) && !ServiciosEdicion.MostrarCambios) resultado = 2;
  }
  plataforma::Estado().Texto(0, "");
  // No chain has been removed or placed by this function up to here, so a refusal can simply
  // return.
  if (imposible || resultado == 2) return 2;

  // The displaced chains leave first, so that their slots are vacated before the new chain goes
  // in.
  for (int x : desplazar)
    if (x >= 0) QuitarCadena(x);
  // The test at the top let through a valid session or a text, so without a valid session it is
  // the text that is placed.
  if (!SesionValida(SesionPegar)) {
    PegarTexto(t, fichasVista, entidadVista);
  } else {
    ColocarCadena(SesionPegar, t);
    for (int j : ElegidosDeCadena(SesionPegar)) OcuparProfesorElegido(j);
    SolucionModificada = 1;
  }
  return resultado;
}

// ---------------------------------------------------------------------------------------
// Describing

void DescribirSesion(int s) {
  // Drops the text in hand, so that it does not stay there beside a session; DescribirTextoLibre
  // does the reverse with SesionPegar.
  TextoLibrePegar.Casilla = -1;
  const TSesion* sesion = SesionValida(s) ? &Sesiones[s] : nullptr;
  const TAsignatura* linea = sesion ? ObtenerAsignatura(sesion->Asignatura) : nullptr;
  // An invalid index, a session without a line or one that is not a real member clears the texts,
  // while SesionPegar keeps its value.
  if (!linea || !EsMiembroReal(*sesion)) {
    SesionDescrita = {};
    SesionDescrita.Casilla = -1;
  } else {
    const TSesion& x = *sesion;
    SesionPegar = s;
    TSesionDescrita& d = SesionDescrita;
    Copiar(d.Asignatura, AbrevAsig(x.NombreAsig));
    // The own teacher goes first; if it is several or none, the chosen one is shown, and with
    // neither the field is empty. The room below follows the same rule.
    const int profesor = Determinado(x.Profesor) ? x.Profesor : x.ProfesorElegido;
    Copiar(d.Profesor, Abrev(FichasProfesores, profesor));
    Copiar(d.Grupo, Abrev(FichasGrupos, x.Grupo));
    const int aula = Determinado(x.Aula) ? x.Aula : x.AulaElegida;
    Copiar(d.Aula, Abrev(FichasAulas, aula));
    Copiar(d.Duracion, TextoDuracion(MediasSesion(x)));
    d.Tipo[0] = x.Tipo;
    d.Tipo[1] = '\0';
    Copiar(d.Posicion, TextoPosicion(x.Casilla));
    Copiar(d.ProfesorVarios, x.Profesor == kVarios ? "*" : "");
    Copiar(d.AulaVarias, x.Aula == kVarios ? std::string(linea->AULA[0], strnlen(linea->AULA[0], 5)) : "");
    d.Casilla = x.Casilla;
  }
  DescripcionLarga.clear();
  DescripcionCorta.clear();
  // A subject code is present only after the branch above that checked s, so indexing with s is
  // valid here. Without a code both descriptions stay empty.
  if (SesionDescrita.Asignatura[0] != '\0') {
    const TSesion& x = Sesiones[s];
    const TSesionDescrita& d = SesionDescrita;
    const std::string grupoR = Reasignado(FichasGrupos, x.GrupoReasignado);
    const std::string profR = Reasignado(FichasProfesores, x.ProfesorReasignado);
    const std::string aulaR = Reasignado(FichasAulas, x.AulaReasignada);
    // The translated labels become part of the format; its ten %s must match the ten arguments
    // below in number and order, each reassigned text right after its code.
    const std::string largo = Texto("SAsig", "Asig.") + ": %s  " + Texto("SGrup", "Grup.") + ": %s%s  " +
                              Texto("SProf", "Prof.") + ": %s%s  " + Texto("SAula", "Aula") + ": %s%s  " +
                              Texto("SSes", "Ses") + ": %s  " + Texto("STipo", "Tipo") + ": %s (%s)";
    DescripcionLarga = Formato(largo.c_str(), d.Asignatura, d.Grupo, grupoR.c_str(), d.Profesor, profR.c_str(),
                               d.Aula, aulaR.c_str(), d.Duracion, d.Tipo, d.Posicion);
    DescripcionCorta = Formato("%s %s%s %s%s %s%s  %s  %s  \n%s", d.Asignatura, d.Grupo, grupoR.c_str(), d.Profesor,
                               profR.c_str(), d.Aula, aulaR.c_str(), d.Duracion, d.Tipo, d.Posicion);
  }
  MostrarDescripcion();
}

void DescribirTextoLibre(int t) {
  DescripcionLarga.clear();
  DescripcionCorta.clear();
  // An index out of range resets only slot and position; the code fields and the piece in hand
  // stay as they were.
  if (t < 0 || t >= CapTextosLibres) {
    SesionDescrita.Casilla = -1;
    SesionDescrita.Posicion[0] = '\0';
  } else {
    SesionPegar = -1;
    // A copy of the record, so emptying the cell afterwards does not affect the text in hand.
    TextoLibrePegar = TextosLibres[t];
    SesionDescrita.Casilla = TextoLibrePegar.Casilla;
    Copiar(SesionDescrita.Posicion, TextoPosicion(TextoLibrePegar.Casilla));
    // An emptied record has Casilla -1: the position then reads as unplaced and both descriptions
    // stay empty.
    if (SesionDescrita.Casilla >= 0) {
      const TTextoLibre& x = TextoLibrePegar;
      const std::string g = Abrev(FichasGrupos, x.Grupo), p = Abrev(FichasProfesores, x.Profesor),
                        a = Abrev(FichasAulas, x.Aula);
      const std::string primera(x.Lineas[0], strnlen(x.Lineas[0], sizeof x.Lineas[0]));
      const std::string largo = Texto("SGrup", "Grup.") + ": %s  " + Texto("SProf", "Prof.") + ": %s  " +
                                Texto("SAula", "Aula") + ": %s  " + Texto("STexto", "Texto") + ": %s  (%s)";
      DescripcionLarga = Formato(largo.c_str(), g.c_str(), p.c_str(), a.c_str(), primera.c_str(),
                                 SesionDescrita.Posicion);
      DescripcionCorta = Formato("%s %s %s %s \n%s", g.c_str(), p.c_str(), a.c_str(), primera.c_str(),
                                 SesionDescrita.Posicion);
    }
  }
  MostrarDescripcion();
}

// ---------------------------------------------------------------------------------------
// Finding

int ResolverDescripcion(int& nombreAsig, int& grupo, int& profesor, int& aula) {
  auto error = [](const std::string& texto) {
    plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Error);
    return 1;
  };
  const TSesionDescrita& d = SesionDescrita;
  // The first failed check ends the function, so the outputs may be unset or only partly resolved;
  // use them only after a return of 0.
  if (d.Asignatura[0] == '\0') return error(Texto("SEscriAsig", "Se debe escribir un nombre de asignatura."));
  nombreAsig = BuscarNombreAsig(d.Asignatura, -1);
  if (nombreAsig == kNinguno) return error(Texto("SAsigDesc", "Asignatura desconocida."));
  grupo = profesor = aula = kNinguno;
  // The search runs only for a code that was written; an empty one keeps kNinguno, which matches
  // anything. A written code that still yields kNinguno is unknown, hence the error.
  if (d.Grupo[0] != '\0' && (grupo = Buscar(FichasGrupos, d.Grupo)) == kNinguno) return error("Grupo desconocido.");
  if (d.Profesor[0] != '\0' && (profesor = Buscar(FichasProfesores, d.Profesor)) == kNinguno)
    return error(Texto("SProfDesc", "Profesor desconocido."));
  if (d.Aula[0] != '\0' && (aula = Buscar(FichasAulas, d.Aula)) == kNinguno)
    return error(Texto("SAulaDesc", "Aula desconocida."));
  return 0;
}

namespace {

// The written criteria are kept; only the position text changes and no session stays in hand.
void SesionDesconocida() {
  Copiar(SesionDescrita.Posicion, Texto("SSesDesc", "Sesión desconocida."));
  SesionPegar = -1;
}

// All the given criteria must hold, and kNinguno skips its check. The subject is compared by index
// alone, while group, teacher and room also accept a pattern.
bool CoincideDescripcion(const TSesion& x, int nombre, int grupo, int profesor, int aula, int medias) {
  const TSesionDescrita& d = SesionDescrita;
  if (!EsMiembroReal(x) || x.NombreAsig != nombre) return false;
  if (grupo != kNinguno && !Coincide(FichasGrupos, grupo, d.Grupo, x.Grupo)) return false;
  if (profesor != kNinguno) {
    if (x.Profesor == kVarios) {
      // A several-teacher session matches when the wanted teacher is one of its row's.
      if (x.FilaAsigProf < 0 || x.FilaAsigProf >= CapAsigProf) return false;
      bool esta = false;
      for (int p : AsigProfs[x.FilaAsigProf].Profesores) esta = esta || Coincide(FichasProfesores, profesor, d.Profesor, p);
      if (!esta) return false;
    } else if (!Coincide(FichasProfesores, profesor, d.Profesor, x.Profesor)) {
      return false;
    }
  }
  if (aula != kNinguno) {
    if (x.Aula == kVarios) {
      // Both the line's room codes and the wanted code may be patterns, so each is tried as the
      // pattern against the other.
      const TAsignatura& linea = Asignaturas[x.Asignatura];
      bool esta = false;
      for (const char* codigo : linea.AULA)
        esta = esta || (codigo[0] != '\0' && (CoincideComodin(codigo, d.Aula, 1) || CoincideComodin(d.Aula, codigo, 1)));
      if (!esta) return false;
    } else if (!Coincide(FichasAulas, aula, d.Aula, x.Aula)) {
      return false;
    }
  }
  // The length counts only for the first unit of a session that is not Disgregada: 2 units of 2
  // half-hours make 4 and match when medias is 4. Other units pass whatever length was written.
  const bool duracion = d.Duracion[0] == '\0' || x.Disgregada || x.PosicionUnidad != 0 || MediasSesion(x) == medias;
  const bool tipo = d.Tipo[0] == '\0' || d.Tipo[0] == x.Tipo;
  return duracion && tipo;
}

}  // namespace

int BuscarSesionDescrita(int inicio) {
  int nombre, grupo, profesor, aula;
  if (ResolverDescripcion(nombre, grupo, profesor, aula) != 0) {
    SesionPegar = -1;
    return -1;
  }
  const int medias = LeerHoras(SesionDescrita.Duracion);
  if (inicio < 0) inicio = 0;
  const int n = UltimaSesion + 1;
  int hallada = -1;
  // A start of 0 or below makes two rounds, the first over unplaced sessions only and the second
  // over all. A later start makes just the second, so placed sessions are accepted at once.
  for (int pasada = inicio == 0 ? 0 : 1; pasada < 2 && hallada < 0; ++pasada) {
    for (int k = 0; k < n && hallada < 0; ++k) {
      // The walk starts at inicio itself and wraps: with 10 sessions and start 7 it goes 7, 8, 9,
      // 0 and on to 6. With no sessions the loop does not run, so there is no division by 0.
      const int j = (inicio + k) % n;
      if (j >= CapSesiones) continue;
      const TSesion& x = Sesiones[j];
      if (pasada == 0 && x.Casilla >= 0) continue;
      if (CoincideDescripcion(x, nombre, grupo, profesor, aula, medias)) hallada = j;
    }
  }
  if (hallada < 0) {
    SesionDesconocida();
    plataforma::MostrarMensaje(Texto("SSesNoExiste", "Esta sesión no existe en los datos"), TituloAtencion,
                               plataforma::Icono::Aviso);
    return -1;
  }
  SesionPegar = hallada;
  const TSesion& x = Sesiones[hallada];
  if (x.Casilla < 0 && x.Aula == kVarios) {
    // A concrete room becomes the chosen one; a pattern or an empty criterion clears the choice.
    // It reaches only the chain members with several rooms whose Profesor equals the resolved
    // teacher.
    const int elegida = Determinado(aula) ? aula : kNinguno;
    RecorrerCadena(hallada, [&](int j) {
      TSesion& m = Sesiones[j];
      if (m.Profesor == profesor && m.Aula == kVarios) m.AulaElegida = elegida;
      return true;
    });
  }
  return SesionPegar;
}

int SiguienteSesionIgual(int s) {
  if (!SesionValida(s)) return -1;
  const TSesion& buscada = Sesiones[s];
  // For several teachers the chosen one stands in, and it matches sessions that have that teacher
  // as own or as chosen. A teacher or group that is not determined is not compared.
  const int profesor = buscada.Profesor == kVarios ? buscada.ProfesorElegido : buscada.Profesor;
  const int n = UltimaSesion + 1;
  // Starts after s and ends with s itself: with 5 sessions and s = 3 the order is 4, 0, 1, 2, 3. A
  // first unit without equals therefore finds itself.
  for (int k = 1; k <= n; ++k) {
    const int j = (s + k) % n;
    const TSesion& x = Sesiones[j];
    const bool grupo = !Determinado(buscada.Grupo) || x.Grupo == buscada.Grupo;
    const bool prof = !Determinado(profesor) || x.Profesor == profesor ||
                      (x.Profesor == kVarios && x.ProfesorElegido == profesor);
    if (x.NombreAsig == buscada.NombreAsig && grupo && prof && x.PosicionUnidad == 0) {
      SesionPegar = j;
      // Only the position text follows the new session; the other fields of SesionDescrita stay.
      Copiar(SesionDescrita.Posicion,
             x.Casilla < 0 ? Texto("SSinColocar", "Sin colocar")
                           : Formato("Dia: %d, Hora: %1.1f", x.Casilla / CasillasDia() + 1,
                                     (x.Casilla % CasillasDia() + 2) * 0.5));
      return j;
    }
  }
  SesionDesconocida();
  return -1;
}

int AnteriorFueraConexion(int s) {
  // A negative index comes back unchanged, so repeated calls going down stay below 0.
  if (s < 0) return s;
  if (!SesionValida(s)) return s - 1;
  const TSesion& x = Sesiones[s];
  const TAsignatura* linea = ObtenerAsignatura(x.Asignatura);
  const int conexion = linea ? linea->NCON : kNinguno;
  if (conexion == kNinguno) return s - 1;
  // Goes down while both connection and slot agree: from 8, if 7 and 6 share them and 5 does not,
  // the result is 5. It reaches -1 when the group extends down to the first session.
  int j = s - 1;
  while (j >= 0) {
    const TAsignatura* otra = ObtenerAsignatura(Sesiones[j].Asignatura);
    if (!otra || otra->NCON != conexion || Sesiones[j].Casilla != x.Casilla) break;
    --j;
  }
  return j;
}
