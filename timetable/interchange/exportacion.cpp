#include "timetable/interchange/exportacion.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/estado.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "shared/archivos.h"
#include "shared/provisional_intercambio.h"
#include "timetable/interchange/importacion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/modulo.h"

using plataforma::Tabla;
using plataforma::Valor;

namespace {

// A fixed text field of a model record, up to its first NUL.
template <std::size_t N>
std::string Cadena(const char (&texto)[N]) {
  return std::string(texto, strnlen(texto, N));
}

std::string Texto(Tabla& t, const char* campo) { return t.FieldByName(campo).AsString(); }
void Poner(Tabla& t, const char* campo, const Valor& valor) { t.FieldByName(campo).SetValue(valor); }

bool Existe(const std::string& carpeta, const char* tabla) {
  return plataforma::ExisteArchivo(plataforma::UnirRuta(carpeta, std::string(tabla) + ".DBF"));
}

// The first candidate below 29998 of a session's entity, or -1.
int Primero(std::initializer_list<int> candidatos, int capacidad) {
  for (int i : candidatos)
    if (i >= 0 && i < kVarios) return i < capacidad ? i : -1;
  return -1;
}

// Rows of the working table whose code the interchange table lacks are appended to it.
struct TCopiaCampo {
  const char* intercambio;
  const char* trabajo;
};
void AnadirQueFalten(const char* intercambio, const char* trabajo, const char* codigoIntercambio,
                     const char* codigoTrabajo, std::initializer_list<TCopiaCampo> campos,
                     bool sinIndeterminado) {
  if (!Existe(kCarpetaTtemp, intercambio)) return;
  Tabla i(kCarpetaTtemp, intercambio), t("Tempox", trabajo);
  i.Open();
  t.Open();
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string codigo = Texto(t, codigoTrabajo);
    if (sinIndeterminado && codigo == "*") continue;
    bool esta = false;
    for (i.First(); !i.Eof() && !esta; i.Next()) esta = Texto(i, codigoIntercambio) == codigo;
    if (esta) continue;
    i.Append();
    for (const TCopiaCampo& c : campos) Poner(i, c.intercambio, Texto(t, c.trabajo));
    i.Post();
  }
}

// Minutes since midnight of a time "H:MM" or "H:MM:SS"; -1 when it is not a valid time.
int MinutosDelDia(const std::string& texto) {
  int h = 0, m = 0, s = 0, leidos = 0;
  char resto = 0;
  const int n = std::sscanf(texto.c_str(), "%d:%d%n:%d%n", &h, &m, &leidos, &s, &leidos);
  if (n < 2 || std::sscanf(texto.c_str() + leidos, " %c", &resto) == 1) return -1;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return -1;
  return h * 60 + m;
}

// A time of day "H:MM" takes its leading 0. A start that is no such time (SÉNECA keeps its
// own numeric texts, 0480) is written back as it came: a 0 in front would change it.
std::string DosDigitos(const std::string& hora) {
  return hora.size() < 5 && MinutosDelDia(hora) >= 0 ? "0" + hora : hora;
}

std::string ConLongitud(const char* texto, int longitud, int capacidad) {
  return std::string(texto, std::min(longitud, capacidad));
}

void ActualizarDiasHoras() {
  if (!Existe(kCarpetaTtemp, "DiasHorast")) return;
  Tabla t(kCarpetaTtemp, "DiasHorast");
  t.Open();
  const bool conTextoHora = t.FindField("TEXTOHOR") != nullptr;
  const int paso = UsarMediasHoras ? 1 : 2;
  for (int d = 0; d < NumDias && d < 7; ++d) {
    for (int k = 0; k < 2 * NumHoras && k < kEtiquetasHoras; k += paso) {
      const std::string dia = std::to_string(d + 1), hora = std::to_string(k / paso + 1);
      const TEtiquetaHora& e = EtiquetasHoras[k];
      const std::string inicio = ConLongitud(e.Inicio, e.LongInicio, sizeof e.Inicio);
      const std::string duracion = ConLongitud(e.Duracion, e.LongDuracion, sizeof e.Duracion);
      const std::string fin = HoraFinal(inicio, duracion);
      bool encontrada = false;
      for (t.First(); !t.Eof(); t.Next()) {
        if (Texto(t, "DIA") != dia || Texto(t, "HORA") != hora) continue;
        encontrada = true;
        t.Edit();
        Poner(t, "TEXTODIA", NombresDias[d]);
        if (conTextoHora) Poner(t, "TEXTOHOR", Cadena(e.Etiqueta));
        Poner(t, "HORADESDE", DosDigitos(inicio));
        if (!fin.empty()) Poner(t, "HORAHASTA", DosDigitos(fin));
        Poner(t, "MINUTOS", duracion);
        t.Post();
      }
      if (encontrada) continue;
      t.Append();
      Poner(t, "DIA", dia);
      Poner(t, "HORA", hora);
      Poner(t, "DIHO", dia + hora);
      Poner(t, "TEXTODIA", NombresDias[d]);
      Poner(t, "HORADESDE", inicio);
      if (!fin.empty()) Poner(t, "HORAHASTA", fin);
      Poner(t, "MINUTOS", duracion);
      t.Post();
    }
  }
}

}  // namespace

std::string HoraFinal(const std::string& inicio, const std::string& duracion) {
  const int comienzo = MinutosDelDia(inicio);
  if (comienzo <= 0) return {};
  // A label without a duration has no end time; a duration that is no number is an error.
  if (duracion.find_first_not_of(' ') == std::string::npos) return {};
  const double minutos = Valor(duracion).Numero();
  const long total = static_cast<long>(std::floor(comienzo + minutos));
  const long delDia = ((total % 1440) + 1440) % 1440;
  char texto[16];
  std::snprintf(texto, sizeof texto, "%ld:%02ld", delDia / 60, delDia % 60);
  return texto;
}

void LlenarSoluc(Tabla& soluc, bool conTarea) {
  const int casillasDia = 2 * NumHoras;
  for (int s = 0; s <= UltimaSesion; ++s) {
    const TSesion* sesion = ObtenerSesion(s);
    if (!sesion || sesion->Asignatura == kNinguno) continue;
    soluc.Append();
    if (sesion->NombreAsig >= 0 && sesion->NombreAsig < CapNombresAsig)
      Poner(soluc, "ASIG", NombresAsig[sesion->NombreAsig].ABREV);
    const int p = Primero({sesion->ProfesorReasignado, sesion->Profesor, sesion->ProfesorElegido}, CapProfesores);
    if (p >= 0) Poner(soluc, "PROF", FichasProfesores[p].ABREV);
    const int g = Primero({sesion->GrupoReasignado, sesion->Grupo}, CapGrupos);
    if (g >= 0) {
      const TEntidad& grupo = FichasGrupos[g];
      Poner(soluc, "CODGRUPO", grupo.ABREV);
      Poner(soluc, "TURNO", Cadena(grupo.G.TURNO));
      Poner(soluc, "NIVEL", Cadena(grupo.G.NIVEL));
      Poner(soluc, "CURSO", Cadena(grupo.G.CURSO));
      Poner(soluc, "GRUPO", Cadena(grupo.G.GRUPO));
    }
    const int a = Primero({sesion->AulaReasignada, sesion->Aula, sesion->AulaElegida}, CapAulas);
    if (a >= 0) Poner(soluc, "AULA", FichasAulas[a].ABREV);
    if (conTarea) {
      if (const TAsignatura* linea = ObtenerAsignatura(sesion->Asignatura))
        Poner(soluc, "TAREA", Cadena(linea->ACTIV));
    }
    const bool colocada = sesion->Casilla >= 0 && casillasDia > 0;
    Poner(soluc, "DIA", colocada ? sesion->Casilla / casillasDia + 1 : 0);
    Poner(soluc, "HORA", colocada ? ((sesion->Casilla % casillasDia) + 2) * 0.5 : 0.0);
    Poner(soluc, "SESIONES", sesion->Duracion * 0.5);
    soluc.Post();
  }
}

int Exportar() {
  plataforma::Ocupado ocupado;
  const std::string destino = plataforma::UnirRuta(CarpetaInicio, "Export");
  plataforma::CrearCarpeta(destino);
  static const char* const kTablas[] = {"nomasg", "prof", "grup", "aula", "asig", "soluc"};
  for (const char* extension : {".dbf", ".mdx"}) {
    for (const plataforma::EntradaCarpeta& e : plataforma::ListarCarpeta(CarpetaInicio, std::string("*") + extension)) {
      for (const char* tabla : kTablas) {
        if (!plataforma::IgualesSinCaso(e.nombre, std::string(tabla) + extension)) continue;
        CopiarArchivo(plataforma::UnirRuta(destino, e.nombre), plataforma::UnirRuta(CarpetaInicio, e.nombre));
      }
    }
  }
  // The undetermined teacher and room are Tempox's own; the copies go without them.
  for (const char* tabla : {"prof", "aula"}) {
    if (!Existe(destino, tabla)) continue;
    Tabla t(destino, tabla);
    t.Open();
    while (t.Locate("ABREV", {Valor("*")})) t.Delete();
  }
  if (Existe(destino, "Soluc")) {
    plataforma::VaciarTabla(destino, "Soluc");
    Tabla soluc(destino, "Soluc");
    soluc.Open();
    LlenarSoluc(soluc, false);
  }
  return 1;
}

int Exportar2() {
  plataforma::Ocupado ocupado;
  // The interchange folder goes from its old tables to the updated ones in one step: a
  // converter, or any other reader, never finds half of them updated, and an error or an
  // ended program leaves it as it was.
  TIntercambioProvisional provisional;
  AnadirQueFalten("AsigNomt", "NOMASG", "COD", "ABREV",
                  {{"NOMBRE", "NOMBRE"}, {"COD", "ABREV"}, {"CODLARGO", "ABREV8"}}, false);
  AnadirQueFalten("GRUPOST", "GRUP", "ABREV", "ABREV",
                  {{"ABREV", "ABREV"}, {"TURNO", "TURNO"}, {"NIVEL", "NIVEL"}, {"CURSO", "CURSO"}, {"GRUPO", "GRUPO"}},
                  false);
  AnadirQueFalten("proft", "PROF", "ABREV", "ABREV", {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"DEPART", "DEPART"}},
                  true);
  AnadirQueFalten("AULAT", "AULA", "ABREV", "ABREV",
                  {{"ABREV", "ABREV"}, {"NOMBRE", "NOMBRE"}, {"EDIFICIO", "EDIFICIO"}}, true);

  // The interchange copy of the solution takes the working table's layout and index; without
  // the interchange folder there is nowhere to write it.
  if (plataforma::ExisteCarpeta(kCarpetaTtemp) && Existe(CarpetaInicio, "soluc")) {
    CopiarArchivo(plataforma::UnirRuta(kCarpetaTtemp, "SOLUC.DBF"), plataforma::UnirRuta(CarpetaInicio, "SOLUC.DBF"));
    const std::string indice = plataforma::UnirRuta(CarpetaInicio, "SOLUC.MDX");
    if (plataforma::ExisteArchivo(indice)) CopiarArchivo(plataforma::UnirRuta(kCarpetaTtemp, "SOLUC.MDX"), indice);
    plataforma::VaciarTabla(kCarpetaTtemp, "Soluc");
    Tabla soluc(kCarpetaTtemp, "Soluc");
    soluc.Open();
    LlenarSoluc(soluc, true);
  }
  ActualizarDiasHoras();
  provisional.Confirmar();
  return 1;
}
