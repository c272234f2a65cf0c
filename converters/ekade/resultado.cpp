#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "converters/common/servicio.h"
#include "converters/common/tabla_abierta.h"
#include "converters/ekade/exportacion.h"
#include "platform/rutas.h"

namespace {

const char* const LetrasDias = "LMXJVSD";

std::string LetraDia(int dia) { return dia >= 1 && dia <= 7 ? std::string(1, LetrasDias[dia - 1]) : std::string(); }

std::string Campo40(const std::string& texto) { return RecortarBlancos(texto.substr(0, 40)); }

// The entities of the export by the code the export gives each in Tempox (one code each).
class TCodigosDelSistema {
 public:
  explicit TCodigosDelSistema(std::vector<TEntidadEkade> entidades) : entidades_(std::move(entidades)) {
    for (const TEntidadEkade& e : entidades_) porCodigo_.emplace(e.codigo, &e);
  }
  // The system's code of the entity that has Tempox's code `codigo` and the name `nombre` (as
  // its table keeps it); empty when the file holds none such.
  std::string De(const std::string& codigo, const std::string& nombre) const {
    auto e = porCodigo_.find(codigo);
    return e != porCodigo_.end() && Campo40(e->second->nombre) == Campo40(nombre) ? e->second->sistema : std::string();
  }

 private:
  std::vector<TEntidadEkade> entidades_;
  std::map<std::string, const TEntidadEkade*> porCodigo_;
};

}  // namespace

TResultadoEkade::TResultadoEkade(TDocumentoXML& documento, std::string archivoXML)
    : documento_(documento), archivoXML_(std::move(archivoXML)) {}

bool TResultadoEkade::ExisteSolucion() { return ExisteTablaIntercambio("SOLUC"); }

void TResultadoEkade::Ejecutar() {
  const bool enMediasHoras = ExportadaEnMediasHoras();  // before the tables are opened here
  TTablaAbierta soluc("SOLUC"), grupos("GRUPOST"), prof("PROFT"), aulas("AULAT"), nomAsg("ASIGNOMT"),
      tramos("DIASHORAST");
  std::unique_ptr<TTablaAbierta> asig;
  if (ExisteTablaIntercambio("ASIGT")) asig = std::make_unique<TTablaAbierta>("ASIGT");

  // Teachers and groups go back under the system's whole codes, derived from the file again.
  const TCodigosDelSistema profesores(ProfesoresEkade(documento_)), gruposSistema(GruposEkade(documento_));
  // A PROFT written before it kept the system's codes (ABREV_GESTION) has only Tempox's.
  const bool conCodigosProfesores = prof.FindField(CampoDbf("ABREV_GESTION")) != nullptr;
  std::vector<std::string> sinCodigo;  // teachers of such a PROFT the file does not hold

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
      const bool grupoConocido = grupos.Localizar("ABREV", {codigoGrupo});
      if (!actividades && !grupoConocido) continue;
      // A group code longer than 4 was shortened for Tempox: the group goes back under
      // PINCEL-Ekade's, which the file gives (a group without subject lines too) or else its
      // lines keep; an activity's session as well.
      if (grupoConocido) {
        codigoGrupo = grupos.Leer("ABREV");
        std::string sistema = gruposSistema.De(codigoGrupo, grupos.Leer("DESCRIP"));
        if (sistema.empty() && asig) sistema = asig->Buscar("CGRUP", {codigoGrupo}, "ASIG_GESTION");
        if (!sistema.empty()) codigoGrupo = sistema;
      }
      if (!nomAsg.Localizar("COD", {asignatura})) continue;
      std::string codigoMateria = actividades ? std::string() : nomAsg.Leer("ABREV_GESTION");
      // A teacher goes back under PINCEL-Ekade's whole code; one added in Tempox under its own.
      std::string codigoProfesor = prof.Buscar("ABREV", {soluc.Leer("PROF")}, "ABREV");
      if (!codigoProfesor.empty()) {
        std::string entero = profesores.De(codigoProfesor, prof.Leer("NOMBRE"));
        if (entero.empty() && conCodigosProfesores) entero = prof.Leer("ABREV_GESTION");
        // Without the field, a teacher the file does not hold cannot be told from one added
        // in Tempox: its code would be Tempox's without a word.
        if (entero.empty() && !conCodigosProfesores &&
            std::find(sinCodigo.begin(), sinCodigo.end(), codigoProfesor) == sinCodigo.end())
          sinCodigo.push_back(codigoProfesor);
        if (!entero.empty()) codigoProfesor = entero;
      }
      std::string codigoAula = aulas.Buscar("ABREV", {soluc.Leer("AULA")}, "ABREV_GESTION");
      const TTramoSesion tramo = TramoDeSesion(tramos, dia, hora, soluc.FieldByName("SESIONES").AsFloat(), enMediasHoras);
      if (!tramo.hallado) continue;

      pugi::xml_node actividad = horario.append_child("actividad");
      PonerAtributo(actividad, "tipo", tarea);
      PonerAtributo(actividad, "codigoProfesor", codigoProfesor);
      PonerAtributo(actividad, "codigoGrupo", codigoGrupo);
      PonerAtributo(actividad, "codigoMateria", codigoMateria);
      PonerAtributo(actividad, "codigoAula", codigoAula);
      PonerAtributo(actividad, "dia", LetraDia(dia));
      PonerAtributo(actividad, "HoraInicio", tramo.desde);
      PonerAtributo(actividad, "HoraFin", tramo.hasta);
    }
  }
  if (!sinCodigo.empty()) {
    std::string lista;
    for (const std::string& c : sinCodigo) lista += (lista.empty() ? "" : ", ") + c;
    throw TFaltaEnArchivo("La tabla PROFT de la carpeta de intercambio es de una versión anterior, que no guarda el "
                          "código de Pincel-eKade de cada profesor, y el archivo XML no tiene a estos profesores: " +
                          lista + ". Volverían con el código de Tempox. Elija el archivo de Pincel-eKade del que se "
                          "importaron los datos. No se ha escrito el resultado.");
  }
  std::string destino = RutaResultado(archivoXML_);
  if (!documento_.Guardar(destino)) throw std::runtime_error(documento_.Error());
}
