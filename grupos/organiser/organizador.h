// The automatic organiser of Grupos: it distributes the students of the current course
// among its groups and, inside every group, among the divisions of each optional subject,
// and gives every division a connection (the parallel band of an option block). Its data
// are fixed arrays loaded from the data folder for one call of OrganizarAutomatico; a run
// places the students type by type with a depth-limited displacement search; the result
// replaces the course's rows of tipos and tipgrup. No widgets: the window installs the
// hooks below (TAvisosOrganizador, MostrarFormOrganizar).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------
// Data (arrays, records and keys)

constexpr int kMaxNombresOrg = 400;
constexpr int kMaxCursosOrg = 10;
constexpr int kMaxAsigCursoOrg = 100;
constexpr int kMaxTiposOrg = 600;
constexpr int kMaxAlumnosOrg = 600;
// Groups and divisions are stored as one character of a 62-character alphabet.
constexpr int kMaxGruposOrg = 62;
constexpr int kMaxDivisionesOrg = 62;
constexpr int kRanurasOrg = 20;

struct TNombreAsigOrg {
  std::string NOMBRE;  // up to 30 characters
  std::string ABREV;
};

struct TCursoOrg {
  std::string ABREV;
  int NGRUP = 0;
  int MAXALUM = 0;
  int NMAXAL[30] = {};
};

struct TAsigCursoOrg {
  std::string curso;  // the course's ABREV
  std::string ASIG;
  int NDIV = 0, MAXALUM = 0, NPROF = 0, BLOPT = 0, NASALUM = 0;
  int NMAXAL[30] = {};
};

struct TRanuraOrg {
  std::string asig;
  int division = -1;
  int conexion = -1;
};

// A type (TiposOrg) or a student (AlumnosOrg).
struct TTipoOrg {
  int numero = -1;
  int cuenta = 0;
  std::string curso;
  int grupo = -1;
  char opcion = 0;
  bool repite = false;
  bool selec = false;
  TRanuraOrg ranuras[kRanurasOrg];
};

struct TRanuraColocacion {
  int asig = -1;  // index in AsigCursoOrg
  int division = -1;
  int conexion = -1;
};

// One student of the course in the search.
struct TColocacion {
  int tipo = -1;
  int alumno = -1;
  int cuenta = 0;
  bool fija = false;
  int curso = -1;
  int grupo = -1;
  char opcion = 0;
  bool repite = false;
  bool selec = false;
  TRanuraColocacion ranuras[kRanurasOrg + 1];
};

using TMatrizOrg = std::vector<std::vector<int>>;  // NDIV + 1 rows of NG values

struct TClaveAsig {
  int curso = -1;
  int ndiv = 0;
  int usables = 0;
  TMatrizOrg cnt;            // students per division and group (row NDIV: no division)
  std::vector<int> tot;      // students per division
  int total = 0;
  int objetivo = 0;
  int siguiente = -1;        // the next subject of the same option block
  int maxConexion = 1;
  TMatrizOrg con, tra, mar;  // committed connections, working connections, labels
  // Per group: the division lent for the run to students placed there without a division or
  // a connection (by hand), or -1. The saved result gives them back none.
  std::vector<int> prestada;
};

struct TClaveCurso {
  int NG = 0;
  std::vector<int> alu;                 // students per group
  std::vector<std::vector<int>> opc;    // students per group and option letter A..J
  int numAsig = 0;
  int total = 0;
  int objetivo = 0;
};

extern std::vector<TNombreAsigOrg> NombresAsigOrg;
extern std::vector<TCursoOrg> CursosOrg;
extern std::vector<TAsigCursoOrg> AsigCursoOrg;
extern std::vector<TTipoOrg> TiposOrg;
extern std::vector<TTipoOrg> AlumnosOrg;
extern int NumNombresAsigOrg, NumCursosOrg, NumAsigCursoOrg, NumTiposOrg, NumAlumnosOrg;
extern int NumAsigUsadas;  // K

extern std::vector<TColocacion> ColocacionesOrg;
extern int NumColocaciones;
extern int TotalAlumnosOrg;
extern std::vector<TClaveAsig> ClavesAsig;
extern std::vector<TClaveCurso> ClavesCurso;

// What the workbench hands over: the course, the non-common subjects, the counted optional
// subjects, whether it has types in groups, and the marking of the selected types (SELEC).
extern std::string TNCOrg;
extern std::vector<std::string> AsigsNoComunesOrg;
extern std::vector<std::string> AsigsCuentaOrg;
extern int FilasTipGrupOrg;
extern std::function<void()> MarcarSeleccionOrg;

// The naming alphabets.
extern const char* const AlfabetoA;
extern const char* const AlfabetoN;
extern const char* const AlfabetoL;
extern const char* LetrasGrupos;
extern const char* LetrasDivisiones;
extern const char* LetrasConexiones;
std::string Letra(const char* alfabeto, int valor);       // empty for none or above 61
int ValorLetra(const char* alfabeto, const std::string& texto);  // -1 for none

// 1 when a run was started and its result saved, else 0.
int OrganizarAutomatico();
// Shows the organiser window modally (installed by the window).
extern std::function<void()> MostrarFormOrganizar;

int MemoFija();
void LiberarMemoFija();
void IniciarMemoFija();
void IniciarNombreOrg(int i);
void IniciarCursoOrg(int i);
void IniciarAsigCursoOrg(int i);
void IniciarTipoOrg(int i);
void IniciarAlumnoOrg(int i);
void IniciarColocacion(TColocacion& c);
int BuscarCurso(const std::string& curso);
int BuscarAsignaturaCurso(const std::string& curso, const std::string& asig);
// false when the course cannot be organised (counts beyond the capacities, a failed
// allocation); the message has been shown.
bool CargarDatosOrganizador();
void ConstruirTipos();
bool MismoTipo(const TTipoOrg& alumno, const TTipoOrg& tipo);
int ContarTipos();
int ContarAlumnos();
int AlumnosCurso(int curso);
int AsignaClavGrupos();
int TipoDeColocacion(const TColocacion& c);
bool CoincideTipo(const TTipoOrg& tipo, const TColocacion& c);
int CompararColocaciones(int i, int j);
void IntercambiarColocaciones(int i, int j);
void LiberarClaves();

// The result.
// false when nothing was saved: the run could not build its keys (out of memory).
bool GuardarResultadoOrganizador();
void ReconstruirTipos();
void NumerarConexionesTipos();

// ---------------------------------------------------------------------------------------
// Run state and the main loop

extern int EstadoOrg;
extern int AlumnoActual;
extern int ColocarOrg;
extern std::string ModoOrg;
extern int MemoriaOrg;
extern int NivelesOrg;
extern int SinOptimos;
extern int SepararOpcionesOrg;
extern int RegenerandoOrg;
// A stop was asked for during the run ("Parar", "Salir" or the window closed): every loop of
// the search ends at its next check and the students placed so far stay placed.
extern bool ParadaOrg;

// What the window shows during a run; the engine alone shows nothing.
class TAvisosOrganizador {
 public:
  virtual ~TAvisosOrganizador() = default;
  virtual void MostrarProgreso(int /*registro*/, int /*alumnos*/) {}
  // Also lets pending messages be processed: at every call when siempre is set (once per
  // block of the main loop), else as often as the window sees fit (the rules call it before
  // every division they try).
  virtual void RefrescarMemoria(bool /*siempre*/) {}
  virtual void InformarNoColocados(int /*registro*/) {}
};
extern TAvisosOrganizador* AvisosOrg;  // null: nothing shown

void OrganizarTodos();
void OrganizarNoColocados();
void OrganizarSeleccion();
void EjecutarOrganizar(int modo);
int ComprobarProfesores(const std::string& curso);
void OrganizarTipos(const std::string& curso);
int CalcularColocar(int registro, int anterior);
void RefrescarMemoria(bool siempre = false);
// The texts of the window.
std::string TextoProgreso(int registro, int alumnos);
std::string TextoNoColocados(int registro);
int AlumnosSinGrupo();   // students of the placement records without group
int AlumnosCargados();   // students loaded for the course
int AlumnosCargadosSinGrupo();

// ---------------------------------------------------------------------------------------
// Placement rules

struct TRanuraNodo {
  int asig = -1;
  int divNueva = -1, conNueva = -1;
  int divAnterior = -1, conAnterior = -1;
};

struct TNodoArbol;
using TNivelArbol = std::vector<TNodoArbol>;

struct TNodoArbol {
  int tipo = -1;  // -2: the last node of a level
  int cuenta = 0;
  int curso = -1;
  char opcion = 0;
  bool repite = false;
  int grupoAnterior = -1;
  int grupoNuevo = -1;
  std::vector<TRanuraNodo> ranuras;  // K + 1 entries
  std::unique_ptr<TNivelArbol> hijos;
};

int ColocarDirecto(TNodoArbol& nodo, int a, int b, int c);
int ProbarConDesplazados(TNodoArbol& nodo, TNivelArbol& candidatos, int g, int curso, std::vector<int>& reanudarDiv,
                         std::vector<long long>& reanudarOrden, std::vector<int>& divisiones, std::vector<int>& conexiones,
                         int a, int b, int c);
void PermutarBloque(int n, long long p, std::vector<int>& orden);
long long FactorialOrg(int n);  // n! up to 20!, the most slots a type has
int CabeEnGrupo(int curso, int g, int c, int n);
int OpcionCompatible(int curso, int g, char opcion, int separar, int c);
int DivisionAbierta(int s, int v, int g, int a);
int MismaDivisionEnGrupo(int s, int v, int g, int b);
int CabeEnDivision(int s, int v, int g, int c, int n);
int BloqueCompatible(int s, int v, int g, int a, int b, int c);
int ConexionesSuficientes(int s, int v, int g, int k, int a, int b, int c);
int AsignarConexion(const TNodoArbol& nodo, const std::vector<int>& divisiones, const std::vector<int>& conexiones, int s,
                    int v, int g, int k);
int ConexionRepetida(const TNodoArbol& nodo, const std::vector<int>& divisiones, const std::vector<int>& conexiones, int s,
                     int k);
int PropagarConexion(int s, int v, int g, int valor, int marca);
int ConexionCruzada(int s, int v, int t, int g, int f);
void RenumerarConexiones();
// In a block of one band every class of a group is taught in the group's band: the classes
// that carry no connection (students placed by hand) take it, as far as the subject's
// teachers allow.
void UnirBandaDelGrupo();
void CalcularMaxConexion();

// ---------------------------------------------------------------------------------------
// Displacement search

std::unique_ptr<TNivelArbol> CreaArbol(int n);
int BuscarColocacion(TNivelArbol& nivel, int a, int b, int c, int d);
int GenerarAlternativa(TNodoArbol& nodo, int a, int b, int c, int d, TNivelArbol& candidatos, int primera);
int DesplazarTipoEnGrupo(TNodoArbol& nodo, int a, int b, int c, TNivelArbol& candidatos, int primera);
int DesplazarGrupo(TNodoArbol& nodo, int a, int b, int c, TNivelArbol& candidatos, int primera);
int DesplazarAsignatura(TNodoArbol& nodo, int a, int b, int c, TNivelArbol& candidatos, int primera);
int AgruparDesplazado(const TColocacion& c, TNivelArbol& candidatos, int m);
void ColocarAlumnoNodo(const TNodoArbol& nodo, TColocacion& c);
void ColocarNodo(const TNodoArbol& nodo);
void ReponerNodo(const TNodoArbol& nodo);
void DeshacerAlumnoNodo(const TNodoArbol& nodo, TColocacion& c);
void DeshacerNodo(const TNodoArbol& nodo);
void QuitarNodo(const TNodoArbol& nodo);
void DeshacerNivel(TNivelArbol& nivel);
void ReponerNivel(TNivelArbol& nivel);
void RestaurarNivel(TNivelArbol& nivel);
void IniciarNodo(TNodoArbol& nodo);
void CopiarNodo(TNodoArbol& destino, const TNodoArbol& origen);
