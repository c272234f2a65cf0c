/*
 * Counts how an entity's sessions fill the week and composes the summary shown for it.
 * ContarHorasEntidad measures the occupancy grid and ContarReasignadas scans the session table;
 * TextoResumenHorario joins their figures with translated words. Each word passes through
 * TextoMensaje, so it must be appended before the next one is fetched, and the finished text is
 * also left in TextoMensaje2. Times are counted in half hours and halved only when written.
 */
#include "timetable/solution/resumen.h"

#include <cstdio>
#include <cstring>

#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/solution/vista.h"

void ContarHorasEntidad(const TEntidad* fichas, int entidad, int& permanencia, int& huecos,
                        int& sinPoner, int& puestas) {
  const int tipo = TipoFichas(fichas);
  const std::int32_t* ocupacion = OcupacionDe(fichas, entidad);
  // Leaves before the zeroing below, so the caller's values stay; TextoResumenHorario therefore
  // starts them at 0.
  if (!ocupacion || fichas[entidad].Indice == kNinguno) return;
  permanencia = huecos = sinPoner = puestas = 0;
  // Half hour 0 opens a band even when no limit says so.
  auto inicioBanda = [](int h) {
    for (int k = 0; k < NumBandas && k < 10; ++k)
      if (LimitesBanda[k] == h) return true;
    return h == 0;
  };
  // A band ends just before the next limit: with a limit at 12, half hour 11 closes one band and
  // 12 opens the next.
  auto finBanda = [](int h) {
    for (int k = 1; k <= NumBandas && k < 10; ++k)
      if (LimitesBanda[k] - 1 == h) return true;
    return h == CasillasDia() - 1;
  };
  // Rooms have several layers, each measured as a timetable of its own, so two sessions at the
  // same time count twice.
  const int capas = tipo == 3 ? kCapasAula : 1;
  for (int capa = 0; capa < capas; ++capa) {
    for (int d = 0; d < NumDias; ++d) {
      int enDia = 0, primera = 0, ultima = -1, ocupadas = 0;
      for (int h = 0; h < CasillasDia(); ++h) {
        if (inicioBanda(h)) {
          // Starts beyond the last half hour, so the first occupied one always replaces it.
          primera = CasillasDia() + 1;
          ultima = -1;
          ocupadas = 0;
        }
        const int casilla = d * CasillasDia() + h;
        // The layers lie one after another, kCasillas entries each; a negative entry is a free
        // half hour.
        if (casilla < kCasillas && ocupacion[capa * kCasillas + casilla] >= 0) {
          ++enDia;
          ++ocupadas;
          if (h < primera) primera = h;
          if (h > ultima) ultima = h;
        }
        if (finBanda(h) && ultima > -1) {
          // With half hours 2, 3 and 6 occupied, the span is 5 and the gaps are 5 - 3 = 2. Free
          // time between two bands is never counted.
          const int ancho = ultima - primera + 1;
          huecos += ancho - ocupadas;
          permanencia += ancho;
        }
      }
      puestas += enDia;
    }
  }
  sinPoner = HorasClase(tipo, entidad) - puestas;
  // More hours placed than the entity has classes would give a negative rest, so it stops at 0.
  if (sinPoner < 0) sinPoner = 0;
}

int ContarReasignadas(const TEntidad* fichas, int entidad) {
  const int tipo = TipoFichas(fichas);
  int cuenta = 0;
  // UltimaSesion is the index of the last session, not a count, hence the inclusive limit.
  for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i) {
    const TSesion& s = Sesiones[i];
    if (tipo == 2 && (s.Profesor == entidad || s.ProfesorElegido == entidad) && s.ProfesorReasignado < kVarios)
      ++cuenta;
    else if (tipo == 1 && s.Grupo == entidad && s.GrupoReasignado < kVarios)
      ++cuenta;
    else if (tipo == 3 && (s.Aula == entidad || s.AulaElegida == entidad) && s.AulaReasignada < kVarios)
      ++cuenta;
  }
  return cuenta;
}

namespace {

std::string Cifra(const char* formato, double valor) {
  char texto[32];
  std::snprintf(texto, sizeof texto, formato, valor);
  return texto;
}

}  // namespace

std::string TextoResumenHorario(const TEntidad* fichas, int entidad, bool todos) {
  int permanencia = 0, huecos = 0, sinPoner = 0, puestas = 0;
  const int tipo = TipoFichas(fichas);
  if (tipo == 0 || entidad < 0 || entidad >= CapacidadFichas(fichas)) return {};
  ContarHorasEntidad(fichas, entidad, permanencia, huecos, sinPoner, puestas);
  // A number of sessions, not of half hours, so it is not halved; it is a double only to share
  // Cifra's format, and 3 shows as 3.0.
  const double reasignadas = ContarReasignadas(fichas, entidad);
  const TEntidad& e = fichas[entidad];
  // The words come from the language file; the figures are written apart from them, so
  // that no translated word can act as a format.
  std::string texto;
  if (tipo == 2) {
    TextoIdioma("SProfesor", "Profesor", TextoMensaje);
    texto = TextoMensaje + std::string(": ") + std::string(e.NOMBRE, strnlen(e.NOMBRE, sizeof e.NOMBRE)) + "\n";
    TextoIdioma("SPuestas", "Puestas", TextoMensaje);
    texto += TextoMensaje + Cifra(": %.1f ", puestas / 2.0) + "   ";
    TextoIdioma("SSinPoner", "Sin poner", TextoMensaje);
    texto += TextoMensaje + Cifra(todos ? " :%.1f " : ": %.1f ", sinPoner / 2.0) + "\n";
    TextoIdioma("SHuecos", "Huecos", TextoMensaje);
    // Five half hours of gaps read as 2.5.
    texto += TextoMensaje + Cifra(": %.1f ", huecos / 2.0) + "   ";
    TextoIdioma("SReasig", "Reasig", TextoMensaje);
    texto += TextoMensaje + Cifra(" : %.1f ", reasignadas) + "\n";
    TextoIdioma("SPermanencia", "Permanencia", TextoMensaje);
    texto += TextoMensaje + Cifra(todos ? " :%.1f " : ": %.1f ", permanencia / 2.0);
    if (todos) texto += "\n";
  } else {
    if (tipo == 1) TextoIdioma("SGrupo", "Grupo", TextoMensaje);
    else TextoIdioma("SAula", "Aula", TextoMensaje);
    texto = TextoMensaje + std::string(": ") + std::string(e.ABREV, strnlen(e.ABREV, sizeof e.ABREV)) + "\n";
    TextoIdioma("SPuestas", "Puestas", TextoMensaje);
    texto += TextoMensaje + Cifra(": %.1f ", puestas / 2.0) + "\n";
    TextoIdioma("SSinPoner", "Sin poner", TextoMensaje);
    texto += TextoMensaje + Cifra(": %.1f ", sinPoner / 2.0) + "\n";
    TextoIdioma("SReasig", "Reasig", TextoMensaje);
    texto += TextoMensaje + Cifra(": %.1f ", reasignadas);
  }
  // This copy is cut to the buffer's size; the returned text stays whole.
  std::snprintf(TextoMensaje2, sizeof TextoMensaje2, "%s", texto.c_str());
  return texto;
}
