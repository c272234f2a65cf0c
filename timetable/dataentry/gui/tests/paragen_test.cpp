// The general-parameters dialog: values taken over, refused, shown again, and the re-lay
// of the model when the days or hours change.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/dialogos.h"
#include "timetable/dataentry/gui/paragen.h"
#include "timetable/dataentry/parametros.h"
#include "timetable/model/tests/escuela.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/globales.h"
#include "timetable/shell/ventanas/modifestruct.h"

namespace {

// Runs accion on the next turn of the event loop (inside the modal loop that is to come).
void Luego(std::function<void()> accion) { QTimer::singleShot(0, qApp, std::move(accion)); }

// Extends the school fixture with known general parameters, so a test can tell a value the dialog
// took over from one it left alone. Message boxes are answered by guion, whose replies must be
// queued before the step that asks. Modal dialogs are driven by an action queued with Luego before
// the call that blocks.
class ParaGen : public Escuela {
 protected:
  void SetUp() override {
    Escuela::SetUp();
    MaxHorasProfDia = 5;
    MinHorasProfDia = 2;
    UsarPrGrAs = UsarProfIndet = UsarAulaIndet = UsarConexFlex = UsarMacrosPref =
        ImpedirNombresNuevos = 0;
    DatosModificados = 0;
    // Hours 2 to 3 are a marker: a re-lay resets them to 1 and the new number of hours, so finding
    // 3 afterwards proves that none took place.
    for (TConfCelda& c : ConfCeldas) c.PrimeraHora = 2, c.UltimaHora = 3;
  }
  plataforma::DialogosGuion guion;
};

TEST_F(ParaGen, AceptaLosValoresYReconstruyeLasBandas) {
  TFormParaGen f;
  EXPECT_EQ(f.EdDias->value(), 5);
  EXPECT_EQ(f.EdHoras->value(), 6);
  f.EdCorte[0]->setValue(3);
  f.EdCorte[1]->setValue(5);
  f.EdMaxHoras->setValue(6);
  f.EdMinHoras->setValue(1);
  f.CBMacrosPref->setChecked(true);
  f.CBNoNuevosNomasgProfGrupAula->setChecked(true);
  f.BOK->click();
  EXPECT_EQ(f.result(), 1);
  EXPECT_EQ(NumBandas, 3);
  // Limits count half hours: cuts after hours 3 and 5 of a 6-hour day give 3*2 = 6, 5*2 = 10 and
  // the day's end, 6*2 = 12. Unused places hold -1.
  const int esperados[10] = {0, 6, 10, 12, -1, -1, -1, -1, -1, -1};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(LimitesBanda[k], esperados[k]) << k;
  EXPECT_EQ(MaxHorasProfDia, 6);
  EXPECT_EQ(MinHorasProfDia, 1);
  EXPECT_EQ(UsarMacrosPref, 1);
  EXPECT_EQ(ImpedirNombresNuevos, 1);
  // Days and hours unchanged: no re-lay, no change of the printed hours.
  EXPECT_EQ(DatosModificados, 0);
  EXPECT_EQ(ConfCeldas[0].UltimaHora, 3);
  EXPECT_TRUE(guion.Preguntas().empty());
}

TEST_F(ParaGen, CortesNoAcumuladosVuelvenAMostrarElDialogo) {
  guion.ResponderMensaje(plataforma::RespuestaOK);
  int vistas = 0;
  // Captured by reference because it queues itself again. It outlives both passes, since the call
  // that runs the dialog returns only when the dialog has closed for good.
  std::function<void()> paso = [&] {
    auto* f = FormParaGen;
    ASSERT_NE(f, nullptr);
    ++vistas;
    if (vistas == 1) {
      f->EdCorte[1]->setValue(3);
      f->BOK->click();
      // The second pass has to be queued from inside the first: it finds the dialog open again
      // after the refusal and finishes it.
      Luego(paso);
    } else {
      EXPECT_EQ(f->EdCorte[0]->value(), 0);  // shown again as typed
      EXPECT_EQ(f->EdCorte[1]->value(), 3);
      // With 0 and 3 the first cut was empty while the second was set; 2 and 3 leave no gap on the
      // left, so OK accepts them and makes three bands.
      f->EdCorte[0]->setValue(2);
      f->BOK->click();
    }
  };
  Luego(paso);
  EXPECT_EQ(EjecutarParametrosGenerales(nullptr), 1);
  EXPECT_EQ(vistas, 2);
  EXPECT_EQ(FormParaGen, nullptr);
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].texto, "Los cortes deben estar acumulados a la izquierda");
  EXPECT_EQ(Corte1, 2);
  EXPECT_EQ(Corte2, 3);
  EXPECT_EQ(NumBandas, 3);
}

// Cancel gives 2, which differs from both the 1 of OK and the 0 of a dialog still open.
TEST_F(ParaGen, CancelarCierraConDos) {
  Luego([] { FormParaGen->BCancelar->click(); });
  EXPECT_EQ(EjecutarParametrosGenerales(nullptr), 2);
}

TEST_F(ParaGen, LasOpcionesQueUsanLosDatosNoSeQuitan) {
  const int nombre = NombreAsig("MA"), g = Grupo("1A"), p = Profesor("PR");
  const int a1 = Aula("A1");
  Aula("A2");
  const int varias = Linea(nombre, g, p, kNinguno);
  // Rooms are entered as codes only, the line having been made with kNinguno. OK has to work out
  // the index from them: two codes give kVarios, a single one gives that room's own index.
  std::strcpy(Asignaturas[varias].AULA[0], "A1");
  std::strcpy(Asignaturas[varias].AULA[1], "A2");
  const int una = Linea(nombre, g, p, kNinguno);
  std::strcpy(Asignaturas[una].AULA[0], "A1");
  // Without flexible connections in either line, nothing in the data forces UsarConexFlex on, so
  // it must stay 0.
  Asignaturas[una].NCONFLEX = Asignaturas[varias].NCONFLEX = kNinguno;
  TFormParaGen f;
  f.CBAulaIndet->setChecked(false);
  f.BOKClick();
  EXPECT_EQ(f.result(), 1);
  EXPECT_TRUE(f.CBAulaIndet->isChecked());
  EXPECT_EQ(UsarAulaIndet, 1);
  EXPECT_EQ(UsarProfIndet, 0);
  EXPECT_EQ(UsarConexFlex, 0);
  EXPECT_EQ(Asignaturas[varias].Aula, kVarios);
  EXPECT_EQ(Asignaturas[una].Aula, a1);
}

TEST_F(ParaGen, LasMediasHorasEnUsoNoSeDesactivan) {
  UsarMediasHoras = 1;
  const int l = Linea(NombreAsig("MA"), Grupo("1A"), Profesor("PR"), kNinguno, "1\xBD");
  std::strcpy(Asignaturas[l].SESI, "1\xBD");
  guion.ResponderMensaje(plataforma::RespuestaOK);
  TFormParaGen f;
  f.CBMediasHoras->setChecked(false);
  // A valid change made together with the refused one: the hours staying at 6 shows that a refusal
  // takes over nothing at all.
  f.EdHoras->setValue(7);
  f.BOKClick();
  EXPECT_EQ(f.result(), 2);
  EXPECT_EQ(UsarMediasHoras, 1);
  EXPECT_EQ(NumHoras, 6);
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].texto.rfind("Se ha encontrado alguna asignatura", 0), 0u);
}

// A group with two sessions on either side of what a shorter day can hold. A slot is day * hours *
// 2 plus the half hour within the day, so changing the hours moves every day but the first, while
// adding a day at the end moves none.
class ParaGenReduccion : public ParaGen {
 protected:
  void SetUp() override {
    ParaGen::SetUp();
    g = Grupo("1A");
    // Filled with a mark other than the free one, so slots kept from the old week can be told from
    // slots newly added.
    std::memset(FichasGrupos[g].CuadroHorario, 'x', kCasillas);
    quinta = Sesion(g, kNinguno, kNinguno);
    Sesiones[quinta].Casilla = 8;  // Monday, 5th hour
    martes = Sesion(g, kNinguno, kNinguno);
    Sesiones[martes].Casilla = 12 + 2;  // Tuesday, 2nd hour
    CeldasGrupos[g][14] = martes;
  }
  int g = 0, quinta = 0, martes = 0;
};

TEST_F(ParaGenReduccion, CancelarLaPreguntaConservaDiasYHoras) {
  guion.ResponderMensaje(plataforma::RespuestaCancelar);
  TFormParaGen f;
  // Four hours leave slots 0 to 7 in a day. The session at 8 falls outside, which is what brings
  // up the question.
  f.EdHoras->setValue(4);
  f.BOKClick();
  EXPECT_EQ(f.result(), 2);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(Sesiones[quinta].Casilla, 8);
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].texto, "Se han quitarán algunas sesiones.");
  EXPECT_EQ(guion.Preguntas()[0].botones, plataforma::Botones::OKCancelar);
}

TEST_F(ParaGenReduccion, AceptarQuitaLasSesionesFueraYReordenaElResto) {
  guion.ResponderMensaje(plataforma::RespuestaOK);
  TFormParaGen f;
  f.EdHoras->setValue(4);
  f.BOKClick();
  EXPECT_EQ(f.result(), 1);
  EXPECT_EQ(NumHoras, 4);
  EXPECT_EQ(Sesiones[quinta].Casilla, -1);
  // Tuesday's start moves from 12 to 8 and the offset of 2 within the day is kept, so the session
  // goes from slot 14 to slot 10, and the group's cells must follow it.
  EXPECT_EQ(Sesiones[martes].Casilla, 8 + 2);
  EXPECT_EQ(CeldasGrupos[g][10], martes);
  EXPECT_EQ(CeldasGrupos[g][14], -1);
  // Five days of 4 hours are 5*4*2 = 40 slots, all of them copied from marked ones.
  EXPECT_EQ(std::string(FichasGrupos[g].CuadroHorario, 40), std::string(40, 'x'));
  EXPECT_EQ(LimitesBanda[1], 8);
  EXPECT_EQ(ConfCeldas[5].PrimeraHora, 1);
  EXPECT_EQ(ConfCeldas[5].UltimaHora, 4);
  EXPECT_EQ(DatosModificados, 1);
}

TEST_F(ParaGenReduccion, UnDiaMasQuedaLibreSinPreguntar) {
  TFormParaGen f;
  f.EdDias->setValue(6);
  f.BOKClick();
  EXPECT_EQ(f.result(), 1);
  EXPECT_EQ(NumDias, 6);
  // The sixth day takes slots 60 to 71, after the 5*12 already there. They start free, and no
  // session is lost, so there is nothing to ask.
  EXPECT_EQ(std::string(FichasGrupos[g].CuadroHorario + 60, 12), std::string(12, '.'));
  EXPECT_EQ(CeldasGrupos[g][60], -1);
  EXPECT_EQ(Sesiones[quinta].Casilla, 8);
  EXPECT_TRUE(guion.Preguntas().empty());
}

TEST_F(ParaGen, CambiarLaEstructuraCierraConOKSinTomarLosValores) {
  TFormParaGen f;
  f.EdMaxHoras->setValue(9);
  // Queued before the click, because the click opens the structure dialog and does not return
  // until that one closes.
  Luego([] {
    ASSERT_NE(FormModifEstructHorario, nullptr);
    FormModifEstructHorario->BInsertarHora->click();  // item "1": a new first hour
  });
  f.BEstructHor->click();
  EXPECT_EQ(f.result(), 1);
  EXPECT_EQ(NumHoras, 7);
  // The 9 typed above is dropped: once the structure has changed, the dialog closes with OK
  // without reading its own fields.
  EXPECT_EQ(MaxHorasProfDia, 5);
  EXPECT_EQ(ConfCeldas[2].UltimaHora, 7);
  EXPECT_EQ(FormModifEstructHorario, nullptr);
}

TEST_F(ParaGen, CancelarLaEstructuraDejaElDialogoAbierto) {
  TFormParaGen f;
  Luego([] { FormModifEstructHorario->BCancelar->click(); });
  f.BEstructHor->click();
  // A result of 0 means that the parameters dialog has not been closed, so the user can go on
  // editing it.
  EXPECT_EQ(f.result(), 0);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(ConfCeldas[2].UltimaHora, 3);
}

}  // namespace
