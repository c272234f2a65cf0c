/*
 * Checks that EscribirArchivoEntero puts a file in place whole or leaves the folder as it was, and
 * that EsTemporalDeEscritura tells its temporaries by name. The tests that write do so in a
 * CarpetaTemporal of their own and judge the result from outside, by the file's bytes and by the
 * names left in the folder, where a forgotten temporary would show. A DiscoLleno held in an inner
 * block makes writes past a number of bytes fail until the block ends.
 */
#include "platform/escritura.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tests/carpeta_temporal.h"
#include "platform/tests/disco_lleno.h"

namespace fs = std::filesystem;
using namespace plataforma;

// A name passes with a leading dot, a non-empty base and six letters or digits at the end, set off
// by .tmp- or by a dot after an extension such as DAT or j07. Near misses are refused:
// .ESCUELA.DAT.Ab12C ends in five characters, .DAT.Ab12Cd has nothing before its extension, and
// txt is not an extension that counts.
TEST(Escritura, TemporalesPropiosPorSuNombre) {
  const struct {
    const char* nombre;
    bool propio;
  } casos[] = {
      {".ESCUELA.DAT.tmp-Ab12Cd", true},  {".Prof.mdx.tmp-000000", true},
      {".ESCUELA.DAT.Ab12Cd", true},      {".escuela.j07.zzzzzz", true},
      {".Castellano.IDI.q1w2e3", true},   {".TEMPORIX.CFG.AAAAAA", true},
      {"ESCUELA.DAT.tmp-Ab12Cd", false},  {".ESCUELA.DAT.tmp-Ab12C", false},
      {".ESCUELA.DAT.Ab12C", false},      {".bashrc.backup", false},
      {".notas.txt.Ab12Cd", false},       {".ESCUELA.DAT.Ab-2Cd", false},
      {"..tmp-Ab12Cd", false},            {".DAT.Ab12Cd", false},
      {"ESCUELA.DAT", false},             {".", false},
  };
  for (const auto& c : casos) EXPECT_EQ(EsTemporalDeEscritura(c.nombre), c.propio) << c.nombre;
}

// A file of the longest name a folder takes (255 bytes) is replaced like any other: its
// temporary's name is cut to fit, where a character starts, and is known for a temporary.
TEST(Escritura, UnArchivoDeNombreMasLargoSeReemplaza) {
  pruebas::CarpetaTemporal carpeta;
  // Both names come to 255 bytes: 251 + 4, and 1 + 125 × 2 + 4. In the second, the one-byte b puts
  // the start of each ñ at an odd offset, so a cut at an even offset among them would split one.
  for (const std::string& nombre : {std::string(251, 'a') + ".DAT", "b" + [] {
                                      std::string ene;
                                      for (int i = 0; i < 125; ++i) ene += "\xC3\xB1";  // ñ in UTF-8
                                      return ene;
                                    }() + ".DAT"}) {
    ASSERT_EQ(nombre.size(), 255u);
    const fs::path destino = carpeta / nombre;
    for (const char* datos : {"primera", "segunda"})
      EXPECT_EQ(EscribirArchivoEntero(destino, datos, false), ResultadoEscritura::Escrito) << std::strerror(errno);
    EXPECT_EQ(pruebas::LeerArchivo(destino), "segunda");
    std::set<std::string> nombres;
    for (const auto& e : fs::directory_iterator(carpeta.Ruta())) nombres.insert(e.path().filename().string());
    EXPECT_EQ(nombres.count(nombre), 1u);
    fs::remove(destino);
  }
  EXPECT_TRUE(EsTemporalDeEscritura("." + std::string(243, 'a') + ".tmp-Ab12Cd"));
}

TEST(Escritura, UnaEscrituraQuitaLosTemporalesAbandonadosDeSuCarpeta) {
  pruebas::CarpetaTemporal carpeta;
  const auto hace = [](auto tiempo) { return fs::file_time_type::clock::now() - tiempo; };
  // Name and age vary separately. An old temporary goes even when it belongs to another file, as
  // .OTRA.DAT.x9Y8z7 does at 11 minutes; one of 5 seconds stays, and so do old files of other
  // names.
  const struct {
    const char* nombre;
    fs::file_time_type escrito;
    bool queda;
  } archivos[] = {
      {".ESCUELA.DAT.tmp-Ab12Cd", hace(std::chrono::hours(2)), false},
      {".OTRA.DAT.x9Y8z7", hace(std::chrono::minutes(11)), false},
      {".ESCUELA.DAT.tmp-Qq1Qq1", hace(std::chrono::seconds(5)), true},  // a write in progress
      {".bashrc.backup", hace(std::chrono::hours(2)), true},
      {"ESCUELA.DAT", hace(std::chrono::hours(2)), true},
  };
  for (const auto& a : archivos) {
    pruebas::EscribirArchivo(carpeta / a.nombre, "viejo");
    // The age is set after the write, which would otherwise stamp the file with the present time.
    fs::last_write_time(carpeta / a.nombre, a.escrito);
  }
  fs::create_directory(carpeta / ".carpeta.DAT.tmp-Ab12Cd");  // not a file: stays
  // Made old as well, so that being a folder, and not being recent, is what keeps it.
  fs::last_write_time(carpeta / ".carpeta.DAT.tmp-Ab12Cd", hace(std::chrono::hours(2)));

  ASSERT_EQ(EscribirArchivoEntero(carpeta / "ESCUELA.DAT", "nuevo", false), ResultadoEscritura::Escrito);
  std::set<std::string> quedan;
  for (const auto& e : fs::directory_iterator(carpeta.Ruta())) quedan.insert(e.path().filename().string());
  std::set<std::string> esperados{".carpeta.DAT.tmp-Ab12Cd"};
  for (const auto& a : archivos)
    if (a.queda) esperados.insert(a.nombre);
  EXPECT_EQ(quedan, esperados);
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "ESCUELA.DAT"), "nuevo");

  // A write that does not fit leaves the old file and no temporary of its own.
  {
    pruebas::DiscoLleno lleno(3);
    EXPECT_EQ(EscribirArchivoEntero(carpeta / "ESCUELA.DAT", "no cabe", true),
              ResultadoEscritura::FalloEscritura);
  }
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "ESCUELA.DAT"), "nuevo");
  // Four entries, as before the failed write: the three files marked queda and the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(carpeta.Ruta()), fs::directory_iterator()),
            static_cast<long>(esperados.size()));
}

TEST(Escritura, UnArchivoNuevoApareceEnteroOFaltaSinDejarNadaAtras) {
  pruebas::CarpetaTemporal carpeta;
  const auto nombres = [&] {
    std::set<std::string> n;
    for (const auto& e : fs::directory_iterator(carpeta.Ruta())) n.insert(e.path().filename().string());
    return n;
  };
  ASSERT_EQ(EscribirArchivoEntero(carpeta / "Prof.mdx", "contenido", true), ResultadoEscritura::Escrito);
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "Prof.mdx"), "contenido");
  // The mask can only be read by setting it, so it is cleared and put back at once; it belongs to
  // the whole process.
  const mode_t mascara = ::umask(0);
  ::umask(mascara);
  // A new file gets the ordinary mode: with a mask of 022, 0666 becomes 0644. The 0600 that
  // mkstemp gives a file would fail here.
  EXPECT_EQ(fs::status(carpeta / "Prof.mdx").permissions(), static_cast<fs::perms>(0666 & ~mascara));

  // A new file that does not fit is not there afterwards, not even in part.
  {
    pruebas::DiscoLleno lleno(3);
    EXPECT_EQ(EscribirArchivoEntero(carpeta / "Prof.dbf", "no cabe", false), ResultadoEscritura::FalloEscritura);
  }
  EXPECT_EQ(nombres(), (std::set<std::string>{"Prof.mdx"}));

  // Written again, the file is replaced whole.
  ASSERT_EQ(EscribirArchivoEntero(carpeta / "Prof.mdx", "otro", false), ResultadoEscritura::Escrito);
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "Prof.mdx"), "otro");
  EXPECT_EQ(nombres(), (std::set<std::string>{"Prof.mdx"}));
}

TEST(Escritura, UnArchivoDePiezasSeEscribeEnteroYEnOrden) {
  pruebas::CarpetaTemporal carpeta;
  // Pieces of every length, empty ones among them, more than one call takes at a time.
  std::vector<std::string> muchas;
  // Every seventh piece is empty and the others take 1 to 50 bytes. The letter changes from piece
  // to piece, so one lost, repeated or out of place alters the joined text.
  for (int i = 0; i < 300; ++i) muchas.push_back(std::string(i % 7 == 0 ? 0 : i % 50 + 1, static_cast<char>('a' + i % 26)));
  const std::vector<std::vector<std::string>> casos = {
      {},
      {"", "", ""},
      {"cabecera ", "", "registros", ""},
      muchas,
      {"x", std::string(3 << 20, 'g'), "fin"},
  };
  for (const std::vector<std::string>& piezas : casos) {
    const std::vector<std::string_view> vistas(piezas.begin(), piezas.end());
    std::string unidas;
    for (const std::string& p : piezas) unidas += p;
    // A new file, then the same file replaced.
    fs::remove(carpeta / "PIEZAS.DAT");
    for (int vez = 0; vez < 2; ++vez) {
      ASSERT_EQ(EscribirArchivoEntero(carpeta / "PIEZAS.DAT", vistas, vez == 1), ResultadoEscritura::Escrito);
      // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes on a failure.
      EXPECT_TRUE(pruebas::LeerArchivo(carpeta / "PIEZAS.DAT") == unidas) << piezas.size() << " pieces";
    }
  }

  // Cut short by a full disk in the middle of a piece of a later call: the old file stays.
  pruebas::EscribirArchivo(carpeta / "PIEZAS.DAT", "viejo");
  const std::vector<std::string_view> vistas(muchas.begin(), muchas.end());
  {
    // Pieces 0 to 143 add up to 2999 bytes, so the limit of 3001 falls two bytes into piece 144,
    // which has 45.
    pruebas::DiscoLleno lleno(3001);
    // Cleared so that an older error cannot pass for this one; the writer has to hand back EFBIG
    // even after removing its temporary.
    errno = 0;
    EXPECT_EQ(EscribirArchivoEntero(carpeta / "PIEZAS.DAT", vistas, false), ResultadoEscritura::FalloEscritura);
    EXPECT_EQ(errno, EFBIG);
  }
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "PIEZAS.DAT"), "viejo");
  EXPECT_EQ(std::distance(fs::directory_iterator(carpeta.Ruta()), fs::directory_iterator()), 1);
}
