// The data files as the user keeps them, through the real main window: a save that fails
// keeps the file name and says which file and why; cancelling the import's general
// parameters leaves what was open; the framed line of the states window is the one
// recovered; only the data file's own save writes its configuration, whose reorganisation
// mark the menu then shows; a Temporix.ini that cannot be written is told; and the problem
// list holds each check once however often the main window is covered.
#include <unistd.h>

#include <sys/stat.h>

#include <fstream>

#include <QMenu>
#include <QMenuBar>

#include "platform/tests/disco_lleno.h"
#include "timetable/dataentry/gui/paragen.h"
#include "timetable/shell/gui/tests/uso_datos.h"

namespace {

using plataforma::DeCp1252;

class Archivos : public UsoDatos {
 protected:
  // The last question the user was shown.
  const plataforma::DialogosGuion::Pregunta& Ultima() const { return guion.Preguntas().back(); }
  std::string Titulo() const { return plataforma::ACp1252(ventana->windowTitle()); }
};

TEST_F(Archivos, UnGuardadoFallidoConservaElNombreYDiceQueArchivoNoSeEscribioYPorQue) {
  const std::string escuela = Escuela();
  Abrir(escuela);
  const std::string titulo = Titulo(), carpeta = plataforma::CarpetaActual();
  const std::string ini = LeerCarpetaDatosIni(CarpetaInicio);
  std::strcpy(FichasProfesores[1].NOMBRE, "Ana Mar");
  DatosModificados = 1;

  struct Caso {
    const char* caso;
    std::string ruta, causa;
  };
  std::vector<Caso> casos = {{"carpeta que no existe", Inicio("NOHAY/OTRA.DAT"), "la carpeta no existe"}};
  // A folder that may not be written (the superuser writes everywhere).
  if (::geteuid() != 0) {
    fs::create_directory(inicio_ / "CERRADA");
    ::chmod((inicio_ / "CERRADA").c_str(), 0555);
    casos.push_back({"carpeta sin permiso", Inicio("CERRADA/OTRA.DAT"), "no hay permiso para escribir allí"});
  }
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    guion.ResponderArchivo(Tipo::GuardarArchivo, c.ruta);
    guion.ResponderMensaje(plataforma::RespuestaOK);
    ventana->Item("MSalvarDatosComo")->trigger();
    EXPECT_EQ(Ultima().texto, "No se ha podido escribir el archivo " + c.ruta + ": " + c.causa + ".");
    EXPECT_EQ(Ultima().icono, plataforma::Icono::Error);
    EXPECT_FALSE(plataforma::ExisteArchivo(c.ruta));
    // The data set is still the school's file, in its folder, and Temporix.ini says so.
    EXPECT_EQ(ArchivoDatos, escuela);
    EXPECT_EQ(NombreDatos, "ESCUELA");
    EXPECT_EQ(Titulo(), titulo);
    EXPECT_EQ(plataforma::CarpetaActual(), carpeta);
    EXPECT_EQ(LeerCarpetaDatosIni(CarpetaInicio), ini);
    EXPECT_EQ(DatosModificados, 1);
  }
  if (::geteuid() != 0) ::chmod((inicio_ / "CERRADA").c_str(), 0755);

  // So Salvar goes on writing the school's file.
  const std::size_t preguntas = guion.Preguntas().size();
  ventana->Item("MSalvarDatos")->trigger();
  EXPECT_EQ(guion.Preguntas().size(), preguntas);
  EXPECT_EQ(DatosModificados, 0);
  const std::string guardado = LeerArchivo(escuela);

  // A full disk: the file is kept, and the message says so.
  std::strcpy(FichasProfesores[1].NOMBRE, "Ana Luz");
  DatosModificados = 1;
  guion.ResponderMensaje(plataforma::RespuestaOK);
  {
    plataforma::pruebas::DiscoLleno lleno(1000);
    ventana->Item("MSalvarDatos")->trigger();
  }
  EXPECT_EQ(Ultima().texto, "No se ha podido escribir el archivo " + escuela +
                                ": el archivo no cabe en el disco. Se conserva el archivo anterior.");
  EXPECT_EQ(LeerArchivo(escuela), guardado);
  EXPECT_EQ(DatosModificados, 1);
  ASSERT_EQ(LeerDatos(escuela.c_str()), 1);
  EXPECT_STREQ(FichasProfesores[1].NOMBRE, "Ana Mar");
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// Cancelar in the general parameters does not stop an import: the open school, modified,
// was offered for saving first, so what the user chose to keep is on disk.
TEST_F(Archivos, LaImportacionOfreceGuardarLoAbiertoAntesDeLosParametrosGenerales) {
  const std::string escuela = Escuela();
  Abrir(escuela);
  std::strcpy(FichasProfesores[1].NOMBRE, "Ana Mar");
  DatosModificados = 1;
  guion.ResponderMensaje(plataforma::RespuestaSi);  // "... ha sido modificado. ¿Salvar?"
  bool parametros = false;
  AlAbrirse([&](QDialog* d) {
    auto* asistente = qobject_cast<TFormAsistenteImportarDatos*>(d);
    ASSERT_NE(asistente, nullptr);
    asistente->SetItemIndex(0);  // "Archivos de intercambio Temporix"
    AlAbrirse([&](QDialog* p) {
      auto* f = qobject_cast<TFormParaGen*>(p);
      ASSERT_NE(f, nullptr);
      parametros = true;
      QTest::mouseClick(f->BCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(asistente->BSiguiente, Qt::LeftButton);
  });
  ventana->Item("MImportarDatos")->trigger();

  EXPECT_TRUE(parametros);
  EXPECT_NE(ArchivoDatos, escuela);  // the import went on into a new data set
  EXPECT_NE(MarcoDatos, nullptr);
  EXPECT_TRUE(guion.Inesperadas().empty());
  ASSERT_EQ(LeerDatos(escuela.c_str()), 1);
  EXPECT_STREQ(FichasProfesores[1].NOMBRE, "Ana Mar");
  EXPECT_EQ(Profesores(), (std::vector<std::string>{"P1", "P2"}));
}

TEST_F(Archivos, LaLineaEnmarcadaDeLosEstadosEsLaQueSeRecupera) {
  const std::string escuela = Escuela();
  Abrir(escuela);
  std::strcpy(FichasProfesores[0].ABREV, "P9");
  ventana->Item("MSalvarestadoactual")->trigger();
  ASSERT_TRUE(fs::exists(Inicio("ESCUELA.J01")));
  std::strcpy(FichasProfesores[0].ABREV, "P1");

  bool visto = false;
  AlAbrirse([&](QDialog* d) {
    auto* f = qobject_cast<TFormEstados*>(d);
    ASSERT_NE(f, nullptr);
    // The list takes the focus and frames its only line; the user clicks nothing in it.
    f->ListBoxEstados->setFocus(Qt::TabFocusReason);
    if (!f->ListBoxEstados->currentItem())
      f->ListBoxEstados->selectionModel()->setCurrentIndex(f->ListBoxEstados->model()->index(0, 0),
                                                           QItemSelectionModel::NoUpdate);
    ASSERT_NE(f->ListBoxEstados->currentItem(), nullptr);
    EXPECT_FALSE(f->ListBoxEstados->currentItem()->isSelected());
    visto = true;
    QTest::mouseClick(f->BRecuperar, Qt::LeftButton);
  });
  ventana->Item("MRecuperarEstadosAnteriores")->trigger();

  EXPECT_TRUE(visto);
  EXPECT_EQ(Profesores(), (std::vector<std::string>{"P9", "P2"}));
  EXPECT_EQ(ArchivoDatos, escuela);
  EXPECT_NE(MarcoDatos, nullptr);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(Archivos, SoloGuardarElArchivoDeDatosEscribeSuConfiguracion) {
  // A data set with no file name yet writes no configuration file named ".CFG".
  const std::string escuela = Escuela();
  EXPECT_FALSE(fs::exists(inicio_ / ".CFG"));
  Abrir(escuela);
  fs::remove(inicio_ / "ESCUELA.CFG");

  // A saved state and the autosave are copies: the data file's configuration stays as it is.
  ventana->Item("MSalvarestadoactual")->trigger();
  EXPECT_TRUE(fs::exists(Inicio("ESCUELA.J01")));
  TTemporizadorRespaldo* reloj = ventana->Temporizador();
  reloj->UltimoRespaldo -= 3600;
  reloj->UltimoSegundo -= 1;
  NombreRespaldo[0] = '\0';  // a nameless autosave takes the default name
  ventana->ComprobarRespaldo(reloj);
  std::strcpy(NombreRespaldo, "RESPALDO");
  EXPECT_TRUE(fs::exists(inicio_ / "RESPALDO.DAT"));
  EXPECT_FALSE(fs::exists(inicio_ / ".DAT"));
  EXPECT_FALSE(fs::exists(inicio_ / "ESCUELA.CFG"));
  EXPECT_FALSE(fs::exists(inicio_ / "RESPALDO.CFG"));

  ventana->Item("MSalvarDatos")->trigger();
  EXPECT_TRUE(fs::exists(inicio_ / "ESCUELA.CFG"));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(Archivos, LaMarcaDeReorganizarSigueLaConfiguracionDelArchivoAbierto) {
  const std::string sin = Escuela(6, 0, "SIN.DAT"), con = Escuela(6, 0, "CON.DAT");
  for (const auto& [archivo, valor] : {std::pair{sin, 0}, std::pair{con, 1}}) {
    ArchivoDatos = archivo;
    DividirArchivoDatos();
    ReorganizacionAutomatica = valor;
    SalvarConfiguracion(2);
  }
  ArchivoDatos.clear();
  DividirArchivoDatos();
  ReorganizacionAutomatica = 1;
  QAction* marca = ventana->Item("MReorganizarAutomat");
  marca->setChecked(true);

  Abrir(sin);
  EXPECT_EQ(ReorganizacionAutomatica, 0);
  EXPECT_FALSE(marca->isChecked());
  Abrir(con);
  EXPECT_EQ(ReorganizacionAutomatica, 1);
  EXPECT_TRUE(marca->isChecked());
  // The click switches what the mark shows.
  Abrir(sin);
  marca->trigger();
  EXPECT_TRUE(marca->isChecked());
  EXPECT_EQ(ReorganizacionAutomatica, 1);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(Archivos, UnTemporixIniQueNoSePuedeEscribirSeDiceYElTrabajoSigue) {
  const std::string escuela = Escuela();
  fs::create_directory(inicio_ / "Temporix.ini");  // a folder where the file should be
  const std::string aviso = "No se ha podido escribir el archivo " + Inicio("Temporix.ini") +
                            ": ese nombre es el de una carpeta.";

  guion.ResponderMensaje(plataforma::RespuestaOK);
  Abrir(escuela);
  EXPECT_EQ(Ultima().texto, aviso);
  EXPECT_EQ(Ultima().icono, plataforma::Icono::Aviso);
  EXPECT_EQ(Profesores(), (std::vector<std::string>{"P1", "P2"}));
  EXPECT_NE(MarcoDatos, nullptr);

  const std::string otra = Inicio("OTRA.DAT");
  guion.ResponderArchivo(Tipo::GuardarArchivo, otra);
  guion.ResponderMensaje(plataforma::RespuestaOK);
  ventana->Item("MSalvarDatosComo")->trigger();
  EXPECT_EQ(Ultima().texto, aviso);
  EXPECT_EQ(ArchivoDatos, otra);
  EXPECT_TRUE(plataforma::ExisteArchivo(otra));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(Archivos, CubrirLaVentanaPrincipalNoRepiteLosProblemasDeLaLista) {
  const std::string escuela = Escuela();
  ASSERT_EQ(LeerDatos(escuela.c_str()), 1);
  std::strcpy(Asignaturas[0].PROF, "P7");  // a teacher who is not there
  std::strcpy(Asignaturas[1].NHORAS, "x");
  ASSERT_EQ(SalvarDatos(escuela.c_str()), 1);
  Abrir(escuela);
  TMarcoDatos* m = M();
  ASSERT_NE(m, nullptr);
  auto filas = [] {
    std::vector<std::string> v;
    TwwTable& e = DataMod->TablaErrores;
    for (e.First(); !e.Eof(); e.Next()) v.push_back(e.FieldByName("TEXTO").AsString());
    return v;
  };
  // The lines tab, its grid clicked. A window manager activates a window when it gets to
  // it: each window is waited for until it is active.
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
  m->CambiarPestana(m->TabAsig);
  const QModelIndex celda = m->DBGridAsig->model()->index(0, 1);
  QTest::mouseClick(m->DBGridAsig->viewport(), Qt::LeftButton, {}, m->DBGridAsig->visualRect(celda).center());
  QCoreApplication::processEvents();

  // Another window over the main window, then back to the grid, three times.
  std::vector<std::vector<std::string>> vistas;
  for (int vez = 0; vez < 3; ++vez) {
    QWidget otra;
    auto* campo = new QLineEdit(&otra);
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    campo->setFocus();
    QCoreApplication::processEvents();
    otra.close();
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
    m->DBGridAsig->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    vistas.push_back(filas());
  }
  // Each check once: the names' heading, the lines' section with its three problems and
  // the teacher-subject heading.
  ASSERT_EQ(vistas[0].size(), 6u);
  EXPECT_EQ(vistas[0][1], "EN ASIGNATURAS");
  EXPECT_EQ(vistas[0][2], "Profesor desconocido en línea nº 2");
  EXPECT_EQ(vistas[1], vistas[0]);
  EXPECT_EQ(vistas[2], vistas[0]);
  EXPECT_EQ(HayErrores, 1);
  // Once the lines are right, a covered window leaves no problem of them behind.
  Teclear(m->DBGridAsig, 1, "PROF", "P1");
  Teclear(m->DBGridAsig, 0, "NHORAS", "2");
  QWidget otra;
  otra.show();
  otra.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
  otra.setFocus();
  QCoreApplication::processEvents();
  const std::vector<std::string> arreglada = filas();
  EXPECT_EQ(std::count(arreglada.begin(), arreglada.end(), "EN ASIGNATURAS"), 1);
  EXPECT_EQ(HayErrores, 0);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

}  // namespace

// The paths the user reads have one separator; a file refused at open stays out of the recent
// files; and the save question names an opened file the same way however it was opened.
TEST_F(Archivos, RutasMostradasHistoriaYNombreDeLaPreguntaDeSalvar) {
  const std::string escuela = Escuela(6, 0, "Escuela-Secundaria.dat");
  for (auto& h : Historia) h[0] = 0;
  ActualizarHistoria();
  Nuevos();
  EXPECT_EQ(Titulo(), "Temporix  " + plataforma::MinusculasCp1252(plataforma::RutaPrograma(inicio_) + "/anonimo"));

  auto recientes = [this] {
    std::vector<std::string> v;
    for (const char* item : {"MHist1", "MHist2", "MHist3"})
      if (ventana->Item(item)->isVisible()) v.push_back(plataforma::ACp1252(ventana->Item(item)->text()));
    return v;
  };
  std::ofstream(inicio_ / "Otro.dat") << "no es un archivo de datos de Tempox";
  guion.ResponderMensaje(plataforma::RespuestaOK);  // "Archivo incompatible."
  Abrir(Inicio("Otro.dat"));
  EXPECT_EQ(Ultima().texto, "Archivo incompatible.");
  Abrir(escuela);
  EXPECT_EQ(recientes(), std::vector<std::string>{escuela});
  for (int k = 0; k < 5; ++k) EXPECT_EQ(std::string(Historia[k]).find("otro"), std::string::npos) << k;
  guion.ResponderMensaje(plataforma::RespuestaOK);
  Abrir(Inicio("Otro.dat"));
  EXPECT_EQ(recientes(), std::vector<std::string>{escuela});

  // Opened from the dialog and from the recent files: one name in the question and the title.
  const std::string pregunta = "Archivo actual (Escuela-Secundaria) ha sido modificado. ¿Salvar?";
  const std::string titulo = "Temporix  " + plataforma::MinusculasCp1252(escuela.substr(0, escuela.size() - 4));
  for (const char* abierto : {"con el diálogo", "desde la historia"}) {
    SCOPED_TRACE(abierto);
    if (abierto[0] == 'd') {
      std::strcpy(FichasProfesores[1].NOMBRE, "Ana Mar");
      DatosModificados = 1;
      guion.ResponderMensaje(plataforma::RespuestaNo);
      ventana->Item("MHist1")->trigger();
      EXPECT_EQ(Ultima().texto, pregunta);
    }
    ASSERT_TRUE(HayDatos);
    EXPECT_EQ(ArchivoDatos, escuela);
    EXPECT_EQ(Titulo(), titulo);
    std::strcpy(FichasProfesores[1].NOMBRE, "Ana Luz");
    DatosModificados = 1;
    guion.Cancelar(Tipo::Mensaje);
    ventana->FileNew();
    EXPECT_EQ(Ultima().texto, pregunta);
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// A file that opens but is refused while it is read, at its header or halfway through its
// records, leaves no data loaded and stays out of the recent files.
TEST_F(Archivos, UnArchivoRechazadoAlLeerloNoEntraEnLaHistoria) {
  const std::string escuela = Escuela();
  const std::string entero = LeerArchivo(escuela);
  const struct {
    const char* caso;
    std::string contenido;
  } casos[] = {
      {"firma ajena", "no es un archivo de datos de Tempox"},
      {"cortado tras la cabecera", entero.substr(0, 200)},
      {"cortado a la mitad", entero.substr(0, entero.size() / 2)},
      {"sin su último byte", entero.substr(0, entero.size() - 1)},
  };
  for (auto& h : Historia) h[0] = 0;
  ActualizarHistoria();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string ruta = Inicio("ROTO.DAT");
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << c.contenido;
    guion.ResponderMensaje(plataforma::RespuestaOK);  // "Archivo incompatible."
    Abrir(ruta);
    EXPECT_EQ(Ultima().texto, "Archivo incompatible.");
    EXPECT_EQ(HayDatos, 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Historia[k][0], 0) << k << ": " << Historia[k];
    EXPECT_FALSE(ventana->Item("MHist1")->isVisible());
  }
  Abrir(escuela);  // and one that is read joins them
  EXPECT_TRUE(plataforma::IgualesSinCaso(Historia[4], escuela));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// The recent files list only files that are there: a data set named but never written
// (new data, then its autosave copy) stays out; a listed file deleted since is not offered,
// and its item, chosen all the same, says so before any question and leaves the open data;
// a file reopened from the list with nothing typed is not modified.
TEST_F(Archivos, LaHistoriaSoloOfreceArchivosQueExisten) {
  for (auto& h : Historia) h[0] = 0;
  ActualizarHistoria();
  const std::string escuela = Escuela();
  const std::string otra = Escuela(6, 0, "OTRA.DAT");
  Nuevos();
  ASSERT_TRUE(SalvarDatos(Inicio("RESPALDO.DAT").c_str()));  // the autosave copy of anonimo
  for (int k = 0; k < 5; ++k) EXPECT_EQ(std::string(Historia[k]).find("anonimo"), std::string::npos) << k;
  EXPECT_FALSE(ventana->Item("MHist1")->isVisible());

  Abrir(otra);
  Abrir(escuela);
  ASSERT_TRUE(ventana->Item("MHist2")->isVisible());
  QAction* item = ventana->Item("MHist2");
  ASSERT_TRUE(plataforma::IgualesSinCaso(plataforma::ACp1252(item->data().toString()), otra));

  // Reopened from the list, nothing typed: no question on leaving it, also once the solution
  // frame rebuilt the sessions that the file, saved before any were made, lacks.
  ReorganizacionAutomatica = 1;
  const std::size_t antes = guion.Preguntas().size();
  item->trigger();
  ASSERT_EQ(ArchivoDatos, otra);
  EXPECT_EQ(guion.Preguntas().size(), antes);
  ASSERT_NE(qobject_cast<TMarcoSoluc*>(MarcoSoluc), nullptr);
  qobject_cast<TMarcoSoluc*>(MarcoSoluc)->FormActivate();  // the user clicks into the timetable
  EXPECT_EQ(ventana->HayCambiosSinGuardar(), 0);
  ventana->Item("MHist2")->trigger();  // back to the school
  ASSERT_EQ(ArchivoDatos, escuela);
  EXPECT_EQ(guion.Preguntas().size(), antes);
  TTemporizadorRespaldo respaldo;
  respaldo.UltimoSegundo = respaldo.UltimoRespaldo = 0;  // the interval long run out
  ventana->ComprobarRespaldo(&respaldo);
  EXPECT_EQ(ventana->HayCambiosSinGuardar(), 0);

  // The other file deleted: not offered, and chosen all the same, said once; nothing asked.
  fs::remove(otra);
  std::strcpy(FichasProfesores[1].NOMBRE, "Ana Mar");
  DatosModificados = 1;
  emit ventana->findChild<QMenu*>(QStringLiteral("MHistoria"))->aboutToShow();
  ASSERT_FALSE(ventana->Item("MHist2")->isVisible());
  ventana->Item("MHist2")->setData(DeCp1252(plataforma::MinusculasCp1252(otra)));
  guion.ResponderMensaje(plataforma::RespuestaOK);
  ventana->MHistClick(ventana->Item("MHist2"));
  ASSERT_EQ(guion.Preguntas().size(), antes + 1);
  EXPECT_EQ(Ultima().texto, "El archivo " + plataforma::RutaMostrada(Inicio("otra.dat")) + " no existe.");
  EXPECT_EQ(ArchivoDatos, escuela);
  EXPECT_STREQ(FichasProfesores[1].NOMBRE, "Ana Mar");
  EXPECT_NE(MarcoDatos, nullptr);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// "Editar" works on the data frame: while a timetable is current it stays in the menu bar,
// disabled, so that no menu after it moves; back in the data frame it is usable again.
TEST_F(Archivos, ElMenuEditarNoDejaLaBarraConUnHorarioDelante) {
  Abrir(Escuela());
  auto* marco = qobject_cast<TMarcoSoluc*>(MarcoSoluc);
  ASSERT_NE(marco, nullptr);
  auto* editar = ventana->findChild<QMenu*>(QStringLiteral("MEditar"))->menuAction();
  auto* datos = ventana->findChild<QMenu*>(QStringLiteral("MDatos"))->menuAction();
  auto* barra = ventana->MenuDatos;
  ASSERT_TRUE(barra->isVisible());
  QApplication::processEvents();
  EXPECT_TRUE(editar->isVisible());
  EXPECT_TRUE(editar->isEnabled()) << "the file opens in the data frame";
  const QRect antes = barra->actionGeometry(datos);
  marco->FormActivate();
  QApplication::processEvents();
  EXPECT_TRUE(editar->isVisible());
  EXPECT_FALSE(editar->isEnabled());
  EXPECT_EQ(barra->actionGeometry(datos), antes);
  M()->PageControlEnter();
  EXPECT_TRUE(editar->isEnabled());
  EXPECT_TRUE(guion.Inesperadas().empty());
}
