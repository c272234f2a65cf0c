// The merge wizard.
#include "timetable/shell/gui/asistente_fusion.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/gui/ayuda.h"
#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/rutas.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/tables/modulo.h"

using plataforma::DeCp1252;
using plataforma::Nombrado;

TFormAsistenteFundirHorarios* FormAsistenteFundirHorarios = nullptr;

namespace {

// Created without a parent: the page takes ownership when the label is added to its layout.
// Wrapping is on by default, so a text that must stay on one line has to switch it off.
QLabel* Etiqueta(const char* nombre, const char* texto) {
  QLabel* l = plataforma::Componente<QLabel>(nullptr, nombre, texto);
  l->setWordWrap(true);
  return l;
}
QPushButton* Boton(const char* nombre, const char* texto) {
  return plataforma::Componente<QPushButton>(nullptr, nombre, texto);
}

}  // namespace

// Creates the three pages and the button row once; moving between steps only changes which page is
// visible. MostrarPaso comes last because it uses the pages, labels and boxes made before it.
TFormAsistenteFundirHorarios::TFormAsistenteFundirHorarios(QWidget* owner) : QDialog(owner) {
  setObjectName(DeCp1252("FormAsistenteFundirHorarios"));
  MarcarFormulario(this);
  setWindowTitle(DeCp1252("Asistente para combinar horarios"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  auto* capa = new QVBoxLayout(this);

  Draw3D1 = Nombrado(new QWidget, "Draw3D1");
  // The texts that wrap stand in a column of their own, above and below the grid: a grid
  // gives a wrapping text that spans columns less height than it needs.
  auto* t1 = new QVBoxLayout(Draw3D1);
  auto* c1 = new QGridLayout;
  t1->addWidget(Etiqueta("LTexto11", "Seleccione los horarios que quiere combinar"));
  t1->addWidget(Etiqueta("LTexto12",
                         "Los horarios deben haber sido confeccionados con Temporix Q6 o versiones "
                         "posteriores. Si han sido realizados con alguna versión anterior,  pueden ser "
                         "cargados y salvados de  nuevo con esta versión."));
  t1->addLayout(c1);
  BHorario1 = Boton("BHorario1", "&Horario &1");
  BHorario2 = Boton("BHorario2", "&Horario &2");
  LHorario11 = Etiqueta("LHorario11", "");
  LHorario12 = Etiqueta("LHorario12", "");
  // A chosen file's path stays on one line: the page widens for it (up to the screen) and
  // the texts above wrap at that width. A grid gives a wrapped path less height than it
  // needs.
  for (QLabel* ruta : {LHorario11, LHorario12}) ruta->setWordWrap(false);
  c1->addWidget(BHorario1, 2, 0);
  c1->addWidget(LHorario11, 2, 1);
  c1->addWidget(BHorario2, 3, 0);
  c1->addWidget(LHorario12, 3, 1);

  Draw3D2 = Nombrado(new QWidget, "Draw3D2");
  auto* t2 = new QVBoxLayout(Draw3D2);
  auto* c2 = new QGridLayout;
  t2->addWidget(Etiqueta("LTexto21",
                         "Compruebe o modifique las horas de comienzo. Tenga en cuenta que se perderán  "
                         "las horas por encima de la nº 20."));
  t2->addLayout(c2);
  c2->addWidget(Etiqueta("LHorario", "Horario"), 1, 0);
  c2->addWidget(Etiqueta("LHoras", "Horas"), 1, 1);
  c2->addWidget(Etiqueta("LComienzo", "Comienzo"), 1, 2);
  LHorario21 = Etiqueta("LHorario21", "");
  LHorario22 = Etiqueta("LHorario22", "");
  LnHoras1 = Etiqueta("LnHoras1", "");
  LnHoras2 = Etiqueta("LnHoras2", "");
  EdCom1 = Nombrado(new QLineEdit, "EdCom1");
  EdCom2 = Nombrado(new QLineEdit, "EdCom2");
  c2->addWidget(LHorario21, 2, 0);
  c2->addWidget(LnHoras1, 2, 1);
  c2->addWidget(EdCom1, 2, 2);
  c2->addWidget(LHorario22, 3, 0);
  c2->addWidget(LnHoras2, 3, 1);
  c2->addWidget(EdCom2, 3, 2);
  c2->addWidget(Etiqueta("LHorComb", "Horario combinado"), 4, 0);
  c2->addWidget(Etiqueta("LComienzoHorComb", "Comienzo"), 4, 1);
  LComHor = Etiqueta("LComHor", "");
  c2->addWidget(LComHor, 4, 2);
  c2->addWidget(Etiqueta("LFinalHorComb", "Final"), 5, 1);
  LFinHor = Etiqueta("LFinHor", "");
  c2->addWidget(LFinHor, 5, 2);
  t2->addWidget(Etiqueta("LTexto22",
                         "Si coinciden conexiones en los dos horarios, se cambiarán los números de las "
                         "del segundo ."));

  Draw3D3 = Nombrado(new QWidget, "Draw3D3");
  (new QVBoxLayout(Draw3D3))->addWidget(Etiqueta("LTexto3", "Combinando horarios"));

  // All three pages share one layout. A hidden page takes no room in it, so the window can be
  // sized for the one on view.
  for (QWidget* pagina : {Draw3D1, Draw3D2, Draw3D3}) capa->addWidget(pagina);
  auto* abajo = Nombrado(new QWidget, "Panel1");
  auto* botones = new QHBoxLayout(abajo);
  LTitulo = Etiqueta("LTitulo", "Asistente para combinar horarios");
  LTitulo->setAlignment(Qt::AlignCenter);
  BAnterior = Boton("BAnterior", "&Anterior");
  BSiguiente = Boton("BSiguiente", "&Siguiente");
  BAyuda = Boton("BAyuda", "A&yuda");
  BCerrar = Boton("BCerrar", "&Cerrar");
  botones->addWidget(LTitulo, 1);
  for (QPushButton* b : {BAnterior, BSiguiente, BAyuda, BCerrar}) botones->addWidget(b);
  capa->addWidget(abajo);

  connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BSiguienteClick);
  connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BAnteriorClick);
  connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BCerrarClick);
  plataforma::FijarContextoAyuda(BAyuda, 10004);
  plataforma::BotonAyuda(BAyuda);
  // One handler serves both buttons, so the button is passed along to tell which file is being
  // chosen.
  for (QPushButton* b : {BHorario1, BHorario2})
    connect(b, &QPushButton::clicked, this, [this, b] { BHorario1Click(b); });
  // textEdited fires only for the user's typing. With textChanged, the setText calls in
  // PasoComprobar and EdComChange would run the handler again with half the values set.
  for (QLineEdit* e : {EdCom1, EdCom2})
    connect(e, &QLineEdit::textEdited, this, &TFormAsistenteFundirHorarios::EdComChange);
  MostrarPaso();
}

// The labels on the first page are the only place where the chosen paths are kept, so they must
// hold the full path and nothing else. The result is empty until a file is chosen, and a number
// other than 1 means the second file.
std::string TFormAsistenteFundirHorarios::Ruta(int archivo) const {
  return plataforma::ACp1252((archivo == 1 ? LHorario11 : LHorario12)->text());
}

void TFormAsistenteFundirHorarios::BSiguienteClick() {
  // Step 3 is the last. Reaching it starts the merge at once through MostrarPaso, with no further
  // question.
  if (Paso >= 3) return;
  ++Paso;
  MostrarPaso();
}

void TFormAsistenteFundirHorarios::BAnteriorClick() {
  if (Paso <= 1) return;
  --Paso;
  MostrarPaso();
}

void TFormAsistenteFundirHorarios::BCerrarClick() { close(); }

void TFormAsistenteFundirHorarios::BHorario1Click(QObject* Sender) {
  plataforma::PeticionArchivo peticion;
  peticion.titulo = "Seleccionar archivo";
  peticion.carpetaInicial = CarpetaDatos;
  peticion.filtro = "Archivos Tempox (*.dat)|*.dat";
  peticion.extensionDefecto = "dat";
  peticion.debeExistir = true;
  std::string ruta;
  // Cancelling the dialog keeps the file chosen earlier.
  if (!plataforma::Dialogos().AbrirArchivo(peticion, ruta)) return;
  // The object name decides, so renaming the button in the constructor means changing it here too.
  // A null Sender counts as the second button.
  const bool primero = Sender && Sender->objectName() == DeCp1252("BHorario1");
  (primero ? LHorario11 : LHorario12)->setText(DeCp1252(ruta));
  // A long path wraps: the page takes the height its texts need now.
  AjustarAlTexto();
}

void TFormAsistenteFundirHorarios::AjustarAlTexto() {
  // Not adjustSize(): it takes the height for the page's whole width and then narrows a
  // window wider than two thirds of the screen, so texts that wrap at the narrower width
  // lose their last lines. The height is taken for the width the page gets.
  QScreen* p = screen();
  const QRect libre = p ? p->availableGeometry() : QRect();
  // The space taken by the window's frame, if it has one. It is subtracted below because resize
  // sets the inner size while the screen's limit applies to the whole window.
  const QSize marco = frameGeometry().size() - size();
  QSize s = sizeHint().expandedTo(minimumSizeHint());
  // The width is limited before the height is asked for, since a narrower page wraps its texts
  // into more lines and needs more height.
  if (p) s.setWidth(qMin(s.width(), libre.width() - marco.width()));
  if (layout() && layout()->hasHeightForWidth()) s.setHeight(layout()->totalHeightForWidth(s.width()));
  if (p) s.setHeight(qMin(s.height(), libre.height() - marco.height()));
  resize(s);
  // Centres in the area free of task bars. With a free area of 1920 by 1040 at the origin and a
  // page of 600 by 400, the centres are (959, 519) and (299, 199), so the window goes to (660,
  // 320).
  if (p) move(libre.center() - rect().center());
}

// Call it after each change to the hours or starts held in Fusion; the two labels don't follow
// them by themselves.
void TFormAsistenteFundirHorarios::MostrarCombinado() {
  Fusion.CalcularCombinado();
  LComHor->setText(QString::number(Fusion.ComienzoComb));
  LFinHor->setText(QString::number(Fusion.FinalComb));
}

// Either box brings both up to date. If Comienzo2 is 7, typing 9 stores 9, typing 0 puts the 7
// back in the box, and clearing the box leaves it empty with 7 still in force.
void TFormAsistenteFundirHorarios::EdComChange() {
  int* comienzos[2] = {&Fusion.Comienzo1, &Fusion.Comienzo2};
  QLineEdit* cajas[2] = {EdCom1, EdCom2};
  for (int k = 0; k < 2; ++k) {
    bool numero = false;
    const int valor = cajas[k]->text().toInt(&numero);
    // Empty text, letters or a number too large for an int are left as typed, so the user can
    // clear the box and write another value.
    if (!numero) continue;
    if (valor < 1) cajas[k]->setText(QString::number(*comienzos[k]));
    else *comienzos[k] = valor;
  }
  // Comienzo1 is 0 until the first file's header has been accepted, and there is nothing to
  // combine before that.
  if (Fusion.Comienzo1 > 0) MostrarCombinado();
}

// The second page is filled before the window is sized, because its texts affect the size. The
// merge waits until after the sizing, so that its page is already in place while it works.
void TFormAsistenteFundirHorarios::MostrarPaso() {
  QWidget* paginas[3] = {Draw3D1, Draw3D2, Draw3D3};
  for (QWidget* p : paginas) p->hide();
  paginas[Paso - 1]->show();
  if (Paso == 2) PasoComprobar();
  // Each page has texts of its own: the wizard takes the size they need, in the screen's
  // centre.
  AjustarAlTexto();
  if (Paso == 3) PasoFundir();
}

// Runs each time the second page is shown, so going back and forward replaces any starts typed by
// the user. By default the second timetable follows the first: with 6 and 5 hours they start at 1
// and 7.
void TFormAsistenteFundirHorarios::PasoComprobar() {
  // Only the name and extension are shown here; the full paths stay in the labels of the first
  // page.
  for (auto [etiqueta, archivo] : {std::pair{LHorario21, 1}, {LHorario22, 2}}) {
    const plataforma::PartesRuta partes = plataforma::DividirRuta(Ruta(archivo));
    etiqueta->setText(DeCp1252(partes.nombre + partes.extension));
  }
  TFusion& f = Fusion;
  // Clears what an earlier pass left, so hours of a file chosen before can't enter the new sums.
  f.Horas1 = f.Horas2 = f.Comienzo1 = f.Comienzo2 = f.ArchivosComprobados = 0;
  if (ComprobarCabeceraFusion(Ruta(1), HorasLeidas)) {
    // HorasLeidas serves both files, so its value is copied before the second check uses it.
    f.Horas1 = HorasLeidas;
    f.Comienzo1 = 1;
    f.ArchivosComprobados = 1;
  } else {
    close();
  }
  if (ComprobarCabeceraFusion(Ruta(2), HorasLeidas)) {
    f.Horas2 = HorasLeidas;
    f.Comienzo2 = f.Horas1 + 1;
    f.ArchivosComprobados = 2;
  } else {
    close();
  }
  LnHoras1->setText(QString::number(f.Horas1));
  LnHoras2->setText(QString::number(f.Horas2));
  EdCom1->setText(QString::number(f.Comienzo1));
  EdCom2->setText(QString::number(f.Comienzo2));
  MostrarCombinado();
}

void TFormAsistenteFundirHorarios::PasoFundir() {
  // Paints the page at once. Fundir runs before control returns to the event loop, so an ordinary
  // update would only be drawn after the merge.
  repaint();
  // The starts aren't passed as arguments; they were stored in Fusion by the second page. Tag
  // keeps the result, where it can be read after the wizard has closed.
  Tag = Fusion.Fundir(Ruta(1), Ruta(2));
  close();
}
