// Code uniqueness, the XML dialect and its result outline, the command line and the flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>

#include "converters/common/codigos.h"
#include "converters/common/dialecto.h"
#include "converters/common/horas.h"
#include "converters/common/programa.h"
#include "converters/common/tests/entorno_conversor.h"
#include "platform/dbase/dbase.h"
#include "platform/tests/carpeta_temporal.h"

using plataforma::pruebas::EscribirArchivo;
using plataforma::pruebas::LeerArchivo;

TEST(Codigos, CodigoLibreYAcortar) {
  TListaCodigos lista;
  lista.Anadir("MATE");
  // The search numbers the first k characters and does not try the base itself: Labo is not in the
  // list and still becomes La1. Asking for the base first is the work of DarCodigo.
  EXPECT_EQ(CodigoLibre("MATE", 3, lista), "MAT1");
  for (int n = 1; n <= 9; ++n) lista.Anadir("MAT" + std::to_string(n));
  EXPECT_EQ(CodigoLibre("MATE", 3, lista), "MAT10");
  // Five characters come down to four by dropping the last letter of the prefix, so the number
  // stays whole: MAT10 gives MA10.
  EXPECT_EQ(AcortarCodigo("MAT10"), "MA10");
  EXPECT_EQ(AcortarCodigo("MATE"), "MATE");
  EXPECT_EQ(CodigoLibre("Labo", 2, lista), "La1");
}

TEST(Codigos, DarCodigoNoRepiteUnCodigoAcortado) {
  // Eleven groups whose names begin alike, then one whose wanted code is a shortened one.
  TListaCodigos lista(true);
  std::vector<std::string> dados;
  // The first call gets 1ºES itself, the next nine 1ºE1 to 1ºE9. The eleventh gets 1ºE10,
  // shortened to 1º10, and the twelfth 1ºE11, shortened to 1º11.
  for (int i = 0; i < 12; ++i) dados.push_back(DarCodigo("1ºES", 3, lista, TAjuste::Acortar));
  // 1º11 is already held as the short form of 1ºE11, so this call numbers the prefix 1º1: its
  // first candidate is again 1º11, and the next, 1º12, is free.
  dados.push_back(DarCodigo("1º11", 3, lista, TAjuste::Acortar));
  EXPECT_EQ(dados[0], "1ºES");
  EXPECT_EQ(dados[1], "1ºE1");
  EXPECT_EQ(dados[10], "1º10");
  EXPECT_EQ(dados[11], "1º11");  // 1ºE10 would shorten to 1º10 again
  std::set<std::string> distintos(dados.begin(), dados.end());
  EXPECT_EQ(distintos.size(), dados.size());
  // Local lists ignore case; a code cut to its field is taken like the whole one.
  TListaCodigos prof(true);
  EXPECT_EQ(DarCodigo("GARCIA", 3, prof, TAjuste::Cortar), "GARC");
  // garcil would be cut to garc, which this list takes as equal to GARC. The new code keeps the
  // case of its own base, hence gar1.
  EXPECT_EQ(DarCodigo("garcil", 3, prof, TAjuste::Cortar), "gar1");
}

TEST(Codigos, CodigosCortadosNoSeAgotanNiSeRepiten) {
  // Forty teachers with the same initials, thirty groups of one level and course: the codes
  // fitted into 4 characters run out of AGL1 ... AGL9 and go on with shorter prefixes.
  TListaCodigos prof(true);
  std::set<std::string> dados;
  for (int i = 0; i < 40; ++i) {
    const std::string c = DarCodigo("AGL", 3, prof, TAjuste::Cortar);
    EXPECT_LE(c.size(), 4u) << c;
    EXPECT_TRUE(dados.insert(c).second) << c;
  }
  // The forty codes are AGL, AGL1 to AGL9, then AG1 to AG30. AGL10 cannot follow AGL9 because its
  // cut form is AGL1 again, so AG10 is the twentieth code given out.
  EXPECT_EQ(dados.count("AG10"), 1u);
  TListaCodigos grupos(true);
  // Here the caller fits and registers the code itself, without DarCodigo. ES1 gives ES11 to ES19,
  // then the prefix ES gives ES1 to ES10 and, as ES11 to ES19 are taken, goes on from ES20 to
  // ES30: 9 + 10 + 11 = 30.
  for (int i = 0; i < 30; ++i) grupos.Anadir(AjustarCodigo(CodigoLibre("ES1", 3, grupos, TAjuste::Cortar), TAjuste::Cortar));
  EXPECT_EQ(grupos.Cuenta(), 30u);
}

namespace {

// The search as it was before it remembered where it stopped: every candidate from 1.
std::string CodigoLibreDesdeUno(std::string_view base, int k, const TListaCodigos& lista, TAjuste ajuste) {
  // A candidate must be free both whole and as it will be stored. With Cortar, AGL10 counts as
  // taken once AGL1 is, though AGL10 itself is not in the list.
  auto ocupado = [&](const std::string& c) { return lista.Contiene(c) || lista.Contiene(AjustarCodigo(c, ajuste)); };
  const std::string prefijo(base.substr(0, static_cast<std::size_t>(k)));
  // One candidate more than the list has codes is enough when fitting leaves them distinct. When
  // it does not, as with AGL10 to AGL19 all cut to AGL1, this loop can end with nothing found and
  // the shorter prefixes below take over.
  for (long n = 1; n <= static_cast<long>(lista.Cuenta()) + 1; ++n)
    if (!ocupado(prefijo + std::to_string(n))) return prefijo + std::to_string(n);
  for (std::size_t p = std::min<std::size_t>(prefijo.size(), 3);; --p) {
    // The limit is 10 to the power of 4 - p, so prefix and number together stay within four
    // characters and need no fitting: AGL goes up to 9, AG up to 99, and no prefix at all up to
    // 9999.
    long limite = 1;
    for (std::size_t d = p; d < 4; ++d) limite *= 10;
    for (long n = 1; n < limite; ++n)
      if (!ocupado(prefijo.substr(0, p) + std::to_string(n))) return prefijo.substr(0, p) + std::to_string(n);
    // The loop has no condition of its own because p is unsigned: decrementing it at 0 would wrap
    // to a huge value instead of ending the loop.
    if (p == 0) break;
  }
  // This text stands for the exception with which CodigoLibre reports that no code is left, so the
  // comparison below can treat both outcomes as strings.
  return "(ninguno)";
}

}  // namespace

TEST(Codigos, LaBusquedaQueRecuerdaDaLosMismosCodigos) {
  // Random runs of wanted codes alike in their first letters, with every fitting, lists with
  // and without case, codes searched and not taken, codes added by hand and lists emptied:
  // each search gives what the walk from 1 gives over the same list.
  const char* bases[] = {"AGL", "agl", "AGLU", "MATE", "MA10", "1ºES", "ES1", "A", "AG", "ES1A"};
  // The fixed seed makes every execution go through the same sequence, so a failure can be
  // repeated.
  std::mt19937 azar(7);
  for (int ronda = 0; ronda < 40; ++ronda) {
    // Both lists receive the same operations: lista through the functions under test, copia
    // through the plain search. Any difference between them would spoil the later comparisons, so
    // every branch must change both or neither.
    TListaCodigos lista(ronda % 2 == 1), copia(ronda % 2 == 1);
    for (int i = 0; i < 400; ++i) {
      const std::string base = bases[azar() % std::size(bases)];
      const int k = 2 + static_cast<int>(azar() % 2);
      const auto ajuste = static_cast<TAjuste>(azar() % 3);
      // Out of ten values, one empties the lists, two only search, one adds a code by hand and six
      // take a code through DarCodigo.
      const unsigned que = azar() % 10;
      SCOPED_TRACE(base + " " + std::to_string(k) + " " + std::to_string(static_cast<int>(ajuste)));
      if (que == 0) {
        // Emptying must also discard the remembered position, or the next search would skip low
        // numbers that are free again.
        lista.Vaciar();
        copia.Vaciar();
      } else if (que <= 2) {
        const std::string esperado = CodigoLibreDesdeUno(base, k, copia, ajuste);
        std::string dado;
        try {
          dado = CodigoLibre(base, k, lista, ajuste);
        } catch (const std::runtime_error&) {
          dado = "(ninguno)";
        }
        ASSERT_EQ(dado, esperado);  // searched and left free
      } else if (que == 3) {
        // The number runs from 0 to 11, so a code can land ahead of where a search stopped: AG
        // with 10 gives AG10, which a later search from AG must step over.
        const std::string codigo = base + std::to_string(azar() % 12);
        lista.Anadir(codigo);
        copia.Anadir(codigo);
      } else {
        // This repeats the contract of DarCodigo: the wanted code is kept if it is free both whole
        // and fitted, and only otherwise is a numbered one searched for.
        std::string esperado = base;
        if (copia.Contiene(esperado) || copia.Contiene(AjustarCodigo(esperado, ajuste)))
          esperado = CodigoLibreDesdeUno(base, k, copia, ajuste);
        // With no code left, DarCodigo is not called at all, so lista and copia stay alike.
        if (esperado == "(ninguno)") continue;
        copia.Anadir(esperado);
        // The fitted form is registered beside the whole one: after MAT10 is given out as MA10, a
        // later wish for MA10 has to find it taken.
        copia.Anadir(AjustarCodigo(esperado, ajuste));
        ASSERT_EQ(DarCodigo(base, k, lista, ajuste), AjustarCodigo(esperado, ajuste));
      }
    }
  }
}

// gtest builds a new fixture for each test, so the files one test writes are not met by another.
class Dialecto : public ::testing::Test {
 protected:
  std::string Ruta(const char* nombre) { return (carpeta_ / nombre).string(); }
  plataforma::pruebas::CarpetaTemporal carpeta_;
};

TEST_F(Dialecto, RegistrosPorPosicionYCodificacion) {
  EscribirArchivo(carpeta_ / "e.xml",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SERVICIO><BLOQUE_DATOS>"
                  "<grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>1</dato><dato> Mat\xE9ticas\t</dato></grupo_datos>"
                  "<grupo_datos><dato>solo</dato></grupo_datos></grupo_datos>"
                  "<grupo_datos seq=\"OTRO\"><grupo_datos><dato>x</dato></grupo_datos></grupo_datos>"
                  "</BLOQUE_DATOS></SERVICIO>");
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Ruta("e.xml")));
  std::vector<pugi::xml_node> r = SeleccionarRegistros(doc, "MATERIAS");
  ASSERT_EQ(r.size(), 2u);
  std::vector<std::string> v = ValoresRegistro(r[0]);
  ASSERT_EQ(v.size(), 2u);
  // The value arrives untrimmed, with its leading space and trailing tab. RecortarYedra removes
  // both, while RecortarBlancos leaves the tab.
  EXPECT_EQ(RecortarYedra(v[1]), "Matéticas");  // CP1252 inside the program
  EXPECT_EQ(RecortarBlancos(v[1]), "Matéticas\t");
  // Records may be shorter than their layout: a position past the last value reads as empty
  // instead of failing.
  EXPECT_EQ(ValorEn(v, 4), "");
  EXPECT_EQ(ValoresRegistro(r[1]).size(), 1u);
  EXPECT_TRUE(SeleccionarRegistros(doc, "EMPLEADOS").empty());
  // The name is compared as plain text. Pasted between the quotes of an XPath query, this one
  // would close the literal and also select the record of OTRO.
  EXPECT_TRUE(SeleccionarRegistros(doc, "MATERIAS\"] | //*[@seq=\"OTRO").empty());
}

TEST_F(Dialecto, ResultadoConservaDeclaracionYCodificacion) {
  EscribirArchivo(carpeta_ / "horario.xml",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<SERVICIO a=\"1\"><BLOQUE_DATOS>"
                  "<grupo_datos seq=\"X\"/></BLOQUE_DATOS></SERVICIO>");
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Ruta("horario.xml")));
  pugi::xml_node bloque = IniciarResultado(doc, "HORARIOS", "01/02/2024 10:00:00", "2023");
  pugi::xml_node g = AnadirGrupo(bloque, "HORARIOS_REGULARES");
  // The count is whatever the caller sets: it is still 0 in the saved file although a dato is
  // added next.
  PonerAtributo(g, "registros", "0");
  AnadirDato(g, "X", "Educación");
  std::string destino = RutaResultado(Ruta("horario.xml"));
  EXPECT_EQ(destino, Ruta("ResultadoTempoxhorario.xml"));
  ASSERT_TRUE(doc.Guardar(destino));
  // The comparison is byte for byte: the old attribute and the group X are gone, the declaration
  // is kept, and ó leaves as the single byte 0xF3.
  EXPECT_EQ(LeerArchivo(destino),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SERVICIO modulo=\"HORARIOS\" tipo=\"I\" "
            "autor=\"HORARIOS\" fecha=\"01/02/2024 10:00:00\"><BLOQUE_DATOS><grupo_datos "
            "seq=\"ANNO_ACADEMICO\"><dato nombre_dato=\"C_ANNO\">2023</dato></grupo_datos><grupo_datos "
            "seq=\"HORARIOS_REGULARES\" registros=\"0\"><dato nombre_dato=\"X\">Educaci\xF3n</dato>"
            "</grupo_datos></BLOQUE_DATOS></SERVICIO>");
}

TEST_F(Dialecto, BytesQueNoCasanConSuCodificacionNoSeLeenMal) {
  const std::string cuerpo = "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>1</dato><dato>";
  const std::string fin = "</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>";
  // 0xE1 opens a three-byte sequence in UTF-8, but a plain t follows it; in the cut case 0xC3 is
  // followed by the < of the closing tag. Neither can be read as UTF-8.
  const struct {
    const char* caso;
    std::string bytes;
    const char* error;  // empty: read right
  } casos[] = {
      {"ISO-8859-1 declarado UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + cuerpo + "Matem\xE1ticas" + fin,
       "declara la codificación utf-8, pero su contenido no lo es (el byte 0xE1"},
      {"ISO-8859-1 sin declaración", cuerpo + "Matem\xE1ticas" + fin, ""},
      {"UTF-8 sin declaración", cuerpo + "Matem\xC3\xA1ticas" + fin, ""},
      {"UTF-8 declarado", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + cuerpo + "Matem\xC3\xA1ticas" + fin, ""},
      {"ISO-8859-1 declarado", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + cuerpo + "Matem\xE1ticas" + fin, ""},
      {"UTF-8 cortado", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + cuerpo + "Matem\xC3" + fin, "no lo es"},
      // An export re-saved by an editor that kept the single-byte declaration.
      {"UTF-8 declarado ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + cuerpo + "Matem\xC3\xA1ticas" + fin,
       ""},
      {"UTF-8 declarado windows-1252", "<?xml version='1.0' encoding='windows-1252'?>" + cuerpo + "Matem\xC3\xA1ticas" + fin,
       ""},
      {"UTF-8 e ISO-8859-1 mezclados", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + cuerpo + "Matem\xC3\xA1ticas" +
       "</dato><dato>Ingl\xE9s" + fin,
       "declara la codificación iso-8859-1, pero mezcla texto en UTF-8 (los bytes 0xC3 0xA1"},
  };
  for (const auto& c : casos) {
    EscribirArchivo(carpeta_ / "c.xml", c.bytes);
    TDocumentoXML doc;
    const bool leido = doc.Cargar(Ruta("c.xml"));
    if (*c.error) {
      EXPECT_FALSE(leido) << c.caso;
      EXPECT_NE(doc.Error().find(c.error), std::string::npos) << c.caso << ": " << doc.Error();
      // A refused document has no root, so a step that went on regardless would find no half-read
      // data.
      EXPECT_FALSE(doc.Raiz()) << c.caso;
      continue;
    }
    ASSERT_TRUE(leido) << c.caso << ": " << doc.Error();
    // Whatever the bytes and the declaration were, the readable cases must end in the same text
    // inside the program.
    EXPECT_EQ(ValoresRegistro(SeleccionarRegistros(doc, "MATERIAS").at(0)).at(1), "Matemáticas") << c.caso;
  }
}

TEST_F(Dialecto, UnArchivoDeclaradoDeUnByteConAcentosUtf8VuelveEnSuCodificacion) {
  // Á is 0xC3 0x81 in UTF-8, and 0x81 no letter of windows-1252: read as one byte each, the
  // name would keep a control byte.
  EscribirArchivo(carpeta_ / "reguardado.xml",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"EMPLEADOS\">"
                  "<grupo_datos><dato>1</dato><dato>Mu\xC3\xB1oz \xC3\x81lvarez</dato></grupo_datos></grupo_datos>"
                  "</BLOQUE_DATOS></SERVICIO>");
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Ruta("reguardado.xml"))) << doc.Error();
  // The name is copied out before IniciarResultado replaces the content it comes from.
  const std::string nombre = ValoresRegistro(SeleccionarRegistros(doc, "EMPLEADOS").at(0)).at(1);
  EXPECT_EQ(nombre, "Muñoz Álvarez");
  AnadirDato(AnadirGrupo(IniciarResultado(doc, "TEMPORIX", "01/02/2024 10:00:00", "2023"), "P"), "NOMBRE", nombre);
  const std::string destino = RutaResultado(Ruta("reguardado.xml"));
  ASSERT_TRUE(doc.Guardar(destino)) << doc.Error();
  // The result is what its declaration says, for any reader.
  const std::string bytes = LeerArchivo(destino);
  EXPECT_NE(bytes.find("<dato nombre_dato=\"NOMBRE\">Mu\xF1oz \xC1lvarez</dato>"), std::string::npos) << bytes;
  EXPECT_EQ(pruebas_conversor::QuejaDeOtroLector(destino), "");
}

TEST_F(Dialecto, UnValorConCaracteresDeControlNoSeEscribe) {
  // XML admits no control character but tab, line feed and carriage return, not even as a
  // character reference: a reader would refuse the file.
  EscribirArchivo(carpeta_ / "h.xml", "<SERVICIO><BLOQUE_DATOS/></SERVICIO>");
  // The literals are split because a hexadecimal escape takes every hex digit that follows:
  // without the break, 01 or B would become part of the escape.
  for (const char* valor : {"P\x01" "01", "\x1F", "A\x0B" "B"}) {
    TDocumentoXML doc;
    ASSERT_TRUE(doc.Cargar(Ruta("h.xml")));
    AnadirDato(AnadirGrupo(IniciarResultado(doc, "TEMPORIX", "01/02/2024 10:00:00", "2023"), "P"), "X_EMPLEADO", valor);
    const std::string destino = RutaResultado(Ruta("h.xml"));
    EXPECT_FALSE(doc.Guardar(destino));
    EXPECT_NE(doc.Error().find("de <dato> (\"" + ControlesVisibles(valor) + "\") contiene un carácter de control"),
              std::string::npos)
        << doc.Error();
    // The refusal must come before anything reaches the disk, so no partial result is left under
    // the final name.
    EXPECT_FALSE(std::filesystem::exists(destino));
  }
  // Tab, line feed and carriage return are written, and read back.
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Ruta("h.xml")));
  // The refused values above were the text of a dato; this one goes through an attribute of the
  // root, so both places are covered.
  PonerAtributo(doc.Raiz(), "a", "1\t2\n3\r4");
  ASSERT_TRUE(doc.Guardar(Ruta("bien.xml"))) << doc.Error();
  EXPECT_EQ(pruebas_conversor::QuejaDeOtroLector(Ruta("bien.xml")), "");
}

TEST_F(Dialecto, ArchivoIlegibleOMalFormado) {
  TDocumentoXML doc;
  // The same object is used for three failing loads in a row: a missing file, a badly closed one
  // and an empty one. Each returns false instead of throwing.
  EXPECT_FALSE(doc.Cargar(Ruta("no.xml")));
  EscribirArchivo(carpeta_ / "malo.xml", "<SERVICIO><BLOQUE_DATOS></SERVICIO>");
  EXPECT_FALSE(doc.Cargar(Ruta("malo.xml")));
  EXPECT_NE(doc.Error().find("no es un documento XML válido"), std::string::npos);
  EscribirArchivo(carpeta_ / "vacio.xml", "");
  EXPECT_FALSE(doc.Cargar(Ruta("vacio.xml")));
  EXPECT_FALSE(doc.Raiz());
}

TEST_F(Dialecto, ElementosAnidadosSinFondoSeLeenSinAgotarLaPila) {
  // A value nested 300,000 elements deep, in a record and as the data block's first child.
  const int fondo = 300000;
  std::string anidado;
  for (int i = 0; i < fondo; ++i) anidado += "<b>";
  anidado += "x<![CDATA[y]]>";
  // Halfway through the closing tags a z is added, text that follows a closed child. A reader that
  // only went down to the innermost element would return xy and lose it.
  for (int i = 0; i < fondo; ++i) anidado += i == fondo / 2 ? "</b>z" : "</b>";
  EscribirArchivo(carpeta_ / "hondo.xml",
                  "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"MATERIAS\"><grupo_datos><dato>1</dato><dato>" +
                      anidado + "</dato></grupo_datos></grupo_datos></BLOQUE_DATOS></SERVICIO>");
  TDocumentoXML doc;
  ASSERT_TRUE(doc.Cargar(Ruta("hondo.xml"))) << doc.Error();
  std::vector<pugi::xml_node> r = SeleccionarRegistros(doc, "MATERIAS");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(ValoresRegistro(r[0]), (std::vector<std::string>{"1", "xyz"}));
  // The texts of the whole group are joined in document order with no separator, so the record's 1
  // and xyz come out as 1xyz.
  EXPECT_EQ(TextoNodo(BloqueDatos(doc).first_child()), "1xyz");
}

TEST_F(Dialecto, UnDocumentoConDtdSeRechaza) {
  // Its entities would come out as literal names: the file is refused before any step.
  for (const char* dtd : {"<!DOCTYPE SERVICIO [<!ENTITY prof \"Ana\">]>", "<!DOCTYPE SERVICIO SYSTEM \"x.dtd\">"}) {
    EscribirArchivo(carpeta_ / "dtd.xml", std::string("<?xml version=\"1.0\"?>") + dtd +
                                              "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"EMPLEADOS\"><grupo_datos>"
                                              "<dato>1</dato><dato>&prof;</dato></grupo_datos></grupo_datos>"
                                              "</BLOQUE_DATOS></SERVICIO>");
    TDocumentoXML doc;
    EXPECT_FALSE(doc.Cargar(Ruta("dtd.xml"))) << dtd;
    EXPECT_NE(doc.Error().find("DOCTYPE"), std::string::npos) << doc.Error();
    EXPECT_FALSE(doc.Raiz());
  }
}

TEST(Numeros, EnteroDeTexto) {
  EXPECT_EQ(EnteroDeTexto("510", "x"), 510);
  EXPECT_EQ(EnteroDeTexto("-3", "x"), -3);
  // The whole text must be a number that fits an int: leading spaces and trailing characters are
  // refused, and 99999999999 is beyond 2147483647.
  for (const char* malo : {"", "5a", "1.5", " 5", "99999999999"})
    EXPECT_THROW(EnteroDeTexto(malo, "x"), plataforma::ErrorConversion) << malo;
}

TEST(Horas, SesionesQueSumanLasHorasYMinutos) {
  EXPECT_EQ(TextoSesionesDeHoras(4), "1111");
  EXPECT_EQ(TextoSesionesDeHoras(13), std::string(13, '1'));
  // The digits add up to the hours. Beyond the thirteen ones at the end, the rest goes in front:
  // 15 leaves 2 and 20 leaves 7. For 25 the rest is 12, too much for one digit, so it is split
  // into 9 and 3.
  EXPECT_EQ(TextoSesionesDeHoras(15), "2" + std::string(13, '1'));
  EXPECT_EQ(TextoSesionesDeHoras(20), "7" + std::string(13, '1'));
  EXPECT_EQ(TextoSesionesDeHoras(25), "93" + std::string(13, '1'));  // not "12": a digit per session
  EXPECT_EQ(HoraMinutos(510), "08:30");
  EXPECT_EQ(MinutosDeHora("08:30"), 510);
  EXPECT_EQ(MinutosDeHora("8:30"), 510);
  // An empty hour gives the same 0 as midnight, so callers that must tell them apart have to look
  // at the text first.
  EXPECT_EQ(MinutosDeHora(""), 0);
  EXPECT_THROW(MinutosDeHora("ab:cd"), plataforma::ErrorConversion);
  EXPECT_EQ(MinutosDelDia("0", "comienzo", "T1"), 0);
  // Both ends of the range are valid: 1440 is 24 x 60, the end of the day, and 1441 is the first
  // value refused.
  EXPECT_EQ(MinutosDelDia("1440", "final", "T1"), 1440);
  // The two ten-digit values are the limits of a 32-bit int: they convert without trouble and must
  // be stopped by the range check, while x fails in the conversion.
  for (const char* fuera : {"-1", "1441", "2147483647", "-2147483648", "x"}) {
    try {
      MinutosDelDia(fuera, "final", "T1");
      ADD_FAILURE() << fuera;
    } catch (const plataforma::ErrorConversion& e) {
      EXPECT_NE(std::string(e.what()).find("'T1' de TRAMOS_HORARIOS"), std::string::npos) << e.what();
    }
  }
}

TEST(LineaOrdenes, Parametros) {
  TLineaOrdenes l = LeerLineaOrdenes({"/opt/tq/TransTempoxYedra", "EXPORTAR", "1a2B"});
  EXPECT_TRUE(l.dosParametros);
  EXPECT_EQ(l.palabra, "exportar");
  // The handle is read as hexadecimal, in either case and with or without 0x.
  EXPECT_TRUE(l.manejadorValido);
  EXPECT_EQ(l.carpetaPrograma, "/opt/tq/");
  EXPECT_TRUE(LeerLineaOrdenes({"p", "importar", "0x7f"}).manejadorValido);
  EXPECT_FALSE(LeerLineaOrdenes({"p", "importar", "ventana"}).manejadorValido);
  // Exactly two parameters must follow the program's path: one or three leave the flag false.
  EXPECT_FALSE(LeerLineaOrdenes({"p", "importar"}).dosParametros);
  EXPECT_FALSE(LeerLineaOrdenes({"p", "importar", "1", "2"}).dosParametros);
}

TEST(Bandera, EscribeTransformadoEnLaCarpetaDelPrograma) {
  plataforma::pruebas::CarpetaTemporal c;
  std::string carpeta = c.Ruta().string() + "/";
  EscribirArchivo(c / "Temporix.ini", "[Path]\nPath=/datos\n");
  // Each value is written over the previous one, so a leftover from an earlier write would show.
  // The -1 checks that the sign survives.
  for (int valor : {1, -1, 0}) {
    EscribirTransformado(carpeta, valor);
    EXPECT_EQ(LeerTransformado(carpeta), valor);
  }
  EXPECT_NE(LeerArchivo(c / "Temporix.ini").find("Path=/datos"), std::string::npos);
}
