// Transitional: the shared-window stand-ins, the search state and the search
// help choosers now live in foundations/ (vistas.h, busqueda.h,
// ayudasbusqueda.h). Kept only for code written before that split; include
// those headers instead. The Qt-free check lets this one header through.
#pragma once

#include "foundations/ayudasbusqueda.h"
#include "foundations/busqueda.h"
#include "foundations/vistas.h"
