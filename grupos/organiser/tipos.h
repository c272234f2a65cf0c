// The engine of the types workbench: the work tables tipos2 and tipgrup2 of the current
// course, the types computed from the students, their display texts and subject lists, the
// summary grids and student lists, the moves between types and groups, and the write-back
// of groups and divisions onto the students and of conex. No widgets: the window
// (gui/tipos_form.h) shows what this computes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "grupos/data/tablas.h"
#include "platform/dbase/dbase.h"

// Two lists of subject codes hold the same subjects: the same number of entries and every
// entry of the first found in the second, without regard to case.
bool MismasAsignaturas(const std::vector<std::string>& candidato, const std::vector<std::string>& examinado);

// The non-empty ASIG1..ASIG20 of the current row, in slot order.
std::vector<std::string> AsignaturasFila(plataforma::Tabla& t);

// A row of a summary grid.
struct TFilaRejilla {
  std::string clave;
  int alumnos = 0;
  int horas = 0;
};

class TTiposTrabajo {
 public:
  explicit TTiposTrabajo(std::string tnc) : TNC(std::move(tnc)) {}

  std::string TNC;  // the current course

  // The three check boxes of the workbench.
  bool MostrarComunes = false;
  bool TenerOpcion = false;
  bool TenerRepite = false;

  int ContadorTipos = 0;
  int ContadorTipGrup = 0;

  std::vector<std::string> AsigsAlumnos, AsigsComunes, AsigsNoComunes, AsigsTodas, AsigsComunesTodas,
      AsigsNoComunesTodas, AsigsCuenta, AsigsCuentaOptativas, ConexionesTipGrup;

  // Loading and saving the work tables (tipos2, tipgrup2) from and into tipos and tipgrup.
  void CargarTiposTrabajo();
  void GuardarTiposTrabajo();

  // The types of the course's students into tipos2. Asks "Borrar tipos?" when the work tables
  // hold rows; false when the user cancelled.
  bool CalcularTipos();
  // CONTADOR of the course's subjects, the subject lists and the display texts.
  void ComponerTextosTipos();
  // Whether a subject is shown, and its column in the column texts.
  bool Mostrada(const std::string& asig) const;
  int Columna(const std::string& asig) const;

  // conex rebuilt from tipgrup2.
  void RehacerConexiones();
  // GRUPO and DIV1..DIV20 of the course's students from tipgrup2.
  void AsignarGruposAlumnos(bool limpiar);

  // "&Org. Automática": the course, its non-common and counted optional subjects and its
  // number of rows in groups handed over to the organiser, which then runs
  // (OrganizarAutomatico); marcarSeleccion sets SELEC on the selected types. 1 when the
  // organiser stored a result for the course.
  int Organizar(const std::function<void()>& marcarSeleccion);

  // The grids: "Total" first, then one row per subject (types) or subject-division (group).
  std::vector<TFilaRejilla> RellenarRejillaTipos();
  std::vector<TFilaRejilla> RellenarRejillaGrupos(const std::string& grupo);

  // The student list of a line of the types view (a data line is a subtype, a header a type)
  // and of the groups view (a header is the whole group).
  std::vector<std::string> AlumnosTipo(int n, bool esTipo);
  std::vector<std::string> AlumnosGrupo(int n, const std::string& grupo, bool esGrupo);

  // The moves. Each returns false when the row named is not there.
  bool TrasladarSubtipo(int n, int cuantos, const std::string& grupo);
  bool TrasladarTipo(int nCabecera, int cuantos, const std::string& grupo);
  bool TrasladarTipoEnGrupo(int n, int cuantos);
  bool TrasladarGrupo(int nCabecera, int cuantos);
  // Students a type (rows of tipos2 with the ASIGSCU of row n) or a group (rows of tipgrup2 with
  // the TNCG of row n) holds; -1 when row n is missing.
  int AlumnosDeTipo(int n);
  int AlumnosDeGrupo(int n);

 private:
  struct TOrigen {
    std::string opcion;
    bool repite = false;
    std::vector<std::string> asigs;       // non-empty subjects, in slot order
    std::vector<std::string> ranuras;     // ASIG1..ASIG20 as they are
  };
  static TOrigen LeerOrigen(plataforma::Tabla& t);
  void UnirAGrupo(const TOrigen& origen, const std::string& grupo, int cuantos);
  void UnirATipos(const TOrigen& origen, int cuantos);
};
