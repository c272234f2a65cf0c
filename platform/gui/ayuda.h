// The programs' help: the suite's pages, compiled into <start folder>/ayuda/tempox.qch and
// shown in one help window per process (contents, index, full-text search, back and
// forward), opened at the page of the context asked. A program names its help file (the
// name its windows know, e.g. "temporixq11.chm"); the file's stem picks its folder of pages
// and contexts in the compiled help. When the compiled help is not there, a message names
// it, so that a help command never silently does nothing.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

class QAbstractButton;
class QHelpEngine;
class QLockFile;
class QTabWidget;
class QTextBrowser;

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

class TFormAyuda : public QWidget {
  Q_OBJECT

 public:
  // qch: the compiled help; cache: a writable folder for the collection and search index.
  TFormAyuda(const QString& qch, const QString& cache, QWidget* padre = nullptr);
  ~TFormAyuda() override;

  bool Preparada() const { return preparada_; }
  QString Error() const { return error_; }
  // Shows a page, given by its path in the help ("temporixq11/indice.html").
  void MostrarPagina(const QString& pagina);
  // The page of a context of a folder (empty when the help has no such folder).
  QString PaginaDeContexto(const QString& carpeta, int contexto) const;
  QString TituloPagina() const;
  QString PaginaActual() const;  // its path in the help
  QUrl Url(const QString& pagina) const;
  // While the search index is being brought up to date; a search asked meanwhile runs when
  // it is done.
  bool Indexando() const { return indexando_; }

  QHelpEngine* Motor() const { return motor_; }
  QTextBrowser* Visor() const { return visor_; }
  QTabWidget* Pestanas() const { return pestanas_; }

 private:
  void Buscar();
  QHelpEngine* motor_ = nullptr;
  QTextBrowser* visor_ = nullptr;
  QTabWidget* pestanas_ = nullptr;
  std::unique_ptr<QLockFile> candado_;
  bool preparada_ = false;
  bool indexando_ = false;
  bool buscarAlTerminar_ = false;
  QString error_;
};

}  // namespace plataforma
