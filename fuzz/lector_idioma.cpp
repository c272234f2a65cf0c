// libFuzzer target: the ini reader on any language file. Every section and key is read;
// every text is looked up against the default the code gives it (or a format default for
// keys the code does not know) and formatted with the arguments that default takes, as the
// program does with its messages; a write and an erase must read back.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/escribir.h"
#include "platform/ini.h"
#include "timetable/model/idioma.h"
#include "timetable/shell/idioma/claves_codigo.h"

namespace {

// The printf conversions of a text, as the language lookup scans them.
std::vector<std::pair<std::size_t, std::size_t>> Conversiones(const std::string& texto) {
  std::vector<std::pair<std::size_t, std::size_t>> c;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] != '%') continue;
    std::size_t fin = i + 1;
    while (fin < texto.size() && std::strchr("-+ #0'123456789.*hlLqjzt", texto[fin])) ++fin;
    if (fin < texto.size()) ++fin;
    c.emplace_back(i, fin);
    i = fin - 1;
  }
  return c;
}

// The pieces are formats by design: the program formats its language texts the same way.
#pragma clang diagnostic ignored "-Wformat-security"
#pragma clang diagnostic ignored "-Wformat-nonliteral"

// Formats one piece of text that ends in conversion conv with an argument of the type conv
// takes. False for a conversion the program's defaults never use.
bool FormatearPieza(const std::string& pieza, const std::string& conv) {
  char salida[600];
  const char letra = conv.back();
  const bool largo = conv.find('l') != std::string::npos;
  const bool doble = conv.find("ll") != std::string::npos;
  const int asteriscos = static_cast<int>(std::count(conv.begin(), conv.end(), '*'));
  if (conv.find_first_of("qjztL'h") != std::string::npos && letra != '%') return false;
  auto con = [&](auto argumento) {
    if (asteriscos == 0) std::snprintf(salida, sizeof salida, pieza.c_str(), argumento);
    else if (asteriscos == 1) std::snprintf(salida, sizeof salida, pieza.c_str(), 3, argumento);
    else std::snprintf(salida, sizeof salida, pieza.c_str(), 3, 2, argumento);
  };
  switch (letra) {
    case '%': std::snprintf(salida, sizeof salida, pieza.c_str()); return true;
    case 'd': case 'i':
      doble ? con(7LL) : largo ? con(7L) : con(7);
      return true;
    case 'o': case 'u': case 'x': case 'X':
      doble ? con(7ULL) : largo ? con(7UL) : con(7U);
      return true;
    case 'c': largo ? con(static_cast<wint_t>(L'x')) : con('x'); return true;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A': con(2.5); return true;
    case 's': largo ? con(L"texto") : con("texto"); return true;
    case 'p': con(static_cast<void*>(salida)); return true;
    default: return false;
  }
}

// The chosen text (as the buffer holds it, perhaps cut short) formatted piece by piece with
// the arguments the default takes. A conversion the default does not have is a format the
// lookup let through.
void Formatear(const std::string& texto, const std::string& defecto) {
  const auto propias = Conversiones(texto), esperadas = Conversiones(defecto);
  if (propias.size() > esperadas.size()) std::abort();
  std::size_t desde = 0;
  for (std::size_t k = 0; k < propias.size(); ++k) {
    const std::string propia = texto.substr(propias[k].first, propias[k].second - propias[k].first);
    const std::string tipo = defecto.substr(esperadas[k].first, esperadas[k].second - esperadas[k].first);
    if (propia != tipo) {
      if (propias[k].second == texto.size() && tipo.compare(0, propia.size(), propia) == 0) return;  // cut
      std::abort();
    }
    if (!FormatearPieza(texto.substr(desde, propias[k].second - desde), tipo)) return;
    desde = propias[k].second;
  }
}

const char* const kFormatos[] = {"%s", "%d", "%d de %d", "%s (%s): %d", "%5.2f %%",
                                 "%c", "%-10s|%3d", "%ld", "%*d", "Sin formato"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  static std::map<std::pair<std::string, std::string>, std::string> defectos;
  static const std::string ruta = [] {
    const std::string c = fuzz::Carpeta("idioma");
    for (const TTextoCodigo& t : ExaminarCodigo(TEMPOX_FUENTES).textos)
      defectos[{t.seccion, t.clave}] = t.defecto;
    if (defectos.size() < 100) std::abort();  // the sources were not found
    ArchivoIdioma = new plataforma::ArchivoIni(c + "/Fuzz.IDI");
    return c + "/Fuzz.IDI";
  }();
  fuzz::Escribir(ruta, std::string_view(reinterpret_cast<const char*>(datos), tamano));

  plataforma::ArchivoIni& ini = *ArchivoIdioma;
  std::size_t n = 0;
  for (const std::string& seccion : ini.LeerSecciones()) {
    (void)ini.LeerValoresSeccion(seccion);
    for (const std::string& clave : ini.LeerClaves(seccion)) {
      (void)ini.LeerEntero(seccion, clave, 0);
      auto d = defectos.find({seccion, clave});
      const std::string defecto =
          d != defectos.end() ? d->second : kFormatos[n++ % (sizeof kFormatos / sizeof *kFormatos)];
      char buffer[kLongitudMensaje];
      TextoIdiomaSeccion(seccion, clave, defecto.c_str(), buffer);
      Formatear(buffer, defecto);
    }
  }
  // A write and an erase reach the file and read back whatever else it holds.
  if (!ini.EscribirCadena("Otros", "ZFuzz", " valor ")) std::abort();
  if (ini.LeerCadena("Otros", "zfuzz", "") != "valor") std::abort();
  if (!ini.BorrarClave("OTROS", "ZFuzz") || ini.ExisteClave("Otros", "ZFuzz")) std::abort();
  return 0;
}
