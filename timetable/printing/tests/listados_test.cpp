// The collective timetables, the subject timetable and the list reports laid out into
// pages: rows in the views' order with their sections, pages without room for a slot
// column, horarioasig.dbf with its lines, the teachers' and subject lines' columns, a
// session list and the preference count grid.
#include <gtest/gtest.h>

#include <algorithm>

#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/horario_asig.h"
#include "timetable/printing/horarios.h"
#include "timetable/printing/listas.h"
#include "timetable/printing/tests/impresion_prueba.h"

using plataforma::informe::ConfiguracionPagina;
using plataforma::informe::PaginaInforme;
using plataforma::informe::Pieza;

namespace {

class Listados : public EscuelaImpresion {
 protected:
  std::vector<PaginaInforme> Colectivo(const TEleccionHorario& e) {
    colectivo_ = std::make_unique<TFormHorarios>(1, e);
    if (!colectivo_->ConstruirInforme()) return {};
    return colectivo_->QR.Maquetar();
  }
  std::unique_ptr<TFormHorarios> colectivo_;
};

TEST_F(Listados, ElColectivoDeProfesoresSigueElOrdenDeLasVistasPorSecciones) {
  // The views show Luis before Ana.
  OrdenEntidades[0] = luis;
  OrdenEntidades[1] = ana;
  NumOrdenEntidades = 2;
  const std::vector<PaginaInforme> paginas = Colectivo(TEleccionHorario{});
  const TFormHorarios& f = *colectivo_;
  ASSERT_GE(f.ColumnasPagina, 1);
  const int secciones = (NumDias * NumHoras + f.ColumnasPagina - 1) / f.ColumnasPagina;
  EXPECT_EQ(f.NumSecciones, secciones);
  ASSERT_EQ(static_cast<int>(paginas.size()), secciones);

  const PaginaInforme& p = paginas[0];
  for (const char* texto : {"HORARIO x PROFESOR", "IES Prueba", "Temporix Q11", "P.: 1", " Lunes", " 1"})
    EXPECT_FALSE(Textos(p, texto).empty()) << texto;
  const std::vector<const Pieza*> luisGil = Textos(p, " Luis Gil"), anaRuiz = Textos(p, " Ana Ruiz");
  ASSERT_EQ(luisGil.size(), 1u);
  ASSERT_EQ(anaRuiz.size(), 1u);
  EXPECT_LT(luisGil[0]->rect.sup, anaRuiz[0]->rect.sup);
  // Ana's Monday mathematics in her band, in the first two slot columns.
  const std::vector<const Pieza*> mat = Textos(p, "MAT");
  ASSERT_EQ(mat.size(), 2u);
  const double x0 = plataforma::informe::MmAPixeles(10) + f.AnchoNombres + 2 + 5;
  EXPECT_DOUBLE_EQ(mat[0]->rect.izq, x0);
  EXPECT_DOUBLE_EQ(mat[1]->rect.izq, x0 + f.AnchoColumna);
  EXPECT_GT(mat[0]->rect.sup, anaRuiz[0]->rect.sup - 3);
  // Luis's Tuesday language lies on the page whose section holds Tuesday's first hour.
  const int seccionMartes = NumHoras / f.ColumnasPagina;
  EXPECT_EQ(Textos(paginas[seccionMartes], "LEN").size(), 1u);

  // Every later section starts a page with both bands again, headed by its own day.
  ASSERT_GE(paginas.size(), 2u);
  EXPECT_EQ(Textos(paginas[1], " Luis Gil").size(), 1u);
  const int dia = f.ColumnasPagina / NumHoras;
  EXPECT_FALSE(Textos(paginas[1], " " + std::string(NombresDias[dia])).empty());

  // The position range counts the entities of each section.
  TEleccionHorario segundo;
  segundo.HorarioDesde = segundo.HorarioHasta = 2;
  const std::vector<PaginaInforme> solo = Colectivo(segundo);
  ASSERT_FALSE(solo.empty());
  EXPECT_TRUE(Textos(solo[0], " Luis Gil").empty());
  EXPECT_EQ(Textos(solo[0], " Ana Ruiz").size(), 1u);
}

TEST_F(Listados, ElColectivoSinSitioSinHorasOSinEntidadesNoDivideNiLeeFuera) {
  OrdenEntidades[0] = ana;
  NumOrdenEntidades = 1;
  // A sheet narrower than the name column and one slot column.
  TEleccionHorario estrecha;
  estrecha.PapelAncho = 40;
  TFormHorarios sinSitio(1, estrecha);
  EXPECT_FALSE(sinSitio.ConstruirInforme());
  EXPECT_FALSE(sinSitio.Problema.empty());
  EXPECT_TRUE(sinSitio.QR.Maquetar().empty());

  // The first hour after the last.
  ConfCeldas[3].PrimeraHora = 5;
  ConfCeldas[3].UltimaHora = 2;
  TFormHorarios sinHoras(1, TEleccionHorario{});
  EXPECT_FALSE(sinHoras.ConstruirInforme());
  ConfCeldas[3].PrimeraHora = 1;
  ConfCeldas[3].UltimaHora = 99;

  // No entity: no page; an order entry outside the kind prints no band.
  NumOrdenEntidades = 0;
  EXPECT_TRUE(Colectivo(TEleccionHorario{}).empty());
  EXPECT_EQ(ConfCeldas[3].UltimaHora, NumHoras);  // lowered, and left so
  OrdenEntidades[0] = 500;
  OrdenEntidades[1] = ana;
  NumOrdenEntidades = 2;
  const std::vector<PaginaInforme> paginas = Colectivo(TEleccionHorario{});
  ASSERT_FALSE(paginas.empty());
  EXPECT_EQ(Textos(paginas[0], " Ana Ruiz").size(), 1u);
}

TEST_F(Listados, ElHorarioDeUnaAsignaturaEscribeSusLineasPorHoraYDia) {
  // A second group takes mathematics on Monday's first hour, with no room.
  const int otra = Linea(mat, g1b, luis, kNinguno, "1");
  Asignaturas[otra].NCON = Asignaturas[otra].NCONFLEX = kNinguno;
  SesionDe(otra, 1, 0, 0);
  EXPECT_EQ(EscribirHorarioAsig(kNinguno), -1);
  ASSERT_EQ(EscribirHorarioAsig(mat), 2);
  EXPECT_TRUE(std::filesystem::exists(inicio_ / "horarioasig.dbf"));

  TFormHorarioPorAsig informe("Matemáticas", 2);
  plataforma::Tabla& t = informe.Table1;
  ASSERT_EQ(t.RecordCount(), NumHoras);  // a row per hour
  t.First();
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 0);
  EXPECT_EQ(t.FieldByName("Hora").AsString(), "1");
  EXPECT_EQ(t.FieldByName("Dia1").AsString(), "Ana Ruiz (1A-A1)\r\nLuis Gil (1B)\r\n");
  t.Next();
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 2);
  EXPECT_EQ(t.FieldByName("Dia1").AsString(), "Ana Ruiz (1A-A1)\r\n");
  EXPECT_EQ(t.FieldByName("Dia2").AsString(), "");
  t.Next();
  t.Next();
  EXPECT_EQ(t.FieldByName("Dia3").AsString(), "Ana Ruiz (1A-A1)\r\n");

  EXPECT_DOUBLE_EQ(informe.BandaDetalle->Alto, 21);
  EXPECT_EQ(informe.LabelsDia.size(), static_cast<std::size_t>(NumDias));
  const std::vector<PaginaInforme> paginas = informe.QR.Maquetar();
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "HORARIO - Matemáticas").size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "Ana Ruiz (1A-A1)\r\nLuis Gil (1B)\r\n").size(), 1u);
}

TEST_F(Listados, LasListasDeTablasLlevanSusColumnasYVuelvenALaFila) {
  struct Caso {
    TipoLista tipo;
    TwwTable* tabla;
    std::vector<std::string> campos;
    std::vector<int> anchos;
    std::vector<std::string> titulos;
    const char* titulo;
  };
  // The lines' table with the settings its grid puts on the fields (in the stored order).
  EscribirTablaAsig();
  DataMod->TablaAsig.Open();
  DataMod->TablaAsig.AjustarCampos();
  const Caso casos[] = {
      {TipoLista::Prof, &DataMod->TablaProf,
       {"ABREV", "NOMBRE", "MAXHDIA", "MINHDIA", "PREF", "N", "DEPART"},
       {4, 40, 10, 10, 30, 10, 40},
       {"Abrev", "Nombre", "MaxHDia", "MinHDia", "Preferencias", "Nº", "DEPART"},
       "Lista de profesores"},
      {TipoLista::Asig, &DataMod->TablaAsig,
       {"N", "ASIG", "GRUP", "PROF", "AULA0", "AULA1", "ACTIV", "NALUM", "NHORAS", "SESI", "TIPO", "NCON",
        "SESICON", "NCONFLEX", "NIVELCON", "EDIFICIO"},
       {4, 6, 6, 6, 6, 6, 4, 4, 3, 8, 4, 4, 8, 4, 4, 3},
       {"Nº", "Asig.", "Grupo", "Prof.", "Aula1", "Aula2", "Activ.", "Alum", "Horas", "Sesiones", "Tipo", "Conex",
        "SesionesCon", "ConexFlex", "NivelConFlex", "Edif"},
       "Lista de asignaturas"},
  };
  const ConfiguracionPagina a4{};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    TwwTable& tabla = *c.tabla;
    if (!tabla.Active()) tabla.Open();
    tabla.SetIndexName("N");
    tabla.Last();
    const int fila = tabla.RecNo();
    {
      TFormListas lista(c.tipo, tabla, a4, 1);
      std::vector<std::string> campos, titulos;
      std::vector<int> anchos;
      for (const TFormListas::Columna& col : lista.Columnas) {
        campos.push_back(col.campo);
        anchos.push_back(col.ancho);
        titulos.push_back(col.titulo);
      }
      EXPECT_EQ(campos, c.campos);
      EXPECT_EQ(anchos, c.anchos);
      EXPECT_EQ(titulos, c.titulos);
      EXPECT_TRUE(tabla.ControlsDisabled());
      const std::vector<PaginaInforme> paginas = lista.QR.Maquetar();
      ASSERT_EQ(paginas.size(), 1u);
      EXPECT_EQ(Textos(paginas[0], c.titulo).size(), 1u);
      EXPECT_EQ(Textos(paginas[0], "IES Prueba").size(), 1u);
    }
    EXPECT_FALSE(tabla.ControlsDisabled());
    EXPECT_EQ(tabla.RecNo(), fila);
  }
  // The teacher rows themselves.
  TFormListas profesores(TipoLista::Prof, DataMod->TablaProf, a4, 1);
  const std::vector<PaginaInforme> paginas = profesores.QR.Maquetar();
  EXPECT_EQ(Textos(paginas[0], "Ana Ruiz").size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "Ciencias").size(), 1u);

  // Only the first "~" of a label goes.
  EXPECT_EQ(TituloColumnaLista("X", "Nº~Alum~b"), "NºAlum~b");
}

TEST_F(Listados, LaListaDeSesionesEsLaUltimaMostradaYSinClaveNoHayNada) {
  plataforma::Tabla& fijas = DataMod->TablaFijas;
  fijas.Open();
  fijas.Append();
  fijas.FieldByName("NUM").SetAsInteger(1);
  fijas.FieldByName("ASIG").SetAsString("MAT");
  fijas.FieldByName("DIAHORA").SetAsString("Lunes (1)");
  fijas.Post();
  fijas.Close();

  const ConfiguracionPagina a4{};
  {
    TFormListasd lista("fijas", a4, 1);
    ASSERT_EQ(lista.Tabla, &DataMod->TablaFijas);
    EXPECT_EQ(lista.Tag, 1);
    EXPECT_EQ(lista.Cabecera.LabelTitulo->Texto, "Sesiones fijadas");
    ASSERT_EQ(lista.Titulos.size(), 14u);
    EXPECT_EQ(lista.Titulos[3]->Texto, "Prof.\nReasig");
    EXPECT_EQ(lista.Titulos[13]->Texto, "Día (Hora)");
    const std::vector<PaginaInforme> paginas = lista.QR.Maquetar();
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Textos(paginas[0], "MAT").size(), 1u);
    EXPECT_EQ(Textos(paginas[0], "Lunes (1)").size(), 1u);
  }
  EXPECT_FALSE(DataMod->TablaFijas.Active());  // opened for the list only
  EXPECT_TRUE(TFormListasd("noalter", a4, 1).QR.Maquetar().empty());  // an empty list prints no page
  TFormListasd ninguna("", a4, 1);
  EXPECT_EQ(ninguna.Tabla, nullptr);
  EXPECT_EQ(ninguna.Tag, 0);
}

TEST_F(Listados, ElRecuentoDePreferenciasImprimeHastaLaUltimaFilaConTexto) {
  // The count of a week of 5 days and 6 hours: 11 columns, the pairs' second column hidden.
  TRejillaTexto r;
  r.anchos.assign(11, 0);
  r.anchos[0] = 40;
  for (int d = 0; d < 5; ++d) r.anchos[1 + 2 * d] = 30;
  r.celdas.assign(11, std::vector<std::string>(11));
  r.celdas[0][1] = "Lunes";
  r.celdas[1][0] = "Hora";
  for (int c = 1; c < 11; ++c) r.celdas[2][c] = ".p/xz";
  for (int h = 0; h < 6; ++h) r.celdas[3 + h][0] = std::to_string(h + 1);
  r.celdas[10][3] = "text below the last row";
  TFormListasb informe(&r, ConfiguracionPagina{}, 1);
  EXPECT_EQ(informe.UltimaFila, 8);
  ASSERT_EQ(informe.Datos.size(), 11u);
  EXPECT_DOUBLE_EQ(informe.Datos[2]->Ancho, 3);
  const std::vector<PaginaInforme> paginas = informe.QR.Maquetar();
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(informe.QR.NumeroDetalle(), 8);
  EXPECT_EQ(Textos(paginas[0], "Recuento de preferencias").size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "Lunes").size(), 1u);
  EXPECT_EQ(Textos(paginas[0], "6").size(), 1u);
  EXPECT_TRUE(Textos(paginas[0], "text below the last row").empty());
  EXPECT_EQ(TFormListasb(nullptr, ConfiguracionPagina{}, 1).Tag, 0);
}

}  // namespace
