// The summary line of a timetable: placed and still to place hours, gaps, span and
// reassigned sessions of one teacher, group or room.
#pragma once

#include <string>

#include "timetable/model/modelo.h"

// In half-hour units: the span (first to last occupied half hour of each band of each
// day), the free half hours inside it, the class hours still to place and the occupied
// cells. Left unchanged when the entity's record is free.
void ContarHorasEntidad(const TEntidad* fichas, int entidad, int& permanencia, int& huecos,
                        int& sinPoner, int& puestas);

// Sessions whose own (or chosen) entity is this one and which are reassigned elsewhere.
int ContarReasignadas(const TEntidad* fichas, int entidad);

// The summary text of an entity as a single view (todos false) or an all-timetables view
// shows it, in the current language.
std::string TextoResumenHorario(const TEntidad* fichas, int entidad, bool todos);
