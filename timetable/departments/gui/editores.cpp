/*
 * Keystroke, language text, row deletion and focus helpers that keep no state between calls, so
 * windows can use them independently.
 */
#include "timetable/departments/gui/editores.h"

#include <QEvent>
#include <QLineEdit>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "timetable/model/idioma.h"

void TeclaMediaHora(char& tecla) {
  // 0xBD is ½ in code page 1252, a single byte, so it fits in the char the caller passed.
  if (tecla == '"') tecla = '\xBD';
}

std::string Idioma(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  // The buffer is local, so its text is copied into the returned string.
  TextoIdioma(clave, defecto, texto);
  return texto;
}

void BorrarFilaConfirmada(plataforma::Tabla* t) {
  if (!t || !t->Active() || t->IsEmpty()) return;
  if (t->State() == plataforma::EstadoTabla::Insercion) {
    t->Cancel();
    return;
  }
  if (plataforma::MostrarMensaje("¿Borrar el registro?", "", plataforma::Icono::Pregunta,
                                 plataforma::Botones::OKCancelar) != plataforma::RespuestaOK)
    return;
  try {
    t->Delete();
  } catch (const plataforma::AbortoSilencioso&) {
    // The table's own rule refused it and told the user.
  }
}

namespace {

class TSeleccionAlEntrar : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::FocusIn)
      if (auto* edit = qobject_cast<QLineEdit*>(objeto))
        // After the click that gave the focus has placed the text cursor.
        QMetaObject::invokeMethod(edit, [edit] { edit->selectAll(); }, Qt::QueuedConnection);
    // False lets the edit handle the event as well; true would swallow the focus change.
    return false;
  }
};

}  // namespace

// The edit owns its filter, which is deleted with it.
void SeleccionarAlEntrar(QLineEdit* edit) { edit->installEventFilter(new TSeleccionAlEntrar(edit)); }
