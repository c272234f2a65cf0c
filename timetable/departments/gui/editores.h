// Pieces the department and template windows share: the half-hour key of hours and
// sessions fields, and the lists the grid columns are edited with.
#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QWidget;
namespace plataforma {
class Tabla;
}

// Watches a widget and every editor opened inside it: a typed double quote becomes "½".
class TFiltroMedias : public QObject {
 public:
  // Installed on w (and on what w's viewport holds when it is a grid); owned by w. With
  // cuando, only while it holds (the current column is an hours field, say).
  static void Instalar(QWidget* w, std::function<bool()> cuando = {});

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  using QObject::QObject;
  std::function<bool()> cuando_;
};

// A list of the rows of t: each item shows the code and the name and gives the code; the
// text stays editable, so a code not in the list can be typed. t is opened when closed and
// walked in its current order, its position kept.
QComboBox* ListaConsulta(QWidget* padre, plataforma::Tabla& t, const char* campoCodigo, const char* campoNombre);
// The text of a key of the language file (section "Otros"), or its default.
std::string Idioma(const char* clave, const char* defecto);

// A list of fixed items (each gives its own text).
QComboBox* ListaFija(QWidget* padre, const std::vector<std::string>& items);
