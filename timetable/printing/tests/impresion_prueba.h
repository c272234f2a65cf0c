// The small school of the solution tests with its working tables in a temporary start
// folder, a school name in Temporix.ini and a cell layout with three elements.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "platform/informe/informe.h"
#include "platform/tests/carpeta_temporal.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/idioma.h"
#include "timetable/printing/horario.h"
#include "timetable/solution/tests/escuela_solucion.h"
#include "timetable/tables/creartablas.h"
#include "timetable/tables/modulo.h"

// Fixture that lays the school's timetables out into pages a test can inspect. SetUp moves the
// process into a temporary start folder, fills the global names and cell layouts, places the
// sessions and only then writes the working tables from them. Maquetar opens one of those tables,
// builds a report on it and returns its pages, which Textos and De search. The current directory,
// DataMod and the globals are process-wide state.
class EscuelaImpresion : public EscuelaSolucion {
 protected:
  void SetUp() override {
    EscuelaSolucion::SetUp();
    antes_ = std::filesystem::current_path();
    std::filesystem::create_directories(inicio_);
    std::filesystem::create_directories(raiz_.Ruta() / "unidad" / "TTEMP");
    ::setenv("TEMPOX_UNIDAD", (raiz_.Ruta() / "unidad").c_str(), 1);
    std::filesystem::current_path(inicio_);
    std::ofstream(inicio_ / "Temporix.ini") << "[Centro]\r\nNombre=IES Prueba\r\n";

    const char* dias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes"};
    for (int d = 0; d < 5; ++d) std::strcpy(NombresDias[d], dias[d]);
    std::strcpy(TextoHorario, "HORARIO");
    std::strcpy(TextoProfesor, "PROFESOR");
    std::strcpy(TextoGrupo, "GRUPO");
    std::strcpy(TextoAula, "AULA");
    std::strcpy(FichasGrupos[g1a].G.TUTOR, "ANA");
    for (int conf : {0, 2, 4}) {
      // Three boxes that meet at 30 and 60. The copy writes all twelve ints in one go, so
      // RectCelda must hold four consecutive ints per element.
      const int rects[3][4] = {{0, 0, 30, 20}, {30, 0, 60, 20}, {60, 0, 88, 20}};
      std::memcpy(ConfCeldas[conf].RectCelda, rects, sizeof rects);
    }

    // Ana: mathematics on Monday, first and second hour, and Wednesday, fourth hour.
    // Luis: language on Tuesday, first hour.
    dosHoras = SesionDe(lineaMat, 2, 0, 0);
    // Day and hour count from 0: 2, 3 is Wednesday, fourth hour.
    SesionDe(lineaMat, 1, 2, 3);
    SesionDe(lineaLen, 1, 1, 0);

    DataMod = new TDataMod();
    InstalarTransferencia();
    CrearTablas();
    EscribirTablaProf();
    EscribirTablaGrup();
    EscribirTablaAula();
  }

  void TearDown() override {
    // The report was built on a reference to the table, so it goes first.
    informe_.reset();
    tabla_.reset();
    delete DataMod;
    DataMod = nullptr;
    std::filesystem::current_path(antes_);
    EscuelaSolucion::TearDown();
  }

  // Lays out the timetables of a kind (1 teachers, 2 groups, 3 rooms) with the layout of
  // its single view.
  std::vector<plataforma::informe::PaginaInforme> Maquetar(int tipo, const TEleccionHorario& eleccion) {
    informe_.reset();
    const char* nombres[] = {"PROF.DBF", "GRUP.DBF", "AULA.DBF"};
    // Kind 2 takes nombres[1], GRUP.DBF; a kind outside 1 to 3 would read past the array.
    tabla_ = std::make_unique<plataforma::Tabla>("Tempox", nombres[tipo - 1]);
    tabla_->Open();
    tabla_->SetIndexName("N");
    informe_ = std::make_unique<TFormHorario>(tipo, *tabla_, eleccion);
    ConstruirHorario(*informe_, informe_->ConfIndice);
    return informe_->QR.Maquetar();
  }
  // Valid only after Maquetar; before it the pointer is null.
  TFormHorario& F() { return *informe_; }

  // Matches the whole text, so "1" does not find " 1". The pointers refer into the page, which
  // must outlive them.
  static std::vector<const plataforma::informe::Pieza*> Textos(const plataforma::informe::PaginaInforme& pagina,
                                                              const std::string& texto) {
    std::vector<const plataforma::informe::Pieza*> piezas;
    for (const auto& p : pagina.piezas)
      if (p.clase == plataforma::informe::Pieza::Clase::Texto && p.texto == texto) piezas.push_back(&p);
    return piezas;
  }
  static std::vector<const plataforma::informe::Pieza*> De(const plataforma::informe::PaginaInforme& pagina,
                                                          const void* origen) {
    std::vector<const plataforma::informe::Pieza*> piezas;
    for (const auto& p : pagina.piezas)
      if (p.origen == origen) piezas.push_back(&p);
    return piezas;
  }

  plataforma::DialogosGuion guion;
  plataforma::pruebas::CarpetaTemporal raiz_;
  // Declared after raiz_ because its initializer reads it, and members are initialized in
  // declaration order.
  std::filesystem::path inicio_ = raiz_.Ruta() / "inicio";
  std::filesystem::path antes_;
  std::unique_ptr<plataforma::Tabla> tabla_;
  std::unique_ptr<TFormHorario> informe_;
  int dosHoras = -1;
};
