#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The bytes of the data file as the pieces of memory they are in, in order: the model's
// records where they are stored as the file holds them, and copies of only what the file
// holds otherwise (the header line, the connection headers with a cut column count). The
// file is written from the pieces without a copy of the whole; they stay valid while the
// model is not changed. Building them has ContenidoArchivoDatos's side effects.
class TPiezasDatos {
 public:
  TPiezasDatos();
  TPiezasDatos(const TPiezasDatos&) = delete;
  TPiezasDatos& operator=(const TPiezasDatos&) = delete;

  std::span<const std::string_view> Piezas() const { return piezas_; }
  std::string Unidas() const;

 private:
  void Anadir(const void* datos, std::size_t tamano) {
    if (tamano > 0) piezas_.emplace_back(static_cast<const char*>(datos), tamano);
  }

  std::string cabecera_;
  std::vector<TConexion> conexiones_;  // the headers stored otherwise than kept
  std::vector<std::string_view> piezas_;
};

TPiezasDatos::TPiezasDatos() {
  // The free texts past the records ever written are free: the walks stop there.
  const int textos = RegistrosEscritos(TextosLibres, CapTextosLibres);
  NumTextosLibres = 0;
  for (int i = 0; i < textos; ++i)
    if (static_cast<std::uint16_t>(TextosLibres[i].Casilla) != kCasillaVacia16) ++NumTextosLibres;

  const int cabecera[kEnterosCabecera] = {
      NumDias, NumHoras, NumNombresAsig, NumGrupos, NumProfesores, NumAulas, NumAsignaturas,
      NumAsigProf, UltimaSesion, NumTextosLibres, Corte1, Corte2, Corte3, Corte4, Corte5,
      Corte6, MaxHorasProfDia, MinHorasProfDia, UsarMediasHoras, ColocarEnMediasHoras,
      UsarPrGrAs, UsarProfIndet, UsarAulaIndet, UsarConexFlex, UsarMacrosPref,
      ImpedirNombresNuevos, NumAsigDepart, 0, 0, 0};
  cabecera_ = kFirmaDatos;
  cabecera_ += ' ';
  for (int valor : cabecera) {
    char numero[16];
    std::snprintf(numero, sizeof numero, "%d ", valor);
    cabecera_ += numero;
  }
  Anadir(cabecera_.data(), cabecera_.size());

  Anadir(NombresAsig, sizeof(TNombreAsig) * NumNombresAsig);
  Anadir(FichasGrupos, sizeof(TEntidad) * NumGrupos);
  Anadir(FichasProfesores, sizeof(TEntidad) * NumProfesores);
  Anadir(FichasAulas, sizeof(TEntidad) * NumAulas);
  Anadir(Asignaturas, sizeof(TAsignatura) * NumAsignaturas);
  Anadir(AsigProfs, sizeof(TAsigProf) * NumAsigProf);
  Anadir(AsigDeparts, sizeof(TAsigDepart) * NumAsigDepart);

  // Connection headers with the cut column counts, then the matrices' runs. A connection
  // whose matrix is missing (or not laid out over the week) is stored without one. The
  // copies are reserved first: the pieces point into them.
  const int w = UnidadesSemana();
  int cambiadas = 0;
  for (int c = 0; c < CapConexiones; ++c)
    if (Conexiones[c].Filas > 0 && Conexiones[c].Columnas > 0) ++cambiadas;
  conexiones_.reserve(cambiadas);
  int cortadas[CapConexiones];
  int tal = 0;  // the first header of the run stored as it is kept
  for (int c = 0; c < CapConexiones; ++c) {
    cortadas[c] = 0;
    const TConexion& con = Conexiones[c];
    if (con.Filas <= 0 || con.Columnas <= 0) continue;
    TConexion& guardada = conexiones_.emplace_back(con);
    if (RefConexiones[c].Matriz != nullptr && con.Columnas == w) {
      cortadas[c] = ColumnasCortadas(c);
      guardada.Columnas = cortadas[c];
    } else {
      guardada.Filas = guardada.Columnas = 0;
    }
    Anadir(&Conexiones[tal], sizeof(TConexion) * (c - tal));
    Anadir(&guardada, sizeof guardada);
    tal = c + 1;
  }
  Anadir(&Conexiones[tal], sizeof(TConexion) * (CapConexiones - tal));
  for (int c = 0; c < CapConexiones; ++c) {
    if (cortadas[c] <= 0) continue;
    const TCeldaConex* matriz = RefConexiones[c].Matriz;
    for (int r = 0; r <= Conexiones[c].Filas; ++r)
      Anadir(matriz + static_cast<long>(r) * w, sizeof(TCeldaConex) * (cortadas[c] + 1));
    Conexiones[c].Columnas = w;
  }

  Anadir(ComentarioGeneral, sizeof ComentarioGeneral);
  for (int i = 0; i <= UltimaSesion; ++i) Sesiones[i].Marcas &= kMarcaFija | kMarcaMarcada;
  Anadir(Sesiones, sizeof(TSesion) * (UltimaSesion + 1));
  Anadir(ComentarioSolucion, sizeof ComentarioSolucion);
  // The free texts in use, stored one after another: each run of them is one piece.
  for (int i = 0; i < textos;) {
    if (static_cast<std::uint16_t>(TextosLibres[i].Casilla) == kCasillaVacia16) {
      ++i;
      continue;
    }
    int fin = i + 1;
    while (fin < textos && static_cast<std::uint16_t>(TextosLibres[fin].Casilla) != kCasillaVacia16) ++fin;
    Anadir(&TextosLibres[i], sizeof(TTextoLibre) * (fin - i));
    i = fin;
  }
  Anadir(Comentarios, sizeof(TComentario) * (NumGrupos + NumProfesores + NumAulas));
}

std::string TPiezasDatos::Unidas() const {
  std::size_t tamano = 0;
  for (std::string_view p : piezas_) tamano += p.size();
  std::string todo;
  todo.reserve(tamano);
  for (std::string_view p : piezas_) todo += p;
  return todo;
}

}  // namespace

void MensajeDatos(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Error);
}

std::string ContenidoArchivoDatos() { return TPiezasDatos().Unidas(); }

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
  const TPiezasDatos piezas;

  const bool habia = plataforma::ExisteArchivo(destino);
  ResultadoEscritura resultado;
  int causa = 0;
  {
    plataforma::Estado().Texto(0, std::string(trabajando) + ": " + plataforma::RutaMostrada(destino));
    plataforma::Ocupado ocupado;
    resultado = EscribirArchivoSeguro(destino, piezas.Piezas());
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
    const std::string contenido = piezas.Unidas();
    HuellaGuardada = {true, contenido.size(), std::hash<std::string_view>{}(contenido)};
    SalvarConfiguracion(2);
  }
  return 1;
}
