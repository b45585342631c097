// FAKE: stands in for the blood services of the fighter code until they exist, under their real
// names. Blood is a few drops of the effects' own art that
// fall to the ground; the splat palettes are all the effects' blood palette. Replaced by the
// fighter and special-attack code.
#include "game/kernel/proc_data.h"
#include "game/data/vars.h"
#include "game/kernel/anim.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/explode.h"
#include "game/kernel/fx_art.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"

namespace vz {

const GameArray<i16, kCharacters> ochar_bldxpld_palettes{"ochar_bldxpld_palettes", [](u32 a) {
  for (u32 i = 0; i < kCharacters; ++i) wr16(a + 2 * i, content::fx::kPalBlood);
}};

VZ_DECLARE(fake_blood_drop);
// A drop that flies from the object and goes when it reaches the ground.
VZ_ROUTINE(fake_blood_drop) {
  VZ_BEGIN(fake_blood_drop);
  while (obj_y(obj(rA8)) < ground_y.get()) {
    VZ_SLEEP(1);
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, 0x4000);
  }
  rA0 = rA8;
  delobj();
  VZ_SUCIDE;
}

VZ_ROUTINE(create_blood_proc) {
  VZ_BEGIN(create_blood_proc);
  if (!f_no_blood.get() && rA8) {
    RegisterFile saved = regs_save();
    const u32 from = rA8;
    rA5 = fx_frame(content::fx::kDripFall);
    gso_dmawnz();
    if (rA8) {
      const u32 o = rA8;
      obj(o).oxval = obj(from).oxval;
      obj(o).oyval = add_wrap(obj(from).oyval, -(40 << 16));
      obj(o).ozval = kFrontOfFighters;
      rA0 = 4;
      srand();
      obj(o).oxvel = static_cast<i32>(rA0) << 15;
      rA0 = 4;
      randu();
      obj(o).oyvel = -static_cast<i32>(rA0 << 16);
      start_with_object(o, kFxChildId, a_fake_blood_drop);
    }
    regs_load(saved);
  }
  VZ_END;
}

}  // namespace vz
