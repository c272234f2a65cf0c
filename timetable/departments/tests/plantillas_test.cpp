// Curriculum templates and what is made from them, in a real main window: the templates
// frame from its menu item (listing, creation, a subject names tab and a courses tab), a
// group made from a template from the groups tab, and teachers and rooms added in blocks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"
#include "platform/gui/buscar.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/gui/tests/rejilla_prueba.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/departments/gui/anadirgrupo.h"
#include "timetable/departments/gui/anadirprofes.h"
#include "timetable/departments/gui/editores.h"
#include "timetable/departments/gui/pestana_depart.h"
#include "timetable/departments/gui/planti.h"
#include "timetable/departments/plantillas.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/tables/esquemas.h"

using plataforma::ACp1252;
using plataforma::DeCp1252;
using plataforma::DialogosGuion;
using plataforma::Tabla;
namespace fs = std::filesystem;

namespace {

class ConPlantillas : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
    std::memset(NombrePlantilla, 0, sizeof NombrePlantilla);
    for (const char* carpeta : {"plantillas", "plantillas/general"}) CrearTablasPlantilla(inicio_ / carpeta);
  }
  void TearDown() override {
    TablaActualPlanti = nullptr;
    OrdenPlanti.clear();
    VentanaDePrueba::TearDown();
  }

  static void CrearTablasPlantilla(const fs::path& carpeta) {
    fs::create_directories(carpeta);
    for (const TEsquemaTabla& e : {EsquemaNomAsgPl(), EsquemaNivCurPl(), EsquemaAsigCurPl()})
      plataforma::CrearTabla(plataforma::RutaPrograma(carpeta), e.nombre, e.campos, e.indices);
  }

  // A template folder with one level/course and its subjects (code, block, hours, sessions).
  struct TAsigPlantilla {
    const char* abrev;
    const char* nombre;
    const char* bloque;
    const char* horas;
    const char* sesiones;
  };
  void PlantillaConCurso(const char* nombre, const char* nivel, const char* curso,
                         const std::vector<TAsigPlantilla>& asignaturas) {
    const fs::path carpeta = inicio_ / "plantillas" / nombre;
    CrearTablasPlantilla(carpeta);
    const std::string base = plataforma::RutaPrograma(carpeta);
    Tabla cursos(base, "NivCurPl");
    cursos.Open();
    cursos.Append();
    cursos.FieldByName("NIVCUR").SetAsString(std::string(nivel) + curso);
    cursos.FieldByName("NIVEL").SetAsString(nivel);
    cursos.FieldByName("CURSO").SetAsString(curso);
    cursos.Post();
    Tabla nombres(base, "NomAsgpl"), plan(base, "AsigCurPl");
    nombres.Open();
    plan.Open();
    int n = 0;
    for (const TAsigPlantilla& a : asignaturas) {
      nombres.Append();
      nombres.FieldByName("N").SetAsInteger(++n);
      nombres.FieldByName("ABREV").SetAsString(a.abrev);
      nombres.FieldByName("ABREV8").SetAsString(std::string(a.abrev) + "8");
      nombres.FieldByName("NOMBRE").SetAsString(a.nombre);
      nombres.FieldByName("POND").SetAsInteger(2);
      nombres.Post();
      plan.Append();
      plan.FieldByName("N").SetAsInteger(n);
      plan.FieldByName("NIVCUR").SetAsString(std::string(nivel) + curso);
      plan.FieldByName("ABREV").SetAsString(a.abrev);
      plan.FieldByName("BLOQUE").SetAsString(a.bloque);
      plan.FieldByName("NHORAS").SetAsString(a.horas);
      plan.FieldByName("SESIONES").SetAsString(a.sesiones);
      plan.Post();
    }
  }

  TMarcoDatos* Marco() {
    if (!MarcoDatos) ventana->MostrarMarcoDatos(0);
    return qobject_cast<TMarcoDatos*>(MarcoDatos);
  }

  // The rows of a working table as "field=value" texts of the fields named.
  static std::vector<std::string> Filas(const char* archivo, const char* indice, std::vector<const char*> campos) {
    Tabla t("Tempox", archivo);
    t.Open();
    t.SetIndexName(indice);
    std::vector<std::string> filas;
    for (t.First(); !t.Eof(); t.Next()) {
      std::string fila;
      for (const char* c : campos) fila += (fila.empty() ? "" : " ") + t.FieldByName(c).AsString();
      filas.push_back(fila);
    }
    return filas;
  }
};

// ---------------------------------------------------------------------------------------
// The templates frame

TEST_F(ConPlantillas, ElMenuAbreElMarcoQueListaCreaYEditaPlantillas) {
  fs::create_directories(inicio_ / "plantillas" / ".oculta");
  fs::create_directories(inicio_ / "plantillas" / "bloqueada");
  fs::permissions(inicio_ / "plantillas" / "bloqueada", fs::perms::owner_write, fs::perm_options::remove);
  std::strcpy(NombrePlantilla, "NoExiste");
  QAction* item = ventana->Item("MConfigurarPlantillas");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  bool visto = false;
  AlAbrirse([&](QDialog* d) {
    visto = true;
    auto* m = qobject_cast<TMarcoPlanti*>(d);
    ASSERT_EQ(m, MarcoPlanti);
    EXPECT_EQ(d->parent(), ventana);
    ASSERT_EQ(m->cbPlantillas->count(), 1);  // neither the hidden nor the read-only folder
    EXPECT_EQ(m->cbPlantillas->currentText(), QStringLiteral("general"));
    EXPECT_STREQ(NombrePlantilla, "NoExiste");  // kept until the user picks one

    // A name that would leave the templates folder is refused; a good one is made current.
    guion.ResponderTexto("..\\fuera");
    guion.ResponderMensaje(plataforma::RespuestaOK);
    m->BCrearPlantilla->click();
    EXPECT_FALSE(fs::exists(inicio_ / "fuera"));
    guion.ResponderTexto("ESO");
    m->BCrearPlantilla->click();
    for (const char* f : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.dbf"}) EXPECT_TRUE(fs::exists(inicio_ / "plantillas" / "ESO" / f)) << f;
    EXPECT_EQ(m->cbPlantillas->currentText(), QStringLiteral("ESO"));
    EXPECT_STREQ(NombrePlantilla, "ESO");
    EXPECT_EQ(DataMod->DatabasePlanti.Params.front(), "Path=" + CarpetaInicio + "\\plantillas\\ESO");

    // Subject names: a new row takes the N of the row it was inserted at; a repeat is refused.
    TwwTable& nombres = DataMod->TablaNomAsgPl;
    m->TabNomAsgEnter();
    guion.ResponderMensaje(plataforma::RespuestaOK);  // "Esta asignatura ya existe."
    for (const char* abrev : {"MAT", "LEN", "MAT"}) {
      m->MInsertarClick();  // the row shows at once, not yet stored
      EXPECT_EQ(m->DBGridNomAsgPl->model()->rowCount(), nombres.RecordCount() + 1);
      nombres.FieldByName("ABREV").SetAsString(abrev);
      nombres.FieldByName("NOMBRE").SetAsString(std::string("Nombre ") + abrev);
      try {
        nombres.Post();
      } catch (const plataforma::AbortoSilencioso&) {
        m->MSuprimirLineaClick();  // the refused row goes
      }
    }
    EXPECT_EQ(nombres.RecordCount(), 2);
    EXPECT_EQ(nombres.FieldByName("POND").AsInteger(), 1);
    EXPECT_EQ(nombres.FieldByName("ESTILOFOND").AsInteger(), 4);
    m->DBGridPlTitleButtonClick("ABREV");  // LEN before MAT, numbered so
    EXPECT_EQ(OrdenPlanti, "TablaNomAsgPlABREV");
    nombres.First();
    EXPECT_EQ(nombres.FieldByName("ABREV").AsString(), "LEN");
    EXPECT_EQ(nombres.FieldByName("N").AsInteger(), 1);

    // Levels/courses and their subjects.
    m->PageControl->setCurrentWidget(m->TabCursos);
    EXPECT_EQ(TablaActualPlanti, &DataMod->TablaAsigCurPl);
    TwwTable& cursos = DataMod->TablaNivCurPl;
    cursos.Append();
    cursos.FieldByName("NIVEL").SetAsString("ESO");
    cursos.FieldByName("CURSO").SetAsString("1");
    cursos.Post();
    TwwTable& plan = DataMod->TablaAsigCurPl;
    for (const char* abrev : {"MAT", "LEN"}) {
      m->MInsertarClick();
      plan.Edit();
      plan.FieldByName("ABREV").SetAsString(abrev);
      plan.FieldByName("BLOQUE").SetAsString("C");
      plan.FieldByName("NHORAS").SetAsString("4");
      plan.Post();
    }
    EXPECT_EQ(plan.FieldByName("NIVCUR").AsString(), "ESO1");
    EXPECT_EQ(plan.FieldByName("NOMBRE").AsString(), "Nombre LEN");  // looked up
    m->BSalir->click();
  });
  item->trigger();
  ASSERT_TRUE(visto);
  EXPECT_EQ(MarcoPlanti, nullptr);
  EXPECT_FALSE(DataMod->TablaAsigCurPl.Active());
  Tabla plan(plataforma::RutaPrograma(inicio_ / "plantillas" / "ESO"), "AsigCurPl");
  plan.Open();
  EXPECT_EQ(plan.RecordCount(), 2);
  EXPECT_TRUE(guion.Inesperadas().empty());
  fs::permissions(inicio_ / "plantillas" / "bloqueada", fs::perms::owner_all, fs::perm_options::add);
}

// What a user types into the frame's grids, key by key: into the current cell of g, whose
// first key opens the cell's editor.
void Teclear(QWidget* g, const char* texto) {
  for (const char* c = texto; *c; ++c) {
    QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : g;
    QTest::keyClick(destino, *c);
  }
}
void Tecla(QWidget* g, Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, tecla, mod);
  QApplication::processEvents();  // the editor closes after its key
}

std::vector<std::string> FilasDe(const fs::path& carpeta, const char* tabla, const char* indice,
                                 std::vector<const char*> campos) {
  Tabla t(plataforma::RutaPrograma(carpeta), tabla);
  t.Open();
  t.SetIndexName(indice);
  std::vector<std::string> filas;
  for (t.First(); !t.Eof(); t.Next()) {
    std::string fila;
    for (const char* c : campos) fila += (fila.empty() ? "" : " ") + t.FieldByName(c).AsString();
    filas.push_back(fila);
  }
  return filas;
}

// Typing into both grids: Enter goes on to the next cell; a row inserted and never typed
// into is not stored; the keyboard's deletion asks; the navigator's search finds a course.
TEST_F(ConPlantillas, LasRejillasSeEscribenComoUnUsuario) {
  PlantillaConCurso("general", "BAC", "2", {{"HIS", "Historia", "C", "3", "1.1.1"}});
  {
    Tabla cursos(plataforma::RutaPrograma(inicio_ / "plantillas" / "general"), "NivCurPl");
    cursos.Open();
    cursos.Append();
    for (auto [campo, valor] : {std::pair{"NIVCUR", "ESO1"}, {"NIVEL", "ESO"}, {"CURSO", "1"}})
      cursos.FieldByName(campo).SetAsString(valor);
    cursos.Post();
  }
  bool visto = false;
  AlAbrirse([&](QDialog* d) {
    visto = true;
    auto* m = qobject_cast<TMarcoPlanti*>(d);
    ASSERT_NE(m, nullptr);
    QApplication::setActiveWindow(d);
    plataforma::RejillaDatos* g = m->DBGridNomAsgPl;
    g->setFocus();
    QApplication::processEvents();
    TwwTable& nombres = DataMod->TablaNomAsgPl;
    ASSERT_EQ(nombres.RecordCount(), 1);

    // Ins starts a row on the abbreviation; each Enter stores the cell and goes on.
    Tecla(g, Qt::Key_Insert);
    EXPECT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(g->CampoDeColumna(g->currentIndex().column()), "ABREV");
    Teclear(g, "LAT");
    Tecla(g, Qt::Key_Return);
    EXPECT_EQ(g->CampoDeColumna(g->currentIndex().column()), "ABREV8");
    Teclear(g, "LATIN");
    Tecla(g, Qt::Key_Return);
    EXPECT_EQ(g->CampoDeColumna(g->currentIndex().column()), "NOMBRE");
    Teclear(g, "Latin");
    Tecla(g, Qt::Key_Return);
    EXPECT_EQ(g->CampoDeColumna(g->currentIndex().column()), "POND");
    EXPECT_EQ(nombres.RecordCount(), 1);  // still being typed
    Tecla(g, Qt::Key_Down);               // leaving the row stores it
    EXPECT_EQ(nombres.RecordCount(), 2);
    EXPECT_EQ(g->model()->rowCount(), 2);

    // A row inserted and left untyped is not stored: left with a click on another row, or
    // with the arrow keys.
    Tecla(g, Qt::Key_Insert);
    EXPECT_EQ(g->model()->rowCount(), 3);
    const int nueva = g->currentIndex().row();
    plataforma::pruebas::PulsarCelda(*g, nueva == 0 ? 1 : 0, "NOMBRE");
    EXPECT_EQ(g->model()->rowCount(), 2);
    Tecla(g, Qt::Key_Insert);
    Tecla(g, Qt::Key_Up);
    EXPECT_EQ(g->model()->rowCount(), 2);
    Tecla(g, Qt::Key_Down);
    Tecla(g, Qt::Key_Down);  // past the last row: a new one, dropped again by Escape
    EXPECT_EQ(g->model()->rowCount(), 3);
    Tecla(g, Qt::Key_Escape);
    EXPECT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(nombres.RecordCount(), 2);

    // Ctrl+Del asks; Cancel keeps the row, OK deletes it.
    nombres.First();
    QApplication::processEvents();
    const std::string primera = nombres.FieldByName("ABREV").AsString();
    guion.ResponderMensaje(plataforma::RespuestaCancelar);
    Tecla(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(nombres.RecordCount(), 2);
    guion.ResponderMensaje(plataforma::RespuestaOK);
    Tecla(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(nombres.RecordCount(), 1);
    ASSERT_EQ(guion.Preguntas().size(), 2u);
    EXPECT_EQ(guion.Preguntas()[0].texto, "¿Borrar el registro?");
    EXPECT_NE(nombres.FieldByName("ABREV").AsString(), primera);

    // The courses tab: the search dialog lists the courses with their level and course.
    m->PageControl->setCurrentWidget(m->TabCursos);
    TwwTable& cursos = DataMod->TablaNivCurPl;
    cursos.First();
    ASSERT_EQ(cursos.FieldByName("NIVCUR").AsString(), "BAC2");
    int filas = 0;
    AlAbrirse([&](QDialog* b) {
      auto* buscar = qobject_cast<plataforma::DialogoBuscar*>(b);
      ASSERT_NE(buscar, nullptr);
      filas = buscar->LFilas->topLevelItemCount();
      EXPECT_EQ(buscar->LFilas->columnCount(), 3);
      QTest::keyClicks(buscar->EBuscar, QStringLiteral("es"));
      ASSERT_NE(buscar->LFilas->currentItem(), nullptr);
      EXPECT_EQ(buscar->LFilas->currentItem()->text(1), QStringLiteral("ESO"));
      EXPECT_EQ(buscar->LFilas->currentItem()->text(2), QStringLiteral("1"));
      buscar->BOK->click();
    });
    m->BBuscar->click();
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(cursos.FieldByName("NIVCUR").AsString(), "ESO1");

    // The subjects of ESO1: typed with Enter from cell to cell, stored past the last cell.
    plataforma::RejillaDatos* a = m->DBGridAsigCurPl;
    QApplication::setActiveWindow(m);  // back from the search dialog
    a->setFocus();
    QApplication::processEvents();
    Tecla(a, Qt::Key_Insert);
    EXPECT_EQ(a->CampoDeColumna(a->currentIndex().column()), "ABREV");
    // The subject is picked in the list of the template's subject names, code and name.
    Tecla(a, Qt::Key_F2);
    auto* asig = qobject_cast<QComboBox*>(plataforma::pruebas::EditorAbierto(*a));
    ASSERT_NE(asig, nullptr);
    EXPECT_EQ(asig->model()->columnCount(), 2);
    ASSERT_TRUE(plataforma::pruebas::ElegirEnLista(asig, QStringLiteral("LAT")));
    a->IrACampo("BLOQUE");
    Tecla(a, Qt::Key_F2);
    auto* bloque = qobject_cast<QComboBox*>(plataforma::pruebas::EditorAbierto(*a));
    ASSERT_NE(bloque, nullptr);
    EXPECT_EQ(bloque->count(), 2);
    ASSERT_TRUE(plataforma::pruebas::ElegirEnLista(bloque, QStringLiteral("O")));
    QApplication::setActiveWindow(m);  // the offscreen platform leaves none after a pop-up
    a->setFocus();
    a->IrACampo("BLOQUE");
    Tecla(a, Qt::Key_Return);
    EXPECT_EQ(a->CampoDeColumna(a->currentIndex().column()), "NHORAS");
    Teclear(a, "2\"");
    Tecla(a, Qt::Key_Return);
    Teclear(a, "1.1");
    Tecla(a, Qt::Key_Return);  // the last cell of the new last row: stored
    EXPECT_EQ(DataMod->TablaAsigCurPl.RecordCount(), 1);
    m->BSalir->click();
  });
  ventana->Item("MConfigurarPlantillas")->trigger();
  ASSERT_TRUE(visto);
  const fs::path general = inicio_ / "plantillas" / "general";
  EXPECT_EQ(FilasDe(general, "NomAsgpl", "ABREV", {"ABREV", "ABREV8", "NOMBRE", "POND"}).size(), 1u);
  EXPECT_EQ(FilasDe(general, "AsigCurPl", "", {"NIVCUR", "ABREV", "BLOQUE", "NHORAS", "SESIONES"}),
            std::vector<std::string>({"BAC2 HIS C 3 1.1.1", "ESO1 LAT O 2\xBD 1.1"}));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// Both grids of the frame at 1280 x 800: no title and no usual value cut by its column.
TEST_F(ConPlantillas, LosTitulosDelMarcoCabenEnSusColumnas) {
  PlantillaConCurso("general", "BACH", "2", {{"HIST", "Historia de España", "O", "3\xBD", "1.1.1\xBD"}});
  int rejillas = 0;
  AlAbrirse([&](QDialog* d) {
    auto* m = qobject_cast<TMarcoPlanti*>(d);
    ASSERT_NE(m, nullptr);
    m->resize(1280, 800);
    for (QWidget* pestana : {m->TabNomAsg, m->TabCursos}) {
      m->PageControl->setCurrentWidget(pestana);
      QApplication::processEvents();
      for (auto* g : pestana->findChildren<plataforma::RejillaDatos*>()) {
        ++rejillas;
        EXPECT_EQ(g->model()->rowCount(), 1) << ACp1252(g->objectName());
        EXPECT_EQ(plataforma::pruebas::TitulosCortados(*g), std::vector<std::string>{});
        EXPECT_EQ(plataforma::pruebas::CeldasCortadas(*g), std::vector<std::string>{});
      }
    }
    m->BSalir->click();
  });
  ventana->Item("MConfigurarPlantillas")->trigger();
  EXPECT_EQ(rejillas, 2);
}

// The start menu's item and the data menu's item open the same frame.
TEST_F(ConPlantillas, LosDosItemsDeUtilidadesAbrenElMarco) {
  for (const char* nombre : {"MConfigurarplantillas0", "MConfigurarPlantillas"}) {
    QAction* item = ventana->Item(nombre);
    ASSERT_NE(item, nullptr) << nombre;
    bool visto = false;
    AlAbrirse([&](QDialog* d) {
      visto = qobject_cast<TMarcoPlanti*>(d) != nullptr && DataMod->TablaNomAsgPl.Active();
      d->accept();
    });
    item->trigger();
    EXPECT_TRUE(visto) << nombre;
    EXPECT_EQ(MarcoPlanti, nullptr);
    EXPECT_FALSE(DataMod->DatabasePlanti.Connected());  // closed with the frame
  }
}

TEST_F(ConPlantillas, CrearUnaPlantillaExistenteSoloCopiaLoQueFalta) {
  CrearTablasPlantilla(inicio_ / "plantillas" / "ESO");
  Tabla nombres(plataforma::RutaPrograma(inicio_ / "plantillas" / "ESO"), "NomAsgpl");
  nombres.Open();
  nombres.Append();
  nombres.FieldByName("ABREV").SetAsString("MAT");
  nombres.Post();
  nombres.Close();
  fs::remove(inicio_ / "plantillas" / "ESO" / "NivCurPl.dbf");
  EXPECT_TRUE(CrearCarpetaPlantilla("ESO"));
  EXPECT_TRUE(fs::exists(inicio_ / "plantillas" / "ESO" / "NivCurPl.dbf"));
  nombres.Open();
  EXPECT_EQ(nombres.RecordCount(), 1);  // not overwritten
  for (const char* malo : {"", ".", "..", "a/b", "a\\b", "c:x", "0123456789012345678901234567890123456789x"})
    EXPECT_FALSE(NombrePlantillaValido(malo)) << malo;
}

// ---------------------------------------------------------------------------------------
// A group from a template

TEST_F(ConPlantillas, ElGrupoNuevoTomaLasAsignaturasComunesYLasOptativasElegidas) {
  PlantillaConCurso("ESO", "ESO", "1",
                    {{"MAT", "Matemáticas", "C", "4", "2.2"},
                     {"LEN", "Lengua", "C", "3\xBD", "2.1\xBD"},
                     {"FRA", "Francés", "O", "2", "1.1"},
                     {"MUS", "Música", "O", "2", "2"}});
  std::strcpy(NombrePlantilla, "ESO");
  TMarcoDatos* marco = Marco();
  ASSERT_NE(marco, nullptr);
  int vistos = 0;
  AlAbrirse([&](QDialog* d) {
    ++vistos;
    auto* g = qobject_cast<TFormAnadirGrupo*>(d);
    ASSERT_EQ(g, FormAnadirGrupo);
    EXPECT_EQ(g->cbPlantillas->currentText(), QStringLiteral("ESO"));
    EXPECT_EQ(g->wwDBLookupComboNivCur->currentText(), QStringLiteral("ESO1"));
    // The composed abbreviation is replaced by what the user types after a click, not added to.
    g->wwDBLookupComboNivCurChange();  // the level/course chosen again in its list
    EXPECT_EQ(g->EdAbrev->text(), QStringLiteral("E1"));
    QApplication::setActiveWindow(g);
    QTest::mouseClick(g->EdAbrev, Qt::LeftButton, {}, g->EdAbrev->rect().center());
    QApplication::processEvents();
    QTest::keyClicks(g->EdAbrev, QStringLiteral("Z1"));
    EXPECT_EQ(g->EdAbrev->text(), QStringLiteral("Z1"));
    EXPECT_EQ(AbrevGrupoNuevo, "Z1");
    // The group's grids show their titles whole.
    g->resize(1280, 800);
    for (auto* rejilla : g->findChildren<plataforma::RejillaDatos*>())
      EXPECT_EQ(plataforma::pruebas::TitulosCortados(*rejilla), std::vector<std::string>{});
    g->EdGrupo->setText(QStringLiteral("A"));
    EXPECT_EQ(g->EdAbrev->text(), QStringLiteral("E1A"));
    EXPECT_EQ(DataMod->TablaAsigTemp.RecordCount(), 2);  // the common subjects
    EXPECT_EQ(g->Optativa(0), "FRA");
    EXPECT_EQ(g->Optativa(1), "MUS");
    g->SGOptativas->setCurrentCell(1, 0);
    g->SBDerClick();  // MUS joins the group
    EXPECT_EQ(g->Optativa(0), "FRA");
    EXPECT_EQ(g->Optativa(1), "");
    g->BCrearGrupoClick();
    EXPECT_EQ(g->TablaGrup2->RecordCount(), 1);
    // An empty abbreviation creates nothing.
    g->EdAbrev->setText({});
    guion.ResponderMensaje(plataforma::RespuestaOK);
    g->BCrearGrupoClick();
    g->BSalir->click();
  });
  marco->BAnadirGrupo->click();
  ASSERT_EQ(vistos, 1);
  EXPECT_EQ(Filas("grup.DBF", "N", {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}),
            std::vector<std::string>({"E1A  ESO 1 A"}));
  EXPECT_EQ(Filas("asig.dbf", "N", {"ASIG", "GRUP", "NHORAS", "SESI"}),
            std::vector<std::string>({"MAT E1A 4 2.2", "LEN E1A 3\xBD 2.1\xBD", "MUS E1A 2 2"}));
  EXPECT_EQ(Filas("Nomasg.dbf", "N", {"N", "ABREV", "ABREV8", "NOMBRE", "POND"}),
            std::vector<std::string>({"1 LEN LEN8 Lengua 2", "2 MAT MAT8 Matemáticas 2", "3 MUS MUS8 Música 2"}));
  // The model has the group, its lines and the names.
  const int g = transferencia::BuscarCodigo(FichasGrupos, NumGrupos, "E1A");
  ASSERT_LT(g, CapGrupos);
  EXPECT_STREQ(FichasGrupos[g].G.NIVEL, "ESO");
  std::multiset<std::string> lineas;
  for (int i = 0; i < NumAsignaturas; ++i)
    if (Asignaturas[i].Indice != kNinguno)
      lineas.insert(std::string(Asignaturas[i].ASIG) + "/" + Asignaturas[i].GRUP + "/" + Asignaturas[i].NHORAS + "/" +
                    Asignaturas[i].SESI);
  EXPECT_EQ(lineas, (std::multiset<std::string>{"MAT/E1A/4/2.2", "LEN/E1A/3\xBD/2.1\xBD", "MUS/E1A/2/2"}));
  EXPECT_NE(BuscarNombreAsig("MUS", -1), kNinguno);
  EXPECT_EQ(DatosModificados, 1);

  // Shown again, the group offers what it lacks; created again, its lines are replaced.
  AlAbrirse([&](QDialog* d) {
    ++vistos;
    auto* f = qobject_cast<TFormAnadirGrupo*>(d);
    f->TablaGrup2->First();
    f->wwDBGridGruposRowChanged();
    EXPECT_EQ(f->EdAbrev->text(), QStringLiteral("E1A"));
    EXPECT_EQ(DataMod->TablaAsigTemp.RecordCount(), 3);
    EXPECT_EQ(f->Optativa(0), "FRA");
    EXPECT_EQ(f->Optativa(1), "");
    DataMod->TablaAsigTemp.First();  // LEN, in ASIG order, goes back to the optional list
    f->SBIzqClick();
    EXPECT_EQ(f->Optativa(1), "LEN");
    f->BCrearGrupoClick();
    f->BSalir->click();
  });
  marco->BAnadirGrupo->click();
  ASSERT_EQ(vistos, 2);
  EXPECT_EQ(Filas("grup.DBF", "N", {"ABREV"}).size(), 1u);
  EXPECT_EQ(Filas("asig.dbf", "ASIG", {"ASIG", "GRUP"}), std::vector<std::string>({"MAT E1A", "MUS E1A"}));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(ConPlantillas, BorrarUnGrupoDeLaListaBorraSusLineas) {
  PlantillaConCurso("general2", "BAC", "2", {{"HIS", "Historia", "C", "3", "1.1.1"}});
  TMarcoDatos* marco = Marco();
  AlAbrirse([&](QDialog* d) {
    auto* f = qobject_cast<TFormAnadirGrupo*>(d);
    f->cbPlantillas->setCurrentText(QStringLiteral("general2"));
    EXPECT_EQ(f->wwDBLookupComboNivCur->currentText(), QStringLiteral("BAC2"));
    f->EdTurno->setText(QStringLiteral("M"));
    f->EdGrupo->setText(QStringLiteral("B"));
    EXPECT_EQ(f->EdAbrev->text(), QStringLiteral("MB2B"));
    f->BCrearGrupoClick();
    f->EdGrupo->setText(QStringLiteral("C"));
    f->BCrearGrupoClick();
    ASSERT_EQ(f->TablaGrup2->RecordCount(), 2);
    EXPECT_EQ(Filas("asig.dbf", "N", {"GRUP"}), std::vector<std::string>({"MB2B", "MB2C"}));
    f->TablaGrup2->First();
    f->TablaGrup2->Delete();
    EXPECT_EQ(Filas("asig.dbf", "N", {"GRUP"}), std::vector<std::string>({"MB2C"}));
    f->BSalir->click();
  });
  marco->BAnadirGrupo->click();
  EXPECT_EQ(Filas("grup.DBF", "N", {"ABREV"}), std::vector<std::string>({"MB2C"}));
  EXPECT_EQ(transferencia::BuscarCodigo(FichasGrupos, NumGrupos, "MB2B"), kNinguno);
}

// ---------------------------------------------------------------------------------------
// Teachers and rooms in blocks

TEST_F(ConPlantillas, UnBloqueDeProfesoresTomaLosNumerosLibresSinRepetirCodigos) {
  for (const char* abrev : {"Pr01", "Pr02", "Pr04"}) {
    TEntidad& p = FichasProfesores[NumProfesores];
    p.Indice = NumProfesores++;
    std::strcpy(p.ABREV, abrev);
    std::strcpy(p.NOMBRE, (std::string("Viejo ") + abrev).c_str());
    std::memset(p.CuadroHorario, '.', kCasillas);
  }
  TMarcoDatos* marco = Marco();
  AlAbrirse([&](QDialog* d) {
    auto* f = qobject_cast<TFormAnadirProfes*>(d);
    ASSERT_EQ(f, FormAnadirProfes);
    TwwTable& temp = DataMod->TablaProfTemp;
    EXPECT_EQ(temp.RecordCount(), 3);
    f->EdNumProf->setValue(3);
    f->BAnadirBloque->click();
    f->wwDBLookupDepartProf->setEditText(DeCp1252("Matemáticas"));
    EXPECT_EQ(f->EdAbrevEmpieza->text(), QStringLiteral("Ma"));
    EXPECT_EQ(f->EdNombreEmpieza->text(), DeCp1252("Profesor Matemáticas"));
    f->EdNumProf->setValue(2);
    f->BAnadirBloque->click();
    // A prefix that leaves no room for the number adds nothing.
    f->EdAbrevEmpieza->setText(QStringLiteral("Prof"));
    guion.ResponderMensaje(plataforma::RespuestaOK);
    f->BAnadirBloque->click();
    EXPECT_EQ(temp.RecordCount(), 8);
    f->BOK->click();
  });
  marco->BAnadirProfes->click();
  EXPECT_EQ(Filas("prof.dbf", "ABREV", {"ABREV", "NOMBRE", "DEPART"}),
            std::vector<std::string>({"Ma01 Profesor Matemáticas 1 Matemáticas", "Ma02 Profesor Matemáticas 2 Matemáticas",
                                      "Pr01 Viejo Pr01 ", "Pr02 Viejo Pr02 ", "Pr03 Profesor 3 ", "Pr04 Viejo Pr04 ",
                                      "Pr05 Profesor 5 ", "Pr06 Profesor 6 "}));
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_NE(guion.Preguntas()[0].texto.find("Prof01"), std::string::npos);
  // Every new teacher on a record of its own; the old ones keep theirs.
  std::set<int> ids;
  for (const char* abrev : {"Pr01", "Pr02", "Pr03", "Pr04", "Pr05", "Pr06", "Ma01", "Ma02"}) {
    const int p = transferencia::BuscarCodigo(FichasProfesores, NumProfesores, abrev);
    ASSERT_LT(p, CapProfesores) << abrev;
    ids.insert(p);
  }
  EXPECT_EQ(ids.size(), 8u);
  EXPECT_EQ(transferencia::BuscarCodigo(FichasProfesores, NumProfesores, "Pr01"), 0);
  EXPECT_EQ(FichasProfesores[transferencia::BuscarCodigo(FichasProfesores, NumProfesores, "Pr03")].MAXHDIA, MaxHorasProfDia);
  const auto departamentos = Filas("Depart.dbf", "DEP", {"DEP"});
  EXPECT_NE(std::find(departamentos.begin(), departamentos.end(), ACp1252(DeCp1252("Matemáticas"))), departamentos.end());
}

TEST_F(ConPlantillas, LasAulasSeAnadenConOKYNadaConCancelar) {
  TMarcoDatos* marco = Marco();
  const auto antes = Filas("aula.DBF", "ABREV", {"ABREV"});
  AlAbrirse([&](QDialog* d) {
    auto* f = qobject_cast<TFormAnadirAulas*>(d);
    ASSERT_EQ(f, FormAnadirAulas);
    f->EdNumProf->setValue(2);
    f->BAnadirBloque->click();
    f->BCancelar->click();
  });
  marco->BAnadirAulas->click();
  EXPECT_EQ(Filas("aula.DBF", "ABREV", {"ABREV"}), antes);

  AlAbrirse([&](QDialog* d) {
    auto* f = qobject_cast<TFormAnadirAulas*>(d);
    EXPECT_EQ(DataMod->TablaAulaTemp.RecordCount(), static_cast<int>(antes.size()));  // the cancelled rows are gone
    f->EdNumProf->setValue(2);
    f->EdEdificio->setText(QStringLiteral("B"));
    f->EdMaxAlumAula->setValue(30);
    f->BAnadirBloque->click();
    f->BOK->click();
  });
  marco->BAnadirAulas->click();
  auto despues = Filas("aula.DBF", "ABREV", {"ABREV", "NOMBRE", "EDIFICIO", "MAXALUM", "N"});
  ASSERT_GE(despues.size(), 2u);
  EXPECT_EQ(despues[despues.size() - 2].substr(0, 16), "Au01 Aula 1 B 30");
  EXPECT_EQ(despues.back().substr(0, 16), "Au02 Aula 2 B 30");
  const int a = transferencia::BuscarCodigo(FichasAulas, NumAulas, "Au02");
  ASSERT_LT(a, CapAulas);
  EXPECT_STREQ(FichasAulas[a].NOMBRE, "Aula 2");
}

// A row inserted with the navigator and never typed is no teacher or room: OK writes the
// rows typed into, by hand or by a block, and leaves it out.
TEST_F(ConPlantillas, UnaFilaInsertadaYNuncaEscritaNoSeGuarda) {
  TMarcoDatos* marco = Marco();
  const struct {
    const char* archivo;
    QPushButton* TMarcoDatos::*boton;
  } casos[] = {{"prof.dbf", &TMarcoDatos::BAnadirProfes}, {"aula.DBF", &TMarcoDatos::BAnadirAulas}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    const auto antes = Filas(c.archivo, "ABREV", {"ABREV", "NOMBRE"});
    AlAbrirse([&](QDialog* d) {
      auto* f = dynamic_cast<TFormAnadirEntidades*>(d);
      ASSERT_NE(f, nullptr);
      auto* insertar = f->wwDBNavigator1->Boton(plataforma::BotonNavegador::Insertar);
      insertar->click();
      insertar->click();
      plataforma::Tabla& temp = *f->Rejilla->DataSource();
      for (const auto& [campo, texto] : {std::pair{"ABREV", "X1"}, {"NOMBRE", "Escrito"}}) {
        const QModelIndex i = f->Rejilla->model()->index(temp.CurrentRow(), f->Rejilla->ColumnaDeCampo(campo));
        ASSERT_TRUE(f->Rejilla->model()->setData(i, QString::fromLatin1(texto), Qt::EditRole)) << campo;
      }
      insertar->click();
      f->EdNumProf->setValue(1);
      f->BAnadirBloque->click();
      f->BOK->click();
    });
    (marco->*c.boton)->click();
    auto despues = Filas(c.archivo, "ABREV", {"ABREV", "NOMBRE"});
    std::vector<std::string> nuevas;
    for (const std::string& fila : despues)
      if (std::find(antes.begin(), antes.end(), fila) == antes.end()) nuevas.push_back(fila);
    const bool profes = c.boton == &TMarcoDatos::BAnadirProfes;
    EXPECT_EQ(nuevas, (std::vector<std::string>{profes ? "Pr01 Profesor 1" : "Au01 Aula 1", "X1 Escrito"}));
    EXPECT_EQ(despues.size(), antes.size() + 2);
  }
  for (int p = 0; p < NumProfesores; ++p) {
    if (FichasProfesores[p].Indice == kNinguno) continue;
    EXPECT_STRNE(FichasProfesores[p].ABREV, "") << p;
  }
}

// ---------------------------------------------------------------------------------------
// The department planning grid's editors

TEST_F(ConPlantillas, LaRejillaDeDepartamentosEditaConListasYCasillas) {
  TEntidad& p = FichasProfesores[0];
  p.Indice = 0;
  NumProfesores = 1;
  std::strcpy(p.ABREV, "P1");
  std::strcpy(p.NOMBRE, "Pepe");
  std::strcpy(p.DEPART, "CIENCIAS");
  std::memset(p.CuadroHorario, '.', kCasillas);
  TNombreAsig& n = NombresAsig[0];
  n.Indice = 0;
  std::strcpy(n.ABREV, "MAT");
  std::strcpy(n.NOMBRE, "Matemáticas");
  NumNombresAsig = 1;
  TwwTable& d = DataMod->TablaDepart;
  d.Open();
  for (const char* dep : {"-", "CIENCIAS"}) {
    d.Append();
    d.FieldByName("DEP").SetAsString(dep);
    d.Post();
  }
  d.Close();
  TMarcoDatos* marco = Marco();
  marco->CambiarPestana(marco->TabDepart);
  auto* panel = marco->TabDepart->findChild<TPanelDepart*>();
  ASSERT_NE(panel, nullptr);
  plataforma::RejillaDatos* plan = marco->DBGridAsigDepart;
  // The editor each cell of the first row opens: the subject and teacher lookups with their
  // codes, the three hour types, a plain edit for the hours; the active mark is a check box.
  auto abrir = [plan](const char* campo) -> QWidget* {
    const QModelIndex celda = plan->model()->index(0, plan->ColumnaDeCampo(campo));
    plan->setCurrentIndex(celda);
    plan->edit(celda);
    return plataforma::pruebas::EditorAbierto(*plan);
  };
  auto cerrar = [plan] {
    if (QWidget* abierto = plataforma::pruebas::EditorAbierto(*plan))
      QTest::keyClick(plataforma::pruebas::DestinoTeclas(abierto), Qt::Key_Escape);
    QApplication::processEvents();
  };
  ventana->show();
  const struct {
    const char* campo;
    const char* componente;  // the combo's name; null: a plain edit
    const char* codigo;      // a code its list holds
    int items;               // how many, when fixed
    bool libre;
  } celdas[] = {{"ASIG", "wwDBLookupComboDlgNomAsg2", "MAT", -1, true},
                {"PR3", "wwDBLookupComboDlgProfes3", "P1", -1, true},
                {"TIPO", "wwDBComboBoxTipoHora3", "G", 3, false},
                {"NHORAS", nullptr, nullptr, -1, true}};
  for (const auto& c : celdas) {
    SCOPED_TRACE(c.campo);
    QWidget* abierto = abrir(c.campo);
    ASSERT_NE(abierto, nullptr);
    if (!c.componente) {
      EXPECT_NE(qobject_cast<QLineEdit*>(abierto), nullptr);
    } else {
      auto* lista = qobject_cast<QComboBox*>(abierto);
      ASSERT_NE(lista, nullptr);
      EXPECT_EQ(lista->objectName().toStdString(), c.componente);
      EXPECT_NE(lista->findData(QString::fromLatin1(c.codigo)), -1);
      if (c.items >= 0) EXPECT_EQ(lista->count(), c.items);
      EXPECT_EQ(lista->isEditable(), c.libre);
    }
    cerrar();
  }
  const QModelIndex marca = plan->model()->index(0, plan->ColumnaDeCampo("MARCA"));
  EXPECT_TRUE(plan->model()->flags(marca) & Qt::ItemIsUserCheckable);
  const struct {
    int columna;
    const char* campo;
  } columnas[] = {{13, "PR1"}, {16, "PR2"}, {40, "PR10"}, {14, "X"}, {12, "X"}, {43, "X"}};
  for (const auto& c : columnas) EXPECT_EQ(TPanelDepart::wwDBLookupComboDlgProfes3Enter(c.columna, "X"), c.campo);

  // A subject chosen in the grid's list reaches the row and its record.
  TwwTable& t = DataMod->TablaAsigDepart;
  t.First();
  const QModelIndex celda = plan->model()->index(0, plan->ColumnaDeCampo("ASIG"));
  plan->setCurrentIndex(celda);
  plan->edit(celda);
  auto* editor = plan->findChild<QComboBox*>(QStringLiteral("wwDBLookupComboDlgNomAsg2"));
  ASSERT_NE(editor, nullptr);
  editor->setCurrentIndex(editor->findData(QStringLiteral("MAT")));
  plan->itemDelegate()->setModelData(editor, plan->model(), celda);
  EXPECT_EQ(t.FieldByName("ASIG").AsString(), "MAT");
}

// A typed double quote is the half-hour mark where the hours and sessions are typed in the
// department plan; elsewhere in it, it stays a quote.
TEST_F(ConPlantillas, UnaComillaEsMediaHoraDondeSeEscribenHoras) {
  TwwTable& d = DataMod->TablaDepart;
  d.Open();
  d.Append();
  d.FieldByName("DEP").SetAsString("CIENCIAS");
  d.Post();
  d.Close();
  TMarcoDatos* marco = Marco();
  ventana->show();
  marco->CambiarPestana(marco->TabDepart);
  plataforma::RejillaDatos* plan = marco->DBGridAsigDepart;
  QApplication::setActiveWindow(plan->window());
  TwwTable& t = DataMod->TablaAsigDepart;
  ASSERT_EQ(t.RecordCount(), 1);  // the department's first row
  const struct {
    const char* campo;
    const char* tecleado;
    const char* guardado;
  } casos[] = {{"NHORAS", "3\"", "3\xBD"}, {"SESI", "1\"1", "1\xBD" "1"}, {"GRUPOS", "A\"", "A\""}};
  for (const auto& c : casos) {
    plataforma::pruebas::TeclearCelda(*plan, 0, c.campo, c.tecleado);
    t.First();
    EXPECT_EQ(t.FieldByName(c.campo).AsString(), c.guardado) << c.campo;
  }
}

}  // namespace
