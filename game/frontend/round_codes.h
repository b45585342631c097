// The round-start code effects: the row kode_offset selects is applied when the round is set up
// (do_round_jsrps, declared with the round's services), with its blinking message; the dark
// arena runs the round as a process of its own, lit for a moment by every hit and throw.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kCodeMessageId = 0x1F, kDarkArenaId = 0x1D, kCodeBarsId = 0x100;
constexpr u32 kCodeMessageX = 160, kCodeMessageY = 208;
constexpr i16 kCodeBlinkPal = 0x2B, kCodeTextPal = 0x13;
constexpr u32 kCodeBlinks = 6, kCodeBlinkTicks = 5, kCodeMessageTicks = 80, kCodeBarsDelay = 2;
constexpr i16 kLitAfterHit = 24, kLitAfterSlam = 56;
constexpr u32 kDarkSettleTicks = 8;
constexpr i16 kHalfBar = 83, kQuarterBar = 41;

extern const GameVar<u32> dark_dlist;  // the display-list set saved while the arena is dark

VZ_DECLARE(code_blinker);
VZ_DECLARE(code_remover);
VZ_DECLARE(code_bars);
VZ_DECLARE(dark_arena);
VZ_DECLARE(dark_hook);  // the display pass's per-frame routine while the arena is dark

}  // namespace vz
