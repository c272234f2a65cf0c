// The editors of the work tables: TEdiTiposForm2 over the unplaced types and
// TEdiTipGrupForm2 over the types in groups, each showing one block of rows chosen in a
// combo box ("Todos": every row).
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <string>

#include "grupos/data/tablas.h"
#include "platform/gui/rejilla.h"

class TEditorTrabajo : public QDialog {
  Q_OBJECT

 public:
  // tabla: the work table; campo: the field that names the blocks; inicial: the block shown
  // first; cabecera: the heading over the subject columns, from the first of them (campoCabecera).
  TEditorTrabajo(QWidget* dueno, const char* nombre, const char* tabla, const char* campo, const char* etiqueta,
                 const std::string& inicial, const char* cabecera, const char* campoCabecera);
  ~TEditorTrabajo() override;

  std::unique_ptr<TTablaGrupos> Tabla;
  plataforma::RejillaDatos* Rejilla;
  QComboBox* CBMostrar;
  QPushButton* BCerrar;
  QLabel* LabCabecera;

  void CBMostrarChange();

 protected:
  void done(int resultado) override;
  // Placed over the upper or the lower half of the workbench.
  void Colocar(bool arriba);

 private:
  void SeguirCabecera();  // the heading kept over the first subject column
  std::string campo_;
  std::string campoCabecera_;
};

class TEdiTiposForm2 : public TEditorTrabajo {
  Q_OBJECT

 public:
  TEdiTiposForm2(QWidget* dueno, const std::string& tnc, const std::string& asigs);
  void TTiposNewRecord();

 private:
  std::unique_ptr<TTablaGrupos> asigcur_;
  std::string tnc_;
  int contador_ = 0;
  std::string bloque_;
};

class TEdiTipGrupForm2 : public TEditorTrabajo {
  Q_OBJECT

 public:
  TEdiTipGrupForm2(QWidget* dueno, const std::string& grupo);
};

extern TEdiTiposForm2* EdiTiposForm2;
extern TEdiTipGrupForm2* EdiTipGrupForm2;
