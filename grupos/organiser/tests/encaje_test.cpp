// Every window and dialog of Grupos, opened as a user reaches it on a school of 300 students,
// fits a screen of 1280 × 800 with its texts whole.
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "grupos/data/gui/controla.h"
#include "grupos/data/gui/datos.h"
#include "grupos/data/gui/editores_form.h"
#include "grupos/data/gui/espera.h"
#include "grupos/data/gui/listados_form.h"
#include "grupos/data/importar.h"
#include "grupos/data/tests/entorno_grupos.h"
#include "grupos/organiser/gui/organizar_form.h"
#include "grupos/organiser/gui/tipos_form.h"
#include "grupos/organiser/gui/trasladar_form.h"
#include "grupos/organiser/tests/escuela_generada.h"
#include "platform/dialogos.h"
#include "platform/gui/tests/encaje_prueba.h"
#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"

using namespace pruebas_grupos;
using plataforma::pruebas::AlAbrirse;

namespace {

// The window shown and settled, then checked; its faults are reported under its name.
void Encaja(QWidget* ventana, const char* nombre) {
  ASSERT_NE(ventana, nullptr) << nombre;
  if (!ventana->isVisible()) ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana)) << nombre;
  QCoreApplication::processEvents();
  const QStringList faltas = plataforma::pruebas::FaltasDeEncaje(ventana);
  EXPECT_TRUE(faltas.isEmpty()) << nombre << ":\n" << faltas.join(u'\n').toStdString();
}

// A step window opens with its frame from the last line of the bar kept on top of it down
// (under a window manager, once both are framed): its title bar is not under the bar.
void BajoLaBarra(QWidget* ventana, QWidget* barra, const char* nombre) {
  ASSERT_NE(ventana, nullptr) << nombre;
  if (!ventana->isVisible()) ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana)) << nombre;
  if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    for (QWidget* w : {ventana, barra})
      QTest::qWaitFor([w] { return w->frameGeometry() != w->geometry(); }, 5000);
  Encaja(ventana, nombre);
  const QRect marco = ventana->frameGeometry(), deLaBarra = barra->frameGeometry();
  EXPECT_GE(marco.top(), deLaBarra.bottom()) << nombre << ": el marco empieza en y " << marco.top()
                                             << " y la barra acaba en y " << deLaBarra.bottom();
}

// The next modal dialog checked, then acted on (or cancelled).
void EncajaAlAbrirse(const char* nombre, std::function<void(QDialog*)> despues = {}) {
  AlAbrirse([nombre, despues](QDialog* d) {
    Encaja(d, nombre);
    if (despues) despues(d);
  });
}

}  // namespace

TEST_F(EntornoGrupos, CadaVentanaCabeEnLaPantallaConSusTextosEnteros) {
  ASSERT_TRUE(plataforma::pruebas::PantallaNoEsDe1280x800().isEmpty())
      << plataforma::pruebas::PantallaNoEsDe1280x800().toStdString();
  plataforma::DialogosGuion guion;
  const std::vector<TCursoGenerado> cursos = GenerarIntercambio(300, 7);
  InstalarOrganizador();
  auto barra = std::make_unique<TControlaForm>();
  barra->CarpetaPrograma = estado_.CarpetaPrograma;
  Encaja(barra.get(), "ControlaForm (inicio)");
  guion.ResponderTexto("Centro");
  ASSERT_TRUE(ImportarDatos(*barra));
  AbrirAliasGrupos(barra->CarpetaActual);
  PrepararAsignaturas(cursos);

  // Step 1: the data dialog and its folder list; cancelled, the controller goes on to step 2.
  EncajaAlAbrirse("DatosForm", [](QDialog* d) {
    EncajaAlAbrirse("SelecDatosForm");
    QTest::mouseClick(static_cast<TDatosForm*>(d)->BSelec, Qt::LeftButton);
    if (d->isVisible()) d->reject();
  });
  barra->MIDatos->trigger();
  // The collapsed bar with the step windows it owns open over it: each is checked alone.
  Encaja(barra.get(), "ControlaForm (barra)");
  BajoLaBarra(CursosForm, barra.get(), "CursosForm");

  barra->TNCActual = cursos.back().tnc;
  barra->MIAlumnos->trigger();
  BajoLaBarra(AlumForm, barra.get(), "AlumForm");
  barra->MIAsiCur->trigger();
  BajoLaBarra(AsigCurForm, barra.get(), "AsigCurForm");

  TEsperaForm espera(barra.get());
  espera.Mostrar("Clasificando los tipos");
  Encaja(&espera, "EsperaForm");
  espera.close();

  barra->MITipos->trigger();
  auto* tipos = qobject_cast<TTiposForm*>(TiposForm);
  ASSERT_NE(tipos, nullptr);
  QTest::mouseClick(tipos->BCalcularTipos, Qt::LeftButton);
  BajoLaBarra(tipos, barra.get(), "TiposForm");
  EncajaAlAbrirse("FormOrganizar", [](QDialog* d) {
    auto* f = static_cast<TFormOrganizar*>(d);
    QTest::mouseClick(f->BOrganizarTodos, Qt::LeftButton);
    Encaja(f, "FormOrganizar (fin)");
    QTest::mouseClick(f->BSalir, Qt::LeftButton);
  });
  QTest::mouseClick(tipos->BOrgAuto, Qt::LeftButton);
  Encaja(tipos, "TiposForm (organizado)");
  ASSERT_GT(tipos->ODBRVTipGrup->topLevelItemCount(), 0);
  tipos->ODBRVTipGrup->setCurrentItem(tipos->ODBRVTipGrup->topLevelItem(0)->child(0));
  EncajaAlAbrirse("TrasladarForm");
  tipos->BTrasladarArriba->click();
  EncajaAlAbrirse("EdiTiposForm2");
  tipos->BEditarTipos->click();
  EncajaAlAbrirse("EdiTipGrupForm2");
  tipos->BEditarTipGrup->click();

  const std::pair<QAction*, std::function<QWidget*()>> listas[] = {
      {barra->Nombresdelasasignaturas1, [] { return static_cast<QWidget*>(NomAsgForm); }},
      {barra->Profesores1, [] { return static_cast<QWidget*>(ProfesForm); }},
      {barra->Grupos1, [] { return static_cast<QWidget*>(GrupForm); }},
      {barra->Aulas1, [] { return static_cast<QWidget*>(AulasForm); }},
  };
  for (const auto& [accion, ventana] : listas) {
    accion->trigger();
    BajoLaBarra(ventana(), barra.get(), plataforma::ACp1252(accion->text()).c_str());
  }
  // A window that the window manager shows without activating it is placed by its show
  // alone, before the manager has framed it.
  {
    TNomAsgForm sinActivar(barra.get());
    sinActivar.setAttribute(Qt::WA_ShowWithoutActivating);
    BajoLaBarra(&sinActivar, barra.get(), "NomAsgForm sin activar");
    sinActivar.close();
    sinActivar.Cerrar();
  }
  EncajaAlAbrirse("SelecListadosForm");
  barra->ListadosAlumnos->trigger();
  EncajaAlAbrirse("ExportarForm");
  barra->MIExportar->trigger();
  EXPECT_TRUE(guion.Inesperadas().empty());
}
