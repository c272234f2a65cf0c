// The pre-generation checks as a clean run leaves them, for the preparation tests: the
// class hours, the usable slots of each line and the connection sizes, with the result
// and a last adjustment set by the test.
#pragma once

#include <functional>

// The automatic reorganisation option (defined with the double).
extern int ReorganizacionAutomatica;

struct DobleDePruebas {
  static inline int resultado = 1;
  static inline int llamadas = 0;
  // Runs after the arrays are filled (to set loads or slots by hand).
  static inline std::function<void()> ajuste;

  static void Reiniciar() {
    resultado = 1;
    llamadas = 0;
    ajuste = nullptr;
  }
};
