// The one place where Tempox's windows are plugged together. The subsystems declare, as
// global service structs, what they need of the main window or of a library above their
// own; ConectarServicios fills every one of them, once, as the main window is made, from
// plain functions the subsystems offer in their headers. A hook is assigned nowhere else in
// the program: to know what a service call runs, read servicios.cpp.
#pragma once

class TMainForm;

// Called by the main window's constructor before its components are made. A hook that
// reaches a frame or a tool window does what an empty hook did while that window is missing.
void ConectarServicios(TMainForm* ventana);
// Called as the main window goes, before its frames are destroyed: the data-file code no
// longer calls it, and the data frame's services no longer name it as the owner of windows.
void DesconectarServicios();
