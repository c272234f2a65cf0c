// The collective timetable report: page, layout, sections and the bands of the entities.
#include "timetable/printing/horarios.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/piezas_informe.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/vista.h"
#include "timetable/tables/modulo.h"

namespace inf = plataforma::informe;
using inf::Etiqueta;
using inf::Figura;
using inf::TipoBanda;

namespace {

// Prints the timetables of many entities as one grid, a band per entity and a column per hour of
// the week. ConstruirInforme must succeed before the run: it measures the fonts, works out how
// many columns fit and creates their elements. A week wider than the page is cut into sections,
// and QRNeedData goes through the whole entity order once per section. Seccion and Posicion are
// the state that joins the handlers: RotularColumnas turns Seccion into days and hours for the
// header, and DetailBandBeforePrint does the same for the band, filling its cells through
// LlenarMitad.
int MenorDeCadena(int s) {
  int menor = s;
  RecorrerCadena(s, [&](int j) {
    menor = std::min(menor, j);
    return true;
  });
  return menor;
}

}  // namespace

// A tipo other than 2 or 3 is treated as 1, teachers. The constructor sets the page and the fixed
// elements; the columns depend on the configuration and wait for ConstruirInforme.
TFormHorarios::TFormHorarios(int tipo, const TEleccionHorario& eleccion) : Eleccion(eleccion), TipoHorarios(tipo) {
  switch (tipo) {
    case 2: FichasHorarios = FichasGrupos, ConfIndice = 1; break;
    case 3: FichasHorarios = FichasAulas, ConfIndice = 5; break;
    default: TipoHorarios = 1, FichasHorarios = FichasProfesores, ConfIndice = 3; break;
  }
  ConfHorarios = &ConfCeldas[ConfIndice];
  // The positions and the department filter are this report's own.
  Eleccion.SoloHorarioActual = 0;

  QR.Titulo = "Horarios";
  QR.Fuente = FuenteArial(10);
  // The handlers capture this, so the form has to stay at the same address for as long as the
  // report can run.
  QR.AntesDeImprimir = [this](bool& imprimir) { QRBeforePrint(imprimir); };
  QR.NecesitaDatos = [this] { return QRNeedData(); };

  HeaderBand = QR.CrearBanda(TipoBanda::CabeceraPagina, 40);
  HeaderBand->AntesDeImprimir = [this](bool& imprimir) { HeaderBandBeforePrint(imprimir); };
  QRSysData1 = HeaderBand->CrearDatoSistema(inf::DatoDeSistema::NumeroPagina, "P.: ", 200, 20, 80, 18);
  LabTitulo = HeaderBand->CrearEtiqueta("Horario de los profesores", 0, 20, 150, 18);
  LabCentro = HeaderBand->CrearEtiqueta("", 120, 0, 300, 18);
  LabTemporix = HeaderBand->CrearEtiqueta("Temporix Q11", 0, 0, 100, 18);
  LabTemporix->EstablecerFuente(FuenteArial(8));

  DetailBand = QR.CrearBanda(TipoBanda::Detalle, 40);
  DetailBand->AntesDeImprimir = [this](bool& imprimir) { DetailBandBeforePrint(imprimir); };
  LabNombreST = DetailBand->CrearEtiqueta("", 0, 2, 100, 18);
  LabNombreST->Color = inf::kPlata;

  FormCreate();
}

void TFormHorarios::FormCreate() {
  inf::ConfiguracionPagina& p = QR.Pagina;
  p.papel = inf::Papel::Personalizado;
  p.ancho = Eleccion.PapelAncho;
  p.alto = Eleccion.PapelAlto;
  p.margenSuperior = Eleccion.MargenSuperior;
  p.margenIzquierdo = Eleccion.MargenIzquierdo;
  p.margenInferior = Eleccion.MargenInferior;
  p.margenDerecho = Eleccion.MargenDerecho;
  // The report engine sees a single page column; the hour columns are laid out by hand inside the
  // band.
  p.columnas = 1;
  p.espacioColumnas = 0;
  Columnas.clear();
}

Etiqueta* TFormHorarios::CrearEtiqueta(const std::string& texto, double izq, double sup, double ancho, double alto) {
  Etiqueta* e = DetailBand->CrearEtiqueta(texto, izq, sup, ancho, alto);
  e->Transparente = true;
  return e;
}

// The pen follows the options: none without lines, dotted in draft mode, solid otherwise. The
// rectangle starts hidden and the band handler shows it when its cell is in use.
Figura* TFormHorarios::CrearMarco(double izq, double sup, double ancho, double alto, std::uint32_t color,
                                  int estilo) {
  Figura* f = DetailBand->CrearRectangulo(izq, sup, ancho, alto);
  if (!Opcion(*ConfHorarios, kCBLineas)) f->Pluma.estilo = inf::EstiloPluma::Nula;
  else f->Pluma.estilo = Opcion(*ConfHorarios, kCBBorrador) ? inf::EstiloPluma::Punteada : inf::EstiloPluma::Solida;
  f->Pincel = {color, estilo};
  f->Habilitado = false;
  return f;
}

// Gives false with the reason in Problema when no hour or no column is left, before any column
// element is created. LineasCelda, the column width and the fonts all come from the configuration
// record of the kind.
bool TFormHorarios::ConstruirInforme() {
  TConfCelda& C = *ConfHorarios;
  const int conf = ConfIndice;
  const bool borrador = Opcion(C, kCBBorrador);
  const std::uint32_t gris = borrador ? inf::kBlanco : inf::kPlata;

  QR.Fuente = FuenteColum0(conf);
  if (!Opcion(C, kCBColor) || borrador) QR.Fuente.color = inf::kNegro;
  LabNombreST->EstablecerFuente(QR.Fuente);

  const bool medias = UsarMediasHoras != 0;
  // With half hours the lines are per half and a cell has two halves, so the limit is halved to
  // keep the total within kLineasHorarios.
  LineasCelda = std::clamp(C.NumLineas, 1, medias ? kLineasHorarios / 2 : kLineasHorarios);
  const int lineas = LineasCelda * (medias ? 2 : 1);
  AltoLineaNombre = inf::AltoTexto(FuenteColum0(conf), "O") + 2;
  AltoLineaCabecera = inf::AltoTexto(FuenteFila0(conf), "O") + 2;
  // At an AltoCelda of 12, two lines with half hours in use make four lines and a band part of 52
  // pixels.
  AltoFranja = C.AltoCelda * lineas + 4;
  AnchoColumna = C.AnchoCelda + 4;
  if (AnchoColumna == 0) AnchoColumna = 100;
  double ancho = 10;
  const int cuenta = CuentaFichas(FichasHorarios);
  for (int i = 0; i < cuenta; ++i) {
    const TEntidad& e = FichasHorarios[i];
    // Measured in the font that prints the names, so the longest name of the kind sets the width
    // of the first column.
    ancho = std::max(ancho, inf::AnchoTexto(FuenteColum0(conf), TipoHorarios == 1 ? TextoCampo(e.NOMBRE)
                                                                                   : TextoCampo(e.ABREV)));
  }
  AnchoNombres = ancho + 10;

  // The clamped range is written back to the shared configuration record, not to a copy.
  C.UltimaHora = std::min(C.UltimaHora, NumHoras);
  C.PrimeraHora = std::max(C.PrimeraHora, 1);
  HorasRango = C.UltimaHora - C.PrimeraHora + 1;
  // Whole columns only; a negative or fractional room gives 0, which is reported below.
  const double columnas = std::floor((DetailBand->Ancho() - AnchoNombres) / AnchoColumna);
  ColumnasPagina = columnas < 1 ? 0 : static_cast<int>(std::min<double>(columnas, kColumnasHorarios));
  if (HorasRango < 1) {
    Problema = "El rango de horas del horario no contiene ninguna hora.";
    return false;
  }
  if (ColumnasPagina < 1) {
    Problema = "La página no deja sitio para ninguna columna de horas.";
    return false;
  }
  // Rounded up: 5 days of 6 hours are 30 columns, and with 8 to a page (30 + 7) / 8 gives 4
  // sections, the last with 6 columns in use.
  NumSecciones = (NumDias * HorasRango + ColumnasPagina - 1) / ColumnasPagina;

  LabNombreST->Izq = 0;
  LabNombreST->Sup = 2;
  LabNombreST->Ancho = AnchoNombres - 4;
  LabNombreST->Alto = AltoLineaNombre;
  LabNombreST->Transparente = false;
  LabNombreST->Color = gris;
  LabNombreST->ColumnaTabla = 0;
  HeaderBand->Alto = C.AltoCabecera + 2 * AltoLineaCabecera;
  DetailBand->Alto = AltoFranja + 3;

  // Header elements: the title and the page number print only when placed.
  LabTitulo->Habilitado = QRSysData1->Habilitado = false;
  struct ElementoCabecera {
    const char* codigo;
    Etiqueta* control;
  };
  const ElementoCabecera elementos[] = {
      {"TRQ", LabTemporix}, {"Cen", LabCentro}, {"Tit", LabTitulo}, {"Pag", QRSysData1}};
  for (int i = 0; i < kElementosConf; ++i) {
    for (const ElementoCabecera& e : elementos) {
      // Placed elements take the position and font of their slot in the configuration.
      if (std::strncmp(C.CodigosCabecera[i], e.codigo, 5) != 0) continue;
      e.control->Izq = C.RectCabecera[i][0];
      e.control->Sup = C.RectCabecera[i][1];
      e.control->EstablecerFuente(FuentesConfCeldas[conf].Cabecera[i]);
      e.control->Habilitado = true;
    }
  }
  LabCentro->Texto = NombreCentro(CarpetaInicio);
  const char* palabra = TipoHorarios == 1 ? TextoProfesor : TipoHorarios == 2 ? TextoGrupo : TextoAula;
  LabTitulo->Texto = std::string(TextoHorario) + " x " + palabra;

  // Searches from the end for the last used element. Labels are created up to that index, and -1
  // means the cells have no elements at all.
  UltimoElemento = -1;
  for (int i = kElementosConf - 1; i >= 0 && UltimoElemento < 0; --i)
    if (strnlen(C.CodigosCelda[i], 5) > 1) UltimoElemento = i;

  const double alto = HeaderBand->Alto;
  Columnas.assign(ColumnasPagina, Columna{});
  for (int c = 0; c < ColumnasPagina; ++c) {
    Columna& col = Columnas[c];
    const double x = c * AnchoColumna + AnchoNombres + 2;
    // A day heading spans the hours of its day or what is left of the page. With 6 hours and 8
    // columns, the heading at column 6 is 2 columns wide.
    const double anchoDia = std::min(HorasRango, ColumnasPagina - c) * AnchoColumna - 4;
    col.Dia = HeaderBand->CrearEtiqueta("", x, alto - 2 * AltoLineaCabecera - 4, anchoDia, AltoLineaCabecera - 4);
    col.Hora = HeaderBand->CrearEtiqueta("", x, alto - AltoLineaCabecera - 2, AnchoColumna - 4, AltoLineaCabecera - 4);
    for (Etiqueta* e : {col.Dia, col.Hora}) {
      e->Transparente = false;
      e->Color = gris;
      e->ColumnaTabla = c + 1;  // the spreadsheets: the names in the first column, a slot a column
    }
    col.Hora->FilaTabla = 1;
    // With half hours the cell has two frames, one above the other; otherwise the second stays
    // null and the loops over Marcos skip it.
    for (int m = 0; m < (medias ? 2 : 1); ++m) {
      col.Marcos[m] = CrearMarco(x, 0, AnchoColumna - 2, 0, inf::kBlanco, inf::PincelTransparente);
      col.Marcos[m]->AlFondo();
    }
    // In the gap after the column, over the band's height, so that it runs down the page.
    col.Corte = DetailBand->CrearRectangulo(x + AnchoColumna - 2, 0, kGrosorLineaCorte, DetailBand->Alto);
    col.Corte->Pluma.estilo = inf::EstiloPluma::Nula;
    col.Corte->Pincel = {inf::kNegro, inf::PincelSolido};
    col.Corte->Habilitado = false;
    col.Lineas.resize(lineas);
    col.Textos.resize(lineas);
    for (int r = 0; r < lineas; ++r) {
      Figura* linea = CrearMarco(x + 1, 0, AnchoColumna - 5, 0, inf::kBlanco, inf::PincelSolido);
      linea->Pluma.estilo = inf::EstiloPluma::Nula;
      col.Lineas[r] = linea;
      // Slots beyond UltimoElemento stay null, which is what the band handler tests before
      // clearing a label.
      col.Textos[r].fill(nullptr);
      for (int i = 0; i <= UltimoElemento; ++i) {
        // Offsets 0, 1 and 2 of the rectangle are used as left, top and right; the height comes
        // from AltoCelda, so the lines of a cell are evenly spaced.
        const std::int32_t* rect = C.RectCelda[i];
        Etiqueta* e = CrearEtiqueta("", x + rect[0] + 5, rect[1] + C.AltoCelda * r + 4, rect[2] - rect[0] - 1,
                                    C.AltoCelda);
        e->EstablecerFuente(FuentesConfCeldas[conf].Celda[i]);
        e->ColumnaTabla = c + 1;
        col.Textos[r][i] = e;
      }
      // Slot 10 is the free-text label, as wide as the cell and independent of the configured
      // elements.
      col.Textos[r][10] = CrearEtiqueta("", c * AnchoColumna + AnchoNombres + 5, C.AltoCelda * r + 5,
                                        AnchoColumna - 7, C.AltoCelda);
      col.Textos[r][10]->ColumnaTabla = c + 1;
    }
  }
  return true;
}

// Goes through OrdenEntidades, so the print order can differ from the record order. Gives -1 when
// the position or the stored index is out of range.
int TFormHorarios::EntidadActual() const {
  if (Posicion < 0 || Posicion >= NumOrdenEntidades || Posicion >= kCapOrdenEntidades) return -1;
  const int e = OrdenEntidades[Posicion];
  return e >= 0 && e < CuentaFichas(FichasHorarios) ? e : -1;
}

void TFormHorarios::QRBeforePrint(bool& imprimir) {
  imprimir = true;
  // Starts before the first entity because QRNeedData advances before it tests.
  Posicion = -1;
  Seccion = 0;
  ContadorBandas = 0;
}

bool TFormHorarios::QRNeedData() {
  if (ColumnasPagina < 1) return false;  // not built
  // With 3 entities and 2 sections the positions run 0, 1, 2, then the section changes and they
  // run 0, 1, 2 again.
  ++Posicion;
  if (Posicion < NumOrdenEntidades) return true;
  // With no entity at all there is no section to start.
  if (NumOrdenEntidades > 0 && Seccion + 1 < NumSecciones) {
    // The section moves on before the page break, so that the header of the new page labels the
    // new columns.
    ++Seccion;
    Posicion = 0;
    // The band count is the ordinal that the range of the selection is compared with; without this
    // reset the later sections would choose other entities than the first.
    ContadorBandas = 0;
    QR.NuevaPagina();
    return true;
  }
  return false;
}

void TFormHorarios::HeaderBandBeforePrint(bool& imprimir) {
  imprimir = true;
  RotularColumnas();
}

void TFormHorarios::RotularColumnas() {
  const TConfCelda& C = *ConfHorarios;
  for (int c = 0; c < ColumnasPagina; ++c) {
    Columna& col = Columnas[c];
    // k is the column number within the whole week. In section 1 with 8 columns a page, column 0
    // is k = 8, which at 6 hours a day is day 1, hour 2.
    const int k = Seccion * ColumnasPagina + c;
    const int dia = k / HorasRango, hora = k % HorasRango;
    col.Dia->Texto = std::string(9, ' ');
    col.Dia->Habilitado = false;
    col.Hora->Texto = "  ";
    col.Hora->Habilitado = false;
    // The last section can have columns past the last day; they stay hidden.
    if (dia >= NumDias) continue;
    // The day name is also written in the first column of the page when the section begins in the
    // middle of a day.
    if (c == 0 || hora == 0) {
      col.Dia->Texto = " " + TextoCampo(NombresDias[dia]);
      col.Dia->Habilitado = true;
    }
    // Labels are stored by half-hour: with PrimeraHora 1, hour 2 of the range takes label 4.
    const int fila = 2 * (C.PrimeraHora + hora - 1);
    col.Hora->Texto = " " + (fila < kEtiquetasHoras ? TextoCampo(EtiquetasHoras[fila].Etiqueta) : std::string());
    col.Hora->Habilitado = true;
  }
}

void TFormHorarios::DetailBandBeforePrint(bool& imprimir) {
  // Counted before the entity is checked, so an invalid entry in the order still uses up an
  // ordinal.
  ++ContadorBandas;
  const int entidad = EntidadActual();
  if (entidad < 0) {
    imprimir = false;
    return;
  }
  const TEntidad& ficha = FichasHorarios[entidad];
  // The ordinal passed is the place in the print order, not the record number; the department is
  // given for teachers alone.
  imprimir = HorarioSeleccionado(Eleccion, TextoCampo(ficha.ABREV), ContadorBandas,
                                 TipoHorarios == 1 ? TextoCampo(ficha.DEPART) : std::string(), TipoHorarios == 1);
  if (!imprimir) return;

  const TConfCelda& C = *ConfHorarios;
  const bool medias = UsarMediasHoras != 0;
  const int L = LineasCelda, L2 = medias ? LineasCelda : 0;
  const double alto = AltoFranja - 2;

  for (int c = 0; c < ColumnasPagina; ++c) {
    Columna& col = Columnas[c];
    // Positions and heights are set again for each band, because a joined pair of halves in the
    // previous one leaves the first frame at full height.
    col.Marcos[0]->Sup = 2;
    col.Marcos[0]->Alto = medias ? alto / 2 : alto;
    if (medias) {
      col.Marcos[1]->Sup = alto / 2 + 2;
      col.Marcos[1]->Alto = alto / 2;
    }
    for (Figura* m : col.Marcos) {
      if (!m) continue;
      m->Pincel = {inf::kBlanco, inf::PincelSolido};
      m->Habilitado = false;
    }
    for (int r = 0; r < L + L2; ++r) {
      col.Lineas[r]->Sup = C.AltoCelda * r + 3;
      col.Lineas[r]->Alto = C.AltoCelda;
      col.Lineas[r]->Pincel = {inf::kBlanco, inf::PincelSolido};
      col.Lineas[r]->Habilitado = false;
      for (Etiqueta* e : col.Textos[r]) {
        if (!e) continue;
        e->Texto.clear();
        e->Habilitado = false;
      }
    }

    const int k = Seccion * ColumnasPagina + c;
    const int dia = k / HorasRango;
    col.Corte->Habilitado = false;
    if (dia >= NumDias) continue;
    const int hs = 2 * (k % HorasRango + C.PrimeraHora - 1);
    // The second half-hour, hs + 1, is read as well, and SesionesDia holds 40.
    if (hs + 1 >= 40) continue;
    // A column stands for a whole hour even with half hours in use, hence the step of 2.
    if (Opcion(C, kCBLineas) && FilaAntesDeCorte(hs, 2)) {
      col.Corte->Habilitado = true;
      col.Corte->AlFrente();
    }
    const int t1 = TextoLibreEn(dia, hs, FichasHorarios, entidad);
    const int t2 = TextoLibreEn(dia, hs + 1, FichasHorarios, entidad);
    col.Marcos[0]->Habilitado = true;
    TSesionesCelda celda;
    LlenarSesionesCelda(FichasHorarios, entidad, dia, celda);
    // LlenarMitad reads the sessions from SesionesDia, so the day must be copied before either
    // half is filled.
    std::memcpy(SesionesDia, celda.capa, sizeof SesionesDia);

    LlenarMitad(c, dia, hs, 0, L, t1);
    if (!medias) continue;
    const int base = dia * 2 * NumHoras;
    // Both halves hold the same sessions: the first frame grows over the whole cell and the second
    // half is not filled, so the texts appear once. A free text in the second half prevents the
    // joining.
    const bool iguales = SesionesDia[0][hs] >= 0 && SesionesDia[0][hs + 1] >= 0 &&
                         CadenasIguales(SesionesDia[0][hs], SesionesDia[0][hs + 1], base + hs, base + hs + 1);
    if (iguales && t2 < 0) {
      col.Marcos[1]->Habilitado = false;
      col.Marcos[0]->Alto = alto;
    } else {
      col.Marcos[1]->Habilitado = true;
      LlenarMitad(c, dia, hs + 1, L, L + L2, t2);
    }
  }
  LabNombreST->Texto = " " + (TipoHorarios == 1 ? TextoCampo(ficha.NOMBRE) : TextoCampo(ficha.ABREV));
}

// The lines desde..hasta-1 of column c for the half-hour franja: its free text when no
// session lies there, else the sessions of every layer.
void TFormHorarios::LlenarMitad(int c, int dia, int franja, int desde, int hasta, int texto) {
  Columna& col = Columnas[c];
  // The halves are told apart by their first line, which is 0 for the upper one.
  const bool primera = desde == 0;
  if (SesionesDia[0][franja] < 0 && texto >= 0) {
    if (primera) {
      col.Lineas[0]->Pincel = {inf::kBlanco, inf::PincelSolido};
      col.Lineas[0]->Habilitado = true;
      col.Lineas[0]->AlFrente();
    }
    for (int r = desde; r < hasta; ++r) {
      Etiqueta* e = col.Textos[r][10];
      e->Texto = r - desde < 5 ? TextoCampo(TextosLibres[texto].Lineas[r - desde]) : std::string();
      e->FuentePropia().color = inf::kNegro;
      e->Habilitado = true;
      e->AlFrente();
    }
    return;
  }
  const int casilla = dia * 2 * NumHoras + franja;
  int linea = desde;
  // The layers share the lines of the half; once they are used up, the remaining sessions are not
  // printed.
  for (int capa = 0; capa < kCapasAula && linea < hasta; ++capa) {
    if (SesionesDia[capa][franja] < 0) continue;
    RecorrerCadena(MenorDeCadena(SesionesDia[capa][franja]), [&](int s) {
      const TSesion& sesion = Sesiones[s];
      // Other members of the chain may lie in another slot; they are passed over without using a
      // line.
      if (!EsMiembroReal(sesion) || sesion.Casilla != casilla) return true;
      const int respuesta = EscribirLineaCelda(*this, s, dia, Posicion, linea, franja);
      // As in the individual timetable, -2 ends the chain, 1 moves to the next line and another
      // answer keeps the line for the next session.
      if (respuesta == -2) return false;
      if (respuesta == 1) ++linea;
      return linea < hasta;
    });
  }
  // An empty second half shows nothing.
  if (linea == desde && primera) EscribirLineaCelda(*this, -1, dia, Posicion, 0, franja);
}
