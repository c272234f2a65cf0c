/*
 * Moves a school's XML export into interchange tables of subjects, teachers, rooms, groups,
 * sessions and subject lines. Comprobar first rejects codes that could not come back intact; the
 * Traspasar steps then run in Ejecutar's order, because later ones read what earlier ones left:
 * the code lists, the maps from system codes to written codes, the session lengths and ASIGNOMT
 * itself. Text enters through Atributo, which turns UTF-8 into trimmed CP1252, so sizes and cuts
 * count one byte per character. ProfesoresEkade and GruposEkade work from the document alone, so
 * the same file yields the same codes.
 */
#include "converters/ekade/exportacion.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "converters/common/horas.h"
#include "converters/common/servicio.h"
#include "converters/common/tabla_abierta.h"
#include "platform/dbase/dbase.h"
#include "platform/texto.h"

namespace {

// The activity of every subject line: a class with a subject.
const char* const kTareaLineas = "CCM";

// A text shorter than n comes back whole, and an empty one stays empty, since substr only throws
// for a start beyond the end.
std::string Corte(const std::string& texto, std::size_t n) { return texto.substr(0, n); }

// Position in Dias is the day number less one: NumeroDia returns index + 1 and TraspasarTramos
// indexes back with the digit less '1', so the order must stay Monday to Sunday.
struct TDia {
  char letra;
  const char* nombre;
};
constexpr TDia Dias[] = {{'L', "Lunes"},  {'M', "Martes"}, {'X', "Miércoles"}, {'J', "Jueves"},
                         {'V', "Viernes"}, {'S', "Sábado"}, {'D', "Domingo"}};

// The day 1 to 7 of a day's name by its first letter; 0 for none of them.
int NumeroDia(const std::string& dia) {
  // The empty text leaves here because the next line reads the first character of the uppercased
  // text.
  if (dia.empty()) return 0;
  char letra = plataforma::MayusculasCp1252(dia.substr(0, 1))[0];
  for (int d = 0; d < 7; ++d)
    if (Dias[d].letra == letra) return d + 1;
  return 0;
}

// Reads a decimal with comma or point, "02,50" giving 2.5, and throws ErrorConversion quoting the
// text as it came.
double DecimalDeTexto(const std::string& texto) {
  std::string t = texto;
  std::replace(t.begin(), t.end(), ',', '.');
  char* fin = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an older error would
  // otherwise reject a good number.
  errno = 0;
  double valor = std::strtod(t.c_str(), &fin);
  // An empty text needs its own test, as strtod then stops at the terminator just as after a full
  // read. The terminator test catches trailing characters such as "2h", and isfinite the words
  // "inf" and "nan", which strtod accepts.
  if (t.empty() || *fin != '\0' || errno != 0 || !std::isfinite(valor))
    throw plataforma::ErrorConversion("'" + texto + "' no es un número válido (horas de una materia)");
  return valor;
}

// The tolerance absorbs binary rounding: a quotient such as 2.9999999999 still counts as 3.
bool Entero(double valor) { return std::fabs(valor - std::round(valor)) < 1e-9; }

}  // namespace

std::vector<pugi::xml_node> SeleccionarElementos(const TDocumentoXML& documento, const char* xpath) {
  std::vector<pugi::xml_node> nodos;
  for (const pugi::xpath_node& n : documento.Documento().select_nodes(xpath)) nodos.push_back(n.node());
  return nodos;
}

std::string Atributo(pugi::xml_node elemento, const char* nombre) {
  return RecortarYedra(plataforma::Cp1252DeUtf8(elemento.attribute(nombre).value()));
}

// Both lists belong to one run and are emptied together; a name left behind would make a new
// subject of the next run look already known.
void TListasEkade::Vaciar() {
  CodigosUsados.Vaciar();
  NombresVistos.Vaciar();
}

// With lengths 55, 30 and 0, "01,50" is 90 minutes: 90/55 is not whole, 90/30 gives 3 sessions.
// With 55 alone nothing fits and 1.5 rounds up to 2. The order of duraciones matters, since the
// first exact fit wins.
double HorasDeMateria(const std::string& texto, const int duraciones[3]) {
  // The match is on the exact text: "0" or "00,0" goes through the number and gives 0, not 1.
  double horas = texto == "00,00" ? 1.0 : DecimalDeTexto(texto);
  // Whole hours leave before the session lengths are looked at, so "03,00" is 3 even when sessions
  // last 55 minutes.
  if (Entero(horas)) return horas;
  double minutos = horas * 60;
  for (int i = 0; i < 3; ++i) {
    int largo = duraciones[i];
    // A length of 0 means unknown and must be skipped before the division.
    if (largo > 0 && Entero(minutos / largo)) return std::round(minutos / largo);
  }
  return std::ceil(minutos / 60 - 1e-9);
}

// Keeps references to both arguments, so the document and the lists must outlive this object.
TExportacionEkade::TExportacionEkade(const TDocumentoXML& documento, TListasEkade& listas)
    : documento_(documento), listas_(listas) {}

// Codes are given in document order against a list local to the call, so a repeated call on an
// unchanged document starts afresh and does not see the codes of the call before.
std::vector<TEntidadEkade> ProfesoresEkade(const TDocumentoXML& documento) {
  std::vector<TEntidadEkade> profesores;
  TListaCodigos usados(true);
  for (pugi::xml_node p : SeleccionarElementos(documento, "/Centro/Profesores/Profesor")) {
    std::string sistema = Atributo(p, "Codigo");
    std::string nombre = Atributo(p, "Nombre") + ", " + Atributo(p, "Apellido1") + " " + Atributo(p, "Apellido2");
    std::string codigo = DarCodigo(sistema, 3, usados, TAjuste::Cortar);
    // The code is worked out before this line because sistema is moved from here.
    profesores.push_back({p, std::move(sistema), std::move(codigo), std::move(nombre)});
  }
  return profesores;
}

// A group "1A" whose CodigoEnsenanza matches a stage named "ESO" is described as "1A (ESO)"; with
// no code or no match the description stays "1A".
std::vector<TEntidadEkade> GruposEkade(const TDocumentoXML& documento) {
  std::vector<TEntidadEkade> grupos;
  std::vector<pugi::xml_node> ensenanzas = SeleccionarElementos(documento, "/Centro/Ensenanzas/Ensenanza");
  TListaCodigos usados(true);
  for (pugi::xml_node g : SeleccionarElementos(documento, "/Centro/Grupos/Grupo")) {
    std::string sistema = Atributo(g, "Codigo"), descripcion = Atributo(g, "Denominacion");
    std::string nivel = Atributo(g, "CodigoEnsenanza");
    if (!nivel.empty()) {
      for (pugi::xml_node e : ensenanzas) {
        if (Atributo(e, "Codigo") != nivel) continue;
        descripcion += " (" + Atributo(e, "Denominacion") + ")";
        break;
      }
    }
    std::string codigo = DarCodigo(sistema, 3, usados, TAjuste::Acortar);
    grupos.push_back({g, std::move(sistema), std::move(codigo), std::move(descripcion)});
  }
  return grupos;
}

// Throws at the first fault and writes nothing, which is what lets its messages say that no table
// was changed; it must therefore run before the first Traspasar step.
void TExportacionEkade::Comprobar() const {
  // The system's codes go back from the field that keeps them (ABREV_GESTION of ASIGNOMT,
  // PROFT and AULAT; ASIG_GESTION of ASIGT for the groups).
  const struct {
    const char* xpath;
    const char* que;
    const char* tabla;
    // Longest code the table's field keeps, in characters. It has to follow the field's width in
    // the table definition.
    std::size_t ancho;
  } listas[] = {{"/Centro/Materias/Materia", "de la materia", "ASIGNOMT", 10},
                {"/Centro/TiposActividad/TipoActividad", "del tipo de actividad", "ASIGNOMT", 10},
                {"/Centro/Profesores/Profesor", "del profesor", "PROFT", 20},
                {"/Centro/Aulas/Aula", "del aula", "AULAT", 20},
                {"/Centro/Grupos/Grupo", "del grupo", "ASIGT", 10}};
  for (const auto& l : listas) {
    std::size_t n = 0;
    for (pugi::xml_node e : SeleccionarElementos(documento_, l.xpath)) {
      ++n;
      const std::string codigo = Atributo(e, "Codigo");
      std::string nombre = Atributo(e, "Denominacion");
      if (std::string(e.name()) == "Profesor") nombre = Atributo(e, "Nombre") + " " + Atributo(e, "Apellido1");
      const std::string cual = std::string(l.que) + " " + nombre + " (elemento " + std::to_string(n) + " de " + l.xpath + ")";
      // Tested before the length, so that the message below can print the code as it is.
      if (TieneControlNoXml(codigo))
        throw TFaltaEnArchivo("El código \"" + ControlesVisibles(codigo) + "\" " + ControlesVisibles(cual) +
                              " contiene un carácter de control, que un archivo XML no admite: el resultado no se "
                              "podría leer. Corríjalo en PINCEL-Ekade. No se ha modificado ninguna tabla.");
      if (codigo.size() > l.ancho)
        throw TFaltaEnArchivo("El código \"" + codigo + "\" " + cual + " tiene " + std::to_string(codigo.size()) +
                              " caracteres, y la tabla " + l.tabla + " guarda " + std::to_string(l.ancho) +
                              ": volvería a PINCEL-Ekade con otro código. No se ha modificado ninguna tabla.");
    }
  }
}

// Subjects precede activity types, which append to the same table; teachers precede groups, which
// look up their tutors; groups and sessions precede the subject lines, which need the group codes
// and the session lengths.
void TExportacionEkade::Ejecutar() {
  Comprobar();
  TraspasarMaterias();
  TraspasarActividades();
  TraspasarProfesores();
  TraspasarAulas();
  TraspasarGrupos();
  TraspasarTramos();
  TraspasarAsignaturas();
}

// Subjects and activity types share one code space and one name list: a new name keeps the
// system's code (shortened to 4), a known one its first 4 characters; an element whose
// first 4 characters are taken is left out.
void TExportacionEkade::TraspasarNombres(const char* xpath, bool tareas) {
  TTablaAbierta nomAsg("ASIGNOMT");
  for (pugi::xml_node elemento : SeleccionarElementos(documento_, xpath)) {
    std::string completo = Atributo(elemento, "Codigo"), nombre = Atributo(elemento, "Denominacion");
    std::string corto = Corte(completo, 4);
    // If "MAT1" is already used, an element coded "MAT12" cuts to "MAT1" and is left out.
    bool ocupado = listas_.CodigosUsados.Contiene(corto);
    std::string codigo = corto;
    if (!listas_.NombresVistos.Contiene(nombre)) {
      listas_.NombresVistos.Anadir(nombre);
      codigo = AcortarCodigo(ocupado ? CodigoLibre(corto, 3, listas_.CodigosUsados) : completo);
    }
    // The second test catches a shortened code that differs from the first 4 characters and is
    // itself taken.
    if (ocupado || listas_.CodigosUsados.Contiene(codigo)) continue;
    listas_.CodigosUsados.Anadir(codigo);
    nomAsg.Append();
    nomAsg.Poner("COD", codigo);
    nomAsg.Poner("CODLARGO", Corte(nombre, 8));
    nomAsg.Poner("NOMBRE", nombre);
    nomAsg.PonerLogico("ESTAREA", tareas);
    // The whole system code is kept beside the short one; TraspasarAsignaturas finds COD through
    // this field.
    nomAsg.Poner("ABREV_GESTION", completo);
    nomAsg.Post();
  }
}

void TExportacionEkade::TraspasarMaterias() {
  CrearTablaIntercambio(TablasIntercambio::AsigNomT(TConvertidor::PEkade));
  TraspasarNombres("/Centro/Materias/Materia", false);
}

// Does not create ASIGNOMT, so TraspasarMaterias must have run. The lists are emptied only
// afterwards, because activity types must still avoid the codes given to subjects.
void TExportacionEkade::TraspasarActividades() {
  TraspasarNombres("/Centro/TiposActividad/TipoActividad", true);
  listas_.Vaciar();
}

void TExportacionEkade::TraspasarProfesores() {
  CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::PEkade));
  TTablaAbierta prof("PROFT");
  std::vector<pugi::xml_node> departamentos = SeleccionarElementos(documento_, "/Centro/Departamentos/Departamento");
  // Starts the map afresh for a repeated call, since emplace would keep a stale code for a system
  // code already there.
  profesores_.clear();
  for (const TEntidadEkade& p : ProfesoresEkade(documento_)) {
    std::string departamento = Atributo(p.elemento, "CodigoDep");
    if (!departamento.empty()) {
      for (pugi::xml_node d : departamentos) {
        if (Atributo(d, "Codigo") != departamento) continue;
        // Replaces the department's code by its name; a code with no matching department is
        // written as it stands.
        departamento = Atributo(d, "Denominacion");
        break;
      }
    }
    profesores_.emplace(p.sistema, p.codigo);
    prof.Append();
    prof.Poner("ABREV", p.codigo);
    prof.Poner("NOMBRE", p.nombre);
    prof.Poner("DEPART", departamento);
    prof.Poner("ABREV_GESTION", p.sistema);
    prof.Post();
  }
}

// A room without a system code takes the first 4 characters of its name. Codes in use are changed
// first and those over 4 characters cut afterwards; the final one joins usados so that later rooms
// avoid it.
void TExportacionEkade::TraspasarAulas() {
  CrearTablaIntercambio(TablasIntercambio::AulaT(TConvertidor::PEkade));
  TTablaAbierta aulas("AULAT");
  TListaCodigos usados(true);
  for (pugi::xml_node a : SeleccionarElementos(documento_, "/Centro/Aulas/Aula")) {
    std::string nombre = Atributo(a, "Denominacion"), sistema = Atributo(a, "Codigo");
    std::string codigo = sistema.empty() ? Corte(nombre, 4) : sistema;
    if (usados.Contiene(codigo)) codigo = CodigoLibre(codigo, 3, usados);
    if (codigo.size() > 4) codigo = AjustarCodigo(CodigoLibre(codigo, 2, usados, TAjuste::Cortar), TAjuste::Cortar);
    usados.Anadir(codigo);
    aulas.Append();
    aulas.Poner("ABREV", codigo);
    aulas.Poner("NOMBRE", nombre);
    aulas.Poner("ABREV_GESTION", sistema);
    aulas.Post();
  }
}

void TExportacionEkade::TraspasarGrupos() {
  BorrarTablaIntercambio("GRUPOST");
  BorrarTablaIntercambio("CURSOST");
  CrearTablaIntercambio(TablasIntercambio::GruposT(TConvertidor::PEkade));
  TTablaAbierta grupos("GRUPOST");
  grupos_.clear();
  for (const TEntidadEkade& g : GruposEkade(documento_)) {
    // The tutor is kept when it is one of the teachers written, under the code written for it.
    auto tutor = profesores_.find(Atributo(g.elemento, "CodigoTutor"));
    // Kept for TraspasarAsignaturas; if a system code repeats, emplace keeps the code of its first
    // group.
    grupos_.emplace(g.sistema, g.codigo);
    grupos.Append();
    grupos.Poner("ABREV", g.codigo);
    grupos.Poner("TURNO", Atributo(g.elemento, "Turno"));
    grupos.Poner("NIVEL", Atributo(g.elemento, "CodigoEnsenanza"));
    grupos.Poner("CURSO", Atributo(g.elemento, "Curso"));
    grupos.Poner("GRUPO", Atributo(g.elemento, "Letra"));
    grupos.Poner("DESCRIP", g.nombre);
    grupos.Poner("TUTOR", tutor == profesores_.end() ? std::string() : tutor->second);
    grupos.Post();
  }
}

void TExportacionEkade::TraspasarTramos() {
  CrearTablaIntercambio(TablasIntercambio::DiasHorasT(TConvertidor::PEkade));
  // One text per session: day digit, start and end (hh:mm), a blank, "start-end"; sorted,
  // so each day's sessions follow each other in order of time.
  std::vector<std::string> sesiones;
  for (pugi::xml_node s : SeleccionarElementos(documento_, "/Centro/Sesiones/Sesion")) {
    int dia = NumeroDia(Atributo(s, "Dia"));
    // Sessions whose day is not recognised get no row, which also keeps the index into Dias within
    // 0 to 6 below.
    if (dia == 0) continue;
    std::string desde = HoraMinutos(MinutosDeHora(Atributo(s, "HoraInicio")));
    std::string hasta = HoraMinutos(MinutosDeHora(Atributo(s, "HoraFin")));
    // Monday 08:30 to 09:25 gives "108:3009:25 08:30-09:25": day at 0, start at 1, end at 6, blank
    // at 11, label from 12. The substr calls below rely on these places, and text order equals
    // time order because hours have two digits.
    sesiones.push_back(std::to_string(dia) + desde + hasta + " " + desde + "-" + hasta);
  }
  std::sort(sesiones.begin(), sesiones.end());
  {
    TTablaAbierta tramos("DIASHORAST");
    int hora = 0;
    char diaAnterior = 0;
    for (const std::string& s : sesiones) {
      // Numbering restarts with each day, so Monday's second session has DIHO "12" and Tuesday's
      // first "21".
      if (s[0] != diaAnterior) hora = 0;
      diaAnterior = s[0];
      ++hora;
      std::string dia = s.substr(0, 1), desde = s.substr(1, 5), hasta = s.substr(6, 5);
      tramos.Append();
      tramos.Poner("DIHO", dia + std::to_string(hora));
      tramos.Poner("DIA", dia);
      tramos.Poner("TEXTODIA", Dias[s[0] - '1'].nombre);
      tramos.Poner("HORA", std::to_string(hora));
      tramos.Poner("TEXTOHOR", s.substr(12));
      tramos.Poner("HORADESDE", desde);
      tramos.Poner("HORAHASTA", hasta);
      tramos.Poner("MINUTOS", std::to_string(MinutosDeHora(hasta) - MinutosDeHora(desde)));
      tramos.Poner("PLANTILLA", "");
      tramos.Post();
    }
  }

  // The school's usual session lengths: the first three lengths met.
  Duracion1 = Duracion2 = Duracion3 = 0;
  CrearTablaIntercambio(TablasIntercambio::CountSes());
  TTablaAbierta cuenta("COUNTSES"), tramos("DIASHORAST");
  for (tramos.First(); !tramos.Eof(); tramos.Next()) {
    std::string minutos = tramos.Leer("MINUTOS");
    // One row per distinct length: sessions of 55, 55 and 30 minutes leave 55 with NSES 2 and 30
    // with NSES 1.
    if (cuenta.Localizar("DURACION", {minutos})) {
      cuenta.Edit();
      cuenta.Poner("NSES", cuenta.FieldByName("NSES").AsInteger() + 1);
    } else {
      cuenta.Append();
      cuenta.Poner("DURACION", minutos);
      cuenta.Poner("NSES", 1);
    }
    cuenta.Post();
  }
  int* duraciones[] = {&Duracion1, &Duracion2, &Duracion3};
  int i = 0;
  // Takes the lengths in table order, not by NSES. With fewer than three the rest stay 0, which
  // HorasDeMateria skips.
  for (cuenta.First(); !cuenta.Eof() && i < 3; cuenta.Next())
    *duraciones[i++] = EnteroDeTexto(cuenta.Leer("DURACION"), "duración de una sesión");
}

// Needs ASIGNOMT, grupos_ and the three lengths from the earlier steps. The subject elements are
// selected once and matched to a group through their grandparent's code.
void TExportacionEkade::TraspasarAsignaturas() {
  CrearTablaIntercambio(TablasIntercambio::AsigT(TConvertidor::PEkade));
  TTablaAbierta asig("ASIGT"), nomAsg("ASIGNOMT");
  const int duraciones[3] = {Duracion1, Duracion2, Duracion3};
  bool lineas = false;
  std::vector<pugi::xml_node> materias =
      SeleccionarElementos(documento_, "/Centro/Grupos/Grupo/MateriasGrupo/MateriaGrupo");
  for (pugi::xml_node g : SeleccionarElementos(documento_, "/Centro/Grupos/Grupo")) {
    std::string sistema = Atributo(g, "Codigo");
    // The lines carry the codes written into GRUPOST and ASIGNOMT for the system's codes.
    auto grupo = grupos_.find(sistema);
    std::string codigoGrupo = grupo == grupos_.end() ? sistema : grupo->second;
    for (pugi::xml_node m : materias) {
      std::string materia = Atributo(m, "Codigo");
      if (materia.empty() || Atributo(m.parent().parent(), "Codigo") != sistema) continue;
      double horas = HorasDeMateria(Atributo(m, "Horas"), duraciones);
      std::string codigoMateria = nomAsg.Buscar("ABREV_GESTION", {Corte(materia, 10)}, "COD");
      // A subject left out of ASIGNOMT has no COD to find, so its line carries the system's code.
      if (codigoMateria.empty()) codigoMateria = materia;
      asig.Append();
      asig.Poner("CASIG", codigoMateria);
      asig.Poner("CGRUP", codigoGrupo);
      asig.Poner("TURNO", Atributo(g, "Turno"));
      asig.Poner("NIVEL", Atributo(g, "CodigoEnsenanza"));
      asig.Poner("CURSO", Atributo(g, "Curso"));
      asig.Poner("GRUPO", Atributo(g, "Letra"));
      asig.FieldByName("HORAS").SetAsFloat(horas);
      // A value accepted as whole may lie a hair above it; without the subtraction 3.0000000001
      // would round up to 4 sessions.
      asig.Poner("SESIONES", TextoSesionesDeHoras(static_cast<int>(std::ceil(horas - 1e-9))));
      asig.Poner("CTAREA", kTareaLineas);
      asig.Poner("ASIG_GESTION", sistema);
      asig.Post();
      lineas = true;
    }
  }
  // Called once after the loops, and not at all when no line was written that uses the activity.
  if (lineas) AnadirActividadDeLineas(nomAsg, kTareaLineas);
}
