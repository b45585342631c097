// Fighter census, more rows, each in the real program driven by pads: the computer's moves at
// difficulties 0, 4 and 9 against an idle fighter, to the end of its match (its finish or give-up,
// blood); attract mode's staged scenes; jump and flip attacks; the push-apart at contact, in the
// corner and at the distance limit; the grab-and-punch rows; Rarazerad; the block reactions; falls
// and get-ups cut by the stick; hit reactions and the corner trap; the deciding round's mercy and
// uppercut; every Ravagix chain entered step by step; and the computer's Ravagix on the dizzy
// loser of a recorded game.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/recording.h"
#include "app/replay.h"
#include "content/combo_content.h"
#include "content/fx_content.h"
#include "content/move_content.h"
#include "content/strike_content.h"
#include "game/data/vars.h"
#include "game/fighters/drone.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "host/render/vram.h"
#include "tests/census/census.h"
#include "tests/census/moves.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

namespace mc = content::moves;

constexpr i16 kHuman = 3;

// The computer's decisions and the attacks they start.
const std::vector<std::string>& choices() {
  // clang-format off
  static const std::vector<std::string> k = {
      "d_zap",          "d_flip_in",   "d_approach",       "d_walk_in",   "d_jump_in",      "d_propell",
      "d_jump_kick_up", "d_flip_kick_in", "d_close_in",    "d_walk_flip_over", "d_strike_flurry",
      "d_step_strike",  "d_close_strike", "d_knee",        "d_throw_try", "d_after_sweep",  "d_escape_side",
      "d_flip_out",     "d_short_range",  "d_keep_away",   "d_let_him_recover", "drone_cornered_choice"};
  // clang-format on
  return k;
}
const std::vector<std::string>& attacks() {
  static const std::vector<std::string> k = {"do_elbow",        "do_knee",        "do_body_slam",
                                             "do_sweep_kick",   "do_lo_kick",     "do_flip_kick",
                                             "do_flip_punch",   "do_jumpup_kick", "do_zap",
                                             "do_body_propell", "d_strike_flurry"};
  return k;
}

struct Count {
  int seen = 0, hits = 0, damage = 0;
  // Throws that took him (his process paused as the thrown man): a throw reaches him then, though
  // his bar may fall only after the computer has started its next attack.
  int taken = 0;
  // Starts that could reach him, and why the others could not.
  int live = 0;
  std::set<std::string> out;
};

// Why an attack the computer starts this frame cannot reach the idle man, "" when it can:
// - once the round is decided (his bar empty) it no longer counts (the loser spins, then stands
//   dizzy);
// - the screen-edge teleport (propelled rows 22 and 27) strikes only after it wraps at the view's
//   edge behind the thrower, and its flight (10 px a tick, up at 3.0 with gravity 0.3125: about
//   19 ticks) ends about 192 px on: from farther off the edge it lands first;
// - the flip punch fires at 160 px or less once he is airborne: thrown at a man reeling back from
//   the flip kick (0x507), it flies over him as he lands in front of it.
std::string out_of_reach(const std::string& attack, const FrameSeen& f) {
  const SideSeen& me = f.side[1];
  const SideSeen& him = f.side[0];
  if (f.winner_status || him.bar == 0) return "after the round was decided";
  if (attack == "do_body_propell" && me.ochar >= 0) {
    const i16 row = drone_propell_rows.get(static_cast<u32>(me.ochar));
    const bool away_right = me.x > him.x;
    const int behind = away_right ? f.view_x + kViewW - 1 - me.x : me.x - f.view_x;
    if ((row == 22 || row == 27) && behind > 192)
      return "the edge teleport " + std::to_string(behind) + " px from the edge";
  }
  if (attack == "do_flip_punch" && him.action == 0x507)
    return "the flip punch at a man reeling from the flip kick";
  return "";
}

// The computer's routines once the deciding round is decided: its finishing choice and what it
// did with it.
const std::vector<std::string>& finish_routines() {
  static const std::vector<std::string> k = {
      "drone_finish_choice", "non_violent_finish", "d_background_finish", "d_finish_approach",
      "d_wait_dizzy",        "d_give_up",          "d_finish_uppercut",   "drone_feralux",
      "drone_tottlex",       "drone_amicade",      "drone_ravagix",       "drone_grimtide1",
      "drone_grimtide2",     "do_pit_grimtide",    "do_uppercut",         "d_close_strike",
      "victory_animation"};
  return k;
}
bool listed(const std::vector<std::string>& list, const std::string& name) {
  for (const std::string& c : list)
    if (c == name) return true;
  return false;
}

// What one match showed.
struct Match {
  std::map<std::string, Count> rows;
  // Frames from the fight's start until the human's bar first stood at half or less, -1 never.
  int half_bar_frame = -1;
  int rounds_lost = 0;
  std::vector<std::string> finish;  // finish_routines() entered after the deciding round, in order
  std::string stop;
  bool over = false;
  u32 frames = 0;
  // The deciding round ended (winner 2, not the finishing phase's 3) by a hit on the dizzy loser.
  bool deciding_ended_by_strike = false;
  std::string last_attack;
  // The loser's action word when the computer gave up its finish (-1: it never did).
  int gave_up_on_action = -1;
  BloodWatch blood;
  // The first frame a fighter showed that is not a whole frame of his own art (or, for the man
  // held, his opponent's, or the whirling body every spinning man shows), and the frames of the
  // whirling body seen.
  std::string foreign_frame;
  int spinner_frames = 0;
};

// The three frames of the whirling body the spinning victim shows (action 0x617) in place of his
// own: effect frames 69 to 71 of the misc art.
bool spinner_frame(u32 shape) {
  for (u32 f = 69; f < 72; ++f)
    if (shape == content::fx::frame_ref(f)) return true;
  return false;
}

Match play(Program& game, const SnapshotPtr& start, i16 difficulty, u32 budget) {
  game.restore(start);
  // The difficulty a ladder's tower sets at its start.
  diff.set(difficulty);
  Match m;
  std::string last_attack;
  i16 bar = game.seen().side[0].bar;
  const i16 full = bar;
  bool in_round = true, was_thrown = false;
  for (; m.frames < budget && game.running(); ++m.frames) {
    const FrameSeen& f = game.step(0);
    m.blood.see(f, m.frames);
    for (u32 side = 0; side < 2 && f.side[0].present && f.side[1].present; ++side) {
      const std::string bad = frame_of_his_bank(f, side, figure_bank(f.side[1 - side].ochar));
      if (bad.empty()) continue;
      const u32 shape = [&] {
        for (const ObjectSeen& o : f.objects)
          if (o.addr == f.side[side].obj) return o.oshape;
        return 0u;
      }();
      // The whirling body's last frame stays on a man taken out of the spin by a throw.
      if (spinner_frame(shape))
        ++m.spinner_frames;
      else if (m.foreign_frame.empty())
        m.foreign_frame = "p" + std::to_string(side + 1) + " " + bad;
    }
    for (u32 a : f.entered[1]) {
      const std::string name = routine_name(a);
      if (listed(choices(), name)) ++m.rows[name].seen;
      if (listed(attacks(), name)) {
        ++m.rows[name].seen, last_attack = name;
        const std::string out = out_of_reach(name, f);
        if (out.empty())
          ++m.rows[name].live;
        else
          m.rows[name].out.insert(out);
        if (std::getenv("VZ_CENSUS_DEBUG"))
          std::printf("  [%u] %s at %d px (at %d in view, he at %d), his action %04X, wake %s\n",
                      m.frames, name.c_str(), std::abs(f.side[1].x - f.side[0].x),
                      f.side[1].x - f.view_x, f.side[0].x - f.view_x, f.side[0].action,
                      routine_name(f.side[0].wake).c_str());
      }
      if (f.winner_status && m.rounds_lost + (in_round ? 1 : 0) >= 2 &&
          listed(finish_routines(), name) && (m.finish.empty() || m.finish.back() != name)) {
        m.finish.push_back(name);
        if (name == "d_give_up") m.gave_up_on_action = f.side[0].action;
      }
    }
    const SideSeen& h = f.side[0];
    const bool thrown = routine_name(h.wake).rfind("flipped_pause", 0) == 0;
    if (thrown && !was_thrown && !last_attack.empty()) ++m.rows[last_attack].taken;
    was_thrown = thrown;
    if (h.present && h.bar < bar && !last_attack.empty() && !f.winner_status) {
      Count& c = m.rows[last_attack];
      c.damage += bar - h.bar;
      ++c.hits;
      if (std::getenv("VZ_CENSUS_DEBUG"))
        std::printf("  [%u] hit by %s, his action %04X\n", m.frames, last_attack.c_str(), h.action);
    }
    if (h.present && m.half_bar_frame < 0 && m.rounds_lost == 0 && h.bar * 2 <= full)
      m.half_bar_frame = static_cast<int>(m.frames);
    if (in_round && f.winner_status) in_round = false, ++m.rounds_lost;
    if (!in_round && !f.winner_status && h.present && h.bar == full)
      in_round = true, last_attack.clear();
    if (f.gstate != 2 && m.rounds_lost >= 2) {
      m.over = true;
      m.last_attack = last_attack;
      m.deciding_ended_by_strike = f.winner_status == 2 && m.frames > 0;
      break;
    }
    bar = h.present ? h.bar : bar;
  }
  if (!game.running()) m.stop = game.stop();
  return m;
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
  return out;
}

// Row by row: each attack the computer starts against an idle fighter reaches him; the rules the
// difficulty sets on its choices hold; it wins both rounds and, after the deciding one, finishes
// or gives up (never while the loser still spins from the deciding blow) and the match ends; the
// program never stops.
TEST(CensusDrone, MovesAtDifficulties0_4_9AgainstAnIdleFighter) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {kHuman, -1}, &why)) << why;
  ASSERT_EQ(game.seen().side[0].ochar, kHuman);
  const SnapshotPtr start = game.save();
  const int computer = game.seen().side[1].ochar;
  struct Level {
    i16 diff;
    // Attacks the difficulty rules out: no projectile below 2, no body-propelled attack below 3.
    std::vector<std::string> never;
  };
  const Level levels[] = {{0, {"do_zap", "do_body_propell"}}, {4, {}}, {9, {}}};
  Table table;
  for (std::size_t i = 0; i < std::size(levels); ++i) {
    if (!test::table_row_runs(i)) continue;
    const Level& l = levels[i];
    SCOPED_TRACE("diff " + std::to_string(l.diff));
    const Match m = play(game, start, l.diff, 6000);
    const std::string at = "diff " + std::to_string(l.diff) + " ";
    std::printf(
        "%scomputer %d: the idle fighter's bar halved after %d frames; %u frames, rounds %d\n",
        at.c_str(), computer, m.half_bar_frame, m.frames, m.rounds_lost);
    for (const auto& [name, c] : m.rows) {
      Table::Line line{at + name, "", "-", "-", "-", static_cast<u32>(c.seen), ""};
      if (listed(attacks(), name)) {
        line.hit = c.hits || c.taken || !c.live ? "" : "never reached him";
        // Every start out of reach: none was asked to land.
        if (!c.hits && !c.taken && !c.live) {
          line.hit = "-";
          for (const std::string& o : c.out) line.name += ", only " + o;
        }
        if (listed(l.never, name)) line.started = "started, which this difficulty rules out";
        std::printf("  %-18s seen %2d, %2d hits, %3d damage\n", name.c_str(), c.seen, c.hits,
                    c.damage);
      }
      table.add(line);
    }
    // Blood from the hits: shown inside the view, each drop gone within 4 s.
    std::string kinds;
    for (int k : m.blood.kinds) kinds += " " + std::to_string(k);
    Table::Line blood{at + "blood: " + std::to_string(m.blood.drops) + " drops, longest " +
                          std::to_string(m.blood.longest) + " frames, kinds" + kinds,
                      m.blood.drops ? "" : "none seen",
                      "-",
                      "-",
                      "",
                      m.frames,
                      ""};
    if (m.blood.outside)
      blood.view = std::to_string(m.blood.outside) + " first shown outside the view";
    if (m.blood.longest > 240)
      blood.ground = "one stayed " + std::to_string(m.blood.longest) + " frames";
    table.add(blood);
    // Every frame each fighter showed is his own art's, but for the spinning victim's whirling
    // body.
    Table::Line frames{
        at + "frames shown, " + std::to_string(m.spinner_frames) + " of the whirling body",
        m.foreign_frame,
        "-",
        "-",
        "-",
        m.frames,
        ""};
    table.add(frames);
    Table::Line fin{at + "deciding round: " + joined(m.finish), "", "-", "-", "-", m.frames, ""};
    const bool chose = listed(m.finish, "drone_finish_choice");
    const bool ended = listed(m.finish, "d_give_up") || listed(m.finish, "d_finish_uppercut") ||
                       listed(m.finish, "drone_feralux") || listed(m.finish, "drone_tottlex") ||
                       listed(m.finish, "do_pit_grimtide") || listed(m.finish, "d_close_strike");
    // A move under way at the knock-out may strike the dizzy loser again, which ends the round
    // before any finishing choice: its strikes carry no check of the round's end.
    const bool struck_on = m.finish.empty() && m.deciding_ended_by_strike;
    if (!(chose && ended) && !struck_on) fin.started = "no finishing choice followed through";
    // The wait for the dizzy loser does not run out while the blow that decided the round still
    // spins him (action 0x617): he stands dizzy only after it.
    if (m.gave_up_on_action == 0x617) fin.ground = "gave up while the loser still spun";
    if (struck_on) fin.name += "struck again by " + m.last_attack + " while dizzy";
    if (!m.over)
      fin.hit = m.stop.empty() ? "the match did not end in 6000 frames" : "stopped: " + m.stop;
    table.add(fin);
  }
  std::printf("%s", table.text("computer's moves").c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " " << l->hit << " " << l->ground;
}

// One staged scene of attract mode as seen: its fighters, their places at its first frame (from
// the view's left edge), the frames it lasted and the routines each fighter's processes entered.
struct SceneSeen {
  i16 p1 = 0, p2 = 0;
  i32 x1 = 0, x2 = 0;
  u32 frames = 0;
  u32 obj1 = 0;
  std::set<std::string> entered[2];
  std::set<i16> p1_palettes;  // the palettes player 1's fighter wore
};

// The colours of palette `pal` of the art bank of object `o` as the screen has them.
std::vector<u16> palette_colours(u32 o, i16 pal) {
  const int bank = static_cast<int>(obj(o).osag >> 24 & 31);
  if (pal < 0 || pal >= render::kPalettesPerBank) return {};
  const int x = render::asPaletteX[bank][pal], y = render::asPaletteY[bank][pal],
            n = render::asPaletteN[bank][pal];
  std::vector<u16> out;
  for (int i = 0; i < n; ++i)
    out.push_back(render::game_colour(render::fakeVRAM()[y * render::kVramW + x + i]));
  return out;
}

// Attract mode from power-on, no pads: after the demonstration fight fifteen staged scenes run in
// order, each with its pair of fighters at their places, opening with its start routines, for its
// number of ticks, and the program never stops. A scene starts where the fighters are set up
// afresh. The disguised fighter of scene 7 wears a palette of its own, and his own palette keeps
// its colours.
TEST(CensusDemo, AttractScenesInOrderWithTheirPairsAndLengths) {
  struct Want {
    i16 p1, p2;
    i32 x1, x2;
    const char* start1;
    const char* start2;
    u32 frames;
  };
  // clang-format off
  const Want want[] = {
      {0, 1, 96, 176, "scene_stationary_10", "", 61},    {18, 16, 128, 288, "do_grimtide_2", "amode_dizzy", 64},
      {11, 5, 160, 304, "", "scene_stationary_11", 64},  {15, 2, 176, 256, "do_grimtide_2", "amode_dizzy", 64},
      {6, 20, 96, 256, "", "scene_stationary_28", 56},   {16, 4, 96, 256, "scene_own_propell", "", 64},
      {9, 12, 160, 224, "do_body_slam", "thrown_thud_bounce", 56},         {19, 25, 80, 288, "demo_disguise", "", 56},
      {17, 10, 64, 304, "do_grimtide_1", "amode_dizzy", 56}, {2, 3, 256, 328, "demo_rush", "", 56},
      {13, 22, 192, 288, "do_feralux", "amode_dizzy", 64}, {19, 9, 128, 288, "do_grimtide_1", "amode_dizzy", 64},
      {23, 14, 48, 304, "amode_dizzy", "do_grimtide_1", 64}, {12, 21, 48, 320, "scene_zap_18", "", 64},
      {12, 1, 144, 240, "", "scene_stationary_9", 64},
  };
  // clang-format on
  // Scene 6's throw takes its victim before his own process first runs: he is seen thrown.
  Program game;
  std::vector<SceneSeen> scenes;
  // In the disguised scene, fighter 19's own palette (15) and the one he wears, at its last frame.
  std::vector<u16> own, disguise;
  for (u32 frame = 0; frame < 6000 && game.running(); ++frame) {
    const FrameSeen& f = game.step(0);
    const SideSeen& a = f.side[0];
    const SideSeen& b = f.side[1];
    if (!a.present || !b.present) {
      if (scenes.size() == 16) break;
      continue;
    }
    if (scenes.empty() || a.obj != scenes.back().obj1 || a.ochar != scenes.back().p1 ||
        b.ochar != scenes.back().p2)
      scenes.push_back({a.ochar, b.ochar, a.x - f.view_x, b.x - f.view_x, 0, a.obj, {}, {}});
    SceneSeen& sc = scenes.back();
    ++sc.frames;
    sc.p1_palettes.insert(a.opal);
    if (scenes.size() == 9) {
      own = palette_colours(a.obj, 15);
      disguise = palette_colours(a.obj, a.opal);
    }
    for (u32 side = 0; side < 2; ++side)
      for (u32 r : f.entered[side]) sc.entered[side].insert(routine_name(r));
  }
  ASSERT_TRUE(game.running()) << game.stop();
  // The demonstration fight first, then the scenes, until the fighters leave.
  ASSERT_EQ(scenes.size(), 16u);
  for (std::size_t i = 0; i < std::size(want); ++i) {
    const Want& w = want[i];
    const SceneSeen& sc = scenes[i + 1];
    SCOPED_TRACE("scene " + std::to_string(i));
    std::printf("scene %2zu: %d v %d at %d, %d: %u frames\n", i, sc.p1, sc.p2, sc.x1, sc.x2,
                sc.frames);
    EXPECT_EQ(sc.p1, w.p1);
    EXPECT_EQ(sc.p2, w.p2);
    EXPECT_EQ(sc.x1, w.x1);
    EXPECT_EQ(sc.x2, w.x2);
    EXPECT_EQ(sc.frames, w.frames);
    const char* starts[2] = {w.start1, w.start2};
    for (u32 side = 0; side < 2; ++side) {
      // No start routine: an ordinary computer opponent.
      const std::string start = *starts[side] ? starts[side] : "drone_begin";
      std::string seen;
      for (const std::string& r : sc.entered[side]) seen += " " + r;
      EXPECT_TRUE(sc.entered[side].count(start))
          << "p" << side + 1 << " never entered " << start << "; entered" << seen;
    }
  }
  // Scene 7: fighter 19 in the disguise palette (30) from his first frame, whose skin shades
  // are the cold ramp; his own palette unchanged on the screen.
  EXPECT_EQ(scenes[8].p1_palettes, std::set<i16>{30});
  ASSERT_GE(disguise.size(), 5u);
  EXPECT_EQ(std::vector<u16>(disguise.begin() + 1, disguise.begin() + 5),
            (std::vector<u16>{0x1081, 0x3504, 0x59A7, 0x7E2A}));
  ASSERT_GE(own.size(), 5u);
  EXPECT_NE(std::vector<u16>(own.begin() + 1, own.begin() + 5),
            std::vector<u16>(disguise.begin() + 1, disguise.begin() + 5));
}

// The frame at which fighter `victim`'s bar first fell, null if it never did.
const FrameSeen* first_drop(const Watch& w, u32 victim) {
  const FrameSeen* before = &w.first();
  for (const FrameSeen& f : w.frames()) {
    if (f.side[victim].bar < before->side[victim].bar) return &f;
    before = &f;
  }
  return nullptr;
}
bool in_air(const FrameSeen& f, u32 side) {
  return f.side[side].y < f.ground_y - f.side[side].ground_offset;
}

// Jump-up and flip punches and kicks of player 1, pressed during the jump, against player 2
// standing and jumping up with him: the attack starts, reaches him (in the air when he jumped),
// and both land on their ground inside the arena.
TEST(CensusAir, JumpAndFlipAttacksHitAndBothLand) {
  struct Attack {
    const char* name;
    bool flip;
    u32 button;
    const char* routine;
  };
  const Attack attacks[] = {
      {"jump-up punch", false, kHighPunch, "do_jumpup_punch"},
      {"jump-up kick", false, kHighKick, "do_jumpup_kick"},
      {"flip punch", true, kHighPunch, "do_flip_punch"},
      {"flip kick", true, kHighKick, "do_flip_kick"},
  };
  Table table;
  for (i16 ch : {0, 13, 26}) {
    if (!wanted(ch)) continue;
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {ch, 3}, &why)) << why;
    for (int i = 0; i < 30; ++i) game.step(0);
    const SnapshotPtr apart = game.save();
    const SnapshotPtr close = walk_in(game);
    for (const Attack& a : attacks)
      for (bool jumping : {false, true}) {
        // A flip starts from where the round put them; a jump-up from contact.
        game.restore(a.flip ? apart : close);
        Watch w(game);
        const bool right = w.last().side[1].x > w.last().side[0].x;
        const u32 toward = a.flip ? (right ? kRight : kLeft) : 0;
        const u32 p2 = jumping ? for_side(1, kUp) : 0;
        w.hold(kUp | toward | p2, 3);
        // The jump-up's strike passes over a standing man's head at the top: pressed on the way
        // down.
        w.hold(0, 14);
        w.hold(a.button, 3);
        w.run_until_settled(400, 30);
        Table::Line l;
        l.name = std::to_string(ch) + " " + a.name + (jumping ? " v jumping" : " v standing");
        l.started = w.entered(0, a.routine);
        const FrameSeen* hit = first_drop(w, 1);
        l.hit = !hit                          ? "never reached him"
                : jumping && !in_air(*hit, 1) ? "reached him on the ground"
                                              : "";
        l.ground = w.grounded();
        l.view = w.in_view(0);
        if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
        l.frames = w.count();
        table.add(l);
      }
  }
  std::printf("%s", table.text("jump and flip attacks").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

// Each air attack pressed at every tick of the fall, by fighter 26 against an idle fighter 3:
// the jump-up from contact (it strikes him) and from where the round put them (it misses), the
// flip towards him (it strikes) and away from him (it misses). However late the press, he lands
// on his ground and neither fighter is ever below it.
TEST(CensusAir, AttacksPressedAtEveryTickOfTheFallNeverSinkBelowTheGround) {
  struct Attack {
    const char* name;
    bool flip;
    u32 button;
  };
  const Attack attacks[] = {
      {"jump-up punch 010C", false, kHighPunch},
      {"jump-up kick 010B", false, kHighKick},
      {"flip punch 0201", true, kHighPunch},
      {"flip kick 0200", true, kHighKick},
  };
  constexpr i16 kCh = 26;
  if (!wanted(kCh)) GTEST_SKIP() << "fighter 26 not asked for";
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {kCh, 3}, &why)) << why;
  for (int i = 0; i < 30; ++i) game.step(0);
  const SnapshotPtr apart = game.save();
  const SnapshotPtr close = walk_in(game);
  Table table;
  u32 falls = 0;
  for (const Attack& a : attacks)
    for (bool striking : {true, false}) {
      const SnapshotPtr& from = a.flip || !striking ? apart : close;
      auto take_off = [&](Watch& w) {
        const bool right = w.last().side[1].x > w.last().side[0].x;
        const u32 toward = right ? kRight : kLeft, away = right ? kLeft : kRight;
        w.hold(kUp | (a.flip ? (striking ? toward : away) : 0), 2);
      };
      // The plain jump's frames: the fall runs from its highest point to its landing.
      game.restore(from);
      Watch plain(game);
      take_off(plain);
      plain.run_until_settled(200, 10);
      u32 top = 2, landed = 0;  // from the first frame after the take-off's two
      for (u32 i = 2; i < plain.count(); ++i)
        if (plain.frames()[i].side[0].y < plain.frames()[top].side[0].y) top = i;
      for (u32 i = top + 1; i < plain.count() && !landed; ++i) {
        const FrameSeen& f = plain.frames()[i];
        if (f.side[0].y >= f.ground_y - f.side[0].ground_offset) landed = i;
      }
      ASSERT_GT(landed, top) << a.name << (striking ? " striking" : " missing");
      for (u32 at = top; at < landed; ++at, ++falls) {
        game.restore(from);
        Watch w(game);
        take_off(w);
        w.hold(0, at - 2);
        w.hold(a.button, 2);
        w.run_until_settled(400, 30);
        Table::Line l;
        l.name = std::to_string(kCh) + " " + a.name + (striking ? " striking" : " missing") +
                 ", pressed " + std::to_string(at - top) + " ticks into the fall";
        l.started = "-";
        l.hit = "-";
        l.ground = w.below_ground() + w.grounded();
        l.view = "-";
        if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
        l.frames = w.count();
        table.add(l);
      }
    }
  std::printf("%s", table.text("air attacks pressed in the fall").c_str());
  EXPECT_GT(falls, 100u);
  for (const Table::Line* l : table.failed()) ADD_FAILURE() << l->name << ": " << l->ground;
}

// Walking into him, pushing him into his corner and both walking apart: every frame both stand
// inside the arena's edges; nearer than 61 px they are pushed apart at the next frame; the pushed
// man stops 48 px in from the arena's end at the walker's contact; and apart they are never more
// than 304 px plus the 3 px the limit lets pass.
TEST(CensusPush, WalkIntoCornerAndApart) {
  struct Case {
    const char* name;
    u32 p1, p2;  // pads as "toward" (1), "away" (2) or none (0)
    u32 frames;
  };
  const Case cases[] = {
      {"walk into him and push him to his corner", 1, 0, 400},
      {"both walk apart", 2, 2, 300},
      {"both walk in", 1, 1, 200},
  };
  Table table;
  for (i16 ch : {0, 24}) {
    if (!wanted(ch)) continue;
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {ch, 3}, &why)) << why;
    for (int i = 0; i < 30; ++i) game.step(0);
    const SnapshotPtr start = game.save();
    for (const Case& c : cases) {
      game.restore(start);
      Watch w(game);
      const bool right = w.last().side[1].x > w.last().side[0].x;
      const u32 toward1 = right ? kRight : kLeft, away1 = right ? kLeft : kRight;
      const u32 pads = (c.p1 == 1   ? toward1
                        : c.p1 == 2 ? away1
                                    : 0) |
                       for_side(1, c.p2 == 1   ? away1
                                   : c.p2 == 2 ? toward1
                                               : 0);
      w.hold(pads, c.frames);
      Table::Line l;
      l.name = std::to_string(ch) + " " + c.name;
      l.hit = "-";
      int least = 1 << 30, most = 0, under = -1;
      for (const FrameSeen& f : w.frames()) {
        const int d = std::abs(f.side[1].x - f.side[0].x);
        least = std::min(least, d), most = std::max(most, d);
        // Under 61 they are pushed apart at the next frame.
        if (under >= 0 && d <= under && l.started.empty())
          l.started = "left " + std::to_string(d) + " apart after " + std::to_string(under);
        under = d < 61 ? d : -1;
        for (u32 side = 0; side < 2 && l.ground.empty(); ++side)
          if (f.side[side].x < f.left_edge || f.side[side].x > f.right_edge + kViewW - 1)
            l.ground = "p" + std::to_string(side + 1) + " at " + std::to_string(f.side[side].x) +
                       " outside " + std::to_string(f.left_edge) + ".." +
                       std::to_string(f.right_edge + kViewW - 1);
      }
      if (most > 307)
        l.started = "apart up to " + std::to_string(most) + " (limit 304, 3 more let pass)";
      const FrameSeen& last = w.last();
      const int d = std::abs(last.side[1].x - last.side[0].x);
      if (c.p1 == 1 && c.p2 == 0) {
        // Pushed into his corner: he stands still there for the last 30 frames, the walker at
        // contact.
        const FrameSeen& before = w.frames()[w.count() - 30];
        const int corner = right ? last.right_edge + kViewW - 1 - 48 : last.left_edge + 48;
        if (before.side[1].x != last.side[1].x || last.side[1].x != corner || d < 58 || d > 64)
          l.hit = "pushed on to " + std::to_string(last.side[1].x) + " from " +
                  std::to_string(before.side[1].x) + ", apart " + std::to_string(d);
      }
      if (c.p1 == 2 && d < 300) l.hit = "walked apart only to " + std::to_string(d);
      l.view = w.in_view(0) + w.in_view(1);
      if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
      l.frames = w.count();
      table.add(l);
      std::printf("%s: apart %d..%d, last %d\n", l.name.c_str(), least, most, d);
    }
  }
  std::printf("%s", table.text("push-apart and edges").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

// The grab-and-punch rows entered by their pads in contact, the low punch tapped on: against an
// idle man the grab holds him, two to five punches land, he is let go and both end on their
// ground; against a blocking man the grab misses and takes less than a punch.
TEST(CensusGrab, GrabAndPunchRowsByTheirPads) {
  struct Case {
    i16 fighter;
    const char* action;
    const char* routine;
  };
  const Case cases[] = {{2, "do_stationary 6", "do_grab_n_punch"},
                        {34, "do_stationary 36", "do_grab_n_punch_2"}};
  const std::map<std::string, std::string> known = {};
  Table table;
  for (const Case& c : cases) {
    if (!wanted(c.fighter)) continue;
    const mc::Row* row = nullptr;
    for (const mc::Row& r : mc::kRows)
      if (r.fighter == c.fighter && std::string(r.action) == c.action) row = &r;
    ASSERT_NE(row, nullptr) << c.action;
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {c.fighter, 3}, &why)) << why;
    const SnapshotPtr close = walk_in(game);
    for (bool blocking : {false, true}) {
      game.restore(close);
      Watch w(game);
      if (blocking) w.keep(for_side(1, kBlock));
      // Row 6's "U,U": from the stance the first Up starts a jump, and a second closure needs two
      // open samples, which outlast the jump's three-tick wait. A player taps the Ups while he
      // blocks (a block of 48 ticks or more, as the row asks), lets go and punches.
      if (std::string(row->seq) == "U,U") {
        w.hold(kBlock, 50), w.hold(kBlock | kUp, 1), w.hold(kBlock, 2), w.hold(kBlock | kUp, 1),
            w.hold(kBlock, 1);
        w.hold(0, 6), w.hold(kLowPunch, 2), w.hold(0, 1);
      } else {
        enter_row(w, 0, RowInput{row->sw, row->seq, row->window, "", false, 0, 0});
      }
      if (!blocking)
        for (int i = 0; i < 12; ++i) w.hold(kLowPunch, 2), w.hold(0, 3);
      w.run_until_settled(600, 30);
      Table::Line l;
      l.name = std::to_string(c.fighter) + " " + c.action + (blocking ? " v blocking" : " v idle");
      l.started = w.entered(0, c.routine);
      const bool held = w.entered(1, "noogy_suspended").empty();
      const int fell = w.first().side[1].bar - w.last().side[1].bar;
      if (blocking) {
        // The blocked grab's strike takes a block's share at most, never a punch.
        l.hit = held ? "held through his block" : fell >= 7 ? "took " + std::to_string(fell) : "";
        std::printf("%s: took %d\n", l.name.c_str(), fell);
      } else if (!held) {
        l.hit = "never held";
      } else {
        const std::string released = w.entered(1, "r_last_noogy");
        const int drops = [&] {
          int n = 0;
          i16 bar = w.first().side[1].bar;
          for (const FrameSeen& f : w.frames()) n += f.side[1].bar < bar, bar = f.side[1].bar;
          return n;
        }();
        if (!released.empty())
          l.hit = released;
        else if (drops < 2 || drops > 5)
          l.hit = std::to_string(drops) + " punches, " + std::to_string(fell) + " damage";
        std::printf("%s: %d punches, %d damage\n", l.name.c_str(), drops, fell);
      }
      l.ground = w.grounded();
      l.view = w.in_view(0);
      if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
      l.frames = w.count();
      if (auto k = known.find(l.name); k != known.end()) l.expected_fault = k->second;
      table.add(l);
    }
  }
  std::printf("%s", table.text("grab and punch").c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground
                    << " | " << l->view;
}

// A ninja whose player holds high and low punch from before his fighter appears until past 32
// ticks becomes Rarazerad: his object carries the mark 0x80 and keeps changing its look among the
// ninjas (18-23, 26). Held from 7 ticks after he appears, or let go early, nothing happens. Each
// case from the first frame of the fight's state, the fighters not yet free to act.
TEST(CensusStartHooks, RarazeradByHoldingBothPunches) {
  struct Case {
    const char* name;
    u32 from, frames;  // frames after the saved frame the punches are held from, and for how long
    bool becomes;
  };
  const Case cases[] = {
      {"held from before he appears", 0, 60, true},
      {"held from 7 ticks after", 7, 60, false},
      {"let go after 20 ticks", 0, 20, false},
  };
  Table table;
  for (i16 ch : {18, 26}) {
    if (!wanted(ch)) continue;
    Program game;
    std::string why;
    // The versus screen's first frame, and the frames from it to the fighters' first showing.
    SnapshotPtr versus;
    const bool in = enter_fight(game, {ch, 3}, &why, [&](const FrameSeen& f) {
      if (!versus && f.gstate == 9) versus = game.save();
    });
    ASSERT_TRUE(in) << why;
    ASSERT_TRUE(versus) << "no versus screen";
    game.restore(versus);
    u32 lead = 0;
    for (; lead < 2000 && !game.step(0).side[0].present; ++lead) {}
    ASSERT_FALSE(f_start.get()) << "the round started as he appeared";
    for (const Case& c : cases) {
      game.restore(versus);
      Watch w(game);
      // The frame before he appears.
      w.hold(0, lead + c.from);
      w.hold(kHighPunch | kLowPunch, c.frames);
      w.hold(0, 300);
      std::set<i16> looks;
      bool marked = false;
      for (const FrameSeen& f : w.frames())
        if (f.side[0].present)
          looks.insert(f.side[0].ochar), marked |= (f.side[0].oflags & 0x80) != 0;
      Table::Line l;
      l.name = std::to_string(ch) + " " + c.name;
      std::string seen;
      bool ninjas = true;
      for (i16 look : looks) {
        seen += " " + std::to_string(look);
        ninjas &= (look >= 18 && look <= 23) || look == 26;
      }
      if (c.becomes) {
        l.started = marked ? "" : "never marked";
        l.hit = looks.size() >= 3 && ninjas ? "" : "looks" + seen;
      } else {
        l.started = marked || looks.size() > 1 ? "changed: looks" + seen : "";
        l.hit = "-";
      }
      l.view = "-";
      if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
      l.frames = w.count();
      std::printf("%s: looks%s, marked %d\n", l.name.c_str(), seen.c_str(), marked);
      table.add(l);
    }
  }
  std::printf("%s", table.text("Rarazerad").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground;
}

// The block reactions a strike selects, each of the twenty routines by name: a row some strike
// list names is pressed by player 1 in contact against player 2 blocking (crouched for the strike
// only a crouching block stops); his block reaction runs, takes the block damage, pushes him
// away, and ends in his block loop by his height, or for a break in the stumble back; both end on
// their ground. A routine no strike list names is asserted unreachable.
TEST(CensusBlocks, EveryBlockRowByTheStrikeThatSelectsIt) {
  struct Row {
    const char* routine;
    std::vector<int> slots;
  };
  // clang-format off
  const Row rows[] = {
      {"b_tap_corner", {0}},   {"b_big_shake", {1, 8}},    {"b_heavy_corner", {2}},      {"b_edge_push", {3}},
      {"b_shake", {4}},        {"b_corner", {5}},          {"b_big_shake_corner", {6}},  {"b_double_shake", {7}},
      {"b_slide", {10}},       {"b_heavy_slide", {11}},    {"b_heavy_push", {15}},       {"b_tap", {16}},
      {"b_punch", {17}},       {"b_double_shake_long", {18}}, {"b_break", {21}},         {"b_lo_punch", {23}},
      {"b_big_corner", {24}},  {"b_shred", {25}},          {"b_break_corner", {26}},     {"b_break_quiet", {27}},
  };
  // clang-format on
  // The strikes player 1 (fighter 0) presses in contact, with the routine each selects and its
  // block damage.
  struct Press {
    const char* name;
    u32 stick, button;
    u32 back;         // frames he steps back first (in contact the kicks and punches are the
                      // knee, the elbow and the throw)
    bool duck_block;  // stopped only by a crouching block
    const char* routine;
    int damage;
  };
  const Press presses[] = {
      {"knee (high kick in contact)", 0, kHighKick, 0, false, "b_big_shake_corner", 3},
      {"high kick", 0, kHighKick, 8, false, "b_big_shake_corner", 5},
      {"low kick", 0, kLowKick, 8, false, "b_big_shake_corner", 4},
      {"high punch", 0, kHighPunch, 8, false, "b_punch", 3},
      {"low punch", 0, kLowPunch, 8, false, "b_lo_punch", 2},
      {"sweep", kLeft, kLowKick, 8, true, "b_edge_push", 3},
      {"duck punch", kDown, kLowPunch, 0, false, "b_slide", 2},
      {"duck high kick", kDown, kHighKick, 0, false, "b_heavy_slide", 3},
      {"duck low kick", kDown, kLowKick, 0, false, "b_slide", 2},
      {"uppercut", kDown, kHighPunch, 0, false, "b_heavy_corner", 9},
      {"roundhouse", kLeft, kHighKick, 0, false, "b_big_shake", 4},
  };
  // Every block slot some strike of some list names.
  std::set<int> named;
  for (int ch = 0; ch < content::strikes::kCharacters; ++ch)
    for (int s = 0; s < content::strikes::list_length(ch); ++s)
      named.insert(content::strikes::words_of(ch, s).block);
  for (const content::strikes::OwnRow& r : content::strikes::kShotRows) named.insert(r.w.block);

  // The projectiles that select the rows no basic strike does, thrown from the round's start.
  struct Throw {
    i16 fighter;
    const char* action;
    const char* routine;
    int damage;
    bool pushes;  // b_corner leaves the blocker where he stands
  };
  const Throw throws[] = {
      {1, "do_zap 1", "b_double_shake", 3, true},
      {15, "do_zap 32", "b_corner", 2, false},
      {16, "do_zap 33", "b_double_shake_long", 3, true},
  };
  Table table;
  std::set<std::string> pressed;
  // The blocker's reaction, its damage, push and ending, and both fighters after it.
  auto judge = [&](Watch& w, const std::string& what, const char* routine, int damage, int x0,
                   bool right, bool duck, bool pushes) {
    Table::Line l;
    l.name = std::string(routine) + " by " + what;
    l.started = w.entered(1, routine);
    const int fell = w.first().side[1].bar - w.last().side[1].bar;
    const int pushed = right ? w.last().side[1].x - x0 : x0 - w.last().side[1].x;
    if (fell != damage) l.hit = "took " + std::to_string(fell) + ", not " + std::to_string(damage);
    if (pushes ? pushed < 4 : pushed != 0)
      l.hit +=
          (l.hit.empty() ? "" : "; ") + std::string("pushed ") + std::to_string(pushed) + " px";
    const std::string loop = w.entered(1, duck ? "joy_duck_block_loop" : "joy_block_loop");
    if (!loop.empty()) l.hit += (l.hit.empty() ? "" : "; ") + loop;
    l.ground = w.grounded();
    l.view = w.in_view(0);
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    l.frames = w.count();
    if (l.started.empty()) pressed.insert(routine);
    table.add(l);
  };
  const std::vector<MoveInput> zaps = moves_of("do_zap");
  for (const Throw& t : throws) {
    Program game;
    std::string why;
    ASSERT_TRUE(enter_fight(game, {t.fighter, 3}, &why)) << why;
    const auto m = std::find_if(zaps.begin(), zaps.end(), [&](const MoveInput& z) {
      return z.fighter == t.fighter && z.action == t.action;
    });
    ASSERT_NE(m, zaps.end()) << t.fighter << " " << t.action;
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const int x0 = w.last().side[1].x;
    w.keep(for_side(1, kBlock));
    w.hold(0, 10);
    enter_move(w, 0, *m);
    w.hold(0, 100);
    w.run_until_settled(400, 0);
    judge(w, std::to_string(t.fighter) + "'s " + t.action, t.routine, t.damage, x0, right, false,
          t.pushes);
  }
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {0, 3}, &why)) << why;
  const SnapshotPtr close = walk_in(game);
  for (const Press& p : presses) {
    game.restore(close);
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const u32 stick = p.stick == kLeft && !right ? kRight : p.stick;
    w.keep(for_side(1, kBlock | (p.duck_block ? kDown : 0)));
    w.hold(0, 10);
    if (p.back) w.hold(right ? kLeft : kRight, p.back), w.hold(0, 8);
    if (stick) w.hold(stick, stick == kDown ? 10 : 2);
    const int x0 = w.last().side[1].x;
    w.hold(stick | p.button, 3);
    if (stick == kDown) w.hold(stick, 30);
    w.hold(0, 60);
    w.run_until_settled(300, 0);
    judge(w, p.name, p.routine, p.damage, x0, right, p.duck_block, true);
  }
  for (const Row& r : rows) {
    if (pressed.count(r.routine)) continue;
    bool listed = false;
    for (int slot : r.slots) listed = listed || named.count(slot);
    Table::Line l{std::string(r.routine) + ": named by no strike list", "", "-", "-", "-", 0, ""};
    if (listed) l.started = "named by a strike this census does not press";
    table.add(l);
  }
  std::printf("%s", table.text("block reactions").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

// Player 2 knocked down by a sweep or an uppercut gets up: untouched, through the whole get-up;
// the stick held down as the get-up starts, straight into the crouch; down or up pressed during
// the get-up, cut into the crouch or the jump. He lands and ends on his ground each time.
TEST(CensusFalls, GetUpsCutByDownOrUp) {
  struct Knock {
    const char* name;
    u32 stick_away, button;
  };
  const Knock knocks[] = {{"sweep", 1, kLowKick}, {"uppercut", 0, kHighPunch}};
  struct Cut {
    const char* name;
    u32 stick;  // player 2's stick
    u32 when;   // 0: held from the knock on; n: pressed n frames into the get-up
    const char* goes;
  };
  const Cut cuts[] = {
      {"untouched", 0, 0, ""},
      {"down held", kDown, 0, "joy_getup_entry"},
      {"down in the get-up", kDown, 3, "joy_down"},
      {"up in the get-up", kUp, 3, "joy_up"},
  };
  Table table;
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {0, 3}, &why)) << why;
  const SnapshotPtr close = walk_in(game);
  const u32 getup = routine("getup_common");
  ASSERT_NE(getup, 0u);
  for (const Knock& k : knocks)
    for (const Cut& c : cuts) {
      game.restore(close);
      Watch w(game);
      const bool right = w.last().side[1].x > w.last().side[0].x;
      const u32 p1 = (k.stick_away ? (right ? kLeft : kRight) : kDown);
      // In contact away and low kick is the knee: the sweep from a step back.
      if (k.stick_away) w.hold(p1, 10), w.hold(0, 6);
      w.hold(p1, 10);
      w.hold(p1 | k.button, 3);
      // Player 2's stick: held from the knock on, or pressed a few frames into his get-up.
      u32 since = 0;
      for (u32 i = 0; i < 300 && game.running(); ++i) {
        const FrameSeen& f = w.last();
        bool up_now =
            std::find(f.entered[1].begin(), f.entered[1].end(), getup) != f.entered[1].end();
        since = since ? since + 1 : up_now ? 1 : 0;
        const u32 stick = c.when == 0                             ? c.stick
                          : since > c.when && since <= c.when + 6 ? c.stick
                                                                  : 0;
        w.hold(for_side(1, stick), 1);
      }
      w.run_until_settled(300, 0);
      if (std::getenv("VZ_CENSUS_DEBUG")) {
        std::string last;
        for (const FrameSeen& f : w.frames()) {
          std::string now = routine_name(f.side[1].wake);
          for (u32 e : f.entered[1]) now += " >" + routine_name(e);
          if (now != last) std::printf("  [%u] %s\n", f.tick, now.c_str());
          last = routine_name(f.side[1].wake);
        }
      }
      Table::Line l;
      l.name = std::string(k.name) + ", " + c.name;
      l.started = w.entered(1, "getup_common");
      l.hit = *c.goes ? w.entered(1, c.goes) : w.bar_fell(1, -1);
      // Untouched, the get-up runs to its end: no crouch or jump cuts it.
      if (!*c.goes)
        for (const char* cut : {"joy_getup_entry", "joy_down", "joy_up"})
          if (w.entered(1, cut).empty()) l.hit = std::string("cut by ") + cut;
      l.ground = w.grounded();
      l.view = w.in_view(1);
      if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
      l.frames = w.count();
      table.add(l);
    }
  std::printf("%s", table.text("falls and get-ups").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

// Hit reactions of an idle man as player 1's strikes select them: a punch knocks him back on the
// ground, a roundhouse and an uppercut send him flying to land and get up, and an uppercut on a
// man in his corner pushes the striker himself back out (the corner trap). Nothing else is
// pressed, so any gap that opens is the reaction's.
TEST(CensusReactions, KnockBackFlightLandingAndCornerTrap) {
  struct Case {
    const char* name;
    bool cornered;
    u32 stick_away, stick_down, button;
    int presses;
    bool flies;
    int gap_at_least;  // px between them at the end
  };
  const Case cases[] = {
      {"high punch knocks back", false, 0, 0, kHighPunch, 1, false, 70},
      {"roundhouse: flight and landing", false, 1, 0, kHighKick, 1, true, 90},
      {"uppercut: flight and landing", false, 0, 1, kHighPunch, 1, true, 90},
      {"uppercut in his corner pushes the striker out", true, 0, 1, kHighPunch, 1, true, 70},
  };
  Table table;
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {0, 3}, &why)) << why;
  for (int i = 0; i < 30; ++i) game.step(0);
  const SnapshotPtr open = walk_in(game);
  // Pushed into his corner.
  const bool right0 = game.seen().side[1].x > game.seen().side[0].x;
  for (int i = 0; i < 400; ++i) game.step(right0 ? kRight : kLeft);
  for (int i = 0; i < 12; ++i) game.step(0);
  const SnapshotPtr corner = game.save();
  for (const Case& c : cases) {
    game.restore(c.cornered ? corner : open);
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const u32 stick = (c.stick_away ? (right ? kLeft : kRight) : 0) | (c.stick_down ? kDown : 0);
    if (c.stick_down) w.hold(stick, 10);
    for (int i = 0; i < c.presses; ++i) w.hold(stick | c.button, 3), w.hold(stick, 9);
    w.run_until_settled(400, 30);
    int air = 0;
    for (const FrameSeen& f : w.frames()) air += in_air(f, 1);
    const int gap = std::abs(w.last().side[1].x - w.last().side[0].x);
    const int moved = std::abs(w.last().side[0].x - w.first().side[0].x);
    Table::Line l;
    l.name = c.name;
    l.started = w.bar_fell(1, -1);
    l.hit = c.flies && air < 10 ? "in the air only " + std::to_string(air) + " frames"
            : !c.flies && air   ? "flew " + std::to_string(air) + " frames"
                                : "";
    if (gap < c.gap_at_least) l.hit += " ended " + std::to_string(gap) + " apart";
    if (c.cornered && moved < 8) l.hit += " the striker moved only " + std::to_string(moved);
    l.ground = w.grounded();
    l.view = w.in_view(0) + w.in_view(1);
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    l.frames = w.count();
    std::printf("%s: %d frames in the air, %d apart, striker moved %d\n", c.name, air, gap, moved);
    table.add(l);
  }
  std::printf("%s", table.text("hit reactions").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

// Fighter `side` punches the other, walking in when apart, until the round is decided (or the
// budget runs out); answers the frames run.
u32 beat(Program& game, u32 side, u32 budget) {
  u32 i = 0;
  for (; i < budget && game.running() && !game.seen().winner_status; ++i) {
    const FrameSeen& f = game.seen();
    const bool right = f.side[1 - side].x > f.side[side].x;
    const int d = std::abs(f.side[1].x - f.side[0].x);
    const u32 pads = d > 70 ? (right ? kRight : kLeft) : i % 8 < 3 ? kHighPunch : 0;
    game.step(for_side(side, pads));
  }
  return i;
}
// Waits with the pads free until the next round lets the fighters act.
void next_round(Program& game) {
  for (u32 i = 0; i < 3000 && game.running() &&
                  (game.seen().winner_status || !f_start.get() || game.seen().gstate != 2);
       ++i)
    game.step(0);
}

// The deciding round of a two-player match (each side won one round) won by player 1, his loser
// standing dizzy: the frame saved, or null with the reason in `why`.
SnapshotPtr dizzy_loser(Program& game, std::string& why) {
  beat(game, 0, 4000);
  if (game.seen().winner_status != 1) return why = "player 1 did not win round 1", nullptr;
  next_round(game);
  beat(game, 1, 4000);
  if (game.seen().winner_status != 2) return why = "player 2 did not win round 2", nullptr;
  next_round(game);
  beat(game, 0, 4000);
  if (game.seen().winner_status != 3)
    return why = "no finishing phase after the deciding round", nullptr;
  const u32 dizzy = routine("finish_phase.dizzy_wake");
  for (u32 i = 0; i < 400 && game.running() && game.seen().side[1].wake != dizzy; ++i) game.step(0);
  if (game.seen().side[1].wake != dizzy) return why = "the loser never stood dizzy", nullptr;
  return game.save();
}

// Each fighter's Ravagix on the dizzy loser of the deciding round: in contact, the elbow that
// hits opens the chain, and each of its ten steps' buttons, pressed as its window opens, lands;
// the chain plays again faster, the loser bursts, the winner takes his pose, and the program never
// stops.
void ravagix_census(int first, int last) {
  namespace cc = content::combos;
  const u32 buttons[] = {kHighPunch, kLowPunch, kBlock, kHighKick, kLowKick};
  Table table;
  for (int ch = first; ch <= last; ++ch) {
    const int chain = cc::chain_index(ch);
    if (chain < 0 || !wanted(ch) || !test::table_row_runs(static_cast<std::size_t>(ch))) continue;
    Program game;
    if (box_of(static_cast<i16>(ch)) < 0) continue;
    std::string why;
    if (!enter_fight(game, {static_cast<i16>(ch), 3}, &why)) {
      ADD_FAILURE() << ch << ": " << why;
      continue;
    }
    const SnapshotPtr dizzy = dizzy_loser(game, why);
    if (!dizzy) {
      table.add({std::to_string(ch) + " into the finish phase", why, "-", "-", "-", 0, ""});
      continue;
    }
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    for (u32 i = 0; i < 200 && std::abs(w.last().side[1].x - w.last().side[0].x) > 62; ++i)
      w.hold(right ? kRight : kLeft, 1);
    w.hold(0, 2);
    w.hold(kHighPunch, 2);
    // Each step's button as its window opens (the window counts 16 ticks, the first 3 quiet).
    u32 step = 0, entry_start = 0, entry_end = 0;
    u16 before = 0;
    const u32 table_routine = routine("process_ravagix_table"),
              pause = routine("ravagix_start_pause");
    const u32 burst_routine = routine("ravagix_burst");
    for (u32 i = 0, after = 0; i < 1200 && game.running() && after < 200; ++i) {
      const FrameSeen& f = w.last();
      after += after || std::count(f.entered[1].begin(), f.entered[1].end(), burst_routine);
      if (!entry_start && std::count(f.entered[0].begin(), f.entered[0].end(), table_routine))
        entry_start = w.count();
      if (!entry_end && std::count(f.entered[0].begin(), f.entered[0].end(), pause))
        entry_end = w.count();
      const u16 window = f.side[0].proc ? fighter(f.side[0].proc).pcount_word : 0;
      if (std::getenv("VZ_CENSUS_DEBUG"))
        std::printf("  [%u] window %d step %u %s | %s f_death %d\n", f.tick,
                    static_cast<i16>(window), step, routine_name(f.side[0].wake).c_str(),
                    routine_name(f.side[1].wake).c_str(), f.f_death);
      if (entry_start && !entry_end && step < cc::kChainSteps && window == 13 && before != 13) {
        const int button = cc::kChains[static_cast<std::size_t>(chain)].steps[step++].button;
        before = window;
        w.hold(buttons[button], 2);
        continue;
      }
      before = window;
      w.hold(0, 1);
    }
    Table::Line l;
    l.name = std::to_string(ch) + " Ravagix, " + std::to_string(step) + " steps pressed";
    l.started = w.entered(0, "process_ravagix_table");
    l.hit = w.entered(1, "ravagix_burst");
    // The replay: from its pause to the burst, quicker than the chain as entered.
    u32 burst = 0;
    for (u32 i = 0; i < w.count() && !burst; ++i)
      if (std::count(w.frames()[i].entered[1].begin(), w.frames()[i].entered[1].end(),
                     burst_routine))
        burst = i;
    if (l.hit.empty() && (!entry_end || burst - entry_end >= entry_end - entry_start))
      l.hit = "replayed in " + std::to_string(burst - entry_end) + " frames, entered in " +
              std::to_string(entry_end - entry_start);
    // The winner's pose follows the burst.
    l.ground = w.entered(0, "victory_animation");
    l.view = w.in_view(0);
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    l.frames = w.count();
    std::printf("%s: entered %u-%u, burst at %u\n", l.name.c_str(), entry_start, entry_end, burst);
    table.add(l);
  }
  std::printf("%s", table.text("Ravagix chains").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground << " | "
                  << l->view;
}

TEST(CensusRavagix, ChainsOfFighters0To17) { ravagix_census(0, 17); }
TEST(CensusRavagix, ChainsOfFighters18To36) { ravagix_census(18, 36); }

// The deciding round of a two-player match (each won one round) won by player 1: his dizzy loser
// waits. Mercy (run held, down twice, run let go, from 160 px off) spares him and the match
// takes the mercy path; an uppercut instead ends the round on its arena's own finish. Neither
// stops the program.
TEST(CensusFinish, MercyAndUppercutOnTheDizzyLoserOfTheDecidingRound) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {0, 3}, &why)) << why;
  const SnapshotPtr finish = dizzy_loser(game, why);
  ASSERT_TRUE(finish) << why;
  std::printf("deciding round on arena %d\n", static_cast<int>(curback.get()));
  Table table;
  {
    // Mercy: back off to 160 px or more, hold run, down twice, let go.
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const u32 away = right ? kLeft : kRight;
    for (u32 i = 0; i < 200 && std::abs(w.last().side[1].x - w.last().side[0].x) < 170; ++i)
      w.hold(away, 1);
    w.hold(0, 4);
    w.hold(kRun, 52);
    // Let go once he has risen from the second down's crouch: the gate refuses a man still rising.
    w.hold(kRun | kDown, 3), w.hold(kRun, 3), w.hold(kRun | kDown, 3), w.hold(kRun, 10);
    w.hold(0, 400);
    Table::Line l{"mercy",
                  w.entered(0, "do_mercy"),
                  f_mercy.get() == 1 ? "" : "f_mercy not set",
                  "-",
                  "-",
                  w.count(),
                  ""};
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    table.add(l);
  }
  {
    game.restore(finish);
    Watch w(game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    for (u32 i = 0; i < 200 && std::abs(w.last().side[1].x - w.last().side[0].x) > 62; ++i)
      w.hold(right ? kRight : kLeft, 1);
    w.hold(kDown, 10);
    w.hold(kDown | kHighPunch, 3);
    u32 more = 0;
    for (; more < 3000 && game.running() && w.last().gstate == 2; ++more) w.hold(0, 1);
    Table::Line l{"uppercut on arena " + std::to_string(curback.get()),
                  w.entered(0, "do_uppercut"),
                  w.last().gstate == 2 ? "the round never ended" : "",
                  "-",
                  "-",
                  w.count(),
                  ""};
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    table.add(l);
  }
  std::printf("%s", table.text("the deciding round's end").c_str());
  for (const Table::Line* l : table.failed())
    if (l->expected_fault.empty())
      ADD_FAILURE() << l->name << ": " << l->started << " | " << l->hit << " | " << l->ground;
}

// The computer's Ravagix on a human who lost the deciding round, as one_player.rec plays it (the
// program's own start-up and pads, in this process): the loser stands dizzy, not drifting, until
// the chain's first strike; the computer steps 4 px forward on each of the ten strikes and on each
// of their replay at double speed, pushing him back; every strike lands, he bursts, and the finish
// itself ends the round (kind -1, the bonus count) instead of the window's wait.
struct RavagixSeen {
  u32 frame = 0;
  i16 gstate = 0, winner_status = 0, f_death = 0;
  i32 loser_x = 0, winner_x = 0;
  u16 loser_action = 0, winner_action = 0;
  u32 loser_wake = 0;
};
struct RavagixWatch {
  std::vector<RavagixSeen> frames;
  bool decided = false;
};
void watch_ravagix(u32 frame, void* context) {
  RavagixWatch& w = *static_cast<RavagixWatch*>(context);
  const FrameSeen f = read_frame(frame);
  // From the frame the computer (player 2) wins the match with the human's bar empty.
  if (!w.decided) w.decided = f.winner_status == 3 && f.side[0].present && f.side[0].bar == 0;
  if (!w.decided || w.frames.size() >= 500) return;
  w.frames.push_back({frame, f.gstate, f.winner_status, f.f_death, f.side[0].x, f.side[1].x,
                      f.side[0].action, f.side[1].action, f.side[0].wake});
}

TEST(CensusFinish, TheComputersRavagixOnTheDizzyLoserOfARecordedGame) {
  app::Recording rec;
  std::string error;
  ASSERT_TRUE(app::load_recording(std::string(VZ_RECORDINGS_DIR) + "/one_player.rec", rec, error))
      << error;
  RavagixWatch w;
  app::ReplayOptions options;
  options.after_frame = watch_ravagix;
  options.context = &w;
  options.hash_frames = false;
  app::replay(rec, options);
  ASSERT_FALSE(w.frames.empty()) << "the computer never won the match";
  const u32 dizzy = routine("finish_phase.dizzy_wake"), burst = routine("ravagix_burst");
  std::size_t first_dizzy = w.frames.size(), chain = w.frames.size(), burst_at = w.frames.size(),
              over = w.frames.size();
  for (std::size_t i = 0; i < w.frames.size(); ++i) {
    const RavagixSeen& s = w.frames[i];
    if (first_dizzy == w.frames.size() && s.loser_wake == dizzy) first_dizzy = i;
    if (chain == w.frames.size() && s.f_death == 6) chain = i;
    if (burst_at == w.frames.size() && s.loser_wake == burst) burst_at = i;
    if (over == w.frames.size() && s.f_death == -1) over = i;
  }
  ASSERT_LT(first_dizzy, w.frames.size()) << "the loser never stood dizzy";
  ASSERT_LT(chain, w.frames.size()) << "no Ravagix started";
  ASSERT_LT(burst_at, w.frames.size()) << "the loser never burst";
  ASSERT_LT(over, w.frames.size()) << "the finish never ended";
  ASSERT_LT(first_dizzy, chain);
  // Dizzy: action 0x400, standing where the deciding blow left him.
  for (std::size_t i = first_dizzy; i < w.frames.size() && w.frames[i].loser_wake == dizzy; ++i) {
    EXPECT_EQ(w.frames[i].loser_action, 0x400) << "frame " << w.frames[i].frame;
    EXPECT_EQ(w.frames[i].loser_x, w.frames[first_dizzy].loser_x)
        << "the dizzy loser moved, frame " << w.frames[i].frame;
  }
  // The chain: kind 6 throughout (a missed strike would pass through -1), the computer in its
  // chain's action, twenty steps of 4 px forward, the loser pushed back as far.
  u32 steps = 0;
  for (std::size_t i = chain + 1; i < burst_at; ++i) {
    const RavagixSeen& s = w.frames[i];
    EXPECT_EQ(s.f_death, 6) << "frame " << s.frame;
    EXPECT_EQ(s.winner_action, 0x116) << "frame " << s.frame;
    steps += s.winner_x - w.frames[i - 1].winner_x == 4;
  }
  EXPECT_EQ(steps, 20u);
  EXPECT_GE(w.frames[burst_at].loser_x - w.frames[chain].loser_x, 60);
  EXPECT_LE(w.frames[burst_at].winner_x - w.frames[burst_at].loser_x, 0)
      << "the computer passed him";
  EXPECT_LE(burst_at - chain, 160u) << "the chain and its replay took too long";
  // After the burst: 82 ticks, the closing pose, 8 ticks, then the finish ends and with it the round.
  EXPECT_GE(over - burst_at, 90u);
  EXPECT_LE(over - burst_at, 130u);
  std::size_t ended = over;
  while (ended < w.frames.size() && w.frames[ended].gstate != 5) ++ended;
  ASSERT_LT(ended, w.frames.size()) << "the round never ended";
  EXPECT_LE(ended - over, 2u) << "the round waited on after the finish";
  EXPECT_EQ(w.frames[ended].winner_status, 2);
}

// Fighter 19's slow orb and fighter 15's fan each ask for exactly high and low punch held with
// their low punch. Each row's sequence (19: away, toward, down; 15: away, toward), then both
// punches pressed in one frame: the low punch's switch is handled first and its row hands the
// fighter over; the high punch's switch then points his control process at the press routine of
// the buttons he stands in. Ducking at the end of the orb's sequence, 19 keeps his orb; standing,
// 15 throws a high punch instead of the fan. With the high punch a frame early both throw; the
// low punch alone throws nothing.
TEST(CensusOrb, BothPunchesInOneFrameThrowTheSlowOrbAndTheFan) {
  struct Case {
    int fighter;
    const char* name;
    u32 early, trigger;  // buttons a frame before the trigger frame, and in it
    bool throws;
  };
  const Case cases[] = {
      {19, "both punches in one frame", 0, kHighPunch | kLowPunch, true},
      {19, "high punch a frame early", kHighPunch, kHighPunch | kLowPunch, true},
      {19, "low punch alone", 0, kLowPunch, false},
      {15, "both punches in one frame", 0, kHighPunch | kLowPunch, false},
      {15, "high punch a frame early", kHighPunch, kHighPunch | kLowPunch, true},
      {15, "low punch alone", 0, kLowPunch, false},
  };
  Table table;
  std::unique_ptr<Program> game;
  SnapshotPtr start;
  int in_fight = -1;
  for (const Case& c : cases) {
    if (in_fight != c.fighter) {
      game.reset();  // one program at a time
      game = std::make_unique<Program>();
      std::string why;
      ASSERT_TRUE(enter_fight(*game, {static_cast<i16>(c.fighter), 3}, &why)) << why;
      for (int i = 0; i < 30; ++i) game->step(0);
      start = game->save();
      in_fight = c.fighter;
    }
    game->restore(start);
    Watch w(*game);
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const u32 toward = right ? kRight : kLeft, away = right ? kLeft : kRight;
    const std::vector<u32> sticks =
        c.fighter == 19 ? std::vector<u32>{away, toward, kDown} : std::vector<u32>{away, toward};
    for (u32 stick : sticks) w.hold(stick, 2), w.hold(0, 1);
    if (c.early) w.hold(c.early, 1);
    w.hold(c.trigger, 3);
    w.run_until_settled(300, 30);
    const char* launch = c.fighter == 19 ? "do_zap_34" : "do_zap_32";
    Table::Line l{std::to_string(c.fighter) + " " + c.name,
                  w.entered(0, launch),
                  "-",
                  w.grounded(),
                  "-",
                  w.count(),
                  ""};
    if (!c.throws) l.started = l.started.empty() ? "it was thrown" : "";
    table.add(l);
  }
  std::printf("%s", table.text("slow orb and fan").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->ground;
}

// Fighter 23's alter ego (row 49, HP after U,L) sent at fighter 17 rolling under the stance
// (row 26, HK after D,L) throws her from her ground: at some start of the roll after the ego's,
// the ego catches her under the floor, and she is never held there.
TEST(CensusGrab, TheAlterEgoThrowsARollingFighterFromHerGround) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {23, 17}, &why)) << why;
  for (int i = 0; i < 30; ++i) game.step(0);
  const SnapshotPtr start = game.save();
  const bool left = game.seen().side[1].x < game.seen().side[0].x;
  // The sequence typed from a block, so that its Up does not jump.
  std::vector<u32> ego = row_pads(0, RowInput{"HP", "U,L", 16, "", false, 0, 0}, left);
  for (u32& p : ego)
    if (!(p & kHighPunch)) p |= kBlock;
  ego.insert(ego.begin(), 2, kBlock);
  const std::vector<u32> roll = row_pads(1, RowInput{"HK", "D,L", 24, "", false, 0, 0}, !left);
  u32 caught = 0;
  for (u32 after = 0; after <= 8; after += 4) {
    game.restore(start);
    Watch w(game);
    for (u32 i = 0; i < std::max<std::size_t>(ego.size(), after + roll.size()); ++i)
      w.hold((i < ego.size() ? ego[i] : 0) |
                 (i >= after && i - after < roll.size() ? roll[i - after] : 0),
             1);
    EXPECT_TRUE(w.run_until_settled(400)) << "roll " << after << " frames after the ego";
    const std::vector<FrameSeen>& fs = w.frames();
    bool under = false;
    for (std::size_t i = 1; i < fs.size(); ++i)
      under = under || (fs[i - 1].side[1].action == 0x219 &&
                        fs[i - 1].side[1].y > ground_line(fs[i - 1], fs[i - 1].side[1]) &&
                        routine_name(fs[i].side[1].wake).rfind("flipped_pause", 0) == 0);
    if (under) {
      ++caught;
      EXPECT_EQ(w.entered(1, "thrown_by_ego"), "") << "roll " << after << " frames after the ego";
    }
    EXPECT_EQ(w.grounded(), "") << "roll " << after << " frames after the ego";
  }
  EXPECT_GT(caught, 0u) << "the ego never caught her under the floor";
}

// A two-on-two game of random pads (two-player seed 3720310): fighter 26's lightning bolt is out
// as fighter 23's alter ego catches him (frame 13,289), while his opponent fields name the ego.
// The bolt strikes nobody then: it struck the ego, sent it into a fighter's reaction (a fall that
// carried it up off the screen for good), broke off the throw and charged the blow to fighter
// 26's own bar; and the ego's picture, one of player 1's objects, kept the knocked-out fighter's
// replacement waiting for it (frame 14,052), so the round never ended. Here the throw ends, the
// ego runs off and the round ends (frame 14,127); the next round starts.
TEST(CensusGrab, ABoltOutAsTheAlterEgoThrowsItsThrowerLeavesTheEgoBe) {
  app::Recording rec;
  std::string error;
  ASSERT_TRUE(app::load_recording(
      std::string(VZ_CENSUS_RECORDINGS_DIR) + "/alter_ego_struck_two_on_two.pads", rec, error))
      << error;
  ASSERT_EQ(rec.seed_a, 0x1A8C2D9Du);
  ASSERT_EQ(rec.seed_b, 0xE5738126u);
  Program game;
  const u32 thrown = routine("thrown_by_ego");
  u32 thrown_at = 0, bar_before = 0, bar_after = 0, round_end = 0, next_round = 0;
  bool ego_listed = false;
  // The first pad word is the power-on frame's, which the program has run.
  for (std::size_t i = 1; i < rec.pads.size() && game.running(); ++i) {
    const FrameSeen& f = game.step(rec.pads[i]);
    const std::vector<u32>& in = f.entered[1];
    // Fighter 23's earlier egos threw fighter 1.
    if (f.frame >= 13289 && !thrown_at && std::find(in.begin(), in.end(), thrown) != in.end())
      thrown_at = f.frame;
    if (f.frame == 13288) bar_before = static_cast<u32>(f.side[1].bar);
    if (f.frame == 13370) bar_after = static_cast<u32>(f.side[1].bar);
    // The round's end: the state between the rounds (5).
    if (f.frame > 10527 && !round_end && f.gstate == 5) round_end = f.frame;
    if (round_end && !next_round && f.gstate == kStateFighting) next_round = f.frame;
    // Player 1's projectiles carry the id 0x700.
    ego_listed = std::any_of(f.objects.begin(), f.objects.end(),
                             [](const ObjectSeen& o) { return o.oid == 0x700; });
  }
  std::printf("thrown_by_ego at %u; p2's bar %u, then %u; round's end at %u, next round at %u\n",
              thrown_at, bar_before, bar_after, round_end, next_round);
  EXPECT_EQ(game.stop(), "");
  EXPECT_NE(thrown_at, 0u) << "the alter ego's throw never threw him";
  // The ego's blow (its strike 0x1C: 18) and the throw's (8), nothing of his own bolt.
  EXPECT_EQ(bar_before - bar_after, 26u) << "his bar " << bar_before << ", then " << bar_after;
  EXPECT_FALSE(ego_listed) << "the alter ego's picture is still out at the end";
  EXPECT_EQ(round_end, 14127u) << "the round begun at frame 10,527 never ended";
  EXPECT_NE(next_round, 0u) << "no next round";
}

// Where the random pads draw Start.
enum class Starts {
  // In any state but the fight's (state 2): the checked-in games were found with these pads. A
  // Start drawn on the round start's last tick is read by the pause check after the state has
  // turned to the fight, and the pads never press Start there to leave the pause.
  OutOfTheFight,
  // Nor from the round's set-up through its start (states 6 and 7). A pause met all the same (a
  // Start drawn while a death blow's tone holds the state at 0, before the fight's comes back) is
  // left with Start after 1 to 4 seconds, as a player would.
  OutOfTheRound,
  // As OutOfTheRound, and now and then (one frame fought in 20,000, drawn apart from the pads) a
  // Start in the fight from a player in it: the pause and its leaving are played mid-fight. The
  // games asked for by seed play these; the table's games keep the pads that found them.
  PausingTheFight,
};

// Random pads, as a player who knows nothing presses them: each press a stick direction (or
// none) and now and then a button or two, held 1 to 8 frames, from a seed. Start is pressed only
// while no round is fought (to continue, or after a game over; Starts says where), never player
// 2's in a one-player game (he would join it).
class RandomPads {
 public:
  explicit RandomPads(u32 seed) : x_(seed * 2654435761u + 1) {}
  u32 draw(u32 n) {
    x_ = x_ * 1664525u + 1013904223u;
    return (x_ >> 8) % n;
  }
  // Player `side`'s half this frame; Start is drawn only when `may_start`.
  u32 half(u32 side, bool may_start) {
    Held& h = held_[side];
    if (h.frames == 0) {
      static constexpr u32 kSticks[] = {
          0,     0,      0,           kUp,          kDown,         kLeft,         kRight,
          kLeft, kRight, kUp | kLeft, kUp | kRight, kDown | kLeft, kDown | kRight};
      h.bits = kSticks[draw(sizeof kSticks / sizeof kSticks[0])];
      for (u32 b : {kHighPunch, kLowPunch, kBlock, kHighKick, kLowKick})
        if (draw(100) < 12) h.bits |= b;
      if (draw(100) < 4) h.bits |= kRun;
      h.frames = 1 + draw(8);
    }
    --h.frames;
    return h.bits | (may_start && draw(30) == 0 ? kStart : 0);
  }

 private:
  struct Held {
    u32 bits = 0, frames = 0;
  };
  u32 x_;
  Held held_[2];
};

struct RandomGame {
  u32 seed;
  bool two_players;
  u32 frames;
  bool bosses = false;  // two players, each a boss or sub-boss of the grid
  Starts starts = Starts::OutOfTheFight;
};
const char* kind_of(const RandomGame& g) {
  return g.bosses ? "bosses" : g.two_players ? "two-player" : "one-player";
}

// A hang made on purpose, to show the check sees it: VZ_CENSUS_HANG=time-up holds the game
// process in time up's caption for good (time up never ends), =round-end in the clock's sleep
// once a bar is at 0 (a beaten fighter never ends the round). The game's own code is untouched:
// the census holds the process's sleep count up before each frame.
enum class Hang { None, TimeUp, RoundEnd };
Hang hang_asked() {
  const char* asked = std::getenv("VZ_CENSUS_HANG");
  const std::string name = asked ? asked : "";
  if (name == "time-up") return Hang::TimeUp;
  if (name == "round-end") return Hang::RoundEnd;
  EXPECT_EQ(name, "") << "VZ_CENSUS_HANG is time-up or round-end";
  return Hang::None;
}
void hold_hang(Hang hang) {
  if (hang == Hang::None) return;
  const bool beaten = p1_bar.get() == 0 || p2_bar.get() == 0;
  for (u32 p = active.get(), n = 0; p && n < kProcCount; p = proc(p).plink, ++n) {
    if ((proc(p).procid & 0x7FFF) != kGameProcId) continue;
    const std::string at = routine_name(proc(p).pwake);
    if ((hang == Hang::TimeUp && at.rfind("time_is_up", 0) == 0) ||
        (hang == Hang::RoundEnd && beaten && at.rfind("post_sec_trash", 0) == 0))
      proc(p).ptime = 2;  // the dispatch counts it down to 1: it never wakes
  }
}

// What a random game saw: frames played, fights begun, the named descents met (frames each), the
// frames with a fighter below his ground past what is named (the first few told), the lock-up.
struct RandomOutcome {
  u32 frames = 0, fights = 0, below = 0;
  // Frames of a round fought (the fight's state, unpaused), pauses met, the longest still run.
  u32 fought = 0, pauses = 0;
  std::pair<u32, std::string> longest_still;  // its frames past its first, and where it began
  // Rounds begun in each mode of play, however the game got there; clocks run out.
  std::map<i16, u32> rounds;
  u32 time_ups = 0;
  FlowBounds bounds;
  std::string hung;  // the first bound of the flow broken: at which frame, in which state
  std::map<std::string, u32> descents;
  std::vector<std::string> faults;
  std::string stop;
  std::string still;  // the game held still for good: from which frame, in which state
};

// Whether a random game starts a new game of the fighters its seed picks: player 1 is out and no
// game goes on without him. Player 2 fighting a round alone is a game under way, and so is any
// game of another mode the pads chose (a tournament plays its battles on whoever is in): its pads
// play on until attract mode.
bool new_game_wanted() {
  if (p1_state.get() != 0 || (gstate.get() == kStateFighting && f_start.get())) return false;
  const i16 state = gstate.get();
  return mode_of_play.get() == kModeNormal || state == kStateAttract || state == kStateAttractLoad;
}

RandomOutcome play_random(const RandomGame& g, const char* pads_dir) {
  RandomOutcome out;
  Program game;
  RandomPads pads(g.seed);
  std::vector<i16> boxed;
  for (i16 ch = 0; ch < 37; ++ch)
    if (box_of(ch) >= 0 && (!g.bosses || is_boss_char(ch))) boxed.push_back(ch);
  bool last_below = false, last_fighting = false, last_timeout = false;
  std::array<bool, 2> freed_seen{};
  Stillness stillness;
  // Every frame the program plays is judged: those on the way into a fight as well.
  auto judge = [&](const FrameSeen& f) {
    ++out.frames;
    const bool fighting = f.gstate == kStateFighting && f_start.get();
    if (fighting && !last_fighting) ++out.rounds[mode_of_play.get()];
    last_fighting = fighting;
    if (fighting && !f_game_paused.get()) ++out.fought;
    if (f.timeout && !last_timeout) ++out.time_ups;
    last_timeout = f.timeout;
    const std::string hung = out.bounds.see(out.frames, f, f_game_paused.get(), mode_of_play.get(),
                                            f_timer.get(), clk_tens.get(), clk_ones.get());
    if (!hung.empty() && out.hung.empty())
      out.hung = hung + (treasure_screen() ? " (the treasure screen waits)" : "");
    const u32 longest = stillness.longest();
    const bool stopped = stillness.see(out.frames, f);
    auto at = [&] {
      return "frame " + std::to_string(stillness.since()) + ", state " + std::to_string(f.gstate) +
             (f_game_paused.get() ? ", paused" : "");
    };
    if (stopped && out.still.empty())
      out.still = "still from " + at() + ", to frame " + std::to_string(out.frames);
    if (stillness.longest() > longest) out.longest_still = {stillness.longest(), at()};
    for (u32 side = 0; side < 2; ++side) {
      const SideSeen& s = f.side[side];
      // A player's object cell naming a record the pool took back: the next object made is drawn
      // as him.
      if (s.freed && !freed_seen[side] && out.faults.size() < 12)
        out.faults.push_back("frame " + std::to_string(out.frames) + ": p" +
                             std::to_string(side + 1) + "'s object (fighter " +
                             std::to_string(s.ochar) + ", at " + routine_name(s.wake) +
                             ") is on the pool's free chain");
      freed_seen[side] = s.freed;
      if (!s.present || s.y <= ground_line(f, s)) continue;
      for (const Descent& d : named_descents())
        if (d.lowest(f, side)) ++out.descents[d.name];
    }
    std::string below = below_ground(f);
    if (below.empty()) {
      last_below = false;
      return;
    }
    ++out.below;
    // One line a spell below: its first frame, with the other fighter as he was then.
    if (!last_below && out.faults.size() < 12) {
      for (u32 side = 0; side < 2; ++side) {
        const SideSeen& o = f.side[side ^ 1];
        if (below.find("p" + std::to_string(side + 1) + " (") == std::string::npos) continue;
        char other[160];
        std::snprintf(other, sizeof other, "the other fighter %d in action %04X at %s; ", o.ochar,
                      o.action, routine_name(o.wake).c_str());
        below += other;
      }
      out.faults.push_back(below);
    }
    last_below = true;
  };
  u32 pause_left = 0;  // frames until the pads leave the pause met
  bool was_paused = false;
  RandomPads pause_draws(g.seed ^ 0x5EA5u);
  const Hang hang = hang_asked();
  while (out.frames < g.frames && game.running() && out.still.empty() && out.hung.empty()) {
    if (new_game_wanted()) {
      // No game under way: a new one, of fighters the seed picks.
      const i16 p1 = boxed[pads.draw(static_cast<u32>(boxed.size()))];
      const i16 p2 = g.two_players ? boxed[pads.draw(static_cast<u32>(boxed.size()))] : -1;
      const u64 before = game.frames_run();
      std::string why;
      if (enter_fight(game, {p1, p2}, &why, judge)) {
        ++out.fights;
      } else if (game.running()) {
        out.faults.push_back("no fight of " + std::to_string(p1) + " and " + std::to_string(p2) +
                             ": " + why);
      }
      // Player 1 was out: a fight entered with no frame played is one he is not in, and the game
      // would never move on.
      if (game.frames_run() == before) {
        out.faults.push_back("a fight entered with player 1 out and no frame played");
        break;
      }
      continue;
    }
    const i16 state = gstate.get();
    const bool may_start =
        state != kStateFighting && (g.starts == Starts::OutOfTheFight ||
                                    (state != kStateRoundSetup && state != kStateRoundStart));
    u32 p1 = pads.half(0, may_start);
    u32 p2 = g.two_players ? pads.half(1, may_start) : 0;
    const bool paused = f_game_paused.get();
    if (g.starts == Starts::PausingTheFight && !paused && state == kStateFighting &&
        f_start.get() && pause_draws.draw(20000) == 0) {
      if (p1_state.get() == 1)
        p1 |= kStart;
      else if (g.two_players && p2_state.get() == 1)
        p2 |= kStart;
    }
    if (paused && !was_paused) ++out.pauses;
    if (g.starts != Starts::OutOfTheFight && paused) {
      if (!was_paused) pause_left = 60 + pads.draw(181);
      // Whichever player paused, Start from each player in leaves it (on the next frame).
      if (pause_left && --pause_left == 0) {
        if (p1_state.get() == 1) p1 |= kStart;
        if (g.two_players && p2_state.get() == 1) p2 |= kStart;
      }
    }
    was_paused = paused;
    hold_hang(hang);
    judge(game.step(p1 | p2 << 16));
  }
  if (!game.running()) out.stop = game.stop();
  if (pads_dir) {
    const char* kind = g.bosses ? "bosses_" : g.two_players ? "2p_" : "1p_";
    app::Recording rec;
    rec.seed_a = 0x1A8C2D9D;
    rec.seed_b = 0xE5738126;
    rec.pads.push_back(0);
    rec.pads.insert(rec.pads.end(), game.pads_run().begin(), game.pads_run().end());
    std::ofstream(std::string(pads_dir) + "/random_" + kind + std::to_string(g.seed) + ".pads")
        << app::format_recording(rec);
  }
  return out;
}

// Games of random pads, one- and two-player, each fighter judged on his ground line on every
// frame (the named descents aside) and his object never one the pool took back, and the program
// never stopped (a lock-up, a tick that never ends); the two-player games of bosses against
// bosses meet the throws and grabs that must spare a victim of their short tables.
// VZ_CENSUS_RANDOM="11,22,33,44,55/66,77/88,99:25000" plays other games: one-player seeds, then
// two-player seeds, then two-player seeds of bosses and sub-bosses on both sides, then the frames
// of each, played by pads that draw no Start from the round's set-up through its start and now
// and then pause the fight (VZ_CENSUS_RANDOM_STARTS=round: the same pads without those pauses,
// which played the games found before them; =fight: the table's first pads, which draw Start in
// the round's start too); VZ_CENSUS_RANDOM_PADS=DIR writes each game's pads there, for the
// program's --pads; VZ_CENSUS_HANG makes the games hang (hang_asked). A game whose screen holds
// still for longer than any real screen does has stopped, and so has one held in a state longer
// than it lasts (FlowBounds: a fight past its clock, a screen past its longest real run): each
// fails.
TEST(CensusRandom, GamesOfRandomPadsKeepEveryFighterOnHisGround) {
  // Seed 44 spears a fighter in the air at frame 8757 (he sank through the floor while pulled).
  // Seed 66 freezes fighter 23 as he rises out of the floor at frame 1186 (he was held in it).
  // Two-player seed 4030 puts player 1 out while player 2 fights on (at frame 6,397), and player
  // 1 joins the fight again; two-player seed 4101 goes back to the mode select a tick into its
  // second match, and player 2 alone starts the next game: from frame 11,632 he fights the
  // computer while player 1 is out. The bosses' seeds 105, 107 and 109 miss Drelmo with Vorth's
  // grab, which must then let him be; 103 and 111 are two more games of bosses. Two-player seed
  // 4106 runs the clock out at frame 4102 as fighter 17 falls onto his ground: the freeze holds
  // him 3 px under it until the next round. In two-player seed 4108 fighter 9's jump kick, typed
  // in the fall from his floor teleport, strikes on the tick he passes his ground (frame 2278);
  // at frame 10495 a flash's end clears the shape-shifter's action word while he turns back from
  // fighter 33's form. In two-player seed 9133 fighter 18's screen-edge teleport strikes on the
  // tick he passes his ground (frame 18221) and waits there; in 9150 fighter 23's teleport slam is
  // struck in its drop on the tick it passes his ground (frame 16167). In two-player seed 9166
  // fighter 0 squeezes fighter 8, who stands higher than him (frame 20383); in 9163 fighter 8's
  // limb burst is typed on the tick his fall passes his ground (frame 24200); the bosses' seed
  // 9286 has Drelmo's grab hold Vorth, who stands higher than him (frame 4185). In two-player
  // seed 10031 fighter 3's trail charge cuts fighter 36 in his rolling ball (frame 4248); in 10008
  // fighter 17's roll strikes frozen fighter 16 and is frozen in his place (frame 5704). In
  // one-player seed 10227 Zove's animal spins fighter 23, whose object takes her character id
  // while he stays on his own ground, 1 px under hers (frame 9789). In two-player seed 10009
  // fighter 33's hat throw shakes fighter 11 3 px down while he waits (frame 4800); in the bosses'
  // seed 10113 Dido's steered shot strikes fighter 29 on the tick his fall passes his ground and
  // holds him 5 px under it (frame 17096). One-player seed 10221 changes the arena mid-round
  // (frame 24276): both fighters are carried over under the new floor, and the opponent comes
  // back up through it. In two-player seed 34035 the pads pick the tournament, whose battles go on
  // with player 1 out between them (frame 23,883); in two-player seed 31127 fighter 24 teleports
  // onto his opponent as he rises out of the floor (frame 15,835) and stays on that point while
  // he rises on; one-player seed 33021 changes the arena (frame 9246) while the cameras move by
  // fractions of a row; one-player seed 43016 changes it onto an arena whose ground lies
  // 12 rows higher (frame 53765), and the flight that ends it lands both fighters on the new
  // arena's ground (frames 53,825 to 53,862). In the bosses' seed 40005 Vetra's punch strikes
  // Drelmo, cornered, on the tick his fall passes his ground (frame 2,224): he reels on it. In
  // two-player seed 38015 a projectile strikes fighter 23 in his teleport slam's fall through the
  // floor (frame 21,781), while his victim waits to be let go: the victim stands on his ground.
  // In two-player seed 92020 a projectile strikes fighter 23 in his teleport slam's fall (frame
  // 8,458): his victim, parked in his hold, is carried on under his ground for that tick.
  // Two-player seed 20043 plays a tournament whose final player 1's side wins (frame 30079): its
  // treasure screen waits for his choice before the next game can start. In two-player seed 40054 fighter
  // 11's pounce strikes fighter 0 in his ball, bouncing under his stance (frame 5708): he is
  // pinned on his ground. In the bosses' seed 83008 fighter 7's uppercut in the finish window
  // sends fighter 23 into the older pit with no finishing move begun: the window runs out and the
  // bonus count begins while he still falls (frame 56,634). In two-player seed 107166 Wepuru's
  // stomp crushes fighter 36 in his ball, rolling under his stance (frame 3735), and in 102285
  // fighter 4's decoy freezes him in it (frame 40,572): each holds him on his ground. A dive struck
  // in the air (fighter 33 in two-player seeds 103160 and 106227, fighter 9 in 105127) and fighter
  // 6's airborne shot (two-player seed 104381) drop their fighter to his feet: the fall passes his
  // ground by up to a tick's fall, and a block or punch typed on that tick starts on his ground
  // (frames 1009, 1642, 5319 and 31,908). One-player seed 107087 ends a match with a Ravagix
  // (frame 16,050): its title takes the loser's object as its prop, character 0 on screen row 103,
  // below fighter 0's ground line. In the bosses' seeds 103442 and 106482 Vetra's grab holds
  // Vorth, whose ground lies higher than Vetra's, and lowers him to shake him (frames 5220 and
  // 4954); in two-player seed 106243 fighter 2's grab lowers Vorth to punch him (frame 24,888):
  // each holds him on his ground. In the bosses' seed 113042 Drelmo teleports onto Drelmo as his
  // leap lands (frame 7959): he vanishes on the point the tick's motion put his opponent, 2 px
  // under the ground the landing then stood him on. In two-player seed 144027 player 2 joins on
  // the select screen, showing his start box's fighter, and moves the cursor the next tick
  // (frames 11,603 and 11,604): he stands on the ground of the fighter shown before the join
  // until a tick passes with no change. In two-player seed 144150 an uppercut breaks into the
  // shape-shifter's turn back in fighter 10's form and changes the arena (frame 54,586): on the
  // change's first tick he stands where the turn back put him, 13 px under that form's line. In
  // two-player seed 141158 fighter 8's air homing aims at fighter 33 as he rises out of the floor,
  // under fighter 8's ground (frame 55,767): the homing holds him on his ground. In two-player
  // seed 162016 fighter 8's net strikes fighter 26 on the tick his fall passes his ground (frame
  // 22,907): he struggles in it on his ground. In two-player seed 170330 fighter 18's spear
  // strikes fighter 23 on the tick his fall passes his ground (frame 11,614): he bleeds in the
  // hold on his ground. In two-player seed 190450 fighter 13's first Grimtide steps onto the
  // shape-shifter, whose own ground lies 5 px lower (frame 52,258): he stays on his own ground.
  // In two-player seeds 300006 and 330064 fighter 5's tackle strikes on the tick his fall passes
  // his ground (frames 3259 and 2992): the carry starts on it. In two-player seed 300191 fighter
  // 34's grab lines Drelmo up by his own hold point, 14 px under Drelmo's ground, and shakes him
  // (frame 35,311): he is held on his ground.
  // In two-player seed 331139 Drelmo's throw takes the shape-shifter over on the first tick of his
  // turn back from fighter 36's form, which put him on his own form's line 14 px lower (frame
  // 1616): he waits for the hold on fighter 36's ground. In two-player seed 300723 fighter 23's
  // punch strikes him in his turn back from fighter 34's form after a flash cleared his action word
  // (frame 20,119): until his reaction runs, he stands on his own form's line, 12 px under that
  // form's. In two-player seed 461488 fighter 9 types a jump punch and later jump kicks as his
  // floor teleport comes up out of the floor (frames 52,836, 53,404 and 54,045), and in the
  // bosses' seed 471435 a jump kick (frame 41,502): each rises on from up to 16 px under his
  // ground. In the bosses' seed 471290 fighter 4's second Grimtide freezes fighter 11 in fighter
  // 4's art 144 px over the floor, 14 px under fighter 11's line (frame 36,806). In two-player
  // seed 452403 Vorth grabs beaten fighter 23 as his reserve, fighter 8, jumps in (frame
  // 55,546): the slam ends on fighter 23.
  // These games play the pads that found them, which draw Start in the round's start; the next
  // ones draw none there. In two-player seed 9440967 fighter 23, beaten in a two-on-two match, is
  // stopped as his fall passes his ground and made invisible for 3 ticks before he is stood on it
  // (frame 18,309). In two-player seed 5100070 fighter 17's roll freezes fighter 18 as his spear
  // flies, and the spear strikes her in the roll 74 px under her stance (frame 43,237): she
  // stumbles from it on her ground.
  // clang-format off
  std::vector<RandomGame> games = {
      {44, false, 8800}, {9, true, 3000}, {66, true, 1200}, {4030, true, 7200},
      {4101, true, 12000}, {4106, true, 4200}, {4108, true, 10600}, {9133, true, 18240},
      {9150, true, 16180}, {9166, true, 20420}, {9163, true, 24220}, {10227, false, 9800},
      {10009, true, 4810}, {10221, false, 24400}, {34035, true, 30000}, {31127, true, 15900},
      {33021, false, 9400}, {43016, false, 53900},
      {10113, true, 17100, true}, {40005, true, 2300, true},
      {105, true, 2400, true}, {107, true, 2400, true}, {109, true, 3000, true},
      {103, true, 3000, true}, {111, true, 3000, true},
      {9286, true, 4200, true}, {10031, true, 4300}, {10008, true, 5720}, {38015, true, 21800},
      {20043, true, 32000}, {40054, true, 5720}, {83008, true, 56640, true},
      {92020, true, 8500}, {107166, true, 3740}, {102285, true, 40580}, {103160, true, 1010},
      {106227, true, 1643}, {105127, true, 5320}, {104381, true, 31909}, {107087, false, 16060},
      {103442, true, 5230, true}, {106482, true, 4960, true}, {106243, true, 24890},
      {113042, true, 7980, true}, {144027, true, 11650}, {144150, true, 54600},
      {141158, true, 55800}, {162016, true, 22950}, {170330, true, 11650},
      {190450, true, 52300}, {300006, true, 3270}, {330064, true, 3000},
      {300191, true, 35320}, {331139, true, 1630}, {300723, true, 20130},
      {461488, true, 54060}, {471435, true, 41510, true}, {471290, true, 36820, true},
      {452403, true, 55560}, {9440967, true, 18320, false, Starts::OutOfTheRound},
      {5100070, true, 43260, false, Starts::OutOfTheRound}};
  // clang-format on
  // The checked-in games are a table (VZ_CENSUS_STRIDE samples them); games asked for all run.
  bool sampled = true;
  if (const char* asked = std::getenv("VZ_CENSUS_RANDOM")) {
    const char* old = std::getenv("VZ_CENSUS_RANDOM_STARTS");
    const std::string named = old ? old : "";
    const Starts starts = named == "fight"   ? Starts::OutOfTheFight
                          : named == "round" ? Starts::OutOfTheRound
                                             : Starts::PausingTheFight;
    sampled = false;
    games.clear();
    const std::string text = asked;
    const std::size_t colon = text.find(':');
    const u32 frames =
        colon == std::string::npos ? 25000u : static_cast<u32>(std::stoul(text.substr(colon + 1)));
    const std::string seeds = text.substr(0, colon);
    std::size_t from = 0;
    for (int group = 0; group < 3 && from <= seeds.size(); ++group) {
      const std::size_t slash = std::min(seeds.find('/', from), seeds.size());
      for (const std::string& seed : split_commas(seeds.substr(from, slash - from)))
        games.push_back(
            {static_cast<u32>(std::stoul(seed)), group > 0, frames, group == 2, starts});
      from = slash + 1;
    }
  }
  const char* pads_dir = std::getenv("VZ_CENSUS_RANDOM_PADS");
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (sampled && !test::table_row_runs(i)) continue;
    const RandomGame& g = games[i];
    const RandomOutcome o = play_random(g, pads_dir);
    u32 rounds = 0;
    for (const auto& [mode, n] : o.rounds) rounds += n;
    std::printf(
        "%s seed %u: %u frames, %u fights, %u rounds begun, %u frames fought, %u pauses, "
        "%u clocks run out, still for %u frames at most (from %s), %u frames below the ground "
        "past what is named, %s\n",
        kind_of(g), g.seed, o.frames, o.fights, rounds, o.fought, o.pauses, o.time_ups,
        o.longest_still.first, o.longest_still.second.c_str(), o.below,
        o.stop.empty() ? "no stop" : ("stopped: " + o.stop).c_str());
    std::printf(
        "  longest fight from its clock's start %u frames (from frame %u), longest "
        "round's end after a bar at 0 %u (from frame %u)\n",
        o.bounds.longest_fight.first, o.bounds.longest_fight.second, o.bounds.longest_end.first,
        o.bounds.longest_end.second);
    for (const auto& [state, run] : o.bounds.longest_screen)
      std::printf("  longest run of state %d: %u frames (from frame %u)\n", state, run.first,
                  run.second);
    for (const auto& [mode, rounds] : o.rounds)
      std::printf("  rounds in mode of play %d: %u\n", mode, rounds);
    for (const auto& [name, frames] : o.descents)
      std::printf("  named descent %s: %u fighter frames\n", name.c_str(), frames);
    for (const std::string& fault : o.faults) ADD_FAILURE() << "seed " << g.seed << ": " << fault;
    EXPECT_EQ(o.stop, "") << "seed " << g.seed;
    EXPECT_EQ(o.still, "") << kind_of(g) << " seed " << g.seed;
    EXPECT_EQ(o.hung, "") << kind_of(g) << " seed " << g.seed;
  }
}

// A pause nobody leaves holds the screen still: after Stillness::kLongest frames of it the census
// calls the game stopped, from the frame the pause began. The same frames fought unpaused, both
// fighters idle, never are.
TEST(CensusRandom, APauseNobodyLeavesIsStill) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, 17}, &why)) << why;
  for (int i = 0; i < 30; ++i) game.step(0);
  const SnapshotPtr start = game.save();
  for (const bool paused : {false, true}) {
    game.restore(start);
    Stillness still;
    u32 stopped = 0;
    for (u32 frame = 1; frame <= 2000; ++frame) {
      // Player 1's Start on the first frame; buttons that leave no pause on the others.
      const u32 pads = frame == 1 ? (paused ? kStart : 0) : frame % 7 == 0 ? kHighPunch : 0;
      if (still.see(frame, game.step(pads)) && stopped == 0) stopped = frame;
    }
    if (paused) {
      EXPECT_EQ(f_game_paused.get(), 1);
      EXPECT_EQ(still.since(), 2u);
      EXPECT_EQ(stopped, 1803u);
    } else {
      EXPECT_EQ(f_game_paused.get(), 0);
      EXPECT_EQ(stopped, 0u) << "still from frame " << still.since();
    }
  }
}

// Time up held for good, and a round whose end never comes after a bar reached 0, in a fight of
// two players who press on: time up freezes the screen whatever they press (time up kills the
// fighters' processes and their button tables stay installed), and the flow's bounds name both.
TEST(CensusRandom, AHeldTimeUpOrRoundEndBreaksTheFlowsBounds) {
  Program game;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, 17}, &why)) << why;
  const SnapshotPtr start = game.save();
  for (const Hang hang : {Hang::TimeUp, Hang::RoundEnd}) {
    SCOPED_TRACE(hang == Hang::TimeUp ? "time up" : "round's end");
    game.restore(start);
    Stillness still;
    FlowBounds bounds;
    u32 stopped = 0, broken = 0, held_from = 0;
    std::string first;
    for (u32 frame = 1; frame <= 6000; ++frame) {
      // A round with no damage dealt ends the game at time up: player 2 is hurt first.
      if (frame == 100) p2_bar.set(hang == Hang::RoundEnd ? 0 : 100);
      if (!held_from && (f_timeout.get() || p2_bar.get() == 0)) held_from = frame;
      // Once held, both players press high punch and high kick by turns, every few frames.
      const u32 pads = !held_from       ? 0
                       : frame % 6 == 0 ? kHighPunch | kHighPunch << 16
                       : frame % 6 == 3 ? kHighKick | kHighKick << 16
                                        : 0;
      hold_hang(hang);
      const FrameSeen f = game.step(pads);
      if (still.see(frame, f) && !stopped) stopped = frame;
      const std::string hung = bounds.see(frame, f, f_game_paused.get(), mode_of_play.get(),
                                          f_timer.get(), clk_tens.get(), clk_ones.get());
      if (!hung.empty() && !broken) broken = frame, first = hung;
    }
    if (hang == Hang::TimeUp) {
      EXPECT_EQ(held_from, 3269u);
      EXPECT_EQ(broken, 4623u) << first;
      EXPECT_EQ(stopped, 5069u) << "the frozen screen was seen to change";
    } else {
      EXPECT_EQ(held_from, 100u);
      EXPECT_EQ(broken, 100u + 1355) << first;
      EXPECT_EQ(stopped, 0u) << "still from frame " << still.since();
    }
  }
}

// Time up kills both fighters' processes and leaves their button tables installed, so presses
// go on reaching for the records, which the pool hands out again, last freed first. The round's
// own processes made before the fighters (the clock, the camera, the bars' companions) are freed
// after them and lie above them: with the aggressor bars off, sixteen switches in one frame (the
// switch stack's whole room: player 2 lets go of six buttons and presses four directions, player
// 1 presses six buttons) make switch processes down to player 1's record. A press reaches only
// the fighter's own live process: the game runs on, and no switch process is sent anywhere.
TEST(CensusSwitches, SixteenPressesInTimeUpReachNoRecordTheFightersLeft) {
  Program game;
  f_aggressor.set(0);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, 17}, &why)) << why;
  // A round with no damage dealt ends the game at time up: player 2 is hurt first.
  for (u32 frame = 1; frame <= 4000 && !f_timeout.get(); ++frame) {
    if (frame == 100) p2_bar.set(100);
    game.step(0);
  }
  ASSERT_EQ(f_timeout.get(), 1);
  u32 above = 0;
  for (u32 p = free_list.get(); p && p != p1_proc.get(); p = proc(p).plink) ++above;
  ASSERT_LE(above, 15u) << "player 1's record lies out of a frame's reach";
  const u32 buttons = kHighPunch | kLowPunch | kBlock | kHighKick | kLowKick | kRun;
  const u32 sticks = kUp | kDown | kLeft | kRight;
  for (int i = 0; i < 3; ++i) game.step(buttons << 16);
  std::string sent;
  for (int i = 0; i < 4 && game.running(); ++i) {
    game.step(buttons | sticks << 16);
    // A switch process ends in the pass it runs in; one alive two frames on was sent elsewhere.
    for (u32 p = active.get(); p; p = proc(p).plink) {
      const u16 id = proc(p).procid & 0x7FFF;
      if (i >= 2 && game.running() && (id == 0x300 || id == 0x301))
        sent = "a switch process of player " + std::to_string(id - 0x2FF) + " waits at " +
               routine_name(proc(p).pwake);
    }
  }
  EXPECT_TRUE(game.running()) << game.stop();
  EXPECT_EQ(sent, "");
}

}  // namespace
}  // namespace vz::census
