// The exports of a laid-out report, each read back by a reader that is not ours:
// Python's csv, HTML and XML parsers and Pillow, LibreOffice headless, pdftotext,
// wks2csv and wmf2svg.
#include "platform/informe/exportar.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/informe/tests/lectores.h"
#include "platform/tests/disco_lleno.h"
#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"

using namespace plataforma;
using namespace plataforma::informe;
namespace fs = std::filesystem;

namespace {

// Two A4 pages: a page header with a bold title, a school name and a box hatched with
// horizontal lines, 30 detail rows of three columns (one text with a comma and quotes),
// and a text beyond the page width.
struct InformeExportado {
  Informe informe;
  int fila = 0;
  InformeExportado() {
    informe.NecesitaDatos = [this] { return fila < 30 ? (++fila, true) : false; };
    Banda* cabecera = informe.CrearBanda(TipoBanda::CabeceraPagina, 60);
    Etiqueta* titulo = cabecera->CrearEtiqueta("Informe de exportación", 0, 0, 300, 18);
    titulo->FuentePropia().negrita = true;
    cabecera->CrearEtiqueta("IES Atención", 0, 24, 300, 18);
    Figura* trama = cabecera->CrearRectangulo(400, 0, 100, 40);
    trama->Pluma.estilo = EstiloPluma::Nula;
    trama->Pincel = {kNegro, PincelHorizontal};
    cabecera->CrearEtiqueta("Nº", 5, 44, 60, 16);
    cabecera->CrearEtiqueta("Asignatura", 100, 44, 200, 16);
    cabecera->CrearEtiqueta("Aula", 400, 44, 100, 16);
    Banda* detalle = informe.CrearBanda(TipoBanda::Detalle, 40);
    detalle->CrearExpresion([this] { return "Fila " + std::to_string(fila); }, 5, 2, 90, 16);
    detalle->CrearExpresion([] { return std::string("Café, \"solo\""); }, 100, 2, 200, 16);
    detalle->CrearExpresion([this] { return "A" + std::to_string(fila % 3); }, 400, 2, 90, 16);
    detalle->CrearEtiqueta("FUERA", 5000, 2, 90, 16);  // beyond the sheet: not printed
  }
};

std::string Utf8(const char* texto) { return Utf8DeCp1252(texto); }

// The inside of the hatched box, as fractions of the sheet, for lectores.py.
constexpr const char* kZonaTrama = "zona-0.561,0.038,0.667,0.065";

// The box's inside as lectores.py reads it: lines, not a solid fill nor nothing.
void EstaTramada(const std::string& zona, const std::string& quien) {
  double tinta = 0;
  int conTinta = 0, sinTinta = 0;
  ASSERT_EQ(std::sscanf(zona.c_str(), "%lf %d %d", &tinta, &conTinta, &sinTinta), 3) << quien << ": " << zona;
  EXPECT_GT(tinta, 0.03) << quien;
  EXPECT_LT(tinta, 0.7) << quien;
  EXPECT_GT(conTinta, 0) << quien;
  EXPECT_GT(sinTinta, 0) << quien;
}

class Exportaciones : public ::testing::Test {
 protected:
  void SetUp() override {
    paginas = fuente.informe.Maquetar();
    ASSERT_EQ(paginas.size(), 2u);
  }
  fs::path Escribir(Formato formato, const std::string& base) {
    fs::path ruta = carpeta / (base + "." + DatosDe(formato).extension);
    EXPECT_TRUE(Exportar(paginas, RutaPrograma(ruta), formato, "Informe")) << ruta;
    return ruta;
  }
  fs::path Perfil(const char* nombre) const { return fs::path(CARPETA_PERFILES) / nombre; }

  // A read-back table of the report has its header and detail rows on both pages.
  static void TieneElInforme(const std::string& texto, const std::string& quien, bool accentos = true) {
    SCOPED_TRACE(quien + ":\n" + texto.substr(0, 1500));
    if (accentos) {
      EXPECT_NE(texto.find(Utf8("Informe de exportación")), std::string::npos);
      EXPECT_NE(texto.find(Utf8("IES Atención")), std::string::npos);
    }
    for (const char* t : {"Asignatura", "Fila 1", "Fila 17", "Fila 30", "A2"})
      EXPECT_NE(texto.find(t), std::string::npos) << t;
    EXPECT_EQ(texto.find("FUERA"), std::string::npos);
  }

  InformeExportado fuente;
  std::vector<PaginaInforme> paginas;
  pruebas::CarpetaTemporal carpeta;
};

TEST_F(Exportaciones, LasPaginasSeLeenEnFilasYColumnas) {
  const TablaExportada tabla = TablaDePaginas(paginas);
  // Left edges 0, 5, 100, 400: the title and the first heading are two columns.
  ASSERT_EQ(tabla.columnas, (std::vector<double>{MmAPixeles(10), MmAPixeles(10) + 5, MmAPixeles(10) + 100,
                                                 MmAPixeles(10) + 400}));
  // Three header rows and the detail rows of each page, in page order.
  ASSERT_GE(tabla.filas.size(), 36u);
  EXPECT_EQ(tabla.filas.size(), 3u * 2 + 30);
  const FilaExportada& titulo = tabla.filas[0];
  ASSERT_EQ(titulo.celdas.size(), 1u);
  EXPECT_EQ(titulo.celdas[0].texto, "Informe de exportación");
  EXPECT_TRUE(titulo.celdas[0].fuente.negrita);
  const FilaExportada& primera = tabla.filas[3];
  ASSERT_EQ(primera.celdas.size(), 3u);
  EXPECT_EQ(primera.celdas[0].columna, 1);
  EXPECT_EQ(primera.celdas[0].texto, "Fila 1");
  EXPECT_EQ(primera.celdas[2].columna, 3);
  EXPECT_EQ(tabla.filas.back().pagina, 2);
  EXPECT_EQ(tabla.filas.back().celdas[0].texto, "Fila 30");
  EXPECT_FALSE(Exportar({}, RutaPrograma(carpeta / "nada.csv"), Formato::Csv));
  EXPECT_FALSE(Exportar(paginas, RutaPrograma(carpeta / "no" / "hay.csv"), Formato::Csv));
}

TEST_F(Exportaciones, CsvHtmlXhtmlTextoEImagenesConLosLectoresDePython) {
  if (!pruebas::HayPythonConPil()) GTEST_SKIP() << "falta /usr/bin/python3 con Pillow (python3-pil)";
  const fs::path csv = Escribir(Formato::Csv, "informe");
  const fs::path html = Escribir(Formato::Html, "pagina");
  const fs::path xhtml = Escribir(Formato::Xhtml, "paginax");
  const fs::path txt = Escribir(Formato::Texto, "texto");
  std::vector<std::string> argumentos = {"csv-cp1252:" + csv.string(), "html:" + html.string(),
                                         "xhtml:" + xhtml.string(), "txt:" + txt.string()};
  for (Formato f : {Formato::Jpeg, Formato::Bmp, Formato::Gif, Formato::Png}) {
    const std::string ext = DatosDe(f).extension;
    Escribir(f, "hoja_" + ext);
    // One file per page.
    for (int n : {1, 2}) {
      fs::path pagina = carpeta / ("hoja_" + ext + "-" + std::to_string(n) + "." + ext);
      ASSERT_TRUE(fs::exists(pagina)) << pagina;
      argumentos.push_back("imagen:" + pagina.string());
    }
  }
  fs::copy_file(carpeta / "hoja_png-1.png", carpeta / "trama.png");
  argumentos.push_back(std::string(kZonaTrama) + ":" + (carpeta / "trama.png").string());
  const std::string salida = pruebas::LeerConPython(argumentos);
  EstaTramada(pruebas::Seccion(salida, "trama.png"), "png");

  for (const char* archivo : {"informe.csv", "pagina.htm", "paginax.htm", "texto.txt"})
    TieneElInforme(pruebas::Seccion(salida, archivo), archivo);
  // CSV: a field with the separator and quotes comes back whole, at its column.
  EXPECT_NE(pruebas::Seccion(salida, "informe.csv").find(Utf8(" | Fila 1 | Café, \"solo\" | A1\n")),
            std::string::npos);
  EXPECT_NE(pruebas::Seccion(salida, "paginax.htm").find(Utf8("Fila 30 | Café, \"solo\" | A0")), std::string::npos)
      << salida;
  // Plain text: the page ends with a line of dashes and a form feed.
  const std::string texto = pruebas::Seccion(salida, "texto.txt");
  EXPECT_NE(texto.find("----\n<FF>"), std::string::npos) << texto;
  EXPECT_LT(texto.find("Fila 24"), texto.find("<FF>"));
  EXPECT_GT(texto.find("Fila 25"), texto.find("<FF>"));

  // The images: the sheet at two device pixels per report pixel, inked like the PNG.
  const std::string tamano = std::to_string(static_cast<int>(std::ceil(2 * paginas[0].ancho))) + "x" +
                             std::to_string(static_cast<int>(std::ceil(2 * paginas[0].alto)));
  double tintaPng = 0;
  {
    std::string png = pruebas::Seccion(salida, "hoja_png-1.png");
    ASSERT_EQ(png.rfind("PNG " + tamano + " ", 0), 0u) << png;
    tintaPng = std::stod(png.substr(png.rfind(' ')));
    EXPECT_GT(tintaPng, 0.001);
  }
  for (const char* formato : {"JPEG jpg", "BMP bmp", "GIF gif"}) {
    const std::string nombre(formato);
    const std::string tipo = nombre.substr(0, nombre.find(' ')), ext = nombre.substr(nombre.find(' ') + 1);
    const std::string leido = pruebas::Seccion(salida, "hoja_" + ext + "-1." + ext);
    ASSERT_EQ(leido.rfind(tipo + " " + tamano + " ", 0), 0u) << leido;
    EXPECT_NEAR(std::stod(leido.substr(leido.rfind(' '))), tintaPng, tintaPng * 0.25) << tipo;
  }
}

TEST_F(Exportaciones, LasHojasDeCalculoSeAbrenEnLibreOffice) {
  if (!pruebas::HayLibreOffice()) GTEST_SKIP() << "falta LibreOffice (libreoffice-calc-nogui)";
  std::vector<fs::path> hojas = {Escribir(Formato::Excel, "excel"), Escribir(Formato::Lotus, "lotus"),
                                 Escribir(Formato::Dif, "dif"), Escribir(Formato::Sylk, "sylk")};
  const fs::path salida = carpeta / "csv";
  ASSERT_TRUE(pruebas::ConvertirConLibreOffice(hojas, salida, "csv:Text - txt - csv (StarCalc):44,34,76",
                                               Perfil("hojas")));
  for (const char* nombre : {"excel", "lotus", "dif", "sylk"}) {
    const std::string leido = pruebas::LeerArchivo(salida / (std::string(nombre) + ".csv"));
    TieneElInforme(leido, nombre);
    // Each text in its column: the row of the first detail.
    EXPECT_NE(leido.find(Utf8(",Fila 1,\"Café, \"\"solo\"\"\",A1")), std::string::npos) << nombre;
  }
}

TEST_F(Exportaciones, PdfRtfYEmfSeLeenComoTexto) {
  if (!pruebas::HayPdftotext()) GTEST_SKIP() << "falta pdftotext (poppler-utils)";
  TieneElInforme(pruebas::PdfATexto(Escribir(Formato::Pdf, "informe")), "pdf");
  if (!pruebas::HayLibreOffice()) GTEST_SKIP() << "falta LibreOffice (libreoffice-writer-nogui)";
  const fs::path rtf = Escribir(Formato::Rtf, "documento");
  Escribir(Formato::Emf, "metarchivo");
  const std::vector<fs::path> entradas = {rtf, carpeta / "metarchivo-1.emf", carpeta / "metarchivo-2.emf"};
  for (const auto& e : entradas) ASSERT_TRUE(fs::exists(e)) << e;
  const fs::path salida = carpeta / "pdf";
  ASSERT_TRUE(pruebas::ConvertirConLibreOffice(entradas, salida, "pdf", Perfil("documentos")));
  const std::string documento = pruebas::PdfATexto(salida / "documento.pdf");
  TieneElInforme(documento, "rtf");
  // The RTF keeps the pages.
  EXPECT_LT(documento.find("Fila 24"), documento.find('\f'));
  EXPECT_GT(documento.find("Fila 25"), documento.find('\f'));
  const std::string emf = pruebas::PdfATexto(salida / "metarchivo-1.pdf") + pruebas::PdfATexto(salida / "metarchivo-2.pdf");
  TieneElInforme(emf, "emf");
  // The hatched box is hatched in the metafile too: its brush is a hatch of horizontal
  // lines (LibreOffice draws such brushes solid, so the record is read).
  const std::string pinceles = pruebas::LeerConPython({"pinceles-emf:" + (carpeta / "metarchivo-1.emf").string()});
  EXPECT_NE(pinceles.find("\n2 0\n"), std::string::npos) << pinceles;
}

TEST_F(Exportaciones, QuattroProLotusYWmfSeLeenConLosLectoresDeDebian) {
  if (!pruebas::HayWks2csv() || !pruebas::HayWmf2svg()) GTEST_SKIP() << "faltan wks2csv (libwps-tools) o wmf2svg (libwmf-bin)";
  for (Formato f : {Formato::QuattroPro, Formato::Lotus}) {
    const std::string leido = pruebas::HojaConWks2csv(Escribir(f, "hoja"));
    TieneElInforme(leido, DatosDe(f).extension);
    // Each text in its column: the row of the first detail.
    EXPECT_NE(leido.find(Utf8("\"\",\"Fila 1\",\"Café, \"\"solo\"\"\",\"A1\"")), std::string::npos) << leido;
  }
  EXPECT_EQ(DatosDe(Formato::QuattroPro).extension, std::string("wb1"));

  Escribir(Formato::Wmf, "dibujo");
  for (int n : {1, 2}) {
    const fs::path wmf = carpeta / ("dibujo-" + std::to_string(n) + ".wmf");
    const std::string svg = pruebas::SvgDeWmf(wmf);
    ASSERT_NE(svg.find("<svg"), std::string::npos) << wmf;
    EXPECT_NE(svg.find(n == 1 ? "Fila 1<" : "Fila 30<"), std::string::npos) << svg.substr(0, 3000);
    EXPECT_NE(svg.find("Asignatura<"), std::string::npos);
    EXPECT_EQ(svg.find("FUERA"), std::string::npos);
  }
  const std::string svg = pruebas::SvgDeWmf(carpeta / "dibujo-1.wmf");
  EXPECT_NE(svg.find("IES Atenci"), std::string::npos);
  const std::string pinceles = pruebas::LeerConPython({"pinceles-wmf:" + (carpeta / "dibujo-1.wmf").string()});
  EXPECT_NE(pinceles.find("\n2 0\n"), std::string::npos) << pinceles;  // hatched, horizontal
}

// Every format goes through the whole-file writer: a write that fails partway (a full
// disk) leaves the earlier export as it was, and a new file gets a new file's mode.
TEST_F(Exportaciones, UnaEscrituraFallidaDejaLaExportacionAnterior) {
  const ::mode_t mascara = ::umask(0);
  ::umask(mascara);
  for (const DatosFormato& d : FormatosExportacion()) {
    SCOPED_TRACE(d.nombre);
    const std::string ruta = RutaPrograma(carpeta / (std::string("previa_") + d.extension + "." + d.extension));
    const std::vector<std::string> archivos = ArchivosDeExportacion(paginas, ruta, d.formato);
    const bool dePaginas = d.formato >= Formato::Jpeg;
    ASSERT_EQ(archivos.size(), dePaginas ? 2u : 1u);
    if (dePaginas) EXPECT_TRUE(archivos[1].ends_with(std::string("_") + d.extension + "-2." + d.extension)) << archivos[1];
    ASSERT_TRUE(Exportar(paginas, ruta, d.formato, "Informe"));
    std::vector<std::string> antes;
    for (const std::string& a : archivos) {
      antes.push_back(pruebas::LeerArchivo(RutaLocal(a)));
      ASSERT_GT(antes.back().size(), 512u) << a;
      struct stat datos {};
      ASSERT_EQ(::stat(RutaLocal(a).c_str(), &datos), 0);
      EXPECT_EQ(datos.st_mode & 0777, 0666 & ~mascara) << a;
    }
    {
      pruebas::DiscoLleno lleno(512);
      EXPECT_FALSE(Exportar(paginas, ruta, d.formato, "Informe"));
    }
    for (std::size_t k = 0; k < archivos.size(); ++k) EXPECT_EQ(pruebas::LeerArchivo(RutaLocal(archivos[k])), antes[k]) << archivos[k];
  }
}

// The report's own table: a row per band printed, each text in the column it names, the
// texts of a column in lines; texts without a column in rows of their own; the texts for
// the table alone in it and nowhere on the page.
TEST(TablaDeColumnas, UnaFilaPorBandaYEnCadaCeldaSusLineas) {
  pruebas::CarpetaTemporal carpeta;
  Informe informe;
  int fila = 0;
  informe.NecesitaDatos = [&] { return fila < 2 ? (++fila, true) : false; };
  Banda* cabecera = informe.CrearBanda(TipoBanda::CabeceraPagina, 60);
  cabecera->CrearEtiqueta("Horario", 0, 0, 200, 16);
  cabecera->CrearEtiqueta("IES", 300, 1, 100, 16);
  const char* titulos[] = {"Hora", "Lunes", "Martes"};
  for (int k = 0; k < 3; ++k) cabecera->CrearEtiqueta(titulos[k], 10 + 100 * k, 30, 90, 16)->ColumnaTabla = k;
  Banda* detalle = informe.CrearBanda(TipoBanda::Detalle, 40);
  detalle->CrearExpresion([&] { return std::to_string(fila); }, 10, 2, 90, 16)->ColumnaTabla = 0;
  // Monday: the subject and the group on one line, the teacher on the next; Tuesday in
  // the second row only.
  detalle->CrearEtiqueta("ANA", 110, 20, 40, 16)->ColumnaTabla = 1;
  detalle->CrearEtiqueta("1A", 150, 3, 40, 16)->ColumnaTabla = 1;
  detalle->CrearEtiqueta("MAT", 110, 2, 40, 16)->ColumnaTabla = 1;
  detalle->CrearExpresion([&] { return fila == 2 ? "LEN" : ""; }, 210, 2, 40, 16)->ColumnaTabla = 2;
  // In the first row a text for the table alone (on paper the box of another row).
  TextoDatos* sigue = detalle->CrearExpresion([&] { return fila == 1 ? "SIGUE" : ""; }, 210, 2, 40, 16);
  sigue->ColumnaTabla = 2;
  sigue->SoloEnTabla = true;
  const std::vector<PaginaInforme> paginas = informe.Maquetar();
  ASSERT_EQ(paginas.size(), 1u);
  for (const Pieza& p : paginas[0].piezas) EXPECT_NE(p.texto, "SIGUE");

  const TablaExportada tabla = TablaDeColumnas(paginas);
  std::vector<std::string> filas;
  for (const FilaExportada& f : tabla.filas) {
    std::string texto;
    for (const CeldaExportada& c : f.celdas) texto += std::to_string(c.columna) + "=" + c.texto + "|";
    filas.push_back(texto);
  }
  EXPECT_EQ(filas, (std::vector<std::string>{"0=Horario|1=IES|", "0=Hora|1=Lunes|2=Martes|",
                                             "0=1|1=MAT 1A\nANA|2=SIGUE|", "0=2|1=MAT 1A\nANA|2=LEN|"}));
  EXPECT_EQ(tabla.columnas.size(), 3u);
  ASSERT_TRUE(Exportar(paginas, RutaPrograma(carpeta / "tabla.csv"), Formato::Csv));
  EXPECT_EQ(pruebas::LeerArchivo(carpeta / "tabla.csv"),
            "Horario,IES\r\nHora,Lunes,Martes\r\n1,\"MAT 1A\nANA\",SIGUE\r\n2,\"MAT 1A\nANA\",LEN\r\n");
  // The documents keep the positions of the page, and only what it shows.
  const TablaExportada documento = TablaDePaginas(paginas);
  EXPECT_EQ(documento.filas.size(), 6u);
  for (const FilaExportada& f : documento.filas)
    for (const CeldaExportada& c : f.celdas) EXPECT_EQ(c.texto.find("SIGUE"), std::string::npos);
}

}  // namespace
