// Creation of the working tables of a data set.
#pragma once

// Closes every table component of DataMod, deletes and creates empty every working table of
// the start folder, makes the staging copies asigtemp, proftemp, gruptemp and aulatemp
// through \TTEMP and prepares the import folder <start>\Import. No component is reopened.
// Needs the data module (its database Tempox names the start folder). An engine error
// ends it at that table and reaches the caller (plataforma::ErrorDbase).
void CrearTablas();
