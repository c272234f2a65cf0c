#include "timetable/model/idioma.h"
