/*
 * Builds both language files in memory, section by section, before writing either. Each file's new
 * content depends on the two files already on disk: their sections are read into maps that ignore
 * case, and comparing them tells which texts the user changed. A key no longer among the given
 * sections disappears from both.
 */
#include "timetable/shell/idioma/archivo_idioma.h"

#include <map>

#include "platform/ini.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/data/escritura.h"

namespace {

struct TSinCaso {
  bool operator()(const std::string& a, const std::string& b) const {
    return plataforma::CompararSinCaso(a, b) < 0;
  }
};
using TValores = std::map<std::string, std::string, TSinCaso>;

// The texts of one section of a file, read at once (an ini object reads the file per call).
TValores LeerSeccion(const plataforma::ArchivoIni& archivo, const std::string& seccion) {
  TValores valores;
  for (const std::string& linea : archivo.LeerValoresSeccion(seccion)) {
    const std::size_t igual = linea.find('=');
    // The first '=' splits the line, so a text may contain more of them; of a repeated key the
    // first text stays.
    if (igual != std::string::npos) valores.emplace(linea.substr(0, igual), linea.substr(igual + 1));
  }
  return valores;
}

std::string Recortado(const std::string& texto) {
  const std::size_t inicio = texto.find_first_not_of(" \t");
  if (inicio == std::string::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(" \t") - inicio + 1);
}

}  // namespace

bool EscribirArchivosIdioma(const std::string& carpeta, const std::string& nombre,
                            const std::vector<TSeccionIdioma>& secciones, std::string* error) {
  const std::string rutaIdi = plataforma::UnirRuta(carpeta, nombre + ".IDI");
  const std::string rutaIni = plataforma::UnirRuta(carpeta, nombre + ".INI");
  const plataforma::ArchivoIni idiAnterior(rutaIdi), iniAnterior(rutaIni);

  std::string idi, ini;
  for (const TSeccionIdioma& seccion : secciones) {
    const TValores usuario = LeerSeccion(idiAnterior, seccion.nombre);
    const TValores pristino = LeerSeccion(iniAnterior, seccion.nombre);
    const std::string cabecera = (ini.empty() ? "[" : "\r\n[") + seccion.nombre + "]\r\n";
    idi += cabecera;
    ini += cabecera;
    for (const auto& [clave, texto] : seccion.textos) {
      std::string valor = Recortado(texto);
      ini += clave + "=" + valor + "\r\n";
      const auto propio = usuario.find(clave);
      if (propio != usuario.end()) {
        // If the old .INI has "Abrir" and the old .IDI "Abrir datos", the user's "Abrir datos"
        // stays; if both have "Abrir", the new text goes in. A key found only in the .IDI also
        // counts as the user's.
        const auto antes = pristino.find(clave);
        if (antes == pristino.end() || antes->second != propio->second) valor = propio->second;
      }
      idi += clave + "=" + valor + "\r\n";
    }
  }
  // The .INI last: until it is written the previous one still tells the user's texts apart.
  for (const auto& [ruta, contenido] : {std::pair{rutaIdi, &idi}, std::pair{rutaIni, &ini}}) {
    // A failure on the .IDI returns before the .INI is touched.
    if (EscribirArchivoSeguro(ruta, *contenido) != ResultadoEscritura::Escrito) {
      if (error) *error = "No se ha podido escribir " + plataforma::Utf8DeCp1252(ruta);
      return false;
    }
  }
  return true;
}
