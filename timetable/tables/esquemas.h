// The layouts of the working tables of a data set and of the tables the start folder
// ships with: fields in record order, index tags in definition order.
#pragma once

#include <string>
#include <vector>

#include "platform/dbase/dbase.h"

struct TEsquemaTabla {
  std::string nombre;  // the table name as created (no folder)
  std::vector<plataforma::DefCampo> campos;
  std::vector<plataforma::DefIndice> indices;
};

// Data tables.
TEsquemaTabla EsquemaNomAsg();
TEsquemaTabla EsquemaAsig();
TEsquemaTabla EsquemaProf();
TEsquemaTabla EsquemaGrup();
TEsquemaTabla EsquemaAula();
TEsquemaTabla EsquemaStocup();
TEsquemaTabla EsquemaConex();
TEsquemaTabla EsquemaErrores();
TEsquemaTabla EsquemaAsigProf();
TEsquemaTabla EsquemaSoluc();
TEsquemaTabla EsquemaTextocel();
TEsquemaTabla EsquemaDepart();
TEsquemaTabla EsquemaAsigDepart();
TEsquemaTabla EsquemaInciden();

// Report and list tables: the eight session lists share one layout.
TEsquemaTabla EsquemaListaSesiones(std::string nombre);
TEsquemaTabla EsquemaInfoProf();
TEsquemaTabla EsquemaProfDisp();

// The subject-line table of the import folder.
TEsquemaTabla EsquemaAsigImportacion();

// Tables of the start folder that the program never creates itself.
TEsquemaTabla EsquemaConfGen();
TEsquemaTabla EsquemaNomAsgPl();
TEsquemaTabla EsquemaNivCurPl();
TEsquemaTabla EsquemaAsigCurPl();
TEsquemaTabla EsquemaDepartIntercambio();  // Departamentos\Depart.dbf
TEsquemaTabla EsquemaProfe();              // Departamentos\Profe.dbf
