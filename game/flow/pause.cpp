#include "game/flow/pause.h"

#include "game/data/vars.h"
#include "game/flow/frame.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/text.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

const GameString s_paused{"s_paused", "PAUSED"};
const GameString s_continue{"s_continue", "CONTINUE"};
const GameString s_quit{"s_quit", "QUIT"};
const GameString s_no{"s_no", "NO"};
const GameString s_yes{"s_yes", "YES"};
const GameString s_quit_game{"s_quit_game", "QUIT GAME?"};

constexpr u16 kFirstItemId = 0x801;  // also "PAUSED"
constexpr u16 kSecondItemId = 0x800;
constexpr u16 kHeadingId = 0x803;
constexpr i16 kSelectedPalette = 0x26;
constexpr i16 kOtherPalette = 0x0B;
constexpr i16 kDoubleBright = 0x80;
constexpr u8 kHalfBrightness = 0x40;
constexpr u8 kFullBrightness = 0x80;

// Deletes the objects of the second list with exactly this id.
void remove_list2(u16 id) {
  kilobj2(id, 0xFFFFFFFF);
}

void color_list2(u16 id, i16 palette) {
  color_oid(id, static_cast<u16>(palette));
}

void brighten_list2(u16 id, i16 bright) {
  for (u32 o = objlst2.get(); o; o = obj(o).olink)
    if (oid_matches(obj(o).oid, id, 0xFFFFFFFF)) obj(o).obright = bright;
}

u32 pad_half(u32 word, u32 player) { return player ? word >> 16 : word & 0xFFFF; }
u32 newly_pressed(u32 player) { return pad_half(PadDataDebounce.get(), player); }

// Reached by the print routine's return: ends the run of the printing.
VZ_ROUTINE(pause_print_return) {
  VZ_BEGIN(pause_print_return);
  VZ_END;
}

// Prints `text` centred at (160, y) with object id `id`. No process runs during the pause, so
// the printing borrows the scratch record (on no list) for its process data and stack.
void print_centred(const GameString& text, i16 y, u16 id) {
  RegisterFile saved = regs_save();
  rA13 = scratch_process();
  rA12 = rA13 + kProcSize;
  rA8 = text.addr();
  rA9 = static_cast<u32>(static_cast<u16>(y)) << 16 | 160u;
  rA4 = id;
  push(a_pause_print_return);
  if (!run_code(a_p15_centered_oid).is_plain_return()) report_lockup_code(kLockSleepInPlainCall);
  regs_load(saved);
}

PauseResult restart_at_attract() {
  host().StopAllSounds();
  host().AdjustSPUVolume();
  return PauseResult::Restart;
}

// The program was told to quit, or asked for a network game, while paused: the pause ends so
// the frame loop can.
bool quitting() { return exit_to_dos.get() != 0 || bStartNetGame.get() != 0; }

// A two-item menu of the pausing player: answers 0 for the first item, 1 for the second (also
// when the program is quitting).
u32 menu(u32 player, const GameString& first, const GameString& second, const GameString* heading) {
  if (heading) print_centred(*heading, 88, kHeadingId);
  print_centred(first, 112, kFirstItemId);
  print_centred(second, 136, kSecondItemId);
  u32 selected = 0;
  for (;;) {
    color_list2(kFirstItemId, selected == 0 ? kSelectedPalette : kOtherPalette);
    color_list2(kSecondItemId, selected == 1 ? kSelectedPalette : kOtherPalette);
    brighten_list2(kFirstItemId, kDoubleBright);
    brighten_list2(kSecondItemId, kDoubleBright);
    host().SpriteDriver();
    u32 pressed = newly_pressed(player);
    if (quitting() || (pressed & kPadConfirm)) {
      remove_list2(kFirstItemId);
      remove_list2(kSecondItemId);
      return quitting() ? 0 : selected;
    }
    if (pressed & kPadDown)
      selected = 1;
    else if (pressed & kPadUp)
      selected = 0;
  }
}

PauseResult pause_screen(u32 player) {
  bool bogus = dlists.get() == 0;
  if (bogus) dlists.set(dlists_bogus.addr());
  f_game_paused.set(1);
  host().PauseAllSounds();
  cSysRed.set(kHalfBrightness);
  cSysGreen.set(kHalfBrightness);
  cSysBlue.set(kHalfBrightness);
  print_centred(s_paused, 112, kFirstItemId);
  brighten_list2(kFirstItemId, kDoubleBright);

  while (!quitting()) {
    host().SpriteDriver();
    if (quitting()) break;
    u32 pressed = newly_pressed(player);
    if (pressed & kPadSelect) {
      remove_list2(kFirstItemId);
      if (menu(player, s_continue, s_quit, nullptr) == 1) {
        if (menu(player, s_no, s_yes, &s_quit_game) == 1) return restart_at_attract();
        remove_list2(kHeadingId);
      }
      break;
    }
    if (pressed & kPadStart) break;
  }

  cSysRed.set(kFullBrightness);
  cSysGreen.set(kFullBrightness);
  cSysBlue.set(kFullBrightness);
  remove_list2(kFirstItemId);
  host().ResumeAllSounds();
  if (bogus) dlists.set(0);
  f_game_paused.set(0);
  return PauseResult::Continue;
}

// One frame of a hold counter: frames the button has been held, 0 when it is up.
i16 hold(const GameArray<i16, 2>& counters, u32 i, bool held) {
  i16 n = counters.get(i);
  n = held ? (n < 0x7FFF ? static_cast<i16>(n + 1) : n) : 0;
  counters.set(i, n);
  return n;
}

}  // namespace

PauseResult pause_check() {
  for (u32 player = 0; player < 2; ++player) {
    if (vz::player(player).state.get() != kPlayerIn) continue;
    const GameArray<i16, 2>& counters = player ? reset_time_p2 : reset_time_p1;
    u32 pad = pad_half(PadData.get(), player);
    i16 select = hold(counters, 0, pad & kPadSelect);
    i16 start = hold(counters, 1, pad & kPadStart);
    if (select >= kRestartHoldFrames && start >= kRestartHoldFrames && select >= start)
      return restart_at_attract();
    if (newly_pressed(player) & kPadStart) {
      if (gstate.get() == kStateFighting) return pause_screen(player);
      return PauseResult::Continue;
    }
  }
  return PauseResult::Continue;
}

}  // namespace vz
