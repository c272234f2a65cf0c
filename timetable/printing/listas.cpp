// The list reports of the data tables, the session lists and the text grids.
#include "timetable/printing/listas.h"

#include <algorithm>
#include <cmath>

#include "timetable/model/idioma.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/modulo.h"

namespace inf = plataforma::informe;
using inf::TipoBanda;

namespace {

std::string Texto(const char* clave, const char* defecto) { return TextoIdioma(clave, defecto, TextoMensaje); }

// A text cut to a whole number of pixels: the running left position of the columns.
double Entero(double x) { return std::floor(x); }

}  // namespace

// Both callers of a kind that fills columns measure QR.Fuente right after this call, so the list
// font has to be set here first. The title label is created empty and its caller writes the text;
// topeTitulo only moves that label down.
TCabeceraListado CrearCabeceraListado(inf::Informe& QR, double topeTitulo) {
  TCabeceraListado c;
  QR.Fuente = FuenteGeneral;
  QR.ImprimirSiVacio = false;
  c.BandaTitulo = QR.CrearBanda(TipoBanda::CabeceraPagina, 75);
  c.BandaTitulo->Marco.abajo = true;
  c.LabelTitulo = c.BandaTitulo->CrearEtiqueta("", 0, topeTitulo, 220, 16);
  c.LabelTitulo->EstablecerFuente(FuenteArial(8, true));
  c.LabelCentro = c.BandaTitulo->CrearEtiqueta(NombreCentro(CarpetaInicio), 1, 24, 400, 16);
  c.QRSysData1 = c.BandaTitulo->CrearDatoSistema(inf::DatoDeSistema::FechaHora, "", 227, 2, 110, 16);
  c.QRLabel7 = c.BandaTitulo->CrearEtiqueta("Temporix Q11", 342, 1, 100, 16);
  // The cast gives the list a single pointer type. The title is passed over when the plain font is
  // set, because it already has the bold one and would lose it.
  for (inf::Etiqueta* e : {c.LabelTitulo, c.LabelCentro, static_cast<inf::Etiqueta*>(c.QRSysData1), c.QRLabel7}) {
    if (e != c.LabelTitulo) e->EstablecerFuente(FuenteArial(8));
    e->AutoAjuste = true;
  }
  c.BandaDetalle = QR.CrearBanda(TipoBanda::Detalle, 20);
  return c;
}

// ---------------------------------------------------------------------------------------
// Data-table lists

namespace {

// One field that goes ahead of the rest in an entity list; ancho is in characters, not pixels.
struct TAjusteCampo {
  const char* campo;
  int ancho;
  const char* etiqueta;
};

// The fields the teacher, group and room lists put first, with their widths and labels.
const std::vector<TAjusteCampo>& AjustesEntidad(TipoLista tipo) {
  // The label "Preferencias" does more than show: FormCreate compares against it to narrow that
  // column, so changing it here or in the two lists below means changing it there too.
  static const std::vector<TAjusteCampo> prof = {{"ABREV", 4, "Abrev."},     {"NOMBRE", 40, "Nombre"},
                                                 {"MAXHDIA", 10, "MaxHDia"}, {"MINHDIA", 10, "MinHDia"},
                                                 {"PREF", 80, "Preferencias"}};
  static const std::vector<TAjusteCampo> grup = {{"ABREV", 4, "Abrev"},    {"TURNO", 4, "Turno"},
                                                 {"NIVEL", 5, "Nivel"},    {"CURSO", 4, "Curso"},
                                                 {"GRUPO", 4, "Grupo"},    {"MAXALUM", 10, "MaxAlum"},
                                                 {"PREF", 80, "Preferencias"}};
  static const std::vector<TAjusteCampo> aula = {{"ABREV", 4, "Abrev."},
                                                 {"NOMBRE", 40, "Nombre"},
                                                 {"MAXALUM", 10, "MaxAlum"},
                                                 {"PREF", 80, "Preferencias"}};
  // Static like the others, because the function returns a reference and an empty list must
  // outlive the call as well.
  static const std::vector<TAjusteCampo> ninguno;
  return tipo == TipoLista::Prof ? prof : tipo == TipoLista::Grup ? grup : tipo == TipoLista::Aula ? aula : ninguno;
}

bool EsEntidad(TipoLista tipo) { return tipo == TipoLista::Prof || tipo == TipoLista::Grup || tipo == TipoLista::Aula; }

// Decides which fields of CamposLista get no column. The names are compared exactly, upper case
// included. CUAD1 and CUAD2 are matched by label, which for an entity field without an adjustment
// is its field name. Errores and AsigProf fall to the default and leave nothing out.
bool Omitido(TipoLista tipo, const std::string& campo, const std::string& etiqueta) {
  auto en = [&](std::initializer_list<const char*> lista) {
    return std::any_of(lista.begin(), lista.end(), [&](const char* c) { return campo == c; });
  };
  switch (tipo) {
    case TipoLista::Incidencias: return en({"NASIG"});
    case TipoLista::NomAsg: return en({"COLORFUENT", "COLORFONDO", "ESTILOFOND", "ID"});
    case TipoLista::Asig: return en({"PREF", "ID", "N2", "PROFN", "GRUPN", "AULAN", "AULA2", "AULA3", "AULA4"});
    case TipoLista::Prof:
    case TipoLista::Grup:
    case TipoLista::Aula: return campo == "ID" || etiqueta == "CUAD1" || etiqueta == "CUAD2";
    default: return false;
  }
}

// A text field is as wide as its stored size; the other types get 10 characters whatever they
// hold.
int AnchoPorDefecto(plataforma::Campo& c) { return c.DataType() == plataforma::TipoCampo::String ? c.Size() : 10; }

struct TCampoLista {
  plataforma::Campo* campo;
  std::string etiqueta;
  int ancho;
};

// The fields of the table in list order with their display label and width.
std::vector<TCampoLista> CamposLista(TipoLista tipo, plataforma::Tabla& tabla) {
  std::vector<TCampoLista> campos;
  // Marks, by field index, what the first pass has placed, so that the second pass doesn't list it
  // again. A teacher table stored as ID, ABREV, NOMBRE comes out as ABREV, NOMBRE, ID, and Omitido
  // later drops ID.
  std::vector<bool> puesto(tabla.FieldCount(), false);
  if (EsEntidad(tipo)) {
    for (const TAjusteCampo& a : AjustesEntidad(tipo)) {
      plataforma::Campo* c = tabla.FindField(a.campo);
      // A field the table lacks, or one that is not of the data class, is passed over, so an
      // adjustment may name a field that is not there.
      if (!c || c->Tipo() != plataforma::Campo::Clase::Datos) continue;
      campos.push_back({c, a.etiqueta, a.ancho});
      puesto[c->Index()] = true;
    }
  }
  for (int i = 0; i < tabla.FieldCount(); ++i) {
    plataforma::Campo& c = tabla.Fields(i);
    if (puesto[i] || c.Tipo() != plataforma::Campo::Clase::Datos) continue;
    std::string etiqueta = c.FieldName();
    int ancho = AnchoPorDefecto(c);
    // The other tables show what their grids show; the entity tables the stored field.
    if (!EsEntidad(tipo)) {
      // The label may still carry a "~"; TituloColumnaLista takes the first one out when the
      // heading is made.
      if (!c.DisplayLabel.empty()) etiqueta = c.DisplayLabel;
      if (c.DisplayWidth > 0) ancho = c.DisplayWidth;
    }
    campos.push_back({&c, etiqueta, ancho});
  }
  return campos;
}

struct TTituloLista {
  TipoLista tipo;
  const char* clave;
  const char* defecto;
};
// A kind without an entry here would print with no title, since FormCreate only writes the label
// when it finds a match.
const TTituloLista kTitulosLista[] = {
    {TipoLista::Incidencias, "SListaInciden", "Lista de incidencias"},
    {TipoLista::Errores, "SListaErrores", "Errores"},
    {TipoLista::NomAsg, "SListaNomAsig", "Lista de nombres de asignaturas"},
    {TipoLista::Asig, "SListaAsig", "Lista de asignaturas"},
    {TipoLista::Prof, "SListaProf", "Lista de profesores"},
    {TipoLista::Grup, "SListaGrup", "Lista de grupos"},
    {TipoLista::Aula, "SListaAulas", "Lista de aulas"},
    {TipoLista::AsigProf, "SListaAsigProf", "Lista de asignaturas de profesores"},
};

struct TTituloCampo {
  const char* campo;
  std::vector<TPiezaTitulo> piezas;  // a null key is a text of its own
};
// Headings for known field names, whatever the list. The pieces are joined with nothing between
// them: with the default texts AULA0 reads "Aula1", AULA1 "Aula2" and NIVELCON "NivelConFlex".
const TTituloCampo kTitulosCampo[] = {
    {"N", {{"SNum", "Nº"}}},
    {"ABREV", {{"SAbrev", "Abrev"}}},
    {"ABREV8", {{"SAbrevLarga", "Abrev.larga"}}},
    {"NOMBRE", {{"SNombre", "Nombre"}}},
    {"POND", {{"SPond", "Pond."}}},
    {"ASIG", {{"SAsig", "Asig."}}},
    {"GRUP", {{"SGrupo", "Grupo"}}},
    {"PROF", {{"SProf", "Prof."}}},
    {"AULA0", {{"SAula", "Aula"}, {nullptr, "1"}}},
    {"AULA1", {{"SAula", "Aula"}, {nullptr, "2"}}},
    {"ACTIV", {{"SActiv", "Activ."}}},
    {"NALUM", {{"SAlum", "Alum"}}},
    {"NHORAS", {{"SHoras", "Horas"}}},
    {"SESI", {{"SSesiones", "Sesiones"}}},
    {"TIPO", {{"STipo", "Tipo"}}},
    {"NCON", {{"SConex", "Conex"}}},
    {"SESICON", {{"SSesiones", "Sesiones"}, {"SCon", "Con"}}},
    {"NCONFLEX", {{"SConex", "Conex"}, {"SFlex", "Flex"}}},
    {"NIVEL", {{"SNivel", "Nivel"}}},
    {"NIVELCON", {{"SNivel", "Nivel"}, {"SCon", "Con"}, {"SFlex", "Flex"}}},
    {"EDIFICIO", {{"SEdif", "Edif"}}},
    {"CURSO", {{"SCurso", "Curso"}}},
};

}  // namespace

std::string UnirTitulo(const std::vector<TPiezaTitulo>& piezas) {
  std::string texto;
  for (const TPiezaTitulo& p : piezas) texto += p.clave ? Texto(p.clave, p.defecto) : std::string(p.defecto);
  return texto;
}

double AjustarTituloColumna(inf::Etiqueta& etiqueta, const std::string& titulo, double ancho) {
  // Starts with one empty line, so back() is valid from the first character and an empty title
  // still counts as one line high. "Prof.~Reasig" ends as two lines.
  std::vector<std::string> lineas(1);
  for (char c : titulo) {
    if (c == '~') lineas.emplace_back();
    else lineas.back() += c;
  }
  plataforma::Fuente fuente = etiqueta.FuenteEfectiva();
  // Takes the font by reference, so each call measures with the size the loop below has reached.
  // One line that is too wide is enough to shrink the whole heading.
  auto cabe = [&] {
    for (const std::string& l : lineas)
      if (inf::AnchoTexto(fuente, l) > ancho) return false;
    return true;
  };
  while (fuente.tamano > 5 && !cabe()) --fuente.tamano;
  // The label gets a font of its own only when the size really changed.
  if (fuente.tamano != etiqueta.FuenteEfectiva().tamano) etiqueta.EstablecerFuente(fuente);
  std::string texto;
  for (std::size_t k = 0; k < lineas.size(); ++k) texto += (k ? "\n" : "") + lineas[k];
  etiqueta.Texto = texto;
  etiqueta.AutoAjuste = false;
  etiqueta.AjusteLinea = false;
  etiqueta.Ancho = ancho;
  // The height only grows: it is the larger of what the label had and the number of lines times
  // the height of the font finally used.
  etiqueta.Alto = std::max(etiqueta.Alto, lineas.size() * inf::AltoTexto(fuente, "O"));
  return etiqueta.Alto;
}

// The field name wins over the label: ABREV in the teacher list has the label "Abrev." but takes
// its heading from kTitulosCampo. A name that is not in that table, such as MAXHDIA, keeps its
// label "MaxHDia".
std::string TituloColumnaLista(const std::string& campo, const std::string& etiqueta) {
  for (const TTituloCampo& t : kTitulosCampo)
    if (campo == t.campo) return UnirTitulo(t.piezas);
  std::string titulo = etiqueta;
  if (std::size_t k = titulo.find('~'); k != std::string::npos) titulo.erase(k, 1);
  return titulo;
}

TFormListas::TFormListas(TipoLista tipo, plataforma::Tabla& tabla, const inf::ConfiguracionPagina& pagina, int tag)
    : Tag(tag), tipo_(tipo), tabla_(&tabla) {
  QR.Titulo = "Listado";
  QR.Pagina = pagina;
  FormCreate();
}

TFormListas::~TFormListas() { FormDestroy(); }

// Builds the columns from left to right, giving heading, data text and Columnas entry the same
// index. The font must be measured after the header is created, which is what sets it.
void TFormListas::FormCreate() {
  Cabecera = CrearCabeceraListado(QR, 0);
  const double h = inf::AltoTexto(QR.Fuente, "O");
  const double w = inf::AnchoTexto(QR.Fuente, "O") + 1;
  for (const TTituloLista& t : kTitulosLista)
    if (t.tipo == tipo_) Cabecera.LabelTitulo->Texto = Texto(t.clave, t.defecto);
  QR.Datos = tabla_;

  double x = 5;
  for (const TCampoLista& c : CamposLista(tipo_, *tabla_)) {
    const std::string& nombre = c.campo->FieldName();
    if (Omitido(tipo_, nombre, c.etiqueta)) continue;
    int n = c.ancho;
    // The preferences are 80 characters wide in the adjustments; on paper the column is held to
    // 30.
    if (EsEntidad(tipo_) && c.etiqueta == "Preferencias") n = 30;
    // Even a one-character field gets room for three, so its heading has some space.
    n = std::max(n, 3);
    const double ancho = n * w;
    const std::string titulo = TituloColumnaLista(nombre, c.etiqueta);
    const int columna = static_cast<int>(Columnas.size());
    Cabecera.BandaTitulo->CrearEtiqueta(titulo, x, Cabecera.BandaTitulo->Alto - h - 2, ancho, h)->ColumnaTabla = columna;
    Cabecera.BandaDetalle->CrearTextoDatos(tabla_, nombre, x, 2, ancho, h)->ColumnaTabla = columna;
    Columnas.push_back({nombre, n, titulo});
    // Only the step is cut to whole pixels, not the column's own width. With w at 7.5, a
    // 3-character column is 22.5 wide and the next one starts at 5 + 22 = 27.
    x += Entero(ancho);
  }

  // Printing walks the same cursor the screen uses, so its observers are silenced and its row is
  // kept. FormDestroy undoes both.
  tabla_->DisableControls();
  fila_ = tabla_->GetBookmark();
}

// The cursor goes back before the controls are enabled, so they wake up on the original row. A
// table closed in the meantime is not moved, but EnableControls runs regardless to pair with the
// DisableControls of FormCreate.
void TFormListas::FormDestroy() {
  if (fila_.Valida() && tabla_->Active()) tabla_->GotoBookmark(fila_);
  tabla_->EnableControls();
}

// ---------------------------------------------------------------------------------------
// Session lists

namespace {

// tabla is a pointer to a member, not to a table: this constant list needs no data module, and
// TablaDeLista applies it to the current one.
struct TListaSesiones {
  const char* clave;
  const char* claveTitulo;
  const char* titulo;
  TwwTable TDataMod::*tabla;
};
const TListaSesiones kListasSesiones[] = {
    {"sincolocar", "SSesSinColoc", "Sesiones sin colocar", &TDataMod::TablaSinColocar},
    {"colocadas", "SSesColocadas", "Sesiones colocadas", &TDataMod::TablaColocadas},
    {"libres", "SSesReasig", "Sesiones reasignadas", &TDataMod::TablaReasig},
    {"marcadas", "SSesMarcadas", "Sesiones marcadas", &TDataMod::TablaMarcadas},
    {"fijas", "SSesFijadas", "Sesiones fijadas", &TDataMod::TablaFijas},
    {"nopref", "SSesNoPref", "Sesiones que no cumplen preferencias", &TDataMod::TablaNoPref},
    {"noprohib", "SSesNoProhib", "Sesiones que no cumplen prohibiciones", &TDataMod::TablaNoProhib},
    {"noalter", "SSesNoAlter", "Sesiones que no cumplen alternancia", &TDataMod::TablaNoAlter},
};

// The heading and the data have separate left positions, in pixels; ancho is the width of the
// data.
struct TColumnaSesiones {
  double izqTitulo, izq, ancho;
  const char* campo;
  std::vector<TPiezaTitulo> titulo;
};
// Keep izqTitulo ascending: the constructor takes each heading's width from the start of the next
// one. The order here is also the column index.
const TColumnaSesiones kColumnasSesiones[] = {
    {0, 0, 41, "NUM", {{"SNum", "Nº"}}},
    {44, 45, 41, "ASIG", {{"SAsig", "Asig."}}},
    {92, 93, 41, "PROF", {{"SProf", "Prof."}}},
    {140, 141, 41, "PROFR", {{"SProf", "Prof."}, {nullptr, "~"}, {"SReasig", "Reasig"}}},
    {188, 189, 41, "GRUP", {{"SGrup", "Grup."}}},
    {236, 237, 41, "GRUPR", {{"SGrup", "Grup."}, {nullptr, "~"}, {"SReasig", "Reasig"}}},
    {284, 285, 41, "AULA", {{"SAula", "Aula"}}},
    {332, 333, 41, "AULAR", {{"SAula", "Aula"}, {nullptr, "~"}, {"SReasig", "Reasig"}}},
    {380, 381, 41, "SESION", {{"SSesiones", "Sesiones"}}},
    {428, 429, 41, "TIPO", {{"STipo", "Tipo"}}},
    {476, 477, 41, "CON", {{"SConexion", "Conexión"}}},
    {524, 525, 41, "CONFLEX", {{"SCon", "Con"}, {"SFlex", "Flex"}}},
    {572, 573, 28, "NIVELCON", {{"SNivel", "Nivel"}}},
    {610, 609, 104, "DIAHORA", {{"SDia", "Día"}, {nullptr, " ("}, {"SHora", "Hora"}, {nullptr, ")"}}},
};

}  // namespace

// titulo may be null, and is written only when the key is found. The table returned belongs to
// DataMod, not to the caller.
plataforma::Tabla* TFormListasd::TablaDeLista(const std::string& clave, std::string* titulo) {
  if (!DataMod) return nullptr;
  for (const TListaSesiones& l : kListasSesiones) {
    if (clave != l.clave) continue;
    if (titulo) *titulo = Texto(l.claveTitulo, l.titulo);
    return &(DataMod->*l.tabla);
  }
  return nullptr;
}

TFormListasd::TFormListasd(const std::string& clave, const inf::ConfiguracionPagina& pagina, int tag) {
  std::string titulo;
  Tabla = TablaDeLista(clave, &titulo);
  // Leaves before Tag is set, so it stays 0 and the caller previews nothing; the destructor makes
  // the same check on Tabla.
  if (!Tabla) return;
  Tag = tag;
  QR.Titulo = "Listado";
  QR.Pagina = pagina;
  Cabecera = CrearCabeceraListado(QR, 3);
  Cabecera.LabelTitulo->Texto = titulo;
  // Remembers who opened the table, so that the destructor doesn't close one that was already in
  // use.
  if (!Tabla->Active()) {
    Tabla->Open();
    abierta_ = true;
  }
  Tabla->DisableControls();
  QR.Datos = Tabla;
  const double h = inf::AltoTexto(QR.Fuente, "O") + 2;
  const std::size_t columnas = std::size(kColumnasSesiones);
  for (std::size_t k = 0; k < columnas; ++k) {
    const TColumnaSesiones& c = kColumnasSesiones[k];
    // Each heading as wide as its column, up to a little before the next heading.
    const double ancho = k + 1 < columnas ? kColumnasSesiones[k + 1].izqTitulo - c.izqTitulo - 3 : c.ancho;
    // The first heading is 44 - 0 - 3 = 41 pixels wide and that of NIVELCON 610 - 572 - 3 = 35;
    // the last has no neighbour and takes its column's 104.
    inf::Etiqueta* e = Cabecera.BandaTitulo->CrearEtiqueta("", c.izqTitulo, 56, ancho, h);
    const double alto = AjustarTituloColumna(*e, UnirTitulo(c.titulo), ancho);
    // The band grows to hold the tallest heading and never drops below its initial 75: a height of
    // 15 needs 73 and changes nothing, one of 30 makes it 88.
    Cabecera.BandaTitulo->Alto = std::max(Cabecera.BandaTitulo->Alto, 56 + alto + 2);
    e->ColumnaTabla = static_cast<int>(k);
    Titulos.push_back(e);
    Cabecera.BandaDetalle->CrearTextoDatos(Tabla, c.campo, c.izq, 0, c.ancho, 17)->ColumnaTabla = static_cast<int>(k);
  }
}

TFormListasd::~TFormListasd() {
  if (!Tabla) return;
  Tabla->EnableControls();
  if (abierta_) Tabla->Close();
}

// ---------------------------------------------------------------------------------------
// String-grid report

TFormListasb::TFormListasb(const TRejillaTexto* rejilla, const inf::ConfiguracionPagina& pagina, int tag) {
  hayRejilla_ = rejilla != nullptr;
  if (!rejilla) return;
  // The form keeps its own copy, so the report no longer depends on the caller's grid once built.
  rejilla_ = *rejilla;
  Tag = tag;
  QR.Titulo = "Listado";
  QR.Pagina = pagina;
  Cabecera = CrearCabeceraListado(QR, 3);
  const double h = inf::AltoTexto(QR.Fuente, "O");
  // Row 0 holds the headings. The last row printed is the last one with text in its first cell:
  // with first cells filled in rows 0, 1, 2 and 4, it is 4. Row 3 still prints, while later rows
  // with an empty first cell do not.
  UltimaFila = 0;
  for (std::size_t f = 0; f < rejilla_.celdas.size(); ++f)
    if (!rejilla_.Celda(f, 0).empty()) UltimaFila = static_cast<int>(f);
  Cabecera.LabelTitulo->Texto = Texto("SRecPref", "Recuento de preferencias");

  double x = 5;
  for (std::size_t c = 0; c < rejilla_.anchos.size(); ++c) {
    // These widths are already pixels, so the minimum of 3 is pixels too, unlike the characters of
    // TFormListas.
    const double ancho = std::max(rejilla_.anchos[c], 3);
    // The number of columns comes from anchos, not from the cells; Celda gives an empty text where
    // a row is shorter.
    Cabecera.BandaTitulo->CrearEtiqueta(rejilla_.Celda(0, c), x, Cabecera.BandaTitulo->Alto - h - 2, ancho, h)
        ->ColumnaTabla = static_cast<int>(c);
    Datos.push_back(Cabecera.BandaDetalle->CrearEtiqueta("", x, 2, ancho, h));
    Datos.back()->ColumnaTabla = static_cast<int>(c);
    x += Entero(ancho);
  }

  // Goes back to the start on each run, so the same form can be printed again. The three callbacks
  // hold this, so the form must stay where it is while QR is in use.
  QR.AntesDeImprimir = [this](bool& imprimir) {
    imprimir = true;
    FilaActual = 0;
  };
  // Advances before answering, so the first detail row is 1 and the headings are not repeated as
  // data. With UltimaFila 4 it answers true four times, for rows 1 to 4; with 0 it ends at once.
  QR.NecesitaDatos = [this] {
    if (FilaActual >= UltimaFila) return false;
    ++FilaActual;
    return true;
  };
  // Fills the one set of labels again for each row, from the FilaActual that NecesitaDatos has
  // just moved to.
  Cabecera.BandaDetalle->AntesDeImprimir = [this](bool& imprimir) {
    imprimir = true;
    if (!hayRejilla_) return;
    for (std::size_t c = 0; c < Datos.size(); ++c) Datos[c]->Texto = rejilla_.Celda(FilaActual, c);
  };
}
