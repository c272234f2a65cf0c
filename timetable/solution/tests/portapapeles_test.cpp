// The clipboard text of timetables: a group's timetable against a golden text, the
// choice of timetables, the headings and the timetables side by side.
#include <gtest/gtest.h>

#include <regex>

#include "timetable/solution/portapapeles.h"
#include "timetable/solution/tests/escuela_solucion.h"

class Portapapeles : public EscuelaSolucion {
 protected:
  void SetUp() override {
    EscuelaSolucion::SetUp();
    for (int v = 0; v < kVistasConf; ++v) {
      TConfCelda& cc = ConfCeldas[v];
      std::memset(cc.CodigosCelda, 0, sizeof cc.CodigosCelda);
      std::strcpy(cc.CodigosCelda[0], "As4");
      std::strcpy(cc.CodigosCelda[1], "Pr4");
      std::strcpy(cc.CodigosCelda[2], "x");  // too short: not an element
      std::strcpy(cc.CodigosCelda[3], "Au4");
      cc.NumLineas = 2;
      cc.PrimeraHora = 1;
      cc.UltimaHora = 6;
      cc.Opciones[7] = 0;
    }
    std::strcpy(NombresDias[2], "X");
    std::strcpy(NombresDias[3], "J");
    std::strcpy(NombresDias[4], "V");
    // MAT two hours on Tuesday from hour 3; a free text of 1A on Monday at hour 2.
    SesionDe(lineaMat, 2, 1, 2);
    SesionDe(lineaLen, 1, 0, 0);
    TTextoLibre& t = TextosLibres[0];
    t.Casilla = 2;
    t.Grupo = g1a;
    t.Profesor = t.Aula = kNinguno;
    std::strcpy(t.Lineas[0], "RECREO");
    std::strcpy(t.Lineas[1], "patio");
  }

  // The codes of the timetables copied, from their identifier lines.
  static std::string Codigos(const std::string& texto) {
    std::string codigos;
    const std::regex linea("TINICIO\t+\n([^\t]*)\t");
    for (std::sregex_iterator i(texto.begin(), texto.end(), linea), fin; i != fin; ++i)
      codigos += (codigos.empty() ? "" : ",") + (*i)[1].str();
    return codigos;
  }
};

TEST_F(Portapapeles, HorarioDeUnGrupo) {
  const TEstadoVista e = Vista(kVistaGrupo, g1a);
  const std::string vacia = "\t\t\t\t\n";
  // Both lines of both hours of the two-hour session show it: its chain is walked.
  const std::string mat = "\tMAT  ANA  A1  \t\t\t\n";
  const std::string esperado = "TINICIO\t\t\t\t\n" + vacia + vacia + "RECREO\t\t\t\t\npatio\t\t\t\t\n" + mat + mat +
                               mat + mat + vacia + vacia + vacia + vacia + "TFIN\t\t\t\t\n" + vacia;
  TOpcionesPortapapeles solo;
  solo.HorActual = true;
  EXPECT_EQ(TextoHorariosPortapapeles(e, solo, {g1b, g1a}).value_or(""), esperado);
  // Without a current entity nothing is copied.
  TEstadoVista sin = e;
  sin.EntidadVista = -1;
  EXPECT_FALSE(TextoHorariosPortapapeles(sin, solo, {g1a}));
}

TEST_F(Portapapeles, EleccionDeHorarios) {
  const TEstadoVista e = Vista(kVistaGrupo, g1b);
  struct Caso {
    int desde, hasta;
    const char* lista;
    bool actual;
    const char* codigos;
  } casos[] = {
      {0, 0, "", false, "1B,1A"},      {3, 0, "", false, "1B,1A"},   {2, 2, "", false, "1A"},
      {0, 0, ",1A,1B,", false, "1B,1A"}, {0, 0, ",1A, 1B,", false, "1A"}, {0, 0, "", true, "1B"},
  };
  for (const Caso& c : casos) {
    TOpcionesPortapapeles op;
    op.Ident = true;
    op.Desde = c.desde;
    op.Hasta = c.hasta;
    op.Abreviaturas = c.lista;
    op.HorActual = c.actual;
    // Rows of free records and unknown IDs are skipped and not counted.
    const std::string texto = TextoHorariosPortapapeles(e, op, {g1b, 77, g1a}).value_or("");
    EXPECT_EQ(Codigos(texto), c.codigos) << c.desde << " " << c.hasta << " " << c.lista;
  }
}

TEST_F(Portapapeles, EncabezamientosYHorasSinMarcas) {
  TOpcionesPortapapeles op;
  op.Marcas = false;
  op.Dias = true;
  op.Horas = true;
  op.HorActual = true;
  ConfCeldas[0].UltimaHora = 1;
  ConfCeldas[0].NumLineas = 1;
  std::strcpy(ConfCeldas[0].CodigosCelda[4], "Dura");
  std::strcpy(ConfCeldas[0].CodigosCelda[5], "Hora");
  // The day line has one cell more than the data lines; the hour label leads each hour.
  EXPECT_EQ(TextoHorariosPortapapeles(Vista(kVistaGrupo, g1b), op, {g1b}).value_or(""),
            "\tLunes\tMartes\tX\tJ\tV\n1\tLEN  LUIS A2   [60m] 08:00\t\t\t\t\n\t\t\t\t\n");
}

TEST_F(Portapapeles, HorariosDeTodosLosProfesores) {
  TOpcionesPortapapeles op;
  op.Dias = true;
  ConfCeldas[3].UltimaHora = 2;
  ConfCeldas[3].NumLineas = 1;
  const std::string texto = TextoVistaPortapapeles(Vista(kVistaProfesores, 0), op, {kVarios, luis, ana});
  // Each day name stands over its first hour; each block starts with the teacher's name.
  EXPECT_EQ(texto, "\tLunes\t\tMartes\t\tX\t\tJ\t\tV\t\n"
                   "Luis Gil\tLEN  LUIS A2  \t\t\t\t\t\t\t\t\t\t\n"
                   "Ana Ruiz\t\t\t\t\t\t\t\t\t\t\t\n");
}
