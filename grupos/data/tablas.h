// The tables of a Grupos data folder, the database alias "Grupos" that points at the
// current one, and the course and group keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/dbase.h"

inline constexpr const char* AliasGrupos = "Grupos";

struct TLayoutTabla {
  std::string nombre;  // the file name without extension
  std::vector<plataforma::DefCampo> campos;
  std::vector<plataforma::DefIndice> indices;
  bool trabajo = false;  // a work table, recreated empty with every selection
};

// The twelve tables in the order they are created: NomAsg, cursos, grupos, prof, aulas,
// asigcur, alum, tipos, tipos2, tipgrup, tipgrup2, conex.
const std::vector<TLayoutTabla>& TablasCarpeta();
const TLayoutTabla& LayoutTabla(std::string_view nombre);  // found without regard to case

// Points the alias at a folder.
void AbrirAliasGrupos(std::string_view carpeta);

// Creates the data tables missing from the folder (rebuilding a lost index of one that is
// there) and recreates the work tables empty. The alias must point at the folder.
void CrearTablasCarpeta(const std::string& carpeta);

// True when the folder holds <tabla>.<extension> (found without regard to case).
bool ExisteEnCarpeta(const std::string& carpeta, std::string_view tabla, std::string_view extension);

// Adds the index tags GRUPO and OPCION to alum when it lacks them; the rows stay as they are.
// Nothing happens when the folder has no alum table.
void AsegurarIndicesAlum(const std::string& carpeta);

// The course key TURNO + NIVEL + CURSO and the group key TNC + GRUPO.
inline std::string ClaveTNC(std::string_view turno, std::string_view nivel, std::string_view curso) {
  return std::string(turno) + std::string(nivel) + std::string(curso);
}

// A table of the current data folder opened through the alias, with short field access.
class TTablaGrupos : public plataforma::Tabla {
 public:
  explicit TTablaGrupos(const char* nombre, const char* indice = "", bool abrir = true);
  std::string Txt(std::string_view campo) { return FieldByName(campo).AsString(); }
  int Ent(std::string_view campo) { return FieldByName(campo).AsInteger(); }
  bool Log(std::string_view campo) { return FieldByName(campo).AsBoolean(); }
  void Poner(std::string_view campo, std::string_view valor) { FieldByName(campo).SetAsString(valor); }
  void Poner(std::string_view campo, int valor) { FieldByName(campo).SetAsInteger(valor); }
  void PonerLogico(std::string_view campo, bool valor) { FieldByName(campo).SetAsBoolean(valor); }
  // Restricts the view to one course: TNC = tnc.
  void FiltrarCurso(const std::string& tnc);
};

// The name of a numbered field: Campo("ASIG", 3) is "ASIG3".
std::string Campo(const char* base, int k);

// A text without any blank.
std::string SinBlancos(const std::string& texto);
// A text filled with blanks up to ancho characters.
std::string Rellenar(std::string texto, std::size_t ancho);
