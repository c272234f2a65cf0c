// The provisional copy of C:\TTEMP in which a run writes its tables: C:\TTEMP changes only
// when the run completes, and then just where the run wrote or deleted.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "converters/common/provisional.h"
#include "converters/common/tabla_abierta.h"
#include "converters/common/tests/entorno_conversor.h"
#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"

using plataforma::pruebas::EscribirArchivo;
using pruebas_conversor::Contenido;
using pruebas_conversor::Filas;

namespace {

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
    // Ended in the middle of its run, as Tempox's wizard ends a converter: no destructor runs.
    auto* provisional = new TIntercambioProvisional;
    Pasos();
    (void)provisional;
    ::_exit(9);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 9);
  auto ahora = Contenido(Ttemp());
  EXPECT_EQ(ahora.count(".provisional-" + std::to_string(hijo)), 1u);  // what it left
  ahora.erase(".provisional-" + std::to_string(hijo));
  EXPECT_EQ(ahora, antes);
  // The next run removes what the ended one left.
  { TIntercambioProvisional provisional; }
  EXPECT_EQ(Contenido(Ttemp()), antes);
}
