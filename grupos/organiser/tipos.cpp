/*
 * Keeps, for one course (TNC), how many students share the same subjects, option and repeat flag:
 * rows of tipos2 are students without a group, rows of tipgrup2 are students placed in one. The
 * work rows come either from the saved tables or from counting the students in alum.
 * ComponerTextosTipos then derives the subject lists and display texts, and it has to run before
 * the grids, the organiser and the moves by type, which read them. Moves shift NALUM between the
 * two tables, AsignarGruposAlumnos turns the counts back into a group and divisions for individual
 * students, and GuardarTiposTrabajo writes the rows back, matched by N.
 */
#include "grupos/organiser/tipos.h"

#include <algorithm>
#include <cmath>

#include "grupos/data/exportar.h"
#include "grupos/data/tablas.h"
#include "grupos/organiser/organizador.h"
#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/texto.h"

using plataforma::Tabla;
using plataforma::Valor;

namespace {

// Numbered ASIG, DIV and CON fields in a row. Campo takes 1 to 20, while the vectors read from the
// fields are indexed 0 to 19.
constexpr int kRanuras = 20;
constexpr std::size_t kTextoTipo = 249;   // a display text of tipos2
constexpr std::size_t kTextoGrupo = 499;  // a display text of tipgrup2

bool Contiene(const std::vector<std::string>& lista, const std::string& valor) {
  return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

int Posicion(const std::vector<std::string>& lista, const std::string& valor) {
  auto it = std::find(lista.begin(), lista.end(), valor);
  return it == lista.end() ? -1 : static_cast<int>(it - lista.begin());
}

// Ignores case, unlike Posicion and Contiene. Subject sets and connection codes are matched this
// way.
int PosicionSinCaso(const std::vector<std::string>& lista, const std::string& valor) {
  for (std::size_t i = 0; i < lista.size(); ++i)
    if (plataforma::IgualesSinCaso(lista[i], valor)) return static_cast<int>(i);
  return -1;
}

std::string SinBlancosFinales(std::string texto) {
  while (!texto.empty() && texto.back() == ' ') texto.pop_back();
  return texto;
}

// Writes a cell (cut to ancho) at a character position of a column text of at most limite
// characters.
void PonerEnColumna(std::string& texto, std::size_t posicion, const std::string& celda, std::size_t ancho,
                    std::size_t limite) {
  // The cell is cut first, so an overlong value cannot run into the next column.
  const std::string c = celda.substr(0, ancho);
  // A column that starts past the limit is dropped whole. With 5-character cells from position 20
  // and a limit of 249, column 45 starts at 245 and is written, column 46 would start at 250 and
  // is not.
  if (posicion >= limite) return;
  // The gap up to the cell is filled with blanks, because replace throws when the position lies
  // beyond the end of the string.
  if (texto.size() < posicion + c.size()) texto.resize(posicion + c.size(), ' ');
  texto.replace(posicion, c.size(), c);
  if (texto.size() > limite) texto.resize(limite);
}

// Cuts before trimming, so blanks that end up last because of the cut are removed too.
std::string Acotar(std::string texto, std::size_t limite) {
  if (texto.size() > limite) texto.resize(limite);
  return SinBlancosFinales(texto);
}

// An empty option gives five characters, the same as a one-character option. The fixed column
// positions in ComponerTextosTipos count on that width.
std::string PiezaOpcion(const std::string& opcion) { return opcion.empty() ? "Op:  " : "Op:" + opcion + " "; }
std::string PiezaRepite(bool repite) { return repite ? "Rep:SI" : "Rep:NO"; }

// Deletes the rows of the view for which the test holds.
template <typename Prueba>
void BorrarFilas(Tabla& t, Prueba prueba) {
  // Rows are marked first and deleted afterwards, so that deleting does not disturb the cursor of
  // the scan that is choosing them.
  std::vector<plataforma::Marca> marcas;
  for (t.First(); !t.Eof(); t.Next())
    if (prueba(t)) marcas.push_back(t.GetBookmark());
  for (const plataforma::Marca& m : marcas)
    if (t.GotoBookmark(m)) t.Delete();
}

void BorrarTodo(Tabla& t) {
  BorrarFilas(t, [](Tabla&) { return true; });
}

// Copies values only: the caller must already have destino in Append or Edit and must Post it.
void CopiarCampos(Tabla& origen, Tabla& destino, const std::vector<std::string>& campos) {
  for (const std::string& c : campos) destino.FieldByName(c).SetValue(origen.FieldByName(c).Value());
}

// Fields that travel between the saved and the work table. The display texts (ASIGS, ASIGSCU and
// the like) are left out, so they have to be composed again after loading.
std::vector<std::string> CamposTipos() {
  std::vector<std::string> c{"N", "NALUM", "TNC", "OPCION", "REPITE"};
  for (int k = 1; k <= kRanuras; ++k) c.push_back(Campo("ASIG", k));
  return c;
}

// As CamposTipos, plus the group and the division and connection of each slot. The ASIGSDCM texts
// are not carried either.
std::vector<std::string> CamposTipGrup() {
  std::vector<std::string> c{"N", "NALUM", "TNC", "TNCG", "GRUPO", "OPCION", "REPITE"};
  for (int k = 1; k <= kRanuras; ++k)
    for (const char* b : {"ASIG", "DIV", "CON"}) c.push_back(Campo(b, k));
  return c;
}

struct TAsigCurso {
  std::string asig;
  double horas = 0;
  bool cuenta = false;
  int tipo = 0;
};

// Takes a copy of the course's subjects in ASIG order, so callers can look them up repeatedly
// without moving a table cursor.
std::vector<TAsigCurso> AsignaturasCurso(const std::string& tnc) {
  TTablaGrupos asigcur("asigcur", "ASIG");
  asigcur.FiltrarCurso(tnc);
  std::vector<TAsigCurso> v;
  for (asigcur.First(); !asigcur.Eof(); asigcur.Next())
    v.push_back({asigcur.Txt("ASIG"), asigcur.FieldByName("HORAS").AsFloat(), asigcur.Log("CUENTA"),
                 asigcur.Ent("TIPO")});
  return v;
}

// The pointer refers into the list, so it is valid only while that list lives and is not changed.
// A subject outside the course gives nullptr.
const TAsigCurso* BuscarAsig(const std::vector<TAsigCurso>& lista, const std::string& asig) {
  for (const TAsigCurso& a : lista)
    if (a.asig == asig) return &a;
  return nullptr;
}

// Rounds to whole hours, halves away from zero: 2.5 counts as 3. A subject missing from the course
// counts 0.
int HorasAsig(const std::vector<TAsigCurso>& lista, const std::string& asig) {
  const TAsigCurso* a = BuscarAsig(lista, asig);
  return a ? static_cast<int>(std::lround(a->horas)) : 0;
}

}  // namespace

// Compares without regard to order or case: {MAT, LEN} equals {LEN, MAT}, and two empty lists are
// equal. Only candidate subjects are looked up in the other list, so equal sizes mean equal sets
// as long as the candidate repeats no subject.
bool MismasAsignaturas(const std::vector<std::string>& candidato, const std::vector<std::string>& examinado) {
  if (candidato.size() != examinado.size()) return false;
  for (const std::string& a : candidato)
    if (PosicionSinCaso(examinado, a) < 0) return false;
  return true;
}

// Blank slots are skipped, so an index in the result is not a slot number. Code that needs the
// slot, for example to pair ASIG with DIV, reads the fields one by one.
std::vector<std::string> AsignaturasFila(Tabla& t) {
  std::vector<std::string> v;
  for (int k = 1; k <= kRanuras; ++k) {
    std::string a = t.FieldByName(Campo("ASIG", k)).AsString();
    if (!a.empty()) v.push_back(a);
  }
  return v;
}

// ---------------------------------------------------------------------------------------
// Loading and saving the work tables

void TTiposTrabajo::CargarTiposTrabajo() {
  {
    TTablaGrupos conex("conex");
    BorrarTodo(conex);
  }
  // One sequence runs through both tables: with 3 rows in tipos and 4 in tipgrup they become 1 to
  // 3 and 4 to 7.
  int numero = 1;
  auto cargar = [&](const char* guardada, const char* trabajo, int& contador,
                    const std::vector<std::string>& campos) {
    TTablaGrupos origen(guardada, "TNC");
    TTablaGrupos destino(trabajo, "TNC");
    // The work table holds a single course at a time, so whatever a former course left there goes
    // first.
    BorrarTodo(destino);
    contador = 0;
    if (!origen.IsEmpty()) {
      origen.Last();
      contador = origen.Ent("N");
    }
    for (origen.First(); !origen.Eof(); origen.Next()) {
      origen.Edit();
      // Renumbering comes before the course test, so rows of other courses get fresh numbers as
      // well. N is then unique in the whole saved table, which GuardarTiposTrabajo needs because
      // it looks rows up by N alone.
      origen.Poner("N", numero++);
      origen.Post();
      if (origen.Txt("TNC") != TNC) continue;
      destino.Append();
      CopiarCampos(origen, destino, campos);
      destino.Post();
    }
    // Rows added later must not take a number the renumbering has just handed out.
    contador = std::max(contador, numero - 1);
  };
  cargar("tipos", "tipos2", ContadorTipos, CamposTipos());
  cargar("tipgrup", "tipgrup2", ContadorTipGrup, CamposTipGrup());
}

void TTiposTrabajo::GuardarTiposTrabajo() {
  auto guardar = [&](const char* guardada, const char* trabajo, const std::vector<std::string>& campos,
                     bool soloBajos) {
    // Runs in two passes: first the work rows whose N is not saved yet are appended, then the
    // saved rows of this course are updated, or marked for deletion when their N is gone from the
    // work table.
    TTablaGrupos destino(guardada, "N");
    TTablaGrupos origen(trabajo, "N");
    for (origen.First(); !origen.Eof(); origen.Next()) {
      if (destino.FindKey({Valor(origen.Ent("N"))})) continue;
      destino.Append();
      CopiarCampos(origen, destino, campos);
      destino.Post();
    }
    std::vector<plataforma::Marca> borrar;
    for (destino.First(); !destino.Eof(); destino.Next()) {
      // Rows of other courses are left alone. With soloBajos, used for tipos, saved rows numbered
      // 10000 or more are neither rewritten nor deleted here; that is the range CalcularTipos
      // numbers from.
      if (destino.Txt("TNC") != TNC || (soloBajos && destino.Ent("N") >= 10000)) continue;
      if (!origen.FindKey({Valor(destino.Ent("N"))})) {
        // Deletion waits until the scan has ended, for the same reason as in BorrarFilas.
        borrar.push_back(destino.GetBookmark());
        continue;
      }
      destino.Edit();
      // The copied N equals the one the row was found by, so the row keeps its place in the N
      // order being scanned.
      CopiarCampos(origen, destino, campos);
      destino.Post();
    }
    for (const plataforma::Marca& m : borrar)
      if (destino.GotoBookmark(m)) destino.Delete();
  };
  guardar("tipos", "tipos2", CamposTipos(), true);
  guardar("tipgrup", "tipgrup2", CamposTipGrup(), false);
}

// ---------------------------------------------------------------------------------------
// Types and texts

bool TTiposTrabajo::CalcularTipos() {
  {
    // Asks only when there is work to lose. Yes empties both work tables and conex; No keeps the
    // rows, and the count below adds students on top of their NALUM; any other answer returns
    // false with nothing changed.
    TTablaGrupos tipos2("tipos2");
    TTablaGrupos tipgrup2("tipgrup2");
    if (!tipos2.IsEmpty() || !tipgrup2.IsEmpty()) {
      const int r = plataforma::MostrarMensaje("Borrar tipos?", "Atención", plataforma::Icono::Ninguno,
                                               plataforma::Botones::SiNoCancelar);
      if (r != plataforma::RespuestaSi && r != plataforma::RespuestaNo) return false;
      if (r == plataforma::RespuestaSi) {
        BorrarTodo(tipos2);
        BorrarTodo(tipgrup2);
        TTablaGrupos conex("conex");
        BorrarTodo(conex);
      }
    }
  }
  plataforma::Ocupado ocupado;
  TTablaGrupos tipos2("tipos2");
  // New types are numbered from 10000, above any number the kept rows already have.
  int contador = 10000;
  // A kept row numbered 10004, for example, makes the next new type 10005.
  for (tipos2.First(); !tipos2.Eof(); tipos2.Next()) contador = std::max(contador, tipos2.Ent("N") + 1);
  TTablaGrupos alum("alum");
  alum.FiltrarCurso(TNC);
  for (alum.First(); !alum.Eof(); alum.Next()) {
    // Annulled students are not counted in NALUM, which is why AsignarGruposAlumnos serves the
    // others first.
    if (alum.Log("ANULAR")) continue;
    const std::vector<std::string> asigs = AsignaturasFila(alum);
    const bool repite = alum.Log("REPITE");
    const std::string opcion = alum.Txt("OPCION");
    bool hallado = false;
    // A student joins the first row with the same repeat flag, option and subject set, whatever
    // the order of the subjects. Three such students therefore give one row with NALUM 3.
    for (tipos2.First(); !tipos2.Eof(); tipos2.Next()) {
      if (tipos2.Log("REPITE") != repite || tipos2.Txt("OPCION") != opcion) continue;
      if (!MismasAsignaturas(asigs, AsignaturasFila(tipos2))) continue;
      tipos2.Edit();
      tipos2.Poner("NALUM", tipos2.Ent("NALUM") + 1);
      tipos2.Post();
      hallado = true;
      break;
    }
    if (hallado) continue;
    tipos2.Append();
    tipos2.Poner("N", contador++);
    tipos2.Poner("NALUM", 1);
    tipos2.Poner("TNC", TNC);
    tipos2.PonerLogico("REPITE", repite);
    tipos2.Poner("OPCION", opcion);
    // The subjects are written without gaps, so a type may hold a subject in another slot than the
    // student does. Later matching goes by subject code, not by slot.
    for (std::size_t k = 0; k < asigs.size(); ++k) tipos2.Poner(Campo("ASIG", static_cast<int>(k + 1)), asigs[k]);
    tipos2.Post();
  }
  tipos2.First();
  return true;
}

// With MostrarComunes off, a subject held by all students, annulled ones included, is hidden from
// texts and grids.
bool TTiposTrabajo::Mostrada(const std::string& asig) const {
  return MostrarComunes || Contiene(AsigsNoComunesTodas, asig);
}

// Must pick the same list as Mostrada. Callers test Mostrada first, because they convert the
// result to an unsigned position and -1 would become a huge one.
int TTiposTrabajo::Columna(const std::string& asig) const {
  return Posicion(MostrarComunes ? AsigsTodas : AsigsNoComunesTodas, asig);
}

void TTiposTrabajo::ComponerTextosTipos() {
  // The lists are rebuilt from the tables on each call, so running it again after a move does not
  // pile up entries.
  for (auto* l : {&AsigsAlumnos, &AsigsComunes, &AsigsNoComunes, &AsigsTodas, &AsigsComunesTodas,
                  &AsigsNoComunesTodas, &AsigsCuenta, &AsigsCuentaOptativas, &ConexionesTipGrup})
    l->clear();

  std::vector<std::vector<std::string>> filasTipos;
  {
    TTablaGrupos tipos2("tipos2");
    for (tipos2.First(); !tipos2.Eof(); tipos2.Next()) filasTipos.push_back(AsignaturasFila(tipos2));
  }
  // The flag is kept beside the subjects because common subjects are worked out twice, with and
  // without the annulled students.
  struct TAlumno {
    bool anulado;
    std::vector<std::string> asigs;
  };
  std::vector<TAlumno> alumnos;
  {
    TTablaGrupos alum("alum");
    alum.FiltrarCurso(TNC);
    for (alum.First(); !alum.Eof(); alum.Next()) alumnos.push_back({alum.Log("ANULAR"), AsignaturasFila(alum)});
  }

  // CONTADOR: how many unplaced types hold each subject of the course.
  {
    TTablaGrupos asigcur("asigcur", "ASIG");
    asigcur.FiltrarCurso(TNC);
    for (asigcur.First(); !asigcur.Eof(); asigcur.Next()) {
      const std::string a = asigcur.Txt("ASIG");
      // Counts types, not students: a type with 30 students adds 1 for each of its subjects.
      int n = 0;
      for (const auto& fila : filasTipos) n += static_cast<int>(std::count(fila.begin(), fila.end(), a));
      asigcur.Edit();
      asigcur.Poner("CONTADOR", n);
      asigcur.Post();
    }
  }

  {
    TTablaGrupos tipgrup2("tipgrup2");
    for (tipgrup2.First(); !tipgrup2.Eof(); tipgrup2.Next())
      for (int k = 1; k <= kRanuras; ++k) {
        const std::string c = tipgrup2.Txt(Campo("CON", k));
        if (!c.empty() && PosicionSinCaso(ConexionesTipGrup, c) < 0) ConexionesTipGrup.push_back(c);
      }
    // The place in this sorted list is the column of the connection in ASIGSDCM2 and ASIGSDCM3, so
    // all rows show the same connection in the same place.
    std::sort(ConexionesTipGrup.begin(), ConexionesTipGrup.end(),
              [](const std::string& a, const std::string& b) { return plataforma::CompararSinCaso(a, b) < 0; });
  }

  if (!alumnos.empty()) {
    for (const TAlumno& al : alumnos)
      for (const std::string& a : al.asigs) {
        // Lists keep the order in which subjects first turn up among the students. Annulled
        // students add to AsigsTodas but not to AsigsAlumnos.
        if (!Contiene(AsigsTodas, a)) AsigsTodas.push_back(a);
        if (!al.anulado && !Contiene(AsigsAlumnos, a)) AsigsAlumnos.push_back(a);
      }
    // Reopened in CONTADOR order, so the counts must have been posted above. Subjects that no
    // unplaced type holds are left out of AsigsCuenta.
    TTablaGrupos asigcur("asigcur", "CONTADOR");
    asigcur.FiltrarCurso(TNC);
    for (asigcur.First(); !asigcur.Eof(); asigcur.Next()) {
      const std::string a = asigcur.Txt("ASIG");
      if (!Contiene(AsigsTodas, a) || asigcur.Ent("CONTADOR") == 0 || !asigcur.Log("CUENTA")) continue;
      AsigsCuenta.push_back(a);
      if (asigcur.Ent("TIPO") == 1) AsigsCuentaOptativas.push_back(a);
    }
  } else {
    // Without students the course's own subjects stand in, and each one that counts goes into both
    // lists whatever its TIPO.
    for (const TAsigCurso& a : AsignaturasCurso(TNC)) {
      AsigsAlumnos.push_back(a.asig);
      AsigsTodas.push_back(a.asig);
      if (a.cuenta) {
        AsigsCuenta.push_back(a.asig);
        AsigsCuentaOptativas.push_back(a.asig);
      }
    }
  }

  // Common subjects: held by every (non-annulled) student, or without students by every type.
  auto comun = [&](const std::string& a, bool contarAnulados) {
    // With neither students nor types nothing contradicts the test, so each subject comes out as
    // common.
    if (alumnos.empty()) {
      for (const auto& fila : filasTipos)
        if (!Contiene(fila, a)) return false;
      return true;
    }
    for (const TAlumno& al : alumnos)
      if ((contarAnulados || !al.anulado) && !Contiene(al.asigs, a)) return false;
    return true;
  };
  // If the only student without MAT is annulled, MAT is in AsigsComunes but also in
  // AsigsNoComunesTodas.
  for (const std::string& a : AsigsAlumnos) (comun(a, false) ? AsigsComunes : AsigsNoComunes).push_back(a);
  for (const std::string& a : AsigsTodas) (comun(a, true) ? AsigsComunesTodas : AsigsNoComunesTodas).push_back(a);

  // Texts of the unplaced types.
  {
    TTablaGrupos tipos2("tipos2");
    for (tipos2.First(); !tipos2.Eof(); tipos2.Next()) {
      const std::string op = PiezaOpcion(tipos2.Txt("OPCION"));
      const std::string rep = PiezaRepite(tipos2.Log("REPITE"));
      // The head is 7 + 5 + 6 + 2 = 20 characters with a one-character option, which is where the
      // columns of ASIGSCOL begin.
      std::string asigs = "SubTp: " + op + rep + "--";
      std::string asigsCol = asigs;
      // Option and repeat flag become blanks of equal width when they are not to be told apart, so
      // the head stays at 13 characters. ASIGSCU is also the key that joins subtypes into a type:
      // with TenerOpcion off, two rows differing only in option get the same text and are counted
      // and moved together.
      std::string asigsCu = (TenerOpcion ? op : std::string(5, ' ')) + (TenerRepite ? rep : std::string(6, ' ')) + "--";
      std::string asigsCuCol = asigsCu;
      const std::vector<std::string> ranuras = [&] {
        std::vector<std::string> r;
        for (int k = 1; k <= kRanuras; ++k) r.push_back(tipos2.Txt(Campo("ASIG", k)));
        return r;
      }();
      // Walking AsigsTodas instead of the slots gives rows with the same subjects the same text,
      // whatever slots they use. The key role of ASIGSCU depends on this.
      for (const std::string& s : AsigsTodas) {
        if (s.empty()) break;
        if (!Contiene(ranuras, s) || !Mostrada(s)) continue;
        const std::string celda = Rellenar(s, 4) + " ";
        const std::size_t col = static_cast<std::size_t>(Columna(s));
        asigs += celda;
        // The subject in column 2 starts at 20 + 10 = 30 here, and at 13 + 10 = 23 in ASIGSCUCOL
        // below, whose head is shorter.
        PonerEnColumna(asigsCol, 20 + 5 * col, celda, 5, kTextoTipo);
        if (Contiene(AsigsCuenta, s)) {
          asigsCu += celda;
          PonerEnColumna(asigsCuCol, 13 + 5 * col, celda, 5, kTextoTipo);
        }
      }
      tipos2.Edit();
      tipos2.Poner("ASIGS", Acotar(asigs, kTextoTipo));
      tipos2.Poner("ASIGSCOL", Acotar(asigsCol, kTextoTipo));
      tipos2.Poner("ASIGSCU", Acotar(asigsCu, kTextoTipo));
      tipos2.Poner("ASIGSCUCOL", Acotar(asigsCuCol, kTextoTipo));
      tipos2.Post();
    }
  }

  // Texts of the types in groups.
  TTablaGrupos tipgrup2("tipgrup2");
  const std::size_t numConex = ConexionesTipGrup.size();
  for (tipgrup2.First(); !tipgrup2.Eof(); tipgrup2.Next()) {
    // Thirteen characters with a one-character option, hence the 13 in the column positions below.
    const std::string cabeza = PiezaOpcion(tipgrup2.Txt("OPCION")) + PiezaRepite(tipgrup2.Log("REPITE")) + "--";
    std::string dcm = cabeza, dcm1 = cabeza, conexion = cabeza, sueltasCol, sueltas;
    for (const std::string& s : AsigsTodas) {
      if (s.empty()) break;
      int k = 1;
      while (k <= kRanuras && tipgrup2.Txt(Campo("ASIG", k)) != s) ++k;
      if (k > kRanuras) continue;
      const std::string div = tipgrup2.Txt(Campo("DIV", k));
      const std::string con = tipgrup2.Txt(Campo("CON", k));
      // Nine characters when division and connection have one each, such as "MAT .A:1 ". Missing
      // ones become a blank so the columns keep their width.
      const std::string celda = Rellenar(s, 4) + "." + (div.empty() ? " " : div) + ":" + (con.empty() ? " " : con) + " ";
      if (!con.empty()) {
        // This comes before the Mostrada test, so a connected subject appears in the connection
        // part even when it is hidden as common elsewhere.
        const int p = PosicionSinCaso(ConexionesTipGrup, con);
        if (p >= 0) PonerEnColumna(conexion, 13 + 9 * static_cast<std::size_t>(p), celda, 9, kTextoGrupo);
      }
      if (!Mostrada(s)) continue;
      const std::size_t col = static_cast<std::size_t>(Columna(s));
      dcm += celda;
      PonerEnColumna(dcm1, 13 + 9 * col, celda, 9, kTextoGrupo);
      if (con.empty()) {
        PonerEnColumna(sueltasCol, 9 * col, celda, 9, kTextoGrupo);
        sueltas += celda;
      }
    }
    // Trimming drops the blank that ends the last cell, so the part can be brought to 9 * numConex
    // + 12. With 2 connections that is 30 characters, and after the joining blank the unconnected
    // subjects start at position 31 in each row.
    conexion = SinBlancosFinales(conexion);
    conexion = Rellenar(conexion, 9 * numConex + 12);
    tipgrup2.Edit();
    tipgrup2.Poner("ASIGSDCM", Acotar(dcm, kTextoGrupo));
    tipgrup2.Poner("ASIGSDCM1", Acotar(dcm1, kTextoGrupo));
    tipgrup2.Poner("ASIGSDCM2", Acotar(conexion + " " + sueltasCol, kTextoGrupo));
    tipgrup2.Poner("ASIGSDCM3", Acotar(conexion + " " + sueltas, kTextoGrupo));
    tipgrup2.Post();
  }
}

// ---------------------------------------------------------------------------------------
// conex and the students

void TTiposTrabajo::RehacerConexiones() { ReconstruirConexiones("tipgrup2"); }

void TTiposTrabajo::AsignarGruposAlumnos(bool limpiar) {
  // One tipgrup2 row as a stock of places: restantes starts at NALUM and falls by one for each
  // student served. ranuras and divs run in parallel, one entry for each slot, while asigs has no
  // blanks.
  struct TPlaza {
    std::string grupo, opcion;
    bool repite;
    std::vector<std::string> asigs, ranuras, divs;
    int restantes;
  };
  std::vector<TPlaza> plazas;
  {
    TTablaGrupos tipgrup2("tipgrup2", "N");
    tipgrup2.FiltrarCurso(TNC);
    for (tipgrup2.First(); !tipgrup2.Eof(); tipgrup2.Next()) {
      TPlaza p{tipgrup2.Txt("GRUPO"), SinBlancos(tipgrup2.Txt("OPCION")), tipgrup2.Log("REPITE"),
               AsignaturasFila(tipgrup2), {}, {}, tipgrup2.Ent("NALUM")};
      for (int k = 1; k <= kRanuras; ++k) {
        p.ranuras.push_back(tipgrup2.Txt(Campo("ASIG", k)));
        p.divs.push_back(tipgrup2.Txt(Campo("DIV", k)));
      }
      plazas.push_back(std::move(p));
    }
  }
  TTablaGrupos alum("alum");
  alum.FiltrarCurso(TNC);
  // Without clearing, a student who finds no place below keeps the group and divisions already
  // recorded.
  if (limpiar)
    for (alum.First(); !alum.Eof(); alum.Next()) {
      alum.Edit();
      alum.Poner("GRUPO", "");
      for (int k = 1; k <= kRanuras; ++k) alum.Poner(Campo("DIV", k), "");
      alum.Post();
    }
  // The places of the types count only the students who are not annulled: they take them
  // first, and annulled students take what is left.
  for (const bool anulados : {false, true})
    for (alum.First(); !alum.Eof(); alum.Next()) {
      if (alum.Log("ANULAR") != anulados) continue;
      const std::string opcion = SinBlancos(alum.Txt("OPCION"));
      const bool repite = alum.Log("REPITE");
      const std::vector<std::string> asigs = AsignaturasFila(alum);
      TPlaza* p = nullptr;
      // Takes the first matching row in N order that has places left. If two rows match with 2 and
      // 3 places, the third student goes to the second row. A group the student already has is not
      // considered.
      for (TPlaza& q : plazas)
        if (q.restantes > 0 && q.opcion == opcion && q.repite == repite && MismasAsignaturas(asigs, q.asigs)) {
          p = &q;
          break;
        }
      if (!p) continue;
      --p->restantes;
      alum.Edit();
      alum.Poner("GRUPO", p->grupo);
      for (int k = 1; k <= kRanuras; ++k) {
        const std::string a = alum.Txt(Campo("ASIG", k));
        if (a.empty()) continue;
        // The division is found by subject code, because student and type may hold the subject in
        // different slots.
        for (int j = 0; j < kRanuras; ++j)
          if (p->ranuras[static_cast<std::size_t>(j)] == a) {
            alum.Poner(Campo("DIV", k), p->divs[static_cast<std::size_t>(j)]);
            break;
          }
      }
      alum.Post();
    }
}

// ---------------------------------------------------------------------------------------
// The automatic organiser

int TTiposTrabajo::Organizar(const std::function<void()>& marcarSeleccion) {
  // The organiser gets its input through these members. The two subject lists are filled by
  // ComponerTextosTipos, which must have run for this course beforehand.
  TNCOrg = TNC;
  AsigsNoComunesOrg = AsigsNoComunes;
  AsigsCuentaOrg = AsigsCuentaOptativas;
  {
    TTablaGrupos t("tipgrup2");
    FilasTipGrupOrg = t.RecordCount();
  }
  MarcarSeleccionOrg = marcarSeleccion;
  const int guardado = OrganizarAutomatico();
  // Dropped after the run, so nothing the callback captured is kept beyond this call.
  MarcarSeleccionOrg = nullptr;
  return guardado;
}

// ---------------------------------------------------------------------------------------
// Grids and student lists

std::vector<TFilaRejilla> TTiposTrabajo::RellenarRejillaTipos() {
  std::vector<TFilaRejilla> filas;
  TTablaGrupos tipos2("tipos2");
  if (tipos2.IsEmpty()) return filas;
  // Row 0 is the total, so the searches below start at the second row. An empty tipos2 returns no
  // rows at all, not even this one.
  filas.push_back({"Total", 0, 0});
  for (tipos2.First(); !tipos2.Eof(); tipos2.Next()) {
    const int n = tipos2.Ent("NALUM");
    // Each type adds its students once to the total but once to each shown subject. Ten students
    // with MAT and five with MAT and FIS give Total 15, MAT 15, FIS 5.
    filas[0].alumnos += n;
    for (int k = 1; k <= kRanuras; ++k) {
      const std::string a = tipos2.Txt(Campo("ASIG", k));
      if (a.empty() || !Mostrada(a)) continue;
      auto it = std::find_if(filas.begin() + 1, filas.end(), [&](const TFilaRejilla& f) { return f.clave == a; });
      // At most 1000 subject rows are created; past that, known subjects still add up and new ones
      // are left out.
      if (it != filas.end()) it->alumnos += n;
      else if (filas.size() <= 1000) filas.push_back({a, n, 0});
    }
  }
  return filas;
}

std::vector<TFilaRejilla> TTiposTrabajo::RellenarRejillaGrupos(const std::string& grupo) {
  std::vector<TFilaRejilla> filas{{"Total", 0, 0}};
  const std::vector<TAsigCurso> asigcur = AsignaturasCurso(TNC);
  // Same composition as the TNCG that UnirAGrupo stores, so the two must change together.
  const std::string clave = TNC + grupo;
  std::vector<std::string> conexVistas;
  {
    TTablaGrupos tipgrup2("tipgrup2", "N");
    for (tipgrup2.First(); !tipgrup2.Eof(); tipgrup2.Next()) {
      if (tipgrup2.Txt("TNCG") != clave) continue;
      const int n = tipgrup2.Ent("NALUM");
      filas[0].alumnos += n;
      for (int k = 1; k <= kRanuras; ++k) {
        const std::string a = tipgrup2.Txt(Campo("ASIG", k));
        if (a.empty() || !Mostrada(a)) continue;
        const std::string div = tipgrup2.Txt(Campo("DIV", k));
        const std::string clAsig = Rellenar(a, 4) + "." + div;
        auto it = std::find_if(filas.begin() + 1, filas.end(), [&](const TFilaRejilla& f) { return f.clave == clAsig; });
        if (it != filas.end()) it->alumnos += n;
        else filas.push_back({clAsig, n, HorasAsig(asigcur, a)});
        // Several types may share one class, so its hours enter the total once for each distinct
        // subject, division and connection.
        const std::string clConex = clAsig + "." + tipgrup2.Txt(Campo("CON", k));
        if (!Contiene(conexVistas, clConex)) {
          conexVistas.push_back(clConex);
          filas[0].horas += HorasAsig(asigcur, a);
        }
      }
    }
  }
  // Subject-divisions taught together in one connection count once, with the largest hours.
  TTablaGrupos conex("conex", "TNCCON");
  std::string actual;
  bool abierta = false;
  int suma = 0, mayor = 0;
  std::vector<std::string> vistas;
  auto cerrar = [&] {
    // The total already holds the separate hours, so this swaps their sum for the largest. Hours
    // 3, 4 and 4 in one connection added 11; adding 4 - 11 leaves 4.
    if (abierta) filas[0].horas += mayor - suma;
    abierta = false;
    suma = mayor = 0;
    vistas.clear();
  };
  for (conex.First(); !conex.Eof(); conex.Next()) {
    if (conex.Txt("GRUPO") != grupo || conex.Txt("TNC") != TNC) continue;
    const std::string con = conex.Txt("CON");
    // Needs the rows of a connection to be adjacent, hence the TNCCON order. A row without
    // connection forms a block of its own, whose correction is zero.
    if (con.empty() || !abierta || con != actual) cerrar();
    actual = con;
    abierta = true;
    const std::string asigdiv = conex.Txt("ASIGDIV");
    if (Contiene(vistas, asigdiv)) continue;
    vistas.push_back(asigdiv);
    // ASIGDIV begins with the subject code padded to four characters.
    const int h = HorasAsig(asigcur, SinBlancos(asigdiv.substr(0, 4)));
    suma += h;
    mayor = std::max(mayor, h);
  }
  // The last connection has no following row to close it.
  cerrar();
  return filas;
}

std::vector<std::string> TTiposTrabajo::AlumnosTipo(int n, bool esTipo) {
  std::vector<std::string> lineas;
  TTablaGrupos tipos2("tipos2");
  if (!tipos2.Locate("N", {Valor(n)})) return lineas;
  // A subtype with no students left has nobody to list. For a type the row may be at zero while
  // others with the same ASIGSCU still have students.
  if (!esTipo && tipos2.Ent("NALUM") == 0) return lineas;
  const std::vector<TAsigCurso> asigcur = AsignaturasCurso(TNC);
  // Only subjects of TIPO 1 take part in the comparison, and for a whole type only those that also
  // count. Student and reference row pass through the same filter.
  auto filtrar = [&](const std::vector<std::string>& asigs) {
    std::vector<std::string> r;
    for (const std::string& a : asigs) {
      const TAsigCurso* c = BuscarAsig(asigcur, a);
      if (c && c->tipo == 1 && (!esTipo || c->cuenta)) r.push_back(a);
    }
    return r;
  };
  const std::vector<std::string> referencia = filtrar(AsignaturasFila(tipos2));
  const std::string opcion = SinBlancos(tipos2.Txt("OPCION"));
  const bool repite = tipos2.Log("REPITE");
  TTablaGrupos alum("alum");
  alum.FiltrarCurso(TNC);
  for (alum.First(); !alum.Eof(); alum.Next()) {
    // Lists students still without a group, so the result follows what AsignarGruposAlumnos last
    // wrote in alum.
    if (!SinBlancos(alum.Txt("GRUPO")).empty()) continue;
    // A subtype is matched strictly on repeat flag and option; a type only on those that
    // TenerRepite and TenerOpcion tell apart, as in ASIGSCU.
    if ((!esTipo || TenerRepite) && alum.Log("REPITE") != repite) continue;
    if ((!esTipo || TenerOpcion) && SinBlancos(alum.Txt("OPCION")) != opcion) continue;
    if (!MismasAsignaturas(filtrar(AsignaturasFila(alum)), referencia)) continue;
    lineas.push_back(std::to_string(lineas.size() + 1) + " - " + alum.Txt("NOMBRE"));
  }
  return lineas;
}

std::vector<std::string> TTiposTrabajo::AlumnosGrupo(int n, const std::string& grupo, bool esGrupo) {
  std::vector<std::string> lineas;
  std::string opcion;
  bool repite = false;
  std::vector<std::string> asigs;
  // For a whole group n is not used and the group alone decides; otherwise students must also
  // match row n in option, repeat flag and subjects.
  if (!esGrupo) {
    TTablaGrupos tipgrup2("tipgrup2");
    if (!tipgrup2.Locate("N", {Valor(n)}) || tipgrup2.Ent("NALUM") == 0) return lineas;
    opcion = SinBlancos(tipgrup2.Txt("OPCION"));
    repite = tipgrup2.Log("REPITE");
    asigs = AsignaturasFila(tipgrup2);
  }
  TTablaGrupos alum("alum");
  alum.FiltrarCurso(TNC);
  for (alum.First(); !alum.Eof(); alum.Next()) {
    if (SinBlancos(alum.Txt("GRUPO")) != SinBlancos(grupo)) continue;
    if (!esGrupo && (SinBlancos(alum.Txt("OPCION")) != opcion || alum.Log("REPITE") != repite ||
                     !MismasAsignaturas(AsignaturasFila(alum), asigs)))
      continue;
    lineas.push_back(std::to_string(lineas.size() + 1) + " - " + alum.Txt("NOMBRE"));
  }
  return lineas;
}

// ---------------------------------------------------------------------------------------
// Moves

TTiposTrabajo::TOrigen TTiposTrabajo::LeerOrigen(Tabla& t) {
  // The values are copied out because callers go on to change or delete the row.
  TOrigen o{t.FieldByName("OPCION").AsString(), t.FieldByName("REPITE").AsBoolean(), AsignaturasFila(t), {}};
  // Blank slots are kept here, so there are always 20 entries and the new row can use the same
  // slots as the old one.
  for (int k = 1; k <= kRanuras; ++k) o.ranuras.push_back(t.FieldByName(Campo("ASIG", k)).AsString());
  return o;
}

// Adds the students to the first row of the group with the same option, repeat flag and subjects,
// or creates one. A new row gets no divisions or connections; students who join an existing row
// share those it has.
void TTiposTrabajo::UnirAGrupo(const TOrigen& origen, const std::string& grupo, int cuantos) {
  TTablaGrupos tipgrup2("tipgrup2", "N");
  for (tipgrup2.First(); !tipgrup2.Eof(); tipgrup2.Next()) {
    if (tipgrup2.Txt("GRUPO") != grupo || tipgrup2.Txt("OPCION") != origen.opcion ||
        tipgrup2.Log("REPITE") != origen.repite || !MismasAsignaturas(origen.asigs, AsignaturasFila(tipgrup2)))
      continue;
    tipgrup2.Edit();
    tipgrup2.Poner("NALUM", tipgrup2.Ent("NALUM") + cuantos);
    tipgrup2.Post();
    return;
  }
  tipgrup2.Append();
  // The counter holds the last number in use, so it is raised before it is taken.
  tipgrup2.Poner("N", ++ContadorTipGrup);
  tipgrup2.Poner("NALUM", cuantos);
  tipgrup2.Poner("OPCION", origen.opcion);
  tipgrup2.PonerLogico("REPITE", origen.repite);
  tipgrup2.Poner("GRUPO", grupo);
  tipgrup2.Poner("TNC", TNC);
  tipgrup2.Poner("TNCG", TNC + grupo);
  for (int k = 0; k < kRanuras; ++k)
    if (!origen.ranuras[static_cast<std::size_t>(k)].empty())
      tipgrup2.Poner(Campo("ASIG", k + 1), origen.ranuras[static_cast<std::size_t>(k)]);
  tipgrup2.Post();
}

void TTiposTrabajo::UnirATipos(const TOrigen& origen, int cuantos) {
  TTablaGrupos tipos2("tipos2", "N");
  for (tipos2.First(); !tipos2.Eof(); tipos2.Next()) {
    if (tipos2.Txt("OPCION") != origen.opcion || tipos2.Log("REPITE") != origen.repite ||
        !MismasAsignaturas(origen.asigs, AsignaturasFila(tipos2)))
      continue;
    tipos2.Edit();
    tipos2.Poner("NALUM", tipos2.Ent("NALUM") + cuantos);
    tipos2.Post();
    return;
  }
  tipos2.Append();
  tipos2.Poner("N", ++ContadorTipos);
  tipos2.Poner("NALUM", cuantos);
  tipos2.Poner("OPCION", origen.opcion);
  tipos2.PonerLogico("REPITE", origen.repite);
  tipos2.Poner("TNC", TNC);
  // Only subjects in AsigsAlumnos are written back, each into the slot it had.
  for (const std::string& s : AsigsAlumnos)
    for (int k = 0; k < kRanuras; ++k)
      if (origen.ranuras[static_cast<std::size_t>(k)] == s) tipos2.Poner(Campo("ASIG", k + 1), s);
  tipos2.Post();
  tipos2.Close();
  // A new row has no texts yet, and the subject counts change with it. Joining an existing row
  // returns earlier, since the texts do not contain NALUM.
  ComponerTextosTipos();
}

bool TTiposTrabajo::TrasladarSubtipo(int n, int cuantos, const std::string& grupo) {
  TOrigen origen;
  {
    TTablaGrupos tipos2("tipos2");
    if (!tipos2.Locate("N", {Valor(n)})) return false;
    origen = LeerOrigen(tipos2);
    tipos2.Edit();
    // cuantos is not compared with NALUM, so the caller must pass no more than the row holds. A
    // row that reaches zero stays in tipos2.
    tipos2.Poner("NALUM", tipos2.Ent("NALUM") - cuantos);
    tipos2.Post();
  }
  UnirAGrupo(origen, grupo, cuantos);
  return true;
}

namespace {
// The students of the rows that share row n's value of campo; -1 when row n is missing.
int AlumnosConClave(const char* tabla, const char* campo, int n) {
  TTablaGrupos t(tabla);
  if (!t.Locate("N", {Valor(n)})) return -1;
  // The key is read before the scan, which moves the cursor away from row n.
  const std::string clave = t.Txt(campo);
  int total = 0;
  for (t.First(); !t.Eof(); t.Next())
    if (t.Txt(campo) == clave) total += t.Ent("NALUM");
  return total;
}
}  // namespace

// Relies on up-to-date ASIGSCU texts, the same key by which TrasladarTipo picks its rows.
int TTiposTrabajo::AlumnosDeTipo(int n) { return AlumnosConClave("tipos2", "ASIGSCU", n); }
int TTiposTrabajo::AlumnosDeGrupo(int n) { return AlumnosConClave("tipgrup2", "TNCG", n); }

bool TTiposTrabajo::TrasladarTipo(int nCabecera, int cuantos, const std::string& grupo) {
  TTablaGrupos tipos2("tipos2");
  if (!tipos2.Locate("N", {Valor(nCabecera)})) return false;
  const std::string clave = tipos2.Txt("ASIGSCU");
  int resto = cuantos;
  for (tipos2.First(); !tipos2.Eof() && resto > 0; tipos2.Next()) {
    const int nalum = tipos2.Ent("NALUM");
    if (tipos2.Txt("ASIGSCU") != clave || nalum < 1) continue;
    // Rows are drained in table order: with 12, 8 and 5 students and 15 to move, the first gives
    // 12 and the second 3. If the rows run out, fewer are moved and the result is still true.
    const int t = std::min(nalum, resto);
    const TOrigen origen = LeerOrigen(tipos2);
    tipos2.Edit();
    tipos2.Poner("NALUM", nalum - t);
    tipos2.Post();
    resto -= t;
    UnirAGrupo(origen, grupo, t);
  }
  return true;
}

bool TTiposTrabajo::TrasladarTipoEnGrupo(int n, int cuantos) {
  TOrigen origen;
  {
    TTablaGrupos tipgrup2("tipgrup2");
    if (!tipgrup2.Locate("N", {Valor(n)})) return false;
    origen = LeerOrigen(tipgrup2);
    const int resto = tipgrup2.Ent("NALUM") - cuantos;
    // A placed row that runs empty is deleted, whereas an emptied tipos2 row stays. All of cuantos
    // is passed on to UnirATipos, so it must not exceed the NALUM of the row.
    if (resto < 1) {
      tipgrup2.Delete();
    } else {
      tipgrup2.Edit();
      tipgrup2.Poner("NALUM", resto);
      tipgrup2.Post();
    }
  }
  UnirATipos(origen, cuantos);
  return true;
}

bool TTiposTrabajo::TrasladarGrupo(int nCabecera, int cuantos) {
  std::string clave;
  {
    TTablaGrupos tipgrup2("tipgrup2");
    if (!tipgrup2.Locate("N", {Valor(nCabecera)})) return false;
    clave = tipgrup2.Txt("TNCG");
  }
  int resto = cuantos;
  // The moves are noted first and carried out once tipgrup2 has been scanned, because UnirATipos
  // can call ComponerTextosTipos, which edits the rows of tipgrup2.
  std::vector<std::pair<TOrigen, int>> movidos;
  {
    TTablaGrupos tipgrup2("tipgrup2");
    for (tipgrup2.First(); !tipgrup2.Eof() && resto > 0; tipgrup2.Next()) {
      const int nalum = tipgrup2.Ent("NALUM");
      if (tipgrup2.Txt("TNCG") != clave || nalum < 1) continue;
      const int t = std::min(nalum, resto);
      movidos.push_back({LeerOrigen(tipgrup2), t});
      tipgrup2.Edit();
      tipgrup2.Poner("NALUM", nalum - t);
      tipgrup2.Post();
      resto -= t;
    }
    // Removes the zero rows of the whole table, not just those of this group.
    BorrarFilas(tipgrup2, [](Tabla& t) { return t.FieldByName("NALUM").AsInteger() == 0; });
  }
  for (const auto& [origen, t] : movidos) UnirATipos(origen, t);
  // Needed even when the students only joined existing types: the deleted rows may have taken the
  // last use of a connection with them, which shifts the columns of the remaining ones.
  ComponerTextosTipos();
  return true;
}
