// Fixture of the preparation tests: the small schools of the model tests, the test double
// of the checks, a scripted dialog service and a recorded status line.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "timetable/model/claves.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/numerar.h"
#include "timetable/model/preparacion/tests/pruebas_doble.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/model/profindet.h"
#include "timetable/model/tests/conexiones.h"

// Records the status line, the busy cursor and the meter.
class EstadoGrabado : public plataforma::ServicioEstado {
 public:
  EstadoGrabado() { plataforma::EstablecerEstado(this); }
  ~EstadoGrabado() override { plataforma::EstablecerEstado(nullptr); }
  void Texto(int panel, const std::string& texto) override {
    textos.push_back(std::to_string(panel) + texto);
  }
  void Ocupado(bool ocupado) override { ocupados += ocupado ? 1 : -1; }
  void Progreso(int posicion, int total) override { progreso.push_back({posicion, total}); }
  void ProcesarEventos() override {}
  std::vector<std::string> textos;
  std::vector<std::pair<int, int>> progreso;
  int ocupados = 0;
};

class Preparacion : public EscuelaConexiones {
 protected:
  void SetUp() override {
    EscuelaConexiones::SetUp();
    DobleDePruebas::Reiniciar();
    PreguntarComprobaciones = 0;
    ReorganizacionAutomatica = 0;
    VersionDatos = 'N';
    SesionesAlDia = 0;
    ContadorIdSesion = -1;
  }

  // A Numerar without its Apila leaves the busy cursor of the preparation on.
  void TearDown() override { CursorPreparacion(false); }

  // A line of its own (not connected) with that session text and weekly hours.
  int Propia(int nombre, int grupo, int profesor, int aula, const char* sesi, const char* nhoras = "") {
    const int i = Linea(nombre, grupo, profesor, aula, nhoras);
    std::strncpy(Asignaturas[i].SESI, sesi, sizeof Asignaturas[i].SESI - 1);
    Asignaturas[i].NCON = Asignaturas[i].NCONFLEX = Asignaturas[i].NIVELCON = kNinguno;
    if (aula < CapAulas) std::strcpy(Asignaturas[i].AULA[0], FichasAulas[aula].ABREV);
    return i;
  }

  static int Preparar() {
    ClavesPendientes = 1;
    return Numerar() && Apila();
  }

  // Places every chain, each at its own slot 0, 4, 8, 12, … (units two slots apart).
  static void ColocarTodas() {
    int t = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
      if (!EsMiembroReal(Sesiones[s]) || Sesiones[s].Casilla >= 0) continue;
      ColocarCadena(s, t);
      ASSERT_GE(Sesiones[s].Casilla, 0) << "sesion " << s;
      t += 4;
    }
  }

  static std::vector<int> Casillas() {
    std::vector<int> c;
    for (int s = 0; s <= UltimaSesion; ++s) c.push_back(Sesiones[s].Casilla);
    return c;
  }

  // The occupancy of every group, teacher and room in use.
  static std::vector<int> Ocupacion() {
    std::vector<int> o;
    for (int g = 0; g < NumGrupos; ++g) o.insert(o.end(), CeldasGrupos[g], CeldasGrupos[g] + kCasillas);
    for (int p = 0; p < NumProfesores; ++p)
      o.insert(o.end(), CeldasProfesores[p], CeldasProfesores[p] + kCasillas);
    for (int a = 0; a < NumAulas; ++a) o.insert(o.end(), CeldasAulas[a], CeldasAulas[a] + kCeldasAula);
    return o;
  }

  // The sessions of a line, in index order.
  static std::vector<int> SesionesDe(int linea) {
    std::vector<int> v;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Asignatura == linea) v.push_back(s);
    return v;
  }

  plataforma::DialogosGuion dialogos;
  EstadoGrabado estado;
};
