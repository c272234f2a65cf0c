// The merge wizard, driven headless through its handlers.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "timetable/shell/gui/asistente_fusion.h"
#include "timetable/data/tests/escuela_datos.h"

using plataforma::DialogosGuion;

// Takes the merge wizard from picking two files to the combined data, using a school that the base
// fixture fills and saves twice. The file dialogs get scripted answers, and results are read from
// the wizard's labels and the global counters.
class AsistenteFusion : public EscuelaDatos {};

TEST_F(AsistenteFusion, DosArchivosDeSeisHorasSeCombinanEnUnDiaDeDoce) {
  LlenarEscuela();
  ASSERT_EQ(SalvarDatos(Ruta("UNO.DAT").c_str()), 1);
  ASSERT_EQ(SalvarDatos(Ruta("DOS.DAT").c_str()), 1);
  DialogosGuion guion;
  // The queued answers are used in order: UNO.DAT for the first button, DOS.DAT for the second.
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Ruta("UNO.DAT"));
  guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, Ruta("DOS.DAT"));
  TFormAsistenteFundirHorarios asistente;
  asistente.BHorario1Click(asistente.BHorario1);
  asistente.BHorario1Click(asistente.BHorario2);
  asistente.BSiguienteClick();
  EXPECT_EQ(asistente.Paso, 2);
  EXPECT_EQ(asistente.LHorario22->text(), QStringLiteral("DOS.DAT"));
  EXPECT_EQ(asistente.EdCom2->text(), QStringLiteral("7"));
  EXPECT_EQ(asistente.LFinHor->text(), QStringLiteral("12"));
  // A start below 1 is put back; a later start widens the combined day.
  asistente.EdCom2->setText(QStringLiteral("0"));
  asistente.EdComChange();
  EXPECT_EQ(asistente.EdCom2->text(), QStringLiteral("7"));
  asistente.EdCom2->setText(QStringLiteral("9"));
  asistente.EdComChange();
  // The last hour is start plus length minus one: 7 + 6 - 1 = 12 before, 9 + 6 - 1 = 14 now.
  EXPECT_EQ(asistente.LFinHor->text(), QStringLiteral("14"));
  asistente.BSiguienteClick();
  EXPECT_EQ(asistente.Tag, 1);
  EXPECT_EQ(NumHoras, 14);
  EXPECT_EQ(NumAsignaturas, 8);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// Tag stays 0 here, while a finished merge leaves it at 1.
TEST_F(AsistenteFusion, CerrarEnElPasoUnoNoFunde) {
  TFormAsistenteFundirHorarios asistente;
  asistente.BCerrarClick();
  EXPECT_EQ(asistente.Tag, 0);
  EXPECT_EQ(asistente.Paso, 1);
}
