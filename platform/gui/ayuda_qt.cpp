// The help window on Qt Help, in a module of its own (tempox_ayuda) that the programs open
// with the first help asked (platform/gui/ayuda).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLockFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

#include "platform/gui/ayuda.h"

namespace plataforma {

namespace {

// Shows the suite's help pages in a window with contents, index and search tabs beside a page
// viewer, and gives the programs a factory function to create it. The constructor does the work in
// order: it takes a lock, refreshes the cached copy of the help, opens the engine on that copy,
// builds the widgets and starts the search index. Pages are opened by setting the viewer's source;
// the viewer fetches the bytes from the engine, and its source change updates the title and the
// selected entry of the contents. Callers must find Preparada() true before asking for pages.
const QString kRaiz = QStringLiteral("qthelp://org.tempox.ayuda/ayuda/");

// The viewer reads the pages, and their images, from the compiled help.
class TVisorAyuda : public QTextBrowser {
 public:
  // motor is borrowed: the window owns it and must keep it for as long as the viewer loads pages.
  TVisorAyuda(QHelpEngine* motor, QWidget* padre) : QTextBrowser(padre), motor_(motor) {}

  // The type asked for plays no part with qthelp addresses: text, style sheets and images come
  // alike as raw bytes from the engine. Other schemes keep the usual QTextBrowser handling.
  QVariant loadResource(int tipo, const QUrl& url) override {
    if (url.scheme() == u"qthelp") return motor_->fileData(url);
    return QTextBrowser::loadResource(tipo, url);
  }

 private:
  QHelpEngine* motor_;
};


// Once constructed, it is either prepared, with engine, viewer and tabs set, or holds the reason
// in error_ with visor_ and pestanas_ still null. The page methods use those pointers unchecked,
// so they are valid only on a prepared window.
class TFormAyudaQt : public TFormAyuda {
 public:
  TFormAyudaQt(const QString& qch, const QString& cache);

  bool Preparada() const override { return preparada_; }
  QString Error() const override { return error_; }
  void MostrarPagina(const QString& pagina) override;
  QString PaginaDeContexto(const QString& carpeta, int contexto) const override;
  QString TituloPagina() const override;
  QString PaginaActual() const override;
  QUrl Url(const QString& pagina) const override;
  bool Indexando() const override { return indexando_; }
  QHelpEngine* Motor() const override { return motor_; }
  QTextBrowser* Visor() const override { return visor_; }
  QTabWidget* Pestanas() const override { return pestanas_; }

 protected:
  // Escape closes it, wherever the focus is in it (no widget of it takes the key).
  void keyPressEvent(QKeyEvent* evento) override {
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) close();
    else TFormAyuda::keyPressEvent(evento);
  }

 private:
  void Buscar();
  QHelpEngine* motor_ = nullptr;
  QTextBrowser* visor_ = nullptr;
  QTabWidget* pestanas_ = nullptr;
  // Held from the constructor until indexing finishes. QLockFile also unlocks when destroyed, so a
  // window that failed to prepare, or is deleted while indexing, gives the lock up too.
  std::unique_ptr<QLockFile> candado_;
  bool preparada_ = false;
  bool indexando_ = false;
  // A search was asked while indexando_ was true; the end of the indexing runs it.
  bool buscarAlTerminar_ = false;
  QString error_;
};

TFormAyudaQt::TFormAyudaQt(const QString& qch, const QString& cache) : TFormAyuda(nullptr, Qt::Window) {
  setObjectName(QStringLiteral("FormAyuda"));
  setWindowTitle(QStringLiteral("Ayuda"));
  resize(900, 640);

  // Needed before the lock too: the lock file lies beside this folder, so its parent must exist.
  QDir().mkpath(cache);
  // Programs of the suite share the cache: one at a time registers the help and brings the
  // search index up to date (the lock is left when the index is done). A program that
  // waits too long goes on without it rather than hang.
  candado_ = std::make_unique<QLockFile>(cache + QStringLiteral(".lock"));
  // Blocks for up to 15 seconds.
  candado_->tryLock(15000);
  // The installed help and its collection are copied into the cache, where Qt Help may
  // write; a newer installed help replaces the copy and its search index.
  const QFileInfo instalada(qch);
  // The collection file has to be installed in the same folder as the compiled help.
  const QString coleccion = instalada.absolutePath() + QStringLiteral("/tempox.qhc");
  const QFileInfo copia(cache + QStringLiteral("/tempox.qch"));
  // The size is compared as well as the time, so an installed help with an older date but another
  // length still replaces the copy.
  if (!copia.exists() || copia.size() != instalada.size() || copia.lastModified() < instalada.lastModified()) {
    // The lock file survives this, being next to the folder and not in it.
    QDir(cache).removeRecursively();
    QDir().mkpath(cache);
    if (!QFile::copy(qch, copia.filePath()) || !QFile::copy(coleccion, cache + QStringLiteral("/tempox.qhc"))) {
      error_ = QStringLiteral("no se puede copiar la ayuda en ") + cache;
      // A copied tempox.qch without its collection would pass the check above next time; with the
      // folder gone, the next opening copies both again.
      QDir(cache).removeRecursively();
      return;
    }
  }
  // The engine is the first child: the widgets it hands out are deleted after it.
  motor_ = new QHelpEngine(cache + QStringLiteral("/tempox.qhc"), this);
  motor_->setUsesFilterEngine(true);
  // The setup can succeed on a collection with no help registered; that counts as a failure too,
  // and since the engine may then have no error text, one is supplied.
  if (!motor_->setupData() || motor_->registeredDocumentations().isEmpty()) {
    error_ = motor_->error().isEmpty() ? QStringLiteral("la colección de la ayuda está vacía") : motor_->error();
    return;
  }
  preparada_ = true;

  auto* division = new QSplitter(this);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(division);

  pestanas_ = new QTabWidget(division);
  pestanas_->setObjectName(QStringLiteral("Pestanas"));
  QHelpContentWidget* contenido = motor_->contentWidget();
  contenido->setObjectName(QStringLiteral("Contenido"));
  pestanas_->addTab(contenido, QStringLiteral("Contenido"));

  auto* hojaIndice = new QWidget;
  auto* capaIndice = new QVBoxLayout(hojaIndice);
  auto* filtro = new QLineEdit(hojaIndice);
  filtro->setObjectName(QStringLiteral("FiltroIndice"));
  filtro->setPlaceholderText(QStringLiteral("Escriba la palabra que busca"));
  QHelpIndexWidget* indice = motor_->indexWidget();
  indice->setObjectName(QStringLiteral("Indice"));
  capaIndice->addWidget(filtro);
  capaIndice->addWidget(indice);
  pestanas_->addTab(hojaIndice, QStringLiteral("Índice"));

  QHelpSearchEngine* busqueda = motor_->searchEngine();
  auto* hojaBuscar = new QWidget;
  auto* capaBuscar = new QVBoxLayout(hojaBuscar);
  QHelpSearchQueryWidget* pregunta = busqueda->queryWidget();
  pregunta->setObjectName(QStringLiteral("Pregunta"));
  QHelpSearchResultWidget* resultados = busqueda->resultWidget();
  resultados->setObjectName(QStringLiteral("Resultados"));
  capaBuscar->addWidget(pregunta);
  capaBuscar->addWidget(resultados, 1);
  pestanas_->addTab(hojaBuscar, QStringLiteral("Buscar"));

  auto* lado = new QWidget(division);
  auto* capaLado = new QVBoxLayout(lado);
  capaLado->setContentsMargins(0, 0, 0, 0);
  auto* barra = new QHBoxLayout;
  auto* atras = new QToolButton(lado);
  atras->setObjectName(QStringLiteral("Atras"));
  atras->setText(QStringLiteral("Atrás"));
  atras->setEnabled(false);
  auto* adelante = new QToolButton(lado);
  adelante->setObjectName(QStringLiteral("Adelante"));
  adelante->setText(QStringLiteral("Adelante"));
  adelante->setEnabled(false);
  barra->addWidget(atras);
  barra->addWidget(adelante);
  barra->addStretch();
  capaLado->addLayout(barra);
  visor_ = new TVisorAyuda(motor_, lado);
  visor_->setObjectName(QStringLiteral("Visor"));
  capaLado->addWidget(visor_);
  // Index 1 is lado: the splitter takes its children in the order they were created, tabs first.
  // The page thus gets the extra width when the window grows.
  division->setStretchFactor(1, 3);

  connect(atras, &QToolButton::clicked, visor_, &QTextBrowser::backward);
  connect(adelante, &QToolButton::clicked, visor_, &QTextBrowser::forward);
  connect(visor_, &QTextBrowser::backwardAvailable, atras, &QToolButton::setEnabled);
  connect(visor_, &QTextBrowser::forwardAvailable, adelante, &QToolButton::setEnabled);
  // Runs for every way of reaching a page: links, history buttons, tabs or MostrarPagina. While
  // the contents are still being made, the index is not valid and the selection is left alone.
  connect(visor_, &QTextBrowser::sourceChanged, this, [this, contenido](const QUrl& url) {
    setWindowTitle(QStringLiteral("Ayuda - ") + visor_->documentTitle());
    const QModelIndex i = contenido->indexOf(url);
    if (i.isValid()) contenido->setCurrentIndex(i);
  });
  // The contents are made in the background: once there, they show the page already open.
  connect(motor_->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contenido] {
    const QModelIndex i = contenido->indexOf(visor_->source());
    if (i.isValid()) contenido->setCurrentIndex(i);
  });
  // Shared by contents, index and search results, so that all of them enter the viewer's history.
  auto abrir = [this](const QUrl& url) { visor_->setSource(url); };
  connect(contenido, &QHelpContentWidget::linkActivated, this, abrir);
  connect(indice, &QHelpIndexWidget::documentActivated, this,
          [abrir](const QHelpLink& enlace, const QString&) { abrir(enlace.url); });
  // A keyword with several pages opens the first one, without asking which.
  connect(indice, &QHelpIndexWidget::documentsActivated, this, [abrir](const QList<QHelpLink>& enlaces, const QString&) {
    if (!enlaces.isEmpty()) abrir(enlaces.first().url);
  });
  connect(filtro, &QLineEdit::textChanged, indice, [indice](const QString& t) { indice->filterIndices(t); });
  // Enter in the filter acts on the index's current item, which then comes back through the two
  // connections above.
  connect(filtro, &QLineEdit::returnPressed, indice, &QHelpIndexWidget::activateCurrentItem);
  connect(pregunta, &QHelpSearchQueryWidget::search, this, &TFormAyudaQt::Buscar);
  connect(resultados, &QHelpSearchResultWidget::requestShowLink, this, abrir);
  // The search index is brought up to date with the installed help (only what changed).
  connect(busqueda, &QHelpSearchEngine::indexingFinished, this, [this] {
    // Cleared before Buscar() is called, which would otherwise only postpone the search again.
    indexando_ = false;
    candado_->unlock();
    if (buscarAlTerminar_) {
      buscarAlTerminar_ = false;
      Buscar();
    }
  });
  // Set before the indexing is scheduled, so that a search asked from here on waits for its end.
  indexando_ = true;
  busqueda->scheduleIndexDocumentation();
}


// Postponed searches are a flag, not a queue: three asked during indexing become one, run with the
// text the query box holds when the indexing ends.
void TFormAyudaQt::Buscar() {
  QHelpSearchEngine* busqueda = motor_->searchEngine();
  if (indexando_) {
    buscarAlTerminar_ = true;
    return;
  }
  busqueda->search(busqueda->queryWidget()->searchInput());
}

void TFormAyudaQt::MostrarPagina(const QString& pagina) { visor_->setSource(Url(pagina)); }

QUrl TFormAyudaQt::Url(const QString& pagina) const { return QUrl(kRaiz + pagina); }

// Reads the folder's contextos.map, with one "number page" pair per line: for folder "comun" and
// context 12, the line "12 uso.html" gives "comun/uso.html". Lines without exactly two parts are
// skipped and the first match wins. A missing map reads as empty, so the result is empty and
// AbrirAyuda falls back to the contents page.
QString TFormAyudaQt::PaginaDeContexto(const QString& carpeta, int contexto) const {
  const QString texto = QString::fromUtf8(motor_->fileData(Url(carpeta + QStringLiteral("/contextos.map"))));
  for (const QString& linea : texto.split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList partes = linea.split(u' ', Qt::SkipEmptyParts);
    if (partes.size() == 2 && partes[0].toInt() == contexto) return carpeta + u'/' + partes[1];
  }
  return {};
}

QString TFormAyudaQt::TituloPagina() const { return visor_->documentTitle(); }

// The inverse of Url(), less any "#section" ending. An address outside kRaiz comes back whole.
QString TFormAyudaQt::PaginaActual() const {
  const QString url = visor_->source().toString(QUrl::RemoveFragment);
  return url.startsWith(kRaiz) ? url.mid(kRaiz.size()) : url;
}

}  // namespace

}  // namespace plataforma

// C linkage keeps the plain name that kCrearVentanaAyuda looks up. The caller casts the address to
// TCrearVentanaAyuda, so a change of the parameters here must be made there too. The window has no
// parent and belongs to the caller; a failure shows in Preparada() and Error(), not as a null
// result.
extern "C" plataforma::TFormAyuda* TempoxCrearVentanaAyuda(const QString& qch, const QString& cache) {
  return new plataforma::TFormAyudaQt(qch, cache);
}
