// The commands of the main window that lead to a data set: new data, open, save, save as,
// the recent files, the solution commands, the reorganisation switch and the help.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>
#include <cstring>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/controles_datos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/model/profindet.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/estados.h"
#include "timetable/data/globales.h"
#include "timetable/data/legado.h"
#include "timetable/shell/gui/asistente_fusion.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/tables/creartablas.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;

namespace {

void MensajeExtension() {
  char texto[kLongitudMensaje];
  TextoIdioma("SExtension", "La extensión debe ser ", texto);
  plataforma::MostrarMensaje(std::string(texto) + " 'DAT'", TituloAtencion, plataforma::Icono::Error);
}

// What was typed into a detail panel of the data frame and not yet left reaches its table
// and the model, as leaving the edit would.
void EscribirEdicionAbierta() {
  if (auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos)) marco->EscribirEdicionAbierta();
}

}  // namespace

int TMainForm::PreguntarSalvarModificados(bool conCancelar) {
  // Yes whose save fails (write error, ANONIMO declined) gives Cancel: nothing is discarded.
  const int respuesta = PreguntarSalvar(conCancelar);
  if (respuesta == plataforma::RespuestaSi && !UltimoSalvadoCorrecto_) return plataforma::RespuestaCancelar;
  return respuesta;
}

int TMainForm::HayCambiosSinGuardar() {
  // What was typed into a bound edit or a row still being edited reaches the model first.
  if (auto* editor = qobject_cast<plataforma::EditorCampo*>(QApplication::focusWidget())) editor->Guardar();
  EscribirEdicionAbierta();
  if (auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos))
    for (TwwTable* t : {marco->TablaActual, marco->TablaEntidadActual})
      if (t && t->Active() && t->Modified()) {
        try {
          t->Post();
        } catch (const std::exception&) {
          DatosModificados = 1;  // refused: it is unsaved work all the same
        }
      }
  return CambiosSinGuardar(MarcoDatos != nullptr);
}

void TMainForm::VolverADatosAnteriores(const TCopiaDatos& copia) {
  ReponerDatos(copia);
  if (HayDatos) {
    MostrarMarcoDatos(0);
    MostrarMarcoSoluciones();
    if (MarcoDatos) MarcoDatos->setFocus();
  } else {
    for (QWidget* panel : {PanelSBGuardar, PanelSBDatos, PanelSBSoluc}) panel->hide();
    MenuDatos->hide();
    MenuInicio->show();
  }
  ActualizarTitulo();
}

void TMainForm::ReconstruirTablas() {
  ValidacionActiva = 0;
  CerrarMarcos();
  ValidacionActiva = 1;
  CrearTablas();
}

// ---------------------------------------------------------------------------------------

void TMainForm::FileNew() {
  if (HayCambiosSinGuardar() && PreguntarSalvarModificados(true) == plataforma::RespuestaCancelar) return;
  std::snprintf(FirmaDatos, sizeof FirmaDatos, "%s", kFirmaDatos);
  VersionDatos = FirmaDatos[8];
  ReconstruirTablas();
  CarpetaDatos = LeerCarpetaDatosIni(CarpetaInicio);
  ArchivoDatos = plataforma::UnirRuta(CarpetaDatos, "anonimo.dat");
  HayErrores = 0;
  VaciarModelo();
  VaciarSolucion(1);
  NumDias = 5;
  NumHoras = 6;
  Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
  MaxHorasProfDia = 5;
  MinHorasProfDia = 2;
  UsarMediasHoras = UsarPrGrAs = UsarProfIndet = UsarAulaIndet = UsarConexFlex = UsarMacrosPref =
      ImpedirNombresNuevos = 0;
  MostrarParametrosGenerales(this);
  HayDatos = 1;
  HaySolucion = 1;
  SolucionModificada = 0;
  SesionesAlDia = 0;
  DatosModificados = 0;
  ClavesPendientes = 1;
  char texto[kLongitudMensaje];
  TextoIdioma("SHabilDatos",
              "Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es 'ANONIMO.DAT'",
              texto);
  plataforma::MostrarMensaje(texto, TituloInformacion, plataforma::Icono::Informacion);
  MostrarMarcoDatos(0);
  MostrarMarcoSoluciones();
  ActualizarTitulo();
  AnchoPanelInfo = width() - 700;
  FijarAnchoPanelInfo(AnchoPanelInfo);
  AltoPanelSol = AltoPanelSolNormal = static_cast<int>((height() - PanelSBAbrir->height()) * 0.5);
  FijarAltoPanelSol(AltoPanelSol);
  AnotarDatosGuardados();
}

void TMainForm::MParametrosGeneralesClick() {
  if (MostrarParametrosGenerales(this) == plataforma::RespuestaOK) {
    ReconstruirTablas();
    MostrarMarcoSoluciones();
  }
}

// After a data file was read: the frames, the solution, the caption.
void TMainForm::MostrarDatosLeidos() {
  MostrarMarcoDatos(0);
  if (VersionDatos >= 'H') MostrarMarcoSoluciones();
  else MAbrirSolClick();
  if (!HaySolucion) NuevaSolucClick();
  ActualizarTitulo();
  if (MarcoDatos) MarcoDatos->setFocus();
  // What the frames made of the data on showing them is what the file holds.
  if (!DatosModificados && !SolucionModificada) AnotarDatosGuardados();
}

void TMainForm::FileOpen() {
  if (HayCambiosSinGuardar() && PreguntarSalvarModificados(true) == plataforma::RespuestaCancelar) return;
  ReconstruirTablas();
  // A cancelled dialog or a refused file gives back the data that were open.
  const TCopiaDatos anteriores = CopiarDatos();
  std::string ruta;
  if (!plataforma::Dialogos().AbrirArchivo(PeticionAbrirDatos(CarpetaInicio), ruta)) {
    VolverADatosAnteriores(anteriores);
    return;
  }
  // The open dialog leaves the process in the chosen folder, where autosave then writes.
  plataforma::CambiarCarpetaActual(CarpetaDe(ruta));
  if (AbrirDatosElegidos(ruta, CarpetaInicio)) MostrarDatosLeidos();
  else VolverADatosAnteriores(anteriores);
}

void TMainForm::MHistClick(QObject* Sender) {
  auto* item = qobject_cast<QAction*>(Sender);
  if (!item) return;
  std::string ruta = ACp1252(item->data().toString());
  if (!ruta.empty() && ruta[0] == '&') ruta.erase(0, 1);
  // The list keeps its paths in small letters: the file is the one they lead to, named as on
  // disk, as the open dialog gives it. A path in capitals could name another file here.
  ruta = plataforma::RutaPrograma(plataforma::RutaLocal(ruta));
  // A file gone since the list was shown: said at once, before any question, and the data
  // that are open stay as they are.
  if (!plataforma::ExisteArchivo(ruta)) {
    char formato[kLongitudMensaje];
    TextoIdioma("SArchivoNoExiste", "El archivo %s no existe.", formato);
    std::snprintf(TextoMensaje, sizeof TextoMensaje, formato, plataforma::RutaMostrada(ruta).c_str());
    plataforma::MostrarMensaje(TextoMensaje, TituloAtencion, plataforma::Icono::Error);
    ActualizarMenusHistoria();
    return;
  }
  if (HayCambiosSinGuardar() && PreguntarSalvarModificados(false) == plataforma::RespuestaCancelar) return;
  ReconstruirTablas();
  const TCopiaDatos anteriores = CopiarDatos();
  if (!plataforma::IgualesSinCaso(plataforma::DividirRuta(ruta).extension, ".DAT")) {
    MensajeExtension();
    VolverADatosAnteriores(anteriores);
    return;
  }
  ArchivoDatos = ruta;
  CarpetaDatos = CarpetaDe(ruta);
  if (!LeerDatos(ruta.c_str())) {
    VolverADatosAnteriores(anteriores);
    return;
  }
  MostrarDatosLeidos();
}

void TMainForm::MSalvarDatosClick() {
  EscribirEdicionAbierta();
  if (DebeGuardarComo()) MSalvarDatosComoClick();
  else SalvarDatos();
}

void TMainForm::MSalvarDatosComoClick() {
  EscribirEdicionAbierta();
  std::string ruta;
  if (!plataforma::Dialogos().GuardarArchivo(PeticionGuardarDatosComo(), ruta)) return;
  // The process follows the new file's folder, where autosave then writes, only once the
  // file is there: a folder that takes no file would make every autosave fail too.
  if (!GuardarDatosComo(ruta, CarpetaInicio)) return;
  plataforma::CambiarCarpetaActual(CarpetaDe(ArchivoDatos));
  ActualizarTitulo();
}

void TMainForm::MSalvarestadoactualClick() {
  EscribirEdicionAbierta();
  SalvarEstadoActual();
}

// ---------------------------------------------------------------------------------------
// Solutions

void TMainForm::MAbrirSolClick() {
  ValidacionActiva = 0;
  CerrarMarcosSoluc();
  ValidacionActiva = 1;
  std::string ruta;
  if (!plataforma::Dialogos().AbrirArchivo(PeticionAbrirSolucion(), ruta)) return;
  if (AbrirSolucionElegida(ruta)) MostrarMarcoSoluciones();
}

void TMainForm::NuevaSolucClick() {
  if (HayCambiosSinGuardar() && PreguntarSalvarModificados(false) == plataforma::RespuestaCancelar)
    return;
  char formato[kLongitudMensaje];
  TextoIdioma("SSolucEliminada", "La solución actual será eliminada. ¿Continuar?", formato);
  std::snprintf(TextoMensaje, sizeof TextoMensaje, formato, NombreDatos.c_str());
  if (plataforma::MostrarMensaje(TextoMensaje, TituloAdvertencia, plataforma::Icono::Pregunta,
                                 plataforma::Botones::SiNo) != plataforma::RespuestaSi)
    return;
  ValidacionActiva = 0;
  CerrarMarcosSoluc();
  ValidacionActiva = 1;
  VaciarSolucion(1);
  if (!NumerarSesiones()) {
    MostrarMarcoDatos(0);
    return;
  }
  if (!ApilarSesiones()) return;
  HaySolucion = 1;
  SesionesAlDia = 0;
  SolucionModificada = 0;
  ClavesPendientes = 1;
  ActualizarTitulo();
  MostrarMarcoSoluciones();
}

void TMainForm::MReorganizarSistemaClick() {
  SesionesAlDia = 0;
  ComprobarSolucionActual();
  MostrarMarcoDatos(0);
}

void TMainForm::MReorganizarAutomatClick() {
  // The item's check mark has just toggled with the click.
  ReorganizacionAutomatica = Item("MReorganizarAutomat")->isChecked() ? 1 : 0;
}

void TMainForm::MMarcoSolucionesClick() { MostrarMarcoSoluciones(); }

void TMainForm::MAsistenteCombinarHorarios1Click() { CombinarHorarios(); }

void TMainForm::MAsistenteCombinarHorarios2Click() {
  if (HayCambiosSinGuardar()) PreguntarSalvar(false);
  ValidacionActiva = 0;
  CerrarMarcos();
  ValidacionActiva = 1;
  CombinarHorarios();
}

void TMainForm::CombinarHorarios() {
  // A wizard closed before the merge, or a merge that failed, gives back what was open.
  const TCopiaDatos anteriores = CopiarDatos();
  CrearTablas();
  FormAsistenteFundirHorarios = new TFormAsistenteFundirHorarios(this);
  TraducirFormulario(FormAsistenteFundirHorarios);
  FormAsistenteFundirHorarios->exec();
  const int tag = FormAsistenteFundirHorarios->Tag;
  delete FormAsistenteFundirHorarios;
  FormAsistenteFundirHorarios = nullptr;
  if (!tag) {
    VolverADatosAnteriores(anteriores);
    return;
  }
  HayDatos = HaySolucion = SolucionModificada = 1;
  SesionesAlDia = 0;
  DatosModificados = 1;
  ClavesPendientes = 1;
  OlvidarDatosGuardados();  // the merged data exist only in memory
  for (TConfCelda& c : ConfCeldas) {
    c.NumLineas = 1;
    c.PrimeraHora = 1;
    c.UltimaHora = NumHoras;
  }
  MostrarMarcoSoluciones();
  if (CarpetaDatos.empty()) {
    CarpetaDatos = plataforma::CarpetaActual();
    ArchivoDatos = plataforma::UnirRuta(CarpetaDatos, "anonimo.dat");
  } else {
    const std::string actual = plataforma::CarpetaActual();
    const std::string unidad = actual.size() >= 2 && actual[1] == ':' ? actual.substr(0, 2) : "";
    const bool conUnidad = CarpetaDatos.size() >= 2 && CarpetaDatos[1] == ':';
    ArchivoDatos = plataforma::UnirRuta(conUnidad ? unidad + CarpetaDatos.substr(2) : CarpetaDatos,
                                        "anonimo.dat");
  }
  ActualizarTitulo();
  if (MarcoDatos) MarcoDatos->setFocus();
  if (QAction* a = Item("MReorganizarAutomat")) a->setChecked(ReorganizacionAutomatica != 0);
}

void TMainForm::FileExit() { close(); }

// ---------------------------------------------------------------------------------------
// Help: the help window at the contents of Tempox, or at the page on using the help.

void TMainForm::HelpContents() { plataforma::AbrirAyuda(ArchivoAyuda(), 0); }
void TMainForm::HelpHowToUse() { plataforma::AbrirPaginaAyuda(ArchivoAyuda(), plataforma::kPaginaUsoAyuda); }
