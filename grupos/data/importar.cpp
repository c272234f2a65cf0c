/*
 * Fills a working folder from the interchange tables and gives its courses and subjects their
 * first group counts and capacities. ImportarDatos drives the work: it asks for a folder name,
 * checks the source with FaltaParaImportar, recreates the tables, copies the rows with
 * CopiarTablasIntercambio and ends with RecalcularCapacidades, which counts the students just
 * copied. All the refusals come before any old table is deleted, so a refused import leaves the
 * data of an existing folder alone.
 */
#include "grupos/data/importar.h"

#include <functional>

#include "grupos/data/carpetas.h"
#include "grupos/data/tablas.h"
#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/rutas.h"
#include "shared/provisional_intercambio.h"
#include "shared/tablas_intercambio.h"

using plataforma::Tabla;

namespace {

// The import is refused if one of these is absent. GRUPT and AULAT are read too but are optional;
// without them nothing is copied to grupos or aulas.
constexpr const char* kRequeridas[] = {"ASIGNOMT", "CURSOST", "ASIGCURT", "PROFT", "ALUMNOST"};
constexpr const char* kLeidas[] = {"ASIGNOMT", "CURSOST", "ASIGCURT", "GRUPT", "PROFT", "AULAT", "ALUMNOST"};
// These are deleted from the target folder before the tables are created again. The list includes
// tables the import does not fill, such as TIPOS and CONEX, so that nothing from earlier data
// stays beside the new rows.
constexpr const char* kTablasGrupos[] = {"NOMASG", "ASIGCUR", "CURSOS", "GRUPOS", "PROF", "AULAS",
                                         "ALUM", "TIPOS", "TIPOS2", "TIPGRUP", "TIPGRUP2", "CONEX"};

// An interchange table read from its first row to its last, in stored order.
class TOrigen : public Tabla {
 public:
  explicit TOrigen(const char* nombre) : Tabla(CarpetaIntercambio, nombre) { Open(); }
  std::string Txt(const char* campo) { return FieldByName(campo).AsString(); }
};

// Appends one row to destino per row of origen; fila fills it, N counts from 1.
void Copiar(const char* origen, const char* destino, const std::function<void(TOrigen&, TTablaGrupos&)>& fila) {
  TOrigen o(origen);
  TTablaGrupos d(destino);
  int n = 0;
  for (o.First(); !o.Eof(); o.Next()) {
    d.Append();
    d.Poner("N", ++n);
    fila(o, d);
    d.Post();
  }
}

void CopiarCampos(TOrigen& o, TTablaGrupos& d, std::initializer_list<const char*> campos) {
  for (const char* c : campos) d.Poner(c, o.Txt(c));
}

}  // namespace

// Returns the reason why the import cannot run, or an empty string when it can.
std::string FaltaParaImportar() {
  // The paths as they are on this machine, not the program's drive letter.
  auto real = [](const std::string& ruta) { return plataforma::RutaMostrada(ruta); };
  if (!plataforma::ExisteCarpeta(CarpetaIntercambio))
    return "No existe la carpeta " + real(CarpetaIntercambio);
  for (const char* t : kRequeridas)
    if (!ExisteTablaIntercambio(t))
      return "No existe la tabla " + real(plataforma::UnirRuta(CarpetaIntercambio, t) + ".DBF");
  // Each table the import reads is opened once first, so a damaged one is refused, with the
  // engine's message naming it, before the new folder is made or anything is copied.
  try {
    for (const char* t : kLeidas)
      if (ExisteTablaIntercambio(t)) Tabla(CarpetaIntercambio, t).Open();
  } catch (const plataforma::ErrorDbase& e) {
    return e.what();
  }
  return {};
}

// Only appends, and numbers N from 1, so the target tables must be newly created; a second run
// would double the rows.
void CopiarTablasIntercambio() {
  Copiar("ASIGNOMT", "nomasg", [](TOrigen& o, TTablaGrupos& d) {
    d.Poner("ABREV", o.Txt("COD"));
    d.Poner("ABREV8", o.Txt("CODLARGO"));
    d.Poner("NOMBRE", o.Txt("NOMBRE"));
  });

  // Courses, each followed by the subjects of its level and course, whatever its shift.
  {
    TOrigen cursost("CURSOST");
    TOrigen asigcurt("ASIGCURT");
    TTablaGrupos cursos("cursos");
    TTablaGrupos asigcur("asigcur");
    int nCurso = 0, nAsig = 0;
    for (cursost.First(); !cursost.Eof(); cursost.Next()) {
      const std::string turno = cursost.Txt("TURNO"), nivel = cursost.Txt("NIVEL"), curso = cursost.Txt("CURSO");
      cursos.Append();
      cursos.Poner("N", ++nCurso);
      CopiarCampos(cursost, cursos, {"ABREV", "TURNO", "NIVEL", "CURSO"});
      cursos.Poner("TNC", ClaveTNC(turno, nivel, curso));
      cursos.Post();
      // ASIGCURT is scanned again for each course. A level and course given in two shifts thus
      // gets its subjects twice, once under each TNC, while nAsig keeps counting across courses.
      for (asigcurt.First(); !asigcurt.Eof(); asigcurt.Next()) {
        if (asigcurt.Txt("NIVEL") != nivel || asigcurt.Txt("CURSO") != curso) continue;
        asigcur.Append();
        asigcur.Poner("N", ++nAsig);
        asigcur.Poner("TNC", ClaveTNC(turno, asigcurt.Txt("NIVEL"), asigcurt.Txt("CURSO")));
        asigcur.Poner("ASIG", asigcurt.Txt("ASIG"));
        asigcur.FieldByName("HORAS").SetAsFloat(asigcurt.FieldByName("HORAS").AsFloat());
        asigcur.PonerLogico("CUENTA", true);
        asigcur.PonerLogico("MOSTRAR", true);
        asigcur.Poner("TIPO", 1);
        asigcur.Post();
      }
    }
  }

  if (ExisteTablaIntercambio("GRUPT"))
    Copiar("GRUPT", "grupos", [](TOrigen& o, TTablaGrupos& d) {
      CopiarCampos(o, d, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
      const std::string tnc = ClaveTNC(o.Txt("TURNO"), o.Txt("NIVEL"), o.Txt("CURSO"));
      d.Poner("TNC", tnc);
      d.Poner("TNCG", tnc + o.Txt("GRUPO"));
    });

  Copiar("PROFT", "prof", [](TOrigen& o, TTablaGrupos& d) { CopiarCampos(o, d, {"ABREV", "NOMBRE", "DEPART"}); });

  if (ExisteTablaIntercambio("AULAT"))
    Copiar("AULAT", "aulas",
           [](TOrigen& o, TTablaGrupos& d) { CopiarCampos(o, d, {"ABREV", "NOMBRE", "EDIFICIO"}); });

  Copiar("ALUMNOST", "alum", [](TOrigen& o, TTablaGrupos& d) {
    CopiarCampos(o, d, {"EXPED", "NOMBRE", "OPCION"});
    d.Poner("TNC", ClaveTNC(o.Txt("TURNO"), o.Txt("NIVEL"), o.Txt("CURSO")));
    d.PonerLogico("REPITE", o.FieldByName("REPITE").AsBoolean());
    for (int k = 1; k <= 20; ++k) d.Poner(Campo("ASIG", k), o.Txt(Campo("ASIG", k).c_str()));
  });
}

void RecalcularCapacidades() {
  TTablaGrupos cursos("cursos");
  TTablaGrupos alum("alum");
  TTablaGrupos asigcur("asigcur");
  // Leaves alum filtered to the course it counted. The subject loop below depends on that: its
  // walk over alum must see only the students of the subject's course.
  auto grupos = [&alum](const std::string& tnc) {
    alum.FiltrarCurso(tnc);
    // Integer division: 75 students give 75 / 30 + 1 = 3 groups, and a course without students
    // still gets 1.
    return alum.RecordCount() / 30 + 1;
  };
  auto capacidades = [](TTablaGrupos& t, int g) {
    // All 30 fields are written, so none keeps an old value: with g = 3 the first three get 30 and
    // the rest 0.
    for (int k = 1; k <= 30; ++k) t.Poner(Campo("NMAXAL", k), k <= g ? 30 : 0);
  };
  for (cursos.First(); !cursos.Eof(); cursos.Next()) {
    const int g = grupos(cursos.Txt("TNC"));
    cursos.Edit();
    cursos.Poner("NGRUP", g);
    cursos.Poner("MAXALUM", 30);
    capacidades(cursos, g);
    cursos.Post();
  }
  for (asigcur.First(); !asigcur.Eof(); asigcur.Next()) {
    const int g = grupos(asigcur.Txt("TNC"));
    const std::string asig = asigcur.Txt("ASIG");
    // Counts the student subject fields that hold this subject; 65 of them give 65 / 30 + 1 = 3
    // for both NDIV and NPROF.
    int m = 0;
    for (alum.First(); !alum.Eof(); alum.Next())
      for (int k = 1; k <= 20; ++k)
        if (alum.Txt(Campo("ASIG", k)) == asig) ++m;
    const int d = m / 30 + 1;
    asigcur.Edit();
    asigcur.Poner("NDIV", d);
    asigcur.Poner("MAXALUM", 30);
    asigcur.Poner("NPROF", d);
    // The capacities follow g, the group count of the whole course, not d.
    capacidades(asigcur, g);
    asigcur.Post();
  }
}

bool ImportarDatos(TEstadoGrupos& estado) {
  // The box answers its proposed name when it is cancelled.
  std::string nombre = "Nueva Carpeta";
  if (!plataforma::Dialogos().PedirTexto("Alojar los datos en carpeta ...", "Nombre de la carpeta:", nombre))
    nombre = "Nueva Carpeta";
  // Only a box confirmed empty stops here, since a cancelled one has just been given the default
  // name again.
  if (nombre.empty()) return false;
  if (!NombreCarpetaValido(nombre)) {
    AvisoAtencion("Nombre de carpeta no válido.");
    return false;
  }
  const std::string carpeta = estado.CarpetaPrograma + nombre;
  if (plataforma::ExisteCarpeta(carpeta) && !PreguntaAtencion("Esta carpeta ya existe ¿Continuar?")) return false;
  // No converter's or export's switch of the interchange folder falls between two tables it
  // reads, and one that a program ended halfway is completed before the folder is looked at.
  TLecturaIntercambio lectura;
  if (const std::string falta = FaltaParaImportar(); !falta.empty()) {
    AvisoAtencion(falta);
    return false;
  }

  plataforma::Ocupado ocupado;
  if (!CrearCarpetas(carpeta)) {
    AvisoAtencion("No se puede crear la carpeta " + plataforma::RutaMostrada(carpeta));
    return false;
  }
  // The state changes only from here on, after the last refusal, so a false return leaves it as it
  // was.
  estado.CarpetaActual = carpeta + "\\";
  for (const char* t : kTablasGrupos) {
    plataforma::BorrarArchivo(estado.CarpetaActual + t + ".DBF");
    plataforma::BorrarArchivo(estado.CarpetaActual + t + ".MDX");
  }
  // Must come before the copying, because the TTablaGrupos objects there are given a table name
  // and no folder.
  AbrirAliasGrupos(estado.CarpetaActual);
  CrearTablasCarpeta(estado.CarpetaActual);
  CopiarTablasIntercambio();
  RecalcularCapacidades();
  estado.RutaDatos = RutaDatosDe(estado.CarpetaActual);
  return true;
}
