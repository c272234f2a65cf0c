// Ini files: language files, Temporix.ini.
//
// Sections and keys are found without regard to case; values are trimmed. Every write
// reaches the file at once and every read looks at the file, so two objects on one file
// see each other's writes. Files are CP1252.
//
// A write replaces the whole file through a temporary one (platform/escritura.h): when
// that fails (a full disk) the file stays as it was and the write returns false, with errno
// saying why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

class ArchivoIni {
 public:
  explicit ArchivoIni(std::string ruta);  // a program path; the file may not exist yet

  const std::string& Ruta() const { return ruta_; }

  std::string LeerCadena(std::string_view seccion, std::string_view clave,
                         std::string_view defecto) const;
  bool EscribirCadena(std::string_view seccion, std::string_view clave, std::string_view valor);
  // A value that is not a whole decimal or "0x" hexadecimal number gives the default.
  int LeerEntero(std::string_view seccion, std::string_view clave, int defecto) const;
  bool EscribirEntero(std::string_view seccion, std::string_view clave, int valor);

  bool ExisteSeccion(std::string_view seccion) const;
  bool ExisteClave(std::string_view seccion, std::string_view clave) const;
  std::vector<std::string> LeerSecciones() const;  // in file order
  std::vector<std::string> LeerClaves(std::string_view seccion) const;  // in file order
  // "clave=valor" lines of a section, in file order.
  std::vector<std::string> LeerValoresSeccion(std::string_view seccion) const;
  bool BorrarSeccion(std::string_view seccion);
  bool BorrarClave(std::string_view seccion, std::string_view clave);

 private:
  std::string ruta_;
};

}  // namespace plataforma
