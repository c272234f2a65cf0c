// The data frame's "Añadir ... (desde plantilla)" buttons: each window shown modally over
// the frame, and the working tables it wrote read back into the model afterwards, whatever
// its result.
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/departments/gui/anadirgrupo.h"
#include "timetable/departments/gui/anadirprofes.h"
#include "timetable/departments/gui/pestana_depart.h"
#include "timetable/data/globales.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/tables/modulo.h"

namespace {

// The window made into its pointer with the frame as owner, translated, shown and freed,
// with the controls of the table suspended meanwhile.
template <typename F>
void Mostrar(TMarcoDatos* marco, TwwTable& tabla, F*& puntero) {
  tabla.DisableControls();
  puntero = new F(marco);
  TraducirVentana(puntero);
  puntero->exec();
  delete puntero;
  puntero = nullptr;
  tabla.EnableControls();
  DatosModificados = TablaModificada = DatosSinValidar = 1;
}

}  // namespace

void AnadirProfes(TMarcoDatos* m) {
  if (!DataMod) return;
  LeerTablaProf();
  Mostrar(m, DataMod->TablaProf, FormAnadirProfes);
  LeerTablaProf();
}

void AnadirAulas(TMarcoDatos* m) {
  if (!DataMod) return;
  Mostrar(m, DataMod->TablaAula, FormAnadirAulas);
  LeerTablaAula();
}

void AnadirGrupo(TMarcoDatos* m) {
  if (!DataMod) return;
  Mostrar(m, DataMod->TablaGrup, FormAnadirGrupo);
  LeerTablaNomAsg();
  TwwTable& asig = DataMod->TablaAsig;
  if (asig.Active()) asig.CancelRange();
  asig.SetIndexName("N");
  LeerTablaAsig();
  LeerTablaGrup();
  m->FiltrarLineasEntidad();  // the groups tab shows the lines of its group
}
