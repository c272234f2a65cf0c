// The surroundings of a converter test: a drive root with its TTEMP (the interchange
// folder), a program folder, and reading a table back as rows of field texts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/dbase/dbase.h"
#include "platform/tests/carpeta_temporal.h"
#include "shared/tablas_intercambio.h"

namespace pruebas_conversor {

using Fila = std::map<std::string, std::string>;

// Every row of a table, in table order: field name -> AsString().
inline std::vector<Fila> Filas(const std::string& carpeta, const std::string& tabla) {
  plataforma::Tabla t(carpeta, tabla);
  t.Open();
  std::vector<Fila> filas;
  for (t.First(); !t.Eof(); t.Next()) {
    Fila f;
    for (int i = 0; i < t.FieldCount(); ++i) f[t.Fields(i).FieldName()] = t.Fields(i).AsString();
    filas.push_back(f);
  }
  return filas;
}
inline std::vector<Fila> Filas(const std::string& tabla) { return Filas(CarpetaIntercambio, tabla); }

// One field of every row.
inline std::vector<std::string> Columna(const std::vector<Fila>& filas, const char* campo) {
  std::vector<std::string> v;
  for (const Fila& f : filas) v.push_back(f.at(campo));
  return v;
}

// One row of Tempox's solution table.
struct SesionSoluc {
  const char* prof;
  const char* asig;
  const char* grupo;
  const char* aula;
  const char* tarea;
  int dia;
  double hora;
};

// Creates C:\TTEMP\SOLUC with these rows, as Tempox's export does.
inline void EscribirSoluc(const std::vector<SesionSoluc>& sesiones) {
  CrearTablaIntercambio(TablasIntercambio::Soluc());
  plataforma::Tabla soluc(CarpetaIntercambio, "SOLUC");
  soluc.Open();
  for (const SesionSoluc& s : sesiones) {
    soluc.Append();
    soluc.FieldByName("PROF").SetAsString(s.prof);
    soluc.FieldByName("ASIG").SetAsString(s.asig);
    soluc.FieldByName("CODGRUPO").SetAsString(s.grupo);
    soluc.FieldByName("AULA").SetAsString(s.aula);
    soluc.FieldByName("TAREA").SetAsString(s.tarea);
    soluc.FieldByName("DIA").SetAsInteger(s.dia);
    soluc.FieldByName("HORA").SetAsFloat(s.hora);
    soluc.Post();
  }
}

// DIASHORAST and SOLUC as Tempox's export in half hours leaves them for day 1, given each half
// hour's times in order: the converter's rows of the whole hours get the first half hours'
// times (keeping their keys), the later half hours are appended, and every unit of SOLUC is
// half an hour.
inline void ExportadaEnMediasHoras(const std::vector<std::pair<const char*, const char*>>& medias) {
  {
    plataforma::Tabla t(CarpetaIntercambio, "DIASHORAST");
    t.Open();
    int horas = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      const int h = t.FieldByName("HORA").AsInteger();
      if (t.FieldByName("DIA").AsString() != "1" || h < 1 || h > static_cast<int>(medias.size())) continue;
      horas = std::max(horas, h);
      t.Edit();
      t.FieldByName("HORADESDE").SetAsString(medias[h - 1].first);
      t.FieldByName("HORAHASTA").SetAsString(medias[h - 1].second);
      t.Post();
    }
    for (int h = horas + 1; h <= static_cast<int>(medias.size()); ++h) {
      t.Append();
      t.FieldByName("DIA").SetAsString("1");
      t.FieldByName("HORA").SetAsString(std::to_string(h));
      t.FieldByName("DIHO").SetAsString("1" + std::to_string(h));
      t.FieldByName("HORADESDE").SetAsString(medias[h - 1].first);
      t.FieldByName("HORAHASTA").SetAsString(medias[h - 1].second);
      t.Post();
    }
  }
  plataforma::Tabla soluc(CarpetaIntercambio, "SOLUC");
  soluc.Open();
  for (soluc.First(); !soluc.Eof(); soluc.Next()) {
    soluc.Edit();
    soluc.FieldByName("SESIONES").SetAsFloat(0.5);
    soluc.Post();
  }
}

// The `dato` children of a result group as "nombre_dato=text".
inline std::vector<std::string> Datos(pugi::xml_node grupo) {
  std::vector<std::string> v;
  for (pugi::xml_node d : grupo.children("dato"))
    v.push_back(std::string(d.attribute("nombre_dato").value()) + "=" + d.text().get());
  return v;
}

// What a folder holds: every entry by name, a file with its bytes, a folder as "<carpeta>".
inline std::map<std::string, std::string> Contenido(const std::filesystem::path& carpeta) {
  std::map<std::string, std::string> contenido;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) {
    std::ifstream f(e.path(), std::ios::binary);
    contenido[e.path().filename().string()] =
        e.is_directory() ? "<carpeta>" : std::string(std::istreambuf_iterator<char>(f), {});
  }
  return contenido;
}

// What another XML reader (python's xml.etree) says of a file: empty when it reads it
// whole, else its complaint.
inline std::string QuejaDeOtroLector(const std::string& archivo) {
  std::string orden = "/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' '";
  for (char c : archivo) orden += c == '\'' ? std::string("'\\''") : std::string(1, c);
  orden += "' 2>&1";
  std::string salida;
  FILE* tubo = ::popen(orden.c_str(), "r");
  if (!tubo) return "no se puede ejecutar python3";
  char trozo[4096];
  std::size_t n;
  while ((n = std::fread(trozo, 1, sizeof trozo, tubo)) > 0) salida.append(trozo, n);
  const int estado = ::pclose(tubo);
  return estado == 0 ? std::string() : (salida.empty() ? std::string("python3 falló") : salida);
}

class EntornoConversor : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(raiz_.Ruta() / "unidad" / "TTEMP");
    std::filesystem::create_directories(raiz_.Ruta() / "programa");
    ::setenv("TEMPOX_UNIDAD", (raiz_.Ruta() / "unidad").c_str(), 1);
  }
  std::filesystem::path Ttemp(const char* nombre = "") const { return raiz_.Ruta() / "unidad" / "TTEMP" / nombre; }
  // The program folder as the converters see it (with its trailing separator).
  std::string Programa() const { return (raiz_.Ruta() / "programa").string() + "/"; }
  std::string Ejecutable() const { return Programa() + "TransTempoxYedra"; }
  std::string Archivo(const char* nombre) const { return (raiz_.Ruta() / nombre).string(); }

  plataforma::pruebas::CarpetaTemporal raiz_;
};

}  // namespace pruebas_conversor
