/*
 * Defines the one translation hook shared by the dialogs, initially null.
 */
#include "timetable/shell/ventanas/traduccion.h"

void (*TraduccionVentanas)(QWidget* formulario) = nullptr;
