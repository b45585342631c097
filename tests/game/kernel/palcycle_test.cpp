// Palette cycling and the shape-shifter's morphs: art slots against a host that records what it
// is asked to load, the loader step of a morph script, the turn back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/manifest.h"
#include "game/fighters/characters.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/lockup.h"
#include "game/kernel/palcycle.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/generated_bank.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

using test::DuelTest;

// Palettes of 256 colours by id, and the art loads asked for.
class PaletteHost : public test::FakeHost {
 public:
  std::map<u32, std::vector<u16>> palettes;
  std::vector<std::string> loads;
  std::vector<u32> counts;

  void GetPalette() override {
    counts.push_back(rA5);
    for (u32 i = 0; i < rA5; ++i) wr16(rA3 + 2 * i, palettes[rA2].at(rA4 + i));
  }
  void PutPalette() override {
    for (u32 i = 0; i < rA5; ++i) palettes[rA2].at(rA4 + i) = rd16(rA3 + 2 * i);
  }
  void LoadMorphFighter() override {
    loads.push_back("slot " + std::to_string(rA2) + " fighter " + std::to_string(rA3));
  }
  void InitPlayerVRAM() override { loads.push_back("init"); }
};

class Morphs : public DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    set_host(&host_);
    tables();
  }
  // Fighter numbers 100 + id; 8 shares 7's.
  static void tables() {
    for (u32 id = 0; id < kCharacters; ++id) id_table.set(id, static_cast<i16>(100 + id));
    id_table.set(8, 107);
    fighter_ids.set(0, 103);
    fighter_ids.set(1, 105);
    fighter_ids.set(2, -1);
    fighter_ids.set(3, -1);
  }
  PaletteHost host_;
};

TEST_F(Morphs, CyclingRotatesTheRunAndComesBackAfterAFullTurn) {
  std::vector<u16>& pal = host_.palettes[9];
  for (u32 i = 0; i < 256; ++i) pal.push_back(static_cast<u16>(0x100 + i));
  const std::vector<u16> start = pal;
  rA13 = active.addr();
  rA1 = kPalCycleProcId;
  rA7 = a_cycle_forward;
  rA10 = 9;
  rA11 = 0x2D0B0600;  // from 45, 11 colours, every 6 ticks
  getprc();
  dispatch_checked();  // reads the colours
  EXPECT_EQ(pal, start);
  for (u32 step = 1; step <= 11; ++step) {
    for (u32 t = 0; t < (step == 1 ? 1u : 6u); ++t) dispatch_checked();
    for (u32 i = 0; i < 11; ++i)
      ASSERT_EQ(pal[45 + i], start[45 + (i + 11 - step % 11) % 11])
          << "step " << step << " colour " << i;
    EXPECT_EQ(pal[44], start[44]);
    EXPECT_EQ(pal[56], start[56]);
  }
  EXPECT_EQ(pal, start);
}

TEST_F(Morphs, CyclingTakesNoMoreColoursThanItsRecordHolds) {
  declare_kind<PalCycleData>(kPalCycleProcId);
  std::vector<u16>& pal = host_.palettes[2];
  for (u32 i = 0; i < 256; ++i) pal.push_back(static_cast<u16>(i));
  rA13 = active.addr();
  rA1 = kPalCycleProcId;
  rA7 = a_cycle_forward;
  rA10 = 2;
  rA11 = 0x00C80100;  // 200 colours asked for
  getprc();
  u32 cycler = rA0;
  // A word just past the 80 colours (the record's stack area) is left alone.
  wr32(cycler + kProcSize - 4, 0xC0FFEE);
  dispatch_checked();
  dispatch_checked();
  EXPECT_EQ(host_.counts, std::vector<u32>{kMaxCycleColours});
  EXPECT_EQ(pal[0], 79);
  EXPECT_EQ(pal[1], 0);
  EXPECT_EQ(pal[80], 80);
  EXPECT_EQ(rd32(cycler + kProcSize - 4), 0xC0FFEEu);
}

TEST_F(Morphs, MorphArtGoesIntoTheSlotTheOpponentDoesNotUse) {
  struct Case {
    const char* name;
    i16 ids[4];
    u32 target;
    i16 his_char;
    std::vector<std::string> loads;
  };
  const std::vector<Case> cases = {
      {"opponent in slot 1", {103, 105, -1, -1}, 9, 5, {"init", "slot 0 fighter 109"}},
      {"opponent in slot 0", {105, 103, -1, -1}, 9, 5, {"init", "slot 1 fighter 109"}},
      {"the opponent's own fighter", {103, 105, -1, -1}, 5, 5, {"init"}},
      {"a palette swap of a loaded fighter", {107, 105, -1, -1}, 8, 5, {"init"}},
      {"two on two", {103, 105, 110, 111}, 9, 5, {"init"}},
      {"two on two, one extra", {103, 105, 110, -1}, 9, 5, {"init"}},
  };
  for (const Case& c : cases) {
    reset_duel();
    tables();
    for (u32 i = 0; i < 4; ++i) fighter_ids.set(i, c.ids[i]);
    od(1).ochar = c.his_char;
    host_.loads.clear();
    as(0);
    rA0 = c.target;
    rA5 = 0x55;
    check_morph_load_a0();
    EXPECT_EQ(host_.loads, c.loads) << c.name;
    EXPECT_EQ(rA5, 0x55u) << c.name;
  }
  // At a round start the two-on-two test comes first: nothing at all is asked.
  host_.loads.clear();
  fighter_ids.set(2, 110);
  rA0 = 9;
  rA14 = 5;
  check_morph_load_round();
  EXPECT_TRUE(host_.loads.empty());
  fighter_ids.set(2, -1);
  check_morph_load_round();
  EXPECT_EQ(host_.loads, (std::vector<std::string>{"init", "slot 0 fighter 109"}));
}

// Pushes three words as the morph's starter leaves them (target third from the top), then runs
// the target load.
u32 morph_target = 0;
VZ_ROUTINE(pc_morph_target) {
  VZ_BEGIN(pc_morph_target);
  push(morph_target);
  push(0xAAAA);
  push(0xBBBB);
  rA0 = 0x1234;
  morph_load_target();
  VZ_END;
}

TEST_F(Morphs, TheTargetComesFromTheThirdWordOfTheProcessStack) {
  // The object stands its ground offset above the ground line.
  ochar_ground_offsets.set(9, static_cast<i16>(ground_y.get() - 180));
  struct Case {
    u32 target;
    i16 ch;
    i32 y;
    std::vector<std::string> loads;
  };
  const Case cases[] = {
      {9, 9, 180, {"init", "slot 0 fighter 109"}},
      {24, 3, kGround, {}},  // that boss's art comes later, from the starter
  };
  for (const Case& c : cases) {
    host_.loads.clear();
    od(0).ochar = 3;
    set_obj_y(od(0), kGround);
    fd(0).pground = kGround;
    tick.set(300);
    l_morph.set(0, 0);
    morph_target = c.target;
    as(0);
    rA12 = p(0) + kProcSize;
    (void)run_code(a_pc_morph_target);
    EXPECT_EQ(rA0, 0x1234u);
    EXPECT_EQ(od(0).ochar, c.ch) << c.target;
    EXPECT_EQ(obj_y(od(0)), c.y) << c.target;
    EXPECT_EQ(fd(0).pground, c.y) << c.target;
    EXPECT_EQ(l_morph.get(0), c.target == 24 ? 0 : 300) << c.target;
    EXPECT_EQ(host_.loads, c.loads) << c.target;
  }
}

VZ_ROUTINE(pc_short_stack) {
  VZ_BEGIN(pc_short_stack);
  push(9);
  push(0);
  morph_load_target();
  VZ_END;
}

TEST_F(Morphs, AStackTooShortToHoldTheTargetIsALockUp) {
  as(0);
  rA12 = p(0) + kProcSize;
  std::string message = test::fatal_message([] { (void)run_code(a_pc_short_stack); });
  EXPECT_NE(message.find("LOCK UP"), std::string::npos) << message;
  EXPECT_EQ(od(0).ochar, 3);
}

// ---- scripts and the turn back ----

class MorphScripts : public Morphs {
 protected:
  void SetUp() override {
    Morphs::SetUp();
    bank_ = std::make_unique<test::ArtBank>(true, 4);
  }
  // A morph script into `target`: own frame, the loader call, `frames` target frames with
  // palettes 50, 51, ...; image words 0x1000 + n for frame n (0 = his own).
  u32 morph_script(u32 target, u32 frames) {
    test::ScriptWriter w;
    w.word(bank_->numbered(0, 12)).word(kAniCall).word(a_morph_loader);
    for (u32 n = 1; n <= frames; ++n) w.word(bank_->numbered(n, static_cast<i16>(49 + n)));
    w.word(0);
    morph_animations.set(target, w.start());
    return w.start();
  }
  std::unique_ptr<test::ArtBank> bank_;
};

VZ_ROUTINE(pc_play_morph) {
  VZ_BEGIN(pc_play_morph);
  push(morph_target);
  push(0);
  push(0);
  rA9 = morph_animations.get(morph_target);
  do_next_a9_frame();  // his own frame
  do_next_a9_frame();  // the loader, then the first target frame
  VZ_END;
}

TEST_F(MorphScripts, TheLoaderStepLoadsTheTargetAndTakesItsFramesPalette) {
  morph_script(9, 3);
  morph_target = 9;
  as(0);
  rA12 = p(0) + kProcSize;
  (void)run_code(a_pc_play_morph);
  EXPECT_EQ(od(0).ochar, 9);
  EXPECT_EQ(od(0).opal, 50);
  EXPECT_TRUE(fd(0).pflags & kFlagPalSwapped);
  EXPECT_EQ(od(0).osag, 0x1001u);
  EXPECT_EQ(host_.loads, (std::vector<std::string>{"init", "slot 0 fighter 109"}));
}

std::vector<std::string> pc_notes;

VZ_ROUTINE(pc_stance_tick) {
  VZ_BEGIN(pc_stance_tick);
  back_to_xerin_check();
  pc_notes.push_back("stays");
  VZ_JUMP(a_wait_forever);
}

TEST_F(MorphScripts, TurnsBackOnlyWhenEveryConditionHolds) {
  struct Case {
    const char* name;
    i16 flags;
    i16 ch;
    i16 stamp_age;  // ticks since the morph
    bool objects_out;
    u32 morphing, allowed;
    bool back;
  };
  const Case cases[] = {
      {"all hold", kFlagShapeShifter, 9, 512, false, 0, 0, true},
      {"511 ticks", kFlagShapeShifter, 9, 511, false, 0, 0, false},
      {"not the shape-shifter", 0, 9, 600, false, 0, 0, false},
      {"in his own form", kFlagShapeShifter, 12, 600, false, 0, 0, false},
      {"a projectile still out", kFlagShapeShifter, 9, 600, true, 0, 0, false},
      {"a morph under way", kFlagShapeShifter, 9, 600, false, 1, 0, false},
      {"turning back not allowed", kFlagShapeShifter, 9, 600, false, 0, 1, false},
      {"other morph flag values do not stop it", kFlagShapeShifter, 9, 600, false, 2, 0, true},
  };
  for (const Case& c : cases) {
    reset_duel();
    tables();
    bank_ = std::make_unique<test::ArtBank>(true, 4);
    morph_script(9, 3);
    pc_notes.clear();
    fd(0).pflags = static_cast<i16>(kFlagHuman | c.flags);
    od(0).ochar = c.ch;
    tick.set(1000);
    l_morph.set(0, static_cast<i16>(1000 - c.stamp_age));
    morph_in_progress.set(c.morphing);
    demorph_allowed.set(c.allowed);
    if (c.objects_out) {
      u32 proj = obj_take();
      obj(proj).oid = 0x700;  // player 1's projectile family
      obj_insert(objlst.addr(), proj);
    }
    as(0);
    rA12 = p(0) + kProcSize;
    (void)run_code(a_pc_stance_tick);
    bool back = pc_notes.empty();
    EXPECT_EQ(back, c.back) << c.name;
    if (back) {
      EXPECT_EQ(code_name(proc(p(0)).pwake).rfind("back_to_xerin_form", 0), 0u) << c.name;
    }
    EXPECT_EQ(demorph_in_progress.get(), back ? 1u : 0u) << c.name;
  }
}

TEST_F(MorphScripts, TheTurnBackPlaysTheTargetFramesBackwards) {
  struct Case {
    i16 from;
    u32 frames;
    std::vector<u32> shown;
  };
  const Case cases[] = {
      {9, 3, {0x1003, 0x1002, 0x1001}},
      {25, 5, {0x1005, 0x1004, 0x1003, 0x1002, 0x1001}},
  };
  // Parked once the turn back has handed the fighter to the common exit (and so the stance).
  auto parked = [] { return code_name(proc(p(0)).pwake).rfind("back_to_xerin_form", 0) != 0; };
  for (const Case& c : cases) {
    reset_duel();
    tables();
    bank_ = std::make_unique<test::ArtBank>(true, 4);
    morph_script(static_cast<u32>(c.from), c.frames);
    test::ScriptWriter own;
    own.word(bank_->numbered(9, 40)).word(0);
    test::TestAnitab().fill(own.start()).use_for_all();
    ochar_ground_offsets.set(static_cast<u32>(c.from), static_cast<i16>(ground_y.get() - 190));
    ochar_ground_offsets.set(kCharShapeShifter, static_cast<i16>(ground_y.get() - 205));
    ochar_shadow_adjusts.set(kCharShapeShifter, 7);
    fighter_ids.set(0, 112);  // his own art is in slot 0
    host_.loads.clear();
    od(0).ochar = c.from;
    set_obj_y(od(0), 190);
    fd(0).pflags = kFlagHuman | kFlagShapeShifter;
    run_at(0, a_back_to_xerin_form);
    std::vector<u32> shown;
    bool demorphing = false;
    for (int i = 0; i < 40 && !parked(); ++i) {
      dispatch_checked();
      if (shown.empty() || shown.back() != od(0).osag) shown.push_back(od(0).osag);
      demorphing |= fd(0).paction == 0x401;
    }
    ASSERT_TRUE(parked()) << c.from;
    shown.pop_back();  // his own stance frame at the end
    EXPECT_EQ(shown, c.shown) << c.from;
    EXPECT_EQ(od(0).osag, 0x1009u);
    EXPECT_EQ(od(0).ochar, kCharShapeShifter);
    EXPECT_EQ(obj_y(od(0)), 205);
    EXPECT_EQ(fd(0).pground, 205);
    EXPECT_EQ(p1_shadadj.get(), 7);
    EXPECT_EQ(demorph_in_progress.get(), 0u);
    EXPECT_TRUE(demorphing);
    EXPECT_EQ(fd(0).paction, 0x303);  // the common exit has him back in the stance
    EXPECT_TRUE(od(0).oflags2 & kBankBit);
  }
}

// The tables as the game fills them at start-up, on the generated art: the turn back steps the
// target's real morph script backwards and ends on his own stance.
TEST_F(MorphScripts, TheTurnBackReadsTheMorphScriptOfTheTables) {
  namespace mf = data::manifest;
  struct Case {
    i16 from;
    std::vector<int> forms;
  };
  const Case cases[] = {{9, {4, 3, 1}}, {21, {4, 3, 1}}, {25, {4, 3, 2, 1, 0}}};
  // Parked once the turn back has handed the fighter to the common exit (and so the stance).
  auto parked = [] { return code_name(proc(p(0)).pwake).rfind("back_to_xerin_form", 0) != 0; };
  for (const Case& c : cases) {
    reset_duel();
    tables();
    const int target_bank = mf::kIdTable[static_cast<size_t>(c.from)],
              own_bank = mf::kIdTable[kCharShapeShifter];
    test::load_generated_bank(target_bank);
    test::load_generated_bank(own_bank);
    test::TestAnitab().fill(ochar_fake_stances.get(kCharShapeShifter)).use_for_all();
    od(0).ochar = c.from;
    fd(0).pflags = kFlagHuman | kFlagShapeShifter;
    run_at(0, a_back_to_xerin_form);
    std::vector<u32> shown;
    for (int i = 0; i < 40 && !parked(); ++i) {
      dispatch_checked();
      if (shown.empty() || shown.back() != od(0).oshape) shown.push_back(od(0).oshape);
      EXPECT_EQ(od(0).osag, rd32(frame_header_addr(od(0).oshape)))
          << c.from << ": the frame's own image";
    }
    ASSERT_TRUE(parked()) << c.from;
    std::vector<u32> want;
    for (int k : c.forms) want.push_back(mf::form_frame_ref(mf::kFighterArt, target_bank, k));
    want.push_back(mf::decoded_frame_ref(own_bank, 0, 0));
    EXPECT_EQ(shown, want) << c.from;
    EXPECT_EQ(od(0).ochar, kCharShapeShifter);
  }
}

}  // namespace
}  // namespace vz
