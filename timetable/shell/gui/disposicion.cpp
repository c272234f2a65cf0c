// Frames and layout of the main window: docking of the data frame and the solution frames,
// the three layouts, the splitters, the synchronisation check box and the general font.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolButton>

#include <cstdlib>

#include "platform/dialogos.h"
#include "platform/gui/colocacion_ventana.h"
#include "platform/texto.h"
#include "timetable/model/claves.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/ventanas/cambioidioma.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/ventanas/traducir.h"

using plataforma::ACp1252;
using plataforma::DeCp1252;

// ---------------------------------------------------------------------------------------
// Panel sizes: the panels are the panes of the two splitters.

int TMainForm::AltoPanel(QWidget* panel) const {
  // The measure depends on the panel: a height for PanelSol, but a width for PanelInfo, in spite
  // of the method's name. Both are the second pane of their splitter, hence index 1, and value
  // gives 0 if there is no such pane.
  if (panel == PanelSol) return SplitHor->sizes().value(1);
  if (panel == PanelInfo) return SplitVert->sizes().value(1);
  return panel->height();
}

void TMainForm::FijarAltoPanelSol(int alto) {
  const QList<int> tamanos = SplitHor->sizes();
  // The first pane gets what is left of the present total. With panes of 300 and 200, a height of
  // 150 gives 350 and 150; a height of 600 raises the total to 600 and gives 0 and 600, so the
  // first pane never gets a negative size.
  const int total = std::max(tamanos.value(0) + tamanos.value(1), alto);
  SplitHor->setSizes({total - alto, alto});
}

void TMainForm::FijarAnchoPanelInfo(int ancho) {
  const QList<int> tamanos = SplitVert->sizes();
  // Same division as in FijarAltoPanelSol, applied to widths.
  const int total = std::max(tamanos.value(0) + tamanos.value(1), ancho);
  SplitVert->setSizes({total - ancho, ancho});
}

namespace {

// The panel must already have a layout. Changing the parent hides a widget in Qt, so the callers
// show the frame afterwards.
void Acoplar(QWidget* marco, QWidget* panel) {
  marco->setParent(panel);
  panel->layout()->addWidget(marco);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Frames

void TMainForm::MostrarMarcoDatos(int modo) {
  // An existing frame is just brought back to the front, and modo is then ignored.
  if (MarcoDatos) {
    MarcoDatos->showNormal();
    ColocarMarcos();
    MarcoDatos->raise();
    return;
  }
  PanelSBGuardar->show();
  MenuInicio->hide();
  MenuDatos->show();
  // HayErrores is kept while the frame is built and put back before ColocarMarcos, which chooses
  // the height of the solution pane by it.
  const int errores = HayErrores;
  if (modo == 0) AsignaClav();
  Tag = modo;
  MarcoDatos = CrearMarcoDatos(this);
  if (MarcoDatos) {
    MarcarFormulario(MarcoDatos);
    TraducirFormulario(MarcoDatos);
    Acoplar(MarcoDatos, PanelDat);
  }
  HayErrores = errores;
  ColocarMarcos();
  if (MarcoDatos) {
    MarcoDatos->show();
    MarcoDatos->setFocus();
  }
}

// Opens one more solution frame at each call, in the first free slot, and makes it the current
// one. Slot 0 is docked in PanelSol; the later ones float.
void TMainForm::MostrarMarcoSoluciones() {
  if (!MarcoDatos) MostrarMarcoDatos(0);
  findChild<QMenu*>(QStringLiteral("MSoluciones"))->menuAction()->setEnabled(true);
  Item("MMarcoSoluciones")->setEnabled(true);
  Item("MExportar")->setEnabled(true);
  int i = 0;
  while (i < kMarcosSoluc && MarcoSolucEnUso[i]) ++i;
  // With all slots taken no frame is added, though the menu items above have been enabled.
  if (i == kMarcosSoluc) return;
  QWidget* marco = CrearMarcoSoluc(this);
  if (!marco) return;
  ListaMarcoSoluc[i] = marco;
  MarcarFormulario(marco);
  if (i == 0) {
    Acoplar(marco, PanelSol);
  } else {
    // Slot 1 opens at the corner of the work area, slot 2 at 20 pixels right and down from it,
    // slot 3 at 40.
    marco->setParent(this, Qt::Window | Qt::WindowStaysOnTopHint);
  }
  TraducirFormulario(marco);
  marco->setProperty("Tag", i);
  // The slot is marked only now, so a frame that could not be created leaves it free.
  MarcoSolucEnUso[i] = 1;
  MarcoSoluc = marco;
  // A floating frame opens over the work area, below the menus and the tool bar, each a
  // little further down and right than the one before.
  if (i == 0) marco->show();
  else plataforma::MostrarConMarcoEn(marco, SplitVert->mapToGlobal(QPoint(0, 0)) + QPoint(20, 20) * (i - 1));
  ResumenHorario(marco);
}

// Sets the height of the docked solution pane according to HayErrores. It leaves the layout alone
// without a data frame, or while any floating solution frame is in use.
void TMainForm::ColocarMarcos() {
  if (!MarcoDatos) return;
  for (int i = 1; i < kMarcosSoluc; ++i)
    if (MarcoSolucEnUso[i]) return;
  if (!HayErrores) {
    AltoPanelSol = AltoPanelSolNormal;
    FijarAltoPanelSol(AltoPanelSol);
  } else {
    // AltoPanelSolNormal is left untouched, so the pane regains its former height once the errors
    // are gone.
    AltoPanelSol = 0;
    FijarAltoPanelSol(0);
  }
  // The data frame places its problem splitter itself when it is shown.
}

void TMainForm::SincronizarMarcos() {
  if (!CBSincro->isChecked() || !MarcoDatos || !MarcoSoluc || HayErrores) return;
  SincronizarVista(MarcoDatos, MarcoSoluc);
}

// ---------------------------------------------------------------------------------------
// Layouts and splitters

void TMainForm::LayoutClick(QObject* Sender) {
  // The layout is chosen by the button's object name. Without a sender the name is empty: the
  // information panel is sized again and the solution pane keeps AltoPanelSol.
  const QString boton = Sender ? Sender->objectName() : QString();
  if (boton == QLatin1String("SBLayout3") && HayErrores) return;
  AnchoPanelInfo = width() - 700;
  FijarAnchoPanelInfo(AnchoPanelInfo);
  // For a window 800 high and a tool bar of 60 this is 740: SBLayout1 then gives the solution pane
  // 370, SBLayout2 gives 0 and SBLayout3 gives 660.
  const int alto = height() - PanelSBAbrir->height();
  if (boton == QLatin1String("SBLayout1")) AltoPanelSol = AltoPanelSolNormal = static_cast<int>(alto * 0.5);
  else if (boton == QLatin1String("SBLayout2")) AltoPanelSol = AltoPanelSolNormal = 0;
  else if (boton == QLatin1String("SBLayout3")) AltoPanelSol = AltoPanelSolNormal = alto - 80;
  FijarAltoPanelSol(AltoPanelSol);
  PanelSol->update();
  PanelInfo->update();
}

void TMainForm::MMarcoDatosClick() { LayoutClick(Boton("SBLayout2")); }

void TMainForm::SplitHorMoved() {
  AltoPanelSol = AltoPanel(PanelSol);
  // A height dragged while there are errors is not remembered as the normal one, which
  // ColocarMarcos uses after they are solved.
  if (!HayErrores) AltoPanelSolNormal = AltoPanelSol;
}

void TMainForm::SplitVertMoved() { AnchoPanelInfo = AltoPanel(PanelInfo); }

void TMainForm::PanelSolEnter() {
  if (MarcoDatos) ValidarDatos(MarcoDatos);
}

void TMainForm::CBSincroClick() {
  SincronizarVistas = CBSincro->isChecked() ? 1 : 0;
  // Ticking the box aligns the two frames at once; after unticking, the call returns without doing
  // anything.
  SincronizarMarcos();
}

// ---------------------------------------------------------------------------------------
// The general font

void TMainForm::MostrarFuente() {
  // The boxes are set from FuenteGeneral, so their signals are held back: a change made here is
  // not the user's choice and must not be written back.
  const QSignalBlocker bloqueoNombre(OvcFontComboBox);
  const QSignalBlocker bloqueoTamano(OvcComboSizeFontBox);
  OvcFontComboBox->setCurrentFont(QFont(DeCp1252(FuenteGeneral.nombre)));
  OvcComboSizeFontBox->setCurrentText(QString::number(FuenteGeneral.tamano));
}

void TMainForm::MCambioTextosImpHorariosClick() {
  EjecutarCambioIdioma(this);
  AplicarFuente();
}

void TMainForm::MFuenteClick() {
  // The dialog works on a copy, so a cancelled choice leaves FuenteGeneral as it was.
  plataforma::Fuente fuente = FuenteGeneral;
  if (plataforma::Dialogos().ElegirFuente(fuente)) FuenteGeneral = fuente;
  MostrarFuente();
  AplicarFuente();
}

void TMainForm::OvcFontComboBoxChange() {
  FuenteGeneral.nombre = ACp1252(OvcFontComboBox->currentFont().family());
  AplicarFuente();
}

void TMainForm::OvcComboSizeFontBoxChange() {
  const int tamano = std::atoi(ACp1252(OvcComboSizeFontBox->currentText()).c_str());
  // atoi gives 0 for an empty or non-numeric text, so a size being retyped keeps the last valid
  // one until a digit above zero is there.
  if (tamano > 0) FuenteGeneral.tamano = tamano;
  AplicarFuente();
}

void TMainForm::AplicarFuente() {
  // Either frame may be missing. Of the solution frames, the font goes to the current one.
  if (MarcoDatos) FuenteMarcoDatos(MarcoDatos);
  if (MarcoSoluc) FuenteMarcoSoluc(MarcoSoluc);
}
