// Change of the week's structure: insert or delete one hour of every day, or one day.
//
// Everything addressed by slot is re-laid so that it keeps its meaning: the patterns of
// every group, teacher and room, the condition codes of the entities and of the subject
// lines, the breaks and bands, the placed sessions and the free texts. The sessions are
// then rebuilt with the regeneration, which places them again at their re-laid slots.
#pragma once

// The regeneration run after each change (Regenerar, installed by the program); while it
// is null the change is made and nothing is regenerated.
extern int (*RegeneracionEstructura)();

// h is the 0-based index of an hour inside the day, d of a day. An insertion puts the new
// empty hour or day at that index (NumHoras or NumDias appends it); a deletion removes it.
// 1 when the week changed; 0 when nothing was done: no insertion beyond 20 hours or 7
// days, no deletion of an index that does not exist, and the only hour or day is never
// deleted (a message says so).
int InsertarHora(int h);
int EliminarHora(int h);
int InsertarDia(int d);
int EliminarDia(int d);

// NumTextosLibres recounted over the whole capacity: the records whose slot is not free.
void RecontarTextosLibres();
