// The report engine: how bands fill pages and columns, what the callbacks can change,
// data texts over a cursor, text measuring, and the painted and exported output.
#include "platform/informe/informe.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/informe/exportar.h"
#include "platform/informe/gui/vista_previa.h"
#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"

using namespace plataforma;
using namespace plataforma::informe;

namespace {

// A sheet of 960 x 960 report pixels without margins, so positions read directly.
void HojaCuadrada(Informe& informe) {
  // 254 mm are 10 inches, and at 96 pixels to the inch they make 960.
  informe.Pagina.papel = Papel::Personalizado;
  informe.Pagina.ancho = informe.Pagina.alto = 254;
  informe.Pagina.margenIzquierdo = informe.Pagina.margenSuperior = 0;
  informe.Pagina.margenDerecho = informe.Pagina.margenInferior = 0;
}

// A need-data source of n rows; the detail shows "fila <k>".
struct Filas {
  int total = 0, actual = 0;
  std::function<bool()> Fuente() {
    // The counter moves before the row is printed, so during the row it holds its number, counted
    // from 1. Once the rows run out the answer stays false until a test sets the counter back to
    // 0. The function keeps a pointer to this object, which must outlive it and stay in place.
    return [this] { return actual < total ? (++actual, true) : false; };
  }
  std::string Texto() const { return "fila " + std::to_string(actual); }
};

// A report of n need-data rows on the square sheet whose detail band shows "fila <k>".
struct InformeDeFilas {
  Informe informe;
  Filas filas;
  Banda* detalle;
  // The callbacks set here point into this very object, so it must not be copied or moved once
  // built. Tests take references to its members instead.
  InformeDeFilas(int n, double altoDetalle) : filas{n} {
    HojaCuadrada(informe);
    informe.NecesitaDatos = filas.Fuente();
    detalle = informe.CrearBanda(TipoBanda::Detalle, altoDetalle);
    detalle->CrearExpresion([this] { return filas.Texto(); }, 0, 0, 200, 20);
  }
};

// Returns the first text piece that matches exactly, or null. The pointer goes into the page's own
// list, so it is good while that page lives unchanged.
const Pieza* Buscar(const PaginaInforme& pagina, const std::string& texto) {
  for (const Pieza& pieza : pagina.piezas)
    if (pieza.clase == Pieza::Clase::Texto && pieza.texto == texto) return &pieza;
  return nullptr;
}

// The texts keep the order in which the pieces are painted, and empty ones are listed too, so a
// comparison checks both order and number.
std::vector<std::string> Textos(const PaginaInforme& pagina) {
  std::vector<std::string> textos;
  for (const Pieza& pieza : pagina.piezas)
    if (pieza.clase == Pieza::Clase::Texto) textos.push_back(pieza.texto);
  return textos;
}

using Lista = std::vector<std::string>;

TEST(Informe, LosDetallesPasanDePaginaConCabeceraYPieEnCadaUna) {
  InformeDeFilas prueba(10, 200);  // 800 px of body: 4 rows a page
  Informe& informe = prueba.informe;
  Filas& filas = prueba.filas;
  Banda*& detalle = prueba.detalle;
  // The header is created after the detail band and still prints first: the type of a band decides
  // its place, not the order of creation.
  informe.CrearBanda(TipoBanda::CabeceraPagina, 100)->CrearEtiqueta("Cabecera", 0, 0, 200, 20);
  Banda* pie = informe.CrearBanda(TipoBanda::PiePagina, 60);
  pie->CrearDatoSistema(DatoDeSistema::NumeroPagina, "P.: ", 0, 10, 100, 20);
  detalle->CrearDatoSistema(DatoDeSistema::NumeroDetalle, "Nº ", 300, 5, 100, 20);

  std::vector<PaginaInforme> paginas = informe.Maquetar();
  // Ten rows at four a page fill two pages and leave two rows for the third.
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_EQ(Textos(paginas[0]), (Lista{"Cabecera", "fila 1", "Nº 1", "fila 2", "Nº 2", "fila 3", "Nº 3",
                                       "fila 4", "Nº 4", "P.: 1"}));
  EXPECT_EQ(Textos(paginas[2]), (Lista{"Cabecera", "fila 9", "Nº 9", "fila 10", "Nº 10", "P.: 3"}));
  const Pieza* quinta = Buscar(paginas[1], "Nº 5");
  ASSERT_TRUE(quinta);
  // The band begins at 100, under the header, and the text lies 5 below its top. The clip checked
  // next is the whole band, from 100 to 300, not the text's own box.
  EXPECT_DOUBLE_EQ(quinta->rect.sup, 105);  // right below the page header
  EXPECT_DOUBLE_EQ(quinta->rect.izq, 300);
  EXPECT_DOUBLE_EQ(quinta->recorte.sup, 100);
  EXPECT_DOUBLE_EQ(quinta->recorte.alto, 200);
  const Pieza* numero = Buscar(paginas[1], "P.: 2");
  ASSERT_TRUE(numero);
  // The footer of 60 starts at 960 - 60 = 900 and its text lies 10 lower. It would be at the same
  // place on a page not filled by rows.
  EXPECT_DOUBLE_EQ(numero->rect.sup, 910);  // the footer sits at the bottom of the sheet

  // A second run starts again from the first page and detail.
  filas.actual = 0;
  // The source had run out, so its counter is reset before each new run. The page is a temporary
  // here, which is enough because the pointer is tested within the same expression.
  EXPECT_TRUE(Buscar(informe.Maquetar()[0], "Nº 1"));

  // Without the first page's header or the last page's footer.
  filas.actual = 0;
  // Dropping the header gives the first page 100 pixels more, but a fifth row would need 1000 in
  // all, so the rows still split 4, 4 and 2 and the page indexes below hold.
  informe.CabeceraEnPrimeraPagina = false;
  informe.PieEnUltimaPagina = false;
  paginas = informe.Maquetar();
  EXPECT_FALSE(Buscar(paginas[0], "Cabecera"));
  EXPECT_TRUE(Buscar(paginas[1], "Cabecera"));
  EXPECT_TRUE(Buscar(paginas[1], "P.: 2"));
  EXPECT_FALSE(Buscar(paginas[2], "P.: 3"));
}

TEST(Informe, SinFilasOSinPermisoNoHayPaginas) {
  Informe informe;
  informe.CrearBanda(TipoBanda::CabeceraPagina, 50)->CrearEtiqueta("Cabecera", 0, 0, 100, 20);
  Filas filas{0};
  informe.NecesitaDatos = filas.Fuente();
  // A page header alone does not make a page when the source has no rows.
  EXPECT_TRUE(informe.Maquetar().empty());
  informe.ImprimirSiVacio = true;
  ASSERT_EQ(informe.Maquetar().size(), 1u);

  // With rows to print, an empty result can now come only from the callback's refusal.
  filas.total = 3;
  bool llamado = false;
  informe.AntesDeImprimir = [&](bool& imprimir) {
    llamado = true;
    imprimir = false;
  };
  EXPECT_TRUE(informe.Maquetar().empty());
  EXPECT_TRUE(llamado);
  EXPECT_EQ(filas.actual, 0);  // the rows were not asked for
}

TEST(Informe, AntesDeImprimirSuprimeBandasYFuerzaPaginas) {
  // Five rows of 100 would fit on one sheet of 960, so the second page asserted below comes from
  // the forced break alone.
  InformeDeFilas prueba(5, 100);
  Informe& informe = prueba.informe;
  Filas& filas = prueba.filas;
  Banda*& detalle = prueba.detalle;
  Etiqueta* oculta = detalle->CrearEtiqueta("oculta", 0, 30, 100, 20);
  // A disabled element yields no piece at all, which is why its text is missing from both lists.
  oculta->Habilitado = false;
  detalle->AntesDeImprimir = [&](bool& imprimir) {
    imprimir = filas.actual != 2;
    // The break is asked for while the band is about to print, and the same band moves to the new
    // page. Row 4 therefore opens page 2, while row 1, with nothing printed before it, leaves no
    // blank page behind.
    if (filas.actual == 1 || filas.actual == 4) informe.NuevaPagina();  // the first changes nothing
  };
  int llamadasResumen = 0;
  Banda* resumen = informe.CrearBanda(TipoBanda::Resumen, 20);
  // A band that is disabled from the start is not even asked, unlike one that its callback
  // suppresses; the counter must stay at 0.
  resumen->Habilitada = false;
  resumen->AntesDeImprimir = [&](bool&) { ++llamadasResumen; };

  std::vector<PaginaInforme> paginas = informe.Maquetar();
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(Textos(paginas[0]), (Lista{"fila 1", "fila 3"}));
  EXPECT_EQ(Textos(paginas[1]), (Lista{"fila 4", "fila 5"}));
  EXPECT_DOUBLE_EQ(Buscar(paginas[1], "fila 4")->rect.sup, 0);
  // Row 1 takes 0 to 100, row 2 is suppressed, and row 3 follows at 100 instead of 200.
  EXPECT_DOUBLE_EQ(Buscar(paginas[0], "fila 3")->rect.sup, 100);  // a skipped band takes no room
  EXPECT_EQ(llamadasResumen, 0);
}

TEST(Informe, ColumnasDePagina) {
  InformeDeFilas prueba(7, 300);  // 860 px below the headers: 2 rows a column
  Informe& informe = prueba.informe;
  Filas& filas = prueba.filas;
  Banda*& detalle = prueba.detalle;
  informe.Pagina.columnas = 2;
  informe.Pagina.espacioColumnas = 25.4;  // 96 px
  // The gap is taken off once and the rest shared out: (960 - 96) / 2 = 432.
  EXPECT_DOUBLE_EQ(informe.AnchoColumna(), 432);
  informe.CrearBanda(TipoBanda::CabeceraPagina, 60)->CrearEtiqueta("Página", 0, 0, 200, 20);
  informe.CrearBanda(TipoBanda::CabeceraColumna, 40)->CrearEtiqueta("Columna", 0, 0, 200, 20);
  // Detail bands are as wide as a column, while the page header spans the whole sheet.
  EXPECT_DOUBLE_EQ(detalle->Ancho(), 432);
  EXPECT_DOUBLE_EQ(informe.BandaDe(TipoBanda::CabeceraPagina)->Ancho(), 960);
  detalle->AntesDeImprimir = [&](bool&) {
    // Row 5 is alone in the first column of page 2, where another row would have fitted, so the
    // move of row 6 shows the forced change.
    if (filas.actual == 6) informe.NuevaColumna();
  };

  std::vector<PaginaInforme> paginas = informe.Maquetar();
  ASSERT_EQ(paginas.size(), 2u);
  // The page header appears once, the column header again at the top of each column.
  EXPECT_EQ(Textos(paginas[0]),
            (Lista{"Página", "Columna", "fila 1", "fila 2", "Columna", "fila 3", "fila 4"}));
  EXPECT_EQ(Textos(paginas[1]),
            (Lista{"Página", "Columna", "fila 5", "Columna", "fila 6", "fila 7"}));
  const Pieza* tercera = Buscar(paginas[0], "fila 3");
  // The second column starts after the first and the gap, 432 + 96 = 528, and its rows begin below
  // both headers, 60 + 40 = 100.
  EXPECT_DOUBLE_EQ(tercera->rect.izq, 528);
  EXPECT_DOUBLE_EQ(tercera->rect.sup, 100);
  EXPECT_DOUBLE_EQ(Buscar(paginas[1], "fila 6")->rect.izq, 528);

  // A forced column on the last column starts a page.
  filas.actual = 0;
  filas.total = 4;
  detalle->AntesDeImprimir = [&](bool&) {
    if (filas.actual == 4) informe.NuevaColumna();
  };
  // With one column, rows 1 and 2 fill the first page and row 3 opens the second. Row 4 would fit
  // under it, but the forced column has nowhere to go except a third page.
  informe.Pagina.columnas = 1;
  paginas = informe.Maquetar();
  ASSERT_EQ(paginas.size(), 3u);
  EXPECT_EQ(Textos(paginas[2]), (Lista{"Página", "Columna", "fila 4"}));
}

TEST(Informe, SubdetalleAlimentadoPorLlamadaConSuPie) {
  Informe informe;
  HojaCuadrada(informe);
  Filas maestras{3};
  informe.NecesitaDatos = maestras.Fuente();
  Banda* detalle = informe.CrearBanda(TipoBanda::Detalle, 30);
  detalle->CrearExpresion([&] { return "M" + std::to_string(maestras.actual); }, 0, 0, 100, 20);
  int fila = 0;
  Banda* sub = informe.CrearSubdetalle(20);
  // Asked again and again for each master row until it answers false. The counter must go back to
  // 0 with that answer, or the next master would find its rows already used up.
  sub->NecesitaDatos = [&] {
    if (maestras.actual == 2) return false;  // the second master has no rows
    if (fila < 3) return ++fila, true;
    fila = 0;
    return false;
  };
  // The height is set just before the band is placed, so each row takes its own: 10, 20 and 30
  // pixels.
  sub->AntesDeImprimir = [&](bool&) { sub->Alto = 10.0 * fila; };  // the height follows the row
  sub->CrearExpresion([&] { return "s" + std::to_string(fila); }, 0, 0, 100, 20);
  // The footer follows the last subdetail row of each master. M2 has no rows and so gets none,
  // until ImprimirSiVacia is set below.
  sub->CrearPie(17)->CrearEtiqueta("fin", 0, 0, 50, 10);

  std::vector<PaginaInforme> paginas = informe.Maquetar();
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(Textos(paginas[0]), (Lista{"M1", "s1", "s2", "s3", "fin", "M2", "M3", "s1", "s2", "s3", "fin"}));
  // Rows of 10, 20 and 30 px after the 30 px of the master.
  EXPECT_DOUBLE_EQ(Buscar(paginas[0], "fin")->rect.sup, 90);
  // The first master takes 30, its rows 10 + 20 + 30 and the footer 17, which puts the second at
  // 107.
  EXPECT_DOUBLE_EQ(Buscar(paginas[0], "M2")->rect.sup, 107);

  // A footer also for a master row without rows.
  maestras.actual = 0;
  // The row counter needs no reset here, since the callback left it at 0 when the last master
  // ended.
  sub->ImprimirSiVacia = true;
  EXPECT_EQ(Textos(informe.Maquetar()[0]),
            (Lista{"M1", "s1", "s2", "s3", "fin", "M2", "fin", "M3", "s1", "s2", "s3", "fin"}));
}

TEST(Informe, TextoDeDatosSobreUnaTablaDbase) {
  pruebas::CarpetaTemporal carpeta;
  DefinirBasedatos("INFORME", carpeta.Ruta().string());
  CrearTabla("INFORME", "prof", {{"ABREV", TipoCampo::String, 4}, {"NOMBRE", TipoCampo::String, 20}},
             {{"ABREV"}});
  Tabla tabla("INFORME", "prof");
  tabla.Open();
  Informe informe;
  // The table takes the place of a need-data callback: the report prints one detail for each of
  // its records.
  informe.Datos = &tabla;
  Banda* detalle = informe.CrearBanda(TipoBanda::Detalle, 20);
  detalle->CrearTextoDatos(&tabla, "NOMBRE", 0, 0, 200, 18);
  // A field the table lacks prints as an empty text and does not stop the report; the empty
  // strings in the list below are this column.
  detalle->CrearTextoDatos(&tabla, "NOEXISTE", 200, 0, 50, 18);
  EXPECT_TRUE(informe.Maquetar().empty());  // an empty table prints no page

  // The records go in as CAR, ANA, BEA, out of order on purpose, so that the printed order can
  // only come from the index chosen afterwards.
  for (auto [abrev, nombre] : {std::pair{"CAR", "Carmen"}, {"ANA", "Ana Peña"}, {"BEA", "Beatriz"}}) {
    tabla.Append();
    tabla.FieldByName("ABREV").SetAsString(abrev);
    tabla.FieldByName("NOMBRE").SetAsString(nombre);
    tabla.Post();
  }
  tabla.SetIndexName("ABREV");
  std::vector<PaginaInforme> paginas = informe.Maquetar();
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(Textos(paginas[0]), (Lista{"Ana Peña", "", "Beatriz", "", "Carmen", ""}));
  tabla.Close();
  OlvidarBasedatos("INFORME");
}

TEST(Informe, MedidaDelTextoCreceConLaFuente) {
  // Starting from 0 also requires the smallest size to measure something.
  double anchoAnterior = 0, altoAnterior = 0;
  for (int tamano : {6, 8, 10, 12, 16, 24}) {
    Fuente fuente;
    fuente.tamano = tamano;
    double ancho = AnchoTexto(fuente, "Ñandú O"), alto = AltoTexto(fuente, "O");
    // Widths and heights are compared with one another and not with fixed numbers, which depend on
    // the fonts installed.
    EXPECT_GT(ancho, anchoAnterior) << tamano;
    EXPECT_GT(alto, altoAnterior) << tamano;
    anchoAnterior = ancho;
    altoAnterior = alto;
  }
  Fuente fuente;
  EXPECT_GT(AnchoTexto(fuente, "OO"), AnchoTexto(fuente, "O"));
  // An empty text must measure exactly nothing, with no side bearing or minimum width.
  EXPECT_DOUBLE_EQ(AnchoTexto(fuente, ""), 0);
  // 10 points at 96 pixels to the inch are 13.3 px of em; the line is a little taller.
  EXPECT_GT(AltoTexto(fuente, "O"), 12);
  EXPECT_LT(AltoTexto(fuente, "O"), 20);
}

QColor Pixel(const QImage& imagen, int x, int y) { return imagen.pixelColor(x, y); }

TEST(Informe, PintaLasPiezasEnOrdenYRecortadas) {
  Informe informe;
  HojaCuadrada(informe);
  // Both margins shift the band, so a point of it is found on the image at 96 plus its own
  // coordinates.
  informe.Pagina.margenIzquierdo = informe.Pagina.margenSuperior = 25.4;  // 96 px
  // This report has no rows, and without this setting it would give no page to paint.
  informe.ImprimirSiVacio = true;
  Banda* cabecera = informe.CrearBanda(TipoBanda::CabeceraPagina, 100);
  Figura* roja = cabecera->CrearRectangulo(10, 10, 50, 50);
  // The colours hold red in the low byte, so 0x0000FF is red here and 0xFF0000 below is blue.
  roja->Pincel = {0x0000FF, PincelSolido};
  // The two boxes share the square from 30 to 60, where the pixel at 40, 40 tells which one is in
  // front.
  Figura* azul = cabecera->CrearRectangulo(30, 30, 50, 50);
  azul->Pincel = {0xFF0000, PincelSolido};
  azul->Pluma.estilo = EstiloPluma::Nula;
  // It runs from 90 to 140 in a band of 100, so 10 of its 50 pixels are left: the probe at 95 is
  // green and the one at 105 white.
  Etiqueta* verde = cabecera->CrearEtiqueta("", 200, 90, 50, 50);  // reaches past the band
  verde->Transparente = false;
  verde->Color = 0x00FF00;

  QImage imagen = ImagenPagina(informe.Maquetar().at(0));
  ASSERT_EQ(imagen.width(), 960);
  EXPECT_EQ(Pixel(imagen, 96 + 40, 96 + 40), QColor(0, 0, 255));  // the later one in front
  // At 15, 15 there is only the red box, and the point lies well inside its outline.
  EXPECT_EQ(Pixel(imagen, 96 + 15, 96 + 15), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(imagen, 96 + 205, 96 + 95), QColor(0, 255, 0));
  EXPECT_EQ(Pixel(imagen, 96 + 205, 96 + 105), QColor(Qt::white));  // cut at the band's bottom
  EXPECT_EQ(Pixel(imagen, 50, 50), QColor(Qt::white));

  // Sending the blue box to the back changes the painting order alone. The same pixel turns red
  // with no box moved.
  azul->AlFondo();
  imagen = ImagenPagina(informe.Maquetar().at(0));
  EXPECT_EQ(Pixel(imagen, 96 + 40, 96 + 40), QColor(255, 0, 0));
  // The outline is drawn half a pixel inside the box, at 10.5, and so fills column 10.
  EXPECT_EQ(Pixel(imagen, 96 + 10, 96 + 30), QColor(Qt::black));  // the red one's outline

  // A text in black on white, at twice the size.
  Etiqueta* texto = cabecera->CrearEtiqueta("MMMM", 400, 0, 200, 40);
  texto->FuentePropia().tamano = 20;
  // At scale 2 the label's corner, 96 + 400 = 496 across and 96 down, is found at 992 and 192,
  // which is why the loops double their limits.
  imagen = ImagenPagina(informe.Maquetar().at(0), 2.0);
  int negros = 0;
  for (int y = 2 * 96; y < 2 * 136; ++y)
    for (int x = 2 * 496; x < 2 * 696; ++x) negros += Pixel(imagen, x, y).lightness() < 100;
  // Only the amount of dark ink is checked, as the shape of the letters depends on the font at
  // hand.
  EXPECT_GT(negros, 200);
}

TEST(Informe, EscribePdfEImprimeEnUnaImpresoraDeArchivo) {
  pruebas::CarpetaTemporal carpeta;
  InformeDeFilas prueba(60, 40);
  Informe& informe = prueba.informe;
  Filas& filas = prueba.filas;
  // Puts the default page back in place of the square sheet, on which landscape would mean
  // nothing.
  informe.Pagina = ConfiguracionPagina{};
  informe.Pagina.orientacion = Orientacion::Horizontal;

  std::string ruta = RutaPrograma(carpeta / "informe.pdf");
  ASSERT_TRUE(informe.EscribirPdf(ruta));
  std::string pdf = pruebas::LeerArchivo(carpeta / "informe.pdf");
  EXPECT_EQ(pdf.substr(0, 4), "%PDF");
  EXPECT_FALSE(informe.EscribirPdf(RutaPrograma(carpeta / "no" / "hay.pdf")));

  QPrinter impresora(QPrinter::HighResolution);
  impresora.setOutputFormat(QPrinter::PdfFormat);
  impresora.setOutputFileName(QString::fromStdString((carpeta / "impreso.pdf").string()));
  // Writing the PDF ran the report and used up the rows, and printing runs it again.
  filas.actual = 0;
  ASSERT_TRUE(informe.ImprimirEn(impresora, 2, 3));
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "impreso.pdf").substr(0, 4), "%PDF");
  // The printer was never told its orientation in this test; it takes it from the report's page.
  EXPECT_EQ(impresora.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST(VistaPrevia, NavegaAmpliaExportaEImprimeConElServicioDeDialogos) {
  pruebas::CarpetaTemporal carpeta;
  // Stands in for the user: each answer is given before the call that opens the dialog, and the
  // dialogs shown are recorded for checking.
  DialogosGuion dialogos;
  Informe informe;
  informe.Titulo = "Horarios";
  Filas filas{3};
  informe.NecesitaDatos = filas.Fuente();
  Banda* detalle = informe.CrearBanda(TipoBanda::Detalle, 40);
  // Every row asks for a page, and the first one finds its page still empty, so three rows make
  // three pages and not four.
  detalle->AntesDeImprimir = [&](bool&) { informe.NuevaPagina(); };
  detalle->CrearExpresion([&] { return filas.Texto(); }, 0, 0, 200, 20);
  // The window gets pages already laid out. Moving, zooming and exporting work on them without
  // asking the rows again.
  VentanaVistaPrevia ventana(informe.Maquetar(), informe.Titulo);
  EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Horarios"));
  auto* rotulo = ventana.findChild<QLabel*>(QStringLiteral("LPagina"));
  ASSERT_TRUE(rotulo);
  ASSERT_EQ(ventana.NumPaginas(), 3);
  EXPECT_EQ(rotulo->text(), QStringLiteral("Página 1 de 3"));
  ventana.Siguiente();
  ventana.Siguiente();
  // Three steps from page 1 would reach page 4; the window stays on the last one.
  ventana.Siguiente();
  EXPECT_EQ(ventana.PaginaActual(), 3);
  ventana.Primera();
  // Going back from the first page stays there in the same way.
  ventana.Anterior();
  EXPECT_EQ(ventana.PaginaActual(), 1);
  ventana.EstablecerZoom(100);
  // Larger values are held to the upper limit of 4.
  EXPECT_DOUBLE_EQ(ventana.Zoom(), 4);
  // Back to 1 first, because enlarging from the limit could show no growth.
  ventana.EstablecerZoom(1);
  ventana.Ampliar();
  EXPECT_GT(ventana.Zoom(), 1);

  dialogos.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, RutaPrograma(carpeta / "hoja.png"));
  // No format is given, so the .png of the chosen name decides, and each page goes to a file with
  // its number added before the extension.
  ASSERT_TRUE(ventana.Exportar());
  for (const char* nombre : {"hoja-1.png", "hoja-2.png", "hoja-3.png"})
    EXPECT_TRUE(std::filesystem::exists(carpeta / nombre)) << nombre;
  QImage hoja(QString::fromStdString((carpeta / "hoja-1.png").string()));
  // Images are exported at two pixels per report pixel, rounded up to a whole one.
  EXPECT_EQ(hoja.width(), static_cast<int>(std::ceil(2 * informe.AnchoPagina())));

  dialogos.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, RutaPrograma(carpeta / "informe.pdf"));
  ASSERT_TRUE(ventana.Exportar());
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "informe.pdf").substr(0, 4), "%PDF");

  // A file that cannot be written is told; cancelled dialogs do nothing.
  dialogos.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, RutaPrograma(carpeta / "no" / "x.pdf"));
  // The answer is for the message that reports the failure, which the last recorded dialog
  // confirms.
  dialogos.ResponderMensaje(RespuestaOK);
  EXPECT_FALSE(ventana.Exportar());
  EXPECT_EQ(dialogos.Preguntas().back().tipo, DialogosGuion::Tipo::Mensaje);
  dialogos.Cancelar(DialogosGuion::Tipo::GuardarArchivo);
  // Cancelling gives the same false as a failed write, but with no message; an unexpected one
  // would show up in the check of Inesperadas below.
  EXPECT_FALSE(ventana.Exportar());
  dialogos.Cancelar(DialogosGuion::Tipo::Imprimir);
  EXPECT_FALSE(ventana.Imprimir());
  EXPECT_EQ(dialogos.Preguntas().back().tipo, DialogosGuion::Tipo::Imprimir);
  dialogos.Cancelar(DialogosGuion::Tipo::ConfigurarImpresora);
  EXPECT_FALSE(ventana.ConfigurarImpresora());
  EXPECT_EQ(dialogos.Preguntas().back().tipo, DialogosGuion::Tipo::ConfigurarImpresora);

  // One format from the button's menu; without one, the file's extension decides.
  dialogos.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, RutaPrograma(carpeta / "filas"));
  // An explicit format overrules the name, and the name is used as typed: the file is called
  // filas, with no extension added.
  ASSERT_TRUE(ventana.Exportar(Formato::Csv));
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "filas"), "fila 1\r\nfila 2\r\nfila 3\r\n");
  dialogos.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, RutaPrograma(carpeta / "filas.htm"));
  ASSERT_TRUE(ventana.Exportar());
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "filas.htm").substr(0, 15), "<!DOCTYPE html>");
  dialogos.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, RutaPrograma(carpeta / "filas.xyz"));
  ASSERT_TRUE(ventana.Exportar());
  // An extension that belongs to no format falls back to PDF.
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "filas.xyz").substr(0, 4), "%PDF");
  EXPECT_TRUE(dialogos.Inesperadas().empty());
  auto* menu = ventana.findChild<QMenu*>(QStringLiteral("MenuExportar"));
  ASSERT_TRUE(menu);
  // The menu must offer each format of the list once, with no separators or other entries.
  EXPECT_EQ(menu->actions().size(), static_cast<qsizetype>(FormatosExportacion().size()));
}

// The files an export would replace are asked about, also those of the pages of an
// image export, whose names are not the one chosen.
TEST(VistaPrevia, ExportarPreguntaPorCadaArchivoQueReemplazaria) {
  pruebas::CarpetaTemporal carpeta;
  DialogosGuion dialogos;
  Informe informe;
  Filas filas{3};
  informe.NecesitaDatos = filas.Fuente();
  Banda* detalle = informe.CrearBanda(TipoBanda::Detalle, 40);
  detalle->AntesDeImprimir = [&](bool&) { informe.NuevaPagina(); };
  detalle->CrearExpresion([&] { return filas.Texto(); }, 0, 0, 200, 20);
  VentanaVistaPrevia ventana(informe.Maquetar(), "Horarios");
  ASSERT_EQ(ventana.NumPaginas(), 3);
  // Pages 2 and 3 already have files and page 1 has none, so the question must name exactly those
  // two.
  for (const char* nombre : {"hoja-2.png", "hoja-3.png", "lista.csv"})
    std::ofstream(carpeta / nombre) << "del usuario";

  // No keeps every file; the name chosen is not written at all.
  dialogos.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, RutaPrograma(carpeta / "hoja.png"));
  // One answer is enough for both files, since a single question lists them together.
  dialogos.ResponderMensaje(RespuestaNo);
  EXPECT_FALSE(ventana.Exportar(Formato::Png));
  const std::string pregunta = dialogos.Preguntas().back().texto;
  EXPECT_NE(pregunta.find("hoja-2.png"), std::string::npos) << pregunta;
  EXPECT_NE(pregunta.find("hoja-3.png"), std::string::npos) << pregunta;
  EXPECT_EQ(pregunta.find("hoja-1.png"), std::string::npos) << pregunta;
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "hoja-2.png"), "del usuario");
  // Refusing stops the whole export. Page 1 is not written either, although its file would have
  // replaced nothing.
  EXPECT_FALSE(std::filesystem::exists(carpeta / "hoja-1.png"));
  // Yes replaces them.
  dialogos.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, RutaPrograma(carpeta / "hoja.png"));
  dialogos.ResponderMensaje(RespuestaSi);
  EXPECT_TRUE(ventana.Exportar(Formato::Png));
  // A PNG file starts with a byte that is not text, followed by the letters PNG, hence the offset
  // of 1.
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "hoja-2.png").substr(1, 3), "PNG");
  // The chosen name serves only as a base for the page files.
  EXPECT_FALSE(std::filesystem::exists(carpeta / "hoja.png"));
  // A single file is asked about once.
  const std::size_t antes = dialogos.Preguntas().size();
  dialogos.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, RutaPrograma(carpeta / "lista.csv"));
  dialogos.ResponderMensaje(RespuestaSi);
  EXPECT_TRUE(ventana.Exportar(Formato::Csv));
  // Exactly two dialogs more: the one for the file name and one question about replacing it.
  ASSERT_EQ(dialogos.Preguntas().size(), antes + 2);
  EXPECT_NE(dialogos.Preguntas().back().texto.find("lista.csv ya existe"), std::string::npos);
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "lista.csv"), "fila 1\r\nfila 2\r\nfila 3\r\n");
  EXPECT_TRUE(dialogos.Inesperadas().empty());
}

TEST(VistaPrevia, LaVistaModalCorreElInformeYAvisaAlCerrarse) {
  InformeDeFilas prueba(2, 40);
  Informe& informe = prueba.informe;
  Filas& filas = prueba.filas;
  int corridas = 0, cierres = 0;
  // The flag is left as it comes, so the run goes ahead and is merely counted.
  informe.AntesDeImprimir = [&](bool&) { ++corridas; };
  informe.DespuesDeVistaPrevia = [&] { ++cierres; };
  // VistaPrevia does not return until its window closes, so the closing has to be arranged
  // beforehand. The timer fires once the modal window's event loop is running.
  QTimer::singleShot(0, [] {
    if (QWidget* ventana = QApplication::activeModalWidget()) ventana->close();
  });
  informe.VistaPrevia();
  EXPECT_EQ(corridas, 1);
  EXPECT_EQ(cierres, 1);
  // Both rows were read, and the count of runs above shows that it took a single pass.
  EXPECT_EQ(filas.actual, 2);
}

TEST(VistaPrevia, SinPaginasNoImprimeNiExporta) {
  DialogosGuion dialogos;
  VentanaVistaPrevia ventana({}, "Vacío");
  // Page numbers start at 1, so 0 means there is no page, and moving forward must not leave it.
  EXPECT_EQ(ventana.PaginaActual(), 0);
  ventana.Siguiente();
  EXPECT_EQ(ventana.PaginaActual(), 0);
  EXPECT_FALSE(ventana.Imprimir());
  EXPECT_FALSE(ventana.Exportar());
  // Both calls give up before opening any dialog, so the user is not asked for a file or a printer
  // in vain.
  EXPECT_TRUE(dialogos.Preguntas().empty());
}

}  // namespace
