// Subject lines, teacher–subject rows and connections between the model and asig.dbf,
// AsigProf.DBF and conex.dbf; the key filter of the line grids.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/tables/modulo.h"

using plataforma::Tabla;
using namespace transferencia;

namespace {

constexpr int kAulasLinea = 5;
constexpr int kMaxColor = 16777215;  // this or more: no colour set
constexpr int kEstilos = 8;          // brush styles 0..7
constexpr int kProfesoresFila = 10;  // PR1..PR10 of a teacher–subject row

// The position in this list is the position in the AULA array of a line.
const char* const kCamposAula[kAulasLinea] = {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};

std::string Numerado(const char* prefijo, int k) { return prefijo + std::to_string(k); }

// A connection number (1 .. 999) or a level (1 .. 20) as stored in the line; 29999 else.
std::uint16_t NumeroConexion(const std::string& texto, long hasta) {
  // Leading zeros are accepted, so "005" gives 5; with a limit of 999, both "0" and "1000" give
  // kNinguno.
  long n = 0;
  return LeerNumero(texto, n) && n >= 1 && n <= hasta ? static_cast<std::uint16_t>(n) : kNinguno;
}

// ---------------------------------------------------------------------------------------
// The numbers of a line's teacher, group and room, for sorting the line grids by number.

int NumeroEntidad(const TEntidad* fichas, int capacidad, int i) {
  // The markers kVarios and kNinguno are not positions in fichas and must never index it. Anything
  // without a record gets kNinguno, a large number that sorts after ordinary ones.
  return i >= 0 && i < kVarios && i < capacidad ? fichas[i].N : kNinguno;
}

int ProfN(const TAsignatura& a) {
  if (a.PROF[0] == '*') return kVarios;
  return NumeroEntidad(FichasProfesores, CapProfesores, a.Profesor);
}

int GrupN(const TAsignatura& a) { return NumeroEntidad(FichasGrupos, CapGrupos, a.Grupo); }

// Works from the room codes themselves and not from the stored a.Aula. Two filled codes, or a
// single one containing '*', count as several rooms.
int AulaN(const TAsignatura& a) {
  int llenas = 0;
  bool comodin = false;
  for (const auto& aula : a.AULA) {
    const std::string codigo = Texto(aula);
    llenas += !codigo.empty();
    comodin = comodin || codigo.find('*') != std::string::npos;
  }
  if (llenas >= 2 || comodin) return kVarios;
  const std::string primera = Texto(a.AULA[0]);
  const int aula = BuscarCodigo(FichasAulas, NumAulas, primera.c_str());
  return NumeroEntidad(FichasAulas, CapAulas, aula);
}

// The room codes, GRUPN, PROFN and AULAN of a line into the current row.
void EscribirNumerosLinea(Tabla& t, const TAsignatura& a) {
  for (int k = 0; k < kAulasLinea; ++k) PonerTexto(t, kCamposAula[k], Texto(a.AULA[k]));
  PonerEntero(t, "GRUPN", GrupN(a));
  PonerEntero(t, "PROFN", ProfN(a));
  PonerEntero(t, "AULAN", AulaN(a));
}

// The range limits also blank the unset values: NCON at kNinguno is 29999, above 999, so the field
// becomes empty, while 7 is written as "007". An NALUM of 0 is blank too.
void EscribirFilaAsig(Tabla& t, const TAsignatura& a, int n) {
  PonerEntero(t, "N", n);
  PonerEntero(t, "ID", a.Indice);
  PonerTexto(t, "ASIG", Texto(a.ASIG));
  PonerTexto(t, "GRUP", Texto(a.GRUP));
  PonerTexto(t, "PROF", Texto(a.PROF));
  PonerTexto(t, "ACTIV", Texto(a.ACTIV));
  PonerTexto(t, "EDIFICIO", TextoDe(a.EDIFICIO));
  PonerTexto(t, "NALUM", NumeroSiEntre(a.NALUM, "%ld", 1, 65535));
  PonerTexto(t, "NHORAS", Texto(a.NHORAS));
  PonerTexto(t, "SESI", Texto(a.SESI));
  PonerTexto(t, "TIPO", TextoDe(a.TIPO));
  PonerTexto(t, "NCON", NumeroSiEntre(a.NCON, "%03ld", 1, 999));
  PonerTexto(t, "SESICON", Texto(a.SESICON));
  PonerTexto(t, "NCONFLEX", NumeroSiEntre(a.NCONFLEX, "%03ld", 1, 999));
  PonerTexto(t, "NIVELCON", NumeroSiEntre(a.NIVELCON, "%ld", 1, 20));
  PonerTexto(t, "PREF", TextoCodigos(a.CodigosPref));
  EscribirNumerosLinea(t, a);
}

void VaciarLinea(TAsignatura& a) {
  std::memset(&a, 0, sizeof a);
  // Zero is a valid index, so after the memset every reference must be set to "none" explicitly,
  // or an empty line would point at the first subject, group, teacher and room.
  a.Indice = a.NombreAsig = a.Grupo = a.Profesor = a.Aula = a.Actividad = kNinguno;
  a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
}

// The five room codes of the row, filled ones first in their order, and the room index:
// none, several (two codes or a pattern), or the room the only code names.
void LeerAulas(Tabla& t, TAsignatura& a) {
  // Expects a line already cleared by VaciarLinea, since only filled codes are copied. If AULA0 is
  // empty and AULA1 holds "B2", then "B2" ends up in a.AULA[0] and the remaining places stay
  // empty.
  int llenas = 0;
  bool comodin = false;
  for (const char* campo : kCamposAula) {
    const std::string codigo = Campo(t, campo);
    if (codigo.empty()) continue;
    Copiar(a.AULA[llenas++], codigo);
    comodin = comodin || codigo.find('*') != std::string::npos;
  }
  if (llenas == 0)
    a.Aula = kNinguno;
  else if (llenas >= 2 || comodin)
    a.Aula = kVarios;
  else
    a.Aula = BuscarCodigo(FichasAulas, NumAulas, a.AULA[0]);
}

// The current row of the lines' table, or null when there is none to read.
Tabla* TablaLineas() {
  Tabla* t = TablaActualTransferencia;
  return t && t->Active() && !t->IsEmpty() && t->RecNo() > 0 ? t : nullptr;
}

void VaciarAsigProf(TAsigProf& r) {
  std::memset(&r, 0, sizeof r);
  r.Indice = r.NombreAsig = kNinguno;
  for (std::int32_t& p : r.Profesores) p = kNinguno;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Subject lines

void EscribirTablaAsig() {
  if (!DataMod) return;
  TwwTable& t = DataMod->TablaAsig;
  {
    CargandoTablas cargando;  // before a pending row of the grids is dropped
    t.Close();
    // Both components work on the same file, so both are closed before Reescribir empties it; only
    // TablaAsig is opened again here.
    DataMod->TablaAsigEstruct.Close();
  }
  Reescribir(t, [&] {
    int n = 0;
    for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
      const TAsignatura& a = Asignaturas[i];
      if (a.Indice < 0 || a.Indice >= CapAsignaturas) continue;
      // ObtenerReparto can return null, in which case there is no row number to keep.
      if (TRepartoAsig* r = ObtenerReparto(i)) r->N = i + 1;
      t.Append();
      EscribirFilaAsig(t, a, ++n);
      t.Post();
    }
  });
}

// Fills one line from the current row of TablaActualTransferencia and then writes the normalised
// values back to that row. The codes are resolved against the subject names, groups, teachers and
// rooms in the model, so those must be loaded first. If there is no row to read, the line keeps
// its contents.
void LeerFilaAsig(int ID) {
  if (!DataMod || ID < 0 || ID >= CapAsignaturas) return;
  Tabla* fila = TablaLineas();
  if (!fila) return;
  Tabla& t = *fila;
  TAsignatura& a = Asignaturas[ID];
  // The row number is taken before the line is cleared and lives in a separate record, so
  // VaciarLinea does not affect it.
  if (TRepartoAsig* r = ObtenerReparto(ID)) r->N = t.FieldByName("N").AsInteger();
  VaciarLinea(a);

  Copiar(a.ASIG, Campo(t, "ASIG"));
  a.Indice = ID;
  a.NombreAsig = BuscarNombreAsig(a.ASIG, -1);
  Copiar(a.GRUP, Campo(t, "GRUP"));
  a.Grupo = BuscarCodigo(FichasGrupos, NumGrupos, a.GRUP);
  if (a.Grupo >= kVarios) a.Grupo = kNinguno;  // a pattern names no group
  Copiar(a.PROF, Campo(t, "PROF"));
  // Any teacher code that begins with '*' means an indeterminate teacher and is not looked up.
  if (a.PROF[0] == '*') {
    a.Profesor = kVarios;
  } else {
    a.Profesor = BuscarCodigo(FichasProfesores, NumProfesores, a.PROF);
    if (a.Profesor >= kVarios) a.Profesor = kNinguno;
  }
  LeerAulas(t, a);
  Copiar(a.ACTIV, Campo(t, "ACTIV"));
  a.Actividad = BuscarNombreAsig(a.ACTIV, -1);
  // The row is normalised below even while a bulk read runs.
  DataMod->CargandoTablas = 0;

  a.EDIFICIO = Caracter(Campo(t, "EDIFICIO"));
  a.NALUM = static_cast<std::uint16_t>(NumeroEntre(Campo(t, "NALUM"), 0, 65535));
  Copiar(a.NHORAS, Campo(t, "NHORAS"));
  Copiar(a.SESI, Campo(t, "SESI"));
  a.TIPO = Caracter(Campo(t, "TIPO"));
  // The connection fields are text in the table; anything empty or out of range becomes kNinguno
  // in the model.
  a.NCON = NumeroConexion(Campo(t, "NCON"), 999);
  a.NCONFLEX = NumeroConexion(Campo(t, "NCONFLEX"), 999);
  a.NIVELCON = NumeroConexion(Campo(t, "NIVELCON"), 20);
  Copiar(a.SESICON, Campo(t, "SESICON"));
  LeerCodigos(Campo(t, "PREF"), a.CodigosPref);

  NumAsignaturas = std::max(NumAsignaturas, ID + 1);
  // Passing false keeps the two routines from calling each other without end: the line has just
  // been read and only the write-back remains.
  ActualizarFilaAsig(ID, false);
}

void ActualizarFilaAsig(int ID, bool releer) {
  // Leaves at once during loading or validation. This is why LeerFilaAsig clears the flag before
  // it calls here.
  if (!DataMod || DataMod->CargandoTablas || DataMod->Validando) return;
  if (ID < 0 || ID >= CapAsignaturas) return;
  if (releer) LeerFilaAsig(ID);
  Tabla* fila = TablaLineas();
  if (!fila) return;
  Tabla& t = *fila;
  const TAsignatura& a = Asignaturas[ID];
  // Set before Edit and held until after Post, so table events raised by this write that lead back
  // here return immediately.
  CargandoTablas cargando;
  t.Edit();
  EscribirNumerosLinea(t, a);
  // A connection number typed as "5" is stored as "005"; one out of range stays as typed.
  for (const auto& [campo, n] : {std::pair<const char*, int>{"NCON", a.NCON}, {"NCONFLEX", a.NCONFLEX}}) {
    // An empty field and an invalid number both arrive as kNinguno, so neither overwrites what the
    // user typed.
    if (n == kNinguno) continue;
    const std::string forma = NumeroSiEntre(n, "%03ld", 1, 999);
    // Only a differing text is written: "5" becomes "005", and "005" is left alone.
    if (Campo(t, campo) != forma) PonerTexto(t, campo, forma);
  }
  t.Post();
}

void LeerTablaAsig() {
  if (!DataMod) return;
  TwwTable& t = DataMod->TablaAsig;
  Abrir(t);
  EscribirPendientes(t);
  if (DataMod->TablaAsigEstruct.Active()) DataMod->TablaAsigEstruct.Refresh();
  // With no rows in the file, the lines in the model are kept; this return has to come before the
  // clearing loop.
  if (ArchivoVacio(t)) return;
  // The position is remembered only when this table was already the current one for transfers.
  const bool recordar = TablaActualTransferencia == &t;
  plataforma::Marca actual = recordar ? t.GetBookmark() : plataforma::Marca{};

  for (int i = 0; i < CapAsignaturas; ++i) VaciarLinea(Asignaturas[i]);
  {
    ControlesSuspendidos controles(t);
    // The filter is saved, emptied and switched off so that the loop visits every row and not just
    // those on display. It is restored and rebuilt after the last row has been read.
    if (ServiciosTransferencia.GuardarFiltroAsig) ServiciosTransferencia.GuardarFiltroAsig();
    if (ServiciosFiltroAsig.VaciarDialogoFiltro) ServiciosFiltroAsig.VaciarDialogoFiltro();
    t.SetFiltered(false);
    DataMod->TablaAsigEstruct.Close();
    NumAsignaturas = 0;
    // LeerFilaAsig reads through this pointer and not from t, so it must be set before the loop.
    // It stays on this table afterwards.
    TablaActualTransferencia = &t;
    // Normalising a row may move it in the current order: the rows are collected first.
    std::vector<plataforma::Marca> filas;
    for (t.First(); !t.Eof(); t.Next()) filas.push_back(t.GetBookmark());
    for (plataforma::Marca& fila : filas) {
      // A row that can no longer be reached by its bookmark is skipped.
      if (!t.GotoBookmark(fila)) continue;
      const int id = t.FieldByName("ID").AsInteger();
      if (id >= 0 && id < CapAsignaturas) LeerFilaAsig(id);
    }
    // Runs after the loop, when all the lines are in the model.
    AsignaClav();
    if (ServiciosTransferencia.RestaurarFiltroAsig) ServiciosTransferencia.RestaurarFiltroAsig();
    if (ServiciosTransferencia.ConstruirFiltroAsig) ServiciosTransferencia.ConstruirFiltroAsig();
    if (recordar) {
      t.GotoBookmark(actual);
      t.FreeBookmark(actual);
    }
  }
  CompletarAsigProf();
  if (ServiciosValidacion.ColocarMarcos) ServiciosValidacion.ColocarMarcos();
  // The structure table was closed before the rows were edited and opens on the finished file.
  DataMod->TablaAsigEstruct.Open();
}

// ---------------------------------------------------------------------------------------
// Teacher–subject rows

void EscribirTablaAsigProf() {
  if (!DataMod) return;
  TwwTable& t = DataMod->TablaAsigProf;
  t.Close();
  Reescribir(t, [&] {
    int n = 0;
    for (int i = 0; i < NumAsigProf && i < CapAsigProf; ++i) {
      const TAsigProf& r = AsigProfs[i];
      if (r.Indice < 0 || r.Indice >= CapAsigProf) continue;
      NumFilaAsigProf[r.Indice] = i + 1;
      t.Append();
      PonerEntero(t, "N", ++n);
      PonerEntero(t, "ID", r.Indice);
      PonerTexto(t, "ASIG", Texto(r.ASIG));
      PonerTexto(t, "NIVEL", Texto(r.NIVEL));
      PonerTexto(t, "CURSO", Texto(r.CURSO));
      // Array positions 0 to 9 correspond to fields PR1 to PR10 and NGR1 to NGR10. A zero group
      // count is stored as an empty field.
      for (int k = 0; k < kProfesoresFila; ++k) {
        PonerTexto(t, Numerado("PR", k + 1).c_str(), Texto(r.PR[k]));
        // NGR holds two digits.
        PonerTexto(t, Numerado("NGR", k + 1).c_str(),
                   NumeroSiEntre(std::min<int>(r.NGR[k], 99), "%ld", 1, 99));
      }
      t.Post();
    }
  });
}

void LeerFilaAsigProf(int ID) {
  if (!DataMod || ID < 0 || ID >= CapAsigProf) return;
  Tabla& t = DataMod->TablaAsigProf;
  if (!t.Active() || t.IsEmpty()) return;
  const std::string asig = Campo(t, "ASIG");
  // Rows without a subject, or with one of these two placeholders, are not loaded, and the record
  // with this ID is left untouched.
  if (asig.empty() || asig == "-" || asig == ".") return;

  TAsigProf& r = AsigProfs[ID];
  VaciarAsigProf(r);
  r.Indice = ID;
  NumFilaAsigProf[ID] = t.FieldByName("N").AsInteger();
  Copiar(r.ASIG, asig);
  r.NombreAsig = BuscarNombreAsig(r.ASIG, -1);
  Copiar(r.NIVEL, Campo(t, "NIVEL"));
  Copiar(r.CURSO, Campo(t, "CURSO"));
  for (int k = 0; k < kProfesoresFila; ++k) {
    const std::string codigo = Campo(t, Numerado("PR", k + 1).c_str());
    // A lone "*" is dropped and the place is treated as empty.
    Copiar(r.PR[k], codigo == "*" ? std::string() : codigo);
    // Only a teacher with exactly that code counts; a pattern names none.
    const int p = BuscarCodigo(FichasProfesores, NumProfesores, r.PR[k]);
    // Both "several" and "none" are at or above kVarios. Such a place keeps its code text, but its
    // teacher stays kNinguno and its group count 0.
    if (p >= kVarios) continue;
    r.Profesores[k] = p;
    r.NGR[k] = static_cast<std::uint8_t>(NumeroEntre(Campo(t, Numerado("NGR", k + 1).c_str()), 0, 255));
  }
  NumAsigProf = std::max(NumAsigProf, ID + 1);
}

void LeerTablaAsigProf() {
  if (!DataMod) return;
  TwwTable& t = DataMod->TablaAsigProf;
  Abrir(t);
  plataforma::Marca actual = t.GetBookmark();
  // Cleared up front because the row reader skips some rows, and their records must not keep old
  // data.
  for (int i = 0; i < CapAsigProf; ++i) VaciarAsigProf(AsigProfs[i]);
  {
    ControlesSuspendidos controles(t);
    NumAsigProf = 0;
    // No range test is needed here: LeerFilaAsigProf rejects an ID outside the array.
    for (t.First(); !t.Eof(); t.Next()) LeerFilaAsigProf(t.FieldByName("ID").AsInteger());
    t.GotoBookmark(actual);
    t.FreeBookmark(actual);
  }
  ComprobarAsigProf();
  if (ServiciosValidacion.ColocarMarcos) ServiciosValidacion.ColocarMarcos();
}

// ---------------------------------------------------------------------------------------
// Connections

void EscribirTablaConex() {
  if (!DataMod) return;
  TwwTable& t = DataMod->TablaConex;
  t.Close();
  Reescribir(t, [&] {
    // The two pointers are part of the condition, so if either array is missing the table simply
    // ends up empty.
    for (int c = 0; c < CapConexiones && Conexiones && RefConexiones; ++c) {
      // A connection without a list is not in use and gets no row.
      if (!RefConexiones[c].Lista) continue;
      TConexion& x = Conexiones[c];
      // As with subject names, missing colours and styles are completed in the model itself, so
      // later users see the same values as the table.
      if (x.Color >= kMaxColor) x.Color = ColorConexion(c);
      if (x.EstiloFondo >= kEstilos) x.EstiloFondo = 0;
      if (x.ColorTexto >= kMaxColor) x.ColorTexto = 0;
      t.Append();
      PonerTexto(t, "ABREV", NumeroSiEntre(c, "%03ld", 0, 999));
      PonerTexto(t, "COLORFONDO", std::to_string(x.Color));
      PonerEntero(t, "ESTILOFOND", x.EstiloFondo);
      PonerTexto(t, "COLORFUENT", std::to_string(x.ColorTexto));
      t.Post();
    }
  });
  // The callback learns whether any connection was written, so it can show or hide the grid.
  if (ServiciosTransferencia.MostrarRejillaConex) ServiciosTransferencia.MostrarRejillaConex(!t.IsEmpty());
}

// ---------------------------------------------------------------------------------------
// Key filter of the line grids

void DBGridAsigKeyPress(const char* campo, char& tecla) {
  constexpr char kRetroceso = 8;
  // Backspace must pass, or digits-only fields could not be corrected from the keyboard.
  if (tecla == kRetroceso || !campo) return;
  const std::string c = campo;
  const bool digito = tecla >= '0' && tecla <= '9';
  std::string admitidos;  // besides the digits
  // The empty branch is deliberate: these fields add nothing to the digits, whereas the final else
  // would let every key through.
  if (c == "NALUM" || c == "NCON" || c == "NCONFLEX") {
  } else if (c == "NHORAS") {
    admitidos = "\"";
  } else if (c == "SESI") {
    admitidos = "\".";
  } else if (c == "SESICON") {
    admitidos = "\".()";
  } else {
    return;  // any other field takes every key
  }
  if (!digito && admitidos.find(tecla) == std::string::npos) {
    // A key set to 0 is how the caller is told to discard it.
    tecla = 0;
    return;
  }
  // Only fields that admit the quote get this far, so in NHORAS, SESI and SESICON a typed quote is
  // stored as the kMedia character.
  if (tecla == '"') tecla = kMedia;
}

// ---------------------------------------------------------------------------------------

void InstalarTransferencia() {
  // Connects these routines to the hooks of DataMod, so it has effect only once DataMod exists.
  // Called earlier, it does nothing and has to be called again.
  if (!DataMod) return;
  TGanchosMarcoDatos& m = DataMod->Marco;
  m.EscribirTablaAsig = EscribirTablaAsig;
  m.EscribirTablaAsigProf = EscribirTablaAsigProf;
  m.LeerFilaProf = LeerFilaProf;
  m.LeerFilaGrup = LeerFilaGrup;
  m.LeerFilaAula = LeerFilaAula;
}
