// A captioned group of radio buttons answering with the index of the checked one, as the
// print dialogs use it for paper and orientation.
#pragma once

#include <QGroupBox>

#include <vector>

class QButtonGroup;
class QRadioButton;

class TGrupoOpciones : public QGroupBox {
  Q_OBJECT

 public:
  // items: the captions, laid out in columnas columns.
  TGrupoOpciones(QWidget* padre, const char* nombre, const char* titulo, const std::vector<const char*>& items,
                 int columnas);

  int ItemIndex() const;  // -1 when none is checked
  void SetItemIndex(int indice);
  QRadioButton* Item(int indice) const { return items_.at(indice); }

 signals:
  void Cambiado(int indice);

 private:
  QButtonGroup* grupo_;
  std::vector<QRadioButton*> items_;
};

// The orientation group of the print dialogs: two items without text, marked with a
// portrait and a landscape sheet.
TGrupoOpciones* CrearGrupoOrientacion(QWidget* padre);
