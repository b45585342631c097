#include "game/frontend/scenes.h"
#include "game/fighters/strikes.h"

#include "content/character_content.h"
#include "content/tour_content.h"
#include "game/arena/background.h"
#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/fighters/drone.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/powerbars.h"
#include "game/frontend/round_end.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/specials/moves.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace tc = content::tour;

constexpr u32 kDizzyRate = 6;
constexpr i16 kDisguisedAs = 26;
constexpr u32 kRushTicks = 64, kRushReach = 64;

SceneCallerData& caller() { return pdata<SceneCallerData>(rA13); }

void put_row(u32 a, const SceneRow& r) {
  wr16(a + 0, static_cast<u16>(r.marker));
  wr16(a + 2, static_cast<u16>(r.char1));
  wr16(a + 4, static_cast<u16>(r.char2));
  wr16(a + 6, static_cast<u16>(r.x1));
  wr16(a + 8, static_cast<u16>(r.x2));
  wr32(a + 10, r.start1);
  wr32(a + 14, r.start2);
  wr16(a + 18, static_cast<u16>(r.ticks));
}

SceneRow row_at(u32 a) {
  return {static_cast<i16>(rd16(a)),
          static_cast<i16>(rd16(a + 2)),
          static_cast<i16>(rd16(a + 4)),
          static_cast<i16>(rd16(a + 6)),
          static_cast<i16>(rd16(a + 8)),
          rd32(a + 10),
          rd32(a + 14),
          static_cast<i16>(rd16(a + 18))};
}

void start_companion(u16 id, u32 at) {
  KeepRegs keep{rA1, rA7};
  new_process(id, at);
}

// The score area of a scene: both bars full, the markers, messages and counters shown.
void scene_scores() {
  call(a_setup_score_ram);
  call_every_tick.set(a_qwerty.address());
  call(a_update_knotches);
  call(a_update_pmsg);
  call(a_update_win_counters);
  show_scores();
  call(a_recharge_bars);
  // The overlay draws itself from the variables: its two processes put it up.
  start_companion(kRoundProcId, a_powerbar1_proc.address());
  start_companion(kRoundProcId, a_powerbar2_proc.address());
}

// Both fighters down for the row at `a`: the arena, their art, their objects at the row's x and
// their control processes woken at the row's routines.
void set_scene(u32 a) {
  const SceneRow r = row_at(a);
  set_up_planes(caller().scene_arena);
  morphs_for_both();
  nosounds();
  rA2 = caller().scene_art;
  host().LoadTreasureFighters();
  start_companion(kBackgroundProcId, a_vzbackground.address());
  p1_char.set(r.char1);
  p2_char.set(r.char2);
  call(a_setup_players);
  const i32 left = whole(worldtlx.get());
  const i16 xs[2] = {r.x1, r.x2};
  const u32 starts[2] = {r.start1, r.start2};
  for (u32 s = 0; s < 2; ++s) {
    set_obj_x(obj(player(s).obj.get()), left + xs[s]);
    if (starts[s]) proc(player(s).proc.get()).pwake = starts[s];
  }
  start_companion(kRepellId, a_repell.address());
  start_companion(kScrollerId, a_scroller.address());
  start_shadows();
  call(a_update_pmsg);
}

GameSym::Init fill_scenerio1() {
  return [](u32 a) {
    const u32 dizzy = a_amode_dizzy.address(), g1 = a_do_grimtide_1.address(),
              g2 = a_do_grimtide_2.address();
    const SceneRow rows[kAttractScenes] = {
        {13, 0, 1, 96, 176, a_scene_stationary_10.address(), 0, 61},
        {12, 18, 16, 128, 288, g2, dizzy, 64},
        {14, 11, 5, 160, 304, 0, a_scene_stationary_11.address(), 64},
        {3, 15, 2, 176, 256, g2, dizzy, 64},
        {16, 6, 20, 96, 256, 0, a_scene_stationary_28.address(), 56},
        {5, 16, 4, 96, 256, a_scene_own_propell.address(), 0, 64},
        {6, 9, 12, 160, 224, a_do_body_slam.address(), 0, 56},
        {16, 19, 25, 80, 288, a_demo_disguise.address(), 0, 56},
        {0, 17, 10, 64, 304, a_do_grimtide_1.address(), dizzy, 56},
        {8, 2, 3, 256, 328, a_demo_rush.address(), 0, 56},
        {9, 13, 22, 192, 288, a_do_feralux.address(), dizzy, 64},
        {16, 19, 9, 128, 288, g1, dizzy, 64},
        {0, 23, 14, 48, 304, dizzy, g1, 64},
        {1, 12, 21, 48, 320, a_scene_zap_18.address(), 0, 64},
        {9, 12, 1, 144, 240, 0, a_scene_stationary_9.address(), 64},
    };
    for (u32 i = 0; i < kAttractScenes; ++i) put_row(a + i * sizeof(SceneRow), rows[i]);
    wr16(a + kAttractScenes * sizeof(SceneRow), static_cast<u16>(kSceneListEnd));
  };
}

}  // namespace

u32 art_table(const char* name) {
  const GameSym* t = image_find(name);
  return t ? t->addr() : 0;
}

void scene_arena_for(u32 process, u32 record) {
  use_layout<SceneCallerData>(process);
  pdata<SceneCallerData>(process).scene_arena = record;
}

const GameArray<u8, kAttractScenes * sizeof(SceneRow) + 2> tbl_scenerio1{"tbl_scenerio1",
                                                                         fill_scenerio1()};
const GameArray<u16, 1 + kDemoPaletteColours> demo_palette{
    "demo_palette",
    [](u32 a) {
      wr16(a, kDemoPaletteColours);
      for (u32 i = 0; i < kDemoPaletteColours; ++i) wr16(a + 2 + 2 * i, tc::disguise_colour(i));
    },
    &tbl_scenerio1};

// For each row: the score area, then (a marker of 0 or more) the scene; a negative marker ends
// the list. The end word is read before the rest of the row: a list may end in that word alone,
// and what follows it is no row.
VZ_ROUTINE(setup_scenerio) {
  VZ_BEGIN(setup_scenerio);
  use_layout<SceneCallerData>(rA13);
  caller().scene_row = rA11;
  caller().scene_art = rA2;
  for (;;) {
    murder_myoinit();
    {
      const u32 a = caller().scene_row;
      const bool last = static_cast<i16>(rd16(a)) < 0;
      if (!last) {
        p1_char.set(static_cast<i16>(rd16(a + 2)));
        p2_char.set(static_cast<i16>(rd16(a + 4)));
      }
      scene_scores();
      if (last) VZ_RETS;
      set_scene(a);
      rA0 = static_cast<u32>(static_cast<u16>(row_at(a).ticks));
      if (rA0 == 0) VZ_RETS;
    }
    VZ_SLEEP(rA0);
    caller().scene_row += sizeof(SceneRow);
  }
}

// ---- the scene routines, each in a fighter's control process (rA8 its object) ----

VZ_ROUTINE(amode_dizzy) {
  VZ_BEGIN(amode_dizzy);
  fighter(rA13).paction = kActDizzy;
  get_char_ani(kAniDizzy);
  VZ_ANIMATE(kDizzyRate);
  VZ_JUMP(a_wait_forever);
}

// The fighter wears the disguise palette his art bank carries; with the swapped-palette flag
// cleared his own palette cannot come back before the next scene loads the fighters afresh. He
// counts as fighter 26.
VZ_ROUTINE(demo_disguise) {
  VZ_BEGIN(demo_disguise);
  player_swpal(static_cast<u32>(content::characters::kDisguisePalette));
  fighter(rA13).pflags = static_cast<i16>(fighter(rA13).pflags & ~0x20);
  p1_char.set(kDisguisedAs);
  call(a_refresh_score);
  call(a_kludge_in_vezi);
  VZ_JUMP(a_demo_rush);
}

VZ_ROUTINE(demo_rush) {
  VZ_BEGIN(demo_rush);
  VZ_D_RUN_A11(kRushTicks, kRushReach);
  VZ_JUMP(a_d_close_strike);
}

#define VZ_SCENE_STATIONARY(n)                     \
  VZ_ROUTINE(scene_stationary_##n) {               \
    VZ_BEGIN(scene_stationary_##n);                \
    rA0 = n;                                       \
    return jsrp(a_do_stationary, a_reaction_exit); \
  }
VZ_SCENE_STATIONARY(9)
VZ_SCENE_STATIONARY(10)
VZ_SCENE_STATIONARY(11)
VZ_SCENE_STATIONARY(28)
#undef VZ_SCENE_STATIONARY

VZ_ROUTINE(scene_zap_18) {
  VZ_BEGIN(scene_zap_18);
  rA0 = 18;
  return jsrp(a_do_zap, a_reaction_exit);
}

// The fighter's own body-propelled move; one without any begins as an ordinary computer opponent.
VZ_ROUTINE(scene_own_propell) {
  VZ_BEGIN(scene_own_propell);
  {
    const i16 ch = obj(rA8).ochar;
    const i16 row = ch >= 0 && static_cast<u32>(ch) < kCharacters
                        ? drone_propell_rows.get(static_cast<u32>(ch))
                        : -1;
    if (row < 0) VZ_JUMP(a_drone_begin);
    rA0 = static_cast<u32>(row);
  }
  return jsrp(a_do_body_propell, a_reaction_exit);
}

}  // namespace vz
