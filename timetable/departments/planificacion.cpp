/*
 * Moves planning records between the array AsigDeparts and TablaAsigDepart, and filters, totals
 * and marks the rows of that table. Reading places a row at the array position given by its ID,
 * and writing stores that index again, so gaps between records survive a round trip. The totals
 * and the marking visit just the rows the filter lets through, so FiltrarDepartamento has to run
 * before them when one department is meant. Edits made in the table reach the model when
 * LeerTablaAsigDepart runs, and changes in the model reach the table through
 * EscribirTablaAsigDepart.
 */
#include "timetable/departments/planificacion.h"

#include <algorithm>
#include <cstring>

#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/data/estados.h"
#include "timetable/tables/modulo.h"

using plataforma::Condicion;
using plataforma::Tabla;
using namespace transferencia;

int LineaAsigDepart[CapAsigDepart];
TServiciosDepart ServiciosDepart;

void VaciarErroresDepart() {
  if (ServiciosDepart.VaciarErrores) ServiciosDepart.VaciarErrores();
  else ::VaciarErrores();
}

void ColocarMarcosDepart() {
  if (ServiciosDepart.ColocarMarcos) ServiciosDepart.ColocarMarcos();
}

namespace {

constexpr int kSlots = 10;

std::string Numerado(const char* prefijo, int k) { return prefijo + std::to_string(k); }

bool EsMarcador(const std::string& asig) { return asig.empty() || asig == "-" || asig == "."; }

}  // namespace

void VaciarAsigDepart(TAsigDepart& r) {
  // Zeroing the whole struct also clears the bytes behind each text, which lets two records be
  // compared with memcmp. The indices come afterwards because 0 is a valid index and can't mean
  // "none".
  std::memset(&r, 0, sizeof r);
  r.Indice = r.NombreAsig = kNinguno;
  for (int& p : r.Profesores) p = kNinguno;
}

void LeerFilaAsigDepart(int ID) {
  if (!DataMod || ID < 0 || ID >= CapAsigDepart) return;
  Tabla& t = DataMod->TablaAsigDepart;
  if (!t.Active() || t.IsEmpty()) return;
  const std::string asig = Campo(t, "ASIG");
  // Leaves before the record is cleared, so a placeholder row does not disturb what the record
  // already holds.
  if (EsMarcador(asig)) return;

  TAsigDepart& r = AsigDeparts[ID];
  VaciarAsigDepart(r);
  r.Indice = ID;
  LineaAsigDepart[ID] = t.FieldByName("N").AsInteger();
  r.MARCA = t.FieldByName("MARCA").AsBoolean() ? 1 : 0;
  Copiar(r.DEPART, Campo(t, "DEPART"));
  Copiar(r.ASIG, asig);
  r.NombreAsig = BuscarNombreAsig(r.ASIG, -1);
  Copiar(r.NIVEL, Campo(t, "NIVEL"));
  Copiar(r.CURSO, Campo(t, "CURSO"));
  Copiar(r.NHORAS, Campo(t, "NHORAS"));
  Copiar(r.SESI, Campo(t, "SESI"));
  r.TIPO = Caracter(Campo(t, "TIPO"));
  r.NGRUPOS = t.FieldByName("NGRUPOS").AsInteger();
  // The table holds exact hours and the model whole ones: 7.5 becomes 7.
  r.THORAS = static_cast<std::int32_t>(t.FieldByName("THORAS").AsFloat());
  Copiar(r.GRUPOS, Campo(t, "GRUPOS"));
  r.PROFINDET = t.FieldByName("PROFINDET").AsBoolean() ? 1 : 0;
  for (int k = 0; k < kSlots; ++k) {
    Copiar(r.PR[k], Campo(t, Numerado("PR", k + 1).c_str()));
    const int p = BuscarCodigo(FichasProfesores, NumProfesores, r.PR[k]);
    // A code that names no teacher keeps its text in PR but leaves the index at kNinguno and NGR
    // and GR empty. A pattern such as "PX*" gives kVarios and is read in full.
    if (p == kNinguno) continue;
    r.Profesores[k] = p;
    const std::string ngr = Campo(t, Numerado("NGR", k + 1).c_str());
    r.NGR[k] = ngr.empty() ? 0 : CadenaAEntero(ngr.c_str());
    Copiar(r.GR[k], Campo(t, Numerado("GR", k + 1).c_str()));
  }
  // One past the highest ID read, not a count of records: rows with IDs 0 and 3 give 4.
  NumAsigDepart = std::max(NumAsigDepart, ID + 1);
}

void LeerTablaAsigDepart() {
  if (!DataMod) return;
  TwwTable& t = DataMod->TablaAsigDepart;
  Abrir(t);
  EscribirPendientes(t);
  const plataforma::Marca actual = t.GetBookmark();
  for (int i = 0; i < CapAsigDepart; ++i) VaciarAsigDepart(AsigDeparts[i]);
  {
    ControlesSuspendidos controles(t);
    const bool filtrada = t.Filtered();
    // Lifted so that rows of the other departments are read too. It is put back before the
    // bookmark is used.
    t.SetFiltered(false);
    NumAsigDepart = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      const int id = t.FieldByName("ID").AsInteger();
      if (id >= 0 && id < CapAsigDepart) LeerFilaAsigDepart(id);
    }
    t.SetFiltered(filtrada);
    t.GotoBookmark(actual);
  }
  ColocarMarcosDepart();
}

void EscribirTablaAsigDepart() {
  if (!DataMod) return;
  TwwTable& t = DataMod->TablaAsigDepart;
  t.Close();
  Reescribir(t, [&] {
    int n = 1;
    // N counts the rows written while ID keeps the array position: records 0 and 3 become N 1 and
    // 2 with IDs 0 and 3.
    for (int i = 0; i < NumAsigDepart && i < CapAsigDepart; ++i) {
      const TAsigDepart& r = AsigDeparts[i];
      if (r.Indice == kNinguno) continue;
      t.Append();
      PonerEntero(t, "N", n++);
      PonerEntero(t, "ID", r.Indice);
      PonerTexto(t, "DEPART", Texto(r.DEPART));
      t.FieldByName("MARCA").SetAsBoolean(r.MARCA == 1);
      PonerTexto(t, "ASIG", Texto(r.ASIG));
      PonerTexto(t, "NIVEL", Texto(r.NIVEL));
      PonerTexto(t, "CURSO", Texto(r.CURSO));
      PonerTexto(t, "NHORAS", Texto(r.NHORAS));
      PonerTexto(t, "SESI", Texto(r.SESI));
      PonerTexto(t, "TIPO", TextoDe(r.TIPO));
      PonerEntero(t, "NGRUPOS", r.NGRUPOS);
      // Writes whole hours; the halves return when CalcularTotalesDepart sets THORAS again.
      t.FieldByName("THORAS").SetAsInteger(r.THORAS);
      PonerTexto(t, "GRUPOS", Texto(r.GRUPOS));
      t.FieldByName("PROFINDET").SetAsBoolean(r.PROFINDET == 1);
      for (int k = 0; k < kSlots; ++k) {
        PonerTexto(t, Numerado("PR", k + 1).c_str(), Texto(r.PR[k]));
        // NGR holds two characters.
        PonerTexto(t, Numerado("NGR", k + 1).c_str(), std::to_string(std::clamp(r.NGR[k], -9, 99)));
        PonerTexto(t, Numerado("GR", k + 1).c_str(), Texto(r.GR[k]));
      }
      t.Post();
    }
  });
}

void RestringirADepartamento(Tabla& t, const std::string& departamento) {
  t.SetFiltered(false);
  // Empties the filter function, the other kind of filter a table takes, so that the DEPART
  // condition alone decides.
  t.SetFilter(std::function<bool(Tabla&)>{});
  t.SetFilter({Condicion{"DEPART", Condicion::Operador::Igual, plataforma::Valor(departamento), false}});
  t.SetFiltered(true);
}

void FiltrarDepartamento(const std::string& departamento) {
  if (!DataMod) return;
  RestringirADepartamento(DataMod->TablaAsigDepart, departamento);
  RestringirADepartamento(DataMod->TablaProfList, departamento);
}

TTotalesDepart CalcularTotalesDepart(const std::string& departamento) {
  TTotalesDepart totales;
  if (!DataMod) return totales;
  {
    // A table object of its own, so that counting does not move the current row of the tables in
    // DataMod.
    Tabla prof("TEMPOX", "PROF");
    prof.Open();
    for (prof.First(); !prof.Eof(); prof.Next())
      if (Campo(prof, "DEPART") == departamento) ++totales.profesores;
  }
  TwwTable& t = DataMod->TablaAsigDepart;
  Abrir(t);
  EscribirPendientes(t);
  const plataforma::Marca actual = t.GetBookmark();
  ControlesSuspendidos controles(t);
  for (t.First(); !t.Eof(); t.Next()) {
    // LeerHoras counts half hours, hence the 0.5 below: "2½" gives 5, and 3 groups make 3 × 5 ×
    // 0.5 = 7.5 hours.
    const int h = LeerHoras(Campo(t, "NHORAS").c_str());
    t.Edit();
    const double horas = t.FieldByName("NGRUPOS").AsInteger() * h * 0.5;
    t.FieldByName("THORAS").SetAsFloat(horas);
    t.Post();
    totales.horas += static_cast<float>(horas);
  }
  t.GotoBookmark(actual);
  return totales;
}

void MarcarTodasDepart(bool activa) {
  if (!DataMod) return;
  TwwTable& t = DataMod->TablaAsigDepart;
  Abrir(t);
  EscribirPendientes(t);
  // The current row is not kept here, unlike in the totals: the table ends on its first row.
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.FieldByName("MARCA").SetAsBoolean(activa);
    t.Post();
  }
  t.First();
}
