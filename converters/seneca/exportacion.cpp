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

// The data groups the export cannot do without (ACTIVIDADES may be missing: the lines then
// carry an activity of their own).
const std::vector<const TSeccion*> kNecesarias = {&kCursos,       &kMaterias, &kEmpleados,
                                                  &kDependencias, &kUnidades, &kTramos};

// The break is listed among the time slots under a name of its own.
bool EsRecreo(const std::string& etiqueta) {
  return plataforma::MinusculasCp1252(etiqueta).find("recreo") != std::string::npos;
}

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
    TTramo t{v[0], v[1], MinutosDelDia(v[2], "comienzo", v[0]), MinutosDelDia(v[3], "final", v[0])};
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
  return tramos;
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
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, kEmpleados.seq)) {
    TValores v(registro, TRecorte::Blancos, &kEmpleados);
    if (v.Cuenta() < 2) continue;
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
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, kUnidades.seq)) {
    TValores v(registro, TRecorte::Blancos, &kUnidades);
    if (v.Cuenta() < 2) continue;
    std::string clave = v[0], claveCurso = v[2], descripcion, nivel, curso;
    // A mixed unit comes once for each of its course offers: it is one group, which takes
    // the subjects of all of them.
    auto unidad = grupoDeUnidad.find(clave);
    if (unidad != grupoDeUnidad.end()) {
      ofertasDeGrupo_[unidad->second].insert(claveCurso);
      continue;
    }
    if (cursos.Localizar("CLAVE", {Corte(claveCurso, 10)})) {
      descripcion = cursos.Leer("ESTUD");
      nivel = cursos.Leer("NIVEL");
      curso = cursos.Leer("CURSO");
    }
    // Level and course name the group; its letter runs A, B, C, ... among equal ones.
    std::string prefijo = Corte(nivel, 2) + Corte(curso, 1);
    std::string codigo;
    for (char letra = 'A'; letra <= 'Z' && codigo.empty(); ++letra)
      if (!usados.Contiene(prefijo + letra)) codigo = prefijo + letra;
    if (codigo.empty()) codigo = CodigoLibre(prefijo, 3, usados, TAjuste::Cortar);
    usados.Anadir(codigo);
    grupoDeUnidad.emplace(clave, codigo);
    ofertasDeGrupo_[codigo].insert(claveCurso);
    if (nivel.empty()) nivel = "NIV";
    grupos.Append();
    grupos.Poner("ABREV", codigo);
    grupos.Poner("NIVEL", nivel);
    grupos.Poner("CURSO", curso);
    grupos.Poner("GRUPO", codigo.substr(codigo.size() - 1));
    grupos.Poner("CLAVE", clave);
    grupos.Poner("CLAVECURSO", claveCurso);
    grupos.Poner("DESCRIP", descripcion);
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
    return ofertas != ofertasDeGrupo_.end() && ofertas->second.count(oferta) > 0;
  };
  const std::vector<TMateriaSinLinea> sinLinea =
      TraspasarAsignaturasServicio(documento_, TConvertidor::Seneca, TRecorte::Blancos, variante);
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
  CrearTablaIntercambio(TablasIntercambio::DiasHorasT(TConvertidor::Seneca));
  TTablaAbierta tramos("DIASHORAST");
  // One time grid for the whole week. The hours are the teaching slots in the order of their
  // start (the break is not an hour), so each hour of Tempox goes back to its own slot; the
  // times as hh:mm, which Tempox reads and writes back.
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
      tramos.Post();
    }
  }
}
