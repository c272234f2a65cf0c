// Laid-out pages painted on a paged device, one sheet per page: the report engine's PDF
// files and, in gui/, the printer.
#pragma once

#include <QPageLayout>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "platform/informe/informe.h"

namespace plataforma::informe {

// The sheet of a page as Qt's page layout, without margins (the report places its own).
QPageLayout Disposicion(const PaginaInforme& pagina);

// Paints the pages desde..hasta (from 1; 0 all) on a paged device whose layout each page sets.
template <typename Dispositivo>
bool PintarPaginas(const std::vector<PaginaInforme>& paginas, Dispositivo& dispositivo, int desde,
                   int hasta) {
  int primera = desde > 0 ? desde : 1;
  int ultima = hasta > 0 ? std::min<int>(hasta, paginas.size()) : static_cast<int>(paginas.size());
  if (primera > ultima) return false;
  QPainter pintor;
  for (int n = primera; n <= ultima; ++n) {
    const PaginaInforme& pagina = paginas[n - 1];
    dispositivo.setPageLayout(Disposicion(pagina));
    if (n == primera) {
      if (!pintor.begin(&dispositivo)) return false;
    } else if (!dispositivo.newPage()) {
      return false;
    }
    PintarPagina(pintor, pagina, dispositivo.resolution() / kPixelesPorPulgada);
  }
  return pintor.end();
}

}  // namespace plataforma::informe
