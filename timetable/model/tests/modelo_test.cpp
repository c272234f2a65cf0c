// Records, arrays, emptying, accessors, colours, chain heads and the half-hour detector.
#include <cstring>
#include <functional>
#include <vector>

#include "timetable/model/colocacion.h"
#include "timetable/model/tests/escuela.h"

namespace {

using ModeloTest = Escuela;

// The bytes of a record as they go to the data file.
template <typename T>
std::vector<std::uint8_t> Bytes(const T& r) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
  return {p, p + sizeof r};
}

TEST(Registros, LosCamposSonLittleEndianEnSuDesplazamiento) {
  struct Caso {
    const char* campo;
    std::function<std::vector<std::uint8_t>()> escribir;
    std::size_t desplazamiento;
    std::vector<std::uint8_t> esperado;
  };
  const std::vector<Caso> casos = {
      {"TAsignatura.NALUM", [] { TAsignatura a{}; a.NALUM = 0x1234; return Bytes(a); }, 106, {0x34, 0x12}},
      {"TAsignatura.NIVELCON", [] { TAsignatura a{}; a.NIVELCON = 29999; return Bytes(a); }, 116, {0x2F, 0x75}},
      {"TAsignatura.CodigosPref", [] { TAsignatura a{}; std::memcpy(a.CodigosPref, "Ax26", 4); return Bytes(a); }, 147, {'A', 'x', '2', '6'}},
      {"TSesion.Casilla", [] { TSesion s{}; s.Casilla = -1; return Bytes(s); }, 60, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"TSesion.Desplazamiento", [] { TSesion s{}; s.Desplazamiento = 0x0102; return Bytes(s); }, 74, {0x02, 0x01}},
      {"TSesion.IdSesion", [] { TSesion s{}; s.IdSesion = 0xABCD; return Bytes(s); }, 80, {0xCD, 0xAB}},
      {"TSesion.MarcaRegen", [] { TSesion s{}; s.MarcaRegen = 0x01020304; return Bytes(s); }, 96, {4, 3, 2, 1}},
      {"TEntidad.MAXALUM", [] { TEntidad e{}; e.MAXALUM = 30; return Bytes(e); }, 56, {30, 0, 0, 0}},
      {"TEntidad.G.NIVEL", [] { TEntidad e{}; std::memcpy(e.G.NIVEL, "ESO", 3); return Bytes(e); }, 10, {'E', 'S', 'O'}},
      {"TEntidad.G.TUTOR", [] { TEntidad e{}; std::memcpy(e.G.TUTOR, "T1", 2); return Bytes(e); }, 22, {'T', '1'}},
      {"TEntidad.CuadroHorario", [] { TEntidad e{}; e.CuadroHorario[0] = 'x'; return Bytes(e); }, 146, {'x'}},
      {"TNombreAsig.COLORFONDO", [] { TNombreAsig n{}; n.COLORFONDO = 0xFF2020; return Bytes(n); }, 60, {0x20, 0x20, 0xFF, 0}},
      {"TAsigDepart.GR[9]", [] { TAsigDepart d{}; d.GR[9][0] = 'Z'; return Bytes(d); }, 288 + 9 * 21, {'Z'}},
      {"TTextoLibre.Casilla", [] { TTextoLibre t{}; t.Casilla = -1; return Bytes(t); }, 0, {0xFF, 0xFF}},
      {"TCeldaConex.IdSesion", [] { TCeldaConex c{}; c.IdSesion = 29999; return Bytes(c); }, 14, {0x2F, 0x75}},
      {"TConexion.Columnas", [] { TConexion c{}; c.Columnas = 60; return Bytes(c); }, 28, {60, 0, 0, 0}},
      {"TComentario.Entidad", [] { TComentario c{}; c.Entidad = 7; return Bytes(c); }, 4, {7, 0, 0, 0}},
  };
  for (const Caso& caso : casos) {
    const std::vector<std::uint8_t> bytes = caso.escribir();
    for (std::size_t k = 0; k < caso.esperado.size(); ++k)
      EXPECT_EQ(bytes[caso.desplazamiento + k], caso.esperado[k]) << caso.campo << " byte " << k;
  }
}

TEST_F(ModeloTest, VaciarModeloDejaTodoLibreHastaLaCapacidad) {
  Grupo("G1");
  Profesor("P1");
  AulaCon("A1", '2');
  NombreAsig("MAT");
  Linea(0, 0, 0, 0, "3");
  NumAsigDepart = 3;
  CeldasAulas[0][kCasillas * 9 + 5] = 4;
  Comentarios[0].Entidad = 0;
  RefConexiones[7].Lista = new std::int32_t[2]{1, -1};
  Conexiones[7].Tipo = 1;

  VaciarModelo();

  EXPECT_EQ(NumGrupos + NumProfesores + NumAulas + NumNombresAsig + NumAsignaturas + NumAsigDepart +
                NumAsigProf + NumTextosLibres,
            0);
  for (const TEntidad* fichas : {FichasGrupos, FichasProfesores, FichasAulas}) {
    for (int i = 0; i < CapacidadFichas(fichas); ++i) {
      ASSERT_EQ(fichas[i].Indice, kNinguno);
      ASSERT_EQ(std::string(fichas[i].CuadroHorario, kCasillas), std::string(kCasillas, '.'));
      ASSERT_EQ(fichas[i].ABREV[0], '\0');
    }
  }
  for (int i = 0; i < CapAulas; ++i)
    for (int c : CeldasAulas[i]) ASSERT_EQ(c, -1);
  for (int i = 0; i < CapGrupos; ++i)
    for (int c : CeldasGrupos[i]) ASSERT_EQ(c, -1);
  for (int i = 0; i < CapAsignaturas; ++i) {
    const TAsignatura& a = Asignaturas[i];
    ASSERT_EQ(a.Indice, kNinguno);
    ASSERT_EQ(a.NCON, kNinguno);
    ASSERT_EQ(a.NIVELCON, kNinguno);
    ASSERT_EQ(a.NHORAS[0], '\0');
  }
  for (int i = 0; i < CapAsigProf; ++i) ASSERT_EQ(AsigProfs[i].Profesores[9], kNinguno);
  for (int i = 0; i < CapAsigDepart; ++i) ASSERT_EQ(AsigDeparts[i].NombreAsig, kNinguno);
  for (int i = 0; i < CapNombresAsig; ++i) ASSERT_EQ(NombresAsig[i].Indice, kNinguno);
  EXPECT_EQ(Comentarios[0].Entidad, kNinguno);
  EXPECT_EQ(RefConexiones[7].Lista, nullptr);
  EXPECT_EQ(Conexiones[7].Tipo, 0);
  EXPECT_EQ(Conexiones[7].Color, ColorConexion(7));
  EXPECT_EQ(Conexiones[7].EstiloFondo, 5);
}

TEST_F(ModeloTest, ReservarModeloPoneLosParametrosPorDefecto) {
  NumDias = 7;
  NumHoras = 20;
  Corte3 = 4;
  MinHorasProfDia = 0;
  ASSERT_EQ(ReservarModelo(), 1);
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(Corte3, 0);
  EXPECT_EQ(MaxHorasProfDia, 5);
  EXPECT_EQ(MinHorasProfDia, 2);
  EXPECT_EQ(FichasGrupos[CapGrupos - 1].Indice, kNinguno);
}

TEST_F(ModeloTest, LosAccesoresMiranLaCapacidadNoLaCuenta) {
  EXPECT_EQ(ObtenerSesion(CapSesiones), nullptr);
  EXPECT_EQ(ObtenerSesion(-1), nullptr);
  EXPECT_EQ(ObtenerSesion(CapSesiones - 1), &Sesiones[CapSesiones - 1]);
  EXPECT_EQ(ObtenerAsignatura(CapAsignaturas), nullptr);
  EXPECT_NE(ObtenerAsignatura(CapAsignaturas - 1), nullptr);
  EXPECT_EQ(ObtenerTextoLibre(CapTextosLibres), nullptr);
  EXPECT_EQ(ObtenerReparto(0), nullptr);  // not allocated yet
  LiberarRepartos();
  ASSERT_EQ(ReservarRepartos(), 1);
  EXPECT_EQ(ObtenerReparto(0), &RepartosAsig[0]);
  EXPECT_EQ(ObtenerReparto(CapAsignaturas), nullptr);
}

TEST_F(ModeloTest, CeldaDeConexionConLaFilaExtra) {
  EXPECT_EQ(ObtenerCeldaConex(3, 0, 0), nullptr);  // no matrix
  Conexiones[3].Filas = 2;
  Conexiones[3].Columnas = 30;
  RefConexiones[3].Matriz = new TCeldaConex[3 * 30 + 1]();
  EXPECT_EQ(ObtenerCeldaConex(3, 2, 29), &RefConexiones[3].Matriz[2 * 30 + 29]);
  EXPECT_EQ(ObtenerCeldaConex(3, 3, 0), nullptr);
  EXPECT_EQ(ObtenerCeldaConex(3, 0, 30), nullptr);
  EXPECT_EQ(ObtenerCeldaConex(3, -1, 0), nullptr);
  EXPECT_EQ(ObtenerCeldaConex(CapConexiones, 0, 0), nullptr);
  EXPECT_EQ(ObtenerCeldaConex(-1, 0, 0), nullptr);
}

TEST_F(ModeloTest, VaciarSolucionConservaONoLosTextosLibres) {
  TextosLibres[4].Casilla = 7;
  Sesiones[3].Casilla = 12;
  Sesiones[3].Enlace = 3;
  AsigProfs[2].Usos[4] = 9;
  CeldasProfesores[1][7] = 3;
  SesionActual = TextoLibreActual = 2;

  VaciarSolucion(0);
  EXPECT_EQ(TextosLibres[4].Casilla, 7);
  EXPECT_EQ(CeldasProfesores[1][7], -1);
  EXPECT_EQ(AsigProfs[2].Usos[4], 0);
  EXPECT_EQ(SesionActual, -1);
  EXPECT_EQ(TextoLibreActual, -1);
  EXPECT_EQ(UltimaSesion, 0);
  const TSesion& s = Sesiones[3];
  EXPECT_EQ(s.Casilla, 0);
  EXPECT_EQ(s.Enlace, 0);
  EXPECT_EQ(s.AulaReasignada, kNinguno);
  EXPECT_EQ(s.NivelConexion, kNinguno);
  EXPECT_EQ(s.FilaMatriz, kSinFila);
  EXPECT_EQ(s.Unidades, 1);
  EXPECT_EQ(s.IdSesion, kNinguno);

  VaciarSolucion(1);
  EXPECT_EQ(TextosLibres[4].Casilla, -1);
  EXPECT_EQ(TextosLibres[4].Aula, kNinguno);
}

TEST_F(ModeloTest, ColoresDeConexion) {
  EXPECT_EQ(ColorConexion(0), 0xFF2020);
  EXPECT_EQ(ColorConexion(22), 0xFF80FF);
  EXPECT_EQ(ColorConexion(23), 0xFF2020);
  EXPECT_EQ(TablaColores[0], 0xFFFFFF);
  EXPECT_EQ(TablaColores[25], 0xFFC0FF);
  for (int i = 0; i < CapConexiones; ++i) {
    ASSERT_NE(ColorConexion(i), TablaColores[25]);
    ASSERT_NE(ColorConexion(i), TablaColores[0]);
  }
}

TEST_F(ModeloTest, CabezaYMiembroDeUnaCadena) {
  const int a = Sesion(0, 0, 0), b = Sesion(0, 0, 0), c = Sesion(0, 0, 0), d = Sesion(0, 0, 0);
  Encadenar({a, b, c, d});
  Sesiones[a].PosicionUnidad = 2;
  Sesiones[b].PosicionUnidad = 1;  // ties with c: b is met first from a
  Sesiones[c].Desplazamiento = 1;
  Sesiones[d].Asignatura = kNinguno;  // a filler is never the head
  Sesiones[d].Desplazamiento = -5;
  EXPECT_EQ(CabezaCadena(a), b);
  EXPECT_EQ(CabezaCadena(c), c);  // from c, c is met before b
  EXPECT_EQ(ElegirMiembroCadena(a), c);
  EXPECT_EQ(ElegirMiembroCadena(b), a);

  for (int s : {a, b, c, d}) Sesiones[s].Asignatura = kNinguno;
  EXPECT_EQ(CabezaCadena(b), b);
  EXPECT_EQ(ElegirMiembroCadena(b), b);

  // A sum of 1000 or more is never taken.
  Sesiones[a].Asignatura = 0;
  Sesiones[a].Desplazamiento = 999;
  Sesiones[a].PosicionUnidad = 1;
  EXPECT_EQ(CabezaCadena(c), c);
}

TEST_F(ModeloTest, UnaCadenaRotaNoCuelgaLaCabeza) {
  const int a = Sesion(0, 0, 0), b = Sesion(0, 0, 0), c = Sesion(0, 0, 0);
  Sesiones[a].Enlace = b;
  Sesiones[b].Enlace = c;
  Sesiones[c].Enlace = b;  // never back to a
  Sesiones[b].PosicionUnidad = -1;
  EXPECT_FALSE(CadenaIntacta(a));
  EXPECT_EQ(CabezaCadena(a), a);
  EXPECT_EQ(ElegirMiembroCadena(a), a);
  Sesiones[c].Enlace = 70000;  // outside the sessions
  EXPECT_FALSE(CadenaIntacta(a));
  EXPECT_EQ(CabezaCadena(a), a);
}

TEST_F(ModeloTest, DetectarMediasHoras) {
  Grupo("G1");
  NombreAsig("MAT");
  const int l = Linea(0, 0, kNinguno, kNinguno, "3");
  EXPECT_EQ(DetectarMediasHoras(), 0);
  std::strcpy(Asignaturas[l].SESICON, "1\xBD");
  EXPECT_EQ(DetectarMediasHoras(), 1);
  Asignaturas[l].SESICON[0] = '\0';

  const int s0 = Sesion(0, kNinguno, kNinguno, l);
  const int s1 = Sesion(0, kNinguno, kNinguno, l);
  Sesiones[s0].Casilla = 4;
  Sesiones[s1].Casilla = 13;  // the last session, on a half-hour start of day 1
  EXPECT_EQ(DetectarMediasHoras(), 0);  // without a solution the sessions are not looked at
  HaySolucion = 1;
  EXPECT_EQ(DetectarMediasHoras(), 2);

  Sesiones[s1].Casilla = 14;
  TextosLibres[8].Casilla = 3;
  TextosLibres[9].Casilla = 300;  // outside the week: dropped first
  EXPECT_EQ(DetectarMediasHoras(), 3);
  EXPECT_EQ(TextosLibres[9].Casilla, -1);
}

}  // namespace
