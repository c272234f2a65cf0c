/*
 * Turns positions in a solution frame's grid into days, hours and entities, and keeps the row
 * order and the selections those answers depend on. A view number picks a layout entry and, in the
 * all-timetables views, an entity array; the grid size follows from both. Row order and selections
 * are global, so frames share them. ConstruirOrdenEntidades has to run before DimensionarVista,
 * which copies the number of ordered rows into the grid size; PosicionCelda then reads both.
 */
#include "timetable/solution/vista.h"

#include <algorithm>
#include <cstring>
#include <string>

int OrdenEntidades[kCapOrdenEntidades];
int NumOrdenEntidades = 0;
// Indexed by layout entry, not by frame: two frames showing the same kind of view read and write
// one selection.
TSeleccionCelda SeleccionesConf[kVistasConf];

int ConfDeVista(int vista) {
  static const int kConf[] = {-1, 2, 0, 4, 3, 1, 5};
  return VistaDeHorario(vista) ? kConf[vista] : -1;
}

TEntidad* FichasDeVista(int vista) {
  switch (vista) {
    case kVistaProfesor:
    case kVistaProfesores: return FichasProfesores;
    case kVistaGrupo:
    case kVistaGrupos: return FichasGrupos;
    case kVistaAula:
    case kVistaAulas: return FichasAulas;
    default: return nullptr;
  }
}

int CuentaFichas(const TEntidad* fichas) {
  switch (TipoFichas(fichas)) {
    case 1: return NumGrupos;
    case 2: return NumProfesores;
    case 3: return NumAulas;
    default: return 0;
  }
}

// IDs keep the table's order and duplicates stay. A closed table gives an empty order.
std::vector<int> OrdenDeTabla(plataforma::Tabla& tabla, int tipo) {
  std::vector<int> orden;
  if (!tabla.Active()) return orden;
  plataforma::Marca marca = tabla.GetBookmark();
  // Bound controls would otherwise follow the scan row by row; they are enabled again once the
  // bookmark has restored the row.
  tabla.DisableControls();
  for (tabla.First(); !tabla.Eof(); tabla.Next()) {
    if (tipo != 1 && tabla.FieldByName("ABREV").AsString() == "*") continue;
    const int id = tabla.FieldByName("ID").AsInteger();
    // The size limit also keeps the copy in ConstruirOrdenEntidades inside its fixed array.
    if (id >= 0 && id < kCapOrdenEntidades && static_cast<int>(orden.size()) < kCapOrdenEntidades) orden.push_back(id);
  }
  if (marca.Valida()) tabla.GotoBookmark(marca);
  tabla.FreeBookmark(marca);
  tabla.EnableControls();
  return orden;
}

void ConstruirOrdenEntidades(plataforma::Tabla& tabla, int tipo) {
  // Entries past the new end must read -1, since PosicionCelda checks an index against the
  // capacity, not against NumOrdenEntidades.
  for (int& e : OrdenEntidades) e = -1;
  const std::vector<int> orden = OrdenDeTabla(tabla, tipo);
  std::copy(orden.begin(), orden.end(), OrdenEntidades);
  NumOrdenEntidades = static_cast<int>(orden.size());
}

void FijarVista(TEstadoVista& estado, int vista) {
  if (!VistaDeHorario(vista)) return;
  // Set before DeTodos() is asked, here and in DimensionarVista, because it reads Vista.
  estado.Vista = vista;
  estado.ConfCeldaVista = ConfDeVista(vista);
  if (estado.DeTodos()) {
    estado.FichasVista = FichasDeVista(vista);
    // An index kept from another kind may lie past this kind's count.
    if (estado.EntidadVista >= CuentaFichas(estado.FichasVista)) estado.EntidadVista = 0;
  }
  DimensionarVista(estado, estado.ConfCeldaVista);
}

void DimensionarVista(TEstadoVista& estado, int conf) {
  const TConfCelda& cc = ConfCeldas[conf];
  // Both end hours count: hours 2 to 5 give 4, so with five days an all-timetables grid has 4 * 5
  // + 1 = 21 columns and a single one has 6 columns and 5 rows.
  estado.ColumnasHora = cc.UltimaHora - cc.PrimeraHora + 1;
  if (estado.DeTodos()) {
    estado.NumColumnasVista = estado.ColumnasHora * NumDias + 1;
    estado.NumFilasVista = NumOrdenEntidades + 1;
  } else {
    estado.NumColumnasVista = NumDias + 1;
    estado.NumFilasVista = estado.ColumnasHora + 1;
  }
}

TCeldaVista PosicionCelda(const TEstadoVista& estado, int columna, int fila) {
  const int primera = estado.Conf().PrimeraHora;
  if (!estado.DeTodos()) return {columna - 1, fila - 1 + primera - 1, estado.EntidadVista};
  // Avoids dividing by zero while the view has not been sized.
  const int porDia = estado.ColumnasHora > 0 ? estado.ColumnasHora : 1;
  const int indice = fila - 1;
  const int entidad = indice >= 0 && indice < kCapOrdenEntidades ? OrdenEntidades[indice] : -1;
  // PrimeraHora counts from 1, the result from 0. With hours 2 to 5, column 5 gives day 4 / 4 = 1
  // and hour 4 % 4 + 2 - 1 = 1, the second hour of that day.
  return {(columna - 1) / porDia, (columna - 1) % porDia + primera - 1, entidad};
}

int SesionEn(const TEntidad* fichas, int entidad, int dia, int franja) {
  const std::int32_t* ocupacion = entidad >= 0 ? OcupacionDe(fichas, entidad) : nullptr;
  const int casilla = dia * CasillasDia() + franja;
  if (!ocupacion || dia < 0 || franja < 0 || casilla >= kCasillas) return -1;
  return ocupacion[casilla];
}

bool SeleccionarCelda(TEstadoVista& estado, int columna, int fila, int mitad) {
  if (columna < 1) columna = 1;
  if (fila < 1) fila = 1;
  const TCeldaVista celda = PosicionCelda(estado, columna, fila);
  const int cuenta = CuentaFichas(estado.FichasVista);
  TSeleccionCelda& sel = estado.Seleccion();
  sel.DiaSeleccionado = celda.dia;
  // An hour spans two slots even without half hours, so hour 2 starts at slot 4.
  sel.FranjaSeleccionada = 2 * celda.hora;
  sel.EntidadSeleccionada = celda.entidad;
  if (estado.DeTodos() && celda.entidad >= 0)
    estado.EntidadVista = celda.entidad >= cuenta ? cuenta - 1 : celda.entidad;
  // By now day, slot and entity are already stored, while half and session keep their former
  // values. A row without an entity (-1) passes and selects no session.
  if (celda.entidad >= cuenta) return false;
  sel.MitadSeleccionada = mitad;
  sel.SesionSeleccionada =
      SesionEn(estado.FichasVista, celda.entidad, celda.dia, sel.FranjaSeleccionada + mitad);
  return true;
}

bool CeldaSeleccionadaEn(const TEstadoVista& estado, int columna, int fila, int& dia,
                         int& franja, int& entidad) {
  const TCeldaVista celda = PosicionCelda(estado, columna, fila);
  if (celda.entidad < 0 || celda.entidad >= CuentaFichas(estado.FichasVista)) return false;
  if (estado.FichasVista[celda.entidad].Indice == kNinguno) return false;
  const TConfCelda& cc = estado.Conf();
  // Also rejects the header column of the all-timetables views, whose hour comes out one below the
  // first shown.
  if (celda.hora < cc.PrimeraHora - 1 || celda.hora > cc.UltimaHora - 1) return false;
  if (celda.dia < 0 || celda.dia >= NumDias) return false;
  dia = celda.dia;
  franja = 2 * celda.hora + (UsarMediasHoras ? estado.Seleccion().MitadSeleccionada : 0);
  entidad = celda.entidad;
  return true;
}

// The grid moves one row after this returns. Down from the upper half of row 3 gives back 2, so
// the move ends on row 3 with the lower half selected; the next down gives back 3 and ends on row
// 4, upper half.
int MoverMitad(TEstadoVista& estado, bool arriba, int fila) {
  int& mitad = estado.Seleccion().MitadSeleccionada;
  if (arriba) {
    if (mitad == 1) {
      mitad = 0;
      return fila + 1;
    }
    mitad = 1;
    return fila;
  }
  if (mitad == 0) {
    mitad = 1;
    return fila - 1;
  }
  mitad = 0;
  return fila;
}

int EntidadDeFila(plataforma::Tabla& tabla, int tipo) {
  if (!tabla.Active() || tabla.IsEmpty()) return 0;
  auto abrev = [&] { return tabla.FieldByName("ABREV").AsString(); };
  if (tipo != 1 && tabla.RecordCount() > 1 && abrev() == "*") {
    tabla.Next();
    // If the next row is "*" too, this only returns to the starting row, hence the second step
    // back.
    if (tabla.Eof() || abrev() == "*") tabla.Prior();
    if (abrev() == "*") tabla.Prior();
  }
  TEntidad* fichas = tipo == 1 ? FichasGrupos : tipo == 2 ? FichasProfesores : FichasAulas;
  const int cuenta = CuentaFichas(fichas);
  const std::string codigo = abrev();
  for (int i = 0; i < cuenta; ++i)
    if (codigo == fichas[i].ABREV) return i;
  return 0;
}
