/*
 * Passes a department's teaching plan out and back through dBase tables kept in the Departamentos
 * folder. Exporting rebuilds those tables, fills them from DataMod with the active planning rows,
 * the department's teachers and every pairing of the two, and copies the files to a folder the
 * user picks. Importing copies such files back in, then writes the group counts into the teacher
 * slots of the plan and the patterns into the teachers' table. Rows are matched by department and
 * codes, not by position, and both directions report the outcome with a message and a
 * TResultadoIntercambio.
 */
#include "timetable/departments/intercambio.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "shared/archivos.h"
#include "shared/tablas_intercambio.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/model/codigos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/departments/planificacion.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/esquemas.h"
#include "timetable/tables/modulo.h"

using plataforma::DefCampo;
using plataforma::Tabla;
using plataforma::TipoCampo;
using namespace transferencia;

namespace {

constexpr const char* kBaseDatos = "TempoxDepart";
constexpr const char* kAtencion = "Atención";  // the exchange's warnings have this fixed caption
// Teacher slots in a planning row: fields PR1 to PR10 with their group counts NGR1 to NGR10.
constexpr int kSlots = 10;

DefCampo Texto(const char* nombre, int ancho) { return {nombre, TipoCampo::String, ancho}; }
// dBase field names hold at most 10 characters, so longer ones such as NGRUPOSUSADOS go through
// CampoDbf. Code that reads or writes those fields must do the same to find them.
DefCampo Corto(const char* nombre) { return {CampoDbf(nombre), TipoCampo::SmallInt}; }
DefCampo Real(const char* nombre) { return {nombre, TipoCampo::Float}; }
plataforma::DefIndice Indice(const char* campo) { return {campo, campo, false}; }

// Builds names of numbered fields: "PR" and 3 give "PR3".
std::string Numerado(const char* prefijo, int k) { return prefijo + std::to_string(k); }

std::string TextoClave(const char* clave, const char* defecto) {
  return TextoIdioma(clave, defecto, TextoMensaje);
}

void Aviso(const char* clave, const char* defecto) {
  plataforma::MostrarMensaje(TextoClave(clave, defecto), kAtencion, plataforma::Icono::Aviso);
}

void ProcesoTerminado() {
  plataforma::MostrarMensaje(TextoClave("SProcesoFin", "Proceso terminado"), TituloInformacion,
                             plataforma::Icono::Informacion);
}

// The message of the database layer ends the operation.
TResultadoIntercambio ErrorBaseDatos(const std::exception& e) {
  plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
  return TResultadoIntercambio::Error;
}

// Compares the folders themselves, not their spelling, so two paths to one folder match. A path
// that cannot be examined gives false instead of throwing.
bool MismaCarpeta(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(plataforma::RutaLocal(a), plataforma::RutaLocal(b), ec);
}

// The files of a folder that are neither hidden nor folders.
std::vector<std::string> Archivos(const std::string& carpeta) {
  std::vector<std::string> nombres;
  for (const plataforma::EntradaCarpeta& e : plataforma::ListarCarpeta(carpeta, "*.*"))
    if (!e.carpeta && !e.nombre.empty() && e.nombre[0] != '.') nombres.push_back(e.nombre);
  return nombres;
}

// ASIGTEXT of a planning row: "<name> (<level> - <course> )".
std::string TextoAsignatura(const std::string& asig, const std::string& nivel, const std::string& curso) {
  // The code stands in for the name when the subject is not in the list. For "Historia", level "B"
  // and course "2" the result is "Historia (B - 2 )", cut to 100 characters, the width of
  // ASIGTEXT. The list's cursor is put back where it was.
  std::string nombre = asig;
  TwwTable& lista = DataMod->TablaNomAsgList;
  Abrir(lista);
  const plataforma::Marca actual = lista.GetBookmark();
  if (lista.Locate("ABREV", {plataforma::Valor(asig)})) nombre = Campo(lista, "NOMBRE");
  lista.GotoBookmark(actual);
  return (nombre + " (" + nivel + " - " + curso + " )").substr(0, 100);
}

// Each active row of the plan table as the department tab shows it.
template <typename F>
void FilasActivas(F&& hacer) {
  // Calls hacer with the cursor on each row whose MARCA is set, so hacer must not move that
  // cursor. Pending edits are stored first, and the user's row is current again at the end.
  TwwTable& plan = DataMod->TablaAsigDepart;
  Abrir(plan);
  EscribirPendientes(plan);
  const plataforma::Marca actual = plan.GetBookmark();
  ControlesSuspendidos controles(plan);
  for (plan.First(); !plan.Eof(); plan.Next())
    if (plan.FieldByName("MARCA").AsBoolean()) hacer(plan);
  plan.GotoBookmark(actual);
}

// Tables are always created anew, so nothing from an earlier export survives. The index file is
// deleted along with the data file; otherwise an old .mdx could remain beside a new table.
void CrearTablasIntercambio() {
  const std::string carpeta = CarpetaDepartamentos();
  for (const TEsquemaTabla& e : EsquemasIntercambioDepart()) {
    const std::string base = plataforma::DividirRuta(e.nombre).nombre;
    for (const char* extension : {".dbf", ".mdx"}) {
      const std::string ruta = plataforma::UnirRuta(carpeta, base + extension);
      if (plataforma::ExisteArchivo(ruta)) plataforma::BorrarArchivo(ruta);
    }
    Tabla t;
    t.DatabaseName = kBaseDatos;
    t.TableName = e.nombre;
    t.FieldDefs = e.campos;
    t.IndexDefs = e.indices;
    t.CreateTable();
  }
}

void LlenarTablas(const std::string& departamento) {
  {
    // This table gets a single row: the department and the timetable's dimensions.
    Tabla t(kBaseDatos, "Depart.dbf");
    t.Open();
    t.Append();
    t.FieldByName("DEPART").SetAsString(departamento);
    t.FieldByName("NDIAS").SetAsInteger(NumDias);
    t.FieldByName("NHORAS").SetAsInteger(NumHoras);
    t.FieldByName("USARMH").SetAsInteger(UsarMediasHoras ? 1 : 0);
    // Takes every second label: HORA1 comes from entry 0, HORA2 from entry 2 and HORA20 from entry
    // 38.
    for (int i = 1; i <= 20; ++i)
      t.FieldByName(Numerado("HORA", i)).SetAsString(transferencia::Texto(EtiquetasHoras[2 * (i - 1)].Etiqueta));
    t.Post();
  }
  {
    Tabla t(kBaseDatos, "asigdepart");
    t.Open();
    FilasActivas([&](Tabla& plan) {
      const std::string asig = Campo(plan, "ASIG"), nivel = Campo(plan, "NIVEL"), curso = Campo(plan, "CURSO");
      const int grupos = plan.FieldByName("NGRUPOS").AsInteger();
      // The result of LeerHoras is halved: 7 is stored as 3.5 hours, and with 2 groups THORAS
      // becomes 7.
      const double horas = LeerHoras(Campo(plan, "NHORAS").c_str()) / 2.0;
      t.Append();
      t.FieldByName("ASIG").SetAsString(asig);
      t.FieldByName("ASIGTEXT").SetAsString(TextoAsignatura(asig, nivel, curso));
      t.FieldByName("NIVEL").SetAsString(nivel);
      t.FieldByName("CURSO").SetAsString(curso);
      t.FieldByName("NGRUPOS").SetAsInteger(grupos);
      t.FieldByName("NHORAS").SetAsFloat(horas);
      t.FieldByName(CampoDbf("NGRUPOSUSADOS")).SetAsInteger(0);
      t.FieldByName("THORAS").SetAsFloat(grupos * horas);
      t.Post();
    });
  }
  // Filled together, because each teacher's row is followed by that teacher's rows in AsigDeProf.
  Tabla profe(kBaseDatos, "Profe"), asigDeProf(kBaseDatos, "AsigDeProf");
  profe.Open();
  asigDeProf.Open();
  TwwTable& lista = DataMod->TablaProfList;
  Abrir(lista);
  RestringirADepartamento(lista, departamento);
  ControlesSuspendidos controles(lista);
  for (lista.First(); !lista.Eof(); lista.Next()) {
    const std::string abrev = Campo(lista, "ABREV");
    profe.Append();
    profe.FieldByName("NOMBRE").SetAsString(Campo(lista, "NOMBRE"));
    profe.FieldByName("ABREV").SetAsString(abrev);
    profe.FieldByName("THORAS").SetAsFloat(0);
    profe.FieldByName("DEPART").SetAsString(departamento);
    // Teachers go out with this row of dots rather than their stored pattern. AplicarPatrones
    // later copies whatever CUAD1 holds over the stored one.
    profe.FieldByName("CUAD1").SetAsString(std::string(200, '.'));
    profe.Post();
    // Pairs the teacher with every active planning row, so 5 teachers and 8 active rows give 40
    // rows. Counts start at 0, which the import reads as not assigned.
    FilasActivas([&](Tabla& plan) {
      const std::string asig = Campo(plan, "ASIG"), nivel = Campo(plan, "NIVEL"), curso = Campo(plan, "CURSO");
      asigDeProf.Append();
      asigDeProf.FieldByName("PROF").SetAsString(abrev);
      asigDeProf.FieldByName("ASIG").SetAsString(asig);
      asigDeProf.FieldByName("ASIGTEXT").SetAsString(TextoAsignatura(asig, nivel, curso));
      asigDeProf.FieldByName("NIVEL").SetAsString(nivel);
      asigDeProf.FieldByName("CURSO").SetAsString(curso);
      asigDeProf.FieldByName(CampoDbf("NGRUPOSPROF")).SetAsInteger(0);
      asigDeProf.FieldByName("THORASPROF").SetAsFloat(0);
      asigDeProf.FieldByName("NGRUPOSSIN").SetAsInteger(0);
      asigDeProf.Post();
    });
  }
  lista.First();
}

// AsigDeProf.dbf into the teacher slots of the department's active planning rows; the
// number of rows that matched.
int AplicarAsignaciones(const std::string& departamento) {
  // Walks the whole plan for each assignment and fills at most one planning row with it. The plan
  // ends on its first row.
  int coincidencias = 0;
  Tabla origen(kBaseDatos, "AsigDeProf");
  origen.Open();
  TwwTable& plan = DataMod->TablaAsigDepart;
  Abrir(plan);
  EscribirPendientes(plan);
  for (origen.First(); !origen.Eof(); origen.Next()) {
    const std::string prof = Campo(origen, "PROF");
    const int grupos = origen.FieldByName(CampoDbf("NGRUPOSPROF")).AsInteger();
    // A count of 0 changes nothing, so a teacher already in a slot of the plan stays there.
    if (prof.empty() || grupos == 0) continue;
    // NGR holds two characters.
    const std::string ngr = std::to_string(std::clamp(grupos, -9, 99));
    for (plan.First(); !plan.Eof(); plan.Next()) {
      if (!plan.FieldByName("MARCA").AsBoolean() || Campo(plan, "DEPART") != departamento ||
          Campo(plan, "ASIG") != Campo(origen, "ASIG") || Campo(plan, "NIVEL") != Campo(origen, "NIVEL") ||
          Campo(plan, "CURSO") != Campo(origen, "CURSO"))
        continue;
      // Counted before a slot is sought, so a row with all its slots taken still shows that the
      // data belong to this department.
      ++coincidencias;
      // The teacher's own slot is preferred and the first empty one comes next, so importing twice
      // updates the count without repeating the teacher. With PR1 = ANA, PR2 empty and PR3 = LUI,
      // LUI goes to slot 3 and EVA to slot 2.
      int slot = -1;
      for (int k = 1; k <= kSlots && slot < 0; ++k)
        if (Campo(plan, Numerado("PR", k).c_str()) == prof) slot = k;
      for (int k = 1; k <= kSlots && slot < 0; ++k)
        if (Campo(plan, Numerado("PR", k).c_str()).empty()) slot = k;
      // With no room here the walk goes on, in case another planning row has the same department,
      // subject, level and course.
      if (slot < 0) continue;
      plan.Edit();
      plan.FieldByName(Numerado("PR", slot)).SetAsString(prof);
      plan.FieldByName(Numerado("NGR", slot)).SetAsString(ngr);
      plan.Post();
      break;
    }
  }
  plan.First();
  return coincidencias;
}

// Profe.dbf into the patterns of the department's teachers in prof.dbf; the number of
// teachers changed. TablaProf is left ordered by N and CargandoTablas clear.
int AplicarPatrones(const std::string& departamento) {
  int coincidencias = 0;
  TwwTable& prof = DataMod->TablaProf;
  // Puts the N index back in its destructor, so this also happens when a database error leaves the
  // function early.
  struct Restaurar {
    TwwTable& prof;
    ~Restaurar() {
      if (prof.Active()) prof.SetIndexName("N");
    }
  } restaurar{prof};
  Tabla origen(kBaseDatos, "Profe");
  origen.Open();
  transferencia::CargandoTablas cargando;
  Abrir(prof);
  EscribirPendientes(prof);
  // FindKey searches the index in use, so the teachers must be ordered by ABREV for the lookups
  // below.
  prof.SetIndexName("ABREV");
  for (origen.First(); !origen.Eof(); origen.Next()) {
    if (Campo(origen, "DEPART") != departamento) continue;
    // Teachers unknown to this timetable are skipped and not counted; none are added.
    if (!prof.FindKey({plataforma::Valor(Campo(origen, "ABREV"))})) continue;
    ++coincidencias;
    prof.Edit();
    // Both halves of the pattern are replaced, even when the exchange table holds them empty.
    prof.FieldByName("CUAD1").SetAsString(Campo(origen, "CUAD1"));
    prof.FieldByName("CUAD2").SetAsString(Campo(origen, "CUAD2"));
    prof.Post();
  }
  return coincidencias;
}

}  // namespace

// The layout used to create the tables; LlenarTablas and the import find fields by these names, so
// a change here has to be made there too.
std::vector<TEsquemaTabla> EsquemasIntercambioDepart() {
  return {
      EsquemaDepartIntercambio(),
      EsquemaProfe(),
      {"asigdepart",
       {Texto("ASIG", 4), Texto("ASIGTEXT", 100), Texto("NIVEL", 5), Texto("CURSO", 3), Corto("NGRUPOS"),
        Real("NHORAS"), Corto("NGRUPOSUSADOS"), Real("THORAS")},
       {Indice("ASIGTEXT")}},
      {"AsigDeProf",
       {Texto("PROF", 4), Texto("ASIG", 4), Texto("ASIGTEXT", 100), Texto("NIVEL", 5), Texto("CURSO", 3),
        Corto("NGRUPOSPROF"), Real("THORASPROF"), Corto("NGRUPOSSIN")},
       {Indice("PROF"), Indice("ASIGTEXT")}},
  };
}

std::string CarpetaDepartamentos() { return plataforma::UnirRuta(CarpetaInicio, "Departamentos"); }

// The tables are rebuilt before the destination is asked for, so cancelling the folder dialog
// still leaves a fresh set in Departamentos.
TResultadoIntercambio ExportarDepart(const std::string& departamento) {
  if (!DataMod) return TResultadoIntercambio::Error;
  VaciarErroresDepart();
  ColocarMarcosDepart();
  const std::string carpeta = CarpetaDepartamentos();
  if (!plataforma::ExisteCarpeta(carpeta)) plataforma::CrearCarpeta(carpeta);
  try {
    CrearTablasIntercambio();
    LlenarTablas(departamento);
  } catch (const plataforma::ErrorDbase& e) {
    return ErrorBaseDatos(e);
  }

  std::string destino;
  if (!plataforma::Dialogos().ElegirCarpeta(TextoClave("SSelecDestino", "Seleccione un destino"), destino))
    return TResultadoIntercambio::Cancelado;
  // The copy below deletes each target before copying, so with the same folder it would delete its
  // own source.
  if (MismaCarpeta(destino, carpeta)) {
    Aviso("SNoExpCarpeta", "No se puede exportar a esta carpeta.");
    return TResultadoIntercambio::CarpetaNoValida;
  }
  for (const std::string& nombre : Archivos(carpeta)) {
    // Names are lowered on the way out: AsigDeProf.dbf arrives as asigdeprof.dbf.
    const std::string objetivo = plataforma::UnirRuta(destino, plataforma::MinusculasCp1252(nombre));
    if (plataforma::ExisteArchivo(objetivo)) plataforma::BorrarArchivo(objetivo);
    CopiarSinSobrescribir(plataforma::UnirRuta(carpeta, nombre), objetivo);
  }
  ProcesoTerminado();
  return TResultadoIntercambio::Hecho;
}

TResultadoIntercambio ImportarDepart(const std::string& departamento) {
  if (!DataMod) return TResultadoIntercambio::Error;
  VaciarErroresDepart();
  ColocarMarcosDepart();
  const std::string carpeta = CarpetaDepartamentos();
  std::string origen;
  // Cancelling this dialog does not end the import; it goes on with the tables already in the
  // Departamentos folder.
  if (plataforma::Dialogos().ElegirCarpeta(TextoClave("SSelecOrigen", "Seleccione un origen"), origen)) {
    if (!plataforma::ExisteArchivo(plataforma::UnirRuta(origen, "AsigDeProf.dbf"))) {
      Aviso("SNoDatosImport", "No hay datos para importar");
      return TResultadoIntercambio::SinDatos;
    }
    // Copying the exchange folder onto itself would empty its tables.
    if (!MismaCarpeta(origen, carpeta)) {
      if (!plataforma::ExisteCarpeta(carpeta)) plataforma::CrearCarpeta(carpeta);
      for (const std::string& nombre : Archivos(origen)) {
        // The extension is tested in lower case, so PROFE.DBF is accepted and copied as profe.dbf,
        // while other kinds of file stay behind.
        const std::string minusculas = plataforma::MinusculasCp1252(nombre);
        const std::string extension = plataforma::DividirRuta(minusculas).extension;
        if (extension == ".dbf" || extension == ".mdx")
          CopiarArchivo(plataforma::UnirRuta(carpeta, minusculas), plataforma::UnirRuta(origen, nombre));
      }
    }
  }
  int coincidencias = 0;
  try {
    // Both steps add to one total. Rows posted before a database error are not undone here.
    coincidencias += AplicarAsignaciones(departamento);
    coincidencias += AplicarPatrones(departamento);
  } catch (const plataforma::ErrorDbase& e) {
    return ErrorBaseDatos(e);
  }
  // Reached when neither step found a match, as with another department's files. Three matching
  // teachers and no matching assignment still count as done.
  if (coincidencias == 0) {
    Aviso("SNoDatosDepart", "No hay datos de este departamento.");
    return TResultadoIntercambio::SinDatosDepart;
  }
  ProcesoTerminado();
  return TResultadoIntercambio::Hecho;
}
