/*
 * Walks a flat table of steps with rA11. Each turn waits for the step's button, or only a few
 * ticks in the replay and for a computer fighter, then animates, tests the strike and moves on one
 * step; a missed press or strike goes to the failure ending. At the end marker a clear auto_flag
 * starts the replay, while a set one leads to the closing blow and the takeover of the victim's
 * process.
 */
#include "game/fighters/ravagix.h"

#include "content/combo_content.h"
#include "game/fighters/close_strikes.h"
#include "game/fighters/combos.h"
#include "game/fighters/control.h"
#include "game/fighters/strike_check.h"
#include "game/flow/round.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace cc = content::combos;

// Three words a step and one more slot for the end marker: ten steps make 33 words, or 66 bytes a
// chain.
constexpr u32 kChainWords = 3 * (cc::kChainSteps + 1);

FighterData& me() { return fighter(rA13); }

const GameArray<u16, kChainWords * cc::kChains.size()> ravagix_steps{
    "ravagix_steps", [](u32 a) {
      for (size_t c = 0; c < cc::kChains.size(); ++c) {
        const u32 at = a + 2 * kChainWords * static_cast<u32>(c);
        for (u32 k = 0; k < cc::kChainSteps; ++k) {
          const cc::Step& s = cc::kChains[c].steps[k];
          wr16(at + kStepSize * k + kStepAni, s.ani);
          // The rate sits above the button: button 2 at rate 5 is stored as 0x0502.
          wr16(at + kStepSize * k + kStepButton,
               static_cast<u32>(s.button) | static_cast<u32>(s.rate) << 8);
          wr16(at + kStepSize * k + kStepStrike, static_cast<u32>(s.strike) << 8);
        }
        wr16(at + kStepSize * cc::kChainSteps + kStepAni, kChainEnd);
      }
    }};

bool replaying() { return auto_flag.get() != 0; }

}  // namespace

const GameArray<u32, kCharacters> ravagix_chains{
    "ravagix_chains", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch) {
        const int c = cc::chain_index(static_cast<int>(ch));
        wr32(a + 4 * ch, c < 0 ? 0 : ravagix_steps.addr() + 2 * kChainWords * static_cast<u32>(c));
      }
    }};

void ravagix_button_test() {
  const u32 code = rd16(rA11 + kStepButton) & 0xFF;
  if (code > 4) combo_link_fault("button", rA11, code);
  // Two or more presses besides the previous step's code fail the test, even with the right button
  // among them.
  rC = combo_pressed(code) && combo_presses_besides(rA10) <= 1 ? 1 : 0;
}

u16 ravagix_finish_pose() {
  return cc::finish_pose(static_cast<u16>(obj(rA8).ochar) % kCharacters);
}

VZ_ROUTINE(process_ravagix_table) {
  VZ_BEGIN(process_ravagix_table);
  clear_combo_butn();
  // Must be set before the first strike: reaction_reset reads it and then leaves f_thatsall alone
  // for a victim with kFlag8.
  f_death.set(kDeathRavagix);
  rA10 = 0;
  me().paction = kActCombo;
step:
  if (replaying() || !(me().pflags & kFlagHuman)) {
    VZ_SLEEP(kRavagixAutoWait);
    goto take;
  }
  me().pcount_word = kRavagixWindow;
  VZ_SLEEP(kRavagixQuiet);
  me().pcount_word = static_cast<u16>(me().pcount_word - kRavagixQuiet);
  // Sixteen ticks less three quiet ones leave 13 tests, the last made with the count already at 0.
  while (static_cast<i16>(me().pcount_word) > 0) {
    VZ_SLEEP(1);
    me().pcount_word = static_cast<u16>(me().pcount_word - 1);
    ravagix_button_test();
    if (rC) goto take;
  }
  goto fail;
take : {
  combo_take(kStepButton);
  a9_combo_ani(rd16(rA11 + kStepAni));
  const u32 rate = rd16(rA11 + kStepButton) >> 8;
  // Rate 5 replays at 2; rate 1 stays 1 instead of dropping to 0.
  rA0 = replaying() ? (rate / 2 ? rate / 2 : 1) : rate;
}
  VZ_JSRP(a_mframew);
  rA0 = rd16(rA11 + kStepStrike) >> 8;
  combo_strike_row(rA11);
  call(a_strike_check);
  if (!rC) {
    VZ_SLEEP(kRavagixMissPause);
    goto fail;
  }
  zero_turbo_bar();
  {
    DispObj& o = obj(rA8);
    set_obj_x(o, obj_x(o) + ((o.oflags & kFlipX) ? -kRavagixStep : kRavagixStep));
  }
  rA11 += kStepSize;
  if (rd16(rA11 + kStepAni) != kChainEnd) goto step;
  if (!replaying()) {
    auto_flag.set(1);
    call(a_ravagix_start_pause);
    if (rC) {
      // Refused (violence off): parked for good, as every finishing move's start is.
      reset_proc_stack();
      VZ_JUMP(a_wait_forever);
    }
    // rA11 stands on the end marker by now, so the replay has to reload the chain's first step.
    rA11 = ravagix_chains.get(static_cast<u16>(obj(rA8).ochar) % kCharacters);
    rA10 = 0;
    goto step;
  }
  a9_combo_ani(kRavagixBlow);
  rsnd_big_smack();
  VZ_ANIMATE(kRavagixBlowRate);
  takeover_him(a_ravagix_burst);
  VZ_SLEEP(kRavagixBurstWait);
  a9_combo_ani(ravagix_finish_pose());
  VZ_ANIMATE(kRavagixPoseRate);
  VZ_SLEEP(kRavagixPoseWait);
  // Ends the finishing move for the round flow, then the winner's pose.
  call(a_death_blow_complete);
  VZ_JUMP(a_victory_animation);
fail:
  VZ_SLEEP(kRavagixFailWait);
  a9_combo_ani(ravagix_finish_pose());
  VZ_ANIMATE(kRavagixPoseRate);
  f_death.set(-1);
  // This tick lets other processes see the -1 before 0 replaces it.
  VZ_SLEEP(1);
  f_death.set(0);
  VZ_SLEEP(kRavagixFailAfter);
  VZ_JUMP(a_victory_animation);
}

// Hides the victim and throws the bits at ticks 0, 7 and 14, well inside the attacker's 82-tick
// wait.
VZ_ROUTINE(ravagix_burst) {
  VZ_BEGIN(ravagix_burst);
  set_inviso();
  create_fx(kFxBurst);
  create_fx(kFxBurstBits);
  VZ_SLEEP(kBurstRepeatTicks);
  create_fx(kFxBurstBits);
  VZ_SLEEP(kBurstRepeatTicks);
  create_fx(kFxBurstBits);
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz
