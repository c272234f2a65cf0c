// The cross table, the teacher reports, the connection list and the structure report
// laid out into pages from the small school's working tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "timetable/printing/informes_datos.h"
#include "timetable/printing/tests/impresion_prueba.h"

using plataforma::informe::ConfiguracionPagina;
using plataforma::informe::PaginaInforme;
using plataforma::informe::Pieza;

namespace {

class InformesDatos : public EscuelaImpresion {
 protected:
  // The texts of a page from left to right on the line of a text, by its top.
  static std::vector<std::string> EnLinea(const PaginaInforme& pagina, const std::string& texto) {
    const auto piezas = Textos(pagina, texto);
    if (piezas.empty()) return {};
    std::vector<const Pieza*> linea;
    for (const Pieza& p : pagina.piezas)
      if (p.clase == Pieza::Clase::Texto && std::abs(p.rect.sup - piezas[0]->rect.sup) < 1 && p.rect.izq < p.recorte.Der())
        linea.push_back(&p);
    std::stable_sort(linea.begin(), linea.end(), [](const Pieza* a, const Pieza* b) { return a->rect.izq < b->rect.izq; });
    std::vector<std::string> textos;
    for (const Pieza* p : linea) textos.push_back(p->texto);
    return textos;
  }
  static bool Hay(const std::vector<PaginaInforme>& paginas, const std::string& texto) {
    for (const auto& p : paginas)
      if (!Textos(p, texto).empty()) return true;
    return false;
  }
  using Lista = std::vector<std::string>;
  const ConfiguracionPagina a4{};
};

TEST_F(InformesDatos, LaTablaCruzadaPoneEnCadaCeldaElCodigoDeLaTerceraClase) {
  // Ana teaches MAT to 1A and Luis LEN to 1B; a third teacher without lines.
  const int pepe = Profesor("PEPE");
  TCruceImpreso cruce;
  cruce.Prof = {ana, luis, pepe, 29999};
  cruce.Grup = {g1a, g1b, 29999};
  cruce.Asig = {mat, len, 29999};
  auto linea = [&](int i) -> const TAsignatura& { return Asignaturas[i]; };
  cruce.LeerCeldaPGA = [&](int fila, int columna) {
    // Rows and columns from 1 in the order lists; the line joining the two entities.
    for (int l : {lineaMat, lineaLen}) {
      const TAsignatura& a = linea(l);
      auto es = [&](char tipo, int k) {
        const auto& orden = tipo == 'P' ? cruce.Prof : tipo == 'G' ? cruce.Grup : cruce.Asig;
        const int i = orden[k - 1];
        return tipo == 'P' ? a.Profesor == i : tipo == 'G' ? a.Grupo == i : a.NombreAsig == i;
      };
      if (es(cruce.TipoFila, fila) && es(cruce.TipoColumna, columna)) return l;
    }
    return 29999;
  };
  struct Caso {
    char filas, columnas;
    const char* titulo;
    Lista cabecera, primera;
    std::size_t detalles;
  };
  const Caso casos[] = {
      {'P', 'G', "Cuadro de asignaturas por profesor y grupo", {"1A", "1B"}, {"ANA", "MAT"}, 3},
      {'G', 'P', "Cuadro de asignaturas por grupo y profesor", {"ANA", "LUIS", "PEPE"}, {"1A", "MAT"}, 2},
      {'A', 'G', "Cuadro de profesores por asignatura y grupo", {"1A", "1B"}, {"MAT", "ANA"}, 2},
      {'G', 'A', "Cuadro de profesores por grupo y asignatura", {"MAT", "LEN"}, {"1A", "ANA"}, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    cruce.TipoFila = c.filas;
    cruce.TipoColumna = c.columnas;
    TFormListasc informe(cruce, a4, 1);
    const auto paginas = informe.QR.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Textos(paginas[0], c.titulo).size(), 1u);
    EXPECT_EQ(EnLinea(paginas[0], c.cabecera[0]), c.cabecera);
    // The row's name and its cells: the first row's line in its own column, the others empty.
    const Lista fila = EnLinea(paginas[0], c.primera[0]);
    ASSERT_GE(fila.size(), 2u);
    EXPECT_EQ(fila[0], c.primera[0]);
    EXPECT_EQ(std::count(fila.begin(), fila.end(), c.primera[1]), 1);
    EXPECT_EQ(informe.NumFilas, static_cast<int>(c.detalles));
  }
  // A teacher without lines prints its name and empty cells.
  cruce.TipoFila = 'P';
  cruce.TipoColumna = 'G';
  {
    TFormListasc informe(cruce, a4, 1);
    const auto paginas = informe.QR.Maquetar();
    EXPECT_EQ(EnLinea(paginas[0], "PEPE"), (Lista{"PEPE", "", ""}));
  }
  // An empty order list of the rows prints no row: no page at all.
  cruce.Prof = {29999};
  TFormListasc vacio(cruce, a4, 1);
  EXPECT_EQ(vacio.NumFilas, 0);
  EXPECT_TRUE(vacio.QR.Maquetar().empty());
  EXPECT_EQ(TFormListasc::Titulo('P', 'P'), "");
}

TEST_F(InformesDatos, LosInformesDeProfesoresMuestranLosDiasYHorasDeLaSemana) {
  // The availability table as the solution frame fills it, a "~" in one label.
  plataforma::Tabla& disp = DataMod->TablaProfDisp;
  disp.Open();
  disp.SetIndexName("NUM");
  for (int k : {1, 2}) {
    disp.Append();
    disp.FieldByName("NUM").SetAsInteger(k);
    disp.FieldByName("PROF").SetAsString(k == 1 ? "ANA" : "LUIS");
    disp.FieldByName("NOMPROF").SetAsString(k == 1 ? "Ana Ruiz" : "Luis Gil");
    disp.FieldByName("L1").SetAsString("D");
    disp.Post();
  }
  disp.FieldByName("PROF").DisplayLabel = "Pro~fesor";
  disp.First();
  const int fila = disp.RecNo();
  {
    TFormListasE informe(InformeProfesores::Disponibilidad, a4, 1);
    ASSERT_EQ(informe.Columnas.size(), 3u + 30);
    EXPECT_EQ(informe.Cabecera.LabelTitulo->Texto, "Disponibilidad de horas de profesores");
    EXPECT_EQ(informe.Columnas[0].campo, "NUM");
    EXPECT_EQ(informe.Columnas[1].titulo, "Profesor");
    EXPECT_EQ(informe.Columnas[2].titulo, "Nombre");
    EXPECT_EQ(informe.Columnas[2].ancho, 20);  // the name, 40 characters, at most 20
    EXPECT_EQ(informe.Columnas[3].campo, "L1");
    EXPECT_EQ(informe.Columnas[8].campo, "L6");
    EXPECT_EQ(informe.Columnas[9].campo, "M1");
    EXPECT_EQ(informe.Columnas.back().campo, "V6");
    EXPECT_TRUE(std::all_of(informe.Columnas.begin() + 3, informe.Columnas.end(),
                            [](const TFormListasE::Columna& c) { return c.ancho == 2; }));
    EXPECT_TRUE(disp.ControlsDisabled());
    const auto paginas = informe.QR.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    const Lista luis = EnLinea(paginas[0], "Luis Gil");
    ASSERT_GE(luis.size(), 4u);
    EXPECT_EQ(Lista(luis.begin(), luis.begin() + 4), (Lista{"2", "LUIS", "Luis Gil", "D"}));
  }
  EXPECT_FALSE(disp.ControlsDisabled());
  EXPECT_EQ(disp.RecNo(), fila);

  // 7 days of 20 hours: every day-hour column is laid out.
  NumDias = 7;
  NumHoras = 20;
  {
    TFormListasE informe(InformeProfesores::Disponibilidad, a4, 0);
    EXPECT_EQ(informe.Columnas.size(), 3u + 140);
    EXPECT_EQ(informe.Tag, 0);
  }
  // The timetable figures: 7 characters from the fourth field on.
  TFormListasE cifras(InformeProfesores::Horarios, a4, 1);
  EXPECT_EQ(cifras.Cabecera.LabelTitulo->Texto, "Informe de horarios de profesores");
  ASSERT_EQ(cifras.Columnas.size(), 9u);
  EXPECT_EQ(cifras.Columnas[3].campo, "PUESTAS");
  EXPECT_EQ(cifras.Columnas[3].ancho, 7);
  EXPECT_EQ(cifras.Columnas[8].ancho, 7);
}

TEST_F(InformesDatos, LaListaDeConexionesSigueElTipoDeCadaConexion) {
  // Connection 1 normal, 2 flexible, 3 without lines; MAT is in 1 and in flexible 2.
  Asignaturas[lineaMat].NCON = 1;
  Asignaturas[lineaMat].NCONFLEX = 2;
  Asignaturas[lineaLen].NCON = 2;  // a normal number that is a flexible connection lists nothing
  Conexiones[1].Tipo = 0;
  Conexiones[2].Tipo = 1;
  Conexiones[3].Tipo = 0;
  EscribirTablaAsig();
  DataMod->TablaAsig.Close();
  plataforma::Tabla conex("Tempox", "conex.DBF");
  conex.Open();
  for (const char* n : {"001", "002", "003"}) {
    conex.Append();
    conex.FieldByName("ABREV").SetAsString(n);
    conex.Post();
  }
  conex.Close();

  TFormConexPrint informe(a4, 1);
  informe.AbrirTablas();
  const auto paginas = informe.QR.Maquetar();
  informe.CerrarTablas();
  ASSERT_EQ(paginas.size(), 1u);
  const PaginaInforme& p = paginas[0];
  EXPECT_EQ(Textos(p, "Conexiones").size(), 1u);
  EXPECT_EQ(Textos(p, "IES Prueba").size(), 1u);
  EXPECT_EQ(Textos(p, "Conexión nº:").size(), 2u);
  EXPECT_EQ(Textos(p, "Conexión flexible nº:").size(), 1u);
  // Headings of each connection, and MAT under both of its connections.
  EXPECT_EQ(Textos(p, "ConFlex").size(), 3u);
  EXPECT_EQ(Textos(p, "NivCon").size(), 3u);
  EXPECT_EQ(Textos(p, "MAT").size(), 2u);
  EXPECT_EQ(Textos(p, "LEN").size(), 0u);
  // In order: 001 with MAT, flexible 002 with MAT, 003 with nothing.
  const auto normales = Textos(p, "Conexión nº:");
  const double flexible = Textos(p, "Conexión flexible nº:").at(0)->rect.sup;
  const auto mats = Textos(p, "MAT");
  EXPECT_GT(mats[0]->rect.sup, normales[0]->rect.sup);
  EXPECT_LT(mats[0]->rect.sup, flexible);
  EXPECT_GT(mats[1]->rect.sup, flexible);
  EXPECT_LT(mats[1]->rect.sup, normales[1]->rect.sup);
  EXPECT_EQ(EnLinea(p, "Nº").front(), "Nº");

  // Without connections, no page.
  plataforma::Tabla vacia("Tempox", "conex.DBF");
  vacia.EmptyTable();
  TFormConexPrint sinConexiones(a4, 1);
  sinConexiones.AbrirTablas();
  EXPECT_TRUE(sinConexiones.QR.Maquetar().empty());
  sinConexiones.CerrarTablas();
}

TEST_F(InformesDatos, LaEstructuraDaUnaPaginaPorEntidadConSusLineas) {
  // MAT in A1 and A2; a third room without lines; a line of an unknown subject.
  std::strcpy(Asignaturas[lineaMat].AULA[0], "A1");
  std::strcpy(Asignaturas[lineaMat].AULA[1], "A2");
  std::strcpy(Asignaturas[lineaLen].AULA[0], "A2");
  const int a3 = Aula("A3");
  std::strcpy(FichasAulas[a3].NOMBRE, "Aula tres");
  const int otra = Linea(NombreAsig("XXX"), g1a, ana, a1, "1");
  std::strcpy(Asignaturas[otra].AULA[0], "A1");
  Asignaturas[otra].NCON = Asignaturas[otra].NCONFLEX = 29999;
  EscribirTablaAula();
  EscribirTablaNomAsg();
  EscribirTablaAsig();
  DataMod->TablaAsig.Close();
  // The subject name of that line is not in nomasg.
  {
    plataforma::Tabla nomasg("Tempox", "NomAsg.DBF");
    nomasg.Open();
    nomasg.SetIndexName("ABREV");
    ASSERT_TRUE(nomasg.FindKey({"XXX "}));
    nomasg.Delete();
    nomasg.Close();
  }

  {
    TFormEstructPr aulas(3, a4, 1);
    EXPECT_EQ(aulas.Cabecera.QRLabel1->Texto, "Lista de aulas");
    const auto paginas = aulas.QR.Maquetar();
    ASSERT_EQ(paginas.size(), 3u);  // one room a page, also the one without lines
    EXPECT_EQ(EnLinea(paginas[0], "A1").front(), "A1");
    EXPECT_FALSE(Textos(paginas[0], "Aula uno").empty());
    EXPECT_EQ(Textos(paginas[0], "A1 A2").size(), 1u);  // listed under its first room only
    EXPECT_EQ(Textos(paginas[0], "Matemáticas").size(), 1u);
    EXPECT_EQ(Textos(paginas[1], "A1 A2").size(), 0u);
    EXPECT_EQ(Textos(paginas[1], "1B").size(), 1u);
    EXPECT_EQ(Textos(paginas[2], "Aula tres").size(), 1u);
    EXPECT_EQ(Textos(paginas[2], "SesionesCon").size(), 1u);  // headings only
    EXPECT_EQ(Textos(paginas[2], "NConFlex").size(), 1u);
    // The line of the unknown subject prints, with an empty name (not the line before's).
    EXPECT_EQ(Textos(paginas[0], "1A").size(), 2u);
  }
  EXPECT_FALSE(Hay(TFormEstructPr(1, a4, 0).QR.Maquetar(), "Lista de grupos"));

  TFormEstructPr grupos(2, a4, 1);
  const auto paginas = grupos.QR.Maquetar();
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(Textos(paginas[0], "Lista de grupos").size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "M  ESO  1  A").size(), 1u);
  EXPECT_EQ(Textos(paginas[1], "M  ESO  1  B").size(), 1u);
  EXPECT_EQ(Textos(paginas[1], "IES Prueba").size(), 1u);
}

}  // namespace
