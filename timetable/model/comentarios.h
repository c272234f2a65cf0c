// Comments of teachers, groups and rooms, moved between Comentarios and ComentarioActual.
#pragma once

#include "timetable/model/modelo.h"

// Leaves the comment of entity posicion of fichas in ComentarioActual (empty when it has
// none): 1 found, 0 none. Duplicates of the comment found are cleared.
int LeerComentario(const TEntidad* fichas, int posicion);
// Stores ComentarioActual as that entity's comment (in its own record, or else the first
// free one; nowhere when none is left). An empty text stores nothing: a comment stays.
void GuardarComentario(const TEntidad* fichas, int posicion);
