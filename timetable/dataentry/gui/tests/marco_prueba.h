// The data frame's tests: a real main window with the copies between the model and the
// working tables installed, every general option off, the grids in their first orders, and
// the pieces of a small school put into the model before the frame is shown.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

class MarcoDePrueba : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
    UsarProfIndet = UsarAulaIndet = UsarConexFlex = UsarPrGrAs = UsarMacrosPref = ImpedirNombresNuevos = 0;
    HayErrores = ErroresEnAsignaturas = 0;
    OrdenAsig = "ASIG";
    OrdenNomAsg = "ABREV";
    OrdenProfes = OrdenGrupos = OrdenAulas = OrdenConex = OrdenAsigProf = OrdenDepart = "ASIG";
    std::memset(ComentarioGeneral, 0, sizeof ComentarioGeneral);
  }

  TMarcoDatos* M() const { return qobject_cast<TMarcoDatos*>(MarcoDatos); }
  TDataMod& D() const { return *DataMod; }

 public:
  // The builders (the main window's tests build their school with them too).
  // A teacher, group or room after those before it (N its position + 1), free all week; a
  // group keeps its name empty.
  static TEntidad& Ficha(TEntidad* fichas, int& cuenta, const char* abrev, const char* nombre = "") {
    TEntidad& e = fichas[cuenta];
    e.Indice = cuenta;
    e.N = cuenta + 1;
    transferencia::Copiar(e.ABREV, abrev);
    if (fichas != FichasGrupos) transferencia::Copiar(e.NOMBRE, nombre);
    std::memset(e.CuadroHorario, '.', kCasillas);
    ++cuenta;
    return e;
  }
  // A group of a level and course, letter A.
  static TEntidad& Grupo(const char* abrev, const char* nivel, const char* curso) {
    TEntidad& g = Ficha(FichasGrupos, NumGrupos, abrev);
    transferencia::Copiar(g.G.NIVEL, nivel);
    transferencia::Copiar(g.G.CURSO, curso);
    transferencia::Copiar(g.G.GRUPO, "A");
    return g;
  }
  // A subject name of weight 1, named by its code unless a name is given.
  static TNombreAsig& Nombre(const char* abrev, const char* nombre = nullptr) {
    TNombreAsig& n = NombresAsig[NumNombresAsig];
    n.Indice = NumNombresAsig++;
    transferencia::Copiar(n.ABREV, abrev);
    transferencia::Copiar(n.NOMBRE, nombre ? nombre : abrev);
    n.POND = 1;
    return n;
  }
  // A subject line of those codes and rooms, without connections; hours and sessions as given.
  static TAsignatura& Linea(const char* asig, const char* grup, const char* prof,
                            std::initializer_list<const char*> aulas = {}, const char* nhoras = "",
                            const char* sesi = "") {
    TAsignatura& a = Asignaturas[NumAsignaturas];
    std::memset(&a, 0, sizeof a);
    a.Indice = NumAsignaturas++;
    transferencia::Copiar(a.ASIG, asig);
    transferencia::Copiar(a.GRUP, grup);
    transferencia::Copiar(a.PROF, prof);
    int k = 0;
    for (const char* aula : aulas) transferencia::Copiar(a.AULA[k++], aula);
    transferencia::Copiar(a.NHORAS, nhoras);
    transferencia::Copiar(a.SESI, sesi);
    a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
    return a;
  }

  // A field of every row of a working table, read through a component of its own (in the
  // order of the index named, else in file order).
  static std::vector<std::string> Columna(const char* tabla, const char* campo, const char* indice = nullptr) {
    plataforma::Tabla t("Tempox", tabla);
    t.Open();
    if (indice) t.SetIndexName(indice);
    return Columna(t, campo);
  }
  static std::vector<std::string> Columna(plataforma::Tabla& t, const char* campo) {
    std::vector<std::string> valores;
    for (t.First(); !t.Eof(); t.Next()) valores.push_back(t.FieldByName(campo).AsString());
    return valores;
  }
};
