// Sounds: a .wav file played on the audio output, when there is one.
//
// The play itself is in a module opened at the first sound (tempox_sonido: Qt Multimedia),
// so that no program loads the audio system before it plays something. Where the module
// cannot be opened, the first sound says why on the standard error and the program goes on
// silent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

// Plays the PCM WAVE file `archivo` (a program path: relative to the current folder unless
// it names a drive or the root) `veces` times, each time waiting for the end. The caller's
// thread is held while the sound plays, without handling any event, as a synchronous play
// does; each play is bounded by the file's duration and kMargenSonidoMs, so a stuck audio
// system never holds the program longer. Does nothing, at once, when the file is missing or
// not a PCM WAVE file LeerWav takes, when there is no audio output, or when no application
// object exists.
void ReproducirSonido(const std::string& archivo, int veces = 1);

// What a play may last beyond the file's duration (starting the output, emptying it).
inline constexpr int kMargenSonidoMs = 500;

// The largest file read: a sound is short.
inline constexpr long kMaxBytesSonido = 16L * 1024 * 1024;

// The samples of a WAVE file, as ReproducirSonido reads it.
struct SonidoWav {
  int canales = 0;      // 1 to 8
  int muestreo = 0;     // frames per second, 8000 to 192000
  int bits = 0;         // 8 (unsigned), 16 or 32 (signed), little-endian
  std::string datos;    // whole frames only, never empty
  int BytesCuadro() const { return canales * (bits / 8); }
  // The time the samples take to play, rounded up to the millisecond.
  int DuracionMs() const {
    const long long cuadros = static_cast<long long>(datos.size()) / (BytesCuadro() > 0 ? BytesCuadro() : 1);
    return static_cast<int>((cuadros * 1000 + muestreo - 1) / (muestreo > 0 ? muestreo : 1));
  }
};

// Reads an uncompressed PCM WAVE file (format tag 1) with the limits above. Nothing when the
// file is missing, longer than kMaxBytesSonido, or anything in it is out of place: a chunk
// that runs past the end, no "fmt " or "data" chunk, a block size that does not match.
std::optional<SonidoWav> LeerWav(std::string_view archivo);

}  // namespace plataforma
