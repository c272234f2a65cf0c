// The grid windows of Grupos: courses, students, subjects of the course, subject names,
// teachers, rooms and groups. Each belongs to one step of the controller, which creates it,
// shows it without blocking, and closes and frees it.
#pragma once

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grupos/data/tablas.h"
#include "platform/gui/rejilla.h"

// What every editor window does: its tables, its grids (which make their table the
// controller's TablaActual when focused and use the controller's line menu), its place on
// the screen, and closing its tables once when it closes.
class TEditorGrupos : public QWidget {
  Q_OBJECT

 public:
  TEditorGrupos(QWidget* dueno, const char* nombre);
  ~TEditorGrupos() override;

  // FormClose, once; the controller calls it before freeing the window.
  void Cerrar();
  virtual void FormActivate();

 protected:
  virtual void FormClose();
  TTablaGrupos& NuevaTabla(const char* nombre, const char* indice);
  // A grid over tabla showing the columns (field, title) in order.
  plataforma::RejillaDatos* CrearRejilla(const char* nombre, TTablaGrupos& tabla,
                                         const std::vector<std::pair<std::string, std::string>>& columnas);
  QPlainTextEdit* Panel(const char* texto);
  void Colocar(bool ajustarAltura);  // left edge, 60 pixels from the top
  // The default new-record rule: N = the controller's NLinea.
  void NuevaFilaN(plataforma::Tabla& tabla);

  bool event(QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  std::vector<std::unique_ptr<TTablaGrupos>> tablas_;
  std::vector<plataforma::RejillaDatos*> rejillas_;
  bool cerrada_ = false;
};

class TCursosForm : public TEditorGrupos {
  Q_OBJECT

 public:
  explicit TCursosForm(QWidget* dueno);
  TTablaGrupos& TCursos;
  plataforma::RejillaDatos* DBGridCursos;

  void FormActivate() override;
  void DBGridCursosRowChanged();
  void TCursosBeforePost();
  void TCursosNewRecord() { NuevaFilaN(TCursos); }

 protected:
  void FormClose() override;

 private:
  int filaInicial_ = -1;     // the row the window opened on
  bool filaMovida_ = false;  // the grid has moved to another row since
};

class TAlumForm : public TEditorGrupos {
  Q_OBJECT

 public:
  explicit TAlumForm(QWidget* dueno);
  TTablaGrupos& TAlum;
  plataforma::RejillaDatos* DBGridAlum;
  QPushButton* BLimpiarGyD;
  QPushButton* BLimpiarAnular;
  QPushButton* BInvertirAnular;
  QPushButton* BAnular;
  QLineEdit* EditAnular;

  void FormActivate() override;
  void TAlumNewRecord();
  void BLimpiarGyDClick();
  void BLimpiarAnularClick();
  void BInvertirAnularClick();
  void BAnularClick();
  void DBGridAlumTitleButtonClick(const std::string& campo);
  void DBGridAlumCalcTitleAttributes(const std::string& campo, QFont& fuente, QColor& color);
};

class TAsigCurForm : public TEditorGrupos {
  Q_OBJECT

 public:
  explicit TAsigCurForm(QWidget* dueno);
  TTablaGrupos& TAsigCurOpt;
  TTablaGrupos& TAsigCurCom;
  TTablaGrupos& TAsigCurNoUs;
  plataforma::RejillaDatos* DBGridAsigCurOpt;
  plataforma::RejillaDatos* DBGridAsigCurCom;
  plataforma::RejillaDatos* DBGridAsigCurNoUs;

  int BaseNumeracion() const { return base_; }
  int GruposCurso() const { return ngrup_; }

  void FormActivate() override;
  void TAsigCurOptNewRecord() { NuevaFila(TAsigCurOpt, 1); }
  void TAsigCurComNewRecord() { NuevaFila(TAsigCurCom, 2); }
  void TAsigCurNoUsNewRecord() { NuevaFila(TAsigCurNoUs, 3); }
  void TAsigCurOptCUENTAChange() { pendiente_ = "CUENTA"; }
  void TAsigCurOptNASALUMChange() { pendiente_ = "NASALUM"; }

 protected:
  void FormClose() override;

 private:
  void NuevaFila(plataforma::Tabla& tabla, int tipo);
  void TrasGuardarOpt();

  int base_ = 0;
  int ngrup_ = 0;
  std::string pendiente_;  // the block field changed in the row being stored
};

// The school-wide lists: one table, renumbered by ABREV, new rows numbered NLinea.
class TListaSimple : public TEditorGrupos {
  Q_OBJECT

 public:
  TListaSimple(QWidget* dueno, const char* nombre, const char* titulo, const char* tabla, const char* rejilla,
               const std::vector<std::pair<std::string, std::string>>& columnas);
  TTablaGrupos& TablaLista;
  plataforma::RejillaDatos* Rejilla;
};

class TNomAsgForm : public TListaSimple {
  Q_OBJECT
 public:
  explicit TNomAsgForm(QWidget* dueno);
};

class TProfesForm : public TListaSimple {
  Q_OBJECT
 public:
  explicit TProfesForm(QWidget* dueno);
};

class TAulasForm : public TListaSimple {
  Q_OBJECT
 public:
  explicit TAulasForm(QWidget* dueno);
};

class TGrupForm : public TEditorGrupos {
  Q_OBJECT

 public:
  explicit TGrupForm(QWidget* dueno);
  TTablaGrupos& TGrupos;
  plataforma::RejillaDatos* DBGridGrupos;

  void FormActivate() override;
};
