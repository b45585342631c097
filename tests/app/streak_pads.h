// Pads of a two-player game in which player 2's winning streak ends: player 1 starts, player 2
// joins, the normal game, fighter 3 each; player 2 wins the match; player 1 continues and wins
// the next, so player 2's run of one ends, and he enters "VZQ" on the initials screen before the
// continue screen.
#pragma once

#include <string>
#include <vector>

#include "app/recording.h"
#include "content/streak_content.h"
#include "tests/app/program_run.h"

namespace vz::test {

constexpr unsigned streak_two(unsigned p1, unsigned p2) { return p1 | p2 << 16; }

// The winner walks at the other and punches until the match is his.
inline void streak_beat(PadScript& p, int winner, unsigned frames) {
  for (unsigned t = 0; t < frames; t += 20) {
    p.hold(winner == 1 ? streak_two(0x2000, 0) : streak_two(0, 0x8000), 6);
    p.hold(winner == 1 ? streak_two(0x80, 0) : streak_two(0, 0x80), 2);
    p.hold(0, 12);
  }
}

// From power-on to the end of the first match, which player 2 wins (3,866 frames).
inline void player_2_wins_a_match(PadScript& p) {
  p.hold(0, 400);
  p.hold(0x0800, 4);  // player 1's Start
  p.hold(0, 10);
  p.hold(0x0800u << 16, 4);  // player 2 joins
  p.hold(0, 50);
  p.hold(0x0010, 4);  // the normal game
  p.hold(0, 200);
  p.hold(streak_two(0x80, 0x80), 4);
  p.hold(0, 322 + kVersusExtraFrames);
  streak_beat(p, 2, 2540);
}

// Then player 1 continues and wins, and player 2 enters "VZQ".
inline void player_2_enters_his_streak(PadScript& p) {
  p.hold(0, 300);
  p.hold(0x0800, 4);  // player 1 continues
  p.hold(0, 150);
  p.hold(0x0010, 4);
  p.hold(0, 200);
  p.hold(streak_two(0x80, 0x80), 4);
  p.hold(0, 322 + kVersusExtraFrames);
  streak_beat(p, 1, 2540);
  p.hold(0, 530);  // onto the initials screen
  // "VZQ": down, down, right x3 (V); down, right x4 (Z); up (Q); a punch after each.
  const std::vector<std::vector<unsigned>> letters = {
      {0x4000, 0x4000, 0x2000, 0x2000, 0x2000}, {0x4000, 0x2000, 0x2000, 0x2000, 0x2000}, {0x1000}};
  for (const auto& moves : letters) {
    for (unsigned m : moves) {
      p.hold(streak_two(0, m), 1);
      p.hold(0, 4);
    }
    p.hold(streak_two(0, 0x80), 2);
    p.hold(0, 4);
  }
  p.hold(0, 60);
}

// A streak file of fifteen rows "BAA" of no wins: a run of one earns a row.
inline std::string weak_streak_file() {
  content::streaks::Table weak{};
  for (unsigned r = 0; r < content::streaks::kRows; ++r) weak[r * content::streaks::kRowBytes] = 1;
  content::streaks::write_checksum(weak.data());
  return std::string(weak.begin(), weak.end());
}

inline std::string streak_pads() {
  PadScript p;
  player_2_wins_a_match(p);
  player_2_enters_his_streak(p);
  return p.file();
}

}  // namespace vz::test
