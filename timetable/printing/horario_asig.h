// The timetable of one subject: the working table horarioasig.dbf in the start folder (one
// row per hour or half hour, one memo per day with the placed sessions of the subject)
// and the report that lays it out.
#pragma once

#include <string>

#include "platform/dbase/dbase.h"
#include "platform/informe/informe.h"

// Deletes and rebuilds horarioasig.dbf for the subject name nombreAsig. Gives the greatest
// number of session lines in one cell, or -1 (nothing written) for an index that is not a
// subject name. Table errors reach the caller as plataforma::ErrorDbase.
int EscribirHorarioAsig(int nombreAsig);

class TFormHorarioPorAsig {
 public:
  // nombre: the subject's full name; lineas: the greatest line count of a cell. Opens the
  // table written by EscribirHorarioAsig.
  TFormHorarioPorAsig(const std::string& nombre, int lineas);
  ~TFormHorarioPorAsig();  // FormDestroy: closes the table
  TFormHorarioPorAsig(const TFormHorarioPorAsig&) = delete;
  TFormHorarioPorAsig& operator=(const TFormHorarioPorAsig&) = delete;

  plataforma::Tabla Table1;
  plataforma::informe::Informe QR;
  plataforma::informe::Banda* BandaTitulo = nullptr;
  plataforma::informe::Banda* BandaDetalle = nullptr;
  plataforma::informe::Etiqueta *LabelTitulo = nullptr, *LabelCentro = nullptr;
  std::vector<plataforma::informe::Etiqueta*> LabelsDia;   // one per day of the week
  std::vector<plataforma::informe::TextoDatos*> TextosDia;  // Hora, then one per day

 private:
  void FormCreate(const std::string& nombre, int lineas);
};
