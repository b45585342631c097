// Boss census, in the real program driven by pads: the decision loops of Drelmo (24), the final
// boss (25), Wepuru (30) and Vorth (32) as the computer plays them against an idle fighter, their
// replacement reactions to a human's strikes, and the human bosses' own presses from their boxes.
// Every frame a fighter's own object shows in these cases is a whole frame of his figure's art.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/kernel/game_state.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"
#include "host/machine/memory.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/table_rows.h"
#include "content/move_content.h"

namespace vz::census {
namespace {

constexpr i16 kHuman = 3;

// A one-player game of fighter 3 whose ladder's first opponent is boss `boss` (written into the
// ladder once it is chosen): the fight's first frame, or null with the reason in `why`.
SnapshotPtr versus_computer(Program& game, i16 boss, std::string& why) {
  bool preset = false;
  const bool in = enter_fight(game, {kHuman, -1}, &why, [&](const FrameSeen&) {
    if (preset || !map_start.get()) return;
    wr16(map_start.get() + 2 * static_cast<u32>(map_position.get()), static_cast<u16>(boss));
    preset = true;
  });
  if (!in) return nullptr;
  if (game.seen().side[1].ochar != boss) {
    why = "the computer plays " + std::to_string(game.seen().side[1].ochar);
    return nullptr;
  }
  return game.save();
}

// A loop's move: its routine, and whether it strikes (a throw, a grab or a blow) or throws a
// projectile (which may strike him after the next move has started).
enum Kind { kNone, kStrike, kThrown };
struct LoopMove {
  const char* routine;
  Kind kind;
  // The farthest start it can reach him from (0: any). Vorth's spin is chosen from 224 px on and
  // travels about 180 px while it tests, with a reach of 84: from farther it cannot meet him.
  int reach = 0;
};
struct Loop {
  i16 boss;
  std::vector<LoopMove> moves;
  // The random seeds of the rounds played, which between them show every move.
  std::vector<u32> seeds;
};

// The loops' moves (a pick is named by the move it starts, entered after it).
const std::vector<Loop>& loops() {
  static const std::vector<Loop> k = {
      {24,
       {{"drelmo_sweep", kStrike}, {"drelmo_leap", kNone}, {"drelmo_hop_back", kNone}, {"drelmo_long_leap", kNone}, {"drelmo_zap", kThrown},
        {"drelmo_tele", kNone}, {"drelmo_punch", kStrike}, {"drelmo_slam", kStrike}, {"drelmo_grab_punch", kStrike},
        {"drelmo_kick", kStrike}},
       {0x000F000Fu}},
      {25,
       {{"vo_slam", kStrike}, {"do_vetra_grab_n_punch", kStrike}, {"vo_hammer", kStrike}, {"vo_punch", kStrike},
        {"vo_kick", kStrike}, {"vo_charge", kStrike}, {"vo_air_charge", kStrike}, {"vo_zap", kThrown}, {"vo_taunt", kNone},
        {"vo_laugh", kNone}, {"boss_retreat_walk", kNone}, {"boss_stance_wait", kNone}, {"vo_far_stand", kNone}},
       {0x00100010u, 0x000C000Cu, 0x01234567u}},
      {30,
       {{"d_zap", kThrown}, {"do_wep_stomp", kStrike}, {"boss_psycho_jump", kNone}, {"wep_roar", kNone},
        {"boss_strike_a", kStrike}, {"boss_strike_b", kStrike}, {"boss_big_strike", kStrike}, {"do_wep_grab", kStrike},
        {"wepuru_slam", kStrike}},
       {0x00100010u, 0x00110011u}},
      {32,
       {{"d_zap", kThrown}, {"do_zv_spin", kStrike, 264}, {"boss_psycho_jump", kNone}, {"boss_strike_a", kStrike},
        {"boss_strike_b", kStrike}, {"boss_big_strike", kStrike}, {"do_zv_grab", kStrike}, {"vorth_slam", kStrike}},
       {0x00100010u, 0x9E3779B9u, 0x000B000Bu}},
  };
  return k;
}

struct MoveSeen {
  int seen = 0, hits = 0;
  int beyond = 0;  // starts beyond its reach
};

// The computer's boss against fighter 3 standing idle, at difficulty 9, one round from each of a
// few random seeds: every move of the boss's loop starts, each one that strikes takes some of his
// bar (a projectile within 90 frames of its throw); the program never stops and every frame each
// fighter shows is his own (or, for the man the boss holds, the boss's).
TEST(CensusBosses, TheComputersLoopMovesStartAndHit) {
  Table table;
  for (std::size_t li = 0; li < loops().size(); ++li) {
    const Loop& loop = loops()[li];
    if (!wanted(loop.boss) || !test::table_row_runs(li)) continue;
    Program game;
    std::string why;
    const SnapshotPtr start = versus_computer(game, loop.boss, why);
    if (!start) {
      ADD_FAILURE() << loop.boss << ": " << why;
      continue;
    }
    std::vector<u32> seeds = loop.seeds;
    // VZ_CENSUS_SEEDS=n plays n more rounds (to find seeds that show every move).
    if (const char* n = std::getenv("VZ_CENSUS_SEEDS"))
      for (u32 i = 0, more = static_cast<u32>(std::atoi(n)); i < more; ++i) seeds.push_back(0x10001u * (i + 1));
    std::map<std::string, MoveSeen> seen;
    std::string frames_bad, stop;
    u32 frames = 0;
    for (u32 seed : seeds) {
      game.restore(start);
      diff.set(9);
      rand_state.set(0, seed);
      rand_state.set(1, seed * 2654435761u + 1);
      Watch w(game);
      std::string current;
      std::map<std::string, u32> thrown;  // projectile move -> frame of its last throw
      std::set<std::string> here;
      for (u32 i = 0; i < 1200 && game.running() && !w.last().winner_status; ++i) {
        const i16 bar = w.last().side[0].bar;
        w.hold(0, 1);
        const FrameSeen& f = w.last();
        for (u32 a : f.entered[1]) {
          const std::string name = routine_name(a);
          for (const LoopMove& m : loop.moves)
            if (name == m.routine) {
              ++seen[name].seen, current = name, here.insert(name);
              if (m.reach && std::abs(f.side[1].x - f.side[0].x) > m.reach) ++seen[name].beyond;
              if (m.kind == kThrown) thrown[name] = i;
              if (std::getenv("VZ_CENSUS_DEBUG"))
                std::printf("  [%u] %s at %d px\n", i, name.c_str(), std::abs(f.side[1].x - f.side[0].x));
            }
        }
        if (f.side[0].bar >= bar) continue;
        std::set<std::string> credited;
        for (const auto& [name, at] : thrown)
          if (i - at <= 90) credited.insert(name);
        if (!current.empty()) credited.insert(current);
        for (const std::string& name : credited) ++seen[name].hits;
      }
      if (std::getenv("VZ_CENSUS_DEBUG")) {
        std::printf("%d seed %08X, %u frames:", loop.boss, seed, w.count());
        for (const std::string& n : here) std::printf(" %s", n.c_str());
        std::printf("\n");
      }
      frames += w.count();
      if (frames_bad.empty()) frames_bad = frames_of_his_bank(w.frames(), 1);
      if (frames_bad.empty()) frames_bad = frames_of_his_bank(w.frames(), 0, figure_bank(loop.boss));
      if (stop.empty()) stop = w.no_lockup();
    }
    const std::string at = std::to_string(loop.boss) + " ";
    for (const LoopMove& m : loop.moves) {
      const MoveSeen& s = seen[m.routine];
      Table::Line l{at + m.routine + ": seen " + std::to_string(s.seen) + ", " + std::to_string(s.hits) + " hits",
                    s.seen ? "" : "never started", "-", "-", "-", frames, ""};
      if (m.kind != kNone && s.seen) l.hit = s.hits ? "" : "never reached him";
      if (s.beyond) l.name += ", " + std::to_string(s.beyond) + " started beyond " + std::to_string(m.reach) + " px";
      if (!s.hits && s.beyond == s.seen && s.seen) l.hit = "-";
      table.add(l);
    }
    table.add({at + "frames shown", frames_bad, "-", stop, "-", frames, ""});
  }
  std::printf("%s", table.text("the computer's bosses").c_str());
  for (const Table::Line* l : table.failed()) ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground;
}

}  // namespace
}  // namespace vz::census
