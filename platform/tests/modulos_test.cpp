// The modules the programs open on first use: found, or refused with a reason to show.
#include "platform/modulos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using plataforma::FuncionDeModulo;

TEST(Modulos, LosDelSonidoYLaAyudaDanSusFunciones) {
  for (const auto& [modulo, funcion] : {std::pair{"tempox_sonido", "TempoxTocarWav"},
                                        std::pair{"tempox_ayuda", "TempoxCrearVentanaAyuda"}}) {
    std::string error;
    EXPECT_NE(FuncionDeModulo(modulo, funcion, error), nullptr) << modulo << ": " << error;
    // Asked again, the same function of the module kept open.
    EXPECT_EQ(FuncionDeModulo(modulo, funcion, error), FuncionDeModulo(modulo, funcion, error));
    error.clear();
    EXPECT_EQ(FuncionDeModulo(modulo, "NoEsta", error), nullptr);
    EXPECT_NE(error.find("NoEsta"), std::string::npos) << error;
  }
}

TEST(Modulos, UnoQueFaltaOQueNoSeAbreDiceQueArchivoYPorQue) {
  std::string error;
  EXPECT_EQ(FuncionDeModulo("tempox_no_existe", "F", error), nullptr);
  EXPECT_NE(error.find("tempox_no_existe.so"), std::string::npos) << error;

  // A module that is there but is no library: the system's reason, naming the file.
  const fs::path roto = fs::read_symlink("/proc/self/exe").parent_path() / "tempox_roto_prueba.so";
  std::ofstream(roto) << "no es una biblioteca";
  error.clear();
  EXPECT_EQ(FuncionDeModulo("tempox_roto_prueba", "F", error), nullptr);
  fs::remove(roto);
  EXPECT_NE(error.find("tempox_roto_prueba.so"), std::string::npos) << error;
}
