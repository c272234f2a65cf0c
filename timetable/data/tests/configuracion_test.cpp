/*
 * Checks that settings survive a trip through their files and that bad values in a file are
 * brought into range on reading. The settings are global variables: a test sets them, calls
 * SalvarConfiguracion and LeerConfiguracion, then looks at the globals or at the raw bytes. Mode 1
 * works on TEMPORIX.CFG in the folder passed in, mode 2 on ESCUELA.CFG in the test folder. To feed
 * a bad value, a test saves a good file, patches the bytes at the field's offset in
 * TConfiguracion, writes it back and reads it. A mode 1 read with no file loads the defaults,
 * which gives such tests a known start.
 */
#include <gmock/gmock.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/rutas.h"
#include "timetable/model/idioma.h"
#include "timetable/data/escritura.h"
#include "timetable/data/tests/escuela_datos.h"

using ::testing::HasSubstr;

class Configuracion : public EscuelaDatos {
 protected:
  // Mode 1 calls take this folder as an argument, so the global file lands in the test's own
  // folder and goes away with it in TearDown.
  std::string Inicio() const { return carpeta.string(); }
  std::string Global() const { return Ruta("TEMPORIX.CFG"); }
};

TEST_F(Configuracion, LaGlobalPorDefectoMide17666YVuelveIgual) {
  LeerConfiguracion(1, Inicio());  // no file: the defaults
  EXPECT_STREQ(NombreRespaldo, "RESPALDO");
  EXPECT_EQ(MinutosRespaldo, 10.0);
  EXPECT_STREQ(NombreIdioma, "Castellano");
  EXPECT_STREQ(EtiquetasHoras[1].Numero, "1\xBD");
  // Built from pointer and length, so the check covers exactly LongInicio characters and needs no
  // terminator in the field.
  EXPECT_EQ(std::string(EtiquetasHoras[1].Inicio, EtiquetasHoras[1].LongInicio), "01:30");
  EXPECT_STREQ(ConfCeldas[0].CodigosCabecera[7], "TNCG");
  EXPECT_STREQ(ConfCeldas[2].CodigosCabecera[7], ".");
  EXPECT_EQ(ConfCeldas[4].AnchoCelda, 136);
  EXPECT_EQ(ConfCeldas[1].RectCelda[0][2], 42);
  EXPECT_EQ(ConfCeldas[3].AltoCabecera, 40);
  EXPECT_EQ(ConfCeldas[0].Valor596, -11);

  SalvarConfiguracion(1, Inicio());
  const std::string bytes = LeerBytes(Global());
  ASSERT_EQ(bytes.size(), kTamanoConfiguracion1);
  // The signature has 13 characters; the explicit length 14 keeps the zero that follows them in
  // the comparison, which a plain literal would drop.
  EXPECT_EQ(bytes.substr(0, 14), std::string("TEMPOX-VN.00E\0", 14));

  // Changed settings come back as they were written.
  CopiarEnCampo(NombreIdioma, "Catala");
  PesoHuecos = 77;
  FuentesConfCeldas[3].Cabecera[9].nombre = "Times";
  FuentesConfCeldas[3].Cabecera[9].color = 0;  // pure black keeps its font
  FuentesConfCeldas[3].Cabecera[9].negrita = true;
  CopiarEnCampo(Historia[4], "c:\\datos\\uno.dat");
  SalvarConfiguracion(1, Inicio());
  const std::string cambiado = LeerBytes(Global());
  LeerConfiguracion(1, Inicio());
  EXPECT_STREQ(NombreIdioma, "Catala");
  EXPECT_EQ(PesoHuecos, 77);
  EXPECT_EQ(FuentesConfCeldas[3].Cabecera[9].nombre, "Times");
  EXPECT_TRUE(FuentesConfCeldas[3].Cabecera[9].negrita);
  EXPECT_STREQ(Historia[4], "c:\\datos\\uno.dat");  // the list survives a restart
  // Saving what was just read must give the same bytes. This also covers fields that have no check
  // of their own above, such as the font's colour.
  SalvarConfiguracion(1, Inicio());
  EXPECT_TRUE(LeerBytes(Global()) == cambiado);
}

TEST_F(Configuracion, ElModo2NoTocaIdiomaNiHistoria) {
  LeerConfiguracion(1, Inicio());
  CopiarEnCampo(NombreIdioma, "Euskera");
  CopiarEnCampo(Historia[4], "c:\\x.dat");
  PesoAlter = 12;
  SalvarConfiguracion(2);
  EXPECT_EQ(LeerBytes(Ruta("ESCUELA.CFG")).size(), kTamanoConfiguracion2);

  // Other values go into memory between the save and the read, so the result tells where each one
  // came from: Galego and y.dat stay because mode 2 leaves them alone, while PesoAlter goes back
  // from 1 to the saved 12.
  CopiarEnCampo(NombreIdioma, "Galego");
  CopiarEnCampo(Historia[4], "c:\\y.dat");
  PesoAlter = 1;
  LeerConfiguracion(2);
  EXPECT_STREQ(NombreIdioma, "Galego");
  EXPECT_STREQ(Historia[4], "c:\\y.dat");
  EXPECT_EQ(PesoAlter, 12);
}

TEST_F(Configuracion, ValoresLeidosSeAcotan) {
  LeerConfiguracion(1, Inicio());
  SalvarConfiguracion(1, Inicio());
  std::string bytes = LeerBytes(Global());
  // Minutes are held between 1 and 100000: 0.5 is read as 1, 250000 as 100000, and 30 passes
  // unchanged.
  struct Caso {
    double minutos;
    double leidos;
  } casos[] = {{0.5, 1.0}, {250000.0, 100000.0}, {30.0, 30.0}};
  for (const Caso& caso : casos) {
    std::memcpy(bytes.data() + offsetof(TConfiguracion, MinutosRespaldo), &caso.minutos, 8);
    // A received file cannot send the autosave out of its folder, nor break the week.
    std::memcpy(bytes.data() + offsetof(TConfiguracion, NombreRespaldo), "..\\..\\etc\\COPIA\0", 16);
    // Zero hours would leave a week without slots. The read does not take it, and NumHoras is
    // still the 6 that SetUp gave it.
    const std::uint16_t horas = 0;
    std::memcpy(bytes.data() + offsetof(TConfiguracion, Parametros) + 2, &horas, 2);
    EscribirBytes(Global(), bytes);
    LeerConfiguracion(1, Inicio());
    EXPECT_EQ(MinutosRespaldo, caso.leidos);
    EXPECT_STREQ(NombreRespaldo, "COPIA");
    EXPECT_EQ(NumHoras, 6);
  }
  // Calls the cleaning step directly: ".." holds no usable name, so the default takes its place.
  char nombre[256] = "..";
  LimpiarNombreRespaldo(nombre, sizeof nombre);
  EXPECT_STREQ(nombre, "RESPALDO");
}

// A backup name read from a file with the right signature becomes the autosave's file name:
// only a name the code page prints is taken, else "RESPALDO".
TEST_F(Configuracion, ElNombreDeRespaldoLeidoSoloLlevaCaracteresImprimibles) {
  LeerConfiguracion(1, Inicio());
  SalvarConfiguracion(1, Inicio());
  std::string bytes = LeerBytes(Global());
  std::string ene125;  // "ñ" takes two bytes on the disk
  // 125 of these make 250 bytes on the disk. One "a" and ".DAT" bring that to 255, which fits; a
  // second "a" makes 256, and the name is refused although it has only 127 characters.
  for (int i = 0; i < 125; ++i) ene125 += "\xF1";
  // Each row pairs the bytes put in the field with the name expected after reading. 0x7F and the
  // codes below 0x20 are control characters, and 0x81 and 0x9D have no character in code page
  // 1252, so those names are refused whole, not trimmed. A path is cut down to its last part
  // instead.
  const struct {
    std::string guardado;
    std::string leido;
  } casos[] = {
      {"COPIA", "COPIA"},
      {"Copia del año €1", "Copia del año €1"},
      {"CO\x7f" "PIA", "RESPALDO"},
      {"\x01\x02\x1b", "RESPALDO"},
      {"COPIA\t", "RESPALDO"},
      {"NOM\x81", "RESPALDO"},
      {"\x9d", "RESPALDO"},
      {"..\\..\\etc\\COPIA", "COPIA"},
      {"", "RESPALDO"},
      {"   ", "RESPALDO"},  // blanks name no file
      // With ".DAT" a file name holds 255 bytes as the disk stores it.
      {std::string(251, 'a'), std::string(251, 'a')},
      {std::string(252, 'a'), "RESPALDO"},
      {ene125 + "a", ene125 + "a"},
      {ene125 + "aa", "RESPALDO"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.guardado);
    // The field is cleared first because the copy below brings no terminator: without this, the
    // tail of a longer name from the row before would stay behind a shorter one.
    std::memset(bytes.data() + offsetof(TConfiguracion, NombreRespaldo), 0, sizeof(TConfiguracion::NombreRespaldo));
    std::memcpy(bytes.data() + offsetof(TConfiguracion, NombreRespaldo), c.guardado.data(), c.guardado.size());
    EscribirBytes(Global(), bytes);
    LeerConfiguracion(1, Inicio());
    EXPECT_EQ(NombreRespaldo, c.leido);
    // The name must also come through ArchivoRespaldo unchanged, since that is the path the backup
    // is written to.
    EXPECT_EQ(plataforma::DividirRuta(ArchivoRespaldo()).nombre, c.leido);
    // A file of the name taken can be written.
    EXPECT_EQ(EscribirArchivoSeguro(plataforma::UnirRuta(Inicio(), c.leido + ".DAT"), "copia"),
              ResultadoEscritura::Escrito)
        << std::strerror(errno);
  }
}

// Each layout field stored out of the designers' ranges is read within them; nothing else of
// the record changes.
TEST_F(Configuracion, LasPlantillasLeidasSeAcotanALoQueLosDisenadoresPermiten) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // These are const but not constexpr, so the lambdas that use them need a capture; kMin and kMax
  // are compile-time constants and need none.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  using Cambio = std::function<void(TConfCelda&)>;
  // guardado makes the bad edit in the stored record; leido makes, on a good record, the edit that
  // reading should amount to. Numbers go to the nearest limit, but NaN and infinity have no
  // sensible nearest value and give the default: 210 by 297 for the paper, 10 for a margin. In the
  // last row the fifth byte, X, becomes the terminator.
  const struct Caso {
    const char* nombre;
    Cambio guardado, leido;
  } casos[] = {
      {"NumLineas", [](TConfCelda& c) { c.NumLineas = kMin; }, [](TConfCelda& c) { c.NumLineas = 1; }},
      {"NumLineas 11", [](TConfCelda& c) { c.NumLineas = 11; }, [](TConfCelda& c) { c.NumLineas = 10; }},
      {"AltoCelda y AnchoCelda",
       [](TConfCelda& c) { c.AltoCelda = kMax, c.AnchoCelda = 100000; },
       [](TConfCelda& c) { c.AltoCelda = c.AnchoCelda = kMaxMaqueta; }},
      {"celda nula", [](TConfCelda& c) { c.AltoCelda = 0, c.AnchoCelda = kMin; },
       [](TConfCelda& c) { c.AltoCelda = c.AnchoCelda = kMinMaqueta; }},
      {"cabecera", [](TConfCelda& c) { c.AltoCabecera = -1, c.AnchoCabecera = kMax; },
       [](TConfCelda& c) { c.AltoCabecera = kMinMaqueta, c.AnchoCabecera = kMaxMaqueta; }},
      {"rectangulos",
       [](TConfCelda& c) {
         // Two kinds of bad rectangle: a has coordinates far out of range, b has its third and
         // fourth values below its first and second.
         const std::int32_t a[4] = {kMin, kMin, kMax, kMin}, b[4] = {50, 40, 10, 20};
         std::memcpy(c.RectCelda[3], a, sizeof a);
         std::memcpy(c.RectCabecera[9], b, sizeof b);
       },
       [](TConfCelda& c) {
         // In a each coordinate stops at plus or minus kMaxMaqueta. In b the third value rises
         // from 10 to 50 and the fourth from 20 to 40, so the rectangle becomes empty but not
         // inverted.
         const std::int32_t a[4] = {-kMaxMaqueta, -kMaxMaqueta, kMaxMaqueta, -kMaxMaqueta}, b[4] = {50, 40, 50, 40};
         std::memcpy(c.RectCelda[3], a, sizeof a);
         std::memcpy(c.RectCabecera[9], b, sizeof b);
       }},
      {"horas", [](TConfCelda& c) { c.PrimeraHora = kMin, c.UltimaHora = kMax; },
       [](TConfCelda& c) { c.PrimeraHora = 1, c.UltimaHora = kMaxHoraConf; }},
      {"papel NaN por inf", [=](TConfCelda& c) { c.AnchoPapel = nan, c.AltoPapel = inf; },
       [](TConfCelda& c) { c.AnchoPapel = 210, c.AltoPapel = 297; }},
      {"papel", [](TConfCelda& c) { c.AnchoPapel = -1, c.AltoPapel = 1e30f; },
       [](TConfCelda& c) { c.AnchoPapel = kMinPapel, c.AltoPapel = kMaxPapel; }},
      {"margenes",
       [=](TConfCelda& c) { c.Margenes[0] = -1e30f, c.Margenes[1] = nan, c.Margenes[2] = 1e30f, c.Margenes[3] = -inf; },
       [](TConfCelda& c) { c.Margenes[0] = 0, c.Margenes[1] = 10, c.Margenes[2] = kMaxMargen, c.Margenes[3] = 10; }},
      {"hoja", [](TConfCelda& c) { c.Pagina464 = 99, c.Pagina480 = kMin, c.Pagina468[0] = 7; },
       [](TConfCelda& c) { c.Pagina464 = kMaxIndicePapel, c.Pagina480 = 1, c.Pagina468[0] = 0; }},
      {"opciones y codigos",
       [](TConfCelda& c) { c.Opciones[1] = 5, std::memcpy(c.CodigosCelda[0], "As40X", 5); },
       [](TConfCelda& c) { c.Opciones[1] = 1, std::memcpy(c.CodigosCelda[0], "As40", 5); }},
  };
  LeerConfiguracion(1, Inicio());
  // The base record must already be within range: a stray value here would be changed on reading
  // and make the whole-record comparison below fail in rows that have nothing to do with it.
  for (TConfCelda& k : ConfCeldas) std::memset(k.Pagina468, 0, 4);  // orientation, unset by the defaults
  SalvarConfiguracion(1, Inicio());
  const std::string original = LeerBytes(Global());
  // The file's bytes are copied straight into the record, so TConfiguracion must match the file's
  // layout and be no longer than the file.
  TConfiguracion c;
  std::memcpy(&c, original.data(), sizeof c);
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    for (int v = 0; v < kVistasConf; ++v) {
      // Each round starts from a fresh copy of the good record, so a bad value from one row or
      // view cannot reach the next.
      TConfiguracion guardada = c;
      caso.guardado(guardada.Celdas[v].Celda);
      std::string bytes = original;
      std::memcpy(bytes.data(), &guardada, sizeof guardada);
      EscribirBytes(Global(), bytes);
      LeerConfiguracion(1, Inicio());
      // Built from the good record, not from the damaged one: the memcmp then fails both if the
      // bad field is not corrected and if another byte of the view changes.
      TConfCelda esperada = c.Celdas[v].Celda;
      caso.leido(esperada);
      EXPECT_EQ(std::memcmp(&ConfCeldas[v], &esperada, sizeof esperada), 0) << "vista " << v;
    }
  }

  // Font sizes: from 1 point to the largest the font dialogs offer.
  const struct {
    std::int32_t guardado, leido;
  } tamanos[] = {{kMin, 1}, {0, 1}, {kMax, kMaxPuntosFuente}, {12, 12}};
  for (const auto& t : tamanos) {
    TConfiguracion guardada = c;
    // The file keeps a view's fonts in one array, while memory splits them into groups. Setting
    // them all lets the two checks below look at a font from each of two groups.
    for (TRegistroFuente& r : guardada.Celdas[2].Fuentes) r.Tamano = t.guardado;
    std::string bytes = original;
    std::memcpy(bytes.data(), &guardada, sizeof guardada);
    EscribirBytes(Global(), bytes);
    LeerConfiguracion(1, Inicio());
    EXPECT_EQ(FuentesConfCeldas[2].Extra[0].tamano, t.leido) << t.guardado;
    EXPECT_EQ(FuentesConfCeldas[2].Cabecera[9].tamano, t.leido) << t.guardado;
  }
}

TEST_F(Configuracion, LaCopiaDeSeguridadSinNombreEsRespaldo) {
  for (const char* nombre : {"", "COPIA", ".."}) {
    // Written straight into the global, past the cleaning done on reading, so ArchivoRespaldo has
    // to cope with an empty name or ".." by itself.
    std::strcpy(NombreRespaldo, nombre);
    const std::string archivo = ArchivoRespaldo();
    // Only "COPIA" starts with C; for the empty name *nombre is the terminator, so it falls to the
    // default as well.
    EXPECT_EQ(archivo.substr(archivo.find_last_of("\\/") + 1), *nombre == 'C' ? "COPIA.DAT" : "RESPALDO.DAT");
  }
  // The name is a global that SetUp does not reset, so it is put back for the tests that follow.
  std::strcpy(NombreRespaldo, "RESPALDO");
}

TEST_F(Configuracion, FirmaMalaSeApartaSinPerderseYSeAvisa) {
  // A signature one letter off: the user's settings are kept aside, not deleted.
  const std::string ajeno = std::string("TEMPOX-VM.00E") + std::string(16000, 'x');
  EscribirBytes(Ruta("ESCUELA.CFG"), ajeno);
  PesoHuecos = 33;
  plataforma::DialogosGuion guion;
  // The answer has to be queued before the read, which puts up its message while it runs.
  guion.ResponderMensaje(plataforma::RespuestaOK);
  LeerConfiguracion(2);
  EXPECT_FALSE(std::filesystem::exists(Ruta("ESCUELA.CFG")));
  EXPECT_TRUE(LeerBytes(Ruta("ESCUELA.CFG.no_valido")) == ajeno);
  ASSERT_EQ(guion.Preguntas().size(), 1u);
  EXPECT_THAT(guion.Preguntas()[0].texto, HasSubstr("ESCUELA.CFG.no_valido"));
  EXPECT_EQ(PesoHuecos, 33);

  // A second one goes beside the first; the global file too, and writing it anew leaves
  // the one kept aside alone.
  EscribirBytes(Ruta("ESCUELA.CFG"), "otro");
  EscribirBytes(Global(), "TEMPORIX");
  // Two answers, one for each of the two reads below.
  guion.ResponderMensaje(plataforma::RespuestaOK);
  guion.ResponderMensaje(plataforma::RespuestaOK);
  LeerConfiguracion(2);
  LeerConfiguracion(1, Inicio());
  // The first rejected file already holds the plain .no_valido name, so this one gets a 2 and
  // neither is overwritten.
  EXPECT_EQ(LeerBytes(Ruta("ESCUELA.CFG.no_valido2")), "otro");
  SalvarConfiguracion(1, Inicio());
  EXPECT_EQ(LeerBytes(Global() + ".no_valido"), "TEMPORIX");
  EXPECT_EQ(LeerBytes(Global()).size(), 17666u);
  EXPECT_THAT(guion.Preguntas().back().texto, HasSubstr("TEMPORIX.CFG.no_valido"));
  EXPECT_TRUE(guion.Inesperadas().empty());
}

TEST_F(Configuracion, ArchivoCortoConservaLoNoLeido) {
  LeerConfiguracion(1, Inicio());
  PesoPrefer = 44;
  SalvarConfiguracion(1, Inicio());
  const std::string bytes = LeerBytes(Global());
  // Three different values tell the sources apart: 44 was in the full file, 3 is in memory and 10
  // is the default. The file is cut where Medidas starts, and the result is the default, not the
  // value in memory.
  PesoPrefer = 3;
  EscribirBytes(Global(), bytes.substr(0, offsetof(TConfiguracion, Medidas)));
  LeerConfiguracion(1, Inicio());
  EXPECT_EQ(PesoPrefer, 10);  // the default, as the field was not in the file
}

TEST_F(Configuracion, HistoriaPoneElUltimoArriba) {
  const char* archivos[] = {"C:\\A.DAT", "C:\\B.DAT", "C:\\C.DAT", "C:\\D.DAT", "C:\\E.DAT", "C:\\F.DAT",
                            "C:\\B.DAT", "C:\\X.TXT"};
  // The list takes only files that are there: the drive C: is this test's folder.
  const char* unidad = std::getenv("TEMPOX_UNIDAD");
  // Copied at once, because the setenv below may invalidate the pointer getenv returned.
  const std::string unidadAntes = unidad ? unidad : "";
  ::setenv("TEMPOX_UNIDAD", Inicio().c_str(), 1);
  // a + 3 skips "C:\\", so C:\A.DAT is created as A.DAT in the test folder.
  for (const char* a : archivos) EscribirBytes(Ruta(a + 3), "TEMPOX-VN.00E");
  int avisos = 0;
  ServiciosDatos.HistoriaCambiada = [&] { ++avisos; };
  for (const char* a : archivos) {
    ArchivoDatos = a;
    ActualizarHistoria();
  }
  // The callback holds a reference to the local avisos, so it must be cleared before the test
  // returns.
  ServiciosDatos.HistoriaCambiada = nullptr;
  if (unidad) ::setenv("TEMPOX_UNIDAD", unidadAntes.c_str(), 1);
  else ::unsetenv("TEMPOX_UNIDAD");
  // The newest entry sits at index 4. A to E fill the list, F pushes A out, and the second B moves
  // up from the bottom, leaving C, D, E, F, B. X.TXT is not listed, yet its call still gives
  // notice, hence 8. Paths are kept in lower case.
  EXPECT_STREQ(Historia[0], "c:\\c.dat");
  EXPECT_STREQ(Historia[1], "c:\\d.dat");
  EXPECT_STREQ(Historia[2], "c:\\e.dat");
  EXPECT_STREQ(Historia[3], "c:\\f.dat");
  EXPECT_STREQ(Historia[4], "c:\\b.dat");
  EXPECT_EQ(avisos, 8);
  EXPECT_EQ(CarpetaDatos, "C:");
}

TEST_F(Configuracion, TextosOem) {
  // The entry is counted in NumNombresAsig, as a name loaded from a file would be, so that the
  // conversion reaches it.
  const int i = NumNombresAsig++;
  NombresAsig[i].Indice = i;
  std::strcpy(NombresAsig[i].NOMBRE, "Espa\xA4ol");  // ñ in code page 850
  std::strcpy(ComentarioGeneral, "\x82");              // é
  ConvertirTextosOem();
  EXPECT_STREQ(NombresAsig[i].NOMBRE, "Español");
  EXPECT_STREQ(ComentarioGeneral, "é");
}
