// A timetable maker's work through the real main window: what was open survives a refused
// file and a cancelled import or merge, a recovered state is saved to the data file, typed
// values reach the model, fixed sessions survive the generation actions, and only changes
// count as unsaved. The last test runs the whole road from new data to a reopened file.
#include "timetable/shell/gui/tests/uso_datos.h"

namespace {

// ---------------------------------------------------------------------------------------

TEST_F(UsoDatos, LoQueEstabaAbiertoSigueTrasUnArchivoRechazadoOUnDialogoCancelado) {
  const std::string escuela = Escuela();
  Abrir(escuela);
  ASSERT_EQ(Profesores(), (std::vector<std::string>{"P1", "P2"}));
  const std::string ajeno = Inicio("AJENO.DAT");
  plataforma::pruebas::EscribirArchivo(ajeno, "No es un archivo de Tempox, y no debe tocarse.");
  const std::string ajenoAntes = LeerArchivo(ajeno);

  struct {
    const char* caso;
    std::function<void()> abrir;
  } casos[] = {
      {"archivo incompatible",
       [&] {
         guion.ResponderMensaje(plataforma::RespuestaOK);  // "Archivo incompatible."
         Abrir(ajeno);
       }},
      {"dialogo cancelado",
       [&] {
         guion.Cancelar(Tipo::AbrirArchivo);
         ventana->FileOpen();
       }},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.caso);
    c.abrir();
    EXPECT_EQ(Profesores(), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(ArchivoDatos, escuela);
    EXPECT_EQ(HayDatos, 1);
    EXPECT_NE(MarcoDatos, nullptr);
    EXPECT_EQ(ventana->Menu(), ventana->MenuDatos);
    for (const auto& h : Historia) EXPECT_FALSE(plataforma::IgualesSinCaso(h, ajeno)) << h;
    ventana->MSalvarDatosClick();
    EXPECT_EQ(LeerArchivo(ajeno), ajenoAntes);
    ASSERT_EQ(LeerDatos(escuela.c_str()), 1);  // the school was saved, whole
    EXPECT_EQ(Profesores(), (std::vector<std::string>{"P1", "P2"}));
    Abrir(escuela);
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(UsoDatos, CancelarLaImportacionOCerrarLaCombinacionDejaLosDatosAbiertos) {
  const std::string escuela = Escuela();
  Abrir(escuela);
  // A change not saved: the questions are answered No, and the change must survive too.
  std::strcpy(FichasProfesores[1].NOMBRE, "Ana Mar");
  DatosModificados = 1;

  struct {
    const char* caso;
    const char* item;
    std::function<void(QDialog*)> cerrar;
  } casos[] = {
      {"importar", "MImportarDatos",
       [](QDialog* d) { qobject_cast<TFormAsistenteImportarDatos*>(d)->BCerrar->click(); }},
      {"combinar", "MAsistenteCombinarHorarios2",
       [](QDialog* d) { qobject_cast<TFormAsistenteFundirHorarios*>(d)->BCerrar->click(); }},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.caso);
    guion.ResponderMensaje(plataforma::RespuestaNo);  // "... ha sido modificado. ¿Salvar?"
    bool visto = false;
    AlAbrirse([&](QDialog* d) {
      visto = true;
      c.cerrar(d);
    });
    ventana->Item(c.item)->trigger();
    EXPECT_TRUE(visto);
    EXPECT_EQ(Profesores(), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_STREQ(FichasProfesores[1].NOMBRE, "Ana Mar");
    EXPECT_EQ(ArchivoDatos, escuela);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_NE(MarcoDatos, nullptr);
    EXPECT_EQ(ventana->Menu(), ventana->MenuDatos);
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(UsoDatos, UnEstadoRecuperadoSeGuardaEnElArchivoDeDatos) {
  const std::string escuela = Escuela();
  Abrir(escuela);
  std::strcpy(FichasProfesores[0].ABREV, "P9");  // kept in a state only
  DatosModificados = 1;
  ventana->Item("MSalvarestadoactual")->trigger();
  const std::string estado = Inicio("ESCUELA.J01");
  ASSERT_TRUE(fs::exists(estado));
  const std::string estadoAntes = LeerArchivo(estado);
  EXPECT_EQ(DatosModificados, 1);  // the data file does not hold the change
  std::strcpy(FichasProfesores[0].ABREV, "P1");  // undone: nothing unsaved, nothing asked

  RecuperarPrimerEstado();
  EXPECT_EQ(Profesores(), (std::vector<std::string>{"P9", "P2"}));
  EXPECT_EQ(ArchivoDatos, escuela);
  EXPECT_EQ(PeticionGuardarDatosComo().nombreInicial, escuela);
  EXPECT_EQ(DatosModificados, 1);

  ventana->MSalvarDatosClick();
  EXPECT_EQ(LeerArchivo(estado), estadoAntes);
  EXPECT_EQ(DatosModificados, 0);
  ASSERT_EQ(LeerDatos(escuela.c_str()), 1);
  EXPECT_EQ(Profesores(), (std::vector<std::string>{"P9", "P2"}));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(UsoDatos, LoTecleadoYConfirmadoLlegaAlModeloYUnClicEditaLaCeldaPulsada) {
  Nuevos();
  TMarcoDatos& m = *M();
  // A teacher through the detail panel: the name typed, then the navigator's check mark.
  PulsarPestana(m.PageControl, m.TabProfes);
  Pulsar(m.wwDBNavigator1, plataforma::BotonNavegador::Insertar);
  Teclear(m.wwDBEditAbrevProf, "PEP");
  Teclear(m.wwDBEditNomProf, "Pepe Perez");
  Pulsar(m.wwDBNavigator1, plataforma::BotonNavegador::Grabar);
  ASSERT_EQ(Profesores(), (std::vector<std::string>{"PEP"}));
  EXPECT_STREQ(FichasProfesores[0].NOMBRE, "Pepe Perez");

  // A subject name and a line through the grids: each click edits the cell clicked.
  PulsarPestana(m.PageControl, m.TabNomAsg);
  ventana->Item("MInsertar")->trigger();
  Teclear(m.DBGridNomAsg, 0, "ABREV", "MAT");
  Teclear(m.DBGridNomAsg, 0, "NOMBRE", "Matematicas");
  PulsarPestana(m.PageControl, m.TabAsig);
  ventana->Item("MInsertar")->trigger();
  plataforma::RejillaDatos* g = m.DBGridAsig;
  for (const auto& [campo, texto] : std::vector<std::pair<const char*, const char*>>{
           {"PROF", "PEP"}, {"ASIG", "MAT"}, {"NHORAS", "2"}, {"GRUP", "1A"}}) {
    SCOPED_TRACE(campo);
    Teclear(g, 0, campo, texto);
    EXPECT_EQ(g->CampoDeColumna(g->currentIndex().column()), campo);  // the cell stays where it was
  }
  PulsarPestana(m.PageControl, m.TabGrupos);  // the lines tab left as a user leaves it
  ASSERT_GE(NumAsignaturas, 1);
  const TAsignatura& a = Asignaturas[0];
  EXPECT_STREQ(a.ASIG, "MAT");
  EXPECT_STREQ(a.PROF, "PEP");
  EXPECT_STREQ(a.GRUP, "1A");
  EXPECT_STREQ(a.NHORAS, "2");
  EXPECT_STREQ(NombresAsig[0].NOMBRE, "Matematicas");
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(UsoDatos, LaPestanaDeConexionesSinConexionesNoDaError) {
  Nuevos();
  TMarcoDatos& m = *M();
  for (QWidget* pestana : {m.TabDepart, m.TabConex, m.TabNomAsg, m.TabConex}) m.CambiarPestana(pestana);
  EXPECT_TRUE(guion.Inesperadas().empty());
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

TEST_F(UsoDatos, LasSesionesFijasConservanSuSitioYSuMarcaEnCadaAccionDeGeneracion) {
  Abrir(Escuela());
  guion.ResponderMensaje(plataforma::RespuestaNo);  // no optional checks
  Generar("MPonerTodas");
  ASSERT_EQ(Colocadas().size(), 5u);
  const int s = SesionDe(0);
  const int t = Sesiones[s].Casilla;
  AlternarFijada(FichasGrupos, 0, Dia(t), Franja(t));
  ASSERT_TRUE(Sesiones[s].Marcas & kMarcaFija);

  for (const char* item : {"MPonerTodas", "MPonerNoColocadas", "MMoverNoCondic", "MPonerTodas"}) {
    SCOPED_TRACE(item);
    if (std::string(item) == "MPonerTodas") {
      guion.ResponderMensaje(plataforma::RespuestaNo);  // "Solución actual ... ¿Salvar?"
      guion.ResponderMensaje(plataforma::RespuestaNo);  // no optional checks
    }
    Generar(item);
    const auto colocadas = Colocadas();
    EXPECT_EQ(colocadas.size(), 5u);
    bool fija = false;
    for (auto [i, fin] = colocadas.equal_range(0); i != fin; ++i)
      fija = fija || i->second == std::make_pair(t, int(kMarcaFija));
    EXPECT_TRUE(fija) << "the fixed session of line 0 at " << t;
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

TEST_F(UsoDatos, SoloLosCambiosMarcanLosDatosComoModificados) {
  const std::string escuela = Escuela();
  Abrir(escuela);
  TMarcoDatos& m = *M();
  // Viewing every tab, and saving, change nothing: no question anywhere.
  for (QWidget* p : {m.TabProfes, m.TabGrupos, m.TabAulas, m.TabAsig, m.TabConex, m.TabAsigProf, m.TabNomAsg})
    m.CambiarPestana(p);
  std::size_t preguntas = guion.Preguntas().size();
  Abrir(escuela);  // asks nothing: only the open dialog
  EXPECT_EQ(guion.Preguntas().size(), preguntas + 1);
  TMarcoDatos& otro = *M();
  std::strcpy(FichasProfesores[0].NOMBRE, "Zoe Gil");
  DatosModificados = 1;
  ventana->MSalvarDatosClick();
  for (QWidget* p : {otro.TabAsig, otro.TabProfes, otro.TabNomAsg}) otro.CambiarPestana(p);
  preguntas = guion.Preguntas().size();
  Nuevos();  // asks nothing before replacing saved data
  ASSERT_EQ(guion.Preguntas().size(), preguntas + 1);
  EXPECT_EQ(guion.Preguntas()[preguntas].texto.rfind("Se ha habilitado", 0), 0u);

  // A change typed in a grid, not yet left, is unsaved work: closing asks.
  Abrir(escuela);
  M()->ActivarPestana(M()->TabNomAsg);
  Teclear(M()->DBGridNomAsg, 0, "NOMBRE", "Algebra");
  guion.ResponderMensaje(plataforma::RespuestaCancelar);
  EXPECT_FALSE(ventana->close());
  EXPECT_EQ(guion.Preguntas().back().texto, "Archivo actual (ESCUELA) ha sido modificado. ¿Salvar?");
}

// new data → type teachers, groups, rooms, subjects and lines with mouse and keys → save →
// generate → fix and move sessions → save state → recover it → save → reopen.
TEST_F(UsoDatos, DeDatosNuevosAlArchivoReabiertoNadaSePierde) {
  using B = plataforma::BotonNavegador;
  Nuevos();
  TMarcoDatos* m = M();
  struct TEntidadTecleada {
    QWidget* pestana;
    plataforma::NavegadorDatos* navegador;
    std::vector<std::pair<plataforma::EditorCampo*, const char*>> campos;
  };
  const TEntidadTecleada entidades[] = {
      {m->TabProfes, m->wwDBNavigator1, {{m->wwDBEditAbrevProf, "P1"}, {m->wwDBEditNomProf, "Zoe Gil"}}},
      {m->TabProfes, m->wwDBNavigator1, {{m->wwDBEditAbrevProf, "P2"}, {m->wwDBEditNomProf, "Ana Mar"}}},
      {m->TabGrupos, m->wwDBNavigator2,
       {{m->wwDBEditAbrevGrup, "G1"}, {m->wwDBEditNivel, "1ESO"}, {m->wwDBEditCurso, "1"}, {m->wwDBEditGrupo, "A"}}},
      {m->TabAulas, m->wwDBNavigator3, {{m->wwDBEditAbrevAula, "A1"}, {m->wwDBEditNomAula, "Aula uno"}}},
  };
  for (const TEntidadTecleada& e : entidades) {
    m->ActivarPestana(e.pestana);
    Pulsar(e.navegador, B::Insertar);
    for (const auto& [editor, texto] : e.campos) Teclear(editor, texto);
    Pulsar(e.navegador, B::Grabar);
  }
  m->ActivarPestana(m->TabNomAsg);
  for (const char* n : {"MAT", "LEN"}) {
    ventana->Item("MInsertar")->trigger();
    TeclearActual(m->DBGridNomAsg, "ABREV", n);
    TeclearActual(m->DBGridNomAsg, "NOMBRE", std::string(n) + " nombre");
  }
  m->ActivarPestana(m->TabAsig);
  const std::vector<std::vector<std::pair<const char*, const char*>>> lineas = {
      {{"ASIG", "MAT"}, {"GRUP", "G1"}, {"PROF", "P1"}, {"AULA0", "A1"}, {"NHORAS", "3"}},
      {{"ASIG", "LEN"}, {"GRUP", "G1"}, {"PROF", "P2"}, {"AULA0", "A1"}, {"NHORAS", "2"}},
  };
  for (const auto& linea : lineas) {
    ventana->Item("MInsertar")->trigger();
    for (const auto& [campo, texto] : linea) TeclearActual(m->DBGridAsig, campo, texto);
  }
  m->ActivarPestana(m->TabNomAsg);  // the lines tab left: its checks run

  const std::string colegio = Inicio("COLEGIO.DAT");
  guion.ResponderArchivo(Tipo::GuardarArchivo, colegio);
  ventana->MSalvarDatosClick();  // anonimo: through save-as
  ASSERT_EQ(ArchivoDatos, colegio);

  guion.ResponderMensaje(plataforma::RespuestaNo);  // no optional checks
  Generar("MPonerTodas");
  ASSERT_EQ(Colocadas().size(), 5u);
  // Fix a session of MAT; move one of LEN to a free hour.
  const int mat = SesionDe(0), len = SesionDe(1);
  const int fija = Sesiones[mat].Casilla;
  AlternarFijada(FichasGrupos, 0, Dia(fija), Franja(fija));
  std::vector<bool> ocupada(CasillasSemana(), false);
  for (int s = 0; s <= UltimaSesion; ++s)
    if (EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla >= 0)
      for (int k = 0; k < Sesiones[s].Duracion; ++k) ocupada[Sesiones[s].Casilla + k] = true;
  int destino = CasillasSemana() - 2;
  while (ocupada[destino] || ocupada[destino + 1]) destino -= 2;
  const int antes = Sesiones[len].Casilla;
  QuitarSesion(FichasGrupos, 0, Dia(antes), Franja(antes));
  SesionPegar = len;
  PonerSesion(Dia(destino), Franja(destino));
  ASSERT_EQ(Sesiones[len].Casilla, destino);
  const auto colocadas = Colocadas();

  ventana->Item("MSalvarestadoactual")->trigger();
  ASSERT_TRUE(fs::exists(Inicio("COLEGIO.J01")));
  guion.ResponderMensaje(plataforma::RespuestaNo);  // unsaved: the state holds it
  RecuperarPrimerEstado();
  ventana->MSalvarDatosClick();  // into COLEGIO.DAT, without a dialog
  EXPECT_EQ(ArchivoDatos, colegio);

  Abrir(colegio);
  EXPECT_EQ(Profesores(), (std::vector<std::string>{"P1", "P2"}));
  EXPECT_STREQ(FichasProfesores[0].NOMBRE, "Zoe Gil");
  EXPECT_STREQ(FichasProfesores[1].NOMBRE, "Ana Mar");
  ASSERT_EQ(NumGrupos, 1);
  EXPECT_STREQ(FichasGrupos[0].ABREV, "G1");
  EXPECT_STREQ(FichasGrupos[0].G.NIVEL, "1ESO");
  ASSERT_EQ(NumAulas, 1);
  EXPECT_STREQ(FichasAulas[0].NOMBRE, "Aula uno");
  std::map<std::string, std::string> nombres;
  for (int i = 0; i < NumNombresAsig; ++i)
    if (NombresAsig[i].Indice != kNinguno) nombres[NombresAsig[i].ABREV] = NombresAsig[i].NOMBRE;
  EXPECT_EQ(nombres, (std::map<std::string, std::string>{{"LEN", "LEN nombre"}, {"MAT", "MAT nombre"}}));
  ASSERT_EQ(NumAsignaturas, 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TAsignatura& a = Asignaturas[i];
    EXPECT_STREQ(a.ASIG, i ? "LEN" : "MAT");
    EXPECT_STREQ(a.GRUP, "G1");
    EXPECT_STREQ(a.PROF, i ? "P2" : "P1");
    EXPECT_STREQ(a.AULA[0], "A1");
    EXPECT_STREQ(a.NHORAS, i ? "2" : "3");
  }
  EXPECT_EQ(Colocadas(), colocadas);  // every placed session where it was, the fixed one fixed
  EXPECT_EQ(Reales(), 5);
  bool fijaVista = false;
  for (const auto& [linea, sitio] : colocadas) fijaVista = fijaVista || (linea == 0 && sitio == std::make_pair(fija, 1));
  EXPECT_TRUE(fijaVista);
  EXPECT_TRUE(guion.Inesperadas().empty());
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

// A field typed into a detail panel and not yet left is saved too: the save's tool button
// takes no focus, so the edit is still open when the command runs.
TEST_F(UsoDatos, LoTecleadoEnUnaFichaSinSalirDeElSeGuarda) {
  using B = plataforma::BotonNavegador;
  Nuevos();
  TMarcoDatos* m = M();
  m->ActivarPestana(m->TabProfes);
  Pulsar(m->wwDBNavigator1, B::Insertar);
  Teclear(m->wwDBEditAbrevProf, "P1");
  Teclear(m->wwDBEditNomProf, "Zoe Gil");  // still in the edit
  const std::string colegio = Inicio("COLEGIO.DAT");
  guion.ResponderArchivo(Tipo::GuardarArchivo, colegio);
  ventana->Item("MSalvarDatos")->trigger();
  ASSERT_EQ(ArchivoDatos, colegio);
  EXPECT_EQ(m->wwDBEditNomProf->text(), QStringLiteral("Zoe Gil"));  // the edit goes on as it was

  Abrir(colegio);
  ASSERT_EQ(Profesores(), (std::vector<std::string>{"P1"}));
  EXPECT_STREQ(FichasProfesores[0].NOMBRE, "Zoe Gil");
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

// Sessions dragged with the mouse in the group view of the docked solution frame: onto a
// free hour of their day they move (the change viewer, should a rule of the line be broken,
// answered "Poner"); onto a busy cell the change viewer comes in front of the main window,
// "No poner" leaves everything where it was and "Poner" moves the session.
TEST_F(UsoDatos, ArrastrarUnaSesionEnLaRejillaLaMueveOExplicaElCambioDelante) {
  ventana->resize(1280, 800);
  Abrir(Escuela());
  guion.ResponderMensaje(plataforma::RespuestaNo);  // no optional checks
  Generar("MPonerTodas");
  ASSERT_EQ(Colocadas().size(), 5u);
  auto* marco = qobject_cast<TMarcoSoluc*>(MarcoSoluc);
  ASSERT_NE(marco, nullptr);
  QTest::mouseClick(ventana->Boton("SBLayout3"), Qt::LeftButton);  // "Ver solo Solución"
  // The test screen is narrow: the information panel pushed aside, as with the splitter.
  ventana->FijarAnchoPanelInfo(0);
  marco->PageControl->setCurrentWidget(marco->TabGrupo);
  QApplication::processEvents();
  TDrawGrid* g = marco->DrawGridGrup;
  ASSERT_EQ(g->RowCount(), NumHoras + 1);
  ASSERT_TRUE(g->viewport()->rect().contains(g->CellRect(NumDias, NumHoras).center()))
      << g->viewport()->width() << "x" << g->viewport()->height();
  // Column d + 1, row h + 1 show day d, hour h of the group.
  auto en = [](int d, int h) { return SesionEn(FichasGrupos, 0, d, 2 * h); };
  auto linea = [&](int d, int h) { return en(d, h) < 0 ? -1 : int(Sesiones[en(d, h)].Asignatura); };
  // A drag; the change viewer, when it comes, is checked and answered. Its title, or empty.
  auto arrastrar = [&](int d0, int h0, int d1, int h1, bool poner) {
    QString visto;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
      auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialogo || !visto.isEmpty()) return;
      visto = dialogo->windowTitle();
      auto* visor = qobject_cast<TFormVerCambios*>(dialogo);
      EXPECT_NE(visor, nullptr) << qPrintable(visto);
      EXPECT_TRUE(dialogo->isVisible());
      EXPECT_EQ(dialogo->parentWidget() ? dialogo->parentWidget()->window() : nullptr, ventana);
      if (!visor) return dialogo->reject();
      EXPECT_GT(visor->ListBox->count(), 0);
      (poner ? visor->BPoner : visor->BNoPoner)->click();
    });
    vigia.start(5);
    Arrastrar(g, d0 + 1, h0 + 1, d1 + 1, h1 + 1);
    return visto;
  };

  // A session and a free hour of its day.
  int d = -1, h = -1, libre = -1;
  for (int dia = 0; dia < NumDias && libre < 0; ++dia)
    for (int hora = 0; hora < NumHoras && libre < 0; ++hora)
      if (en(dia, hora) >= 0)
        for (int otra = 0; otra < NumHoras && libre < 0; ++otra)
          if (en(dia, otra) < 0) d = dia, h = hora, libre = otra;
  ASSERT_GE(libre, 0);
  const int movida = linea(d, h);
  arrastrar(d, h, d, libre, true);
  EXPECT_EQ(linea(d, libre), movida);
  EXPECT_EQ(en(d, h), -1);
  h = libre;

  // A cell of another day held by the other line.
  int d2 = -1, h2 = -1;
  for (int dia = 0; dia < NumDias && d2 < 0; ++dia)
    for (int hora = 0; hora < NumHoras && d2 < 0; ++hora)
      if (dia != d && linea(dia, hora) >= 0 && linea(dia, hora) != movida) d2 = dia, h2 = hora;
  ASSERT_GE(d2, 0);
  const int otra = linea(d2, h2);
  EXPECT_FALSE(arrastrar(d, h, d2, h2, false).isEmpty());
  EXPECT_EQ(linea(d, h), movida);
  EXPECT_EQ(linea(d2, h2), otra);
  EXPECT_FALSE(arrastrar(d, h, d2, h2, true).isEmpty());
  EXPECT_EQ(linea(d2, h2), movida);
  EXPECT_EQ(en(d, h), -1);
  EXPECT_EQ(Reales(), 5);
  EXPECT_TRUE(guion.Inesperadas().empty());
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

// The three layout buttons of the tool bar, clicked, set the height of the solution panel:
// only the solution (the data keep at most 80 pixels), only the data (the solution panel
// closed), half and half (as far as the data frame's least height lets it on this screen).
TEST_F(UsoDatos, LosBotonesDeDisposicionDanSuAlturaAlPanelDeSoluciones) {
  Abrir(Escuela());
  QApplication::processEvents();
  const int alto = ventana->height() - ventana->PanelSBAbrir->height();
  const int total = ventana->AltoPanel(ventana->PanelSol) + ventana->AltoPanel(ventana->PanelDat);
  const struct {
    const char* boton;
    int guardado;
  } casos[] = {{"SBLayout3", alto - 80}, {"SBLayout2", 0}, {"SBLayout1", alto / 2}, {"SBLayout3", alto - 80}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.boton);
    QTest::mouseClick(ventana->Boton(c.boton), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(AltoPanelSol, c.guardado);
    const int solucion = ventana->AltoPanel(ventana->PanelSol);
    if (c.guardado == 0) EXPECT_EQ(solucion, 0);
    else if (c.guardado == alto - 80) EXPECT_GE(solucion, total - 80);
    else EXPECT_TRUE(solucion > 0 && solucion < total);
    EXPECT_EQ(MarcoSoluc->isVisible() && MarcoSoluc->height() > 0, solucion > 0);
  }
}

// Every hour of a file's day is shown and printed, whatever was open before: the hour ranges
// of a school of 5 hours (as the general parameters and TEMPORIX.CFG leave them), then a file
// of 6 with a break after hour 3 that has no configuration file of its own, then one of 5
// again. The 6-hour timetable of the group is painted by its grid and printed from its view
// with a session at hour 6. A range chosen for a file comes back with the file.
TEST_F(UsoDatos, CadaArchivoMuestraEImprimeTodasLasHorasDeSuDiaAunqueElAnteriorTuvieraMenos) {
  for (TConfCelda& c : ConfCeldas) c.UltimaHora = 5;
  const std::string cinco = Escuela(5, 0, "CINCO.DAT");
  const std::string seis = Escuela(6, 3, "SEIS.DAT");
  ASSERT_FALSE(fs::exists(Inicio("SEIS.CFG")));
  for (const auto& [archivo, horas] : {std::pair{cinco, 5}, std::pair{seis, 6}, std::pair{cinco, 5}}) {
    SCOPED_TRACE(archivo);
    if (ventana->HayCambiosSinGuardar()) guion.ResponderMensaje(plataforma::RespuestaNo);  // "... ¿Salvar?"
    Abrir(archivo);
    ASSERT_EQ(NumHoras, horas);
    auto* marco = qobject_cast<TMarcoSoluc*>(MarcoSoluc);
    ASSERT_NE(marco, nullptr);
    for (int conf = 0; conf < kVistasConf; ++conf) {
      EXPECT_EQ(ConfCeldas[conf].PrimeraHora, 1) << conf;
      EXPECT_EQ(ConfCeldas[conf].UltimaHora, horas) << conf;
    }
    marco->PageControl->setCurrentWidget(marco->TabProfes);
    EXPECT_EQ(marco->DrawGridProfes->ColCount(), NumDias * horas + 1);
    marco->PageControl->setCurrentWidget(marco->TabGrupo);
    EXPECT_EQ(marco->DrawGridGrup->RowCount(), horas + 1);
    if (horas < 6) continue;

    // MAT on Friday at hour 6 (after the break at hour 3).
    ASSERT_EQ(Corte1, 3);
    guion.ResponderMensaje(plataforma::RespuestaNo);  // no optional checks
    Generar("MPonerTodas");
    const int mat = SesionDe(0);
    ASSERT_GE(mat, 0);
    const int viernes6 = 4 * CasillasDia() + 2 * 5;
    const int antes = SesionEn(FichasGrupos, 0, 4, 10);
    if (antes >= 0 && !MismaCadena(antes, mat)) QuitarCadena(antes);
    QuitarCadena(mat);
    ColocarCadena(mat, viernes6);
    ASSERT_EQ(SesionEn(FichasGrupos, 0, 4, 10), mat);

    // The grid paints row 6: its hour label and the session's subject on Friday.
    TDrawGrid* g = marco->DrawGridGrup;
    std::map<std::pair<int, int>, std::vector<std::string>> pintadas;
    const auto pintar = g->OnDrawCell;
    g->OnDrawCell = [&](QPainter& lienzo, int c, int r, const QRect& rect) {
      pintar(lienzo, c, r, rect);
      TLienzoCelda ordenes;
      PintarCelda(marco->Estado, ordenes, c, r, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
      for (const TOrdenDibujo& o : ordenes.ordenes)
        if (o.tipo == TOrdenDibujo::Tipo::Texto) pintadas[{c, r}].push_back(o.texto);
    };
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
    g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
    g->grab();
    g->OnDrawCell = pintar;
    EXPECT_EQ(pintadas[std::pair(0, 6)], std::vector<std::string>{"6"});
    const std::vector<std::string>& viernes = pintadas[std::pair(5, 6)];
    EXPECT_NE(std::find(viernes.begin(), viernes.end(), "MAT"), viernes.end());

    // Printed from the group view: the row of hour 6 with the session.
    std::string impreso = "|";
    AlAbrirse([&](QDialog* dialogo) {
      auto* seleccion = qobject_cast<TFormSelecImprimir*>(dialogo);
      ASSERT_TRUE(seleccion) << dialogo->metaObject()->className();
      AlAbrirse([&](QDialog* previa) {
        auto* vista = qobject_cast<plataforma::informe::VentanaVistaPrevia*>(previa);
        ASSERT_TRUE(vista);
        for (const auto& pagina : vista->Paginas())
          for (const auto& pieza : pagina.piezas)
            if (pieza.clase == plataforma::informe::Pieza::Clase::Texto) impreso += pieza.texto + "|";
        previa->accept();
      });
      seleccion->BOK->click();
    });
    ventana->FilePrint();
    for (const char* texto : {"| 1|", "| 3|", "| 4|", "| 6|"})
      EXPECT_NE(impreso.find(texto), std::string::npos) << texto << impreso;
    EXPECT_EQ(impreso.find("| 7|"), std::string::npos);
  }
  // A range chosen for a file stays with its own configuration file.
  ConfCeldas[0].PrimeraHora = 2;
  ConfCeldas[0].UltimaHora = 4;
  SalvarConfiguracion(2);
  ASSERT_TRUE(fs::exists(Inicio("CINCO.CFG")));
  // Leaving the frame's tab as the focus moves validates it and marks the data as changed.
  if (DatosModificados) guion.ResponderMensaje(plataforma::RespuestaNo);  // "... ¿Salvar?"
  Abrir(seis);
  EXPECT_EQ(ConfCeldas[0].UltimaHora, 6);
  if (DatosModificados) guion.ResponderMensaje(plataforma::RespuestaNo);
  Abrir(cinco);
  EXPECT_EQ(ConfCeldas[0].PrimeraHora, 2);
  EXPECT_EQ(ConfCeldas[0].UltimaHora, 4);
  EXPECT_EQ(ConfCeldas[1].UltimaHora, 5);
  EXPECT_TRUE(guion.Inesperadas().empty());
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << p.texto;
}

}  // namespace
