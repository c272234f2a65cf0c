#include "timetable/shell/gui/mainform.h"

void TMainForm::MCopiaSeguridadClick() {}
