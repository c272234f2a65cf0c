/*
 * Folds subject lines into the planning records one by one: a line whose subject, level, course
 * and sessions match a record adds its group there, and otherwise it opens the first free record.
 * The records are not cleared beforehand, so lines are merged with the plan already in memory and
 * repeating a run does not count a group twice. The table is rewritten at the end from the
 * resulting array.
 */
#include "timetable/departments/reconstruir.h"

#include <algorithm>

#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/departments/planificacion.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/tables/modulo.h"

using namespace transferencia;

namespace {

constexpr int kSlots = 10;

// The department shown in the tab: DEP of the current row of Depart.dbf.
std::string DepartamentoMostrado() {
  if (!DataMod) return {};
  TwwTable& t = DataMod->TablaDepart;
  Abrir(t);
  return t.IsEmpty() ? std::string() : Campo(t, "DEP");
}

// Needs a field that already holds a letter, as the comma comes first: "A" and B give "A,B".
template <std::size_t N>
void Anadir(char (&campo)[N], char letra) {
  Copiar(campo, Texto(campo) + "," + std::string(1, letra));
}

void NuevoRegistro(int i, const TAsignatura& a, const TEntidad& grupo, const std::string& departamento) {
  TAsigDepart& r = AsigDeparts[i];
  VaciarAsigDepart(r);
  const std::string letra(1, grupo.G.GRUPO[0]);
  r.Indice = i;
  LineaAsigDepart[i] = i;
  r.MARCA = 0;
  Copiar(r.DEPART, departamento);
  Copiar(r.ASIG, Texto(a.ASIG));
  r.NombreAsig = a.NombreAsig;
  Copiar(r.NIVEL, Texto(grupo.G.NIVEL));
  Copiar(r.CURSO, Texto(grupo.G.CURSO));
  Copiar(r.NHORAS, Texto(a.NHORAS));
  Copiar(r.SESI, Texto(a.SESI));
  r.TIPO = a.TIPO;
  r.NGRUPOS = 1;
  // LeerHoras counts half hours, so halving gives whole hours: "5" is read as 10 and adds 5.
  r.THORAS = LeerHoras(a.NHORAS) / 2;
  Copiar(r.GRUPOS, letra);
  Copiar(r.PR[0], Texto(a.PROF));
  r.Profesores[0] = a.Profesor;
  r.NGR[0] = 1;
  Copiar(r.GR[0], letra);
}

void SumarGrupo(TAsigDepart& r, const TAsignatura& a, char letra) {
  ++r.NGRUPOS;
  Anadir(r.GRUPOS, letra);
  r.THORAS += LeerHoras(a.NHORAS) / 2;
  // A teacher already in the record gets the letter in the same slot; a new one takes the first
  // empty slot. T1 with A and B and then T2 with C give "A,B" with 2 groups and "C" with 1.
  for (int k = 0; k < kSlots; ++k)
    if (r.Profesores[k] == a.Profesor) {
      Anadir(r.GR[k], letra);
      ++r.NGR[k];
      return;
    }
  for (int k = 0; k < kSlots; ++k)
    if (r.Profesores[k] == kNinguno) {
      Copiar(r.PR[k], Texto(a.PROF));
      r.Profesores[k] = a.Profesor;
      Copiar(r.GR[k], std::string(1, letra));
      r.NGR[k] = 1;
      return;
    }
}

}  // namespace

void ReconstruirLineasDepart(const std::string& departamento, const std::vector<int>& seleccion) {
  const bool enviar = !departamento.empty();
  const std::string filtro = enviar ? std::string() : DepartamentoMostrado();
  NumAsigDepart = 0;
  for (int i = 0; i < NumAsignaturas; ++i) {
    const TAsignatura* a = ObtenerAsignatura(i);
    // kVarios and kNinguno lie above the real indices, so one comparison turns away lines with
    // several groups and lines with none.
    if (!a || a->Indice >= CapAsignaturas || a->NombreAsig == kNinguno || a->Grupo >= kVarios) continue;
    std::string destino = departamento;
    if (enviar) {
      if (std::find(seleccion.begin(), seleccion.end(), i) == seleccion.end()) continue;
    } else {
      // The index is used on FichasProfesores next, so it must be a real teacher. Send mode has
      // its department given and lets a "*" line through.
      if (a->Profesor >= kVarios) continue;
      destino = Texto(FichasProfesores[a->Profesor].DEPART);
      // With no department shown the filter is empty, and lines of every department go in.
      if (!filtro.empty() && destino != filtro) continue;
    }
    const TEntidad& grupo = FichasGrupos[a->Grupo];
    const std::string asig = Texto(a->ASIG), sesi = Texto(a->SESI);
    const std::string nivel = Texto(grupo.G.NIVEL), curso = Texto(grupo.G.CURSO);
    const char letra = grupo.G.GRUPO[0];
    int igual = -1, libre = -1;
    // The search goes on past a free record because a match may lie behind it; libre keeps the
    // first free one.
    for (int j = 0; j < CapAsigDepart && igual < 0; ++j) {
      const TAsigDepart& r = AsigDeparts[j];
      if (r.Indice == kNinguno) {
        if (libre < 0) libre = j;
      } else if (Texto(r.ASIG) == asig && Texto(r.NIVEL) == nivel && Texto(r.CURSO) == curso &&
                 Texto(r.SESI) == sesi) {
        igual = j;
      }
    }
    if (igual < 0) {
      if (libre >= 0) NuevoRegistro(libre, *a, grupo, destino);
    } else if (Texto(AsigDeparts[igual].GRUPOS).find(letra) == std::string::npos) {
      // Reached only for a letter not yet in GRUPOS, which is what makes a second run harmless to
      // the counts.
      SumarGrupo(AsigDeparts[igual], *a, letra);
    }
  }
  // Must come before the table is written, since the writing stops at NumAsigDepart. The whole
  // array is checked because records from before this run count too.
  for (int j = 0; j < CapAsigDepart; ++j)
    if (AsigDeparts[j].Indice != kNinguno) NumAsigDepart = j + 1;
  EscribirTablaAsigDepart();
}
