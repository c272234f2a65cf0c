// Large arrays of records that start as copies of one record (a free record), and can be put
// back to it, without writing every page.
//
// The pages of such an array come from a small pattern that the system shares until a page
// is first written: reserving costs what one period of the pattern costs, reading an
// untouched record costs nothing but its page's mapping, and putting the array back gives
// up only the pages written since. A record of zeros takes the system's zero pages, with no
// pattern. Where the system offers no such memory the array is an ordinary allocation filled
// record by record, with the same contents.
#pragma once

#include <cstddef>
#include <vector>

namespace plataforma {

// Makes the pages of [desde, desde + bytes) the process's own and writable now, in one
// call, as the first write to each would: for memory about to be read and then written,
// which would otherwise cost two faults a page (a shared page mapped for the read, then
// copied for the write). Does nothing where the system cannot do it.
void PrepararEscritura(void* desde, std::size_t bytes);

class ArregloRepetido {
 public:
  ArregloRepetido() = default;
  ~ArregloRepetido();
  ArregloRepetido(const ArregloRepetido&) = delete;
  ArregloRepetido& operator=(const ArregloRepetido&) = delete;

  // cuenta records of tamano bytes, each a copy of molde. False when there is no memory;
  // an array held before is freed first.
  bool Reservar(const void* molde, std::size_t tamano, std::size_t cuenta);
  // Every record a copy of molde again.
  void Restablecer();
  void Liberar();

  void* Datos() const { return datos_; }
  // How many leading records may differ from molde: every record from there to the end is
  // a copy of it, so a search for records in use can stop there. It is known from which
  // pages the program wrote since they last held the pattern (the system tells which
  // pages of the process are its own copies); where it cannot be known, the whole count.
  std::size_t RegistrosEscritos() const;
  // True when the pages come from the shared pattern (not an ordinary allocation).
  bool Compartido() const { return compartido_; }

 private:
  void Rellenar();

  void* datos_ = nullptr;
  std::size_t bytes_ = 0;       // of the records
  std::size_t mapeados_ = 0;    // of the mapping, whole pages
  std::size_t tamano_ = 0;      // of a record
  bool compartido_ = false;
  std::vector<unsigned char> molde_;
};

}  // namespace plataforma
