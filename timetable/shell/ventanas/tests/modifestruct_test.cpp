// The structure dialog: its lists, its buttons and their modal results.
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/dialogos.h"
#include "timetable/model/estructura.h"
#include "timetable/model/tests/escuela.h"
#include "timetable/data/globales.h"
#include "timetable/shell/ventanas/modifestruct.h"

namespace {

// At namespace scope so that the lambda without captures can reach it.
int regeneraciones = 0;

// Adds to the sample school, a week of 5 days and 6 hours, a hook that counts how often the
// structure is regenerated.
class ModifEstruct : public Escuela {
 protected:
  void SetUp() override {
    Escuela::SetUp();
    DatosModificados = 0;
    regeneraciones = 0;
    RegeneracionEstructura = [] { return ++regeneraciones; };
  }
  // Removes the hook so that it does not stay installed after the test.
  void TearDown() override { RegeneracionEstructura = nullptr; }
};

TEST_F(ModifEstruct, LasListasOfrecenUnoMasQueLaSemana) {
  // One text in use against a count of 0: opening the dialog must recount it to 1.
  TextosLibres[7].Casilla = 3;
  NumTextosLibres = 0;
  TFormModifEstructHorario f;
  EXPECT_EQ(f.CBHora->count(), 7);
  EXPECT_EQ(f.CBDia->count(), 6);
  EXPECT_EQ(f.CBHora->currentText(), QStringLiteral("1"));
  EXPECT_EQ(NumTextosLibres, 1);
}

TEST_F(ModifEstruct, InsertarAlFinalCierraConOK) {
  TFormModifEstructHorario f;
  f.CBHora->setCurrentIndex(6);  // "7"
  f.BInsertarHora->click();
  EXPECT_EQ(f.result(), 1);
  EXPECT_EQ(NumHoras, 7);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(regeneraciones, 1);
}

TEST_F(ModifEstruct, EliminarDiaUsaElDiaElegido) {
  const int s = Sesion(Grupo("1A"), kNinguno, kNinguno);
  // Day 2, slot 1 at 12 slots a day is 25. Deleting the day of index 1 moves the session one day
  // back, to 13.
  Sesiones[s].Casilla = 2 * 12 + 1;
  TFormModifEstructHorario f;
  f.CBDia->setCurrentIndex(1);
  f.BEliminarDia->click();
  EXPECT_EQ(f.result(), 1);
  EXPECT_EQ(NumDias, 4);
  EXPECT_EQ(Sesiones[s].Casilla, 12 + 1);
}

TEST_F(ModifEstruct, SinCambioElDialogoSigueAbiertoYCancelarDaDos) {
  TFormModifEstructHorario f;
  f.CBHora->setCurrentIndex(6);  // one beyond the last hour: nothing to delete
  f.BEliminarHora->click();
  // Still 0, as the dialog has not been closed by the button.
  EXPECT_EQ(f.result(), 0);
  f.BCancelar->click();
  EXPECT_EQ(f.result(), 2);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(DatosModificados, 0);
  EXPECT_EQ(regeneraciones, 0);
}

}  // namespace
