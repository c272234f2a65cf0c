// The problem list, the checks of subject names, teacher–subject rows and entities, and
// the rules on subject lines.
#include <cctype>
#include <cstdio>
#include <functional>

#include "colegio.h"
#include "timetable/model/claves.h"
#include "timetable/model/idioma.h"

namespace {

// Fills the one %d of a message with p. The buffer holds 200 bytes including the terminator, and
// snprintf cuts a longer text instead of overrunning it.
std::string Con(const char* formato, int p) {
  char texto[200];
  std::snprintf(texto, sizeof texto, formato, p);
  return texto;
}

// ---------------------------------------------------------------------------------------
// The problem list and its flags

TEST_F(Colegio, AnotarErrorLlevaLasBanderas) {
  // The list starts empty, so the five calls below land at positions 0 to 4 and can be compared by
  // index. A row number of -1 marks a heading or a note: it is listed but raises no flag, whatever
  // its text or table.
  VaciarErrores();
  AnotarError("EN ASIGNATURAS", "ASIG", -1, -1);
  EXPECT_EQ(HayErrores, 0);
  EXPECT_EQ(ErroresEnAsignaturas, 0);
  AnotarError("otra cosa", "PROFES", -1, -1);
  EXPECT_EQ(HayErrores, 0);
  // Row 0 is a real row, so the general flag goes up, but the subject-line flag stays down because
  // the table is GRUPOS. Only the later ASIG entry with row 2 raises ErroresEnAsignaturas, which
  // shows that the flag depends on the table and the row and not on the wording.
  AnotarError("perfil", "GRUPOS", 0, -1);
  EXPECT_EQ(HayErrores, 1);
  EXPECT_EQ(ErroresEnAsignaturas, 0);
  // A row built in the shared buffer (as the warnings are) still marks the subject lines.
  std::snprintf(TextoMensaje, sizeof TextoMensaje, "Nº de huecos insuficiente para asig. nº 3");
  AnotarError(TextoMensaje, "ASIG", 2, -1);
  EXPECT_EQ(ErroresEnAsignaturas, 1);
  // The list keeps at most 100 characters of a text, so 150 letters come back as the first 100. An
  // empty table name is accepted too.
  const std::string largo(150, 'x');
  AnotarError(largo.c_str(), "", -1, -1);
  const std::vector<FilaError> filas = Errores();
  ASSERT_EQ(filas.size(), 5u);
  EXPECT_EQ(filas[0], (FilaError{"EN ASIGNATURAS", "ASIG", -1, -1}));
  EXPECT_EQ(filas[3], (FilaError{"Nº de huecos insuficiente para asig. nº 3", "ASIG", 2, -1}));
  EXPECT_EQ(filas[4].texto, std::string(100, 'x'));
}

// With validation active, the weight 9 and the group without a code would each give a row. With it
// off, the checks return before writing even a heading, and Validando is left at 0.
TEST_F(Colegio, SinValidacionActivaNingunaComprobacionEscribe) {
  NombreAsig("MAT", 9);
  Grupo("");
  ValidacionActiva = 0;
  ComprobarNombresAsig();
  ComprobarAsignaturas();
  ComprobarAsigProf();
  EXPECT_EQ(ComprobarEntidades("Grup", -1), 0);
  EXPECT_TRUE(Errores().empty());
  EXPECT_EQ(M().Validando, 0);
}

TEST_F(Colegio, NombresDeAsignaturaNumeradosPorPosicion) {
  // The row numbers in the messages follow the table's current index, so the order is fixed before
  // the rows are added. Sorted by ABREV the codes are "", "ING ", "MAT", "MAT", which puts records
  // 3, 1, 0 and 2 on rows 1, 2, 3 and 4.
  M().TablaNomAsg.SetIndexName("ABREV");
  NombreAsig("MAT", 0);   // row 3 by ABREV
  NombreAsig("ING ", 6);  // row 2
  NombreAsig("MAT", 5);   // row 4
  NombreAsig("", 1);      // row 1: the empty code sorts first
  ComprobarNombresAsig();
  EXPECT_STREQ(NombresAsig[1].ABREV, "ING");
  EXPECT_EQ(LineaNombresAsig[3], 1);
  EXPECT_EQ(LineaNombresAsig[1], 2);
  // Rows come out in record order and not in table order: record 0 is row 3, record 1 row 2,
  // record 2 row 4 and record 3 row 1. The text counts from 1 while the stored row counts from 0,
  // hence 3 against 2. Both copies of "MAT" are reported, and weight 5 passes as the upper limit
  // while 0 and 6 do not.
  const std::vector<FilaError> esperadas = {
      {"EN NOMBRES DE ASIGNATURAS", "NOMASG", -1, -1},
      {"Abreviatura repetida en nº 3", "NOMASG", 2, 0},
      {"Ponderación errónea en línea nº 3 (entre 1 y 5)", "NOMASG", 2, 2},
      {"Ponderación errónea en línea nº 2 (entre 1 y 5)", "NOMASG", 1, 2},
      {"Abreviatura repetida en nº 4", "NOMASG", 3, 0},
      {"Sin abreviatura en línea nº 1", "NOMASG", 0, 0},
  };
  EXPECT_EQ(Errores(), esperadas);
  EXPECT_EQ(HayErrores, 1);
  EXPECT_EQ(M().Validando, 0);
}

// The type name picks the table. An unknown type returns 1 without writing anything, and a known
// type with no rows returns 0 without a heading. Otherwise the result is 1 when problem rows were
// written and 0 when only the heading was.
TEST_F(Colegio, EntidadesPorTipoSinImportarMayusculas) {
  EXPECT_EQ(ComprobarEntidades("Grup", -1), 0);  // no rows: no heading
  EXPECT_EQ(ComprobarEntidades("Alumno", -1), 1);
  EXPECT_TRUE(Errores().empty());
  const int g = Grupo("1A");
  // The two bad characters sit in one group's grid, so the same message is expected twice, once
  // per character. The check also repairs the grid by writing '.' in both places, so running it
  // changes the data.
  FichasGrupos[g].CuadroHorario[3] = '5';
  FichasGrupos[g].CuadroHorario[40] = 'q';
  Grupo("1A", "", "");
  const int a = Aula("A1");
  // The same '5' that is replaced in a group's grid is accepted in a room's grid: it stays as it
  // is and gives no row.
  FichasAulas[a].CuadroHorario[3] = '5';
  Profesor("P1 ");
  EXPECT_EQ(ComprobarEntidades("grup", -1), 1);
  EXPECT_EQ(FichasGrupos[g].CuadroHorario[3], '.');
  EXPECT_EQ(FichasGrupos[g].CuadroHorario[40], '.');
  EXPECT_EQ(ComprobarEntidades("aula", -1), 0);
  EXPECT_EQ(FichasAulas[a].CuadroHorario[3], '5');
  EXPECT_EQ(ComprobarEntidades("PROF", -1), 0);
  // The check trims the stored code itself, so "P1 " becomes "P1" in the record.
  EXPECT_STREQ(FichasProfesores[0].ABREV, "P1");
  const std::vector<FilaError> esperadas = {
      {"EN GRUPOS:", "GRUPOS", -1, -1},
      {"Abreviatura repetida en nº 1", "GRUPOS", 0, -1},
      {"Caracter incorrecto en el cuadro horario Nº 1", "GRUPOS", 0, -1},
      {"Caracter incorrecto en el cuadro horario Nº 1", "GRUPOS", 0, -1},
      {"Grupo nº 2 sin nivel", "GRUPOS", 1, -1},
      {"Grupo nº 2 sin curso", "GRUPOS", 1, -1},
      {"Abreviatura repetida en nº 2", "GRUPOS", 1, -1},
      {"EN AULAS:", "AULAS", -1, -1},
      {"EN PROFESORES:", "PROFES", -1, -1},
  };
  EXPECT_EQ(Errores(), esperadas);
  EXPECT_EQ(M().Validando, 0);
}

// The number of groups shared out among the teachers of a row must equal the number of lines with
// teacher "*" for that subject, level and course. Three such lines exist for MAT in 1ESO 1, but
// the row gives P1 only two groups, so the message reads 2 against 3.
TEST_F(Colegio, AsigProfComparaSusGruposConLasLineasAsterisco) {
  NombreAsig("MAT");
  Grupo("1A");
  Grupo("1B");
  Grupo("1C");
  Profesor("P1");
  for (const char* g : {"1A", "1B", "1C"}) Linea("MAT", g, "*", "3", "111");
  AsigProf("MAT", "1ESO", "1", {{"P1", 2}});
  // This row breaks several rules at once. Column 1 is blank with 0 groups and is accepted; column
  // 2 names an unknown teacher; column 3 has a group but no teacher. The groups of columns 2 and 3
  // still add up to 2, against 0 lines with "*".
  AsigProf("LEN", "2ESO", "", {{"", 0}, {"PZ", 1}, {"", 1}});
  ComprobarAsigProf();
  // The code problems of row 2 come before the sum of row 1, so the order fits one pass over the
  // rows for subject, level and course, followed by another for teachers and sums. The comparison
  // is exact, so changing the order of the passes breaks it.
  const std::vector<FilaError> esperadas = {
      {"EN ASIGNATURAS DE PROFESORES", "ASIGPROF", -1, -1},
      {"Sin curso en línea nº 2", "ASIGPROF", 1, 2},
      {"No existe asignatura de línea nº 2", "ASIGPROF", 1, 0},
      {"No existe Nivel/Curso de línea nº 2", "ASIGPROF", 1, 1},
      {"Suma de grupos en línea 1 incorrecto (puestos: 2; en asignaturas:3)", "ASIGPROF", 0, 0},
      {"Profesor desconocido en columna 2 línea 2.", "ASIGPROF", 1, 1},
      {"Sin profesor en columna 3, línea 2.", "ASIGPROF", 1, 0},
      {"Suma de grupos en línea 2 incorrecto (puestos: 2; en asignaturas:0)", "ASIGPROF", 1, 0},
  };
  EXPECT_EQ(Errores(), esperadas);
  EXPECT_EQ(UsarProfIndet, 1);
}

// Each line with teacher "*" needs a record for its subject, level and course. Of the five lines
// only the first two lack one, and they share it, so the count goes from 1 to 2.
TEST_F(Colegio, CompletarAsigProfAnadeLoQueFalta) {
  NombreAsig("MAT");
  NombreAsig("LEN");
  Grupo("1A");
  Grupo("1B");
  Grupo("2A", "2ESO", "2");
  Linea("MAT", "1A", "*", "3", "111");
  Linea("MAT", "1B", "*", "3", "111");  // same level and course: one record for both
  Linea("MAT", "2A", "*", "3", "111");
  Linea("LEN", "1A", "P1", "3", "111");  // a named teacher needs none
  Linea("LEN", "9Z", "*", "3", "111");   // unknown group: none
  AsigProf("MAT", "2ESO", "2", {{"P1", 1}});
  // The codes must be resolved to keys before the records are completed, because the lines are
  // matched through their subject and group.
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClav(), 1);
  CompletarAsigProf();
  ASSERT_EQ(NumAsigProf, 2);
  const TAsigProf& nueva = AsigProfs[1];
  EXPECT_EQ(nueva.Indice, 1);
  EXPECT_EQ(nueva.NombreAsig, 0);
  EXPECT_STREQ(nueva.ASIG, "MAT");
  EXPECT_STREQ(nueva.NIVEL, "1ESO");
  EXPECT_STREQ(nueva.CURSO, "1");
  // The new record has no teacher yet: the code is empty and the key is kNinguno, leaving the
  // choice to the user.
  EXPECT_EQ(nueva.PR[0][0], '\0');
  EXPECT_EQ(nueva.Profesores[0], kNinguno);
}

// ---------------------------------------------------------------------------------------
// The rules on subject lines

// The school: line 0 "MAT" and line 2 "LEN" are clean; line 1 is the line under test,
// whose table row sorts last (p = 3, LINEA 2).
struct CasoLinea {
  const char* nombre;
  std::function<void(TAsignatura& a, TAsignatura& otra)> preparar;
  std::vector<FilaError> filas;  // after the heading
  int mediasHoras = 0;
};

constexpr int P = 3;   // the number of the line under test
constexpr int P0 = 2;  // the number of line 0

FilaError R(const char* formato, int item, int p = P) {
  return {Con(formato, p), "ASIG", p - 1, item};
}
// For messages that carry other numbers or none. The text is taken as written, so a line number
// inside it must agree by hand with p.
FilaError T(std::string texto, int item, int p = P) { return {std::move(texto), "ASIG", p - 1, item}; }

// Sets the four connection fields together, so a case states the whole connection, including the
// parts it leaves empty with N.
void Sesicon(TAsignatura& a, int ncon, int nconflex, int nivel, const char* sesicon) {
  a.NCON = static_cast<std::uint16_t>(ncon);
  a.NCONFLEX = static_cast<std::uint16_t>(nconflex);
  a.NIVELCON = static_cast<std::uint16_t>(nivel);
  std::strcpy(a.SESICON, sesicon);
}
// Marks an empty number in a connection. It is an ordinary value in the field, so it can show up
// in a message: a flexible connection given N as its level is reported as level 29999.
constexpr int N = kNinguno;

// Each entry is built to break one rule and to satisfy the others, because the test compares the
// full list. Where one mistake triggers a second rule, both rows are listed in the order in which
// they are written.
const CasoLinea kCasos[] = {
    {"limpia", [](TAsignatura&, TAsignatura&) {}, {}},
    {"asignatura desconocida", [](TAsignatura& a, TAsignatura&) { std::strcpy(a.ASIG, "XX"); },
     {R("Asignatura desconocida en línea nº %d", 0)}},
    {"actividad no marcada", [](TAsignatura& a, TAsignatura&) { std::strcpy(a.ACTIV, "MAT"); },
     {R("Actividad desconocida en línea nº %d", 0)}},
    {"actividad marcada", [](TAsignatura& a, TAsignatura&) { std::strcpy(a.ACTIV, "ACT"); }, {}},
    {"grupo desconocido", [](TAsignatura& a, TAsignatura&) { std::strcpy(a.GRUP, "9Z"); },
     {R("Grupo desconocido en línea nº %d", 1)}},
    {"profesor desconocido", [](TAsignatura& a, TAsignatura&) { std::strcpy(a.PROF, "PZ"); },
     {R("Profesor desconocido en línea nº %d", 2)}},
    {"profesor P*", [](TAsignatura& a, TAsignatura&) { std::strcpy(a.PROF, "P*"); },
     {R("Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº %d", 2)}},
    {"profesor * sin grupo",
     [](TAsignatura& a, TAsignatura&) {
       std::strcpy(a.PROF, "*");
       a.GRUP[0] = '\0';
     },
     {R("Profesor indeterminado y sin grupo en línea nº %d", 2)}},
    {"grupo 1*", [](TAsignatura& a, TAsignatura&) { std::strcpy(a.GRUP, "1*"); },
     {R("Grupo indeterminado (prohibido 'G*' p.ej.) en línea nº %d", 2)}},
    {"dos aulas desconocidas",
     [](TAsignatura& a, TAsignatura&) {
       // The three room slots are checked one by one. "A2" exists, so only slots 0 and 2 give a
       // row, and the two rows are identical.
       std::strcpy(a.AULA[0], "ZZ");
       std::strcpy(a.AULA[1], "A2");
       std::strcpy(a.AULA[2], "YY");
     },
     {R("Aula desconocida en línea nº %d", 3), R("Aula desconocida en línea nº %d", 3)}},
    {"sin horas",
     [](TAsignatura& a, TAsignatura&) {
       a.NHORAS[0] = '\0';
       a.SESI[0] = '\0';
     },
     {R("Nº de horas incorrecto en línea nº %d", 4)}},
    {"más horas que la semana", [](TAsignatura& a, TAsignatura&) { std::strcpy(a.NHORAS, "31"); },
     {R("Nº de horas incorrecto en línea nº %d", 4),
      R("Total de sesiones diferente de nº de horas. Línea nº %d", 5)}},
    {"sesiones 12 para 3 horas", [](TAsignatura& a, TAsignatura&) { std::strcpy(a.SESI, "12"); }, {}},
    {"sesiones 21 para 2 horas",
     [](TAsignatura& a, TAsignatura&) {
       // 2 + 1 = 3 hours of sessions against 2 hours for the line.
       std::strcpy(a.NHORAS, "2");
       std::strcpy(a.SESI, "21");
     },
     {R("Total de sesiones diferente de nº de horas. Línea nº %d", 5)}},
    {"hora y media",
     [](TAsignatura& a, TAsignatura&) {
       std::strcpy(a.NHORAS, "1½");
       std::strcpy(a.SESI, "1½");
     },
     {}, 1},
    {"media hora al principio",
     [](TAsignatura& a, TAsignatura&) {
       // The sum is still 1½, equal to the hours, so only the rule on the position of the half is
       // broken. The half-hour flag is set all the same.
       std::strcpy(a.NHORAS, "1½");
       std::strcpy(a.SESI, "½1");
     },
     {T("En sesiones. Antes del '½' debe haber un número (0,1,2..)", 4)}, 1},
    {"dos medias seguidas",
     [](TAsignatura& a, TAsignatura&) {
       // 1 + ½ + ½ = 2 matches the hours. The second half follows another half and not a digit,
       // which is what gives the row.
       std::strcpy(a.NHORAS, "2");
       std::strcpy(a.SESI, "1½½");
     },
     {T("En sesiones. Antes del '½' debe haber un número (0,1,2..)", 4)}, 1},
    {"catorce sesiones",
     [](TAsignatura& a, TAsignatura&) {
       std::strcpy(a.NHORAS, "14");
       std::strcpy(a.SESI, "11111111111111");
     },
     {}},
    {"quince sesiones",
     [](TAsignatura& a, TAsignatura&) {
       // The hours agree with the fifteen sessions, so only the limit of 14 is exceeded; the case
       // before it sits exactly on that limit.
       std::strcpy(a.NHORAS, "15");
       std::strcpy(a.SESI, "111111111111111");
     },
     {R("Demasiadas sesiones (más de 14) en línea nº %d", 5)}},
    {"tipo g minúscula", [](TAsignatura& a, TAsignatura&) { a.TIPO = 'g'; },
     {R("Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d", 6)}},
    {"tipo G y blanco",
     [](TAsignatura& a, TAsignatura& o) {
       a.TIPO = 'G';
       o.TIPO = ' ';
     },
     {}},
    {"NCON 1000", [](TAsignatura& a, TAsignatura&) { Sesicon(a, 1000, N, N, "1"); },
     {R("Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº %d", 8)}},
    {"NCON 0", [](TAsignatura& a, TAsignatura&) { Sesicon(a, 0, N, N, "1"); },
     {R("Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº %d", 8)}},
    {"NCONFLEX 1000", [](TAsignatura& a, TAsignatura&) { Sesicon(a, N, 1000, 1, "1"); },
     {R("Nº de conexión flexible incorrecto (nº con<1 o nº con>999) en línea nº %d", 8)}},
    {"nivel 20", [](TAsignatura& a, TAsignatura&) { Sesicon(a, N, 5, 20, "1"); }, {}},
    // A level the matrices refuse leaves the connection without columns.
    {"nivel 21", [](TAsignatura& a, TAsignatura&) { Sesicon(a, N, 5, 21, "1"); },
     {R("Nivel de conexión incorrecto (nivel<1 o nivel>5) en línea nº %d", 8),
      T("Demasiadas horas en el nivel 21 de la conexión flexible 5 en línea nº 3", 8)}},
    {"nivel sin flexible", [](TAsignatura& a, TAsignatura&) { a.NIVELCON = 2; },
     {R("Hay nivel de conexión sin nº de conexión flexible en línea nº %d", 8)}},
    {"flexible sin nivel", [](TAsignatura& a, TAsignatura&) { Sesicon(a, N, 5, N, "1"); },
     {R("Nº de conexión flexible sin nivel en línea nº %d", 8),
      T("Demasiadas horas en el nivel 29999 de la conexión flexible 5 en línea nº 3", 8)}},
    {"puntos en flexible", [](TAsignatura& a, TAsignatura&) { Sesicon(a, N, 5, 1, "1.1"); },
     {R("No se puede poner puntos en conexión flexible - línea nº %d", 8)}},
    {"demasiadas horas en el nivel",
     [](TAsignatura& a, TAsignatura& o) {
       // Both lines ask for three one-hour sessions on the same level, and 3 + 3 = 6 do not fit in
       // five units. Only the second line is reported, since the first still had room.
       NumHoras = 1;  // five units a week
       Sesicon(o, N, 5, 1, "111");
       Sesicon(a, N, 5, 1, "111");
     },
     {T("Demasiadas horas en el nivel 1 de la conexión flexible 5 en línea nº 3", 8)}},
    {"profesor * en flexible",
     [](TAsignatura& a, TAsignatura&) {
       // All three hours are connected here, which keeps the separate rule on "*" with fewer
       // connected hours out of the result.
       std::strcpy(a.PROF, "*");
       Sesicon(a, N, 5, 1, "111");
     },
     {R("Profesor indeterminado usado en conexión flexible en línea nº %d", 8)}},
    {"aulas alternativas en flexible",
     [](TAsignatura& a, TAsignatura&) {
       std::strcpy(a.AULA[1], "A2");
       Sesicon(a, N, 5, 1, "1");
     },
     {R("Aula indeterminada o alternativa usada en Conexión Flexible en línea nº %d.", 8)}},
    {"normal usada como flexible",
     [](TAsignatura& a, TAsignatura& o) {
       Sesicon(o, 8, 7, 1, "1");
       Sesicon(a, 7, 5, 1, "1");
     },
     {T("Conexión 7 usada como conexión normal y como conexión flexible en línea nº 2", 8, P0),
      T("Conexión 7 usada como conexión normal y como conexión flexible en línea nº 3", 8)}},
    {"mismo nivel en la misma normal",
     [](TAsignatura& a, TAsignatura& o) {
       // Lines joined by one normal connection inside a flexible one must be on different levels.
       // The fault lies in the pair, so both lines get a row.
       Sesicon(o, 7, 5, 1, "1");
       Sesicon(a, 7, 5, 1, "1");
     },
     {T("Dos asignaturas del mismo nivel conectadas en conexión flexible 5 en línea nº 2", 8, P0),
      T("Dos asignaturas del mismo nivel conectadas en conexión flexible 5 en línea nº 3", 8)}},
    {"distintas sesiones en la misma normal",
     [](TAsignatura& a, TAsignatura& o) {
       // The levels differ, so the previous rule is met, and only the number of connected
       // sessions, one against two, is wrong.
       Sesicon(o, 7, 5, 1, "1");
       Sesicon(a, 7, 5, 2, "11");
     },
     {R("Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº %d", 8, P0),
      R("Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº %d", 8)}},
    {"normal dentro y fuera de la flexible",
     [](TAsignatura& a, TAsignatura& o) {
       Sesicon(o, 7, N, N, "1");
       Sesicon(a, 7, 5, 1, "1");
     },
     {T("Conex. normal 7 usada dentro y fuera de conex. flexible 5. Línea nº 3", 8)}},
    {"flexible usada como normal",
     [](TAsignatura& a, TAsignatura& o) {
       Sesicon(o, 5, N, N, "1");
       Sesicon(a, N, 5, 1, "1");
     },
     // Connection 5 cannot be both: it gets no matrix, so its level has no columns.
     {T("Demasiadas horas en el nivel 1 de la conexión flexible 5 en línea nº 3", 8),
      T("Conexión 5 usada como conexión normal y como conexión flexible en línea nº 3", 8)}},
    {"conexión sin sesiones", [](TAsignatura& a, TAsignatura&) { Sesicon(a, 7, N, N, ""); },
     {R("Hay nº de conexión y no hay sesiones conectadas en línea nº %d", 8)}},
    {"sesiones sin conexión", [](TAsignatura& a, TAsignatura&) { Sesicon(a, N, N, N, "1"); },
     {R("Hay sesiones conectadas y no hay nº de conexión en línea nº %d", 8)}},
    {"profesor * con menos conectadas",
     [](TAsignatura& a, TAsignatura&) {
       // One of the three hours is connected. A named teacher may connect only part of the
       // sessions, but "*" must connect them all.
       std::strcpy(a.PROF, "*");
       Sesicon(a, 7, N, N, "1");
     },
     {R("Total de sesiones conectadas diferente de nº de horas (y profesor *). Línea nº %d", 5)}},
    {"conectada 2 de 22",
     [](TAsignatura& a, TAsignatura&) {
       // The connected sessions may be a part of the line's own: one of its two 2-hour sessions is
       // enough.
       std::strcpy(a.NHORAS, "4");
       std::strcpy(a.SESI, "22");
       Sesicon(a, 7, N, N, "2");
     },
     {}},
    {"conectada 3 de 22",
     [](TAsignatura& a, TAsignatura&) {
       std::strcpy(a.NHORAS, "4");
       std::strcpy(a.SESI, "22");
       Sesicon(a, 7, N, N, "3");
     },
     {R("Sesiones de conexión incorrectas en línea nº %d", 8)}},
    {"conectadas 22.2 de 22",
     [](TAsignatura& a, TAsignatura&) {
       // Three 2-hour sessions are asked for and the line has only two, so each session can be
       // matched just once.
       std::strcpy(a.NHORAS, "4");
       std::strcpy(a.SESI, "22");
       Sesicon(a, 7, N, N, "22.2");
     },
     {R("Sesiones de conexión incorrectas en línea nº %d", 8)}},
    {"conectada solo un punto", [](TAsignatura& a, TAsignatura&) { Sesicon(a, 7, N, N, "."); },
     {R("Sesiones de conexión incorrectas en línea nº %d", 8)}},
    {"conectada 1½ de 1½1",
     [](TAsignatura& a, TAsignatura&) {
       std::strcpy(a.NHORAS, "2½");
       std::strcpy(a.SESI, "1½1");
       Sesicon(a, 7, N, N, "1½");
     },
     {}, 1},
    {"conectada 1½ de 11½ cambiada",
     [](TAsignatura& a, TAsignatura&) {
       // The line has a single session of two and a half hours, and a connected session of 1½
       // cannot be taken out of it.
       std::strcpy(a.NHORAS, "2½");
       std::strcpy(a.SESI, "2½");
       Sesicon(a, 7, N, N, "1½");
     },
     {R("Sesiones de conexión incorrectas en línea nº %d", 8)}, 1},
    {"profesor * sin asignación",
     [](TAsignatura& a, TAsignatura&) {
       // Group 2B is in 2ESO 2, while the only teacher row is for MAT in 1ESO 1. The next case
       // keeps group 1A and passes.
       std::strcpy(a.PROF, "*");
       std::strcpy(a.GRUP, "2B");
     },
     {R("Profesor '*' no definido en asig. de profesores en línea nº %d", 8)}},
    {"profesor * con asignación", [](TAsignatura& a, TAsignatura&) { std::strcpy(a.PROF, "*"); }, {}},
    {"paréntesis sin cerrar", [](TAsignatura& a, TAsignatura&) { Sesicon(a, 7, N, N, "1("); },
     {R("Falta cierre de paréntesis en línea nº %d", 2)}},
    {"paréntesis vacío", [](TAsignatura& a, TAsignatura&) { Sesicon(a, 7, N, N, "1()"); },
     {R("Paréntesis vacío en línea nº %d", 2)}},
};

// GoogleTest finds this by argument lookup and prints the case name on a failure, in place of the
// raw bytes of the struct.
void PrintTo(const CasoLinea& caso, std::ostream* o) { *o << caso.nombre; }

class ReglaLinea : public Colegio, public ::testing::WithParamInterface<CasoLinea> {};

// Builds the same clean school for every case, applies the change, resolves the keys and compares
// the complete problem list, so an unexpected extra row fails as surely as a missing one.
TEST_P(ReglaLinea, FilasEscritas) {
  const CasoLinea& caso = GetParam();
  NombreAsig("MAT");
  NombreAsig("LEN");
  NombresAsig[NombreAsig("ACT")].ACTIV = 1;
  Grupo("1A");
  Grupo("2B", "2ESO", "2");
  Profesor("P1");
  Aula("A1");
  Aula("A2");
  AsigProf("MAT", "1ESO", "1", {{"P1", 1}});
  for (int i = 0; i < 3; ++i) {
    const int k = Linea(i == 2 ? "LEN" : "MAT", "1A", "P1", "3", "111");
    std::strcpy(Asignaturas[k].AULA[0], "A1");
  }
  // The line under test sorts last in the table's order (ASIG).
  TwwTable& asig = M().TablaAsig;
  asig.SetIndexName("ID");
  ASSERT_TRUE(asig.FindKey({1}));
  asig.Edit();
  asig.FieldByName("ASIG").SetAsString("ZZZ");
  asig.Post();
  asig.SetIndexName("ASIG");

  // The change goes before AsignaClav so that the keys are resolved from the edited codes.
  caso.preparar(Asignaturas[1], Asignaturas[0]);
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClav(), 1);
  ComprobarAsignaturas();
  // The heading is written even when the line is clean, and it does not raise the flags checked
  // below.
  std::vector<FilaError> esperadas = {{"EN ASIGNATURAS", "ASIG", -1, -1}};
  esperadas.insert(esperadas.end(), caso.filas.begin(), caso.filas.end());
  EXPECT_EQ(Errores(), esperadas);
  EXPECT_EQ(ErroresEnAsignaturas, caso.filas.empty() ? 0 : 1);
  EXPECT_EQ(HayErrores, caso.filas.empty() ? 0 : 1);
  EXPECT_EQ(UsarMediasHoras, caso.mediasHoras);
  EXPECT_EQ(M().Validando, 0);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique.
// Other characters become '_', and the index in front keeps two names apart even if they turn out
// equal: the second entry becomes "1_asignatura_desconocida".
std::string NombreCaso(const ::testing::TestParamInfo<CasoLinea>& info) {
  std::string nombre;
  for (const char* c = info.param.nombre; *c; ++c)
    nombre += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return std::to_string(info.index) + "_" + nombre;
}

INSTANTIATE_TEST_SUITE_P(Reglas, ReglaLinea, ::testing::ValuesIn(kCasos), NombreCaso);

TEST_F(Colegio, LasLineasSeNormalizan) {
  NombreAsig("MAT");
  Grupo("1A");
  Profesor("P1");
  const int i = Linea("MAT ", "1A  ", "P1 ", "3", "111 ");
  TAsignatura& a = Asignaturas[i];
  // Leftover characters after the terminator are cleared only up to position 2 × NumDias - 1, so
  // 'X' disappears and 'Y' must survive.
  a.SESI[5] = 'X';     // inside the tail up to 2 × NumDias - 1
  a.SESI[20] = 'Y';    // beyond it
  std::strcpy(a.SESICON, "1");
  a.SESICON[4] = 'Z';
  a.NCON = 7;
  Linea("MAT", "1A", "P1", "3", "111");
  // The count is recomputed from the records whose Indice is set, so it drops from 2 to 1.
  Asignaturas[1].Indice = kNinguno;  // a free record at the end is not counted
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClav(), 1);
  ComprobarAsignaturas();
  EXPECT_STREQ(a.ASIG, "MAT");
  EXPECT_STREQ(a.GRUP, "1A");
  EXPECT_STREQ(a.PROF, "P1");
  EXPECT_STREQ(a.SESI, "111");
  for (int k = 3; k < 2 * NumDias; ++k) EXPECT_EQ(a.SESI[k], '\0') << k;
  EXPECT_EQ(a.SESI[20], 'Y');
  EXPECT_EQ(a.SESICON[4], '\0');
  EXPECT_EQ(NumAsignaturas, 1);
  EXPECT_EQ(Errores().size(), 1u);
}

// The count runs to the last line in use over the whole capacity.
TEST_F(Colegio, LaUltimaLineaDeLaCapacidadCuenta) {
  const int i = Linea("MAT", "1A", "P1", "3", "111");
  // Everything between the first line and the last place is free, so a count that stopped at the
  // first gap would give 1. Indice must match the new position for the copy to stand as a line in
  // use.
  Asignaturas[CapAsignaturas - 1] = Asignaturas[i];
  Asignaturas[CapAsignaturas - 1].Indice = CapAsignaturas - 1;
  ComprobarAsignaturas();
  EXPECT_EQ(NumAsignaturas, CapAsignaturas);
  VaciarModelo();
}

TEST_F(Colegio, ConErroresElFiltroDeLineasSeApaga) {
  NombreAsig("MAT");
  Grupo("1A");
  Profesor("P1");
  Linea("MAT", "1A", "P1", "3", "111");
  Linea("MAT", "1A", "P1", "3", "111");
  TwwTable& asig = M().TablaAsig;
  // The test puts the filter on in every place where it shows: the combo text, the table filter
  // and the panel flags. The replaced services point the code at this table and count its calls.
  DataMod->Marco.CBAsigFiltro = "MAT";
  int mostrado = 0, dialogo = 0;
  ServiciosFiltroAsig.TablaActual = [&]() -> plataforma::Tabla* { return &asig; };
  ServiciosFiltroAsig.Mostrar = [&] { ++mostrado; };
  ServiciosFiltroAsig.VaciarDialogoFiltro = [&] { ++dialogo; };
  // The order the user has chosen, which decides how N is renumbered when the filter goes off.
  OrdenAsig = "ID";
  asig.SetFilter([](plataforma::Tabla& t) { return t.FieldByName("ID").AsInteger() == 1; });
  asig.SetFiltered(true);
  ClavesPendientes = 1;
  ASSERT_EQ(AsignaClav(), 1);

  ComprobarAsignaturas();  // clean: the filter stays
  EXPECT_TRUE(FiltroAsignaturas.PanelVisible && FiltroAsignaturas.MenuMarco &&
              FiltroAsignaturas.MenuPrincipal && FiltroAsignaturas.Boton);
  EXPECT_EQ(DataMod->Marco.CBAsigFiltro, "MAT");
  EXPECT_TRUE(asig.Filtered());

  // One bad line is enough: the filter, which lets only ID 1 through, could hide lines that have
  // problems, so it is switched off together with its controls.
  std::strcpy(Asignaturas[1].ASIG, "XX");
  ComprobarAsignaturas();
  EXPECT_EQ(DataMod->Marco.CBAsigFiltro, "");
  EXPECT_FALSE(FiltroAsignaturas.PanelVisible || FiltroAsignaturas.MenuMarco ||
               FiltroAsignaturas.MenuPrincipal || FiltroAsignaturas.Boton);
  EXPECT_FALSE(asig.Filtered());
  EXPECT_EQ(dialogo, 1);
  EXPECT_GE(mostrado, 2);
  // N renumbered in the chosen order, the table ordered by N.
  EXPECT_EQ(asig.IndexName(), "N");
  // Both rows are visible again, and walking the table by N gives the IDs in the order of
  // OrdenAsig.
  std::vector<int> ids;
  for (asig.First(); !asig.Eof(); asig.Next()) ids.push_back(asig.FieldByName("ID").AsInteger());
  EXPECT_EQ(ids, (std::vector<int>{0, 1}));
}

}  // namespace
