// The trees the start folder is delivered with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/rutas.h"
#include "platform/tests/carpeta_temporal.h"
#include "timetable/generation/arbol_condiciones.h"

namespace {

using plataforma::pruebas::CarpetaTemporal;

// Runs the program through the shell and gives its status, 0 on success. The quotes keep a path
// with spaces in one argument, and errors still reach the console because only standard output is
// dropped.
int Ejecutar(const CarpetaTemporal& carpeta) {
  return std::system((std::string(ARBOLES_INICIO) + " '" + carpeta.Ruta().string() + "' >/dev/null").c_str());
}

TEST(ArbolesInicio, EscribeLosDosArbolesConLosDiezCriteriosYNoPisaLosDelUsuario) {
  CarpetaTemporal carpeta;
  ASSERT_EQ(Ejecutar(carpeta), 0);
  for (const char* nombre : {"nodos1.tvw", "nodos2.tvw"}) {
    TArbolCondiciones arbol;
    std::string error;
    ASSERT_TRUE(LeerArbolCondiciones(plataforma::RutaPrograma(carpeta / nombre), arbol, error)) << error;
    // Ten nodes, together with the ten different keys found below, leave no room for an extra
    // criterion.
    ASSERT_EQ(arbol.Nodos.size(), 10u) << nombre;
    for (const char* clave : {"Ponderación", "Alternancia", "Contigüidad", "Preferencias", "Prohibiciones",
                              "Mostrar Cambios", "Asig. con ponderación alta", "Sesiones en mitad de una hora",
                              "Cambio de edificio solo en cortes", "Mínimo de sesiones por profesor"}) {
      const TNodoCondicion* nodo = arbol.BuscarNodo(clave);
      ASSERT_NE(nodo, nullptr) << clave;
      EXPECT_GE(nodo->OpcionMarcada(), 0) << clave;
    }
  }
  // This text is no tree, so the second run succeeds only if an existing file is left unread and
  // unwritten.
  plataforma::pruebas::EscribirArchivo(carpeta / "nodos2.tvw", "del usuario");
  ASSERT_EQ(Ejecutar(carpeta), 0);
  EXPECT_EQ(plataforma::pruebas::LeerArchivo(carpeta / "nodos2.tvw"), "del usuario");
}

}  // namespace
