#include "timetable/model/idioma.h"

#include <gtest/gtest.h>
