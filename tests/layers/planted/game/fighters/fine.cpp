#include "game/kernel/proc.h"
#include "host/machine/code.h"
#include "content/manifest.h"
#include "beside.h"
