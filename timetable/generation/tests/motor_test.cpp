// The run driver without a window: the actions, the stop, the restart after a failure with
// its pause, and the end report, on small schools with working tables in a temporary
// start folder.
#include <filesystem>
#include <string>
#include <vector>

#include "timetable/generation/motor.h"
#include "timetable/generation/tests/colegio_generacion.h"
#include "timetable/model/colocacion.h"

namespace {

class Motor : public ColegioGeneracion {
 protected:
  void SetUp() override {
    ColegioGeneracion::SetUp();
    SembrarAleatorio(7);
    ganchos_.Texto = [this](const std::string& t) { textos_.push_back(t); };
    ganchos_.Sonido = [this](const char* archivo, int veces) {
      for (int i = 0; i < veces; ++i) sonidos_.push_back(archivo);
    };
    ganchos_.Pausa = [this](int segundos) {
      pausas_.push_back(segundos);
      return seguirTrasPausa_;
    };
  }

  bool AlgunTexto(const char* trozo) const {
    for (const std::string& t : textos_)
      if (t.find(trozo) != std::string::npos) return true;
    return false;
  }

  TGanchosMotor ganchos_;
  std::vector<std::string> textos_, sonidos_;
  std::vector<int> pausas_;
  bool seguirTrasPausa_ = true;
};

TEST_F(Motor, GenerarTodoColocaLaEscuelaYLoDiceAlFinal) {
  EscuelaFacil();
  ModoGeneracion = "PonerTodas";
  TMotorGeneracion motor(ganchos_);
  motor.Iniciar();
  motor.Generar();
  EXPECT_TRUE(motor.Terminado());
  EXPECT_FALSE(motor.EnMarcha());
  const TCifrasMotor c = motor.Cifras();
  EXPECT_EQ(c.PorColocar, 5);
  EXPECT_EQ(c.Colocadas, 5);
  EXPECT_EQ(c.CadenasSinColocar, 0);
  EXPECT_EQ(c.Fallos, 0);
  EXPECT_EQ(c.SegundosPausa, 0);
  EXPECT_GT(c.SegundosReloj, 0);
  ASSERT_FALSE(textos_.empty());
  EXPECT_EQ(textos_.back(), " \n* * *   F I N   * * * ");
  EXPECT_TRUE(AlgunTexto("G E N E R A N D O"));
  EXPECT_EQ(sonidos_, (std::vector<std::string>{"eureka.wav", "eureka.wav"}));
  EXPECT_TRUE(std::filesystem::exists(raiz_ / "inicio" / "RESPALDO.DAT"));
}

// At every chain test the window gets the search's memory figure as it stands, then a turn
// of its event queue; the run starts the figure at 0 and ends it at 1048576.
TEST_F(Motor, CadaPruebaDaLaMemoriaYUnTurnoDeEventos) {
  EscuelaFacil();
  ModoGeneracion = "PonerTodas";
  std::vector<int> cifras;
  int turnos = 0, sinCifra = 0, distintas = 0;
  ganchos_.Memoria = [&](int cifra) { cifras.push_back(cifra); };
  ganchos_.Bombear = [&] {
    ++turnos;
    if (cifras.size() != static_cast<std::size_t>(turnos) + 1) ++sinCifra;
    else if (cifras.back() != MemoriaBusqueda * 100) ++distintas;
  };
  TMotorGeneracion motor(ganchos_);
  motor.Iniciar();
  motor.Generar();
  ASSERT_TRUE(motor.Terminado());
  EXPECT_GE(turnos, motor.Cifras().Busqueda.Pruebas);
  EXPECT_GT(turnos, 0);
  EXPECT_EQ(sinCifra, 0);
  EXPECT_EQ(distintas, 0);
  ASSERT_EQ(cifras.size(), static_cast<std::size_t>(turnos) + 2);
  EXPECT_EQ(cifras.front(), 0);
  EXPECT_EQ(cifras.back(), 0x100000);
  for (std::size_t k = 1; k + 1 < cifras.size(); ++k) EXPECT_GT(cifras[k], 0) << k;
}

// What the searches did comes with the figures of each run: every chain placed was placed
// by the search after a chain test, and a run starts its counts over.
TEST_F(Motor, LasCuentasDeLaBusquedaSonLasDeCadaEjecucion) {
  EscuelaFacil();
  ModoGeneracion = "PonerTodas";
  {
    TMotorGeneracion motor(ganchos_);
    motor.Iniciar();
    motor.Generar();
    ASSERT_EQ(motor.Cifras().Colocadas, 5);
    const TCuentasBusqueda b = motor.Cifras().Busqueda;
    int cadenas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) cadenas += EsMiembroReal(Sesiones[s]) && CabezaCadena(s) == s;
    EXPECT_GE(b.Colocaciones, cadenas);
    EXPECT_GE(b.Pruebas, b.Colocaciones);
    EXPECT_GE(b.Ronda, 1);
  }
  ModoGeneracion = "PonerNoColocadas";  // nothing left to place
  TMotorGeneracion motor(ganchos_);
  motor.Iniciar();
  motor.Generar();
  const TCuentasBusqueda b = motor.Cifras().Busqueda;
  EXPECT_EQ(b.Pruebas, 0);
  EXPECT_EQ(b.Colocaciones, 0);
  EXPECT_EQ(b.Ronda, 0);
}

// An unplaced chain counts once however many of its members could be taken for its head
// (members of a connection all start the chain).
TEST_F(Motor, LasCadenasSinColocarSeCuentanUnaVez) {
  EscuelaFacil();
  ModoGeneracion = "PonerTodas";
  TMotorGeneracion motor(ganchos_);
  motor.Iniciar();
  motor.Generar();
  ASSERT_EQ(motor.Cifras().Colocadas, 5);
  int a = -1, b = -1;
  for (int s = 0; s <= UltimaSesion; ++s)
    if (EsMiembroReal(Sesiones[s]) && Sesiones[s].Enlace == s) (a < 0 ? a : b) = s;
  ASSERT_GE(b, 0);
  QuitarCadena(a);
  QuitarCadena(b);
  Sesiones[a].Enlace = b;
  Sesiones[b].Enlace = a;
  const TCifrasMotor c = motor.Cifras();
  EXPECT_EQ(c.Colocadas, 3);
  EXPECT_EQ(c.CadenasSinColocar, 1);
}

// A failure outside Parar waits the pause of the settings and restarts past the chain that
// failed; the end report says how many sessions stayed unplaced.
TEST_F(Motor, TrasUnFalloEsperaLaPausaYSigue) {
  EscuelaConFallo();
  TiempoParada = 10;
  ModoGeneracion = "PonerTodas";
  TMotorGeneracion motor(ganchos_);
  motor.Iniciar();
  motor.Generar();
  EXPECT_TRUE(motor.Terminado());
  EXPECT_EQ(pausas_, std::vector<int>{10});
  const TCifrasMotor c = motor.Cifras();
  EXPECT_EQ(c.Fallos, 1);
  EXPECT_EQ(c.Colocadas, 1);
  EXPECT_EQ(c.CadenasSinColocar, 1);
  EXPECT_EQ(c.SegundosPausa, 10);
  EXPECT_TRUE(AlgunTexto("NO PUEDO COLOCAR"));
  const std::string fin = textos_.back();
  EXPECT_NE(fin.find("F I N"), std::string::npos) << fin;
  EXPECT_NE(fin.find("1 sesión sin colocar"), std::string::npos) << fin;
  EXPECT_NE(fin.find("Poner no colocadas"), std::string::npos) << fin;
  EXPECT_EQ(sonidos_, (std::vector<std::string>{"nopuedo.wav", "eureka.wav", "eureka.wav"}));
}

// The end report says what can still place the sessions left: a greater power, below the
// greatest, for the walks that tried every unplaced chain; "Poner no colocadas" unless it
// is the action that has just placed none of them.
struct CasoFin {
  const char* modo;   // run after a "PonerTodas" that left one session unplaced
  int potencia;
  bool otraQuitada;   // another chain, one that fits, taken off before the action
  const char* ayuda;  // what follows the count
};

class FinSegunLoQueQueda : public Motor, public ::testing::WithParamInterface<CasoFin> {};

TEST_P(FinSegunLoQueQueda, ElTextoFinalDiceLoQueAunPuedeColocarlas) {
  const CasoFin& caso = GetParam();
  EscuelaConFallo(true);
  TiempoParada = 0;
  Potencia = static_cast<signed char>(caso.potencia);
  ModoGeneracion = "PonerTodas";
  if (std::string(caso.modo) != "PonerTodas") {
    TMotorGeneracion todas;
    todas.Iniciar();
    todas.Generar();
    ASSERT_EQ(Colocadas(), Reales() - 1);
    if (caso.otraQuitada)
      for (int s = 0; s <= UltimaSesion; ++s)
        if (EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla >= 0 && Sesiones[s].Grupo == 1) {
          QuitarCadena(s);
          break;
        }
    ModoGeneracion = caso.modo;
  }
  TMotorGeneracion motor(ganchos_);
  motor.Iniciar();
  motor.Generar();
  ASSERT_TRUE(motor.Terminado()) << caso.modo;
  EXPECT_EQ(Colocadas(), Reales() - 1) << caso.modo;
  EXPECT_EQ(textos_.back(), std::string(" \n* * *   F I N   * * * \n1 ") + caso.ayuda) << caso.modo;
}

// One session left: the texts in the singular.
constexpr const char* kAmbas = "sesión sin colocar:\nuna potencia mayor o\n\"Poner no colocadas\"\npueden colocarla.";
constexpr const char* kPotencia = "sesión sin colocar:\nuna potencia mayor\npuede colocarla.";
constexpr const char* kNoColocadas = "sesión sin colocar:\n\"Poner no colocadas\"\npuede colocarla.";
constexpr const char* kNada = "sesión sin colocar.";

INSTANTIATE_TEST_SUITE_P(Casos, FinSegunLoQueQueda,
                         ::testing::Values(CasoFin{"PonerTodas", 2, false, kAmbas},
                                           CasoFin{"PonerTodas", 6, false, kNoColocadas},
                                           CasoFin{"PonerNoColocadas", 3, false, kPotencia},
                                           CasoFin{"PonerNoColocadas", 6, false, kNada},
                                           CasoFin{"PonerNoColocadas", 6, true, kNoColocadas},
                                           CasoFin{"MoverNoCondic", 2, false, kNoColocadas}));

// The user stopped during the pause: the run stays idle after the failure; Generar resumes
// past the chain that failed and ends.
TEST_F(Motor, UnaPausaCortadaDejaLaGeneracionEnEsperaHastaGenerar) {
  EscuelaConFallo();
  ModoGeneracion = "PonerTodas";
  seguirTrasPausa_ = false;
  TMotorGeneracion motor(ganchos_);
  motor.Iniciar();
  motor.Generar();
  EXPECT_FALSE(motor.Terminado());
  EXPECT_EQ(ParadaGeneracion, 1);
  EXPECT_EQ(pausas_.size(), 1u);
  seguirTrasPausa_ = true;
  motor.Generar();
  EXPECT_TRUE(motor.Terminado());
  EXPECT_EQ(motor.Cifras().Fallos, 1);
  EXPECT_EQ(motor.Cifras().Colocadas, 1);
}

// Parar in mid-search (from the event pump, as the button does): no pause, no restart.
TEST_F(Motor, PararEnMitadDeLaBusquedaNoReanudaPorSiSolo) {
  EscuelaFacil();
  ModoGeneracion = "PonerTodas";
  TMotorGeneracion* enCurso = nullptr;
  ganchos_.Bombear = [&] {
    if (enCurso && !ParadaUsuario) enCurso->Parar();
  };
  TMotorGeneracion motor(ganchos_);
  enCurso = &motor;
  motor.Iniciar();
  motor.Generar();
  EXPECT_EQ(ParadaUsuario, 1);
  EXPECT_FALSE(motor.Terminado());
  EXPECT_TRUE(pausas_.empty());
  EXPECT_LT(motor.Cifras().Colocadas, 5);
  EXPECT_EQ(motor.Cifras().Fallos, 0);
  enCurso = nullptr;
  motor.Generar();
  EXPECT_TRUE(motor.Terminado());
}

// The search reports to the run in hand: the driver's while it runs or is stopped, nobody's
// once it has returned; a scope opened inside another gives the outer one back when it ends.
TEST_F(Motor, LaBusquedaInformaALaEjecucionEnCurso) {
  EscuelaFacil();
  ModoGeneracion = "PonerTodas";
  int etiquetas = 0, relojes = 0, botones = 0;
  TGanchosInformes informes;
  informes.Etiqueta = [&](const char*, const std::string&) { ++etiquetas; };
  informes.RelojSesion = [&](bool) { ++relojes; };
  informes.EstadoBotones = [&](bool) { ++botones; };
  TMotorGeneracion motor(ganchos_, informes);
  motor.Iniciar();
  motor.Generar();
  ASSERT_TRUE(motor.Terminado());
  EXPECT_GT(etiquetas, 0);
  EXPECT_GT(relojes, 0);
  const int etiquetasAlFin = etiquetas, relojesAlFin = relojes;
  const std::size_t textosAlFin = textos_.size();
  FijarEtiqueta("labPot", "1");
  RelojSesion(true);
  MostrarProgresoGen(0);
  EXPECT_EQ(etiquetas, etiquetasAlFin);
  EXPECT_EQ(relojes, relojesAlFin);
  EXPECT_EQ(textos_.size(), textosAlFin);
  // Parar between runs still reaches the window's buttons and clock.
  const int botonesAlFin = botones;
  motor.Parar();
  EXPECT_EQ(botones, botonesAlFin + 1);
  EXPECT_EQ(relojes, relojesAlFin + 1);

  int otras = 0;
  TGanchosInformes otro;
  otro.Etiqueta = [&](const char*, const std::string&) { ++otras; };
  {
    const TAmbitoInformes deLaEjecucion(motor);
    {
      const TAmbitoInformes interior(otro);
      FijarEtiqueta("labPot", "2");
      MostrarProgresoGen(0);  // no driver inside: nobody's
    }
    FijarEtiqueta("labPot", "3");
  }
  FijarEtiqueta("labPot", "4");
  EXPECT_EQ(otras, 1);
  EXPECT_EQ(etiquetas, etiquetasAlFin + 1);
  EXPECT_EQ(textos_.size(), textosAlFin);
}

// The actions that keep the solution, run on a complete one.
struct CasoAccion {
  const char* modo;
  int marcadas;        // sessions given the marked flag first
  int quitadas;        // sessions taken out of the timetable first
  const char* aviso;   // the message expected, or null
};

class Acciones : public Motor, public ::testing::WithParamInterface<CasoAccion> {};

TEST_P(Acciones, CadaAccionTerminaConLaEscuelaColocada) {
  const CasoAccion& caso = GetParam();
  EscuelaFacil();
  ModoGeneracion = "PonerTodas";
  {
    TMotorGeneracion motor;
    motor.Iniciar();
    motor.Generar();
    ASSERT_EQ(Colocadas(), 5);
  }
  for (int s = 0, n = 0; s <= UltimaSesion && n < caso.marcadas; ++s)
    if (EsMiembroReal(Sesiones[s])) Sesiones[s].Marcas |= kMarcaMarcada, ++n;
  for (int s = 0, n = 0; s <= UltimaSesion && n < caso.quitadas; ++s)
    if (EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla >= 0) QuitarCadena(s), ++n;
  SesionEditada = -1;
  if (caso.aviso) dialogos_.ResponderMensaje(plataforma::RespuestaOK);

  ModoGeneracion = caso.modo;
  TMotorGeneracion motor(ganchos_);
  motor.Iniciar();
  motor.Generar();
  if (caso.aviso) {
    ASSERT_FALSE(dialogos_.Preguntas().empty());
    EXPECT_EQ(dialogos_.Preguntas().back().texto, caso.aviso);
    EXPECT_FALSE(motor.Terminado());
    EXPECT_EQ(ParadaUsuario, 1);
  } else {
    EXPECT_TRUE(motor.Terminado()) << caso.modo;
    EXPECT_EQ(Colocadas(), 5) << caso.modo;
    EXPECT_TRUE(AlgunTexto(caso.quitadas ? "R E G E N E R A N D O" : "F I N")) << caso.modo;
  }
  EXPECT_EQ(ModoGeneracion, caso.modo);
}

INSTANTIATE_TEST_SUITE_P(Modos, Acciones,
                         ::testing::Values(CasoAccion{"PonerNoColocadas", 0, 2, nullptr},
                                           CasoAccion{"MoverNoCondic", 0, 0, nullptr},
                                           CasoAccion{"MoverMarcadas", 2, 0, nullptr},
                                           CasoAccion{"PonerEditada", 0, 0, "No hay sesión editada"},
                                           CasoAccion{"MoverEditada", 0, 0, "No hay sesión editada"}));

}  // namespace
