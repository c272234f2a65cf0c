/*
 * Stages teachers or rooms in a temporary table and writes them back to the working one.
 * PrepararAltas fills the staging table from the working table, AnadirBloqueAltas appends
 * generated rows to it, and EscribirAltas edits or appends working rows by matching ABREV. The
 * kind passed in selects the tables, field list, model array and capacity, so one session must use
 * the same kind throughout. The model is read only to find free record numbers and is not changed
 * here.
 */
#include "timetable/departments/altas.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/dialogos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/tables/modulo.h"

using plataforma::Tabla;
using plataforma::Valor;

namespace {

constexpr int kLargoAbrev = 4;

// N and ID are absent on purpose: copying onto an existing row must keep its number and its model
// record. FilaSinEscribir tests the same list, so a field added here also counts as typed content.
const std::vector<const char*>& CamposCopiados(TipoAltas tipo) {
  static const std::vector<const char*> profesores = {"ABREV", "NOMBRE",  "DEPART", "MAXHDIA",
                                                      "MINHDIA", "PREF", "CUAD1",  "CUAD2"};
  static const std::vector<const char*> aulas = {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM",
                                                 "PREF",  "CUAD1",  "CUAD2"};
  return tipo == TipoAltas::Profesores ? profesores : aulas;
}

TEntidad* Fichas(TipoAltas tipo) { return tipo == TipoAltas::Profesores ? FichasProfesores : FichasAulas; }
int Capacidad(TipoAltas tipo) { return tipo == TipoAltas::Profesores ? CapProfesores : CapAulas; }

void CopiarFila(TipoAltas tipo, Tabla& origen, Tabla& destino) {
  for (const char* campo : CamposCopiados(tipo))
    destino.FieldByName(campo).SetValue(origen.FieldByName(campo).Value());
}

// A row inserted and never typed: every field OK copies is empty. It holds no teacher or
// room and is left out of the working table.
bool FilaSinEscribir(TipoAltas tipo, Tabla& t) {
  for (const char* campo : CamposCopiados(tipo)) {
    const plataforma::Campo& c = t.FieldByName(campo);
    if (!c.IsNull() && !c.AsString().empty()) return false;
  }
  return true;
}

// A cursor of its own on the file of a component, ordered by ABREV.
struct CursorAbrev : Tabla {
  // The search needs its own handle, because looking up a code through the component would move
  // its current row and change its index.
  explicit CursorAbrev(const Tabla& componente) : Tabla(componente.DatabaseName, componente.TableName) {
    Open();
    SetIndexName("ABREV");
  }
  // On success the cursor stays on the row found; EscribirAltas relies on that to edit it straight
  // away.
  bool Tiene(const std::string& abrev) { return FindKey({Valor(abrev)}); }
};

}  // namespace

TwwTable& TablaAltas(TipoAltas tipo) {
  return tipo == TipoAltas::Profesores ? DataMod->TablaProf : DataMod->TablaAula;
}
TwwTable& TablaAltasTemp(TipoAltas tipo) {
  return tipo == TipoAltas::Profesores ? DataMod->TablaProfTemp : DataMod->TablaAulaTemp;
}

void PrepararAltas(TipoAltas tipo) {
  if (!DataMod) return;
  if (tipo == TipoAltas::Profesores) transferencia::Abrir(DataMod->TablaDepart);
  TwwTable& trabajo = TablaAltas(tipo);
  transferencia::Abrir(trabajo);
  if (trabajo.RecordCount() == 1) {
    trabajo.First();
    if (trabajo.FieldByName("NOMBRE").AsString().empty()) {
      try {
        trabajo.Delete();
      } catch (const plataforma::AbortoSilencioso&) {
        // The table's event kept the row.
      }
    }
  }
  TwwTable& temp = TablaAltasTemp(tipo);
  transferencia::Abrir(temp);
  temp.First();
  while (!temp.IsEmpty()) temp.Delete();
  const int capacidad = Capacidad(tipo);
  transferencia::ControlesSuspendidos controles(trabajo);
  // The copy walks the working component itself, so its row is remembered here and restored after
  // the loop.
  const plataforma::Marca actual = trabajo.GetBookmark();
  for (trabajo.First(); !trabajo.Eof() && temp.RecordCount() < capacidad; trabajo.Next()) {
    temp.Append();
    CopiarFila(tipo, trabajo, temp);
    temp.Post();
  }
  trabajo.GotoBookmark(actual);
  temp.First();
}

int AnadirBloqueAltas(TipoAltas tipo, const TBloqueAltas& b) {
  if (!DataMod || b.numero < 1) return 0;
  TwwTable& temp = TablaAltasTemp(tipo);
  transferencia::Abrir(temp);
  CursorAbrev trabajo(TablaAltas(tipo));
  CursorAbrev staging(temp);
  int anadidas = 0;
  for (int k = 0; k < b.numero; ++k) {
    int n = 1;
    std::string abrev;
    // The search restarts at 1 for each row, so gaps are filled: with P01 and P03 taken, a block
    // of two gives P02 and P04. An overlong code also ends it, before either table is asked.
    for (;; ++n) {
      char numero[16];
      // Two digits at least means that a three-letter prefix already makes five characters at n =
      // 1 and adds no row.
      std::snprintf(numero, sizeof numero, "%02d", n);
      abrev = b.abrev + numero;
      if (abrev.size() > kLargoAbrev || (!trabajo.Tiene(abrev) && !staging.Tiene(abrev))) break;
    }
    if (abrev.size() > kLargoAbrev) {
      char texto[kLongitudMensaje];
      TextoIdioma("SAbrevLarga4", "La abreviatura %s no cabe en 4 caracteres: el bloque se detiene aquí.", texto);
      char mensaje[kLongitudMensaje + 16];
      std::snprintf(mensaje, sizeof mensaje, texto, abrev.c_str());
      plataforma::MostrarMensaje(mensaje, TituloAtencion, plataforma::Icono::Aviso);
      break;
    }
    temp.Append();
    temp.FieldByName("ABREV").SetAsString(abrev);
    temp.FieldByName("NOMBRE").SetAsString(b.nombre + " " + std::to_string(n));
    if (tipo == TipoAltas::Profesores) {
      temp.FieldByName("DEPART").SetAsString(b.depart);
      temp.FieldByName("MAXHDIA").SetAsInteger(MaxHorasProfDia);
      temp.FieldByName("MINHDIA").SetAsInteger(MinHorasProfDia);
    } else {
      temp.FieldByName("EDIFICIO").SetAsString(b.edificio);
      temp.FieldByName("MAXALUM").SetAsInteger(b.maxAlum);
    }
    temp.FieldByName("CUAD1").SetAsString(std::string(200, '.'));
    temp.FieldByName("CUAD2").SetAsString(std::string(200, '.'));
    temp.FieldByName("PREF").SetAsString("");
    // Posting before the next turn lets the staging cursor find this code, so the following row
    // gets another number.
    temp.Post();
    ++anadidas;
  }
  return anadidas;
}

int EscribirAltas(TipoAltas tipo) {
  if (!DataMod) return 0;
  TwwTable& temp = TablaAltasTemp(tipo);
  transferencia::Abrir(temp);
  // A row still being typed is posted first, or the loop would not see its last values.
  transferencia::EscribirPendientes(temp);
  CursorAbrev trabajo(TablaAltas(tipo));
  const TEntidad* fichas = Fichas(tipo);
  const int capacidad = Capacidad(tipo);
  std::vector<int> dados;  // records given out by this OK
  int escritas = 0;
  transferencia::CargandoTablas cargando;
  temp.SetIndexName("ABREV");
  for (temp.First(); !temp.Eof(); temp.Next()) {
    if (FilaSinEscribir(tipo, temp)) continue;
    if (trabajo.RecordCount() >= capacidad) break;
    if (trabajo.Tiene(temp.FieldByName("ABREV").AsString())) {
      trabajo.Edit();
    } else {
      int i = 0;
      // The model is not updated during the loop, so Indice alone would offer the same record
      // again. With records 0 and 1 in use, the first new row takes 2 and the second 3.
      while (i < capacidad &&
             (fichas[i].Indice != kNinguno || std::find(dados.begin(), dados.end(), i) != dados.end()))
        ++i;
      if (i >= capacidad) break;
      dados.push_back(i);
      // Taken before Append so that the new row is not counted: with 7 rows present the value is
      // 80.
      const int n = (trabajo.RecordCount() + 1) * 10;
      trabajo.Append();
      trabajo.FieldByName("N").SetAsInteger(n);
      trabajo.FieldByName("ID").SetAsInteger(i);
    }
    try {
      CopiarFila(tipo, temp, trabajo);
      trabajo.Post();
    } catch (...) {
      // The unfinished row is dropped before the error goes on to the caller; rows already posted
      // stay.
      trabajo.Cancel();
      throw;
    }
    ++escritas;
  }
  return escritas;
}
