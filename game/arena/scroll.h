// The camera: the scroll process (id 6) that keeps both fighters on the screen, moving every
// plane at its arena's parallax rate; the speed routines that set the nine plane speeds from the
// scroll rates row; the cameras that centre a point or an object; and the redirected cameras
// that follow a projectile or a teleporting fighter.
#pragma once

#include "game/kernel/motion.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// The scroll process is id kScrollProcId (motion.h).

// Process entries (id 6).
VZ_DECLARE(scroller);            // follows both fighters
VZ_DECLARE(psycho_ball_scroll);  // redirected: follows rA11's object while rA9's action is 0x221
VZ_DECLARE(tele_punch_scroll);   // redirected: the same while the action is 0x215
// scroll_a9 and scroll_center are declared with lineup_on_a9 (game/kernel/motion.h).

// Speed routines (plain calls): the scroll rates row (scrtab) times the camera speed / 2 into
// scrollx8 .. scrollx; the _neg forms move left.
VZ_DECLARE(ss_10000);
VZ_DECLARE(ss_20000);
VZ_DECLARE(ss_28000);
VZ_DECLARE(ss_30000);
VZ_DECLARE(ss_40000);
VZ_DECLARE(ss_60000);
VZ_DECLARE(ss_70000);
VZ_DECLARE(ss_80000);
VZ_DECLARE(ss_a0000);
VZ_DECLARE(ss_10000_neg);
VZ_DECLARE(ss_20000_neg);
VZ_DECLARE(ss_28000_neg);
VZ_DECLARE(ss_30000_neg);
VZ_DECLARE(ss_40000_neg);
VZ_DECLARE(ss_60000_neg);
VZ_DECLARE(ss_70000_neg);
VZ_DECLARE(ss_80000_neg);
VZ_DECLARE(ss_a0000_neg);

// The two speed tables: nine rows {camera speed 16.16, speed routine}, then 0.
extern const GameArray<u32, 19> scroll_speeds_right, scroll_speeds_left;

// One vertical camera step for the two fighters (scroller, scroll_center).
void vertical_step();
// rA7 camera routine: the scroll process follows the calling fighter's opponent object and
// watches the calling process; restarted at rA7 on its next tick with an empty stack. Without a
// camera process: lock-up report VZ LOCK 4, naming the missing camera.
void redirect_scroller();

}  // namespace vz
