// Reading the texts of the code from its sources, and writing the language files.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ini.h"
#include "platform/tests/carpeta_temporal.h"
#include "timetable/shell/idioma/archivo_idioma.h"
#include "timetable/shell/idioma/claves_codigo.h"

using plataforma::pruebas::CarpetaTemporal;
using plataforma::pruebas::LeerArchivo;

namespace {

// The lookup goes by key alone and ignores the section, which is enough here because no two keys
// of the sample are equal. The pointer leads into e.textos, so it holds only while that vector is
// left unchanged.
const TTextoCodigo* Texto(const TExamenCodigo& e, const std::string& clave) {
  for (const TTextoCodigo& t : e.textos)
    if (t.clave == clave) return &t;
  return nullptr;
}

// A source in UTF-8 as the project writes them (u8: the program's own literals are CP1252);
// the expected texts are CP1252.
const char* const kFuente = reinterpret_cast<const char*>(u8R"fuente(#include "SNoEs.h"
#define PAR "SMacro", "de macro"
// TextoIdioma("SComentada", "x");
/* {"SBloque", "y"} */
void F(char* buf) {
  char comilla = '"';
  TextoIdioma("SUno", "Texto uno", buf);
  TextoIdioma("SDos",
              "a " /* entre */ "b\\n"
              "c\nd", buf);
  Mostrar(u"SQt", "no");
  static const TTextoClave dias[] = {{"SLunes", "Lunes"}, {"SAtencion", "Atención \xBA"}};
  TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoNomAsg", "Nombres", buf);
  TextoIdioma(clave, defecto, buf);
  const char* suelta = "SSuelta";
  Campo("SESI", "Sesiones");
  TextoIdioma("SUno", "Texto uno ", buf);
  TextoIdioma("SUno", "Otro texto", buf);
}
)fuente");

}  // namespace

TEST(ClavesCodigo, LeeCadaClaveConSuTextoDelCodigo) {
  TExamenCodigo e;
  ExaminarFuente(kFuente, "f.cpp", e);

  struct Caso {
    const char* seccion;
    const char* clave;
    const char* defecto;
  };
  const Caso casos[] = {
      {"Otros", "SUno", "Texto uno"},
      {"Otros", "SDos", "a b\\nc\\nd"},  // joined literals; a line break as backslash and n
      {"Otros", "SLunes", "Lunes"},
      {"Otros", "SAtencion", "Atenci\xF3n \xBA"},  // UTF-8 source to CP1252, \x as a byte
      {"AsistenteEntrarDatos", "LTextoNomAsg", "Nombres"},
  };
  // The count is compared as well as each entry, so a text read by mistake fails even if nobody
  // listed it. SUno is written three times in the sample and counts once.
  ASSERT_EQ(e.textos.size(), std::size(casos));
  for (const Caso& c : casos) {
    const TTextoCodigo* t = Texto(e, c.clave);
    ASSERT_NE(t, nullptr) << c.clave;
    EXPECT_EQ(t->seccion, c.seccion) << c.clave;
    EXPECT_EQ(t->defecto, c.defecto) << c.clave;
  }
  EXPECT_EQ(Texto(e, "SUno")->origen, "f.cpp:7");
  // Comments, preprocessor lines, Qt strings and field names are not texts.
  for (const char* nada : {"SComentada", "SBloque", "SMacro", "SQt", "SESI"}) EXPECT_EQ(Texto(e, nada), nullptr) << nada;

  // SSuelta is followed by a semicolon and not by a literal, so it has no default. The call
  // TextoIdioma(clave, defecto, buf) holds no literal at all and is not reported.
  EXPECT_EQ(e.sinDefecto, std::vector<std::string>{"f.cpp:15 SSuelta"});
  // A trailing blank is no other text (the file drops it); another wording is.
  ASSERT_EQ(e.conflictos.size(), 1u);
  EXPECT_NE(e.conflictos[0].find("SUno: Texto uno / Otro texto"), std::string::npos);
}

TEST(ClavesCodigo, FormaDeLasClaves) {
  // Shape alone does not decide: SADVERTENCIAS is a key, while STANDARD, with the same shape, is
  // refused below as a component or field name.
  for (const char* si : {"SAtencion", "SErr2AsigNivelCon", "SHueHorProf", "SADVERTENCIAS"}) EXPECT_TRUE(EsClaveTexto(si)) << si;
  for (const char* no : {"Sx", "S", "LTexto", "SBLayout1", "STANDARD", "SArchi Datos", ""}) EXPECT_FALSE(EsClaveTexto(no)) << no;
}

TEST(ArchivoIdioma, ConservaLosTextosDelUsuarioYSigueAlCodigoEnLosDemas) {
  CarpetaTemporal carpeta;
  const std::string ruta = carpeta.Ruta().string();
  const std::vector<TSeccionIdioma> antes{{"Menu", {{"MainForm", "Temporix"}, {"MSalir", "Sal&ir"}}},
                                          {"Otros", {{"SUno", "Uno"}, {"SDos", "Dos"}, {"SViejo", "Viejo"}}}};
  std::string error;
  ASSERT_TRUE(EscribirArchivosIdioma(ruta, "castellano", antes, &error)) << error;
  EXPECT_EQ(LeerArchivo(carpeta / "castellano.IDI"), LeerArchivo(carpeta / "castellano.INI"));
  // The exact bytes are compared: CR LF line ends, one empty line between sections and none after
  // the last, keys in the order given.
  EXPECT_EQ(LeerArchivo(carpeta / "castellano.INI"),
            "[Menu]\r\nMainForm=Temporix\r\nMSalir=Sal&ir\r\n\r\n[Otros]\r\nSUno=Uno\r\nSDos=Dos\r\nSViejo=Viejo\r\n");

  plataforma::ArchivoIni idi(ruta + "/castellano.IDI");
  // From here SUno differs between the two files while SDos is equal in both. That difference
  // marks the user's own text, which the second write has to keep.
  idi.EscribirCadena("Otros", "SUno", "Mío");  // what the language window would write
  const std::vector<TSeccionIdioma> despues{{"Menu", {{"MainForm", "Temporix"}, {"MSalir", "&Salir"}}},
                                            {"Otros", {{"SUno", "Uno nuevo"}, {"SDos", "Dos nuevo"}, {"STres", "Tres"}}}};
  ASSERT_TRUE(EscribirArchivosIdioma(ruta, "castellano", despues, &error)) << error;

  // The object idi was opened before the second write and is read after it, so the checks below
  // also need it to show what the file holds now.
  const plataforma::ArchivoIni ini(ruta + "/castellano.INI");
  EXPECT_EQ(idi.LeerCadena("Otros", "SUno", "?"), "Mío");
  EXPECT_EQ(ini.LeerCadena("Otros", "SUno", "?"), "Uno nuevo");
  EXPECT_EQ(idi.LeerCadena("Otros", "SDos", "?"), "Dos nuevo");
  EXPECT_EQ(idi.LeerCadena("Menu", "MSalir", "?"), "&Salir");
  EXPECT_EQ(idi.LeerCadena("Otros", "STres", "?"), "Tres");
  EXPECT_FALSE(idi.ExisteClave("Otros", "SViejo"));
  EXPECT_FALSE(ini.ExisteClave("Otros", "SViejo"));
}
