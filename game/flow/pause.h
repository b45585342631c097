// The pause check of the frame loop: the Select+Start restart, the pause screen with its menu
// and the quit confirmation. The pause screen runs inside the frame loop; no process runs while
// it lasts.
#pragma once

#include "host/machine/types.h"

namespace vz {

enum class PauseResult { Continue, Restart };

constexpr i16 kRestartHoldFrames = 120;

// Pad bits of a player's half of the pad word, as the pause reads them.
constexpr u32 kPadConfirm = 0x40;
constexpr u32 kPadSelect = 0x100;
constexpr u32 kPadStart = 0x800;
constexpr u32 kPadUp = 0x1000;
constexpr u32 kPadDown = 0x4000;

// Updates both players' hold counters and shows the pause screen when the player in play
// pressed Start during a fight. Restart: stop the frame loop and start again at attract mode.
PauseResult pause_check();

}  // namespace vz
