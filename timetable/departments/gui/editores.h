// Pieces the department and template windows share: the half-hour key of hours and
// sessions fields, the language texts, the deletion of a grid row and the edits that select
// their text on entry.
#pragma once

#include <string>

class QLineEdit;
namespace plataforma {
class Tabla;
}

// The half-hour key of the hours and sessions fields: a typed double quote becomes "½". The
// grids call it from their key filter (RejillaDatos::KeyPress).
void TeclaMediaHora(char& tecla);

// The text of a key of the language file (section "Otros"), or its default.
std::string Idioma(const char* clave, const char* defecto);

// The keyboard's deletion of a grid row: asks "¿Borrar el registro?" and deletes the current
// row of t on OK; a new row not yet stored is dropped without asking.
void BorrarFilaConfirmada(plataforma::Tabla* t);

// The edit's whole text is selected whenever the edit gets the focus, by a click too, so that
// what is typed replaces a text the window composed instead of adding to it.
void SeleccionarAlEntrar(QLineEdit* edit);
