// The arena change (the victim through the ceiling, the attacker after him) and the stage
// finishers of the pits, the lava and the train, on the victim's side.
#include "game/fighters/arena_moves.h"

#include "content/manifest.h"
#include "game/arena/arena_change.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/arena/scenery.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/characters.h"
#include "game/fighters/falls.h"
#include "game/fighters/hit_reactions.h"
#include "game/fighters/reactions.h"
#include "game/flow/game_flow.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(jump_up_land_jsrp);

namespace {

namespace sc = content::scenery;

FighterData& me() { return fighter(rA13); }

constexpr ArenaChangeRow kRows[kArenaChangeRows] = {
    {6, "tower_mod", &dlists_soul_to_tower, 4, 0x125},
    {0x0C, "cave_mod", &dlists_hell_to_cave, 0x0D, 0x125},
    {0x0F, "roof_mod", &dlists_bank_to_roof, 3, 0x125},
    {0, "street_mod", &dlists_subway_to_street, 1, 0xFD},
};

constexpr u32 kFxStageSplat = 0x1A, kFxKnockout = 0x29, kFxLavaExtra = 0x34;
constexpr u32 kAniJumpUp = 22;
constexpr i32 kKnockoutRise = 256;
constexpr i16 kLavaSplashId = 0x5A5;

i32 plane_left(u32 n) { return whole(static_cast<i32>(rd32(worldtlx_addr(n)))); }

// The far-away picture (rA8) drops into background list `head` from the top at x.
void drop_far_picture(i32 x, u32 head, i32 yvel) {
  DispObj& o = obj(rA8);
  set_obj_x(o, x);
  set_obj_y(o, 0);
  rA0 = rA8;
  rB4 = head;
  insobj_v();
  group_sound_of(kVoicePain);
  o.oyvel = yvel;
  o.ograv = 0x6000;
}

// The plane list drawn last before the fighters in the arena's drawing order: a screen-fixed
// picture there is in front of every plane (the lava's far plane lies behind its mountains).
u32 front_plane_list() {
  u32 front = baklst7.addr();
  for (u32 row = dlists.get(); row && rd32(row); row += 8) {
    const u32 head = rd32(row);
    if (head == kDlistMarker) {
      if (rd32(row + 4) == 1) break;
      continue;
    }
    for (u32 n = 1; n <= 9; ++n)
      if (head == baklst_addr(n)) front = head;
  }
  return front;
}

// Stops the object for good: no speed and no gravity pulling it on.
void halt() {
  stop_a8();
  obj(rA8).ograv = 0;
}

void kill_procs(u16 id) {
  KeepRegs keep{rA0};
  dallprc(id);
}

// The x velocity record of the running fighter (push-apart moves fighters by it).
const GameVar<i32>& my_xvel() { return rA13 == p1_proc.get() ? p1_xvel : p2_xvel; }

// The knock-down animation stepped at `rate` ticks a frame while the caller moves him.
void knockdown_at(u32 rate) {
  get_char_ani(kAniKnockdown);
  init_anirate(rate);
}

void first_lying_frame() {
  find_ani_part2(kAniKnockdown);
  do_next_a9_frame();
}

// How far under his y the first lying frame of the fighter on rA8 reaches (his present frame's
// reach when that frame names no picture).
i32 lying_feet() {
  const u32 hdr = frame_header_addr(rd32(ani_part2_of(kAniKnockdown)));
  const DispObj& o = obj(rA8);
  if (!is_header(hdr)) return o.osizey - o.oanioffy;
  return rd8(hdr + offsetof(FrameHeader, height)) -
         static_cast<i16>(rd16(hdr + offsetof(FrameHeader, yoff)));
}

// The camera process (id 6) re-pointed at `at`; answers it (0: none).
u32 camera_to(u32 at) {
  exprc(kScrollProcId);
  const u32 cam = rZ ? 0 : rA0;
  if (cam) {
    repoint(cam, at);
    proc(cam).pa11 = rA8;
    proc(cam).pa9 = rA13;
  }
  return cam;
}

// The flight into a pit: `depth` added to the floor, the sideways speed by where he falls.
void pit_flight_args(i32 depth) {
  me().pground = static_cast<i16>(me().pground + depth);
  rA0 = static_cast<u32>(pit_fall_speed(obj_x(obj(rA8))));
  rA1 = static_cast<u32>(-0xC0000);
  rA2 = 0x6000;
  rA3 = 5;
  rA9 = kAniKnockdown;
  rA6 = a_pit_fall_cap;
}
}  // namespace

// The small far-away pictures of each fighter: falling, and stunned.
namespace {
u32 far_picture(u32 ch, int k) {
  namespace mf = data::manifest;
  return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[ch], mf::kSmallGroup, k);
}
}  // namespace
const GameArray<u32, kCharacters> ochar_mini_falls{"ochar_mini_falls", [](u32 a) {
                                                     for (u32 c = 0; c < kCharacters; ++c)
                                                       wr32(a + 4 * c, far_picture(c, 0));
                                                   }};
const GameArray<u32, kCharacters> ochar_mini_stunned{"ochar_mini_stunned", [](u32 a) {
                                                       for (u32 c = 0; c < kCharacters; ++c)
                                                         wr32(a + 4 * c, far_picture(c, 1));
                                                     }};

// The lava splash: eight frames and the end word.
const GameArray<u32, 9> a_lava_splash{
    "a_lava_splash", [](u32 a) {
      for (int f = 0; f < 8; ++f)
        wr32(a + 4 * static_cast<u32>(f), scenery_frame(sc::Set::hell, sc::Pic::lava_splash, f));
      wr32(a + 32, 0);
    }};

const ArenaChangeRow* arena_change_row(i16 curback) {
  for (const ArenaChangeRow& r : kRows)
    if (r.from == curback) return &r;
  return nullptr;
}

StageSequence stage_sequence(i16 curback) {
  switch (curback) {
    case 0x0A: return StageSequence::saw_pit;
    case 7: return StageSequence::bell;
    case 0:
    case 0x25: return StageSequence::train;
    case 0x0C:
    case 0x23: return StageSequence::lava;
    case 0x18: return StageSequence::pool;
    case 0x16: return StageSequence::ceiling;
    case 0x1C: return StageSequence::old_pit;
    default: return StageSequence::none;
  }
}

i32 pit_fall_speed(i32 x) { return x >= 451 && x <= 752 ? 0x20000 : 0x8000; }

bool lava_both_run() { return !(switch_word.get() & 0x40000) && !(switch2.get() & 0x400000); }
bool lava_both_high_punch() { return !(switch_word.get() & 0x10) && !(switch2.get() & 0x1000); }

namespace {
// The floor level of my character on the arena now shown: a flight that ends an arena change
// lands there, not on the level kept from the arena it began on.
void take_this_arenas_ground() {
  DispObj& o = obj(rA8);
  const auto y = o.oyval;
  call(a_ground_ochar);
  me().pground = static_cast<i16>(obj_y(o));
  o.oyval = y;
}
}  // namespace

void arena_change_fx() {
  const i16 c = obj(rA8).ochar;
  if (c == 0x16 || c == 0x0E) create_fx_of(kFxArenaChange);
}

// ---- the arena change ----

VZ_ROUTINE(arena_change) {
  VZ_BEGIN(arena_change);
  {
    const ArenaChangeRow& row = kRows[rA0 < kArenaChangeRows ? rA0 : 0];
    l_norb_flash.set(0, 0);
    l_norb_flash.set(1, 0);
    f_agg_delay.set(1);
    rA4 = row.yoff;
    rA5 = arena_mod(row.module);
    rA6 = row.dlists->addr();
    rA7 = static_cast<u32>(row.to);
    blast_init();
    rA0 = me().popp_proc;
    rA7 = a_wait_forever;
    if (rA0) fastxfer();
    no_edge_limits();
    away_x_vel(0x10000);
    DispObj& o = obj(rA8);
    o.oyvel = kChangeRise;
    o.ograv = kChangeGravity;
    knockdown_at(kChangeRiseTicks);
  }
  do {
    VZ_SLEEP(1);
    next_anirate();
  } while (obj(rA8).oyvel < 0);
  f_agg_delay.set(0);
  take_this_arenas_ground();
  rA0 = rA1 = kFlightKeep;
  rA2 = kChangeFall;
  rA3 = 5;
  VZ_JSRP(a_flight);
  call(a_ground_ochar);
  me().pground = static_cast<i16>(obj_y(obj(rA8)));
  rA0 = me().popp_proc;
  rA7 = a_back_to_the_fight;
  if (rA0) fastxfer();
  shake_n_sound();
  VZ_SHAKE_ON_MY_BACK(4, 1);
  VZ_SLEEP(kChangeLieTicks);
  arena_change_fx();
  VZ_JUMP(a_getup_reaction_exit);
}

VZ_ROUTINE(back_to_the_fight) {
  VZ_BEGIN(back_to_the_fight);
  {
    const u32 him = me().popp_obj;
    const i32 his_x = him ? obj_x(obj(him)) - whole(worldtlx.get()) : 0;
    DispObj& o = obj(rA8);
    set_obj_x(o, (his_x > kReturnSplitX ? kReturnLeftX : kReturnRightX) + whole(worldtlx.get()));
    set_obj_y(o, kReturnY + whole(worldtly.get()));
    away_x_vel(0);
    get_char_ani(kAniJumpUp);
    rA9 += 4;  // from its second frame
    do_next_a9_frame();
    face_opponent();
    obj(rA8).ograv = 0;
    obj(rA8).oyvel = kReturnRise;
  }
  while (obj_y(obj(rA8)) > me().pground) VZ_SLEEP(1);
  take_this_arenas_ground();
  VZ_FLIGHT(0, kFlightKeep, static_cast<u32>(kReturnGravity), kAniRateHold);
  call(a_ground_ochar);
  me().pground = static_cast<i16>(obj_y(obj(rA8)));
  clear_nocol();
  arena_change_fx();
  return jsrp(a_jump_up_land_jsrp, a_reaction_exit);
}

// ---- the stage finishers ----

VZ_ROUTINE(stage_finisher) {
  VZ_BEGIN(stage_finisher);
  gstate.set(kStageGstate);
  switch (stage_sequence(curback.get())) {
    case StageSequence::old_pit: VZ_JUMP(a_fall_down_vz1pit);
    case StageSequence::saw_pit: VZ_JUMP(a_fall_down_saw_pit);
    case StageSequence::lava: VZ_JUMP(a_lava_stage_finisher);
    case StageSequence::train: VZ_JUMP(a_train_stage_finisher);
    case StageSequence::pool: VZ_JUMP(a_pit_splash_fall);
    case StageSequence::ceiling: VZ_JUMP(a_ceiling_spike_fall);
    case StageSequence::bell: VZ_JUMP(a_bell_stage_finisher);
    case StageSequence::none: break;
  }
  VZ_JUMP(a_uppercut_flies);
}

// Flight tick routine of the pit falls: the fall speed stops growing at 19; the sideways speed is
// kept for after the landing.
VZ_ROUTINE(pit_fall_cap) {
  VZ_BEGIN(pit_fall_cap);
  if (obj(rA8).oyvel >= static_cast<i32>(kPitFallCap)) {
    obj(rA8).oyvel = static_cast<i32>(kPitFallCap);
    obj(rA8).ograv = 0;
  }
  me().pweapon = static_cast<u32>(my_xvel().get());
  VZ_END;
}

VZ_ROUTINE(fall_down_vz1pit) {
  VZ_BEGIN(fall_down_vz1pit);
  group_sound_of(kVoiceDeath);
  camera_to(a_vz1pit_scroll_proc);
  pit_flight_args(kOldPitDepth);
  VZ_JSRP(a_flight_call);
  me().ptickrtn = 0;
  triple_sound_of(snd::kSpikesHit);
  call(a_death_scream);
  VZ_SLEEP(1);
  me().pground = static_cast<i16>(me().pground + 32);
  ground_y.set(static_cast<i16>(me().pground + 120));
  first_lying_frame();
  obj(rA8).oyvel = 0xA0000;
  VZ_SLEEP(1);
  while (obj(rA8).oyvel > 0x10000) {
    obj(rA8).oyvel >>= 4;
    VZ_SLEEP(1);
  }
  stop_a8();
  spray_blood(0x0A);
  VZ_SLEEP(10);
  stop_a8();
  call(a_death_blow_complete);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(fall_down_saw_pit) {
  VZ_BEGIN(fall_down_saw_pit);
  group_sound_of(kVoiceDeath);
  camera_to(a_pit_scroll_proc);
  pit_flight_args(kSawPitDepth);
  VZ_JSRP(a_flight_call);
  me().ptickrtn = 0;
  me().pground = static_cast<i16>(me().pground + kSawPitFloor);
  call(a_build_pit_saw);
  obj(rA8).oyvel = static_cast<i32>(kPitFallCap);
  my_xvel().set(static_cast<i32>(me().pweapon));
  for (;;) {
    {
      exprc(kScrollProcId);
      if (rZ || proc(rA0).pwake == a_pit_scroll_stopped) break;
    }
    VZ_SLEEP(1);
  }
  set_inviso();
  stop_a8();
  my_xvel().set(0);
  VZ_SLEEP(32);
  clear_inviso();
  my_xvel().set(static_cast<i32>(me().pweapon));
  rA9 = kAniKnockdown;
  VZ_FLIGHT(kFlightKeep, kPitFallCap, 0x6000, 5);
  create_fx_of(kFxStageSplat);
  ground_y.set(static_cast<i16>(obj_y(obj(rA8)) + 80));
  new_process_kept(kFxId, a_stage_sound_proc, 12, 0x22, 6);
  new_process_kept(kFxId, a_stage_sound_proc, 16, 0x23, 3);
  VZ_SHAKE_A8_UP(5, 3, 3);
  set_inviso();
  VZ_SLEEP(96);
  call(a_death_blow_complete);
  VZ_JUMP(a_wait_forever);
}

// A sound process: sound rA10, rA11 times, rA9 ticks apart.
VZ_ROUTINE(stage_sound_proc) {
  VZ_BEGIN(stage_sound_proc);
  while (rA11) {
    triple_sound_of(rA10);
    --rA11;
    VZ_SLEEP(rA9);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(train_sound_proc) {
  VZ_BEGIN(train_sound_proc);
  triple_sound_of(snd::kTrainApproaches);
  VZ_SLEEP(16);
  for (rA11 = 3; rA11; --rA11) {
    triple_sound_of(snd::kTrainRumbles);
    VZ_SLEEP(56);
  }
  triple_sound_of(snd::kTrainGone);
  VZ_SUCIDE;
}

// The victim flies off the top; a small picture of him (made the player's object, in rA8 and
// the process's pointer cell) takes over.
VZ_ROUTINE(knockout_start) {
  VZ_BEGIN(knockout_start);
  me().pcell8 = static_cast<u32>(obj_x(obj(rA8)));
  group_sound_of(kVoiceDeath);
  kill_procs(kScrollProcId);
  kill_procs(9);
  obj(rA8).oyvel = -0x100000;
  obj(rA8).ograv = 0;
  knockdown_at(6);
  do {
    VZ_SLEEP(1);
    next_anirate();
  } while (me().pground - obj_y(obj(rA8)) < kKnockoutRise);
  stop_a8();
  clear_shadow_bit();
  {
    // The burst reads its source object from rA10, which holds the stage-finisher marker here.
    KeepRegs keep{rA10};
    rA10 = rA8;
    create_fx_of(kFxKnockout);
  }
  VZ_SLEEP(80);
  {
    const u32 big = rA8;
    gso_dmawnz(ochar_mini_falls.get(static_cast<u32>(obj(big).ochar) % kCharacters));
    if (rZ) obj_required();
    DispObj& small = obj(rA8);
    small.ochar = obj(big).ochar;
    small.oid = obj(big).oid;
    (rA13 == p1_proc.get() ? p1_obj : p2_obj).set(rA8);
    me().pcell9 = rA8;
    // The frozen palette, then his own over it: whatever the big object wore when it rose (a
    // flash, a swap) does not pass to the small one.
    call(a_player_froze_pal);
    call(a_player_normpal);
    KeepRegs keep{rA8};
    set_inviso(big);
  }
  VZ_RETS;
}

VZ_ROUTINE(lava_stage_finisher) {
  VZ_BEGIN(lava_stage_finisher);
  f_shadows.set(0);
  VZ_JSRP(a_knockout_start);
  {
    const u32 him = me().popp_obj;
    const i32 his_x = him ? obj_x(obj(him)) - whole(worldtlx.get()) : 0;
    i32 x = his_x >= kReturnSplitX ? his_x - 128 : his_x + 128;
    if (x < 128) x = 128;
    set_noscroll();
    drop_far_picture(picture_x(x), front_plane_list(), 0x20000);
  }
  do VZ_SLEEP(1);
  while (obj_y(obj(rA8)) < 178);
  reaction_shake(0x40006);
  triple_sound_of(snd::kLavaSplash);
  halt();
  {
    const u32 pic = rA8;
    gso_dmawnz(scenery_frame(sc::Set::hell, sc::Pic::lava_splash));
    if (!rZ) {
      DispObj& s = obj(rA8);
      s.oid = kLavaSplashId;
      s.oxval = obj(pic).oxval;
      s.oyval = obj(pic).oyval;
      set_noscroll();
      rA0 = rA8;
      rB4 = front_plane_list();
      insobj_v();
      new_process_kept(kSceneryProcId, a_stage_splash_proc, a_lava_splash.addr(), 5,
                       front_plane_list());
    }
    rA8 = pic;
    set_obj_y(obj(rA8), 0xF00);
  }
  VZ_SLEEP(32);
  if (lava_both_run()) {
    triple_sound_of(snd::kThunder);
    VZ_SLEEP(64);
  }
  if (lava_both_high_punch()) {
    {
      KeepRegs keep{rA11};
      rA11 = 0x1D;
      create_fx_of(kFxLavaExtra);
    }
    VZ_SLEEP(72);
  }
  call(a_death_blow_complete);
  VZ_JUMP(a_wait_forever);
}

// Plays the script rA9 once on rA8 at rA10 ticks a frame, then takes the object out of the
// list whose head cell is rA11.
VZ_ROUTINE(stage_splash_proc) {
  VZ_BEGIN(stage_splash_proc);
  VZ_ANIMATE(rA10);
  delobj_lista4(rA8, rA11);
  VZ_SUCIDE;
}

VZ_ROUTINE(train_stage_finisher) {
  VZ_BEGIN(train_stage_finisher);
  VZ_JSRP(a_knockout_start);
  {
    // In the plane's own scale, as the train's cars are placed: they share the list.
    drop_far_picture(picture_x(plane_left(6)) + 199, baklst6.addr(), 0x30000);
    new_process_kept(kSceneryProcId, a_train_sound_proc);
  }
  do VZ_SLEEP(1);
  while (obj_y(obj(rA8)) < 144);
  shake_n_sound();
  halt();
  VZ_SLEEP(24);
  rA1 = ochar_mini_stunned.get(static_cast<u32>(obj(rA8).ochar) % kCharacters);
  ani_flag();
  set_obj_y(obj(rA8), 208);
  obj(rA8).oyvel = -0x30000;
  VZ_SLEEP(21);
  halt();
  new_process_kept(kSceneryProcId, a_train_proc);
  VZ_SLEEP(32);
  group_sound_of(kVoiceDeath);
  triple_sound_of(snd::kTrainStrikes);
  rA1 = ochar_mini_falls.get(static_cast<u32>(obj(rA8).ochar) % kCharacters);
  ani_flag();
  flip_single();
  set_obj_y(obj(rA8), obj_y(obj(rA8)) + 32);
  obj(rA8).oxvel = 0x80000;
  obj(rA8).oyvel = -0x20000;
  obj(rA8).ograv = 0x3000;
  reaction_shake(0x50005);
  VZ_SLEEP(48);
  call(a_death_blow_complete);
  VZ_SLEEP(32);
  VZ_JUMP(a_wait_forever);
}

// ---- the bell tower ----

namespace {

// The x of the camera list n is drawn against, in the list's own scale (0.8 of it).
i32 list_left(u32 n) {
  for (u32 row = dlists.get(); row && rd32(row); row += 8)
    if (rd32(row) == baklst_addr(n)) return picture_x(whole(static_cast<i32>(rd32(rd32(row + 4)))));
  return picture_x(plane_left(n));
}

i32 top_now() { return whole(worldtly.get()); }

// Every object of background list n moved down by dy.
void move_list_down(u32 n, i32 dy) {
  for (u32 o = rd32(baklst_addr(n)); o; o = obj(o).olink) set_obj_y(obj(o), obj_y(obj(o)) + dy);
}

// A scenery object of the bell's art in list `n` (0 when the pool is empty).
u32 bell_piece(sc::Pic pic, int f, i32 x, i32 y, i32 z, u32 head, bool mirror = false) {
  KeepRegs keep{rA5, rA8, rA0, rB4};
  gso_dmawnz(scenery_frame(sc::Set::bell, pic, f));
  const u32 o = rZ ? 0 : rA8;
  if (o) {
    DispObj& d = obj(o);
    d.oid = static_cast<i16>(kSceneryObjId);
    set_obj_x(d, x);
    set_obj_y(d, y);
    d.ozval = with_whole(0, z);
    if (mirror) flip_single();
    rA0 = o;
    rB4 = head;
    insobj_v();
  }
  return o;
}

// The shaft's row of four pieces under the bottom-most object of list n.
void build_shaft(u32 n) {
  i32 bottom = 0;
  bool any = false;
  for (u32 o = rd32(baklst_addr(n)); o; o = obj(o).olink) {
    const i32 b = obj_y(obj(o)) + obj(o).osizey;
    if (!any || b > bottom) bottom = b;
    any = true;
  }
  if (!any) bottom = top_now() + kBellBand;
  i32 x = list_left(n);
  for (int k = 0; k < 4; ++k, x += kShaftPieceWidth) {
    const bool middle = k == 1 || k == 2;
    bell_piece(sc::Pic::shaft, k == 0 || k == 3 ? 0 : k, x, bottom - (middle ? kShaftRaise : 0),
               kShaftZ, baklst_addr(n), k == 3);
  }
}

// Copies every object of list `from` into list `to`, dy further down.
void copy_list_down(u32 from, u32 to, i32 dy) {
  for (u32 o = rd32(baklst_addr(from)); o; o = obj(o).olink) {
    const u32 c = obj_take();
    if (!c) return;
    {
      KeepRegs keep{rA8, rA0};
      rA8 = o;
      rA0 = c;
      copy_obj();
    }
    set_obj_y(obj(c), obj_y(obj(c)) + dy);
    obj_insert(baklst_addr(to), c);
  }
}

}  // namespace

i32 bell_rise_speed(i32 x) {
  return static_cast<i32>((static_cast<i64>(kBellX - x) << 16) / kBellRiseTicks);
}

// The victim is thrown up into the bell tower, hangs there, and falls all the way down its
// shaft onto the spikes at the bottom, the camera falling with him.
VZ_ROUTINE(bell_stage_finisher) {
  VZ_BEGIN(bell_stage_finisher);
  me().pcell9 = rA8;
  group_sound_of(kVoiceDeath);
  clear_shadow_bit();
  center_around_me();
  reaction_shake(0x6000A);
  kill_procs(9);
  my_xvel().set(0);
  // x 600 lies past the fight's edges.
  no_edge_limits();
  {
    DispObj& o = obj(rA8);
    o.oxvel = bell_rise_speed(obj_x(o));
    o.oyvel = -0x120000;
    o.ograv = 0x6000;
    knockdown_at(5);
  }
  do {
    VZ_SLEEP(1);
    next_anirate();
  } while (me().pground - obj_y(obj(rA8)) < kBellRise);
  halt();
  set_obj_x(obj(rA8), kBellX);
  VZ_SLEEP(kBellHang);
  obj(rA8).oyvel = kBellFall;
  do VZ_SLEEP(1);
  while (me().pground - obj_y(obj(rA8)) > 16);
  {
    // The tower's shaft: the planes switch to its record, seen from 80 px higher once.
    kill_procs(kBackgroundProcId);
    kill_procs(kScrollProcId);
    stop_scrolling();
    const i32 top = worldtly.get(), camera = worldtlx.get();
    const i16 ceiling = ceiling_y.get(), ground = ground_y.get();
    u32 planes[kPlanes];
    for (u32 n = 1; n <= kPlanes; ++n) planes[n - 1] = rd32(worldtlx_addr(n));
    rA0 = bell2_mod();
    init_bakmods_partial();
    for (u32 n = 1; n <= kPlanes; ++n) wr32(worldtlx_addr(n), planes[n - 1]);
    worldtlx.set(camera);
    worldtly.set(add_wrap(top, -(80 << 16)));
    multi_plane();
    worldtly.set(top);
    ceiling_y.set(ceiling);
    ground_y.set(ground);
    move_list_down(8, kBellBand);
    build_shaft(8);
    new_process_kept(kFxId, a_bell_sound_proc);
    scrolly.set(kBellFall);
  }
  while (top_now() < kBellShaftTop) VZ_SLEEP(1);
  {
    if (const u32 him = me().popp_obj) {
      KeepRegs keep{rA8};
      rA8 = him;
      clear_shadow_bit();
    }
    f_skew.set(0);
    for (u32 n = 1; n <= 7; ++n) {
      rA2 = baklst_addr(n);
      delolist();
    }
    wr32(worldtlx_addr(7), rd32(worldtlx_addr(8)));
    copy_list_down(8, 7, kBellBand);
    me().pcell8 = static_cast<u32>(top_now());
    me().pweapon = 0;
  }
  // Five stretches of one band's height each; the lists take turns to go below the other.
  while (me().pweapon < kBellStretches) {
    VZ_SLEEP(1);
    if (top_now() - static_cast<i32>(me().pcell8) >= kBellStretch) {
      me().pcell8 = me().pcell8 + kBellStretch;
      const u32 k = me().pweapon++;
      if (k < 4) move_list_down(k % 2 ? 7 : 8, 2 * kBellBand);
      // The camera overtakes him: he drops back into the picture once it stops.
      if (k == 1) scrolly.set(kBellFastFall);
      if (k == 2) {
        build_shaft(8);
        build_shaft(7);
      }
    }
  }
  {
    // The spikes where he comes to lie, from the screen's left edge: his lying body reaches
    // kImpaleDepth under their tips once the bounce has taken him kBellBounce under kBellRest.
    const i32 line = kBellRest + kBellBounce + lying_feet() - kImpaleDepth;
    i32 x = picture_x(whole(worldtlx.get()));
    for (int k = 0; k < kSpikePairs; ++k, x += kSpikeStep) {
      bell_piece(sc::Pic::spikes, 0, x, line, 0, objlst.addr());
      bell_piece(sc::Pic::spikes, 0, x + kSpikeStep / 2, line, 100, objlst.addr());
    }
  }
  VZ_SLEEP(6);
  scrolly.set(0);
  obj(rA8).oyvel = kBellFall;
  while (obj_y(obj(rA8)) < kBellRest) VZ_SLEEP(1);
  rsnd_stab();
  call(a_death_scream);
  first_lying_frame();
  obj(rA8).oyvel = 0xA0000;
  VZ_SLEEP(1);
  while (obj(rA8).oyvel > 0x10000) {
    obj(rA8).oyvel >>= 4;
    VZ_SLEEP(1);
  }
  halt();
  ground_y.set(static_cast<i16>(obj_y(obj(rA8)) + 256));
  spray_blood(0x0A);
  VZ_SLEEP(10);
  call(a_death_blow_complete);
  halt();
  VZ_JUMP(a_wait_forever);
}

// The bell tolls six times as the victim falls, shaking the tower; then the last stroke.
VZ_ROUTINE(bell_sound_proc) {
  VZ_BEGIN(bell_sound_proc);
  for (rA10 = 0; rA10 < 6; ++rA10) {
    reaction_shake(0x50005);
    triple_sound_of(snd::kBoom);
    group_sound_of(kVoicePain);
    VZ_SLEEP(35);
  }
  triple_sound_of(snd::kGong);
  VZ_SUCIDE;
}

}  // namespace vz
