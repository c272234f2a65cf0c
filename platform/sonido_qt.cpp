// The play of a sound on the audio output (Qt Multimedia), in a module of its own that the
// programs open the first time they play one.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/sonido.h"

namespace plataforma {

namespace {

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

}  // namespace plataforma

// Plays the samples `veces` times as ReproducirSonido says; nothing when there is no audio
// output or it does not take the format.
extern "C" void TempoxTocarWav(const plataforma::SonidoWav* sonido, int veces) {
  using namespace plataforma;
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

