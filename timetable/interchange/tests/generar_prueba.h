// For the round-trip tests: "Generar todo" at power 6 as the generation window runs it,
// without the window, and the rows of the problem list that point to a line of the data.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/texto.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/criterios.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/motor.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/trabajo.h"

inline TCifrasMotor GenerarConPotencia6(plataforma::DialogosGuion& guion) {
  AjustesGeneracionIniciales();
  TControlesCondiciones controles;
  CargarArbolCondiciones(controles);
  controles.TrackBarPotencia = 6;
  VaciarCachesGeneracion();
  ModoGeneracion = "PonerTodas";
  UltimaCadenaIntentada = -1;
  PreguntarComprobaciones = 1;
  SembrarAleatorio(11);
  VaciarIncidencias();
  guion.ResponderMensaje(plataforma::RespuestaSi);  // " ¿ HACER COMPROBACIONES ? "
  signed char potencia = 0;  // of the search proper; the re-passes after it use 1
  TGanchosInformes informes;
  informes.LeerCondiciones = [&] {
    LeerCondiciones(controles);
    potencia = std::max(potencia, Potencia);
  };
  TCifrasMotor cifras;
  {
    TMotorGeneracion motor({}, informes);
    motor.Iniciar();
    motor.Generar();
    EXPECT_TRUE(motor.Terminado());
    cifras = motor.Cifras();
  }
  EXPECT_EQ(potencia, 6);
  return cifras;
}

inline std::vector<std::string> ProblemasDeLineas() {
  std::vector<std::string> v;
  plataforma::Tabla t("Tempox", "errores");
  t.Open();
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByName("LINEA").AsInteger() >= 0) v.push_back(plataforma::Utf8DeCp1252(t.FieldByName("TEXTO").AsString()));
  return v;
}
