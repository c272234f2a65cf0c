/*
 * Chooses each user text between the language file and its Spanish default, and fills the global
 * captions, day names and timetable words. A lookup goes through TextoElegido, which falls back to
 * the default while ArchivoIdioma is null or when the file's text does not fit, and then through
 * CopiarAlBuffer, which cuts the text to the buffer. The Cargar functions repeat these lookups, so
 * they have to run again whenever ArchivoIdioma points to another file.
 */
#include "timetable/model/idioma.h"

#include "platform/ini.h"

#include <algorithm>
#include <cstring>
#include <vector>

char TextoMensaje[kLongitudMensaje];
char TextoMensaje2[kLongitudMensaje];

// The captions hold their Spanish texts until the main window looks them up.
char TituloAtencion[50] = "Atención";
char TituloAdvertencia[50] = "Advertencia";
char TituloInformacion[50] = "Información";
// Unlike the captions, the day names and the four words below start empty and stay so until their
// Cargar function runs.
char NombresDias[7][21];
char TextoHorario[21];
char TextoProfesor[21];
char TextoGrupo[21];
char TextoAula[21];

plataforma::ArchivoIni* ArchivoIdioma = nullptr;

namespace {

// The printf conversions of a text, each as written ("%s", "%2.1f", "%%"), in order.
std::vector<std::string> Conversiones(const std::string& texto) {
  std::vector<std::string> conversiones;
  // "%s: %2.1f h" gives {"%s", "%2.1f"}. A blank is a valid flag, so the bare percent in "100% de"
  // is read as the conversion "% d".
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] != '%') continue;
    std::size_t fin = i + 1;
    while (fin < texto.size() && std::strchr("-+ #0'123456789.*hlLqjzt", texto[fin])) ++fin;
    if (fin < texto.size()) ++fin;  // the conversion letter, or whatever stands there
    conversiones.push_back(texto.substr(i, fin - i));
    i = fin - 1;
  }
  return conversiones;
}

// The language text when there is one that can stand for the default.
std::string TextoElegido(const std::string& seccion, const std::string& clave, const char* defecto) {
  std::string porDefecto = defecto ? defecto : "";
  if (!ArchivoIdioma) return porDefecto;
  std::string texto = ArchivoIdioma->LeerCadena(seccion, clave, "");
  // Many texts become printf formats: one whose conversions differ from the default's
  // would read arguments that are not there.
  if (texto.empty() || Conversiones(texto) != Conversiones(porDefecto)) return porDefecto;
  return texto;
}

void CopiarAlBuffer(const std::string& texto, char* buffer, std::size_t capacidad) {
  if (!buffer || capacidad == 0) return;
  std::size_t longitud = std::min(texto.size(), capacidad - 1);
  std::memcpy(buffer, texto.data(), longitud);
  buffer[longitud] = '\0';
  longitud = std::strlen(buffer);
  // Two characters replace two, so the length never changes. A pair that the cut split in half
  // stays as a lone backslash, because the test needs both characters inside the text.
  for (std::size_t i = 0; i + 1 < longitud; ++i) {
    if (buffer[i] == '\\' && buffer[i + 1] == 'n') {
      buffer[i] = ' ';
      buffer[i + 1] = '\n';
    }
  }
}

}  // namespace

std::string TextoIdiomaSeccion(const std::string& seccion, const std::string& clave,
                               const char* defecto, char* buffer, std::size_t capacidad) {
  std::string texto = TextoElegido(seccion, clave, defecto);
  CopiarAlBuffer(texto, buffer, capacidad);
  return texto;
}

std::string TextoIdioma(const std::string& clave, const char* defecto, char* buffer,
                        std::size_t capacidad) {
  return TextoIdiomaSeccion("Otros", clave, defecto, buffer, capacidad);
}

const TTextoClave kTextosDias[7] = {{"SLunes", "Lunes"},     {"SMartes", "Martes"},
                                    {"SMiercoles", "Miercoles"}, {"SJueves", "Jueves"},
                                    {"SViernes", "Viernes"}, {"SSabado", "Sabado"},
                                    {"SDomingo", "Domingo"}};
const TTextoClave kTextosPalabras[4] = {
    {"SHorario", "Horario"}, {"SProfe", "Profesor"}, {"SGrupo", "Grupo"}, {"SAula", "Aula"}};
// Paired by index with kTextosPalabras, so both tables must keep the same order.
char* const kPalabrasHorario[4] = {TextoHorario, TextoProfesor, TextoGrupo, TextoAula};

void CargarTitulosYDias() {
  TextoIdioma("SAtencion", "Atención", TituloAtencion);
  TextoIdioma("SAdvertencia", "Advertencia", TituloAdvertencia);
  TextoIdioma("SInformacion", "Información", TituloInformacion);
  for (int d = 0; d < 7; ++d) TextoIdioma(kTextosDias[d].clave, kTextosDias[d].defecto, NombresDias[d]);
}

// These targets are plain pointers, so the size cannot be deduced as it is for the captions. The
// size of TextoHorario serves all four, which therefore must stay equally long.
void CargarPalabrasHorario() {
  for (int i = 0; i < 4; ++i)
    TextoIdioma(kTextosPalabras[i].clave, kTextosPalabras[i].defecto, kPalabrasHorario[i], sizeof TextoHorario);
}
