#include "timetable/interchange/gui/importar.h"

#include <QMenuBar>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <functional>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/rutas.h"
#include "shared/provisional_intercambio.h"
#include "timetable/interchange/exportacion.h"
#include "timetable/interchange/gui/asistentes.h"
#include "timetable/interchange/importacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/model/profindet.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/tables/modulo.h"

namespace {

// The wizard's items whose routine is ImportardatosGestion without a converter's report.
bool ImportaSinConversor(int tag) { return tag == 0 || tag == 3 || tag == 6 || tag == 20; }

void TextoEstado(const char* texto) { plataforma::Estado().Texto(0, texto); }

// The steps every import starts with: an empty model, the general parameters of the new
// data set (Cancelar there keeps them as they were and the import goes on), the flags of a
// loaded set, and "Importando" in the status line.
void ComenzarImportacion(TMainForm* principal, const std::function<void()>& proponer) {
  HayErrores = 0;
  VaciarModelo();
  VaciarSolucion(1);
  UsarMediasHoras = 0;
  if (proponer) proponer();
  MostrarParametrosGenerales(principal);
  HayDatos = 1;
  HaySolucion = SolucionModificada = SesionesActualizadas = SesionesAlDia = DatosModificados = 0;
  ClavesPendientes = 1;
  principal->ActualizarTitulo();
  char texto[kLongitudMensaje];
  TextoIdioma("SImportando", "Importando", texto);
  TextoEstado(texto);
}

// Runs the copies of an import under the busy cursor; what they have to tell the user (a
// text they return) is shown after them. An error of the table layer is shown; the tables
// are closed and the rows copied so far stay. 1 done, 0 refused. proponer sets the general
// parameters the dialog proposes.
int Importar(TMainForm* principal, const std::function<std::string()>& copias,
             const std::function<void()>& proponer = {}) {
  int resultado = 1;
  std::string aviso;
  try {
    ComenzarImportacion(principal, proponer);
    plataforma::Ocupado ocupado;
    // No converter's or export's switch of the interchange folder falls between two tables.
    TLecturaIntercambio lectura;
    aviso = copias();
  } catch (const std::exception& e) {
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
    resultado = 0;
  }
  TextoEstado("");
  if (resultado && !aviso.empty()) plataforma::MostrarMensaje(aviso, TituloInformacion, plataforma::Icono::Informacion);
  return resultado;
}

// Notices joined by a blank line.
std::string Juntar(std::initializer_list<std::string> avisos) {
  std::string texto;
  for (const std::string& a : avisos)
    if (!a.empty()) texto += (texto.empty() ? "" : "\n\n") + a;
  return texto;
}

}  // namespace

int ImportardatosGestion(TMainForm* principal, QObject*) {
  // The general parameters proposed hold every hour of the interchange tables.
  return Importar(
      principal,
      [] {
        ImportarTablasIntercambio();
        ImportarAsignaturasIntercambio();
        const std::string fuera = ImportarDiasHoras();
        CerrarHorasDeOtrasJornadas();
        return Juntar({fuera, AvisoGruposMixtos()});
      },
      ProponerHorasIntercambio);
}

int ImportarDatosGestionQ10(TMainForm* principal, QObject*) {
  return Importar(principal, [] {
    ImportarCarpetaAntigua();
    return std::string();
  });
}

int ImportarDatosGrupos(TMainForm* principal, QObject*) {
  return Importar(principal, [] {
    ImportarTablasIntercambio();
    ImportarLineasGrupos();
    return std::string();
  });
}

void MImportardatosClick(TMainForm* principal, QObject* Sender) {
  if (principal->HayCambiosSinGuardar()) principal->PreguntarSalvar(false);
  principal->ReconstruirTablas();
  // A cancelled wizard, a converter that did not finish or a failed import give back the
  // data that were open.
  const TCopiaDatos anteriores = CopiarDatos();
  std::snprintf(FirmaDatos, sizeof FirmaDatos, "%s", kFirmaDatos);
  VersionDatos = FirmaDatos[8];
  CarpetaDatos = LeerCarpetaDatosIni(CarpetaInicio);
  ArchivoDatos = plataforma::UnirRuta(CarpetaDatos, "anonimo.dat");
  HayErrores = 0;
  VaciarModelo();

  FormAsistenteImportarDatos = new TFormAsistenteImportarDatos(principal);
  principal->TraducirFormulario(FormAsistenteImportarDatos);
  FormAsistenteImportarDatos->exec();
  const int tag = FormAsistenteImportarDatos->Tag;
  delete FormAsistenteImportarDatos;
  FormAsistenteImportarDatos = nullptr;
  if (tag < 0) {
    principal->VolverADatosAnteriores(anteriores);
    return;
  }

  ImpedirNombresNuevos = 1;
  int hecho = 0;
  if (tag == 1) hecho = ImportarDatosGestionQ10(principal, Sender);
  else if (tag == 2) hecho = ImportarDatosGrupos(principal, Sender);
  else if (ImportaSinConversor(tag) || LeerTransformadoInicio() >= 1) hecho = ImportardatosGestion(principal, Sender);
  else {
    // The converter did not finish (0) or found no XML file (-1): nothing to import.
    principal->VolverADatosAnteriores(anteriores);
    return;
  }
  if (!hecho) {
    principal->VolverADatosAnteriores(anteriores);
    return;
  }

  VaciarSolucion(1);
  HayDatos = HaySolucion = 1;
  SolucionModificada = SesionesActualizadas = SesionesAlDia = 0;
  DatosModificados = 0;
  ClavesPendientes = 1;
  principal->MostrarMarcoDatos(1);
  DatosModificados = 1;
  OlvidarDatosGuardados();  // the imported data exist only in memory
  principal->ActualizarTitulo();

  AnchoPanelInfo = principal->width() - 700;
  principal->FijarAnchoPanelInfo(AnchoPanelInfo);
  AltoPanelSol = AltoPanelSolNormal = (principal->height() - principal->PanelSBAbrir->height()) / 2;
  principal->FijarAltoPanelSol(AltoPanelSol);
  if (MarcoDatos) MarcoDatos->setFocus();

  PreguntarComprobaciones = 0;
  VaciarSolucion(0);
  const bool sesiones = NumerarSesiones() && ApilarSesiones();
  PreguntarComprobaciones = 1;
  if (sesiones) principal->MostrarMarcoSoluciones();
}

void MExportarClick(TMainForm* principal, QObject*) {
  try {
    Exportar();
    Exportar2();
  } catch (const std::exception& e) {
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
    return;
  }
  FormAsistenteExportar = new TFormAsistenteExportar(principal);
  principal->TraducirFormulario(FormAsistenteExportar);
  FormAsistenteExportar->exec();
  delete FormAsistenteExportar;
  FormAsistenteExportar = nullptr;
}
