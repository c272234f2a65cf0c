/*
 * Fills two report tables with a row per teacher in use, one with hour totals and limits, the
 * other with the free hours of the week. Both open the report, add rows through Cabecera and close
 * it, returning the number of rows. The occupancy arrays they read count in half-hour slots, which
 * are turned into hours on the way out.
 */
#include "timetable/solution/informes_profesores.h"

#include <algorithm>
#include <cstring>

#include "timetable/model/idioma.h"
#include "timetable/solution/informes_sesiones.h"
#include "timetable/solution/resumen.h"

namespace {

template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  return std::string(campo, strnlen(campo, N));
}

// Leaves the appended row open, so the caller fills in the rest and must call Post.
void Cabecera(plataforma::Tabla& tabla, int p) {
  tabla.Append();
  tabla.FieldByName("NUM").SetAsInteger(p + 1);
  tabla.FieldByName("PROF").SetAsString(Campo(FichasProfesores[p].ABREV));
  tabla.FieldByName("NOMPROF").SetAsString(Campo(FichasProfesores[p].NOMBRE));
}

bool EnUso(int p) { return FichasProfesores[p].Indice != kNinguno; }

}  // namespace

// Day d counts from 0 to 6 and hour h from 1: (1, 4) gives "M4".
std::string CampoProfDisp(int d, int h) {
  static const char kDias[] = "LMXJVSD";
  return std::string(1, kDias[d]) + std::to_string(h);
}

// Compares the heaviest and lightest day with the limits, scaled by the unit. With u at 2 and a
// load of 6 every day, a maximum of 5 gives 10 >= 6 and a minimum of 4 fails 8 <= 6: "Si / No". A
// day without classes brings the lightest load to 0.
std::string TextoMaxMin(int p) {
  const int u = DuracionUnidad();
  const std::int32_t* ocupacion = CeldasProfesores[p];
  int mayor = 0, menor = 100;
  for (int d = 0; d < NumDias; ++d) {
    int carga = 0;
    for (int h = 0; h < CasillasDia(); h += u) {
      const int s = ocupacion[d * CasillasDia() + h];
      if (s >= 0 && s < CapSesiones && Sesiones[s].Tipo != 'G') carga += Sesiones[s].Duracion;
    }
    mayor = std::max(mayor, carga);
    menor = std::min(menor, carga);
  }
  auto palabra = [](bool si) {
    return si ? TextoIdioma("SSi", "Si", TextoMensaje) : TextoIdioma("SNo", "No", TextoMensaje);
  };
  return palabra(MaxHorasProfDia * u >= mayor) + " / " + palabra(MinHorasProfDia * u <= menor);
}

int RellenarInfoProf(plataforma::Tabla& tabla) {
  EmpezarInforme(tabla);
  int filas = 0;
  int permanencia = 0, huecos = 0, sinPoner = 0, puestas = 0;
  for (int p = 0; p < NumProfesores && p < CapProfesores; ++p) {
    if (!EnUso(p)) continue;
    ContarHorasEntidad(FichasProfesores, p, permanencia, huecos, sinPoner, puestas);
    Cabecera(tabla, p);
    tabla.FieldByName("PUESTAS").SetAsFloat(puestas * 0.5);
    tabla.FieldByName("SINPONER").SetAsFloat(sinPoner * 0.5);
    tabla.FieldByName("HUECOS").SetAsFloat(huecos * 0.5);
    tabla.FieldByName("PERMANEN").SetAsFloat(permanencia * 0.5);
    // The integer division drops an odd half hour: 5 days of 6 hours with permanencia 7 give 30 -
    // 3 = 27.
    tabla.FieldByName("HDISPEXT").SetAsFloat(NumDias * NumHoras - permanencia / 2);
    tabla.FieldByName("MAXMIN").SetAsString(TextoMaxMin(p));
    tabla.Post();
    ++filas;
  }
  TerminarInforme(tabla);
  return filas;
}

int RellenarProfDisp(plataforma::Tabla& tabla) {
  EmpezarInforme(tabla);
  int filas = 0;
  for (int p = 0; p < NumProfesores && p < CapProfesores; ++p) {
    if (!EnUso(p)) continue;
    Cabecera(tabla, p);
    const std::int32_t* ocupacion = CeldasProfesores[p];
    for (int d = 0; d < NumDias && d < 7; ++d)
      for (int h = 0; h < NumHoras && h < 20; ++h) {
        const int t = d * CasillasDia() + 2 * h;
        // Both halves must be empty, so a half-hour session makes the whole hour count as taken.
        const bool libre = ocupacion[t] < 0 && ocupacion[t + 1] < 0;
        tabla.FieldByName(CampoProfDisp(d, h + 1)).SetAsString(libre ? "D" : "");
      }
    tabla.Post();
    ++filas;
  }
  TerminarInforme(tabla);
  return filas;
}
