/*
 * Turns a WAVE file into checked samples and hands them to a player kept in a module loaded on
 * demand. ReproducirSonido reads the whole file through LeerWav, which gives either complete
 * frames in an accepted format or nothing, and looks up the module's function only after that, so
 * an unusable file never loads it. A failed read ends in silence; a missing player function is
 * reported on standard error.
 */
#include "platform/sonido.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/modulos.h"
#include "platform/rutas.h"

namespace plataforma {

namespace {

std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// The top byte is widened before its shift: as an int, 0x80 or more would reach the sign bit.
std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

}  // namespace

std::optional<SonidoWav> LeerWav(std::string_view archivo) {
  std::FILE* f = AbrirArchivo(archivo, "rb");
  if (!f) return std::nullopt;
  std::string contenido;
  char bloque[65536];
  std::size_t leidos = 0;
  // Stops at most one block past the limit, enough for the check below to reject the file without
  // reading the rest.
  while ((leidos = std::fread(bloque, 1, sizeof bloque, f)) > 0 && long(contenido.size()) <= kMaxBytesSonido)
    contenido.append(bloque, leidos);
  const bool error = std::ferror(f);
  std::fclose(f);
  if (error || long(contenido.size()) > kMaxBytesSonido || contenido.size() < 12) return std::nullopt;

  const auto* p = reinterpret_cast<const unsigned char*>(contenido.data());
  if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return std::nullopt;
  // The chunks end where the RIFF size says, or where the file does if that comes first.
  const std::size_t fin = std::min<std::size_t>(contenido.size(), std::size_t(Le32(p + 4)) + 8);

  SonidoWav sonido;
  bool hayFmt = false;
  std::size_t inicioDatos = 0, tamDatos = 0;
  bool hayDatos = false;
  std::size_t pos = 12;
  while (pos + 8 <= fin) {  // every turn moves on at least the 8 bytes of a chunk header
    const unsigned char* cabecera = p + pos;
    const std::size_t tam = Le32(cabecera + 4);
    pos += 8;
    // pos is at most fin here, so the subtraction cannot wrap, whatever size the chunk claims.
    if (tam > fin - pos) return std::nullopt;
    if (std::memcmp(cabecera, "fmt ", 4) == 0) {
      if (hayFmt || tam < 16) return std::nullopt;
      hayFmt = true;
      const unsigned char* q = p + pos;
      if (Le16(q) != 1) return std::nullopt;  // PCM only
      sonido.canales = int(Le16(q + 2));
      sonido.muestreo = int(Le32(q + 4) & 0x7fffffff);
      const int alineacion = int(Le16(q + 12));
      sonido.bits = int(Le16(q + 14));
      if (sonido.canales < 1 || sonido.canales > 8 || sonido.muestreo < 8000 || sonido.muestreo > 192000 ||
          (sonido.bits != 8 && sonido.bits != 16 && sonido.bits != 32) || alineacion != sonido.BytesCuadro())
        return std::nullopt;
    } else if (std::memcmp(cabecera, "data", 4) == 0) {
      if (hayDatos) return std::nullopt;
      hayDatos = true;
      inicioDatos = pos;
      tamDatos = tam;
    }
    pos += tam;
    if ((tam & 1) && pos < fin) ++pos;  // chunks are padded to an even size
  }
  if (!hayFmt || !hayDatos) return std::nullopt;
  // Waits until both chunks are known, since "data" may come before "fmt ". With 4-byte frames
  // (stereo, 16 bits), 10 bytes are cut to 8.
  tamDatos -= tamDatos % std::size_t(sonido.BytesCuadro());
  if (tamDatos == 0) return std::nullopt;
  sonido.datos.assign(contenido, inicioDatos, tamDatos);
  return sonido;
}

void ReproducirSonido(const std::string& archivo, int veces) {
  if (veces <= 0 || !QCoreApplication::instance()) return;
  std::optional<SonidoWav> sonido = LeerWav(archivo);
  if (!sonido) return;
  std::string error;
  // The cast is unchecked: this signature must match TempoxTocarWav's in the module.
  auto tocar = reinterpret_cast<void (*)(const SonidoWav*, int)>(FuncionDeModulo("tempox_sonido", "TempoxTocarWav", error));
  if (!tocar) {
    // Said once: the program goes on without its sounds.
    static bool dicho = false;
    if (!dicho) std::fprintf(stderr, "No se pueden tocar los sonidos: %s\n", error.c_str());
    dicho = true;
    return;
  }
  tocar(&*sonido, veces);
}

}  // namespace plataforma
