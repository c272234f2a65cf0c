/*
 * Moves data between the model's arrays and the working tables held by DataMod, which must exist
 * before a call. Reading takes the row the cursor stands on and fills one entity record: first the
 * common fields, then those of its kind, then the preferences. Writing goes the other way and in
 * bulk: the table is closed, emptied, reopened and given one row per usable record. While it
 * writes, CargandoTablas is set.
 */
#include "timetable/tables/filas.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "timetable/model/codigos.h"
#include "timetable/model/modelo.h"
#include "timetable/tables/modulo.h"

using plataforma::Tabla;

namespace {

// A record's text field, which need not be terminated inside its room.
template <std::size_t N>
std::string Texto(const char (&campo)[N]) {
  // The length search stops at N, so a field that fills its whole room gives N characters instead
  // of reading on into the next field.
  return std::string(campo, strnlen(campo, N));
}

// Copies a row's text into a record field of N bytes, terminated.
template <std::size_t N>
void Copiar(char (&destino)[N], const std::string& texto) {
  // Clearing the room first leaves no remains of a longer earlier text, and copying at most N - 1
  // bytes keeps the last byte zero. A text of 100 characters put into char[81] keeps its first 80.
  std::memset(destino, 0, N);
  std::memcpy(destino, texto.data(), std::min(texto.size(), N - 1));
}

std::string Campo(Tabla& t, const char* nombre) { return t.FieldByName(nombre).AsString(); }

// The row's PREF parsed into the record's codes; CUAD1 and CUAD2 into its pattern (the first
// 200 slots of the week from CUAD1, the rest from CUAD2; past the stored text, zero bytes).
void LeerPreferencias(Tabla& t, TEntidad& e) {
  char pref[81] = {};
  Copiar(pref, Campo(t, "PREF"));
  TextoACodigos(e.CodigosPref, pref);

  // Slots from this bound on are not touched and keep what the record held before.
  const int casillas = std::min(CasillasSemana(), kCasillas);
  std::memset(e.CuadroHorario, '.', casillas);
  const std::string cuad1 = Campo(t, "CUAD1"), cuad2 = Campo(t, "CUAD2");
  for (int k = 0; k < casillas; ++k) {
    // Slot 199 is character 199 of CUAD1 and slot 200 is character 0 of CUAD2. With 150 characters
    // stored in CUAD1, slots 150 to 199 become zero bytes.
    const std::string& origen = k < 200 ? cuad1 : cuad2;
    const std::size_t p = k < 200 ? k : k - 200;
    e.CuadroHorario[k] = p < origen.size() ? origen[p] : '\0';
  }
}

void LeerComun(Tabla& t, TEntidad& e, int i) {
  Copiar(e.ABREV, Campo(t, "ABREV"));
  e.N = t.FieldByName("N").AsInteger();
  e.Indice = i;
}

void PonerTexto(Tabla& t, const char* campo, const std::string& texto) {
  t.FieldByName(campo).SetAsString(texto);
}

// A number outside desde..hasta gives an empty text, so the table shows a blank instead of a zero.
// With "%03d" and 1..999, 7 becomes "007" and 0 becomes "".
std::string Numero(int n, const char* formato, int desde, int hasta) {
  if (n < desde || n > hasta) return {};
  char texto[12];
  std::snprintf(texto, sizeof texto, formato, n);
  return texto;
}

// Turns an array index into the N of that record, or kNinguno when there is none. Indices from
// kVarios up are refused even within the capacity, because that value is kept to mean several.
int NumeroDe(const TEntidad* fichas, int capacidad, int i) {
  return i >= 0 && i < capacidad && i < kVarios ? fichas[i].N : kNinguno;
}

// Fills the fields of a row the caller has already appended and will post. n is the row's number
// and id the record's index in Asignaturas.
void EscribirFilaAsig(Tabla& t, const TAsignatura& a, int n, int id) {
  t.FieldByName("N").SetAsInteger(n);
  t.FieldByName("ID").SetAsInteger(id);
  PonerTexto(t, "ASIG", Texto(a.ASIG));
  PonerTexto(t, "GRUP", Texto(a.GRUP));
  PonerTexto(t, "PROF", Texto(a.PROF));
  int aulasLlenas = 0;
  bool comodin = false;
  for (int k = 0; k < 5; ++k) {
    const std::string aula = Texto(a.AULA[k]);
    PonerTexto(t, ("AULA" + std::to_string(k)).c_str(), aula);
    aulasLlenas += !aula.empty();
    comodin = comodin || aula.find('*') != std::string::npos;
  }
  PonerTexto(t, "ACTIV", Texto(a.ACTIV));
  // A zero character must give an empty text; a string built from it would hold one zero byte.
  PonerTexto(t, "EDIFICIO", a.EDIFICIO ? std::string(1, a.EDIFICIO) : std::string());
  PonerTexto(t, "NALUM", Numero(a.NALUM, "%d", 1, 65535));
  PonerTexto(t, "NHORAS", Texto(a.NHORAS));
  PonerTexto(t, "SESI", Texto(a.SESI));
  PonerTexto(t, "TIPO", a.TIPO ? std::string(1, a.TIPO) : std::string());
  PonerTexto(t, "NCON", Numero(a.NCON, "%03d", 1, 999));
  PonerTexto(t, "SESICON", Texto(a.SESICON));
  PonerTexto(t, "NCONFLEX", Numero(a.NCONFLEX, "%03d", 1, 999));
  PonerTexto(t, "NIVELCON", Numero(a.NIVELCON, "%d", 1, 20));
  char pref[kLongTextoCodigos];
  CodigosATexto(a.CodigosPref, pref);
  PonerTexto(t, "PREF", pref);

  // An asterisk at the start of PROF wins over the index in a.Profesor.
  const int profn =
      a.PROF[0] == '*' ? kVarios : NumeroDe(FichasProfesores, CapProfesores, a.Profesor);
  int auln = NumeroDe(FichasAulas, CapAulas, a.Aula);
  // Rooms in AULA0 and AULA2 make two, so AULAN gets kVarios. A single room without an asterisk
  // keeps the N of a.Aula.
  if (aulasLlenas >= 2 || comodin) auln = kVarios;
  t.FieldByName("PROFN").SetAsInteger(profn);
  t.FieldByName("GRUPN").SetAsInteger(NumeroDe(FichasGrupos, CapGrupos, a.Grupo));
  t.FieldByName("AULAN").SetAsInteger(auln);
}

// Sets CargandoTablas for a bulk write and gives back the value it found.
class Cargando {
 public:
  // Keeping the earlier value lets one bulk write run inside another, and the destructor restores
  // it even when a table call throws.
  Cargando() : anterior_(DataMod->CargandoTablas) { DataMod->CargandoTablas = 1; }
  ~Cargando() { DataMod->CargandoTablas = anterior_; }

 private:
  int anterior_;
};

}  // namespace

void LeerFilaProf(int i) {
  if (i < 0 || i >= CapProfesores) return;
  Tabla& t = DataMod->TablaProf;
  TEntidad& e = FichasProfesores[i];
  LeerComun(t, e, i);
  Copiar(e.NOMBRE, Campo(t, "NOMBRE"));
  Copiar(e.DEPART, Campo(t, "DEPART"));
  e.MAXHDIA = t.FieldByName("MAXHDIA").AsInteger();
  e.MINHDIA = t.FieldByName("MINHDIA").AsInteger();
  LeerPreferencias(t, e);
  // The count only grows here: reading record 7 makes it at least 8, and reading a lower one again
  // leaves it alone.
  NumProfesores = std::max(NumProfesores, i + 1);
}

void LeerFilaGrup(int i) {
  if (i < 0 || i >= CapGrupos) return;
  Tabla& t = DataMod->TablaGrup;
  TEntidad& e = FichasGrupos[i];
  LeerComun(t, e, i);
  // No NOMBRE is read for a group, so the field is cleared in case the record held one.
  std::memset(e.NOMBRE, 0, sizeof e.NOMBRE);
  Copiar(e.G.TURNO, Campo(t, "TURNO"));
  Copiar(e.G.NIVEL, Campo(t, "NIVEL"));
  Copiar(e.G.CURSO, Campo(t, "CURSO"));
  Copiar(e.G.GRUPO, Campo(t, "GRUPO"));
  Copiar(e.G.TUTOR, Campo(t, "TUTOR"));
  Copiar(e.DESCRIP, Campo(t, "DESCRIP"));
  e.MAXALUM = t.FieldByName("MAXALUM").AsInteger();
  LeerPreferencias(t, e);
  NumGrupos = std::max(NumGrupos, i + 1);
}

void LeerFilaAula(int i) {
  if (i < 0 || i >= CapAulas) return;
  Tabla& t = DataMod->TablaAula;
  TEntidad& e = FichasAulas[i];
  LeerComun(t, e, i);
  Copiar(e.NOMBRE, Campo(t, "NOMBRE"));
  Copiar(e.EDIFICIO, Campo(t, "EDIFICIO"));
  e.MAXALUM = t.FieldByName("MAXALUM").AsInteger();
  LeerPreferencias(t, e);
  NumAulas = std::max(NumAulas, i + 1);
}

void EscribirTablaAsig() {
  Cargando cargando;
  Tabla& t = DataMod->TablaAsig;
  t.Close();
  // TablaAsigEstruct is another cursor on the same file, which must be closed before VaciarTabla.
  DataMod->TablaAsigEstruct.Close();
  VaciarTabla(t);
  t.Open();
  t.DisableControls();
  int n = 0;
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    const TAsignatura& a = Asignaturas[i];
    // A record whose Indice is out of range gets no row and uses up no number.
    if (a.Indice < 0 || a.Indice >= CapAsignaturas) continue;
    if (TRepartoAsig* r = ObtenerReparto(i)) r->N = i + 1;
    t.Append();
    // N counts the rows written while ID keeps the array index. If the second of three records is
    // skipped, the rows have N 1 and 2 but ID 0 and 2.
    EscribirFilaAsig(t, a, ++n, i);
    t.Post();
  }
  t.First();
  t.EnableControls();
}

void EscribirTablaAsigProf() {
  Cargando cargando;
  Tabla& t = DataMod->TablaAsigProf;
  t.Close();
  VaciarTabla(t);
  t.Open();
  t.DisableControls();
  int n = 0;
  for (int i = 0; i < NumAsigProf && i < CapAsigProf; ++i) {
    const TAsigProf& a = AsigProfs[i];
    if (a.Indice < 0 || a.Indice >= CapAsigProf) continue;
    t.Append();
    t.FieldByName("N").SetAsInteger(++n);
    t.FieldByName("ID").SetAsInteger(i);
    PonerTexto(t, "ASIG", Texto(a.ASIG));
    PonerTexto(t, "NIVEL", Texto(a.NIVEL));
    PonerTexto(t, "CURSO", Texto(a.CURSO));
    // Array places 0 to 9 go to PR1 to PR10 and NGR1 to NGR10; a group count outside 1..99 is left
    // blank.
    for (int k = 0; k < 10; ++k) {
      PonerTexto(t, ("PR" + std::to_string(k + 1)).c_str(), Texto(a.PR[k]));
      PonerTexto(t, ("NGR" + std::to_string(k + 1)).c_str(), Numero(a.NGR[k], "%d", 1, 99));
    }
    t.Post();
  }
  t.First();
  t.EnableControls();
}
