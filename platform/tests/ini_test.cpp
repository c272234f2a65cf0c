/*
 * Checks ArchivoIni against the real bytes of a file: the fixture writes Prueba.ini directly, the
 * object reads or changes it, and the file is read back raw to see what was kept. Names match
 * without regard to case, while the file's own spelling, order, comments and line ends survive a
 * write. Changes made elsewhere have to be seen at the next read, and a write that fails must
 * leave both the file and later reads as they were.
 */
#include "platform/ini.h"

#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "platform/tests/disco_lleno.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace plataforma;

namespace {

class Ini : public ::testing::Test {
 protected:
  void Escribir(const std::string& contenido) { pruebas::EscribirArchivo(carpeta_ / "Prueba.ini", contenido); }
  std::string Leer() { return pruebas::LeerArchivo(carpeta_ / "Prueba.ini"); }

  pruebas::CarpetaTemporal carpeta_;
  // Built from carpeta_, so it has to stay declared after it: members are initialised in the order
  // of their declaration.
  std::string ruta_ = RutaPrograma(carpeta_ / "Prueba.ini");
};

}  // namespace

TEST_F(Ini, NombresSinCasoYValoresRecortados) {
  Escribir("; comentario\r\n[Otros]\r\nSAtencion=\r\n  SHora =  Hora  \r\nSAño=Atención ½ ñÑ\r\n"
           "sin igual\r\n[Path]\r\nPath=C:\\Datos\r\n");
  ArchivoIni ini(ruta_);
  EXPECT_EQ(ini.LeerCadena("OTROS", "shora", "x"), "Hora");
  // Case is ignored beyond ASCII too: SAÑO finds SAño.
  EXPECT_EQ(ini.LeerCadena("otros", "SAÑO", "x"), "Atención ½ ñÑ");
  EXPECT_EQ(ini.LeerCadena("Otros", "SAtencion", "x"), "");  // present and empty
  EXPECT_EQ(ini.LeerCadena("Otros", "SFalta", "defecto"), "defecto");
  EXPECT_EQ(ini.LeerCadena("Falta", "SHora", "defecto"), "defecto");
  EXPECT_EQ(ini.LeerCadena("path", "PATH", ""), "C:\\Datos");
  EXPECT_TRUE(ini.ExisteClave("otros", "satencion"));
  EXPECT_FALSE(ini.ExisteClave("otros", "sin igual"));
  EXPECT_TRUE(ini.ExisteSeccion("PATH"));
  EXPECT_FALSE(ini.ExisteSeccion("Falta"));
  // The keys come back as the file spells them, not as the caller does, and the line without an
  // equals sign is not among them.
  EXPECT_EQ(ini.LeerClaves("OTROS"), (std::vector<std::string>{"SAtencion", "SHora", "SAño"}));
  EXPECT_EQ(ini.LeerValoresSeccion("Otros"),
            (std::vector<std::string>{"SAtencion=", "SHora=Hora", "SAño=Atención ½ ñÑ"}));
}

TEST_F(Ini, SeccionesEnOrdenDelArchivo) {
  // Zeta and zeta count as one section, listed once at its first place and spelling; MainForm is
  // listed although it has no keys.
  Escribir("[Zeta]\na=1\n[Alfa]\nb=2\n[MainForm]\n[zeta]\nc=3\n");
  ArchivoIni ini(ruta_);
  EXPECT_EQ(ini.LeerSecciones(), (std::vector<std::string>{"Zeta", "Alfa", "MainForm"}));
  EXPECT_EQ(ini.LeerCadena("ZETA", "c", ""), "3");  // a repeated section reads as one
  EXPECT_TRUE(ini.LeerValoresSeccion("MainForm").empty());
  EXPECT_TRUE(ArchivoIni(RutaPrograma(carpeta_ / "no.ini")).LeerSecciones().empty());
}

TEST_F(Ini, EscriturasVistasPorOtroObjeto) {
  ArchivoIni a(ruta_), b(ruta_);
  EXPECT_EQ(b.LeerEntero("Transformadores", "Transformado", 5), 5);  // no file yet
  a.EscribirEntero("Transformadores", "Transformado", 0);
  EXPECT_EQ(b.LeerEntero("transformadores", "TRANSFORMADO", 5), 0);
  // The values run 0, 1, -1 and over again. From 0 to 1 the file keeps its size, so size alone
  // could not reveal the change. The last one, for i = 20, is 20 % 3 - 1 = 1, the value found in
  // the file below.
  for (int i = 1; i <= 20; ++i) {  // quick writes of the same length, each seen at once
    b.EscribirEntero("Transformadores", "transformado", i % 3 - 1);
    EXPECT_EQ(a.LeerEntero("Transformadores", "Transformado", 5), i % 3 - 1) << i;
  }
  a.EscribirCadena("Path", "Path", "  C:\\Año  ");
  EXPECT_EQ(b.LeerCadena("PATH", "path", ""), "C:\\Año");
  // A key written again keeps its line and spelling; a new key joins its section.
  a.EscribirCadena("transformadores", "Otra", "x");
  // A file made from nothing gets CRLF line ends and a blank line between sections; the new key
  // goes in above that blank line, and the blanks around the path are gone.
  EXPECT_EQ(Leer(), "[Transformadores]\r\nTransformado=1\r\nOtra=x\r\n\r\n[Path]\r\nPath=C:\\Año\r\n");

  // Another program's write in place is seen too.
  Escribir("[Path]\nPath=D:\\Otro\n");
  EXPECT_EQ(a.LeerCadena("Path", "Path", ""), "D:\\Otro");
}

TEST_F(Ini, EscrituraConservaElRestoDelArchivo) {
  Escribir("; idioma\n[Otros]\nSUno=uno\n\n; fin de Otros\n\n[Form]\nLabel1=Texto\n");
  ArchivoIni ini(ruta_);
  ini.EscribirCadena("Otros", "SDos", "dos");
  ini.EscribirCadena("Form", "LABEL1", "Nuevo");
  // The new key lands after the section's closing comment and before the blank line, with the LF
  // ends the file already had.
  EXPECT_EQ(Leer(), "; idioma\n[Otros]\nSUno=uno\n\n; fin de Otros\nSDos=dos\n\n[Form]\nLabel1=Nuevo\n");
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(carpeta_.Ruta()), fs::directory_iterator()), 1);
}

TEST_F(Ini, EnDiscoLlenoNadaSeEscribeSobreElArchivo) {
  // A language file of 6,000 texts; the disk fills up before a copy of it fits.
  std::string idioma = "[Otros]\r\n";
  for (int i = 0; i < 6000; ++i)
    idioma += "STexto" + std::to_string(i) + "=Texto número " + std::to_string(i) + "\r\n";
  Escribir(idioma);
  ArchivoIni ini(ruta_);
  {
    // Half the file's size is too little for any of the three results, the one with a line deleted
    // included, since each is a copy of nearly the whole file.
    pruebas::DiscoLleno lleno(idioma.size() / 2);
    EXPECT_FALSE(ini.EscribirCadena("Otros", "STexto5", "cambiado"));
    EXPECT_FALSE(ini.EscribirEntero("Nueva", "N", 1));
    EXPECT_FALSE(ini.BorrarClave("Otros", "STexto6"));
  }
  EXPECT_TRUE(Leer() == idioma);
  EXPECT_EQ(std::distance(fs::directory_iterator(carpeta_.Ruta()), fs::directory_iterator()), 1);
  // The refused change must not linger in the object either.
  EXPECT_EQ(ini.LeerCadena("Otros", "STexto5", ""), "Texto número 5");
  // With room again, the same write goes through.
  EXPECT_TRUE(ini.EscribirCadena("Otros", "STexto5", "cambiado"));
  EXPECT_EQ(ini.LeerCadena("Otros", "STexto5", ""), "cambiado");
  EXPECT_EQ(ini.LeerCadena("Otros", "STexto5999", ""), "Texto número 5999");
}

TEST_F(Ini, BorrarSeccionYClave) {
  Escribir("[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\n");
  ArchivoIni ini(ruta_);
  ini.BorrarClave("a", "Y");
  EXPECT_FALSE(ini.ExisteClave("A", "y"));
  EXPECT_EQ(ini.LeerCadena("A", "x", ""), "1");
  // Both blocks go, [A] and [a], since they are one section.
  ini.BorrarSeccion("A");
  EXPECT_EQ(ini.LeerSecciones(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Leer(), "[B]\nz=3\n");
  ini.BorrarClave("B", "falta");
  ini.BorrarSeccion("falta");
  EXPECT_EQ(Leer(), "[B]\nz=3\n");
}

TEST_F(Ini, Enteros) {
  // The default, 9, differs from every number stored, so it shows which texts are refused:
  // trailing letters, nothing at all, a bare sign or prefix, and 99999999999, which does not fit
  // an int. Hexadecimal may fill all 32 bits, so 0xFFFFFFFF reads as -1.
  Escribir("[N]\na=42\nb=-7\nc=0x1F\nd=12abc\ne=\nf=99999999999\ng=0xFFFFFFFF\nh=-\ni=0x\n");
  ArchivoIni ini(ruta_);
  struct {
    const char* clave;
    int esperado;
  } casos[] = {{"a", 42}, {"b", -7}, {"c", 31}, {"d", 9}, {"e", 9}, {"f", 9},
               {"g", -1}, {"h", 9}, {"i", 9}, {"falta", 9}};
  for (const auto& c : casos) EXPECT_EQ(ini.LeerEntero("N", c.clave, 9), c.esperado) << c.clave;
}

TEST_F(Ini, RutaDePrograma) {
  // With this variable set, C:\PRUEBA.INI leads to Prueba.ini in the test's folder, whatever the
  // case of the letters. It must be set before the object is made from that path.
  setenv("TEMPOX_UNIDAD", carpeta_.Ruta().c_str(), 1);
  Escribir("[Otros]\nSHora=Hour\n");
  ArchivoIni ini("C:\\PRUEBA.INI");
  EXPECT_EQ(ini.LeerCadena("Otros", "SHora", ""), "Hour");
  ini.EscribirCadena("Otros", "SHora", "Stunde");
  EXPECT_EQ(Leer(), "[Otros]\nSHora=Stunde\n");
  // The environment is shared by the whole process, so later tests would inherit the setting.
  unsetenv("TEMPOX_UNIDAD");
}
