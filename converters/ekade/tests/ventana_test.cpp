// The TransTempoxP_Ekade window: the panel of the named direction, the completion flag
// (also without SOLUC) and the refusal of files that are no PINCEL-Ekade export.
#include <gtest/gtest.h>


#include <filesystem>

#include "converters/common/tests/entorno_conversor.h"
#include "converters/common/tests/ventana_conversor.h"
#include "converters/ekade/gui/mform.h"
#include "platform/dialogos.h"

using plataforma::DialogosGuion;
using pruebas_conversor::Mensajes;
using pruebas_conversor::Mostrar;

namespace {

// Shown in the result direction even when the choice of file is then cancelled, so a run in that
// direction needs one more OK than an export.
const char* const Aviso =
    "Deberá Abrir el fichero XML de PINCEL-Ekade,\r\ndesde el cual realizó la Importación a Temporix";

class VentanaEkade : public pruebas_conversor::EntornoConversor {
 protected:
  void SetUp() override {
    EntornoConversor::SetUp();
    std::filesystem::copy_file("pincel_export.xml", Archivo("pincel.xml"));
  }
  // Every message a run showed, titled with the program's name and not cut in its title bar.
  void TearDown() override {
    for (const std::string& f : pruebas_conversor::TitulosCortados(guion, "TransTempoxP_Ekade")) ADD_FAILURE() << f;
    EntornoConversor::TearDown();
  }
  // Takes the place of argv[0] in the window's parameters; the direction word and the wizard's
  // window handle follow it when Tempox is the caller.
  std::string Ejecutable_() const { return Programa() + "TransTempoxP_Ekade"; }
  // Queues the answers before the action that asks for them: one file and as many OKs as notices
  // expected. An export shows one, its outcome; the result direction shows two, Aviso and the
  // outcome.
  void Responder(const std::string& archivo, int mensajes) {
    guion.ResponderArchivo(DialogosGuion::Tipo::AbrirArchivo, archivo);
    for (int i = 0; i < mensajes; ++i) guion.ResponderMensaje(plataforma::RespuestaOK);
  }

  DialogosGuion guion;
};

}  // namespace

TEST_F(VentanaEkade, ExportacionIncrustadaEsperaSuBoton) {
  // The direction word is accepted with a capital as well; the other tests write it in lower case.
  TMForm ventana({Ejecutable_(), "Exportar", "4c"});
  EXPECT_FALSE(Mostrar(ventana));  // nothing runs by itself
  EXPECT_TRUE(guion.Preguntas().empty());
  EXPECT_TRUE(ventana.Draw3D3->isHidden());
  EXPECT_FALSE(ventana.Draw3D2->isHidden());
  // With the other panel hidden, the remaining one takes the whole width.
  EXPECT_EQ(ventana.Draw3D2->width(), ventana.width());
  Responder(Archivo("pincel.xml"), 1);
  ventana.BExportar->click();
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{"Proceso finalizado"}));
  EXPECT_FALSE(ventana.isVisible());
  // The completion flag Tempox reads: 1 for a finished run, -1 when there is no solution, 0 when
  // the window is left without converting.
  EXPECT_EQ(LeerTransformado(Programa()), 1);
  EXPECT_EQ(pruebas_conversor::Filas("GRUPOST").size(), 2u);
}

TEST_F(VentanaEkade, ImportacionSinSolucionEscribeMenosUno) {
  TMForm ventana({Ejecutable_(), "importar", "4c"});
  EXPECT_FALSE(Mostrar(ventana));  // nothing runs by itself
  EXPECT_TRUE(ventana.Draw3D2->isHidden());
  // No SOLUC table exists in this test, so a perfectly valid file still ends in the second notice.
  Responder(Archivo("pincel.xml"), 2);
  ventana.BImportar->click();
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{Aviso, "No existe archivo XML o Solución."}));
  EXPECT_EQ(pruebas_conversor::IconoDe(guion, "No existe archivo XML o Solución."), plataforma::Icono::Informacion);
  EXPECT_FALSE(ventana.isVisible());
  EXPECT_EQ(LeerTransformado(Programa()), -1);
}

TEST_F(VentanaEkade, ImportacionIncrustadaEscribeUno) {
  {
    TDocumentoXML d;
    ASSERT_TRUE(d.Cargar(Archivo("pincel.xml")));
    TListasEkade listas;
    // The result reads GRUPOST, PROFT, AULAT, ASIGNOMT and DIASHORAST besides SOLUC, so an export
    // has to come first.
    TExportacionEkade(d, listas).Ejecutar();
    // SOLUC is created without rows: the table's existence is what counts as a solution, and the
    // run ends normally with a timetable that has no sessions.
    CrearTablaIntercambio(TablasIntercambio::Soluc());
  }
  TMForm ventana({Ejecutable_(), "importar", "4c"});
  EXPECT_FALSE(Mostrar(ventana));  // nothing runs by itself
  Responder(Archivo("pincel.xml"), 2);
  ventana.BImportar->click();
  EXPECT_EQ(Mensajes(guion), (std::vector<std::string>{Aviso, "Proceso finalizado"}));
  // The result is named after the chosen file, with ResultadoTempox in front.
  EXPECT_TRUE(std::filesystem::exists(Archivo("ResultadoTempoxpincel.xml")));
  EXPECT_EQ(LeerTransformado(Programa()), 1);
}

TEST_F(VentanaEkade, ArchivosRechazadosNoTocanLasTablas) {
  // Gives the folder a table to lose; without it the comparison of contents at the end would prove
  // little.
  CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::PEkade));
  plataforma::pruebas::EscribirArchivo(Archivo("roto.xml"), "<Centro><Materias>");
  plataforma::pruebas::EscribirArchivo(Archivo("otro.xml"), "<SERVICIO/>");
  // Two teacher codes alike in their first 20 characters would go back as one.
  plataforma::pruebas::EscribirArchivo(
      Archivo("largo.xml"), "<Centro><Profesores><Profesor Codigo=\"DEPARTAMENTO-MATES-001\" Nombre=\"Ana\"/>"
                            "<Profesor Codigo=\"DEPARTAMENTO-MATES-002\" Nombre=\"Luis\"/></Profesores></Centro>");
  const auto antes = pruebas_conversor::Contenido(Ttemp());
  // No direction word and no handle: the window runs on its own.
  TMForm ventana({Ejecutable_()});
  // Three stages of refusal: XML that does not parse, sound XML with another root element, and a
  // proper Centro holding a code of 22 characters where PROFT keeps 20.
  for (const char* archivo : {"roto.xml", "otro.xml", "largo.xml"}) {
    Responder(Archivo(archivo), 1);
    ventana.BExportarClick();
  }
  // A missing file, stand-alone: the window stays and no flag is written.
  Responder(Archivo("no_existe.xml"), 1);
  ventana.BExportarClick();
  std::vector<std::string> m = Mensajes(guion);
  // Fatal, because the lines below index the four messages.
  ASSERT_EQ(m.size(), 4u);
  EXPECT_NE(m[0].find("no es un documento XML válido"), std::string::npos);
  EXPECT_NE(m[1].find("no es una exportación de Pincel-eKade"), std::string::npos);
  EXPECT_NE(m[2].find("El código \"DEPARTAMENTO-MATES-001\" del profesor Ana"), std::string::npos) << m[2];
  EXPECT_EQ(m[3], "No existe archivo");
  // A refused file is an error; a missing one a plain notice.
  for (const auto& p : guion.Preguntas())
    if (p.tipo == DialogosGuion::Tipo::Mensaje) {
      EXPECT_EQ(p.icono, p.texto == m[3] ? plataforma::Icono::Informacion : plataforma::Icono::Error) << p.texto;
    }
  EXPECT_EQ(ventana.ResultadoTransformacion, 0);
  EXPECT_EQ(pruebas_conversor::Contenido(Ttemp()), antes);
  // On its own the window has no caller to inform, so closing it must not create the file that
  // carries the flag.
  ventana.close();
  EXPECT_FALSE(std::filesystem::exists(Programa() + "Temporix.ini"));
}

TEST_F(VentanaEkade, CancelarElArchivoNoHaceNada) {
  // Embedded, in either direction: nothing but the result direction's notice, the window
  // stays for another try, and "Salir" writes 0.
  for (const char* palabra : {"exportar", "importar"}) {
    SCOPED_TRACE(palabra);
    // A fresh script for each direction, so the messages of one pass are not counted in the next.
    DialogosGuion guionPasada;
    const bool importar = std::string(palabra) == "importar";
    // The notice needs its OK before the file dialog can be cancelled; an export goes straight to
    // the dialog.
    if (importar) guionPasada.ResponderMensaje(plataforma::RespuestaOK);
    guionPasada.Cancelar(DialogosGuion::Tipo::AbrirArchivo);
    TMForm ventana({Ejecutable_(), palabra, "4c"});
    EXPECT_FALSE(Mostrar(ventana));
    (importar ? ventana.BImportar : ventana.BExportar)->click();
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(Mensajes(guionPasada), importar ? std::vector<std::string>{Aviso} : std::vector<std::string>{});
    // No dialog beyond those scripted may have appeared.
    EXPECT_TRUE(guionPasada.Inesperadas().empty());
    ventana.BClose->click();
    EXPECT_EQ(LeerTransformado(Programa()), 0);
  }
}

TEST_F(VentanaEkade, ExportacionVaciaLoDiceYNoTocaLasTablas) {
  {
    TDocumentoXML d;
    ASSERT_TRUE(d.Cargar(Archivo("pincel.xml")));
    TListasEkade listas;
    TExportacionEkade(d, listas).Ejecutar();
  }
  // Taken after a good export, so the tables hold rows that an empty file could wipe out.
  const auto antes = pruebas_conversor::Contenido(Ttemp());
  plataforma::pruebas::EscribirArchivo(Archivo("vacio.xml"), "<Centro></Centro>");
  Responder(Archivo("vacio.xml"), 1);
  TMForm ventana({Ejecutable_(), "exportar", "4c"});
  EXPECT_FALSE(Mostrar(ventana));
  ventana.BExportar->click();
  const std::vector<std::string> m = Mensajes(guion);
  ASSERT_EQ(m.size(), 1u);
  // A result of 0 from rfind with position 0 means the message starts with this text; what follows
  // it is left open.
  EXPECT_EQ(m[0].rfind("No se han encontrado datos que transformar en ", 0), 0u) << m[0];
  EXPECT_EQ(pruebas_conversor::IconoDe(guion, m[0]), plataforma::Icono::Aviso);
  // Unlike a finished run, an export that finds nothing keeps the window open for another file.
  EXPECT_TRUE(ventana.isVisible());
  EXPECT_EQ(ventana.ResultadoTransformacion, 0);
  EXPECT_EQ(pruebas_conversor::Contenido(Ttemp()), antes);
}

TEST_F(VentanaEkade, ElResultadoQueNoSePuedeEscribirSeDice) {
  // A directory under the flag file's name makes the write fail whatever the user's permissions,
  // which a read-only file would not ensure.
  std::filesystem::create_directory(Programa() + "Temporix.ini");  // no file can take its place
  guion.ResponderMensaje(plataforma::RespuestaOK);
  TMForm ventana({Ejecutable_(), "exportar", "4c"});
  EXPECT_FALSE(Mostrar(ventana));
  // Leaving without converting still has to write 0, and that write is the one that fails here.
  ventana.BClose->click();
  const std::vector<std::string> m = Mensajes(guion);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].rfind("No se ha podido escribir el resultado en " + Programa() + "Temporix.ini", 0), 0u) << m[0];
  EXPECT_EQ(pruebas_conversor::IconoDe(guion, m[0]), plataforma::Icono::Error);
}

TEST_F(VentanaEkade, F1YElBotonDeAyudaAbrenLaAyudaDelEkade) {
  if (!std::filesystem::exists(plataforma::pruebas::AyudaCompilada())) GTEST_SKIP() << "a build without the help";
  pruebas_conversor::InstalarAyuda(Programa());
  TMForm ventana({Ejecutable()});
  pruebas_conversor::ComprobarAyuda(ventana, QStringLiteral("EKADE"), "ventana.html");
  // Help that could not be opened would have been reported in a dialog.
  EXPECT_TRUE(guion.Preguntas().empty());
}

// The window started on its own fits a screen of 1280 × 800 with its texts whole.
TEST_F(VentanaEkade, LaVentanaCabeEnLaPantalla) {
  TMForm ventana({Ejecutable_()});
  // Shown first, since Qt settles the sizes of a layout when its window appears and the check
  // measures them.
  EXPECT_FALSE(pruebas_conversor::Mostrar(ventana));
  pruebas_conversor::Encaja(&ventana);
}
