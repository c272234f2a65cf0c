// The room dialog of the move check: what it shows and what it answers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <QImage>

#include <cstring>

#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"
#include "timetable/generation/gui/cambios.h"
#include "timetable/generation/valoracion.h"
#include "timetable/solution/comprobaciones.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/edicion_gui.h"
#include "timetable/solution/movimientos.h"
#include "timetable/solution/tests/escuela_solucion.h"

namespace {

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
  ServiciosEdicion.SeleccionarAula = SeleccionarAulaMovimiento;
  TPreguntaAula pregunta;
  pregunta.TextoAulaActual = "El aula A1 est\xE1 ocupada.";
  pregunta.Codigos = {"A2", "A3"};
  pregunta.Cualquiera = false;
  plataforma::pruebas::AlAbrirse([&pregunta](QDialog* d) {
    auto* f = qobject_cast<TFormSelecAula*>(d);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->labAulaActual->text(), plataforma::DeCp1252(pregunta.TextoAulaActual));
    f->CBAula->setCurrentIndex(1);
    f->BOK->click();
  });
  std::string codigo;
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
  EXPECT_EQ(ServiciosEdicion.SeleccionarAula(pregunta, codigo, cualquiera), 2);
  ServiciosEdicion = {};
}

// An exchange of two days of a group, in the change viewer: where each session comes from
// is coloured "Origen" and left empty, where it goes "Destino", as a drag shows it.
class Intercambio : public EscuelaSolucion {
 protected:
  void SetUp() override {
    EscuelaSolucion::SetUp();
    for (TEntidad* f : {FichasProfesores, FichasGrupos})
      for (int i = 0; i < 2; ++i) std::memset(f[i].CuadroHorario, '.', kCasillas);
    FichasProfesores[ana].MAXHDIA = FichasProfesores[luis].MAXHDIA = 6;
    SesionPegar = SesionEditada = SesionActual = TextoActual = -1;
    CualquierAula = -1;
    LimpiarCombinaciones(1);
    // The change viewer, as the program plugs it; no generation afterwards.
    ServiciosEdicion.CrearVisorCambios = CrearVisorMovimiento;
    ServiciosEdicion.ExplicarMovimiento = ExplicarMovimientoEnVisor;
    ServiciosEdicion.AnadirLineaCambios = AnadirLineaVisor;
    ServiciosEdicion.MostrarCambios = MostrarVisorMovimiento;
    ServiciosEdicion.LiberarVisorCambios = LiberarVisorMovimiento;
    ServiciosEdicion.EjecutarGeneracion = [](const std::string&) {};
  }
  void TearDown() override { ServiciosEdicion = {}; }
};

TEST_F(Intercambio, ElVisorColoreaElOrigenYElDestinoDeCadaSesion) {
  const int martes = SesionDe(lineaMat, 1, 1, 0);
  const int jueves = SesionDe(lineaMat, 1, 3, 2);
  const int lineaAna1b = Linea(len, g1b, ana, a2, "1");
  Asignaturas[lineaAna1b].NCON = kNinguno;
  SesionDe(lineaAna1b, 1, 3, 0);  // ANA busy on day 4 at hour 1: the viewer has to tell it
  DatosIntercambio = {};
  DatosIntercambio.Dia1 = 1;
  DatosIntercambio.Dia2 = 3;
  std::strcpy(DatosIntercambio.Grupo, "1A");
  std::strcpy(DatosIntercambio.Profesor, "*");
  std::strcpy(DatosIntercambio.Aula, "*");
  bool visto = false;
  plataforma::pruebas::AlAbrirse([&](QDialog* d) {
    auto* v = qobject_cast<TFormVerCambios*>(d);
    ASSERT_NE(v, nullptr);
    visto = true;
    TRejillaCambios* grupo = nullptr;
    for (TRejillaCambios* r : v->Rejillas(1))
      if (r->Tag == 2000 + g1a) grupo = r;
    ASSERT_NE(grupo, nullptr);
    const QImage imagen = grupo->grab().toImage();
    // The background of the cell of day d and hour h, at its right end, away from its text.
    auto fondo = [&](int dia, int hora) {
      return QColor(imagen.pixel(18 + (dia + 1) * grupo->ColWidth - 3, 16 + hora * grupo->RowHeight + 6));
    };
    const QColor lima(0, 255, 0), aqua(0, 255, 255);
    EXPECT_EQ(fondo(1, 0), lima) << "the Tuesday session leaves its hour";
    EXPECT_EQ(fondo(3, 0), aqua) << "and goes to Thursday";
    EXPECT_EQ(fondo(3, 2), lima) << "the Thursday session leaves its hour";
    EXPECT_EQ(fondo(1, 2), aqua) << "and goes to Tuesday";
    EXPECT_EQ(fondo(0, 0), QColor(Qt::white));
    v->BNoPoner->click();
  });
  EXPECT_EQ(IntercambiarDiasHoras(), 2);
  EXPECT_TRUE(visto);
  EXPECT_EQ(Sesiones[martes].Casilla, CasillasDia() * 1);
  EXPECT_EQ(Sesiones[jueves].Casilla, CasillasDia() * 3 + 4);
}

}  // namespace
