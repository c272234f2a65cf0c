#include "platform/gui/traduccion_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "platform/texto.h"

namespace plataforma {

namespace {

// The code of Qt's translation for a language name; empty for English, Qt's own.
QString CodigoQt(const std::string& idioma) {
  const QString nombre = DeCp1252(idioma).trimmed().toLower();
  for (const char* ingles : {"english", "ingl"})
    if (nombre.startsWith(QLatin1String(ingles))) return {};
  for (const char* catalan : {"catal", "valenci"})
    if (nombre.startsWith(QLatin1String(catalan))) return QStringLiteral("ca");
  return QStringLiteral("es");
}

// Installs Qt's translation of one module ("qtbase", "qt_help") into the language of code;
// the one installed before is removed. False when the translation is not there.
bool Instalar(std::unique_ptr<QTranslator>& traductor, const char* modulo, const QString& codigo) {
  if (traductor) QCoreApplication::removeTranslator(traductor.get());
  traductor.reset();
  if (codigo.isEmpty()) return true;
  auto nuevo = std::make_unique<QTranslator>();
  if (!nuevo->load(QLatin1String(modulo) + u'_' + codigo, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(nuevo.get());
  traductor = std::move(nuevo);
  return true;
}

}  // namespace

bool TraducirTextosQt(const std::string& idioma) {
  static std::unique_ptr<QTranslator> base, ayuda;
  const QString codigo = CodigoQt(idioma);
  // The help window's contents, index and search widgets are Qt Help's.
  Instalar(ayuda, "qt_help", codigo);
  return Instalar(base, "qtbase", codigo);
}

}  // namespace plataforma
