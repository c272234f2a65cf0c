// The texts of the program as its code writes them: every key looked up in a language
// file beside its Spanish default, read from the sources, so that the delivered language
// file is made from the code and never drifts from it.
#pragma once

#include <string>
#include <vector>

struct TTextoCodigo {
  std::string seccion;  // "Otros" for TextoIdioma
  std::string clave;
  std::string defecto;  // CP1252, a line break written as backslash and n
  std::string origen;   // file:line of its first use
};

struct TExamenCodigo {
  std::vector<TTextoCodigo> textos;  // one per section and key, in the order first met
  // "file:line key" of each text key written without a default beside it: the language
  // file could not hold it.
  std::vector<std::string> sinDefecto;
  // "key: one default / another" where one key is written with two defaults.
  std::vector<std::string> conflictos;
};

// True for a text that names a key of section "Otros": "S", a capital, then letters,
// digits or "_", and not one of the component or field names of that shape.
bool EsClaveTexto(const std::string& texto);

// Adds the texts of one source file. Keys are read from string literals: a key followed
// by a literal is a key with its default (TextoIdioma("SClave", "Texto"), {"SClave",
// "Texto"}), and TextoIdiomaSeccion("Seccion", "Clave", "Texto") a text of that section.
void ExaminarFuente(const std::string& contenido, const std::string& origen, TExamenCodigo& examen);

// Every .cpp and .h below the folder timetable of the source tree, leaving out the tests.
TExamenCodigo ExaminarCodigo(const std::string& raiz);
