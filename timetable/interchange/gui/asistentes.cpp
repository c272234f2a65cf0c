/*
 * Drives both wizards as one two-step dialog: step 1 offers the list of systems, step 2 acts on
 * the chosen entry's TAccion. MostrarPaso is the hub; entering step 2 may start a converter and
 * then stays inside Esperar until Temporix.ini holds a report, the user cancels or the process
 * fails. Showing step 1 clears the report, so it has to come before a converter starts. The
 * derived wizards supply the texts, the list and ComenzarPaso2, which can close the dialog before
 * anything is launched. ProcesoTransformador owns the running process and TerminarTransformador
 * releases it.
 */
#include "timetable/interchange/gui/asistentes.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/ini.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "shared/tablas_intercambio.h"
#include "timetable/model/idioma.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/tables/modulo.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;
using Accion = TFormAsistenteConversor::TAccion;

// MImportardatosClick and MExportarClick set these just before running a wizard and put them back
// to null after deleting it.
TFormAsistenteImportarDatos* FormAsistenteImportarDatos = nullptr;
TFormAsistenteExportar* FormAsistenteExportar = nullptr;

namespace {

// Before the start folder is known (the language file's list of windows) there is no
// Temporix.ini to reset.
std::string RutaIni() {
  return CarpetaInicio.empty() ? std::string() : plataforma::UnirRuta(CarpetaInicio, "Temporix.ini");
}

// Serves as working folder and as a marker: LanzarTransformador compares its folder argument with
// it to decide where the program file lies.
const char* const kCarpetaIES = "c:\\tempoies";

// The systems of the two lists, in order. Those without a converter close the import
// wizard at once and give "Proceso terminado" in the export wizard; the export list adds
// "Educa" and "SGD" and lacks the group organiser.
std::vector<TFormAsistenteConversor::TElemento> Sistemas(bool exportar) {
  const Accion propio = exportar ? Accion::Mensaje : Accion::Cerrar;
  // In the import list the position is the identity of a system: ComenzarPaso2, kTagIES and the
  // import command test the numbers 0 to 3, 6 and 20. Adding or moving an entry here means
  // changing those tests too.
  std::vector<TFormAsistenteConversor::TElemento> l{{"Archivos de intercambio Temporix", propio},
                                                    {"Archivos de intercambio Temporix (año 2001 y anteriores)", propio}};
  // This extra entry shifts all that follow: "IES 2000" is number 6 in the import list but 5 in
  // the export list.
  if (!exportar) l.push_back({"Organizador de grupos Temporix", Accion::Cerrar});
  l.insert(l.end(), {{"Casterna", propio},
                     {"Delphos", Accion::Lanzar, "TransTempoxDelphos.exe"},
                     {"Gescen", Accion::Lanzar, "TransTempoxValencia.exe"},
                     {"IES 2000", Accion::LanzarIES, "TempoIES.exe"},
                     {"Saga", Accion::Lanzar, "TransTempoxSaga.exe"},
                     {"Sauce", Accion::Lanzar, "TransTempoxSauce.exe"},
                     {"Séneca", Accion::Lanzar, "TransTempoxSeneca.exe"},
                     {"Sice", Accion::Lanzar, "TransTempoxSice.exe"},
                     {"Rayuela", Accion::Lanzar, "TransTempoxRayuela.exe"},
                     {"DAE", Accion::Lanzar, "TransTempoxDAE.exe"},
                     {"GestIB Web", Accion::Lanzar, "TransTempoxIB.exe"}});
  if (exportar) l.push_back({"Educa", Accion::Lanzar, "TransTempoxEduca.exe"});
  l.push_back({"Yedra", Accion::Lanzar, "TransTempoxYedra.exe"});
  if (exportar) l.push_back({"SGD", Accion::Mensaje});
  // Entries with Accion::Esperar start no program; step 2 goes straight to the wait, which then
  // ends by a value written to Temporix.ini from elsewhere or by Cerrar.
  l.insert(l.end(), {{"Itaca", Accion::Lanzar, "TransTempoxItaca.exe"},
                     {"Pincel-Ekade", Accion::Lanzar, "TransTempoxPeKade.exe"},
                     {"Racima", Accion::Lanzar, "TransTempoxRacima.exe"},
                     {"Xade", Accion::Esperar},
                     {"Alborán", Accion::Esperar},
                     {"Burovia", propio}});
  return l;
}

}  // namespace

// Without a start folder the answer is 0, which Esperar reads as "no report yet".
int LeerTransformadoInicio() {
  const std::string ruta = RutaIni();
  return ruta.empty() ? 0 : plataforma::ArchivoIni(ruta).LeerEntero("Transformadores", "Transformado", 0);
}

void EscribirTransformadoInicio(int valor) {
  const std::string ruta = RutaIni();
  if (!ruta.empty()) plataforma::ArchivoIni(ruta).EscribirEntero("Transformadores", "Transformado", valor);
}

// ---------------------------------------------------------------------------------------

TFormAsistenteConversor::TFormAsistenteConversor(QWidget* owner, const char* nombre, const char* titulo,
                                                 const char* texto, const char* palabra,
                                                 std::vector<TElemento> elementos)
    : QDialog(owner), palabra_(palabra), elementos_(std::move(elementos)) {
  setObjectName(DeCp1252(nombre));
  MarcarFormulario(this);
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAutoFillBackground(true);
  QPalette fondo = palette();
  fondo.setColor(QPalette::Window, QColor(0xAA, 0xF0, 0xFF));  // 16773546 as $00BBGGRR
  setPalette(fondo);
  auto* capa = new QVBoxLayout(this);

  LTexto11 = Componente<QLabel>(this, "LTexto11", texto);
  LTexto11->setWordWrap(true);
  capa->addWidget(LTexto11);
  RadioGroup1 = Componente<QGroupBox>(this, "RadioGroup1", "Seleccione su programa de gestión de centros");
  auto* rejilla = new QGridLayout(RadioGroup1);
  botones_ = new QButtonGroup(this);
  // Half the entries, rounded up, filled column by column: 21 entries give 11 rows, so entry 10
  // closes the left column and entry 11 opens the right one.
  const int filas = static_cast<int>((elementos_.size() + 1) / 2);
  for (int i = 0; i < static_cast<int>(elementos_.size()); ++i) {
    auto* boton = new QRadioButton(DeCp1252(elementos_[i].texto), RadioGroup1);
    // The id is the index in elementos_, which lets ItemIndex return checkedId directly. Without
    // an explicit id Qt would hand out negative ones.
    botones_->addButton(boton, i);
    rejilla->addWidget(boton, i % filas, i / filas);
  }
  capa->addWidget(RadioGroup1, 1);
  PanelTransformador = new QWidget(this);
  PanelTransformador->setAttribute(Qt::WA_NativeWindow);
  PanelTransformador->hide();
  // The list and this panel both stretch, but MostrarPaso shows just one of them, so each gets the
  // whole area above the buttons in its step.
  capa->addWidget(PanelTransformador, 1);

  Draw3Dbajo = Nombrado(new QWidget(this), "Draw3Dbajo");
  Draw3Dbajo->setFixedHeight(50);
  auto* abajo = new QHBoxLayout(Draw3Dbajo);
  BAnterior = Componente<QPushButton>(Draw3Dbajo, "BAnterior", "&Anterior");
  BSiguiente = Componente<QPushButton>(Draw3Dbajo, "BSiguiente", "&Siguiente");
  LTitulo = Componente<QLabel>(Draw3Dbajo, "LTitulo", titulo);
  BAyuda = Componente<QPushButton>(Draw3Dbajo, "BAyuda", "A&yuda");
  BCerrar = Componente<QPushButton>(Draw3Dbajo, "BCerrar", "Cerrar");
  abajo->addWidget(LTitulo, 1);
  for (QPushButton* b : {BAnterior, BSiguiente, BAyuda, BCerrar}) {
    // Buttons in a QDialog are auto-default, so Enter would otherwise press one of them.
    b->setAutoDefault(false);
    abajo->addWidget(b);
  }
  capa->addWidget(Draw3Dbajo);

  connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteConversor::BSiguienteClick);
  connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteConversor::BAnteriorClick);
  connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteConversor::BCerrarClick);
  plataforma::BotonAyuda(BAyuda);  // the wizard's context
  // Paso must be 1 for this first MostrarPaso: step 2 would call ComenzarPaso2, which is still
  // pure virtual while the base constructor runs.
  Paso = 1;
  EsperaCancelada = 0;
  MostrarPaso();
}

// Covers the ways out that did not pass through Cerrar or the end of the wait: no converter
// outlives its wizard.
TFormAsistenteConversor::~TFormAsistenteConversor() { TerminarTransformador(); }

int TFormAsistenteConversor::ItemIndex() const { return botones_->checkedId(); }

// An index outside the list finds no button and leaves the choice as it was.
void TFormAsistenteConversor::SetItemIndex(int indice) {
  if (QAbstractButton* b = botones_->button(indice)) b->setChecked(true);
}

// For a converter, MostrarPaso returns only when the wait is over, so this click handler stays
// active all that time and other clicks arrive nested inside it.
void TFormAsistenteConversor::BSiguienteClick() {
  if (Paso >= 2) return;
  ++Paso;
  MostrarPaso();
}

void TFormAsistenteConversor::BAnteriorClick() {
  if (Paso <= 1) return;
  // The converter ends before step 1 clears its report; in the other order it could still write
  // one after the clearing.
  TerminarTransformador();
  --Paso;
  MostrarPaso();
}

// Usually runs inside the processEvents call of Esperar. AlCerrar settles Tag before the dialog
// ends, and the flag makes the loop stop as soon as this handler returns.
void TFormAsistenteConversor::BCerrarClick() {
  AlCerrar();
  TerminarTransformador();
  EsperaCancelada = 1;
  QDialog::done(QDialog::Rejected);
}

// No recursion arises, because BCerrarClick ends the dialog with done and not with reject.
void TFormAsistenteConversor::reject() { BCerrarClick(); }

void TFormAsistenteConversor::MostrarPaso() {
  RadioGroup1->hide();
  LTexto11->hide();
  PanelTransformador->hide();
  BAnterior->setVisible(Paso != 1);
  BSiguiente->setVisible(Paso != 2);
  if (Paso == 1) {
    RadioGroup1->show();
    LTexto11->show();
    // Clears the report of an earlier run; Esperar stops at any value other than 0 and would take
    // the old one for the new converter's answer.
    EscribirTransformadoInicio(0);
    return;
  }
  // Step 2: the area above the buttons is left to the converter's window.
  PanelTransformador->show();
  // Lays the dialog out now, so that the panel has its step 2 size before its handle goes to the
  // converter.
  if (layout()) layout()->activate();
  const int indice = ItemIndex();
  // False means the dialog has already been closed with done; waiting after that would hold up the
  // caller.
  if (!ComenzarPaso2(indice)) return;
  const TElemento* elemento = indice >= 0 && indice < static_cast<int>(elementos_.size()) ? &elementos_[indice] : nullptr;
  // Starts at 1 so that entries which launch nothing still reach the wait.
  int lanzado = 1;
  if (elemento && elemento->accion == Accion::Lanzar)
    lanzado = LanzarTransformador(elemento->programa, plataforma::CarpetaActual());
  // TempoIES runs in its own folder; the wizard closes once the wait below has ended.
  if (elemento && elemento->accion == Accion::LanzarIES) lanzado = LanzarTransformador(elemento->programa, kCarpetaIES);
  if (!lanzado) {
    // Nothing would ever end the wait: the user has been told, and chooses again.
    Paso = 1;
    MostrarPaso();
    return;
  }
  Esperar();
}

void TFormAsistenteConversor::Esperar() {
  // The converter reports in Temporix.ini; the wizard stays responsive meanwhile, and a
  // short pause between looks keeps the wait from taking a whole processor.
  while (true) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (EsperaCancelada) break;
    // Looked at before the process state: a converter that reported and then ended with an error
    // counts as finished. Negative reports end the wait as well.
    if (LeerTransformadoInicio() != 0) break;
    if (ProcesoTransformador && ProcesoTransformador->TerminoConError()) {
      // A converter that died (no display, a missing library) will never report.
      const std::string error = ProcesoTransformador->Error();
      // Deletes the process object, so its error text had to be copied first; the path for the
      // message survives in rutaTransformador_.
      TerminarTransformador();
      AvisarTransformador("STransformadorFallo", "El programa de transformación %s ha terminado con un error (%s).",
                          error);
      Paso = 1;
      MostrarPaso();
      return;
    }
    QThread::msleep(20);
  }
  // A converter still running is ended here, so writing its report has to be the last thing it
  // does.
  TerminarTransformador();
  // Report and cancellation give the same result code; the import command ignores it and goes by
  // Tag and the value in Temporix.ini.
  QDialog::done(QDialog::Rejected);
}

std::string TFormAsistenteConversor::RutaTransformador(const std::string& programa, const std::string& carpeta) {
  std::string nombre = programa;
  // "TransTempoxSaga.exe" becomes "TransTempoxSaga"; a name that is only ".exe" stays whole, so
  // the path never ends in an empty name.
  if (nombre.size() > 4 && plataforma::IgualesSinCaso(nombre.substr(nombre.size() - 4), ".exe"))
    nombre.erase(nombre.size() - 4);
  // The PINCEL-Ekade converter is started under the name TransTempoxPeKade.
  if (plataforma::IgualesSinCaso(nombre, "TransTempoxPeKade")) nombre = "TransTempoxP_Ekade";
  return plataforma::UnirRuta(carpeta, nombre);
}

int TFormAsistenteConversor::LanzarTransformador(const std::string& programa, const std::string& carpeta) {
  TerminarTransformador();
  // The program is taken from a fixed folder, never looked up on the path or in the data
  // folder, and its arguments go as a list, without a shell.
  const std::string folderPrograma = plataforma::IgualesSinCaso(carpeta, kCarpetaIES) ? carpeta : CarpetaInicio;
  // For the converters beside Tempox the two folders differ: the file comes from CarpetaInicio,
  // while the process works in carpeta.
  const std::string ruta = RutaTransformador(programa, folderPrograma);
  // Kept before the start, because AvisarTransformador names it both when the start fails and when
  // the converter dies later.
  rutaTransformador_ = ruta;
  // The converter makes its window a child of this one.
  const std::string manejador = plataforma::TextoManejador(static_cast<std::uintptr_t>(PanelTransformador->winId()));
  // The object stays local until the start succeeds, so ProcesoTransformador holds only processes
  // that really started.
  auto* proceso = new plataforma::Proceso();
  if (!proceso->Iniciar(ruta, {palabra_, manejador}, carpeta)) {
    const std::string error = proceso->Error();
    delete proceso;
    ProcesoTransformador = nullptr;
    AvisarTransformador("SNoArrancaTransformador", "No se puede iniciar el programa de transformación %s (%s).", error);
    return 0;
  }
  ProcesoTransformador = proceso;
  return 1;
}

void TFormAsistenteConversor::AvisarTransformador(const char* clave, const char* defecto, const std::string& error) {
  char formato[kLongitudMensaje];
  // A translated text must keep exactly two %s, path first and error second, since it is used as
  // the format below.
  TextoIdioma(clave, defecto, formato);
  std::snprintf(TextoMensaje, sizeof TextoMensaje, formato,
                plataforma::RutaMostrada(rutaTransformador_).c_str(), error.c_str());
  plataforma::MostrarMensaje(TextoMensaje, TituloAtencion, plataforma::Icono::Error);
}

void TFormAsistenteConversor::TerminarTransformador() {
  plataforma::Proceso* proceso = ProcesoTransformador;
  // The member is cleared before the deletion, so a repeated call finds null and does nothing.
  ProcesoTransformador = nullptr;
  delete proceso;  // ends the program if it still runs
}

// ---------------------------------------------------------------------------------------

TFormAsistenteImportarDatos::TFormAsistenteImportarDatos(QWidget* owner)
    : TFormAsistenteConversor(
          owner, "FormAsistenteImportarDatos", "Asistente para importar datos",
          "Antes de efectuar este proceso, es necesario que exporte desde su programa de gestión.", "exportar",
          Sistemas(false)) {
  setWindowTitle(DeCp1252("Asistente para importar datos"));
  plataforma::FijarContextoAyuda(this, 10048);
  resize(731, 361);
  QFont negrita(QStringLiteral("Arial"));
  negrita.setBold(true);
  LTexto11->setFont(negrita);
  LTexto11->setStyleSheet(QStringLiteral("color: #800000;"));
  // With one entry preselected in an exclusive group, which a click cannot empty, Siguiente gets a
  // real index here.
  SetItemIndex(0);
}

bool TFormAsistenteImportarDatos::ComenzarPaso2(int indice) {
  // Tag carries the choice out of the wizard; the import command reads it once exec has returned.
  Tag = indice;
  // Tables an earlier converter left for another system go before anything is imported.
  if (indice != 0) BorrarTablaIntercambio("MATIB");
  // These are the Accion::Cerrar entries of Sistemas(false): files that need no converter, so the
  // wizard closes and the import starts at once.
  if ((Tag >= 0 && Tag <= 3) || Tag == 20) {
    QDialog::done(QDialog::Accepted);
    return false;
  }
  return true;
}

void TFormAsistenteImportarDatos::AlCerrar() {
  // For "IES 2000" Cerrar is the normal way back, and its choice stands.
  if (Tag != kTagIES) Tag = -1;
}

TFormAsistenteExportar::TFormAsistenteExportar(QWidget* owner)
    : TFormAsistenteConversor(
          owner, "FormAsistenteExportar", "Asistente para exportar ",
          "Después de efectuar este proceso, es necesario que importe desde su programa de gestión.", "importar",
          Sistemas(true)) {
  setWindowTitle(DeCp1252("Asistente para exportar"));
  plataforma::FijarContextoAyuda(this, 10050);
  resize(634, 359);
  BCerrar->setText(DeCp1252("&Cerrar"));
}

bool TFormAsistenteExportar::ComenzarPaso2(int indice) {
  // The sign test has to come first, as -1 would index outside the list. Message entries need no
  // more work: MExportarClick wrote the tables before opening the wizard.
  if (indice < 0 || Elementos()[indice].accion != Accion::Mensaje) return true;
  char texto[kLongitudMensaje];
  TextoIdioma("SProcesoFin", "Proceso terminado", texto);
  plataforma::MostrarMensaje(texto, TituloInformacion, plataforma::Icono::Informacion);
  QDialog::done(QDialog::Accepted);
  return false;
}
