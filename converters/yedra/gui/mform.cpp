/*
 * Connects the two buttons of the converter's window to the export and result engines. Each
 * handler fills a TDireccion with checks and a work step and passes it to EjecutarDireccion; a
 * check that returns false has already told the user why. The engines ask their questions through
 * hooks that open modal dialogs over this window, and what they settle is copied back into the
 * window's fields.
 */
#include "converters/yedra/gui/mform.h"

#include <memory>

#include "converters/yedra/gui/controlprofesores.h"
#include "converters/yedra/gui/plantillas.h"
#include "platform/estado.h"
#include "platform/rutas.h"

TMForm* MForm = nullptr;

TDatosConversor TMForm::DatosYedra() {
  TDatosConversor d;
  d.tituloAplicacion = "TransTempoxYedra";
  d.archivoAyuda = "YEDRA.chm";
  d.contextoAyuda = 3;
  d.caption = "Exportar e importar datos entre Temporix y Yedra";
  d.label1 = "TransTemporixYedra para TQ11 V-1.1";
  d.label3 = "Transformar datos desde Yedra hacia Temporix ";
  d.label4 = "Transformar datos desde Temporix hacia Yedra";
  d.button1 = "F1 Ayuda";
  return d;
}

TMForm::TMForm(std::vector<std::string> parametros) : TFormConversor(DatosYedra(), std::move(parametros)) {}

void TMForm::BExportarClick() {
  TDireccion d;
  d.escribeIntercambio = true;
  d.antesDeCargar = [this] {
    // The groups step of the export opens this catalogue to find levels and studies, so its
    // absence is reported up front.
    if (plataforma::ExisteArchivo(CarpetaPrograma() + "NIVELCAN.DBF")) return true;
    Error("ATENCIÓN - NIVELCAN.DBF No encontrado - Reinstale TRANSTEMPOXYEDRA");
    return false;
  };
  d.trasCargar = [this] {
    if (BloqueDatos(DocumentoXML)) return true;
    Error("El archivo " + plataforma::RutaMostrada(ArchivoXML) + " no es una exportación de YEDRA: le falta /SERVICIO/BLOQUE_DATOS.");
    return false;
  };
  d.pasos = [this] {
    // The lists belong to the window and outlive a run; codes left from an earlier export would
    // count as taken in the next.
    Listas.Vaciar();
    TExportacionYedra exportacion(DocumentoXML, CarpetaPrograma(), Listas);
    exportacion.Avisar = [this](const std::string& texto) { Advertencia(texto); };
    exportacion.ElegirPlantilla = [this] {
      // The busy state is lifted while the user works in the dialog and set again before the
      // export goes on.
      plataforma::Estado().Ocupado(false);
      std::unique_ptr<TPlantillas> plantillas = std::make_unique<TPlantillas>(this, ArchivoXML);
      plantillas->exec();
      plataforma::Estado().Ocupado(true);
      return plantillas->PlantillaSeleccionada;
    };
    exportacion.Ejecutar();
    // The engine is local to this step, so the chosen key is copied out before it goes.
    PlantillaElegida = exportacion.PlantillaElegida;
    return TFin::Terminado;
  };
  EjecutarDireccion(d);
}

void TMForm::BImportarClick() {
  TDireccion d;
  d.trasCargar = [this] {
    if (!BloqueDatos(DocumentoXML)) {
      Error("El archivo " + plataforma::RutaMostrada(ArchivoXML) + " no es una exportación de YEDRA: le falta /SERVICIO/BLOQUE_DATOS.");
      return false;
    }
    // PERIODOS is written by the export direction, so a result cannot be built before an export
    // has been made.
    if (TResultadoYedra::ExistenPeriodos()) return true;
    Aviso(TResultadoYedra::MensajeSinPeriodos());
    return false;
  };
  d.pasos = [this] {
    TResultadoYedra resultado(DocumentoXML, ArchivoXML);
    resultado.Avisar = [this](const std::string& texto) { Advertencia(texto); };
    resultado.ControlarProfesores = [this] {
      plataforma::Estado().Ocupado(false);
      auto control = std::make_unique<TControlProfesores>(this);
      control->exec();
      plataforma::Estado().Ocupado(true);
      // Still 0 when the form was closed without its button, which the engine takes as incomplete.
      return control->DatosCompletos;
    };
    TFinResultado fin = resultado.Ejecutar();
    ProfesoresCompletos = resultado.ProfesoresCompletos;
    // Teachers left incomplete end with the window closing, not as a finished run.
    return fin == TFinResultado::Terminado ? TFin::Terminado : TFin::CerrarVentana;
  };
  EjecutarDireccion(d);
}
