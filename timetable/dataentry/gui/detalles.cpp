// The data frame following its tables: edited rows read back, renamed codes carried into
// the lines, the lines of the current entity below it, the solution frame following it,
// and the tool windows of the information panel shown and fed for the active tab.
#include "timetable/dataentry/gui/detalles.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dialogos.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/colornomasg.h"
#include "timetable/dataentry/gui/cruce.h"
#include "timetable/dataentry/gui/districonex.h"
#include "timetable/dataentry/gui/errores_datos.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/gui/pref.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/globales.h"

using plataforma::EstadoTabla;
using plataforma::Tabla;

// Set by AlimentarPreferencias to one more than the current column's place in its list N, ASIG,
// GRUP, PROF, AULA0 to AULA4, so 3 is a group, 4 a teacher and 5 to 9 a room; 0 means a column
// outside that list.
int ColumnaPref = 0;
// Record number whose details were shown last, kept per table, with -1 for none.
// DataSourceEntidadDataChange compares it with RecNo to tell a move to another record from an edit
// of the same one.
int UltimoRegProf = -1, UltimoRegGrup = -1, UltimoRegAula = -1;

namespace {

TDataMod& D() { return *DataMod; }

// Calls a service hook only when one has been set, since calling an empty std::function throws.
template <typename F>
void Llamar(const std::function<F>& f, auto&&... argumentos) {
  if (f) f(argumentos...);
}

// No bulk work, validation or insertion in progress.
bool Quieto() { return D().CargandoTablas == 0 && D().Validando == 0 && D().RegistroNuevo < 0; }
// A post made while the table's controls are suspended (renumbering) is no user edit.
bool Suspendida(const Tabla& t) { return t.ControlsDisabled(); }

// Returns the slot that holds a tool window, by reference, so that Acoplar can pass the slot
// itself on. Without a service or a slot it returns a shared static, which is set back to null on
// each call so that nothing stored through an earlier result is seen as a window.
QWidget*& Ventana(const char* nombre) {
  static QWidget* ninguna = nullptr;
  ninguna = nullptr;
  QWidget** p = ServiciosMarcoDatos.PunteroVentanaLateral ? ServiciosMarcoDatos.PunteroVentanaLateral(nombre) : nullptr;
  return p ? *p : ninguna;
}

QWidget* PanelInfo() {
  QWidget* p = ServiciosMarcoDatos.principal;
  return p ? p->findChild<QWidget*>(QStringLiteral("PanelInfo")) : nullptr;
}

TFormPref* Pref() { return qobject_cast<TFormPref*>(Ventana("FormPref")); }

// Docks the window kept in the named slot, handing over a factory that can build a T. The result
// is null when there is no window or when the one in the slot is not a T, so callers must test it.
template <typename T>
T* Acoplar(const char* nombre, bool traducir) {
  QWidget* w = AcoplarHerramienta(Ventana(nombre), ServiciosMarcoDatos.principal, PanelInfo(),
                                  [](QWidget* duenio) -> QWidget* { return new T(duenio); });
  if (w && traducir) Llamar(ServiciosMarcoDatos.Traducir, w);
  return qobject_cast<T*>(w);
}

void Ocultar(std::initializer_list<const char*> nombres) {
  for (const char* n : nombres) OcultarHerramienta(Ventana(n));
}

// A 5-byte code copied as the records hold it.
void FijarCodigo(char (&destino)[5], const char* codigo) { std::memcpy(destino, codigo, sizeof destino); }

// N := 1, 2, 3 ... over the rows in view, in their order.
void NumerarDesdeUno(Tabla& t) {
  if (!t.Active() || t.IsEmpty()) return;
  // Suspending the controls also marks the posts below as no user edit: LineaAntesDeGrabar and
  // LineaGrabada test Suspendida and leave renumbered rows alone.
  t.DisableControls();
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.FieldByName("N").SetAsInteger(++n);
    t.Post();
  }
  // The cursor ends on the first row, not on the one that was current before the numbering.
  t.First();
  t.EnableControls();
}

// Pointers to the globals and the row reader of one kind of entity, which let the handlers below
// treat teachers, groups and rooms with the same code.
struct TClaseEntidad {
  TEntidad* fichas;
  int* cuenta;
  int* ultimoReg;
  void (*leer)(int);
  QWidget* TMarcoDatos::*pestana;
};

// Tables are told apart by address, and whatever is neither the teacher nor the group table is
// taken for rooms, so only those three entity tables may be passed.
TClaseEntidad Clase(TwwTable& t) {
  TDataMod& d = D();
  if (&t == &d.TablaProf) return {FichasProfesores, &NumProfesores, &UltimoRegProf, LeerFilaProf, &TMarcoDatos::TabProfes};
  if (&t == &d.TablaGrup) return {FichasGrupos, &NumGrupos, &UltimoRegGrup, LeerFilaGrup, &TMarcoDatos::TabGrupos};
  return {FichasAulas, &NumAulas, &UltimoRegAula, LeerFilaAula, &TMarcoDatos::TabAulas};
}

// A renamed teacher, group or room carried into the lines and teacher–subject rows.
void LlevarRenombre(TMarcoDatos& m, TwwTable& t, int id) {
  TDataMod& d = D();
  const TClaseEntidad c = Clase(t);
  // With this flag up Quieto() is false, so the table writes below do not set off the change
  // handlers again. Each way out of the function must lower it.
  d.CargandoTablas = 1;
  DatosModificados = DatosSinValidar = 1;
  // Brings the edited row into the in-memory records first, because the new code is read from
  // there. The lines still hold the entity's old code but also its index, and that index is what
  // finds them.
  c.leer(id);
  if (id < 0 || id >= CapacidadFichas(c.fichas)) {
    d.CargandoTablas = 0;
    return;
  }
  const char* abrev = c.fichas[id].ABREV;
  bool lineas = false;
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    TAsignatura& a = Asignaturas[i];
    if (a.Indice == kNinguno) continue;
    // Pointer to the whole five-byte array, not to its first character, so that FijarCodigo can
    // take its size from the type.
    char(*codigo)[5] = &t == &d.TablaProf ? &a.PROF : &t == &d.TablaGrup ? &a.GRUP : &a.AULA[0];
    const int resuelto = &t == &d.TablaProf ? a.Profesor : &t == &d.TablaGrup ? a.Grupo : a.Aula;
    // Lines are matched by resolved index, not by text. If teacher 7 changes from ANA to ANAB, a
    // line with Profesor 7 and PROF "ANA" has the same index and a different code, so it is
    // rewritten; a line of teacher 8 is skipped.
    if (resuelto != id || std::strncmp(*codigo, abrev, 5) == 0) continue;
    FijarCodigo(*codigo, abrev);
    lineas = true;
  }
  bool asigProf = false;
  if (&t == &d.TablaProf)
    for (int i = 0; i < NumAsigProf && i < CapAsigProf; ++i) {
      TAsigProf& r = AsigProfs[i];
      if (r.Indice == kNinguno) continue;
      for (int k = 0; k < 10; ++k)
        if (r.Profesores[k] == id && std::strncmp(r.PR[k], abrev, 5) != 0) {
          FijarCodigo(r.PR[k], abrev);
          asigProf = true;
        }
    }
  // An edit that leaves the code as it was changes no line, so the lines table is not rewritten
  // for it.
  if (lineas) {
    const bool abierta = m.TablaActual && m.TablaActual->Active();
    EscribirTablaAsig();
    // If the rewrite has left the lines table closed, it is opened again and its filter for the
    // current entity set anew; a table that was closed beforehand stays closed.
    if (abierta && !m.TablaActual->Active()) {
      m.TablaActual->Open();
      m.FiltrarLineasEntidad();
    }
  }
  if (asigProf) {
    EscribirTablaAsigProf();
    Llamar(ServiciosMarcoDatos.EscribirTablaAsigDepart);
  }
  if (lineas || asigProf) AsignaClav();
  d.CargandoTablas = 0;
  if (m.TablaActual && m.TablaActual->Active()) RenumerarTabla(*m.TablaActual);
}

// The detail edits of a teacher or room: locked on the pseudo-row "*".
void DetalleEntidad(TMarcoDatos& m, TwwTable& t, bool indeterminado) {
  TDataMod& d = D();
  // Groups have no detail controls to lock here, and the preference window stays as it is for
  // them.
  if (&t == &d.TablaGrup) return;
  const bool prof = &t == &d.TablaProf;
  if (QWidget* pref = Ventana("FormPref")) pref->setVisible(!indeterminado);
  plataforma::EditorCampo* abrev = prof ? m.wwDBEditAbrevProf : m.wwDBEditAbrevAula;
  std::vector<QWidget*> otros =
      prof ? std::vector<QWidget*>{m.wwDBEditNumProf, m.wwDBEditNomProf, m.wwDBEditMaxHProf, m.wwDBEditMinHProf,
                                   m.wwDBLookupDepartProf}
           : std::vector<QWidget*>{m.wwDBEditNumAula, m.wwDBEditNomAula, m.wwDBEditMaxAAula, m.wwDBEditEdif};
  for (QWidget* w : otros) w->setEnabled(!indeterminado);
  // A teacher's abbreviation also stays locked while ImpedirNombresNuevos is set; a room's depends
  // on the pseudo-row alone.
  abrev->setEnabled(!indeterminado && (!prof || !ImpedirNombresNuevos));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Change handlers

void DataSourceEntidadDataChange(TMarcoDatos& m, TwwTable& t, bool modificada) {
  TDataMod& d = D();
  const TClaseEntidad c = Clase(t);
  // Only the table behind the frame's current entity tab is followed, and not during bulk work,
  // validation or an insertion.
  if (m.FichasActuales != c.fichas || m.TablaEntidadActual != &t || !Quieto() || !t.Active()) return;
  if (t.State() == EstadoTabla::Insercion || (modificada && Suspendida(t))) return;
  const std::string a = t.IsEmpty() ? std::string() : t.FieldByName("ABREV").AsString();
  // An empty table gives -1, which later keeps LlevarRenombre from being called.
  const int id = t.IsEmpty() ? -1 : t.FieldByName("ID").AsInteger();
  m.FiltrarLineasEntidad();
  if (m.TablaActual) NumerarDesdeUno(*m.TablaActual);
  // While Sincronizando is 1 the lines are filtered and numbered, but the solution frame is not
  // notified, no rename is carried and the details are not refreshed.
  if (d.Sincronizando == 1) return;
  // The pseudo-row "*" of teachers and rooms is not passed on to the other frame; a group row is
  // passed on whatever its code.
  if (a != "*" || &t == &d.TablaGrup) Llamar(ServiciosMarcoDatos.SincronizarMarcos);
  AsignaClav();
  // This must come before the record number test below: an edit normally leaves the cursor on the
  // same record, and that test would return without carrying the new code.
  if (modificada && id >= 0) LlevarRenombre(m, t, id);
  if (t.RecNo() == *c.ultimoReg) {
    // The same record edited: the preference window, which names the record and finds it
    // by its code, follows a corrected code.
    if (modificada) RefrescarPreferencias(m);
    return;
  }
  *c.ultimoReg = t.RecNo();
  DetalleEntidad(m, t, a == "*");
  m.DBGridAsigEstructExit();
  RefrescarPreferencias(m);
  if (&t == &d.TablaProf) MostrarAsigProfesor(m);
}

void DataSourceNomAsgDataChange(TMarcoDatos& m, bool modificada) {
  TDataMod& d = D();
  if (!Quieto()) return;
  TwwTable& t = d.TablaNomAsg;
  if (modificada && t.Active() && !t.IsEmpty() && !Suspendida(t)) {
    DatosModificados = DatosSinValidar = 1;
    const int id = t.FieldByName("ID").AsInteger();
    // The in-memory name is refreshed before the loops, which compare each line's ASIG with the
    // new abbreviation. As with entities, the lines are found by their resolved index NombreAsig,
    // since their text still holds the old code.
    LeerFilaNomAsg(id);
    if (id >= 0 && id < CapNombresAsig) {
      const char* abrev = NombresAsig[id].ABREV;
      bool lineas = false, asigProf = false;
      for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i)
        if (Asignaturas[i].Indice != kNinguno && Asignaturas[i].NombreAsig == id &&
            std::strncmp(Asignaturas[i].ASIG, abrev, 5) != 0) {
          FijarCodigo(Asignaturas[i].ASIG, abrev);
          lineas = true;
        }
      if (lineas) EscribirTablaAsig();
      for (int i = 0; i < NumAsigProf && i < CapAsigProf; ++i)
        if (AsigProfs[i].Indice != kNinguno && AsigProfs[i].NombreAsig == id &&
            std::strncmp(AsigProfs[i].ASIG, abrev, 5) != 0) {
          FijarCodigo(AsigProfs[i].ASIG, abrev);
          asigProf = true;
        }
      if (asigProf) {
        EscribirTablaAsigProf();
        AsignaClav();
        Llamar(ServiciosMarcoDatos.EscribirTablaAsigDepart);
      }
    }
  }
  // Reached on a plain move to another row too, so the colour samples follow the current subject
  // even when nothing was edited.
  MostrarColoresNomAsg(m);
}

void DataSourceConexDataChange(TMarcoDatos& m) {
  TDataMod& d = D();
  if (m.RejillaActual != m.DBGridConex || !m.TablaEntidadActual || !Quieto()) return;
  if (!d.TablaConex.Active() || d.TablaConex.IsEmpty()) return;
  m.FiltrarLineasEntidad();
  if (m.TablaActual) {
    // The order is set before numbering because N is given out in the order of the rows in view.
    m.TablaActual->SetIndexName(OrdenConex);
    NumerarDesdeUno(*m.TablaActual);
  }
  AsignaClav();
  m.DBGridAsigEstructExit();
  MostrarDistriConex(m);
}

// The edited line row into the model ("." as subject becomes "-", a default SESI is
// proposed from NHORAS), before it is posted.
static void LineaAntesDeGrabar(Tabla& t) {
  TDataMod& d = D();
  // Rows written by loading, validation or renumbering pass through unchanged; only a user's row
  // is completed here.
  if (d.CargandoTablas || d.Validando || Suspendida(t)) return;
  if (t.FieldByName("ASIG").AsString() == ".") t.FieldByName("ASIG").SetAsString("-");
  const std::string nhoras = t.FieldByName("NHORAS").AsString();
  // The proposal fills only an empty SESI, so a division typed by the user is kept. With hours
  // that cannot be divided the proposal is itself empty.
  if (!nhoras.empty() && t.FieldByName("SESI").AsString().empty())
    t.FieldByName("SESI").SetAsString(SesionesPorDefecto(nhoras));
}

static void LineaGrabada(TMarcoDatos& m, Tabla& t) {
  TDataMod& d = D();
  if (!Quieto() || !t.Active() || t.IsEmpty() || Suspendida(t)) return;
  // TablaAsig belongs to the main lines grid, while the structured lines table may be shown in any
  // current grid. For the latter the grid test below always passes and TablaActual alone decides.
  plataforma::RejillaDatos* propia = &t == &d.TablaAsig ? m.DBGridAsig : m.RejillaActual;
  if (m.RejillaActual != propia || m.TablaActual != &t) return;
  DatosModificados = TablaModificada = DatosSinValidar = 1;
  TablaActualTransferencia = &t;
  // The posted row is read back by its ID, which keeps the in-memory line in step with the table
  // without reloading the rest.
  LeerFilaAsig(t.FieldByName("ID").AsInteger());
  if (&t == &d.TablaAsig) d.UltimoN = t.FieldByName("N").AsInteger();
}

static void AsigProfGrabada(TMarcoDatos& m, Tabla& t) {
  TDataMod& d = D();
  // Unlike LineaGrabada, this does not test RegistroNuevo, so a row posted during an insertion is
  // read into the model as well.
  if (d.CargandoTablas || d.Validando || m.RejillaActual != m.DBGridAsigDeProf || t.IsEmpty() || Suspendida(t)) return;
  DatosModificados = TablaModificada = DatosSinValidar = 1;
  LeerFilaAsigProf(t.FieldByName("ID").AsInteger());
}

// Works in half hours: a '1' takes two of them, a '2' four and "½" one. Seven half hours give
// "111½"; thirty-one give seven '2', then '1' and "½", which is 14 + 1 + 0.5 = 15.5 hours.
std::string SesionesPorDefecto(const std::string& nhoras) {
  const int h = LeerHoras(nhoras.c_str());
  // Outside 0 to 56 half hours nothing is proposed. Within that range the result has at most 15
  // signs, reached at 55: thirteen '2', a '1' and "½".
  if (h < 0 || h >= 57) return {};
  const std::string medio = "½";
  // Up to 28 half hours the sessions are single hours; above that they are doubled, which keeps
  // the text short. Zero gives an empty text.
  if (h < 29) return std::string(h / 2, '1') + (h % 2 ? medio : "");
  const int resto = h % 4;
  std::string s(h / 4, '2');
  if (resto >= 2) s += '1';
  if (resto % 2) s += medio;
  return s;
}

void MostrarAsigProfesor(TMarcoDatos& m) {
  if (!m.ListBoxAsigProf) return;
  m.ListBoxAsigProf->clear();
  TwwTable& t = D().TablaProf;
  if (!t.Active() || t.IsEmpty()) return;
  const std::string a = t.FieldByName("ABREV").AsString();
  for (int i = 0; i < NumAsigProf && i < CapAsigProf; ++i) {
    const TAsigProf& r = AsigProfs[i];
    if (r.Indice == kNinguno) continue;
    for (int k = 0; k < 10; ++k) {
      // The test for an empty code keeps a teacher without abbreviation from matching the unused
      // places of each row.
      if (transferencia::Texto(r.PR[k]) != a || a.empty()) continue;
      // The hours function's result is halved and then multiplied by the number of groups: a
      // result of 6 with 2 groups is shown as 6.0 h.
      const double horas = HorasAsigNivelCurso(r.ASIG, r.NIVEL, r.CURSO) * 0.5 * r.NGR[k];
      char linea[120];
      std::snprintf(linea, sizeof linea, "%d grups de %s niv %s cur %s (%2.1f h)", r.NGR[k],
                    transferencia::Texto(r.ASIG).c_str(), transferencia::Texto(r.NIVEL).c_str(),
                    transferencia::Texto(r.CURSO).c_str(), horas);
      m.ListBoxAsigProf->addItem(plataforma::DeCp1252(linea));
    }
  }
}

// ---------------------------------------------------------------------------------------
// Tool windows

void MostrarPreferencias(TMarcoDatos& m) {
  Ocultar({"FormDistriConex", "FormColorNomAsg", "FormInfoSesion"});
  QWidget* activa = m.PestanaActiva();
  if (activa == m.TabProfes || activa == m.TabGrupos || activa == m.TabAulas || activa == m.TabAsig ||
      activa == m.TabPGA) {
    // The window has to be docked first, because RefrescarPreferencias does nothing while it is
    // missing or hidden.
    Acoplar<TFormPref>("FormPref", true);
    // On the lines tab the window shows the current cell's group, teacher, room or line
    // (it would otherwise keep the record shown last until the cell moves).
    if (activa != m.TabAsig || m.RejillaActual == m.DBGridAsig) RefrescarPreferencias(m);
  } else {
    Ocultar({"FormPref"});
  }
}

void MostrarColoresNomAsg(TMarcoDatos& m) {
  Ocultar({"FormPref", "FormDistriConex", "FormInfoSesion"});
  if (m.PestanaActiva() != m.TabNomAsg) return Ocultar({"FormColorNomAsg"});
  if (auto* f = Acoplar<TFormColorNomAsg>("FormColorNomAsg", false)) f->PintarMuestrasFila(D().TablaNomAsg);
}

void MostrarDistriConex(TMarcoDatos& m) {
  // The tab is tested before the other tool windows are hidden, so a call from another tab hides
  // this window alone and leaves that tab's own window in place.
  if (m.PestanaActiva() != m.TabConex) return Ocultar({"FormDistriConex"});
  Ocultar({"FormPref", "FormColorNomAsg", "FormInfoSesion"});
  auto* f = Acoplar<TFormDistriConex>("FormDistriConex", true);
  if (!f) return;
  // Cleared ahead of the early returns, so that the mark of a flexible connection does not stay
  // beside a row that has none.
  m.LFlex->clear();
  TwwTable& t = D().TablaConex;
  if (!t.Active() || t.IsEmpty()) return;
  long n = 0;
  // A connection's ABREV is its number and serves directly as index into Conexiones, so text that
  // is no number or lies out of range ends the update here.
  if (!transferencia::LeerNumero(t.FieldByName("ABREV").AsString(), n) || n < 0 || n >= CapConexiones) return;
  // A missing connection array counts as not flexible, which hides the three controls below.
  const bool flexible = Conexiones && Conexiones[n].Tipo != 0;
  f->Draw3D8->setVisible(true);
  for (QWidget* w : {static_cast<QWidget*>(f->BOtra), static_cast<QWidget*>(f->BOtra2),
                     static_cast<QWidget*>(f->CBFijarConex)})
    w->setVisible(flexible);
  if (flexible) {
    char texto[kLongitudMensaje];
    TextoIdioma("SFlexible", "Flexible", texto);
    m.LFlex->setText(plataforma::DeCp1252(texto));
  }
  f->PintarMuestrasFila();
  f->CargarDistribucion(static_cast<int>(n));
  f->DGConex->viewport()->update();
}

void RefrescarPreferencias(TMarcoDatos& m) {
  TDataMod& d = D();
  TFormPref* pref = Pref();
  if (d.CargandoTablas || d.Validando || !pref || pref->isHidden()) return;
  // Feeding comes first: it puts the current record or line into the window, and
  // CargarPreferencias then works from what was fed.
  AlimentarPreferencias(m, *pref);
  pref->CargarPreferencias();
}

namespace {

// The in-memory line of a lines-table row: same codes, connection and condition text.
TAsignatura* LineaDeFila(Tabla& t) {
  const std::string asig = t.FieldByName("ASIG").AsString(), grup = t.FieldByName("GRUP").AsString(),
                    prof = t.FieldByName("PROF").AsString(), pref = t.FieldByName("PREF").AsString();
  long ncon = kNinguno;
  // An empty or unreadable NCON is compared as kNinguno, the value a line must hold to match such
  // a row.
  if (!transferencia::LeerNumero(t.FieldByName("NCON").AsString(), ncon)) ncon = kNinguno;
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    TAsignatura& a = Asignaturas[i];
    if (a.Indice == kNinguno || transferencia::Texto(a.ASIG) != asig || transferencia::Texto(a.GRUP) != grup ||
        transferencia::Texto(a.PROF) != prof || a.NCON != ncon || transferencia::TextoCodigos(a.CodigosPref) != pref)
      continue;
    // Two lines alike in all the compared values cannot be told apart, and the first one is
    // returned.
    return &a;
  }
  return nullptr;
}

}  // namespace

void AlimentarPreferencias(TMarcoDatos& m, TFormPref& pref) {
  TDataMod& d = D();
  // Leaves before AlimentarNada, so on the departments table the window keeps what it was showing.
  if (m.TablaEntidadActual == &d.TablaDepart) return;
  // Emptied first, so that each early return below leaves the window without a record instead of
  // with the previous one.
  pref.AlimentarNada();
  QWidget* activa = m.PestanaActiva();
  if (activa == m.TabAsig && m.TablaActual && m.RejillaActual) {
    if (ImpedirNombresNuevos)
      for (const char* c : {"MSuprimirLinea", "MInsertar", "MRecuperarLinea"}) m.HabilitarComando(c, true);
    Tabla& t = *m.TablaActual;
    if (!t.Active() || t.IsEmpty()) return;
    const std::string campo = m.RejillaActual->CampoDeColumna(m.RejillaActual->currentIndex().column());
    static const char* const kColumnas[] = {"N", "ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};
    ColumnaPref = 0;
    for (int k = 0; k < 9; ++k)
      if (campo == kColumnas[k]) ColumnaPref = k + 1;
    // Stays null unless the column names an entity. While it is null, the entity and connection
    // change handlers return early, as no entity table is current.
    m.TablaEntidadActual = nullptr;
    char tipo = 0;
    std::string codigo;
    if (ColumnaPref == 3) {
      m.TablaEntidadActual = &d.TablaGrupList, tipo = 'g', codigo = t.FieldByName("GRUP").AsString();
    } else if (ColumnaPref == 4) {
      codigo = t.FieldByName("PROF").AsString();
      // With the undetermined teacher "*" tipo stays 0, and the line's own preferences are shown
      // further down. Room codes holding an asterisk are treated the same way.
      if (codigo != "*") m.TablaEntidadActual = &d.TablaProfList, tipo = 'p';
    } else if (ColumnaPref >= 5) {
      codigo = t.FieldByName(campo).AsString();
      if (codigo.find('*') == std::string::npos) m.TablaEntidadActual = &d.TablaAulaList, tipo = 'a';
    }
    // An empty code also falls through to the line. A code that is given but not found in its list
    // returns with the window left empty.
    if (tipo && !codigo.empty()) {
      TwwTable& lista = *m.TablaEntidadActual;
      transferencia::Abrir(lista);
      // FindKey searches by the active index, so the list must be ordered by ABREV before the code
      // is looked up.
      lista.SetIndexName("ABREV");
      if (lista.FindKey({codigo})) pref.AlimentarEntidad(tipo, lista);
      return;
    }
    if (TAsignatura* linea = LineaDeFila(t)) {
      pref.AlimentarLinea(linea, t.FieldByName("PREF").AsString().c_str());
      std::memset(pref.CuadroPref, '.', CasillasSemana());
    }
    return;
  }
  if (activa == m.TabPGA) {
    int fila = 0, columna = 0;
    CeldaActivaPGA(fila, columna);
    const int linea = LeerCeldaPGA(fila, columna);
    // An empty cell gives 29999, so the range must be tested before Asignaturas is indexed.
    if (linea < 0 || linea >= CapAsignaturas) return;
    // The condition text comes from the current row of TablaAsig, not from the cell, and is empty
    // when that table is closed or has no rows.
    const std::string texto =
        d.TablaAsig.Active() && !d.TablaAsig.IsEmpty() ? d.TablaAsig.FieldByName("PREF").AsString() : std::string();
    pref.AlimentarLinea(&Asignaturas[linea], texto.c_str());
    return;
  }
  if (!m.TablaActual) return;
  const char tipo = activa == m.TabGrupos ? 'g' : activa == m.TabProfes ? 'p' : activa == m.TabAulas ? 'a' : 0;
  if (!tipo) return;
  // Without an entity row only the kind is set, so the window knows which sort of preferences it
  // stands for but has no record.
  if (m.TablaEntidadActual && m.TablaEntidadActual->Active() && !m.TablaEntidadActual->IsEmpty())
    pref.AlimentarEntidad(tipo, *m.TablaEntidadActual);
  else
    pref.TipoPref = tipo;
  // The lock is set here too because a tab can be shown without its record changing. strnlen is
  // needed since a code that fills its 5 bytes has no terminator.
  if (tipo != 'g' && m.TablaEntidadActual)
    DetalleEntidad(m, *m.TablaEntidadActual, std::string(pref.CodigoPref, strnlen(pref.CodigoPref, 5)) == "*");
}

// ---------------------------------------------------------------------------------------
// The lines' filter dialog: one value per field, matched at the start of the field's text,
// "%" standing for any run of characters.

namespace {

// Recursive match from position i of the text and j of the pattern, ignoring case. A used-up
// pattern is a match, so the rest of the text is free. "ma%2" fits "MATE12": M and A agree, '%'
// tries each later start, and the '2' is found at position 5.
bool CoincideInicio(const std::string& valor, const std::string& patron, std::size_t i = 0, std::size_t j = 0) {
  if (j == patron.size()) return true;
  if (patron[j] == '%') {
    // The end of the text is tried too, so a '%' that closes the pattern matches even when no
    // characters are left.
    for (std::size_t k = i; k <= valor.size(); ++k)
      if (CoincideInicio(valor, patron, k, j + 1)) return true;
    return false;
  }
  return i < valor.size() && plataforma::IgualesSinCaso(valor.substr(i, 1), patron.substr(j, 1)) &&
         CoincideInicio(valor, patron, i + 1, j + 1);
}

// Runs the dialog on the criteria ("CAMPO=valor"); false when cancelled.
bool DialogoFiltro(TMarcoDatos& m, Tabla& t, std::vector<std::string>& criterios) {
  QDialog dialogo(&m);
  dialogo.setObjectName(QStringLiteral("wwFilterDialogAsig"));
  char texto[kLongitudMensaje];
  TextoIdioma("SFiltrarAsig", "Filtrar asignaturas", texto);
  dialogo.setWindowTitle(plataforma::DeCp1252(texto));
  auto* capa = new QVBoxLayout(&dialogo);
  auto* campos = new QFormLayout();
  capa->addLayout(campos);
  std::vector<std::pair<std::string, QLineEdit*>> valores;
  for (int i = 0; i < t.FieldCount(); ++i) {
    plataforma::Campo& c = t.Fields(i);
    // Fields that are not visible get no edit. The criteria are rebuilt from the edits on
    // acceptance, so one kept for a hidden field is dropped then.
    if (!c.Visible) continue;
    auto* e = new QLineEdit(&dialogo);
    e->setObjectName(QString::fromLatin1(c.FieldName().c_str()));
    // The "=" is part of the compared prefix; without it the field N would also take the criterion
    // "NCON=3".
    for (const std::string& k : criterios)
      if (k.rfind(c.FieldName() + "=", 0) == 0) e->setText(plataforma::DeCp1252(k.substr(c.FieldName().size() + 1)));
    campos->addRow(plataforma::DeCp1252(c.DisplayLabel), e);
    valores.emplace_back(c.FieldName(), e);
    if (c.FieldName() == "ASIG") e->setFocus();
  }
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
  TextoIdioma("SwwLimpiar", "Limpiar", texto);
  QPushButton* limpiar = botones->addButton(plataforma::DeCp1252(texto), QDialogButtonBox::ResetRole);
  // The list of edits is captured by reference, which holds because exec() below returns before
  // the list goes out of scope.
  QObject::connect(limpiar, &QPushButton::clicked, &dialogo, [&valores] {
    for (auto& [campo, e] : valores) e->clear();
  });
  QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
  QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
  capa->addWidget(botones);
  // Cancelling leaves the criteria as they were; they are cleared only once the dialog has been
  // accepted.
  if (dialogo.exec() != QDialog::Accepted) return false;
  criterios.clear();
  for (auto& [campo, e] : valores)
    if (!e->text().trimmed().isEmpty()) criterios.push_back(campo + "=" + plataforma::ACp1252(e->text().trimmed()));
  return true;
}

}  // namespace

// The criteria of the lines' filter dialog applied to the lines table (none: no filter).
void AplicarCriteriosFiltroAsig(TMarcoDatos& m) {
  Tabla& t = D().TablaAsig;
  if (!t.Active()) return;
  t.SetFiltered(false);
  if (m.CriteriosFiltroAsig.empty()) return;
  std::vector<std::pair<std::string, std::string>> condiciones;
  for (const std::string& k : m.CriteriosFiltroAsig) {
    // Split at the first '=', so the value itself may contain others.
    const auto igual = k.find('=');
    condiciones.emplace_back(k.substr(0, igual), k.substr(igual + 1));
  }
  t.SetFilter(std::vector<plataforma::Condicion>{});
  // The conditions are captured by value because the table keeps the function after this one has
  // returned. A row is shown only if it meets every condition.
  t.SetFilter([condiciones](Tabla& fila) {
    for (const auto& [campo, patron] : condiciones)
      if (!CoincideInicio(fila.FieldByName(campo).AsString(), patron)) return false;
    return true;
  });
  t.SetFiltered(true);
}

void FiltrarAsignaturas(TMarcoDatos& m) {
  if (m.RejillaActual != m.DBGridAsig) return;
  Tabla& t = D().TablaAsig;
  if (!t.Active()) return;
  // After a cancel the filter is not applied again, but the message, the button and the numbering
  // below still follow the criteria in force.
  if (DialogoFiltro(m, t, m.CriteriosFiltroAsig)) AplicarCriteriosFiltroAsig(m);
  char texto[kLongitudMensaje];
  const bool activo = !m.CriteriosFiltroAsig.empty();
  if (activo) TextoIdioma("SFiltAct", "Filtro activado", texto);
  else TextoIdioma("SFiltDesAct", "Filtro desactivado", texto);
  m.DBGridAsigIButton->setToolTip(plataforma::DeCp1252(texto));
  m.DBGridAsigIButton->setEnabled(activo);
  m.Draw3D8->setVisible(!activo);
  plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Aviso);
  // A filter changes which rows are in view, so the numbering is redone after it.
  RenumerarTabla(t);
}

void RepintarDistriConex() {
  if (auto* f = qobject_cast<TFormDistriConex*>(Ventana("FormDistriConex"))) f->DGConex->viewport()->update();
}

// ---------------------------------------------------------------------------------------
// The frame connected

namespace {

// The frame connected to the table events, which the copies' filter functions and the
// preference refresh reach.
TMarcoDatos* marcoDetalles = nullptr;
// The criteria GuardarFiltroAsigMarcoDatos keeps for RestaurarFiltroAsigMarcoDatos.
std::vector<std::string> copiaCriterios;

}  // namespace

void GuardarFiltroAsigMarcoDatos() {
  if (!marcoDetalles) return;
  const std::vector<std::string>& criterios = marcoDetalles->CriteriosFiltroAsig;
  // At most the first 20 criteria are kept; min also stops the end of the range from passing the
  // end of a shorter list.
  copiaCriterios.assign(criterios.begin(), criterios.begin() + std::min<std::size_t>(criterios.size(), 20));
}

void RestaurarFiltroAsigMarcoDatos() {
  if (!marcoDetalles) return;
  // The copy is not used up, so it can be restored again. With nothing saved it is empty, and
  // applying it removes the filter.
  marcoDetalles->CriteriosFiltroAsig = copiaCriterios;
  AplicarCriteriosFiltroAsig(*marcoDetalles);
}

void RefrescarPreferenciasMarcoDatos() {
  if (marcoDetalles) RefrescarPreferencias(*marcoDetalles);
}

// The handlers installed here hold a reference to the frame, so DesconectarDetalles must run
// before the frame is destroyed.
void ConectarDetalles(TMarcoDatos& m) {
  marcoDetalles = &m;
  // No record counts as shown yet, so the first change handled for each entity table refreshes its
  // details in full.
  UltimoRegProf = UltimoRegGrup = UltimoRegAula = -1;
  TDataMod& d = D();
  for (TwwTable* t : {&d.TablaProf, &d.TablaGrup, &d.TablaAula}) {
    // The table is captured as a typed pointer because the event passes a plain Tabla, while the
    // entity handlers need the TwwTable to recognise its kind by address.
    t->BeforePost = [&m, t](Tabla&) { DataSourcesUpdateData(m, *t); };
    t->AfterPost = [&m, t](Tabla&) { DataSourceEntidadDataChange(m, *t, true); };
  }
  d.TablaNomAsg.BeforePost = [&m](Tabla& t) { DataSourcesUpdateData(m, t); };
  d.TablaNomAsg.AfterPost = [&m](Tabla&) { DataSourceNomAsgDataChange(m, true); };
  for (TwwTable* t : {&d.TablaAsig, &d.TablaAsigEstruct}) {
    t->BeforePost = [&m](Tabla& fila) {
      DataSourcesUpdateData(m, fila);
      LineaAntesDeGrabar(fila);
    };
    t->AfterPost = [&m](Tabla& fila) { LineaGrabada(m, fila); };
  }
  d.TablaAsigProf.BeforePost = [&m](Tabla& t) {
    DataSourcesUpdateData(m, t);
    // Same replacement as for the lines, but it holds back only during loading, not during
    // validation or renumbering.
    if (!D().CargandoTablas && t.FieldByName("ASIG").AsString() == ".") t.FieldByName("ASIG").SetAsString("-");
  };
  d.TablaAsigProf.AfterPost = [&m](Tabla& t) { AsigProfGrabada(m, t); };
  ConectarErrores(m);
}

void DesconectarDetalles(TMarcoDatos& m) {
  // Another frame may have been connected since; only the one still registered is forgotten.
  if (marcoDetalles == &m) marcoDetalles = nullptr;
  // The data module may already be gone when the frame closes, and D() would then dereference a
  // null pointer.
  if (!DataMod) return;
  TDataMod& d = D();
  for (TwwTable* t : {&d.TablaProf, &d.TablaGrup, &d.TablaAula, &d.TablaNomAsg, &d.TablaAsig, &d.TablaAsigEstruct,
                      &d.TablaAsigProf}) {
    t->BeforePost = nullptr;
    t->AfterPost = nullptr;
  }
}
