// "Añadir profesores" and "Añadir aulas": the twin dialogs that add teachers or rooms in
// blocks of numbered entries or one by one, in a staging table written into the working
// table on OK. The data frame opens them from its teachers and rooms tabs.
#pragma once

#include <QDialog>

#include "timetable/departments/altas.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
namespace plataforma {
class NavegadorDatos;
class RejillaDatos;
}

class TFormAnadirEntidades : public QDialog {
  Q_OBJECT

 public:
  ~TFormAnadirEntidades() override;

  void BAnadirBloqueClick();
  void BOKClick();

  TipoAltas Tipo() const { return tipo_; }

  QSpinBox* EdNumProf = nullptr;
  QLineEdit *EdAbrevEmpieza = nullptr, *EdNombreEmpieza = nullptr;
  QLabel* LExplica = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr, *BAnadirBloque = nullptr;
  plataforma::NavegadorDatos* wwDBNavigator1 = nullptr;
  plataforma::RejillaDatos* Rejilla = nullptr;  // DBGridProfes or DBGridAulas

 protected:
  TFormAnadirEntidades(QWidget* owner, TipoAltas tipo);
  // The scheme's own boxes, placed in the given layout before the prefixes.
  virtual void BloqueValores(TBloqueAltas& bloque) const = 0;
  void Construir(class QGridLayout* esquema, int fila);
  void Preparar();

 private:
  TipoAltas tipo_;
};

class TFormAnadirProfes : public TFormAnadirEntidades {
  Q_OBJECT

 public:
  explicit TFormAnadirProfes(QWidget* owner = nullptr);
  ~TFormAnadirProfes() override;

  void wwDBLookupDepartProfChange();
  // Before a staging row is stored: the block's department is listed in Depart.dbf.
  void DataSourceProfTempUpdateData();

  QComboBox* wwDBLookupDepartProf = nullptr;
  plataforma::RejillaDatos* DBGridProfes = nullptr;

 protected:
  void BloqueValores(TBloqueAltas& bloque) const override;
};

class TFormAnadirAulas : public TFormAnadirEntidades {
  Q_OBJECT

 public:
  explicit TFormAnadirAulas(QWidget* owner = nullptr);

  void TraducirRejillaAulas();

  QLineEdit* EdEdificio = nullptr;
  QSpinBox* EdMaxAlumAula = nullptr;
  plataforma::RejillaDatos* DBGridAulas = nullptr;

 protected:
  void BloqueValores(TBloqueAltas& bloque) const override;
};

extern TFormAnadirProfes* FormAnadirProfes;
extern TFormAnadirAulas* FormAnadirAulas;
