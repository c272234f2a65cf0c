// The table events of the data module: a new row of a model table claims a free model
// record and gets its defaults; a deleted row frees its record and removes every reference
// to it, asking first when a teacher, group or room is in use; a new row of a template
// table is refused when its key exists already.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "platform/dialogos.h"
#include "platform/texto.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/tables/modulo.h"

using plataforma::AbortoSilencioso;
using plataforma::Tabla;

namespace {

enum { kProfesores = 2, kGrupos = 1, kAulas = 3 };  // as TipoFichas

// Any value other than the first two selects rooms, here and in the other helpers that take a
// kind, so a fourth kind would silently be treated as a room.
TEntidad* Fichas(int tipo) {
  return tipo == kProfesores ? FichasProfesores : tipo == kGrupos ? FichasGrupos : FichasAulas;
}
// Returns a reference because ResetearEntidad assigns the new count through it.
int& Cuenta(int tipo) {
  return tipo == kProfesores ? NumProfesores : tipo == kGrupos ? NumGrupos : NumAulas;
}

// The first free record (index 29999) of an array, or -1.
template <typename T>
int PrimerLibre(const T* registros, int capacidad) {
  for (int i = 0; i < capacidad; ++i)
    if (registros[i].Indice == kNinguno) return i;
  return -1;
}

// One past the highest record in use, scanning down from the capacity.
template <typename T>
int UltimoUsado(const T* registros, int capacidad) {
  // The result is a bound for loops and not a number of records: with records 0, 1 and 4 in use it
  // is 5. Loops up to it also meet free records.
  for (int i = capacidad - 1; i >= 0; --i)
    if (registros[i].Indice != kNinguno) return i + 1;
  return 0;
}

// RegistroNuevo goes back to -1 however a new-row handler ends.
class FilaNueva {
 public:
  explicit FilaNueva(int& registro) : registro_(registro) {}
  ~FilaNueva() { registro_ = -1; }

 private:
  int& registro_;
};

// Moving to the first row discards the pending new row, to which nothing was written yet.
void CancelarInsercion(Tabla& t) { t.First(); }

std::string Recortado(const std::string& texto) {
  // Only blanks are trimmed, and a text of blanks gives an empty one. For "  ab " the first letter
  // is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters are kept.
  const auto a = texto.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return texto.substr(a, texto.find_last_not_of(' ') - a + 1);
}

std::string Abrev(Tabla& t, const char* campo = "ABREV") {
  // A closed or empty table gives an empty text, so new rows can take a code from the current row
  // of another table without checking first.
  return t.Active() && !t.IsEmpty() ? t.FieldByName(campo).AsString() : std::string();
}

// A whole number as the class library reads it; anything else is a conversion error.
int EnteroDe(const std::string& texto) {
  // The conversion must reach the end of the text: "12" passes, while "12a" stops at the letter
  // and throws. An empty text needs its own test, since strtol would return 0 with nothing left
  // over.
  char* fin = nullptr;
  const long n = std::strtol(texto.c_str(), &fin, 10);
  if (texto.empty() || *fin != '\0' || n < INT_MIN || n > INT_MAX)
    throw plataforma::ErrorConversion("'" + texto + "' no es un valor entero válido");
  return static_cast<int>(n);
}

// The fields every new line, teacher–subject row and planning row starts with.
void LineaNueva(Tabla& t, int slot, int n) {
  // ID ties the row to its model record. The delete handlers read it back to know which record to
  // free, so it must be the slot just found.
  t.FieldByName("ID").SetAsInteger(slot);
  t.FieldByName("N").SetAsInteger(n);
  t.FieldByName("ASIG").SetAsString(".");
}

// Sets both flags, the second saying that the data need validating again. The subject-name
// handlers set only TablaModificada.
void Marcar() { TablaModificada = DatosSinValidar = 1; }

void ResetearEntidad(int tipo, int e) {
  TEntidad& f = Fichas(tipo)[e];
  std::memset(&f, 0, sizeof f);
  // Zero is a valid index, so the cleared record must be given kNinguno or it would still count as
  // in use.
  f.Indice = kNinguno;
  // The occupation cells are reset only when the array has them. Rooms have their own cell count,
  // kCeldasAula, and -1 is written to each cell.
  if (std::int32_t* celdas = OcupacionDe(Fichas(tipo), e)) {
    std::memset(f.CuadroHorario, '.', kCasillas);
    const int n = tipo == kAulas ? kCeldasAula : kCasillas;
    for (int k = 0; k < n; ++k) celdas[k] = -1;
  }
  // The recount has to come after the record is freed, otherwise the highest record would still be
  // counted.
  Cuenta(tipo) = UltimoUsado(Fichas(tipo), CapacidadFichas(Fichas(tipo)));
}

// The fields of a session that name an entity of that kind.
std::vector<std::int32_t*> CamposSesion(TSesion& s, int tipo) {
  // The pointers lead into the session itself, so a caller can both compare and clear the fields
  // through them. They hold only as long as the session array stays in place.
  if (tipo == kProfesores)
    return {&s.Profesor, &s.ProfesorElegido, &s.ProfesorElegidoCopia, &s.ProfesorReasignado};
  if (tipo == kGrupos) return {&s.Grupo, &s.GrupoReasignado};
  return {&s.Aula, &s.AulaElegida, &s.AulaElegidaCopia, &s.AulaReasignada};
}

std::int32_t& IndiceLinea(TAsignatura& a, int tipo) {
  return tipo == kProfesores ? a.Profesor : tipo == kGrupos ? a.Grupo : a.Aula;
}

// UltimaSesion is an index and not a count, so loops run up to and including the result. Without a
// session array it is -1 and they do nothing; the minimum keeps them inside the array.
int UltimaSesionValida() { return Sesiones ? std::min(UltimaSesion, CapSesiones - 1) : -1; }

bool EntidadEnUso(int tipo, int e) {
  // Searches sessions first, then lines, then, for teachers only, the ten places of each
  // teacher–subject row. The first match ends the search.
  for (int s = 0; s <= UltimaSesionValida(); ++s)
    for (std::int32_t* campo : CamposSesion(Sesiones[s], tipo))
      if (*campo == e) return true;
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i)
    if (IndiceLinea(Asignaturas[i], tipo) == e) return true;
  if (tipo == kProfesores)
    for (int i = 0; i < NumAsigProf && i < CapAsigProf; ++i)
      for (std::int32_t p : AsigProfs[i].Profesores)
        if (p == e) return true;
  return false;
}

// A refused template row: the warning, then the silent abort keeps it unposted.
[[noreturn]] void RehusarPlantilla(const char* clave, const char* defecto) {
  // The call does not return, so in the before-post handlers the statements after it run only for
  // an accepted row.
  TextoIdioma(clave, defecto, TextoMensaje);
  plataforma::MostrarMensaje(TextoMensaje, TituloAtencion, plataforma::Icono::Aviso);
  throw AbortoSilencioso();
}

// Whether value is a key of the tag indice of the component's file, looked up through a
// separate cursor, optionally restricted to the rows that meet a condition.
bool ExisteClave(const Tabla& componente, const char* indice, const std::string& valor,
                 const std::vector<plataforma::Condicion>& condiciones = {}) {
  // A cursor of its own leaves the position and the pending row of the component untouched. The
  // filter is set before the search, so FindKey sees only the rows that meet the conditions.
  Tabla busqueda(componente.DatabaseName, componente.TableName);
  busqueda.SetIndexName(indice);
  busqueda.Open();
  if (!condiciones.empty()) {
    busqueda.SetFilter(condiciones);
    busqueda.SetFiltered(true);
  }
  return busqueda.FindKey({valor});
}

// Frees record slot of a teacher–subject or planning array (index, subject index and the ten
// teacher indices 29999) and recounts it.
template <typename T>
void LiberarConProfesores(T* registros, int capacidad, int slot, int& cuenta) {
  // A slot outside the array belongs to a row that mirrors no record, and nothing is changed.
  if (slot < 0 || slot >= capacidad) return;
  T& r = registros[slot];
  std::memset(&r, 0, sizeof r);
  // After the bytes are cleared the links must be set to kNinguno, because 0 would point to the
  // first subject and the first teacher.
  r.Indice = r.NombreAsig = kNinguno;
  for (std::int32_t& p : r.Profesores) p = kNinguno;
  cuenta = UltimoUsado(registros, capacidad);
}

bool NuevaAbierta(const Tabla& t) {
  // True only for a row being inserted. Posting an edited row skips the template checks, since the
  // lookup would find that same row and refuse it.
  return t.Active() && t.State() == plataforma::EstadoTabla::Insercion;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Services of the data frame

void TDataMod::EscribirAsig() {
  // The hooks are optional: when the frame has not set one, the service does nothing.
  if (Marco.EscribirTablaAsig) Marco.EscribirTablaAsig();
}

void TDataMod::EscribirAsigProf() {
  if (Marco.EscribirTablaAsigProf) Marco.EscribirTablaAsigProf();
}

void TDataMod::LeerFila(int tipo, int slot) {
  // A kind other than teacher or group uses the room hook. Binding a reference avoids copying the
  // hook.
  const auto& leer = tipo == kProfesores ? Marco.LeerFilaProf
                     : tipo == kGrupos   ? Marco.LeerFilaGrup
                                         : Marco.LeerFilaAula;
  if (leer) leer(slot);
}

// ---------------------------------------------------------------------------------------
// New rows of the model tables

void TDataMod::TablaNomAsgNewRecord(Tabla& t) {
  // While tables are being loaded the rows belong to records that are filled elsewhere, so no
  // record is claimed and no default is written.
  if (CargandoTablas) return;
  FilaNueva fila(RegistroNuevo);
  if (ImpedirNombresNuevos) throw AbortoSilencioso();
  const int slot = PrimerLibre(NombresAsig, CapNombresAsig);
  if (slot < 0) return CancelarInsercion(t);
  // Here RegistroNuevo gets 1 and not the slot, as in the planning rows; the other new-row
  // handlers store the slot.
  RegistroNuevo = 1;
  UltimoN = t.RecordCount() + 1;
  t.FieldByName("N").SetAsInteger(UltimoN);
  t.FieldByName("ID").SetAsInteger(slot);
  t.FieldByName("POND").SetAsInteger(1);
  // Colours are stored as decimal text, because the column is a text field.
  t.FieldByName("COLORFONDO").SetAsString(std::to_string(ColorConexion(UltimoN)));
  t.FieldByName("ESTILOFOND").SetAsInteger(4);
  t.FieldByName("COLORFUENT").SetAsString("0");
  TablaModificada = 1;
}

void TDataMod::NuevaEntidad(Tabla& t, int tipo) {
  if (CargandoTablas) return;
  FilaNueva fila(RegistroNuevo);
  if (ImpedirNombresNuevos) throw AbortoSilencioso();
  TEntidad* fichas = Fichas(tipo);
  const int capacidad = CapacidadFichas(fichas);
  const int slot = PrimerLibre(fichas, capacidad);
  // Two limits apply: a free record must exist, and the table must have fewer rows than the array
  // has records. If either fails, the insertion is dropped without a message.
  if (slot < 0 || t.RecordCount() >= capacidad) return CancelarInsercion(t);
  RegistroNuevo = slot;
  int mayor = 0;
  for (int i = 0; i < capacidad; ++i)
    if (fichas[i].Indice != kNinguno && fichas[i].N > mayor) mayor = fichas[i].N;
  // The number comes from the highest N among the records in use and not from the row count, so
  // earlier deletions cannot lead to a repeated number. With 10, 20 and 40 in use the new row gets
  // 50, and "50" as its code; with none it gets 10.
  const int n = mayor + 10;
  t.FieldByName("N").SetAsInteger(n);
  t.FieldByName("ID").SetAsInteger(slot);
  t.FieldByName("ABREV").SetAsString(std::to_string(n));
  // The daily limits exist only in the teachers' table and MAXALUM only in those of groups and
  // rooms.
  if (tipo == kProfesores) {
    t.FieldByName("MAXHDIA").SetAsInteger(MaxHorasProfDia);
    t.FieldByName("MINHDIA").SetAsInteger(MinHorasProfDia);
  } else {
    t.FieldByName("MAXALUM").SetAsInteger(0);
  }
  t.FieldByName("CUAD1").SetAsString(std::string(200, '.'));
  t.FieldByName("CUAD2").SetAsString(std::string(200, '.'));

  if (Marco.RefrescarPreferencias) Marco.RefrescarPreferencias();
  // The flag was off on entry, so this second test matters only if something called in between has
  // turned it on. The row is posted before LeerFila runs, so the hook is called for a row that is
  // already stored.
  if (!CargandoTablas) t.Post();
  Marcar();
  LeerFila(tipo, slot);
}

// The kind must match the table of the event, since it selects the array in which ID is a slot.
void TDataMod::TablaProfNewRecord(Tabla& t) { NuevaEntidad(t, kProfesores); }
void TDataMod::TablaGrupNewRecord(Tabla& t) { NuevaEntidad(t, kGrupos); }
void TDataMod::TablaAulaNewRecord(Tabla& t) { NuevaEntidad(t, kAulas); }

void TDataMod::TablaAsigNewRecord(Tabla& t) {
  if (CargandoTablas) return;
  FilaNueva fila(RegistroNuevo);
  const int slot = PrimerLibre(Asignaturas, CapAsignaturas);
  if (slot < 0) return CancelarInsercion(t);
  RegistroNuevo = slot;
  UltimoN = t.RecordCount() + 1;
  LineaNueva(t, slot, UltimoN);
  // Each list filter in force supplies its own field, so the new line agrees with what the list is
  // showing. The struct holds references, so the filter texts are not copied.
  const struct { const std::string& filtro; const char* campo; } filtros[] = {
      {Marco.CBAsigFiltro, "ASIG"},
      {Marco.CBProfFiltro, "PROF"},
      {Marco.CBGrupFiltro, "GRUP"},
      {Marco.CBAulaFiltro, "AULA0"},
  };
  for (const auto& f : filtros)
    if (!Recortado(f.filtro).empty()) t.FieldByName(f.campo).SetAsString(f.filtro);
  if (!Recortado(Marco.CBConexFiltro).empty()) {
    // A filter that is not a whole number throws ErrorConversion out of the handler. Numbers
    // outside 1 to 999 leave both connection fields unset and are never used as an index.
    const int n = EnteroDe(Recortado(Marco.CBConexFiltro));
    if (n >= 1 && n < 1000)
      t.FieldByName(Conexiones[n].Tipo != 0 ? "NCONFLEX" : "NCON").SetAsString(Marco.CBConexFiltro);
  }
  // Switching the order stores the row being inserted: only when the table is in another.
  if (UltimoN > 1 && t.IndexName() != "N") t.SetIndexName("N");
  Marcar();
}

void TDataMod::TablaAsigEstructNewRecord(Tabla& t) {
  if (CargandoTablas) return;
  FilaNueva fila(RegistroNuevo);
  const int slot = PrimerLibre(Asignaturas, CapAsignaturas);
  if (slot < 0) return CancelarInsercion(t);
  RegistroNuevo = slot;
  t.DisableControls();
  // UltimoN is used as it stands, unlike in the lines tab, so it must already hold the number
  // wanted.
  LineaNueva(t, slot, UltimoN);
  // The active tab decides which field the line takes from the current row: a line added under a
  // teacher gets that teacher's code.
  switch (Marco.PestanaActiva) {
    case TGanchosMarcoDatos::Pestana::TabProfes:
      t.FieldByName("PROF").SetAsString(Abrev(TablaProf));
      break;
    case TGanchosMarcoDatos::Pestana::TabGrupos:
      t.FieldByName("GRUP").SetAsString(Abrev(TablaGrup));
      break;
    case TGanchosMarcoDatos::Pestana::TabAulas: {
      const std::string aula = Abrev(TablaAula);
      t.FieldByName("AULA0").SetAsString(aula);
      for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4"}) t.FieldByName(c).SetAsString("");
      // The code "*" names no single room, so the numeric column is set to kVarios at once.
      if (aula == "*") t.FieldByName("AULAN").SetAsInteger(kVarios);
      break;
    }
    case TGanchosMarcoDatos::Pestana::TabConex: {
      // The choice between the two connection columns rests on the text of a label, compared
      // without regard to case. Any other wording, a translation for instance, selects NCON.
      const bool flexible = plataforma::MinusculasCp1252(Marco.LFlex) == "flexible";
      t.FieldByName(flexible ? "NCONFLEX" : "NCON").SetAsString(Abrev(TablaConex));
      break;
    }
    case TGanchosMarcoDatos::Pestana::Otra:
      break;
  }
  // Comes after all the fields are set, because changing the order stores the row as it is at that
  // moment.
  if (t.IndexName() != "N") t.SetIndexName("N");  // as for the lines tab
  t.EnableControls();
  Marcar();
}

void TDataMod::TablaAsigProfNewRecord(Tabla& t) {
  if (CargandoTablas) return;
  FilaNueva fila(RegistroNuevo);
  if (TablaNomAsgList.Active()) TablaNomAsgList.First();
  const int slot = PrimerLibre(AsigProfs, CapAsigProf);
  if (slot < 0) return CancelarInsercion(t);
  RegistroNuevo = slot;
  UltimoN = t.RecordCount() + 1;
  LineaNueva(t, slot, UltimoN);
  Marcar();
}

void TDataMod::TablaAsigDepartNewRecord(Tabla& t) {
  if (CargandoTablas) return;
  FilaNueva fila(RegistroNuevo);
  const int slot = PrimerLibre(AsigDeparts, CapAsigDepart);
  if (slot < 0) return CancelarInsercion(t);
  RegistroNuevo = 1;
  // A number already set is kept; only a value below 1 is replaced by the row count plus one.
  if (UltimoN < 1) UltimoN = t.RecordCount() + 1;
  t.FieldByName("MARCA").SetAsBoolean(true);
  t.FieldByName("DEPART").SetAsString(Abrev(TablaDepart, "DEP"));
  LineaNueva(t, slot, UltimoN);
  // The row is stored with its defaults and then reopened for editing, so the user goes on with a
  // row that already exists instead of a pending insertion.
  t.Post();
  Marcar();
  t.Edit();
}

// ---------------------------------------------------------------------------------------
// New rows and checks of the template tables

void TDataMod::TablaNomAsgPlNewRecord(Tabla& t) {
  // UltimoN is only read in the two template handlers, so it has to be set before the row is
  // inserted.
  t.FieldByName("N").SetAsInteger(UltimoN);
  t.FieldByName("POND").SetAsInteger(1);
  t.FieldByName("COLORFONDO").SetAsString(std::to_string(ColorConexion(UltimoN)));
  t.FieldByName("ESTILOFOND").SetAsInteger(4);
  t.FieldByName("COLORFUENT").SetAsString("0");
}

void TDataMod::TablaAsigCurPlNewRecord(Tabla& t) {
  t.FieldByName("N").SetAsInteger(UltimoN);
  // Ties the subject to the course that is current in TablaNivCurPl; the duplicate check uses the
  // same value.
  t.FieldByName("NIVCUR").SetAsString(Abrev(TablaNivCurPl, "NIVCUR"));
}

void TDataMod::TablaNivCurPlBeforePost(Tabla& t) {
  if (!NuevaAbierta(t)) return;
  const std::string nivel = t.FieldByName("NIVEL").AsString();
  const std::string curso = t.FieldByName("CURSO").AsString();
  // A row that lacks the level or the course is let through with neither a check nor a key.
  if (nivel.empty() || curso.empty()) return;
  // The key is a plain join: "ESO" and "1" give "ESO1". It is written to the row only after the
  // lookup has found no such key.
  const std::string clave = nivel + curso;
  if (ExisteClave(t, "NIVCUR", clave)) RehusarPlantilla("SCursoExist", "Este curso ya existe.");
  t.FieldByName("NIVCUR").SetAsString(clave);
}

void TDataMod::TablaNomAsgPlBeforePost(Tabla& t) {
  if (!NuevaAbierta(t)) return;
  const std::string abrev = t.FieldByName("ABREV").AsString();
  // An empty abbreviation is not looked up, so it is never refused here.
  if (!abrev.empty() && ExisteClave(t, "ABREV", abrev))
    RehusarPlantilla("SAsigExist", "Esta asignatura ya existe.");
}

// A subject may appear once per course: the lookup sees only the rows of the current course,
// through a condition on NIVCUR (so no quote in the data can change the filter).
void TDataMod::TablaAsigCurPlBeforePost(Tabla& t) {
  if (!NuevaAbierta(t)) return;
  const std::string abrev = t.FieldByName("ABREV").AsString();
  if (abrev.empty()) return;
  // With this condition "MAT" may stand in both ESO1 and ESO2, but a second "MAT" in ESO1 is
  // refused.
  plataforma::Condicion curso;
  curso.campo = "NIVCUR";
  curso.valor = Abrev(TablaNivCurPl, "NIVCUR");
  if (ExisteClave(t, "ABREV", abrev, {curso}))
    RehusarPlantilla("SAsigExist", "Esta asignatura ya existe.");
}

void TDataMod::TablaNivCurPlBeforeDelete(Tabla&) {}
void TDataMod::TablaGrupListBeforeDelete(Tabla&) {}

// ---------------------------------------------------------------------------------------
// Deletes of model rows

void TDataMod::TablaNomAsgBeforeDelete(Tabla& t) {
  if (ImpedirNombresNuevos) throw AbortoSilencioso();
  const int slot = t.FieldByName("ID").AsInteger();
  TablaModificada = 1;
  // The data already count as modified at this point, but a row without a valid slot leaves the
  // model as it is.
  if (slot < 0 || slot >= CapNombresAsig) return;
  std::memset(&NombresAsig[slot], 0, sizeof(TNombreAsig));
  NombresAsig[slot].Indice = kNinguno;
  NumNombresAsig = UltimoUsado(NombresAsig, CapNombresAsig);
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    TAsignatura& a = Asignaturas[i];
    // Subject and activity are tested separately, because one line can name the deleted record in
    // both. The line itself stays, with "-" in place of the code.
    if (a.NombreAsig == slot) {
      std::strcpy(a.ASIG, "-");
      a.NombreAsig = kNinguno;
    }
    if (a.Actividad == slot) {
      std::strcpy(a.ACTIV, "-");
      a.Actividad = kNinguno;
    }
  }
  // The table is written from the array, so this must follow the loop that clears the codes.
  EscribirAsig();
  for (int i = 0; i < NumAsigProf && i < CapAsigProf; ++i)
    if (AsigProfs[i].NombreAsig == slot) {
      std::strcpy(AsigProfs[i].ASIG, "-");
      AsigProfs[i].NombreAsig = kNinguno;
    }
  EscribirAsigProf();
  // Sessions get only their index cleared, as there is no text code to replace here.
  for (int s = 0; s <= UltimaSesionValida(); ++s)
    if (Sesiones[s].NombreAsig == slot) Sesiones[s].NombreAsig = kNinguno;
}

void TDataMod::TablaAsigBeforeDelete(Tabla& t) {
  const int slot = t.FieldByName("ID").AsInteger();
  if (slot >= 0 && slot < CapAsignaturas) {
    TAsignatura& a = Asignaturas[slot];
    std::memset(&a, 0, sizeof a);
    // Every link goes to kNinguno and not to 0, which would name a real record; the connection
    // fields use the same mark.
    a.Indice = a.NombreAsig = a.Grupo = a.Profesor = a.Aula = kNinguno;
    a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
    NumAsignaturas = UltimoUsado(Asignaturas, CapAsignaturas);
  }
  Marcar();
}

// Both tables carry the slot of the same array in ID, so one handler serves them.
void TDataMod::TablaAsigEstructBeforeDelete(Tabla& t) { TablaAsigBeforeDelete(t); }

void TDataMod::TablaAsigProfBeforeDelete(Tabla& t) {
  LiberarConProfesores(AsigProfs, CapAsigProf, t.FieldByName("ID").AsInteger(), NumAsigProf);
  Marcar();
}

void TDataMod::TablaAsigDepartBeforeDelete(Tabla& t) {
  LiberarConProfesores(AsigDeparts, CapAsigDepart, t.FieldByName("ID").AsInteger(), NumAsigDepart);
  Marcar();
}

// Deleting a teacher, group or room: when some session, line or teacher–subject row uses
// it the user is asked first; Yes removes it from all of them.
void TDataMod::BorrarEntidad(Tabla& t, int tipo) {
  if (ImpedirNombresNuevos) throw AbortoSilencioso();
  // The row "*" of teachers and rooms can never be deleted; the code has no such special meaning
  // for groups.
  if (tipo != kGrupos && t.FieldByName("ABREV").AsString() == "*") throw AbortoSilencioso();
  const int e = t.FieldByName("ID").AsInteger();
  if (e < 0 || e >= CapacidadFichas(Fichas(tipo))) return;  // a row that mirrors no record

  // An entity that nothing uses is freed at once, without a question.
  if (!EntidadEnUso(tipo, e)) {
    ResetearEntidad(tipo, e);
    Marcar();
    return;
  }
  TextoIdioma("SAsigUsada",
              "Hay asignaturas que usan este nombre. Si lo borra, será eliminado de ellas. "
              "Puede cambiar la abreviatura. ¿Borrar?",
              TextoMensaje);
  // Any answer but Yes leaves by the exception before the model is touched, so both row and record
  // stay.
  if (plataforma::MostrarMensaje(TextoMensaje, "Atención", plataforma::Icono::Pregunta,
                                 plataforma::Botones::SiNo) != plataforma::RespuestaSi)
    throw AbortoSilencioso();

  // Freeing the record first does no harm to the loops below, since they compare only the number e
  // and do not read the record.
  ResetearEntidad(tipo, e);
  Marcar();
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    TAsignatura& a = Asignaturas[i];
    if (IndiceLinea(a, tipo) != e) continue;
    // For rooms only the first code, AULA[0], is cleared along with the line's room index. The 5
    // bytes are the four characters of a code and its terminator.
    char* codigo = tipo == kProfesores ? a.PROF : tipo == kGrupos ? a.GRUP : a.AULA[0];
    std::memset(codigo, 0, 5);
    IndiceLinea(a, tipo) = kNinguno;
  }
  NumAsignaturas = UltimoUsado(Asignaturas, CapAsignaturas);
  // Written once the codes are cleared and the count is up to date, so the table receives the
  // final state of the lines.
  EscribirAsig();
  if (!TablaAsigEstruct.Active()) TablaAsigEstruct.Open();
  // Only teachers appear in the teacher–subject rows, so groups and rooms skip both the loop and
  // the writing of that table.
  if (tipo == kProfesores) {
    for (int i = 0; i < NumAsigProf && i < CapAsigProf; ++i)
      for (int k = 0; k < 10; ++k)
        if (AsigProfs[i].Profesores[k] == e) {
          AsigProfs[i].Profesores[k] = kNinguno;
          std::memset(AsigProfs[i].PR[k], 0, sizeof AsigProfs[i].PR[k]);
        }
    EscribirAsigProf();
  }
  for (int s = 0; s <= UltimaSesionValida(); ++s)
    for (std::int32_t* campo : CamposSesion(Sesiones[s], tipo))
      if (*campo == e) {
        *campo = kNinguno;
        // Runs once per matching field, after that field has been cleared: a session with e as
        // both Profesor and ProfesorElegido gets two calls.
        QuitarCadena(s);
      }
}

void TDataMod::TablaProfBeforeDelete(Tabla& t) { BorrarEntidad(t, kProfesores); }
void TDataMod::TablaGrupBeforeDelete(Tabla& t) { BorrarEntidad(t, kGrupos); }
void TDataMod::TablaAulaBeforeDelete(Tabla& t) { BorrarEntidad(t, kAulas); }
