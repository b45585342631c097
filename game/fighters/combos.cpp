/*
 * Plays a fighter's combo as a walk through groups of links, starting from the group address that
 * a close strike leaves in rA11. For each group combo_engine waits for a matching press, takes
 * that link, plays its animation and checks its strike. A hit leads to the next group, a final
 * pause or a special move's routine; a miss or a timeout plays the link's miss animation and
 * returns. rA11 holds the current group or link throughout, and rA10 the button of the link taken
 * last.
 */
#include "game/fighters/combos.h"

#include <string>

#include "content/combo_content.h"
#include "game/fighters/close_strikes.h"
#include "game/fighters/control.h"
#include "game/fighters/strike_check.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "game/specials/move_lists.h"
#include "game/specials/moves.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace cc = content::combos;

FighterData& me() { return fighter(rA13); }

// A link is seven 16-bit words: window, animation, button with rate, miss animation, stick test
// with strike, and a 32-bit next that fills two.
const GameArray<u16, 7 * cc::kLinkCount> combo_links{
    "combo_links", [](u32 a) {
      for (int i = 0; i < cc::kLinkCount; ++i) {
        const cc::Link& l = cc::kLinks[size_t(i)];
        const u32 at = a + kLinkSize * static_cast<u32>(i);
        // The end-of-group flag shares this word with the window. The engine reads the window from
        // the low byte, so one above 255 would be cut.
        wr16(at + kLinkWindow, static_cast<u32>(l.window) | (l.last ? kLinkLast : 0));
        wr16(at + kLinkAni, l.ani_word());
        // The button goes in the low byte and the frame rate in the high one: button 3 at rate 2
        // is stored as 0x0203.
        wr16(at + kLinkButton, static_cast<u32>(l.button) | static_cast<u32>(l.rate) << 8);
        wr16(at + kLinkMiss, l.miss);
        wr16(at + kLinkStick, static_cast<u32>(l.stick) | static_cast<u32>(l.strike) << 8);
        u32 next = 0;
        // Next is a group's address (kind 0), a closing pause in ticks (kind 1) or a routine. The
        // engine tells the first two apart by size alone, so a pause must not exceed
        // kMaxFinalSleep.
        switch (l.next.kind) {
          case 0:
            next = a + kLinkSize * static_cast<u32>(cc::kGroupStart[size_t(l.next.value)]);
            break;
          case 1: next = static_cast<u32>(l.next.value); break;
          default:
            next = l.next.value == cc::kFastAxeUp    ? a_do_fast_axe_up
                   : l.next.value == cc::kRoundhouse ? a_do_roundhouse
                                                     : a_do_zorrin_dive;
        }
        wr32(at + kLinkNext, next);
      }
    }};

// A negative group number becomes 0, which the close strikes take as having no tree.
u32 group_addr(int group) {
  return group < 0
             ? 0
             : combo_links.addr() + kLinkSize * static_cast<u32>(cc::kGroupStart[size_t(group)]);
}

// The press words by switch code 0..4.
const GameArray<i16, 2>& press_word(u32 code) {
  const GameArray<i16, 2>* const words[] = {&c_hp, &c_lp, &c_block, &c_hk, &c_lk};
  return *words[code];
}

// The rising axe's window and its stick sequence for a fighter facing the other way, copied in
// before the match: the match runs in the fighter's own process, which turns no sequence.
const GameArray<u16, 1 + 2 * kSequenceMax> axe_up_look{"axe_up_look"};

bool stick_sequence_axe_up() {
  const u32 seq = bare_sequence_named("scom_axe_up");
  if (!seq) return false;
  const bool he_is_right =
      static_cast<i32>(obj_x(obj(his_object()))) >= static_cast<i32>(obj_x(obj(rA8)));
  // The 2 skips the window word, and 2 * kSequenceMax bytes skip the first stick run to reach the
  // second. The chosen run is copied into both halves, so the match gets the same sequence
  // whichever half it reads. Equal x positions count as the opponent being on the right.
  const u32 from = seq + 2 + (he_is_right ? 0 : 2 * kSequenceMax);
  axe_up_look.set(0, rd16(seq));
  for (u32 k = 0; k < kSequenceMax; ++k) {
    axe_up_look.set(1 + k, rd16(from + 2 * k));
    axe_up_look.set(1 + kSequenceMax + k, rd16(from + 2 * k));
  }
  rA0 = rA1 = ~0u;
  rA11 = axe_up_look.addr();
  stick_look_lr(MatchIn::kFighterProcess);
  return rC != 0;
}

void half_damage_to_him() {
  as_him([] { set_half_damage(); });
}

#define VZ_STICK_TEST(name, ...) \
  VZ_ROUTINE(name) {             \
    VZ_BEGIN(name);              \
    __VA_ARGS__;                 \
    VZ_END;                      \
  }

}  // namespace

VZ_DECLARE(combo_stick_away);
VZ_DECLARE(combo_stick_axe_up);
VZ_DECLARE(combo_stick_toward);
VZ_DECLARE(combo_stick_down);
VZ_DECLARE(combo_stick_half_late);
VZ_DECLARE(combo_stick_up);
VZ_DECLARE(combo_stick_never);
VZ_DECLARE(combo_stick_half);

VZ_STICK_TEST(combo_stick_away, is_stick_away())
VZ_STICK_TEST(combo_stick_axe_up, rC = stick_sequence_axe_up() ? 1 : 0)
VZ_STICK_TEST(combo_stick_toward, is_stick_toward())
VZ_STICK_TEST(combo_stick_down, call(a_is_stick_down))
// Always passes; a long combo is worth half from its third hit on.
VZ_STICK_TEST(combo_stick_half_late, if (fighter(his_process()).phitcnt >= 3) half_damage_to_him();
              rC = 1)
VZ_STICK_TEST(combo_stick_up, is_stick_up())
VZ_STICK_TEST(combo_stick_never, rC = 0)
VZ_STICK_TEST(combo_stick_half, half_damage_to_him(); rC = 1)
#undef VZ_STICK_TEST

const GameArray<u32, kComboStickTests> combo_stick_tests{
    "combo_stick_tests", [](u32 a) {
      // The order is the numbering used by the links: stick value 1 is the first test and 8 the
      // last, while 0 in a link means no test.
      const u32 tests[kComboStickTests] = {
          a_combo_stick_away,      a_combo_stick_axe_up, a_combo_stick_toward, a_combo_stick_down,
          a_combo_stick_half_late, a_combo_stick_up,     a_combo_stick_never,  a_combo_stick_half};
      for (u32 i = 0; i < kComboStickTests; ++i) wr32(a + 4 * i, tests[i]);
    }};

const GameArray<u32, kCharacters> combo_trees{"combo_trees", [](u32 a) {
                                                for (u32 ch = 0; ch < kCharacters; ++ch)
                                                  wr32(a + 4 * ch, group_addr(cc::kElbowTree[ch]));
                                              }};
const GameArray<u32, kCharacters> knee_combo_trees{"knee_combo_trees", [](u32 a) {
                                                     for (u32 ch = 0; ch < kCharacters; ++ch)
                                                       wr32(a + 4 * ch,
                                                            group_addr(cc::kKneeTree[ch]));
                                                   }};

void combo_link_fault(const char* what, u32 at, u32 value) {
  report_lockup_code(kLockBadComboLink, std::string(what) + " " + std::to_string(value) +
                                            " in the link or step at " + std::to_string(at) +
                                            " of character " + std::to_string(obj(rA8).ochar));
}

void combo_strike_row(u32 at) {
  if (rA0 >= kComboRows) combo_link_fault("strike index", at, rA0);
  rA0 = combo_strike_table.get(rA0);
}

i16 combo_option() { return (obj(rA8).oid == 1 ? f_combo1 : f_combo2).get(); }

// The range check comes first because press_word has just five entries; a link with a button code
// of 5 or more therefore never matches.
bool combo_pressed(u32 code) { return code < 5 && press_word(code).get(stamp_index(rA8)) != 0; }

u32 combo_presses_besides(u32 except) {
  u32 n = 0;
  for (u32 code = 0; code < 5; ++code) n += code != except && combo_pressed(code);
  return n;
}

// Finds the first link of the group at rA11 whose button is pressed and whose stick test passes.
// One press besides the previous link's button is tolerated: after a high punch, high and low
// punch together still match a low punch link, but low punch with high kick matches none. On
// success rA11 is the link and rA14 its button; on failure rA11 is the group again, so the next
// tick starts from its first link.
void combo_button_test() {
  const u32 group = rA11;
  for (u32 link = group;; link += kLinkSize) {
    const u32 code = rd16(link + kLinkButton) & 0xFF;
    const u32 stick = rd16(link + kLinkStick) & 0xFF;
    bool pass = combo_pressed(code) && combo_presses_besides(rA10) <= 1;
    if (pass && stick) {
      if (stick > kComboStickTests) combo_link_fault("stick test", link, stick);
      {
        // rA10 is the previous button, needed again for the links that follow, so the stick test
        // must not change it.
        KeepRegs keep{rA10};
        call(combo_stick_tests.get(stick - 1));
      }
      pass = rC != 0;
    }
    if (pass) {
      rA11 = link;
      rA14 = code;
      rC = 1;
      return;
    }
    // This flag is the loop's only end; a group without it would run on into the links of the next
    // one.
    if (rd16(link + kLinkWindow) & kLinkLast) break;
  }
  rA11 = group;
  rC = 0;
}

// Stops the opponent only while he is on the ground. The press words are cleared so that the press
// that chose this link cannot also choose the next.
void combo_take(u32 button_field) {
  is_he_airborn();
  if (!rC) {
    KeepRegs keep{rA10};
    stop_him();
  }
  clear_combo_butn();
  rA10 = rd16(rA11 + button_field) & 0xFF;
}

// Splits an animation word: bit 15 selects the second table, bits 8 to 14 the animation and the
// low byte its part. 0x9203 is part 3 of animation 18 in the second table. Overwrites rA14.
void a9_combo_ani() {
  const u32 word = rA9 & 0xFFFF;
  rA14 = word & 0xFF;
  rA9 = (word >> 8) & 0x7F;
  if (word & 0x8000)
    find_ani2_part_a14();
  else
    find_ani_part_a14();
}

VZ_ROUTINE(combo_engine) {
  VZ_BEGIN(combo_engine);
  rA10 = 0;  // the previous link's button: the elbow's high punch
  me().paction = kActCombo;
  clear_combo_butn();
group:
  // A computer fighter presses nothing: after a wait he misses below kComboDroneDiff, and
  // otherwise takes the group's first link without its button or stick test.
  if (!(me().pflags & kFlagHuman)) {
    VZ_SLEEP(kComboDroneWait);
    if (diff.get() < kComboDroneDiff) goto miss;
    goto take;
  }
  me().pcount_word = static_cast<u16>(rd16(rA11 + kLinkWindow) & 0xFF);
  VZ_SLEEP(kComboQuietTicks);
  // The quiet ticks come out of the window. A window no longer than them leaves zero or a negative
  // count, which the signed compare below turns into a timeout with no test made.
  me().pcount_word = static_cast<u16>(me().pcount_word - kComboQuietTicks);
  while (static_cast<i16>(me().pcount_word) > 0) {
    VZ_SLEEP(1);
    me().pcount_word = static_cast<u16>(me().pcount_word - 1);
    combo_button_test();
    // Automatic: the first test decides, the group's first link when nothing matched.
    if (rC || combo_option() == kComboAuto) goto take;
  }
  VZ_SLEEP(kComboTimeOut);
  goto miss;
take : {
  combo_take(kLinkButton);
  // A routine link has no animation of its own. Control jumps to the move and does not come back
  // to the engine, and a target other than these three is reported as a fault.
  if (rd16(rA11 + kLinkAni) == kRoutineLinkWord) {
    const u32 to = rd32(rA11 + kLinkNext);
    if (to != a_do_fast_axe_up && to != a_do_roundhouse && to != a_do_zorrin_dive)
      combo_link_fault("routine link", rA11, to);
    VZ_JUMP(to);
  }
  a9_combo_ani(rd16(rA11 + kLinkAni));
  rA0 = rd16(rA11 + kLinkButton) >> 8;
}
  VZ_JSRP(a_mframew);
  rA0 = rd16(rA11 + kLinkStick) >> 8;
  combo_strike_row(rA11);
  call(a_strike_check);
  if (!rC) {
    VZ_SLEEP(kComboMissPause);
    VZ_SLEEP(kComboMissPause2);
    goto miss;
  }
  zero_turbo_bar();
  // Anything above kMaxFinalSleep is the address of the next group; a smaller value is the pause
  // that ends the combo.
  if (rd32(rA11 + kLinkNext) > kMaxFinalSleep) {
    rA11 = rd32(rA11 + kLinkNext);
    goto group;
  }
  VZ_SLEEP(rd32(rA11 + kLinkNext));
  VZ_ANIMATE(kComboRestRate);
  VZ_RETS;
// After a timeout or a computer fighter's refusal rA11 is the group's first link, so that link's
// miss animation plays; after a failed strike it is the link just taken.
miss:
  a9_combo_ani(rd16(rA11 + kLinkMiss));
  VZ_ANIMATE(kComboRestRate);
  VZ_RETS;
}

}  // namespace vz
