// The comments tab of a solution frame: the private comment of the whole solution and the
// comment of the teacher, group or room in view, which "Aplicar a:" stores for every entity
// of that kind whose abbreviation matches its pattern. Read when the tab is shown, written
// back when it is left (and before the data are saved).
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/texto.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/comentarios.h"
#include "timetable/solution/gui/marco_soluc.h"

namespace {

// A stored comment in a memo: lines split at CR LF, the trailing empty line left out.
void PonerTexto(QPlainTextEdit* memo, const char* texto, std::size_t largo) {
  QString t = plataforma::DeCp1252(std::string(texto, strnlen(texto, largo)));
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
  const QSignalBlocker bloqueo(memo);
  memo->setPlainText(t);
}

// A memo's text as the comments store it: CP1252, lines joined by CR LF, at most maximo
// bytes (a line break cut in half is dropped).
std::string TextoMemo(const QPlainTextEdit* memo, std::size_t maximo) {
  std::string resultado;
  for (char c : plataforma::ACp1252(memo->toPlainText())) {
    if (c == '\n') resultado += '\r';
    resultado += c;
  }
  if (resultado.size() > maximo) resultado.resize(maximo);
  if (!resultado.empty() && resultado.back() == '\r') resultado.pop_back();
  return resultado;
}

}  // namespace

void TMarcoSoluc::ConectarComentarios() {
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    QWidget* nueva = PageControl->currentWidget();
    if (paginaAnterior_ == TabComent && nueva != TabComent) TabComentExit();
    paginaAnterior_ = nueva;
    if (nueva == TabComent) TabComentShow();
  });
  // Leaving the tab's controls for another part of the program writes them back too.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    if (comentariosLeidos_ && antes && TabComent->isAncestorOf(antes) && !(ahora && TabComent->isAncestorOf(ahora)))
      TabComentExit();
  });
  paginaAnterior_ = PageControl->currentWidget();
}

void TMarcoSoluc::TabComentShow() {
  PageControlOtrosChange();  // the four tool windows hidden
  for (TEntidad* fichas : {FichasProfesores, FichasGrupos, FichasAulas})
    for (int i = 0, n = CuentaFichas(fichas); i < n; ++i) LeerComentario(fichas, i);
  PonerTexto(MemoComent, ComentarioSolucion, sizeof ComentarioSolucion);
  const TEntidad* fichas = Estado.FichasVista;
  const int entidad = Estado.EntidadVista;
  const bool hayEntidad = fichas && entidad >= 0 && entidad < CuentaFichas(fichas);
  if (hayEntidad) LeerComentario(fichas, entidad);
  else std::memset(ComentarioActual, 0, sizeof ComentarioActual);
  PonerTexto(MemoComentIndiv, ComentarioActual, sizeof ComentarioActual);
  EdAplicar->setText(hayEntidad ? plataforma::DeCp1252(fichas[entidad].ABREV) : QString());
  PageControlOtrosChange();
  comentariosLeidos_ = true;
}

void TMarcoSoluc::TabComentExit() {
  // Nothing to write before the tab was ever shown (the memos hold no comment yet) or once
  // the model is freed at the end of the program.
  if (!comentariosLeidos_ || !Comentarios) return;
  const std::string general = TextoMemo(MemoComent, 1190);
  std::memset(ComentarioSolucion, 0, sizeof ComentarioSolucion);
  std::memcpy(ComentarioSolucion, general.data(), general.size());
  const std::string individual = TextoMemo(MemoComentIndiv, sizeof ComentarioActual - 1);
  std::memset(ComentarioActual, 0, sizeof ComentarioActual);
  std::memcpy(ComentarioActual, individual.data(), individual.size());
  const std::string patron = plataforma::ACp1252(EdAplicar->text()).substr(0, 4);
  TEntidad* fichas = Estado.FichasVista;
  if (!fichas || patron.empty()) return;
  for (int i = 0, n = CuentaFichas(fichas); i < n; ++i)
    if (fichas[i].Indice < kNinguno && CoincideComodin(patron.c_str(), fichas[i].ABREV, 0))
      GuardarComentario(fichas, i);
}

void TMarcoSoluc::GuardarComentarios() {
  if (PageControl->currentWidget() == TabComent) TabComentExit();
}
