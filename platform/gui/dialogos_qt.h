// The dialog service of the windows: Qt message boxes and standard dialogs.
#pragma once

#include "platform/dialogos.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QPrinter;

namespace plataforma {

class DialogosQt : public ServicioDialogos {
 public:
  explicit DialogosQt(QWidget* padre = nullptr);
  ~DialogosQt() override;

  // The window the dialogs belong to (the main window, once it exists).
  void EstablecerPadre(QWidget* padre) { padre_ = padre; }
  // The printer the print and printer-setup dialogs share, so a setup is kept.
  QPrinter& Impresora();

  int Mensaje(const std::string& texto, const std::string& titulo, Icono icono,
              Botones botones) override;
  bool AbrirArchivo(const PeticionArchivo& peticion, std::string& ruta) override;
  bool GuardarArchivo(const PeticionArchivo& peticion, std::string& ruta) override;
  bool ElegirCarpeta(const std::string& titulo, std::string& carpeta) override;
  bool PedirTexto(const std::string& titulo, const std::string& etiqueta,
                  std::string& valor) override;
  bool ElegirFuente(Fuente& fuente) override;
  bool ElegirColor(std::uint32_t& color) override;
  bool Imprimir(PeticionImpresion& peticion) override;
  bool ConfigurarImpresora() override;

 private:
  // The window a dialog opens over: the modal window in front (a wizard, a dialog), else the
  // active window, else the program's main window; so that no dialog opens behind the window
  // that asked for it.
  QWidget* Padre() const;
  bool DialogoArchivo(const PeticionArchivo& peticion, bool guardar, std::string& ruta);

  QPointer<QWidget> padre_;
  std::unique_ptr<QPrinter> impresora_;
};

// What a message box's title bar takes beside its title: the frame's icon and buttons.
constexpr int kMargenTitulo = 140;

// Qt name filters from the programs' "Datos (*.dat)|*.dat|Todos|*.*".
QStringList FiltrosQt(const std::string& filtro);

// Installs the program's one Qt dialog service, owned by the windows, and returns it.
DialogosQt& EstablecerDialogosQt(QWidget* padre = nullptr);

}  // namespace plataforma
