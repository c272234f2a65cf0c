#include "platform/texto.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace plataforma;

// Literals are compiled to CP1252, so "Atención" here is the program's own text.
TEST(Texto, IdaYVueltaConQtYUtf8) {
  const char* textos[] = {"Atención", "½", "ñÑ", "€ Š œ", "plain"};
  const char16_t* esperados[] = {u"Atención", u"½", u"ñÑ", u"€ Š œ", u"plain"};
  for (int i = 0; i < 5; ++i) {
    QString q = DeCp1252(textos[i]);
    EXPECT_EQ(q, QString::fromUtf16(esperados[i])) << i;
    EXPECT_EQ(ACp1252(q), textos[i]) << i;
    std::string u8 = Utf8DeCp1252(textos[i]);
    EXPECT_EQ(QString::fromUtf8(u8.data(), static_cast<qsizetype>(u8.size())), q) << i;
    EXPECT_EQ(Cp1252DeUtf8(u8), textos[i]) << i;
  }
  EXPECT_EQ(std::strlen("½"), 1u);
  EXPECT_EQ(static_cast<unsigned char>("½"[0]), 0xBD);
}

// Every way the sources write a narrow literal gives its CP1252 bytes, with both compilers (g++
// converts them itself, clang through the build's launcher); the expected bytes are escapes,
// which no compiler converts. Wide and UTF-8 literals keep their own encodings.
#define TEXTO_DE_MACRO "año"
TEST(Texto, LosLiteralesEstrechosSonCp1252) {
  const int miles = 1'000;  // a digit separator is no character literal
  const struct {
    const char* fuente;
    std::string literal, bytes;
  } casos[] = {
      {"plain", "Atención", "Atenci\xF3n"},
      {"beyond Latin-1", "€ Š œ", "\x80 \x8A \x9C"},
      {"digit after", "é1", "\xE9" "1"},
      {"concatenated", "\x41" "é" "ú", "A\xE9\xFA"},
      {"quotes inside", "\"ó\" y 'ñ'", "\"\xF3\" y '\xF1'"},
      {"macro", TEXTO_DE_MACRO, "a\xF1o"},
      {"raw", R"(¿"x"?\n)", "\xBF\"x\"?\\n"},
      {"after separator", miles == 1000 ? "½" : "", "\xBD"},
      {"std::string", std::string("ÁÉ") + "Ñ", "\xC1\xC9\xD1"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.literal, c.bytes) << c.fuente;
  EXPECT_EQ('ñ', '\xF1');
  EXPECT_EQ(sizeof("½"), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(u8"ñ")), "\xC3\xB1");
  EXPECT_EQ(std::u16string(u"ñ€"), std::u16string(u"\x00F1\x20AC"));
  EXPECT_EQ(std::wstring(L"ñ€"), std::wstring(L"\x00F1\x20AC"));
}

TEST(Texto, TodosLosBytesSobrevivenAQt) {
  std::string todos;
  for (int b = 1; b < 256; ++b) todos.push_back(static_cast<char>(b));
  EXPECT_EQ(ACp1252(DeCp1252(todos)), todos);
  EXPECT_EQ(Cp1252DeUtf8(Utf8DeCp1252(todos)), todos);
}

TEST(Texto, FueraDeCp1252OUtf8Roto) {
  EXPECT_EQ(ACp1252(QString::fromUtf16(u"a\u4E2Db")), "a?b");
  EXPECT_EQ(Cp1252DeUtf8("a\xC3"), "a?");
  EXPECT_EQ(Cp1252DeUtf8("\xFF" "x"), "?x");
}

TEST(Texto, MayusculasYComparacion) {
  EXPECT_EQ(MayusculasCp1252("añoáéíóúüç"), "AÑOÁÉÍÓÚÜÇ");
  EXPECT_EQ(MinusculasCp1252("AÑOÁ"), "añoá");
  EXPECT_EQ(MayusculasCp1252("ß÷µÿ"), "ß÷µŸ");
  EXPECT_EQ(CompararSinCaso("peña", "PEÑA"), 0);
  EXPECT_LT(CompararSinCaso("abc", "ABD"), 0);
  EXPECT_GT(CompararSinCaso("abcd", "ABC"), 0);
  EXPECT_TRUE(IgualesSinCaso("Castellano.IDI", "castellano.idi"));
}

TEST(Texto, Oem850) {
  // "Atención, año ½" as an old DOS file holds it.
  char texto[] = "Atenci\xA2" "n, a\xA4o \xAB \xC4\xB3\xC5";
  Oem850ACp1252(texto);
  EXPECT_STREQ(texto, "Atención, año ½ -|+");
}
