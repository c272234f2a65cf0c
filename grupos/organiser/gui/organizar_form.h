// TFormOrganizar: the automatic organiser's window: options, the three run modes, progress,
// stop and exit.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "grupos/organiser/organizador.h"

// Declared ahead because TFormOrganizar holds pointers to it, while the full class stands below.
class TRadioGrupo;

// The dialog is also the organiser's TAvisosOrganizador: the three overrides taken from that base
// let a run report to the window without knowing its class, so their signatures must match the
// base's.
class TFormOrganizar : public QDialog, public TAvisosOrganizador {
  Q_OBJECT

 public:
  explicit TFormOrganizar(QWidget* dueno);
  ~TFormOrganizar() override;

  QLabel* fcLabel2;
  QLabel* LabMemDisp;
  QLabel* LabTotAlum;
  QLabel* LabActAlum;
  QLabel* LabSinColAlum;
  QLabel* OvcClockTotal;
  QCheckBox* CBOptimos;
  QCheckBox* CBOpciones;
  TRadioGrupo* RGGru;
  TRadioGrupo* RGDiv;
  TRadioGrupo* RGCon;
  QLabel* LabTextoGen;
  QPushButton* BOrganizarTodos;
  QPushButton* BOrganizarNoCol;
  QPushButton* BOrganizarActual;
  QPushButton* BParar;
  QPushButton* BSalir;

  void FormCreate();
  void FormClose();
  void LeerOpciones();
  void BOrganizarTodosClick(int tag);
  void BPararClick();
  void BSalirClick();
  void FinOrganizar();

  void MostrarProgreso(int registro, int alumnos) override;
  void RefrescarMemoria(bool siempre) override;
  void InformarNoColocados(int registro) override;

 protected:
  // Accepting and rejecting a QDialog both end in done, and closing a visible one rejects it, so
  // this one override sees each of these ways out.
  void done(int resultado) override;

 private:
  QElapsedTimer reloj_;
  QTimer* tic_;
  QElapsedTimer bombeo_;
  bool cerrada_ = false;
};

// A radio group of three columns with the items "A,B,C ...", "1,2,3 ...", "a,b,c ...".
class TRadioGrupo : public QWidget {
  Q_OBJECT

 public:
  TRadioGrupo(QWidget* padre, const char* nombre, const char* titulo);
  int ItemIndex() const;
  void SetItemIndex(int i);
  // One button per item, in the order of the captions above, so valid subscripts run from 0 to 2.
  QRadioButton* Items[3];
};

extern TFormOrganizar* FormOrganizar;
