// The messages after a decided round, as a table of rounds: the texts shown and when, the
// sounds, the caption of the finishing kind, the perfect flags, the pauses as the announcer or a
// track still plays, and the clean-up while the match goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/bonus.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objutil.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/quiet_fx.h"
#include "tests/game/fixtures/screen_text.h"
#include "tests/support/duel_fixture.h"

namespace vz {

bool g_bonus_test_done = false;

// The game flow's side of it: the messages, then a mark.
VZ_ROUTINE(bonus_test_flow) {
  VZ_BEGIN(bonus_test_flow);
  VZ_JSRP(a_bonus_count);
  g_bonus_test_done = true;
  VZ_JUMP(a_wait_forever);
}

namespace {

struct BonusRound {
  const char* name;
  i16 bar1, bar2;
  i16 winner;          // winner_status
  i16 state1, state2;  // 1: a human plays that side
  i16 char1, char2;
  i16 mode;
  i16 death, final_act;
  i16 matchw1;
  u32 track_ticks;  // a CD track plays for this long from the start
  // Expected:
  std::vector<std::string> texts;
  std::vector<u32> sounds;  // triple-sound rows, in order
  i16 caption;              // effect started; 0 none
  i16 perfect1, perfect2;
  u32 ticks;
  bool cleaned;
};

constexpr u32 kBonusTestPause = 211, kBonusTestLongPause = 390;

class BonusCount : public test::DuelTest {
 protected:
  // Runs one round's messages; answers the ticks from their start to their end.
  u32 run(const BonusRound& r) {
    reset_duel();
    test::install_text_art();
    fake_host.calls.clear();
    test::effects_started().clear();
    for (i16 fx : {22, 28, 42, 43, 60}) fx_table.set(static_cast<u32>(fx), 0);
    if (r.caption) fx_table.set(static_cast<u32>(r.caption), test::a_test_quiet_fx);
    f_nosound.set(0);
    p1_bar.set(r.bar1);
    p2_bar.set(r.bar2);
    winner_status.set(r.winner);
    p1_state.set(r.state1);
    p2_state.set(r.state2);
    od(0).ochar = r.char1;
    od(1).ochar = r.char2;
    p1_char.set(r.char1);
    p2_char.set(r.char2);
    mode_of_play.set(r.mode);
    f_death.set(r.death);
    f_final_act.set(r.final_act);
    p1_matchw.set(r.matchw1);
    p1_perfect.set(0);
    f_auto_erase.set(0);
    p2_perfect.set(0);
    g_bonus_test_done = false;
    rA13 = active.addr();
    rA1 = kImmuneBit | 0x77;
    rA7 = a_bonus_test_flow;
    getprc();
    texts_.clear();
    u32 n = 0;
    while (!g_bonus_test_done && n < 2000) {
      bTrackPlaying.set(n < r.track_ticks ? 1 : 0);
      dispatch_checked();
      ++n;
      for (const std::string& line : test::list2()) {
        const std::string s = line.substr(0, line.find('@'));
        if (std::find(texts_.begin(), texts_.end(), s) == texts_.end()) texts_.push_back(s);
      }
    }
    return n - 1;
  }
  // The sound request words the host saw.
  std::vector<u32> sounds() const {
    std::vector<u32> words;
    for (const std::string& c : fake_host.calls)
      if (c.rfind("VZPlaySound ", 0) == 0)
        words.push_back(static_cast<u32>(std::stoul(c.substr(12), nullptr, 16)));
    return words;
  }
  static std::vector<u32> words_of(const std::vector<u32>& rows) {
    std::vector<u32> words;
    for (u32 row : rows) words.push_back(triple_sndtab.get(row));
    return words;
  }
  std::vector<std::string> texts_;
};

TEST_F(BonusCount, Rounds) {
  const u32 win = 45 + 40;
  // clang-format off
  const BonusRound rounds[] = {
      {"a draw", 80, 80, 1, 1, 0, 3, 5, 0, 0, 0, 0, 0, {"DRAW"}, {}, 0, 0, 0, 64, true},
      {"a human's untouched win", 166, 0, 1, 1, 0, 3, 5, 0, 0, 0, 0, 0,
       {"ASH TEL WINS", "SPOTLESS VICTORY"}, {66, 114, 97}, 0, 1, -1, win + 2 * kBonusTestPause, true},
      {"a human's win with damage", 100, 0, 1, 1, 0, 4, 5, 0, 0, 0, 0, 0,
       {"HAL-VOR WINS"}, {67}, 0, 0, -1, win + kBonusTestPause, true},
      {"a computer's untouched win", 0, 166, 2, 1, 0, 3, 30, 0, 0, 0, 0, 0,
       {"WEPURU WINS"}, {93, 114}, 0, 0, 0, win + kBonusTestPause, true},
      {"a late fighter's call", 0, 120, 2, 0, 0, 3, 31, 0, 0, 0, 0, 0,
       {"BRAM ZAVO WINS"}, {210}, 0, 0, 0, win + kBonusTestPause, true},
      {"the final boss names himself", 0, 120, 2, 0, 0, 3, 25, 0, 0, 0, 0, 0,
       {"VETRA ORRUG WINS"}, {}, 0, 0, 0, win + kBonusTestPause, true},
      {"two on two names the team", 0, 120, 2, 0, 0, 3, 7, 1, 0, 0, 0, 0,
       {"TEAM 2 WINS"}, {70}, 0, 0, 0, win + kBonusTestPause, true},
      {"a finishing move of kind 0 shows kind 1's caption", 120, 0, 1, 0, 0, 3, 5, 0, -1, 0, 2, 0,
       {"ASH TEL WINS"}, {66}, 22, 0, 0, win + 2 + 2 * kBonusTestPause, false},
      {"an Amicade's caption", 120, 0, 1, 0, 0, 3, 5, 0, -1, 4, 2, 0,
       {"ASH TEL WINS"}, {66}, 42, 0, 0, win + 2 + 2 * kBonusTestPause, false},
      {"a Ravagix's caption", 120, 0, 1, 0, 0, 3, 5, 0, -1, 6, 2, 0,
       {"ASH TEL WINS"}, {66}, 60, 0, 0, win + 2 + 2 * kBonusTestPause, false},
      {"a track playing stretches the pause to its end", 120, 0, 1, 0, 0, 3, 5, 0, 0, 0, 0, win + 250,
       {"ASH TEL WINS"}, {66}, 0, 0, 0, win + 250, true},
      {"a track playing on is cut at the longest pause", 120, 0, 1, 0, 0, 3, 5, 0, 0, 0, 0, 5000,
       {"ASH TEL WINS"}, {66}, 0, 0, 0, win + kBonusTestLongPause, true},
  };
  // clang-format on
  for (const BonusRound& r : rounds) {
    SCOPED_TRACE(r.name);
    const u32 ticks = run(r);
    EXPECT_TRUE(g_bonus_test_done);
    EXPECT_EQ(ticks, r.ticks);
    EXPECT_EQ(texts_, r.texts);
    EXPECT_EQ(sounds(), words_of(r.sounds));
    EXPECT_EQ(test::effects_started().size(), r.caption ? 1u : 0u);
    EXPECT_EQ(p1_perfect.get(), r.perfect1);
    EXPECT_EQ(p2_perfect.get(), r.perfect2);
    EXPECT_EQ(count_id(1) + count_id(2), r.cleaned ? 0u : 2u) << "the fighters' processes";
    EXPECT_EQ(f_auto_erase.get(), r.cleaned ? 1 : 0);
    EXPECT_EQ(gstate.get(), kStateBonus);
  }
}

// The winner text stays (id 0x100) when the caption clears the other texts.
TEST_F(BonusCount, WinnerTextOutlivesTheOtherTexts) {
  const BonusRound r{"", 166, 0, 1, 1, 0, 3, 5, 0, -1, 1, 2, 0, {}, {}, 22, 0, 0, 0, false};
  run(r);
  u32 kept = 0, plain = 0;
  for (u32 q = objlst2.get(); q; q = obj(q).olink) {
    kept += static_cast<u16>(obj(q).oid) == kKeptTextId;
    plain += static_cast<u16>(obj(q).oid) == kTextId;
  }
  EXPECT_EQ(kept, std::string("ASH TEL WINS").size() - 2);
  EXPECT_EQ(plain, 0u) << "SPOTLESS VICTORY is cleared for the caption";
}

// The winner as the texts name him, by mode and by the fighters that change form.
TEST_F(BonusCount, WinnerOchar) {
  struct Case {
    i16 mode, winner;
    i16 flags;
    bool object;
    i16 want;
  };
  // clang-format off
  const Case cases[] = {
      {0, 1, 0, true, 3},       {0, 2, 0, true, 5},      {2, 2, 0, true, 5},
      {7, 1, 0, true, 3},       {0, 1, kFlagRarazerad, true, 27},
      {0, 2, kFlagShapeShifter, true, 12}, {0, 1, 0, false, 19}, {1, 2, 0, true, 5},
      {1, 1, 0, false, 14},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " winner " + std::to_string(c.winner) +
                 " flags " + std::to_string(c.flags) + (c.object ? "" : " without an object"));
    reset_duel();
    mode_of_play.set(c.mode);
    winner_status.set(c.winner);
    p1_char.set(19);
    p2_char.set(20);
    fd(c.winner - 1).pflags = static_cast<i16>(fd(c.winner - 1).pflags | c.flags);
    if (!c.object) player(static_cast<u32>(c.winner - 1)).obj.set(0);
    call(a_get_winner_ochar);
    EXPECT_EQ(static_cast<i16>(rA0), c.want);
  }
}

// Every message can be drawn: each letter has a glyph in the font it is printed in.
TEST_F(BonusCount, EveryTextHasItsGlyphs) {
  std::vector<std::pair<u32, const GameArray<u32, 59>*>> texts;
  for (u32 i = 0; i < winner_texts.count(); ++i) texts.push_back({winner_texts.get(i), &zr15font});
  for (const GameString* s : {&s_draw, &s_team_1_wins, &s_team_2_wins})
    texts.push_back({s->addr(), &zr15font});
  texts.push_back({s_spotless.addr(), &tamsy_small_font});
  for (auto [at, font] : texts) {
    const std::string text = rd_string(at);
    SCOPED_TRACE(text);
    EXPECT_FALSE(text.empty());
    for (char c : text) {
      if (c == ' ') continue;
      const u32 code = static_cast<u8>(c);
      ASSERT_GE(code, kTextFirstCode);
      EXPECT_NE(font->get(code - kTextFirstCode), 0u) << "no glyph for '" << c << "'";
    }
  }
}

}  // namespace
}  // namespace vz
