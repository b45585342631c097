// Game variables that several game subsystems share: the camera and scroll speeds, the arena
// limits, the two fighters' objects, the screen window and the display flags. They live in the
// static image, so the host and every game routine see the same cells.
#pragma once

#include <cstddef>

#include "host/machine/image.h"

namespace vz {

// Camera: 16.16 world x of the main view and of background planes 1..8, world y, and their
// per-frame speeds. The nine speeds lie in memory as scrollx8 .. scrollx1, scrollx, directly
// followed by the nine positions worldtlx8 .. worldtlx1, worldtlx (the scroll-rate rows are
// stored into them in that order).
extern const GameVar<i32> scrollx8, scrollx7, scrollx6, scrollx5, scrollx4, scrollx3, scrollx2,
    scrollx1, scrollx;
extern const GameVar<i32> worldtlx8, worldtlx7, worldtlx6, worldtlx5, worldtlx4, worldtlx3,
    worldtlx2, worldtlx1, worldtlx;
extern const GameVar<i32> worldtly;
extern const GameVar<i32> scrolly;
extern const GameVar<i32> worldtly_t;  // the second vertical camera of arena changes

constexpr u32 kPlanes = 8;
// Address of the x position / x speed of plane `n` (1..8); 0 names the main view.
u32 worldtlx_addr(u32 n);
u32 scrollx_addr(u32 n);

// Screen window, packed y:x: top-left and bottom-right corners.
extern const GameVar<u32> scrntl, scrnlr, scrntl2, scrnlr2;

// Arena limits and lines (whole pixels).
extern const GameVar<i16> left_edge, right_edge, ground_y, ceiling_y;

// The per-player blocks: player 1's, directly followed by player 2's, each field a game variable
// of its own at the offset PlayerBlock gives it (the switch queues are 84-byte cells).
constexpr u32 kSwitchQueueBytes = 84;
// A side's player state: nobody plays it, a human plays it, its player lost and may buy back in.
constexpr i16 kPlayerOut = 0, kPlayerIn = 1, kPlayerMayContinue = 2;
#pragma pack(push, 1)
struct PlayerBlock {
  i16 state;         // kPlayerOut, kPlayerIn or kPlayerMayContinue
  u8 state_slot[2];  // the state word fills a 32-bit slot
  u32 shape;
  u32 obj;                    // the fighter's display object
  u32 button;                 // current button table
  u32 proc;                   // the fighter's control process
  i16 chr;                    // character id
  i32 xvel;                   // 16.16, applied by push-apart
  i16 bar;                    // power bar, full at 166
  i16 turbo;                  // run meter
  i16 perfect;                // the round was won without damage
  i16 matchw;                 // matches won
  u32 map;                    // the game flow's ladder word
  i16 dont_raise;             // frames before the run meter refills
  u8 bcq[kSwitchQueueBytes];  // switch queues: button closures,
  u8 jcq[kSwitchQueueBytes];  // stick closures,
  u8 boq[kSwitchQueueBytes];  // button openings,
  u8 joq[kSwitchQueueBytes];  // stick openings
};
#pragma pack(pop)
static_assert(offsetof(PlayerBlock, shape) == 4 && offsetof(PlayerBlock, obj) == 8);
static_assert(offsetof(PlayerBlock, button) == 12 && offsetof(PlayerBlock, proc) == 16);
static_assert(offsetof(PlayerBlock, chr) == 20 && offsetof(PlayerBlock, xvel) == 22);
static_assert(offsetof(PlayerBlock, bar) == 26 && offsetof(PlayerBlock, turbo) == 28);
static_assert(offsetof(PlayerBlock, perfect) == 30 && offsetof(PlayerBlock, matchw) == 32);
static_assert(offsetof(PlayerBlock, map) == 34 && offsetof(PlayerBlock, dont_raise) == 38);
static_assert(offsetof(PlayerBlock, bcq) == 40 && offsetof(PlayerBlock, jcq) == 124);
static_assert(offsetof(PlayerBlock, boq) == 208 && offsetof(PlayerBlock, joq) == 292);
static_assert(sizeof(PlayerBlock) == 376);

using QueueCell = GameArray<u8, kSwitchQueueBytes>;
extern const GameVar<i16> p1_state, p2_state;
extern const GameVar<u32> p1_shape, p2_shape;
extern const GameVar<u32> p1_obj, p2_obj;
extern const GameVar<u32> p1_button, p2_button;
extern const GameVar<u32> p1_proc, p2_proc;
extern const GameVar<i16> p1_char, p2_char;
extern const GameVar<i32> p1_xvel, p2_xvel;
extern const GameVar<i16> p1_bar, p2_bar;
extern const GameVar<i16> p1_turbo, p2_turbo;
extern const GameVar<i16> p1_perfect, p2_perfect;
extern const GameVar<i16> p1_matchw, p2_matchw;
extern const GameVar<u32> p1_map, p2_map;
extern const GameVar<i16> p1_dont_raise, p2_dont_raise;
extern const QueueCell p1_bcq, p1_jcq, p1_boq, p1_joq;
extern const QueueCell p2_bcq, p2_jcq, p2_boq, p2_joq;

// Player `i`'s block (0 = player 1, 1 = player 2) as one record.
PlayerBlock& player_block(u32 i);

// Beside the blocks: the renderer's shadow y adjustments, the fighters' scratch areas, and the
// objects and processes of the two-on-two and endurance partners (player 1's side: p3).
constexpr u32 kPlayerRamBytes = 64;
extern const GameVar<i16> p1_shadadj, p2_shadadj;
extern const GameArray<u8, kPlayerRamBytes> p1_ram, p2_ram;
extern const GameVar<u32> p3_obj, p4_obj;
extern const GameVar<u32> p3_proc, p4_proc;

// Game state and arena number.
extern const GameVar<i16> gstate;
extern const GameVar<i16> curback;

// Display flags and the per-frame hook.
extern const GameVar<i16> f_novel;       // no velocity integration
extern const GameVar<i16> f_inchoose;    // fighter select: no edge clamp, no part searches
extern const GameVar<i16> f_auto_erase;  // clear the frame with the sky colour first
extern const GameVar<i16> f_shadows;
extern const GameVar<i16> f_only_t;
extern const GameVar<i16> f_doscore;  // score display on
extern const GameVar<i16> noflip;
extern const GameVar<i16> BGND_BRIGHTNESS;
extern const GameVar<i16> skew_y;
extern const GameVar<i16> skew_stack;
extern const GameVar<u32> skew_sag;
extern const GameVar<u32> skew_constpal;
extern const GameVar<u32> call_every_tick;  // code address run first by the display pass, or 0

// While not 0 a full aggressor meter holds before it fires (an arena change holds it); every new
// meter clears it.
extern const GameVar<i16> f_agg_delay;

// Collision-box debug display: switch, and the players' last attack and body boxes
// (left, top, right, bottom), written by the strike check.
extern const GameVar<u16> coll_boxes_on;
extern const GameArray<i16, 4> p1_lb, p2_lb, p1_vlb, p2_vlb;

}  // namespace vz
