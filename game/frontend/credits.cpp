// The cast roll and the credits that close every road from the treasure screen.
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/effects/fx_art.h"
#include "game/flow/game_flow.h"
#include "game/frontend/attract.h"
#include "game/frontend/endings.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/round_end.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr u32 kCastSoundBank = 26, kCastSoundFile = 228;
constexpr i16 kCastArena = 16;
constexpr u32 kCastFighterEntry = 27;  // the morph id table's entry 37
constexpr u32 kCastTitleY0 = 48, kCastTitleStep = 16, kCastTitleTicks = 112, kCastTitleGap = 16;
constexpr u32 kCastLineStep = 16;
constexpr u32 kPageTicks = 256, kBoomDelay = 248, kBoomTicks = 3;
constexpr u32 kLastHold = 64, kFrozen = 320, kFrozenEnd = 32, kCastEnd = 8;
constexpr u16 kBoomFlags = 0x180;
constexpr i32 kBoomAbove = 4;
constexpr u32 kCreditsBackground = 27;
constexpr i16 kCreditsDarken = -64;
constexpr u32 kCreditsY = 256, kCreditsStep = 16, kCreditShow = 230, kCreditHold = 240;

}  // namespace

VZ_DECLARE(cast_boom);

// rA11 the page, rA10 the place read in it.
VZ_ROUTINE(vz3_cast_o_characters) {
  VZ_BEGIN(vz3_cast_o_characters);
  f_inversus.set(0);
  gstate.set(kStateAttract);
  display_on();
  murder_myoinit_score();
  dont_show_scores();
  screen_loads(true, kCastSoundBank, kCastSoundFile);
  curback.set(kCastArena);
  load_background(static_cast<u32>(kCastArena));
  rA2 = select_bank_table.addr();
  rA3 = kCastFighterEntry;
  rA4 = 1;
  host().LoadFighter();
  f_inchoose.set(1);
  music(kMusicCast);
  set_up_planes(table_o_mods.get(static_cast<u32>(kCastArena)));
  rA10 = 4;
  new_process(0, a_vzbackground);
  for (rA10 = 0; rA10 < cast_title.count(); ++rA10) {
    VZ_PRINT(a_p15_centered, cast_title.get(rA10),
             screen_xy(160, kCastTitleY0 + kCastTitleStep * rA10));
  }
  VZ_SLEEP(kCastTitleTicks);
  remove_objects(kTextId);
  VZ_SLEEP(kCastTitleGap);
  for (rA11 = cast_pages.get(0); rA11;) {
    // The blocks: a line list and its first line's place each.
    for (rA10 = rA11; rd32(rA10); rA10 += 8) {
      push(rA10);
      rA9 = rd32(rA10 + 4);
      for (rA10 = rd32(rA10); rd32(rA10); rA10 += 4, rA9 += kCastLineStep << 16) {
        rA8 = rd32(rA10);
        VZ_JSRP(a_pds_centered);
      }
      rA10 = pop();
    }
    // The fighters: ids 1 and 2 by pairs, each with its explosion and its pose.
    {
      u32 at = rA10 + 4;
      for (u32 n = 0; n == 0 || rd16(at) != 0; ++n, at += 4) {
        rA9 = sext16(rd16(at));
        rA1 = sext16(rd16(at + 2));
        call(a_make_ochar_obj);
        if (!rA8) continue;
        obj(rA8).oid = static_cast<i16>(n < 2 ? 1 : 2);
        rA10 = sext16(rd16(at + 2));
        new_process(kSceneProcId, a_cast_boom);
        new_process(kCastPoseId, a_cast_pose);
      }
      if (const u32 snd = rd16(at + 2)) screen_sound(snd);
      rA10 = at + 4;  // the next page's reference
    }
    if (!rd32(rA10)) break;
    VZ_SLEEP(kPageTicks);
    host().InitPlayerVRAM();
    remove_objects(1);
    remove_objects(2);
    kill_processes(kCastPoseId);
    remove_objects(kTextId);
    VZ_SLEEP(1);
    // rA10 was kept across the sleeps: the next page.
    rA11 = rd32(rA10);
  }
  VZ_SLEEP(kLastHold);
  murder();
  VZ_SLEEP(kFrozen);
  VZ_SLEEP(kFrozenEnd);
  murder_myoinit_score();
  VZ_SLEEP(kCastEnd);
  VZ_RETS;
}

// A cast fighter (rA8) stands on the floor at world x + rA10 and plays his victory pose.
VZ_ROUTINE(cast_pose) {
  VZ_BEGIN(cast_pose);
  fighter(rA13).pslave = 0;
  call(a_ground_ochar);
  set_obj_x(obj(rA8), (worldtlx.get() >> 16) + static_cast<i32>(rA10));
  VZ_JUMP(a_psel_victory_animation);
}

// The ground under a cast fighter (rA8) explodes 8 ticks before his page goes.
VZ_ROUTINE(cast_boom) {
  VZ_BEGIN(cast_boom);
  VZ_SLEEP(kBoomDelay);
  proc(rA13).procid = static_cast<i16>(kCastBoomId);
  {
    const i32 x = obj(rA8).oxval >> 16;
    rA9 = a_ground_explode.addr();
    gmo_proc();
    if (!rA8) VZ_SUCIDE;
    DispObj& o = obj(rA8);
    set_obj_x(o, x);
    set_obj_y(o, ground_y.get() - kBoomAbove);
    o.ozval = kFrontOfFighters;
    o.oflags = static_cast<i16>(o.oflags | kBoomFlags);
    insobj(rA8);
  }
  screen_sound(snd::kSelectArena);
  rA9 = a_ground_explode.addr();
  VZ_ANIMATE(kBoomTicks);
  rA2 = rA8;
  kmo_proc();
  VZ_SUCIDE;
}

// Pages of lines rising over the darkened lair; rA11 the next word of the list.
VZ_ROUTINE(game_credits) {
  VZ_BEGIN(game_credits);
  murder_myoinit_score();
  screen_loads(true);
  load_background(kCreditsBackground);
  music(kMusicCast);
  BGND_BRIGHTNESS.set(kCreditsDarken);
  set_up_planes(arena_mod("vorth_mod"));
  new_process(kWordsProcId, a_death_to_words);
  p1_state.set(kPlayerOut);
  p2_state.set(kPlayerOut);
  VZ_SLEEP(1);
  rA9 = kCreditsY << 16 | 160u;
  for (rA11 = credits_list.get(0); rd32(rA11) != kListEnd;) {
    if (rd32(rA11) == kPageEnd) {
      rA11 += 4;
      VZ_SLEEP(kCreditShow);
      f_novel.set(1);
      VZ_SLEEP(kCreditHold);
      f_novel.set(0);
      rA9 = kCreditsY << 16 | 160u;
      continue;
    }
    rA8 = rd32(rA11);
    rA11 += 4;
    VZ_JSRP(a_p7_centered_vel);
    rA9 += kCreditsStep << 16;
  }
  f_novel.set(1);
  story_index.set(static_cast<i16>(story_index.get() + 1 >= 2 ? 0 : story_index.get() + 1));
  VZ_RETS;
}

}  // namespace vz
