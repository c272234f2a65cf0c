#include "texto.h"
#include "texto_interno.h"

#include <cstdint>

namespace plataforma {
namespace {

// Unicode of the CP1252 bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr char16_t kCp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Unicode of the code page 850 bytes 0x80..0xFF.
constexpr char16_t kCp850Alto[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

}  // namespace

namespace texto_interno {

char16_t UnicodeDe(unsigned char b) {
  // Outside 0x80..0x9F a CP1252 byte equals its Unicode value, so only these 32 need the table.
  if (b >= 0x80 && b < 0xA0) return kCp1252Alto[b - 0x80];
  return b;
}

int Cp1252De(char32_t u) {
  // U+0080..U+009F must go through the table: U+0081 is found there as itself, but U+0080 is not
  // and gives -1.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
  for (int i = 0; i < 32; ++i)
    if (kCp1252Alto[i] == u) return 0x80 + i;
  return -1;
}

}  // namespace texto_interno

using texto_interno::Cp1252De;
using texto_interno::UnicodeDe;

namespace {

int Cp1252OAproximado(char32_t u) {
  int b = Cp1252De(u);
  if (b >= 0) return b;
  if (u == 0x0131) return 'i';
  if (u == 0x2017) return '_';
  if (u == 0x2502 || u == 0x2551) return '|';
  if (u == 0x2500 || u == 0x2550) return '-';
  // Corners and crossings; the straight lines lie in this same range, so they have to be tested
  // before it.
  if (u >= 0x2500 && u <= 0x257F) return '+';
  return '?';
}

}  // namespace

std::string Utf8DeCp1252(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (unsigned char b : texto) {
    char16_t u = UnicodeDe(b);
    if (u < 0x80) {
      r.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      r.push_back(static_cast<char>(0xC0 | (u >> 6)));
      r.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      // Three bytes are enough, as the table holds nothing above U+FFFF: 0x80 is U+20AC and
      // becomes E2 82 AC.
      r.push_back(static_cast<char>(0xE0 | (u >> 12)));
      r.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return r;
}

std::string Cp1252DeUtf8(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  std::size_t i = 0;
  while (i < texto.size()) {
    unsigned char b = static_cast<unsigned char>(texto[i]);
    char32_t u;
    std::size_t n;
    if (b < 0x80) { u = b; n = 1; }
    else if ((b & 0xE0) == 0xC0) { u = b & 0x1F; n = 2; }
    else if ((b & 0xF0) == 0xE0) { u = b & 0x0F; n = 3; }
    else if ((b & 0xF8) == 0xF0) { u = b & 0x07; n = 4; }
    else { r.push_back('?'); ++i; continue; }
    // Checked before any continuation byte is read, so a sequence cut off by the end of the text
    // is never read past it.
    bool valido = i + n <= texto.size();
    for (std::size_t k = 1; valido && k < n; ++k) {
      unsigned char c = static_cast<unsigned char>(texto[i + k]);
      if ((c & 0xC0) != 0x80) valido = false;
      else u = (u << 6) | (c & 0x3F);
    }
    // Only the lead byte is dropped; the next one is examined afresh, so C3 followed by "x" gives
    // "?x" and the "x" is kept.
    if (!valido) { r.push_back('?'); ++i; continue; }
    int c = Cp1252De(u);
    // A well-formed character that CP1252 lacks becomes a single '?', whatever its length in
    // bytes.
    r.push_back(static_cast<char>(c < 0 ? '?' : c));
    i += n;
  }
  return r;
}

char MayusculaCp1252(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // 0xF7 is the division sign, and 32 below it lies the multiplication sign, no capital of it.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    // Subtracting 32 here would give 0xDF, which is ß.
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return c;
  }
}

char MinusculaCp1252(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

std::string MayusculasCp1252(std::string_view texto) {
  std::string r(texto);
  for (char& c : r) c = MayusculaCp1252(c);
  return r;
}

std::string MinusculasCp1252(std::string_view texto) {
  std::string r(texto);
  for (char& c : r) c = MinusculaCp1252(c);
  return r;
}

void MayusculasEnSitio(char* texto) {
  for (; *texto; ++texto) *texto = MayusculaCp1252(*texto);
}

int CompararSinCaso(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Unsigned, so that accented letters sort after the ASCII ones: Ñ (0xD1) follows Z (0x5A) even
    // where char is signed.
    unsigned char x = static_cast<unsigned char>(MayusculaCp1252(a[i]));
    unsigned char y = static_cast<unsigned char>(MayusculaCp1252(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // With the common part equal, the shorter text goes first.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void Oem850ACp1252(char* texto, std::size_t longitud) {
  for (std::size_t i = 0; i < longitud; ++i) {
    unsigned char b = static_cast<unsigned char>(texto[i]);
    // Each byte is replaced by exactly one, so the length holds: 0xA4 is U+00F1 and becomes 0xF1.
    if (b >= 0x80) texto[i] = static_cast<char>(Cp1252OAproximado(kCp850Alto[b - 0x80]));
  }
}

void Oem850ACp1252(char* texto) {
  std::size_t n = 0;
  while (texto[n]) ++n;
  Oem850ACp1252(texto, n);
}

}  // namespace plataforma
