// Game variables that several game subsystems share: the camera and scroll speeds, the arena
// limits, the two fighters' objects, the screen window and the display flags. They live in the
// static image, so the host and every game routine see the same cells.
#pragma once

#include "source/machine/image.h"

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

// The two fighters: their objects, shapes and x velocities (16.16, applied by push-apart).
extern const GameVar<u32> p1_obj, p2_obj;
extern const GameVar<u32> p1_shape, p2_shape;
extern const GameVar<i32> p1_xvel, p2_xvel;

// Game state and arena number.
extern const GameVar<i16> gstate;
extern const GameVar<i16> curback;

// Display flags and the per-frame hook.
extern const GameVar<i16> f_novel;        // no velocity integration
extern const GameVar<i16> f_inchoose;     // fighter select: no edge clamp, no part searches
extern const GameVar<i16> f_auto_erase;   // clear the frame with the sky colour first
extern const GameVar<i16> f_shadows;
extern const GameVar<i16> f_only_t;
extern const GameVar<i16> f_doscore;      // score display on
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
