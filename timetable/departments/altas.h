// Teachers and rooms added in blocks: the staging table (proftemp.dbf or aulatemp.dbf) holds
// the existing rows and the new ones the user adds or types; OK writes it into the working
// table (prof.dbf or aula.DBF), updating the rows whose ABREV exists and appending the
// others on free model records. The model itself is left to the data frame, which reads
// the working table back afterwards.
#pragma once

#include <string>

enum class TipoAltas { Profesores, Aulas };

// The working and the staging table of a kind.
class TwwTable;
TwwTable& TablaAltas(TipoAltas tipo);
TwwTable& TablaAltasTemp(TipoAltas tipo);

// Opening: a working table holding one row without a name loses it; the staging table is
// emptied and gets a copy of every working row (at most the model's capacity). Both stay
// open (and Depart.dbf too, for teachers).
void PrepararAltas(TipoAltas tipo);

// The scheme of a block.
struct TBloqueAltas {
  int numero = 0;                  // how many
  std::string abrev, nombre;       // prefixes of ABREV and NOMBRE
  std::string depart;              // teachers
  std::string edificio;            // rooms
  int maxAlum = 0;                 // rooms
};
// The rows of a block appended to the staging table: for each, the lowest n from 1 up whose
// abbreviation (prefix + n in two digits at least) is in neither table; NOMBRE the prefix,
// a blank and n. A block whose next abbreviation would not fit in the 4 characters of
// ABREV stops there with a message, so no code is cut into a repeat. The number of rows
// added.
int AnadirBloqueAltas(TipoAltas tipo, const TBloqueAltas& bloque);

// OK: every staging row, in ABREV order, into the working table (the row with its ABREV
// edited, or a new row with N = (rows + 1) × 10 and the lowest model record that is free
// and not yet given out). A row inserted and never typed (every copied field empty) is
// left out. Stops when the working table is full or no record is free. The number of rows
// written.
int EscribirAltas(TipoAltas tipo);
