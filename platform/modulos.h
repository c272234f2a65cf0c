// Parts of the programs kept in libraries of their own and opened on first use, so that a
// program does not load what only one command needs (the audio system for the sounds, the
// help engine for the help window) every time it starts.
//
// A module <nombre>.so is looked for beside the program and then in the build's folder of
// modules. Where it cannot be opened (missing, or a library it needs is not installed), the
// caller hears why and says so; nothing stops.
#pragma once

#include <string>

namespace plataforma {

// The function `funcion` of the module `nombre` ("tempox_ayuda"), opened once and kept for
// the whole run; null with `error` saying which file could not be opened and why.
void* FuncionDeModulo(const char* nombre, const char* funcion, std::string& error);

}  // namespace plataforma
