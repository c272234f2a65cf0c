// Small pieces the list and timetable reports share: fixed-size model texts, the Arial
// fonts of the page headers and the common page header of the list reports.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "platform/informe/informe.h"

// A fixed-size text field of the model, up to its terminator.
template <std::size_t N>
std::string TextoCampo(const char (&campo)[N]) {
  return std::string(campo, strnlen(campo, N));
}

inline plataforma::Fuente FuenteArial(int tamano, bool negrita = false) {
  plataforma::Fuente f;
  f.tamano = tamano;
  f.negrita = negrita;
  return f;
}

// A column heading made of looked-up texts joined without separators; a null key is a
// text of its own.
struct TPiezaTitulo {
  const char* clave;
  const char* defecto;
};
std::string UnirTitulo(const std::vector<TPiezaTitulo>& piezas);

// Sets a column heading on its label, ancho pixels wide: a "~" breaks the line, and a
// line wider than the column takes a smaller font (down to 5 points), so that a heading
// never runs into the next one. The label's height follows its lines; returns it.
double AjustarTituloColumna(plataforma::informe::Etiqueta& etiqueta, const std::string& titulo, double ancho);

// The page header of a list report: a 75-pixel band ruled along its bottom with the
// title (bold), the school's name, the date and time and the product label, all Arial
// 8 pt; the detail band 20 pixels high. The report takes the list font.
struct TCabeceraListado {
  plataforma::informe::Banda* BandaTitulo = nullptr;
  plataforma::informe::Banda* BandaDetalle = nullptr;
  plataforma::informe::Etiqueta* LabelTitulo = nullptr;
  plataforma::informe::Etiqueta* LabelCentro = nullptr;
  plataforma::informe::DatoSistema* QRSysData1 = nullptr;
  plataforma::informe::Etiqueta* QRLabel7 = nullptr;
};
TCabeceraListado CrearCabeceraListado(plataforma::informe::Informe& QR, double topeTitulo);
