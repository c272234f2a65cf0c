/*
 * Prepares a generated school's sessions, replays the timetable it was built from through the
 * chain tests, and audits a placed solution cell by cell. The work runs over the global model:
 * PrepararSesiones turns the lines into Sesiones, and ColocarComoConstruida needs those sessions
 * and the TEscuelaGenerada of the same school, since it looks starts up by line index and
 * connection number. RevisarSolucion keeps its own occupancy counts and compares them with the
 * model's cells in both directions. Problems come back as UTF-8 text, and the two preparing
 * functions stop at their first one.
 */
#include "bench/generacion/comprobacion.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/texto.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/numerar.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/tables/modulo.h"

namespace {

// The model writes the description in Windows-1252, so it is converted here to let it be mixed
// with the UTF-8 messages.
std::string Describir(int s) {
  char d[kLongDescripcion];
  DescripcionSesion(s, d);
  return plataforma::Utf8DeCp1252(d);
}

// The result is cut at 511 bytes. The values go straight to snprintf, so strings must be passed as
// c_str().
std::string Formato(const char* formato, auto... valores) {
  char texto[512];
  std::snprintf(texto, sizeof texto, formato, valores...);
  return texto;
}

}  // namespace

// Gives an empty string when there is no data module or the table is closed. Reading moves the
// table's current row.
std::string ProblemasDatos() {
  std::string texto;
  if (!DataMod) return texto;
  plataforma::Tabla& t = DataMod->TablaErrores;
  if (!t.Active()) return texto;
  t.Cancel();
  int n = 0;
  // The limit counts rows read, not lines written: a row with an empty TEXTO still uses up one of
  // the 40.
  for (t.First(); !t.Eof() && n < 40; t.Next(), ++n) {
    const std::string fila = t.FieldByName("TEXTO").AsString();
    if (!fila.empty()) texto += "  " + plataforma::Utf8DeCp1252(fila) + "\n";
  }
  return texto;
}

// Each step needs the previous one to have returned 1. ClavesPendientes is 1 for AsignaClav, 0 for
// Numerar and Apila, and goes back to 1 only on success, so a refusal by Numerar or Apila returns
// before that last change.
bool PrepararSesiones(std::string& error) {
  PreguntarComprobaciones = 0;
  ClavesPendientes = 1;
  VaciarSolucion(1);
  if (AsignaClav() != 1) {
    error = "AsignaClav no resolvio los codigos";
    return false;
  }
  ClavesPendientes = 0;
  if (Numerar() != 1) {
    error = "Numerar rechazo los datos:\n" + ProblemasDatos();
    return false;
  }
  if (Apila() != 1) {
    error = "Apila no pudo construir las sesiones";
    return false;
  }
  ClavesPendientes = 1;
  return true;
}

// Walks the sessions from last to first and handles a chain when it meets its first unplaced real
// member; the other members then have a slot and are skipped. The search settings are reset first,
// so a refusal does not depend on what an earlier run left in them.
bool ColocarComoConstruida(const TEscuelaGenerada& e, std::string& error) {
  AjustesGeneracionIniciales();
  VaciarCachesGeneracion();
  ModoPoner = 1;
  NivelMinimoSesiones = 0;
  MemoriaBusqueda = 0;
  const int u = DuracionUnidad();
  // Per line, how many of its built block and single starts have been handed out.
  std::vector<std::size_t> bloques(e.bloques2.size(), 0), sencillas(e.sencillas.size(), 0);
  int bloqueantes[kMaxBloqueantes];
  for (int s = UltimaSesion; s >= 0; --s) {
    const TSesion& m = Sesiones[s];
    if (!EsMiembroReal(m) || m.Casilla >= 0) continue;
    const int cabeza = CabezaCadena(s);
    const TSesion& c = Sesiones[cabeza];
    int t = -1;
    // A flexible connection takes precedence over a normal one; both number their columns in the
    // same e.columnas.
    const int conexion = c.ConexionFlex != kNinguno ? c.ConexionFlex : c.Conexion;
    if (conexion != kNinguno) {
      if (conexion >= static_cast<int>(e.columnas.size()) ||
          c.ColumnaMatriz >= e.columnas[conexion].size()) {
        error = Formato("la conexion %d no tiene la columna %d construida", conexion, c.ColumnaMatriz);
        return false;
      }
      // The column gives the slot of this unit, while the chain is placed by its head's start, so
      // the units before it are taken off. With column slot 14, Desplazamiento 1, PosicionUnidad 0
      // and u = 2, the chain starts at 12.
      t = e.columnas[conexion][c.ColumnaMatriz] - (c.Desplazamiento + c.PosicionUnidad) * u;
    } else {
      // Own sessions: two-unit ones draw from the line's blocks and the others from its singles,
      // each taking the next unused start so that no start is given twice.
      const int linea = c.Asignatura;
      const bool bloque = c.Unidades == 2;
      const auto& lista = bloque ? e.bloques2 : e.sencillas;
      auto& usadas = bloque ? bloques : sencillas;
      if (linea >= static_cast<int>(lista.size()) || usadas[linea] >= lista[linea].size()) {
        error = Formato("la linea %d tiene mas sesiones de %d unidades que las construidas", linea, c.Unidades);
        return false;
      }
      t = lista[linea][usadas[linea]++];
    }
    const int r = ProbarCadena(cabeza, t, 0, 0, 0, 0, bloqueantes);
    if (r != 0) {
      std::string detalle;
      // The chain test gives one code for the whole chain, so the occupation and preference tests
      // are repeated for each real member to show which of them refused.
      RecorrerCadena(cabeza, [&](int j) {
        if (EsMiembroReal(Sesiones[j])) {
          int otros[kMaxBloqueantes];
          std::fill(otros, otros + kMaxBloqueantes, -1);
          detalle += Formato(" [%d: ocupacion %d, preferencias %d]", j, ComprobarOcupacion(j, t, otros, 0),
                             ComprobarPreferencias(j, t, 0));
        }
        return true;
      });
      error = Formato("la cadena de %d (%s) no pasa las pruebas en la casilla %d: %d;", cabeza,
                      Describir(cabeza).c_str(), t, r) +
              detalle;
      return false;
    }
    ColocarCadena(cabeza, t);
    bool puesta = true;
    // ColocarCadena's result is checked on the sessions themselves: every real member must now
    // have a slot.
    RecorrerCadena(cabeza, [&](int j) {
      puesta = puesta && (!EsMiembroReal(Sesiones[j]) || Sesiones[j].Casilla >= 0);
      return true;
    });
    if (!puesta) {
      error = Formato("la cadena de %d no quedo colocada en la casilla %d", cabeza, t);
      return false;
    }
  }
  return true;
}

// The first pass goes from sessions to cells and counts how many sessions cover each slot of each
// group, teacher and room. The second goes over the counts, looking for double use, and over the
// group and teacher cells, looking for sessions that are not there. Only the first problem's text
// is kept, but all that are found are counted.
TRevision RevisarSolucion() {
  TRevision r;
  const int semana = CasillasSemana(), dia = CasillasDia();
  std::vector<int> grupos(static_cast<std::size_t>(NumGrupos) * semana, 0);
  std::vector<int> profesores(static_cast<std::size_t>(NumProfesores) * semana, 0);
  std::vector<int> aulas(static_cast<std::size_t>(NumAulas) * semana, 0);
  auto fallo = [&](const std::string& texto) {
    if (r.errores++ == 0) r.primero = texto;
  };
  // 32-bit FNV-1a. Values are fed low byte first by shifting, so the result does not depend on the
  // machine's byte order.
  std::uint32_t firma = 2166136261u;
  auto mezclar = [&](std::int32_t v) {
    for (int k = 0; k < 4; ++k) firma = (firma ^ ((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF)) * 16777619u;
  };
  for (int s = 0; s <= UltimaSesion && s < CapSesiones; ++s) {
    const TSesion& m = Sesiones[s];
    // Mixed before the test for real members, so every session counts towards the fingerprint,
    // unplaced ones included. Changing the order of these calls changes every fingerprint.
    mezclar(m.Casilla);
    mezclar(m.AulaElegida);
    mezclar(m.ProfesorElegido);
    if (!EsMiembroReal(m)) continue;
    ++r.reales;
    bool colocada = m.Casilla >= 0;
    bool cadenaIgual = true;
    RecorrerCadena(s, [&](int j) {
      // The check is made from each real member, so one chain placed in part can add several
      // errors.
      cadenaIgual = cadenaIgual && (!EsMiembroReal(Sesiones[j]) || (Sesiones[j].Casilla >= 0) == colocada);
      return true;
    });
    if (!cadenaIgual) fallo(Formato("la cadena de la sesion %d esta colocada en parte", s));
    if (!colocada) continue;
    ++r.colocadas;
    const int inicio = m.Casilla, fin = m.Casilla + m.Duracion;
    // fin is the slot after the last one. With 12 slots a day, a two-slot session at 10 ends at 12
    // and passes (10/12 = 11/12 = 0), while at 11 it fails (11/12 = 0, 12/12 = 1). The continue
    // also keeps the loops below from indexing past the week.
    if (m.Duracion < 1 || fin > semana || inicio / dia != (fin - 1) / dia) {
      fallo(Formato("la sesion %d (%s) sale de la semana o de su dia: casilla %d, %d casillas", s,
                    Describir(s).c_str(), inicio, m.Duracion));
      continue;
    }
    // A negative index means the session has no such group, teacher or room, and its checks are
    // skipped.
    const int g = GrupoParaColocar(m), p = ProfesorParaColocar(m), a = AulaParaColocar(m);
    bool prohibida = false;
    for (int c = inicio; c < fin; ++c) {
      auto patron = [&](const TEntidad& f, const char* que) {
        // A 'z' cell is an error; an 'x' cell only marks the session, which is counted once
        // however many of its cells are 'x'.
        if (f.CuadroHorario[c] == 'z')
          fallo(Formato("la sesion %d (%s) esta en una casilla cerrada de su %s (%d)", s, Describir(s).c_str(),
                        que, c));
        prohibida = prohibida || f.CuadroHorario[c] == 'x';
      };
      if (g >= 0) {
        ++grupos[static_cast<std::size_t>(g) * semana + c];
        if (CeldasGrupos[g][c] != s) fallo(Formato("la celda %d del grupo %d no tiene su sesion %d", c, g, s));
        patron(FichasGrupos[g], "grupo");
      }
      if (p >= 0) {
        ++profesores[static_cast<std::size_t>(p) * semana + c];
        if (CeldasProfesores[p][c] != s)
          fallo(Formato("la celda %d del profesor %d no tiene su sesion %d", c, p, s));
        patron(FichasProfesores[p], "profesor");
      }
      if (a >= 0) {
        ++aulas[static_cast<std::size_t>(a) * semana + c];
        bool esta = false;
        // A room can hold several sessions at once, one per layer; layer k keeps slot c at k *
        // kCasillas + c.
        for (int k = 0; k < kCapasAula && !esta; ++k) esta = CeldasAulas[a][k * kCasillas + c] == s;
        if (!esta) fallo(Formato("ninguna capa de la celda %d del aula %d tiene su sesion %d", c, a, s));
        patron(FichasAulas[a], "aula");
      }
    }
    if (prohibida) ++r.enProhibidas;
  }
  for (int g = 0; g < NumGrupos; ++g)
    for (int c = 0; c < semana; ++c) {
      if (grupos[static_cast<std::size_t>(g) * semana + c] > 1)
        fallo(Formato("el grupo %d tiene %d sesiones en la casilla %d", g, grupos[g * semana + c], c));
      const int v = CeldasGrupos[g][c];
      // -1 is an empty cell. SesionValida has to come before Sesiones[v] is read, and a zero count
      // means that no placed session of this group covers the slot.
      if (v != -1 && (!SesionValida(v) || Sesiones[v].Casilla < 0 || grupos[g * semana + c] == 0))
        fallo(Formato("la celda %d del grupo %d apunta a la sesion %d, que no esta alli", c, g, v));
    }
  for (int p = 0; p < NumProfesores; ++p)
    for (int c = 0; c < semana; ++c) {
      if (profesores[static_cast<std::size_t>(p) * semana + c] > 1)
        fallo(Formato("el profesor %d tiene %d sesiones en la casilla %d", p, profesores[p * semana + c], c));
      const int v = CeldasProfesores[p][c];
      if (v != -1 && (!SesionValida(v) || Sesiones[v].Casilla < 0 || profesores[p * semana + c] == 0))
        fallo(Formato("la celda %d del profesor %d apunta a la sesion %d, que no esta alli", c, p, v));
    }
  for (int a = 0; a < NumAulas; ++a)
    for (int c = 0; c < semana; ++c) {
      const int n = aulas[static_cast<std::size_t>(a) * semana + c];
      // Rooms may be shared, so the limit is the capacity their own pattern gives for the slot
      // rather than one.
      if (n > 0 && n > CapacidadAula(FichasAulas[a].CuadroHorario, c, 1))
        fallo(Formato("el aula %d tiene %d sesiones en la casilla %d, mas de las que admite", a, n, c));
    }
  r.firma = firma;
  return r;
}
