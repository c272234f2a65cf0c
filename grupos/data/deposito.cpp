/*
 * Keeps the last deleted row in a table called deposito, in the same database as the table it came
 * from, so that it can be put back. SuprimirLinea prepares that table, copies the row and deletes
 * the original; RecuperarLinea inserts the copy again. Fields are matched by position, so both
 * depend on the two tables having the same structure.
 */
#include "grupos/data/deposito.h"

#include <vector>

#include "platform/rutas.h"

using plataforma::Campo;
using plataforma::Tabla;
using plataforma::TipoCampo;

namespace {

std::vector<Campo*> CamposDatos(Tabla& t) {
  std::vector<Campo*> campos;
  for (int i = 0; i < t.FieldCount(); ++i)
    if (t.Fields(i).Tipo() == Campo::Clase::Datos) campos.push_back(&t.Fields(i));
  return campos;
}

// Every data field of the current row of origen into the row being edited in destino, by
// position.
void CopiarCampos(Tabla& origen, Tabla& destino) {
  std::vector<Campo*> o = CamposDatos(origen), d = CamposDatos(destino);
  for (std::size_t i = 0; i < o.size() && i < d.size(); ++i) d[i]->SetValue(o[i]->Value());
}

}  // namespace

// Names are not compared: two tables whose data fields agree in number, type and size, in order,
// count as equal.
bool EstructuraDistinta(Tabla& a, Tabla& b) {
  std::vector<Campo*> ca = CamposDatos(a), cb = CamposDatos(b);
  if (ca.size() != cb.size()) return true;
  for (std::size_t i = 0; i < ca.size(); ++i)
    if (ca[i]->DataType() != cb[i]->DataType() || ca[i]->Size() != cb[i]->Size()) return true;
  return false;
}

void TDeposito::PrepararDeposito(Tabla& actual) {
  if (!tabla_) tabla_ = std::make_unique<Tabla>();
  tabla_->Close();
  tabla_->DatabaseName = actual.DatabaseName;
  tabla_->TableName = "deposito";
  const std::string archivo =
      plataforma::UnirRuta(plataforma::CarpetaBasedatos(actual.DatabaseName), "deposito.dbf");
  // An existing deposit is reused only if its structure matches; one left by a table of another
  // shape is created again.
  bool rehacer = !plataforma::ExisteArchivo(archivo);
  if (!rehacer) {
    tabla_->Open();
    rehacer = EstructuraDistinta(*tabla_, actual);
    tabla_->Close();
  }
  if (rehacer) {
    tabla_->FieldDefs.clear();
    tabla_->IndexDefs.clear();
    for (Campo* c : CamposDatos(actual))
      tabla_->FieldDefs.push_back({c->FieldName(), c->DataType(), c->DataType() == TipoCampo::String ? c->Size() : 0});
    tabla_->CreateTable();
  }
  // Emptying it each time means the deposit holds one row at most, the latest deletion.
  tabla_->EmptyTable();
  tabla_->Open();
}

bool TDeposito::SuprimirLinea(Tabla& actual) {
  if (actual.IsEmpty()) return false;
  PrepararDeposito(actual);
  actual.DisableControls();
  try {
    // The copy is posted before the row is deleted, so an error while copying leaves the original
    // in place.
    tabla_->Append();
    CopiarCampos(actual, *tabla_);
    tabla_->Post();
    actual.Delete();
  } catch (...) {
    actual.EnableControls();
    throw;
  }
  actual.EnableControls();
  hayLinea_ = true;
  return true;
}

bool TDeposito::RecuperarLinea(Tabla& actual, int nLinea) {
  if (!hayLinea_ || !tabla_ || !tabla_->Active() || EstructuraDistinta(actual, *tabla_)) return false;
  tabla_->First();
  if (tabla_->Eof()) return false;
  // The stored row is renumbered first, so the copy inserted below already carries nLinea.
  if (Campo* n = tabla_->FindField("N")) {
    tabla_->Edit();
    n->SetAsInteger(nLinea);
    tabla_->Post();
  }
  actual.Insert();
  CopiarCampos(*tabla_, actual);
  actual.Post();
  actual.Refresh();
  // The deposit keeps its row and hayLinea_ stays set, so another call can insert it again.
  return true;
}
