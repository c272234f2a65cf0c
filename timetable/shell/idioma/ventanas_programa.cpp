/*
 * Builds the sections of the language file from two sources: the captions of the windows and the
 * texts found in the code. CrearVentanasTraducibles makes the windows, and SeccionesVentanas reads
 * the captions of each into the section its object name leads to. SeccionesCodigo does the same
 * for the result of the source scan and needs no window. Both paths add their texts through the
 * same two helpers, so sections and keys are matched without regard to case and the first text met
 * for a key stays.
 */
#include "timetable/shell/idioma/ventanas_programa.h"

#include <algorithm>

#include "platform/texto.h"
#include "timetable/dataentry/gui/buscar.h"
#include "timetable/dataentry/gui/color.h"
#include "timetable/departments/gui/anadirgrupo.h"
#include "timetable/departments/gui/anadirprofes.h"
#include "timetable/departments/gui/pestana_depart.h"
#include "timetable/departments/gui/planti.h"
#include "timetable/dataentry/gui/colornomasg.h"
#include "timetable/dataentry/gui/districonex.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/gui/paragen.h"
#include "timetable/dataentry/gui/pref.h"
#include "timetable/generation/gui/asistente_generar.h"
#include "timetable/generation/gui/cambios.h"
#include "timetable/generation/gui/confgen2.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/generation/gui/inciden.h"
#include "timetable/interchange/gui/asistentes.h"
#include "timetable/printing/gui/confimp.h"
#include "timetable/printing/gui/selecasig.h"
#include "timetable/printing/gui/celda.h"
#include "timetable/printing/gui/selecimp.h"
#include "timetable/shell/gui/acercade.h"
#include "timetable/shell/gui/asistente_entrar_datos.h"
#include "timetable/shell/gui/asistente_fusion.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/cambioidioma2.h"
#include "timetable/shell/gui/formestados.h"
#include "timetable/shell/gui/respaldo.h"
#include "timetable/shell/gui/servicios_datos.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/shell/ventanas/cambioidioma.h"
#include "timetable/shell/ventanas/modifestruct.h"
#include "timetable/solution/gui/selecclip.h"
#include "timetable/solution/gui/edicion_gui.h"
#include "timetable/solution/gui/editor_sesion.h"
#include "timetable/solution/gui/buscar_sesion.h"
#include "timetable/solution/gui/info_sesion.h"
#include "timetable/solution/gui/marco_soluc.h"

// The windows get principal as owner and are also held by the returned vector, so the vector has
// to be destroyed while principal still lives. TFormCambioIdioma, for one, hands it to QDialog as
// parent: were principal deleted first, Qt would delete that child and the vector would delete it
// again. The program that writes the files keeps the vector in an inner block for this.
std::vector<std::unique_ptr<QWidget>> CrearVentanasTraducibles(QWidget* principal) {
  std::vector<std::unique_ptr<QWidget>> ventanas;
  ventanas.emplace_back(new TFormParaGen(principal));
  ventanas.emplace_back(new TFormModifEstructHorario(principal));
  ventanas.emplace_back(new TFormCambioIdioma(principal));
  ventanas.emplace_back(new TFormAsistenteFundirHorarios(principal));
  // The data entry assistant takes a TMainForm and not a plain QWidget. With another kind of
  // principal the cast gives null and the window is left out, so its section is missing from the
  // result.
  if (auto* p = qobject_cast<TMainForm*>(principal)) ventanas.emplace_back(new TFormAsistenteEntrarDatos(p));
  ventanas.emplace_back(new TFormEstados(principal));
  ventanas.emplace_back(new TFormAcercade(principal));
  ventanas.emplace_back(new TFormRespaldo(principal));
  ventanas.emplace_back(new TFormCambioIdioma2(principal));
  ConectarDepartamentosDatos();  // the department tab's panel comes with the data frame
  ventanas.emplace_back(new TMarcoDatos(principal));  // before the solution frame, which holds the entity tables
  // The frame docks the tool window of its first tab into the main window: freed, so that
  // the main window's section holds the main window's own components only.
  if (ServiciosMarcoDatos.LiberarVentanasLaterales) ServiciosMarcoDatos.LiberarVentanasLaterales();
  ventanas.emplace_back(new TMarcoSoluc(principal));
  ventanas.emplace_back(new TFormBuscarDepart(principal));
  ventanas.emplace_back(new TMarcoPlanti(principal));
  ventanas.emplace_back(new TFormAnadirProfes(principal));
  ventanas.emplace_back(new TFormAnadirAulas(principal));
  ventanas.emplace_back(new TFormAnadirGrupo(principal));
  ventanas.emplace_back(new TFormSelecAula(principal));
  ventanas.emplace_back(new TFormEditarSesion1(principal));
  ventanas.emplace_back(new TFormInfoSesion(principal));
  ventanas.emplace_back(new TFormBuscarSesion(principal));
  ventanas.emplace_back(new TFormPermutar(principal));
  ventanas.emplace_back(new TFormIntercambiar(principal));
  ventanas.emplace_back(new TFormConfGenAv2(principal));
  ventanas.emplace_back(new TFormIncidencias(principal));
  ventanas.emplace_back(new TFormPref(principal));
  ventanas.emplace_back(new TFormColorNomAsg(principal));
  ventanas.emplace_back(new TFormDistriConex(principal));
  ventanas.emplace_back(new TFormBuscar(principal));
  ventanas.emplace_back(new TFormColor(principal));
  ventanas.emplace_back(new TFormGenerar(principal));
  ventanas.emplace_back(new TFormAsistenteGenerar(principal));
  ventanas.emplace_back(new TFormVerCambios(principal));
  // This window and the next depend on a second argument, and one of each is made. The captions
  // collected are therefore those their constructors leave for these values, and they have to
  // serve the other views too.
  ventanas.emplace_back(new TFormSelecImprimir(principal, kVistaProfesor));
  ventanas.emplace_back(new TFormConfCelda(principal, 2));
  ventanas.emplace_back(new TFormSelecClip(principal));
  ventanas.emplace_back(new TFormConfImp(principal));
  ventanas.emplace_back(new TFormSelecAsig(principal));
  ventanas.emplace_back(new TFormAsistenteImportarDatos(principal));
  ventanas.emplace_back(new TFormAsistenteExportar(principal));
  return ventanas;
}

namespace {

// Finds the section or appends it, under the spelling first met: after "Menu", a request for
// "menu" gives the same one. Appending can move the vector's elements, so the reference is good
// only until the next call; both callers finish with it before that.
TSeccionIdioma& Seccion(std::vector<TSeccionIdioma>& secciones, const std::string& nombre) {
  for (TSeccionIdioma& s : secciones)
    if (plataforma::IgualesSinCaso(s.nombre, nombre)) return s;
  return secciones.emplace_back(TSeccionIdioma{nombre, {}});
}

// The first text of a key wins and later ones are dropped without notice, so the order in which
// callers add decides the result. With MSalir present, a later "msalir" changes nothing.
void AgregarSinRepetir(TSeccionIdioma& seccion, const std::string& clave, const std::string& texto) {
  for (const auto& t : seccion.textos)
    if (plataforma::IgualesSinCaso(t.first, clave)) return;
  seccion.textos.emplace_back(clave, texto);
}

}  // namespace

std::vector<TSeccionIdioma> SeccionesVentanas(QWidget* principal,
                                              const std::vector<std::unique_ptr<QWidget>>& ventanas) {
  std::vector<TSeccionIdioma> secciones;
  // The main window goes first so that its section is at index 0, and so that its text stays where
  // a later window shares both section and key.
  std::vector<QWidget*> todas{principal};
  for (const auto& v : ventanas) todas.push_back(v.get());
  for (QWidget* v : todas) {
    // The object name picks the section, so a window has to set it in its constructor. Windows
    // whose names lead to the same section are merged into it.
    TSeccionIdioma& seccion = Seccion(secciones, SeccionFormulario(plataforma::ACp1252(v->objectName())));
    for (const auto& [clave, texto] : TextosFormulario(v)) AgregarSinRepetir(seccion, clave, texto);
  }
  return secciones;
}

std::vector<TSeccionIdioma> SeccionesCodigo(const TExamenCodigo& examen) {
  // "Otros" is put in before the loop so that index 0 is that section even when the scan found
  // nothing or met a text of another section first. The sort below counts on it.
  std::vector<TSeccionIdioma> secciones{{"Otros", {}}};
  for (const TTextoCodigo& t : examen.textos) AgregarSinRepetir(Seccion(secciones, t.seccion), t.clave, t.defecto);
  // Only "Otros" is sorted; the other sections keep the order in which the code was read. SUno,
  // SDos, SAtencion come out as SAtencion, SDos, SUno. Sorting comes after the loop because
  // AgregarSinRepetir appends at the end.
  std::sort(secciones[0].textos.begin(), secciones[0].textos.end(), [](const auto& a, const auto& b) {
    return plataforma::CompararSinCaso(a.first, b.first) < 0;
  });
  return secciones;
}
