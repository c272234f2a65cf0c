#include "timetable/generation/valoracion.h"

#include <string>
#include <utility>

#include "shared/ordenar.h"
#include "timetable/generation/ajustes.h"
#include "timetable/generation/busqueda.h"
#include "timetable/generation/informes.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/model/medidas.h"
#include "timetable/shell/configuracion.h"

int NumCombinaciones = 0;

namespace {
TCombinacion registros[kRegistrosCombinaciones];

void Vaciar(TCombinacion& c) {
  for (TMovimiento& m : c.Movimientos) m = {-1, -1, -1};
  c.NumMovimientos = 0;
  for (float& f : c.Cifras) f = 0;
  c.Valor = 0;
}

void Recoger(const TNodoBusqueda* nodo, TCombinacion& lista) {
  if (!nodo) return;
  for (const TEntradaNodo& e : nodo->Entradas) {
    if (e.Cadena < 0) continue;
    if (lista.NumMovimientos < kMaxMovimientos)
      lista.Movimientos[lista.NumMovimientos++] = {e.Cadena, e.CasillaNueva, e.CasillaQuitada};
    Recoger(e.Hijo, lista);
  }
}

bool MismosMovimientos(const TCombinacion& a, const TCombinacion& b) {
  if (a.NumMovimientos != b.NumMovimientos) return false;
  for (int k = 0; k < a.NumMovimientos; ++k) {
    const TMovimiento &x = a.Movimientos[k], &y = b.Movimientos[k];
    if (x.Sesion != y.Sesion || x.CasillaNueva != y.CasillaNueva || x.CasillaAnterior != y.CasillaAnterior)
      return false;
  }
  return true;
}

bool EnConexionFlexible(int s) {
  return SesionValida(s) && Sesiones[s].ConexionFlex != kNinguno;
}
}  // namespace

void ReservarCombinaciones() {
  Combinaciones = registros;
  CapCombinaciones = kRegistrosCombinaciones;
}

TCombinacion& ListaCambios() {
  ReservarCombinaciones();
  return registros[kRegistroCambios];
}

void LimpiarCombinaciones(int modo) {
  ReservarCombinaciones();
  for (int c = modo == 1 ? kRegistroCambios : 0; c <= kRegistroCambios; ++c) Vaciar(registros[c]);
  NumCombinaciones = 0;
}

void ValorarEn(TCombinacion& r) {
  for (float& f : r.Cifras) f = 0;
  float& huecos = r.Cifras[0];
  float& horasP = r.Cifras[1];
  float& horasX = r.Cifras[2];
  float& condiciones = r.Cifras[3];
  float& minimo = r.Cifras[4];
  float& ponderacion = r.Cifras[5];
  float& alternancia = r.Cifras[6];
  for (int p = 0; p < NumProfesores && p < CapProfesores; ++p) {
    if (FichasProfesores[p].Indice == kNinguno) continue;
    int h = 0, x = 0, enP = 0;
    HuecosEntidad(FichasProfesores, p, &h, &x, &enP);
    huecos += static_cast<float>(h / 2);
    horasX += static_cast<float>(x / 2);
    horasP += static_cast<float>(enP / 2);
    condiciones += static_cast<float>(
        ContarIncumplimientos(CeldasProfesores[p], FichasProfesores[p].CodigosPref));
    if (MinimoSesionesProf &&
        !ComprobarMinimoSesiones(p, -1, -1, static_cast<signed char>(MinimoSesionesProf)))
      minimo += 1;
  }
  const int unidad = DuracionUnidad();
  for (int s = 0; s <= UltimaSesion && s < CapSesiones; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Casilla < 0 || !EsMiembroReal(m)) continue;
    // The tests take the chain's start slot, as in the search.
    const int t = m.Casilla - (m.Desplazamiento + m.PosicionUnidad) * unidad;
    if (PesoPonder != 0 && !ComprobarPonderacion(s, t, NivelPonderFin)) ponderacion += 1;
    if (PesoAlter != 0) alternancia += static_cast<float>(2 - ComprobarAlternancia(m, m.Casilla, 2));
  }
  float valor = static_cast<float>(PesoHuecos) * huecos;
  valor += 100.0f * condiciones;
  valor += 1000.0f * minimo;
  valor += static_cast<float>(PesoProhib) * horasX;
  valor += static_cast<float>(PesoPrefer) * horasP;
  valor += static_cast<float>(PesoPonder) * ponderacion;
  valor += static_cast<float>(PesoAlter) * alternancia;
  r.Valor = valor;
}

void ValorarEstadoActual() {
  ReservarCombinaciones();
  TCombinacion& r = registros[kRegistroValoracion];
  r.NumMovimientos = 0;
  ValorarEn(r);
}

void RecogerMovimientos(const TNodoBusqueda* nodo) { Recoger(nodo, ListaCambios()); }

void RegistrarCombinacion(const TNodoBusqueda* nodo) {
  const int n = NumCombinaciones;
  LimpiarCombinaciones(1);
  NumCombinaciones = n;
  RecogerMovimientos(nodo);
  const TCombinacion& cambios = registros[kRegistroCambios];
  for (int c = 0; c < n; ++c)
    if (MismosMovimientos(registros[c], cambios)) return;
  if (n >= kMaxCombinaciones) return;
  TCombinacion& nueva = registros[n];
  nueva = cambios;
  ValorarEn(nueva);
  NumCombinaciones = n + 1;
  FijarEtiqueta("labCombEncontradas", std::to_string(NumCombinaciones));
}

int CompararCombinaciones(int a, int b) {
  if (registros[a].Valor > registros[b].Valor) return 1;
  if (registros[a].Valor < registros[b].Valor) return -1;
  return 0;
}

void IntercambiarCombinaciones(int a, int b) { std::swap(registros[a], registros[b]); }

int BuscarAvanzada(int s, int casillaAnterior) {
  ValorarEstadoActual();
  LimpiarCombinaciones(0);
  NivelAlterIni = NivelAlterFin = 0;
  NivelMinimoSesiones = 0;
  for (const char* etiqueta : {"labPond", "labAlter", "labContig", "labPrefer", "labProhib"})
    FijarEtiqueta(etiqueta, "");

  for (int r = 0; r < Potencia; ++r) {
    FijarEtiqueta("labPot", std::to_string(r + 1));
    PrepararRonda();
    TNodoBusqueda* raiz = NuevoNodo();
    if (!raiz) {
      AvisoMemoriaGeneracion("EN COLOCA 2");
      ParadaGeneracion = 1;
      SesionGeneracion = -111;
      return 0;
    }
    RaizBusqueda = raiz;
    raiz->Entradas[0].Cadena = CabezaCadena(s);
    raiz->Entradas[0].CasillaQuitada = casillaAnterior;
    RondaRaiz = r;
    BuscarRecursiva(raiz, r, 0, 0, 0, 0);
    LiberarArbol(raiz);
    RaizBusqueda = nullptr;
  }

  const bool flexible = EnConexionFlexible(s);
  if (NumCombinaciones == 0) {
    if (!flexible) EstadoBotones(false);
    return 0;
  }
  OrdenarShell(NumCombinaciones, CompararCombinaciones, IntercambiarCombinaciones);
  const bool editada = ModoGeneracion == "PonerEditada" || ModoGeneracion == "MoverEditada";
  if (OpcionMostrarCambios && InformesGeneracion.MostrarCambios) {
    const int r = InformesGeneracion.MostrarCambios(2);
    if (r == 3) {
      PararComoBoton();
      return 0;
    }
    if (r == 2) {
      if (editada) SalirComoBoton();
      return 0;
    }
    if (-r >= 0 && -r < NumCombinaciones) AplicarCombinacion(-r);
    if (editada) {
      SalirComoBoton();
      return 0;
    }
    if (ParadaGeneracion == 1) ParadaGeneracion = 3;
  } else {
    AplicarCombinacion(0);
  }
  if (!flexible) EstadoBotones(true);
  return 1;
}
