#include "platform/sonido.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/rutas.h"

namespace plataforma {

namespace {

std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// What the device still holds once the audio system has emptied its buffer, and the time
// kept for closing the output within a play's bound.
constexpr int kColaMs = 50;
constexpr int kCierreMs = 100;

// One call's sound, shared with the thread that plays it.
struct Reproduccion {
  QByteArray datos;
  QAudioDevice salida;
  QAudioFormat formato;
  int duracionMs = 0;
  int veces = 0;
  std::atomic<bool> abandonada{false};  // the caller stopped waiting: no further plays
};

// Plays the sound once on the current thread, running its own event loop; false when the
// output failed. The sound has played when every byte was taken and the audio system's
// buffer is empty again (stopping before that would cut its end), and never before its
// duration has passed.
bool TocarUnaVez(const Reproduccion& r) {
  QElapsedTimer reloj;
  reloj.start();
  QBuffer fuente;
  fuente.setData(r.datos);
  fuente.open(QIODevice::ReadOnly);
  QAudioSink altavoz(r.salida, r.formato);
  altavoz.start(&fuente);
  if (altavoz.state() == QAudio::StoppedState) return false;
  QEventLoop bucle;
  QTimer sondeo;
  bool bien = true;
  qint64 vacio = -1;
  const qint64 limite = r.duracionMs + kMargenSonidoMs - kCierreMs;
  QObject::connect(&sondeo, &QTimer::timeout, &bucle, [&] {
    const qint64 ahora = reloj.elapsed();
    if (altavoz.state() == QAudio::StoppedState) {
      bien = false;
      bucle.quit();
      return;
    }
    if (vacio < 0 && fuente.atEnd() && altavoz.bytesFree() >= altavoz.bufferSize()) vacio = ahora;
    if ((vacio >= 0 && ahora >= std::max<qint64>(vacio + kColaMs, r.duracionMs)) || ahora >= limite) bucle.quit();
  });
  sondeo.start(10);
  bucle.exec();
  sondeo.stop();
  altavoz.stop();
  return bien;
}

}  // namespace

int SonidoWav::DuracionMs() const {
  const std::int64_t cuadros = std::int64_t(datos.size()) / std::max(1, BytesCuadro());
  return int((cuadros * 1000 + muestreo - 1) / std::max(1, muestreo));
}

std::optional<SonidoWav> LeerWav(std::string_view archivo) {
  std::FILE* f = AbrirArchivo(archivo, "rb");
  if (!f) return std::nullopt;
  std::string contenido;
  char bloque[65536];
  std::size_t leidos = 0;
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
  tamDatos -= tamDatos % std::size_t(sonido.BytesCuadro());
  if (tamDatos == 0) return std::nullopt;
  sonido.datos.assign(contenido, inicioDatos, tamDatos);
  return sonido;
}

void ReproducirSonido(const std::string& archivo, int veces) {
  if (veces <= 0 || !QCoreApplication::instance()) return;
  std::optional<SonidoWav> sonido = LeerWav(archivo);
  if (!sonido) return;
  const QAudioDevice salida = QMediaDevices::defaultAudioOutput();
  if (salida.isNull()) return;
  QAudioFormat formato;
  formato.setChannelCount(sonido->canales);
  formato.setSampleRate(sonido->muestreo);
  formato.setSampleFormat(sonido->bits == 8    ? QAudioFormat::UInt8
                          : sonido->bits == 16 ? QAudioFormat::Int16
                                               : QAudioFormat::Int32);
  if (!salida.isFormatSupported(formato)) return;

  // The sound plays on a thread of its own while this one waits for it, handling nothing:
  // no click, timer or repaint of the caller's runs in the middle of a synchronous play.
  auto r = std::make_shared<Reproduccion>();
  r->datos = QByteArray(sonido->datos.data(), qsizetype(sonido->datos.size()));
  r->salida = salida;
  r->formato = formato;
  r->duracionMs = sonido->DuracionMs();
  r->veces = veces;
  QThread* hilo = QThread::create([r] {
    for (int i = 0; i < r->veces && !r->abandonada.load(); ++i)
      if (!TocarUnaVez(*r)) break;
  });
  hilo->start();
  const qint64 espera = qint64(veces) * (r->duracionMs + kMargenSonidoMs);
  if (hilo->wait(QDeadlineTimer(espera))) {
    delete hilo;
    return;
  }
  // The audio system is stuck: the thread is left to end by itself and plays no more.
  r->abandonada = true;
  QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
}

}  // namespace plataforma
