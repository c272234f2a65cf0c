// The department plan: records to AsigDepart.DBF and back, the subject lines made from it,
// the exchange folder written by the export and read by the import, and the plan rebuilt
// from subject lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rutas.h"
#include "shared/tablas_intercambio.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/departments/crear_lineas.h"
#include "timetable/departments/intercambio.h"
#include "timetable/departments/planificacion.h"
#include "timetable/departments/reconstruir.h"
#include "timetable/model/preparacion/tests/colegio.h"

using plataforma::DialogosGuion;
using plataforma::Tabla;
namespace fs = std::filesystem;

namespace {

// Fixture of the department tests. The hooks and transfer state are globals that outlive a test,
// so they are reset each time. Plan and Slot fill the model alone; a test that looks at the table
// calls EscribirTablaAsigDepart first.
class Departamentos : public Colegio {
 protected:
  void SetUp() override {
    Colegio::SetUp();
    ValidacionActiva = 0;
    ServiciosTransferencia = {};
    TablaActualTransferencia = nullptr;
    InstalarTransferencia();
    // With no hooks, VaciarErroresDepart uses the global VaciarErrores, and ColocarMarcosDepart
    // does nothing.
    ServiciosDepart = {};
    M().TablaAsigDepart.Open();
    M().TablaDepart.Open();
  }

  // A planning record of the model.
  static TAsigDepart& Plan(int i, const char* depart, const char* asig, const char* nivel, const char* curso,
                           const char* nhoras, const char* sesi, int ngrupos) {
    TAsigDepart& r = AsigDeparts[i];
    // Starting from a free record lets a test call Plan again on the same index without leftovers.
    VaciarAsigDepart(r);
    r.Indice = i;
    // Active by default; a test that needs an inactive row clears MARCA through the returned
    // reference.
    r.MARCA = 1;
    Copiar(r.DEPART, depart);
    Copiar(r.ASIG, asig);
    r.NombreAsig = BuscarNombreAsig(r.ASIG, -1);
    Copiar(r.NIVEL, nivel);
    Copiar(r.CURSO, curso);
    Copiar(r.NHORAS, nhoras);
    Copiar(r.SESI, sesi);
    r.NGRUPOS = ngrupos;
    // The maximum lets records be made in any order and with gaps.
    NumAsigDepart = std::max(NumAsigDepart, i + 1);
    return r;
  }
  // k counts from 0, so slot 0 is PR1 in the table. The teacher index is looked up as
  // LeerFilaAsigDepart does, but NGR and GR are set even when the code names nobody.
  static void Slot(TAsigDepart& r, int k, const char* prof, int ngr, const char* gr = "") {
    Copiar(r.PR[k], prof);
    r.Profesores[k] = transferencia::BuscarCodigo(FichasProfesores, NumProfesores, r.PR[k]);
    r.NGR[k] = ngr;
    Copiar(r.GR[k], gr);
  }

  int GrupoLetra(const char* abrev, const char* nivel, const char* curso, const char* letra) {
    const int g = Grupo(abrev, nivel, curso);
    // The letter is set apart from the abbreviation because the plan identifies a group within its
    // course by G.GRUPO.
    Copiar(FichasGrupos[g].G.GRUPO, letra);
    return g;
  }
  // Puts the teacher in the model and in prof.dbf alike: the totals count teachers in the table,
  // while the rebuild takes the department from FichasProfesores.
  int ProfesorDe(const char* abrev, const char* nombre, const char* depart) {
    const int p = NumProfesores++;
    TEntidad& e = FichasProfesores[p];
    e.Indice = p;
    Copiar(e.ABREV, abrev);
    Copiar(e.NOMBRE, nombre);
    Copiar(e.DEPART, depart);
    // A named string, so that the pointer passed below stays valid during the call.
    const std::string n = std::to_string(p + 1);
    FilaTabla(M().TablaProf, p, {{"ABREV", abrev}, {"NOMBRE", nombre}, {"DEPART", depart}, {"N", n.c_str()}});
    return p;
  }

  // The lines of the model as "ASIG GRUP PROF", in array order.
  static std::vector<std::string> Lineas() {
    std::vector<std::string> v;
    for (int i = 0; i < NumAsignaturas; ++i)
      if (Asignaturas[i].Indice != kNinguno)
        v.push_back(std::string(Asignaturas[i].ASIG) + " " + Asignaturas[i].GRUP + " " + Asignaturas[i].PROF);
    return v;
  }

  std::string Carpeta(const char* nombre) {
    fs::create_directories(raiz_ / nombre);
    // The program gets the path in its own form, while the test itself goes on using raiz_.
    return plataforma::RutaPrograma(raiz_ / nombre);
  }
};

// ---------------------------------------------------------------------------------------
// Records and table

TEST_F(Departamentos, ElPlanEscritoSeLeeIgualYLosMarcadoresNoLleganAlModelo) {
  NombreAsig("MAT");
  const int p1 = Profesor("P1");
  // A teacher for the pattern PX* below to match.
  Profesor("PX1");
  TAsigDepart& a = Plan(0, "CIENCIAS", "MAT", "ESO", "1", "2½", "11½", 3);
  a.TIPO = 'G';
  Copiar(a.GRUPOS, "A,B,C");
  Slot(a, 0, "P1", 2, "A,B");
  Slot(a, 1, "PX*", 1, "C");    // a pattern: 29998, its groups read
  Slot(a, 9, "ZZ", 7, "D");     // names no teacher: the slot stays empty in memory
  // Leaves records 1 and 2 free, to show that gaps are not written as rows and that ID keeps the
  // position.
  TAsigDepart& b = Plan(3, "LETRAS", "LEN", "ESO", "2", "3", "111", 1);
  b.PROFINDET = 1;
  EscribirTablaAsigDepart();

  Tabla& t = M().TablaAsigDepart;
  ASSERT_EQ(t.RecordCount(), 2);
  t.First();
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 1);
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 0);
  EXPECT_EQ(t.FieldByName("NGR1").AsString(), "2");
  // An unused slot is written as the text "0", not left blank.
  EXPECT_EQ(t.FieldByName("NGR3").AsString(), "0");
  EXPECT_EQ(t.FieldByName("TIPO").AsString(), "G");
  t.Next();
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 2);
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 3);
  // A zero TIPO becomes an empty text and has to come back as zero.
  EXPECT_EQ(t.FieldByName("TIPO").AsString(), "");
  EXPECT_TRUE(t.FieldByName("PROFINDET").AsBoolean());
  // A placeholder row and a row with an ID out of range never reach the model.
  FilaTabla(t, 5, {{"ASIG", "."}, {"DEPART", "CIENCIAS"}});
  FilaTabla(t, 1200, {{"ASIG", "MAT"}});

  // Copies, because a and b refer to the array that is cleared next.
  const TAsigDepart escritoA = a, escritoB = b;
  for (int i = 0; i < CapAsigDepart; ++i) VaciarAsigDepart(AsigDeparts[i]);
  LeerTablaAsigDepart();
  // The highest accepted ID is 3, so the number is 4; the placeholder at 5 does not raise it.
  EXPECT_EQ(NumAsigDepart, 4);
  EXPECT_EQ(AsigDeparts[5].Indice, kNinguno);
  const TAsigDepart& la = AsigDeparts[0];
  EXPECT_EQ(std::string(la.GRUPOS), "A,B,C");
  EXPECT_EQ(la.TIPO, 'G');
  EXPECT_EQ(la.Profesores[0], p1);
  EXPECT_EQ(la.NGR[0], 2);
  EXPECT_EQ(la.Profesores[1], kVarios);
  EXPECT_EQ(std::string(la.GR[1]), "C");
  EXPECT_EQ(la.Profesores[9], kNinguno);
  EXPECT_EQ(la.NGR[9], 0);
  EXPECT_EQ(std::string(la.GR[9]), "");
  EXPECT_EQ(std::string(la.PR[9]), "ZZ");
  // Record 3 was the second row written, so the line number reported for it is 2.
  EXPECT_EQ(LineaAsigDepart[3], 2);
  // Apart from the slot without a teacher, every byte comes back.
  TAsigDepart esperadoA = escritoA;
  // What reading leaves in a slot whose code finds no teacher: PR still says "ZZ", the rest is as
  // in an empty slot.
  esperadoA.Profesores[9] = kNinguno;
  esperadoA.NGR[9] = 0;
  std::memset(esperadoA.GR[9], 0, sizeof esperadoA.GR[9]);
  EXPECT_EQ(std::memcmp(&la, &esperadoA, sizeof la), 0);
  EXPECT_EQ(std::memcmp(&AsigDeparts[3], &escritoB, sizeof escritoB), 0);
}

TEST_F(Departamentos, LosTotalesDanHorasExactasEnLaTablaYEnterasEnMemoria) {
  ProfesorDe("P1", "Ana", "CIENCIAS");
  ProfesorDe("P2", "Luis", "CIENCIAS");
  ProfesorDe("P3", "Eva", "LETRAS");
  // The expected figures: 3 groups × 2½ = 7.5 and 2 × 4 = 8, together 15.5. The LETRAS row would
  // add 45 if the filter let it through.
  Plan(0, "CIENCIAS", "MAT", "ESO", "1", "2½", "2½", 3);
  Plan(1, "CIENCIAS", "FIS", "ESO", "1", "4", "22", 2);
  Plan(2, "LETRAS", "LEN", "ESO", "1", "5", "221", 9);
  EscribirTablaAsigDepart();
  // Has to come before the totals, which visit the rows shown and do not filter by themselves.
  FiltrarDepartamento("CIENCIAS");
  const TTotalesDepart totales = CalcularTotalesDepart("CIENCIAS");
  EXPECT_EQ(totales.profesores, 2);
  EXPECT_FLOAT_EQ(totales.horas, 15.5f);
  Tabla& t = M().TablaAsigDepart;
  t.First();
  EXPECT_DOUBLE_EQ(t.FieldByName("THORAS").AsFloat(), 7.5);
  // Reads all three rows although two are shown, and cuts 7.5 to 7 on the way.
  LeerTablaAsigDepart();
  EXPECT_EQ(AsigDeparts[0].THORAS, 7);
  EXPECT_EQ(t.RecordCount(), 2);  // the filter is back
}

// ---------------------------------------------------------------------------------------
// Subject lines from the plan

class LineasDesdePlan : public Departamentos {
 protected:
  void SetUp() override {
    Departamentos::SetUp();
    NombreAsig("MAT");
    // These groups get the indices 0, 1 and 2, which the test below relies on when it sets Grupo
    // by hand.
    for (const char* l : {"A", "B", "C"}) GrupoLetra((std::string("1") + l).c_str(), "ESO", "1", l);
    t1_ = Profesor("T1");
    t2_ = Profesor("T2");
  }
  // The worked example: PR1 T1 takes C by name, PR2 T2 two groups by number.
  TAsigDepart& Fila() {
    // A row without problems: the sessions 2 + 1 + 1 make the 4 hours, and the slots' 1 + 2 groups
    // make the 3 of the row. The error cases below each break one of these sums or fields.
    TAsigDepart& r = Plan(0, "MATES", "MAT", "ESO", "1", "4", "211", 3);
    Slot(r, 0, "T1", 1, "C");
    Slot(r, 1, "T2", 2);
    return r;
  }
  void Escribir() {
    EscribirTablaAsigDepart();
    M().TablaAsigDepart.First();
  }
  int t1_ = 0, t2_ = 0;
};

TEST_F(LineasDesdePlan, LosGruposNombradosVanPrimeroYLosDemasSalenDelResto) {
  Fila();
  // An existing line of the same subject and group only takes the new teacher.
  Linea("MAT", "1A", "T9", "9", "333");
  // The indices belonging to the codes are set by hand: subject 0 is MAT and group 0 is 1A.
  Asignaturas[0].NombreAsig = 0;
  Asignaturas[0].Grupo = 0;
  // A row of another department and an inactive row make nothing.
  Plan(1, "LETRAS", "MAT", "ESO", "1", "4", "211", 3);
  Plan(2, "MATES", "MAT", "ESO", "1", "4", "211", 3).MARCA = 0;
  Escribir();
  // The answer is queued before the call that shows the message.
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);

  EXPECT_EQ(CrearAsignaturasDepart("MATES"), TResultadoCrear::Creadas);
  // C goes to T1 by name, which leaves A and B for the two groups of T2. The line of 1A was there
  // already and stays first; the new ones follow in the order they were assigned.
  EXPECT_EQ(Lineas(), (std::vector<std::string>{"MAT 1A T2", "MAT 1C T1", "MAT 1B T2"}));
  // The existing line keeps its own hours, while the new ones take theirs from the plan.
  EXPECT_EQ(std::string(Asignaturas[0].NHORAS), "9");
  EXPECT_EQ(Asignaturas[0].Profesor, t2_);
  EXPECT_EQ(std::string(Asignaturas[1].SESI), "211");
  // Without findings the problem list holds its heading alone.
  EXPECT_EQ(Errores(), (std::vector<FilaError>{{"EN DEPARTAMENTOS", "DEPART", -1, -1}}));
  ASSERT_EQ(dialogos_.Preguntas().size(), 1u);
  EXPECT_EQ(dialogos_.Preguntas()[0].texto, "Proceso terminado");
  // The lines have also reached the table, not just the model.
  EXPECT_EQ(M().TablaAsig.RecordCount(), 3);
}

TEST_F(LineasDesdePlan, ProfesorIndeterminadoDaLineasConAsteriscoYUnaFilaDeAsigProf) {
  Fila().PROFINDET = 1;
  Escribir();
  // The second run finds the lines and the teacher record of the first and must not add to them.
  for (int vez = 0; vez < 2; ++vez) {
    dialogos_.ResponderMensaje(plataforma::RespuestaOK);
    EXPECT_EQ(CrearAsignaturasDepart("MATES"), TResultadoCrear::Creadas);
  }
  // The "*" takes the place of the teacher, but C still comes first because a slot names it.
  EXPECT_EQ(Lineas(), (std::vector<std::string>{"MAT 1C *", "MAT 1A *", "MAT 1B *"}));
  EXPECT_EQ(Asignaturas[0].Profesor, kVarios);
  EXPECT_EQ(NumAsigProf, 1);  // the second run overwrote the record
  EXPECT_EQ(std::string(AsigProfs[0].PR[1]), "T2");
  // The real teachers and their group numbers are kept in this record, slot by slot as in the
  // plan.
  EXPECT_EQ(AsigProfs[0].NGR[1], 2);
  EXPECT_EQ(AsigProfs[0].Profesores[0], t1_);
}

TEST_F(LineasDesdePlan, UnProblemaNoCreaNadaYListaCadaHallazgo) {
  struct Caso {
    const char* nombre;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*cambiar)(TAsigDepart&);
    std::vector<FilaError> errores;
  };
  // Each case changes the good row and lists the exact findings. Two groups for T1 contradict the
  // single letter C and also make 2 + 2 = 4 against 3. "A,B" names two groups against 3. "22½"
  // adds up to 4½ against 4 hours. Fifteen one-hour sessions do match 15 hours, so the limit of 14
  // is the sole finding there.
  const Caso casos[] = {
      {"grupos de un profesor mal contados", [](TAsigDepart& r) { r.NGR[0] = 2; },
       {{"Nº de grupos erróneo en un profesor en línea nº 1", "DEPART", 0, 10},
        {"Suma de grupos de profesores distinta de nº de grupos en línea nº 1", "DEPART", 0, 10}}},
      {"lista de grupos y número distinto", [](TAsigDepart& r) { Copiar(r.GRUPOS, "A,B"); },
       {{"Nº de grupos erróneo en línea nº 1", "DEPART", 0, 7}}},
      {"medias horas sin número delante", [](TAsigDepart& r) { Copiar(r.SESI, "½2"); },
       {{"En sesiones. Antes del '½' debe haber un número (0,1,2..)", "DEPART", 0, 6},
        {"Total de sesiones diferente de nº de horas. Línea nº 1", "DEPART", 0, 6}}},
      {"total de sesiones", [](TAsigDepart& r) { Copiar(r.SESI, "22½"); },
       {{"Total de sesiones diferente de nº de horas. Línea nº 1", "DEPART", 0, 6}}},
      {"demasiadas sesiones", [](TAsigDepart& r) { Copiar(r.NHORAS, "15"); Copiar(r.SESI, "111111111111111"); },
       {{"Demasiadas sesiones (más de 14) en línea nº 1", "DEPART", 0, 6}}},
      {"nivel desconocido", [](TAsigDepart& r) { Copiar(r.NIVEL, "BACH"); },
       {{"Nivel desconocido en línea nº 1", "DEPART", 0, 1}}},
      {"tipo", [](TAsigDepart& r) { r.TIPO = 'X'; },
       {{"Tipo incorrecto (' ' o 'G' o 'B') en línea nº 1", "DEPART", 0, 7}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    NumAsignaturas = 0;
    // Fila rebuilds row 0, so the change of the previous case is gone.
    c.cambiar(Fila());
    Escribir();
    EXPECT_EQ(CrearAsignaturasDepart("MATES"), TResultadoCrear::Errores);
    std::vector<FilaError> esperados{{"EN DEPARTAMENTOS", "DEPART", -1, -1}};
    // The findings stand between the heading and the closing message.
    esperados.insert(esperados.end(), c.errores.begin(), c.errores.end());
    esperados.push_back({"Hay errores. No se han creado las asignaturas.", "DEPART", -1, -1});
    EXPECT_EQ(Errores(), esperados);
    EXPECT_TRUE(Lineas().empty());
  }
  // When there are errors the list tells the user, and no message box appears.
  EXPECT_TRUE(dialogos_.Preguntas().empty());
}

// ---------------------------------------------------------------------------------------
// Exchange folder

class Intercambio : public Departamentos {
 protected:
  void SetUp() override {
    Departamentos::SetUp();
    // Only LEN gets a full name; LAT has none, so its exported text falls back on the code.
    FilaTabla(M().TablaNomAsg, 0, {{"ABREV", "LEN"}, {"NOMBRE", "Lengua"}});
    ProfesorDe("P1", "Ana", "LETRAS");
    ProfesorDe("P2", "Luis", "LETRAS");
    ProfesorDe("P3", "Eva", "CIENCIAS");
    Plan(0, "LETRAS", "LEN", "ESO", "2", "3½", "2½1", 4);
    Plan(1, "LETRAS", "LAT", "BACH", "1", "2", "2", 1);
    // An inactive row and, after it, one of another department: neither may show up in the
    // exported tables.
    Plan(2, "LETRAS", "GRI", "BACH", "1", "2", "2", 1).MARCA = 0;
    Plan(3, "CIENCIAS", "MAT", "ESO", "2", "4", "22", 4);
    EscribirTablaAsigDepart();
    FiltrarDepartamento("LETRAS");
  }
  static std::vector<std::string> Columna(const std::string& carpeta, const char* tabla, const std::string& campo) {
    // Opens the table by folder and name, so the file that was copied is checked and not the one
    // in the exchange folder.
    Tabla t(carpeta, tabla);
    t.Open();
    std::vector<std::string> v;
    for (t.First(); !t.Eof(); t.Next()) v.push_back(t.FieldByName(campo).AsString());
    return v;
  }
};

TEST_F(Intercambio, LaExportacionDejaLasCuatroTablasYLasCopiaEnMinusculas) {
  const std::string destino = Carpeta("destino");
  // An old file with a capital letter and contents that are no table: the export must replace it
  // and leave a single profe.dbf.
  std::ofstream(raiz_ / "destino" / "Profe.dbf") << "viejo";
  // The second run meets its own tables and copies and has to replace them.
  for (int vez = 0; vez < 2; ++vez) {
    dialogos_.ResponderArchivo(DialogosGuion::Tipo::ElegirCarpeta, destino);
    dialogos_.ResponderMensaje(plataforma::RespuestaOK);
    ASSERT_EQ(ExportarDepart("LETRAS"), TResultadoIntercambio::Hecho);
  }
  std::vector<std::string> nombres;
  for (const auto& e : fs::directory_iterator(raiz_ / "destino")) nombres.push_back(e.path().filename().string());
  // A directory iterator gives no fixed order.
  std::sort(nombres.begin(), nombres.end());
  EXPECT_EQ(nombres, (std::vector<std::string>{"asigdepart.dbf", "asigdepart.mdx", "asigdeprof.dbf", "asigdeprof.mdx",
                                               "depart.dbf", "profe.dbf", "profe.mdx"}));
  EXPECT_EQ(Columna(destino, "depart", "DEPART"), std::vector<std::string>{"LETRAS"});
  EXPECT_EQ(Columna(destino, "depart", "NHORAS"), std::vector<std::string>{"6"});
  EXPECT_EQ(Columna(destino, "asigdepart", "ASIGTEXT"),
            (std::vector<std::string>{"Lengua (ESO - 2 )", "LAT (BACH - 1 )"}));
  // The ½ of the plan is turned into a decimal: "3½" becomes 3.5.
  EXPECT_EQ(Columna(destino, "asigdepart", "NHORAS"), (std::vector<std::string>{"3.5", "2"}));
  // Hours × groups: 3.5 × 4 = 14 and 2 × 1 = 2.
  EXPECT_EQ(Columna(destino, "asigdepart", "THORAS"), (std::vector<std::string>{"14", "2"}));
  EXPECT_EQ(Columna(destino, "profe", "ABREV"), (std::vector<std::string>{"P1", "P2"}));
  // Both teachers start with a pattern of 200 dots.
  EXPECT_EQ(Columna(destino, "profe", "CUAD1"), std::vector<std::string>(2, std::string(200, '.')));
  // Two teachers times two active rows make four rows, with no groups assigned yet.
  EXPECT_EQ(Columna(destino, "asigdeprof", "PROF"), (std::vector<std::string>{"P1", "P1", "P2", "P2"}));
  EXPECT_EQ(Columna(destino, "asigdeprof", CampoDbf("NGRUPOSPROF")), (std::vector<std::string>{"0", "0", "0", "0"}));

  // The exchange folder itself is refused.
  dialogos_.ResponderArchivo(DialogosGuion::Tipo::ElegirCarpeta, CarpetaDepartamentos());
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_EQ(ExportarDepart("LETRAS"), TResultadoIntercambio::CarpetaNoValida);
  EXPECT_EQ(dialogos_.Preguntas().back().texto, "No se puede exportar a esta carpeta.");
  EXPECT_EQ(dialogos_.Preguntas().back().titulo, "Atención");
}

TEST_F(Intercambio, LaImportacionLeeLoQueLaExportacionDejoYElProgramaCambio) {
  const std::string destino = Carpeta("destino");
  dialogos_.ResponderArchivo(DialogosGuion::Tipo::ElegirCarpeta, destino);
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);
  ASSERT_EQ(ExportarDepart("LETRAS"), TResultadoIntercambio::Hecho);

  // What the department-planning program decides: P2 takes 3 groups of LEN, P1 one of
  // LAT; P1 is not free on the first slots.
  {
    Tabla t(destino, "asigdeprof");
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      // Teacher and subject together identify a row here, since each teacher has one per subject.
      const std::string clave = t.FieldByName("PROF").AsString() + t.FieldByName("ASIG").AsString();
      t.Edit();
      t.FieldByName(CampoDbf("NGRUPOSPROF")).SetAsInteger(clave == "P2LEN" ? 3 : clave == "P1LAT" ? 1 : 0);
      t.Post();
    }
    Tabla p(destino, "profe");
    p.Open();
    p.First();
    p.Edit();
    // Two marks and 198 dots keep the pattern at its 200 characters.
    p.FieldByName("CUAD1").SetAsString("xx" + std::string(198, '.'));
    p.Post();
  }
  // The import must find the table whatever the case of its file name.
  fs::rename(raiz_ / "destino" / "asigdeprof.dbf", raiz_ / "destino" / "ASIGDEPROF.DBF");
  // Neither .dbf nor .mdx, so it must stay out of the exchange folder.
  std::ofstream(raiz_ / "destino" / "notas.txt") << "nada";
  // PR1 of the LEN row is taken by someone else: P2 goes to the first empty slot.
  M().TablaAsigDepart.First();
  M().TablaAsigDepart.Edit();
  M().TablaAsigDepart.FieldByName("PR1").SetAsString("P9");
  M().TablaAsigDepart.Post();
  // An index other than N, to see that the import leaves the table ordered by N.
  M().TablaProf.SetIndexName("ABREV");

  dialogos_.ResponderArchivo(DialogosGuion::Tipo::ElegirCarpeta, destino);
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_EQ(ImportarDepart("LETRAS"), TResultadoIntercambio::Hecho);
  EXPECT_EQ(dialogos_.Preguntas().back().texto, "Proceso terminado");
  EXPECT_FALSE(plataforma::ExisteArchivo(plataforma::UnirRuta(CarpetaDepartamentos(), "notas.txt")));

  Tabla& plan = M().TablaAsigDepart;
  plan.First();
  EXPECT_EQ(plan.FieldByName("PR1").AsString(), "P9");
  // P9 keeps PR1, and P2 arrives in the next slot with the 3 groups set above.
  EXPECT_EQ(plan.FieldByName("PR2").AsString(), "P2");
  EXPECT_EQ(plan.FieldByName("NGR2").AsString(), "3");
  plan.Next();
  EXPECT_EQ(plan.FieldByName("PR1").AsString(), "P1");
  EXPECT_EQ(plan.FieldByName("NGR1").AsString(), "1");
  Tabla& prof = M().TablaProf;
  EXPECT_EQ(prof.IndexName(), "N");
  ASSERT_TRUE(prof.Locate("ABREV", {plataforma::Valor("P1")}));
  EXPECT_EQ(prof.FieldByName("CUAD1").AsString().substr(0, 3), "xx.");
  // The import must leave this counter at zero.
  EXPECT_EQ(M().CargandoTablas, 0);

  // Another department finds nothing; a folder without AsigDeProf.dbf has nothing to import.
  dialogos_.Cancelar(DialogosGuion::Tipo::ElegirCarpeta);
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_EQ(ImportarDepart("MUSICA"), TResultadoIntercambio::SinDatosDepart);
  EXPECT_EQ(dialogos_.Preguntas().back().texto, "No hay datos de este departamento.");
  // An empty folder that was really chosen is reported, even though an earlier import succeeded.
  dialogos_.ResponderArchivo(DialogosGuion::Tipo::ElegirCarpeta, Carpeta("vacia"));
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);
  EXPECT_EQ(ImportarDepart("LETRAS"), TResultadoIntercambio::SinDatos);
  EXPECT_EQ(dialogos_.Preguntas().back().texto, "No hay datos para importar");
  // No dialog appeared that the script had not foreseen.
  EXPECT_TRUE(dialogos_.Inesperadas().empty());
}

// ---------------------------------------------------------------------------------------
// The plan from subject lines

class PlanDesdeLineas : public Departamentos {
 protected:
  void SetUp() override {
    Departamentos::SetUp();
    mat_ = NombreAsig("MAT");
    for (const char* l : {"A", "B", "C"}) GrupoLetra((std::string("1") + l).c_str(), "ESO", "1", l);
    t1_ = ProfesorDe("T1", "Uno", "MATES");
    t2_ = ProfesorDe("T2", "Dos", "MATES");
    // The teacher of another department, whose lines the rebuild has to pass over.
    t3_ = ProfesorDe("T3", "Tres", "LETRAS");
  }
  int LineaDe(int grupo, int profesor, const char* prof, const char* sesi = "221") {
    const int i = Linea("MAT", FichasGrupos[grupo].ABREV, prof, "5", sesi);
    // Linea is given codes, but the rebuild goes by indices, so these are set here to agree with
    // them.
    Asignaturas[i].NombreAsig = mat_;
    Asignaturas[i].Grupo = grupo;
    Asignaturas[i].Profesor = profesor;
    return i;
  }
  void MostrarDepartamento(const char* dep) {
    Tabla& t = M().TablaDepart;
    // The new row is the current one after Post, and its DEP is the department the rebuild reads.
    t.Append();
    t.FieldByName("DEP").SetAsString(dep);
    t.Post();
  }
  int mat_ = 0, t1_ = 0, t2_ = 0, t3_ = 0;
};

TEST_F(PlanDesdeLineas, ReconstruirJuntaLosGruposDeUnaAsignaturaEnUnRegistroInactivo) {
  LineaDe(0, t1_, "T1");
  LineaDe(1, t1_, "T1");
  LineaDe(2, t2_, "T2");
  LineaDe(0, t3_, "T3");              // another department's teacher
  LineaDe(1, t1_, "T1", "2111");      // another session split
  MostrarDepartamento("MATES");
  // The second pass finds every letter already merged, so the figures must not grow.
  for (int vez = 0; vez < 2; ++vez) {
    ReconstruirLineasDepart({}, {});
    ASSERT_EQ(NumAsigDepart, 2);
    const TAsigDepart& r = AsigDeparts[0];
    EXPECT_EQ(r.MARCA, 0);
    EXPECT_EQ(std::string(r.DEPART), "MATES");
    EXPECT_EQ(r.NGRUPOS, 3);
    EXPECT_EQ(std::string(r.GRUPOS), "A,B,C");
    // Three groups of 5 hours each.
    EXPECT_EQ(r.THORAS, 15);
    EXPECT_EQ(std::string(r.PR[0]), "T1");
    // T1 has A and B in one slot; the line of T2 opened the second slot for C.
    EXPECT_EQ(r.NGR[0], 2);
    EXPECT_EQ(std::string(r.GR[0]), "A,B");
    EXPECT_EQ(std::string(r.PR[1]), "T2");
    EXPECT_EQ(std::string(r.GR[1]), "C");
    // The same subject and course with sessions "2111" is another key and gets a record of its
    // own.
    EXPECT_EQ(std::string(AsigDeparts[1].SESI), "2111");
  }
  EXPECT_EQ(M().TablaAsigDepart.RecordCount(), 2);
  EXPECT_FALSE(M().TablaAsigDepart.FieldByName("MARCA").AsBoolean());
}

TEST_F(PlanDesdeLineas, EnviarLaSeleccionLlevaSoloEsasLineasAlDepartamentoElegido) {
  LineaDe(0, t3_, "T3");
  // A line without a definite teacher, which the rebuild would skip but sending accepts.
  const int indet = LineaDe(1, kVarios, "*");
  const int sinGrupo = LineaDe(2, t1_, "T1");
  // Selected but without a group, so there is no letter to plan and the line is passed over.
  Asignaturas[sinGrupo].Grupo = kNinguno;
  ReconstruirLineasDepart("ORIENTACION", {indet, sinGrupo});
  // The T3 line was not selected and the third has no group, which leaves one record.
  ASSERT_EQ(NumAsigDepart, 1);
  EXPECT_EQ(std::string(AsigDeparts[0].DEPART), "ORIENTACION");
  EXPECT_EQ(std::string(AsigDeparts[0].PR[0]), "*");
  EXPECT_EQ(AsigDeparts[0].Profesores[0], kVarios);
  EXPECT_EQ(std::string(AsigDeparts[0].GRUPOS), "B");
}

}  // namespace
