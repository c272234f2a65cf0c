// Free cell texts: notes of up to five lines placed in a timetable cell of a teacher, group
// or room, and textocel.dbf, the pick list of the lines already used. The free-text tab of
// the information panel is built on these (its handlers are in textos_libres.cpp too).
#pragma once

#include <string>
#include <vector>

constexpr int kLineasTexto = 5;
constexpr int kLongLineaTexto = 25;  // the width of TEXTO in textocel.dbf

struct TEntidad;

// A line as it is stored: its first 25 characters.
std::string LineaTexto(const std::string& texto);
// The code a box's text gives: its first four characters without surrounding blanks.
std::string Codigo(const std::string& texto);
// BuscarEntidad over the count of the array's kind (29999 none, 29998 a pattern).
int BuscarCodigo(const TEntidad* fichas, const std::string& codigo);

// Adds a line to textocel.dbf unless a row has it already; nothing for an empty one.
void AnadirTextoCelda(const std::string& texto);
// The lines of textocel.dbf in TEXTO order.
std::vector<std::string> TextosCelda();

// Free-text record r placed at slot casilla with those lines and the owners named by the
// codes (first four characters, blanks trimmed; empty: none). An unknown owner or one whose
// cell holds a session shows its message and changes nothing (false). With no owner at all
// the record is emptied instead.
bool ColocarTextoLibre(int r, int casilla, const std::string (&lineas)[kLineasTexto], const std::string& profesor,
                       const std::string& grupo, const std::string& aula);

class TFormEditarSesion1;

// The free-text tab of the session editor: filled from the current free text (a new record
// when there is none), and its OK, which places the text at the editor's cell.
void MostrarTextoLibreEditor(TFormEditarSesion1* editor);
void BOKTextosClick(TFormEditarSesion1* editor);
// Leaving text box k of the editor: its line joins textocel.dbf.
void SalirTextoEditor(TFormEditarSesion1* editor, int k);

// "Se ha alcanzado el límite de textos libres disponible (3000)".
void AvisoLimiteTextos();
