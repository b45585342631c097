// Fixture for whole-game runs through the frame loop: scripted pads, a per-frame script that may
// force the power bars, the phases `gstate` went through (each change once) and the texts
// shown. A run ends when the script asks to stop or the frame budget is spent.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/flow/frame.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/ladder.h"
#include "game/frontend/mode_select.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "host/machine/host.h"
#include "host/machine/memory.h"
#include "tests/game/kernel/quiet_fx.h"
#include "tests/game/kernel/screen_text.h"
#include "tests/support/grid_path.h"
#include "tests/support/machine_test.h"

namespace vz::test {

constexpr u32 kPadStart1 = 0x800, kPadStart2 = 0x800u << 16;
constexpr u32 kPadHighPunch1 = 0x80;

// How many processes with this id are running.
inline u32 running(u16 id) {
  u32 n = 0;
  for (u32 p = active.get(); p; p = proc(p).plink) n += static_cast<u16>(proc(p).procid) == id;
  return n;
}

class FlowFixture : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    amode_idle = false;  // the whole game, attract mode's show included
    install_text_art();
    quiet_round_effects();
  }

  // Called every frame (inside SpriteDriver) after the phase is recorded.
  std::function<void()> script;
  std::vector<i16> phases;
  std::vector<std::string> texts;
  bool stop = false;
  // The mode mode select is left in: the playing players' pads move the cursor to it and press
  // a face button (-1: the pads stay as scripted).
  i16 mode_choice = kModeNormal;

  // A fresh game for the next case of a table.
  void again() {
    TearDown();
    fake_host.calls.clear();
    fake_host.pads.clear();
    fake_host.frames = 0;
    phases.clear();
    texts.clear();
    stop = false;
    SetUp();
  }
  // Runs the game from its start for at most `frames` frames.
  void run(u32 frames) {
    fake_host.quit_after = 0;
    fake_host.frame_limit = frames + 10;
    fake_host.on_frame = [this, frames] {
      i16 s = gstate.get();
      if (phases.empty() || phases.back() != s) phases.push_back(s);
      note_texts();
      choose_mode();
      choose_fighters();
      choosing_tower();
      if (script) script();
      if (stop || fake_host.frames >= frames) exit_to_dos.set(1);
    };
    warmset();
  }

  // Start pressed by player 1 for one frame at frame `at`. Attract mode's first load refuses
  // start presses, so a press asked for before kAttractLoaded comes kAttractLoaded frames later.
  // (The offset past the load also fixes which arena the new game draws; the stand-in fighter
  // tests' walk to the edge holds in the arena it draws.)
  static constexpr u32 kAttractLoaded = kAmodeLoadTicks + 13;
  void press_start(u32 at, u32 bits = kPadStart1) {
    if (at < kAttractLoaded) at += kAttractLoaded;
    if (fake_host.pads.size() <= at) fake_host.pads.resize(at + 1, 0);
    fake_host.pads[at] |= bits;
  }

  // The texts shown in the second list, each new one once.
  void note_texts() {
    for (const std::string& line : list2()) {
      if (line.rfind("box ", 0) == 0) continue;
      std::string s = line.substr(0, line.find('@'));
      if (!s.empty() && (texts.empty() || texts.back() != s)) texts.push_back(s);
    }
  }

  // One tick of the mode chooser: Right or Left towards `mode_choice`, then a face button.
  void choose_mode() {
    if (mode_choice < 0 || gstate.get() != kStateModeSelect || f_selected.get()) return;
    const i16 at = f_qenmode.get();
    const u32 bit = at < mode_choice ? 0x2000u : at > mode_choice ? 0x8000u : 0x10u;
    PadData.set(PadData.get() | (p1_state.get() == 1 ? bit : bit << 16));
  }

  // The boxes each side's cursors pick on fighter select, in pick order (a side's second cursor
  // in two on two, the tournament's later picks): the cursor is steered there, then an attack
  // button picks. By default the boxes of fighters 3 and 7 for player 1's side, 5 and 8 for
  // player 2's.
  std::array<std::vector<u32>, 2> pick_boxes = {{{18, 12}, {22, 2}}};

  // The first move on a shortest way over the grid from `from` to `to` (0: there or no way).
  static char step_towards(u32 from, u32 to) { return grid_step_towards(from, to); }

  // One tick of the fighter chooser: each side's cursor that takes input is steered to its box.
  void choose_fighters() {
    if (gstate.get() != kStateFighterSelect || pick_boxes[0].empty()) return;
    for (u32 p = active.get(); p; p = proc(p).plink) {
      if (static_cast<u16>(proc(p).procid) != kCursorId) continue;
      if (code_name(proc(p).pwake).rfind("cursor_choose", 0) != 0) continue;
      const CursorData& d = pdata<CursorData>(p);
      const u32 side = cursor_side(d);
      const u32 index =
          mode_of_play.get() == 2 ? static_cast<u32>(d.pick) : static_cast<u32>(d.slot) >> 1;
      const std::vector<u32>& boxes = pick_boxes[side];
      const u32 target = index < boxes.size() ? boxes[index] : d.box;
      const char dir = step_towards(d.box, target);
      const u32 bit = dir == 'R'   ? 0x2000u
                      : dir == 'L' ? 0x8000u
                      : dir == 'U' ? 0x1000u
                      : dir == 'D' ? 0x4000u
                                   : 0x80u;
      PadData.set(PadData.get() | (side ? bit << 16 : bit));
    }
  }

  // The tower a one-player game's ladder chooses: the badge is steered there, then an attack
  // button chooses (-1: the pads stay as scripted, and the choice runs out after its time).
  i16 tower_choice = 0;
  void choosing_tower() {
    if (tower_choice < 0 || map_start.get() || call_every_tick.get() != a_ladder_hook) return;
    const i16 at = ladder_cursor.get();
    const u32 bit = at < tower_choice ? 0x2000u : at > tower_choice ? 0x8000u : 0x80u;
    PadData.set(PadData.get() | (p1_state.get() == 1 ? bit : bit << 16));
  }

  bool fighting() const { return gstate.get() == kStateFighting && f_start.get(); }
};

}  // namespace vz::test
