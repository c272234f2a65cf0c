/*
 * Runs the program as numbered steps from a bar that stays on top of the other windows. A button
 * or menu item calls IrAPaso, which closes the current step with SalirPaso, lets the guards turn
 * the target back to step 1 or 2, and opens the result with EntrarPaso. Paso tells SalirPaso which
 * window to free, so it must keep the old step until that call is over. The windows are reached
 * through global pointers that are set to null when a window is freed. The line menu acts on
 * whatever table TablaActual points to.
 */
#include "grupos/data/gui/controla.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QScreen>

#include <algorithm>

#include <type_traits>

#include "grupos/data/carpetas.h"
#include "grupos/data/gui/datos.h"
#include "grupos/data/gui/editores_form.h"
#include "grupos/data/gui/exportar_form.h"
#include "grupos/data/gui/listados_form.h"
#include "grupos/data/tablas.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/colocacion_ventana.h"
#include "platform/gui/componentes.h"
#include "platform/rutas.h"
#include "platform/texto.h"

using plataforma::Componente;
using plataforma::DeCp1252;

// Factory for the window of step 5; while it is empty, that step shows no window.
std::function<QWidget*(TControlaForm* dueno)> CrearTiposForm;

TControlaForm* ControlaForm = nullptr;
TDatosForm* DatosForm = nullptr;
TCursosForm* CursosForm = nullptr;
TAlumForm* AlumForm = nullptr;
TAsigCurForm* AsigCurForm = nullptr;
// Kept as a plain QWidget because the factory returns no more specific type.
QWidget* TiposForm = nullptr;
TExportarForm* ExportarForm = nullptr;
TNomAsgForm* NomAsgForm = nullptr;
TProfesForm* ProfesForm = nullptr;
TGrupForm* GrupForm = nullptr;
TAulasForm* AulasForm = nullptr;
TSelecListadosForm* SelecListadosForm = nullptr;
TListadosForm* ListadosForm = nullptr;
TListadosbForm* ListadosbForm = nullptr;

namespace {

// Left edges of the five buttons, used both when they are created and when Colapsar moves them.
constexpr int kXBotones[] = {9, 102, 195, 288, 382};

// Setting the pointer to null makes a second call harmless, as deleting null does nothing.
template <typename T>
void Liberar(T*& ventana) {
  delete ventana;
  ventana = nullptr;
}

// A window shown without blocking: closed (it saves its work) and freed.
template <typename T>
void CerrarYLiberar(T*& ventana) {
  // A step can be left without its window ever having been made, for example step 5 without a
  // factory.
  if (!ventana) return;
  ventana->close();
  // Decided at compile time, because a plain QWidget such as TiposForm has no Cerrar to call.
  if constexpr (std::is_base_of_v<TEditorGrupos, T>) ventana->Cerrar();
  Liberar(ventana);
}

// The pointer is set before show(), so handlers that run while the window appears can already use
// it; the window's own constructor cannot.
template <typename T>
void CrearYMostrar(T*& ventana, TControlaForm* dueno) {
  ventana = new T(dueno);
  ventana->show();
}

QAction* Accion(QMenu* menu, const char* nombre, const char* titulo) {
  QAction* a = menu->addAction(DeCp1252(titulo));
  a->setObjectName(QString::fromLatin1(nombre));
  return a;
}

}  // namespace

// Puts a window directly under the collapsed bar and, where asked, stretches it to the free height
// or width of the screen. A dimension that is not stretched keeps its current value.
void ColocarBajoBarra(QWidget* ventana, bool altoPantalla, bool anchoPantalla) {
  QScreen* p = ventana->screen();
  if (!p) return;
  // The bar is 61 pixels high at the top: the window's frame starts on its last line, or
  // on the last line of the bar's frame (as the window manager draws it, also before it
  // has told it).
  const QRect libre = p->availableGeometry();
  const QMargins marco = plataforma::MarcoDeVentana(ventana);
  const int arriba = std::max(libre.top() + 60, plataforma::AreaLibre(ventana).top() - 1);
  plataforma::MoverMarcoA(ventana, QPoint(libre.left(), arriba));
  // resize() takes the size without the frame, so the frame's margins are taken off the room
  // available.
  const int ancho = anchoPantalla ? libre.width() - marco.left() - marco.right() : ventana->width();
  const int altoMarco = std::min(p->geometry().height() - 85, libre.bottom() + 1 - arriba);
  ventana->resize(ancho, altoPantalla ? altoMarco - marco.top() - marco.bottom() : ventana->height());
}

void ColocarFueraDeLaBarra(QWidget* ventana, const QPoint& esquina) {
  const QRect sitio = plataforma::DentroDelArea(plataforma::AreaLibre(ventana), esquina, ventana->size(),
                                                plataforma::MarcoDeVentana(ventana));
  // The window is resized only when the fitted rectangle differs from its present size.
  if (sitio.size() != ventana->size()) ventana->resize(sitio.size());
  plataforma::MoverMarcoA(ventana, sitio.topLeft());
}

// Makes the whole text visible without scroll bars, either by raising the box's minimum size or,
// with encoger, by reducing the font until the text fits the box as it is. Wrapping is off, so
// each line of the text takes exactly one line on screen and the longest one sets the width.
void TextoEntero(QPlainTextEdit* cuadro, bool encoger) {
  cuadro->setLineWrapMode(QPlainTextEdit::NoWrap);
  cuadro->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  cuadro->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const QStringList lineas = cuadro->toPlainText().split(QLatin1Char('\n'));
  // The frame, the document's margin on both sides and the room of the text cursor.
  const int margen = 2 * (cuadro->frameWidth() + static_cast<int>(cuadro->document()->documentMargin())) + 4;
  auto necesita = [&](const QFont& fuente) {
    const QFontMetrics medida(fuente);
    int ancho = 0;
    for (const QString& l : lineas) ancho = std::max(ancho, medida.horizontalAdvance(l));
    return QSize(ancho + margen, static_cast<int>(lineas.size()) * medida.lineSpacing() + margen);
  };
  if (!encoger) {
    cuadro->setMinimumSize(necesita(cuadro->font()));
    return;
  }
  QFont fuente = cuadro->font();
  // The size comes from QFontInfo because QFont::pixelSize() is -1 for a font set in points. The
  // loop stops at the first size that fits; if none does, the text stays at 7 pixels.
  for (int px = QFontInfo(fuente).pixelSize(); px > 6; --px) {
    fuente.setPixelSize(px);
    const QSize n = necesita(fuente);
    if (n.width() <= cuadro->width() && n.height() <= cuadro->height()) break;
  }
  cuadro->setFont(fuente);
}

TControlaForm::TControlaForm(QWidget* padre) : QWidget(padre, Qt::Window | Qt::WindowStaysOnTopHint) {
  ControlaForm = this;
  setObjectName(QStringLiteral("ControlaForm"));
  plataforma::FijarContextoAyuda(this, 2000);
  setWindowTitle(DeCp1252("Organizador de grupos"));
  resize(480, 234);
  // The gradient panel that fills the bar.
  setAutoFillBackground(true);
  // The selector limits the gradient to the bar itself, and the labels have a transparent
  // background to let it show through.
  setStyleSheet(QStringLiteral(
      "TControlaForm { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8080FF, stop:1 #C0DCC0); }"));

  QFont grande(QStringLiteral("Arial"));
  grande.setPixelSize(48);
  LabTemporix = Componente<QLabel>(this, "LabTemporix", "Temporix Q11");
  LabTemporix->setFont(grande);
  LabTemporix->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
  LabTemporix->setGeometry(9, 4, 460, 56);
  QFont mediana(QStringLiteral("Arial"));
  mediana.setPixelSize(20);
  LabVersion = Componente<QLabel>(this, "LabVersion", "Organizador de Grupos Versión 11.00 ");
  LabVersion->setFont(mediana);
  LabVersion->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
  LabVersion->setGeometry(9, 62, 460, 26);
  Memo1 = plataforma::Nombrado(new QPlainTextEdit(this), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setStyleSheet(QStringLiteral("background: #FFFF80;"));
  Memo1->setPlainText(DeCp1252(
      "Esta aplicación sirve para organizar grupos de alumnos partiendo de los datos \n"
      "proporcionados por una Gestión de Centros de Enseñanza.\n"
      "\n"
      "Para comenzar, pulse \"Siguiente\"."));
  Memo1->setGeometry(9, 92, 458, 72);
  // Must come after setGeometry, since the font is fitted to the box's current width and height.
  TextoEntero(Memo1, true);

  QFont negrita(QStringLiteral("Arial"));
  negrita.setPixelSize(12);
  negrita.setBold(true);
  // These three arrays and kXBotones are matched by position, so a new or moved button has to
  // change in all of them.
  QPushButton** botones[] = {&BAnterior, &BSiguiente, &BIrA, &BAyuda, &BSalir};
  const char* nombres[] = {"BAnterior", "BSiguiente", "BIrA", "BAyuda", "BSalir"};
  const char* titulos[] = {"&Anterior", "&Siguiente", "&Ir a ...", "&Ayuda", "&Salir"};
  for (int i = 0; i < 5; ++i) {
    *botones[i] = Componente<QPushButton>(this, nombres[i], titulos[i]);
    (*botones[i])->setFont(negrita);
    (*botones[i])->setGeometry(kXBotones[i], 170, 85, 24);
  }
  connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
  connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
  connect(BIrA, &QPushButton::clicked, this, [this] { BIrAClick(); });
  connect(BAyuda, &QPushButton::clicked, this, [this] { BAyudaClick(); });
  connect(BSalir, &QPushButton::clicked, this, [this] { Salir1Click(); });

  PopupMenuControla = plataforma::Nombrado(new QMenu(this), "PopupMenuControla");
  // The items that go to a step, with the guards they apply.
  struct ItemPaso {
    QAction** accion;
    const char* nombre;
    const char* titulo;
    int paso;
    Guardia guardia;
  };
  // The number in a title is not always the step: "6 - Exportar" goes to step 7, because step 6
  // shows the students window again.
  const ItemPaso items[] = {
      {&MIDatos, "MIDatos", "&1 - Abrir o importar datos", 1, Guardia::Ninguna},
      {&MISelecCurso, "MISelecCurso", "&2 - Seleccionar curso", 2, Guardia::Carpeta},
      {&MIAlumnos, "MIAlumnos", "&3 - Alumnos", 3, Guardia::CarpetaYCurso},
      {&MIAsiCur, "MIAsiCur", "&4 - Asignaturas del curso", 4, Guardia::CarpetaYCurso},
      {&MITipos, "MITipos", "&5 - Organizar los grupos", 5, Guardia::CarpetaYCurso},
      {&MIExportar, "MIExportar", "6 - Exportar", 7, Guardia::Carpeta},
      {nullptr, "N1", "-", 0, Guardia::Ninguna},
      {&Nombresdelasasignaturas1, "Nombresdelasasignaturas1", "Nombres de las &asignaturas", 20, Guardia::Carpeta},
      {&Profesores1, "Profesores1", "&Profesores", 21, Guardia::Carpeta},
      {&Grupos1, "Grupos1", "&Grupos", 22, Guardia::Carpeta},
      {&Aulas1, "Aulas1", "&Aulas", 23, Guardia::Carpeta},
      {&ListadosAlumnos, "ListadosAlumnos", "Listados de alumnos", 24, Guardia::Carpeta},
  };
  for (const ItemPaso& item : items) {
    // An entry without an action stands for a separator.
    if (!item.accion) {
      PopupMenuControla->addSeparator()->setObjectName(QString::fromLatin1(item.nombre));
      continue;
    }
    *item.accion = Accion(PopupMenuControla, item.nombre, item.titulo);
    // The item is captured by value, as the array is gone once the constructor ends.
    connect(*item.accion, &QAction::triggered, this, [this, item] { IrAPaso(item.paso, item.guardia); });
  }
  Salvardatoscomo1 = Accion(PopupMenuControla, "Salvardatoscomo1", "Salvar datos &como");
  connect(Salvardatoscomo1, &QAction::triggered, this, [this] { Salvardatoscomo1Click(); });
  Salir1 = Accion(PopupMenuControla, "Salir1", "&Salir");
  connect(Salir1, &QAction::triggered, this, [this] { Salir1Click(); });

  PopupMenu1 = plataforma::Nombrado(new QMenu(this), "PopupMenu1");
  Inserta = Accion(PopupMenu1, "Inserta", "&Insertar línea");
  Inserta->setShortcut(QKeySequence(Qt::Key_Insert));
  connect(Inserta, &QAction::triggered, this, [this] { InsertarLinea(); });
  Suprime = Accion(PopupMenu1, "Suprime", "&Suprimir línea");
  Suprime->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(Suprime, &QAction::triggered, this, [this] { SuprimirLinea(); });
  Recupera = Accion(PopupMenu1, "Recupera", "&Recuperar línea");
  Recupera->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(Recupera, &QAction::triggered, this, [this] { RecuperarLinea(); });

  FormCreate();
}

// Freeing the windows in this body, before QWidget deletes its children, means that their closing
// code still finds the bar and its state whole.
TControlaForm::~TControlaForm() {
  // The windows it owns go with it; their tables are closed first.
  CerrarYLiberar(CursosForm);
  CerrarYLiberar(AlumForm);
  CerrarYLiberar(AsigCurForm);
  CerrarYLiberar(TiposForm);
  CerrarYLiberar(NomAsgForm);
  CerrarYLiberar(ProfesForm);
  CerrarYLiberar(GrupForm);
  CerrarYLiberar(AulasForm);
  Liberar(ListadosForm);
  Liberar(ListadosbForm);
  // Cleared only if it still points here, so that another bar created meanwhile keeps its pointer.
  if (ControlaForm == this) ControlaForm = nullptr;
}

void TControlaForm::FormCreate() {
  CarpetaPrograma = plataforma::CarpetaActual() + "\\";
  // Set directly and not through IrAPaso, so EntrarPaso does not run and the bar keeps the open
  // layout the constructor gave it.
  Paso = 0;
  plataforma::FijarArchivoAyuda(plataforma::UnirRuta(CarpetaPrograma, "temporixq8.chm"));
}

// Returns the bar to the top left corner whenever it is activated; ColocarBajoBarra counts on
// finding it at the top.
void TControlaForm::FormActivate() { plataforma::MoverMarcoA(this, QPoint(0, 0)); }

bool TControlaForm::event(QEvent* evento) {
  if (evento->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(evento);
}

void TControlaForm::closeEvent(QCloseEvent* evento) {
  QWidget::closeEvent(evento);
  // Closing the bar ends the program, whether by its frame, the "Salir" button or the menu item,
  // since the last two call close().
  QCoreApplication::quit();
}

// Both buttons apply the full guard. "Siguiente" on step 2 with no course chosen aims at 3, gives
// the warning and opens step 2 again.
void TControlaForm::BSiguienteClick() { IrAPaso(PasoSiguiente(Paso), Guardia::CarpetaYCurso); }
void TControlaForm::BAnteriorClick() { IrAPaso(PasoAnterior(Paso), Guardia::CarpetaYCurso); }
void TControlaForm::BIrAClick() { PopupMenuControla->popup(QPoint(100, 100)); }
void TControlaForm::BAyudaClick() { plataforma::AbrirAyuda(plataforma::ArchivoAyudaAplicacion(), 2000); }
void TControlaForm::Salir1Click() { close(); }

// The order matters: SalirPaso needs the old Paso, while the guards read the new one. The course
// is checked only when there is a data folder, so at most one of the two warnings appears here.
void TControlaForm::IrAPaso(int paso, Guardia guardia) {
  SalirPaso();
  Paso = paso;
  if (guardia != Guardia::Ninguna) {
    if (!HayCarpetaDatos()) Paso = 1;
    else if (guardia == Guardia::CarpetaYCurso && Paso > 2 && !HayCurso()) Paso = 2;
  }
  // Steps 1 and 7 move on by themselves from inside this call, so Paso may no longer be the
  // requested step when it returns.
  EntrarPaso();
}

bool TControlaForm::HayCarpetaDatos() {
  // Step 1 is let through without a folder because it is where one is chosen.
  if (Paso == 1 || !CarpetaActual.empty()) return true;
  AvisoAtencion("Antes de continuar debe importar o seleccionar una carpeta de datos");
  return false;
}

bool TControlaForm::HayCurso() {
  if (!TNCActual.empty()) return true;
  AvisoAtencion("Antes de continuar debe seleccionar un Curso");
  return false;
}

// Switches between the open bar of step 0, 230 pixels high with the buttons at 170, and the strip
// of the other steps, 61 high with the buttons at 2. ColocarBajoBarra relies on that 61.
void TControlaForm::Colapsar(bool abierta) {
  LabTemporix->setVisible(abierta);
  LabVersion->setVisible(abierta);
  Memo1->setVisible(abierta);
  for (int i = 0; QPushButton* b : {BAnterior, BSiguiente, BIrA, BAyuda, BSalir})
    b->setGeometry(kXBotones[i++], abierta ? 170 : 2, 85, 24);
  plataforma::MoverMarcoA(this, QPoint(0, 0));
  resize(width(), abierta ? 230 : 61);
}

// Frees what EntrarPaso opened for the same step, so a step added to one switch needs its case in
// the other. Steps 1 and 7 are dialogs whose exec() has already returned and are just deleted; the
// editors are closed first so that they save.
void TControlaForm::SalirPaso() {
  switch (Paso) {
    case 0: Colapsar(false); break;
    case 1: Liberar(DatosForm); break;
    case 2: CerrarYLiberar(CursosForm); break;
    case 3: case 6: CerrarYLiberar(AlumForm); break;
    case 4: CerrarYLiberar(AsigCurForm); break;
    case 5: CerrarYLiberar(TiposForm); break;
    case 7: Liberar(ExportarForm); break;
    case 20: CerrarYLiberar(NomAsgForm); break;
    case 21: CerrarYLiberar(ProfesForm); break;
    case 22: CerrarYLiberar(GrupForm); break;
    case 23: CerrarYLiberar(AulasForm); break;
    case 24:
      // The check box tells which listing was opened, so the selection dialog is freed last. After
      // a cancelled dialog both listing pointers are null and nothing happens here.
      if (SelecListadosForm && SelecListadosForm->CBSepararGrupos->isChecked()) Liberar(ListadosbForm);
      else Liberar(ListadosForm);
      Liberar(SelecListadosForm);
      break;
    default: break;
  }
}

void TControlaForm::EntrarPaso() {
  switch (Paso) {
    case 0: Colapsar(true); break;
    case 1:
      // The dialog object outlives exec() and is freed by the SalirPaso of the next change of
      // step.
      DatosForm = new TDatosForm(this);
      // Cancelled with no data folder yet: back to the start, instead of the warning and
      // this same dialog again.
      if (DatosForm->exec() != QDialog::Accepted && CarpetaActual.empty()) {
        IrAPaso(0, Guardia::Ninguna);
        break;
      }
      // Also reached when the dialog is cancelled with a folder already open; either way the
      // program goes on to step 2.
      AsegurarIndicesAlum(CarpetaActual);
      BSiguienteClick();
      break;
    case 2: CrearYMostrar(CursosForm, this); break;
    case 3: case 6: CrearYMostrar(AlumForm, this); break;
    case 4: CrearYMostrar(AsigCurForm, this); break;
    case 5:
      // The assignment inside the condition is intended: a factory that returns null leaves the
      // step without a window.
      if (CrearTiposForm && (TiposForm = CrearTiposForm(this))) TiposForm->show();
      break;
    case 7:
      ExportarForm = new TExportarForm(this);
      ExportarForm->exec();
      // From 7 this goes back to 6, the students window; when no course is chosen, the guard warns
      // and turns it into step 2.
      BAnteriorClick();
      break;
    case 20: CrearYMostrar(NomAsgForm, this); break;
    case 21: CrearYMostrar(ProfesForm, this); break;
    case 22: CrearYMostrar(GrupForm, this); break;
    case 23: CrearYMostrar(AulasForm, this); break;
    case 24:
      // Both start as null, so that SalirPaso has no listing to free if the dialog is cancelled.
      ListadosForm = nullptr;
      ListadosbForm = nullptr;
      SelecListadosForm = new TSelecListadosForm(this);
      // On cancel the program stays in step 24 with only the bar in view until another step is
      // chosen.
      if (SelecListadosForm->exec() != QDialog::Accepted) break;
      if (SelecListadosForm->CBSepararGrupos->isChecked()) {
        ListadosbForm = new TListadosbForm(this);
        ListadosbForm->QR.VistaPrevia(this);
      } else {
        ListadosForm = new TListadosForm(this);
        ListadosForm->QR.VistaPrevia(this);
      }
      break;
    default: break;
  }
}

void TControlaForm::InsertarLinea() {
  if (!TablaActual || !TablaActual->Active()) return;
  // N is read before Insert(), because afterwards the current row is the new one. An empty table
  // gives 0.
  NLinea = TablaActual->IsEmpty() ? 0 : TablaActual->FieldByName("N").AsInteger();
  TablaActual->Insert();
}

void TControlaForm::SuprimirLinea() {
  if (!TablaActual || !TablaActual->Active()) return;
  // The menu item follows the result, so it is disabled after an attempt on a table without rows.
  Recupera->setEnabled(Deposito.SuprimirLinea(*TablaActual));
}

void TControlaForm::RecuperarLinea() {
  if (!TablaActual || !TablaActual->Active() || !Deposito.HayLinea()) return;
  // In an empty table there is no row to read, so NLinea keeps its last value.
  if (!TablaActual->IsEmpty()) NLinea = TablaActual->FieldByName("N").AsInteger();
  Deposito.RecuperarLinea(*TablaActual, NLinea);
}

void TControlaForm::Salvardatoscomo1Click() {
  const std::string nueva = PedirCarpetaCopia(*this);
  if (nueva.empty()) return;
  // The step is left before copying so that its editor saves and closes its tables first. Paso
  // does not change, so EntrarPaso opens the same step again, also when the copy fails; only the
  // title depends on success.
  SalirPaso();
  if (CopiarDatosA(*this, nueva)) setWindowTitle(DeCp1252("Datos [" + RutaDatos + "] " + CursoActual));
  EntrarPaso();
}
