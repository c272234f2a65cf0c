// The list of the incidences a generation run wrote into Inciden.dbf, in NASIG order.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;

namespace plataforma {
class RejillaDatos;
class Tabla;
}  // namespace plataforma

// The main window's print command (FilePrint), which prints the incidences list; installed
// by the main window, nothing until then.
extern void (*ImpresionPrincipal)();

class TFormIncidencias : public QDialog {
  Q_OBJECT

 public:
  explicit TFormIncidencias(QWidget* owner = nullptr);
  ~TFormIncidencias() override;

  QLabel* LIncidencias = nullptr;
  plataforma::RejillaDatos* RejillaIncidencias = nullptr;
  QPushButton* BImprimir = nullptr;
  QPushButton* BRecuperar = nullptr;
  QPushButton* BCancelar = nullptr;
  QPushButton* BCerrar = nullptr;

 public slots:
  void BImprimirClick();

 private:
  std::unique_ptr<plataforma::Tabla> inciden_;
};
