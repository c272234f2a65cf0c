// A real main window for the tests of its dialogs: a temporary start folder as the current
// folder, the drive root with its \TTEMP, scripted message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "platform/tests/dialogo_modal.h"
#include "platform/tests/carpeta_temporal.h"
#include "timetable/data/datos.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/tables/esquemas.h"
#include "timetable/tables/modulo.h"

class VentanaDePrueba : public ::testing::Test {
 protected:
  void SetUp() override {
    antes_ = std::filesystem::current_path();
    std::filesystem::create_directories(inicio_);
    std::filesystem::create_directories(raiz_.Ruta() / "unidad" / "TTEMP");
    ::setenv("TEMPOX_UNIDAD", (raiz_.Ruta() / "unidad").c_str(), 1);
    std::filesystem::current_path(inicio_);
    HayDatos = DatosModificados = SolucionModificada = 0;
    ArchivoDatos.clear();
    NombreDatos.clear();
    DataMod = new TDataMod();
    ventana = new TMainForm();
  }
  void TearDown() override {
    delete ventana;
    delete DataMod;
    DataMod = nullptr;
    std::filesystem::current_path(antes_);
  }
  std::string Inicio(const char* nombre) const { return (inicio_ / nombre).string(); }

  static void AlAbrirse(std::function<void(QDialog*)> accion) { plataforma::pruebas::AlAbrirse(std::move(accion)); }

  // "Nuevos datos" as a user answers it: the notice acknowledged, the general-parameters
  // dialog cancelled as soon as it shows. The data frame and a solution frame follow.
  void NuevosDatos() {
    guion.ResponderMensaje(plataforma::RespuestaOK);  // "Se ha habilitado espacio ..."
    AlAbrirse([](QDialog* dialogo) { dialogo->reject(); });
    ventana->FileNew();
  }

  // The advanced-generation presets the generation window opens, which the program finds
  // in its start folder.
  void CrearConfGen() const {
    const TEsquemaTabla confgen = EsquemaConfGen();
    plataforma::CrearTabla(plataforma::RutaPrograma(inicio_), confgen.nombre, confgen.campos, confgen.indices);
  }

  plataforma::DialogosGuion guion;
  plataforma::pruebas::CarpetaTemporal raiz_;
  std::filesystem::path inicio_ = raiz_.Ruta() / "inicio";
  std::filesystem::path antes_;
  TMainForm* ventana = nullptr;
};
