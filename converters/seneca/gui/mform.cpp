/*
 * Runs the two conversions, each described by a TDireccion that EjecutarDireccion of the base
 * class carries out: trasCargar checks the loaded document and pasos does the work. The export
 * calls back into the window for the course check, for notices and for the choice of school day.
 * Both directions work on the same DocumentoXML and ArchivoXML, and the import also needs the
 * PERIODOS table.
 */
#include "converters/seneca/gui/mform.h"

#include <algorithm>

#include <memory>

#include "converters/seneca/cadenas.h"
#include "converters/seneca/gui/controlcursos.h"
#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/rutas.h"

// Null until main's factory has built the window.
TMForm* MForm = nullptr;

namespace {

const char* const NoEsSeneca = " no es una exportación de SÉNECA: le falta /SERVICIO/BLOQUE_DATOS.";

}  // namespace

// Asks until the answer is one of the keys, blank or cancelled; the last two both return an empty
// string. With plans 3001 and 3002, " 3002 " is trimmed and accepted, while the name "Tarde"
// brings a notice and the question again.
std::string TMForm::PreguntarJornada(const std::vector<TExportacionSeneca::TJornada>& jornadas,
                                     const std::vector<std::string>& unidades) const {
  std::string lista, claves;
  for (const TExportacionSeneca::TJornada& j : jornadas) {
    lista += "\n  " + j.clave + (j.nombre.empty() ? "" : ": " + j.nombre);
    claves += (claves.empty() ? "" : ", ") + j.clave;
  }
  std::string nombradas;
  // Names ten units at most to keep the question short: for 12 units it lists ten and ", ...",
  // while the text still gives the full count of 12.
  for (std::size_t i = 0; i < unidades.size() && i < 10; ++i) nombradas += (i ? ", " : "") + unidades[i];
  if (unidades.size() > 10) nombradas += ", ...";
  const std::string etiqueta = "El centro tiene varias jornadas escolares:" + lista +
                               "\n\nEl archivo no dice cuál siguen " + std::to_string(unidades.size()) +
                               " unidades:\n  " + nombradas + "\nEscriba la clave de su jornada (" + claves +
                               "): Temporix les cerrará\nlas horas de las demás. Déjelo vacío para dejarles "
                               "abiertas\ntodas las horas.";
  while (true) {
    std::string clave;
    if (!plataforma::Dialogos().PedirTexto("Jornada de las unidades", etiqueta, clave)) return {};
    clave = QuitarBlancos(clave);
    if (clave.empty()) return {};
    for (const TExportacionSeneca::TJornada& j : jornadas)
      if (j.clave == clave) return clave;
    Aviso("'" + clave + "' no es ninguna de las jornadas: " + claves + ".");
  }
}

TDatosConversor TMForm::DatosSeneca() {
  TDatosConversor d;
  d.tituloAplicacion = "TransTempoxSeneca";
  d.archivoAyuda = "SENECA.chm";
  d.contextoAyuda = 1;
  d.caption = "Exportar e importar datos entre Temporix y Séneca";
  d.label1 = "TransTemporixSéneca para TQ11 V-1.1";
  d.label3 = "Transformar datos desde Séneca hacia Temporix ";
  d.label4 = "Transformar datos desde Temporix hacia Séneca";
  d.button1 = "F1 AYUDA";
  d.carpetaDialogo = "c:\\ttemp\\seneca";
  return d;
}

// DatosSeneca is evaluated before the base class exists, which is why it is static and must not
// use the window's members.
TMForm::TMForm(std::vector<std::string> parametros) : TFormConversor(DatosSeneca(), std::move(parametros)) {
  // Beside the version label, after its end when the font draws it wider than 256 pixels.
  Button1->setGeometry(std::max(264, Label1->geometry().right() + 9), 67, 75, 19);
}

void TMForm::BExportarClick() {
  bool salidaForzada = false;
  TDireccion d;
  d.escribeIntercambio = true;
  d.trasCargar = [this] {
    if (BloqueDatos(DocumentoXML)) return true;
    Error("El archivo " + plataforma::RutaMostrada(ArchivoXML) + NoEsSeneca);
    return false;
  };
  d.pasos = [this, &salidaForzada] {
    // Listas belongs to the window and outlives a run, so the entries of an earlier export are
    // dropped first.
    Listas.Vaciar();
    TExportacionSeneca exportacion(DocumentoXML, CarpetaPrograma(), Listas);
    exportacion.ControlarCursos = [this] {
      // The busy state is lifted while the dialog waits for the user and set again before the
      // export goes on.
      plataforma::Estado().Ocupado(false);
      auto control = std::make_unique<TControlCursos>(this, ControlRepetido);
      control->exec();
      // Each try with gaps gets a fresh dialog. The new one is built before the old one is
      // destroyed, which works because done has already closed the old one's table.
      // ControlRepetido stays 1 afterwards, so a later export in this window offers the forced
      // exit at once.
      while (control->FaltanDatos == 1) {
        ControlRepetido = 1;
        control = std::make_unique<TControlCursos>(this, ControlRepetido);
        control->exec();
      }
      plataforma::Estado().Ocupado(true);
      return control->Salida == "fuera";
    };
    exportacion.Avisar = [this](const std::string& texto) { Aviso(texto); };
    exportacion.ElegirJornada = [this](const std::vector<TExportacionSeneca::TJornada>& jornadas,
                                       const std::vector<std::string>& unidades) {
      plataforma::Estado().Ocupado(false);
      const std::string elegida = PreguntarJornada(jornadas, unidades);
      plataforma::Estado().Ocupado(true);
      return elegida;
    };
    exportacion.Ejecutar();
    // Copied out because exportacion ends with this lambda. The flag is captured by reference, so
    // pasos has to run before EjecutarDireccion returns. If Ejecutar throws, it stays false.
    salidaForzada = exportacion.SalidaForzada;
    return TFin::Terminado;
  };
  EjecutarDireccion(d);
  // After a forced exit the run still finishes, and then the program ends.
  if (salidaForzada && isVisible()) close();
}

void TMForm::BImportarClick() {
  TDireccion d;
  // The document is checked before the table, so a wrong file is reported as such even when
  // PERIODOS is missing too.
  d.trasCargar = [this] {
    if (!BloqueDatos(DocumentoXML)) {
      Error("El archivo " + plataforma::RutaMostrada(ArchivoXML) + NoEsSeneca);
      return false;
    }
    if (TResultadoSeneca::ExistenPeriodos()) return true;
    Aviso(TResultadoSeneca::MensajeSinPeriodos());
    return false;
  };
  d.pasos = [this] {
    TResultadoSeneca(DocumentoXML, ArchivoXML).Ejecutar();
    return TFin::Terminado;
  };
  EjecutarDireccion(d);
}
