/*
 * Window that runs the converter in both directions over the XML file held by its base form. Each
 * button fills a TDireccion with callbacks and hands it to EjecutarDireccion: trasCargar accepts
 * or rejects the document by its root element, and pasos runs the export engine or the result
 * engine on it.
 */
#include "converters/ekade/gui/mform.h"

#include "platform/dialogos.h"
#include "platform/rutas.h"

TMForm* MForm = nullptr;

namespace {

// Compares the root element's name exactly, capitals included; nothing below the root is looked
// at.
bool EsExportacionEkade(const TDocumentoXML& documento) {
  return std::string(documento.Raiz().name()) == "Centro";
}

}  // namespace

TDatosConversor TMForm::DatosEkade() {
  TDatosConversor d;
  d.tituloAplicacion = "TransTempoxP_Ekade";
  d.archivoAyuda = "EKADE.chm";
  d.contextoAyuda = 3;
  d.caption = "Exportar e importar datos entre Temporix y Pincel-eKade";
  d.label1 = "TransTemporixPincel-eKade para TQ11 V-1.1";
  d.label3 = "Transformar datos desde Pincel-eKade hacia Temporix ";
  d.label4 = "Transformar datos desde Temporix hacia Pincel-eKade";
  d.button1 = "F1 Ayuda";
  d.ejecutarAlMostrar = false;
  return d;
}

// DatosEkade runs before the base form is built, so it must not use members of the window.
TMForm::TMForm(std::vector<std::string> parametros) : TFormConversor(DatosEkade(), std::move(parametros)) {}

void TMForm::BExportarClick() {
  TDireccion d;
  d.escribeIntercambio = true;
  d.trasCargar = [this] {
    if (EsExportacionEkade(DocumentoXML)) return true;
    Error("El archivo " + plataforma::RutaMostrada(ArchivoXML) + " no es una exportación de Pincel-eKade: le falta /Centro.");
    return false;
  };
  // The lists are a member that outlives one run, so they are emptied here in case an earlier run
  // stopped halfway and left codes in them.
  d.pasos = [this] {
    Listas.Vaciar();
    TExportacionEkade(DocumentoXML, Listas).Ejecutar();
    return TFin::Terminado;
  };
  EjecutarDireccion(d);
}

void TMForm::BImportarClick() {
  Aviso("Deberá Abrir el fichero XML de PINCEL-Ekade,\r\ndesde el cual realizó la Importación a Temporix");
  TDireccion d;
  // This direction also needs the solution table, beside the XML file.
  d.otroArchivoExiste = [] { return TResultadoEkade::ExisteSolucion(); };
  d.mensajeSinArchivo = "No existe archivo XML o Solución.";
  d.trasCargar = [this] {
    if (EsExportacionEkade(DocumentoXML)) return true;
    Error("El archivo " + plataforma::RutaMostrada(ArchivoXML) + " no es una exportación de Pincel-eKade: le falta /Centro.");
    return false;
  };
  // The engine gets the file's path too, because it saves its result beside that file.
  d.pasos = [this] {
    TResultadoEkade(DocumentoXML, ArchivoXML).Ejecutar();
    return TFin::Terminado;
  };
  EjecutarDireccion(d);
}
