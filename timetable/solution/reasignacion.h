// The reassignment of the teacher, group and room of a held session from the texts of the
// three reassignment boxes (the information panel and the session editor share it).
#pragma once

#include <string>

// What the boxes hold and what the labels beside them show.
struct TTextosReasignacion {
  std::string profesor, etiquetaProfesor;
  std::string grupo, etiquetaGrupo;
  std::string aula, etiquetaAula;
};

// Applies the boxes to session s in the order teacher, group, room. A box that differs from
// its label reassigns (an empty or unknown code clears the reassignment); a box equal to it
// clears the held session's own reassignment. Before a block reaches another session of the
// chain that already has the new entity, a question is asked; a No stops there, the blocks
// already applied stay. A length text of SesionDescrita that is exactly "." is emptied at
// the end in every case. False when a No stopped it.
bool AplicarReasignacion(int s, const TTextosReasignacion& textos);
