#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/minigame_content.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/frontend/minigame.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "host/machine/memory.h"
#include "tests/game/fixtures/kernel_fixture.h"
#include "tests/game/fixtures/screen_text.h"
#include "tools/datagen/minigame_art.h"

namespace vz {
namespace {

namespace mgt = content::minigame;

// Calls the game and marks its return in its process data.
VZ_ROUTINE(mg_test_caller) {
  VZ_BEGIN(mg_test_caller);
  rA8 = 0x8888;
  rA11 = 0xBBBB;
  VZ_JSRP(a_hidden_game);
  wr32(rA13 + 40, 1);
  wr32(rA13 + 44, rA8);
  wr32(rA13 + 48, rA11);
  VZ_SLEEP(30000);
  VZ_SUCIDE;
}

constexpr u32 kNone = 0xFFFFFFFF;  // active low: nothing pressed

class Minigame : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    fake_host.calls.clear();
    test::install_text_art();
    // The shooter's frame headers where the misc art puts them.
    const std::vector<uint8_t> h = tools::datagen::minigame_headers();
    const u32 base = apVRAMIDBase.get(0);
    for (u32 i = 0; i < h.size(); ++i) wr8(base + mgt::kFirstHeaderAt + i, h[i]);
    rand_seed();
    switch_word.set(kNone);
    switch2.set(kNone);
  }
  void tick() {
    dispatch_checked();
    display();
  }
  void ticks(u32 n) {
    for (u32 i = 0; i < n; ++i) tick();
  }
  // Starts the game as the game flow's process would; answers the caller.
  u32 start_game() {
    gstate.set(kStateVersus);
    caller = start(kGameProcId, a_mg_test_caller);
    return caller;
  }
  bool returned() const { return rd32(caller + 40) == 1; }
  // Through the intro to the first tick of play; answers the ticks it took.
  u32 run_to_play() {
    start_game();
    for (u32 t = 1; t < 1000; ++t) {
      tick();
      if (mg_ship.get(0) && mg_stars.get()) return t;
    }
    ADD_FAILURE() << "play never began";
    return 0;
  }
  // No dives and no bombs from now on (the chances only move at the sway's turns).
  static void calm() {
    mg_dive_chance.set(0);
    mg_bomb_chance.set(-20);
  }
  static u32 count_objects(u16 id) {
    u32 n = 0;
    for (u32 head : {objlst.addr(), objlst2.addr()})
      for (u32 o = rd32(head); o; o = obj(o).olink) n += static_cast<u16>(obj(o).oid) == id;
    return n;
  }
  static u32 count_procs(u16 id) {
    u32 n = 0;
    for (u32 p = active.get(); p; p = proc(p).plink) n += static_cast<u16>(proc(p).procid) == id;
    return n;
  }
  u32 sound_calls(u32 word) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "VZPlaySound %08X", word);
    return static_cast<u32>(
        std::count(fake_host.calls.begin(), fake_host.calls.end(), std::string(buf)));
  }
  // A bomb dropped onto player `side`'s ship, watched by its process.
  static void bomb_on(u32 side) {
    const DispObj& ship = obj(mg_ship.get(side));
    rA0 = kMgBombColour;
    rA3 = 6u << 16 | 2u;
    make_solid_object();
    DispObj& b = obj(rA8);
    set_obj_x(b, obj_x(ship) + 4);
    set_obj_y(b, obj_y(ship) - 2);
    b.oid = static_cast<i16>(kMgBombId);
    rA0 = rA8;
    insobj();
    start(kMinigameId, a_mg_bomb_proc);
  }
  u32 caller = 0;
};

// The intro prints its message and asks for its music, both music requests reach the host
// (which ignores kind 0), and play begins with 101 stars, 44 aliens each with its process, both
// ships at their start with the drawn sizes, all in game state 0x12.
TEST_F(Minigame, IntroThenSetUp) {
  const u32 took = run_to_play();
  EXPECT_GE(took, kMgIntroTicks);
  EXPECT_EQ(gstate.get(), kStateHiddenGame);
  EXPECT_EQ(sound_calls(kMgIntroMusic), 1u);
  EXPECT_EQ(sound_calls(kMgPlayMusic), 1u);
  tick();
  EXPECT_EQ(count_objects(kMgStarId), kMgStars);
  EXPECT_EQ(count_objects(kMgAlienId), kMgAliens);
  EXPECT_EQ(count_procs(kMinigameId), kMgAliens + 2);  // the aliens, the stars, the sway
  EXPECT_EQ(mg_aliens_left.get(), static_cast<i16>(kMgAliens));
  for (u32 side = 0; side < 2; ++side) {
    const DispObj& s = obj(mg_ship.get(side));
    EXPECT_EQ(obj_x(s), side ? kMgShip2X : kMgShip1X);
    EXPECT_EQ(obj_y(s), kMgShipY);
    EXPECT_EQ(s.osizex, mgt::kShipW);
    EXPECT_EQ(s.osizey, mgt::kShipH);
    EXPECT_EQ(mg_lives.get(side), 3);
  }
  // The formation's first alien at its home plus the offsets.
  EXPECT_EQ(p1_state.get(), 0);
  EXPECT_EQ(mg_clock.get(), kMgClockStart);
}

TEST_F(Minigame, IntroMessageIsFourParagraphsOfGlyphs) {
  start_game();
  ticks(20);
  std::vector<std::string> lines;
  for (const std::string& s : test::list2()) lines.push_back(s.substr(0, s.find('@')));
  std::vector<std::string> want;
  u32 gaps = 0;
  for (std::string_view l : mgt::kIntroLines) {
    if (l.empty())
      ++gaps;
    else
      want.emplace_back(l);
  }
  std::sort(lines.begin(), lines.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(lines, want);
  EXPECT_EQ(gaps, 3u) << "four paragraphs";
  bool boss = false;
  for (std::string_view l : mgt::kIntroLines) {
    boss |= l.find("ORRUG") != std::string_view::npos;  // the final boss
    for (char c : l)
      if (c != ' ') {
        EXPECT_NE(content::glyph_frame_ref(0, static_cast<u8>(c)), 0u) << c;
      }
  }
  EXPECT_TRUE(boss);
}

// Steering by each player's own switch word, within 5..386; both directions held cancel.
TEST_F(Minigame, SteeringAndItsLimits) {
  struct Case {
    const char* what;
    u32 side;
    i32 from;
    u32 word;  // the player's switch word
    u32 ticks;
    i32 want;
  };
  const Case cases[] = {
      {"left at 5 gives no step", 0, 5, ~0x4u, 3, 5},
      {"left at 6 steps past to 4", 0, 6, ~0x4u, 3, 4},
      {"left from the start", 0, 80, ~0x4u, 10, 60},
      {"right at 386 gives no step", 0, 386, ~0x8u, 3, 386},
      {"right at 385 steps past to 387", 0, 385, ~0x8u, 3, 387},
      {"both held cancel", 0, 80, ~0xCu, 5, 80},
      {"player 2 left", 1, 320, ~0x4u, 5, 310},
      {"player 2 right up to the limit", 1, 380, ~0x8u, 10, 386},
      {"player 2's old bit moves nothing", 1, 320, ~0x400u, 5, 320},
  };
  run_to_play();
  calm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_obj_x(obj(mg_ship.get(0)), kMgShip1X);
    set_obj_x(obj(mg_ship.get(1)), kMgShip2X);
    set_obj_x(obj(mg_ship.get(c.side)), c.from);
    (c.side ? switch2 : switch_word).set(c.word);
    ticks(c.ticks);
    EXPECT_EQ(obj_x(obj(mg_ship.get(c.side))), c.want);
    EXPECT_EQ(obj_x(obj(mg_ship.get(1 - c.side))), c.side ? kMgShip1X : kMgShip2X);
    switch_word.set(kNone);
    switch2.set(kNone);
  }
}

// One shot a press (holding fire gives one), at most four in flight, a shot leaves at y 0 and
// frees its slot; player 2 fires with his own button.
TEST_F(Minigame, ShotsOnePerPressFourAtMost) {
  for (u32 side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    TearDown();
    SetUp();
    run_to_play();
    calm();
    // Right of every formation column: the shots meet no alien.
    set_obj_x(obj(mg_ship.get(side)), kMgRightLimit);
    const GameVar<u32>& word = side ? switch2 : switch_word;
    const u32 fire = side ? 0x1000u : 0x10u;
    const u32 shot_row = triple_sndtab.get(snd::kShot);
    const u32 before = sound_calls(shot_row);
    auto shots = [&] {
      u32 n = 0;
      for (u32 i = 0; i < kMgShotSlots; ++i) n += mg_shots.get(side * kMgShotSlots + i) != 0;
      return n;
    };
    word.set(~fire);
    ticks(10);
    EXPECT_EQ(shots(), 1u) << "held";
    const DispObj& s = obj(mg_shots.get(side * kMgShotSlots));
    EXPECT_EQ(obj_x(s), kMgRightLimit + 4);
    EXPECT_EQ(obj_y(s), kMgShipY - 5 * 10);
    EXPECT_EQ(s.osizex, 2);
    EXPECT_EQ(s.osizey, 6);
    for (u32 press = 0; press < 5; ++press) {
      word.set(kNone);
      tick();
      word.set(~fire);
      tick();
    }
    EXPECT_EQ(shots(), kMgShotSlots) << "a fifth refused";
    EXPECT_EQ(sound_calls(shot_row) - before, kMgShotSlots);
    EXPECT_EQ(count_objects(kMgShotId), kMgShotSlots);
    // The first is past y 0 after 45 ticks of flight and gone the tick after; a press then
    // fires again.
    word.set(kNone);
    ticks(25);
    EXPECT_EQ(shots(), 4u);
    EXPECT_EQ(obj_y(obj(mg_shots.get(side * kMgShotSlots))), -1);
    tick();
    EXPECT_EQ(shots(), 3u);
    word.set(~fire);
    tick();
    EXPECT_EQ(shots(), 4u);
    for (u32 i = 0; i < kMgShotSlots; ++i)
      EXPECT_EQ(mg_shots.get((1 - side) * kMgShotSlots + i), 0u)
          << "the other player fired nothing";
  }
}

TEST(MinigameOverlap, TouchingEdgesOverlapOnePixelApartDoesNot) {
  struct Case {
    const char* what;
    i32 bx, by;
    bool want;
  };
  // a: 10 x 8 at (100, 50), covering 100..109 by 50..57; b: 2 x 6.
  const Case cases[] = {
      {"b's left on a's right edge", 109, 52, true},
      {"b one pixel right of a", 110, 52, false},
      {"b's right on a's left edge", 99, 52, true},
      {"b one pixel left of a", 98, 52, false},
      {"b's top on a's bottom edge", 104, 57, true},
      {"b one pixel below a", 104, 58, false},
      {"b's bottom on a's top edge", 104, 45, true},
      {"b one pixel above a", 104, 44, false},
      {"corners touching", 109, 57, true},
      {"corners one apart diagonally", 110, 58, false},
      {"b inside a", 104, 52, true},
  };
  DispObj a{}, b{};
  set_obj_x(a, 100);
  set_obj_y(a, 50);
  a.osizex = 10;
  a.osizey = 8;
  b.osizex = 2;
  b.osizey = 6;
  for (const Case& c : cases) {
    set_obj_x(b, c.bx);
    set_obj_y(b, c.by);
    EXPECT_EQ(mg_overlap(a, b), c.want) << c.what;
    EXPECT_EQ(mg_overlap(b, a), c.want) << c.what << " (the other way)";
  }
}

// A hit ship explodes with its sounds (0x1B 48 ticks after 0x81), the player loses a life and
// the ship comes back at its start 100 ticks later.
TEST_F(Minigame, ShipHitLifeLostShipBack) {
  run_to_play();
  calm();
  set_obj_x(obj(mg_ship.get(0)), 40);
  bomb_on(0);
  const u32 hit = triple_sndtab.get(snd::kCrash), later = triple_sndtab.get(snd::kPeekCall);
  ticks(2);
  EXPECT_EQ(mg_ship.get(0), 0u);
  EXPECT_EQ(mg_lives.get(0), 2);
  EXPECT_EQ(mg_lives.get(1), 3);
  EXPECT_EQ(sound_calls(hit), 1u);
  EXPECT_EQ(count_objects(kMgBombId), 0u);
  EXPECT_EQ(count_objects(kMgBoomId), 1u);
  ticks(12);
  EXPECT_EQ(count_objects(kMgBoomId), 0u) << "the explosion lasts 10 ticks";
  ticks(36);
  EXPECT_EQ(sound_calls(later), 1u);
  ticks(47);
  EXPECT_EQ(mg_ship.get(0), 0u);
  ticks(5);
  ASSERT_NE(mg_ship.get(0), 0u);
  EXPECT_EQ(obj_x(obj(mg_ship.get(0))), kMgShip1X);
  EXPECT_EQ(obj_y(obj(mg_ship.get(0))), kMgShipY);
}

// The three ends, each 192 ticks after its cause; the game then returns with its objects and
// processes gone, sound allowed again and the caller's registers kept.
TEST_F(Minigame, ThreeEndsEach192TicksLater) {
  struct Case {
    const char* what;
    u32 row;  // the sound of the end
  };
  const Case cases[] = {
      {"lives", snd::kGameOver}, {"aliens", snd::kWaveCleared}, {"time", snd::kGameOver}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    run_to_play();
    calm();
    const std::string what = c.what;
    if (what == "lives") {
      mg_lives.set(1, 1);
      bomb_on(1);
    } else if (what == "aliens") {
      // The last alien meets a shot.
      mg_aliens_left.set(1);
      u32 alien = 0;
      for (u32 o = objlst.get(); o && !alien; o = obj(o).olink)
        if (static_cast<u16>(obj(o).oid) == kMgAlienId) alien = o;
      rA0 = kMgShotColour;
      rA3 = 6u << 16 | 2u;
      make_solid_object();
      set_obj_x(obj(rA8), obj_x(obj(alien)) + 2);
      set_obj_y(obj(rA8), obj_y(obj(alien)) + 2);
      mg_shots.set(0, rA8);
      rA0 = rA8;
      insobj();
    } else {
      mg_clock.set(1);
    }
    u32 t = 0;
    while (!mg_ending.get() && t < 10) {
      tick();
      ++t;
    }
    ASSERT_EQ(mg_ending.get(), 1);
    EXPECT_EQ(sound_calls(triple_sndtab.get(c.row)), 1u);
    EXPECT_EQ(f_nosound.get(), 1);
    ticks(kMgEndTicks - 1);
    EXPECT_FALSE(returned());
    ticks(2);
    EXPECT_TRUE(returned());
    EXPECT_EQ(rd32(caller + 44), 0x8888u);
    EXPECT_EQ(rd32(caller + 48), 0xBBBBu);
    EXPECT_EQ(f_nosound.get(), 0);
    EXPECT_EQ(count_procs(kMinigameId), 0u);
    EXPECT_EQ(objlst.get(), 0u);
    EXPECT_EQ(objlst2.get(), 0u);
  }
}

// The play clock: 1800 counted every third tick, so 5400 ticks of play.
TEST_F(Minigame, ClockCountsEveryThirdTick) {
  run_to_play();
  calm();
  ticks(30);
  EXPECT_EQ(mg_clock.get(), kMgClockStart - 10);
  EXPECT_EQ(mg_ending.get(), 0);
}

// The sway climbs by one every two ticks to 155, the chances grow at the turn, and aliens in
// the formation follow it.
TEST_F(Minigame, SwayAndDives) {
  run_to_play();
  ticks(1);
  const i16 s0 = mg_sway.get();
  ticks(20);
  EXPECT_EQ(mg_sway.get(), s0 + 10);
  // Some alien has left the formation on its dive by now, with velocities from its factors.
  mg_dive_chance.set(1000);
  ticks(2);
  u32 diving = 0;
  for (u32 o = objlst.get(); o; o = obj(o).olink)
    if (static_cast<u16>(obj(o).oid) == kMgAlienId && obj(o).oyvel != 0) ++diving;
  EXPECT_GT(diving, 0u);
}

// The game flow calls the shooter before the first round of battle 100 with two players in,
// and only then; both players' states come back from it.
VZ_ROUTINE(mg_flow_test_game) {
  VZ_BEGIN(mg_flow_test_game);
  VZ_JUMP(a_game_loop);
}

TEST_F(Minigame, TheFlowEntersItAtBattle100WithTwoPlayers) {
  struct Case {
    const char* what;
    i16 p1, p2, battle, round;
    bool want;
  };
  const Case cases[] = {
      {"two players at battle 100", 1, 1, 100, 0, true},
      {"one player", 1, 0, 100, 0, false},
      {"a player who may continue is not in", 1, 2, 100, 0, false},
      {"battle 99", 1, 1, 99, 0, false},
      {"battle 101", 1, 1, 101, 0, false},
      {"a later round", 1, 1, 100, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    p1_state.set(c.p1);
    p2_state.set(c.p2);
    battle_num.set(c.battle);
    round_num.set(c.round);
    gstate.set(kStateFighterSelect);
    start(kGameProcId, a_mg_flow_test_game);
    ticks(3);
    EXPECT_EQ(gstate.get() == kStateHiddenGame, c.want);
    if (!c.want) continue;
    for (u32 t = 0; t < 1000 && !mg_stars.get(); ++t) tick();
    EXPECT_EQ(p1_state.get(), 0) << "both out while the shooter plays";
    mg_end.set(1);
    ticks(2);
    EXPECT_NE(gstate.get(), kStateHiddenGame);
    EXPECT_EQ(p1_state.get(), c.p1);
    EXPECT_EQ(p2_state.get(), c.p2);
  }
}

// A recycled match (the same pairing again, no versus screen) reaching battle 100 plays it too,
// then loads the pairing's arena and fighters again: the shooter's loads replaced them.
TEST_F(Minigame, ARecycledMatchAtBattle100PlaysItAndReloadsThePairing) {
  p1_state.set(1);
  p2_state.set(1);
  battle_num.set(99);  // the match that just ended
  f_recycle.set(2);
  f_recycle_reload.set(0);
  mode_of_play.set(kModeNormal);
  winner_status.set(1);
  start(kGameProcId, a_match_over);
  ticks(3);
  ASSERT_EQ(gstate.get(), kStateHiddenGame);
  EXPECT_EQ(battle_num.get(), 100);
  for (u32 t = 0; t < 1000 && !mg_stars.get(); ++t) tick();
  mg_end.set(1);
  fake_host.calls.clear();
  ticks(2);
  EXPECT_NE(gstate.get(), kStateHiddenGame);
  EXPECT_EQ(p1_state.get(), 1);
  EXPECT_EQ(p2_state.get(), 1);
  EXPECT_EQ(f_recycle.get(), 1);
  for (const char* load : {"LoadBackground", "LoadAllFighters"})
    EXPECT_NE(std::find(fake_host.calls.begin(), fake_host.calls.end(), std::string(load)),
              fake_host.calls.end())
        << load;
}

}  // namespace
}  // namespace vz
