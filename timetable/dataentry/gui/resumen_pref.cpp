// The preference summary tab of the data frame.
#include "timetable/dataentry/gui/resumen_pref.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/modulo.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

namespace {

QString T(const char* texto) { return DeCp1252(texto); }

// A combo's filter: cut to 4 characters, without blanks at either end.
std::string Filtro(const QComboBox* combo) {
  // The cut comes before the trimming, so leading blanks use up part of the four characters: "
  // ABCD" becomes "  AB" and then "AB". Converting first makes the cut count single-byte
  // characters.
  std::string t = plataforma::ACp1252(combo->currentText()).substr(0, 4);
  const auto inicio = t.find_first_not_of(' ');
  if (inicio == std::string::npos) return {};
  return t.substr(inicio, t.find_last_not_of(' ') - inicio + 1);
}

// The codes a combo offers: the ABREV of every row of a list table, in its order.
void Llenar(QComboBox* combo, const TwwTable& lista) {
  // Clearing the combo also loses the text in its edit field, so it is kept here and put back at
  // the end.
  const QString texto = combo->currentText();
  combo->clear();
  combo->addItem(QStringLiteral("*"));
  try {
    // A table object of its own reads the list, so the current row of the shared one does not
    // move.
    plataforma::Tabla t(lista.DatabaseName, lista.TableName);
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      const QString codigo = DeCp1252(t.FieldByName("ABREV").AsString()).trimmed();
      // Blank codes and those already offered are left out, so each code appears once.
      if (!codigo.isEmpty() && combo->findText(codigo) < 0) combo->addItem(codigo);
    }
  } catch (const std::exception&) {
    // A list that cannot be read offers only the wildcard.
  }
  combo->setEditText(texto);
}

}  // namespace

// marco->TabResPref must already exist, since it becomes the parent and owner of this widget.
TResumenPref::TResumenPref(TMarcoDatos* marco) : QWidget(marco->TabResPref) {
  setObjectName(QStringLiteral("Draw3DResPref"));
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* filtros = new QHBoxLayout;
  capa->addLayout(filtros);
  auto combo = [this, filtros](const char* etiqueta, const char* nombreEtiqueta, const char* nombre) {
    filtros->addWidget(Componente<QLabel>(this, nombreEtiqueta, etiqueta));
    auto* c = Nombrado(new QComboBox(this), nombre);
    c->setEditable(true);
    // Filters may be typed freely; NoInsert keeps what is typed from joining the offered codes.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(5);
    filtros->addWidget(c);
    return c;
  };
  wwDBLookupComboDlgNomAsg1 = combo("Asig:", "LAsigResPref", "wwDBLookupComboDlgNomAsg1");
  wwDBLookupComboDlgGrupos1 = combo("Grupo:", "LGrupoResPref", "wwDBLookupComboDlgGrupos1");
  wwDBLookupComboDlgProfes1 = combo("Profesor:", "LProfResPref", "wwDBLookupComboDlgProfes1");
  wwDBLookupComboDlgAulas1 = combo("Aula:", "LAulaResPref", "wwDBLookupComboDlgAulas1");
  filtros->addStretch(1);
  // The buttons on a row of their own, so that the tab fits beside the information panel.
  auto* tipos = new QHBoxLayout;
  capa->addLayout(tipos);
  tipos->addWidget(Componente<QLabel>(this, "LPrefDe", "Preferencias de:"));
  const struct {
    QPushButton** boton;
    const char* nombre;
    const char* titulo;
  } botones[] = {{&BPrefAsig, "BPrefAsig", "Asignaturas"},
                 {&BPrefGrup, "BPrefGrup", "Grupos"},
                 {&BPrefProf, "BPrefProf", "Profesores"},
                 {&BPrefAula, "BPrefAula", "Aulas"}};
  int tag = 0;
  for (const auto& b : botones) {
    QPushButton* boton = *b.boton = Componente<QPushButton>(this, b.nombre, b.titulo);
    // The tags run from 1 to 4. BResPrefClick subtracts 1 to get the kind, which leaves 0, the
    // value of a missing tag, to mean none.
    boton->setProperty("Tag", ++tag);
    connect(boton, &QPushButton::clicked, this, [this, boton] { BResPrefClick(boton); });
    tipos->addWidget(boton);
  }
  tipos->addStretch(1);

  SGResPref = Nombrado(new QTableWidget(this), "SGResPref");
  // The grid's own first three rows and first column serve as headings, so Qt's headers are
  // hidden.
  SGResPref->horizontalHeader()->hide();
  SGResPref->verticalHeader()->hide();
  SGResPref->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGResPref->setRowCount(3);
  SGResPref->setColumnCount(1);
  capa->addWidget(SGResPref, 1);

  // A widget takes only one layout, so the tab page must not have one before this.
  auto* pagina = new QVBoxLayout(marco->TabResPref);
  pagina->setContentsMargins(2, 2, 2, 2);
  pagina->addWidget(this);
}

// Runs each time the tab is shown: it hides the side windows, refills the combos from the lists
// and sets every filter back to the wildcard.
void TResumenPref::TabResPrefShow() {
  if (ServiciosMarcoDatos.VentanaLateral)
    for (const char* nombre : {"FormDistriConex", "FormColorNomAsg", "FormInfoSesion", "FormPref"})
      if (QWidget* w = ServiciosMarcoDatos.VentanaLateral(nombre)) w->hide();
  if (!DataMod) return;
  TDataMod& d = *DataMod;
  for (TwwTable* t : {&d.TablaNomAsgList, &d.TablaProfList, &d.TablaGrupList, &d.TablaAulaList}) {
    // Each table has its own try, so one that fails to open doesn't keep the others closed.
    try {
      if (!t->Active()) t->Open();
    } catch (const std::exception&) {
    }
  }
  Llenar(wwDBLookupComboDlgNomAsg1, d.TablaNomAsgList);
  Llenar(wwDBLookupComboDlgGrupos1, d.TablaGrupList);
  Llenar(wwDBLookupComboDlgProfes1, d.TablaProfList);
  Llenar(wwDBLookupComboDlgAulas1, d.TablaAulaList);
  for (QComboBox* c : {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgProfes1,
                       wwDBLookupComboDlgAulas1})
    c->setEditText(QStringLiteral("*"));
}

// Counts the preferences of one kind under the four filters and rebuilds the whole grid from the
// result, headings included.
void TResumenPref::BResPrefClick(QObject* Sender) {
  const int tipo = (Sender ? Sender->property("Tag").toInt() : 0) - 1;
  // An unknown sender or an empty timetable leaves the grid as it was.
  if (tipo < 0 || tipo > 3 || NumDias < 1 || NumHoras < 1) return;
  const std::string s = Filtro(wwDBLookupComboDlgNomAsg1), g = Filtro(wwDBLookupComboDlgGrupos1),
                    t = Filtro(wwDBLookupComboDlgProfes1), r = Filtro(wwDBLookupComboDlgAulas1);
  // Four counts for each day and hour, two per half hour: 5 days of 6 hours need 120. The cast
  // makes the product a size_t from the first factor on.
  std::vector<int> cuentas(static_cast<std::size_t>(NumDias) * NumHoras * 4, 0);
  ResumenPreferencias(s.c_str(), g.c_str(), t.c_str(), r.c_str(), tipo, cuentas.data());

  QTableWidget* grid = SGResPref;
  QFont fuente(DeCp1252(FuenteGeneral.nombre), FuenteGeneral.tamano);
  fuente.setBold(FuenteGeneral.negrita);
  fuente.setItalic(FuenteGeneral.cursiva);
  grid->setFont(fuente);
  grid->clearContents();
  // Two columns per day plus the hour column, and three heading rows above the hours: 5 days of 6
  // hours give 11 columns and 9 rows.
  grid->setColumnCount(2 * NumDias + 1);
  grid->setRowCount(NumHoras + 3);
  const int ancho = QFontMetrics(fuente).horizontalAdvance(QStringLiteral("O0000000"));
  for (int c = 0; c < grid->columnCount(); ++c) {
    grid->setColumnWidth(c, ancho);
    // An earlier click may have hidden this column, so all are shown before the half-hour setting
    // is applied again.
    grid->setColumnHidden(c, false);
  }
  // Without half hours the second column of each day gets no width.
  if (!UsarMediasHoras)
    for (int d = 0; d < NumDias; ++d) grid->setColumnHidden(2 * d + 2, true);

  // The grid takes ownership of the item and deletes the one it replaces, so a cell may be filled
  // twice.
  auto poner = [grid](int fila, int columna, const QString& texto, bool fija) {
    auto* item = new QTableWidgetItem(texto);
    if (fija) {
      item->setBackground(grid->palette().button());
      item->setForeground(grid->palette().buttonText());
    }
    grid->setItem(fila, columna, item);
  };
  // Heading cells are all created blank first to get their colours; the texts below then replace
  // some of them.
  for (int f = 0; f < 3; ++f)
    for (int c = 0; c < grid->columnCount(); ++c) poner(f, c, QString(), true);
  for (int f = 3; f < grid->rowCount(); ++f) poner(f, 0, QString(), true);
  // Day d starts at column 2 * d + 1, so the first day is at 1 and the second at 3.
  for (int d = 0; d < NumDias; ++d) poner(0, 2 * d + 1, DeCp1252(NombresDias[d]), true);
  char texto[kLongitudMensaje];
  TextoIdioma("SHora", "Hora", texto);
  poner(1, 0, DeCp1252(texto), true);
  for (int d = 0; d < NumDias; ++d) {
    if (UsarMediasHoras) {
      poner(1, 2 * d + 1, T("1ª/2"), true);
      poner(1, 2 * d + 2, T("2ª/2"), true);
    }
    poner(2, 2 * d + 1, QStringLiteral(".p/xz"), true);
    poner(2, 2 * d + 2, QStringLiteral(".p/xz"), true);
  }
  for (int h = 0; h < NumHoras; ++h) {
    char numero[8];
    std::snprintf(numero, sizeof numero, "%2d", h + 1);
    poner(h + 3, 0, QString::fromLatin1(numero), true);
    for (int d = 0; d < NumDias; ++d) {
      // The counts lie day by day, then hour by hour: with 6 hours, d = 2 and h = 3 start at (2 *
      // 6 + 3) * 4 = 60. The first two belong to the first half hour, the others to the second.
      const int* celda = cuentas.data() + (static_cast<std::size_t>(d) * NumHoras + h) * 4;
      poner(h + 3, 2 * d + 1, QStringLiteral("%1/%2").arg(celda[0]).arg(celda[1]), false);
      // Filled even without half hours, when the column is merely hidden.
      poner(h + 3, 2 * d + 2, QStringLiteral("%1/%2").arg(celda[2]).arg(celda[3]), false);
    }
  }
}

// The tab page owns the result, so the caller must not delete it.
TResumenPref* CrearResumenPref(TMarcoDatos* marco) { return new TResumenPref(marco); }

void TabResPrefShow(TMarcoDatos* marco) {
  // The summary is looked up among the tab's children; if the tab or the summary does not exist,
  // nothing happens.
  if (auto* r = marco->TabResPref ? marco->TabResPref->findChild<TResumenPref*>() : nullptr) r->TabResPrefShow();
}
