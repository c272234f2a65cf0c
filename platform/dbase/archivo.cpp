// The shared in-memory copy of an open table and its writes.
#include "platform/dbase/archivo.h"

#include "platform/escritura.h"
#include "platform/rutas.h"
#include "platform/texto.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <new>
#include <stdexcept>

namespace plataforma::dbase_interno {

namespace {

struct Abierta {
  std::weak_ptr<ArchivoTabla> archivo;
  bool exclusiva = false;
};

std::map<std::string, Abierta>& Abiertas() {
  static std::map<std::string, Abierta> abiertas;
  return abiertas;
}

std::string Clave(const fs::path& ruta) {
  std::error_code ec;
  fs::path absoluta = fs::absolute(ruta, ec);
  return (ec ? ruta : absoluta.lexically_normal()).string();
}

std::uint32_t LeerU32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

std::uint64_t MemoriaFisica() {
  const long paginas = ::sysconf(_SC_PHYS_PAGES), tamano = ::sysconf(_SC_PAGESIZE);
  if (paginas <= 0 || tamano <= 0) return UINT64_MAX;
  return std::uint64_t(paginas) * std::uint64_t(tamano);
}

bool LeerEn(int fd, std::uint64_t desplazamiento, void* destino, std::size_t largo) {
  char* d = static_cast<char*>(destino);
  while (largo > 0) {
    ssize_t n = ::pread(fd, d, largo, static_cast<off_t>(desplazamiento));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    d += n;
    largo -= n;
    desplazamiento += n;
  }
  return true;
}

}  // namespace

// Index definitions seen in this run for each file, so a lost .mdx can be rebuilt.
std::map<std::string, std::vector<DefIndice>>& IndicesConocidos() {
  static std::map<std::string, std::vector<DefIndice>> conocidos;
  return conocidos;
}
void RecordarIndices(const fs::path& dbf, const std::vector<DefIndice>& defs) {
  IndicesConocidos()[Clave(dbf)] = defs;
}

void OlvidarIndices(const fs::path& dbf) { IndicesConocidos().erase(Clave(dbf)); }

bool ArchivoTabla::EstaAbierta(const fs::path& dbf) {
  auto it = Abiertas().find(Clave(dbf));
  return it != Abiertas().end() && !it->second.archivo.expired();
}

std::shared_ptr<ArchivoTabla> ArchivoTabla::Abrir(const Rutas& rutas,
                                                  const std::vector<DefIndice>& conocidos,
                                                  bool exclusivo) {
  const std::string clave = Clave(rutas.dbf);
  auto& abiertas = Abiertas();
  auto it = abiertas.find(clave);
  if (it != abiertas.end()) {
    if (auto existente = it->second.archivo.lock()) {
      if (exclusivo || it->second.exclusiva)
        throw ErrorDbase("La tabla " + RutaPrograma(rutas.dbf) + " está en uso", RutaPrograma(rutas.dbf));
      return existente;
    }
  }
  std::shared_ptr<ArchivoTabla> a(new ArchivoTabla());
  a->rutas_ = rutas;
  const std::string nombre = RutaPrograma(rutas.dbf);
  a->fd_ = ::open(rutas.dbf.c_str(), O_RDWR | O_CLOEXEC);
  if (a->fd_ < 0 && (errno == EACCES || errno == EROFS)) a->fd_ = ::open(rutas.dbf.c_str(), O_RDONLY | O_CLOEXEC);
  if (a->fd_ < 0) {
    if (errno == ENOENT) throw ErrorDbase("La tabla " + nombre + " no existe", nombre);
    throw ErrorDbase("No se puede abrir la tabla " + nombre + ": " + std::strerror(errno), nombre);
  }
  if (::flock(a->fd_, (exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
    throw ErrorDbase("La tabla " + nombre + " está en uso por otro programa", nombre);
  std::vector<DefIndice> indices = conocidos;
  if (indices.empty()) {
    auto k = IndicesConocidos().find(clave);
    if (k != IndicesConocidos().end()) indices = k->second;
  }
  a->Cargar(indices);
  abiertas[clave] = {a, exclusivo};
  return a;
}

ArchivoTabla::~ArchivoTabla() {
  try {
    GuardarIndice();
  } catch (const std::exception&) {
    // Closing cannot report; the flag in the .dbf header has the index rebuilt next time.
  }
  if (fd_ >= 0) ::close(fd_);
  if (fdMemo_ >= 0) ::close(fdMemo_);
}

void ArchivoTabla::Cargar(const std::vector<DefIndice>& conocidos) {
  const std::string nombre = RutaPrograma(rutas_.dbf);
  auto danada = [&nombre](const std::string& que) {
    return ErrorDbase("La tabla " + nombre + " está dañada o no es una tabla dBase (" + que + ")", nombre);
  };
  struct stat st{};
  if (::fstat(fd_, &st) != 0) throw danada("no se puede leer");
  const std::uint64_t tamano = static_cast<std::uint64_t>(st.st_size);
  unsigned char h[32];
  if (tamano < 32 || !LeerEn(fd_, 0, h, 32)) throw danada("encabezado corto");
  const std::uint8_t version = h[0];
  if (version != 0x03 && version != 0x83 && version != 0x8B && version != 0x04)
    throw danada("versión desconocida");
  const std::uint32_t registros = LeerU32(h + 4);
  const unsigned largoEncabezado = h[8] | (h[9] << 8);
  const unsigned largoRegistro = h[10] | (h[11] << 8);
  if (largoEncabezado < 33 || largoEncabezado > tamano || largoRegistro < 1) throw danada("encabezado");
  std::vector<unsigned char> enc(largoEncabezado);
  if (!LeerEn(fd_, 0, enc.data(), enc.size())) throw danada("encabezado corto");

  Estructura e;
  e.version = version;
  e.largoEncabezado = static_cast<int>(largoEncabezado);
  bool terminado = false;
  for (std::size_t p = 32; p < largoEncabezado; p += 32) {
    if (enc[p] == 0x0D) {
      terminado = true;
      break;
    }
    if (p + 32 > largoEncabezado) break;
    CampoFisico c;
    for (int k = 0; k < 11 && enc[p + k] != 0; ++k) c.nombre += static_cast<char>(enc[p + k]);
    c.nombre = MayusculasCp1252(c.nombre);
    c.tipo = static_cast<char>(enc[p + 11]);
    c.ancho = enc[p + 16];
    c.decimales = enc[p + 17];
    if (c.tipo == 'C') {
      c.ancho |= c.decimales << 8;
      c.decimales = 0;
    }
    bool valido = !c.nombre.empty() && c.ancho > 0;
    switch (c.tipo) {
      case 'C': break;
      case 'N': case 'F': valido = valido && c.ancho <= 32 && c.decimales < c.ancho; break;
      case 'L': valido = valido && c.ancho == 1; break;
      case 'D': valido = valido && c.ancho == 8; break;
      case 'M': valido = valido && c.ancho == 10; e.conMemo = true; break;
      default: valido = false;
    }
    if (!valido) throw danada("campo " + c.nombre);
    c.desplazamiento = e.largoRegistro;
    e.largoRegistro += c.ancho;
    e.campos.push_back(c);
  }
  if (!terminado || e.campos.empty()) throw danada("lista de campos");
  // The header ends with its terminator; a header said to be longer holds only zeros after
  // it (the one some programs add). Anything else there is the first row read as header:
  // every row would be read off by the difference.
  const std::size_t fin = 32 + 32 * e.campos.size() + 1;
  for (std::size_t p = fin; p < largoEncabezado; ++p)
    if (enc[p] != 0) throw danada("largo de encabezado");
  if (static_cast<unsigned>(e.largoRegistro) != largoRegistro) throw danada("largo de registro");

  // The rows the header counts against the rows the file holds: after them comes at most the
  // end mark. An append cut short between its row and its count (a table left with the mark
  // of an unfinished write) holds one whole row more, which never was posted.
  const std::uint64_t cuerpo = tamano - largoEncabezado;
  const std::uint64_t contados = std::uint64_t(registros) * largoRegistro;
  if (contados > cuerpo) throw ErrorDbase("La tabla " + nombre + " está truncada", nombre);
  const std::uint64_t resto = cuerpo - contados;
  const bool agregadoCortado = enc[14] != 0 && (resto == largoRegistro || resto == largoRegistro + 1u);
  if (resto > 1 && !agregadoCortado) throw danada("número de registros");

  // The rows are held in memory: a table larger than the machine's memory (a sparse file
  // whose header counts billions of rows) is refused by name, as a failed allocation is.
  auto grande = [&] {
    return ErrorDbase("La tabla " + nombre + " es demasiado grande para abrirla (" +
                      std::to_string(registros) + " registros)", nombre);
  };
  if (contados > MemoriaFisica()) throw grande();
  // Read in pieces, each row's first byte checked (blank, or "*" when deleted), so memory is
  // taken only for rows the file really holds: a run of zeros (a sparse file, a hole) is
  // refused where it starts.
  std::vector<char> datos;
  try {
    const std::uint64_t pieza = std::max<std::uint64_t>(1, (std::uint64_t(4) << 20) / largoRegistro) * largoRegistro;
    for (std::uint64_t hecho = 0; hecho < contados;) {
      const std::size_t n = static_cast<std::size_t>(std::min(pieza, contados - hecho));
      datos.resize(static_cast<std::size_t>(hecho) + n);
      char* destino = datos.data() + hecho;
      if (!LeerEn(fd_, largoEncabezado + hecho, destino, n)) throw danada("registros");
      for (std::size_t r = 0; r < n; r += largoRegistro)
        if (destino[r] != ' ' && destino[r] != '*')
          throw danada("registro " + std::to_string((hecho + r) / largoRegistro + 1));
      hecho += n;
    }
  } catch (const std::bad_alloc&) {
    throw grande();
  } catch (const std::length_error&) {
    throw grande();
  }
  est_ = e;
  registros_ = registros;
  datos_.swap(datos);
  // The row of the cut append goes, so the file agrees with its count again.
  if (agregadoCortado && ::access(rutas_.dbf.c_str(), W_OK) == 0) {
    const char marca = '\x1A';
    if (::pwrite(fd_, &marca, 1, static_cast<off_t>(largoEncabezado + contados)) == 1)
      (void)::ftruncate(fd_, static_cast<off_t>(largoEncabezado + contados + 1));
  }

  if (e.conMemo) {
    const std::string nombreMemo = RutaPrograma(rutas_.dbt);
    if (fdMemo_ >= 0) ::close(fdMemo_);
    fdMemo_ = ::open(rutas_.dbt.c_str(), O_RDWR | O_CLOEXEC);
    if (fdMemo_ < 0) fdMemo_ = ::open(rutas_.dbt.c_str(), O_RDONLY | O_CLOEXEC);
    if (fdMemo_ < 0) throw ErrorDbase("Falta el archivo de memos " + nombreMemo, nombreMemo);
    unsigned char m[24];
    if (!LeerEn(fdMemo_, 0, m, 24)) throw ErrorDbase("El archivo de memos " + nombreMemo + " está dañado", nombreMemo);
    bloqueMemo_ = 512;
    if (version != 0x83) {
      unsigned b = m[20] | (m[21] << 8);
      if (b != 0) bloqueMemo_ = b;
      if (bloqueMemo_ < 64 || bloqueMemo_ % 64 != 0)
        throw ErrorDbase("El archivo de memos " + nombreMemo + " está dañado", nombreMemo);
    }
  }

  // Index tags: from the .mdx when it is sound, else from the definitions known.
  etiquetas_.clear();
  indiceAtrasado_ = enc[14] != 0;
  const bool conIndice = enc[28] != 0;
  std::error_code ec;
  if (conIndice || !conocidos.empty()) {
    try {
      if (!fs::exists(rutas_.mdx, ec)) throw ErrorDbase("Falta el índice " + RutaPrograma(rutas_.mdx), RutaPrograma(rutas_.mdx));
      etiquetas_ = EtiquetasDe(est_, LeerMdx(rutas_.mdx), RutaPrograma(rutas_.mdx));
    } catch (const ErrorDbase&) {
      if (conocidos.empty()) throw;
      etiquetas_ = EtiquetasDe(est_, conocidos, RutaPrograma(rutas_.mdx));
      indiceAtrasado_ = true;
    }
  }
  std::vector<DefIndice> defs;
  for (const Etiqueta& t : etiquetas_) defs.push_back(t.def);
  if (!defs.empty()) RecordarIndices(rutas_.dbf, defs);
  ConstruirOrdenes();
  version_++;
  RecordarEstado();
  if (indiceAtrasado_ && !etiquetas_.empty() && ::access(rutas_.dbf.c_str(), W_OK) == 0) {
    try {
      GuardarIndice();
    } catch (const ErrorDbase&) {
      // No room for the .mdx (a full disk): the table opens from the .dbf with its tags
      // built in memory, and the flag in the header has the .mdx written at the next
      // write, flush or close that can.
    }
  } else if (etiquetas_.empty()) {
    indiceAtrasado_ = false;
  }
}

void ArchivoTabla::ConstruirOrdenes() { ordenes_.assign(etiquetas_.size(), {}); }

int ArchivoTabla::BuscarEtiqueta(std::string_view nombre) const {
  for (std::size_t i = 0; i < etiquetas_.size(); ++i)
    if (IgualesSinCaso(etiquetas_[i].def.nombre, nombre)) return static_cast<int>(i);
  return -1;
}

const std::vector<Entrada>& ArchivoTabla::Orden(int etiqueta) {
  OrdenEtiqueta& o = ordenes_[etiqueta];
  if (!o.construida) {
    o.ordenadas.reserve(registros_);
    for (std::uint32_t r = 0; r < registros_; ++r)
      if (!Borrado(r)) o.ordenadas.push_back({ClaveDe(etiquetas_[etiqueta], Registro(r)), r});
    std::sort(o.ordenadas.begin(), o.ordenadas.end());
    o.construida = true;
  }
  if (!o.pendientes.empty()) {
    std::sort(o.pendientes.begin(), o.pendientes.end());
    std::size_t medio = o.ordenadas.size();
    o.ordenadas.insert(o.ordenadas.end(), std::make_move_iterator(o.pendientes.begin()),
                       std::make_move_iterator(o.pendientes.end()));
    o.pendientes.clear();
    std::inplace_merge(o.ordenadas.begin(), o.ordenadas.begin() + medio, o.ordenadas.end());
  }
  return o.ordenadas;
}

std::string ArchivoTabla::Memo(const char* registro, int campo) const {
  const CampoFisico& c = est_.campos[campo];
  bool nulo;
  double bloque = NumeroDeCampo(registro + c.desplazamiento, c.ancho, &nulo);
  if (nulo || bloque < 1 || fdMemo_ < 0) return {};
  const std::string nombre = RutaPrograma(rutas_.dbt);
  struct stat st{};
  ::fstat(fdMemo_, &st);
  const std::uint64_t tamano = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t inicio = static_cast<std::uint64_t>(bloque) * bloqueMemo_;
  auto danado = [&] { return ErrorDbase("El archivo de memos " + nombre + " está dañado", nombre); };
  if (inicio >= tamano) throw danado();
  std::string texto;
  if (est_.version == 0x83) {  // dBase III: text up to 0x1A
    std::uint64_t fin = std::min<std::uint64_t>(tamano, inicio + (1 << 20));
    texto.resize(fin - inicio);
    if (!LeerEn(fdMemo_, inicio, texto.data(), texto.size())) throw danado();
    texto.resize(std::min(texto.find('\x1A'), texto.size()));
    return texto;
  }
  unsigned char m[8];
  if (inicio + 8 > tamano || !LeerEn(fdMemo_, inicio, m, 8)) throw danado();
  std::uint32_t largo = LeerU32(m + 4);
  if (m[0] != 0xFF || m[1] != 0xFF || m[2] != 0x08 || m[3] != 0x00 || largo < 8 || inicio + largo > tamano)
    throw danado();
  texto.resize(largo - 8);
  if (!LeerEn(fdMemo_, inicio + 8, texto.data(), texto.size())) throw danado();
  return texto;
}

void ArchivoTabla::EscribirEn(std::uint64_t desplazamiento, const void* datos, std::size_t largo,
                              const fs::path& ruta, int fd) {
  const char* d = static_cast<const char*>(datos);
  while (largo > 0) {
    ssize_t n = ::pwrite(fd, d, largo, static_cast<off_t>(desplazamiento));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int causa = n < 0 ? errno : ENOSPC;
      // A file the engine could only open for reading (a read-only disk, no permission):
      // the reason is why it could not be opened for writing.
      if (causa == EBADF && ::access(ruta.c_str(), W_OK) != 0) causa = errno;
      throw ErrorDbase("No se puede escribir en " + RutaPrograma(ruta) + ": " + TextoMotivoEscritura(causa),
                       RutaPrograma(ruta));
    }
    d += n;
    largo -= n;
    desplazamiento += n;
  }
}

void ArchivoTabla::MarcarIndiceAtrasado() {
  if (indiceAtrasado_ || etiquetas_.empty()) return;
  const char marca = 1;
  EscribirEn(14, &marca, 1, rutas_.dbf, fd_);
  indiceAtrasado_ = true;
}

// Memo texts go into new blocks at the end of the .dbt (dBase IV: a block starts with
// FF FF 08 00 and the length of text plus those 8 bytes, and 0x1F after the text ends it
// for readers that read whole blocks; dBase III: the text ends with 0x1A 0x1A).
std::string ArchivoTabla::EscribirMemos(std::vector<char>& registro, const std::map<int, std::string>& memos) {
  if (memos.empty()) return {};
  if (fdMemo_ < 0) throw ErrorDbase("Falta el archivo de memos " + RutaPrograma(rutas_.dbt), RutaPrograma(rutas_.dbt));
  unsigned char h[4];
  if (!LeerEn(fdMemo_, 0, h, 4))
    throw ErrorDbase("El archivo de memos " + RutaPrograma(rutas_.dbt) + " está dañado", RutaPrograma(rutas_.dbt));
  struct stat st{};
  ::fstat(fdMemo_, &st);
  std::uint32_t siguiente = std::max<std::uint32_t>(
      {LeerU32(h), 1, static_cast<std::uint32_t>((st.st_size + bloqueMemo_ - 1) / bloqueMemo_)});
  for (const auto& [campo, texto] : memos) {
    const CampoFisico& c = est_.campos[campo];
    char numero[16];
    if (texto.empty()) {
      std::memset(registro.data() + c.desplazamiento, ' ', c.ancho);
      continue;
    }
    std::vector<char> bloque;
    if (est_.version == 0x83) {  // dBase III: the text and two 0x1A
      bloque.assign(texto.begin(), texto.end());
      bloque.push_back('\x1A');
      bloque.push_back('\x1A');
    } else {
      bloque.assign(8 + texto.size() + 2, '\x1F');
      bloque[0] = bloque[1] = '\xFF';
      bloque[2] = 0x08;
      bloque[3] = 0x00;
      std::uint32_t largo = static_cast<std::uint32_t>(texto.size() + 8);
      for (int i = 0; i < 4; ++i) bloque[4 + i] = static_cast<char>((largo >> (8 * i)) & 0xFF);
      std::memcpy(bloque.data() + 8, texto.data(), texto.size());
    }
    bloque.resize((bloque.size() + bloqueMemo_ - 1) / bloqueMemo_ * bloqueMemo_, '\0');
    EscribirEn(std::uint64_t(siguiente) * bloqueMemo_, bloque.data(), bloque.size(), rutas_.dbt, fdMemo_);
    std::snprintf(numero, sizeof numero, "%10u", siguiente);
    std::memcpy(registro.data() + c.desplazamiento, numero, 10);
    siguiente += static_cast<std::uint32_t>(bloque.size() / bloqueMemo_);
  }
  char cabeza[4];
  for (int i = 0; i < 4; ++i) cabeza[i] = static_cast<char>((siguiente >> (8 * i)) & 0xFF);
  EscribirEn(0, cabeza, 4, rutas_.dbt, fdMemo_);
  return {};
}

std::uint32_t ArchivoTabla::Agregar(std::vector<char>& registro, const std::map<int, std::string>& memos,
                                    Tabla* autor) {
  if (registros_ == 0xFFFFFFFE) throw ErrorDbase("La tabla está llena", RutaPrograma(rutas_.dbf));
  MarcarIndiceAtrasado();
  EscribirMemos(registro, memos);
  registro[0] = ' ';
  const std::uint32_t r = registros_;
  // The record and the end mark first, then the count in the header: a failure on the way
  // leaves the header counting the old rows only.
  std::vector<char> escrito(registro);
  escrito.push_back('\x1A');
  EscribirEn(est_.largoEncabezado + std::uint64_t(r) * est_.largoRegistro, escrito.data(), escrito.size(),
             rutas_.dbf, fd_);
  char cabeza[7];
  std::time_t t = std::time(nullptr);
  std::tm f{};
  localtime_r(&t, &f);
  cabeza[0] = static_cast<char>(f.tm_year);
  cabeza[1] = static_cast<char>(f.tm_mon + 1);
  cabeza[2] = static_cast<char>(f.tm_mday);
  for (int i = 0; i < 4; ++i) cabeza[3 + i] = static_cast<char>(((r + 1) >> (8 * i)) & 0xFF);
  EscribirEn(1, cabeza, 7, rutas_.dbf, fd_);
  datos_.insert(datos_.end(), registro.begin(), registro.end());
  registros_ = r + 1;
  for (std::size_t k = 0; k < etiquetas_.size(); ++k)
    if (ordenes_[k].construida) ordenes_[k].pendientes.push_back({ClaveDe(etiquetas_[k], Registro(r)), r});
  RecordarEstado();
  Avisar(autor);
  return r;
}

namespace {
void Quitar(std::vector<Entrada>& ordenadas, std::vector<Entrada>& pendientes, const Entrada& e) {
  auto it = std::lower_bound(ordenadas.begin(), ordenadas.end(), e);
  if (it != ordenadas.end() && it->registro == e.registro && it->clave == e.clave) {
    ordenadas.erase(it);
    return;
  }
  auto p = std::find_if(pendientes.begin(), pendientes.end(),
                        [&e](const Entrada& x) { return x.registro == e.registro; });
  if (p != pendientes.end()) pendientes.erase(p);
}
}  // namespace

void ArchivoTabla::Reescribir(std::uint32_t r, std::vector<char>& registro,
                              const std::map<int, std::string>& memos, Tabla* autor) {
  if (r >= registros_ || Borrado(r))
    throw ErrorDbase("El registro ya no existe: otro lo ha borrado", RutaPrograma(rutas_.dbf));
  MarcarIndiceAtrasado();
  EscribirMemos(registro, memos);
  registro[0] = ' ';
  std::vector<std::string> antes;
  for (std::size_t k = 0; k < etiquetas_.size(); ++k)
    antes.push_back(ordenes_[k].construida ? ClaveDe(etiquetas_[k], Registro(r)) : std::string());
  EscribirEn(est_.largoEncabezado + std::uint64_t(r) * est_.largoRegistro, registro.data(), registro.size(),
             rutas_.dbf, fd_);
  std::memcpy(datos_.data() + std::size_t(r) * est_.largoRegistro, registro.data(), registro.size());
  for (std::size_t k = 0; k < etiquetas_.size(); ++k) {
    if (!ordenes_[k].construida) continue;
    std::string ahora = ClaveDe(etiquetas_[k], Registro(r));
    if (ahora == antes[k]) continue;
    Quitar(ordenes_[k].ordenadas, ordenes_[k].pendientes, {antes[k], r});
    ordenes_[k].pendientes.push_back({std::move(ahora), r});
  }
  RecordarEstado();
  Avisar(autor);
}

void ArchivoTabla::Borrar(std::uint32_t r, Tabla* autor) {
  if (r >= registros_ || Borrado(r)) return;
  MarcarIndiceAtrasado();
  const char marca = '*';
  EscribirEn(est_.largoEncabezado + std::uint64_t(r) * est_.largoRegistro, &marca, 1, rutas_.dbf, fd_);
  for (std::size_t k = 0; k < etiquetas_.size(); ++k)
    if (ordenes_[k].construida)
      Quitar(ordenes_[k].ordenadas, ordenes_[k].pendientes, {ClaveDe(etiquetas_[k], Registro(r)), r});
  datos_[std::size_t(r) * est_.largoRegistro] = '*';
  RecordarEstado();
  Avisar(autor);
}

void ArchivoTabla::GuardarIndice() {
  if (!indiceAtrasado_ || etiquetas_.empty()) return;
  std::vector<const std::vector<Entrada>*> ordenes;
  for (std::size_t k = 0; k < etiquetas_.size(); ++k) ordenes.push_back(&Orden(static_cast<int>(k)));
  EscribirMdx(rutas_.mdx, rutas_.nombre, etiquetas_, ordenes, [this](std::uint32_t r) { return Registro(r); });
  const char limpio[2] = {0, 1};  // "incomplete transaction" off, production index on
  EscribirEn(14, &limpio[0], 1, rutas_.dbf, fd_);
  EscribirEn(28, &limpio[1], 1, rutas_.dbf, fd_);
  indiceAtrasado_ = false;
  RecordarEstado();
}

// Order of the writes: the flag that the .mdx lags behind goes into the old .dbf first, then
// the empty .mdx, the empty .dbf and the empty .dbt; a failure at any step leaves a table
// that opens with its rows (and its .mdx rebuilt) or an empty one.
void ArchivoTabla::Vaciar() {
  std::vector<char> encabezado(est_.largoEncabezado);
  if (!LeerEn(fd_, 0, encabezado.data(), encabezado.size()))
    throw ErrorDbase("No se puede leer la tabla " + RutaPrograma(rutas_.dbf), RutaPrograma(rutas_.dbf));
  MarcarIndiceAtrasado();
  for (int i = 4; i < 8; ++i) encabezado[i] = 0;
  encabezado[14] = 0;
  encabezado[28] = etiquetas_.empty() ? 0 : 1;
  encabezado.push_back('\x1A');
  datos_.clear();
  registros_ = 0;
  ConstruirOrdenes();
  if (!etiquetas_.empty()) {
    std::vector<const std::vector<Entrada>*> ordenes;
    for (std::size_t k = 0; k < etiquetas_.size(); ++k) ordenes.push_back(&Orden(static_cast<int>(k)));
    EscribirMdx(rutas_.mdx, rutas_.nombre, etiquetas_, ordenes, [this](std::uint32_t r) { return Registro(r); });
  }
  EscribirEntero(rutas_.dbf, encabezado);
  indiceAtrasado_ = false;
  if (est_.conMemo) EscribirEntero(rutas_.dbt, MemoVacio(rutas_.nombre, bloqueMemo_));
}

void ArchivoTabla::RecordarEstado() {
  struct stat st{};
  if (::stat(rutas_.dbf.c_str(), &st) != 0) return;
  tamanoConocido_ = static_cast<std::uintmax_t>(st.st_size) ^ (static_cast<std::uintmax_t>(st.st_ino) << 40);
  fechaConocida_ = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool ArchivoTabla::ReleerSiCambio() {
  struct stat st{};
  if (::stat(rutas_.dbf.c_str(), &st) != 0) return false;
  std::uintmax_t tamano = static_cast<std::uintmax_t>(st.st_size) ^ (static_cast<std::uintmax_t>(st.st_ino) << 40);
  std::int64_t fecha = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  if (tamano == tamanoConocido_ && fecha == fechaConocida_) return false;
  GuardarIndice();
  std::vector<DefIndice> defs;
  for (const Etiqueta& t : etiquetas_) defs.push_back(t.def);
  int fd = ::open(rutas_.dbf.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) fd = ::open(rutas_.dbf.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::flock(fd, LOCK_SH | LOCK_NB);
  ::close(fd_);
  fd_ = fd;
  Cargar(defs);
  Avisar(nullptr);
  return true;
}

void ArchivoTabla::Avisar(Tabla* autor) {
  version_++;
  std::vector<Tabla*> cursores(cursores_.begin(), cursores_.end());
  for (Tabla* t : cursores)
    if (cursores_.count(t)) t->CambioEnArchivo(t == autor);
}

}  // namespace plataforma::dbase_interno
