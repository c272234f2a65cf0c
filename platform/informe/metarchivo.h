// A laid-out page as a Windows metafile: enhanced (EMF), written with libEMF, or the older
// placeable WMF. Kept apart: libEMF's Windows headers must meet neither Qt's nor the rest
// of the engine's.
#pragma once

#include <string>

#include "platform/informe/informe.h"

namespace plataforma::informe {

// The file's bytes: the page's rectangles (hatched as they print) and texts, in report
// pixels mapped to the sheet's millimetres; texts in Windows-1252. False when the
// metafile cannot be made.
bool EmfDePagina(const PaginaInforme& pagina, std::string& bytes);
bool WmfDePagina(const PaginaInforme& pagina, std::string& bytes);

}  // namespace plataforma::informe
