// A school for the validation tests: the model, the working tables of a temporary start
// folder (with a temporary $TEMPOX_UNIDAD), the table rows that number the records, the
// work arrays of a preparation and a scripted dialog service.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"
#include "timetable/model/tests/escuela.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/trabajo.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/tables/creartablas.h"
#include "timetable/tables/modulo.h"

// One row of errores.dbf as read back (texts without trailing blanks).
struct FilaError {
  std::string texto, tabla;
  int linea, item;
  // Memberwise equality lets a test compare a whole vector of rows, order included, or look for
  // one complete row with std::find.
  bool operator==(const FilaError&) const = default;
};

// GoogleTest finds this operator by argument lookup and uses it to print a row when an expectation
// fails; without it the row would show as raw bytes.
inline std::ostream& operator<<(std::ostream& o, const FilaError& f) {
  return o << "{\"" << f.texto << "\", \"" << f.tabla << "\", " << f.linea << ", " << f.item << "}";
}

// Fixture that gives each test a fresh school and its own folders. The building helpers number
// records from 0 in call order, so a test can write indexes such as HorasClaseDeGrupos[0]
// directly; adding a record earlier in a test shifts those numbers.
class Colegio : public Escuela {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // The process id and the test name together keep tests that run in parallel processes out of
    // each other's folders. The remove_all below clears what an interrupted run with the same name
    // may have left.
    raiz_ = fs::temp_directory_path() /
            ("valida-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(raiz_);
    fs::create_directories(raiz_ / "inicio");
    fs::create_directories(raiz_ / "unidad" / "TTEMP");
    ::setenv("TEMPOX_UNIDAD", (raiz_ / "unidad").c_str(), 1);
    // Saved before the change of folder, because TearDown has to go back there.
    anterior_ = fs::current_path();
    fs::current_path(raiz_ / "inicio");

    Escuela::SetUp();
    // These switches are globals that outlive a test, so a value set by one test would reach the
    // next one in the same process if it were not put back here.
    UsarProfIndet = UsarAulaIndet = UsarConexFlex = 0;
    // Linea stores only codes, so the keys start out marked as still to be resolved.
    ClavesPendientes = 1;
    ValidacionActiva = 1;
    HayErrores = ErroresEnAsignaturas = 0;
    PreguntarComprobaciones = 0;
    OrdenAsig = "ASIG";
    FiltroAsignaturas = {};
    ServiciosFiltroAsig = {};
    ServiciosValidacion = {};
    std::fill(std::begin(LineaNombresAsig), std::end(LineaNombresAsig), 0);
    std::fill(std::begin(LineaGrupos), std::end(LineaGrupos), 0);
    std::fill(std::begin(LineaProfesores), std::end(LineaProfesores), 0);
    std::fill(std::begin(LineaAulas), std::end(LineaAulas), 0);
    std::fill(std::begin(LineaAsigProf), std::end(LineaAsigProf), 0);

    // The order matters: M() dereferences modulo_, so the module comes first, then the tables are
    // created, and only then are they opened. FilaTabla appends to them, so no record may be added
    // before this point.
    modulo_ = std::make_unique<TDataMod>();
    CrearTablas();
    for (TwwTable* t : {&M().TablaErrores, &M().TablaNomAsg, &M().TablaAsig, &M().TablaAsigProf,
                        &M().TablaGrup, &M().TablaProf, &M().TablaAula})
      t->Open();
    ReservarTrabajo();
  }

  void TearDown() override {
    // Undoes SetUp from the inside out: the module goes before the folder that holds its tables,
    // and the process leaves that folder before it is deleted.
    LiberarTrabajo();
    modulo_.reset();
    std::filesystem::current_path(anterior_);
    std::filesystem::remove_all(raiz_);
  }

  TDataMod& M() { return *modulo_; }

  // The work arrays as Numerar allocates them.
  void ReservarTrabajo() {
    // The empty parentheses set each element to zero, so loads and sizes not written by a check
    // read as 0. The pointers are overwritten without freeing, so LiberarTrabajo must come before
    // a second call.
    HorasClaseDeGrupos = new std::int32_t[CapGrupos]();
    HorasClaseDeProfesores = new std::int32_t[CapProfesores]();
    HorasClaseDeAulas = new std::int32_t[CapAulas]();
    OcupacionGrupos = new float[CapGrupos + 5]();
    OcupacionProfesores = new float[CapProfesores + 5]();
    OcupacionAulas = new float[CapAulas + 5]();
    TamanoConexiones = new float[CapConexiones]();
    HuecosAsignaturas = new THuecosAsig[CapAsignaturas + 5]();
  }
  void LiberarTrabajo() {
    delete[] HorasClaseDeGrupos;
    delete[] HorasClaseDeProfesores;
    delete[] HorasClaseDeAulas;
    delete[] OcupacionGrupos;
    delete[] OcupacionProfesores;
    delete[] OcupacionAulas;
    delete[] TamanoConexiones;
    delete[] HuecosAsignaturas;
    // With the pointers back at null, another LiberarTrabajo does nothing, since delete[] accepts
    // null.
    HorasClaseDeGrupos = HorasClaseDeProfesores = HorasClaseDeAulas = nullptr;
    OcupacionGrupos = OcupacionProfesores = OcupacionAulas = TamanoConexiones = nullptr;
    HuecosAsignaturas = nullptr;
  }

  // A table row pointing at model record id, with some text fields (written as a loader
  // does, without the new-record events).
  static void FilaTabla(plataforma::Tabla& t, int id,
                        std::initializer_list<std::pair<const char*, const char*>> campos = {}) {
    DataMod->CargandoTablas = 1;
    t.Append();
    t.FieldByName("ID").SetAsInteger(id);
    for (const auto& [campo, valor] : campos) t.FieldByName(campo).SetAsString(valor);
    t.Post();
    DataMod->CargandoTablas = 0;
  }

  // Cuts the text to tamano - 1 characters and then terminates it: "1ESO" into a field of 4 bytes
  // leaves "1ES". The size must be at least 1, because 0 - 1 wraps round to a huge unsigned value.
  // Bytes after the terminator keep their old content.
  static void Copiar(char* destino, std::size_t tamano, const char* texto) {
    const std::size_t n = std::min(std::strlen(texto), tamano - 1);
    std::memcpy(destino, texto, n);
    destino[n] = '\0';
  }
  // Takes the size from the array itself, so it fits fields declared as arrays; a plain pointer
  // needs the form with a size.
  template <std::size_t N>
  static void Copiar(char (&destino)[N], const char* texto) {
    Copiar(destino, N, texto);
  }

  int NombreAsig(const char* abrev, int pond = 1) {
    // The old count becomes the index and the record's Indice, and the table row gets the same
    // number as its ID, which ties model and table together.
    const int i = NumNombresAsig++;
    NombresAsig[i].Indice = i;
    Copiar(NombresAsig[i].ABREV, abrev);
    NombresAsig[i].POND = static_cast<std::uint8_t>(pond);
    FilaTabla(M().TablaNomAsg, i, {{"ABREV", abrev}});
    return i;
  }
  // The count is taken by reference, so the same steps serve groups, teachers and rooms, each with
  // its own array, counter and table.
  int Entidad(TEntidad* fichas, int& cuenta, plataforma::Tabla& tabla, const char* abrev) {
    const int i = cuenta++;
    fichas[i].Indice = i;
    Copiar(fichas[i].ABREV, abrev);
    FilaTabla(tabla, i, {{"ABREV", abrev}});
    return i;
  }
  int Grupo(const char* abrev, const char* nivel = "1ESO", const char* curso = "1") {
    const int g = Entidad(FichasGrupos, NumGrupos, M().TablaGrup, abrev);
    Copiar(FichasGrupos[g].G.NIVEL, nivel);
    Copiar(FichasGrupos[g].G.CURSO, curso);
    // The GRUPO field is "A" for each group made here, also for Grupo("1B"); only ABREV tells such
    // groups apart.
    Copiar(FichasGrupos[g].G.GRUPO, "A");
    return g;
  }
  int Profesor(const char* abrev) {
    return Entidad(FichasProfesores, NumProfesores, M().TablaProf, abrev);
  }
  int Aula(const char* abrev) { return Entidad(FichasAulas, NumAulas, M().TablaAula, abrev); }

  // A subject line by its codes (resolved later by AsignaClav), with its table row.
  int Linea(const char* asig, const char* grup, const char* prof, const char* nhoras,
            const char* sesi) {
    // No room is set here: a test that needs one writes AULA[0] on the returned line before the
    // checks run.
    const int i = NumAsignaturas++;
    TAsignatura& a = Asignaturas[i];
    a.Indice = i;
    Copiar(a.ASIG, asig);
    Copiar(a.GRUP, grup);
    Copiar(a.PROF, prof);
    Copiar(a.NHORAS, nhoras);
    Copiar(a.SESI, sesi);
    FilaTabla(M().TablaAsig, i, {{"ASIG", asig}, {"GRUP", grup}, {"PROF", prof}});
    return i;
  }

  int AsigProf(const char* asig, const char* nivel, const char* curso,
               std::initializer_list<std::pair<const char*, int>> profesores) {
    const int r = NumAsigProf++;
    TAsigProf& f = AsigProfs[r];
    f.Indice = r;
    // Looked up at once, so NombreAsig has to be called for this subject before AsigProf.
    f.NombreAsig = BuscarNombreAsig(asig, -1);
    Copiar(f.ASIG, asig);
    Copiar(f.NIVEL, nivel);
    Copiar(f.CURSO, curso);
    int k = 0;
    for (const auto& [prof, grupos] : profesores) {
      // The index moves on only in the next statement, so a teacher and the number of groups share
      // one position. The list must not be longer than those arrays.
      Copiar(f.PR[k], prof);
      f.NGR[k++] = static_cast<std::uint8_t>(grupos);
    }
    FilaTabla(M().TablaAsigProf, r, {{"ASIG", asig}});
    return r;
  }

  // Every row of errores.dbf in the order written.
  std::vector<FilaError> Errores() {
    plataforma::Tabla& t = M().TablaErrores;
    // Drops a row still being edited, so that the walk starts from stored rows only.
    t.Cancel();
    std::vector<FilaError> filas;
    for (t.First(); !t.Eof(); t.Next())
      filas.push_back({t.FieldByName("TEXTO").AsString(), t.FieldByName("TABLA").AsString(),
                       t.FieldByName("LINEA").AsInteger(), t.FieldByName("ITEM").AsInteger()});
    return filas;
  }
  std::vector<std::string> Textos() {
    std::vector<std::string> textos;
    for (const FilaError& f : Errores()) textos.push_back(f.texto);
    return textos;
  }

  std::filesystem::path raiz_, anterior_;
  plataforma::DialogosGuion dialogos_;
  std::unique_ptr<TDataMod> modulo_;
};
