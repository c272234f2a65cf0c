/*
 * Builds a repeatable test school in the interchange tables, enters the data of step 4 for it, and
 * measures the result once organised. Two fixed catalogues, of subjects and of levels, drive both
 * the generator and the step 4 preparation, so the tables and the entered blocks agree. The
 * generator returns one record per course, in catalogue order, with the key and the divisions that
 * the preparation needs. Calls go in order: generate, import, prepare, organise, then take the
 * figures, which come from the data folder alone.
 */
#include "grupos/organiser/tests/escuela_generada.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "grupos/data/editores.h"
#include "grupos/data/tablas.h"
#include "grupos/data/tests/tablas_intercambio_escuela.h"
#include "grupos/organiser/organizador.h"

namespace pruebas_grupos {

namespace {

constexpr int kPlazas = 30;  // the largest group and division

struct TAsigGenerada {
  const char* codigo;
  const char* nombre;
  double horas;
};

// An option block: the subjects, how many each student takes, and the choices with their
// weights (each choice the subjects taken, and the option letter it gives, if any).
struct TEleccion {
  // As many subjects as the block's nasalum; a subject may appear in several choices of one block.
  std::vector<const char*> asigs;
  // Share of the students, from 0 to 1; the weights of a block add up to 1.
  double peso;
  // Empty for no letter, never null: the generator reads its first character.
  const char* opcion;
};
struct TBloqueGenerado {
  int blopt;
  int nasalum;
  std::vector<TEleccion> elecciones;
};

// A course of the catalogue. PrepararAsignaturas finds it again by abrev, so that must be unique.
struct TNivelGenerado {
  const char* abrev;
  const char* nivel;
  const char* curso;
  std::vector<const char*> comunes;
  std::vector<TBloqueGenerado> bloques;
};

const std::vector<TAsigGenerada>& Asignaturas() {
  static const std::vector<TAsigGenerada> a{
      {"LEN", "Lengua", 4}, {"MAT", "Matemáticas", 4}, {"ING", "Inglés", 3}, {"EF", "Educación física", 2},
      {"FIL", "Filosofía", 3}, {"FRA", "Francés", 2}, {"ALE", "Alemán", 2}, {"TEC", "Tecnología", 2},
      {"MUS", "Música", 2}, {"PLA", "Plástica", 2}, {"INF", "Informática", 2}, {"FIS", "Física", 4},
      {"QUI", "Química", 4}, {"BIO", "Biología", 4}, {"ECO", "Economía", 4}};
  return a;
}

// The order matters: the generator pairs the course at position i with the level at position i.
const std::vector<TNivelGenerado>& Niveles() {
  const TBloqueGenerado idiomaEso{1, 1, {{{"FRA"}, 0.55, ""}, {{"ALE"}, 0.25, ""}, {{"TEC"}, 0.20, ""}}};
  const TBloqueGenerado artesEso{2, 1, {{{"MUS"}, 0.5, ""}, {{"PLA"}, 0.3, ""}, {{"INF"}, 0.2, ""}}};
  // In the last two years of ESO the arts block goes with an option letter.
  const TBloqueGenerado artesOpcion{2, 1, {{{"MUS"}, 0.5, "A"}, {{"PLA"}, 0.3, "B"}, {{"INF"}, 0.2, "A"}}};
  // Two subjects of four, in two bands: the pairs chosen leave QUI and ECO in one band and
  // FIS and BIO in the other possible.
  const TBloqueGenerado modalidad{1, 2, {{{"FIS", "QUI"}, 0.4, "C"}, {{"QUI", "BIO"}, 0.3, "C"}, {{"BIO", "ECO"}, 0.3, "S"}}};
  const TBloqueGenerado idiomaBach{2, 1, {{{"FRA"}, 0.6, ""}, {{"ALE"}, 0.4, ""}}};
  static const std::vector<TNivelGenerado> n{
      {"E1", "ESO", "1", {"LEN", "MAT", "ING", "EF"}, {idiomaEso, artesEso}},
      {"E2", "ESO", "2", {"LEN", "MAT", "ING", "EF"}, {idiomaEso, artesEso}},
      {"E3", "ESO", "3", {"LEN", "MAT", "ING", "EF"}, {idiomaEso, artesOpcion}},
      {"E4", "ESO", "4", {"LEN", "MAT", "ING", "EF"}, {idiomaEso, artesOpcion}},
      {"B1", "BACH", "1", {"LEN", "FIL", "ING"}, {modalidad, idiomaBach}},
      {"B2", "BACH", "2", {"LEN", "FIL", "ING"}, {modalidad, idiomaBach}}};
  return n;
}

double Horas(const std::string& codigo) {
  for (const TAsigGenerada& a : Asignaturas())
    if (codigo == a.codigo) return a.horas;
  return 0;
}

}  // namespace

// Writes the catalogue tables and courses first, then draws the students course by course,
// counting the divisions they need, and last writes the units.
std::vector<TCursoGenerado> GenerarIntercambio(int alumnos, unsigned semilla) {
  CrearTablasEscuela();

  {
    plataforma::Tabla t(CarpetaIntercambio, "ASIGNOMT");
    t.Open();
    for (const TAsigGenerada& a : Asignaturas()) Agregar(t, {{"COD", a.codigo}, {"CODLARGO", a.codigo}, {"NOMBRE", a.nombre}});
  }
  {
    plataforma::Tabla t(CarpetaIntercambio, "PROFT");
    t.Open();
    Agregar(t, {{"ABREV", "P1"}, {"NOMBRE", "Profesor"}, {"DEPART", "General"}});
  }
  {
    plataforma::Tabla t(CarpetaIntercambio, "AULAT");
    t.Open();
    Agregar(t, {{"ABREV", "A1"}, {"NOMBRE", "Aula 1"}, {"EDIFICIO", "A"}});
  }

  std::vector<TCursoGenerado> cursos;
  {
    plataforma::Tabla cursost(CarpetaIntercambio, "CURSOST");
    plataforma::Tabla asigcurt(CarpetaIntercambio, "ASIGCURT");
    cursost.Open();
    asigcurt.Open();
    const int nNiveles = static_cast<int>(Niveles().size());
    for (int i = 0; i < nNiveles; ++i) {
      const TNivelGenerado& n = Niveles()[static_cast<std::size_t>(i)];
      Agregar(cursost, {{"ABREV", n.abrev}, {"TURNO", "M"}, {"NIVEL", n.nivel}, {"CURSO", n.curso}});
      // Common subjects first, then each optional one once: QUI is in two pairs of the BACH block
      // but gets a single ASIGCURT row.
      std::vector<std::string> asigs(n.comunes.begin(), n.comunes.end());
      for (const TBloqueGenerado& b : n.bloques)
        for (const TEleccion& e : b.elecciones)
          for (const char* a : e.asigs)
            if (std::find(asigs.begin(), asigs.end(), a) == asigs.end()) asigs.push_back(a);
      for (const std::string& a : asigs)
        Agregar(asigcurt, {{"NIVEL", n.nivel}, {"CURSO", n.curso}, {"ASIG", a}, {"HORAS", Horas(a)}});
      // The students spread evenly, the first courses taking what is left over.
      const int cuantos = alumnos / nNiveles + (i < alumnos % nNiveles ? 1 : 0);
      // 300 students give 50 to each of the six courses; 302 give 51 to the first two. The
      // divisions stay empty until the students are drawn.
      cursos.push_back({n.abrev, ClaveTNC("M", n.nivel, n.curso), cuantos});
    }
  }

  // One generator serves the whole school, with one draw for REPITE and then one per block for
  // each student. Adding, removing or reordering draws changes the school that a seed gives.
  std::mt19937 azar(semilla);
  std::uniform_real_distribution<double> unidad(0.0, 1.0);
  plataforma::Tabla alumnost(CarpetaIntercambio, "ALUMNOST");
  alumnost.Open();
  // Runs on across the courses, so EXPED is unique in the whole school.
  int numero = 0;
  for (std::size_t i = 0; i < cursos.size(); ++i) {
    const TNivelGenerado& n = Niveles()[i];
    // 50 students give 2 groups, and so do exactly 30.
    const int grupos = cursos[i].alumnos / kPlazas + 1;  // as the import counts them
    std::vector<std::map<std::string, int>> enGrupo(static_cast<std::size_t>(grupos));
    for (int a = 0; a < cursos[i].alumnos; ++a) {
      ++numero;
      Fila f{{"EXPED", "X" + std::to_string(numero)}, {"NOMBRE", "Alumno " + std::to_string(numero)},
             {"TURNO", "M"}, {"NIVEL", n.nivel}, {"CURSO", n.curso}, {"REPITE", unidad(azar) < 0.08}};
      std::vector<std::string> asigs(n.comunes.begin(), n.comunes.end());
      std::string opcion;
      for (const TBloqueGenerado& b : n.bloques) {
        double r = unidad(azar);
        // The draw is walked down the weights: in the ESO language block 0.70 fails 0.55, leaves
        // 0.15, and that is under 0.25, so ALE. The last choice is the default in case rounding
        // leaves a remainder that no weight covers.
        const TEleccion* elegida = &b.elecciones.back();
        for (const TEleccion& e : b.elecciones) {
          if (r < e.peso) {
            elegida = &e;
            break;
          }
          r -= e.peso;
        }
        asigs.insert(asigs.end(), elegida->asigs.begin(), elegida->asigs.end());
        // A block without letters keeps the letter of an earlier one; no level here has two blocks
        // that give letters.
        if (*elegida->opcion) opcion = elegida->opcion;
        // Students are dealt in turn: with 2 groups, the first, third and fifth count in group 0.
        for (const char* e : elegida->asigs) ++enGrupo[static_cast<std::size_t>(a % grupos)][e];
      }
      f.push_back({"OPCION", opcion});
      for (std::size_t k = 0; k < asigs.size(); ++k) f.push_back({Campo("ASIG", static_cast<int>(k + 1)), asigs[k]});
      Agregar(alumnost, f);
    }
    // Rounded up in each group before adding: 10 and 12 students of FRA in two groups need 2
    // divisions, though 22 would fit in one.
    for (const auto& g : enGrupo)
      for (const auto& [asig, cuantos] : g) cursos[i].divisiones[asig] += (cuantos + kPlazas - 1) / kPlazas;
  }

  // The school's units, as a converter writes them: Grupos' export replaces them with the
  // organiser's groups, and Tempox's import of the organiser's work reads them there.
  CrearTablaIntercambio(TablasIntercambio::GruposT(TConvertidor::Yedra));
  plataforma::Tabla grupost(CarpetaIntercambio, "GRUPOST");
  grupost.Open();
  for (std::size_t i = 0; i < cursos.size(); ++i) {
    const TNivelGenerado& n = Niveles()[i];
    // The same count of groups as above, lettered from A: 50 students give A and B.
    for (int g = 0; g < cursos[i].alumnos / kPlazas + 1; ++g) {
      const std::string letra(1, static_cast<char>('A' + g));
      Agregar(grupost, {{"ABREV", std::string(n.abrev) + letra}, {"TURNO", "M"}, {"NIVEL", n.nivel}, {"CURSO", n.curso},
                        {"GRUPO", letra}, {"DESCRIP", std::string(n.nivel) + " " + n.curso + letra}});
    }
  }
  return cursos;
}

void PrepararAsignaturas(const std::vector<TCursoGenerado>& cursos) {
  for (const TCursoGenerado& c : cursos) {
    // Comes first because the loop below picks the optional subjects by the TIPO it leaves.
    ClasificarAsignaturas(c.tnc);
    // Stays null for a course outside the catalogue, whose subjects are then left as classified.
    const TNivelGenerado* nivel = nullptr;
    for (const TNivelGenerado& n : Niveles())
      if (c.abrev == n.abrev) nivel = &n;
    TTablaGrupos asigcur("asigcur");
    asigcur.FiltrarCurso(c.tnc);
    for (asigcur.First(); !asigcur.Eof(); asigcur.Next()) {
      if (asigcur.Ent("TIPO") != 1 || !nivel) continue;
      for (const TBloqueGenerado& b : nivel->bloques)
        for (const TEleccion& e : b.elecciones)
          for (const char* a : e.asigs)
            if (asigcur.Txt("ASIG") == a) {
              // QUI with one division in each of two groups gets 2 + 1 = 3, its block having two
              // bands; FRA in the same case gets 2. A subject that nobody drew starts from 1. One
              // found in two choices is written twice with the same values.
              const auto d = c.divisiones.find(a);
              // A block of two or more bands gets a division more: the organiser admits a
              // layout of its bands only while a subject has a division left without one.
              const int ndiv = (d == c.divisiones.end() ? 1 : d->second) + (b.nasalum > 1 ? 1 : 0);
              asigcur.Edit();
              asigcur.Poner("BLOPT", b.blopt);
              asigcur.Poner("NASALUM", b.nasalum);
              asigcur.Poner("NDIV", ndiv);
              asigcur.Poner("MAXALUM", kPlazas);
              asigcur.Poner("NPROF", ndiv);
              asigcur.Post();
            }
    }
    asigcur.Close();
    // After the loop, so that the capacities are worked out with the divisions already posted.
    CapacidadesAlCerrar(c.tnc, GruposDelCurso(c.tnc));
  }
}

// Only reads. The limits are loaded first, then the students are counted per group and division,
// and the counts are compared with the limits. For a course not in cursos the limit stays 0, so no
// group counts as within capacity.
TCifrasCurso CifrasCurso(const std::string& tnc) {
  TCifrasCurso r;
  int maxCurso = 0;
  std::vector<int> maxGrupo(30, 0);
  {
    TTablaGrupos cursos("cursos", "TNC");
    if (cursos.FindKey({tnc})) {
      maxCurso = cursos.Ent("MAXALUM");
      for (int k = 0; k < 30; ++k) maxGrupo[static_cast<std::size_t>(k)] = cursos.Ent(Campo("NMAXAL", k + 1));
    }
  }
  std::map<std::string, int> maxAsig;  // optional subjects only
  {
    TTablaGrupos asigcur("asigcur");
    asigcur.FiltrarCurso(tnc);
    for (asigcur.First(); !asigcur.Eof(); asigcur.Next())
      if (asigcur.Ent("TIPO") == 1) maxAsig[asigcur.Txt("ASIG")] = asigcur.Ent("MAXALUM");
  }
  std::map<std::string, int> porGrupo;
  std::map<std::string, int> porDivision;  // subject + division letter, or subject + "/" + group
  {
    TTablaGrupos alum("alum");
    alum.FiltrarCurso(tnc);
    for (alum.First(); !alum.Eof(); alum.Next()) {
      ++r.alumnos;
      if (alum.Log("ANULAR")) ++r.anulados;
      const std::string g = alum.Txt("GRUPO");
      // Students without a group count in alumnos, and in anulados if annulled, but in no group or
      // division.
      if (g.empty()) continue;
      ++r.conGrupo;
      ++porGrupo[g];
      for (int k = 1; k <= 20; ++k) {
        const std::string a = alum.Txt(Campo("ASIG", k));
        // maxAsig doubles as the filter that leaves out subjects that are not optional.
        if (a.empty() || !maxAsig.count(a)) continue;
        const std::string d = alum.Txt(Campo("DIV", k));
        // ASIG and DIV go in pairs by number. Division B of FRA is "FRA.B", shared by all groups;
        // without a letter, the students of group A form "FRA./A", apart from those of other
        // groups.
        ++porDivision[a + "." + (d.empty() ? "/" + g : d)];
      }
    }
  }
  for (const auto& [g, n] : porGrupo) {
    ++r.grupos;
    const int v = ValorLetra(LetrasGrupos, g);
    int m = maxCurso;
    // A group's own limit applies only when above 0 and below the course's: with 30 for the
    // course, 25 gives 25, while 0 or 35 leave 30.
    if (v >= 0 && v < 30 && maxGrupo[static_cast<std::size_t>(v)] > 0 && maxGrupo[static_cast<std::size_t>(v)] < m)
      m = maxGrupo[static_cast<std::size_t>(v)];
    if (n <= m) ++r.gruposEnCapacidad;
  }
  for (const auto& [clave, n] : porDivision) {
    ++r.divisiones;
    // The subject is what precedes the first dot, so "FRA./A" is checked against FRA; a code must
    // not contain a dot.
    if (n <= maxAsig[clave.substr(0, clave.find('.'))]) ++r.divisionesEnCapacidad;
  }
  // Adds NALUM over the whole table, picking the course's rows by TNC; a course without rows gives
  // 0.
  auto suma = [&](const char* tabla) {
    TTablaGrupos t(tabla);
    int total = 0;
    for (t.First(); !t.Eof(); t.Next())
      if (t.Txt("TNC") == tnc) total += t.Ent("NALUM");
    return total;
  };
  r.enTiposGrupo = suma("tipgrup");
  r.sinColocar = suma("tipos");
  return r;
}

}  // namespace pruebas_grupos
