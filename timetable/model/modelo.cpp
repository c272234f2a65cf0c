#include "timetable/model/modelo.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <string>

#include "platform/dialogos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"

TNombreAsig* NombresAsig = nullptr;
TEntidad* FichasGrupos = nullptr;
TEntidad* FichasProfesores = nullptr;
TEntidad* FichasAulas = nullptr;
TAsignatura* Asignaturas = nullptr;
TAsigProf* AsigProfs = nullptr;
TAsigDepart* AsigDeparts = nullptr;
TSesion* Sesiones = nullptr;
TTextoLibre* TextosLibres = nullptr;
TComentario* Comentarios = nullptr;
TConexion* Conexiones = nullptr;
TConexion* ConexionesCopia = nullptr;
TReferenciasConexion* RefConexiones = nullptr;
TReferenciasConexion* RefConexionesCopia = nullptr;
TRepartoAsig* RepartosAsig = nullptr;
CeldasEntidad* CeldasGrupos = nullptr;
CeldasEntidad* CeldasProfesores = nullptr;
CeldasAula* CeldasAulas = nullptr;

int NumNombresAsig = 0, NumGrupos = 0, NumProfesores = 0, NumAulas = 0, NumAsignaturas = 0;
int NumAsigProf = 0, NumAsigDepart = 0, NumTextosLibres = 0;
int UltimaSesion = 0;

char ComentarioGeneral[kLongComentarioGeneral];
char ComentarioSolucion[kLongComentarioGeneral];
char ComentarioActual[kLongComentario];

int NumDias = 5, NumHoras = 6;
int Corte1 = 0, Corte2 = 0, Corte3 = 0, Corte4 = 0, Corte5 = 0, Corte6 = 0;
int MaxHorasProfDia = 5, MinHorasProfDia = 2;
int UsarMediasHoras = 0, ColocarEnMediasHoras = 0, UsarPrGrAs = 0, UsarProfIndet = 0;
int UsarAulaIndet = 0, UsarConexFlex = 0, UsarMacrosPref = 0, ImpedirNombresNuevos = 0;

int NumBandas = 1;
int LimitesBanda[10] = {0, 12, -1, -1, -1, -1, -1, -1, -1, -1};

int HaySolucion = 0;
int SolucionModificada = 0;
int ClavesPendientes = 1;
int* CuentaBusqueda = &NumGrupos;
int SesionEditada = -1, SesionActual = -1, TextoActual = -1, TextoLibreActual = -1;
int SesionesActualizadas = 0;
int SesionPegar = -1;
std::int32_t TablaColores[kNumColores];

namespace {

constexpr std::int32_t kColores[kNumColores] = {
    0xFFFFFF, 0x000000, 0xFF2020, 0xFF4040, 0xFF6060, 0xFF8080, 0x00FF00,
    0x00DF00, 0x00BF00, 0x009F00, 0x2020FF, 0x4040FF, 0x6060FF, 0x8080FF,
    0xFFFF00, 0xFFFF40, 0xFFFF80, 0xFFFFC0, 0x00FFFF, 0x40FFFF, 0x80FFFF,
    0xC0FFFF, 0xFF00FF, 0xFF40FF, 0xFF80FF, 0xFFC0FF};

template <typename T>
bool Reservar(T*& p, std::size_t n) {
  p = new (std::nothrow) T[n]();
  return p != nullptr;
}

template <typename T>
void Liberar(T*& p) {
  delete[] p;
  p = nullptr;
}

void VaciarEntidades(TEntidad* fichas, int capacidad, std::int32_t* celdas, int celdasPorFicha) {
  for (int i = 0; i < capacidad; ++i) {
    TEntidad& e = fichas[i];
    std::memset(&e, 0, sizeof e);
    e.Indice = kNinguno;
    std::memset(e.CuadroHorario, '.', kCasillas);
  }
  for (long k = 0; k < static_cast<long>(capacidad) * celdasPorFicha; ++k) celdas[k] = -1;
}

void VaciarCeldas() {
  for (int i = 0; i < CapGrupos; ++i)
    for (auto& c : CeldasGrupos[i]) c = -1;
  for (int i = 0; i < CapProfesores; ++i)
    for (auto& c : CeldasProfesores[i]) c = -1;
  for (int i = 0; i < CapAulas; ++i)
    for (auto& c : CeldasAulas[i]) c = -1;
}

// True when the field (of at most n bytes, NUL-terminated or full) holds "½".
bool ContieneMedia(const char* campo, std::size_t n) {
  for (std::size_t i = 0; i < n && campo[i] != '\0'; ++i)
    if (campo[i] == '\xBD') return true;
  return false;
}

bool EsMediaHora(int casilla) { return (casilla % CasillasDia()) % 2 == 1; }

bool FichaUsada(const TEntidad* fichas, int capacidad, int i) {
  return i >= 0 && i < capacidad && fichas[i].Indice < kNinguno;
}

// The first candidate below 29998 that names a used record, for placement.
int ParaColocar(const TEntidad* fichas, int capacidad, std::initializer_list<int> candidatos) {
  for (int c : candidatos)
    if (c < kVarios && FichaUsada(fichas, capacidad, c)) return c;
  return -1;
}

// The first candidate below 29998; none when it lies outside the array.
int Efectivo(int capacidad, std::initializer_list<int> candidatos) {
  for (int c : candidatos)
    if (c < kVarios) return (c >= 0 && c < capacidad) ? c : kNinguno;
  return kNinguno;
}

// The first candidate below 29998; -1 when none or when it lies outside the array.
int Mostrado(int capacidad, std::initializer_list<int> candidatos) {
  for (int c : candidatos)
    if (c < kVarios) return (c >= 0 && c < capacidad) ? c : -1;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------

TAsignatura* ObtenerAsignatura(int i) {
  return (Asignaturas && i >= 0 && i < CapAsignaturas) ? &Asignaturas[i] : nullptr;
}

TSesion* ObtenerSesion(int i) {
  return (Sesiones && i >= 0 && i < CapSesiones) ? &Sesiones[i] : nullptr;
}

TRepartoAsig* ObtenerReparto(int i) {
  return (RepartosAsig && i >= 0 && i < CapAsignaturas) ? &RepartosAsig[i] : nullptr;
}

TTextoLibre* ObtenerTextoLibre(int i) {
  return (TextosLibres && i >= 0 && i < CapTextosLibres) ? &TextosLibres[i] : nullptr;
}

TCeldaConex* ObtenerCeldaConex(int c, int fila, int columna) {
  if (!Conexiones || c < 0 || c >= CapConexiones) return nullptr;
  const TConexion& con = Conexiones[c];
  TCeldaConex* matriz = RefConexiones[c].Matriz;
  if (!matriz || fila < 0 || fila > con.Filas || columna < 0 || columna >= con.Columnas)
    return nullptr;
  return &matriz[static_cast<long>(fila) * con.Columnas + columna];
}

int TipoFichas(const TEntidad* fichas) {
  if (!fichas) return 0;
  if (fichas == FichasGrupos) return 1;
  if (fichas == FichasProfesores) return 2;
  if (fichas == FichasAulas) return 3;
  return 0;
}

int CapacidadFichas(const TEntidad* fichas) {
  switch (TipoFichas(fichas)) {
    case 1: return CapGrupos;
    case 2: return CapProfesores;
    case 3: return CapAulas;
    default: return 0;
  }
}

std::int32_t* OcupacionDe(const TEntidad* fichas, int i) {
  if (i < 0 || i >= CapacidadFichas(fichas)) return nullptr;
  switch (TipoFichas(fichas)) {
    case 1: return CeldasGrupos[i];
    case 2: return CeldasProfesores[i];
    case 3: return CeldasAulas[i];
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------------------

int ReservarModelo() {
  LiberarModelo();
  bool ok = Reservar(Asignaturas, CapAsignaturas + 5) && Reservar(Sesiones, CapSesiones + 5) &&
            Reservar(AsigProfs, CapAsigProf + 5) && Reservar(AsigDeparts, CapAsigDepart + 5) &&
            Reservar(NombresAsig, CapNombresAsig + 5) &&
            Reservar(FichasProfesores, CapProfesores) && Reservar(CeldasProfesores, CapProfesores) &&
            Reservar(FichasGrupos, CapGrupos) && Reservar(CeldasGrupos, CapGrupos) &&
            Reservar(FichasAulas, CapAulas) && Reservar(CeldasAulas, CapAulas) &&
            Reservar(TextosLibres, CapTextosLibres) && Reservar(Conexiones, CapConexiones) &&
            Reservar(ConexionesCopia, CapConexiones) && Reservar(RefConexiones, CapConexiones) &&
            Reservar(RefConexionesCopia, CapConexiones) && Reservar(Comentarios, CapComentarios);
  if (!ok) {
    LiberarModelo();
    return 0;
  }
  NumDias = 5;
  NumHoras = 6;
  Corte1 = Corte2 = Corte3 = Corte4 = Corte5 = Corte6 = 0;
  MaxHorasProfDia = 5;
  MinHorasProfDia = 2;
  VaciarModelo();
  return 1;
}

void LiberarReferencias(TReferenciasConexion& ref) {
  Liberar(ref.Lista);
  Liberar(ref.Matriz);
}

void LiberarModelo() {
  for (TReferenciasConexion* refs : {RefConexiones, RefConexionesCopia})
    if (refs)
      for (int i = 0; i < CapConexiones; ++i) LiberarReferencias(refs[i]);
  Liberar(Asignaturas);
  Liberar(Sesiones);
  Liberar(AsigProfs);
  Liberar(AsigDeparts);
  Liberar(NombresAsig);
  Liberar(FichasProfesores);
  Liberar(CeldasProfesores);
  Liberar(FichasGrupos);
  Liberar(CeldasGrupos);
  Liberar(FichasAulas);
  Liberar(CeldasAulas);
  Liberar(TextosLibres);
  Liberar(Conexiones);
  Liberar(ConexionesCopia);
  Liberar(RefConexiones);
  Liberar(RefConexionesCopia);
  Liberar(Comentarios);
  Liberar(RepartosAsig);
}

void VaciarModelo() {
  for (int i = 0; i < CapNombresAsig + 5; ++i) {
    std::memset(&NombresAsig[i], 0, sizeof(TNombreAsig));
    NombresAsig[i].Indice = kNinguno;
  }
  VaciarEntidades(FichasProfesores, CapProfesores, &CeldasProfesores[0][0], kCasillas);
  VaciarEntidades(FichasGrupos, CapGrupos, &CeldasGrupos[0][0], kCasillas);
  VaciarEntidades(FichasAulas, CapAulas, &CeldasAulas[0][0], kCeldasAula);
  for (int i = 0; i < CapAsigProf + 5; ++i) {
    TAsigProf& a = AsigProfs[i];
    std::memset(&a, 0, sizeof a);
    a.Indice = a.NombreAsig = kNinguno;
    for (auto& p : a.Profesores) p = kNinguno;
  }
  for (int i = 0; i < CapAsigDepart + 5; ++i) {
    TAsigDepart& a = AsigDeparts[i];
    std::memset(&a, 0, sizeof a);
    a.Indice = a.NombreAsig = kNinguno;
    for (auto& p : a.Profesores) p = kNinguno;
  }
  for (int i = 0; i < CapAsignaturas + 5; ++i) {
    TAsignatura& a = Asignaturas[i];
    std::memset(&a, 0, sizeof a);
    a.Indice = a.NombreAsig = a.Grupo = a.Profesor = a.Aula = a.Actividad = kNinguno;
    a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
  }
  std::memset(ComentarioGeneral, 0, sizeof ComentarioGeneral);
  std::memset(ComentarioSolucion, 0, sizeof ComentarioSolucion);
  for (int i = 0; i < CapComentarios; ++i) {
    std::memset(&Comentarios[i], 0, sizeof(TComentario));
    Comentarios[i].Entidad = kNinguno;
  }
  std::memcpy(TablaColores, kColores, sizeof TablaColores);
  for (int i = 0; i < CapConexiones; ++i) {
    LiberarReferencias(RefConexiones[i]);
    LiberarReferencias(RefConexionesCopia[i]);
    TConexion& c = Conexiones[i];
    std::memset(&c, 0, sizeof c);
    c.Color = ColorConexion(i);
    c.EstiloFondo = 5;
    c.ColorTexto = 0;
    ConexionesCopia[i].Lista = ConexionesCopia[i].Matriz = 0;
  }
  NumNombresAsig = NumAsignaturas = NumGrupos = NumProfesores = NumAulas = 0;
  NumAsigProf = NumAsigDepart = NumTextosLibres = 0;
}

void VaciarSolucion(int conTextos) {
  VaciarCeldas();
  for (int i = 0; i < CapSesiones + 5; ++i) {
    TSesion& s = Sesiones[i];
    std::memset(&s, 0, sizeof s);
    s.Asignatura = s.NombreAsig = s.Grupo = s.Profesor = kNinguno;
    s.ProfesorElegido = s.ProfesorElegidoCopia = kNinguno;
    s.Aula = s.AulaElegida = s.AulaElegidaCopia = kNinguno;
    s.GrupoReasignado = s.ProfesorReasignado = s.AulaReasignada = kNinguno;
    s.Conexion = s.ConexionFlex = s.NivelConexion = kNinguno;
    s.FilaMatriz = s.ColumnaMatriz = kSinFila;
    s.PosicionUnidad = 0;
    s.Unidades = 1;
    s.IdSesion = kNinguno;
  }
  UltimaSesion = 0;
  for (int i = 0; i < CapAsigProf + 5; ++i) std::memset(AsigProfs[i].Usos, 0, sizeof AsigProfs[i].Usos);
  if (conTextos) {
    for (int i = 0; i < CapTextosLibres; ++i) {
      TTextoLibre& t = TextosLibres[i];
      std::memset(&t, 0, sizeof t);
      t.Profesor = t.Grupo = t.Aula = kNinguno;
      t.Casilla = -1;
    }
  }
  VaciarRepartos();
  SesionEditada = SesionActual = TextoActual = TextoLibreActual = -1;
}

void VaciarRepartos() {
  if (RepartosAsig) std::memset(RepartosAsig, 0, sizeof(TRepartoAsig) * (CapAsignaturas + 5));
}

std::int32_t ColorConexion(int i) {
  return TablaColores[2 + ((i % 23) + 23) % 23];
}

void AvisoMemoriaInsuficiente(const char* detalle) {
  char texto[kLongitudMensaje];
  TextoIdioma("SMemoriaInsuf", "MEMORIA INSUFICIENTE ", texto);
  plataforma::MostrarMensaje(std::string(texto) + (detalle ? detalle : ""), TituloAtencion,
                             plataforma::Icono::Aviso, plataforma::Botones::OK);
}

// ---------------------------------------------------------------------------------------

int GrupoParaColocar(const TSesion& s) {
  return ParaColocar(FichasGrupos, CapGrupos, {s.GrupoReasignado, s.Grupo});
}
int ProfesorParaColocar(const TSesion& s) {
  return ParaColocar(FichasProfesores, CapProfesores,
                     {s.ProfesorReasignado, s.Profesor, s.ProfesorElegido});
}
int AulaParaColocar(const TSesion& s) {
  return ParaColocar(FichasAulas, CapAulas, {s.AulaReasignada, s.Aula, s.AulaElegida});
}
int GrupoParaQuitar(const TSesion& s) { return Efectivo(CapGrupos, {s.GrupoReasignado, s.Grupo}); }
int ProfesorParaQuitar(const TSesion& s) {
  return Efectivo(CapProfesores, {s.ProfesorReasignado, s.Profesor, s.ProfesorElegido});
}
int AulaParaQuitar(const TSesion& s) {
  return Efectivo(CapAulas, {s.AulaReasignada, s.Aula, s.AulaElegida});
}
int GrupoEfectivo(const TSesion& s) { return Mostrado(CapGrupos, {s.GrupoReasignado, s.Grupo}); }
int ProfesorEfectivo(const TSesion& s) {
  return Mostrado(CapProfesores,
                  {s.ProfesorReasignado, s.Profesor, s.Profesor == kVarios ? s.ProfesorElegido : kNinguno});
}
int AulaEfectiva(const TSesion& s) {
  return Mostrado(CapAulas, {s.AulaReasignada, s.Aula, s.Aula == kVarios ? s.AulaElegida : kNinguno});
}

bool CadenaIntacta(int s) {
  if (CadenaIndexada(s) >= 0) return true;
  return RecorrerCadena(s, [](int) { return true; });
}

int CabezaCadena(int s) {
  if (const int indexada = CabezaIndexada(s); indexada >= 0) return indexada;
  int cabeza = s;
  int menor = 1000;
  bool intacta = RecorrerCadena(s, [&](int j) {
    const TSesion& m = Sesiones[j];
    if (EsMiembroReal(m) && m.Desplazamiento + m.PosicionUnidad < menor) {
      menor = m.Desplazamiento + m.PosicionUnidad;
      cabeza = j;
    }
    return true;
  });
  return intacta ? cabeza : s;
}

int ElegirMiembroCadena(int s) {
  int elegido = s;
  bool intacta = RecorrerCadena(s, [&](int j) {
    if (EsMiembroReal(Sesiones[j])) elegido = j;
    return true;
  });
  return intacta ? elegido : s;
}

int DetectarMediasHoras() {
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    const TAsignatura& a = Asignaturas[i];
    if (ContieneMedia(a.NHORAS, sizeof a.NHORAS) || ContieneMedia(a.SESI, sizeof a.SESI) ||
        ContieneMedia(a.SESICON, sizeof a.SESICON))
      return 1;
  }
  if (!HaySolucion) return 0;
  for (int i = 0; i <= UltimaSesion && i < CapSesiones; ++i)
    if (Sesiones[i].Casilla >= 0 && EsMediaHora(Sesiones[i].Casilla)) return 2;
  DepurarTextosLibres();
  for (int i = 0; i < CapTextosLibres; ++i)
    if (TextosLibres[i].Casilla >= 0 && EsMediaHora(TextosLibres[i].Casilla)) return 3;
  return 0;
}
