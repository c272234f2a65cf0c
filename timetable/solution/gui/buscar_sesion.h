// The session search: the dialog "Buscar sesion" that collects the codes and the length of
// the session wanted, and the flow that the information panel and the session editor run
// with it. The criteria travel in SesionDescrita; BuscarSesionDescrita does the search.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

class TFormBuscarSesion : public QDialog {
  Q_OBJECT

 public:
  explicit TFormBuscarSesion(QWidget* owner = nullptr);

  QComboBox *wwDBLookupComboDlgNomAsg = nullptr, *wwDBLookupComboDlgProfes = nullptr,
            *wwDBLookupComboDlgGrupos = nullptr, *wwDBLookupComboDlgAulas = nullptr, *wwDBComboBoxTipo = nullptr;
  QLineEdit* EdSesion = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr;
};

// The dialog while it is open; null otherwise.
extern TFormBuscarSesion* FormBuscarSesion;

// Asks for a session and looks for it from the held session (0 when below 0), after the
// caller's pending reassignment (aplicarReasignacion, which also empties a length of ".").
// encontrada receives the session found (-1 none). Gives the chain successor of the session
// found, or of the held one when none is found; nothing when the dialog was cancelled or
// every code was left empty.
std::optional<int> BuscarSesionConDialogo(QWidget* owner, int sostenida, int& encontrada,
                                          const std::function<void()>& aplicarReasignacion);
