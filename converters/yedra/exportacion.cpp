/*
 * Moves the records of a loaded YEDRA export into the DBF interchange tables, one step for each
 * kind of data. A step selects the records of a named group, reads their values by position and
 * writes rows, and codes that must be unique go through DarCodigo with a list of those already
 * used. The groups step reads back the courses it has just written, and the time slot step settles
 * PlantillaElegida before it filters slots and periods by it. A value that cannot be converted
 * throws and ends the run there, with the tables of the earlier steps already written.
 */
#include "converters/yedra/exportacion.h"

#include "converters/common/tabla_abierta.h"

#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "platform/texto.h"

using plataforma::Tabla;
using plataforma::Valor;

namespace {

// Text shorter than n comes back whole and empty text stays empty, since position 0 is valid for
// substr in both cases. Corte("Lengua castellana", 4) gives "Leng".
std::string Corte(const std::string& texto, std::size_t n) { return texto.substr(0, n); }

}  // namespace

// The column names pass through CampoDbf here and again in the lookup of TraspasarGrupos; both
// must keep the same spelling or the offer is not found.
TTablaIntercambio EsquemaNivelCan() {
  using plataforma::TipoCampo;
  return {TablaNivelCan,
          {{CampoDbf("X_OFERTAMATRIG"), TipoCampo::Integer}, {CampoDbf("NIVEL_ABREV"), TipoCampo::String, 5},
           {"ESTUDIO", TipoCampo::String, 40}},
          {}};
}

// The document and the lists are held by reference, so both must outlive this object.
TExportacionYedra::TExportacionYedra(const TDocumentoXML& documento, std::string carpetaPrograma,
                                     TListasExportacion& listas)
    : documento_(documento), carpetaPrograma_(std::move(carpetaPrograma)), listas_(listas) {
  // Default notice, which a caller replaces by assigning Avisar before Ejecutar.
  Avisar = [](const std::string& texto) {
    plataforma::MostrarMensaje(texto, "TransTempoxYedra", plataforma::Icono::Informacion);
  };
}

void TExportacionYedra::Ejecutar() {
  TraspasarMaterias();
  TraspasarActividades();
  TraspasarProfesores();
  TraspasarAulas();
  TraspasarGrupos();
  TraspasarAsignaturas();
  TraspasarTramos();
}

// The abbreviation is handed over twice, whole and cut to four characters: MATEA goes in as MATEA
// and MATE, and as MATE is already taken by another subject its short code ends as MAT1.
void TExportacionYedra::TraspasarMaterias() {
  TEscrituraMaterias materias(TConvertidor::Yedra, listas_);
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "MATERIAS")) {
    TValores v(registro, TRecorte::Yedra);
    if (v.Cuenta() < 2) continue;
    std::string abrev = v[3], nombre = v[2];
    if (abrev.empty()) abrev = Corte(nombre, 4);
    materias.Escribir({abrev, Corte(abrev, 4), nombre, v[1], v[0]});
  }
}

void TExportacionYedra::TraspasarActividades() {
  TraspasarActividadesServicio(documento_, TRecorte::Yedra, listas_);
}

// García, López and Ana give the code GLA, but a non-empty v[6] replaces the initials. A second
// GLA becomes GLA1, because DarCodigo is told to keep three characters before the number.
void TExportacionYedra::TraspasarProfesores() {
  CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Yedra));
  TTablaAbierta prof("PROFT", false);
  TListaCodigos usados(true);
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "EMPLEADOS")) {
    TValores v(registro, TRecorte::Yedra);
    if (v.Cuenta() < 2) continue;
    std::string nombre = v[3] + " " + v[4] + ", " + v[5];
    std::string codigo = Corte(v.SinRecortar(3), 1) + Corte(v.SinRecortar(4), 1) + Corte(v.SinRecortar(5), 1);
    if (!v[6].empty()) codigo = v[6];
    codigo = DarCodigo(codigo, 3, usados, TAjuste::Cortar);
    prof.Append();
    prof.Poner("ABREV", codigo);
    prof.Poner("NOMBRE", nombre);
    prof.Poner("DEPART", v[2]);
    prof.Poner("X_EMPLEADO", v[0]);
    prof.Poner("F_TOMAPOS", v[1]);
    prof.Post();
  }
}

// A room without a key takes the first four letters of its name, so its DEPCENTRO stays empty. Two
// characters are kept before the number here: after AULA, the key AULA13 becomes AU1.
void TExportacionYedra::TraspasarAulas() {
  CrearTablaIntercambio(TablasIntercambio::AulaT(TConvertidor::Yedra));
  TTablaAbierta aulas("AULAT");
  TListaCodigos usados(true);
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "DEPENDENCIAS")) {
    TValores v(registro, TRecorte::Yedra);
    if (v.Cuenta() < 2) continue;
    std::string codigo = v[0], nombre = v[1];
    if (codigo.empty()) codigo = Corte(nombre, 4);
    codigo = DarCodigo(codigo, 2, usados, TAjuste::Cortar);
    aulas.Append();
    aulas.Poner("ABREV", codigo);
    aulas.Poner("NOMBRE", nombre);
    // The room's key, whole, for the way back: its code may be cut or changed.
    aulas.Poner("DEPCENTRO", v[0]);
    aulas.Post();
  }
}

// Writes the courses first, because each unit then finds its level, course and studies in CURSOST
// through the course key.
void TExportacionYedra::TraspasarGrupos() {
  BorrarTablaIntercambio("GRUPOST");
  BorrarTablaIntercambio("CURSOST");
  CrearTablaIntercambio(TablasIntercambio::CursosT(TConvertidor::Yedra));
  CrearTablaIntercambio(TablasIntercambio::GruposT(TConvertidor::Yedra));
  {
    // The inner scope ends the writing handle on CURSOST before the table is opened again for the
    // lookups.
    Tabla niveles(carpetaPrograma_, TablaNivelCan);
    niveles.Open();
    TTablaAbierta cursos("CURSOST");
    for (pugi::xml_node registro : SeleccionarRegistros(documento_, "CURSOS_DEL_CENTRO")) {
      TValores v(registro, TRecorte::Yedra);
      if (v.Cuenta() < 2) continue;
      std::string clave = v[0], nivel, estudio;
      // A key that is not a number, such as "10x", throws ErrorConversion here and stops the whole
      // run.
      int oferta = EnteroDeTexto(clave, "clave de un curso del centro");
      if (niveles.Locate(CampoDbf("X_OFERTAMATRIG"), {Valor(oferta)})) {
        nivel = niveles.FieldByName(CampoDbf("NIVEL_ABREV")).AsString();
        estudio = niveles.FieldByName("ESTUDIO").AsString();
      }
      // An offer without a row in the catalogue, or with an empty level there, gets "Niv". Its
      // empty studies later select the second form of the group description.
      if (nivel.empty()) nivel = "Niv";
      cursos.Append();
      cursos.Poner("CLAVE", clave);
      cursos.Poner("NIVEL", nivel);
      cursos.Poner("CURSO", Corte(v[1], 1));
      cursos.Poner("ESTUD", estudio);
      cursos.Post();
    }
  }
  TTablaAbierta cursos("CURSOST"), grupos("GRUPOST");
  TListaCodigos usados(true);
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "UNIDADES")) {
    TValores v(registro, TRecorte::Yedra);
    if (v.Cuenta() < 2) continue;
    std::string clave = v[0], unidad = v[1], claveCurso = v[2], nivel, curso, estudio;
    // Only the first ten characters of the course key are looked up, while CLAVECURSO is given the
    // whole key. A unit whose course is not found is still written, with empty level and course.
    if (cursos.Locate("CLAVE", {Corte(claveCurso, 10)})) {
      nivel = cursos.Leer("NIVEL");
      curso = cursos.Leer("CURSO");
      estudio = cursos.Leer("ESTUD");
    }
    // The last character is the group letter: "1º ESO A" gives "A". Without the test for empty,
    // size() - 1 would wrap round and substr would throw.
    std::string grupo = unidad.empty() ? std::string() : unidad.substr(unidad.size() - 1);
    std::string codigo;
    // The first four characters that are not blanks: "1º ESO A" gives "1ºES". "1º ESO B" gives the
    // same, so DarCodigo turns it into "1ºE1".
    for (char c : unidad)
      if (c != ' ' && codigo.size() < 4) codigo += c;
    codigo = DarCodigo(RecortarYedra(codigo), 3, usados, TAjuste::Acortar);
    std::string descripcion = !estudio.empty() ? "(" + unidad + ") " + estudio
                                               : " " + nivel + " " + curso + " " + grupo;
    grupos.Append();
    grupos.Poner("ABREV", codigo);
    grupos.Poner("NIVEL", nivel);
    grupos.Poner("CURSO", curso);
    grupos.Poner("GRUPO", grupo);
    grupos.Poner("CLAVE", clave);
    grupos.Poner("CLAVECURSO", claveCurso);
    grupos.Poner("DESCRIP", descripcion);
    grupos.Post();
  }
}

void TExportacionYedra::TraspasarAsignaturas() {
  TVarianteLineas variante;
  variante.tarea = "513";
  TraspasarAsignaturasServicio(documento_, TConvertidor::Yedra, TRecorte::Yedra, variante);
}

// Slots pass through two tables: DIASHORAST2 takes them in document order with their start minute,
// and DIASHORAST takes them sorted by start with the hours numbered anew.
void TExportacionYedra::TraspasarTramos() {
  BorrarTablaIntercambio("DIASHORAST");
  BorrarTablaIntercambio("DIASHORAST2");
  plataforma::BorrarArchivo(std::string(CarpetaIntercambio) + "\\JORNADAS.DBF");
  CrearTablaIntercambio(TablasIntercambio::DiasHorasT(TConvertidor::Yedra));
  CrearTablaIntercambio(TablasIntercambio::DiasHorasT2());
  CrearTablaIntercambio(TablasIntercambio::Periodos(TConvertidor::Yedra));

  std::vector<pugi::xml_node> jornadas = SeleccionarRegistros(documento_, "JORNADAS_ESCOLARES");
  // With one template nobody is asked, and its key is read trimmed so that it matches the trimmed
  // key in the slots.
  if (jornadas.size() < 2) {
    PlantillaElegida = jornadas.empty() ? std::string() : TValores(jornadas[0], TRecorte::Yedra)[0];
  } else {
    // Cleared first, so that without a hook no key of an earlier run remains.
    PlantillaElegida.clear();
    if (ElegirPlantilla) PlantillaElegida = ElegirPlantilla();
  }

  int filas = 0;
  {
    TTablaAbierta tramos2("DIASHORAST2");
    int h = 1;
    for (pugi::xml_node registro : SeleccionarRegistros(documento_, "TRAMOS_HORARIOS")) {
      TValores v(registro, TRecorte::Yedra);
      if (v.Cuenta() < 2) continue;
      // Times outside a day are refused: they would overflow the sums below.
      int desde = MinutosDelDia(v[2], "comienzo", v[0]);
      int hasta = MinutosDelDia(v[3], "final", v[0]);
      // The times are checked before the template is compared, so a wrong time in a slot of
      // another template also stops the run.
      if (v[4] == PlantillaElegida) {
        // The slot is repeated for days 1 to 7. A slot from 510 to 565 gives 08:30, 09:25 and 55
        // minutes on each of them.
        for (int d = 1; d <= 7; ++d) {
          tramos2.Append();
          tramos2.Poner("DIHO", std::to_string(d) + std::to_string(h));
          tramos2.Poner("DIA", std::to_string(d));
          tramos2.Poner("HORA", std::to_string(h));
          tramos2.Poner("TEXTOHOR", v[1]);
          tramos2.Poner("CODDIHO", v[0]);
          tramos2.Poner("HORADESDE", HoraMinutos(desde));
          tramos2.Poner("HORAHASTA", HoraMinutos(hasta));
          tramos2.Poner("MINUTOS", std::to_string(hasta - desde));
          tramos2.Poner("ORDEN", desde);
          tramos2.Post();
          ++filas;
        }
      }
      // Slots of other templates advance the number too, so the hours in DIASHORAST2 can have
      // gaps.
      ++h;
    }

    // The hours of each day numbered 1, 2, 3, ... by start; equal starts share a number.
    TTablaAbierta tramos("DIASHORAST");
    tramos2.SetIndexName("ORDEN");
    tramos2.First();
    int g = 1;
    // Starting from the first row's own start keeps that row at hour 1; an empty table has no row
    // to read.
    int actual = tramos2.Eof() ? 0 : tramos2.FieldByName("ORDEN").AsInteger();
    for (; !tramos2.Eof(); tramos2.Next()) {
      int orden = tramos2.FieldByName("ORDEN").AsInteger();
      // The seven day rows of a slot share one start, so the number rises with a new start and not
      // with a new row: 480, 480, 540 become hours 1, 1, 2.
      if (orden > actual) {
        ++g;
        actual = orden;
      }
      tramos.Append();
      tramos.Poner("DIHO", tramos2.Leer("DIA") + std::to_string(g));
      tramos.Poner("DIA", tramos2.Leer("DIA"));
      tramos.Poner("HORA", std::to_string(g));
      for (const char* campo : {"TEXTOHOR", "CODDIHO", "HORADESDE", "HORAHASTA", "MINUTOS"})
        tramos.Poner(campo, tramos2.Leer(campo));
      tramos.Post();
    }
  }

  TTablaAbierta periodos("PERIODOS");
  for (pugi::xml_node registro : jornadas) {
    TValores v(registro, TRecorte::Yedra);
    if (v.Cuenta() < 2 || v[0] != PlantillaElegida) continue;
    periodos.Append();
    periodos.Poner("CJORNADA", v[0]);
    periodos.Poner("JORNADA", v[1]);
    periodos.Poner("FECINI", v[2]);
    periodos.Poner("FECFIN", v[3]);
    periodos.Post();
  }
  // An export without the chosen template's slots leaves Tempox without a week: say so.
  if (filas == 0 && Avisar)
    Avisar("No hay tramos horarios de la plantilla \"" + PlantillaElegida +
           "\": no se ha creado ningún tramo horario.");
}
