// The criteria of the generation window: the tree files, the settings read from the
// controls and put back into them, and the presets of the generation wizard.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dbase/dbase.h"
#include "platform/ini.h"
#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/arbol_condiciones.h"
#include "timetable/generation/criterios.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/esquemas.h"
#include "timetable/tables/modulo.h"

namespace {

using plataforma::pruebas::CarpetaTemporal;

// Listed in the order of the nodes of the initial tree: the first test compares the two by index,
// so moving a key here or a node there breaks it.
const char* const kClaves[] = {"Ponderación",
                               "Alternancia",
                               "Contigüidad",
                               "Preferencias",
                               "Prohibiciones",
                               "Mostrar Cambios",
                               "Asig. con ponderación alta",
                               "Sesiones en mitad de una hora",
                               "Cambio de edificio solo en cortes",
                               "Mínimo de sesiones por profesor"};

// Uses EXPECT rather than ASSERT because a function that returns a value cannot hold a fatal
// assertion; on failure the error is reported and whatever text there is goes back to the caller.
std::string Texto(const TArbolCondiciones& arbol) {
  std::string texto, error;
  EXPECT_TRUE(TextoArbolCondiciones(arbol, texto, error)) << error;
  return texto;
}

// ---------------------------------------------------------------------------------------
// Tree files

TEST(ArbolCondiciones, ElArbolInicialTieneLosDiezCriteriosConSusImagenes) {
  TArbolCondiciones arbol = ArbolCondicionesInicial();
  // Fatal on purpose: the loops below index ten nodes and would run off the end of a shorter tree.
  ASSERT_EQ(arbol.Nodos.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(arbol.Nodos[i].Data, kClaves[i]);
  const TNodoCondicion& alternancia = arbol.Nodos[1];
  ASSERT_EQ(alternancia.Opciones.size(), 4u);
  EXPECT_EQ(alternancia.Opciones[3].Text, "Absoluta");
  EXPECT_EQ(alternancia.Opciones[3].ImageIndex, 7);
  const TNodoCondicion& alta = arbol.Nodos[6];
  ASSERT_EQ(alta.Opciones.size(), 4u);
  EXPECT_EQ(alta.Opciones[0].Text, "??");
  // Options 0 to 3 carry images 3, 4, 5 and 6, so option o is drawn with image 3 + o; later tests
  // rely on the same sum.
  for (int o = 0; o < 4; ++o) EXPECT_EQ(alta.Opciones[o].ImageIndex, 3 + o);
  // Checked as the settings start: prohibitions and the building rule on, the rest off.
  const int marcadas[] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  // A node shows the image of its checked option, so the check and the picture have to change
  // together.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(arbol.Nodos[i].OpcionMarcada(), marcadas[i]) << kClaves[i];
    EXPECT_EQ(arbol.Nodos[i].ImageIndex, arbol.Nodos[i].Opciones[marcadas[i]].ImageIndex);
  }
  // Keys are found without regard to case.
  EXPECT_EQ(arbol.BuscarNodo("CONTIGÜIDAD"), &arbol.Nodos[2]);
  EXPECT_EQ(arbol.BuscarNodo("Otro"), nullptr);
}

TEST(ArbolCondiciones, BuscarNodoDaElPrimeroIgualSinCaso) {
  TArbolCondiciones arbol;
  // "BETA" and "beta" are equal without case, and "Gamm" is a prefix of "Gamma": the list is built
  // to catch a search that returns the last match or accepts a partial one.
  for (const char* data : {"Alfa", "BETA", "beta", "Betas", "Gamm", "Gamma"}) {
    TNodoCondicion nodo;
    nodo.Data = data;
    arbol.Nodos.push_back(nodo);
  }
  // "beta" gives 1, the first of the two equal nodes, although node 2 matches letter for letter.
  // "Alf" is a mere prefix and "Alfa " has a trailing blank, so neither is found, and an empty key
  // finds nothing.
  const struct {
    const char* clave;
    int nodo;  // -1 none
  } casos[] = {{"alfa", 0}, {"ALFA", 0}, {"Alfa", 0}, {"beta", 1}, {"BETAS", 3}, {"Gamma", 5},
               {"GAMM", 4}, {"Alf", -1}, {"Alfb", -1}, {"", -1}, {"Alfa ", -1}};
  // Addresses are compared, not contents, so the search has to return the node inside the tree
  // itself and not an equal one elsewhere.
  for (const auto& c : casos)
    EXPECT_EQ(arbol.BuscarNodo(c.clave), c.nodo < 0 ? nullptr : &arbol.Nodos[c.nodo]) << c.clave;
}

TEST(ArbolCondiciones, ElArchivoDevuelveElMismoArbol) {
  CarpetaTemporal carpeta;
  TArbolCondiciones arbol = ArbolCondicionesInicial();
  // A state and a shown text that differ from the initial ones; with the defaults, a reader that
  // ignored these fields would still pass.
  arbol.Nodos[3].StateIndex = 5;
  arbol.Nodos[3].Text = "Texto mostrado";
  // Option 2 of this node has image 3 + 2 = 5, which is what the node's own image must be after
  // reading.
  arbol.Nodos[6].MarcarOpcion(2);
  // A node with an empty option list, the edge case of the format: the reader must go straight
  // from its line to the end of the list.
  arbol.Nodos.push_back({"Vacío", "Sin opciones", 9, -1, {}});
  const std::string ruta = plataforma::RutaPrograma(carpeta / "nodos.tvw");
  std::string error;
  ASSERT_TRUE(EscribirArbolCondiciones(ruta, arbol, error)) << error;
  TArbolCondiciones leido;
  ASSERT_TRUE(LeerArbolCondiciones(ruta, leido, error)) << error;
  // Comparing the serialized texts covers whatever the format stores in one step; the checks after
  // it name single fields so that a failure is easier to place.
  EXPECT_EQ(Texto(leido), Texto(arbol));
  ASSERT_EQ(leido.Nodos.size(), 11u);
  EXPECT_EQ(leido.Nodos[3].StateIndex, 5);
  EXPECT_EQ(leido.Nodos[3].Text, "Texto mostrado");
  EXPECT_EQ(leido.Nodos[6].OpcionMarcada(), 2);
  EXPECT_EQ(leido.Nodos[6].ImageIndex, 5);
  EXPECT_TRUE(leido.Nodos[10].Opciones.empty());

  // Windows line ends are read as well.
  std::string crlf;
  // Turns "\n" into "\r\n" and copies other characters unchanged.
  for (char ch : Texto(arbol)) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  ASSERT_TRUE(LeerTextoArbolCondiciones(crlf, leido, error)) << error;
  // The tree already held eleven nodes from the first read; equal texts show that a second read
  // replaces them instead of adding to them.
  EXPECT_EQ(Texto(leido), Texto(arbol));
}

TEST(ArbolCondiciones, RechazaUnArchivoMalFormadoSinTocarElArbol) {
  const std::string bueno = Texto(ArbolCondicionesInicial());
  // Changes the first occurrence of a fragment in a good file, so that a case has a single fault.
  // The fragment must exist: otherwise find gives npos and replace throws. A change to the written
  // format therefore means updating the fragments below.
  auto cambiado = [&bueno](const std::string& de, const std::string& a) {
    std::string t = bueno;
    t.replace(t.find(de), de.size(), a);
    return t;
  };
  // In a node line the number before the key is its count of options; in an option line the
  // numbers are the image and the check. Raising 3 options to 4 makes the reader meet the next
  // node where it expects an option, and NODOS 11 makes it meet FIN where it expects a node.
  const struct {
    const char* caso;
    std::string texto;
  } casos[] = {
      {"vacío", ""},
      {"otra firma", cambiado("TEMPOX-ARBOL", "TEMPOX-ARBOX")},
      {"otra versión", cambiado("TEMPOX-ARBOL\t1", "TEMPOX-ARBOL\t2")},
      {"cortado a media lista", bueno.substr(0, bueno.size() / 2)},
      {"sin FIN", cambiado("FIN\n", "")},
      {"más nodos de los que hay", cambiado("NODOS\t10", "NODOS\t11")},
      {"menos nodos de los que hay", cambiado("NODOS\t10", "NODOS\t9")},
      {"demasiados nodos", cambiado("NODOS\t10", "NODOS\t65")},
      {"nodos negativos", cambiado("NODOS\t10", "NODOS\t-1")},
      {"número con basura", cambiado("NODOS\t10", "NODOS\t10x")},
      {"demasiadas opciones", cambiado("N\t0\t-1\t3\tPonderación", "N\t0\t-1\t17\tPonderación")},
      {"más opciones de las que hay", cambiado("N\t0\t-1\t3\tPonderación", "N\t0\t-1\t4\tPonderación")},
      {"imagen fuera de rango", cambiado("O\t7\t", "O\t100\t")},
      {"marca no binaria", cambiado("O\t1\t0\tSi", "O\t1\t2\tSi")},
      {"campo de más", cambiado("O\t1\t0\tSi", "O\t1\t0\tSi\tx")},
      {"datos tras el final", bueno + "N\t0\n"},
      {"texto demasiado largo", cambiado("\tPonderación\tPonderación", "\t" + std::string(201, 'x') + "\tPonderación")},
  };
  for (const auto& caso : casos) {
    // A fresh tree with one known node per case: a reader that cleared or half filled its target
    // before finding the fault would lose "Antes" or change the count.
    TArbolCondiciones arbol;
    arbol.Nodos.push_back({"Antes", "Antes", 0, -1, {}});
    std::string error;
    EXPECT_FALSE(LeerTextoArbolCondiciones(caso.texto, arbol, error)) << caso.caso;
    EXPECT_FALSE(error.empty()) << caso.caso;
    ASSERT_EQ(arbol.Nodos.size(), 1u) << caso.caso;
    EXPECT_EQ(arbol.Nodos[0].Data, "Antes");
  }
  std::string error;
  TArbolCondiciones arbol;
  // The padding alone is as long as the limit, so together with the good text the input exceeds it
  // whatever the length of the tree.
  EXPECT_FALSE(LeerTextoArbolCondiciones(bueno + std::string(kMaxArchivoArbol, '\n'), arbol, error));
  EXPECT_FALSE(LeerArbolCondiciones("/no/existe/nodos1.tvw", arbol, error));

  // The writer refuses what the reader would refuse.
  TArbolCondiciones malo = ArbolCondicionesInicial();
  // The tab separates the fields of a line, so a text that contains one would be read back as two
  // fields.
  malo.Nodos[0].Opciones[0].Text = "con\ttabulador";
  std::string texto;
  EXPECT_FALSE(TextoArbolCondiciones(malo, texto, error));
}

// ---------------------------------------------------------------------------------------
// Settings and controls

class Criterios : public ::testing::Test {
 protected:
  // The settings are globals that outlive a test, so they are put back here before each one. The
  // two tree files and the table must exist before a test calls Ventana, which reads them from
  // CarpetaInicio.
  void SetUp() override {
    CarpetaInicio = plataforma::RutaPrograma(carpeta.Ruta());
    TArbolCondiciones basico = ArbolCondicionesInicial();
    TArbolCondiciones avanzado = ArbolCondicionesInicial();
    avanzado.Nodos.push_back({"Marca", "nodos2", 0, -1, {}});  // tells which file was loaded
    Escribir("nodos1.tvw", basico);
    Escribir("nodos2.tvw", avanzado);

    // The table of weights starts empty; tests that need rows add them with AnadirPreset.
    const TEsquemaTabla e = EsquemaConfGen();
    plataforma::CrearTabla(CarpetaInicio, e.nombre, e.campos, e.indices);
    confgen = std::make_unique<plataforma::Tabla>(CarpetaInicio, "confgen");
    confgen->Open();

    AjustesGeneracionIniciales();
    Repaso = 0;
    ModoGeneracion = "PonerTodas";
    UsarMediasHoras = 1;
    ColocarEnMediasHoras = 0;
    ArchivoIdioma = nullptr;
    // No preset used here has a weight of -1, so a weight that was not loaded from the table
    // stands out.
    PesoHuecos = PesoProhib = PesoPrefer = PesoPonder = PesoAlter = -1;
  }
  // The language pointer may refer to an object local to the test body, already destroyed by now,
  // so it is cleared before anything else can follow it.
  void TearDown() override {
    ArchivoIdioma = nullptr;
    confgen->Close();
  }

  // The fatal assertion leaves this helper but not its caller: a test goes on after a failed
  // write, with the failure recorded.
  void Escribir(const char* nombre, const TArbolCondiciones& arbol) {
    std::string error;
    ASSERT_TRUE(EscribirArbolCondiciones(plataforma::UnirRuta(CarpetaInicio, nombre), arbol, error)) << error;
  }

  // The window as its creation leaves it.
  TControlesCondiciones Ventana() {
    // The controls are filled from the global settings, so a second window built after
    // LeerCondiciones shows what the first one stored. The tests use this to check both
    // directions. The table is shared by pointer, so its current row is common to the windows of a
    // test.
    TControlesCondiciones c;
    c.TablaConfGen = confgen.get();
    c.TrackBarPotencia = Potencia;
    CargarArbolCondiciones(c);
    c.EdTiempoMaxSesion = TiempoMaxSesion;
    c.EdTiempoParada = TiempoParada;
    // Comes last because it changes the controls already filled: it sets the mode, the tree that
    // goes with it and the visibility of the advanced controls.
    EstablecerGenAvanzada(c, GeneracionAvanzada);
    return c;
  }

  // Throws instead of returning null, so a missing key ends the test with the key as its message.
  // The reference points into the window's tree; use it at once, since a change of mode loads
  // another tree.
  static TNodoCondicion& Nodo(TControlesCondiciones& c, const char* clave) {
    TNodoCondicion* nodo = c.TreeCondiciones.BuscarNodo(clave);
    if (!nodo) throw std::runtime_error(clave);
    return *nodo;
  }
  static void Marcar(TControlesCondiciones& c, const char* clave, int opcion) { Nodo(c, clave).MarcarOpcion(opcion); }
  static int Marcada(TControlesCondiciones& c, const char* clave) { return Nodo(c, clave).OpcionMarcada(); }
  // The second string of a node is its key, the first its shown text: "nodos2" is the key of the
  // marker that SetUp adds to the advanced file.
  static bool EsAvanzado(TControlesCondiciones& c) { return c.TreeCondiciones.BuscarNodo("nodos2") != nullptr; }

  // Weights come in the order of the numbers in the descriptions: gaps, prohibitions, preferences,
  // alternation, weighting. The added row stays current after Post, so a test that wants another
  // one has to move to it.
  void AnadirPreset(const char* descripcion, int huecos, int prohib, int prefer, int alter, int ponder) {
    confgen->Append();
    confgen->FieldByName("DESCRIP").SetAsString(descripcion);
    confgen->FieldByName("HUECOS").SetAsInteger(huecos);
    confgen->FieldByName("PROHIB").SetAsInteger(prohib);
    confgen->FieldByName("PREFER").SetAsInteger(prefer);
    confgen->FieldByName("ALTER").SetAsInteger(alter);
    confgen->FieldByName("PONDER").SetAsInteger(ponder);
    confgen->Post();
  }

  // Declared before the table, and therefore destroyed after it.
  CarpetaTemporal carpeta;
  std::unique_ptr<plataforma::Tabla> confgen;
};

TEST_F(Criterios, LaVentanaMuestraElArbolDelModoYSusControles) {
  TControlesCondiciones c = Ventana();
  EXPECT_FALSE(c.CBGenAvanzada);
  EXPECT_FALSE(EsAvanzado(c));
  EXPECT_FALSE(c.ControlesAvanzadosVisibles);
  // The tree gives up 33 units of height, from 177 to 144, when the advanced controls appear.
  EXPECT_EQ(c.AltoArbol, 177);
  EXPECT_TRUE(c.ErrorArbol.empty());
  EstablecerGenAvanzada(c, true);
  EXPECT_TRUE(EsAvanzado(c));
  EXPECT_TRUE(c.ControlesAvanzadosVisibles);
  EXPECT_EQ(c.AltoArbol, 144);
}

TEST_F(Criterios, CadaOpcionSeLeeYVuelveAMostrarse) {
  // Initial and final level for each option. "No" gives 0 and 0, "Si" starts high and may drop to
  // 0, and the strictest options keep the final level equal to the initial one: Alternancia 1
  // gives 2 and 0, Alternancia 3 gives 3 and 3.
  const struct {
    const char* clave;
    int opcion;
    signed char* ini;
    signed char* fin;
    int esperadoIni, esperadoFin;
  } niveles[] = {
      {"Ponderación", 0, &NivelPonderIni, &NivelPonderFin, 0, 0},
      {"Ponderación", 1, &NivelPonderIni, &NivelPonderFin, 1, 0},
      {"Ponderación", 2, &NivelPonderIni, &NivelPonderFin, 1, 1},
      {"Alternancia", 0, &NivelAlterIni, &NivelAlterFin, 0, 0},
      {"Alternancia", 1, &NivelAlterIni, &NivelAlterFin, 2, 0},
      {"Alternancia", 2, &NivelAlterIni, &NivelAlterFin, 2, 2},
      {"Alternancia", 3, &NivelAlterIni, &NivelAlterFin, 3, 3},
      {"Contigüidad", 0, &NivelContigIni, &NivelContigFin, 0, 0},
      {"Contigüidad", 1, &NivelContigIni, &NivelContigFin, 2, 0},
      {"Contigüidad", 2, &NivelContigIni, &NivelContigFin, 2, 2},
      {"Preferencias", 0, &NivelPreferIni, &NivelPreferFin, 0, 0},
      {"Preferencias", 1, &NivelPreferIni, &NivelPreferFin, 1, 0},
      {"Preferencias", 2, &NivelPreferIni, &NivelPreferFin, 1, 1},
  };
  for (const auto& n : niveles) {
    *n.ini = *n.fin = 9;
    // The levels were just set to 9, which no option produces, so a level that LeerCondiciones
    // fails to write is seen as 9 and not as a leftover of the previous row.
    TControlesCondiciones c = Ventana();
    Marcar(c, n.clave, n.opcion);
    LeerCondiciones(c);
    EXPECT_EQ(*n.ini, n.esperadoIni) << n.clave << " " << n.opcion;
    EXPECT_EQ(*n.fin, n.esperadoFin) << n.clave << " " << n.opcion;
    // Built from the globals alone: the check it shows can come only from the levels just read,
    // not from the first window.
    TControlesCondiciones otra = Ventana();
    EXPECT_EQ(Marcada(otra, n.clave), n.opcion) << n.clave;
    EXPECT_EQ(Nodo(otra, n.clave).ImageIndex, Nodo(otra, n.clave).Opciones[n.opcion].ImageIndex);
  }

  // The settings have different types, so they are reached through functions that return int
  // instead of pointers. The value expected is the option's index, and each row flips the setting
  // from what it was before, so a read that did nothing would fail.
  const struct {
    const char* clave;
    int opcion;
    int (*ajuste)();
  } interruptores[] = {
      {"Prohibiciones", 0, [] { return int(UsarProhibiciones); }},
      {"Prohibiciones", 1, [] { return int(UsarProhibiciones); }},
      {"Sesiones en mitad de una hora", 1, [] { return ColocarEnMediasHoras; }},
      {"Sesiones en mitad de una hora", 0, [] { return ColocarEnMediasHoras; }},
      {"Cambio de edificio solo en cortes", 0, [] { return int(EdificioSoloEnCortes); }},
      {"Mínimo de sesiones por profesor", 1, [] { return int(MinimoSesionesProf); }},
  };
  for (const auto& s : interruptores) {
    TControlesCondiciones c = Ventana();
    Marcar(c, s.clave, s.opcion);
    LeerCondiciones(c);
    EXPECT_EQ(s.ajuste(), s.opcion) << s.clave;
    TControlesCondiciones otra = Ventana();
    EXPECT_EQ(Marcada(otra, s.clave), s.opcion) << s.clave;
  }

  // The letter stored for option o is the one at position o, as 'F' for option 2. The loop stops
  // at 4 to leave out the terminating null.
  const char altas[] = "?PFA";
  for (int o = 0; o < 4; ++o) {
    TControlesCondiciones c = Ventana();
    Marcar(c, "Asig. con ponderación alta", o);
    LeerCondiciones(c);
    EXPECT_EQ(PonderacionAlta, altas[o]);
    TControlesCondiciones otra = Ventana();
    EXPECT_EQ(Marcada(otra, "Asig. con ponderación alta"), o);
    EXPECT_EQ(Nodo(otra, "Asig. con ponderación alta").ImageIndex, 3 + o);
  }
}

TEST_F(Criterios, ContiguidadSiBajaHastaCeroAlPonerYHastaUnoAlMoverYEnElSegundoRepaso) {
  // Only the final level of "Si" depends on the action: 0 when placing, 1 when moving. In pass 2
  // the option no longer counts: "No" and the strictest one both give 2 and 1, while pass 1 still
  // follows the option.
  const struct {
    const char* modo;
    int repaso;
    int opcion;
    int ini, fin;
  } casos[] = {
      {"PonerTodas", 0, 1, 2, 0},    {"PonerNoColocadas", 0, 1, 2, 0}, {"MoverNoCondic", 0, 1, 2, 1},
      {"MoverEditada", 0, 1, 2, 1},  {"MoverEditada", 0, 0, 0, 0},     {"MoverEditada", 0, 2, 2, 2},
      {"PonerTodas", 1, 1, 2, 0},    {"PonerTodas", 2, 0, 2, 1},       {"PonerTodas", 2, 2, 2, 1},
  };
  for (const auto& k : casos) {
    ModoGeneracion = k.modo;
    // The window is created in pass 0 and the pass is set just before reading, so the differences
    // between rows come from LeerCondiciones and not from how the window was filled.
    Repaso = 0;
    TControlesCondiciones c = Ventana();
    c.TrackBarPotencia = 5;
    Marcar(c, "Contigüidad", k.opcion);
    Repaso = k.repaso;
    LeerCondiciones(c);
    EXPECT_EQ(NivelContigIni, k.ini) << k.modo << " " << k.repaso << " " << k.opcion;
    EXPECT_EQ(NivelContigFin, k.fin) << k.modo << " " << k.repaso << " " << k.opcion;
    // In a later pass the power is 1 whatever the control says; in pass 0 it is the 5 set above.
    EXPECT_EQ(Potencia, k.repaso ? 1 : 5);
  }
  // "Si" read in a Mover action (2 down to 1) shows as "Si" in the next window; a pair of
  // no option keeps the file's check.
  Repaso = 0;
  NivelContigIni = 2;
  NivelContigFin = 1;
  TControlesCondiciones tras = Ventana();
  EXPECT_EQ(Marcada(tras, "Contigüidad"), 1);
  // 1 and 1 is not a pair that an option of Contigüidad produces, so the window has nothing to
  // match and keeps option 0 as checked in the file.
  NivelContigIni = 1;
  NivelContigFin = 1;
  TControlesCondiciones otra = Ventana();
  EXPECT_EQ(Marcada(otra, "Contigüidad"), 0);
}

TEST_F(Criterios, MostrarCambiosActivaLaGeneracionAvanzadaYQuitarlaLoApaga) {
  TControlesCondiciones c = Ventana();
  ASSERT_FALSE(c.CBGenAvanzada);
  Marcar(c, "Mostrar Cambios", 1);
  // Reading also writes to the window here: it switches the mode and replaces the tree, so nodes
  // taken from the window earlier must be looked up again.
  LeerCondiciones(c);
  EXPECT_EQ(OpcionMostrarCambios, 1);
  EXPECT_TRUE(c.CBGenAvanzada);
  EXPECT_EQ(GeneracionAvanzada, 1);
  EXPECT_TRUE(EsAvanzado(c));  // the advanced tree, showing what was read
  EXPECT_EQ(Marcada(c, "Mostrar Cambios"), 1);

  // Leaving the advanced mode clears the setting at once, before a new read; otherwise the
  // following read would find the option checked and turn the mode on again.
  EstablecerGenAvanzada(c, false);
  EXPECT_EQ(OpcionMostrarCambios, 0);
  EXPECT_FALSE(EsAvanzado(c));
  EXPECT_EQ(Marcada(c, "Mostrar Cambios"), 0);
  LeerCondiciones(c);
  EXPECT_EQ(GeneracionAvanzada, 0);
}

TEST_F(Criterios, SinMediasHorasEnElModeloSeLeeNo) {
  // Both the old setting and the checked option say yes, so the 0 can come only from the model not
  // using half hours. The control is corrected too, so the window agrees with what was stored.
  UsarMediasHoras = 0;
  ColocarEnMediasHoras = 1;
  TControlesCondiciones c = Ventana();
  Marcar(c, "Sesiones en mitad de una hora", 1);
  LeerCondiciones(c);
  EXPECT_EQ(ColocarEnMediasHoras, 0);
  EXPECT_EQ(Marcada(c, "Sesiones en mitad de una hora"), 0);
}

TEST_F(Criterios, UnCriterioQueFaltaConservaSusAjustes) {
  TArbolCondiciones sinPonderacion = ArbolCondicionesInicial();
  // Ponderación is the first node, as in kClaves.
  sinPonderacion.Nodos.erase(sinPonderacion.Nodos.begin());
  Escribir("nodos1.tvw", sinPonderacion);
  // Set to 1 because the initial levels are 0: a read that reset a missing criterion instead of
  // leaving it alone would be noticed.
  NivelPonderIni = NivelPonderFin = 1;
  TControlesCondiciones c = Ventana();
  EXPECT_EQ(c.TreeCondiciones.BuscarNodo("Ponderación"), nullptr);
  // A criterion that is present must still be read, so the missing one does not cut the reading
  // short.
  Marcar(c, "Preferencias", 2);
  LeerCondiciones(c);
  EXPECT_EQ(NivelPonderIni, 1);
  EXPECT_EQ(NivelPonderFin, 1);
  EXPECT_EQ(NivelPreferIni, 1);
  EXPECT_EQ(NivelPreferFin, 1);
}

TEST_F(Criterios, SinArchivoDeArbolSeMuestraElArbolInicialYSeDicePorQue) {
  std::filesystem::remove(carpeta / "nodos1.tvw");
  // Differs from the initial letter, so option 2 below shows that the settings are also applied to
  // the substitute tree.
  PonderacionAlta = 'F';
  TControlesCondiciones c = Ventana();
  EXPECT_NE(c.ErrorArbol.find("nodos1.tvw"), std::string::npos) << c.ErrorArbol;
  ASSERT_EQ(c.TreeCondiciones.Nodos.size(), 10u);
  EXPECT_EQ(Marcada(c, "Asig. con ponderación alta"), 2);
  // The advanced file exists, so loading it clears the error left by the basic one.
  EstablecerGenAvanzada(c, true);
  EXPECT_TRUE(c.ErrorArbol.empty());
}

TEST_F(Criterios, LosTextosSeTraducenMenosLosDeAlternanciaYLosInterrogantes) {
  plataforma::ArchivoIni idioma(plataforma::RutaPrograma(carpeta / "ingles.IDI"));
  idioma.EscribirCadena("Otros", "SGenParPonder", "Weighting");
  idioma.EscribirCadena("Otros", "SSi", "Yes");
  idioma.EscribirCadena("Otros", "SFinal", "End");
  // Must precede Ventana, because the texts are translated while the tree is loaded. The nodes are
  // still found by their Spanish keys, since translation changes Text and not Data.
  ArchivoIdioma = &idioma;
  TControlesCondiciones c = Ventana();
  EXPECT_EQ(Nodo(c, "Ponderación").Text, "Weighting");
  EXPECT_EQ(Nodo(c, "Ponderación").Opciones[1].Text, "Yes");
  EXPECT_EQ(Nodo(c, "Preferencias").Opciones[1].Text, "Yes");
  // SSi has a translation and the other two criteria use it, yet the options of Alternancia keep
  // the text of the file.
  EXPECT_EQ(Nodo(c, "Alternancia").Opciones[1].Text, "Si");
  EXPECT_EQ(Nodo(c, "Alternancia").Text, "Alternancia");
  EXPECT_EQ(Nodo(c, "Asig. con ponderación alta").Opciones[2].Text, "End");
  EXPECT_EQ(Nodo(c, "Asig. con ponderación alta").Opciones[0].Text, "??");
}

TEST_F(Criterios, LosTiemposSonEnterosNoNegativosYLosPesosLosDeLaFilaActual) {
  AnadirPreset("uno", 50, 20, 10, 50, 5);
  AnadirPreset("dos", 1, 2, 3, 4, 5);
  // The last row added would otherwise be current and give weights 1 to 5 instead of those of
  // "uno".
  confgen->First();
  TControlesCondiciones c = Ventana();
  // Fractions are cut, not rounded: 12.7 gives 12 and the power 4.9 gives 4. A negative time
  // becomes 0.
  c.EdTiempoMaxSesion = 12.7;
  c.EdTiempoParada = -3;
  c.TrackBarPotencia = 4.9;
  LeerCondiciones(c);
  EXPECT_EQ(TiempoMaxSesion, 12);
  EXPECT_EQ(TiempoParada, 0);
  EXPECT_EQ(Potencia, 4);
  EXPECT_EQ(PesoHuecos, 50);
  EXPECT_EQ(PesoProhib, 20);
  EXPECT_EQ(PesoPrefer, 10);
  EXPECT_EQ(PesoAlter, 50);
  EXPECT_EQ(PesoPonder, 5);
}

// ---------------------------------------------------------------------------------------
// Generation wizard

TEST_F(Criterios, ElPresetAltoBuscaOAnadeSuFilaConElTextoDeMedia2) {
  // These are the weights that Media2 looks for, under a description of the user's own, to show
  // below that rows are matched by weights and not by text.
  AnadirPreset("mía", 100, 80, 50, 100, 50);
  TControlesCondiciones c = Ventana();
  AplicarAsistenteGenerar(c, {TEleccionAsistente::Preset::RBAlta, false});
  ASSERT_EQ(confgen->RecordCount(), 2);
  EXPECT_EQ(confgen->RecNo(), 2);
  // The text quotes 50 for preferences and weighting while the columns hold 25; the weights used
  // in the run come from the columns.
  EXPECT_EQ(confgen->FieldByName("DESCRIP").AsString(),
            "Mínimo de huecos intentando respetar las prohibiciones y teniendo en cuenta las "
            "preferencias con alternancia y ponderación (100,80,50,100,50)");
  EXPECT_EQ(confgen->FieldByName("PREFER").AsInteger(), 25);
  EXPECT_EQ(confgen->FieldByName("ALTER").AsInteger(), 100);
  EXPECT_EQ(confgen->FieldByName("PONDER").AsInteger(), 25);
  // The weights are already in the globals before LeerCondiciones is called, because the wizard
  // loads them as it selects the row.
  EXPECT_EQ(PesoPrefer, 25);
  EXPECT_EQ(PesoPonder, 25);
  EXPECT_TRUE(c.CBGenAvanzada);
  EXPECT_EQ(c.TrackBarPotencia, 6);
  EXPECT_EQ(c.EdTiempoMaxSesion, 0);

  // The same preset again appends nothing; Media2 finds the user's row.
  AplicarAsistenteGenerar(c, {TEleccionAsistente::Preset::RBAlta, false});
  EXPECT_EQ(confgen->RecordCount(), 2);
  EXPECT_EQ(confgen->RecNo(), 2);
  AplicarAsistenteGenerar(c, {TEleccionAsistente::Preset::RBMedia2, false});
  EXPECT_EQ(confgen->RecordCount(), 2);
  EXPECT_EQ(confgen->FieldByName("DESCRIP").AsString(), "mía");
  // Takes the power of the Media2 preset, 4, from the control into the setting, along with the
  // weights of the row now current.
  LeerCondiciones(c);
  EXPECT_EQ(PesoProhib, 80);
  EXPECT_EQ(Potencia, 4);
}

TEST_F(Criterios, LaPruebaRapidaQuitaLosCriteriosYLaGeneracionAvanzada) {
  // Turns on what the preset has to turn off, so the zeros below are its work and not the initial
  // state. The window also opens in advanced mode, which makes leaving it observable.
  OpcionMostrarCambios = 1;
  EdificioSoloEnCortes = 1;
  NivelPonderIni = NivelPonderFin = NivelPreferIni = NivelPreferFin = 1;
  GeneracionAvanzada = 1;
  TControlesCondiciones c = Ventana();
  AplicarAsistenteGenerar(c, {TEleccionAsistente::Preset::RBPrueba, false});
  EXPECT_FALSE(c.CBGenAvanzada);
  EXPECT_FALSE(EsAvanzado(c));
  // The preset changes the controls first; the matching settings are checked after LeerCondiciones
  // has copied them.
  EXPECT_EQ(c.EdTiempoMaxSesion, 1);
  EXPECT_EQ(c.EdTiempoParada, 0);
  LeerCondiciones(c);
  EXPECT_EQ(GeneracionAvanzada, 0);
  EXPECT_EQ(Potencia, 2);
  EXPECT_EQ(TiempoMaxSesion, 1);
  EXPECT_EQ(NivelPonderIni + NivelPonderFin + NivelPreferIni + NivelPreferFin, 0);
  EXPECT_EQ(UsarProhibiciones, 0);
  EXPECT_EQ(OpcionMostrarCambios, 0);
  EXPECT_EQ(EdificioSoloEnCortes, 0);
  // The one criterion that this preset turns on rather than off.
  EXPECT_EQ(MinimoSesionesProf, 1);
  EXPECT_EQ(confgen->FieldByName("DESCRIP").AsString(), "Mínimo de huecos (100,0,0,0,0)");
  EXPECT_EQ(PesoHuecos, 100);
  EXPECT_EQ(PesoProhib, 0);

  // Mostrar cambios of the wizard then turns the advanced search back on.
  AplicarAsistenteGenerar(c, {TEleccionAsistente::Preset::RBPrueba, true});
  // The wizard's second field checks Mostrar Cambios, and reading that check is what brings the
  // advanced mode back, as in the test of that option.
  LeerCondiciones(c);
  EXPECT_EQ(OpcionMostrarCambios, 1);
  EXPECT_EQ(GeneracionAvanzada, 1);
  // The second application found the row added by the first.
  EXPECT_EQ(confgen->RecordCount(), 1);
}

}  // namespace
