// The criteria tree of the generation window without its widget: root nodes, each a
// criterion with its radio options, and the tree files nodos1.tvw and nodos2.tvw.
//
// Tree file (text, CP1252, lines ending in "\n" or "\r\n", fields separated by one tab):
//   TEMPOX-ARBOL<tab>1                                  signature and format version
//   NODOS<tab><n>                                       number of root nodes, 0..kMaxNodosArbol
//   then for each node:
//   N<tab><image><tab><state><tab><k><tab><text><tab><data>
//   and its k options (0..kMaxOpcionesNodo):
//   O<tab><image><tab><checked 0|1><tab><text>
//   FIN                                                 nothing but blank lines after it
// image 0..kMaxIndiceImagen, state -1..kMaxIndiceImagen (-1 none). Texts hold no tab or line
// break and at most kMaxTextoArbol bytes. The reader refuses anything else as a whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxNodosArbol = 64;
constexpr int kMaxOpcionesNodo = 16;
constexpr int kMaxIndiceImagen = 99;
constexpr std::size_t kMaxTextoArbol = 200;
constexpr std::size_t kMaxArchivoArbol = 64 * 1024;

struct TOpcionCondicion {
  std::string Text;
  int ImageIndex = 0;
  bool Checked = false;
};

struct TNodoCondicion {
  std::string Text;
  std::string Data;  // the key the program finds the node by, compared without regard to case
  int ImageIndex = 0;
  int StateIndex = -1;
  std::vector<TOpcionCondicion> Opciones;

  // The first checked option, -1 when none is.
  int OpcionMarcada() const;
  // Checks option indice alone (radio options) and gives the node its image; an index out
  // of range changes nothing.
  void MarcarOpcion(int indice);
};

struct TArbolCondiciones {
  std::vector<TNodoCondicion> Nodos;

  // The root node whose data string equals clave without regard to case, null when none.
  TNodoCondicion* BuscarNodo(std::string_view clave);
};

// The file's text for a tree; false (and the reason) when a count or a text does not fit
// the format.
bool TextoArbolCondiciones(const TArbolCondiciones& arbol, std::string& texto, std::string& error);
// Reads a tree from the file's text; on false the tree is untouched and error says why.
bool LeerTextoArbolCondiciones(std::string_view texto, TArbolCondiciones& arbol, std::string& error);

// The same on a file (a program path).
bool LeerArbolCondiciones(const std::string& ruta, TArbolCondiciones& arbol, std::string& error);
bool EscribirArbolCondiciones(const std::string& ruta, const TArbolCondiciones& arbol,
                              std::string& error);
