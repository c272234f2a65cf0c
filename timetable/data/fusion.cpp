// Merging two data files.
//
// Both files are read whole and checked before the model is touched, so a file the merge
// cannot read is refused while the loaded data are still there. The merge itself starts
// from an emptied model and neutral general parameters: nothing of the data set loaded
// before leaks into the result.
#include "timetable/data/fusion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/rutas.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/claves.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/model/profindet.h"
#include "timetable/data/datos.h"
#include "timetable/data/globales.h"

namespace {

void MensajeSinAbrir(const std::string& ruta) {
  char texto[kLongitudMensaje];
  TextoIdioma("SImposibleAbrir", "Imposible abrir archivo.", texto);
  plataforma::MostrarMensaje(std::string(texto) + " (" + plataforma::RutaMostrada(ruta) + ")", TituloAtencion,
                             plataforma::Icono::Error);
}

void MensajeIncompatible() { MensajeDatos("SArchivNoComp", "Archivo incompatible."); }

// An empty code gives kNinguno without a search. CuentaBusqueda is shared and must point to the
// count of the table being searched before BuscarEntidad runs.
int Buscar(const TEntidad* fichas, int& cuenta, const char* codigo) {
  if (codigo[0] == '\0') return kNinguno;
  CuentaBusqueda = &cuenta;
  return BuscarEntidad(fichas, codigo, -1);
}

// Index of the record with that abbreviation among the first n, or -1.
template <typename T>
int PorAbrev(const T* registros, int n, const char* abrev) {
  for (int i = 0; i < n; ++i)
    if (std::strcmp(registros[i].ABREV, abrev) == 0) return i;
  return -1;
}

void Vaciar() {
  VaciarModelo();
  VaciarSolucion(1);
}

}  // namespace

int ComprobarCabeceraFusion(const std::string& ruta, int& horasLeidas) {
  std::FILE* f = plataforma::AbrirArchivo(ruta, "rb");
  if (!f) {
    MensajeSinAbrir(ruta);
    return 0;
  }
  // The last byte is never read into, so the text stays terminated for sscanf.
  char inicio[512] = {};
  std::fread(inicio, 1, sizeof inicio - 1, f);
  std::fclose(f);
  char firma[kLongFirma + 1] = {};
  int dias = 0;
  horasLeidas = 0;
  const int leidos = std::sscanf(inicio, "%40s%d%d", firma, &dias, &horasLeidas);
  // The version letter is the ninth character of the signature. The buffer starts zeroed, so a
  // shorter signature gives 0 here and is refused as older than 'I'.
  const unsigned char version = static_cast<unsigned char>(firma[8]);
  if (leidos < 3 || !FirmaAceptada(firma) || version < 'I' || version >= 0x80) {
    MensajeIncompatible();
    return 0;
  }
  return 1;
}

// A start of 0 leaves the second file out of the calculation. Ends are worked out one past the
// last hour and corrected at the close: starts 1 and 5 with 6 and 4 hours give 7, then 9, and so a
// day from 1 to 8.
void TFusion::CalcularCombinado() {
  ComienzoComb = Comienzo1;
  if (Comienzo2 > 0 && Comienzo2 < ComienzoComb) ComienzoComb = Comienzo2;
  FinalComb = Comienzo1 + Horas1;
  if (Comienzo2 > 0 && Comienzo2 + Horas2 > FinalComb) FinalComb = Comienzo2 + Horas2;
  FinalComb -= 1;
}

// Decides whether repeated lines of the second file are dropped. With file 1 starting at 1 and
// holding 6 hours, a second start of 6 overlaps and one of 7 does not.
bool TFusion::HorasSolapadas() const {
  return ArchivosComprobados == 2 && Comienzo2 < Comienzo1 + Horas1;
}

// Each map gets its table's full capacity, so a merged index can be used directly, and -1 means
// that the file has no such record. Directos_ is derived from these maps and must be cleared with
// them.
void TFusion::Reiniciar() {
  for (Mapa* m : {&MapaNombres, &MapaGrupos, &MapaProfesores, &MapaAulas, &MapaAsignaturas,
                  &MapaConexiones})
    m->clear();
  MapaNombres.assign(CapNombresAsig, {-1, -1});
  MapaGrupos.assign(CapGrupos, {-1, -1});
  MapaProfesores.assign(CapProfesores, {-1, -1});
  MapaAulas.assign(CapAulas, {-1, -1});
  MapaAsignaturas.assign(CapAsignaturas, {-1, -1});
  MapaConexiones.assign(CapConexiones, {-1, -1});
  std::fill(std::begin(Cortes_), std::end(Cortes_), -1);
  SesionesLeidas_ = 0;
  Comentarios_.clear();
  Directos_.clear();
  DirectosArchivo_ = 0;
  // Neutral general parameters: each file's values are combined from these alone.
  NumDias = 1;
  NumHoras = 1;
  Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
  MaxHorasProfDia = MinHorasProfDia = 0;
  UsarMediasHoras = ColocarEnMediasHoras = UsarPrGrAs = UsarProfIndet = 0;
  UsarAulaIndet = UsarConexFlex = UsarMacrosPref = ImpedirNombresNuevos = 0;
}

// The starts and hours must be set and CalcularCombinado called beforehand, because the merge
// takes the length of the day from FinalComb. Both images are read in a first loop of their own,
// so a bad second file is found before Vaciar runs.
int TFusion::Fundir(const std::string& ruta1, const std::string& ruta2) {
  TImagenDatos imagenes[2];
  const std::string* rutas[2] = {&ruta1, &ruta2};
  for (int k = 0; k < 2; ++k) {
    const ResultadoImagen r = LeerImagenDatos(*rutas[k], imagenes[k]);
    if (r == ImagenSinAbrir) MensajeSinAbrir(*rutas[k]);
    // The first file must hold a solution.
    const bool sinSesiones = k == 0 && r == ImagenLeida && imagenes[0].Cabecera[8] <= 0;
    if (r == ImagenIncompatible || sinSesiones) MensajeIncompatible();
    if (r != ImagenLeida || sinSesiones) return 0;
  }

  HayErrores = 0;
  Vaciar();
  Reiniciar();
  for (int k = 0; k < 2; ++k)
    if (!LeerDatosFusion(imagenes[k], k + 1)) {
      // Part of a file may already be in the model, and the previous data are gone, so the result
      // is cleared rather than left half merged.
      Vaciar();
      HayDatos = HaySolucion = 0;
      return 0;
    }
  FundirComentarios(imagenes[0], 0);  // writes the comments gathered from both files
  // This and the steps after it need the sessions of both files in place, so they run once,
  // outside the loop.
  UltimaSesion = SesionesLeidas_ - 1;
  ReconstruirBandas();
  ClavesPendientes = 1;
  AsignaClav();
  ColocarSesiones();
  return 1;
}

// Goes down from the last session, passing over those with no line, no valid slot or a link too
// far ahead. The whole chain is placed at the slot of its head, not at that of the session which
// led to it. n falls on every pass, so the loop ends.
void TFusion::ColocarSesiones() {
  int n = UltimaSesion;
  while (n >= 0) {
    const TSesion& s = Sesiones[n];
    if (s.Asignatura == kNinguno || s.Casilla < 0 || s.Casilla >= kCasillas || s.Enlace > n + 1000) {
      --n;
      continue;
    }
    const int cabeza = CabezaCadena(n);
    ColocarCadena(cabeza, Sesiones[cabeza].Casilla);
    const int siguiente = CadenaSiguiente(cabeza);
    // A chain linked upward would give the same place again: step past it.
    n = siguiente < n ? siguiente : n - 1;
  }
}

void TFusion::CombinarParametros(const TImagenDatos& im, int archivo) {
  const int* v = im.Cabecera;
  const int comienzo = archivo == 1 ? Comienzo1 : Comienzo2;
  ImpedirNombresNuevos = v[25];
  // The day runs from hour 1 to the last combined hour, so hours before the first start remain as
  // empty ones. The value is the same for both files, which keeps the slots already stored for
  // file 1 valid when file 2 is added.
  NumHoras = std::clamp(FinalComb, 1, 20);
  NumDias = std::min(std::max(NumDias, v[0]), 7);
  // The file's breaks, moved to its hours, follow those already taken; a break beyond
  // the combined day is dropped.
  int p = 0;
  for (int k = 0; k < 10; ++k)
    if (Cortes_[k] > 0) p = k + 1;
  for (int j = 0; j < 6; ++j) {
    const int corte = v[10 + j];
    if (corte <= 0 || p + j > 5) continue;
    // Breaks count from the file's own first hour: break 3 of a file starting at hour 5 becomes 7.
    // Only six places are used, and a break that would fall past the sixth is dropped.
    const int movido = corte + comienzo - 1;
    if (movido <= NumHoras) Cortes_[p + j] = movido;
  }
  int* cortes[6] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};
  for (int k = 0; k < 6; ++k)
    if (Cortes_[k] > 0) *cortes[k] = Cortes_[k];
  // File 1 sets both limits outright, since the neutral 0 would otherwise win every minimum. File
  // 2 can then only raise the maximum and lower the minimum.
  MaxHorasProfDia = archivo == 1 ? v[16] : std::max(MaxHorasProfDia, v[16]);
  MinHorasProfDia = archivo == 1 ? v[17] : std::min(MinHorasProfDia, v[17]);
  int* opciones[7] = {&UsarMediasHoras, &ColocarEnMediasHoras, &UsarPrGrAs, &UsarProfIndet,
                      &UsarAulaIndet, &UsarConexFlex, &UsarMacrosPref};
  // An option set in either file stays set; a zero in the second file does not switch it off.
  for (int k = 0; k < 7; ++k)
    if (v[18 + k] > 0) *opciones[k] = v[18 + k];
}

// The order matters. Names and entities come first because lines are resolved by searching for
// them; lines come before connections because translating a line's numbers fills MapaConexiones;
// sessions need the results of both.
int TFusion::LeerDatosFusion(const TImagenDatos& im, int archivo) {
  std::memcpy(FirmaDatos, im.Firma, sizeof im.Firma);
  VersionDatos = FirmaDatos[8];
  CombinarParametros(im, archivo);
  const int* v = im.Cabecera;
  // Counts every record of the file as new, although matching ones will share a place, so a file
  // may be refused that would just have fitted. The loops that append have no limit of their own
  // and depend on this test.
  if (NumNombresAsig + v[2] > CapNombresAsig || NumAsignaturas + v[6] > CapAsignaturas ||
      NumGrupos + v[3] > CapGrupos || NumProfesores + v[4] > CapProfesores ||
      NumAulas + v[5] > CapAulas || NumAsigProf + v[7] > CapAsigProf ||
      NumAsigDepart + v[26] > CapAsigDepart || SesionesLeidas_ + v[8] + 1 > CapSesiones ||
      NumTextosLibres + v[9] > CapTextosLibres) {
    MensajeDatos("SArchivNoCabe", "Este archivo no cabe en la memoria.");
    return 0;
  }
  char trabajando[kLongitudMensaje];
  TextoIdioma("STrabajando", " - Trabajando . . .", trabajando);
  plataforma::Estado().Texto(0, std::string(trabajando) + ": " + plataforma::RutaMostrada(ArchivoDatos));
  plataforma::Ocupado ocupado;
  const int col = archivo - 1;

  // Subject names: one per abbreviation among those of the earlier file.
  const int nombresAntes = NumNombresAsig;
  for (int i = 0; i < static_cast<int>(im.Nombres.size()); ++i) {
    const TNombreAsig& n = im.Nombres[i];
    if (n.ABREV[0] == '\0') continue;
    int destino = PorAbrev(NombresAsig, nombresAntes, n.ABREV);
    if (destino < 0) {
      destino = NumNombresAsig++;
      NombresAsig[destino] = n;
      // Indice must equal the record's position in the merged table, not the one it had in the
      // file.
      NombresAsig[destino].Indice = destino;
    }
    MapaNombres[destino][col] = i;
  }
  FundirEntidades(im.Grupos, FichasGrupos, NumGrupos, MapaGrupos, archivo, im);
  FundirEntidades(im.Profesores, FichasProfesores, NumProfesores, MapaProfesores, archivo, im);
  PasoDepartamentos();
  FundirEntidades(im.Aulas, FichasAulas, NumAulas, MapaAulas, archivo, im);
  FundirLineas(im, archivo);
  AjustarOpciones();
  FundirConexiones(im, archivo);
  const std::size_t largo = std::strlen(ComentarioGeneral);
  if (archivo == 1) std::memcpy(ComentarioGeneral, im.ComentarioGeneral, sizeof ComentarioGeneral);
  else std::snprintf(ComentarioGeneral + largo, sizeof ComentarioGeneral - largo, "%s", im.ComentarioGeneral);
  FundirSesiones(im, archivo);
  const std::size_t largoSol = std::strlen(ComentarioSolucion);
  if (archivo == 1) std::memcpy(ComentarioSolucion, im.ComentarioSolucion, sizeof ComentarioSolucion);
  else std::snprintf(ComentarioSolucion + largoSol, sizeof ComentarioSolucion - largoSol, "%s", im.ComentarioSolucion);
  FundirTextosLibres(im, archivo);
  PasoTextosCelda();
  FundirComentarios(im, archivo);
  plataforma::Estado().Progreso(0, 0);
  plataforma::Estado().Texto(0, "");
  return 1;
}

// The merged index of the record that had this index in the file; 29998 stays, and an
// index with no merged record becomes 29999.
int TFusion::Traducir(const Mapa& mapa, int archivo, int indice) {
  if (indice >= kVarios || indice < 0) return indice;
  // The turned-around maps hold one file at a time, so a change of file discards them.
  if (DirectosArchivo_ != archivo) {
    Directos_.clear();
    DirectosArchivo_ = archivo;
  }
  std::vector<int>& directo = Directos_[&mapa];
  // Built once and then reused, so records added to the map later would not be seen. If merged
  // group 12 holds {-1, 4}, entry 4 for file 2 becomes 12.
  if (directo.empty()) {
    directo.assign(mapa.size(), kNinguno);
    for (std::size_t i = 0; i < mapa.size(); ++i) {
      const int origen = mapa[i][archivo - 1];
      if (origen >= 0 && origen < static_cast<int>(directo.size())) directo[origen] = static_cast<int>(i);
    }
  }
  return indice < static_cast<int>(directo.size()) ? directo[indice] : kNinguno;
}

// Slots are half hours counted through the week. In a file of 6 hours starting at hour 5, slot 15
// is day 1, half hour 3; moved by 8 it is half hour 11, and in a merged day of 8 hours it becomes
// 16 + 11 = 27. A place beyond the merged day or week gives -1, as it would otherwise run into
// another day.
int TFusion::MoverCasilla(int casilla, const TImagenDatos& im, int archivo) const {
  if (casilla < 0 || casilla >= 2 * im.Dias() * im.Horas()) return -1;
  const int comienzo = archivo == 1 ? Comienzo1 : Comienzo2;
  const int dia = casilla / (2 * im.Horas());
  const int media = casilla % (2 * im.Horas()) + 2 * (comienzo - 1);
  if (media >= 2 * NumHoras || dia >= NumDias) return -1;
  return dia * 2 * NumHoras + media;
}

// A record whose abbreviation the earlier file already has adds only its map entry: the stored
// record keeps its own timetable and condition codes. The search stops at the records present on
// entry, so records of the same file are not matched with each other.
void TFusion::FundirEntidades(const std::vector<TEntidad>& origen, TEntidad* fichas, int& cuenta,
                              Mapa& mapa, int archivo, const TImagenDatos& im) {
  const int horasArchivo = im.Horas();
  const int antes = cuenta;
  const int desplazamiento = 2 * ((archivo == 1 ? Comienzo1 : Comienzo2) - 1);
  for (int i = 0; i < static_cast<int>(origen.size()); ++i) {
    const TEntidad& e = origen[i];
    int destino = PorAbrev(fichas, antes, e.ABREV);
    if (destino < 0) {
      destino = cuenta++;
      TEntidad& nueva = fichas[destino];
      // The Ocupacion already at this position in the table survives the copy; the file's value is
      // not taken.
      const std::uint32_t ocupacion = nueva.Ocupacion;
      nueva = e;
      nueva.Ocupacion = ocupacion;
      nueva.Indice = destino;
      std::memset(nueva.CuadroHorario, '.', kCasillas);
      // Rows change length as well as position. With 6 hours in the file, 8 in the merged day and
      // a start at 5, the first half hour of day 1 moves from 12 to 16 + 8 = 24. Half hours the
      // file does not cover keep the '.'.
      for (int d = 0; d < im.Dias() && d < NumDias; ++d)
        for (int j = 0; j < 2 * horasArchivo && desplazamiento + j < 2 * NumHoras; ++j)
          nueva.CuadroHorario[d * 2 * NumHoras + desplazamiento + j] =
              e.CuadroHorario[d * 2 * horasArchivo + j];
      // Condition codes follow the file's hours: the from and to boundaries of every code
      // but the band counts ("B") and the alternation request ("T@@@").
      for (int k = 0; k < 10; ++k) {
        char* c = nueva.CodigosPref + 4 * k;
        if (c[0] == '\0' || c[1] == '\0' || c[0] == 'T' || c[1] == 'B') continue;
        for (int b : {2, 3})
          c[b] = static_cast<char>('0' + std::min(c[b] - '0' + desplazamiento, 2 * NumHoras));
      }
    }
    mapa[destino][archivo - 1] = i;
  }
}

// File 1 keeps its numbers and marks them in [0]. A number of file 2 is kept unless [0] is marked;
// then it gets the first unmarked one from 1 up, which is marked in turn. If file 1 uses 1 and 2,
// number 2 of file 2 becomes 3, and a later 3 becomes 4. The answer is remembered, so repeated
// calls agree; with no number left it is kNinguno.
int TFusion::TraducirConexion(int numero, int archivo) {
  if (!ConexionValida(numero)) return numero;
  auto& m = MapaConexiones;
  if (archivo == 1) {
    m[numero][0] = numero;
    return numero;
  }
  if (m[numero][1] == -1) {
    m[numero][1] = numero;
    if (m[numero][0] == numero) {
      m[numero][1] = kNinguno;
      for (int k = 1; k < CapConexiones; ++k)
        if (m[k][0] == -1) {
          m[k][0] = k;
          m[numero][1] = k;
          break;
        }
    }
  }
  return m[numero][1];
}

void TFusion::FundirLineas(const TImagenDatos& im, int archivo) {
  const int antes = NumAsignaturas;
  const bool solapadas = archivo == 2 && HorasSolapadas();
  LineaFusionada_.assign(im.Lineas.size(), kNinguno);
  for (int i = 0; i < static_cast<int>(im.Lineas.size()); ++i) {
    TAsignatura a = im.Lineas[i];
    if (a.ASIG[0] == '\0') continue;
    // The indices stored in the file refer to its own tables, so each is found again from its code
    // in the merged ones.
    a.NombreAsig = BuscarNombreAsig(a.ASIG, -1);
    a.Actividad = a.ACTIV[0] ? BuscarNombreAsig(a.ACTIV, -1) : kNinguno;
    a.Grupo = Buscar(FichasGrupos, NumGrupos, a.GRUP);
    a.Profesor = Buscar(FichasProfesores, NumProfesores, a.PROF);
    a.Aula = Buscar(FichasAulas, NumAulas, a.AULA[0]);
    int duplicada = -1;
    // Only lines present before this file are compared, and only when the hours overlap. Name,
    // group, teacher and room must all agree; the activity is not compared.
    for (int k = 0; solapadas && k < antes && duplicada < 0; ++k) {
      const TAsignatura& b = Asignaturas[k];
      if (b.NombreAsig == a.NombreAsig && b.Grupo == a.Grupo && b.Profesor == a.Profesor &&
          b.Aula == a.Aula)
        duplicada = k;
    }
    if (duplicada >= 0) {
      // Its sessions go to the line it duplicates.
      LineaFusionada_[i] = duplicada;
      continue;
    }
    const int destino = NumAsignaturas++;
    a.Indice = destino;
    // Only lines that are kept reach this point, so a connection used solely by dropped lines has
    // no translation and FundirConexiones leaves it out.
    for (std::uint16_t* n : {&a.NCON, &a.NCONFLEX})
      if (*n < kNinguno) *n = static_cast<std::uint16_t>(TraducirConexion(*n, archivo));
    Asignaturas[destino] = a;
    MapaAsignaturas[destino][archivo - 1] = i;
    LineaFusionada_[i] = destino;
  }

  const bool duplicadaAsigProf = solapadas;
  auto resolverProfesores = [](std::int32_t* indices, const char (*codigos)[5]) {
    for (int k = 0; k < 10; ++k)
      indices[k] = codigos[k][0] ? Buscar(FichasProfesores, NumProfesores, codigos[k]) : kNinguno;
  };
  const int filasAntes = NumAsigProf;
  FilaAsigProfFusionada_.assign(im.FilasAsigProf.size(), kNinguno);
  for (int i = 0; i < static_cast<int>(im.FilasAsigProf.size()); ++i) {
    TAsigProf f = im.FilasAsigProf[i];
    if (f.ASIG[0] == '\0' || f.Indice == kNinguno) continue;
    f.NombreAsig = BuscarNombreAsig(f.ASIG, -1);
    resolverProfesores(f.Profesores, f.PR);
    int igual = -1;
    for (int k = 0; duplicadaAsigProf && k < filasAntes && igual < 0; ++k)
      if (AsigProfs[k].NombreAsig == f.NombreAsig && !std::strcmp(AsigProfs[k].NIVEL, f.NIVEL) &&
          !std::strcmp(AsigProfs[k].CURSO, f.CURSO))
        igual = k;
    if (igual < 0) {
      igual = NumAsigProf++;
      f.Indice = igual;
      AsigProfs[igual] = f;
    }
    // Recorded for repeated rows too, so that sessions pointing to a dropped row find the one that
    // stands for it. Department rows below need no such record, as no session field is translated
    // through them.
    FilaAsigProfFusionada_[i] = igual;
  }
  const int departAntes = NumAsigDepart;
  for (const TAsigDepart& origen : im.FilasAsigDepart) {
    TAsigDepart f = origen;
    if (f.ASIG[0] == '\0') continue;
    f.NombreAsig = BuscarNombreAsig(f.ASIG, -1);
    resolverProfesores(f.Profesores, f.PR);
    bool igual = false;
    for (int k = 0; duplicadaAsigProf && k < departAntes && !igual; ++k)
      igual = AsigDeparts[k].NombreAsig == f.NombreAsig && !std::strcmp(AsigDeparts[k].NIVEL, f.NIVEL) &&
              !std::strcmp(AsigDeparts[k].CURSO, f.CURSO);
    if (igual) continue;
    f.Indice = NumAsigDepart;
    AsigDeparts[NumAsigDepart++] = f;
  }
}

void TFusion::FundirConexiones(const TImagenDatos& im, int archivo) {
  const int ancho = UnidadesSemana();
  for (int c = 0; c < CapConexiones; ++c) {
    const TConexion& origen = im.Conexiones[c];
    // The second file's connections go to their new numbers; those no kept line uses stay
    // out, so that they never overwrite one of the first file.
    const int destino = archivo == 1 ? c : MapaConexiones[c][1];
    if (!ConexionValida(destino)) continue;
    TConexion& con = Conexiones[destino];
    // The references held under this number are released before a new matrix takes their place.
    LiberarReferencias(RefConexiones[destino]);
    con.Lista = con.Matriz = 0;
    con.Tipo = origen.Tipo;
    con.Filas = origen.Filas;
    con.Columnas = origen.Columnas;
    const std::vector<TCeldaConex>& celdas = im.Matrices[c];
    if (celdas.empty()) continue;
    const int filas = origen.Filas, columnas = origen.Columnas;
    // Rows start ancho cells apart but may copy one cell more, which the next row then overwrites.
    // The final + 1 holds that cell for the last row: with filas 2 and ancho 4 there are 13 cells,
    // and the last row fills 8 to 12.
    const long total = static_cast<long>(filas + 1) * ancho + 1;
    TCeldaConex* matriz = new (std::nothrow) TCeldaConex[total];
    if (!matriz) {
      // Without memory the connection stays with no cells and zero size, and the merge goes on.
      con.Filas = con.Columnas = 0;
      continue;
    }
    // The file's rows may be narrower than the merged week, so cells the copy does not reach need
    // a defined content.
    for (long k = 0; k < total; ++k) IniciarCeldaConex(matriz[k]);
    // A run never holds more cells than the merged week (the file's week is not wider).
    const int porFila = std::min(columnas + 1, ancho + 1);
    for (int r = 0; r <= filas; ++r)
      std::copy_n(celdas.begin() + static_cast<long>(r) * (columnas + 1), porFila,
                  matriz + static_cast<long>(r) * ancho);
    // RefConexiones now owns the matrix. Columnas becomes the merged width because the rows are
    // spaced by it.
    RefConexiones[destino].Matriz = matriz;
    con.Columnas = ancho;
  }
}

void TFusion::FundirSesiones(const TImagenDatos& im, int archivo) {
  // Position of this file's first session in the merged list: 0 for the first file, and the first
  // file's session count for the second.
  const int base = SesionesLeidas_;
  for (std::size_t i = 0; i < im.Sesiones.size(); ++i) {
    TSesion s = im.Sesiones[i];
    s.Casilla = MoverCasilla(s.Casilla, im, archivo);
    const int lineaArchivo = s.Asignatura;
    if (lineaArchivo >= 0 && lineaArchivo < kVarios) {
      s.Asignatura = lineaArchivo < static_cast<int>(LineaFusionada_.size())
                         ? LineaFusionada_[lineaArchivo] : kNinguno;
      if (s.Asignatura == kNinguno) s.Casilla = -1;  // its line was not taken: a filler
    }
    if (archivo == 2) {
      // File 1's connection numbers never change, so only file 2's sessions need this step.
      const TAsignatura* linea = s.Asignatura < kVarios ? &Asignaturas[s.Asignatura] : nullptr;
      for (auto [campo, deLinea] : {std::pair{&s.Conexion, linea ? linea->NCON : kNinguno},
                                    {&s.ConexionFlex, linea ? linea->NCONFLEX : kNinguno}}) {
        if (!ConexionValida(*campo)) continue;
        const int nuevo = MapaConexiones[*campo][1];
        // A session of a dropped duplicate line takes the connection of its new line.
        *campo = static_cast<std::uint16_t>(nuevo >= 0 ? nuevo : deLinea);
      }
    }
    // Links move by the same distance as the sessions they refer to.
    s.Enlace += base;
    s.NombreAsig = Traducir(MapaNombres, archivo, s.NombreAsig);
    for (std::int32_t* g : {&s.Grupo, &s.GrupoReasignado}) *g = Traducir(MapaGrupos, archivo, *g);
    for (std::int32_t* p : {&s.Profesor, &s.ProfesorReasignado, &s.ProfesorElegido, &s.ProfesorElegidoCopia})
      *p = Traducir(MapaProfesores, archivo, *p);
    for (std::int32_t* a : {&s.Aula, &s.AulaReasignada, &s.AulaElegida, &s.AulaElegidaCopia})
      *a = Traducir(MapaAulas, archivo, *a);
    if (s.FilaAsigProf >= 0 && s.FilaAsigProf < kVarios)
      s.FilaAsigProf = s.FilaAsigProf < static_cast<int>(FilaAsigProfFusionada_.size())
                           ? FilaAsigProfFusionada_[s.FilaAsigProf] : kNinguno;
    // A session of one unit lasts half an hour, so half hours must be on even if neither header
    // asks for them.
    if (s.Duracion == 1) UsarMediasHoras = 1;
    Sesiones[base + i] = s;
  }
  // Raised only after the loop, as base must stay fixed during it. The next file is checked
  // against this total and starts from it.
  SesionesLeidas_ += static_cast<int>(im.Sesiones.size());
}

void TFusion::FundirTextosLibres(const TImagenDatos& im, int archivo) {
  for (const TTextoLibre& origen : im.TextosLibres) {
    TTextoLibre t = origen;
    const int casilla = MoverCasilla(t.Casilla, im, archivo);
    // A text whose slot falls outside the merged day is still added, with slot -1.
    t.Casilla = static_cast<std::int16_t>(casilla);
    t.Profesor = Traducir(MapaProfesores, archivo, t.Profesor);
    t.Grupo = Traducir(MapaGrupos, archivo, t.Grupo);
    t.Aula = Traducir(MapaAulas, archivo, t.Aula);
    TextosLibres[NumTextosLibres++] = t;
  }
}

// The comments of teachers, groups and rooms of both files, by their merged entity. With
// archivo 0 the comments gathered are written into the model; an entity commented in both
// files keeps both texts, the first file's first.
void TFusion::FundirComentarios(const TImagenDatos& im, int archivo) {
  if (archivo == 0) {
    // Comments beyond the model's capacity are not written.
    for (std::size_t i = 0; i < Comentarios_.size() && i < static_cast<std::size_t>(CapComentarios); ++i)
      Comentarios[i] = Comentarios_[i];
    return;
  }
  for (const TComentario& c : im.Comentarios) {
    const Mapa* mapa = c.Tipo == 'P' ? &MapaProfesores : c.Tipo == 'G' ? &MapaGrupos
                     : c.Tipo == 'A' ? &MapaAulas : nullptr;
    // An entity of kVarios or above names no single record, so its comment is passed over, as is
    // an empty one or one of another type.
    if (!mapa || c.Entidad >= kVarios || c.Texto[0] == '\0') continue;
    TComentario nuevo = c;
    nuevo.Entidad = Traducir(*mapa, archivo, c.Entidad);
    if (nuevo.Entidad == kNinguno) continue;
    auto igual = std::find_if(Comentarios_.begin(), Comentarios_.end(), [&](const TComentario& x) {
      return x.Tipo == nuevo.Tipo && x.Entidad == nuevo.Entidad;
    });
    if (igual == Comentarios_.end()) {
      Comentarios_.push_back(nuevo);
    } else if (std::strcmp(igual->Texto, nuevo.Texto) != 0) {
      const std::size_t largo = std::strlen(igual->Texto);
      std::snprintf(igual->Texto + largo, sizeof igual->Texto - largo, " %s", nuevo.Texto);
    }
  }
}
