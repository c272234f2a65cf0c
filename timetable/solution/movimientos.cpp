#include "timetable/solution/movimientos.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogos.h"
#include "timetable/generation/busqueda.h"
#include "timetable/generation/pruebas_cadena.h"
#include "timetable/generation/valoracion.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/data/globales.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/comprobaciones.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/vista.h"

TOrigenArrastre OrigenArrastre;
TDatosIntercambio DatosIntercambio;

namespace {

std::string Texto(const char* clave, const char* defecto) {
  char buffer[kLongitudMensaje];
  TextoIdioma(clave, defecto, buffer);
  return buffer;
}

void VaciarTextoEnMano() {
  std::memset(&TextoLibrePegar, 0, sizeof TextoLibrePegar);
  TextoLibrePegar.Casilla = -1;
  TextoLibrePegar.Profesor = TextoLibrePegar.Grupo = TextoLibrePegar.Aula = kNinguno;
}

void TomarTexto(int t) {
  if (t >= 0 && t < CapTextosLibres) TextoLibrePegar = TextosLibres[t];
  else VaciarTextoEnMano();
}

// The least slot of the placed members of the chain of s (1000 when none).
int PrimeraCasilla(int s) {
  int primera = 1000;
  RecorrerCadena(s, [&](int j) {
    if (Sesiones[j].Casilla >= 0) primera = std::min(primera, Sesiones[j].Casilla);
    return true;
  });
  return primera;
}

void AnadirCambio(int sesion, int nueva, int anterior) {
  TCombinacion& lista = ListaCambios();
  if (lista.NumMovimientos < kMaxMovimientos) lista.Movimientos[lista.NumMovimientos++] = {sesion, nueva, anterior};
}

void Generar(int resultado) {
  if (resultado == 6 && ServiciosEdicion.EjecutarGeneracion) ServiciosEdicion.EjecutarGeneracion("PonerDesplazadas");
}

// The change viewer of one move made of several placements: created, each placement
// explained, then shown when something is to be told.
class TExplicacion {
 public:
  TExplicacion() {
    if (ServiciosEdicion.CrearVisorCambios) ServiciosEdicion.CrearVisorCambios();
    for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j) Sesiones[j].Marcas &= ~kMarcaMovida;
  }
  // Explains the session in hand at chain start slot t; the chains to displace in desplazar.
  // False when the placement is impossible.
  bool Explicar(int t, int* desplazar) {
    std::fill(desplazar, desplazar + kMaxBloqueantes, -1);
    int imposible = 0, aviso = 0;
    if (ServiciosEdicion.ExplicarMovimiento) ServiciosEdicion.ExplicarMovimiento(t, imposible, aviso, desplazar);
    else imposible = 1;
    imposible_ = imposible_ || imposible;
    aviso_ = aviso_ || aviso;
    return !imposible;
  }
  // The viewer's answer (0 nothing shown); 2 as well when the move is impossible.
  int Terminar() {
    if (imposible_ && ServiciosEdicion.AnadirLineaCambios)
      ServiciosEdicion.AnadirLineaCambios(Texto("SImposibleCambios", "¡¡¡Imposible efectuar cambios!!!."));
    int r = 0;
    if ((imposible_ || aviso_) && ServiciosEdicion.MostrarCambios) {
      r = ServiciosEdicion.MostrarCambios();
    } else {
      if (ServiciosEdicion.LiberarVisorCambios) ServiciosEdicion.LiberarVisorCambios();
      if (imposible_ || aviso_) r = 2;
    }
    return imposible_ ? 2 : r;
  }

 private:
  bool imposible_ = false, aviso_ = false;
};

// A chain and where it stood.
struct TPuesta {
  int cadena;
  int casilla;  // chain start slot; -1 unplaced
};

// Removes each chain of desplazar, remembering where it stood.
void QuitarDesplazadas(const int* desplazar, std::vector<TPuesta>& quitadas) {
  for (int k = 0; k < kMaxBloqueantes; ++k) {
    const int x = desplazar[k];
    if (x < 0 || Sesiones[x].Casilla < 0) continue;
    quitadas.push_back({x, CasillaBase(x)});
    QuitarCadena(x);
  }
}

void Reponer(const std::vector<TPuesta>& puestas) {
  for (const TPuesta& p : puestas)
    if (p.casilla >= 0) ColocarCadena(p.cadena, p.casilla);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Drag and drop, paste

void EmpezarArrastre(const TEntidad* fichas, int entidad, int dia, int franja) {
  OrigenArrastre = {fichas, entidad, dia, franja, SesionEn(fichas, entidad, dia, franja),
                    TextoLibreEn(dia, franja, fichas, entidad)};
}

int SoltarArrastre(const TEntidad* fichas, int entidad, int dia, int franja) {
  TOrigenArrastre o = OrigenArrastre;
  if ((dia == o.Dia && franja == o.Franja) || (o.Sesion < 0 && o.Texto < 0)) return -1;
  ValorarEstadoActual();
  LimpiarCombinaciones(1);

  int cadena = -1;
  std::vector<std::pair<int, int>> aulas;  // the chosen rooms of the chain's several-room members
  if (SesionValida(o.Sesion)) {
    const int primera = PrimeraCasilla(o.Sesion);
    if (primera < 1000) {
      o.Dia = primera / CasillasDia();
      o.Franja = primera % CasillasDia();
    }
    int menor = -1;
    RecorrerCadena(o.Sesion, [&](int j) {
      if (EsMiembroReal(Sesiones[j]) && (menor < 0 || j < menor)) menor = j;
      if (Sesiones[j].Aula == kVarios) aulas.push_back({j, Sesiones[j].AulaElegida});
      return true;
    });
    AnadirCambio(ElegirMiembroCadena(menor >= 0 ? menor : o.Sesion), -1, primera);
    const int enOrigen = SesionEn(o.Fichas, o.Entidad, o.Dia, o.Franja);
    cadena = MismaCadena(enOrigen, o.Sesion) ? enOrigen : o.Sesion;
  }
  TextoActual = TextoLibreEn(o.Dia, o.Franja, o.Fichas, o.Entidad);
  SesionEditada = SesionActual = SesionPegar = cadena;
  TomarTexto(TextoActual);
  const TTextoLibre texto = TextoLibrePegar;
  const int casillaOrigen = o.Dia * CasillasDia() + o.Franja;

  QuitarSesion(o.Fichas, o.Entidad, o.Dia, o.Franja);
  const int r = PonerSesion(dia, franja, fichas, entidad);
  if (r == 2 && cadena >= 0) {
    // Back where it was, with its chosen rooms.
    for (auto [j, aula] : aulas) Sesiones[j].AulaElegida = aula;
    ColocarCadena(cadena, casillaOrigen);
    OcuparProfesorElegido(cadena);
    SesionPegar = SesionEditada = -1;
    DescribirSesion(-1);
  } else if (r == 2 && o.Texto >= 0) {
    const int k = NuevoTextoLibre();
    if (k >= 0) {
      TextosLibres[k] = texto;
      TextosLibres[k].Casilla = static_cast<std::int16_t>(casillaOrigen);
    }
    DescribirTextoLibre(k);
  }
  Generar(r);
  DepurarTextosLibres();
  if (SesionEditada >= 0) DescribirSesion(SesionEditada);
  else if (TextoActual >= 0) DescribirTextoLibre(TextoActual);
  return r;
}

int PegarEnCelda(const TEntidad* fichas, int entidad, int dia, int franja) {
  ValorarEstadoActual();
  LimpiarCombinaciones(1);
  SesionPegar = SesionEditada;
  // A free text that was cut stays in hand: its record is empty by now.
  const bool cortado = TextoActual >= 0 && TextoActual < CapTextosLibres && TextosLibres[TextoActual].Casilla < 0 &&
                       TextoLibrePegar.Casilla >= 0;
  if (!cortado) TomarTexto(TextoActual);
  const int r = PonerSesion(dia, franja, fichas, entidad);
  if (r != 2) {
    Generar(r);
    DepurarTextosLibres();
  }
  return r;
}

// ---------------------------------------------------------------------------------------
// Permutation

int SesionParaPermutar(const TEntidad* fichas, int entidad, int dia, int franja) {
  const int s = SesionEn(fichas, entidad, dia, franja);
  if (s >= 0) return s;
  const TSesionDescrita& d = SesionDescrita;
  if (d.Asignatura[0] || d.Grupo[0] || d.Profesor[0] || d.Aula[0]) return BuscarSesionDescrita(0);
  return -1;
}

void MarcarPermutacion(int sesion, int casilla) {
  for (int k = 1; k <= 9; ++k) {
    const int elegida = ListaPermutacion[k].Sesion;
    if (elegida < 0 || !(elegida == sesion || MismaCadena(elegida, sesion))) continue;
    for (int j = k; j < 9; ++j) ListaPermutacion[j] = ListaPermutacion[j + 1];
    ListaPermutacion[9] = TPermutacion{};
    return;
  }
  // The slot kept is the chain's start, so that a chain picked at a later hour moves whole.
  const int base = SesionValida(sesion) ? CasillaBase(sesion) : -1;
  for (int k = 1; k <= 9; ++k)
    if (ListaPermutacion[k].Sesion < 0) {
      ListaPermutacion[k] = {sesion, base >= 0 ? base : casilla};
      return;
    }
}

void LimpiarPermutacion() {
  for (TPermutacion& p : ListaPermutacion) p = TPermutacion{};
}

int EjecutarPermutacion() {
  SolucionModificada = 1;
  int ultima = 0, usadas = 0;
  for (int k = 1; k <= 9; ++k)
    if (ListaPermutacion[k].Sesion >= 0) {
      ultima = k;
      ++usadas;
    }
  if (usadas < 2) return 0;
  TExplicacion explicacion;
  for (int k = 1; k <= ultima; ++k)
    if (ListaPermutacion[k].Sesion >= 0) QuitarCadena(ListaPermutacion[k].Sesion);
  std::vector<TPuesta> desplazadas;
  int desplazar[kMaxBloqueantes];
  for (int k = 1; k <= ultima; ++k) {
    const TPermutacion& p = ListaPermutacion[k];
    if (p.Sesion < 0) continue;
    int destino = -1;
    for (int j = k + 1; j <= ultima && destino < 0; ++j) destino = ListaPermutacion[j].Sesion >= 0 ? ListaPermutacion[j].Casilla : -1;
    for (int j = 1; j < k && destino < 0; ++j) destino = ListaPermutacion[j].Sesion >= 0 ? ListaPermutacion[j].Casilla : -1;
    SesionPegar = p.Sesion;
    if (!explicacion.Explicar(destino, desplazar)) break;
    QuitarDesplazadas(desplazar, desplazadas);
    ColocarCadena(p.Sesion, destino);
  }
  const int r = explicacion.Terminar();
  if (r != 2) {
    LimpiarPermutacion();
  } else {
    for (int k = 1; k <= ultima; ++k)
      if (ListaPermutacion[k].Sesion >= 0) QuitarCadena(ListaPermutacion[k].Sesion);
    for (int k = 1; k <= ultima; ++k)
      if (ListaPermutacion[k].Sesion >= 0) ColocarCadena(ListaPermutacion[k].Sesion, ListaPermutacion[k].Casilla);
    Reponer(desplazadas);
  }
  Generar(r);
  DepurarTextosLibres();
  return r;
}

// ---------------------------------------------------------------------------------------
// Exchanges

namespace {

// A listed session of an exchange: the chain, the slot it stood at and its target (both
// chain start slots).
struct TIntercambio {
  int cadena;
  int casilla;
  int destino;
};

// The chain of every listed entry already in the list.
bool Listada(const std::vector<TIntercambio>& lista, int s) {
  return std::any_of(lista.begin(), lista.end(), [s](const TIntercambio& e) { return MismaCadena(e.cadena, s); });
}

// Places each listed chain at its target after the move check of each member, removing
// what the check lists; every chain listed before is off the timetable.
void ColocarIntercambio(const std::vector<TIntercambio>& lista) {
  for (const TIntercambio& e : lista) {
    CualquierAula = -1;
    RecorrerCadena(e.cadena, [&](int j) {
      if (!EsMiembroReal(Sesiones[j])) return true;
      int bloqueantes[kMaxBloqueantes];
      std::fill(std::begin(bloqueantes), std::end(bloqueantes), -1);
      ComprobarAula(j, e.destino, bloqueantes);
      for (int x : bloqueantes)
        if (x >= 0 && !MismaCadena(x, e.cadena)) QuitarCadena(x);
      return true;
    });
    ColocarCadena(e.cadena, e.destino);
  }
}

// Explains every listed chain at its target; then places them, or puts them back.
int Explicar(const std::vector<TIntercambio>& lista, const std::function<void(const TIntercambio&)>& antes = {}) {
  TExplicacion explicacion;
  for (const TIntercambio& e : lista) QuitarCadena(e.cadena);
  int desplazar[kMaxBloqueantes];
  for (const TIntercambio& e : lista) {
    if (antes) antes(e);
    // Where the chain comes from, as a drag tells it, with the member the placing names: the
    // viewer colours the origin and shows it emptied.
    AnadirCambio(ElegirMiembroCadena(e.cadena), -1, e.casilla);
    SesionPegar = e.cadena;
    if (!explicacion.Explicar(e.destino, desplazar)) break;
  }
  return explicacion.Terminar();
}

bool DelIntercambio(const TSesion& x) {
  const TDatosIntercambio& d = DatosIntercambio;
  auto coincide = [](const char* codigo, const TEntidad* fichas, std::initializer_list<int> indices) {
    for (int i : indices)
      if (i >= 0 && i < kVarios && i < CapacidadFichas(fichas) && !CoincideComodin(codigo, fichas[i].ABREV, 1))
        return false;
    return true;
  };
  return coincide(d.Profesor, FichasProfesores, {x.ProfesorReasignado, x.Profesor, x.ProfesorElegido}) &&
         coincide(d.Grupo, FichasGrupos, {x.GrupoReasignado, x.Grupo}) &&
         coincide(d.Aula, FichasAulas, {x.AulaReasignada, x.Aula, x.AulaElegida});
}

// Whether slot c lies on a side (day, hour; -1 the whole band).
bool EnLado(int c, int dia, int hora) {
  const int d = c / CasillasDia(), f = c % CasillasDia();
  const bool horaCoincide = hora < 0 || f / 2 == hora;
  const bool diaCoincide = dia < 0 || d == dia;
  return horaCoincide && diaCoincide;
}

// The slot c moved from one side to the other: the set day and hour of the other side,
// else its own; the half of the hour is kept.
int Destino(int c, int diaOtro, int horaOtro) {
  const int d = c / CasillasDia(), f = c % CasillasDia();
  return (diaOtro >= 0 ? diaOtro : d) * CasillasDia() + (horaOtro >= 0 ? 2 * horaOtro + f % 2 : f);
}

// Walks the sessions from the last one down, passing over the rest of a connection at
// the same slot; visitar(s) for each.
template <typename F>
void RecorrerSesiones(F&& visitar) {
  for (int s = UltimaSesion; s >= 0; s = AnteriorFueraConexion(s))
    if (s < CapSesiones) visitar(s);
}

// Fills a list of an exchange; false, with the memory message, when it cannot grow.
template <typename F>
bool Llenar(F&& llenar, const char* detalle) {
  try {
    llenar();
    return true;
  } catch (const std::bad_alloc&) {
    AvisoMemoriaInsuficiente(detalle);
    return false;
  }
}

}  // namespace

int IntercambiarDiasHoras() {
  const TDatosIntercambio& d = DatosIntercambio;
  if (d.Dia1 == d.Dia2 && d.Hora1 == d.Hora2) return -1;
  if (d.Dia1 >= NumDias || d.Dia2 >= NumDias || d.Hora1 >= NumHoras || d.Hora2 >= NumHoras) return -1;
  if ((d.Dia1 < 0) != (d.Dia2 < 0) || (d.Hora1 < 0) != (d.Hora2 < 0)) return -1;

  std::vector<TIntercambio> lista;
  auto anotar = [&](int s, int dia, int hora, int diaOtro, int horaOtro) {
    const TSesion& x = Sesiones[s];
    if (!EsMiembroReal(x) || x.Casilla < 0 || !EnLado(x.Casilla, dia, hora) || !DelIntercambio(x) || Listada(lista, s))
      return false;
    const int desfase = x.Casilla - CasillaBase(s);
    lista.push_back({s, CasillaBase(s), Destino(x.Casilla, diaOtro, horaOtro) - desfase});
    return true;
  };
  if (!Llenar([&] { RecorrerSesiones([&](int s) { anotar(s, d.Dia1, d.Hora1, d.Dia2, d.Hora2); }); }, "EN INTERCAMBIA 1") ||
      !Llenar([&] { RecorrerSesiones([&](int s) { anotar(s, d.Dia2, d.Hora2, d.Dia1, d.Hora1); }); }, "EN INTERCAMBIA 2"))
    return -1;
  if (lista.empty()) return -1;

  const int r = Explicar(lista);
  if (r != 2) {
    ColocarIntercambio(lista);
  } else {
    for (const TIntercambio& e : lista) ColocarCadena(e.cadena, e.casilla);
  }
  SolucionModificada = 1;
  Generar(r);
  return r;
}

int IntercambiarProfesores() {
  const TDatosIntercambio& d = DatosIntercambio;
  int lineas[2][4];  // subject name, group, teacher, room
  const char* codigos[2][3] = {{d.Asignatura1, d.Grupo1, d.Profesor1}, {d.Asignatura2, d.Grupo2, d.Profesor2}};
  for (int k = 0; k < 2; ++k) {
    SesionDescrita = {};
    std::snprintf(SesionDescrita.Asignatura, sizeof SesionDescrita.Asignatura, "%s", codigos[k][0]);
    std::snprintf(SesionDescrita.Grupo, sizeof SesionDescrita.Grupo, "%s", codigos[k][1]);
    std::snprintf(SesionDescrita.Profesor, sizeof SesionDescrita.Profesor, "%s", codigos[k][2]);
    SesionDescrita.Casilla = -1;
    if (ResolverDescripcion(lineas[k][0], lineas[k][1], lineas[k][2], lineas[k][3]) != 0) return -1;
  }
  auto deLinea = [&](const TSesion& x, int k) {
    return EsMiembroReal(x) && x.NombreAsig == lineas[k][0] && x.Grupo == lineas[k][1] && x.Profesor == lineas[k][2] &&
           lineas[k][2] < kVarios;
  };
  std::vector<TIntercambio> listas[2];
  for (int k = 0; k < 2; ++k) {
    const bool llena = Llenar(
        [&] {
          RecorrerSesiones([&](int s) {
            if (deLinea(Sesiones[s], k) && Sesiones[s].Casilla >= 0 && !Listada(listas[k], s))
              listas[k].push_back({s, CasillaBase(s), CasillaBase(s)});
          });
        },
        k == 0 ? "EN INTERCAMBIA 1" : "EN INTERCAMBIA 2");
    if (!llena) return -1;
  }
  for (int k = 0; k < 2; ++k)
    if (listas[k].empty()) {
      const std::string aviso = k == 0 ? Texto("SPrimAsig1", "La primera asignatura, no existe o no tiene profesor fijo")
                                       : Texto("SPrimAsig2", "La primera asignatura, no existe o no tiene profesor fijo");
      plataforma::MostrarMensaje(aviso, TituloAtencion, plataforma::Icono::Error);
      return -1;
    }

  // The own teacher of the members of line k of a chain, from desde to hacia.
  const int profesores[2] = {lineas[0][2], lineas[1][2]};
  auto cambiarProfesor = [&](int cadena, int k, int desde, int hacia) {
    RecorrerCadena(cadena, [&](int j) {
      TSesion& m = Sesiones[j];
      if (EsMiembroReal(m) && m.NombreAsig == lineas[k][0] && m.Grupo == lineas[k][1] && m.Profesor == desde)
        m.Profesor = hacia;
      return true;
    });
  };
  // The unplaced sessions of both lines take the new teacher with the lines.
  std::vector<int> sinColocar[2];
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j <= UltimaSesion && j < CapSesiones; ++j)
      if (deLinea(Sesiones[j], k) && Sesiones[j].Casilla < 0) sinColocar[k].push_back(j);

  std::vector<TIntercambio> lista = listas[0];
  lista.insert(lista.end(), listas[1].begin(), listas[1].end());
  const std::size_t primeros = listas[0].size();
  auto lineaDe = [&](const TIntercambio& e) { return static_cast<std::size_t>(&e - lista.data()) < primeros ? 0 : 1; };
  auto cambiar = [&](const TIntercambio& e, bool ida) {
    const int k = lineaDe(e);
    cambiarProfesor(e.cadena, k, ida ? profesores[k] : profesores[1 - k], ida ? profesores[1 - k] : profesores[k]);
  };

  const int r = Explicar(lista, [&](const TIntercambio& e) { cambiar(e, true); });
  // The chains not reached by the explanation take their new teacher too.
  for (const TIntercambio& e : lista) cambiar(e, true);
  if (r != 2) {
    ColocarIntercambio(lista);
    for (int k = 0; k < 2; ++k) {
      const int otro = profesores[1 - k];
      for (int j : sinColocar[k]) Sesiones[j].Profesor = otro;
      TAsignatura& linea = Asignaturas[Sesiones[listas[k][0].cadena].Asignatura];
      linea.Profesor = otro;
      std::snprintf(linea.PROF, sizeof linea.PROF, "%.4s", FichasProfesores[otro].ABREV);
    }
    DatosModificados = 1;
    SolucionModificada = 1;
  } else {
    for (const TIntercambio& e : lista) {
      cambiar(e, false);
      ColocarCadena(e.cadena, e.casilla);
    }
  }
  Generar(r);
  return r;
}
