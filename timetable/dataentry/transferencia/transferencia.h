// The copies between the model and the working tables of the data frame: subject names
// (Nomasg.dbf), teachers (prof.dbf), groups (grup.DBF), rooms (aula.DBF), subject lines
// (asig.dbf), teacher–subject rows (AsigProf.DBF) and connections (conex.dbf).
//
// Each kind has a bulk writer (model to table), a bulk reader (table to model, then the
// kind's check) and a row reader (the table's current row into one record). They work on
// the components of DataMod and do nothing while there is none. Bulk writes set
// CargandoTablas so that the table events stay silent.
//
// What they need of the data frame comes through ServiciosTransferencia; ColocarMarcos is
// ServiciosValidacion.ColocarMarcos and the clearing of the lines' filter dialog is
// ServiciosFiltroAsig.VaciarDialogoFiltro. Every hook may be empty.
#pragma once

#include <functional>
#include <vector>

#include "platform/dbase/dbase.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"

// What the copies read or set of the data frame.
// The frame's current table: the row LeerFilaAsig reads and ActualizarFilaAsig normalises
// (TablaAsig or TablaAsigEstruct); LeerTablaAsig sets it to TablaAsig.
extern plataforma::Tabla* TablaActualTransferencia;

struct TServiciosTransferencia {
  // The entity table component of every solution frame in use, for a kind of TipoFichas
  // (1 groups, 2 teachers, 3 rooms); the writers close them while they rewrite the file.
  std::function<std::vector<plataforma::Tabla*>(int tipo)> TablasMarcosSoluc;
  // The lines' filter dialog: keep a copy of its criteria (at most 20), and put the copy
  // back and apply it.
  std::function<void()> GuardarFiltroAsig;
  std::function<void()> RestaurarFiltroAsig;
  // The filter combos of the lines tab applied to TablaAsig.
  std::function<void()> ConstruirFiltroAsig;
  // DBGridConex shown (true) or hidden.
  std::function<void(bool)> MostrarRejillaConex;
};
extern TServiciosTransferencia ServiciosTransferencia;

// Row-number maps: by record index, the 1-based row of the record in its table. They are
// the arrays the checks number their problem rows with.
inline int (&NumFilaNomAsg)[CapNombresAsig] = LineaNombresAsig;
inline int (&NumFilaProf)[CapProfesores] = LineaProfesores;
inline int (&NumFilaGrup)[CapGrupos] = LineaGrupos;
inline int (&NumFilaAula)[CapAulas] = LineaAulas;
inline int (&NumFilaAsigProf)[CapAsigProf] = LineaAsigProf;

// The pseudo-rows of the indeterminate teacher and room (ID 29998, N 0, ABREV "*").
constexpr const char* kNombreProfIndet = "***Asig. con Prof. indeterminado***";
constexpr const char* kNombreAulaIndet = "***Asig. con Aula indeterminada***";

// Subject names, teachers, groups and rooms.
void EscribirTablaNomAsg();
void EscribirTablaProf();
void EscribirTablaGrup();
void EscribirTablaAula();
void LeerTablaNomAsg();
void LeerTablaProf();
void LeerTablaGrup();
void LeerTablaAula();
// The current row of TablaNomAsg, TablaProf, TablaGrup or TablaAula into record ID
// (ignored outside 0 .. capacity - 1).
void LeerFilaNomAsg(int ID);
void LeerFilaProf(int ID);
void LeerFilaGrup(int ID);
void LeerFilaAula(int ID);

// Subject lines. EscribirTablaAsig leaves TablaAsig open on its first row and
// TablaAsigEstruct closed; LeerTablaAsig leaves both open.
void EscribirTablaAsig();
void LeerTablaAsig();
// The current row of TablaActualTransferencia into line ID; then the row is
// normalised (ActualizarFilaAsig).
void LeerFilaAsig(int ID);
// Writes the resolved form of line ID into the current row of TablaActual (packed room
// codes, PROFN, GRUPN, AULAN, NCON and NCONFLEX as "%03d"); with releer set it first reads
// the row. Nothing while CargandoTablas or Validando is set.
void ActualizarFilaAsig(int ID, bool releer);

// Teacher–subject rows.
void EscribirTablaAsigProf();
void LeerTablaAsigProf();
// The current row of TablaAsigProf into record ID; rows whose ASIG is "-", "." or empty
// are not loaded.
void LeerFilaAsigProf(int ID);

// Rewrites conex.dbf from the connections in use (colours out of range are replaced, in
// the model too).
void EscribirTablaConex();

// Key filter of the line grids: tecla is what was typed into field campo of the current
// column; it is set to 0 when the key is refused and may be replaced ('"' becomes "½").
void DBGridAsigKeyPress(const char* campo, char& tecla);

// Installs the row readers and the writers of asig.dbf and AsigProf.DBF in the hooks the
// table events of DataMod call (DataMod->Marco). Call it after creating the data module.
void InstalarTransferencia();
