// Translation of windows from the language file.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <cstring>

#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/tables/modulo.h"

using plataforma::DeCp1252;
using plataforma::pruebas::CarpetaTemporal;
using plataforma::pruebas::EscribirArchivo;

// Checks how a window's object name picks its section of the language file and how
// TraducirFormulario replaces captions from that section. The fixture points the globals
// CarpetaInicio and NombreIdioma at a temporary folder and puts them back afterwards. The tests
// that need a language file write it with Idioma, build a small widget tree whose object names
// match its keys, translate it and compare the captions. File and names must be in place before
// the call.
TEST(SeccionFormulario, SigueLaRegla) {
  // The rows pin the edges of the rule: a "_3" suffix is dropped, but a bare digit as in
  // FormCambioIdioma2 stays, and FormMarcoPlanti loses both prefixes. "Menu" belongs to the exact
  // name MainForm, so MainForm_2 gives "MainForm".
  const struct {
    const char* nombre;
    const char* seccion;
  } casos[] = {
      {"MainForm", "Menu"},
      {"MarcoDatos", "Datos"},
      {"MarcoSoluc", "Soluciones"},
      {"MarcoSoluc_3", "Soluciones"},
      {"FormBuscar", "Buscar"},
      {"FormBuscar_2", "Buscar"},
      {"FormCambioIdioma2", "CambioIdioma2"},
      {"FormMarcoPlanti", "Planti"},
      {"FormModifEstructHorario", "ModifEstructHorario"},
      {"MainForm_2", "MainForm"},
  };
  for (const auto& c : casos) EXPECT_EQ(SeccionFormulario(c.nombre), c.seccion) << c.nombre;
}

class Traduccion : public ::testing::Test {
 protected:
  void SetUp() override {
    carpetaAntes_ = CarpetaInicio;
    // Copies the whole array, which works because idiomaAntes_ takes its size from the global
    // itself.
    std::memcpy(idiomaAntes_, NombreIdioma, sizeof idiomaAntes_);
    CarpetaInicio = carpeta_.Ruta().string();
    // Differs in case from the "castellano.IDI" that Idioma writes, so on a case-sensitive file
    // system the file is found only if the lookup ignores case.
    std::strcpy(NombreIdioma, "Castellano");
  }
  void TearDown() override {
    CarpetaInicio = carpetaAntes_;
    std::memcpy(NombreIdioma, idiomaAntes_, sizeof idiomaAntes_);
  }
  // The language file (the narrow literals are CP1252, as the file).
  void Idioma(const char* contenido) { EscribirArchivo(carpeta_ / "castellano.IDI", contenido); }
  // W needs a constructor taking the parent and a setText, so group boxes, tab pages and menus are
  // built by hand. The parent owns the result.
  template <class W>
  static W* Hijo(QWidget* padre, const char* nombre, const char* texto) {
    auto* w = new W(padre);
    w->setObjectName(QString::fromLatin1(nombre));
    w->setText(DeCp1252(texto));
    return w;
  }

  CarpetaTemporal carpeta_;
  std::string carpetaAntes_;
  char idiomaAntes_[sizeof NombreIdioma];
};

TEST_F(Traduccion, CambiaLosTitulosDeLasClasesConTitulo) {
  // The window's own title is keyed by its full object name, suffix included, although the section
  // name drops both "Form" and "_2".
  Idioma(
      "[Buscar]\n"
      "FormBuscar_2=Búsqueda\n"
      "LTexto=Texto a buscar\n"
      "BBuscar=&Siguiente\n"
      "CBMayus=Mayúsculas\n"
      "RBArriba=Arriba\n"
      "GBDireccion=Dirección\n"
      "TabUno=Primera\n"
      "MOpciones=&Opciones\n"
      "MUna=Una opción\n"
      "LVacia=\n"
      "SBRapido=No cambia\n"
      "PanelX=No cambia\n");
  QWidget forma;
  forma.setObjectName(QStringLiteral("FormBuscar_2"));
  forma.setWindowTitle(QStringLiteral("Buscar"));
  QLabel* etiqueta = Hijo<QLabel>(&forma, "LTexto", "Texto");
  QPushButton* boton = Hijo<QPushButton>(&forma, "BBuscar", "Buscar");
  QCheckBox* casilla = Hijo<QCheckBox>(&forma, "CBMayus", "Mayus");
  auto* grupo = new QGroupBox(&forma);
  grupo->setObjectName(QStringLiteral("GBDireccion"));
  // Placed inside the group box, so the translation has to reach deeper than the form's direct
  // children.
  QRadioButton* radio = Hijo<QRadioButton>(grupo, "RBArriba", "Up");
  auto* pestanas = new QTabWidget(&forma);
  auto* pagina = new QWidget;
  // A tab's caption is held by the QTabWidget, but its key is the object name of the page.
  pagina->setObjectName(QStringLiteral("TabUno"));
  pestanas->addTab(pagina, QStringLiteral("Uno"));
  auto* menu = new QMenu(QStringLiteral("Opc"), &forma);
  menu->setObjectName(QStringLiteral("MOpciones"));
  auto* accion = new QAction(QStringLiteral("Una"), &forma);
  accion->setObjectName(QStringLiteral("MUna"));
  menu->addAction(accion);
  QLabel* vacia = Hijo<QLabel>(&forma, "LVacia", "Algo");
  QToolButton* rapido = Hijo<QToolButton>(&forma, "SBRapido", "Rápido");
  auto* panel = new QWidget(&forma);
  panel->setObjectName(QStringLiteral("PanelX"));
  panel->setWindowTitle(QStringLiteral("Panel"));

  TraducirFormulario(&forma);

  EXPECT_EQ(forma.windowTitle(), QStringLiteral(u"Búsqueda"));
  EXPECT_EQ(etiqueta->text(), QStringLiteral("Texto a buscar"));
  EXPECT_EQ(boton->text(), QStringLiteral("&Siguiente"));
  EXPECT_EQ(casilla->text(), QStringLiteral(u"Mayúsculas"));
  EXPECT_EQ(radio->text(), QStringLiteral("Arriba"));
  EXPECT_EQ(grupo->title(), QStringLiteral(u"Dirección"));
  EXPECT_EQ(pestanas->tabText(0), QStringLiteral("Primera"));
  EXPECT_EQ(menu->title(), QStringLiteral("&Opciones"));
  EXPECT_EQ(accion->text(), QStringLiteral(u"Una opción"));
  EXPECT_EQ(vacia->text(), QString());  // present and empty: the caption is emptied
  EXPECT_EQ(rapido->text(), QStringLiteral(u"Rápido"));  // speed buttons are not captioned
  EXPECT_EQ(panel->windowTitle(), QStringLiteral("Panel"));
}

TEST_F(Traduccion, CadaFormaDesdeSuSeccionYSinNombreNada) {
  // Both sections hold the same key, so the resulting text tells which section was read.
  Idioma(
      "[Menu]\n"
      "LUno=Del menú\n"
      "[Datos]\n"
      "LUno=De los datos\n");
  QWidget principal;
  principal.setObjectName(QStringLiteral("MainForm"));
  QLabel* propia = Hijo<QLabel>(&principal, "LUno", "uno");
  auto* marco = new QWidget(&principal);
  marco->setObjectName(QStringLiteral("MarcoDatos"));
  // Must come before the main form is translated: the mark makes that pass leave the frame's label
  // alone.
  MarcarFormulario(marco);
  QLabel* delMarco = Hijo<QLabel>(marco, "LUno", "uno");

  // Neither named nor marked: being a window of its own is what keeps it out of the parent's
  // translation.
  auto* dialogo = new QWidget(&principal, Qt::Dialog);  // a window the form owns
  QLabel* delDialogo = Hijo<QLabel>(dialogo, "LUno", "uno");

  TraducirFormulario(&principal);
  EXPECT_EQ(propia->text(), QStringLiteral(u"Del menú"));
  EXPECT_EQ(delDialogo->text(), QStringLiteral("uno"));
  EXPECT_EQ(delMarco->text(), QStringLiteral("uno"));  // a docked frame has its own section
  TraducirFormulario(marco);
  EXPECT_EQ(delMarco->text(), QStringLiteral("De los datos"));

  // Without an object name there is no section to look in, so the label keeps its text although
  // LUno exists in the file.
  QWidget anonima;
  QLabel* etiqueta = Hijo<QLabel>(&anonima, "LUno", "uno");
  TraducirFormulario(&anonima);
  EXPECT_EQ(etiqueta->text(), QStringLiteral("uno"));
}

TEST_F(Traduccion, SinArchivoDeIdiomaNadaCambia) {
  QWidget forma;
  forma.setObjectName(QStringLiteral("FormBuscar"));
  forma.setWindowTitle(QStringLiteral("Buscar"));
  QLabel* etiqueta = Hijo<QLabel>(&forma, "LTexto", "Texto");
  // Idioma was not called, so the folder holds no language file and the call must leave the
  // captions as they are.
  TraducirFormulario(&forma);
  EXPECT_EQ(forma.windowTitle(), QStringLiteral("Buscar"));
  EXPECT_EQ(etiqueta->text(), QStringLiteral("Texto"));
}

TEST_F(Traduccion, UnTituloDeVariasLineasVaEnUnaLineaDelArchivo) {
  QWidget forma;
  forma.setObjectName(QStringLiteral("FormConfCelda"));
  QLabel* ayuda = Hijo<QLabel>(&forma, "LExplicacion", "Uno.\r\nDos.");
  QLabel* ruta = Hijo<QLabel>(&forma, "LRuta", "C:\\nuevo");
  // Read before translating, since it lists the current captions. The form has no title, so just
  // the two labels appear, and the CR LF pair comes out as one backslash and "n".
  const auto textos = TextosFormulario(&forma);
  ASSERT_EQ(textos.size(), 2u);
  EXPECT_EQ(textos[0].second, "Uno.\\nDos.");
  Idioma(
      "[ConfCelda]\n"
      "LExplicacion=Una.\\nDos.\\nTres.\n"
      "LRuta=C:\\nueva\n");
  // Whether "\n" in the file means a line break depends on the caption being replaced.
  // LExplicacion already has two lines, so its text is split, here into three; LRuta has one, so
  // its path is not broken after "C:".
  TraducirFormulario(&forma);
  EXPECT_EQ(ayuda->text(), QStringLiteral("Una.\nDos.\nTres."));
  EXPECT_EQ(ruta->text(), QStringLiteral("C:\\nueva"));  // a one-line caption is read as it stands
}
