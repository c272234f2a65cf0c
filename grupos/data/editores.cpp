/*
 * Applies bulk rules to the dBASE tables by walking rows and storing each change with Edit, field
 * writes and Post. The functions that take a course key open their own tables and narrow them to
 * that course; those that take a Tabla work on the table handed in, through CadaFila, and leave it
 * on its first row. ClasificarAsignaturas sets TIPO, and CapacidadesAlCerrar and PropagarBloque
 * then choose their rows by it, so they depend on that classification being up to date.
 */
#include "grupos/data/editores.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "grupos/data/tablas.h"

using plataforma::Marca;
using plataforma::Tabla;

namespace {

// An empty string counts as blank too, since find_first_not_of finds nothing in it.
bool Vacio(const std::string& texto) { return texto.find_first_not_of(' ') == std::string::npos; }

// Changes every row in view, one by one (the rows are taken first, so a change of the
// order does not skip any), with the observers silent; the table ends on its first row.
void CadaFila(Tabla& t, const std::function<void(Tabla&)>& cambio) {
  std::vector<Marca> filas;
  for (int i = 0; i < t.RowCount(); ++i) filas.push_back(t.BookmarkAt(i));
  t.DisableControls();
  try {
    for (const Marca& m : filas) {
      // A row that can no longer be reached by its bookmark is passed over, so cambio never runs
      // on the wrong row.
      if (!t.GotoBookmark(m)) continue;
      t.Edit();
      cambio(t);
      t.Post();
    }
  } catch (...) {
    // The observers are switched on again before the exception goes on; otherwise they would stay
    // silent after a failed change.
    t.EnableControls();
    throw;
  }
  t.EnableControls();
  t.First();
}

bool TieneAsignatura(Tabla& alum, const std::string& asig) {
  for (int k = 1; k <= 20; ++k)
    if (alum.FieldByName(Campo("ASIG", k)).AsString() == asig) return true;
  return false;
}

}  // namespace

void RenumerarTabla(const char* tabla, const char* indice, const std::string& tnc) {
  TTablaGrupos t(tabla, indice);
  // Without a course key no filter is set and the numbering runs through the whole table.
  if (!tnc.empty()) t.FiltrarCurso(tnc);
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.Poner("N", ++n);
    t.Post();
  }
}

// The base is read before the blank subjects are deleted, so their N still counts. With a highest
// N of 7 and two subjects to append, these get 8 and 9 and the result is 9, even though the
// optional rows are renumbered from 1 afterwards.
int ClasificarAsignaturas(const std::string& tnc) {
  int base = 0;
  {
    TTablaGrupos asigcur("asigcur", "N");
    asigcur.FiltrarCurso(tnc);
    if (!asigcur.IsEmpty()) {
      asigcur.Last();
      base = asigcur.Ent("N");
    }
  }
  {
    TTablaGrupos asigcur("asigcur");
    // The blank rows are noted first and deleted afterwards, so that a deletion cannot disturb the
    // walk that looks for them.
    std::vector<Marca> blancas;
    for (asigcur.First(); !asigcur.Eof(); asigcur.Next())
      if (Vacio(asigcur.Txt("ASIG"))) blancas.push_back(asigcur.GetBookmark());
    for (const Marca& m : blancas)
      if (asigcur.GotoBookmark(m)) asigcur.Delete();
  }

  // The subjects the course's students use, in order of first appearance, and those every
  // one of them has; annulled students are not looked at.
  std::vector<std::string> usadas;
  std::set<std::string> comunes;
  TTablaGrupos alum("alum");
  alum.FiltrarCurso(tnc);
  TTablaGrupos asigcur("asigcur", "ASIG");
  asigcur.FiltrarCurso(tnc);
  // With no students to judge by, the subjects already listed count as used and comunes stays
  // empty, so they all end as optional (1), not as unused (3).
  if (alum.IsEmpty()) {
    for (asigcur.First(); !asigcur.Eof(); asigcur.Next()) usadas.push_back(asigcur.Txt("ASIG"));
  } else {
    bool primero = true;
    for (alum.First(); !alum.Eof(); alum.Next()) {
      if (alum.Log("ANULAR")) continue;
      std::set<std::string> propias;
      for (int k = 1; k <= 20; ++k) {
        const std::string a = alum.Txt(Campo("ASIG", k));
        if (a.empty()) continue;
        propias.insert(a);
        if (std::find(usadas.begin(), usadas.end(), a) == usadas.end()) usadas.push_back(a);
      }
      // The first student's subjects start the common set and each later student can only reduce
      // it: {MAT, LEN, ING} followed by {MAT, LEN, FRA} leaves {MAT, LEN}. A student without
      // subjects empties it.
      if (primero) {
        comunes = propias;
        primero = false;
      } else {
        std::set<std::string> quedan;
        for (const std::string& a : comunes)
          if (propias.count(a)) quedan.insert(a);
        comunes.swap(quedan);
      }
    }
  }

  for (const std::string& a : usadas) {
    if (asigcur.Locate("ASIG", {a})) continue;
    asigcur.Append();
    asigcur.Poner("TNC", tnc);
    asigcur.Poner("N", ++base);
    asigcur.Poner("ASIG", a);
    asigcur.FieldByName("HORAS").SetAsFloat(0);
    asigcur.PonerLogico("CUENTA", true);
    asigcur.PonerLogico("MOSTRAR", true);
    asigcur.Poner("TIPO", 1);
    asigcur.Post();
  }

  int n = 0;
  for (asigcur.First(); !asigcur.Eof(); asigcur.Next()) {
    const std::string a = asigcur.Txt("ASIG");
    const bool usada = std::find(usadas.begin(), usadas.end(), a) != usadas.end();
    // Common is tested first because a common subject is also in usadas and would otherwise come
    // out as optional.
    const int tipo = comunes.count(a) ? 2 : usada ? 1 : 3;
    asigcur.Edit();
    asigcur.Poner("TIPO", tipo);
    if (tipo == 1) asigcur.Poner("N", ++n);
    asigcur.Post();
  }
  return base;
}

// The -1 keeps a missing course apart from one whose NGRUP is 0.
int GruposDelCurso(const std::string& tnc) {
  TTablaGrupos cursos("cursos", "TNC");
  return cursos.FindKey({tnc}) ? cursos.Ent("NGRUP") : -1;
}

void CapacidadesAlCerrar(const std::string& tnc, int ngrup) {
  TTablaGrupos asigcur("asigcur");
  asigcur.FiltrarCurso(tnc);
  for (asigcur.First(); !asigcur.Eof(); asigcur.Next()) {
    const int tipo = asigcur.Ent("TIPO");
    // Optional subjects (TIPO 1) keep the values they have.
    if (tipo != 2 && tipo != 3) continue;
    asigcur.Edit();
    asigcur.Poner("NDIV", ngrup);
    asigcur.Poner("MAXALUM", 0);
    asigcur.Poner("NPROF", ngrup);
    asigcur.Post();
  }
}

void PropagarBloque(const std::string& tnc, int blopt, const char* campo, const plataforma::Valor& valor) {
  if (blopt == 0) return;
  TTablaGrupos asigcur("asigcur");
  asigcur.FiltrarCurso(tnc);
  for (asigcur.First(); !asigcur.Eof(); asigcur.Next()) {
    if (asigcur.Ent("TIPO") != 1 || asigcur.Ent("BLOPT") != blopt) continue;
    asigcur.Edit();
    asigcur.FieldByName(campo).SetValue(valor);
    asigcur.Post();
  }
}

void LimpiarGruposYDivisiones(Tabla& alum) {
  CadaFila(alum, [](Tabla& t) {
    t.FieldByName("GRUPO").SetAsString("");
    for (int k = 1; k <= 20; ++k) t.FieldByName(Campo("DIV", k)).SetAsString("");
  });
}

void LimpiarAnular(Tabla& alum) {
  CadaFila(alum, [](Tabla& t) { t.FieldByName("ANULAR").SetAsBoolean(false); });
}

void InvertirAnular(Tabla& alum) {
  CadaFila(alum, [](Tabla& t) { t.FieldByName("ANULAR").SetAsBoolean(!t.FieldByName("ANULAR").AsBoolean()); });
}

// The mark is only set, never cleared, so calls with different subjects add up.
void AnularConAsignatura(Tabla& alum, const std::string& asig) {
  if (asig.empty()) return;
  CadaFila(alum, [&asig](Tabla& t) {
    if (TieneAsignatura(t, asig)) t.FieldByName("ANULAR").SetAsBoolean(true);
  });
}
