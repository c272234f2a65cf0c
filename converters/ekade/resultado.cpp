#include <cmath>
#include <memory>
#include <stdexcept>

#include "converters/common/tabla_abierta.h"
#include "converters/ekade/exportacion.h"
#include "platform/rutas.h"

namespace {

const char* const LetrasDias = "LMXJVSD";

std::string LetraDia(int dia) { return dia >= 1 && dia <= 7 ? std::string(1, LetrasDias[dia - 1]) : std::string(); }

}  // namespace

TResultadoEkade::TResultadoEkade(TDocumentoXML& documento, std::string archivoXML)
    : documento_(documento), archivoXML_(std::move(archivoXML)) {}

bool TResultadoEkade::ExisteSolucion() { return ExisteTablaIntercambio("SOLUC"); }

void TResultadoEkade::Ejecutar() {
  TTablaAbierta soluc("SOLUC"), grupos("GRUPOST"), prof("PROFT"), aulas("AULAT"), nomAsg("ASIGNOMT"),
      tramos("DIASHORAST");
  std::unique_ptr<TTablaAbierta> asig;
  if (ExisteTablaIntercambio("ASIGT")) asig = std::make_unique<TTablaAbierta>("ASIGT");

  // The new Centro keeps the school's identification and holds only the timetable.
  pugi::xml_document& doc = documento_.Documento();
  pugi::xml_node viejo = doc.select_node("/Centro").node();
  std::string codigo = Atributo(viejo, "Codigo"), nombre = Atributo(viejo, "Nombre"),
              curso = Atributo(viejo, "CursoEscolar"), version = Atributo(viejo, "Version");
  doc.remove_child(viejo);
  pugi::xml_node centro = doc.append_child("Centro");
  PonerAtributo(centro, "Codigo", codigo);
  PonerAtributo(centro, "Nombre", nombre);
  PonerAtributo(centro, "CursoEscolar", curso);
  PonerAtributo(centro, "FechaExportacion", Fecha.empty() ? FechaActual() : Fecha);
  PonerAtributo(centro, "Version", version);
  pugi::xml_node horario = centro.append_child("horario");

  // Teaching sessions first, then the non-teaching activities (whose ASIG is their TAREA).
  for (bool actividades : {false, true}) {
    for (soluc.First(); !soluc.Eof(); soluc.Next()) {
      std::string asignatura = soluc.Leer("ASIG"), tarea = soluc.Leer("TAREA");
      int dia = soluc.FieldByName("DIA").AsInteger();
      double hora = soluc.FieldByName("HORA").AsFloat();
      if ((asignatura == tarea) != actividades || dia == 0 || hora == 0) continue;
      std::string codigoGrupo = soluc.Leer("CODGRUPO");
      if (!actividades) {
        if (!grupos.Localizar("ABREV", {codigoGrupo})) continue;
        codigoGrupo = grupos.Leer("ABREV");
      }
      // A group code longer than 4 was shortened for Tempox; its lines keep PINCEL-Ekade's,
      // which every session of the group goes back under, an activity's as well.
      std::string sistema = asig ? asig->Buscar("CGRUP", {codigoGrupo}, "ASIG_GESTION") : std::string();
      if (!sistema.empty()) codigoGrupo = sistema;
      if (!nomAsg.Localizar("COD", {asignatura})) continue;
      std::string codigoMateria = actividades ? std::string() : nomAsg.Leer("ABREV_GESTION");
      // A teacher goes back under PINCEL-Ekade's whole code; one added in Tempox under its own.
      std::string codigoProfesor = prof.Buscar("ABREV", {soluc.Leer("PROF")}, "ABREV");
      if (!codigoProfesor.empty()) {
        const std::string entero = prof.FindField(CampoDbf("ABREV_GESTION")) ? prof.Leer("ABREV_GESTION") : std::string();
        if (!entero.empty()) codigoProfesor = entero;
      }
      std::string codigoAula = aulas.Buscar("ABREV", {soluc.Leer("AULA")}, "ABREV_GESTION");
      // A session that starts at a half hour lies in the slot of its whole hour.
      std::string diho = std::to_string(dia) + std::to_string(static_cast<int>(std::trunc(hora)));
      if (!tramos.Localizar("DIHO", {diho})) continue;

      pugi::xml_node actividad = horario.append_child("actividad");
      PonerAtributo(actividad, "tipo", tarea);
      PonerAtributo(actividad, "codigoProfesor", codigoProfesor);
      PonerAtributo(actividad, "codigoGrupo", codigoGrupo);
      PonerAtributo(actividad, "codigoMateria", codigoMateria);
      PonerAtributo(actividad, "codigoAula", codigoAula);
      PonerAtributo(actividad, "dia", LetraDia(dia));
      PonerAtributo(actividad, "HoraInicio", tramos.Leer("HORADESDE"));
      PonerAtributo(actividad, "HoraFin", tramos.Leer("HORAHASTA"));
    }
  }
  std::string destino = RutaResultado(archivoXML_);
  if (!documento_.Guardar(destino))
    throw std::runtime_error("No se puede escribir el archivo " + plataforma::RutaMostrada(destino));
}
