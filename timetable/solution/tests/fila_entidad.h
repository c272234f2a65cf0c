// For the solution tests: one entity row (ID, N, ABREV) appended to a working table, with
// the table events silent.
#pragma once

#include "timetable/tables/modulo.h"

inline void Fila(TwwTable& t, int id, const char* abrev) {
  DataMod->CargandoTablas = 1;
  t.Open();
  t.Append();
  t.FieldByName("ID").SetAsInteger(id);
  t.FieldByName("N").SetAsInteger(id + 1);
  t.FieldByName("ABREV").SetAsString(abrev);
  t.Post();
  t.Close();
  DataMod->CargandoTablas = 0;
}
