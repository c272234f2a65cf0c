// Writing the language file the program is delivered with, <name>.IDI, and its pristine
// copy <name>.INI, from the texts of the code and the captions of its windows.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TSeccionIdioma {
  std::string nombre;
  std::vector<std::pair<std::string, std::string>> textos;  // key, text (CP1252)
};

// The .INI gets exactly these sections and texts. The .IDI gets the same keys; where it
// already holds a text that differs from the previous .INI (the user changed it, in the
// language window or by hand) that text is kept, otherwise it is the new one. Both are
// written whole through temporary files. False, with a message, when a write fails.
bool EscribirArchivosIdioma(const std::string& carpeta, const std::string& nombre,
                            const std::vector<TSeccionIdioma>& secciones, std::string* error);
