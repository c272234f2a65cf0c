// The data frame's grids: sorting by a column title (with the red title of the sort
// column), the colours of cells, the selection of rows with the mouse and keys, and the
// editors of their cells (the lookups, the lists and the key filter of the line grids).
#include <QColor>
#include <QSpinBox>

#include <algorithm>
#include <map>

#include "platform/estado.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"

using plataforma::Marca;
using plataforma::RejillaDatos;
using plataforma::Tabla;

namespace {

// DataMod must already point to the data module: the reference is formed without a null test, and
// nearly every method below relies on it.
TDataMod& D() { return *DataMod; }

// An unset hook is skipped and the caller isn't told, so a caller that needs a fallback has to
// test the hook itself, as DBGridTitleButtonClick does.
template <typename F>
void Llamar(const std::function<F>& f, auto&&... argumentos) {
  if (f) f(argumentos...);
}

// The low byte is red, the next green and the third blue, so 0x0000FF gives pure red and 0xFF0000
// pure blue. The top byte is ignored.
QColor ColorDe(std::int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

bool TieneIndice(const Tabla& t, const std::string& nombre) {
  for (const std::string& i : t.IndexNames())
    if (plataforma::IgualesSinCaso(i, nombre)) return true;
  return false;
}

}  // namespace

// Returns the address of the active tab's remembered sort column, so that callers can both read it
// and store a new one. Tabs without one give null, which each caller must test.
std::string* TMarcoDatos::OrdenActivo() {
  QWidget* p = PestanaActiva();
  if (p == TabNomAsg) return &OrdenNomAsg;
  if (p == TabAsig) return &OrdenAsig;
  if (p == TabGrupos) return &OrdenGrupos;
  if (p == TabProfes) return &OrdenProfes;
  if (p == TabAulas) return &OrdenAulas;
  if (p == TabConex) return &OrdenConex;
  if (p == TabAsigProf) return &OrdenAsigProf;
  if (p == TabDepart) return &OrdenDepart;
  return nullptr;
}

// The title whose field equals the remembered order is red. With no order remembered, all titles
// are black.
void TMarcoDatos::DBGridCalcTitleAttributes(const std::string& campo, QColor& color) {
  const std::string* orden = OrdenActivo();
  const std::string o = orden ? *orden : std::string();
  bool rojo = !o.empty() && plataforma::IgualesSinCaso(campo, o);
  // On the line grids a title also stands for its number order: with the order "PROFN", the PROF
  // title is red although the names differ.
  if (EsTablaLineas(TablaActual)) {
    if (campo == "PROF") rojo = o == "PROF" || o == "PROFN";
    else if (campo == "GRUP") rojo = o == "GRUP" || o == "GRUPN";
    else if (campo == "AULA0") rojo = o == "AULA0" || o == "AULAN";
  }
  color = rojo ? QColor(255, 0, 0) : QColor(Qt::black);
}

// Sorts the current table by the clicked column, then brings numbering, errors and model into line
// with the new order. The steps depend on each other: the index must be set before the rows are
// renumbered, and the model is reread last.
void TMarcoDatos::DBGridTitleButtonClick(const std::string& nombre) {
  if (!TablaActual || nombre == "N") return;
  std::string f = nombre;
  std::string* orden = OrdenActivo();
  const std::string actual = orden ? *orden : std::string();
  const bool lineas = EsTablaLineas(TablaActual);
  if (lineas) {
    if (RejillaActual) RejillaActual->IrACampo("EDIFICIO");
    // A second click on the teacher, group or room title sorts by its number.
    const struct { const char* codigo; const char* numero; } dobles[] = {
        {"PROF", "PROFN"}, {"GRUP", "GRUPN"}, {"AULA0", "AULAN"}};
    // With "PROF" in force, a click on PROF asks for "PROFN". The next click finds "PROFN" in
    // force, matches nothing here and goes back to "PROF", so the two orders alternate.
    for (const auto& d : dobles)
      if (f == d.codigo && actual == d.codigo) f = d.numero;
    TituloColumnasLineas(RejillaActual, f);
  }
  // A column without an index of its name does not sort.
  if (!TablaActual->Active() || !TieneIndice(*TablaActual, f)) return;
  TablaActual->SetIndexName(f);
  // Remembered only once the table has taken the index. The return above thus leaves the red title
  // on the column that really sorts.
  if (orden) *orden = f;
  RenumerarTabla(*TablaActual);
  Llamar(ServiciosMarcoDatos.VaciarErrores);
  // The global function stands in when the main window has set no hook, so exactly one of the two
  // runs.
  if (!ServiciosMarcoDatos.VaciarErrores) ::VaciarErrores();
  ColocarMarcos();
  {
    // Lives only for this block, so it is destroyed before the final ColocarMarcos.
    plataforma::Ocupado ocupado;
    ReleerTrasOrdenar();
  }
  SesionesActualizadas = 0;
  ColocarMarcos();
}

// The model read back in the table's new order, and the table checked again.
void TMarcoDatos::ReleerTrasOrdenar() {
  TDataMod& d = D();
  TwwTable& t = *TablaActual;
  // Taken on entry, because the filter flags are dealt with only after the table has been walked
  // and checked.
  const bool filtrada = t.Filtered();
  // Walks the table in its current index order and hands each row's ID to lector. It only resets
  // the count and, under a filter, restores it; any growth in between comes from lector.
  auto leer = [&t](int& cuenta, int capacidad, auto lector) {
    // Rows a filter hides keep their records: the count never drops below them.
    const int antes = cuenta;
    const bool filtrada = t.Filtered();
    cuenta = 0;
    for (t.First(); !t.Eof(); t.Next()) {
      // An ID outside 0 to capacidad - 1 is passed over, so lector only receives indexes that fit
      // the model's array.
      const int id = t.FieldByName("ID").AsInteger();
      if (id >= 0 && id < capacidad) lector(id);
    }
    // With 40 records before and only 12 counted under a filter, the count returns to 40. Without
    // a filter it may shrink.
    if (filtrada) cuenta = std::max(cuenta, antes);
  };
  // Both line tables feed the same subject-line records, so they share this branch and differ only
  // in which one is read and which one is closed meanwhile.
  if (&t == &d.TablaAsig || &t == &d.TablaAsigEstruct) {
    TwwTable& otra = &t == &d.TablaAsig ? d.TablaAsigEstruct : d.TablaAsig;
    const Marca marca = t.GetBookmark();
    // LeerFilaAsig is given just an ID while either table can be the source, so the one being
    // walked is named here before the reading starts.
    TablaActualTransferencia = &t;
    t.DisableControls();
    const bool abierta = otra.Active();
    otra.Close();
    leer(NumAsignaturas, CapAsignaturas, LeerFilaAsig);
    t.EnableControls();
    // TablaAsigEstruct is opened again even if it was closed before; TablaAsig only if it had been
    // open.
    if (abierta || &otra == &d.TablaAsigEstruct) otra.Open();
    ComprobarAsignaturas();
    if (&t == &d.TablaAsig) {
      t.GotoBookmark(marca);
      // The bookmark is restored first, then all three filter flags are cleared together and the
      // display is refreshed to match.
      if (filtrada) {
        FiltroAsignaturas.MenuMarco = FiltroAsignaturas.MenuPrincipal = FiltroAsignaturas.Boton = false;
        MostrarFiltroMarcoDatos();
      }
    } else {
      // This table goes to its first row instead of back to the bookmark.
      t.First();
    }
  } else if (&t == &d.TablaNomAsg) {
    const Marca marca = t.GetBookmark();
    leer(NumNombresAsig, CapNombresAsig, LeerFilaNomAsg);
    ComprobarNombresAsig();
    t.GotoBookmark(marca);
  } else if (&t == &d.TablaAsigProf) {
    const Marca marca = t.GetBookmark();
    leer(NumAsigProf, CapAsigProf, LeerFilaAsigProf);
    ComprobarAsigProf();
    t.GotoBookmark(marca);
  } else if (&t == &d.TablaAsigDepart && ServiciosMarcoDatos.LeerFilaAsigDepart) {
    // Reached only when the hook that reads a department row is set; without it the model keeps
    // its records as they were.
    const Marca marca = t.GetBookmark();
    leer(NumAsigDepart, CapAsigDepart, ServiciosMarcoDatos.LeerFilaAsigDepart);
    t.GotoBookmark(marca);
  }
}

// Selection takes precedence over the data's own colours, except in the focused cell and in column
// N. When no case applies, fondo and texto keep the values the caller passed in.
void TMarcoDatos::DBGridCalcCellColors(RejillaDatos* rejilla, const std::string& campo, int fila, bool,
                                       bool enfocada, QColor& fondo, QColor& texto) {
  if (!RejillaActual) return;
  if (RejillaActual->FilaSeleccionada(fila) && !enfocada && campo != "N") {
    fondo = QColor(0, 0, 255);
    texto = QColor(Qt::white);
    return;
  }
  const std::string valor = rejilla->TextoDeFila(fila, campo);
  if (campo == "ASIG" && NombresAsig) {
    const int i = BuscarNombreAsig(valor.c_str(), -1);
    if (i >= 0 && i < CapNombresAsig) {
      fondo = ColorDe(NombresAsig[i].COLORFONDO);
      texto = ColorDe(NombresAsig[i].COLORFUENT);
    }
  } else if ((campo == "NCON" || campo == "NCONFLEX") && !valor.empty() && Conexiones) {
    long n = 0;
    // Connections are numbered from 1 here, so 0, a number from CapConexiones up or text that
    // LeerNumero rejects leaves the default colours.
    if (transferencia::LeerNumero(valor, n) && n >= 1 && n < CapConexiones) {
      fondo = ColorDe(Conexiones[n].Color);
      texto = ColorDe(Conexiones[n].ColorTexto);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Row selection

namespace {

void HabilitarSeleccion(TMarcoDatos& m, bool hay) {
  for (const char* c : {"MCortar", "MCopiar", "MBorrar", "MEnviaraDepart"}) m.HabilitarComando(c, hay);
}

}  // namespace

// A plain click clears the selection, Ctrl toggles the clicked row and Shift extends the selection
// to it. The edit commands are then enabled or disabled according to what remains selected.
void TMarcoDatos::DBGridMouseDown(Qt::MouseButton boton, Qt::KeyboardModifiers teclas) {
  if (!RejillaActual || !TablaActual || !TablaActual->Active()) return;
  // Rows of this grid take no part in the selection, so its commands are switched off at once.
  if (TablaActual == &D().TablaAsigEstruct) {
    HabilitarSeleccion(*this, false);
    return;
  }
  TwwTable& t = *TablaActual;
  if (boton == Qt::LeftButton) {
    const bool ctrl = teclas & Qt::ControlModifier;
    const bool shift = teclas & Qt::ShiftModifier;
    if (ctrl) {
      const Marca actual = t.GetBookmark();
      bool seleccionada = false;
      // Bookmarks are compared by their record, since the selection holds its own copies.
      for (const Marca& m : RejillaActual->Seleccionadas()) seleccionada = seleccionada || m.registro == actual.registro;
      RejillaActual->SeleccionarActual(!seleccionada);
    } else if (!shift) {
      RejillaActual->LiberarSeleccion();
    } else if (t.CurrentRow() >= 0) {
      // Range selection by N from the selected rows towards the clicked one.
      const Marca clicada = t.GetBookmark();
      // Must be read before nDe moves the table away from the clicked row.
      const int n = t.FieldByName("N").AsInteger();
      std::vector<std::pair<int, Marca>> orden;
      // Going through the rows on the outside puts orden in table order, whatever order the rows
      // were selected in. Its front is therefore the topmost selected row and its back the lowest.
      for (int fila = 0; fila < t.RowCount(); ++fila) {
        const Marca m = t.BookmarkAt(fila);
        for (const Marca& s : RejillaActual->Seleccionadas())
          if (s.registro == m.registro) orden.emplace_back(fila, m);
      }
      // The walk below moves the current row many times. The bound controls are held still until
      // the clicked row is current again.
      t.DisableControls();
      // Leaves the table on the row it reads. SeleccionarActual relies on that, so nDe has to be
      // called before it in each round.
      auto nDe = [&t](int fila) {
        t.GoToRow(fila);
        return t.FieldByName("N").AsInteger();
      };
      if (orden.empty()) {
        RejillaActual->SeleccionarActual(true);
      } else if (nDe(orden.front().first) <= n) {
        // Downwards: with N 3 selected and N 7 clicked, rows 3, 4, 5, 6 and 7 are selected, and
        // the loop stops when np reaches 7.
        for (int p = orden.front().first; p < t.RowCount(); ++p) {
          const int np = nDe(p);
          RejillaActual->SeleccionarActual(true);
          if (np >= n) break;
        }
      } else if (nDe(orden.back().first) >= n) {
        // Upwards: with N 8 selected and N 5 clicked, rows 8, 7, 6 and 5 are selected, starting
        // from the lowest selected row.
        for (int p = orden.back().first; p >= 0; --p) {
          const int np = nDe(p);
          RejillaActual->SeleccionarActual(true);
          if (np <= n) break;
        }
      }
      t.GotoBookmark(clicada);
      t.EnableControls();
    }
  }
  if (!RejillaActual->Seleccionadas().empty()) RejillaActual->viewport()->update();
  OcultarColumnasOpcionales();
  HabilitarSeleccion(*this, !RejillaActual->Seleccionadas().empty());
}

// Keys can change the selection too, so the commands are matched to it again; without a current
// grid they are disabled.
void TMarcoDatos::DBGridKeyUp() {
  HabilitarSeleccion(*this, RejillaActual && !RejillaActual->Seleccionadas().empty());
}

// ---------------------------------------------------------------------------------------
// The lines grids of the entity and connection tabs

void TMarcoDatos::DBGridAsigEstructEnter() {
  // Comes first, so that the two commands enabled at the end are not switched off again.
  DesactivarMenusEdicion();
  if (TablaActual && TablaActual->Active() && TablaActual->IsEmpty()) {
    // The new row's event puts the table in the order of N, which stores a row being
    // inserted: put in it first, the row offered is kept only when typed into.
    if (TablaActual->IndexName() != "N") TablaActual->SetIndexName("N");
    TablaActual->Append();
  }
  if (RejillaActual) RejillaActual->IrACampo("EDIFICIO");
  HabilitarComando("MSuprimirLinea", true);
  HabilitarComando("MInsertar", true);
}

// The selection is dropped with the focus, and the commands that work on it go with it.
void TMarcoDatos::DBGridAsigEstructExit() {
  if (!RejillaActual) return;
  RejillaActual->LiberarSeleccion();
  for (const char* c : {"MPegar", "MCortar", "MCopiar", "MRecuperarLinea", "MEnviaraDepart"})
    HabilitarComando(c, false);
}

// ---------------------------------------------------------------------------------------
// Cell editors

namespace {

// The source is kept as a function rather than a table, so that opening or preparing the table can
// wait until the list is asked for.
plataforma::ListaColumna Consulta(std::function<Tabla*()> origen, const char* nombre, const char* componente) {
  plataforma::ListaColumna l;
  l.origen = std::move(origen);
  l.nombre = nombre;
  l.componente = componente;
  return l;
}

plataforma::ListaColumna Fija(std::vector<std::string> items, bool libre, const char* componente) {
  plataforma::ListaColumna l;
  l.fijos = std::move(items);
  l.libre = libre;
  l.componente = componente;
  return l;
}

// A list of the working tables, open.
std::function<Tabla*()> Lista(TwwTable& t) {
  // Captures the table by reference, so it must outlive every grid that holds the list.
  return [&t]() -> Tabla* {
    transferencia::Abrir(t);
    return &t;
  };
}

}  // namespace

// Gives the grids their lists, check boxes and spin editors. The stored lambdas capture the frame,
// which must live as long as the grids can call them.
void TMarcoDatos::EditoresRejillas() {
  TDataMod& d = D();
  auto nombres = [this] { return wwDBLookupComboDlgNomAsgEnter(); };
  const std::vector<std::string> niveles = {" ", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (RejillaDatos* g : {DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridAsig, DBGridConex}) {
    g->KeyPress = [](const std::string& campo, char& tecla) { DBGridAsigKeyPress(campo.c_str(), tecla); };
    g->FijarLista("ASIG", Consulta(nombres, "NOMBRE", "wwDBLookupComboDlgNomAsg"));
    g->FijarLista("GRUP", Consulta(Lista(d.TablaGrupList), "DESCRIP", "wwDBLookupComboDlgGrupos"));
    g->FijarLista("PROF", Consulta(Lista(d.TablaProfList), "NOMBRE", "wwDBLookupComboDlgProfes"));
    // One list per room column, AULA0 to AULA4; k = 2 serves AULA2 with the component
    // wwDBLookupComboDlgAulas02.
    for (int k = 0; k < 5; ++k) {
      const std::string componente = "wwDBLookupComboDlgAulas0" + std::to_string(k);
      g->FijarLista("AULA" + std::to_string(k), Consulta(Lista(d.TablaAulaList), "NOMBRE", componente.c_str()));
    }
    g->FijarLista("ACTIV", Consulta(
                               [this]() -> Tabla* {
                                 wwDBLookupComboDlgNomActivEnter();
                                 return &D().TablaNomAsgList;
                               },
                               "NOMBRE", "wwDBLookupComboDlgNomActiv"));
    g->FijarLista("TIPO", Fija({" ", "G", "B"}, false, "wwDBComboTipoHora"));
    g->FijarLista("NIVELCON", Fija(niveles, true, "wwDBComboBoxNivelCon"));
  }

  // The teacher–subject rows: the subject by the row's level and course, the teacher of
  // the column being edited.
  DBGridAsigDeProf->FijarLista("ASIG", Consulta(nombres, "NOMBRE", "wwDBLookupComboDlgNomAsg"));
  // Columns PR1 to PR10. The name is captured by value because pr ends with each round.
  for (int k = 1; k <= 10; ++k) {
    const std::string pr = "PR" + std::to_string(k);
    DBGridAsigDeProf->FijarLista(pr, Consulta(
                                         [this, pr]() -> Tabla* {
                                           const int columna = DBGridAsigDeProf->ColumnaDeCampo(pr);
                                           // The method is given the column one higher than
                                           // ColumnaDeCampo reports and answers with a field name.
                                           // If that isn't this column's, null is returned and no
                                           // teachers are offered.
                                           if (wwDBLookupComboDlgProfes2Enter(columna + 1, {}) != pr) return nullptr;
                                           transferencia::Abrir(D().TablaProfList);
                                           return &D().TablaProfList;
                                         },
                                         "NOMBRE", "wwDBLookupComboDlgProfes2"));
  }

  // The check box and spin editor columns their tables name ("CheckBox;<true>;<false>",
  // "SpinEdit", with the editor's component name).
  for (RejillaDatos* g : {DBGridNomAsg, DBGridAsigDepart}) {
    auto* t = static_cast<TwwTable*>(g->DataSource());
    if (!t) continue;
    // Maps each spin column to its editor's component name, empty when the table gives none.
    // CrearEditor captures a copy, as this map ends with the round.
    std::map<std::string, std::string> giratorios;
    for (const auto& [campo, control] : t->Controles) {
      // For "CheckBox;S;N", a is 8 and b is 10, giving "S" when checked and "N" when not. Without
      // a semicolon a is npos, a + 1 wraps to 0 and b is npos as well, so the check box case is
      // not taken.
      const auto a = control.find(';'), b = control.find(';', a + 1);
      if (control.rfind("CheckBox;", 0) == 0 && b != std::string::npos)
        g->FijarCasilla(campo, control.substr(a + 1, b - a - 1), control.substr(b + 1));
      else if (control == "SpinEdit")
        giratorios[campo] = t->Editores.count(campo) ? t->Editores.at(campo) : std::string();
    }
    if (giratorios.empty()) continue;
    // A small number edited with the arrows or typed; a weight is a byte of its record.
    g->CrearEditor = [giratorios](const std::string& campo, QWidget* padre) -> QWidget* {
      const auto i = giratorios.find(campo);
      // Null marks a column that has no spin editor.
      if (i == giratorios.end()) return nullptr;
      // padre owns the editor and deletes it with itself.
      auto* editor = new QSpinBox(padre);
      editor->setObjectName(QString::fromLatin1(i->second.c_str()));
      editor->setRange(0, 255);
      editor->setFrame(false);
      return editor;
    };
  }

  // The detail panels: the teacher's department, the group's tutor.
  plataforma::ListaColumna departamentos = Consulta(Lista(d.TablaDepart), "", "wwDBLookupDepartProf");
  departamentos.codigo = "DEP";
  // The list is moved in, so departamentos must not be used after this.
  wwDBLookupDepartProf->FijarLista(std::move(departamentos));
  wwDBLookupTutor->FijarLista(Consulta(Lista(d.TablaProfList), "NOMBRE", "wwDBLookupTutor"));
}
