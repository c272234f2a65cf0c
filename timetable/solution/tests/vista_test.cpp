// The views: cell coordinates, selection, the row order of the all-timetables views, the
// entity a table row stands for and the summary line.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dbase/dbase.h"
#include "platform/tests/carpeta_temporal.h"
#include "timetable/solution/resumen.h"
#include "timetable/solution/tests/escuela_solucion.h"

using Vistas = EscuelaSolucion;

TEST_F(Vistas, UnaCeldaEsDiaHoraYEntidadConPrimeraYUltimaHora) {
  for (int v = 0; v < kVistasConf; ++v) {
    ConfCeldas[v].PrimeraHora = 2;
    ConfCeldas[v].UltimaHora = 5;
  }
  OrdenEntidades[0] = luis;
  OrdenEntidades[1] = ana;
  NumOrdenEntidades = 2;
  TEstadoVista uno = Vista(kVistaProfesor, ana);
  TEstadoVista todos = Vista(kVistaProfesores);
  EXPECT_EQ(uno.ColumnasHora, 4);
  EXPECT_EQ(uno.NumColumnasVista, NumDias + 1);
  EXPECT_EQ(uno.NumFilasVista, 5);
  EXPECT_EQ(todos.NumColumnasVista, 4 * NumDias + 1);
  EXPECT_EQ(todos.NumFilasVista, 3);

  struct Caso {
    const TEstadoVista* estado;
    int c, r, dia, hora, entidad;
  } casos[] = {
      {&uno, 1, 1, 0, 1, ana},      // the first row is the first hour shown
      {&uno, 3, 4, 2, 4, ana},      // the last hour shown
      {&todos, 1, 1, 0, 1, luis},   // the row order, not the index order
      {&todos, 4, 2, 0, 4, ana},
      {&todos, 5, 2, 1, 1, ana},    // the next day starts after ColumnasHora columns
      {&todos, 20, 1, 4, 4, luis},
  };
  for (const Caso& k : casos) {
    const TCeldaVista celda = PosicionCelda(*k.estado, k.c, k.r);
    EXPECT_EQ(celda.dia, k.dia) << k.c << "," << k.r;
    EXPECT_EQ(celda.hora, k.hora) << k.c << "," << k.r;
    EXPECT_EQ(celda.entidad, k.entidad) << k.c << "," << k.r;
  }
  // A row beyond the order stands for no entity.
  EXPECT_EQ(PosicionCelda(todos, 1, 3).entidad, -1);
}

TEST_F(Vistas, LaCeldaDeUnaOrdenSoloValeDentroDeLosDatos) {
  ConfCeldas[2].PrimeraHora = 2;
  ConfCeldas[2].UltimaHora = 5;
  TEstadoVista e = Vista(kVistaProfesor, luis);
  int dia = -1, franja = -1, entidad = -1;
  ASSERT_TRUE(CeldaSeleccionadaEn(e, 2, 3, dia, franja, entidad));
  EXPECT_EQ(dia, 1);
  EXPECT_EQ(franja, 2 * 3);
  EXPECT_EQ(entidad, luis);
  EXPECT_FALSE(CeldaSeleccionadaEn(e, 2, 5, dia, franja, entidad));            // hour 6 is not shown
  EXPECT_FALSE(CeldaSeleccionadaEn(e, NumDias + 1, 1, dia, franja, entidad));  // no sixth day
  e.EntidadVista = NumProfesores;
  EXPECT_FALSE(CeldaSeleccionadaEn(e, 1, 1, dia, franja, entidad));
  e.EntidadVista = luis;
  FichasProfesores[luis].Indice = kNinguno;
  EXPECT_FALSE(CeldaSeleccionadaEn(e, 1, 1, dia, franja, entidad));
  FichasProfesores[luis].Indice = luis;
  // With half hours the selected half is part of the slot.
  UsarMediasHoras = 1;
  e.Seleccion().MitadSeleccionada = 1;
  ASSERT_TRUE(CeldaSeleccionadaEn(e, 1, 1, dia, franja, entidad));
  EXPECT_EQ(franja, 2 * 1 + 1);
}

TEST_F(Vistas, SeleccionarUnaCeldaTomaLaSesionDeSuMitad) {
  const int s = SesionDe(lineaMat, 1, 1, 2);  // Tuesday, third hour
  OrdenEntidades[0] = g1b;
  OrdenEntidades[1] = g1a;
  NumOrdenEntidades = 2;
  TEstadoVista todos = Vista(kVistaGrupos);
  // Column 2 + 3 = Tuesday's third hour; row 2 = 1A.
  ASSERT_TRUE(SeleccionarCelda(todos, NumHoras + 3, 2, 1));
  const TSeleccionCelda& sel = todos.Seleccion();
  EXPECT_EQ(sel.DiaSeleccionado, 1);
  EXPECT_EQ(sel.FranjaSeleccionada, 4);
  EXPECT_EQ(sel.EntidadSeleccionada, g1a);
  EXPECT_EQ(todos.EntidadVista, g1a);
  // A whole-hour unit fills both halves.
  EXPECT_EQ(sel.SesionSeleccionada, s);
  ASSERT_TRUE(SeleccionarCelda(todos, NumHoras + 3, 1, 0));
  EXPECT_EQ(todos.Seleccion().SesionSeleccionada, -1);  // 1B has nothing there
  // The header row counts as the first row.
  ASSERT_TRUE(SeleccionarCelda(todos, 0, 0, 0));
  EXPECT_EQ(todos.Seleccion().EntidadSeleccionada, g1b);
  EXPECT_EQ(todos.Seleccion().DiaSeleccionado, 0);
  // An entity out of range is refused.
  OrdenEntidades[1] = NumGrupos + 3;
  EXPECT_FALSE(SeleccionarCelda(todos, 1, 2, 0));
  EXPECT_EQ(todos.EntidadVista, NumGrupos - 1);
}

TEST_F(Vistas, LasFlechasConMediasHorasRecorrenLasMitades) {
  UsarMediasHoras = 1;
  TEstadoVista e = Vista(kVistaGrupo);
  int& mitad = e.Seleccion().MitadSeleccionada;
  // The grid's own move follows from the row given back: one up for the up arrow, one
  // down for the down arrow. Down on an upper half selects its lower half, same row.
  EXPECT_EQ(MoverMitad(e, false, 3) + 1, 3);
  EXPECT_EQ(mitad, 1);
  // The next down moves on to the upper half of the next hour.
  EXPECT_EQ(MoverMitad(e, false, 3) + 1, 4);
  EXPECT_EQ(mitad, 0);
  // Up from an upper half goes to the lower half of the hour above.
  EXPECT_EQ(MoverMitad(e, true, 4) - 1, 3);
  EXPECT_EQ(mitad, 1);
  // Up from a lower half stays on the hour, upper half.
  EXPECT_EQ(MoverMitad(e, true, 3) - 1, 3);
  EXPECT_EQ(mitad, 0);
}

class TablaEntidades : public Vistas {
 protected:
  void SetUp() override {
    Vistas::SetUp();
    plataforma::DefinirBasedatos("PRUEBASOL", carpeta.Ruta().string());
    tabla.DatabaseName = "PRUEBASOL";
    tabla.TableName = "prof.dbf";
    tabla.FieldDefs = {{"ID", plataforma::TipoCampo::SmallInt}, {"ABREV", plataforma::TipoCampo::String, 4}};
    tabla.CreateTable();
    tabla.Open();
  }
  void Fila(int id, const char* abrev) {
    tabla.Append();
    tabla.FieldByName("ID").SetAsInteger(id);
    tabla.FieldByName("ABREV").SetAsString(abrev);
    tabla.Post();
  }
  plataforma::pruebas::CarpetaTemporal carpeta;
  plataforma::Tabla tabla;
};

TEST_F(TablaEntidades, ElOrdenSigueLaTablaSinElAsteriscoYVuelveASuFila) {
  Fila(luis, "LUIS");
  Fila(kVarios, "*");
  Fila(ana, "ANA");
  tabla.First();
  tabla.Next();
  ConstruirOrdenEntidades(tabla, 2);
  EXPECT_EQ(NumOrdenEntidades, 2);
  EXPECT_EQ(OrdenEntidades[0], luis);
  EXPECT_EQ(OrdenEntidades[1], ana);
  EXPECT_EQ(OrdenEntidades[2], -1);
  EXPECT_EQ(tabla.FieldByName("ABREV").AsString(), "*");
  // Groups take every row.
  ConstruirOrdenEntidades(tabla, 1);
  EXPECT_EQ(NumOrdenEntidades, 2);  // the "*" row's ID is no model index
}

TEST_F(TablaEntidades, LaFilaDelAsteriscoPasaALaSiguienteOALaAnterior) {
  Fila(luis, "LUIS");
  Fila(kVarios, "*");
  Fila(ana, "ANA");
  tabla.First();
  tabla.Next();
  EXPECT_EQ(EntidadDeFila(tabla, 2), ana);
  EXPECT_EQ(tabla.FieldByName("ABREV").AsString(), "ANA");
  // With "*" after it too, the previous row.
  tabla.Append();
  tabla.FieldByName("ABREV").SetAsString("*");
  tabla.Post();
  tabla.Last();
  EXPECT_EQ(EntidadDeFila(tabla, 2), ana);
  tabla.First();
  tabla.Next();
  tabla.Edit();
  tabla.FieldByName("ABREV").SetAsString("NADIE");
  tabla.Post();
  EXPECT_EQ(EntidadDeFila(tabla, 2), 0);  // a code of no teacher
}

TEST_F(Vistas, ElResumenDeUnProfesorCuentaHorasHuecosYReasignadas) {
  SesionDe(lineaMat, 1, 0, 0);  // Monday 1st and 3rd hour: one gap
  SesionDe(lineaMat, 1, 0, 2);
  const int otra = SesionDe(lineaMat, 1, -1, -1);
  // A session of Ana's given to Luis counts as reassigned, unhalved.
  Sesiones[otra].ProfesorReasignado = luis;
  int permanencia = -1, huecos = -1, sinPoner = -1, puestas = -1;
  ContarHorasEntidad(FichasProfesores, ana, permanencia, huecos, sinPoner, puestas);
  EXPECT_EQ(puestas, 4);
  EXPECT_EQ(huecos, 2);
  EXPECT_EQ(permanencia, 6);
  EXPECT_EQ(sinPoner, 6 - 4);
  EXPECT_EQ(TextoResumenHorario(FichasProfesores, ana, false),
            "Profesor: Ana Ruiz\nPuestas: 2.0    Sin poner: 1.0 \nHuecos: 1.0    Reasig : 1.0 \nPermanencia: 3.0 ");
  EXPECT_EQ(TextoResumenHorario(FichasProfesores, ana, true),
            "Profesor: Ana Ruiz\nPuestas: 2.0    Sin poner :1.0 \nHuecos: 1.0    Reasig : 1.0 \nPermanencia :3.0 \n");
  EXPECT_EQ(TextoResumenHorario(FichasGrupos, g1a, false), "Grupo: 1A\nPuestas: 2.0 \nSin poner: 1.0 \nReasig: 0.0 ");
  EXPECT_EQ(TextoResumenHorario(FichasAulas, a1, true), "Aula: A1\nPuestas: 2.0 \nSin poner: 1.0 \nReasig: 0.0 ");
  // A break between the two hours ends the band: no gap, the span is the two hours.
  Corte1 = 2;
  ReconstruirBandas();
  ContarHorasEntidad(FichasProfesores, ana, permanencia, huecos, sinPoner, puestas);
  EXPECT_EQ(huecos, 0);
  EXPECT_EQ(permanencia, 4);
  // A free record shows zeros.
  FichasProfesores[luis].Indice = kNinguno;
  EXPECT_EQ(TextoResumenHorario(FichasProfesores, luis, false).find("Puestas: 0.0"), 19u);
}
