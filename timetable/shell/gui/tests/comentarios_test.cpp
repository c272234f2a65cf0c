// The comments tab of the solution frame through a real main window: what is typed there
// reaches the data file and comes back when the file is opened again.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <cstring>
#include <string>

#include "platform/texto.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/comentarios.h"
#include "timetable/model/modelo.h"
#include "timetable/data/datos.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/solution/gui/marco_soluc.h"

namespace {

using plataforma::DeCp1252;

class ComentariosSolucion : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
    // A school of three teachers, saved and opened as a user would.
    NuevosDatos();
    for (const char* abrev : {"P1", "P2", "Q3"}) {
      TEntidad& e = FichasProfesores[NumProfesores];
      e.Indice = NumProfesores;
      e.N = ++NumProfesores;
      std::strcpy(e.ABREV, abrev);
      std::strcpy(e.NOMBRE, abrev);
      std::memset(e.CuadroHorario, '.', kCasillas);
    }
    ruta_ = Inicio("Comentarios.dat");
    ASSERT_EQ(SalvarDatos(ruta_.c_str()), 1);
    Abrir();
  }
  // The data in memory differ from the file (a new school, a model emptied): "¿Salvar?"
  // is answered No.
  void Abrir() {
    guion.ResponderMensaje(plataforma::RespuestaNo);
    guion.ResponderArchivo(plataforma::DialogosGuion::Tipo::AbrirArchivo, ruta_);
    ventana->FileOpen();
    ASSERT_NE(S(), nullptr);
    EXPECT_EQ(guion.Pendientes(), 0u);
  }
  TMarcoSoluc* S() const { return qobject_cast<TMarcoSoluc*>(MarcoSoluc); }
  static std::string Comentario(int profesor) {
    LeerComentario(FichasProfesores, profesor);
    return ComentarioActual;
  }
  std::string ruta_;
};

TEST_F(ComentariosSolucion, LoEscritoSeGuardaConLosDatosYVuelveAlAbrirlos) {
  S()->PageControl->setCurrentWidget(S()->TabComent);
  EXPECT_TRUE(S()->MemoComent->toPlainText().isEmpty());
  EXPECT_EQ(S()->EdAplicar->text(), QStringLiteral("P1"));  // the teacher in view

  S()->MemoComent->setPlainText(DeCp1252("Solución de prueba\nsegunda línea"));
  S()->MemoComentIndiv->setPlainText(DeCp1252("Tutor de 1ºA"));
  S()->EdAplicar->setText(QStringLiteral("P*"));
  // Saved without leaving the tab.
  ventana->MSalvarDatosClick();
  EXPECT_STREQ(ComentarioSolucion, "Solución de prueba\r\nsegunda línea");

  VaciarModelo();
  Abrir();
  EXPECT_STREQ(ComentarioSolucion, "Solución de prueba\r\nsegunda línea");
  EXPECT_EQ(Comentario(0), "Tutor de 1ºA");
  EXPECT_EQ(Comentario(1), "Tutor de 1ºA");
  EXPECT_EQ(Comentario(2), "");  // "P*" does not match Q3
  S()->PageControl->setCurrentWidget(S()->TabComent);
  EXPECT_EQ(S()->MemoComent->toPlainText(), DeCp1252("Solución de prueba\nsegunda línea"));
  EXPECT_EQ(S()->MemoComentIndiv->toPlainText(), DeCp1252("Tutor de 1ºA"));

  // Leaving the tab writes it back too; the solution's comment keeps at most 1190 characters.
  S()->MemoComent->setPlainText(QString(1300, QLatin1Char('c')));
  S()->MemoComentIndiv->setPlainText(QStringLiteral("otro"));
  S()->EdAplicar->setText(QStringLiteral("Q3"));
  S()->PageControl->setCurrentWidget(S()->TabProfe);
  EXPECT_EQ(std::strlen(ComentarioSolucion), 1190u);
  EXPECT_EQ(Comentario(2), "otro");
  EXPECT_EQ(Comentario(0), "Tutor de 1ºA");
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// An empty comment applied to every entity ("*") stores nothing: the comments of each
// stay, in memory and in the data file.
TEST_F(ComentariosSolucion, UnComentarioVacioAplicadoATodosNoBorraNinguno) {
  S()->PageControl->setCurrentWidget(S()->TabComent);
  for (const char* abrev : {"P1", "P2", "Q3"}) {
    S()->MemoComentIndiv->setPlainText(QStringLiteral("de ") + QLatin1String(abrev));
    S()->EdAplicar->setText(QLatin1String(abrev));
    S()->PageControl->setCurrentWidget(S()->TabProfe);
    S()->PageControl->setCurrentWidget(S()->TabComent);
  }
  ASSERT_EQ(Comentario(2), "de Q3");

  S()->MemoComentIndiv->clear();
  S()->EdAplicar->setText(QStringLiteral("*"));
  S()->PageControl->setCurrentWidget(S()->TabProfe);
  ventana->MSalvarDatosClick();
  VaciarModelo();
  Abrir();
  EXPECT_EQ(Comentario(0), "de P1");
  EXPECT_EQ(Comentario(1), "de P2");
  EXPECT_EQ(Comentario(2), "de Q3");
  EXPECT_TRUE(guion.Inesperadas().empty());
}

}  // namespace
