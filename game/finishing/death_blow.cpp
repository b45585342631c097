// The frame every finishing move runs in: its kind recorded, the finishing art made available,
// the tone and the darkening arena at its start; its completion at the end.

#include "game/data/vars.h"
#include "game/finishing/finishing.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/anim.h"
#include "game/kernel/fades.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr u32 kToneTrack = 0x8000001B, kDarkArenaToneTrack = 0x8000001A;
constexpr i16 kDarkArenasFirst = 17, kDarkArenasLast = 25;
constexpr u32 kToneTicks = 45, kPrologueTicks = 20, kFadeSteps = 8;
constexpr u32 kSkyFadeRate = 0x1000;
constexpr i16 kRepellOffTicks = 0x500;
constexpr i16 kRampBase = 128;

// The code base of the art bank player `side`'s fighter is drawn from; 0 where the host keeps
// none (the fighters' scripts in game memory, or no loader in this program).
u32 code_base(u32 side) {
  const u32 o = player(side).obj.get();
  if (!o) return 0;
  const i16 ch = obj(o).ochar;
  if (ch < 0 || static_cast<u32>(ch) >= id_table.count()) return 0;
  const i16 bank = id_table.get(static_cast<u32>(ch));
  const GameSym* bases = image_find("apCodeBase");
  if (!bases || bank < 0 || static_cast<u32>(bank) * 4 >= bases->size()) return 0;
  return rd32(bases->addr() + 4 * static_cast<u32>(bank));
}

// Both players' saved animation pointers made relative to their code bases (away) or absolute
// again after a reload (back).
void rebase_saved_scripts(bool back) {
  for (u32 side = 0; side < 2; ++side) {
    const u32 p = player(side).proc.get();
    if (!p) continue;
    const u32 base = code_base(side);
    proc(p).pa9 = back ? proc(p).pa9 + base : proc(p).pa9 - base;
  }
}

// Both fighters reloaded with their finishing art; every shown frame looked up again in the
// new art, so nothing keeps a reference into the freed area. The whole register file is kept.
void reload_finishing_art() {
  const RegisterFile saved = regs_save();
  f_recycle_reload.set(1);
  rebase_saved_scripts(false);
  rA2 = static_cast<u32>(p1_char.get());
  rA3 = static_cast<u32>(p2_char.get());
  rA4 = 0;
  host().LoadGrimtides();
  rebase_saved_scripts(true);
  for (u32 o = objlst.get(); o; o = obj(o).olink) {
    if (!obj(o).oshape) continue;
    rA8 = o;
    ani2(obj(o).oshape);
  }
  regs_load(saved);
}

}  // namespace

bool third_or_fourth_fighter() { return fighter_ids.get(2) != -1 || fighter_ids.get(3) != -1; }

u32 death_blow_tone() {
  const i16 arena = curback.get();
  return arena >= kDarkArenasFirst && arena <= kDarkArenasLast ? kDarkArenaToneTrack : kToneTrack;
}

void sans_repell_for_good() { f_norepell.set(kRepellOffTicks); }

VZ_ROUTINE(grimtide_start) {
  VZ_BEGIN(grimtide_start);
  if (gstate.get() == kStateAttract) {
    f_shadows.set(0);
    VZ_RETS;
  }
  pose_a9(0);
  VZ_SLEEP(1);
  rA1 = static_cast<u32>(kFinishGrimtide);
  call(a_init_death_blow);
  if (rC) {
    reset_proc_stack();
    VZ_JUMP(a_wait_forever);
  }
  VZ_SLEEP(kPrologueTicks);
  VZ_RETS;
}

VZ_ROUTINE(ravagix_start_pause) {
  VZ_BEGIN(ravagix_start_pause);
  rA1 = static_cast<u32>(kFinishRavagix);
  VZ_JUMP(a_init_death_blow);
}

VZ_ROUTINE(init_death_blow) {
  VZ_BEGIN(init_death_blow);
  if (f_no_violence.get()) {
    rC = 1;
    VZ_END;
  }
  {
    const i16 kind = static_cast<i16>(rA1);
    f_death.set(kind);
    f_final_act.set(kind);
    call(a_init_special);
    if (kind != kFinishStage && kind != kFinishTottlex) {
      if (kind != kFinishRavagix && third_or_fourth_fighter()) reload_finishing_art();
      if (kind != kFinishAmicade) new_process(kToneProcId, a_make_db_tone);
      new_process(kFaderProcId, a_death_blow_fader);
    }
  }
  rC = 0;
  VZ_END;
}

// The tone plays with the game state at 0 for its length, then the state comes back, unless
// someone else (the stage finisher, the round's messages) has set a state of its own meanwhile:
// bringing the old one back then would undo the flow's step.
VZ_ROUTINE(make_db_tone) {
  VZ_BEGIN(make_db_tone);
  rA11 = static_cast<u16>(gstate.get());
  gstate.set(0);
  send_request(death_blow_tone());
  VZ_SLEEP(kToneTicks);
  if (gstate.get() == 0) gstate.set(static_cast<i16>(static_cast<u16>(rA11)));
  VZ_SUCIDE;
}

VZ_ROUTINE(death_blow_fader) {
  VZ_BEGIN(death_blow_fader);
  kill_processes(kArenaCycleProcId);
  f_fade.set(1);
  rA9 = kSkyFadeRate;
  new_process(kFaderProcId, a_skydown);
  rA10 = 0;
  while (rA10 < kFadeSteps) {
    BGND_BRIGHTNESS.set(static_cast<i16>(fadeout_tab.get(rA10) - kRampBase));
    ++rA10;
    VZ_SLEEP(1);
  }
  kill_processes(kFaderProcId);
  f_shadows.set(0);
  VZ_SUCIDE;
}

VZ_ROUTINE(death_blow_complete) {
  VZ_BEGIN(death_blow_complete);
  f_death.set(kFinishComplete);
  VZ_END;
}

}  // namespace vz
