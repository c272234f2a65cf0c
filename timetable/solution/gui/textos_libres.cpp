/*
 * Places free texts in timetable cells and runs the two forms that edit them, the information
 * panel and the session editor. Both read their boxes into lines and owner codes and hand them to
 * ColocarTextoLibre, which checks the owners before it writes the record. The forms share the
 * global TextoActual, the text being shown; the panel also uses TextoEditado, the record its boxes
 * write to, and -1 in either means none. Lines typed in a box also join the pick-list table,
 * through AnadirTextoCelda. A handler marks the solution as modified after a placement succeeds,
 * then refills its boxes.
 */
#include "timetable/solution/gui/textos_libres.h"

#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <cstring>

#include "platform/dialogos.h"
#include "platform/texto.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/idioma.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/editor_sesion.h"
#include "timetable/solution/gui/info_sesion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/vista.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::DeCp1252;

namespace {

void Aviso(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Error);
}

// The length is bounded at 26, one more than a stored line can hold, so reading stops there even
// if no terminator is found.
std::string Linea(const TTextoLibre& t, int k) { return std::string(t.Lineas[k], strnlen(t.Lineas[k], 26)); }

// Guards the indexing of TextosLibres; it also turns away -1, the mark for no text.
bool TextoValido(int t) { return t >= 0 && t < CapTextosLibres; }

// Converts before cutting, so the limit of 25 counts one-byte Windows-1252 characters and cannot
// split one.
std::string TextoCaja(const QComboBox* caja) { return LineaTexto(ACp1252(caja->currentText())); }

QString CodigoEntidad(const TEntidad* fichas, int i) {
  // kNinguno and kVarios are marks above the real indices, so one comparison with kVarios, the
  // lower of them, turns both into an empty box.
  if (i < 0 || i >= kVarios || i >= CapacidadFichas(fichas)) return {};
  return DeCp1252(std::string(fichas[i].ABREV, strnlen(fichas[i].ABREV, sizeof fichas[i].ABREV)));
}

// The owner boxes (teacher, group, room) show the owners of a free text.
void CodigosDuenios(const TTextoLibre& t, QComboBox* const (&cajas)[3]) {
  cajas[0]->setEditText(CodigoEntidad(FichasProfesores, t.Profesor));
  cajas[1]->setEditText(CodigoEntidad(FichasGrupos, t.Grupo));
  cajas[2]->setEditText(CodigoEntidad(FichasAulas, t.Aula));
}

// The owner box of the cell's kind shows the cell's entity.
void CodigoCelda(const TEntidad* fichas, int e, QComboBox* const (&cajas)[3]) {
  const int tipo = TipoFichas(fichas);  // 1 groups, 2 teachers, 3 rooms
  if (tipo < 1 || e < 0 || e >= CapacidadFichas(fichas)) return;
  // Kinds count group, teacher, room, but the boxes come as teacher, group, room. Kind 2, for
  // instance, picks porTipo[1], which is cajas[0], the teacher box.
  QComboBox* const porTipo[] = {cajas[1], cajas[0], cajas[2]};
  porTipo[tipo - 1]->setEditText(CodigoEntidad(fichas, e));
}

}  // namespace

std::string LineaTexto(const std::string& texto) { return texto.substr(0, kLongLineaTexto); }

// Cuts to four characters first and trims afterwards, so leading blanks use up part of the code: "
// ABCD" becomes "  AB" and then "AB".
std::string Codigo(const std::string& texto) {
  char codigo[5] = {};
  std::snprintf(codigo, sizeof codigo, "%.4s", texto.c_str());
  return RecortarDerecha(RecortarIzquierda(codigo));
}

int BuscarCodigo(const TEntidad* fichas, const std::string& codigo) {
  // CuentaBusqueda is a global pointer to the count used by the search. It points at a local
  // during the call, so it must be put back before returning or it would dangle.
  int* anterior = CuentaBusqueda;
  int cuenta = CuentaFichas(fichas);
  CuentaBusqueda = &cuenta;
  const int i = BuscarEntidad(fichas, codigo.c_str(), -1);
  CuentaBusqueda = anterior;
  return i;
}

void AvisoLimiteTextos() {
  char formato[kLongitudMensaje], texto[kLongitudMensaje];
  // The language text serves as the format of the next line, so a translation has to keep a single
  // %d for the capacity.
  TextoIdioma("SLimTextLib", "Se ha alcanzado el límite de textos libres disponible (%d)", formato);
  std::snprintf(texto, sizeof texto, formato, CapTextosLibres);
  plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Error);
}

void AnadirTextoCelda(const std::string& texto) {
  // Cut before the lookup, so the key is compared in its stored form: two long lines that share
  // their first 25 characters count as the same row.
  const std::string linea = LineaTexto(texto);
  if (linea.empty() || !DataMod) return;
  TwwTable& t = DataMod->TablaTextosCelda;
  if (!t.Active()) t.Open();
  // FindKey searches the active index, so TEXTO must be selected before it.
  t.SetIndexName("TEXTO");
  if (t.FindKey({linea})) return;
  t.Append();
  t.FieldByName("TEXTO").SetAsString(linea);
  t.Post();
}

std::vector<std::string> TextosCelda() {
  std::vector<std::string> textos;
  if (!DataMod) return textos;
  TwwTable& t = DataMod->TablaTextosCelda;
  if (!t.Active()) t.Open();
  t.SetIndexName("TEXTO");
  // Walking the rows moves the table's cursor and leaves it at the end.
  for (t.First(); !t.Eof(); t.Next()) textos.push_back(t.FieldByName("TEXTO").AsString());
  return textos;
}

// Works in two passes. The loop resolves and checks the three owners, and the record is written
// after it, so a refusal at the third owner still leaves the old text whole.
bool ColocarTextoLibre(int r, int casilla, const std::string (&lineas)[kLineasTexto], const std::string& profesor,
                       const std::string& grupo, const std::string& aula) {
  if (!TextoValido(r)) return false;
  struct TDuenio {
    std::string codigo;
    const TEntidad* fichas;
    const char *claveDesc, *desc, *claveOcup, *ocup;
    int indice = kNinguno;
  } duenios[] = {
      {Codigo(profesor), FichasProfesores, "SProfDesc", "Profesor desconocido.", "SProfOcup",
       "El profesor tiene la celda ocupada por una sesión normal"},
      {Codigo(grupo), FichasGrupos, "SGrupDesc", "Grupo desconocido", "SGrupOcup",
       "El grupo tiene la celda ocupada por una sesión normal"},
      {Codigo(aula), FichasAulas, "SAulaDesc", "Aula desconocida.", "SAulaOcup",
       "El aula tiene la celda ocupada por una sesión normal"},
  };
  for (TDuenio& d : duenios) {
    // A blank code keeps indice at kNinguno, meaning no owner of that kind; it is not an error.
    if (d.codigo.empty()) continue;
    d.indice = BuscarCodigo(d.fichas, d.codigo);
    if (d.indice == kNinguno || d.indice == kVarios) {
      Aviso(d.claveDesc, d.desc);
      return false;
    }
    const std::int32_t* ocupacion = OcupacionDe(d.fichas, d.indice);  // rooms: the first layer
    // A value of 0 or more is the index of a session in that slot, which a free text may not
    // cover.
    if (ocupacion && casilla >= 0 && casilla < kCasillas && ocupacion[casilla] >= 0) {
      Aviso(d.claveOcup, d.ocup);
      return false;
    }
  }
  TTextoLibre& t = TextosLibres[r];
  std::memset(&t, 0, sizeof t);
  t.Profesor = duenios[0].indice;
  t.Grupo = duenios[1].indice;
  t.Aula = duenios[2].indice;
  if (t.Profesor == kNinguno && t.Grupo == kNinguno && t.Aula == kNinguno) {
    // The memset left 0 here, which is a real slot, so an emptied record needs -1 to count as
    // unplaced.
    t.Casilla = -1;
    return true;
  }
  t.Casilla = static_cast<std::int16_t>(casilla);
  for (int k = 0; k < kLineasTexto; ++k)
    std::snprintf(t.Lineas[k], sizeof t.Lineas[k], "%s", LineaTexto(lineas[k]).c_str());
  return true;
}

// ---------------------------------------------------------------------------------------
// The free-text tab of the information panel

void TFormInfoSesion::PonerCajaCelda() {
  QComboBox* const duenios[] = {wwDBLookupComboDlgProfesTexto, wwDBLookupComboDlgGruposTexto,
                                wwDBLookupComboDlgAulasTexto};
  CodigoCelda(FichasCelda, EntidadCelda, duenios);
}

// Refills the tab from TextoEditado. Boxes and buttons are reset first, so the early return at the
// limit leaves the tab blank and its four buttons off.
void TFormInfoSesion::MostrarTextoLibrePanel() {
  DescribirTextoLibre(TextoActual);
  QComboBox* const duenios[] = {wwDBLookupComboDlgProfesTexto, wwDBLookupComboDlgGruposTexto,
                                wwDBLookupComboDlgAulasTexto};
  for (TCajaBusqueda* c : DBLookupComboDlgTexto) c->setEditText(QString());
  for (QComboBox* c : duenios) c->setEditText(QString());
  for (QPushButton* b : {BLimpiarTexto, BCopiarTexto, BPonerTexto, BQuitarTexto}) b->setEnabled(false);
  PonerCajaCelda();
  // With neither a shown nor an edited text, a new record is taken for the boxes to write to. A
  // result still negative means that no record is left.
  if (TextoEditado < 0 && TextoActual < 0) TextoEditado = NuevoTextoLibre();
  if (TextoEditado < 0 && TextoActual < 0) {
    AvisoLimiteTextos();
    return;
  }
  if (TextoValido(TextoEditado)) {
    const TTextoLibre& t = TextosLibres[TextoEditado];
    for (int k = 0; k < kLineasTexto; ++k) DBLookupComboDlgTexto[k]->setEditText(DeCp1252(Linea(t, k)));
    CodigosDuenios(t, duenios);
    // Repeated because CodigosDuenios has just overwritten the three owner boxes; the cell's own
    // entity must win over the record's.
    PonerCajaCelda();
  }
  if (TextoEditado >= 0) {
    for (QPushButton* b : {BLimpiarTexto, BCopiarTexto, BPonerTexto}) b->setEnabled(true);
    // Removing makes sense for a text that sits in a cell, so an unplaced record, with Casilla at
    // -1, keeps the button off.
    BQuitarTexto->setEnabled(TextoValido(TextoEditado) && TextosLibres[TextoEditado].Casilla >= 0);
  }
  if (TextoActual >= 0)
    for (QPushButton* b : {BEditar, BPonerTexto, BLimpiarTexto}) b->setEnabled(true);
  update();
}

void TFormInfoSesion::GuardarTextosCelda() {
  for (int k = 0; k < kLineasTexto; ++k) {
    const std::string t = TextoCaja(DBLookupComboDlgTexto[k]);
    // A blank box is skipped and does not erase the record's line here; ColocarTextoLibre rewrites
    // all five lines when the text is placed.
    if (t.empty()) continue;
    // Typing something different means the shown text is no longer the one in the boxes, so
    // TextoActual is dropped. The comparison must come before the write below, because both
    // indices may name the same record.
    if (TextoValido(TextoActual) && Linea(TextosLibres[TextoActual], k) != t) TextoActual = -1;
    if (TextoValido(TextoEditado))
      std::snprintf(TextosLibres[TextoEditado].Lineas[k], sizeof TextosLibres[TextoEditado].Lineas[k], "%s", t.c_str());
    AnadirTextoCelda(t);
  }
}

// Unlike GuardarTextosCelda, this copies a blank box too, so leaving an emptied box clears that
// line of the record.
void TFormInfoSesion::DBLookupComboDlgTextoExit(int k) {
  if (k < 0 || k >= kLineasTexto) return;
  const std::string t = TextoCaja(DBLookupComboDlgTexto[k]);
  AnadirTextoCelda(t);
  if (TextoValido(TextoEditado))
    std::snprintf(TextosLibres[TextoEditado].Lineas[k], sizeof TextosLibres[TextoEditado].Lineas[k], "%s", t.c_str());
}

// The box number is ignored, since all the lists are refilled. The panel is shown first to load
// the edited record into the boxes, whose lines are then saved and offered.
void TFormInfoSesion::DBLookupComboDlgTextoDropDown(int) {
  TextoActual = -1;
  MostrarTextoLibrePanel();
  GuardarTextosCelda();
  // The lines just kept are offered in the lists at once.
  std::vector<std::vector<std::string>> textos;
  for (const std::string& t : TextosCelda()) textos.push_back({t});
  for (TCajaBusqueda* c : DBLookupComboDlgTexto) c->Llenar(textos);
}

void TFormInfoSesion::BPonerTextoClick() {
  GuardarTextosCelda();
  const int casilla = CasillaCelda();
  // A text that is shown but not being edited becomes the edited one, and the panel is refreshed
  // before its boxes are read below.
  if (TextoEditado == -1 && TextoActual >= 0) {
    TextoEditado = TextoActual;
    MostrarInfoSesion();
  }
  // Pasted at another cell, a text is placed as a copy.
  if (!TextoValido(TextoEditado) || TextosLibres[TextoEditado].Casilla != casilla) {
    TextoEditado = NuevoTextoLibre();
    if (TextoEditado < 0) {
      AvisoLimiteTextos();
      return;
    }
  }
  TextoActual = TextoEditado;
  std::string lineas[kLineasTexto];
  for (int k = 0; k < kLineasTexto; ++k) lineas[k] = TextoCaja(DBLookupComboDlgTexto[k]);
  if (!ColocarTextoLibre(TextoEditado, casilla, lineas, ACp1252(wwDBLookupComboDlgProfesTexto->currentText()),
                         ACp1252(wwDBLookupComboDlgGruposTexto->currentText()),
                         ACp1252(wwDBLookupComboDlgAulasTexto->currentText())))
    return;
  // Reached after a successful placement; a refused one has already shown its message and
  // returned.
  SolucionModificada = 1;
  MostrarTextoLibrePanel();
  ResumenHorario(Marco());
}

void TFormInfoSesion::BQuitarTextoClick() {
  TMarcoSoluc* marco = Marco();
  int dia, franja, entidad;
  if (!CeldaSeleccionada(marco, dia, franja, entidad)) return;
  SesionEditada = SesionEn(FichasCelda, entidad, dia, franja);
  // TextoActual keeps the index after the removal, so the text can still be described below if no
  // session shares the cell.
  TextoActual = TextoLibreEn(dia, franja, FichasCelda, entidad);
  if (TextoActual >= 0) QuitarSesion(FichasCelda, entidad, dia, franja);
  if (SesionEditada >= 0) DescribirSesion(SesionEditada);
  else if (TextoActual >= 0) DescribirTextoLibre(TextoActual);
  MostrarInfoSesion();
  ResumenHorario(marco);
}

// Makes the edited text the shown one. Placing it at another cell afterwards goes through the copy
// branch of BPonerTextoClick.
void TFormInfoSesion::BCopiarTextoClick() {
  GuardarTextosCelda();
  TextoActual = TextoEditado;
  MostrarInfoSesion();
}

void TFormInfoSesion::BLimpiarTextoClick() {
  for (TCajaBusqueda* c : DBLookupComboDlgTexto) c->setEditText(QString());
  // Dropping both indices makes the next call take a new record. The old one is not written to, so
  // a text already placed stays in its cell.
  TextoActual = TextoEditado = -1;
  MostrarTextoLibrePanel();
}

// ---------------------------------------------------------------------------------------
// The free-text tab of the session editor

void MostrarTextoLibreEditor(TFormEditarSesion1* editor) {
  // TextoActual is shared with the information panel, so the editor opens on the text last shown
  // there.
  if (TextoActual == -1) TextoActual = NuevoTextoLibre();
  if (TextoActual == -1) {
    AvisoLimiteTextos();
    return;
  }
  if (!TextoValido(TextoActual)) return;
  DescribirTextoLibre(TextoActual);
  const TTextoLibre& t = TextosLibres[TextoActual];
  for (int k = 0; k < kLineasTexto; ++k) editor->wwDBLookupComboDlgTexto[k]->setEditText(DeCp1252(Linea(t, k)));
  QComboBox* const duenios[] = {editor->wwDBLookupComboDlgProfesTexto, editor->wwDBLookupComboDlgGruposTexto,
                                editor->wwDBLookupComboDlgAulasTexto};
  CodigosDuenios(t, duenios);
  // Runs last so that the entity of the editor's cell replaces the record's owner of that kind.
  CodigoCelda(editor->FichasCelda, editor->EntidadCelda, duenios);
}

void BOKTextosClick(TFormEditarSesion1* editor) {
  // Reuses the shown record, so confirming at another cell moves the text, whereas the panel makes
  // a copy.
  const int r = TextoActual >= 0 ? TextoActual : NuevoTextoLibre();
  if (r < 0) {
    AvisoLimiteTextos();
    return;
  }
  std::string lineas[kLineasTexto];
  for (int k = 0; k < kLineasTexto; ++k) lineas[k] = TextoCaja(editor->wwDBLookupComboDlgTexto[k]);
  // Days count from 0 and slots are half hours: day 1 with half hour 6 is Tuesday's fourth hour.
  const int casilla = editor->DiaCelda * CasillasDia() + editor->MediaHoraCelda;
  if (!ColocarTextoLibre(r, casilla, lineas, ACp1252(editor->wwDBLookupComboDlgProfesTexto->currentText()),
                         ACp1252(editor->wwDBLookupComboDlgGruposTexto->currentText()),
                         ACp1252(editor->wwDBLookupComboDlgAulasTexto->currentText())))
    return;
  SolucionModificada = 1;
  // Set after the placement, so a refused text does not become the current one.
  TextoActual = r;
  MostrarTextoLibreEditor(editor);
}

// Touches the pick list alone; the record waits for BOKTextosClick.
void SalirTextoEditor(TFormEditarSesion1* editor, int k) {
  if (k >= 0 && k < kLineasTexto) AnadirTextoCelda(TextoCaja(editor->wwDBLookupComboDlgTexto[k]));
}
