/*
 * Drives the placing and moving of sessions: each walk goes from the highest session index down,
 * hands chains to GenerarCadena and reads the stop flags to decide what follows. Iniciar resets
 * the state, then Generar repeats Recorrer, which picks the walk named by ModoGeneracion, until it
 * ends or is stopped. The cursor and flags are globals shared with the search and the window.
 * ParadaGeneracion is 0 to go on, 1 for a failure or stop, 2 to skip a chain and 3 to end quietly.
 * The chain index must be rebuilt whenever the sessions have been.
 */
#include "timetable/generation/motor.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/busqueda.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/model/claves.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/numerar.h"
#include "timetable/model/preparacion/regenerar.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"

// The list read by PonerSesionesDesplazadas: negative entries are passed over, and -1 in the first
// place means there is nothing to place.
int SesionesDesplazadas[kSesionesDesplazadas] = {};

namespace {

using Reloj = std::chrono::steady_clock;

// An empty hook is passed over, so a run without a window can leave it unset.
template <typename F, typename... A>
void Llamar(const F& gancho, A&&... args) {
  if (gancho) gancho(std::forward<A>(args)...);
}

std::string Texto(const char* clave, const char* defecto) {
  char buffer[kLongitudMensaje];
  TextoIdioma(clave, defecto, buffer);
  return buffer;
}

int Mensaje(const char* clave, const char* defecto, const char* titulo, plataforma::Icono icono,
            plataforma::Botones botones = plataforma::Botones::OK) {
  return plataforma::MostrarMensaje(Texto(clave, defecto), titulo, icono, botones);
}

// A clock of a few milliseconds' grain that costs next to nothing to read: the limit per
// chain, in minutes, is looked at before every candidate.
std::int64_t MilisegundosGruesos() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  // Whole milliseconds: 12 s and 345678901 ns give 12345.
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Processor time of the whole process, all its threads included, so it can differ from the elapsed
// time measured beside it.
double CpuProceso() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The index is checked first because the second test reads the array.
bool Real(int s) { return SesionValida(s) && EsMiembroReal(Sesiones[s]); }

int SinColocar(int desde) { return SinColocarDesde(desde); }

// Steps SesionGeneracion down past filler sessions; false when no real session is left.
bool SaltarRellenos() {
  while (SesionGeneracion >= 0 && !Real(SesionGeneracion)) --SesionGeneracion;
  return SesionGeneracion >= 0;
}

// Whether the placed session s meets the criteria at its slot and stays where it is.
bool CumpleCondiciones(int s) {
  const TSesion& m = Sesiones[s];
  const int t = CasillaBase(s);
  // A result of 2 settles the matter before any other criterion. In advanced generation it is the
  // only way to stay; otherwise all the criteria below must hold, and there any non-zero
  // preference will do.
  if (ComprobarPreferencias(s, t, NivelPreferIni) == 2) return true;
  if (GeneracionAvanzada) return false;
  return ComprobarPonderacion(s, t, NivelPonderIni) &&
         ComprobarAlternancia(m, m.Casilla, NivelAlterFin) >= NivelAlterFin && ComprobarContiguidad(s, t, 100) &&
         ComprobarPreferencias(s, t, NivelPreferIni) && ComprobarMinimoSesiones(-1, s, t, MinimoSesionesProf);
}

void VaciarTextosLibres() {
  for (int i = 0; i < CapTextosLibres; ++i) {
    std::memset(&TextosLibres[i], 0, sizeof TextosLibres[i]);
    // Zeroing alone would leave the entry at slot 0, which counts as a text in use; -1 marks it as
    // free.
    TextosLibres[i].Casilla = -1;
  }
}

// A fixed mark on an unplaced session does not count, since there is no place to keep.
bool HayFijasColocadas() {
  for (int s = 0; s <= UltimaSesion; ++s)
    if (EsMiembroReal(Sesiones[s]) && Sesiones[s].Casilla >= 0 && (Sesiones[s].Marcas & kMarcaFija)) return true;
  return false;
}

// Every placed chain without a fixed member is taken off the timetable.
void QuitarNoFijas() {
  // A chain is kept or removed as a whole. Once it is off, its other members have no slot and are
  // passed over when the loop reaches them.
  for (int s = UltimaSesion; s >= 0; --s) {
    const TSesion& m = Sesiones[s];
    if (!EsMiembroReal(m) || m.Casilla < 0) continue;
    bool fija = false;
    // One fixed member is enough to keep the chain, so the callback asks to go no further once it
    // has found one.
    RecorrerCadena(s, [&fija](int j) {
      fija = fija || (Sesiones[j].Marcas & kMarcaFija);
      return !fija;
    });
    if (!fija) QuitarCadena(s);
  }
}

// The autosave copy of the data set; the user's file is still unsaved afterwards.
void SalvarCopiaRespaldo() {
  const std::string destino = ArchivoRespaldo();
  // Kept and put back around the save, so that writing the backup does not change what is known
  // about the user's own file.
  const int datos = DatosModificados;
  SalvarDatos(destino.c_str());
  DatosModificados = datos;
  SolucionModificada = 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Run control

TMotorGeneracion::TMotorGeneracion(TGanchosMotor ganchos, TGanchosInformes informes)
    : g_(std::move(ganchos)), informes_(std::move(informes)) {}

TMotorGeneracion::~TMotorGeneracion() = default;

void TMotorGeneracion::Iniciar() {
  // Recorrer takes 0 here as a new run and anything else as one to resume, so Iniciar has to come
  // before the Generar of a new run.
  ParadaGeneracion = 0;
  MemoriaBusqueda = 0;
  Repaso = 0;
  HoraFallo = 0;
  ParadaUsuario = 0;
  SesionGeneracion = SesionReanudacion = UltimaSesion;
  UltimaCadenaIntentada = -1;
  SesionEditadaGen = SesionEditada;
  SesionActualGen = SesionActual;
  terminado_ = cerrar_ = false;
  fallos_ = 0;
  // -1 stands for a count not taken. Recorrer fills it in at a new run, except in "PonerTodas".
  sinColocarAlEmpezar_ = -1;
  segundosCpu_ = segundosReloj_ = segundosPausa_ = 0;
  CuentasBusqueda = {};
  Llamar(g_.Memoria, 0);
}

void TMotorGeneracion::Generar() {
  // The reports of a run may turn the event queue, so a second call can arrive while the first is
  // still working. It is ignored.
  if (enMarcha_) return;
  const TAmbitoInformes ambito(*this);
  enMarcha_ = true;
  for (;;) {
    const double cpu = CpuProceso();
    const Reloj::time_point reloj = Reloj::now();
    Recorrer();
    segundosCpu_ += CpuProceso() - cpu;
    segundosReloj_ += std::chrono::duration<double>(Reloj::now() - reloj).count();
    // A failure outside Parar restarts the run past the chain that failed, after the pause
    // (one second in the Mover walks).
    if (cerrar_ || ParadaUsuario || HoraFallo == 0) break;
    // A negative TiempoParada counts as no pause.
    const int pausa = ModoPoner == 0 ? 1 : std::max(TiempoParada, 0);
    // Adds the seconds asked for, even when the hook cuts the pause short.
    segundosPausa_ += pausa;
    const bool sigue = g_.Pausa ? g_.Pausa(pausa) : true;
    if (!sigue || ParadaUsuario || cerrar_) break;
    HoraFallo = 0;
    // Makes the next Recorrer resume from SesionReanudacion. With 0 it would take the restart for
    // a new run and rebuild the solution.
    ParadaGeneracion = 1;
  }
  enMarcha_ = false;
  // The walks only note the wish to close in cerrar_. The hook is called here, once they have
  // returned and the run is no longer marked as in progress.
  if (cerrar_) Llamar(g_.Cerrar);
}

void TMotorGeneracion::Recorrer() {
  HoraFallo = 0;
  ParadaUsuario = 0;
  EstadoBotones(true);
  // The point for a resumed run; a new one replaces it below with the last session.
  SesionGeneracion = SesionReanudacion;
  RefrescarCuadritos();
  Llamar(informes_.LeerCondiciones);
  // Copied after the criteria have been read again, so that TerminarGeneracion judges by the power
  // this walk really used.
  potencia_ = Potencia;

  const bool nuevo = ParadaGeneracion == 0;
  if (nuevo) SesionGeneracion = UltimaSesion;
  if (ModoGeneracion == "PonerTodas") {
    if (nuevo) {
      GenerarTodas();
    } else {
      // The sessions stay as the stopped walk left them. Only the index is made again, because
      // each Recorrer forgets its own on leaving.
      IndexarCadenas();
      RecorrerCadenas();
    }
  } else if (nuevo && !ComprobarSolucion()) {
    cerrar_ = true;
  } else {
    // The rebuilt sessions may be fewer than before.
    if (nuevo) {
      SesionGeneracion = SesionReanudacion = UltimaSesion;
      // The count before anything is placed, against which TerminarGeneracion sees whether the
      // walk achieved something.
      sinColocarAlEmpezar_ = SinColocar(0);
    }
    // Comes after ComprobarSolucion, which rebuilds the sessions of a new run and would leave an
    // earlier index out of date.
    IndexarCadenas();
    if (ModoGeneracion == "PonerNoColocadas") RecorrerNoColocadas();
    else if (ModoGeneracion == "PonerEditada") PonerSesionEditada(SesionEditadaGen);
    else if (ModoGeneracion == "PonerDesplazadas") PonerSesionesDesplazadas();
    else if (ModoGeneracion == "MoverNoCondic") MoverNoCondicionadas();
    else if (ModoGeneracion == "MoverMarcadas") MoverSesionesMarcadas();
    else if (ModoGeneracion == "MoverEditada") MoverSesionEditada(SesionEditadaGen);
  }
  // The sessions may change between runs (the window is idle): the index lives for one.
  OlvidarIndiceCadenas();
  RefrescarCuadritos();
}

void TMotorGeneracion::Parar() {
  // The call may come from the window with no run in progress, so it opens its own scope for the
  // reports. Within a run the scopes simply nest.
  const TAmbitoInformes ambito(*this);
  PararComoBoton();
}

void TMotorGeneracion::SaltarSesion() {
  const TAmbitoInformes ambito(*this);
  EstadoBotones(false);
  // TrasCadena and TrasMover turn the 2 into a step to the next chain instead of a failure.
  ParadaGeneracion = 2;
}

// PorColocar counts every real session, placed or not. With one session placed and two unplaced in
// a single chain it gives PorColocar 3, Colocadas 1 and CadenasSinColocar 1.
TCifrasMotor TMotorGeneracion::Cifras() const {
  TCifrasMotor c;
  // Every member of an unplaced chain is unplaced: each chain is counted at the first one met.
  std::vector<char> contada(std::max(std::min(UltimaSesion + 1, CapSesiones), 0), 0);
  for (int s = 0; s <= UltimaSesion && s < CapSesiones; ++s) {
    const TSesion& m = Sesiones[s];
    if (!EsMiembroReal(m)) continue;
    ++c.PorColocar;
    if (m.Casilla >= 0) {
      ++c.Colocadas;
    } else if (!contada[s]) {
      ++c.CadenasSinColocar;
      RecorrerCadena(s, [&contada](int j) {
        if (j < static_cast<int>(contada.size())) contada[j] = 1;
        return true;
      });
    }
  }
  c.Fallos = fallos_;
  // The times are added when a Recorrer returns, so figures asked for during a walk lack the
  // stretch in progress.
  c.SegundosCpu = segundosCpu_;
  c.SegundosReloj = segundosReloj_;
  c.SegundosPausa = segundosPausa_;
  c.Busqueda = CuentasBusqueda;
  return c;
}

// ---------------------------------------------------------------------------------------
// Reports

void TMotorGeneracion::MostrarProgresoGen(int s) {
  const int mostrada = s == kSesionFallida ? 0 : s;
  // In "PonerTodas" the sessions below the cursor are still to be tried and all count as unplaced.
  // At session 40, with 3 unplaced from 41 up, it shows 43.
  const int sinColocar =
      ModoGeneracion == "PonerTodas" ? mostrada + SinColocar(mostrada + 1) : SinColocar(0);
  FijarEtiqueta("labCombEncontradas", "0");
  Llamar(g_.Cuentas, UltimaSesion, mostrada + 1, sinColocar);

  std::string texto;
  if (Repaso == 1) texto = Texto("SRepasando1", "*\n * *   R E P A S A N D O   1  * *\n");
  else if (Repaso == 2) texto = Texto("SRepasando2", "*\n * *   R E P A S A N D O   2  * *\n");
  else if (Regenerando == 1) texto = Texto("SRegenerando", "*\n * *   R E G E N E R A N D O   * *\n");
  else texto = Texto("Sgenerando", "*\n * *     G E N E R A N D O     * *\n");
  char descripcion[kLongDescripcion];
  DescripcionSesion(mostrada, descripcion);
  texto += std::string("* ") + descripcion + "  *\n*";
  Llamar(g_.Texto, texto);
}

void TMotorGeneracion::AvisarMemoria() { g_.Memoria(MemoriaBusqueda * 100); }

void TMotorGeneracion::MirarLimiteSesion() {
  // Minutes to milliseconds, widened before multiplying: a limit of 2 lets 120000 ms pass, and the
  // chain is skipped beyond that. The start is the one noted by the last RelojSesion(true).
  if (MilisegundosGruesos() - inicioCadena_ > std::int64_t{TiempoMaxSesion} * 60000) SaltarSesion();
}

void TMotorGeneracion::RelojSesion(bool enMarcha) {
  cadenaEnMarcha_ = enMarcha;
  // Only a start moves the mark; stopping the clock leaves the old one.
  if (enMarcha) inicioCadena_ = MilisegundosGruesos();
  Llamar(informes_.RelojSesion, enMarcha);
}

void TMotorGeneracion::NoPuedoColocar(int s) {
  // UltimaCadenaIntentada is -1 until a chain has been tried, and then there is no session to
  // report.
  if (s < 0) return;
  Llamar(g_.Sonido, "nopuedo.wav", 1);
  // In the review passes a failure only sounds: HoraFallo stays at 0, so Generar neither pauses
  // nor restarts for it.
  if (Repaso) return;
  if (!ParadaUsuario) ++fallos_;  // a stop asked for is no failure
  // Any reading that is not 0 marks the failure: the restart waits for the pause.
  HoraFallo = 1.0 / 86400.0;
  std::string texto = ModoPoner == 0 ? Texto("SNoPuedoMover", "*\n* NO PUEDO MOVER *\n* ")
                                     : Texto("SNoPuedoColoc", "*\n* NO PUEDO COLOCAR *\n* ");
  char descripcion[kLongDescripcion];
  DescripcionSesion(s, descripcion);
  texto += std::string(" ") + descripcion + " *\n*";
  Llamar(g_.Texto, texto);
  EstadoBotones(false);
}

// Builds the closing text from the count and the remedies worth suggesting. A count of 0 gives the
// heading alone, and 1 with neither remedy adds "1 sesión sin colocar.".
std::string TMotorGeneracion::TextoFin(int sinColocar, bool potenciaMayor, bool ponerNoColocadas) {
  std::string texto = " \n* * *   F I N   * * * ";
  if (sinColocar <= 0) return texto;
  texto += "\n" + std::to_string(sinColocar) + " ";
  // One session is told in the singular.
  const bool una = sinColocar == 1;
  if (potenciaMayor && ponerNoColocadas)
    texto += una ? Texto("SFinSinColocarUna",
                         "sesión sin colocar:\nuna potencia mayor o\n\"Poner no colocadas\"\npueden colocarla.")
                 : Texto("SFinSinColocar",
                         "sesiones sin colocar:\nuna potencia mayor o\n\"Poner no colocadas\"\npueden colocarlas.");
  else if (potenciaMayor)
    texto += una ? Texto("SFinSinColocarPotenciaUna", "sesión sin colocar:\nuna potencia mayor\npuede colocarla.")
                 : Texto("SFinSinColocarPotencia", "sesiones sin colocar:\nuna potencia mayor\npuede colocarlas.");
  else if (ponerNoColocadas)
    texto += una ? Texto("SFinSinColocarNoColocadasUna", "sesión sin colocar:\n\"Poner no colocadas\"\npuede colocarla.")
                 : Texto("SFinSinColocarNoColocadas", "sesiones sin colocar:\n\"Poner no colocadas\"\npuede colocarlas.");
  else
    texto += una ? Texto("SFinSinColocarSoloUna", "sesión sin colocar.") : Texto("SFinSinColocarSolo", "sesiones sin colocar.");
  return texto;
}

void TMotorGeneracion::TerminarGeneracion() {
  Llamar(g_.Sonido, "eureka.wav", 2);
  int sinColocar = 0;
  for (int s = 0; s <= UltimaSesion && s < CapSesiones; ++s) {
    TSesion& m = Sesiones[s];
    if (!EsMiembroReal(m) || m.Casilla != -1) continue;
    // Where the room or teacher is left to the search, a choice remaining from a failed attempt
    // means nothing without a slot, so it is cleared.
    if (m.Aula == kVarios) m.AulaElegida = kNinguno;
    if (m.Profesor == kVarios) m.ProfesorElegido = kNinguno;
    ++sinColocar;
  }
  Llamar(g_.Memoria, 0x100000);
  Llamar(g_.Cuentas, UltimaSesion, 0, sinColocar);
  // A greater power helps the walks that tried every unplaced chain, below the greatest
  // power; "Poner no colocadas" helps unless it is the action that has just placed none.
  const bool todas = ModoGeneracion == "PonerTodas" || ModoGeneracion == "PonerNoColocadas";
  const bool potenciaMayor = todas && potencia_ < kPotenciaMaxima;
  // Starting from 8 unplaced, ending with 8 withholds the advice and ending with 6 gives it. A
  // negative start means the count was not taken, and the advice stands.
  const bool ponerNoColocadas =
      ModoGeneracion != "PonerNoColocadas" || sinColocarAlEmpezar_ < 0 || sinColocar < sinColocarAlEmpezar_;
  Llamar(g_.Texto, TextoFin(sinColocar, potenciaMayor, ponerNoColocadas));
  HoraFallo = 0;
  HaySolucion = 1;
  SolucionModificada = 1;
  SalvarCopiaRespaldo();
  Llamar(g_.BotonesFin);
  terminado_ = true;
}

// ---------------------------------------------------------------------------------------
// The walks

void TMotorGeneracion::GenerarTodas() {
  if (SolucionModificada) {
    const int r = Mensaje("SSolucActModif", "Solución actual han sido modificada. ¿Salvar?", TituloAdvertencia,
                          plataforma::Icono::Aviso, plataforma::Botones::SiNoCancelar);
    if (r == plataforma::RespuestaSi) {
      Llamar(g_.SalvarDatos);
    } else if (r != plataforma::RespuestaNo) {
      // Any answer but yes or no gives up before the solution is touched. HoraFallo is still 0, so
      // Generar ends without restarting.
      EstadoBotones(false);
      return;
    }
  }
  Regenerando = 0;
  Repaso = 0;
  HaySolucion = 1;
  Llamar(g_.ActualizarTitulo);
  ClavesPendientes = 1;
  // Fixed sessions keep their place and their mark: the other chains are taken off and the
  // sessions are rebuilt around the fixed ones. Without any, the solution starts empty.
  const bool conFijas = HayFijasColocadas();
  if (conFijas) {
    QuitarNoFijas();
    VaciarTextosLibres();
  } else {
    VaciarSolucion(1);
  }
  // A failure here ends the run but leaves the window open, unlike those of Numerar, Regenerar and
  // Apila, which ask to close it.
  if (!AsignaClav()) return;
  ClavesPendientes = 0;
  if (!Numerar()) {
    cerrar_ = true;
    Llamar(g_.MostrarMarcoDatos, 0);
    return;
  }
  if (conFijas) {
    // Automatic reorganization is off only during Regenerar, and its setting is put back before
    // the result is looked at, so a failure restores it too.
    const int automatica = ReorganizacionAutomatica;
    ReorganizacionAutomatica = 0;
    const int regenerado = Regenerar();
    ReorganizacionAutomatica = automatica;
    if (!regenerado) {
      cerrar_ = true;
      return;
    }
  } else if (!Apila()) {
    cerrar_ = true;
    return;
  }
  SesionesActualizadas = 1;
  // The rebuild may have changed the number of sessions, so the cursor is set anew and the index
  // is made from the new ones before walking.
  SesionGeneracion = UltimaSesion;
  IndexarCadenas();
  RecorrerCadenas();
  ClavesPendientes = 1;
}

bool TMotorGeneracion::PasarPorEquivalente() const {
  // A chain equivalent to the last one tried is not searched again while that one remains
  // unplaced. Once it has found a place, its equivalents get their own attempt.
  return UltimaCadenaIntentada >= 0 && CadenasEquivalentes(UltimaCadenaIntentada, SesionGeneracion) &&
         SesionValida(UltimaCadenaIntentada) && Sesiones[UltimaCadenaIntentada].Casilla < 0;
}

// Decides what follows a chain in the Poner walks; true ends the walk.
bool TMotorGeneracion::TrasCadena() {
  if (ParadaGeneracion == 1) {
    NoPuedoColocar(UltimaCadenaIntentada);
    SesionGeneracion = CadenaSiguiente(UltimaCadenaIntentada);
    EstadoBotones(false);
    return true;
  }
  // At session 0 there is nothing below to skip to, so the case falls through to the plain step at
  // the end.
  if (ParadaGeneracion == 2 && SesionGeneracion >= 1) {
    SesionGeneracion = CadenaSiguiente(SesionGeneracion);
    ParadaGeneracion = 0;
    return false;
  }
  // Ends the walk without reporting a failure, so Generar does not restart it.
  if (ParadaGeneracion == 3) {
    SesionGeneracion = CadenaSiguiente(UltimaCadenaIntentada);
    return true;
  }
  SesionGeneracion = CadenaSiguiente(SesionGeneracion);
  return false;
}

// In a review pass a failed chain does not end the walk; only a stop by the user does. The flag is
// cleared, so the stop ends just the pass in hand.
bool TMotorGeneracion::TrasRepaso() {
  if (ParadaUsuario) {
    ParadaUsuario = 0;
    return true;
  }
  // Goes on from the index noted before the chain was tried, whatever the search has done to the
  // cursor since.
  SesionGeneracion = CadenaSiguiente(SesionReanudacion);
  ParadaGeneracion = 0;
  return false;
}

// The counterpart of TrasCadena for the Mover walks, told which chain was tried; true ends the
// walk.
bool TMotorGeneracion::TrasMover(int s) {
  if (ParadaGeneracion == 1 || ParadaGeneracion == 2) {
    // A resumed run starts below the chain that failed or was skipped.
    SesionReanudacion = SesionGeneracion = CadenaSiguiente(s);
    if (ParadaGeneracion == 1) {
      NoPuedoColocar(s);
      return true;
    }
    ParadaGeneracion = 0;
    // SaltarSesion had shown the run as idle, but the walk continues.
    EstadoBotones(true);
    return false;
  }
  SesionGeneracion = CadenaSiguiente(s);
  return ParadaGeneracion == 3;
}

// The Poner walk over the unplaced, unfixed chains; false when it returned before the end.
bool TMotorGeneracion::RecorrerPoner() {
  // Recorrer has already read this flag to tell a new run from a resumed one, so it can be cleared
  // for the chains to come.
  ParadaGeneracion = 0;
  ModoPoner = 1;
  while (SesionGeneracion >= 0) {
    if (!SaltarRellenos()) break;
    // Noted before the chain is examined, so that a walk stopped during the search has a point to
    // resume from.
    SesionReanudacion = SesionGeneracion;
    const TSesion& m = Sesiones[SesionGeneracion];
    if ((m.Marcas & kMarcaFija) || m.Casilla >= 0 || PasarPorEquivalente()) {
      SesionGeneracion = CadenaSiguiente(SesionGeneracion);
      continue;
    }
    UltimaCadenaIntentada = SesionGeneracion;
    MostrarProgresoGen(SesionGeneracion);
    // -1 means there is no earlier slot; MoverCadena passes the one the chain has just left.
    GenerarCadena(SesionGeneracion, -1);
    if (Repaso) {
      if (TrasRepaso()) return false;
      continue;
    }
    if (TrasCadena()) return false;
  }
  return true;
}

void TMotorGeneracion::RecorrerCadenas() {
  // A walk cut short skips the review passes and the closing report, which wait for a resumed walk
  // that reaches the end.
  if (!RecorrerPoner()) return;
  ReintentarNoColocadas();
  TerminarGeneracion();
}

void TMotorGeneracion::RecorrerNoColocadas() {
  // During a review pass the closing report is left to RecorrerCadenas, which gives it once after
  // both passes.
  if (RecorrerPoner() && !Repaso) TerminarGeneracion();
}

void TMotorGeneracion::PonerSesionesDesplazadas() {
  ParadaGeneracion = 0;
  ModoPoner = 1;
  if (SesionesDesplazadas[0] == -1 || SesionesDesplazadas[0] == SesionGeneracion) return;
  // A listed chain may be named by any of its members.
  auto listada = [](int s) {
    // Only the first kDesplazadasGeneradas entries count, and negative ones are passed over before
    // MismaCadena is asked.
    for (int i = 0; i < kDesplazadasGeneradas; ++i)
      if (SesionesDesplazadas[i] >= 0 && MismaCadena(SesionesDesplazadas[i], s)) return true;
    return false;
  };
  while (SesionGeneracion >= 0) {
    if (!SaltarRellenos()) break;
    SesionReanudacion = SesionGeneracion;
    if (Sesiones[SesionGeneracion].Casilla >= 0) {
      --SesionGeneracion;
      continue;
    }
    if (!listada(SesionGeneracion) || PasarPorEquivalente()) {
      SesionGeneracion = CadenaSiguiente(SesionGeneracion);
      continue;
    }
    UltimaCadenaIntentada = SesionGeneracion;
    MostrarProgresoGen(SesionGeneracion);
    GenerarCadena(SesionGeneracion, -1);
    if (TrasCadena()) return;
  }
  TerminarGeneracion();
}

// Takes the chain off and searches for a new place, passing its old slot to the search. If the
// head ends up without a slot, the chain goes back where it was.
void TMotorGeneracion::MoverCadena(int s) {
  MostrarProgresoGen(s);
  const int inicio = CasillaBase(s);
  struct Eleccion {
    int sesion, aula, profesor;
  };
  // Saved before the chain is taken off, because removing it and searching may change the chosen
  // rooms and teachers.
  std::vector<Eleccion> elecciones;
  RecorrerCadena(s, [&](int j) {
    elecciones.push_back({j, Sesiones[j].AulaElegida, Sesiones[j].ProfesorElegido});
    return true;
  });
  QuitarCadena(s);
  RefrescarCuadritos();
  GenerarCadena(s, inicio);
  if (Sesiones[CabezaCadena(s)].Casilla < 0 && inicio >= 0) {
    // The choices return before ColocarCadena, so the chain is put back with the rooms and
    // teachers it had.
    for (const Eleccion& e : elecciones) {
      Sesiones[e.sesion].AulaElegida = e.aula;
      Sesiones[e.sesion].ProfesorElegido = e.profesor;
    }
    ColocarCadena(s, inicio);
    RefrescarCuadritos();
  }
}

void TMotorGeneracion::MoverNoCondicionadas() {
  ParadaGeneracion = 0;
  ModoPoner = 0;
  while (SesionGeneracion >= 0) {
    if (!SaltarRellenos()) break;
    SesionReanudacion = SesionGeneracion;
    const int s = SesionGeneracion;
    const TSesion& m = Sesiones[s];
    // Steps by single sessions and not by chains: a member that meets the criteria does not excuse
    // the next one, which can still cause the chain to be moved.
    if (m.Casilla < 0 || (m.Marcas & kMarcaFija) || CumpleCondiciones(s)) {
      --SesionGeneracion;
      continue;
    }
    UltimaCadenaIntentada = s;
    MoverCadena(s);
    if (Repaso) {
      if (TrasRepaso()) return;
      continue;
    }
    if (TrasMover(s)) return;
  }
  if (!Repaso) TerminarGeneracion();
}

void TMotorGeneracion::MoverSesionesMarcadas() {
  ParadaGeneracion = 0;
  ModoPoner = 0;
  while (SesionGeneracion >= 0) {
    if (!SaltarRellenos()) break;
    SesionReanudacion = SesionGeneracion;
    const int s = SesionGeneracion;
    if (!(Sesiones[s].Marcas & kMarcaMarcada)) {
      --SesionGeneracion;
      continue;
    }
    UltimaCadenaIntentada = s;
    // A marked session without a slot is placed rather than moved, yet ModoPoner stays 0, so its
    // failure gets the text and the one-second pause of the Mover walks.
    if (Sesiones[s].Casilla < 0) {
      MostrarProgresoGen(s);
      GenerarCadena(s, -1);
    } else {
      MoverCadena(s);
    }
    if (TrasMover(s)) return;
  }
  TerminarGeneracion();
}

// A single-session action ends, or fails without the automatic restart.
void TMotorGeneracion::TerminarSesionEditada(int s) {
  if (ParadaGeneracion != 1) {
    TerminarGeneracion();
  } else {
    // Set before reporting, so that NoPuedoColocar does not count a failure and Generar leaves its
    // loop.
    ParadaUsuario = 1;
    NoPuedoColocar(s);
  }
}

void TMotorGeneracion::AvisoSesionEditada(const char* clave, const char* defecto) {
  Mensaje(clave, defecto, TituloAtencion, plataforma::Icono::Aviso);
  // Marks the run as stopped by the user, so Generar ends after the message.
  Parar();
}

void TMotorGeneracion::PonerSesionEditada(int s) {
  ModoPoner = 1;
  if (!SesionValida(s)) {
    AvisoSesionEditada("SNoSesEdit", "No hay sesión editada");
    return;
  }
  if (Sesiones[s].Casilla >= 0) {
    const int linea = Sesiones[s].Asignatura;
    // When the edited session is already placed, the first unplaced one of the same Asignatura
    // takes its turn. If there is none, s keeps its value and the warning below follows.
    for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i)
      if (Sesiones[i].Asignatura == linea && Sesiones[i].Casilla == -1) {
        s = i;
        break;
      }
  }
  if (Sesiones[s].Casilla >= 0) {
    AvisoSesionEditada("SSesEditColoc", "La sesión editada ya está colocada");
    return;
  }
  UltimaCadenaIntentada = s;
  MostrarProgresoGen(s);
  GenerarCadena(s, -1);
  TerminarSesionEditada(s);
}

void TMotorGeneracion::MoverSesionEditada(int s) {
  ModoPoner = 0;
  if (!SesionValida(s)) {
    AvisoSesionEditada("SNoSesEdit", "No hay sesión editada");
    return;
  }
  if (Sesiones[s].Casilla < 0) {
    AvisoSesionEditada("SSesEditnoColoc", "La sesión editada no está colocada");
    return;
  }
  UltimaCadenaIntentada = s;
  MoverCadena(s);
  TerminarSesionEditada(s);
}

void TMotorGeneracion::ReintentarNoColocadas() {
  // The review is worth trying only with few sessions left. The division is whole: with
  // UltimaSesion at 205 the limit is 20, so 20 unplaced are reviewed and 21 are not.
  if (SinColocar(0) > UltimaSesion / 10) return;
  Llamar(g_.BotonesRepaso);
  SesionGeneracion = UltimaSesion;
  // First pass: the unplaced chains are tried once more, now that the others have their places.
  Repaso = 1;
  RecorrerNoColocadas();
  Repaso = 0;

  Llamar(g_.BotonesRepaso);
  // The second pass runs under another ModoGeneracion, and these settings are put back after it.
  // TerminarGeneracion reads the mode next and must find the action the user asked for.
  const unsigned char avanzada = GeneracionAvanzada;
  const signed char contigIni = NivelContigIni, contigFin = NivelContigFin;
  const std::string modo = ModoGeneracion;
  SesionGeneracion = UltimaSesion;
  // Second pass: placed chains that miss the criteria are moved, with MoverCadena putting back
  // those that find no better place.
  Repaso = 2;
  ModoGeneracion = "MoverNoCondic";
  MoverNoCondicionadas();
  Repaso = 0;
  GeneracionAvanzada = avanzada;
  NivelContigIni = contigIni;
  NivelContigFin = contigFin;
  ModoGeneracion = modo;
}

// ---------------------------------------------------------------------------------------

int ComprobarSolucion() {
  // Gives the progress text its regenerating heading; GenerarTodas sets it back to 0. A result of
  // 0 makes Recorrer ask for the window to close.
  Regenerando = 1;
  if (!HaySolucion) {
    Mensaje("SNoHaySoluc", "No hay solución en memoria.", TituloAtencion, plataforma::Icono::Aviso);
    return 0;
  }
  if (NumAsignaturas < 1) {
    Mensaje("SNoHayAsig", "No hay asignaturas para colocar.", TituloAtencion, plataforma::Icono::Error);
    return 0;
  }
  if (ModoGeneracion == "PonerNoColocadas" || ModoGeneracion == "PonerTodas") {
    bool conTextos = false;
    for (int i = 0; i < CapTextosLibres && !conTextos; ++i) conTextos = TextosLibres[i].Casilla >= 0;
    if (conTextos) {
      const int r = Mensaje("SHayTextosLibres", "Esta solución contiene textos libres. ¿Conservarlos?",
                            TituloAdvertencia, plataforma::Icono::Pregunta, plataforma::Botones::SiNoCancelar);
      // Cancelling leaves before the texts or the sessions have been touched.
      if (r != plataforma::RespuestaSi && r != plataforma::RespuestaNo) return 0;
      if (r == plataforma::RespuestaNo) VaciarTextosLibres();
    }
  }
  const int automatica = ReorganizacionAutomatica;
  ReorganizacionAutomatica = 0;
  const int r = Regenerar();
  ReorganizacionAutomatica = automatica;
  return r ? 1 : 0;
}
