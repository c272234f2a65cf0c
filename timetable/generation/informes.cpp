#include "timetable/generation/informes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "timetable/generation/ajustes.h"
#include "timetable/generation/motor.h"
#include "timetable/model/modelo.h"

namespace {

// The 32-bit Mersenne Twister (std::mt19937: the same seeding and the same sequence), its
// words kept in 32 bits and its outputs tempered a block at a time, so that a draw reads
// one word of a buffer.
class TMersenne {
 public:
  TMersenne() { Sembrar(5489u); }
  void Sembrar(std::uint32_t semilla) {
    estado_[0] = semilla;
    for (std::uint32_t i = 1; i < kN; ++i)
      estado_[i] = 1812433253u * (estado_[i - 1] ^ (estado_[i - 1] >> 30)) + i;
    posicion_ = kN;
  }
  std::uint32_t operator()() {
    if (posicion_ >= kN) Rellenar();
    return salida_[posicion_++];
  }
  // Takes the words of veces draws in 0..rango-1 (see Sorteo) without their values: a word
  // is taken again while the low half of word × rango falls below 2^32 mod rango.
  void Saltar(std::uint32_t rango, int veces) {
    const std::uint32_t umbral = (0u - rango) % rango;
    while (veces > 0) {
      if (posicion_ >= kN) Rellenar();
      std::uint32_t k = posicion_;
      for (; veces > 0 && k < kN; ++k) veces -= salida_[k] * rango >= umbral;
      posicion_ = k;
    }
  }

 private:
  static constexpr std::uint32_t kN = 624, kM = 397;
  static std::uint32_t Mezcla(std::uint32_t x, std::uint32_t siguiente, std::uint32_t lejano) {
    const std::uint32_t y = (x & 0x80000000u) | (siguiente & 0x7fffffffu);
    return lejano ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
  }
  void Rellenar() {
    std::uint32_t* x = estado_;
    for (std::uint32_t k = 0; k < kN - kM; ++k) x[k] = Mezcla(x[k], x[k + 1], x[k + kM]);
    for (std::uint32_t k = kN - kM; k < kN - 1; ++k) x[k] = Mezcla(x[k], x[k + 1], x[k + kM - kN]);
    x[kN - 1] = Mezcla(x[kN - 1], x[0], x[kM - 1]);
    for (std::uint32_t k = 0; k < kN; ++k) {
      std::uint32_t z = x[k];
      z ^= z >> 11;
      z ^= (z << 7) & 0x9d2c5680u;
      z ^= (z << 15) & 0xefc60000u;
      salida_[k] = z ^ (z >> 18);
    }
    posicion_ = 0;
  }
  std::uint32_t estado_[kN];
  std::uint32_t salida_[kN];
  std::uint32_t posicion_ = kN;
} generador;

// A draw in 0..rango-1 (rango at least 1) as std::uniform_int_distribution takes it from a
// 32-bit engine: the high word of draw × rango, drawing again while the low word falls
// below 2^32 mod rango.
std::uint32_t Sorteo(std::uint32_t rango) {
  std::uint64_t producto = std::uint64_t{generador()} * rango;
  std::uint32_t bajo = static_cast<std::uint32_t>(producto);
  if (bajo < rango) {
    const std::uint32_t umbral = (0u - rango) % rango;
    while (bajo < umbral) {
      producto = std::uint64_t{generador()} * rango;
      bajo = static_cast<std::uint32_t>(producto);
    }
  }
  return static_cast<std::uint32_t>(producto >> 32);
}

// The run in hand (TAmbitoInformes): its hooks, never null, and its driver, if any.
const TGanchosInformes sinInformes;
const TGanchosInformes* informes = &sinInformes;
TMotorGeneracion* motor = nullptr;

template <typename F, typename... A>
void Avisar(const F& gancho, A&&... args) {
  if (gancho) gancho(std::forward<A>(args)...);
}

// Writes the first characters of texto (at most 4) at column c.
void EnColumna(char* linea, int c, const char* texto) {
  const std::size_t n = strnlen(texto, 4);
  std::memcpy(linea + c, texto, n);
}

const char* Abrev(const TEntidad* fichas, int capacidad, int i) {
  return (i >= 0 && i < capacidad && fichas[i].Indice != kNinguno) ? fichas[i].ABREV : "";
}

// The first index below 29998 of the list, else -1.
int Primero(std::initializer_list<int> indices) {
  for (int i : indices)
    if (i >= 0 && i < kVarios) return i;
  return -1;
}
}  // namespace

TAmbitoInformes::TAmbitoInformes(TMotorGeneracion& m) : motorAnterior_(motor), informesAnterior_(informes) {
  motor = &m;
  informes = &m.Informes();
}

TAmbitoInformes::TAmbitoInformes(const TGanchosInformes& i) : motorAnterior_(motor), informesAnterior_(informes) {
  motor = nullptr;
  informes = &i;
}

TAmbitoInformes::~TAmbitoInformes() {
  motor = motorAnterior_;
  informes = informesAnterior_;
}

const TGanchosInformes& InformesEnCurso() { return *informes; }

void MostrarMemoria() {
  if (motor) motor->MostrarMemoria();
}
void RefrescarCuadritos() { Avisar(informes->RefrescarCuadritos); }
void MostrarProgresoGen(int s) {
  if (motor) motor->MostrarProgresoGen(s);
}
void FijarEtiqueta(const char* etiqueta, const std::string& texto) { Avisar(informes->Etiqueta, etiqueta, texto); }
void RelojSesion(bool enMarcha) {
  if (motor) motor->RelojSesion(enMarcha);
  else Avisar(informes->RelojSesion, enMarcha);
}
void EstadoBotones(bool enMarcha) { Avisar(informes->EstadoBotones, enMarcha); }

void AvisoMemoriaGeneracion(const char* detalle) { AvisoMemoriaInsuficiente(detalle); }

void PararComoBoton() {
  HoraFallo = 0;
  ParadaUsuario = 1;
  EstadoBotones(false);
  ParadaGeneracion = 1;
  RelojSesion(false);
}

void SalirComoBoton() {
  SesionEditadaGen = SesionActualGen = -1;
  Avisar(informes->Salir);
}

void DescripcionSesion(int s, char* buffer) {
  buffer[0] = '\0';
  const TSesion* sesion = SesionValida(s) ? &Sesiones[s] : nullptr;
  if (!sesion || !EsMiembroReal(*sesion)) return;
  char linea[kLongDescripcion];
  std::memset(linea, ' ', 40);
  linea[40] = '\0';
  const int nombre = sesion->NombreAsig;
  if (nombre >= 0 && nombre < CapNombresAsig) EnColumna(linea, 0, NombresAsig[nombre].ABREV);
  EnColumna(linea, 5, Abrev(FichasGrupos, CapGrupos, Primero({sesion->GrupoReasignado, sesion->Grupo})));
  EnColumna(linea, 10, Abrev(FichasProfesores, CapProfesores,
                             Primero({sesion->ProfesorReasignado, sesion->Profesor,
                                      sesion->ProfesorElegido})));
  EnColumna(linea, 15, Abrev(FichasAulas, CapAulas,
                             Primero({sesion->AulaReasignada, sesion->Aula, sesion->AulaElegida})));
  const int unidad = DuracionUnidad();
  const int largo = sesion->Duracion > unidad
                        ? sesion->Duracion
                        : (sesion->Unidades - sesion->PosicionUnidad) * unidad;
  char numero[16];
  if ((unidad == 1 || unidad == 2) && largo >= 0 && largo < 1000) {
    // Whole or half hours: "%1.1f" of them, written without the formatter (asked at every chain).
    const int horas = largo / unidad;
    char* n = numero;
    if (horas >= 100) *n++ = static_cast<char>('0' + horas / 100);
    if (horas >= 10) *n++ = static_cast<char>('0' + horas / 10 % 10);
    *n++ = static_cast<char>('0' + horas % 10);
    *n++ = '.';
    *n++ = largo % unidad != 0 ? '5' : '0';
    *n = '\0';
  } else {
    std::snprintf(numero, sizeof numero, "%1.1f", static_cast<double>(largo) / unidad);
  }
  std::memcpy(linea + 20, numero, std::min<std::size_t>(std::strlen(numero), 5));
  const TAsignatura* asignatura = ObtenerAsignatura(sesion->Asignatura);
  if (asignatura && asignatura->TIPO != 0) linea[25] = asignatura->TIPO;
  const int conexion = sesion->ConexionFlex != kNinguno ? sesion->ConexionFlex : sesion->Conexion;
  if (conexion != kNinguno) {
    std::snprintf(numero, sizeof numero, "%d", conexion);
    std::memcpy(linea + 28, numero, std::min<std::size_t>(std::strlen(numero), 3));
  }
  linea[31] = '\0';
  std::memcpy(buffer, linea, 32);
}

void SembrarAleatorio(unsigned semilla) { generador.Sembrar(semilla); }

int Aleatorio(int n) {
  if (n < 1) return 0;
  return static_cast<int>(Sorteo(static_cast<std::uint32_t>(n)));
}

void Aleatorios(int n, int veces, int* salida) {
  for (int k = 0; k < veces; ++k) salida[k] = n < 1 ? 0 : static_cast<int>(Sorteo(static_cast<std::uint32_t>(n)));
}

void SaltarAleatorios(int n, int veces) {
  if (n < 1) return;
  generador.Saltar(static_cast<std::uint32_t>(n), veces);
}
