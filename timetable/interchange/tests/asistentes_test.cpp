// The wizards' handshake with a stand-in converter (a shell script in the start folder that
// records its command line and writes Transformado), and the import command end to end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/rutas.h"
#include "platform/tests/tabla_danada.h"
#include "platform/texto.h"
#include "shared/tablas_intercambio.h"
#include "timetable/dataentry/gui/paragen.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/interchange/gui/asistentes.h"
#include "timetable/interchange/gui/importar.h"
#include "timetable/model/modelo.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"

namespace {

// Shell scripts play the converters while the wizards run for real. A test writes a script,
// chooses a list position and calls BSiguienteClick, which blocks until the Transformado flag
// leaves 0, the wizard is closed or the start fails. Clicks and message answers needed during that
// wait are therefore queued before the call. Afterwards the flag, Tag and argumentos.txt tell what
// happened. The derived fixture runs the same wizard from the import command and checks the global
// model and the frames instead.
class Asistentes : public VentanaDePrueba {
 protected:
  void SetUp() override {
    VentanaDePrueba::SetUp();
    InstalarTransferencia();
  }

  // A converter that records its arguments, working folder and process id, writes
  // Transformado = resultado beside itself after a moment (none when resultado is empty)
  // and then stays until it is terminated.
  void Conversor(const char* nombre, const std::string& resultado) { Conversor(inicio_ / nombre, resultado); }
  // The script finds its own folder through $0, so argumentos.txt and Temporix.ini land beside it
  // whatever working folder it is started with. The short sleep leaves the flag at 0 for a while,
  // so the wizard really has to wait. Closing the stream flushes the text before the execute
  // permission is set.
  void Conversor(const std::filesystem::path& ruta, const std::string& resultado) {
    std::filesystem::create_directories(ruta.parent_path());
    std::ofstream guion(ruta);
    guion << "#!/bin/sh\n"
          << "d=$(dirname \"$0\")\n"
          << "printf '%s\\n%s\\n%s\\n%s\\n' \"$1\" \"$2\" \"$(pwd)\" \"$$\" > \"$d/argumentos.txt\"\n"
          << "sleep 0.2\n";
    // With "1" the script writes two lines, [Transformadores] and Transformado=1. With an empty
    // result the flag stays at 0 and the wait has to be ended from the wizard.
    if (!resultado.empty())
      guion << "printf '[Transformadores]\\nTransformado=" << resultado << "\\n' > \"$d/Temporix.ini\"\n";
    // exec replaces the shell with sleep under the same process id, so the id written from $$ is
    // still the one to look for after the wizard has terminated its process.
    guion << "exec sleep 30\n";
    guion.close();
    std::filesystem::permissions(ruta, std::filesystem::perms::owner_all);
  }
  // Reads the start folder's copy, not that of a script placed elsewhere. A script that did not
  // run leaves no file and so an empty list, on which at() throws.
  std::vector<std::string> Argumentos() const {
    std::ifstream f(inicio_ / "argumentos.txt");
    std::vector<std::string> lineas;
    for (std::string l; std::getline(f, l);) lineas.push_back(l);
    return lineas;
  }
  // Signal 0 delivers nothing and just asks whether the process exists. A child that has ended but
  // has not been waited for still counts as existing, so false means it was also reaped.
  static bool Vive(const std::string& pid) { return ::kill(std::stoi(pid), 0) == 0; }
  // The action runs when an event loop turns, which happens inside the blocking call that follows.
  // Locals captured by reference are still alive then.
  static void Despues(int ms, std::function<void()> accion) { QTimer::singleShot(ms, std::move(accion)); }
};

// The other tests choose systems by position, and the two lists are not parallel: Pincel-Ekade is
// 16 when importing but 17 when exporting, Burovia 20 and 21.
TEST_F(Asistentes, LasListasTienenCadaSistemaEnSuPosicion) {
  TFormAsistenteImportarDatos importar(ventana);
  TFormAsistenteExportar exportar(ventana);
  ASSERT_EQ(importar.Elementos().size(), 21u);
  ASSERT_EQ(exportar.Elementos().size(), 22u);
  struct Caso {
    const TFormAsistenteConversor& asistente;
    int indice;
    std::string texto;
  } casos[] = {{importar, 2, "Organizador de grupos Temporix"}, {importar, 6, "IES 2000"}, {importar, 14, "Yedra"},
               {importar, 16, "Pincel-Ekade"}, {importar, 20, "Burovia"}, {exportar, 2, "Casterna"},
               {exportar, 13, "Educa"}, {exportar, 15, "SGD"}, {exportar, 17, "Pincel-Ekade"},
               {exportar, 21, "Burovia"}};
  for (const Caso& c : casos) EXPECT_EQ(c.asistente.Elementos()[c.indice].texto, c.texto) << c.indice;
  // The .exe ending goes, PeKade becomes P_Ekade, and the folder is joined with a backslash even
  // after "/x".
  EXPECT_EQ(TFormAsistenteConversor::RutaTransformador("TransTempoxPeKade.exe", "/x"), "/x\\TransTempoxP_Ekade");
}

TEST_F(Asistentes, ElConversorRecibeSuPalabraYElManejadorYSeTerminaAlVerElResultado) {
  Conversor("TransTempoxYedra", "1");
  // A value left by an earlier run: if it survived, the wait would end at once on the old 5
  // instead of on the script's 1.
  EscribirTransformadoInicio(5);
  // A leftover table with its index. The script does not touch \TTEMP, so the disappearance of
  // both files below is the wizard's work.
  CrearTablaIntercambio({"MATIB", {{"COD", plataforma::TipoCampo::String, 4}}, {{"COD", "COD"}}}, "\\TTEMP");
  TFormAsistenteImportarDatos asistente(ventana);
  EXPECT_EQ(LeerTransformadoInicio(), 0);  // every creation resets the flag
  asistente.SetItemIndex(14);              // "Yedra"
  asistente.BSiguienteClick();

  EXPECT_EQ(asistente.Tag, 14);
  EXPECT_EQ(asistente.ProcesoTransformador, nullptr);
  EXPECT_FALSE(plataforma::ExisteArchivo("\\TTEMP\\MATIB.DBF"));
  EXPECT_FALSE(plataforma::ExisteArchivo("\\TTEMP\\MATIB.MDX"));
  const std::vector<std::string> args = Argumentos();
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0], "exportar");
  // The second argument is the handle written in hexadecimal; rfind from position 0 tests just the
  // start of the text.
  EXPECT_EQ(args[1].rfind("0x", 0), 0u) << args[1];
  // The converter inherits the program's working folder; it is not moved to the start folder.
  EXPECT_EQ(std::filesystem::path(args[2]), std::filesystem::current_path());
  // The script would sleep for 30 seconds more, so its absence here shows that the wizard ended
  // it.
  EXPECT_FALSE(Vive(args[3]));
}

// The word is said from the converter's side: the import wizard asks it to "exportar", the export
// wizard to "importar". A flag of -1 ends the wait just as 1 does, and remains readable
// afterwards.
TEST_F(Asistentes, ElAsistenteDeExportarArrancaElConversorConImportar) {
  Conversor("TransTempoxP_Ekade", "-1");  // started under the name TransTempoxPeKade
  TFormAsistenteExportar asistente(ventana);
  EXPECT_EQ(asistente.ItemIndex(), -1);
  asistente.SetItemIndex(17);
  asistente.BSiguienteClick();
  EXPECT_EQ(Argumentos().at(0), "importar");
  EXPECT_EQ(LeerTransformadoInicio(), -1);
}

TEST_F(Asistentes, CerrarTerminaLaEsperaYSoloIes2000ConservaSuEleccion) {
  // Each row pairs a list position with the Tag expected after Cerrar: 18 and 14 fall back to -1,
  // while 6 keeps its 6.
  struct Caso {
    int indice, tag;
  } casos[] = {{18, -1}, {6, 6}, {14, -1}};  // Xade; IES 2000 and Yedra, never ending
  Conversor("TransTempoxYedra", "");
  Conversor(raiz_.Ruta() / "unidad" / "tempoies" / "TempoIES", "");
  for (const Caso& c : casos) {
    TFormAsistenteImportarDatos asistente(ventana);
    asistente.SetItemIndex(c.indice);
    // 400 ms is longer than the script's 0.2 s pause, so the process is running and has recorded
    // its arguments when the click comes.
    Despues(400, [&] { asistente.BCerrar->click(); });
    asistente.BSiguienteClick();
    EXPECT_EQ(asistente.Tag, c.tag) << c.indice;
    EXPECT_EQ(asistente.EsperaCancelada, 1);
    EXPECT_EQ(asistente.ProcesoTransformador, nullptr);
  }
  // The file read is the one Yedra's script wrote, in the last case; TempoIES records beside
  // itself in another folder.
  EXPECT_FALSE(Vive(Argumentos().at(3)));
}

TEST_F(Asistentes, AnteriorTerminaElConversorYVuelveALaListaConLaEleccion) {
  Conversor("TransTempoxYedra", "");
  TFormAsistenteImportarDatos asistente(ventana);
  asistente.SetItemIndex(14);
  std::string pid;
  // All this runs inside the BSiguienteClick below, while it waits. The process id is read before
  // Anterior so that it can be looked up after the process has gone.
  Despues(400, [&] {
    pid = Argumentos().at(3);
    asistente.BAnterior->click();
    EXPECT_EQ(asistente.Paso, 1);
    EXPECT_EQ(asistente.ItemIndex(), 14);
    EXPECT_EQ(asistente.ProcesoTransformador, nullptr);
    EXPECT_FALSE(Vive(pid));
    // Cerrar is queued rather than clicked at once, so the wizard is first seen back on its list;
    // closing it then lets the outer call return.
    Despues(50, [&] { asistente.BCerrar->click(); });
  });
  asistente.BSiguienteClick();
  // Shows that the queued action ran; otherwise the checks inside it would be skipped unnoticed.
  EXPECT_FALSE(pid.empty());
}

TEST_F(Asistentes, UnConversorQueNoArrancaSeDiceEnseguidaConSuRutaYSeVuelveALaLista) {
  std::ofstream(inicio_ / "TransTempoxSeneca") << "#!/bin/sh\n";  // there, but not executable
  std::ofstream(inicio_ / "TransTempoxP_Ekade") << "#!/bin/sh\nexit 3\n";  // dies at its start
  std::filesystem::permissions(inicio_ / "TransTempoxP_Ekade", std::filesystem::perms::owner_all);
  // Four failed starts: 14 has no file, 9 has one without execute permission, 16 starts but exits
  // with code 3, and 6 is missing from a folder outside the start folder.
  struct Caso {
    int indice;
    std::filesystem::path ruta;
  } casos[] = {{14, inicio_ / "TransTempoxYedra"},
               {9, inicio_ / "TransTempoxSeneca"},
               {16, inicio_ / "TransTempoxP_Ekade"},
               {6, raiz_.Ruta() / "unidad" / "tempoies" / "TempoIES"}};
  for (const Caso& c : casos) {
    TFormAsistenteImportarDatos asistente(ventana);
    // The message is modal, so its answer has to be waiting before the click that brings it up.
    guion.ResponderMensaje(plataforma::RespuestaOK);
    asistente.SetItemIndex(c.indice);
    const auto antes = std::chrono::steady_clock::now();
    asistente.BSiguienteClick();  // returns: there is nothing to wait for
    EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(2));
    ASSERT_FALSE(guion.Preguntas().empty());
    const std::string& texto = guion.Preguntas().back().texto;
    EXPECT_NE(texto.find(c.ruta.string()), std::string::npos) << texto;
    EXPECT_EQ(guion.Preguntas().back().icono, plataforma::Icono::Error);
    EXPECT_EQ(asistente.Paso, 1);
    EXPECT_EQ(asistente.ItemIndex(), c.indice);
    EXPECT_EQ(asistente.ProcesoTransformador, nullptr);
    // A failed start leaves the flag at 0, unlike the -1 that a running converter writes itself.
    EXPECT_EQ(LeerTransformadoInicio(), 0);
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(Asistentes, LosSistemasSinConversorDelExportarSoloDicenProcesoTerminado) {
  // These positions, among them Casterna (2), SGD (15) and Burovia (21), start no process, so the
  // flag keeps the 0 set at creation.
  for (int indice : {0, 1, 2, 15, 21}) {
    TFormAsistenteExportar asistente(ventana);
    guion.ResponderMensaje(plataforma::RespuestaOK);
    asistente.SetItemIndex(indice);
    asistente.BSiguienteClick();
    ASSERT_FALSE(guion.Preguntas().empty());
    EXPECT_EQ(guion.Preguntas().back().texto, "Proceso terminado") << indice;
    EXPECT_EQ(LeerTransformadoInicio(), 0);
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// The import command with the wizard's choice; the general parameters dialog is accepted
// as it comes.
class Importar : public Asistentes {
 protected:
  // Each handler is registered just before the step that opens its dialog: the wizard's before the
  // command, the parameters' before Siguiente. The command blocks on both, so nothing could be
  // registered in between from outside.
  void Importa(int indice) {
    AlAbrirse([indice](QDialog* d) {
      auto* asistente = qobject_cast<TFormAsistenteImportarDatos*>(d);
      ASSERT_NE(asistente, nullptr);
      asistente->SetItemIndex(indice);
      AlAbrirse([](QDialog* parametros) { parametros->accept(); });
      asistente->BSiguiente->click();
    });
    MImportardatosClick(ventana, nullptr);
  }
  // A small consistent set in Yedra's table layouts: the subject line refers to MAT, PR1 and 1B,
  // which exist in the other three tables. AULAT and DIASHORAST are left out, as the import skips
  // missing tables.
  void TablasDeIntercambio() {
    const char* t = "\\TTEMP";
    CrearTablaIntercambio(TablasIntercambio::GruposT(TConvertidor::Yedra), t);
    CrearTablaIntercambio(TablasIntercambio::ProfT(TConvertidor::Yedra), t);
    CrearTablaIntercambio(TablasIntercambio::AsigNomT(TConvertidor::Yedra), t);
    CrearTablaIntercambio(TablasIntercambio::AsigT(TConvertidor::Yedra), t);
    auto fila = [t](const char* tabla, std::vector<std::pair<const char*, plataforma::Valor>> campos) {
      plataforma::Tabla tb(t, tabla);
      tb.Open();
      tb.Append();
      for (const auto& [c, v] : campos) tb.FieldByName(c).SetValue(v);
      tb.Post();
    };
    fila("GRUPOST", {{"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}});
    fila("GRUPOST", {{"ABREV", "1B"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "B"}});
    fila("PROFT", {{"ABREV", "PR1"}, {"NOMBRE", "Ana"}});
    fila("ASIGNOMT", {{"COD", "MAT"}, {"NOMBRE", "Matemáticas"}});
    // The four single sessions of "1111" add up to the 4 weekly hours. The line belongs to 1B, the
    // second group, so a mix-up of groups would show.
    fila("ASIGT", {{"CASIG", "MAT"}, {"CPROF", "PR1"}, {"CGRUP", "1B"}, {"HORAS", 4.0}, {"SESIONES", "1111"}});
  }
};

TEST_F(Importar, LasTablasDeIntercambioLleganAlModeloYAlMarcoDeDatos) {
  TablasDeIntercambio();
  Importa(0);
  EXPECT_NE(MarcoDatos, nullptr);
  EXPECT_EQ(ventana->Tag, 1);  // the data frame read the tables into the model
  ASSERT_EQ(NumGrupos, 2);
  EXPECT_STREQ(FichasGrupos[0].ABREV, "1A");
  EXPECT_STREQ(FichasGrupos[1].ABREV, "1B");
  ASSERT_EQ(NumProfesores, 1);
  EXPECT_STREQ(FichasProfesores[0].ABREV, "PR1");
  // The PROFT row does not set a daily maximum, so the 5 is supplied by the program.
  EXPECT_EQ(FichasProfesores[0].MAXHDIA, 5);
  ASSERT_EQ(NumAsignaturas, 1);
  EXPECT_STREQ(Asignaturas[0].ASIG, "MAT");
  EXPECT_STREQ(Asignaturas[0].GRUP, "1B");
  EXPECT_EQ(ImpedirNombresNuevos, 1);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_TRUE(plataforma::IgualesSinCaso(plataforma::DividirRuta(ArchivoDatos).nombre, "anonimo"));
}

TEST_F(Importar, UnCambioDeTtempDejadoAMitadSeCompletaAntesDeLeer) {
  // A converter ended between moving \TTEMP aside and putting its new folder in its place, on
  // a file system that cannot exchange two folders in one step: the import finds the new set.
  TablasDeIntercambio();
  const std::filesystem::path ttemp = plataforma::RutaLocal("\\TTEMP");
  // Yields the id of a process that has certainly ended and been reaped. _exit leaves the child
  // without running the exit handlers inherited from the test program.
  const pid_t terminado = ::fork();
  if (terminado == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(terminado, nullptr, 0), terminado);
  // Now \TTEMP is missing and its tables lie in a sibling folder named after the ended process,
  // for instance .TTEMP.nueva-4321 for process 4321.
  std::filesystem::rename(ttemp, ttemp.parent_path() / (".TTEMP.nueva-" + std::to_string(terminado)));
  Importa(0);
  ASSERT_EQ(NumGrupos, 2);
  EXPECT_STREQ(FichasGrupos[1].ABREV, "1B");
  ASSERT_EQ(NumAsignaturas, 1);
  EXPECT_TRUE(std::filesystem::is_directory(ttemp));
}

TEST_F(Importar, CancelarLosParametrosGeneralesSigueConLosQueHabia) {
  // Cancelar, with an hour more typed in, keeps the week as it was and imports the tables.
  TablasDeIntercambio();
  const int dias = NumDias, horas = NumHoras;
  // Starts false, so the test also fails if the parameters dialog does not open.
  bool cancelado = false;
  AlAbrirse([&](QDialog* d) {
    auto* asistente = qobject_cast<TFormAsistenteImportarDatos*>(d);
    ASSERT_NE(asistente, nullptr);
    asistente->SetItemIndex(0);
    AlAbrirse([&](QDialog* p) {
      auto* parametros = qobject_cast<TFormParaGen*>(p);
      ASSERT_NE(parametros, nullptr);
      // The extra hour makes the two outcomes differ: had Cancelar taken the typed value, NumHoras
      // would be horas + 1.
      parametros->EdHoras->setValue(horas + 1);
      parametros->BCancelar->click();
      cancelado = parametros->result() == plataforma::RespuestaCancelar;
    });
    asistente->BSiguiente->click();
  });
  MImportardatosClick(ventana, nullptr);
  EXPECT_TRUE(cancelado);
  EXPECT_EQ(NumDias, dias);
  EXPECT_EQ(NumHoras, horas);
  EXPECT_NE(MarcoDatos, nullptr);
  EXPECT_NE(MarcoSoluc, nullptr);
  ASSERT_EQ(NumGrupos, 2);
  EXPECT_STREQ(FichasGrupos[1].ABREV, "1B");
  ASSERT_EQ(NumAsignaturas, 1);
  EXPECT_STREQ(Asignaturas[0].GRUP, "1B");
  EXPECT_EQ(ImpedirNombresNuevos, 1);
  EXPECT_TRUE(ventana->MenuInicio->isHidden());
  EXPECT_TRUE(plataforma::IgualesSinCaso(plataforma::DividirRuta(ArchivoDatos).nombre, "anonimo"));
}

TEST_F(Importar, LaCarpetaAntiguaLlegaAlModelo) {
  const std::string carpeta = plataforma::UnirRuta(CarpetaInicio, "Import");
  // The tables are opened, not created, so the start folder must already hold Import with both.
  // The first letter picks the value: GRUP gets 2C, NOMASG gets MAT.
  for (const char* tabla : {"GRUP", "NOMASG"}) {
    plataforma::Tabla t(carpeta, tabla);
    t.Open();
    t.Append();
    t.FieldByName("ABREV").SetAsString(tabla[0] == 'G' ? "2C" : "MAT");
    t.Post();
  }
  Importa(1);
  ASSERT_EQ(NumGrupos, 1);
  EXPECT_STREQ(FichasGrupos[0].ABREV, "2C");
  ASSERT_EQ(NumNombresAsig, 1);
  EXPECT_STREQ(NombresAsig[0].ABREV, "MAT");
  EXPECT_EQ(ImpedirNombresNuevos, 1);
}

// Valid tables are put in \TTEMP beforehand, yet a flag of -1 stops the command before the model
// or the data frame is touched, and the start menu stays.
TEST_F(Importar, UnConversorQueNoEncuentraSuXmlNoImportaNada) {
  TablasDeIntercambio();
  Conversor("TransTempoxYedra", "-1");
  Importa(14);
  EXPECT_EQ(NumGrupos, 0);
  EXPECT_EQ(MarcoDatos, nullptr);
  EXPECT_FALSE(ventana->MenuInicio->isHidden());
  EXPECT_TRUE(ventana->MenuDatos->isHidden());
}

// An interchange table whose header disagrees with itself or with its file: the import
// shows the engine's refusal naming it, and nothing reaches the model.
TEST_F(Importar, UnaTablaDanadaSeRechazaSinImportarNada) {
  TablasDeIntercambio();
  const std::filesystem::path grupos = plataforma::RutaLocal("\\TTEMP\\GRUPOST.DBF");
  for (const auto& dano : plataforma::pruebas::DanosDeEncabezado()) {
    SCOPED_TRACE(dano.nombre);
    plataforma::pruebas::Danada danada(grupos, dano.cambio);
    guion.ResponderMensaje(plataforma::RespuestaOK);
    // The list of messages grows over the rounds, so the count is taken anew each time; antes + 1
    // means exactly one message for this damage.
    const std::size_t antes = guion.Preguntas().size();
    Importa(0);
    ASSERT_EQ(guion.Preguntas().size(), antes + 1);
    EXPECT_THAT(guion.Preguntas().back().texto, ::testing::HasSubstr("GRUPOST"));
    EXPECT_THAT(guion.Preguntas().back().texto,
                ::testing::AnyOf(::testing::HasSubstr("está dañada"), ::testing::HasSubstr("está truncada")));
    EXPECT_EQ(NumGrupos, 0);
    // The names and subject lines come from undamaged tables, but refusing GRUPOST keeps them out
    // too: the import goes through whole or not at all.
    EXPECT_EQ(NumNombresAsig, 0);
    EXPECT_EQ(NumAsignaturas, 0);
    EXPECT_EQ(MarcoDatos, nullptr);
    EXPECT_FALSE(ventana->MenuInicio->isHidden());
  }
  EXPECT_TRUE(guion.Inesperadas().empty());
}

// The tables are ready to be read, so an empty model shows that Cerrar alone stopped the import.
TEST_F(Importar, CancelarElAsistenteDejaElMenuDeInicioYElModeloVacio) {
  TablasDeIntercambio();
  AlAbrirse([](QDialog* d) { qobject_cast<TFormAsistenteImportarDatos*>(d)->BCerrar->click(); });
  MImportardatosClick(ventana, nullptr);
  EXPECT_EQ(NumGrupos, 0);
  EXPECT_EQ(MarcoDatos, nullptr);
  EXPECT_FALSE(ventana->MenuInicio->isHidden());
}

}  // namespace
