// The small school's printouts exported to the spreadsheet formats and read back by
// readers that are not ours (LibreOffice headless, wks2csv, Python's csv module): a group
// timetable keeps its grid of hours and days with a session in every hour it takes, the
// collective one a row per teacher, the
// session and connection lists a row per session with its headings, and the list
// headings neither overlap nor show their "~".
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/informe/exportar.h"
#include "platform/informe/tests/lectores.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/printing/horarios.h"
#include "timetable/printing/informes_datos.h"
#include "timetable/printing/listas.h"
#include "timetable/model/medidas.h"
#include "timetable/printing/tests/impresion_prueba.h"
#include "timetable/solution/informes_sesiones.h"

namespace inf = plataforma::informe;
namespace pruebas = plataforma::pruebas;
namespace fs = std::filesystem;
using inf::Formato;
using inf::PaginaInforme;
using inf::Pieza;

namespace {

using Hoja = std::vector<std::vector<std::string>>;

// lectores.py's lines ("a | b | c") as rows of cells.
Hoja Filas(const std::string& seccion) {
  Hoja hoja;
  std::size_t i = 0;
  while (i < seccion.size()) {
    std::size_t fin = seccion.find('\n', i);
    if (fin == std::string::npos) fin = seccion.size();
    std::string linea = seccion.substr(i, fin - i);
    std::vector<std::string> celdas;
    std::size_t j = 0;
    while (true) {
      std::size_t k = linea.find(" | ", j);
      celdas.push_back(linea.substr(j, k == std::string::npos ? std::string::npos : k - j));
      if (k == std::string::npos) break;
      j = k + 3;
    }
    hoja.push_back(std::move(celdas));
    i = fin + 1;
  }
  return hoja;
}

std::string Celda(const Hoja& hoja, std::size_t fila, std::size_t columna) {
  return fila < hoja.size() && columna < hoja[fila].size() ? hoja[fila][columna] : std::string();
}

std::string Volcado(const Hoja& hoja) {
  std::string texto;
  for (const auto& fila : hoja) {
    for (const auto& c : fila) texto += c + " | ";
    texto += "\n";
  }
  return texto.substr(0, 4000);
}

class ExportacionImpresion : public EscuelaImpresion {
 protected:
  fs::path Exportar(const std::vector<PaginaInforme>& paginas, Formato formato, const std::string& base) {
    const fs::path ruta = carpeta_.Ruta() / (base + "." + inf::DatosDe(formato).extension);
    EXPECT_TRUE(inf::Exportar(paginas, plataforma::RutaPrograma(ruta), formato)) << ruta;
    return ruta;
  }
  // A CSV file (UTF-8) as rows.
  static Hoja LeerCsv(const fs::path& csv, const char* tipo = "csv-utf8") {
    const std::string salida = pruebas::LeerConPython({std::string(tipo) + ":" + csv.string()});
    return Filas(pruebas::Seccion(salida, csv.filename().string()));
  }
  pruebas::CarpetaTemporal carpeta_;
};

// Rows of the heading of each timetable: the days in columns 1 to 5.
std::vector<std::size_t> FilasDeDias(const Hoja& hoja) {
  std::vector<std::size_t> filas;
  for (std::size_t f = 0; f < hoja.size(); ++f)
    if (Celda(hoja, f, 1).find("Lunes") != std::string::npos && Celda(hoja, f, 5).find("Viernes") != std::string::npos)
      filas.push_back(f);
  return filas;
}

TEST_F(ExportacionImpresion, ElHorarioDeUnGrupoSeLeeEnLaFilaDeSuHoraYLaColumnaDeSuDia) {
  // 1B takes language on Tuesday, first hour, as well; a break follows the second hour,
  // where 1A's two-hour mathematics ends.
  Corte1 = 2;
  ReconstruirBandas();
  TEleccionHorario e;
  e.AbrevHorarios = ListaAbreviaturas("1A,1B");
  const std::vector<PaginaInforme> paginas = Maquetar(2, e);
  ASSERT_FALSE(paginas.empty());

  std::vector<std::pair<std::string, Hoja>> hojas;
  hojas.emplace_back("csv", LeerCsv(Exportar(paginas, Formato::Csv, "horario"), "csv-cp1252"));
  if (pruebas::HayWks2csv()) {
    for (Formato f : {Formato::Lotus, Formato::QuattroPro}) {
      const fs::path leido = carpeta_.Ruta() / (std::string("wks_") + inf::DatosDe(f).extension + ".csv");
      std::ofstream(leido) << pruebas::HojaConWks2csv(Exportar(paginas, f, "horario"));
      hojas.emplace_back(inf::DatosDe(f).extension, LeerCsv(leido));
    }
  }
  if (pruebas::HayLibreOffice()) {
    const std::vector<fs::path> entradas = {Exportar(paginas, Formato::Excel, "excel"),
                                            Exportar(paginas, Formato::Dif, "dif"),
                                            Exportar(paginas, Formato::Sylk, "sylk")};
    const fs::path salida = carpeta_.Ruta() / "csv";
    ASSERT_TRUE(pruebas::ConvertirConLibreOffice(entradas, salida, "csv:Text - txt - csv (StarCalc):44,34,76",
                                                 fs::path(CARPETA_PERFILES) / "horario"));
    for (const char* nombre : {"excel", "dif", "sylk"}) hojas.emplace_back(nombre, LeerCsv(salida / (std::string(nombre) + ".csv")));
  }
  if (hojas.size() < 6) std::cout << "Sin wks2csv o LibreOffice: solo " << hojas.size() << " lectores\n";

  for (const auto& [quien, hoja] : hojas) {
    SCOPED_TRACE(quien + ":\n" + Volcado(hoja));
    const std::vector<std::size_t> dias = FilasDeDias(hoja);
    ASSERT_EQ(dias.size(), 2u);  // 1A, then 1B
    auto celda = [&, &hoja = hoja](int horario, int hora, int dia) { return Celda(hoja, dias[horario] + hora, dia + 1); };
    // The day names as the cells' texts, without the blank that keeps them off the frame
    // on paper.
    for (int horario : {0, 1}) {
      EXPECT_EQ(Celda(hoja, dias[horario], 1), "Lunes");
      EXPECT_EQ(Celda(hoja, dias[horario], 5), "Viernes");
    }
    for (int horario : {0, 1})
      for (int hora = 1; hora <= 6; ++hora)
        EXPECT_EQ(Celda(hoja, dias[horario] + hora, 0).find(std::to_string(hora)) != std::string::npos, true) << hora;
    // 1A: mathematics with Ana on Monday in both hours of its session (one box on paper,
    // a cell an hour in the sheet), and on Wednesday, fourth hour; Monday's third hour
    // is free.
    for (int hora : {1, 2}) {
      EXPECT_NE(celda(0, hora, 0).find("MAT"), std::string::npos) << hora;
      EXPECT_NE(celda(0, hora, 0).find("ANA"), std::string::npos) << hora;
    }
    EXPECT_EQ(celda(0, 3, 0), "");
    EXPECT_NE(celda(0, 4, 2).find("MAT"), std::string::npos);
    EXPECT_EQ(celda(0, 1, 1), "");
    EXPECT_EQ(celda(0, 4, 1), "");
    // 1B: language with Luis on Tuesday, first hour; nothing on Monday.
    EXPECT_NE(celda(1, 1, 1).find("LEN"), std::string::npos);
    EXPECT_NE(celda(1, 1, 1).find("LUIS"), std::string::npos);
    EXPECT_EQ(celda(1, 1, 0), "");
  }
}

TEST_F(ExportacionImpresion, ElColectivoDaUnaFilaPorProfesorYUnaColumnaPorHora) {
  OrdenEntidades[0] = luis;
  OrdenEntidades[1] = ana;
  NumOrdenEntidades = 2;
  TFormHorarios colectivo(1, TEleccionHorario{});
  ASSERT_TRUE(colectivo.ConstruirInforme());
  const std::vector<PaginaInforme> paginas = colectivo.QR.Maquetar();
  ASSERT_FALSE(paginas.empty());
  const Hoja hoja = LeerCsv(Exportar({paginas.front()}, Formato::Csv, "colectivo"), "csv-cp1252");
  SCOPED_TRACE(Volcado(hoja));
  std::size_t dias = hoja.size(), anaRuiz = hoja.size(), luisGil = hoja.size();
  for (std::size_t f = 0; f < hoja.size(); ++f) {
    if (Celda(hoja, f, 1) == "Lunes") dias = f;
    if (Celda(hoja, f, 0) == "Ana Ruiz") anaRuiz = f;
    if (Celda(hoja, f, 0) == "Luis Gil") luisGil = f;
  }
  ASSERT_LT(anaRuiz, hoja.size());
  ASSERT_LT(luisGil, anaRuiz);
  ASSERT_EQ(dias + 1, luisGil - 1);  // the days, then the hours, then a row per teacher
  EXPECT_EQ(Celda(hoja, dias + 1, 1), "1");
  EXPECT_EQ(Celda(hoja, dias + 1, 2), "2");
  // Ana's Monday mathematics in the first two hours' columns; Luis has none.
  EXPECT_NE(Celda(hoja, anaRuiz, 1).find("MAT"), std::string::npos);
  EXPECT_NE(Celda(hoja, anaRuiz, 2).find("MAT"), std::string::npos);
  EXPECT_EQ(Celda(hoja, anaRuiz, 3), "");
  EXPECT_EQ(Celda(hoja, luisGil, 1), "");
}

// Each heading's lines fit its width (so nothing of it is cut), it lies inside its band,
// clear of every other heading, and, when tamano is given, in that font size.
void TitulosSinSolaparse(const PaginaInforme& pagina, const std::vector<inf::Etiqueta*>& titulos, int tamano = 0) {
  std::vector<const Pieza*> piezas;
  for (const inf::Etiqueta* t : titulos)
    for (const Pieza& p : pagina.piezas)
      if (p.origen == t) {
        piezas.push_back(&p);
        break;
      }
  ASSERT_EQ(piezas.size(), titulos.size());
  for (std::size_t k = 0; k < piezas.size(); ++k) {
    const Pieza& p = *piezas[k];
    SCOPED_TRACE(p.texto);
    EXPECT_EQ(p.texto.find('~'), std::string::npos);
    std::size_t inicio = 0, lineas = 0;
    while (inicio <= p.texto.size()) {
      std::size_t fin = std::min(p.texto.find('\n', inicio), p.texto.size());
      EXPECT_LE(inf::AnchoTexto(p.fuente, p.texto.substr(inicio, fin - inicio)), p.rect.ancho);
      ++lineas;
      inicio = fin + 1;
    }
    EXPECT_LE(lineas * inf::AltoTexto(p.fuente, "O"), p.rect.alto + 0.01);
    EXPECT_LE(p.rect.Inf(), p.recorte.Inf());  // inside its band
    EXPECT_GE(p.rect.sup, p.recorte.sup);
    if (tamano) {
      EXPECT_EQ(p.fuente.tamano, tamano);
    }
    for (std::size_t l = k + 1; l < piezas.size(); ++l) {
      const Pieza& q = *piezas[l];
      const bool horizontal = p.rect.izq <= q.rect.Der() && q.rect.izq <= p.rect.Der();
      const bool vertical = p.rect.sup < q.rect.Inf() && q.rect.sup < p.rect.Inf();
      EXPECT_FALSE(horizontal && vertical) << "overlaps " << q.texto << " at " << q.rect.izq << "," << q.rect.sup << " (" << p.rect.izq << "," << p.rect.sup << " " << p.rect.ancho << "x" << p.rect.alto << ")";
    }
  }
}

TEST_F(ExportacionImpresion, LasListasDeSesionesYDeConexionesDanUnaFilaPorSesionBajoSusTitulos) {
  const inf::ConfiguracionPagina a4;
  const int sesiones = RellenarListaSesiones(DataMod->TablaColocadas, "colocadas");
  ASSERT_EQ(sesiones, 3);
  DataMod->TablaColocadas.Close();
  Hoja lista, libreOffice;
  {
    TFormListasd informe("colocadas", a4, 1);
    const std::vector<PaginaInforme> paginas = informe.QR.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    TitulosSinSolaparse(paginas[0], informe.Titulos);
    const fs::path csv = Exportar(paginas, Formato::Csv, "colocadas");
    lista = LeerCsv(csv, "csv-cp1252");
    // LibreOffice told the file's code page (Windows-1252, 1), as the README says to
    // open it.
    if (pruebas::HayLibreOffice()) {
      const fs::path salida = carpeta_.Ruta() / "libreoffice";
      ASSERT_TRUE(pruebas::ConvertirConLibreOffice({csv}, salida, "csv:Text - txt - csv (StarCalc):44,34,76",
                                                   fs::path(CARPETA_PERFILES) / "colocadas",
                                                   "Text - txt - csv (StarCalc):44,34,1"));
      libreOffice = LeerCsv(salida / "colocadas.csv");
    }
  }
  {
    SCOPED_TRACE(Volcado(lista));
    std::size_t titulos = lista.size();
    for (std::size_t f = 0; f < lista.size(); ++f)
      if (Celda(lista, f, 0) == plataforma::Utf8DeCp1252("Nº")) titulos = f;
    ASSERT_LT(titulos, lista.size());
    EXPECT_EQ(Celda(lista, titulos, 1), "Asig.");
    EXPECT_EQ(Celda(lista, titulos, 3), "Prof.\\nReasig");  // the heading's two lines in one cell
    EXPECT_EQ(Celda(lista, titulos, 10), plataforma::Utf8DeCp1252("Conexión"));
    EXPECT_EQ(Celda(lista, titulos, 11), "ConFlex");
    ASSERT_EQ(lista.size(), titulos + 1 + sesiones);
    std::vector<std::string> asignaturas;
    for (int s = 1; s <= sesiones; ++s) {
      EXPECT_EQ(Celda(lista, titulos + s, 0), std::to_string(s));
      asignaturas.push_back(Celda(lista, titulos + s, 1));
    }
    std::sort(asignaturas.begin(), asignaturas.end());
    EXPECT_EQ(asignaturas, (std::vector<std::string>{"LEN", "MAT", "MAT"}));
    // LibreOffice reads the accented texts as Python does (the headings, the days).
    if (!libreOffice.empty()) {
      ASSERT_EQ(libreOffice.size(), lista.size());
      for (std::size_t c = 0; c < lista[titulos].size(); ++c)
        EXPECT_EQ(Celda(libreOffice, titulos, c), Celda(lista, titulos, c)) << c;
      int miercoles = 0;
      for (int s = 1; s <= sesiones; ++s) {
        EXPECT_EQ(Celda(libreOffice, titulos + s, 13), Celda(lista, titulos + s, 13));
        miercoles += Celda(libreOffice, titulos + s, 13) == plataforma::Utf8DeCp1252("Miércoles (4.0)");
      }
      EXPECT_EQ(miercoles, 1);
    }
  }

  // The connection list: MAT and LEN in connection 1.
  Asignaturas[lineaMat].NCON = Asignaturas[lineaLen].NCON = 1;
  Conexiones[1].Tipo = 0;
  EscribirTablaAsig();
  DataMod->TablaAsig.Close();
  {
    plataforma::Tabla conex("Tempox", "conex.DBF");
    conex.Open();
    conex.Append();
    conex.FieldByName("ABREV").SetAsString("001");
    conex.Post();
    conex.Close();
  }
  TFormConexPrint conexiones(a4, 1);
  conexiones.AbrirTablas();
  const std::vector<PaginaInforme> paginas = conexiones.QR.Maquetar();
  conexiones.CerrarTablas();
  ASSERT_EQ(paginas.size(), 1u);
  TitulosSinSolaparse(paginas[0], conexiones.Titulos);
  const Hoja hoja = LeerCsv(Exportar(paginas, Formato::Csv, "conexiones"), "csv-cp1252");
  SCOPED_TRACE(Volcado(hoja));
  EXPECT_EQ(Celda(hoja, 0, 0), "Conexiones");
  std::size_t titulos = hoja.size();
  for (std::size_t f = 0; f < hoja.size(); ++f)
    if (Celda(hoja, f, 1) == "Asig.") titulos = f;
  ASSERT_LT(titulos, hoja.size());
  EXPECT_EQ(hoja[titulos], (std::vector<std::string>{plataforma::Utf8DeCp1252("Nº"), "Asig.", "Grup.", "Prof.",
                                                    "Aula", "NALUM", plataforma::Utf8DeCp1252("NºH"), "Sesiones",
                                                    "TIPO", "Con", "ConFlex", "NivCon", "Sesiones"}));
  EXPECT_EQ(Celda(hoja, titulos - 1, 0), plataforma::Utf8DeCp1252("Conexión nº:"));
  ASSERT_EQ(hoja.size(), titulos + 3);
  EXPECT_EQ(Celda(hoja, titulos + 1, 1) + Celda(hoja, titulos + 2, 1), "MATLEN");
  EXPECT_EQ(Celda(hoja, titulos + 1, 2), "1A");
  EXPECT_EQ(Celda(hoja, titulos + 1, 3), "ANA");

  // The teacher list of the structure report: its fixed headings "NALUM" and "TIPO",
  // wider than their columns, print whole at 8 points from their columns' left edges.
  EscribirTablaNomAsg();
  DataMod->TablaNomAsg.Close();
  TFormEstructPr estructura(1, a4, 1);
  const std::vector<PaginaInforme> profesores = estructura.QR.Maquetar();
  ASSERT_EQ(profesores.size(), 2u);
  TitulosSinSolaparse(profesores[0], estructura.Titulos, 8);
  const double margen = inf::MmAPixeles(10);
  for (const auto& [texto, izq] : {std::pair<const char*, double>{"NALUM", 102.9}, {"TIPO", 135.7}}) {
    const std::vector<const Pieza*> piezas = Textos(profesores[0], texto);
    ASSERT_EQ(piezas.size(), 1u) << texto;
    EXPECT_NEAR(piezas[0]->rect.izq, margen + inf::MmAPixeles(izq), 0.01) << texto;
  }
  const Hoja estructuraLeida = LeerCsv(Exportar(profesores, Formato::Csv, "estructura"), "csv-cp1252");
  SCOPED_TRACE(Volcado(estructuraLeida));
  std::size_t fila = estructuraLeida.size();
  for (std::size_t f = 0; f < estructuraLeida.size(); ++f)
    if (Celda(estructuraLeida, f, 1) == "Asig.") fila = f;
  ASSERT_LT(fila, estructuraLeida.size());
  EXPECT_EQ(estructuraLeida[fila],
            (std::vector<std::string>{plataforma::Utf8DeCp1252("Nº"), "Asig.", "Grupo", "Prof.", "Aula", "NALUM",
                                      plataforma::Utf8DeCp1252("NºH"), "Sesiones", "TIPO", "NCon", "NConFlex",
                                      "Nivel", "SesionesCon"}));
}

}  // namespace
