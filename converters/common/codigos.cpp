#include "converters/common/codigos.h"

#include <algorithm>
#include <stdexcept>

#include "platform/texto.h"

std::string TListaCodigos::Clave(std::string_view codigo) const {
  return sinCaso_ ? plataforma::MayusculasCp1252(codigo) : std::string(codigo);
}

bool TListaCodigos::Contiene(std::string_view codigo) const {
  return codigos_.count(Clave(codigo)) > 0;
}

void TListaCodigos::Anadir(std::string_view codigo) { codigos_.insert(Clave(codigo)); }

long TListaCodigos::PrimerLibre(const std::string& prefijo, int ajuste) const {
  auto it = libres_.find({prefijo, ajuste});
  return it == libres_.end() ? 1 : it->second;
}

void TListaCodigos::RecordarLibre(const std::string& prefijo, int ajuste, long desde) const {
  libres_[{prefijo, ajuste}] = desde;
}

std::string AcortarCodigo(std::string_view codigo) {
  if (codigo.size() <= 4) return std::string(codigo);
  return std::string(codigo.substr(0, 2)) + std::string(codigo.substr(codigo.size() - 2));
}

std::string AjustarCodigo(std::string_view codigo, TAjuste ajuste) {
  switch (ajuste) {
    case TAjuste::Acortar: return AcortarCodigo(codigo);
    case TAjuste::Cortar: return std::string(codigo.substr(0, 4));
    case TAjuste::Ninguno: break;
  }
  return std::string(codigo);
}

namespace {

bool Ocupado(std::string_view codigo, const TListaCodigos& lista, TAjuste ajuste) {
  return lista.Contiene(codigo) || lista.Contiene(AjustarCodigo(codigo, ajuste));
}

// The smallest n from the list's remembered start up to hasta for which prefijo + n is free,
// remembered for the next search; empty when every one is taken.
std::string Buscar(const std::string& prefijo, long hasta, const TListaCodigos& lista, TAjuste ajuste) {
  const int clase = static_cast<int>(ajuste);
  long n = lista.PrimerLibre(prefijo, clase);
  while (n <= hasta) {
    const std::string numero = std::to_string(n);
    std::string candidato = prefijo + numero;
    if (!Ocupado(candidato, lista, ajuste)) {
      lista.RecordarLibre(prefijo, clase, n);  // free now; a caller may still leave it free
      return candidato;
    }
    // Cut to 4 characters, every number that begins with the same digits gives the same
    // code: when that one is taken, they all are (AGL10 to AGL19 are all AGL1).
    const std::size_t quedan = prefijo.size() < 4 ? 4 - prefijo.size() : 0;
    if (ajuste == TAjuste::Cortar && numero.size() > quedan && lista.Contiene(AjustarCodigo(candidato, ajuste))) {
      long bloque = 1;
      for (std::size_t d = quedan; d < numero.size(); ++d) bloque *= 10;
      n = (n / bloque + 1) * bloque;
    } else {
      ++n;
    }
  }
  lista.RecordarLibre(prefijo, clase, std::max(n, lista.PrimerLibre(prefijo, clase)));
  return {};
}

}  // namespace

std::string CodigoLibre(std::string_view base, int k, const TListaCodigos& lista, TAjuste ajuste) {
  std::string prefijo(base.substr(0, static_cast<std::size_t>(k)));
  // Each taken candidate is an entry of the list, so one more than its size is enough when
  // codes are kept whole.
  std::string candidato = Buscar(prefijo, static_cast<long>(lista.Cuenta()) + 1, lista, ajuste);
  if (!candidato.empty()) return candidato;
  // Fitted into 4 characters, prefix + n gives only a few codes (AGL10 is cut to AGL1 again):
  // a shorter prefix leaves room for more numbers inside the field.
  for (std::size_t p = std::min<std::size_t>(prefijo.size(), 3);; --p) {
    long limite = 1;
    for (std::size_t d = p; d < 4; ++d) limite *= 10;
    candidato = Buscar(prefijo.substr(0, p), limite - 1, lista, ajuste);
    if (!candidato.empty()) return candidato;
    if (p == 0) break;
  }
  throw std::runtime_error("No queda ningún código libre de 4 caracteres para " + std::string(base));
}

std::string DarCodigo(std::string_view deseado, int k, TListaCodigos& lista, TAjuste ajuste) {
  std::string candidato(deseado);
  if (Ocupado(candidato, lista, ajuste)) candidato = CodigoLibre(deseado, k, lista, ajuste);
  std::string codigo = AjustarCodigo(candidato, ajuste);
  lista.Anadir(candidato);
  lista.Anadir(codigo);
  return codigo;
}
