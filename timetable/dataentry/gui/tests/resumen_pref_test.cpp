// The preference summary tab of the data frame over a small school: the combos start on
// "*" with the codes of the lists, and each "Preferencias de:" button counts the allowed
// and prohibited half hours of the chosen teachers, groups or rooms.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <cstring>
#include <string>

#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/gui/resumen_pref.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/dataentry/gui/tests/marco_prueba.h"

namespace {

class ResumenPref : public MarcoDePrueba {
 protected:
  void SetUp() override {
    MarcoDePrueba::SetUp();
    NumDias = 2;
    NumHoras = 3;
    UsarMediasHoras = 0;
    // P1 may not teach the first hour of day 1; P2 would rather not in its first half
    // and may not in its second, and may not teach the last hour of day 2.
    Ficha(FichasProfesores, NumProfesores, "P1", {{0, 'x'}, {1, 'x'}});
    Ficha(FichasProfesores, NumProfesores, "P2", {{0, 'p'}, {1, 'z'}, {10, 'x'}, {11, 'x'}});
    Ficha(FichasGrupos, NumGrupos, "G1", {{2, 'x'}});
    Ficha(FichasAulas, NumAulas, "A1", {{0, '3'}});  // a capacity digit counts in neither
    ventana->MostrarMarcoDatos(0);
    ASSERT_NE(M(), nullptr);
    M()->CambiarPestana(M()->TabResPref);
    r = M()->TabResPref->findChild<TResumenPref*>();
    ASSERT_NE(r, nullptr);
  }
  static void Ficha(TEntidad* fichas, int& cuenta, const char* abrev,
                    std::initializer_list<std::pair<int, char>> marcas) {
    TEntidad& e = MarcoDePrueba::Ficha(fichas, cuenta, abrev);
    for (auto [casilla, marca] : marcas) e.CuadroHorario[casilla] = marca;
  }
  std::string Celda(int fila, int columna) const {
    const QTableWidgetItem* item = r->SGResPref->item(fila, columna);
    return item ? plataforma::ACp1252(item->text()) : std::string();
  }
  TResumenPref* r = nullptr;
};

TEST_F(ResumenPref, CuentaLasMediasHorasPermitidasYProhibidasDeLoElegido) {
  for (QComboBox* c : {r->wwDBLookupComboDlgNomAsg1, r->wwDBLookupComboDlgGrupos1, r->wwDBLookupComboDlgProfes1,
                       r->wwDBLookupComboDlgAulas1})
    EXPECT_EQ(c->currentText(), QStringLiteral("*"));
  EXPECT_GE(r->wwDBLookupComboDlgProfes1->findText(QStringLiteral("P2")), 0);

  r->BPrefProf->click();
  QTableWidget* g = r->SGResPref;
  ASSERT_EQ(g->columnCount(), 5);
  ASSERT_EQ(g->rowCount(), 6);
  EXPECT_EQ(Celda(0, 1), NombresDias[0]);
  EXPECT_EQ(Celda(0, 3), NombresDias[1]);
  EXPECT_EQ(Celda(1, 0), "Hora");
  EXPECT_EQ(Celda(2, 1), ".p/xz");
  EXPECT_EQ(Celda(3, 0), " 1");
  EXPECT_EQ(Celda(5, 0), " 3");
  // Day 1, hour 1: first halves P1 'x' and P2 'p', second halves 'x' and 'z'.
  EXPECT_EQ(Celda(3, 1), "1/1");
  EXPECT_EQ(Celda(3, 2), "0/2");
  EXPECT_EQ(Celda(4, 1), "2/0");
  EXPECT_EQ(Celda(5, 3), "1/1");  // day 2, hour 3
  // Without half hours only the first column of each day shows.
  EXPECT_FALSE(g->isColumnHidden(1));
  EXPECT_TRUE(g->isColumnHidden(2));
  EXPECT_TRUE(g->isColumnHidden(4));

  r->wwDBLookupComboDlgProfes1->setEditText(QStringLiteral(" P2 "));
  r->BPrefProf->click();
  EXPECT_EQ(Celda(3, 1), "1/0");
  EXPECT_EQ(Celda(3, 2), "0/1");
  EXPECT_EQ(Celda(4, 1), "1/0");

  r->BPrefGrup->click();
  EXPECT_EQ(Celda(4, 1), "0/1");
  EXPECT_EQ(Celda(3, 1), "1/0");
  r->BPrefAula->click();
  EXPECT_EQ(Celda(3, 1), "0/0");
  EXPECT_EQ(Celda(3, 2), "1/0");
}

TEST_F(ResumenPref, ConMediasHorasCadaDiaTieneSusDosColumnas) {
  UsarMediasHoras = 1;
  r->BPrefProf->click();
  EXPECT_FALSE(r->SGResPref->isColumnHidden(2));
  EXPECT_EQ(Celda(1, 1), "1ª/2");
  EXPECT_EQ(Celda(1, 2), "2ª/2");
  UsarMediasHoras = 0;
}

}  // namespace
