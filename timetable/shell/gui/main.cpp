// Tempox: the timetable generator. Creates the data module, then the main window, and runs
// the event loop.
#include <QApplication>

#include <exception>
#include <string>

#include "platform/dialogos.h"
#include "platform/gui/aplicacion.h"
#include "platform/gui/dialogos_qt.h"
#include "platform/gui/estado_qt.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/servicios.h"
#include "timetable/tables/modulo.h"

namespace {

void MostrarExcepcion(const char* texto) {
  plataforma::MostrarMensaje(texto, "Tempox", plataforma::Icono::Error);
}

// An exception that escaped the start: shown, and whatever the half-built window left behind
// is dropped.
void Abandonar(const char* texto) {
  MostrarExcepcion(texto);
  MainForm = nullptr;
  DesconectarServicios();
  ArchivoIdioma = nullptr;
}


}  // namespace

int main(int argc, char** argv) {
  plataforma::AplicacionProtegida aplicacion(argc, argv, "Tempox");
  QApplication::setApplicationName(plataforma::DeCp1252("Temporix. Generador de horarios "));
  plataforma::DialogosQt& dialogos = plataforma::EstablecerDialogosQt();
  plataforma::EstablecerEstadoQt();
  try {
    DataMod = new TDataMod();
    MainForm = new TMainForm();
    dialogos.EstablecerPadre(MainForm);
    MainForm->show();
    aplicacion.exec();
  } catch (const std::exception& e) {
    Abandonar(e.what());
  } catch (...) {
    Abandonar("Error");
  }
  delete MainForm;
  delete DataMod;
  DataMod = nullptr;
  return 0;
}
