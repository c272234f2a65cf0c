#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "timetable/model/claves.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/datos.h"
#include "timetable/data/escritura.h"
#include "timetable/data/globales.h"

namespace {

void Anadir(std::string& salida, const void* datos, std::size_t tamano) {
  salida.append(static_cast<const char*>(datos), tamano);
}

// The stored column count of connection c: 1 + the highest column of rows 0..R-1 that
// holds a real subject line, at least 1.
int ColumnasCortadas(int c) {
  const TConexion& con = Conexiones[c];
  int mayor = 0;
  for (int f = 0; f < con.Filas; ++f)
    for (int k = 0; k < con.Columnas; ++k) {
      const TCeldaConex* celda = ObtenerCeldaConex(c, f, k);
      if (celda && celda->Asignatura >= 0 && celda->Asignatura < CapAsignaturas && k > mayor)
        mayor = k;
    }
  return mayor + 1;
}

}  // namespace

void MensajeDatos(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Error);
}

std::string ContenidoArchivoDatos() {
  NumTextosLibres = 0;
  for (int i = 0; i < CapTextosLibres; ++i)
    if (static_cast<std::uint16_t>(TextosLibres[i].Casilla) != kCasillaVacia16) ++NumTextosLibres;

  const int cabecera[kEnterosCabecera] = {
      NumDias, NumHoras, NumNombresAsig, NumGrupos, NumProfesores, NumAulas, NumAsignaturas,
      NumAsigProf, UltimaSesion, NumTextosLibres, Corte1, Corte2, Corte3, Corte4, Corte5,
      Corte6, MaxHorasProfDia, MinHorasProfDia, UsarMediasHoras, ColocarEnMediasHoras,
      UsarPrGrAs, UsarProfIndet, UsarAulaIndet, UsarConexFlex, UsarMacrosPref,
      ImpedirNombresNuevos, NumAsigDepart, 0, 0, 0};
  std::string salida = kFirmaDatos;
  salida += ' ';
  for (int valor : cabecera) {
    char numero[16];
    std::snprintf(numero, sizeof numero, "%d ", valor);
    salida += numero;
  }

  Anadir(salida, NombresAsig, sizeof(TNombreAsig) * NumNombresAsig);
  Anadir(salida, FichasGrupos, sizeof(TEntidad) * NumGrupos);
  Anadir(salida, FichasProfesores, sizeof(TEntidad) * NumProfesores);
  Anadir(salida, FichasAulas, sizeof(TEntidad) * NumAulas);
  for (int i = 0; i < NumAsignaturas; ++i) Anadir(salida, ObtenerAsignatura(i), sizeof(TAsignatura));
  Anadir(salida, AsigProfs, sizeof(TAsigProf) * NumAsigProf);
  Anadir(salida, AsigDeparts, sizeof(TAsigDepart) * NumAsigDepart);

  // Connection headers with the cut column counts, then the matrices' runs. A connection
  // whose matrix is missing (or not laid out over the week) is stored without one.
  const int w = UnidadesSemana();
  int cortadas[CapConexiones];
  for (int c = 0; c < CapConexiones; ++c) {
    TConexion con = Conexiones[c];
    const bool conMatriz = RefConexiones[c].Matriz != nullptr;
    cortadas[c] = 0;
    if (con.Filas > 0 && con.Columnas > 0) {
      if (conMatriz && con.Columnas == w) {
        cortadas[c] = ColumnasCortadas(c);
        con.Columnas = cortadas[c];
      } else {
        con.Filas = con.Columnas = 0;
      }
    }
    Anadir(salida, &con, sizeof con);
  }
  for (int c = 0; c < CapConexiones; ++c) {
    if (cortadas[c] <= 0) continue;
    const TCeldaConex* matriz = RefConexiones[c].Matriz;
    for (int r = 0; r <= Conexiones[c].Filas; ++r)
      Anadir(salida, matriz + static_cast<long>(r) * w, sizeof(TCeldaConex) * (cortadas[c] + 1));
    Conexiones[c].Columnas = w;
  }

  Anadir(salida, ComentarioGeneral, sizeof ComentarioGeneral);
  for (int i = 0; i <= UltimaSesion; ++i) {
    Sesiones[i].Marcas &= kMarcaFija | kMarcaMarcada;
    Anadir(salida, &Sesiones[i], sizeof(TSesion));
  }
  Anadir(salida, ComentarioSolucion, sizeof ComentarioSolucion);
  for (int i = 0; i < CapTextosLibres; ++i)
    if (static_cast<std::uint16_t>(TextosLibres[i].Casilla) != kCasillaVacia16)
      Anadir(salida, &TextosLibres[i], sizeof(TTextoLibre));
  Anadir(salida, Comentarios, sizeof(TComentario) * (NumGrupos + NumProfesores + NumAulas));
  return salida;
}

int SalvarDatos(const char* ruta) {
  const std::string destino = ruta ? ruta : ArchivoDatos;
  const plataforma::PartesRuta partes = plataforma::DividirRuta(destino);
  if (plataforma::MinusculasCp1252(partes.nombre + partes.extension) == "anonimo.dat") {
    char formato[kLongitudMensaje];
    TextoIdioma("SGuardaAnonimo",
                "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. ¿Salvar?",
                formato);
    char texto[kLongitudMensaje * 2];
    std::snprintf(texto, sizeof texto, formato, NombreDatos.c_str());
    if (plataforma::MostrarMensaje(texto, TituloAdvertencia, plataforma::Icono::Pregunta,
                                   plataforma::Botones::SiNo) != plataforma::RespuestaSi)
      return 0;
  }

  char trabajando[kLongitudMensaje];
  TextoIdioma("STrabajando", " - Trabajando . . .", trabajando);
  if (ServiciosDatos.AntesDeSalvar) ServiciosDatos.AntesDeSalvar();
  const std::string contenido = ContenidoArchivoDatos();

  const bool habia = plataforma::ExisteArchivo(destino);
  ResultadoEscritura resultado;
  int causa = 0;
  {
    plataforma::Estado().Texto(0, std::string(trabajando) + ": " + plataforma::RutaMostrada(destino));
    plataforma::Ocupado ocupado;
    resultado = EscribirArchivoSeguro(destino, contenido);
    causa = errno;
    plataforma::Estado().Texto(0, "");
  }
  if (resultado != ResultadoEscritura::Escrito) {
    AvisarEscrituraFallida(destino, causa, habia);
    return 0;
  }

  // A copy (a saved state, the autosave) is not the data file: what the data file lacks
  // stays unsaved, and the data file's configuration is written only with the data file.
  ActualizarHistoria();
  if (!ruta || plataforma::IgualesSinCaso(destino, ArchivoDatos)) {
    SolucionModificada = 0;
    DatosModificados = 0;
    HuellaGuardada = {true, contenido.size(), std::hash<std::string_view>{}(contenido)};
    SalvarConfiguracion(2);
  }
  return 1;
}
