#include "timetable/model/idioma.h"

#include "platform/ini.h"
#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A language file of its own, installed as the current one.
class Idioma : public ::testing::Test {
 protected:
  void TearDown() override { ArchivoIdioma = nullptr; }
  void Abrir(const std::string& contenido) {
    plataforma::pruebas::EscribirArchivo(carpeta_ / "castellano.idi", contenido);
    // Opened with a spelling other than the file's, as the start folder may hold it.
    ini_ = std::make_unique<plataforma::ArchivoIni>(
        plataforma::UnirRuta(plataforma::RutaPrograma(carpeta_.Ruta()), "Castellano.IDI"));
    ArchivoIdioma = ini_.get();
  }

  plataforma::pruebas::CarpetaTemporal carpeta_;
  std::unique_ptr<plataforma::ArchivoIni> ini_;
};

}  // namespace

TEST_F(Idioma, SinArchivoElTextoPorDefecto) {
  ArchivoIdioma = nullptr;
  EXPECT_EQ(TextoIdioma("SMemoriaInsuf", "MEMORIA INSUFICIENTE ", TextoMensaje), "MEMORIA INSUFICIENTE ");
  EXPECT_STREQ(TextoMensaje, "MEMORIA INSUFICIENTE ");
  EXPECT_STREQ(TituloAtencion, "Atención");
}

TEST_F(Idioma, ClaveHalladaAusenteOVacia) {
  Abrir("[Otros]\r\nSAtencion=\r\nSHora=Hour\r\nSArchivActModif=Current file (%s) was modified. Save?\r\n"
        "[AsistenteEntrarDatos]\r\nLTextoNomAsg=Subject names\r\n");
  EXPECT_EQ(TextoIdioma("SHora", "Hora", TextoMensaje2), "Hour");
  EXPECT_STREQ(TextoMensaje2, "Hour");
  EXPECT_EQ(TextoIdioma("SArchivActModif", "Archivo actual (%s) ha sido modificado. ¿Salvar?", TextoMensaje),
            "Current file (%s) was modified. Save?");
  EXPECT_EQ(TextoIdioma("SAtencion", "Atención", TituloAtencion), "Atención");  // empty value
  EXPECT_STREQ(TituloAtencion, "Atención");
  EXPECT_EQ(TextoIdioma("SFalta", "Por defecto", TextoMensaje), "Por defecto");
  EXPECT_STREQ(TextoMensaje, "Por defecto");
  EXPECT_EQ(TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoNomAsg", "Nombres", TextoMensaje),
            "Subject names");
  EXPECT_EQ(TextoIdiomaSeccion("asistenteentrardatos", "LTextoConex", "Revise las conexiones.", TextoMensaje),
            "Revise las conexiones.");
  EXPECT_EQ(TextoIdioma("LTextoNomAsg", "Nombres", TextoMensaje), "Nombres");  // not in "Otros"
}

TEST_F(Idioma, ParesBarraNSoloEnElBuffer) {
  struct Caso {
    const char* valor;
    const char* buffer;
  } casos[] = {
      {"Uno.\\nDos.", "Uno. \nDos."},
      {"A\\n\\nB", "A \n \nB"},
      {"Fin\\", "Fin\\"},
      {"C:\\nada\\tabla", "C: \nada\\tabla"},
      {"Sin\\Nada", "Sin\\Nada"},
  };
  std::string contenido = "[Otros]\n";
  for (int i = 0; i < 5; ++i) contenido += "SClave" + std::to_string(i) + "=" + casos[i].valor + "\n";
  Abrir(contenido);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(TextoIdioma("SClave" + std::to_string(i), "x", TextoMensaje), casos[i].valor) << i;
    EXPECT_STREQ(TextoMensaje, casos[i].buffer) << i;
  }
  // A real line feed in the default stays as it is.
  EXPECT_EQ(TextoIdioma("SFalta", "Uno\nDos", TextoMensaje), "Uno\nDos");
  EXPECT_STREQ(TextoMensaje, "Uno\nDos");
}

TEST_F(Idioma, TextoCortadoAlEspacioDelBuffer) {
  std::string largo(600, 'a');
  largo[498] = '\\';  // a pair cut at the end of the room stays a backslash
  largo[499] = 'n';
  Abrir("[Otros]\nSLargo=" + largo + "\nSLunes=Montag-und-noch-zehn-Zeichen\n");
  std::memset(TextoMensaje, '#', sizeof TextoMensaje);
  std::string devuelto = TextoIdioma("SLargo", "corto", TextoMensaje);
  EXPECT_EQ(devuelto, largo);
  EXPECT_EQ(std::strlen(TextoMensaje), 499u);
  EXPECT_EQ(TextoMensaje[498], '\\');

  // 21-character day names: the first 20 characters, the next day untouched.
  std::strcpy(NombresDias[1], "Martes");
  EXPECT_EQ(TextoIdioma("SLunes", "Lunes", NombresDias[0]), "Montag-und-noch-zehn-Zeichen");
  EXPECT_STREQ(NombresDias[0], "Montag-und-noch-zehn");
  EXPECT_STREQ(NombresDias[1], "Martes");

  // A default longer than the room is cut the same way.
  EXPECT_EQ(TextoIdioma("SFalta", std::string(600, 'b').c_str(), TextoMensaje2).size(), 600u);
  EXPECT_EQ(std::strlen(TextoMensaje2), 499u);
}

// A language text is used as a format only when its conversions match the default's.
TEST_F(Idioma, ConversionesDistintasDanElTextoPorDefecto) {
  struct Caso {
    const char* valor;
    const char* defecto;
    bool usado;
  } casos[] = {
      {"Too many lines in connection %d", "Demasiadas asignaturas conectadas (mas de 100) en conexión %d", true},
      {"Group %s, day %s, hour %2.1f: %d", "en grupo %s, dia %s a hora: %2.1f es %d", true},
      {"100%% done %d", "100%% hecho %d", true},
      {"Connection %s", "Conexión %d", false},       // another type
      {"Day %s group %s", "dia %s grupo", false},    // one more
      {"Group", "grupo %s", false},                  // one fewer
      {"%d then %s", "%s y %d", false},              // another order
      {"hour %5.1f", "hora %2.1f", false},           // another width
      {"100% done", "100%% hecho", false},           // a lone percent
      {"Saved %n", "Guardado", false},
      {"Trailing %", "Final", false},
  };
  std::string contenido = "[Otros]\n";
  for (std::size_t i = 0; i < std::size(casos); ++i)
    contenido += "SClave" + std::to_string(i) + "=" + casos[i].valor + "\n";
  Abrir(contenido);
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    std::string texto = TextoIdioma("SClave" + std::to_string(i), casos[i].defecto, TextoMensaje);
    EXPECT_EQ(texto, casos[i].usado ? casos[i].valor : casos[i].defecto) << i;
    EXPECT_STREQ(TextoMensaje, texto.c_str()) << i;
  }
}

TEST_F(Idioma, OtroObjetoEscribeYLaBusquedaLoVe) {
  Abrir("[Otros]\nSHora=Hour\n");
  plataforma::ArchivoIni otro(plataforma::RutaPrograma(carpeta_ / "castellano.idi"));
  otro.EscribirCadena("Otros", "SHora", "Stunde");
  EXPECT_EQ(TextoIdioma("SHora", "Hora", TextoMensaje2), "Stunde");
}
