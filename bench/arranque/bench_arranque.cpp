// The start of Tempox as a user meets it: the data module and the main window built as the
// program builds them, in a start folder and a drive of their own, then a data file opened
// with the open command and shown. Prints the processor time of each step; the time the
// program takes to load is what a whole-process measure (perf stat) adds.
//
//   bench_arranque ARCHIVO.DAT      (QT_QPA_PLATFORM=offscreen, or under xvfb-run)
#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/modelo.h"
#include "timetable/data/datos.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/tables/modulo.h"

namespace fs = std::filesystem;

namespace {

double Cpu() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: bench_arranque ARCHIVO.DAT\n");
    return 2;
  }
  const double inicio = Cpu();
  const fs::path archivo = fs::absolute(argv[1]);
  const fs::path raiz = fs::temp_directory_path() / ("bench_arranque-" + std::to_string(::getpid()));
  fs::remove_all(raiz);
  fs::create_directories(raiz / "inicio");
  fs::create_directories(raiz / "unidad" / "TTEMP");
  ::setenv("TEMPOX_UNIDAD", (raiz / "unidad").c_str(), 1);
  fs::current_path(raiz / "inicio");

  QApplication aplicacion(argc, argv);
  plataforma::DialogosGuion guion;
  const double antesVentana = Cpu();
  DataMod = new TDataMod();
  InstalarTransferencia();
  MainForm = new TMainForm();
  MainForm->show();
  QApplication::processEvents();
  const double ventana = Cpu();

  guion.ResponderArchivo(plataforma::DialogosGuion::Tipo::AbrirArchivo, plataforma::RutaPrograma(archivo));
  MainForm->FileOpen();
  QApplication::processEvents();
  const double abierto = Cpu();
  const bool leido = HayDatos && NumAsignaturas > 0;

  std::printf("aplicacion %.3f s, ventana principal %.3f s, abrir %s %.3f s (%d lineas, %d sesiones)%s\n",
              antesVentana - inicio, ventana - antesVentana, archivo.filename().c_str(), abierto - ventana,
              NumAsignaturas, UltimaSesion + 1, leido ? "" : " NO LEIDO");
  for (const auto& p : guion.Inesperadas()) std::printf("  dialogo no previsto: %s\n", p.texto.c_str());
  delete MainForm;
  delete DataMod;
  DataMod = nullptr;
  fs::current_path(raiz.parent_path());
  fs::remove_all(raiz);
  return leido ? 0 : 1;
}
