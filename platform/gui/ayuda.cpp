#include "platform/gui/ayuda.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/dialogos.h"
#include "platform/rutas.h"

namespace plataforma {

void AbrirAyuda(const std::string& archivo) {
  if (ExisteArchivo(archivo) &&
      QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(RutaLocal(archivo).string()))))
    return;
  MostrarMensaje("No se encuentra la ayuda del programa: el archivo " + archivo + " no está instalado.",
                 "Ayuda", Icono::Informacion);
}

}  // namespace plataforma
