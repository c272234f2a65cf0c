// The main window's calls into the subsystems that own its frames, tool windows and dialogs.
#include "timetable/shell/gui/marcos.h"

#include <QApplication>

#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/gui/paragen.h"
#include "timetable/departments/gui/planti.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/numerar.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/printing/gui/celda.h"
#include "timetable/data/datos.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/solution/gui/editor_sesion.h"
#include "timetable/solution/gui/info_sesion.h"
#include "timetable/solution/gui/marco_soluc.h"

QWidget* MarcoDatos = nullptr;
QWidget* MarcoSoluc = nullptr;
QWidget* ListaMarcoSoluc[kMarcosSoluc] = {};
QWidget* FormBuscar = nullptr;
QWidget* FormPref = nullptr;
QWidget* FormColorNomAsg = nullptr;
QWidget* FormDistriConex = nullptr;

// Data entry: the data frame.
QWidget* CrearMarcoDatos(TMainForm* duenio) {
  auto* marco = new TMarcoDatos(duenio);
  // Destroyed with the main window, the frame leaves no pointer behind for the focus
  // handlers of the windows that go after it.
  QObject::connect(marco, &QObject::destroyed, [marco] {
    if (MarcoDatos == marco) MarcoDatos = nullptr;
  });
  return marco;
}
void OcultarVentanaBuscar(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoDatos*>(marco)) m->OcultarVentanaBuscar();
}
int ValidarDatos(QWidget* marco) {
  auto* m = qobject_cast<TMarcoDatos*>(marco);
  return m ? m->ValidarDatos() : 1;
}
void FuenteMarcoDatos(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoDatos*>(marco)) m->AplicarFuenteGeneral();
}
void TraducirMarcoDatos(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoDatos*>(marco)) m->TraducirMarcoDatos();
}
int MostrarParametrosGenerales(TMainForm* ventana) { return EjecutarParametrosGenerales(ventana); }

// Departments: the templates frame.
void TMainForm::MConfigurarplantillas0Click() { MostrarMarcoPlanti(this); }

// Solution workspace: the solution frames.
QWidget* CrearMarcoSoluc(TMainForm* duenio) {
  auto* marco = new TMarcoSoluc(duenio);
  QObject::connect(marco, &QObject::destroyed, [marco] {
    if (MarcoSoluc == marco) MarcoSoluc = nullptr;
    for (QWidget*& m : ListaMarcoSoluc)
      if (m == marco) m = nullptr;
  });
  return marco;
}
void ResumenHorario(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoSoluc*>(marco)) ResumenHorario(m);
}
void FuenteMarcoSoluc(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoSoluc*>(marco)) m->AplicarFuenteGeneral();
}
void ColumnasInformes(QWidget* marco) {
  if (auto* m = qobject_cast<TMarcoSoluc*>(marco)) ColumnasInformes(m);
}
// The solution frame's table of the kind both frames show moves to the data frame's row.
void SincronizarVista(QWidget* marcoDatos, QWidget* marcoSoluc) {
  auto* datos = qobject_cast<TMarcoDatos*>(marcoDatos);
  auto* soluc = qobject_cast<TMarcoSoluc*>(marcoSoluc);
  if (!datos || !soluc || !DataMod || !soluc->PageControl) return;
  const struct {
    QWidget* pestanaDatos;
    QWidget* pestanaSoluc;
    TwwTable& propia;
    TwwTable& comun;
  } pares[] = {{datos->TabProfes, soluc->TabProfe, soluc->TablaProf, DataMod->TablaProf},
               {datos->TabGrupos, soluc->TabGrupo, soluc->TablaGrup, DataMod->TablaGrup},
               {datos->TabAulas, soluc->TabAula, soluc->TablaAula, DataMod->TablaAula}};
  for (const auto& p : pares) {
    if (datos->PageControl->currentWidget() != p.pestanaDatos || soluc->PageControl->currentWidget() != p.pestanaSoluc)
      continue;
    if (!p.propia.Active() || !p.comun.Active() || p.comun.IsEmpty()) return;
    // Floating solution frames are not followed, nor the pseudo-row "*" of teachers and rooms.
    if (ServiciosMarcoDatos.SolucionSeparada && ServiciosMarcoDatos.SolucionSeparada()) return;
    const std::string abrev = p.comun.FieldByName("ABREV").AsString();
    if (abrev == "*" && &p.comun != &DataMod->TablaGrup) return;
    DataMod->Sincronizando = 1;
    p.propia.SetIndexName("ABREV");
    p.propia.FindKey({abrev});
    DataMod->Sincronizando = 0;
    return;
  }
}

// Preparation of sessions for a new solution: no warnings are offered for it.
int NumerarSesiones() {
  PreguntarComprobaciones = 0;
  return Numerar();
}
int ApilarSesiones() { return Apila(); }

// Generation (FormGenerar is defined with the generation window).
int ComprobarSolucionActual() { return ComprobarSolucion(); }
