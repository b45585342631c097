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

#include "content/combo_content.h"
#include "content/move_content.h"
#include "game/data/vars.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/game_state.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"
#include "host/machine/memory.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

constexpr i16 kHuman = 3;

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
  // clang-format off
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
  // clang-format on
  return k;
}

// Blood of the rounds: some seen, each drop first shown in the view and gone within 4 s.
Table::Line blood_line(const std::string& at, const BloodWatch& b, u32 frames) {
  std::string kinds;
  for (int k : b.kinds) kinds += " " + std::to_string(k);
  Table::Line l{at + "blood: " + std::to_string(b.drops) + " drops, longest " +
                    std::to_string(b.longest) + " frames, kinds" + kinds,
                b.drops ? "" : "none seen",
                "-",
                "-",
                "",
                frames,
                ""};
  if (b.outside) l.view = std::to_string(b.outside) + " first shown outside the view";
  if (b.longest > 240) l.ground = "one stayed " + std::to_string(b.longest) + " frames";
  return l;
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
    const SnapshotPtr start = versus_computer(game, kHuman, loop.boss, why);
    if (!start) {
      ADD_FAILURE() << loop.boss << ": " << why;
      continue;
    }
    std::vector<u32> seeds = loop.seeds;
    // VZ_CENSUS_SEEDS=n plays n more rounds (to find seeds that show every move).
    if (const char* n = std::getenv("VZ_CENSUS_SEEDS"))
      for (u32 i = 0, more = static_cast<u32>(std::atoi(n)); i < more; ++i)
        seeds.push_back(0x10001u * (i + 1));
    std::map<std::string, MoveSeen> seen;
    std::string frames_bad, stop;
    u32 frames = 0;
    BloodWatch blood;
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
        blood.see(f, frames + i);
        for (u32 a : f.entered[1]) {
          const std::string name = routine_name(a);
          for (const LoopMove& m : loop.moves)
            if (name == m.routine) {
              ++seen[name].seen, current = name, here.insert(name);
              if (m.reach && std::abs(f.side[1].x - f.side[0].x) > m.reach) ++seen[name].beyond;
              if (m.kind == kThrown) thrown[name] = i;
              if (std::getenv("VZ_CENSUS_DEBUG"))
                std::printf("  [%u] %s at %d px\n", i, name.c_str(),
                            std::abs(f.side[1].x - f.side[0].x));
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
      if (frames_bad.empty())
        frames_bad = frames_of_his_bank(w.frames(), 0, figure_bank(loop.boss));
      if (stop.empty()) stop = w.no_lockup();
    }
    const std::string at = std::to_string(loop.boss) + " ";
    for (const LoopMove& m : loop.moves) {
      const MoveSeen& s = seen[m.routine];
      Table::Line l{at + m.routine + ": seen " + std::to_string(s.seen) + ", " +
                        std::to_string(s.hits) + " hits",
                    s.seen ? "" : "never started",
                    "-",
                    "-",
                    "-",
                    frames,
                    ""};
      if (m.kind != kNone && s.seen) l.hit = s.hits ? "" : "never reached him";
      if (s.beyond)
        l.name +=
            ", " + std::to_string(s.beyond) + " started beyond " + std::to_string(m.reach) + " px";
      if (!s.hits && s.beyond == s.seen && s.seen) l.hit = "-";
      table.add(l);
    }
    table.add({at + "frames shown", frames_bad, "-", stop, "-", frames, ""});
    table.add(blood_line(at, blood, frames));
  }
  std::printf("%s", table.text("the computer's bosses").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground;
}

// Where a case starts: the round's first places (30 frames in), in contact (player 1 walked in),
// a step back from contact, or backed off from contact a frame at a time until beyond the throw's
// reach of 64 px (the elbow's reaches 74).
enum Place { kApart, kContact, kStepBack, kElbowReach };

// A human boss's press (the sub-bosses' plain low kick is their roar, row 34): the boss's own sequence (a bare sequence of the loaded moves, "" for the
// plain press), where it is pressed from, and the routine it starts.
struct Press {
  i16 boss;
  const char* sw;
  const char* seq;
  Place place;
  const char* routine;
  bool strikes;
  // A move whose sequence the press holds: it must not start too.
  const char* not_started = nullptr;
};
const Press kPresses[] = {
    {24, "HP", "drelmo_zap_seq", kApart, "drelmo_joy_zap", true},
    {24, "LP", "drelmo_grab_seq", kContact, "drelmo_joy_grab_punch", true},
    {24, "HK", "drelmo_sweep_seq", kApart, "drelmo_sweep", true},
    {24, "LK", "drelmo_laugh_seq", kApart, "vo_laugh", false, "drelmo_tele"},
    {24, "LK", "drelmo_grab_low_seq", kContact, "drelmo_joy_grab_punch", true},
    {24, "U", "drelmo_tele_seq", kApart, "drelmo_tele", false},
    {24, "HP", "", kStepBack, "drelmo_punch", true},
    {24, "HK", "", kStepBack, "drelmo_kick", true},
    {25, "HP", "vo_hammer_seq", kStepBack, "vo_hammer", true},
    {25, "HP", "vo_stomp_seq", kStepBack, "do_stationary_39", true},
    {25, "LP", "vo_zap_seq", kApart, "vo_zap", true},
    {25, "HK", "vo_charge_seq", kApart, "vo_charge", true},
    {25, "HK", "vo_air_charge_seq", kApart, "vo_air_charge", true},
    {25, "LK", "vo_taunt_seq", kApart, "vo_taunt", false},
    {25, "LK", "vo_laugh_seq", kApart, "vo_laugh", false},
    {25, "HP", "", kStepBack, "vo_punch", true},
    {25, "HK", "", kStepBack, "vo_kick", true},
    {30, "LP", "wep_roar_seq", kApart, "do_wep_roar", false},
    {30, "HP", "", kStepBack, "do_stationary_12", true},
    {30, "LP", "", kStepBack, "do_stationary_31", true},
    {30, "HK", "", kStepBack, "do_stationary_32", true},
    {30, "LK", "", kStepBack, "do_stationary_34", false},
    {32, "LK", "vorth_spin_seq", kApart, "do_zv_spin", true},
    {32, "HP", "", kStepBack, "do_stationary_35", true},
    {32, "LP", "", kStepBack, "do_stationary_31", true},
    {32, "HK", "", kStepBack, "do_stationary_32", true},
    {32, "LK", "", kStepBack, "do_stationary_34", false},
    // The close high punch beyond the throw's reach: each boss's elbow strikes him.
    {24, "HP", "", kElbowReach, "do_elbow", true},
    {25, "HP", "", kElbowReach, "do_elbow", true},
    {30, "HP", "", kElbowReach, "do_elbow", true},
    {32, "HP", "", kElbowReach, "do_elbow", true},
};

// Player 2's strikes on the boss standing idle, from a step back unless in contact (where the
// kicks are the knee): each hit runs a replacement reaction of the boss's table.
struct Strike {
  const char* name;
  u32 stick;  // kDown, or kLeft for "away from him"
  u32 button;
  bool contact;
};
const Strike kStrikes[] = {
    {"high punch", 0, kHighPunch, false},   {"low punch", 0, kLowPunch, false},
    {"high kick", 0, kHighKick, false},     {"low kick", 0, kLowKick, false},
    {"knee", 0, kHighKick, true},           {"sweep", kLeft, kLowKick, false},
    {"duck punch", kDown, kLowPunch, true}, {"duck kick", kDown, kLowKick, true},
    {"uppercut", kDown, kHighPunch, true},  {"roundhouse", kLeft, kHighKick, false},
};

// The replacement reactions these strikes run, by boss: the basic strikes' reactions pass slot
// 1 and the uppercut's slot 4. The other slots are passed by special moves' reactions.
const std::map<i16, std::vector<std::string>>& reactions_wanted() {
  static const std::map<i16, std::vector<std::string>> k = {
      {24, {"boss_hit_light", "drelmo_hit_hard"}},
      {25, {"vo_hit_light", "vo_uppcutted"}},
      {30, {"vo_hit_light", "vo_uppcutted"}},
      {32, {"vo_hit_light", "vo_uppcutted"}},
  };
  return k;
}

// Each boss picked from his box as player 1 against fighter 3: his own presses start his moves,
// and those that strike take some of the idle man's bar; then player 2's strikes on the idle boss
// run his replacement reactions. Both end on their ground, and each shows only his own frames (or
// the boss's, for the man he holds).
TEST(CensusBosses, HumanBossesPressesAndTheirReplacementReactions) {
  namespace mc = content::moves;
  Table table;
  for (i16 boss : {24, 25, 30, 32}) {
    if (!wanted(boss)) continue;
    Program game;
    std::string why;
    if (!enter_fight(game, {boss, kHuman}, &why)) {
      ADD_FAILURE() << boss << ": " << why;
      continue;
    }
    for (int i = 0; i < 30; ++i) game.step(0);
    const SnapshotPtr apart = game.save();
    const SnapshotPtr contact = walk_in(game);
    const bool right0 = game.seen().side[1].x > game.seen().side[0].x;
    for (int i = 0; i < 8; ++i) game.step(right0 ? kLeft : kRight);
    for (int i = 0; i < 8; ++i) game.step(0);
    const SnapshotPtr back = game.save();
    game.restore(contact);
    auto gap = [&] { return std::abs(game.seen().side[1].x - game.seen().side[0].x); };
    for (int i = 0; i < 40 && gap() <= 64; ++i) game.step(right0 ? kLeft : kRight);
    for (int i = 0; i < 2; ++i) game.step(0);
    const int elbow_gap = gap();
    const SnapshotPtr elbow = game.save();
    auto from = [&](Place p) {
      return p == kApart ? apart : p == kContact ? contact : p == kStepBack ? back : elbow;
    };
    for (const Press& p : kPresses) {
      if (p.boss != boss) continue;
      game.restore(from(p.place));
      Watch w(game);
      RowInput input{p.sw, "", 0, "", false, 0, 0};
      if (*p.seq) {
        const int at = mc::bare_index(p.seq);
        input.seq = mc::kBareSequences[static_cast<std::size_t>(at)].seq;
        input.window = mc::kBareSequences[static_cast<std::size_t>(at)].window;
      }
      if (input.seq.find('U') != std::string::npos)
        enter_from_block(w, 0, input, std::string(p.sw) == "U");
      else
        enter_row(w, 0, input);
      w.run_until_settled(400, 30);
      if (std::getenv("VZ_CENSUS_DEBUG"))
        for (const FrameSeen& f : w.frames())
          for (u32 a : f.entered[0])
            std::printf("  %s [%u] %s\n", p.routine, f.tick, routine_name(a).c_str());
      Table::Line l;
      l.name =
          std::to_string(boss) + " " + p.sw + " " + (*p.seq ? p.seq : "plain") + " -> " + p.routine;
      if (p.place == kElbowReach) l.name += ", " + std::to_string(elbow_gap) + " px apart";
      l.started = w.entered(0, p.routine);
      if (p.not_started && w.entered(0, p.not_started).empty())
        l.started += std::string(l.started.empty() ? "" : "; ") + p.not_started + " started too";
      l.hit = p.strikes ? w.bar_fell(1, -1) : "-";
      l.ground = w.grounded();
      if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
      l.view =
          frames_of_his_bank(w.frames(), 0) + frames_of_his_bank(w.frames(), 1, figure_bank(boss));
      l.frames = w.count();
      table.add(l);
    }
    std::map<std::string, std::string> ran;  // reaction -> the strike that ran it first
    for (const Strike& s : kStrikes) {
      game.restore(s.contact ? contact : back);
      Watch w(game);
      const bool right = w.last().side[1].x > w.last().side[0].x;
      // Player 2's "away" is towards player 1's side of him.
      const u32 stick = s.stick == kLeft ? (right ? kRight : kLeft) : s.stick;
      if (stick) w.hold(for_side(1, stick), stick == kDown ? 10 : 2);
      w.hold(for_side(1, stick | s.button), 3);
      if (stick == kDown) w.hold(for_side(1, stick), 20);
      w.run_until_settled(400, 30);
      for (const FrameSeen& f : w.frames())
        for (u32 a : f.entered[0]) ran.emplace(routine_name(a), s.name);
      Table::Line l{std::to_string(boss) + " struck by " + s.name,
                    "",
                    w.bar_fell(0, -1),
                    w.grounded(),
                    "",
                    w.count(),
                    ""};
      if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
      l.view = frames_of_his_bank(w.frames(), 0) + frames_of_his_bank(w.frames(), 1);
      table.add(l);
    }
    // Fighter 3's own standing rows with no condition and no Up (the arrow, the rising axe, the
    // charge), entered from where the round put them.
    for (const mc::Row& r : mc::kRows) {
      const std::string action = r.action, seq = r.seq;
      if (r.fighter != kHuman || r.type != 0 || *r.cond || seq.empty() ||
          seq.find('U') != std::string::npos || action.rfind("do_", 0) != 0)
        continue;
      game.restore(action.rfind("do_stationary", 0) == 0 ? back : apart);
      Watch w(game);
      enter_row(w, 1, RowInput{r.sw, r.seq, r.window, "", false, 0, 0});
      w.run_until_settled(400, 30);
      for (const FrameSeen& f : w.frames())
        for (u32 a : f.entered[0]) ran.emplace(routine_name(a), action);
      Table::Line l{std::to_string(boss) + " struck by 3's " + action,
                    w.entered(1, "do_" + action.substr(3, action.find(' ') - 3)),
                    w.bar_fell(0, -1),
                    w.grounded(),
                    "",
                    w.count(),
                    ""};
      if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
      l.view = frames_of_his_bank(w.frames(), 0) + frames_of_his_bank(w.frames(), 1);
      // Drelmo turns every projectile back as it would meet him: his bar stays whole.
      if (boss == 24 && action.rfind("do_zap", 0) == 0) {
        l.name += ", turned back by him";
        l.hit = l.hit.empty() ? "his bar fell" : "";
      }
      table.add(l);
    }
    for (const std::string& r : reactions_wanted().at(boss)) {
      const auto at = ran.find(r);
      table.add(
          {std::to_string(boss) + " reaction " + r + (at != ran.end() ? " by " + at->second : ""),
           at != ran.end() ? "" : "never ran", "-", "-", "-", 0, ""});
    }
  }
  std::printf("%s", table.text("human bosses").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

// Blood kinds started in a two-player fight of `fighter` against the idle fighter 3, from a step
// back (or in contact), and what starts each: a plain strike's reaction (pads) or a special row.
struct BloodCase {
  int kind;
  int fighter;
  const char* what;  // the move, as the table names it
  const char*
      action;    // the routine a special row starts ("do_stationary_11"), or "" for the pads below
  RowInput row;  // the special row's input
  u32 stick;     // kLeft for "away from him"
  u32 button;
  int presses;  // pressed this many times, 12 frames apart
  bool contact;
};
// clang-format off
const BloodCase kBloodCases[] = {
    {0, 3, "roundhouse (the bloody roundhouse reaction)", "", {}, kLeft, kHighKick, 1, false},
    {5, 5, "gun (the bleeding hat reaction)", "do_stationary_11", {"HP", "L,R", 24, "", false, 0, 0}, 0, 0, 0, false},
    {13, 29, "drill", "do_stationary_30", {"LP", "L,L,L", 34, "", false, 0, 0}, 0, 0, 0, true},
    {3, 33, "shot at the throat (its bite test missed)", "do_zap_53", {"LP", "U,L", 16, "", false, 0, 0}, 0, 0, 0, false},
};
// clang-format on

// Each blood kind above seen in the real game: started by its move, each drop first shown inside
// the view and every drop gone within 4 s (none left 400 frames on).
TEST(CensusBosses, EachBloodKindIsSeenInViewAndRemoved) {
  Table table;
  for (const BloodCase& c : kBloodCases) {
    if (!wanted(c.fighter)) continue;
    Program game;
    std::string why;
    if (!enter_fight(game, {static_cast<i16>(c.fighter), kHuman}, &why)) {
      ADD_FAILURE() << c.fighter << ": " << why;
      continue;
    }
    walk_in(game);
    if (!c.contact) {
      const bool right = game.seen().side[1].x > game.seen().side[0].x;
      for (int i = 0; i < 8; ++i) game.step(right ? kLeft : kRight);
      for (int i = 0; i < 8; ++i) game.step(0);
    }
    Watch w(game);
    BloodWatch blood;
    if (*c.action) {
      if (c.row.seq.find('U') != std::string::npos)
        enter_from_block(w, 0, c.row);
      else
        enter_row(w, 0, c.row);
    } else {
      const bool right = w.last().side[1].x > w.last().side[0].x;
      const u32 stick = c.stick == kLeft ? (right ? kLeft : kRight) : c.stick;
      for (int i = 0; i < c.presses; ++i) w.hold(stick | c.button, 3), w.hold(stick, 9);
    }
    for (const FrameSeen& f : w.frames()) blood.see(f, f.frame);
    for (u32 i = 0; i < 400 && game.running(); ++i) {
      w.hold(0, 1);
      blood.see(w.last(), w.last().frame);
    }
    int left = 0;
    for (const ObjectSeen& o : w.last().objects) left += o.ozval == 0x51 || o.ozval == 0x4E;
    std::string kinds;
    for (int k : blood.kinds) kinds += " " + std::to_string(k);
    Table::Line l{"kind " + std::to_string(c.kind) + ": fighter " + std::to_string(c.fighter) +
                      "'s " + c.what + ", " + std::to_string(blood.drops) + " drops, kinds" + kinds,
                  blood.kinds.count(c.kind) ? "" : "never started",
                  blood.drops ? "" : "no drop shown",
                  left ? std::to_string(left) + " drops left" : "",
                  "",
                  w.count(),
                  ""};
    if (blood.outside) l.view = std::to_string(blood.outside) + " first shown outside the view";
    if (blood.longest > 240) l.ground = "one stayed " + std::to_string(blood.longest) + " frames";
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    if (*c.action && !w.entered(0, c.action).empty()) l.started = w.entered(0, c.action);
    table.add(l);
  }
  std::printf("%s", table.text("blood kinds").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

// Blood kinds 9 and 11 start only in the reactions of slots 77 (the gut hit) and 104 (the
// bleeding stumble), which no strike row the game loads selects, a fighter's or a combo link's:
// no move can start them.
TEST(CensusBosses, BloodKinds9And11HaveNoStrikeThatStartsThem) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {kHuman, -1}, &why)) << why;
  std::vector<u32> rows;
  for (u32 ch = 0; ch < kCharacters; ++ch)
    for (i16 i = 0; i < char_strike_counts.get(ch); ++i)
      rows.push_back(rd32(char_strike_table.get(ch) + 4 * static_cast<u32>(i)));
  for (u32 i = 0; i < kComboRows; ++i) rows.push_back(combo_strike_table.get(i));
  ASSERT_GT(rows.size(), 500u);
  for (const u32 row : rows) {
    if (!row) continue;
    const u32 hit = read_strike_row(row).reactions >> 8;
    EXPECT_NE(hit, 77u) << "row " << row;
    EXPECT_NE(hit, 104u) << "row " << row;
  }
  EXPECT_EQ(routine_name(reaction_slot(77)), "r_gut_hit");
  EXPECT_EQ(routine_name(reaction_slot(104)), "r_stumble_bleeding");
}

// Replacement reactions of the boss tables' slots past 1 and 4 (a combo link's or a special
// reaction's), by boss, slot and routine, as fighter 3's combos and special rows run them on a
// computer boss.
struct Replacement {
  i16 boss;
  int slot;
  const char* routine;
};
const Replacement kReplacements[] = {
    {25, 6, "vo_hit_stumble"},
    {25, 9, "vo_hit_stumble_hard"},
};

// Fighter 3 against the computer's boss: from within the elbow's reach, each path of his elbow and
// knee trees (combo links) and his standing special rows; the boss's processes enter each
// replacement reaction above. The computer plays at difficulty 0 from a fixed seed.
TEST(CensusBosses, ComputerBossesTakeTheirReplacementReactionsFromCombosAndSpecials) {
  namespace mc = content::moves;
  namespace cc = content::combos;
  Table table;
  for (i16 boss : {25}) {
    if (!wanted(boss)) continue;
    Program game;
    std::string why;
    const SnapshotPtr start = versus_computer(game, kHuman, boss, why);
    if (!start) {
      ADD_FAILURE() << boss << ": " << why;
      continue;
    }
    diff.set(0);
    rand_state.set(0, 0x00100010u);
    rand_state.set(1, 0x00100010u * 2654435761u + 1);
    // Player 1 walks up to the boss until he stands within the elbow's reach on his ground.
    SnapshotPtr close;
    for (u32 i = 0; i < 600 && !close && game.running(); ++i) {
      const FrameSeen& f = game.seen();
      const bool right = f.side[1].x > f.side[0].x;
      if (std::abs(f.side[1].x - f.side[0].x) <= 60 &&
          f.side[1].y == f.ground_y - f.side[1].ground_offset &&
          f.side[0].y == f.ground_y - f.side[0].ground_offset)
        close = game.save();
      else
        game.step(right ? kRight : kLeft);
    }
    ASSERT_TRUE(close) << boss << ": never within 60 px";
    std::set<std::string> ran;
    std::map<std::string, std::string> by;  // routine -> the first case that ran it
    auto note = [&](const std::set<std::string>& names, const std::string& what) {
      for (const std::string& n : names) ran.insert(n), by.emplace(n, what);
    };
    for (bool knee : {false, true}) {
      const int root = (knee ? cc::kKneeTree : cc::kElbowTree)[static_cast<std::size_t>(kHuman)];
      std::vector<std::vector<int>> paths;
      std::vector<int> path;
      paths_from(root, path, paths);
      for (const std::vector<int>& p : paths) {
        std::set<std::string> his;
        const Table::Line l = play_combo(game, close, kHuman, knee, p, &his);
        note(his, l.name);
        if (std::getenv("VZ_CENSUS_DEBUG")) {
          std::printf("%d %s: %s %s;", boss, l.name.c_str(), l.started.c_str(), l.hit.c_str());
          for (const std::string& n : his) std::printf(" %s", n.c_str());
          std::printf("\n");
        }
      }
    }
    for (const mc::Row& r : mc::kRows) {
      const std::string action = r.action, seq = r.seq;
      if (r.fighter != kHuman || r.type != 0 || *r.cond || seq.empty() ||
          seq.find('U') != std::string::npos || action.rfind("do_", 0) != 0)
        continue;
      game.restore(close);
      Watch w(game);
      enter_row(w, 0, RowInput{r.sw, r.seq, r.window, "", false, 0, 0});
      w.run_until_settled(300, 30);
      std::set<std::string> his;
      for (const FrameSeen& f : w.frames())
        for (u32 a : f.entered[1]) his.insert(routine_name(a));
      note(his, "3's " + action);
    }
    for (const Replacement& r : kReplacements) {
      if (r.boss != boss) continue;
      const auto at = by.find(r.routine);
      table.add({std::to_string(boss) + " slot " + std::to_string(r.slot) + " " + r.routine +
                     (at != by.end() ? " by " + at->second : ""),
                 ran.count(r.routine) ? "" : "never ran", "-", "-", "-", 0, ""});
    }
  }
  std::printf("%s", table.text("computer bosses' replacement reactions").c_str());
  for (const Table::Line* l : table.failed()) ADD_FAILURE() << l->name << ": " << l->started;
}

}  // namespace
}  // namespace vz::census
