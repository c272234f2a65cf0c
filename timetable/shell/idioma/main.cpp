// GenerarIdioma <source tree> <start folder>: writes castellano.IDI and castellano.INI
// into the start folder from the texts of the code and the captions of the windows.
// Run by the build; the windows are created off screen in a scratch folder, since the
// main window makes its working tables where it starts.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/idioma/ventanas_programa.h"
#include "timetable/tables/modulo.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: GenerarIdioma <fuentes> <carpeta de inicio>\n");
    return 2;
  }
  const std::string fuentes = fs::absolute(argv[1]).string();
  const std::string inicio = fs::absolute(argv[2]).string();

  const TExamenCodigo examen = ExaminarCodigo(fuentes);
  for (const std::string& s : examen.sinDefecto)
    std::fprintf(stderr, "GenerarIdioma: clave sin texto por defecto: %s\n", s.c_str());
  for (const std::string& c : examen.conflictos)
    std::fprintf(stderr, "GenerarIdioma: clave con dos textos: %s\n", c.c_str());

  char plantilla[] = "/tmp/GenerarIdiomaXXXXXX";
  if (!::mkdtemp(plantilla)) {
    std::fprintf(stderr, "GenerarIdioma: no hay carpeta temporal\n");
    return 1;
  }
  const fs::path carpeta = plantilla;
  fs::create_directories(carpeta / "TTEMP");
  ::setenv("TEMPOX_UNIDAD", carpeta.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", carpeta.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication aplicacion(argc, argv);
  const fs::path antes = fs::current_path();
  fs::current_path(carpeta);

  std::vector<TSeccionIdioma> secciones;
  {
    DataMod = new TDataMod();
    auto* principal = new TMainForm();
    {
      const auto ventanas = CrearVentanasTraducibles(principal);
      secciones = SeccionesVentanas(principal, ventanas);
    }
    delete principal;
    delete DataMod;
    DataMod = nullptr;
  }
  fs::current_path(antes);
  fs::remove_all(carpeta);
  for (TSeccionIdioma& s : SeccionesCodigo(examen)) secciones.push_back(std::move(s));

  std::string error;
  if (!EscribirArchivosIdioma(inicio, "castellano", secciones, &error)) {
    std::fprintf(stderr, "GenerarIdioma: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
