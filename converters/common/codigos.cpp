#include "converters/common/codigos.h"

#include "platform/texto.h"

std::string TListaCodigos::Clave(std::string_view codigo) const {
  return sinCaso_ ? plataforma::MayusculasCp1252(codigo) : std::string(codigo);
}

bool TListaCodigos::Contiene(std::string_view codigo) const {
  return codigos_.count(Clave(codigo)) > 0;
}

void TListaCodigos::Anadir(std::string_view codigo) { codigos_.insert(Clave(codigo)); }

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

}  // namespace

std::string CodigoLibre(std::string_view base, int k, const TListaCodigos& lista, TAjuste ajuste) {
  std::string prefijo(base.substr(0, static_cast<std::size_t>(k)));
  // At most Cuenta() candidates can be taken, so this ends.
  for (long n = 1;; ++n) {
    std::string candidato = prefijo + std::to_string(n);
    if (!Ocupado(candidato, lista, ajuste)) return candidato;
  }
}

std::string DarCodigo(std::string_view deseado, int k, TListaCodigos& lista, TAjuste ajuste) {
  std::string candidato(deseado);
  if (Ocupado(candidato, lista, ajuste)) candidato = CodigoLibre(deseado, k, lista, ajuste);
  std::string codigo = AjustarCodigo(candidato, ajuste);
  lista.Anadir(candidato);
  lista.Anadir(codigo);
  return codigo;
}
