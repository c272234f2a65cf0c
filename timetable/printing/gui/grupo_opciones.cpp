/*
 * Fills a captioned box with a grid of radio buttons and identifies each one by its position in
 * the list of captions. That position doubles as the button's id in the Qt group, so the click
 * signal, the query and the setter share one numbering. The orientation box reuses the class, with
 * icons painted here in place of captions.
 */
#include "timetable/printing/gui/grupo_opciones.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>

#include "platform/gui/componentes.h"

TGrupoOpciones::TGrupoOpciones(QWidget* padre, const char* nombre, const char* titulo,
                               const std::vector<const char*>& items, int columnas)
    : QGroupBox(plataforma::DeCp1252(titulo), padre), grupo_(new QButtonGroup(this)) {
  setObjectName(QString::fromLatin1(nombre));
  auto* rejilla = new QGridLayout(this);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The items are named after the group, so that translation finds them.
    const std::string clave = std::string(nombre) + "Item" + std::to_string(i);
    auto* boton = plataforma::Componente<QRadioButton>(this, clave.c_str(), items[i]);
    grupo_->addButton(boton, static_cast<int>(i));
    // Filled row by row: with 2 columns, item 3 goes to row 1, column 1. columnas is a divisor, so
    // it must not be 0.
    rejilla->addWidget(boton, static_cast<int>(i) / columnas, static_cast<int>(i) % columnas);
    items_.push_back(boton);
  }
  connect(grupo_, &QButtonGroup::idClicked, this, &TGrupoOpciones::Cambiado);
}

int TGrupoOpciones::ItemIndex() const { return grupo_->checkedId(); }

void TGrupoOpciones::SetItemIndex(int indice) {
  // An index outside the list, -1 included, leaves the present choice as it is. setChecked does
  // not emit idClicked, so Cambiado is not raised from here.
  if (indice >= 0 && indice < static_cast<int>(items_.size())) items_[indice]->setChecked(true);
}

namespace {

QPixmap Hoja(int ancho, int alto) {
  QPixmap imagen(32, 32);
  imagen.fill(Qt::transparent);
  QPainter pintor(&imagen);
  pintor.setBrush(Qt::white);
  pintor.setPen(Qt::black);
  pintor.drawRect((32 - ancho) / 2, (32 - alto) / 2, ancho, alto);
  // For the 18 by 26 sheet the top edge is at y = 3, so the text lines fall at 7, 11, 15, 19 and
  // 23.
  for (int y = (32 - alto) / 2 + 4; y < (32 + alto) / 2 - 3; y += 4)
    pintor.drawLine((32 - ancho) / 2 + 3, y, (32 + ancho) / 2 - 3, y);
  return imagen;
}

}  // namespace

TGrupoOpciones* CrearGrupoOrientacion(QWidget* padre) {
  auto* grupo = new TGrupoOpciones(padre, "RGOrienta", "Orientación", {"", ""}, 2);
  grupo->Item(0)->setIcon(QIcon(Hoja(18, 26)));
  grupo->Item(1)->setIcon(QIcon(Hoja(26, 18)));
  grupo->Item(0)->setIconSize(QSize(32, 32));
  grupo->Item(1)->setIconSize(QSize(32, 32));
  grupo->Item(0)->setToolTip(plataforma::DeCp1252("Vertical"));
  grupo->Item(1)->setToolTip(plataforma::DeCp1252("Horizontal"));
  return grupo;
}
