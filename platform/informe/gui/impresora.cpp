// Reports printed on a printer.
#include <QPrinter>

#include "platform/informe/informe.h"
#include "platform/informe/paginado.h"

namespace plataforma::informe {

// Puts the origin at the sheet's corner, where piece positions count from, before painting the
// pages; printing a report directly lays it out anew each time.
bool ImprimirPaginas(const std::vector<PaginaInforme>& paginas, QPrinter& impresora, int desde,
                     int hasta) {
  impresora.setFullPage(true);
  return PintarPaginas(paginas, impresora, desde, hasta);
}

bool Informe::ImprimirEn(QPrinter& impresora, int desde, int hasta) {
  return ImprimirPaginas(Maquetar(), impresora, desde, hasta);
}

}  // namespace plataforma::informe
