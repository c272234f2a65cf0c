// Translation of a window from the current language file.
//
// A window is a widget whose objectName is the form's name; its components are the child
// widgets, menus and actions named after them. A frame docked inside another window carries
// the form mark, and a dialog or floating window is a window of its own: each is translated
// from its own section, never as a component of its owner.
#pragma once

#include <string>
#include <utility>
#include <vector>

class QObject;
class QWidget;

// The dynamic property that marks a widget as a form of its own.
inline constexpr char kPropiedadFormulario[] = "tempoxFormulario";
void MarcarFormulario(QWidget* formulario);

// The property of a captioned component whose caption shows data (a language, a school,
// a file name) rather than a text of the program: the language file leaves it out.
inline constexpr char kPropiedadTextoDatos[] = "tempoxTextoDatos";
void MarcarTextoDatos(QObject* componente);

// The section of the language file that holds a form's texts ("Menu" for MainForm,
// "Soluciones" for every solution frame, "Buscar" for FormBuscar_2 ...). CP1252.
std::string SeccionFormulario(const std::string& nombre);

// Replaces the caption of the form and of its captioned components with the values of the
// form's section in <CarpetaInicio>\<NombreIdioma>.IDI; a key present with an empty value
// empties the caption. A form without a name is left alone.
void TraducirFormulario(QWidget* formulario);

// The texts a form's section can hold, as the form shows them now: the form's own caption
// under its full name, then each named captioned component in creation order (the first of
// a repeated name), leaving out empty captions and those that show data. CP1252.
std::vector<std::pair<std::string, std::string>> TextosFormulario(QWidget* formulario);
