#include "shared/archivos.h"

#include "platform/tests/carpeta_temporal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class Archivos : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TEMPOX_UNIDAD", unidad_.Ruta().c_str(), 1);
    fs::create_directory(unidad_ / "TTEMP");
  }
  void TearDown() override {
    unsetenv("TEMPOX_UNIDAD");
    // Gives back the permission that FalloDevuelveCero takes away; without it the temporary folder
    // could not be emptied afterwards.
    fs::permissions(unidad_ / "TTEMP", fs::perms::owner_all, fs::perm_options::add);
  }
  void Escribir(const fs::path& ruta, const std::string& contenido) {
    plataforma::pruebas::EscribirArchivo(unidad_ / ruta, contenido);
  }
  std::string Leer(const fs::path& ruta) { return plataforma::pruebas::LeerArchivo(unidad_ / ruta); }

  plataforma::pruebas::CarpetaTemporal unidad_;
};

}  // namespace

TEST_F(Archivos, CopiaExactaSobreDestinoExistente) {
  std::string datos;
  // 251 shares no factor with block sizes that are powers of two, so a block copied to the wrong
  // place would show.
  for (int i = 0; i < 150000; ++i) datos.push_back(static_cast<char>(i % 251));  // zeros included
  Escribir("asig.dbf", datos);
  Escribir("TTEMP/Asig.DBF", std::string(300000, 'x'));  // longer: truncated, nothing appended
  EXPECT_EQ(CopiarArchivo("\\ttemp\\asig.dbf", "C:\\ASIG.DBF"), 1);
  EXPECT_EQ(Leer("TTEMP/Asig.DBF"), datos);

  Escribir("vacio.mdx", "");
  EXPECT_EQ(CopiarArchivo("C:\\TTEMP\\vacio.mdx", "C:\\vacio.mdx"), 1);
  EXPECT_TRUE(fs::exists(unidad_ / "TTEMP" / "vacio.mdx"));
  EXPECT_EQ(fs::file_size(unidad_ / "TTEMP" / "vacio.mdx"), 0u);
}

TEST_F(Archivos, FalloDevuelveCero) {
  EXPECT_EQ(CopiarArchivo("C:\\TTEMP\\copia.dbf", "C:\\falta.dbf"), 0);
  EXPECT_FALSE(fs::exists(unidad_ / "TTEMP" / "copia.dbf"));
  Escribir("prof.dbf", "datos");
  EXPECT_EQ(CopiarArchivo("C:\\NOHAY\\prof.dbf", "C:\\prof.dbf"), 0);
  fs::permissions(unidad_ / "TTEMP", fs::perms::owner_write, fs::perm_options::remove);
  if (::access((unidad_ / "TTEMP").c_str(), W_OK) != 0) {  // root may write anyway
    EXPECT_EQ(CopiarArchivo("C:\\TTEMP\\prof.dbf", "C:\\prof.dbf"), 0);
  }
}

// Both names lead to one file, so a copy that opened the destination for writing first would empty
// its own source.
TEST_F(Archivos, CopiaSobreSiMismoNoVaciaElArchivo) {
  Escribir("TTEMP/asig.dbf", "filas");
  EXPECT_EQ(CopiarArchivo("C:\\TTEMP\\ASIG.DBF", "\\ttemp\\asig.dbf"), 1);
  EXPECT_EQ(Leer("TTEMP/asig.dbf"), "filas");
}

TEST_F(Archivos, SinSobrescribir) {
  Escribir("origen.dbf", "nuevo");
  Escribir("TTEMP/destino.dbf", "viejo");
  // The existing file has to be found although the case differs.
  EXPECT_EQ(CopiarSinSobrescribir("C:\\origen.dbf", "C:\\TTEMP\\DESTINO.DBF"), 0);
  EXPECT_EQ(Leer("TTEMP/destino.dbf"), "viejo");
  EXPECT_EQ(Leer("origen.dbf"), "nuevo");
  EXPECT_EQ(CopiarSinSobrescribir("C:\\falta.dbf", "C:\\TTEMP\\otro.dbf"), 0);
  EXPECT_EQ(CopiarSinSobrescribir("C:\\ORIGEN.DBF", "C:\\TTEMP\\otro.dbf"), 1);
  EXPECT_EQ(Leer("TTEMP/otro.dbf"), "nuevo");
}
