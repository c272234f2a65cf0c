// The organiser's groups on their whole road into a timetable: a school imported into
// Grupos, two of its courses organised automatically, Grupos started afresh on its data
// folder (the work tables emptied as a folder choice leaves them), the export, Tempox's import
// of the organiser's groups through the import wizard, and a generation at power 6.
#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "grupos/data/carpetas.h"
#include "grupos/data/estado.h"
#include "grupos/data/exportar.h"
#include "grupos/data/importar.h"
#include "grupos/data/tablas.h"
#include "grupos/organiser/organizador.h"
#include "grupos/organiser/tests/escuela_generada.h"
#include "grupos/organiser/tipos.h"
#include "platform/dbase/dbase.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "shared/tablas_intercambio.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/interchange/gui/asistentes.h"
#include "timetable/interchange/gui/importar.h"
#include "timetable/interchange/tests/generar_prueba.h"
#include "timetable/interchange/tests/parametros_prueba.h"
#include "timetable/model/modelo.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/tables/modulo.h"

namespace fs = std::filesystem;

namespace {

class DeGruposATempox : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
    fs::create_directories(raiz_.Ruta() / "unidad" / "prog");
    estado_.CarpetaPrograma = plataforma::RutaPrograma(raiz_.Ruta() / "unidad" / "prog") + "\\";
  }

  // Step 5 of a course: the types computed, "&Org. Automática" with "&Todos", the workbench
  // closed (its work tables written back).
  static void Organizar(const std::string& tnc) {
    TTiposTrabajo w(tnc);
    w.CargarTiposTrabajo();
    ASSERT_TRUE(w.CalcularTipos());
    w.ComponerTextosTipos();
    MostrarFormOrganizar = [] {
      ModoOrg = "todos";
      OrganizarTodos();
    };
    const int guardado = w.Organizar({});
    MostrarFormOrganizar = nullptr;
    ASSERT_EQ(guardado, 1);
    w.CargarTiposTrabajo();
    w.ComponerTextosTipos();
    w.AsignarGruposAlumnos(true);
    w.RehacerConexiones();
    w.GuardarTiposTrabajo();
  }

  TEstadoGrupos estado_;
};

}  // namespace

TEST_F(DeGruposATempox, CadaLineaOrganizadaLlegaConSuConexionYElHorarioSeGenera) {
  // Grupos: a school of 240 students (two groups a course), two courses organised, of one
  // and of two bands a block; the second is the course last open.
  const std::vector<pruebas_grupos::TCursoGenerado> cursos = pruebas_grupos::GenerarIntercambio(240, 5);
  guion.ResponderTexto("Centro");
  ASSERT_TRUE(ImportarDatos(estado_));
  pruebas_grupos::PrepararAsignaturas(cursos);
  const std::vector<std::string> organizados{cursos[0].tnc, cursos[4].tnc};
  for (const std::string& tnc : organizados) {
    Organizar(tnc);
    if (HasFatalFailure()) return;
    EXPECT_EQ(pruebas_grupos::CifrasCurso(tnc).sinColocar, 0) << tnc;
  }

  // Grupos again, on the same folder: choosing it empties the work tables; then the export.
  TEstadoGrupos estado;
  estado.CarpetaPrograma = estado_.CarpetaPrograma;
  ASSERT_TRUE(SeleccionarCarpetaDatos(estado, "Centro"));
  {
    TTablaGrupos conex("conex");
    ASSERT_TRUE(conex.IsEmpty());
  }
  EXPECT_EQ(ExportarIntercambio(estado.CarpetaActual), "");

  // The organiser's connections as the export left them: per course and connection name, the
  // groups, subjects and divisions taught in it.
  struct TClase {
    std::string grupo, asig, div;
    bool operator<(const TClase& o) const { return std::tie(grupo, asig, div) < std::tie(o.grupo, o.asig, o.div); }
  };
  std::map<std::string, std::set<TClase>> porConexion;  // TNC + CON
  std::map<std::string, std::string> abrevCurso;
  {
    plataforma::Tabla cursost(CarpetaIntercambio, "CURSOST");
    cursost.Open();
    for (cursost.First(); !cursost.Eof(); cursost.Next())
      abrevCurso[ClaveTNC(cursost.FieldByName("TURNO").AsString(), cursost.FieldByName("NIVEL").AsString(),
                          cursost.FieldByName("CURSO").AsString())] = cursost.FieldByName("ABREV").AsString();
    plataforma::Tabla tipgrup(CarpetaIntercambio, "TIPGRUP");
    tipgrup.Open();
    for (tipgrup.First(); !tipgrup.Eof(); tipgrup.Next()) {
      const std::string tnc = tipgrup.FieldByName("TNC").AsString();
      for (int k = 1; k <= 20; ++k) {
        const std::string con = tipgrup.FieldByName(Campo("CON", k)).AsString();
        if (con.empty()) continue;
        porConexion[tnc + con].insert({abrevCurso[tnc] + tipgrup.FieldByName("GRUPO").AsString(),
                                       tipgrup.FieldByName(Campo("ASIG", k)).AsString(),
                                       tipgrup.FieldByName(Campo("DIV", k)).AsString()});
      }
    }
  }
  for (const std::string& tnc : organizados) {
    int conexiones = 0;
    for (const auto& [clave, clases] : porConexion) conexiones += clave.rfind(tnc, 0) == 0;
    EXPECT_GT(conexiones, 0) << tnc;
  }

  // The school's teachers and rooms, one of each for every line.
  {
    plataforma::Tabla proft(CarpetaIntercambio, "PROFT"), aulat(CarpetaIntercambio, "AULAT");
    proft.Open();
    aulat.Open();
    for (int i = 1; i <= 99; ++i) {
      proft.Append();
      proft.FieldByName("ABREV").SetAsString("T" + std::to_string(i));
      proft.FieldByName("NOMBRE").SetAsString("Profesor " + std::to_string(i));
      proft.Post();
      aulat.Append();
      aulat.FieldByName("ABREV").SetAsString("R" + std::to_string(i));
      aulat.FieldByName("NOMBRE").SetAsString("Aula " + std::to_string(i));
      aulat.Post();
    }
  }

  // Tempox: "Importar Datos" with "Organizador de grupos Temporix".
  AlAbrirse([](QDialog* d) {
    auto* asistente = qobject_cast<TFormAsistenteConversor*>(d);
    ASSERT_NE(asistente, nullptr);
    asistente->SetItemIndex(2);
    AceptarParametros();
    asistente->BSiguiente->click();
  });
  MImportardatosClick(ventana, nullptr);
  ASSERT_NE(MarcoDatos, nullptr);
  EXPECT_EQ(NumGrupos, 4);

  // Every class of a connection is a line that carries the number the import gave the
  // connection.
  std::map<std::string, int> numeroConexion;
  {
    plataforma::Tabla conex(CarpetaIntercambio, "CONEX");
    conex.Open();
    for (conex.First(); !conex.Eof(); conex.Next())
      numeroConexion[conex.FieldByName("TNCCON").AsString()] = conex.FieldByName("NCON").AsInteger();
  }
  TwwTable& asig = DataMod->TablaAsig;
  if (!asig.Active()) asig.Open();
  std::set<std::tuple<std::string, std::string, int>> lineas;  // group, subject, NCON
  for (asig.First(); !asig.Eof(); asig.Next())
    lineas.insert({asig.FieldByName("GRUP").AsString(), asig.FieldByName("ASIG").AsString(),
                   asig.FieldByName("NCON").AsInteger()});
  ASSERT_FALSE(lineas.empty());
  std::set<int> numeros;
  for (const auto& [clave, clases] : porConexion) {
    SCOPED_TRACE(plataforma::Utf8DeCp1252(clave));
    const int n = numeroConexion[clave];
    EXPECT_GT(n, 0);
    EXPECT_TRUE(numeros.insert(n).second) << n;
    for (const TClase& c : clases) EXPECT_TRUE(lineas.count({c.grupo, c.asig, n})) << c.grupo << " " << c.asig << "." << c.div;
  }

  // As the user fills the lines tab: a teacher and a room for every line, and the lines of a
  // subject that a group takes in two classes marked "G", so that both may fall on one day.
  std::map<std::pair<std::string, std::string>, int> clasesDe;
  for (const auto& [grupo, materia, n] : lineas) ++clasesDe[{grupo, materia}];
  int i = 0;
  for (asig.First(); !asig.Eof(); asig.Next()) {
    ++i;
    asig.Edit();
    asig.FieldByName("PROF").SetAsString("T" + std::to_string(i));
    asig.FieldByName("AULA0").SetAsString("R" + std::to_string(i));
    if (clasesDe[{asig.FieldByName("GRUP").AsString(), asig.FieldByName("ASIG").AsString()}] > 1)
      asig.FieldByName("TIPO").SetAsString("G");
    asig.Post();
  }
  ASSERT_LE(i, 99);
  qobject_cast<TMarcoDatos*>(MarcoDatos)->GuardarDatosEnMemoria();
  const TCifrasMotor cifras = GenerarConPotencia6(guion);
  EXPECT_EQ(ProblemasDeLineas(), std::vector<std::string>{});
  EXPECT_GT(cifras.PorColocar, 0);
  EXPECT_EQ(cifras.Colocadas, cifras.PorColocar);
  EXPECT_EQ(cifras.CadenasSinColocar, 0);
  for (const auto& p : guion.Inesperadas()) ADD_FAILURE() << "mensaje inesperado: " << plataforma::Utf8DeCp1252(p.texto);
}
