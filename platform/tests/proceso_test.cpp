/*
 * Checks the text form of handles and the life of a child process under Proceso: started in a
 * given folder with its arguments, watched with Vive, ended by Terminar or by itself, and then
 * asked how it went. Real shell scripts and commands serve as children. The tests that start one
 * call Aplicacion first, because the class rests on QProcess.
 */
#include "platform/proceso.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/tests/carpeta_temporal.h"

using namespace plataforma;

namespace {

// QProcess wants an application object; this test program has none of its own.
void Aplicacion() {
  // Static because QCoreApplication keeps referring to argc and argv for as long as it lives, and
  // here it outlives this call.
  static int argc = 1;
  static char nombre[] = "pruebas";
  static char* argv[] = {nombre, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

}  // namespace

TEST(Proceso, ManejadoresDeIdaYVuelta) {
  struct Caso {
    const char* texto;
    bool valido;
    std::uintptr_t valor;
  } casos[] = {{"3a0001f", true, 0x3a0001f}, {"0x1C00007", true, 0x1c00007}, {"ffffffffffffffff", true, ~std::uintptr_t{0}},
               {"", false, 0},         {"0x", false, 0},           {"12g4", false, 0},
               {"-1", false, 0},       {"11111111111111111", false, 0}};
  for (const Caso& c : casos) {
    // The 7 shows that a refused text leaves the output untouched. Refused are a bare 0x, a sign,
    // a stray letter and more digits than 64 bits hold.
    std::uintptr_t valor = 7;
    EXPECT_EQ(LeerManejador(c.texto, valor), c.valido) << c.texto;
    EXPECT_EQ(valor, c.valido ? c.valor : 7u) << c.texto;
  }
  std::uintptr_t leido = 0;
  ASSERT_TRUE(LeerManejador(TextoManejador(0x2a00011), leido));
  EXPECT_EQ(leido, 0x2a00011u);
  EXPECT_EQ(TextoManejador(0x2a00011), "0x2a00011");
}

TEST(Proceso, ArrancaEnSuCarpetaVigilaYTermina) {
  Aplicacion();
  pruebas::CarpetaTemporal carpeta;
  const std::filesystem::path guion = carpeta.Ruta() / "programa";
  {
    std::ofstream f(guion);
    // The folder is written before the arguments, so donde.txt is complete once argumentos.txt
    // appears. With exec the sleep takes over the shell's own process, so Terminar ends it
    // directly and leaves no grandchild running.
    f << "#!/bin/sh\npwd > donde.txt\nprintf '%s|%s' \"$1\" \"$2\" > argumentos.txt\nexec sleep 30\n";
  }
  std::filesystem::permissions(guion, std::filesystem::perms::owner_all);

  Proceso p;
  ASSERT_TRUE(p.Iniciar(guion.string(), {"importar", "con blanco"}, carpeta.Ruta().string())) << p.Error();
  // Waits at most 200 × 10 ms, two seconds, for the script to get that far.
  for (int i = 0; i < 200 && !std::filesystem::exists(carpeta.Ruta() / "argumentos.txt"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(p.Vive());
  EXPECT_FALSE(p.TerminoConError());
  p.Terminar();
  EXPECT_FALSE(p.Vive());
  std::string argumentos, donde;
  std::getline(std::ifstream(carpeta.Ruta() / "argumentos.txt"), argumentos);
  std::getline(std::ifstream(carpeta.Ruta() / "donde.txt"), donde);
  EXPECT_EQ(argumentos, "importar|con blanco");
  EXPECT_EQ(std::filesystem::path(donde), carpeta.Ruta());
}

TEST(Proceso, LoQueNoSePuedeArrancarLoDiceEnseguida) {
  Aplicacion();
  pruebas::CarpetaTemporal carpeta;
  std::ofstream(carpeta.Ruta() / "sin_permiso") << "#!/bin/sh\n";
  for (const char* nombre : {"no_existe", "sin_permiso"}) {
    Proceso p;
    // The failure has to come from Iniciar itself and quickly, not after a long wait for a start.
    const auto antes = std::chrono::steady_clock::now();
    EXPECT_FALSE(p.Iniciar((carpeta.Ruta() / nombre).string(), {}, carpeta.Ruta().string())) << nombre;
    EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(2)) << nombre;
    EXPECT_FALSE(p.Error().empty()) << nombre;
    EXPECT_FALSE(p.Vive()) << nombre;
  }
}

TEST(Proceso, ComoHaTerminado) {
  Aplicacion();
  pruebas::CarpetaTemporal carpeta;
  struct Caso {
    const char* orden;
    bool conError;
    // In the expected text below, the literal is split after \xF3 because the d that follows would
    // be read as one more hexadecimal digit.
    const char* error;
  } casos[] = {{"exit 0", false, ""},
               // The library's own message, CP1252 as every program text: written as its bytes.
               {"exit 3", true, "c\xF3" "digo de salida 3"},
               {"kill -9 $$", true, "se ha interrumpido"}};
  for (const Caso& c : casos) {
    Proceso p;
    ASSERT_TRUE(p.Iniciar("/bin/sh", {"-c", c.orden}, carpeta.Ruta().string()));
    for (int i = 0; i < 200 && p.Vive(); ++i) {
      // QProcess learns that its child has ended through the event loop, and nothing else runs one
      // here.
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(p.Vive()) << c.orden;
    EXPECT_EQ(p.TerminoConError(), c.conError) << c.orden;
    EXPECT_EQ(p.Error(), c.error) << c.orden;
  }
}
