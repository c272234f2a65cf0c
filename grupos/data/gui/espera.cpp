/*
 * Builds a small fixed-size notice, centres it on the primary screen when there is one, and shows
 * the caller's text in it without blocking.
 */
#include "grupos/data/gui/espera.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/gui/componentes.h"
#include "platform/texto.h"

TEsperaForm* EsperaForm = nullptr;

TEsperaForm::TEsperaForm(QWidget* dueno) : QDialog(dueno) {
  setObjectName(QStringLiteral("EsperaForm"));
  setWindowTitle(plataforma::DeCp1252("Un momento, por favor"));
  setFixedSize(237, 51);
  Texto = plataforma::Nombrado(new QLabel(this), "Texto");
  Texto->setGeometry(10, 9, 217, 33);
  Texto->setAlignment(Qt::AlignCenter);
  QFont fuente(QStringLiteral("Arial"));
  fuente.setPixelSize(13);
  Texto->setFont(fuente);
  Texto->setStyleSheet(QStringLiteral("color: maroon;"));
  if (QScreen* pantalla = QGuiApplication::primaryScreen())
    move(pantalla->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TEsperaForm::Mostrar(const char* texto) {
  Texto->setText(plataforma::DeCp1252(texto));
  show();
  // Paints now rather than through the event loop, which does not run while the caller is busy
  // with its long action.
  repaint();
}
