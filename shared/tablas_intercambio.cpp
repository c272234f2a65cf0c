/*
 * Describes the interchange tables as plain values and does the file work on them. A layout
 * function only builds a TTablaIntercambio, choosing the fields by converter, and touches no file;
 * CrearTablaIntercambio turns that value into files after removing the old ones. Field names are
 * cut by CampoDbf while a layout is built, so code that looks up a long name has to cut it the
 * same way. ExportadaEnMediasHoras reads DIASHORAST and SOLUC together to tell in which unit the
 * hours are numbered.
 */
#include "shared/tablas_intercambio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/rutas.h"

using plataforma::DefCampo;
using plataforma::DefIndice;
using plataforma::TipoCampo;

namespace {

// The name is cut here, so a layout already holds the name the file will have:
// Texto("ABREV_GESTION", 10) gives a field called ABREV_GEST.
DefCampo Texto(const char* nombre, int ancho) { return {CampoDbf(nombre), TipoCampo::String, ancho}; }
DefCampo Corto(const char* nombre) { return {CampoDbf(nombre), TipoCampo::SmallInt}; }
// Shares its name with the number parser further down; the parameters tell the two apart.
DefCampo Entero(const char* nombre) { return {CampoDbf(nombre), TipoCampo::Integer}; }
DefCampo Real(const char* nombre) { return {CampoDbf(nombre), TipoCampo::Float}; }
DefCampo Logico(const char* nombre) { return {CampoDbf(nombre), TipoCampo::Boolean}; }

}  // namespace

std::string CampoDbf(std::string_view nombre) { return std::string(nombre.substr(0, 10)); }

// Each name is cut on its own and the separators stay. After the last ';' p is npos and substr
// takes the whole rest, so a single name works too and an empty list gives an empty text.
std::string CamposDbf(std::string_view campos) {
  std::string lista;
  while (true) {
    std::size_t p = campos.find(';');
    lista += CampoDbf(campos.substr(0, p));
    if (p == std::string_view::npos) return lista;
    lista += ';';
    campos.remove_prefix(p + 1);
  }
}

namespace {

// Separates YEDRA and SÉNECA, whose tables carry key fields such as CLAVE, from PINCEL-Ekade,
// whose tables carry ABREV_GESTION or ASIG_GESTION instead.
bool ConClaves(TConvertidor c) { return c != TConvertidor::PEkade; }

}  // namespace

namespace TablasIntercambio {

TTablaIntercambio AsigNomT(TConvertidor c) {
  TTablaIntercambio t{"ASIGNOMT",
                      {Texto("COD", 4), Texto("CODLARGO", 8), Texto("NOMBRE", 40),
                       Texto("CODTAREA", 12), Logico("ESTAREA")},
                      {}};
  if (c == TConvertidor::PEkade) t.campos.push_back(Texto("ABREV_GESTION", 10));
  return t;
}

TTablaIntercambio AsigNomT2() {
  return {"ASIGNOMT2",
          {Texto("COD", 4), Texto("CODLARGO", 8), Texto("NOMBRE", 40), Texto("MATERIA", 20),
           Texto("OFERTAMATRI", 20), Texto("CODTAREA", 12), Logico("ESTAREA")},
          {}};
}

TTablaIntercambio ProfT(TConvertidor c) {
  TTablaIntercambio t{"PROFT", {Texto("ABREV", 4), Texto("NOMBRE", 40), Texto("DEPART", 40)}, {}};
  if (ConClaves(c)) {
    t.campos.push_back(Entero("DNI"));
    t.campos.push_back(Texto("X_EMPLEADO", 10));
    t.campos.push_back(Texto("F_TOMAPOS", 10));
  } else {
    // PINCEL-Ekade's own teacher code, whole, for the result: ABREV keeps 4 characters.
    t.campos.push_back(Texto("ABREV_GESTION", 20));
  }
  return t;
}

TTablaIntercambio AulaT(TConvertidor c) {
  return {"AULAT",
          {Texto("ABREV", 4), Texto("NOMBRE", 40), Texto("EDIFICIO", 1), Entero("MAXALUM"),
           ConClaves(c) ? Texto("DEPCENTRO", 10) : Texto("ABREV_GESTION", 20)},
          {}};
}

TTablaIntercambio CursosT(TConvertidor c) {
  return {"CURSOST",
          {Texto("ABREV", 3), Texto("TURNO", 1), Texto("NIVEL", 5), Texto("CURSO", 3),
           Texto("CLAVE", 10), Texto("ESTUD", c == TConvertidor::Seneca ? 60 : 40)},
          {}};
}

TTablaIntercambio GruposT(TConvertidor c) {
  TTablaIntercambio t{"GRUPOST",
                      {Texto("ABREV", 4), Texto("TURNO", 1), Texto("NIVEL", 5), Texto("CURSO", 3),
                       Texto("GRUPO", 2)},
                      {}};
  if (ConClaves(c)) {
    t.campos.push_back(Texto("CLAVE", 10));
    t.campos.push_back(Texto("CLAVECURSO", 10));
  }
  t.campos.push_back(Texto("DESCRIP", 40));
  if (!ConClaves(c)) t.campos.push_back(Texto("TUTOR", 4));
  // SÉNECA: the school-day plan the unit follows, when the school has several.
  if (c == TConvertidor::Seneca) t.campos.push_back(Texto("PLANTILLA", 20));
  return t;
}

TTablaIntercambio AsigT(TConvertidor c) {
  TTablaIntercambio t{"ASIGT",
                      {Texto("CASIG", 4), Texto("CPROF", 4), Texto("CGRUP", 4), Texto("CAULA", 4),
                       Texto("TURNO", 1), Texto("NIVEL", 5), Texto("CURSO", 3), Texto("GRUPO", 2),
                       Real("HORAS"), Texto("SESIONES", 20)},
                      {}};
  if (ConClaves(c)) {
    t.campos.push_back(Texto("CLAVE", 10));
    t.campos.push_back(Texto("CLAVECURSO", 10));
  }
  t.campos.push_back(Texto("CTAREA", 4));
  if (!ConClaves(c)) t.campos.push_back(Texto("ASIG_GESTION", 10));
  return t;
}

TTablaIntercambio DiasHorasT(TConvertidor c) {
  TTablaIntercambio t{"DIASHORAST",
                      {Texto("DIHO", 10), Texto("CODDIHO", 10), Texto("DIA", 20),
                       Texto("TEXTODIA", 20), Texto("HORA", 8),
                       Texto("TEXTOHOR", c == TConvertidor::Seneca ? 20 : 15), Texto("HORADESDE", 8),
                       Texto("HORAHASTA", 8), Texto("MINUTOS", 8)},
                      {}};
  if (c == TConvertidor::PEkade) {
    t.campos.push_back(Entero("SESION_ORDEN"));
    t.campos.push_back(Texto("PLANTILLA", 20));
  }
  // SÉNECA: the school-day plan of the slot, when the school has several.
  if (c == TConvertidor::Seneca) t.campos.push_back(Texto("PLANTILLA", 20));
  return t;
}

TTablaIntercambio DiasHorasT2() {
  // Starts from YEDRA's DIASHORAST, so a change there reaches the working copy too; only the name,
  // the last field and its index are added.
  TTablaIntercambio t = DiasHorasT(TConvertidor::Yedra);
  t.nombre = "DIASHORAST2";
  t.campos.push_back(Entero("ORDEN"));
  t.indices.push_back(DefIndice{"ORDEN", "ORDEN", false});
  return t;
}

TTablaIntercambio Periodos(TConvertidor c) {
  if (c == TConvertidor::Seneca)
    return {"PERIODOS", {Texto("CURSOANNO", 4), Texto("F_INICIO", 10), Texto("F_FIN", 10)}, {}};
  return {"PERIODOS",
          {Texto("CJORNADA", 10), Texto("JORNADA", 40), Texto("FECINI", 10), Texto("FECFIN", 10)},
          {}};
}

TTablaIntercambio CountSes() {
  return {"COUNTSES", {Texto("DURACION", 10), Entero("NSES")}, {DefIndice{"NSES", "NSES", false}}};
}

// DIA is a whole number, but HORA and SESIONES are real because a solution may hold half hours
// (HORA 1.5, SESIONES 0.5). GRUPO has 1 character here and 2 in GRUPOST and ASIGT.
TTablaIntercambio Soluc() {
  return {"SOLUC",
          {Texto("ASIG", 4), Texto("PROF", 4), Texto("CODGRUPO", 4), Texto("TURNO", 1),
           Texto("NIVEL", 5), Texto("CURSO", 3), Texto("GRUPO", 1), Texto("AULA", 4),
           Texto("TAREA", 4), Corto("DIA"), Real("HORA"), Real("SESIONES")},
          {DefIndice{"ASIG", "ASIG", false}, DefIndice{"PROF", "PROF", false}}};
}

}  // namespace TablasIntercambio

void BorrarTablaIntercambio(std::string_view nombre, std::string_view carpeta) {
  std::string base = plataforma::UnirRuta(carpeta, nombre);
  // The index file goes with its table: one left behind would describe rows that are gone.
  plataforma::BorrarArchivo(base + ".DBF");
  plataforma::BorrarArchivo(base + ".MDX");
}

void CrearTablaIntercambio(const TTablaIntercambio& tabla, std::string_view carpeta) {
  BorrarTablaIntercambio(tabla.nombre, carpeta);
  plataforma::CrearTabla(carpeta, tabla.nombre, tabla.campos, tabla.indices);
}

bool ExisteTablaIntercambio(std::string_view nombre, std::string_view carpeta) {
  return plataforma::ExisteArchivo(plataforma::UnirRuta(carpeta, nombre) + ".DBF");
}

namespace {

// A whole number with blanks around it allowed.
bool Entero(const std::string& texto, int& valor) {
  const std::size_t i = texto.find_first_not_of(' '), f = texto.find_last_not_of(' ');
  if (i == std::string::npos) return false;
  const char *desde = texto.data() + i, *hasta = texto.data() + f + 1;
  // from_chars takes no leading '+', so one is stepped over: " +12 " gives 12. It has to stop
  // right after the last character that is not a blank, so "12a" and "1 2" fail, as does a number
  // too large for int. After a false result valor may have changed.
  auto [fin, error] = std::from_chars(desde + (*desde == '+'), hasta, valor);
  return error == std::errc() && fin == hasta;
}

}  // namespace

// Example: a school of 6 hours exported in half hours has HORA 1 to 12, so horas is 12 and its
// half is 6. Rows 7 to 12 must carry no key, placed sessions must start within hour 6, and at
// least one of them must have SESIONES 0.5.
bool ExportadaEnMediasHoras(std::string_view carpeta) {
  if (!ExisteTablaIntercambio("DIASHORAST", carpeta) || !ExisteTablaIntercambio("SOLUC", carpeta)) return false;
  const std::string base(carpeta);
  int horas = 0;
  // Kept for a second pass, because the half to compare with is known only after the highest hour
  // has been read.
  std::vector<std::pair<int, bool>> filas;  // the hour of each row, and whether it has a slot key
  {
    plataforma::Tabla t(base, "DIASHORAST");
    t.Open();
    const plataforma::Campo* clave = t.FindField("CODDIHO");
    for (t.First(); !t.Eof(); t.Next()) {
      // The rows whose hours label Tempox's (a day that is no number names nothing).
      int d = 0, h = 0;
      const std::string dia = t.FieldByName("DIA").AsString();
      if ((dia.find_first_not_of(' ') == std::string::npos || Entero(dia, d)) &&
          Entero(t.FieldByName("HORA").AsString(), h)) {
        horas = std::max(horas, h);
        filas.emplace_back(h, clave && !clave->AsString().empty());
      }
    }
  }
  // Doubled hours give an even number; this also turns away a table with no usable row, where
  // horas is still 0.
  if (horas < 2 || horas % 2 != 0) return false;
  for (const auto& [h, conClave] : filas)
    if (h > horas / 2 && conClave) return false;
  plataforma::Tabla soluc(base, "SOLUC");
  soluc.Open();
  plataforma::Campo *dia = soluc.FindField("DIA"), *hora = soluc.FindField("HORA"),
                    *unidad = soluc.FindField("SESIONES");
  if (!dia || !hora || !unidad) return false;
  bool medias = false;
  for (soluc.First(); !soluc.Eof(); soluc.Next()) {
    if (dia->IsNull() || dia->AsInteger() <= 0) continue;  // a session without a place
    // trunc lets the second half of the last hour pass: when horas is 12, 6.5 counts as hour 6,
    // while 7 is too late.
    if (std::trunc(hora->AsFloat()) > horas / 2) return false;
    // 0.5 is exact in binary, so == is reliable. Without a placed session of half an hour the
    // answer stays false, also for an empty SOLUC.
    medias = medias || unidad->AsFloat() == 0.5;
  }
  return medias;
}
