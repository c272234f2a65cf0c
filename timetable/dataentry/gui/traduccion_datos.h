// The data frame's texts beyond its captions (field labels and grid titles) in the current
// language, and the tabs, columns and buttons the general options show or hide.
#pragma once

class TMarcoDatos;

void TraducirMarcoDatos(TMarcoDatos& m);
