// One text line of a cell of the collective timetable report.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/horarios.h"
#include "timetable/data/estados.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/vista.h"

namespace inf = plataforma::informe;

namespace {

// Fills one text line of one cell in the shared bands of the report. EscribirLineaCelda turns day
// and half-hour into a page column, checks that the session belongs to the band's entity, then
// paints the line's background and writes the configured elements over it. InicioFila and
// MinutosFila supply the hour texts from EtiquetasHoras and give an empty text or 0 for a row
// outside the table. The layout must already be built, since the labels and figures reached
// through F.Columnas are reused, not created here.
std::string InicioFila(int fila) {
  if (fila < 0 || fila >= kEtiquetasHoras) return {};
  const TEtiquetaHora& e = EtiquetasHoras[fila];
  return std::string(e.Inicio, std::min<std::size_t>(e.LongInicio, sizeof e.Inicio));
}

int MinutosFila(int fila) {
  if (fila < 0 || fila >= kEtiquetasHoras) return 0;
  const TEtiquetaHora& e = EtiquetasHoras[fila];
  const std::string texto(e.Duracion, std::min<std::size_t>(e.LongDuracion, sizeof e.Duracion));
  return CadenaAEntero(texto.c_str());
}

}  // namespace

int EscribirLineaCelda(TFormHorarios& F, int s, int dia, int posicion, int linea, int franja) {
  const TConfCelda& C = *F.ConfHorarios;
  const int L = F.LineasCelda;
  const bool acumular = F.TipoHorarios == 1 && Opcion(C, kCBAcumularGrupos);
  // With accumulated groups a teacher's cell has a single line, so a request for a second one ends
  // the chain.
  if (acumular && linea > 0) return -2;
  if (F.ColumnasPagina < 1 || F.HorasRango < 1) return -2;
  // PrimeraHora counts from 1 while franja / 2 counts from 0, hence the + 1. With HorasRango 6 and
  // PrimeraHora 1, day 1 and franja 4 give 6 + 2 - 1 + 1 = 8; with 5 columns a page that is column
  // 3.
  const int c = dia * F.HorasRango + franja / 2 - C.PrimeraHora + 1;
  if (c < 0 || franja < 0 || franja >= 40) return -2;
  TFormHorarios::Columna& col = F.Columnas[c % F.ColumnasPagina];
  if (linea < 0 || linea >= static_cast<int>(col.Lineas.size())) return -2;
  if (posicion < 0 || posicion >= NumOrdenEntidades || posicion >= kCapOrdenEntidades) return -2;
  const int entidad = OrdenEntidades[posicion];
  if (entidad < 0 || entidad >= CuentaFichas(F.FichasHorarios)) return -2;

  const int casilla = dia * 2 * NumHoras + franja;
  const char patron = CaracterPatron(F.FichasHorarios[entidad], casilla);
  inf::Figura* fondo = col.Lineas[linea];
  auto mostrar = [&](int i, std::string texto, std::uint32_t tinta) {
    inf::Etiqueta* e = col.Textos[linea][i];
    e->Texto = std::move(texto);
    e->FuentePropia().color = tinta;
    e->Habilitado = true;
    e->AlFrente();
  };
  auto usado = [&](int i) { return strnlen(C.CodigosCelda[i], 5) >= 2; };
  const bool lineaDeMitad = linea == 0 || linea == L;

  if (s < 0) {
    if (linea == 0) {
      fondo->Pincel = {inf::kBlanco, inf::PincelSolido};
      fondo->Habilitado = true;
      fondo->AlFrente();
    }
    for (int i = 0; i <= F.UltimoElemento; ++i)
      if (usado(i) && CodigoElemento(C.CodigosCelda[i], "Pref") && lineaDeMitad)
        mostrar(i, std::string(1, patron), inf::kNegro);
    return -2;
  }

  const TSesion* sesion = ObtenerSesion(s);
  if (!sesion) return -1;
  TContextoElemento ctx;
  ctx.sesion = s;
  ctx.profesor = ProfesorDeCelda(*sesion);
  ctx.grupo = GrupoDeCelda(*sesion);
  ctx.aula = AulaDeCelda(*sesion);
  const int propia = F.TipoHorarios == 1 ? ctx.profesor : F.TipoHorarios == 2 ? ctx.grupo : ctx.aula;
  if (propia != entidad) return -1;
  ctx.fichas = F.FichasHorarios;
  ctx.entidad = entidad;
  ctx.dia = dia;
  ctx.franja = franja;
  ctx.acumularGrupos = acumular;
  ctx.capa0 = F.SesionesDia[0];
  ctx.patron = patron;

  const int n = sesion->NombreAsig;
  const bool nombre = n >= 0 && n < CapNombresAsig;
  const bool color = Opcion(C, kCBColor) && nombre;
  fondo->Pincel = color ? inf::Pincel{static_cast<std::uint32_t>(NombresAsig[n].COLORFONDO), NombresAsig[n].ESTILOFOND}
                        : inf::Pincel{inf::kBlanco, inf::PincelSolido};
  // The background comes forward before the texts, which mostrar then raises above it.
  fondo->Habilitado = true;
  fondo->AlFrente();
  const std::uint32_t tinta =
      color && !Opcion(C, kCBBorrador) ? static_cast<std::uint32_t>(NombresAsig[n].COLORFUENT) : inf::kNegro;

  for (int i = 0; i <= F.UltimoElemento; ++i) {
    if (!usado(i)) continue;
    const char* codigo = C.CodigosCelda[i];
    std::string texto;
    if (CodigoElemento(codigo, "Pref")) {
      if (lineaDeMitad) texto.assign(1, patron);
    } else if (CodigoElemento(codigo, "Hora")) {
      if (linea == 0) texto = InicioFila(franja);
      else if (linea == L) texto = InicioFila(franja + 1);
    } else if (CodigoElemento(codigo, "Dura")) {
      if (lineaDeMitad) {
        char dura[24];
        // With half hours the cell spans two rows, so two rows of 30 print "[60m]".
        const int minutos = MinutosFila(franja) + (UsarMediasHoras ? MinutosFila(franja + 1) : 0);
        std::snprintf(dura, sizeof dura, "[%dm]", minutos);
        texto = dura;
      }
    } else if (std::optional<std::string> valor = TextoElemento(codigo, ctx)) {
      texto = std::move(*valor);
    }
    // An element without text is still shown, so what an earlier band left in the reused label is
    // overwritten.
    mostrar(i, std::move(texto), tinta);
  }
  return 1;
}
