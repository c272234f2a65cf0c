// What texto.cpp and texto_qt.cpp share: the CP1252 table as functions.
#pragma once

namespace plataforma::texto_interno {

// Unicode of a CP1252 byte; the undefined ones (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their value.
char16_t UnicodeDe(unsigned char b);
// The CP1252 byte of a Unicode character, or -1 when CP1252 has none.
int Cp1252De(char32_t u);

}  // namespace plataforma::texto_interno
