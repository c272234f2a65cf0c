// TransTempoxSeneca: converts between SÉNECA's XML and the interchange tables. Started alone
// or by Tempox's wizards with "exportar" or "importar" and the wizard's window handle.
#include "converters/seneca/gui/mform.h"

int main(int argc, char** argv) {
  return EjecutarConversor(argc, argv, "TransTempoxSeneca", [](std::vector<std::string> parametros) {
    MForm = new TMForm(std::move(parametros));
    return MForm;
  });
}
