// The sounds: the two files the start folder gets, the reader of WAVE files and the play.
#include "platform/sonido.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"

namespace {

using plataforma::LeerWav;
using plataforma::SonidoWav;
using plataforma::pruebas::CarpetaTemporal;
using plataforma::pruebas::EscribirArchivo;
using plataforma::pruebas::LeerArchivo;

// Runs the program named by SONIDOS_INICIO on the folder and returns the status from std::system,
// where 0 means success. The single quotes keep a path with spaces in one argument.
int EjecutarSonidosInicio(const CarpetaTemporal& carpeta) {
  return std::system((std::string(SONIDOS_INICIO) + " '" + carpeta.Ruta().string() + "' >/dev/null").c_str());
}

// Reads two bytes, low one first: 0x40 0x1F gives 0x1F40, or 8000. Going through uint8_t matters
// where char is signed, since a byte from 0x80 up would otherwise spread its sign over the result.
// The caller must make sure that i + 1 is inside the string.
std::uint32_t U16(const std::string& b, std::size_t i) {
  return std::uint8_t(b[i]) | (std::uint8_t(b[i + 1]) << 8);
}
std::uint32_t U32(const std::string& b, std::size_t i) { return U16(b, i) | (U16(b, i + 2) << 16); }

// Sign changes per second over a stretch of 16-bit mono samples: twice the pitch of a
// plain tone.
double CrucesPorSegundo(const std::string& datos, std::size_t desde, std::size_t hasta, int muestreo) {
  // desde and hasta count samples, not bytes, hence the doubled offsets. Each sample is compared
  // with the one before it, so the loop starts one later. With 300 changes in 2400 samples at 8000
  // Hz the result is 1000 per second, a tone of about 500 Hz.
  int cruces = 0;
  for (std::size_t i = desde + 1; i < hasta; ++i)
    cruces += (std::int16_t(U16(datos, 2 * (i - 1))) < 0) != (std::int16_t(U16(datos, 2 * i)) < 0);
  return cruces * double(muestreo) / double(hasta - desde);
}

TEST(SonidosInicio, DosWavPcmDe16BitsDeMenosDeUnSegundoQueNoPisanLosDelUsuario) {
  CarpetaTemporal carpeta;
  ASSERT_EQ(EjecutarSonidosInicio(carpeta), 0);
  // Filled in by the loop and compared after it, because the comparison needs both files.
  double agudoNoPuedo = 0;
  std::vector<double> tonosEureka;
  for (const char* nombre : {"eureka.wav", "nopuedo.wav"}) {
    SCOPED_TRACE(nombre);
    // The canonical 44-byte header, read field by field.
    const std::string b = LeerArchivo(carpeta / nombre);
    // An ASSERT, not an EXPECT: the reads that follow index the header without checking its
    // length.
    ASSERT_GT(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size leaves out the eight bytes of the tag and of the size field itself.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);  // PCM
    const std::uint32_t canales = U16(b, 22), muestreo = U32(b, 24);
    EXPECT_EQ(canales, 1u);
    EXPECT_EQ(U16(b, 34), 16u);
    EXPECT_EQ(U16(b, 32), canales * 2);
    EXPECT_EQ(U32(b, 28), muestreo * canales * 2);
    EXPECT_EQ(b.substr(36, 4), "data");
    const std::uint32_t datos = U32(b, 40);
    // The data must fill the rest of the file exactly, so no chunk may follow it.
    ASSERT_EQ(datos, b.size() - 44);
    ASSERT_EQ(datos % 2, 0u);
    const double segundos = datos / 2.0 / muestreo;
    EXPECT_GT(segundos, 0.1);
    EXPECT_LT(segundos, 1.0);

    // Heard, not clipped.
    const std::string muestras = b.substr(44);
    const std::size_t n = muestras.size() / 2;
    int pico = 0;
    // Widening to int first gives -32768 a positive counterpart, which 16 bits cannot hold.
    for (std::size_t i = 0; i < n; ++i) pico = std::max(pico, std::abs(int(std::int16_t(U16(muestras, 2 * i)))));
    // The peak must lie between 6553 and 29490, loud enough to hear and clear of full scale.
    EXPECT_GT(pico, 32767 / 5);
    EXPECT_LT(pico, 32767 * 9 / 10);

    if (std::string(nombre) == "eureka.wav") {
      // The first 30% and the last 40% are measured separately; the stretch between is left out so
      // that the change of tone blurs neither figure.
      tonosEureka = {CrucesPorSegundo(muestras, 0, n * 3 / 10, int(muestreo)),
                     CrucesPorSegundo(muestras, n * 6 / 10, n, int(muestreo))};
    } else {
      agudoNoPuedo = CrucesPorSegundo(muestras, 0, n, int(muestreo));
    }

    // The module's reader takes it, whatever the case the program writes the name with.
    std::string mayusculas = nombre;
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : mayusculas) c = char(std::toupper(static_cast<unsigned char>(c)));
    const std::optional<SonidoWav> leido = LeerWav(plataforma::RutaPrograma(carpeta.Ruta()) + "\\" + mayusculas);
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(leido->datos, muestras);
    // DuracionMs is in whole milliseconds, so it may differ from the exact length by a fraction of
    // one.
    EXPECT_NEAR(leido->DuracionMs(), segundos * 1000, 1);
  }
  // eureka rises from its first tone to its second; nopuedo lies below both.
  ASSERT_EQ(tonosEureka.size(), 2u);
  // The 20% margins ask for clearly separate pitches, not a difference that counting crossings
  // could produce by chance.
  EXPECT_GT(tonosEureka[1], tonosEureka[0] * 1.2);
  EXPECT_LT(agudoNoPuedo, tonosEureka[0] * 0.8);

  // The second run finds a file with this name already there: it must still succeed and leave the
  // contents alone.
  EscribirArchivo(carpeta / "eureka.wav", "del usuario");
  ASSERT_EQ(EjecutarSonidosInicio(carpeta), 0);
  EXPECT_EQ(LeerArchivo(carpeta / "eureka.wav"), "del usuario");
}

// Fixtures of WAVE files, chunk by chunk.
std::string Le(std::uint32_t v, int bytes) {
  // Writes the low byte first, as WAVE files store numbers: 8000 in four bytes becomes 40 1F 00
  // 00.
  std::string s;
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
  return s;
}
std::string Trozo(const std::string& id, const std::string& cuerpo, bool rellenar = true) {
  // The size field counts the body without its padding: "abc" is written with size 3 but takes 12
  // bytes in all. Passing false for rellenar leaves an odd chunk unpadded.
  return id + Le(std::uint32_t(cuerpo.size()), 4) + cuerpo + (rellenar && cuerpo.size() % 2 ? std::string(1, '\0') : "");
}
std::string Fmt(int canales, int muestreo, int bits, int etiqueta = 1, int alineacion = -1, int extra = 0) {
  // A negative alineacion asks for the consistent value, such as 2 for mono at 16 bits. Giving one
  // explicitly allows a header that contradicts itself, and extra appends zero bytes after the 16
  // of the basic format.
  if (alineacion < 0) alineacion = canales * bits / 8;
  return Trozo("fmt ", Le(etiqueta, 2) + Le(canales, 2) + Le(muestreo, 4) + Le(muestreo * alineacion, 4) +
                           Le(alineacion, 2) + Le(bits, 2) + std::string(extra, '\0'));
}
std::string Datos(int bytes) {
  std::string d(std::size_t(bytes), '\0');
  // A changing pattern, so that samples taken from the wrong offset would not look the same as the
  // right ones.
  for (int i = 0; i < bytes; ++i) d[std::size_t(i)] = char(i * 37);
  return Trozo("data", d);
}
// The size covers the four letters of WAVE plus all the chunks.
std::string Riff(const std::string& trozos) { return "RIFF" + Le(std::uint32_t(4 + trozos.size()), 4) + "WAVE" + trozos; }

TEST(LeerWav, TomaElPcmQueSePuedeTocarYRechazaLoQueNoCuadra) {
  const std::string mono16 = Fmt(1, 8000, 16);
  struct Caso {
    const char* nombre;
    std::string bytes;
    int bytesDatos;  // -1: refused
    int canales = 0, bits = 0, ms = 0;
  };
  // 6000 bytes at two per frame are 3000 frames, which last 375 ms at 8000 Hz.
  const std::string tresMilFrames = Datos(6000);
  // Lengths round up: two frames at 22050 Hz last under 0.1 ms and are expected as 1. The rates
  // 8000 and 192000 are accepted and their outer neighbours, 7999 and 192001, refused. In the row
  // whose RIFF size leaves the data out, 4 + 24 covers only WAVE and the format chunk, so the data
  // lies beyond the declared end.
  const Caso casos[] = {
      {"mono de 16 bits", Riff(mono16 + tresMilFrames), 6000, 1, 16, 375},
      {"datos antes del formato y un trozo impar con relleno entre medias",
       Riff(tresMilFrames + Trozo("LIST", "abc") + mono16), 6000, 1, 16, 375},
      {"estéreo de 8 bits a 22050 Hz", Riff(Fmt(2, 22050, 8) + Datos(4)), 4, 2, 8, 1},
      {"32 bits a 192000 Hz", Riff(Fmt(2, 192000, 32) + Datos(8 * 192)), 8 * 192, 2, 32, 1},
      {"formato con bytes de extensión", Riff(Fmt(1, 8000, 16, 1, -1, 2) + Datos(16)), 16, 1, 16, 1},
      {"el último cuadro a medias se deja", Riff(mono16 + Datos(7)), 6, 1, 16, 1},
      {"trozo impar al final sin su relleno", Riff(mono16 + Trozo("data", std::string(4, '\1')) +
                                                   Trozo("note", "x", false)),
       4, 1, 16, 1},
      {"tamaño RIFF mayor que el archivo", "RIFF" + Le(100000, 4) + "WAVE" + mono16 + Datos(8), 8, 1, 16, 1},
      {"tamaño RIFF que deja fuera los datos", "RIFF" + Le(4 + 24, 4) + "WAVE" + mono16 + Datos(8), -1},
      {"vacío", "", -1},
      {"cabecera cortada", std::string("RIFF\x10\0\0\0WAV", 11), -1},
      {"no es RIFF", "RIFX" + Riff(mono16 + Datos(8)).substr(4), -1},
      {"no es WAVE", "RIFF" + Le(4 + 24 + 16, 4) + "AVI " + mono16 + Datos(8), -1},
      {"sin formato", Riff(Datos(8)), -1},
      {"sin datos", Riff(mono16 + Trozo("LIST", "abcd")), -1},
      {"dos formatos", Riff(mono16 + mono16 + Datos(8)), -1},
      {"dos trozos de datos", Riff(mono16 + Datos(8) + Datos(8)), -1},
      {"formato corto", Riff(Trozo("fmt ", mono16.substr(8, 14)) + Datos(8)), -1},
      {"coma flotante", Riff(Fmt(1, 8000, 32, 3) + Datos(8)), -1},
      {"formato extensible", Riff(Fmt(1, 8000, 16, 0xFFFE, -1, 24) + Datos(8)), -1},
      {"cero canales", Riff(Fmt(0, 8000, 16, 1, 2) + Datos(8)), -1},
      {"nueve canales", Riff(Fmt(9, 8000, 16) + Datos(36)), -1},
      {"muestreo bajo", Riff(Fmt(1, 7999, 16) + Datos(8)), -1},
      {"muestreo alto", Riff(Fmt(1, 192001, 16) + Datos(8)), -1},
      {"24 bits", Riff(Fmt(1, 8000, 24) + Datos(9)), -1},
      {"alineación que no cuadra", Riff(Fmt(2, 8000, 16, 1, 2) + Datos(8)), -1},
      {"datos que pasan del final", Riff(mono16 + Le(0x61746164, 4) + Le(1000, 4) + std::string(8, '\0')), -1},
      {"trozo de tamaño enorme", Riff(mono16 + "LIST" + Le(0xFFFFFFFF, 4) + Datos(8)), -1},
      {"datos vacíos", Riff(mono16 + Datos(0)), -1},
      {"menos de un cuadro", Riff(Fmt(2, 8000, 16) + Datos(3)), -1},
  };
  CarpetaTemporal carpeta;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EscribirArchivo(carpeta / "caso.wav", c.bytes);
    const std::optional<SonidoWav> s = LeerWav(plataforma::RutaPrograma(carpeta / "caso.wav"));
    if (c.bytesDatos < 0) {
      EXPECT_FALSE(s.has_value());
      continue;
    }
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->canales, c.canales);
    EXPECT_EQ(s->bits, c.bits);
    ASSERT_EQ(int(s->datos.size()), c.bytesDatos);
    EXPECT_EQ(s->DuracionMs(), c.ms);
    // The samples are the data chunk's own bytes.
    const std::size_t en = c.bytes.find(s->datos);
    EXPECT_NE(en, std::string::npos);
  }
  EXPECT_FALSE(LeerWav(plataforma::RutaPrograma(carpeta / "no_esta.wav")).has_value());
  EXPECT_FALSE(LeerWav(plataforma::RutaPrograma(carpeta.Ruta())).has_value());  // a folder
}

TEST(LeerWav, NoLeeMasAllaDelTamanoMaximo) {
  CarpetaTemporal carpeta;
  // The 44 bytes are 12 for the RIFF header, 24 for the format chunk and 8 for the data chunk's
  // header, so justo.wav is exactly as large as the limit allows.
  const long datos = plataforma::kMaxBytesSonido - 44;
  EscribirArchivo(carpeta / "justo.wav", Riff(Fmt(1, 44100, 16) + Datos(int(datos))));
  // Two bytes more are one whole 16-bit frame, so the file stays well formed and its size is the
  // only reason to refuse it.
  EscribirArchivo(carpeta / "grande.wav", Riff(Fmt(1, 44100, 16) + Datos(int(datos + 2))));
  EXPECT_TRUE(LeerWav(plataforma::RutaPrograma(carpeta / "justo.wav")).has_value());
  EXPECT_FALSE(LeerWav(plataforma::RutaPrograma(carpeta / "grande.wav")).has_value());
}

qint64 MilisegundosDe(const std::string& archivo, int veces) {
  // The call is judged by the time it blocks, measured from just before it to its return.
  QElapsedTimer reloj;
  reloj.start();
  plataforma::ReproducirSonido(archivo, veces);
  return reloj.elapsed();
}

TEST(ReproducirSonido, LoQueNoSePuedeTocarVuelveEnseguida) {
  CarpetaTemporal carpeta;
  ASSERT_EQ(EjecutarSonidosInicio(carpeta), 0);
  // Begins like a WAVE file but ends before any field of the format.
  EscribirArchivo(carpeta / "roto.wav", "RIFF....WAVEfmt ");
  const std::string base = plataforma::RutaPrograma(carpeta.Ruta()) + "\\";
  const struct {
    std::string archivo;
    int veces;
  } casos[] = {{base + "no_esta.wav", 1}, {".\\no_esta.wav", 2}, {"", 1}, {base + "roto.wav", 1},
               {base, 1}, {base + "eureka.wav", 0}, {base + "eureka.wav", -3}};
  // The table covers missing, relative, empty and broken names, a folder, and a playable file with
  // a count of zero or less. All must return within 200 ms instead of waiting for a sound.
  for (const auto& c : casos) EXPECT_LT(MilisegundosDe(c.archivo, c.veces), 200) << c.archivo << " " << c.veces;
}

TEST(ReproducirSonido, EsperaAlFinalDeCadaVezSinPasarDelLimite) {
  CarpetaTemporal carpeta;
  ASSERT_EQ(EjecutarSonidosInicio(carpeta), 0);
  const std::string eureka = plataforma::RutaPrograma(carpeta / "eureka.wav");
  const int duracion = LeerWav(eureka)->DuracionMs();
  // A test machine may have no audio device, so the expected time depends on this.
  const bool haySalida = !QMediaDevices::defaultAudioOutput().isNull();
  const qint64 ms = MilisegundosDe(eureka, 2);
  if (haySalida) {
    // The call waits for both plays, so it cannot take less than two lengths. Each play may
    // overrun by kMargenSonidoMs, and the last 200 ms allow for a slow machine.
    EXPECT_GE(ms, 2 * duracion);
    EXPECT_LE(ms, 2 * (duracion + plataforma::kMargenSonidoMs) + 200);
  } else {
    EXPECT_LT(ms, 200);  // no audio output: nothing is done
  }
  // The next call finds everything as the first left it.
  EXPECT_LE(MilisegundosDe(eureka, 1), duracion + plataforma::kMargenSonidoMs + 200);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt's multimedia classes need an application object, so it is created before the tests run and
  // lives until they finish. There are no windows, so the core class is enough.
  QCoreApplication aplicacion(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
