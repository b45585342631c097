// The animal finish entered by the pads in the whole game: player 1 picks his fighter, the
// deciding round is won, he walks off and gives mercy (run held, down, down, run let go), the
// round fights on and is won again; then, standing at a distance from the dizzy loser, he enters
// his fighter's row. The finish starts within the row's window and runs to its end; one pixel
// past the row's distance nothing starts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/specials/moves.h"
#include "host/input/input.h"
#include "tests/game/fight_fixture.h"
#include "tests/game/fixtures/waits_at.h"

namespace vz {
namespace {
namespace feralux_game_test {

struct Case {
  i16 ch;
  i32 distance;       // from the loser, after the second win
  const char* held;   // buttons held through the entry ("" none)
  u32 held_ahead;     // ticks they are held before the first tap
  const char* entry;  // taps, oldest first (F toward, B away); "^HP" ends the hold there
  bool starts;
};

class FeraluxInGame : public test::FightFixture {
 protected:
  u32 bits_of(const char* names) {
    u32 bits = 0;
    std::stringstream in(names);
    for (std::string n; std::getline(in, n, ',');) bits |= button_bits(0, n);
    return bits;
  }
  // Schedules the entry from fight frame `at`; answers the frame after the last input.
  u32 enter(const Case& c, u32 at) {
    const u32 from = at;
    at += c.held_ahead;
    std::stringstream in(c.entry);
    for (std::string n; std::getline(in, n, ',');) {
      if (n == "^HP") break;
      tap(0, at, button_bits(0, n), 2);
      at += 5;
    }
    if (*c.held) hold(0, from, at, bits_of(c.held));
    return at;
  }
  bool loser_dizzy() {
    q_loser_waiting();
    return rC && test::waits_at(player(1).proc.get(), dizzy_wake);
  }
  void stand_off(i32 d) {
    DispObj& me = obj(object_of(0));
    set_obj_x(me, x_of(1) + (x_of(0) < x_of(1) ? -d : d));
  }
};

TEST_F(FeraluxInGame, TheRowAfterAMercyStartsTheAnimalFinishAtItsDistanceOnly) {
  const Case cases[] = {
      {3, 80, "BL", 10, "F,F,D,D", true},  // stick row, Block held
      {3, 81, "BL", 10, "F,F,D,D", false},
      {4, 32, "BL,RUN", 10, "F,U,U", true},          // Block and Run held
      {5, 88, "", 0, "RUN,RUN,RUN,BL", true},        // a button sequence
      {12, 160, "HP", 70, "RUN,RUN,RUN,^HP", true},  // High Punch charged, let go
      {12, 161, "HP", 70, "RUN,RUN,RUN,^HP", false},
      {12, 112, "HP", 40, "RUN,RUN,RUN,^HP", false},  // charged too briefly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("fighter " + std::to_string(c.ch) + " at " + std::to_string(c.distance) +
                 " entering " + c.entry);
    fresh();
    start_ = 0;
    u32 box = 0;
    while (box < 32 && box2ochar_table.get(box) != c.ch) ++box;
    ASSERT_LT(box, 32u);
    pick_boxes = {{{box}, {}}};
    enum { kDecide, kMercyWindow, kAsked, kGranted, kWindow, kEntered } stage = kDecide;
    u32 done = 0, started = 0, finished = 0, asked = 0, still = 0;
    press_start(5);
    script = [&] {
      if (!start_) {
        if (!fighting()) return;
        start_ = fake_host.frames;
        load_fighters_art();
      }
      const u32 n = fake_host.frames - start_;
      if (n > 9000) stop = true;
      switch (stage) {
        case kDecide:
          EXPECT_EQ(obj(object_of(0)).ochar, c.ch);
          p1_matchw.set(1);
          p2_matchw.set(1);
          p2_bar.set(0);
          stage = kMercyWindow;
          return;
        case kMercyWindow:
          if (!loser_dizzy()) return;
          stand_off(200);
          hold(0, n + 1, n + 70, input::kPadRun);
          tap(0, n + 55, input::kPadDown, 2);
          tap(0, n + 61, input::kPadDown, 2);
          asked = n;
          stage = kAsked;
          return;
        case kAsked:
          if (f_mercy.get() == 1) stage = kGranted;
          if (n > asked + 200) stop = true;
          return;
        case kGranted:
          if (!fighting() || p2_bar.get() != kMercyBar) return;
          p2_bar.set(0);
          stage = kWindow;
          return;
        case kWindow:
          if (!loser_dizzy()) return;
          // The bar emptied by hand leaves the computer's walk on: he stands where he is.
          obj(object_of(1)).oxvel = 0;
          p2_xvel.set(0);
          if (++still < 8) return;
          stand_off(c.distance);
          done = enter(c, n + 1);
          stage = kEntered;
          return;
        case kEntered:
          if (!started && f_death.get() == 3) started = n;
          if (started && !finished && f_death.get() == -1) finished = n;
          if (finished || n > done + 700) stop = true;
          return;
      }
    };
    run(12000);
    ASSERT_EQ(stage, kEntered) << "no mercy or no second finish window";
    if (!c.starts) {
      EXPECT_EQ(started, 0u) << "started " << started - done << " ticks after the entry";
      continue;
    }
    ASSERT_NE(started, 0u) << "no animal finish";
    EXPECT_LE(started, done + 3) << "the finish starts on the trigger";
    EXPECT_GT(started + 6, done) << "not before the trigger";
    EXPECT_NE(finished, 0u) << "the finish never completed";
  }
}

}  // namespace feralux_game_test
}  // namespace
}  // namespace vz
