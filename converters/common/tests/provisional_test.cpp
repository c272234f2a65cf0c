// The provisional copy of C:\TTEMP in which a run writes its tables: C:\TTEMP changes only
// when the run completes, and then just where the run wrote or deleted.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>

#include "shared/provisional_intercambio.h"
#include "converters/common/tabla_abierta.h"
#include "converters/common/tests/entorno_conversor.h"
#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"

using plataforma::pruebas::EscribirArchivo;
using pruebas_conversor::Contenido;
using pruebas_conversor::Filas;

namespace {

// A forked child shares its parent's folder-change reports, and reading them would leave the
// parent's listings of C:\TTEMP behind the disk: the child gets reports of its own.
void ReportesPropios() {
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(e.path(), ec).string() != "anon_inode:inotify") continue;
    const int propio = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::dup2(propio, std::atoi(e.path().filename().c_str()));
    ::close(propio);
  }
}

class Provisional : public pruebas_conversor::EntornoConversor {
 protected:
  void SetUp() override {
    EntornoConversor::SetUp();
    // An earlier run's tables, one in another spelling, and a table of another program.
    EscribirProfesor("VIEJ");
    CrearTablaIntercambio(TablasIntercambio::CursosT(TConvertidor::Yedra));
    std::filesystem::rename(plataforma::RutaLocal("C:\\TTEMP\\PROFT.DBF"), Ttemp("proft.dbf"));
    EscribirArchivo(Ttemp("TIPGRUP.DBF"), "de Grupos");
  }

  std::filesystem::path Unidad() const { return Ttemp().parent_path().parent_path(); }

  static void EscribirProfesor(const char* abrev) {
    CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Yedra));
    TTablaAbierta prof("PROFT");
    prof.Append();
    prof.Poner("ABREV", abrev);
    prof.Post();
  }

  // What a run does: PROFT anew with one row, CURSOST deleted, ASIGNOMT new and empty.
  static void Pasos() {
    EscribirProfesor("NUEV");
    BorrarTablaIntercambio("CURSOST");
    CrearTablaIntercambio(TablasIntercambio::AsigNomT(TConvertidor::Yedra));
  }
};

}  // namespace

TEST_F(Provisional, SoloLaPasadaCompletaCambiaTtemp) {
  const auto antes = Contenido(Ttemp());
  {
    TIntercambioProvisional provisional;
    Pasos();
    // The run reads what it wrote; C:\TTEMP itself has not changed.
    EXPECT_EQ(Filas("PROFT").at(0).at("ABREV"), "NUEV");
    EXPECT_FALSE(ExisteTablaIntercambio("CURSOST"));
    provisional.TerminarPasos();
    EXPECT_EQ(Filas("PROFT").at(0).at("ABREV"), "VIEJ");
    EXPECT_EQ(provisional.FilasEscritas(), 1);
  }
  // Not confirmed: as it was, and the provisional folder is gone.
  EXPECT_EQ(Contenido(Ttemp()), antes);

  TIntercambioProvisional provisional;
  Pasos();
  provisional.Confirmar();
  const auto despues = Contenido(Ttemp());
  EXPECT_EQ(Filas("PROFT").at(0).at("ABREV"), "NUEV");
  // One PROFT, in the new spelling; no CURSOST; a new ASIGNOMT.
  std::vector<std::string> nombres;
  for (const auto& [nombre, bytes] : despues) nombres.push_back(nombre);
  EXPECT_EQ(nombres, (std::vector<std::string>{"ASIGNOMT.dbf", "PROFT.dbf", "TIPGRUP.DBF"}));
  EXPECT_EQ(despues.at("TIPGRUP.DBF"), "de Grupos");
}

TEST_F(Provisional, LoQueOtroProgramaCambiaMientrasTantoSeQueda) {
  TIntercambioProvisional provisional;
  Pasos();
  provisional.TerminarPasos();
  EscribirArchivo(Ttemp("TIPGRUP.DBF"), "de Grupos, otra vez");
  provisional.Confirmar();
  EXPECT_EQ(Contenido(Ttemp()).at("TIPGRUP.DBF"), "de Grupos, otra vez");
}

TEST_F(Provisional, UnaPasadaSinFilasYSinTtemp) {
  {
    TIntercambioProvisional provisional;
    CrearTablaIntercambio(TablasIntercambio::AsigNomT(TConvertidor::Yedra));
    provisional.TerminarPasos();
    EXPECT_EQ(provisional.FilasEscritas(), 0);
  }
  // Without C:\TTEMP nothing is copied: the run meets the missing folder.
  std::filesystem::remove_all(Ttemp());
  TIntercambioProvisional provisional;
  EXPECT_ANY_THROW(Pasos());
  EXPECT_NO_THROW(provisional.Confirmar());
}

TEST_F(Provisional, UnProgramaTerminadoAMitadNoTocaTtemp) {
  const auto antes = Contenido(Ttemp());
  const pid_t hijo = ::fork();
  if (hijo == 0) {
    ReportesPropios();
    // Ended in the middle of its run, as Tempox's wizard ends a converter: no destructor runs.
    auto* provisional = new TIntercambioProvisional;
    Pasos();
    (void)provisional;
    ::_exit(9);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 9);
  const std::filesystem::path dejada = Unidad() / (".TTEMP.provisional-" + std::to_string(hijo));
  EXPECT_TRUE(std::filesystem::is_directory(dejada));  // what it left, beside C:\TTEMP
  EXPECT_EQ(Contenido(Ttemp()), antes);
  // The next run removes what the ended one left.
  { TIntercambioProvisional provisional; }
  EXPECT_FALSE(std::filesystem::exists(dejada));
  EXPECT_EQ(Contenido(Ttemp()), antes);
}

TEST_F(Provisional, LasSubcarpetasYLosArchivosDeOtrosSiguenTrasElCambio) {
  std::filesystem::create_directories(Ttemp("copias"));
  EscribirArchivo(Ttemp("copias") / "nota.txt", "mía");
  TIntercambioProvisional provisional;
  Pasos();
  provisional.TerminarPasos();
  // Another program adds a table and deletes one while the run goes on.
  EscribirArchivo(Ttemp("GRUPT.DBF"), "de otro");
  std::filesystem::remove(Ttemp("TIPGRUP.DBF"));
  provisional.Confirmar();
  const auto despues = Contenido(Ttemp());
  EXPECT_EQ(despues.at("GRUPT.DBF"), "de otro");
  EXPECT_FALSE(despues.count("TIPGRUP.DBF"));
  EXPECT_EQ(plataforma::pruebas::LeerArchivo(Ttemp("copias") / "nota.txt"), "mía");
  EXPECT_EQ(Filas("PROFT").at(0).at("ABREV"), "NUEV");
  // Nothing of the switch is left beside C:\TTEMP but its lock.
  for (const auto& e : std::filesystem::directory_iterator(Unidad()))
    EXPECT_TRUE(e.path().filename() == "TTEMP" || e.path().filename() == ".TTEMP.cerrojo") << e.path();
}

TEST_F(Provisional, UnLectorNoVeElCambioAMitad) {
  // Tempox reads C:\TTEMP table after table (another process) while a converter ends its
  // run: the switch waits for the reader, which sees the old set throughout.
  TIntercambioProvisional provisional;
  Pasos();
  provisional.TerminarPasos();
  int tubo[2];
  ASSERT_EQ(::pipe(tubo), 0);
  const pid_t lector = ::fork();
  if (lector == 0) {
    ReportesPropios();
    ::close(tubo[0]);
    TLecturaIntercambio lectura;
    (void)!::write(tubo[1], "x", 1);
    ::usleep(50000);
    const bool viejo = Filas("proft").at(0).at("ABREV") == "VIEJ";
    ::usleep(150000);
    ::_exit(viejo && ExisteTablaIntercambio("CURSOST") ? 0 : 1);
  }
  ::close(tubo[1]);
  char c;
  ASSERT_EQ(::read(tubo[0], &c, 1), 1);
  ::close(tubo[0]);
  provisional.Confirmar();
  int estado = 0;
  ASSERT_EQ(::waitpid(lector, &estado, 0), lector);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  EXPECT_EQ(Filas("PROFT").at(0).at("ABREV"), "NUEV");
  EXPECT_FALSE(ExisteTablaIntercambio("CURSOST"));
}

namespace {

// A run of a converter over seven tables, killed at random moments of its last step, the move
// of what it wrote into C:\TTEMP: each kill must leave C:\TTEMP all old or all new, at once
// for any reader, or (where the folders cannot be exchanged in one step) once the next reader
// has completed the switch.
class MatarAlCambiar : public Provisional, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    TIntercambioProvisional::PermitirIntercambio(true);
    Provisional::TearDown();
  }
  static constexpr int kTablas = 7;
  static std::string Tabla(int i) { return "TABLA" + std::to_string(i); }

  static void EscribirTablas(const char* marca) {
    for (int i = 1; i <= kTablas; ++i) {
      BorrarTablaIntercambio(Tabla(i));
      plataforma::CrearTabla(CarpetaIntercambio, Tabla(i), {{"MARCA", plataforma::TipoCampo::String, 4}}, {});
      TTablaAbierta t(Tabla(i).c_str());
      t.Append();
      t.Poner("MARCA", marca);
      t.Post();
    }
  }

  // "VIEJ" or "NUEV" when C:\TTEMP is whole; what it holds otherwise.
  std::string Estado() {
    std::string marcas;
    for (int i = 1; i <= kTablas; ++i)
      marcas += ExisteTablaIntercambio(Tabla(i)) ? Filas(Tabla(i)).at(0).at("MARCA") : "----";
    const bool cursos = ExisteTablaIntercambio("CURSOST"), asignaturas = ExisteTablaIntercambio("ASIGNOMT");
    if (marcas == Repetir("VIEJ") && cursos && !asignaturas)
      return "VIEJ";
    if (marcas == Repetir("NUEV") && !cursos && asignaturas) return "NUEV";
    return marcas + (cursos ? " CURSOST" : "") + (asignaturas ? " ASIGNOMT" : "");
  }
  static std::string Repetir(const char* marca) {
    std::string s;
    for (int i = 0; i < kTablas; ++i) s += marca;
    return s;
  }
};

}  // namespace

TEST_P(MatarAlCambiar, TtempNuncaQuedaMezclado) {
  TIntercambioProvisional::PermitirIntercambio(GetParam());
  const std::filesystem::path ttemp = Ttemp();
  // A run of the converter after the old set is written: it tells when its last step begins
  // through the pipe and how long that step took (when it is left to end) through the other.
  auto preparar = [&] {
    std::filesystem::remove_all(ttemp);
    std::filesystem::create_directories(ttemp);
    EscribirTablas("VIEJ");
    CrearTablaIntercambio(TablasIntercambio::CursosT(TConvertidor::Yedra));
  };
  auto lanzar = [&](int aviso, int duracion) {
    const pid_t hijo = ::fork();
    if (hijo != 0) return hijo;
    ReportesPropios();
    auto* provisional = new TIntercambioProvisional;
    EscribirTablas("NUEV");
    BorrarTablaIntercambio("CURSOST");
    CrearTablaIntercambio(TablasIntercambio::AsigNomT(TConvertidor::Yedra));
    (void)!::write(aviso, "x", 1);
    const auto desde = std::chrono::steady_clock::now();
    provisional->Confirmar();
    const long us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - desde).count();
    (void)!::write(duracion, &us, sizeof us);
    ::_exit(0);
  };
  long microsegundos = 0;
  {
    preparar();
    int aviso[2], duracion[2];
    ASSERT_EQ(::pipe(aviso), 0);
    ASSERT_EQ(::pipe(duracion), 0);
    const pid_t hijo = lanzar(aviso[1], duracion[1]);
    ASSERT_EQ(::read(duracion[0], &microsegundos, sizeof microsegundos), static_cast<ssize_t>(sizeof microsegundos));
    ASSERT_EQ(::waitpid(hijo, nullptr, 0), hijo);
    for (int fd : {aviso[0], aviso[1], duracion[0], duracion[1]}) ::close(fd);
  }
  ASSERT_EQ(Estado(), "NUEV");
  // 60 kills a run of the tests; TEMPOX_MATANZAS=300 for a longer one.
  const int matanzas = std::getenv("TEMPOX_MATANZAS") ? std::atoi(std::getenv("TEMPOX_MATANZAS")) : 60;
  std::mt19937 azar(11);
  std::map<std::string, int> cuentas;
  for (int k = 0; k < matanzas; ++k) {
    // Back to the old set, then a run killed during its last step.
    preparar();
    int aviso[2];
    ASSERT_EQ(::pipe(aviso), 0);
    const pid_t hijo = lanzar(aviso[1], aviso[1]);
    char c;
    ASSERT_EQ(::read(aviso[0], &c, 1), 1);
    const auto hasta = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(azar() % static_cast<unsigned long>(2 * microsegundos + 1));
    while (std::chrono::steady_clock::now() < hasta) {
    }
    ::kill(hijo, SIGKILL);
    ASSERT_EQ(::waitpid(hijo, nullptr, 0), hijo);
    ::close(aviso[0]);
    ::close(aviso[1]);
    // Where the folders are exchanged in one step, C:\TTEMP is whole at every moment.
    if (GetParam()) {
      const std::string visto = Estado();
      std::string lista;
      for (const auto& e : std::filesystem::directory_iterator(ttemp)) lista += " " + e.path().filename().string();
      for (const auto& e : std::filesystem::directory_iterator(Unidad())) lista += " |" + e.path().filename().string();
      ASSERT_TRUE(visto == "VIEJ" || visto == "NUEV") << "matanza " << k << ": " << visto << lista;
    }
    // A reader completes what the kill left halfway, and sees one set.
    { TLecturaIntercambio lectura; }
    const std::string visto = Estado();
    ASSERT_TRUE(visto == "VIEJ" || visto == "NUEV") << "matanza " << k << ": " << visto;
    ++cuentas[visto];
  }
  // The kills fell on both sides of the switch.
  std::printf("%d matanzas: %d con el conjunto viejo, %d con el nuevo (ultimo paso %ld us)\n", matanzas,
              cuentas["VIEJ"], cuentas["NUEV"], microsegundos);
}

INSTANTIATE_TEST_SUITE_P(Provisional, MatarAlCambiar, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return std::string(i.param ? "IntercambioDeCarpetas" : "DosRenombres");
                         });
