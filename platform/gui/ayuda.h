// The programs' help: the suite's pages, compiled into <start folder>/ayuda/tempox.qch and
// shown in one help window per process (contents, index, full-text search, back and
// forward), opened at the page of the context asked. A program names its help file (the
// name its windows know, e.g. "temporixq11.chm"); the file's stem picks its folder of pages
// and contexts in the compiled help. When the compiled help is not there, a message names
// it, so that a help command never silently does nothing.
#pragma once

#include <QWidget>

#include <string>

class QAbstractButton;
class QHelpEngine;
class QTabWidget;
class QTextBrowser;
class QUrl;

namespace plataforma {

// The program's help file (a path, CP1252): the one F1 and the help buttons open. Naming it
// also makes F1 work in every window of the program: the context of the focused widget, or
// of the first of its parents that has one, is opened.
void FijarArchivoAyuda(const std::string& archivo);
const std::string& ArchivoAyudaAplicacion();

// Opens the help window at the page of `contexto` in `archivo` (0: its contents page; a
// context without a page also opens the contents page).
void AbrirAyuda(const std::string& archivo, int contexto = 0);
// Opens a page by its path in the help ("comun/uso_ayuda.html").
void AbrirPaginaAyuda(const std::string& archivo, const std::string& pagina);
inline constexpr const char* kPaginaUsoAyuda = "comun/uso_ayuda.html";

// The help context of a window, button or tab (the property "HelpContext"), and the one F1
// opens for a widget: its own, or that of the nearest parent that has one (0: none).
void FijarContextoAyuda(QWidget* w, int contexto);
int ContextoAyuda(const QWidget* w);
// A help button: a click opens the context of the button (or of its window) in the
// program's help file.
void BotonAyuda(QAbstractButton* boton);

// The help window of the process, once opened (for the tests; null before).
class TFormAyuda;
TFormAyuda* VentanaAyuda();

// The help window. Its engine (Qt Help) is in a module opened with the first help asked
// (tempox_ayuda), so that no program loads it at start; where the module cannot be opened,
// the help command says so.
class TFormAyuda : public QWidget {
 public:
  using QWidget::QWidget;
  ~TFormAyuda() override = default;

  virtual bool Preparada() const = 0;
  virtual QString Error() const = 0;
  // Shows a page, given by its path in the help ("temporixq11/indice.html").
  virtual void MostrarPagina(const QString& pagina) = 0;
  // The page of a context of a folder (empty when the help has no such folder).
  virtual QString PaginaDeContexto(const QString& carpeta, int contexto) const = 0;
  virtual QString TituloPagina() const = 0;
  virtual QString PaginaActual() const = 0;  // its path in the help
  virtual QUrl Url(const QString& pagina) const = 0;
  // While the search index is being brought up to date; a search asked meanwhile runs when
  // it is done.
  virtual bool Indexando() const = 0;

  virtual QHelpEngine* Motor() const = 0;
  virtual QTextBrowser* Visor() const = 0;
  virtual QTabWidget* Pestanas() const = 0;
};

// What the module gives: a help window for the compiled help qch, with cache a writable
// folder for its collection and search index.
using TCrearVentanaAyuda = TFormAyuda* (*)(const QString& qch, const QString& cache);
inline constexpr const char* kModuloAyuda = "tempox_ayuda";
inline constexpr const char* kCrearVentanaAyuda = "TempoxCrearVentanaAyuda";

}  // namespace plataforma
