// A laid-out page as an enhanced metafile (EMF), written with libEMF. Kept apart: the
// library's Windows headers must meet neither Qt's nor the rest of the engine's.
#pragma once

#include <filesystem>

#include "platform/informe/informe.h"

namespace plataforma::informe {

// The page's rectangles and texts, in report pixels mapped to the sheet's millimetres;
// texts in Windows-1252. False when the file cannot be written.
bool EscribirEmf(const PaginaInforme& pagina, const std::filesystem::path& archivo);

}  // namespace plataforma::informe
