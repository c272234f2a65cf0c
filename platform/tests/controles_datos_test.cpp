// The edit bound to a field and the navigator bar over a dBase cursor.
#include "platform/gui/controles_datos.h"

#include <gtest/gtest.h>

#include "platform/dialogos.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/texto.h"

using namespace plataforma;

namespace {

// The tests start from three rows, (1, A1), (2, A2) and (3, A3), in order of N with the cursor on
// the first. Expectations such as "A2" after one Next() depend on that start.
class ControlesDatos : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirBasedatos("CONTROLES", carpeta_.Ruta().string());
    CrearTabla("CONTROLES", "aula", {{"N", TipoCampo::SmallInt}, {"ABREV", TipoCampo::String, 4}}, {{"N"}});
    tabla_.Open();
    for (int n : {1, 2, 3}) {
      tabla_.Append();
      tabla_.FieldByName("N").SetAsInteger(n);
      tabla_.FieldByName("ABREV").SetAsString("A" + std::to_string(n));
      tabla_.Post();
    }
    tabla_.SetIndexName("N");
    tabla_.First();
  }
  // Stands in for a user at the keyboard. setText alone clears the modified flag and does not emit
  // textEdited, so the flag and both signals are given by hand. The order is that of real typing:
  // the edit first, then editingFinished, as when Enter is pressed or the focus leaves.
  static void Teclear(EditorCampo& e, const char* texto) {
    e.setText(DeCp1252(texto));
    e.setModified(true);
    emit e.textEdited(e.text());
    emit e.editingFinished();
  }

  // Declared before the cursor, so it is destroyed after it: the folder goes only once the table
  // in it has been let go.
  pruebas::CarpetaTemporal carpeta_;
  Tabla tabla_{"CONTROLES", "aula"};
  // Stands as the current dialog service for the whole test, so the question asked before a
  // deletion is answered from its queue and no box opens.
  DialogosGuion guion_;
};

TEST_F(ControlesDatos, ElEditorMuestraElCampoDeLaFilaYEscribeLoTecleado) {
  EditorCampo abrev;
  abrev.Vincular(&tabla_, "ABREV");
  EXPECT_EQ(abrev.text(), QStringLiteral("A1"));
  // The limit is the size ABREV was created with.
  EXPECT_EQ(abrev.maxLength(), 4);
  // Nothing is called on the editor here: it has to follow the cursor by itself.
  tabla_.Next();
  EXPECT_EQ(abrev.text(), QStringLiteral("A2"));

  Teclear(abrev, "Ñu");
  EXPECT_EQ(tabla_.State(), EstadoTabla::Edicion);
  tabla_.Next();  // the move posts the modified row
  // Back to row 2, the one typed into, since the posting move went on to row 3.
  tabla_.Prior();
  EXPECT_EQ(tabla_.FieldByName("ABREV").AsString(), "Ñu");
  EXPECT_EQ(abrev.text(), DeCp1252("Ñu"));

  // A text the field cannot take: told, and the field's value shown again.
  EditorCampo numero;
  numero.Vincular(&tabla_, "N");
  std::string error;
  numero.OnError = [&](const std::string& m) { error = m; };
  Teclear(numero, "abc");
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(numero.text(), QStringLiteral("2"));
  // Drops whatever edit the refused text may have left open on row 2.
  tabla_.Cancel();

  // A null table unbinds the editor, which is then disabled.
  abrev.Vincular(nullptr, {});
  EXPECT_FALSE(abrev.isEnabled());
}

TEST_F(ControlesDatos, ElNavegadorMueveInsertaGrabaYBorraConPregunta) {
  NavegadorDatos nav;
  nav.Vincular(&tabla_);
  // On the first row there is nowhere earlier to go, and with no edit open there is nothing to
  // post.
  EXPECT_FALSE(nav.Boton(BotonNavegador::Primero)->isEnabled());
  EXPECT_TRUE(nav.Boton(BotonNavegador::Ultimo)->isEnabled());
  EXPECT_FALSE(nav.Boton(BotonNavegador::Grabar)->isEnabled());
  EXPECT_EQ(nav.Boton(BotonNavegador::Borrar)->toolTip(), QStringLiteral("Borrar registro actual"));
  nav.Pulsar(BotonNavegador::Ultimo);
  EXPECT_EQ(tabla_.FieldByName("N").AsInteger(), 3);
  EXPECT_FALSE(nav.Boton(BotonNavegador::Siguiente)->isEnabled());

  nav.Pulsar(BotonNavegador::Insertar);
  EXPECT_EQ(tabla_.State(), EstadoTabla::Insercion);
  EXPECT_TRUE(nav.Boton(BotonNavegador::Grabar)->isEnabled());
  tabla_.FieldByName("N").SetAsInteger(4);
  nav.Pulsar(BotonNavegador::Grabar);
  EXPECT_EQ(tabla_.RecordCount(), 4);

  // The answer is queued before the press, because Pulsar asks and acts within the one call.
  // Cancelar keeps the 4 rows and OK leaves 3, while both presses count as questions.
  guion_.ResponderMensaje(RespuestaCancelar);
  nav.Pulsar(BotonNavegador::Borrar);
  EXPECT_EQ(tabla_.RecordCount(), 4);
  guion_.ResponderMensaje(RespuestaOK);
  nav.Pulsar(BotonNavegador::Borrar);
  EXPECT_EQ(tabla_.RecordCount(), 3);
  EXPECT_EQ(guion_.Preguntas().size(), 2u);

  // Buttons left out of the list are hidden. The bar itself is never shown, so isVisible() would
  // be false for its buttons in either case; isHidden() tells which were hidden on purpose.
  nav.Mostrar({BotonNavegador::Primero, BotonNavegador::Ultimo});
  EXPECT_TRUE(nav.Boton(BotonNavegador::Borrar)->isHidden());
  EXPECT_FALSE(nav.Boton(BotonNavegador::Primero)->isHidden());
}

}  // namespace
