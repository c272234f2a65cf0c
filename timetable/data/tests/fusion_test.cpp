// Merging two data files written from schools built in code.
#include <gmock/gmock.h>

#include <functional>

#include "timetable/data/fusion.h"
#include "timetable/data/tests/escuela_datos.h"

using plataforma::DialogosGuion;
using ::testing::HasSubstr;

namespace {

// Sessions of the fixture school: s0, s1 line 0 (one chain), s2 line 1, s3 and s4 lines 2
// and 3 in connection 5.
constexpr int kSesionesEscuela = 5;

}  // namespace

// Fixture for merges: a test writes two variants of the same school with Escribir, sets the
// starting hours with Comienzos and runs Fundir, whose result replaces the global model. A test
// that changes h1 or h2 must do so before Comienzos, which copies them. Sessions of the second
// file are found from index kSesionesEscuela on.
class Fusion : public EscuelaDatos {
 protected:
  // Writes the fixture school with horas hours a day, changed by ajustar, to nombre.
  std::string Escribir(const char* nombre, int horas, const std::function<void()>& ajustar = {}) {
    // The model is global and still holds the previous school, so it is emptied and the header
    // values are set again. Otherwise a change made by an earlier ajustar, such as Corte1 = 3,
    // could reach the next file. The model stays loaded with the school just written.
    VaciarModelo();
    VaciarSolucion(1);
    NumHoras = horas;
    Corte1 = 0;
    UsarMacrosPref = 0;
    LlenarEscuela();
    // Runs after LlenarEscuela so that its changes are not overwritten, and before the save so
    // that they reach the file.
    if (ajustar) ajustar();
    const std::string ruta = Ruta(nombre);
    EXPECT_EQ(SalvarDatos(ruta.c_str()), 1);
    return ruta;
  }

  // The wizard's defaults: the second file starts after the first.
  void Comienzos(int comienzo2 = 0) {
    fusion.Horas1 = h1;
    fusion.Horas2 = h2;
    fusion.Comienzo1 = 1;
    // 0 means directly after the first file: with h1 = 6 the second starts at hour 7. Hours count
    // from 1.
    fusion.Comienzo2 = comienzo2 ? comienzo2 : h1 + 1;
    fusion.ArchivosComprobados = 2;
    fusion.CalcularCombinado();
  }

  // Returns what TFusion::Fundir returns: 1 when merged, 0 when a file is refused.
  int Fundir() { return fusion.Fundir(ruta1, ruta2); }

  // Record index of the teacher with this code, or -1. Tests look teachers up by code rather than
  // rely on their position after the merge.
  static int Profesor(const char* abrev) {
    for (int i = 0; i < NumProfesores; ++i)
      if (!std::strcmp(FichasProfesores[i].ABREV, abrev)) return i;
    return -1;
  }
  // Counts the records that carry a code; a result above 1 would reveal an entity that was copied
  // instead of merged.
  static int Cuantos(TEntidad* fichas, int cuenta, const char* abrev) {
    int n = 0;
    for (int i = 0; i < cuenta; ++i) n += !std::strcmp(fichas[i].ABREV, abrev);
    return n;
  }

  DialogosGuion guion;
  TFusion fusion;
  int h1 = 6, h2 = 6;
  std::string ruta1, ruta2;
};

TEST_F(Fusion, SeisYSeisHorasDanUnDiaDeDoceYLasCasillasSeMueven) {
  ruta1 = Escribir("UNO.DAT", 6);
  // An hour is two slots, so a 6-hour day has 12 and this is day 2, slot 4. In the merged 24-slot
  // day the second file begins 12 slots later, which gives 2 × 24 + 4 + 12 = 2 × 24 + 16.
  ruta2 = Escribir("DOS.DAT", 6, [] { Sesiones[2].Casilla = 2 * 12 + 4; });
  Comienzos();
  EXPECT_EQ(fusion.FinalComb, 12);
  ASSERT_EQ(Fundir(), 1);
  EXPECT_EQ(NumHoras, 12);
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(UltimaSesion, 2 * kSesionesEscuela - 1);
  EXPECT_EQ(Sesiones[kSesionesEscuela + 2].Casilla, 2 * 24 + 16);
  EXPECT_EQ(Sesiones[2].Casilla, 14 + 12);  // day 1, half 2 of file 1: 1 × 24 + 2
  // The second file's session occupies its group and teacher at its new slot.
  const TSesion& s = Sesiones[kSesionesEscuela + 2];
  EXPECT_EQ(CeldasGrupos[s.Grupo][2 * 24 + 16], kSesionesEscuela + 2);
  // Its chain links follow the sessions of the first file.
  EXPECT_EQ(Sesiones[kSesionesEscuela].Enlace, kSesionesEscuela + 1);
  // A merge that succeeds must not have opened a dialog the script did not foresee.
  EXPECT_THAT(guion.Inesperadas(), ::testing::IsEmpty());
}

// Hours 15 to 24 would be needed, since 14 + 10 = 24. FinalComb keeps that 24, while the merged
// day stops at 20 hours, or 40 slots, and what falls beyond is left out.
TEST_F(Fusion, UnComienzoEnLaHoraQuinceConDiezHorasDaVeinteHorasYDejaFueraLasUltimas) {
  h2 = 10;
  ruta1 = Escribir("UNO.DAT", 6);
  ruta2 = Escribir("DOS.DAT", 10, [] {
    Sesiones[2].Casilla = 12;       // hour 7 of its day: hour 21 of the merged day
    Sesiones[3].Casilla = 20 + 2;   // day 1, hour 2: hour 16
    Sesiones[4].Casilla = 20 + 2;
    TEntidad& p = FichasProfesores[0];
    // Slots 0 and 1 move by 14 hours, 28 slots, to 28 and 29. The "pp" at slots 12 and 13 would
    // land on 40 and 41, past the last slot of the day, 39.
    std::memcpy(p.CuadroHorario, "xx..........pp", 14);
    // A code the first file lacks keeps this teacher a separate record, so the shifted pattern can
    // be seen by itself. The lines name teachers by code and have to change with it.
    std::strcpy(p.ABREV, "P9");
    std::strcpy(Asignaturas[0].PROF, "P9");
    std::strcpy(Asignaturas[2].PROF, "P9");
  });
  Comienzos(15);
  EXPECT_EQ(fusion.FinalComb, 24);
  ASSERT_EQ(Fundir(), 1);
  EXPECT_EQ(NumHoras, 20);
  // The session itself is kept, but unplaced.
  EXPECT_EQ(Sesiones[kSesionesEscuela + 2].Casilla, -1);
  // Day 1 starts at slot 40; 28 is the shift and 2 the slot within the old day.
  EXPECT_EQ(Sesiones[kSesionesEscuela + 3].Casilla, 40 + 28 + 2);
  const int p9 = Profesor("P9");
  ASSERT_GE(p9, 0);
  EXPECT_EQ(std::string(FichasProfesores[p9].CuadroHorario, 40),
            std::string(28, '.') + "xx..........");  // the "pp" of hour 21 is dropped
}

TEST_F(Fusion, UnProfesorDeLosDosArchivosEstaUnaVezConElPatronDelPrimero) {
  ruta1 = Escribir("UNO.DAT", 6);
  // Differs from the "xxpp" of the fixture, so the check below tells which file's pattern was
  // kept.
  ruta2 = Escribir("DOS.DAT", 6, [] { std::memcpy(FichasProfesores[1].CuadroHorario, "pppp", 4); });
  Comienzos();
  ASSERT_EQ(Fundir(), 1);
  EXPECT_EQ(Cuantos(FichasProfesores, NumProfesores, "P2"), 1);
  EXPECT_EQ(NumProfesores, 2);
  EXPECT_EQ(std::string(FichasProfesores[Profesor("P2")].CuadroHorario, 4), "xxpp");
  // The second file's sessions of P2 name the one merged record.
  EXPECT_EQ(Sesiones[kSesionesEscuela + 2].Profesor, Profesor("P2"));
}

TEST_F(Fusion, UnaConexionDeLosDosArchivosSeRenumeraEnElSegundo) {
  ruta1 = Escribir("UNO.DAT", 6);
  ruta2 = Escribir("DOS.DAT", 6);
  Comienzos();
  ASSERT_EQ(Fundir(), 1);
  // Both files hold the same four lines, yet they are not joined: the hours do not overlap.
  // Compare the test with Comienzos(1), where equal lines become one.
  ASSERT_EQ(NumAsignaturas, 8);
  EXPECT_EQ(Asignaturas[2].NCON, 5);
  EXPECT_EQ(Asignaturas[3].NCON, 5);
  // Connection 1 is the smallest number the first file does not use.
  EXPECT_EQ(Asignaturas[6].NCON, 1);
  EXPECT_EQ(Asignaturas[7].NCON, 1);
  EXPECT_EQ(Sesiones[kSesionesEscuela + 3].Conexion, 1);
  EXPECT_EQ(Sesiones[kSesionesEscuela + 4].Conexion, 1);
  EXPECT_EQ(Sesiones[3].Conexion, 5);
}

TEST_F(Fusion, LosRecreosSeCombinan) {
  ruta1 = Escribir("UNO.DAT", 6, [] { Corte1 = 3; });
  ruta2 = Escribir("DOS.DAT", 6, [] { Corte1 = 3; });
  Comienzos();
  ASSERT_EQ(Fundir(), 1);
  EXPECT_EQ(Corte1, 3);
  // The second file's break after its hour 3 moves by 6 hours: 3 + 6 = 9. Two breaks split the day
  // into three bands.
  EXPECT_EQ(Corte2, 9);
  EXPECT_EQ(Corte3, 0);
  EXPECT_EQ(NumBandas, 3);
}

TEST_F(Fusion, NadaDelConjuntoAnteriorPasaAlResultado) {
  ruta1 = Escribir("UNO.DAT", 6);
  ruta2 = Escribir("DOS.DAT", 6);
  // The data set loaded before the merge.
  NumDias = 7;
  Corte4 = 2;
  MaxHorasProfDia = 9;
  MinHorasProfDia = 1;
  UsarPrGrAs = UsarConexFlex = ColocarEnMediasHoras = 1;
  Comienzos();
  ASSERT_EQ(Fundir(), 1);
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(Corte4, 0);
  EXPECT_EQ(MaxHorasProfDia, 5);
  EXPECT_EQ(MinHorasProfDia, 2);
  EXPECT_EQ(UsarPrGrAs, 0);
  EXPECT_EQ(UsarConexFlex, 0);
  EXPECT_EQ(ColocarEnMediasHoras, 0);
}

TEST_F(Fusion, UnArchivoIlegibleSeRechazaAntesDeVaciarElModelo) {
  ruta1 = Escribir("UNO.DAT", 6);
  const std::string bueno = Escribir("DOS.DAT", 6);
  const std::string bytes = LeerBytes(bueno);
  std::string versionL = bytes;
  // Character 8 of the signature is the version letter. The remaining bytes are unchanged, so the
  // letter alone causes the refusal.
  versionL[8] = 'L';
  EscribirBytes(Ruta("L.DAT"), versionL);
  EscribirBytes(Ruta("CORTO.DAT"), bytes.substr(0, bytes.size() - 10));
  struct Caso {
    std::string ruta;
    const char* mensaje;
  };
  for (const Caso& c : {Caso{Ruta("NOESTA.DAT"), "Imposible abrir archivo. ("},
                        Caso{Ruta("L.DAT"), "Archivo incompatible."},
                        Caso{Ruta("CORTO.DAT"), "Archivo incompatible."}}) {
    SCOPED_TRACE(c.ruta);
    // The loaded data set: the second file's school.
    ASSERT_EQ(LeerDatos(bueno.c_str()), 1);
    // Just the second path is bad. The first file is readable, so the merge must check both before
    // it touches the loaded school.
    ruta2 = c.ruta;
    Comienzos();
    EXPECT_EQ(Fundir(), 0);
    // The script collects the dialogs of all three cases; the last one belongs to this case.
    EXPECT_THAT(guion.Preguntas().back().texto, HasSubstr(c.mensaje));
    EXPECT_EQ(NumProfesores, 2);
    EXPECT_EQ(NumAsignaturas, 4);
    EXPECT_EQ(HayDatos, 1);
  }
}

TEST_F(Fusion, SeGuardanLosComentariosDeLosDosArchivos) {
  ruta1 = Escribir("UNO.DAT", 6);
  ruta2 = Escribir("DOS.DAT", 6, [] {
    // Only the record number changes. The first file keeps the fixture's comment on teacher record
    // 1, so entry 2 below adds a second text for the same teacher, and the merge joins both with a
    // space.
    Comentarios[0].Entidad = 0;  // teacher P1 here
    std::strcpy(Comentarios[0].Texto, "Jefe de estudios");
    Comentarios[1].Tipo = 'G';
    Comentarios[1].Entidad = 1;
    std::strcpy(Comentarios[1].Texto, "Grupo bilingue");
    Comentarios[2].Tipo = 'P';
    Comentarios[2].Entidad = 1;
    std::strcpy(Comentarios[2].Texto, "Y los martes");
  });
  Comienzos();
  ASSERT_EQ(Fundir(), 1);
  std::vector<std::string> textos;
  for (int i = 0; i < NumProfesores + NumGrupos + NumAulas; ++i)
    if (Comentarios[i].Entidad != kNinguno)
      textos.push_back(std::string(1, Comentarios[i].Tipo) + std::to_string(Comentarios[i].Entidad) +
                       ":" + Comentarios[i].Texto);
  EXPECT_THAT(textos, ::testing::UnorderedElementsAre("P1:Solo por la tarde Y los martes",
                                                      "P0:Jefe de estudios", "G1:Grupo bilingue"));
}

TEST_F(Fusion, LasSesionesDeUnaLineaDuplicadaPasanALaLineaQueQueda) {
  ruta1 = Escribir("UNO.DAT", 6);
  ruta2 = Escribir("DOS.DAT", 6, [] { std::strcpy(Asignaturas[1].GRUP, "1B"); });
  Comienzos(1);  // the hours overlap
  ASSERT_EQ(Fundir(), 1);
  // Lines 0, 2 and 3 of the second file duplicate those of the first; line 1 is new.
  ASSERT_EQ(NumAsignaturas, 5);
  EXPECT_STREQ(Asignaturas[4].GRUP, "1B");
  EXPECT_EQ(Sesiones[kSesionesEscuela + 0].Asignatura, 0);
  EXPECT_EQ(Sesiones[kSesionesEscuela + 2].Asignatura, 4);
  EXPECT_EQ(Sesiones[kSesionesEscuela + 3].Asignatura, 2);
  EXPECT_EQ(Sesiones[kSesionesEscuela + 4].Asignatura, 3);
  // Their connection is the kept lines' connection 5, not a number nobody carries.
  EXPECT_EQ(Sesiones[kSesionesEscuela + 3].Conexion, 5);
}

TEST_F(Fusion, UnaCasillaDe280OMasNoSeColoca) {
  VaciarModelo();
  VaciarSolucion(1);
  // 7 days × 20 hours × 2 slots = 280, so slots run from 0 to 279 and 280 is the first one outside
  // the table.
  NumDias = 7;
  NumHoras = 20;
  LlenarEscuela();
  // With the sessions unplaced and the group's row cleared, a 2 in that row can come only from
  // session 2.
  for (int s = 0; s <= UltimaSesion; ++s) Sesiones[s].Casilla = -1;
  std::fill(std::begin(CeldasGrupos[0]), std::end(CeldasGrupos[0]), -1);
  Sesiones[2].Casilla = 280;
  fusion.ColocarSesiones();
  EXPECT_EQ(std::count(std::begin(CeldasGrupos[0]), std::end(CeldasGrupos[0]), 2), 0);
  Sesiones[2].Casilla = 278;
  fusion.ColocarSesiones();
  EXPECT_EQ(CeldasGrupos[0][278], 2);
}

TEST_F(Fusion, LaCabeceraPideUnArchivoDeDatosDesdeLaVersionI) {
  const std::string bytes = LeerBytes(Escribir("UNO.DAT", 6));
  int horas = 0;
  EXPECT_EQ(ComprobarCabeceraFusion(Ruta("UNO.DAT"), horas), 1);
  EXPECT_EQ(horas, 6);
  // "H" is the letter just before the oldest accepted one, "I".
  std::string viejo = bytes;
  viejo[8] = 'H';
  EscribirBytes(Ruta("H.DAT"), viejo);
  EXPECT_EQ(ComprobarCabeceraFusion(Ruta("H.DAT"), horas), 0);
  EXPECT_EQ(guion.Preguntas().back().texto, "Archivo incompatible.");
  EXPECT_EQ(ComprobarCabeceraFusion(Ruta("NADA.DAT"), horas), 0);
  EXPECT_THAT(guion.Preguntas().back().texto, HasSubstr("NADA.DAT)"));
}

TEST_F(Fusion, UnPrimerArchivoSinSesionesEsIncompatible) {
  // Saves 0 as the last session index in the first file alone; the second keeps its five sessions.
  ruta1 = Escribir("UNO.DAT", 6, [] { UltimaSesion = 0; });
  ruta2 = Escribir("DOS.DAT", 6);
  Comienzos();
  EXPECT_EQ(Fundir(), 0);
  EXPECT_EQ(guion.Preguntas().back().texto, "Archivo incompatible.");
}
