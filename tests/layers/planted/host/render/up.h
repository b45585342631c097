#include "game/kernel/objects.h"
