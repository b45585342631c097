#include "host/machine/code.h"
