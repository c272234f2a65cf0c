#include "timetable/model/preparacion/regenerar.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/numerar.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/model/profindet.h"

// The automatic reorganisation option of the main menu, kept in TEMPORIX.CFG.
int ReorganizacionAutomatica = 1;

TSesion* CopiaSesiones = nullptr;
int UltimaSesionCopia = -1;

namespace {

constexpr int kPasosCadenaLarga = 201;
constexpr int kPasosCadenaNueva = 1000;

bool EsFiller(const TSesion& s) { return s.Asignatura == kNinguno; }
bool Colocada(int s) { return Sesiones[s].Casilla >= 0; }
bool Aceptable(int puntos, int pasada) { return pasada == 1 ? puntos == 15 : puntos > 0; }
bool DeConexionNormal(const TSesion& s) { return s.Conexion < kNinguno; }
// Two effective entities are the same record; "none" is never the same as anything.
bool MismaEntidad(int a, int b) { return a != kNinguno && a == b; }

// The score of what agrees between a new and an old session (not a pair of fillers): 0
// when the old one is matched already, the connections differ or the new one is placed.
int PuntosSesion(const TSesion& nueva, const TSesion& antigua) {
  if (antigua.MarcaRegen == 1 || nueva.Casilla >= 0 || nueva.Conexion != antigua.Conexion ||
      nueva.ConexionFlex != antigua.ConexionFlex)
    return 0;
  return (nueva.NombreAsig == antigua.NombreAsig) + 2 * (nueva.Grupo == antigua.Grupo) +
         4 * (nueva.Profesor == antigua.Profesor) + 8 * (nueva.Aula == antigua.Aula);
}

// Writes session s into the cells of its group and teacher over the slots [desde, hasta).
void OcuparGrupoProfesor(const TSesion& sesion, int s, int desde, int hasta) {
  const int g = GrupoParaColocar(sesion), p = ProfesorParaColocar(sesion);
  for (int t = desde; t < hasta; ++t) {
    if (g >= 0) CeldasGrupos[g][t] = s;
    if (p >= 0) CeldasProfesores[p][t] = s;
  }
}

// The first of the room's layers below capas whose cell t is free (s is written there) or
// holds a session of s's chain. false when none.
bool OcuparAula(int a, int s, int t, int capas) {
  for (int capa = 0; capa < capas; ++capa) {
    std::int32_t& celda = CeldasAulas[a][capa * kCasillas + t];
    if (celda == -1) celda = s;
    if (celda == s || MismaCadena(s, celda)) return true;
  }
  return false;
}

// The slots of a placed session inside the week: [desde, hasta).
int FinSesion(const TSesion& sesion) { return std::min(sesion.Casilla + sesion.Duracion, CasillasSemana()); }

// What emptying the solution throws away, kept until the rebuild has succeeded.
class SolucionGuardada {
 public:
  bool Guardar() {
    try {
      ng_ = std::clamp(NumGrupos, 0, CapGrupos);
      np_ = std::clamp(NumProfesores, 0, CapProfesores);
      na_ = std::clamp(NumAulas, 0, CapAulas);
      grupos_.assign(CeldasGrupos[0], CeldasGrupos[0] + ng_ * kCasillas);
      profesores_.assign(CeldasProfesores[0], CeldasProfesores[0] + np_ * kCasillas);
      aulas_.assign(CeldasAulas[0], CeldasAulas[0] + na_ * kCeldasAula);
      usos_.resize((CapAsigProf + 5) * sizeof AsigProfs[0].Usos);
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (int i = 0; i < CapAsigProf + 5; ++i)
      std::memcpy(&usos_[i * sizeof AsigProfs[0].Usos], AsigProfs[i].Usos, sizeof AsigProfs[i].Usos);
    ultima_ = std::max(UltimaSesion, -1);
    haySolucion_ = HaySolucion;
    editada_ = SesionEditada;
    actual_ = SesionActual;
    texto_ = TextoActual;
    textoLibre_ = TextoLibreActual;
    return true;
  }

  // The sessions come back from the copy; the rest from here.
  void Reponer() const {
    VaciarSolucion(0);
    std::copy(CopiaSesiones, CopiaSesiones + ultima_ + 1, Sesiones);
    std::copy(grupos_.begin(), grupos_.end(), CeldasGrupos[0]);
    std::copy(profesores_.begin(), profesores_.end(), CeldasProfesores[0]);
    std::copy(aulas_.begin(), aulas_.end(), CeldasAulas[0]);
    for (int i = 0; i < CapAsigProf + 5; ++i)
      std::memcpy(AsigProfs[i].Usos, &usos_[i * sizeof AsigProfs[0].Usos], sizeof AsigProfs[i].Usos);
    UltimaSesion = ultima_;
    HaySolucion = haySolucion_;
    SesionEditada = editada_;
    SesionActual = actual_;
    TextoActual = texto_;
    TextoLibreActual = textoLibre_;
  }

 private:
  int ng_ = 0, np_ = 0, na_ = 0;
  std::vector<std::int32_t> grupos_, profesores_, aulas_;
  std::vector<std::uint8_t> usos_;
  int ultima_ = -1, haySolucion_ = 0, editada_ = -1, actual_ = -1, texto_ = -1, textoLibre_ = -1;
};

// Panel 0 shows the phase of the work; the meter starts again.
void Fase(const char* numero) {
  char texto[kLongitudMensaje];
  TextoIdioma("STrabajando", " - Trabajando . . .", texto);
  plataforma::Estado().Texto(0, std::string(texto) + numero);
  plataforma::Estado().Progreso(0, 100);
}

// The records of the old chain that starts at old record i.
int LongitudCadenaAntigua(int i) {
  const int n = CopiaSesiones[i].Enlace - i + 1;
  return n < 1 || i + n - 1 > UltimaSesionCopia ? 1 : n;
}

// Old data: a record of the same line as a new session.
bool MismaLinea(const TSesion& a, const TSesion& b) {
  return a.NombreAsig == b.NombreAsig && a.Grupo == b.Grupo && a.Profesor == b.Profesor &&
         a.Aula == b.Aula && a.Conexion == b.Conexion && a.ConexionFlex == b.ConexionFlex;
}

// The new chain of j: its length (bounded) and lowest index.
void MedirCadena(int j, int& m, int& h) {
  m = 0;
  h = j;
  int x = j;
  do {
    ++m;
    h = std::min(h, x);
    x = Sesiones[x].Enlace;
  } while (x != j && m < kPasosCadenaNueva && SesionValida(x));
}

// Pairs the old members with the new members h .. h + n - 1 (each new member once): the
// first acceptable one for each old member. The lowest (or the last) score taken; 0 when
// some old member finds none.
template <typename Comparar>
int Emparejar(int i, int h, int n, int pasada, std::vector<int>& nuevo, Comparar comparar,
              bool ultima) {
  std::fill(nuevo.begin(), nuevo.end(), -1);
  int resultado = 15;
  for (int k = 0; k < n; ++k) {
    int tomado = 0;
    for (int t = 0; t < n && !tomado; ++t) {
      if (nuevo[t] != -1) continue;
      const int puntos = comparar(Sesiones[h + t], CopiaSesiones[i + k]);
      if (!Aceptable(puntos, pasada)) continue;
      nuevo[t] = h + t;
      tomado = puntos;
    }
    if (!tomado) return 0;
    resultado = ultima ? tomado : std::min(resultado, tomado);
  }
  return resultado;
}

int EmparejarPrincipal(int i, std::vector<int>& nuevo, int n, int pasada, bool suelta) {
  const auto comparar = suelta ? CompararSesionSuelta : CompararSesionRegen;
  for (int inicio = 0; inicio <= UltimaSesion; ) {
    int j = inicio;
    while (j <= UltimaSesion && !Aceptable(comparar(Sesiones[j], CopiaSesiones[i]), pasada)) ++j;
    if (j > UltimaSesion) return 0;
    inicio = j + 1;
    int m = n, h = j;
    if (!suelta) MedirCadena(j, m, h);
    if (m != n || h + n - 1 > UltimaSesion) continue;
    const int puntos = Emparejar(i, h, n, pasada, nuevo, comparar, suelta);
    if (puntos) return puntos;
  }
  return 0;
}

// Data before version "E" held one record per whole session: an unplaced new chain of
// the same line takes it, each unit from the old record of its session.
int EmparejarAntigua(int i, std::vector<int>& nuevo, std::vector<int>& desplazamiento, int& n) {
  const int viejos = n;
  for (int j = 0; j <= UltimaSesion; ++j) {
    const TSesion& candidata = Sesiones[j];
    if (!EsMiembroReal(candidata) || candidata.Casilla >= 0 || !MismaLinea(candidata, CopiaSesiones[i]))
      continue;
    int m = 0, h = j;
    MedirCadena(j, m, h);
    if (h + m - 1 > UltimaSesion) continue;
    nuevo.assign(m, -1);
    desplazamiento.assign(m, -1);
    std::vector<bool> usado(viejos, false);
    int actual = -1, usados = 0;
    bool valida = true;
    for (int t = 0; t < m && valida; ++t) {
      const TSesion& s = Sesiones[h + t];
      if (!EsMiembroReal(s)) continue;
      if (s.Casilla >= 0) valida = false;
      int k = s.PosicionUnidad > 0 && actual >= 0 && MismaLinea(s, CopiaSesiones[i + actual]) ? actual : -1;
      for (int v = 0; k < 0 && v < viejos; ++v)
        if (!usado[v] && MismaLinea(s, CopiaSesiones[i + v])) {
          k = actual = v;
          usado[v] = true;
          ++usados;
        }
      if (k < 0) valida = false;
      nuevo[t] = h + t;
      desplazamiento[t] = k;
    }
    if (valida && usados == viejos) {
      n = m;
      return 15;
    }
  }
  return 0;
}

// Writes a restored session into the occupancy of its group, teacher and room. false when
// the room has no free layer for it.
bool OcuparRestaurada(int s) {
  const TSesion& sesion = Sesiones[s];
  const int desde = sesion.Casilla, hasta = FinSesion(sesion);
  OcuparGrupoProfesor(sesion, s, desde, hasta);
  const int a = AulaParaColocar(sesion);
  if (a < 0) return true;
  const int capacidad = CapacidadAula(FichasAulas[a].CuadroHorario, desde, hasta - desde);
  for (int t = desde; t < hasta; ++t)
    if (!OcuparAula(a, s, t, capacidad)) return false;
  return true;
}

// Puts the old data of the chain paired by EmparejarCadena into the new sessions.
void Restaurar(int i, const std::vector<int>& nuevo, const std::vector<int>& desplazamiento, int n) {
  const int u = DuracionUnidad();
  for (int k = 0; k < n; ++k) {
    if (nuevo[k] < 0 || desplazamiento[k] < 0 || i + desplazamiento[k] > UltimaSesionCopia) continue;
    const int S = nuevo[k];
    TSesion& s = Sesiones[S];
    TSesion& o = CopiaSesiones[i + desplazamiento[k]];
    auto enlazarSuelta = [&] { s.Enlace = k == 0 ? nuevo[0] + n - 1 : nuevo[k] - 1; };
    if (!EsMiembroReal(s)) {
      s.Disgregada = o.Disgregada;
      if (s.Disgregada) enlazarSuelta();
      o.MarcaRegen = 1;
      continue;
    }
    s.Casilla = o.Casilla;
    s.Marcas = o.Marcas;
    s.ProfesorElegido = o.ProfesorElegido;
    s.ProfesorElegidoCopia = o.ProfesorElegidoCopia;
    s.AulaElegida = o.AulaElegida;
    s.AulaElegidaCopia = o.AulaElegidaCopia;
    s.GrupoReasignado = o.GrupoReasignado;
    s.ProfesorReasignado = o.ProfesorReasignado;
    s.AulaReasignada = o.AulaReasignada;
    if (VersionDatos >= 'E') {
      if (o.Disgregada) enlazarSuelta();
      s.IdSesion = o.IdSesion;
      s.PosicionUnidad = o.PosicionUnidad;
      s.Unidades = o.Unidades;
      s.Disgregada = o.Disgregada;
      s.Desplazamiento = o.Desplazamiento;
      if (s.Conexion < kNinguno)
        if (TCeldaConex* celda = ObtenerCeldaConex(s.Conexion, s.FilaMatriz, s.ColumnaMatriz)) {
          celda->PosicionUnidad = s.PosicionUnidad;
          celda->Unidades = s.Unidades;
        }
    } else if (o.Duracion > u) {
      s.Casilla += s.PosicionUnidad * u;
    }
    if (s.Casilla < 0 || s.Casilla >= CasillasSemana()) {
      s.Casilla = -1;
      continue;
    }
    o.MarcaRegen = 1;
    if (!OcuparRestaurada(S)) {
      QuitarCadena(S);
      return;
    }
  }
}

void PasadaRestauracion(int pasada) {
  std::vector<int> nuevo, desplazamiento;
  const int total = std::max(UltimaSesion, 1);
  for (int i = 0; i <= UltimaSesionCopia;) {
    const TSesion& o = CopiaSesiones[i];
    if (o.MarcaRegen == 1 || (EsMiembroReal(o) && o.Casilla < 0)) {
      ++i;
      continue;
    }
    const int inicio = i;
    int n = LongitudCadenaAntigua(i);
    i += n;
    const int avance = std::clamp(i * 100 / total, 0, 100);
    if (avance % 2 == 0) plataforma::Estado().Progreso(avance, 100);
    nuevo.assign(n, -1);
    desplazamiento.assign(n, -1);
    const int puntos = EmparejarCadena(inicio, nuevo, desplazamiento, n, pasada);
    if (Aceptable(puntos, pasada)) Restaurar(inicio, nuevo, desplazamiento, n);
  }
}

// A chain that does not come back to d within 201 steps leaves d on its own.
void SoltarCadenasLargas() {
  for (int d = 0; d <= UltimaSesion; ++d) {
    int j = d;
    bool vuelve = false;
    for (int paso = 0; paso < kPasosCadenaLarga && !vuelve; ++paso) {
      j = Sesiones[j].Enlace;
      if (!SesionValida(j)) break;
      vuelve = j == d;
    }
    if (vuelve) continue;
    TSesion& s = Sesiones[d];
    s.Enlace = d;
    s.PosicionUnidad = 0;
    s.Unidades = 1;
    s.IdSesion = kNinguno;
    s.Disgregada = 1;
  }
}

// More sessions of the room at that slot than it holds. The records are visited from 0 up
// to hasta, each chain once at its first record.
bool AulaDesbordada(int aula, int casilla, int duracion, int hasta) {
  const int longitud = std::clamp(duracion, 0, kCasillas - casilla);
  const int capacidad = CapacidadAula(FichasAulas[aula].CuadroHorario, casilla, longitud);
  int usos = 0;
  for (int r = 0; r <= hasta && r <= UltimaSesion;) {
    const TSesion& s = Sesiones[r];
    if (s.Casilla == casilla && AulaParaQuitar(s) == aula) ++usos;
    r = s.Enlace > r ? s.Enlace + 1 : r + 1;
  }
  return capacidad < usos;
}

// The first clash between a member c of d's chain and a member f of e's chain.
bool ChoqueEntreCadenas(int d, int e, int& cChoque, int& fChoque) {
  bool choque = false;
  RecorrerCadena(d, [&](int c) {
    const TSesion& sc = Sesiones[c];
    if (sc.Casilla < 0) return true;
    RecorrerCadena(e, [&](int f) {
      const TSesion& sf = Sesiones[f];
      if (sf.Casilla != sc.Casilla) return true;
      const int aula = AulaParaQuitar(sc);
      choque = MismaEntidad(GrupoParaQuitar(sc), GrupoParaQuitar(sf)) ||
               MismaEntidad(ProfesorParaQuitar(sc), ProfesorParaQuitar(sf)) ||
               (MismaEntidad(aula, AulaParaQuitar(sf)) && AulaDesbordada(aula, sc.Casilla, sc.Duracion, e));
      if (choque) fChoque = f;
      return !choque;
    });
    if (choque) cChoque = c;
    return !choque;
  });
  return choque;
}

void QuitarChoques() {
  for (int d = 0; d <= UltimaSesion;) {
    int siguiente = d + 1;
    for (int e = d + 1; Colocada(d) && e <= UltimaSesion; ++e) {
      if (!Colocada(e)) continue;
      const TSesion& sd = Sesiones[d];
      const TSesion& se = Sesiones[e];
      if (EsMiembroReal(sd) && sd.Asignatura == se.Asignatura) {
        if (sd.Casilla == se.Casilla) QuitarCadena(e);
        continue;
      }
      if (MismaCadena(d, e)) continue;
      int c = d, f = e;
      if (!ChoqueEntreCadenas(d, e, c, f)) continue;
      const bool quitarD = DeConexionNormal(Sesiones[f]) && !DeConexionNormal(Sesiones[c]);
      QuitarCadena(quitarD ? d : e);
      siguiente = std::max(Sesiones[c].Enlace + 1, d + 1);
      break;
    }
    d = siguiente;
  }
}

void QuitarProfesoresSinElegir() {
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Colocada(s) && Sesiones[s].Profesor == kVarios && Sesiones[s].ProfesorElegido == kNinguno)
      QuitarCadena(s);
}

void QuitarChoquesGrupoProfesor() {
  for (int d = 0; d <= UltimaSesion; ++d)
    for (int e = d + 1; Colocada(d) && e <= UltimaSesion; ++e) {
      const TSesion& sd = Sesiones[d];
      const TSesion& se = Sesiones[e];
      if (se.Casilla != sd.Casilla || MismaCadena(d, e)) continue;
      if (!MismaEntidad(GrupoParaQuitar(sd), GrupoParaQuitar(se)) &&
          !MismaEntidad(ProfesorParaQuitar(sd), ProfesorParaQuitar(se)))
        continue;
      QuitarCadena(DeConexionNormal(se) && !DeConexionNormal(sd) ? d : e);
    }
}

// Sessions of flexible connections take back the old record of their cell and line.
void RestaurarFlexibles() {
  for (int s = 0; s <= UltimaSesion; ++s) {
    TSesion& sesion = Sesiones[s];
    if (sesion.ConexionFlex >= kNinguno) continue;
    const TSesion* antigua = nullptr;
    for (int o = 0; o <= UltimaSesionCopia && !antigua; ++o) {
      const TSesion& c = CopiaSesiones[o];
      if (c.ConexionFlex == sesion.ConexionFlex && c.FilaMatriz == sesion.FilaMatriz &&
          c.ColumnaMatriz == sesion.ColumnaMatriz && c.NombreAsig == sesion.NombreAsig &&
          c.Grupo == sesion.Grupo && c.Profesor == sesion.Profesor)
        antigua = &c;
    }
    if (!antigua) continue;
    const int enlace = sesion.Enlace;
    sesion = *antigua;
    sesion.Enlace = enlace;

    const char* asig = sesion.NombreAsig >= 0 && sesion.NombreAsig < CapNombresAsig
                           ? NombresAsig[sesion.NombreAsig].ABREV : "";
    const char* grup = sesion.Grupo >= 0 && sesion.Grupo < CapGrupos ? FichasGrupos[sesion.Grupo].ABREV : "";
    const char* prof = sesion.Profesor == kVarios ? "*"
                       : sesion.Profesor >= 0 && sesion.Profesor < CapProfesores
                           ? FichasProfesores[sesion.Profesor].ABREV : "";
    char a[6] = {}, g[6] = {}, p[6] = {};
    std::strncpy(a, asig, 5);
    std::strncpy(g, grup, 5);
    std::strncpy(p, prof, 5);
    const int linea = BuscarAsignaturaConex(a, g, p, sesion.Conexion);
    if (linea >= 0 && linea < CapAsignaturas) {
      sesion.Asignatura = linea;
      sesion.Aula = Asignaturas[linea].Aula;
    }
    if (sesion.Casilla < 0) continue;
    OcuparGrupoProfesor(sesion, s, sesion.Casilla, FinSesion(sesion));
    const int au = AulaParaColocar(sesion);
    for (int t = sesion.Casilla; au >= 0 && t < FinSesion(sesion); ++t) CeldasAulas[au][t] = s;
  }
}

int ProfesorOElegido(const TSesion& s) { return s.Profesor < kVarios ? s.Profesor : s.ProfesorElegido; }

// One chosen room cannot serve two teachers of one chain.
void QuitarAulasElegidasCompartidas() {
  for (int d = 0; d <= UltimaSesion; ++d) {
    const TSesion& sd = Sesiones[d];
    const int profesor = ProfesorOElegido(sd);
    if (!Colocada(d) || profesor >= kVarios) continue;
    bool compartida = false;
    RecorrerCadena(d, [&](int m) {
      const TSesion& sm = Sesiones[m];
      const int otro = ProfesorOElegido(sm);
      compartida = m != d && otro < kVarios && otro != profesor && sm.AulaElegida < kVarios &&
                   sm.AulaElegida == sd.AulaElegida;
      return !compartida;
    });
    if (!compartida) continue;
    QuitarCadena(d);
    RecorrerCadena(d, [](int m) {
      if (EsMiembroReal(Sesiones[m])) Sesiones[m].AulaElegida = kNinguno;
      return true;
    });
  }
}

// The occupancy written again from the placed sessions. The direct writes of the restore
// may overwrite one another, and removing the later chain of a clash would then leave the
// earlier one's cells empty.
void ReconstruirOcupacion() {
  LimpiarOcupacion();
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion& sesion = Sesiones[s];
    if (sesion.Casilla < 0 || !EsMiembroReal(sesion)) continue;
    OcuparGrupoProfesor(sesion, s, sesion.Casilla, FinSesion(sesion));
    const int a = AulaParaColocar(sesion);
    for (int t = sesion.Casilla; a >= 0 && t < FinSesion(sesion); ++t) OcuparAula(a, s, t, kCapasAula);
  }
}

int SinColocar(const TSesion* sesiones, int ultima) {
  int n = 0;
  for (int s = 0; s <= ultima; ++s)
    if (EsMiembroReal(sesiones[s]) && sesiones[s].Casilla < 0) ++n;
  return n;
}

void AvisarQuitadas() {
  char texto[kLongitudMensaje];
  TextoIdioma("SQuitadoSes",
              "Se han quitado algunas sesiones debido a los cambios efectuados en los datos.\\n\\n",
              texto);
  std::string aviso(texto);
  if (ReorganizacionAutomatica) {
    TextoIdioma("STengaEnCuenta", "Tenga en cuenta que está activada la reorganización automática.",
                texto);
    aviso += texto;
  }
  plataforma::MostrarMensaje(aviso, TituloAtencion, plataforma::Icono::Aviso);
}

}  // namespace

int CompararSesionRegen(const TSesion& nueva, const TSesion& antigua) {
  if (antigua.MarcaRegen != 1 && EsFiller(nueva) && EsFiller(antigua)) return 15;
  const bool unidad = nueva.PosicionUnidad == antigua.PosicionUnidad && nueva.Duracion == antigua.Duracion;
  return unidad ? PuntosSesion(nueva, antigua) : 0;
}

int CompararSesionSuelta(const TSesion& nueva, const TSesion& antigua) {
  if (antigua.MarcaRegen != 1 && EsFiller(nueva) && EsFiller(antigua)) return 1;
  return PuntosSesion(nueva, antigua);
}

int EmparejarCadena(int i, std::vector<int>& nuevoIndice, std::vector<int>& desplazamiento,
                    int& n, int pasada) {
  if (!CopiaSesiones || i < 0 || n < 1 || i + n - 1 > UltimaSesionCopia) return 0;
  nuevoIndice.assign(n, -1);
  desplazamiento.resize(n);
  for (int k = 0; k < n; ++k) desplazamiento[k] = k;
  if (CopiaSesiones[i].Disgregada) return EmparejarPrincipal(i, nuevoIndice, n, pasada, true);
  if (VersionDatos < 'E') return EmparejarAntigua(i, nuevoIndice, desplazamiento, n);
  return EmparejarPrincipal(i, nuevoIndice, n, pasada, false);
}

int Regenerar() {
  const int antes = std::max(UltimaSesion, -1);
  CopiaSesiones = new (std::nothrow) TSesion[antes + 100];
  SolucionGuardada guardada;
  if (!CopiaSesiones || !guardada.Guardar()) {
    delete[] CopiaSesiones;
    CopiaSesiones = nullptr;
    char texto[kLongitudMensaje];
    TextoIdioma("SMemInsufRegen", "Memoria insuficiente para regenerar.", texto);
    plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Error);
    return 0;
  }
  std::copy(Sesiones, Sesiones + antes + 1, CopiaSesiones);
  UltimaSesionCopia = antes;
  auto liberarCopia = [] {
    delete[] CopiaSesiones;
    CopiaSesiones = nullptr;
  };

  PreguntarComprobaciones = 0;
  VaciarSolucion(0);
  if (!Numerar() || !Apila()) {
    // The earlier solution is put back as it was: nothing is lost when the data cannot
    // be prepared.
    guardada.Reponer();
    liberarCopia();
    return 0;
  }
  PreguntarComprobaciones = 1;
  plataforma::Ocupado ocupado;

  Fase(" 1/4");
  for (int s = 0; s <= UltimaSesion; ++s) Sesiones[s].MarcaRegen = 0;
  for (int s = 0; s <= UltimaSesionCopia; ++s) CopiaSesiones[s].MarcaRegen = 0;
  PasadaRestauracion(1);
  Fase(" 2/4");
  PasadaRestauracion(2);
  SoltarCadenasLargas();

  Fase(" 3/4");
  for (int s = 0; s <= UltimaSesion; ++s) Sesiones[s].MarcaRegen = 0;
  QuitarChoques();
  QuitarProfesoresSinElegir();
  QuitarChoquesGrupoProfesor();

  Fase(" 4/4");
  RestaurarFlexibles();
  QuitarAulasElegidasCompartidas();

  plataforma::Estado().Progreso(0, 0);
  plataforma::Estado().Texto(0, "");
  for (int s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Casilla < 0) Sesiones[s].Casilla = -1;
  ReconstruirOcupacion();
  for (int i = 0; i < CapAsigProf; ++i) std::memset(AsigProfs[i].Usos, 0, sizeof AsigProfs[i].Usos);
  for (int s = 0; s <= UltimaSesion; ++s) ContarProfIndet(s);

  if (UltimaSesionCopia > 0 && UltimaSesion > 0 &&
      SinColocar(Sesiones, UltimaSesion) > SinColocar(CopiaSesiones, UltimaSesionCopia))
    AvisarQuitadas();

  liberarCopia();
  SesionesAlDia = 1;
  if (VersionDatos < 'K') VersionDatos = 'K';
  SesionPegar = -1;
  return 1;
}
