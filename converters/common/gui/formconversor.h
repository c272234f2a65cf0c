// The main window the three converter programs share: an export panel, an import panel and
// a button band; the start from Tempox's wizards (a command word and a window handle) and
// the completion flag; the run skeleton that both directions follow.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "converters/common/dialecto.h"
#include "converters/common/programa.h"

// The texts and the start behaviour of one converter program.
struct TDatosConversor {
  std::string tituloAplicacion;  // also the caption of its message boxes
  std::string archivoAyuda;
  int contextoAyuda = 0;  // of the window and its buttons
  std::string caption;
  std::string label1, label3, label4;
  std::string button1;
  // YEDRA and SÉNECA run the named direction once the window is shown; PINCEL-Ekade
  // shows only the named direction's panel and waits for its button.
  bool ejecutarAlMostrar = true;
  std::string carpetaDialogo;  // where the file dialog starts (empty: anywhere)
};

class TFormConversor : public QWidget {
  Q_OBJECT

 public:
  TFormConversor(TDatosConversor datos, std::vector<std::string> parametros);

  // How a direction's steps ended.
  enum class TFin { Terminado, Detenido, CerrarVentana };
  struct TDireccion {
    std::function<bool()> antesDeCargar;  // checks; false stops (they show their message)
    std::function<bool()> trasCargar;
    std::function<TFin()> pasos;
    // A direction that needs another file besides the chosen one tells it here; a missing
    // one is handled like a missing XML file, with this message.
    std::function<bool()> otroArchivoExiste;
    std::string mensajeSinArchivo = "No existe archivo";
    // The steps write the interchange tables: they write them into a provisional copy of
    // C:\TTEMP, which replaces the tables only when the run completes with some row written.
    bool escribeIntercambio = false;
  };

  QFrame* Draw3D1;
  QLabel* Label1;
  QPushButton* BClose;
  QPushButton* Button1;
  QFrame* Draw3D2;
  QLabel* Label3;
  QPushButton* BExportar;
  QFrame* Draw3D3;
  QLabel* Label4;
  QPushButton* BImportar;

  std::string ArchivoXML;
  int ResultadoTransformacion = 0;
  int ModoIncrustado = 0;
  TDocumentoXML DocumentoXML;
  std::string ManejadorPadre;  // the caller's window handle, as text

  virtual void BExportarClick() = 0;
  virtual void BImportarClick() = 0;
  void Button1Click();
  void FormCreate();
  void FormShow();
  void FormClose();

  const std::string& CarpetaPrograma() const { return linea_.carpetaPrograma; }
  const TDatosConversor& Datos() const { return datos_; }
  // Message boxes with the program's title: a notice (information icon), a warning
  // (exclamation) and an error (stop icon).
  void Aviso(const std::string& texto) const;
  void Advertencia(const std::string& texto) const;
  void Error(const std::string& texto) const;

 protected:
  // The run skeleton: file dialog, missing file, checks, load, steps, result.
  void EjecutarDireccion(const TDireccion& direccion);
  // Makes the window a child of the caller's window, at its top left and as large as it.
  void Incrustar(std::uintptr_t manejador);
  // Places the button band and the visible direction panels over the window's size.
  void Acomodar();
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  TDatosConversor datos_;
  std::vector<std::string> parametros_;
  TLineaOrdenes linea_;
  bool mostrada_ = false;
  // Embedded: the caller's top-level window, which the window's dialogs belong to.
  std::uintptr_t llamador_ = 0;
  void AtarAlLlamador(QWidget* dialogo) const;
  // Embedded, Qt cannot tell where the window is on the screen: a dialog is placed at the
  // centre of the window by what the X server says.
  void CentrarSobreVentana(QWidget* dialogo) const;
};

// The program entry of a converter: the application with its title, the dialog and status
// services, the main window made by crear from the command line, the event loop.
int EjecutarConversor(int argc, char** argv, const std::string& tituloAplicacion,
                      const std::function<TFormConversor*(std::vector<std::string>)>& crear);
