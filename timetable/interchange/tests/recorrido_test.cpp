// A school's whole road through Tempox, for each school-administration system: the
// converter's export direction on an export written here, Tempox's import through the
// import wizard, the teachers, rooms and optional subjects given as a user gives them in
// the lines tab, the checks, a generation at power 6, Tempox's export through the export
// command, and the converter's result direction, whose file must hold every placed session
// with its day, time slot, teacher, group and room. Each system comes with an export that
// lists its activities and one that lists none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <pugixml.hpp>

#include "converters/common/dialecto.h"
#include "converters/common/servicio.h"
#include "converters/common/tests/entorno_conversor.h"
#include "converters/ekade/exportacion.h"
#include "converters/seneca/exportacion.h"
#include "converters/yedra/exportacion.h"
#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "shared/tablas_intercambio.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/criterios.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/motor.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/interchange/gui/asistentes.h"
#include "timetable/interchange/gui/importar.h"
#include "timetable/interchange/tests/generar_prueba.h"
#include "timetable/interchange/tests/parametros_prueba.h"
#include "timetable/model/modelo.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/tables/modulo.h"

namespace fs = std::filesystem;
using Mapa = std::map<std::string, std::string>;

namespace {

// What the user gives the imported lines, and what the system knows each entity by. Codes
// are Tempox's, as the converter wrote them (CP1252); keys are the system's.
struct Escuela {
  const char* sistema = "";
  Mapa profesorDeMateria;  // subject -> teacher
  Mapa aulaDeMateria;      // subject -> room; the others go to the group's room
  Mapa aulaDeGrupo;
  std::set<std::string> optativas;  // taught together, one connection per course
  // The result's keys.
  Mapa claveProfesor, claveGrupo, claveAula;
  // Hour h -> the slot: its key, start and end (YEDRA, SÉNECA) or its start and end.
  std::vector<std::string> tramos;
  const char* actividad = "";  // of every line
  // Hour h of Tempox as the import labels it: its label and start (when the system names them).
  std::vector<std::string> etiquetas;
  // Non-teaching activities the user adds in the lines tab when the export lists them: the
  // activity's code (the line's subject and activity), its group, teacher and room.
  struct Actividad {
    const char *codigo, *grupo, *profesor, *aula;
  };
  std::vector<Actividad> actividades;
  int grupos = 4;  // as Tempox imports them
  // SÉNECA: the course check's answers (offer -> level and course; by default ESO, 1º for
  // 6101 and 2º otherwise) and the notices the export must give.
  Mapa nivelDeOferta, cursoDeOferta;
  std::vector<std::string> avisos = {"Religión Católica (oferta 6199)"};
  // The subject keys a class goes back under: each group's course offers in order, and each
  // offer's keys by subject code. Empty: not compared (the file must still give one).
  std::map<std::string, std::vector<std::string>> ofertasDeGrupo;
  std::map<std::string, Mapa> materiaDeOferta;
  // The slots each unit's classes may take (its school-day plan); empty: any.
  std::map<std::string, std::set<std::string>> tramosDeUnidad;
  int profesores = 0;  // how many teachers Tempox must have; 0: at least those of claveProfesor
};

Escuela Yedra() {
  Escuela e;
  e.sistema = "YEDRA";
  e.profesorDeMateria = {{"MAT", "GLA"}, {"LCL", "GLA1"}, {"ING", "MSE"}, {"GH", "RPC"},  {"BG", "NGL"},
                         {"FQ", "NGL"},  {"EF", "ODJ"},   {"MUS", "CVM"}, {"EPV", "RLP"}, {"TEC", "RLP"},
                         {"FRA", "HMS"}, {"CC", "IPL"}};
  e.aulaDeMateria = {{"BG", "7110"},  {"FQ", "7110"},  {"EF", "7120"}, {"MUS", "7130"},
                     {"TEC", "7140"}, {"FRA", "7150"}, {"CC", "7160"}};
  e.aulaDeGrupo = {{"1ºES", "7101"}, {"1ºE1", "7102"}, {"2ºES", "7103"}, {"2ºE1", "7104"}};
  e.optativas = {"FRA", "CC"};
  e.claveProfesor = {{"GLA", "80101"}, {"GLA1", "80102"}, {"MSE", "80103"}, {"RPC", "80104"}, {"NGL", "80105"},
                     {"ODJ", "80106"}, {"CVM", "80107"},  {"RLP", "80108"}, {"HMS", "80109"}, {"IPL", "80110"}};
  e.claveGrupo = {{"1ºES", "5501"}, {"1ºE1", "5502"}, {"2ºES", "5503"}, {"2ºE1", "5504"}};
  for (const char* a : {"7101", "7102", "7103", "7104", "7110", "7120", "7130", "7140", "7150", "7160"})
    e.claveAula[a] = a;
  e.tramos = {"901 495-550", "902 550-605", "903 605-660", "904 690-745", "905 745-800", "906 800-855"};
  e.actividad = "513";
  return e;
}

// A SÉNECA export in the system's own order of data groups and values: the break listed
// among the time slots, which come out of time order; the unit 2ºB under two course offers,
// whose common subjects it takes once; two room keys ending alike; a teacher without a
// second surname; a subject of an offer the school's courses do not list.
Escuela Seneca() {
  Escuela e;
  e.sistema = "SENECA";
  e.profesorDeMateria = {{"Mate", "GLA"}, {"LCL", "GLA1"}, {"PLEI", "MSE"}, {"GH", "RPC"},
                         {"BG", "NGL"},   {"EF", "ODJ"},   {"FQ", "GLA2"},  {"Tecn", "DR"},
                         {"SLEF", "HMS"}, {"CC", "IPL"},   {"Músi", "CVM"}, {"EPVA", "RLP"}};
  // FQ in the annex's laboratory, whose key ends like the other one's: 0110 is taken.
  e.aulaDeMateria = {{"BG", "0110"},   {"FQ", "0111"},   {"EF", "0120"}, {"Músi", "0130"},
                     {"Tecn", "0140"}, {"SLEF", "0150"}, {"CC", "0101"}, {"EPVA", "0160"}};
  e.aulaDeGrupo = {{"ES1A", "0101"}, {"ES1B", "0102"}, {"ES2A", "0103"}, {"ES2B", "0104"}};
  e.optativas = {"SLEF", "CC", "Músi", "EPVA"};
  e.claveProfesor = {{"GLA", "1170301"}, {"GLA1", "1170302"}, {"MSE", "1170303"}, {"RPC", "1170304"},
                     {"NGL", "1170305"}, {"ODJ", "1170306"},  {"CVM", "1170307"}, {"RLP", "1170308"},
                     {"HMS", "1170309"}, {"IPL", "1170310"},  {"GLA2", "1170311"}, {"DR", "1170312"}};
  e.claveGrupo = {{"ES1A", "88001"}, {"ES1B", "88002"}, {"ES2A", "88003"}, {"ES2B", "88004"}};
  for (const char* a : {"0101", "0102", "0103", "0104", "0110", "0120", "0130", "0140", "0150", "0160"})
    e.claveAula[a] = std::string("2970") + a;
  e.claveAula["0111"] = "31000110";
  // The hours are the teaching slots by their start; the break (30R, 660-690) is none.
  e.tramos = {"301 480-540", "302 540-600", "303 600-660", "304 690-750", "305 750-810", "306 810-870"};
  e.actividad = "1";
  e.etiquetas = {"1ª 08:00", "2ª 09:00", "3ª 10:00", "4ª 11:30", "5ª 12:30", "6ª 13:30"};
  // 2ºB is a unit of two offers: a subject both teach goes back under both.
  e.ofertasDeGrupo = {{"ES1A", {"6101"}}, {"ES1B", {"6101"}}, {"ES2A", {"6102"}}, {"ES2B", {"6102", "6103"}}};
  e.materiaDeOferta["6101"] = {{"Mate", "40001"}, {"LCL", "40002"}, {"PLEI", "40003"}, {"GH", "40004"},
                               {"BG", "40005"},   {"EF", "40006"},  {"SLEF", "40007"}, {"CC", "40008"}};
  e.materiaDeOferta["6102"] = {{"Mate", "40009"}, {"LCL", "40010"},  {"PLEI", "40011"}, {"GH", "40012"},
                               {"FQ", "40013"},   {"Tecn", "40014"}, {"Músi", "40015"}, {"EPVA", "40016"}};
  e.materiaDeOferta["6103"] = {{"Mate", "40017"}, {"LCL", "40018"}, {"PLEI", "40019"}, {"Tecn", "40020"}};
  return e;
}

// A SÉNECA school of two school-day plans that do not overlap, in the system's order: ESO in
// the morning (3001, its break "PATIO") and adult secondary education (ESPA) in the evening
// (3002, its break "Patio"), each unit tied to its plan; the slots of both interleaved in the
// file; hour labels longer than 8 characters; ESPA, whose first two letters are ESO's; a
// teacher listed twice, once per post; rooms used in both plans.
Escuela SenecaJornadas() {
  Escuela e;
  e.sistema = "SENECA";
  e.profesorDeMateria = {{"Mate", "GLA"}, {"LCL", "GLA1"}, {"PLEI", "MSE"}, {"GH", "RPC"},
                         {"BG", "NGL"},   {"EF", "ODJ"},   {"Tecn", "DR"}};
  e.aulaDeMateria = {{"BG", "0110"}, {"EF", "0120"}, {"Tecn", "0140"}};
  e.aulaDeGrupo = {{"ES1A", "0101"}, {"ES1B", "0102"}, {"EP1A", "0101"}, {"EP1B", "0102"}};
  e.claveProfesor = {{"GLA", "1180301"}, {"GLA1", "1180302"}, {"MSE", "1180303"}, {"RPC", "1180304"},
                     {"NGL", "1180305"}, {"ODJ", "1180306"},  {"DR", "1180307"}};
  e.profesores = 7;
  e.claveGrupo = {{"ES1A", "88101"}, {"ES1B", "88102"}, {"EP1A", "88301"}, {"EP1B", "88302"}};
  for (const char* a : {"0101", "0102", "0110", "0120", "0140"}) e.claveAula[a] = std::string("2980") + a;
  e.tramos = {"301 480-540", "302 540-600", "303 600-660", "304 690-750",  "305 750-810",  "306 810-870",
              "311 960-1020", "312 1020-1080", "313 1110-1170", "314 1170-1230", "315 1230-1290"};
  e.etiquetas = {"1ª (08:00-09:00) 08:00", "2ª (09:00-10:00) 09:00", "3ª (10:00-11:00) 10:00",
                 "4ª (11:30-12:30) 11:30", "5ª (12:30-13:30) 12:30", "6ª (13:30-14:30) 13:30",
                 "1ª tarde (16:00) 16:00", "2ª tarde (17:00) 17:00", "3ª tarde (18:30) 18:30",
                 "4ª tarde (19:30) 19:30", "5ª tarde (20:30) 20:30"};
  e.actividad = "1";
  e.nivelDeOferta = {{"6101", "ESO"}, {"6301", "ESPA"}};
  e.cursoDeOferta = {{"6101", "1"}, {"6301", "1"}};
  e.avisos = {};
  e.ofertasDeGrupo = {{"ES1A", {"6101"}}, {"ES1B", {"6101"}}, {"EP1A", {"6301"}}, {"EP1B", {"6301"}}};
  e.materiaDeOferta["6101"] = {{"Mate", "41001"}, {"LCL", "41002"}, {"PLEI", "41003"}, {"GH", "41004"},
                               {"BG", "41005"},   {"EF", "41006"},  {"Tecn", "41007"}};
  e.materiaDeOferta["6301"] = {{"Mate", "43001"}, {"LCL", "43002"}, {"PLEI", "43003"}, {"GH", "43004"},
                               {"Tecn", "43005"}};
  const std::set<std::string> manana{"301", "302", "303", "304", "305", "306"}, tarde{"311", "312", "313", "314", "315"};
  e.tramosDeUnidad = {{"88101", manana}, {"88102", manana}, {"88301", tarde}, {"88302", tarde}};
  return e;
}

Escuela Ekade() {
  Escuela e;
  e.sistema = "PINCEL-Ekade";
  e.profesorDeMateria = {{"MAT", "P01"}, {"LCL", "P02"}, {"ING", "P03"},  {"GH", "P04"},   {"BG", "P05"},
                         {"FQ", "P05"},  {"EF", "P06"},  {"MUS", "P07"},  {"EPVA", "P08"}, {"TEE", "P08"},
                         {"SGLF", "P09"}, {"CCL", "P10"}};
  e.aulaDeMateria = {{"BG", "LAB"},  {"FQ", "LAB"},  {"EF", "GIM"}, {"MUS", "MUS"},
                     {"TEE", "TA1"}, {"SGLF", "IDIO"}, {"CCL", "BIBL"}};
  e.aulaDeGrupo = {{"1EOA", "A1A"}, {"1EOB", "A1B"}, {"2EOA", "A2A"}, {"2EOB", "A2B"}};
  e.optativas = {"SGLF", "CCL"};
  for (const char* p : {"P01", "P02", "P03", "P04", "P05", "P06", "P07", "P08", "P09", "P10"}) e.claveProfesor[p] = p;
  // The head of studies, whose code Tempox cuts, tutors 2º PMAR, which takes no subject line.
  e.claveProfesor["JEFA"] = "JEFATURA0001";
  e.claveGrupo = {{"1EOA", "1ESOA"}, {"1EOB", "1ESOB"}, {"2EOA", "2ESOA"}, {"2EOB", "2ESOB"}, {"PMSO", "PMAR2ESO"}};
  e.grupos = 5;
  e.claveAula = {{"A1A", "A1A"}, {"A1B", "A1B"}, {"A2A", "A2A"}, {"A2B", "A2B"}, {"LAB", "LAB"},
                 {"GIM", "GIM"}, {"MUS", "MUS"}, {"TA1", "TALLER"}, {"IDIO", "IDIO"}, {"BIBL", "BIBL"}};
  e.tramos = {"08:00-08:55", "08:55-09:50", "09:50-10:45", "11:15-12:10", "12:10-13:05", "13:05-14:00"};
  e.actividad = "CCM";
  // The tutor's hour with the parents of groups whose codes Tempox shortened, one of them
  // without subject lines.
  e.actividades = {{"TUT", "1EOA", "P01", "A1A"}, {"TUT", "PMSO", "JEFA", "BIBL"}};
  return e;
}

// A placed session unit as the result must hold it: day, slot, teacher, group, room (the
// system's keys), subject and activity.
struct Clase {
  std::string dia, tramo, profesor, grupo, aula, actividad;
  std::string materia;  // course offer and subject key, when the school names them
  bool operator<(const Clase& o) const {
    return std::tie(dia, tramo, profesor, grupo, aula, actividad, materia) <
           std::tie(o.dia, o.tramo, o.profesor, o.grupo, o.aula, o.actividad, o.materia);
  }
  bool operator==(const Clase& o) const { return !(*this < o) && !(o < *this); }
};
std::ostream& operator<<(std::ostream& os, const Clase& c) {
  return os << c.dia << "/" << c.tramo << " " << c.profesor << " " << c.grupo << " " << c.aula << " " << c.actividad
            << " " << c.materia;
}

// The start and end of a class's slot in minutes: the tramo ends in "start-end", as minutes
// (YEDRA, SÉNECA) or as hh:mm (PINCEL-Ekade).
std::pair<int, int> Horas(const std::string& tramo) {
  auto minutos = [](const std::string& t) {
    const std::size_t p = t.find(':');
    return p == std::string::npos ? std::stoi(t) : std::stoi(t.substr(0, p)) * 60 + std::stoi(t.substr(p + 1));
  };
  const std::string horas = tramo.substr(tramo.rfind(' ') + 1);
  const std::size_t guion = horas.find('-');
  return {minutos(horas.substr(0, guion)), minutos(horas.substr(guion + 1))};
}

// No teacher, unit or room of the result is at two slots that overlap on one day. (One slot
// held twice is a class given together, or a class of two offers.)
void SinSolapes(const std::multiset<Clase>& clases) {
  for (auto de : {&Clase::profesor, &Clase::grupo, &Clase::aula}) {
    std::map<std::pair<std::string, std::string>, std::set<std::pair<int, int>>> tramos;  // who, day -> slots
    for (const Clase& c : clases)
      if (!(c.*de).empty()) tramos[{c.*de, c.dia}].insert(Horas(c.tramo));
    for (const auto& [quien, suyos] : tramos)
      for (auto a = suyos.begin(); a != suyos.end(); ++a)
        for (auto b = std::next(a); b != suyos.end() && b->first < a->second; ++b)
          ADD_FAILURE() << quien.first << " está el día " << quien.second << " en " << a->first << "-" << a->second
                        << " y en " << b->first << "-" << b->second;
  }
}

template <std::size_t N>
std::string Texto(const char (&t)[N]) {
  return std::string(t, strnlen(t, N));
}

// Whether the imported subject names hold that code.
bool ConNombre(const char* codigo) {
  for (int i = 0; i < NumNombresAsig; ++i)
    if (Texto(NombresAsig[i].ABREV) == codigo) return true;
  return false;
}

// The first entity index below 29998 of the candidates, or -1.
int Efectivo(std::initializer_list<int> candidatos) {
  for (int i : candidatos)
    if (i >= 0 && i < kVarios) return i;
  return -1;
}

class Recorrido : public VentanaDePrueba, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
    programa_ = raiz_.Ruta() / "programa";
    fs::create_directories(programa_);
  }

  // The export file in a folder of the test, where the result goes beside it.
  // A fixture named …_reguardado.xml is the export of its base name as an editor re-saves
  // it: in UTF-8, with its ISO-8859-1 declaration kept.
  std::string Copiar(const char* fixture) {
    const fs::path destino = raiz_.Ruta() / "exportacion" / fixture;
    fs::create_directories(destino.parent_path());
    std::string base = fixture;
    const std::size_t reguardado = base.find("_reguardado");
    if (reguardado == std::string::npos) {
      fs::copy_file(fs::path(CARPETA_FIXTURES) / fixture, destino);
    } else {
      base.erase(reguardado, std::strlen("_reguardado"));
      const std::string original = plataforma::pruebas::LeerArchivo(fs::path(CARPETA_FIXTURES) / base);
      EXPECT_NE(original.find("encoding=\"ISO-8859-1\""), std::string::npos);
      plataforma::pruebas::EscribirArchivo(destino, plataforma::Utf8DeCp1252(original));
    }
    return destino.string();
  }

  // The converter's export direction, as its window runs it after the file was chosen.
  void ExportarConversor(const Escuela& e, const std::string& xml) {
    TDocumentoXML doc;
    ASSERT_TRUE(doc.Cargar(xml)) << doc.Error();
    const std::string sistema = e.sistema;
    if (sistema == "YEDRA") {
      // The course-offer catalogue the program comes with.
      CrearTablaIntercambio(EsquemaNivelCan(), programa_.string());
      plataforma::Tabla n(programa_.string(), TablaNivelCan);
      n.Open();
      for (int oferta : {1001, 1002}) {
        n.Append();
        n.FieldByName(CampoDbf("X_OFERTAMATRIG")).SetAsInteger(oferta);
        n.FieldByName(CampoDbf("NIVEL_ABREV")).SetAsString("ESO");
        n.FieldByName("ESTUDIO").SetAsString("Educación Secundaria Obligatoria");
        n.Post();
      }
      n.Close();
      TListasExportacion listas;
      TExportacionYedra x(doc, programa_.string(), listas);
      x.ElegirPlantilla = [] { return std::string("61"); };  // the ordinary school day
      x.Avisar = [](const std::string& t) { ADD_FAILURE() << plataforma::Utf8DeCp1252(t); };
      x.Ejecutar();
    } else if (sistema == "SENECA") {
      TListasExportacion listas;
      TExportacionSeneca x(doc, programa_.string(), listas);
      std::vector<std::string> avisos;
      x.Avisar = [&avisos](const std::string& t) { avisos.push_back(plataforma::Utf8DeCp1252(t)); };
      // The course check: the user gives each course offer its level and course.
      x.ControlarCursos = [&e] {
        plataforma::Tabla cursos(CarpetaIntercambio, "CURSOST");
        cursos.Open();
        for (cursos.First(); !cursos.Eof(); cursos.Next()) {
          const std::string oferta = cursos.FieldByName("CLAVE").AsString();
          cursos.Edit();
          const auto nivel = e.nivelDeOferta.find(oferta);
          const auto curso = e.cursoDeOferta.find(oferta);
          cursos.FieldByName("NIVEL").SetAsString(nivel != e.nivelDeOferta.end() ? nivel->second : "ESO");
          cursos.FieldByName("CURSO").SetAsString(curso != e.cursoDeOferta.end() ? curso->second
                                                  : oferta == "6101"               ? "1"
                                                                                   : "2");
          cursos.Post();
        }
        return false;
      };
      x.Ejecutar();
      // The subject of an offer without units is told, not dropped in silence.
      ASSERT_EQ(avisos.size(), e.avisos.size());
      for (std::size_t i = 0; i < avisos.size(); ++i)
        EXPECT_NE(avisos[i].find(plataforma::Utf8DeCp1252(e.avisos[i])), std::string::npos) << avisos[i];
    } else {
      TListasEkade listas;
      TExportacionEkade x(doc, listas);
      x.Ejecutar();
    }
  }

  // "Importar Datos" with "Archivos de intercambio Temporix": the tables as the converter
  // left them; the general parameters kept (five days of six hours).
  void ImportarEnTempox() {
    AlAbrirse([](QDialog* d) {
      auto* asistente = qobject_cast<TFormAsistenteConversor*>(d);
      ASSERT_NE(asistente, nullptr);
      asistente->SetItemIndex(0);
      AceptarParametros();
      asistente->BSiguiente->click();
    });
    MImportardatosClick(ventana, nullptr);
  }

  // The lines tab as the user fills it: a teacher and a room for every line, and the
  // optional subjects of each course connected, all their sessions together.
  void AsignarLineas(const Escuela& e) {
    TwwTable& asig = DataMod->TablaAsig;
    if (!asig.Active()) asig.Open();
    std::map<std::string, int> conexionDeCurso;
    for (asig.First(); !asig.Eof(); asig.Next()) {
      const std::string materia = asig.FieldByName("ASIG").AsString(), grupo = asig.FieldByName("GRUP").AsString();
      ASSERT_TRUE(e.profesorDeMateria.count(materia)) << plataforma::Utf8DeCp1252(materia);
      ASSERT_TRUE(e.aulaDeGrupo.count(grupo)) << plataforma::Utf8DeCp1252(grupo);
      asig.Edit();
      asig.FieldByName("PROF").SetAsString(e.profesorDeMateria.at(materia));
      const auto aula = e.aulaDeMateria.find(materia);
      asig.FieldByName("AULA0").SetAsString(aula != e.aulaDeMateria.end() ? aula->second : e.aulaDeGrupo.at(grupo));
      if (e.optativas.count(materia)) {
        // The course is the first digit of the group's code.
        const std::string curso = grupo.substr(grupo.find_first_of("12"), 1);
        const int n = conexionDeCurso.emplace(curso, static_cast<int>(conexionDeCurso.size()) + 1).first->second;
        asig.FieldByName("NCON").SetAsInteger(n);
        asig.FieldByName("SESICON").SetAsString(asig.FieldByName("SESI").AsString());
      }
      asig.Post();
    }
    ASSERT_EQ(conexionDeCurso.empty(), e.optativas.empty());
    for (const Escuela::Actividad& a : e.actividades) {
      if (!ConNombre(a.codigo)) continue;  // an export that lists no activities
      // A new line: the table numbers it and stores it at once, as the lines grid shows it.
      asig.Append();
      if (asig.State() != plataforma::EstadoTabla::Insercion) asig.Edit();
      asig.FieldByName("ASIG").SetAsString(a.codigo);
      asig.FieldByName("ACTIV").SetAsString(a.codigo);
      asig.FieldByName("GRUP").SetAsString(a.grupo);
      asig.FieldByName("PROF").SetAsString(a.profesor);
      asig.FieldByName("AULA0").SetAsString(a.aula);
      asig.FieldByName("NALUM").SetAsInteger(0);
      asig.FieldByName("NHORAS").SetAsString("1");
      asig.FieldByName("SESI").SetAsString("1");
      asig.Post();
      // Read into the model, as the lines grid does with each row stored: the next new line
      // takes the next free one.
      qobject_cast<TMarcoDatos*>(MarcoDatos)->GuardarDatosEnMemoria();
    }
    qobject_cast<TMarcoDatos*>(MarcoDatos)->GuardarDatosEnMemoria();
  }

  // "Exportar" with "Archivos de intercambio Temporix": the interchange tables and SOLUC
  // written, "Proceso terminado".
  void ExportarDeTempox() {
    guion.ResponderMensaje(plataforma::RespuestaOK);
    AlAbrirse([](QDialog* d) {
      auto* asistente = qobject_cast<TFormAsistenteConversor*>(d);
      ASSERT_NE(asistente, nullptr);
      asistente->SetItemIndex(0);
      asistente->BSiguiente->click();
    });
    MExportarClick(ventana, nullptr);
  }

  // Every placed session unit of the model, with the keys the system knows its entities by.
  static std::multiset<Clase> Esperadas(const Escuela& e) {
    std::multiset<Clase> clases;
    const int porDia = 2 * NumHoras;
    for (int s = 0; s <= UltimaSesion; ++s) {
      const TSesion& m = Sesiones[s];
      if (m.Asignatura == kNinguno || m.Casilla < 0) continue;
      const int p = Efectivo({m.ProfesorReasignado, m.Profesor, m.ProfesorElegido});
      const int g = Efectivo({m.GrupoReasignado, m.Grupo});
      const int a = Efectivo({m.AulaReasignada, m.Aula, m.AulaElegida});
      if (p < 0 || g < 0 || a < 0) {
        ADD_FAILURE() << "sesión " << s << " sin profesor, grupo o aula";
        continue;
      }
      Clase c;
      c.dia = std::to_string(m.Casilla / porDia + 1);
      c.tramo = e.tramos.at((m.Casilla % porDia) / 2);
      c.profesor = e.claveProfesor.at(Texto(FichasProfesores[p].ABREV));
      c.grupo = e.claveGrupo.at(Texto(FichasGrupos[g].ABREV));
      c.aula = e.claveAula.at(Texto(FichasAulas[a].ABREV));
      c.actividad = e.actividad;
      const std::string materia = Texto(Asignaturas[m.Asignatura].ASIG);
      for (const Escuela::Actividad& act : e.actividades)
        if (materia == act.codigo) c.actividad = act.codigo;
      if (e.ofertasDeGrupo.empty()) {
        clases.insert(c);
        continue;
      }
      // Once under each of the group's offers that teaches the subject.
      int claves = 0;
      for (const std::string& oferta : e.ofertasDeGrupo.at(Texto(FichasGrupos[g].ABREV))) {
        const Mapa& de = e.materiaDeOferta.at(oferta);
        if (!de.count(materia)) continue;
        c.materia = oferta + "/" + de.at(materia);
        clases.insert(c);
        ++claves;
      }
      EXPECT_GT(claves, 0) << plataforma::Utf8DeCp1252(materia) << " no es de ninguna oferta de su grupo";
    }
    return clases;
  }

  // The converter's result direction and what its file holds.
  std::multiset<Clase> Resultado(const Escuela& e, const std::string& xml) {
    TDocumentoXML doc;
    EXPECT_TRUE(doc.Cargar(xml)) << doc.Error();
    const std::string sistema = e.sistema;
    if (sistema == "YEDRA") {
      EXPECT_TRUE(TResultadoYedra::ExistenPeriodos());
      TResultadoYedra r(doc, xml);
      r.ControlarProfesores = [] {
        ADD_FAILURE() << "todos los profesores tienen sus datos de YEDRA";
        return 0;
      };
      EXPECT_EQ(r.Ejecutar(), TFinResultado::Terminado);
    } else if (sistema == "SENECA") {
      EXPECT_TRUE(TResultadoSeneca::ExistenPeriodos());
      TResultadoSeneca(doc, xml).Ejecutar();
    } else {
      EXPECT_TRUE(TResultadoEkade::ExisteSolucion());
      TResultadoEkade(doc, xml).Ejecutar();
    }

    std::multiset<Clase> clases;
    pugi::xml_document resultado;
    const std::string archivo = RutaResultado(xml);
    const pugi::xml_parse_result leido = resultado.load_file(archivo.c_str());
    EXPECT_TRUE(leido) << archivo << ": " << leido.description();
    EXPECT_EQ(pruebas_conversor::QuejaDeOtroLector(archivo), "") << archivo;
    if (sistema == "PINCEL-Ekade") {
      const char* const dias = "LMXJV";
      for (const pugi::xpath_node& n : resultado.select_nodes("/Centro/horario/actividad")) {
        const pugi::xml_node a = n.node();
        Clase c;
        const char* letra = std::strchr(dias, a.attribute("dia").value()[0]);
        c.dia = letra && *letra ? std::to_string(letra - dias + 1) : a.attribute("dia").value();
        c.tramo = std::string(a.attribute("HoraInicio").value()) + "-" + a.attribute("HoraFin").value();
        c.profesor = a.attribute("codigoProfesor").value();
        c.grupo = a.attribute("codigoGrupo").value();
        c.aula = a.attribute("codigoAula").value();
        c.actividad = a.attribute("tipo").value();
        // A class names its subject; a non-teaching activity none.
        EXPECT_EQ(std::string(a.attribute("codigoMateria").value()).empty(), c.actividad != e.actividad) << c;
        clases.insert(c);
      }
      return clases;
    }
    auto dato = [](pugi::xml_node n, const char* nombre) {
      return std::string(n.find_child_by_attribute("dato", "nombre_dato", nombre).text().get());
    };
    for (const pugi::xpath_node& n :
         resultado.select_nodes("/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq='HORARIOS_REGULARES']/grupo_datos")) {
      const pugi::xml_node profesor = n.node();
      int actividades = 0;
      for (pugi::xml_node a : profesor.children("grupo_datos")) {
        ++actividades;
        Clase c;
        c.dia = dato(a, "N_DIASEMANA");
        c.tramo = dato(a, "X_TRAMO") + " " + dato(a, "N_HORINI") + "-" + dato(a, "N_HORFIN");
        c.profesor = dato(profesor, "X_EMPLEADO");
        c.grupo = dato(a, "X_UNIDAD");
        c.aula = dato(a, "X_DEPENDENCIA");
        c.actividad = dato(a, "X_ACTIVIDAD");
        EXPECT_NE(dato(a, "X_MATERIAOMG"), "") << c;
        EXPECT_NE(dato(a, "X_OFERTAMATRIG"), "") << c;
        if (!e.ofertasDeGrupo.empty()) c.materia = dato(a, "X_OFERTAMATRIG") + "/" + dato(a, "X_MATERIAOMG");
        // A class of a unit stays within its school-day plan.
        const auto plan = e.tramosDeUnidad.find(c.grupo);
        if (plan != e.tramosDeUnidad.end()) {
          EXPECT_TRUE(plan->second.count(dato(a, "X_TRAMO"))) << "fuera de la jornada de su unidad: " << c;
        }
        clases.insert(c);
      }
      EXPECT_EQ(profesor.attribute("registros").as_int(), actividades);
    }
    return clases;
  }

  fs::path programa_;
};

TEST_P(Recorrido, LaEscuelaVaDelSistemaATempoxYVuelveConSuHorario) {
  const std::string fixture = GetParam();
  const Escuela e = fixture.rfind("escuela_yedra", 0) == 0              ? Yedra()
                    : fixture == "escuela_seneca_jornadas.xml"          ? SenecaJornadas()
                    : fixture.rfind("escuela_seneca", 0) == 0           ? Seneca()
                                                                        : Ekade();
  const std::string xml = Copiar(GetParam());

  ExportarConversor(e, xml);
  if (HasFatalFailure()) return;

  ImportarEnTempox();
  ASSERT_NE(MarcoDatos, nullptr);
  EXPECT_EQ(NumGrupos, e.grupos);
  if (e.profesores) EXPECT_EQ(NumProfesores, e.profesores);
  else EXPECT_GE(NumProfesores, static_cast<int>(e.claveProfesor.size()));
  // The general parameters proposed hold every hour of the school's day.
  EXPECT_EQ(NumHoras, static_cast<int>(e.tramos.size()));
  EXPECT_EQ(ProblemasDeLineas(), std::vector<std::string>{});
  EXPECT_NE(MarcoSoluc, nullptr) << "las sesiones no se construyeron tras la importación";
  for (std::size_t h = 0; h < e.etiquetas.size(); ++h) {
    const TEtiquetaHora& et = EtiquetasHoras[2 * h];
    const std::string inicio(et.Inicio, std::min<std::size_t>(et.LongInicio, sizeof et.Inicio));
    EXPECT_EQ(Texto(et.Etiqueta) + " " + inicio, e.etiquetas[h]) << "hora " << h + 1;
  }

  AsignarLineas(e);
  if (HasFatalFailure()) return;
  const TCifrasMotor cifras = GenerarConPotencia6(guion);
  EXPECT_EQ(ProblemasDeLineas(), std::vector<std::string>{});
  EXPECT_GT(cifras.PorColocar, 90);
  EXPECT_EQ(cifras.Colocadas, cifras.PorColocar);
  EXPECT_EQ(cifras.CadenasSinColocar, 0);

  ExportarDeTempox();
  EXPECT_TRUE(ExisteTablaIntercambio("SOLUC"));

  const std::multiset<Clase> esperadas = Esperadas(e);
  const std::multiset<Clase> escritas = Resultado(e, xml);
  EXPECT_EQ(escritas.size(), esperadas.size());
  // The activities added went out once each, under the system's own group code.
  for (const Escuela::Actividad& a : e.actividades) {
    if (!ConNombre(a.codigo)) continue;
    const std::string grupo = e.claveGrupo.at(a.grupo);
    EXPECT_EQ(std::count_if(escritas.begin(), escritas.end(),
                            [&](const Clase& c) { return c.actividad == a.codigo && c.grupo == grupo; }),
              1)
        << a.codigo << " " << grupo;
  }
  std::vector<Clase> faltan, sobran;
  std::set_difference(esperadas.begin(), esperadas.end(), escritas.begin(), escritas.end(), std::back_inserter(faltan));
  std::set_difference(escritas.begin(), escritas.end(), esperadas.begin(), esperadas.end(), std::back_inserter(sobran));
  EXPECT_EQ(faltan, std::vector<Clase>{});
  EXPECT_EQ(sobran, std::vector<Clase>{});
  SinSolapes(escritas);
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << "mensaje inesperado: " << plataforma::Utf8DeCp1252(p.texto);
}

// Every file of the interchange folder with its bytes.
std::map<std::string, std::string> Contenido(const fs::path& carpeta) {
  std::map<std::string, std::string> archivos;
  for (const fs::directory_entry& a : fs::directory_iterator(carpeta)) {
    if (!a.is_regular_file()) continue;
    std::ifstream f(a.path(), std::ios::binary);
    archivos[a.path().filename().string()] = std::string(std::istreambuf_iterator<char>(f), {});
  }
  return archivos;
}

// SÉNECA files that cannot go back right are refused before any table is written, with a
// message naming what is wrong; the interchange folder keeps the previous export byte for
// byte. Each case is a real-order export of the round trip with one change.
using RechazoSeneca = Recorrido;

TEST_F(RechazoSeneca, LoQueNoPuedeVolverBienSeRechazaSinTocarTtemp) {
  ExportarConversor(Seneca(), Copiar("escuela_seneca.xml"));
  if (HasFatalFailure()) return;
  const fs::path ttemp = plataforma::RutaLocal(CarpetaIntercambio);
  const std::map<std::string, std::string> antes = Contenido(ttemp);
  ASSERT_FALSE(antes.empty());

  const struct {
    const char* caso;
    const char* fixture;
    std::vector<std::pair<std::string, std::string>> cambios;  // every occurrence replaced
    const char* mensaje;
  } casos[] = {
      {"jornadas que se solapan",
       "escuela_seneca_jornadas.xml",
       {{">960</dato><dato nombre_dato=\"N_FIN\">1020<", ">500</dato><dato nombre_dato=\"N_FIN\">555<"}},
       "Las jornadas escolares 3001 (Jornada de mañana) y 3002 (Jornada de tarde (adultos)) tienen tramos que se "
       "solapan: '301' (08:00-09:00) y '311' (08:20-09:15)"},
      {"empleados de 11 y 12 caracteres iguales en 10",
       "escuela_seneca.xml",
       {{">1170301<", ">11703010001<"}, {">1170302<", ">117030100012<"}},
       "La clave X_EMPLEADO '11703010001' (registro 1 de EMPLEADOS) tiene 11 caracteres y PROFT guarda 10"},
      {"unidades de 11 y 12 caracteres iguales en 10",
       "escuela_seneca.xml",
       {{">88001<", ">88001000001<"}, {">88002<", ">880010000012<"}},
       "La clave X_UNIDAD '88001000001' (registro 1 de UNIDADES) tiene 11 caracteres y GRUPOST guarda 10"},
      {"dependencias de 11 y 12 caracteres iguales en 10",
       "escuela_seneca.xml",
       {{">29700101<", ">29700101001<"}, {">29700102<", ">297001010012<"}},
       "La clave X_DEPENDENCIA '29700101001' (registro 1 de DEPENDENCIAS) tiene 11 caracteres y AULAT guarda 10"},
  };
  for (const auto& c : casos) {
    std::ifstream f(fs::path(CARPETA_FIXTURES) / c.fixture, std::ios::binary);
    std::string xml(std::istreambuf_iterator<char>(f), {});
    for (const auto& [de, a] : c.cambios) {
      ASSERT_NE(xml.find(de), std::string::npos) << c.caso << ": " << de;
      for (std::size_t p = xml.find(de); p != std::string::npos; p = xml.find(de, p + a.size())) xml.replace(p, de.size(), a);
    }
    const fs::path archivo = raiz_.Ruta() / "rechazado.xml";
    std::ofstream(archivo, std::ios::binary) << xml;
    TDocumentoXML doc;
    ASSERT_TRUE(doc.Cargar(archivo.string())) << doc.Error();
    TListasExportacion listas;
    TExportacionSeneca x(doc, programa_.string(), listas);
    x.ControlarCursos = [&c] {
      ADD_FAILURE() << c.caso << ": la comprobación de cursos antes del rechazo";
      return false;
    };
    try {
      x.Ejecutar();
      ADD_FAILURE() << c.caso << ": aceptado";
    } catch (const std::exception& error) {
      const std::string mensaje = error.what();
      EXPECT_NE(mensaje.find(c.mensaje), std::string::npos) << c.caso << ": " << plataforma::Utf8DeCp1252(mensaje);
    }
    EXPECT_TRUE(Contenido(ttemp) == antes) << c.caso << ": TTEMP cambió";
  }
}

// A mixed unit whose two offers hold more hours than its week: the import says so, names
// the subjects only one offer takes and what the user can do with them.
TEST_F(RechazoSeneca, UnaUnidadMixtaQueNoCabeSeDiceAlImportar) {
  std::ifstream f(fs::path(CARPETA_FIXTURES) / "escuela_seneca.xml", std::ios::binary);
  std::string xml(std::istreambuf_iterator<char>(f), {});
  // 2ºB's second offer (6103) also takes a subject of its own.
  // (The file is ISO-8859-1, whose letters are the program's CP1252 ones.)
  const std::string de = ">40020</dato><dato nombre_dato=\"D_MATERIAC\">Tecnología<";
  ASSERT_NE(xml.find(de), std::string::npos);
  xml.replace(xml.find(de), de.size(), ">40020</dato><dato nombre_dato=\"D_MATERIAC\">Ámbito Práctico<");
  const fs::path archivo = raiz_.Ruta() / "mixta.xml";
  std::ofstream(archivo, std::ios::binary) << xml;
  ExportarConversor(Seneca(), archivo.string());
  if (HasFatalFailure()) return;
  guion.ResponderMensaje(plataforma::RespuestaOK);
  ImportarEnTempox();
  std::vector<std::string> avisos;
  for (const plataforma::DialogosGuion::Pregunta& p : guion.Preguntas())
    if (p.tipo == plataforma::DialogosGuion::Tipo::Mensaje) avisos.push_back(p.texto);
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_NE(avisos[0].find("El grupo ES2B reúne las materias de 2 ofertas y tiene 36 horas de clase para 30 horas"),
            std::string::npos)
      << plataforma::Utf8DeCp1252(avisos[0]);
  EXPECT_NE(avisos[0].find("Conecte"), std::string::npos);
  EXPECT_NE(avisos[0].find("oferta 6103: ÁP"), std::string::npos) << plataforma::Utf8DeCp1252(avisos[0]);
  EXPECT_NE(MarcoDatos, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sistemas, Recorrido,
                         ::testing::Values("escuela_yedra.xml", "escuela_yedra_sin_actividades.xml",
                                           "escuela_seneca.xml", "escuela_seneca_sin_actividades.xml",
                                           "escuela_seneca_reguardado.xml",
                                           "escuela_seneca_jornadas.xml",
                                           "escuela_ekade.xml", "escuela_ekade_sin_actividades.xml"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           std::string n = i.param;
                           n = n.substr(0, n.find('.'));
                           return n;
                         });

}  // namespace
