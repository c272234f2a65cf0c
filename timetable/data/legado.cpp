/*
 * Loads a whole file into memory and hands out its bytes through one moving position. Abrir comes
 * first. LeerCabecera scans from the start of the bytes wherever the position is and, on success,
 * leaves it after the last integer, from where Leer, Saltar and LeerCodigo go on with the binary
 * part. A read that would pass the end fails and moves nothing.
 */
#include "timetable/data/legado.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/rutas.h"
#include "timetable/model/profindet.h"

bool BytesLegado::Abrir(const std::string& ruta) {
  std::FILE* f = plataforma::AbrirArchivo(ruta, "rb");
  if (!f) return false;
  bytes_.clear();
  pos_ = 0;
  char bloque[65536];
  std::size_t n;
  while ((n = std::fread(bloque, 1, sizeof bloque, f)) > 0) bytes_.insert(bytes_.end(), bloque, bloque + n);
  std::fclose(f);
  return true;
}

bool BytesLegado::Leer(void* destino, std::size_t tamano) {
  // Compared by subtraction so that a huge tamano can't wrap; pos_ never exceeds the size.
  if (tamano > bytes_.size() - pos_) return false;
  if (tamano) std::memcpy(destino, bytes_.data() + pos_, tamano);
  pos_ += tamano;
  return true;
}

bool BytesLegado::Saltar(std::size_t n) {
  if (n > bytes_.size() - pos_) return false;
  pos_ += n;
  return true;
}

bool BytesLegado::LeerCodigo(char (&codigo)[5]) {
  if (!Leer(codigo, sizeof codigo)) return false;
  codigo[4] = '\0';
  return true;
}

namespace {
bool EsBlanco(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

bool BytesLegado::LeerCabecera(int* enteros, int n) {
  const std::size_t tamano = bytes_.size();
  std::size_t p = 0;
  while (p < tamano && EsBlanco(bytes_[p])) ++p;
  std::memset(FirmaDatos, 0, sizeof FirmaDatos);
  for (int k = 0; p < tamano && !EsBlanco(bytes_[p]) && bytes_[p] != '\0'; ++p)
    if (k < kLongFirma) FirmaDatos[k++] = bytes_[p];
  // In TEMPOX-VN.00E index 8 is N; a shorter word leaves 0 here, from the memset.
  VersionDatos = FirmaDatos[8];
  for (int leidos = 0; leidos < n; ++leidos) {
    while (p < tamano && EsBlanco(bytes_[p])) ++p;
    bool negativo = false;
    if (p < tamano && (bytes_[p] == '-' || bytes_[p] == '+')) negativo = bytes_[p++] == '-';
    if (p >= tamano || !std::isdigit(static_cast<unsigned char>(bytes_[p]))) return false;
    long long valor = 0;
    while (p < tamano && std::isdigit(static_cast<unsigned char>(bytes_[p]))) {
      valor = valor * 10 + (bytes_[p++] - '0');
      // Tested after each digit, so valor can't overflow however long the run of digits is.
      if (valor > 0x7FFFFFFFLL) return false;
    }
    enteros[leidos] = static_cast<int>(negativo ? -valor : valor);
  }
  pos_ = p;
  return true;
}
