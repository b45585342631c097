#include "game/frontend/listed.h"
#include "game/frontend/screen.h"
