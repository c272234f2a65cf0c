#include <cmath>
#include <stdexcept>

#include "converters/common/tabla_abierta.h"
#include "converters/yedra/exportacion.h"
#include "platform/dbase/dbase.h"
#include "platform/rutas.h"

using plataforma::Condicion;
using plataforma::Tabla;

namespace {

bool EnBlanco(const std::string& texto) { return RecortarYedra(texto).empty(); }

}  // namespace

bool HayProfesorIncompleto() {
  TTablaAbierta prof("PROFT", false);
  for (prof.First(); !prof.Eof(); prof.Next())
    if (EnBlanco(prof.Leer("X_EMPLEADO")) || EnBlanco(prof.Leer("F_TOMAPOS"))) return true;
  return false;
}

TResultadoYedra::TResultadoYedra(TDocumentoXML& documento, std::string archivoXML)
    : documento_(documento), archivoXML_(std::move(archivoXML)) {}

bool TResultadoYedra::ExistenPeriodos() { return ExisteTablaIntercambio("PERIODOS"); }

const char* TResultadoYedra::MensajeSinPeriodos() {
  return "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de YEDRA.";
}

TFinResultado TResultadoYedra::Ejecutar() {
  std::string anno = RecortarYedra(TextoNodo(BloqueDatos(documento_).first_child())).substr(0, 4);
  std::string fecIni, fecFin;
  {
    TTablaAbierta periodos("PERIODOS");
    periodos.First();
    if (!periodos.Eof()) {
      fecIni = periodos.Leer("FECINI");
      fecFin = periodos.Leer("FECFIN");
    }
  }
  pugi::xml_node bloque =
      IniciarResultado(documento_, "HORARIOS", Fecha.empty() ? FechaActual() : Fecha, anno);

  ProfesoresCompletos = 1;
  while (HayProfesorIncompleto()) {
    if (ProfesoresCompletos == 0) {
      if (Avisar)
        Avisar("¡Atención! Sigue habiendo algún Profesor sin todos los DATOS.\n\r"
               "Este proceso se dentendrá y deberá volver a ejecutar\n\r"
               "la Importación, para poder corregir la incidencia");
      return TFinResultado::ProfesoresIncompletos;
    }
    ProfesoresCompletos = ControlarProfesores ? ControlarProfesores() : 0;
  }

  TTablaAbierta soluc("SOLUC"), grupos("GRUPOST"), prof("PROFT", false), nomAsg("ASIGNOMT"),
      nomAsg2("ASIGNOMT2"), tramos("DIASHORAST"), asig("ASIGT");
  pugi::xml_node horarios = AnadirGrupo(bloque, "HORARIOS_REGULARES");
  PonerAtributo(horarios, "registros", std::to_string(prof.RecordCount()));
  int i = 0;
  for (prof.First(); !prof.Eof(); prof.Next()) {
    std::string empleado = prof.Leer("X_EMPLEADO"), tomaPos = prof.Leer("F_TOMAPOS");
    // The teacher's sessions, compared field by field.
    soluc.SetFiltered(false);
    soluc.SetFilter(std::vector<Condicion>{{"PROF", Condicion::Operador::Igual, prof.Leer("ABREV")}});
    soluc.SetFiltered(true);
    int colocadas = 0;
    for (soluc.First(); !soluc.Eof(); soluc.Next())
      if (soluc.FieldByName("DIA").AsInteger() != 0) ++colocadas;

    pugi::xml_node profesor = AnadirGrupo(horarios, "HORARIO_REGULAR_PROFESOR_" + std::to_string(++i));
    PonerAtributo(profesor, "registros", std::to_string(colocadas));
    AnadirDato(profesor, "X_EMPLEADO", empleado);
    AnadirDato(profesor, "F_TOMAPOS", tomaPos);

    int k = 0;
    for (soluc.First(); !soluc.Eof(); soluc.Next()) {
      int dia = soluc.FieldByName("DIA").AsInteger();
      if (dia == 0) continue;
      std::string asignatura = soluc.Leer("ASIG"), codGrupo = soluc.Leer("CODGRUPO");
      std::string materia, oferta;
      if (asig.Localizar("CASIG;CGRUP", {asignatura, codGrupo})) {
        materia = asig.Leer("CLAVE");
        oferta = asig.Leer("CLAVECURSO");
      }
      std::string actividad = soluc.Leer("TAREA");
      if (EnBlanco(actividad)) actividad = nomAsg.Buscar("COD", {asignatura}, "CODTAREA");
      int hora = static_cast<int>(std::trunc(soluc.FieldByName("HORA").AsFloat()));
      std::string diaSemana, tramo, desde, hasta;
      if (tramos.Localizar("DIHO", {std::to_string(dia) + std::to_string(hora)})) {
        diaSemana = tramos.Leer("DIA");
        tramo = tramos.Leer("CODDIHO");
        desde = tramos.Leer("HORADESDE");
        hasta = tramos.Leer("HORAHASTA");
      }
      std::string aula = soluc.Leer("AULA");
      std::string unidad;
      if (grupos.Localizar("ABREV", {codGrupo})) {
        unidad = grupos.Leer("CLAVE");
        if (EnBlanco(oferta)) oferta = grupos.Leer("CLAVECURSO");
      }
      if (EnBlanco(materia)) materia = nomAsg2.Buscar("COD;OFERTAMATRI", {asignatura, oferta}, "MATERIA");

      pugi::xml_node act = AnadirGrupo(profesor, "ACTIVIDAD_" + std::to_string(++k));
      AnadirDato(act, "N_DIASEMANA", diaSemana);
      AnadirDato(act, "X_TRAMO", tramo);
      AnadirDato(act, "X_DEPENDENCIA", EnBlanco(aula) ? std::string() : aula);
      AnadirDato(act, "X_UNIDAD", unidad);
      AnadirDato(act, "X_OFERTAMATRIG", oferta);
      AnadirDato(act, "X_MATERIAOMG", materia);
      AnadirDato(act, "F_INICIO", fecIni);
      AnadirDato(act, "F_FIN", fecFin);
      AnadirDato(act, "N_HORINI", std::to_string(MinutosDeHora(desde)));
      AnadirDato(act, "N_HORFIN", std::to_string(MinutosDeHora(hasta)));
      AnadirDato(act, "X_ACTIVIDAD", EnBlanco(actividad) ? std::string("153") : actividad);
    }
  }
  std::string destino = RutaResultado(archivoXML_);
  if (!documento_.Guardar(destino))
    throw std::runtime_error("No se puede escribir el archivo " + destino);
  return TFinResultado::Terminado;
}
