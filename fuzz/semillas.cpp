// Writes seed files for the fuzzers: a small data set, a default configuration, legacy
// solutions, dBase tables and the language file of the code's texts.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "fuzz/tabla_dbase.h"
#include "platform/dbase/dbase.h"
#include "timetable/shell/idioma/claves_codigo.h"

#include "timetable/model/claves.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "fuzz/escuela_vieja.h"

// Fills the model's global tables by hand, because escuela.dat is whatever ContenidoArchivoDatos
// makes of them, and then writes the other seeds. The folder in argv[1] must already exist. The
// result is 1 when the argument is missing, the model cannot be reserved or an fopen fails; seeds
// written before that stay on disk.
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
  // Both subjects carry NCON 3, so connection 3 needs a matrix. It takes 3 * w + 1 cells, and each
  // goes through IniciarCeldaConex before cells 1 and w + 2 receive subjects 0 and 1, one in each
  // row.
  const int w = UnidadesSemana();
  Conexiones[3].Filas = 2;
  Conexiones[3].Columnas = w;
  RefConexiones[3].Matriz = new TCeldaConex[3 * w + 1];
  for (int k = 0; k < 3 * w + 1; ++k) IniciarCeldaConex(RefConexiones[3].Matriz[k]);
  RefConexiones[3].Matriz[1].Asignatura = 0;
  RefConexiones[3].Matriz[w + 2].Asignatura = 1;
  // UltimaSesion is the last index, not a count: 2 means sessions 0, 1 and 2. Enlace joins 0 and 1
  // in a ring and leaves 2 linked to itself; Casilla gives them 0, 4 and 8.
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
    // The second session repeats the names of the first and differs only in its link and its
    // place.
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

  // dBase tables: every field type with a memo and three tags (one on an expression), and
  // one without tags or memo.
  using plataforma::TipoCampo;
  plataforma::DefinirBasedatos("SEMILLAS", carpeta);
  // The order matters: the table Simple takes N and ABREV from here by position, as campos[0] and
  // campos[4].
  const std::vector<plataforma::DefCampo> campos = {
      {"N", TipoCampo::SmallInt}, {"CANT", TipoCampo::Integer}, {"PESO", TipoCampo::Float},
      {"SI", TipoCampo::Boolean}, {"ABREV", TipoCampo::String, 4}, {"NOMBRE", TipoCampo::String, 40},
      {"NOTA", TipoCampo::Memo}};
  const struct {
    const char* nombre;
    std::vector<plataforma::DefCampo> campos;
    std::vector<plataforma::DefIndice> indices;
  } tablas[] = {
      {"Completa", campos, {{"N"}, {"NOMBRE"}, {"CLAVE", "ABREV+NOMBRE", true}}},
      {"Simple", {campos[0], campos[4]}, {}},
  };
  for (const auto& t : tablas) {
    plataforma::CrearTabla("SEMILLAS", t.nombre, t.campos, t.indices);
    plataforma::Tabla tabla("SEMILLAS", t.nombre);
    tabla.Open();
    for (int i = 0; i < 3; ++i) {
      tabla.Append();
      // N runs 3, 2, 1, so ascending order by N is the reverse of record order. ABREV gets a
      // non-ASCII letter once and then the same value twice.
      tabla.FieldByName("N").SetAsInteger(3 - i);
      tabla.FieldByName("ABREV").SetAsString(i ? "B" : "Ñ");
      // Simple has neither NOTA nor PESO, hence the null checks. In Completa the middle row gets
      // an empty memo between two filled ones.
      if (plataforma::Campo* c = tabla.FindField("NOTA")) c->SetAsString(i == 1 ? "" : "texto largo");
      if (plataforma::Campo* c = tabla.FindField("PESO")) c->SetAsFloat(1.25 * i);
      tabla.Post();
    }
    tabla.Close();
    // A file that cannot be opened reads as an empty string, so a table without a memo file is
    // joined with a length of 0 for its .dbt.
    auto leer = [&](const char* ext) {
      std::ifstream e(carpeta + "/" + t.nombre + ext, std::ios::binary);
      std::ostringstream s;
      s << e.rdbuf();
      return s.str();
    };
    std::ofstream(carpeta + "/tabla_" + t.nombre + ".bin", std::ios::binary)
        << fuzz_dbase::Juntar({leer(".dbf"), leer(".dbt"), leer(".mdx")});
  }

  // Every text of the code with its default, in language files of 40 texts each (small
  // inputs keep the target fast).
  std::map<std::string, std::vector<std::string>> secciones;
  for (const TTextoCodigo& t : ExaminarCodigo(TEMPOX_FUENTES).textos)
    secciones[t.seccion].push_back(t.clave + "=" + t.defecto + "\r\n");
  // The number runs on across sections so that no file name repeats. A section of 90 texts gives
  // three files of 40, 40 and 10, each with its own section header.
  int n = 0;
  for (const auto& [seccion, textos] : secciones) {
    for (std::size_t i = 0; i < textos.size(); i += 40) {
      std::ofstream idioma(carpeta + "/castellano_" + std::to_string(n++) + ".IDI", std::ios::binary);
      idioma << "[" << seccion << "]\r\n";
      for (std::size_t k = i; k < textos.size() && k < i + 40; ++k) idioma << textos[k];
    }
  }
  return 0;
}
