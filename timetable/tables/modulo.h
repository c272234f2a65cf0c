// The data module of Tempox: its three databases, every working-table component, the
// flags the table events and the data frame share, and VaciarTabla.
//
// Created before the main window and reached through DataMod. Each component is an
// independent cursor on its file; every unit opens the ones it uses and closes them again.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dbase/dbase.h"

// The start folder: the folder current when the data module was created.
extern std::string CarpetaInicio;
// Tempox's help file, in the start folder.
std::string ArchivoAyuda();

// Flags of the data frame that the table events set: a table of the frame was edited since
// its tab was entered, and data were edited since the last clean validation.
extern int TablaModificada;
extern int DatosSinValidar;

// A database component: a name pointing at the folder of its "Path=" parameter.
class TDatabase {
 public:
  std::string DatabaseName;
  std::string DriverName;
  std::vector<std::string> Params;  // "Path=<folder>"

  void Open();   // points DatabaseName at the folder of Path=
  void Close();
  bool Connected() const { return conectada_; }
  std::string Carpeta() const;  // the folder of Path=, empty without one

 private:
  bool conectada_ = false;
};

// What a grid shows of a column: caption ("~" breaks the title line) and width in
// characters (0: the field's own).
struct TColumnaRejilla {
  TColumnaRejilla(std::string c, std::string t = {}, int a = 0)
      : campo(std::move(c)), titulo(std::move(t)), ancho(a) {}
  std::string campo;
  std::string titulo;
  int ancho;
};

// A table component with the grid settings it carries for the grids of the frames.
// EditMask values are regular expressions the whole entry must match.
class TwwTable : public plataforma::Tabla {
 public:
  std::vector<TColumnaRejilla> Columnas;       // shown, in order
  std::vector<TColumnaRejilla> Ocultas;        // hidden fields, captioned when given
  std::map<std::string, std::string> Mascaras;  // field -> EditMask
  std::map<std::string, std::string> Controles; // field -> grid control ("SpinEdit", "CheckBox;1;0")
  std::map<std::string, std::string> Editores;  // field -> name of the column editor on the frame

  // Copies the settings onto the field objects of the open table (DisplayLabel,
  // DisplayWidth, Visible, EditMask); the table keeps them while closed and reopened.
  void AjustarCampos();
};

// What the table events read of the data frame. The data frame keeps the values up to date;
// the copies between model and tables are installed by InstalarTransferencia
// (timetable/dataentry/transferencia), which the main window runs when it is made, and an
// empty one does nothing.
struct TGanchosMarcoDatos {
  enum class Pestana { Otra, TabProfes, TabGrupos, TabAulas, TabConex };

  // The filter boxes, as they show their text (empty: no filter).
  std::string CBAsigFiltro, CBProfFiltro, CBGrupFiltro, CBAulaFiltro, CBConexFiltro;
  Pestana PestanaActiva = Pestana::Otra;
  std::string LFlex;  // caption of the label of the connection tab

  std::function<void()> EscribirTablaAsig;
  std::function<void()> EscribirTablaAsigProf;
  std::function<void()> RefrescarPreferencias;  // nothing while there is no preference window
  std::function<void(int)> LeerFilaProf, LeerFilaGrup, LeerFilaAula;
};

class TDataMod {
 public:
  TDataMod();   // records the start folder, closes the tables, opens the databases
  ~TDataMod();  // closes the tables
  TDataMod(const TDataMod&) = delete;
  TDataMod& operator=(const TDataMod&) = delete;

  // Shared flags (see the table events).
  int CargandoTablas = 0;
  int RegistroNuevo = -1;
  int Validando = 0;
  int Sincronizando = 0;
  int UltimoN = 0;

  TGanchosMarcoDatos Marco;

  TDatabase Database;        // Tempox: the start folder
  TDatabase DatabasePlanti;  // TempoxPl: <start>\plantillas\general
  TDatabase DatabaseDepart;  // TempoxDepart: <start>\Departamentos

  TwwTable TablaAula, TablaGrup, TablaProf, TablaNomAsg, TablaTextosCelda, TablaErrores,
      TablaNomAsgList, TablaAsig, TablaAsigProf, TablaConex, TablaAsigEstruct, TablaProfList,
      TablaGrupList, TablaAulaList, TablaSoluc, TablaDepart, TablaAsigEditSes, TablaSinColocar,
      TablaFijas, TablaMarcadas, TablaReasig, TablaNoPref, TablaNoProhib, TablaNoAlter,
      TablaConfGen, TablaColocadas, TablaNomAsgPl, TablaNivCurPl, TablaAsigCurPl,
      TablaNomAsgPlList, TablaProfTemp, TablaGrupTemp, TablaAulaTemp, TablaAsigTemp,
      TablaNivCurPlList, TablaInfoProf, TablaProfDisp, TablaAsigDepart, TablaSTOcup;

  // Every component, in the order CrearTablas closes them.
  std::vector<TwwTable*> Tablas();

  // Table events.
  void TablaNomAsgNewRecord(plataforma::Tabla& t);
  void TablaNomAsgBeforeDelete(plataforma::Tabla& t);
  void TablaProfNewRecord(plataforma::Tabla& t);
  void TablaProfBeforeDelete(plataforma::Tabla& t);
  void TablaGrupNewRecord(plataforma::Tabla& t);
  void TablaGrupBeforeDelete(plataforma::Tabla& t);
  void TablaAulaNewRecord(plataforma::Tabla& t);
  void TablaAulaBeforeDelete(plataforma::Tabla& t);
  void TablaAsigNewRecord(plataforma::Tabla& t);
  void TablaAsigBeforeDelete(plataforma::Tabla& t);
  void TablaAsigEstructNewRecord(plataforma::Tabla& t);
  void TablaAsigEstructBeforeDelete(plataforma::Tabla& t);
  void TablaAsigProfNewRecord(plataforma::Tabla& t);
  void TablaAsigProfBeforeDelete(plataforma::Tabla& t);
  void TablaAsigDepartNewRecord(plataforma::Tabla& t);
  void TablaAsigDepartBeforeDelete(plataforma::Tabla& t);
  void TablaNomAsgPlNewRecord(plataforma::Tabla& t);
  void TablaNomAsgPlBeforePost(plataforma::Tabla& t);
  void TablaAsigCurPlNewRecord(plataforma::Tabla& t);
  void TablaAsigCurPlBeforePost(plataforma::Tabla& t);
  void TablaNivCurPlBeforePost(plataforma::Tabla& t);
  void TablaNivCurPlBeforeDelete(plataforma::Tabla& t);
  void TablaGrupListBeforeDelete(plataforma::Tabla& t);

 private:
  void DataModCreate();
  void DataModDestroy();
  void ConfigurarTablas();
  void AjustesRejillas();
  void NuevaEntidad(plataforma::Tabla& t, int tipo);
  void BorrarEntidad(plataforma::Tabla& t, int tipo);
  // The copies installed in Marco (nothing when none is).
  void EscribirAsig();
  void EscribirAsigProf();
  void LeerFila(int tipo, int slot);
};

extern TDataMod* DataMod;

// Empties the file of a table component, keeping its fields and tags; every component on
// that file must be closed.
void VaciarTabla(const plataforma::Tabla& tabla);
