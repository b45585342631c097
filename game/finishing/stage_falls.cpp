// The arena finish falls: thrown onto the ceiling's spikes (arena 22) or into the pool (arena
// 24). The stage finisher restarts the victim's process here; each builds the arena's pieces,
// throws the body and completes the finishing move.
#include "game/finishing/stage_falls.h"

#include <cstdlib>

#include "game/arena/arenas.h"
#include "game/arena/scenery.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/falls.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace sc = content::scenery;

constexpr i32 kSpikeFirst = 351, kSpikeGap = 70, kSpikeNearShift = 432, kSpikeDrop = 64;
constexpr i32 kSpikeNearDepth = 50;
constexpr i32 kImpactAbove = 96, kShadowsOffAbove = 160, kImpactLift = 64;
constexpr u32 kFallAni = 30;
constexpr u32 kPadsDown = 0x40004000;
constexpr i32 kPoolFar = 0x130;
constexpr i32 kSplashY = 224, kRemainsY = 208, kSplashDepth = 20;
constexpr u32 kCameraClimbLimit = 200;
// Player 1's switch bits (active low) that keep the remains from sinking.
constexpr u32 kSinkSwitches = 0x202;

// A piece of the arena at (x, y) from frame `ref`, in the list whose head cell is `list` (0: the
// main list); 0 when the pool of objects is empty (the piece is skipped).
u32 stage_piece(u32 ref, i32 x, i32 y, u32 list) {
  const u32 s0 = rA0;
  rA5 = ref;
  const u32 o = new_frame_object(ref);
  if (o) {
    DispObj& d = obj(o);
    d.oid = static_cast<i16>(kStageFallObjId);
    set_obj_x(d, x);
    set_obj_y(d, y);
    rA0 = o;
    if (list) {
      const u32 b4 = rB4;
      rB4 = list;
      insobj_v();
      rB4 = b4;
    } else {
      insobj();
    }
  }
  rA0 = s0;
  return o;
}

}  // namespace

i32 first_spike_column(i32 far_x) {
  i32 x = kSpikeFirst + kSpikeGap;
  while (x < far_x - kSpikeGap) x += kSpikeGap;
  return x;
}

u32 ceiling_spike_frame(bool near) {
  return scenery_frame(sc::Set::tmod, sc::Pic::ceiling_spikes, near ? 1 : 0);
}
u32 pit_splash_frame(int f) { return scenery_frame(sc::Set::pool, sc::Pic::pool_splash, f); }
u32 pit_remains_frame(int f) { return scenery_frame(sc::Set::pool, sc::Pic::pool_remains, f); }

const GameArray<u32, 9> pit_splash_script{"pit_splash_script", [](u32 a) {
                                            for (int f = 0; f < 8; ++f)
                                              wr32(a + 4 * u32(f), pit_splash_frame(f));
                                          }};
const GameArray<u32, 13> pit_remains_script{"pit_remains_script", [](u32 a) {
                                              for (int f = 0; f < 5; ++f)
                                                wr32(a + 4 * u32(f), pit_remains_frame(f));
                                              for (int f = 5; f < 11; ++f)
                                                wr32(a + 4 * u32(f + 1), pit_remains_frame(f));
                                            }};

VZ_DECLARE(ceiling_fall_tick);
VZ_DECLARE(ceiling_spike_impact);

// ---- the ceiling (arena 22) ----

VZ_ROUTINE(ceiling_spike_fall) {
  VZ_BEGIN(ceiling_spike_fall);
  dont_show_scores();
  dlists.set(dlists_ceiling.addr());
  {
    const i32 x0 = first_spike_column(whole(worldtlx2.get())), y = ceiling_y.get() - kSpikeDrop;
    for (u32 k = 0; k < kSpikeColumns; ++k) {
      const i32 x = x0 + kSpikeGap * static_cast<i32>(k);
      stage_piece(ceiling_spike_frame(false), x, y, baklst1.addr());
      if (const u32 n = stage_piece(ceiling_spike_frame(true), x - kSpikeNearShift, y, 0)) {
        obj(n).ozval = kSpikeNearDepth;
      }
    }
  }
  spray_blood(1);
  // The camera follows the body up; with no camera running there is none to hand over.
  existp(kScrollProcId, 0xFFFF);
  if (!rZ && rA0) {
    proc(rA0).pa11 = rA8;
    rA7 = a_ceiling_camera;
    fastxfer();
  }
  VZ_FLIGHT_CALL(0x10000, static_cast<u32>(-14 << 16), 0x2000, 5, a_ceiling_fall_tick, kFallAni);
  // It never reached the spikes: the finishing move is over all the same.
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// Each tick of the flight up: the spikes reached, or high enough that no shadow shows.
VZ_ROUTINE(ceiling_fall_tick) {
  VZ_BEGIN(ceiling_fall_tick);
  if (obj_y(obj(rA8)) < ceiling_y.get() - kImpactAbove) {
    reset_proc_stack();
    jump(a_ceiling_spike_impact);
  }
  {
    KeepRegs keep{rA0};
    distance_off_ground();
    if (static_cast<i32>(rA0) >= kShadowsOffAbove) f_shadows.set(0);
  }
  VZ_END;
}

VZ_ROUTINE(ceiling_spike_impact) {
  VZ_BEGIN(ceiling_spike_impact);
  fighter(rA13).ptickrtn = 0;
  triple_sound(snd::kSpikesHit);
  group_sound(kVoicePain);
  call(a_stop_me);
  shake_camera(8, 8);
  get_char_ani(kFallAni);
  find_part2();
  find_last_frame();
  do_next_a9_frame();
  set_obj_y(obj(rA8), obj_y(obj(rA8)) - kImpactLift);
  {
    const bool both_down = (PadData.get() & kPadsDown) == kPadsDown;
    randper(50);
    if (!both_down && !rC) {
      // Left on the spikes, bleeding.
      rA0 = 11;
      rA11 = rA8;
      call(a_create_blood_proc);
      finish_complete();
      VZ_JUMP(a_wait_forever);
    }
  }
  VZ_SLEEP(128);
  obj(rA8).oyvel = 0x2000;
  VZ_SLEEP(112);
  group_sound(kVoicePain);
  VZ_FLIGHT(0, 0x20000, 0x8000, kAniRateHold);
  shake_n_sound();
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// The camera process, rA11 the body: it climbs with him to the ceiling.
VZ_ROUTINE(ceiling_camera) {
  VZ_BEGIN(ceiling_camera);
  stop_scrolling();
  scrolly.set(0);
  for (rA10 = kCameraClimbLimit; rA10; --rA10) {
    scrolly.set(-0x30000);
    VZ_SLEEP(1);
    if (std::abs(whole(worldtly.get()) - ceiling_y.get()) >= 64) break;
  }
  scrolly.set(0);
  VZ_JUMP(a_wait_forever);
}

// ---- the pool (arena 24) ----

VZ_ROUTINE(pit_splash_fall) {
  VZ_BEGIN(pit_splash_fall);
  center_around_me();
  spray_blood(1);
  group_sound(kVoicePain);
  get_my_dfe();
  {
    const i32 behind = static_cast<i32>(obj(rA8).oflags & kFlipX ? rA6 : rA5);
    const bool far = behind > kPoolFar;
    fighter(rA13).pground = static_cast<i16>(fighter(rA13).pground - (far ? 32 : 8));
    rA0 = far ? 0x20000u : static_cast<u32>(-0x40000);
  }
  rA1 = static_cast<u32>(-12 << 16);
  rA2 = 0x6000;
  rA3 = 5;
  rA9 = kFallAni;
  VZ_JSRP(a_flight);
  {
    const u32 victim = rA8;
    const u32 s = stage_piece(pit_splash_frame(0), obj_x(obj(victim)), kSplashY, 0);
    if (s) {
      DispObj& d = obj(s);
      d.oflags = static_cast<i16>((d.oflags & ~kFlipX) | (obj(victim).oflags & kFlipX));
      d.ozval = kSplashDepth;
      rA8 = s;
      new_process(kPitSplashProcId, a_pit_splash_proc);
      rA8 = victim;
    }
  }
  set_obj_y(obj(rA8), obj_y(obj(rA8)) + 10);
  VZ_SLEEP(4);
  set_inviso();
  VZ_SLEEP(80);
  rA11 = rA8;
  {
    const u32 victim = rA8;
    const u32 r = stage_piece(pit_remains_frame(0), obj_x(obj(victim)), kRemainsY, 0);
    rA8 = r;
    if (r) {
      get_my_dfe();
      obj(r).oxvel = rA6 >= rA5 ? 0x8000 : -0x8000;
    }
  }
  f_death.set(-1);
  if (rA8) {
    VZ_ANIMATE_SCRIPT(pit_remains_script.addr(), 5);
  }
  triple_sound(snd::kRemainsBob);
  if (rA8) {
    VZ_ANIMATE_SCRIPT(pit_remains_script.addr() + 4 * 6, 5);
  }
  VZ_SLEEP(32);
  rA8 = rA11;
  {
    const u32 sw = switch_word.get();
    randper(200);
    if ((sw & kSinkSwitches) != kSinkSwitches || rC) {
      triple_sound(snd::kRemainsSink);
      finish_complete();
    }
  }
  VZ_JUMP(a_wait_forever);
}

// rA8 the splash.
VZ_ROUTINE(pit_splash_proc) {
  VZ_BEGIN(pit_splash_proc);
  triple_sound(snd::kPoolSplash);
  VZ_ANIMATE_SCRIPT(pit_splash_script.addr(), 4);
  delobj(rA8);
  rA8 = 0;
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz
