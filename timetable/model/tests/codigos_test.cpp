// Condition codes, hours texts, session texts and patterns.
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "timetable/model/codigos.h"
#include "timetable/model/tests/escuela.h"

namespace {

using CodigosTest = Escuela;

// Takes the text by value because the parser writes into it: the copy keeps the caller's string
// intact, and data() gives the writable pointer. The '?' fill makes a byte the parser failed to
// clear show up in the returned string.
std::string Codigos(std::string pref) {
  char codigos[kLongCodigos];
  std::memset(codigos, '?', sizeof codigos);
  codigos[40] = '\0';  // the field's terminator; the parser clears the 40 bytes before it
  TextoACodigos(codigos, pref.data());
  return std::string(codigos);
}

// The opposite direction: the zeroed array leaves a terminator after the copied codes, so codigos
// has to be shorter than kLongCodigos.
std::string Texto(const std::string& codigos) {
  char c[kLongCodigos] = {};
  std::memcpy(c, codigos.data(), codigos.size());
  char texto[kLongTextoCodigos];
  CodigosATexto(c, texto);
  return texto;
}

// A code is four characters: day ('A' for L up to 'G' for D, '@' for none, or a digit), kind, and
// two bounds written as '0' plus the number of half hours. "Lx(1,3)" is day A, kind x, 1 hour = 2
// halves and 3 hours = 6 halves, hence "Ax26". Bounds above 9 run on into the characters after
// '9': 12 halves is '<'. Reversed bounds come out in ascending order, and unused positions are
// filled with '@'.
TEST_F(CodigosTest, TextoACodigos) {
  struct Caso { const char* pref; const char* codigos; };
  const Caso casos[] = {
      {"Lx(1,3)", "Ax26"},
      {"x(1,3)", "@x26"},
      {"3p(0,2)", "3p04"},
      {"8p(0,2)", "@p04"},  // more days than the week
      {"LB(2)", "AB2@"},
      {"LB(9)", "AB7@"},
      {"LI(1,2)M(3,4)", "AI24Bi68"},
      {"LI(1,2)(3,4)", "@I24@i68"},
      {"Alt", "T@@@"},
      {"Lx(5,9)", "Ax:<"},  // limited to 2 × NumHoras
      {"Lx(3,1)", "Ax26"},
      {"Lx(3) sin coma", "Ax06"},
      {"lX(1,3)", "Ax26"},
      {"Dz(1\xBD,2)", "Gz34"},
      {"Lx(1,3) Alt", "Ax26T@@@"},
      {"Alt Lx(1,3)", "T@@@Ax26"},
      {"Lx(1,3) Mq(1,2) Xx(1,2)", "Ax26"},  // an unknown kind ends the parsing
      {"L2(0,12)", "A20<"},
      {"", ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(Codigos(c.pref), c.codigos) << c.pref;
}

// The limit applies to where a code begins, not to where it ends. After 79 blanks only the "L"
// lies within the 80 characters and no code results; after 78 blanks "Lx" does, and the bounds
// beyond are still read in full.
TEST_F(CodigosTest, SoloCuentanLosPrimeros80Caracteres) {
  EXPECT_EQ(Codigos(std::string(79, ' ') + "Lx(1,3)"), "");
  EXPECT_EQ(Codigos(std::string(78, ' ') + "Lx(1,3)"), "Ax26");
}

// The text must be a writable array here, as a string literal could not be modified. Only the day
// letter changes; the kind stays in lower case.
TEST_F(CodigosTest, ElDiaSePoneEnMayusculasEnElPropioTexto) {
  char pref[] = "lx(1,3) mp(0,1)";
  char codigos[kLongCodigos];
  TextoACodigos(codigos, pref);
  EXPECT_STREQ(pref, "Lx(1,3) Mp(0,1)");
}

// Ten codes of four characters fill the 40 bytes. The tenth comes from i = 9, which is x(3,4), so
// the last four bytes are "@x68"; the eleventh is dropped.
TEST_F(CodigosTest, DiezCodigosComoMucho) {
  std::string once;
  for (int i = 0; i < 11; ++i) once += "x(" + std::to_string(i % 6) + "," + std::to_string(i % 6 + 1) + ")";
  const std::string codigos = Codigos(once);
  EXPECT_EQ(codigos.size(), 40u);
  EXPECT_EQ(codigos.substr(36), "@x68");

  // An I pair that would be the tenth and eleventh code keeps only its first code.
  const std::string nueve = "x(0,1)x(0,1)x(0,1)x(0,1)x(0,1)x(0,1)x(0,1)x(0,1)x(0,1)";
  // Nine codes take 36 bytes, leaving room for "AI24" but not for its partner "Bi68".
  const std::string conPar = Codigos(nueve + "LI(1,2)M(3,4)");
  EXPECT_EQ(conPar.size(), 40u);
  EXPECT_EQ(conPar.substr(36), "AI24");
}

TEST_F(CodigosTest, CodigosATextoYVuelta) {
  struct Caso { const char* codigos; const char* texto; };
  const Caso casos[] = {
      {"Ax26", "Lx(1,3)"},
      {"Ax26T@@@", "Lx(1,3)\r\nAlt"},
      {"T@@@Ax26", "Alt\r\nLx(1,3)"},
      {"@x13", "x(\xBD,1\xBD)"},
      {"3p04", "3p(0,2)"},
      {"AB2@", "LB(2)"},
      {"AI24Bi68", "LI(1,2)M(3,4)"},
      {"@I24@i68", "I(1,2)(3,4)"},
      {"Bx26", "Mx(1,3)"},  // Tuesday, not a band code
      {"Ax26Bp02Gz<<", "Lx(1,3)\r\nMp(0,1)\r\nDz(6,6)"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Texto(c.codigos), c.texto) << c.codigos;
    EXPECT_EQ(Codigos(Texto(c.codigos)), c.codigos) << c.codigos;
  }
}

TEST_F(CodigosTest, CodigosATextoConDiezCodigosCabeEnSuBuffer) {
  // ';' is '0' + 11, so both bounds print as 5½, with a half sign in each. The first text takes 9
  // characters and the line break 2, which puts "Mx(" at position 11. The strict comparison on the
  // size keeps one byte for the terminator.
  const std::string diez = "Ax;;Bx;;Cx;;Dx;;Ex;;Fx;;Gx;;@x;;1x;;2x;;";
  const std::string texto = Texto(diez);
  EXPECT_LT(texto.size(), static_cast<std::size_t>(kLongTextoCodigos));
  EXPECT_EQ(texto.substr(0, 14), "Lx(5\xBD,5\xBD)\r\nMx(");
}

// The result is in half hours. The half sign adds one only where it ends the text: "10½" gives 21,
// but "1½2" gives 2 and "½3" gives 0. "1234" gives 246, twice 123, so its fourth character does
// not count.
TEST_F(CodigosTest, LeerHoras) {
  struct Caso { const char* texto; int medias; };
  // The literal "\xBD" "3" is split because a hex escape takes in all the hex digits that follow
  // it; joined, the 3 would become part of the escape.
  const Caso casos[] = {{"3", 6},   {"3\xBD", 7}, {"12", 24}, {"\xBD", 1},  {"", 0},
                        {"x", 0},   {"2,4", 4},   {"\xBD" "3", 0}, {" 3 ", 6}, {"1234", 246},
                        {"10\xBD", 21}, {"1\xBD" "2", 2}};
  for (const Caso& c : casos) EXPECT_EQ(LeerHoras(c.texto), c.medias) << c.texto;
}

// The index counts elements, not characters. In "2½.1" element 0 spans two characters and is worth
// 5 halves, so the '.' is element 1 and the final 1 is element 2, worth 2. Marks come back as
// their own character, and an index past the end gives 0.
TEST_F(CodigosTest, ElementoSesiones) {
  const char* texto = "2\xBD.1";
  EXPECT_EQ(ElementoSesiones(texto, 0), 5);
  EXPECT_EQ(ElementoSesiones(texto, 1), '.');
  EXPECT_EQ(ElementoSesiones(texto, 2), 2);
  EXPECT_EQ(ElementoSesiones(texto, 3), 0);
  EXPECT_EQ(ElementoSesiones("(22)", 0), '(');
  EXPECT_EQ(ElementoSesiones("(22)", 2), 4);
  EXPECT_EQ(ElementoSesiones("(22)", 3), ')');
}

// The result is the lowest capacity in the span, starting from 9, which is also what an empty or
// negative length gives. A digit counts as its value, z as 0, '.' and 'a' as 1; a character such
// as 'q' leaves the minimum alone, so "q7" gives 7. The byte E1 is 'a' with the top bit set and
// must not be taken for it: "\xe1" "2" gives 2, where "a2" gives 1.
TEST_F(CodigosTest, CapacidadAula) {
  struct Caso { const char* patron; int primera, longitud, capacidad; };
  const Caso casos[] = {{"33z3", 0, 4, 0}, {"..4", 0, 3, 1}, {"45", 0, 2, 4}, {"45", 1, 1, 5},
                        {"45", 0, 0, 9}, {"z", 0, -1, 9}, {"9", 0, 1, 9}, {"a2", 0, 2, 1},
                        {"q7", 0, 2, 7}, {"z3", 0, 2, 0}, {"\xe1" "2", 0, 2, 2}};
  for (const Caso& c : casos)
    EXPECT_EQ(CapacidadAula(c.patron, c.primera, c.longitud), c.capacidad) << c.patron;
}

// Mode 0 lets the stronger of '.', p, x, z win; mode 1 applies the a, d and o marks. In the second
// case a 'd' over '.' or 'p' changes nothing, while an 'o' replaces both 'a' and 'd'.
TEST_F(CodigosTest, CombinarPatron) {
  NumDias = 1;
  NumHoras = 4;  // an 8-slot week
  struct Caso { const char* patron; const char* otro; int modo; const char* resultado; };
  const Caso casos[] = {
      {"xp.z3ad.", "p.xppppz", 0, "xpxz" "ppp" "z"},  // never lowers; digits and marks give way
      {"..da.pad", "aaaaddoo", 1, "aaaa.poo"},
      {".p.a.a.d", "oooooooo", 1, "oooooooo"},
      {"xxxxxxxx", "........", 7, "xxxxxxxx"},
  };
  for (const Caso& c : casos) {
    char patron[kCasillas];
    std::memset(patron, '#', sizeof patron);
    std::memcpy(patron, c.patron, 8);
    char otro[kCasillas] = {};
    std::memcpy(otro, c.otro, 8);
    CombinarPatron(patron, otro, c.modo);
    EXPECT_EQ(std::string(patron, 8), c.resultado) << c.patron << " + " << c.otro;
    EXPECT_EQ(patron[8], '#');  // nothing beyond the week
  }
}

// Every pair of characters, in both modes, over a week whose length is no multiple of the
// compiler's vector widths: the mode's rule slot by slot, nothing past the week.
TEST_F(CodigosTest, CombinarPatronSigueLaReglaEnCadaPar) {
  NumDias = 7;
  NumHoras = 19;  // 266 slots: every character in the pattern at least once
  const int n = CasillasSemana();
  // An independent statement of the rule for one slot: o is the incoming character and p the one
  // already there. Both are unsigned so that bytes above 127 compare as large values whatever the
  // sign of char.
  auto regla = [](unsigned char o, unsigned char p, int modo) -> unsigned char {
    // The test for o != 0 is needed because strchr also finds the terminator. The rule leans on
    // character order: '.' < digits < a < d < o < p < x < z, so p replaces a digit or a mark,
    // while '.' lifts only what sorts below it, such as a blank.
    if (modo == 0) return std::strchr(".pxz", o) && o != 0 && o > p ? o : p;
    if (o == 'a' && (p == '.' || p == 'd')) return 'a';
    if (o == 'd' && p == 'a') return 'd';
    if (o == 'o' && (p == '.' || p == 'p' || p == 'a' || p == 'd')) return 'o';
    return p;
  };
  for (int modo : {0, 1})
    for (int x = 0; x < 256; ++x) {
      char patron[kCasillas + 1], otro[kCasillas + 1];
      // One element more than kCasillas, so that a write just past a full-size pattern is caught
      // too. The values repeat 0 to 255, which lets the checks below recover the original
      // character from the index alone.
      for (int i = 0; i <= kCasillas; ++i) patron[i] = static_cast<char>(i & 255);
      std::memset(otro, x, sizeof otro);
      CombinarPatron(patron, otro, modo);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(static_cast<unsigned char>(patron[i]), regla(static_cast<unsigned char>(x), i & 255, modo))
            << "modo " << modo << " otro " << x << " patron " << (i & 255);
      for (int i = n; i <= kCasillas; ++i) ASSERT_EQ(patron[i], static_cast<char>(i & 255)) << i;
    }
}

// The first bound is included and the second is not: "Ax13" marks slots 1 and 2 of the first day.
// A code with '@' as its day marks all the days of the week. Kind a is written only in mode 1;
// codes with a day count and the B, I, i and T kinds write no slots in mode 0.
TEST_F(CodigosTest, EscribirYCombinarCodigos) {
  NumDias = 2;
  NumHoras = 2;  // days of 4 slots
  auto escribir = [](const char* codigos, int modo) {
    char patron[kCasillas];
    std::memset(patron, '.', sizeof patron);
    char c[kLongCodigos] = {};
    std::memcpy(c, codigos, std::strlen(codigos));
    EscribirCodigos(patron, c, modo);
    return std::string(patron, 8);
  };
  EXPECT_EQ(escribir("Ax13", 0), ".xx.....");
  EXPECT_EQ(escribir("@p02", 0), "pp..pp..");
  EXPECT_EQ(escribir("Ba04", 0), "........");
  EXPECT_EQ(escribir("Ba04", 1), "....aaaa");
  EXPECT_EQ(escribir("Cx04", 0), "........");  // Wednesday is not in the week
  EXPECT_EQ(escribir("2x04AB2@AI01Bi01T@@@", 0), "........");
  EXPECT_EQ(escribir("Az0<", 0), "zzzz....");  // to is limited to the day

  char patron[kCasillas];
  std::memset(patron, '.', sizeof patron);
  // Slot 0 already holds an x, which the p from the code must not lower, while slot 1 is blank and
  // takes it.
  patron[0] = 'x';
  char c[kLongCodigos] = "@p02";
  CombinarCodigos(patron, c, 0);
  EXPECT_EQ(std::string(patron, 8), "xp..pp..");
}

// Codes merge as their written week does, whether they write slots or none (a blank week
// still lifts the slots below '.' in mode 0).
TEST_F(CodigosTest, CombinarCodigosComoSuSemanaEscrita) {
  NumDias = 2;
  NumHoras = 2;  // days of 4 slots
  const char* codigos[] = {"", "Ax13", "Ba04", "Cx04", "Ax22", "Ax30", "@p01", "2x04AB2@AI01Bi01T@@@", "Bo13Ad02"};
  for (const char* texto : codigos)
    for (int modo : {0, 1}) {
      char c[kLongCodigos] = {};
      std::memcpy(c, texto, std::strlen(texto));
      char patron[kCasillas], esperado[kCasillas], semana[kCasillas];
      // Blank and '#' sort below '.', so in mode 0 they are lifted even by a code that writes
      // nothing. A shortcut that skips the merge when there are no slots to write would fail on
      // them.
      const char inicial[] = " #.pax0d";
      std::memset(patron, '?', sizeof patron);
      std::memcpy(patron, inicial, 8);
      std::memcpy(esperado, patron, sizeof patron);
      std::memset(semana, '.', sizeof semana);
      EscribirCodigos(semana, c, modo);
      CombinarPatron(esperado, semana, modo);
      CombinarCodigos(patron, c, modo);
      // Nine characters for a week of eight slots: the ninth is the '?' just past the week, which
      // has to survive.
      EXPECT_EQ(std::string(patron, 9), std::string(esperado, 9)) << texto << " modo " << modo;
    }
}

// The pattern of l1 gathers its teacher's x in slot 0, its group's p in slot 1 and its own z in
// slot 7. Once both lines are in connection 4, l2 shows all of these plus the x of its own teacher
// in slot 5.
TEST_F(CodigosTest, PatronDeUnaLineaYDeSuConexion) {
  NumDias = 1;
  NumHoras = 4;
  const int g = Grupo("G1");
  const int p = Profesor("P1", "x.......");
  const int a = AulaCon("A1", '2');
  std::strcpy(FichasGrupos[g].CodigosPref, "Ap12");
  NombreAsig("MAT");
  const int l1 = Linea(0, g, p, a);
  std::strcpy(Asignaturas[l1].CodigosPref, "Az78");
  const int otraP = Profesor("P2", ".....x..");
  const int l2 = Linea(0, g, otraP, kVarios);
  const int l3 = Linea(0, g, kVarios, kNinguno);

  auto patron = [](int linea) {
    char pat[kCasillas];
    std::memset(pat, '.', sizeof pat);
    PatronAsignatura(Asignaturas[linea], pat, 0);
    return std::string(pat, 8);
  };
  EXPECT_EQ(patron(l1), "xp.....z");
  EXPECT_EQ(patron(l3), ".p......");  // an indeterminate teacher contributes nothing

  Asignaturas[l1].NCON = Asignaturas[l2].NCON = 4;
  EXPECT_EQ(patron(l2), "xp...x.z");
}

// The lines gathered by connection give every line the pattern PatronAsignatura gives it:
// connections with their lines interleaved, a free line, a line in no connection, both modes.
TEST_F(CodigosTest, LasLineasPorConexionDanElPatronDeCadaLinea) {
  NumDias = 1;
  NumHoras = 4;
  const int g = Grupo("G1");
  const char* cuadros[] = {"x.......", ".....x..", "..x.....", "...z....", "......x.", "a......d", ".p......"};
  const int conexion[] = {4, 7, 4, kNinguno, 7, 4, kNinguno};
  for (int k = 0; k < 7; ++k) {
    const std::string nombre = "P" + std::to_string(k);
    Asignaturas[Linea(0, g, Profesor(nombre.c_str(), cuadros[k]), kNinguno)].NCON =
        static_cast<std::uint16_t>(conexion[k]);
  }
  Asignaturas[2].Indice = kNinguno;  // in no pattern
  // Created after the connection numbers and the withdrawn line are set, so that it gathers the
  // lines in their final state.
  const TLineasDeConexiones conexiones;
  auto patron = [&](int linea, int modo, bool juntas) {
    char pat[kCasillas];
    std::memset(pat, '.', sizeof pat);
    if (juntas) conexiones.PatronAsignatura(Asignaturas[linea], pat, modo);
    else PatronAsignatura(Asignaturas[linea], pat, modo);
    return std::string(pat, 8);
  };
  for (int linea = 0; linea < 7; ++linea)
    for (int modo : {0, 1})
      EXPECT_EQ(patron(linea, modo, true), patron(linea, modo, false)) << linea << " modo " << modo;
  EXPECT_EQ(patron(1, 0, true), ".....xx.");
  EXPECT_EQ(patron(0, 0, true), "x.......");
  EXPECT_EQ(patron(3, 0, true), "...z....");
}

// A run's pattern of a connected line merges the connection's lines as they are in that run:
// a line added during the run, and lines joining or leaving the connection between runs.
TEST_F(CodigosTest, ElPatronDeUnaConexionEnUnaEjecucionSigueASusLineas) {
  NumDias = 1;
  NumHoras = 4;
  const int g = Grupo("G1");
  const int l1 = Linea(0, g, Profesor("P1", "x......."), kNinguno);
  const int l2 = Linea(0, g, Profesor("P2", ".....x.."), kNinguno);
  const int l3 = Linea(0, g, Profesor("P3", "..x....."), kNinguno);
  Asignaturas[l1].NCON = Asignaturas[l2].NCON = 4;
  // The reference for the run's pattern: both modes applied to the same buffer, mode 0 first, with
  // the lines read directly.
  auto fresco = [](int linea) {
    char pat[kCasillas];
    std::memset(pat, '.', sizeof pat);
    PatronAsignatura(Asignaturas[linea], pat, 0);
    PatronAsignatura(Asignaturas[linea], pat, 1);
    return std::string(pat, 8);
  };
  // The returned pointer may refer to reserva, so the slots are copied into a string before the
  // buffer goes out of scope.
  auto enCurso = [](int linea) {
    char reserva[kCasillas];
    return std::string(PatronCandidatosLinea(linea, reserva), 8);
  };
  ActivarCachePatrones(true);
  EXPECT_EQ(enCurso(l1), "x....x..");
  // Added with the cache active and connection 4 already asked for through l1: the pattern of l2
  // must still include the new x in slot 3.
  const int l4 = Linea(0, g, Profesor("P4", "...x...."), kNinguno);
  Asignaturas[l4].NCON = 4;
  EXPECT_EQ(enCurso(l2), "x..x.x..");
  ActivarCachePatrones(false);

  // Connection changes to existing lines are made between runs, with the cache off. After
  // reactivation slot 3 of l4 is gone from connection 4 and slot 2 of l3 has come in.
  Asignaturas[l4].NCON = kNinguno;
  Asignaturas[l3].NCON = 4;
  ActivarCachePatrones(true);
  EXPECT_EQ(enCurso(l1), "x.x..x..");
  EXPECT_EQ(enCurso(l1), fresco(l1));
  EXPECT_EQ(enCurso(l4), fresco(l4));
  ActivarCachePatrones(false);
}

// The run's caches give each pattern whole, as computed without them, whatever order the
// patterns are first asked in: a slot is never read before it is computed.
TEST_F(CodigosTest, LosPatronesDeUnaEjecucionSonLosCalculados) {
  NumDias = 1;
  NumHoras = 4;
  const int g = Grupo("G1");
  const int p1 = Profesor("P1", "x.......");
  const int p2 = Profesor("P2", ".....x..");
  const int l1 = Linea(0, g, p1, kNinguno);
  const int l2 = Linea(0, g, p2, kNinguno);
  using Patron = std::function<std::string()>;
  // Compares all kCasillas characters, not just the eight of the week, so leftovers beyond the
  // week would show as well.
  const auto entero = [](const char* p) { return std::string(p, kCasillas); };
  // Line l2 and teacher p2 come before l1 and p1, so the caches are not filled in index order.
  const std::vector<Patron> patrones = {
      [&] { char r[kCasillas]; return entero(PatronCandidatosLinea(l2, r)); },
      [&] { char r[kCasillas]; return entero(PatronCandidatosLinea(l1, r)); },
      [&] { char r[kCasillas]; return entero(PatronPropioLinea(l2, r)); },
      [&] { char r[kCasillas]; return entero(PatronPropioLinea(l1, r)); },
      [&] { char r[kCasillas]; return entero(PatronCondicionesEntidad(FichasProfesores, p2, r)); },
      [&] { char r[kCasillas]; return entero(PatronCondicionesEntidad(FichasProfesores, p1, r)); },
      [&] { char r[kCasillas]; return entero(PatronCondicionesEntidad(FichasGrupos, g, r)); },
  };
  std::vector<std::string> calculados;
  for (const Patron& patron : patrones) calculados.push_back(patron());
  ActivarCachePatrones(true);
  // The first round fills the caches and the second reads what they kept; both must match the
  // values computed before activation.
  for (int vez = 0; vez < 2; ++vez)
    for (std::size_t k = 0; k < patrones.size(); ++k) EXPECT_EQ(patrones[k](), calculados[k]) << k << " " << vez;
  ActivarCachePatrones(false);
  EXPECT_EQ(calculados[0].substr(0, 8), ".....x..");
}

// The slots of a span whose capacity is other than one, as CapacidadAula tells each slot.
TEST(CapacidadAula, LasCasillasRarasSonLasDeCapacidadDistintaDeUno) {
  char patron[kCasillas];
  std::memset(patron, '.', sizeof patron);
  const char raros[] = "z2.9pxado1?3 Z";
  std::memcpy(patron + 60, raros, sizeof raros - 1);
  patron[kCasillas - 1] = 'z';
  // The span from 58 begins two ordinary slots early, moving the expected bits up by two; the one
  // of 64 slots uses the full width of the mask.
  for (const auto& [primera, longitud] : {std::pair{60, 14}, std::pair{58, 20}, std::pair{216, 64}, std::pair{0, 1}}) {
    std::uint64_t esperadas = 0;
    // Bit i stands for slot primera + i. The 1 is widened before the shift because i reaches 63,
    // beyond the width of an int.
    for (int i = 0; i < longitud; ++i)
      if (CapacidadAula(patron, primera + i, 1) != 1) esperadas |= std::uint64_t{1} << i;
    EXPECT_EQ(CasillasCapacidadRara(patron, primera, longitud), esperadas) << primera;
  }
  EXPECT_EQ(CasillasCapacidadRara(patron, 60, 14), 0b11110000001011u);  // z 2 9, then ? 3 blank Z
}

}  // namespace
