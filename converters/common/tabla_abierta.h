// An interchange table opened for one step of a converter, with the field access the steps
// use (field names go through CampoDbf, so the layouts' long names work).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/dbase.h"
#include "shared/tablas_intercambio.h"

class TTablaAbierta : public plataforma::Tabla {
 public:
  explicit TTablaAbierta(const char* nombre, bool exclusiva = true)
      : Tabla(CarpetaIntercambio, nombre) {
    Exclusive = exclusiva;
    Open();
  }
  void Poner(const char* campo, const std::string& valor) { FieldByName(CampoDbf(campo)).SetAsString(valor); }
  void Poner(const char* campo, int valor) { FieldByName(CampoDbf(campo)).SetAsInteger(valor); }
  void PonerLogico(const char* campo, bool valor) { FieldByName(CampoDbf(campo)).SetAsBoolean(valor); }
  std::string Leer(const char* campo) { return FieldByName(CampoDbf(campo)).AsString(); }
  bool Localizar(std::string_view campos, const std::vector<plataforma::Valor>& valores) {
    return Locate(CamposDbf(campos), valores);
  }
  // The field of the first row whose fields equal the values; empty when there is none.
  std::string Buscar(std::string_view campos, const std::vector<plataforma::Valor>& valores,
                     const char* campo) {
    return Localizar(campos, valores) ? Leer(campo) : std::string();
  }
};
