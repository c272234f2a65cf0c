// Configuration files: the global TEMPORIX.CFG in the start folder (mode 1) and the
// per-data-file <name>.CFG beside the data file (mode 2), one binary layout.
//
// The records are the file's records: little-endian, fixed offsets, texts zero-terminated
// in fixed fields. The 4-byte reference fields inside a TConfCelda are kept as they are
// read and carry no meaning; the fonts of a record live beside it in FuentesConfCeldas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialogos.h"

// One font as the file stores it.
struct TRegistroFuente {
  std::int32_t Color;
  char Nombre[52];
  std::int32_t Tamano;      // points
  std::uint8_t Estilo[4];   // first byte: bit 0 bold, 1 italic, 2 underline, 3 strike-out
};

// One row of the hour labels (one per half hour).
struct TEtiquetaHora {
  char Numero[4];
  char Etiqueta[21];
  std::uint8_t LongInicio;  // start time: length, then the characters
  char Inicio[10];
  std::uint8_t LongDuracion;  // duration in minutes: length, then the characters
  char Duracion[10];
};

constexpr int kElementosConf = 10;
constexpr int kOpcionesConf = 9;

// Cell layout and page setup of one view (0 one group, 1 all groups, 2 one teacher,
// 3 all teachers, 4 one room, 5 all rooms).
struct TConfCelda {
  std::int32_t NumLineas;
  std::int32_t AltoCelda;
  std::int32_t AnchoCelda;
  std::int32_t AltoCabecera;
  std::int32_t AnchoCabecera;
  char CodigosCelda[kElementosConf][5];
  char CodigosCabecera[kElementosConf][5];
  std::int32_t RectCelda[kElementosConf][4];     // left, top, right, bottom
  std::int32_t RectCabecera[kElementosConf][4];
  std::int32_t PrimeraHora;
  std::int32_t UltimaHora;
  // CBLineas, CBBorrador, CBColor, CBListaProf, CBComentarios, CBUnoSolo, a further
  // option, CBAcumularGrupos, CBRepEnCadaCelda.
  std::uint8_t Opciones[kOpcionesConf];
  std::uint8_t Relleno[3];
  std::int32_t Pagina460;
  std::int32_t Pagina464;
  std::uint8_t Pagina468[4];
  float AnchoPapel;   // mm
  float AltoPapel;    // mm
  std::int32_t Pagina480;
  float Margenes[4];  // mm
  std::uint8_t Impresion[80];
  std::uint32_t RefFichas;  // reference to the view's entity array (run time only)
  std::uint8_t Reservado584[4];
  std::int32_t Valor588;
  std::int32_t Valor592;
  std::int32_t Valor596;
  std::uint32_t RefFuentesCelda[kElementosConf];
  std::uint8_t Reservado640[4];
  std::uint32_t RefFuentesCabecera[kElementosConf];
  std::uint8_t Reservado684[4];
  std::uint32_t RefFuentesExtra[4];  // the first of the cell part, three of the header
};

// The 24 fonts of one TConfCelda, in the order the file stores them after the record:
// the four further fonts, then for k = 0..9 cell font k and header font k.
struct TFuentesConfCelda {
  plataforma::Fuente Extra[4];
  plataforma::Fuente Celda[kElementosConf];
  plataforma::Fuente Cabecera[kElementosConf];
};

constexpr int kVistasConf = 6;
constexpr int kFuentesConfCelda = 24;
constexpr int kSlotsHistoria = 6;
constexpr int kLongHistoria = 265;      // in memory
constexpr int kLongHistoriaArchivo = 260;
constexpr int kEtiquetasHoras = 40;

// One TConfCelda and its fonts as stored.
struct TBloqueConfCelda {
  TConfCelda Celda;
  TRegistroFuente Fuentes[kFuentesConfCelda];
};

// The configuration file; a mode-2 file ends before Historia.
#pragma pack(push, 1)
struct TConfiguracion {
  char Firma[20];
  TBloqueConfCelda Celdas[kVistasConf];
  char NombreRespaldo[256];
  double MinutosRespaldo;
  // NumDias, NumHoras, Corte1..Corte6, MaxHorasProfDia, MinHorasProfDia (low 16 bits).
  std::uint16_t Parametros[10];
  char CarpetaDatos[81];
  char Textos[4][21];  // TextoHorario, TextoProfesor, TextoGrupo, TextoAula
  char NombreIdioma[41];
  char NombrePlantilla[41];
  char NombresDias[7][21];
  TEtiquetaHora EtiquetasHoras[kEtiquetasHoras];
  TRegistroFuente FuenteGeneral;
  std::uint8_t ReorganizacionAutomatica[2];
  // AnchoPanelInfo, AltoPanelSol, a reserved value, PosSplitNomAsgPl, PosSplitCursosPl,
  // PesoHuecos, PesoProhib, PesoPrefer, PesoPonder, PesoAlter (low 16 bits).
  std::uint16_t Medidas[10];
  std::uint8_t SincronizarVistas[2];
  char Historia[kSlotsHistoria][kLongHistoriaArchivo];
};
#pragma pack(pop)

constexpr std::size_t kTamanoConfiguracion1 = 17666;
constexpr std::size_t kTamanoConfiguracion2 = 16106;

// ---------------------------------------------------------------------------------------
// The settings the files hold

extern TConfCelda ConfCeldas[kVistasConf];
extern TFuentesConfCelda FuentesConfCeldas[kVistasConf];
extern char NombreRespaldo[256];
extern double MinutosRespaldo;
extern char NombreIdioma[41];
extern char NombrePlantilla[41];
extern TEtiquetaHora EtiquetasHoras[kEtiquetasHoras];
extern plataforma::Fuente FuenteGeneral;
extern int ReorganizacionAutomatica;
extern int AnchoPanelInfo, AltoPanelSol, AltoPanelSolNormal, ReservadoConfiguracion;
extern int PosSplitNomAsgPl, PosSplitCursosPl;
extern int PesoHuecos, PesoProhib, PesoPrefer, PesoPonder, PesoAlter;
extern int SincronizarVistas;  // the check box CBSincro
extern char Historia[kSlotsHistoria][kLongHistoria];

// The sizes the main window gives the configuration code (its width and height, and the
// screen's height for the first default).
struct TMedidasVentana {
  int Ancho = 1024;
  int Alto = 768;
  int AltoPantalla = 768;
};
extern TMedidasVentana MedidasVentana;

// ---------------------------------------------------------------------------------------

// The file of a mode: <carpetaInicio>\TEMPORIX.CFG, or <data folder>\<data name>.CFG.
std::string ArchivoConfiguracion(int modo, std::string_view carpetaInicio);

// Reads the file of the mode (mode 1 applies the defaults first). A file whose signature
// does not match is deleted, after a note in the status line.
void LeerConfiguracion(int modo, std::string_view carpetaInicio = {});
// Writes the file of the mode (mode 2 only while the data set has a file name); a file that
// cannot be written is left as it was.
void SalvarConfiguracion(int modo, std::string_view carpetaInicio = {});

// The first and last hour shown and printed of every view within a day of NumHoras hours:
// the whole day when diaEntero, else the stored ranges cut to the day.
void AjustarRangosHoras(bool diaEntero);

// parte 0 sets the cell and page-header parts of view vista, 1 the cell part, 2 the header.
void PlantillaPorDefecto(int vista, int parte);

// The ranges the cell and page designers allow: lines of a cell, sizes and positions on the
// mock-ups (pixels; a mock-up is no larger than the screen that shows it), hours, the paper
// table's index, orientation and columns, paper sizes (the table's largest sheet) and
// margins (mm), font sizes (points).
constexpr int kMaxLineasCelda = 10;
constexpr int kMinMaqueta = 5, kMaxMaqueta = 4000;
constexpr int kMaxHoraConf = 20;
constexpr int kMaxIndicePapel = 42, kMaxColumnasPapel = 100;
constexpr float kMinPapel = 10.0f, kMaxPapel = 2378.0f, kMaxMargen = 1189.0f;
constexpr int kMaxPuntosFuente = 1638;
// A layout read from a file brought into those ranges: a value outside takes the nearest
// bound; a paper size or margin that is not a number takes the default (A4, 10 mm).
void AcotarPlantilla(TConfCelda& c, TFuentesConfCelda& f);

// A backup name (at most 255 characters) reduced to a plain file name: no folder, no
// drive, not "." or ".."; empty when nothing is left, when what is left is only blanks,
// holds a character CP1252 does not print (a control character, DEL, an unassigned byte),
// or with ".DAT" does not fit a file name (255 bytes as the disk stores it, UTF-8).
std::string NombreRespaldoLimpio(std::string_view nombre);
// The same in place, with the default "RESPALDO" when nothing is left.
void LimpiarNombreRespaldo(char* nombre, std::size_t capacidad);
// The autosave file: <current folder>/<backup name>.DAT, "RESPALDO" when the name is empty.
std::string ArchivoRespaldo();

// Records ArchivoDatos in the recent-files list and sets CarpetaDatos from it.
void ActualizarHistoria();

// OEM (code page 850) to CP1252 of the texts of very old data files.
void ConvertirTextosOem();

// The byte layouts are a file format.
static_assert(sizeof(TRegistroFuente) == 64);
static_assert(offsetof(TRegistroFuente, Nombre) == 4);
static_assert(offsetof(TRegistroFuente, Tamano) == 56);
static_assert(offsetof(TRegistroFuente, Estilo) == 60);

static_assert(sizeof(TEtiquetaHora) == 47);
static_assert(offsetof(TEtiquetaHora, Etiqueta) == 4);
static_assert(offsetof(TEtiquetaHora, LongInicio) == 25);
static_assert(offsetof(TEtiquetaHora, LongDuracion) == 36);

static_assert(sizeof(TConfCelda) == 704);
static_assert(offsetof(TConfCelda, CodigosCelda) == 20);
static_assert(offsetof(TConfCelda, CodigosCabecera) == 70);
static_assert(offsetof(TConfCelda, RectCelda) == 120);
static_assert(offsetof(TConfCelda, RectCabecera) == 280);
static_assert(offsetof(TConfCelda, PrimeraHora) == 440);
static_assert(offsetof(TConfCelda, UltimaHora) == 444);
static_assert(offsetof(TConfCelda, Opciones) == 448);
static_assert(offsetof(TConfCelda, Relleno) == 457);
static_assert(offsetof(TConfCelda, Pagina460) == 460);
static_assert(offsetof(TConfCelda, Pagina464) == 464);
static_assert(offsetof(TConfCelda, Pagina468) == 468);
static_assert(offsetof(TConfCelda, AnchoPapel) == 472);
static_assert(offsetof(TConfCelda, AltoPapel) == 476);
static_assert(offsetof(TConfCelda, Pagina480) == 480);
static_assert(offsetof(TConfCelda, Margenes) == 484);
static_assert(offsetof(TConfCelda, Impresion) == 500);
static_assert(offsetof(TConfCelda, RefFichas) == 580);
static_assert(offsetof(TConfCelda, Reservado584) == 584);
static_assert(offsetof(TConfCelda, Valor588) == 588);
static_assert(offsetof(TConfCelda, Valor592) == 592);
static_assert(offsetof(TConfCelda, Valor596) == 596);
static_assert(offsetof(TConfCelda, RefFuentesCelda) == 600);
static_assert(offsetof(TConfCelda, Reservado640) == 640);
static_assert(offsetof(TConfCelda, RefFuentesCabecera) == 644);
static_assert(offsetof(TConfCelda, RefFuentesExtra) == 688);

static_assert(sizeof(TBloqueConfCelda) == 2240);
static_assert(offsetof(TConfiguracion, Celdas) == 20);
static_assert(offsetof(TConfiguracion, NombreRespaldo) == 13460);
static_assert(offsetof(TConfiguracion, MinutosRespaldo) == 13716);
static_assert(offsetof(TConfiguracion, Parametros) == 13724);
static_assert(offsetof(TConfiguracion, CarpetaDatos) == 13744);
static_assert(offsetof(TConfiguracion, Textos) == 13825);
static_assert(offsetof(TConfiguracion, NombreIdioma) == 13909);
static_assert(offsetof(TConfiguracion, NombrePlantilla) == 13950);
static_assert(offsetof(TConfiguracion, NombresDias) == 13991);
static_assert(offsetof(TConfiguracion, EtiquetasHoras) == 14138);
static_assert(offsetof(TConfiguracion, FuenteGeneral) == 16018);
static_assert(offsetof(TConfiguracion, ReorganizacionAutomatica) == 16082);
static_assert(offsetof(TConfiguracion, Medidas) == 16084);
static_assert(offsetof(TConfiguracion, SincronizarVistas) == 16104);
static_assert(offsetof(TConfiguracion, Historia) == kTamanoConfiguracion2);
static_assert(sizeof(TConfiguracion) == kTamanoConfiguracion1);
