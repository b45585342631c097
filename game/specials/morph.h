// Changes of a fighter's look: the per-fighter start hooks (by character id), the fade ninja's
// hidden transformation (high punch and low punch held 32 ticks before the round starts) and
// his looks, and the shape-shifter's morph into another fighter (xerin_morph, moves.h).
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kRarazeradLooks = 7;
constexpr i16 kRarazerad = 27;
// The fade ninja's object flag.
constexpr i16 kActRarazeradLookFlag = 0x80;
// The transformation watcher's process id: its own, so ending it never ends a fade.
constexpr u16 kRarazeradWatchId = 0x47;

// The looks the fade ninja takes on.
extern const GameArray<i16, kRarazeradLooks> rarazerad_ids;
// The start hook of each character id (0: none), plain calls.
extern const GameArray<u32, kCharacters> begin_call_table;

VZ_DECLARE(begin_effect_59);
VZ_DECLARE(begin_morph_flag);
VZ_DECLARE(begin_effect_31);
VZ_DECLARE(ninja_begin);
VZ_DECLARE(rarazerad_begin);
VZ_DECLARE(rarazerad_code_watch);
VZ_DECLARE(become_rarazerad);
VZ_DECLARE(morph_lock);

}  // namespace vz
