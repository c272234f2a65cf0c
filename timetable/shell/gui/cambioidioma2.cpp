/*
 * Runs the window where the user switches the language file and edits its texts section by section
 * in a grid. Edits live in the grid until AplicarCambiosIdioma writes them to the section named by
 * SeccionEditada, in the .IDI file named by NombreIdioma, and translates the open windows again.
 * The handlers for a new section or language therefore keep one order: write the grid, empty it,
 * change the target, then load. Changing the target first would put the old texts in the wrong
 * section or file. The texts to restore come from the .INI file of the same base name.
 */
#include "timetable/shell/gui/cambioidioma2.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

#include "platform/estado.h"
#include "platform/gui/ayuda.h"
#include "platform/ini.h"
#include "platform/rutas.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/escritura.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

// Set only while MCambioIdiomaClick runs the window, and null again once it has been deleted.
TFormCambioIdioma2* FormCambioIdioma2 = nullptr;
// This, and not the text of ComboBoxSecciones, says where the grid belongs: when the handler runs,
// the box already shows the new name while the rows are still those of the old section.
std::string SeccionEditada;

namespace {

// The current language file as the window last computed it.
std::string RutaIdiomaActual;

// <CarpetaInicio>\<NombreIdioma> with that extension.
std::string RutaIdioma(const char* extension) {
  return plataforma::UnirRuta(CarpetaInicio, std::string(NombreIdioma) + extension);
}


}  // namespace

// Builds the controls with their Spanish texts, lays them out and fills the lists.
// MCambioIdiomaClick translates the window after this returns.
TFormCambioIdioma2::TFormCambioIdioma2(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormCambioIdioma2"));
  plataforma::FijarContextoAyuda(this, 4006);
  setWindowTitle(DeCp1252("Cambio de idioma"));
  setWindowState(Qt::WindowMaximized);

  auto* cabecera = Nombrado(new QFrame(this), "PanelCabecera");
  cabecera->setStyleSheet(QStringLiteral(
      "#PanelCabecera { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #000080, "
      "stop:1 #6b8ed6); } QLabel { color: white; font-weight: bold; }"));
  LIdiomaActual = Componente<QLabel>(cabecera, "LIdiomaActual", "Idioma actual: ");
  labIdioma = Componente<QLabel>(cabecera, "labIdioma", "");
  MarcarTextoDatos(labIdioma);  // shows a language name, not a text of the program
  LParaCambiar =
      Componente<QLabel>(this, "LParaCambiar", "Para cambiar a otro idioma, despliege la siguiente lista:");
  ComboBoxIdiomas = Nombrado(new QComboBox(this), "ComboBoxIdiomas");
  LSelecSeccion =
      Componente<QLabel>(this, "LSelecSeccion", "Seleccione la seccion (pantalla) cuyos textos quiere cambiar:");
  ComboBoxSecciones = Nombrado(new QComboBox(this), "ComboBoxSecciones");
  // The box accepts a typed section name, but NoInsert keeps Enter from adding that name to the
  // list.
  ComboBoxSecciones->setEditable(true);
  ComboBoxSecciones->setInsertPolicy(QComboBox::NoInsert);
  BRecuperar = Nombrado(new QPushButton(DeCp1252("&Recuperar línea"), this), "BRecuperar");
  BSalir = Nombrado(new QPushButton(DeCp1252("&Salir"), this), "BSalir");
  ValueListEditor1 = Nombrado(new QTableWidget(0, 2, this), "ValueListEditor1");
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
  ValueListEditor1->setColumnWidth(0, 160);
  ValueListEditor1->setColumnWidth(1, 496);
  ValueListEditor1->horizontalHeader()->setStretchLastSection(true);

  auto* filaCabecera = new QHBoxLayout(cabecera);
  filaCabecera->addWidget(LIdiomaActual);
  filaCabecera->addWidget(labIdioma);
  filaCabecera->addStretch(1);
  auto* botones = new QHBoxLayout;
  botones->addWidget(BRecuperar);
  botones->addWidget(BSalir);
  botones->addStretch(1);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(cabecera);
  columna->addWidget(LParaCambiar);
  columna->addWidget(ComboBoxIdiomas);
  columna->addWidget(LSelecSeccion);
  columna->addWidget(ComboBoxSecciones);
  columna->addLayout(botones);
  columna->addWidget(ValueListEditor1, 1);

  // Both calls come before the connections below, so that filling the lists cannot start a handler
  // that writes files or translates windows.
  TitulosRejilla();
  FormCreate();

  // A choice from the list, or each change of the typed section name.
  connect(ComboBoxIdiomas, &QComboBox::currentIndexChanged, this,
          &TFormCambioIdioma2::ComboBoxIdiomasChange);
  connect(ComboBoxSecciones, &QComboBox::currentTextChanged, this,
          &TFormCambioIdioma2::ComboBoxSeccionesChange);
  connect(BRecuperar, &QPushButton::clicked, this, &TFormCambioIdioma2::BRecuperarClick);
  connect(BSalir, &QPushButton::clicked, this, &TFormCambioIdioma2::BSalirClick);
}

// The headers are set here and not once in the constructor, because AplicarCambiosIdioma needs
// them again in the new language. The second argument of TextoIdioma is the Spanish default.
void TFormCambioIdioma2::TitulosRejilla() {
  char elemento[100], texto[100];
  TextoIdioma("SElemento", "Elemento", elemento);
  TextoIdioma("STexto", "Texto", texto);
  ValueListEditor1->setHorizontalHeaderLabels({DeCp1252(elemento), DeCp1252(texto)});
}

void TFormCambioIdioma2::VaciarRejilla() { ValueListEditor1->setRowCount(0); }

void TFormCambioIdioma2::LlenarSecciones(const std::string& rutaIdioma) {
  // Filling an editable box changes its current text; unblocked, that would run
  // ComboBoxSeccionesChange in the middle of the refill.
  const QSignalBlocker bloqueo(ComboBoxSecciones);
  ComboBoxSecciones->clear();
  for (const std::string& seccion : plataforma::ArchivoIni(rutaIdioma).LeerSecciones())
    ComboBoxSecciones->addItem(DeCp1252(seccion));
  // Qt selects the first item added to an empty box, so the choice and the edit text are both
  // cleared. The user starts with no section chosen and the grid stays empty.
  ComboBoxSecciones->setCurrentIndex(-1);
  ComboBoxSecciones->clearEditText();
}

void TFormCambioIdioma2::FormCreate() {
  RutaIdiomaActual = RutaIdioma(".IDI");
  LlenarSecciones(RutaIdiomaActual);

  // A name longer than NombreIdioma can hold could never be chosen: such files are not
  // listed.
  const QSignalBlocker bloqueo(ComboBoxIdiomas);
  ComboBoxIdiomas->clear();
  for (const auto& archivo : plataforma::ListarCarpeta(CarpetaInicio, "*.IDI")) {
    const std::string nombre = plataforma::MinusculasCp1252(archivo.nombre);
    // Length without the four characters of the extension: "abc.idi" has 7, which leaves 3. The
    // search pattern ensures that the name ends in them, so the unsigned subtraction cannot wrap.
    const std::size_t largo = nombre.size() - 4;
    // A length equal to the array's size is refused too, since the closing zero needs one place.
    if (largo == 0 || largo >= sizeof NombreIdioma) continue;
    ComboBoxIdiomas->addItem(DeCp1252(nombre.substr(0, largo)));
  }
  labIdioma->setText(DeCp1252(NombreIdioma));
  // MatchFixedString ignores case, which matters because the list holds small letters and
  // NombreIdioma may not. With no match findText gives -1 and the box shows no choice.
  ComboBoxIdiomas->setCurrentIndex(ComboBoxIdiomas->findText(DeCp1252(NombreIdioma), Qt::MatchFixedString));
}

// Saves the rows of the grid, then refreshes the texts of every window that is open. With an empty
// grid nothing is written and it serves as a plain retranslation, as in the last step of
// ComboBoxIdiomasChange.
void TFormCambioIdioma2::AplicarCambiosIdioma() {
  RutaIdiomaActual = RutaIdioma(".IDI");
  {
    // The block ends the life of this object before the windows are translated below.
    plataforma::ArchivoIni idioma(RutaIdiomaActual);
    for (int fila = 0; fila < ValueListEditor1->rowCount(); ++fila) {
      const QTableWidgetItem* clave = ValueListEditor1->item(fila, 0);
      const QTableWidgetItem* texto = ValueListEditor1->item(fila, 1);
      if (!clave || clave->text().isEmpty()) continue;
      const std::string c = ACp1252(clave->text());
      // A row with no text item counts as an empty text, and is still written if the file holds
      // something else.
      const std::string t = texto ? ACp1252(texto->text()) : std::string();
      // Each write rewrites the file: a text the file already holds is left as it is.
      if (idioma.ExisteClave(SeccionEditada, c) && idioma.LeerCadena(SeccionEditada, c, "") == t) continue;
      // A full or read-only disk: the file keeps its texts, the user hears once which file and why.
      if (!idioma.EscribirCadena(SeccionEditada, c, t)) {
        // errno is passed on straight after the failed write, before another call can change it.
        // The loop then stops, so one full disk does not give a message for each remaining row;
        // rows written earlier stay written.
        AvisarEscrituraFallida(RutaIdiomaActual, errno, true);
        break;
      }
    }
  }

  ::TraducirFormulario(this);
  TitulosRejilla();
  ValueListEditor1->viewport()->update();

  // The main window and the frames may be absent, so each is tested before it is translated.
  if (MainForm) {
    MainForm->TraducirFormulario(MainForm);
    MainForm->ActualizarTitulo();
  }
  if (MarcoDatos) {
    ::TraducirFormulario(MarcoDatos);
    TraducirMarcoDatos(MarcoDatos);
  }
  if (HaySolucion && MarcoSoluc) {
    ::TraducirFormulario(MarcoSoluc);
    ColumnasInformes(MarcoSoluc);
  }
  CargarTitulosYDias();
  CargarPalabrasHorario();
}

// Runs for each change of the typed name, so the first letter typed already saves and empties the
// grid of the former section.
void TFormCambioIdioma2::ComboBoxSeccionesChange() {
  AplicarCambiosIdioma();
  VaciarRejilla();
  SeccionEditada = ACp1252(ComboBoxSecciones->currentText());

  const plataforma::ArchivoIni idioma(RutaIdiomaActual);
  for (const std::string& linea : idioma.LeerValoresSeccion(SeccionEditada)) {
    // The split is at the first equals sign, so a text may contain others: "A=b=c" gives the key
    // "A" and the text "b=c".
    const std::size_t igual = linea.find('=');
    const int fila = ValueListEditor1->rowCount();
    ValueListEditor1->insertRow(fila);
    auto* clave = new QTableWidgetItem(DeCp1252(linea.substr(0, igual)));
    // The key is locked because AplicarCambiosIdioma writes under whatever this cell holds; a
    // changed key would create a new entry instead of altering the old one.
    clave->setFlags(clave->flags() & ~Qt::ItemIsEditable);
    ValueListEditor1->setItem(fila, 0, clave);
    ValueListEditor1->setItem(fila, 1, new QTableWidgetItem(DeCp1252(linea.substr(igual + 1))));
  }
  ValueListEditor1->viewport()->update();
}

void TFormCambioIdioma2::ComboBoxIdiomasChange() {
  // Must come before NombreIdioma changes, as the path of the file to write is computed from it.
  AplicarCambiosIdioma();
  VaciarRejilla();
  const std::string idioma = ACp1252(ComboBoxIdiomas->currentText());
  std::strncpy(NombreIdioma, idioma.c_str(), sizeof NombreIdioma - 1);
  // strncpy adds no closing zero when the name fills the space it is given.
  NombreIdioma[sizeof NombreIdioma - 1] = '\0';
  labIdioma->setText(DeCp1252(NombreIdioma));
  if (MainForm) MainForm->AbrirArchivoIdioma();
  RutaIdiomaActual = RutaIdioma(".IDI");
  LlenarSecciones(RutaIdiomaActual);
  // The grid is empty by now, so this writes no rows and just shows the windows in the new
  // language.
  AplicarCambiosIdioma();
}

void TFormCambioIdioma2::BRecuperarClick() {
  const int fila = ValueListEditor1->currentRow();
  // currentRow is -1 when no row is current, for example just after the grid was emptied.
  if (fila < 0 || fila >= ValueListEditor1->rowCount()) return;
  const QTableWidgetItem* clave = ValueListEditor1->item(fila, 0);
  if (!clave) return;
  const plataforma::ArchivoIni original(RutaIdioma(".INI"));
  const std::string texto = original.LeerCadena(SeccionEditada, ACp1252(clave->text()), "");
  if (QTableWidgetItem* celda = ValueListEditor1->item(fila, 1)) celda->setText(DeCp1252(texto));
  else ValueListEditor1->setItem(fila, 1, new QTableWidgetItem(DeCp1252(texto)));
}

// Saves the pending rows and the configuration before closing. The inner block destroys the
// Ocupado object before done ends the dialog; the second configuration call is made only with data
// open.
void TFormCambioIdioma2::BSalirClick() {
  {
    const plataforma::Ocupado reloj;
    AplicarCambiosIdioma();
    SalvarConfiguracion(1, CarpetaInicio);
    if (HayDatos) SalvarConfiguracion(2);
  }
  done(2);
}

void TMainForm::MCambioIdiomaClick() {
  FormCambioIdioma2 = new TFormCambioIdioma2(this);
  TraducirFormulario(FormCambioIdioma2);
  // exec returns when the window closes, and its result is not used. The window is deleted here
  // rather than left to its owner, so a new one is built at each opening.
  FormCambioIdioma2->exec();
  delete FormCambioIdioma2;
  FormCambioIdioma2 = nullptr;
}
