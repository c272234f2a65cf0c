// TransTempoxP_Ekade: converts between PINCEL-Ekade's XML and the interchange tables.
// Started alone or by Tempox's wizards with "exportar" or "importar" and the wizard's
// window handle (Tempox knows it as TransTempoxPeKade).
#include "converters/ekade/gui/mform.h"

int main(int argc, char** argv) {
  return EjecutarConversor(argc, argv, "TransTempoxP_Ekade", [](std::vector<std::string> parametros) {
    MForm = new TMForm(std::move(parametros));
    return MForm;
  });
}
