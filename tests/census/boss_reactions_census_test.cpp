// The bosses' replacement reactions of slots 2, 3, 5, 7 and 8 in the real program driven by pads:
// the reactions a boss plays instead of the common one when a strike lands on him. A slot some
// strike selects is brought about in a fight; a slot none selects is shown impossible from the
// strike rows the game loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "content/move_content.h"
#include "game/data/vars.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/game_state.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"
#include "host/machine/memory.h"
#include "tests/census/census.h"
#include "tests/support/screen_frames.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

bool debug() { return std::getenv("VZ_CENSUS_DEBUG") != nullptr; }

// The frame (index into the case's frames) at which fighter `side` first entered `name`, -1 if
// never.
int first_entry(const Watch& w, u32 side, const std::string& name) {
  const u32 a = routine(name);
  for (std::size_t i = 0; i < w.frames().size(); ++i)
    for (u32 r : w.frames()[i].entered[side])
      if (r == a) return static_cast<int>(i);
  return -1;
}

void print_entries(const Watch& w, const std::string& what) {
  if (!debug()) return;
  for (const FrameSeen& f : w.frames())
    for (u32 side = 0; side < 2; ++side)
      for (u32 a : f.entered[side])
        std::printf("  %s [%u] p%u %s bar %d/%d\n", what.c_str(), f.tick, side + 1,
                    routine_name(a).c_str(), f.side[0].bar, f.side[1].bar);
}

// VZ_CENSUS_SHOTS=DIR: the picture after `frames` frames of `pads` (then none) from `from`,
// written as DIR/name.ppm.
void shoot(Program& game, const SnapshotPtr& from, const std::vector<u32>& pads, int frames,
           const std::string& name) {
  const char* dir = std::getenv("VZ_CENSUS_SHOTS");
  if (!dir || frames <= 0) return;
  game.restore(from);
  game.set_drawing(true);
  for (int i = 0; i < frames; ++i)
    game.step(static_cast<std::size_t>(i) < pads.size() ? pads[static_cast<std::size_t>(i)] : 0);
  game.set_drawing(false);
  test::write_ppm(std::string(dir) + "/" + name + ".ppm", test::presented_picture());
}

// Every strike row the game loads: each character's list and the combo links' rows.
std::vector<u32> loaded_strike_rows() {
  std::vector<u32> rows;
  for (u32 ch = 0; ch < kCharacters; ++ch)
    for (i16 i = 0; i < char_strike_counts.get(ch); ++i)
      rows.push_back(rd32(char_strike_table.get(ch) + 4 * static_cast<u32>(i)));
  for (u32 i = 0; i < kComboRows; ++i) rows.push_back(combo_strike_table.get(i));
  return rows;
}

// Boss slots 2 and 7 are passed to the reaction start by these reactions alone (slot 2: the far
// high launch, recipe slot 36, and the two staggers r_stagger_mid and r_stagger_bloody; slot 7:
// r_knockdown_7), and a reaction starts only from the strike check, at the hit slot of the row
// that struck. No row the game loads, a fighter's or a combo link's, names one of them: no strike
// brings either boss slot about, on any boss.
TEST(CensusBossReactions, Slots2And7HaveNoStrikeThatSelectsThem) {
  // The tables are laid out at power-on.
  Program game;
  const std::vector<u32> rows = loaded_strike_rows();
  ASSERT_GT(rows.size(), 500u);
  struct Passer {
    int boss_slot;
    u32 reaction;
    const char* routine;
  };
  const Passer passers[] = {{2, 36, "r_launch_far_high"},
                            {2, 128, "r_stagger_mid"},
                            {2, 130, "r_stagger_bloody"},
                            {7, 45, "r_knockdown_7"}};
  for (const Passer& p : passers) {
    SCOPED_TRACE("boss slot " + std::to_string(p.boss_slot) + ", reaction " +
                 std::to_string(p.reaction));
    EXPECT_EQ(routine_name(reaction_slot(p.reaction)), p.routine);
    for (const u32 row : rows) {
      if (!row) continue;
      EXPECT_NE(read_strike_row(row).reactions >> 8, p.reaction) << "row " << row;
    }
  }
}

// How player 1 strikes: the final boss's charge (his own sequence and high kick, from where the
// round put them), a walk towards him, a flip and a high kick in the air, or a walk up to him
// (within 60 px) and the elbow (high punch).
enum class Blow { charge, flip_kick, elbow };

struct HumanCase {
  i16 attacker, boss;
  Blow blow;
  // The boss idle (no button), or pressing his button (after the stick codes of `his_seq`, written
  // with the other man to his right) from frame `at` of the blow's pads: his own move under way
  // as it lands.
  const char* his_sw;
  const char* his_seq;
  u32 at;
  const char* his_move;  // the routine his press starts ("" when idle)
  const char* move;      // the attacker's routine
  const char* reaction;  // the reaction the row's hit slot names
  int slot;              // the boss slot it passes
  // The routine he goes on in: the boss's own at that slot, or (no slot passed) the common
  // reaction's body.
  const char* replaces;
  bool replaced;
  const char* never;  // a routine the boss must not enter ("" when none)
  int damage;         // his bar's fall: three quarters of the row's damage, as a boss
};

// Slot 3: only the final boss's own charge (his strike 10) names a reaction that passes it, the
// knock-down r_knockdown_4, so its victim is another boss. Slot 8: only the flip kick's reaction
// r_flip_kick passes it, and for characters 25, 30 and 32 it clears the slot first, so only
// Drelmo takes his reel; the others fall as any fighter does. Slot 5 goes to a computer-controlled
// victim only: fighter 29's elbow (the heavy stab) on a human boss runs the common stab.
// clang-format off
const HumanCase kHumanCases[] = {
    {25, 24, Blow::charge, "", "", 0, "", "vo_charge", "r_knockdown_4", 3, "boss_hit_stagger", true, "", 13},
    {25, 24, Blow::charge, "HP", "", 12, "drelmo_punch", "vo_charge", "r_knockdown_4", 3, "boss_hit_stagger", true, "", 13},
    {25, 25, Blow::charge, "", "", 0, "", "vo_charge", "r_knockdown_4", 3, "vo_hit_knockdown", true, "", 13},
    {25, 25, Blow::charge, "HP", "", 4, "vo_punch", "vo_charge", "r_knockdown_4", 3, "vo_hit_knockdown", true, "", 13},
    {25, 30, Blow::charge, "", "", 0, "", "vo_charge", "r_knockdown_4", 3, "vo_hit_knockdown", true, "", 13},
    {25, 30, Blow::charge, "HP", "", 0, "do_wep_grab", "vo_charge", "r_knockdown_4", 3, "vo_hit_knockdown", true, "", 13},
    {25, 32, Blow::charge, "", "", 0, "", "vo_charge", "r_knockdown_4", 3, "vo_hit_knockdown", true, "", 13},
    {25, 32, Blow::charge, "HP", "", 0, "do_zv_grab", "vo_charge", "r_knockdown_4", 3, "vo_hit_knockdown", true, "", 13},
    {3, 24, Blow::flip_kick, "", "", 0, "", "do_flip_kick", "r_flip_kick", 8, "drelmo_hit_reel", true, "", 19},
    {3, 24, Blow::flip_kick, "HP", "R", 34, "drelmo_punch", "do_flip_kick", "r_flip_kick", 8, "drelmo_hit_reel", true, "", 19},
    {3, 25, Blow::flip_kick, "", "", 0, "", "do_flip_kick", "r_flip_kick", 8, "last_noogy_fall", false, "boss_ai_24", 19},
    {3, 25, Blow::flip_kick, "HP", "", 20, "vo_punch", "do_flip_kick", "r_flip_kick", 8, "last_noogy_fall", false, "boss_ai_24", 19},
    {3, 30, Blow::flip_kick, "", "", 0, "", "do_flip_kick", "r_flip_kick", 8, "last_noogy_fall", false, "boss_ai_24", 19},
    {3, 30, Blow::flip_kick, "HP", "", 16, "do_wep_grab", "do_flip_kick", "r_flip_kick", 8, "last_noogy_fall", false, "boss_ai_24", 19},
    {3, 32, Blow::flip_kick, "", "", 0, "", "do_flip_kick", "r_flip_kick", 8, "last_noogy_fall", false, "boss_ai_24", 19},
    {3, 32, Blow::flip_kick, "HP", "", 0, "do_zv_grab", "do_flip_kick", "r_flip_kick", 8, "last_noogy_fall", false, "boss_ai_24", 19},
    {29, 24, Blow::elbow, "", "", 0, "", "do_elbow", "r_heavy_stab", 5, "recipe_reaction+", false, "drelmo_hit_nudge", 10},
    {29, 25, Blow::elbow, "", "", 0, "", "do_elbow", "r_heavy_stab", 5, "recipe_reaction+", false, "vo_hit_stagger", 10},
};
// clang-format on

// Player 1's pads for the blow, with player 2 to his right or not.
std::vector<u32> blow_pads(Blow blow, bool right) {
  namespace mc = content::moves;
  if (blow == Blow::elbow) return {kHighPunch, kHighPunch, kHighPunch};
  if (blow == Blow::charge) {
    const int at = mc::bare_index("vo_charge_seq");
    const mc::BareSequence& b = mc::kBareSequences[static_cast<std::size_t>(at)];
    return row_pads(0, RowInput{"HK", b.seq, b.window, "", false, 0, 0}, !right);
  }
  // Drelmo starts farther off than the others: a 10-frame walk first brings the kick onto him.
  const u32 toward = right ? kRight : kLeft;
  std::vector<u32> pads(10, toward);
  pads.insert(pads.end(), 3, kUp | toward);
  pads.insert(pads.end(), 14, 0);
  pads.insert(pads.end(), 3, kHighKick);
  return pads;
}

// Player 2 a human-controlled boss standing idle where the round put him, or under way in a move
// of his own; player 1's blow lands through the real strike check and the boss runs the
// replacement reaction of the slot it passes (where no slot reaches him, the common reaction's
// own body, and never the routine named), then both stand on their ground; every frame each shows
// is his own figure's.
TEST(CensusBossReactions, HumanBossesStruckIdleAndAttacking) {
  Table table;
  Program game;
  SnapshotPtr apart;
  i16 fight[2] = {-1, -1};
  for (std::size_t ci = 0; ci < std::size(kHumanCases); ++ci) {
    const HumanCase& c = kHumanCases[ci];
    if (!wanted(c.boss) || !test::table_row_runs(ci)) continue;
    if (fight[0] != c.attacker || fight[1] != c.boss) {
      game.power_on();
      std::string why;
      if (!enter_fight(game, {c.attacker, c.boss}, &why)) {
        ADD_FAILURE() << c.attacker << " v " << c.boss << ": " << why;
        continue;
      }
      for (int i = 0; i < 30; ++i) game.step(0);
      apart = game.save();
      fight[0] = c.attacker, fight[1] = c.boss;
    }
    game.restore(apart);
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const std::vector<u32> pads = blow_pads(c.blow, right);
    std::vector<u32> his;
    if (*c.his_sw) his = row_pads(1, RowInput{c.his_sw, c.his_seq, 16, "", false, 0, 0}, right);
    const u32 at = c.at, frames = std::max<u32>(static_cast<u32>(pads.size()),
                                                at + static_cast<u32>(his.size()));
    std::vector<u32> sent;
    while (c.blow == Blow::elbow && std::abs(w.last().side[1].x - w.last().side[0].x) > 60 &&
           sent.size() < 200) {
      sent.push_back(right ? kRight : kLeft);
      w.hold(sent.back(), 1);
    }
    for (u32 i = 0; i < frames; ++i) {
      sent.push_back((i < pads.size() ? pads[i] : 0) |
                     (i >= at && i - at < his.size() ? his[i - at] : 0));
      w.hold(sent.back(), 1);
    }
    w.run_until_settled(400, 30);
    print_entries(w, std::to_string(c.attacker) + " v " + std::to_string(c.boss));
    if (debug()) {
      const int r = first_entry(w, 1, c.reaction);
      const int m = *c.his_move ? first_entry(w, 1, c.his_move) : -1;
      for (int i = r - 1; i > 0; --i) {
        const std::string wk = routine_name(w.frames()[i].side[1].wake);
        if (wk.rfind(c.reaction, 0) == 0) continue;
        std::printf("before the hit (%d frames, move at %d): action %04X wake %s\n", r, m,
                    w.frames()[i].side[1].action, wk.c_str());
        break;
      }
    }
    Table::Line l;
    l.name = std::to_string(c.attacker) + "'s " + c.move + " on " + std::to_string(c.boss) +
             (*c.his_move ? std::string(" in his ") + c.his_move : std::string(" idle")) + ": " +
             c.reaction + ", slot " + std::to_string(c.slot) + " " +
             (c.replaced ? c.replaces : std::string("none, its own ") + c.replaces);
    l.started = w.entered(0, c.move) + w.entered(1, c.reaction);
    if (*c.his_move) {
      // His move started before the blow landed and had not ended (reaction_exit) when it did.
      const int his = first_entry(w, 1, c.his_move), hit = first_entry(w, 1, c.reaction);
      bool ended = his < 0 || hit < his;
      for (int i = std::max(his, 0); !ended && i < hit; ++i)
        for (u32 a : w.frames()[static_cast<std::size_t>(i)].entered[1])
          ended = ended || a == routine("reaction_exit");
      if (ended) l.started += std::string(" not in ") + c.his_move + " when struck";
    }
    if (c.replaced) {
      l.started += w.entered(1, c.replaces);
    } else {
      // The reaction's own body goes on after the start: a routine of that name entered (or
      // resumed after a sleep) from the reaction's first frame on.
      bool on = false;
      const int from = std::max(first_entry(w, 1, c.reaction), 0);
      for (std::size_t i = static_cast<std::size_t>(from); i < w.frames().size(); ++i)
        for (u32 a : w.frames()[i].entered[1]) on = on || routine_name(a).rfind(c.replaces, 0) == 0;
      if (!on) l.started += std::string(" never went on in ") + c.replaces;
    }
    if (*c.never && w.entered(1, c.never).empty()) l.started += std::string(" ran ") + c.never;
    l.hit = w.bar_fell(1, c.damage);
    l.ground = w.grounded();
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    l.view = frames_of_his_bank(w.frames(), 0) + frames_of_his_bank(w.frames(), 1);
    l.frames = w.count();
    table.add(l);
    const std::string shot = std::to_string(c.attacker) + "v" + std::to_string(c.boss) + "_" +
                             c.replaces + (*c.his_move ? std::string("_in_") + c.his_move : "");
    const int r = first_entry(w, 1, c.replaces);
    shoot(game, apart, sent, r + 1, shot + "_0");
    shoot(game, apart, sent, r + 9, shot + "_8");
  }
  std::printf("%s", table.text("human bosses struck").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

bool on_ground(const FrameSeen& f, u32 side) {
  return f.side[side].y == f.ground_y - f.side[side].ground_offset;
}

struct ComputerCase {
  i16 boss;
  const char* replaces;  // slot 5 of his table
  const char* loop;      // his decision loop
};
const ComputerCase kComputerCases[] = {
    {24, "drelmo_hit_nudge", "boss_ai_24"},
    {25, "vo_hit_stagger", "boss_ai_25"},
    {30, "vo_hit_stagger", "boss_ai_30"},
    {32, "vo_hit_stagger", "boss_ai_32"},
};

// Slot 5 is passed only by the heavy blows (reactions 15, 16, 17 and 22) and only to a
// computer-controlled victim. Fighter 29's elbow names the heavy stab (15): fighter 29 in a
// one-player game walks up to the computer's boss (difficulty 0, a fixed seed) and, at the first
// frame both stand on their ground within the elbow's reach from which the elbow lands on the
// boss standing or attacking, elbows him. The heavy stab starts, the boss runs slot 5 of his
// table, his bar falls by the elbow's 14, and he comes back into his decision loop on his ground.
TEST(CensusBossReactions, ComputerBossesStruckByTheHeavyStab) {
  constexpr i16 kStabber = 29;
  Table table;
  for (std::size_t ci = 0; ci < std::size(kComputerCases); ++ci) {
    const ComputerCase& c = kComputerCases[ci];
    if (!wanted(c.boss) || !test::table_row_runs(ci)) continue;
    Program game;
    std::string why;
    const SnapshotPtr start = versus_computer(game, kStabber, c.boss, why);
    if (!start) {
      ADD_FAILURE() << c.boss << ": " << why;
      continue;
    }
    diff.set(0);
    rand_state.set(0, 0x00100010u);
    rand_state.set(1, 0x00100010u * 2654435761u + 1);
    Table::Line l;
    l.name = std::to_string(kStabber) + "'s elbow on the computer's " + std::to_string(c.boss) +
             ": r_heavy_stab, slot 5 " + c.replaces;
    l.started = "never within reach";
    u32 tries = 0, walked = 0;
    for (; walked < 600 && tries < 40 && game.running(); ++walked) {
      const FrameSeen f = game.seen();
      const bool right = f.side[1].x > f.side[0].x;
      if (std::abs(f.side[1].x - f.side[0].x) > 64 || !on_ground(f, 0) || !on_ground(f, 1)) {
        game.step(right ? kRight : kLeft);
        continue;
      }
      ++tries;
      const SnapshotPtr at = game.save();
      Watch w(game);
      w.hold(kHighPunch, 3);
      for (u32 i = 0; i < 24 && first_entry(w, 1, "r_heavy_stab") < 0; ++i) w.hold(0, 1);
      if (first_entry(w, 1, "r_heavy_stab") < 0) {
        if (debug())
          std::printf("  %d: try %u at %d px missed\n", c.boss, tries,
                      std::abs(f.side[1].x - f.side[0].x));
        game.restore(at);
        game.step(0);
        continue;
      }
      // On until he is back in his loop.
      const auto back = [&] {
        const int r = first_entry(w, 1, c.replaces);
        for (std::size_t i = r < 0 ? w.frames().size() : static_cast<std::size_t>(r) + 1;
             i < w.frames().size(); ++i)
          for (u32 a : w.frames()[i].entered[1])
            if (a == routine(c.loop)) return &w.frames()[i];
        return static_cast<const FrameSeen*>(nullptr);
      };
      for (u32 i = 0; i < 200 && !back(); ++i) w.hold(0, 1);
      print_entries(w, std::to_string(c.boss));
      // What he was doing when it landed: where his process slept the frame before.
      for (int i = first_entry(w, 1, "r_heavy_stab") - 1; i >= 0; --i) {
        const std::string wk = routine_name(w.frames()[static_cast<std::size_t>(i)].side[1].wake);
        if (wk.rfind("r_heavy_stab", 0) == 0) continue;
        l.name += ", he was at " + wk;
        break;
      }
      l.started =
          w.entered(0, "do_elbow") + w.entered(1, "r_heavy_stab") + w.entered(1, c.replaces);
      // A boss takes three quarters of a strike's damage: 14 is 10 to him.
      l.hit = w.bar_fell(1, 10);
      const FrameSeen* in_loop = back();
      l.ground = !in_loop                  ? "never back in " + std::string(c.loop)
                 : !on_ground(*in_loop, 1) ? "back in his loop off his ground"
                                           : "";
      if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
      l.view = frames_of_his_bank(w.frames(), 0) + frames_of_his_bank(w.frames(), 1);
      l.frames = w.count();
      const int r = first_entry(w, 1, c.replaces);
      const std::string shot = "29vcpu" + std::to_string(c.boss) + "_" + c.replaces;
      shoot(game, at, {kHighPunch, kHighPunch, kHighPunch}, r + 1, shot + "_0");
      shoot(game, at, {kHighPunch, kHighPunch, kHighPunch}, r + 9, shot + "_8");
      break;
    }
    l.name += " (" + std::to_string(walked) + " frames in, try " + std::to_string(tries) + ")";
    table.add(l);
  }
  std::printf("%s", table.text("computer bosses struck").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

}  // namespace
}  // namespace vz::census
