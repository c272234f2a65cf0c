// The room dialog of the move check: what it shows and what it answers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"
#include "timetable/solution/comprobaciones.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/edicion_gui.h"

namespace {

// Checks the room dialog first as a widget built directly, then through the hook that
// InstalarEdicionGui puts in ServiciosEdicion. In the second test a handler queued before each
// call fills in the dialog and presses a button, which lets the call return its answer. Each test
// changes a global, CualquierAula or ServiciosEdicion, and resets it at its end.
TEST(SeleccionAula, CualquieraEscondeLaListaDeAulas) {
  CualquierAula = 0;
  TFormSelecAula dialogo;
  EXPECT_FALSE(dialogo.CBCualquiera->isChecked());
  EXPECT_TRUE(dialogo.CBAula->isVisibleTo(&dialogo));
  dialogo.CBCualquiera->click();
  EXPECT_FALSE(dialogo.CBAula->isVisibleTo(&dialogo));
  EXPECT_FALSE(dialogo.LEscriba->isVisibleTo(&dialogo));
  CualquierAula = -1;
}

TEST(SeleccionAula, LaRespuestaDelDialogoLlegaALaComprobacion) {
  InstalarEdicionGui();
  TPreguntaAula pregunta;
  pregunta.TextoAulaActual = "El aula A1 est\xE1 ocupada.";
  pregunta.Codigos = {"A2", "A3"};
  pregunta.Cualquiera = false;
  plataforma::pruebas::AlAbrirse([&pregunta](QDialog* d) {
    auto* f = qobject_cast<TFormSelecAula*>(d);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->labAulaActual->text(), plataforma::DeCp1252(pregunta.TextoAulaActual));
    // Index 1 of {"A2", "A3"} is "A3", the code expected back in `codigo`.
    f->CBAula->setCurrentIndex(1);
    f->BOK->click();
  });
  std::string codigo;
  // Starts at true so that the false expected below proves the call wrote it.
  bool cualquiera = true;
  EXPECT_EQ(ServiciosEdicion.SeleccionarAula(pregunta, codigo, cualquiera), 1);
  EXPECT_EQ(codigo, "A3");
  EXPECT_FALSE(cualquiera);

  // No room free: only the message and "Cancelar".
  pregunta.Codigos.clear();
  plataforma::pruebas::AlAbrirse([](QDialog* d) {
    auto* f = qobject_cast<TFormSelecAula*>(d);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->BOK->isVisible());
    EXPECT_FALSE(f->CBAula->isVisible());
    f->BCancelar->click();
  });
  // Cancelling answers 2, where accepting answered 1.
  EXPECT_EQ(ServiciosEdicion.SeleccionarAula(pregunta, codigo, cualquiera), 2);
  ServiciosEdicion = {};
}

}  // namespace
