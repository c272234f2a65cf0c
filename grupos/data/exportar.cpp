#include "grupos/data/exportar.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "grupos/data/tablas.h"
#include "platform/rutas.h"
#include "shared/archivos.h"
#include "shared/tablas_intercambio.h"

namespace {

// An interchange table being updated.
class TDestino : public plataforma::Tabla {
 public:
  explicit TDestino(const char* nombre) : Tabla(CarpetaIntercambio, nombre) { Open(); }
  std::string Txt(const char* campo) { return FieldByName(campo).AsString(); }
  void Poner(const std::string& campo, const std::string& valor) { FieldByName(campo).SetAsString(valor); }

  // Goes to the first row, from the first one, for which igual holds and edits it; or
  // appends a row when there is none. True when a row was found.
  bool EditarOAgregar(const std::function<bool()>& igual) {
    for (First(); !Eof(); Next())
      if (igual()) {
        Edit();
        return true;
      }
    Append();
    return false;
  }
};

// The fields that name a unit in GRUPOST and in grupos.
constexpr const char* kCamposUnidad[] = {"TURNO", "NIVEL", "CURSO", "GRUPO"};

bool Existe(const char* archivo) {
  return plataforma::ExisteArchivo(plataforma::UnirRuta(CarpetaIntercambio, archivo));
}

// Updates a table keyed on ABREV with the same fields from a Grupos table.
void ActualizarPorAbrev(const char* origen, const char* destino, std::initializer_list<const char*> campos) {
  TTablaGrupos o(origen);
  TDestino d(destino);
  for (o.First(); !o.Eof(); o.Next()) {
    const std::string abrev = o.Txt("ABREV");
    if (!d.EditarOAgregar([&] { return d.Txt("ABREV") == abrev; })) d.Poner("ABREV", abrev);
    for (const char* c : campos) d.Poner(c, o.Txt(c));
    d.Post();
  }
}

}  // namespace

void ReconstruirGrupos() {
  TTablaGrupos tipgrup("tipgrup", "TNCG");
  TTablaGrupos grupos("grupos", "TNCG");
  TTablaGrupos cursos("cursos", "TNC");
  while (!grupos.IsEmpty()) {
    grupos.First();
    grupos.Delete();
  }
  int n = 0;
  for (tipgrup.First(); !tipgrup.Eof(); tipgrup.Next()) {
    const std::string tncg = tipgrup.Txt("TNCG");
    if (grupos.FindKey({tncg})) continue;
    if (!cursos.FindKey({tipgrup.Txt("TNC")})) continue;
    grupos.Append();
    grupos.Poner("N", ++n);
    grupos.Poner("ABREV", cursos.Txt("ABREV") + tipgrup.Txt("GRUPO"));
    for (const char* c : {"TURNO", "NIVEL", "CURSO"}) grupos.Poner(c, cursos.Txt(c));
    grupos.Poner("GRUPO", tipgrup.Txt("GRUPO"));
    grupos.Poner("TNC", tipgrup.Txt("TNC"));
    grupos.Poner("TNCG", tncg);
    grupos.Post();
  }
}

void ReconstruirConexiones(const char* tiposEnGrupos) {
  TTablaGrupos conex("conex");
  while (!conex.IsEmpty()) {
    conex.First();
    conex.Delete();
  }
  TTablaGrupos tipgrup(tiposEnGrupos);
  for (tipgrup.First(); !tipgrup.Eof(); tipgrup.Next()) {
    bool cambiada = false;
    for (int k = 1; k <= 20; ++k) {
      const std::string asig = tipgrup.Txt(Campo("ASIG", k));
      if (asig.empty()) continue;
      const std::string con = SinBlancos(tipgrup.Txt(Campo("CON", k)));
      const std::string div = SinBlancos(tipgrup.Txt(Campo("DIV", k)));
      if (con.empty() && div.empty()) continue;
      conex.Append();
      conex.Poner("TNC", tipgrup.Txt("TNC"));
      conex.Poner("TNCCON", tipgrup.Txt("TNC") + con);
      conex.Poner("GRUPO", tipgrup.Txt("GRUPO"));
      conex.Poner("ASIGDIV", Rellenar(asig, 4) + "." + div);
      conex.Poner("CON", con);
      conex.Poner("NALUM1", tipgrup.Ent("NALUM"));
      conex.Poner("NALUM2", tipgrup.Ent("NALUM"));
      conex.Post();
      if (con != tipgrup.Txt(Campo("CON", k))) {
        if (!cambiada) tipgrup.Edit();
        cambiada = true;
        tipgrup.Poner(Campo("CON", k), con);
      }
    }
    if (cambiada) tipgrup.Post();
  }
}

std::string ExportarIntercambio(const std::string& carpeta) {
  ReconstruirGrupos();

  if (Existe("AsigNomt.DBF")) {
    TTablaGrupos nomasg("nomasg");
    TDestino asignomt("ASIGNOMT");
    for (nomasg.First(); !nomasg.Eof(); nomasg.Next()) {
      const std::string abrev = nomasg.Txt("ABREV");
      if (!asignomt.EditarOAgregar([&] { return asignomt.Txt("COD") == abrev; })) asignomt.Poner("COD", abrev);
      asignomt.Poner("NOMBRE", nomasg.Txt("NOMBRE"));
      asignomt.Poner("CODLARGO", nomasg.Txt("ABREV8"));
      asignomt.Post();
    }
  }

  if (Existe("ASIGCURt.DBF") && Existe("CURSOSt.DBF")) {
    TTablaGrupos cursos("cursos");
    TTablaGrupos asigcur("asigcur");
    TDestino cursost("CURSOST");
    TDestino asigcurt("ASIGCURT");
    for (cursos.First(); !cursos.Eof(); cursos.Next()) {
      const std::string abrev = cursos.Txt("ABREV");
      if (!cursost.EditarOAgregar([&] { return cursost.Txt("ABREV") == abrev; })) cursost.Poner("ABREV", abrev);
      for (const char* c : {"TURNO", "NIVEL", "CURSO"}) cursost.Poner(c, cursos.Txt(c));
      cursost.Post();
      const std::string nivel = cursost.Txt("NIVEL"), curso = cursost.Txt("CURSO");
      const std::string tnc = ClaveTNC(cursost.Txt("TURNO"), nivel, curso);
      for (asigcur.First(); !asigcur.Eof(); asigcur.Next()) {
        if (asigcur.Txt("TNC") != tnc) continue;
        const std::string asig = asigcur.Txt("ASIG");
        if (!asigcurt.EditarOAgregar([&] {
              return asigcurt.Txt("NIVEL") == nivel && asigcurt.Txt("CURSO") == curso && asigcurt.Txt("ASIG") == asig;
            })) {
          asigcurt.Poner("NIVEL", nivel);
          asigcurt.Poner("CURSO", curso);
          asigcurt.Poner("ASIG", asig);
        }
        asigcurt.FieldByName("HORAS").SetAsFloat(asigcur.FieldByName("HORAS").AsFloat());
        asigcurt.Post();
      }
    }
  }

  if (Existe("GRUPOST.DBF")) {
    TTablaGrupos grupos("grupos");
    TDestino grupost("GRUPOST");
    // GRUPOST is rebuilt, one row per group, but a unit the converter wrote keeps the rest of
    // its row (its keys, description and school-day plan, which the converter's result and
    // Tempox read); the unit is found by shift, level, course and group, as Tempox's import
    // of the organiser finds it.
    struct TUnidad {
      std::string clave;
      std::vector<plataforma::Valor> valores;
      bool usada = false;
    };
    const auto claveUnidad = [](auto& t) {
      std::string clave;
      for (const char* c : kCamposUnidad) clave += t.Txt(c) + '\t';
      return clave;
    };
    std::vector<TUnidad> unidades;
    for (grupost.First(); !grupost.Eof(); grupost.Next()) {
      TUnidad& u = unidades.emplace_back(TUnidad{claveUnidad(grupost), {}});
      for (int i = 0; i < grupost.FieldCount(); ++i) u.valores.push_back(grupost.Fields(i).Value());
    }
    while (!grupost.IsEmpty()) {
      grupost.First();
      grupost.Delete();
    }
    for (grupos.First(); !grupos.Eof(); grupos.Next()) {
      grupost.Append();
      const std::string clave = claveUnidad(grupos);
      auto u = std::find_if(unidades.begin(), unidades.end(),
                            [&clave](const TUnidad& u) { return !u.usada && u.clave == clave; });
      if (u != unidades.end()) {
        u->usada = true;
        for (int i = 0; i < grupost.FieldCount(); ++i) grupost.Fields(i).SetValue(u->valores[i]);
      }
      for (const char* c : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}) grupost.Poner(c, grupos.Txt(c));
      grupost.Post();
    }
  }

  if (Existe("PROFT.DBF")) ActualizarPorAbrev("prof", "PROFT", {"NOMBRE", "DEPART"});
  if (Existe("AULAT.DBF")) ActualizarPorAbrev("aulas", "AULAT", {"NOMBRE", "EDIFICIO"});

  if (Existe("ALUMNOST.DBF")) {
    TTablaGrupos alum("alum");
    TTablaGrupos cursos("cursos", "TNC");
    TDestino alumnost("ALUMNOST");
    for (alum.First(); !alum.Eof(); alum.Next()) {
      const std::string exped = alum.Txt("EXPED");
      if (!alumnost.EditarOAgregar([&] { return alumnost.Txt("EXPED") == exped; })) {
        alumnost.Poner("EXPED", exped);
        if (cursos.FindKey({alum.Txt("TNC")}))
          for (const char* c : {"TURNO", "NIVEL", "CURSO"}) alumnost.Poner(c, cursos.Txt(c));
      }
      for (const char* c : {"NOMBRE", "GRUPO", "OPCION"}) alumnost.Poner(c, alum.Txt(c));
      alumnost.FieldByName("REPITE").SetAsBoolean(alum.Log("REPITE"));
      for (int k = 1; k <= 20; ++k) {
        alumnost.Poner(Campo("ASIG", k), alum.Txt(Campo("ASIG", k)));
        alumnost.Poner(Campo("DIV", k), alum.Txt(Campo("DIV", k)));
      }
      alumnost.Post();
    }
  }

  // conex is the work table of the course last open in the workbench, emptied whenever a
  // folder is chosen: the connections of every course are taken again from tipgrup, which
  // holds them, so that they all reach the interchange folder.
  ReconstruirConexiones("tipgrup");

  std::string fallidos;
  for (const char* archivo : {"TIPGRUP.DBF", "TIPGRUP.MDX", "CONEX.DBF", "CONEX.MDX"}) {
    const std::string origen = carpeta + archivo;
    if (!plataforma::ExisteArchivo(origen)) continue;
    // An existing file of the interchange folder is replaced whatever the case of its name.
    const std::string destino =
        plataforma::RutaPrograma(plataforma::RutaLocal(plataforma::UnirRuta(CarpetaIntercambio, archivo)));
    if (!CopiarArchivo(destino, origen)) fallidos += (fallidos.empty() ? "" : ", ") + std::string(archivo);
  }
  return fallidos;
}
