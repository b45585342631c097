// Victim routines several finishing scripts hand the loser: they run in his own process after
// the takeover, "him" being the winner.
#include "content/anim_content.h"
#include "content/grimtide_content.h"
#include "game/fighters/anitabs.h"
#include "game/finishing/finishing.h"
#include "game/finishing/grimtides_0_8.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(spun_body);

namespace {

constexpr u32 kSpinShake = 0x50020;  // amplitude 5, 32 swings
constexpr u32 kSpinEffect = 37;
constexpr u32 kSpinSteps = 48, kSpinStepTicks = 2, kSpinPart2Rate = 4;
constexpr i16 kVaelis = 6;
constexpr u32 kVaelisSpin = 8, kHairSpin = 39, kFemNinjaSpin = 27;
constexpr u32 kElectrocutedRounds = 9999;

void his_sound(u32 n) {
  as_him([n] { ochar_sound(n); });
}

// The spins' opening: the scream, the camera on the victim, the winner's two sounds, the shake
// and the effect.
void spin_opening(u32 second_sound) {
  call(a_death_scream);
  center_around_me();
  his_sound(7);
  his_sound(second_sound);
  shake_a11(kSpinShake);
  create_fx(kSpinEffect);
}

namespace gc = content::grimtides;
constexpr u32 kLookWords = gc::kMaxItems + 1, kLookBytes = 4 * kLookWords;

}  // namespace

// Every character's look scripts, one after another, each closed by a zero word.
const GameArray<u32, kCharacters * gc::kLooks * kLookWords> victim_look_scripts{
    "victim_look_scripts", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        for (int look = 0; look < gc::kLooks; ++look) {
          const gc::PoseScript& s = gc::kLookScripts[size_t(look)];
          u32 at = a + kLookBytes * (ch * gc::kLooks + static_cast<u32>(look));
          for (int i = 0; i < s.count; ++i, at += 4)
            wr32(at, s.items[size_t(i)] == gc::kEnd
                         ? 0
                         : content::anims::pose_frame(static_cast<int>(ch),
                                                      content::poses::Pose(s.items[size_t(i)])));
          wr32(at, 0);
        }
    }};

u32 victim_look_script(u32 ch, int look) {
  if (ch >= kCharacters || look < 0 || look >= gc::kLooks) return 0;
  return victim_look_scripts.addr() + kLookBytes * (ch * gc::kLooks + static_cast<u32>(look));
}

u32 victim_shown_script(u32 ch, int slot, int look) {
  if (slot < 0) return victim_look_script(ch, look);
  if (ch >= kCharacters || static_cast<u32>(slot) >= character_anitab_slots1.get(ch)) return 0;
  const u32 base = character_anitabs1.get(ch);
  return base ? rd32(base + 4 * static_cast<u32>(slot)) : 0;
}

void show_victim_look(int look) {
  if (!rA8) return;
  const u32 s = victim_look_script(static_cast<u16>(obj(rA8).ochar), look);
  if (!s) return;
  KeepRegs keep{rA0};
  ani2(rd32(s));
}

VZ_ROUTINE(hair_spun) {
  VZ_BEGIN(hair_spun);
  spin_opening(8);
  obj(rA8).ochar = obj(his_object()).ochar;
  rA9 = obj(rA8).ochar == kVaelis ? kVaelisSpin : kHairSpin;
  VZ_JUMP(a_spun_body);
}

VZ_ROUTINE(fem_ninja_spun) {
  VZ_BEGIN(fem_ninja_spun);
  spin_opening(14);
  obj(rA8).ochar = obj(his_object()).ochar;
  obj(rA8).oid = obj(his_object()).oid;
  rA9 = kFemNinjaSpin;
  VZ_JUMP(a_spun_body);
}

// rA9 the spin's animation in the second table of the fighter the victim now shows: its frames
// in his palette, 48 steps at 2 ticks, then its second part at 4; gone, parked.
VZ_ROUTINE(spun_body) {
  VZ_BEGIN(spun_body);
  get_char_ani2();
  rA11 = rA9;
  {
    const u32 hdr = frame_header_addr(rd32(rA9));
    if (is_header(hdr)) {
      swpal(sext16(static_cast<u16>(frame_palette_on_a8(hdr))));
    }
  }
  do_next_a9_frame();
  rA10 = 0;
  while (rA10 < kSpinSteps) {
    VZ_SLEEP(kSpinStepTicks);
    do_next_a9_frame();
    ++rA10;
  }
  find_part2(rA11);
  VZ_ANIMATE(kSpinPart2Rate);
  set_inviso();
  VZ_JUMP(a_wait_forever);
}

// The scream, then shock after shock until the winner's script moves the victim on.
VZ_ROUTINE(r_electrocuted) {
  VZ_BEGIN(r_electrocuted);
  call(a_death_scream);
  VZ_ELECTROCUTE_ROUNDS(kElectrocutedRounds);
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz
