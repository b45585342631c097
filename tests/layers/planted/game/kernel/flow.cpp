#include "game/frontend/screen.h"
#include "game/frontend/listed.h"
