#include "converters/yedra/exportacion.h"

#include "converters/common/tabla_abierta.h"

#include <cmath>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "platform/texto.h"

using plataforma::Tabla;
using plataforma::Valor;

namespace {

// A record's values, trimmed the YEDRA way, with empty texts for missing positions.
class TValores {
 public:
  explicit TValores(pugi::xml_node registro) : valores_(ValoresRegistro(registro)) {}
  std::size_t Cuenta() const { return valores_.size(); }
  std::string operator[](std::size_t k) const { return RecortarYedra(ValorEn(valores_, k)); }
  std::string SinRecortar(std::size_t k) const { return ValorEn(valores_, k); }

 private:
  std::vector<std::string> valores_;
};

std::string Corte(const std::string& texto, std::size_t n) { return texto.substr(0, n); }

std::string Mayusculas(const std::string& texto) { return plataforma::MayusculasCp1252(texto); }

}  // namespace

TTablaIntercambio EsquemaNivelCan() {
  using plataforma::TipoCampo;
  return {TablaNivelCan,
          {{CampoDbf("X_OFERTAMATRIG"), TipoCampo::Integer}, {CampoDbf("NIVEL_ABREV"), TipoCampo::String, 5},
           {"ESTUDIO", TipoCampo::String, 40}},
          {}};
}

void TListasExportacion::Vaciar() {
  CodigosUsados.Vaciar();
  CodigosLargos.Vaciar();
  NombresVistos.Vaciar();
  ParesCodigoNombre.Vaciar();
}

std::string TextoSesionesYedra(int horas) {
  int n = horas < 1 ? 1 : horas;
  if (n < 14) return std::string(static_cast<std::size_t>(n), '1');
  std::string resto;
  for (int r = n - 13; r > 0; r -= 9) resto += static_cast<char>('0' + (r > 9 ? 9 : r));
  return resto + std::string(13, '1');
}

std::string HoraMinutos(int minutos) {
  char texto[24];
  std::snprintf(texto, sizeof texto, "%02d:%02d", minutos / 60, minutos % 60);
  return texto;
}

int MinutosDeHora(const std::string& texto) {
  std::string t = texto.size() < 5 ? "0" + texto : texto;
  std::string horas = t.substr(0, 2);
  std::string minutos = t.size() >= 2 ? t.substr(t.size() - 2) : t;
  return EnteroDeTexto(horas, "hora de un tramo") * 60 + EnteroDeTexto(minutos, "hora de un tramo");
}

TExportacionYedra::TExportacionYedra(const TDocumentoXML& documento, std::string carpetaPrograma,
                                     TListasExportacion& listas)
    : documento_(documento), carpetaPrograma_(std::move(carpetaPrograma)), listas_(listas) {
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

void TExportacionYedra::TraspasarMaterias() {
  CrearTablaIntercambio(TablasIntercambio::AsigNomT(TConvertidor::Yedra));
  CrearTablaIntercambio(TablasIntercambio::AsigNomT2());
  TTablaAbierta nomAsg("ASIGNOMT"), nomAsg2("ASIGNOMT2");
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "MATERIAS")) {
    TValores v(registro);
    if (v.Cuenta() < 2) continue;
    std::string abrev = v[3], nombre = v[2], materia = v[1], oferta = v[0];
    if (abrev.empty()) abrev = Corte(nombre, 4);
    const std::string& codLargo = abrev;
    auto anadirOferta = [&](const std::string& cod) {
      nomAsg2.Append();
      nomAsg2.Poner("COD", cod);
      nomAsg2.Poner("CODLARGO", codLargo);
      nomAsg2.Poner("NOMBRE", nombre);
      nomAsg2.Poner("MATERIA", materia);
      nomAsg2.Poner("OFERTAMATRI", oferta);
      nomAsg2.PonerLogico("ESTAREA", false);
      nomAsg2.Post();
    };
    bool escrita = listas_.NombresVistos.Contiene(Mayusculas(nombre)) &&
                   listas_.CodigosLargos.Contiene(codLargo) &&
                   listas_.ParesCodigoNombre.Contiene(codLargo + nombre);
    if (escrita) {
      // A subject already written, offered to one more course.
      if (nomAsg2.Localizar("MATERIA;OFERTAMATRI", {Corte(materia, 20), Corte(oferta, 20)})) continue;
      if (nomAsg.Locate("CODLARGO;NOMBRE", {Corte(codLargo, 8), Corte(nombre, 40)}))
        anadirOferta(nomAsg.Leer("COD"));
      continue;
    }
    listas_.NombresVistos.Anadir(Mayusculas(nombre));
    listas_.CodigosLargos.Anadir(codLargo);
    listas_.ParesCodigoNombre.Anadir(codLargo + nombre);
    std::string codigo = DarCodigo(Corte(codLargo, 4), 3, listas_.CodigosUsados, TAjuste::Acortar);
    nomAsg.Append();
    nomAsg.Poner("COD", codigo);
    nomAsg.Poner("CODLARGO", codLargo);
    nomAsg.Poner("NOMBRE", nombre);
    nomAsg.PonerLogico("ESTAREA", false);
    nomAsg.Post();
    anadirOferta(codigo);
  }
}

void TExportacionYedra::TraspasarActividades() {
  TTablaAbierta nomAsg("ASIGNOMT");
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "ACTIVIDADES")) {
    TValores v(registro);
    if (v.Cuenta() < 2) continue;
    std::string nombre = v[2], codigo = v[1];
    nomAsg.Append();
    nomAsg.Poner("COD", codigo);
    nomAsg.Poner("CODLARGO", Corte(nombre, 8));
    nomAsg.Poner("NOMBRE", nombre);
    nomAsg.Poner("CODTAREA", codigo);
    nomAsg.PonerLogico("ESTAREA", true);
    nomAsg.Post();
  }
  listas_.Vaciar();
}

void TExportacionYedra::TraspasarProfesores() {
  CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Yedra));
  TTablaAbierta prof("PROFT", false);
  TListaCodigos usados(true);
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "EMPLEADOS")) {
    TValores v(registro);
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

void TExportacionYedra::TraspasarAulas() {
  CrearTablaIntercambio(TablasIntercambio::AulaT(TConvertidor::Yedra));
  TTablaAbierta aulas("AULAT");
  TListaCodigos usados(true);
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "DEPENDENCIAS")) {
    TValores v(registro);
    if (v.Cuenta() < 2) continue;
    std::string codigo = v[0], nombre = v[1];
    if (codigo.empty()) codigo = Corte(nombre, 4);
    codigo = DarCodigo(codigo, 2, usados, TAjuste::Cortar);
    aulas.Append();
    aulas.Poner("ABREV", codigo);
    aulas.Poner("NOMBRE", nombre);
    aulas.Post();
  }
}

void TExportacionYedra::TraspasarGrupos() {
  BorrarTablaIntercambio("GRUPOST");
  BorrarTablaIntercambio("CURSOST");
  CrearTablaIntercambio(TablasIntercambio::CursosT(TConvertidor::Yedra));
  CrearTablaIntercambio(TablasIntercambio::GruposT(TConvertidor::Yedra));
  {
    Tabla niveles(carpetaPrograma_, TablaNivelCan);
    niveles.Open();
    TTablaAbierta cursos("CURSOST");
    for (pugi::xml_node registro : SeleccionarRegistros(documento_, "CURSOS_DEL_CENTRO")) {
      TValores v(registro);
      if (v.Cuenta() < 2) continue;
      std::string clave = v[0], nivel, estudio;
      int oferta = EnteroDeTexto(clave, "clave de un curso del centro");
      if (niveles.Locate(CampoDbf("X_OFERTAMATRIG"), {Valor(oferta)})) {
        nivel = niveles.FieldByName(CampoDbf("NIVEL_ABREV")).AsString();
        estudio = niveles.FieldByName("ESTUDIO").AsString();
      }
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
    TValores v(registro);
    if (v.Cuenta() < 2) continue;
    std::string clave = v[0], unidad = v[1], claveCurso = v[2], nivel, curso, estudio;
    if (cursos.Locate("CLAVE", {Corte(claveCurso, 10)})) {
      nivel = cursos.Leer("NIVEL");
      curso = cursos.Leer("CURSO");
      estudio = cursos.Leer("ESTUD");
    }
    std::string grupo = unidad.empty() ? std::string() : unidad.substr(unidad.size() - 1);
    std::string codigo;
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
  CrearTablaIntercambio(TablasIntercambio::AsigT(TConvertidor::Yedra));
  TTablaAbierta asig("ASIGT"), grupos("GRUPOST"), nomAsg("ASIGNOMT");
  for (pugi::xml_node registro : SeleccionarRegistros(documento_, "MATERIAS")) {
    TValores v(registro);
    if (v.Cuenta() < 2) continue;
    std::string oferta = v[0], materia = v[1], minutos = v[4];
    std::string nombre = Mayusculas(RecortarYedra(Corte(v[2], 40)));
    std::string codigo;
    bool hay = false;
    for (nomAsg.First(); !nomAsg.Eof() && !hay; nomAsg.Next()) {
      if (Mayusculas(RecortarYedra(nomAsg.Leer("NOMBRE"))) == nombre) {
        codigo = nomAsg.Leer("COD");
        hay = true;
      }
    }
    if (!hay) continue;
    if (minutos.empty()) minutos = "240";
    int horas = static_cast<int>(std::ceil(EnteroDeTexto(minutos, "minutos semanales de una materia") / 60.0));
    if (horas < 1) horas = 1;
    for (grupos.First(); !grupos.Eof(); grupos.Next()) {
      if (grupos.Leer("CLAVECURSO") != Corte(oferta, 10)) continue;
      asig.Append();
      asig.Poner("CASIG", codigo);
      asig.Poner("CGRUP", grupos.Leer("ABREV"));
      asig.Poner("NIVEL", grupos.Leer("NIVEL"));
      asig.Poner("CURSO", grupos.Leer("CURSO"));
      asig.Poner("GRUPO", grupos.Leer("GRUPO"));
      asig.FieldByName("HORAS").SetAsFloat(horas);
      asig.Poner("SESIONES", TextoSesionesYedra(horas));
      asig.Poner("CLAVE", materia);
      asig.Poner("CLAVECURSO", oferta);
      asig.Poner("CTAREA", "513");
      asig.Post();
    }
  }
}

void TExportacionYedra::TraspasarTramos() {
  BorrarTablaIntercambio("DIASHORAST");
  BorrarTablaIntercambio("DIASHORAST2");
  plataforma::BorrarArchivo(std::string(CarpetaIntercambio) + "\\JORNADAS.DBF");
  CrearTablaIntercambio(TablasIntercambio::DiasHorasT(TConvertidor::Yedra));
  CrearTablaIntercambio(TablasIntercambio::DiasHorasT2());
  CrearTablaIntercambio(TablasIntercambio::Periodos(TConvertidor::Yedra));

  std::vector<pugi::xml_node> jornadas = SeleccionarRegistros(documento_, "JORNADAS_ESCOLARES");
  if (jornadas.size() < 2) {
    PlantillaElegida = jornadas.empty() ? std::string() : TValores(jornadas[0])[0];
  } else {
    PlantillaElegida.clear();
    if (ElegirPlantilla) PlantillaElegida = ElegirPlantilla();
  }

  int filas = 0;
  {
    TTablaAbierta tramos2("DIASHORAST2");
    int h = 1;
    for (pugi::xml_node registro : SeleccionarRegistros(documento_, "TRAMOS_HORARIOS")) {
      TValores v(registro);
      if (v.Cuenta() < 2) continue;
      int desde = EnteroDeTexto(v[2], "comienzo de un tramo horario");
      int hasta = EnteroDeTexto(v[3], "final de un tramo horario");
      if (v[4] == PlantillaElegida) {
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
      ++h;
    }

    // The hours of each day numbered 1, 2, 3, ... by start; equal starts share a number.
    TTablaAbierta tramos("DIASHORAST");
    tramos2.SetIndexName("ORDEN");
    tramos2.First();
    int g = 1;
    int actual = tramos2.Eof() ? 0 : tramos2.FieldByName("ORDEN").AsInteger();
    for (; !tramos2.Eof(); tramos2.Next()) {
      int orden = tramos2.FieldByName("ORDEN").AsInteger();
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
    TValores v(registro);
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
