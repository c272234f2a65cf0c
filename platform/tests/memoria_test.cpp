// Arrays of records that start as copies of one record and are put back to it.
#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

// Every record is the pattern when reserved and again after Restablecer, with its pages
// writable; compartido: whether a pattern that is not all zeros is expected in shared pages.
void ComprobarRegistros(bool compartido) {
  // Record sizes that divide a page, straddle pages, or are larger than one; counts that
  // need one mapping of the pattern or many, and an end that falls inside a page; records of
  // zeros, which take no pattern.
  const struct {
    std::size_t tamano, cuenta;
    bool ceros;
  } casos[] = {{4, 1000 * 280, false}, {100, 20005, false}, {188, 10005, false}, {440, 1000, false},
               {500, 1005, false},     {11200, 37, false},   {4096, 3, false},     {8192, 40, false},
               {3, 1, false},          {52, 10005, true},    {3, 7, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tamano << " bytes x " << c.cuenta << (c.ceros ? " of zeros" : ""));
    std::vector<unsigned char> molde(c.tamano);
    if (!c.ceros)
      for (std::size_t k = 0; k < c.tamano; ++k) molde[k] = static_cast<unsigned char>(k * 7 + 1);
    ArregloRepetido a;
    ASSERT_TRUE(a.Reservar(molde.data(), c.tamano, c.cuenta));
    EXPECT_EQ(a.Compartido(), compartido || c.ceros);
    EXPECT_EQ(PrimeroDistinto(a, molde, c.cuenta), -1);
    // Without the pattern's pages nothing tells which records were written.
    if (!compartido || c.ceros) EXPECT_EQ(a.RegistrosEscritos(), c.cuenta);

    auto* p = static_cast<unsigned char*>(a.Datos());
    for (std::size_t i : {std::size_t{0}, c.cuenta / 2, c.cuenta - 1}) std::memset(p + i * c.tamano, 0xA5, c.tamano);
    EXPECT_NE(PrimeroDistinto(a, molde, c.cuenta), -1);
    a.Restablecer();
    EXPECT_EQ(PrimeroDistinto(a, molde, c.cuenta), -1);
    // The pages come back writable.
    p[c.tamano * c.cuenta - 1] = 0xA5;
    EXPECT_EQ(PrimeroDistinto(a, molde, c.cuenta), static_cast<long>(c.cuenta - 1));
  }
}

TEST(ArregloRepetido, CadaRegistroEsElMoldeAlEmpezarYTrasRestablecer) { ComprobarRegistros(true); }

// From now on this process is refused memfd_create, as a system without it refuses it.
bool NegarMemfd() {
  sock_filter filtro[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_memfd_create, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog programa{static_cast<unsigned short>(std::size(filtro)), filtro};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programa) == 0;
}

// Without the shared pattern (in a child process that the system refuses it), the arrays
// are ordinary allocations with the same records.
TEST(ArregloRepetido, SinMemoriaCompartidaLosMismosRegistros) {
  EXPECT_EXIT(
      {
        if (!NegarMemfd()) std::_Exit(2);
        ComprobarRegistros(false);
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
      },
      testing::ExitedWithCode(0), "");
}

// Which pages the process has written, from the system's page map: where it can be read,
// reserving and reading write nothing, a write reaches the records of its page, and
// Restablecer gives them back.
TEST(ArregloRepetido, SabeHastaQueRegistroPuedeHaberEscritos) {
  const bool hayMapa = ::access("/proc/self/pagemap", R_OK) == 0;
  const struct {
    std::size_t tamano, cuenta;
  } casos[] = {{4, 1000 * 2800}, {100, 20005}, {188, 10005}, {440, 1000}, {500, 1005}, {8192, 40}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tamano << " bytes x " << c.cuenta);
    std::vector<unsigned char> molde(c.tamano);
    for (std::size_t k = 0; k < c.tamano; ++k) molde[k] = static_cast<unsigned char>(k * 5 + 3);
    ArregloRepetido a;
    ASSERT_TRUE(a.Reservar(molde.data(), c.tamano, c.cuenta));
    ASSERT_TRUE(a.Compartido());
    EXPECT_EQ(a.RegistrosEscritos(), hayMapa ? 0 : c.cuenta);
    EXPECT_EQ(PrimeroDistinto(a, molde, c.cuenta), -1);  // reads every record
    EXPECT_EQ(a.RegistrosEscritos(), hayMapa ? 0 : c.cuenta);

    const std::size_t escrito = c.cuenta / 3;
    static_cast<unsigned char*>(a.Datos())[escrito * c.tamano + c.tamano / 2] ^= 0xFF;
    const std::size_t limite = a.RegistrosEscritos();
    EXPECT_GT(limite, escrito);
    if (hayMapa) EXPECT_LE(limite, escrito + 4096 / c.tamano + 2);
    EXPECT_EQ(PrimeroDistinto(a, molde, c.cuenta), static_cast<long>(escrito));
    for (std::size_t i = limite; i < c.cuenta; ++i)
      ASSERT_EQ(std::memcmp(static_cast<unsigned char*>(a.Datos()) + i * c.tamano, molde.data(), c.tamano), 0) << i;

    a.Restablecer();
    EXPECT_EQ(a.RegistrosEscritos(), hayMapa ? 0 : c.cuenta);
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
