#include "tools/datagen/canvas.h"
