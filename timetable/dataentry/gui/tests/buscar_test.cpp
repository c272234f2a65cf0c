// The find window over the data frame's lines tab: matching under the case and whole-cell
// options, searching in both directions from the current row with the end message, and
// replacing one cell or every following one, nothing replaced when the window is closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/buscar.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/dataentry/gui/tests/marco_prueba.h"

namespace {

using plataforma::DeCp1252;

class BuscarPrueba : public MarcoDePrueba {
 protected:
  static void Linea(const char* asig, const char* grup) { MarcoDePrueba::Linea(asig, grup, "P1"); }

  // The lines tab, sorted by subject (FIS, LEN, MAT, MATB), the find window open on a column
  // and the cursor on the first row.
  void Abrir(const char* campo) {
    Linea("MAT", "G2");
    Linea("LEN", "G1");
    Linea("MATB", "G1");
    Linea("FIS", "G1");
    ventana->MostrarMarcoDatos(0);
    ASSERT_NE(M(), nullptr);
    M()->CambiarPestana(M()->TabAsig);
    ASSERT_EQ(M()->TablaActual, &DataMod->TablaAsig);
    M()->TablaActual->First();
    M()->RejillaActual->IrACampo(campo);
    M()->MBuscar->trigger();
    ASSERT_NE(B(), nullptr);
  }

  TFormBuscar* B() const { return qobject_cast<TFormBuscar*>(FormBuscar); }
  std::string Actual(const char* campo) const { return M()->TablaActual->FieldByName(campo).AsString(); }
  void Buscar(const char* texto, const char* reemplazo = "") {
    B()->TextoBuscar->setText(DeCp1252(texto));
    B()->TextoReemplazar->setText(DeCp1252(reemplazo));
  }
  static std::vector<std::string> Archivo(const char* campo) {
    plataforma::Tabla t("Tempox", "asig.dbf");
    t.Open();
    t.SetIndexName("ASIG");
    std::vector<std::string> valores;
    for (t.First(); !t.Eof(); t.Next()) valores.push_back(t.FieldByName(campo).AsString());
    return valores;
  }
};

using Vs = std::vector<std::string>;

TEST_F(BuscarPrueba, CoincideTextoSegunMayusculasYPalabraCompleta) {
  Abrir("ASIG");
  struct Caso {
    const char* valor;
    const char* texto;
    bool mayoMin, completa;
    int esperado;
  };
  const Caso casos[] = {
      {"MAT", "mat", true, false, 1},  {"MAT", "mat", false, false, 0}, {"MATB", "AT", true, false, 1},
      {"MATB", "MAT", true, true, 0},  {"MAT", "MAT", true, true, 1},   {"mat", "MAT", false, true, 0},
      {"ÑU", "ñu", true, false, 1},    {"MAT", "", true, false, 0},     {"", "", true, true, 1},
  };
  for (const Caso& c : casos) {
    B()->CBMayoMin->setChecked(c.mayoMin);
    B()->CBPalabraCompleta->setChecked(c.completa);
    EXPECT_EQ(B()->CoincideTexto(c.valor, c.texto), c.esperado) << c.valor << " / " << c.texto;
  }
}

TEST_F(BuscarPrueba, BuscaDesdeLaFilaSiguienteHastaElFinalDeLaLista) {
  Abrir("ASIG");
  EXPECT_EQ(plataforma::ACp1252(B()->windowTitle()).rfind("Buscar ", 0), 0u);
  Buscar("mat");
  B()->BBuscaClick();
  EXPECT_EQ(Actual("ASIG"), "MAT");
  B()->BBuscaClick();
  EXPECT_EQ(Actual("ASIG"), "MATB");
  EXPECT_EQ(M()->RejillaActual->CampoDeColumna(M()->RejillaActual->currentIndex().column()), "ASIG");
  EXPECT_TRUE(guion.Preguntas().empty());
  B()->BBuscaClick();
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_EQ(guion.Preguntas()[0].texto, "Se ha llegado al final de la lista");
  EXPECT_EQ(guion.Preguntas()[0].titulo, TituloAtencion);
  EXPECT_EQ(Actual("ASIG"), "MATB") << "the table stays at its end";

  // Backwards, with the whole cell: the longer code is passed over.
  B()->RBAtras->setChecked(true);
  B()->CBPalabraCompleta->setChecked(true);
  Buscar("MAT");
  EXPECT_EQ(B()->BuscarSiguiente(), 1);
  EXPECT_EQ(Actual("ASIG"), "MAT");
  EXPECT_EQ(B()->BuscarSiguiente(), 0);
  EXPECT_EQ(Actual("ASIG"), "FIS") << "the table stays at its start";
  B()->CBMayoMin->setChecked(false);
  Buscar("mat");
  M()->TablaActual->Last();
  EXPECT_EQ(B()->BuscarSiguiente(), 0) << "small letters no longer find the capitals";
}

TEST_F(BuscarPrueba, ReemplazarCambiaLaCeldaEnteraDeLaFilaActual) {
  Abrir("ASIG");
  Buscar("AT", "QUI");
  B()->BBuscaClick();
  ASSERT_EQ(Actual("ASIG"), "MAT");
  B()->BReemplazarClick();
  EXPECT_EQ(Archivo("ASIG"), (Vs{"FIS", "LEN", "MATB", "QUI"}));
}

TEST_F(BuscarPrueba, ReemplazarTodoCambiaCadaFilaSiguienteQueCoincide) {
  Abrir("GRUP");  // FIS G1, LEN G1, MAT G2, MATB G1; the first row is never tested
  B()->CBPalabraCompleta->setChecked(true);
  Buscar("g1", "G1X");
  B()->ReemplazaTodo0Click();
  EXPECT_EQ(Archivo("GRUP"), (Vs{"G1", "G1X", "G2", "G1X"}));
  EXPECT_TRUE(guion.Preguntas().empty()) << "no message at the end";
}

TEST_F(BuscarPrueba, CerrarLaVentanaNoReemplazaYLaConserva) {
  Abrir("ASIG");
  Buscar("MAT", "QUI");
  B()->CBPalabraCompleta->setChecked(true);
  B()->BBuscaClick();
  TFormBuscar* primera = B();
  primera->close();
  EXPECT_FALSE(primera->isVisible());
  EXPECT_EQ(Archivo("ASIG"), (Vs{"FIS", "LEN", "MAT", "MATB"}));

  M()->MBuscar->trigger();
  EXPECT_EQ(B(), primera);
  EXPECT_TRUE(B()->isVisible());
  EXPECT_EQ(B()->TextoReemplazar->text(), QStringLiteral("QUI"));
  EXPECT_TRUE(B()->CBPalabraCompleta->isChecked());
  M()->OcultarVentanaBuscar();
  EXPECT_FALSE(B()->isVisible());
}

// Typing in the find window and closing it leaves the lines grid entered: the command that
// opens the window stays enabled in the frame and the main window, and opens it again.
TEST_F(BuscarPrueba, TrasUsarYCerrarLaVentanaSeVuelveAAbrir) {
  Abrir("ASIG");
  for (QWidget* pestana : {M()->TabAsig, M()->TabNomAsg}) {
    M()->CambiarPestana(pestana);
    M()->MBuscar->trigger();
    // The focus as the window system moves it: from the grid to the find window and back.
    emit qApp->focusChanged(M()->RejillaActual, B()->TextoBuscar);
    B()->reject();  // Escape
    EXPECT_FALSE(B()->isVisible());
    emit qApp->focusChanged(B()->TextoBuscar, M()->RejillaActual);
  }
  QAction* principal = ventana->findChild<QAction*>(QStringLiteral("MBuscar"), Qt::FindDirectChildrenOnly);
  ASSERT_NE(principal, nullptr);
  EXPECT_TRUE(principal->isEnabled());
  EXPECT_TRUE(M()->MBuscar->isEnabled());
  principal->trigger();
  EXPECT_TRUE(B()->isVisible());
}

}  // namespace
