/*
 * Copies comment text between the table Comentarios and the single buffer ComentarioActual,
 * matching records by type letter and the entity's Indice. Reading also tidies the records it
 * scans, while storing reuses the entity's record or takes a free one. Both search the same
 * leading part of the table, whose length follows the current entity counts.
 */
#include "timetable/model/comentarios.h"

#include <algorithm>
#include <cstring>

namespace {

char TipoComentario(const TEntidad* fichas) {
  switch (TipoFichas(fichas)) {
    case 1: return 'G';
    case 2: return 'P';
    case 3: return 'A';
    default: return '\0';
  }
}

// With 3 teachers, 2 groups and 1 room, records 0 to 5 are searched, if the capacity allows.
int ComentariosBuscados() {
  return std::clamp(NumProfesores + NumGrupos + NumAulas, 0, CapComentarios);
}

// The free mark must come after the memset, which would wipe it.
void Liberar(TComentario& c) {
  std::memset(&c, 0, sizeof c);
  c.Entidad = kNinguno;
}

}  // namespace

int LeerComentario(const TEntidad* fichas, int posicion) {
  // Cleared before the checks, so a rejected call leaves no earlier text behind.
  std::memset(ComentarioActual, 0, sizeof ComentarioActual);
  const char tipo = TipoComentario(fichas);
  if (!tipo || posicion < 0 || posicion >= CapacidadFichas(fichas)) return 0;
  const int e = fichas[posicion].Indice;
  const int n = ComentariosBuscados();
  int encontrado = -1;
  for (int i = 0; i < n; ++i) {
    TComentario& c = Comentarios[i];
    if (c.Entidad == kNinguno) {
      Liberar(c);
      continue;
    }
    if (c.Tipo != tipo || c.Entidad != e) continue;
    if (encontrado < 0) {
      encontrado = i;
      std::memcpy(ComentarioActual, c.Texto, kLongComentario);
      ComentarioActual[kLongComentario - 1] = '\0';
    } else {
      Liberar(c);  // a duplicate
    }
  }
  return encontrado >= 0;
}

void GuardarComentario(const TEntidad* fichas, int posicion) {
  const char tipo = TipoComentario(fichas);
  if (!tipo || posicion < 0 || posicion >= CapacidadFichas(fichas)) return;
  const int e = fichas[posicion].Indice;
  if (e >= kNinguno) return;  // a free record has no comment
  // An empty text stores nothing: the comment the entity has stays as it is.
  if (ComentarioActual[0] == '\0') return;
  const int n = ComentariosBuscados();
  int destino = -1;
  for (int i = 0; i < n && destino < 0; ++i)
    if (Comentarios[i].Tipo == tipo && Comentarios[i].Entidad == e) destino = i;
  // Reached with destino still -1 only when the entity has no record: taking free record 1 while
  // its own sits at 4 would create a duplicate.
  for (int i = 0; i < n && destino < 0; ++i)
    if (Comentarios[i].Entidad == kNinguno) destino = i;
  if (destino < 0) return;
  TComentario& c = Comentarios[destino];
  c.Entidad = e;
  c.Tipo = tipo;
  std::memcpy(c.Texto, ComentarioActual, kLongComentario);
  c.Texto[kLongComentario - 1] = '\0';
}
