// A small school built by hand for the model tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"

// The model is allocated once for the test program and emptied before every test.
class Escuela : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!Asignaturas) {
      ASSERT_EQ(ReservarModelo(), 1);
    }
  }

  void SetUp() override {
    NumDias = 5;
    NumHoras = 6;
    UsarMediasHoras = 0;
    Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
    ReconstruirBandas();
    VaciarModelo();
    VaciarSolucion(1);
    LiberarRepartos();
    HaySolucion = 0;
    SolucionModificada = 0;
    CuentaBusqueda = &NumGrupos;
    sesionesCreadas = 0;
  }

  static inline int sesionesCreadas = 0;

  static int Entidad(TEntidad* fichas, int& cuenta, const char* abrev, const char* patron = "") {
    const int i = cuenta++;
    fichas[i].Indice = i;
    std::memcpy(fichas[i].ABREV, abrev, std::min<std::size_t>(std::strlen(abrev), 4));
    std::memcpy(fichas[i].CuadroHorario, patron, std::strlen(patron));
    return i;
  }
  static int Grupo(const char* abrev) { return Entidad(FichasGrupos, NumGrupos, abrev); }
  static int Profesor(const char* abrev, const char* patron = "") {
    return Entidad(FichasProfesores, NumProfesores, abrev, patron);
  }
  static int Aula(const char* abrev, const char* patron = "") {
    return Entidad(FichasAulas, NumAulas, abrev, patron);
  }
  // A room whose whole week has one pattern character.
  static int AulaCon(const char* abrev, char c) {
    const int a = Aula(abrev);
    std::memset(FichasAulas[a].CuadroHorario, c, kCasillas);
    return a;
  }

  static int NombreAsig(const char* abrev, int pond = 1) {
    const int i = NumNombresAsig++;
    NombresAsig[i].Indice = i;
    std::memcpy(NombresAsig[i].ABREV, abrev, std::min<std::size_t>(std::strlen(abrev), 4));
    NombresAsig[i].POND = static_cast<std::uint8_t>(pond);
    return i;
  }

  // A subject line with resolved indices.
  static int Linea(int nombre, int grupo, int profesor, int aula, const char* nhoras = "") {
    const int i = NumAsignaturas++;
    TAsignatura& a = Asignaturas[i];
    a.Indice = i;
    a.NombreAsig = nombre;
    a.Grupo = grupo;
    a.Profesor = profesor;
    a.Aula = aula;
    if (nombre < CapNombresAsig) std::strcpy(a.ASIG, NombresAsig[nombre].ABREV);
    if (grupo < CapGrupos) std::strcpy(a.GRUP, FichasGrupos[grupo].ABREV);
    if (profesor < CapProfesores) std::strcpy(a.PROF, FichasProfesores[profesor].ABREV);
    else if (profesor == kVarios) std::strcpy(a.PROF, "*");
    std::strncpy(a.NHORAS, nhoras, 3);
    return i;
  }

  // A one-unit session alone in its chain (two slots).
  static int Sesion(int grupo, int profesor, int aula, int linea = 0) {
    const int i = sesionesCreadas++;
    TSesion& s = Sesiones[i];
    s.Asignatura = linea;
    s.Grupo = grupo;
    s.Profesor = profesor;
    s.Aula = aula;
    if (linea >= 0 && linea < CapAsignaturas) s.NombreAsig = Asignaturas[linea].NombreAsig;
    s.Enlace = i;
    s.Casilla = -1;
    s.Duracion = static_cast<std::uint8_t>(DuracionUnidad());
    UltimaSesion = i;
    return i;
  }

  // Links the sessions into one circular chain in the order given.
  static void Encadenar(std::initializer_list<int> miembros) {
    const int* m = miembros.begin();
    const int n = static_cast<int>(miembros.size());
    for (int k = 0; k < n; ++k) Sesiones[m[k]].Enlace = m[(k + 1) % n];
  }
};

// Every cell of one occupancy layer: those listed hold their session, the rest -1.
inline void EsperarCeldas(const std::int32_t* celdas, std::map<int, int> esperadas,
                          const std::string& que) {
  for (int t = 0; t < kCasillas; ++t) {
    const int esperada = esperadas.count(t) ? esperadas[t] : -1;
    EXPECT_EQ(celdas[t], esperada) << que << ", casilla " << t;
  }
}
