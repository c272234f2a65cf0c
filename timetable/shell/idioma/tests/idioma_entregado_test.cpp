// The language file the build delivers in the start folder holds every text of the code
// and every caption of the windows, with the texts the code gives them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ini.h"
#include "timetable/shell/gui/tests/ventana_prueba.h"
#include "timetable/shell/idioma/ventanas_programa.h"

namespace fs = std::filesystem;

namespace {

const std::string kIdi = std::string(TEMPOX_INICIO) + "/castellano.IDI";
const std::string kIni = std::string(TEMPOX_INICIO) + "/castellano.INI";

std::string Recortado(const std::string& texto) {
  const std::size_t inicio = texto.find_first_not_of(" \t");
  if (inicio == std::string::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(" \t") - inicio + 1);
}

// Every key of the sections in both files, the pristine copy with exactly these texts.
void ComprobarSecciones(const std::vector<TSeccionIdioma>& secciones) {
  const plataforma::ArchivoIni idi(kIdi), ini(kIni);
  for (const TSeccionIdioma& s : secciones) {
    for (const auto& [clave, texto] : s.textos) {
      EXPECT_TRUE(idi.ExisteClave(s.nombre, clave)) << "[" << s.nombre << "] " << clave << " falta en castellano.IDI";
      EXPECT_EQ(ini.LeerCadena(s.nombre, clave, "<falta>"), Recortado(texto)) << "[" << s.nombre << "] " << clave;
    }
  }
}

}  // namespace

TEST(IdiomaEntregado, TieneCadaTextoDelCodigo) {
  ASSERT_TRUE(fs::exists(kIdi) && fs::exists(kIni)) << "the build makes them in " << TEMPOX_INICIO;
  const TExamenCodigo examen = ExaminarCodigo(TEMPOX_FUENTES);
  ASSERT_GT(examen.textos.size(), 100u);
  // A key written without its default beside it could not be delivered.
  EXPECT_EQ(examen.sinDefecto, std::vector<std::string>{});
  EXPECT_EQ(examen.conflictos, std::vector<std::string>{});
  ComprobarSecciones(SeccionesCodigo(examen));
}

class IdiomaEntregadoVentanas : public VentanaDePrueba {};

TEST_F(IdiomaEntregadoVentanas, TieneCadaTituloDeLasVentanas) {
  const auto ventanas = CrearVentanasTraducibles(ventana);
  const std::vector<TSeccionIdioma> secciones = SeccionesVentanas(ventana, ventanas);
  ASSERT_EQ(secciones[0].nombre, "Menu");
  ComprobarSecciones(secciones);
}
