/*
 * Translates between the generation window's controls and the global settings that steer the
 * search, and applies the wizard's presets. LeerCondiciones goes from controls to settings;
 * CargarArbolCondiciones loads a tree and goes the other way, so choices already read survive a
 * reload. A change of the advanced check box runs through EstablecerGenAvanzada and
 * CBGenAvanzadaClick into that reload, which replaces the whole tree: marks not yet read can be
 * lost, and node pointers taken earlier must not be used afterwards. The table kCriterios serves
 * both directions, finding each node by its data string.
 */
#include "timetable/generation/criterios.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/dbase/dbase.h"
#include "platform/estado.h"
#include "platform/rutas.h"
#include "timetable/generation/ajustes.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/modulo.h"

namespace {

// The image reaches only the built-in tree; a tree read from a file keeps its own images.
struct TOpcionCriterio {
  const char* claveTexto;  // null: the option keeps the text of the file
  const char* texto;
  int imagen;
};

// Only the first numOpciones entries of opciones are filled; the rest hold null texts, so loops
// must stop there.
struct TCriterio {
  const char* claveTexto;
  const char* clave;  // the node's data string, and its text when the language has none
  int numOpciones;
  TOpcionCriterio opciones[4];
  int opcionInicial;  // the option the settings start from
};

// The values index kCriterios, so their order must match its rows; kNumCriterios stays last
// because it sizes the table.
enum Criterio {
  kPonderacion, kAlternancia, kContiguidad, kPreferencias, kProhibiciones,
  kMostrarCambios, kPonderacionAlta, kMediasHoras, kEdificio, kMinimoSesiones, kNumCriterios
};

// An option is known by its position alone: option 2 of Contigüidad is read as levels {2, 2}.
// Reordering options here means reordering the level lists in LeerCondiciones and
// CargarArbolCondiciones, and the tree files.
const TCriterio kCriterios[kNumCriterios] = {
    {"SGenParPonder", "Ponderación", 3,
     {{"SNo", "No", 0}, {"SSi", "Si", 1}, {"SObl", "Obligatoria", 2}}, 0},
    {"SGenParAltern", "Alternancia", 4,
     {{nullptr, "No", 0}, {nullptr, "Si", 1}, {nullptr, "Obligatoria", 2}, {nullptr, "Absoluta", 7}}, 0},
    {"SGenParContig", "Contigüidad", 3,
     {{"SNo", "No", 0}, {"SSi", "Si", 1}, {"SObl", "Obligatoria", 2}}, 0},
    {"SGenParPrefer", "Preferencias", 3,
     {{"SNo", "No", 0}, {"SSi", "Si", 1}, {"SObl", "Obligatoria", 2}}, 0},
    {"SGenParProhib", "Prohibiciones", 2, {{"SNo", "No", 0}, {"SSi", "Si", 1}}, 1},
    {"SGenParMostrCamb", "Mostrar Cambios", 2, {{"SNo", "No", 0}, {"SSi", "Si", 1}}, 0},
    {"SGenParAsigPondeAlta", "Asig. con ponderación alta", 4,
     {{nullptr, "??", 3}, {"SPrincipio", "Principio", 4}, {"SFinal", "Final", 5}, {"SAlternas", "Alternas", 6}},
     0},
    {"SGenParSesionMitadHora", "Sesiones en mitad de una hora", 2, {{"SNo", "No", 0}, {"SSi", "Si", 1}}, 0},
    {"SGenParCambioEdifCortes", "Cambio de edificio solo en cortes", 2,
     {{"SNo", "No", 0}, {"SSi", "Si", 1}}, 1},
    {"SGenMinSesProf", "Mínimo de sesiones por profesor", 2, {{"SNo", "No", 0}, {"SSi", "Si", 1}}, 0},
};

// Reading takes the letter at the option's index and loading looks the letter up again: option 2
// gives 'F', and 'F' gives 2.
constexpr char kPonderacionesAltas[] = "?PFA";  // by option

// Gives null when the loaded tree has no such node, so a tree file may leave a criterion out;
// callers must check.
TNodoCondicion* Nodo(TControlesCondiciones& c, Criterio criterio) {
  return c.TreeCondiciones.BuscarNodo(kCriterios[criterio].clave);
}

// Changes the tree only; the setting behind it follows at the next LeerCondiciones.
void Marcar(TControlesCondiciones& c, Criterio criterio, int opcion) {
  if (TNodoCondicion* nodo = Nodo(c, criterio)) nodo->MarcarOpcion(opcion);
}

// The search starts at ini, the stricter level, and may relax the criterion down to fin; equal
// values allow no relaxing.
struct TNiveles {
  int ini, fin;
};

// The levels of the checked option; no checked option, or one beyond the table, leaves them.
void LeerNiveles(int opcion, std::initializer_list<TNiveles> niveles, signed char& ini, signed char& fin) {
  // With three pairs, options 0 to 2 are taken; -1 or 3 returns here and both levels keep their
  // former values.
  if (opcion < 0 || opcion >= static_cast<int>(niveles.size())) return;
  ini = static_cast<signed char>(niveles.begin()[opcion].ini);
  fin = static_cast<signed char>(niveles.begin()[opcion].fin);
}

// A No/Si option: 0 or 1.
template <typename T>
void LeerInterruptor(int opcion, T& ajuste) {
  if (opcion == 0 || opcion == 1) ajuste = static_cast<T>(opcion);
}

// The option of a pair of levels, -1 when the pair has none.
int OpcionDeNiveles(int ini, int fin, std::initializer_list<TNiveles> niveles) {
  // The inverse of LeerNiveles, valid only with the same list in the same order. In the
  // alternation list {2, 2} is the third pair and gives 2, while {1, 0} matches none and gives -1.
  int opcion = 0;
  for (const TNiveles& n : niveles) {
    if (n.ini == ini && n.fin == fin) return opcion;
    ++opcion;
  }
  return -1;
}

int OpcionDeInterruptor(int ajuste) { return ajuste == 0 || ajuste == 1 ? ajuste : -1; }

// The whole part of an edit's number; negative (or no number) gives 0.
int EnteroNoNegativo(double valor) {
  // Written as a negated test so that NaN, which fails every comparison, also gives 0.
  if (!(valor > 0)) return 0;
  // Converting a double beyond the range of int is undefined, so large values stop at INT_MAX;
  // below it the fraction is dropped, 2.9 giving 2.
  if (valor >= INT_MAX) return INT_MAX;
  return static_cast<int>(valor);
}

}  // namespace

TArbolCondiciones ArbolCondicionesInicial() {
  TArbolCondiciones arbol;
  for (const TCriterio& criterio : kCriterios) {
    TNodoCondicion nodo;
    // Data must be the table's clave, since Nodo searches by it; Text may be translated later
    // without harming the search.
    nodo.Text = nodo.Data = criterio.clave;
    for (int o = 0; o < criterio.numOpciones; ++o)
      nodo.Opciones.push_back({criterio.opciones[o].texto, criterio.opciones[o].imagen, false});
    nodo.MarcarOpcion(criterio.opcionInicial);
    arbol.Nodos.push_back(std::move(nodo));
  }
  return arbol;
}

// Criteria whose node is absent keep their settings. The order matters at the end: the tree must
// be fully read before the advanced mode can be switched on, because that reloads the tree from
// the settings.
void LeerCondiciones(TControlesCondiciones& c) {
  // The slider runs from 1 to 6.
  Potencia = static_cast<signed char>(Repaso ? 1 : std::clamp(EnteroNoNegativo(c.TrackBarPotencia), 1, kPotenciaMaxima));

  // "Si" starts at level 1 and may drop to 0; "Obligatoria" stays at 1.
  if (TNodoCondicion* n = Nodo(c, kPonderacion))
    LeerNiveles(n->OpcionMarcada(), {{0, 0}, {1, 0}, {1, 1}}, NivelPonderIni, NivelPonderFin);
  if (TNodoCondicion* n = Nodo(c, kAlternancia))
    LeerNiveles(n->OpcionMarcada(), {{0, 0}, {2, 0}, {2, 2}, {3, 3}}, NivelAlterIni, NivelAlterFin);
  if (TNodoCondicion* n = Nodo(c, kContiguidad)) {
    // In this state the levels are fixed at 2 down to 1, whatever option the tree shows.
    if (Repaso == 2) {
      NivelContigIni = 2;
      NivelContigFin = 1;
    } else {
      // Moving sessions keeps contiguity down to level 1.
      const TNiveles si = ModoGeneracion.find("Mover") != std::string::npos ? TNiveles{2, 1} : TNiveles{2, 0};
      LeerNiveles(n->OpcionMarcada(), {{0, 0}, si, {2, 2}}, NivelContigIni, NivelContigFin);
    }
  }
  if (TNodoCondicion* n = Nodo(c, kPreferencias))
    LeerNiveles(n->OpcionMarcada(), {{0, 0}, {1, 0}, {1, 1}}, NivelPreferIni, NivelPreferFin);
  if (TNodoCondicion* n = Nodo(c, kProhibiciones)) LeerInterruptor(n->OpcionMarcada(), UsarProhibiciones);
  if (TNodoCondicion* n = Nodo(c, kMostrarCambios)) LeerInterruptor(n->OpcionMarcada(), OpcionMostrarCambios);
  if (TNodoCondicion* n = Nodo(c, kPonderacionAlta)) {
    const int opcion = n->OpcionMarcada();
    if (opcion >= 0 && opcion < 4) PonderacionAlta = kPonderacionesAltas[opcion];
  }
  if (TNodoCondicion* n = Nodo(c, kMediasHoras)) {
    // Without half hours the setting is forced off and the tree is marked to agree, so the window
    // does not show a choice that has no effect.
    if (!UsarMediasHoras) {
      ColocarEnMediasHoras = 0;
      n->MarcarOpcion(0);
    } else {
      LeerInterruptor(n->OpcionMarcada(), ColocarEnMediasHoras);
    }
  }
  if (TNodoCondicion* n = Nodo(c, kEdificio)) LeerInterruptor(n->OpcionMarcada(), EdificioSoloEnCortes);
  if (TNodoCondicion* n = Nodo(c, kMinimoSesiones)) LeerInterruptor(n->OpcionMarcada(), MinimoSesionesProf);

  TiempoMaxSesion = EnteroNoNegativo(c.EdTiempoMaxSesion);
  TiempoParada = EnteroNoNegativo(c.EdTiempoParada);

  // Choosing among the combinations needs the advanced search.
  if (OpcionMostrarCambios) EstablecerGenAvanzada(c, true);
  // Read after the line above, which may just have checked the box.
  GeneracionAvanzada = c.CBGenAvanzada;

  LeerPesosConfGen(c);
}

// Picks the tree file by mode, translates its texts and then marks the options from the settings.
// The settings, not the checks stored in the file, decide wherever they correspond to an option.
void CargarArbolCondiciones(TControlesCondiciones& c) {
  const bool avanzada = c.CBGenAvanzada;
  c.ControlesAvanzadosVisibles = avanzada;
  c.AltoArbol = avanzada ? kAltoArbolAvanzado : kAltoArbolBasico;
  const std::string ruta = CarpetaInicio + (avanzada ? "\\nodos2.tvw" : "\\nodos1.tvw");
  std::string error;
  if (LeerArbolCondiciones(ruta, c.TreeCondiciones, error)) {
    c.ErrorArbol.clear();
  } else {
    // The window still works: the built-in tree has every criterion.
    c.TreeCondiciones = ArbolCondicionesInicial();
    char formato[kLongitudMensaje];
    TextoIdioma("SArbolCondNoLeido", "No se ha podido leer %s (%s): se usan los criterios iniciales.",
                formato);
    std::snprintf(TextoMensaje, sizeof TextoMensaje, formato, plataforma::RutaMostrada(ruta).c_str(), error.c_str());
    c.ErrorArbol = TextoMensaje;
    plataforma::Estado().Texto(0, c.ErrorArbol);
  }

  char texto[kLongitudMensaje];
  for (int i = 0; i < kNumCriterios; ++i) {
    const TCriterio& criterio = kCriterios[i];
    TNodoCondicion* nodo = c.TreeCondiciones.BuscarNodo(criterio.clave);
    if (!nodo) continue;
    TextoIdioma(criterio.claveTexto, criterio.clave, texto);
    nodo->Text = texto;
    // A file may hold fewer options than the table, or more; only those present in both are
    // translated.
    const int traducibles = std::min<int>(criterio.numOpciones, static_cast<int>(nodo->Opciones.size()));
    for (int o = 0; o < traducibles; ++o) {
      if (!criterio.opciones[o].claveTexto) continue;
      TextoIdioma(criterio.opciones[o].claveTexto, criterio.opciones[o].texto, texto);
      nodo->Opciones[o].Text = texto;
    }

    int opcion = -1;
    switch (static_cast<Criterio>(i)) {
      case kPonderacion:
        // The sum is the option for the pairs LeerCondiciones sets: {0, 0} gives 0, {1, 0} gives 1
        // and {1, 1} gives 2. The preferences below work the same way.
        opcion = NivelPonderIni + NivelPonderFin;
        break;
      case kPreferencias:
        opcion = NivelPreferIni + NivelPreferFin;
        break;
      case kAlternancia:
        opcion = OpcionDeNiveles(NivelAlterIni, NivelAlterFin, {{0, 0}, {2, 0}, {2, 2}, {3, 3}});
        break;
      case kContiguidad:
        // "Si" read in a Mover action gives 2 down to 1: it is still "Si", or the user's
        // choice would be lost at the next reading. Any other pair leaves the file's check.
        if (NivelContigIni == 0 && NivelContigFin == 0)
          opcion = 0;
        else if ((NivelContigFin == 0 && (NivelContigIni == 2 || NivelContigIni == 6)) ||
                 (NivelContigIni == 2 && NivelContigFin == 1))
          opcion = 1;
        else if (NivelContigIni == 2 && NivelContigFin == 2)
          opcion = 2;
        break;
      case kProhibiciones:
        opcion = OpcionDeInterruptor(UsarProhibiciones);
        break;
      case kMostrarCambios:
        opcion = OpcionDeInterruptor(OpcionMostrarCambios);
        break;
      case kMediasHoras:
        opcion = OpcionDeInterruptor(ColocarEnMediasHoras);
        break;
      case kEdificio:
        opcion = OpcionDeInterruptor(EdificioSoloEnCortes);
        break;
      case kMinimoSesiones:
        opcion = OpcionDeInterruptor(MinimoSesionesProf);
        break;
      case kPonderacionAlta: {
        // The test for zero is needed because strchr also finds the terminating null, which would
        // give index 4, past the last option.
        const char* p = PonderacionAlta ? std::strchr(kPonderacionesAltas, PonderacionAlta) : nullptr;
        opcion = p ? static_cast<int>(p - kPonderacionesAltas) : -1;
        break;
      }
      case kNumCriterios:
        break;
    }
    nodo->MarcarOpcion(opcion);
  }
}

// Returning when nothing changes avoids a reload that would overwrite marks not yet read into the
// settings.
void EstablecerGenAvanzada(TControlesCondiciones& c, bool marcada) {
  if (c.CBGenAvanzada == marcada) return;
  c.CBGenAvanzada = marcada;
  CBGenAvanzadaClick(c);
}

void CBGenAvanzadaClick(TControlesCondiciones& c) {
  // Cleared before the load so that the new tree shows the option off; left on, the next
  // LeerCondiciones would check the advanced box again.
  if (!c.CBGenAvanzada) OpcionMostrarCambios = 0;
  CargarArbolCondiciones(c);
}

void LeerPesosConfGen(TControlesCondiciones& c) {
  plataforma::Tabla* t = c.TablaConfGen;
  // Without an open table holding rows, the weights keep their values.
  if (!t || !t->Active() || t->IsEmpty()) return;
  PesoHuecos = t->FieldByName("HUECOS").AsInteger();
  PesoProhib = t->FieldByName("PROHIB").AsInteger();
  PesoPrefer = t->FieldByName("PREFER").AsInteger();
  PesoPonder = t->FieldByName("PONDER").AsInteger();
  PesoAlter = t->FieldByName("ALTER").AsInteger();
}

// The parameters run alter before ponder, the order of TPresetAsistente and of the figures in the
// descriptions; all are ints, so a swap would compile unnoticed.
bool PresetConPesos(plataforma::Tabla& t, int huecos, int prohib, int prefer, int alter, int ponder) {
  return t.FieldByName("HUECOS").AsInteger() == huecos && t.FieldByName("PROHIB").AsInteger() == prohib &&
         t.FieldByName("PREFER").AsInteger() == prefer && t.FieldByName("ALTER").AsInteger() == alter &&
         t.FieldByName("PONDER").AsInteger() == ponder;
}

namespace {

struct TPresetAsistente {
  int tiempoMaxSesion, tiempoParada, potencia;
  bool avanzada;
  int huecos, prohib, prefer, alter, ponder;
  const char* descripcion;
};

constexpr const char* kDescripcionFuerte =
    "Mínimo de huecos intentando respetar las prohibiciones y teniendo en cuenta las preferencias "
    "con alternancia y ponderación (100,80,50,100,50)";

TPresetAsistente Preset(TEleccionAsistente::Preset p) {
  switch (p) {
    case TEleccionAsistente::Preset::RBPrueba:
      return {1, 0, 2, false, 100, 0, 0, 0, 0, "Mínimo de huecos (100,0,0,0,0)"};
    case TEleccionAsistente::Preset::RBMedia1:
      return {1, 0, 3, true, 100, 100, 0, 0, 0, "Mínimo de huecos y prohibiciones (100,100,0,0,0)"};
    case TEleccionAsistente::Preset::RBMedia2:
      return {0, 0, 4, true, 100, 80, 50, 100, 50, kDescripcionFuerte};
    case TEleccionAsistente::Preset::RBAlta:
      break;
  }
  // Reached by RBAlta, and by any value outside the enumeration.
  return {0, 0, 6, true, 100, 100, 25, 100, 25, kDescripcionFuerte};
}

// The first row holding the preset's weights becomes current; without one, a row is appended.
void BuscarOAnadirPreset(plataforma::Tabla& t, const TPresetAsistente& p) {
  // Returning in mid-scan leaves the cursor on the matching row. That position matters:
  // LeerPesosConfGen reads the current row before every chain and would replace the preset's
  // weights with those of another row. The description is not compared.
  for (t.First(); !t.Eof(); t.Next())
    if (PresetConPesos(t, p.huecos, p.prohib, p.prefer, p.alter, p.ponder)) return;
  t.Append();
  t.FieldByName("DESCRIP").SetAsString(p.descripcion);
  t.FieldByName("HUECOS").SetAsInteger(p.huecos);
  t.FieldByName("PROHIB").SetAsInteger(p.prohib);
  t.FieldByName("PREFER").SetAsInteger(p.prefer);
  t.FieldByName("ALTER").SetAsInteger(p.alter);
  t.FieldByName("PONDER").SetAsInteger(p.ponder);
  t.Post();
}

}  // namespace

void AplicarAsistenteGenerar(TControlesCondiciones& c, const TEleccionAsistente& asistente) {
  const bool prueba = asistente.Opcion == TEleccionAsistente::Preset::RBPrueba;
  // Comes before the marks, since a change of mode reloads the tree and would undo them.
  EstablecerGenAvanzada(c, !prueba);

  Marcar(c, kMostrarCambios, 0);
  Marcar(c, kPonderacionAlta, 0);
  Marcar(c, kMediasHoras, 0);
  Marcar(c, kEdificio, 0);
  Marcar(c, kMinimoSesiones, 1);
  // Overrides the 0 marked above; the advanced search it needs is switched on when LeerCondiciones
  // reads the mark.
  if (asistente.CBMostrarCambios) Marcar(c, kMostrarCambios, 1);

  const TPresetAsistente p = Preset(asistente.Opcion);
  // Only RBPrueba turns these five criteria off; the other presets leave them as the tree shows
  // them.
  if (prueba)
    for (Criterio criterio : {kPonderacion, kAlternancia, kContiguidad, kPreferencias, kProhibiciones})
      Marcar(c, criterio, 0);
  c.EdTiempoMaxSesion = p.tiempoMaxSesion;
  c.EdTiempoParada = p.tiempoParada;
  c.TrackBarPotencia = p.potencia;
  // Finds no change, as avanzada is false for RBPrueba alone, just like the call at the top; so
  // the tree is not reloaded and the marks stay.
  EstablecerGenAvanzada(c, p.avanzada);

  // Set directly as well, so that the preset holds even when no table is open.
  PesoHuecos = p.huecos;
  PesoProhib = p.prohib;
  PesoPrefer = p.prefer;
  PesoAlter = p.alter;
  PesoPonder = p.ponder;

  if (c.TablaConfGen && c.TablaConfGen->Active()) BuscarOAnadirPreset(*c.TablaConfGen, p);
}
