/*
 * Fills the working tables of "Tempox" from the interchange tables in kCarpetaTtemp, the group
 * organiser's tables there, or the older "Import" folder. Plain copies go through CopiarTabla,
 * with a lambda that sets one new row from one source row. In an interchange import the order
 * matters: ProponerHorasIntercambio settles NumHoras and UsarMediasHoras, on which the later index
 * sums rest; the copies then create the groups with open weeks, CerrarHorasDeOtrasJornadas closes
 * slots in them, and AvisoGruposMixtos counts what is left open.
 */
#include "timetable/interchange/importacion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "shared/tablas_intercambio.h"
#include "timetable/dataentry/parametros.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/modulo.h"

using plataforma::Tabla;
using plataforma::Valor;

namespace {

// Every half-hour slot free, as the first 200 characters of a pattern.
const std::string kCuadroLibre(200, '.');

// Lets the callers treat an absent table as an ordinary case and not as an error on opening.
bool Existe(const std::string& carpeta, const char* tabla) {
  return plataforma::ExisteArchivo(plataforma::UnirRuta(carpeta, std::string(tabla) + ".DBF"));
}

// For fields the table has to have; optional ones are looked up with FindField, which gives null
// when they are absent.
void Poner(Tabla& t, const char* campo, const Valor& valor) { t.FieldByName(campo).SetValue(valor); }
Valor Leer(Tabla& t, const char* campo) { return t.FieldByName(campo).Value(); }
std::string Texto(Tabla& t, const char* campo) { return t.FieldByName(campo).AsString(); }

// Copies fields of the same names.
void Igual(Tabla& origen, Tabla& destino, std::initializer_list<const char*> campos) {
  for (const char* c : campos) Poner(destino, c, Leer(origen, c));
}
// Copies a field only when the source has it.
void SiExiste(Tabla& origen, Tabla& destino, const char* campo) {
  // Without the source field the new row keeps whatever Append gave it.
  if (plataforma::Campo* c = origen.FindField(campo)) Poner(destino, campo, c->Value());
}

// Returns to the first row before each deletion, so the result does not depend on where the cursor
// stands after one.
void Vaciar(Tabla& t) {
  while (!t.IsEmpty()) {
    t.First();
    t.Delete();
  }
}

// Copies every row of carpeta\origen, in stored order, into the working table destino after
// emptying it; fila(origen, destino, i) sets the fields of the i-th new row. A missing
// source leaves the target alone. The components close on every way out.
template <typename F>
void CopiarTabla(const std::string& carpeta, const char* origen, const char* destino, F&& fila) {
  if (!Existe(carpeta, origen)) return;
  Tabla o(carpeta, origen);
  Tabla d("Tempox", destino);
  o.Open();
  d.Open();
  // Emptied only once both tables are open: a source that fails to open costs the target no rows.
  Vaciar(d);
  int i = 0;
  // i counts from 0 in stored order and is the base of N and ID in the new rows.
  for (o.First(); !o.Eof(); o.Next(), ++i) {
    d.Append();
    fila(o, d, i);
    d.Post();
  }
}

// A text that holds a whole number, blanks around it allowed.
bool EsEntero(std::string texto, int& valor) {
  // Takes an unsigned char because isspace is undefined for negative values, which accented
  // letters can have as plain char.
  const auto noBlanco = [](unsigned char c) { return !std::isspace(c); };
  texto.erase(texto.begin(), std::find_if(texto.begin(), texto.end(), noBlanco));
  texto.erase(std::find_if(texto.rbegin(), texto.rend(), noBlanco).base(), texto.end());
  std::size_t i = (!texto.empty() && (texto[0] == '-' || texto[0] == '+')) ? 1 : 0;
  // Rejects an empty text or a lone sign, and more than 9 digits, which keeps stoi within an int.
  // " 08 " gives 8; "3A" fails and leaves valor untouched.
  if (i == texto.size() || texto.size() - i > 9) return false;
  for (std::size_t k = i; k < texto.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(texto[k]))) return false;
  valor = std::stoi(texto);
  return true;
}

// Cuts the text to N - 1 characters, so a zero always follows it, and clears the rest so that
// nothing of a longer old text remains.
template <std::size_t N>
void Copiar(char (&destino)[N], const std::string& texto) {
  std::memset(destino, 0, N);
  std::memcpy(destino, texto.data(), std::min(texto.size(), N - 1));
}

// A text with its length byte in front (the start time and the duration of an hour label).
template <std::size_t N>
void CopiarConLongitud(std::uint8_t& longitud, char (&destino)[N], const std::string& texto) {
  // Unlike Copiar, a text may fill all N bytes with no zero after it; readers have to go by
  // longitud.
  std::memset(destino, 0, N);
  const std::size_t n = std::min(texto.size(), N);
  std::memcpy(destino, texto.data(), n);
  longitud = static_cast<std::uint8_t>(n);
}

// The whole weekly hours of a line, at least 1.
int HorasEnteras(double horas) { return std::max(1, static_cast<int>(std::trunc(horas))); }

// N and ID of the i-th row: subject names and lines count 1, 2, 3 ...; groups, teachers and
// rooms 10, 20, 30 ...
void Numerar(Tabla& d, int i, int paso) {
  // paso is a switch more than a step: 1 numbers by ones, any other value by tens. The third row
  // (i = 2) gets N 3 or 30, and ID 2 in both cases.
  Poner(d, "N", paso == 1 ? i + 1 : 10 * (i + 1));
  Poner(d, "ID", i);
}

// The common subject-name fields of both imports.
void NombreAsig(Tabla& o, Tabla& d, int i) {
  Numerar(d, i, 1);
  Poner(d, "NOMBRE", Leer(o, "NOMBRE"));
  Poner(d, "COLORFONDO", static_cast<int>(ColorConexion(i)));
  Poner(d, "COLORFUENT", 0);
  Poner(d, "ESTILOFOND", 5);
  Poner(d, "POND", 1);
}

// A pattern field of the older folder: the source's, or every slot free when it is empty.
void Cuadro(Tabla& o, Tabla& d, const char* campo) {
  Poner(d, campo, Leer(o, campo));
  // Reads the target back after the copy, so the test sees what the new row really holds.
  if (Texto(d, campo).empty()) Poner(d, campo, kCuadroLibre);
}

// An hour limit of the older folder: the source's whole value, or the default when it is 0.
void Limite(Tabla& o, Tabla& d, const char* campo, int defecto) {
  plataforma::Campo& c = o.FieldByName(campo);
  // A null limit counts as 0 and therefore also ends up with the default: an empty MAXHDIA becomes
  // 5.
  Poner(d, campo, c.IsNull() ? 0 : c.AsInteger());
  if (d.FieldByName(campo).AsInteger() == 0) Poner(d, campo, defecto);
}

}  // namespace

void ImportarTablasIntercambio() {
  const std::string carpeta = kCarpetaTtemp;
  CopiarTabla(carpeta, "AsigNomt", "NOMASG", [](Tabla& o, Tabla& d, int i) {
    NombreAsig(o, d, i);
    Poner(d, "ABREV", Leer(o, "COD"));
    Poner(d, "ABREV8", Leer(o, "CODLARGO"));
    plataforma::Campo* tarea = o.FindField("ESTAREA");
    // The tests run in this order so that an absent or null ESTAREA is never read as a boolean;
    // both give 0.
    Poner(d, "ACTIV", tarea && !tarea->IsNull() && tarea->AsBoolean() ? 1 : 0);
  });
  CopiarTabla(carpeta, "GRUPOST", "GRUP", [](Tabla& o, Tabla& d, int i) {
    Numerar(d, i, 10);
    Poner(d, "ABREV", Leer(o, "ABREV"));
    for (const char* c : {"TURNO", "NIVEL", "CURSO", "GRUPO"}) Poner(d, c, Texto(o, c));
    Poner(d, "MAXALUM", 0);
    // Each group starts with its whole week open; CerrarHorasDeOtrasJornadas later closes slots in
    // these same fields.
    Poner(d, "CUAD1", kCuadroLibre);
    Poner(d, "CUAD2", kCuadroLibre);
    SiExiste(o, d, "DESCRIP");
    SiExiste(o, d, "TUTOR");
  });
  CopiarTabla(carpeta, "proft", "PROF", [](Tabla& o, Tabla& d, int i) {
    Numerar(d, i, 10);
    Igual(o, d, {"ABREV", "NOMBRE", "DEPART"});
    // The same limits that the import of the older folder puts in place of a 0.
    Poner(d, "MAXHDIA", 5);
    Poner(d, "MINHDIA", 2);
    Poner(d, "CUAD1", kCuadroLibre);
    Poner(d, "CUAD2", kCuadroLibre);
  });
  CopiarTabla(carpeta, "aulat", "AULA", [](Tabla& o, Tabla& d, int i) {
    Numerar(d, i, 10);
    Igual(o, d, {"ABREV", "NOMBRE", "EDIFICIO"});
    Poner(d, "MAXALUM", 0);
    Poner(d, "CUAD1", kCuadroLibre);
    Poner(d, "CUAD2", kCuadroLibre);
  });
}

void ImportarAsignaturasIntercambio() {
  CopiarTabla(kCarpetaTtemp, "ASIGT", "ASIG", [](Tabla& o, Tabla& d, int i) {
    Numerar(d, i, 1);
    Poner(d, "ASIG", Leer(o, "CASIG"));
    Poner(d, "PROF", Leer(o, "CPROF"));
    Poner(d, "GRUP", Leer(o, "CGRUP"));
    Poner(d, "AULA0", Leer(o, "CAULA"));
    // Written first so that a source without CTAREA leaves an empty text.
    Poner(d, "ACTIV", "");
    if (o.FindField("CTAREA")) Poner(d, "ACTIV", Leer(o, "CTAREA"));
    Poner(d, "NALUM", 0);
    // Fractions are dropped, but a line keeps at least one hour: 2.75 gives 2 and 0.5 gives 1.
    Poner(d, "NHORAS", HorasEnteras(o.FieldByName("HORAS").AsFloat()));
    Poner(d, "SESI", Texto(o, "SESIONES").substr(0, 14));
  });
}

// Runs before the general parameters are shown, so the dialog already offers the hours found here.
void ProponerHorasIntercambio() {
  if (!Existe(kCarpetaTtemp, "DIASHORAST")) return;
  int horas = 0;
  {
    // The inner block closes the table before ExportadaEnMediasHoras looks into the same folder.
    Tabla t(kCarpetaTtemp, "DIASHORAST");
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      // The rows whose hours label Tempox's (a day that is no number names nothing).
      int d = 0, h = 0;
      const std::string dia = Texto(t, "DIA");
      // The highest hour number counts, not the number of rows, so gaps and repeated days do not
      // matter.
      if ((dia.empty() || EsEntero(dia, d)) && EsEntero(Texto(t, "HORA"), h)) horas = std::max(horas, h);
    }
  }
  // Tempox's own export in half hours: the school's hours are half its rows, in half hours.
  if (ExportadaEnMediasHoras(kCarpetaTtemp)) {
    // Half-hour rows numbered up to 16 make a day of 8 hours.
    horas /= 2;
    UsarMediasHoras = 1;
  }
  horas = std::min(horas, 20);  // the most hours a day Tempox has
  // No usable hour, or the number already set: the model keeps its size.
  if (horas < 1 || horas == NumHoras) return;
  // Redimensiona is called while NumHoras still holds the old number; the new one is stored only
  // afterwards.
  Redimensiona(NumDias, horas);
  NumHoras = horas;
  AjustarHorasImpresas();
}

std::string ImportarDiasHoras() {
  if (!Existe(kCarpetaTtemp, "DIASHORAST")) return {};
  Tabla t(kCarpetaTtemp, "DIASHORAST");
  t.Open();
  // EtiquetasHoras is indexed by half-hour slot. Hour 3 goes to index 4 when rows are whole hours
  // (paso 2), and to index 2 when they are half hours (paso 1).
  const int paso = UsarMediasHoras ? 1 : 2;
  const bool conTextoHora = t.FindField("TEXTOHOR") != nullptr;
  std::map<int, std::string> fuera;  // hour -> its label
  // The converters write slots for all seven days, and Tempox's export brings only the days it
  // uses up to date: a row of those days (or of no day) labels its hour before any other's.
  bool deDiaUsado[kEtiquetasHoras] = {};
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string dia = Texto(t, "DIA");
    int d = 0;
    // A row whose day is neither empty nor a whole number names nothing.
    if (!dia.empty() && !EsEntero(dia, d)) continue;
    const std::string textoDia = Texto(t, "TEXTODIA");
    // All seven names can be set, whatever NumDias is; of several rows for one day the last with a
    // text wins.
    if (!dia.empty() && d >= 1 && d <= 7 && !textoDia.empty()) Copiar(NombresDias[d - 1], textoDia);

    int h = 0;
    if (!EsEntero(Texto(t, "HORA"), h) || h <= 0) continue;
    const int k = (h - 1) * paso;
    // Guards both the length of the day and the size of the array. With 6 hours a day and
    // whole-hour rows, hour 7 gives k = 12, equal to 2 * 6, and is left out.
    if (k >= 2 * NumHoras || k >= kEtiquetasHoras) {
      std::string etiqueta = conTextoHora ? Texto(t, "TEXTOHOR") : std::string();
      if (etiqueta.empty()) etiqueta = Texto(t, "HORADESDE");
      // emplace keeps the label of the first row of an hour, so the same hour on other days adds
      // nothing.
      fuera.emplace(h, etiqueta);
      continue;
    }
    const bool diaUsado = dia.empty() || (d >= 1 && d <= NumDias);
    // With NumDias = 5, a row of day 6 labels a slot only until one of days 1 to 5 has done so,
    // and such a later row overwrites it. Among the used days the last row wins.
    if (!diaUsado && deDiaUsado[k]) continue;
    deDiaUsado[k] = deDiaUsado[k] || diaUsado;
    TEtiquetaHora& e = EtiquetasHoras[k];
    // Each of the three texts is replaced only by one that is not empty, so an incomplete row
    // keeps the label already there.
    if (conTextoHora && !Texto(t, "TEXTOHOR").empty()) Copiar(e.Etiqueta, Texto(t, "TEXTOHOR"));
    if (!Texto(t, "HORADESDE").empty()) CopiarConLongitud(e.LongInicio, e.Inicio, Texto(t, "HORADESDE"));
    if (!Texto(t, "MINUTOS").empty()) CopiarConLongitud(e.LongDuracion, e.Duracion, Texto(t, "MINUTOS"));
  }
  if (fuera.empty()) return {};
  std::string horas;
  // The map yields the hours in ascending order, for example "7 (14:00), 8" when hour 8 has no
  // label.
  for (const auto& [h, etiqueta] : fuera)
    horas += (horas.empty() ? "" : ", ") + std::to_string(h) + (etiqueta.empty() ? "" : " (" + etiqueta + ")");
  return "Las tablas de intercambio tienen más horas por día que los parámetros generales (" +
         std::to_string(NumHoras) + "): quedan fuera las horas " + horas +
         ", y ninguna clase se pondrá en ellas. Para usarlas, aumente las horas del día en los parámetros "
         "generales.";
}

namespace {

// A group's pattern: its CUAD1 and CUAD2 joined, one character per half-hour slot.
std::string Patron(Tabla& grup) { return Texto(grup, "CUAD1") + Texto(grup, "CUAD2"); }

}  // namespace

void CerrarHorasDeOtrasJornadas() {
  if (!Existe(kCarpetaTtemp, "DIASHORAST") || !Existe(kCarpetaTtemp, "GRUPOST")) return;
  Tabla tramos(kCarpetaTtemp, "DIASHORAST"), grupost(kCarpetaTtemp, "GRUPOST");
  tramos.Open();
  grupost.Open();
  // Plans can be compared only when both tables name them; otherwise the weeks stay as they are.
  if (!tramos.FindField("PLANTILLA") || !grupost.FindField("PLANTILLA")) return;
  std::map<std::pair<int, int>, std::string> jornadaDe;  // day and hour -> plan
  for (tramos.First(); !tramos.Eof(); tramos.Next()) {
    int d = 0, h = 0;
    if (!EsEntero(Texto(tramos, "DIA"), d) || !EsEntero(Texto(tramos, "HORA"), h)) continue;
    // The limits keep the index computed below inside the week. A slot listed twice takes the plan
    // of its last row.
    if (d >= 1 && d <= NumDias && h >= 1 && h <= NumHoras && !Texto(tramos, "PLANTILLA").empty())
      jornadaDe[{d, h}] = Texto(tramos, "PLANTILLA");
  }
  std::map<std::string, std::string> jornadaDeGrupo;
  for (grupost.First(); !grupost.Eof(); grupost.Next())
    if (!Texto(grupost, "PLANTILLA").empty()) jornadaDeGrupo[Texto(grupost, "ABREV")] = Texto(grupost, "PLANTILLA");
  if (jornadaDe.empty() || jornadaDeGrupo.empty()) return;

  Tabla grup("Tempox", "GRUP");
  grup.Open();
  const std::size_t largo = static_cast<std::size_t>(CasillasSemana());
  for (grup.First(); !grup.Eof(); grup.Next()) {
    auto propia = jornadaDeGrupo.find(Texto(grup, "ABREV"));
    // A group without a plan keeps its whole week open.
    if (propia == jornadaDeGrupo.end()) continue;
    std::string patron = Patron(grup);
    // Pads short patterns with free slots. The writes at k and k + 1 rely on CasillasSemana
    // covering NumDias * 2 * NumHoras slots.
    patron.resize(std::max(patron.size(), largo), '.');
    // Slots for which DIASHORAST names no plan are not in the map and are left alone.
    for (const auto& [diaHora, jornada] : jornadaDe) {
      if (jornada == propia->second) continue;
      // Each day takes 2 * NumHoras characters and each hour two. With 8 hours a day, day 2 and
      // hour 3 give 16 + 4, so slots 20 and 21 are closed.
      const std::size_t k = static_cast<std::size_t>((diaHora.first - 1) * 2 * NumHoras + 2 * (diaHora.second - 1));
      patron[k] = patron[k + 1] = 'z';
    }
    grup.Edit();
    Poner(grup, "CUAD1", patron.substr(0, kCuadroLibre.size()));
    // The pattern is split after 200 characters, as Patron joins it; when nothing is left over,
    // CUAD2 is written as fully free.
    Poner(grup, "CUAD2", patron.size() > kCuadroLibre.size() ? patron.substr(kCuadroLibre.size()) : kCuadroLibre);
    grup.Post();
  }
}

// Changes no table: it compares the class hours of each group with its open hours and returns the
// notice, empty when there is nothing to tell.
std::string AvisoGruposMixtos() {
  if (!Existe(kCarpetaTtemp, "ASIGT")) return {};
  Tabla asigt(kCarpetaTtemp, "ASIGT");
  asigt.Open();
  if (!asigt.FindField("CLAVECURSO")) return {};
  struct TGrupo {
    std::vector<std::string> ofertas;
    std::vector<std::pair<std::string, std::string>> lineas;  // subject, offer
    int horas = 0;
  };
  std::map<std::string, TGrupo> grupos;
  for (asigt.First(); !asigt.Eof(); asigt.Next()) {
    TGrupo& g = grupos[Texto(asigt, "CGRUP")];
    const std::string oferta = Texto(asigt, "CLAVECURSO");
    // Each offer is kept once, in the order first met, so the size of the list is the number of
    // different offers.
    if (!oferta.empty() && std::find(g.ofertas.begin(), g.ofertas.end(), oferta) == g.ofertas.end())
      g.ofertas.push_back(oferta);
    g.lineas.emplace_back(Texto(asigt, "CASIG"), oferta);
    // Rounded as for NHORAS in ImportarAsignaturasIntercambio, so the sum matches the hours of the
    // imported lines.
    g.horas += HorasEnteras(asigt.FieldByName("HORAS").AsFloat());
  }
  // Which offers teach each subject (SÉNECA lists a subject once per offer).
  std::set<std::pair<std::string, std::string>> imparte;
  // Without this table the set stays empty, no subject counts as belonging to one offer, and the
  // notice comes without its list.
  if (Existe(kCarpetaTtemp, "ASIGNOMT2")) {
    Tabla nomAsg2(kCarpetaTtemp, "ASIGNOMT2");
    nomAsg2.Open();
    for (nomAsg2.First(); !nomAsg2.Eof(); nomAsg2.Next())
      imparte.emplace(Texto(nomAsg2, "COD"), Texto(nomAsg2, "OFERTAMATR"));  // OFERTAMATRI as dBase keeps it
  }
  // The hours each group's week has open, from its pattern.
  std::map<std::string, int> abiertas;
  {
    Tabla grup("Tempox", "GRUP");
    grup.Open();
    for (grup.First(); !grup.Eof(); grup.Next()) {
      const std::string patron = Patron(grup);
      int n = 0;
      for (int d = 0; d < NumDias; ++d)
        for (int h = 0; h < NumHoras; ++h) {
          const std::size_t k = static_cast<std::size_t>(d * 2 * NumHoras + 2 * h);
          // An hour is judged by its first half-hour slot. A position past the end of the pattern
          // counts as open.
          n += k >= patron.size() || (patron[k] != 'z' && patron[k] != 'x');
        }
      abiertas[Texto(grup, "ABREV")] = n;
    }
  }
  std::string aviso;
  for (const auto& [codigo, g] : grupos) {
    auto semana = abiertas.find(codigo);
    // A notice needs at least two offers, a group present in GRUP and more class hours than open
    // ones: 32 hours in a week of 30 gives one, 30 in 30 does not.
    if (g.ofertas.size() < 2 || semana == abiertas.end() || g.horas <= semana->second) continue;
    std::string solas;
    for (const std::string& oferta : g.ofertas) {
      std::string de;
      for (const auto& [materia, propia] : g.lineas) {
        int cuantas = 0;
        // Counts how many of this group's own offers teach the subject; an offer is compared by
        // its first 20 characters.
        for (const std::string& o : g.ofertas) cuantas += imparte.count({materia, o.substr(0, 20)}) > 0;
        // A subject taught by two of the offers gives cuantas = 2 and is not listed; with 1 it
        // appears under the offer of its own line.
        if (propia == oferta && cuantas == 1) de += (de.empty() ? "" : ", ") + materia;
      }
      if (!de.empty()) solas += "\n  oferta " + oferta + ": " + de;
    }
    aviso += (aviso.empty() ? "" : "\n\n") + std::string("El grupo ") + codigo + " reúne las materias de " +
             std::to_string(g.ofertas.size()) + " ofertas y tiene " + std::to_string(g.horas) +
             " horas de clase para " + std::to_string(semana->second) +
             " horas de la semana, así que no puede ponerse entero. Conecte (pestaña Asignaturas, columna de "
             "conexión) las materias que sólo cursa una oferta con las que sólo cursa otra, para que se den a la "
             "vez a cada parte del grupo, o quite las que no tenga esa unidad." +
             (solas.empty() ? std::string() : "\nMaterias de una sola oferta:" + solas);
  }
  return aviso;
}

std::string SesionesDeHoras(double horas, int numDias) {
  const int n = std::max(0, static_cast<int>(std::trunc(horas)));
  // More hours than days need double sessions: 7 hours in 5 days give "2221". The comparison uses
  // the untruncated value, so 5.5 hours in 5 days give "221".
  if (horas > numDias) return std::string(std::min(n / 2, 14), '2') + (n % 2 ? "1" : "");
  // One session per hour: 4 hours give "1111", and zero or a negative value gives an empty text.
  return std::string(std::min(n, 14), '1');
}

void ImportarLineasGrupos() {
  const std::string carpeta = kCarpetaTtemp;
  if (!Existe(carpeta, "TIPGRUP")) return;
  Tabla tipgrup(carpeta, "TIPGRUP"), conex(carpeta, "CONEX"), grupost(carpeta, "GRUPOST"),
      asigcurt(carpeta, "ASIGCURT"), asig("Tempox", "ASIG");
  for (Tabla* t : {&tipgrup, &conex, &grupost, &asigcurt, &asig}) t->Open();

  // Each connection key takes the next number; past 999 the rows keep their old NCON, and
  // those keys connect nothing here, so no line takes a number another connection has.
  conex.SetIndexName("TNCCON");
  std::set<std::string> numeradas;
  int numero = 0;
  std::string anterior;
  for (conex.First(); !conex.Eof(); conex.Next()) {
    const std::string clave = Texto(conex, "TNCCON");
    // The test for 0 lets the first row take number 1 even when its key is empty and so equals the
    // initial anterior.
    if (numero == 0 || clave != anterior) {
      if (numero + 1 > 999) break;
      ++numero;
      anterior = clave;
      numeradas.insert(clave);
    }
    conex.Edit();
    // Only NCON changes, not the key, so the walk along the index is not disturbed.
    Poner(conex, "NCON", numero);
    conex.Post();
  }

  Vaciar(asig);
  std::set<std::string> importadas;
  int c = 0;
  for (tipgrup.First(); !tipgrup.Eof(); tipgrup.Next()) {
    const std::string tncg = Texto(tipgrup, "TNCG");
    const std::string tnc = Texto(tipgrup, "TNC");
    for (grupost.First(); !grupost.Eof(); grupost.Next()) {
      const std::string nivel = Texto(grupost, "NIVEL"), curso = Texto(grupost, "CURSO");
      // TNCG has to equal shift, level, course and group joined without separators; every group
      // row that matches gets the lines.
      if (Texto(grupost, "TURNO") + nivel + curso + Texto(grupost, "GRUPO") != tncg) continue;
      const std::string grupo = Texto(grupost, "ABREV");
      for (int k = 1; k <= 20; ++k) {
        const std::string a = Texto(tipgrup, ("ASIG" + std::to_string(k)).c_str());
        const std::string con = Texto(tipgrup, ("CON" + std::to_string(k)).c_str());
        const std::string div = Texto(tipgrup, ("DIV" + std::to_string(k)).c_str());
        // A subject enters once per group and DIV text; later repetitions are skipped and the
        // first keeps its place. An empty column adds nothing to the set.
        if (a.empty() || !importadas.insert(grupo + a + div).second) continue;
        asig.Append();
        Poner(asig, "N", c + 1);
        Poner(asig, "ID", c);
        Poner(asig, "ASIG", a);
        Poner(asig, "PROF", "");
        Poner(asig, "GRUP", grupo);
        Poner(asig, "AULA0", "");
        Poner(asig, "NALUM", 0);
        // Hours and sessions come from the first ASIGCURT row with this level, course and subject.
        // If there is none, the line is still stored, without them and without a connection.
        for (asigcurt.First(); !asigcurt.Eof(); asigcurt.Next()) {
          if (Texto(asigcurt, "NIVEL") != nivel || Texto(asigcurt, "CURSO") != curso ||
              Texto(asigcurt, "ASIG") != a)
            continue;
          const double h = asigcurt.FieldByName("HORAS").AsFloat();
          Poner(asig, "NHORAS", h);
          const std::string sesi = SesionesDeHoras(h, NumDias);
          Poner(asig, "SESI", sesi);
          // FindKey also moves conex to the found row, from which NCON is read next. The line and
          // its connection get the same session text.
          if (!con.empty() && numeradas.count(tnc + con) && conex.FindKey({Valor(tnc + con)})) {
            Poner(asig, "NCON", Leer(conex, "NCON"));
            Poner(asig, "SESICON", sesi);
          }
          break;
        }
        // Advances only for stored lines, so N and ID run without gaps across all groups.
        ++c;
        asig.Post();
      }
    }
  }
}

// Source and target share table names here but lie in different places: the "Import" folder and
// the working database. Each table is copied independently, and an absent one leaves its working
// table unchanged.
void ImportarCarpetaAntigua() {
  const std::string carpeta = plataforma::UnirRuta(CarpetaInicio, "Import");
  CopiarTabla(carpeta, "ASIG", "ASIG", [](Tabla& o, Tabla& d, int i) {
    Numerar(d, i, 1);
    Igual(o, d, {"ASIG", "PROF", "GRUP"});
    Poner(d, "AULA0", Leer(o, "AULA"));
    Poner(d, "NALUM", 0);
    // Read as text and then converted to a number, unlike HORAS above; the minimum of one hour
    // applies here too.
    Poner(d, "NHORAS", HorasEnteras(Valor(Texto(o, "NHORAS")).Numero()));
    Poner(d, "SESI", Texto(o, "SESI").substr(0, 14));
    // Connection numbers are taken over as they stand, where ImportarLineasGrupos assigns new
    // ones.
    Igual(o, d, {"TIPO", "NCON"});
    Poner(d, "SESICON", Texto(o, "SESICON").substr(0, 14));
    SiExiste(o, d, "NCONFLEX");
    Igual(o, d, {"EDIFICIO", "PREF"});
  });
  CopiarTabla(carpeta, "NOMASG", "NOMASG", [](Tabla& o, Tabla& d, int i) {
    NombreAsig(o, d, i);
    Igual(o, d, {"ABREV", "ABREV8"});
  });
  CopiarTabla(carpeta, "GRUP", "GRUP", [](Tabla& o, Tabla& d, int i) {
    Numerar(d, i, 10);
    Igual(o, d, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
    plataforma::Campo& maximo = o.FieldByName("MAXALUM");
    // A null capacity is stored as 0, the value the interchange import gives every group.
    Poner(d, "MAXALUM", maximo.IsNull() ? 0 : maximo.AsInteger());
    Igual(o, d, {"PREF"});
    Cuadro(o, d, "CUAD1");
    Cuadro(o, d, "CUAD2");
    SiExiste(o, d, "DESCRIP");
  });
  CopiarTabla(carpeta, "prof", "PROF", [](Tabla& o, Tabla& d, int i) {
    Numerar(d, i, 10);
    Igual(o, d, {"ABREV", "NOMBRE", "DEPART"});
    Limite(o, d, "MAXHDIA", 5);
    Limite(o, d, "MINHDIA", 2);
    Igual(o, d, {"PREF"});
    Cuadro(o, d, "CUAD1");
    Cuadro(o, d, "CUAD2");
  });
  CopiarTabla(carpeta, "aula", "AULA", [](Tabla& o, Tabla& d, int i) {
    Numerar(d, i, 10);
    Igual(o, d, {"ABREV", "NOMBRE", "EDIFICIO"});
    plataforma::Campo& maximo = o.FieldByName("MAXALUM");
    Poner(d, "MAXALUM", maximo.IsNull() ? 0 : maximo.AsInteger());
    Igual(o, d, {"PREF"});
    // Patterns are taken from the source here; just the empty halves, each tested on its own,
    // become fully free.
    Cuadro(o, d, "CUAD1");
    Cuadro(o, d, "CUAD2");
  });
}
