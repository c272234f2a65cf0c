// The data grid over a dBase cursor: what it shows, how it follows the cursor both ways,
// edits written to the row or refused, and the selection kept by bookmark.
#include "platform/gui/rejilla.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <mutex>

#include "platform/gui/tests/pintura_prueba.h"
#include "platform/gui/tests/rejilla_prueba.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"

using namespace plataforma;

namespace {

class Rejilla : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirBasedatos("REJILLA", carpeta_.Ruta().string());
    CrearTabla("REJILLA", "prof",
               {{"N", TipoCampo::SmallInt}, {"ABREV", TipoCampo::String, 4}, {"NOMBRE", TipoCampo::String, 20},
                {"ID", TipoCampo::SmallInt}},
               {{"N"}, {"ABREV"}});
    tabla_.Open();
    for (auto [n, abrev, nombre] : {std::tuple{2, "BEA", "Beatriz"}, {1, "ANA", "Ana"}, {3, "CAR", "Carmen"}}) {
      tabla_.Append();
      tabla_.FieldByName("N").SetAsInteger(n);
      tabla_.FieldByName("ABREV").SetAsString(abrev);
      tabla_.FieldByName("NOMBRE").SetAsString(nombre);
      tabla_.Post();
    }
    tabla_.FieldByName("ID").Visible = false;
    tabla_.FieldByName("NOMBRE").DisplayLabel = "Nombre~completo";
    tabla_.SetIndexName("N");
    tabla_.First();
    rejilla_.EstablecerTabla(&tabla_);
  }
  std::string Celda(int fila, int columna) {
    return ACp1252(rejilla_.model()->index(fila, columna).data().toString());
  }
  // Lets the grid catch up with what it left for after an edit.
  static void Pendientes() { QCoreApplication::processEvents(); }

  pruebas::CarpetaTemporal carpeta_;
  Tabla tabla_{"REJILLA", "prof"};
  RejillaDatos rejilla_;
};

TEST_F(Rejilla, MuestraLosCamposVisiblesEnElOrdenDelCursor) {
  QAbstractItemModel* m = rejilla_.model();
  ASSERT_EQ(m->columnCount(), 3);  // ID is hidden
  EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nombre\ncompleto"));
  ASSERT_EQ(m->rowCount(), 3);
  EXPECT_EQ(Celda(0, 1), "ANA");
  EXPECT_EQ(Celda(2, 2), "Carmen");
  EXPECT_EQ(Celda(0, 0), "1");

  // Named columns, in the order given; an unknown name is left out.
  rejilla_.EstablecerTabla(&tabla_, {"NOMBRE", "NOPE", "ID"});
  ASSERT_EQ(m->columnCount(), 2);
  EXPECT_EQ(rejilla_.CampoDeColumna(1), "ID");
  EXPECT_EQ(rejilla_.ColumnaDeCampo("nombre"), 0);

  // A change of order reaches the grid.
  tabla_.SetIndexName("ABREV");
  EXPECT_EQ(Celda(0, 0), "Ana");
  tabla_.SetRange({Valor("BEA")}, {Valor("CAR")});
  EXPECT_EQ(m->rowCount(), 2);
}

TEST_F(Rejilla, SigueAlCursorYElCursorALaRejilla) {
  tabla_.Last();
  EXPECT_EQ(rejilla_.currentIndex().row(), 2);
  rejilla_.setCurrentIndex(rejilla_.model()->index(1, 1));
  EXPECT_EQ(tabla_.FieldByName("ABREV").AsString(), "BEA");

  // A row added through another cursor on the same file appears (the cursor refreshes).
  tabla_.AutoRefresh = true;
  Tabla otra("REJILLA", "prof");
  otra.Open();
  otra.Append();
  otra.FieldByName("N").SetAsInteger(4);
  otra.FieldByName("ABREV").SetAsString("DAN");
  otra.Post();
  EXPECT_EQ(rejilla_.model()->rowCount(), 4);
  EXPECT_EQ(Celda(3, 1), "DAN");
}

TEST_F(Rejilla, UnaCeldaEditadaSeEscribeEnSuFilaOSeRechaza) {
  QAbstractItemModel* m = rejilla_.model();
  ASSERT_TRUE(m->setData(m->index(1, 2), QStringLiteral("Beatriz Núñez"), Qt::EditRole));
  Pendientes();
  Tabla otra("REJILLA", "prof");
  otra.Open();
  otra.SetIndexName("ABREV");
  ASSERT_TRUE(otra.FindKey({Valor("BEA")}));
  EXPECT_EQ(otra.FieldByName("NOMBRE").AsString(), "Beatriz Núñez");

  // Editing the key field moves the row in the order: the grid follows.
  ASSERT_TRUE(m->setData(m->index(0, 0), QStringLiteral("9"), Qt::EditRole));
  Pendientes();
  EXPECT_EQ(Celda(2, 1), "ANA");
  EXPECT_EQ(tabla_.State(), EstadoTabla::Navegacion);

  // A number field given a text, and a row its own event refuses: nothing is written and
  // the cursor is left browsing.
  std::string error;
  rejilla_.OnErrorEdicion = [&](const std::string& m) { error = m; };
  EXPECT_FALSE(m->setData(m->index(0, 0), QStringLiteral("abc"), Qt::EditRole));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(tabla_.State(), EstadoTabla::Navegacion);
  tabla_.BeforePost = [](Tabla&) { throw AbortoSilencioso(); };
  EXPECT_FALSE(m->setData(m->index(0, 2), QStringLiteral("Otra"), Qt::EditRole));
  EXPECT_EQ(tabla_.State(), EstadoTabla::Navegacion);
  Pendientes();
  EXPECT_EQ(Celda(0, 2), "Beatriz Núñez");

  // Read-only columns and grids.
  rejilla_.FijarColumnaSoloLectura("ABREV", true);
  EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
  rejilla_.FijarSoloLectura(true);
  EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(Rejilla, LaSeleccionSigueALasFilasAlCambiarElOrden) {
  tabla_.Last();  // CAR
  rejilla_.SeleccionarActual(true);
  EXPECT_TRUE(rejilla_.FilaSeleccionada(2));
  tabla_.SetIndexName("ABREV");
  tabla_.First();
  EXPECT_TRUE(rejilla_.FilaSeleccionada(2));  // CAR is last by code as well
  tabla_.SetIndexName("");  // record order: BEA, ANA, CAR
  tabla_.GoToRow(0);
  rejilla_.SeleccionarActual(true);
  EXPECT_EQ(rejilla_.Seleccionadas().size(), 2u);
  EXPECT_TRUE(rejilla_.FilaSeleccionada(0));
  EXPECT_FALSE(rejilla_.FilaSeleccionada(1));
  rejilla_.SeleccionarActual(false);
  EXPECT_FALSE(rejilla_.FilaSeleccionada(0));
  rejilla_.LiberarSeleccion();
  EXPECT_TRUE(rejilla_.Seleccionadas().empty());
}

TEST_F(Rejilla, TitulosYColoresDeLaVentana) {
  std::string pulsado;
  rejilla_.TitleButtonClick = [&](const std::string& campo) { pulsado = campo; };
  rejilla_.CalcTitleAttributes = [](const std::string& campo, QFont&, QColor& color) {
    if (campo == "ABREV") color = Qt::red;
  };
  emit rejilla_.horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(pulsado, "ABREV");
  QAbstractItemModel* m = rejilla_.model();
  EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
}

// A pick list edits the column: the lookup's rows with their names, the code of the one
// picked with the mouse stored at once; a code the list lacks can still be typed.
TEST_F(Rejilla, UnaListaDeLaColumnaGuardaElCodigoElegido) {
  Tabla lista("REJILLA", "prof");
  lista.Open();
  lista.SetIndexName("ABREV");
  lista.SetFilter({Condicion{"ABREV", Condicion::Operador::Distinto, Valor("ANA"), false}});
  lista.SetFiltered(true);
  int abiertas = 0;
  rejilla_.FijarLista("ABREV", {.origen = [&] { ++abiertas; return &lista; }, .componente = "ListaProf"});
  rejilla_.resize(600, 300);
  rejilla_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rejilla_));

  auto* combo = qobject_cast<QComboBox*>(pruebas::AbrirCelda(rejilla_, 0, "ABREV"));  // ANA's row
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->objectName(), QStringLiteral("ListaProf"));
  EXPECT_EQ(abiertas, 1);
  ASSERT_EQ(combo->count(), 2);  // the lookup's filter holds
  EXPECT_EQ(combo->model()->index(1, 1).data().toString(), QStringLiteral("Carmen"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("ANA"));
  pruebas::ElegirEnLista(combo, QStringLiteral("CAR"));
  tabla_.SetIndexName("N");
  tabla_.First();
  EXPECT_EQ(tabla_.FieldByName("ABREV").AsString(), "CAR");
  EXPECT_EQ(lista.FieldByName("ABREV").AsString(), "BEA");  // the lookup did not move

  // Typed in full: stored as typed.
  pruebas::TeclearCelda(rejilla_, 1, "ABREV", "ZZ");
  tabla_.SetIndexName("N");
  tabla_.GoToRow(1);
  EXPECT_EQ(tabla_.FieldByName("ABREV").AsString(), "ZZ");

  // Fixed items only.
  rejilla_.FijarLista("ABREV", {.fijos = {"X", "Y"}, .libre = false});
  combo = qobject_cast<QComboBox*>(pruebas::AbrirCelda(rejilla_, 2, "ABREV"));
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  pruebas::ElegirEnLista(combo, QStringLiteral("Y"));
  tabla_.GoToRow(2);
  EXPECT_EQ(tabla_.FieldByName("ABREV").AsString(), "Y");
}

// What is typed into a cell goes through the key filter and the field's mask, whether it
// starts the edit or goes into the open editor.
TEST_F(Rejilla, LasTeclasPasanPorElFiltroYLaMascara) {
  rejilla_.KeyPress = [](const std::string& campo, char& tecla) {
    if (campo != "NOMBRE") return;
    if (tecla == '"') tecla = '\xBD';
    else if (tecla == 'x') tecla = 0;
  };
  tabla_.FieldByName("N").EditMask = "[0-9]{1,2}";
  rejilla_.resize(600, 300);
  rejilla_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rejilla_));

  pruebas::TeclearCelda(rejilla_, 0, "NOMBRE", "\"2x\"");  // the first key opens the editor
  pruebas::TeclearCelda(rejilla_, 2, "N", "7a3");            // the letter is refused
  tabla_.SetIndexName("ABREV");
  ASSERT_TRUE(tabla_.FindKey({Valor("ANA")}));
  EXPECT_EQ(tabla_.FieldByName("NOMBRE").AsString(), "\xBD" "2\xBD");
  ASSERT_TRUE(tabla_.FindKey({Valor("CAR")}));
  EXPECT_EQ(tabla_.FieldByName("N").AsInteger(), 73);
  // Too long for the field: the editor stops at its width.
  pruebas::TeclearCelda(rejilla_, 0, "ABREV", "ABCDEFG");
  tabla_.SetIndexName("N");
  tabla_.First();
  EXPECT_EQ(tabla_.FieldByName("ABREV").AsString(), "ABCD");
}

// Every title fits its column, also after a title grows and after a change of font.
TEST_F(Rejilla, LosTitulosCabenEnSusColumnas) {
  tabla_.FieldByName("N").DisplayLabel = "Número~de orden";
  tabla_.FieldByName("N").DisplayWidth = 2;
  rejilla_.EstablecerTabla(&tabla_);
  rejilla_.resize(1280, 300);
  rejilla_.show();
  EXPECT_EQ(pruebas::TitulosCortados(rejilla_), std::vector<std::string>{});
  tabla_.FieldByName("ABREV").DisplayLabel = "Abreviatura~(abr)";
  rejilla_.ActualizarColumnas();
  EXPECT_EQ(pruebas::TitulosCortados(rejilla_), std::vector<std::string>{});
  QFont grande = rejilla_.font();
  grande.setPointSize(grande.pointSize() * 2);
  rejilla_.setFont(grande);
  rejilla_.horizontalHeader()->setFont(grande);
  EXPECT_EQ(pruebas::TitulosCortados(rejilla_), std::vector<std::string>{});
  EXPECT_EQ(pruebas::CeldasCortadas(rejilla_), std::vector<std::string>{});
}

// The text of a row as the grid shows it: a row being inserted shows where the cursor was,
// and the rows after it one further down.
TEST_F(Rejilla, ElTextoDeUnaFilaEsElQueLaRejillaMuestra) {
  tabla_.GoToRow(1);  // BEA
  tabla_.Insert();
  tabla_.FieldByName("ABREV").SetAsString("NUE");
  ASSERT_EQ(rejilla_.model()->rowCount(), 4);
  const std::vector<std::string> vistas{rejilla_.TextoDeFila(0, "ABREV"), rejilla_.TextoDeFila(1, "ABREV"),
                                        rejilla_.TextoDeFila(2, "abrev"), rejilla_.TextoDeFila(3, "ABREV"),
                                        rejilla_.TextoDeFila(4, "ABREV"), rejilla_.TextoDeFila(0, "NOPE")};
  EXPECT_EQ(vistas, (std::vector<std::string>{"ANA", "NUE", "BEA", "CAR", "", ""}));
}

// What the grid draws: the colours the window gives a cell fill it and colour its text,
// selected rows and the fixed first column included; without the window's colours a
// selected row shows the palette's highlight.
TEST_F(Rejilla, LasCeldasSeDibujanConLosColoresDeLaVentana) {
  const QColor azul(0, 0, 255), blanco(Qt::white), amarillo(255, 255, 0), rojo(255, 0, 0);
  rejilla_.CalcCellColors = [&](const std::string& campo, int fila, bool seleccionada, bool enfocada, QColor& fondo,
                                QColor& texto) {
    if (seleccionada && !enfocada) {
      fondo = azul;
      texto = blanco;
    } else if (campo == "ABREV" && rejilla_.TextoDeFila(fila, "ABREV") == "BEA") {
      fondo = amarillo;
      texto = rojo;
    }
  };
  rejilla_.resize(600, 300);
  rejilla_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rejilla_));
  tabla_.Last();  // CAR selected, then the current cell back on ANA's first column
  rejilla_.SeleccionarActual(true);
  tabla_.First();
  const QPalette paleta = rejilla_.palette();
  struct Caso {
    int fila;
    const char* campo;
    bool fija;  // with the first column fixed
    QColor fondo, texto;
  };
  for (const Caso& caso : {Caso{2, "NOMBRE", false, azul, blanco}, Caso{2, "ABREV", false, azul, blanco},
                           Caso{1, "ABREV", false, amarillo, rojo}, Caso{2, "N", true, azul, blanco},
                           Caso{1, "NOMBRE", true, paleta.color(QPalette::Base), paleta.color(QPalette::Text)}}) {
    if (caso.fija) rejilla_.FijarPrimeraColumna();
    const pruebas::ColoresDeCelda c = pruebas::LeerColores(rejilla_, caso.fila, caso.campo);
    const std::string donde = std::to_string(caso.fila) + " " + caso.campo;
    EXPECT_EQ(c.fondo, caso.fondo) << donde;
    EXPECT_LT(pruebas::Distancia(c.tinta, caso.texto), 120) << donde << " " << c.tinta.name().toStdString();
    EXPECT_GT(c.pixelesTinta, 8) << donde;  // the text is there, not a stray pixel
  }
  rejilla_.CalcCellColors = nullptr;
  const pruebas::ColoresDeCelda c = pruebas::LeerColores(rejilla_, 2, "NOMBRE");
  EXPECT_EQ(c.fondo, paleta.color(rejilla_.isActiveWindow() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight));
  EXPECT_GT(pruebas::Distancia(c.tinta, c.fondo), 300);
}

// A cell typed into and a pick made in a grid whose first column is fixed: stored, and not
// a word of warning from the views.
TEST_F(Rejilla, UnaRejillaConLaPrimeraColumnaFijaGuardaSinAvisos) {
  static std::mutex cerrojo;
  static std::vector<std::string> avisos;
  avisos.clear();
  const QtMessageHandler anterior = qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& m) {
    // The views' own complaints (not the platform's, which has no keyboard grab offscreen).
    if (tipo == QtDebugMsg || !m.contains(QLatin1String("editor"))) return;
    std::lock_guard bloqueo(cerrojo);
    avisos.push_back(m.toStdString());
  });
  rejilla_.FijarPrimeraColumna();
  rejilla_.FijarLista("ABREV", {.fijos = {"X", "Y"}, .libre = false});
  rejilla_.resize(600, 300);
  rejilla_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rejilla_));
  pruebas::TeclearCelda(rejilla_, 0, "NOMBRE", "Ana Gil");
  pruebas::TeclearCelda(rejilla_, 1, "N", "7");
  auto* combo = qobject_cast<QComboBox*>(pruebas::AbrirCelda(rejilla_, 0, "ABREV"));
  ASSERT_NE(combo, nullptr);
  pruebas::ElegirEnLista(combo, QStringLiteral("Y"));
  Pendientes();
  qInstallMessageHandler(anterior);
  tabla_.SetIndexName("N");
  tabla_.First();
  EXPECT_EQ(tabla_.FieldByName("NOMBRE").AsString(), "Ana Gil");
  EXPECT_EQ(tabla_.FieldByName("ABREV").AsString(), "Y");
  tabla_.Last();
  EXPECT_EQ(tabla_.FieldByName("N").AsInteger(), 7);
  std::lock_guard bloqueo(cerrojo);
  EXPECT_EQ(avisos, std::vector<std::string>{});
}

}  // namespace
