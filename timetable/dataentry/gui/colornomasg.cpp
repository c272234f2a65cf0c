/*
 * Builds a small tool window with a colour button above two samples of a subject name's look, one
 * in its fill style and one solid. The samples are painted from a table row given from outside, or
 * from the values just accepted in the colour dialog. The button works on the table that the
 * TablaActual hook supplies.
 */
#include "timetable/dataentry/gui/colornomasg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gui/componentes.h"
#include "timetable/dataentry/gui/color.h"
#include "timetable/dataentry/gui/pref.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/tables/modulo.h"

TFormColorNomAsg::TFormColorNomAsg(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName(QStringLiteral("FormColorNomAsg"));
  BColorAsig = plataforma::Componente<QPushButton>(this, "BColorAsig", "Color");
  ShapeMuestra = new TMuestraColor(this, "ShapeMuestra", "LabelMuestra");
  ShapeMuestraSolido = new TMuestraColor(this, "ShapeMuestraSolido", "LabelMuestraSolido");
  ShapeMuestra->PonerFondo(0, 7);  // diagonal cross until a row is shown

  auto* muestras = new QHBoxLayout;
  muestras->setSpacing(0);
  muestras->addWidget(ShapeMuestra);
  muestras->addWidget(ShapeMuestraSolido);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(BColorAsig);
  capa->addLayout(muestras);
  capa->addStretch(1);
  connect(BColorAsig, &QPushButton::clicked, this, &TFormColorNomAsg::BColorAsigClick);
}

void TFormColorNomAsg::PintarMuestrasFila(plataforma::Tabla& t) {
  // A closed or empty table has no row to read, so the samples keep their last look.
  if (!t.Active() || t.IsEmpty()) return;
  PintarMuestras(ShapeMuestra, ShapeMuestraSolido, LeerAspecto(t));
}

void TFormColorNomAsg::BColorAsigClick() {
  plataforma::Tabla* t = ServiciosHerramientas.TablaActual ? ServiciosHerramientas.TablaActual() : nullptr;
  if (!t || !t->Active() || t->IsEmpty()) return;
  TAspectoFila elegido;
  if (!EditarColoresFila(this, *t, "SColorAsigHor", "Color de la asignatura en el horario", elegido)) return;
  PintarMuestras(ShapeMuestra, ShapeMuestraSolido, elegido);
  // The model's subject name follows the row at once, as reading the tab back would do.
  if (DataMod && t == &DataMod->TablaNomAsg) LeerFilaNomAsg(t->FieldByName("ID").AsInteger());
}
