// The report grids of a solution frame: the eight session lists and the two teacher
// reports bound to their working tables, refilled when their tab is shown, their column
// titles in the current language, sorting by a title click, and the information panel
// following the selected list row.
#pragma once

#include <QColor>
#include <QFont>

#include <string>

#include "timetable/tables/modulo.h"

class TMarcoSoluc;
namespace plataforma {
class RejillaDatos;
}

// The last report column sorted by a title click: the table component's name and the
// field name ("TablaSinColocarASIG"); shared by every frame, empty at start.
extern std::string ColumnaOrdenada;

// Binds the report grids of a new frame to their tables, with their settings and
// handlers.
void EnlazarInformes(TMarcoSoluc* marco);

// The table of a report key ("sincolocar" ... "noalter", "infoprof", "profdisp"); null for
// another key or without the data module.
TwwTable* TablaDeClave(const std::string& clave);
// The grid of a report key on a frame; null for another key.
plataforma::RejillaDatos* RejillaDeClave(TMarcoSoluc* marco, const std::string& clave);

// Tab handlers: each refills its report.
void TabSinColocarShow(TMarcoSoluc* marco);
void TabColocadasShow(TMarcoSoluc* marco);
void TabFijasShow(TMarcoSoluc* marco);
void TabMarcadasShow(TMarcoSoluc* marco);
void TabLibresShow(TMarcoSoluc* marco);
void TabNoPreferShow(TMarcoSoluc* marco);
void TabNoProhibShow(TMarcoSoluc* marco);
void TabNoAlterShow(TMarcoSoluc* marco);
void TabInfHorProfShow(TMarcoSoluc* marco);
void TabProfDispShow(TMarcoSoluc* marco);

// The session list of the frame's current page (the unplaced or placed list, or one of
// the six session pages of "Otros informes"); null on any other page.
TwwTable* ListaDePagina(TMarcoSoluc* marco);
// The session of the selected row of that list; -1 when none.
int SesionInformeActual(TMarcoSoluc* marco);
// Copiar on a list: the selected row's session becomes the session in hand.
void MCopiar1Click(TMarcoSoluc* marco);

// Column titles and hidden columns of the ten report grids in the current language.
void ColumnasInformes(TMarcoSoluc* marco);
// Title click and title colour of the report grids: the report last filled sorts by the
// field's index tag, and the sorted column's title is red.
void DBGridSinColocarTitleButtonClick(TMarcoSoluc* marco, plataforma::RejillaDatos* rejilla,
                                      const std::string& campo);
void DBGridSinColocarCalcTitleAttributes(TMarcoSoluc* marco, plataforma::RejillaDatos* rejilla,
                                         const std::string& campo, QFont& fuente, QColor& color);

// The session of the selected list row in the information panel.
void MostrarSesionInforme(TMarcoSoluc* marco);
// Docks the information panel into the main window and shows session and free text in
// it (-1 none), or hides it on the pages that show no session.
void ActualizarPanelInfo(TMarcoSoluc* marco, int sesion, int texto);
