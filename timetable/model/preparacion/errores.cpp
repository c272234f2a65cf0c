/*
 * Fills the problem list of the data module and checks the in-memory records of subject names,
 * teacher–subject rows, groups, teachers and rooms. A check first numbers the rows of its table,
 * so that messages can point to a line, then writes a heading and walks the records. Problems go
 * through Anotar, which formats the text, to AnotarError, which appends the row and raises
 * HayErrores when it points to a line. That flag is shared state: callers clear it before a check
 * and read it afterwards. The checks also trim codes in the records themselves before comparing
 * them.
 */
#include "timetable/model/preparacion/errores.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "timetable/model/idioma.h"
#include "timetable/tables/modulo.h"

int HayErrores = 0;
int ErroresEnAsignaturas = 0;
int ValidacionActiva = 1;

int LineaNombresAsig[CapNombresAsig] = {};
int LineaGrupos[CapGrupos] = {};
int LineaProfesores[CapProfesores] = {};
int LineaAulas[CapAulas] = {};
int LineaAsigProf[CapAsigProf] = {};

TServiciosValidacion ServiciosValidacion;

ValidandoAhora::ValidandoAhora() {
  // A plain flag, not a counter: the end of an inner guard would clear it for an outer one too, so
  // two of these scopes must not overlap.
  if (DataMod) DataMod->Validando = 1;
}
ValidandoAhora::~ValidandoAhora() {
  if (DataMod) DataMod->Validando = 0;
}

// abierta_ keeps the state found before Open, so the destructor closes only a table that this
// guard opened itself.
TablaAbierta::TablaAbierta(plataforma::Tabla& tabla) : tabla_(tabla), abierta_(tabla.Active()) {
  if (!abierta_) tabla_.Open();
}
TablaAbierta::~TablaAbierta() {
  if (!abierta_) tabla_.Close();
}

// The arguments must match the conversions of defecto in number and type, since nothing checks
// them here. A result longer than capacidad is cut and still ends terminated.
void FormatearMensaje(char* destino, std::size_t capacidad, const char* clave,
                      const char* defecto, ...) {
  // TextoIdioma refuses a translation whose conversions differ from the default's.
  char formato[kLongitudMensaje];
  TextoIdioma(clave, defecto, formato);
  va_list argumentos;
  va_start(argumentos, defecto);
  std::vsnprintf(destino, capacidad, formato, argumentos);
  va_end(argumentos);
}

// Without a data module nothing is written and neither flag changes.
void AnotarError(const char* texto, const char* tabla, int linea, int item) {
  if (!DataMod) return;
  // The text is compared after the heading has been looked up, so keep a copy: a caller
  // may pass a shared message buffer.
  char copia[kLongitudMensaje];
  std::snprintf(copia, sizeof copia, "%s", texto);
  plataforma::Tabla& errores = DataMod->TablaErrores;
  if (!errores.Active()) errores.Open();
  errores.Append();
  errores.FieldByName("TABLA").SetAsString(tabla);
  errores.FieldByName("LINEA").SetAsInteger(linea);
  errores.FieldByName("ITEM").SetAsInteger(item);
  errores.FieldByName("TEXTO").SetAsString(copia);
  errores.Post();
  if (linea > -1) HayErrores = 1;
  char encabezado[kLongitudMensaje];
  TextoIdioma("SErrAsig", "EN ASIGNATURAS", encabezado);
  // The heading of the subject section is itself filed under "ASIG" and must not count as a
  // problem. It is recognised by its text in the current language, so it has to be written exactly
  // as TextoIdioma returns it, with no suffix.
  if (std::strcmp(tabla, "ASIG") == 0 && std::strcmp(copia, encabezado) != 0)
    ErroresEnAsignaturas = 1;
}

void VaciarErrores() {
  if (DataMod) {
    TwwTable& errores = DataMod->TablaErrores;
    errores.Close();
    VaciarTabla(errores);
    errores.Open();
    errores.Append();
  }
  // Done outside the test of DataMod, so the flag is cleared even when there is no list to empty.
  HayErrores = 0;
}

void NumerarFilas(plataforma::Tabla& tabla, int* lineas, int capacidad) {
  plataforma::Marca marca = tabla.GetBookmark();
  tabla.DisableControls();
  int n = 1;
  for (tabla.First(); !tabla.Eof(); tabla.Next()) {
    const int id = tabla.FieldByName("ID").AsInteger();
    // n advances only for an ID that fits: with capacidad 500, rows with IDs 4, 900 and 2 give
    // lineas[4] = 1 and lineas[2] = 2. If an ID comes twice, the later position stays.
    if (id >= 0 && id < capacidad) lineas[id] = n++;
  }
  // The walk has moved the cursor to the end, so the user's row is restored before the controls
  // are enabled again.
  if (marca.Valida()) tabla.GotoBookmark(marca);
  tabla.FreeBookmark(marca);
  tabla.EnableControls();
}

namespace {

// Writes one row whose message takes the line number (and maybe more numbers).
template <typename... Argumentos>
void Anotar(const char* tabla, int p, int item, const char* clave, const char* defecto,
            Argumentos... argumentos) {
  char texto[kLongitudMensaje];
  FormatearMensaje(texto, sizeof texto, clave, defecto, argumentos...);
  // p is the 1-based number shown in the message, while LINEA is 0-based: "línea nº 7" is stored
  // as 6.
  AnotarError(texto, tabla, p - 1, item);
}

void Encabezado(const char* clave, const char* defecto, const char* tabla,
                const char* sufijo = "") {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  // strncat adds its terminator beyond the count it is given, hence the extra -1: a buffer of 10
  // holding 7 characters may take 2 more.
  std::strncat(texto, sufijo, sizeof texto - std::strlen(texto) - 1);
  AnotarError(texto, tabla, -1, -1);
}

// Compares at most n characters and stops at a terminator. Case and trailing blanks matter, so
// fields should have been trimmed before.
bool MismoTexto(const char* a, const char* b, std::size_t n) { return std::strncmp(a, b, n) == 0; }

// ---------------------------------------------------------------------------------------
// Subject names

void ComprobarNombreAsig(int i) {
  TNombreAsig& nombre = NombresAsig[i];
  const int p = LineaNombresAsig[i];
  // Trimmed first, so that an abbreviation made only of blanks is reported as missing.
  RecortarCampo(nombre.ABREV);
  RecortarCampo(nombre.NOMBRE);
  if (nombre.ABREV[0] == '\0')
    Anotar("NOMASG", p, 0, "SErrSinNomAsig", "Sin abreviatura en línea nº %d", p);
  if (BuscarNombreAsig(nombre.ABREV, i) != kNinguno)
    Anotar("NOMASG", p, 0, "SErrAbrevRep", "Abreviatura repetida en nº %d", p);
  // The value is reported, not corrected: 0 and 6 both give a row, 1 and 5 pass.
  if (nombre.POND > 5 || nombre.POND < 1)
    Anotar("NOMASG", p, 2, "SErrPond", "Ponderación errónea en línea nº %d (entre 1 y 5)", p);
}

// ---------------------------------------------------------------------------------------
// Teacher–subject rows

void AnotarAsigProf(int p, int item, const char* clave, const char* defecto, auto... numeros) {
  Anotar("ASIGPROF", p, item, clave, defecto, numeros...);
  // ComprobarAsigProf reads this at its end to decide whether the teacher–subject tab is shown.
  UsarProfIndet = 1;
}

bool HayGrupoNivelCurso(const char* nivel, const char* curso) {
  for (int g = 0; g < NumGrupos && g < CapGrupos; ++g)
    if (MismoTexto(FichasGrupos[g].G.NIVEL, nivel, 6) && MismoTexto(FichasGrupos[g].G.CURSO, curso, 4))
      return true;
  return false;
}

// One row can give several messages: an empty level is reported as missing and, unless some group
// has an empty level with the same course, also as an unknown level and course.
void ComprobarFilaAsigProf(int r) {
  TAsigProf& fila = AsigProfs[r];
  if (fila.Indice == kNinguno) return;
  const int p = LineaAsigProf[r];
  RecortarCampo(fila.ASIG);
  RecortarCampo(fila.NIVEL);
  RecortarCampo(fila.CURSO);
  if (fila.ASIG[0] == '\0') AnotarAsigProf(p, 0, "SErrSinAsig", "Sin asignatura en línea nº %d", p);
  if (fila.NIVEL[0] == '\0') AnotarAsigProf(p, 1, "SErrSinNivel", "Sin nivel en línea nº %d", p);
  if (fila.CURSO[0] == '\0') AnotarAsigProf(p, 2, "SErrSinCurso", "Sin curso en línea nº %d", p);
  // The empty code is left out here because it has just been reported.
  if (fila.ASIG[0] != '\0' && BuscarNombreAsig(fila.ASIG, -1) == kNinguno)
    AnotarAsigProf(p, 0, "SErrNoExistAsig", "No existe asignatura de línea nº %d", p);
  if (!HayGrupoNivelCurso(fila.NIVEL, fila.CURSO))
    AnotarAsigProf(p, 1, "SErrNoExistNivCur", "No existe Nivel/Curso de línea nº %d", p);
  int grupos = 0;
  bool profesor = false;
  for (int k = 0; k < 10; ++k) {
    // The byte is read as signed, so 255 counts as -1. Columns 2, 1 and the rest 0 add up to 3; a
    // sum of 0 or less is reported as no groups.
    grupos += static_cast<signed char>(fila.NGR[k]);
    profesor = profesor || fila.PR[k][0] != '\0';
  }
  if (grupos <= 0)
    AnotarAsigProf(p, 0, "SErrSinNGrup", "No se ha asignado ningún Nº de grupos en línea nº %d", p);
  if (!profesor)
    AnotarAsigProf(p, 0, "SErrSinProf", "No se ha asignado ningún profesor en línea nº %d", p);
}

// The first teacher–subject record with that subject code, level and course; -1 none.
int FilaAsigProf(const char* asig, const char* nivel, const char* curso) {
  // A later record with the same three codes is not reached, so its count in
  // ComprobarSumasAsigProf stays at 0.
  for (int q = 0; q < NumAsigProf && q < CapAsigProf; ++q) {
    const TAsigProf& fila = AsigProfs[q];
    if (fila.Indice != kNinguno && MismoTexto(fila.ASIG, asig, 5) &&
        MismoTexto(fila.NIVEL, nivel, 6) && MismoTexto(fila.CURSO, curso, 4))
      return q;
  }
  return -1;
}

// The groups the '*' lines give each teacher–subject record, against its NGR columns.
void ComprobarSumasAsigProf() {
  std::vector<int> cuentas(CapAsigProf, 0);
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    const TAsignatura& a = Asignaturas[i];
    // Only lines whose teacher field starts with '*' are counted; those naming a teacher take no
    // part in the sum.
    if (a.Indice == kNinguno || a.PROF[0] != '*') continue;
    for (int g = 0; g < NumGrupos && g < CapGrupos; ++g) {
      const TEntidad& grupo = FichasGrupos[g];
      if (!MismoTexto(grupo.ABREV, a.GRUP, 5)) continue;
      const int q = FilaAsigProf(a.ASIG, grupo.G.NIVEL, grupo.G.CURSO);
      if (q < 0) continue;
      ++cuentas[q];
      // A line counts once, for the first matching group that leads to a teacher–subject record,
      // even if another group shares the abbreviation.
      break;
    }
  }
  // Set to the count of the array about to be searched before BuscarEntidad is called;
  // ComprobarEntidades does the same for its own type.
  CuentaBusqueda = &NumProfesores;
  for (int q = 0; q < NumAsigProf && q < CapAsigProf; ++q) {
    TAsigProf& fila = AsigProfs[q];
    if (fila.Indice == kNinguno) continue;
    const int p = LineaAsigProf[q];
    int puestos = 0;
    for (int k = 0; k < 10; ++k) {
      const int ngr = static_cast<signed char>(fila.NGR[k]);
      puestos += ngr;
      RecortarCampo(fila.PR[k]);
      // The sum and the trimming cover all ten columns, but a teacher is demanded only where the
      // column has groups.
      if (ngr <= 0) continue;
      if (fila.PR[k][0] == '\0')
        AnotarAsigProf(p, 0, "SErrSinProfCol", "Sin profesor en columna %d, línea %d.", k + 1, p);
      else if (BuscarEntidad(FichasProfesores, fila.PR[k], -1) == kNinguno)
        AnotarAsigProf(p, 1, "SErrProfDescCol", "Profesor desconocido en columna %d línea %d.",
                       k + 1, p);
    }
    // With 2 and 1 in the columns and only two '*' lines found, puestos is 3 and the count 2,
    // which gives a row.
    if (cuentas[q] != puestos)
      AnotarAsigProf(p, 0, "SErrSimGrupIncorr",
                     "Suma de grupos en línea %d incorrecto (puestos: %d; en asignaturas:%d)", p,
                     puestos, cuentas[q]);
  }
}

// ---------------------------------------------------------------------------------------
// Groups, teachers and rooms

bool CaracterPermitido(char c, bool aula) {
  // strchr also finds the terminator of the string, so a zero character would pass without the
  // second test.
  if (std::strchr(".pxzoad", c) && c != '\0') return true;
  return aula && c >= '0' && c <= '9';
}

void ComprobarEntidad(TEntidad& e, int k, int p, const char* tabla, TEntidad* fichas, int tipo) {
  RecortarCampo(e.ABREV);
  if (e.ABREV[0] == '\0') Anotar(tabla, p, -1, "SErrSinAbrev", "Nº %d sin abreviatura", p);
  // tipo is the 1-based place of the type in the clases table of ComprobarEntidades: 1 for groups,
  // 3 for rooms.
  if (tipo == 1) {
    if (e.G.NIVEL[0] == '\0') Anotar(tabla, p, -1, "SErrGrupSinNivel", "Grupo nº %d sin nivel", p);
    if (e.G.CURSO[0] == '\0') Anotar(tabla, p, -1, "SErrGrupSinCurso", "Grupo nº %d sin curso", p);
    if (e.G.GRUPO[0] == '\0') Anotar(tabla, p, -1, "SErrGrupSinGrupo", "Grupo nº %d sin grupo", p);
  }
  if (BuscarEntidad(fichas, e.ABREV, k) < kVarios)
    Anotar(tabla, p, -1, "SErrAbrevRep", "Abreviatura repetida en nº %d", p);
  for (int t = 0; t < CasillasSemana(); ++t) {
    if (CaracterPermitido(e.CuadroHorario[t], tipo == 3)) continue;
    // The slot is repaired in memory as well as reported, so a second check of the same record
    // finds nothing there. Three wrong slots give three rows with the same text.
    e.CuadroHorario[t] = '.';
    Anotar(tabla, p, -1, "SErrCaracIncorr", "Caracter incorrecto en el cuadro horario Nº %d", p);
  }
}

}  // namespace

// HayErrores is not cleared here, so a caller that wants the result of this check alone must clear
// it first. The heading is written even when no problem follows.
void ComprobarNombresAsig() {
  if (!ValidacionActiva || !DataMod) return;
  ValidandoAhora validando;
  {
    // Scoped to the numbering alone: a table that was closed is closed again before the records
    // are checked, which needs only the line numbers.
    TablaAbierta abierta(DataMod->TablaNomAsg);
    NumerarFilas(DataMod->TablaNomAsg, LineaNombresAsig, CapNombresAsig);
  }
  DataMod->TablaErrores.DisableControls();
  Encabezado("SErrNomAsig", "EN NOMBRES DE ASIGNATURAS", "NOMASG");
  for (int i = 0; i < NumNombresAsig && i < CapNombresAsig; ++i)
    if (NombresAsig[i].Indice != kNinguno) ComprobarNombreAsig(i);
  DataMod->TablaErrores.EnableControls();
}

void ComprobarAsigProf() {
  if (!ValidacionActiva || !DataMod) return;
  ValidandoAhora validando;
  {
    TablaAbierta abierta(DataMod->TablaAsigProf);
    NumerarFilas(DataMod->TablaAsigProf, LineaAsigProf, CapAsigProf);
  }
  DataMod->TablaErrores.DisableControls();
  Encabezado("SErrAsigProf", "EN ASIGNATURAS DE PROFESORES", "ASIGPROF");
  for (int r = 0; r < NumAsigProf && r < CapAsigProf; ++r) ComprobarFilaAsigProf(r);
  // The cross-check runs once, after the last record (so only when there is one).
  if (NumAsigProf > 0) ComprobarSumasAsigProf();
  // AnotarAsigProf raised UsarProfIndet if this run wrote a problem, so the tab is brought up
  // while the list is still being held back from the screen.
  if (UsarProfIndet == 1 && ServiciosValidacion.MostrarTabAsigProf) ServiciosValidacion.MostrarTabAsigProf();
  DataMod->TablaErrores.EnableControls();
}

int ComprobarEntidades(const char* tipo, int indice) {
  if (!ValidacionActiva || !DataMod) return 0;
  ValidandoAhora validando;
  struct Clase {
    const char* tipo;
    TEntidad* fichas;
    int* cuenta;
    TwwTable* tabla;
    const char* clave;
    const char* defecto;
    const char* codigoTabla;
    int* lineas;
    int capacidad;
  };
  // The order matters: the position found below becomes the type number that ComprobarEntidad
  // tests, so a new entry must not shift the groups or the rooms.
  const Clase clases[] = {
      {"Grup", FichasGrupos, &NumGrupos, &DataMod->TablaGrup, "SErrGrup", "EN GRUPOS:", "GRUPOS",
       LineaGrupos, CapGrupos},
      {"Prof", FichasProfesores, &NumProfesores, &DataMod->TablaProf, "SErrProf",
       "EN PROFESORES:", "PROFES", LineaProfesores, CapProfesores},
      {"Aula", FichasAulas, &NumAulas, &DataMod->TablaAula, "SErrAula", "EN AULAS:", "AULAS",
       LineaAulas, CapAulas},
  };
  const Clase* clase = nullptr;
  int numero = 0;
  for (const Clase& c : clases) {
    ++numero;
    if (strcasecmp(c.tipo, tipo) == 0) {
      clase = &c;
      break;
    }
  }
  if (!clase) return 1;
  TablaAbierta abierta(*clase->tabla);
  // Leaves before the heading is written and before HayErrores is cleared, so an empty table adds
  // no rows and the flag keeps its earlier value.
  if (clase->tabla->IsEmpty()) return 0;
  CuentaBusqueda = clase->cuenta;
  NumerarFilas(*clase->tabla, clase->lineas, clase->capacidad);
  TwwTable& errores = DataMod->TablaErrores;
  errores.DisableControls();
  Encabezado(clase->clave, clase->defecto, clase->codigoTabla, " ");
  const int cuenta = std::min(*clase->cuenta, clase->capacidad);
  int desde = 0, hasta = cuenta;
  if (indice != -1) {
    desde = indice;
    // An index outside the records gives an empty range instead of a bad access: 7 with 5 records
    // gives 7 to 7.
    hasta = indice >= 0 && indice < cuenta ? indice + 1 : indice;
  }
  // Makes the return value speak for this check alone. Whatever an earlier check left in the flag
  // is lost, so callers must save it first.
  HayErrores = 0;
  for (int k = desde; k < hasta; ++k) {
    TEntidad& e = clase->fichas[k];
    if (e.Indice == kNinguno) continue;
    ComprobarEntidad(e, k, clase->lineas[k], clase->codigoTabla, clase->fichas, numero);
  }
  errores.EnableControls();
  return HayErrores ? 1 : 0;
}
