#include "game/frontend/round_codes.h"

#include "game/data/hidden_codes.h"
#include "game/data/vars.h"
#include "game/fighters/control.h"
#include "game/fighters/strikes.h"
#include "game/flow/game_flow.h"
#include "game/flow/hidden_codes.h"
#include "game/flow/round.h"
#include "game/frontend/mode_select.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/text.h"
#include "host/machine/regs.h"

namespace vz {

const GameVar<u32> dark_dlist{"dark_dlist"};

namespace {

constexpr i16 kNoBar = -1;
constexpr u32 kSilentTune = 1, kSlamEffect = 2;

// What a row does besides its message.
struct CodeEffect {
  const GameVar<i16>* flag;  // set to 1
  u32 gameflags;             // ORed in
  i16 p1_bar, p2_bar;        // two ticks later (kNoBar: untouched)
  bool one_round_each;       // both players one round won
  bool dark;
};
constexpr CodeEffect kNone = {nullptr, 0, kNoBar, kNoBar, false, false};
const CodeEffect kEffects[kHiddenCodes] = {
    {&f_sans_throws, 0, kNoBar, kNoBar, false, false},
    {&f_sans_block, 0, kNoBar, kNoBar, false, false},
    {nullptr, 0, kHalfBar, kNoBar, false, false},
    {nullptr, 0, kNoBar, kHalfBar, false, false},
    {nullptr, 0, kNoBar, kNoBar, false, true},
    kNone,
    {nullptr, 0, kQuarterBar, kNoBar, false, false},
    {nullptr, 0, kNoBar, kQuarterBar, false, false},
    kNone,
    {&f_upcut_rec, 0, kNoBar, kNoBar, false, false},
    {&f_unlim_run, 0, kNoBar, kNoBar, false, false},
    kNone,
    {nullptr, 0, 1, 1, true, false},
    {nullptr, kSilentTune, kNoBar, kNoBar, false, false},
    {nullptr, kSlamEffect, kNoBar, kNoBar, false, false},
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
    kNone,
};

void message_palette(i16 pal) {
  KeepRegs keep{rA8, rA0};
  for (u32 p = objlst2.get(); p; p = obj(p).olink)
    if (obj(p).oid == static_cast<i16>(kCodeMessageId)) {
      rA8 = p;
      swpal(static_cast<u32>(static_cast<u16>(pal)));
    }
}

bool round_over() { return p1_bar.get() == 0 || p2_bar.get() == 0 || f_thatsall.get() != 0; }

// Lights on: the hook, the lists and the sky kept in rA9, dark_dlist and rA10 come back.
void lights_on() {
  call_every_tick.set(rA9);
  dlists.set(dark_dlist.get());
  irqskye.set(static_cast<u16>(rA10));
}

void lights_off() {
  call_every_tick.set(a_dark_hook);
  f_dark.set(0);
  dlists.set(0);
  irqskye.set(0);
}

}  // namespace

VZ_ROUTINE(do_round_jsrps) {
  VZ_BEGIN(do_round_jsrps);
  {
    // A code number outside the table is no code.
    const i16 k = kode_offset.get();
    if (k < 0 || k >= static_cast<i16>(kHiddenCodes)) VZ_RETS;
    const CodeEffect& e = kEffects[k];
    if (e.flag) e.flag->set(1);
    if (e.gameflags) f_gameflags.set(f_gameflags.get() | e.gameflags);
    if (e.one_round_each) {
      p1_matchw.set(1);
      p2_matchw.set(1);
    }
    if (e.p1_bar != kNoBar || e.p2_bar != kNoBar) {
      KeepRegs keep{rA10};
      rA10 = static_cast<u32>(k);
      new_process(kCodeBarsId, a_code_bars);
    }
    if (e.dark) new_process(kDarkArenaId, a_dark_arena);
    rA8 = hidden_code_messages.addr() + kCodeMessageRoom * static_cast<u32>(k);
    rA9 = kCodeMessageY << 16 | kCodeMessageX;
  }
  VZ_JSRP(a_p7_centered);
  for (u32 p = objlst2.get(); p; p = obj(p).olink) obj(p).oid = static_cast<i16>(kCodeMessageId);
  new_process(kCodeMessageId, a_code_blinker);
  new_process(kCodeMessageId, a_code_remover);
  VZ_RETS;
}

// rA11 the blinks left.
VZ_ROUTINE(code_blinker) {
  VZ_BEGIN(code_blinker);
  for (rA11 = kCodeBlinks; rA11; --rA11) {
    message_palette(kCodeBlinkPal);
    VZ_SLEEP(kCodeBlinkTicks);
    message_palette(kCodeTextPal);
    VZ_SLEEP(kCodeBlinkTicks);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(code_remover) {
  VZ_BEGIN(code_remover);
  VZ_SLEEP(kCodeMessageTicks);
  remove_objects(kCodeMessageId);
  kill_processes(kCodeMessageId);
  VZ_SUCIDE;
}

// rA10 the row: its bars land after the round set-up filled them.
VZ_ROUTINE(code_bars) {
  VZ_BEGIN(code_bars);
  VZ_SLEEP(kCodeBarsDelay);
  {
    const CodeEffect& e = kEffects[rA10 < kHiddenCodes ? rA10 : 0];
    if (e.p1_bar != kNoBar) p1_bar.set(e.p1_bar);
    if (e.p2_bar != kNoBar) p2_bar.set(e.p2_bar);
  }
  VZ_SUCIDE;
}

// The dark arena: rA9 the per-frame hook and rA10 the sky colour of the lit arena, rA11 ticks
// left of a wait.
VZ_ROUTINE(dark_arena) {
  VZ_BEGIN(dark_arena);
  while (!f_start.get()) {
    if (round_over()) VZ_SUCIDE;
    VZ_SLEEP(1);
  }
  f_dark.set(0);
  dark_dlist.set(dlists.get());
  rA9 = call_every_tick.get();
  rA10 = irqskye.get();
  irqskye.set(0);
  for (rA11 = kDarkSettleTicks; rA11; --rA11) {
    if (round_over()) {
      lights_on();
      VZ_SUCIDE;
    }
    VZ_SLEEP(1);
  }
  for (;;) {
    lights_off();
    while (!f_dark.get()) {
      if (round_over()) {
        lights_on();
        VZ_SUCIDE;
      }
      VZ_SLEEP(1);
    }
    lights_on();
    // A hit while lit does not lengthen the light: its f_dark is cleared when the lights go off.
    rA11 = static_cast<u32>(f_dark.get());
    f_dark.set(0);
    for (; rA11; --rA11) {
      if (round_over()) {
        lights_on();
        VZ_SUCIDE;
      }
      VZ_SLEEP(1);
    }
  }
}

// Nothing is drawn while dark, so the hook moves the saved lists' objects itself.
VZ_ROUTINE(dark_hook) {
  VZ_BEGIN(dark_hook);
  move_listed_objects(dark_dlist.get());
  VZ_END;
}

// Both keep every register.
VZ_ROUTINE(lights_on_hit) {
  VZ_BEGIN(lights_on_hit);
  f_dark.set(kLitAfterHit);
  VZ_END;
}
VZ_ROUTINE(lights_on_slam) {
  VZ_BEGIN(lights_on_slam);
  f_dark.set(kLitAfterSlam);
  VZ_END;
}

}  // namespace vz
