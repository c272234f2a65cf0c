// Translation of the data frame: every grid title comes from the display label of its
// field, so the labels of the working tables' fields are set from the language file.
#include "timetable/dataentry/gui/traduccion_datos.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <string>

#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/model/idioma.h"
#include "timetable/data/globales.h"

using plataforma::BotonNavegador;
using plataforma::Tabla;

namespace {

// The pointer is not tested here, so call this only once DataMod is known to exist;
// TraducirMarcoDatos checks it before anything else uses D().
TDataMod& D() { return *DataMod; }

// TextoIdioma fills the local buffer, and the returned string is a copy of it, so the result
// outlives the call. The buffer must keep the kLongitudMensaje size that the language messages are
// written for.
std::string Texto(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  return texto;
}

// Closed tables and tables without the field are passed over silently. That lets one call name
// several tables that share a field, but a misspelt field name also goes unnoticed. Because closed
// tables are skipped, the labels have to be set while the tables are open.
void Etiqueta(std::initializer_list<Tabla*> tablas, const char* campo, const std::string& texto) {
  for (Tabla* t : tablas)
    if (t->Active())
      if (plataforma::Campo* c = t->FindField(campo)) c->DisplayLabel = texto;
}

void Visible(std::initializer_list<Tabla*> tablas, const char* campo, bool visible) {
  for (Tabla* t : tablas)
    if (t->Active())
      if (plataforma::Campo* c = t->FindField(campo)) c->Visible = visible;
}

// CargandoTablas held for the routine: no table event reacts while fields change.
struct Cargando {
  // The flag goes to 1 and back to 0, not to its former value, so an enclosing scope that had set
  // it would find it cleared when this one ends.
  Cargando() { D().CargandoTablas = 1; }
  ~Cargando() { D().CargandoTablas = 0; }
};

}  // namespace

// Works in three steps whose order matters: labels and default visibility on the fields, then
// hiding by the general options, then the refresh of the grids. Without a DataMod nothing is
// touched, and this test must stay ahead of the Cargando object, whose constructor dereferences
// it.
void TraducirMarcoDatos(TMarcoDatos& m) {
  if (!DataMod) return;
  TDataMod& d = D();
  Cargando cargando;
  Tabla *nomAsg = &d.TablaNomAsg, *asig = &d.TablaAsig, *estruct = &d.TablaAsigEstruct, *asigProf = &d.TablaAsigProf,
        *depart = &d.TablaAsigDepart;
  Tabla *nomList = &d.TablaNomAsgList, *grupList = &d.TablaGrupList, *profList = &d.TablaProfList,
        *aulaList = &d.TablaAulaList;

  Etiqueta({nomAsg}, "N", Texto("SNum", "Nº"));
  // Etiqueta skips a closed table by itself, but this direct field access does not, hence the
  // separate test.
  if (nomAsg->Active()) nomAsg->FieldByName("N").DisplayWidth = 4;
  Etiqueta({nomAsg, nomList, grupList, profList, aulaList}, "ABREV", Texto("SAbrev", "Abrev"));
  Etiqueta({nomAsg}, "ABREV8", Texto("SAbrevLarga", "Abrev.larga"));
  Etiqueta({nomAsg, nomList, profList, aulaList}, "NOMBRE", Texto("SNombre", "Nombre"));
  Etiqueta({nomAsg}, "POND", Texto("SPond", "Pond."));
  Visible({asig}, "ID", false);
  Visible({estruct}, "N", true);

  Etiqueta({asig, estruct, asigProf, depart}, "N", Texto("SNum", "Nº"));
  Etiqueta({asig, estruct, asigProf, depart}, "ASIG", Texto("SAsig", "Asig."));
  Etiqueta({asig, estruct}, "GRUP", Texto("SGrupo", "Grupo"));
  Etiqueta({asig, estruct}, "PROF", Texto("SProf", "Prof."));
  Etiqueta({asig, estruct}, "ACTIV", Texto("SActiv", "Activ."));
  const std::string aula = Texto("SAula", "Aula");
  // With UsarAulaIndet set the five columns read Aula1 to Aula5; without it the first is plain
  // "Aula" and the other four are hidden further down.
  Etiqueta({asig, estruct}, "AULA0", UsarAulaIndet ? aula + "1" : aula);
  // Field numbers start at 0 and titles at 1, so AULA1 is titled "Aula2" and AULA4 "Aula5".
  for (int k = 1; k < 5; ++k)
    Etiqueta({asig, estruct}, ("AULA" + std::to_string(k)).c_str(), aula + std::to_string(k + 1));
  Etiqueta({asig, estruct}, "NALUM", Texto("SNalum", "Nº~Alum"));
  Etiqueta({asig, estruct, depart}, "NHORAS", Texto("SNHor", "Nº~Hor"));
  Etiqueta({asig, estruct, depart}, "SESI", Texto("SSesiones", "Sesiones"));
  Etiqueta({asig, estruct, depart}, "TIPO", Texto("STipo", "Tipo"));
  Etiqueta({asig, estruct}, "NCON", Texto("SConex", "Conex"));
  Etiqueta({asig, estruct}, "SESICON", Texto("SSesiones", "Sesiones") + "~" + Texto("SConexion", "Conexión"));
  Etiqueta({asig, estruct}, "NCONFLEX", Texto("SConex", "Conex") + "~" + Texto("SFlex", "Flex"));
  // Shown here first and hidden later when UsarConexFlex is off, so that a repeated call brings
  // the column back once the option is switched on. NIVELCON follows the same pattern.
  Visible({asig, estruct}, "NCONFLEX", true);
  const std::string nivel = Texto("SNivel", "Nivel");
  Etiqueta({asigProf, depart}, "NIVEL", nivel);
  Etiqueta({asig, estruct}, "NIVELCON", nivel + "~" + Texto("SCon", "Con") + Texto("SFlex", "Flex"));
  Visible({asig, estruct}, "NIVELCON", true);
  Etiqueta({asig, estruct}, "EDIFICIO", Texto("SEdif", "Edif"));
  Etiqueta({asigProf, depart}, "CURSO", Texto("SCurso", "Curso"));
  Etiqueta({depart}, "MARCA", Texto("SActiva", "Act~iva"));
  Etiqueta({depart}, "NGRUPOS", Texto("SNumGrup", "Num~grupos"));
  Etiqueta({depart}, "GRUPOS", Texto("SGruposSepComas", "Grupos~(separados por comas)"));
  Etiqueta({depart}, "PROFINDET", Texto("SProfIndet", "Prof~indet"));
  const std::string prof = Texto("SProf", "Prof."), grupos = Texto("SGrupos", "Grupos");
  // The ten teacher columns share one title and so do the ten group columns, so both texts are
  // fetched once before the loop.
  for (int k = 1; k <= 10; ++k) {
    Etiqueta({depart}, ("PR" + std::to_string(k)).c_str(), prof);
    Etiqueta({depart}, ("GR" + std::to_string(k)).c_str(), grupos);
  }

  // The tabs, columns and buttons of the general options.
  m.PageControl->setTabVisible(m.PageControl->indexOf(m.TabPGA), UsarPrGrAs != 0);
  // The tab and ListBoxAsigProf depend on the same option and must be switched together.
  m.PageControl->setTabVisible(m.PageControl->indexOf(m.TabAsigProf), UsarProfIndet != 0);
  m.ListBoxAsigProf->setVisible(UsarProfIndet != 0);
  if (!UsarConexFlex) {
    Visible({asig, estruct}, "NCONFLEX", false);
    Visible({asig, estruct}, "NIVELCON", false);
  }
  if (!UsarAulaIndet)
    for (int k = 1; k < 5; ++k) Visible({asig, estruct}, ("AULA" + std::to_string(k)).c_str(), false);
  if (ImpedirNombresNuevos) {
    // The subject names keep their rows and codes: no insert and delete keys, and the number
    // and the code stand as two fixed columns, which take no edits.
    plataforma::RejillaDatos* nombres = m.DBGridNomAsg;
    nombres->setProperty(kSinInsertarNiBorrar, true);
    nombres->FijarColumnas(2);
    for (int c = 0; c < 2; ++c) nombres->FijarColumnaSoloLectura(nombres->CampoDeColumna(c), true);
    m.DesactivarMenusEdicion();
    // New teachers, groups and rooms are blocked as well: their code boxes and add buttons are
    // disabled, and the three navigators lose their insert and delete buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{m.wwDBEditAbrevProf, m.wwDBEditAbrevGrup, m.wwDBEditAbrevAula,
                                                      m.BAnadirProfes, m.BAnadirGrupo, m.BAnadirAulas})
      w->setEnabled(false);
    for (plataforma::NavegadorDatos* n : {m.wwDBNavigator1, m.wwDBNavigator2, m.wwDBNavigator3})
      for (BotonNavegador b : {BotonNavegador::Insertar, BotonNavegador::Borrar})
        if (QToolButton* boton = n->Boton(b)) boton->hide();
  }
  // This comes after the last change to labels and visibility, so the grids are refreshed from the
  // final state of the fields.
  for (plataforma::RejillaDatos* g : {m.DBGridNomAsg, m.DBGridAsigDeProf, m.DBGridAsigDepart}) g->ActualizarColumnas();
  m.OcultarColumnasOpcionales();
}
