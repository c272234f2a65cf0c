// The interchange tables: the dBase tables in C:\TTEMP through which the converters, Tempox
// and Grupos exchange a school's data and the solution.
//
// Each function gives one table's layout (fields in order, index tags) for the converter
// that writes it; the layouts differ slightly between the three converters. A converter
// step that creates a table calls CrearTablaIntercambio, which deletes the old .DBF and
// .MDX first, so rows of an earlier run never survive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/dbase.h"

// dBase keeps at most 10 characters of a field name, so a longer name of the layouts
// (OFERTAMATRI, ABREV_GESTION, SESION_ORDEN, ASIG_GESTION) is stored cut: OFERTAMATR. Code
// that names such a field goes through CampoDbf; CamposDbf does it for a list "A;B".
std::string CampoDbf(std::string_view nombre);
std::string CamposDbf(std::string_view campos);

// The folder as the converters address it; Tempox uses "\TTEMP" on its current drive.
inline constexpr const char* CarpetaIntercambio = "C:\\TTEMP";

enum class TConvertidor { Yedra, Seneca, PEkade };

struct TTablaIntercambio {
  std::string nombre;  // the file name without extension
  std::vector<plataforma::DefCampo> campos;
  std::vector<plataforma::DefIndice> indices;
};

namespace TablasIntercambio {

TTablaIntercambio AsigNomT(TConvertidor c);
TTablaIntercambio AsigNomT2();  // YEDRA and SÉNECA
TTablaIntercambio ProfT(TConvertidor c);
TTablaIntercambio AulaT(TConvertidor c);
TTablaIntercambio CursosT(TConvertidor c);  // YEDRA and SÉNECA
TTablaIntercambio GruposT(TConvertidor c);
TTablaIntercambio AsigT(TConvertidor c);
TTablaIntercambio DiasHorasT(TConvertidor c);
TTablaIntercambio DiasHorasT2();  // YEDRA's working copy, index "ORDEN"
TTablaIntercambio Periodos(TConvertidor c);  // YEDRA and SÉNECA
TTablaIntercambio CountSes();  // PINCEL-Ekade's working table, index "NSES"
TTablaIntercambio Soluc();     // written by Tempox, indexes "ASIG" and "PROF"

}  // namespace TablasIntercambio

// Deletes <nombre>.DBF and <nombre>.MDX in the folder when they exist.
void BorrarTablaIntercambio(std::string_view nombre, std::string_view carpeta = CarpetaIntercambio);
// Deletes the old files and creates the table empty.
void CrearTablaIntercambio(const TTablaIntercambio& tabla,
                           std::string_view carpeta = CarpetaIntercambio);
// True when <nombre>.DBF exists in the folder (found without regard to case).
bool ExisteTablaIntercambio(std::string_view nombre, std::string_view carpeta = CarpetaIntercambio);

// True when the folder's DIASHORAST is one Tempox exported with half hours: it numbers the
// half hours of the day (HORA 1 to 2 × the school's hours), while the solution SOLUC beside it
// counts whole hours (1.5 is the second half of hour 1). Its units are of half an hour, placed
// within half of the rows' hours, and every row past those was appended by Tempox (it carries
// no time-slot key of the administration system). A converter run since then writes its own
// slots, with their keys, beside the old solution.
bool ExportadaEnMediasHoras(std::string_view carpeta = CarpetaIntercambio);
