// A drive root with C:\TTEMP and a Grupos program folder, for one test, and small helpers to
// write and read rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "grupos/data/estado.h"
#include "grupos/data/tablas.h"
#include "grupos/data/tests/tablas_intercambio_escuela.h"
#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "shared/tablas_intercambio.h"

namespace pruebas_grupos {

namespace fs = std::filesystem;
using plataforma::DefCampo;
using plataforma::TipoCampo;
using plataforma::Valor;

inline void AgregarFilas(const char* basedatos, const char* tabla, const std::vector<Fila>& filas) {
  plataforma::Tabla t(basedatos, tabla);
  t.Open();
  for (const Fila& f : filas) Agregar(t, f);
}

// One field of every row in stored order (or index order), as text.
inline std::vector<std::string> Columna(const char* basedatos, const char* tabla, const char* campo,
                                        const char* indice = "") {
  plataforma::Tabla t(basedatos, tabla);
  if (*indice) t.SetIndexName(indice);
  t.Open();
  std::vector<std::string> valores;
  for (t.First(); !t.Eof(); t.Next()) valores.push_back(t.FieldByName(campo).AsString());
  return valores;
}

// The interchange tables of a small school: subject names, three courses (two of ESO 1 in
// two shifts), subjects of ESO 1, a teacher, a room and 31 students (30 of MESO1 with MAT).
inline void LlenarIntercambio() {
  CrearTablasEscuela();
  AgregarFilas(CarpetaIntercambio, "ASIGNOMT",
               {{{"COD", "MAT"}, {"CODLARGO", "MATEMAT"}, {"NOMBRE", "Matemáticas"}},
                {{"COD", "FRAN"}, {"CODLARGO", "FRANCES"}, {"NOMBRE", "Francés"}}});
  // Two courses of one level and course in two shifts, and one without subjects.
  AgregarFilas(CarpetaIntercambio, "CURSOST",
               {{{"ABREV", "E1"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}},
                {{"ABREV", "E1T"}, {"TURNO", "T"}, {"NIVEL", "ESO"}, {"CURSO", "1"}},
                {{"ABREV", "B2"}, {"TURNO", ""}, {"NIVEL", "BACH"}, {"CURSO", "2"}}});
  AgregarFilas(CarpetaIntercambio, "ASIGCURT",
               {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", 4.5}},
                {{"NIVEL", "ESO"}, {"CURSO", "2"}, {"ASIG", "LEN"}, {"HORAS", 3}},
                {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "FRAN"}, {"HORAS", 2}}});
  AgregarFilas(CarpetaIntercambio, "PROFT", {{{"ABREV", "P1"}, {"NOMBRE", "Pérez"}, {"DEPART", "Ciencias"}}});
  AgregarFilas(CarpetaIntercambio, "AULAT", {{{"ABREV", "A1"}, {"NOMBRE", "Aula 1"}, {"EDIFICIO", "B"}}});
  // 30 students of MESO1, every one with MAT; the first with MAT twice.
  plataforma::Tabla alumnos(CarpetaIntercambio, "ALUMNOST");
  alumnos.Open();
  for (int i = 1; i <= 30; ++i) {
    Fila f{{"EXPED", "X" + std::to_string(i)}, {"NOMBRE", "Alumno " + std::to_string(i)}, {"TURNO", "M"},
           {"NIVEL", "ESO"}, {"CURSO", "1"}, {"OPCION", "A"}, {"REPITE", i == 1}, {"ASIG1", "MAT"}, {"DIV1", "9"}};
    if (i == 1) f.push_back({"ASIG20", "MAT"});
    Agregar(alumnos, f);
  }
  // A long name is cut to the field; a course that does not exist is kept as it comes.
  Agregar(alumnos, {{"EXPED", "Y1"}, {"NOMBRE", std::string(60, 'n')}, {"TURNO", "Z"}, {"NIVEL", "ESO"},
                    {"CURSO", "9"}, {"ASIG2", "FRAN"}});
}

class EntornoGrupos : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TEMPOX_UNIDAD", unidad_.Ruta().c_str(), 1);
    fs::create_directory(unidad_ / "TTEMP");
    fs::create_directory(unidad_ / "prog");
    estado_.CarpetaPrograma = plataforma::RutaPrograma(unidad_ / "prog") + "\\";
  }
  void TearDown() override { unsetenv("TEMPOX_UNIDAD"); }

  // A data folder of the current format under the program folder, made current.
  void NuevaCarpeta(const std::string& nombre) {
    fs::create_directories(unidad_ / "prog" / nombre);
    estado_.CarpetaActual = estado_.CarpetaPrograma + nombre + "\\";
    estado_.RutaDatos = estado_.CarpetaActual;
    AbrirAliasGrupos(estado_.CarpetaActual);
    CrearTablasCarpeta(estado_.CarpetaActual);
  }

  fs::path Prog(const std::string& nombre = {}) const { return unidad_ / "prog" / nombre; }
  fs::path TTemp(const std::string& nombre = {}) const { return unidad_ / "TTEMP" / nombre; }

  // A student row of alum with its subjects (and divisions, "ASIG:DIV").
  static Fila Alumno(int n, const std::string& nombre, const std::string& tnc, const std::vector<std::string>& asigs,
                     bool anular = false, const std::string& grupo = "") {
    Fila f{{"N", n}, {"EXPED", "E" + std::to_string(n)}, {"NOMBRE", nombre}, {"TNC", tnc},
           {"ANULAR", anular}, {"GRUPO", grupo}};
    for (std::size_t k = 0; k < asigs.size(); ++k) {
      const std::string& a = asigs[k];
      const std::size_t dos = a.find(':');
      f.push_back({Campo("ASIG", static_cast<int>(k + 1)), a.substr(0, dos)});
      if (dos != std::string::npos) f.push_back({Campo("DIV", static_cast<int>(k + 1)), a.substr(dos + 1)});
    }
    return f;
  }

  plataforma::pruebas::CarpetaTemporal unidad_;
  TEstadoGrupos estado_;
};

}  // namespace pruebas_grupos
