// The suite's help as the programs open it: every help file and context the code passes
// opens a page with a title, no link of the compiled help is dead, the window's contents,
// index, search and history work, and a missing help is said.
#include <QApplication>
#include <QDirIterator>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QLabel>
#include <QAbstractButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/traduccion_qt.h"
#include "platform/gui/tests/ayuda_prueba.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"

namespace {

using plataforma::AbrirAyuda;
using plataforma::VentanaAyuda;

// Which help files the windows of each part of the sources open (the converters' shared
// window opens each converter's own).
const std::pair<const char*, std::vector<const char*>> kArchivoDeCarpeta[] = {
    {"timetable/", {"temporixq11.chm"}},
    {"grupos/", {"temporixq8.chm"}},
    {"converters/yedra/", {"YEDRA.chm"}},
    {"converters/seneca/", {"SENECA.chm"}},
    {"converters/ekade/", {"EKADE.chm"}},
    {"converters/common/", {"YEDRA.chm", "SENECA.chm", "EKADE.chm"}},
};

struct UsosDeAyuda {
  std::set<QString> archivos;                     // every "….chm" the code names
  std::map<QString, std::set<int>> contextos;     // help file -> contexts passed
  std::map<QString, std::set<QString>> paginas;   // help file -> pages opened by name
};

// Every help context and help file the programs' code passes: the contexts given to
// windows, buttons and tabs, the contexts and pages opened, the converters' contexts.
UsosDeAyuda UsosDelCodigo() {
  UsosDeAyuda u;
  const QString raiz = QStringLiteral(TEMPOX_FUENTES) + u'/';
  static const QRegularExpression llamada(
      QStringLiteral(R"((?:FijarContextoAyuda|AbrirAyuda)\(([^;]*)\);|contextoAyuda = (\d+);)"));
  static const QRegularExpression numero(QStringLiteral(R"(\b\d+\b)"));
  static const QRegularExpression pagina(QStringLiteral(R"re(AbrirPaginaAyuda\([^;]*"([^"]+\.html)"\))re"));
  static const QRegularExpression archivo(QStringLiteral(R"re("(\w+\.chm)")re"));
  for (const char* carpeta : {"timetable", "grupos", "converters"}) {
    QDirIterator it(raiz + QLatin1String(carpeta), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString ruta = it.next().mid(raiz.size());
      if (ruta.contains(u"/tests/")) continue;
      std::vector<QString> chms;
      for (const auto& [prefijo, archivos] : kArchivoDeCarpeta)
        if (ruta.startsWith(QLatin1String(prefijo)))
          for (const char* a : archivos) chms.push_back(QLatin1String(a));
      QFile f(it.filePath());
      f.open(QIODevice::ReadOnly);
      const QString texto = QString::fromUtf8(f.readAll());
      for (auto m = archivo.globalMatch(texto); m.hasNext();) u.archivos.insert(m.next().captured(1));
      for (auto m = pagina.globalMatch(texto); m.hasNext();) {
        const QString p = m.next().captured(1);
        for (const QString& chm : chms) u.paginas[chm].insert(p);
      }
      for (auto m = llamada.globalMatch(texto); m.hasNext();) {
        const auto c = m.next();
        // The numbers after the first argument (the widget or the help file).
        QString args = c.captured(2).isEmpty() ? c.captured(1) : QStringLiteral(", ") + c.captured(2);
        args = args.mid(args.indexOf(u',') + 1);
        for (auto n = numero.globalMatch(args); n.hasNext();) {
          const int contexto = n.next().captured(0).toInt();
          if (chms.empty()) ADD_FAILURE() << "help context in " << ruta.toStdString() << ", which opens no help file";
          for (const QString& chm : chms) u.contextos[chm].insert(contexto);
        }
      }
    }
  }
  return u;
}

class Ayuda : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A cache of this run's own, so the test builds the collection and the index itself.
    cache_ = new plataforma::pruebas::CarpetaTemporal;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(QString::fromStdString(cache_->Ruta().string())));
    // Qt's texts in Spanish, as every program sets them at start.
    plataforma::TraducirTextosQt("Castellano");
    plataforma::pruebas::EnlazarAyuda(cache_->Ruta());
  }
  static void TearDownTestSuite() {
    delete VentanaAyuda();
    delete cache_;
  }
  // A help file's path as the programs give it: beside the compiled help's folder.
  static std::string Archivo(const QString& chm) { return (cache_->Ruta() / chm.toStdString()).string(); }

  // Opens a help file at a context and returns the page shown.
  QString Abrir(const QString& chm, int contexto) {
    AbrirAyuda(Archivo(chm), contexto);
    EXPECT_TRUE(guion.Preguntas().empty()) << guion.Preguntas()[0].texto;
    return plataforma::pruebas::PaginaAyudaMostrada();
  }

  plataforma::DialogosGuion guion;
  static plataforma::pruebas::CarpetaTemporal* cache_;
};

plataforma::pruebas::CarpetaTemporal* Ayuda::cache_ = nullptr;

TEST_F(Ayuda, CadaContextoYArchivoQueDaElCodigoAbreSuPaginaConTitulo) {
  UsosDeAyuda usos = UsosDelCodigo();
  std::set<QString> esperados;
  for (const auto& [prefijo, archivos] : kArchivoDeCarpeta)
    for (const char* a : archivos) esperados.insert(QLatin1String(a));
  EXPECT_EQ(usos.archivos, esperados);  // a new help file needs its row above
  ASSERT_GT(usos.contextos.at(QStringLiteral("temporixq11.chm")).size(), 20u);
  for (const QString& chm : usos.archivos) {
    SCOPED_TRACE(chm.toStdString());
    const QString carpeta = chm.section(u'.', 0, 0);
    std::set<int> contextos = usos.contextos[chm];
    contextos.insert(0);  // the contents page
    for (int contexto : contextos) {
      SCOPED_TRACE(contexto);
      const QString pagina = Abrir(chm, contexto);
      ASSERT_NE(VentanaAyuda(), nullptr);
      // The context has a page of its own, which is the one shown, with its title.
      EXPECT_EQ(pagina, VentanaAyuda()->PaginaDeContexto(carpeta, contexto));
      EXPECT_TRUE(pagina.startsWith(carpeta + u'/')) << pagina.toStdString();
      EXPECT_FALSE(VentanaAyuda()->TituloPagina().isEmpty());
      EXPECT_TRUE(VentanaAyuda()->windowTitle().endsWith(VentanaAyuda()->TituloPagina()));
    }
    for (const QString& nombre : usos.paginas[chm]) {
      plataforma::AbrirPaginaAyuda(Archivo(chm), nombre.toStdString());
      EXPECT_EQ(plataforma::pruebas::PaginaAyudaMostrada(), nombre);
      EXPECT_FALSE(VentanaAyuda()->TituloPagina().isEmpty()) << nombre.toStdString();
    }
  }
  plataforma::AbrirPaginaAyuda(Archivo(QStringLiteral("temporixq11.chm")), plataforma::kPaginaUsoAyuda);
  EXPECT_EQ(VentanaAyuda()->TituloPagina(), QStringLiteral("Cómo usar la ayuda"));
}

TEST_F(Ayuda, NingunEnlaceNiImagenDeLaAyudaCompiladaEstaRoto) {
  Abrir(QStringLiteral("temporixq11.chm"), 0);
  QHelpEngine* motor = VentanaAyuda()->Motor();
  const QString espacio = motor->registeredDocumentations().value(0);
  const QList<QUrl> paginas = motor->files(espacio, QString(), QStringLiteral("html"));
  ASSERT_GT(paginas.size(), 60);
  static const QRegularExpression enlace(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"));
  int enlaces = 0;
  for (const QUrl& url : paginas) {
    const QString texto = QString::fromUtf8(motor->fileData(url));
    EXPECT_TRUE(texto.contains(u"<title>")) << url.toString().toStdString();
    for (auto m = enlace.globalMatch(texto); m.hasNext();) {
      const QUrl destino = url.resolved(QUrl(m.next().captured(1))).adjusted(QUrl::RemoveFragment);
      EXPECT_EQ(destino.scheme(), u"qthelp") << url.toString().toStdString();
      EXPECT_FALSE(motor->fileData(destino).isEmpty())
          << url.toString().toStdString() << " -> " << destino.toString().toStdString();
      ++enlaces;
    }
  }
  EXPECT_GT(enlaces, 200);
}

TEST_F(Ayuda, LaVentanaTieneContenidoIndiceBusquedaYVuelveAtras) {
  Abrir(QStringLiteral("temporixq11.chm"), 0);
  plataforma::TFormAyuda* v = VentanaAyuda();
  QTabWidget* pestanas = v->Pestanas();
  ASSERT_EQ(pestanas->count(), 3);
  EXPECT_EQ(pestanas->tabText(0), QStringLiteral("Contenido"));
  EXPECT_EQ(pestanas->tabText(1), QStringLiteral("Índice"));
  EXPECT_EQ(pestanas->tabText(2), QStringLiteral("Buscar"));
  // The search tab's own texts, Qt Help's, in Spanish too.
  QStringList textos;
  for (QWidget* w : pestanas->widget(2)->findChildren<QWidget*>()) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) textos << b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) textos << l->text();
  }
  const QString todos = textos.join(QStringLiteral(" | "));
  EXPECT_TRUE(textos.contains(QStringLiteral("Buscar"))) << todos.toStdString();
  EXPECT_TRUE(todos.contains(QStringLiteral("Coincidencias"))) << todos.toStdString();
  EXPECT_FALSE(todos.contains(QStringLiteral("Search")) || todos.contains(QStringLiteral("Hits"))) << todos.toStdString();

  // The contents: the programs' contents pages at the top, Tempox's first.
  QHelpContentModel* contenido = v->Motor()->contentModel();
  // Both are made in the background once the window is set up.
  QSignalSpy contenidoHecho(contenido, &QHelpContentModel::contentsCreated);
  if (contenido->rowCount() == 0) ASSERT_TRUE(contenidoHecho.wait());
  ASSERT_GE(contenido->rowCount(), 5);
  EXPECT_EQ(contenido->contentItemAt(contenido->index(0, 0))->title(), QStringLiteral("Ayuda de Tempox"));

  // A click on a link, then back and forward.
  QTextBrowser* visor = v->Visor();
  visor->setSource(visor->source().resolved(QUrl(QStringLiteral("conexiones.html"))));
  EXPECT_EQ(v->PaginaActual(), QStringLiteral("temporixq11/conexiones.html"));
  auto* atras = v->findChild<QToolButton*>(QStringLiteral("Atras"));
  auto* adelante = v->findChild<QToolButton*>(QStringLiteral("Adelante"));
  ASSERT_TRUE(atras->isEnabled());
  QTest::mouseClick(atras, Qt::LeftButton);
  EXPECT_EQ(v->PaginaActual(), QStringLiteral("temporixq11/indice.html"));
  ASSERT_TRUE(adelante->isEnabled());
  QTest::mouseClick(adelante, Qt::LeftButton);
  EXPECT_EQ(v->PaginaActual(), QStringLiteral("temporixq11/conexiones.html"));

  // The index: typing a term and Enter opens its page.
  QHelpIndexModel* indice = v->Motor()->indexModel();
  QSignalSpy indiceHecho(indice, &QHelpIndexModel::indexCreated);
  if (indice->rowCount() == 0) ASSERT_TRUE(indiceHecho.wait());
  auto* filtro = v->findChild<QLineEdit*>(QStringLiteral("FiltroIndice"));
  pestanas->setCurrentIndex(1);
  QTest::keyClicks(filtro, QStringLiteral("copia de seguridad"));
  QTest::keyClick(filtro, Qt::Key_Return);
  EXPECT_EQ(v->PaginaActual(), QStringLiteral("temporixq11/copia_seguridad.html"));
}

TEST_F(Ayuda, BuscarConexionListaLasPaginasDeLasConexiones) {
  Abrir(QStringLiteral("temporixq11.chm"), 0);
  plataforma::TFormAyuda* v = VentanaAyuda();
  QHelpSearchEngine* busqueda = v->Motor()->searchEngine();
  QSignalSpy terminada(busqueda, &QHelpSearchEngine::searchingFinished);
  v->Pestanas()->setCurrentIndex(2);
  busqueda->queryWidget()->setSearchInput(QStringLiteral("conexión"));
  QMetaObject::invokeMethod(busqueda->queryWidget(), "search");  // the Search button's signal
  ASSERT_TRUE(terminada.count() > 0 || terminada.wait(20000));
  std::set<QString> encontradas;
  for (const QHelpSearchResult& r : busqueda->searchResults(0, busqueda->searchResultCount()))
    encontradas.insert(r.url().path());
  for (const char* p : {"/ayuda/temporixq11/conexiones.html", "/ayuda/temporixq11/distribucion_conexion.html"})
    EXPECT_TRUE(encontradas.count(QLatin1String(p))) << p;
  for (const QString& p : encontradas) EXPECT_TRUE(p.endsWith(u".html")) << p.toStdString();  // pages only
}

TEST_F(Ayuda, UnaAyudaQueNoEstaInstaladaLoDiceConSuRuta) {
  plataforma::pruebas::CarpetaTemporal sinAyuda;
  guion.ResponderMensaje(plataforma::RespuestaOK);
  AbrirAyuda((sinAyuda.Ruta() / "temporixq11.chm").string(), 1032);
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  const std::string& texto = guion.Preguntas()[0].texto;
  EXPECT_NE(texto.find((sinAyuda.Ruta() / "ayuda" / "tempox.qch").string()), std::string::npos) << texto;
  EXPECT_NE(texto.find("no está instalado"), std::string::npos) << texto;
}

TEST_F(Ayuda, F1AbreElContextoDelWidgetConFocoODeSuVentana) {
  plataforma::FijarArchivoAyuda(Archivo(QStringLiteral("temporixq11.chm")));
  QWidget ventana;
  plataforma::FijarContextoAyuda(&ventana, 1031);
  auto* pestana = new QWidget(&ventana);
  plataforma::FijarContextoAyuda(pestana, 1040);
  auto* campo = new QLineEdit(pestana);
  auto* otro = new QLineEdit(&ventana);
  ventana.show();
  QApplication::setActiveWindow(&ventana);
  const std::pair<QWidget*, const char*> casos[] = {{campo, "temporixq11/conexiones.html"},
                                                    {otro, "temporixq11/parametros.html"}};
  for (auto [foco, pagina] : casos) {
    plataforma::pruebas::CerrarAyuda();
    foco->setFocus();
    QTest::keyClick(foco, Qt::Key_F1);
    EXPECT_EQ(plataforma::pruebas::PaginaAyudaMostrada(), QLatin1String(pagina));
  }
  plataforma::FijarArchivoAyuda({});
}

}  // namespace
