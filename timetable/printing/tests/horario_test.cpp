// The individual timetable report laid out into pages: the header of a teacher's
// timetable, the cell texts in their places, a two-hour session in one box, the selection
// of the records, one timetable per sheet, page columns, the subject list and comments, a
// group's header, pages without room for a column, and the line of a break.
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>

#include "timetable/model/comentarios.h"
#include "timetable/model/medidas.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/horarios.h"
#include "timetable/printing/tests/impresion_prueba.h"

using plataforma::informe::MmAPixeles;
using plataforma::informe::PaginaInforme;
using plataforma::informe::Pieza;

namespace {

class Horario : public EscuelaImpresion {};

TEST_F(Horario, ElHorarioDeUnProfesorLlevaSuCabeceraYSusSesionesEnSuSitio) {
  TEleccionHorario e;
  e.AbrevHorarios = ListaAbreviaturas("ANA");
  const std::vector<PaginaInforme> paginas = Maquetar(1, e);
  ASSERT_EQ(paginas.size(), 1u);
  const PaginaInforme& p = paginas[0];
  for (const char* texto : {"Temporix Q11", "IES Prueba", "HORARIO - PROFESOR", "P.: 1", "Nº 1", "Ana Ruiz",
                            "Departamento: Ciencias", " Lunes", " Viernes", " 1", " 6"})
    EXPECT_EQ(Textos(p, texto).size(), 1u) << texto;
  EXPECT_TRUE(Textos(p, "LUIS").empty());
  // The school's name where the default header puts it.
  const double margen = MmAPixeles(10);
  EXPECT_DOUBLE_EQ(Textos(p, "IES Prueba")[0]->rect.izq, margen + 120);
  EXPECT_DOUBLE_EQ(Textos(p, "HORARIO - PROFESOR")[0]->rect.sup, margen + 20);

  // Mathematics once in the two-hour box on Monday and once on Wednesday, fourth hour.
  const TFormHorario& f = F();
  const double x0 = margen + f.AnchoColumnaHoras + 2;
  const double fila0 = margen + f.DetailBand->Alto;
  const double franja = 24 * 2 + 4;
  const std::vector<const Pieza*> mat = Textos(p, "MAT");
  ASSERT_EQ(mat.size(), 2u);
  EXPECT_DOUBLE_EQ(mat[0]->rect.izq, x0 + 5);
  EXPECT_DOUBLE_EQ(mat[0]->rect.sup, fila0 + 4);
  EXPECT_DOUBLE_EQ(mat[1]->rect.izq, x0 + 2 * 96 + 5);
  EXPECT_DOUBLE_EQ(mat[1]->rect.sup, fila0 + 3 * franja + 4);
  EXPECT_EQ(Textos(p, "ANA").size(), 3u);  // the header's code and the teacher element of both cells
  const std::vector<const Pieza*> grupo = Textos(p, "1A");
  ASSERT_EQ(grupo.size(), 2u);
  EXPECT_DOUBLE_EQ(grupo[0]->rect.izq, x0 + 5 + 60);
  EXPECT_DOUBLE_EQ(grupo[0]->rect.sup, fila0 + 4);

  // Monday's cell of the first hour has no bottom frame, the second hour's no top frame
  // and begins 5 pixels higher; the third hour's cell is boxed on its own.
  const std::vector<const Pieza*> lunes = De(p, f.MarcosDia[0]);
  ASSERT_EQ(lunes.size(), 6u);
  EXPECT_TRUE(lunes[0]->marco.arriba);
  EXPECT_FALSE(lunes[0]->marco.abajo);
  EXPECT_DOUBLE_EQ(lunes[0]->rect.alto, franja);
  EXPECT_FALSE(lunes[1]->marco.arriba);
  EXPECT_TRUE(lunes[1]->marco.abajo);
  EXPECT_DOUBLE_EQ(lunes[1]->rect.sup, fila0 + franja - 5);
  EXPECT_TRUE(lunes[2]->marco.arriba && lunes[2]->marco.abajo);

  // In colour, the subject's colours; a draft prints black on white.
  EXPECT_EQ(mat[0]->fuente.color, 0x0000FFu);
  ConfCeldas[2].Opciones[kCBBorrador] = 1;
  EXPECT_EQ(Textos(Maquetar(1, e)[0], "MAT")[0]->fuente.color, 0u);
}

TEST_F(Horario, CadaHorarioEnSuHojaOVariosPorHojaYEnColumnas) {
  TEleccionHorario todos;
  std::vector<PaginaInforme> paginas = Maquetar(1, todos);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "Nº 2").size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "LEN").size(), 1u);

  ConfCeldas[2].Opciones[kCBUnoSolo] = 1;
  paginas = Maquetar(1, todos);
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_EQ(Textos(paginas[1], "Luis Gil").size(), 1u);
  EXPECT_EQ(Textos(paginas[1], "P.: 2").size(), 1u);

  // Two columns on an A4 sheet: one timetable in each, and only the days that fit.
  todos.PapelColumnas = 2;
  paginas = Maquetar(1, todos);
  ASSERT_EQ(paginas.size(), 1u);
  const double columna = (MmAPixeles(210) - 2 * MmAPixeles(10) - MmAPixeles(5)) / 2;
  EXPECT_EQ(F().AnchoColumnaPagina, static_cast<int>(columna));
  ASSERT_EQ(Textos(paginas[0], "Luis Gil").size(), 1u);
  EXPECT_DOUBLE_EQ(Textos(paginas[0], "Luis Gil")[0]->rect.izq, MmAPixeles(10) + columna + MmAPixeles(5) + 130);
  const int caben = static_cast<int>((F().AnchoColumnaPagina - F().AnchoColumnaHoras - 2) / 96);
  ASSERT_GE(caben, 1);
  ASSERT_LT(caben, 5);
  EXPECT_EQ(Textos(paginas[0], std::string(" ") + NombresDias[caben - 1]).size(), 2u);
  EXPECT_TRUE(Textos(paginas[0], std::string(" ") + NombresDias[caben]).empty());
  EXPECT_EQ(F().MarcosDia[caben], nullptr);
}

TEST_F(Horario, LaSeleccionDecideLaPrimeraReglaQueSeAplica) {
  TEleccionHorario actual, rango, lista, departamento;
  actual.SoloHorarioActual = 1;
  actual.AbrevActual = "LUIS";
  actual.HorarioDesde = actual.HorarioHasta = 1;
  rango.HorarioDesde = 2;
  rango.HorarioHasta = 3;
  rango.AbrevHorarios = ",ANA,";
  lista.AbrevHorarios = ListaAbreviaturas("ANA, LUIS  ");
  lista.DepartImprimir = "Otro";
  departamento.DepartImprimir = "ciencias";
  departamento.HorarioDesde = 3;  // without its end the range is not used
  struct Caso {
    const TEleccionHorario& e;
    const char* abrev;
    int ordinal;
    const char* depart;
    bool profesor, imprime;
  } casos[] = {
      {actual, "LUIS", 5, "", true, true},       {actual, "ANA", 1, "", true, false},
      {actual, "*", 1, "", true, false},         {rango, "LUIS", 2, "", true, true},
      {rango, "ANA", 1, "", true, false},        {lista, "ANA", 9, "", true, true},
      {lista, "LUIS", 9, "", true, false},       {lista, " LUIS", 9, "", true, true},
      {departamento, "ANA", 1, "CIENCIAS", true, true}, {departamento, "LUIS", 1, "Letras", true, false},
      {departamento, "1A", 1, "Letras", false, true},   {TEleccionHorario{}, "*X", 1, "", true, false},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(HorarioSeleccionado(c.e, c.abrev, c.ordinal, c.depart, c.profesor), c.imprime)
        << c.abrev << " " << c.ordinal;
  EXPECT_EQ(lista.AbrevHorarios, ",ANA, LUIS,");
  EXPECT_EQ(ListaAbreviaturas("   "), "");

  // Through the report: a range counts every record of the table.
  TEleccionHorario segundo;
  segundo.HorarioDesde = segundo.HorarioHasta = 2;
  const std::vector<PaginaInforme> paginas = Maquetar(1, segundo);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "Luis Gil").size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "Nº 1").size(), 1u);
  EXPECT_TRUE(Textos(paginas[0], "Ana Ruiz").empty());
}

TEST_F(Horario, ListaDeAsignaturasYComentarios) {
  std::strcpy(ComentarioActual, "Tutora de 1A   ");
  GuardarComentario(FichasProfesores, ana);
  ConfCeldas[2].Opciones[kCBListaProf] = 1;
  ConfCeldas[2].Opciones[kCBComentarios] = 1;
  TEleccionHorario e;
  e.AbrevHorarios = ",ANA,";
  const std::vector<PaginaInforme> paginas = Maquetar(1, e);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "Tutora de 1A").size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "Matemáticas").size(), 1u);  // one row for the line's three hours
  EXPECT_EQ(F().FilasListaAsig, 1);
  EXPECT_EQ(F().ListasAsig[2][0], "1A");
  EXPECT_EQ(F().ListasAsig[3][0], "");  // no teacher column in a teacher's timetable
  const Pieza* fila = Textos(paginas[0], "Matemáticas")[0];
  const Pieza* comentario = Textos(paginas[0], "Tutora de 1A")[0];
  EXPECT_GT(fila->rect.sup, comentario->rect.sup);

  // A room prints every session in every cell: no joined boxes.
  const std::vector<PaginaInforme> aulas = Maquetar(3, TEleccionHorario{});
  ASSERT_EQ(aulas.size(), 1u);
  EXPECT_EQ(Textos(aulas[0], "MAT").size(), 3u);
}

TEST_F(Horario, LaCabeceraDeUnGrupoNombraASuTutor) {
  TEleccionHorario e;
  e.AbrevHorarios = ",1A,";
  const std::vector<PaginaInforme> paginas = Maquetar(2, e);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "Tutor: Ana Ruiz").size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "M - ESO - 1 - A").size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "HORARIO - GRUPO").size(), 1u);
  EXPECT_TRUE(Textos(paginas[0], "Departamento: Ciencias").empty());
}

TEST_F(Horario, UnaHojaSinSitioParaUnaColumnaSeRechazaYElInformeNoDivideEntreCero) {
  TEleccionHorario bien, sinColumnas, media, estrecha, baja;
  sinColumnas.PapelColumnas = 0;
  media.PapelColumnas = 0.5;
  estrecha.MargenIzquierdo = estrecha.MargenDerecho = 105;
  baja.MargenSuperior = 300;
  EXPECT_EQ(ProblemaPagina(bien), "");
  for (const TEleccionHorario* e : {&sinColumnas, &media, &estrecha, &baja}) EXPECT_NE(ProblemaPagina(*e), "");

  // Laid out all the same, a sheet asked for with no column has one.
  const std::vector<PaginaInforme> paginas = Maquetar(1, sinColumnas);
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(F().AnchoColumnaPagina, static_cast<int>(MmAPixeles(210) - 2 * MmAPixeles(10)));
}

TEST_F(Horario, ElUltimoTramoSeImprimeConYSinRecreoYConMediasHoras) {
  // Luis on Friday, sixth hour: the last hour of the day, after a break at the third.
  SesionDe(lineaLen, 1, 4, 5);
  struct Caso {
    int corte, medias;
  } casos[] = {{0, 0}, {3, 0}, {3, 1}};
  for (const Caso& c : casos) {
    Corte1 = c.corte;
    UsarMediasHoras = c.medias;
    ReconstruirBandas();
    TEleccionHorario e;
    e.AbrevHorarios = ListaAbreviaturas("LUIS");
    const std::vector<PaginaInforme> paginas = Maquetar(1, e);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Textos(paginas[0], " 6").size(), 1u) << c.corte << " " << c.medias;
    EXPECT_EQ(Textos(paginas[0], "LEN").size(), 2u) << c.corte << " " << c.medias;
  }
  Corte1 = 0;
  UsarMediasHoras = 0;
  ReconstruirBandas();
}

// Whether some pixel row between y0 and y1 is dark from x0 to x1 (or, across, some
// pixel column between x0 and x1 from y0 to y1).
bool LineaOscura(const QImage& imagen, double x0, double x1, double y0, double y1, bool horizontal) {
  auto oscuro = [&](int x, int y) { return qGray(imagen.pixel(x, y)) < 128; };
  const int desde = static_cast<int>(std::floor(horizontal ? y0 : x0)), hasta = static_cast<int>(std::ceil(horizontal ? y1 : x1));
  const int a = static_cast<int>(std::ceil(horizontal ? x0 : y0)), b = static_cast<int>(std::floor(horizontal ? x1 : y1));
  for (int k = desde; k < hasta; ++k) {
    bool todo = true;
    for (int t = a; t < b && todo; ++t) todo = horizontal ? oscuro(t, k) : oscuro(k, t);
    if (todo) return true;
  }
  return false;
}

TEST_F(Horario, ElRecreoSeDibujaComoEnPantallaBajoSuHoraOTrasSuColumna) {
  // A break after the third hour; Ana's timetable and the teachers side by side.
  Corte1 = 3;
  ReconstruirBandas();
  OrdenEntidades[0] = ana;
  OrdenEntidades[1] = luis;
  NumOrdenEntidades = 2;
  TEleccionHorario e;
  e.AbrevHorarios = ListaAbreviaturas("ANA");
  for (const int lineas : {1, 0}) {
    SCOPED_TRACE(lineas);
    ConfCeldas[2].Opciones[kCBLineas] = ConfCeldas[3].Opciones[kCBLineas] = static_cast<std::uint8_t>(lineas);

    // One line under the third hour's cells, joining the days; the other hours' cells
    // are boxed apart.
    const std::vector<PaginaInforme> paginas = Maquetar(1, e);
    ASSERT_EQ(paginas.size(), 1u);
    const QImage imagen = plataforma::informe::ImagenPagina(paginas[0]);
    const std::vector<const Pieza*> lunes = De(paginas[0], F().MarcosDia[0]), viernes = De(paginas[0], F().MarcosDia[4]);
    ASSERT_EQ(lunes.size(), 6u);
    ASSERT_EQ(viernes.size(), 6u);
    for (int hora = 1; hora < 6; ++hora) {
      const double abajo = lunes[hora]->rect.Inf();
      EXPECT_EQ(LineaOscura(imagen, lunes[hora]->rect.izq, viernes[hora]->rect.Der(), abajo - 3, abajo + 1, true),
                lineas && hora == 2)
          << hora + 1;
    }

    // Teachers side by side: a line down the gap after Monday's third hour.
    TFormHorarios colectivo(1, TEleccionHorario{});
    ASSERT_TRUE(colectivo.ConstruirInforme());
    ASSERT_GE(colectivo.ColumnasPagina, 5);
    const std::vector<PaginaInforme> todos = colectivo.QR.Maquetar();
    ASSERT_FALSE(todos.empty());
    const QImage hoja = plataforma::informe::ImagenPagina(todos[0]);
    for (int c = 0; c < 5; ++c) {
      const std::vector<const Pieza*> celdas = De(todos[0], colectivo.Columnas[c].Marcos[0]);
      ASSERT_EQ(celdas.size(), 2u);  // Ana and Luis
      const double x = celdas[0]->rect.Der();
      EXPECT_EQ(LineaOscura(hoja, x - 1, x + 3, celdas[0]->rect.sup - 2, celdas[1]->rect.Inf() + 1, false),
                lineas && c == 2)
          << c + 1;
    }
  }
}

}  // namespace
