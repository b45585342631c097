// Words the finishing scripts share: screams, the camera and the victim's placement, taking the
// victim out of the fight, and the palette of pieces cut from the victim.
#include "game/fighters/characters.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace {
constexpr u32 kMirroredPieces = 0x40;  // oflags2: the victim wears his alternate palette
}  // namespace

VZ_ROUTINE(death_scream) {
  VZ_BEGIN(death_scream);
  group_sound(kVoiceDeath);
  VZ_END;
}

VZ_ROUTINE(his_death_scream) {
  VZ_BEGIN(his_death_scream);
  as_him([] { call(a_death_scream); });
  VZ_END;
}

void make_him_invisible() {
  as_him([] { set_inviso(); });
}
void center_around_him() {
  as_him([] { center_around_me(); });
}
void make_him_face_me() {
  as_him([] { face_opponent(); });
}

// Parks the opponent's process for good.
VZ_ROUTINE(wfe_him) {
  VZ_BEGIN(wfe_him);
  rA7 = a_wait_forever;
  takeover_him();
  VZ_END;
}

// rA8 a piece made from the victim's art, rA10 the victim's object.
VZ_ROUTINE(cutup_correct_pal) {
  VZ_BEGIN(cutup_correct_pal);
  {
    const DispObj& victim = obj(rA10);
    const u32 ch = static_cast<u16>(victim.ochar) % kCharacters;
    rA0 = static_cast<u32>(static_cast<i32>((victim.oflags2 & kMirroredPieces)
                                                ? ochar_cutup_mirror_pals.get(ch)
                                                : ochar_cutup_pals.get(ch)));
  }
  swpal();
  VZ_END;
}

void his_face_and_place() {
  const u32 dx = rA0, dy = rA1;
  match_me_with_him();
  flip_multi();
  move_multi(static_cast<i32>(dx), static_cast<i32>(dy), ArgRegs::kLeft);
}
void move_multi(i32 dx, i32 dy, ArgRegs regs) {
  const u32 s0 = rA0, s1 = rA1;
  multi_move(dx, dy);
  if (regs == ArgRegs::kRestored) rA0 = s0, rA1 = s1;
}
void finish_complete() { call(a_death_blow_complete); }

}  // namespace vz
