// Subject names, teachers, groups and rooms between the model and Nomasg.dbf, prof.dbf,
// grup.DBF and aula.DBF.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/tables/modulo.h"

using plataforma::Tabla;
using namespace transferencia;

// Callbacks supplied from outside this code; each is tested before it is called, so any of them
// may stay unset.
TServiciosTransferencia ServiciosTransferencia;
// The table whose current row the subject-line readers use; while it is null they read nothing.
plataforma::Tabla* TablaActualTransferencia = nullptr;

namespace {

enum { kGrupos = 1, kProfesores = 2, kAulas = 3 };  // as TipoFichas

constexpr int kMaxColor = 16777215;  // this or more: no colour set
constexpr int kEstilos = 8;          // brush styles 0..7

// What differs between teachers, groups and rooms.
struct TClaseEntidad {
  int tipo;
  TEntidad* fichas;
  // A reference to the model's own counter, so resetting it through this struct and raising it in
  // the row readers act on the same variable.
  int& cuenta;
  int capacidad;
  int* filas;  // the row-number map
  TwwTable& tabla;
  TwwTable& lista;
  const int* usarIndet;  // the option of the pseudo-row; null: none
  const char* nombreIndet;
  const char* comprobacion;  // the kind for ComprobarEntidades
  // Reads the table's current row into the record of the given index; the caller positions the
  // table first.
  void (*leerFila)(int);
  void (*escribirCampos)(Tabla&, const TEntidad&);
};

// ---------------------------------------------------------------------------------------
// Patterns: the L slots of the week, the first 200 in CUAD1 and the rest in CUAD2.

constexpr int kLongCuad1 = 200;

// A week of 240 slots puts 200 in CUAD1 and 40 in CUAD2. The buffers have one byte more than the
// text and start as zeros, which keeps both terminated; a week of 200 slots or fewer leaves CUAD2
// empty.
void EscribirPatron(Tabla& t, const TEntidad& e) {
  const int l = std::min(CasillasSemana(), kCasillas);
  char cuad1[kLongCuad1 + 1] = {}, cuad2[kLongCuad1 + 1] = {};
  std::memcpy(cuad1, e.CuadroHorario, std::min(l, kLongCuad1));
  if (l > kLongCuad1) std::memcpy(cuad2, e.CuadroHorario + kLongCuad1, l - kLongCuad1);
  PonerTexto(t, "CUAD1", cuad1);
  PonerTexto(t, "CUAD2", cuad2);
}

// The first L slots are taken from the stored texts; past their end they become zero bytes
// (which the entity check reports). Slots beyond the week keep their value.
void LeerPatron(Tabla& t, TEntidad& e) {
  const int l = std::min(CasillasSemana(), kCasillas);
  std::memset(e.CuadroHorario, '.', l);
  const std::string cuad1 = Campo(t, "CUAD1");
  const std::string cuad2 = l > kLongCuad1 ? Campo(t, "CUAD2") : std::string();
  for (int k = 0; k < l; ++k) {
    const std::string& origen = k < kLongCuad1 ? cuad1 : cuad2;
    // Slot 205 is read from position 5 of CUAD2.
    const std::size_t p = k < kLongCuad1 ? k : k - kLongCuad1;
    e.CuadroHorario[k] = p < origen.size() ? origen[p] : '\0';
  }
}

// ---------------------------------------------------------------------------------------
// Fields of each kind

void EscribirProfesor(Tabla& t, const TEntidad& e) {
  // Only the fields peculiar to teachers; EscribirEntidades writes the number, ID, code,
  // preferences and pattern that all three kinds share.
  PonerTexto(t, "NOMBRE", Texto(e.NOMBRE));
  PonerTexto(t, "DEPART", Texto(e.DEPART));
  PonerEntero(t, "MAXHDIA", e.MAXHDIA);
  PonerEntero(t, "MINHDIA", e.MINHDIA);
}

void EscribirGrupo(Tabla& t, const TEntidad& e) {
  PonerTexto(t, "TURNO", Texto(e.G.TURNO));
  PonerTexto(t, "NIVEL", Texto(e.G.NIVEL));
  PonerTexto(t, "CURSO", Texto(e.G.CURSO));
  PonerTexto(t, "GRUPO", Texto(e.G.GRUPO));
  PonerTexto(t, "TUTOR", Texto(e.G.TUTOR));
  PonerTexto(t, "DESCRIP", Texto(e.DESCRIP));
  PonerEntero(t, "MAXALUM", e.MAXALUM);
}

void EscribirAula(Tabla& t, const TEntidad& e) {
  PonerTexto(t, "NOMBRE", Texto(e.NOMBRE));
  PonerTexto(t, "EDIFICIO", Texto(e.EDIFICIO));
  PonerEntero(t, "MAXALUM", e.MAXALUM);
}

// ABREV, N and the index, read first by every entity row reader.
TEntidad& LeerComun(Tabla& t, TEntidad* fichas, int ID) {
  // Works on the current row and does not check ID, so the callers must have tested it against the
  // capacity of fichas.
  TEntidad& e = fichas[ID];
  Copiar(e.ABREV, Campo(t, "ABREV"));
  e.N = t.FieldByName("N").AsInteger();
  e.Indice = ID;
  return e;
}

// Binds references to tables of DataMod, which must exist. Any type other than teachers or groups
// is treated as rooms. Groups have no option for an indeterminate entry, so their two pointers are
// null.
TClaseEntidad Clase(int tipo) {
  TDataMod& m = *DataMod;
  switch (tipo) {
    case kProfesores:
      return {kProfesores, FichasProfesores, NumProfesores, CapProfesores, NumFilaProf,
              m.TablaProf, m.TablaProfList, &UsarProfIndet, kNombreProfIndet, "Prof",
              LeerFilaProf, EscribirProfesor};
    case kGrupos:
      return {kGrupos, FichasGrupos, NumGrupos, CapGrupos, NumFilaGrup, m.TablaGrup,
              m.TablaGrupList, nullptr, nullptr, "Grup", LeerFilaGrup, EscribirGrupo};
    default:
      return {kAulas, FichasAulas, NumAulas, CapAulas, NumFilaAula, m.TablaAula,
              m.TablaAulaList, &UsarAulaIndet, kNombreAulaIndet, "Aula", LeerFilaAula,
              EscribirAula};
  }
}

// ---------------------------------------------------------------------------------------
// Bulk copies of the entities

void EscribirEntidades(int tipo) {
  // Rewrites the whole file of one kind from the model. Every component open on that file has to
  // be closed before Reescribir empties it: the main table, the list and the solution tables that
  // the callback names. Only the solution tables found open are remembered, and those are reopened
  // at the end.
  if (!DataMod) return;
  const TClaseEntidad c = Clase(tipo);
  c.tabla.Close();
  c.lista.Close();
  std::vector<Tabla*> soluciones;
  if (ServiciosTransferencia.TablasMarcosSoluc)
    for (Tabla* t : ServiciosTransferencia.TablasMarcosSoluc(tipo))
      if (t && t->Active()) {
        t->Close();
        soluciones.push_back(t);
      }

  Reescribir(c.tabla, [&] {
    for (int i = 0; i < c.cuenta && i < c.capacidad; ++i) {
      const TEntidad& e = c.fichas[i];
      // Records without a valid index are left out, and the test also protects the write into the
      // row map below.
      if (e.Indice < 0 || e.Indice >= c.capacidad) continue;
      c.filas[e.Indice] = i + 1;
      c.tabla.Append();
      PonerEntero(c.tabla, "N", e.N);
      PonerEntero(c.tabla, "ID", e.Indice);
      PonerTexto(c.tabla, "ABREV", Texto(e.ABREV));
      c.escribirCampos(c.tabla, e);
      PonerTexto(c.tabla, "PREF", TextoCodigos(e.CodigosPref));
      EscribirPatron(c.tabla, e);
      c.tabla.Post();
    }
    // The indeterminate entry exists only in the table. Its ID is kVarios, so LeerEntidades finds
    // it beyond the capacity and does not load it as a record.
    if (c.usarIndet && *c.usarIndet) {
      c.tabla.Append();
      PonerEntero(c.tabla, "N", 0);
      PonerEntero(c.tabla, "ID", kVarios);
      PonerTexto(c.tabla, "ABREV", "*");
      PonerTexto(c.tabla, "NOMBRE", c.nombreIndet);
      c.tabla.Post();
    }
  });
  // Opened only after the rewrite, so the list starts from the complete new file.
  c.lista.Open();
  for (Tabla* t : soluciones) t->Open();
}

void LeerEntidades(int tipo) {
  if (!DataMod) return;
  const TClaseEntidad c = Clase(tipo);
  Abrir(c.tabla);
  // A row still being edited is written first, so that the emptiness test and the refreshed list,
  // which go to the file, take it into account.
  EscribirPendientes(c.tabla);
  if (c.lista.Active()) c.lista.Refresh();
  // An empty group file leaves the groups in the model as they are; for teachers and rooms an
  // empty file sets the count to 0.
  if (tipo == kGrupos && ArchivoVacio(c.tabla)) return;
  plataforma::Marca actual = c.tabla.GetBookmark();
  {
    ControlesSuspendidos controles(c.tabla);
    // The row readers only ever raise the count to ID + 1, so it has to start from 0. Rows with
    // IDs 0, 1 and 5 end with a count of 6, and the records between them keep their earlier
    // contents.
    c.cuenta = 0;
    int aceptadas = 0;
    for (c.tabla.First(); !c.tabla.Eof(); c.tabla.Next()) {
      const int id = c.tabla.FieldByName("ID").AsInteger();
      if (id < 0 || id >= c.capacidad) continue;  // the pseudo-rows among them
      c.leerFila(id);
      // Numbers the accepted rows in the order they are visited, so skipped rows leave no gap.
      c.filas[id] = ++aceptadas;
    }
    c.tabla.GotoBookmark(actual);
    c.tabla.FreeBookmark(actual);
  }
  // Runs once every row is loaded and the controls are active again.
  ComprobarEntidades(c.comprobacion, -1);
  if (ServiciosValidacion.ColocarMarcos) ServiciosValidacion.ColocarMarcos();
}

// ---------------------------------------------------------------------------------------
// Subject names

int LeerColor(const std::string& texto) {
  // Empty text, text that is no number and values beyond 32 bits all become the "no colour" value,
  // which EscribirTablaNomAsg later replaces with a default.
  long n = 0;
  if (!LeerNumero(texto, n) || n < INT32_MIN || n > INT32_MAX) return kMaxColor;
  return static_cast<int>(n);
}

// Tells whether some subject line uses this name as its activity. The index test passes over empty
// lines, whose Indice is kNinguno.
bool EsActividad(int nombre) {
  for (int j = 0; j < NumAsignaturas && j < CapAsignaturas; ++j)
    if (Asignaturas[j].Indice < CapAsignaturas && Asignaturas[j].Actividad == nombre) return true;
  return false;
}

}  // namespace

void EscribirTablaNomAsg() {
  if (!DataMod) return;
  TwwTable& t = DataMod->TablaNomAsg;
  t.Close();
  DataMod->TablaNomAsgList.Close();
  Reescribir(t, [&] {
    int n = 0;
    for (int i = 0; i < NumNombresAsig && i < CapNombresAsig; ++i) {
      TNombreAsig& a = NombresAsig[i];
      if (a.Indice < 0 || a.Indice >= CapNombresAsig) continue;
      NumFilaNomAsg[a.Indice] = i + 1;
      // The defaults are stored in the model record as well as in the table, so both agree after
      // the copy. The background colour is derived from the record's position.
      if (a.COLORFONDO >= kMaxColor) a.COLORFONDO = ColorConexion(i);
      if (a.ESTILOFOND >= kEstilos) a.ESTILOFOND = 0;
      if (a.COLORFUENT >= kMaxColor) a.COLORFUENT = 0;
      t.Append();
      PonerEntero(t, "N", ++n);
      PonerEntero(t, "ID", a.Indice);
      PonerTexto(t, "NOMBRE", Texto(a.NOMBRE));
      PonerTexto(t, "ABREV", Texto(a.ABREV));
      PonerTexto(t, "ABREV8", Texto(a.ABREV8));
      PonerEntero(t, "POND", a.POND);
      PonerEntero(t, "ACTIV", a.ACTIV);
      // Colours go out as text because they can reach 16777215, while PonerEntero would cut them
      // at 999999.
      PonerTexto(t, "COLORFONDO", std::to_string(a.COLORFONDO));
      PonerEntero(t, "ESTILOFOND", a.ESTILOFOND);
      PonerTexto(t, "COLORFUENT", std::to_string(a.COLORFUENT));
      t.Post();
    }
  });
  DataMod->TablaNomAsgList.Open();
}

void LeerFilaNomAsg(int ID) {
  if (!DataMod || ID < 0 || ID >= CapNombresAsig) return;
  Tabla& t = DataMod->TablaNomAsg;
  TNombreAsig& a = NombresAsig[ID];
  // The whole record is cleared, so nothing of a former name survives in fields the table does not
  // supply.
  std::memset(&a, 0, sizeof a);
  Copiar(a.ABREV, Campo(t, "ABREV"));
  a.Indice = ID;
  NumFilaNomAsg[ID] = t.FieldByName("N").AsInteger();
  Copiar(a.NOMBRE, Campo(t, "NOMBRE"));
  Copiar(a.ABREV8, Campo(t, "ABREV8"));
  // The record holds POND in one byte; clamping keeps a 300 at 255 instead of letting it wrap to
  // 44.
  a.POND = static_cast<std::uint8_t>(std::clamp(t.FieldByName("POND").AsInteger(), 0, 255));
  // A name in use as an activity is marked active whatever the table says. This looks at the
  // subject lines as they stand in the model at that moment.
  a.ACTIV = EsActividad(ID) ? 1 : t.FieldByName("ACTIV").AsInteger();
  a.COLORFONDO = LeerColor(Campo(t, "COLORFONDO"));
  a.ESTILOFOND = t.FieldByName("ESTILOFOND").AsInteger();
  a.COLORFUENT = LeerColor(Campo(t, "COLORFUENT"));
  NumNombresAsig = std::max(NumNombresAsig, ID + 1);
}

void LeerTablaNomAsg() {
  if (!DataMod) return;
  TwwTable& t = DataMod->TablaNomAsg;
  Abrir(t);
  EscribirPendientes(t);
  if (DataMod->TablaNomAsgList.Active()) DataMod->TablaNomAsgList.Refresh();
  plataforma::Marca actual = t.GetBookmark();
  for (int i = 0; i < CapNombresAsig; ++i) {
    std::memset(&NombresAsig[i], 0, sizeof(TNombreAsig));
    // Zero would be a valid index, so unused records are marked with kNinguno; EscribirTablaNomAsg
    // skips them by that value.
    NombresAsig[i].Indice = kNinguno;
  }
  {
    ControlesSuspendidos controles(t);
    NumNombresAsig = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      const int id = t.FieldByName("ID").AsInteger();
      if (id >= 0 && id < CapNombresAsig) LeerFilaNomAsg(id);
    }
    // Returns to the row the user was on while the controls are still suspended, so the walk
    // through the table does not show.
    t.GotoBookmark(actual);
    t.FreeBookmark(actual);
  }
  ComprobarNombresAsig();
  if (ServiciosValidacion.ColocarMarcos) ServiciosValidacion.ColocarMarcos();
}

// ---------------------------------------------------------------------------------------
// Teachers, groups and rooms

void EscribirTablaProf() { EscribirEntidades(kProfesores); }
void EscribirTablaGrup() { EscribirEntidades(kGrupos); }
void EscribirTablaAula() { EscribirEntidades(kAulas); }
void LeerTablaProf() { LeerEntidades(kProfesores); }
void LeerTablaGrup() { LeerEntidades(kGrupos); }
void LeerTablaAula() { LeerEntidades(kAulas); }

// A teacher's record is not cleared first.
void LeerFilaProf(int ID) {
  // Loads the current row of TablaProf, so the table must already stand on the teacher with this
  // ID. An ID out of range is ignored.
  if (!DataMod || ID < 0 || ID >= CapProfesores) return;
  Tabla& t = DataMod->TablaProf;
  TEntidad& e = LeerComun(t, FichasProfesores, ID);
  Copiar(e.NOMBRE, Campo(t, "NOMBRE"));
  Copiar(e.DEPART, Campo(t, "DEPART"));
  LeerCodigos(Campo(t, "PREF"), e.CodigosPref);
  e.MAXHDIA = t.FieldByName("MAXHDIA").AsInteger();
  e.MINHDIA = t.FieldByName("MINHDIA").AsInteger();
  LeerPatron(t, e);
  NumProfesores = std::max(NumProfesores, ID + 1);
}

void LeerFilaGrup(int ID) {
  if (!DataMod || ID < 0 || ID >= CapGrupos) return;
  Tabla& t = DataMod->TablaGrup;
  TEntidad& e = LeerComun(t, FichasGrupos, ID);
  // EscribirGrupo stores no NOMBRE for groups, so the field is blanked instead of read.
  std::memset(e.NOMBRE, 0, sizeof e.NOMBRE);
  Copiar(e.G.TURNO, Campo(t, "TURNO"));
  Copiar(e.G.NIVEL, Campo(t, "NIVEL"));
  Copiar(e.G.CURSO, Campo(t, "CURSO"));
  Copiar(e.G.GRUPO, Campo(t, "GRUPO"));
  Copiar(e.G.TUTOR, Campo(t, "TUTOR"));
  Copiar(e.DESCRIP, Campo(t, "DESCRIP"));
  LeerCodigos(Campo(t, "PREF"), e.CodigosPref);
  e.MAXALUM = t.FieldByName("MAXALUM").AsInteger();
  LeerPatron(t, e);
  NumGrupos = std::max(NumGrupos, ID + 1);
}

void LeerFilaAula(int ID) {
  if (!DataMod || ID < 0 || ID >= CapAulas) return;
  Tabla& t = DataMod->TablaAula;
  TEntidad& e = LeerComun(t, FichasAulas, ID);
  Copiar(e.NOMBRE, Campo(t, "NOMBRE"));
  Copiar(e.EDIFICIO, Campo(t, "EDIFICIO"));
  LeerCodigos(Campo(t, "PREF"), e.CodigosPref);
  e.MAXALUM = t.FieldByName("MAXALUM").AsInteger();
  LeerPatron(t, e);
  // Reading a single new row extends the count, while rereading an existing one leaves it
  // unchanged.
  NumAulas = std::max(NumAulas, ID + 1);
}
