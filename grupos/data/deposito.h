// The line store of the editors' line menu: the last row deleted with "&Suprimir línea",
// kept in deposito.dbf beside the table it came from, to be restored with "&Recuperar línea".
#pragma once

#include <memory>

#include "platform/dbase/dbase.h"

// True when the tables differ in their number of data fields, or in the type or size of a
// field at some position.
bool EstructuraDistinta(plataforma::Tabla& a, plataforma::Tabla& b);

class TDeposito {
 public:
  // Moves the current row of actual into the store. False (nothing deleted) when actual has
  // no rows; the caller then disables "&Recuperar línea".
  bool SuprimirLinea(plataforma::Tabla& actual);
  // Inserts the stored row into actual at its current position; the new-record handler of
  // actual gives it its N, and the stored N is set to nLinea first. False when no row was
  // stored in this run or the structures differ.
  bool RecuperarLinea(plataforma::Tabla& actual, int nLinea);
  bool HayLinea() const { return hayLinea_; }

 private:
  void PrepararDeposito(plataforma::Tabla& actual);

  std::unique_ptr<plataforma::Tabla> tabla_;  // TablaDeposito
  bool hayLinea_ = false;
};
