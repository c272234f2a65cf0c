// What the application object shows of an exception that reaches the event loop.
#include "platform/gui/aplicacion.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"

using namespace plataforma;

// Each case gives an exception and the exact messages expected: none for AbortoSilencioso, the
// exception's own text for a std::exception, and a plain "Error" for a thrown int, which has no
// what().
TEST(Aplicacion, UnaExcepcionSeMuestraYElAbortoSilenciosoNo) {
  struct Caso {
    const char* nombre;
    std::exception_ptr error;
    std::vector<std::string> textos;  // the messages shown
  } casos[] = {
      {"aborto silencioso", std::make_exception_ptr(AbortoSilencioso()), {}},
      {"error de la tabla", std::make_exception_ptr(ErrorDbase("La tabla asig.dbf no está abierta")),
       {"La tabla asig.dbf no está abierta"}},
      {"otra excepción", std::make_exception_ptr(std::runtime_error("Sin memoria")), {"Sin memoria"}},
      {"no es std::exception", std::make_exception_ptr(7), {"Error"}},
  };
  for (const Caso& c : casos) {
    // Made afresh for each case, before the call, so that Preguntas() holds this case's messages
    // alone.
    DialogosGuion guion;
    MostrarExcepcion(c.error, "Tempox");
    std::vector<std::string> textos;
    for (const DialogosGuion::Pregunta& p : guion.Preguntas()) {
      textos.push_back(p.texto);
      EXPECT_EQ(p.titulo, "Tempox") << c.nombre;
      EXPECT_EQ(p.icono, Icono::Error) << c.nombre;
    }
    // Comparing whole lists also catches an extra message, or one shown for the silent abort.
    EXPECT_EQ(textos, c.textos) << c.nombre;
  }
}
