// CP1252 <-> QString, in a unit of its own: engine programs that never talk to Qt do not
// load Qt for the byte conversions of texto.cpp.
#include "texto.h"
#include "texto_interno.h"

#include <QList>

namespace plataforma {

using texto_interno::Cp1252De;
using texto_interno::UnicodeDe;

QString DeCp1252(std::string_view texto) {
  QString r;
  r.reserve(static_cast<qsizetype>(texto.size()));
  for (unsigned char b : texto) r.append(QChar(UnicodeDe(b)));
  return r;
}

std::string ACp1252(const QString& texto) {
  std::string r;
  r.reserve(static_cast<std::size_t>(texto.size()));
  for (char32_t u : texto.toUcs4()) {
    int b = Cp1252De(u);
    r.push_back(static_cast<char>(b < 0 ? '?' : b));
  }
  return r;
}

}  // namespace plataforma
