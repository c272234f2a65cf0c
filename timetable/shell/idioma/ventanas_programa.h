// The sections of the language file that hold the captions of the program's windows.
#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "timetable/shell/idioma/archivo_idioma.h"
#include "timetable/shell/idioma/claves_codigo.h"

// Every window of the program that is translated from the language file, as its
// constructor leaves it, the main window first. The main window must exist (MainForm).
std::vector<std::unique_ptr<QWidget>> CrearVentanasTraducibles(QWidget* principal);

// The main window's section and one per window, each with its captions.
std::vector<TSeccionIdioma> SeccionesVentanas(QWidget* principal,
                                              const std::vector<std::unique_ptr<QWidget>>& ventanas);

// The sections of the code's texts: "Otros" with its keys in alphabetical order, then the
// other sections in the order first met.
std::vector<TSeccionIdioma> SeccionesCodigo(const TExamenCodigo& examen);
