// Unique codes for the entities a converter writes: the lists of codes given so far and the
// derivation of a free code when the wanted one is taken.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

// A list of codes: membership only, duplicates ignored. The lists of one export run compare
// case-sensitively; the local lists of a step without regard to case.
class TListaCodigos {
 public:
  explicit TListaCodigos(bool sinCaso = false) : sinCaso_(sinCaso) {}
  bool Contiene(std::string_view codigo) const;
  void Anadir(std::string_view codigo);
  void Vaciar() {
    codigos_.clear();
    libres_.clear();
  }
  std::size_t Cuenta() const { return codigos_.size(); }

  // Where a search for a free code with this prefix and fitting may start: every number
  // below it was found taken. A list only grows, so a taken code stays taken and the next
  // search of the same kind goes on from there instead of walking them all again.
  long PrimerLibre(const std::string& prefijo, int ajuste) const;
  void RecordarLibre(const std::string& prefijo, int ajuste, long desde) const;

 private:
  std::string Clave(std::string_view codigo) const;
  bool sinCaso_;
  std::set<std::string> codigos_;
  mutable std::map<std::pair<std::string, int>, long> libres_;
};

// A code of more than 4 characters: its first 2 followed by its last 2 (MAT10 gives MA10).
// Shorter codes come back unchanged.
std::string AcortarCodigo(std::string_view codigo);

// How a code is fitted into its 4-character field.
enum class TAjuste {
  Ninguno,  // as it is
  Acortar,  // AcortarCodigo when longer than 4
  Cortar,   // its first 4 characters
};
std::string AjustarCodigo(std::string_view codigo, TAjuste ajuste);

// The first k characters of base followed by the smallest n = 1, 2, 3, ... such that the
// result is not in the list; with an ajuste, its fitted form must not be in the list either.
// When fitting leaves no such code, a shorter prefix with a number that fits in 4 characters.
std::string CodigoLibre(std::string_view base, int k, const TListaCodigos& lista,
                        TAjuste ajuste = TAjuste::Ninguno);

// The code given to an entity whose wanted code is `deseado`: itself when neither it nor its
// fitted form is taken, else CodigoLibre with prefix k. Both the candidate and the fitted
// code are added to the list, so no later entity gets a code already written. Returns the
// fitted code (the one to write).
std::string DarCodigo(std::string_view deseado, int k, TListaCodigos& lista, TAjuste ajuste);
