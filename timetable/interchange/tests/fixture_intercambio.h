// A start folder with its working tables and a drive root with \TTEMP, the model allocated,
// and short helpers to write and read table rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/tests/carpeta_temporal.h"
#include "shared/tablas_intercambio.h"
#include "timetable/model/modelo.h"
#include "timetable/tables/creartablas.h"
#include "timetable/tables/modulo.h"

using Campos = std::vector<std::pair<const char*, plataforma::Valor>>;

// The model is allocated once and shared by the tests, while folders, tables and DataMod are made
// anew for each test, so derived fixtures call this SetUp before they fill anything.
class PruebaIntercambio : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A non-null FichasGrupos means an earlier suite in the same program already allocated the
    // model.
    if (!FichasGrupos) {
      ASSERT_EQ(ReservarModelo(), 1);
    }
  }
  void SetUp() override {
    antes_ = std::filesystem::current_path();
    std::filesystem::create_directories(inicio_);
    std::filesystem::create_directories(raiz_.Ruta() / "unidad" / "TTEMP");
    ::setenv("TEMPOX_UNIDAD", (raiz_.Ruta() / "unidad").c_str(), 1);
    std::filesystem::current_path(inicio_);
    DataMod = new TDataMod();
    CrearTablas();
    // The model outlives each test, so what the previous one left in it is cleared here.
    VaciarModelo();
    VaciarSolucion(1);
  }
  void TearDown() override {
    delete DataMod;
    DataMod = nullptr;
    // Leaves inicio_ while it still exists; raiz_ is destroyed only later, with the fixture.
    std::filesystem::current_path(antes_);
  }

  static void Crear(const TTablaIntercambio& tabla) { CrearTablaIntercambio(tabla, "\\TTEMP"); }
  static void Fila(const std::string& base, const char* tabla, const Campos& campos) {
    plataforma::Tabla t(base, tabla);
    t.Open();
    t.Append();
    // Only the fields named in campos are set, between Append and Post.
    for (const auto& [campo, valor] : campos) t.FieldByName(campo).SetValue(valor);
    t.Post();
  }
  // A field of every row, in stored order, as text.
  static std::vector<std::string> Columna(const std::string& base, const char* tabla, const char* campo) {
    plataforma::Tabla t(base, tabla);
    t.Open();
    std::vector<std::string> valores;
    // An empty table gives an empty vector.
    for (t.First(); !t.Eof(); t.Next()) valores.push_back(t.FieldByName(campo).AsString());
    return valores;
  }

  plataforma::pruebas::CarpetaTemporal raiz_;
  // Initialized from raiz_, so it must stay declared after it.
  std::filesystem::path inicio_ = raiz_.Ruta() / "inicio";
  std::filesystem::path antes_;
};
