// The language window: the lists it offers, editing a section, restoring a line, switching
// the language and leaving with or without "Salir".
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/tests/disco_lleno.h"
#include "platform/tests/disco_solo_lectura.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/cambioidioma2.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

namespace fs = std::filesystem;
using plataforma::ACp1252;
using plataforma::DeCp1252;
using plataforma::pruebas::EscribirArchivo;
using plataforma::pruebas::LeerArchivo;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// The order of the sections matters: the tests choose them by index, so in this file 0 is Otros, 1
// is Menu and 2 is CambioIdioma2. A section added or moved here shifts those indices.
const char kCastellano[] =
    "[Otros]\n"
    "SAtencion=Atencion\n"
    "[Menu]\n"
    "MSalir=Sal&ir\n"
    "MAbrirDatos0=&Abrir datos...\n"
    "[CambioIdioma2]\n"
    "BSalir=&Terminar\n";

// Menu comes first here, so its index is 0 and not 1 as in kCastellano. The two LTitulo texts
// differ, which lets a test tell from which section a frame took its label.
const char kIngles[] =
    "[Menu]\n"
    "MSalir=E&xit\n"
    "[Otros]\n"
    "SAtencion=Warning\n"
    "SElemento=Key\n"
    "[Datos]\n"
    "LTitulo=Data\n"
    "[Soluciones]\n"
    "LTitulo=Solutions\n";

// The items keep the order of the combo and become CP1252 bytes, so they can be compared with
// plain string literals.
std::vector<std::string> Elementos(const QComboBox* combo) {
  std::vector<std::string> elementos;
  for (int i = 0; i < combo->count(); ++i) elementos.push_back(ACp1252(combo->itemText(i)));
  return elementos;
}

// A frame of the main window with one label, for the re-translation after a change.
std::unique_ptr<QWidget> Marco(const char* nombre) {
  // The label is a child of the widget returned, so the caller's unique_ptr owns both. Its first
  // text, "Sin traducir", is what a test sees when the frame has not been translated.
  auto marco = std::make_unique<QWidget>();
  marco->setObjectName(QString::fromLatin1(nombre));
  MarcarFormulario(marco.get());
  auto* rotulo = new QLabel(QStringLiteral("Sin traducir"), marco.get());
  rotulo->setObjectName(QStringLiteral("LTitulo"));
  return marco;
}

// The label must exist, as the result of findChild is used without a check; Marco gives each frame
// one with this name.
QString Rotulo(const std::unique_ptr<QWidget>& marco) {
  return marco->findChild<QLabel*>(QStringLiteral("LTitulo"))->text();
}

}  // namespace

// Each test starts with the two language files freshly written in the start folder, no solution
// and no section being edited. The helpers read the result from two sides: Idi from the file on
// disk, Texto and Claves from the window's grid.
class VentanaIdioma : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    // These are globals that outlive a test; a section left by an earlier one would otherwise
    // count as the one being edited when the next window opens.
    HaySolucion = 0;
    SeccionEditada.clear();
    EscribirArchivo(inicio_ / "castellano.IDI", kCastellano);
    EscribirArchivo(inicio_ / "INGLES.IDI", kIngles);
  }
  void TearDown() override {
    // The frames belong to the body of the test and are already destroyed here, so the pointers
    // are cleared before the base class takes down the rest.
    MarcoDatos = MarcoSoluc = nullptr;
    VentanaDePrueba::TearDown();
  }

  // The file is opened anew at each call, so the answer is what is on disk at that moment. The
  // default "<ninguno>" tells a missing key from one whose text is empty.
  std::string Idi(const char* archivo, const char* seccion, const char* clave) const {
    return plataforma::ArchivoIni((inicio_ / archivo).string()).LeerCadena(seccion, clave, "<ninguno>");
  }
  // Text of the grid's row with that key.
  static QTableWidgetItem* Texto(TFormCambioIdioma2& f, const char* clave) {
    // Column 0 holds the key and column 1 its text. The item returned still belongs to the grid,
    // so setText on it edits the cell as a user would.
    for (int fila = 0; fila < f.ValueListEditor1->rowCount(); ++fila)
      if (f.ValueListEditor1->item(fila, 0)->text() == QLatin1String(clave))
        return f.ValueListEditor1->item(fila, 1);
    // The callers use the result directly, so a key that the section shown lacks would crash the
    // test rather than fail it.
    return nullptr;
  }
  static std::vector<std::string> Claves(const TFormCambioIdioma2& f) {
    std::vector<std::string> claves;
    for (int fila = 0; fila < f.ValueListEditor1->rowCount(); ++fila)
      claves.push_back(ACp1252(f.ValueListEditor1->item(fila, 0)->text()));
    return claves;
  }
};

TEST_F(VentanaIdioma, OfreceLosIdiomasEnMinusculasYLasSeccionesEnOrdenDelArchivo) {
  // The file is empty: its name alone puts the language in the list. Of the names below, 40
  // characters are accepted and 41 are not, and the extensions .INI and .txt do not count as
  // languages.
  EscribirArchivo(inicio_ / "Frances.idi", "");
  EscribirArchivo(inicio_ / (std::string(41, 'x') + ".IDI"), "");  // too long for NombreIdioma
  EscribirArchivo(inicio_ / (std::string(40, 'y') + ".IDI"), "");
  EscribirArchivo(inicio_ / "catala.INI", "");
  EscribirArchivo(inicio_ / "notas.txt", "");

  TFormCambioIdioma2 f(ventana);
  EXPECT_EQ(f.objectName(), QStringLiteral("FormCambioIdioma2"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Cambio de idioma"));
  EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
  // The order in which a folder lists its files is not fixed, so the languages are compared
  // without order, while the sections below must follow the file.
  EXPECT_THAT(Elementos(f.ComboBoxIdiomas),
              UnorderedElementsAre("castellano", "ingles", "frances", std::string(40, 'y')));
  EXPECT_FALSE(f.ComboBoxIdiomas->isEditable());
  EXPECT_TRUE(f.ComboBoxSecciones->isEditable());
  EXPECT_THAT(Elementos(f.ComboBoxSecciones), ElementsAre("Otros", "Menu", "CambioIdioma2"));
  // NombreIdioma "Castellano" picks the item whatever its case.
  EXPECT_EQ(f.labIdioma->text(), QStringLiteral("Castellano"));
  EXPECT_EQ(f.ComboBoxIdiomas->currentText(), QStringLiteral("castellano"));
  EXPECT_EQ(f.ValueListEditor1->rowCount(), 0);
  EXPECT_EQ(f.ValueListEditor1->horizontalHeaderItem(0)->text(), QStringLiteral("Elemento"));
  EXPECT_EQ(f.ValueListEditor1->horizontalHeaderItem(1)->text(), QStringLiteral("Texto"));
  EXPECT_EQ(f.BRecuperar->text(), DeCp1252("&Recuperar línea"));
}

TEST_F(VentanaIdioma, ElTextoEditadoSeEscribeEnSuSeccionAlElegirOtra) {
  TFormCambioIdioma2 f(ventana);
  // Changing the index is enough to load the grid: the window reacts to the combo's signal, with
  // no further call.
  f.ComboBoxSecciones->setCurrentIndex(1);  // Menu
  EXPECT_EQ(SeccionEditada, "Menu");
  EXPECT_THAT(Claves(f), ElementsAre("MSalir", "MAbrirDatos0"));
  EXPECT_FALSE(f.ValueListEditor1->item(0, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(f.ValueListEditor1->item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_EQ(Texto(f, "MSalir")->text(), QStringLiteral("Sal&ir"));

  // This changes the grid alone; the file gets the text when another section is chosen on the next
  // line.
  Texto(f, "MSalir")->setText(QStringLiteral("&Terminar"));
  f.ComboBoxSecciones->setCurrentIndex(0);  // Otros
  EXPECT_EQ(Idi("castellano.IDI", "Menu", "MSalir"), "&Terminar");
  EXPECT_EQ(ventana->Item("MSalir")->text(), QStringLiteral("&Terminar"));  // translated at once
  EXPECT_THAT(Claves(f), ElementsAre("SAtencion"));

  // A typed name of a section the file lacks: an empty grid, and nothing written for it.
  const std::string antes = LeerArchivo(inicio_ / "castellano.IDI");
  f.ComboBoxSecciones->setEditText(QStringLiteral("Nueva"));
  EXPECT_EQ(SeccionEditada, "Nueva");
  EXPECT_EQ(f.ValueListEditor1->rowCount(), 0);
  // Leaving "Nueva" is the moment at which its rows would be written. The grid has none, so the
  // file must stay byte for byte the same and gain no section.
  f.ComboBoxSecciones->setCurrentIndex(2);
  EXPECT_EQ(LeerArchivo(inicio_ / "castellano.IDI"), antes);
  EXPECT_FALSE(plataforma::ArchivoIni((inicio_ / "castellano.IDI").string()).ExisteSeccion("Nueva"));
}

// On a full or a read-only disk the language file keeps its texts, and the user hears once
// which file could not be written and why.
TEST_F(VentanaIdioma, EnDiscoLlenoOSoloLecturaElArchivoDeIdiomaQuedaYSeDiceCualYPorQue) {
  // Both rounds can start from the same file because a failed write must leave it as it was. The
  // full disk goes first, so it is still tested where the read-only round has to be skipped.
  for (const bool soloLectura : {false, true}) {
    SCOPED_TRACE(soloLectura ? "solo lectura" : "lleno");
    TFormCambioIdioma2 f(ventana);
    f.ComboBoxSecciones->setCurrentIndex(1);  // Menu
    Texto(f, "MSalir")->setText(QStringLiteral("&Terminar"));
    // Two texts are changed so that a message per text would give two questions and be told from
    // the single one expected.
    Texto(f, "MAbrirDatos0")->setText(QStringLiteral("&Abrir"));
    guion.ResponderMensaje(plataforma::RespuestaOK);
    // The script keeps the questions of the earlier round too, so the new ones are counted from
    // here.
    const std::size_t antes = guion.Preguntas().size();
    if (soloLectura) {
      // The disk object lives until the end of this block, so the change of section must happen
      // inside it.
      plataforma::pruebas::DiscoSoloLectura disco(inicio_);
      if (!disco.Hecho()) GTEST_SKIP() << "no right to mount a read-only disk here";
      f.ComboBoxSecciones->setCurrentIndex(0);
    } else {
      plataforma::pruebas::DiscoLleno lleno(10);
      f.ComboBoxSecciones->setCurrentIndex(0);
    }
    EXPECT_EQ(LeerArchivo(inicio_ / "castellano.IDI"), kCastellano);
    ASSERT_EQ(guion.Preguntas().size(), antes + 1);  // once, not per text
    EXPECT_EQ(guion.Preguntas().back().texto,
              "No se ha podido escribir el archivo " + (inicio_ / "castellano.IDI").string() + ": " +
                  (soloLectura ? "el disco es de solo lectura" : "el archivo no cabe en el disco") +
                  ". Se conserva el archivo anterior.");
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(VentanaIdioma, RecuperarLineaTomaElTextoDelIniOVacioSiFalta) {
  // The .INI holds another text for MSalir and none for MAbrirDatos0, which gives one case of each
  // kind.
  EscribirArchivo(inicio_ / "Castellano.INI", "[Menu]\nMSalir=Sal&ir del programa\n");
  TFormCambioIdioma2 f(ventana);
  f.ComboBoxSecciones->setCurrentIndex(1);  // Menu

  // The button works on the current row, so the cell has to be chosen before each click.
  f.ValueListEditor1->setCurrentCell(0, 1);  // MSalir
  f.BRecuperarClick();
  f.ValueListEditor1->setCurrentCell(1, 1);  // MAbrirDatos0, absent from the .INI
  f.BRecuperarClick();
  EXPECT_EQ(Texto(f, "MSalir")->text(), QStringLiteral("Sal&ir del programa"));
  EXPECT_EQ(Texto(f, "MAbrirDatos0")->text(), QString());
  EXPECT_EQ(Idi("castellano.IDI", "Menu", "MSalir"), "Sal&ir");  // until the next change

  f.ComboBoxSecciones->setCurrentIndex(0);
  EXPECT_EQ(Idi("castellano.IDI", "Menu", "MSalir"), "Sal&ir del programa");
  // An empty answer, and not "<ninguno>", shows that the key is still in the file with its text
  // emptied.
  EXPECT_EQ(Idi("castellano.IDI", "Menu", "MAbrirDatos0"), "");
}

TEST_F(VentanaIdioma, OtroIdiomaTraduceLasVentanasYCambiaArchivoIdioma) {
  auto datos = Marco("MarcoDatos");
  auto soluc = Marco("MarcoSoluc");
  // The globals borrow the frames; ownership stays with the unique_ptrs, declared before the
  // window so that they outlive it.
  MarcoDatos = datos.get();
  MarcoSoluc = soluc.get();
  HaySolucion = 0;  // without a solution its frame is left alone
  const std::string ingles = LeerArchivo(inicio_ / "INGLES.IDI");

  TFormCambioIdioma2 f(ventana);
  f.ComboBoxSecciones->setCurrentIndex(1);  // Menu
  // The edit is left pending on purpose: the change of language must write it to castellano.IDI
  // before NombreIdioma moves on to the new file.
  Texto(f, "MAbrirDatos0")->setText(QStringLiteral("&Cargar datos..."));
  f.ComboBoxIdiomas->setCurrentIndex(f.ComboBoxIdiomas->findText(QStringLiteral("ingles")));

  // The rows shown went into the language left; nothing was written into the new one.
  EXPECT_EQ(Idi("castellano.IDI", "Menu", "MAbrirDatos0"), "&Cargar datos...");
  EXPECT_EQ(LeerArchivo(inicio_ / "INGLES.IDI"), ingles);
  EXPECT_STREQ(NombreIdioma, "ingles");
  EXPECT_EQ(f.labIdioma->text(), QStringLiteral("ingles"));
  EXPECT_EQ(f.ValueListEditor1->rowCount(), 0);
  EXPECT_THAT(Elementos(f.ComboBoxSecciones), ElementsAre("Menu", "Otros", "Datos", "Soluciones"));
  EXPECT_EQ(SeccionEditada, "Menu");  // refilling the list chooses no section

  // Every later lookup reads the new file (found whatever the case of its name).
  ASSERT_NE(ArchivoIdioma, nullptr);
  char texto[50];
  // "Atención" is the text used when the key is missing, so "Warning" can come from INGLES.IDI
  // alone.
  TextoIdioma("SAtencion", "Atención", texto);
  EXPECT_STREQ(texto, "Warning");
  EXPECT_STREQ(TituloAtencion, "Warning");
  // INGLES.IDI has no names of days, so the built-in one stays.
  EXPECT_STREQ(NombresDias[0], "Lunes");
  EXPECT_EQ(ventana->Item("MSalir")->text(), QStringLiteral("E&xit"));
  EXPECT_EQ(f.ValueListEditor1->horizontalHeaderItem(0)->text(), QStringLiteral("Key"));
  EXPECT_EQ(Rotulo(datos), QStringLiteral("Data"));
  EXPECT_EQ(Rotulo(soluc), QStringLiteral("Sin traducir"));

  // With the flag set, the same call now reaches the solution frame, whose label was still
  // untranslated.
  HaySolucion = 1;
  f.AplicarCambiosIdioma();
  EXPECT_EQ(Rotulo(soluc), QStringLiteral("Solutions"));
}

TEST_F(VentanaIdioma, SalirEscribeLaSeccionYGuardaLaConfiguracionConElIdioma) {
  for (int hayDatos : {0, 1}) {
    SCOPED_TRACE(hayDatos);
    // The files written in the first round would otherwise satisfy or spoil the checks of the
    // second.
    fs::remove(inicio_ / "TEMPORIX.CFG");
    fs::remove(inicio_ / "escuela.CFG");
    // The round before left "ingles" here; without this the second one would not change language
    // at all.
    std::strcpy(NombreIdioma, "Castellano");
    HayDatos = hayDatos;
    ArchivoDatos = (inicio_ / "escuela.DAT").string();

    TFormCambioIdioma2 f(ventana);
    f.ComboBoxIdiomas->setCurrentIndex(f.ComboBoxIdiomas->findText(QStringLiteral("ingles")));
    f.ComboBoxSecciones->setCurrentIndex(0);  // Menu of ingles
    Texto(f, "MSalir")->setText(QStringLiteral("&Quit"));
    f.BSalirClick();
    EXPECT_EQ(f.result(), 2);
    EXPECT_EQ(Idi("INGLES.IDI", "Menu", "MSalir"), "&Quit");

    // The name is wiped so that the value checked below can come from the configuration file and
    // not from memory.
    std::memset(NombreIdioma, 0, sizeof NombreIdioma);
    LeerConfiguracion(1, CarpetaInicio);
    EXPECT_STREQ(NombreIdioma, "ingles");
    // The configuration beside the data file is written when data are open, and not otherwise.
    EXPECT_EQ(fs::exists(inicio_ / "escuela.CFG"), hayDatos == 1);
  }
}

TEST_F(VentanaIdioma, ElMenuMuestraLaVentanaTraducidaYCerrarlaNoGuardaNada) {
  const std::string antes = LeerArchivo(inicio_ / "castellano.IDI");
  // The steps are registered before the menu command, as they run while the window it opens is up.
  AlAbrirse([](QDialog* dialogo) {
    auto& f = *static_cast<TFormCambioIdioma2*>(dialogo);
    EXPECT_EQ(f.BSalir->text(), QStringLiteral("&Terminar"));  // from section CambioIdioma2
    f.ComboBoxSecciones->setCurrentIndex(1);                   // Menu
    Texto(f, "MSalir")->setText(QStringLiteral("Perdido"));
    f.close();  // the title-bar button
  });
  ventana->MCambioIdiomaClick();
  EXPECT_EQ(FormCambioIdioma2, nullptr);
  EXPECT_EQ(LeerArchivo(inicio_ / "castellano.IDI"), antes);
  EXPECT_FALSE(fs::exists(inicio_ / "TEMPORIX.CFG"));

  // The section chosen is kept for the next opening, with an empty grid: nothing is written.
  EXPECT_EQ(SeccionEditada, "Menu");
  TFormCambioIdioma2 f(ventana);
  EXPECT_EQ(f.ValueListEditor1->rowCount(), 0);
  // In contrast to closing, Salir writes the configuration even though there are no rows to save.
  f.BSalirClick();
  EXPECT_EQ(LeerArchivo(inicio_ / "castellano.IDI"), antes);
  EXPECT_TRUE(fs::exists(inicio_ / "TEMPORIX.CFG"));
}
