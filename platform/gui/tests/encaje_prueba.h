// Whether a window fits the screen and shows its texts whole: the frame inside the screen's
// available area, and every label, button, group-box title and tab wide enough for its text
// (as the style lays it out: word wrap, icons, margins and indicators counted), not cut by
// the widgets that hold it and not laid over another text (tabs a tab bar scrolls to count
// as reachable). Each window is checked on its own: a child window and its contents are
// not part of the window that owns it. Header only: include it from any
// GUI test; call it on a shown top-level window once its layout has settled.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <vector>

namespace plataforma::pruebas {

namespace encaje_detalle {

// How a widget is named in a fault: its class, its object name and its text.
inline QString Nombre(const QWidget* w, const QString& texto = {}) {
  QString n = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) n += u' ' + w->objectName();
  if (!texto.isEmpty()) n += QStringLiteral(" «") + QString(texto).replace(u'\n', u' ') + QStringLiteral("»");
  return n;
}

// A button's or title's text as drawn: the mnemonic's "&" hidden, "&&" shown as one "&".
inline QString SinMnemonico(const QString& t) {
  QString r;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] == u'&' && i + 1 < t.size()) ++i;
    r += t[i];
  }
  return r;
}

// The width of the widest line of a plain text.
inline int AnchoLineas(const QFontMetrics& fm, const QString& texto) {
  int ancho = 0;
  for (const QString& l : texto.split(u'\n')) ancho = qMax(ancho, fm.horizontalAdvance(l));
  return ancho;
}

struct Texto {
  const QWidget* widget;
  QRect rect;  // where the text is drawn, in the window's coordinates
};

// The part of a widget's rectangle that its parents leave visible, in the window's
// coordinates. Inside a scroll area's viewport what is outside is reached by scrolling.
inline QRect Visible(const QWidget* w, const QWidget* ventana) {
  QRect r(w->mapTo(ventana, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget()) {
    if (auto* s = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); s && s->viewport() == p) break;
    r &= QRect(p->mapTo(ventana, QPoint(0, 0)), p->size());
  }
  return r & ventana->rect();
}

// The text rectangle of a label, or an empty one when the label shows no text.
inline QRect RectLabel(const QLabel* l, QStringList& faltas) {
  const QString texto = l->text();
  if (texto.isEmpty() || l->textFormat() == Qt::MarkdownText) return {};
  const QRect contenido = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  const QFontMetrics fm = l->fontMetrics();
  int sangria = l->indent();
  if (sangria < 0 && l->frameWidth() > 0) sangria = fm.horizontalAdvance(u'x') / 2;
  const int disponible = contenido.width() - qMax(sangria, 0);
  const bool rico = l->textFormat() == Qt::RichText ||
                    (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto));
  QSize necesario;
  if (rico) {
    QTextDocument d;
    d.setDefaultFont(l->font());
    d.setDocumentMargin(0);
    d.setHtml(texto);
    if (l->wordWrap()) d.setTextWidth(qMax(disponible, 1));
    necesario = QSize(qCeil(l->wordWrap() ? d.idealWidth() : d.size().width()), qCeil(d.size().height()));
  } else {
    const QString visto = l->buddy() ? SinMnemonico(texto) : texto;
    necesario = l->wordWrap()
                    ? fm.boundingRect(QRect(0, 0, qMax(disponible, 1), 1 << 20), Qt::TextWordWrap, visto).size()
                    : QSize(AnchoLineas(fm, visto), fm.height() * int(visto.count(u'\n') + 1));
  }
  if (necesario.width() > disponible)
    faltas << Nombre(l, texto) + QStringLiteral(": el texto pide %1 px de ancho y tiene %2")
                                     .arg(necesario.width()).arg(disponible);
  else if (l->wordWrap() && necesario.height() > contenido.height())
    faltas << Nombre(l, texto) + QStringLiteral(": el texto partido pide %1 px de alto y tiene %2")
                                     .arg(necesario.height()).arg(contenido.height());
  return QStyle::alignedRect(l->layoutDirection(), QStyle::visualAlignment(l->layoutDirection(), l->alignment()),
                             necesario.boundedTo(contenido.size()), contenido);
}

// The width a button's contents take: its icon, its text and what lies between them.
inline int AnchoIconoYTexto(const QAbstractButton* b, const QString& visto) {
  const int icono = b->icon().isNull() ? 0 : b->iconSize().width();
  const int texto = visto.isEmpty() ? 0 : AnchoLineas(b->fontMetrics(), visto);
  return icono + texto + (icono && texto ? 4 : 0);
}

// Checks a button's text and returns where the button draws (for a check box or a radio
// button, its indicator and its text).
inline QRect RevisarBoton(const QAbstractButton* b, QStringList& faltas) {
  const QString visto = SinMnemonico(b->text());
  int necesario = 0, disponible = 0;
  QRect dibujo = b->rect();
  if (auto* t = qobject_cast<const QToolButton*>(b)) {
    if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) return dibujo;
    necesario = t->sizeHint().width();
    disponible = t->width();
  } else {
    QStyleOptionButton o;
    o.initFrom(b);
    o.text = b->text();
    o.icon = b->icon();
    o.iconSize = b->iconSize();
    QStyle::SubElement contenido = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b)) contenido = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b)) contenido = QStyle::SE_RadioButtonContents;
    else if (auto* p = qobject_cast<const QPushButton*>(b); p && p->menu()) o.features |= QStyleOptionButton::HasMenu;
    const QRect r = b->style()->subElementRect(contenido, &o, b);
    necesario = AnchoIconoYTexto(b, visto);
    disponible = r.width();
    if (o.features & QStyleOptionButton::HasMenu)
      disponible -= b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &o, b);
    if (contenido != QStyle::SE_PushButtonContents)
      dibujo.setRight(qMin(dibujo.right(), r.left() + necesario));
  }
  if (necesario > disponible)
    faltas << Nombre(b, b->text()) + QStringLiteral(": el texto pide %1 px de ancho y tiene %2")
                                         .arg(necesario).arg(disponible);
  return dibujo;
}

inline QRect RectTitulo(const QGroupBox* g, QStringList& faltas) {
  if (g->title().isEmpty()) return {};
  QStyleOptionGroupBox o;
  o.initFrom(g);
  o.text = g->title();
  o.lineWidth = 1;
  o.midLineWidth = 0;
  o.textAlignment = Qt::Alignment(g->alignment());
  o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (g->isCheckable()) o.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (g->isFlat()) o.features |= QStyleOptionFrame::Flat;
  const QRect titulo = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
  const int necesario = g->fontMetrics().horizontalAdvance(SinMnemonico(g->title()));
  if (!g->rect().contains(titulo) || titulo.width() < necesario)
    faltas << Nombre(g, g->title()) + QStringLiteral(": el título pide %1 px de ancho y el recuadro tiene %2")
                                          .arg(qMax(titulo.width(), necesario)).arg(g->width());
  return titulo & g->rect();  // already told when cut
}

inline void RevisarPestanas(const QTabBar* t, const QWidget* ventana, QStringList& faltas,
                            std::vector<Texto>& textos) {
  const int margen = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
  for (int i = 0; i < t->count(); ++i) {
    if (!t->isTabVisible(i)) continue;
    const QString visto = SinMnemonico(t->tabText(i));
    const QRect r = t->tabRect(i);
    const int icono = t->tabIcon(i).isNull() ? 0 : t->iconSize().width() + 4;
    const int necesario = t->fontMetrics().horizontalAdvance(visto) + icono + margen;
    if (r.width() < necesario)
      faltas << Nombre(t, t->tabText(i)) + QStringLiteral(": la pestaña pide %1 px de ancho y tiene %2")
                                               .arg(necesario).arg(r.width());
    // Tabs beyond the bar are reached with its scroll buttons.
    const QRect vista = r & t->rect();
    if (!vista.isEmpty()) textos.push_back({t, vista.translated(t->mapTo(ventana, QPoint(0, 0)))});
  }
}

inline bool Contiene(const QWidget* a, const QWidget* b) { return a == b || a->isAncestorOf(b); }

}  // namespace encaje_detalle

// The faults of a shown top-level window at the screen it is on, one line each; empty when
// the window fits: its frame leaves the screen's available area; a text is wider than its
// widget, cut by a widget holding it, or laid over another text.
inline QStringList FaltasDeEncaje(QWidget* ventana) {
  using namespace encaje_detalle;
  QStringList faltas;
  if (!ventana->isVisible()) return {Nombre(ventana) + QStringLiteral(": la ventana no se muestra")};
  QApplication::processEvents();
  const QRect pantalla = ventana->screen()->availableGeometry();
  if (!pantalla.contains(ventana->frameGeometry()))
    faltas << Nombre(ventana, ventana->windowTitle()) +
                  QStringLiteral(": el marco (%1,%2 %3×%4) sale de la pantalla (%5,%6 %7×%8)")
                      .arg(ventana->frameGeometry().x()).arg(ventana->frameGeometry().y())
                      .arg(ventana->frameGeometry().width()).arg(ventana->frameGeometry().height())
                      .arg(pantalla.x()).arg(pantalla.y()).arg(pantalla.width()).arg(pantalla.height());

  // A window whose layout needs more than the screen grows past it as soon as a window
  // manager honours its minimum size, whatever it is given now.
  const QSize marco = ventana->frameGeometry().size() - ventana->size();
  const QSize minimo = ventana->minimumSize().expandedTo(ventana->minimumSizeHint()) + marco;
  if (minimo.width() > pantalla.width() || minimo.height() > pantalla.height())
    faltas << Nombre(ventana, ventana->windowTitle()) +
                  QStringLiteral(": su tamaño mínimo con el marco (%1×%2) no cabe en la pantalla (%3×%4)")
                      .arg(minimo.width()).arg(minimo.height()).arg(pantalla.width()).arg(pantalla.height());

  std::vector<Texto> textos;
  for (QWidget* w : ventana->findChildren<QWidget*>()) {
    // A child that is a window of its own, and all it holds, is checked on its own.
    if (w->window() != ventana || !w->isVisibleTo(ventana)) continue;
    QRect propio;  // where the text is, in the widget's coordinates
    if (auto* l = qobject_cast<QLabel*>(w)) {
      propio = RectLabel(l, faltas);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (SinMnemonico(b->text()).isEmpty()) continue;
      propio = RevisarBoton(b, faltas);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      propio = RectTitulo(g, faltas);
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      RevisarPestanas(t, ventana, faltas, textos);
      continue;
    }
    if (propio.isEmpty()) continue;
    const QRect enVentana = propio.translated(w->mapTo(ventana, QPoint(0, 0)));
    if (Visible(w, ventana).intersected(enVentana) != enVentana)
      faltas << Nombre(w) + QStringLiteral(": el texto queda cortado por la ventana o el control que lo contiene");
    textos.push_back({w, enVentana});
  }
  for (size_t i = 0; i < textos.size(); ++i)
    for (size_t j = i + 1; j < textos.size(); ++j) {
      const Texto& a = textos[i];
      const Texto& b = textos[j];
      if (a.widget == b.widget || Contiene(a.widget, b.widget) || Contiene(b.widget, a.widget)) continue;
      if (a.rect.intersects(b.rect))
        faltas << Nombre(a.widget) + QStringLiteral(" y ") + Nombre(b.widget) + QStringLiteral(": los textos se tapan");
    }
  return faltas;
}

// Empty when the screen the tests run on offers 1280 × 800 (the offscreen platform of the
// GUI tests, or a real display of that size); otherwise what it offers.
inline QString PantallaNoEsDe1280x800() {
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return QStringLiteral("sin pantalla");
  const QSize tam = s->geometry().size();
  if (tam == QSize(1280, 800)) return {};
  return QStringLiteral("la pantalla es de %1×%2").arg(tam.width()).arg(tam.height());
}

}  // namespace plataforma::pruebas
