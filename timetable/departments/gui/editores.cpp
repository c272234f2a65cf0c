#include "timetable/departments/gui/editores.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include "platform/dbase/dbase.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"

using plataforma::DeCp1252;

void TFiltroMedias::Instalar(QWidget* w, std::function<bool()> cuando) {
  auto* filtro = new TFiltroMedias(w);
  filtro->cuando_ = std::move(cuando);
  w->installEventFilter(filtro);
  if (auto* vista = qobject_cast<QAbstractItemView*>(w)) vista->viewport()->installEventFilter(filtro);
}

bool TFiltroMedias::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::ChildAdded) {
    // A cell editor opened in the grid's viewport.
    if (auto* hijo = qobject_cast<QWidget*>(static_cast<QChildEvent*>(evento)->child())) hijo->installEventFilter(this);
    return false;
  }
  if (evento->type() != QEvent::KeyPress) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->text() != QLatin1String("\"") || (cuando_ && !cuando_())) return false;
  QKeyEvent media(QEvent::KeyPress, 0, tecla->modifiers(), QString(QChar(0x00BD)));
  QApplication::sendEvent(objeto, &media);
  return true;
}

QComboBox* ListaConsulta(QWidget* padre, plataforma::Tabla& t, const char* campoCodigo, const char* campoNombre) {
  auto* lista = new QComboBox(padre);
  lista->setEditable(true);
  lista->setInsertPolicy(QComboBox::NoInsert);
  lista->setCompleter(nullptr);  // what is typed stays as typed: a code, or a pattern
  if (!t.Active()) t.Open();
  const plataforma::Marca actual = t.GetBookmark();
  plataforma::Campo* nombre = t.FindField(campoNombre);
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string codigo = t.FieldByName(campoCodigo).AsString();
    lista->addItem(DeCp1252(nombre ? codigo + "  " + nombre->AsString() : codigo), DeCp1252(codigo));
  }
  t.GotoBookmark(actual);
  lista->setMinimumContentsLength(4);
  lista->view()->setMinimumWidth(300);
  return lista;
}

QComboBox* ListaFija(QWidget* padre, const std::vector<std::string>& items) {
  auto* lista = new QComboBox(padre);
  for (const std::string& item : items) lista->addItem(DeCp1252(item), DeCp1252(item));
  return lista;
}

std::string Idioma(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  return texto;
}
