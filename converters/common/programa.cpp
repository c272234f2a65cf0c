/*
 * Reads the command line a converter is started with and keeps its completion flag in an ini file.
 * LeerLineaOrdenes yields the program folder, from which the flag's writer and reader both derive
 * the same path through RutaTransformado. CrearTablaReferencia stands apart, as the body of a
 * small command-line program.
 */
#include "converters/common/programa.h"

#include <cstdio>
#include <exception>

#include "platform/ini.h"
#include "platform/proceso.h"
#include "platform/rutas.h"
#include "platform/texto.h"

std::string RutaTransformado(const std::string& carpetaPrograma) { return carpetaPrograma + "Temporix.ini"; }

TLineaOrdenes LeerLineaOrdenes(const std::vector<std::string>& parametros) {
  TLineaOrdenes linea;
  if (!parametros.empty()) {
    plataforma::PartesRuta partes = plataforma::DividirRuta(parametros[0]);
    linea.carpetaPrograma = partes.unidad + partes.carpeta;
  }
  // The program path counts too, so two parameters make a size of 3. With any other number only
  // the folder is filled in, and the word and handle keep their defaults.
  linea.dosParametros = parametros.size() == 3;
  if (!linea.dosParametros) return linea;
  linea.palabra = plataforma::MinusculasCp1252(parametros[1]);
  linea.manejador = parametros[2];
  // As the class library reads "$" + text; the "0x" that "%p" prints on Linux is accepted too.
  linea.manejadorValido = plataforma::LeerManejador(linea.manejador, linea.valorManejador);
  return linea;
}

std::string ErrorManejador(const std::string& manejador) {
  return "'$" + manejador + "' no es un valor entero válido";
}

bool EscribirTransformado(const std::string& carpetaPrograma, int resultado) {
  plataforma::ArchivoIni ini(RutaTransformado(carpetaPrograma));
  return ini.EscribirEntero("Transformadores", "Transformado", resultado);
}

int LeerTransformado(const std::string& carpetaPrograma) {
  return plataforma::ArchivoIni(RutaTransformado(carpetaPrograma)).LeerEntero("Transformadores", "Transformado", 0);
}

// Exit code 2 means a wrong number of arguments, 1 an exception while creating the table, 0
// success.
int CrearTablaReferencia(int argc, char** argv, const TTablaIntercambio& tabla) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s <carpeta>\n", argv[0]);
    return 2;
  }
  try {
    CrearTablaIntercambio(tabla, plataforma::Cp1252DeUtf8(argv[1]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", plataforma::Utf8DeCp1252(e.what()).c_str());
    return 1;
  }
  return 0;
}
