/*
 * Checks the path layer against real files: each fixture test builds folders with plain
 * std::filesystem calls, asks for them in the program's spelling (drive letters, backslashes, any
 * case) and compares the answer with the true disk path. The fixture makes a temporary folder act
 * as the drive root, so nothing here depends on the machine's own folders. The splitting and
 * joining tests work on strings alone. Environment variables and the current folder belong to the
 * whole process, so the tests that change them put them back.
 */
#include "platform/rutas.h"

#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace fs = std::filesystem;
using namespace plataforma;

using pruebas::EscribirArchivo;
using pruebas::LeerArchivo;

namespace {

// A drive of its own under the temporary folder, as $TEMPOX_UNIDAD.
class Rutas : public ::testing::Test {
 protected:
  // The member folder is constructed before SetUp runs, so its path is ready here. The final 1
  // makes the value replace one already in the environment.
  void SetUp() override { setenv("TEMPOX_UNIDAD", unidad_.Ruta().c_str(), 1); }
  void TearDown() override { unsetenv("TEMPOX_UNIDAD"); }
  // googletest builds a new fixture object for each test, so files made by one test are not seen
  // by the next.
  pruebas::CarpetaTemporal unidad_;
};

}  // namespace

TEST_F(Rutas, RaizDeUnidadSinVariableEsLaCarpetaPersonal) {
  const char* home = std::getenv("HOME");
  // The text is copied because later setenv and unsetenv calls may invalidate what getenv
  // returned; afterwards the pointer serves only to tell whether HOME was set.
  const std::string antes = home ? home : "";
  // TearDown unsets the variable again, which is harmless when it is already gone.
  unsetenv("TEMPOX_UNIDAD");
  setenv("HOME", "/home/alguien", 1);
  EXPECT_EQ(RaizUnidad(), fs::path("/home/alguien"));
  EXPECT_EQ(RutaLocal("C:\\TTEMP"), fs::path("/home/alguien/TTEMP"));
  unsetenv("HOME");
  EXPECT_EQ(RaizUnidad(), fs::path("/"));
  if (home) setenv("HOME", antes.c_str(), 1);
}

TEST_F(Rutas, LaMismaRutaSinDistinguirMayusculas) {
  fs::create_directory(unidad_ / "TTemp");
  EscribirArchivo(unidad_ / "TTemp" / "Asig.dbf", "x");
  const fs::path esperado = unidad_ / "TTemp" / "Asig.dbf";
  // Four spellings of one file: with a drive, without one, with forward slashes, and with another
  // drive letter plus a doubled backslash. C: and D: lead to the same root, so the letter does not
  // choose a disk.
  for (const char* ruta : {"C:\\TTEMP\\ASIG.DBF", "\\ttemp\\asig.dbf", "c:/ttemp/Asig.DBF",
                           "D:\\TTEMP\\\\asig.dbf"}) {
    EXPECT_EQ(RutaLocal(ruta), esperado) << ruta;
    EXPECT_TRUE(ExisteArchivo(ruta)) << ruta;
  }
  EXPECT_TRUE(ExisteCarpeta("C:\\ttemp\\"));
  // The kind counts as well as the name: a folder is not reported as a file, nor a file as a
  // folder.
  EXPECT_FALSE(ExisteArchivo("C:\\ttemp"));
  EXPECT_FALSE(ExisteCarpeta("C:\\ttemp\\asig.dbf"));
}

TEST_F(Rutas, DesvioDeUnaCarpeta) {
  fs::create_directories(unidad_ / "TTemp" / ".provisional");
  fs::create_directory(unidad_ / "Otra");
  EscribirArchivo(unidad_ / "TTemp" / ".provisional" / "Asig.dbf", "x");
  const fs::path provisional = unidad_ / "TTemp" / ".provisional";
  {
    // The diversion lasts as long as this object, so the closing brace ends it; the checks after
    // the block rely on that.
    DesvioCarpeta desvio("C:\\TTEMP", provisional);
    // The folder and everything in it, however the path is written; other folders stay.
    EXPECT_EQ(RutaLocal("C:\\ttemp"), provisional);
    EXPECT_EQ(RutaLocal("\\TTEMP\\ASIG.DBF"), provisional / "Asig.dbf");
    // A full Linux path into the folder is diverted too. NUEVA.DBF does not exist, so it keeps its
    // spelling under the new place.
    EXPECT_EQ(RutaLocal((unidad_ / "TTemp" / "NUEVA.DBF").string()), provisional / "NUEVA.DBF");
    EXPECT_EQ(RutaLocal("C:\\Otra\\x"), unidad_ / "Otra" / "x");
    // TTEMPORAL begins with the same letters as TTEMP; the match must be on a whole folder name,
    // not on a string prefix.
    EXPECT_EQ(RutaLocal("C:\\TTEMPORAL"), unidad_ / "TTEMPORAL");
    EXPECT_TRUE(ExisteArchivo("C:\\TTEMP\\asig.dbf"));
  }
  // Asig.dbf exists only in .provisional, so once the diversion ends the name is a new one: it
  // comes back as ASIG.DBF, as asked, under the folder's disk spelling.
  EXPECT_EQ(RutaLocal("\\TTEMP\\ASIG.DBF"), unidad_ / "TTemp" / "ASIG.DBF");
  EXPECT_FALSE(ExisteArchivo("C:\\TTEMP\\asig.dbf"));
}

TEST_F(Rutas, NuevoConLaGrafiaDadaBajoCarpetaExistente) {
  fs::create_directory(unidad_ / "TTemp");
  // Two levels are missing here. TTEMP takes the disk's spelling, TTemp, while Nueva and
  // Profes.DBF stay as given.
  EXPECT_EQ(RutaLocal("\\TTEMP\\Nueva\\Profes.DBF"), unidad_ / "TTemp" / "Nueva" / "Profes.DBF");
  std::FILE* f = AbrirArchivo("\\ttemp\\Nuevo.Txt", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(fs::exists(unidad_ / "TTemp" / "Nuevo.Txt"));
}

TEST_F(Rutas, RutasLinuxYRelativas) {
  fs::create_directory(unidad_ / "inicio");
  EscribirArchivo(unidad_ / "inicio" / "castellano.idi", "[Otros]\n");
  const std::string inicio = RutaPrograma(unidad_ / "inicio");
  EXPECT_TRUE(ExisteArchivo(UnirRuta(inicio, "Castellano.IDI")));
  EXPECT_EQ(RutaLocal(inicio + "\\Castellano.IDI"), unidad_ / "inicio" / "castellano.idi");

  // The current folder is shared by the whole process, so it is saved here and restored further
  // down.
  const std::string antes = CarpetaActual();
  ASSERT_TRUE(CambiarCarpetaActual(inicio));
  EXPECT_EQ(CarpetaActual(), inicio);
  EXPECT_TRUE(ExisteArchivo("CASTELLANO.IDI"));
  EXPECT_TRUE(ExisteArchivo(".\\Castellano.idi"));
  ASSERT_TRUE(CambiarCarpetaActual(antes));
  EXPECT_FALSE(CambiarCarpetaActual("C:\\no\\hay"));
}

TEST_F(Rutas, NombresCp1252EnElDisco) {
  ASSERT_TRUE(CrearCarpeta("C:\\Año"));
  // The u8 prefix fixes the bytes as UTF-8 whatever encoding the plain literals have, so this
  // looks at the name as stored on disk and not as the program passes it.
  EXPECT_TRUE(fs::is_directory(unidad_ / u8"Año"));
  // Ignoring case has to cover Ñ and ñ too, which an ASCII-only comparison would miss.
  EXPECT_TRUE(ExisteCarpeta("C:\\AÑO"));
  EscribirArchivo(unidad_ / u8"Año" / u8"Peña.dat", "");
  auto lista = ListarCarpeta("C:\\año", "*.DAT");
  ASSERT_EQ(lista.size(), 1u);
  // The listing gives the name back in the encoding of the program's own strings, not in the
  // disk's.
  EXPECT_EQ(lista[0].nombre, "Peña.dat");
}

// In each row the four parts joined together give the input again: the folder keeps its last
// separator and the extension its dot. The extension starts at the last dot of the name, so
// datos.v1.dat gives datos.v1 and .dat, while the dot in carpeta.d belongs to the folder.
TEST(DividirRuta, ComoSplitpath) {
  struct Caso {
    const char* ruta;
    PartesRuta partes;
  } casos[] = {
      {"C:\\TTEMP\\ASIG.DBF", {"C:", "\\TTEMP\\", "ASIG", ".DBF"}},
      {"\\ttemp\\asig.dbf", {"", "\\ttemp\\", "asig", ".dbf"}},
      {"/home/a/datos.v1.dat", {"", "/home/a/", "datos.v1", ".dat"}},
      {"C:mezcla/dir\\x", {"C:", "mezcla/dir\\", "x", ""}},
      {"nombre", {"", "", "nombre", ""}},
      {"C:\\carpeta.d\\", {"C:", "\\carpeta.d\\", "", ""}},
      {"", {"", "", "", ""}},
  };
  for (const auto& c : casos) {
    PartesRuta p = DividirRuta(c.ruta);
    EXPECT_EQ(p.unidad, c.partes.unidad) << c.ruta;
    EXPECT_EQ(p.carpeta, c.partes.carpeta) << c.ruta;
    EXPECT_EQ(p.nombre, c.partes.nombre) << c.ruta;
    EXPECT_EQ(p.extension, c.partes.extension) << c.ruta;
  }
}

TEST(UnirRuta, ConBarraInvertida) {
  EXPECT_EQ(UnirRuta("C:\\TTEMP", "asig.dbf"), "C:\\TTEMP\\asig.dbf");
  // A folder that already ends in a backslash gets no second one.
  EXPECT_EQ(UnirRuta("C:\\TTEMP\\", "asig.dbf"), "C:\\TTEMP\\asig.dbf");
  EXPECT_EQ(UnirRuta("/home/x", "plantillas\\general"), "/home/x\\plantillas\\general");
  // An empty folder adds no separator; a leading backslash would turn the relative name into one
  // at the drive root.
  EXPECT_EQ(UnirRuta("", "asig.dbf"), "asig.dbf");
}

// What the user reads: one separator throughout, a drive root as the folder behind it, what
// exists in its own spelling (a new name as given), a folder a run diverts as itself.
TEST_F(Rutas, RutaMostradaConUnSoloSeparador) {
  fs::create_directories(unidad_ / "TTemp" / "inicio");
  EscribirArchivo(unidad_ / "TTemp" / "Asig.dbf", "x");
  const std::string u = RutaPrograma(unidad_.Ruta());
  struct Caso {
    std::string ruta, mostrada;
  } casos[] = {
      {u + "/TTemp/inicio\\anonimo.dat", u + "/TTemp/inicio/anonimo.dat"},
      {u + "/ttemp/x\\Datos\\", u + "/TTemp/x/Datos/"},
      {"C:\\TTEMP\\ASIG.DBF", u + "/TTemp/Asig.dbf"},
      {"\\ttemp\\\\Año.dat", u + "/TTemp/Año.dat"},
      {"c:nuevo.dat", u + "/nuevo.dat"},
      {"/no/hay\\Nada", "/no/hay/Nada"},
      {"", ""},
  };
  // For example, \ttemp\\Año.dat loses its doubled separator, takes TTemp from the disk and keeps
  // Año.dat as given. A separator at the end survives, and c:nuevo.dat, with no slash after the
  // colon, still falls under the drive root.
  for (const Caso& c : casos) EXPECT_EQ(RutaMostrada(c.ruta), c.mostrada) << c.ruta;
  DesvioCarpeta desvio("C:\\TTEMP", unidad_ / "TTemp" / "inicio");
  EXPECT_EQ(RutaMostrada("C:\\TTEMP\\asig.dbf"), u + "/TTemp/Asig.dbf");
}

TEST_F(Rutas, BorrarRenombrarYCrear) {
  EscribirArchivo(unidad_ / "a.txt", "uno");
  EscribirArchivo(unidad_ / "b.txt", "dos");
  // B.txt has to count as taken although the disk says b.txt. A plain POSIX rename would silently
  // replace an existing target.
  EXPECT_FALSE(RenombrarArchivo("C:\\A.TXT", "C:\\B.txt"));  // no replacing
  EXPECT_EQ(LeerArchivo(unidad_ / "b.txt"), "dos");
  EXPECT_TRUE(RenombrarArchivo("C:\\A.TXT", "C:\\c.txt"));
  EXPECT_EQ(LeerArchivo(unidad_ / "c.txt"), "uno");
  EXPECT_FALSE(RenombrarArchivo("C:\\no.txt", "C:\\d.txt"));

  EXPECT_TRUE(BorrarArchivo("C:\\C.TXT"));
  EXPECT_FALSE(fs::exists(unidad_ / "c.txt"));
  // The second deletion finds nothing, and that is reported as a failure.
  EXPECT_FALSE(BorrarArchivo("C:\\C.TXT"));

  EXPECT_TRUE(CrearCarpeta("C:\\Dir"));
  EXPECT_FALSE(CrearCarpeta("C:\\DIR"));           // exists
  EXPECT_FALSE(CrearCarpeta("C:\\no\\hay\\dos"));  // one level only
  EXPECT_FALSE(BorrarArchivo("C:\\dir"));           // a folder is not a file
  EXPECT_TRUE(fs::is_directory(unidad_ / "Dir"));
}

// The names of a folder found once are kept; what changes behind them, made without this
// layer, is seen at the next lookup.
TEST_F(Rutas, LoQueCambiaEnUnaCarpetaYaBuscadaSeVe) {
  const fs::path t = unidad_ / "TTemp";
  fs::create_directory(t);
  for (const char* n : {"Asig.dbf", "Prof.dbf", "Grup.dbf"}) EscribirArchivo(t / n, n);
  // These two lookups come before any change so that the folder's names are already known when the
  // rows alter it. The second one is a miss, which must not be remembered once the file appears.
  ASSERT_EQ(RutaLocal("C:\\ttemp\\asig.dbf"), t / "Asig.dbf");
  ASSERT_FALSE(ExisteArchivo("C:\\ttemp\\nomasg.dbf"));

  const struct {
    const char* cambio;
    std::function<void()> hacer;
    const char* ruta;
    fs::path esperado;  // empty: not found
  } casos[] = {
      {"creado", [&] { EscribirArchivo(t / "NOMASG.DBF", "n"); }, "C:\\ttemp\\nomasg.dbf", t / "NOMASG.DBF"},
      {"borrado", [&] { fs::remove(t / "Asig.dbf"); }, "C:\\ttemp\\asig.dbf", {}},
      {"renombrado, el viejo", [&] { fs::rename(t / "Prof.dbf", t / "PROFES.DBF"); }, "C:\\ttemp\\prof.dbf", {}},
      {"renombrado, el nuevo", [] {}, "C:\\ttemp\\profes.dbf", t / "PROFES.DBF"},
      {"otra grafia mas baja", [&] { EscribirArchivo(t / "GRUP.dbf", "g"); }, "C:\\ttemp\\grup.DBF", t / "GRUP.dbf"},
      {"la carpeta movida y otra en su sitio",
       [&] {
         // The old folder has to move first, to free the name. NOMASG.DBF goes with it, so the
         // same path now leads to a folder without that file.
         fs::rename(t, unidad_ / "Vieja");
         fs::create_directory(t);
         EscribirArchivo(t / "asig.DBF", "a");
       },
       "C:\\ttemp\\ASIG.dbf", t / "asig.DBF"},
      {"en la nueva no esta lo de la vieja", [] {}, "C:\\ttemp\\nomasg.dbf", {}},
      {"la carpeta borrada", [&] { fs::remove_all(t); }, "C:\\ttemp\\asig.dbf", {}},
  };
  // The rows run in order and build on each other: those with an empty action check what the row
  // before did. With Grup.dbf and GRUP.dbf both present, grup.DBF matches neither exactly, and
  // GRUP.dbf wins because R sorts before r.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cambio);
    c.hacer();
    EXPECT_EQ(ExisteArchivo(c.ruta), !c.esperado.empty());
    // The path is compared only for files that exist, since a missing name also yields a path, in
    // the spelling asked for.
    if (!c.esperado.empty()) EXPECT_EQ(RutaLocal(c.ruta), c.esperado);
  }
}

// A folder whose names are kept answers from them, with the same choice as the disk: the
// exact spelling first, else the smallest; and when a folder above it moves away and another
// takes its place, the new one's names count.
TEST_F(Rutas, UnaCarpetaYaBuscadaBajoOtraQueSeMueve) {
  const fs::path t = unidad_ / "Curso" / "TTemp";
  fs::create_directories(t);
  for (const char* n : {"Asig.dbf", "asig.dbf", "Prof.dbf"}) EscribirArchivo(t / n, n);
  ASSERT_EQ(RutaLocal("C:\\curso\\ttemp\\PROF.DBF"), t / "Prof.dbf");  // now listed
  EXPECT_EQ(RutaLocal("C:\\Curso\\TTemp\\asig.dbf"), t / "asig.dbf");
  // ASIG.DBF is neither Asig.dbf nor asig.dbf; A (0x41) sorts before a (0x61), so Asig.dbf is
  // chosen.
  EXPECT_EQ(RutaLocal("C:\\Curso\\TTemp\\ASIG.DBF"), t / "Asig.dbf");
  EXPECT_EQ(RutaLocal("C:\\Curso\\TTemp\\Nueva.dbf"), t / "Nueva.dbf");

  // Renaming the parent leaves the entries of the old TTemp untouched, so a change in TTemp itself
  // cannot be the sign that its path now leads elsewhere.
  fs::rename(unidad_ / "Curso", unidad_ / "Viejo");
  fs::create_directories(t);
  EscribirArchivo(t / "PROF.DBF", "p");
  EXPECT_EQ(RutaLocal("C:\\Curso\\TTemp\\Prof.dbf"), t / "PROF.DBF");
  EXPECT_FALSE(ExisteArchivo("C:\\Curso\\TTemp\\asig.dbf"));
  EXPECT_TRUE(ExisteArchivo("C:\\viejo\\ttemp\\asig.dbf"));
}

TEST_F(Rutas, CopiaQueNoSobrescribe) {
  std::string datos;
  // The values run through all 256 bytes, zeros and line ends included, so a copy that stopped at
  // a zero or translated line ends would show.
  for (int i = 0; i < 200000; ++i) datos.push_back(static_cast<char>(i * 7));
  EscribirArchivo(unidad_ / "origen.bin", datos);
  EscribirArchivo(unidad_ / "existe.bin", "viejo");

  EXPECT_TRUE(CopiarArchivoSiNoExiste("C:\\ORIGEN.BIN", "C:\\copia.bin"));
  EXPECT_EQ(LeerArchivo(unidad_ / "copia.bin"), datos);
  EXPECT_FALSE(CopiarArchivoSiNoExiste("C:\\origen.bin", "C:\\EXISTE.BIN"));
  EXPECT_EQ(LeerArchivo(unidad_ / "existe.bin"), "viejo");
  EXPECT_FALSE(CopiarArchivoSiNoExiste("C:\\falta.bin", "C:\\otra.bin"));
  // A failed copy must not leave an empty destination behind.
  EXPECT_FALSE(fs::exists(unidad_ / "otra.bin"));
  EXPECT_FALSE(CopiarArchivoSiNoExiste("C:\\origen.bin", "C:\\no\\hay\\copia.bin"));
}

TEST_F(Rutas, ListadoConComodinesYFechas) {
  // Each file contains its own name, which makes the sizes known: asig.dbf holds 8 bytes.
  for (const char* n : {"Profes.DBF", "asig.dbf", "asig.mdx", "LEEME", "b.dbf.bak"})
    EscribirArchivo(unidad_ / n, n);
  // A folder whose name fits the pattern, to show that the default listing leaves folders out.
  fs::create_directory(unidad_ / "sub.dbf");
  fs::last_write_time(unidad_ / "asig.dbf", fs::file_time_type::clock::now() - std::chrono::hours(48));

  auto nombres = [](const std::vector<EntradaCarpeta>& lista) {
    std::vector<std::string> v;
    for (const auto& e : lista) v.push_back(e.nombre);
    return v;
  };
  using V = std::vector<std::string>;
  // asig comes before Profes although P sorts before a as a byte, so the order ignores case.
  // b.dbf.bak stays out because the pattern must reach the end of the name.
  EXPECT_EQ(nombres(ListarCarpeta("C:\\", "*.DBF")), (V{"asig.dbf", "Profes.DBF"}));
  EXPECT_EQ(nombres(ListarCarpeta("C:\\", "*.dbf", false)), (V{"asig.dbf", "Profes.DBF", "sub.dbf"}));
  EXPECT_EQ(nombres(ListarCarpeta("C:\\", "as??.*")), (V{"asig.dbf", "asig.mdx"}));
  // As in DOS, .* also accepts a name with no extension; that is why *.* counts LEEME among its
  // five files.
  EXPECT_EQ(nombres(ListarCarpeta("C:\\", "leeme.*")), (V{"LEEME"}));
  EXPECT_EQ(ListarCarpeta("C:\\", "*.*").size(), 5u);
  EXPECT_TRUE(ListarCarpeta("C:\\no\\hay", "*.*").empty());

  auto lista = ListarCarpeta("C:\\", "asig.dbf");
  ASSERT_EQ(lista.size(), 1u);
  EXPECT_EQ(lista[0].tamano, 8u);
  EXPECT_FALSE(lista[0].carpeta);
  std::time_t ahora = std::time(nullptr);
  // The minute of tolerance covers the time the test takes and the rounding to whole seconds.
  EXPECT_NEAR(static_cast<double>(ahora - lista[0].modificado), 48 * 3600.0, 60.0);
}
