/*
 * Turns weekly hours into session digits and converts between clock texts and minutes after
 * midnight; the functions share no state, and EnteroDeTexto does the reading of numbers.
 */
#include "converters/common/horas.h"

#include <cstdio>

#include "converters/common/dialecto.h"
#include "platform/dbase/dbase.h"

std::string TextoSesionesDeHoras(int horas) {
  int n = horas < 1 ? 1 : horas;
  if (n < 14) return std::string(static_cast<std::size_t>(n), '1');
  std::string resto;
  // The rest is cut into digits of at most 9: 25 hours leave 12 beyond the thirteen ones, written
  // as "93".
  for (int r = n - 13; r > 0; r -= 9) resto += static_cast<char>('0' + (r > 9 ? 9 : r));
  return resto + std::string(13, '1');
}

std::string HoraMinutos(int minutos) {
  char texto[24];
  std::snprintf(texto, sizeof texto, "%02d:%02d", minutos / 60, minutos % 60);
  return texto;
}

int MinutosDeHora(const std::string& texto) {
  // "8:30" becomes "08:30", so the hour takes two characters; an empty text becomes "0", which
  // then serves as both parts.
  std::string t = texto.size() < 5 ? "0" + texto : texto;
  std::string horas = t.substr(0, 2);
  std::string minutos = t.size() >= 2 ? t.substr(t.size() - 2) : t;
  return EnteroDeTexto(horas, "hora de un tramo") * 60 + EnteroDeTexto(minutos, "hora de un tramo");
}

int MinutosDelDia(const std::string& texto, const char* que, const std::string& tramo) {
  const std::string elemento = "tramo horario '" + tramo + "' de TRAMOS_HORARIOS";
  const int minutos = EnteroDeTexto(texto, (std::string(que) + " del " + elemento).c_str());
  // 1440 itself passes, so a slot can end at midnight.
  if (minutos < 0 || minutos > 24 * 60)
    throw plataforma::ErrorConversion(std::string("El ") + que + " del " + elemento + " (" + texto +
                                      ") no es una hora del día: debe ir de 0 a 1440 minutos");
  return minutos;
}
