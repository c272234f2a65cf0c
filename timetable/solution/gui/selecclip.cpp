/*
 * Asks the user which timetables of a solution frame to copy and puts them on the clipboard as
 * text. Both public functions end in Copiar, which runs the dialog, turns its widgets into
 * TOpcionesPortapapeles, selects the count for the kind of view, collects the IDs in table order
 * and passes them to one of two text builders. The dialog stores no result: its widgets are read
 * after exec returns, while it is still alive. Strings stay in CP1252 inside and are converted
 * where they meet Qt.
 */
#include "timetable/solution/gui/selecclip.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/portapapeles.h"

using plataforma::Componente;
using plataforma::DeCp1252;

TFormSelecClip::TFormSelecClip(QWidget* owner, TMarcoSoluc* marco) : QDialog(owner) {
  setObjectName(QStringLiteral("FormSelecClip"));
  setWindowTitle(DeCp1252("Selección"));
  auto* capa = new QGridLayout(this);
  int fila = 0;
  CBHorActual = Componente<QCheckBox>(this, "CBHorActual", "Solo horario actual");
  capa->addWidget(CBHorActual, fila++, 0, 1, 4);
  capa->addWidget(Componente<QLabel>(this, "LDesde", "Desde horario nº"), fila, 0);
  EdDesde = plataforma::Nombrado(new QLineEdit(this), "EdDesde");
  capa->addWidget(EdDesde, fila, 1);
  capa->addWidget(Componente<QLabel>(this, "LHasta", "hasta horario nº"), fila, 2);
  EdHasta = plataforma::Nombrado(new QLineEdit(this), "EdHasta");
  capa->addWidget(EdHasta, fila++, 3);
  capa->addWidget(Componente<QLabel>(this, "LAbrevHorarios",
                                     "Solo los siguientes horarios (abreviaturas separadas por comas)"),
                  fila++, 0, 1, 4);
  EdAbrevHorarios = plataforma::Nombrado(new QLineEdit(this), "EdAbrevHorarios");
  capa->addWidget(EdAbrevHorarios, fila++, 0, 1, 4);
  LDepart = Componente<QLabel>(this, "LDepart", "Departamento:");
  capa->addWidget(LDepart, fila, 0);
  EdDepart = plataforma::Nombrado(new QComboBox(this), "EdDepart");
  EdDepart->setEditable(true);
  // The list is filled only from a department table that is already open; the dialog does not open
  // it. Otherwise the box starts without entries and still accepts typed text.
  if (DataMod && DataMod->TablaDepart.Active()) {
    plataforma::Tabla& t = DataMod->TablaDepart;
    for (int i = 0; i < t.RowCount(); ++i) EdDepart->addItem(DeCp1252(t.TextAt(i, t.FieldByName("DEP").Index())));
  }
  capa->addWidget(EdDepart, fila++, 1, 1, 3);
  CBMarcas = Componente<QCheckBox>(this, "CBMarcas", "Añadir marcas de principio y fin de horario (para macro Tabulex)");
  // The marks start on and the other three boxes off, the same state CBMarcasClick produces.
  CBMarcas->setChecked(true);
  CBIdent = Componente<QCheckBox>(this, "CBIdent", "Incluir identificador de cada horario");
  CBDias = Componente<QCheckBox>(this, "CBDias", "Poner encabezamiento de días");
  CBHoras = Componente<QCheckBox>(this, "CBHoras", "Poner encabezamiento de horas");
  for (QCheckBox* c : {CBMarcas, CBIdent, CBDias, CBHoras}) capa->addWidget(c, fila++, 0, 1, 4);
  LTexto = Componente<QLabel>(
      this, "LTexto",
      "Los horarios se copian en el portapapeles de Windows. Péguelos en un documento y conviértalos en una "
      "tabla: las celdas van separadas por tabuladores.");
  LTexto->setWordWrap(true);
  capa->addWidget(LTexto, fila++, 0, 1, 4);
  BOK = Componente<QPushButton>(this, "BOK", "OK");
  BCancelar = Componente<QPushButton>(this, "BCancelar", "Cancelar");
  capa->addWidget(BOK, fila, 2);
  capa->addWidget(BCancelar, fila, 3);
  BOK->setDefault(true);
  // accept() is what makes exec() return Accepted, the one result after which Preguntar reads the
  // widgets.
  connect(BOK, &QPushButton::clicked, this, [this] {
    BOKClick();
    accept();
  });
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // clicked comes from the user's action and not from setChecked, so boxes changed by code do not
  // run the handler.
  connect(CBMarcas, &QCheckBox::clicked, this, [this] { CBMarcasClick(); });
  // Comes last because it hides widgets and extends a caption that must already exist.
  FormCreate(marco);
}

// Hides the department row and shows it again only on the two teacher pages. Without a frame the
// row stays hidden and the caption stays plain.
void TFormSelecClip::FormCreate(TMarcoSoluc* marco) {
  LDepart->hide();
  EdDepart->hide();
  if (!marco) return;
  QWidget* pagina = marco->PageControl->currentWidget();
  const char* sufijo = "";
  if (pagina == marco->TabProfe) sufijo = " de profesores";
  else if (pagina == marco->TabGrupo) sufijo = " de grupos";
  else if (pagina == marco->TabAula) sufijo = " de horarios de aulas";
  else if (pagina == marco->TabProfes) sufijo = " de horarios de profesores";
  else if (pagina == marco->TabGrupos) sufijo = " de horarios de grupos";
  else if (pagina == marco->TabAulas) sufijo = " de horarios de aulas";
  // The suffix is appended to the present caption, as in "Selección de grupos", so a second call
  // would append it twice.
  setWindowTitle(windowTitle() + DeCp1252(sufijo));
  if (pagina == marco->TabProfe || pagina == marco->TabProfes) {
    LDepart->show();
    EdDepart->show();
  }
}

// Works in one direction: ticking the marks clears the other three, while unticking them, or
// ticking one of the three later, changes nothing else.
void TFormSelecClip::CBMarcasClick() {
  if (!CBMarcas->isChecked()) return;
  for (QCheckBox* c : {CBIdent, CBDias, CBHoras}) c->setChecked(false);
}

namespace {

// Blank, malformed or overflowing input gives 0, the same as a typed 0: " 12 " gives 12 and "12a"
// gives 0.
int Entero(const QLineEdit* campo) {
  bool bien = false;
  const int n = campo->text().trimmed().toInt(&bien);
  return bien ? n : 0;
}

// The dialog's answers; false when it was not closed with OK.
bool Preguntar(TMarcoSoluc* marco, bool todos, TOpcionesPortapapeles& op) {
  TFormSelecClip dialogo(marco, marco);
  if (ServiciosMarco.Traducir) ServiciosMarco.Traducir(&dialogo);
  // Hidden boxes keep their starting state, so this mode still passes Marcas true and Ident false.
  if (todos) {
    dialogo.CBMarcas->hide();
    dialogo.CBIdent->hide();
  }
  if (dialogo.exec() != QDialog::Accepted) return false;
  op.HorActual = dialogo.CBHorActual->isChecked();
  op.Desde = Entero(dialogo.EdDesde);
  op.Hasta = Entero(dialogo.EdHasta);
  std::string lista = plataforma::ACp1252(dialogo.EdAbrevHorarios->text());
  while (!lista.empty() && lista.back() == ' ') lista.pop_back();
  // Commas at both ends give every entry the same delimiters: "1A,1B " becomes ",1A,1B,". Only
  // trailing spaces are dropped; a blank field stays empty instead of becoming two commas.
  op.Abreviaturas = lista.empty() ? std::string() : "," + lista + ",";
  op.Marcas = dialogo.CBMarcas->isChecked();
  op.Ident = dialogo.CBIdent->isChecked();
  op.Dias = dialogo.CBDias->isChecked();
  op.Horas = dialogo.CBHoras->isChecked();
  return true;
}

// The IDs of the rows of the data module's table of the view's kind, in the order the
// data-entry grid shows them (its file and index), read through a cursor of its own.
std::vector<int> IdsEnOrden(const TEstadoVista& estado) {
  std::vector<int> ids;
  if (!DataMod) return ids;
  const int tipo = TipoFichas(estado.FichasVista);
  // Kind 2 is teachers and 1 groups; the last branch takes the rest as rooms, which holds because
  // Copiar has already turned away kinds other than 1 to 3.
  const TwwTable& modelo = tipo == 2 ? DataMod->TablaProf : tipo == 1 ? DataMod->TablaGrup : DataMod->TablaAula;
  plataforma::Tabla tabla(modelo.DatabaseName, modelo.TableName);
  try {
    tabla.SetIndexName(modelo.IndexName());
    tabla.Open();
    for (tabla.First(); !tabla.Eof(); tabla.Next()) ids.push_back(tabla.FieldByName("ID").AsInteger());
  } catch (const std::exception&) {
    // No table to read: nothing is selected.
  }
  tabla.Close();
  return ids;
}

void Copiar(TMarcoSoluc* marco, bool todos) {
  if (!marco) return;
  TOpcionesPortapapeles op;
  if (!Preguntar(marco, todos, op)) return;
  const TEstadoVista& estado = marco->Estado;
  // Any other kind of view ends here, with the clipboard untouched even though the dialog was
  // accepted.
  switch (TipoFichas(estado.FichasVista)) {
    case 1: CuentaBusqueda = &NumGrupos; break;
    case 2: CuentaBusqueda = &NumProfesores; break;
    case 3: CuentaBusqueda = &NumAulas; break;
    default: return;
  }
  const std::vector<int> ids = IdsEnOrden(estado);
  std::optional<std::string> texto;
  if (todos) texto = TextoVistaPortapapeles(estado, op, ids);
  else texto = TextoHorariosPortapapeles(estado, op, ids);
  // A builder that returns no value leaves the previous clipboard contents in place.
  if (texto) QGuiApplication::clipboard()->setText(DeCp1252(*texto));
}

}  // namespace

void CopiarHorariosPortapapeles(TMarcoSoluc* marco) { Copiar(marco, false); }
void CopiarVistaPortapapeles(TMarcoSoluc* marco) { Copiar(marco, true); }
