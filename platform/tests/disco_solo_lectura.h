// A folder made a read-only disk for the length of a scope: the folder mounted over itself
// read-only, so that every write into it fails with the system's "read-only file system",
// as on a disk mounted read-only. Mounting needs the right to (root in the test machine);
// where it is missing, Hecho() is false and the test says it skips.
//
// Files opened before the scope keep writing to the disk underneath: open them inside it.
#pragma once

#include <sys/mount.h>

#include <filesystem>

namespace plataforma::pruebas {

class DiscoSoloLectura {
 public:
  explicit DiscoSoloLectura(const std::filesystem::path& carpeta) : carpeta_(carpeta) {
    if (::mount(carpeta_.c_str(), carpeta_.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
    montado_ = true;
    hecho_ = ::mount(nullptr, carpeta_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }
  ~DiscoSoloLectura() {
    if (montado_) ::umount2(carpeta_.c_str(), MNT_DETACH);
  }
  DiscoSoloLectura(const DiscoSoloLectura&) = delete;
  DiscoSoloLectura& operator=(const DiscoSoloLectura&) = delete;

  bool Hecho() const { return hecho_; }

 private:
  std::filesystem::path carpeta_;
  bool montado_ = false;
  bool hecho_ = false;
};

}  // namespace plataforma::pruebas
