/*
 * Turns the active planning rows of a department into subject lines. CrearAsignaturasDepart
 * reloads the plan, has ComprobarFila check each row, and lets ConstruirLineas collect lines in a
 * vector while no problem is known. HayErrores, cleared before the checks, decides whether that
 * vector is used. Only then do FusionarLineas and AnotarAsigProf change the model, and the two
 * tables are rewritten from it last.
 */
#include "timetable/departments/crear_lineas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dialogos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/departments/planificacion.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/tables/modulo.h"

using namespace transferencia;

namespace {

// Teacher slots of a planning row; Profesores, PR, GR and NGR are parallel arrays read with the
// same index.
constexpr int kSlots = 10;
constexpr int kMaxSesiones = 14;
constexpr const char* kTabla = "DEPART";

bool Contiene(const std::vector<int>& lista, int g) { return std::find(lista.begin(), lista.end(), g) != lista.end(); }

// Drops blanks at both ends and keeps inner ones; a text of blanks alone becomes empty, which
// LeerListaGrupos skips.
std::string SinBlancos(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The problem rows of one planning row, numbered with its line n.
class Anotador {
 public:
  explicit Anotador(int n) : n_(n) {}
  void operator()(const char* clave, const char* defecto, int item) const {
    char formato[kLongitudMensaje];
    TextoIdioma(clave, defecto, formato);
    char texto[kLongitudMensaje];
    std::snprintf(texto, sizeof texto, formato, n_);
    AnotarError(texto, kTabla, n_ - 1, item);
  }

 private:
  int n_;
};

// Filled by ComprobarFila and reused by ConstruirLineas, so both work on the same groups.
struct TFilaComprobada {
  std::vector<int> curso;    // the groups of the level and course
  std::vector<int> listados; // the groups GRUPOS names
};

// The checks of one active row; a level or course that is unknown, or a wrong number of
// listed groups, ends them.
void ComprobarFila(const TAsigDepart& r, int n, TFilaComprobada& f) {
  const Anotador anotar(n);
  const std::string nivel = Texto(r.NIVEL), curso = Texto(r.CURSO);
  if (r.NombreAsig == kNinguno) anotar("SErrAbrevDepart", "No hay asignatura en línea nº %d", 0);
  // Counted apart from the course so that an unknown level and an unknown course give different
  // problems.
  int enNivel = 0;
  for (int g = 0; g < NumGrupos && g < CapGrupos; ++g) {
    const TEntidad& e = FichasGrupos[g];
    if (e.Indice == kNinguno || Texto(e.G.NIVEL) != nivel) continue;
    ++enNivel;
    if (Texto(e.G.CURSO) == curso) f.curso.push_back(g);
  }
  f.listados = LeerListaGrupos(nivel, curso, Texto(r.GRUPOS));
  if (enNivel == 0) return anotar("SErrNivelDepart", "Nivel desconocido en línea nº %d", 1);
  if (f.curso.empty()) return anotar("SErrCursoDepart", "Curso desconocido en línea nº %d", 2);

  // A list in GRUPOS replaces the whole course as the set to share out. Entries that name no group
  // are already gone, so "A,B,X" with NGRUPOS 3 finds two groups and is reported.
  const bool conLista = !f.listados.empty();
  const std::vector<int>& disponibles = conLista ? f.listados : f.curso;
  if (r.NGRUPOS != static_cast<int>(disponibles.size())) {
    anotar("SErrNumGruposDepart", "Nº de grupos erróneo en línea nº %d", 7);
    if (conLista) return;
  }
  for (int g : f.listados)
    if (!Contiene(f.curso, g)) anotar("SErrGrupoNoExisteDepart", "Grupo no existe en línea nº %d", 8);

  int suma = 0;
  for (int k = 0; k < kSlots; ++k) {
    if (r.Profesores[k] >= kVarios) continue;
    suma += r.NGR[k];
    // A slot may name its groups or give only their number; when it names them, the two must
    // agree, so "A,B" with NGR 3 is a problem.
    const std::vector<int> propios = LeerListaGrupos(nivel, curso, Texto(r.GR[k]));
    if (!propios.empty() && static_cast<int>(propios.size()) != r.NGR[k])
      anotar("SErrNumGruposProfDepart", "Nº de grupos erróneo en un profesor en línea nº %d", 10);
    // This can only fail when GRUPOS holds a list, because LeerListaGrupos already returns groups
    // of this course alone.
    for (int g : propios)
      if (!Contiene(disponibles, g))
        anotar("SErrGrupoNoExisteProfDepart", "Grupo no existe en un profesor en línea nº %d", 9);
  }
  if (suma != static_cast<int>(disponibles.size()))
    anotar("SErrSumaGruposProfDepart", "Suma de grupos de profesores distinta de nº de grupos en línea nº %d", 10);

  // Hours are compared in halves: 5 days of 6 hours allow at most 60.
  const int h = LeerHoras(r.NHORAS);
  if (h < 1 || h > NumDias * NumHoras * 2) anotar("SErrNHIncorr", "Nº de horas incorrecto en línea nº %d", 5);

  const std::string sesi = Texto(r.SESI);
  int total = 0;
  bool antes = false;
  for (std::size_t i = 0; i < sesi.size(); ++i) {
    const bool media = sesi[i] == kMedia;
    // A half must follow a digit, so one at the start or after another half is reported, once per
    // row; half an hour alone is written "0½".
    if (media && (i == 0 || sesi[i - 1] == kMedia) && !antes) {
      anotar("SErrAntesDe", "En sesiones. Antes del '½' debe haber un número (0,1,2..)", 6);
      antes = true;
    }
    // In halves, as h is: "21½" gives 4 + 2 + 1 = 7, which matches three and a half hours.
    total += media ? 1 : 2 * (sesi[i] - '0');
  }
  if (total != h) anotar("SErrTotSes", "Total de sesiones diferente de nº de horas. Línea nº %d", 6);
  int sesiones = 0;
  while (ElementoSesiones(r.SESI, sesiones) != 0) ++sesiones;
  if (sesiones > kMaxSesiones) anotar("SErrDemaSes", "Demasiadas sesiones (más de 14) en línea nº %d", 6);
  if (r.TIPO != 0 && r.TIPO != 'G' && r.TIPO != 'B')
    anotar("SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d", 7);
}

// Zero bytes leave the text fields empty, but 0 is a valid record index, so each reference has to
// be set to kNinguno afterwards.
TAsignatura LineaVacia() {
  TAsignatura a;
  std::memset(&a, 0, sizeof a);
  a.Indice = a.NombreAsig = a.Grupo = a.Profesor = a.Aula = a.Actividad = kNinguno;
  a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
  return a;
}

// The lines of one checked row: the groups each teacher names first, then the groups given
// by number from what is left.
void ConstruirLineas(const TAsigDepart& r, const TFilaComprobada& f, std::vector<TAsignatura>& nuevas) {
  std::vector<int> libres = f.listados.empty() ? f.curso : f.listados;
  // Adds the line of slot k for group g and takes g out of the free groups. g is passed by value,
  // so libres.front() can be handed in although its element is erased here.
  auto linea = [&](int k, int g) {
    TAsignatura a = LineaVacia();
    std::memcpy(a.ASIG, r.ASIG, sizeof a.ASIG);
    a.NombreAsig = r.NombreAsig;
    // With PROFINDET the line carries the indeterminate teacher; the real teachers of the slots
    // are kept by AnotarAsigProf instead.
    a.Profesor = r.PROFINDET ? kVarios : r.Profesores[k];
    Copiar(a.PROF, r.PROFINDET ? std::string("*") : Texto(r.PR[k]));
    a.TIPO = r.TIPO;
    std::memcpy(a.NHORAS, r.NHORAS, sizeof a.NHORAS);
    std::memcpy(a.SESI, r.SESI, sizeof a.SESI);
    a.Grupo = g;
    std::memcpy(a.GRUP, FichasGrupos[g].ABREV, sizeof a.GRUP);
    nuevas.push_back(a);
    libres.erase(std::remove(libres.begin(), libres.end(), g), libres.end());
  };
  std::vector<int> nombrados[kSlots];
  // Named groups are assigned for every slot before any are given by number, or an earlier slot
  // could take a group that a later one names. With A, B and C free, slot 0 asking for two and
  // slot 1 naming A, slot 1 gets A and slot 0 gets B and C.
  for (int k = 0; k < kSlots; ++k) {
    nombrados[k] = LeerListaGrupos(Texto(r.NIVEL), Texto(r.CURSO), Texto(r.GR[k]));
    for (int g : nombrados[k]) linea(k, g);
  }
  for (int k = 0; k < kSlots; ++k)
    for (int i = static_cast<int>(nombrados[k].size()); i < r.NGR[k] && !libres.empty(); ++i) linea(k, libres.front());
}

// Subject and group identify a line. A line that exists gets only the new teacher and keeps its
// hours, sessions and room; if a pair comes twice in the list, the later teacher stays.
void FusionarLineas(const std::vector<TAsignatura>& nuevas) {
  for (const TAsignatura& n : nuevas) {
    int libre = -1, igual = -1;
    for (int i = 0; i < CapAsignaturas && igual < 0; ++i) {
      const TAsignatura& a = Asignaturas[i];
      if (a.Indice == kNinguno) {
        // The first free record is noted but the scan goes on, since a matching line may lie
        // further along.
        if (libre < 0) libre = i;
      } else if (a.NombreAsig == n.NombreAsig && a.Grupo == n.Grupo) {
        igual = i;
      }
    }
    if (igual >= 0) {
      Asignaturas[igual].Profesor = n.Profesor;
      std::memcpy(Asignaturas[igual].PROF, n.PROF, sizeof n.PROF);
    } else if (libre >= 0) {
      Asignaturas[libre] = n;
      Asignaturas[libre].Indice = libre;
      // The count is an upper bound for indexes, not a tally: filling a gap leaves it alone, while
      // using record 12 raises it to at least 13.
      NumAsignaturas = std::max(NumAsignaturas, libre + 1);
    }
  }
}

// Reuses the record with the same subject, level and course, or takes the first free one, and then
// overwrites all ten slots, so teachers from an earlier run do not linger.
void AnotarAsigProf(const TAsigDepart& r) {
  int destino = -1;
  for (int i = 0; i < CapAsigProf && destino < 0; ++i) {
    const TAsigProf& p = AsigProfs[i];
    if (p.Indice != kNinguno && p.NombreAsig == r.NombreAsig && Texto(p.NIVEL) == Texto(r.NIVEL) &&
        Texto(p.CURSO) == Texto(r.CURSO))
      destino = i;
  }
  if (destino < 0) {
    for (int i = 0; i < CapAsigProf && destino < 0; ++i)
      if (AsigProfs[i].Indice == kNinguno) destino = i;
    if (destino < 0) return;
    TAsigProf& p = AsigProfs[destino];
    p.Indice = destino;
    std::memcpy(p.ASIG, r.ASIG, sizeof p.ASIG);
    p.NombreAsig = r.NombreAsig;
    std::memcpy(p.NIVEL, r.NIVEL, sizeof p.NIVEL);
    std::memcpy(p.CURSO, r.CURSO, sizeof p.CURSO);
    NumAsigProf = std::max(NumAsigProf, destino + 1);
  }
  TAsigProf& p = AsigProfs[destino];
  for (int k = 0; k < kSlots; ++k) {
    p.Profesores[k] = r.Profesores[k];
    std::memcpy(p.PR[k], r.PR[k], sizeof p.PR[k]);
    p.NGR[k] = static_cast<std::uint8_t>(r.NGR[k]);
  }
}

bool DelDepartamento(const TAsigDepart& r, const std::string& departamento) {
  return r.Indice != kNinguno && r.MARCA == 1 && Texto(r.DEPART) == departamento;
}

}  // namespace

// The result follows the order of the list, not of the model, and a repeated entry is returned
// twice.
std::vector<int> LeerListaGrupos(const std::string& nivel, const std::string& curso, const std::string& lista) {
  std::vector<int> grupos;
  std::size_t desde = 0;
  // Reaching the very end is allowed: after "A," one more empty entry is read and skipped, and
  // then desde passes the size and ends the loop.
  while (desde <= lista.size()) {
    std::size_t coma = lista.find(',', desde);
    if (coma == std::string::npos) coma = lista.size();
    const std::string entrada = SinBlancos(lista.substr(desde, coma - desde));
    desde = coma + 1;
    if (entrada.empty()) continue;
    for (int g = 0; g < NumGrupos && g < CapGrupos; ++g) {
      const TEntidad& e = FichasGrupos[g];
      if (e.Indice != kNinguno && Texto(e.G.NIVEL) == nivel && Texto(e.G.CURSO) == curso &&
          Texto(e.G.GRUPO) == entrada) {
        grupos.push_back(g);
        break;
      }
    }
  }
  return grupos;
}

TResultadoCrear CrearAsignaturasDepart(const std::string& departamento) {
  std::vector<TAsignatura> nuevas;
  LeerTablaAsigDepart();
  VaciarErroresDepart();
  char texto[kLongitudMensaje];
  {
    // The guard lives only for this block, so validation is over before the tables are written
    // further down.
    ValidandoAhora validando;
    HayErrores = 0;
    TextoIdioma("SErrDepart", "EN DEPARTAMENTOS", texto);
    AnotarError(texto, kTabla, -1, -1);
    for (int i = 0; i < CapAsigDepart; ++i) {
      const TAsigDepart& r = AsigDeparts[i];
      if (!DelDepartamento(r, departamento)) continue;
      TFilaComprobada fila;
      ComprobarFila(r, LineaAsigDepart[i], fila);
      // After the first problem no more lines are built, but the remaining rows are still checked
      // so that the list shows all their problems at once.
      if (!HayErrores) ConstruirLineas(r, fila, nuevas);
    }
  }
  if (HayErrores) {
    TextoIdioma("SHayErrorDepart", "Hay errores. No se han creado las asignaturas.", texto);
    AnotarError(texto, kTabla, -1, -1);
    ColocarMarcosDepart();
    return TResultadoCrear::Errores;
  }
  ColocarMarcosDepart();
  if (nuevas.empty()) return TResultadoCrear::SinLineas;

  FusionarLineas(nuevas);
  // Only rows with PROFINDET need this, because their lines do not say which teachers share the
  // groups.
  for (int i = 0; i < CapAsigDepart; ++i)
    if (DelDepartamento(AsigDeparts[i], departamento) && AsigDeparts[i].PROFINDET) AnotarAsigProf(AsigDeparts[i]);
  EscribirTablaAsig();
  EscribirTablaAsigProf();
  TextoIdioma("SProcesoFin", "Proceso terminado", texto);
  plataforma::MostrarMensaje(texto, TituloInformacion, plataforma::Icono::Informacion);
  return TResultadoCrear::Creadas;
}
