// The rows of an individual timetable (hour rows, the comments row or a spacer, the
// subject list) and the contents of one line of a day cell.
#include <algorithm>
#include <cstring>
#include <set>

#include "timetable/model/busquedas.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/comentarios.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/horario.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/vista.h"

namespace inf = plataforma::informe;
using plataforma::informe::Etiqueta;

namespace {

// Prints the rows of one timetable by refilling a single set of labels, frames and backgrounds
// before each band. SubDetailBandBeforePrint hides them all, then uses FilaHorario to decide
// between an hour row, the comments row and a subject-list row, and moves FilaHorario on.
// FilaDeHoras sizes an hour row, copies the sessions of a day into SesionesDia and hands them one
// by one to TextoCeldaImpresion, whose answer tells whether to go to the next line, reuse this one
// or leave the chain. The list rows come from ListasAsig, which ListaAsignaturasHorario must have
// filled for the current timetable beforehand.
template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  return std::string(campo, strnlen(campo, N));
}

// The effective teacher, group or room of a session by the timetable's kind; -1 none.
int EntidadDeSesion(int tipo, const TSesion& s) {
  return tipo == 1 ? ProfesorDeCelda(s) : tipo == 2 ? GrupoDeCelda(s) : AulaDeCelda(s);
}

// Starts from s itself, so the result is at most s; the callback answers true throughout to keep
// the walk going to the end of the chain.
int MenorDeCadena(int s) {
  int menor = s;
  RecorrerCadena(s, [&](int j) {
    menor = std::min(menor, j);
    return true;
  });
  return menor;
}

// A code of fewer than two characters marks an unused element.
bool CeldaUsada(const TConfCelda& c, int i) { return strnlen(c.CodigosCelda[i], 5) >= 2; }

}  // namespace

// Rows below H are hours, row H is the comments row or spacer, and rows above H are list lines.
// With UltimaHora 6, H is 12: rows up to 11 are hours, 12 is the comment and 13 shows list entry
// 0. H is even, so an even starting row also lands on it exactly when the step is 2.
void TFormHorario::SubDetailBandBeforePrint(bool& imprimir) {
  imprimir = true;
  const TConfCelda& C = *ConfHorario;
  const int H = 2 * C.UltimaHora;
  const int R = FilaHorario;

  for (int d = 0; d < kDiasHorario; ++d) {
    // The elements are shared by all the rows, so whatever the previous row showed has to be
    // hidden before this one is filled. Slot 10, the free text, lies outside the range up to
    // UltimoElemento and needs its own line.
    if (!MarcosDia[d]) continue;
    MarcosDia[d]->Habilitado = false;
    for (int j = 0; j < NumLineasHorario; ++j) {
      for (int i = 0; i <= UltimoElemento; ++i) EtiquetasCelda[d][j][i]->Habilitado = false;
      EtiquetasCelda[d][j][10]->Habilitado = false;
      FondosCelda[d][j]->Habilitado = false;
    }
    if (LineasCorte[d]) LineasCorte[d]->Habilitado = false;
  }
  MemoComent->Habilitado = false;
  for (Etiqueta* e : EtiquetasLista) e->Habilitado = false;
  LabelHora->Habilitado = false;

  if (R == H) {
    if (!Opcion(C, kCBComentarios)) {
      SubDetailBand->Alto = 4;
    } else {
      // Room for six lines of comment, with the 4 extra pixels split into 2 above and 2 below.
      SubDetailBand->Alto = static_cast<int>(6 * AltoLineaListado + 4);
      MemoComent->Sup = 2;
      MemoComent->Izq = 0;
      MemoComent->Alto = static_cast<int>(6 * AltoLineaListado);
      MemoComent->Ancho = std::min<double>(DetailBand->Ancho(), AnchoColumnaPagina);
      std::string comentario;
      if (EntidadValida() && LeerComentario(FichasHorario, IndiceEntidad))
        comentario = RecortarDerecha(ComentarioActual);
      MemoComent->Texto = comentario.empty() ? " " : comentario;
      MemoComent->Habilitado = true;
    }
    FilaHorario = R + 1;
  } else if (R > H) {
    SubDetailBand->Alto = static_cast<int>(AltoLineaListado);
    const std::size_t fila = static_cast<std::size_t>(R - H - 1);
    for (int k = 0; k < 4; ++k) {
      // A row beyond the end of a column prints blank instead of reading past the vector.
      EtiquetasLista[k]->Texto = fila < ListasAsig[k].size() ? ListasAsig[k][fila] : std::string();
      EtiquetasLista[k]->Habilitado = true;
    }
    FilaHorario = R + 1;
  } else {
    FilaDeHoras(R);
    FilaHorario = R + (UsarMediasHoras ? 1 : 2);
  }
}

void TFormHorario::FilaDeHoras(int r) {
  const TConfCelda& C = *ConfHorario;
  // Room timetables repeat their texts in every hour. The joining of equal cells further down
  // compares layer 0 alone, while a room can hold sessions in several layers.
  const bool repetir = Opcion(C, kCBRepEnCadaCelda) || TipoHorario == 3;

  LabelHora->Texto = " " + (r < kEtiquetasHoras ? Campo(EtiquetasHoras[r].Etiqueta) : std::string());
  LabelHora->Habilitado = true;

  // The most sessions of this timetable at this row on any day.
  const std::int32_t* ocupacion = EntidadValida() ? OcupacionDe(FichasHorario, IndiceEntidad) : nullptr;
  const int capas = TipoHorario == 3 ? kCapasAula : 1;
  int n = 1;
  for (int d = 0; d < NumDias && ocupacion; ++d) {
    const int casilla = CasillaDe(d, r);
    if (casilla < 0 || casilla >= kCasillas) continue;
    int cuenta = 0;
    for (int capa = 0; capa < capas; ++capa) {
      // The occupation array holds one block of kCasillas slots per layer, so layer 1 of slot 5 is
      // at kCasillas + 5.
      const int cadena = ocupacion[capa * kCasillas + casilla];
      if (cadena < 0) continue;
      RecorrerCadena(cadena, [&](int j) {
        const TSesion& s = Sesiones[j];
        // A chain can be reached from this slot and still hold sessions of another slot or another
        // entity; those must not make the row taller.
        if (s.Casilla == casilla && EntidadDeSesion(TipoHorario, s) == IndiceEntidad) ++cuenta;
        return true;
      });
    }
    n = std::max(n, cuenta);
  }
  // The row shrinks to its busiest day but does not grow past the configured lines: with 4 lines,
  // a busiest day of 2 gives 2, and one of 6 gives 4. At an AltoCelda of 12, two lines make a row
  // of 28 pixels.
  LineasFila = Opcion(C, kCBAjustarCeldas) && n < NumLineasHorario ? n : NumLineasHorario;
  AltoFranja = C.AltoCelda * LineasFila + 4;
  SubDetailBand->Alto = static_cast<int>(AltoFranja);

  const int primeraFila = 2 * (C.PrimeraHora - 1);
  const int paso = UsarMediasHoras ? 1 : 2;
  for (int d = 0; d < kDiasHorario; ++d) {
    Etiqueta* marco = MarcosDia[d];
    // Cleared on entry because the free-text branch continues with the next day without reaching
    // the reset at the end of the loop.
    CeldaSoloEnTabla = false;
    if (!marco) continue;
    TSesionesCelda celda;
    LlenarSesionesCelda(FichasHorario, EntidadValida() ? IndiceEntidad : -1, d, celda);
    // TextoCeldaImpresion reads this day's layer 0 through SesionesDia, so the copy must be made
    // before any line is filled.
    std::memcpy(SesionesDia, celda.capa, sizeof SesionesDia);
    const int texto = EntidadValida() ? TextoLibreEn(d, r, FichasHorario, IndiceEntidad) : -1;
    for (int j = 0; j < LineasFila; ++j) {
      for (int i = 0; i <= UltimoElemento; ++i) EtiquetasCelda[d][j][i]->Texto.clear();
      EtiquetasCelda[d][j][10]->Texto.clear();
      FondosCelda[d][j]->Pincel = {inf::kBlanco, inf::PincelSolido};
    }

    marco->Sup = 2;
    marco->Alto = static_cast<int>(AltoFranja - 2);
    marco->Marco.arriba = marco->Marco.abajo = true;
    marco->Habilitado = marco->Ancho != 0;

    // Rows before the first or after the last of the 40 half-hours read as empty, since the
    // comparisons below ask for r + paso and r - paso.
    auto capa0 = [&](int fila) { return fila >= 0 && fila < 40 ? SesionesDia[0][fila] : -1; };
    auto iguales = [&](int otra) {
      return CadenasIgualesEntidad(capa0(r), capa0(otra), CasillaDe(d, r), CasillaDe(d, otra), FichasHorario,
                                   IndiceEntidad) != 0;
    };
    if (!repetir && EntidadValida()) {
      // Same session in the next row: the bottom line goes and the frame runs 2 pixels past the
      // band. In a row of 28 pixels it covers 2 to 30 instead of 2 to 28, which closes the gap.
      if (iguales(r + paso)) {
        marco->Marco.abajo = false;
        marco->Alto = static_cast<int>(AltoFranja);
      }
      // The first printed row has nothing above it on the page, so it keeps its top line and its
      // texts even if the session began earlier.
      if (r != primeraFila && iguales(r - paso)) {
        // The session continues from the row above, where its texts were printed; the
        // report's table carries them in this hour too.
        marco->Marco.arriba = false;
        // The frame starts 5 pixels above the band to meet the one of the row above. This height
        // replaces the one set for a session that also goes on below.
        marco->Sup = -5;
        marco->Alto = static_cast<int>(AltoFranja + 5);
        CeldaSoloEnTabla = true;
      }
    }

    // Free text gives way to a session in layer 0. It has five lines; further lines of the cell
    // are shown blank.
    if (capa0(r) < 0 && texto >= 0) {
      for (int j = 0; j < LineasFila; ++j) {
        Etiqueta* linea = EtiquetasCelda[d][j][10];
        linea->Texto = j < 5 ? Campo(TextosLibres[texto].Lineas[j]) : std::string();
        linea->FuentePropia().color = inf::kNegro;
        linea->Habilitado = true;
        linea->AlFrente();
      }
      continue;
    }

    int m = 0;
    // m is the next free line of the cell and runs on through the layers, so the sessions of a
    // second layer are placed under those of the first.
    for (int k = 0; k < kCapasAula && m < LineasFila; ++k) {
      if (SesionesDia[k][r] < 0) continue;
      const int casilla = CasillaDe(d, r);
      RecorrerCadena(MenorDeCadena(SesionesDia[k][r]), [&](int s) {
        const TSesion& sesion = Sesiones[s];
        if (!EsMiembroReal(sesion) || sesion.Casilla != casilla) return true;
        const int respuesta = TextoCeldaImpresion(*this, s, d, m, r);
        // Stops this chain only; the next layer is still tried. An answer of -1 leaves m as it is,
        // so the next session takes the same line.
        if (respuesta == -2) return false;
        if (respuesta == 1) ++m;
        return m < LineasFila;
      });
    }
    // No session took a line: the call with -1 draws the white background and the preference mark
    // of the empty slot.
    if (m == 0) TextoCeldaImpresion(*this, -1, d, 0, r);
    CeldaSoloEnTabla = false;
  }

  // The line under the hour a break follows, as the timetables on screen draw it.
  if (Opcion(C, kCBLineas) && FilaAntesDeCorte(r, paso))
    for (inf::Figura* linea : LineasCorte)
      if (linea) {
        // Sits on the bottom edge of the band, so it relies on the row height set earlier in this
        // method.
        linea->Sup = SubDetailBand->Alto - linea->Alto;
        linea->Habilitado = true;
        linea->AlFrente();
      }
}

bool FilaAntesDeCorte(int fila, int paso) {
  for (int corte : {Corte1, Corte2, Corte3, Corte4, Corte5, Corte6})
    if (corte > 0 && fila + paso == 2 * corte) return true;
  return false;
}

int ListaAsignaturasHorario(TFormHorario& F) {
  if (!Opcion(*F.ConfHorario, kCBListaProf)) return 0;
  for (auto& lista : F.ListasAsig) lista.clear();
  std::set<int> listadas;
  for (int s = 0; s <= UltimaSesion && s < CapSesiones; ++s) {
    if (F.ListasAsig[0].size() >= kFilasListaAsig) break;
    const TSesion& sesion = Sesiones[s];
    const int linea = sesion.Asignatura;
    if (linea < 0 || linea == kNinguno || linea >= NumAsignaturas) continue;
    const int g = GrupoDeCelda(sesion), a = AulaDeCelda(sesion), t = ProfesorDeCelda(sesion);
    const int propia = F.TipoHorario == 1 ? t : F.TipoHorario == 2 ? g : a;
    if (propia < 0 || propia != F.IndiceEntidad) continue;
    // A subject line is listed once; the first of its sessions in index order supplies the group
    // and teacher shown beside it.
    if (!listadas.insert(linea).second) continue;
    const int n = sesion.NombreAsig;
    const bool conNombre = n >= 0 && n < CapNombresAsig;
    // Something is added to all four columns even when there is no text, so that one row index
    // fits them all.
    F.ListasAsig[0].push_back(conNombre ? Campo(NombresAsig[n].ABREV) : std::string());
    F.ListasAsig[1].push_back(conNombre ? Campo(NombresAsig[n].NOMBRE) : std::string());
    F.ListasAsig[2].push_back(F.TipoHorario != 2 && g >= 0 ? Campo(FichasGrupos[g].ABREV) : std::string());
    F.ListasAsig[3].push_back(F.TipoHorario != 1 && t >= 0 ? Campo(FichasProfesores[t].NOMBRE) : std::string());
  }
  return static_cast<int>(F.ListasAsig[0].size());
}

int TextoCeldaImpresion(TFormHorario& F, int s, int d, int j, int r) {
  const TConfCelda& C = *F.ConfHorario;
  const bool acumular = F.TipoHorario == 1 && Opcion(C, kCBAcumularGrupos);
  // With groups accumulated, the first line stands for the whole chain, so a second one is
  // refused.
  if (acumular && j > 0) return -2;
  if (d < 0 || d >= kDiasHorario || j < 0 || j >= F.NumLineasHorario || !F.MarcosDia[d]) return -2;

  const int casilla = d * 2 * NumHoras + r;
  const bool valida = F.IndiceEntidad >= 0 && F.IndiceEntidad < CuentaFichas(F.FichasHorario);
  const char patron = valida ? CaracterPatron(F.FichasHorario[F.IndiceEntidad], casilla) : '.';
  inf::Figura* fondo = F.FondosCelda[d][j];
  Etiqueta* const* etiquetas = F.EtiquetasCelda[d][j];

  auto mostrarFondo = [&](std::uint32_t color, int estilo) {
    if (F.CeldaSoloEnTabla) return;  // the box of the row above goes on
    fondo->Pincel = {color, estilo};
    fondo->Habilitado = true;
    fondo->AlFrente();
  };
  auto mostrar = [&](int i, std::string texto, std::uint32_t tinta) {
    Etiqueta* e = etiquetas[i];
    e->Texto = std::move(texto);
    e->FuentePropia().color = tinta;
    e->Habilitado = true;
    // Set on each use, because the label may have served a continued cell in an earlier row.
    e->SoloEnTabla = F.CeldaSoloEnTabla;
    e->AlFrente();
  };

  if (s < 0) {
    mostrarFondo(inf::kBlanco, inf::PincelSolido);
    // In an empty slot, the preference elements of the first line show the pattern character; the
    // other elements stay hidden.
    if (j == 0)
      for (int i = 0; i <= F.UltimoElemento; ++i)
        if (CeldaUsada(C, i) && CodigoElemento(C.CodigosCelda[i], "Pref"))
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
  const int propia = F.TipoHorario == 1 ? ctx.profesor : F.TipoHorario == 2 ? ctx.grupo : ctx.aula;
  // The session belongs to another teacher, group or room; the line stays free for the next one.
  if (propia != F.IndiceEntidad) return -1;
  ctx.fichas = F.FichasHorario;
  ctx.entidad = F.IndiceEntidad;
  ctx.dia = d;
  ctx.franja = r;
  ctx.acumularGrupos = acumular;
  ctx.capa0 = F.SesionesDia[0];
  ctx.patron = patron;

  const int n = sesion->NombreAsig;
  // Draft mode overrides the colour option, and a session without a valid subject name prints
  // black on white.
  const bool colores = Opcion(C, kCBColor) && !Opcion(C, kCBBorrador) && n >= 0 && n < CapNombresAsig;
  if (colores) mostrarFondo(static_cast<std::uint32_t>(NombresAsig[n].COLORFONDO), NombresAsig[n].ESTILOFOND);
  else mostrarFondo(inf::kBlanco, inf::PincelSolido);
  const std::uint32_t tinta = colores ? static_cast<std::uint32_t>(NombresAsig[n].COLORFUENT) : inf::kNegro;

  for (int i = 0; i <= F.UltimoElemento; ++i) {
    if (!CeldaUsada(C, i)) continue;
    const char* codigo = C.CodigosCelda[i];
    std::string texto;
    if (CodigoElemento(codigo, "Hora")) {
      // In print the hour element always shows the start of its own row.
      if (j == 0 && r >= 0 && r < kEtiquetasHoras) {
        const TEtiquetaHora& e = EtiquetasHoras[r];
        // The stored length is capped at the size of the array, as the text need not end in a
        // null.
        texto.assign(e.Inicio, std::min<std::size_t>(e.LongInicio, sizeof e.Inicio));
      }
    } else {
      bool primeraLinea = false;
      std::optional<std::string> valor = TextoElemento(codigo, ctx, &primeraLinea);
      // An element that reports itself as first-line only is left blank on the lower lines of the
      // cell.
      if (valor && (!primeraLinea || j == 0)) texto = std::move(*valor);
    }
    mostrar(i, std::move(texto), tinta);
  }
  return 1;
}
