#include "platform/gui/ayuda.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QKeyEvent>
#include <QLockFile>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "platform/texto.h"

namespace plataforma {

namespace {

const QString kRaiz = QStringLiteral("qthelp://org.tempox.ayuda/ayuda/");
const char* const kPropiedad = "HelpContext";

std::string archivoAplicacion;
QPointer<TFormAyuda> ventana;

// The viewer reads the pages, and their images, from the compiled help.
class TVisorAyuda : public QTextBrowser {
 public:
  TVisorAyuda(QHelpEngine* motor, QWidget* padre) : QTextBrowser(padre), motor_(motor) {}

  QVariant loadResource(int tipo, const QUrl& url) override {
    if (url.scheme() == u"qthelp") return motor_->fileData(url);
    return QTextBrowser::loadResource(tipo, url);
  }

 private:
  QHelpEngine* motor_;
};

// F1 anywhere in the program opens the help context of the focused widget.
class TTeclaAyuda : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(evento)->key() != Qt::Key_F1 ||
        static_cast<QKeyEvent*>(evento)->modifiers() != Qt::NoModifier)
      return false;
    // The key reaches the focused widget (then its parents, when it leaves it alone).
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || archivoAplicacion.empty()) return false;
    if (ventana && (w == ventana || ventana->isAncestorOf(w))) {
      AbrirPaginaAyuda(archivoAplicacion, kPaginaUsoAyuda);  // F1 in the help itself
      return true;
    }
    // Where nothing has a context, the program's contents page.
    AbrirAyuda(archivoAplicacion, ContextoAyuda(w));
    return true;
  }
};

std::filesystem::path RutaCompilada(const std::string& archivo) {
  return RutaLocal(archivo).parent_path() / "ayuda" / "tempox.qch";
}

// The help folder of a help file: its name without the extension.
QString Carpeta(const std::string& archivo) {
  return QFile::decodeName(RutaLocal(archivo).stem().string().c_str());
}

// The collection and the search index live in the user's cache, one folder per installed
// help, since Qt Help writes to them and the start folder may be read-only.
QString CarpetaCache(const QString& qch) {
  const QByteArray huella = QCryptographicHash::hash(qch.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tempox/ayuda-") +
         QString::fromLatin1(huella);
}

// The help window for a help file, opened and ready; null after saying why there is none.
TFormAyuda* Preparar(const std::string& archivo) {
  const std::filesystem::path ruta = RutaCompilada(archivo);
  std::error_code e;
  if (!std::filesystem::is_regular_file(ruta, e)) {
    MostrarMensaje("No se encuentra la ayuda del programa: el archivo " + RutaPrograma(ruta) + " no está instalado.",
                   "Ayuda", Icono::Informacion);
    return nullptr;
  }
  const QString qch = QFileInfo(QFile::decodeName(ruta.string().c_str())).absoluteFilePath();
  if (ventana && ventana->property("qch").toString() != qch) delete ventana;
  if (!ventana) {
    ventana = new TFormAyuda(qch, CarpetaCache(qch));
    ventana->setProperty("qch", qch);
  }
  if (!ventana->Preparada()) {
    MostrarMensaje("No se puede abrir la ayuda del programa (" + RutaPrograma(ruta) + "): " + ACp1252(ventana->Error()),
                   "Ayuda", Icono::Error);
    delete ventana;
    return nullptr;
  }
  // A modal dialog blocks every other window: the help opened from one is its child window,
  // so that it can be read and used while the dialog waits.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == ventana) modal = nullptr;
  if (ventana->parentWidget() != modal) {
    const QRect marco = ventana->geometry();
    ventana->setParent(modal, Qt::Window);
    ventana->setGeometry(marco);
  }
  return ventana;
}

void Mostrar(TFormAyuda* v, const QString& pagina) {
  v->MostrarPagina(pagina);
  v->show();
  v->raise();
  v->activateWindow();
}

}  // namespace

void FijarArchivoAyuda(const std::string& archivo) {
  archivoAplicacion = archivo;
  static TTeclaAyuda* tecla = nullptr;
  if (!tecla && qApp) {
    tecla = new TTeclaAyuda(qApp);
    qApp->installEventFilter(tecla);
  }
}

const std::string& ArchivoAyudaAplicacion() { return archivoAplicacion; }

void AbrirAyuda(const std::string& archivo, int contexto) {
  TFormAyuda* v = Preparar(archivo);
  if (!v) return;
  const QString carpeta = Carpeta(archivo);
  QString pagina = v->PaginaDeContexto(carpeta, contexto);
  if (pagina.isEmpty()) pagina = v->PaginaDeContexto(carpeta, 0);
  if (pagina.isEmpty()) pagina = carpeta + QStringLiteral("/indice.html");
  Mostrar(v, pagina);
}

void AbrirPaginaAyuda(const std::string& archivo, const std::string& pagina) {
  if (TFormAyuda* v = Preparar(archivo)) Mostrar(v, DeCp1252(pagina));
}

void FijarContextoAyuda(QWidget* w, int contexto) { w->setProperty(kPropiedad, contexto); }

int ContextoAyuda(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    const int c = w->property(kPropiedad).toInt();
    if (c != 0) return c;
  }
  return 0;
}

void BotonAyuda(QAbstractButton* boton) {
  QObject::connect(boton, &QAbstractButton::clicked, boton, [boton] {
    AbrirAyuda(archivoAplicacion, ContextoAyuda(boton));
  });
}

TFormAyuda* VentanaAyuda() { return ventana; }

TFormAyuda::TFormAyuda(const QString& qch, const QString& cache, QWidget* padre) : QWidget(padre, Qt::Window) {
  setObjectName(QStringLiteral("FormAyuda"));
  setWindowTitle(QStringLiteral("Ayuda"));
  resize(900, 640);
  QDir().mkpath(cache);
  // Programs of the suite share the cache: one at a time registers the help and brings the
  // search index up to date (the lock is left when the index is done). A program that
  // waits too long goes on without it rather than hang.
  candado_ = std::make_unique<QLockFile>(cache + QStringLiteral(".lock"));
  candado_->tryLock(15000);
  // The installed help and its collection are copied into the cache, where Qt Help may
  // write; a newer installed help replaces the copy and its search index.
  const QFileInfo instalada(qch);
  const QString coleccion = instalada.absolutePath() + QStringLiteral("/tempox.qhc");
  const QFileInfo copia(cache + QStringLiteral("/tempox.qch"));
  if (!copia.exists() || copia.size() != instalada.size() || copia.lastModified() < instalada.lastModified()) {
    QDir(cache).removeRecursively();
    QDir().mkpath(cache);
    if (!QFile::copy(qch, copia.filePath()) || !QFile::copy(coleccion, cache + QStringLiteral("/tempox.qhc"))) {
      error_ = QStringLiteral("no se puede copiar la ayuda en ") + cache;
      QDir(cache).removeRecursively();
      return;
    }
  }
  // The engine is the first child: the widgets it hands out are deleted after it.
  motor_ = new QHelpEngine(cache + QStringLiteral("/tempox.qhc"), this);
  motor_->setUsesFilterEngine(true);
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
  division->setStretchFactor(1, 3);

  connect(atras, &QToolButton::clicked, visor_, &QTextBrowser::backward);
  connect(adelante, &QToolButton::clicked, visor_, &QTextBrowser::forward);
  connect(visor_, &QTextBrowser::backwardAvailable, atras, &QToolButton::setEnabled);
  connect(visor_, &QTextBrowser::forwardAvailable, adelante, &QToolButton::setEnabled);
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
  auto abrir = [this](const QUrl& url) { visor_->setSource(url); };
  connect(contenido, &QHelpContentWidget::linkActivated, this, abrir);
  connect(indice, &QHelpIndexWidget::documentActivated, this,
          [abrir](const QHelpLink& enlace, const QString&) { abrir(enlace.url); });
  connect(indice, &QHelpIndexWidget::documentsActivated, this, [abrir](const QList<QHelpLink>& enlaces, const QString&) {
    if (!enlaces.isEmpty()) abrir(enlaces.first().url);
  });
  connect(filtro, &QLineEdit::textChanged, indice, [indice](const QString& t) { indice->filterIndices(t); });
  connect(filtro, &QLineEdit::returnPressed, indice, &QHelpIndexWidget::activateCurrentItem);
  connect(pregunta, &QHelpSearchQueryWidget::search, this, &TFormAyuda::Buscar);
  connect(resultados, &QHelpSearchResultWidget::requestShowLink, this, abrir);
  // The search index is brought up to date with the installed help (only what changed).
  connect(busqueda, &QHelpSearchEngine::indexingFinished, this, [this] {
    indexando_ = false;
    candado_->unlock();
    if (buscarAlTerminar_) {
      buscarAlTerminar_ = false;
      Buscar();
    }
  });
  indexando_ = true;
  busqueda->scheduleIndexDocumentation();
}

TFormAyuda::~TFormAyuda() = default;

void TFormAyuda::Buscar() {
  QHelpSearchEngine* busqueda = motor_->searchEngine();
  if (indexando_) {
    buscarAlTerminar_ = true;
    return;
  }
  busqueda->search(busqueda->queryWidget()->searchInput());
}

void TFormAyuda::MostrarPagina(const QString& pagina) { visor_->setSource(Url(pagina)); }

QUrl TFormAyuda::Url(const QString& pagina) const { return QUrl(kRaiz + pagina); }

QString TFormAyuda::PaginaDeContexto(const QString& carpeta, int contexto) const {
  const QString texto = QString::fromUtf8(motor_->fileData(Url(carpeta + QStringLiteral("/contextos.map"))));
  for (const QString& linea : texto.split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList partes = linea.split(u' ', Qt::SkipEmptyParts);
    if (partes.size() == 2 && partes[0].toInt() == contexto) return carpeta + u'/' + partes[1];
  }
  return {};
}

QString TFormAyuda::TituloPagina() const { return visor_->documentTitle(); }

QString TFormAyuda::PaginaActual() const {
  const QString url = visor_->source().toString(QUrl::RemoveFragment);
  return url.startsWith(kRaiz) ? url.mid(kRaiz.size()) : url;
}

}  // namespace plataforma
