// The translation of the dialogs of this folder and of the data entry: the main window
// installs its form translation here, so the dialogs need not link the main window.
#pragma once

class QWidget;

// TraducirFormulario of the main window; null (nothing translated) until it is installed.
extern void (*TraduccionVentanas)(QWidget* formulario);

inline void TraducirVentana(QWidget* formulario) {
  if (TraduccionVentanas) TraduccionVentanas(formulario);
}
