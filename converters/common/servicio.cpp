/*
 * Turns the records of an export document into rows of the interchange tables, and turns a solved
 * timetable back into a result document. Records pass through TValores, which puts each value at
 * the position its section gives, so the steps can index values by number whether or not the file
 * names them. The subjects step creates ASIGNOMT, the activities step appends to it, and the lines
 * step looks its subjects up there by name, so they run in that order. The subjects step also
 * relies on the run lists, which the activities step empties. The result direction reads the
 * tables and saves its file as its last act.
 */
#include "converters/common/servicio.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "converters/common/horas.h"
#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "platform/texto.h"

using plataforma::Condicion;
using plataforma::Cp1252DeUtf8;

namespace {

// A text shorter than n comes back whole, and an empty one stays empty, since substr from 0 cannot
// throw.
std::string Corte(const std::string& texto, std::size_t n) { return texto.substr(0, n); }

std::string Mayusculas(const std::string& texto) { return plataforma::MayusculasCp1252(texto); }

// Returns a value only so that the creation can run as a member initializer of TEscrituraMaterias.
bool CrearMaterias(TConvertidor convertidor) {
  CrearTablaIntercambio(TablasIntercambio::AsigNomT(convertidor));
  CrearTablaIntercambio(TablasIntercambio::AsigNomT2());
  return true;
}

}  // namespace

std::string Recortar(std::string_view texto, TRecorte recorte) {
  return recorte == TRecorte::Yedra ? RecortarYedra(texto) : RecortarBlancos(texto);
}

// Looks only at the direct children of the data block. The attribute is converted to code page
// 1252 before comparing, so seq must be given in that encoding. The empty node returned at the end
// tests as false.
pugi::xml_node Grupo(const TDocumentoXML& documento, std::string_view seq) {
  for (pugi::xml_node g : BloqueDatos(documento).children("grupo_datos"))
    if (Cp1252DeUtf8(g.attribute("seq").value()) == seq) return g;
  return {};
}

// The message states that no table was modified, so this check has to run before any step that
// creates or writes one.
void ComprobarSecciones(const TDocumentoXML& documento, const std::vector<const TSeccion*>& secciones) {
  for (const TSeccion* s : secciones)
    if (!Grupo(documento, s->seq))
      throw TFaltaEnArchivo(std::string("El archivo XML no tiene la sección ") + s->seq +
                            " (grupo_datos seq=\"" + s->seq + "\"), que la transformación necesita. "
                            "No se ha modificado ninguna tabla.");
}

namespace {

// The position of a record among its data group's records, from 1.
std::size_t NumeroRegistro(pugi::xml_node registro) {
  std::size_t n = 1;
  for (pugi::xml_node r = registro.previous_sibling("grupo_datos"); r; r = r.previous_sibling("grupo_datos")) ++n;
  return n;
}

}  // namespace

namespace {

// The nombre_dato of each `dato` child of a record, upper-cased: the formats' readers take
// the names without regard to case.
std::vector<std::string> NombresDatos(pugi::xml_node registro) {
  // A `dato` without a name still adds an empty entry: index i here must stand for the same `dato`
  // as index i of the record's values.
  std::vector<std::string> nombres;
  for (pugi::xml_node dato : registro.children("dato"))
    nombres.push_back(plataforma::MayusculasCp1252(RecortarBlancos(Cp1252DeUtf8(dato.attribute("nombre_dato").value()))));
  return nombres;
}

bool NombraAlguno(const std::vector<std::string>& nombres) {
  return std::any_of(nombres.begin(), nombres.end(), [](const std::string& n) { return !n.empty(); });
}

}  // namespace

// Without a section the values stay in file order. With one they are rearranged, but cuenta_ was
// taken before that, so Cuenta() still tells how many values the record itself held, not how many
// positions the section has.
TValores::TValores(pugi::xml_node registro, TRecorte recorte, const TSeccion* seccion)
    : valores_(ValoresRegistro(registro)), cuenta_(valores_.size()), recorte_(recorte) {
  if (!seccion) return;
  // The section may be read from the data group itself, with its values directly inside, instead
  // of from a record in it. The messages are then worded differently, and the checks that concern
  // records do not apply.
  const bool esGrupo = std::string(registro.attribute("seq").value()) == seccion->seq;
  const std::string donde = esGrupo ? std::string("la sección ") + seccion->seq
                                    : "el registro " + std::to_string(NumeroRegistro(registro)) + " de la sección " +
                                          seccion->seq;
  const std::string fin = ". No se ha modificado ninguna tabla.";
  const std::vector<std::string> nombres = NombresDatos(registro);
  // A file names its values or none: a record among records that name theirs is read by name too.
  bool porNombre = NombraAlguno(nombres);
  // A nameless record follows the first record of its group. If that one names its values, this
  // one is read by name as well, so its necessary values are reported as missing instead of being
  // taken from the wrong positions.
  if (!porNombre && !esGrupo) {
    pugi::xml_node primero = registro.parent().child("grupo_datos");
    porNombre = primero != registro && NombraAlguno(NombresDatos(primero));
  }
  if (!porNombre) {
    // By position a record of fewer than two values holds nothing a step can take.
    if (!esGrupo && cuenta_ < 2)
      throw TFaltaEnArchivo("En " + donde + " del archivo XML hay un registro de " +
                            (cuenta_ == 0 ? std::string("ningún dato") : std::string("un solo dato")) +
                            ", y cada registro necesita al menos dos" + fin);
    return;
  }
  std::size_t posiciones = 0;
  // Sized by the highest position, not by the number of fields: fields at positions 0, 1 and 4
  // need five places, and places 2 and 3 stay empty.
  for (const TCampo& c : seccion->campos) posiciones = std::max(posiciones, c.posicion + 1);
  std::vector<std::string> porNombreLeidos(posiciones);
  for (const TCampo& c : seccion->campos) {
    const std::string buscado = plataforma::MayusculasCp1252(c.nombre);
    std::size_t hallado = nombres.size(), veces = 0;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
      if (nombres[i] != buscado) continue;
      // Keeps the index of the first match while counting them all, so the message can say how
      // often the name appears.
      if (veces++ == 0) hallado = i;
    }
    // Two values of one name: which one the system meant cannot be told.
    if (veces > 1)
      throw TFaltaEnArchivo("En " + donde + " del archivo XML el dato " + c.nombre + " aparece " +
                            std::to_string(veces) + " veces, y no se sabe cuál vale" + fin);
    if (veces == 1) {
      porNombreLeidos[c.posicion] = valores_[hallado];
    } else if (c.necesario) {
      // For a record, donde begins with "el", which substr(2) drops: "el registro 3 de…" becomes
      // "Al registro 3 de…".
      throw TFaltaEnArchivo((esGrupo ? "A " + donde : "Al" + donde.substr(2)) + " del archivo XML le falta el dato " +
                            c.nombre + fin);
    } else {
      faltan_.push_back(c.nombre);
    }
  }
  // Replaced only after the loop, because the loop still reads the values in file order through
  // hallado.
  valores_ = std::move(porNombreLeidos);
}

// Building each TValores is the check itself: its constructor throws for the first unreadable
// record. What remains is to gather the optional values that are missing, by name, with record
// numbers counted from 1 in each section.
std::string ComprobarRegistros(const TDocumentoXML& documento, const std::vector<const TSeccion*>& secciones,
                               TRecorte recorte) {
  std::string aviso;
  for (const TSeccion* s : secciones) {
    // Per value the step can do without: the records that lack it.
    std::map<std::string, std::vector<std::size_t>> faltan;
    std::size_t n = 0;
    for (pugi::xml_node registro : SeleccionarRegistros(documento, s->seq)) {
      ++n;
      const TValores valores(registro, recorte, s);
      for (const std::string& nombre : valores.Faltan()) faltan[nombre].push_back(n);
    }
    // Walks the fields in the section's order, so the notice follows that order and not the
    // alphabetical one of the map.
    for (const TCampo& c : s->campos) {
      auto f = faltan.find(c.nombre);
      if (f == faltan.end()) continue;
      std::string lista;
      // At most ten record numbers are listed. With twelve records the text is the first ten
      // followed by an ellipsis.
      for (std::size_t i = 0; i < f->second.size() && i < 10; ++i) lista += (i ? ", " : "") + std::to_string(f->second[i]);
      if (f->second.size() > 10) lista += "…";
      aviso += std::string(aviso.empty() ? "" : "\r\n") + "Sección " + s->seq + ": " +
               (f->second.size() == 1 ? "al registro " + lista + " le falta" : "a los registros " + lista + " les falta") +
               " el dato " + c.nombre + ", que se ha tomado vacío.";
    }
  }
  return aviso;
}

void TListasExportacion::Vaciar() {
  CodigosUsados.Vaciar();
  CodigosLargos.Vaciar();
  NombresVistos.Vaciar();
  ParesCodigoNombre.Vaciar();
}

// The initializers run in the order the members are declared. creadas_ stands before the two
// tables, so ASIGNOMT and ASIGNOMT2 are created before they are opened; moving it below them in
// the class would break this.
TEscrituraMaterias::TEscrituraMaterias(TConvertidor convertidor, TListasExportacion& listas)
    : listas_(listas), creadas_(CrearMaterias(convertidor)), nomAsg_("ASIGNOMT"), nomAsg2_("ASIGNOMT2") {}

void TEscrituraMaterias::AnadirOferta(const TMateriaLeida& m, const std::string& codigo) {
  nomAsg2_.Append();
  nomAsg2_.Poner("COD", codigo);
  nomAsg2_.Poner("CODLARGO", m.codLargo);
  nomAsg2_.Poner("NOMBRE", m.nombre);
  nomAsg2_.Poner("MATERIA", m.materia);
  nomAsg2_.Poner("OFERTAMATRI", m.oferta);
  nomAsg2_.PonerLogico("ESTAREA", false);
  nomAsg2_.Post();
}

// The first appearance of a subject writes a row in both tables. A later one adds just an
// ASIGNOMT2 row, under the code already given, unless that subject key and offer are there
// already.
void TEscrituraMaterias::Escribir(const TMateriaLeida& m) {
  // The joined text alone cannot tell "AB" + "C" from "A" + "BC", so the name and the long code
  // are also looked up separately.
  bool escrita = listas_.NombresVistos.Contiene(Mayusculas(m.nombre)) &&
                 listas_.CodigosLargos.Contiene(m.codLargo) &&
                 listas_.ParesCodigoNombre.Contiene(m.codLargo + m.nombre);
  if (escrita) {
    // A subject already written, offered to one more course.
    if (nomAsg2_.Localizar("MATERIA;OFERTAMATRI", {Corte(m.materia, 20), Corte(m.oferta, 20)})) return;
    if (nomAsg_.Locate("CODLARGO;NOMBRE", {Corte(m.codLargo, 8), Corte(m.nombre, 40)}))
      AnadirOferta(m, nomAsg_.Leer("COD"));
    return;
  }
  listas_.NombresVistos.Anadir(Mayusculas(m.nombre));
  listas_.CodigosLargos.Anadir(m.codLargo);
  listas_.ParesCodigoNombre.Anadir(m.codLargo + m.nombre);
  // The code that DarCodigo returns, not the wanted one, goes into both tables: COD is what joins
  // an offer row to its subject.
  std::string codigo = DarCodigo(m.deseado, 3, listas_.CodigosUsados, TAjuste::Acortar);
  nomAsg_.Append();
  nomAsg_.Poner("COD", codigo);
  nomAsg_.Poner("CODLARGO", m.codLargo);
  nomAsg_.Poner("NOMBRE", m.nombre);
  nomAsg_.PonerLogico("ESTAREA", false);
  nomAsg_.Post();
  AnadirOferta(m, codigo);
}

// Opens ASIGNOMT without creating it, so the subjects step must have run before. Value 1 is the
// code and value 2 the name, and records of fewer than two values are passed over.
void TraspasarActividadesServicio(const TDocumentoXML& documento, TRecorte recorte,
                                  TListasExportacion& listas, const TSeccion* seccion) {
  TTablaAbierta nomAsg("ASIGNOMT");
  for (pugi::xml_node registro : SeleccionarRegistros(documento, "ACTIVIDADES")) {
    TValores v(registro, recorte, seccion);
    if (v.Cuenta() < 2) continue;
    std::string nombre = v[2], codigo = v[1];
    nomAsg.Append();
    nomAsg.Poner("COD", codigo);
    nomAsg.Poner("CODLARGO", Corte(nombre, 8));
    nomAsg.Poner("NOMBRE", nombre);
    // The result reads CODTAREA back through COD when a session has no TAREA of its own, so the
    // system's code is kept in both fields.
    nomAsg.Poner("CODTAREA", codigo);
    nomAsg.PonerLogico("ESTAREA", true);
    nomAsg.Post();
  }
  listas.Vaciar();
}

void AnadirActividadDeLineas(TTablaAbierta& nomAsg, const std::string& tarea) {
  if (nomAsg.Localizar("COD", {Corte(tarea, 4)})) return;
  nomAsg.Append();
  nomAsg.Poner("COD", tarea);
  nomAsg.Poner("CODLARGO", "Docencia");
  nomAsg.Poner("NOMBRE", "Docencia");
  const bool gestion = nomAsg.FindField(CampoDbf("ABREV_GESTION")) != nullptr;
  nomAsg.Poner(gestion ? "ABREV_GESTION" : "CODTAREA", tarea);
  nomAsg.PonerLogico("ESTAREA", true);
  nomAsg.Post();
}

std::vector<TMateriaSinLinea> TraspasarAsignaturasServicio(const TDocumentoXML& documento, TConvertidor convertidor,
                                                      TRecorte recorte, const TVarianteLineas& variante) {
  // Has to come before the next line, which opens the table.
  CrearTablaIntercambio(TablasIntercambio::AsigT(convertidor));
  TTablaAbierta asig("ASIGT"), grupos("GRUPOST"), nomAsg("ASIGNOMT");
  std::vector<TMateriaSinLinea> sinLinea;
  std::map<std::pair<std::string, std::string>, std::string> escritas;  // subject and group -> offer
  bool lineas = false;
  for (pugi::xml_node registro : SeleccionarRegistros(documento, "MATERIAS")) {
    TValores v(registro, recorte, variante.materias);
    if (v.Cuenta() < 2) continue;
    std::string oferta = v[0], materia = v[1];
    std::string minutos = variante.minutosFijos ? std::string(variante.minutosFijos) : v[4];
    // Cut to 40 characters first and trimmed afterwards, so a blank left at the cut does not spoil
    // the comparison with the trimmed names of ASIGNOMT.
    std::string nombre = Mayusculas(Recortar(Corte(v[2], 40), recorte));
    std::string codigo;
    bool hay = false;
    // The code is copied inside the loop because Next still moves the row once more after a match.
    // The first row with the name wins.
    for (nomAsg.First(); !nomAsg.Eof() && !hay; nomAsg.Next()) {
      if (Mayusculas(Recortar(nomAsg.Leer("NOMBRE"), recorte)) == nombre) {
        codigo = nomAsg.Leer("COD");
        hay = true;
      }
    }
    if (!hay) continue;
    if (minutos.empty()) minutos = "240";
    // Minutes are rounded up to whole hours: 200 gives 4, and an empty text, taken as 240, also
    // gives 4. Zero minutes would give 0, which the next line raises to 1.
    int horas = static_cast<int>(std::ceil(EnteroDeTexto(minutos, "minutos semanales de una materia") / 60.0));
    if (horas < 1) horas = 1;
    bool conLinea = false;
    for (grupos.First(); !grupos.Eof(); grupos.Next()) {
      if (variante.grupoDeOferta ? !variante.grupoDeOferta(grupos, oferta)
                                 : grupos.Leer("CLAVECURSO") != Corte(oferta, 10))
        continue;
      // Set before the duplicate check below, so a subject whose line was already written under
      // another offer of the group is not returned as lacking one.
      conLinea = true;
      // A group of two offers that both list the subject takes it once.
      const auto escrita = escritas.emplace(std::make_pair(codigo, grupos.Leer("ABREV")), oferta).first;
      if (escrita->second != oferta) continue;
      asig.Append();
      asig.Poner("CASIG", codigo);
      asig.Poner("CGRUP", grupos.Leer("ABREV"));
      asig.Poner("NIVEL", grupos.Leer("NIVEL"));
      asig.Poner("CURSO", grupos.Leer("CURSO"));
      asig.Poner("GRUPO", grupos.Leer("GRUPO"));
      asig.FieldByName("HORAS").SetAsFloat(horas);
      asig.Poner("SESIONES", TextoSesionesDeHoras(horas));
      asig.Poner("CLAVE", materia);
      asig.Poner("CLAVECURSO", oferta);
      asig.Poner("CTAREA", variante.tarea);
      asig.Post();
      lineas = true;
    }
    if (!conLinea) sinLinea.push_back({Recortar(v[2], recorte), oferta});
  }
  // Done only when some line was written, since otherwise no row refers to the activity.
  if (lineas) AnadirActividadDeLineas(nomAsg, variante.tarea);
  return sinLinea;
}

// Without a row for the whole hour, everything comes back empty and hallado false. DIHO is the day
// followed by the row number: day 2 with hour 3.5 looks for "23".
TTramoSesion TramoDeSesion(TTablaAbierta& tramos, int dia, double hora, double sesiones, bool enMediasHoras) {
  TTramoSesion t;
  // A session that starts at a half hour lies in the slot of its whole hour.
  const std::string d = std::to_string(dia);
  if (!tramos.Localizar("DIHO", {d + std::to_string(static_cast<int>(std::trunc(hora)))})) return t;
  t.hallado = true;
  // These fields must be read before the half-hour searches below, which move the table to other
  // rows.
  t.dia = tramos.Leer("DIA");
  if (tramos.FindField("CODDIHO")) t.clave = tramos.Leer("CODDIHO");
  t.desde = tramos.Leer("HORADESDE");
  t.hasta = tramos.Leer("HORAHASTA");
  if (enMediasHoras) {
    // HORA 1.0 is the first half hour of the day (row 1), 1.5 the second (row 2).
    const int primera = static_cast<int>(std::lround(2 * hora)) - 1;
    // At least one half hour is counted. A unit at 2.5 with 1.5 sessions starts at row 4 and
    // covers three, so it ends at row 6: on day 2 the start comes from "24" and the end from "26".
    const int ultima = primera + std::max(1, static_cast<int>(std::lround(2 * sesiones))) - 1;
    t.desde = tramos.Localizar("DIHO", {d + std::to_string(primera)}) ? tramos.Leer("HORADESDE") : std::string();
    t.hasta = tramos.Localizar("DIHO", {d + std::to_string(ultima)}) ? tramos.Leer("HORAHASTA") : std::string();
  }
  return t;
}

// Keeps a reference to the document, which must outlive this object and receives the result block
// when Ejecutar runs.
TResultadoServicio::TResultadoServicio(TDocumentoXML& documento, std::string archivoXML,
                                       TVarianteResultado variante)
    : documento_(documento), archivoXML_(std::move(archivoXML)), variante_(variante) {}

// Any early exit, by exception or by the hook, comes before Guardar, so it leaves no result file,
// although the document in memory may already hold the new block.
bool TResultadoServicio::Ejecutar() {
  auto enBlanco = [this](const std::string& texto) { return Recortar(texto, variante_.recorte).empty(); };
  // An empty time stays empty only if the variant asks for it. Otherwise it is converted like the
  // rest when minutes are wanted: "08:30" becomes "510".
  auto hora = [this](const std::string& texto) {
    if (texto.empty() && variante_.horaVaciaSinTramo) return texto;
    return variante_.minutosDeHora ? std::to_string(MinutosDeHora(texto)) : texto;
  };
  std::string anno;
  const pugi::xml_node grupoAnno = variante_.grupoAnno ? Grupo(documento_, variante_.grupoAnno) : pugi::xml_node();
  if (grupoAnno) {
    // C_ANNO is necessary by default, so a group that names its values but lacks this one throws.
    // A group without names gives its first value. Only the first four characters are kept in
    // either case.
    const TSeccion seccion{variante_.grupoAnno, {{"C_ANNO", 0}}};
    anno = TValores(grupoAnno, variante_.recorte, &seccion)[0].substr(0, 4);
  } else {
    anno = Recortar(TextoNodo(BloqueDatos(documento_).first_child()), variante_.recorte).substr(0, 4);
  }
  std::string fecIni, fecFin;
  {
    TTablaAbierta periodos("PERIODOS");
    periodos.First();
    // An empty PERIODOS leaves both dates empty, and they are written that way in each activity.
    if (!periodos.Eof()) {
      fecIni = periodos.Leer(variante_.campoInicio);
      fecFin = periodos.Leer(variante_.campoFin);
    }
  }
  pugi::xml_node bloque =
      IniciarResultado(documento_, variante_.autor, Fecha.empty() ? FechaActual() : Fecha, anno);
  if (AntesDeHorarios && !AntesDeHorarios()) return false;

  const bool enMediasHoras = ExportadaEnMediasHoras();  // before the tables are opened here
  TTablaAbierta soluc("SOLUC"), grupos("GRUPOST"), prof("PROFT", false), nomAsg("ASIGNOMT"),
      nomAsg2("ASIGNOMT2"), tramos("DIASHORAST"), asig("ASIGT");
  std::unique_ptr<TTablaAbierta> aulas;
  // AULAT is optional: without it, rooms go out under the code that SOLUC holds.
  if (ExisteTablaIntercambio("AULAT")) aulas = std::make_unique<TTablaAbierta>("AULAT");
  pugi::xml_node horarios = AnadirGrupo(bloque, "HORARIOS_REGULARES");
  PonerAtributo(horarios, "registros", std::to_string(prof.RecordCount()));
  int i = 0;
  for (prof.First(); !prof.Eof(); prof.Next()) {
    std::string empleado = prof.Leer("X_EMPLEADO"), tomaPos = prof.Leer("F_TOMAPOS");
    // The teacher's sessions, compared field by field.
    soluc.SetFiltered(false);
    soluc.SetFilter(std::vector<Condicion>{{"PROF", Condicion::Operador::Igual, prof.Leer("ABREV")}});
    soluc.SetFiltered(true);
    pugi::xml_node profesor = AnadirGrupo(horarios, "HORARIO_REGULAR_PROFESOR_" + std::to_string(++i));
    PonerAtributo(profesor, "registros", "0");  // the activities written, counted below
    AnadirDato(profesor, "X_EMPLEADO", empleado);
    AnadirDato(profesor, "F_TOMAPOS", tomaPos);

    int k = 0;
    for (soluc.First(); !soluc.Eof(); soluc.Next()) {
      int dia = soluc.FieldByName("DIA").AsInteger();
      // Rows with day 0 produce no activity and do not count towards the teacher's total.
      if (dia == 0) continue;
      std::string asignatura = soluc.Leer("ASIG"), codGrupo = soluc.Leer("CODGRUPO");
      std::string materia, oferta;
      // The subject line of this group is the first source of offer and subject key. What it
      // leaves blank is filled below: the offer from the group, then the key from ASIGNOMT2, a
      // search that needs the offer and so must come after it.
      if (asig.Localizar("CASIG;CGRUP", {asignatura, codGrupo})) {
        materia = asig.Leer("CLAVE");
        oferta = asig.Leer("CLAVECURSO");
      }
      std::string actividad = soluc.Leer("TAREA");
      // The session's own activity comes first, then the one of its subject; if both are blank,
      // the variant's default is written.
      if (enBlanco(actividad)) actividad = nomAsg.Buscar("COD", {asignatura}, "CODTAREA");
      const TTramoSesion t = TramoDeSesion(tramos, dia, soluc.FieldByName("HORA").AsFloat(),
                                           soluc.FieldByName("SESIONES").AsFloat(), enMediasHoras);
      const std::string &diaSemana = t.dia, &tramo = t.clave, &desde = t.desde, &hasta = t.hasta;
      // The room goes back under the system's key when the export gave one (SÉNECA's
      // codes are the key's last four characters); rooms without one under their code.
      std::string aula = soluc.Leer("AULA");
      if (aulas && !enBlanco(aula)) {
        std::string clave = aulas->Buscar("ABREV", {aula}, "DEPCENTRO");
        if (!enBlanco(clave)) aula = clave;
      }
      std::string unidad;
      if (grupos.Localizar("ABREV", {codGrupo})) {
        unidad = grupos.Leer("CLAVE");
        if (enBlanco(oferta)) oferta = grupos.Leer("CLAVECURSO");
      }
      if (enBlanco(materia)) materia = nomAsg2.Buscar("COD;OFERTAMATRI", {asignatura, oferta}, "MATERIA");
      std::vector<TClaveMateria> claves;
      if (ClavesDeSesion) claves = ClavesDeSesion(unidad, asignatura);
      if (claves.empty()) claves.push_back({oferta, materia});

      // One session may give several activities with the same slot, room and times. Two keys on a
      // teacher's first session give ACTIVIDAD_1 and ACTIVIDAD_2, and k counts both.
      for (const TClaveMateria& clave : claves) {
        pugi::xml_node act = AnadirGrupo(profesor, "ACTIVIDAD_" + std::to_string(++k));
        AnadirDato(act, "N_DIASEMANA", diaSemana);
        AnadirDato(act, "X_TRAMO", tramo);
        AnadirDato(act, "X_DEPENDENCIA", enBlanco(aula) ? std::string() : aula);
        AnadirDato(act, "X_UNIDAD", unidad);
        AnadirDato(act, "X_OFERTAMATRIG", clave.oferta);
        AnadirDato(act, "X_MATERIAOMG", clave.materia);
        AnadirDato(act, "F_INICIO", fecIni);
        AnadirDato(act, "F_FIN", fecFin);
        AnadirDato(act, "N_HORINI", hora(desde));
        AnadirDato(act, "N_HORFIN", hora(hasta));
        AnadirDato(act, "X_ACTIVIDAD", enBlanco(actividad) ? std::string(variante_.actividadDefecto) : actividad);
      }
    }
    // Replaces the provisional "0", now that the number of activities is known.
    PonerAtributo(profesor, "registros", std::to_string(k));
  }
  std::string destino = RutaResultado(archivoXML_);
  if (!documento_.Guardar(destino)) throw std::runtime_error(documento_.Error());
  return true;
}
