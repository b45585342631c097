// Screen shakes and flashes: where shakes leave the camera, the white flash and what a round or
// screen set-up restores after one cut short, the black-and-white flash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/fighters/characters.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/lockup.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/shake.h"
#include "tests/support/duel_fixture.h"

namespace vz {
namespace {

using test::DuelTest;

class Shakes : public DuelTest {
 protected:
  // Camera top (whole pixels) after each of `n` dispatch passes.
  static std::vector<i32> camera_for(u32 n) {
    std::vector<i32> out;
    for (u32 i = 0; i < n; ++i) {
      dispatch_checked();
      out.push_back(whole(worldtly.get()));
    }
    return out;
  }
  static void shake(u32 packed) {
    rA13 = active.addr();
    rA10 = 0x5151;
    rA11 = packed;
    shake_a11();
    EXPECT_EQ(rA10, 0x5151u);
  }
};

TEST_F(Shakes, AmplitudeIsScaledAndTheCameraEndsByTheParityOfTheSwings) {
  struct Case {
    u32 packed;
    i32 scaled;
    i32 end;
  };
  const Case cases[] = {
      {0x80008, 6, 0}, {0x80005, 6, -6}, {0x60006, 5, 0}, {0x90009, 7, -7},
      {0xA0010, 8, 0}, {0xC0012, 10, 0}, {0x10003, 0, 0}, {0x60000, 5, 0},
  };
  for (const Case& c : cases) {
    reset_duel();
    worldtly.set(0x00140000 + 0x8000);  // 20.5
    shake(c.packed);
    u32 swings = c.packed & 0xFFFF;
    std::vector<i32> seen = camera_for(3 * swings + 3);
    // Each swing holds for 3 ticks: up, back, up, ...
    for (u32 s = 0; s < swings; ++s)
      EXPECT_EQ(seen[3 * s], 20 - (s % 2 == 0 ? c.scaled : 0))
          << std::hex << c.packed << " swing " << s;
    EXPECT_EQ(whole(worldtly.get()), 20 + c.end) << std::hex << c.packed;
    EXPECT_EQ(worldtly.get() & 0xFFFF, 0x8000) << "the fraction stays";
    EXPECT_EQ(count_id(kShakeProcId), 0u) << std::hex << c.packed;
  }
}

TEST_F(Shakes, ANewShakeReplacesTheRunningOneWhereverItStands) {
  worldtly.set(0);
  shake(0x80008);
  shake(0xC0012);  // the same tick: only this one runs
  EXPECT_EQ(count_id(kShakeProcId), 1u);
  EXPECT_EQ(camera_for(1), std::vector<i32>{-10});
  // A third one while the camera is up: it is not put back first.
  shake(0x60005);
  EXPECT_EQ(camera_for(1), std::vector<i32>{-15});
  EXPECT_EQ(count_id(kShakeProcId), 1u);
}

TEST_F(Shakes, TheDebrisShakeMovesBothCamerasTenTimes) {
  worldtly.set(0);
  worldtly_t.set(0x00300000);
  rA13 = active.addr();
  rA0 = kShakeProcId;
  rA7 = a_ground_shake;
  create_and_kill();
  std::vector<i32> main_cam, saved_cam;
  for (int i = 0; i < 31; ++i) {
    dispatch_checked();
    main_cam.push_back(whole(worldtly.get()));
    saved_cam.push_back(whole(worldtly_t.get()));
  }
  EXPECT_EQ(main_cam[0], -6);
  EXPECT_EQ(main_cam[3], 0);
  EXPECT_EQ(saved_cam[0], 48 - 6);
  EXPECT_EQ(saved_cam[24], 48 - 6);  // the ninth swing
  EXPECT_EQ(saved_cam[27], 48);      // the tenth brings it back
  EXPECT_EQ(main_cam[30], 0);
  EXPECT_EQ(saved_cam[30], 48);
  EXPECT_EQ(count_id(kShakeProcId), 0u);
}

std::vector<std::string> flash_notes;

VZ_ROUTINE(sk_flash) {
  VZ_BEGIN(sk_flash);
  rA9 = 0x1234;
  VZ_JSRP(a_white_flash);
  flash_notes.push_back("back " + std::to_string(tick.get()));
  VZ_JUMP(a_wait_forever);
}

TEST_F(Shakes, WhiteFlashShowsWhiteSkyForSixTicks) {
  irqskye.set(0x1F);
  flash_notes.clear();
  run_at(0, a_sk_flash);
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    dispatch_checked();
    seen.push_back(std::to_string(displayon.get()) + ":" + std::to_string(irqskye.get()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0:65535", "0:65535", "0:65535", "0:65535", "0:65535",
                                            "0:65535", "1:31", "1:31"}));
  EXPECT_EQ(flash_notes, std::vector<std::string>{"back 7"});
}

TEST_F(Shakes, AFlashCutShortLeavesNothingAfterTheNextSetUp) {
  irqskye.set(0x1F);
  run_at(0, a_sk_flash);
  dispatch_checked();
  rA13 = active.addr();
  rA0 = p(0);
  kill();  // the fighter's process dies mid-flash
  frames(10);
  EXPECT_EQ(displayon.get(), 0);
  EXPECT_EQ(irqskye.get(), kSkyWhite);
  // The next round or screen begins with the object set-up.
  murder_myoinit();
  EXPECT_EQ(displayon.get(), 1);
  EXPECT_EQ(irqskye.get(), 0);
}

// ---- black-and-white flash ----

class BwFlash : public Shakes {
 protected:
  void SetUp() override {
    Shakes::SetUp();
    palettes();
  }
  static void palettes() {
    character_whites.set(5, 70);
    character_blacks.set(5, 71);
    character_whites.set(3, 60);
    character_blacks.set(3, 61);
  }
  // The palette fighter `i` wears as himself: normal, or alternate as the object's flag says.
  static i16 own_palette(u32 i) {
    const u32 ch = static_cast<u16>(od(i).ochar);
    return static_cast<i16>(
        (od(i).oflags2 & kPal2 ? character_palettes_2 : character_palettes_1).get(ch));
  }
  // Starts effect 53 for fighter `i` as its own process would.
  static u32 start_flash(u32 i) {
    as(i);
    rA10 = p(i);
    rA0 = 53;
    create_fx();
    return rA0;
  }
};

TEST_F(BwFlash, AlternatesWhiteAndBlackStampingThePlayersWord) {
  struct Case {
    u32 who;
    u16 id;
  };
  for (const Case& c : {Case{0, kBwFlashP1}, Case{1, kBwFlashP2}}) {
    reset_duel();
    palettes();
    od(c.who).opal = 5;
    start_flash(c.who);
    std::vector<i16> pals;
    for (int i = 0; i < 11; ++i) {
      dispatch_checked();
      pals.push_back(od(c.who).opal);
      if (i == 0) {
        EXPECT_EQ(count_id(c.id), 1u);
      }
      EXPECT_EQ(l_norb_flash.get(c.who), tick.get()) << i;
      EXPECT_EQ(l_norb_flash.get(1 - c.who), 0) << i;
    }
    i16 w = c.who ? 70 : 60, b = c.who ? 71 : 61;
    EXPECT_EQ(pals, (std::vector<i16>{w, w, w, w, w, b, b, b, b, b, w}));
    // 32 holds of 5 ticks in all, then back to his own palette.
    for (int i = 0; i < 160; ++i) dispatch_checked();
    EXPECT_EQ(count_id(c.id), 0u);
    EXPECT_EQ(l_norb_flash.get(c.who), 0);
    EXPECT_EQ(od(c.who).opal, own_palette(c.who));
    EXPECT_EQ(fd(c.who).pflags & kFlagPalSwapped, 0);
  }
}

TEST_F(BwFlash, WaitsWhileTheFighterIsTakenOver) {
  fd(1).pflags |= kFlagTakenOver;
  od(1).opal = 5;
  start_flash(1);
  for (int i = 0; i < 4; ++i) dispatch_checked();
  EXPECT_EQ(od(1).opal, 5);
  EXPECT_EQ(l_norb_flash.get(1), 0);
  fd(1).pflags &= ~kFlagTakenOver;
  dispatch_checked();
  EXPECT_EQ(od(1).opal, 70);
}

TEST_F(BwFlash, EndsAtOnceWhenALifeBarIsEmpty) {
  for (u32 empty : {0u, 1u}) {
    reset_duel();
    palettes();
    start_flash(1);
    dispatch_checked();
    dispatch_checked();
    EXPECT_EQ(od(1).opal, 70);
    player(empty).bar.set(0);
    dispatch_checked();
    EXPECT_EQ(count_id(kBwFlashP2), 0u) << empty;
    EXPECT_EQ(od(1).opal, own_palette(1)) << empty;  // his own palette again
    EXPECT_EQ(l_norb_flash.get(1), 0) << empty;
  }
}

}  // namespace
}  // namespace vz
