// Writes seed files for the fuzzers: a small data set and a default configuration.
#include <cstdio>
#include <cstring>
#include <string>

#include "timetable/model/claves.h"
#include "timetable/model/modelo.h"
#include "timetable/shell/configuracion.h"
#include "timetable/shell/datos.h"
#include "fuzz/escuela_vieja.h"

int main(int argc, char** argv) {
  if (argc < 2 || !ReservarModelo()) return 1;
  const std::string carpeta = argv[1];
  NumGrupos = NumProfesores = NumAulas = NumNombresAsig = NumAsignaturas = 2;
  for (int i = 0; i < 2; ++i) {
    FichasGrupos[i].Indice = FichasProfesores[i].Indice = FichasAulas[i].Indice = i;
    NombresAsig[i].Indice = i;
    std::strcpy(FichasAulas[i].ABREV, i ? "A2" : "A1");
    TAsignatura& a = Asignaturas[i];
    a.Indice = i;
    a.NombreAsig = a.Grupo = a.Profesor = a.Aula = i;
    std::strcpy(a.ASIG, "MAT");
    std::strcpy(a.AULA[0], i ? "A2" : "A1");
    a.NCON = 3;
  }
  const int w = UnidadesSemana();
  Conexiones[3].Filas = 2;
  Conexiones[3].Columnas = w;
  RefConexiones[3].Matriz = new TCeldaConex[3 * w + 1];
  for (int k = 0; k < 3 * w + 1; ++k) IniciarCeldaConex(RefConexiones[3].Matriz[k]);
  RefConexiones[3].Matriz[1].Asignatura = 0;
  RefConexiones[3].Matriz[w + 2].Asignatura = 1;
  UltimaSesion = 2;
  for (int s = 0; s <= 2; ++s) {
    Sesiones[s].Asignatura = s % 2;
    Sesiones[s].Grupo = Sesiones[s].Profesor = Sesiones[s].Aula = s % 2;
    Sesiones[s].Enlace = s == 0 ? 1 : s == 1 ? 0 : 2;
    Sesiones[s].Duracion = 2;
    Sesiones[s].Casilla = 4 * s;
  }
  TextosLibres[0].Casilla = 7;
  std::strcpy(TextosLibres[0].Lineas[0], "RECREO");
  const std::string contenido = ContenidoArchivoDatos();
  std::FILE* f = std::fopen((carpeta + "/escuela.dat").c_str(), "wb");
  if (!f) return 1;
  std::fwrite(contenido.data(), 1, contenido.size(), f);
  std::fclose(f);

  // Data files of the older versions, one per record layout.
  for (char v : {'3', '8', '9', 'A', 'B', 'C', 'D', 'G'}) {
    const std::string bytes = legado::ArchivoDatosViejo(EscuelaVieja(v));
    std::FILE* g = std::fopen((carpeta + "/antiguo_" + v + ".dat").c_str(), "wb");
    if (!g) return 1;
    std::fwrite(bytes.data(), 1, bytes.size(), g);
    std::fclose(g);
  }

  // Legacy solution files, one per session layout.
  for (char v : {'3', '8', '9', 'A', 'B', 'D', 'G'}) {
    legado::SesionVieja s;
    s.asig = "MAT";
    s.grup = "1A";
    s.prof = "P1";
    s.aula = "A1";
    legado::SesionVieja t = s;
    t.enlace = 1;
    t.casilla = 4;
    const std::string bytes = legado::ArchivoSolucionViejo(v, {s, t}, "Comentario");
    std::FILE* g = std::fopen((carpeta + "/solucion_" + v + ".r").c_str(), "wb");
    if (!g) return 1;
    std::fwrite(bytes.data(), 1, bytes.size(), g);
    std::fclose(g);
  }

  LeerConfiguracion(1, carpeta);
  SalvarConfiguracion(1, carpeta);
  return 0;
}
