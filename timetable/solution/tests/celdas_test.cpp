// What a timetable cell shows: the element texts, joined and free-text cells, room layers,
// groups on one line, colours of fixed, marked and related sessions, connection strips and
// the digits of a permutation.
#include <gtest/gtest.h>

#include <algorithm>

#include "timetable/solution/tests/escuela_solucion.h"

namespace {

// The expected rectangles in these tests derive from this one: the first line runs from 50 to 74
// and the second from 74 to 98.
constexpr TRect kCelda{100, 50, 212, 98};  // two lines of 24

// The texts drawn, in order.
std::vector<std::string> Textos(const TLienzoCelda& l) {
  // The drawing order is kept, so comparing the list also checks the sequence of the elements.
  std::vector<std::string> t;
  for (const TOrdenDibujo& o : l.ordenes)
    if (o.tipo == TOrdenDibujo::Tipo::Texto) t.push_back(o.texto);
  return t;
}

// The edges must agree exactly; a fill that merely covers the area does not count.
bool Rellena(const TLienzoCelda& l, TRect r, std::uint32_t color) {
  return std::any_of(l.ordenes.begin(), l.ordenes.end(), [&](const TOrdenDibujo& o) {
    return o.tipo == TOrdenDibujo::Tipo::Relleno && o.color == color && o.rect.left == r.left &&
           o.rect.top == r.top && o.rect.right == r.right && o.rect.bottom == r.bottom;
  });
}

}  // namespace

class Celdas : public EscuelaSolucion {
 protected:
  // Column 1 is the first day and row 1 the first hour, while row 0 holds the headings. The canvas
  // can be left out when only the summary matters.
  TResumenCelda Pintar(const TEstadoVista& e, int c, int r, TLienzoCelda* lienzo = nullptr) {
    TLienzoCelda propio;
    TResumenCelda resumen;
    PintarCelda(e, lienzo ? *lienzo : propio, c, r, kCelda, &resumen);
    return resumen;
  }
};

TEST_F(Celdas, CadaCodigoDaSuTexto) {
  // Two hours on the first day, starting with the second hour, which is why the context below uses
  // slot 2.
  const int s = SesionDe(lineaMat, 2, 0, 1);
  TContextoElemento ctx;
  ctx.sesion = s;
  ctx.profesor = ProfesorDeCelda(Sesiones[s]);
  ctx.grupo = GrupoDeCelda(Sesiones[s]);
  ctx.aula = AulaDeCelda(Sesiones[s]);
  ctx.fichas = FichasGrupos;
  ctx.entidad = g1a;
  ctx.franja = 2;
  TSesionesCelda celda;
  LlenarSesionesCelda(FichasGrupos, g1a, 0, celda);
  ctx.capa0 = celda.capa[0];
  struct Caso {
    const char* codigo;
    const char* texto;
  } casos[] = {
      {"As4", "MAT"}, {"as8", "MATEMAT"}, {"AS40", "Matemáticas"}, {"Pr4", "ANA"}, {"Pr40", "Ana Ruiz"},
      {"Dep", "Ciencias"}, {"Gr", "1A"}, {"Tur", "M"}, {"Niv", "ESO"}, {"Cur", "1"}, {"Gru", "A"},
      {"Au4", "A1"}, {"Au40", "Aula uno"}, {"Edif", "N"}, {"Con", ""}, {"NAI", ""}, {"DG", "Primero A"},
      {"Hora", "09:00"}, {"Dura", "[120m]"}, {"Pref", "."},
  };
  // The mixed capitals in the table show that case does not matter. "Con" and "NAI" must give an
  // empty text here, which is not the same as giving none.
  for (const Caso& k : casos) {
    const auto texto = TextoElemento(k.codigo, ctx);
    // Stops the test before the next line reads a missing value.
    ASSERT_TRUE(texto) << k.codigo;
    EXPECT_EQ(*texto, k.texto) << k.codigo;
  }
  // An unknown code yields no value at all, unlike a known element that is merely empty.
  EXPECT_FALSE(TextoElemento("Xyz", ctx));
  // The line's own building, connection and students.
  Asignaturas[lineaMat].EDIFICIO = 'S';
  Asignaturas[lineaMat].NCON = 7;
  Asignaturas[lineaMat].NALUM = 25;
  EXPECT_EQ(*TextoElemento("Edif", ctx), "S");
  EXPECT_EQ(*TextoElemento("Con", ctx), "7");
  EXPECT_EQ(*TextoElemento("NAI", ctx), "25");
  // The lower half of an hour gives the time it ends; the second hour's run is one hour.
  ctx.franja = 5;
  // Slot 5 is the second half of the third hour: 2 * (3 - 1) + 1.
  EXPECT_EQ(*TextoElemento("Hora", ctx), "11:00");
  ctx.franja = 4;
  // Enlace leads to the session's second unit, from which only one of the two hours remains.
  ctx.sesion = Sesiones[s].Enlace;
  EXPECT_EQ(*TextoElemento("Dura", ctx), "[60m]");
  // An entity element without a valid entity draws nothing.
  ctx.aula = -1;
  EXPECT_FALSE(TextoElemento("Au4", ctx));
}

TEST_F(Celdas, UnaSesionDeDosHorasSeEscribeUnaVezYLaSegundaFilaSeUne) {
  SesionDe(lineaMat, 2, 0, 1);
  TEstadoVista e = Vista(kVistaGrupo, g1a);
  // The pattern belongs to each cell, so it is the one element that should survive in the joined
  // row.
  std::strcpy(ConfCeldas[0].CodigosCelda[3], "Pref");
  TLienzoCelda primera, segunda;
  // Rows 2 and 3 are the two hours of the same session.
  const TResumenCelda arriba = Pintar(e, 1, 2, &primera);
  const TResumenCelda abajo = Pintar(e, 1, 3, &segunda);
  EXPECT_EQ(arriba.mitad[0].lineas, 1);
  EXPECT_FALSE(arriba.mitad[0].unida);
  EXPECT_EQ(Textos(primera), (std::vector<std::string>{"MAT", "ANA", "1A", "."}));
  EXPECT_TRUE(abajo.mitad[0].unida);
  EXPECT_EQ(Textos(segunda), std::vector<std::string>{"."});  // the pattern element only
  // Written in every cell, both rows show the texts.
  ConfCeldas[0].Opciones[8] = 1;
  EXPECT_FALSE(Pintar(e, 1, 3).mitad[0].unida);
  EXPECT_EQ(Pintar(e, 1, 3).mitad[0].lineas, 1);
}

TEST_F(Celdas, ConMediasHorasUnaHoraEntera) {
  UsarMediasHoras = 1;
  // A one-hour session is two half-hour units.
  SesionDe(lineaMat, 2, 0, -1);
  // Places the session just made, index 0, at slot 2, so its units fill both halves of row 2.
  ColocarCadena(0, 2);
  TEstadoVista e = Vista(kVistaGrupo, g1a);
  const TResumenCelda r = Pintar(e, 1, 2);
  EXPECT_EQ(r.mitad[0].lineas, 1);
  EXPECT_TRUE(r.mitad[1].existe);
  // The second half continues the first, so it is joined and writes no lines of its own.
  EXPECT_TRUE(r.mitad[1].unida);
  EXPECT_EQ(r.mitad[1].lineas, 0);
}

TEST_F(Celdas, UnAulaConDosSesionesLasListaCapaACapa) {
  const int otra = Linea(len, g1b, luis, a1, "2");
  // Without a connection the two lines stay independent sessions, which can only share the room by
  // taking separate layers.
  Asignaturas[otra].NCON = kNinguno;
  SesionDe(lineaMat, 1, 0, 0);
  SesionDe(otra, 1, 0, 0);
  TEstadoVista e = Vista(kVistaAula, a1);
  TLienzoCelda l;
  EXPECT_EQ(Pintar(e, 1, 1, &l).mitad[0].lineas, 2);
  const std::vector<std::string> t = Textos(l);
  // The whole session of one layer comes before that of the next.
  EXPECT_EQ(t, (std::vector<std::string>{"MAT", "ANA", "1A", "LEN", "LUIS", "1B"}));
  // One line per cell: the budget ends the list.
  ConfCeldas[4].NumLineas = 1;
  // Both sessions are still in the room, but the single line leaves space for the first only.
  EXPECT_EQ(Pintar(e, 1, 1).mitad[0].lineas, 1);
}

TEST_F(Celdas, GruposEnUnaLineaEnLaVistaDeProfesor) {
  // One chain: Ana teaches 1A and 1B at once.
  const int otra = Linea(mat, g1b, ana, a2, "3");
  Asignaturas[otra].NCON = kNinguno;
  Asignaturas[lineaMat].NALUM = 20;
  Asignaturas[otra].NALUM = 12;
  const int s1 = SesionDe(lineaMat, 1, 0, -1);
  const int s2 = SesionDe(otra, 1, 0, -1);
  // Both sessions are created unplaced and chained first, so that placing s1 places the two
  // together.
  Encadenar({s1, s2});
  ColocarCadena(s1, 0);
  TEstadoVista e = Vista(kVistaProfesor, ana);
  std::strcpy(ConfCeldas[2].CodigosCelda[2], "Gru");
  std::strcpy(ConfCeldas[2].CodigosCelda[3], "NAI");
  // With the option off, each group of the chain takes its own line.
  EXPECT_EQ(Pintar(e, 1, 1).mitad[0].lineas, 2);
  ConfCeldas[2].Opciones[7] = 1;
  TLienzoCelda l;
  EXPECT_EQ(Pintar(e, 1, 1, &l).mitad[0].lineas, 1);
  // The groups are joined with a comma and their students added: 20 + 12 = 32.
  EXPECT_EQ(Textos(l), (std::vector<std::string>{"MAT", "ANA", "A,B", "32"}));
}

TEST_F(Celdas, ColoresDeCabeceraLibreFijaMarcadaYRelacionada) {
  const int s = SesionDe(lineaMat, 1, 0, 0);
  TEstadoVista e = Vista(kVistaGrupo, g1a);
  TLienzoCelda cabecera;
  Pintar(e, 1, 0, &cabecera);
  EXPECT_TRUE(Rellena(cabecera, kCelda, kColorCabecera));
  EXPECT_EQ(Textos(cabecera), std::vector<std::string>{"Lunes"});
  // Tuesday's first hour holds nothing, so it shows the plain background.
  EXPECT_EQ(Pintar(e, 2, 1).mitad[0].fondo, kColorBlanco);
  EXPECT_EQ(Pintar(e, 1, 1).mitad[0].fondo, kColorOcupada);
  Sesiones[s].Marcas = kMarcaFija;
  EXPECT_EQ(Pintar(e, 1, 1).mitad[0].fondo, kColorFija);
  Sesiones[s].Marcas = kMarcaFija | kMarcaMarcada;  // marked wins
  EXPECT_EQ(Pintar(e, 1, 1).mitad[0].fondo, kColorMarcada);
  EXPECT_EQ(Pintar(e, 1, 1).mitad[0].tinta, kColorBlanco);
  // The selected cell's session is highlighted as related to itself, with the focus frame.
  Sesiones[s].Marcas = 0;
  // The checks that follow need the selection, so the test ends here if it fails.
  ASSERT_TRUE(SeleccionarCelda(e, 1, 1, 0));
  const TResumenCelda r = Pintar(e, 1, 1);
  EXPECT_TRUE(r.mitad[0].relacionada);
  EXPECT_EQ(r.mitad[0].fondo, kColorNegro);
  EXPECT_TRUE(r.foco);
  EXPECT_FALSE(Pintar(e, 1, 2).foco);
  // The lower half of a fixed session with half hours.
  UsarMediasHoras = 1;
  // The selection goes first, because its highlight would hide the fixed colours checked below.
  e.Seleccion().SesionSeleccionada = -1;
  Sesiones[s].Marcas = kMarcaFija;
  const TResumenCelda medias = Pintar(e, 1, 1);
  EXPECT_EQ(medias.mitad[0].fondo, kColorFija);
  EXPECT_EQ(medias.mitad[1].fondo, kColorFijaAbajo);
}

TEST_F(Celdas, TirasDeConexionYColoresDeAsignatura) {
  const int s = SesionDe(lineaMat, 1, 0, 0);
  Sesiones[s].Conexion = 5;
  Sesiones[s].ConexionFlex = 9;
  Conexiones[5].Color = 0x112233;
  Conexiones[9].Color = 0x445566;
  TEstadoVista e = Vista(kVistaGrupo, g1a);
  TLienzoCelda l;
  Pintar(e, 1, 1, &l);
  // Each strip is 10 wide and as tall as one line: the first covers 100 to 110 and the second 110
  // to 120.
  EXPECT_TRUE(Rellena(l, {100, 50, 110, 74}, 0x445566));  // flexible connection first
  EXPECT_TRUE(Rellena(l, {110, 50, 120, 74}, 0x112233));
  const auto texto = std::find_if(l.ordenes.begin(), l.ordenes.end(),
                                  [](const TOrdenDibujo& o) { return o.texto == "MAT"; });
  // Guards the two reads through the iterator that follow.
  ASSERT_NE(texto, l.ordenes.end());
  EXPECT_EQ(texto->fondo, 0x00FF00u);
  EXPECT_EQ(texto->color, 0x0000FFu);
  // Without colour, no strips and black on white.
  ConfCeldas[0].Opciones[2] = 0;
  TLienzoCelda gris;
  Pintar(e, 1, 1, &gris);
  EXPECT_FALSE(Rellena(gris, {100, 50, 110, 74}, 0x445566));
  for (const TOrdenDibujo& o : gris.ordenes)
    if (o.texto == "MAT") {
      EXPECT_EQ(o.fondo, kColorBlanco);
    }
}

TEST_F(Celdas, UnTextoLibreMuestraSusLineasNoVacias) {
  TTextoLibre& t = TextosLibres[3];
  // One whole day plus slot 4, which is 2 * (3 - 1), gives the second day's third hour: column 2,
  // row 3.
  t.Casilla = static_cast<std::int16_t>(CasillasDia() + 4);  // Tuesday, third hour
  // Tied to the group alone, so the search for another group in the same slot must return -1.
  t.Profesor = t.Aula = kNinguno;
  t.Grupo = g1a;
  std::strcpy(t.Lineas[0], "Salida");
  std::strcpy(t.Lineas[2], "al museo");
  ++NumTextosLibres;
  EXPECT_EQ(TextoLibreEn(1, 4, FichasGrupos, g1a), 3);
  EXPECT_EQ(TextoLibreEn(1, 4, FichasGrupos, g1b), -1);
  TEstadoVista e = Vista(kVistaGrupo, g1a);
  ConfCeldas[0].NumLineas = 5;
  TLienzoCelda l;
  EXPECT_EQ(Pintar(e, 2, 3, &l).mitad[0].textoLibre, 3);
  // The empty line between the two texts is left out.
  EXPECT_EQ(Textos(l), (std::vector<std::string>{"Salida", "al museo"}));
  // The half's budget cuts the lines.
  ConfCeldas[0].NumLineas = 2;
  TLienzoCelda corto;
  Pintar(e, 2, 3, &corto);
  // The empty second line still uses up the budget of 2, so the third line is not reached.
  EXPECT_EQ(Textos(corto), std::vector<std::string>{"Salida"});
}

TEST_F(Celdas, LasSesionesDeUnaPermutacionLlevanSuNumero) {
  const int s1 = SesionDe(lineaMat, 1, 0, 0);
  const int s2 = SesionDe(lineaMat, 1, 1, 0);
  // The places run against the order of the days, so the digits can only come from the list: s2
  // has place 1 and s1 place 2.
  ListaPermutacion[1].Sesion = s2;
  ListaPermutacion[2].Sesion = s1;
  TEstadoVista e = Vista(kVistaGrupo, g1a);
  EXPECT_EQ(Pintar(e, 1, 1).mitad[0].permutacion, 2);
  EXPECT_EQ(Pintar(e, 2, 1).mitad[0].permutacion, 1);
  EXPECT_EQ(Pintar(e, 3, 1).mitad[0].permutacion, 0);  // an empty cell has no digit
}

TEST_F(Celdas, SinEntidadesNoSePintaNada) {
  // Emptied before the view is made, so that it has no teacher to show.
  NumProfesores = 0;
  TEstadoVista e = Vista(kVistaProfesor);
  TLienzoCelda l;
  EXPECT_FALSE(Pintar(e, 1, 1, &l).pintada);
  // Not even a background is drawn.
  EXPECT_TRUE(l.ordenes.empty());
}
