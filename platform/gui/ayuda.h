// The programs' help: the help file opened by the desktop's viewer when it is there, and a
// message naming it when it is not, so that a help command never silently does nothing.
#pragma once

#include <string>

namespace plataforma {

// archivo: the help file's path (CP1252, the programs' form).
void AbrirAyuda(const std::string& archivo);

}  // namespace plataforma
