/*
 * Works out the neighbouring step for the step controller and gives the windows their message
 * boxes and path texts; nothing here keeps state.
 */
#include "grupos/data/estado.h"

#include "platform/dialogos.h"
#include "platform/rutas.h"

using plataforma::Botones;
using plataforma::Icono;

// Steps up to 6 advance by one; 7 and the steps from 20 on go to 5.
int PasoSiguiente(int paso) { return paso < 7 ? paso + 1 : 5; }

// Step 7 gives 6, while 0 and 20 give 5.
int PasoAnterior(int paso) { return paso >= 1 && paso <= 19 ? paso - 1 : 5; }

void AvisoAtencion(const std::string& texto) {
  plataforma::MostrarMensaje(texto, "Atención", Icono::Ninguno, Botones::OK);
}

bool PreguntaAtencion(const std::string& texto) {
  return plataforma::MostrarMensaje(texto, "Atención", Icono::Ninguno, Botones::OKCancelar) ==
         plataforma::RespuestaOK;
}

int MemInsuf(const std::string& detalle) {
  return plataforma::MostrarMensaje("MEMORIA INSUFICIENTE " + detalle, "Atención", Icono::Aviso,
                                    Botones::OK);
}

std::string ParteCarpeta(const std::string& ruta) {
  // "C:\DATOS\A" gives "C:\DATOS\"; without a separator the result is empty.
  std::size_t p = ruta.find_last_of("\\/");
  return p == std::string::npos ? std::string() : ruta.substr(0, p + 1);
}

std::string RutaDatosDe(const std::string& carpetaActual) {
  return plataforma::RutaMostrada(ParteCarpeta(carpetaActual));
}
