// The words printed on the timetables: the four words and the day names, kept in section
// "Otros" of the current language file, and the hour labels of the configuration.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The data a table cell edits in place: a zero-terminated field of at most "longitud"
// characters, or a field whose first byte holds its length (start time and duration).
struct TDatoCelda {
  char* datos = nullptr;  // null: the cell has no data
  int longitud = 0;       // characters an edit keeps
  int capacidad = 0;      // bytes of the field (with its zero or its length byte)
  bool conLongitud = false;
  bool recortar = false;  // blanks are trimmed
};

class TFormCambioIdioma : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCambioIdioma(QWidget* owner = nullptr);

  // fila counts the heading row as 0, as the tables show them.
  TDatoCelda OvcTableDiasGetCellData(int fila, int columna);
  TDatoCelda OvcTableHorasGetCellData(int fila, int columna);

  QLabel* LHorario = nullptr;
  QLabel* LProfesor = nullptr;
  QLabel* LGrupo = nullptr;
  QLabel* LAula = nullptr;
  QLineEdit* EdHorario = nullptr;
  QLineEdit* EdProf = nullptr;
  QLineEdit* EdGrup = nullptr;
  QLineEdit* EdAula = nullptr;
  QLabel* LDIAS = nullptr;
  QTableWidget* OvcTableDias = nullptr;
  QLabel* LHORAS = nullptr;
  QTableWidget* OvcTableHoras = nullptr;
  QPushButton* BOK = nullptr;

 public slots:
  void FormCreate();
  void BOKClick();

 private:
  void Rellenar(QTableWidget* tabla, TDatoCelda (TFormCambioIdioma::*dato)(int, int));
  void CeldaEditada(QTableWidget* tabla, TDatoCelda dato, int fila, int columna);
};

extern TFormCambioIdioma* FormCambioIdioma;

// Creates the dialog with that owner, translates it, shows it modally and frees it. The
// caller then applies the general font again (the result is not used).
void EjecutarCambioIdioma(QWidget* owner);
