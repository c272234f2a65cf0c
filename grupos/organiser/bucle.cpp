// A run of the organiser: the three modes, the check of teachers, the main loop that places
// the course's students type by type with attempts of growing freedom, and the texts the
// window shows.
#include <algorithm>
#include <cstdio>

#include "platform/dialogos.h"
#include "grupos/organiser/organizador.h"

int EstadoOrg = 0;
int AlumnoActual = -1;
int ColocarOrg = 1000;
std::string ModoOrg;
int MemoriaOrg = 1048576;
int NivelesOrg = 2;
int SinOptimos = 1;
int SepararOpcionesOrg = 0;
int RegenerandoOrg = 0;
bool ParadaOrg = false;
TAvisosOrganizador* AvisosOrg = nullptr;

void RefrescarMemoria(bool siempre) {
  if (AvisosOrg) AvisosOrg->RefrescarMemoria(siempre);
}

namespace {
TColocacion& Reg(int i) { return ColocacionesOrg[static_cast<std::size_t>(i)]; }

std::string AsignaturasRegistro(int i) {
  std::string t;
  if (i < 0 || i >= NumColocaciones) return t;
  for (int m = 0; m < NumAsigUsadas; ++m) {
    const int s = Reg(i).ranuras[m].asig;
    if (s >= 0) t += AsigCursoOrg[static_cast<std::size_t>(s)].ASIG.substr(0, 3) + " ";
  }
  return t;
}
}  // namespace

int AlumnosSinGrupo() {
  int n = 0;
  for (int i = 0; i < NumColocaciones; ++i)
    if (Reg(i).grupo < 0) n += Reg(i).cuenta;
  return n;
}

int AlumnosCargados() {
  int n = 0;
  for (const TTipoOrg& a : AlumnosOrg) n += a.cuenta;
  return n;
}

int AlumnosCargadosSinGrupo() {
  int n = 0;
  for (const TTipoOrg& a : AlumnosOrg)
    if (a.grupo < 0) n += a.cuenta;
  return n;
}

std::string TextoProgreso(int registro, int alumnos) {
  char linea[64];
  std::snprintf(linea, sizeof linea, " Colocando %d alumnos del tipo:\n", alumnos);
  return std::string(RegenerandoOrg == 0 ? "* *     G E N E R A N D O     * *\n" : "* *   R E G E N E R A N D O   * *\n") +
         "* \n" + linea + "* " + AsignaturasRegistro(registro) + " *";
}

std::string TextoNoColocados(int registro) {
  char linea[80];
  std::snprintf(linea, sizeof linea, "\nNO PUEDO COLOCAR: %d alumnos del tipo: \n", ColocarOrg);
  return linea + std::string("* ") + AsignaturasRegistro(registro) + " *";
}

int CalcularColocar(int registro, int anterior) {
  const TColocacion& r = Reg(registro);
  int racha = 0;
  for (int i = registro; i >= 0 && Reg(i).tipo == r.tipo; --i) ++racha;
  const TCursoOrg& curso = CursosOrg[static_cast<std::size_t>(r.curso)];
  const int limiteGrupo = SinOptimos == 0 ? ClavesCurso[static_cast<std::size_t>(r.curso)].objetivo : curso.MAXALUM;
  int limiteAsig = 1000;
  for (int m = 0; m < NumAsigUsadas; ++m) {
    const int s = r.ranuras[m].asig;
    if (s < 0) continue;
    const int maxalum = AsigCursoOrg[static_cast<std::size_t>(s)].MAXALUM;
    if (maxalum < limiteAsig) limiteAsig = SinOptimos == 0 ? ClavesAsig[static_cast<std::size_t>(s)].objetivo : maxalum;
  }
  int n = std::min({racha, limiteGrupo, limiteAsig});
  if (registro + 1 < NumColocaciones && Reg(registro + 1).tipo == r.tipo) n = std::min(n, anterior);
  return std::max(n, 1);  // an attempt always takes a student, so the loop moves on
}

int ComprobarProfesores(const std::string& curso) {
  if (BuscarCurso(curso) < 0) return 0;
  RenumerarConexiones();
  UnirBandaDelGrupo();
  CalcularMaxConexion();
  for (int s = 0; s < NumAsigCursoOrg; ++s)
    if (AsigCursoOrg[static_cast<std::size_t>(s)].NPROF < ClavesAsig[static_cast<std::size_t>(s)].maxConexion) {
      plataforma::MostrarMensaje("Imposible generar. Se necesitan demasiados profesores en alguna asignatura",
                                 "Atención", plataforma::Icono::Aviso, plataforma::Botones::OK);
      return 0;
    }
  for (int i = 0; i < NumColocaciones; ++i)
    if (Reg(i).grupo >= 0) Reg(i).fija = true;
  return 1;
}

namespace {
// The run ends at once after a stop (Parar, Salir or the window closed) or a failed
// allocation of the search tree.
bool Terminar() { return ParadaOrg || AlumnoActual == -111; }
}  // namespace

void OrganizarTipos(const std::string& codigo) {
  const int curso = BuscarCurso(codigo);
  NivelesOrg = 2;
  ColocarOrg = 1000;
  EstadoOrg = 0;
  ParadaOrg = false;
  // The loop keeps its own position: the stop handlers set AlumnoActual to -1 while the
  // messages are pumped.
  int i = NumColocaciones - 1;
  AlumnoActual = i;
  int noColocado = -1, noColocados = 0;  // the last block that found no place
  bool deUnoEnUno = false;
  while (i >= 0 && !Terminar()) {
    const TColocacion& r = Reg(i);
    if (r.fija || r.curso != curso || (ModoOrg == "uno" && !r.selec)) {
      AlumnoActual = --i;
      continue;
    }
    RefrescarMemoria(true);
    if (Terminar()) break;
    ColocarOrg = deUnoEnUno ? 1 : CalcularColocar(i, ColocarOrg);
    if (AvisosOrg) AvisosOrg->MostrarProgreso(i, ColocarOrg);
    bool colocado = false;
    for (int a = 0; a <= 1 && !colocado; ++a)
      for (int b = 0; b <= 1 && !colocado; ++b)
        for (int c = SinOptimos; c <= 1 && !colocado; ++c)
          for (int d = 0; d < NivelesOrg && !colocado && !Terminar(); ++d) {
            std::unique_ptr<TNivelArbol> nivel = CreaArbol(2);
            if (!nivel) continue;
            TNodoArbol& nodo = (*nivel)[0];
            nodo.tipo = r.tipo;
            nodo.cuenta = ColocarOrg;
            nodo.curso = r.curso;
            nodo.opcion = r.opcion;
            nodo.repite = r.repite;
            for (int m = 0; m < NumAsigUsadas; ++m) nodo.ranuras[static_cast<std::size_t>(m)].asig = r.ranuras[m].asig;
            EstadoOrg = 0;
            if (BuscarColocacion(*nivel, a, b, c, d) == 1) colocado = true;
            else EstadoOrg = 1;
          }
    if (!colocado && ColocarOrg > 1 && !Terminar()) {
      // A block that found no place is tried again one student at a time: the students of a
      // type may fit in different divisions where the whole block fits in none.
      deUnoEnUno = true;
      continue;
    }
    deUnoEnUno = false;
    if (!colocado) {
      // This block stays without a group; the run goes on with the next students, so one
      // type that fits nowhere does not leave the rest of the course unplaced.
      noColocado = i;
      noColocados = ColocarOrg;
      if (Terminar()) break;
    }
    i -= ColocarOrg;
    AlumnoActual = i;
  }
  if (noColocado >= 0 && AvisosOrg) {
    ColocarOrg = noColocados;
    AvisosOrg->InformarNoColocados(noColocado);
  }
  if (AlumnoActual != -111) AlumnoActual = -1;
}

void EjecutarOrganizar(int modo) {
  const std::string curso = CursosOrg.empty() ? std::string() : CursosOrg[0].ABREV;
  if (!AsignaClavGrupos()) return;
  if (modo != 1 && !ComprobarProfesores(curso)) return;
  OrganizarTipos(curso);
}

void OrganizarTodos() {
  RegenerandoOrg = 0;
  EjecutarOrganizar(1);
}

void OrganizarNoColocados() {
  RegenerandoOrg = 1;
  EjecutarOrganizar(2);
}

void OrganizarSeleccion() {
  RegenerandoOrg = 1;
  EjecutarOrganizar(3);
}
