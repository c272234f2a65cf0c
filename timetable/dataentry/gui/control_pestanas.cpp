// The data frame's tab control entered and left, the filter combos of the lines tab, the
// subject, activity and teacher lookups of the grids, and the guard of the activity flag.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>

#include "platform/dialogos.h"
#include "platform/gui/controles_datos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/detalles.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/globales.h"

using plataforma::Condicion;
using plataforma::Tabla;

namespace {

TDataMod& D() { return *DataMod; }

// Trims spaces only, so tabs stay: " AB " has a = 1 and its last non-space at 2, giving "AB". A
// text of nothing but spaces returns early, as substr from npos would throw.
std::string Recortado(const std::string& texto) {
  const auto a = texto.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return texto.substr(a, texto.find_last_not_of(' ') - a + 1);
}

Condicion Igual(const std::string& campo, const std::string& valor) {
  return Condicion{campo, Condicion::Operador::Igual, plataforma::Valor(valor), false};
}

// Empties any earlier predicate before setting the conditions, and switches the filter on last,
// when the criteria are complete.
void Filtrar(Tabla& t, std::vector<Condicion> condiciones) {
  t.SetFilter(std::function<bool(Tabla&)>{});
  t.SetFilter(std::move(condiciones));
  t.SetFiltered(true);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Entering and leaving the tab control

void TMarcoDatos::PageControlEnter() {
  MostrarEnPrincipal("PanelSBGuardar", true);
  MostrarEnPrincipal("PanelSBSoluc", false);  // never both in the bar, not even for a moment
  MostrarEnPrincipal("PanelSBDatos", true);
  MostrarEnPrincipal("MenuInicio", false);
  MostrarEnPrincipal("MenuDatos", true);
  MostrarEnPrincipal("MEditar", true);
  // The move and place commands need a solution and HayErrores other than 1. PageControlExit tests
  // HayErrores == 0 instead, so a value of 2 enables these commands yet disables SBLayout3.
  const bool generar = HaySolucion != 0 && HayErrores != 1;
  for (const char* item : {"MMover", "MPonerNoColocadas", "MPonerEditada", "MMoverNoCondic", "MMoverMarcadas",
                           "MMoverEditada", "MReorganizarSistema", "MPonerActual"})
    HabilitarEnPrincipal(item, generar);
  QWidget* activa = PageControl->currentWidget();
  if (activa == TabNomAsg) {
    MostrarColoresNomAsg(*this);
  } else if (activa == TabConex) {
    MostrarDistriConex(*this);
    TabConexShow();
  } else if (activa == TabProfes || activa == TabGrupos || activa == TabAulas || activa == TabAsig ||
             activa == TabDepart || activa == TabAsigProf) {
    MostrarPreferencias(*this);
    MostrarDetalle(activa);
    if (activa == TabAsig)
      if (QWidget* pref = VentanaLateral("FormPref")) pref->show();
  }
  TraducirMarcoDatos();
  ColocarMarcos();
}

// Any one of the three flags for pending or changed data is enough to mark the sessions as out of
// date.
void TMarcoDatos::PageControlExit() {
  OcultarVentanaBuscar();
  if (DatosSinValidar || TablaModificada || DatosModificados) SesionesActualizadas = 0;
  HabilitarEnPrincipal("SBLayout3", HayErrores == 0);
}

// Clears both forms of filter, the condition list and the predicate, because Filtrar and other
// callers may have set either.
void TMarcoDatos::TabAsigProfEnter() {
  if (TablaActual && TablaActual->Active()) {
    TablaActual->SetFilter(std::vector<Condicion>{});
    TablaActual->SetFilter(std::function<bool(Tabla&)>{});
  }
  OcultarVentanasLaterales();
}

// ---------------------------------------------------------------------------------------
// Filter combos

void TMarcoDatos::CBFiltroChange() {
  // The combo texts are handed on in code page 1252 before SalirPestana runs, so whatever reads
  // these hooks while the tab is being left finds the new choice. If ErroresEnAsignaturas is set
  // afterwards, the method stops and FiltroAsig and the table's filter are not rebuilt.
  TGanchosMarcoDatos& m = D().Marco;
  m.CBAsigFiltro = plataforma::ACp1252(CBAsigFiltro->currentText());
  m.CBProfFiltro = plataforma::ACp1252(CBProfFiltro->currentText());
  m.CBGrupFiltro = plataforma::ACp1252(CBGrupFiltro->currentText());
  m.CBAulaFiltro = plataforma::ACp1252(CBAulaFiltro->currentText());
  m.CBConexFiltro = plataforma::ACp1252(CBConexFiltro->currentText());
  SalirPestana();
  if (ErroresEnAsignaturas) return;
  ConstruirFiltroAsig();
  if (TablaActual && TablaActual->Active()) {
    TablaActual->SetIndexName(OrdenAsig);
    RenumerarTabla(*TablaActual);
    if (TablaActual == &D().TablaAsig && TablaActual->Filtered()) {
      FiltroAsignaturas.MenuMarco = FiltroAsignaturas.MenuPrincipal = FiltroAsignaturas.Boton = false;
      MostrarFiltroMarcoDatos();
    }
  }
}

// Builds the same filter twice, as text for FiltroAsig and as conditions for the table. With MAT
// in the subject combo and P1 in the teacher combo, the text is ASIG='MAT' AND PROF='P1' and there
// are two conditions. Blank combos add nothing; other texts are compared untrimmed.
void TMarcoDatos::ConstruirFiltroAsig() {
  struct Combo {
    QComboBox* combo;
    const char* campo;
  };
  const Combo combos[] = {{CBAsigFiltro, "ASIG"}, {CBProfFiltro, "PROF"}, {CBGrupFiltro, "GRUP"},
                          {CBAulaFiltro, "AULA0"}, {CBConexFiltro, "NCON"}};
  std::string expresion;
  std::vector<Condicion> condiciones;
  for (const Combo& c : combos) {
    const std::string texto = plataforma::ACp1252(c.combo->currentText());
    if (Recortado(texto).empty()) continue;
    std::string campo = c.campo;
    if (c.combo == CBConexFiltro) {
      // A number from 1 to 999 whose connection has a nonzero Tipo is looked up in NCONFLEX; other
      // texts stay with NCON. The range test comes before the array access and must stay there.
      long n = 0;
      if (transferencia::LeerNumero(texto, n) && n >= 1 && n <= 999 && Conexiones && Conexiones[n].Tipo != 0)
        campo = "NCONFLEX";
    }
    if (!expresion.empty()) expresion += " AND ";
    expresion += campo + "='" + texto + "'";
    condiciones.push_back(Igual(campo, texto));
  }
  FiltroAsig = expresion;
  if (!TablaActual || !TablaActual->Active()) return;
  // The old filter goes off first, so clearing every combo ends here with all rows in view.
  TablaActual->SetFiltered(false);
  if (expresion.empty()) return;
  CriteriosFiltroAsig.clear();
  FiltroAsignaturas.MenuMarco = FiltroAsignaturas.MenuPrincipal = FiltroAsignaturas.Boton = false;
  MostrarFiltroMarcoDatos();
  Filtrar(*TablaActual, std::move(condiciones));
}

// ---------------------------------------------------------------------------------------
// Lookups

namespace {

// MatIB.dbf offers the subjects of one level and course; else only activities are offered.
Tabla* TablaAsignaturasNivel(Tabla* matib, const std::string& nivel, const std::string& curso) {
  // Without the MatIB file, or with its table closed or empty, the whole unfiltered name list is
  // returned. The restriction to activities applies only when MatIB has rows but the level or
  // course is unknown.
  TDataMod& d = D();
  TwwTable& nombres = d.TablaNomAsgList;
  transferencia::Abrir(nombres);
  nombres.SetFiltered(false);
  if (!plataforma::ExisteArchivo("\\TTEMP\\MATIB.DBF") || !matib || !matib->Active()) return &nombres;
  // The filter of the previous lookup comes off before the emptiness test, so that a level without
  // subjects is not taken for an empty table.
  matib->SetFiltered(false);
  if (matib->IsEmpty()) return &nombres;
  if (!nivel.empty() && !curso.empty()) {
    Filtrar(*matib, {Igual("NIVEL", nivel), Igual("CURSO", curso)});
    return matib;
  }
  Filtrar(nombres, {Igual("ACTIV", "1")});
  return &nombres;
}

}  // namespace

// Finds the level and course the offered subjects must belong to, by the active tab: TabAsigProf
// has them in its row, while TabGrupos and the tabs with a GRUP field give a group code that is
// looked up in the group list.
Tabla* TMarcoDatos::wwDBLookupComboDlgNomAsgEnter() {
  TDataMod& d = D();
  std::string grupo, nivel, curso;
  QWidget* activa = PestanaActiva();
  if (activa == TabGrupos) {
    grupo = plataforma::ACp1252(wwDBEditAbrevGrup->text());
  } else if (activa == TabAsigProf) {
    if (d.TablaAsigProf.Active() && !d.TablaAsigProf.IsEmpty()) {
      nivel = d.TablaAsigProf.FieldByName("NIVEL").AsString();
      curso = d.TablaAsigProf.FieldByName("CURSO").AsString();
    }
  } else if (TablaActual && TablaActual->Active() && !TablaActual->IsEmpty() && TablaActual->FindField("GRUP")) {
    grupo = TablaActual->FieldByName("GRUP").AsString();
  }
  if (nivel.empty() || curso.empty()) {
    TwwTable& grupos = d.TablaGrupList;
    transferencia::Abrir(grupos);
    // FindKey searches by the current index, so ABREV must be selected before looking for the
    // group code.
    grupos.SetIndexName("ABREV");
    if (!grupo.empty() && grupos.FindKey({grupo})) {
      nivel = grupos.FieldByName("NIVEL").AsString();
      curso = grupos.FieldByName("CURSO").AsString();
    }
  }
  return TablaAsignaturasNivel(TablaMatIB.get(), nivel, curso);
}

// The department row carries its own level and course, so there is no search through a group here.
Tabla* TMarcoDatos::wwDBLookupComboDlgNomAsg2Enter() {
  TDataMod& d = D();
  std::string nivel, curso;
  if (d.TablaAsigDepart.Active() && !d.TablaAsigDepart.IsEmpty()) {
    nivel = d.TablaAsigDepart.FieldByName("NIVEL").AsString();
    curso = d.TablaAsigDepart.FieldByName("CURSO").AsString();
  }
  return TablaAsignaturasNivel(TablaMatIB.get(), nivel, curso);
}

void TMarcoDatos::wwDBLookupComboDlgNomActivEnter() {
  TwwTable& nombres = D().TablaNomAsgList;
  transferencia::Abrir(nombres);
  nombres.SetFiltered(false);
  Filtrar(nombres, {Igual("ACTIV", "1")});
}

// The odd columns 5 to 23 map to PR1 to PR10: column 5 gives (5 - 5) / 2 + 1 = 1 and column 23
// gives 10. Other columns keep the current field.
std::string TMarcoDatos::wwDBLookupComboDlgProfes2Enter(int columna, const std::string& actual) {
  if (columna >= 5 && columna <= 23 && columna % 2 == 1) return "PR" + std::to_string((columna - 5) / 2 + 1);
  return actual;
}

// Acts when ACTIV has just become 0: if a line of the model still uses this ID as its activity,
// the flag goes back to 1 and the user is told. The first such line settles it.
void TMarcoDatos::DBGridNomAsgFieldChanged(const std::string& campo) {
  TwwTable& t = D().TablaNomAsg;
  if (campo != "ACTIV" || !t.Active() || t.IsEmpty() || t.FieldByName("ACTIV").AsInteger() != 0) return;
  const int id = t.FieldByName("ID").AsInteger();
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    if (Asignaturas[i].Actividad != id) continue;
    // A field can be set only in an editing state; a row already being edited or inserted must not
    // be put into Edit again.
    if (t.State() == plataforma::EstadoTabla::Navegacion) t.Edit();
    t.FieldByName("ACTIV").SetAsInteger(1);
    plataforma::MostrarMensaje("Actividad usada, no se puede desactivar", TituloAtencion, plataforma::Icono::Aviso);
    return;
  }
}
