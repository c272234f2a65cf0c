// Small schools with connections, for the code-resolution and distribution tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "timetable/model/claves.h"
#include "timetable/model/distribucion.h"
#include "timetable/model/tests/escuela.h"

// Row f of connection c over its first n columns: the line of a cell as a letter
// ("A" line 0), "." an empty cell, "_" a gap marker.
inline std::string Fila(int c, int f, int n) {
  std::string texto;
  for (int k = 0; k < n; ++k) {
    const TCeldaConex* celda = ObtenerCeldaConex(c, f, k);
    if (!celda) return texto + "?";
    if (celda->Asignatura >= 0 && celda->Asignatura < 26) texto += static_cast<char>('A' + celda->Asignatura);
    else texto += celda->Duracion == 1 ? '_' : '.';
  }
  return texto;
}

// The group numbers of the extra row over the first n columns ("-" for none).
inline std::string Grupos(int c, int n) {
  std::string texto;
  for (int k = 0; k < n; ++k) {
    const int g = ObtenerCeldaConex(c, Conexiones[c].Filas, k)->Duracion;
    texto += g == 255 ? "-" : std::to_string(g);
    if (k + 1 < n) texto += ' ';
  }
  return texto;
}

class EscuelaConexiones : public Escuela {
 protected:
  void SetUp() override {
    Escuela::SetUp();
    ClavesPendientes = 1;
    UsarAulaIndet = UsarProfIndet = UsarConexFlex = 0;
    ConexionSinRestaurar = kNinguno;
    std::fill(std::begin(EstadoDistribucion), std::end(EstadoDistribucion), 0);
    std::fill(std::begin(ColumnaMovible), std::end(ColumnaMovible), 1);
    nombre_ = NombreAsig("MAT");
    grupo_ = Grupo("1A");
  }

  // The teacher with that code, created on first use.
  static int Prof(const char* abrev) {
    for (int i = 0; i < NumProfesores; ++i)
      if (std::strcmp(FichasProfesores[i].ABREV, abrev) == 0) return i;
    return Profesor(abrev);
  }

  // A subject line of the common subject and group, given by codes; its sessions are
  // all taught inside the connection.
  int Conectada(const char* prof, const char* sesicon, int ncon, int nconflex = kNinguno,
                int nivel = kNinguno) {
    const int i = Linea(nombre_, grupo_, Prof(prof), kNinguno);
    TAsignatura& a = Asignaturas[i];
    std::strncpy(a.SESI, sesicon, sizeof a.SESI - 1);
    std::strncpy(a.SESICON, sesicon, sizeof a.SESICON - 1);
    a.NCON = static_cast<std::uint16_t>(ncon);
    a.NCONFLEX = static_cast<std::uint16_t>(nconflex);
    a.NIVELCON = static_cast<std::uint16_t>(nivel);
    return i;
  }
  int Flexible(const char* prof, const char* sesicon, int c, int nivel) {
    return Conectada(prof, sesicon, kNinguno, c, nivel);
  }

  static int Resolver() {
    ClavesPendientes = 1;
    const int r = AsignaClav();
    ClavesPendientes = 0;
    return r;
  }

  int nombre_ = 0, grupo_ = 0;
};
