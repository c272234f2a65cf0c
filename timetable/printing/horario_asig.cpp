// The subject timetable: its working table and its report.
#include "timetable/printing/horario_asig.h"

#include <algorithm>
#include <cstring>

#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/printing/piezas_informe.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/modulo.h"

namespace inf = plataforma::informe;

namespace {

// Turns the placed sessions of one subject into a weekly grid on disk and lays that grid out as a
// landscape A4 report. EscribirHorarioAsig has to run first: it recreates the table, adds the
// empty time rows and then appends a text line per session to the memo of its day. Its result, the
// greatest line count of a cell, is what TFormHorarioPorAsig takes as lineas to size the detail
// band. The report opens the table at the end of FormCreate and closes it in its destructor.
constexpr const char* kTablaHorarioAsig = "horarioasig.dbf";
constexpr int kDiasSemana = 7;
constexpr double kAnchoHora = 80;

std::string NombreDia(int d) { return "Dia" + std::to_string(d + 1); }

template <typename T>
std::string CodigoDe(const T* fichas, int i, int cuenta, bool nombre) {
  // An index outside the records gives an empty text, which the caller takes as a part to leave
  // out of the line.
  if (i < 0 || i >= cuenta) return {};
  return nombre ? TextoCampo(fichas[i].NOMBRE) : TextoCampo(fichas[i].ABREV);
}

}  // namespace

int EscribirHorarioAsig(int nombreAsig) {
  if (nombreAsig < 0 || nombreAsig >= CapNombresAsig) return -1;
  plataforma::BorrarTabla("Tempox", kTablaHorarioAsig);
  std::vector<plataforma::DefCampo> campos = {{"N", plataforma::TipoCampo::SmallInt},
                                              {"Hora", plataforma::TipoCampo::String, 30}};
  for (int d = 0; d < kDiasSemana; ++d) campos.push_back({NombreDia(d), plataforma::TipoCampo::Memo});
  plataforma::Tabla tabla("Tempox", kTablaHorarioAsig);
  tabla.FieldDefs = campos;
  tabla.IndexDefs = {{"N"}};
  tabla.CreateTable();
  tabla.Open();
  tabla.SetIndexName("N");

  // N holds the half-hour index. Six hours give rows 0 to 11 with half hours in use, and rows 0,
  // 2, 4 up to 10 without. The rows must exist before the sessions are read, because a session
  // only edits a row it finds.
  const int franjas = std::min(2 * NumHoras, kEtiquetasHoras);
  for (int k = 0; k < franjas; k += UsarMediasHoras ? 1 : 2) {
    tabla.Append();
    tabla.FieldByName("N").SetAsInteger(k);
    tabla.FieldByName("Hora").SetAsString(TextoCampo(EtiquetasHoras[k].Etiqueta));
    tabla.Post();
  }

  int cuenta[kDiasSemana][40] = {};
  int mayor = 0;
  for (int s = 0; s <= UltimaSesion && s < CapSesiones; ++s) {
    const TSesion& sesion = Sesiones[s];
    // NumHoras below 1 is rejected here because the next line divides by it.
    if (sesion.NombreAsig != nombreAsig || sesion.Casilla < 0 || NumHoras < 1) continue;
    // A slot counts half-hours through the week: with 6 hours a day, slot 29 is day 2 (29 / 12)
    // and half-hour 5 (29 % 12).
    const int dia = sesion.Casilla / (2 * NumHoras), franja = sesion.Casilla % (2 * NumHoras);
    if (dia >= kDiasSemana || franja >= 40) continue;
    const std::string profesor = CodigoDe(FichasProfesores, ProfesorEfectivo(sesion), NumProfesores, true);
    const std::string grupo = CodigoDe(FichasGrupos, GrupoEfectivo(sesion), NumGrupos, false);
    const std::string aula = CodigoDe(FichasAulas, AulaEfectiva(sesion), NumAulas, false);
    // While the table holds whole hours, a session at an odd half-hour finds no row; it is left
    // out and not counted.
    if (!tabla.Locate("N", {franja})) continue;

    std::string linea = profesor;
    if (!grupo.empty() && !aula.empty()) linea += " (" + grupo + "-" + aula + ")";
    else if (!grupo.empty()) linea += " (" + grupo + ")";
    else if (!aula.empty()) linea += " (" + aula + ")";
    // Counted after the row was found, so the figure matches the lines in the memo; mayor stays 0
    // when no session was written.
    mayor = std::max(mayor, ++cuenta[dia][franja]);
    tabla.Edit();
    plataforma::Campo& memo = tabla.FieldByName(NombreDia(dia));
    memo.SetAsString(memo.AsString() + linea + "\r\n");
    tabla.Post();
  }
  tabla.Close();
  return mayor;
}

TFormHorarioPorAsig::TFormHorarioPorAsig(const std::string& nombre, int lineas)
    : Table1("Tempox", kTablaHorarioAsig) {
  QR.Titulo = "Listado";
  QR.Fuente = FuenteArial(10);
  QR.Pagina.papel = inf::Papel::A4;
  QR.Pagina.orientacion = inf::Orientacion::Horizontal;
  QR.Datos = &Table1;
  FormCreate(nombre, lineas);
}

TFormHorarioPorAsig::~TFormHorarioPorAsig() { Table1.Close(); }

void TFormHorarioPorAsig::FormCreate(const std::string& nombre, int lineas) {
  BandaTitulo = QR.CrearBanda(inf::TipoBanda::CabeceraPagina, 80);
  BandaTitulo->Marco.abajo = true;
  BandaTitulo->CrearDatoSistema(inf::DatoDeSistema::FechaHora, "", 400, 2, 130, 16)->EstablecerFuente(FuenteArial(8));
  BandaTitulo->CrearEtiqueta("Temporix Q11", 0, 2, 100, 16)->EstablecerFuente(FuenteArial(8));
  LabelTitulo = BandaTitulo->CrearEtiqueta(std::string(TextoHorario) + " - " + nombre, 0, 20, 600, 18);
  LabelTitulo->EstablecerFuente(FuenteArial(10, true));
  LabelCentro = BandaTitulo->CrearEtiqueta(NombreCentro(CarpetaInicio), 0, 40, 600, 16);

  // Ten pixels a line and one more for the frame; a negative lineas counts as no lines.
  BandaDetalle = QR.CrearBanda(inf::TipoBanda::Detalle, std::max(lineas, 0) * 10 + 1);
  BandaDetalle->Marco.Todos(true);
  const double alto = std::max(lineas, 0) * 10;

  // Every day of the week has its column, however many days it has.
  const int dias = std::clamp(NumDias, 1, kDiasSemana);
  const double anchoDia = (BandaDetalle->Ancho() - kAnchoHora) / dias;
  inf::TextoDatos* hora = BandaDetalle->CrearTextoDatos(&Table1, "Hora", 0, 0, kAnchoHora, alto);
  hora->EstablecerFuente(FuenteArial(8));
  hora->Marco.derecha = true;
  TextosDia.push_back(hora);
  for (int d = 0; d < dias; ++d) {
    const double x = kAnchoHora + d * anchoDia;
    LabelsDia.push_back(BandaTitulo->CrearEtiqueta(TextoCampo(NombresDias[d]), x + 2, 60, anchoDia - 4, 16));
    inf::TextoDatos* texto = BandaDetalle->CrearTextoDatos(&Table1, NombreDia(d), x, 0, anchoDia, alto);
    texto->EstablecerFuente(FuenteArial(6));
    texto->AjusteLinea = true;
    texto->Marco.derecha = d + 1 < dias;
    TextosDia.push_back(texto);
  }
  // The index on N brings the rows out in the order of the day.
  Table1.Open();
  Table1.SetIndexName("N");
}
