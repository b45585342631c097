// Mode select: the four items (the normal game, two on two, the tournament, the options) and
// the options screen behind the last; the idle count every choosing screen shares; the bounds
// of the reward ladder that a new player's start must not keep.
#pragma once

#include "game/frontend/screen_helpers.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// The screen's processes (input, cursor, emblem, frame blink) share one id.
constexpr u16 kModeSelectId = 40;
constexpr i16 kIdleTimeout = 1800;
constexpr u32 kModeItems = 4;
constexpr u16 kFirstItemId = 0x809;
constexpr i16 kItemChosen = 0x2C, kItemNormal = 0x13;
constexpr i32 kCursorStep = 78, kCursorX0 = 6, kCursorY = 78, kCursorZ = 0x50;
constexpr u32 kOneButtonPolls = 20;
constexpr u32 kChooseTicks = 100;
constexpr u32 kMoveTicks = 9;
constexpr u32 kMusicModeSelect = 24, kMusicOptions = 20;
constexpr u32 kModeArtFile = 107, kOptionsPicture = 39;
// Pad word bits (player 1's half; player 2's is the same 16 bits higher).
constexpr u32 kPadBitL2 = 0x1, kPadBitL1 = 0x4, kPadBitFace = 0xF0, kPadBitStart = 0x800,
              kPadBitUp = 0x1000, kPadBitRight = 0x2000, kPadBitDown = 0x4000, kPadBitLeft = 0x8000;

extern const GameVar<i16> mode_inactive_time;  // ticks without a pad bit on a choosing screen
extern const GameVar<i16> f_selected;
extern const GameVar<u32> f_remobj;  // the mode-select cursor
// The reward ladder's six entries; a ladder pointer from its first to its last word is not kept.
extern const GameArray<i16, 6> reward_ladder;
inline u32 bad_ladder_start() { return reward_ladder.addr(); }
inline u32 bad_ladder_end() { return reward_ladder.addr_of(5); }

#pragma pack(push, 1)
// The screen's processes (id 40).
struct ModeData : ProcData<ModeData, 128> {
  i16 one_butt;  // 32: polls of the one-button code on item 1
  i16 reveal;    // 34: polls of the hidden block's code
  i16 block;     // 36: the options block or page row chosen
  i16 edit;      // 38: the page row is being edited
  u32 frame;     // 40: the blinking frame / the emblem
  i16 shown;     // 44: the emblem's block
  i16 scale;     // 46: its scale step
};
#pragma pack(pop)
VZ_PDATA_AT(ModeData, scale, 46);

VZ_DECLARE(mode_select_timeout);  // jump: attract mode
VZ_DECLARE(coinpage_setup);       // process: draws the screen, then its input loop
VZ_DECLARE(mode_cursor_proc);
// Item rA4 in palette rA5.
void change_color();
inline void change_color(u32 item, u32 palette) {
  rA4 = item;
  rA5 = palette;
  change_color();
}
// The pad bits mode select reads: the halves of the players in state 1, ORed.
u32 mode_select_pads();
VZ_DECLARE(mode_shake_proc);  // process: shakes the screen and ends
void mode_select_kinds();

}  // namespace vz
