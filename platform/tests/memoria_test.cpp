// Arrays of records that start as copies of one record and are put back to it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/memoria.h"

namespace {

using plataforma::ArregloRepetido;

// The index of the first record that is not a copy of molde, or -1.
long PrimeroDistinto(const ArregloRepetido& a, const std::vector<unsigned char>& molde, std::size_t cuenta) {
  const auto* p = static_cast<const unsigned char*>(a.Datos());
  for (std::size_t i = 0; i < cuenta; ++i)
    if (std::memcmp(p + i * molde.size(), molde.data(), molde.size()) != 0) return static_cast<long>(i);
  return -1;
}

TEST(ArregloRepetido, CadaRegistroEsElMoldeAlEmpezarYTrasRestablecer) {
  // Record sizes that divide a page, straddle pages, or are larger than one; counts that
  // need one mapping of the pattern or many, and an end that falls inside a page.
  const struct {
    std::size_t tamano, cuenta;
  } casos[] = {{4, 1000 * 280}, {100, 20005}, {188, 10005}, {440, 1000}, {500, 1005}, {11200, 37},
               {4096, 3}, {8192, 40}, {3, 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tamano << " bytes x " << c.cuenta);
    std::vector<unsigned char> molde(c.tamano);
    for (std::size_t k = 0; k < c.tamano; ++k) molde[k] = static_cast<unsigned char>(k * 7 + 1);
    ArregloRepetido a;
    ASSERT_TRUE(a.Reservar(molde.data(), c.tamano, c.cuenta));
    EXPECT_TRUE(a.Compartido());
    EXPECT_EQ(PrimeroDistinto(a, molde, c.cuenta), -1);

    auto* p = static_cast<unsigned char*>(a.Datos());
    for (std::size_t i : {std::size_t{0}, c.cuenta / 2, c.cuenta - 1}) std::memset(p + i * c.tamano, 0, c.tamano);
    EXPECT_NE(PrimeroDistinto(a, molde, c.cuenta), -1);
    a.Restablecer();
    EXPECT_EQ(PrimeroDistinto(a, molde, c.cuenta), -1);
    // The pages come back writable.
    p[c.tamano * c.cuenta - 1] = 0;
    EXPECT_EQ(PrimeroDistinto(a, molde, c.cuenta), static_cast<long>(c.cuenta - 1));
  }
}

TEST(ArregloRepetido, ReservarDeNuevoDaElMoldeNuevo) {
  const unsigned char uno[2] = {1, 2}, otro[2] = {9, 9};
  ArregloRepetido a;
  ASSERT_TRUE(a.Reservar(uno, 2, 5000));
  static_cast<unsigned char*>(a.Datos())[3] = 0;
  ASSERT_TRUE(a.Reservar(otro, 2, 7000));
  EXPECT_EQ(PrimeroDistinto(a, {9, 9}, 7000), -1);
  a.Liberar();
  EXPECT_EQ(a.Datos(), nullptr);
  EXPECT_FALSE(a.Reservar(uno, 2, 0));
  EXPECT_EQ(a.Datos(), nullptr);
}

}  // namespace
