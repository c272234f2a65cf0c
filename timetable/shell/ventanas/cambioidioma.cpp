/*
 * Edits the words printed on the timetables directly in the program's global arrays. A TDatoCelda
 * describes the field behind a table cell: the two GetCellData methods make it from row and
 * column, Rellenar shows it, and CeldaEditada stores an edit as soon as the cell changes. The four
 * words in the line edits are stored only by BOKClick, which then writes them and the day names to
 * the language file. The constructor ends by loading and showing everything, so the dialog is
 * filled before it is translated or shown.
 */
#include "timetable/shell/ventanas/cambioidioma.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/ini.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/escritura.h"
#include "timetable/shell/ventanas/traduccion.h"

using plataforma::ACp1252;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

// Set only while EjecutarCambioIdioma runs, null otherwise. A dialog made directly, as for
// collecting the captions, does not touch it.
TFormCambioIdioma* FormCambioIdioma = nullptr;

namespace {

// Characters without the closing zero, so a field for such a word needs 21 bytes.
constexpr int kLongPalabra = 20;


// The number of titles fixes the number of columns. The cells have no items until Rellenar makes
// them.
QTableWidget* Tabla(QWidget* padre, const char* nombre, int filas,
                    std::initializer_list<const char*> titulos) {
  auto* tabla = Nombrado(new QTableWidget(filas, static_cast<int>(titulos.size()), padre), nombre);
  QStringList cabecera;
  for (const char* t : titulos) cabecera << DeCp1252(t);
  tabla->setHorizontalHeaderLabels(cabecera);
  tabla->verticalHeader()->hide();
  return tabla;
}

// Neither kind of field is read past its end. The length byte is taken as unsigned and limited to
// the room behind it: with capacidad 6, a length byte of 9 gives 5 characters. A text without its
// zero stops at capacidad - 1.
std::string Texto(const TDatoCelda& d) {
  if (d.conLongitud)
    return std::string(d.datos + 1, std::min<int>(static_cast<unsigned char>(d.datos[0]), d.capacidad - 1));
  return std::string(d.datos, strnlen(d.datos, d.capacidad - 1));
}

// Needs longitud below capacidad, since the zero or the length byte takes one byte more. Blanks go
// before the cut so that they use up no room: " 08:30" with longitud 5 is stored as "08:30", while
// cutting first would leave "08:3". A text of blanks only becomes empty.
void Escribir(const TDatoCelda& d, std::string texto) {
  if (d.recortar) {
    const auto primero = texto.find_first_not_of(' ');
    texto = primero == std::string::npos ? std::string()
                                         : texto.substr(primero, texto.find_last_not_of(' ') - primero + 1);
  }
  texto.resize(std::min<std::size_t>(texto.size(), d.longitud));
  if (d.conLongitud) {
    d.datos[0] = static_cast<char>(texto.size());
    std::memcpy(d.datos + 1, texto.data(), texto.size());
  } else {
    std::memcpy(d.datos, texto.data(), texto.size());
    d.datos[texto.size()] = '\0';
  }
}

}  // namespace

TFormCambioIdioma::TFormCambioIdioma(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormCambioIdioma"));
  setWindowTitle(DeCp1252("Cambio de idioma"));
  LHorario = Componente<QLabel>(this, "LHorario", "Horario:");
  LProfesor = Componente<QLabel>(this, "LProfesor", "Profesor:");
  LGrupo = Componente<QLabel>(this, "LGrupo", "Grupo:");
  LAula = Componente<QLabel>(this, "LAula", "Aula:");
  EdHorario = Nombrado(new QLineEdit(this), "EdHorario");
  EdProf = Nombrado(new QLineEdit(this), "EdProf");
  EdGrup = Nombrado(new QLineEdit(this), "EdGrup");
  EdAula = Nombrado(new QLineEdit(this), "EdAula");
  LDIAS = Componente<QLabel>(this, "LDIAS", "DIAS");
  OvcTableDias = Tabla(this, "OvcTableDias", 7, {"Nº", "Texto"});
  LHORAS = Componente<QLabel>(this, "LHORAS", "HORAS");
  OvcTableHoras = Tabla(this, "OvcTableHoras", kEtiquetasHoras,
                        {"Nº", "Texto", "Hora (hh:mm)", "Duración (mmm)"});
  const int anchos[] = {29, 132, 50, 50};
  for (int c = 0; c < 4; ++c) OvcTableHoras->setColumnWidth(c, anchos[c]);
  BOK = Nombrado(new QPushButton(DeCp1252("OK"), this), "BOK");

  auto* palabras = new QGridLayout;
  QLabel* rotulos[] = {LHorario, LProfesor, LGrupo, LAula};
  QLineEdit* campos[] = {EdHorario, EdProf, EdGrup, EdAula};
  for (int i = 0; i < 4; ++i) {
    palabras->addWidget(rotulos[i], i, 0);
    palabras->addWidget(campos[i], i, 1);
  }
  auto* columna = new QVBoxLayout(this);
  columna->addLayout(palabras);
  columna->addWidget(LDIAS);
  columna->addWidget(OvcTableDias);
  columna->addWidget(LHORAS);
  columna->addWidget(OvcTableHoras);
  columna->addWidget(BOK, 0, Qt::AlignRight);

  connect(BOK, &QPushButton::clicked, this, &TFormCambioIdioma::BOKClick);
  // The signal counts rows from 0 without the heading, the GetCellData methods count the heading
  // as 0, hence fila + 1. CeldaEditada gets the signal's own row, to find the item.
  connect(OvcTableDias, &QTableWidget::cellChanged, this, [this](int fila, int columna) {
    CeldaEditada(OvcTableDias, OvcTableDiasGetCellData(fila + 1, columna), fila, columna);
  });
  connect(OvcTableHoras, &QTableWidget::cellChanged, this, [this](int fila, int columna) {
    CeldaEditada(OvcTableHoras, OvcTableHorasGetCellData(fila + 1, columna), fila, columna);
  });
  // Has to come last, since it fills the widgets made above.
  FormCreate();
}

// The arrays are loaded before the widgets copy them, so the order of the calls matters. It can
// run again: setItem frees the item it replaces, and setRowHidden also shows rows again.
void TFormCambioIdioma::FormCreate() {
  QLineEdit* campos[] = {EdHorario, EdProf, EdGrup, EdAula};
  CargarPalabrasHorario();
  for (int i = 0; i < 4; ++i) campos[i]->setText(DeCp1252(kPalabrasHorario[i]));
  CargarTitulosYDias();
  Rellenar(OvcTableDias, &TFormCambioIdioma::OvcTableDiasGetCellData);
  Rellenar(OvcTableHoras, &TFormCambioIdioma::OvcTableHorasGetCellData);
  // Without half hours only the rows of whole hours are shown.
  for (int fila = 1; fila < kEtiquetasHoras; fila += 2) OvcTableHoras->setRowHidden(fila, !UsarMediasHoras);
}

void TFormCambioIdioma::Rellenar(QTableWidget* tabla, TDatoCelda (TFormCambioIdioma::*dato)(int, int)) {
  // setItem would emit cellChanged and so run CeldaEditada for each cell filled. Only the table's
  // own signals are blocked; its model still tells the view to repaint.
  const QSignalBlocker bloqueo(tabla);
  for (int fila = 0; fila < tabla->rowCount(); ++fila) {
    for (int columna = 0; columna < tabla->columnCount(); ++columna) {
      const TDatoCelda d = (this->*dato)(fila + 1, columna);
      auto* celda = new QTableWidgetItem;
      if (d.datos) {
        celda->setText(DeCp1252(Texto(d)));
      } else {
        // Reached only by the first column of the days table, which has no field behind it: the
        // third row shows 3 and cannot be edited. In the hours table all four columns have data,
        // the number too.
        celda->setText(QString::number(fila + 1));
        celda->setFlags(celda->flags() & ~Qt::ItemIsEditable);
      }
      tabla->setItem(fila, columna, celda);
    }
  }
}

void TFormCambioIdioma::CeldaEditada(QTableWidget* tabla, TDatoCelda dato, int fila, int columna) {
  if (!dato.datos) return;
  Escribir(dato, ACp1252(tabla->item(fila, columna)->text()));
  // Without the block, setText would emit cellChanged and enter this method again. Reading the
  // field back shows what was kept: 25 characters typed for a day come back as 20.
  const QSignalBlocker bloqueo(tabla);
  tabla->item(fila, columna)->setText(DeCp1252(Texto(dato)));  // as stored
}

TDatoCelda TFormCambioIdioma::OvcTableDiasGetCellData(int fila, int columna) {
  // Only the text column has data. Row 3 is NombresDias[2].
  if (fila < 1 || fila > 7 || columna != 1) return {};
  return {NombresDias[fila - 1], kLongPalabra, sizeof NombresDias[0]};
}

TDatoCelda TFormCambioIdioma::OvcTableHorasGetCellData(int fila, int columna) {
  if (fila < 1 || fila > kEtiquetasHoras) return {};
  TEtiquetaHora& e = EtiquetasHoras[fila - 1];
  switch (columna) {
    case 0: return {e.Numero, 3, sizeof e.Numero};
    case 1: return {e.Etiqueta, 15, sizeof e.Etiqueta};
    // The field starts at the length byte, and the characters are read and written from the next
    // byte on. So Inicio has to follow LongInicio directly in TEtiquetaHora, and Duracion
    // LongDuracion; the capacity counts both members.
    case 2: return {reinterpret_cast<char*>(&e.LongInicio), 5, 1 + sizeof e.Inicio, true, true};
    case 3: return {reinterpret_cast<char*>(&e.LongDuracion), 3, 1 + sizeof e.Duracion, true, true};
    default: return {};
  }
}

void TFormCambioIdioma::BOKClick() {
  // The same order as in FormCreate, kPalabrasHorario and kTextosPalabras: one index joins field,
  // word and key, so a change of order has to be made in all of them.
  QLineEdit* campos[] = {EdHorario, EdProf, EdGrup, EdAula};
  for (int i = 0; i < 4; ++i) Escribir({kPalabrasHorario[i], kLongPalabra, kLongPalabra + 1}, ACp1252(campos[i]->text()));
  // The day names are already in NombresDias, put there by CeldaEditada; hour labels are not
  // written here. Without a language file the words change in memory only. Both loops stop at the
  // first failed write, so no later write can change errno before the warning reads it.
  if (ArchivoIdioma) {
    bool escrito = true;
    for (int i = 0; i < 4 && escrito; ++i)
      escrito = ArchivoIdioma->EscribirCadena("Otros", kTextosPalabras[i].clave, kPalabrasHorario[i]);
    for (int d = 0; d < 7 && escrito; ++d)
      escrito = ArchivoIdioma->EscribirCadena("Otros", kTextosDias[d].clave, NombresDias[d]);
    // A full or read-only disk: the language file keeps its texts, the user hears which file
    // and why; the words still apply to this run.
    if (!escrito) AvisarEscrituraFallida(ArchivoIdioma->Ruta(), errno, true);
  }
  done(1);
}

void EjecutarCambioIdioma(QWidget* owner) {
  // The owner would free the dialog only at its own end, so it is deleted here once exec returns,
  // and the global is cleared so that it does not point to a freed window.
  FormCambioIdioma = new TFormCambioIdioma(owner);
  TraducirVentana(FormCambioIdioma);
  FormCambioIdioma->exec();
  delete FormCambioIdioma;
  FormCambioIdioma = nullptr;
}
