/*
 * Asks for the characteristics of a session in a modal dialog and looks for a session that has
 * them. The dialog class only builds the controls; BuscarSesionConDialogo runs it and copies
 * subject, teacher, group, room and length into the shared SesionDescrita. The caller's function
 * may then adjust those texts, and BuscarSesionDescrita reads them from there, so this order has
 * to be kept.
 */
#include "timetable/solution/gui/buscar_sesion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/info_sesion.h"
#include "timetable/solution/gui/textos_libres.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

// Points to the dialog while BuscarSesionConDialogo runs it, and is null again afterwards.
TFormBuscarSesion* FormBuscarSesion = nullptr;

namespace {

QString Texto(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  return DeCp1252(texto);
}

TCajaBusqueda* Caja(QWidget* padre, const char* nombre, const std::vector<std::vector<std::string>>& filas,
                    const QString& titulo) {
  auto* caja = Nombrado(new TCajaBusqueda(padre), nombre);
  caja->Llenar(filas);
  caja->setToolTip(titulo);
  return caja;
}

// The field receives the first four characters of the text, without surrounding blanks.
template <std::size_t N>
void Criterio(char (&campo)[N], const QString& texto) {
  // Cleared to the end, so that nothing of a longer earlier criterion remains behind the new
  // terminator.
  std::memset(campo, 0, N);
  std::snprintf(campo, N, "%s", Codigo(plataforma::ACp1252(texto)).c_str());
}

}  // namespace

TFormBuscarSesion::TFormBuscarSesion(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormBuscarSesion"));
  setWindowTitle(DeCp1252("Buscar sesion"));
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(Componente<QLabel>(this, "LTitulo", "Buscar una sesión con las siguientes características:"));
  auto* rejilla = new QGridLayout;
  wwDBLookupComboDlgNomAsg = Caja(this, "wwDBLookupComboDlgNomAsg", FilasNombresAsig(),
                                  Texto("SListaNomAsig", "Lista de nombres de asignaturas"));
  wwDBLookupComboDlgProfes =
      Caja(this, "wwDBLookupComboDlgProfes", FilasProfesores(), Texto("SListaProf", "Lista de profesores"));
  wwDBLookupComboDlgGrupos =
      Caja(this, "wwDBLookupComboDlgGrupos", FilasGrupos(false), Texto("SListaGrup", "Lista de grupos"));
  wwDBLookupComboDlgAulas = Caja(this, "wwDBLookupComboDlgAulas", FilasAulas(), Texto("SListaAulas", "Lista de aulas"));
  EdSesion = Nombrado(new QLineEdit(this), "EdSesion");
  wwDBComboBoxTipo = Nombrado(new QComboBox(this), "wwDBComboBoxTipo");
  wwDBComboBoxTipo->addItems({QStringLiteral("G"), QStringLiteral("B")});
  // Qt selects the first item when a combo box is filled; -1 leaves the type unchosen.
  wwDBComboBoxTipo->setCurrentIndex(-1);
  const struct {
    const char* nombre;
    const char* titulo;
    QWidget* control;
  } filas[] = {{"LAsig", "Asig:", wwDBLookupComboDlgNomAsg}, {"LProf", "Prof:", wwDBLookupComboDlgProfes},
               {"LGrupo", "Grupo:", wwDBLookupComboDlgGrupos}, {"LAula", "Aula:", wwDBLookupComboDlgAulas},
               {"LSesion", "Sesión:", EdSesion},               {"LTipo", "Tipo:", wwDBComboBoxTipo}};
  // The row advances only after the control is added, so a label and its control share one row.
  int fila = 0;
  for (const auto& f : filas) {
    rejilla->addWidget(Componente<QLabel>(this, f.nombre, f.titulo), fila, 0);
    rejilla->addWidget(f.control, fila++, 1);
  }
  capa->addLayout(rejilla);
  auto* botones = new QHBoxLayout;
  BOK = Componente<QPushButton>(this, "BOK", "OK");
  BOK->setDefault(true);
  BCancelar = Componente<QPushButton>(this, "BCancelar", "Cancelar");
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  capa->addLayout(botones);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// With 12 held and 15 found, encontrada is 15 and the result is the Enlace of 15; with no match
// encontrada is -1 and the result is the Enlace of 12. When nullopt is returned no search was made
// and encontrada is untouched.
std::optional<int> BuscarSesionConDialogo(QWidget* owner, int sostenida, int& encontrada,
                                          const std::function<void()>& aplicarReasignacion) {
  {
    TFormBuscarSesion dialogo(owner);
    FormBuscarSesion = &dialogo;
    TraducirVentana(&dialogo);
    const bool aceptado = dialogo.exec() == QDialog::Accepted;
    // The dialog is local to this block, so the pointer is cleared before any way out of it.
    FormBuscarSesion = nullptr;
    if (!aceptado) return std::nullopt;
    TSesionDescrita& d = SesionDescrita;
    Criterio(d.Asignatura, dialogo.wwDBLookupComboDlgNomAsg->currentText());
    Criterio(d.Profesor, dialogo.wwDBLookupComboDlgProfes->currentText());
    Criterio(d.Grupo, dialogo.wwDBLookupComboDlgGrupos->currentText());
    Criterio(d.Aula, dialogo.wwDBLookupComboDlgAulas->currentText());
    Criterio(d.Duracion, dialogo.EdSesion->text());
  }
  if (aplicarReasignacion) aplicarReasignacion();  // it also empties a length of "."
  const TSesionDescrita& d = SesionDescrita;
  // Tested after the callback, which can change the texts. A length alone starts no search.
  if (!d.Asignatura[0] && !d.Grupo[0] && !d.Profesor[0] && !d.Aula[0]) return std::nullopt;
  // The held session is itself the first one tested; with none held the search starts at 0, where
  // unplaced sessions are preferred.
  encontrada = BuscarSesionDescrita(sostenida < 0 ? 0 : sostenida);
  if (encontrada >= 0) sostenida = encontrada;
  // An invalid index, such as -1 with nothing held or found, is returned as it is.
  if (SesionValida(sostenida)) sostenida = Sesiones[sostenida].Enlace;
  return sostenida;
}
