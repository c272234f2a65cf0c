/*
 * Builds the data module: it gives each table component its file, database and index, binds the
 * table events, loads the grid settings and opens the three databases. The constructor runs these
 * steps in order and publishes the object through DataMod; the destructor closes the tables before
 * the databases. Tables refer to a database by name, and TDatabase::Open ties that name to a
 * folder under the start folder. Grid settings stay in the component until AjustarCampos copies
 * them onto the fields of an open table.
 */
#include "timetable/tables/modulo.h"

#include "platform/rutas.h"

std::string CarpetaInicio;

// Put together at each call, since CarpetaInicio is empty until DataModCreate has run.
std::string ArchivoAyuda() { return plataforma::UnirRuta(CarpetaInicio, "temporixq11.chm"); }
int TablaModificada = 0;
int DatosSinValidar = 0;
TDataMod* DataMod = nullptr;

using plataforma::Tabla;

// ---------------------------------------------------------------------------------------
// TDatabase

std::string TDatabase::Carpeta() const {
  // The first match wins, and no spelling other than these two is recognised. "Path=C:\datos"
  // gives "C:\datos".
  for (const std::string& p : Params)
    if (p.size() >= 5 && (p.compare(0, 5, "Path=") == 0 || p.compare(0, 5, "PATH=") == 0))
      return p.substr(5);
  return {};
}

// DatabaseName and Params must be set beforehand. The folder is read at this moment, so a later
// change to Params takes effect at the next Open.
void TDatabase::Open() {
  plataforma::DefinirBasedatos(DatabaseName, Carpeta());
  conectada_ = true;
}

// Does nothing when not connected. DatabaseName must still be the one used in Open, as that is the
// name to be forgotten.
void TDatabase::Close() {
  if (conectada_) plataforma::OlvidarBasedatos(DatabaseName);
  conectada_ = false;
}

// ---------------------------------------------------------------------------------------
// TwwTable

void TwwTable::AjustarCampos() {
  // Settings for a field the table lacks are skipped. An empty caption or a width of 0 leaves the
  // field's own value in place.
  auto ajustar = [this](const TColumnaRejilla& c, bool visible) {
    plataforma::Campo* campo = FindField(c.campo);
    if (!campo) return;
    if (!c.titulo.empty()) campo->DisplayLabel = c.titulo;
    if (c.ancho > 0) campo->DisplayWidth = c.ancho;
    campo->Visible = visible;
  };
  for (const TColumnaRejilla& c : Columnas) ajustar(c, true);
  // Hidden fields come second, so a field named in both lists ends up hidden.
  for (const TColumnaRejilla& c : Ocultas) ajustar(c, false);
  for (const auto& [nombre, mascara] : Mascaras)
    if (plataforma::Campo* campo = FindField(nombre)) campo->EditMask = mascara;
}

// ---------------------------------------------------------------------------------------
// TDataMod

TDataMod::TDataMod() {
  // The first module made becomes the shared one; a further instance leaves the pointer alone.
  if (!DataMod) DataMod = this;
  ConfigurarTablas();
  AjustesRejillas();
  DataModCreate();
  CargandoTablas = 0;
  Validando = 0;
  Sincronizando = 0;
  RegistroNuevo = -1;
}

// Tables go first because they work through the names that closing the databases removes.
TDataMod::~TDataMod() {
  DataModDestroy();
  Database.Close();
  DatabasePlanti.Close();
  DatabaseDepart.Close();
  // An instance that never became the shared one must not clear the pointer.
  if (DataMod == this) DataMod = nullptr;
}

// The pointers lead to members of this object, so the list must not outlive the module. Opening
// and closing the module both walk it, and a component left out would be missed by them.
std::vector<TwwTable*> TDataMod::Tablas() {
  return {&TablaNomAsg,       &TablaProf,        &TablaGrup,         &TablaAula,
          &TablaNomAsgList,   &TablaProfList,    &TablaGrupList,     &TablaAulaList,
          &TablaAsig,         &TablaAsigProf,    &TablaAsigEstruct,  &TablaErrores,
          &TablaConex,        &TablaTextosCelda, &TablaDepart,       &TablaAsigDepart,
          &TablaProfTemp,     &TablaGrupTemp,    &TablaAulaTemp,     &TablaAsigTemp,
          &TablaNomAsgPl,     &TablaNivCurPl,    &TablaNivCurPlList, &TablaAsigCurPl,
          &TablaNomAsgPlList, &TablaAsigEditSes, &TablaSoluc,        &TablaSinColocar,
          &TablaFijas,        &TablaMarcadas,    &TablaReasig,       &TablaColocadas,
          &TablaNoPref,       &TablaNoProhib,    &TablaNoAlter,      &TablaConfGen,
          &TablaInfoProf,     &TablaProfDisp,    &TablaSTOcup};
}

// The folder current at this moment becomes the start folder for good, so it has to be right
// before the module is constructed.
void TDataMod::DataModCreate() {
  CarpetaInicio = plataforma::CarpetaActual();
  // The two teacher-report tables are left as they are.
  for (TwwTable* t : Tablas())
    if (t != &TablaInfoProf && t != &TablaProfDisp) t->Close();

  // The entries hold references, so the loop below changes the module's own databases. With a
  // start folder of "C:\horario", the templates are in "C:\horario\plantillas\general".
  struct { TDatabase& db; const char* nombre; std::string carpeta; } bases[] = {
      {Database, "Tempox", CarpetaInicio},
      {DatabasePlanti, "TempoxPl", CarpetaInicio + "\\plantillas\\general"},
      {DatabaseDepart, "TempoxDepart", CarpetaInicio + "\\Departamentos"},
  };
  for (auto& b : bases) {
    // Closing comes before the renaming, because Close forgets whatever name the component has at
    // that time.
    b.db.Close();
    b.db.DatabaseName = b.nombre;
    b.db.DriverName = "STANDARD";
    // Carpeta takes the first path it finds, so an older entry left here would hide the new one.
    b.db.Params.clear();
    b.db.Params.push_back("Path=" + b.carpeta);
    b.db.Open();
  }
}

// Three components are held back from the first pass and so close after the others.
void TDataMod::DataModDestroy() {
  for (TwwTable* t : Tablas())
    if (t != &TablaAsigDepart && t != &TablaInfoProf && t != &TablaProfDisp) t->Close();
  for (TwwTable* t : Tablas()) t->Close();  // the rest close as the module goes
}

// Sets names, index and events without opening a table, so it can run before the databases are
// open.
void TDataMod::ConfigurarTablas() {
  struct Componente {
    TwwTable& tabla;
    const char* archivo;
    const char* base;
    const char* indice;
  };
  // Several components may share a file, each with its own index: asig.dbf is walked by ASIG in
  // TablaAsig, by PROF in TablaAsigEstruct and by N in TablaAsigEditSes. Whoever empties a file
  // has to close all of its components. An empty last column names no index.
  const Componente componentes[] = {
      {TablaAula, "aula.DBF", "Tempox", "N"},
      {TablaGrup, "grup.DBF", "Tempox", "N"},
      {TablaProf, "prof.dbf", "Tempox", "N"},
      {TablaNomAsg, "Nomasg.dbf", "Tempox", "N"},
      {TablaTextosCelda, "textocel.dbf", "Tempox", "TEXTO"},
      {TablaErrores, "errores.dbf", "Tempox", ""},
      {TablaNomAsgList, "Nomasg.dbf", "Tempox", "ABREV"},
      {TablaAsig, "asig.dbf", "Tempox", "ASIG"},
      {TablaAsigProf, "AsigProf.DBF", "Tempox", "N"},
      {TablaConex, "conex.dbf", "Tempox", "ABREV"},
      {TablaAsigEstruct, "asig.DBF", "Tempox", "PROF"},
      {TablaProfList, "prof.dbf", "Tempox", "ABREV"},
      {TablaGrupList, "grup.DBF", "Tempox", "ABREV"},
      {TablaAulaList, "aula.DBF", "Tempox", "ABREV"},
      {TablaSoluc, "soluc.DBF", "Tempox", ""},
      {TablaDepart, "Depart.dbf", "Tempox", "DEP"},
      {TablaAsigEditSes, "asig.DBF", "Tempox", "N"},
      {TablaSinColocar, "SinColoc.DBF", "Tempox", "NUM"},
      {TablaFijas, "Fijas.DBF", "Tempox", "NUM"},
      {TablaMarcadas, "Marcadas.DBF", "Tempox", "NUM"},
      {TablaReasig, "Reasig.DBF", "Tempox", "NUM"},
      {TablaNoPref, "noprefer.DBF", "Tempox", "NUM"},
      {TablaNoProhib, "noprohib.DBF", "Tempox", "NUM"},
      {TablaNoAlter, "noalter.DBF", "Tempox", "NUM"},
      {TablaConfGen, "confgen.DBF", "Tempox", ""},
      {TablaColocadas, "Coloc.DBF", "Tempox", "NUM"},
      {TablaNomAsgPl, "NomAsgpl.dbf", "TempoxPl", "N"},
      {TablaNivCurPl, "NivCurPl.dbf", "TempoxPl", "NIVCUR"},
      {TablaAsigCurPl, "AsigCurPl.DBF", "TempoxPl", "NIVCUR"},
      {TablaNomAsgPlList, "NomAsgpl.dbf", "TempoxPl", "ABREV"},
      {TablaProfTemp, "proftemp.dbf", "Tempox", "ABREV"},
      {TablaGrupTemp, "gruptemp.dbf", "Tempox", "ABREV"},
      {TablaAulaTemp, "aulatemp.dbf", "Tempox", "ABREV"},
      {TablaAsigTemp, "asigtemp.dbf", "Tempox", "N"},
      {TablaNivCurPlList, "NivCurPl.dbf", "TempoxPl", "NIVCUR"},
      {TablaInfoProf, "infoprof.DBF", "Tempox", "NUM"},
      {TablaProfDisp, "profdisp.DBF", "Tempox", "NUM"},
      {TablaAsigDepart, "AsigDepart.DBF", "Tempox", "N"},
      {TablaSTOcup, "stocup.DBF", "Tempox", "OCUP"},
  };
  for (const Componente& c : componentes) {
    c.tabla.DatabaseName = c.base;
    c.tabla.TableName = c.archivo;
    c.tabla.SetIndexName(c.indice);
  }
  TablaGrupList.AutoRefresh = true;
  // The name is looked up through ABREV in the list of template subjects. AjustesRejillas shows
  // this field and hides the abbreviation itself.
  TablaAsigCurPl.AddLookupField("NOMBRE", 40, "ABREV", TablaNomAsgPlList, "ABREV", "NOMBRE");

  // Makes a table event out of a member function. The inner function keeps its own copies of this
  // and h, so it outlives enlazar, but it stays tied to this object; that is one reason the module
  // cannot be copied.
  auto enlazar = [this](void (TDataMod::*h)(Tabla&)) {
    return [this, h](Tabla& t) { (this->*h)(t); };
  };
  TablaAula.OnNewRecord = enlazar(&TDataMod::TablaAulaNewRecord);
  TablaAula.BeforeDelete = enlazar(&TDataMod::TablaAulaBeforeDelete);
  TablaGrup.OnNewRecord = enlazar(&TDataMod::TablaGrupNewRecord);
  TablaGrup.BeforeDelete = enlazar(&TDataMod::TablaGrupBeforeDelete);
  TablaProf.OnNewRecord = enlazar(&TDataMod::TablaProfNewRecord);
  TablaProf.BeforeDelete = enlazar(&TDataMod::TablaProfBeforeDelete);
  TablaNomAsg.OnNewRecord = enlazar(&TDataMod::TablaNomAsgNewRecord);
  TablaNomAsg.BeforeDelete = enlazar(&TDataMod::TablaNomAsgBeforeDelete);
  TablaAsig.OnNewRecord = enlazar(&TDataMod::TablaAsigNewRecord);
  TablaAsig.BeforeDelete = enlazar(&TDataMod::TablaAsigBeforeDelete);
  TablaAsigProf.OnNewRecord = enlazar(&TDataMod::TablaAsigProfNewRecord);
  TablaAsigProf.BeforeDelete = enlazar(&TDataMod::TablaAsigProfBeforeDelete);
  TablaAsigEstruct.OnNewRecord = enlazar(&TDataMod::TablaAsigEstructNewRecord);
  TablaAsigEstruct.BeforeDelete = enlazar(&TDataMod::TablaAsigEstructBeforeDelete);
  // Handlers belong to the component and not to the file, so this second cursor on grup.DBF needs
  // one of its own.
  TablaGrupList.BeforeDelete = enlazar(&TDataMod::TablaGrupListBeforeDelete);
  TablaNomAsgPl.OnNewRecord = enlazar(&TDataMod::TablaNomAsgPlNewRecord);
  TablaNomAsgPl.BeforePost = enlazar(&TDataMod::TablaNomAsgPlBeforePost);
  TablaNivCurPl.BeforePost = enlazar(&TDataMod::TablaNivCurPlBeforePost);
  TablaNivCurPl.BeforeDelete = enlazar(&TDataMod::TablaNivCurPlBeforeDelete);
  TablaAsigCurPl.OnNewRecord = enlazar(&TDataMod::TablaAsigCurPlNewRecord);
  TablaAsigCurPl.BeforePost = enlazar(&TDataMod::TablaAsigCurPlBeforePost);
  TablaAsigDepart.OnNewRecord = enlazar(&TDataMod::TablaAsigDepartNewRecord);
  TablaAsigDepart.BeforeDelete = enlazar(&TDataMod::TablaAsigDepartBeforeDelete);
}

// Captions, widths, hidden fields, input masks and column editors of the grids.
void TDataMod::AjustesRejillas() {
  // An empty caption with width 0, as for ACTIV, shows the column with the field's own settings.
  TablaNomAsg.Columnas = {{"N", "Nº", 10},          {"ABREV", "Abrev", 4},
                          {"ABREV8", "Abrev. larga", 8}, {"NOMBRE", "Nombre", 40},
                          {"POND", "Pond", 10},     {"ACTIV", "", 0}};
  TablaNomAsg.Ocultas = {{"COLORFUENT"}, {"COLORFONDO"}, {"ESTILOFOND"}};
  TablaNomAsg.Controles = {{"POND", "SpinEdit"}, {"ACTIV", "CheckBox;1;0"}};
  TablaNomAsg.Editores = {{"POND", "wwDBSpinEditPond"}};

  // Shared by TablaAsig and TablaAsigEstruct. The room fields count from 0 but their captions from
  // 1, so AULA0 reads "Aula1".
  const std::vector<TColumnaRejilla> columnasAsig = {
      {"N", "", 4},           {"ASIG", "Asig.", 6},          {"GRUP", "Grupo", 6},
      {"PROF", "Prof.", 6},   {"AULA0", "Aula1", 6},         {"AULA1", "Aula2", 6},
      {"AULA2", "Aula3", 6},  {"AULA3", "Aula4", 6},         {"AULA4", "Aula5", 6},
      {"ACTIV", "Activ.", 4}, {"EDIFICIO", "Edif", 3},       {"NALUM", "Nº~Alum", 4},
      {"NHORAS", "Nº~Hor", 3}, {"SESI", "Sesiones", 8},      {"TIPO", "Tipo~Hora", 4},
      {"NCON", "Nº~Con", 4},  {"SESICON", "Sesiones~Conexión", 8},
      {"NCONFLEX", "Nº~CFlex", 4}, {"NIVELCON", "Nivel~CFlex", 4}};
  const std::map<std::string, std::string> editoresAsig = {
      {"ASIG", "wwDBLookupComboDlgNomAsg"},    {"GRUP", "wwDBLookupComboDlgGrupos"},
      {"PROF", "wwDBLookupComboDlgProfes"},    {"AULA0", "wwDBLookupComboDlgAulas00"},
      {"AULA1", "wwDBLookupComboDlgAulas01"},  {"AULA2", "wwDBLookupComboDlgAulas02"},
      {"AULA3", "wwDBLookupComboDlgAulas03"},  {"AULA4", "wwDBLookupComboDlgAulas04"},
      {"ACTIV", "wwDBLookupComboDlgNomActiv"}, {"TIPO", "wwDBComboTipoHora"},
      {"NIVELCON", "wwDBComboBoxNivelCon"},    {"SESI", "wwDBEditSesiones"},
      {"SESICON", "wwDBEditSesiones"}};
  // "½" is one CP1252 byte.
  const std::string tresDigitos = "[0-9]{1,3}";
  // May be empty, unlike tresDigitos, which asks for at least one digit. In these patterns a digit
  // or a letter from A to F must not directly follow \xBD, because the compiler would take it as
  // part of the escape.
  const std::string horas = "[0-9\xBD]{0,3}";
  // Checks characters and length only, not the sense of the entry: "2.1" passes, and so does
  // "...".
  const std::string sesiones = "[0-9\xBD.]{0,14}";
  const std::string sesionesConexion = "[0-9()\xBD.]{0,14}";
  // Accepts nothing, a space or a single digit.
  const std::string nivel = "[ 0-9]?";

  TablaAsig.Columnas = columnasAsig;
  TablaAsig.Ocultas = {{"AULAN"}, {"N2"}, {"ID"}, {"PREF"}, {"PROFN"}, {"GRUPN"}};
  TablaAsig.Mascaras = {{"NALUM", tresDigitos}, {"NCON", tresDigitos}, {"NCONFLEX", tresDigitos},
                        {"NHORAS", horas},      {"SESI", sesiones},    {"SESICON", sesionesConexion}};
  TablaAsig.Editores = editoresAsig;

  // This is a copy, so the changes below do not reach TablaAsig.
  TablaAsigEstruct.Columnas = columnasAsig;
  for (TColumnaRejilla& c : TablaAsigEstruct.Columnas) {
    // The replacement keeps the same field name, so the tests that follow still compare correctly.
    // Entries replaced whole also change width; the others change just the caption.
    if (c.campo == "N") c = {"N", "Nº", 3};
    if (c.campo == "ASIG") c.titulo = "Asig";
    if (c.campo == "TIPO") c.titulo = "Tip";
    if (c.campo == "NCON") c = {"NCON", "Nº~Conex", 5};
  }
  // Has to come after the hidden fields of TablaAsig are set, since it copies them.
  TablaAsigEstruct.Ocultas = TablaAsig.Ocultas;
  for (TColumnaRejilla& c : TablaAsigEstruct.Ocultas)
    if (c.campo == "PREF") c.titulo = "Preferencias";
  TablaAsigEstruct.Editores = editoresAsig;

  // Columns given without a width keep that of the field.
  TablaAsigEditSes.Columnas = {
      {"ASIG", "Asig"},          {"GRUP", "Grupo"},           {"PROF", "Prof."},
      {"AULA0", "Aula"},         {"EDIFICIO", "Edif"},        {"NALUM", "Nº~Alum"},
      {"NHORAS", "Nº~Hor"},      {"SESI", "Sesiones", 11},    {"TIPO", "Tip"},
      {"NCON", "Nº~Conex"},      {"SESICON", "Sesiones~Conexión", 11},
      {"NCONFLEX", "Nº~ConFlex"}, {"NIVELCON", "Nivel~ConFlex"}};
  TablaAsigEditSes.Ocultas = {{"N"}, {"PREF"}, {"ID"}};
  TablaAsigEditSes.Mascaras = {{"NIVELCON", nivel}};
  TablaAsigTemp.Mascaras = {{"NIVELCON", nivel}};

  const std::vector<TColumnaRejilla> columnasSesiones = {
      {"NUM", "Nº"},          {"ASIG", "Asig"},
      {"PROF", "Prof"},       {"PROFR", "Prof.~Reasig"},
      {"GRUP", "Grupo"},      {"GRUPR", "Grupo.~Reasig"},
      {"AULA", "Aula"},       {"AULAR", "Aula.~Reasig"},
      {"SESION", "Sesión"},   {"TIPO", "Tipo"},
      {"CON", "Conexión"},    {"CONFLEX", "Conexión.~flexible"},
      {"NIVELCON", "Nivel.~Conexión"}, {"DIAHORA", "Día (hora)", 15}};
  // Each of the seven tables gets its own copy of the column list.
  for (TwwTable* t : {&TablaSinColocar, &TablaFijas, &TablaMarcadas, &TablaReasig,
                      &TablaNoPref, &TablaNoProhib, &TablaNoAlter}) {
    t->Columnas = columnasSesiones;
    t->Ocultas = {{"POSICION"}};
  }
  // Runs after the loop above, which would otherwise overwrite these captions; the other six
  // tables keep theirs.
  for (TColumnaRejilla& c : TablaSinColocar.Columnas) {
    if (c.campo == "PROFR") c.titulo = "Prof~Reasig";
    if (c.campo == "GRUPR") c.titulo = "Grupo~Reasig";
    if (c.campo == "AULAR") c.titulo = "Aula~Reasig";
  }

  TablaAsigCurPl.Columnas = {{"NOMBRE", "Nombre", 30}};
  TablaAsigCurPl.Ocultas = {{"ABREV"}, {"NIVCUR"}, {"BLOQUE"}, {"NHORAS"}, {"SESIONES"}};
  // AjustarCampos sets masks whether or not a field is visible, so these apply although both
  // fields are hidden here.
  TablaAsigCurPl.Mascaras = {{"SESIONES", sesiones}, {"NHORAS", horas}};

  TablaProfTemp.Columnas = {{"ABREV", "Abrev.", 6},
                            {"NOMBRE", "Nombre", 40},
                            {"DEPART", "Departamento", 40},
                            {"MAXHDIA", "Max~Horas Día", 8},
                            {"MINHDIA", "Min~Horas Día", 8}};
  TablaProfTemp.Ocultas = {{"PREF"}, {"CUAD1"}, {"CUAD2"}, {"N"}};
  TablaProfTemp.Editores = {{"DEPART", "wwDBLookupDepartProf2"}};
  TablaAulaTemp.Columnas = {{"ABREV", "Abrev.", 6},
                            {"NOMBRE", "Nombre", 40},
                            {"MAXALUM", "Max~Alumnos", 10},
                            {"EDIFICIO", "Edif", 1}};
  TablaAulaTemp.Ocultas = {{"PREF"}, {"CUAD1"}, {"CUAD2"}, {"N"}};

  // N, ASIG, NIVEL, CURSO, then each teacher with their number of groups.
  TablaAsigProf.Columnas = {{"N", "Nº", 3}, {"ASIG", "Asig.", 5}, {"NIVEL", "Nivel", 5}, {"CURSO", "Curso", 3}};
  // Adds PR1, NGR1, PR2, NGR2 and so on up to 10, which makes 24 columns with the four above. The
  // names must match those EscribirTablaAsigProf fills.
  for (int k = 1; k <= 10; ++k) {
    TablaAsigProf.Columnas.push_back({"PR" + std::to_string(k), "Prof.", 5});
    TablaAsigProf.Columnas.push_back({"NGR" + std::to_string(k), "NGr", 2});
  }
  TablaAsigProf.Ocultas = {{"N2"}, {"ID"}};
  TablaAsigProf.Editores = {{"ASIG", "wwDBLookupComboDlgNomAsg"}};
  TablaAsigDepart.Editores = {{"ASIG", "wwDBLookupComboDlgNomAsg2"},
                              {"TIPO", "wwDBComboBoxTipoHora3"},
                              {"SESI", "wwDBEditSesiones"}};
  // Adds to the editor maps assigned just above; assigning them after this loop would drop the
  // teacher entries.
  for (int k = 1; k <= 10; ++k) {
    const std::string pr = "PR" + std::to_string(k);
    TablaAsigProf.Editores[pr] = "wwDBLookupComboDlgProfes2";
    TablaAsigDepart.Editores[pr] = "wwDBLookupComboDlgProfes3";
  }
  // The values after CheckBox depend on the table: True and False here, 1 and 0 for ACTIV in
  // TablaNomAsg.
  TablaAsigDepart.Controles = {{"MARCA", "CheckBox;True;False"},
                               {"PROFINDET", "CheckBox;True;False"}};
}

// Uses the component just for its database and file names, so those must be set already. The
// qualified call reaches the platform's function of the same name.
void VaciarTabla(const Tabla& tabla) {
  plataforma::VaciarTabla(tabla.DatabaseName, tabla.TableName);
}
