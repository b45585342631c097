// Animation scripts: lists of 32-bit words stepped one group at a time. A word of 0 ends the
// script (or one part of it), 1..16 is a command with inline operands, anything else is a frame
// reference to show. The current object is rA8, the script pointer rA9 (advanced past what was
// read), the running process rA13 (its partner, slave, rate and countdown cells).
//
// Also here: the older frame-list format of the scenery (frames with bit 31 set, 0x0002xxxx flag
// words, a 1 followed by a loop address, 0 at the end), the part searches and the extents and
// moves of multipart figures.
#pragma once

#include "game/kernel/frames.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "host/machine/code.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

// Script commands.
enum AniCommand : u32 {
  kAniJump = 1,  // u32 target
  kAniFlip = 2,
  kAniAdjustX = 3,    // i16 dx
  kAniAdjustXY = 4,   // i16 dx, i16 dy
  kAniNoSleep = 5,    // u32 frame: show it, the next step comes at once
  kAniCall = 6,       // u32 routine (code address)
  kAniSound = 7,      // u32 common sound index
  kAniOcharJump = 8,  // u32 character id, u32 target
  kAniFlipV = 9,
  kAniSladd = 10,          // i16 dx, i16 dy: placed on the partner object
  kAniCreateSlave = 11,    // u32 first frame
  kAniSlani = 12,          // the slave's step follows inline
  kAniSwpal = 13,          // palette of the next frame's header
  kAniSlaniSleep = 14,     // as 12, then the step ends
  kAniOcharSound = 15,     // i16 fighter sound number
  kAniSlaveAdjustXY = 16,  // i16 dx, i16 dy
  kAniLastCommand = 16,
};

// Values up to this are animation numbers of the fighter's tables, larger ones script addresses.
constexpr u32 kMaxAniNumber = 0x38000;
constexpr i32 kSlaveDepth = 0x51;
constexpr u16 kAniRateHold = 0xFFF;
// Older format.
constexpr u32 kListFrameBit = 0x80000000;
constexpr u32 kListFlagsWord = 2;  // high half
constexpr u32 kListLoop = 1;
// A step that runs this many commands without showing a frame is a runaway script.
constexpr u32 kMaxCommandsPerStep = 4096;

// Operand bytes that follow a command word.
u32 ani_operand_bytes(u32 command);

// Stepping (plain calls).
void do_next_a9_frame();  // -> rZ 1 at the end; else rZ 0, rC 1 when the next step is due now
inline void do_next_a9_frame(u32 script) {
  rA9 = script;
  do_next_a9_frame();
}
void do_first_a9_frame();    // rA9 animation number
void do_next_a11_for_a10();  // object rA10, script rA11
// One frame of rA9 on rA8 (held on its end word) and one of rA11 on rA10 in the partner
// process's context; rA11 advanced, rZ from the second script.
void double_next_a9();
void do_his_next_a9_frame();  // on the partner object
void pose_a9();               // rA9 = animation (low) | word index (high), first table
inline void pose_a9(u32 ani) {
  rA9 = ani;
  pose_a9();
}
void pose2_a9();     // second table
void pose_him_a9();  // pose_a9 on the partner object under the partner process
void pose_him_a0();  // rA0 script or animation number, on the partner; sets his saved rA9
inline void pose_him_a0(u32 ani) {
  rA0 = ani;
  pose_him_a0();
}

// Playing (entered with jsrp; they sleep and return with rets).
VZ_DECLARE(mframew);      // rA0 ticks per frame
VZ_DECLARE(act_mframew);  // rA1 action word, then mframew
// The jump to it with rA0 (ticks) and rA1 loaded: `return act_mframew(ticks, action);`.
inline Flow act_mframew(u32 ticks, u32 action) {
  rA0 = ticks;
  rA1 = action;
  return Flow::to(a_act_mframew);
}
VZ_DECLARE(animate_a9);  // rA9 = animation (low) | ticks (high), first table
VZ_DECLARE(animate2_a9);
VZ_DECLARE(animate_a0_frames);  // rA0 = frames (low) | ticks (high)
VZ_DECLARE(backwards_ani);      // rA0 ticks, rA9 animation or script
VZ_DECLARE(backwards_ani2);
VZ_DECLARE(double_mframew);  // rA0 ticks: rA9 on rA8, rA11 on rA10 under the partner process
VZ_DECLARE(framew);          // older format, rA0 ticks

// Older format, one step.
void frame_a9();
void frame_a10a11();

// Rate counters in the running process.
void init_anirate();  // rA0 rate
inline void init_anirate(u32 rate) {
  rA0 = rate;
  init_anirate();
}
void next_anirate();  // -> rZ 1 when the script is at its end

// Part searches.
void find_part2();
inline void find_part2(u32 script) {
  rA9 = script;
  find_part2();
}
void find_part_a14();
void find_ani_part2();
void find_ani2_part2();
void find_ani_part_a14();
void find_ani2_part_a14();
// The same with the animation (rA9) and the part number (rA14) loaded.
inline void find_ani_part2(u32 ani) {
  rA9 = ani;
  find_ani_part2();
}
inline void find_ani_part_a14(u32 ani, u32 part) {
  rA9 = ani;
  rA14 = part;
  find_ani_part_a14();
}
void find_last_frame();
void find_ani_last_frame();
inline void find_ani_last_frame(u32 ani) {
  rA9 = ani;
  find_ani_last_frame();
}

// Multipart figures (whole pixels; mirrored objects measured from the other side).
void flip_multi();
void flip_single();
void flip_multi_v();
void multi_adjust_xy();  // rA0 dx (negated when mirrored), rA1 dy
// multi_adjust_xy with its steps named; rA0 and rA1 hold them afterwards.
void multi_move(i32 dx, i32 dy);
void adjust_xy_a5();
void match_ani_points();  // rA8 onto rA0
inline void match_ani_points(u32 onto) {
  rA0 = onto;
  match_ani_points();
}
void lineup_a0_onto_a1();  // rA0 onto rA1
inline void lineup_a0_onto_a1(u32 a0, u32 a1) {
  rA0 = a0;
  rA1 = a1;
  lineup_a0_onto_a1();
}
void ground_player();
// ground_player for a fighter below his ground (rolled up in a ball, rising out of the floor, laid
// on a smaller fighter's point); one above it stays where he is.
void lift_to_ground();
void ground_multi();
void highest_mpart();  // -> rA0
inline void highest_mpart(u32 o) {
  rA8 = o;
  highest_mpart();
}
i32 highest_of(u32 o);   // the top of object o's picture
void lowest_mpart();     // -> rA1
void leftmost_mpart();   // -> rA2
void rightmost_mpart();  // -> rA3

// Looks animation rA9 up in the fighter tables of object rA8 (through the installed links).
void get_char_ani();
void get_char_ani2();
// The typed forms answer the script found (rA9).
inline u32 get_char_ani(u32 ani) {
  rA9 = ani;
  get_char_ani();
  return rA9;
}
inline u32 get_char_ani2(u32 ani) {
  rA9 = ani;
  get_char_ani2();
  return rA9;
}
// The script each search finds, with rA9 kept: first- and second-table animation `ani`'s, the
// second part of `script`, the second part of animation `ani`.
u32 ani_script(u32 ani);
u32 ani2_script(u32 ani);
u32 part2_of(u32 script);
u32 ani_part2_of(u32 ani);

}  // namespace vz

// Plays the running script one frame every `ticks` ticks to its end: rA0 = ticks, then
// VZ_JSRP(a_mframew). A sleep point: only in a routine body.
#define VZ_ANIMATE(ticks)     \
  do {                        \
    ::vz::rA0 = (ticks);      \
    VZ_JSRP(::vz::a_mframew); \
  } while (0)
// The other players, loading what they read first: animation `ani` (animation | ticks << 16);
// the action word, then the running script at `ticks`; the running script's first `frames`
// frames, one every `ticks` ticks; the script in rA9 (or `ani`, when given) backwards at `ticks`.
#define VZ_ANIMATE_A9(ani) VZ_JSRP_WITH(::vz::a_animate_a9, ::vz::rA9 = (ani))
#define VZ_ACT_MFRAMEW(ticks, action) \
  VZ_JSRP_WITH(::vz::a_act_mframew, ::vz::rA0 = (ticks), ::vz::rA1 = (action))
#define VZ_ANIMATE_A0_FRAMES(frames, ticks) \
  VZ_JSRP_WITH(::vz::a_animate_a0_frames,   \
               ::vz::rA0 = ::vz::packed({.high = (ticks), .low = (frames)}))
#define VZ_BACKWARDS_ANI(ticks, ...) \
  VZ_JSRP_WITH(::vz::a_backwards_ani, ::vz::rA0 = (ticks)__VA_OPT__(, ::vz::rA9 = (__VA_ARGS__)))
#define VZ_BACKWARDS_ANI2(ticks, ...) \
  VZ_JSRP_WITH(::vz::a_backwards_ani2, ::vz::rA0 = (ticks)__VA_OPT__(, ::vz::rA9 = (__VA_ARGS__)))
#define VZ_FRAMEW(ticks, script) \
  VZ_JSRP_WITH(::vz::a_framew, ::vz::rA0 = (ticks), ::vz::rA9 = (script))
#define VZ_ANIMATE2_A9(ani) VZ_JSRP_WITH(::vz::a_animate2_a9, ::vz::rA9 = (ani))
// a_double_mframew: rA9 on rA8 and rA11 on rA10, one frame every `ticks` ticks.
#define VZ_DOUBLE_MFRAMEW(ticks) VZ_JSRP_WITH(::vz::a_double_mframew, ::vz::rA0 = (ticks))
// VZ_ANIMATE on the script `script`: rA9 = script, then rA0 = ticks.
#define VZ_ANIMATE_SCRIPT(script, ticks) \
  do {                                   \
    ::vz::rA9 = (script);                \
    VZ_ANIMATE(ticks);                   \
  } while (0)
