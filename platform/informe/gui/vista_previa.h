// The modal preview of a laid-out report: page by page, with zoom, the printer setup and
// printing through the dialog service, and the exports of platform/informe/exportar.h.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "platform/informe/exportar.h"
#include "platform/informe/informe.h"

class QLabel;
class QScrollArea;
class QToolButton;

namespace plataforma::informe {

// The folder the export dialog opens in, asked at every export: where the program's user
// keeps his files. Unset, or when it gives an empty text, the current folder.
void FijarCarpetaExportacion(std::function<std::string()> carpeta);

class VentanaVistaPrevia : public QDialog {
  Q_OBJECT

 public:
  VentanaVistaPrevia(std::vector<PaginaInforme> paginas, const std::string& titulo,
                     QWidget* padre = nullptr);
  ~VentanaVistaPrevia() override;

  int NumPaginas() const { return static_cast<int>(paginas_.size()); }
  const std::vector<PaginaInforme>& Paginas() const { return paginas_; }
  int PaginaActual() const { return actual_; }  // from 1; 0 without pages
  double Zoom() const { return zoom_; }         // screen pixels per report pixel

  void IrAPagina(int numero);  // kept within the pages
  void Primera() { IrAPagina(1); }
  void Anterior() { IrAPagina(actual_ - 1); }
  void Siguiente() { IrAPagina(actual_ + 1); }
  void Ultima() { IrAPagina(NumPaginas()); }
  void EstablecerZoom(double zoom);  // 0.1 to 4
  void Ampliar() { EstablecerZoom(zoom_ * 1.25); }
  void Reducir() { EstablecerZoom(zoom_ / 1.25); }
  void PaginaCompleta();  // the whole page in the window
  void AnchoPagina();     // the page's width in the window

  // Ask for the printer with the dialog service and print; false when cancelled or failed
  // (a failure is told with a message).
  bool Imprimir();
  // The printer setup (Qt's page setup dialog through the dialog service).
  bool ConfigurarImpresora();
  // Ask for a file of one format with the dialog service and write it; false when
  // cancelled or failed (a failure is told with a message).
  bool Exportar(Formato formato);
  // The same with every format offered, the format taken from the file's extension
  // (".htm" is HTML; a name without a known extension is a PDF).
  bool Exportar();

 private:
  void Mostrar();

  bool Escribir(const PeticionArchivo& peticion, const Formato* formato);

  std::vector<PaginaInforme> paginas_;
  std::string titulo_;
  int actual_ = 0;
  double zoom_ = 1.0;
  QScrollArea* hoja_ = nullptr;
  QLabel* imagen_ = nullptr;
  QLabel* rotulo_ = nullptr;
  std::vector<QToolButton*> botonesPagina_;
};

}  // namespace plataforma::informe
