// The generation window and its actions, the wizard and the change viewer, on small schools
// with working tables in a temporary start folder.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "platform/gui/controles_datos.h"
#include "platform/tests/dialogo_modal.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/gui/asistente_generar.h"
#include "timetable/generation/gui/cambios.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/valoracion.h"
#include "timetable/generation/tests/colegio_generacion.h"
#include "timetable/data/configuracion.h"
#include "timetable/solution/vista.h"
#include "timetable/tables/esquemas.h"

namespace {

using plataforma::pruebas::AlAbrirse;

class Generar : public ColegioGeneracion {
 protected:
  void SetUp() override {
    ColegioGeneracion::SetUp();
    const TEsquemaTabla confgen = EsquemaConfGen();
    plataforma::CrearTabla(plataforma::RutaPrograma(raiz_ / "inicio"), confgen.nombre, confgen.campos, confgen.indices);
    ServiciosGeneracion = {};
  }
  void TearDown() override {
    ServiciosGeneracion = {};
    ColegioGeneracion::TearDown();
  }

  // One line of one one-hour session, placed by "PonerTodas" (in the first hour of the week
  // when soloPrimeraHora).
  void UnaSesionColocada(bool soloPrimeraHora = false) {
    NombreAsig("MAT");
    Grupo("1A");
    Profesor("P1");
    Aula("A1");
    Lineas("MAT", "1A", "P1", "1", "1");
    Libres();
    if (soloPrimeraHora) SoloPrimeraHora(0);
    Ejecutar("PonerTodas", [](TFormGenerar* f) { f->BGenerarClick(); });
  }

  static std::string TextoGen(TFormGenerar* f) { return plataforma::ACp1252(f->labTextoGen->text()); }

  // One line of three one-hour sessions in a week free for all.
  void TresSesiones() {
    NombreAsig("MAT");
    Grupo("1A");
    Profesor("P1");
    Aula("A1");
    Lineas("MAT", "1A", "P1", "3", "111");
    Libres();
  }
  // After each text of the window's heading (the chain in hand first of all), f's state is
  // looked at by visto: the driver's hook is wrapped, and the one it replaces is returned.
  static std::function<void(const std::string&)> TrasCadaTexto(TFormGenerar* f, std::function<void()> visto) {
    std::function<void(const std::string&)>& gancho = f->Motor().Ganchos().Texto;
    auto texto = gancho;
    gancho = [texto, visto](const std::string& t) {
      texto(t);
      visto();
    };
    return texto;
  }
  // The slot of objeto invoked, queued, when the first chain is searched (after visto, which
  // looks at the window then): the event pump of the search runs it. The hook it replaces
  // is returned.
  static std::function<void(const std::string&)> AlBuscarLaPrimeraCadena(TFormGenerar* f, QObject* objeto,
                                                                         const char* metodo,
                                                                         std::function<void()> visto = [] {}) {
    return TrasCadaTexto(f, [=, hecho = false]() mutable {
      if (hecho) return;
      hecho = true;
      visto();
      QMetaObject::invokeMethod(objeto, metodo, Qt::QueuedConnection);
      QThread::msleep(40);  // past the interval at which the search lets events run
    });
  }

  // Runs the action; the window, once shown modally, is handed to accion, then left.
  void Ejecutar(const std::string& modo, std::function<void(TFormGenerar*)> accion) {
    AlAbrirse([accion](QDialog* d) {
      auto* f = qobject_cast<TFormGenerar*>(d);
      ASSERT_NE(f, nullptr);
      SembrarAleatorio(7);
      accion(f);
      if (f->isVisible()) f->BSalirClick();
    });
    if (modo == "PonerTodas") dialogos_.ResponderMensaje(plataforma::RespuestaNo);  // no checks offered
    EjecutarGeneracion(modo);
  }
};

TEST_F(Generar, PonerTodasColocaLaEscuelaYGuardaLaCopia) {
  EscuelaFacil();
  std::string fin;
  bool salirVisible = false, generarVisible = true;
  Ejecutar("PonerTodas", [&](TFormGenerar* f) {
    EXPECT_EQ(FormGenerar, f);
    EXPECT_TRUE(f->BParar->isHidden());
    f->BGenerarClick();
    fin = TextoGen(f);
    salirVisible = !f->BSalir->isHidden();
    generarVisible = !f->BGenerar->isHidden();
  });
  EXPECT_EQ(FormGenerar, nullptr);
  EXPECT_NE(fin.find("F I N"), std::string::npos) << fin;
  EXPECT_TRUE(salirVisible);
  EXPECT_FALSE(generarVisible);
  EXPECT_EQ(Reales(), 5);
  EXPECT_EQ(Colocadas(), 5);
  // Three MAT sessions on three days (alternation of the line is not asked): the group
  // holds five different slots.
  std::set<int> casillas;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (EsMiembroReal(Sesiones[s])) casillas.insert(Sesiones[s].Casilla);
  EXPECT_EQ(casillas.size(), 5u);
  EXPECT_TRUE(std::filesystem::exists(raiz_ / "inicio" / "RESPALDO.DAT"));
  EXPECT_EQ(SolucionModificada, 1);  // the copy is not the user's file
  for (const auto& q : dialogos_.Inesperadas()) ADD_FAILURE() << plataforma::Utf8DeCp1252(q.texto);
}

// The squares keep their own order of the groups: the row order an all-timetables view
// left (teachers here) is the same after the run, so that view still shows its rows.
TEST_F(Generar, LaGeneracionDejaElOrdenDeLasVistasDeTodos) {
  EscuelaFacil();
  const int vista[] = {1, 0};  // the two teachers, as the view of all teachers lists them
  std::copy(std::begin(vista), std::end(vista), OrdenEntidades);
  NumOrdenEntidades = 2;
  Ejecutar("PonerTodas", [](TFormGenerar* f) { f->BGenerarClick(); });
  EXPECT_EQ(Colocadas(), 5);
  EXPECT_EQ(NumOrdenEntidades, 2);
  EXPECT_EQ(std::vector<int>(OrdenEntidades, OrdenEntidades + 2), std::vector<int>(std::begin(vista), std::end(vista)));
}

// The figures the search writes at every test and step reach the window when its event
// queue turns; once the run has returned the labels show the last the search asked for.
TEST_F(Generar, LasCifrasDeLaBusquedaAvanzadaQuedanEnLaVentanaAlTerminar) {
  EscuelaFacil();
  std::map<std::string, std::string> pedidas, mostradas;
  std::string memoria;
  Ejecutar("PonerTodas", [&](TFormGenerar* f) {
    f->CBGenAvanzada->setChecked(true);
    f->TrackBarPotencia->setValue(2);
    auto& gancho = f->Motor().Informes().Etiqueta;
    auto etiqueta = gancho;
    gancho = [&, etiqueta](const char* nombre, const std::string& texto) {
      pedidas[nombre] = texto;
      etiqueta(nombre, texto);
    };
    f->BGenerarClick();
    for (const auto& [nombre, texto] : pedidas)
      mostradas[nombre] = plataforma::ACp1252(f->findChild<QLabel*>(QString::fromStdString(nombre))->text());
    memoria = plataforma::ACp1252(f->labMemDisp->text());
  });
  EXPECT_EQ(Colocadas(), 5);
  EXPECT_TRUE(pedidas.count("labPot") && pedidas.count("labCombEncontradas"));
  EXPECT_EQ(mostradas, pedidas);
  EXPECT_EQ(memoria, "1048576");
}

// Two teachers free only at the first hour, both for the same group: one of the two chains
// cannot go anywhere. The timer restarts the run past it; with at most a tenth of the
// sessions left unplaced the re-passes follow.
struct CasoFallo {
  bool grande;       // ten more sessions in another group
  bool conRepaso;
};

class FalloYRepaso : public Generar, public ::testing::WithParamInterface<CasoFallo> {};

TEST_P(FalloYRepaso, NoPuedoColocarReanudaYRepasaSegunLasNoColocadas) {
  EscuelaConFallo(GetParam().grande);

  std::vector<std::string> textos;
  std::string fin;
  int fallos = 0;
  Ejecutar("PonerTodas", [&](TFormGenerar* f) {
    f->EdTiempoParada->setValue(0);
    TrasCadaTexto(f, [&] { textos.push_back(TextoGen(f)); });
    // With no pause the run restarts at once past the chain that failed.
    f->BGenerarClick();
    fin = TextoGen(f);
    fallos = f->Motor().Cifras().Fallos;
    EXPECT_EQ(HoraFallo, 0);
  });
  EXPECT_EQ(fallos, 1);
  EXPECT_NE(fin.find("F I N"), std::string::npos) << fin;
  EXPECT_NE(fin.find("1 sesión sin colocar"), std::string::npos) << fin;
  EXPECT_EQ(Colocadas(), Reales() - 1);
  bool repaso = false;
  for (const std::string& t : textos) repaso = repaso || t.find("R E P A S A N D O   1") != std::string::npos;
  EXPECT_EQ(repaso, GetParam().conRepaso);
  EXPECT_EQ(ModoGeneracion, "PonerTodas");  // restored after re-pass 2
}

INSTANTIATE_TEST_SUITE_P(Casos, FalloYRepaso,
                         ::testing::Values(CasoFallo{false, false},  // 1 of 2 unplaced
                                           CasoFallo{true, true}));  // 1 of 12 unplaced

// During the pause after a failure the window waits idle with the failure shown; Generar
// cuts the wait short and the run goes on to its end.
TEST_F(Generar, GenerarDuranteLaPausaReanudaSinEsperar) {
  EscuelaConFallo();
  std::string enPausa, fin;
  bool generarVisible = false;
  qint64 ms = 0;
  double antes = -1, enLaPausa = 0, alAcabar = 0, despues = 0;
  Ejecutar("PonerTodas", [&](TFormGenerar* f) {
    f->EdTiempoParada->setValue(30);
    QThread::msleep(20);
    antes = f->OvcClockTotal->Lectura();
    // From 200 ms on, Generar is clicked as soon as the pause shows (a loaded machine may
    // take longer to reach the failure).
    auto* sondeo = new QTimer(f);
    QObject::connect(sondeo, &QTimer::timeout, f, [&, f, sondeo] {
      enPausa = TextoGen(f);
      if (enPausa.find("NO PUEDO COLOCAR") == std::string::npos || enPausa.find("Sigue sola") == std::string::npos)
        return;
      sondeo->stop();
      generarVisible = !f->BGenerar->isHidden();
      enLaPausa = f->OvcClockTotal->Lectura();
      f->BGenerarClick();
    });
    QTimer::singleShot(200, f, [sondeo] { sondeo->start(20); });
    QElapsedTimer reloj;
    reloj.start();
    f->BGenerarClick();
    ms = reloj.elapsed();
    fin = TextoGen(f);
    alAcabar = f->OvcClockTotal->Lectura();
    QThread::msleep(20);
    despues = f->OvcClockTotal->Lectura();
  });
  // The total clock runs from Generar, through the pause, to the end, and no longer.
  EXPECT_EQ(antes, 0.0);
  EXPECT_GT(enLaPausa * 86400.0, 0.15);
  EXPECT_GE(alAcabar, enLaPausa);
  EXPECT_EQ(despues, alAcabar);
  EXPECT_NE(enPausa.find("NO PUEDO COLOCAR"), std::string::npos) << enPausa;
  // The idle buttons, and the text says the run goes on by itself.
  EXPECT_NE(enPausa.find("\nSigue sola en 30 s"), std::string::npos) << enPausa;
  EXPECT_TRUE(generarVisible);
  EXPECT_EQ(fin.find("Sigue sola"), std::string::npos) << fin;
  EXPECT_NE(fin.find("F I N"), std::string::npos) << fin;
  EXPECT_LT(ms, 20000);
}

// The clocks count the run, not the questions: while "¿Salvar?" and " ¿ HACER
// COMPROBACIONES ? " wait for their answer both clocks stand still.
TEST_F(Generar, LosRelojesNoCorrenMientrasUnaPreguntaEsperaRespuesta) {
  EscuelaFacil();
  SolucionModificada = 1;
  struct Lectura {
    std::string pregunta;
    bool totalEnMarcha, sesionEnMarcha;
    double antes, despues;
  };
  std::vector<Lectura> lecturas;
  TFormGenerar* ventana = nullptr;
  class GuionConRelojes : public plataforma::DialogosGuion {
   public:
    std::function<void(const std::string&)> alPreguntar;
    int Mensaje(const std::string& texto, const std::string& titulo, plataforma::Icono icono,
                plataforma::Botones botones) override {
      if (alPreguntar) alPreguntar(texto);
      return DialogosGuion::Mensaje(texto, titulo, icono, botones);
    }
  } guion;
  guion.alPreguntar = [&](const std::string& texto) {
    if (!ventana) return;
    const double antes = ventana->OvcClockTotal->Lectura();
    QThread::msleep(60);  // the user takes a while to answer
    lecturas.push_back({texto, ventana->OvcClockTotal->EnMarcha(), ventana->OvcClockSesion->EnMarcha(), antes,
                        ventana->OvcClockTotal->Lectura()});
  };
  guion.ResponderMensaje(plataforma::RespuestaNo);  // "¿Salvar?"
  guion.ResponderMensaje(plataforma::RespuestaNo);  // no checks
  double alFinal = 0;
  bool totalTrasPreguntas = false;
  AlAbrirse([&](QDialog* d) {
    ventana = qobject_cast<TFormGenerar*>(d);
    ASSERT_NE(ventana, nullptr);
    TrasCadaTexto(ventana, [&] { totalTrasPreguntas = totalTrasPreguntas || ventana->OvcClockTotal->EnMarcha(); });
    ventana->BGenerarClick();
    alFinal = ventana->OvcClockTotal->Lectura();
    ventana->BSalirClick();
  });
  EjecutarGeneracion("PonerTodas");
  EXPECT_EQ(Colocadas(), 5);
  ASSERT_EQ(lecturas.size(), 2u);
  EXPECT_EQ(lecturas[0].pregunta, "Solución actual han sido modificada. ¿Salvar?");
  EXPECT_EQ(lecturas[1].pregunta, " ¿ HACER COMPROBACIONES ? ");
  for (const Lectura& l : lecturas) {
    EXPECT_FALSE(l.totalEnMarcha) << l.pregunta;
    EXPECT_FALSE(l.sesionEnMarcha) << l.pregunta;
    EXPECT_EQ(l.despues, l.antes) << l.pregunta;
  }
  EXPECT_TRUE(totalTrasPreguntas) << "the total clock runs again once answered";
  EXPECT_GE(alFinal, lecturas.back().despues);
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(Generar, PararEnMitadDeLaBusquedaYSaltarCambianElEstado) {
  TresSesiones();
  Ejecutar("PonerTodas", [&](TFormGenerar* f) {
    // A click queued while the first chain is searched is handled by the event pump.
    auto texto = AlBuscarLaPrimeraCadena(f, f->BParar, "click", [f] { EXPECT_FALSE(f->BParar->isHidden()); });
    f->BGenerarClick();
    EXPECT_EQ(ParadaUsuario, 1);
    EXPECT_FALSE(f->BGenerar->isHidden());
    EXPECT_TRUE(f->BParar->isHidden());
    // Parar holds back the automatic restart: the run returned with the chains unplaced.
    EXPECT_LT(Colocadas(), 3);
    // Generar resumes (the stopped chain is passed over while it stays unplaced).
    f->Motor().Ganchos().Texto = texto;
    f->BGenerarClick();
    EXPECT_EQ(ParadaUsuario, 0);

    f->EstadoBotones(true);
    f->BSigSesClick();
    EXPECT_EQ(ParadaGeneracion, 2);
    EXPECT_FALSE(f->BGenerar->isHidden());
    EXPECT_TRUE(f->BSigSes->isHidden());
    f->EstadoBotones(true);
    f->BPararClick();
    EXPECT_EQ(ParadaGeneracion, 1);
    EXPECT_EQ(HoraFallo, 0);
    EXPECT_TRUE(f->BParar->isHidden());
    EXPECT_FALSE(f->BSalir->isHidden());
  });
}

// The title bar's close (a close event, as the window system sends it) acts as Parar and
// then Salir, in mid-search and during the pause after a failure alike.
TEST_F(Generar, CerrarLaVentanaEnMitadDeLaBusquedaParaYLaCierra) {
  TresSesiones();
  bool visible = true;
  Ejecutar("PonerTodas", [&](TFormGenerar* f) {
    AlBuscarLaPrimeraCadena(f, f, "close");
    f->BGenerarClick();
    visible = f->isVisible();
    EXPECT_EQ(ParadaUsuario, 1);
    EXPECT_EQ(SesionEditadaGen, -1);
    EXPECT_EQ(TextoGen(f).find("F I N"), std::string::npos) << TextoGen(f);
  });
  EXPECT_FALSE(visible);
  EXPECT_LT(Colocadas(), 3);
  EXPECT_EQ(FormGenerar, nullptr);
}

TEST_F(Generar, CerrarLaVentanaDuranteLaPausaTrasUnFalloNoReanudaYLaCierra) {
  EscuelaConFallo(true);
  bool visible = true;
  std::string texto;
  int fallos = 0;
  Ejecutar("PonerTodas", [&](TFormGenerar* f) {
    f->EdTiempoParada->setValue(10);
    // The failure is shown and the window waits: then its close comes.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, f, [&vigia, f] {
      if (TextoGen(f).find("NO PUEDO COLOCAR") == std::string::npos) return;
      vigia.stop();
      f->close();
    });
    vigia.start(5);
    f->BGenerarClick();
    visible = f->isVisible();
    texto = TextoGen(f);
    fallos = f->Motor().Cifras().Fallos;
  });
  EXPECT_FALSE(visible);
  EXPECT_NE(texto.find("NO PUEDO COLOCAR"), std::string::npos) << texto;
  EXPECT_EQ(fallos, 1);
  EXPECT_EQ(ParadaUsuario, 1);  // no restart after the pause
  EXPECT_LT(Colocadas(), Reales() - 1);  // the chains after the failure were not tried
}

TEST_F(Generar, LaSesionEditadaColocadaSinOtraDeSuLineaLoDice) {
  UnaSesionColocada();
  ASSERT_EQ(Colocadas(), 1);
  SesionEditada = 0;
  dialogos_.ResponderMensaje(plataforma::RespuestaOK);
  Ejecutar("PonerEditada", [](TFormGenerar* f) {
    f->BGenerarClick();
    EXPECT_FALSE(f->BGenerar->isHidden());
  });
  ASSERT_FALSE(dialogos_.Preguntas().empty());
  EXPECT_EQ(dialogos_.Preguntas().back().texto, "La sesión editada ya está colocada");
}

// ---------------------------------------------------------------------------------------
// The wizard

class Asistente : public Generar {
 protected:
  // Session 0 placed, session 1 unplaced and marked; the current one unplaced, the edited
  // one placed.
  void SetUp() override {
    Generar::SetUp();
    NombreAsig("MAT");
    Grupo("1A");
    Profesor("P1");
    Aula("A1");
    Lineas("MAT", "1A", "P1", "2", "11");
    Libres();
    UltimaSesion = 1;
    for (int s = 0; s < 2; ++s) {
      Sesiones[s] = {};
      Sesiones[s].Asignatura = 0;
      Sesiones[s].NombreAsig = 0;
      Sesiones[s].Grupo = 0;
      Sesiones[s].Profesor = 0;
      Sesiones[s].Aula = 0;
      Sesiones[s].Enlace = s;
      Sesiones[s].Duracion = 2;
      Sesiones[s].Unidades = 1;
    }
    Sesiones[0].Casilla = 0;
    Sesiones[1].Casilla = -1;
    Sesiones[1].Marcas = kMarcaMarcada;
    SesionActual = 1;
    SesionEditada = 0;
  }
};

TEST_F(Asistente, LaPrimeraPaginaOfreceLoQueHayYNoRepiteLasCuentas) {
  TFormAsistenteGenerar w;
  w.Tag = 2;
  w.FormActivate();
  EXPECT_TRUE(w.RBPonerActual->isChecked());
  EXPECT_FALSE(w.Draw3D1->isHidden());
  EXPECT_EQ(w.RBPonerNoColocadas->text(), QStringLiteral("Poner las sesiones no colocadas. (1)"));
  EXPECT_TRUE(w.RBPonerActual->isEnabled());
  EXPECT_TRUE(w.RBPonerActual->text().startsWith(QStringLiteral("Poner sesión actual (de lista de no colocadas) (MAT")));
  EXPECT_FALSE(w.RBPonerEditada->isEnabled());
  EXPECT_TRUE(w.RBMoverEditada->isEnabled());
  EXPECT_FALSE(w.RBMoverActual->isEnabled());
  EXPECT_EQ(w.RBMoverMarcadas->text(), QStringLiteral("Mover las sesiones marcadas. (1)"));
  w.BSiguienteClick();
  EXPECT_TRUE(w.Draw3D1->isHidden());
  EXPECT_FALSE(w.Draw3D2->isHidden());
  EXPECT_FALSE(w.RBPrueba->isEnabled());  // only with "Poner todas"
  w.BAnteriorClick();
  EXPECT_EQ(w.RBPonerNoColocadas->text(), QStringLiteral("Poner las sesiones no colocadas. (1)"));
  w.BAnteriorClick();
  EXPECT_EQ(w.Paso, 1);
}

TEST_F(Asistente, SinSesionesColocadasAbreEnLaSegundaPaginaConPonerTodas) {
  Sesiones[0].Casilla = -1;
  TFormAsistenteGenerar w;
  w.Tag = 3;
  w.FormActivate();
  EXPECT_EQ(w.Paso, 2);
  EXPECT_TRUE(w.RBPonerTodas->isChecked());
  EXPECT_TRUE(w.Draw3D1->isHidden());
  EXPECT_TRUE(w.RBPrueba->isEnabled());
}

// The first page never opens on a greyed option: without unplaced sessions "Poner no
// colocadas" (chosen at design) and "Poner sesión actual" give way to moving the sessions
// that break the criteria; "Mover sesión actual" for an unplaced one to placing the unplaced.
TEST_F(Asistente, LaPrimeraPaginaAbreEnUnaOpcionDisponible) {
  struct Caso {
    int tag;
    bool todasColocadas;
    QRadioButton* TFormAsistenteGenerar::*elegida;
  };
  const Caso casos[] = {{1, true, &TFormAsistenteGenerar::RBMoverNoCondic},
                        {2, true, &TFormAsistenteGenerar::RBMoverNoCondic},
                        {3, false, &TFormAsistenteGenerar::RBPonerNoColocadas},
                        {1, false, &TFormAsistenteGenerar::RBPonerNoColocadas}};
  for (const Caso& c : casos) {
    Sesiones[1].Casilla = c.todasColocadas ? 2 : -1;
    SesionActual = 1;  // placed or not, as the case makes it
    TFormAsistenteGenerar w;
    w.Tag = c.tag;
    w.FormActivate();
    ASSERT_EQ(w.Paso, 1);
    EXPECT_TRUE((w.*c.elegida)->isChecked()) << c.tag << " " << c.todasColocadas;
    for (QRadioButton* r : w.Draw3D1->findChildren<QRadioButton*>())
      if (r->isChecked()) EXPECT_TRUE(r->isEnabled()) << r->objectName().toStdString();
  }
}

TEST_F(Asistente, CadaOpcionEjecutaSuModoConLosAjustesDelAsistente) {
  struct Caso {
    QRadioButton* TFormAsistenteGenerar::*opcion;
    const char* modo;
    int editada;  // SesionEditada when the action runs
  };
  const Caso casos[] = {{&TFormAsistenteGenerar::RBPonerTodas, "PonerTodas", 0},
                        {&TFormAsistenteGenerar::RBPonerNoColocadas, "PonerNoColocadas", 0},
                        {&TFormAsistenteGenerar::RBPonerActual, "PonerEditada", 1},
                        {&TFormAsistenteGenerar::RBMoverNoCondic, "MoverNoCondic", 0},
                        {&TFormAsistenteGenerar::RBMoverMarcadas, "MoverMarcadas", 0},
                        {&TFormAsistenteGenerar::RBMoverEditada, "MoverEditada", 0}};
  ServiciosGeneracion.AsistenteGenerarActivo = [] { return true; };
  for (const Caso& c : casos) {
    SesionEditada = 0;
    TFormAsistenteGenerar w;
    FormAsistenteGenerar = &w;
    w.show();
    (w.*c.opcion)->setChecked(true);
    w.RBAlta->setChecked(true);
    w.BSiguienteClick();
    std::string modo;
    int potencia = 0, editada = -2;
    bool asistenteOculto = false;
    AlAbrirse([&](QDialog* d) {
      auto* f = qobject_cast<TFormGenerar*>(d);
      ASSERT_NE(f, nullptr);
      modo = ModoGeneracion;
      potencia = f->TrackBarPotencia->value();
      editada = SesionEditadaGen;
      asistenteOculto = w.isHidden();
    });
    w.BSiguienteClick();
    FormAsistenteGenerar = nullptr;
    EXPECT_EQ(modo, c.modo);
    EXPECT_EQ(potencia, 6) << c.modo;
    EXPECT_EQ(editada, c.editada) << c.modo;
    EXPECT_TRUE(asistenteOculto);
    EXPECT_EQ(w.result(), 1);
  }
}

// ---------------------------------------------------------------------------------------
// The change viewer

TEST_F(Generar, ElVisorDevuelveLaCombinacionElegidaOAltoONoPoner) {
  ReservarCombinaciones();
  LimpiarCombinaciones(0);
  NumCombinaciones = 5;
  for (int c = 0; c < 5; ++c) {
    Combinaciones[c].Movimientos[0].Sesion = -1;
    Combinaciones[c].Valor = static_cast<float>(c);
  }
  struct Caso {
    std::function<void(TFormVerCambios*)> accion;
    int resultado;
  };
  const Caso casos[] = {
      {[](TFormVerCambios* v) {
         v->BUltimaClick();
         v->BSiguienteClick();  // at the last one: no change
         v->BAnteriorClick();
         EXPECT_EQ(v->LActual->text(), QStringLiteral("Actual:  4"));
         EXPECT_EQ(v->labValor->text(), QStringLiteral("3.0"));
         v->BPoner->click();
       },
       -3},
      {[](TFormVerCambios* v) {
         v->BAnteriorClick();  // at the first one: no change
         v->BPoner->click();
       },
       0},
      {[](TFormVerCambios* v) { v->BAlto->click(); }, 3},
      {[](TFormVerCambios* v) { v->BNoPoner->click(); }, 2},
      {[](TFormVerCambios* v) { v->reject(); }, 2},
  };
  for (const Caso& c : casos) {
    FormVerCambios = new TFormVerCambios();
    AlAbrirse([&c](QDialog* d) {
      auto* v = qobject_cast<TFormVerCambios*>(d);
      ASSERT_NE(v, nullptr);
      EXPECT_FALSE(v->BAlto->isHidden());
      EXPECT_TRUE(v->BPonerDesplazadas->isHidden());
      EXPECT_EQ(v->LCombinaciones->text(), QStringLiteral("Combinaciones:  5"));
      EXPECT_EQ(v->StringGridCambios->item(0, 9)->text(), QStringLiteral("Destino"));
      c.accion(v);
    });
    EXPECT_EQ(MostrarCambios(2), c.resultado);
    EXPECT_EQ(FormVerCambios, nullptr);
  }
}

// Each of the seven figures of the valuation stands under its own heading.
TEST_F(Generar, CadaCifraDelVisorEstaBajoSuTitulo) {
  TFormVerCambios v;
  v.Tag = 2;
  v.setWindowState(Qt::WindowNoState);
  v.show();
  QApplication::processEvents();
  const std::pair<QLabel*, QLabel*> columnas[] = {
      {v.LTotal, v.labHuecosp0},  {v.LMedia, v.labHuecospm0},      {v.label4, v.labxp0},
      {v.label5, v.labpp0},       {v.LAlternas, v.labAlter0},      {v.LPonderacion, v.labPonder0},
      {v.LValoracion, v.labValor0}};
  std::set<QLabel*> titulos;
  for (const auto& [titulo, cifra] : columnas) titulos.insert(titulo);
  for (const auto& [titulo, cifra] : columnas) {
    const QRect c = cifra->geometry(), t = titulo->geometry();
    EXPECT_LT(t.bottom(), c.top()) << titulo->objectName().toStdString();
    EXPECT_TRUE(t.left() <= c.center().x() && c.center().x() <= t.right()) << titulo->objectName().toStdString();
    // No other heading of a single column stands over the figure.
    for (QLabel* otro : titulos)
      if (otro != titulo) {
        const QRect o = otro->geometry();
        EXPECT_FALSE(o.left() <= c.center().x() && c.center().x() <= o.right())
            << cifra->objectName().toStdString() << " under " << otro->objectName().toStdString();
      }
  }
}

TEST_F(Generar, ExplicarUnaSesionYaColocadaLaBloqueaYOcultaPoner) {
  UnaSesionColocada();
  ASSERT_EQ(Colocadas(), 1);
  SesionPegar = 0;
  LimpiarCombinaciones(1);
  FormVerCambios = new TFormVerCambios();
  int bloqueo = 0, aviso = 0;
  int desplazar[20];
  std::fill(std::begin(desplazar), std::end(desplazar), -1);
  ExplicarMovimiento(FormVerCambios, 2, bloqueo, aviso, desplazar);
  EXPECT_EQ(bloqueo, 1);
  EXPECT_EQ(FormVerCambios->Lineas(), (std::vector<std::string>{"Sesión ya colocada."}));
  AlAbrirse([](QDialog* d) {
    auto* v = qobject_cast<TFormVerCambios*>(d);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->BPoner->isHidden());
    EXPECT_TRUE(v->BPonerDesplazadas->isHidden());
    EXPECT_TRUE(v->BAlto->isHidden());
    EXPECT_EQ(v->ListBox->count(), 1);
  });
  EXPECT_EQ(MostrarCambios(1), 2);
  EXPECT_EQ(CombinacionMostrada, 200);
}

// With half hours, a session the change moves shows its subject once, in the upper half of
// its new hour, and no line parts that hour: the lower half is judged by who holds its slot
// once the change is made, not before it.
TEST_F(Generar, ConMediasHorasLaSesionMovidaNoRepiteSuAsignaturaNiParteSuHora) {
  UsarMediasHoras = 1;
  UnaSesionColocada(true);
  // The hour is two units of one chain; the change moves the chain from its first slot.
  int sesion = -1, anterior = kCasillas;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla >= 0) {
      sesion = ElegirMiembroCadena(s);
      anterior = std::min(anterior, static_cast<int>(Sesiones[s].Casilla));
    }
  ASSERT_GE(sesion, 0);
  const int dia = anterior / CasillasDia(), franja = anterior % CasillasDia();
  ASSERT_EQ(franja % 2, 0);  // on a whole hour
  const int nuevoDia = (dia + 1) % NumDias;
  LimpiarCombinaciones(1);
  ListaCambios().Movimientos[0] = {sesion, nuevoDia * CasillasDia() + franja, anterior};
  ListaCambios().NumMovimientos = 1;
  CombinacionMostrada = 200;

  TFormVerCambios v;
  v.Tag = 1;
  v.Actualiza();
  ASSERT_EQ(v.Rejillas(0).size(), 1u);  // the teacher's timetable
  TRejillaCambios* rejilla = v.Rejillas(0)[0];
  ASSERT_EQ(rejilla->RowHeight, 24);
  const QImage imagen = rejilla->grab().toImage();
  // The points of a half (from 8 px on, where the subject is written) that differ from its
  // background, taken at its right end.
  auto tinta = [&](int d, int h, bool abajo) {
    const int x = 18 + d * rejilla->ColWidth, y = 16 + h * rejilla->RowHeight + (abajo ? 12 : 1);
    const QRgb fondo = imagen.pixel(x + rejilla->ColWidth - 3, y + 6);
    int n = 0;
    for (int i = x + 8; i < x + rejilla->ColWidth - 3; ++i)
      for (int j = y; j < y + 11; ++j) n += imagen.pixel(i, j) != fondo;
    return n;
  };
  const int hora = franja / 2;
  EXPECT_GT(tinta(nuevoDia, hora, false), 0) << "the subject in the upper half of its new hour";
  EXPECT_EQ(tinta(nuevoDia, hora, true), 0) << "nothing in the lower half";
  for (bool abajo : {false, true}) EXPECT_EQ(tinta(dia, hora, abajo), 0) << "its old hour left empty";
}

// The figures of the run say what they are, and a preset's description is read whole, from
// its beginning.
TEST_F(Generar, LasCifrasLlevanTituloYLaDescripcionDelPresetSeLeeEntera) {
  const std::string descripcion = "M\xEDnimo de huecos y prohibiciones (100,100,0,0,0)";
  TwwTable& t = DataMod->TablaConfGen;
  t.Open();
  t.Append();
  t.FieldByName("DESCRIP").SetAsString(descripcion);
  t.Post();
  t.Close();
  UnaSesionColocada();
  Ejecutar("PonerTodas", [&](TFormGenerar* f) {
    f->CBGenAvanzada->setChecked(true);
    f->show();
    QApplication::processEvents();
    QLineEdit* e = f->wwDBEditConfGen;
    ASSERT_EQ(plataforma::ACp1252(e->text()), descripcion);
    EXPECT_EQ(e->cursorPosition(), 0);
    EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), e->contentsRect().width() - e->textMargins().left())
        << e->width();
    const std::pair<QLabel*, const char*> niveles[] = {{f->labPot, "Potencia"}, {f->labPond, "Ponder."},
                                                        {f->labAlter, "Altern."}, {f->labContig, "Contig."},
                                                        {f->labPrefer, "Prefer."}, {f->labProhib, "Prohib."}};
    for (auto [cifra, titulo] : niveles) {
      SCOPED_TRACE(titulo);
      QLabel* encima = nullptr;
      for (auto* l : f->findChildren<QLabel*>())
        if (l->text() == plataforma::DeCp1252(titulo)) encima = l;
      ASSERT_NE(encima, nullptr);
      EXPECT_EQ(encima->x(), cifra->x());
      EXPECT_LT(encima->y(), cifra->y());
    }
  });
}

TEST_F(Generar, LasLineasDeLaExplicacionSeCortanYSeLimitan) {
  TFormVerCambios v;
  for (int i = 0; i < 120; ++i) AnadirLineaCambios(&v, std::string(150, 'a'));
  EXPECT_EQ(v.Lineas().size(), 100u);
  EXPECT_EQ(v.Lineas().front().size(), 99u);
}

}  // namespace
