/*
 * Keeps the program's settings in globals and moves them to and from a fixed binary record,
 * TConfiguracion. Mode 1 is TEMPORIX.CFG in the start folder and also carries the data folder, the
 * language and the history; mode 2 is the .CFG beside the data file. Reading sets the defaults
 * first (except in mode 2), checks the signature, and applies just the fields that the bytes read
 * cover. Values from the file are bounded on the way in where a wrong one would do harm. Saving
 * fills a zeroed record from the same globals, so both directions must keep the same field order.
 */
#include "timetable/data/configuracion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/escritura.h"
#include "timetable/data/globales.h"

// One entry per view; the entry with the same index in FuentesConfCeldas holds its fonts, and the
// two are loaded, defaulted and bounded together.
TConfCelda ConfCeldas[kVistasConf];
TFuentesConfCelda FuentesConfCeldas[kVistasConf];
char NombreRespaldo[256] = "RESPALDO";
double MinutosRespaldo = 10.0;
char NombreIdioma[41] = "Castellano";
char NombrePlantilla[41];
TEtiquetaHora EtiquetasHoras[kEtiquetasHoras];
plataforma::Fuente FuenteGeneral;
// AltoPanelSolNormal is not stored: it is set to AltoPanelSol whenever that is read or defaulted
// here.
int AnchoPanelInfo = 0, AltoPanelSol = 0, AltoPanelSolNormal = 0, ReservadoConfiguracion = 0;
int PosSplitNomAsgPl = 450, PosSplitCursosPl = 540;
int PesoHuecos = 50, PesoProhib = 20, PesoPrefer = 10, PesoPonder = 5, PesoAlter = 50;
int SincronizarVistas = 1;
// Slot 4 holds the latest data file and slot 0 the oldest; an empty first character marks a free
// slot. ActualizarHistoria leaves the slots from 5 on alone.
char Historia[kSlotsHistoria][kLongHistoria];
// Must be filled before LeerConfiguracion runs: the default panel sizes and their checks are
// worked out from it.
TMedidasVentana MedidasVentana;

namespace {

// Written whole, but compared over its first nine characters, so a file with another ending after
// "TEMPOX-VN" is still read.
constexpr char kFirma[] = "TEMPOX-VN.00E";
constexpr std::size_t kLongFirmaConf = 9;  // "TEMPOX-VN" must match exactly

// Text that is too long is cut to N - 1 characters. strncpy fills the rest of the field with
// zeros, so no remains of a longer earlier text go into the file when the whole field is copied
// there.
template <std::size_t N>
void CopiarTexto(char (&destino)[N], const char* origen) {
  std::strncpy(destino, origen, N - 1);
  destino[N - 1] = '\0';
}

// A fixed field read from a file, made a zero-terminated text of at most N - 1 characters.
template <std::size_t N>
void TomarTexto(char (&destino)[N], const char* campo, std::size_t longitud) {
  // strnlen stops at the end of the field, since a stored field that is full may have no end mark.
  const std::size_t n = std::min(N - 1, strnlen(campo, longitud));
  std::memcpy(destino, campo, n);
  std::memset(destino + n, 0, N - n);
}

// The file holds 16 bits of these settings, so the upper half of the global stays as it was:
// 0x00010005 with the value 7 becomes 0x00010007.
void PonerBajo16(int& global, std::uint16_t valor) {
  global = static_cast<int>((static_cast<unsigned>(global) & 0xFFFF0000u) | valor);
}

plataforma::Fuente FuenteArial() {
  plataforma::Fuente f;
  f.nombre = "Arial";
  f.tamano = 10;
  return f;
}

// The record is cleared first: that leaves the end mark after a name cut to the field's length and
// keeps stray bytes out of the file.
TRegistroFuente RegistroDeFuente(const plataforma::Fuente& f) {
  TRegistroFuente r;
  std::memset(&r, 0, sizeof r);
  r.Color = static_cast<std::int32_t>(f.color);
  std::strncpy(r.Nombre, f.nombre.c_str(), sizeof r.Nombre - 1);
  r.Tamano = f.tamano;
  // One bit per style, read back with the same masks in AplicarRegistro: bold and underlined gives
  // 1 | 4 = 5.
  r.Estilo[0] = static_cast<std::uint8_t>((f.negrita ? 1 : 0) | (f.cursiva ? 2 : 0) |
                                          (f.subrayado ? 4 : 0) | (f.tachado ? 8 : 0));
  return r;
}

void AplicarRegistro(plataforma::Fuente& f, const TRegistroFuente& r) {
  f.color = static_cast<std::uint32_t>(r.Color);
  f.nombre.assign(r.Nombre, strnlen(r.Nombre, sizeof r.Nombre));
  f.tamano = r.Tamano;
  f.negrita = r.Estilo[0] & 1;
  f.cursiva = r.Estilo[0] & 2;
  f.subrayado = r.Estilo[0] & 4;
  f.tachado = r.Estilo[0] & 8;
}

// The 24 fonts of a record in their stored order.
std::vector<plataforma::Fuente*> FuentesEnOrden(TFuentesConfCelda& f) {
  // This order is the file format, shared by saving and reading: the four Extra fonts, then cell
  // and header fonts in turn, so Celda[0] is number 4, Cabecera[0] is 5 and Celda[1] is 6. The
  // pointers lead into f, which must outlive them.
  std::vector<plataforma::Fuente*> v;
  for (auto& x : f.Extra) v.push_back(&x);
  for (int k = 0; k < kElementosConf; ++k) {
    v.push_back(&f.Celda[k]);
    v.push_back(&f.Cabecera[k]);
  }
  return v;
}

void SalvarPlantilla(int vista, TBloqueConfCelda& bloque) {
  bloque.Celda = ConfCeldas[vista];
  std::vector<plataforma::Fuente*> fuentes = FuentesEnOrden(FuentesConfCeldas[vista]);
  for (int k = 0; k < kFuentesConfCelda; ++k) bloque.Fuentes[k] = RegistroDeFuente(*fuentes[k]);
}

// Reads what of one record and its fonts the file holds (leido bytes from desde on).
void LeerPlantilla(int vista, const TBloqueConfCelda& bloque, std::size_t desde, std::size_t leido) {
  // A view whose record is not whole in the file keeps the settings it has, fonts included.
  if (desde + sizeof(TConfCelda) > leido) return;
  ConfCeldas[vista] = bloque.Celda;
  // The fonts start afresh, so those the file does not reach do not keep the values of an earlier
  // configuration.
  FuentesConfCeldas[vista] = TFuentesConfCelda{};
  std::vector<plataforma::Fuente*> fuentes = FuentesEnOrden(FuentesConfCeldas[vista]);
  for (int k = 0; k < kFuentesConfCelda; ++k) {
    // The end of font k: a file that stops in the middle of a font gives the fonts before it and
    // no part of that one.
    const std::size_t fin = desde + sizeof(TConfCelda) + (k + 1) * sizeof(TRegistroFuente);
    if (fin > leido) break;
    const TRegistroFuente& r = bloque.Fuentes[k];
    // A stored font is applied when it has a colour or a name: pure black (colour 0) is a
    // real choice and must not fall back to the default font.
    if (r.Color != 0 || r.Nombre[0] != '\0') AplicarRegistro(*fuentes[k], r);
  }
  // Done last, when both the record and its fonts have their values from the file.
  AcotarPlantilla(ConfCeldas[vista], FuentesConfCeldas[vista]);
}

void DefectosEtiquetasHoras() {
  for (int i = 0; i < kEtiquetasHoras; ++i) {
    TEtiquetaHora& e = EtiquetasHoras[i];
    std::memset(&e, 0, sizeof e);
    // Two labels per hour, the full one and the half: i = 2 gives "2", 02:00 and 60 minutes; i = 3
    // gives "2½", 02:30 and 30 minutes. The byte \xBD is ½ in CP1252.
    const int h = i / 2 + 1;
    char inicio[12];
    if (i % 2 == 0) {
      std::snprintf(e.Numero, sizeof e.Numero, "%d", h);
      std::snprintf(e.Etiqueta, sizeof e.Etiqueta, "%d", h);
      std::snprintf(inicio, sizeof inicio, "%02d:00", h);
      std::memcpy(e.Duracion, "60", 2);
    } else {
      std::snprintf(e.Numero, sizeof e.Numero, "%d\xBD", h);
      std::snprintf(e.Etiqueta, sizeof e.Etiqueta, "%d\xBD", h);
      std::snprintf(inicio, sizeof inicio, "%02d:30", h);
      std::memcpy(e.Duracion, "30", 2);
    }
    // The start and the duration are kept as characters with a separate length, not as
    // zero-terminated text, so each length must be set along with its characters.
    e.LongInicio = static_cast<std::uint8_t>(std::strlen(inicio));
    std::memcpy(e.Inicio, inicio, e.LongInicio);
    e.LongDuracion = 2;
  }
}

void Rect(std::int32_t (&r)[4], int a, int b, int c, int d) {
  r[0] = a;
  r[1] = b;
  r[2] = c;
  r[3] = d;
}

// The order matters: NumHoras is set before the views, because PlantillaPorDefecto copies it into
// UltimaHora. The history is emptied too, so this is not for use on a running session whose list
// should stay.
void DefectosConfiguracion() {
  NumDias = 5;
  NumHoras = 6;
  Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
  MaxHorasProfDia = 5;
  MinHorasProfDia = 2;
  SincronizarVistas = 1;
  // The added backslash makes the last folder part of the path's folder; without it that folder
  // would be taken for a file name.
  CarpetaDatos = plataforma::DividirRuta(plataforma::CarpetaActual() + "\\").carpeta;

  CopiarTexto(TextoHorario, "HORARIO");
  CopiarTexto(TextoProfesor, "PROFESOR");
  CopiarTexto(TextoGrupo, "GRUPO");
  CopiarTexto(TextoAula, "AULA");
  static const char* const kDias[7] = {"LUNES",   "MARTES", "MIERCOLES", "JUEVES",
                                       "VIERNES", "SABADO", "DOMINGO"};
  for (int d = 0; d < 7; ++d) CopiarTexto(NombresDias[d], kDias[d]);
  DefectosEtiquetasHoras();

  ReorganizacionAutomatica = 1;
  AnchoPanelInfo = MedidasVentana.Ancho - 700;
  AltoPanelSol = AltoPanelSolNormal = static_cast<int>(MedidasVentana.AltoPantalla * 0.5);
  ReservadoConfiguracion = 0;
  PesoHuecos = 50;
  PesoProhib = 20;
  PesoPrefer = 10;
  PesoPonder = 5;
  PesoAlter = 50;
  PosSplitNomAsgPl = 450;
  PosSplitCursosPl = 540;

  for (int v = 0; v < kVistasConf; ++v) {
    // Cleared first because PlantillaPorDefecto does not set every field; the orientation in
    // Pagina468, for one, gets its 0 from here.
    std::memset(&ConfCeldas[v], 0, sizeof ConfCeldas[v]);
    PlantillaPorDefecto(v, 0);
    TConfCelda& c = ConfCeldas[v];
    Rect(c.RectCelda[0], 4, 4, 44, 20);
    // Views 0 and 1 drop the third cell element, 2 and 3 drop the second and put the third in its
    // place. The others show all three side by side: the last ends at 132, so the cell is widened
    // from 92 to 136 to keep the margin of 4.
    if (v <= 1) {
      CopiarTexto(c.CodigosCelda[2], ".");
      if (v == 1) Rect(c.RectCelda[0], 4, 4, 42, 20);
      Rect(c.RectCelda[1], 48, 4, 88, 20);
    } else if (v <= 3) {
      CopiarTexto(c.CodigosCelda[1], ".");
      Rect(c.RectCelda[2], 48, 4, 88, 20);
    } else {
      Rect(c.RectCelda[1], 48, 4, 88, 20);
      Rect(c.RectCelda[2], 92, 4, 132, 20);
      c.AnchoCelda = 136;
    }
  }

  CopiarTexto(NombreRespaldo, "RESPALDO");
  MinutosRespaldo = 10.0;
  CopiarTexto(NombreIdioma, "Castellano");
  std::memset(Historia, 0, sizeof Historia);
}

// Slots 0..4 of the list after a restart: exact repeats dropped (the later one stays),
// the rest kept in order in the highest slots, so the list comes through unchanged.
void OrdenarHistoriaLeida() {
  // An entry that slot 5 also holds, in whatever case, is dropped from the first five.
  for (int k = 0; k < 5; ++k)
    if (Historia[5][0] && plataforma::IgualesSinCaso(Historia[k], Historia[5])) Historia[k][0] = 0;
  std::vector<std::string> quedan;
  for (int k = 0; k < 5; ++k) {
    if (!Historia[k][0]) continue;
    bool repetido = false;
    for (int j = k + 1; j < 5; ++j) repetido = repetido || std::strcmp(Historia[k], Historia[j]) == 0;
    if (!repetido) quedan.emplace_back(Historia[k]);
  }
  for (int k = 0; k < 5; ++k) Historia[k][0] = 0;
  // With A, B, A, empty, C in the slots, the first A goes and B, A, C land in slots 2, 3 and 4,
  // which leaves the latest file in slot 4.
  int destino = 5 - static_cast<int>(quedan.size());
  for (const std::string& h : quedan) CopiarTexto(Historia[destino++], h.c_str());
}

// A configuration file whose signature does not match is not read. It is kept aside under
// a name of its own, so that the next write of the configuration does not replace the
// user's settings, and the user is told where it went.
void ApartarConfiguracionInvalida(const std::string& ruta) {
  std::string aparte;
  for (int n = 1; n <= 99 && aparte.empty(); ++n) {
    const std::string candidata = ruta + ".no_valido" + (n == 1 ? std::string() : std::to_string(n));
    if (!plataforma::ExisteArchivo(candidata) && plataforma::RenombrarArchivo(ruta, candidata))
      aparte = candidata;
  }
  char texto[kLongitudMensaje];
  if (aparte.empty()) {
    TextoIdioma("SConfigNoApartada",
                "Archivo de configuración no válido; no se ha podido apartar y se sustituirá al guardar: ",
                texto);
    // The file is still under its own name, so that is the name the message gives.
    aparte = ruta;
  } else {
    TextoIdioma("SConfigApartada", "Archivo de configuración no válido; se conserva aparte como ", texto);
  }
  plataforma::MostrarMensaje(std::string(texto) + aparte, TituloAtencion, plataforma::Icono::Aviso);
}

// Opens the file and checks its signature; null (the file kept aside when it was invalid).
std::FILE* AbrirConfiguracion(const std::string& ruta) {
  // A missing file is normal, as on a first start, and brings no message.
  if (!plataforma::ExisteArchivo(ruta)) return nullptr;
  std::FILE* f = plataforma::AbrirArchivo(ruta, "rb");
  if (!f) return nullptr;
  char firma[20] = {};
  const std::size_t n = std::fread(firma, 1, sizeof firma, f);
  // A file shorter than nine bytes counts as invalid as well. It is closed before it is set aside,
  // since some systems refuse to rename an open file.
  if (n < kLongFirmaConf || std::memcmp(firma, kFirma, kLongFirmaConf) != 0) {
    std::fclose(f);
    ApartarConfiguracionInvalida(ruta);
    return nullptr;
  }
  // The signature is part of the record, so the reader must start again from the first byte.
  std::rewind(f);
  return f;
}

// Here leido, the count of bytes read, decides what is applied: a field that the file does not
// hold in full keeps its current value, so shorter files can be read. Mode 2 passes over the data
// folder, the language and the history, which belong to the program and not to one data set.
void AplicarConfiguracion(int modo, const TConfiguracion& c, std::size_t leido) {
  auto cabe = [&](std::size_t desde, std::size_t tam) { return desde + tam <= leido; };
  for (int v = 0; v < kVistasConf; ++v)
    LeerPlantilla(v, c.Celdas[v], offsetof(TConfiguracion, Celdas) + v * sizeof(TBloqueConfCelda),
                  leido);

  if (cabe(offsetof(TConfiguracion, NombreRespaldo), sizeof c.NombreRespaldo)) {
    TomarTexto(NombreRespaldo, c.NombreRespaldo, sizeof c.NombreRespaldo);
    // The name comes from a file and becomes part of a path, so it is cleaned before anything uses
    // it.
    LimpiarNombreRespaldo(NombreRespaldo, sizeof NombreRespaldo);
  }
  if (cabe(offsetof(TConfiguracion, MinutosRespaldo), sizeof(double))) {
    double minutos;
    // Copied byte by byte because the packed field may not be aligned for a double.
    std::memcpy(&minutos, reinterpret_cast<const char*>(&c) + offsetof(TConfiguracion, MinutosRespaldo),
                sizeof minutos);
    if (!(minutos >= 1.0)) minutos = 1.0;  // NaN too
    if (minutos > 100000.0) minutos = 100000.0;
    MinutosRespaldo = minutos;
  }
  if (cabe(offsetof(TConfiguracion, Parametros), sizeof c.Parametros)) {
    // Only values the week can hold are taken; others keep the current ones.
    int* destinos[10] = {&NumDias, &NumHoras, &Corte1, &Corte2, &Corte3,
                         &Corte4,  &Corte5,   &Corte6, &MaxHorasProfDia, &MinHorasProfDia};
    for (int k = 0; k < 10; ++k) {
      // The new value is built in a copy and judged there, each setting on its own. With NumDias
      // at 5, a stored 8 is refused and 5 stays, while a good NumHoras from the same file is still
      // taken.
      int valor = *destinos[k];
      PonerBajo16(valor, c.Parametros[k]);
      const bool bien = k == 0   ? valor >= 1 && valor <= 7
                        : k == 1 ? valor >= 1 && valor <= 20
                        : k < 8  ? valor >= 0 && valor <= 20
                                 : true;
      if (bien) *destinos[k] = valor;
    }
  }
  if (modo == 1 && cabe(offsetof(TConfiguracion, CarpetaDatos), sizeof c.CarpetaDatos)) {
    char carpeta[81];
    TomarTexto(carpeta, c.CarpetaDatos, sizeof c.CarpetaDatos);
    CarpetaDatos = carpeta;
  }
  if (cabe(offsetof(TConfiguracion, Textos), sizeof c.Textos)) {
    TomarTexto(TextoHorario, c.Textos[0], 21);
    TomarTexto(TextoProfesor, c.Textos[1], 21);
    TomarTexto(TextoGrupo, c.Textos[2], 21);
    TomarTexto(TextoAula, c.Textos[3], 21);
  }
  if (modo == 1 && cabe(offsetof(TConfiguracion, NombreIdioma), sizeof c.NombreIdioma))
    TomarTexto(NombreIdioma, c.NombreIdioma, sizeof c.NombreIdioma);
  if (cabe(offsetof(TConfiguracion, NombrePlantilla), sizeof c.NombrePlantilla))
    TomarTexto(NombrePlantilla, c.NombrePlantilla, sizeof c.NombrePlantilla);
  if (cabe(offsetof(TConfiguracion, NombresDias), sizeof c.NombresDias))
    for (int d = 0; d < 7; ++d) TomarTexto(NombresDias[d], c.NombresDias[d], 21);
  for (int i = 0; i < kEtiquetasHoras; ++i) {
    // The offset is already the end of label i, hence the size 0; labels past the end of the file
    // keep their values.
    if (!cabe(offsetof(TConfiguracion, EtiquetasHoras) + (i + 1) * sizeof(TEtiquetaHora), 0)) break;
    EtiquetasHoras[i] = c.EtiquetasHoras[i];
    EtiquetasHoras[i].Numero[sizeof EtiquetasHoras[i].Numero - 1] = '\0';
    EtiquetasHoras[i].Etiqueta[sizeof EtiquetasHoras[i].Etiqueta - 1] = '\0';
    // The lengths are bytes from the file; held to 10, they cannot send a reader far past the text
    // they describe.
    if (EtiquetasHoras[i].LongInicio > 10) EtiquetasHoras[i].LongInicio = 10;
    if (EtiquetasHoras[i].LongDuracion > 10) EtiquetasHoras[i].LongDuracion = 10;
  }
  if (cabe(offsetof(TConfiguracion, FuenteGeneral), sizeof(TRegistroFuente))) {
    TRegistroFuente registro;  // the packed field may sit on any address
    std::memcpy(&registro, reinterpret_cast<const char*>(&c) + offsetof(TConfiguracion, FuenteGeneral),
                sizeof registro);
    plataforma::Fuente f = FuenteArial();
    AplicarRegistro(f, registro);
    FuenteGeneral = f;
  }
  // Two bytes, the low one first, put together by hand so that the result does not depend on the
  // machine's byte order.
  if (cabe(offsetof(TConfiguracion, ReorganizacionAutomatica), 2))
    PonerBajo16(ReorganizacionAutomatica, static_cast<std::uint16_t>(
                                              c.ReorganizacionAutomatica[0] |
                                              (c.ReorganizacionAutomatica[1] << 8)));
  if (cabe(offsetof(TConfiguracion, Medidas), sizeof c.Medidas)) {
    // The same order as medidas in SalvarConfiguracion; a change in one must be made in the other.
    // The values are taken without a range check, and LeerConfiguracion then corrects the two
    // panel sizes.
    int* destinos[10] = {&AnchoPanelInfo, &AltoPanelSol, &ReservadoConfiguracion,
                         &PosSplitNomAsgPl, &PosSplitCursosPl, &PesoHuecos, &PesoProhib,
                         &PesoPrefer, &PesoPonder, &PesoAlter};
    for (int k = 0; k < 10; ++k) PonerBajo16(*destinos[k], c.Medidas[k]);
    AltoPanelSolNormal = AltoPanelSol;
  }
  if (cabe(offsetof(TConfiguracion, SincronizarVistas), 2))
    PonerBajo16(SincronizarVistas, static_cast<std::uint16_t>(c.SincronizarVistas[0] |
                                                              (c.SincronizarVistas[1] << 8)));
  if (modo == 1) {
    for (int k = 0; k < kSlotsHistoria; ++k) {
      if (!cabe(offsetof(TConfiguracion, Historia) + (k + 1) * kLongHistoriaArchivo, 0)) break;
      TomarTexto(Historia[k], c.Historia[k], kLongHistoriaArchivo);
    }
    // Needed after every slot is in, because repeats are found by comparing the slots with one
    // another.
    OrdenarHistoriaLeida();
  }
}

}  // namespace

// In mode 2 this also refreshes the split parts of the data file's name from ArchivoDatos;
// SalvarConfiguracion relies on that when it tests NombreDatos.
std::string ArchivoConfiguracion(int modo, std::string_view carpetaInicio) {
  if (modo == 1) return plataforma::UnirRuta(carpetaInicio, "TEMPORIX.CFG");
  const plataforma::PartesRuta partes = plataforma::DividirRuta(ArchivoDatos);
  UnidadDatos = partes.unidad;
  CarpetaArchivoDatos = partes.carpeta;
  NombreDatos = partes.nombre;
  ExtensionDatos = partes.extension;
  return UnidadDatos + CarpetaArchivoDatos + NombreDatos + ".CFG";
}

void AjustarRangosHoras(bool diaEntero) {
  // At least 1, because std::clamp is undefined when its upper limit lies below the lower one.
  const int horas = std::max(NumHoras, 1);
  for (TConfCelda& c : ConfCeldas) {
    // The last hour is settled first, as it is the limit of the first. With 6 hours, a range of 3
    // to 9 becomes 3 to 6, and 8 to 9 becomes 6 to 6.
    c.UltimaHora = diaEntero ? horas : std::clamp(c.UltimaHora, 1, horas);
    c.PrimeraHora = diaEntero ? 1 : std::clamp(c.PrimeraHora, 1, c.UltimaHora);
  }
}

// Part 1 is the cell, part 2 the header and page, 0 both. Extra[0] goes with the cell and the
// other Extra fonts with the header, so resetting one part leaves the fonts of the other alone. A
// view out of range is ignored.
void PlantillaPorDefecto(int vista, int parte) {
  if (vista < 0 || vista >= kVistasConf) return;
  TConfCelda& c = ConfCeldas[vista];
  TFuentesConfCelda& f = FuentesConfCeldas[vista];
  if (parte == 0 || parte == 1) {
    c.NumLineas = 2;
    c.AltoCelda = 24;
    c.AnchoCelda = 92;
    static const char* const kCodigos[3] = {"As4", "Pr4", "Gr"};
    for (int k = 0; k < kElementosConf; ++k) {
      CopiarTexto(c.CodigosCelda[k], k < 3 ? kCodigos[k] : ".");
      Rect(c.RectCelda[k], 0, 0, 0, 0);
    }
    c.PrimeraHora = 1;
    c.UltimaHora = NumHoras;
    static const std::uint8_t kOpciones[kOpcionesConf] = {1, 0, 1, 0, 0, 0, 0, 0, 0};
    std::memcpy(c.Opciones, kOpciones, sizeof kOpciones);
    c.Pagina460 = 0;
    c.Valor588 = 0;
    c.Valor592 = 0;
    c.Valor596 = -11;
    for (auto& x : f.Celda) x = FuenteArial();
    f.Extra[0] = FuenteArial();
  }
  if (parte == 0 || parte == 2) {
    struct Elemento {
      const char* codigo;
      int r[4];
      unsigned vistas;  // bit v: present in view v
    };
    // The masks keep elements that share a place apart: "Nom" has 0x14, views 2 and 4, and "TNCG"
    // has 0x01, view 0, though both start at 130, 40. "Dep" and "Tut" share their rectangle in the
    // same way. A new element needs a mask that does not meet that of its neighbour.
    static const Elemento kCabecera[kElementosConf] = {
        {"TRQ", {0, 0, 100, 18}, 0x3F},   {"Cen", {120, 0, 420, 18}, 0x3F},
        {"Tit", {0, 20, 150, 38}, 0x3F},  {"Pag", {200, 20, 280, 38}, 0x3F},
        {"Num", {0, 40, 50, 58}, 0x15},   {"Abr", {60, 40, 120, 58}, 0x15},
        {"Nom", {130, 40, 430, 58}, 0x14}, {"TNCG", {130, 40, 300, 58}, 0x01},
        {"Dep", {0, 60, 200, 78}, 0x04},  {"Tut", {0, 60, 200, 78}, 0x01}};
    for (int k = 0; k < kElementosConf; ++k) {
      const Elemento& e = kCabecera[k];
      if (e.vistas & (1u << vista)) {
        CopiarTexto(c.CodigosCabecera[k], e.codigo);
        Rect(c.RectCabecera[k], e.r[0], e.r[1], e.r[2], e.r[3]);
      } else {
        CopiarTexto(c.CodigosCabecera[k], ".");
        Rect(c.RectCabecera[k], 0, 0, 0, 0);
      }
    }
    // The height follows the lowest row the view shows, plus 2: rows end at 78 in views 0 and 2,
    // at 58 in view 4 and at 38 in the rest.
    c.AltoCabecera = (vista == 0 || vista == 2) ? 80 : vista == 4 ? 60 : 40;
    c.AnchoCabecera = 700;
    c.Pagina464 = 7;
    c.AnchoPapel = 210.0f;
    c.AltoPapel = 297.0f;
    c.Pagina480 = 1;
    for (float& m : c.Margenes) m = 10.0f;
    for (int k = 1; k < 4; ++k) f.Extra[k] = FuenteArial();
    for (auto& x : f.Cabecera) x = FuenteArial();
  }
}

// Brings a template from a file within the limits that drawing and printing can work with,
// changing it in place. A value out of range is moved to the nearest limit, so one bad field does
// not cost the user the whole template.
void AcotarPlantilla(TConfCelda& c, TFuentesConfCelda& f) {
  c.NumLineas = std::clamp(c.NumLineas, 1, kMaxLineasCelda);
  for (std::int32_t* medida : {&c.AltoCelda, &c.AnchoCelda, &c.AltoCabecera, &c.AnchoCabecera})
    *medida = std::clamp(*medida, kMinMaqueta, kMaxMaqueta);
  // A rectangle keeps its corners in order; an element may lie partly outside its mock-up.
  for (auto* rects : {&c.RectCelda, &c.RectCabecera})
    for (std::int32_t (&r)[4] : *rects) {
      for (std::int32_t& v : r) v = std::clamp(v, -kMaxMaqueta, kMaxMaqueta);
      // A right edge left of the left one is moved onto it: 50 to 20 becomes 50 to 50, an empty
      // rectangle and not a negative width.
      r[2] = std::max(r[2], r[0]);
      r[3] = std::max(r[3], r[1]);
    }
  // Codes of at most four characters and their end mark; options 0 or 1.
  for (auto* codigos : {&c.CodigosCelda, &c.CodigosCabecera})
    for (char (&codigo)[5] : *codigos) codigo[4] = '\0';
  for (std::uint8_t& o : c.Opciones) o = o ? 1 : 0;
  // Each hour is bounded by itself here; their order and the limit of NumHoras are the work of
  // AjustarRangosHoras.
  c.PrimeraHora = std::clamp(c.PrimeraHora, 1, kMaxHoraConf);
  c.UltimaHora = std::clamp(c.UltimaHora, 1, kMaxHoraConf);
  c.Pagina464 = std::clamp(c.Pagina464, 0, kMaxIndicePapel);  // paper index
  std::int32_t orientacion;
  // The field is raw bytes, so the number is copied out and back; anything other than 1 is stored
  // as 0.
  std::memcpy(&orientacion, c.Pagina468, sizeof orientacion);
  orientacion = orientacion == 1 ? 1 : 0;
  std::memcpy(c.Pagina468, &orientacion, sizeof orientacion);
  c.Pagina480 = std::clamp(c.Pagina480, 1, kMaxColumnasPapel);  // timetables across
  auto acotar = [](float& v, float defecto, float minimo, float maximo) {
    // std::clamp lets NaN through, because comparisons with it are false. NaN and the infinities
    // therefore take the default.
    v = std::isfinite(v) ? std::clamp(v, minimo, maximo) : defecto;
  };
  acotar(c.AnchoPapel, 210.0f, kMinPapel, kMaxPapel);
  acotar(c.AltoPapel, 297.0f, kMinPapel, kMaxPapel);
  for (float& m : c.Margenes) acotar(m, 10.0f, 0.0f, kMaxMargen);
  for (plataforma::Fuente* fuente : FuentesEnOrden(f)) fuente->tamano = std::clamp(fuente->tamano, 1, kMaxPuntosFuente);
}

namespace {

// A character that CP1252 prints: not a control character (DEL included), not one of the
// five bytes the code page leaves without a character.
bool Imprimible(unsigned char c) {
  if (c < 32 || c == 127) return false;
  return c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D;
}

}  // namespace

// Gives the bare file name without its extension, or an empty text when the name cannot be used;
// callers then fall back on "RESPALDO".
std::string NombreRespaldoLimpio(std::string_view nombre) {
  std::string limpio(nombre.substr(0, std::min<std::size_t>(nombre.size(), 255)));
  // Everything up to the last separator goes, so "C:\copias\mayo" gives "mayo" and the copy cannot
  // land in another folder.
  const std::size_t corte = limpio.find_last_of("\\/:");
  if (corte != std::string::npos) limpio.erase(0, corte + 1);
  // A name with a character that cannot be printed is not taken at all.
  for (char ch : limpio)
    if (!Imprimible(static_cast<unsigned char>(ch))) return {};
  if (limpio == "." || limpio == "..") limpio.clear();
  // Nothing but blanks names no file; and the name with its ".DAT", as the disk stores it,
  // must fit a file name, or every autosave would fail.
  if (limpio.find_first_not_of(' ') == std::string::npos) return {};
  // The limit counts bytes on disk, and a letter such as ñ takes two in UTF-8. Where NAME_MAX is
  // 255, 125 of them with the extension make 254 and fit; 126 make 256 and are refused.
  if (plataforma::Utf8DeCp1252(limpio + ".DAT").size() > NAME_MAX) return {};
  return limpio;
}

void LimpiarNombreRespaldo(char* nombre, std::size_t capacidad) {
  if (!nombre || capacidad == 0) return;
  // The end mark is set before the buffer is read as text, since it may have come without one.
  nombre[capacidad - 1] = '\0';
  std::string limpio = NombreRespaldoLimpio(nombre);
  if (limpio.empty()) limpio = "RESPALDO";
  std::strncpy(nombre, limpio.c_str(), capacidad - 1);
  nombre[capacidad - 1] = '\0';
}

std::string ArchivoRespaldo() {
  // Cleaned again at each use, because the global can be changed without passing through
  // LimpiarNombreRespaldo.
  std::string nombre = NombreRespaldoLimpio(NombreRespaldo);
  if (nombre.empty()) nombre = "RESPALDO";
  return plataforma::UnirRuta(plataforma::CarpetaActual(), nombre + ".DAT");
}

// In mode 2 there are no defaults first: what the data set's file lacks, or all of it when there
// is no file, stays as it is in the globals.
void LeerConfiguracion(int modo, std::string_view carpetaInicio) {
  const std::string ruta = ArchivoConfiguracion(modo, carpetaInicio);
  std::FILE* f = nullptr;
  if (modo == 2) {
    f = AbrirConfiguracion(ruta);
  } else {
    DefectosConfiguracion();
    f = AbrirConfiguracion(ruta);
  }
  if (f) {
    // The buffer is zeroed and as large as the record, so a short file leaves zeros at the end and
    // a longer one is read no further.
    std::vector<char> bytes(sizeof(TConfiguracion), 0);
    const std::size_t leido = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    TConfiguracion c;
    std::memcpy(&c, bytes.data(), sizeof c);
    AplicarConfiguracion(modo, c, leido);
  }

  // A stored width may come from a larger screen. With a window 1024 wide, a width of 1200 is
  // replaced by 1024 - 700 = 324.
  if (AnchoPanelInfo <= 0 || AnchoPanelInfo >= MedidasVentana.Ancho)
    AnchoPanelInfo = MedidasVentana.Ancho - 700;
  if (AltoPanelSol <= 0 || AltoPanelSol >= MedidasVentana.Alto)
    AltoPanelSol = AltoPanelSolNormal = static_cast<int>(MedidasVentana.Alto * 0.5);
  // Called whether or not a file was read, since the defaults and the corrections above may have
  // changed the settings too.
  if (ServiciosDatos.ConfiguracionLeida) ServiciosDatos.ConfiguracionLeida();
}

void SalvarConfiguracion(int modo, std::string_view carpetaInicio) {
  // Must come before the test of NombreDatos, which this call brings up to date in mode 2.
  const std::string ruta = ArchivoConfiguracion(modo, carpetaInicio);
  // Without a data file there is no <name>.CFG to write (it would be a file named ".CFG").
  if (modo == 2 && NombreDatos.empty()) return;
  std::vector<char> bytes(sizeof(TConfiguracion), 0);
  TConfiguracion c;
  // Unused bytes and fields go to the file as zeros, and the texts cut by strncpy below keep their
  // end mark.
  std::memset(&c, 0, sizeof c);
  std::memcpy(c.Firma, kFirma, sizeof kFirma);
  for (int v = 0; v < kVistasConf; ++v) SalvarPlantilla(v, c.Celdas[v]);
  std::memcpy(c.NombreRespaldo, NombreRespaldo, sizeof c.NombreRespaldo);
  c.MinutosRespaldo = MinutosRespaldo;
  const int parametros[10] = {NumDias, NumHoras, Corte1, Corte2, Corte3,
                              Corte4,  Corte5,   Corte6, MaxHorasProfDia, MinHorasProfDia};
  // The low 16 bits are stored, in the order in which AplicarConfiguracion takes them back.
  for (int k = 0; k < 10; ++k) c.Parametros[k] = static_cast<std::uint16_t>(parametros[k] & 0xFFFF);
  std::strncpy(c.CarpetaDatos, CarpetaDatos.c_str(), sizeof c.CarpetaDatos - 1);
  std::memcpy(c.Textos[0], TextoHorario, 21);
  std::memcpy(c.Textos[1], TextoProfesor, 21);
  std::memcpy(c.Textos[2], TextoGrupo, 21);
  std::memcpy(c.Textos[3], TextoAula, 21);
  std::memcpy(c.NombreIdioma, NombreIdioma, sizeof c.NombreIdioma);
  std::memcpy(c.NombrePlantilla, NombrePlantilla, sizeof c.NombrePlantilla);
  std::memcpy(c.NombresDias, NombresDias, sizeof c.NombresDias);
  std::memcpy(c.EtiquetasHoras, EtiquetasHoras, sizeof c.EtiquetasHoras);
  c.FuenteGeneral = RegistroDeFuente(FuenteGeneral);
  c.ReorganizacionAutomatica[0] = static_cast<std::uint8_t>(ReorganizacionAutomatica & 0xFF);
  c.ReorganizacionAutomatica[1] = static_cast<std::uint8_t>((ReorganizacionAutomatica >> 8) & 0xFF);
  const int medidas[10] = {AnchoPanelInfo, AltoPanelSol, ReservadoConfiguracion, PosSplitNomAsgPl,
                           PosSplitCursosPl, PesoHuecos, PesoProhib, PesoPrefer, PesoPonder,
                           PesoAlter};
  for (int k = 0; k < 10; ++k) c.Medidas[k] = static_cast<std::uint16_t>(medidas[k] & 0xFFFF);
  c.SincronizarVistas[0] = SincronizarVistas ? 1 : 0;
  // In mode 2 the history stays zero in the record, so a data set's file does not carry the list
  // of other files.
  if (modo == 1)
    for (int k = 0; k < kSlotsHistoria; ++k)
      std::memcpy(c.Historia[k], Historia[k], kLongHistoriaArchivo);
  std::memcpy(bytes.data(), &c, sizeof c);
  // Each mode has its own fixed file size; the record is cut, or filled with zeros, to match it.
  bytes.resize(modo == 1 ? kTamanoConfiguracion1 : kTamanoConfiguracion2);
  EscribirArchivoSeguro(ruta, std::string(bytes.begin(), bytes.end()));
}

// Moves the current data file to slot 4 and shifts the others down. When it is there already the
// list is left alone, but the callback and CarpetaDatos are still brought up to date.
void ActualizarHistoria() {
  const plataforma::PartesRuta partes = plataforma::DividirRuta(ArchivoDatos);
  // Only a file that is there is listed: a data set named but never written (new data, an
  // import or a merge, whose autosave copies update the list) stays out of it.
  if (!ArchivoDatos.empty() && plataforma::IgualesSinCaso(partes.extension, ".DAT") &&
      !plataforma::IgualesSinCaso(Historia[4], ArchivoDatos) && plataforma::ExisteArchivo(ArchivoDatos)) {
    for (int k = 0; k < 4; ++k)
      if (plataforma::IgualesSinCaso(Historia[k], ArchivoDatos)) Historia[k][0] = 0;
    // Of equal entries the earlier one stays here, unlike in OrdenarHistoriaLeida.
    for (int k = 1; k < 5; ++k)
      for (int j = 0; j < k; ++j)
        if (Historia[k][0] && std::strcmp(Historia[k], Historia[j]) == 0) Historia[k][0] = 0;
    std::vector<std::string> quedan;
    for (int k = 0; k < 5; ++k)
      if (Historia[k][0]) quedan.emplace_back(Historia[k]);
    // Slots 0 to 3 have room for four. With A, B, C, D, E listed and F saved, A is dropped, B to E
    // move to slots 0 to 3 and F takes slot 4; saving C again instead gives A, B, D, E, C.
    if (quedan.size() > 4) quedan.erase(quedan.begin());
    for (int k = 0; k < 5; ++k) Historia[k][0] = 0;
    int destino = 4 - static_cast<int>(quedan.size());
    for (const std::string& h : quedan) CopiarTexto(Historia[destino++], h.c_str());
    std::string minusculas = ArchivoDatos;
    // Only the letters A to Z are lowered; accented capitals stay as they are.
    for (char& ch : minusculas)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    CopiarTexto(Historia[4], minusculas.c_str());
  }
  if (ServiciosDatos.HistoriaCambiada) ServiciosDatos.HistoriaCambiada();
  CarpetaDatos = ArchivoDatos.empty() ? std::string() : CarpetaDe(ArchivoDatos);
}

namespace {
template <std::size_t N>
void Oem(char (&campo)[N]) {
  // strnlen keeps the conversion inside a field that is full and has no end mark.
  plataforma::Oem850ACp1252(campo, strnlen(campo, N));
}
}  // namespace

// Converts the model's texts in place, so it must run once for each load of old data. A second run
// would spoil them: é is 0x82 in code page 850 and becomes 0xE9, which that page reads as Ú.
void ConvertirTextosOem() {
  for (int i = 0; i < NumNombresAsig && i < CapNombresAsig; ++i) {
    TNombreAsig& n = NombresAsig[i];
    // Records whose index is kNinguno or above are passed over here and in the loops below, and
    // their bytes stay as they are.
    if (n.Indice >= kNinguno) continue;
    Oem(n.NOMBRE);
    Oem(n.ABREV);
  }
  for (int i = 0; i < NumGrupos && i < CapGrupos; ++i) {
    TEntidad& g = FichasGrupos[i];
    if (g.Indice >= kNinguno) continue;
    Oem(g.G.TURNO);
    Oem(g.G.NIVEL);
    Oem(g.G.CURSO);
    Oem(g.G.GRUPO);
    Oem(g.ABREV);
    Oem(g.CodigosPref);
  }
  for (TEntidad* fichas : {FichasProfesores, FichasAulas}) {
    // The two tables share one loop, so the address tells which count belongs to the table in
    // hand; the capacity bounds it as well, should the count be too high.
    const int cuenta = fichas == FichasProfesores ? NumProfesores : NumAulas;
    for (int i = 0; i < cuenta && i < CapacidadFichas(fichas); ++i) {
      TEntidad& e = fichas[i];
      if (e.Indice >= kNinguno) continue;
      Oem(e.ABREV);
      Oem(e.NOMBRE);
      Oem(e.CodigosPref);
    }
  }
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    TAsignatura& a = Asignaturas[i];
    if (a.Indice >= kNinguno) continue;
    Oem(a.ASIG);
    Oem(a.GRUP);
    Oem(a.PROF);
    for (auto& aula : a.AULA) Oem(aula);
    Oem(a.CodigosPref);
  }
  Oem(ComentarioGeneral);
}
