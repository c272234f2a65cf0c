/*
 * Two dialogs add teachers or rooms in bulk through a staging table that belongs to the data
 * module, so nothing reaches the working table until OK. A shared base makes the common controls,
 * binds the navigator and grid to the staging table and handles the block and OK buttons. Each
 * derived constructor adds its own scheme rows, then calls Construir for the layout and Preparar
 * to fill and bind the table, in that order. When a block is added, the base fills the count and
 * prefixes and BloqueValores supplies what differs between teachers and rooms.
 */
#include "timetable/departments/gui/anadirprofes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/departments/gui/editores.h"
#include "timetable/model/idioma.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::BotonNavegador;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

TFormAnadirProfes* FormAnadirProfes = nullptr;
TFormAnadirAulas* FormAnadirAulas = nullptr;

namespace {

// Dereferences DataMod without a test, so callers check the pointer first or run only from a hook
// installed when it exists.
TDataMod& D() { return *DataMod; }

// The departments of Depart.dbf in DEP order.
void LlenarDepartamentos(QComboBox* lista) {
  // Without a data module the list simply stays empty.
  if (!DataMod) return;
  // A separate table object on the same file does the walk, so filling a list leaves the position
  // and index of TablaDepart alone.
  plataforma::Tabla t(D().TablaDepart.DatabaseName, D().TablaDepart.TableName);
  t.Open();
  t.SetIndexName("DEP");
  for (t.First(); !t.Eof(); t.Next()) lista->addItem(DeCp1252(t.FieldByName("DEP").AsString()));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The scheme both dialogs share

TFormAnadirEntidades::TFormAnadirEntidades(QWidget* owner, TipoAltas tipo) : QDialog(owner), tipo_(tipo) {
  // The kind chosen here fixes the object names, texts and help context. Layout and data wait for
  // the derived constructor, because its own controls do not exist yet.
  const bool profes = tipo == TipoAltas::Profesores;
  setObjectName(profes ? QStringLiteral("FormAnadirProfes") : QStringLiteral("FormAnadirAulas"));
  setWindowTitle(DeCp1252(profes ? "Añadir profesores" : "Añadir aulas"));
  plataforma::FijarContextoAyuda(this, profes ? 4005 : 4001);
  resize(820, 520);
  EdNumProf = Nombrado(new QSpinBox(this), "EdNumProf");
  EdNumProf->setRange(1, 99);
  EdNumProf->setValue(5);
  EdAbrevEmpieza = Nombrado(new QLineEdit(this), "EdAbrevEmpieza");
  EdNombreEmpieza = Nombrado(new QLineEdit(this), "EdNombreEmpieza");
  LExplica = Componente<QLabel>(this, "LExplica",
                                profes ? "Se pueden añadir bloques de profesores utilizando el esquema de la "
                                         "izquierda o escribir los profesores uno a uno."
                                       : "Se pueden añadir bloques de aulas utilizando el esquema de la izquierda "
                                         "o escribir las aulas una a una.");
  LExplica->setWordWrap(true);
  BOK = Componente<QPushButton>(this, "BOK", "&OK");
  BCancelar = Componente<QPushButton>(this, "BCancelar", "&Cancelar");
  BAnadirBloque = Componente<QPushButton>(this, "BAnadirBloque", "Añadir este bloque");
  wwDBNavigator1 = Nombrado(new plataforma::NavegadorDatos(this), "wwDBNavigator1");
  wwDBNavigator1->Mostrar({BotonNavegador::Primero, BotonNavegador::Anterior, BotonNavegador::Siguiente,
                           BotonNavegador::Ultimo, BotonNavegador::Insertar, BotonNavegador::Borrar});
  const struct {
    BotonNavegador boton;
    const char* pista;
  } pistas[] = {{BotonNavegador::Primero, "Ir a primer registro"},
                {BotonNavegador::Anterior, "Ir al registro anterior"},
                {BotonNavegador::Siguiente, "Ir a siguiente registro"},
                {BotonNavegador::Ultimo, "Ir a último registro"},
                {BotonNavegador::Insertar, "Insertar registro nuevo"},
                {BotonNavegador::Borrar, "Borrar registro actual"}};
  for (const auto& p : pistas) wwDBNavigator1->Boton(p.boton)->setToolTip(DeCp1252(p.pista));
  Rejilla = Nombrado(new plataforma::RejillaDatos(this), profes ? "DBGridProfes" : "DBGridAulas");
  // A row inserted with the navigator is stored at once, empty, so that the grid shows it;
  // OK leaves it out unless something was typed into it.
  connect(wwDBNavigator1->Boton(BotonNavegador::Insertar), &QToolButton::clicked, this, [this] {
    if (!DataMod) return;
    TwwTable& temp = TablaAltasTemp(tipo_);
    // Only a table that is really inserting is posted; otherwise the click just moves the focus to
    // ABREV. For teachers this post also fires the BeforePost hook, which can add a department to
    // Depart.dbf.
    if (temp.Active() && temp.State() == plataforma::EstadoTabla::Insercion) temp.Post();
    Rejilla->IrACampo("ABREV");
    Rejilla->setFocus();
  });
  connect(BOK, &QPushButton::clicked, this, &TFormAnadirEntidades::BOKClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(BAnadirBloque, &QPushButton::clicked, this, &TFormAnadirEntidades::BAnadirBloqueClick);
}

TFormAnadirEntidades::~TFormAnadirEntidades() {
  // The staging table is not owned by the dialog, so the grid and navigator let go of it here,
  // while both still exist; Qt deletes them later as children.
  Rejilla->EstablecerTabla(nullptr);
  wwDBNavigator1->Vincular(nullptr);
}

// The layout around the scheme, whose own rows the dialog has put in esquema before fila.
void TFormAnadirEntidades::Construir(QGridLayout* esquema, int fila) {
  // fila is the first free row of the grid and the two prefixes take fila and fila + 1: rows 2 and
  // 3 for teachers, 3 and 4 for rooms.
  esquema->addWidget(Componente<QLabel>(this, "LAbrevEmpieza", "Abreviatura empieza con:"), fila, 0);
  esquema->addWidget(EdAbrevEmpieza, fila, 1);
  esquema->addWidget(Componente<QLabel>(this, "LNombreEmpieza", "Nombre empieza con:"), fila + 1, 0);
  esquema->addWidget(EdNombreEmpieza, fila + 1, 1);
  // Built with the dialog as parent, this becomes its top layout. A widget holds only one, so
  // Construir runs once per dialog.
  auto* capa = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  arriba->addLayout(esquema);
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(LExplica);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  derecha->addLayout(botones);
  derecha->addStretch(1);
  arriba->addLayout(derecha, 1);
  capa->addLayout(arriba);
  auto* medio = new QHBoxLayout;
  medio->addWidget(wwDBNavigator1);
  medio->addWidget(BAnadirBloque);
  medio->addStretch(1);
  capa->addLayout(medio);
  capa->addWidget(Rejilla, 1);
  // Enter ends the edit of a cell; it does not press OK.
  for (QPushButton* b : {BOK, BCancelar, BAnadirBloque}) b->setAutoDefault(false);
}

// 1. Opening: the staging table holds the working rows.
void TFormAnadirEntidades::Preparar() {
  const bool profes = tipo_ == TipoAltas::Profesores;
  // The starting prefixes are set before the data module is tested, so they appear even without
  // one.
  EdNombreEmpieza->setText(DeCp1252(profes ? Idioma("SProfe", "Profesor") : Idioma("SAula", "Aula")));
  EdAbrevEmpieza->setText(DeCp1252(profes ? "Pr" : "Au"));
  if (!DataMod) return;
  try {
    // A failure is reported but does not stop the opening: the staging table is still opened and
    // bound below.
    PrepararAltas(tipo_);
  } catch (const std::exception& e) {
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
  }
  TwwTable& temp = TablaAltasTemp(tipo_);
  transferencia::Abrir(temp);
  temp.AjustarCampos();
  wwDBNavigator1->Vincular(&temp);
  // The grid shows the fields listed in the table's Columnas, in that order.
  std::vector<std::string> campos;
  for (const TColumnaRejilla& c : temp.Columnas) campos.push_back(c.campo);
  Rejilla->EstablecerTabla(&temp, campos);
}

// 3. "Añadir este bloque".
void TFormAnadirEntidades::BAnadirBloqueClick() {
  TBloqueAltas b;
  b.numero = EdNumProf->value();
  b.abrev = ACp1252(EdAbrevEmpieza->text());
  b.nombre = ACp1252(EdNombreEmpieza->text());
  // Reaches the derived dialog's version, which adds the department, or the building and capacity,
  // to the three common values.
  BloqueValores(b);
  try {
    AnadirBloqueAltas(tipo_, b);
  } catch (const std::exception& e) {
    TwwTable& temp = TablaAltasTemp(tipo_);
    // An exception can leave a record half inserted or edited. Cancel drops that pending record
    // and returns the table to browsing; this handler does not remove rows posted before the
    // failure.
    if (temp.State() != plataforma::EstadoTabla::Navegacion) temp.Cancel();
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
  }
}

// 5. OK: the staging rows into the working table; a failed write leaves the dialog open.
void TFormAnadirEntidades::BOKClick() {
  try {
    EscribirAltas(tipo_);
  } catch (const std::exception& e) {
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
    return;
  }
  // Reached only when the write did not throw, so a caller that sees Accepted knows the rows were
  // written.
  accept();
}

// ---------------------------------------------------------------------------------------
// Teachers

TFormAnadirProfes::TFormAnadirProfes(QWidget* owner) : TFormAnadirEntidades(owner, TipoAltas::Profesores) {
  // Another name for the base's grid, not a second one.
  DBGridProfes = Rejilla;
  auto* esquema = new QGridLayout;
  esquema->addWidget(Componente<QLabel>(this, "LNumProf", "Número de profesores:"), 0, 0);
  esquema->addWidget(EdNumProf, 0, 1);
  esquema->addWidget(Componente<QLabel>(this, "LDepartProf", "Departamento:"), 1, 0);
  wwDBLookupDepartProf = Nombrado(new QComboBox(this), "wwDBLookupDepartProf");
  wwDBLookupDepartProf->setEditable(true);
  wwDBLookupDepartProf->setInsertPolicy(QComboBox::NoInsert);
  LlenarDepartamentos(wwDBLookupDepartProf);
  // Filling an editable box selects its first item, so the text is cleared to start with no
  // department. This comes before the signal is connected; otherwise the change handler would
  // already run.
  wwDBLookupDepartProf->setEditText({});
  esquema->addWidget(wwDBLookupDepartProf, 1, 1);
  Construir(esquema, 2);
  connect(wwDBLookupDepartProf, &QComboBox::currentTextChanged, this, &TFormAnadirProfes::wwDBLookupDepartProfChange);
  // Only DEPART gets a drop-down editor. Its list is read from Depart.dbf each time an editor is
  // created, so departments added meanwhile appear in it.
  DBGridProfes->CrearEditor = [](const std::string& campo, QWidget* padre) -> QWidget* {
    if (campo != "DEPART") return nullptr;
    auto* lista = Nombrado(new QComboBox(padre), "wwDBLookupDepartProf2");
    lista->setEditable(true);
    LlenarDepartamentos(lista);
    return lista;
  };
  // The hook sits on a table that the dialog does not own and captures this, so the destructor
  // must remove it. It is installed before Preparar and is therefore active while the staging rows
  // are prepared.
  if (DataMod) D().TablaProfTemp.BeforePost = [this](plataforma::Tabla&) { DataSourceProfTempUpdateData(); };
  Preparar();
}

TFormAnadirProfes::~TFormAnadirProfes() {
  if (DataMod) D().TablaProfTemp.BeforePost = nullptr;
  // The global is cleared only if it still points to this dialog, so destroying one instance
  // cannot wipe the pointer to another.
  if (FormAnadirProfes == this) FormAnadirProfes = nullptr;
}

// 2. A department chosen: the prefixes follow it.
void TFormAnadirProfes::wwDBLookupDepartProfChange() {
  // Runs at every change of the text, typing included, and overwrites prefixes entered by hand.
  // "Historia" gives "Hi" and, with the default word, "Profesor Historia". In Cp1252 a character
  // is one byte, so substr(0, 2) never splits an accented letter; an empty department gives an
  // empty abbreviation prefix.
  const std::string departamento = ACp1252(wwDBLookupDepartProf->currentText());
  EdAbrevEmpieza->setText(DeCp1252(departamento.substr(0, 2)));
  EdNombreEmpieza->setText(DeCp1252(Idioma("SProfe", "Profesor") + " " + departamento));
}

// 4. The block's department, also an empty one, is listed in Depart.dbf.
void TFormAnadirProfes::DataSourceProfTempUpdateData() {
  TwwTable& depart = D().TablaDepart;
  transferencia::Abrir(depart);
  // FindKey searches by the active index, so DEP must be set first. TablaDepart keeps that index,
  // and its new position, afterwards.
  depart.SetIndexName("DEP");
  const std::string departamento = ACp1252(wwDBLookupDepartProf->currentText());
  // This runs before every post of a teacher row; once the department is found, later rows of the
  // same block add nothing.
  if (depart.FindKey({plataforma::Valor(departamento)})) return;
  depart.Append();
  depart.FieldByName("DEP").SetAsString(departamento);
  depart.Post();
}

void TFormAnadirProfes::BloqueValores(TBloqueAltas& b) const {
  b.depart = ACp1252(wwDBLookupDepartProf->currentText());
}

// ---------------------------------------------------------------------------------------
// Rooms

TFormAnadirAulas::TFormAnadirAulas(QWidget* owner) : TFormAnadirEntidades(owner, TipoAltas::Aulas) {
  DBGridAulas = Rejilla;
  auto* esquema = new QGridLayout;
  esquema->addWidget(Componente<QLabel>(this, "LNumAulas", "Número de aulas:"), 0, 0);
  esquema->addWidget(EdNumProf, 0, 1);
  esquema->addWidget(Componente<QLabel>(this, "LEdificio", "Edificio:"), 1, 0);
  EdEdificio = Nombrado(new QLineEdit(this), "EdEdificio");
  // The building is a single character at most, and may be left empty.
  EdEdificio->setMaxLength(1);
  esquema->addWidget(EdEdificio, 1, 1);
  esquema->addWidget(Componente<QLabel>(this, "LMaxAlumAula", "Máximo de alumnos por aula: "), 2, 0);
  EdMaxAlumAula = Nombrado(new QSpinBox(this), "EdMaxAlumAula");
  EdMaxAlumAula->setRange(0, 500);
  EdMaxAlumAula->setValue(40);
  esquema->addWidget(EdMaxAlumAula, 2, 1);
  Construir(esquema, 3);
  // Preparar must come before the translation, which returns without doing anything while the
  // staging table is closed.
  Preparar();
  TraducirRejillaAulas();
}

void TFormAnadirAulas::TraducirRejillaAulas() {
  if (!DataMod || !D().TablaAulaTemp.Active()) return;
  TwwTable& t = D().TablaAulaTemp;
  const struct {
    const char* campo;
    const char* clave;
    const char* defecto;
  } titulos[] = {{"ABREV", "SAbrev", "Abrev"}, {"NOMBRE", "SNombre", "Nombre"},
                 {"MAXALUM", "SNalum", "Nº~Alum"}, {"EDIFICIO", "SEdif", "Edif"}};
  // A field the table lacks is skipped. The labels live in the fields, so the grid has to refresh
  // its columns afterwards to show them.
  for (const auto& c : titulos)
    if (plataforma::Campo* campo = t.FindField(c.campo)) campo->DisplayLabel = Idioma(c.clave, c.defecto);
  DBGridAulas->ActualizarColumnas();
}

// Only the room values are set here; the count and both prefixes are already in b.
void TFormAnadirAulas::BloqueValores(TBloqueAltas& b) const {
  b.edificio = ACp1252(EdEdificio->text());
  b.maxAlum = EdMaxAlumAula->value();
}
