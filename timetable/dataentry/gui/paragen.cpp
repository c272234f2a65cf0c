/*
 * Shows the timetable's general parameters in a modal dialog and writes the accepted values back
 * to the model's global variables. The constructor builds the controls and fills them from those
 * globals; OK runs Aceptar, and its return value becomes the modal result. Aceptar stores the
 * breaks, hour limits and options before its checks, but holds the days and hours back until the
 * checks have passed, because re-laying the model needs the old size. EjecutarParametrosGenerales
 * creates the window, keeps showing it while the breaks have a gap, and frees it.
 */
#include "timetable/dataentry/gui/paragen.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/dataentry/parametros.h"
#include "timetable/model/idioma.h"
#include "timetable/model/medidas.h"
#include "timetable/model/modelo.h"
#include "timetable/data/globales.h"
#include "timetable/shell/ventanas/modifestruct.h"
#include "timetable/shell/ventanas/traduccion.h"

using plataforma::DeCp1252;

TFormParaGen* FormParaGen = nullptr;

namespace {

// Must differ from RespuestaOK and RespuestaCancelar, since the loop in
// EjecutarParametrosGenerales ends on any value but this one.
constexpr int kResultadoOtraVez = 3;

QString Nombre(const char* nombre) { return QString::fromLatin1(nombre); }

// The spin box keeps its value within the range, so Aceptar does not check limits again. It also
// clamps what FormCreate loads: an hour count of 25 would show as 20.
QSpinBox* Campo(QWidget* padre, const char* nombre, int minimo, int maximo) {
  auto* campo = new QSpinBox(padre);
  campo->setObjectName(Nombre(nombre));
  campo->setRange(minimo, maximo);
  return campo;
}

// A check box without text beside its label L<option>, in a row of the panel.
QCheckBox* Opcion(QWidget* padre, QVBoxLayout* panel, const char* nombre, const char* etiqueta,
                  const char* texto) {
  auto* caja = new QCheckBox(padre);
  caja->setObjectName(Nombre(nombre));
  auto* rotulo = new QLabel(DeCp1252(texto), padre);
  rotulo->setObjectName(Nombre(etiqueta));
  rotulo->setBuddy(caja);
  auto* fila = new QHBoxLayout;
  fila->addWidget(caja);
  fila->addWidget(rotulo, 1);
  panel->addLayout(fila);
  return caja;
}

// The buddy makes the letter after & in the text move the focus to the field.
QLabel* Rotulo(QWidget* padre, const char* nombre, const char* texto, QWidget* campo) {
  auto* rotulo = plataforma::Componente<QLabel>(padre, nombre, texto);
  rotulo->setBuddy(campo);
  return rotulo;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  return plataforma::Componente<QPushButton>(padre, nombre, texto);
}

// In the order of EdCorte: index k is the global Corte(k+1) and the control EdCorte(k+1). Loading,
// storing and checking the breaks rely on this match.
int* const kCortes[] = {&Corte1, &Corte2, &Corte3, &Corte4, &Corte5, &Corte6};

// Shows the text TextoIdioma writes for the key and returns the answer given. The answer matters
// for the question about lost sessions; the plain warnings ignore it.
int Aviso(const char* clave, const char* defecto, plataforma::Icono icono,
          plataforma::Botones botones = plataforma::Botones::OK) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  return plataforma::MostrarMensaje(texto, TituloAtencion, icono, botones);
}

}  // namespace

TFormParaGen::TFormParaGen(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormParaGen"));
  plataforma::FijarContextoAyuda(this, 1031);
  setWindowTitle(DeCp1252("Parámetros generales"));

  // These ranges are also written out in the label texts below, so a change of one needs the
  // other.
  EdDias = Campo(this, "EdDias", 1, 7);
  EdHoras = Campo(this, "EdHoras", 1, 20);
  auto* cortes = new QHBoxLayout;
  for (int k = 0; k < 6; ++k) {
    // Object names count from 1 while the array counts from 0.
    const std::string nombre = "EdCorte" + std::to_string(k + 1);
    EdCorte[k] = Campo(this, nombre.c_str(), 0, 20);
    cortes->addWidget(EdCorte[k]);
  }
  EdMaxHoras = Campo(this, "EdMaxHoras", 0, 20);
  EdMinHoras = Campo(this, "EdMinHoras", 0, 20);
  auto* formulario = new QFormLayout;
  formulario->addRow(Rotulo(this, "LDias", "Número de &dias (1..7):", EdDias), EdDias);
  formulario->addRow(Rotulo(this, "LHoras", "Número de &horas (1..20):", EdHoras), EdHoras);
  formulario->addRow(Rotulo(this, "LCortes", "Co&rtes (0..20):", EdCorte[0]), cortes);
  formulario->addRow(Rotulo(this, "LMaxHoras", "Número &máximo de horas por profesor y día (0..20):",
                            EdMaxHoras), EdMaxHoras);
  formulario->addRow(Rotulo(this, "LMinHoras", "Número mí&nimo de horas por profesor y día (0..20):",
                            EdMinHoras), EdMinHoras);

  auto* panel = new QVBoxLayout;
  LTempoxFacil = new QLabel(DeCp1252("TEMPOX facil"), this);
  LTempoxFacil->setObjectName(QStringLiteral("LTempoxFacil"));
  panel->addWidget(LTempoxFacil);
  CBMediasHoras = Opcion(this, panel, "CBMediasHoras", "LUsarMediasHoras", "Usar medias horas");
  CBPrGrAs = Opcion(this, panel, "CBPrGrAs", "LUsarPrGrAs", "Usar Vista Pr/Gr/As");
  CBProfIndet = Opcion(this, panel, "CBProfIndet", "LUsarProfIndet", "Usar profesor indeterminado");
  CBAulaIndet = Opcion(this, panel, "CBAulaIndet", "LUsarAulaIndet", "Usar aula indeterminada");
  CBConexFlex = Opcion(this, panel, "CBConexFlex", "LUsarConexFlex", "Usar Conexiones flexibles");
  CBMacrosPref = Opcion(this, panel, "CBMacrosPref", "LUsarMacrosPref",
                        "Usar macros para definir preferencias");
  CBNoNuevosNomasgProfGrupAula =
      Opcion(this, panel, "CBNoNuevosNomasgProfGrupAula", "LImpedirNombresNuevos",
             "Impedir cambiar nombres de asigs, profes, grupos y aulas.");

  BEstructHor = Boton(this, "BEstructHor", "Cambiar la estructura del horario");
  LExplicaCEH = new QLabel(DeCp1252("Si ya existe una solución, cambie el nº de días o de horas "
                                    "pulsando este botón. También puede insertar horas o días "
                                    "manteniendo la solución."),
                           this);
  LExplicaCEH->setObjectName(QStringLiteral("LExplicaCEH"));
  LExplicaCEH->setWordWrap(true);
  auto* estructura = new QHBoxLayout;
  estructura->addWidget(BEstructHor);
  estructura->addWidget(LExplicaCEH, 1);

  BOK = Boton(this, "BOK", "&OK");
  BOK->setDefault(true);
  BCancelar = Boton(this, "BCancelar", "&Cancelar");
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);

  auto* columna = new QVBoxLayout(this);
  columna->addLayout(formulario);
  columna->addLayout(panel);
  columna->addLayout(estructura);
  columna->addLayout(botones);

  connect(BOK, &QPushButton::clicked, this, &TFormParaGen::BOKClick);
  connect(BCancelar, &QPushButton::clicked, this, &TFormParaGen::reject);
  connect(BEstructHor, &QPushButton::clicked, this, &TFormParaGen::BEstructHorClick);
  // Comes last because it writes to every input control built above.
  FormCreate();
}

// Copies the globals into the controls. It runs once, from the constructor, and not when the
// dialog is shown again after a gap in the breaks, so what the user typed is still there to
// correct.
void TFormParaGen::FormCreate() {
  EdDias->setValue(NumDias);
  EdHoras->setValue(NumHoras);
  for (int k = 0; k < 6; ++k) EdCorte[k]->setValue(*kCortes[k]);
  EdMaxHoras->setValue(MaxHorasProfDia);
  EdMinHoras->setValue(MinHorasProfDia);
  CBMediasHoras->setChecked(UsarMediasHoras != 0);
  CBPrGrAs->setChecked(UsarPrGrAs != 0);
  CBProfIndet->setChecked(UsarProfIndet != 0);
  CBAulaIndet->setChecked(UsarAulaIndet != 0);
  CBConexFlex->setChecked(UsarConexFlex != 0);
  CBMacrosPref->setChecked(UsarMacrosPref != 0);
  CBNoNuevosNomasgProfGrupAula->setChecked(ImpedirNombresNuevos != 0);
}

// The leading :: picks the free function; without it the method would call itself without end.
void TFormParaGen::Redimensiona(int dias, int horas) { ::Redimensiona(dias, horas); }

void TFormParaGen::BOKClick() { done(Aceptar()); }

// Returns 3 when the breaks have a gap, cancelled when half hours are still in use or the user
// declines to lose sessions, and OK otherwise. The new size stays in dias and horas so that it can
// be compared with the old NumDias and NumHoras.
int TFormParaGen::Aceptar() {
  const int dias = EdDias->value();
  const int horas = EdHoras->value();
  for (int k = 0; k < 6; ++k) *kCortes[k] = EdCorte[k]->value();
  MaxHorasProfDia = EdMaxHoras->value();
  MinHorasProfDia = EdMinHoras->value();
  UsarMediasHoras = CBMediasHoras->isChecked();
  UsarPrGrAs = CBPrGrAs->isChecked();

  // An option the data use cannot be switched off.
  const TOpcionesUsadas usadas = RevisarAsignaturas();
  // The box is ticked rather than the global set, so the window shows the forced option if it
  // opens again. The globals are then read from the boxes, which is why these three are not stored
  // with the options above.
  if (usadas.AulaIndet) CBAulaIndet->setChecked(true);
  if (usadas.ProfIndet) CBProfIndet->setChecked(true);
  if (usadas.ConexFlex) CBConexFlex->setChecked(true);
  UsarProfIndet = CBProfIndet->isChecked();
  UsarAulaIndet = CBAulaIndet->isChecked();
  UsarConexFlex = CBConexFlex->isChecked();
  UsarMacrosPref = CBMacrosPref->isChecked();
  ImpedirNombresNuevos = CBNoNuevosNomasgProfGrupAula->isChecked();

  // A zero may not stand before a used break. 2, 4, 0, 0, 0, 0 passes and so do six zeros; 2, 0,
  // 4, 0, 0, 0 is refused at i = 1, j = 2.
  for (int i = 0; i < 6; ++i) {
    for (int j = i + 1; j < 6; ++j) {
      if (*kCortes[i] == 0 && *kCortes[j] > 0) {
        Aviso("SCortesAcumulados", "Los cortes deben estar acumulados a la izquierda",
              plataforma::Icono::Aviso);
        return kResultadoOtraVez;
      }
    }
  }
  // Done as soon as the breaks are accepted, because the method returns early when the size stays
  // the same. A resize repeats it below.
  ReconstruirBandas();

  if (!UsarMediasHoras) {
    const int uso = DetectarMediasHoras();
    const TTextoClave avisos[] = {
        {"SAsigMediasHoras",
         "Se ha encontrado alguna asignatura que utiliza medias horas.\\n No se puede cambiar esta opción."},
        {"SSesEnMedio", "Se han encontrado sesiones puestas en medias horas.\\n No se puede cambiar esta opción."},
        {"STextEnMedio",
         "Se ha encontrado textos libres puestos en medias horas.\\n No se puede cambiar esta opción."}};
    // The result picks the message: 1 for subjects, 2 for sessions, 3 for free texts. Any other
    // value lets the option go off.
    if (uso >= 1 && uso <= 3) {
      Aviso(avisos[uso - 1].clave, avisos[uso - 1].defecto, plataforma::Icono::Aviso);
      // The global was already set to off above, so it has to be put back before leaving.
      UsarMediasHoras = 1;
      return plataforma::RespuestaCancelar;
    }
  }

  if (dias == NumDias && horas == NumHoras) return plataforma::RespuestaOK;
  // Either dimension shrinking is enough to count: going from 5 days of 6 hours to 6 days of 5
  // hours still looks for sessions outside. Pure growth skips both the count and the question.
  if ((horas < NumHoras || dias < NumDias) && SesionesFueraDeRejilla(dias, horas) > 0 &&
      Aviso("SQuitarSesiones", "Se han quitarán algunas sesiones.", plataforma::Icono::Pregunta,
            plataforma::Botones::OKCancelar) != plataforma::RespuestaOK)
    return plataforma::RespuestaCancelar;

  Redimensiona(dias, horas);
  // The two calls that follow take no size as argument, so the globals are set before them.
  NumDias = dias;
  NumHoras = horas;
  ReconstruirBandas();
  AjustarHorasImpresas();
  DatosModificados = 1;
  return plataforma::RespuestaOK;
}

// Closes with OK without passing through Aceptar, whose spin boxes still hold the values loaded
// before the structure was changed. If the structure dialog is not accepted, this one stays open
// with its entries.
void TFormParaGen::BEstructHorClick() {
  if (EjecutarModifEstructHorario(this) != plataforma::RespuestaOK) return;  // stays open
  AjustarHorasImpresas();
  done(plataforma::RespuestaOK);
}

// QDialog's own reject would give 0, whereas the callers expect RespuestaCancelar.
void TFormParaGen::reject() { done(plataforma::RespuestaCancelar); }

int EjecutarParametrosGenerales(QWidget* owner) {
  FormParaGen = new TFormParaGen(owner);
  TraducirVentana(FormParaGen);
  int resultado;
  // Closing a dialog run by exec only hides it, so the same object can be shown again with its
  // entries.
  do resultado = FormParaGen->exec();
  while (resultado == kResultadoOtraVez);
  delete FormParaGen;
  // The global pointer is set only while the dialog exists.
  FormParaGen = nullptr;
  return resultado;
}
