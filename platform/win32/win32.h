// The whole Win32-style layer.
#pragma once

#include "platform/win32/extras.h"
#include "platform/win32/gdi.h"
#include "platform/win32/kernel.h"
#include "platform/win32/resources.h"
#include "platform/win32/script.h"
#include "platform/win32/types.h"
#include "platform/win32/user.h"
