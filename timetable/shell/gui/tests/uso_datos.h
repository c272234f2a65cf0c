// The main window as a timetable maker uses it, for the tests that drive it: a school
// written to a data file, opened, edited by typing, generated; scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/controles_datos.h"
#include "platform/informe/gui/vista_previa.h"
#include "platform/gui/rejilla.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "platform/tests/carpeta_temporal.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/gui/tests/marco_prueba.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/generation/gui/cambios.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/interchange/gui/asistentes.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/estados.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/asistente_fusion.h"
#include "timetable/shell/gui/formestados.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/teclado_prueba.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/printing/gui/selecimp.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/gui/rejilla_dibujo.h"
#include "timetable/solution/vista.h"
#include "timetable/tables/esquemas.h"

namespace fs = std::filesystem;
using plataforma::pruebas::LeerArchivo;
using Tipo = plataforma::DialogosGuion::Tipo;
// Typing as a user does.
using teclado::Pulsar;
using teclado::PulsarPestana;
using teclado::Teclear;
using teclado::TeclearActual;

class UsoDatos : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
    CrearConfGen();
    UsarProfIndet = UsarAulaIndet = UsarConexFlex = UsarPrGrAs = UsarMacrosPref = ImpedirNombresNuevos = 0;
    HayErrores = ErroresEnAsignaturas = 0;
    HuellaGuardada = {};
    ventana->show();
    // On a real display the window manager activates a window when it maps it, not at once:
    // the tests work in the active main window, as its user does.
    ventana->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(ventana));
  }
  void TearDown() override {
    FormGenerar = nullptr;
    SesionPegar = -1;
    VentanaDePrueba::TearDown();
  }

  TMarcoDatos* M() const { return qobject_cast<TMarcoDatos*>(MarcoDatos); }

  // New data: the message answered, the general parameters accepted as they come.
  void Nuevos() {
    guion.ResponderMensaje(plataforma::RespuestaOK);  // "Se ha habilitado espacio ..."
    AlAbrirse([](QDialog* d) { d->accept(); });
    ventana->FileNew();
  }
  void Abrir(const std::string& ruta) {
    guion.ResponderArchivo(Tipo::AbrirArchivo, ruta);
    ventana->FileOpen();
  }

  // A school of a week of 5 × 6 (or of horas hours, with a break after hour corte) with
  // two lines, written to ESCUELA.DAT (or archivo) and then emptied from memory.
  std::string Escuela(int horas = 6, int corte = 0, const char* archivo = "ESCUELA.DAT") {
    VaciarModelo();
    VaciarSolucion(1);
    NumDias = 5;
    NumHoras = horas;
    Corte1 = corte;
    auto ficha = [](TEntidad* fichas, int& cuenta, const char* abrev, const char* nombre) {
      MarcoDePrueba::Ficha(fichas, cuenta, abrev, nombre).MAXHDIA = 6;
    };
    ficha(FichasProfesores, NumProfesores, "P1", "Zoe");
    ficha(FichasProfesores, NumProfesores, "P2", "Ana");
    ficha(FichasGrupos, NumGrupos, "G1", "");
    transferencia::Copiar(FichasGrupos[0].G.NIVEL, "1ESO");
    transferencia::Copiar(FichasGrupos[0].G.CURSO, "1");
    transferencia::Copiar(FichasGrupos[0].G.GRUPO, "A");
    ficha(FichasAulas, NumAulas, "A1", "Aula uno");
    for (const char* n : {"MAT", "LEN"}) {
      TNombreAsig& a = NombresAsig[NumNombresAsig];
      a.Indice = NumNombresAsig++;
      std::strcpy(a.ABREV, n);
      std::strcpy(a.NOMBRE, n);
      a.POND = 1;
    }
    auto linea = [](const char* asig, const char* prof, const char* horas, const char* sesi) {
      TAsignatura& a = Asignaturas[NumAsignaturas];
      std::memset(&a, 0, sizeof a);
      a.Indice = NumAsignaturas++;
      transferencia::Copiar(a.ASIG, asig);
      transferencia::Copiar(a.GRUP, "G1");
      transferencia::Copiar(a.PROF, prof);
      transferencia::Copiar(a.AULA[0], "A1");
      std::strcpy(a.NHORAS, horas);
      std::strcpy(a.SESI, sesi);
      a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
    };
    linea("MAT", "P1", "3", "111");
    linea("LEN", "P2", "2", "11");
    const std::string ruta = Inicio(archivo);
    EXPECT_EQ(SalvarDatos(ruta.c_str()), 1);
    Corte1 = 0;
    VaciarModelo();
    VaciarSolucion(1);
    HayDatos = 0;
    HuellaGuardada = {};
    return ruta;
  }
  static std::vector<std::string> Profesores() {
    std::vector<std::string> v;
    for (int i = 0; i < NumProfesores; ++i)
      if (FichasProfesores[i].Indice != kNinguno) v.push_back(FichasProfesores[i].ABREV);
    return v;
  }

  // A generation action from the main menu, run to its end.
  void Generar(const char* item) {
    AlAbrirse([](QDialog* d) {
      auto* f = qobject_cast<TFormGenerar*>(d);
      ASSERT_NE(f, nullptr);
      f->BGenerarClick();
      if (f->isVisible()) f->BSalirClick();
    });
    ventana->Item(item)->trigger();
  }
  // Placed real sessions by subject line: their slots and marks.
  static std::multimap<int, std::pair<int, int>> Colocadas() {
    std::multimap<int, std::pair<int, int>> v;
    for (int s = 0; s <= UltimaSesion; ++s)
      if (EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla >= 0)
        v.emplace(Sesiones[s].Asignatura, std::make_pair(int(Sesiones[s].Casilla), Sesiones[s].Marcas & 3));
    return v;
  }
  static int Reales() {
    int n = 0;
    for (int s = 0; s <= UltimaSesion; ++s) n += EsMiembroReal(Sesiones[s]);
    return n;
  }
  // The first placed session of a subject line.
  static int SesionDe(int linea) {
    for (int s = 0; s <= UltimaSesion; ++s)
      if (EsMiembroReal(Sesiones[s]) && Sesiones[s].Asignatura == linea && Sesiones[s].Casilla >= 0) return s;
    return -1;
  }
  static int Dia(int t) { return t / (2 * NumHoras); }
  static int Franja(int t) { return t % (2 * NumHoras); }

  // "Recuperar estados anteriores": the first state of the list recovered.
  void RecuperarPrimerEstado() {
    AlAbrirse([](QDialog* d) {
      auto* f = qobject_cast<TFormEstados*>(d);
      ASSERT_NE(f, nullptr);
      f->ListBoxEstados->setCurrentRow(0);
      f->BRecuperar->click();
    });
    ventana->Item("MRecuperarEstadosAnteriores")->trigger();
  }
  // A drag in a timetable grid as the mouse does it: pressed on one cell, moved over the
  // grid with the button held, released on another (columns and rows of the grid).
  static void Arrastrar(TDrawGrid* g, int c0, int r0, int c1, int r1) {
    QWidget* v = g->viewport();
    const QPoint a = g->CellRect(c0, r0).center(), b = g->CellRect(c1, r1).center();
    QTest::mousePress(v, Qt::LeftButton, {}, a);
    QTest::mouseMove(v, (a * 2 + b) / 3);
    QTest::mouseMove(v, b);
    QTest::mouseRelease(v, Qt::LeftButton, {}, b);
  }
};
