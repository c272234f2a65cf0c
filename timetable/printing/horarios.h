// The collective timetable report: every teacher, group or room on one band each, its
// name on the left and one small cell per (day, hour) slot after it. When the week's slots
// do not fit across the page the report runs in sections: each section prints every
// entity again with the next page-width of slots, from a new page.
//
// The bands follow the row order of the all-timetables views (OrdenEntidades); the
// elements are built once and each band only fills, shows and hides them. Sizes are
// report pixels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/informe/informe.h"
#include "timetable/model/modelo.h"
#include "timetable/printing/horario.h"
#include "timetable/data/configuracion.h"

constexpr int kColumnasHorarios = 140;  // slot columns on one page at most
constexpr int kLineasHorarios = 20;     // text lines of a cell at most, both halves

class TFormHorarios {
 public:
  // tipo: 1 teachers, 2 groups, 3 rooms. Applies the page of the choices.
  TFormHorarios(int tipo, const TEleccionHorario& eleccion);
  TFormHorarios(const TFormHorarios&) = delete;
  TFormHorarios& operator=(const TFormHorarios&) = delete;

  using Etiqueta = plataforma::informe::Etiqueta;
  using Figura = plataforma::informe::Figura;
  using Banda = plataforma::informe::Banda;

  plataforma::informe::Informe QR;
  Banda* HeaderBand = nullptr;
  Banda* DetailBand = nullptr;
  plataforma::informe::DatoSistema* QRSysData1 = nullptr;
  Etiqueta *LabTitulo = nullptr, *LabCentro = nullptr, *LabTemporix = nullptr, *LabNombreST = nullptr;

  TEleccionHorario Eleccion;
  int TipoHorarios;
  TEntidad* FichasHorarios;
  int ConfIndice;  // the ConfCeldas entry of the all-timetables view of the kind
  TConfCelda* ConfHorarios;

  // Built by ConstruirInforme.
  double AltoLineaNombre = 0, AltoLineaCabecera = 0, AltoFranja = 0, AnchoColumna = 0, AnchoNombres = 0;
  int HorasRango = 0, ColumnasPagina = 0, NumSecciones = 0;
  int LineasCelda = 1;      // L: lines of a half-hour cell (the whole hour without half hours)
  int UltimoElemento = -1;  // the last cell element in use, -1 none
  struct Columna {
    Etiqueta* Dia = nullptr;
    Etiqueta* Hora = nullptr;
    std::array<Figura*, 2> Marcos{};
    Figura* Corte = nullptr;                        // the line after an hour a break follows
    std::vector<Figura*> Lineas;                    // per line
    std::vector<std::array<Etiqueta*, 11>> Textos;  // per line: elements 0..9, 10 the whole line
  };
  std::vector<Columna> Columnas;

  // Running state of a report run.
  int Posicion = -1;  // in OrdenEntidades
  int Seccion = 0;
  int ContadorBandas = 0;
  int SesionesDia[kCapasAula][40] = {};

  // Builds the layout once, with the section 0. Clamps the layout's hour range. False
  // when the page holds no slot column or the range holds no hour (Problema tells why);
  // nothing is built then.
  bool ConstruirInforme();
  std::string Problema;

  // The entity of the current band; -1 when the position holds none of the kind.
  int EntidadActual() const;

  // The report's handlers.
  void QRBeforePrint(bool& imprimir);
  bool QRNeedData();
  void HeaderBandBeforePrint(bool& imprimir);
  void DetailBandBeforePrint(bool& imprimir);

 private:
  void FormCreate();
  void RotularColumnas();
  void LlenarMitad(int c, int dia, int franja, int desde, int hasta, int texto);
  Etiqueta* CrearEtiqueta(const std::string& texto, double izq, double sup, double ancho, double alto);
  Figura* CrearMarco(double izq, double sup, double ancho, double alto, std::uint32_t color, int estilo);
};

// Fills line `linea` of the cell of `dia` and half-hour `franja` for session s (-1 the
// empty cell) of the entity at `posicion` of OrdenEntidades: 1 the line shows the session,
// -1 the session is not that entity's (the line stays free), -2 no further line from this
// chain (or the empty cell done).
int EscribirLineaCelda(TFormHorarios& F, int s, int dia, int posicion, int linea, int franja);
