/*
 * Builds the description of one table per call: its name, its fields and its index tags, returned
 * by value for the caller to keep or change. Nothing here opens or creates a table, and the
 * layouts share no changeable state. Small builders fix the type of each field, so a layout reads
 * as a list in record order. Layouts with numbered columns start from a fixed part and append the
 * rest in loops, which makes the loop order part of the record layout.
 */
#include "timetable/tables/esquemas.h"

#include <cstdio>
#include <initializer_list>

using plataforma::DefCampo;
using plataforma::DefIndice;
using plataforma::TipoCampo;

namespace {

// Only text fields pass a width; the four builders below leave that member at the initial value
// DefCampo gives it.
DefCampo Texto(const char* nombre, int ancho) { return {nombre, TipoCampo::String, ancho}; }
DefCampo Corto(const char* nombre) { return {nombre, TipoCampo::SmallInt}; }
DefCampo Entero(const char* nombre) { return {nombre, TipoCampo::Integer}; }
DefCampo Real(const char* nombre) { return {nombre, TipoCampo::Float}; }
DefCampo Logico(const char* nombre) { return {nombre, TipoCampo::Boolean}; }

// Ascending tags, each named after its key field.
std::vector<DefIndice> Indices(std::initializer_list<const char*> campos) {
  std::vector<DefIndice> indices;
  // The same word serves as tag name and as key expression, and false means ascending: "ABREV"
  // gives a tag ABREV on the field ABREV. A tag whose key is an expression has to be added by
  // hand, as in EsquemaGrup.
  for (const char* c : campos) indices.push_back({c, c, false});
  return indices;
}

void Descendentes(std::vector<DefIndice>& indices, std::initializer_list<const char*> campos) {
  // Appends to the list it is given, so these tags follow the ones already there in definition
  // order.
  for (const char* c : campos) indices.push_back({c, c, true});
}

std::string Numerado(const char* prefijo, int k) {
  // The longest name made here is six characters, as in HORA20, and snprintf would cut a longer
  // one rather than overrun the buffer. The returned string is a copy, so the local array may go.
  char nombre[24];
  std::snprintf(nombre, sizeof nombre, "%s%d", prefijo, k);
  return nombre;
}

}  // namespace

TEsquemaTabla EsquemaNomAsg() {
  return {"NomAsg.dbf",
          {Corto("N"), Corto("N2"), Corto("ID"), Texto("ABREV", 4), Texto("ABREV8", 8),
           Texto("NOMBRE", 40), Corto("POND"), Corto("ACTIV"), Texto("COLORFUENT", 10),
           Texto("COLORFONDO", 10), Corto("ESTILOFOND")},
          Indices({"N", "N2", "ABREV", "ABREV8", "NOMBRE", "POND", "ACTIV"})};
}

// The tag N has to stay, because the new-row handlers for lines switch the table to it. PROFN,
// GRUPN and AULAN hold numbers beside the text codes; a new line for the room "*" gets its AULAN
// that way.
TEsquemaTabla EsquemaAsig() {
  return {"Asig",
          {Corto("N"), Corto("N2"), Corto("ID"), Texto("ASIG", 4), Texto("GRUP", 4),
           Texto("PROF", 4), Texto("AULA0", 4), Texto("AULA1", 4), Texto("AULA2", 4),
           Texto("AULA3", 4), Texto("AULA4", 4), Texto("ACTIV", 4), Texto("NALUM", 4),
           Texto("NHORAS", 3), Texto("SESI", 28), Texto("TIPO", 1), Texto("NCON", 3),
           Texto("SESICON", 28), Texto("NCONFLEX", 3), Texto("NIVELCON", 2),
           Texto("EDIFICIO", 1), Texto("PREF", 80), Corto("PROFN"), Corto("GRUPN"),
           Corto("AULAN")},
          Indices({"N", "N2", "ID", "ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3",
                   "AULA4", "ACTIV", "NCON", "NCONFLEX", "NIVELCON", "EDIFICIO", "PROFN",
                   "GRUPN", "AULAN"})};
}

// CUAD1 and CUAD2 give 400 characters between them, more than one dBase character field (254 at
// most) could hold. A new row fills both with dots, so a change of width must be made in
// NuevaEntidad as well.
TEsquemaTabla EsquemaProf() {
  return {"Prof",
          {Corto("N"), Corto("ID"), Texto("NOMBRE", 40), Texto("ABREV", 4), Corto("MAXHDIA"),
           Corto("MINHDIA"), Texto("DEPART", 40), Texto("PREF", 80), Texto("CUAD1", 200),
           Texto("CUAD2", 200)},
          Indices({"N", "NOMBRE", "ABREV", "DEPART"})};
}

TEsquemaTabla EsquemaGrup() {
  TEsquemaTabla e{"Grup",
                  {Corto("N"), Corto("ID"), Texto("ABREV", 4), Texto("TURNO", 1),
                   Texto("NIVEL", 5), Texto("CURSO", 3), Texto("GRUPO", 1), Corto("MAXALUM"),
                   Texto("DESCRIP", 40), Texto("TUTOR", 4), Texto("PREF", 80),
                   Texto("CUAD1", 200), Texto("CUAD2", 200)},
                  Indices({"N", "ABREV"})};
  // A composite key of 1 + 5 + 3 + 1 = 10 characters. dBase fields keep their padding when joined,
  // so each part stays in its own position and groups sort by TURNO first, then NIVEL, CURSO and
  // GRUPO.
  e.indices.push_back({"TNCG", "TURNO+NIVEL+CURSO+GRUPO", false});
  return e;
}

TEsquemaTabla EsquemaAula() {
  return {"Aula",
          {Corto("N"), Corto("ID"), Texto("ABREV", 4), Texto("NOMBRE", 40), Corto("MAXALUM"),
           Texto("EDIFICIO", 1), Texto("PREF", 80), Texto("CUAD1", 200), Texto("CUAD2", 200)},
          Indices({"N", "ABREV", "NOMBRE", "EDIFICIO"})};
}

TEsquemaTabla EsquemaStocup() {
  return {"stocup",
          {Corto("N"), Corto("ID"), Texto("OCUP", 4), Texto("ABREV", 4), Texto("NOMBRE", 40)},
          Indices({"N", "ABREV", "NOMBRE", "OCUP"})};
}

TEsquemaTabla EsquemaConex() {
  return {"Conex",
          {Texto("ABREV", 4), Texto("COLORFUENT", 10), Texto("COLORFONDO", 10),
           Corto("ESTILOFOND")},
          Indices({"ABREV"})};
}

// No tags, so the rows come in the order in which they were added.
TEsquemaTabla EsquemaErrores() {
  return {"Errores",
          {Texto("TEXTO", 100), Texto("TABLA", 20), Corto("LINEA"), Corto("ITEM")},
          {}};
}

TEsquemaTabla EsquemaAsigProf() {
  TEsquemaTabla e{"Asigprof",
                  {Corto("N"), Corto("N2"), Corto("ID"), Texto("ASIG", 4), Texto("NIVEL", 5),
                   Texto("CURSO", 3)},
                  Indices({"N", "N2", "ASIG", "NIVEL", "CURSO"})};
  // Columns are interleaved as PR1, NGR1, PR2, NGR2 up to PR10, NGR10, which makes 6 + 20 = 26
  // fields. The ten pairs match the ten teacher places that the delete handlers clear in each
  // record.
  for (int k = 1; k <= 10; ++k) {
    e.campos.push_back({Numerado("PR", k), TipoCampo::String, 4});
    e.campos.push_back({Numerado("NGR", k), TipoCampo::String, 2});
  }
  return e;
}

TEsquemaTabla EsquemaSoluc() {
  return {"Soluc",
          {Texto("ASIG", 4), Texto("PROF", 4), Texto("CODGRUPO", 4), Texto("TURNO", 1),
           Texto("NIVEL", 5), Texto("CURSO", 3), Texto("GRUPO", 1), Texto("AULA", 4),
           Texto("TAREA", 4), Corto("DIA"), Real("HORA"), Real("SESIONES")},
          Indices({"ASIG", "PROF"})};
}

TEsquemaTabla EsquemaTextocel() {
  return {"Textocel", {Texto("TEXTO", 25)}, Indices({"TEXTO"})};
}

// The department name is called DEP here but DEPART in Prof and AsigDepart. All three are 40 wide,
// so a new planning row can copy it whole.
TEsquemaTabla EsquemaDepart() {
  return {"Depart",
          {Texto("DEP", 40), Corto("NPROFES"), Real("THORAS"), Texto("CLAVE", 20)},
          Indices({"DEP"})};
}

TEsquemaTabla EsquemaAsigDepart() {
  TEsquemaTabla e{"AsigDepart",
                  {Corto("N"), Corto("N2"), Corto("ID"), Texto("DEPART", 40), Logico("MARCA"),
                   Texto("ASIG", 4), Texto("NIVEL", 5), Texto("CURSO", 3), Texto("NHORAS", 3),
                   Texto("SESI", 28), Texto("TIPO", 1), Corto("NGRUPOS"), Real("THORAS"),
                   Texto("GRUPOS", 40), Logico("PROFINDET")},
                  Indices({"N", "N2", "DEPART", "ASIG", "NIVEL", "CURSO"})};
  // Adds three columns per teacher place, in the order PR1, NGR1, GR1, PR2 and so on: 15 + 30 = 45
  // fields.
  for (int k = 1; k <= 10; ++k) {
    e.campos.push_back({Numerado("PR", k), TipoCampo::String, 4});
    e.campos.push_back({Numerado("NGR", k), TipoCampo::String, 2});
    e.campos.push_back({Numerado("GR", k), TipoCampo::String, 20});
  }
  return e;
}

TEsquemaTabla EsquemaInciden() {
  return {"inciden.dbf", {Entero("NASIG"), Texto("TEXTO", 200)}, Indices({"NASIG"})};
}

// Every column has a tag, so a list can be put in order by any of them. The caller supplies the
// table name.
TEsquemaTabla EsquemaListaSesiones(std::string nombre) {
  // The tag on NIVELCON comes before the one on CONFLEX, unlike the fields.
  return {std::move(nombre),
          {Corto("POSICION"), Corto("NUM"), Texto("ASIG", 4), Texto("PROF", 4),
           Texto("PROFR", 4), Texto("GRUP", 4), Texto("GRUPR", 4), Texto("AULA", 4),
           Texto("AULAR", 4), Texto("SESION", 3), Texto("TIPO", 1), Texto("CON", 3),
           Texto("CONFLEX", 3), Texto("NIVELCON", 2), Texto("DIAHORA", 15)},
          Indices({"POSICION", "NUM", "ASIG", "PROF", "PROFR", "GRUP", "GRUPR", "AULA", "AULAR",
                   "SESION", "TIPO", "CON", "NIVELCON", "CONFLEX", "DIAHORA"})};
}

TEsquemaTabla EsquemaInfoProf() {
  TEsquemaTabla e{"infoprof",
                  {Corto("NUM"), Texto("PROF", 4), Texto("NOMPROF", 40), Real("PUESTAS"),
                   Real("SINPONER"), Real("HUECOS"), Real("PERMANEN"), Real("HDISPEXT"),
                   Texto("MAXMIN", 10)},
                  Indices({"NUM", "PROF", "NOMPROF"})};
  // Descending tags put the largest figures first. MAXMIN is a text field, so it sorts character
  // by character and "9" comes before "10".
  Descendentes(e.indices, {"PUESTAS", "SINPONER", "HUECOS", "PERMANEN", "HDISPEXT", "MAXMIN"});
  return e;
}

TEsquemaTabla EsquemaProfDisp() {
  // Day letters from Monday to Sunday, picked by d; with the hour they form the column names, from
  // L1 to D20.
  static const char kDias[] = "LMXJVSD";
  TEsquemaTabla e{"profdisp", {Corto("NUM"), Texto("PROF", 4), Texto("NOMPROF", 40)},
                  Indices({"NUM", "PROF", "NOMPROF"})};
  // The grid is always 7 days of 20 hours; only L1..V8 are indexed, descending.
  for (int d = 0; d < 7; ++d)
    for (int h = 1; h <= 20; ++h)
      e.campos.push_back({Numerado(std::string(1, kDias[d]).c_str(), h), TipoCampo::String, 1});
  // Forty tags plus the three above make 43, within the 47 that a dBase MDX file can hold. Tags
  // for all 140 grid columns would not fit.
  for (int d = 0; d < 5; ++d)
    for (int h = 1; h <= 8; ++h) {
      std::string columna = Numerado(std::string(1, kDias[d]).c_str(), h);
      e.indices.push_back({columna, columna, true});
    }
  return e;
}

// Has the same table name as EsquemaAsig but another layout, with one AULA column instead of five
// and no ID, so the two cannot share a folder.
TEsquemaTabla EsquemaAsigImportacion() {
  return {"Asig",
          {Corto("N"), Texto("ASIG", 4), Texto("GRUP", 4), Texto("PROF", 4), Texto("AULA", 4),
           Texto("NALUM", 4), Texto("NHORAS", 3), Texto("SESI", 28), Texto("TIPO", 1),
           Texto("NCON", 3), Texto("SESICON", 28), Texto("TIPOCON", 1), Texto("NIVELCON", 2),
           Texto("EDIFICIO", 1), Texto("PREF", 80)},
          Indices({"N", "ASIG", "GRUP", "PROF", "AULA", "NCON", "EDIFICIO"})};
}

// DESCRIP holds the preset texts of the generation wizard, the longest about 140
// characters; the five weights run from 0 to 100.
TEsquemaTabla EsquemaConfGen() {
  return {"confgen",
          {Texto("DESCRIP", 200), Corto("HUECOS"), Corto("PROHIB"), Corto("PREFER"),
           Corto("ALTER"), Corto("PONDER")},
          {}};
}

// The tag ABREV is needed by the duplicate check made before a new row is posted.
TEsquemaTabla EsquemaNomAsgPl() {
  return {"NomAsgpl",
          {Corto("N"), Texto("ABREV", 4), Texto("ABREV8", 8), Texto("NOMBRE", 40), Corto("POND"),
           Texto("COLORFUENT", 10), Texto("COLORFONDO", 10), Corto("ESTILOFOND")},
          Indices({"NOMBRE", "ABREV8", "ABREV", "N"})};
}

// NIVCUR is NIVEL and CURSO joined, at most 5 + 3 = 8 characters. Widening either part means
// widening NIVCUR here and in AsigCurPl, which refers to a course by this key.
TEsquemaTabla EsquemaNivCurPl() {
  return {"NivCurPl", {Texto("NIVCUR", 8), Texto("NIVEL", 5), Texto("CURSO", 3)},
          Indices({"NIVCUR"})};
}

// ABREV may repeat across courses, so its tag alone does not identify a row; the duplicate check
// adds a condition on NIVCUR.
TEsquemaTabla EsquemaAsigCurPl() {
  return {"AsigCurPl",
          {Entero("N"), Texto("NIVCUR", 8), Texto("ABREV", 4), Texto("BLOQUE", 1),
           Texto("NHORAS", 3), Texto("SESIONES", 28)},
          Indices({"NIVCUR", "ABREV"})};
}

// Shares the name Depart with EsquemaDepart but not the layout, so the two must stay in different
// folders. The loop brings it to 4 + 20 = 24 fields.
TEsquemaTabla EsquemaDepartIntercambio() {
  TEsquemaTabla e{"Depart",
                  {Texto("DEPART", 40), Corto("NDIAS"), Corto("NHORAS"), Corto("USARMH")},
                  {}};
  for (int i = 1; i <= 20; ++i) e.campos.push_back({Numerado("HORA", i), TipoCampo::String, 20});
  return e;
}

TEsquemaTabla EsquemaProfe() {
  return {"Profe",
          {Texto("NOMBRE", 40), Texto("ABREV", 4), Real("THORAS"), Texto("DEPART", 40),
           Texto("CUAD1", 200), Texto("CUAD2", 200)},
          Indices({"NOMBRE", "ABREV"})};
}
