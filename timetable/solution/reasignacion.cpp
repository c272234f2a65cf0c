/*
 * Turns the texts of the three boxes into reassignments of a held session and of related sessions
 * in its chain. AplicarReasignacion lists the chain once, and Reasignar then treats teacher, group
 * and room with the same steps: clear the held session's own reassignment, look up the code, ask
 * about clashes, write. The order matters, because the room step relies on the teacher just
 * assigned. Results go straight into Sesiones, so a No in a later step does not undo an earlier
 * one.
 */
#include "timetable/solution/reasignacion.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/dialogos.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/solution/edicion.h"

namespace {

// Indices outside the array, such as the -1 that callers pass for no entity, show as "----".
std::string CodigoDe(const TEntidad* fichas, int capacidad, int i) {
  if (i < 0 || i >= capacidad) return "----";
  return std::string(fichas[i].ABREV, strnlen(fichas[i].ABREV, sizeof fichas[i].ABREV));
}

std::string AsignaturaDe(const TSesion& x) {
  if (x.NombreAsig < 0 || x.NombreAsig >= CapNombresAsig) return "----";
  const TNombreAsig& n = NombresAsig[x.NombreAsig];
  return std::string(n.ABREV, strnlen(n.ABREV, sizeof n.ABREV));
}

// The group and the teacher a question names for another session of the chain.
std::string GrupoTexto(const TSesion& x) {
  // A reassigned group hides the session's own; when neither is a real group the text is "----".
  const int g = x.GrupoReasignado < kVarios ? x.GrupoReasignado : x.Grupo;
  return CodigoDe(FichasGrupos, CapGrupos, g < kVarios ? g : -1);
}
std::string ProfesorTexto(const TSesion& x) {
  // The chosen teacher counts only while the session's own is kVarios.
  int p = -1;
  if (x.ProfesorReasignado < kVarios) p = x.ProfesorReasignado;
  else if (x.Profesor == kVarios && x.ProfesorElegido < kVarios) p = x.ProfesorElegido;
  else if (x.Profesor < kVarios) p = x.Profesor;
  return CodigoDe(FichasProfesores, CapProfesores, p);
}

// Reassigned, else own, else chosen teacher, each only below 29998; 29999 none.
int ProfesorDeAula(const TSesion& x) {
  for (int p : {x.ProfesorReasignado, x.Profesor, x.ProfesorElegido})
    if (p >= 0 && p < kVarios) return p;
  return kNinguno;
}

// A list of indices lets Reasignar pass over the chain several times, first to ask and then to
// write.
std::vector<int> Cadena(int s) {
  std::vector<int> miembros;
  RecorrerCadena(s, [&](int j) {
    miembros.push_back(j);
    return true;
  });
  return miembros;
}

bool Aceptar(const char* clave, const char* defecto, const std::string& a, const std::string& b,
             const std::string& c = {}) {
  // The pattern needs its own buffer because the finished question is written into TextoMensaje.
  // Patterns with two places simply ignore the third argument.
  char formato[kLongitudMensaje];
  TextoIdioma(clave, defecto, formato);
  std::snprintf(TextoMensaje, sizeof TextoMensaje, formato, a.c_str(), b.c_str(), c.c_str());
  return plataforma::MostrarMensaje(TextoMensaje, TituloAdvertencia, plataforma::Icono::Pregunta,
                                    plataforma::Botones::SiNo) == plataforma::RespuestaSi;
}

// The multi-unit rule: the units of the held session's block.
bool MismoBloque(const TSesion& x, const TSesion& retenida) {
  // Without the kNinguno tests, sessions that have no block number would all count as one block.
  return x.Asignatura != kNinguno && retenida.IdSesion != kNinguno && x.IdSesion == retenida.IdSesion;
}

int Buscar(TEntidad* fichas, int* cuenta, const std::string& codigo) {
  // The count must be that of the same list as fichas, so it is set before every search.
  CuentaBusqueda = cuenta;
  return BuscarEntidad(fichas, codigo.c_str(), -1);
}

bool Reasignar(int s, const std::vector<int>& cadena, const TTextosReasignacion& t) {
  TSesion& retenida = Sesiones[s];
  // Teacher.
  retenida.ProfesorReasignado = kNinguno;
  // A text equal to the label asks for no reassignment, so the clearing above is already the whole
  // result.
  if (t.profesor != t.etiquetaProfesor) {
    const int nuevo = Buscar(FichasProfesores, &NumProfesores, t.profesor);
    // This pass only asks and the next one writes, so a No leaves the other sessions' teachers
    // untouched. Members already reassigned to the new teacher raise no question, nor does a code
    // that gives no real entity.
    for (int j : cadena) {
      const TSesion& x = Sesiones[j];
      if (j == s || !EsMiembroReal(x) || nuevo >= kVarios || x.ProfesorReasignado == nuevo) continue;
      if ((x.Profesor == nuevo || x.ProfesorElegido == nuevo) &&
          !Aceptar("SProfReasig", "El profesor reasignado tiene %s del grupo %s en esa misma sesión.\n ¿Efectuar el cambio?.",
                   AsignaturaDe(x), GrupoTexto(x)))
        return false;
    }
    // The other units of the block follow the held session; the rest of the chain keeps its
    // teachers.
    for (int j : cadena)
      if (MismoBloque(Sesiones[j], retenida)) Sesiones[j].ProfesorReasignado = nuevo;
    retenida.ProfesorReasignado = nuevo;
    SolucionModificada = 1;
  }
  // Group.
  retenida.GrupoReasignado = kNinguno;
  if (t.grupo != t.etiquetaGrupo) {
    const int nuevo = Buscar(FichasGrupos, &NumGrupos, t.grupo);
    for (int j : cadena) {
      const TSesion& x = Sesiones[j];
      if (j == s || !EsMiembroReal(x) || nuevo >= kVarios || x.GrupoReasignado == nuevo) continue;
      // Unlike teachers and rooms, only the session's own group is compared here.
      if (x.Grupo == nuevo &&
          !Aceptar("SGrupReasig", "El grupo reasignado tiene %s del profesor %s en esa misma sesión.\n ¿Efectuar el cambio?.",
                   AsignaturaDe(x), ProfesorTexto(x)))
        return false;
    }
    for (int j : cadena)
      if (MismoBloque(Sesiones[j], retenida)) Sesiones[j].GrupoReasignado = nuevo;
    retenida.GrupoReasignado = nuevo;
    SolucionModificada = 1;
  }
  // Room: also the units of the chain taught by the held session's teacher.
  retenida.AulaReasignada = kNinguno;
  if (t.aula != t.etiquetaAula) {
    const int nuevo = Buscar(FichasAulas, &NumAulas, t.aula);
    for (int j : cadena) {
      const TSesion& x = Sesiones[j];
      if (j == s || !EsMiembroReal(x) || nuevo >= kVarios || x.AulaReasignada == nuevo) continue;
      if ((x.Aula == nuevo || x.AulaElegida == nuevo) &&
          !Aceptar("SAulaReasig",
                   "El aula reasignada tiene %s del profesor %s grupo %s en esa misma sesión.\n ¿Efectuar el cambio?.",
                   AsignaturaDe(x), ProfesorTexto(x), GrupoTexto(x)))
        return false;
    }
    // Read after the teacher step, so a teacher assigned in the same call already counts.
    const int profesor = ProfesorDeAula(retenida);
    for (int j : cadena) {
      TSesion& x = Sesiones[j];
      if (x.Asignatura == kNinguno) continue;
      // If the held session now has teacher 12, the chain's units whose effective teacher is 12
      // move to the room too. The kNinguno test keeps sessions without a teacher from matching
      // each other.
      if ((profesor != kNinguno && ProfesorDeAula(x) == profesor) || MismoBloque(x, retenida)) x.AulaReasignada = nuevo;
    }
    retenida.AulaReasignada = nuevo;
    SolucionModificada = 1;
  }
  return true;
}

}  // namespace

bool AplicarReasignacion(int s, const TTextosReasignacion& textos) {
  bool hecha = true;
  // An invalid session changes nothing and still reports true, since no question was refused.
  if (SesionValida(s)) hecha = Reasignar(s, Cadena(s), textos);
  if (std::strcmp(SesionDescrita.Duracion, ".") == 0) SesionDescrita.Duracion[0] = '\0';
  return hecha;
}
