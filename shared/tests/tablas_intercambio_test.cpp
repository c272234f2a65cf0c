// The interchange tables: layouts per converter, re-creation, texts cut to their fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/dbase/dbase.h"
#include "platform/tests/carpeta_temporal.h"
#include "shared/tablas_intercambio.h"

namespace {

// Takes the names as the layout holds them, already cut to 10 characters; hence the ABREV_GEST
// expected below.
std::vector<std::string> Nombres(const TTablaIntercambio& t) {
  std::vector<std::string> n;
  for (const auto& c : t.campos) n.push_back(c.nombre);
  return n;
}

class TablasIntercambioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(raiz_.Ruta() / "TTEMP");
    ::setenv("TEMPOX_UNIDAD", raiz_.Ruta().c_str(), 1);
  }
  plataforma::pruebas::CarpetaTemporal raiz_;
};

}  // namespace

TEST(TablasIntercambioEsquemas, VariantesPorConvertidor) {
  using namespace TablasIntercambio;
  EXPECT_EQ(Nombres(GruposT(TConvertidor::Yedra)),
            (std::vector<std::string>{"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "CLAVE", "CLAVECURSO", "DESCRIP"}));
  EXPECT_EQ(Nombres(GruposT(TConvertidor::PEkade)),
            (std::vector<std::string>{"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP", "TUTOR"}));
  EXPECT_EQ(Nombres(ProfT(TConvertidor::PEkade)), (std::vector<std::string>{"ABREV", "NOMBRE", "DEPART", "ABREV_GEST"}));
  // ESTUD is the last field of CURSOST, 60 wide for SÉNECA and 40 otherwise.
  EXPECT_EQ(CursosT(TConvertidor::Seneca).campos.back().tamano, 60);
  // SÉNECA's hour labels whole as far as Tempox shows them (20 characters); its slots and
  // units carry their school-day plan.
  EXPECT_EQ(DiasHorasT(TConvertidor::Seneca).campos[5].tamano, 20);
  EXPECT_EQ(Nombres(DiasHorasT(TConvertidor::Seneca)).back(), "PLANTILLA");
  EXPECT_EQ(Nombres(GruposT(TConvertidor::Seneca)).back(), "PLANTILLA");
  EXPECT_EQ(Nombres(AsigT(TConvertidor::PEkade)).back(), "ASIG_GESTI");  // dBase keeps 10 characters
  EXPECT_EQ(CamposDbf("COD;OFERTAMATRI"), "COD;OFERTAMATR");
}

TEST_F(TablasIntercambioTest, CrearReemplazaLaTablaYCortaLosTextos) {
  TTablaIntercambio t = TablasIntercambio::AsigNomT(TConvertidor::Yedra);
  CrearTablaIntercambio(t);
  {
    // The table object goes at the end of this block, before the files are deleted and created
    // anew.
    plataforma::Tabla tabla(CarpetaIntercambio, "ASIGNOMT");
    tabla.Open();
    tabla.Append();
    // Six characters go into a field of 4, and below 50 into one of 40: the rest is dropped.
    tabla.FieldByName("COD").SetAsString("MATEMA");
    tabla.FieldByName("NOMBRE").SetAsString(std::string(50, 'n'));
    tabla.Post();
    tabla.First();
    EXPECT_EQ(tabla.FieldByName("COD").AsString(), "MATE");
    EXPECT_EQ(tabla.FieldByName("NOMBRE").AsString().size(), 40u);
  }
  // A stray index file of an earlier layout goes too.
  plataforma::pruebas::EscribirArchivo(raiz_ / "TTEMP" / "ASIGNOMT.MDX", "viejo");
  CrearTablaIntercambio(t);
  // This layout has no index, so an .MDX found here could only be the stray one.
  EXPECT_FALSE(std::filesystem::exists(raiz_ / "TTEMP" / "ASIGNOMT.MDX"));
  plataforma::Tabla tabla(CarpetaIntercambio, "asignomt");
  tabla.Open();
  // Zero rows shows that the row posted above did not survive. The table is opened in lower case
  // and looked for in mixed case because its name must be found either way.
  EXPECT_EQ(tabla.RecordCount(), 0);
  EXPECT_TRUE(ExisteTablaIntercambio("AsigNomt"));

  CrearTablaIntercambio(TablasIntercambio::DiasHorasT2());
  // Read back from the files, not from the layout, so it shows that the index was really written.
  EXPECT_EQ(plataforma::LeerIndices(CarpetaIntercambio, "DIASHORAST2").at(0).nombre, "ORDEN");
}
