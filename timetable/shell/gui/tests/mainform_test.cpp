// The main window: creation order, translation, the data-file commands, closing, autosave.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QStatusTipEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>

#include "platform/dialogos.h"
#include "platform/informe/gui/vista_previa.h"
#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/tables/modulo.h"

namespace fs = std::filesystem;
using plataforma::DeCp1252;
using plataforma::DialogosGuion;
using plataforma::pruebas::CarpetaTemporal;
using plataforma::pruebas::EscribirArchivo;
using plataforma::pruebas::LeerArchivo;
using Tipo = plataforma::DialogosGuion::Tipo;

// Each test gets its own folder tree and a clean set of the globals that the program shares. The
// window is not created in SetUp, so a test can first write the configuration or language files
// that are read at creation.
class VentanaPrincipal : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current folder belongs to the whole process, so it is kept here and restored in
    // TearDown, before the temporary folder object is destroyed.
    antes_ = fs::current_path();
    fs::create_directories(inicio_);
    fs::create_directories(raiz_.Ruta() / "unidad" / "TTEMP");
    ::setenv("TEMPOX_UNIDAD", (raiz_.Ruta() / "unidad").c_str(), 1);
    // The tests expect the program's tables, configuration and backup in the folder that is
    // current when the window is created, so this comes before Crear.
    fs::current_path(inicio_);
    // The model lives in globals that survive from one test to the next. Data left marked as
    // modified would bring up a question that no test expects.
    HayDatos = DatosModificados = SolucionModificada = HayErrores = 0;
    ArchivoDatos.clear();
    NombreDatos.clear();
    std::memset(Historia, 0, sizeof Historia);
  }
  void TearDown() override {
    // The window goes before the data module, the reverse of Crear. A test that deletes the window
    // itself must set the pointer to null, which makes this delete harmless.
    delete ventana;
    delete DataMod;
    // These two are globals, and the next test must not find pointers to destroyed objects in
    // them. ventana needs no reset, since each test has a new fixture object.
    DataMod = nullptr;
    FormGenerar = nullptr;
    fs::current_path(antes_);
  }
  void Crear() {
    // The data module comes first: it exists when the window's constructor runs.
    DataMod = new TDataMod();
    ventana = new TMainForm();
  }
  std::string Inicio(const char* nombre) const { return (inicio_ / nombre).string(); }

  // A data file with one teacher, written from a fresh model.
  void EscribirEscuela(const std::string& ruta) {
    // Needs the window, so Crear must have been called. Starting from new data gives the file the
    // default parameters, with one teacher as its sole addition.
    FileNewSinPreguntas();
    NumProfesores = 1;
    FichasProfesores[0].Indice = 0;
    std::strcpy(FichasProfesores[0].ABREV, "PEPE");
    std::strcpy(FichasProfesores[0].NOMBRE, "José Pérez");
    // A failed ASSERT leaves this helper but not the test that called it, which goes on to its own
    // checks.
    ASSERT_EQ(SalvarDatos(ruta.c_str()), 1);
    // The teacher is removed from memory, so finding PEPE after opening the file proves that he
    // was read from it.
    VaciarModelo();
  }
  void FileNewSinPreguntas() {
    // Both answers are prepared before FileNew, which does not return until its message and its
    // dialog have been dealt with.
    guion.ResponderMensaje(plataforma::RespuestaOK);  // "Se ha habilitado espacio ..."
    CancelarParametrosGenerales();
    ventana->FileNew();
  }
  // The general-parameters dialog that new data opens is cancelled as soon as it shows.
  static void CancelarParametrosGenerales() {
    // The dialog blocks its caller in a nested event loop, where timers still run, so a repeating
    // timer can look for it and close it.
    auto* reloj = new QTimer;
    // The timer is also the context object of the connection, so the lambda cannot run once the
    // timer has gone.
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj] {
      // Until a modal widget shows, the timer just tries again 5 ms later.
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialogo = qobject_cast<QDialog*>(modal)) dialogo->reject();
        // deleteLater and not delete, because this code runs inside the timer's own signal. It
        // ends the timer after the first modal widget, whether or not that was a QDialog.
        reloj->deleteLater();
      }
    });
    reloj->start(5);
  }
  void Abrir(const std::string& ruta) {
    // The answer is queued before the command that asks for it. The tests rely on this order for
    // all the dialogs of the script.
    guion.ResponderArchivo(Tipo::AbrirArchivo, ruta);
    ventana->FileOpen();
  }

  // Replaces the real message, file and font dialogs. Its list of unexpected questions is checked
  // at the end of many tests, so an extra question makes them fail instead of blocking.
  DialogosGuion guion;
  CarpetaTemporal raiz_;
  // Built from raiz_, so it must stay declared after it: members are initialised in order of
  // declaration.
  fs::path inicio_ = raiz_.Ruta() / "inicio";
  fs::path antes_;
  TMainForm* ventana = nullptr;
};

// Creating the window must give the week of the model, not the one saved in the global
// configuration, while the automatic reorganisation setting does come from that file.
TEST_F(VentanaPrincipal, AlCrearseLosParametrosSonLosDelModeloNoLosDeTemporixCfg) {
  // A global configuration with another week and automatic reorganisation off.
  CarpetaInicio = inicio_.string();
  // Read before changing, so that the settings not touched below also have values when the file is
  // saved.
  LeerConfiguracion(1, CarpetaInicio);
  // 7, 9 and 8 all differ from the 5, 6 and 5 expected after creation, so a value taken from the
  // file would show.
  NumDias = 7;
  NumHoras = 9;
  MaxHorasProfDia = 8;
  ReorganizacionAutomatica = 0;
  SalvarConfiguracion(1, CarpetaInicio);
  ASSERT_TRUE(fs::exists(inicio_ / "TEMPORIX.CFG"));
  // Cleared after saving, so the 5 and the 6 below must have been set by the creation of the
  // window.
  NumDias = NumHoras = 0;

  Crear();
  EXPECT_EQ(CarpetaInicio, inicio_.string());
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(MaxHorasProfDia, 5);
  EXPECT_EQ(MinHorasProfDia, 2);
  EXPECT_EQ(SesionActual, -1);
  EXPECT_EQ(ClavesPendientes, 1);
  EXPECT_FALSE(ventana->Item("MReorganizarAutomat")->isChecked());  // from TEMPORIX.CFG
  EXPECT_TRUE(plataforma::ExisteArchivo(Inicio("asig.dbf")));       // CrearTablas ran
  // With no data loaded the window shows the start menu and, of these two button panels, just the
  // one for opening.
  EXPECT_EQ(ventana->Menu(), ventana->MenuInicio);
  EXPECT_FALSE(ventana->PanelSBAbrir->isHidden());
  EXPECT_TRUE(ventana->PanelSBGuardar->isHidden());
  EXPECT_EQ(ventana->AltoPanel(ventana->PanelSol), 5);
  EXPECT_EQ(ventana->AltoPanel(ventana->PanelInfo), 5);

  // Called by hand, since the window is never shown here. The title has no file name yet, which
  // leaves the two spaces after the program's name.
  ventana->FormActivate();
  EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Temporix  "));
  EXPECT_STREQ(NombresDias[0], "Lunes");
  EXPECT_STREQ(NombresDias[2], "Miercoles");
  EXPECT_STREQ(TituloAtencion, "Atención");
}

// A sample of menu items with the state they have before any data is loaded.
TEST_F(VentanaPrincipal, LosMenusTienenSusTitulosPistasYAtajos) {
  Crear();
  // An empty shortcut means that the item must have none, and an empty hint that its status tip
  // must be empty.
  const struct {
    const char* item;
    const char* titulo;
    const char* pista;
    QKeySequence atajo;
    bool activo;
  } casos[] = {
      {"MNuevosdatos0", "&Nuevos datos", "Habilita espacio para un nuevo horario.", {}, true},
      {"MAbrirDatos", "&Abrir datos...", "Carga un archivo de datos existente.", {}, true},
      {"MSalvarDatosComo", "Salvar datos &como...", "Salva datos actuales en otro archivo.", {}, true},
      {"MSalir", "Sal&ir", "Salir del programa", {}, true},
      {"MCortar", "Cor&tar", "Cortar", QKeySequence(Qt::CTRL | Qt::Key_X), false},
      {"MBorrar", "&Borrar", "Borrar", QKeySequence(Qt::CTRL | Qt::Key_Delete), false},
      {"MInsertar", "&Inserta línea", "Insertar línea", QKeySequence(Qt::Key_Insert), false},
      {"MRecuperarLinea", "&Recuperar línea", "", QKeySequence(Qt::CTRL | Qt::Key_R), false},
      {"MBuscar", "B&uscar", "Buscar y/o reemplazar", QKeySequence(Qt::CTRL | Qt::Key_U), false},
      {"MPonerTodas", "&Todas las sesiones", "Construye una solución desde el principio", {}, true},
      {"MMarcoSoluciones", "Nuevo marco de &Soluciones", "Marco de soluciones", {}, false},
      {"MFuente0", "&Fuente", "Cambia fuentes de letra", {}, true},
      {"MComoUsarAyuda0", "Como usar la ayuda", "Como usar la ayuda del sistema", {}, true},
      {"MConfigurarPlantillas", "Configurar &plantillas", "", {}, true},
  };
  for (const auto& c : casos) {
    QAction* a = ventana->Item(c.item);
    // Stops at a missing item, as the lines below would dereference a null pointer.
    ASSERT_NE(a, nullptr) << c.item;
    // The expected texts go through the Windows-1252 conversion, so accented letters are compared
    // as characters.
    EXPECT_EQ(a->text(), DeCp1252(c.titulo)) << c.item;
    EXPECT_EQ(a->statusTip(), DeCp1252(c.pista)) << c.item;
    EXPECT_EQ(a->shortcut(), c.atajo) << c.item;
    EXPECT_EQ(a->isEnabled(), c.activo) << c.item;
  }
  // Each menu holds its own items: the start menu only those whose names end in 0 or 1.
  auto enMenu = [](QMenuBar* barra, const char* item) {
    // A lambda cannot name itself, so it is held in a std::function and captured by reference. It
    // searches the submenus too, to any depth.
    std::function<bool(const QList<QAction*>&)> buscar = [&](const QList<QAction*>& acciones) {
      for (QAction* a : acciones) {
        if (a->objectName() == QLatin1String(item)) return true;
        if (a->menu() && buscar(a->menu()->actions())) return true;
      }
      return false;
    };
    return buscar(barra->actions());
  };
  EXPECT_TRUE(enMenu(ventana->MenuInicio, "MAbrirDatos0"));
  EXPECT_TRUE(enMenu(ventana->MenuInicio, "MHist03"));
  EXPECT_FALSE(enMenu(ventana->MenuInicio, "MSalvarDatos"));
  EXPECT_TRUE(enMenu(ventana->MenuDatos, "MSalvarDatos"));
  EXPECT_TRUE(enMenu(ventana->MenuDatos, "MMoverActual"));
  // Item finds an action wherever it is, so whether it hangs from a given menu bar has to be
  // checked by walking that bar.
  EXPECT_FALSE(enMenu(ventana->MenuDatos, "MSalir"));
  EXPECT_EQ(ventana->Boton("SpeedButton8")->toolTip(), QStringLiteral("Abrir datos"));
}

TEST_F(VentanaPrincipal, UnCastellanoIdiTraduceLosMenusYLosTitulosDeMensajes) {
  // Written before Crear, so the file is there when the window starts. The lines cover a new text,
  // an empty text, a key that has no effect under [Menu], and messages and day names under
  // [Otros].
  EscribirArchivo(inicio_ / "castellano.IDI",
                  "[Menu]\n"
                  "MAbrirDatos0=&Cargar datos...\n"
                  "MSalir=\n"
                  "SpeedButton4=No es un título\n"
                  "[Otros]\n"
                  "SAtencion=Cuidado\n"
                  "SLunes=Lunes.\n");
  Crear();
  ventana->FormActivate();
  EXPECT_EQ(ventana->Item("MAbrirDatos0")->text(), QStringLiteral("&Cargar datos..."));
  // A key with nothing after the equals sign is a translation to an empty text, not a missing one.
  EXPECT_EQ(ventana->Item("MSalir")->text(), QString());
  // MAbrirDatos has no line in the file and keeps its own text. The line for MAbrirDatos0 must not
  // reach it, although the names differ by one digit.
  EXPECT_EQ(ventana->Item("MAbrirDatos")->text(), QStringLiteral("&Abrir datos..."));
  // The line for SpeedButton4 leaves the button's tooltip unchanged.
  EXPECT_EQ(ventana->Boton("SpeedButton4")->toolTip(), QStringLiteral("Datos nuevos"));
  EXPECT_STREQ(TituloAtencion, "Cuidado");
  EXPECT_STREQ(NombresDias[0], "Lunes.");
  // SMartes is not in the file, so the built-in name stays next to the translated Monday.
  EXPECT_STREQ(NombresDias[1], "Martes");
}

TEST_F(VentanaPrincipal, AbrirUnArchivoDeDatosLoCargaYMuestraElMenuDeDatos) {
  Crear();
  // Mixed case on purpose: the title and the recent files must show the path in lower case.
  const std::string escuela = Inicio("Escuela.dat");
  EscribirEscuela(escuela);
  Abrir(escuela);

  // Opening a valid file with no changes pending asks nothing beyond the file name.
  EXPECT_TRUE(guion.Inesperadas().empty());
  EXPECT_EQ(NumProfesores, 1);
  EXPECT_STREQ(FichasProfesores[0].ABREV, "PEPE");
  EXPECT_EQ(HayDatos, 1);
  EXPECT_EQ(ventana->Menu(), ventana->MenuDatos);
  EXPECT_FALSE(ventana->PanelSBGuardar->isHidden());
  // The whole path is lowered, folders included, and shown without its extension.
  const std::string sinExtension = plataforma::MinusculasCp1252(Inicio("Escuela"));
  EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Temporix  ") + DeCp1252(sinExtension));
  // The file is the newest recent file of both menus.
  EXPECT_TRUE(ventana->Item("MHist1")->isVisible());
  EXPECT_FALSE(ventana->Item("MHist3")->isVisible());  // anonimo.dat, then this file
  // The action carries the full path, extension included, which is what a recent file is reopened
  // from.
  EXPECT_EQ(ventana->Item("MHist01")->data().toString(), DeCp1252(plataforma::MinusculasCp1252(escuela)));
  // The reader's department pass: a teacher without a department is in "-".
  TwwTable& departamentos = DataMod->TablaDepart;
  departamentos.Open();
  // Stops here with no row, since the next line reads the first record.
  ASSERT_EQ(departamentos.RecordCount(), 1);
  EXPECT_EQ(departamentos.FieldByName("DEP").AsString(), "-");
  departamentos.Close();
  // The open dialog moved the current folder; autosave writes there.
  EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(inicio_));
}

TEST_F(VentanaPrincipal, UnaExtensionQueNoEsDatNoCambiaElArchivoActual) {
  Crear();
  const std::string escuela = Inicio("ESCUELA.DAT");
  EscribirEscuela(escuela);
  Abrir(escuela);
  // The file must exist, so that the refusal is about its extension and not about a missing file.
  EscribirArchivo(inicio_ / "notas.txt", "no son datos");
  guion.ResponderMensaje(plataforma::RespuestaOK);
  Abrir(Inicio("notas.txt"));
  ASSERT_FALSE(guion.Preguntas().empty());
  EXPECT_NE(guion.Preguntas().back().texto.find("'DAT'"), std::string::npos);
  // The refused name did not replace the current one, so a later save still goes to the .DAT file.
  EXPECT_EQ(plataforma::DividirRuta(ArchivoDatos).extension, ".DAT");
  EXPECT_EQ(LeerArchivo(inicio_ / "notas.txt"), "no son datos");
}

TEST_F(VentanaPrincipal, ElHistorialVuelveAAbrirElArchivoYSeGuardanEstados) {
  Crear();
  const std::string escuela = Inicio("ESCUELA.DAT");
  EscribirEscuela(escuela);
  Abrir(escuela);
  // The first saved state takes the data file's name with the extension J01.
  ventana->Item("MSalvarestadoactual")->trigger();
  EXPECT_TRUE(fs::exists(inicio_ / "ESCUELA.J01"));
  VaciarModelo();
  // Marks the emptied model as the saved one. Otherwise it would differ from what was read, and
  // reopening would ask whether to save.
  AnotarDatosGuardados();  // as if an empty data set had been read
  ASSERT_EQ(NumProfesores, 0);
  ventana->MHistClick(ventana->Item("MHist1"));
  EXPECT_EQ(NumProfesores, 1);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// The export of a report opens in the data file's folder, also when the file came from the
// recent files, which leave the current folder where it was.
TEST_F(VentanaPrincipal, LaExportacionDeUnInformeSeAbreEnLaCarpetaDelArchivoDeDatos) {
  // Notes the folder the dialog is asked to open in and then answers as the base script does. The
  // initial text tells "never asked" apart from an empty folder.
  struct GuionConCarpeta : DialogosGuion {
    std::string carpeta = "(sin preguntar)";
    bool GuardarArchivo(const plataforma::PeticionArchivo& peticion, std::string& ruta) override {
      carpeta = peticion.carpetaInicial;
      return DialogosGuion::GuardarArchivo(peticion, ruta);
    }
  };
  Crear();
  // A folder other than the start folder, so that the two possible answers can be told apart.
  const fs::path datos = raiz_.Ruta() / "curso";
  fs::create_directories(datos);
  const std::string escuela = (datos / "ESCUELA.DAT").string();
  EscribirEscuela(escuela);
  Abrir(escuela);
  // Opening through the dialog moved the current folder to the data. It is moved back so that the
  // recent file is what opens the data next.
  fs::current_path(inicio_);
  ventana->MHistClick(ventana->Item("MHist1"));
  ASSERT_EQ(NumProfesores, 1);
  // The recent file left the current folder alone, so the data folder expected below cannot come
  // from there.
  ASSERT_EQ(fs::current_path(), inicio_);

  namespace inf = plataforma::informe;
  inf::Informe informe;
  // The report has no data behind it, and this makes it give a page all the same.
  informe.ImprimirSiVacio = true;
  informe.CrearBanda(inf::TipoBanda::Titulo, 20)->CrearEtiqueta("Horario", 0, 0, 100, 20);
  inf::VentanaVistaPrevia vista(informe.Maquetar(), "Horario");
  // Created after the fixture's script, this one receives the export's question.
  GuionConCarpeta exportar;
  // Cancelling means that no file is written and Exportar returns false. The folder has been noted
  // by then.
  exportar.Cancelar(DialogosGuion::Tipo::GuardarArchivo);
  EXPECT_FALSE(vista.Exportar());
  EXPECT_EQ(plataforma::RutaLocal(exportar.carpeta), datos);
}

TEST_F(VentanaPrincipal, CerrarSinDatosNoPreguntaYAlDestruirseGuardaLaConfiguracion) {
  Crear();
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(guion.Preguntas().empty());
  // Deleted here and not in TearDown because what the destructor leaves behind is the subject of
  // the test. The pointer is cleared so that TearDown does not delete it again.
  delete ventana;
  ventana = nullptr;
  EXPECT_TRUE(fs::exists(inicio_ / "TEMPORIX.CFG"));
  EXPECT_EQ(::ArchivoIdioma, nullptr);
}

TEST_F(VentanaPrincipal, PistasYFuentes) {
  Crear();
  QStatusTipEvent pista(QStringLiteral("Carga un archivo"));
  // Sent to a button, not to the window: Qt passes a status tip event up through the parents, and
  // the text must end up in the first panel of the status bar.
  QCoreApplication::sendEvent(ventana->Boton("SpeedButton8"), &pista);
  EXPECT_EQ(ventana->PanelEstado[0]->text(), QStringLiteral("Carga un archivo"));

  FuenteGeneral.tamano = 10;
  // Text that is not a number must leave the size as it was, which also covers a size that is half
  // typed.
  ventana->OvcComboSizeFontBox->setCurrentText(QStringLiteral("abc"));
  EXPECT_EQ(FuenteGeneral.tamano, 10);
  ventana->OvcComboSizeFontBox->setCurrentText(QStringLiteral("14"));
  EXPECT_EQ(FuenteGeneral.tamano, 14);
  plataforma::Fuente elegida;
  elegida.nombre = "Courier";
  elegida.tamano = 12;
  guion.ResponderFuente(elegida);
  ventana->MFuenteClick();
  EXPECT_EQ(FuenteGeneral.nombre, "Courier");
  // The other direction: a size chosen in the font dialog is written back to the combo box.
  EXPECT_EQ(ventana->OvcComboSizeFontBox->currentText(), QStringLiteral("12"));
}

TEST_F(VentanaPrincipal, CerrarPreguntaYSiSalvaCancelarSeQueda) {
  Crear();
  const std::string escuela = Inicio("ESCUELA.DAT");
  EscribirEscuela(escuela);
  Abrir(escuela);
  // The model is changed and flagged by hand, as no frame is doing the editing here.
  NumAulas = 1;  // a change
  FichasAulas[0].Indice = 0;
  std::strcpy(FichasAulas[0].ABREV, "A1");
  DatosModificados = 1;
  // The content of the file is kept so that "not saved" and "saved" can be judged by its bytes and
  // not by the flag alone.
  const std::string antes = LeerArchivo(escuela);

  guion.ResponderMensaje(plataforma::RespuestaCancelar);
  EXPECT_FALSE(ventana->close());
  ASSERT_FALSE(guion.Preguntas().empty());
  EXPECT_EQ(guion.Preguntas().back().texto, "Archivo actual (ESCUELA) ha sido modificado. ¿Salvar?");
  EXPECT_EQ(guion.Preguntas().back().botones, plataforma::Botones::SiNoCancelar);
  // Compared inside EXPECT_TRUE, so a failure does not print two whole data files.
  EXPECT_TRUE(LeerArchivo(escuela) == antes);
  EXPECT_EQ(DatosModificados, 1);

  // The same question answered with yes: the file changes, the flag is cleared and the window
  // closes.
  guion.ResponderMensaje(plataforma::RespuestaSi);
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(LeerArchivo(escuela) != antes);
  EXPECT_EQ(DatosModificados, 0);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanaPrincipal, SiConUnGuardadoRechazadoNoCierra) {
  Crear();
  FileNewSinPreguntas();
  EXPECT_EQ(NombreDatos, "anonimo");
  EXPECT_EQ(ventana->HayCambiosSinGuardar(), 0);  // nothing changed: closing asks nothing
  // DatosModificados is not touched here. The change in the model is enough for closing to ask.
  NumProfesores = 1;
  FichasProfesores[0].Indice = 0;
  std::strcpy(FichasProfesores[0].ABREV, "PEPE");
  // Two answers used in order: yes to saving, then no to the second question about the name. With
  // the save turned down, the window must stay open and no file may appear.
  guion.ResponderMensaje(plataforma::RespuestaSi);
  guion.ResponderMensaje(plataforma::RespuestaNo);  // "... distinto de ANONIMO. ¿Salvar?"
  EXPECT_FALSE(ventana->close());
  EXPECT_FALSE(plataforma::ExisteArchivo(Inicio("anonimo.dat")));
  // Answering no to the first question gives up the changes, and the window closes.
  guion.ResponderMensaje(plataforma::RespuestaNo);
  EXPECT_TRUE(ventana->close());
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanaPrincipal, ElRespaldoSeEscribeTrasElIntervaloYNoConVentanaDeGeneracion) {
  Crear();
  TTemporizadorRespaldo* reloj = ventana->Temporizador();
  // 10 minutes are 600 seconds, so 601 is overdue and 599 is not.
  MinutosRespaldo = 10;
  // Moves the last copy back by the given seconds instead of waiting. UltimoSegundo is set to 0 so
  // that the check does not take the current second for one already handled.
  auto pasado = [&](int segundos) {
    reloj->UltimoSegundo = 0;
    reloj->UltimoRespaldo = std::time(nullptr) - segundos;
  };
  const fs::path respaldo = inicio_ / "RESPALDO.DAT";

  pasado(601);
  ventana->ComprobarRespaldo(reloj);  // no data yet
  EXPECT_FALSE(fs::exists(respaldo));

  FileNewSinPreguntas();
  // The data are marked as modified, so the interval is what holds the copy back in the next step.
  DatosModificados = 1;
  pasado(599);
  ventana->ComprobarRespaldo(reloj);
  EXPECT_FALSE(fs::exists(respaldo));

  // A plain widget is enough, since the pointer being set is what tells that a generation window
  // is open.
  QWidget generacion;
  FormGenerar = &generacion;
  pasado(601);
  ventana->ComprobarRespaldo(reloj);
  EXPECT_FALSE(fs::exists(respaldo));
  // The second of margin is for the clock moving on between the check and this line.
  EXPECT_GE(reloj->UltimoRespaldo, std::time(nullptr) - 1);  // the interval restarted anyway
  // Cleared before the local widget goes out of scope, so the global does not point to it
  // afterwards.
  FormGenerar = nullptr;

  pasado(601);
  ventana->ComprobarRespaldo(reloj);
  EXPECT_TRUE(fs::exists(respaldo));
  EXPECT_EQ(LeerArchivo(respaldo).substr(0, 13), "TEMPOX-VN.00E");
  EXPECT_EQ(DatosModificados, 1);  // the copy is not the data file

  // Removed so that a file found below could come just from the next check.
  fs::remove(respaldo);
  // Overdue, but this second was already seen (taken again here: the save above may have
  // run into the next second).
  reloj->UltimoRespaldo = 0;
  reloj->UltimoSegundo = std::time(nullptr);
  ventana->ComprobarRespaldo(reloj);
  EXPECT_FALSE(fs::exists(respaldo));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanaPrincipal, NuevosDatosConCambiosPreguntaYCancelarNoCambiaNada) {
  Crear();
  FileNewSinPreguntas();
  // New data bring the data menu and a first file name in the start folder, though nothing has
  // been saved yet.
  EXPECT_EQ(HayDatos, 1);
  EXPECT_EQ(ventana->Menu(), ventana->MenuDatos);
  EXPECT_TRUE(ventana->Item("MMarcoSoluciones")->isEnabled());
  EXPECT_EQ(ArchivoDatos, plataforma::UnirRuta(inicio_.string(), "anonimo.dat"));
  // The notice of the new data set: caption and icon of information.
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].titulo, "Información");
  EXPECT_EQ(guion.Preguntas()[0].icono, plataforma::Icono::Informacion);
  // A value that differs from the default 5, so new data created in spite of the cancel would
  // overwrite it and show.
  NumDias = 3;
  DatosModificados = 1;
  guion.ResponderMensaje(plataforma::RespuestaCancelar);
  ventana->FileNew();
  EXPECT_EQ(NumDias, 3);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanaPrincipal, DisposicionesYErrores) {
  Crear();
  FileNewSinPreguntas();
  // The height shared out between the panels. With a window 800 high and a bar of 40 it is 760:
  // layout 1 gives the solution panel 380 and layout 3 gives it 680.
  const int alto = ventana->height() - ventana->PanelSBAbrir->height();
  ventana->LayoutClick(ventana->Boton("SBLayout2"));
  EXPECT_EQ(AltoPanelSol, 0);
  EXPECT_EQ(AnchoPanelInfo, ventana->width() - 700);
  ventana->LayoutClick(ventana->Boton("SBLayout1"));
  EXPECT_EQ(AltoPanelSol, alto / 2);
  EXPECT_EQ(AltoPanelSolNormal, alto / 2);
  // While problems are shown the layout buttons must do nothing, so the height of layout 1 has to
  // remain.
  HayErrores = 1;
  ventana->LayoutClick(ventana->Boton("SBLayout3"));  // ignored while problems are shown
  EXPECT_EQ(AltoPanelSol, alto / 2);
  ventana->VaciarErrores();
  EXPECT_EQ(HayErrores, 0);
  // Emptying the errors leaves their table open, ready for the next ones.
  EXPECT_TRUE(DataMod->TablaErrores.Active());
  ventana->LayoutClick(ventana->Boton("SBLayout3"));
  EXPECT_EQ(AltoPanelSol, alto - 80);
}

TEST_F(VentanaPrincipal, EnUnaPantallaDe1280LaVentanaNoCreceAlCambiarDePestanaNiDeVista) {
  Crear();
  ventana->resize(1280, 800);
  // The window is really shown here, because layouts are settled and isVisible is true just for
  // shown widgets.
  ventana->show();
  FileNewSinPreguntas();
  // The solution frame is needed too, so that its tabs and buttons take part in the measuring.
  ventana->MostrarMarcoSoluciones();
  auto comprobar = [&](const QString& donde) {
    // Every layout request and resize the switch posted, handled before measuring.
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QApplication::processEvents();
    }
    // The minimum is checked as well as the width: a minimum above 1280 would force the window to
    // grow at a later layout.
    EXPECT_LE(ventana->minimumSizeHint().width(), 1280) << qPrintable(donde);
    EXPECT_LE(ventana->width(), 1280) << qPrintable(donde);
  };
  comprobar(QStringLiteral("al abrir"));
  // The tool bar wraps instead: every panel is shown and none is wider than the window.
  EXPECT_GT(ventana->SpeedBarInicio->height(), 38);
  // And keeps its height while the frames' panels take turns, so nothing below it moves.
  const int altoBarra = ventana->SpeedBarInicio->height();
  // The data panel comes twice, so the change back from the solution panel is measured too.
  for (QWidget* panel : {ventana->PanelSBDatos, ventana->PanelSBSoluc, ventana->PanelSBDatos}) {
    ventana->PanelSBDatos->setVisible(panel == ventana->PanelSBDatos);
    ventana->PanelSBSoluc->setVisible(panel == ventana->PanelSBSoluc);
    comprobar(panel->objectName());
    EXPECT_EQ(ventana->SpeedBarInicio->height(), altoBarra) << qPrintable(panel->objectName());
  }
  for (const char* vista : {"SBLayout3", "SBLayout2", "SBLayout1"}) {
    ventana->LayoutClick(ventana->Boton(vista));
    comprobar(QString::fromLatin1(vista));
    // Looked up again for each layout, and through all levels of children, so tabs inside other
    // tabs are found.
    for (QTabWidget* pestanas : ventana->findChildren<QTabWidget*>()) {
      // Tabs in a hidden frame are left out, since switching them would not affect the width of
      // the window.
      if (!pestanas->isVisible()) continue;
      for (int i = 0; i < pestanas->count(); ++i) {
        // An exception from a tab's own code is noted as a failure with the name of the tab, and
        // the remaining tabs are still tried.
        try {
          pestanas->setCurrentIndex(i);
        } catch (const std::exception& e) {
          ADD_FAILURE() << qPrintable(pestanas->objectName() + QLatin1Char(' ') + pestanas->tabText(i)) << ": " << e.what();
        }
        comprobar(pestanas->objectName() + QLatin1Char(' ') + pestanas->tabText(i));
      }
    }
  }
}

