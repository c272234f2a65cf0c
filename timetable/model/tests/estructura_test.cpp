// Changes of the week's structure: patterns, codes, breaks, sessions and free texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dialogos.h"
#include "timetable/model/estructura.h"
#include "timetable/model/tests/escuela.h"

namespace {

int regeneraciones = 0;
// Counts the calls made through the hook and returns the new count, which is nonzero from the
// first call on.
int Regenerar() { return ++regeneraciones; }

// A cell number is day * 12 + slot while the day has six hours, because each hour takes two slots.
// After an hour is inserted a day is 14 slots wide, and after one is deleted 10, so the expected
// cells are written with the new width.
class Estructura : public Escuela {
 protected:
  void SetUp() override {
    Escuela::SetUp();
    regeneraciones = 0;
    RegeneracionEstructura = Regenerar;
    g = Grupo("1A");
    p = Profesor("PR");
    a = Aula("AU");
    // Each day of the teacher's pattern shows its day letter in every cell.
    for (int d = 0; d < NumDias; ++d)
      for (int k = 0; k < 2 * NumHoras; ++k) FichasProfesores[p].CuadroHorario[d * 12 + k] = '1' + d;
  }
  // The hook is a global pointer, so it is cleared here to keep later tests from calling this
  // counter.
  void TearDown() override { RegeneracionEstructura = nullptr; }

  // Sets only the session's own cell; the occupancy layers are not filled here.
  int SesionEn(int casilla) {
    const int s = Sesion(g, p, a);
    Sesiones[s].Casilla = casilla;
    return s;
  }
  static void TextoEn(int i, int casilla) { TextosLibres[i].Casilla = static_cast<std::int16_t>(casilla); }
  // Reads at most 40 characters, so a code field without a terminator is not read past that
  // length.
  static std::string Codigos(const char* codigos) { return std::string(codigos, strnlen(codigos, 40)); }
  // The offset uses the current NumHoras, so after a change the pattern is read in its new layout.
  static std::string Dia(const TEntidad& e, int dia) {
    return std::string(e.CuadroHorario + dia * 2 * NumHoras, 2 * NumHoras);
  }

  int g = 0, p = 0, a = 0;
};

TEST_F(Estructura, InsertarHoraAlPrincipioLoMueveTodoUnaHora) {
  // First slot of the week, a middle one and the last: 0 becomes 2, 17 becomes 14 + 7 = 21, and 59
  // becomes 4 * 14 + 13 = 69.
  const int s0 = SesionEn(0), s1 = SesionEn(12 + 5), s2 = SesionEn(4 * 12 + 11);
  TextoEn(0, 12 + 3);
  FichasProfesores[p].CuadroHorario[1] = 'x';
  std::strcpy(FichasProfesores[p].CodigosPref, "Ap04Cx26");
  std::strcpy(FichasGrupos[g].CodigosPref, "@p00Ap04");
  const int l = Linea(NombreAsig("MA"), g, p, a);
  // Copies twelve characters without a terminator. The first four, "T@@@", must come through
  // unchanged while the codes after them move.
  std::memcpy(Asignaturas[l].CodigosPref, "T@@@Ap04Bp48", 12);
  Corte1 = 3;

  ASSERT_EQ(InsertarHora(0), 1);

  EXPECT_EQ(NumHoras, 7);
  EXPECT_EQ(Sesiones[s0].Casilla, 2);
  EXPECT_EQ(Sesiones[s1].Casilla, 14 + 7);
  EXPECT_EQ(Sesiones[s2].Casilla, 4 * 14 + 13);
  EXPECT_EQ(TextosLibres[0].Casilla, 14 + 5);
  // Every code of every entity and line is re-laid, not only the first one.
  EXPECT_EQ(Codigos(FichasProfesores[p].CodigosPref), "Ap26Cx48");
  EXPECT_EQ(Codigos(FichasGrupos[g].CodigosPref), "@p22Ap26");
  // The end slot 8 becomes 10, written as ':' because that is the character '0' + 10.
  EXPECT_EQ(Codigos(Asignaturas[l].CodigosPref), "T@@@Ap26Bp6:");
  EXPECT_EQ(Corte1, 4);
  EXPECT_EQ(Corte2, 0);
  EXPECT_EQ(NumBandas, 2);
  // Breaks are counted in hours and band limits in slots: the break after hour 4 gives limit 8,
  // and the seven-hour day ends at 14.
  EXPECT_EQ(LimitesBanda[1], 8);
  EXPECT_EQ(LimitesBanda[2], 14);
  // The new hour opens as two dots, and the 'x' set in slot 1 moves with its hour to slot 3.
  EXPECT_EQ(Dia(FichasProfesores[p], 0), "..1x1111111111");
  EXPECT_EQ(Dia(FichasProfesores[p], 4), "..555555555555");
  EXPECT_EQ(CeldasProfesores[p][0], -1);
  EXPECT_EQ(regeneraciones, 1);
}

TEST_F(Estructura, InsertarHoraAlFinalAlargaCadaDia) {
  const int s = SesionEn(2 * 12 + 11);
  // Hour 6 equals NumHoras, so the new hour is appended: the slot within the day stays 11 and only
  // the day's start moves, from 24 to 28.
  ASSERT_EQ(InsertarHora(6), 1);
  EXPECT_EQ(Sesiones[s].Casilla, 2 * 14 + 11);
  EXPECT_EQ(Dia(FichasProfesores[p], 2), "333333333333..");
}

TEST_F(Estructura, EliminarHoraQuitaSusSesionesYCierraElHueco) {
  // Hour 2 covers slots 4 and 5, so these sessions lie in both of its halves, just before it, just
  // after it and at the end of the day.
  const int enHora = SesionEn(12 + 4), antes = SesionEn(12 + 3), despues = SesionEn(12 + 6),
            ultima = SesionEn(12 + 11), mitad = SesionEn(12 + 5);
  TextoEn(0, 4);
  TextoEn(1, 10);
  std::strcpy(FichasProfesores[p].CodigosPref, "Ap26Ap04Ap46");
  FichasProfesores[p].CuadroHorario[4] = 'x';
  FichasProfesores[p].CuadroHorario[6] = 'z';

  ASSERT_EQ(EliminarHora(2), 1);

  EXPECT_EQ(NumHoras, 5);
  EXPECT_EQ(Sesiones[enHora].Casilla, -1);
  EXPECT_EQ(Sesiones[mitad].Casilla, -1);  // the second half of the deleted hour goes too
  EXPECT_EQ(Sesiones[antes].Casilla, 10 + 3);
  EXPECT_EQ(Sesiones[despues].Casilla, 10 + 4);
  EXPECT_EQ(Sesiones[ultima].Casilla, 10 + 9);
  EXPECT_EQ(TextosLibres[0].Casilla, 2);  // into the hour before
  EXPECT_EQ(TextosLibres[1].Casilla, 8);
  // Ap26 loses the deleted hour; Ap04 ends before it and keeps its hours; Ap46 named
  // only the deleted hour and is dropped.
  EXPECT_EQ(Codigos(FichasProfesores[p].CodigosPref), "Ap24Ap04");
  // The 'x' of slot 4 disappears with the deleted hour, and the 'z' of slot 6 closes up to slot 4.
  EXPECT_EQ(Dia(FichasProfesores[p], 0), "1111z11111");
  EXPECT_EQ(regeneraciones, 1);
}

TEST_F(Estructura, EliminarHoraMueveLosCortesQueLaSiguen) {
  struct Caso { int corte1, corte2, hora, esperado1, esperado2; };
  // A break at the start of the deleted hour stays and a later one drops by one: 2,4 without hour
  // 2 gives 2,3. In the third case break 1 falls to 0 and vanishes, so 3, now 2, takes first
  // place. In the last, 3 falls onto 2 and the duplicate is dropped.
  for (const Caso& c : {Caso{2, 4, 2, 2, 3}, Caso{3, 5, 3, 3, 4}, Caso{1, 3, 0, 2, 0},
                        Caso{2, 3, 2, 2, 0}}) {
    // Each case needs six hours again, since the deletion before it left five.
    NumHoras = 6;
    Corte1 = c.corte1;
    Corte2 = c.corte2;
    ASSERT_EQ(EliminarHora(c.hora), 1);
    EXPECT_EQ(Corte1, c.esperado1) << c.corte1 << "," << c.corte2 << " sin " << c.hora;
    EXPECT_EQ(Corte2, c.esperado2) << c.corte1 << "," << c.corte2 << " sin " << c.hora;
    EXPECT_EQ(LimitesBanda[NumBandas], 10);
  }
}

TEST_F(Estructura, EliminarDiaRetrasaLosDiasSiguientes) {
  const int lunes = SesionEn(3), martes = SesionEn(12 + 2), jueves = SesionEn(3 * 12 + 7),
            viernes = SesionEn(4 * 12);
  TextoEn(0, 12 + 1);
  TextoEn(1, 4 * 12 + 5);
  std::strcpy(FichasProfesores[p].CodigosPref, "Dp04Bx26Ep02@p00");
  std::strcpy(FichasGrupos[g].CodigosPref, "AI02Bi02Cp04");  // a pair naming Tuesday

  ASSERT_EQ(EliminarDia(1), 1);

  EXPECT_EQ(NumDias, 4);
  EXPECT_EQ(Sesiones[lunes].Casilla, 3);
  EXPECT_EQ(Sesiones[martes].Casilla, -1);
  EXPECT_EQ(Sesiones[jueves].Casilla, 2 * 12 + 7);
  EXPECT_EQ(Sesiones[viernes].Casilla, 3 * 12);
  // A text on the deleted day loses its cell, whereas deleting an hour moves its text to the hour
  // before.
  EXPECT_EQ(TextosLibres[0].Casilla, -1);
  EXPECT_EQ(TextosLibres[1].Casilla, 3 * 12 + 5);
  // D and E go back one letter, the B code is dropped with its day, and '@' is not a day letter
  // that moves.
  EXPECT_EQ(Codigos(FichasProfesores[p].CodigosPref), "Cp04Dp02@p00");
  // The pair goes as a whole: "AI02" names Monday, but its partner "Bi02" names the deleted day.
  EXPECT_EQ(Codigos(FichasGrupos[g].CodigosPref), "Bp04");
  EXPECT_EQ(Dia(FichasProfesores[p], 1), "333333333333");
  EXPECT_EQ(Dia(FichasProfesores[p], 3), "555555555555");
  // The row after the last remaining day is reset to dots, so no copy of Friday stays there.
  EXPECT_EQ(Dia(FichasProfesores[p], 4), "............");
  EXPECT_EQ(regeneraciones, 1);
}

TEST_F(Estructura, InsertarDiaAbreUnDiaLibre) {
  const int miercoles = SesionEn(2 * 12 + 1), lunes = SesionEn(0);
  std::strcpy(FichasProfesores[p].CodigosPref, "Ap04Cx02");
  ASSERT_EQ(InsertarDia(1), 1);
  EXPECT_EQ(NumDias, 6);
  // The new day opens before Tuesday, so Wednesday's cell 25 becomes 37 while Monday keeps its
  // cells.
  EXPECT_EQ(Sesiones[miercoles].Casilla, 3 * 12 + 1);
  EXPECT_EQ(Sesiones[lunes].Casilla, 0);
  EXPECT_EQ(Codigos(FichasProfesores[p].CodigosPref), "Ap04Dx02");
  EXPECT_EQ(Dia(FichasProfesores[p], 1), "............");
  EXPECT_EQ(Dia(FichasProfesores[p], 2), "222222222222");
  EXPECT_EQ(Dia(FichasProfesores[p], 5), "555555555555");
}

TEST_F(Estructura, UnaSesionDeDosHorasSeDisgregaAlAbrirseUnaHoraEntreEllas) {
  // Slots 4 and 6 are the starts of hours 2 and 3, so the two units are consecutive. Inserting at
  // hour 3 sends the second to slot 8 and leaves a free hour between them; each unit must then be
  // a chain of its own.
  const int u0 = SesionEn(4), u1 = SesionEn(6);
  Encadenar({u0, u1});
  for (int u : {u0, u1}) {
    Sesiones[u].Unidades = 2;
    Sesiones[u].Conexion = Sesiones[u].ConexionFlex = kNinguno;
  }
  Sesiones[u1].PosicionUnidad = 1;
  ASSERT_EQ(InsertarHora(3), 1);
  EXPECT_EQ(Sesiones[u0].Casilla, 4);
  EXPECT_EQ(Sesiones[u1].Casilla, 8);
  EXPECT_EQ(Sesiones[u0].Enlace, u0);
  EXPECT_EQ(Sesiones[u1].Enlace, u1);
  EXPECT_EQ(Sesiones[u1].Disgregada, 1);
}

TEST_F(Estructura, EnLosLimitesNoCambiaNada) {
  const int s = SesionEn(5);
  std::strcpy(FichasProfesores[p].CodigosPref, "Ap04");
  // Twenty hours and seven days are the upper limits. The counts are set directly, and a refused
  // call must leave cells and codes alone and not call the hook.
  NumHoras = 20;
  EXPECT_EQ(InsertarHora(0), 0);
  EXPECT_EQ(NumHoras, 20);
  NumHoras = 6;
  NumDias = 7;
  EXPECT_EQ(InsertarDia(0), 0);
  EXPECT_EQ(NumDias, 7);
  NumDias = 5;
  EXPECT_EQ(EliminarHora(6), 0);  // the list's last item only serves insertion
  EXPECT_EQ(EliminarDia(5), 0);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(Sesiones[s].Casilla, 5);
  EXPECT_EQ(Codigos(FichasProfesores[p].CodigosPref), "Ap04");
  EXPECT_EQ(regeneraciones, 0);
}

TEST_F(Estructura, LaUnicaHoraYElUnicoDiaNoSeEliminan) {
  plataforma::DialogosGuion guion;
  // The answers are queued beforehand because each refusal shows a message, and the script then
  // keeps the messages for checking.
  guion.ResponderMensaje(plataforma::RespuestaOK);
  guion.ResponderMensaje(plataforma::RespuestaOK);
  NumHoras = 1;
  EXPECT_EQ(EliminarHora(0), 0);
  EXPECT_EQ(NumHoras, 1);
  NumDias = 1;
  EXPECT_EQ(EliminarDia(0), 0);
  EXPECT_EQ(NumDias, 1);
  ASSERT_EQ(guion.Preguntas().size(), 2u);
  EXPECT_NE(guion.Preguntas()[0].texto.find("una hora"), std::string::npos);
  EXPECT_NE(guion.Preguntas()[1].texto.find("un d"), std::string::npos);
  EXPECT_EQ(regeneraciones, 0);
}

TEST_F(Estructura, RecontarTextosLibresCuentaLosOcupadosDeTodaLaCapacidad) {
  TextoEn(3, 0);
  // The texts sit at scattered positions, so a loop that stopped at the count, here 0, would find
  // neither.
  TextoEn(2999, 7);
  NumTextosLibres = 0;
  RecontarTextosLibres();
  EXPECT_EQ(NumTextosLibres, 2);
  InsertarHora(0);  // a free text beyond the count is re-laid too
  EXPECT_EQ(TextosLibres[2999].Casilla, 9);
}

}  // namespace
