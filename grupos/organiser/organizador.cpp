// The organiser's data: the fixed arrays and their loading, the types, the keys of a run,
// the letters, the entry and the saving of the result.
#include "grupos/organiser/organizador.h"

#include <algorithm>
#include <new>

#include "grupos/data/estado.h"
#include "grupos/data/tablas.h"
#include "platform/dialogos.h"
#include "shared/ordenar.h"

// Takes the students of the course keyed TNCOrg from tables to types and on to a saved result.
// CargarDatosOrganizador fills the global arrays with one record per student, ConstruirTipos
// groups equal students, and AsignaClavGrupos turns the students into placements and sizes the
// count tables of subjects and courses. OrganizarAutomatico runs the loading and the checks, hands
// over to MostrarFormOrganizar and then saves through GuardarResultadoOrganizador. The steps share
// globals that refer to each other by index, so their order matters: types need loaded students,
// keys need types, and the saving needs the keys still in place. Both keys and arrays are emptied
// when OrganizarAutomatico ends.
std::vector<TNombreAsigOrg> NombresAsigOrg;
std::vector<TCursoOrg> CursosOrg;
std::vector<TAsigCursoOrg> AsigCursoOrg;
std::vector<TTipoOrg> TiposOrg;
// Students use the same record as types: a loaded student is a TTipoOrg with cuenta 1, so
// ConstruirTipos can copy one straight into TiposOrg.
std::vector<TTipoOrg> AlumnosOrg;
int NumNombresAsigOrg = 0, NumCursosOrg = 0, NumAsigCursoOrg = 0, NumTiposOrg = 0, NumAlumnosOrg = 0;
// One more than the highest slot in use, not a number of different subjects. ConstruirTipos works
// it out from the student records and AsignaClavGrupos again from the placements; loops over slots
// use it as their limit.
int NumAsigUsadas = 0;

// One record per student of the run. The slots hold indexes into AsigCursoOrg instead of subject
// codes.
std::vector<TColocacion> ColocacionesOrg;
int NumColocaciones = 0;
int TotalAlumnosOrg = 0;
// Runs parallel to AsigCursoOrg: entry s of one belongs to entry s of the other. ClavesCurso
// follows CursosOrg in the same way.
std::vector<TClaveAsig> ClavesAsig;
std::vector<TClaveCurso> ClavesCurso;

// Selects the rows to load, and later the rows that the new result replaces.
std::string TNCOrg;
// Subjects listed here get no default values when their columns are blank; OrganizarAutomatico
// refuses the course if one of them holds a zero.
std::vector<std::string> AsigsNoComunesOrg;
// Only subjects in this list tell one type from another and enter the placements. The rest are put
// back from the student records by ReconstruirTipos.
std::vector<std::string> AsigsCuentaOrg;
int FilasTipGrupOrg = 0;
// Both hooks may be left empty: they are tested before each call.
std::function<void()> MarcarSeleccionOrg;
std::function<void()> MostrarFormOrganizar;

// The position of a character is the value it stands for: 'C' is 2 in AlfabetoA, while 'c' is 2 in
// AlfabetoL. Letra and ValorLetra rely on exactly 62 characters in each, so an alphabet must keep
// that length.
const char* const AlfabetoA = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";
const char* const AlfabetoN = "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char* const AlfabetoL = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
// The loading decodes with these pointers and the saving encodes with them, so changing one
// between the two would give stored letters another meaning.
const char* LetrasGrupos = AlfabetoA;
const char* LetrasDivisiones = AlfabetoL;
const char* LetrasConexiones = AlfabetoL;

namespace {

bool EnLista(const std::vector<std::string>& lista, const std::string& valor) {
  return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

// Division rounded up: 25 students in 4 parts give (25 + 3) / 4 = 7. Zero parts give 0 rather than
// a division by zero.
int Techo(int total, int partes) { return partes > 0 ? (total + partes - 1) / partes : 0; }

// A record index that the array may not hold yet: the arrays grow past their capacity
// rather than being overrun.
template <typename T>
T& Registro(std::vector<T>& v, int i, void (*iniciar)(int)) {
  // The empty record goes in before iniciar runs because the reset functions reach it by index
  // through their global array; v must therefore be the very array that iniciar writes to. Growth
  // can move the records, so a reference from an earlier call must not be used after a later one
  // on the same array.
  while (static_cast<int>(v.size()) <= i) {
    v.emplace_back();
    iniciar(static_cast<int>(v.size()) - 1);
  }
  return v[static_cast<std::size_t>(i)];
}

void Aviso(const std::string& texto) {
  plataforma::MostrarMensaje(texto, "Atención", plataforma::Icono::Aviso, plataforma::Botones::OK);
}

// A count beyond one of the capacities refuses the course with a message naming both:
// "<quien><cuantos> <que> y el organizador admite hasta <maximo>. Imposible generar."
bool DentroDeCapacidad(const std::string& quien, long long cuantos, const char* que, int maximo) {
  // A count equal to the capacity still fits. The message appears only on refusal, so callers just
  // return false without adding one of their own.
  if (cuantos <= maximo) return true;
  Aviso(quien + std::to_string(cuantos) + " " + que + " y el organizador admite hasta " + std::to_string(maximo) +
        ". Imposible generar.");
  return false;
}

}  // namespace

// Values 0 to 61 have a letter. Others, such as the -1 used for "none", give an empty text, which
// ValorLetra reads back as -1.
std::string Letra(const char* alfabeto, int valor) {
  if (valor < 0 || valor > 61) return {};
  return std::string(1, alfabeto[valor]);
}

// Looks only at the first character. The search is limited to 62 characters, so the string's
// terminator can never match, and a character outside the alphabet gives -1.
int ValorLetra(const char* alfabeto, const std::string& texto) {
  if (texto.empty()) return -1;
  const char* p = std::char_traits<char>::find(alfabeto, 62, texto[0]);
  return p ? static_cast<int>(p - alfabeto) : -1;
}

// ---------------------------------------------------------------------------------------
// Fixed arrays

void IniciarNombreOrg(int i) { NombresAsigOrg[static_cast<std::size_t>(i)] = TNombreAsigOrg{}; }

// The limits start at 1000, the value the loading also gives to a blank MAXALUM of a common
// subject. When a row is loaded all 30 are overwritten.
void IniciarCursoOrg(int i) {
  TCursoOrg& c = CursosOrg[static_cast<std::size_t>(i)];
  c = TCursoOrg{};
  std::fill(std::begin(c.NMAXAL), std::end(c.NMAXAL), 1000);
}

void IniciarAsigCursoOrg(int i) {
  TAsigCursoOrg& a = AsigCursoOrg[static_cast<std::size_t>(i)];
  a = TAsigCursoOrg{};
  std::fill(std::begin(a.NMAXAL), std::end(a.NMAXAL), 1000);
}

namespace {
// An empty record already carries the code of the first course. Resets made after the loading, as
// in ConstruirTipos and ReconstruirTipos, therefore yield records of the right course, provided
// CursosOrg is still filled.
void IniciarTipo(TTipoOrg& t) {
  t = TTipoOrg{};
  t.curso = CursosOrg.empty() ? std::string() : CursosOrg[0].ABREV;
}
}  // namespace

void IniciarTipoOrg(int i) { IniciarTipo(TiposOrg[static_cast<std::size_t>(i)]); }
void IniciarAlumnoOrg(int i) { IniciarTipo(AlumnosOrg[static_cast<std::size_t>(i)]); }

// Returns 1 with all five arrays sized and reset, or 0 after reporting the step that ran out of
// memory and emptying what had been sized. paso is moved on before each assignment, so that it
// names the one that failed.
int MemoFija() {
  const char* paso = "EN MEMOFIJA 1";
  try {
    NombresAsigOrg.assign(kMaxNombresOrg + 2, {});
    paso = "EN MEMOFIJA 2";
    CursosOrg.assign(kMaxCursosOrg + 2, {});
    paso = "EN MEMOFIJA 3";
    AsigCursoOrg.assign(kMaxAsigCursoOrg + 2, {});
    paso = "EN MEMOFIJA 4";
    TiposOrg.assign(kMaxTiposOrg + 2, {});
    paso = "EN MEMOFIJA 41";
    AlumnosOrg.assign(kMaxAlumnosOrg + 2, {});
  } catch (const std::bad_alloc&) {
    MemInsuf(paso);
    LiberarMemoFija();
    return 0;
  }
  IniciarMemoFija();
  return 1;
}

// Courses are reset before types and students because IniciarTipo copies the code of CursosOrg[0];
// in the other order the records could pick up the course of an earlier load.
void IniciarMemoFija() {
  for (std::size_t i = 0; i < NombresAsigOrg.size(); ++i) IniciarNombreOrg(static_cast<int>(i));
  for (std::size_t i = 0; i < CursosOrg.size(); ++i) IniciarCursoOrg(static_cast<int>(i));
  for (std::size_t i = 0; i < AsigCursoOrg.size(); ++i) IniciarAsigCursoOrg(static_cast<int>(i));
  for (std::size_t i = 0; i < TiposOrg.size(); ++i) IniciarTipoOrg(static_cast<int>(i));
  for (std::size_t i = 0; i < AlumnosOrg.size(); ++i) IniciarAlumnoOrg(static_cast<int>(i));
  NumNombresAsigOrg = NumCursosOrg = NumAsigCursoOrg = NumTiposOrg = NumAlumnosOrg = 0;
}

void LiberarMemoFija() {
  NombresAsigOrg = {};
  CursosOrg = {};
  AsigCursoOrg = {};
  TiposOrg = {};
  AlumnosOrg = {};
}

// Searches only the NumCursosOrg loaded records, so the spare ones with an empty code are never
// found. Gives -1 when there is no match.
int BuscarCurso(const std::string& curso) {
  for (int i = 0; i < NumCursosOrg; ++i)
    if (CursosOrg[static_cast<std::size_t>(i)].ABREV == curso) return i;
  return -1;
}

// The index returned is the subject's identity throughout a run: it is what a placement slot
// stores and what selects the entry in ClavesAsig. -1 means the course has no such subject.
int BuscarAsignaturaCurso(const std::string& curso, const std::string& asig) {
  for (int i = 0; i < NumAsigCursoOrg; ++i) {
    const TAsigCursoOrg& a = AsigCursoOrg[static_cast<std::size_t>(i)];
    if (a.curso == curso && a.ASIG == asig) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------
// Loading

bool CargarDatosOrganizador() {
  if (!MemoFija()) return false;
  IniciarMemoFija();
  // Every table is read whole, so that a count beyond a capacity is told; the records
  // beyond it are not kept.
  {
    TTablaGrupos t("nomasg", "ABREV");
    int nombres = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      // Rows beyond the capacity are still counted, so that the refusal below can name the real
      // total.
      if (++nombres > kMaxNombresOrg) continue;
      TNombreAsigOrg& n = Registro(NombresAsigOrg, NumNombresAsigOrg++, IniciarNombreOrg);
      n.ABREV = t.Txt("ABREV");
      n.NOMBRE = t.Txt("NOMBRE").substr(0, 30);
    }
    if (!DentroDeCapacidad("Hay ", nombres, "nombres de asignaturas", kMaxNombresOrg)) return false;
  }
  std::string curso;
  int ng = 0;
  {
    TTablaGrupos t("cursos", "TNC");
    int cursos = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      // The key is compared first, so only rows of this course raise the counter.
      if (t.Txt("TNC") != TNCOrg || ++cursos > kMaxCursosOrg) continue;
      TCursoOrg& c = Registro(CursosOrg, NumCursosOrg++, IniciarCursoOrg);
      c.ABREV = t.Txt("ABREV");
      c.NGRUP = t.Ent("NGRUP");
      c.MAXALUM = t.Ent("MAXALUM");
      for (int k = 0; k < 30; ++k) c.NMAXAL[k] = t.Ent(Campo("NMAXAL", k + 1));
      // Code and number of groups are kept aside because the subjects and students loaded below
      // take them from here.
      curso = c.ABREV;
      ng = c.NGRUP;
      if (!DentroDeCapacidad("El curso tiene ", ng, "grupos", kMaxGruposOrg)) return false;
    }
    if (!DentroDeCapacidad("Hay ", cursos, ("cursos de clave " + TNCOrg).c_str(), kMaxCursosOrg)) return false;
  }
  // The records reset before the course was known take its code now.
  for (TTipoOrg& r : AlumnosOrg) r.curso = curso;
  for (TTipoOrg& r : TiposOrg) r.curso = curso;
  {
    TTablaGrupos t("asigcur", "TNC");
    int asignaturas = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      if (t.Txt("TNC") != TNCOrg || ++asignaturas > kMaxAsigCursoOrg) continue;
      TAsigCursoOrg& a = Registro(AsigCursoOrg, NumAsigCursoOrg++, IniciarAsigCursoOrg);
      a.curso = curso;
      a.ASIG = t.Txt("ASIG");
      a.NDIV = t.Ent("NDIV");
      a.MAXALUM = t.Ent("MAXALUM");
      a.NPROF = t.Ent("NPROF");
      a.BLOPT = t.Ent("BLOPT");
      a.NASALUM = t.Ent("NASALUM");
      for (int k = 0; k < 30; ++k) a.NMAXAL[k] = t.Ent(Campo("NMAXAL", k + 1));
      // Common subjects may leave columns blank: in a course of 4 groups a blank NDIV and NPROF
      // become 4, one per group, and MAXALUM becomes 1000. Subjects of AsigsNoComunesOrg keep
      // their zeros, which OrganizarAutomatico looks for later.
      if (!EnLista(AsigsNoComunesOrg, a.ASIG)) {
        if (a.NDIV < 1) a.NDIV = ng;
        if (a.MAXALUM < 1) a.MAXALUM = 1000;
        if (a.NPROF < 1) a.NPROF = ng;
      }
      // Checked after the defaults, since NDIV may just have been set from the number of groups.
      if (!DentroDeCapacidad("La asignatura " + a.ASIG + " tiene ", a.NDIV, "divisiones", kMaxDivisionesOrg))
        return false;
    }
    if (!DentroDeCapacidad("El curso tiene ", asignaturas, "asignaturas", kMaxAsigCursoOrg)) return false;
  }
  // Every student of the course becomes a record of its own: their number is checked first.
  // The types are made from these records, at least one student each, so the students'
  // capacity bounds them too.
  static_assert(kMaxTiposOrg >= kMaxAlumnosOrg);
  // Summed in 64 bits, so large NALUM values cannot overflow before the check. A negative NALUM
  // counts as 0, which matches the loops below: they make no student for it.
  long long cuantos = 0;
  for (const char* tabla : {"tipgrup2", "tipos2"}) {
    TTablaGrupos t(tabla, "TNC");
    for (t.First(); !t.Eof(); t.Next())
      if (t.Txt("TNC") == TNCOrg) cuantos += std::max(0, t.Ent("NALUM"));
  }
  if (!DentroDeCapacidad("El curso tiene ", cuantos, "alumnos en los tipos", kMaxAlumnosOrg)) return false;
  int n = 0;
  // Appends one student from the current row of t; a row with NALUM 3 is passed three times and
  // gives three records. enGrupo tells whether the row has a group, with divisions and connections
  // to decode; without one, all three are -1.
  auto alumno = [&](TTablaGrupos& t, bool enGrupo) {
    const std::string opcion = t.Txt("OPCION");
    TTipoOrg& r = Registro(AlumnosOrg, n, IniciarAlumnoOrg);
    // Numbers start at 0 and equal the position in AlumnosOrg. ReconstruirTipos depends on this to
    // get from a placement back to its student.
    r.numero = n++;
    r.cuenta = 1;
    r.curso = curso;
    r.grupo = enGrupo ? ValorLetra(LetrasGrupos, t.Txt("GRUPO")) : -1;
    // The option is kept as a single character, with 0 for none; the saving turns 0 back into an
    // empty text.
    r.opcion = opcion.empty() ? 0 : opcion[0];
    r.repite = t.Log("REPITE");
    r.selec = enGrupo ? false : t.Log("SELEC");
    for (int k = 0; k < kRanurasOrg; ++k) {
      r.ranuras[k].asig = t.Txt(Campo("ASIG", k + 1));
      r.ranuras[k].division = enGrupo ? ValorLetra(LetrasDivisiones, t.Txt(Campo("DIV", k + 1))) : -1;
      r.ranuras[k].conexion = enGrupo ? ValorLetra(LetrasConexiones, t.Txt(Campo("CON", k + 1))) : -1;
    }
  };
  {
    TTablaGrupos t("tipgrup2", "TNC");
    for (t.First(); !t.Eof(); t.Next())
      if (t.Txt("TNC") == TNCOrg)
        for (int i = 0; i < t.Ent("NALUM"); ++i) alumno(t, true);
  }
  // Called before tipos2 is opened here, so that SELEC is read from its rows only after the hook
  // has run. Students who already have a group are loaded with selec false.
  if (MarcarSeleccionOrg) MarcarSeleccionOrg();
  {
    TTablaGrupos t("tipos2", "TNC");
    for (t.First(); !t.Eof(); t.Next())
      if (t.Txt("TNC") == TNCOrg)
        for (int i = 0; i < t.Ent("NALUM"); ++i) alumno(t, false);
  }
  // Set only once everything has loaded; a refusal on the way leaves the count at the zero given
  // by the reset.
  NumAlumnosOrg = n;
  return true;
}

// ---------------------------------------------------------------------------------------
// Types

int ContarTipos() {
  // Gives the position after the last type that has students, not how many such types there are:
  // counts of 3, 0, 2 give 3. An empty record in the middle therefore stays within range of the
  // loops.
  for (int i = static_cast<int>(TiposOrg.size()) - 1; i >= 0; --i)
    if (TiposOrg[static_cast<std::size_t>(i)].cuenta > 0) return i + 1;
  return 0;
}

// Searches backwards like ContarTipos, but takes any count other than 0 as a student.
int ContarAlumnos() {
  for (int i = static_cast<int>(AlumnosOrg.size()) - 1; i >= 0; --i)
    if (AlumnosOrg[static_cast<std::size_t>(i)].cuenta != 0) return i + 1;
  return 0;
}

// curso is an index into CursosOrg and must be valid. Types are matched by course code and their
// counts added up, so the result is a number of students, not of types.
int AlumnosCurso(int curso) {
  int total = 0;
  for (int i = 0; i < NumTiposOrg; ++i) {
    const TTipoOrg& t = TiposOrg[static_cast<std::size_t>(i)];
    if (t.curso == CursosOrg[static_cast<std::size_t>(curso)].ABREV) total += t.cuenta;
  }
  return total;
}

namespace {
// An empty slot never counts, whatever the list holds.
bool Contada(const std::string& asig) { return !asig.empty() && EnLista(AsigsCuentaOrg, asig); }
}  // namespace

// Two records are alike when course, group, option and repeat flag agree and their counted
// subjects are the same with equal division and connection. The slot order does not matter, and
// subjects that are not counted are ignored.
bool MismoTipo(const TTipoOrg& alumno, const TTipoOrg& tipo) {
  if (alumno.curso != tipo.curso || alumno.grupo != tipo.grupo || alumno.opcion != tipo.opcion ||
      alumno.repite != tipo.repite)
    return false;
  int na = 0, nt = 0;
  for (const TRanuraOrg& r : tipo.ranuras)
    if (Contada(r.asig)) ++nt;
  for (const TRanuraOrg& r : alumno.ranuras) {
    if (!Contada(r.asig)) continue;
    ++na;
    // The first slot of the type with this subject decides, so a subject is expected once per
    // record.
    bool hallada = false;
    for (const TRanuraOrg& q : tipo.ranuras)
      if (q.asig == r.asig) {
        hallada = q.division == r.division && q.conexion == r.conexion;
        break;
      }
    if (!hallada) return false;
  }
  // The loop only shows that every subject of the student is in the type. Equal totals rule out
  // extra ones: a student with one subject against a type with that one and another gives 1 and 2,
  // so no match.
  return na == nt;
}

// Compares each student with the types found so far: a match adds to that type's count, and
// otherwise the student founds a new type. The old types are dropped first, so it can run again on
// the same students. Without students it stops with zero types.
void ConstruirTipos() {
  for (std::size_t i = 0; i < TiposOrg.size(); ++i) IniciarTipoOrg(static_cast<int>(i));
  NumTiposOrg = 0;
  NumAlumnosOrg = ContarAlumnos();
  if (NumAlumnosOrg == 0) return;
  NumAsigUsadas = 0;
  for (int i = 0; i < NumAlumnosOrg; ++i)
    for (int k = 0; k < kRanurasOrg; ++k)
      if (!AlumnosOrg[static_cast<std::size_t>(i)].ranuras[k].asig.empty()) NumAsigUsadas = std::max(NumAsigUsadas, k + 1);
  for (int i = 0; i < NumAlumnosOrg; ++i) {
    const TTipoOrg& al = AlumnosOrg[static_cast<std::size_t>(i)];
    if (al.cuenta == 0) continue;
    bool hallado = false;
    for (int t = 0; t < NumTiposOrg && !hallado; ++t)
      if (MismoTipo(al, TiposOrg[static_cast<std::size_t>(t)])) {
        TiposOrg[static_cast<std::size_t>(t)].cuenta += al.cuenta;
        hallado = true;
      }
    if (hallado) continue;
    // Registro may enlarge TiposOrg, but al refers into AlumnosOrg and stays valid for the copy.
    TTipoOrg& nuevo = Registro(TiposOrg, NumTiposOrg, IniciarTipoOrg);
    nuevo = al;
    // The copy brought the student's slots in their own positions. They are emptied and refilled
    // with the counted subjects only, closed up from slot 0, so slots 0 and 3 of a student become
    // 0 and 1 of the type.
    for (TRanuraOrg& r : nuevo.ranuras) r = TRanuraOrg{};
    int m = 0;
    for (const TRanuraOrg& r : al.ranuras)
      if (Contada(r.asig)) nuevo.ranuras[m++] = r;
    ++NumTiposOrg;
  }
  // The number is the position plus one. DatosTipo uses this to reach a type directly from its
  // number.
  for (int t = 0; t < NumTiposOrg; ++t) TiposOrg[static_cast<std::size_t>(t)].numero = t + 1;
}

// ---------------------------------------------------------------------------------------
// Keys

void IniciarColocacion(TColocacion& c) { c = TColocacion{}; }

// The counterpart of MismoTipo for a placement, whose subjects are indexes. Neither group nor
// course is compared, though division and connection are. Subjects of the type that the course
// does not have are left out, just as the placement slots without a subject are, so the totals at
// the end compare like with like.
bool CoincideTipo(const TTipoOrg& tipo, const TColocacion& c) {
  if (tipo.opcion != c.opcion || tipo.repite != c.repite) return false;
  std::vector<const TRanuraOrg*> deTipo;
  std::vector<int> indices;
  for (const TRanuraOrg& r : tipo.ranuras) {
    if (r.asig.empty()) continue;
    const int s = BuscarAsignaturaCurso(tipo.curso, r.asig);
    if (s < 0) continue;
    deTipo.push_back(&r);
    indices.push_back(s);
  }
  int nc = 0;
  for (const TRanuraColocacion& r : c.ranuras) {
    if (r.asig < 0) continue;
    ++nc;
    bool hallada = false;
    for (std::size_t i = 0; i < indices.size(); ++i)
      if (indices[i] == r.asig) {
        hallada = deTipo[i]->division == r.division && deTipo[i]->conexion == r.conexion;
        break;
      }
    if (!hallada) return false;
  }
  return nc == static_cast<int>(indices.size());
}

// Returns the type's number, which starts at 1, and not its index. The first match wins and -1
// means none.
int TipoDeColocacion(const TColocacion& c) {
  for (int t = 0; t < NumTiposOrg; ++t)
    if (CoincideTipo(TiposOrg[static_cast<std::size_t>(t)], c)) return TiposOrg[static_cast<std::size_t>(t)].numero;
  return -1;
}

namespace {
// The type of a record: its count and number (0 and -1 when it has none).
void DatosTipo(int numero, int& cuenta) {
  cuenta = 0;
  if (numero >= 1 && numero <= NumTiposOrg) cuenta = TiposOrg[static_cast<std::size_t>(numero - 1)].cuenta;
}
}  // namespace

// Orders by the number of students of the type, smallest first, and then by type number, which
// keeps the students of one type together. A placement without a type counts as 0 and so goes
// before the others.
int CompararColocaciones(int i, int j) {
  const TColocacion& a = ColocacionesOrg[static_cast<std::size_t>(i)];
  const TColocacion& b = ColocacionesOrg[static_cast<std::size_t>(j)];
  int ca = 0, cb = 0;
  DatosTipo(a.tipo, ca);
  DatosTipo(b.tipo, cb);
  return ca != cb ? ca - cb : a.tipo - b.tipo;
}

void IntercambiarColocaciones(int i, int j) {
  std::swap(ColocacionesOrg[static_cast<std::size_t>(i)], ColocacionesOrg[static_cast<std::size_t>(j)]);
}

void LiberarClaves() {
  ClavesAsig.clear();
  ClavesCurso.clear();
  ColocacionesOrg.clear();
  NumColocaciones = 0;
}

namespace {
// The saved result leaves out a division letter that tells nothing: the students of a
// subject in a group without a division were one division of their own, which no other
// group shares. Each such group takes back a division of its own, the first that holds
// nobody, so that the divisions stay usable for the students placed next. Students who carry
// no connection either were never given a division (placed by hand): the division is only
// lent for the run, and the saved result gives it back (DevolverDivisionesPrestadas).
void DarDivisionPropia() {
  // Row ndiv of the count tables is an extra one, after the real divisions 0 to ndiv - 1, for
  // students without a division. sin is its index.
  for (int s = 0; s < NumAsigCursoOrg; ++s) {
    TClaveAsig& k = ClavesAsig[static_cast<std::size_t>(s)];
    const auto sin = static_cast<std::size_t>(k.ndiv);
    k.prestada.assign(k.cnt[sin].size(), -1);
    // With ndiv 3, 5 students of group 2 in row 3 and only division 0 occupied, v becomes 1: the 5
    // move to cnt[1][2], tot[1] becomes 5 and tot[3] drops by 5. As tot[1] is no longer 0, the
    // next group finds another division.
    for (std::size_t g = 0; g < k.cnt[sin].size(); ++g) {
      if (k.cnt[sin][g] == 0) continue;
      std::size_t v = 0;
      while (v < sin && k.tot[v] != 0) ++v;
      if (v == sin) break;  // no division left: the students stay without one
      int conexion = -1;
      // The placements are changed along with the tables, because both must tell the same story.
      // The first connection found among these students becomes that of the whole cell.
      for (int i = 0; i < NumColocaciones; ++i) {
        TColocacion& r = ColocacionesOrg[static_cast<std::size_t>(i)];
        if (r.grupo != static_cast<int>(g) || r.curso != k.curso) continue;
        for (int m = 0; m < NumAsigUsadas; ++m) {
          TRanuraColocacion& e = r.ranuras[m];
          if (e.asig != s || e.division >= 0) continue;
          e.division = static_cast<int>(v);
          if (conexion < 0) conexion = e.conexion;
        }
      }
      // No connection among them marks the division as lent; prestada keeps its index by group for
      // the return before saving.
      if (conexion < 0) k.prestada[g] = static_cast<int>(v);
      k.cnt[v][g] = k.cnt[sin][g];
      k.tot[v] = k.cnt[sin][g];
      k.tot[sin] -= k.cnt[sin][g];
      k.cnt[sin][g] = 0;
      k.con[v][g] = conexion;
      k.con[sin][g] = -1;
    }
  }
}

// The divisions lent to students placed by hand go back to none before the result is saved,
// with the students the run put beside them (one class), unless students of another group
// share the division, or the group has another class of the subject in the same band (without
// the letter the two would read as one class).
void DevolverDivisionesPrestadas() {
  for (int s = 0; s < NumAsigCursoOrg; ++s) {
    TClaveAsig& k = ClavesAsig[static_cast<std::size_t>(s)];
    const auto sin = static_cast<std::size_t>(k.ndiv);
    for (std::size_t g = 0; g < k.prestada.size(); ++g) {
      const int v = k.prestada[g];
      if (v < 0) continue;
      const auto fila = static_cast<std::size_t>(v);
      bool compartida = false;
      // First reason to keep the letter: a group other than g has students in the same division.
      for (std::size_t h = 0; h < k.cnt[fila].size(); ++h) compartida = compartida || (h != g && k.cnt[fila][h] > 0);
      // Second reason: group g has students in another division with an equal connection.
      for (std::size_t w = 0; w < sin; ++w)
        compartida = compartida || (w != fila && k.cnt[w][g] > 0 && k.con[w][g] == k.con[fila][g]);
      if (compartida) continue;
      // Takes the division from every placement of the group that has it, not only from the
      // students it was lent to.
      for (int i = 0; i < NumColocaciones; ++i) {
        TColocacion& r = ColocacionesOrg[static_cast<std::size_t>(i)];
        if (r.grupo != static_cast<int>(g) || r.curso != k.curso) continue;
        for (TRanuraColocacion& e : r.ranuras)
          if (e.asig == s && e.division == v) e.division = -1;
      }
      // The row without division takes over the connection only if it had none or nobody;
      // otherwise its own stays. The counts then move across, so that NumerarConexionesTipos finds
      // the students in the row that matches their -1.
      if (k.con[sin][g] < 0 || k.cnt[sin][g] == 0) k.con[sin][g] = k.con[fila][g];
      k.cnt[sin][g] += k.cnt[fila][g];
      k.tot[sin] += k.cnt[fila][g];
      k.tot[fila] -= k.cnt[fila][g];
      k.cnt[fila][g] = 0;
      k.con[fila][g] = -1;
    }
  }
}
}  // namespace

// Builds everything a run works on from the loaded arrays and the types, so both must be ready.
// Returns 1, or 0 when memory runs out, with the keys emptied. It may be called again: earlier
// keys are dropped first, and the placements start anew from the student records.
int AsignaClavGrupos() {
  if (!ClavesAsig.empty() || !ClavesCurso.empty() || !ColocacionesOrg.empty()) LiberarClaves();
  NumAlumnosOrg = ContarAlumnos();
  const char* paso = "EN ASIGNACLAV 1";
  try {
    ClavesAsig.assign(static_cast<std::size_t>(NumAsigCursoOrg + 5), TClaveAsig{});
    paso = "EN ASIGNACLAV 2";
    ClavesCurso.assign(static_cast<std::size_t>(NumCursosOrg + 5), TClaveCurso{});

    TotalAlumnosOrg = 0;
    for (int t = 0; t < NumTiposOrg; ++t) TotalAlumnosOrg += TiposOrg[static_cast<std::size_t>(t)].cuenta;
    paso = "EN ASIGNACLAV 3";
    ColocacionesOrg.assign(static_cast<std::size_t>(std::max(TotalAlumnosOrg, NumAlumnosOrg) + 5), TColocacion{});

    for (int s = 0; s < NumAsigCursoOrg; ++s) {
      ClavesAsig[static_cast<std::size_t>(s)].curso = BuscarCurso(AsigCursoOrg[static_cast<std::size_t>(s)].curso);
      ClavesAsig[static_cast<std::size_t>(s)].ndiv = std::max(0, AsigCursoOrg[static_cast<std::size_t>(s)].NDIV);
    }

    int n = 0;
    for (int i = 0; i < NumAlumnosOrg; ++i) {
      const TTipoOrg& al = AlumnosOrg[static_cast<std::size_t>(i)];
      if (al.cuenta == 0) continue;
      TColocacion& c = ColocacionesOrg[static_cast<std::size_t>(n)];
      c.alumno = al.numero;
      c.cuenta = 1;
      c.curso = BuscarCurso(al.curso);
      c.opcion = al.opcion;
      c.repite = al.repite;
      c.selec = al.selec;
      c.grupo = al.grupo >= 0 ? al.grupo : -1;
      int m = 0;
      for (const TRanuraOrg& r : al.ranuras) {
        // Uncounted subjects get no slot here. A counted one that the course lacks still uses up a
        // slot, but leaves it without a subject.
        if (!Contada(r.asig)) continue;
        const int s = BuscarAsignaturaCurso(al.curso, r.asig);
        TRanuraColocacion& e = c.ranuras[m++];
        if (s >= 0) {
          ClavesAsig[static_cast<std::size_t>(s)].total += al.cuenta;
          ClavesAsig[static_cast<std::size_t>(s)].curso = c.curso;
          e.asig = s;
        }
        // Division and connection are taken over only for a student who already has a group.
        if (c.grupo >= 0) {
          if (r.division >= 0) e.division = r.division;
          e.conexion = r.conexion;
        }
      }
      // Relies on cuenta being 1, as the loading sets it, so that the placements follow one
      // another without gaps.
      n += al.cuenta;
    }
    NumColocaciones = n;
    // Types are assigned before sorting because the comparison reads them.
    for (int i = 0; i < NumColocaciones; ++i)
      ColocacionesOrg[static_cast<std::size_t>(i)].tipo = TipoDeColocacion(ColocacionesOrg[static_cast<std::size_t>(i)]);
    OrdenarShell(NumColocaciones, CompararColocaciones, IntercambiarColocaciones);

    paso = "EN ASIGNACLAV 4";
    for (int s = 0; s < NumAsigCursoOrg; ++s) {
      TClaveAsig& k = ClavesAsig[static_cast<std::size_t>(s)];
      TAsigCursoOrg& a = AsigCursoOrg[static_cast<std::size_t>(s)];
      const int ng = k.curso >= 0 ? std::max(0, CursosOrg[static_cast<std::size_t>(k.curso)].NGRUP) : 0;
      if (k.ndiv != 0) {
        // 50 students in 3 divisions give an objective of 17. A MAXALUM of 16 would seat only 48,
        // so it is raised to 17 in the loaded record.
        k.objetivo = Techo(k.total, k.ndiv);
        if (a.MAXALUM < k.objetivo) a.MAXALUM = k.objetivo;
      }
      // One row per division plus the last for students without one, and one column per group: 3
      // divisions and 4 groups give 4 rows of 4. Counts start at 0 and connections at -1.
      const auto filas = static_cast<std::size_t>(k.ndiv + 1);
      k.cnt.assign(filas, std::vector<int>(static_cast<std::size_t>(ng), 0));
      k.con.assign(filas, std::vector<int>(static_cast<std::size_t>(ng), -1));
      k.tra = k.con;
      k.mar = k.con;
      k.tot.assign(filas, 0);
    }
    // Links subjects with equal BLOPT in a ring. If 0, 2 and 5 share a value, the links are 0 to
    // 2, 2 to 5 and 5 back to 0; a subject alone points to itself. NumerarConexionesTipos walks
    // the ring until it is back at its start.
    for (int s = 0; s < NumAsigCursoOrg; ++s) {
      TClaveAsig& k = ClavesAsig[static_cast<std::size_t>(s)];
      if (k.siguiente >= 0) continue;
      k.siguiente = s;
      for (int d = 1; d < NumAsigCursoOrg; ++d) {
        const int t = (s + d) % NumAsigCursoOrg;
        if (AsigCursoOrg[static_cast<std::size_t>(t)].BLOPT == AsigCursoOrg[static_cast<std::size_t>(s)].BLOPT) {
          k.siguiente = t;
          break;
        }
      }
    }
    paso = "EN ASIGNACLAV 13";
    for (int c = 0; c < NumCursosOrg; ++c) {
      TClaveCurso& k = ClavesCurso[static_cast<std::size_t>(c)];
      TCursoOrg& curso = CursosOrg[static_cast<std::size_t>(c)];
      k.NG = std::max(0, curso.NGRUP);
      k.total = AlumnosCurso(c);
      // A course without groups keeps empty tables, which is why the placements below are checked
      // against NG before they index alu.
      if (k.NG > 0) {
        k.objetivo = Techo(k.total, k.NG);
        if (curso.MAXALUM < k.objetivo) curso.MAXALUM = k.objetivo;
        k.alu.assign(static_cast<std::size_t>(k.NG), 0);
        k.opc.assign(static_cast<std::size_t>(k.NG), std::vector<int>(10, 0));
      }
    }
  } catch (const std::bad_alloc&) {
    MemInsuf(paso);
    LiberarClaves();
    AlumnoActual = -111;
    return 0;
  }

  // Replaces the value from ConstruirTipos: placements hold their counted subjects closed up, so
  // fewer slots may be in use than in the student records.
  NumAsigUsadas = 0;
  for (int i = 0; i < NumColocaciones; ++i)
    for (int m = 0; m <= kRanurasOrg; ++m)
      if (ColocacionesOrg[static_cast<std::size_t>(i)].ranuras[m].asig >= 0) NumAsigUsadas = std::max(NumAsigUsadas, m + 1);
  for (int s = 0; s < NumAsigCursoOrg; ++s) {
    const int c = ClavesAsig[static_cast<std::size_t>(s)].curso;
    if (c >= 0) ++ClavesCurso[static_cast<std::size_t>(c)].numAsig;
  }

  // The placements already present.
  for (int i = 0; i < NumColocaciones; ++i) {
    TColocacion& r = ColocacionesOrg[static_cast<std::size_t>(i)];
    if (r.curso < 0) continue;
    TClaveCurso& kc = ClavesCurso[static_cast<std::size_t>(r.curso)];
    // A group the course does not have is dropped, and the student counts as not placed. With NG 4
    // the valid groups are 0 to 3.
    if (r.grupo >= kc.NG) r.grupo = -1;
    const int g = r.grupo;
    if (g >= 0) kc.alu[static_cast<std::size_t>(g)] += r.cuenta;
    for (int m = 0; m < NumAsigUsadas; ++m) {
      TRanuraColocacion& e = r.ranuras[m];
      if (e.asig < 0) continue;
      TClaveAsig& k = ClavesAsig[static_cast<std::size_t>(e.asig)];
      // Likewise a division at or above ndiv becomes none; this also keeps it apart from row ndiv,
      // which has a meaning of its own.
      if (e.division >= k.ndiv) e.division = -1;
      if (g < 0) continue;
      const auto fila = static_cast<std::size_t>(e.division >= 0 ? e.division : k.ndiv);
      if (fila >= k.cnt.size() || static_cast<std::size_t>(g) >= k.cnt[fila].size()) continue;
      k.tot[fila] += r.cuenta;
      k.cnt[fila][static_cast<std::size_t>(g)] += r.cuenta;
      // One connection is kept per division and group, that of the last student counted there.
      k.con[fila][static_cast<std::size_t>(g)] = e.conexion;
    }
  }
  // Needs the counts just made, and must come before the usable divisions are worked out because
  // it empties cells of the last row.
  DarDivisionPropia();
  for (int s = 0; s < NumAsigCursoOrg; ++s) {
    TClaveAsig& k = ClavesAsig[static_cast<std::size_t>(s)];
    // Each group that still has students without a division takes one from the usable number: ndiv
    // 4 with one such group leaves 3.
    int sinDivision = 0;
    for (int v : k.cnt[static_cast<std::size_t>(k.ndiv)])
      if (v > 0) ++sinDivision;
    k.usables = k.ndiv - sinDivision;
  }
  CalcularMaxConexion();
  return 1;
}

// ---------------------------------------------------------------------------------------
// Entry

int OrganizarAutomatico() {
  int guardado = 0;
  // The arrays and keys go whatever happens, also when the write-back fails.
  struct TLiberar {
    ~TLiberar() {
      LiberarClaves();
      LiberarMemoFija();
    }
  } liberar;
  if (!CargarDatosOrganizador()) return 0;
  ConstruirTipos();
  NumTiposOrg = ContarTipos();
  // Record 0 exists even when no course row was found, because MemoFija sizes the array
  // beforehand. BuscarCurso looks only at loaded courses, so in that case it returns -1 and the
  // course is reported as unknown.
  const std::string curso = CursosOrg[0].ABREV;
  const int c = BuscarCurso(curso);
  if (NumTiposOrg == 0) {
    Aviso("Imposible generar. No hay tipos.");
  } else if (c < 0) {
    Aviso("Curso desconocido. Imposible generar.");
  } else if (CursosOrg[static_cast<std::size_t>(c)].NGRUP < 1) {
    Aviso("El curso tiene cero grupos. Imposible generar.");
  } else {
    // Counts blank columns in the subjects that got no defaults. A single zero is enough to
    // refuse.
    int ceros = 0;
    for (int s = 0; s < NumAsigCursoOrg; ++s) {
      const TAsigCursoOrg& a = AsigCursoOrg[static_cast<std::size_t>(s)];
      if (!EnLista(AsigsNoComunesOrg, a.ASIG)) continue;
      for (int v : {a.NDIV, a.MAXALUM, a.NPROF, a.BLOPT, a.NASALUM})
        if (v == 0) ++ceros;
    }
    if (ceros > 0) {
      Aviso("Para utilizar el organizador automático, "
            "deben rellenarse todas las columnas de las asignaturas optativas "
            "en ASIGNATURAS POR CURSO.");
    } else {
      RegenerandoOrg = 0;
      // Emptied beforehand, so that a mode found afterwards comes from this run. If it is still
      // empty when the hook returns, nothing is saved. The hook has to return only when the run is
      // over, since the arrays go at the end of this method.
      ModoOrg.clear();
      if (MostrarFormOrganizar) MostrarFormOrganizar();
      if (!ModoOrg.empty() && GuardarResultadoOrganizador()) guardado = 1;
    }
  }
  return guardado;
}

// ---------------------------------------------------------------------------------------
// Result

void ReconstruirTipos() {
  for (std::size_t i = 0; i < TiposOrg.size(); ++i) IniciarTipoOrg(static_cast<int>(i));
  for (int i = 0; i < NumColocaciones; ++i) {
    TColocacion& r = ColocacionesOrg[static_cast<std::size_t>(i)];
    if (r.alumno < 0 || r.alumno >= static_cast<int>(AlumnosOrg.size())) continue;
    const TTipoOrg& al = AlumnosOrg[static_cast<std::size_t>(r.alumno)];
    for (const TRanuraOrg& s : al.ranuras) {
      // Counted subjects are already in the placement; the others go into its first free slot with
      // the division and connection they were loaded with.
      if (s.asig.empty() || Contada(s.asig)) continue;
      for (TRanuraColocacion& e : r.ranuras)
        if (e.asig < 0) {
          e.asig = BuscarAsignaturaCurso(al.curso, s.asig);
          e.division = s.division;
          e.conexion = s.conexion;
          break;
        }
    }
    // A record that matched no type still stands for a student: it is kept.
    if (r.tipo < 0) r.tipo = 0;
  }
  // Each placement absorbs the later ones equal to it: of three equal ones the first ends with
  // cuenta 3 and the other two with tipo -1, which makes both this pass and the next skip them.
  // Slots are compared position by position, so this has to follow the completion above.
  for (int j = 0; j < NumColocaciones; ++j) {
    TColocacion& a = ColocacionesOrg[static_cast<std::size_t>(j)];
    if (a.tipo < 0) continue;
    for (int i = j + 1; i < NumColocaciones; ++i) {
      TColocacion& b = ColocacionesOrg[static_cast<std::size_t>(i)];
      if (b.tipo < 0 || b.grupo != a.grupo || b.opcion != a.opcion || b.repite != a.repite) continue;
      bool iguales = true;
      for (int m = 0; m < kRanurasOrg && iguales; ++m)
        iguales = a.ranuras[m].asig == b.ranuras[m].asig && a.ranuras[m].division == b.ranuras[m].division &&
                  a.ranuras[m].conexion == b.ranuras[m].conexion;
      if (!iguales) continue;
      a.cuenta += 1;
      b.tipo = -1;
    }
  }
  int n = 0;
  for (int j = 0; j < NumColocaciones; ++j) {
    const TColocacion& r = ColocacionesOrg[static_cast<std::size_t>(j)];
    if (r.tipo < 0) continue;
    TTipoOrg& t = Registro(TiposOrg, n, IniciarTipoOrg);
    t.numero = n + 1;
    t.cuenta = r.cuenta;
    if (r.curso >= 0) t.curso = CursosOrg[static_cast<std::size_t>(r.curso)].ABREV;
    t.grupo = r.grupo;
    t.opcion = r.opcion;
    t.repite = r.repite;
    for (int m = 0; m < kRanurasOrg; ++m) {
      const TRanuraColocacion& e = r.ranuras[m];
      if (e.asig < 0) continue;
      t.ranuras[m].asig = AsigCursoOrg[static_cast<std::size_t>(e.asig)].ASIG;
      // Only divisions below NDIV are real; any other is written as none.
      t.ranuras[m].division = e.division < AsigCursoOrg[static_cast<std::size_t>(e.asig)].NDIV ? e.division : -1;
      t.ranuras[m].conexion = e.conexion;
    }
    ++n;
  }
}

// Gives the types their final connections and divisions. It first renumbers the connections in the
// keys, copies them to the types, and fills gaps between types of one group; then it drops
// divisions that tell nothing and closes up the numbers of the rest. It needs the keys and the
// types from ReconstruirTipos.
void NumerarConexionesTipos() {
  const int K = NumAsigUsadas;
  // mar receives the new numbers, with -1 for not yet numbered, while tra is a working copy that
  // leaves con as it was.
  for (TClaveAsig& k : ClavesAsig) {
    for (auto& fila : k.mar) std::fill(fila.begin(), fila.end(), -1);
    k.tra = k.con;
  }
  int n = 0;
  for (int s = 0; s < NumAsigCursoOrg; ++s) {
    int t = s;
    do {
      TClaveAsig& k = ClavesAsig[static_cast<std::size_t>(t)];
      for (std::size_t u = 0; u < k.tra.size(); ++u)
        for (std::size_t h = 0; h < k.tra[u].size(); ++h) {
          if (k.tra[u][h] < 0 || k.mar[u][h] != -1) continue;
          // The cell is marked before the call. The number is used up only if PropagarConexion
          // returns true; otherwise the mark is taken back and the next cell tries the same
          // number.
          k.mar[u][h] = n;
          if (PropagarConexion(t, static_cast<int>(u), static_cast<int>(h), k.tra[u][h], n)) ++n;
          else k.mar[u][h] = -1;
        }
      t = k.siguiente;
    } while (t >= 0 && t != s);
  }
  NumTiposOrg = ContarTipos();
  auto tipo = [](int i) -> TTipoOrg& { return TiposOrg[static_cast<std::size_t>(i)]; };
  for (int p = 0; p < NumTiposOrg; ++p)
    for (int m = 0; m < K; ++m) tipo(p).ranuras[m].conexion = -1;

  int mayor = -1;
  // Carries each new number from its cell to the types of that course and group which have the
  // subject in that division; a division of -1 corresponds to row ndiv. mayor follows the highest
  // number given, so that later ones do not repeat it.
  for (int s = 0; s < NumAsigCursoOrg; ++s) {
    const TClaveAsig& k = ClavesAsig[static_cast<std::size_t>(s)];
    const std::string& curso = AsigCursoOrg[static_cast<std::size_t>(s)].curso;
    for (std::size_t u = 0; u < k.cnt.size(); ++u)
      for (std::size_t h = 0; h < k.cnt[u].size(); ++h) {
        if (k.cnt[u][h] <= 0) continue;
        for (int p = 0; p < NumTiposOrg; ++p) {
          TTipoOrg& t = tipo(p);
          if (t.curso != curso || t.grupo != static_cast<int>(h)) continue;
          for (int m = 0; m < K; ++m) {
            TRanuraOrg& r = t.ranuras[m];
            if (r.asig.empty() || BuscarAsignaturaCurso(t.curso, r.asig) != s) continue;
            const bool fila = r.division == static_cast<int>(u) ||
                              (r.division == -1 && static_cast<int>(u) == k.ndiv);
            if (!fila) continue;
            r.conexion = k.mar[u][h];
            mayor = std::max(mayor, r.conexion);
          }
        }
      }
  }
  // Two types of one group with the same subject and division are in one class and need one
  // connection. When the first has none, both take a new number, 7 if mayor was 6; otherwise the
  // second copies the first.
  for (int p = 0; p < NumTiposOrg; ++p)
    for (int q = p + 1; q < NumTiposOrg; ++q) {
      TTipoOrg& tp = tipo(p);
      TTipoOrg& tq = tipo(q);
      if (tp.grupo < 0 || tp.grupo != tq.grupo || tp.curso != tq.curso) continue;
      for (int i = 0; i < K; ++i)
        for (int j = 0; j < K; ++j) {
          TRanuraOrg& a = tp.ranuras[i];
          TRanuraOrg& b = tq.ranuras[j];
          if (a.asig.empty() || a.asig != b.asig || a.division != b.division) continue;
          if (a.conexion != -1 && b.conexion != -1) continue;
          if (a.conexion == -1) {
            ++mayor;
            a.conexion = b.conexion = mayor;
          } else {
            b.conexion = a.conexion;
          }
        }
    }
  for (int p = 0; p < NumTiposOrg; ++p) {
    TTipoOrg& tp = tipo(p);
    if (tp.grupo < 0) continue;
    for (int i = 0; i < K; ++i) {
      TRanuraOrg& a = tp.ranuras[i];
      if (a.asig.empty() || a.division < 0) continue;
      // The division stays if another type has the subject with the same connection and a
      // division, but in another group or another division, or if a type of the same group has the
      // subject with a different connection. Otherwise it is cleared. Clearing is done in place,
      // so later types see the earlier ones already without theirs.
      bool queda = false;
      for (int q = 0; q < NumTiposOrg && !queda; ++q) {
        if (q == p) continue;
        const TTipoOrg& tq = tipo(q);
        for (int j = 0; j < K && !queda; ++j) {
          const TRanuraOrg& b = tq.ranuras[j];
          if (b.asig != a.asig) continue;
          if (a.conexion != -1 && b.conexion == a.conexion && b.division != -1 &&
              (tq.grupo != tp.grupo || b.division != a.division))
            queda = true;
          if (tq.grupo == tp.grupo && b.conexion != a.conexion) queda = true;
        }
      }
      if (!queda) a.division = -1;
    }
  }
  // Closes up the divisions of each subject over all types: used values 0, 3 and 5 become 0, 1 and
  // 2. Values from 50 on are left alone, which keeps both arrays within bounds.
  for (int i = 0; i < NumNombresAsigOrg; ++i) {
    const std::string& codigo = NombresAsigOrg[static_cast<std::size_t>(i)].ABREV;
    bool usadas[50] = {};
    for (int p = 0; p < NumTiposOrg; ++p)
      for (int m = 0; m < K; ++m) {
        const TRanuraOrg& r = tipo(p).ranuras[m];
        if (r.asig == codigo && r.division >= 0 && r.division < 50) usadas[r.division] = true;
      }
    int nuevo[50];
    int siguiente = 0;
    // siguiente advances only for used values. The new numbers are complete before any slot
    // changes, so no division is translated twice.
    for (int v = 0; v < 50; ++v) nuevo[v] = usadas[v] ? siguiente++ : v;
    for (int p = 0; p < NumTiposOrg; ++p)
      for (int m = 0; m < K; ++m) {
        TRanuraOrg& r = tipo(p).ranuras[m];
        if (r.asig == codigo && r.division >= 0 && r.division < 50) r.division = nuevo[r.division];
      }
  }
  for (int p = 0; p < NumTiposOrg; ++p)
    for (int m = 0; m < K; ++m) {
      TRanuraOrg& r = tipo(p).ranuras[m];
      if (r.asig.empty()) r.division = r.conexion = -1;
    }
}

bool GuardarResultadoOrganizador() {
  if (ClavesCurso.empty()) return false;  // the run built no keys: its placements are not there
  // These steps depend on their order: the lent divisions go back while placements and tables are
  // both present, the types are rebuilt from those placements, and the numbering reads the tables.
  // Only then may the keys be emptied.
  DevolverDivisionesPrestadas();
  ReconstruirTipos();
  NumerarConexionesTipos();
  LiberarClaves();
  // The course's result is replaced whole: its new rows are written first and its earlier
  // rows go only once every new one is there; a write that fails takes its new rows out
  // again, so the course keeps its earlier result.
  auto marcasCurso = [](TTablaGrupos& t) {
    std::vector<plataforma::Marca> marcas;
    for (t.First(); !t.Eof(); t.Next())
      if (t.Txt("TNC") == TNCOrg) marcas.push_back(t.GetBookmark());
    return marcas;
  };
  // Rows are found again by their bookmarks; one that cannot be reached is skipped.
  auto borrar = [](TTablaGrupos& t, const std::vector<plataforma::Marca>& marcas) {
    for (const plataforma::Marca& m : marcas)
      if (t.GotoBookmark(m)) t.Delete();
  };
  TTablaGrupos tipos("tipos", "TNC");
  TTablaGrupos tipgrup("tipgrup", "TNC");
  // Collected before anything is appended, since the new rows carry the same TNC and could not be
  // told apart afterwards.
  const std::vector<plataforma::Marca> viejasTipos = marcasCurso(tipos), viejasTipGrup = marcasCurso(tipgrup);
  std::vector<plataforma::Marca> nuevasTipos, nuevasTipGrup;
  try {
    // N continues from the number of rows that will remain: 20 rows of which 6 are the old result
    // start the new ones at 14.
    int n = tipos.RecordCount() - static_cast<int>(viejasTipos.size());
    for (int p = 0; p < NumTiposOrg; ++p) {
      const TTipoOrg& t = TiposOrg[static_cast<std::size_t>(p)];
      tipos.Append();
      tipos.Poner("N", n++);
      // A type with a group is also listed here, but with NALUM 0, because its students are
      // counted in tipgrup.
      tipos.Poner("NALUM", t.grupo >= 0 ? 0 : t.cuenta);
      tipos.Poner("TNC", TNCOrg);
      tipos.Poner("OPCION", t.opcion ? std::string(1, t.opcion) : std::string());
      tipos.PonerLogico("REPITE", t.repite);
      for (int k = 0; k < kRanurasOrg; ++k) tipos.Poner(Campo("ASIG", k + 1), t.ranuras[k].asig);
      tipos.Post();
      // Noted right after the row is posted, so a later failure knows which rows to take out.
      nuevasTipos.push_back(tipos.GetBookmark());
    }
    n = tipgrup.RecordCount() - static_cast<int>(viejasTipGrup.size());
    for (int p = 0; p < NumTiposOrg; ++p) {
      const TTipoOrg& t = TiposOrg[static_cast<std::size_t>(p)];
      // Types without a group appear only in tipos, with their full count.
      if (t.grupo < 0) continue;
      const std::string grupo = Letra(LetrasGrupos, t.grupo);
      tipgrup.Append();
      tipgrup.Poner("N", n++);
      tipgrup.Poner("NALUM", t.cuenta);
      tipgrup.Poner("TNC", TNCOrg);
      tipgrup.Poner("GRUPO", grupo);
      tipgrup.Poner("TNCG", TNCOrg + grupo);
      tipgrup.Poner("OPCION", t.opcion ? std::string(1, t.opcion) : std::string());
      tipgrup.PonerLogico("REPITE", t.repite);
      for (int k = 0; k < kRanurasOrg; ++k) {
        tipgrup.Poner(Campo("ASIG", k + 1), t.ranuras[k].asig);
        // A division or connection of -1 is stored as an empty text, which the loading turns back
        // into -1.
        tipgrup.Poner(Campo("DIV", k + 1), Letra(LetrasDivisiones, t.ranuras[k].division));
        tipgrup.Poner(Campo("CON", k + 1), Letra(LetrasConexiones, t.ranuras[k].conexion));
      }
      tipgrup.Post();
      nuevasTipGrup.push_back(tipgrup.GetBookmark());
    }
  } catch (...) {
    // Marking a row deleted rewrites one byte where it stands, which a full disk allows.
    for (TTablaGrupos* t : {&tipos, &tipgrup})
      if (t->State() != plataforma::EstadoTabla::Navegacion) t->Cancel();
    // A failure while removing the new rows is swallowed here, so that the error passed on is the
    // one that stopped the writing.
    try {
      borrar(tipos, nuevasTipos);
      borrar(tipgrup, nuevasTipGrup);
    } catch (...) {
    }
    throw;
  }
  // Reached only when every new row has been posted in both tables.
  borrar(tipos, viejasTipos);
  borrar(tipgrup, viejasTipGrup);
  return true;
}
