/*
 * Checks how callers reach the current dialog service and what they get back when there is none,
 * when a script answers and when scripts are nested. A DialogosGuion becomes current on
 * construction and hands back to the previous service on destruction; in between, answers queued
 * by kind are used up by matching calls, and the questions are logged. The status service is
 * checked the same way, with a recorder installed and then removed. Both services are shared by
 * the whole process, so a test that installs one has to leave none behind for the next.
 */
#include "platform/dialogos.h"

#include "platform/estado.h"

#include <gtest/gtest.h>

using namespace plataforma;
using Tipo = DialogosGuion::Tipo;

// With no service the answer is the most cautious one the buttons allow: Cancelar where it is
// offered, No for a yes/no question, and OK for a plain notice.
TEST(Dialogos, SinServicioTodoSeCancela) {
  EXPECT_EQ(MostrarMensaje("¿Salvar?", "Atención", Icono::Pregunta, Botones::SiNoCancelar),
            RespuestaCancelar);
  EXPECT_EQ(MostrarMensaje("¿Seguro?", "Atención", Icono::Pregunta, Botones::SiNo), RespuestaNo);
  EXPECT_EQ(MostrarMensaje("Hecho", "Información", Icono::Informacion), RespuestaOK);
  // The starting values are markers: a cancelled request returns false and must leave the caller's
  // variable as it was.
  std::string ruta = "sin tocar";
  EXPECT_FALSE(Dialogos().AbrirArchivo({}, ruta));
  EXPECT_EQ(ruta, "sin tocar");
  std::uint32_t color = 5;
  EXPECT_FALSE(Dialogos().ElegirColor(color));
  EXPECT_EQ(color, 5u);
}

TEST(Dialogos, GuionRespondePorTipoYRegistra) {
  DialogosGuion guion;
  EXPECT_EQ(&Dialogos(), &guion);
  guion.ResponderArchivo(Tipo::GuardarArchivo, "C:\\datos\\nuevo.dat");
  guion.ResponderMensaje(RespuestaSi);
  guion.ResponderMensaje(RespuestaNo);
  guion.ResponderTexto("Peña");
  // A queued refusal is an expected answer: the colour call returns false without being listed in
  // Inesperadas().
  guion.Cancelar(Tipo::ElegirColor);

  // Messages take the message answers in order, whatever else is queued before them.
  EXPECT_EQ(MostrarMensaje("Archivo actual (a.dat) ha sido modificado. ¿Salvar?", "Atención",
                           Icono::Pregunta, Botones::SiNoCancelar),
            RespuestaSi);
  EXPECT_EQ(MostrarMensaje("¿Otra?", "Advertencia", Icono::Aviso, Botones::SiNo), RespuestaNo);
  PeticionArchivo peticion;
  peticion.titulo = "Guardar como";
  std::string ruta;
  ASSERT_TRUE(Dialogos().GuardarArchivo(peticion, ruta));
  EXPECT_EQ(ruta, "C:\\datos\\nuevo.dat");
  std::string valor = "viejo";
  ASSERT_TRUE(Dialogos().PedirTexto("Nombre", "Profesor:", valor));
  EXPECT_EQ(valor, "Peña");
  std::uint32_t color = 0x123456;
  EXPECT_FALSE(Dialogos().ElegirColor(color));
  EXPECT_EQ(color, 0x123456u);
  EXPECT_EQ(guion.Pendientes(), 0u);
  EXPECT_TRUE(guion.Inesperadas().empty());

  // The log follows the order of the calls, not of the queue: two messages, the save dialog at 2,
  // the text request at 3 and the colour at 4. The save dialog was queued first and is still
  // third.
  ASSERT_EQ(guion.Preguntas().size(), 5u);
  const auto& p = guion.Preguntas()[0];
  EXPECT_EQ(p.tipo, Tipo::Mensaje);
  EXPECT_EQ(p.texto, "Archivo actual (a.dat) ha sido modificado. ¿Salvar?");
  EXPECT_EQ(p.titulo, "Atención");
  EXPECT_EQ(p.icono, Icono::Pregunta);
  EXPECT_EQ(p.botones, Botones::SiNoCancelar);
  // For a file request the log keeps the dialog's title in texto.
  EXPECT_EQ(guion.Preguntas()[2].texto, "Guardar como");
  EXPECT_EQ(guion.Preguntas()[3].titulo, "Nombre");
  EXPECT_EQ(guion.Preguntas()[3].texto, "Profesor:");
}

// A question without a matching answer does not fail by itself: it is cancelled and listed in
// Inesperadas(), which a test has to check. The queued file answer fits neither call, so it is
// still pending at the end.
TEST(Dialogos, PreguntaInesperadaSeRegistraYCancela) {
  DialogosGuion guion;
  guion.ResponderArchivo(Tipo::AbrirArchivo, "x.dat");
  EXPECT_EQ(MostrarMensaje("¿Salvar?", "Atención", Icono::Pregunta, Botones::SiNoCancelar),
            RespuestaCancelar);
  std::string carpeta = "C:\\";
  EXPECT_FALSE(Dialogos().ElegirCarpeta("Carpeta", carpeta));  // an open-file answer does not serve
  EXPECT_EQ(carpeta, "C:\\");
  ASSERT_EQ(guion.Inesperadas().size(), 2u);
  EXPECT_EQ(guion.Inesperadas()[0].texto, "¿Salvar?");
  EXPECT_EQ(guion.Inesperadas()[1].tipo, Tipo::ElegirCarpeta);
  EXPECT_EQ(guion.Pendientes(), 1u);
}

TEST(Dialogos, GuionesAnidadosDevuelvenElAnterior) {
  DialogosGuion fuera;
  {
    DialogosGuion dentro;
    EXPECT_EQ(&Dialogos(), &dentro);
  }
  EXPECT_EQ(&Dialogos(), &fuera);
  Fuente f;
  f.nombre = "Courier New";
  f.negrita = true;
  fuera.ResponderFuente(f);
  PeticionImpresion imp;
  imp.copias = 3;
  fuera.ResponderImpresion(imp);
  Fuente elegida;
  ASSERT_TRUE(Dialogos().ElegirFuente(elegida));
  EXPECT_EQ(elegida.nombre, "Courier New");
  EXPECT_TRUE(elegida.negrita);
  PeticionImpresion pedida;
  ASSERT_TRUE(Dialogos().Imprimir(pedida));
  EXPECT_EQ(pedida.copias, 3);
  // Nothing was queued for the printer setup, so it is refused and is the single unexpected
  // question; the font and print calls found theirs.
  EXPECT_FALSE(Dialogos().ConfigurarImpresora());
  EXPECT_EQ(fuera.Inesperadas().size(), 1u);
}

// The status service: the silent one does nothing and still pumps events (none here).
TEST(Estado, ServicioInstaladoYMudo) {
  // nivel goes up on true and down on false, so it returns to 0 only if every start of a busy
  // period is matched by an end.
  struct Registro : ServicioEstado {
    int nivel = 0;
    std::string texto;
    void Texto(int, const std::string& t) override { texto = t; }
    void Ocupado(bool o) override { nivel += o ? 1 : -1; }
    void Progreso(int, int) override {}
    void ProcesarEventos() override {}
  } registro;
  // Nothing is installed yet: this call and the busy scope after it must work all the same.
  Estado().ProcesarEventos();
  { Ocupado reloj; }
  EstablecerEstado(&registro);
  {
    // The scope object reports busy when built and idle when destroyed: nivel is 1 inside the
    // block and 0 after it.
    Ocupado reloj;
    EXPECT_EQ(registro.nivel, 1);
    Estado().Texto(0, " - Trabajando . . .");
  }
  EXPECT_EQ(registro.nivel, 0);
  EXPECT_EQ(registro.texto, " - Trabajando . . .");
  // The recorder is a local of this test, so it has to be uninstalled before it goes out of scope.
  EstablecerEstado(nullptr);
  EXPECT_NE(&Estado(), &registro);
}
