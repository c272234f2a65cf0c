// Qt's own texts (the standard buttons, the file, print and page dialogs, the help window's
// search) in the language of the program's texts.
#pragma once

#include <string>

namespace plataforma {

// The language is a language file's name ("Castellano", "Català", "English"), CP1252; any
// other name gives Spanish, the programs' own language. Qt's translations are Debian's
// (qt6-translations-l10n); false when the one wanted is not there, and Qt's texts stay in
// English. Called again, it replaces the translation loaded before.
bool TraducirTextosQt(const std::string& idioma);

}  // namespace plataforma
