#include "converters/common/horas.h"

#include <cstdio>

#include "converters/common/dialecto.h"

std::string TextoSesionesDeHoras(int horas) {
  int n = horas < 1 ? 1 : horas;
  if (n < 14) return std::string(static_cast<std::size_t>(n), '1');
  std::string resto;
  for (int r = n - 13; r > 0; r -= 9) resto += static_cast<char>('0' + (r > 9 ? 9 : r));
  return resto + std::string(13, '1');
}

std::string HoraMinutos(int minutos) {
  char texto[24];
  std::snprintf(texto, sizeof texto, "%02d:%02d", minutos / 60, minutos % 60);
  return texto;
}

int MinutosDeHora(const std::string& texto) {
  std::string t = texto.size() < 5 ? "0" + texto : texto;
  std::string horas = t.substr(0, 2);
  std::string minutos = t.size() >= 2 ? t.substr(t.size() - 2) : t;
  return EnteroDeTexto(horas, "hora de un tramo") * 60 + EnteroDeTexto(minutos, "hora de un tramo");
}
