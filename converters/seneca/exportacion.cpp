#include "converters/seneca/exportacion.h"

#include <memory>

#include "converters/common/horas.h"
#include "converters/common/tabla_abierta.h"
#include "converters/seneca/cadenas.h"
#include "platform/dbase/dbase.h"

namespace {

std::string Corte(const std::string& texto, std::size_t n) { return texto.substr(0, n); }

bool EsLetraAZ(char c) { return c >= 'A' && c <= 'Z'; }

// SÉNECA gives times as numbers of at least four digits: 480 is stored as 0480.
std::string HoraSeneca(const std::string& texto) { return texto.size() < 4 ? "0" + texto : texto; }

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

void TExportacionSeneca::TraspasarPeriodos() {
  CrearTablaIntercambio(TablasIntercambio::Periodos(TConvertidor::Seneca));
  TTablaAbierta periodos("PERIODOS");
  std::string inicio, fin;
  bool hayFila = false;
  int vistos = 0;
  // The first two data groups hold the school year, whatever their names.
  for (pugi::xml_node grupo : BloqueDatos(documento_).children("grupo_datos")) {
    if (++vistos > 2) break;
    TValores v(grupo, TRecorte::Blancos);
    if (v.Cuenta() < 2) continue;
    inicio = v[1];
    fin = v[2];
    periodos.Append();
    periodos.Poner("CURSOANNO", v[0]);
    periodos.Poner("F_INICIO", inicio);
    periodos.Poner("F_FIN", fin);
    periodos.Post();
    hayFila = true;
  }
  if (inicio.empty() || fin.empty()) {
    std::vector<pugi::xml_node> jornadas = SeleccionarRegistros(documento_, "JORNADAS_ESCOLARES");
    if (!jornadas.empty()) {
      TValores v(jornadas[0], TRecorte::Blancos);
      if (v.Cuenta() >= 2) {
        inicio = v[2];
        fin = v[3];
      }
    }
  }
  // The dates go into the last row; without a year row they get a row of their own.
  if (!hayFila && inicio.empty() && fin.empty()) return;
  if (hayFila) {
    periodos.Last();
    periodos.Edit();
  } else {
    periodos.Append();
  }
  periodos.Poner("F_INICIO", inicio);
  periodos.Poner("F_FIN", fin);
  periodos.Post();
}

void TExportacionSeneca::TraspasarCursos() {
  CrearTablaIntercambio(TablasIntercambio::CursosT(TConvertidor::Seneca));
  {
    TTablaAbierta cursos("CURSOST");
    for (pugi::xml_node registro : SeleccionarRegistros(documento_, "CURSOS_DEL_CENTRO")) {
      TValores v(registro, TRecorte::Blancos);
      if (v.Cuenta() < 2) continue;
      cursos.Append();
      cursos.Poner("CLAVE", v[0]);
      cursos.Poner("ESTUD", v[1]);
      cursos.Post();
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
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "MATERIAS")) {
    TValores v(registro, TRecorte::Blancos);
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
  TraspasarActividadesServicio(documento_, TRecorte::Blancos, listas_);
}

void TExportacionSeneca::TraspasarProfesores() {
  CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Seneca));
  TTablaAbierta prof("PROFT");
  TListaCodigos usados(true);
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "EMPLEADOS")) {
    TValores v(registro, TRecorte::Blancos);
    if (v.Cuenta() < 2) continue;
    std::string a = v[3], b = v[4], c = v[5];
    std::string codigo = DarCodigo(Corte(a, 1) + Corte(b, 1) + Corte(c, 1), 3, usados, TAjuste::Cortar);
    prof.Append();
    prof.Poner("ABREV", codigo);
    prof.Poner("NOMBRE", a + " " + b + " " + c);
    prof.Poner("X_EMPLEADO", v[0]);
    prof.Poner("F_TOMAPOS", v[1]);
    prof.Poner("DEPART", v[2]);
    prof.Post();
  }
}

void TExportacionSeneca::TraspasarAulas() {
  CrearTablaIntercambio(TablasIntercambio::AulaT(TConvertidor::Seneca));
  TTablaAbierta aulas("AULAT");
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "DEPENDENCIAS")) {
    TValores v(registro, TRecorte::Blancos);
    if (v.Cuenta() < 2) continue;
    aulas.Append();
    aulas.Poner("ABREV", UltimosCaracteres(v[0], 4));
    aulas.Poner("NOMBRE", v[1]);
    aulas.Poner("DEPCENTRO", v[0]);
    aulas.Post();
  }
}

void TExportacionSeneca::TraspasarGrupos() {
  CrearTablaIntercambio(TablasIntercambio::GruposT(TConvertidor::Seneca));
  TTablaAbierta cursos("CURSOST"), grupos("GRUPOST");
  TListaCodigos usados(true);
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "UNIDADES")) {
    TValores v(registro, TRecorte::Blancos);
    if (v.Cuenta() < 2) continue;
    std::string clave = v[0], claveCurso = v[2], descripcion, nivel, curso;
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
  TraspasarAsignaturasServicio(documento_, TConvertidor::Seneca, TRecorte::Blancos, "240", "1");
}

void TExportacionSeneca::TraspasarTramos() {
  CrearTablaIntercambio(TablasIntercambio::DiasHorasT(TConvertidor::Seneca));
  TTablaAbierta tramos("DIASHORAST");
  std::vector<pugi::xml_node> registros = SeleccionarRegistros(documento_, "TRAMOS_HORARIOS");
  // One time grid for the whole week.
  for (int d = 1; d <= 7; ++d) {
    int j = 0;
    for (pugi::xml_node registro : registros) {
      TValores v(registro, TRecorte::Blancos);
      std::string desde = HoraSeneca(v[2]), hasta = HoraSeneca(v[3]);
      // Times outside a day are refused: they would overflow the difference.
      int minutos = MinutosDelDia(hasta, "final", v[0]) - MinutosDelDia(desde, "comienzo", v[0]);
      tramos.Append();
      tramos.Poner("DIHO", std::to_string(d) + std::to_string(++j));
      tramos.Poner("DIA", std::to_string(d));
      tramos.Poner("HORA", v[1]);
      tramos.Poner("TEXTOHOR", v[1]);
      tramos.Poner("CODDIHO", v[0]);
      tramos.Poner("HORADESDE", desde);
      tramos.Poner("HORAHASTA", hasta);
      tramos.Poner("MINUTOS", std::to_string(minutos));
      tramos.Post();
    }
  }
}
