// A full disk for the length of a scope: writes that would make a file longer than the
// given size fail (the file-size limit of the process), as they do when the disk is full.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace plataforma::pruebas {

class DiscoLleno {
 public:
  explicit DiscoLleno(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
    ::getrlimit(RLIMIT_FSIZE, &antes_);
    rlimit poco = antes_;
    poco.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &poco);
  }
  ~DiscoLleno() { ::setrlimit(RLIMIT_FSIZE, &antes_); }
  DiscoLleno(const DiscoLleno&) = delete;
  DiscoLleno& operator=(const DiscoLleno&) = delete;

 private:
  rlimit antes_{};
};

}  // namespace plataforma::pruebas
