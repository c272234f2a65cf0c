// Texts of the program looked up by key in the current language file.
//
// Every user text is written in the code as a key and its Spanish default; the language
// file's value is used when it is there and not empty. All texts are CP1252.
#pragma once

#include <cstddef>
#include <string>

namespace plataforma { class ArchivoIni; }

// The shared message buffers (499 characters and a terminating zero).
constexpr std::size_t kLongitudMensaje = 500;
extern char TextoMensaje[kLongitudMensaje];
extern char TextoMensaje2[kLongitudMensaje];

// Message-box captions, day names and the printed timetable words.
extern char TituloAtencion[50];
extern char TituloAdvertencia[50];
extern char TituloInformacion[50];
extern char NombresDias[7][21];
extern char TextoHorario[21];
extern char TextoProfesor[21];
extern char TextoGrupo[21];
extern char TextoAula[21];

// The current language file: owned by the main window, null before it opens one.
extern plataforma::ArchivoIni* ArchivoIdioma;

// Looks clave up in section "Otros". The buffer receives the chosen text cut to
// capacidad - 1 characters, with each "\n" pair turned into a blank and a line feed;
// the result is the chosen text as stored. A language text whose printf conversions
// differ from the default's is not used, so a language file cannot break a format.
std::string TextoIdioma(const std::string& clave, const char* defecto, char* buffer,
                        std::size_t capacidad);
std::string TextoIdiomaSeccion(const std::string& seccion, const std::string& clave,
                               const char* defecto, char* buffer, std::size_t capacidad);

// The keys and Spanish defaults of the day names and of the four printed timetable words.
struct TTextoClave {
  const char* clave;
  const char* defecto;
};
extern const TTextoClave kTextosDias[7];
extern const TTextoClave kTextosPalabras[4];
// The globals the four words fill: TextoHorario, TextoProfesor, TextoGrupo, TextoAula.
extern char* const kPalabrasHorario[4];

// Looks the message-box captions and the day names up again (after a language change).
void CargarTitulosYDias();
// Looks the four printed timetable words up again.
void CargarPalabrasHorario();

template <std::size_t N>
std::string TextoIdioma(const std::string& clave, const char* defecto, char (&buffer)[N]) {
  return TextoIdioma(clave, defecto, buffer, N);
}
template <std::size_t N>
std::string TextoIdiomaSeccion(const std::string& seccion, const std::string& clave,
                               const char* defecto, char (&buffer)[N]) {
  return TextoIdiomaSeccion(seccion, clave, defecto, buffer, N);
}
