#include "converters/seneca/exportacion.h"

#include <algorithm>
#include <memory>
#include <set>

#include "converters/common/horas.h"
#include "converters/common/tabla_abierta.h"
#include "converters/seneca/cadenas.h"
#include "platform/dbase/dbase.h"
#include "platform/texto.h"

namespace {

std::string Corte(const std::string& texto, std::size_t n) { return texto.substr(0, n); }

bool EsLetraAZ(char c) { return c >= 'A' && c <= 'Z'; }

// The data groups as the steps read them: SÉNECA names every value; files that do not are
// read by the positions of the fields below.
const TSeccion kAnno{"ANNO_ACADEMICO", {{"C_ANNO", 0}, {"F_INIHORREG", 1, false}, {"F_FINHORREG", 2, false}}};
const TSeccion kCursos{"CURSOS_DEL_CENTRO", {{"X_OFERTAMATRIG", 0}, {"D_OFERTAMATRIG", 1}}};
const TSeccion kMaterias{"MATERIAS", {{"X_OFERTAMATRIG", 0}, {"X_MATERIAOMG", 1}, {"D_MATERIAC", 2}}};
const TSeccion kActividades{"ACTIVIDADES", {{"X_ACTIVIDAD", 1}, {"D_ACTIVIDAD", 2}}};
const TSeccion kEmpleados{"EMPLEADOS",
                          {{"X_EMPLEADO", 0},
                           {"F_TOMAPOS", 1},
                           {"D_PUESTO", 2, false},
                           {"APELLIDO1", 3},
                           {"APELLIDO2", 4, false},
                           {"NOMBRE", 5}}};
const TSeccion kDependencias{"DEPENDENCIAS", {{"X_DEPENDENCIA", 0}, {"D_DEPENDENCIA", 1}}};
const TSeccion kUnidades{"UNIDADES", {{"X_UNIDAD", 0}, {"T_NOMBRE", 1, false}, {"X_OFERTAMATRIG", 2}}};
const TSeccion kTramos{"TRAMOS_HORARIOS", {{"X_TRAMO", 0}, {"T_HORCEN", 1}, {"N_INICIO", 2}, {"N_FIN", 3}}};
// The school-day plans: a slot's (its fifth value by position) and the one a unit may name
// (none by position), read apart from the rest, since a school of one plan need not give them.
const TSeccion kJornadaDeTramo{"TRAMOS_HORARIOS", {{"X_TRAMO", 0}, {"X_PLAJORESCCEN", 4, false}}};
const TSeccion kJornadaDeUnidad{"UNIDADES", {{"X_UNIDAD", 0}, {"X_PLAJORESCCEN", 9, false}}};
const TSeccion kJornadas{"JORNADAS_ESCOLARES", {{"X_PLAJORESCCEN", 0, false}, {"D_PLAJORESCCEN", 1, false}}};

// The data groups the export cannot do without (ACTIVIDADES may be missing: the lines then
// carry an activity of their own).
const std::vector<const TSeccion*> kNecesarias = {&kCursos,       &kMaterias, &kEmpleados,
                                                  &kDependencias, &kUnidades, &kTramos};

// The break is listed among the time slots under a name of its own: "Recreo" or "Patio", in
// any case.
bool EsRecreo(const std::string& etiqueta) {
  const std::string t = plataforma::MinusculasCp1252(etiqueta);
  return t.find("recreo") != std::string::npos || t.find("patio") != std::string::npos;
}

// The keys that go into a field of the interchange tables and back into the result: a key
// longer than its field would come back cut, as another key or none.
struct TClaveLimitada {
  const TSeccion* seccion;
  std::size_t posicion;
  const char* nombre;
  std::size_t ancho;
  const char* tabla;  // where it is kept
};
const TClaveLimitada kClavesLimitadas[] = {
    {&kEmpleados, 0, "X_EMPLEADO", 10, "PROFT"},
    {&kUnidades, 0, "X_UNIDAD", 10, "GRUPOST"},
    {&kUnidades, 2, "X_OFERTAMATRIG", 10, "GRUPOST"},
    {&kCursos, 0, "X_OFERTAMATRIG", 10, "CURSOST"},
    {&kMaterias, 0, "X_OFERTAMATRIG", 10, "ASIGT"},
    {&kMaterias, 1, "X_MATERIAOMG", 10, "ASIGT"},
    {&kDependencias, 0, "X_DEPENDENCIA", 10, "AULAT"},
    {&kTramos, 0, "X_TRAMO", 10, "DIASHORAST"},
    {&kJornadaDeTramo, 4, "X_PLAJORESCCEN", 20, "DIASHORAST"},
    {&kJornadaDeUnidad, 9, "X_PLAJORESCCEN", 20, "GRUPOST"},
};

// Name parts joined by single blanks: a missing second surname leaves no double blank.
std::string Unir(std::initializer_list<std::string> partes) {
  std::string texto;
  for (const std::string& p : partes) {
    if (p.empty()) continue;
    if (!texto.empty()) texto += ' ';
    texto += p;
  }
  return texto;
}

}  // namespace

std::map<std::string, std::vector<std::string>> OfertasDeUnidades(const TDocumentoXML& documento) {
  std::map<std::string, std::vector<std::string>> ofertas;
  for (pugi::xml_node registro : SeleccionarRegistros(documento, kUnidades.seq)) {
    TValores v(registro, TRecorte::Blancos, &kUnidades);
    if (v.Cuenta() < 2) continue;
    std::vector<std::string>& de = ofertas[v[0]];
    if (std::find(de.begin(), de.end(), v[2]) == de.end()) de.push_back(v[2]);
  }
  return ofertas;
}

TTablaIntercambio EsquemaSeneMaterias() {
  using plataforma::TipoCampo;
  return {TablaSeneMaterias, {{"NOMBRE", TipoCampo::String, 120}, {"COD", TipoCampo::String, 8}}, {}};
}

std::string CodigoDeNombre(const std::string& nombre) {
  if (nombre.empty()) return {};
  std::string codigo = EsLetraAZ(nombre[0]) ? std::string() : nombre.substr(0, 1);
  codigo += SoloMayusculas(nombre);
  if (codigo.size() == 1)
    codigo = nombre.find(' ') != std::string::npos ? nombre.substr(0, 1) + Iniciales(nombre) : Corte(nombre, 4);
  return codigo;
}

TExportacionSeneca::TExportacionSeneca(const TDocumentoXML& documento, std::string carpetaPrograma,
                                       TListasExportacion& listas)
    : documento_(documento), carpetaPrograma_(std::move(carpetaPrograma)), listas_(listas) {}

void TExportacionSeneca::Ejecutar() {
  Comprobar();
  TraspasarPeriodos();
  TraspasarCursos();
  TraspasarMaterias();
  TraspasarActividades();
  TraspasarProfesores();
  TraspasarAulas();
  TraspasarGrupos();
  TraspasarAsignaturas();
  TraspasarTramos();
}

void TExportacionSeneca::Comprobar() const {
  ComprobarSecciones(documento_, kNecesarias);
  std::vector<const TSeccion*> leidas = kNecesarias;
  leidas.push_back(&kActividades);
  const std::string faltan = ComprobarRegistros(documento_, leidas, TRecorte::Blancos);
  for (const TClaveLimitada& c : kClavesLimitadas) {
    std::size_t n = 0;
    for (pugi::xml_node registro : SeleccionarRegistros(documento_, c.seccion->seq)) {
      ++n;
      TValores v(registro, TRecorte::Blancos, c.seccion);
      if (v.Cuenta() < 2 && std::string(c.seccion->seq) != kTramos.seq) continue;
      const std::string clave = v[c.posicion];
      if (clave.size() <= c.ancho) continue;
      throw TFaltaEnArchivo("La clave " + std::string(c.nombre) + " '" + clave + "' (registro " + std::to_string(n) +
                            " de " + c.seccion->seq + ") tiene " + std::to_string(clave.size()) +
                            " caracteres y " + c.tabla + " guarda " + std::to_string(c.ancho) +
                            ": cortada, volvería a SÉNECA como otra clave. No se ha modificado ninguna tabla.");
    }
  }
  FilasPeriodos();
  LeerTramos();
  if (!faltan.empty() && Avisar) Avisar(faltan);
}

std::vector<TExportacionSeneca::TPeriodo> TExportacionSeneca::FilasPeriodos() const {
  std::vector<TPeriodo> filas;
  if (pugi::xml_node anno = Grupo(documento_, kAnno.seq)) {
    TValores v(anno, TRecorte::Blancos, &kAnno);
    if (v[0].empty())
      throw TFaltaEnArchivo("La sección ANNO_ACADEMICO del archivo XML no da el año académico (C_ANNO). "
                            "No se ha modificado ninguna tabla.");
    filas.push_back({v[0], v[1], v[2]});
  } else {
    // A file without that group: the first two data groups hold the year, whatever their names.
    int vistos = 0;
    for (pugi::xml_node grupo : BloqueDatos(documento_).children("grupo_datos")) {
      if (++vistos > 2) break;
      TValores v(grupo, TRecorte::Blancos);
      if (v.Cuenta() >= 2) filas.push_back({v[0], v[1], v[2]});
    }
  }
  if (filas.empty())
    throw TFaltaEnArchivo("El archivo XML no tiene la sección ANNO_ACADEMICO (grupo_datos seq=\"ANNO_ACADEMICO\"), "
                          "con el año académico y sus fechas. No se ha modificado ninguna tabla.");
  // Dates the year does not give come from the first school-day template.
  TPeriodo& ultima = filas.back();
  if (ultima.inicio.empty() || ultima.fin.empty()) {
    std::vector<pugi::xml_node> jornadas = SeleccionarRegistros(documento_, "JORNADAS_ESCOLARES");
    if (!jornadas.empty()) {
      TValores v(jornadas[0], TRecorte::Blancos);
      if (v.Cuenta() >= 2) {
        ultima.inicio = v[2];
        ultima.fin = v[3];
      }
    }
  }
  return filas;
}

std::vector<TExportacionSeneca::TTramo> TExportacionSeneca::LeerTramos() const {
  std::vector<TTramo> tramos;
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, kTramos.seq)) {
    TValores v(registro, TRecorte::Blancos, &kTramos);
    TTramo t{v[0], v[1], MinutosDelDia(v[2], "comienzo", v[0]), MinutosDelDia(v[3], "final", v[0]),
             TValores(registro, TRecorte::Blancos, &kJornadaDeTramo)[4]};
    if (t.fin < t.inicio)
      throw plataforma::ErrorConversion("El tramo horario '" + t.clave + "' de TRAMOS_HORARIOS termina (N_FIN " + v[3] +
                                        ") antes de comenzar (N_INICIO " + v[2] +
                                        "). No se ha modificado ninguna tabla.");
    if (!EsRecreo(t.etiqueta)) tramos.push_back(t);
  }
  if (tramos.empty())
    throw TFaltaEnArchivo("La sección TRAMOS_HORARIOS del archivo XML no tiene ningún tramo lectivo. "
                          "No se ha modificado ninguna tabla.");
  // The hours of the day in the order of their start, whatever the order of the file.
  std::stable_sort(tramos.begin(), tramos.end(), [](const TTramo& a, const TTramo& b) { return a.inicio < b.inicio; });
  // Tempox's day is one row of hours: slots that overlap (two school-day plans side by side)
  // would become consecutive hours and put one person in two classes at once.
  for (std::size_t i = 0; i < tramos.size(); ++i)
    for (std::size_t j = i + 1; j < tramos.size() && tramos[j].inicio < tramos[i].fin; ++j) {
      const TTramo &a = tramos[i], &b = tramos[j];
      const std::string tramoA = "'" + a.clave + "' (" + HoraMinutos(a.inicio) + "-" + HoraMinutos(a.fin) + ")";
      const std::string tramoB = "'" + b.clave + "' (" + HoraMinutos(b.inicio) + "-" + HoraMinutos(b.fin) + ")";
      if (a.plan != b.plan)
        throw TFaltaEnArchivo("Las jornadas escolares " + Jornada(a.plan) + " y " + Jornada(b.plan) +
                              " tienen tramos que se solapan: " + tramoA + " y " + tramoB +
                              ". Temporix da a cada día una sola serie de horas: con las dos jornadas pondría a un "
                              "profesor, una unidad o un aula en dos clases a la misma hora. Haga el horario de "
                              "cada jornada por separado, con un archivo que sólo tenga sus tramos y sus unidades. "
                              "No se ha modificado ninguna tabla.");
      throw TFaltaEnArchivo("Los tramos horarios " + tramoA + " y " + tramoB +
                            " de TRAMOS_HORARIOS se solapan: serían dos horas seguidas de Temporix. "
                            "No se ha modificado ninguna tabla.");
    }
  return tramos;
}

std::set<std::string> TExportacionSeneca::Jornadas() const {
  std::set<std::string> planes;
  for (const TTramo& t : LeerTramos()) planes.insert(t.plan);
  return planes;
}

std::string TExportacionSeneca::NombreJornada(const std::string& plan) const {
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, kJornadas.seq)) {
    TValores v(registro, TRecorte::Blancos, &kJornadas);
    if (v[0] == plan) return v[1];
  }
  return {};
}

std::string TExportacionSeneca::Jornada(const std::string& plan) const {
  const std::string nombre = NombreJornada(plan);
  return (plan.empty() ? std::string("sin clave") : plan) + (nombre.empty() ? "" : " (" + nombre + ")");
}

void TExportacionSeneca::TraspasarPeriodos() {
  const std::vector<TPeriodo> filas = FilasPeriodos();
  CrearTablaIntercambio(TablasIntercambio::Periodos(TConvertidor::Seneca));
  TTablaAbierta periodos("PERIODOS");
  for (const TPeriodo& f : filas) {
    periodos.Append();
    periodos.Poner("CURSOANNO", f.anno);
    periodos.Poner("F_INICIO", f.inicio);
    periodos.Poner("F_FIN", f.fin);
    periodos.Post();
  }
}

void TExportacionSeneca::TraspasarCursos() {
  CrearTablaIntercambio(TablasIntercambio::CursosT(TConvertidor::Seneca));
  {
    TTablaAbierta cursos("CURSOST");
    ofertas_.clear();
    for (pugi::xml_node registro : SeleccionarRegistros(documento_, kCursos.seq)) {
      TValores v(registro, TRecorte::Blancos, &kCursos);
      if (v.Cuenta() < 2) continue;
      cursos.Append();
      cursos.Poner("CLAVE", v[0]);
      cursos.Poner("ESTUD", v[1]);
      cursos.Post();
      ofertas_.insert(v[0]);
    }
  }
  SalidaForzada = ControlarCursos && ControlarCursos();
}

void TExportacionSeneca::TraspasarMaterias() {
  TEscrituraMaterias materias(TConvertidor::Seneca, listas_);
  // Without the reference table every code is derived from the subject's name.
  std::unique_ptr<plataforma::Tabla> referencia;
  if (ExisteTablaIntercambio(TablaSeneMaterias, carpetaPrograma_)) {
    referencia = std::make_unique<plataforma::Tabla>(carpetaPrograma_, TablaSeneMaterias);
    referencia->Open();
  }
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, kMaterias.seq)) {
    TValores v(registro, TRecorte::Blancos, &kMaterias);
    if (v.Cuenta() < 2) continue;
    std::string nombre = v[2];
    std::string codigo;
    if (referencia && referencia->Locate("NOMBRE", {nombre}))
      codigo = QuitarBlancos(referencia->FieldByName("COD").AsString());
    if (codigo.empty()) codigo = CodigoDeNombre(nombre);
    if (codigo.empty()) continue;  // a subject without a name has nothing to be known by
    std::string codLargo = codigo.size() < 5 ? Corte(nombre, 8) : codigo;
    materias.Escribir({codLargo, Corte(codigo, 4), nombre, v[1], v[0]});
  }
}

void TExportacionSeneca::TraspasarActividades() {
  TraspasarActividadesServicio(documento_, TRecorte::Blancos, listas_, &kActividades);
}

void TExportacionSeneca::TraspasarProfesores() {
  CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Seneca));
  TTablaAbierta prof("PROFT");
  TListaCodigos usados(true);
  // A teacher listed once per post is one person: one teacher, with the first post's data.
  std::set<std::string> empleados;
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, kEmpleados.seq)) {
    TValores v(registro, TRecorte::Blancos, &kEmpleados);
    if (v.Cuenta() < 2) continue;
    if (!v[0].empty() && !empleados.insert(v[0]).second) continue;
    std::string a = v[3], b = v[4], c = v[5];
    std::string codigo = DarCodigo(Corte(a, 1) + Corte(b, 1) + Corte(c, 1), 3, usados, TAjuste::Cortar);
    prof.Append();
    prof.Poner("ABREV", codigo);
    prof.Poner("NOMBRE", Unir({a, b, c}));
    prof.Poner("X_EMPLEADO", v[0]);
    prof.Poner("F_TOMAPOS", v[1]);
    prof.Poner("DEPART", v[2]);
    prof.Post();
  }
}

void TExportacionSeneca::TraspasarAulas() {
  CrearTablaIntercambio(TablasIntercambio::AulaT(TConvertidor::Seneca));
  TTablaAbierta aulas("AULAT");
  // A room is known by the last four characters of its key; two keys that end alike give the
  // second room another code. The whole key goes back in the result.
  TListaCodigos usados(true);
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, kDependencias.seq)) {
    TValores v(registro, TRecorte::Blancos, &kDependencias);
    if (v.Cuenta() < 2) continue;
    aulas.Append();
    aulas.Poner("ABREV", DarCodigo(UltimosCaracteres(v[0], 4), 3, usados, TAjuste::Cortar));
    aulas.Poner("NOMBRE", v[1]);
    aulas.Poner("DEPCENTRO", v[0]);
    aulas.Post();
  }
}

void TExportacionSeneca::TraspasarGrupos() {
  CrearTablaIntercambio(TablasIntercambio::GruposT(TConvertidor::Seneca));
  TTablaAbierta cursos("CURSOST"), grupos("GRUPOST");
  TListaCodigos usados(true);
  ofertasDeGrupo_.clear();
  std::map<std::string, std::string> grupoDeUnidad;
  // Each level's two letters of the group codes; a level whose first two letters another one
  // has (ESPA after ESO) takes others, so that its groups do not read as the other's.
  std::map<std::string, std::string> prefijoDeNivel;
  auto prefijo = [&prefijoDeNivel](const std::string& nivel) {
    const std::string clave = plataforma::MayusculasCp1252(nivel);
    auto hecho = prefijoDeNivel.find(clave);
    if (hecho != prefijoDeNivel.end()) return hecho->second;
    // Its first two letters; else its first with each later one; else its first and a digit.
    std::vector<std::string> candidatos{Corte(nivel, 2)};
    for (std::size_t k = 2; k < nivel.size(); ++k)
      if (nivel[k] != ' ') candidatos.push_back(nivel.substr(0, 1) + nivel[k]);
    for (char c = '0'; c <= '9'; ++c) candidatos.push_back(nivel.substr(0, 1) + c);
    std::string elegido = candidatos.front();
    for (const std::string& c : candidatos) {
      const bool tomado = std::any_of(prefijoDeNivel.begin(), prefijoDeNivel.end(), [&c](const auto& p) {
        return plataforma::MayusculasCp1252(p.second) == plataforma::MayusculasCp1252(c);
      });
      if (!tomado) {
        elegido = c;
        break;
      }
    }
    prefijoDeNivel.emplace(clave, elegido);
    return elegido;
  };
  const std::set<std::string> planes = Jornadas();
  // The plan of the units the file ties to none, when the school has several: the user's.
  std::string comun;
  if (planes.size() > 1 && ElegirJornada) {
    std::vector<std::string> sinJornada;
    for (pugi::xml_node registro : SeleccionarRegistros(documento_, kUnidades.seq)) {
      TValores v(registro, TRecorte::Blancos, &kJornadaDeUnidad);
      if (v.Cuenta() >= 2 && !planes.count(v[9]) &&
          std::find(sinJornada.begin(), sinJornada.end(), v[0]) == sinJornada.end())
        sinJornada.push_back(v[0]);
    }
    if (!sinJornada.empty()) {
      std::vector<TJornada> jornadas;
      for (const std::string& p : planes) jornadas.push_back({p, NombreJornada(p)});
      comun = ElegirJornada(jornadas, sinJornada);
      if (!planes.count(comun)) comun.clear();
    }
  }
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, kUnidades.seq)) {
    TValores v(registro, TRecorte::Blancos, &kUnidades);
    if (v.Cuenta() < 2) continue;
    std::string clave = v[0], claveCurso = v[2], descripcion, nivel, curso;
    // A mixed unit comes once for each of its course offers: it is one group, which takes
    // the subjects of all of them, the first-listed offer first.
    auto unidad = grupoDeUnidad.find(clave);
    if (unidad != grupoDeUnidad.end()) {
      std::vector<std::string>& ofertas = ofertasDeGrupo_[unidad->second];
      if (std::find(ofertas.begin(), ofertas.end(), claveCurso) == ofertas.end()) ofertas.push_back(claveCurso);
      continue;
    }
    if (cursos.Localizar("CLAVE", {Corte(claveCurso, 10)})) {
      descripcion = cursos.Leer("ESTUD");
      nivel = cursos.Leer("NIVEL");
      curso = cursos.Leer("CURSO");
    }
    // Level and course name the group; its letter runs A, B, C, ... among equal ones.
    std::string inicio = (nivel.empty() ? std::string() : prefijo(nivel)) + Corte(curso, 1);
    std::string codigo;
    for (char letra = 'A'; letra <= 'Z' && codigo.empty(); ++letra)
      if (!usados.Contiene(inicio + letra)) codigo = inicio + letra;
    if (codigo.empty()) codigo = CodigoLibre(inicio, 3, usados, TAjuste::Cortar);
    usados.Anadir(codigo);
    grupoDeUnidad.emplace(clave, codigo);
    ofertasDeGrupo_[codigo] = {claveCurso};
    if (nivel.empty()) nivel = "NIV";
    grupos.Append();
    grupos.Poner("ABREV", codigo);
    grupos.Poner("NIVEL", nivel);
    grupos.Poner("CURSO", curso);
    grupos.Poner("GRUPO", codigo.substr(codigo.size() - 1));
    grupos.Poner("CLAVE", clave);
    grupos.Poner("CLAVECURSO", claveCurso);
    grupos.Poner("DESCRIP", descripcion);
    // With several school-day plans, the unit's own: Tempox closes the others' hours for it.
    const std::string jornada = TValores(registro, TRecorte::Blancos, &kJornadaDeUnidad)[9];
    if (planes.size() > 1) grupos.Poner("PLANTILLA", planes.count(jornada) ? jornada : comun);
    grupos.Post();
  }
}

void TExportacionSeneca::TraspasarAsignaturas() {
  // SÉNECA gives no weekly hours: every subject line has four.
  TVarianteLineas variante;
  variante.minutosFijos = "240";
  variante.tarea = "1";
  variante.materias = &kMaterias;
  variante.grupoDeOferta = [this](TTablaAbierta& grupo, const std::string& oferta) {
    auto ofertas = ofertasDeGrupo_.find(grupo.Leer("ABREV"));
    return ofertas != ofertasDeGrupo_.end() &&
           std::find(ofertas->second.begin(), ofertas->second.end(), oferta) != ofertas->second.end();
  };
  const std::vector<TMateriaSinLinea> sinLinea =
      TraspasarAsignaturasServicio(documento_, TConvertidor::Seneca, TRecorte::Blancos, variante);
  // A line of a mixed unit goes under the first of the unit's offers that teaches the
  // subject (the result adds the others that teach it too), whatever the order of MATERIAS.
  {
    TTablaAbierta asig("ASIGT"), nomAsg2("ASIGNOMT2");
    for (asig.First(); !asig.Eof(); asig.Next()) {
      auto ofertas = ofertasDeGrupo_.find(asig.Leer("CGRUP"));
      if (ofertas == ofertasDeGrupo_.end() || ofertas->second.size() < 2) continue;
      for (const std::string& oferta : ofertas->second) {
        const std::string materia = nomAsg2.Buscar("COD;OFERTAMATRI", {asig.Leer("CASIG"), Corte(oferta, 20)}, "MATERIA");
        if (materia.empty()) continue;
        asig.Edit();
        asig.Poner("CLAVE", materia);
        asig.Poner("CLAVECURSO", oferta);
        asig.Post();
        break;
      }
    }
  }
  // A subject of a course offer that the school's courses do not list has no group to go to.
  std::string perdidas;
  for (const TMateriaSinLinea& m : sinLinea)
    if (!ofertas_.count(m.oferta)) perdidas += "\n" + m.nombre + " (oferta " + m.oferta + ")";
  if (!perdidas.empty() && Avisar)
    Avisar("Estas materias son de ofertas que CURSOS_DEL_CENTRO no recoge: ninguna unidad las cursa y no tienen "
           "asignatura en Temporix (quedan en su lista de materias):" + perdidas);
}

void TExportacionSeneca::TraspasarTramos() {
  const std::vector<TTramo> lectivos = LeerTramos();
  const std::set<std::string> planes = Jornadas();
  CrearTablaIntercambio(TablasIntercambio::DiasHorasT(TConvertidor::Seneca));
  TTablaAbierta tramos("DIASHORAST");
  // One time grid for the whole week. The hours are the teaching slots in the order of their
  // start (the break is not an hour), so each hour of Tempox goes back to its own slot; the
  // times as hh:mm, which Tempox reads and writes back. School-day plans apart from each
  // other share the day, each slot marked with its plan.
  for (int d = 1; d <= 7; ++d) {
    int h = 0;
    for (const TTramo& t : lectivos) {
      ++h;
      tramos.Append();
      tramos.Poner("DIHO", std::to_string(d) + std::to_string(h));
      tramos.Poner("DIA", std::to_string(d));
      tramos.Poner("HORA", std::to_string(h));
      tramos.Poner("TEXTOHOR", t.etiqueta);
      tramos.Poner("CODDIHO", t.clave);
      tramos.Poner("HORADESDE", HoraMinutos(t.inicio));
      tramos.Poner("HORAHASTA", HoraMinutos(t.fin));
      tramos.Poner("MINUTOS", std::to_string(t.fin - t.inicio));
      if (planes.size() > 1) tramos.Poner("PLANTILLA", t.plan);
      tramos.Post();
    }
  }
}
