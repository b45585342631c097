// The in-game census of the screens: the program itself, entered by pads as a player presses them,
// judged on the picture it presents. An object's drawn pixels are what differs between the next
// frame as it comes and the same frame with the object hidden (both from one saved frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/recording.h"
#include "content/versus_content.h"
#include "game/data/vars.h"
#include "game/effects/fx_texts.h"
#include "game/effects/title_word.h"
#include "game/flow/game_flow.h"
#include "game/flow/hidden_codes.h"
#include "game/flow/round.h"
#include "game/frontend/endings.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/high_scores.h"
#include "game/frontend/minigame.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/options_screen.h"
#include "game/frontend/powerbars.h"
#include "game/frontend/tour.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "host/machine/code.h"
#include "host/machine/regs.h"
#include "host/render/vram.h"
#include "tests/census/census.h"
#include "tests/support/grid_path.h"
#include "tests/support/screen_frames.h"
#include "tests/support/table_rows.h"

namespace vz::census {
namespace {

using test::Box;
using test::Picture;

std::string box_text(const Box& b) {
  return b.empty() ? "nothing drawn"
                   : "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ")-(" +
                         std::to_string(b.right) + "," + std::to_string(b.bottom) + ")";
}

// The next frame's picture with the objects `which` picks and without them (both played from one
// saved frame), and the box of the screen their frames cover (empty when none is picked). The
// program goes on from the frame as played with them shown.
struct Shown {
  Picture with, without;
  Box area;
};
Shown with_and_without(Program& game, const std::function<bool(const ObjectSeen&)>& which) {
  const FrameSeen now = game.seen();
  Box area{1 << 20, 1 << 20, -1, -1};
  std::vector<u32> hidden;
  std::vector<ObjectSeen> both = now.objects;
  both.insert(both.end(), now.objects2.begin(), now.objects2.end());
  // The screens that keep text in the first background lists (the tournament tree).
  for (u32 head : {baklst1.get(), baklst2.get()}) {
    const std::vector<ObjectSeen> more = list_seen(head);
    both.insert(both.end(), more.begin(), more.end());
  }
  for (const ObjectSeen& o : both) {
    if (!which(o)) continue;
    hidden.push_back(o.addr);
    if ((o.oflags & kScreenRel) || (o.oflags2 & kNoScroll)) {
      area.left = std::min(area.left, o.left() - 4),
      area.right = std::max(area.right, o.right() + 4);
      area.top = std::min(area.top, o.top() - 4),
      area.bottom = std::max(area.bottom, o.bottom() + 4);
      continue;
    }
    // The world's 400 x 254 view fills the 320 x 240 screen.
    area.left = std::min(area.left, (o.left() - now.view_x) * 320 / 400 - 4);
    area.right = std::max(area.right, (o.right() - now.view_x) * 320 / 400 + 4);
    area.top = std::min(area.top, (o.top() - now.view_y) * 240 / 254 - 4);
    area.bottom = std::max(area.bottom, (o.bottom() - now.view_y) * 240 / 254 + 4);
  }
  Shown s;
  if (hidden.empty()) {
    game.step(0);
    s.with = s.without = test::presented_picture();
    return s;
  }
  const SnapshotPtr at = game.save();
  for (u32 a : hidden) obj(a).oflags2 = obj(a).oflags2 | kInviso;
  game.step(0);
  s.without = test::presented_picture();
  game.restore(at);
  game.step(0);
  s.with = test::presented_picture();
  s.area = area;
  return s;
}

// The pixels the objects `which` picks draw: what differs between the two pictures of
// with_and_without inside their frames' boxes on the screen. `with_out` receives the picture
// with them.
Box drawn_box(Program& game, const std::function<bool(const ObjectSeen&)>& which,
              Picture* with_out = nullptr) {
  const Shown s = with_and_without(game, which);
  if (with_out) *with_out = s.with;
  return s.area.empty() ? Box{} : test::changed_box(s.with, s.without, s.area);
}

// The colour most of the pixels drawn by the objects at `addrs` have (a text's letters), or
// kNoInk when they draw none.
constexpr uint32_t kNoInk = 0xFFFFFFFF;
uint32_t ink_colour(Program& game, const std::vector<u32>& addrs) {
  const Shown s = with_and_without(game, [&](const ObjectSeen& o) {
    return std::find(addrs.begin(), addrs.end(), o.addr) != addrs.end();
  });
  if (s.with.width != s.without.width || s.with.height != s.without.height) return kNoInk;
  std::map<uint32_t, u32> count;
  for (int y = std::max(s.area.top, 0); y <= std::min(s.area.bottom, s.with.height - 1); ++y)
    for (int x = std::max(s.area.left, 0); x <= std::min(s.area.right, s.with.width - 1); ++x)
      if (s.with.at(x, y) != s.without.at(x, y)) ++count[s.with.at(x, y)];
  uint32_t ink = kNoInk;
  u32 most = 0;
  for (const auto& [colour, n] : count)
    if (n > most) ink = colour, most = n;
  return ink;
}

std::string colour_text(uint32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFF);
  return c == kNoInk ? "nothing drawn" : buf;
}

void shoot(const std::string& name, const Picture& p) {
  if (const char* dir = std::getenv("VZ_CENSUS_SHOTS"))
    test::write_ppm(std::string(dir) + "/" + name + ".ppm", p);
}

// With VZ_CENSUS_SHOTS set, the run so far (no restore in it) as a recording the program plays
// again with --pads, the last pad word held `hold` frames more: the screen a picture shows, seen
// in a window.
void keep_run(const Program& game, const std::string& name, u32 hold) {
  const char* dir = std::getenv("VZ_CENSUS_SHOTS");
  if (!dir) return;
  app::Recording r;
  r.seed_a = 0x1A8C2D9D, r.seed_b = 0xE5738126;
  r.pads = game.pads_run();
  r.pads.insert(r.pads.end(), hold, r.pads.empty() ? 0u : r.pads.back());
  std::ofstream(std::string(dir) + "/" + name + ".pads") << app::format_recording(r);
}

// Presses that last one frame, every other frame, until `done`; false when the budget ran out.
bool press_until(Program& game, u32 budget, const std::function<u32()>& pads,
                 const std::function<bool()>& done) {
  for (u32 f = 0; f < budget && game.running(); ++f) {
    if (done()) return true;
    game.step(f % 2 == 0 ? pads() : 0);
  }
  return done();
}

// From power-on to fighter select: player 1 presses Start, player 2 too when `two`, and the mode
// is chosen on the mode screen.
bool to_select(Program& game, bool two, i16 mode) {
  return press_until(
      game, 3000,
      [&] {
        u32 pads = 0;
        if (p1_state.get() == 0) pads |= kStart;
        if (two && p1_state.get() != 0 && p2_state.get() == 0) pads |= kStart << 16;
        if (gstate.get() == kStateModeSelect && !f_selected.get() &&
            (!two || p2_state.get() != 0)) {
          const i16 at = f_qenmode.get();
          pads |= at < mode ? kRight : at > mode ? kLeft : kHighKick;
        }
        return pads;
      },
      [] { return gstate.get() == kStateFighterSelect; });
}

bool select_fighter(const ObjectSeen& o) {
  return o.oid >= 1 && o.oid <= 4 && !(o.oflags2 & kInviso);
}

// The pedestal tops on fighter select, the screen row of its floor line.
constexpr int kPedestalTop = 207;
// The cast roll's floor line on the screen.
constexpr int kCastFloor = 196;

// Every fighter shown stands on the pedestals: his lowest drawn row within 2 of their tops.
std::string fighters_on_floor(Program& game, u32 expected, Picture* shot = nullptr) {
  const std::vector<ObjectSeen> objects = game.seen().objects;
  std::string fault;
  u32 shown = 0;
  for (const ObjectSeen& o : objects) {
    if (!select_fighter(o)) continue;
    ++shown;
    const Box b = drawn_box(
        game, [&](const ObjectSeen& x) { return x.addr == o.addr; }, shot);
    if (std::getenv("VZ_CENSUS_DEBUG"))
      std::printf("fighter %d oid %d at %d: drawn %s\n", o.ochar, o.oid, o.x, box_text(b).c_str());
    if (b.empty() || std::abs(b.bottom - kPedestalTop) > 2)
      fault += " fighter " + std::to_string(o.ochar) + " (player " + std::to_string(o.oid) +
               ") drawn " + box_text(b) + ";";
  }
  if (shown != expected)
    fault +=
        " " + std::to_string(shown) + " fighters shown, " + std::to_string(expected) + " expected;";
  return fault;
}

// One player's cursor visits every box of the grid: the fighter shown is the box's, standing on
// the pedestal at every box.
TEST(CensusScreens, OnePlayerWalksTheGridAndEachFighterStandsOnThePedestal) {
  Program game;
  game.set_drawing(true);
  ASSERT_TRUE(to_select(game, false, kModeNormal));
  for (u32 f = 0; f < 40; ++f) game.step(0);
  Picture grid;
  EXPECT_EQ(fighters_on_floor(game, 1, &grid), "");
  shoot("select_one_player", grid);
  u32 visited = 0;
  for (u32 box = 0; box < 28; ++box) {
    auto cursor_box = [] {
      for (u32 p = active.get(); p; p = proc(p).plink)
        if (static_cast<u16>(proc(p).procid) == kCursorId &&
            code_name(proc(p).pwake).rfind("cursor_choose", 0) == 0 &&
            cursor_side(pdata<CursorData>(p)) == 0)
          return static_cast<i32>(pdata<CursorData>(p).box);
      return -1;
    };
    const bool there = press_until(
        game, 60,
        [&] {
          const i32 at = cursor_box();
          const char dir = at < 0 ? 0 : test::grid_step_towards(static_cast<u32>(at), box);
          return dir == 'R'   ? kRight
                 : dir == 'L' ? kLeft
                 : dir == 'U' ? kUp
                 : dir == 'D' ? kDown
                              : 0u;
        },
        [&] { return cursor_box() == static_cast<i32>(box); });
    ASSERT_TRUE(there) << "box " << box;
    for (u32 f = 0; f < 8; ++f) game.step(0);
    ++visited;
    SCOPED_TRACE("box " + std::to_string(box));
    i16 shown = -1;
    for (const ObjectSeen& o : game.seen().objects)
      if (o.oid == 1) shown = o.ochar;
    EXPECT_EQ(shown, box2ochar_table.get(box));
    EXPECT_EQ(fighters_on_floor(game, 1), "");
  }
  EXPECT_EQ(visited, 28u);
  // The 28 faces of the grid, inside their frames, are each unlike every other.
  const Picture grid_now = test::presented_picture();
  std::vector<std::vector<uint32_t>> faces;
  for (u32 box = 0; box < 28; ++box) {
    const u32 face = select_faces.get(box);
    if (!face || !is_obj(face)) continue;
    const DispObj& o = obj(face);
    std::vector<uint32_t> px;
    for (int y = obj_y(o) + 4; y < obj_y(o) + 32; ++y)
      for (int x = obj_x(o) + 4; x < obj_x(o) + 28; ++x) px.push_back(grid_now.at(x, y));
    faces.push_back(px);
  }
  EXPECT_EQ(faces.size(), 28u);
  for (size_t a = 0; a < faces.size(); ++a)
    for (size_t b = a + 1; b < faces.size(); ++b) {
      size_t differ = 0;
      for (size_t i = 0; i < faces[a].size(); ++i) differ += faces[a][i] != faces[b][i];
      EXPECT_GT(differ, 40u) << "faces " << a << " and " << b << " look alike";
    }
}

// Two players (player 2 joining after player 1 stands on select) and two on two: every fighter
// shown stands on the pedestals.
TEST(CensusScreens, TwoPlayersAndTwoOnTwoFightersStandOnThePedestals) {
  struct Case {
    const char* name;
    bool late;  // player 2 presses Start once player 1 is on select
    i16 mode;
    u32 fighters;
  };
  const Case cases[] = {{"two players, player 2 late", true, 0, 2},
                        {"two players", false, 0, 2},
                        {"two on two", false, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program game;
    game.set_drawing(true);
    ASSERT_TRUE(to_select(game, !c.late, c.mode));
    if (c.late) {
      ASSERT_TRUE(press_until(
          game, 200, [] { return kStart << 16; }, [] { return p2_state.get() != 0; }));
    }
    for (u32 f = 0; f < 60; ++f) game.step(0);
    Picture shot;
    EXPECT_EQ(fighters_on_floor(game, c.fighters, &shot), "");
    shoot(std::string("select_") + c.name, shot);
  }
}

// Faults seen on the screens and not mended here, by row: the case runs and reports, expected to fail.
const std::set<std::string>& known_faults() {
  static const std::set<std::string> faults = {};
  return faults;
}

// The texts among `objects` (screen-relative glyphs), one a line: glyphs on one row, each side
// of the screen's middle apart.
std::vector<std::vector<u32>> text_lines(const std::vector<ObjectSeen>& objects, u16 oid) {
  std::vector<std::pair<std::pair<i32, i32>, std::vector<u32>>> lines;
  for (const ObjectSeen& o : objects) {
    if (static_cast<u16>(o.oid) != oid || !(o.oflags & kScreenRel) || (o.oflags2 & kInviso))
      continue;
    const std::pair<i32, i32> key{o.y, o.x < 160 ? 0 : 1};
    auto at =
        std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == key; });
    if (at == lines.end())
      lines.push_back({key, {o.addr}});
    else
      at->second.push_back(o.addr);
  }
  std::vector<std::vector<u32>> out;
  for (auto& l : lines) out.push_back(l.second);
  return out;
}

// Each text's ink, from hiding it for a frame; every two apart and all on the screen.
// A text that blinks is measured on one of the next `tries` frames that shows it.
std::string texts_apart(Program& game, const std::vector<std::vector<u32>>& lines,
                        std::vector<Box>* boxes = nullptr, u32 tries = 1) {
  std::vector<Box> ink;
  for (const std::vector<u32>& line : lines) {
    Box b;
    for (u32 k = 0; k < tries && b.empty(); ++k)
      b = drawn_box(game, [&](const ObjectSeen& o) {
        return std::find(line.begin(), line.end(), o.addr) != line.end();
      });
    ink.push_back(b);
  }
  std::string fault;
  for (size_t a = 0; a < ink.size(); ++a) {
    if (ink[a].empty()) fault += " text " + std::to_string(a) + " drew nothing;";
    if (!test::on_screen(ink[a])) fault += " text " + box_text(ink[a]) + " off the screen;";
    for (size_t b = a + 1; b < ink.size(); ++b)
      if (!test::apart(ink[a], ink[b]))
        fault += " texts " + box_text(ink[a]) + " and " + box_text(ink[b]) + " touch;";
  }
  if (boxes) *boxes = ink;
  return fault;
}

// The colours of palette `pal` of art bank `bank` as the renderer holds them (5:5:5, red low);
// empty when that palette is not loaded.
std::vector<u16> loaded_palette(int bank, int pal) {
  std::vector<u16> c;
  if (bank < 0 || bank >= render::kBanks || pal < 0 || pal >= render::kPalettesPerBank) return c;
  const int x = render::asPaletteX[bank][pal], y = render::asPaletteY[bank][pal];
  if (x < 0 || y < 0) return c;
  for (int i = 0; i < render::asPaletteN[bank][pal]; ++i)
    c.push_back(render::game_colour(render::fakeVRAM()[y * render::kVramW + x + i]));
  return c;
}

// Every fighter of the grid, picked in a two-player game: on the pedestal he stands in the colours
// he then fights in (the fighters who share a figure each in his own: Grisk green and orange, Vezi
// pink, not the red of their bank's first fighter). A row per fighter.
TEST(CensusScreens, EachFighterOnThePedestalWearsTheColoursHeFightsIn) {
  std::vector<i16> grid;
  {
    Program game;  // the grid's boxes, as fighter select shows them
    game.set_drawing(true);
    ASSERT_TRUE(to_select(game, true, kModeNormal));
    for (i16 ch = 0; ch < 37; ++ch)
      if (box_of(ch) >= 0 && wanted(ch)) grid.push_back(ch);
  }
  ASSERT_GE(grid.size(), 2u);
  u32 rows = 0;
  for (size_t i = 0; i < grid.size(); i += 2) {
    // The last one alone fights the first.
    const i16 a = grid[i], b = i + 1 < grid.size() ? grid[i + 1] : grid[0];
    Program game;
    game.set_drawing(true);
    std::map<i16, std::vector<u16>> pedestal;
    std::string why;
    bool kept = false;
    const bool in = enter_fight(game, {a, b}, &why, [&](const FrameSeen& f) {
      if (f.gstate != kStateFighterSelect) return;
      std::set<i16> shown;
      for (const ObjectSeen& o : f.objects)
        if (select_fighter(o)) {
          pedestal[o.ochar] = loaded_palette(static_cast<int>(o.osag >> 24 & 31), o.opal);
          shown.insert(o.ochar);
        }
      if (!kept && shown.count(a) && shown.count(b)) {
        keep_run(game, "pedestals_" + std::to_string(a) + "_" + std::to_string(b), 600);
        shoot("pedestals_" + std::to_string(a) + "_" + std::to_string(b),
              test::presented_picture());
        kept = true;
      }
    });
    ASSERT_TRUE(in) << a << " and " << b << ": " << why;
    for (u32 side = 0; side < 2; ++side) {
      const SideSeen& s = game.seen().side[side];
      const std::vector<u16> fights =
          loaded_palette(static_cast<int>(obj(s.obj).osag >> 24 & 31), s.opal);
      SCOPED_TRACE("fighter " + std::to_string(s.ochar));
      ASSERT_TRUE(pedestal.count(s.ochar)) << "never on the pedestal";
      ASSERT_FALSE(fights.empty());
      const std::vector<u16>& stood = pedestal[s.ochar];
      size_t differ = stood.size() == fights.size() ? 0 : fights.size();
      for (size_t k = 0; k < fights.size() && k < stood.size(); ++k)
        differ += stood[k] != fights[k];
      std::printf("fighter %d on the pedestal: %zu of %zu colours unlike his fight's\n", s.ochar,
                  differ, fights.size());
      EXPECT_EQ(differ, 0u);
      ++rows;
    }
  }
  EXPECT_GE(rows, grid.size());
}

// Zare's uppercut knocks player 2 high, up under the bars: the overlay (the second list) is drawn
// over the fighters, so while he flies there every pixel the bars, their frames and the name
// plates draw is the same with him hidden as with him shown.
TEST(CensusScreens, AFighterKnockedHighPassesBehindTheBars) {
  Program game;
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {16, 3}, &why)) << why;
  walk_in(game);
  for (u32 f = 0; f < 10; ++f) game.step(kDown);
  for (u32 f = 0; f < 3; ++f) game.step(kDown | kHighPunch);
  u32 judged = 0;
  i32 highest = 1000;
  std::string fault;
  Picture shot;
  i32 shot_gap = 1000;
  for (u32 f = 0; f < 120 && game.running(); ++f) {
    const FrameSeen now = game.step(0);
    const u32 him = now.side[1].obj;
    ObjectSeen::Box box{};
    bool found = false;
    for (const ObjectSeen& o : now.objects)
      if (o.addr == him && !(o.oflags2 & kInviso))
        box = o.on_screen(now.view_x, now.view_y), found = true;
    if (found) highest = std::min(highest, box.top);
    // Up among the bars (their frames' rows 32 to 46).
    if (!found || box.top > 44) continue;
    if (!judged) keep_run(game, "knocked_high", 120);
    auto overlay = [](const ObjectSeen& o) {
      return (o.oflags & kScreenRel) && o.top() < 52 && o.bottom() > 18;
    };
    const SnapshotPtr at = game.save();
    obj(him).oflags2 = obj(him).oflags2 | kInviso;
    game.step(0);
    const Picture without_him = test::presented_picture();
    game.restore(at);
    for (const ObjectSeen& o : now.objects2)
      if (overlay(o)) obj(o.addr).oflags2 = obj(o.addr).oflags2 | kInviso;
    game.step(0);
    const Picture without_bars = test::presented_picture();
    game.restore(at);
    game.step(0);
    const Picture with = test::presented_picture();
    game.restore(at);
    ++judged;
    u32 covered = 0;
    for (int y = 0; y < with.height; ++y)
      for (int x = 0; x < with.width; ++x)
        if (with.at(x, y) != without_bars.at(x, y) && with.at(x, y) != without_him.at(x, y))
          ++covered;
    if (covered && fault.empty()) {
      fault = "frame " + std::to_string(now.frame) + ": " + std::to_string(covered) +
              " pixels of the overlay drawn over by him (his top at row " +
              std::to_string(box.top) + ")";
      shot = with;
    }
    // The picture kept: the frame he is nearest the frames' row 32.
    if (!covered && std::abs(box.top - 32) < shot_gap)
      shot = with, shot_gap = std::abs(box.top - 32);
  }
  shoot("knocked_high_behind_the_bars", shot);
  EXPECT_GT(judged, 0u) << "never up among the bars";
  EXPECT_EQ(fault, "");
  std::printf("judged %u frames, his top at row %d at most\n", judged, highest);
}

// One player picks, climbs past the ladder into two rounds against the computer without pressing
// anything, loses, and stands on the continue screen: the ladder road never passes the versus
// state, each round ends with both fighters on the arena's floor inside the view, the continue
// texts stand apart with the countdown under player 1's column, and Start continues (player 1)
// or joins in (player 2).
TEST(CensusScreens, OnePlayerLadderRoundsLostAndContinue) {
  Program game;
  game.set_drawing(true);
  ASSERT_TRUE(to_select(game, false, kModeNormal));
  for (u32 f = 0; f < 40; ++f) game.step(0);
  bool versus_state = false, fought = false;
  u32 rounds = 0;
  FrameSeen last_fight;
  std::string round_faults;
  for (u32 f = 0; f < 8000 && game.running() && game.seen().gstate != kStateBuyin; ++f) {
    const FrameSeen& s = game.step(f < 20 && f % 2 == 0 ? kHighPunch : 0);
    if (!fought && s.gstate == kStateVersus) versus_state = true;
    if (f == 300) {
      shoot("ladder", test::presented_picture());
      // The versus art's purple bands (0x6328A5) have no place in the ladder's night sky, above
      // the towers (the backdrop's own ground below them shares the colour).
      const Box purple = test::ink_box(test::presented_picture(), {0, 0, 319, 39},
                                       [](uint32_t c) { return c == 0x6328A5u; });
      const std::string fault =
          purple.empty() ? "" : "versus purple behind the ladder at " + box_text(purple);
      if (known_faults().count("S8 ladder backdrop"))
        std::printf("known fault S8 ladder backdrop: %s\n",
                    fault.empty() ? "holds now, remove the entry" : fault.c_str());
      else
        EXPECT_EQ(fault, "");
    }
    if (s.gstate == kStateFighting) {
      fought = true;
      last_fight = s;
    } else if (last_fight.gstate == kStateFighting) {
      // The round's last frame: the winner in his pose, the loser down, both on the floor.
      ++rounds;
      for (u32 side = 0; side < 2; ++side) {
        const SideSeen& h = last_fight.side[side];
        const std::string who = "round " + std::to_string(rounds) + " side " + std::to_string(side);
        if (h.y != last_fight.ground_y - h.ground_offset)
          round_faults += " " + who + " at y " + std::to_string(h.y) + ", floor " +
                          std::to_string(last_fight.ground_y - h.ground_offset) + ";";
        if (h.x < last_fight.view_x || h.x >= last_fight.view_x + kViewW)
          round_faults += " " + who + " out of view;";
      }
      last_fight = s;
    }
  }
  ASSERT_TRUE(game.running()) << game.stop();
  ASSERT_EQ(game.seen().gstate, kStateBuyin) << "no continue screen";
  EXPECT_FALSE(versus_state) << "the ladder road passed the versus state";
  EXPECT_GE(rounds, 2u);
  EXPECT_EQ(round_faults, "");
  // The continue texts slide in; once they rest, each line apart from every other.
  for (u32 f = 0; f < 150; ++f) game.step(0);
  const SnapshotPtr resting = game.save();
  const std::vector<std::vector<u32>> lines = text_lines(game.seen().objects, 0x801);
  EXPECT_EQ(lines.size(), 7u)
      << "PRESS START, TO KONTINUE, the digit; PRESS START, TO, JOIN IN; the names are 0x800s";
  shoot("continue", test::presented_picture());
  EXPECT_EQ(texts_apart(game, lines), "");
  // The countdown digit: a 15-point glyph centred on player 1's column at row 198.
  Box digit{};
  // A copy: measuring a drawn box steps the program, which replaces what it saw.
  const std::vector<ObjectSeen> shown = game.seen().objects;
  for (const ObjectSeen& o : shown)
    if ((o.oflags & kScreenRel) && o.y == 198) {
      const u32 addr = o.addr;
      digit = drawn_box(game, [addr](const ObjectSeen& x) { return x.addr == addr; });
    }
  EXPECT_NEAR((digit.left + digit.right) / 2, 84, 2) << box_text(digit);
  EXPECT_NEAR(digit.top, 198, 2) << box_text(digit);
  // Start: player 1 continues to select; player 2's Start joins in. The countdown runs out first.
  struct Case {
    const char* name;
    u32 pads;
    u32 side;
  };
  for (const Case& c :
       {Case{"player 2 joins in", kStart << 16, 1}, Case{"player 1 continues", kStart, 0}}) {
    if (c.side == 0) game.restore(resting);
    // Start, then a button held to hurry the countdown on.
    u32 presses = 0;
    const bool back = press_until(
        game, 3000, [&] { return ++presses < 4 ? c.pads : for_side(c.side, kHighPunch); },
        [] { return gstate.get() == kStateFighterSelect; });
    EXPECT_TRUE(back) << c.name << ": gstate " << gstate.get();
    EXPECT_NE(player(c.side).state.get(), 0) << c.name;
  }
}

// A process waits in routine `name` (its entry or a resume point in it).
bool waits_in(const std::string& name) {
  for (u32 p = active.get(), n = 0; p && n <= kProcCount; p = proc(p).plink, ++n)
    if (code_name(proc(p).pwake).rfind(name, 0) == 0) return true;
  return false;
}

// One press of one frame, then `after` frames without.
void tap(Program& game, u32 pads, u32 after = 12) {
  game.step(pads);
  for (u32 f = 0; f < after; ++f) game.step(0);
}

// The texts of both object lists with ids `lo`..`hi`, one per id and row.
std::vector<std::vector<u32>> texts_by_row(const FrameSeen& seen, u16 lo, u16 hi) {
  std::vector<std::pair<std::pair<i32, i32>, std::vector<u32>>> rows;
  for (const std::vector<ObjectSeen>* list : {&seen.objects, &seen.objects2})
    for (const ObjectSeen& o : *list) {
      const u16 id = static_cast<u16>(o.oid);
      if (id < lo || id > hi || (o.oflags2 & kInviso)) continue;
      const std::pair<i32, i32> key{id, o.y};
      auto at =
          std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == key; });
      if (at == rows.end())
        rows.push_back({key, {o.addr}});
      else
        at->second.push_back(o.addr);
    }
  std::vector<std::vector<u32>> out;
  for (auto& r : rows) out.push_back(r.second);
  return out;
}

// Start, then OPTIONS on mode select: the options top screen with its five blocks and the frame
// around the chosen one drawn. Each page opened from its block (the hidden one once Down with L1
// and L2 has been held for 60 polls): every label, value, title and EXIT stands apart from every
// other, and EXIT returns to the top screen; the exit block returns to mode select.
TEST(CensusScreens, OptionsPagesTextsApartAndExitReturns) {
  Program game;
  game.set_drawing(true);
  auto top_shown = [] {
    return opt_page.get() == kPageNone && waits_in("options_screen") && !waits_in("option_page");
  };
  ASSERT_TRUE(press_until(
      game, 3000,
      [] {
        if (p1_state.get() == 0) return kStart;
        if (gstate.get() != kStateModeSelect || f_selected.get()) return 0u;
        return f_qenmode.get() < 3 ? kRight : kHighKick;
      },
      top_shown))
      << "no options screen";
  for (u32 f = 0; f < 30; ++f) game.step(0);
  Picture top;
  {
    // The blocks along the top (the emblem below them shares their id).
    std::vector<u32> blocks;
    for (const std::vector<ObjectSeen>* list : {&game.seen().objects, &game.seen().objects2})
      for (const ObjectSeen& o : *list)
        if (o.oid == 1 && o.y == 20) blocks.push_back(o.addr);
    EXPECT_EQ(blocks.size(), 5u) << "the five blocks";
    for (u32 b : blocks)
      EXPECT_FALSE(drawn_box(
                       game, [b](const ObjectSeen& o) { return o.addr == b; }, &top)
                       .empty())
          << "block " << b;
    shoot("options_top", top);
    // The frame around the chosen block (a filled box, drawn even when hidden): one step right
    // moves it from block 0 to block 1, and the picture changes at both places on the blocks' rows.
    const Picture at_first = test::presented_picture();
    tap(game, kRight);
    const Box moved = test::changed_box(at_first, test::presented_picture(), {0, 16, 140, 68});
    EXPECT_TRUE(!moved.empty() && moved.left <= 6 && moved.right >= 115)
        << "the frame moved: " << box_text(moved);
    tap(game, kLeft);
  }
  struct Case {
    const char* name;
    u32 steps;    // Right presses from block 0
    bool reveal;  // the hidden block revealed first
    i16 page;
    u32 rows;  // rows before EXIT
    size_t texts;
  };
  const Case cases[] = {{"game options", 0, false, kPageGame, 8, 18},
                        {"hidden options", 2, true, kPageHidden, 5, 12},
                        {"sound", 3, false, kPageSound, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reveal) {
      for (u32 f = 0; f < 70; ++f) game.step(kDown | 0x4 | 0x1);
      EXPECT_EQ(f_question.get(), 1)
          << "Down with L1 and L2 held 60 polls reveals the hidden block";
      for (u32 f = 0; f < 20; ++f) game.step(0);
    }
    for (u32 k = 0; k < c.steps; ++k) tap(game, kRight);
    EXPECT_TRUE(press_until(
        game, 400, [] { return kHighPunch; },
        [&] { return opt_page.get() == c.page && waits_in("option_page"); }))
        << "page not opened";
    for (u32 f = 0; f < 20; ++f) game.step(0);
    const std::vector<std::vector<u32>> texts = texts_by_row(game.seen(), 0x801, 0x80F);
    EXPECT_EQ(texts.size(), c.texts) << "title, labels, values and EXIT";
    Picture page = test::presented_picture();
    shoot(std::string("options_") + c.name, page);
    EXPECT_EQ(texts_apart(game, texts), "");
    // Two rows down the third row is chosen: its label's letters stand out from every other
    // row's, the rows passed and those not reached (EXIT among them).
    tap(game, kDown);
    tap(game, kDown);
    std::map<i32, std::vector<u32>> labels;  // by row y; the title first
    for (const std::vector<ObjectSeen>* list : {&game.seen().objects, &game.seen().objects2})
      for (const ObjectSeen& o : *list)
        if (o.oid == 0x801 && !(o.oflags2 & kInviso)) labels[o.y].push_back(o.addr);
    ASSERT_EQ(labels.size(), c.rows + 2) << "the title, the labels and EXIT";
    std::vector<uint32_t> inks;
    for (auto at = std::next(labels.begin()); at != labels.end(); ++at)
      inks.push_back(ink_colour(game, at->second));
    shoot(std::string("options_") + c.name + "_third_row", test::presented_picture());
    EXPECT_NE(inks[2], kNoInk) << "the chosen row drew nothing";
    for (size_t r = 0; r < inks.size(); ++r) {
      if (r == 2) continue;
      EXPECT_NE(inks[r], inks[2]) << "row " << r << " is drawn in the chosen row's colour "
                                  << colour_text(inks[2]);
    }
    for (u32 r = 2; r < c.rows; ++r) tap(game, kDown);
    tap(game, kHighPunch, 0);
    EXPECT_TRUE(press_until(
        game, 400, [] { return 0u; }, top_shown))
        << "EXIT did not return to the top screen";
    for (u32 f = 0; f < 20; ++f) game.step(0);
  }
  // The exit block: Right past the revealed hidden block to the last one.
  for (u32 k = 0; k < 4; ++k) tap(game, kRight);
  EXPECT_EQ(opt_block.get(), kBlockExit);
  EXPECT_TRUE(press_until(
      game, 400, [] { return kHighPunch; },
      [] { return waits_in("coinpage_setup") || waits_in("read_switch"); }))
      << "the exit block did not return to mode select";
  EXPECT_EQ(f_qenmode.get(), 0);
  ASSERT_TRUE(game.running()) << game.stop();
}

// Two players past fighter select: the versus screen's two portraits drawn, resting with their
// feet on the rest line; the six code boxes inside their panel; player 1's first button turns
// box 1 and player 2's third box turns box 6, and the pictures of those boxes change.
TEST(CensusScreens, VersusScreenPortraitsOnTheRestLineAndTheCodeBoxesTurn) {
  Program game;
  game.set_drawing(true);
  SnapshotPtr versus;
  u32 frames = 0;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, 5}, &why, [&](const FrameSeen& f) {
    if (f.gstate == kStateVersus && ++frames == 60) versus = game.save();
  })) << why;
  ASSERT_TRUE(versus) << "no versus screen for 60 frames";
  game.restore(versus);
  game.step(0);
  Picture shot;
  Box portrait[2];
  for (u32 side = 0; side < 2; ++side) {
    const i16 id = static_cast<i16>(side + 1);
    portrait[side] = drawn_box(
        game, [id](const ObjectSeen& o) { return o.oid == id; }, &shot);
    EXPECT_FALSE(portrait[side].empty()) << "player " << side + 1 << "'s portrait not drawn";
  }
  shoot("versus", shot);
  // The rest line: the pictures' anchors at row 205.
  for (const Box& b : portrait) EXPECT_NEAR(b.bottom, 205, 3) << box_text(b);
  EXPECT_LT(portrait[0].right, 160 + 40) << "left portrait " << box_text(portrait[0]);
  EXPECT_GT(portrait[1].left, 160 - 40) << "right portrait " << box_text(portrait[1]);
  // The panel: the picture under the boxes in the second list.
  u32 panel = 0;
  for (const ObjectSeen& o : game.seen().objects2)
    if (o.x == 100 && o.y == 211) panel = o.addr;
  ASSERT_NE(panel, 0u) << "no panel";
  const Box frame = drawn_box(game, [panel](const ObjectSeen& o) { return o.addr == panel; });
  Box boxes[6];
  for (u32 b = 0; b < 6; ++b) {
    // Box b at its place in front of the panel.
    u32 addr = 0;
    for (const ObjectSeen& o : game.seen().objects2)
      if (o.x == 102 + 20 * static_cast<i32>(b) && o.y == 213) addr = o.addr;
    boxes[b] = drawn_box(game, [addr](const ObjectSeen& o) { return o.addr == addr; });
    const Box& k = boxes[b];
    EXPECT_TRUE(!k.empty() && k.left >= frame.left && k.right <= frame.right &&
                k.top >= frame.top && k.bottom <= frame.bottom)
        << "box " << b + 1 << " " << box_text(k) << " outside the panel " << box_text(frame);
  }
  const Picture before = test::presented_picture();
  for (u32 k = 0; k < 3; ++k) tap(game, kHighPunch, 6);
  tap(game, kLowKick << 16, 6);
  EXPECT_EQ(combo_1.get(), 3);
  EXPECT_EQ(combo_6.get(), 1);
  EXPECT_EQ(combo_2.get(), 0);
  const Picture after = test::presented_picture();
  EXPECT_FALSE(test::changed_box(before, after, boxes[0]).empty()) << "box 1 shows the same symbol";
  EXPECT_FALSE(test::changed_box(before, after, boxes[5]).empty()) << "box 6 shows the same symbol";
  EXPECT_TRUE(test::changed_box(before, after, boxes[2]).empty()) << "box 3 changed";
  ASSERT_TRUE(game.running()) << game.stop();
}

// Pixels of a picture that are not black.
u32 lit_pixels(const Picture& p) {
  u32 n = 0;
  for (uint32_t c : p.xrgb) n += c != 0;
  return n;
}

// The dark-arena code entered on the versus screen by both players' buttons (7 1 8 by player 1,
// 4 9 0 by player 2): the round starts dark, and a landed punch lights the arena for 24 ticks.
TEST(CensusScreens, DarkArenaCodeRoundStartsDarkAndAHitLightsIt) {
  Program game;
  game.set_drawing(true);
  SnapshotPtr versus;
  u32 frames = 0;
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, 5}, &why, [&](const FrameSeen& f) {
    if (f.gstate == kStateVersus && ++frames == 40) versus = game.save();
  })) << why;
  ASSERT_TRUE(versus) << "no versus screen for 40 frames";
  game.restore(versus);
  // Box keys: the first button turns a side's first box, the second its second, the fourth its third.
  const std::pair<u32, u32> presses[] = {
      {kHighPunch, 7}, {kLowPunch, 1}, {kLowKick, 8}, {kHighPunch << 16, 4}, {kLowPunch << 16, 9}};
  for (const auto& [bits, times] : presses)
    for (u32 k = 0; k < times; ++k) tap(game, bits, 2);
  EXPECT_EQ(pack_combo_digits(), 0x718490u);
  bool started = false;
  for (u32 f = 0; f < 1500 && game.running() && !started; ++f)
    started = game.step(0).gstate == kStateFighting && f_start.get();
  ASSERT_TRUE(started) << "no fight";
  EXPECT_EQ(kode_offset.get(), 4);
  for (u32 f = 0; f < 30; ++f) game.step(0);
  const Picture dark = test::presented_picture();
  shoot("dark_arena", dark);
  EXPECT_LT(lit_pixels(dark), 320u * 240u / 20) << "the round starts dark";
  // Player 1 walks in and punches until the punch lands.
  std::vector<u32> lit;
  const i16 bar = game.seen().side[1].bar;
  bool hit = false;
  walk_in(game);
  for (u32 f = 0; f < 120 && !hit; ++f) {
    game.step(f % 8 < 2 ? kHighPunch : 0);
    hit = game.seen().side[1].bar < bar;
  }
  ASSERT_TRUE(hit) << "the punches never landed";
  for (u32 f = 0; f < 60; ++f) {
    game.step(0);
    lit.push_back(lit_pixels(test::presented_picture()));
  }
  u32 lit_frames = 0;
  for (u32 n : lit) lit_frames += n > 320u * 240u / 2;
  EXPECT_NEAR(lit_frames, 24, 2) << "frames lit after the hit";
  EXPECT_LT(lit.back(), 320u * 240u / 20) << "dark again";
}

// A one-player round against the computer, player 1 idle: the clock, the bar frames, the bars
// and the name plates lie on the screen and are drawn, and so does the medal of a won round; the drawn energy bar is as long as its
// tracker shows, full and when the computer's hits have shortened it; once the round is decided
// the winner text, the blinking WARNING label of the nearly beaten player and the bar frames above
// it stand apart.
TEST(CensusScreens, OnePlayerRoundOverlayInViewBarAsTrackedAndTextsApart) {
  Program game;
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, -1}, &why)) << why;
  // Player 1's energy bar: the object at (78, 33); its drawn width against the tracker's length.
  u32 bar = 0;
  for (const ObjectSeen& o : game.seen().objects2)
    if (o.x == 78 && o.y == 33) bar = o.addr;
  ASSERT_NE(bar, 0u) << "no energy bar at (78, 33)";
  auto bar_width = [&] {
    const Box b = drawn_box(game, [bar](const ObjectSeen& x) { return x.addr == bar; });
    return b.empty() ? 0 : b.right - b.left + 1;
  };
  // The bars fill at the round's start, a pixel a tick.
  for (u32 f = 0; f < 200 && p1_bar_now.get() != 138; ++f) game.step(0);
  EXPECT_EQ(p1_bar_now.get(), 138);
  EXPECT_EQ(bar_width(), 138);
  Picture shot;
  std::string faults;
  // The overlay: every screen-relative object of the second list but the aggressor meters (empty
  // at the start); the wins message of the side nobody plays blinks, judged on a frame it shows.
  const std::vector<ObjectSeen> overlay = game.seen().objects2;
  u32 judged = 0;
  for (const ObjectSeen& o : overlay) {
    if (!(o.oflags & kScreenRel) || o.w <= 0 || o.oid == 0x20A) continue;
    ++judged;
    const Box frame{o.left(), o.top(), o.right() - 1, o.bottom() - 1};
    if (!test::on_screen(frame))
      faults += " object " + std::to_string(o.oid) + " at " + box_text(frame) + " off the screen;";
    const u32 addr = o.addr;
    bool drawn = false;
    for (u32 k = 0; k < 24 && !drawn; ++k)
      drawn = !drawn_box(
                   game,
                   [addr](const ObjectSeen& x) { return x.addr == addr && !(x.oflags2 & kInviso); },
                   &shot)
                   .empty();
    if (!drawn)
      faults += " object " + std::to_string(o.oid) + " at " + box_text(frame) + " not drawn;";
  }
  shoot("round_overlay", shot);
  EXPECT_GE(judged, 9u) << "clock digits, bar frames, bars, run meters, plates";
  EXPECT_EQ(faults, "");
  bool shortened = false, apart_judged = false, medal_judged = false;
  for (u32 f = 0; f < 6000 && game.running() && !apart_judged; ++f) {
    game.step(0);
    // The second round: the computer's medal for the first, at row 46, on the screen and drawn.
    if (!medal_judged && round_num.get() == 2 && gstate.get() == kStateFighting && f_start.get()) {
      medal_judged = true;
      std::vector<ObjectSeen> medals;
      for (const ObjectSeen& o : game.seen().objects2)
        if (o.y == 46 && (o.oflags & kScreenRel)) medals.push_back(o);
      ASSERT_EQ(medals.size(), 1u) << "the medals";
      const ObjectSeen m = medals[0];
      EXPECT_TRUE(test::on_screen({m.left(), m.top(), m.right() - 1, m.bottom() - 1}))
          << "medal at " << m.x;
      EXPECT_FALSE(drawn_box(game, [m](const ObjectSeen& x) { return x.addr == m.addr; }).empty())
          << "medal not drawn";
    }
    const i16 now = p1_bar_now.get();
    // A shortened bar at rest (the tracker at its value): measured over two frames.
    if (!shortened && winner_status.get() == 0 && now < 120 && now > 20 &&
        now == (p1_bar.get() * 0xD4D2) >> 16) {
      const int width = bar_width();
      if (p1_bar_now.get() == now) {
        shortened = true;
        EXPECT_EQ(width, now) << "drawn bar against the tracker";
      }
    }
    if (apart_judged || winner_status.get() == 0) continue;
    // The winner text (kept with id 0x100), the WARNING label and the two bar frames above it,
    // all shown.
    std::vector<u32> text, label, frames[2];
    for (const std::vector<ObjectSeen>* list : {&game.seen().objects, &game.seen().objects2})
      for (const ObjectSeen& o : *list) {
        if (o.oid == 0x100 && (o.oflags & kScreenRel)) text.push_back(o.addr);
        if ((o.oid == 0x16 || o.oid == 0x17) && o.y == 42) label.push_back(o.addr);
        if ((o.oflags & kScreenRel) && o.y == 32 && (o.x == 11 || o.x == 334))
          frames[o.x == 11 ? 0 : 1].push_back(o.addr);
      }
    if (text.empty() || label.empty() || frames[0].empty() || frames[1].empty()) continue;
    std::vector<Box> ink;
    const std::string fault = texts_apart(game, {text, label, frames[0], frames[1]}, &ink);
    // The label blinks: judged on a frame it stayed through.
    if (ink[1].empty()) continue;
    apart_judged = true;
    EXPECT_EQ(fault, "") << "winner text, WARNING label and the bar frames";
    shoot("winner_text", test::presented_picture());
  }
  ASSERT_TRUE(game.running()) << game.stop();
  EXPECT_TRUE(shortened) << "the bar never rested shortened";
  EXPECT_TRUE(apart_judged) << "no winner text with the WARNING label";
  EXPECT_TRUE(medal_judged) << "no second round";
}

// The box under player `side`'s choosing cursor, -1 while none chooses.
i32 cursor_box(u32 side) {
  for (u32 p = active.get(); p; p = proc(p).plink)
    if (static_cast<u16>(proc(p).procid) == kCursorId &&
        code_name(proc(p).pwake).rfind("cursor_choose", 0) == 0 &&
        cursor_side(pdata<CursorData>(p)) == side)
      return static_cast<i32>(pdata<CursorData>(p).box);
  return -1;
}

// Player 1's cursor walked over the grid to `box`, then 8 frames.
bool walk_cursor(Program& game, u32 box) {
  const bool there = press_until(
      game, 120,
      [&] {
        const i32 at = cursor_box(0);
        const char dir = at < 0 ? 0 : test::grid_step_towards(static_cast<u32>(at), box);
        return dir == 'R'   ? kRight
               : dir == 'L' ? kLeft
               : dir == 'U' ? kUp
               : dir == 'D' ? kDown
                            : 0u;
      },
      [&] { return cursor_box(0) == static_cast<i32>(box); });
  for (u32 f = 0; f < 8; ++f) game.step(0);
  return there;
}

// The inside of box `box`'s face as the picture shows it.
std::vector<uint32_t> face_pixels(const Picture& p, u32 box) {
  std::vector<uint32_t> px;
  const u32 face = select_faces.get(box);
  if (!face || !is_obj(face)) return px;
  const DispObj& o = obj(face);
  for (int y = obj_y(o) + 4; y < obj_y(o) + 32; ++y)
    for (int x = obj_x(o) + 4; x < obj_x(o) + 28; ++x) px.push_back(p.at(x, y));
  return px;
}

size_t differ_count(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
  return n;
}

// The old versions' option set: Select on each of the four old-version boxes turns it to the old
// version, whose face is his own (unlike the box's face before and every other face of the grid)
// and who stands on the pedestal; Select again turns the box back.
TEST(CensusScreens, OldVersionsFlipOnTheirBoxesWithTheirOwnFaceOnThePedestal) {
  Program game;
  game.set_drawing(true);
  ASSERT_TRUE(to_select(game, false, kModeNormal));
  f_classic.set(1);  // the option no page sets: its only preset
  for (u32 f = 0; f < 40; ++f) game.step(0);
  struct Case {
    u32 box;
    i16 normal, old;
  };
  for (const Case& c : {Case{6, 0, 36}, Case{4, 28, 35}, Case{11, 2, 34}, Case{16, 9, 33}}) {
    SCOPED_TRACE("box " + std::to_string(c.box));
    ASSERT_TRUE(walk_cursor(game, c.box));
    const std::vector<uint32_t> before = face_pixels(test::presented_picture(), c.box);
    tap(game, kSelect, 40);
    EXPECT_EQ(box2ochar_table.get(c.box), c.old);
    i16 shown = -1;
    for (const ObjectSeen& o : game.seen().objects)
      if (o.oid == 1) shown = o.ochar;
    EXPECT_EQ(shown, c.old);
    Picture shot;
    EXPECT_EQ(fighters_on_floor(game, 1, &shot), "");
    if (c.box == 6) shoot("select_old_version", shot);
    const std::vector<uint32_t> old_face = face_pixels(test::presented_picture(), c.box);
    EXPECT_GT(differ_count(before, old_face), 40u) << "the old version shows the box's face";
    for (u32 other = 0; other < 28; ++other) {
      if (other == c.box) continue;
      EXPECT_GT(differ_count(face_pixels(test::presented_picture(), other), old_face), 40u)
          << "like box " << other;
    }
    tap(game, kSelect, 40);
    EXPECT_EQ(box2ochar_table.get(c.box), c.normal);
    EXPECT_EQ(differ_count(before, face_pixels(test::presented_picture(), c.box)), 0u)
        << "the face turned back";
  }
}

// Start and Up on box 3 open the arena choice; Start and Up on box 0 walk the cursor at random to
// a pick, whose fighter stands on the pedestal. After the pick the arena's name stands apart from
// the arena picture, and Right changes it.
TEST(CensusScreens, RandomSelectAndTheArenaChoice) {
  Program game;
  game.set_drawing(true);
  ASSERT_TRUE(to_select(game, false, kModeNormal));
  for (u32 f = 0; f < 40; ++f) game.step(0);
  ASSERT_TRUE(walk_cursor(game, 3));
  tap(game, kStart | kUp);
  EXPECT_EQ(zone_sel_active.get(), 1);
  ASSERT_TRUE(walk_cursor(game, 0));
  tap(game, kStart | kUp, 0);
  // The walk: 8 to 11 steps 9 ticks apart, then the pick.
  auto box_now = [] {
    for (u32 p = active.get(); p; p = proc(p).plink)
      if (static_cast<u16>(proc(p).procid) == kCursorId &&
          code_name(proc(p).pwake).rfind("random_select", 0) == 0)
        return static_cast<i32>(pdata<CursorData>(p).box);
    return -1;
  };
  std::set<i32> visited;
  for (u32 f = 0; f < 300 && !f_selected.get(); ++f) {
    game.step(0);
    if (box_now() >= 0) visited.insert(box_now());
  }
  EXPECT_NE(f_selected.get(), 0) << "no pick";
  EXPECT_GE(visited.size(), 3u) << "the cursor hardly moved";
  for (u32 f = 0; f < 4; ++f) game.step(0);
  Picture shot;
  EXPECT_EQ(fighters_on_floor(game, 1, &shot), "");
  shoot("select_random", shot);
  // The arena choice: its picture, then its name.
  auto choice_shown = [] {
    bool image = false, name = false;
    for (u32 o = objlst2.get(); o; o = obj(o).olink) {
      image = image || static_cast<u16>(obj(o).oid) == kArenaImageId;
      name = name || static_cast<u16>(obj(o).oid) == kArenaNameId;
    }
    for (u32 o = objlst.get(); o; o = obj(o).olink)
      image = image || static_cast<u16>(obj(o).oid) == kArenaImageId;
    return image && name;
  };
  ASSERT_TRUE(press_until(
      game, 600, [] { return 0u; }, choice_shown))
      << "no arena choice";
  for (u32 f = 0; f < 4; ++f) game.step(0);
  const i16 arena = curback.get();
  for (u32 k = 0; k < 2; ++k) {
    std::vector<u32> name, image;
    for (const std::vector<ObjectSeen>* list : {&game.seen().objects, &game.seen().objects2})
      for (const ObjectSeen& o : *list) {
        if (static_cast<u16>(o.oid) == kArenaNameId) name.push_back(o.addr);
        if (static_cast<u16>(o.oid) == kArenaImageId) image.push_back(o.addr);
      }
    EXPECT_FALSE(image.empty()) << "no arena picture";
    std::vector<Box> ink;
    EXPECT_EQ(texts_apart(game, {name, image}, &ink), "") << "arena " << curback.get();
    if (k == 0) {
      shoot("arena_choice", test::presented_picture());
      tap(game, kRight, 4);
      EXPECT_NE(curback.get(), arena) << "Right changed the arena";
    }
  }
}

// The tournament: both players pick four entrants each, and the tree shown before the first
// match has its 15 rows (entrant digits and names, the undecided places' question marks) each
// apart from every other and on the screen.
TEST(CensusScreens, TournamentTreeRowsApart) {
  Program game;
  game.set_drawing(true);
  ASSERT_TRUE(to_select(game, true, kModeTournament));
  ASSERT_TRUE(press_until(
      game, 3000, [] { return kHighPunch | kHighPunch << 16; },
      [] { return waits_in("tournament_tree"); }))
      << "no tree";
  for (u32 f = 0; f < 30; ++f) game.step(0);
  // The rows' places: (x, y) of each.
  constexpr std::pair<i32, i32> kRows[15] = {
      {20, 32},  {20, 56},  {20, 80},   {20, 104},  {20, 128}, {20, 152},  {20, 176}, {20, 200},
      {108, 48}, {108, 96}, {108, 144}, {108, 192}, {196, 72}, {196, 168}, {240, 120}};
  std::vector<std::vector<u32>> rows(15);
  for (u32 head : {baklst1.get(), baklst2.get()})
    for (const ObjectSeen& o : list_seen(head)) {
      if (o.oflags2 & kInviso) continue;
      // The row of the rightmost column the object starts in, at its y or 3 above.
      int best = -1;
      for (int r = 0; r < 15; ++r) {
        const auto [x, y] = kRows[r];
        if (o.x < x - 14 || (o.y != y && o.y != y - 3)) continue;
        if (best < 0 || x > kRows[best].first) best = r;
      }
      if (best >= 0) rows[static_cast<size_t>(best)].push_back(o.addr);
    }
  for (size_t r = 0; r < rows.size(); ++r)
    EXPECT_FALSE(rows[r].empty()) << "row " << r << " has no text";
  shoot("tournament_tree", test::presented_picture());
  // The rows of the coming match blink every 10 ticks.
  EXPECT_EQ(texts_apart(game, rows, nullptr, 12), "");
}

// Tournament picks: player 1 walks to a box and picks its fighter with the high punch, held on,
// so the next pick's cursor, back on his first box, picks that box's fighter the tick it shows
// him. The fighter shown poses on his own ground, never on the ground of the one before.
TEST(CensusScreens, APickHeldOnPosesTheNextFighterOnHisGround) {
  Program game;
  game.set_drawing(true);
  ASSERT_TRUE(to_select(game, true, kModeTournament));
  for (u32 f = 0; f < 40; ++f) game.step(0);
  const SnapshotPtr grid = game.save();
  Table table;
  for (const u32 box : {1u, 4u, 6u, 9u, 13u, 20u}) {
    game.restore(grid);
    ASSERT_TRUE(walk_cursor(game, box)) << "box " << box;
    Watch w(game);
    w.hold(kHighPunch, 160);
    Table::Line l;
    l.name = "box " + std::to_string(box) + " then the first box";
    u32 poses = 0;
    for (const FrameSeen& f : w.frames())
      for (u32 r : f.entered[0]) poses += code_name(r) == "psel_victory_animation";
    if (poses < 2) l.started = std::to_string(poses) + " poses";
    l.ground = w.grounded();
    l.frames = w.count();
    table.add(l);
  }
  std::printf("%s", table.text("picks held on").c_str());
  for (const Table::Line* l : table.failed())
    ADD_FAILURE() << l->name << ": " << l->started << " | " << l->ground;
}

// The number the versus card shows under its label: its digit pictures in the second list, read
// left to right; -1 when it shows none.
int card_number(const FrameSeen& f) {
  namespace vc = content::versus;
  std::vector<std::pair<i32, int>> digits;
  for (const ObjectSeen& o : f.objects2)
    for (u32 d = 0; d < 10; ++d)
      if (o.oshape == vc::frame_ref(vc::kFirstDigit + d) && !(o.oflags2 & kInviso))
        digits.push_back({o.x, static_cast<int>(d)});
  if (digits.empty()) return -1;
  std::sort(digits.begin(), digits.end());
  int n = 0;
  for (const auto& [x, d] : digits) n = n * 10 + d;
  return n;
}

// A whole tournament of two players, player 1's entrant winning each match by real play (walking
// in, a high punch every 24 frames) against player 2's idle one: the versus card before each of
// the seven battles shows its number, 1 to 7, while the game's own battle count (which brings the
// hidden game at the hundredth) stays as fighter select left it and the arenas come in their
// order.
TEST(CensusScreens, TournamentCardsCountTheSevenBattles) {
  Program game;
  game.set_drawing(true);
  ASSERT_TRUE(to_select(game, true, kModeTournament));
  std::vector<int> cards, counts, arenas;
  bool shown = false;
  u32 f = 0;
  // Until the champion is known and the tree shows him.
  for (; f < 40000 && game.running() && !(twinners.get(6) && waits_in("tournament_tree")); ++f) {
    const FrameSeen& s = game.seen();
    if (s.gstate == kStateVersus) {
      const int n = card_number(s);
      if (n >= 0 && !shown) {
        cards.push_back(n);
        counts.push_back(battle_num.get());
        arenas.push_back(curback.get());
      }
      shown = shown || n >= 0;
    } else {
      shown = false;
    }
    u32 pads = 0;
    if (s.gstate == kStateFighterSelect) {
      pads = f % 2 == 0 ? (kHighPunch | kHighPunch << 16) : 0;
    } else if (s.gstate == kStateFighting && s.side[0].present && s.side[1].present) {
      const u32 toward = s.side[1].x >= s.side[0].x ? kRight : kLeft;
      const i32 apart = std::abs(s.side[1].x - s.side[0].x);
      pads = apart > 70 ? toward : f % 24 == 0 ? (toward | kHighPunch) : (f % 24 < 12 ? toward : 0);
    }
    game.step(pads);
  }
  ASSERT_TRUE(game.running()) << game.stop();
  EXPECT_NE(twinners.get(6), 0) << "no champion in " << f << " frames";
  EXPECT_EQ(cards, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(battle_num.get(), 1);
  EXPECT_EQ(arenas, (std::vector<int>{20, 21, 22, 23, 24, 25, 26}));
}

// Two players at their hundredth battle (the battle counter preset to 100 on fighter select, where
// the first battle counts 1): the hidden minigame
// comes before the round; its intro text lies on the screen with its lines apart, the formation's
// 44 aliens are drawn inside the view, and when its clock has run out the game goes on into the
// round with both players.
TEST(CensusScreens, MinigameAtTheHundredthBattleAndBackIntoTheRound) {
  Program game;
  game.set_drawing(true);
  ASSERT_TRUE(to_select(game, true, kModeNormal));
  battle_num.set(100);  // the only preset
  ASSERT_TRUE(press_until(
      game, 3000, [] { return kHighPunch | kHighPunch << 16; },
      [] { return gstate.get() == kStateHiddenGame; }))
      << "no minigame";
  for (u32 f = 0; f < 300; ++f) game.step(0);
  const std::vector<std::vector<u32>> intro = texts_by_row(game.seen(), 0x801, 0x801);
  EXPECT_GE(intro.size(), 4u) << "the intro's lines";
  Picture shot;
  drawn_box(
      game, [](const ObjectSeen&) { return false; }, &shot);
  shoot("minigame_intro", shot);
  EXPECT_EQ(texts_apart(game, intro), "");
  auto aliens = [&] {
    std::vector<u32> out;
    for (const ObjectSeen& o : game.seen().objects)
      if (static_cast<u16>(o.oid) == kMgAlienId) out.push_back(o.addr);
    return out;
  };
  ASSERT_TRUE(press_until(
      game, 1000, [] { return 0u; }, [&] { return aliens().size() == 44; }))
      << "no formation";
  for (u32 f = 0; f < 10; ++f) game.step(0);
  std::string outside;
  const FrameSeen at = game.seen();
  for (const ObjectSeen& o : at.objects)
    if (static_cast<u16>(o.oid) == kMgAlienId &&
        (o.left() < at.view_x || o.right() > at.view_x + kViewW || o.top() < at.view_y ||
         o.bottom() > at.view_y + kViewH))
      outside += " alien at " + std::to_string(o.x) + "," + std::to_string(o.y) + ";";
  EXPECT_EQ(outside, "");
  const std::vector<u32> formation = aliens();
  const Box drawn = drawn_box(
      game,
      [&](const ObjectSeen& o) {
        return std::find(formation.begin(), formation.end(), o.addr) != formation.end();
      },
      &shot);
  shoot("minigame", shot);
  EXPECT_GT(drawn.right - drawn.left, 150) << "the formation drawn: " << box_text(drawn);
  bool round = false;
  for (u32 f = 0; f < 8000 && game.running() && !round; ++f)
    round = game.step(0).gstate == kStateFighting && f_start.get();
  ASSERT_TRUE(game.running()) << game.stop();
  EXPECT_TRUE(round) << "no round after the minigame";
  EXPECT_EQ(p1_state.get(), 1);
  EXPECT_EQ(p2_state.get(), 1);
}

// Two players: player 1 beats player 2 in two rounds (player 2's bar preset low each round, the
// last hit by pads) while player 2's streak stands at 20 (preset): the streak beats the table's
// rows, so player 2 enters initials. The letter grid's 27 cells stand apart from each other and
// from the texts above and below; three presses of player 2's button enter "AAA", and the table
// then shows the new row first.
TEST(CensusScreens, StreakBeatingTheTableEntersInitialsAndHeadsTheTable) {
  Program game;
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, 5}, &why)) << why;
  for (u32 round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    ASSERT_TRUE(press_until(
        game, 3000, [] { return 0u; },
        [] {
          return gstate.get() == kStateFighting && f_start.get() && winner_status.get() == 0;
        }));
    for (u32 f = 0; f < 30; ++f) game.step(0);
    p2_wiar.set(20);       // preset: player 2's streak
    player(1).bar.set(2);  // preset: player 2 nearly beaten
    walk_in(game);
    bool won = false;
    for (u32 f = 0; f < 300 && !won; ++f) {
      game.step(f % 8 < 2 ? kHighPunch : 0);
      won = winner_status.get() == 1;
    }
    ASSERT_TRUE(won) << "player 1's punches did not end the round";
  }
  ASSERT_TRUE(press_until(
      game, 4000, [] { return 0u; },
      [] { return gstate.get() == kStateInitials && waits_in("initials"); }))
      << "no initials entry, gstate " << gstate.get();
  for (u32 f = 0; f < 20; ++f) game.step(0);
  std::vector<std::vector<u32>> texts;
  for (u16 cell = 0; cell < 27; ++cell) {
    std::vector<std::vector<u32>> one = texts_by_row(
        game.seen(), static_cast<u16>(kGridCellId + cell), static_cast<u16>(kGridCellId + cell));
    EXPECT_EQ(one.size(), 1u) << "cell " << cell;
    texts.insert(texts.end(), one.begin(), one.end());
  }
  // The texts above and below the grid: the printer's lines.
  const std::vector<std::vector<u32>> lines = texts_by_row(game.seen(), 0x801, 0x801);
  EXPECT_GE(lines.size(), 4u) << "two lines above, two below";
  texts.insert(texts.end(), lines.begin(), lines.end());
  Picture shot;
  drawn_box(
      game, [](const ObjectSeen&) { return false; }, &shot);
  shoot("initials", shot);
  EXPECT_EQ(texts_apart(game, texts), "");
  // "A" three times: the cursor starts on it and stays.
  for (u32 k = 0; k < 3; ++k) tap(game, kHighPunch << 16, 12);
  ASSERT_TRUE(press_until(
      game, 2000, [] { return 0u; }, [] { return waits_in("print_rankings"); }))
      << "no table";
  for (u32 f = 0; f < 60; ++f) game.step(0);
  shoot("streak_table", test::presented_picture());
  EXPECT_EQ(hstd_table.get(0), 0) << "initial 1";
  EXPECT_EQ(hstd_table.get(1), 0) << "initial 2";
  EXPECT_EQ(hstd_table.get(2), 0) << "initial 3";
  EXPECT_EQ(hstd_table.get(3) | hstd_table.get(4) << 8, 20) << "wins";
}

// The rows of white text inside `area`: each run of rows with ink, as (top, bottom).
std::vector<std::pair<int, int>> text_rows(const Picture& p, Box area) {
  std::vector<std::pair<int, int>> runs;
  for (int y = area.top; y <= area.bottom; ++y) {
    bool ink = false;
    for (int x = area.left; x <= area.right && !ink; ++x) {
      const uint32_t c = p.at(x, y);
      ink = (c >> 16 & 0xFF) >= 0xE0 && (c >> 8 & 0xFF) >= 0xE0 && (c & 0xFF) >= 0xE0;
    }
    if (ink && (runs.empty() || runs.back().second != y - 1))
      runs.push_back({y, y});
    else if (ink)
      runs.back().second = y;
  }
  return runs;
}

// A demonstration's fighters: inside the view, and on the floor whenever they wait in a stance.
std::string demo_faults(const FrameSeen& s, u32 f) {
  std::string faults;
  for (u32 side = 0; side < 2; ++side) {
    const SideSeen& h = s.side[side];
    const std::string at = " frame " + std::to_string(f) + " side " + std::to_string(side);
    if (h.x < s.view_x || h.x >= s.view_x + kViewW)
      faults += at + " out of view at x " + std::to_string(h.x) + ";";
    const std::string wake = routine_name(h.wake);
    const bool waits =
        wake.rfind("wait_for_start_loop", 0) == 0 || wake.rfind("stance_wait", 0) == 0;
    if (waits && h.y != s.ground_y - h.ground_offset)
      faults += at + " waits at y " + std::to_string(h.y) + " off the floor;";
  }
  return faults;
}

// One attract cycle without input: the story crawl's lines apart, the demonstration fighters in
// the view and standing on the floor whenever they wait in a stance, the biography's lines 12
// apart, and the cycle comes round to the crawl again.
TEST(CensusScreens, AttractCycleCrawlDemoBiographyAndRoundAgain) {
  Program game;
  game.set_drawing(true);
  std::string faults;
  u32 reloads = 0, demo_frames = 0, crawl_checks = 0, bio_checks = 0;
  bool demo_seen = false;
  for (u32 f = 0; f < 6000 && game.running() && reloads < 1; ++f) {
    const i16 before = game.seen().gstate;
    const FrameSeen& s = game.step(0);
    if (s.gstate == kStateAttractLoad && before != kStateAttractLoad) ++reloads;
    const bool bio = f_inversus.get() != 0;
    const bool demo =
        !bio && s.side[0].present && s.side[1].present && !(s.side[0].oflags2 & kInviso);
    if (demo) {
      demo_seen = true;
      ++demo_frames;
      faults += demo_faults(s, f);
    }
    if (f % 100 != 50) continue;
    const Picture p = test::presented_picture();
    if (!demo_seen && s.gstate == kStateAttract) {
      // The crawl: single lines of white text, never two run together.
      for (const auto& r : text_rows(p, {0, 0, 319, 239}))
        if (r.second - r.first + 1 > 10)
          faults += " crawl frame " + std::to_string(f) + " rows " + std::to_string(r.first) + "-" +
                    std::to_string(r.second) + " run together;";
      ++crawl_checks;
    }
    if (bio) {
      // The biography: lines 12 apart in the text column right of the portrait.
      const auto rows = text_rows(p, {90, 0, 319, 239});
      for (size_t k = 1; k < rows.size(); ++k)
        if (rows[k].first - rows[k - 1].first != 12)
          faults += " biography frame " + std::to_string(f) + " lines at " +
                    std::to_string(rows[k - 1].first) + " and " + std::to_string(rows[k].first) +
                    ";";
      if (rows.size() >= 2) ++bio_checks;
      if (bio_checks == 1) shoot("biography", p);
    }
  }
  ASSERT_TRUE(game.running()) << game.stop();
  EXPECT_EQ(reloads, 1u) << "the cycle came round again";
  EXPECT_GT(demo_frames, 300u);
  EXPECT_GE(crawl_checks, 5u);
  EXPECT_GE(bio_checks, 3u);
  EXPECT_EQ(faults, "");
}

// The treasure option: the treasure screen comes up at once; its strip of boxes lies on the
// screen, and its three lines of text stand apart below it.
TEST(CensusScreens, TreasureScreenBoxesOnScreenAndTextApart) {
  Program game(true);
  game.set_drawing(true);
  for (u32 f = 0; f < 200 && game.running(); ++f) game.step(0);
  ASSERT_TRUE(game.running()) << game.stop();
  const Picture p = test::presented_picture();
  shoot("treasure", p);
  const Box strip = test::ink_box(p, {0, 40, 319, 119}, [](uint32_t c) { return c != 0; });
  EXPECT_FALSE(strip.empty());
  EXPECT_TRUE(test::on_screen(strip)) << box_text(strip);
  EXPECT_GT(strip.right - strip.left, 150) << "a strip across the screen: " << box_text(strip);
  const auto rows = text_rows(p, {0, 120, 319, 239});
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& r : rows)
    EXPECT_LE(r.second - r.first + 1, 10) << "rows " << r.first << "-" << r.second;
  for (size_t k = 1; k < rows.size(); ++k)
    EXPECT_GT(rows[k].first, rows[k - 1].second + 1) << "line " << k;
}

// The treasure option's first box, the tournament's outcome: a portrait ending, then the cast
// roll, page by page every fighter drawn with his soles on the floor and inside the view, the
// page's rows of text apart from each other and from every fighter, on the screen; then the
// credits and game over, which passes the post-game code screen by on to attract mode.
TEST(CensusScreens, TreasureEndingCastRollPagesFightersDrawnOnTheFloor) {
  Program game(true);
  game.set_drawing(true);
  for (u32 f = 0; f < 200; ++f) game.step(0);
  game.step(kHighPunch);
  std::vector<u32> counts;
  std::string faults;
  std::vector<std::pair<u32, i16>> page;
  u32 page_frames = 0;
  bool over = false;
  for (u32 f = 0; f < 9000 && game.running() && !over; ++f) {
    const FrameSeen& s = game.step(0);
    over = s.gstate == kStateGameOver;
    if (f == 400) shoot("portrait_ending", test::presented_picture());
    std::vector<std::pair<u32, i16>> now;
    for (const ObjectSeen& o : s.objects)
      if ((o.oid == 1 || o.oid == 2) && o.ochar >= 0 && o.w > 0) now.push_back({o.addr, o.ochar});
    if (now != page) {
      page = now;
      page_frames = 0;
      continue;
    }
    if (page.empty() || ++page_frames != 10) continue;
    // The page's fighters have stood still for 10 frames: judge each on the picture.
    counts.push_back(static_cast<u32>(page.size()));
    const FrameSeen at = game.seen();
    // The page's rows of text: each apart from every other and on the screen.
    std::vector<Box> rows;
    const std::string texts = texts_apart(game, texts_by_row(at, 0x801, 0x801), &rows);
    if (!texts.empty()) faults += " page " + std::to_string(counts.size()) + ":" + texts;
    Picture shot;
    for (const auto& [object, ch] : page) {
      const u32 addr = object;  // a lambda takes a copy, not the binding
      const Box b = drawn_box(
          game, [addr](const ObjectSeen& o) { return o.addr == addr; }, &shot);
      const std::string who =
          " page " + std::to_string(counts.size()) + " fighter " + std::to_string(ch);
      if (b.empty())
        faults += who + " not drawn;";
      else if (std::abs(b.bottom - kCastFloor) > 2)
        faults += who + " soles at row " + std::to_string(b.bottom) + ";";
      for (const Box& row : rows)
        if (!test::apart(row, b))
          faults += who + " " + box_text(b) + " under the text " + box_text(row) + ";";
      for (const ObjectSeen& o : at.objects)
        if (o.addr == addr && (o.left() < at.view_x || o.right() > at.view_x + kViewW))
          faults += who + " out of view;";
    }
    if (counts.size() <= 2) shoot("cast_page_" + std::to_string(counts.size()), shot);
  }
  ASSERT_TRUE(game.running()) << game.stop();
  EXPECT_TRUE(over) << "the road reaches game over";
  EXPECT_EQ(counts, (std::vector<u32>{4, 3, 4, 3, 3, 3, 2, 2, 2, 3, 3}));
  EXPECT_EQ(faults, "");
  // Game over passes the post-game code screen by, on to attract mode.
  bool code_screen = false, attract = false;
  for (u32 f = 0; f < 2000 && game.running() && !attract; ++f) {
    const FrameSeen& s = game.step(0);
    code_screen = code_screen || s.gstate == 0x13 || waits_in("enter_uzk");
    attract = s.gstate == kStateAttract;
  }
  EXPECT_FALSE(code_screen) << "the code screen came";
  EXPECT_TRUE(attract) << "no attract mode after game over";
}

// The treasure option's first box with the winner preset to each character with a portrait
// ending: the ladder's backdrop behind the portrait (as on the options screen, which builds the
// same backdrop), the portrait resting where the slide leaves it (44 pixels short of the versus
// screen's rest x 88), and the ending's lines 18 pixels apart.
TEST(CensusScreens, PortraitEndingsOnTheLadderBackdropWithLines18Apart) {
  Picture backdrop;
  {
    Program options;
    options.set_drawing(true);
    ASSERT_TRUE(press_until(
        options, 3000,
        [] {
          if (p1_state.get() == 0) return kStart;
          if (gstate.get() != kStateModeSelect || f_selected.get()) return 0u;
          return f_qenmode.get() < 3 ? kRight : kHighKick;
        },
        [] { return opt_page.get() == kPageNone && waits_in("options_screen"); }));
    for (u32 f = 0; f < 30; ++f) options.step(0);
    backdrop = test::presented_picture();
  }
  Program game(true);
  game.set_drawing(true);
  for (u32 f = 0; f < 200; ++f) game.step(0);
  const SnapshotPtr treasure = game.save();
  size_t paired = 0;
  for (const i16 winner : {17, 20, 21, 22, 23, 26, 29, 31}) {
    SCOPED_TRACE("winner " + std::to_string(winner));
    game.restore(treasure);
    // The only preset: the tournament's winner.
    p1_char.set(winner);
    winner_status.set(1);
    game.step(kHighPunch);
    // Two lines risen onto the screen.
    auto lines = [&] {
      std::vector<i32> ys;
      for (const ObjectSeen& o : game.seen().objects2)
        if (static_cast<u16>(o.oid) == 0x801 && o.y < 232 &&
            std::find(ys.begin(), ys.end(), o.y) == ys.end())
          ys.push_back(o.y);
      for (const ObjectSeen& o : game.seen().objects)
        if (static_cast<u16>(o.oid) == 0x801 && o.y < 232 &&
            std::find(ys.begin(), ys.end(), o.y) == ys.end())
          ys.push_back(o.y);
      std::sort(ys.begin(), ys.end());
      return ys;
    };
    // The ending's text starts once the portrait rests (the removal of risen lines runs).
    for (u32 f = 0; f < 1200 && game.running() && !waits_in("death_to_words"); ++f) game.step(0);
    // The first page's lines risen 40 pixels (a page of one or two lines holds long before the
    // next page comes).
    for (u32 f = 0; f < 1200 && game.running() && (lines().empty() || lines().front() > 190); ++f)
      game.step(0);
    ASSERT_TRUE(game.running()) << game.stop();
    const std::vector<i32> ys = lines();
    ASSERT_FALSE(ys.empty()) << "no ending lines";
    for (size_t k = 1; k < ys.size(); ++k)
      EXPECT_EQ(ys[k] - ys[k - 1], 18) << "lines at " << ys[k - 1] << " and " << ys[k];
    paired += ys.size() - 1;
    // The portrait, moved to a background list once it rests.
    std::vector<i32> xs;
    for (u32 o = baklst3.get(), n = 0; o && is_obj(o) && n < kObjCount; o = obj(o).olink, ++n)
      if (obj(o).oid == 1) xs.push_back(obj_x(obj(o)));
    EXPECT_EQ(xs, std::vector<i32>{44}) << "the portrait's parts";
    const Picture p = test::presented_picture();
    if (winner == 17) shoot("portrait_ending", p);
    // Above the towers, right of the portrait and the lines: only the backdrop shows.
    const Box sky = test::changed_box(p, backdrop, {200, 0, 319, 9});
    EXPECT_TRUE(sky.empty()) << "not the ladder's backdrop at " << box_text(sky);
  }
  EXPECT_GE(paired, 8u) << "pairs of lines judged";
}

// A one-player game whose ladder stands at its last opponent, the final boss (preset once the
// ladder is chosen),
// won by player 1 in two rounds (the opponent's bar preset low each round and player 1's kept
// full, attacks pressed by pads until a hit or the clock ends the round):
// the final boss's death scene steps between the burning city and the pit, and the victory texts
// stop at rows 56, 104, 128 and 144, apart from each other.
TEST(CensusScreens, LastLadderOpponentBeatenEndsInTheBossDeathSceneWithItsTextsApart) {
  Program game;
  game.set_drawing(true);
  std::string why;
  // The preset: once the ladder is chosen, its position on its last entry (the one before its end).
  bool preset = false;
  ASSERT_TRUE(enter_fight(game, {3, -1}, &why, [&](const FrameSeen&) {
    if (preset || !map_start.get()) return;
    i16 last = 0;
    while (static_cast<i16>(rd16(map_start.get() + 2 * static_cast<u32>(last + 1))) != kLadderEnd)
      ++last;
    map_position.set(last);
    preset = true;
  })) << why;
  ASSERT_TRUE(preset) << "no ladder";
  EXPECT_EQ(game.seen().side[1].ochar, 25) << "the final boss";
  for (u32 round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    ASSERT_TRUE(press_until(
        game, 3000, [] { return 0u; },
        [] { return gstate.get() == kStateFighting && f_start.get() && winner_status.get() == 0; }))
        << "no round";
    for (u32 f = 0; f < 30; ++f) game.step(0);
    player(1).bar.set(2);  // preset: the opponent nearly beaten
    bool won = false;
    // Towards him, an attack every eighth frame: a punch, a low kick, a crouching punch, a kick.
    const u32 attacks[4] = {kHighPunch, kLowKick, kDown | kLowPunch, kHighKick};
    // A round the computer dodges to its end is won on time (his bar is the lower).
    for (u32 f = 0; f < 5000 && !won; ++f) {
      const FrameSeen& now = game.seen();
      const u32 towards = now.side[1].x > now.side[0].x ? kRight : kLeft;
      // Player 1's bar kept full: the computer at the ladder's top outfights these presses.
      if (winner_status.get() == 0) player(0).bar.set(166);
      game.step(f % 8 < 2 ? attacks[f / 8 % 4] : towards);
      won = winner_status.get() == 1 || winner_status.get() == 3;  // 3: the match decided
    }
    ASSERT_TRUE(won) << "player 1's punches did not end the round";
  }
  ASSERT_TRUE(press_until(
      game, 2000, [] { return 0u; }, [] { return gstate.get() == kStateGameOver; }))
      << "no death scene";
  // The scene: city and pit in turn, then the texts.
  u32 steps = 0;
  std::string at;
  bool risen = false;
  for (u32 f = 0; f < 4000 && game.running() && !risen; ++f) {
    game.step(0);
    // The pit shows the boss (character 25) re-made; the city does not.
    bool boss = false;
    for (const ObjectSeen& o : game.seen().objects) boss = boss || o.ochar == 25;
    const std::string now = boss ? "pit" : "city";
    if (now != at) ++steps, at = now;
    std::vector<i32> ys;
    for (const ObjectSeen& o : game.seen().objects)
      if (static_cast<u16>(o.oid) == 0x801 && std::find(ys.begin(), ys.end(), o.y) == ys.end())
        ys.push_back(o.y);
    std::sort(ys.begin(), ys.end());
    risen = ys == std::vector<i32>{56, 104, 128, 144};
  }
  ASSERT_TRUE(game.running()) << game.stop();
  EXPECT_EQ(steps, 18u) << "the scene's steps between city and pit";
  ASSERT_TRUE(risen) << "the texts never stood at 56, 104, 128 and 144";
  for (u32 f = 0; f < 4; ++f) game.step(0);
  const std::vector<std::vector<u32>> texts = texts_by_row(game.seen(), 0x801, 0x801);
  EXPECT_EQ(texts.size(), 4u);
  Picture shot;
  drawn_box(
      game, [](const ObjectSeen&) { return false; }, &shot);
  shoot("boss_death_texts", shot);
  EXPECT_EQ(texts_apart(game, texts), "");
}

// The treasure option's sixth box, the first Grimtide demonstration: its title card's lines apart
// on the screen, then the demonstration's fighters in the view and on the floor when they wait
// for its 2,432 ticks of scenes, and the road goes on to the cast roll and game over.
TEST(CensusScreens, TreasureGrimtideDemonstrationCardAndFighters) {
  Program game(true);
  game.set_drawing(true);
  for (u32 f = 0; f < 200; ++f) game.step(0);
  for (u32 k = 0; k < 5; ++k) {
    game.step(kRight);
    for (u32 f = 0; f < 19; ++f) game.step(0);
  }
  game.step(kHighPunch);
  std::string faults;
  bool card = false, over = false;
  u32 demo_frames = 0;
  u16 first_tick = 0, last_tick = 0;
  for (u32 f = 0; f < 12000 && game.running() && !over; ++f) {
    const FrameSeen& s = game.step(0);
    over = s.gstate == kStateGameOver;
    if (!card && f % 10 == 0) {
      const Picture p = test::presented_picture();
      const auto rows = text_rows(p, {0, 0, 319, 239});
      // The treasure screen's rings (top left) gone, text on black.
      const Box ring = test::ink_box(p, {10, 10, 60, 60}, [](uint32_t c) { return c != 0; });
      if (rows.size() >= 4 && ring.empty()) {
        // The card: its lines, each one row of text, with blank rows between.
        card = true;
        shoot("demonstration_card", p);
        for (const auto& r : rows)
          if (r.second - r.first + 1 > 10)
            faults += " card rows " + std::to_string(r.first) + "-" + std::to_string(r.second) +
                      " run together;";
      }
    }
    if (s.side[0].present && s.side[1].present && !(s.side[0].oflags2 & kInviso) &&
        f_inversus.get() == 0 && s.gstate != kStateGameOver) {
      ++demo_frames;
      faults += demo_faults(s, f);
      if (!first_tick) first_tick = s.tick;
      last_tick = s.tick;
    }
  }
  ASSERT_TRUE(game.running()) << game.stop();
  EXPECT_TRUE(card) << "no title card";
  // Eight scenes: six of 320 ticks and two of 256, one after the other.
  EXPECT_EQ(demo_frames, 2432u);
  EXPECT_EQ(static_cast<u16>(last_tick - first_tick + 1), 2432u);
  EXPECT_TRUE(over) << "the road reaches game over";
  EXPECT_EQ(faults, "");
}

// The screen row of the arena's floor line: its ground as the renderer maps world rows.
i32 floor_row(const FrameSeen& s) {
  ObjectSeen line;
  line.y = s.ground_y;
  return line.on_screen(s.view_x, s.view_y).top;
}

// The end of a round decided for fighter `winner`: the winner strikes his victory pose and the
// loser goes down (collapses, or stays down from the last blow), until both stay parked; then the
// loser lies, each one's lowest drawn row is on the floor line, and every object of either stayed
// in the view. Answers "" or what was seen.
// `entered`, if given, gets the routines the loser's processes entered on the way.
std::string round_end_faults(Program& game, u32 winner, const std::string& shot,
                             std::set<std::string>* entered = nullptr) {
  Watch w(game);
  bool parked = false;
  for (u32 f = 0; f < 900 && game.running() && !parked; ++f) {
    w.hold(0, 1);
    parked = true;
    for (u32 side = 0; side < 2; ++side)
      parked = parked && routine_name(w.last().side[side].wake).rfind("wait_forever", 0) == 0;
  }
  std::string faults = w.no_lockup();
  const u32 loser = 1 - winner;
  if (entered)
    for (const FrameSeen& f : w.frames())
      for (u32 a : f.entered[loser]) entered->insert(routine_name(a));
  if (!parked)
    faults += " not parked: winner in " + routine_name(w.last().side[winner].wake) + ", loser in " +
              routine_name(w.last().side[loser].wake) + ";";
  if (!w.entered(winner, "victory_animation").empty()) faults += " no victory pose;";
  for (u32 f = 0; f < 4; ++f) game.step(0);
  const FrameSeen at = game.seen();
  Picture picture;
  for (u32 side = 0; side < 2; ++side) {
    const u32 addr = at.side[side].obj;
    const Box b = drawn_box(
        game, [addr](const ObjectSeen& o) { return o.addr == addr; }, &picture);
    // The frame drawn is the one after the frame measured: the camera may still be settling.
    const i32 floor = floor_row(game.seen());
    const std::string who = side == winner ? " winner" : " loser";
    if (b.empty()) faults += who + " not drawn;";
    // The loser lies: a collapse, or the last blow's knockdown he stays down from.
    else if (side == loser && b.bottom - b.top >= b.right - b.left)
      faults += " loser upright " + box_text(b) + ";";
    else if (std::abs(b.bottom - floor) > 2)
      faults += who + " drawn " + box_text(b) + ", floor row " + std::to_string(floor) + ";";
    faults += w.in_view(side).empty() ? "" : who + ": " + w.in_view(side) + ";";
  }
  shoot(shot, picture);
  return faults;
}

// A one-player game: player 1 wins the first round (the computer's bar preset low, the last hit by
// pads) and loses the second standing idle. After each, the winner's victory pose and the loser's
// collapse rest on the arena's floor inside the view, and the next round starts.
TEST(CensusScreens, RoundWonAndRoundLostPoseAndCollapseOnTheFloorThenTheNextRound) {
  Program game;
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, -1}, &why)) << why;
  struct Case {
    const char* name;
    u32 winner;
  };
  const Case cases[] = {{"round won", 0}, {"round lost", 1}};
  i16 round = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(press_until(
        game, 3000, [] { return 0u; },
        [&] {
          return gstate.get() == kStateFighting && f_start.get() && winner_status.get() == 0 &&
                 round_num.get() == round;
        }))
        << "round " << round << " did not start";
    if (c.winner == 0) {
      for (u32 f = 0; f < 30; ++f) game.step(0);
      player(1).bar.set(2);  // preset: the computer nearly beaten
      walk_in(game);
      for (u32 f = 0; f < 600 && winner_status.get() == 0; ++f)
        game.step(f % 8 < 2 ? kHighPunch : 0);
    } else {
      for (u32 f = 0; f < 8000 && game.running() && winner_status.get() == 0; ++f) game.step(0);
    }
    ASSERT_EQ(winner_status.get(), static_cast<i16>(c.winner + 1)) << "the round's winner";
    EXPECT_EQ(
        round_end_faults(game, c.winner, std::string("round_end_") + (c.winner ? "lost" : "won")),
        "");
    ++round;
  }
  EXPECT_TRUE(press_until(
      game, 3000, [] { return 0u; },
      [] { return gstate.get() == kStateFighting && f_start.get() && round_num.get() == 3; }))
      << "no third round";
}

// A one-player game whose first round ends on a sweep (the computer's bar preset to 1): the loser,
// knocked down by the last blow, stays down where he fell, parked, never getting up or collapsing
// again; the winner strikes his pose, both on the floor in the view; then the next round starts.
TEST(CensusScreens, ALoserSweptByTheLastBlowStaysDownThenTheNextRound) {
  Program game;
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, -1}, &why)) << why;
  ASSERT_TRUE(press_until(
      game, 3000, [] { return 0u; },
      [] { return gstate.get() == kStateFighting && f_start.get() && round_num.get() == 1; }))
      << "round 1 did not start";
  for (u32 f = 0; f < 30; ++f) game.step(0);
  player(1).bar.set(1);
  walk_in(game);
  Watch w(game);
  // Away and low kick, again every 40 frames until the round is decided.
  for (u32 f = 0; f < 600 && game.running() && winner_status.get() == 0; ++f) {
    const bool right = w.last().side[1].x > w.last().side[0].x;
    const u32 away = right ? kLeft : kRight;
    w.hold(f % 40 < 2 ? away | kLowKick : 0, 1);
  }
  ASSERT_EQ(winner_status.get(), 1) << "the round's winner";
  EXPECT_EQ(w.entered(1, "r_swept"), "") << "the last blow";
  std::set<std::string> entered;
  EXPECT_EQ(round_end_faults(game, 0, "round_end_swept", &entered), "");
  EXPECT_EQ(entered.count("collapse_on_ground"), 0u) << "the loser collapsed again";
  EXPECT_TRUE(press_until(
      game, 3000, [] { return 0u; },
      [] { return gstate.get() == kStateFighting && f_start.get() && round_num.get() == 2; }))
      << "no second round";
}

// What a treasure road showed, in order, each once: "name" (the chosen treasure's name under the
// boxes), "card" (lines of text on black), "fight N" (the first round, against character N),
// "demo" (a demonstration's two fighters), "cast" (the cast roll, where every road's closing
// sequence starts), "over" (game over), "attract"; with the frame each came at.
struct Road {
  std::vector<std::string> steps;
  std::vector<u32> at;
  bool add(const std::string& s, u32 frame) {
    if (std::find(steps.begin(), steps.end(), s) != steps.end()) return false;
    steps.push_back(s);
    at.push_back(frame);
    return true;
  }
  bool has(const std::string& s) const {
    return std::find(steps.begin(), steps.end(), s) != steps.end();
  }
  std::string text(bool frames = false) const {
    std::string t;
    for (size_t k = 0; k < steps.size(); ++k)
      t += (k ? "," : "") + steps[k] + (frames ? " @" + std::to_string(at[k]) : "");
    return t;
  }
};

// Text on a black top in the picture presented: the chosen treasure's name under the boxes, then
// a card (the boxes' rings gone), added to `road` at frame `f`; a card shot as `shot` if named.
void name_or_card(Road& road, u32 f, const std::string& shot) {
  const Picture p = test::presented_picture();
  if (road.steps.empty() && !text_rows(p, {0, 150, 319, 160}).empty()) road.add("name", f);
  const Box ring = test::ink_box(p, {10, 10, 60, 60}, [](uint32_t px) { return px != 0; });
  if (road.steps.size() == 1 && ring.empty() && text_rows(p, {0, 0, 319, 239}).size() >= 3)
    if (road.add("card", f) && !shot.empty()) shoot(shot, p);
}

// A treasure box's index and the road it should show (Road::text()).
struct TreasureRoad {
  u32 choice;
  const char* road;
};

// From the treasure screen's frame `screen`, box `choice` chosen by Right presses and a punch.
void choose_treasure(Program& game, const SnapshotPtr& screen, u32 choice) {
  game.restore(screen);
  for (u32 k = 0; k < choice; ++k) tap(game, kRight, 12);
  EXPECT_EQ(pdata<TreasureData>(game_process()).choice, static_cast<i16>(choice))
      << "the box chosen";
  game.step(kHighPunch);
}

// Every object of both lists hidden for a frame: the picture the backdrop alone leaves.
Picture backdrop_alone(Program& game) {
  const SnapshotPtr at = game.save();
  for (const std::vector<ObjectSeen>* list : {&game.seen().objects, &game.seen().objects2})
    for (const ObjectSeen& o : *list) obj(o.addr).oflags2 = obj(o.addr).oflags2 | kInviso;
  game.step(0);
  const Picture bare = test::presented_picture();
  game.restore(at);
  return bare;
}

// The treasure option: the treasure screen's twelve boxes drawn inside the strip and apart, on
// black (the screen has no backdrop); then, each from that saved frame, every box chosen by Right
// presses and a punch: its name shows, and its road's first screens pass within a frame budget
// (the ending, a card, a fight the idle player loses, a demonstration) as far as the step its row
// names. One battle road goes on through the closing sequence to game over and attract mode.
TEST(CensusScreens, TreasureEveryChoiceBoxesApartOnBlackAndEachRoadOnItsWay) {
  Program game(true);
  game.set_drawing(true);
  for (u32 f = 0; f < 200 && game.running(); ++f) game.step(0);
  ASSERT_TRUE(game.running()) << game.stop();
  const SnapshotPtr screen = game.save();
  // The boxes in index order, as the screen keeps them.
  std::vector<u32> boxes;
  for (u32 k = 0; k < 12; ++k) {
    const u32 b = pdata<TreasureData>(game_process()).boxes[k];
    if (b && is_obj(b) && static_cast<u16>(obj(b).oid) == 0x5A5) boxes.push_back(b);
  }
  EXPECT_EQ(boxes.size(), 12u) << "the boxes";
  // The strip: the two halves of the frame behind the boxes.
  std::vector<u32> halves;
  for (const std::vector<ObjectSeen>* list : {&game.seen().objects, &game.seen().objects2})
    for (const ObjectSeen& o : *list)
      if (o.y == 89 && (o.oflags & kScreenRel || o.oflags2 & kNoScroll)) halves.push_back(o.addr);
  EXPECT_EQ(halves.size(), 2u) << "the frame's halves";
  const Box strip = drawn_box(game, [&](const ObjectSeen& o) {
    return std::find(halves.begin(), halves.end(), o.addr) != halves.end();
  });
  Picture shot;
  std::vector<Box> drawn;
  for (size_t k = 0; k < boxes.size(); ++k) {
    const u32 addr = boxes[k];
    Box b;
    // The chosen box blinks away for 6 ticks of every 12.
    for (u32 t = 0; t < 14 && b.empty(); ++t)
      b = drawn_box(
          game, [addr](const ObjectSeen& o) { return o.addr == addr; }, &shot);
    EXPECT_TRUE(!b.empty() && test::on_screen(b)) << "box " << k << " drawn " << box_text(b);
    // Each box inside the strip, apart from the one before it.
    EXPECT_TRUE(b.left >= strip.left && b.right <= strip.right && b.top >= strip.top &&
                b.bottom <= strip.bottom)
        << "box " << k << " " << box_text(b) << " outside the strip " << box_text(strip);
    if (k > 0) {
      EXPECT_TRUE(test::apart(drawn.back(), b)) << "boxes " << k - 1 << " and " << k << ": "
                                                << box_text(drawn.back()) << ", " << box_text(b);
    }
    drawn.push_back(b);
  }
  shoot("treasure_boxes", shot);
  const Picture bare = backdrop_alone(game);
  const Box lit = test::ink_box(bare, {0, 0, 319, 239}, [](uint32_t c) { return c != 0; });
  EXPECT_TRUE(lit.empty()) << "backdrop drawn at " << box_text(lit);
  EXPECT_TRUE(text_rows(test::presented_picture(), {0, 150, 319, 160}).empty())
      << "a name before the choice";
  // Each road is followed to the step named last: to attract mode for the Rarazerad battle; to the
  // cast roll for the other battles and the ending (the closing sequence from there on is the
  // Rarazerad road's, and the ending's in the cast-roll test); to the first demonstration for the
  // demonstrations (the first one runs to game over in the demonstration test).
  const TreasureRoad cases[] = {
      {0, "name,cast"},           {1, "name,card,fight 27,cast,over,attract"},
      {2, "name,fight 36,cast"},  {3, "name,fight 34,cast"},
      {4, "name,card,demo"},      {5, "name,card,demo"},
      {6, "name,card,demo"},      {7, "name,card,demo"},
      {8, "name,fight 17,cast"},  {9, "name,fight 32,cast"},
      {10, "name,fight 23,cast"}, {11, "name,card,demo"},
  };
  constexpr u32 kBudget = 12000;
  for (const TreasureRoad& c : cases) {
    if (!test::table_row_runs(c.choice)) continue;
    SCOPED_TRACE("treasure " + std::to_string(c.choice));
    choose_treasure(game, screen, c.choice);
    const std::vector<std::string> wanted = split_commas(c.road);
    Road road;
    bool fought = false;
    u32 f = 0;
    for (; f < kBudget && game.running() && !road.has(wanted.back()); ++f) {
      const FrameSeen& s = game.step(0);
      const bool over = road.has("over") || s.gstate == kStateGameOver;
      if (over) road.add("over", f);
      if (over && s.gstate == kStateAttract) road.add("attract", f);
      if (over) continue;
      if (waits_in("vz3_cast_o_characters")) road.add("cast", f);
      if (road.has("cast")) continue;
      if (s.gstate == kStateFighting && f_start.get() && !fought) {
        fought = true;
        road.add("fight " + std::to_string(p2_char.get()), f);
      }
      // The demonstrations run in the bonus state, as the battles between their rounds do.
      if (!fought && s.gstate == kTourState && s.side[0].present && s.side[1].present &&
          !(s.side[0].oflags2 & kInviso))
        road.add("demo", f);
      if (f % 8 != 0 || road.steps.size() > 1) continue;
      name_or_card(road, f, "treasure_card_" + std::to_string(c.choice));
    }
    ASSERT_TRUE(game.running()) << game.stop();
    std::printf("treasure %u: %s\n", c.choice, road.text(true).c_str());
    EXPECT_EQ(road.text(), c.road);
  }
}

// Tournaments played to their end by pads, each as far as its treasure screen: player 1's side
// wins the final in one (frame 29,743), player 2's in the other (frame 29,330). The final's winner
// alone plays on: his Right presses move the box and his punch chooses, which leaves the screen
// for the treasure's road; the other player's presses move nothing and choose nothing.
TEST(CensusScreens, TheTournamentsChampionAloneChoosesHisTreasure) {
  struct Case {
    const char* file;
    u32 champion;  // the side that won the final
  } cases[] = {{"tournament_won_by_p1.pads", 0}, {"tournament_won_by_p2.pads", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    app::Recording rec;
    std::string error;
    ASSERT_TRUE(
        app::load_recording(std::string(VZ_CENSUS_RECORDINGS_DIR) + "/" + c.file, rec, error))
        << error;
    ASSERT_EQ(rec.seed_a, 0x1A8C2D9Du);
    ASSERT_EQ(rec.seed_b, 0xE5738126u);
    ASSERT_EQ(rec.b1Butt + rec.treasure + rec.network, 0u);
    Program game;
    // The first pad word is the power-on frame's, which the program has run. The recording's
    // pads stop as the screen is set up, before it reads the sticks.
    std::size_t at = 1;
    for (; at < rec.pads.size() && game.running() && !waits_in("display_zipped_pic"); ++at)
      game.step(rec.pads[at]);
    for (u32 f = 0; f < 20 && game.running() && !waits_in("treasure_blink"); ++f) game.step(0);
    ASSERT_TRUE(game.running()) << game.stop();
    ASSERT_TRUE(waits_in("treasure_blink")) << "no treasure screen within the recording";
    std::printf("%s: the treasure screen from pad %zu\n", c.file, at);
    EXPECT_EQ(mode_of_play.get(), kModeTournament);
    EXPECT_EQ(p1_state.get(), c.champion == 0 ? 1 : 0);
    EXPECT_EQ(p2_state.get(), c.champion == 0 ? 0 : 1);
    const SnapshotPtr screen = game.save();
    for (const u32 side : {1 - c.champion, c.champion}) {
      SCOPED_TRACE("side " + std::to_string(side));
      game.restore(screen);
      tap(game, for_side(side, kRight));
      tap(game, for_side(side, kRight));
      const i16 moved = pdata<TreasureData>(game_process()).choice;
      tap(game, for_side(side, kHighPunch), 100);
      const bool left = !waits_in("display_zipped_pic") && !waits_in("treasure_blink");
      if (side == c.champion) {
        EXPECT_EQ(moved, 2);
        EXPECT_TRUE(left) << "the champion's punch chose nothing";
      } else {
        EXPECT_EQ(moved, 0);
        EXPECT_FALSE(left) << "the other player chose";
      }
    }
  }
}

// Each battle reward won: its box chosen by Right presses and a punch, the computer's bar held
// at 1 and the player's at 100 or more (an endurance battle's next opponent too) and the rounds
// won by pads (walking in, punch and kick by turns). A won reward battle closes as a lost one does: the
// cast roll follows, never the final boss's death, never the treasure screen again.
TEST(CensusScreens, TreasureBattlesWonGoOnToTheCastRoll) {
  Program game(true);
  game.set_drawing(true);
  for (u32 f = 0; f < 200 && game.running(); ++f) game.step(0);
  ASSERT_TRUE(game.running()) << game.stop();
  const SnapshotPtr screen = game.save();
  const TreasureRoad cases[] = {
      {1, "name,card,fight 27,won,cast"}, {2, "name,fight 36,won,cast"},
      {3, "name,fight 34,won,cast"},      {8, "name,fight 17,won,cast"},
      {9, "name,fight 32,won,cast"},      {10, "name,fight 23,won,cast"},
  };
  const u32 boss_death = routine("vetra_orrug_death_fx");
  ASSERT_NE(boss_death, 0u);
  constexpr u32 kBudget = 20000;
  for (const TreasureRoad& c : cases) {
    if (!test::table_row_runs(c.choice)) continue;
    SCOPED_TRACE("treasure " + std::to_string(c.choice));
    choose_treasure(game, screen, c.choice);
    Road road;
    u32 pads = 0;
    bool fought = false;
    for (u32 f = 0; f < kBudget && game.running() && !road.has("cast"); ++f) {
      const FrameSeen& s = game.step(pads);
      pads = 0;
      if (std::find(s.entered_any.begin(), s.entered_any.end(), boss_death) != s.entered_any.end())
        road.add("boss death", f);
      if (waits_in("vz3_cast_o_characters")) road.add("cast", f);
      if (fought && waits_in("treasure_blink")) road.add("treasure again", f);
      if (p1_matchw.get() == 2) road.add("won", f);
      if (std::getenv("VZ_CENSUS_DEBUG") && f % 50 == 0)
        std::printf("  [%u] gs %d ws %d bars %d %d matchw %d %d states %d %d x %d %d\n", f,
                    s.gstate, s.winner_status, s.side[0].bar, s.side[1].bar, p1_matchw.get(),
                    p2_matchw.get(), p1_state.get(), p2_state.get(), s.side[0].x, s.side[1].x);
      if (s.gstate == kStateFighting && f_start.get() && !fought) {
        fought = true;
        road.add("fight " + std::to_string(p2_char.get()), f);
      }
      if (f % 8 == 0 && !fought && road.steps.size() <= 1) name_or_card(road, f, "");
      if (s.gstate != kStateFighting || !f_start.get() || s.winner_status != 0) continue;
      if (player(1).bar.get() > 1) player(1).bar.set(1);
      if (player(0).bar.get() < 100) player(0).bar.set(100);
      const u32 toward = s.side[1].x >= s.side[0].x ? kRight : kLeft;
      pads = std::abs(s.side[1].x - s.side[0].x) > 70 ? toward
             : f % 24 == 0                            ? kHighPunch
             : f % 24 == 12                           ? kLowKick
                                                      : 0;
    }
    ASSERT_TRUE(game.running()) << game.stop();
    std::printf("treasure %u won: %s\n", c.choice, road.text(true).c_str());
    EXPECT_EQ(road.text(), c.road);
  }
}

// The combo counter of the fighter with object id `side` (2: player 2), for `hits` hits and
// `damage` percent, as his combo's end starts it; with the finish caption effect `caption` first.
void start_combo_counter(u32 side, u32 hits, u32 damage, u32 caption = 0) {
  const RegisterFile saved = regs_save();
  rA13 = p1_proc.get();
  rA8 = side == 2 ? p2_obj.get() : p1_obj.get();
  if (caption) create_fx(caption);
  create_fx(13);  // the combo counter
  if (rA0) proc(rA0).pa11 = hits, proc(rA0).pa10 = damage;
  regs_load(saved);
}

// The round decided by a combo: the finish caption grows at the screen's middle while the combo
// counter slides in, from the right edge for player 1's combo, from the left for player 2's. Once
// both lines stand, the caption, the hits line and the damage line lie apart and inside the screen.
TEST(CensusScreens, FinishCaptionAndComboCounterApartInsideTheScreen) {
  struct Case {
    const char* name;
    u32 caption;  // the effect: 0x11 for most losers, 0x12 for the women
    u32 side;     // the fighter whose combo ended (his object id: 2 for player 2)
    u32 hits, damage;
  };
  const Case cases[] = {{"player 1's combo", 0x11, 1, 4, 38},
                        {"player 2's combo", 0x11, 2, 12, 100},
                        {"player 1's combo, a woman beaten", 0x12, 1, 23, 7},
                        {"player 2's combo, a woman beaten", 0x12, 2, 2, 61}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program game;
    game.set_drawing(true);
    std::string why;
    ASSERT_TRUE(enter_fight(game, {3, 16}, &why)) << why;
    walk_in(game);
    start_combo_counter(c.side, c.hits, c.damage, c.caption);
    // Both lines in place: the damage line starts 10 ticks after the hits line and slides 23.
    for (u32 f = 0; f < 36; ++f) game.step(0);
    std::vector<u32> caption, hits, damage;
    for (const std::vector<ObjectSeen>* list : {&game.seen().objects, &game.seen().objects2})
      for (const ObjectSeen& o : *list) {
        if (o.oid == kTitleWordId) caption.push_back(o.addr);
        if (o.oid == kComboId) (o.y == 72 ? hits : damage).push_back(o.addr);
      }
    ASSERT_FALSE(caption.empty());
    ASSERT_EQ(hits.size(), c.hits > 9 ? 3u : 2u);
    ASSERT_EQ(damage.size(), c.damage > 9 ? 3u : 2u);
    std::vector<Box> ink;
    EXPECT_EQ(texts_apart(game, {caption, hits, damage}, &ink), "");
    std::printf("caption %s, hits %s, damage %s\n", box_text(ink[0]).c_str(),
                box_text(ink[1]).c_str(), box_text(ink[2]).c_str());
    shoot("finish_caption_" + std::to_string(c.caption) + (c.side == 2 ? "_left" : "_right"),
          test::presented_picture());
  }
}

// A two-player game with the one-button finishes: fighter 0 beats an idle fighter 26 by pads and
// gives the Tottlex (Low Punch once the loser stands dizzy). In the bonus count the winner text
// stands at row 56 while the eight TOTTLEX! letters fall from row -48 to rest at row 77 and
// bounce there: their way down and up crosses the text's row, always on that path (a letter over
// the text is in flight, at its column 40 + 30 i), and once all have come to rest the letters,
// the winner text and the bar frames stand apart from each other and on the screen.
TEST(CensusScreens, TottlexLettersRestApartFromTheWinnerTextAndCrossItOnlyInFlight) {
  Program game(false, true);
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {0, 26}, &why)) << why;
  auto dizzy = [](const FrameSeen& s) {
    return s.winner_status == 3 &&
           code_name(s.side[1].wake).find("dizzy_wake") != std::string::npos;
  };
  for (u32 f = 0; f < 6000 && game.running() && !dizzy(game.seen()); ++f) {
    const FrameSeen& s = game.seen();
    const u32 toward = s.side[1].x >= s.side[0].x ? kRight : kLeft;
    const i32 gap = std::abs(s.side[1].x - s.side[0].x);
    game.step(gap > 70 ? toward : f % 24 == 0 ? (toward | kHighPunch) : (f % 24 < 12 ? toward : 0));
  }
  ASSERT_TRUE(dizzy(game.seen())) << (game.running() ? "no dizzy loser" : game.stop());
  for (u32 f = 0; f < 4; ++f) game.step(kLowPunch);
  auto letters_of = [](const FrameSeen& s) {
    std::vector<ObjectSeen> l;
    for (const ObjectSeen& o : s.objects)
      if ((o.oflags & kScreenRel) && o.w == 20 && o.h == 20) l.push_back(o);
    return l;
  };
  for (u32 f = 0; f < 1500 && game.running() && letters_of(game.seen()).empty(); ++f) game.step(0);
  ASSERT_FALSE(letters_of(game.seen()).empty()) << "no TOTTLEX! letters";
  EXPECT_EQ(game.seen().final_act, 5);
  std::string faults;
  u32 crossing = 0, still = 0;
  for (u32 f = 0; f < 300 && game.running() && still < 8; ++f) {
    const FrameSeen& s = game.step(0);
    const std::vector<ObjectSeen> letters = letters_of(s);
    i32 top = 1 << 20, bottom = -1, left = 1 << 20, right = -1;
    for (const ObjectSeen& o : s.objects2)
      if (static_cast<u16>(o.oid) == 0x100 && (o.oflags & kScreenRel))
        top = std::min(top, o.top()), bottom = std::max(bottom, o.bottom()),
        left = std::min(left, o.left()), right = std::max(right, o.right());
    bool moving = false;
    for (const ObjectSeen& o : letters) {
      if ((o.x - 40) % 30 != 0 || o.x < 40 || o.x > 250)
        faults += " a letter at column " + std::to_string(o.x) + ";";
      const bool over =
          o.right() > left && o.left() < right && o.bottom() > top && o.top() < bottom;
      const bool rests = o.y == 77 && obj(o.addr).oyvel == 0;
      moving = moving || !rests;
      if (over) ++crossing;
      if (over && rests) faults += " a letter resting over the winner text;";
    }
    still = letters.size() == 8 && !moving ? still + 1 : 0;
  }
  EXPECT_EQ(faults, "");
  EXPECT_GT(crossing, 0u) << "the letters' way never crossed the winner text's row";
  ASSERT_EQ(still, 8u) << "the letters never came to rest";
  std::vector<std::vector<u32>> texts(1);
  std::vector<u32> frames[2];
  for (const ObjectSeen& o : game.seen().objects2) {
    if (static_cast<u16>(o.oid) == 0x100 && (o.oflags & kScreenRel)) texts[0].push_back(o.addr);
    if ((o.oflags & kScreenRel) && o.y == 32 && (o.x == 11 || o.x == 334))
      frames[o.x == 11 ? 0 : 1].push_back(o.addr);
  }
  for (const ObjectSeen& o : letters_of(game.seen())) texts.push_back({o.addr});
  texts.push_back(frames[0]);
  texts.push_back(frames[1]);
  std::vector<Box> ink;
  EXPECT_EQ(texts_apart(game, texts, &ink), "") << "winner text, eight letters, two bar frames";
  EXPECT_EQ(ink.size(), 11u);
  std::printf(
      "letters over the winner text in %u letter-frames; at rest: text %s, letters %s to %s\n",
      crossing, box_text(ink[0]).c_str(), box_text(ink[1]).c_str(), box_text(ink[8]).c_str());
  shoot("tottlex_at_rest", test::presented_picture());
}

// Player 1's combo counter "4 HITS" with its damage line "38 % DMG" 10 ticks later, started as
// his combo ends: each line slides in from the screen's right edge and out again the way it came,
// so it is cut by the edge while it slides (the hits word starts at column 357, the damage word at
// 319); from the end of its slide, 23 ticks after its start, to its way out 72 ticks later, each
// line stands still wholly inside the screen, apart from the other.
TEST(CensusScreens, ComboCounterCutByTheRightEdgeOnlyWhileItSlides) {
  Program game;
  game.set_drawing(true);
  std::string why;
  ASSERT_TRUE(enter_fight(game, {3, 16}, &why)) << why;
  walk_in(game);
  start_combo_counter(1, 4, 38);
  const SnapshotPtr started = game.save();
  // Per line (hits at row 72, damage at row 88) and tick: "cut", "in", or "" while not shown.
  std::vector<std::string> seen[2];
  for (u32 t = 0; t < 120 && game.running(); ++t) {
    const FrameSeen& s = game.step(0);
    i32 right[2] = {-1, -1};
    for (const ObjectSeen& o : s.objects2)
      if (static_cast<u16>(o.oid) == kComboId)
        right[o.y == 72 ? 0 : 1] = std::max(right[o.y == 72 ? 0 : 1], o.right());
    for (u32 l = 0; l < 2; ++l)
      seen[l].push_back(right[l] < 0 ? "" : right[l] > 320 ? "cut" : "in");
  }
  const u32 first[2] = {0, 10};
  for (u32 l = 0; l < 2; ++l) {
    SCOPED_TRACE(l ? "damage line" : "hits line");
    std::string wrong;
    for (u32 t = first[l] + 24; t < first[l] + 95; ++t)
      if (seen[l][t] != "in") wrong += " " + std::to_string(t) + ":" + seen[l][t];
    EXPECT_EQ(wrong, "") << "ticks at rest with the line not wholly inside the screen";
    EXPECT_EQ(seen[l][first[l]], "cut") << "the line comes in from the edge";
    EXPECT_NE(std::find(seen[l].begin() + first[l] + 95, seen[l].end(), "cut"), seen[l].end())
        << "the line leaves by the edge";
  }
  // At rest, the two lines' ink.
  game.restore(started);
  for (u32 t = 0; t < 60; ++t) game.step(0);
  std::vector<std::vector<u32>> lines(2);
  for (const ObjectSeen& o : game.seen().objects2)
    if (static_cast<u16>(o.oid) == kComboId) lines[o.y == 72 ? 0 : 1].push_back(o.addr);
  ASSERT_EQ(lines[0].size(), 2u);
  ASSERT_EQ(lines[1].size(), 3u);
  std::vector<Box> ink;
  EXPECT_EQ(texts_apart(game, lines, &ink), "");
  std::printf("hits %s, damage %s\n", box_text(ink[0]).c_str(), box_text(ink[1]).c_str());
  shoot("combo_counter_at_rest", test::presented_picture());
}

}  // namespace
}  // namespace vz::census
