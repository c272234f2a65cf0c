// The edit commands of the data frame: cut, copy, paste and delete of the selected rows,
// insert a row, delete the current row (it can be recovered), replicate a line to every
// teacher or group. Rows travel through deposito.dbf, which takes the structure of the
// table they came from; on the cross-table tab one line travels through BufferLinea.
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <cstring>

#include "platform/dialogos.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/cruce.h"
#include "timetable/dataentry/gui/detalles.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/claves.h"
#include "timetable/model/idioma.h"
#include "timetable/data/globales.h"

using plataforma::DefCampo;
using plataforma::Marca;
using plataforma::Tabla;
using plataforma::TipoCampo;

namespace {

TDataMod& D() { return *DataMod; }

// The fields of the lines grid's components in the order each lists them: the lines tab's
// TablaAsig and the other tabs' TablaAsigEstruct list the hidden fields of asig.dbf in
// different orders, so their rows do not pass between them through the store.
const std::vector<std::string> kVisiblesAsig = {"N",    "ASIG", "GRUP",   "PROF",   "AULA0",    "AULA1",
                                                "AULA2", "AULA3", "AULA4", "ACTIV",  "EDIFICIO", "NALUM",
                                                "NHORAS", "SESI", "TIPO",  "NCON",   "SESICON",  "NCONFLEX",
                                                "NIVELCON"};

std::vector<std::string> OrdenCampos(Tabla& t) {
  std::vector<std::string> campos;
  if (DataMod && (&t == &D().TablaAsig || &t == &D().TablaAsigEstruct)) {
    campos = kVisiblesAsig;
    const std::vector<std::string> ocultos =
        &t == &D().TablaAsig ? std::vector<std::string>{"AULAN", "N2", "ID", "PREF", "PROFN", "GRUPN"}
                             : std::vector<std::string>{"N2", "PREF", "ID", "PROFN", "GRUPN", "AULAN"};
    campos.insert(campos.end(), ocultos.begin(), ocultos.end());
    return campos;
  }
  for (int i = 0; i < t.FieldCount(); ++i)
    if (t.Fields(i).Tipo() == plataforma::Campo::Clase::Datos) campos.push_back(t.Fields(i).FieldName());
  return campos;
}

// Every field of the source row into the target row (in edit or insert mode), by name.
void CopiarCampos(Tabla& origen, Tabla& destino) {
  for (int i = 0; i < origen.FieldCount(); ++i) {
    plataforma::Campo& c = origen.Fields(i);
    if (c.Tipo() != plataforma::Campo::Clase::Datos) continue;
    if (plataforma::Campo* d = destino.FindField(c.FieldName())) d->SetValue(c.Value());
  }
}

// The lowest free record below the capacity (index 29999), -1 when none.
template <typename T>
int PrimerLibre(const T* registros, int capacidad) {
  for (int i = 0; registros && i < capacidad; ++i)
    if (registros[i].Indice == kNinguno) return i;
  return -1;
}

void VaciarLineaPGA(TAsignatura& a, int indice) {
  std::memset(&a, 0, sizeof a);
  a.Indice = indice;
  a.NombreAsig = a.Grupo = a.Profesor = a.Aula = kNinguno;
  a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
}

// The store's component: deposito.dbf in the database of the table.
constexpr const char* kArchivoDeposito = "deposito.dbf";
constexpr const char* kTablaDeposito = "Deposito.dbf";

}  // namespace

// ---------------------------------------------------------------------------------------
// Enabling

void TMarcoDatos::HabilitarComando(const char* nombre, bool habilitado) {
  if (auto* a = findChild<QAction*>(QString::fromLatin1(nombre))) a->setEnabled(habilitado);
  HabilitarEnPrincipal(nombre, habilitado);
  const struct { const char* item; const char* boton; } botones[] = {
      {"MCortar", "SpeedButtonCorta"}, {"MCopiar", "SpeedButtonCopia"}, {"MPegar", "SpeedButtonPega"},
      {"MFiltro", "SpeedButtonFiltro"}, {"MBuscar", "SpeedButtonBusca"}};
  for (const auto& b : botones)
    if (std::strcmp(b.item, nombre) == 0) HabilitarEnPrincipal(b.boton, habilitado);
}

void TMarcoDatos::DesactivarMenusEdicion() {
  for (QAction* a : {MCortar, MCopiar, MPegar, MBorrar, MSuprimirLinea, MInsertar, MRecuperarLinea, MFiltro, MBuscar,
                     MEnviaraDepart})
    HabilitarComando(plataforma::ACp1252(a->objectName()).c_str(), false);
  MReplicarLinea->menuAction()->setEnabled(false);
}

// ---------------------------------------------------------------------------------------
// The store

void TMarcoDatos::PrepararDeposito() {
  if (!TablaActual || !TablaActual->Active()) return;
  if (TablaDeposito) TablaDeposito->Close();
  std::vector<DefCampo> defs;
  for (const std::string& nombre : OrdenCampos(*TablaActual)) {
    plataforma::Campo& c = TablaActual->FieldByName(nombre);
    DefCampo d;
    d.nombre = nombre;
    d.tipo = c.DataType();
    d.tamano = c.DataType() == TipoCampo::String ? c.Size() : 0;
    defs.push_back(d);
  }
  plataforma::CrearTabla(TablaActual->DatabaseName, kArchivoDeposito, defs, {});
  plataforma::VaciarTabla(TablaActual->DatabaseName, kArchivoDeposito);
  TablaDeposito = std::make_unique<Tabla>(TablaActual->DatabaseName, kTablaDeposito);
  TablaDeposito->Open();
}

bool TMarcoDatos::EstructuraDistinta() {
  if (!TablaDeposito || !TablaDeposito->Active() || !TablaActual || !TablaActual->Active()) return true;
  const std::vector<std::string> campos = OrdenCampos(*TablaActual);
  if (static_cast<int>(campos.size()) != TablaDeposito->FieldCount()) return true;
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const plataforma::Campo& a = TablaActual->FieldByName(campos[i]);
    const plataforma::Campo& b = TablaDeposito->Fields(static_cast<int>(i));
    if (a.DataType() != b.DataType()) return true;
    if (a.DataType() == TipoCampo::String && a.Size() != b.Size()) return true;
  }
  return false;
}

// The current row of TablaActual, new to the model, takes a free record of its kind.
void TMarcoDatos::LeerFilaNueva() {
  TDataMod& d = D();
  TwwTable* t = TablaActual;
  auto leer = [t](int slot, auto lector) {
    if (slot < 0) return;
    t->FieldByName("ID").SetAsInteger(slot);
    t->Post();  // the readers read a row of the file
    lector(slot);
  };
  if (t == &d.TablaNomAsg) leer(PrimerLibre(NombresAsig, CapNombresAsig), LeerFilaNomAsg);
  else if (EsTablaLineas(t)) {
    TablaActualTransferencia = t;
    leer(PrimerLibre(Asignaturas, CapAsignaturas), LeerFilaAsig);
  } else if (t == &d.TablaAsigProf) leer(PrimerLibre(AsigProfs, CapAsigProf), LeerFilaAsigProf);
  else if (t == &d.TablaAsigDepart && ServiciosMarcoDatos.LeerFilaAsigDepart)
    leer(PrimerLibre(AsigDeparts, CapAsigDepart), ServiciosMarcoDatos.LeerFilaAsigDepart);
}

// ---------------------------------------------------------------------------------------
// Cut, copy, paste, delete

// The selected rows of t deleted, each first copied to the store when alDeposito, with the
// table's controls suspended and the cursor back where it was afterwards. A row the table
// refuses with its silent abort (names kept as they are) ends the deletion there, silently
// as the abort is, and stays selected; its copy leaves the store. The rows deleted, or -1
// when the first was refused (nothing changed).
int TMarcoDatos::BorrarSeleccionadas(TwwTable& t, bool alDeposito) {
  const Marca actual = t.GetBookmark();
  t.DisableControls();
  std::vector<Marca> seleccion = RejillaActual->Seleccionadas();
  int borradas = 0;
  bool rechazada = false;
  try {
    for (Marca& m : seleccion) {
      if (!t.GotoBookmark(m)) continue;
      if (alDeposito) {
        TablaDeposito->Append();
        CopiarCampos(t, *TablaDeposito);
        TablaDeposito->Post();
      }
      try {
        t.Delete();
      } catch (const plataforma::AbortoSilencioso&) {
        if (alDeposito) TablaDeposito->Delete();
        throw;
      }
      t.FreeBookmark(m);
      ++borradas;
    }
  } catch (const plataforma::AbortoSilencioso&) {
    rechazada = true;
  } catch (...) {
    if (!t.GotoBookmark(actual)) t.First();
    t.EnableControls();
    throw;
  }
  if (!t.GotoBookmark(actual)) t.First();
  t.EnableControls();
  return rechazada && borradas == 0 ? -1 : borradas;
}

void TMarcoDatos::CortarSeleccion() {
  if (PestanaActiva() == TabPGA) {
    int fila = 0, columna = 0;
    CeldaActivaPGA(fila, columna);
    if (fila < 1 || columna < 1) return;
    const int linea = LeerCeldaPGA(fila, columna);
    std::memset(&BufferLinea, 0, sizeof BufferLinea);
    if (TAsignatura* a = ObtenerAsignatura(linea)) {
      BufferLinea = *a;
      VaciarLineaPGA(*a, kNinguno);
      EscribirCeldaPGA(kNinguno, fila, columna);
      BuscarOtraLineaPGA(fila, columna);
    }
    HabilitarComando("MPegar", true);
    DatosModificados = 1;
    return;
  }
  if (!RejillaActual || !TablaActual || !TablaActual->Active()) return;
  TwwTable& t = *TablaActual;
  if (t.IsEmpty()) {
    DesactivarMenusEdicion();
    HabilitarComando("MPegar", false);
    return;
  }
  PrepararDeposito();
  if (BorrarSeleccionadas(t, true) < 0) return;  // refused: all as it was
  RejillaActual->LiberarSeleccion();
  HabilitarComando("MPegar", true);
  for (const char* c : {"MCortar", "MCopiar", "MRecuperarLinea", "MEnviaraDepart"}) HabilitarComando(c, false);
  DatosModificados = 1;
}

void TMarcoDatos::CopiarSeleccion() {
  if (PestanaActiva() == TabPGA) {
    int fila = 0, columna = 0;
    CeldaActivaPGA(fila, columna);
    if (fila < 1 || columna < 1) return;
    std::memset(&BufferLinea, 0, sizeof BufferLinea);
    if (TAsignatura* a = ObtenerAsignatura(LeerCeldaPGA(fila, columna))) BufferLinea = *a;
    HabilitarComando("MPegar", true);
    return;
  }
  if (!RejillaActual || !TablaActual || !TablaActual->Active()) return;
  TwwTable& t = *TablaActual;
  PrepararDeposito();
  const Marca actual = t.GetBookmark();
  t.DisableControls();
  for (const Marca& m : RejillaActual->Seleccionadas()) {
    if (!t.GotoBookmark(m)) continue;
    TablaDeposito->Append();
    CopiarCampos(t, *TablaDeposito);
    TablaDeposito->Post();
  }
  t.GotoBookmark(actual);
  t.EnableControls();
  HabilitarComando("MPegar", true);
  HabilitarComando("MRecuperarLinea", false);
}

// Inserts one store row (the current one) before the current row of TablaActual with the
// N of that row, and gives it a new model record.
void TMarcoDatos::InsertarDesdeDeposito() {
  TwwTable& t = *TablaActual;
  const std::string n = t.IsEmpty() ? std::string("0") : t.FieldByName("N").AsString();
  TablaDeposito->Edit();
  TablaDeposito->FieldByName("N").SetAsString(n);
  TablaDeposito->Post();
  t.Insert();
  CopiarCampos(*TablaDeposito, t);
  LeerFilaNueva();
}

void TMarcoDatos::PegarSeleccion() {
  if (PestanaActiva() == TabPGA) {
    int fila = 0, columna = 0;
    CeldaActivaPGA(fila, columna);
    if (BufferLinea.ASIG[0] && fila >= 1 && columna >= 1) {
      const int slot = PrimerLibre(Asignaturas, CapAsignaturas);
      if (slot >= 0) {
        if (slot >= NumAsignaturas) NumAsignaturas = slot + 1;
        TAsignatura& a = Asignaturas[slot];
        a = BufferLinea;
        a.Indice = slot;
        // The codes of the row's and the column's entities; the third keeps the buffer's.
        for (bool esFila : {false, true}) {
          const char tipo = TipoPGA(esFila);
          const std::string codigo = CodigoPGA(esFila, esFila ? fila : columna);
          if (tipo == 'P') transferencia::Copiar(a.PROF, codigo);
          else if (tipo == 'G') transferencia::Copiar(a.GRUP, codigo);
          else if (tipo == 'A') transferencia::Copiar(a.ASIG, codigo);
        }
        EscribirCeldaPGA(slot, fila, columna);
        CeldaPGACambiada(fila, columna);
      }
    }
    DatosModificados = 1;
    return;
  }
  if (!RejillaActual || !TablaActual || EstructuraDistinta()) return;
  TDataMod& d = D();
  for (TablaDeposito->First(); !TablaDeposito->Eof(); TablaDeposito->Next()) {
    d.CargandoTablas = 1;
    InsertarDesdeDeposito();
  }
  d.CargandoTablas = 0;
  HabilitarComando("MPegar", true);
  RejillaActual->viewport()->update();
  DatosModificados = 1;
}

void TMarcoDatos::BorrarSeleccion() {
  if (PestanaActiva() == TabPGA) {
    std::memset(&BufferLinea, 0, sizeof BufferLinea);
    int fila = 0, columna = 0;
    CeldaActivaPGA(fila, columna);
    if (fila >= 1 && columna >= 1)
      if (TAsignatura* a = ObtenerAsignatura(LeerCeldaPGA(fila, columna))) {
        VaciarLineaPGA(*a, kNinguno);
        EscribirCeldaPGA(kNinguno, fila, columna);
      }
    DatosModificados = 1;
    return;
  }
  if (!RejillaActual || !TablaActual || !TablaActual->Active()) return;
  TwwTable& t = *TablaActual;
  if (!t.IsEmpty()) {
    if (BorrarSeleccionadas(t, false) < 0) return;  // refused: all as it was
    RejillaActual->LiberarSeleccion();
  }
  for (const char* c : {"MCortar", "MCopiar", "MPegar", "MRecuperarLinea", "MEnviaraDepart"})
    HabilitarComando(c, false);
  if (!t.IsEmpty()) DatosModificados = 1;
  else DesactivarMenusEdicion();
}

// ---------------------------------------------------------------------------------------
// Insert, delete and recover a row

void TMarcoDatos::InsertarLineaDatos() {
  if (!TablaActual || !TablaActual->Active()) return;
  TwwTable& t = *TablaActual;
  transferencia::EscribirPendientes(t);  // a row being typed is stored with its reader live
  if (&t == &D().TablaAsigDepart) {
    t.Insert();  // a department row is stored by its new-row event, with a number of its own
    return;
  }
  const int n = t.IsEmpty() ? 0 : t.FieldByName("N").AsInteger();
  // The table goes into the order of N before the new row exists: switching the order
  // stores a row being inserted, and the new row stays unstored until something is typed
  // into it (Escape, or leaving it untyped, drops it).
  if (t.IndexName() != "N") t.SetIndexName("N");
  // The rows from the current one on move up by one, so that the new row, which takes the
  // number of the row it goes before, is stored where the grid shows it and each row shows
  // a number of its own while the tab is in use, as the renumbering when the tab is left
  // would give them. In a grid that shows one teacher's, group's, room's or connection's
  // lines, those lines hold their own numbers from 1 (given when the entity is shown) and
  // only they move; the numbering of all lines is made distinct again when the tab is left.
  // A refused insert gives them their numbers back.
  std::vector<Marca> siguientes;
  auto desplazar = [&t, &siguientes](int paso) {
    if (siguientes.empty()) return;
    const Marca actual = t.GetBookmark();
    t.DisableControls();
    for (const Marca& m : siguientes) {
      if (!t.GotoBookmark(m)) continue;
      t.Edit();
      t.FieldByName("N").SetAsInteger(t.FieldByName("N").AsInteger() + paso);
      t.Post();
    }
    if (!t.GotoBookmark(actual)) t.First();
    t.EnableControls();
  };
  if (!t.IsEmpty()) {
    const Marca actual = t.GetBookmark();
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName("N").AsInteger() >= n) siguientes.push_back(t.GetBookmark());
    t.GotoBookmark(actual);
    t.EnableControls();
    desplazar(1);
  }
  // The number is one of the new row's defaults (set with the table's own), not a user's edit.
  auto propio = t.OnNewRecord;
  t.OnNewRecord = [&propio, n](plataforma::Tabla& fila) {
    if (propio) propio(fila);
    if (fila.State() == plataforma::EstadoTabla::Insercion) fila.FieldByName("N").SetAsInteger(n);
  };
  const int filas = t.RecordCount();
  bool rechazada = false;
  try {
    t.Insert();
  } catch (const plataforma::AbortoSilencioso&) {
    rechazada = true;  // refused by the table (names kept as they are): silently
  } catch (...) {
    t.OnNewRecord = propio;
    desplazar(-1);
    throw;
  }
  t.OnNewRecord = propio;
  // Refused, or cancelled for want of a free record: the rows get their numbers back.
  if (rechazada || (t.State() != plataforma::EstadoTabla::Insercion && t.RecordCount() == filas)) {
    desplazar(-1);
    return;
  }
  if (EsTablaLineas(&t) && RejillaActual) RejillaActual->IrACampo("EDIFICIO");
}

void TMarcoDatos::MSuprimirLineaClick() {
  SuprimirLineaDatos();
  OcultarColumnasOpcionales();
}

void TMarcoDatos::SuprimirLineaDatos() {
  if (!RejillaActual || !TablaActual || !TablaActual->Active()) return;
  TwwTable& t = *TablaActual;
  TDataMod& d = D();
  if (t.IsEmpty()) {
    DesactivarMenusEdicion();
    HabilitarComando("MRecuperarLinea", false);
    return;
  }
  if (EsTablaLineas(&t)) RejillaActual->IrACampo("EDIFICIO");
  if (&t == &d.TablaNomAsg) {
    const int id = t.FieldByName("ID").AsInteger();
    bool usada = false;
    for (int s = 0; Sesiones && s <= UltimaSesion && s < CapSesiones && !usada; ++s)
      usada = Sesiones[s].NombreAsig == id;
    for (int i = 0; i < NumAsignaturas && i < CapAsignaturas && !usada; ++i)
      usada = Asignaturas[i].NombreAsig == id || Asignaturas[i].Actividad == id;
    for (int i = 0; i < NumAsigProf && i < CapAsigProf && !usada; ++i) usada = AsigProfs[i].NombreAsig == id;
    if (usada) {
      char texto[kLongitudMensaje];
      TextoIdioma("SAsigUsada",
                  "Hay asignaturas que usan este nombre. Si lo borra, será eliminado de ellas. Puede cambiar la "
                  "abreviatura. ¿Borrar?",
                  texto);
      if (plataforma::MostrarMensaje(texto, "Atención", plataforma::Icono::Pregunta, plataforma::Botones::SiNo) !=
          plataforma::RespuestaSi)
        return;
    }
  }
  PrepararDeposito();
  t.DisableControls();
  TablaDeposito->Append();
  CopiarCampos(t, *TablaDeposito);
  TablaDeposito->Post();
  {
    // The row goes without its table events: the model keeps its record until the
    // table is read back.
    transferencia::CargandoTablas cargando;
    RejillaActual->IrACampo("EDIFICIO");
    auto antes = std::move(t.BeforeDelete);
    auto despues = std::move(t.AfterDelete);
    t.BeforeDelete = nullptr;
    t.AfterDelete = nullptr;
    try {
      t.Delete();
    } catch (...) {
      t.BeforeDelete = std::move(antes);
      t.AfterDelete = std::move(despues);
      t.EnableControls();
      throw;
    }
    t.BeforeDelete = std::move(antes);
    t.AfterDelete = std::move(despues);
  }
  RejillaActual->LiberarSeleccion();
  RejillaActual->viewport()->update();
  if (RejillaActual == DBGridConex) {
    AsignaClav();
    RepintarDistriConex();
  }
  t.EnableControls();
  HabilitarComando("MRecuperarLinea", true);
  DatosModificados = 1;
  DatosSinValidar = 1;
}

void TMarcoDatos::RecuperarLineaDatos() {
  if (!RejillaActual || !TablaActual || EstructuraDistinta()) return;
  TDataMod& d = D();
  d.CargandoTablas = 1;
  TablaDeposito->First();
  if (!TablaDeposito->Eof()) InsertarDesdeDeposito();
  d.CargandoTablas = 0;
  if (RejillaActual == DBGridConex) {
    AsignaClav();
    RepintarDistriConex();
  }
  RejillaActual->viewport()->update();
  DatosModificados = 1;
  DatosSinValidar = 1;
}

void TMarcoDatos::ReplicarLinea(int modo) {
  TDataMod& d = D();
  if (!RejillaActual || TablaActual != &d.TablaAsig || !d.TablaAsig.Active() || d.TablaAsig.IsEmpty()) return;
  TwwTable& t = d.TablaAsig;
  PrepararDeposito();
  const Marca actual = t.GetBookmark();
  t.DisableControls();
  TablaDeposito->Append();
  CopiarCampos(t, *TablaDeposito);
  TablaDeposito->Post();
  const char* campo = modo == 1 ? "PROF" : "GRUP";
  const std::string codigo = t.FieldByName(campo).AsString();
  const TEntidad* fichas = modo == 1 ? FichasProfesores : FichasGrupos;
  const int cuenta = modo == 1 ? NumProfesores : NumGrupos;
  for (int i = 0; i < cuenta && fichas; ++i) {
    const std::string abrev = transferencia::Texto(fichas[i].ABREV);
    if (abrev == codigo) continue;
    TablaDeposito->First();
    d.CargandoTablas = 1;
    t.Insert();
    CopiarCampos(*TablaDeposito, t);
    t.FieldByName(campo).SetAsString(abrev);
    LeerFilaNueva();
  }
  d.CargandoTablas = 0;
  if (t.State() == plataforma::EstadoTabla::Insercion) t.Post();
  RejillaActual->viewport()->update();
  DatosModificados = 1;
  DatosSinValidar = 1;
  t.GotoBookmark(actual);
  t.EnableControls();
}
