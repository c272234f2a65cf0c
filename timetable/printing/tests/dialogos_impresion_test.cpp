// The print dialogs: the selection dialog's controls by view, its selection, paper table
// and write-back into the view's record (and its refusals); the options dialog always
// opening on A4 portrait; the whole print of a teacher's timetable exported to PDF from
// the preview.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <regex>

#include "platform/informe/gui/vista_previa.h"
#include "platform/rutas.h"
#include "platform/tests/dialogo_modal.h"
#include "platform/texto.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/gui/confimp.h"
#include "timetable/printing/gui/grupo_opciones.h"
#include "timetable/printing/gui/imprimir.h"
#include "timetable/printing/gui/selecimp.h"
#include "timetable/printing/tests/impresion_prueba.h"

using plataforma::ACp1252;
using plataforma::DeCp1252;
using plataforma::DialogosGuion;

namespace {

// The fixture adds one department to the base school. Its tests build a dialog and call its
// handlers directly, or, where the program opens it modally, register an AlAbrirse hook first and
// drive it from there. Answers to font, message and file dialogs are queued in guion before the
// step that asks for them, and stored results are read from ConfCeldas[2], the record behind
// kVistaProfesor.
class DialogosImpresion : public EscuelaImpresion {
 protected:
  void SetUp() override {
    EscuelaImpresion::SetUp();
    plataforma::Tabla departamentos("Tempox", "Depart.dbf");
    departamentos.Open();
    departamentos.Append();
    departamentos.FieldByName("DEP").SetAsString("CIENCIAS");
    // The row is only stored by Post; it is the single entry the department box is later expected
    // to list.
    departamentos.Post();
  }
  static std::string Texto(const QLineEdit* e) { return ACp1252(e->text()); }
};

TEST_F(DialogosImpresion, LaSeleccionMuestraLosControlesDeLaVistaYDevuelveLaEleccion) {
  TFormSelecImprimir profesor(nullptr, kVistaProfesor);
  profesor.show();
  EXPECT_EQ(ACp1252(profesor.windowTitle()), "Selección de profesores");
  EXPECT_TRUE(profesor.EdDepart->isVisible());
  EXPECT_TRUE(profesor.CBUnoSolo->isVisible());
  // The one department is offered in the list but not preselected, so the text stays empty.
  ASSERT_EQ(profesor.EdDepart->count(), 1);
  EXPECT_EQ(profesor.EdDepart->currentText(), QString());
  EXPECT_EQ(profesor.CBTamPapel->count(), kNumPapeles);
  EXPECT_EQ(profesor.CBTamPapel->currentIndex(), 7);
  EXPECT_EQ(Texto(profesor.EditAncho), "210");
  EXPECT_EQ(Texto(profesor.EditMargenSup), "10");
  EXPECT_EQ(Texto(profesor.EditColumnas), "1");

  // The digits before the first letter count, so "3a" gives 3, and the upper bound, left alone
  // here, reads as 0.
  profesor.EdDesde->setText(QStringLiteral("3a"));
  // Trailing blanks go and a comma is put at both ends, so each abbreviation stands between two
  // commas.
  profesor.EdAbrevHorarios->setText(QStringLiteral("ANA,LUIS  "));
  profesor.EdDepart->setEditText(QStringLiteral("ciencias "));
  TEleccionHorario e = profesor.Eleccion(true);
  EXPECT_EQ(e.HorarioDesde, 3);
  EXPECT_EQ(e.HorarioHasta, 0);
  EXPECT_EQ(e.AbrevHorarios, ",ANA,LUIS,");
  EXPECT_EQ(e.DepartImprimir, "ciencias");
  // With false the department is left out of the result, although its text is still in the box.
  EXPECT_EQ(profesor.Eleccion(false).DepartImprimir, "");

  TFormSelecImprimir grupos(nullptr, kVistaGrupos);
  // Without show() every child would report itself invisible and the checks below would pass
  // whatever the view.
  grupos.show();
  EXPECT_EQ(ACp1252(grupos.windowTitle()), "Selección de horarios de grupos");
  for (QWidget* w : std::initializer_list<QWidget*>{grupos.CBComentarios, grupos.CBListaProf, grupos.CBHorActual,
                                                    grupos.CBUnoSolo, grupos.CBAjustarCeldas, grupos.EdDepart})
    EXPECT_FALSE(w->isVisible()) << ACp1252(w->objectName());
  EXPECT_TRUE(grupos.EdAbrevHorarios->isVisible());
}

TEST_F(DialogosImpresion, ElPapelLlenaLasMedidasYOKLasGuardaEnElRegistro) {
  TFormSelecImprimir d(nullptr, kVistaProfesor);
  struct Caso {
    int papel, orientacion;
    const char* ancho;
    const char* alto;
  } casos[] = {{40, 0, "279", "216"}, {40, 1, "216", "279"}, {0, 0, "210", "210"}, {35, 0, "28", "40"}};
  for (const Caso& c : casos) {
    d.CBTamPapel->setCurrentIndex(c.papel);
    // Paper and orientation are both set before the change handler is called, because the measures
    // depend on the pair: paper 40 gives 279 × 216 with orientation 0 and 216 × 279 with 1.
    d.RGOrienta->SetItemIndex(c.orientacion);
    d.CBTamPapelChange();
    EXPECT_EQ(Texto(d.EditAncho), c.ancho) << c.papel;
    EXPECT_EQ(Texto(d.EditAlto), c.alto) << c.papel;
  }
  EXPECT_EQ(ACp1252(d.CBTamPapel->itemText(38)), "Cuartilla  160 × 220");

  d.CBTamPapel->setCurrentIndex(40);
  d.RGOrienta->SetItemIndex(1);
  d.CBTamPapelChange();
  d.CBBorrador->setChecked(true);
  d.CBColor->setChecked(true);
  d.CBUnoSolo->setChecked(true);
  // The decimal sign is a comma in the field and 12.5 in the record; reopening the dialog must
  // show the comma again.
  d.EditMargenSup->setText(QStringLiteral("12,5"));
  d.EditColumnas->setText(QStringLiteral("2"));
  plataforma::Fuente grande;
  grande.tamano = 14;
  // Queued before the click, which asks for the font. Only the row font becomes 14; the column
  // font must stay at 10.
  guion.ResponderFuente(grande);
  d.BFuenteFila0->click();
  d.BOKClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const TConfCelda& c = ConfCeldas[2];
  EXPECT_EQ(c.Opciones[kCBBorrador], 1);
  EXPECT_EQ(c.Opciones[kCBColor], 0);  // a draft is never in colour
  EXPECT_EQ(c.Opciones[kCBUnoSolo], 1);
  EXPECT_EQ(TamPapel(c), 40);
  EXPECT_EQ(Orientacion(c), 1);
  EXPECT_FLOAT_EQ(c.AnchoPapel, 216);
  EXPECT_FLOAT_EQ(c.AltoPapel, 279);
  EXPECT_FLOAT_EQ(c.Margenes[kMargenSuperior], 12.5f);
  EXPECT_EQ(Columnas(c), 2);
  EXPECT_EQ(FuenteFila0(2).tamano, 14);
  EXPECT_EQ(FuenteColum0(2).tamano, 10);

  // The next opening shows what was stored.
  TFormSelecImprimir otra(nullptr, kVistaProfesor);
  EXPECT_FALSE(otra.CBColor->isChecked());
  EXPECT_EQ(otra.RGOrienta->ItemIndex(), 1);
  EXPECT_EQ(Texto(otra.EditMargenSup), "12,5");
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(DialogosImpresion, OKRechazaLoQueNoEsUnNumeroOUnaHojaSinColumnasSinTocarElRegistro) {
  // A copy by value, so that comparing the whole record byte by byte shows a change in any field,
  // not just the one under test.
  const TConfCelda antes = ConfCeldas[2];
  struct Caso {
    // A pointer to member lets the table name a field before the dialog exists; each case builds a
    // fresh one.
    QLineEdit* TFormSelecImprimir::*campo;
    const char* texto;
  } casos[] = {{&TFormSelecImprimir::EditAncho, "abc"},
               {&TFormSelecImprimir::EditColumnas, "1,5"},
               {&TFormSelecImprimir::EditMargenIzq, ""},
               {&TFormSelecImprimir::EditColumnas, "0"},
               {&TFormSelecImprimir::EditMargenDer, "250"}};
  // Columns must be whole, so "1,5" fails there though a margin may have decimals. A right margin
  // of 250 exceeds the sheet's 210 and leaves no room for a column.
  for (const Caso& c : casos) {
    TFormSelecImprimir d(nullptr, kVistaProfesor);
    // A valid change beside the bad field: if OK stored the options before refusing, the
    // comparison would show it.
    d.CBLineas->setChecked(false);
    (d.*c.campo)->setText(DeCp1252(c.texto));
    guion.ResponderMensaje(plataforma::RespuestaOK);
    d.BOKClick();
    EXPECT_NE(d.result(), QDialog::Accepted) << c.texto;
    // Stops here when nothing was asked, since back() on an empty list is undefined.
    ASSERT_FALSE(guion.Preguntas().empty());
    EXPECT_EQ(guion.Preguntas().back().tipo, DialogosGuion::Tipo::Mensaje) << c.texto;
    EXPECT_EQ(std::memcmp(&ConfCeldas[2], &antes, sizeof antes), 0) << c.texto;
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(DialogosImpresion, LasOpcionesDeListadoAbrenSiempreEnA4Vertical) {
  plataforma::informe::ConfiguracionPagina pagina;
  pagina.papel = plataforma::informe::Papel::Carta;
  int abiertas = 0;
  // The third pass follows a cancelled A3 landscape, which shows that neither the page nor the
  // last choice sets the opening state.
  for (bool aceptar : {true, false, true}) {
    plataforma::pruebas::AlAbrirse([&, aceptar](QDialog* dialogo) {
      auto* d = qobject_cast<TFormConfImp*>(dialogo);
      ASSERT_TRUE(d);
      EXPECT_EQ(FormConfImp, d);
      // A failed ASSERT only leaves the hook, not the test; the final count of 3 shows that each
      // pass got this far.
      ++abiertas;
      EXPECT_EQ(d->RGPapel->ItemIndex(), 0);
      EXPECT_EQ(d->RGOrienta->ItemIndex(), 0);
      if (aceptar) {
        d->BOK->click();
      } else {
        d->RGPapel->Item(1)->click();
        d->RGOrienta->Item(1)->click();
        d->BitBtn1->click();
      }
    });
    // The page is written either way, so the return value is what tells OK (1) from Cancel (0).
    const int tag = PedirPaginaListado(nullptr, pagina);
    EXPECT_EQ(tag, aceptar ? 1 : 0);
    // Cancelled, the choice still reaches the page.
    EXPECT_EQ(pagina.papel, aceptar ? plataforma::informe::Papel::A4 : plataforma::informe::Papel::A3);
    EXPECT_EQ(pagina.orientacion, aceptar ? plataforma::informe::Orientacion::Vertical
                                          : plataforma::informe::Orientacion::Horizontal);
  }
  EXPECT_EQ(abiertas, 3);
  EXPECT_EQ(FormConfImp, nullptr);
}

TEST_F(DialogosImpresion, ElHorarioActualSeExportaAPdfDesdeLaVistaPrevia) {
  const std::filesystem::path pdf = raiz_.Ruta() / "ana.pdf";
  int paginas = 0;
  // Two nested hooks: this one handles the selection dialog and registers the preview's before
  // clicking OK, as that click leads to the preview.
  plataforma::pruebas::AlAbrirse([&](QDialog* dialogo) {
    auto* seleccion = qobject_cast<TFormSelecImprimir*>(dialogo);
    ASSERT_TRUE(seleccion);
    seleccion->CBHorActual->setChecked(true);
    seleccion->CBColor->setChecked(false);
    plataforma::pruebas::AlAbrirse([&](QDialog* vista) {
      auto* previa = qobject_cast<plataforma::informe::VentanaVistaPrevia*>(vista);
      ASSERT_TRUE(previa);
      paginas = previa->NumPaginas();
      guion.ResponderArchivo(DialogosGuion::Tipo::GuardarArchivo, plataforma::RutaPrograma(pdf));
      EXPECT_TRUE(previa->Exportar());
      // Closes the preview so that ImprimirHorario can return and the file can be read.
      previa->accept();
    });
    seleccion->BOK->click();
  });
  ImprimirHorario(nullptr, kVistaProfesor, "ANA");
  // The count starts at 0, so 1 also proves that the preview hook ran.
  EXPECT_EQ(paginas, 1);
  const std::string contenido = plataforma::pruebas::LeerArchivo(pdf);
  ASSERT_GE(contenido.size(), 4u);
  EXPECT_EQ(contenido.substr(0, 4), "%PDF");
  // The colour choice was for this print only.
  EXPECT_EQ(ConfCeldas[2].Opciones[kCBColor], 1);
  EXPECT_TRUE(guion.Inesperadas().empty());

  // Cancelled, nothing is printed.
  plataforma::pruebas::AlAbrirse([](QDialog* dialogo) { dialogo->reject(); });
  ImprimirHorario(nullptr, kVistaProfesor, "ANA");
  EXPECT_EQ(FormSelecImprimir, nullptr);
}

}  // namespace
namespace {

// Every view's selection dialog, with its title bar, fits a screen of 1280 × 800.
TEST_F(DialogosImpresion, LaSeleccionCabeEnUnaPantallaDe1280x800) {
  for (int vista : {kVistaProfesor, kVistaGrupo, kVistaAula, kVistaProfesores, kVistaGrupos, kVistaAulas}) {
    SCOPED_TRACE(vista);
    TFormSelecImprimir s(nullptr, vista);
    s.show();
    // The larger of the shown size and the minimum hint in each direction, in case the window was
    // shown smaller than its contents need.
    const QSize tam = s.size().expandedTo(s.minimumSizeHint());
    // size() leaves out the window frame, so 40 pixels are added for the title bar; the contents
    // may be at most 760 high.
    EXPECT_LE(tam.height() + 40, 800) << tam.height();
    EXPECT_LE(tam.width(), 1280) << tam.width();
  }
}

}  // namespace
