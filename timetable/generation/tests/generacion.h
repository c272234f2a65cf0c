// A small school for the tests of the search: the model of the model tests with whole
// '.' patterns, the work arrays the preparation leaves, and the settings of a fresh run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "timetable/generation/ajustes.h"
#include "timetable/generation/busqueda.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/generation/valoracion.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/model/tests/escuela.h"
#include "timetable/data/configuracion.h"

class Generacion : public Escuela {
 protected:
  void SetUp() override {
    Escuela::SetUp();
    TrabajoAulasGen = new TTrabajoAula[CapAulas + 5]();
    TrabajoProfesGen = new std::int32_t[CapProfesores]();
    HorasClaseDeProfesores = new std::int32_t[CapProfesores]();
    FactoresGrupos = new std::uint8_t[CapGrupos]();
    AjustesGeneracionIniciales();
    VaciarCachesGeneracion();
    ModoGeneracion = "PonerTodas";
    ModoPoner = 1;
    ParadaGeneracion = 0;
    SesionGeneracion = 0;
    MemoriaBusqueda = 0;
    NivelMinimoSesiones = 0;
    PesoHuecos = PesoProhib = PesoPrefer = PesoPonder = PesoAlter = 0;
    SembrarAleatorio(7);
    LimpiarCombinaciones(0);
    std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
  }
  void TearDown() override {
    OlvidarIndiceCadenas();
    delete[] TrabajoAulasGen;
    delete[] TrabajoProfesGen;
    delete[] HorasClaseDeProfesores;
    delete[] FactoresGrupos;
    TrabajoAulasGen = nullptr;
    TrabajoProfesGen = nullptr;
    HorasClaseDeProfesores = nullptr;
    FactoresGrupos = nullptr;
  }

  static void Libre(TEntidad& e) { std::memset(e.CuadroHorario, '.', kCasillas); }
  static int G(const char* abrev) {
    const int g = Grupo(abrev);
    Libre(FichasGrupos[g]);
    return g;
  }
  static int P(const char* abrev, int maxHoras = 10) {
    const int p = Profesor(abrev);
    Libre(FichasProfesores[p]);
    FichasProfesores[p].MAXHDIA = maxHoras;
    return p;
  }
  static int A(const char* abrev, int maxAlumnos = 0) {
    const int a = AulaCon(abrev, '.');
    FichasAulas[a].MAXALUM = maxAlumnos;
    return a;
  }
  // A line outside every connection.
  static int L(int nombre, int grupo, int profesor, int aula) {
    const int i = Linea(nombre, grupo, profesor, aula);
    Asignaturas[i].NCON = Asignaturas[i].NCONFLEX = Asignaturas[i].NIVELCON = kNinguno;
    return i;
  }
  // A one-unit session of a line, with the line's entities.
  static int S(int linea) {
    const TAsignatura& a = Asignaturas[linea];
    return Sesion(a.Grupo, a.Profesor, a.Aula, linea);
  }
  // A session of two units in one chain (a two-hour block): the first unit's index.
  static int Bloque(int linea) {
    const int a = S(linea), b = S(linea);
    for (int k : {a, b}) {
      Sesiones[k].Unidades = 2;
      Sesiones[k].IdSesion = static_cast<std::uint16_t>(a);
    }
    Sesiones[b].PosicionUnidad = 1;
    Encadenar({b, a});
    return a;
  }
  static int Casilla(int dia, int hora) { return dia * CasillasDia() + 2 * hora; }

  // Every occupancy cell of the week, to compare a state with a later one.
  static std::vector<std::int32_t> Foto() {
    std::vector<std::int32_t> f;
    for (int g = 0; g < NumGrupos; ++g) f.insert(f.end(), CeldasGrupos[g], CeldasGrupos[g] + kCasillas);
    for (int p = 0; p < NumProfesores; ++p)
      f.insert(f.end(), CeldasProfesores[p], CeldasProfesores[p] + kCasillas);
    for (int a = 0; a < NumAulas; ++a) f.insert(f.end(), CeldasAulas[a], CeldasAulas[a] + kCeldasAula);
    for (int s = 0; s <= UltimaSesion; ++s) f.push_back(Sesiones[s].Casilla);
    return f;
  }

  int bloqueantes[kMaxBloqueantes];
};
