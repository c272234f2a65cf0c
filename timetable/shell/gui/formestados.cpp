#include "timetable/shell/gui/mainform.h"

void TMainForm::MRecuperarEstadosAnterioresClick() {}
