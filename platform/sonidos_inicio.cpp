// Writes, in the start folder given, the two sounds of the generation: eureka.wav (a rising
// pair of tones, played at the end of a run) and nopuedo.wav (a low tone, played when a
// chain cannot be placed). Mono 16-bit PCM at 22050 Hz, well under a second each. A file
// that exists already is left alone.
//   SonidosInicio <start folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMuestreo = 22050;

struct Tono {
  double hercios;
  double segundos;
  std::vector<double> armonicos;  // relative amplitudes of the 2nd, 3rd... harmonics
};

// The tones one after another, each with a short rise and fall so that nothing clicks.
std::vector<std::int16_t> Sintetizar(const std::vector<Tono>& tonos) {
  constexpr double kAmplitud = 0.45 * 32767;
  constexpr double kSubida = 0.006, kCaida = 0.030;
  std::vector<std::int16_t> muestras;
  for (const Tono& t : tonos) {
    const int n = int(t.segundos * kMuestreo);
    double suma = 1;
    for (double a : t.armonicos) suma += a;
    for (int i = 0; i < n; ++i) {
      const double s = double(i) / kMuestreo;
      const double envolvente = std::min({1.0, s / kSubida, (t.segundos - s) / kCaida});
      double v = std::sin(2 * std::numbers::pi * t.hercios * s);
      for (std::size_t k = 0; k < t.armonicos.size(); ++k)
        v += t.armonicos[k] * std::sin(2 * std::numbers::pi * t.hercios * double(k + 2) * s);
      muestras.push_back(std::int16_t(std::lround(kAmplitud * envolvente * v / suma)));
    }
  }
  return muestras;
}

void Poner16(std::string& b, std::uint32_t v) {
  b += char(v & 0xff);
  b += char((v >> 8) & 0xff);
}
void Poner32(std::string& b, std::uint32_t v) {
  Poner16(b, v & 0xffff);
  Poner16(b, v >> 16);
}

// A RIFF/WAVE file of one "fmt " chunk (PCM, mono, 16 bits) and one "data" chunk.
std::string Wav(const std::vector<std::int16_t>& muestras) {
  const std::uint32_t datos = std::uint32_t(muestras.size() * 2);
  std::string b = "RIFF";
  Poner32(b, 36 + datos);
  b += "WAVEfmt ";
  Poner32(b, 16);
  Poner16(b, 1);              // PCM
  Poner16(b, 1);              // channels
  Poner32(b, kMuestreo);
  Poner32(b, kMuestreo * 2);  // bytes per second
  Poner16(b, 2);              // bytes per frame
  Poner16(b, 16);             // bits per sample
  b += "data";
  Poner32(b, datos);
  for (std::int16_t m : muestras) Poner16(b, std::uint16_t(m));
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Uso: SonidosInicio <carpeta de inicio>\n");
    return 2;
  }
  std::error_code ec;
  const fs::path carpeta = fs::absolute(fs::path(argv[1]));
  fs::create_directories(carpeta, ec);
  const struct {
    const char* nombre;
    std::vector<Tono> tonos;
  } sonidos[] = {
      {"eureka.wav", {{784, 0.13, {0.2}}, {1047, 0.22, {0.2}}}},  // G5 then C6
      {"nopuedo.wav", {{185, 0.40, {0.6, 0.35, 0.2}}}},           // F#3, with harmonics to carry on small speakers
  };
  for (const auto& s : sonidos) {
    const fs::path archivo = carpeta / s.nombre;
    if (fs::exists(archivo, ec)) continue;
    const std::string bytes = Wav(Sintetizar(s.tonos));
    std::FILE* f = std::fopen(archivo.c_str(), "wb");
    bool bien = f != nullptr;
    if (f) {
      bien = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
      bien = std::fclose(f) == 0 && bien;
    }
    if (!bien) {
      std::fprintf(stderr, "SonidosInicio: no se puede escribir %s\n", archivo.string().c_str());
      fs::remove(archivo, ec);
      return 1;
    }
    std::printf("Creado %s\n", archivo.string().c_str());
  }
  return 0;
}
