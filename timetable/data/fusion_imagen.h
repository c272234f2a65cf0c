// A data file read whole into memory for the merge of two data sets, checked as the
// reader checks a file it loads, without touching the model. Defined beside the reader
// (lector_datos.cpp), whose checks it shares.
#pragma once

#include <string>
#include <vector>

#include "timetable/model/modelo.h"
#include "timetable/data/datos.h"

struct TImagenDatos {
  char Firma[kLongFirma + 1] = {};
  int Cabecera[kEnterosCabecera] = {};  // the 30 header integers
  std::vector<TNombreAsig> Nombres;
  std::vector<TEntidad> Grupos, Profesores, Aulas;
  std::vector<TAsignatura> Lineas;
  std::vector<TAsigProf> FilasAsigProf;
  std::vector<TAsigDepart> FilasAsigDepart;
  std::vector<TConexion> Conexiones;  // the 1000 headers
  // The stored cells of each connection: rows + 1 runs of columns + 1 cells, one after
  // the other (empty when the file holds none).
  std::vector<std::vector<TCeldaConex>> Matrices;
  char ComentarioGeneral[kLongComentarioGeneral] = {};
  std::vector<TSesion> Sesiones;
  char ComentarioSolucion[kLongComentarioGeneral] = {};
  std::vector<TTextoLibre> TextosLibres;
  std::vector<TComentario> Comentarios;

  int Dias() const { return Cabecera[0]; }
  int Horas() const { return Cabecera[1]; }
  char Version() const { return Firma[8]; }
};

enum ResultadoImagen { ImagenLeida = 1, ImagenSinAbrir = 0, ImagenIncompatible = -1 };

// Reads a data file of version "M" or later (the records as they are now). Refuses a file
// that cannot be opened, has another signature or an older version, holds more records
// than the model's capacities or is short or inconsistent in any block.
ResultadoImagen LeerImagenDatos(const std::string& ruta, TImagenDatos& imagen);

// The reader's passes over the loaded model that the merge runs too.
void AjustarOpciones();     // room indices and the options the data imply
void AjustarOpcionesDatos();  // only the options the data imply
void PasoDepartamentos();   // the teachers' departments into the department table
void PasoTextosCelda();     // the free texts' lines into the cell-text table
