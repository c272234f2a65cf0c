// The row copies between the model and the working tables that the table events need:
// the current row of prof.dbf, grup.DBF or aula.DBF into one entity record, and the bulk
// writers of asig.dbf and AsigProf.DBF. They work on the components of DataMod.
#pragma once

// Copy the current row of TablaProf, TablaGrup or TablaAula into record i (ignored
// outside the capacity).
void LeerFilaProf(int i);
void LeerFilaGrup(int i);
void LeerFilaAula(int i);

// Rewrite asig.dbf from the subject lines (TablaAsig left open on its first row,
// TablaAsigEstruct closed) and AsigProf.DBF from the teacher–subject records.
void EscribirTablaAsig();
void EscribirTablaAsigProf();
