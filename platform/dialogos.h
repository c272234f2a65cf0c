// Every modal interaction of the programs goes through one service: message boxes,
// file, folder, print, font and colour dialogs, input boxes.
//
// The windows install the Qt service (platform/gui); tests install DialogosGuion, which
// answers from a script and records every question, so no test ever waits for a click.
// All texts are CP1252.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace plataforma {

// Message-box answers and modal results, with the values the programs test.
enum Respuesta : int {
  RespuestaNinguna = 0,
  RespuestaOK = 1,
  RespuestaCancelar = 2,
  RespuestaSi = 6,
  RespuestaNo = 7,
};

enum class Icono { Ninguno, Error, Aviso, Pregunta, Informacion };
enum class Botones { OK, OKCancelar, SiNo, SiNoCancelar };

struct PeticionArchivo {
  std::string titulo;
  std::string carpetaInicial;
  std::string nombreInicial;
  std::string filtro;          // "Datos (*.dat)|*.dat|Todos|*.*"
  int indiceFiltro = 1;        // 1-based
  std::string extensionDefecto;  // "dat", without the dot
  bool debeExistir = false;
  bool preguntarSobrescribir = false;
};

struct Fuente {
  std::string nombre = "Arial";
  int tamano = 10;
  std::uint32_t color = 0;  // 0x00BBGGRR
  bool negrita = false, cursiva = false, subrayado = false, tachado = false;
};

struct PeticionImpresion {
  int copias = 1;
  int desde = 0, hasta = 0;  // 0: all pages
  std::string impresora;
};

class ServicioDialogos {
 public:
  virtual ~ServicioDialogos() = default;
  // The answer is RespuestaOK, RespuestaCancelar, RespuestaSi or RespuestaNo.
  virtual int Mensaje(const std::string& texto, const std::string& titulo, Icono icono,
                      Botones botones) = 0;
  // Each returns false when the user cancels; the result is written only on true.
  virtual bool AbrirArchivo(const PeticionArchivo& peticion, std::string& ruta) = 0;
  virtual bool GuardarArchivo(const PeticionArchivo& peticion, std::string& ruta) = 0;
  virtual bool ElegirCarpeta(const std::string& titulo, std::string& carpeta) = 0;
  virtual bool PedirTexto(const std::string& titulo, const std::string& etiqueta,
                          std::string& valor) = 0;
  virtual bool ElegirFuente(Fuente& fuente) = 0;
  virtual bool ElegirColor(std::uint32_t& color) = 0;
  virtual bool Imprimir(PeticionImpresion& peticion) = 0;
  virtual bool ConfigurarImpresora() = 0;
};

// The service in use; before any is installed, a silent one that cancels everything.
ServicioDialogos& Dialogos();
// Installs a service (not owned); nullptr returns to the silent one.
void EstablecerDialogos(ServicioDialogos* servicio);

// Shorthand for a message box through the service.
int MostrarMensaje(const std::string& texto, const std::string& titulo, Icono icono,
                   Botones botones = Botones::OK);

// The scripted service of the tests. Answers are queued by kind of question; every
// question is recorded. A question with no answer queued for it is recorded in
// Inesperadas() and answered with cancel (false, RespuestaCancelar).
class DialogosGuion : public ServicioDialogos {
 public:
  enum class Tipo { Mensaje, AbrirArchivo, GuardarArchivo, ElegirCarpeta, PedirTexto,
                    ElegirFuente, ElegirColor, Imprimir, ConfigurarImpresora };

  struct Pregunta {
    Tipo tipo;
    std::string texto;   // message text, dialog title or input label
    std::string titulo;  // caption of a message box
    Icono icono = Icono::Ninguno;
    Botones botones = Botones::OK;
  };

  DialogosGuion();            // installs itself
  ~DialogosGuion() override;  // and uninstalls itself

  // Queue answers. A cancelled dialog is queued with Cancelar(tipo).
  void ResponderMensaje(int respuesta);
  void ResponderArchivo(Tipo tipo, std::string ruta);  // AbrirArchivo, GuardarArchivo, ElegirCarpeta
  void ResponderTexto(std::string valor);
  void ResponderFuente(Fuente fuente);
  void ResponderColor(std::uint32_t color);
  void ResponderImpresion(PeticionImpresion peticion);
  void Cancelar(Tipo tipo);

  const std::vector<Pregunta>& Preguntas() const { return preguntas_; }
  const std::vector<Pregunta>& Inesperadas() const { return inesperadas_; }
  std::size_t Pendientes() const { return respuestas_.size(); }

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
  struct RespuestaGuion {
    Tipo tipo;
    bool aceptar = true;
    int entero = 0;
    std::string texto;
    Fuente fuente;
    std::uint32_t color = 0;
    PeticionImpresion impresion;
  };
  // The first queued answer of this kind, or none (the question is then unexpected).
  bool Tomar(Tipo tipo, const Pregunta& pregunta, RespuestaGuion& respuesta);

  std::deque<RespuestaGuion> respuestas_;
  std::vector<Pregunta> preguntas_;
  std::vector<Pregunta> inesperadas_;
  ServicioDialogos* anterior_ = nullptr;
};

}  // namespace plataforma
