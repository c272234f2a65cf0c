#include "timetable/generation/informes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <random>

#include "timetable/generation/ajustes.h"
#include "timetable/generation/motor.h"
#include "timetable/model/modelo.h"

namespace {
std::mt19937 generador;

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

void SembrarAleatorio(unsigned semilla) { generador.seed(semilla); }

int Aleatorio(int n) {
  if (n < 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(generador);
}

void SaltarAleatorios(int n, int veces) {
  if (n < 1) return;
  std::uniform_int_distribution<int> sorteo(0, n - 1);
  for (int k = 0; k < veces; ++k) sorteo(generador);
}
