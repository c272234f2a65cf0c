/*
 * Converts a tree of criteria to and from tab-separated text, and carries that text to and from a
 * file. Reading checks the size, cuts the text into lines and fields, and builds a separate tree
 * that replaces the caller's only after the closing mark has been accepted. Writing builds and
 * checks the whole text before it opens the file, so a rejected tree leaves an existing file as it
 * was. Failures come back as false with a message in the caller's error string.
 */
#include "timetable/generation/arbol_condiciones.h"

#include <charconv>
#include <cstdio>

#include "platform/rutas.h"
#include "platform/texto.h"

namespace {

constexpr std::string_view kFirma = "TEMPOX-ARBOL";
constexpr int kVersion = 1;

// The lines of the text, one at a time, with their numbers for the messages.
class Lineas {
 public:
  explicit Lineas(std::string_view texto) : resto_(texto) {}

  // Accepts both "\n" and "\r\n" endings. An empty line inside the text is returned as a line, but
  // a final newline adds none: "A\n\nB\n" gives "A", "", "B" and then false. The views point into
  // the original text, which must outlive them.
  bool Siguiente(std::string_view& linea) {
    if (resto_.empty()) return false;
    const std::size_t fin = resto_.find('\n');
    linea = resto_.substr(0, fin);
    resto_ = fin == std::string_view::npos ? std::string_view() : resto_.substr(fin + 1);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    ++numero_;
    return true;
  }
  int Numero() const { return numero_; }

 private:
  std::string_view resto_;
  int numero_ = 0;
};

// Empty fields are kept, so there is one field more than there are tabs: "O\t1\t0\t" gives four,
// the last one empty, and an empty line gives one. Callers can therefore check the exact count
// before indexing.
std::vector<std::string_view> Campos(std::string_view linea) {
  std::vector<std::string_view> campos;
  for (;;) {
    const std::size_t tab = linea.find('\t');
    campos.push_back(linea.substr(0, tab));
    if (tab == std::string_view::npos) return campos;
    linea.remove_prefix(tab + 1);
  }
}

// A whole decimal number between minimo and maximo.
bool Numero(std::string_view campo, int minimo, int maximo, int& valor) {
  int n = 0;
  const auto [fin, ec] = std::from_chars(campo.data(), campo.data() + campo.size(), n);
  // from_chars stops at the first character that is not a digit, so comparing fin with the end
  // rejects "12a". An empty field or an overflow sets ec. On failure valor is left unchanged.
  if (ec != std::errc() || fin != campo.data() + campo.size() || n < minimo || n > maximo) return false;
  valor = n;
  return true;
}

// A tab or line break inside a text would split it into extra fields or lines when read back. An
// empty text is valid.
bool TextoValido(std::string_view texto) {
  return texto.size() <= kMaxTextoArbol && texto.find_first_of("\t\r\n") == std::string_view::npos;
}

class Lector {
 public:
  explicit Lector(std::string_view texto) : lineas_(texto) {}

  bool Leer(TArbolCondiciones& arbol) {
    std::vector<std::string_view> c;
    // The order of the tests matters: c is filled only if Linea succeeds, and its size must be
    // known before c[0] is read.
    if (!Linea(c) || c.size() != 2 || c[0] != kFirma) return Fallo("no es un árbol de criterios");
    int version = 0;
    if (!Numero(c[1], 0, 9999, version) || version != kVersion) return Fallo("versión no admitida");
    int nodos = 0;
    if (!Linea(c) || c.size() != 2 || c[0] != "NODOS" || !Numero(c[1], 0, kMaxNodosArbol, nodos))
      return Fallo("número de nodos no válido");
    TArbolCondiciones leido;
    for (int n = 0; n < nodos; ++n) {
      TNodoCondicion nodo;
      int opciones = 0;
      if (!Linea(c) || c.size() != 6 || c[0] != "N") return Fallo("se esperaba un nodo");
      // The third number says how many "O" lines follow this node. StateIndex alone may be -1.
      if (!Numero(c[1], 0, kMaxIndiceImagen, nodo.ImageIndex) ||
          !Numero(c[2], -1, kMaxIndiceImagen, nodo.StateIndex) ||
          !Numero(c[3], 0, kMaxOpcionesNodo, opciones) || !TextoValido(c[4]) || !TextoValido(c[5]))
        return Fallo("nodo no válido");
      nodo.Text = c[4];
      nodo.Data = c[5];
      for (int o = 0; o < opciones; ++o) {
        TOpcionCondicion opcion;
        int marcada = 0;
        if (!Linea(c) || c.size() != 4 || c[0] != "O") return Fallo("se esperaba una opción");
        if (!Numero(c[1], 0, kMaxIndiceImagen, opcion.ImageIndex) || !Numero(c[2], 0, 1, marcada) ||
            !TextoValido(c[3]))
          return Fallo("opción no válida");
        opcion.Checked = marcada == 1;
        opcion.Text = c[3];
        nodo.Opciones.push_back(std::move(opcion));
      }
      leido.Nodos.push_back(std::move(nodo));
    }
    // The closing mark reveals a text cut exactly between two lines, and also more nodes than the
    // header announced. Only blank lines may follow it.
    if (!Linea(c) || c.size() != 1 || c[0] != "FIN") return Fallo("falta el final");
    std::string_view linea;
    while (lineas_.Siguiente(linea))
      if (linea.find_first_not_of(" \t") != std::string_view::npos) return Fallo("datos tras el final");
    arbol = std::move(leido);
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  bool Linea(std::vector<std::string_view>& campos) {
    std::string_view linea;
    if (!lineas_.Siguiente(linea)) {
      // Remembered so that Fallo reports an incomplete file instead of the reason given by the
      // caller, which would blame the last line that was read.
      truncado_ = true;
      return false;
    }
    campos = Campos(linea);
    return true;
  }

  bool Fallo(const char* motivo) {
    if (truncado_) {
      error_ = "archivo incompleto";
    } else {
      char texto[120];
      std::snprintf(texto, sizeof texto, "línea %d: %s", lineas_.Numero(), motivo);
      error_ = texto;
    }
    return false;
  }

  Lineas lineas_;
  bool truncado_ = false;
  std::string error_;
};

}  // namespace

// With several options checked the first one wins; with none, or no options at all, the result is
// -1.
int TNodoCondicion::OpcionMarcada() const {
  for (std::size_t i = 0; i < Opciones.size(); ++i)
    if (Opciones[i].Checked) return static_cast<int>(i);
  return -1;
}

// Checks exactly one option and gives the node that option's image. An index out of range changes
// nothing, so the existing choice stays.
void TNodoCondicion::MarcarOpcion(int indice) {
  if (indice < 0 || indice >= static_cast<int>(Opciones.size())) return;
  for (std::size_t i = 0; i < Opciones.size(); ++i) Opciones[i].Checked = static_cast<int>(i) == indice;
  ImageIndex = Opciones[indice].ImageIndex;
}

TNodoCondicion* TArbolCondiciones::BuscarNodo(std::string_view clave) {
  // Texts equal without regard to case have the same length (one byte a character), and
  // equal bytes need no case folding: the criteria are read before every chain.
  for (TNodoCondicion& nodo : Nodos)
    if (nodo.Data.size() == clave.size() && (nodo.Data == clave || plataforma::IgualesSinCaso(nodo.Data, clave)))
      return &nodo;
  return nullptr;
}

// Builds the text in a local string and assigns it at the end, so texto keeps its old contents on
// failure. A node with two options, the first checked, becomes an "N" line with count 2 and two
// "O" lines with 1 and 0.
bool TextoArbolCondiciones(const TArbolCondiciones& arbol, std::string& texto, std::string& error) {
  auto fuera = [](int valor, int minimo, int maximo) { return valor < minimo || valor > maximo; };
  if (arbol.Nodos.size() > kMaxNodosArbol) {
    error = "demasiados nodos";
    return false;
  }
  std::string t = std::string(kFirma) + "\t" + std::to_string(kVersion) + "\n";
  t += "NODOS\t" + std::to_string(arbol.Nodos.size()) + "\n";
  for (const TNodoCondicion& nodo : arbol.Nodos) {
    if (nodo.Opciones.size() > kMaxOpcionesNodo || fuera(nodo.ImageIndex, 0, kMaxIndiceImagen) ||
        fuera(nodo.StateIndex, -1, kMaxIndiceImagen) || !TextoValido(nodo.Text) || !TextoValido(nodo.Data)) {
      error = "nodo no válido: " + nodo.Data;
      return false;
    }
    t += "N\t" + std::to_string(nodo.ImageIndex) + "\t" + std::to_string(nodo.StateIndex) + "\t" +
         std::to_string(nodo.Opciones.size()) + "\t" + nodo.Text + "\t" + nodo.Data + "\n";
    for (const TOpcionCondicion& opcion : nodo.Opciones) {
      if (fuera(opcion.ImageIndex, 0, kMaxIndiceImagen) || !TextoValido(opcion.Text)) {
        error = "opción no válida en " + nodo.Data;
        return false;
      }
      t += "O\t" + std::to_string(opcion.ImageIndex) + "\t" + (opcion.Checked ? "1" : "0") + "\t" +
           opcion.Text + "\n";
    }
  }
  texto = t + "FIN\n";
  return true;
}

bool LeerTextoArbolCondiciones(std::string_view texto, TArbolCondiciones& arbol, std::string& error) {
  if (texto.size() > kMaxArchivoArbol) {
    error = "archivo demasiado grande";
    return false;
  }
  Lector lector(texto);
  if (lector.Leer(arbol)) return true;
  error = lector.Error();
  return false;
}

bool LeerArbolCondiciones(const std::string& ruta, TArbolCondiciones& arbol, std::string& error) {
  std::FILE* f = plataforma::AbrirArchivo(ruta, "rb");
  if (!f) {
    error = "no se puede abrir";
    return false;
  }
  // One byte more than allowed tells a file that is too big.
  std::string texto(kMaxArchivoArbol + 1, '\0');
  texto.resize(std::fread(texto.data(), 1, texto.size(), f));
  // A short read can mean the end of the file or an error; ferror tells them apart and must be
  // asked before the file is closed.
  const bool leido = !std::ferror(f);
  std::fclose(f);
  if (!leido) {
    error = "error de lectura";
    return false;
  }
  return LeerTextoArbolCondiciones(texto, arbol, error);
}

bool EscribirArbolCondiciones(const std::string& ruta, const TArbolCondiciones& arbol,
                              std::string& error) {
  std::string texto;
  // Comes before the opening because "wb" empties an existing file.
  if (!TextoArbolCondiciones(arbol, texto, error)) return false;
  std::FILE* f = plataforma::AbrirArchivo(ruta, "wb");
  if (!f) {
    error = "no se puede crear";
    return false;
  }
  const bool escrito = std::fwrite(texto.data(), 1, texto.size(), f) == texto.size();
  // fclose writes out what is still buffered, so it can fail after a complete fwrite. It stands
  // first in the condition so that the file is closed even when the write fell short.
  if (std::fclose(f) != 0 || !escrito) {
    error = "error de escritura";
    return false;
  }
  return true;
}
