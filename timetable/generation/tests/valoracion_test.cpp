#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>

#include "timetable/generation/tests/generacion.h"

namespace {

using Valoracion = Generacion;

TEST_F(Valoracion, CifrasDeUnHorarioHechoAMano) {
  const int g = G("1A"), p = P("P1");
  char* patron = FichasProfesores[p].CuadroHorario;
  std::memset(patron + Casilla(0, 2), 'x', 2);
  std::memset(patron + Casilla(1, 4), 'p', 2);
  const int linea = L(NombreAsig("MAT", 5), g, p, kNinguno);
  ColocarCadena(S(linea), Casilla(0, 0));
  ColocarCadena(S(linea), Casilla(0, 2));  // one hour of gap, one hour on 'x'
  ColocarCadena(S(linea), Casilla(1, 4));  // one hour on 'p'
  FactoresGrupos[g] = 3;
  PonderacionAlta = 'P';
  NivelPonderFin = 1;
  PesoHuecos = 100;
  PesoProhib = 80;
  PesoPrefer = 50;
  ValorarEstadoActual();
  const TCombinacion& r = Combinaciones[kRegistroValoracion];
  EXPECT_FLOAT_EQ(r.Cifras[0], 1);  // gaps
  EXPECT_FLOAT_EQ(r.Cifras[1], 2);  // 'p' or stricter
  EXPECT_FLOAT_EQ(r.Cifras[2], 1);  // 'x'
  EXPECT_FLOAT_EQ(r.Cifras[5], 0);  // not counted while PesoPonder is 0
  EXPECT_FLOAT_EQ(r.Cifras[6], 0);
  EXPECT_FLOAT_EQ(r.Valor, 100 * 1 + 80 * 1 + 50 * 2);

  // The heavy subject at hour 4 is past the limit 7 of "heavy first"; the minimum fails
  // with two sessions a day above the daily maximum.
  PesoPonder = 10;
  MinimoSesionesProf = 1;
  FichasProfesores[p].MAXHDIA = 1;
  ValorarEstadoActual();
  EXPECT_FLOAT_EQ(r.Cifras[4], 1);
  EXPECT_FLOAT_EQ(r.Cifras[5], 1);
  EXPECT_FLOAT_EQ(r.Valor, 280 + 1000 + 10);
}

// One day of three hours; the teacher already teaches at hour 0.
class Avanzada : public Generacion {
 protected:
  void SetUp() override {
    Generacion::SetUp();
    NumDias = 1;
    NumHoras = 3;
    GeneracionAvanzada = 1;
    Potencia = 1;
    PesoHuecos = 100;
    p = P("P1");
    ColocarCadena(S(L(NombreAsig("LEN"), G("1B"), p, kNinguno)), Casilla(0, 0));
    linea = L(NombreAsig("MAT"), G("1A"), p, kNinguno);
    s = S(linea);
  }
  int p, linea, s;
};

TEST_F(Avanzada, GuardaLasCombinacionesOrdenadasYAplicaLaMejor) {
  EXPECT_EQ(BuscarAvanzada(s, -1), 1);
  ASSERT_EQ(NumCombinaciones, 2);
  EXPECT_LT(Combinaciones[0].Valor, Combinaciones[1].Valor);
  EXPECT_EQ(Combinaciones[0].NumMovimientos, 1);
  EXPECT_EQ(Combinaciones[0].Movimientos[0].CasillaNueva, Casilla(0, 1));
  EXPECT_EQ(Sesiones[s].Casilla, Casilla(0, 1));  // no gap
}

TEST_F(Avanzada, ElVisorEligeOParaLaBusqueda) {
  struct Caso {
    int respuesta, resultado, casilla, parada;
  };
  const Caso casos[] = {{-1, 1, Casilla(0, 2), 0}, {2, 0, -1, 0}, {3, 0, -1, 1}};
  OpcionMostrarCambios = 1;
  for (const Caso& c : casos) {
    QuitarCadena(s);
    ParadaGeneracion = 0;
    InformesGeneracion.MostrarCambios = [&](int modo) {
      EXPECT_EQ(modo, 2);
      return c.respuesta;
    };
    EXPECT_EQ(BuscarAvanzada(s, -1), c.resultado) << c.respuesta;
    EXPECT_EQ(Sesiones[s].Casilla, c.casilla) << c.respuesta;
    EXPECT_EQ(ParadaGeneracion, c.parada) << c.respuesta;
  }
}

TEST_F(Avanzada, SinCombinacionesNoColoca) {
  FichasProfesores[p].CuadroHorario[Casilla(0, 1)] = 'z';
  FichasProfesores[p].CuadroHorario[Casilla(0, 2)] = 'z';
  bool enMarcha = true;
  InformesGeneracion.EstadoBotones = [&](bool m) { enMarcha = m; };
  EXPECT_EQ(BuscarAvanzada(s, -1), 0);
  EXPECT_FALSE(enMarcha);
  EXPECT_LT(Sesiones[s].Casilla, 0);
}

TEST_F(Avanzada, UnDesplazamientoSeRegistraConSusMovimientos) {
  Potencia = 2;
  QuitarCadena(0);
  const int y = S(L(NombreAsig("ING"), G("1C"), p, kNinguno));
  std::memset(FichasGrupos[2].CuadroHorario, 'z', 2 * 3);
  std::memset(FichasGrupos[2].CuadroHorario + Casilla(0, 1), '.', 2);  // y may only go to hour 1
  ColocarCadena(s, Casilla(0, 1));
  EXPECT_EQ(BuscarAvanzada(y, -1), 1);
  ASSERT_EQ(NumCombinaciones, 1);  // below the root only the first placement counts
  const TCombinacion& mejor = Combinaciones[0];
  ASSERT_EQ(mejor.NumMovimientos, 2);
  EXPECT_EQ(std::make_tuple(mejor.Movimientos[0].Sesion, mejor.Movimientos[0].CasillaNueva,
                            mejor.Movimientos[0].CasillaAnterior),
            std::make_tuple(y, Casilla(0, 1), -1));
  EXPECT_EQ(mejor.Movimientos[1].Sesion, s);
  EXPECT_EQ(mejor.Movimientos[1].CasillaAnterior, Casilla(0, 1));
  EXPECT_EQ(Sesiones[y].Casilla, Casilla(0, 1));
  EXPECT_GE(Sesiones[s].Casilla, 0);
  EXPECT_EQ(MemoriaBusqueda, 0);
}

TEST_F(Valoracion, DoscientasCombinacionesDistintasComoMucho) {
  NumDias = 7;
  NumHoras = 20;
  UsarMediasHoras = 1;
  ColocarEnMediasHoras = 1;
  GeneracionAvanzada = 1;
  Potencia = 1;
  PesoHuecos = 100;
  const int p = P("P1");
  ColocarCadena(S(L(NombreAsig("LEN"), G("1B"), p, kNinguno)), 0);
  const int s = S(L(NombreAsig("MAT"), G("1A"), p, kNinguno));  // one half hour: 279 free slots
  EXPECT_EQ(BuscarAvanzada(s, -1), 1);
  ASSERT_EQ(NumCombinaciones, kMaxCombinaciones);
  std::set<int> casillas;
  for (int c = 0; c < NumCombinaciones; ++c) {
    casillas.insert(Combinaciones[c].Movimientos[0].CasillaNueva);
    if (c > 0) {
      EXPECT_LE(Combinaciones[c - 1].Valor, Combinaciones[c].Valor);
    }
  }
  EXPECT_EQ(casillas.size(), 200u);
  EXPECT_EQ(Sesiones[s].Casilla, Combinaciones[0].Movimientos[0].CasillaNueva);
}

TEST_F(Valoracion, LaMismaListaDeMovimientosSeRegistraUnaVez) {
  const int s = S(L(NombreAsig("MAT"), G("1A"), P("P1"), kNinguno));
  TNodoBusqueda* raiz = NuevoNodo();
  raiz->Entradas[0] = {s, -1, 4, nullptr, nullptr};
  RegistrarCombinacion(raiz);
  RegistrarCombinacion(raiz);
  EXPECT_EQ(NumCombinaciones, 1);
  raiz->Entradas[0].CasillaNueva = 6;
  RegistrarCombinacion(raiz);
  EXPECT_EQ(NumCombinaciones, 2);
  LiberarArbol(raiz);
  LimpiarCombinaciones(1);
  EXPECT_EQ(NumCombinaciones, 0);
  EXPECT_EQ(Combinaciones[0].NumMovimientos, 1);  // records 0-199 are kept
  EXPECT_EQ(ListaCambios().Movimientos[0].Sesion, -1);
}

}  // namespace
