#include "platform/memoria.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <numeric>

namespace plataforma {

namespace {

// Each piece of an array is one mapping of the whole file; a longer file means fewer
// mappings but more pattern to write. A mapping costs the system about what writing six
// pages of pattern costs, so the file is made near the length that makes the two costs
// equal: the square root of (array bytes x six pages).
constexpr std::size_t kPaginasPorMapeo = 6;
constexpr std::size_t kTramoMinimo = 64 * 1024;

std::size_t Redondear(std::size_t n, std::size_t multiplo) { return (n + multiplo - 1) / multiplo * multiplo; }

// The records from 0 to bytes, copies of molde, written into destino.
void Copiar(unsigned char* destino, std::size_t bytes, const std::vector<unsigned char>& molde) {
  for (std::size_t o = 0; o < bytes; o += molde.size())
    std::memcpy(destino + o, molde.data(), std::min(molde.size(), bytes - o));
}

// Writes the records from 0 to bytes, copies of molde, into the file fd: one block of whole
// records of about a page, given many times to each write.
bool EscribirPatron(int fd, std::size_t bytes, const std::vector<unsigned char>& molde) {
  std::vector<unsigned char> bloque(molde.size() * std::max<std::size_t>(1, 4096 / molde.size()));
  Copiar(bloque.data(), bloque.size(), molde);
  constexpr int kTrozos = 256;
  iovec trozos[kTrozos];
  std::size_t hecho = 0;
  while (hecho < bytes) {
    int n = 0;
    for (std::size_t o = hecho; n < kTrozos && o < bytes; o += bloque.size(), ++n)
      trozos[n] = {bloque.data(), std::min(bloque.size(), bytes - o)};
    const ssize_t escritos = ::pwritev(fd, trozos, n, static_cast<off_t>(hecho));
    if (escritos <= 0) return false;
    hecho += static_cast<std::size_t>(escritos);  // a short write goes on from where it stopped
  }
  return true;
}

bool SoloCeros(const std::vector<unsigned char>& molde) {
  return std::all_of(molde.begin(), molde.end(), [](unsigned char b) { return b == 0; });
}

// A mapping of `mapeados` bytes whose pages are private copies, made on the first write, of
// a file in memory holding the records. The file holds a whole number of periods of the
// pattern (a length that is a number of pages and of records at once) and is mapped again
// and again. Null when the system refuses any step.
void* MapearPatron(const std::vector<unsigned char>& molde, std::size_t mapeados) {
  const std::size_t pagina = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t justo = static_cast<std::size_t>(std::sqrt(double(mapeados) * double(kPaginasPorMapeo * pagina)));
  const std::size_t tramo =
      Redondear(std::min(std::max(kTramoMinimo, justo), mapeados), std::lcm(molde.size(), pagina));
  const std::size_t archivo = std::min(tramo, mapeados);
  const int fd = ::memfd_create("tempox-registros", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  void* datos = MAP_FAILED;
  if (EscribirPatron(fd, archivo, molde))
    datos = ::mmap(nullptr, mapeados, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  for (std::size_t o = 0; datos != MAP_FAILED && o < mapeados; o += tramo) {
    void* en = static_cast<unsigned char*>(datos) + o;
    if (::mmap(en, std::min(tramo, mapeados - o), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) !=
        en) {
      ::munmap(datos, mapeados);
      datos = MAP_FAILED;
    }
  }
  ::close(fd);  // the mappings keep the file
  return datos == MAP_FAILED ? nullptr : datos;
}

}  // namespace

void PrepararEscritura(void* desde, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (!desde || bytes == 0) return;
  const std::uintptr_t pagina = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t inicio = reinterpret_cast<std::uintptr_t>(desde) / pagina * pagina;
  const std::uintptr_t fin = reinterpret_cast<std::uintptr_t>(desde) + bytes;
  ::madvise(reinterpret_cast<void*>(inicio), fin - inicio, MADV_POPULATE_WRITE);
#else
  (void)desde;
  (void)bytes;
#endif
}

ArregloRepetido::~ArregloRepetido() { Liberar(); }

bool ArregloRepetido::Reservar(const void* molde, std::size_t tamano, std::size_t cuenta) {
  Liberar();
  if (tamano == 0 || cuenta == 0 || cuenta > SIZE_MAX / tamano) return false;
  const auto* m = static_cast<const unsigned char*>(molde);
  molde_.assign(m, m + tamano);
  tamano_ = tamano;
  bytes_ = tamano * cuenta;
  mapeados_ = Redondear(bytes_, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)));
  // A pattern of zeros is what fresh anonymous pages hold already.
  if (SoloCeros(molde_)) {
    datos_ = ::mmap(nullptr, mapeados_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (datos_ == MAP_FAILED) datos_ = nullptr;
  } else {
    datos_ = MapearPatron(molde_, mapeados_);
  }
  compartido_ = datos_ != nullptr;
  if (!compartido_) {
    datos_ = ::operator new(bytes_, std::nothrow);
    if (!datos_) {
      Liberar();
      return false;
    }
    Rellenar();
  }
  return true;
}

void ArregloRepetido::Restablecer() {
  if (!datos_) return;
  // Dropping a private page of the mapping brings back the pattern's page on the next touch.
  if (compartido_ && ::madvise(datos_, mapeados_, MADV_DONTNEED) == 0) return;
  Rellenar();
}

void ArregloRepetido::Liberar() {
  if (datos_) {
    if (compartido_) ::munmap(datos_, mapeados_);
    else ::operator delete(datos_);
  }
  datos_ = nullptr;
  bytes_ = mapeados_ = tamano_ = 0;
  compartido_ = false;
  molde_.clear();
}

namespace {

// The pages of the process that are its own: written (or swapped out after a write) rather
// than still showing the file or zero page they were mapped from. From the system's page
// map, one 64-bit entry per page: bit 63 present, 62 swapped, 61 a page of a file or shared.
class MapaPaginas {
 public:
  MapaPaginas() : fd_(::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC)) {
    // A map that opens may still not tell (a system that gives every entry as zero): it is
    // used only once it has shown a page read from a pattern and a page written apart.
    if (fd_ >= 0 && !Distingue()) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~MapaPaginas() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The index (from 0) of the last own page among the n pages from desde; -1 when none;
  // -2 when the map cannot be read.
  long UltimaPropia(const void* desde, std::size_t n) const {
    if (fd_ < 0) return -2;
    const std::size_t pagina = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::uint64_t primera = reinterpret_cast<std::uintptr_t>(desde) / pagina;
    std::uint64_t entradas[512];
    for (std::size_t fin = n; fin > 0;) {
      const std::size_t k = std::min<std::size_t>(fin, std::size(entradas)), inicio = fin - k;
      const ssize_t leidos = ::pread(fd_, entradas, k * sizeof entradas[0],
                                     static_cast<off_t>((primera + inicio) * sizeof entradas[0]));
      if (leidos != static_cast<ssize_t>(k * sizeof entradas[0])) return -2;
      for (std::size_t j = k; j > 0; --j) {
        const std::uint64_t e = entradas[j - 1];
        const bool presente = e >> 63 & 1, fuera = e >> 62 & 1, deArchivo = e >> 61 & 1;
        if (fuera || (presente && !deArchivo)) return static_cast<long>(inicio + j - 1);
      }
      fin = inicio;
    }
    return -1;
  }

 private:
  // Maps two pages of a pattern as the arrays do, reads the first and writes the second,
  // and asks the map which of them is the process's own.
  bool Distingue() const {
    const std::size_t pagina = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* m = MapearPatron(std::vector<unsigned char>(1, 0x5A), 2 * pagina);
    if (!m) return false;
    auto* p = static_cast<volatile unsigned char*>(m);
    (void)p[0];
    p[pagina] = 1;
    const bool bien = UltimaPropia(m, 2) == 1 && UltimaPropia(m, 1) == -1;
    ::munmap(m, 2 * pagina);
    return bien;
  }

  int fd_;
};

}  // namespace

std::size_t ArregloRepetido::RegistrosEscritos() const {
  const std::size_t cuenta = tamano_ ? bytes_ / tamano_ : 0;
  // Only the pattern's own pages tell: an ordinary allocation, or fresh pages of zeros
  // (which the system may show as its zero page), count whole.
  if (!datos_ || !compartido_ || SoloCeros(molde_))
    return cuenta;
  static const MapaPaginas mapa;
  const std::size_t pagina = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const long ultima = mapa.UltimaPropia(datos_, mapeados_ / pagina);
  if (ultima == -2) return cuenta;
  if (ultima < 0) return 0;
  // The records that reach into that page or lie before it.
  const std::size_t fin = (static_cast<std::size_t>(ultima) + 1) * pagina;
  return std::min(cuenta, (fin + tamano_ - 1) / tamano_);
}

void ArregloRepetido::Rellenar() { Copiar(static_cast<unsigned char*>(datos_), bytes_, molde_); }

}  // namespace plataforma
