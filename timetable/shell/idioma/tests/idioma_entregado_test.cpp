// The language file the build delivers in the start folder holds every text of the code
// and every caption of the windows, with the texts the code gives them.
#include <gtest/gtest.h>

#include <filesystem>

#include <QLabel>

#include <algorithm>
#include <cstring>

#include "platform/ini.h"
#include "platform/texto.h"
#include "timetable/printing/gui/celda.h"
#include "timetable/printing/gui/maqueta.h"
#include "timetable/printing/gui/selecimp.h"
#include "timetable/solution/vista.h"
#include "timetable/shell/ventanas/traducir.h"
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

// With the delivered language file the designers show the samples of the view designed and
// of each element placed: the page header of the group and room views their own title and
// name, the cell layout editor each slot's element, also when opened again.
TEST_F(IdiomaEntregadoVentanas, LosDisenadoresMuestranLasMuestrasDeSuVista) {
  CarpetaInicio = TEMPOX_INICIO;
  std::strcpy(NombreIdioma, "castellano");
  auto mostrados = [](const TMaqueta& m) {
    std::vector<std::string> t;
    for (QLabel* e : m.Elementos)
      if (!e->isHidden()) t.push_back(plataforma::ACp1252(e->text()));
    return t;
  };
  for (int vista : {kVistaGrupo, kVistaAula}) {
    TFormSelecImprimir d(nullptr, vista);
    const std::vector<std::string> propios = mostrados(*d.Cabecera);
    ASSERT_FALSE(propios.empty()) << vista;
    TraducirFormulario(&d);
    EXPECT_EQ(mostrados(*d.Cabecera), propios) << vista;
    for (const std::string& t : propios)
      EXPECT_EQ(plataforma::MinusculasCp1252(t).find("profesor"), std::string::npos) << vista << ": " << t;
  }
  const int conf = ConfDeVista(kVistaAula);
  for (auto& codigo : ConfCeldas[conf].CodigosCelda) std::strcpy(codigo, ".");
  std::strcpy(ConfCeldas[conf].CodigosCelda[0], "Au4");
  std::strcpy(ConfCeldas[conf].CodigosCelda[2], "As4");
  for (int vez = 0; vez < 2; ++vez) {
    TFormConfCelda c(nullptr, conf);
    TraducirFormulario(&c);
    EXPECT_EQ(mostrados(*c.Maqueta), (std::vector<std::string>{"AULA", "ASIG"})) << vez;
  }
}
