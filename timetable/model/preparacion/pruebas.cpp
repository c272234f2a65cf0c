// The pre-generation checks: the full validation ("ERRORES:"), the loads that the ordering
// of the lines uses, and the feasibility warnings ("ADVERTENCIAS") the user may ask for.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "timetable/model/claves.h"
#include "timetable/model/codigos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/tables/modulo.h"

namespace {

// With the defaults the row points to no table and no line, so it leaves HayErrores alone.
void Fila(const char* texto, const char* tabla = "", int linea = -1) {
  AnotarError(texto, tabla, linea, -1);
}

void FilaClave(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  Fila(texto);
}

// The translated message, one blank and a word (an ABREV or a line number).
void FilaConPalabra(const char* clave, const char* defecto, const char* palabra,
                    const char* tabla, int linea) {
  // Builds the text in the shared TextoMensaje, so palabra must not point into that buffer. The
  // two appends cut the word when there is no room left.
  TextoIdioma(clave, defecto, TextoMensaje);
  std::strncat(TextoMensaje, " ", sizeof TextoMensaje - std::strlen(TextoMensaje) - 1);
  std::strncat(TextoMensaje, palabra, sizeof TextoMensaje - std::strlen(TextoMensaje) - 1);
  Fila(TextoMensaje, tabla, linea);
}

void PostearPendiente(plataforma::Tabla& tabla) {
  if (!tabla.Active()) return;
  // Post is called only when an edit or insertion is pending; the buffers are flushed in either
  // case.
  if (tabla.State() == plataforma::EstadoTabla::Edicion ||
      tabla.State() == plataforma::EstadoTabla::Insercion)
    tabla.Post();
  tabla.FlushBuffers();
}

// N of the work record of every row, by the row's position (the table ordered by N).
void NumerarRepartos(plataforma::Tabla& tabla) {
  // Both callers come here only after AsignaClav has returned 1. The cursor is left at the end of
  // the table.
  if (!RepartosAsig) return;
  int n = 0;
  for (tabla.First(); !tabla.Eof(); tabla.Next()) {
    const int id = tabla.FieldByName("ID").AsInteger();
    // An ID out of range takes no number, so the N values stay consecutive over the records that
    // have one.
    if (id >= 0 && id < CapAsignaturas) RepartosAsig[id].N = ++n;
  }
}

// N and N2 of asig.dbf in the tab's chosen order, through a cursor of its own.
bool RenumerarLineas() {
  // Closes the tab's table, renumbers through a second cursor and opens it again. The result is
  // false when AsignaClav fails, and the table is reopened in that case too.
  TwwTable& asig = DataMod->TablaAsig;
  {
    ValidandoAhora validando;
    PostearPendiente(DataMod->TablaAsigEstruct);
    // A pending edit of the tab is kept: closing the table would drop it.
    PostearPendiente(asig);
  }
  asig.Close();
  bool hecho;
  {
    // The block ends the life of this cursor before the tab's own table is opened again.
    plataforma::Tabla temporal("TEMPOX", "ASIG");
    temporal.Open();
    temporal.SetIndexName(OrdenAsig);
    RenumerarTabla(temporal);
    hecho = AsignaClav() == 1;
    if (hecho) NumerarRepartos(temporal);
  }
  asig.Open();
  return hecho;
}

// The same on the tab's own table, which stays ordered by N.
bool RenumerarTablaAsig() {
  // Unlike RenumerarLineas, the table stays open here, so its controls are disabled while the
  // cursor walks the rows and enabled again whether or not the codes resolve.
  TwwTable& asig = DataMod->TablaAsig;
  ValidandoAhora validando;
  PostearPendiente(DataMod->TablaAsigEstruct);
  PostearPendiente(asig);
  asig.DisableControls();
  asig.SetIndexName(OrdenAsig);
  RenumerarTabla(asig);
  const bool hecho = AsignaClav() == 1;
  if (hecho) NumerarRepartos(asig);
  asig.EnableControls();
  return hecho;
}

void PatronLinea(const TAsignatura& a, char* patron) {
  // Starts from a week with all cells open; PatronAsignatura then works on that pattern.
  std::memset(patron, '.', kCasillas);
  PatronAsignatura(a, patron, 0);
}
// Takes a prebuilt index of the connections, so that the loop in Pruebas builds it once for all
// lines.
void PatronLinea(const TAsignatura& a, char* patron, const TLineasDeConexiones& conexiones) {
  std::memset(patron, '.', kCasillas);
  conexiones.PatronAsignatura(a, patron, 0);
}

// Relies on character order: '.', the digits, 'a', 'd', 'o' and 'p' come before 'x' and count as
// open, while 'x' and 'z' do not.
bool Abierta(char c) { return c < 'x'; }

// Turns the 1-based row number into the 0-based LINEA; a record whose row was not seen has 0 and
// gives -1.
int LineaDe(const int* lineas, int i) { return lineas[i] - 1; }

// Owns nothing. fichas, horas, ocupacion and lineas are parallel arrays sharing the record index.
// Pruebas fills the members by position, so their order must match those calls.
struct Entidades {
  TEntidad* fichas;
  int cuenta;
  int capacidad;
  std::int32_t* horas;
  float* ocupacion;
  int* lineas;
  const char* tabla;
  const char* clave;
  const char* defecto;
};

// Class hours against the usable slots of each entity's own pattern.
void AdvertirCargas(const Entidades& e) {
  for (int i = 0; i < e.cuenta && i < e.capacidad; ++i) {
    const TEntidad& f = e.fichas[i];
    if (f.Indice == kNinguno) continue;
    const int horas = e.horas[i];
    const int huecos = HuecosPermitidos(f.CuadroHorario, f.CodigosPref);
    // Avoids a division by zero; the load of such a record stays at the zero it was allocated
    // with.
    if (huecos <= 0) continue;
    // This load later enters the priority of the lines in Numerar: 24 over 30 slots gives 0.8,
    // while 33 over 30 gives 1.1 and also a warning.
    e.ocupacion[i] = static_cast<float>(horas) / static_cast<float>(huecos);
    if (horas > huecos) FilaConPalabra(e.clave, e.defecto, f.ABREV, e.tabla, LineaDe(e.lineas, i));
  }
}

// Whether the subject line's combined pattern leaves room for its sessions.
void AdvertirLinea(int i) {
  const TAsignatura& a = Asignaturas[i];
  const TRepartoAsig* r = ObtenerReparto(i);
  if (a.Indice == kNinguno || !r) return;
  // The position stored by NumerarRepartos, which is why Pruebas renumbers the open table just
  // before this check.
  const int p = r->N;
  char patron[kCasillas];
  PatronLinea(a, patron);
  const int h = LeerHoras(a.NHORAS);
  char numero[16];
  std::snprintf(numero, sizeof numero, "%d", p);
  const int huecos = HuecosAsignaturas[i].Huecos;
  // The first test also catches a line that asks for 0 hours but has no slot at all.
  if (huecos <= 0 || huecos < h)
    FilaConPalabra("SNumHueInsuf", "Nº de huecos insuficiente para asig. nº ", numero, "ASIG", p - 1);
  const int porDia = CasillasDia();
  if (a.TIPO != 'B' && a.TIPO != 'G') {
    int libres = 0;
    // A day counts as free when at least one of its slots is open. Sessions are compared with days
    // one to one, so 4 sessions with 3 free days give a warning.
    for (int d = 0; d < NumDias; ++d)
      if (std::any_of(patron + d * porDia, patron + (d + 1) * porDia, Abierta)) ++libres;
    if (r->NumElementosSesi > libres)
      FilaConPalabra("SNumDiasInsuf", "Nº de dias libres insuf. para las sesiones de asig nº ",
                     numero, "ASIG", p - 1);
  }
  // L is the longest session in half-hour slots: sessions of 2, 3 and 1 give 3. Sessions of a
  // single slot need no run, so the search is skipped for them.
  int L = 1;
  for (int k = 0; k < NumDias && k < kElementosSesiones; ++k) L = std::max<int>(L, r->ElementosSesi[k]);
  if (L <= 1) return;
  bool cabe = false;
  for (int d = 0; d < NumDias && !cabe; ++d) {
    // The run restarts each day, because a session cannot continue into the next one. For L = 3 a
    // day "..x..." fits, since its last three slots are open together.
    int seguidas = 0;
    for (int t = d * porDia; t < (d + 1) * porDia && !cabe; ++t) {
      seguidas = Abierta(patron[t]) ? seguidas + 1 : 0;
      cabe = seguidas >= L;
    }
  }
  if (cabe) return;
  char horas[16];
  // Formatted apart because the message takes the hours as text: 3 slots become "1.5".
  std::snprintf(horas, sizeof horas, "%1.1f", L * 0.5);
  FormatearMensaje(TextoMensaje2, sizeof TextoMensaje2, "SNoCabeSes",
                   "No cabe la sesión de %s horas de la asig. nº %d", horas, p);
  Fila(TextoMensaje2, "ASIG", p - 1);
}

// Four counters per hour, hours within days: with NumHoras 8, day 1, hour 2 and counter 1 fall at
// 4 * (8 + 2) + 1 = 41.
int Casilla(int d, int h, int k) { return 4 * (d * NumHoras + h) + k; }

// The warnings drawn from the hour summaries; false when a buffer cannot be allocated.
bool AdvertirResumenes() {
  // The same layout as Casilla, with four counters for each hour of the week. If one allocation
  // fails, the buffers already obtained are released on return.
  const int n = 4 * NumDias * NumHoras;
  std::unique_ptr<int[]> resumenes[3];
  static const char* const detalles[3] = {"EN PRUEBAS 1", "EN PRUEBAS 2", "EN PRUEBAS 3"};
  for (int k = 0; k < 3; ++k) {
    resumenes[k].reset(new (std::nothrow) int[n]);
    if (!resumenes[k]) {
      AvisoMemoriaInsuficiente(detalles[k]);
      return false;
    }
  }
  int* uno = resumenes[0].get();
  int* otro = resumenes[1].get();
  int* resumen = resumenes[2].get();

  // Every group allowed at an hour needs a teacher allowed then.
  ResumenPreferencias("*", "*", "*", "*", 1, uno);
  ResumenPreferencias("*", "*", "*", "*", 2, otro);
  for (int d = 0; d < NumDias; ++d)
    for (int h = 0; h < NumHoras; ++h) {
      // Both counters must be covered: 12 against 10 in counter 0 gives a warning even when
      // counter 2 is equal.
      if (uno[Casilla(d, h, 0)] <= otro[Casilla(d, h, 0)] &&
          uno[Casilla(d, h, 2)] <= otro[Casilla(d, h, 2)])
        continue;
      FormatearMensaje(TextoMensaje2, sizeof TextoMensaje2, "SNGrupPermit",
                       "Nº de grup. permit. menor nº de prof. permit. en %s hora: %2.1f",
                       NombresDias[d], static_cast<double>(h + 1));
      // Written without a line, so this warning alone does not raise HayErrores and does not stop
      // the generation.
      Fila(TextoMensaje2);
    }

  for (int g = 0; g < NumGrupos && g < CapGrupos; ++g) {
    const TEntidad& grupo = FichasGrupos[g];
    if (grupo.Indice == kNinguno) continue;
    const int linea = LineaDe(LineaGrupos, g);
    ResumenPreferencias("*", grupo.ABREV, "*", "*", 0, resumen);
    int permitidas = 0;
    for (int d = 0; d < NumDias; ++d)
      for (int h = 0; h < NumHoras; ++h) {
        const int a = resumen[Casilla(d, h, 0)], b = resumen[Casilla(d, h, 1)];
        // An hour is worth two half-hour slots, the unit of the pattern: 25 permitted hours give
        // 50.
        if (a > 0) permitidas += 2;
        // Looks only at the first half of the hour in the group's grid, and warns when counter 0
        // is below 3 while counter 1 is positive.
        if (Abierta(grupo.CuadroHorario[d * CasillasDia() + 2 * h]) && a < 3 && b > 0) {
          FormatearMensaje(TextoMensaje2, sizeof TextoMensaje2, "SNAsigPermit",
                           "Nº de asig. permitidas ['.' o 'p'] en grupo %s, dia %s a hora: %2.1f es %d",
                           grupo.ABREV, NombresDias[d], static_cast<double>(h + 1), a);
          Fila(TextoMensaje2, "GRUPOS", linea);
        }
      }
    if (HorasClaseDeGrupos[g] > permitidas)
      FilaConPalabra("SNHorClaMayorGrup", "Nº de h. de clase mayor que nº de h. permit. en grupo ",
                     grupo.ABREV, "GRUPOS", linea);
  }

  // Reads the shared resumen by reference, so it must be called right after ResumenPreferencias
  // has filled it for the entity in question. An hour counts here when counter 0 or 1 is positive,
  // where the group loop asks for counter 0.
  auto permitidasDe = [&](bool& vacio) {
    int horas = 0;
    vacio = std::all_of(resumen, resumen + n, [](int v) { return v == 0; });
    for (int d = 0; d < NumDias; ++d)
      for (int h = 0; h < NumHoras; ++h)
        if (resumen[Casilla(d, h, 0)] > 0 || resumen[Casilla(d, h, 1)] > 0) horas += 2;
    return horas;
  };
  for (int p = 0; p < NumProfesores && p < CapProfesores; ++p) {
    const TEntidad& prof = FichasProfesores[p];
    if (prof.Indice == kNinguno) continue;
    ResumenPreferencias("*", "*", prof.ABREV, "*", 0, resumen);
    bool vacio;
    // Called on its own line so that vacio is set before the test below reads it; a teacher whose
    // summary is all zeros gets no warning.
    const int permitidas = permitidasDe(vacio);
    if (!vacio && HorasClaseDeProfesores[p] > permitidas)
      FilaConPalabra("SNHorClaMayorProf", "Nº de h. de clase mayor que nº de h. permit. en prof. ",
                     prof.ABREV, "PROFES", LineaDe(LineaProfesores, p));
  }
  for (int k = 0; k < NumAulas && k < CapAulas; ++k) {
    const TEntidad& aula = FichasAulas[k];
    if (aula.Indice == kNinguno) continue;
    ResumenPreferencias("*", "*", "*", aula.ABREV, 0, resumen);
    bool vacio;
    if (HorasClaseDeAulas[k] > permitidasDe(vacio))
      FilaConPalabra("SNHorClaMayorAula", "Nº de h. de clase mayor que nº de h. permit. en aula ",
                     aula.ABREV, "AULAS", LineaDe(LineaAulas, k));
  }
  return true;
}

}  // namespace

// Needs the work arrays that Numerar allocates, zeroed, just before the call, and leaves in them
// the hours, slots, connection sizes and loads used by the priorities. HayErrores is reset between
// checks, so fallida gathers the failures. Returns 1 only when no check failed and no warning
// pointing to a line was written.
int Pruebas() {
  VaciarErrores();
  if (ServiciosValidacion.ColocarMarcos) ServiciosValidacion.ColocarMarcos();
  // Stops with an empty list and the flag clear, so no problem is shown to have been found.
  if (NumNombresAsig < 1) {
    HayErrores = 0;
    return 0;
  }
  FilaClave("SErrores", "ERRORES:");
  bool fallida = false;
  if (NumAsignaturas < 1) {
    FilaClave("SNoHayAsig", "No hay asignaturas para colocar.");
    // The row just written points to no line and does not raise the flag by itself.
    HayErrores = 1;
    return 0;
  }
  // Done before the checks so that the line numbers they report follow the order chosen in the
  // tab.
  if (DataMod && DataMod->TablaAsig.Active() && !RenumerarLineas()) return 0;

  HayErrores = 0;
  ComprobarNombresAsig();
  fallida = fallida || HayErrores;
  HayErrores = 0;
  ComprobarAsignaturas();
  fallida = fallida || HayErrores;
  HayErrores = 0;
  CompletarAsigProf();
  ComprobarAsigProf();
  fallida = fallida || HayErrores;
  for (const char* tipo : {"Grup", "Prof", "Aula"}) {
    ComprobarEntidades(tipo, -1);
    // ComprobarEntidades clears the flag itself, except when the table is empty; the old value
    // then seen again is already counted in fallida.
    fallida = fallida || HayErrores;
  }

  ClavesPendientes = 1;
  if (AsignaClav() != 1) return 0;
  ClavesPendientes = 0;
  {
    // The first argument uses the same type numbers as ComprobarEntidad: 1 groups, 2 teachers, 3
    // rooms. Records not in use keep 0 hours.
    const TLineasPorEntidad grupos(1, NumGrupos), profesores(2, NumProfesores), aulas(3, NumAulas);
    for (int g = 0; g < NumGrupos && g < CapGrupos; ++g)
      if (FichasGrupos[g].Indice != kNinguno) HorasClaseDeGrupos[g] = grupos.HorasClase(g);
    for (int p = 0; p < NumProfesores && p < CapProfesores; ++p)
      if (FichasProfesores[p].Indice != kNinguno) HorasClaseDeProfesores[p] = profesores.HorasClase(p);
    for (int k = 0; k < NumAulas && k < CapAulas; ++k)
      if (FichasAulas[k].Indice != kNinguno) HorasClaseDeAulas[k] = aulas.HorasClase(k);
  }
  ClavesPendientes = 1;
  {
    const TLineasDeConexiones conexiones;
    for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
      // Record i must still belong to line i here, since Numerar sorts this array only after
      // Pruebas returns.
      HuecosAsignaturas[i].Asignatura = i;
      if (Asignaturas[i].Indice == kNinguno) continue;
      char patron[kCasillas];
      PatronLinea(Asignaturas[i], patron, conexiones);
      HuecosAsignaturas[i].Huecos = HuecosPermitidos(patron, nullptr);
    }
  }
  // Starts at 1, so the size of connection 0 stays at zero and adds nothing to a priority.
  for (int c = 1; c < CapConexiones; ++c)
    TamanoConexiones[c] = static_cast<float>(ContarAsigConexion(c));

  // The loads are computed only when the user accepts. Otherwise the occupation arrays stay at
  // zero and the priorities are ordered without them.
  if (PreguntarComprobaciones) {
    char pregunta[kLongitudMensaje];
    TextoIdioma("SHacerComprob", " ¿ HACER COMPROBACIONES ? ", pregunta);
    if (plataforma::MostrarMensaje(pregunta, TituloAtencion, plataforma::Icono::Pregunta,
                                   plataforma::Botones::SiNo) != plataforma::RespuestaSi) {
      // Declining skips the warnings but does not forgive the errors: fallida still decides below.
      HayErrores = 0;
    } else {
      char trabajando[kLongitudMensaje];
      TextoIdioma("STrabajando", " - Trabajando . . .", trabajando);
      plataforma::Estado().Texto(0, trabajando);
      plataforma::Ocupado ocupado;
      FilaClave("SADVERTENCIAS", "ADVERTENCIAS");
      // From here the flag tells only of warnings. One that points to a line raises it and makes
      // the result 0, just as an error does.
      HayErrores = 0;
      AdvertirCargas({FichasGrupos, NumGrupos, CapGrupos, HorasClaseDeGrupos, OcupacionGrupos,
                      LineaGrupos, "GRUPOS", "SHueHorGrup",
                      "Nº de huecos menor que nº de horas de clase en grupo: "});
      AdvertirCargas({FichasProfesores, NumProfesores, CapProfesores, HorasClaseDeProfesores,
                      OcupacionProfesores, LineaProfesores, "PROFES", "SHueHorProf",
                      "Nº de huecos menor que nº de horas de clase en prof: "});
      AdvertirCargas({FichasAulas, NumAulas, CapAulas, HorasClaseDeAulas, OcupacionAulas,
                      LineaAulas, "AULAS", "SHueHorAula",
                      "Nº de huecos menor que nº de horas de clase en aula: "});
      if (DataMod && DataMod->TablaAsig.Active() && !RenumerarTablaAsig()) return 0;
      for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) AdvertirLinea(i);
      if (!AdvertirResumenes()) return 0;
    }
  }
  if (fallida) {
    // Raised again because the steps since the checks may have cleared it, and callers reading the
    // flag must see that errors were found.
    HayErrores = 1;
    return 0;
  }
  return HayErrores ? 0 : 1;
}
