/*
 * Routes each dialog to whichever service is installed, or to a mute one when there is none, and
 * implements the scripted service. A script installs itself when built and puts back the previous
 * service when destroyed. In between, each question goes through Tomar, which logs it and looks
 * for a queued answer of the same kind; the dialog method then turns that answer into its return
 * value and output.
 */
#include "platform/dialogos.h"

#include <utility>

namespace plataforma {

namespace {

// Until a window installs its service: every question is answered as if cancelled, with
// the one answer a box of only OK allows and No where there is no Cancel button.
class DialogosMudos : public ServicioDialogos {
 public:
  // The default covers both sets of buttons that include Cancel.
  int Mensaje(const std::string&, const std::string&, Icono, Botones botones) override {
    switch (botones) {
      case Botones::OK: return RespuestaOK;
      case Botones::SiNo: return RespuestaNo;
      default: return RespuestaCancelar;
    }
  }
  // Like the methods below, leaves the output parameter as the caller had it.
  bool AbrirArchivo(const PeticionArchivo&, std::string&) override { return false; }
  bool GuardarArchivo(const PeticionArchivo&, std::string&) override { return false; }
  bool ElegirCarpeta(const std::string&, std::string&) override { return false; }
  bool PedirTexto(const std::string&, const std::string&, std::string&) override { return false; }
  bool ElegirFuente(Fuente&) override { return false; }
  bool ElegirColor(std::uint32_t&) override { return false; }
  bool Imprimir(PeticionImpresion&) override { return false; }
  bool ConfigurarImpresora() override { return false; }
};

DialogosMudos mudos;
// Null means mudos is in use. DialogosGuion saves this value as it is, null included, so that it
// can restore it.
ServicioDialogos* instalado = nullptr;

// Leaves icon and buttons at their defaults; only Mensaje fills them in.
DialogosGuion::Pregunta Preguntar(DialogosGuion::Tipo tipo, const std::string& texto = {},
                                  const std::string& titulo = {}) {
  DialogosGuion::Pregunta p;
  p.tipo = tipo;
  p.texto = texto;
  p.titulo = titulo;
  return p;
}

}  // namespace

// Decides on each call, so a reference kept by a caller would not follow a later change of
// service.
ServicioDialogos& Dialogos() { return instalado ? *instalado : mudos; }

// The service replaced is not destroyed, and the new one must outlive its use here.
void EstablecerDialogos(ServicioDialogos* servicio) { instalado = servicio; }

int MostrarMensaje(const std::string& texto, const std::string& titulo, Icono icono,
                   Botones botones) {
  return Dialogos().Mensaje(texto, titulo, icono, botones);
}

// --- DialogosGuion ---

DialogosGuion::DialogosGuion() : anterior_(instalado) { EstablecerDialogos(this); }

// Restores only if this script is still the one in use, so a service installed later stays. Nested
// scripts must end in reverse order, since anterior_ is a plain pointer to the one before.
DialogosGuion::~DialogosGuion() {
  if (instalado == this) EstablecerDialogos(anterior_);
}

// The value is returned as given, with no check that the box has such a button.
void DialogosGuion::ResponderMensaje(int respuesta) {
  RespuestaGuion& r = respuestas_.emplace_back();
  r.tipo = Tipo::Mensaje;
  r.entero = respuesta;
}

// The kind must match the dialog expected: a path queued for AbrirArchivo is never given to
// GuardarArchivo.
void DialogosGuion::ResponderArchivo(Tipo tipo, std::string ruta) {
  RespuestaGuion& r = respuestas_.emplace_back();
  r.tipo = tipo;
  r.texto = std::move(ruta);
}

void DialogosGuion::ResponderTexto(std::string valor) {
  RespuestaGuion& r = respuestas_.emplace_back();
  r.tipo = Tipo::PedirTexto;
  r.texto = std::move(valor);
}

void DialogosGuion::ResponderFuente(Fuente fuente) {
  RespuestaGuion& r = respuestas_.emplace_back();
  r.tipo = Tipo::ElegirFuente;
  r.fuente = std::move(fuente);
}

void DialogosGuion::ResponderColor(std::uint32_t color) {
  RespuestaGuion& r = respuestas_.emplace_back();
  r.tipo = Tipo::ElegirColor;
  r.color = color;
}

void DialogosGuion::ResponderImpresion(PeticionImpresion peticion) {
  RespuestaGuion& r = respuestas_.emplace_back();
  r.tipo = Tipo::Imprimir;
  r.impresion = std::move(peticion);
}

// Sets both forms of refusal: the yes-or-no dialogs look at aceptar, while Mensaje looks only at
// entero.
void DialogosGuion::Cancelar(Tipo tipo) {
  RespuestaGuion& r = respuestas_.emplace_back();
  r.tipo = tipo;
  r.aceptar = false;
  r.entero = RespuestaCancelar;
}

// Order counts only within a kind. With Si, a colour and No queued, a colour question takes the
// colour and the next two messages get Si and then No.
bool DialogosGuion::Tomar(Tipo tipo, const Pregunta& pregunta, RespuestaGuion& respuesta) {
  preguntas_.push_back(pregunta);
  for (auto it = respuestas_.begin(); it != respuestas_.end(); ++it) {
    if (it->tipo != tipo) continue;
    // Moved out before the erase, which destroys the element and invalidates the iterator; the
    // loop must end here.
    respuesta = std::move(*it);
    respuestas_.erase(it);
    return true;
  }
  // The question is now in both lists, as preguntas_ holds every one.
  inesperadas_.push_back(pregunta);
  return false;
}

int DialogosGuion::Mensaje(const std::string& texto, const std::string& titulo, Icono icono,
                           Botones botones) {
  Pregunta pregunta = Preguntar(Tipo::Mensaje, texto, titulo);
  pregunta.icono = icono;
  pregunta.botones = botones;
  RespuestaGuion r;
  // A queued cancel also makes Tomar return true, and r.entero then already holds
  // RespuestaCancelar.
  return Tomar(Tipo::Mensaje, pregunta, r) ? r.entero : RespuestaCancelar;
}

bool DialogosGuion::AbrirArchivo(const PeticionArchivo& peticion, std::string& ruta) {
  RespuestaGuion r;
  // False either because nothing was queued or because a cancel was; only the first counts as
  // unexpected. The other dialogs follow the same pattern.
  bool aceptado = Tomar(Tipo::AbrirArchivo, Preguntar(Tipo::AbrirArchivo, peticion.titulo), r) && r.aceptar;
  if (aceptado) ruta = r.texto;
  return aceptado;
}

bool DialogosGuion::GuardarArchivo(const PeticionArchivo& peticion, std::string& ruta) {
  RespuestaGuion r;
  bool aceptado =
      Tomar(Tipo::GuardarArchivo, Preguntar(Tipo::GuardarArchivo, peticion.titulo), r) && r.aceptar;
  if (aceptado) ruta = r.texto;
  return aceptado;
}

bool DialogosGuion::ElegirCarpeta(const std::string& titulo, std::string& carpeta) {
  RespuestaGuion r;
  bool aceptado = Tomar(Tipo::ElegirCarpeta, Preguntar(Tipo::ElegirCarpeta, titulo), r) && r.aceptar;
  if (aceptado) carpeta = r.texto;
  return aceptado;
}

// The label is logged as texto and the caption as titulo, whereas the file and folder dialogs log
// their title as texto.
bool DialogosGuion::PedirTexto(const std::string& titulo, const std::string& etiqueta,
                               std::string& valor) {
  RespuestaGuion r;
  bool aceptado =
      Tomar(Tipo::PedirTexto, Preguntar(Tipo::PedirTexto, etiqueta, titulo), r) && r.aceptar;
  if (aceptado) valor = r.texto;
  return aceptado;
}

// Logs the name of the font passed in, before any answer replaces it.
bool DialogosGuion::ElegirFuente(Fuente& fuente) {
  RespuestaGuion r;
  bool aceptado =
      Tomar(Tipo::ElegirFuente, Preguntar(Tipo::ElegirFuente, fuente.nombre), r) && r.aceptar;
  if (aceptado) fuente = r.fuente;
  return aceptado;
}

bool DialogosGuion::ElegirColor(std::uint32_t& color) {
  RespuestaGuion r;
  bool aceptado = Tomar(Tipo::ElegirColor, Preguntar(Tipo::ElegirColor), r) && r.aceptar;
  if (aceptado) color = r.color;
  return aceptado;
}

// An accepted answer replaces the whole request, so fields the script left at their defaults
// overwrite the caller's.
bool DialogosGuion::Imprimir(PeticionImpresion& peticion) {
  RespuestaGuion r;
  bool aceptado = Tomar(Tipo::Imprimir, Preguntar(Tipo::Imprimir), r) && r.aceptar;
  if (aceptado) peticion = r.impresion;
  return aceptado;
}

// No output to fill: a queued answer of this kind only decides between true and false.
bool DialogosGuion::ConfigurarImpresora() {
  RespuestaGuion r;
  return Tomar(Tipo::ConfigurarImpresora, Preguntar(Tipo::ConfigurarImpresora), r) && r.aceptar;
}

}  // namespace plataforma
