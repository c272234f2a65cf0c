#include "timetable/shell/ventanas/traducir.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <vector>

#include "platform/ini.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::DeCp1252;

void MarcarFormulario(QWidget* formulario) {
  formulario->setProperty(kPropiedadFormulario, true);
}

void MarcarTextoDatos(QObject* componente) { componente->setProperty(kPropiedadTextoDatos, true); }

std::string SeccionFormulario(const std::string& nombre) {
  if (nombre == "MainForm") return "Menu";
  std::string seccion = nombre.substr(0, nombre.find('_'));
  if (seccion.rfind("Form", 0) == 0) seccion = seccion.substr(4, 50);
  if (seccion.rfind("Marco", 0) == 0) seccion = seccion.substr(5, 50);
  if (seccion == "Soluc") seccion = "Soluciones";
  return seccion;
}

namespace {

// A window of its own inside a form: a marked frame, or a dialog or floating window it owns
// (its menus are popups of the form itself).
bool EsOtroFormulario(QObject* objeto) {
  if (objeto->property(kPropiedadFormulario).toBool()) return true;
  auto* w = qobject_cast<QWidget*>(objeto);
  return w && w->isWindow() && !qobject_cast<QMenu*>(w);
}

// The components of a form, in creation order; the forms inside it are not entered.
void Componentes(QObject* padre, std::vector<QObject*>& lista) {
  for (QObject* hijo : padre->children()) {
    if (EsOtroFormulario(hijo)) continue;
    lista.push_back(hijo);
    Componentes(hijo, lista);
  }
}

// The tab control whose page this widget is, or null.
QTabWidget* PestanaDe(QObject* objeto) {
  auto* pagina = qobject_cast<QWidget*>(objeto);
  if (!pagina || !qobject_cast<QStackedWidget*>(pagina->parentWidget())) return nullptr;
  auto* pestanas = qobject_cast<QTabWidget*>(pagina->parentWidget()->parentWidget());
  return pestanas && pestanas->indexOf(pagina) >= 0 ? pestanas : nullptr;
}

// The captioned kinds, each with its caption as a getter and a setter.
bool Titulo(QObject* c, QString& texto) {
  if (auto* w = qobject_cast<QLabel*>(c)) texto = w->text();
  else if (auto* w = qobject_cast<QPushButton*>(c)) texto = w->text();
  else if (auto* w = qobject_cast<QCheckBox*>(c)) texto = w->text();
  else if (auto* w = qobject_cast<QGroupBox*>(c)) texto = w->title();
  else if (auto* w = qobject_cast<QMenu*>(c)) texto = w->title();
  else if (auto* w = qobject_cast<QAction*>(c)) texto = w->text();
  else if (QTabWidget* p = PestanaDe(c)) texto = p->tabText(p->indexOf(static_cast<QWidget*>(c)));
  else if (auto* w = qobject_cast<QRadioButton*>(c)) texto = w->text();
  else return false;
  return true;
}

void PonerTitulo(QObject* c, const QString& texto) {
  if (auto* w = qobject_cast<QLabel*>(c)) w->setText(texto);
  else if (auto* w = qobject_cast<QPushButton*>(c)) w->setText(texto);
  else if (auto* w = qobject_cast<QCheckBox*>(c)) w->setText(texto);
  else if (auto* w = qobject_cast<QGroupBox*>(c)) w->setTitle(texto);
  else if (auto* w = qobject_cast<QMenu*>(c)) w->setTitle(texto);
  else if (auto* w = qobject_cast<QAction*>(c)) w->setText(texto);
  else if (QTabWidget* p = PestanaDe(c)) p->setTabText(p->indexOf(static_cast<QWidget*>(c)), texto);
  else if (auto* w = qobject_cast<QRadioButton*>(c)) w->setText(texto);
}

// A caption as the language file holds it: line breaks as "\n".
std::string UnaLinea(QString titulo) {
  titulo.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  return ACp1252(titulo);
}

}  // namespace

void TraducirFormulario(QWidget* formulario) {
  const std::string nombre = ACp1252(formulario->objectName());
  if (nombre.empty()) return;
  const std::string seccion = SeccionFormulario(nombre);
  const plataforma::ArchivoIni idioma(
      plataforma::UnirRuta(CarpetaInicio, std::string(NombreIdioma) + ".IDI"));

  formulario->setWindowTitle(DeCp1252(
      idioma.LeerCadena(seccion, nombre, ACp1252(formulario->windowTitle()))));

  std::vector<QObject*> componentes;
  Componentes(formulario, componentes);
  for (auto c = componentes.rbegin(); c != componentes.rend(); ++c) {
    const std::string clave = ACp1252((*c)->objectName());
    QString actual;
    // What shows data keeps it, whatever a language file holds under its name.
    if (clave.empty() || (*c)->property(kPropiedadTextoDatos).toBool() || !Titulo(*c, actual)) continue;
    // A caption of several lines is kept in the file on one line, its breaks as "\n".
    const bool lineas = actual.contains(QLatin1Char('\n'));
    QString texto = DeCp1252(idioma.LeerCadena(seccion, clave, lineas ? UnaLinea(actual) : ACp1252(actual)));
    if (lineas) texto.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    PonerTitulo(*c, texto);
  }
}

std::vector<std::pair<std::string, std::string>> TextosFormulario(QWidget* formulario) {
  std::vector<std::pair<std::string, std::string>> textos;
  const std::string nombre = ACp1252(formulario->objectName());
  if (nombre.empty()) return textos;
  auto anotar = [&textos](const std::string& clave, const QString& titulo) {
    if (titulo.isEmpty()) return;
    for (const auto& t : textos)
      if (plataforma::IgualesSinCaso(t.first, clave)) return;
    textos.emplace_back(clave, UnaLinea(titulo));
  };
  anotar(nombre, formulario->windowTitle());
  std::vector<QObject*> componentes;
  Componentes(formulario, componentes);
  for (QObject* c : componentes) {
    QString titulo;
    if (c->objectName().isEmpty() || c->property(kPropiedadTextoDatos).toBool() || !Titulo(c, titulo)) continue;
    anotar(ACp1252(c->objectName()), titulo);
  }
  return textos;
}
