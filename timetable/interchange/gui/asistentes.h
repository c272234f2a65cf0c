// The import and export wizards: the user names the school-administration system, the
// wizard starts that system's converter with "exportar" (import) or "importar" (export)
// and waits until the converter reports through Temporix.ini [Transformadores]
// Transformado in the start folder.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "platform/proceso.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

// The part both wizards share: two steps, the list of systems, the converter's process.
class TFormAsistenteConversor : public QDialog {
  Q_OBJECT

 public:
  // What the second step does with an item of the list.
  enum class TAccion { Cerrar, Mensaje, Lanzar, LanzarIES, Esperar };
  struct TElemento {
    const char* texto;
    TAccion accion;
    const char* programa = nullptr;  // the converter's file name, for Lanzar and LanzarIES
  };

  int Paso = 1;
  int Tag = 0;
  // The converter started by this wizard (null when none is held), and the flag Cerrar
  // sets to end the wait.
  plataforma::Proceso* ProcesoTransformador = nullptr;
  int EsperaCancelada = 0;

  QWidget* Draw3Dbajo = nullptr;
  QPushButton *BAnterior = nullptr, *BSiguiente = nullptr, *BAyuda = nullptr, *BCerrar = nullptr;
  QLabel *LTitulo = nullptr, *LTexto11 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  // The area above the button band, in step 2: a native window whose handle the converter
  // receives, so that it shows its window inside it.
  QWidget* PanelTransformador = nullptr;

  int ItemIndex() const;  // -1 when no item is chosen
  void SetItemIndex(int indice);
  const std::vector<TElemento>& Elementos() const { return elementos_; }

  void MostrarPaso();
  // Starts a converter (a file name) in its working folder; 1 when the process started,
  // 0 when it could not be started (the user is told, with the program's path).
  int LanzarTransformador(const std::string& programa, const std::string& carpeta);

  // The path a converter of a file name has on this system: beside Tempox in the start
  // folder (TempoIES in its own folder), without the ".exe".
  static std::string RutaTransformador(const std::string& programa, const std::string& carpeta);

 public slots:
  void BSiguienteClick();
  void BAnteriorClick();
  void BCerrarClick();

 protected:
  TFormAsistenteConversor(QWidget* owner, const char* nombre, const char* titulo, const char* texto,
                          const char* palabra, std::vector<TElemento> elementos);
  ~TFormAsistenteConversor() override;
  // Escape and the window's close act as Cerrar, so a wait never outlives the wizard.
  void reject() override;
  // What the wizard does first in step 2; false when it has finished there.
  virtual bool ComenzarPaso2(int indice) = 0;
  // What Cerrar does first.
  virtual void AlCerrar() {}

 private:
  void Esperar();
  void TerminarTransformador();
  // An error box about the converter last started: the text of clave (default defecto) with
  // the program's path and the error.
  void AvisarTransformador(const char* clave, const char* defecto, const std::string& error);

  std::string palabra_;
  std::string rutaTransformador_;
  std::vector<TElemento> elementos_;
  QButtonGroup* botones_ = nullptr;
};

class TFormAsistenteImportarDatos : public TFormAsistenteConversor {
  Q_OBJECT

 public:
  explicit TFormAsistenteImportarDatos(QWidget* owner = nullptr);
  static constexpr int kTagIES = 6;

 protected:
  bool ComenzarPaso2(int indice) override;
  void AlCerrar() override;
};

class TFormAsistenteExportar : public TFormAsistenteConversor {
  Q_OBJECT

 public:
  explicit TFormAsistenteExportar(QWidget* owner = nullptr);

 protected:
  bool ComenzarPaso2(int indice) override;
};

extern TFormAsistenteImportarDatos* FormAsistenteImportarDatos;
extern TFormAsistenteExportar* FormAsistenteExportar;

// Temporix.ini in the start folder, [Transformadores] Transformado (0 when absent).
int LeerTransformadoInicio();
void EscribirTransformadoInicio(int valor);
