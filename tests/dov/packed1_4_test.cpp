// The 1 and 4 bits-per-pixel memory drivers.
#include "tests/dov/shapes.h"

namespace {}  // namespace
