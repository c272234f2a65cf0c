// The copies between the model and the working tables: the round trip of a small school,
// the text forms in the tables, the pseudo-rows, an empty model, and rows with bad values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/tests/colegio.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/tables/modulo.h"

using plataforma::Tabla;

namespace {

using Fila = std::map<std::string, std::string>;

// Builds the packed form of a preference text, so a test can place in a record the bytes that a
// reader should later produce. The zeroed buffer and the length of one less than its size keep the
// text terminated even when it is cut. The result is built with an explicit length because packed
// codes may hold zero bytes, and callers copy exactly kLongCodigos bytes from it.
std::string Codigos(const char* pref) {
  char codigos[kLongCodigos] = {};
  char texto[kLongTextoCodigos] = {};
  std::strncpy(texto, pref, sizeof texto - 1);
  TextoACodigos(codigos, texto);
  return std::string(codigos, kLongCodigos);
}

// The school's model and working tables of Colegio, with the copies installed and the
// checks switched off (they have their own tests).
class Transferencia : public Colegio {
 protected:
  void SetUp() override {
    Colegio::SetUp();
    ValidacionActiva = 0;
    // The hooks and the current table outlive a single test, so both are cleared here; a lambda
    // left by an earlier test would refer to locals that no longer exist. The clearing comes
    // before the installation so that it cannot wipe anything the installation sets.
    ServiciosTransferencia = {};
    TablaActualTransferencia = nullptr;
    InstalarTransferencia();
  }

  // Every row of a table in its record order, each field as text.
  static std::vector<Fila> Filas(Tabla& t) {
    // The table is left open, with its index name changed and the cursor past the last row. A test
    // that goes on using the table has to position it again with First.
    if (!t.Active()) t.Open();
    t.SetIndexName("");
    std::vector<Fila> filas;
    for (t.First(); !t.Eof(); t.Next()) {
      Fila f;
      for (int i = 0; i < t.FieldCount(); ++i) f[t.Fields(i).FieldName()] = t.Fields(i).AsString();
      filas.push_back(f);
    }
    return filas;
  }

  // Appends a record at the current count and returns its position. Indice must equal that
  // position, while n is an independent number: P1 sits at 0 with N 10. Tests depend on the
  // difference, because the tables refer to entities by N and the model by index.
  static int Entidad(TEntidad* fichas, int& cuenta, const char* abrev, int n) {
    const int i = cuenta++;
    fichas[i].Indice = i;
    fichas[i].N = n;
    Copiar(fichas[i].ABREV, abrev);
    return i;
  }

  // Appends a subject name. The background colour depends on the position, so each name has its
  // own and a record restored from the wrong row shows up in the byte comparison.
  static int Nombre(const char* abrev, const char* nombre, int activ = 0) {
    const int i = NumNombresAsig++;
    TNombreAsig& a = NombresAsig[i];
    a.Indice = i;
    Copiar(a.ABREV, abrev);
    Copiar(a.NOMBRE, nombre);
    Copiar(a.ABREV8, nombre);
    a.POND = 3;
    a.COLORFONDO = 0x112233 + i;
    a.ESTILOFOND = 2;
    a.COLORFUENT = 0x445566;
    a.ACTIV = activ;
    return i;
  }

  // Appends a line with its texts only. The indices of subject, group, teacher and rooms stay
  // unresolved until AsignaClav runs at the end of LlenarEscuela. Rooms fill the slots from 0
  // without gaps.
  static int Linea(const char* asig, const char* grup, const char* prof,
                   std::initializer_list<const char*> aulas) {
    const int i = NumAsignaturas++;
    TAsignatura& a = Asignaturas[i];
    a.Indice = i;
    Copiar(a.ASIG, asig);
    Copiar(a.GRUP, grup);
    Copiar(a.PROF, prof);
    int k = 0;
    for (const char* aula : aulas) Copiar(a.AULA[k++], aula);
    return i;
  }

  // Three subject names (one an activity), three teachers, two groups, two rooms, three
  // lines (two in connection 5, one in flexible connection 7 with teacher "*") and two
  // teacher–subject rows, the first with ten teachers; codes resolved.
  void LlenarEscuela() {
    // The order matters: MAT, LEN and TUT land at positions 0, 1 and 2, and the indices written by
    // hand further down, as well as many expectations, use those numbers.
    Nombre("MAT", "Matemáticas");
    Nombre("LEN", "Lengua");
    Nombre("TUT", "Tutoría", 1);

    // One character for each slot of the week. The patterns are copied by length, without a
    // terminator, so the string has to be exactly as long as the week.
    const std::string semana(CasillasSemana(), '.');
    const int p1 = Entidad(FichasProfesores, NumProfesores, "P1", 10);
    Copiar(FichasProfesores[p1].NOMBRE, "Ana Ruiz");
    Copiar(FichasProfesores[p1].DEPART, "CIENCIAS");
    FichasProfesores[p1].MAXHDIA = 5;
    FichasProfesores[p1].MINHDIA = 1;
    std::memcpy(FichasProfesores[p1].CodigosPref, Codigos("Lx(1,3)").data(), kLongCodigos);
    std::string patron = semana;
    // Four characters replace four, which keeps the length equal to the week.
    patron.replace(0, 4, "xxpz");
    std::memcpy(FichasProfesores[p1].CuadroHorario, patron.data(), patron.size());
    const int p2 = Entidad(FichasProfesores, NumProfesores, "P2", 20);
    Copiar(FichasProfesores[p2].NOMBRE, "Luis");
    Copiar(FichasProfesores[p2].DEPART, "LETRAS");
    const int p3 = Entidad(FichasProfesores, NumProfesores, "P3", 30);
    for (int p : {p2, p3}) std::memcpy(FichasProfesores[p].CuadroHorario, semana.data(), semana.size());

    for (const char* g : {"1A", "1B"}) {
      // The number is computed before the call raises the counter it receives by reference, so the
      // groups get 10 and 20. The rooms below get 100 and 101 in the same way.
      const int i = Entidad(FichasGrupos, NumGrupos, g, 10 * (NumGrupos + 1));
      TEntidad& e = FichasGrupos[i];
      Copiar(e.G.TURNO, "M");
      Copiar(e.G.NIVEL, "1ESO");
      Copiar(e.G.CURSO, "1");
      // Skips the leading digit: "1A" gives the group letter "A".
      Copiar(e.G.GRUPO, g + 1);
      Copiar(e.G.TUTOR, "P1");
      Copiar(e.DESCRIP, "Primero");
      e.MAXALUM = 30;
      std::memcpy(e.CuadroHorario, semana.data(), semana.size());
      // The last slot of the week, which has 60 slots here. A copy that stops one short would lose
      // it.
      e.CuadroHorario[59] = 'z';
    }
    for (const char* a : {"A1", "A2"}) {
      const int i = Entidad(FichasAulas, NumAulas, a, 100 + NumAulas);
      TEntidad& e = FichasAulas[i];
      Copiar(e.NOMBRE, "Aula");
      Copiar(e.EDIFICIO, "B");
      e.MAXALUM = 25;
      std::memcpy(e.CuadroHorario, semana.data(), semana.size());
      e.CuadroHorario[0] = '3';
      std::memcpy(e.CodigosPref, Codigos("Mp(0,1)").data(), kLongCodigos);
    }

    const int l0 = Linea("MAT", "1A", "P1", {"A1"});
    TAsignatura& a0 = Asignaturas[l0];
    Copiar(a0.NHORAS, "3");
    Copiar(a0.SESI, "1.1.1");
    Copiar(a0.SESICON, "1");
    a0.NALUM = 25;
    a0.TIPO = 'G';
    a0.EDIFICIO = 'B';
    a0.NCON = 5;
    std::memcpy(a0.CodigosPref, Codigos("Lx(1,3)").data(), kLongCodigos);
    // Two rooms on one line cannot be held as a single index, so Aula resolves to kVarios. This is
    // the line that exercises that case.
    const int l1 = Linea("LEN", "1B", "P2", {"A1", "A2"});
    // The byte 0xBD is the one the key filter at the end of these tests puts in place of a typed
    // quote. It has to pass through the tables unchanged.
    Copiar(Asignaturas[l1].NHORAS, "2\xBD");
    Copiar(Asignaturas[l1].SESI, "1\xBD.1");
    Copiar(Asignaturas[l1].SESICON, "1");
    Asignaturas[l1].NCON = 5;
    // The teacher "*" resolves to kVarios and the missing rooms to none, so this line covers both
    // special numbers of the table.
    const int l2 = Linea("MAT", "1B", "*", {});
    Copiar(Asignaturas[l2].ACTIV, "TUT");
    Copiar(Asignaturas[l2].NHORAS, "1");
    Copiar(Asignaturas[l2].SESI, "1");
    Asignaturas[l2].NCONFLEX = 7;
    Asignaturas[l2].NIVELCON = 2;

    TAsigProf& r0 = AsigProfs[NumAsigProf++];
    r0.Indice = 0;
    Copiar(r0.ASIG, "MAT");
    Copiar(r0.NIVEL, "1ESO");
    Copiar(r0.CURSO, "1");
    const char* profes[] = {"P1", "P2", "P3"};
    // Fills all ten teacher slots by cycling through three names. The last one, k = 9, takes
    // profes[0], which is P1, with the count 10; the checks on PR10 and NGR10 rely on this.
    for (int k = 0; k < 10; ++k) {
      Copiar(r0.PR[k], profes[k % 3]);
      r0.NGR[k] = static_cast<std::uint8_t>(k + 1);
    }
    TAsigProf& r1 = AsigProfs[NumAsigProf++];
    r1.Indice = 1;
    Copiar(r1.ASIG, "LEN");
    Copiar(r1.NIVEL, "2BAC");
    Copiar(r1.CURSO, "2");
    Copiar(r1.PR[0], "P2");
    // The indices as the readers resolve them.
    for (TAsigProf* r : {&r0, &r1}) {
      // The round trip compares whole records, so the school must already hold what reading would
      // compute. These are the positions of MAT and LEN.
      r->NombreAsig = r == &r0 ? 0 : 1;
      // The digit after the P gives the index: "P3" yields '3' - '1' = 2. Empty slots are skipped
      // and keep the value they had.
      for (int k = 0; k < 10; ++k)
        if (r->PR[k][0]) r->Profesores[k] = r->PR[k][1] - '1';
    }
    Asignaturas[l2].Actividad = 2;  // as the line reader resolves it
    // The code resolution switches the indeterminate options on; the tests set them.
    const int profIndet = UsarProfIndet, aulaIndet = UsarAulaIndet;
    // A failed ASSERT returns from this helper only, not from the test that called it, so the test
    // would carry on with a partly prepared school.
    ASSERT_EQ(AsignaClav(), 1);
    // Puts back the values from before the resolution. A test that wants the pseudo-rows sets both
    // options before calling LlenarEscuela, and the others would find an extra row if the options
    // stayed on.
    UsarProfIndet = profIndet;
    UsarAulaIndet = aulaIndet;
  }

  void EscribirTodo() {
    EscribirTablaNomAsg();
    EscribirTablaProf();
    EscribirTablaGrup();
    EscribirTablaAula();
    EscribirTablaConex();
    EscribirTablaAsig();
    EscribirTablaAsigProf();
  }

  // Names, teachers, groups and rooms come before the lines and the teacher–subject rows, because
  // those two readers turn abbreviations into indices of records that must already be loaded. The
  // connection table has no reader here.
  void LeerTodo() {
    LeerTablaNomAsg();
    LeerTablaProf();
    LeerTablaGrup();
    LeerTablaAula();
    LeerTablaAsig();
    LeerTablaAsigProf();
  }

};

// Takes a copy by value, so the records survive the emptying or rereading of the global arrays.
template <typename T>
std::vector<T> Copia(const T* registros, int n) {
  return std::vector<T>(registros, registros + n);
}

// Compares records byte by byte, so whatever lies after the end of a text counts as well, not just
// the visible value. Only the records in antes are visited; a changed count has to be checked
// separately. The message dereferences the mismatch position, which is valid because gtest
// evaluates it only on failure, when the position lies inside the record.
template <typename T>
void MismosRegistros(const std::vector<T>& antes, const T* despues, const char* clase) {
  for (std::size_t i = 0; i < antes.size(); ++i) {
    const auto* a = reinterpret_cast<const unsigned char*>(&antes[i]);
    const auto* b = reinterpret_cast<const unsigned char*>(&despues[i]);
    const auto par = std::mismatch(a, a + sizeof(T), b);
    EXPECT_EQ(par.first, a + sizeof(T)) << clase << " " << i << ": byte " << (par.first - a)
                                        << " was " << int(*par.first) << ", is " << int(*par.second);
  }
}

// ---------------------------------------------------------------------------------------
// Round trip

TEST_F(Transferencia, IdaYVueltaDevuelveLosMismosRegistros) {
  LlenarEscuela();
  const auto nombres = Copia(NombresAsig, NumNombresAsig);
  const auto profes = Copia(FichasProfesores, NumProfesores);
  const auto grupos = Copia(FichasGrupos, NumGrupos);
  const auto aulas = Copia(FichasAulas, NumAulas);
  const auto lineas = Copia(Asignaturas, NumAsignaturas);
  const auto asigProfs = Copia(AsigProfs, NumAsigProf);

  EscribirTodo();
  // Without this step the comparison would pass even if the readers did nothing, since the
  // original records would still be in place.
  VaciarModelo();
  LeerTodo();

  EXPECT_EQ(NumNombresAsig, 3);
  EXPECT_EQ(NumProfesores, 3);
  EXPECT_EQ(NumGrupos, 2);
  EXPECT_EQ(NumAulas, 2);
  EXPECT_EQ(NumAsignaturas, 3);
  EXPECT_EQ(NumAsigProf, 2);
  MismosRegistros(nombres, NombresAsig, "nombre");
  MismosRegistros(profes, FichasProfesores, "profesor");
  MismosRegistros(grupos, FichasGrupos, "grupo");
  MismosRegistros(aulas, FichasAulas, "aula");
  MismosRegistros(lineas, Asignaturas, "linea");
  MismosRegistros(asigProfs, AsigProfs, "asigprof");
  EXPECT_EQ(Asignaturas[1].Aula, kVarios);
  EXPECT_EQ(Asignaturas[2].Profesor, kVarios);
  // The connections are rebuilt from the lines that were read.
  EXPECT_NE(RefConexiones[5].Lista, nullptr);
  EXPECT_NE(RefConexiones[7].Lista, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RepartosAsig[i].N, i + 1);
  // This is the position of the row in the table, counted from 1, and not the teacher's N: record
  // 2 has N 30 and sits in row 3.
  EXPECT_EQ(NumFilaProf[2], 3);
  EXPECT_EQ(NumFilaAsigProf[1], 2);
}

TEST_F(Transferencia, LasTablasLlevanLasFormasDeTexto) {
  LlenarEscuela();
  NombresAsig[1].COLORFONDO = 16777215;  // never set: the palette colour of its position
  NombresAsig[1].ESTILOFOND = 9;
  Conexiones[7].Color = 16777215;
  Conexiones[7].EstiloFondo = 8;
  EscribirTodo();

  const auto nombres = Filas(M().TablaNomAsg);
  ASSERT_EQ(nombres.size(), 3u);
  EXPECT_EQ(nombres[0].at("COLORFONDO"), std::to_string(0x112233));
  EXPECT_EQ(nombres[0].at("COLORFUENT"), std::to_string(0x445566));
  EXPECT_EQ(nombres[1].at("COLORFONDO"), std::to_string(ColorConexion(1)));
  // The writer corrects the record in the model as well as the row, so table and model agree
  // afterwards. The connections are checked for the same effect below.
  EXPECT_EQ(NombresAsig[1].COLORFONDO, ColorConexion(1));
  EXPECT_EQ(NombresAsig[1].ESTILOFOND, 0);
  // For names, N is the position plus one: record 2 gives 3.
  EXPECT_EQ(nombres[2].at("N"), "3");
  EXPECT_EQ(nombres[2].at("ACTIV"), "1");

  const auto profes = Filas(M().TablaProf);
  ASSERT_EQ(profes.size(), 3u);
  EXPECT_EQ(profes[0].at("PREF"), "Lx(1,3)");
  // Four slots set by hand and 56 dots make the 60 of the week. They all fit in CUAD1, so CUAD2
  // stays empty.
  EXPECT_EQ(profes[0].at("CUAD1"), "xxpz" + std::string(56, '.'));
  EXPECT_EQ(profes[0].at("CUAD2"), "");
  EXPECT_EQ(profes[0].at("N"), "10");
  EXPECT_EQ(profes[0].at("DEPART"), "CIENCIAS");
  const auto grupos = Filas(M().TablaGrup);
  EXPECT_EQ(grupos[1].at("GRUPO"), "B");
  EXPECT_EQ(grupos[1].at("NIVEL"), "1ESO");
  EXPECT_EQ(grupos[1].at("TUTOR"), "P1");

  const auto lineas = Filas(M().TablaAsig);
  ASSERT_EQ(lineas.size(), 3u);
  const Fila& l0 = lineas[0];
  // Connection numbers are written with three digits, 5 as "005", while an unset number is written
  // as an empty field and not as zeros.
  EXPECT_EQ(l0.at("NCON"), "005");
  EXPECT_EQ(l0.at("NCONFLEX"), "");
  EXPECT_EQ(l0.at("NALUM"), "25");
  EXPECT_EQ(l0.at("TIPO"), "G");
  EXPECT_EQ(l0.at("EDIFICIO"), "B");
  EXPECT_EQ(l0.at("PREF"), "Lx(1,3)");
  // These three columns hold the N of the entity, not its index: P1 and 1A are both at index 0
  // with N 10, and A1 has N 100.
  EXPECT_EQ(l0.at("PROFN"), "10");
  EXPECT_EQ(l0.at("GRUPN"), "10");
  EXPECT_EQ(l0.at("AULAN"), "100");
  EXPECT_EQ(lineas[1].at("AULAN"), "29998");  // two rooms
  EXPECT_EQ(lineas[1].at("NHORAS"), "2\xBD");
  EXPECT_EQ(lineas[2].at("PROFN"), "29998");  // teacher "*"
  // Two reserved numbers are told apart: 29999 when the line has no room and 29998 when it has
  // several or is indeterminate.
  EXPECT_EQ(lineas[2].at("AULAN"), "29999");
  EXPECT_EQ(lineas[2].at("NCONFLEX"), "007");
  EXPECT_EQ(lineas[2].at("NIVELCON"), "2");
  EXPECT_EQ(lineas[2].at("NALUM"), "");  // 0
  EXPECT_EQ(lineas[2].at("ACTIV"), "TUT");

  const auto asigProf = Filas(M().TablaAsigProf);
  ASSERT_EQ(asigProf.size(), 2u);
  EXPECT_EQ(asigProf[0].at("PR10"), "P1");
  EXPECT_EQ(asigProf[0].at("NGR10"), "10");
  EXPECT_EQ(asigProf[1].at("NGR1"), "");  // 0
  EXPECT_EQ(asigProf[1].at("N"), "2");

  const auto conex = Filas(M().TablaConex);
  // Only connections that some line uses get a row: 5 through NCON and 7 through NCONFLEX.
  ASSERT_EQ(conex.size(), 2u);
  EXPECT_EQ(conex[0].at("ABREV"), "005");
  EXPECT_EQ(conex[0].at("COLORFONDO"), std::to_string(ColorConexion(5)));
  EXPECT_EQ(conex[1].at("ABREV"), "007");
  EXPECT_EQ(conex[1].at("COLORFONDO"), std::to_string(ColorConexion(7)));
  EXPECT_EQ(conex[1].at("ESTILOFOND"), "0");
  EXPECT_EQ(Conexiones[7].Color, ColorConexion(7));
  EXPECT_EQ(Conexiones[7].EstiloFondo, 0);

  // The loading flag has to be down once the writers finish. The structure table ends closed,
  // whereas the line table and the teacher list end open.
  EXPECT_FALSE(M().CargandoTablas);
  EXPECT_TRUE(M().TablaAsig.Active());
  EXPECT_FALSE(M().TablaAsigEstruct.Active());
  EXPECT_TRUE(M().TablaProfList.Active());
}

// The week's slots split at 200 between CUAD1 and CUAD2, both ways.
TEST_F(Transferencia, ElPatronSeRepartePorCuad1YCuad2) {
  // The expected lengths show two slots per day and hour: 5 x 20 gives 200, which just fills
  // CUAD1; 7 x 15 gives 210, leaving 10 for CUAD2; 7 x 20 gives 280, leaving 80.
  struct Caso { int dias, horas; std::size_t cuad2; };
  for (const Caso c : {Caso{5, 20, 0}, Caso{7, 15, 10}, Caso{7, 20, 80}}) {
    NumDias = c.dias;
    NumHoras = c.horas;
    // Each case starts from an empty model with the new week size, so P1 is the only teacher and
    // its row is the first.
    VaciarModelo();
    const int p = Entidad(FichasProfesores, NumProfesores, "P1", 10);
    std::string patron;
    // The pattern repeats every four slots, so a split that is off by one, two or three slots
    // changes the text and fails.
    for (int k = 0; k < kCasillas; ++k) patron += "xpz."[k % 4];
    std::memcpy(FichasProfesores[p].CuadroHorario, patron.data(), kCasillas);
    EscribirTablaProf();
    const Fila fila = Filas(M().TablaProf).at(0);
    EXPECT_EQ(fila.at("CUAD1"), patron.substr(0, 200)) << c.dias << "x" << c.horas;
    EXPECT_EQ(fila.at("CUAD2"), patron.substr(200, c.cuad2)) << c.dias << "x" << c.horas;

    // The mark '?' does not occur in the pattern. It shows which slots the reader wrote and which
    // it left alone; otherwise the old contents would satisfy the check by themselves.
    std::memset(FichasProfesores[p].CuadroHorario, '?', kCasillas);
    LeerTablaProf();
    EXPECT_EQ(std::string(FichasProfesores[p].CuadroHorario, CasillasSemana()),
              patron.substr(0, CasillasSemana()));
    // Slots beyond the week keep what they held.
    if (CasillasSemana() < kCasillas) {
      EXPECT_EQ(FichasProfesores[p].CuadroHorario[kCasillas - 1], '?');
    }
  }
}

// ---------------------------------------------------------------------------------------
// Pseudo-rows and the empty model

TEST_F(Transferencia, LasPseudoFilasSeEscribenYNoSeLeen) {
  // Must come before LlenarEscuela, which gives the options back the values they had on entry.
  UsarProfIndet = UsarAulaIndet = 1;
  LlenarEscuela();
  EscribirTodo();
  const auto profes = Filas(M().TablaProf);
  ASSERT_EQ(profes.size(), 4u);
  // The ID is the same number the lines carry in PROFN for the teacher "*", and the room row
  // matches AULAN likewise. The readers skip these rows, so the counts below stay at 3 and 2.
  EXPECT_EQ(profes[3].at("ID"), "29998");
  EXPECT_EQ(profes[3].at("N"), "0");
  EXPECT_EQ(profes[3].at("ABREV"), "*");
  EXPECT_EQ(profes[3].at("NOMBRE"), "***Asig. con Prof. indeterminado***");
  const auto aulas = Filas(M().TablaAula);
  ASSERT_EQ(aulas.size(), 3u);
  EXPECT_EQ(aulas[2].at("ID"), "29998");
  EXPECT_EQ(aulas[2].at("NOMBRE"), "***Asig. con Aula indeterminada***");

  LeerTablaProf();
  LeerTablaAula();
  EXPECT_EQ(NumProfesores, 3);
  EXPECT_EQ(NumAulas, 2);
}

TEST_F(Transferencia, ModeloVacioDejaLasTablasVacias) {
  EscribirTodo();
  for (Tabla* t : {&M().TablaNomAsg, &M().TablaProf, &M().TablaGrup, &M().TablaAula,
                   &M().TablaAsig, &M().TablaAsigProf, &M().TablaConex})
    EXPECT_TRUE(Filas(*t).empty()) << t->TableName;

  // The pseudo-rows depend on the options alone, so they are written even when the model has no
  // teacher or room.
  UsarProfIndet = UsarAulaIndet = 1;
  EscribirTablaProf();
  EscribirTablaAula();
  EXPECT_EQ(Filas(M().TablaProf).size(), 1u);
  EXPECT_EQ(Filas(M().TablaAula).size(), 1u);
}

// ---------------------------------------------------------------------------------------
// Rows as an import leaves them

TEST_F(Transferencia, LineasImportadasSeNormalizan) {
  LlenarEscuela();
  EscribirTablaAsig();
  Tabla& t = M().TablaAsig;
  const int antes = t.RecordCount();
  // Rooms out of place, connection numbers as typed, bad numbers and unknown codes.
  FilaTabla(t, 10, {{"N", "4"}, {"ASIG", "XX"}, {"GRUP", "1*"}, {"PROF", "QQ"},
                    {"AULA1", "A1"}, {"AULA3", "B2"}, {"NCON", "5"}, {"NCONFLEX", "abc"},
                    {"NIVELCON", "21"}, {"NALUM", "x1"}});
  FilaTabla(t, 11, {{"N", "5"}, {"ASIG", "LEN"}, {"GRUP", "1A"}, {"PROF", "P3"},
                    {"AULA2", "A2"}, {"NCON", "0"}, {"NALUM", "-4"}, {"ACTIV", "ZZ"}});
  // Rows naming no line of the capacity are passed over.
  for (int id : {-1, CapAsignaturas, kVarios}) FilaTabla(t, id, {{"ASIG", "MAT"}});
  ASSERT_EQ(t.RecordCount(), antes + 5);

  ClavesPendientes = 0;  // the line reader's own resolution, without AsignaClav's
  LeerTablaAsig();
  // The count is one past the highest index read, not the number of rows: the last row names
  // record 11, which gives 12, although records 3 to 9 have no row.
  EXPECT_EQ(NumAsignaturas, 12);
  const TAsignatura& a = Asignaturas[10];
  // Rooms are moved up over the gaps: the row has AULA1 and AULA3 filled, and the record has slots
  // 0 and 1. Two names make the index kVarios even though B2 is no known room.
  EXPECT_STREQ(a.AULA[0], "A1");
  EXPECT_STREQ(a.AULA[1], "B2");
  EXPECT_STREQ(a.AULA[2], "");
  EXPECT_EQ(a.Aula, kVarios);
  EXPECT_EQ(a.NombreAsig, kNinguno);
  EXPECT_EQ(a.Grupo, kNinguno);  // a pattern names no group
  EXPECT_EQ(a.Profesor, kNinguno);
  // Numbers are judged one by one. "5" is accepted, "abc" and the level "21" become kNinguno, and
  // the student count "x1" becomes 0.
  EXPECT_EQ(a.NCON, 5);
  EXPECT_EQ(a.NCONFLEX, kNinguno);
  EXPECT_EQ(a.NIVELCON, kNinguno);
  EXPECT_EQ(a.NALUM, 0);
  const TAsignatura& b = Asignaturas[11];
  EXPECT_STREQ(b.AULA[0], "A2");
  // The single room A2 resolves to its index 1 after being moved to slot 0. The connection "0"
  // counts as none and the negative student count becomes 0.
  EXPECT_EQ(b.Aula, 1);
  EXPECT_EQ(b.Profesor, 2);
  EXPECT_EQ(b.NCON, kNinguno);
  EXPECT_EQ(b.NALUM, 0);
  EXPECT_EQ(b.Actividad, kNinguno);

  // Every row read is rewritten in its normalised form.
  std::map<std::string, Fila> porId;
  // Keyed by ID because the position of a row says nothing about which record it belongs to.
  for (const Fila& f : Filas(t)) porId[f.at("ID")] = f;
  EXPECT_EQ(porId["10"].at("AULA0"), "A1");
  EXPECT_EQ(porId["10"].at("AULA1"), "B2");
  EXPECT_EQ(porId["10"].at("AULA3"), "");
  EXPECT_EQ(porId["10"].at("AULAN"), "29998");
  EXPECT_EQ(porId["10"].at("NCON"), "005");
  EXPECT_EQ(porId["10"].at("NCONFLEX"), "abc");  // out of range: left as typed
  EXPECT_EQ(porId["11"].at("AULA0"), "A2");
  // The columns with the N values are filled in from the resolved entities: room A2 has 101 and
  // teacher P3 has 30, neither of which was in the imported row.
  EXPECT_EQ(porId["11"].at("AULAN"), "101");
  EXPECT_EQ(porId["11"].at("PROFN"), "30");
  EXPECT_EQ(porId["11"].at("NCON"), "0");
  // Reading leaves the line table as the current one, which is what the reading of single rows
  // works on.
  EXPECT_EQ(TablaActualTransferencia, &t);
  EXPECT_TRUE(M().TablaAsigEstruct.Active());
  EXPECT_FALSE(M().CargandoTablas);
}

TEST_F(Transferencia, UnaLineaConProfesorIndeterminadoCompletaAsigProf) {
  LlenarEscuela();
  EscribirTablaAsig();
  FilaTabla(M().TablaAsig, 3, {{"N", "4"}, {"ASIG", "LEN"}, {"GRUP", "1A"}, {"PROF", "*"}});
  // Setting the count to 0 is not enough; each record must also be marked free through Indice, or
  // the old rows would still look occupied.
  NumAsigProf = 0;
  for (int i = 0; i < CapAsigProf; ++i) AsigProfs[i].Indice = kNinguno;
  LeerTablaAsig();
  EXPECT_EQ(Asignaturas[3].Profesor, kVarios);
  bool hay = false;
  // The level and course come from group 1A, since the line itself names only the subject and the
  // group. The whole list is searched because the position of the new row is not part of what is
  // promised.
  for (int i = 0; i < NumAsigProf; ++i)
    hay = hay || (AsigProfs[i].NombreAsig == 1 && std::string(AsigProfs[i].NIVEL) == "1ESO" &&
                  std::string(AsigProfs[i].CURSO) == "1");
  EXPECT_TRUE(hay);
}

// An open line table without rows makes the reader stop early: the lines keep their bytes and the
// frames are not placed again. An empty teacher table behaves differently, as its count drops to
// 0.
TEST_F(Transferencia, AsigVaciaDejaLasLineasComoEstaban) {
  LlenarEscuela();
  const auto lineas = Copia(Asignaturas, NumAsignaturas);
  M().TablaAsig.Open();
  int colocados = 0;
  ServiciosValidacion.ColocarMarcos = [&] { ++colocados; };
  LeerTablaAsig();
  EXPECT_EQ(NumAsignaturas, 3);
  MismosRegistros(lineas, Asignaturas, "linea");
  EXPECT_EQ(colocados, 0);
}

TEST_F(Transferencia, LeerFilaAsigFueraDeLaCapacidadNoHaceNada) {
  LlenarEscuela();
  EscribirTablaAsig();
  TablaActualTransferencia = &M().TablaAsig;
  const auto lineas = Copia(Asignaturas, NumAsignaturas);
  // The values lie just below the range, at the first position past it, and at the reserved number
  // used for several. Both the reading and the rewriting of a row must ignore them.
  for (int id : {-1, CapAsignaturas, kVarios}) {
    LeerFilaAsig(id);
    ActualizarFilaAsig(id, true);
  }
  TablaActualTransferencia = nullptr;  // no frame table: nothing to read
  LeerFilaAsig(0);
  MismosRegistros(lineas, Asignaturas, "linea");
  EXPECT_EQ(NumAsignaturas, 3);
}

TEST_F(Transferencia, NombresImportados) {
  LlenarEscuela();
  EscribirTablaNomAsg();
  Tabla& t = M().TablaNomAsg;
  // The name of line 2's activity says it is none; a name with bad values; a row outside.
  t.SetIndexName("");
  t.First();
  t.Next();
  t.Next();
  M().CargandoTablas = 1;
  t.Edit();
  t.FieldByName("ACTIV").SetAsInteger(0);
  t.Post();
  M().CargandoTablas = 0;
  FilaTabla(t, 7, {{"N", "4"}, {"ABREV", "FIS"}, {"POND", "300"}, {"COLORFONDO", "rojo"},
                   {"COLORFUENT", "99999999999"}, {"ESTILOFOND", "3"}});
  FilaTabla(t, CapNombresAsig, {{"ABREV", "NO"}});
  // The first name's row is deleted: its record is freed.
  t.First();
  // The handler is taken off for this deletion because the event also rewrites the line table.
  // Here only a missing row is wanted, so that the reader alone has to free the record.
  const auto evento = t.BeforeDelete;
  t.BeforeDelete = nullptr;
  t.Delete();
  t.BeforeDelete = evento;

  LeerTablaNomAsg();
  EXPECT_EQ(NombresAsig[0].Indice, kNinguno);
  EXPECT_EQ(NombresAsig[2].ACTIV, 1);
  EXPECT_EQ(NumNombresAsig, 8);
  const TNombreAsig& f = NombresAsig[7];
  EXPECT_STREQ(f.ABREV, "FIS");
  // The imported 300 is limited to 255, the largest value of a byte.
  EXPECT_EQ(f.POND, 255);
  EXPECT_EQ(NumFilaNomAsg[7], 4);
  // Colours that are no number read as never set and are written with the defaults.
  EXPECT_EQ(f.COLORFONDO, 16777215);
  EscribirTablaNomAsg();
  EXPECT_EQ(NombresAsig[7].COLORFONDO, ColorConexion(7));
  // The text "99999999999" does not fit a 32-bit integer, so the font colour counts as never set.
  // Its default is 0, while the background takes the palette colour of position 7.
  EXPECT_EQ(NombresAsig[7].COLORFUENT, 0);
}

TEST_F(Transferencia, EntidadesImportadas) {
  LlenarEscuela();
  // A group table without rows changes nothing.
  const auto grupos = Copia(FichasGrupos, NumGrupos);
  LeerTablaGrup();
  EXPECT_EQ(NumGrupos, 2);
  MismosRegistros(grupos, FichasGrupos, "grupo");

  // An empty teacher table leaves no teacher counted but the records in place.
  M().TablaProf.Open();
  LeerTablaProf();
  EXPECT_EQ(NumProfesores, 0);
  EXPECT_STREQ(FichasProfesores[0].ABREV, "P1");

  // A short pattern leaves zero bytes up to the end of the week; long texts are cut.
  const std::string nombre(40, 'n');
  FilaTabla(M().TablaAula, 4, {{"N", "7"}, {"ABREV", "LAB"}, {"CUAD1", "xx"},
                               {"EDIFICIO", "C"}, {"NOMBRE", nombre.c_str()}});
  FilaTabla(M().TablaAula, -3, {{"ABREV", "NO"}});
  LeerTablaAula();
  // The only valid row has ID 4, so the count becomes 5. Its N of 7 plays no part, nor does it in
  // the row position checked at the end, which is 1.
  EXPECT_EQ(NumAulas, 5);
  const TEntidad& e = FichasAulas[4];
  // Both strings are built with a length of 3, because the byte under test is a zero and would
  // otherwise end the comparison early.
  EXPECT_EQ(std::string(e.CuadroHorario, 3), std::string("xx\0", 3));
  EXPECT_EQ(e.CuadroHorario[CasillasSemana() - 1], '\0');
  EXPECT_EQ(std::string(e.NOMBRE), nombre);
  EXPECT_STREQ(e.EDIFICIO, "C");
  EXPECT_EQ(NumFilaAula[4], 1);
}

TEST_F(Transferencia, FilasDeAsigProfImportadas) {
  LlenarEscuela();
  Tabla& t = M().TablaAsigProf;
  // A subject of "-", "." or nothing marks a row without content. All three name record 5, which
  // has to stay free and must not raise the count.
  for (const char* asig : {"-", ".", ""}) FilaTabla(t, 5, {{"N", "1"}, {"ASIG", asig}});
  // Each column pair tries one case, and PR1 corresponds to slot 0. The "*" is dropped together
  // with its count; P2 keeps index 1 and count 7; the unknown QQ keeps its text but loses its
  // count; P3 is resolved although its count "zz" reads as 0.
  FilaTabla(t, 3, {{"N", "2"}, {"ASIG", "MAT"}, {"NIVEL", "1ESO"}, {"PR1", "*"},
                   {"NGR1", "4"}, {"PR2", "P2"}, {"NGR2", "7"}, {"PR3", "QQ"}, {"NGR3", "5"},
                   {"PR4", "P*"}, {"NGR4", "3"}, {"PR5", "P3"}, {"NGR5", "zz"}});
  FilaTabla(t, CapAsigProf, {{"ASIG", "MAT"}});
  LeerTablaAsigProf();
  EXPECT_EQ(NumAsigProf, 4);
  EXPECT_EQ(AsigProfs[5].Indice, kNinguno);
  const TAsigProf& r = AsigProfs[3];
  EXPECT_EQ(r.Indice, 3);
  EXPECT_EQ(r.NombreAsig, 0);
  EXPECT_EQ(NumFilaAsigProf[3], 2);
  EXPECT_STREQ(r.PR[0], "");
  EXPECT_EQ(r.Profesores[0], kNinguno);
  EXPECT_EQ(r.NGR[0], 0);
  EXPECT_EQ(r.Profesores[1], 1);
  EXPECT_EQ(r.NGR[1], 7);
  EXPECT_STREQ(r.PR[2], "QQ");
  EXPECT_EQ(r.Profesores[2], kNinguno);
  EXPECT_EQ(r.NGR[2], 0);
  EXPECT_EQ(r.Profesores[3], kNinguno);  // a pattern names no teacher
  EXPECT_EQ(r.Profesores[4], 2);
  EXPECT_EQ(r.NGR[4], 0);
}

// ---------------------------------------------------------------------------------------
// The hooks of the frame and of the table events

TEST_F(Transferencia, LosGanchosDelMarcoSeLlaman) {
  LlenarEscuela();
  std::vector<std::string> llamadas;
  // A second handle on the same table as TablaProf, standing for a grid of the solution frames. It
  // has to be open when the hook is asked for it and open again when the writer returns.
  Tabla solucion(M().TablaProf.DatabaseName, M().TablaProf.TableName);
  solucion.Open();
  ServiciosTransferencia.TablasMarcosSoluc = [&](int tipo) {
    llamadas.push_back("soluc" + std::to_string(tipo));
    EXPECT_TRUE(solucion.Active());
    return std::vector<Tabla*>{&solucion};
  };
  ServiciosTransferencia.GuardarFiltroAsig = [&] { llamadas.push_back("guardar"); };
  ServiciosFiltroAsig.VaciarDialogoFiltro = [&] { llamadas.push_back("vaciar"); };
  ServiciosTransferencia.RestaurarFiltroAsig = [&] { llamadas.push_back("restaurar"); };
  ServiciosTransferencia.ConstruirFiltroAsig = [&] { llamadas.push_back("filtro"); };
  ServiciosTransferencia.MostrarRejillaConex = [&](bool v) { llamadas.push_back(v ? "conex" : "sin"); };
  ServiciosValidacion.ColocarMarcos = [&] { llamadas.push_back("colocar"); };

  EscribirTablaProf();
  EXPECT_TRUE(solucion.Active());
  EscribirTablaAsig();
  EscribirTablaConex();
  LeerTablaAsig();
  // The whole list is compared, so an extra, missing or misplaced call fails. The filter is saved
  // before its dialog is emptied and restored before it is built again, and the frames are placed
  // last, once the lines are in.
  EXPECT_EQ(llamadas, (std::vector<std::string>{"soluc2", "conex", "guardar", "vaciar",
                                                "restaurar", "filtro", "colocar"}));
}

TEST_F(Transferencia, LosEventosDeLasTablasLleganALasCopias) {
  LlenarEscuela();
  EscribirTodo();
  // A new teacher row takes the first free record and is read into it.
  M().TablaProf.Append();
  EXPECT_EQ(NumProfesores, 4);
  EXPECT_EQ(FichasProfesores[3].Indice, 3);
  // The new teacher gets N 40, following the 10, 20 and 30 already in use.
  EXPECT_EQ(FichasProfesores[3].N, 40);
  // Deleting a subject name rewrites asig.dbf without it.
  Tabla& nombres = M().TablaNomAsg;
  nombres.SetIndexName("");
  nombres.First();
  nombres.Delete();
  const auto lineas = Filas(M().TablaAsig);
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_EQ(lineas[0].at("ASIG"), "-");
  EXPECT_EQ(lineas[1].at("ASIG"), "LEN");
}

// ---------------------------------------------------------------------------------------
// Key filter of the line grids

TEST(FiltroTeclas, SoloPasaLoQueCadaCampoAdmite) {
  // Each case gives the field, the typed key and what must be left of it, where 0 means the key is
  // swallowed. The number fields take digits and backspace; a quote turns into the 0xBD byte only
  // in fields such as NHORAS and SESI; text fields such as PROF leave it as typed.
  struct Caso { const char* campo; char tecla; char resultado; };
  const Caso casos[] = {
      {"NALUM", '7', '7'},     {"NALUM", 'a', 0},        {"NCON", ' ', 0},
      {"NCONFLEX", '.', 0},    {"NCON", '\b', '\b'},     {"NHORAS", '"', '\xBD'},
      {"NHORAS", '.', 0},      {"SESI", '.', '.'},       {"SESI", '"', '\xBD'},
      {"SESI", '(', 0},        {"SESICON", '(', '('},    {"SESICON", ')', ')'},
      {"SESICON", ' ', 0},     {"ASIG", ' ', ' '},       {"PROF", '"', '"'},
  };
  for (const Caso& c : casos) {
    // The filter changes the key through its reference, so it works on a copy and the table of
    // cases stays constant.
    char tecla = c.tecla;
    DBGridAsigKeyPress(c.campo, tecla);
    EXPECT_EQ(tecla, c.resultado) << c.campo << " '" << c.tecla << "'";
  }
}

}  // namespace
