// Merging two data files into one data set whose day holds the hours of both: the second
// file's records are appended to the first's, subject names, groups, teachers and rooms
// matched by abbreviation, every slot moved to the hours chosen for its file and clashing
// connections of the second file renumbered.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "timetable/model/modelo.h"
#include "timetable/data/fusion_imagen.h"

// 1 when the file opens and its header is that of a data file of version "I" or later
// (horasLeidas gets its hours a day), else 0 with a message. Nothing loaded changes.
int ComprobarCabeceraFusion(const std::string& ruta, int& horasLeidas);

class TFusion {
 public:
  using Mapa = std::vector<std::array<int, 2>>;  // per merged record: its index in file 1, 2

  // Hours a day of each file and the hour of the combined day where each begins (1-based).
  int Horas1 = 0, Horas2 = 0, Comienzo1 = 0, Comienzo2 = 0;
  int ComienzoComb = 0, FinalComb = 0;  // first and last hour of the combined day
  int ArchivosComprobados = 0;

  Mapa MapaNombres, MapaGrupos, MapaProfesores, MapaAulas, MapaAsignaturas;
  // Connection numbers: [0] taken by file 1 (or handed to file 2), [1] file 2's translation.
  Mapa MapaConexiones;

  // ComienzoComb and FinalComb from the starts and hours.
  void CalcularCombinado();

  // Reads both files and merges them into the model. A file the merge cannot read is
  // refused before anything changes (0, model as it was, HayDatos untouched). Otherwise
  // the model is emptied and the general parameters reset; a merge that then fails
  // leaves the model empty with HayDatos and HaySolucion clear. 1 merged.
  int Fundir(const std::string& ruta1, const std::string& ruta2);

  // Appends one read file (1 or 2) to the model. 1 done; 0 a capacity was exceeded.
  int LeerDatosFusion(const TImagenDatos& imagen, int archivo);

  // Puts every placed session back on the timetable, chain by chain from the last.
  void ColocarSesiones();

 private:
  void Reiniciar();
  void CombinarParametros(const TImagenDatos& im, int archivo);
  int Traducir(const Mapa& mapa, int archivo, int indice);
  void FundirEntidades(const std::vector<TEntidad>& origen, TEntidad* fichas, int& cuenta,
                       Mapa& mapa, int archivo, const TImagenDatos& im);
  void FundirLineas(const TImagenDatos& im, int archivo);
  int TraducirConexion(int numero, int archivo);
  void FundirConexiones(const TImagenDatos& im, int archivo);
  void FundirSesiones(const TImagenDatos& im, int archivo);
  void FundirTextosLibres(const TImagenDatos& im, int archivo);
  void FundirComentarios(const TImagenDatos& im, int archivo);
  int MoverCasilla(int casilla, const TImagenDatos& im, int archivo) const;
  bool HorasSolapadas() const;

  int Cortes_[10] = {};
  int SesionesLeidas_ = 0;
  // Per file: its lines and teacher–subject rows into merged indices (a dropped duplicate
  // line gives the line it duplicates).
  std::vector<int> LineaFusionada_, FilaAsigProfFusionada_;
  std::vector<TComentario> Comentarios_;
  // The maps turned around (file index to merged index), built on first use per file;
  // valid once the file's names and entities are in.
  std::map<const Mapa*, std::vector<int>> Directos_;
  int DirectosArchivo_ = 0;
};
