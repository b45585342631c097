#include "beside.h"
#include "content/manifest.h"
#include "game/kernel/proc.h"
#include "host/machine/code.h"
