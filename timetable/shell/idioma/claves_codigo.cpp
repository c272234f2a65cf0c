/*
 * Finds the texts that C++ sources look up by key, together with their defaults. The sources under
 * the root are gathered in sorted order, and each one is split into tokens and searched for two
 * patterns: a section, key and default in a TextoIdiomaSeccion call, or a key literal followed by
 * a comma and a default. Results from all the sources accumulate in one TExamenCodigo. The first
 * default seen for a key is the one kept, so the order of the sources matters; later ones that
 * differ are listed as conflicts.
 */
#include "timetable/shell/idioma/claves_codigo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/texto.h"

namespace fs = std::filesystem;

namespace {

// Names of components, fields and drivers that have the shape of a text key.
const char* const kNoSonClaves[] = {"SBLayout1", "SBLayout2", "SBLayout3", "SESI",    "SESICON",
                                    "SESION",    "SESIONES",  "STANDARD",  "SINPONER", "SABADO",
                                    "SGD",       "SGResPref", "SGOptativas", "SBDer",   "SBDerTodo",
                                    "SBIzq",     "SIzqTodo",  "SOLUC"};

struct TToken {
  enum Tipo { Literal, Signo, Nombre } tipo;
  std::string texto;  // a literal's decoded CP1252 text; a sign's character; a name
  int linea;
  bool estrecho = true;  // a literal without a wide or UTF prefix
};

// Digits and the underscore count too. The cast is needed because isalnum is undefined for
// negative values, which bytes above 127 can be in a plain char.
bool EsLetra(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits a source into names, signs and string literals; comments, character literals,
// numbers and preprocessor lines are skipped, adjacent literals joined.
class TLector {
 public:
  // Only a reference is kept, so the source must outlive the reader. The position is not rewound,
  // so Tokens serves for one pass.
  explicit TLector(const std::string& s) : s_(s) {}

  std::vector<TToken> Tokens() {
    std::vector<TToken> tokens;
    bool inicioLinea = true;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '\n') {
        ++linea_;
        ++i_;
        inicioLinea = true;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i_;
        continue;
      }
      if (c == '#' && inicioLinea) {
        SaltarPreprocesador();
        continue;
      }
      inicioLinea = false;
      if (s_.compare(i_, 2, "//") == 0) {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      } else if (s_.compare(i_, 2, "/*") == 0) {
        const std::size_t fin = s_.find("*/", i_ + 2);
        const std::size_t hasta = fin == std::string::npos ? s_.size() : fin + 2;
        // The newlines inside the comment are jumped over, so they have to be counted here or
        // every later line number would be too low.
        linea_ += static_cast<int>(std::count(s_.begin() + i_, s_.begin() + hasta, '\n'));
        i_ = hasta;
      } else if (c == '"') {
        Agregar(tokens, {TToken::Literal, Literal(), linea_});
      } else if (c == '\'') {
        // An escape advances by two, so the quote in '\'' does not end the literal. Skipping the
        // whole literal also keeps '"' from opening a string.
        ++i_;
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
        ++i_;
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        while (i_ < s_.size() && (EsLetra(s_[i_]) || s_[i_] == '.' || s_[i_] == '\'')) ++i_;
      } else if (EsLetra(c)) {
        // Digits were tested before, so a name cannot start with one. A string prefix is read as a
        // name first and is recognised by the quote directly after it.
        const std::size_t inicio = i_;
        while (i_ < s_.size() && EsLetra(s_[i_])) ++i_;
        const std::string nombre = s_.substr(inicio, i_ - inicio);
        const bool prefijo = nombre == "u8" || nombre == "u" || nombre == "U" || nombre == "L";
        const bool crudo = !nombre.empty() && nombre.back() == 'R' &&
                           (nombre == "R" || nombre == "u8R" || nombre == "uR" || nombre == "UR" || nombre == "LR");
        if (i_ < s_.size() && s_[i_] == '"' && (prefijo || crudo)) {
          TToken t{TToken::Literal, crudo ? Crudo() : Literal(), linea_};
          // Among the prefixed literals only plain R is narrow; the others stay in the list as
          // tokens but EsLiteral rejects them.
          t.estrecho = nombre == "R";
          Agregar(tokens, t);
        } else {
          tokens.push_back({TToken::Nombre, nombre, linea_});
        }
      } else {
        // Each sign is a token of one character, so "::" gives two; EsSigno relies on this when it
        // compares just the first character.
        tokens.push_back({TToken::Signo, std::string(1, c), linea_});
        ++i_;
      }
    }
    return tokens;
  }

 private:
  static void Agregar(std::vector<TToken>& tokens, const TToken& t) {
    // Comments and line breaks leave no token, so "Guar" and "dar" on two lines become "Guardar",
    // with the line number of the first piece. Narrow and wide literals are not mixed.
    if (!tokens.empty() && tokens.back().tipo == TToken::Literal && tokens.back().estrecho == t.estrecho)
      tokens.back().texto += t.texto;
    else
      tokens.push_back(t);
  }

  // A backslash before the newline carries the directive on to the next line. The final newline is
  // left for Tokens, which counts it and marks the start of a line again.
  void SaltarPreprocesador() {
    while (i_ < s_.size() && s_[i_] != '\n') {
      if (s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') {
        ++linea_;
        ++i_;
      }
      ++i_;
    }
  }

  // A quoted literal from its opening quote: the UTF-8 of the source in CP1252, escapes
  // decoded (a \x or octal escape is a byte of the program's code page already).
  std::string Literal() {
    std::string texto, utf8;
    // Converts the UTF-8 gathered so far. It must run before a numeric escape appends its byte,
    // which is in the target code page already and would be damaged by a second conversion; it
    // also keeps the pieces in order.
    auto volcar = [&] {
      texto += plataforma::Cp1252DeUtf8(utf8);
      utf8.clear();
    };
    ++i_;
    while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
      if (s_[i_] != '\\' || i_ + 1 >= s_.size()) {
        utf8 += s_[i_++];
        continue;
      }
      const char e = s_[i_ + 1];
      i_ += 2;
      switch (e) {
        case 'n': utf8 += '\n'; break;
        case 't': utf8 += '\t'; break;
        case 'r': utf8 += '\r'; break;
        case 'a': utf8 += '\a'; break;
        case 'b': utf8 += '\b'; break;
        case 'f': utf8 += '\f'; break;
        case 'v': utf8 += '\v'; break;
        case 'x': {
          // Takes as many hexadecimal digits as follow, as C++ does: \xF1 gives 15 * 16 + 1 = 241.
          int valor = 0;
          while (i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_])))
            valor = valor * 16 + std::stoi(std::string(1, s_[i_++]), nullptr, 16);
          volcar();
          texto += static_cast<char>(valor);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            int valor = e - '0';
            // An octal escape ends after three digits at most: in \3612 the value is 3 * 64 + 6 *
            // 8 + 1 = 241 and the 2 is ordinary text.
            for (int n = 1; n < 3 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++n)
              valor = valor * 8 + (s_[i_++] - '0');
            volcar();
            texto += static_cast<char>(valor);
          } else {
            utf8 += e;  // \\ \" \' \?
          }
      }
    }
    ++i_;
    volcar();
    return texto;
  }

  // A raw literal R"delim(...)delim" from its opening quote.
  std::string Crudo() {
    const std::size_t abre = s_.find('(', i_);
    if (abre == std::string::npos) {
      i_ = s_.size();
      return {};
    }
    // The delimiter is whatever stands between the quote and the parenthesis: for R"x(a)x" the
    // closing mark is )x" and the text is a. Quotes and backslashes inside need no decoding.
    const std::string cierre = ")" + s_.substr(i_ + 1, abre - i_ - 1) + "\"";
    const std::size_t fin = s_.find(cierre, abre);
    const std::size_t hasta = fin == std::string::npos ? s_.size() : fin;
    const std::string texto = s_.substr(abre + 1, hasta - abre - 1);
    // Counted before the token takes its line, so a raw literal of several lines carries the
    // number of its last one.
    linea_ += static_cast<int>(std::count(texto.begin(), texto.end(), '\n'));
    i_ = fin == std::string::npos ? s_.size() : fin + cierre.size();
    return plataforma::Cp1252DeUtf8(texto);
  }

  const std::string& s_;
  std::size_t i_ = 0;
  int linea_ = 1;
};

// An index past the end is simply no match, which lets the patterns look ahead without checking
// the size.
bool EsSigno(const std::vector<TToken>& t, std::size_t i, char c) {
  return i < t.size() && t[i].tipo == TToken::Signo && t[i].texto[0] == c;
}
bool EsLiteral(const std::vector<TToken>& t, std::size_t i) {
  return i < t.size() && t[i].tipo == TToken::Literal && t[i].estrecho;
}

// The language file writes a line break as backslash and n.
std::string ComoEnArchivo(const std::string& texto) {
  // An entry takes a single line in the file, so a real line break cannot stay in it. Carriage
  // returns are dropped: CR LF and LF give the same text.
  std::string resultado;
  for (char c : texto) {
    if (c == '\n') resultado += "\\n";
    else if (c != '\r') resultado += c;
  }
  return resultado;
}

std::string Recortado(const std::string& texto) {
  const std::size_t inicio = texto.find_first_not_of(" \t");
  if (inicio == std::string::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(" \t") - inicio + 1);
}

// Records a default under its section and key, both compared without case. A repeated key never
// replaces the first default; if the texts differ beyond outer blanks, both are reported with
// their places.
void Anotar(TExamenCodigo& examen, const std::string& seccion, const std::string& clave,
            const std::string& defecto, const std::string& origen) {
  const std::string valor = ComoEnArchivo(defecto);
  for (const TTextoCodigo& t : examen.textos) {
    if (!plataforma::IgualesSinCaso(t.seccion, seccion) || !plataforma::IgualesSinCaso(t.clave, clave)) continue;
    // The language file drops the blanks around a value, so they make no difference.
    if (Recortado(t.defecto) != Recortado(valor))
      examen.conflictos.push_back(clave + ": " + t.defecto + " / " + valor + " (" + t.origen + ", " + origen + ")");
    return;
  }
  examen.textos.push_back({seccion, clave, valor, origen});
}

}  // namespace

// A key is a capital S, another capital A to Z, and then letters, digits or underscores: "SAbrir"
// passes, "Sala" does not. The list of exceptions is compared with exact case.
bool EsClaveTexto(const std::string& texto) {
  if (texto.size() < 2 || texto[0] != 'S' || texto[1] < 'A' || texto[1] > 'Z') return false;
  if (!std::all_of(texto.begin(), texto.end(), EsLetra)) return false;
  return std::none_of(std::begin(kNoSonClaves), std::end(kNoSonClaves),
                      [&](const char* n) { return texto == n; });
}

void ExaminarFuente(const std::string& contenido, const std::string& origen, TExamenCodigo& examen) {
  const std::vector<TToken> t = TLector(contenido).Tokens();
  auto donde = [&](std::size_t i) { return origen + ":" + std::to_string(t[i].linea); };
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].tipo == TToken::Nombre && t[i].texto == "TextoIdiomaSeccion" && EsSigno(t, i + 1, '(') &&
        EsLiteral(t, i + 2) && EsSigno(t, i + 3, ',') && EsLiteral(t, i + 4) && EsSigno(t, i + 5, ',') &&
        EsLiteral(t, i + 6)) {
      // This form has to be tried before the general one, which would otherwise file the key under
      // "Otros". The key is taken as written, without the test of its shape. Advancing by six,
      // plus the loop's own step, continues after the default.
      Anotar(examen, t[i + 2].texto, t[i + 4].texto, t[i + 6].texto, donde(i + 4));
      i += 6;
      continue;
    }
    if (!EsLiteral(t, i) || !EsClaveTexto(t[i].texto)) continue;
    // A default is never a key: a list of keys is no list of texts.
    if (EsSigno(t, i + 1, ',') && EsLiteral(t, i + 2) && !EsClaveTexto(t[i + 2].texto)) {
      Anotar(examen, "Otros", t[i].texto, t[i + 2].texto, donde(i));
      // Steps over the default, which has been used already.
      i += 2;
    } else {
      // The key is mentioned without a usable default beside it, for instance alone, in a list of
      // keys or before a variable.
      examen.sinDefecto.push_back(donde(i) + " " + t[i].texto);
    }
  }
}

TExamenCodigo ExaminarCodigo(const std::string& raiz) {
  std::vector<fs::path> fuentes;
  // Only Tempox's own code looks texts up (TextoIdioma lives in its model).
  for (const char* carpeta : {"timetable"}) {
    const fs::path base = fs::path(raiz) / carpeta;
    if (!fs::is_directory(base)) continue;
    for (const auto& entrada : fs::recursive_directory_iterator(base)) {
      const fs::path& ruta = entrada.path();
      const std::string extension = ruta.extension().string();
      if (!entrada.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      // Relative to the root, so that a "tests" folder above the root does not exclude everything;
      // below it, one at any depth does.
      const fs::path relativa = fs::relative(ruta, raiz);
      if (std::find(relativa.begin(), relativa.end(), fs::path("tests")) != relativa.end()) continue;
      fuentes.push_back(relativa);
    }
  }
  // Sorted, so that the file comes out the same whatever order the folders list in.
  std::sort(fuentes.begin(), fuentes.end());
  TExamenCodigo examen;
  for (const fs::path& relativa : fuentes) {
    std::ifstream archivo(fs::path(raiz) / relativa, std::ios::binary);
    std::stringstream contenido;
    contenido << archivo.rdbuf();
    // The generic form has forward slashes on every platform, so the recorded origins do not
    // depend on where this runs.
    ExaminarFuente(contenido.str(), relativa.generic_string(), examen);
  }
  return examen;
}
