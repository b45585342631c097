// What every display driver shares.
#pragma once

#include "dov/dov.h"

// The default 256-colour palette of the display drivers.
extern palette_t __VGA8_defPal[256];
