/*
 * Launches the knee or the elbow and picks the recovery from rC, the striker's hit result. A miss
 * retracts without a pause. A hit goes to a held recovery when the combo option is off, otherwise
 * to combo_engine with the fighter's tree in rA11, or to a pause and retract when that tree is 0.
 * With the winner decided and blood on, the elbow looks for a Ravagix chain before it considers
 * combos.
 */
#include "game/fighters/close_strikes.h"

#include "content/roster.h"
#include "game/fighters/combos.h"
#include "game/fighters/ravagix.h"
#include "game/fighters/strike_check.h"
#include "game/fighters/strikes.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "host/machine/regs.h"

namespace vz {

const GameArray<u16, kCharacters> elbow_anis{
    "elbow_anis", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch) {
        // Entry 16 of the first animation table unless overridden. Values with bit 7 set index the
        // second table: 0x93 is its entry 19 and 0x80 its entry 0.
        u16 ani = 16;
        if (ch == roster::zophira) ani = 0x93;
        if (ch == roster::rozuviv) ani = 0x80;
        if (ch == roster::tulvek || ch == roster::halvor_masked) ani = 0x83;
        if (ch == roster::grisk_helvane || ch == roster::vezi) ani = 0x9A;
        // Drelmo's elbow is his own slot 16: slot 0 is the
        // looping stance, which held him in the elbow for good.
        wr16(a + 2 * ch, ani);
      }
    }};

namespace {

constexpr u32 kKneeRate = 1, kKneeTest = 1, kKneeMissRetract = 6, kNoComboPause = 16,
              kNoComboRetract = 1, kKneeNoTreePause = 15, kKneeNoTreeRetract = 6;
constexpr u32 kElbowRate = 1, kElbowTest = 5, kElbowBackRate = 3, kElbowNoTreePause = 10;

FighterData& me() { return fighter(rA13); }

bool boss_elbow() {
  const i16 ch = obj(rA8).ochar;
  return ch == roster::vetra_orrug || ch == roster::wepuru;
}

// The cast to u16 comes before the modulo so that a negative ochar still gives an index inside the
// tables: with 37 characters, -1 becomes 65535 and then 8.
u32 my_char() { return static_cast<u16>(obj(rA8).ochar) % kCharacters; }

}  // namespace

bool combos_on() { return (obj(rA8).oid == 1 ? f_combo1 : f_combo2).get() != 0; }

void clear_combo_butn() {
  const u32 side = stamp_index(rA8);
  for (const GameArray<i16, 2>* w : {&c_hp, &c_lp, &c_block, &c_hk, &c_lk}) w->set(side, 0);
}

VZ_DECLARE(close_hit_no_combos);

// A close strike that hit with the combo option off: it holds, then comes back quickly.
VZ_ROUTINE(close_hit_no_combos) {
  VZ_BEGIN(close_hit_no_combos);
  VZ_SLEEP(kNoComboPause);
  return retract_strike(kNoComboRetract);
}

VZ_ROUTINE(do_knee) {
  VZ_BEGIN(do_knee);
  call(a_init_special);
  me().pstrike = static_cast<i16>(kStrikeKnee);
  VZ_STRIKER(kKneeRate, kActKnee, kAniKnee, kKneeTest, kStrikeKnee);
  if (!rC) {
    return retract_strike(kKneeMissRetract);
  }
  if (!combos_on()) VZ_JUMP(a_close_hit_no_combos);
  rA11 = knee_combo_trees.get(my_char());
  if (rA11) VZ_JUMP(a_combo_engine);
  me().paction = kActKneeNoTree;
  VZ_SLEEP(kKneeNoTreePause);
  return retract_strike(kKneeNoTreeRetract);
}

VZ_ROUTINE(do_elbow) {
  VZ_BEGIN(do_elbow);
  call(a_init_special);
  {
    const u16 ani = elbow_anis.get(my_char());
    rA9 = ani & ~kSecondTableBit;
    if (ani & kSecondTableBit) get_char_ani2();
  }
  rA11 = boss_elbow() ? kStrikeElbowBoss : kStrikeElbow;
  // The strike number stays in rA11 for the striker, and rA9 still holds the animation chosen
  // above, so the lines up to the jsrp must leave both alone.
  me().pstrike = static_cast<i16>(rA11);
  rA0 = kElbowRate;
  rA1 = kActElbow;
  rA10 = kElbowTest;
  VZ_JSRP(a_striker);
  if (!rC) goto back;
  if (winner_status.get() == kWinnerDecided && !f_no_blood.get()) {
    rA11 = ravagix_chains.get(my_char());
    if (rA11) VZ_JUMP(a_process_ravagix_table);
    // A fighter without a chain skips the combo tree too, even with his combo option on.
    goto no_tree;
  }
  if (!combos_on()) VZ_JUMP(a_close_hit_no_combos);
  rA11 = combo_trees.get(my_char());
  if (rA11) VZ_JUMP(a_combo_engine);
no_tree:
  me().paction = kActElbowBack;
  VZ_SLEEP(kElbowNoTreePause);
// A miss enters here directly; a hit with nothing to follow waits kElbowNoTreePause ticks first.
back:
  return retract_strike_act(kElbowBackRate, kActElbowBack);
}

}  // namespace vz
