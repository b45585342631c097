#include "game/kernel/anim.h"

#include "game/data/vars.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/sound_req.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

u32 ani_operand_bytes(u32 command) {
  switch (command) {
    case kAniJump:
    case kAniNoSleep:
    case kAniCall:
    case kAniSound:
    case kAniCreateSlave: return 4;
    case kAniAdjustX:
    case kAniOcharSound: return 2;
    case kAniAdjustXY:
    case kAniSladd:
    case kAniSlaveAdjustXY: return 4;
    case kAniOcharJump: return 8;
    default: return 0;
  }
}

void get_char_ani() { call(a_get_char_ani); }

void get_char_ani2() { call(a_get_char_ani2); }

namespace {

bool mirrored(const DispObj& o) { return o.oflags & kFlipX; }

void move_by(u32 o, i32 dx, i32 dy) {
  if (!o) return;
  DispObj& d = obj(o);
  set_obj_x(d, obj_x(d) + (mirrored(d) ? -dx : dx));
  set_obj_y(d, obj_y(d) + dy);
}

// Position (16.16) and x mirror bit of `from` onto `to`.
void copy_points(u32 from, u32 to) {
  if (!from || !to) return;
  DispObj &s = obj(from), &d = obj(to);
  d.oxval = s.oxval;
  d.oyval = s.oyval;
  d.oflags = static_cast<i16>((d.oflags & ~kFlipX) | (s.oflags & kFlipX));
}

void show(u32 frame) {
  KeepRegs keep{rA0};
  ani2(frame);
}

// The fighter layer's palette swap for the fighter of the running process.
void player_swpal() { call(a_player_swpal); }

// Runs a routine of another layer with rA0 = `value`, keeping rA0 and the flags.
void call_link(void (*link)(), u32 value) {
  KeepRegs keep{rA0, rZ, rC};
  rA0 = value;
  link();
}

u32 partner_object() {
  u32 p = current_process();
  return p ? anim_fields(p).popp_obj : 0;
}

u32 partner_process() {
  u32 p = current_process();
  u32 q = p ? anim_fields(p).popp_proc : 0;
  return is_process(q) ? q : 0;
}

u32 slave() {
  u32 p = current_process();
  return p ? anim_fields(p).pslave : 0;
}

void create_slave() {
  u32 p = current_process();
  if (!p) return;  // nowhere to keep it
  u32 master = rA8, s0 = rA0;
  gmo_proc();  // rA9 points at the frame operand
  u32 s = rA8;
  if (s) {
    DispObj& d = obj(s);
    d.ograv = static_cast<i32>(rA0);
    d.ochar = obj(master).ochar;
    d.oid = obj(master).oid;
    // A thing he holds, in his colours: the frames of a fighter's pictures carry no palette of
    // their own (a palette command of his script may change it after).
    d.opal = obj(master).opal;
    d.ozval = kSlaveDepth;
    anim_fields(p).pslave = s;
    copy_points(master, s);
    obj_insert(objlst.addr(), s);
  }
  rA8 = master;
  rA0 = s0;
}

void step(bool live, u32& budget);

// The slave's step follows inline: run it on the slave, or walk over it when there is none.
void slave_step(bool live, u32& budget) {
  u32 s = live ? slave() : 0;
  u32 sz = rZ, sc = rC;
  if (s) {
    u32 master = rA8;
    copy_points(master, s);
    rA8 = s;
    step(true, budget);
    rA8 = master;
  } else {
    step(false, budget);
  }
  rZ = sz, rC = sc;
}

// One step of the script at rA9 on rA8. A step that is not live only walks the words (the
// object's character id still steers command 8).
void step(bool live, u32& budget) {
  u32 o = rA8;
  for (;;) {
    if (budget-- == 0)
      report_lockup_code(kLockRunawayScript, "an animation step ran on without showing a frame");
    u32 w = rd32(rA9);
    rA9 += 4;
    if (w == 0) {
      rZ = 1;
      return;
    }
    rZ = 0;
    if (w > kAniLastCommand) {
      if (live) show(w);
      rC = 0;
      return;
    }
    u32 at = rA9;
    rA9 += ani_operand_bytes(w);
    switch (w) {
      case kAniJump: rA9 = rd32(at); break;
      case kAniFlip:
        if (live && o) obj(o).oflags = static_cast<i16>(obj(o).oflags ^ kFlipX);
        break;
      case kAniAdjustX:
        if (live) move_by(o, rd16s(at), 0);
        break;
      case kAniAdjustXY:
        if (live) move_by(o, rd16s(at), rd16s(at + 2));
        break;
      case kAniNoSleep:
        if (live) show(rd32(at));
        rC = 1;
        return;
      case kAniCall:
        if (live) call(rd32(at));
        break;
      case kAniSound:
        if (live) call_link(&triple_sound, rd32(at));
        break;
      case kAniOcharJump:
        if (o && sext16(static_cast<u16>(obj(o).ochar)) == rd32(at)) rA9 = rd32(at + 4);
        break;
      case kAniFlipV:
        if (live && o) {
          obj(o).oflags = static_cast<i16>(obj(o).oflags ^ kFlipY);
          show(obj(o).oshape);
        }
        break;
      case kAniSladd:
        if (live && o) {
          if (u32 partner = partner_object()) {
            const DispObj& p = obj(partner);
            i32 dx = rd16s(at);
            set_obj_x(obj(o), obj_x(p) + (mirrored(obj(o)) ? -dx : dx));
            set_obj_y(obj(o), obj_y(p) + rd16s(at + 2));
            // Laid on a partner who stands lower, a fighter would have his feet in the floor: he
            // is lifted onto his own ground, never placed below it.
            if (u32 mine = current_process(); mine && proc(mine).pa8 == o) lift_to_ground();
          }
        }
        break;
      case kAniCreateSlave:
        if (live && o) {
          u32 after = rA9;
          rA9 = at;
          create_slave();
          rA9 = after;
        }
        break;
      case kAniSlani: slave_step(live, budget); break;
      case kAniSwpal:
        if (live) {
          u32 hdr = frame_header_addr(rd32(rA9));
          if (is_header(hdr))
            call_link(&player_swpal, sext16(static_cast<u16>(frame_palette_on_a8(hdr))));
        }
        break;
      case kAniSlaniSleep:
        slave_step(live, budget);
        rZ = 0;
        rC = 0;
        return;
      case kAniOcharSound:
        if (live) call_link(&ochar_sound, sext16(rd16(at)));
        break;
      case kAniSlaveAdjustXY:
        if (live) move_by(slave(), rd16s(at), rd16s(at + 2));
        break;
    }
    o = rA8;  // a called routine may have changed the current object
  }
}

// rA9 := the fighter's script when rA9 holds an animation number.
void script_or_number(bool second) {
  if (rA9 <= kMaxAniNumber) second ? get_char_ani2() : get_char_ani();
}

// Runs `fn` with the partner's object and process as the current ones.
template <typename F>
void as_partner(F&& fn) {
  u32 partner = partner_object();
  if (!partner) return;
  u32 s8 = rA8, s13 = rA13;
  u32 pp = partner_process();
  rA8 = partner;
  if (pp) rA13 = pp;
  fn(pp);
  rA8 = s8;
  rA13 = s13;
}

}  // namespace

void do_next_a9_frame() {
  u32 budget = kMaxCommandsPerStep;
  step(true, budget);
}

void do_first_a9_frame() {
  get_char_ani();
  do_next_a9_frame();
}

namespace {
// Runs `step` with object rA10 and script rA11 in place of rA8 and rA9.
void on_a10_a11(void (*fn)()) {
  u32 s8 = rA8, s9 = rA9;
  rA8 = rA10;
  rA9 = rA11;
  fn();
  rA10 = rA8;
  rA11 = rA9;
  rA8 = s8;
  rA9 = s9;
}
}  // namespace

void do_next_a11_for_a10() { on_a10_a11(do_next_a9_frame); }

void do_his_next_a9_frame() {
  u32 partner = partner_object();
  if (!partner) return;
  KeepRegs keep{rA8};
  rA8 = partner;
  do_next_a9_frame();
}

namespace {
void pose(bool second) {
  u32 index = rA9 >> 16;
  rA9 &= 0xFFFF;
  second ? get_char_ani2() : get_char_ani();
  rA9 += 4 * index;
  do_next_a9_frame();
}
}  // namespace

void pose_a9() { pose(false); }
void pose2_a9() { pose(true); }

void pose_him_a9() {
  as_partner([](u32) { pose(false); });
}

void pose_him_a0() {
  u32 s9 = rA9;
  as_partner([](u32 pp) {
    rA9 = rA0;
    script_or_number(false);
    do_next_a9_frame();
    if (pp) proc(pp).pa9 = rA9;
  });
  rA9 = s9;
}

// ---- players ----

VZ_ROUTINE(mframew) {
  VZ_BEGIN(mframew);
  push(rA0);
  for (;;) {
    do_next_a9_frame();
    if (rZ) {
      rA0 = pop();
      VZ_RETS;
    }
    if (rC) continue;
    VZ_SLEEP(rd32(rA12));
  }
  VZ_END;
}

VZ_ROUTINE(act_mframew) {
  VZ_BEGIN(act_mframew);
  if (u32 p = current_process()) anim_fields(p).paction = static_cast<i16>(rA1);
  return a_mframew;
  VZ_END;
}

namespace {
// rA9 = animation (low half) and ticks (high half): the script into rA9, the ticks into rA0.
Flow animate(bool second) {
  rA0 = rA9 >> 16;
  rA9 &= 0xFFFF;
  second ? get_char_ani2() : get_char_ani();
  return a_mframew;
}
}  // namespace

VZ_ROUTINE(animate_a9) {
  VZ_BEGIN(animate_a9);
  return animate(false);
  VZ_END;
}

VZ_ROUTINE(animate2_a9) {
  VZ_BEGIN(animate2_a9);
  return animate(true);
  VZ_END;
}

// The stack top holds frames left (low half) and ticks (high half).
VZ_ROUTINE(animate_a0_frames) {
  VZ_BEGIN(animate_a0_frames);
  push(rA0);
  while (rd32(rA12) & 0xFFFF) {
    do_next_a9_frame();
    if (rZ) break;
    wr32(rA12, rd32(rA12) - 1);
    if (rC) continue;
    VZ_SLEEP(rd32(rA12) >> 16);
  }
  rA0 = pop();
  VZ_RETS;
  VZ_END;
}

namespace {
// Every word up to the end is a frame: the end word's address.
u32 end_of_frames(u32 p) {
  while (rd32(p)) p += 4;
  return p;
}
}  // namespace

// Stack: [0] start of the script, [1] ticks. rA9 walks back from the end.
#define VZ_BACKWARDS_BODY(second)  \
  script_or_number(second);        \
  push(rA0);                       \
  push(rA9);                       \
  rA9 = end_of_frames(rA9);        \
  while (rA9 != rd32(rA12)) {      \
    rA9 -= 4;                      \
    show(rd32(rA9));               \
    VZ_SLEEP(stack_word(rA13, 1)); \
  }                                \
  pop();                           \
  rA0 = pop();                     \
  VZ_RETS

VZ_ROUTINE(backwards_ani) {
  VZ_BEGIN(backwards_ani);
  VZ_BACKWARDS_BODY(false);
  VZ_END;
}

VZ_ROUTINE(backwards_ani2) {
  VZ_BEGIN(backwards_ani2);
  VZ_BACKWARDS_BODY(true);
  VZ_END;
}
#undef VZ_BACKWARDS_BODY

void double_next_a9() {
  do_next_a9_frame();
  if (rZ) rA9 -= 4;  // the first script holds on its end word
  KeepRegs keep{rA13};
  if (u32 pp = partner_process()) rA13 = pp;
  on_a10_a11(do_next_a9_frame);
}

VZ_ROUTINE(double_mframew) {
  VZ_BEGIN(double_mframew);
  push(rA0);
  for (;;) {
    double_next_a9();
    if (rZ) {
      rA0 = pop();
      VZ_RETS;
    }
    VZ_SLEEP(rd32(rA12));
  }
  VZ_END;
}

VZ_ROUTINE(framew) {
  VZ_BEGIN(framew);
  push(rA0);
  for (;;) {
    frame_a9();
    if (rZ) break;
    VZ_SLEEP(rd32(rA12));
  }
  if (rC) {
    rA9 += 4;  // past the end word; the last frame still gets its period
    VZ_SLEEP(rd32(rA12));
  }
  rA0 = pop();
  VZ_RETS;
  VZ_END;
}

void frame_a9() {
  u16 flags = rA8 ? static_cast<u16>(obj(rA8).oflags) : 0;
  for (u32 budget = kMaxCommandsPerStep;; --budget) {
    if (budget == 0)
      report_lockup_code(kLockRunawayScript, "a script ran on without showing a frame");
    u32 w = rd32(rA9);
    rA9 += 4;
    if (w == 0) {
      rZ = 1;
      rC = 0;
      return;
    }
    if (w == kListLoop) {
      rA9 = rd32(rA9);
      continue;
    }
    if (w & kListFrameBit) {
      u32 s1 = rA1, s4 = rA4;
      rA1 = w;
      rA4 = flags;
      ani();
      rA1 = s1, rA4 = s4;
      u32 next = rd32(rA9);
      if (next == 0) {
        rZ = 1;
        rC = 1;
        return;
      }
      if (next == kListLoop) rA9 = rd32(rA9 + 4);
      rZ = 0;
      rC = 0;
      return;
    }
    if ((w >> 16) == kListFlagsWord)
      flags = static_cast<u16>((flags & ~(kFlipX | kFlipY)) | (w & 0xFFFF));
    // Any other word is not of this format and is passed over.
  }
}

void frame_a10a11() { on_a10_a11(frame_a9); }

// ---- rate counters ----

void init_anirate() {
  u32 p = current_process();
  if (!p) return;
  anim_fields(p).panirate = static_cast<i16>(rA0);
  anim_fields(p).panicount = static_cast<u16>(rA0) == kAniRateHold ? kAniRateHold : 1;
}

void next_anirate() {
  rZ = 0;
  u32 p = current_process();
  if (!p) return;
  AnimFields& r = anim_fields(p);
  r.panicount = static_cast<i16>(r.panicount - 1);
  if (r.panicount > 0) return;
  r.panicount = r.panirate;
  if (rd32(rA9) == 0) {
    rZ = 1;
    return;
  }
  do_next_a9_frame();
}

// ---- part searches ----

void find_part2() {
  for (;;) {
    u32 w = rd32(rA9);
    if (w == kAniAdjustX) {
      rA9 += 6;
      continue;
    }
    rA9 += 4;
    if (w == 0) return;
  }
}

void find_part_a14() {
  // Parts count from 1; a part number of 0 is taken as 1.
  for (u32 n = rA14 & 0xFFFF; n > 1; --n) find_part2();
}

void find_ani_part2() {
  if (f_inchoose.get()) return;
  get_char_ani();
  find_part2();
}

void find_ani2_part2() {
  if (f_inchoose.get()) return;
  get_char_ani2();
  find_part2();
}

void find_ani_part_a14() {
  get_char_ani();
  find_part_a14();
}

void find_ani2_part_a14() {
  get_char_ani2();
  find_part_a14();
}

void find_last_frame() {
  find_part2();
  rA9 -= 8;
}

void find_ani_last_frame() {
  get_char_ani();
  find_last_frame();
}

// ---- multipart figures ----

void flip_multi() {
  if (rA8) obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags ^ kFlipX);
}

void flip_single() { flip_multi(); }

void flip_multi_v() {
  if (!rA8) return;
  obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags ^ kFlipY);
  show(obj(rA8).oshape);
}

void multi_adjust_xy() { move_by(rA8, static_cast<i32>(rA0), static_cast<i32>(rA1)); }
void multi_move(i32 dx, i32 dy) {
  rA0 = static_cast<u32>(dx);
  rA1 = static_cast<u32>(dy);
  multi_adjust_xy();
}
void adjust_xy_a5() { move_by(rA5, static_cast<i32>(rA0), static_cast<i32>(rA1)); }
void match_ani_points() { copy_points(rA8, rA0); }
void lineup_a0_onto_a1() { copy_points(rA1, rA0); }

void ground_player() {
  u32 p = current_process();
  if (p && rA8) set_obj_y(obj(rA8), anim_fields(p).pground);
}

void lift_to_ground() {
  u32 p = current_process();
  if (p && rA8 && obj_y(obj(rA8)) > anim_fields(p).pground) ground_player();
}

namespace {
// Image pixels to world units: 1.25 across, 1.17647 down.
i32 across(i32 v) { return static_cast<i32>((static_cast<i64>(v) * 0x14000) >> 16); }
i32 down(i32 v) { return static_cast<i32>((static_cast<i64>(v) * 0x12D2D) >> 16); }
}  // namespace

i32 highest_of(u32 o) { return obj_y(obj(o)) - down(obj(o).oanioffy); }

void highest_mpart() { rA0 = static_cast<u32>(highest_of(rA8)); }

void lowest_mpart() {
  const DispObj& o = obj(rA8);
  rA1 = static_cast<u32>(obj_y(o) - down(o.oanioffy) + down(o.osizey));
}

void leftmost_mpart() {
  const DispObj& o = obj(rA8);
  rA2 = static_cast<u32>(mirrored(o) ? obj_x(o) - (across(o.osizex) - across(o.oanioffx))
                                     : obj_x(o) - across(o.oanioffx));
}

void rightmost_mpart() {
  const DispObj& o = obj(rA8);
  rA3 = static_cast<u32>(mirrored(o) ? obj_x(o) + across(o.oanioffx)
                                     : obj_x(o) - across(o.oanioffx) + across(o.osizex));
}

void ground_multi() {
  if (!rA8) return;
  KeepRegs keep{rA1};
  lowest_mpart();
  DispObj& o = obj(rA8);
  set_obj_y(o, obj_y(o) + ground_y.get() - static_cast<i32>(rA1));
}

u32 ani_script(u32 ani) {
  KeepRegs keep{rA9};
  return get_char_ani(ani);
}
u32 ani2_script(u32 ani) {
  KeepRegs keep{rA9};
  return get_char_ani2(ani);
}
u32 part2_of(u32 script) {
  KeepRegs keep{rA9};
  find_part2(script);
  return rA9;
}
u32 ani_part2_of(u32 ani) {
  KeepRegs keep{rA9};
  find_ani_part2(ani);
  return rA9;
}

}  // namespace vz
