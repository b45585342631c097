// The launch stubs: each puts its row in rA0 and continues in its dispatcher, as the fighter's
// process with reaction_exit under it; the morph stubs put a character id in rA9 and continue in
// the shape-shifter's morph. Their names are the ones tools/datagen/move_content.h derives.
#include "game/kernel/fighter_services.h"
#include "game/kernel/proc.h"
#include "game/specials/moves.h"
#include "source/machine/regs.h"

namespace vz {

// Each use stamps out one small routine, and the dispatcher argument is a bare name that gets
// pasted onto a_, so it must match a declared code point. VZ_LAUNCH(do_hi_kick, do_stationary, 16)
// becomes a routine do_hi_kick that sets rA0 to 16 and jumps to a_do_stationary. The row argument
// alone picks the move; a number in the stub's name has no effect, so keep the two in step. Only
// rA0 is written here, so a row that takes a variant in rA10 needs the variant form below.
// Body-propelled row 11 and zap rows 29 and 31 have no stub in these lists.
#define VZ_LAUNCH(name, dispatcher, row) \
  VZ_ROUTINE(name) {                     \
    VZ_BEGIN(name);                      \
    rA0 = (row);                         \
    VZ_JUMP(a_##dispatcher);             \
  }
// Row 6 of the body-propelled moves with a variant in rA10.
#define VZ_LAUNCH_VARIANT(name, dispatcher, row, variant) \
  VZ_ROUTINE(name) {                                      \
    VZ_BEGIN(name);                                       \
    rA10 = (variant);                                     \
    rA0 = (row);                                          \
    VZ_JUMP(a_##dispatcher);                              \
  }
// The morph target is fixed, so no row is passed: the character id travels in rA9 and rA0 is left
// as it was. VZ_MORPH(do_xm_2_tusk, 10) sets rA9 to 10 and jumps to a_xerin_morph. The id comes
// from the second argument, never from the stub's name. The list below runs from 0 to 36 without
// 12 and 27, which makes 35 stubs for 37 ids, 12 being the shape-shifter's own. The launch macros
// are undefined at the end of the lists, so a new stub has to go above that point.
#define VZ_MORPH(name, target) \
  VZ_ROUTINE(name) {           \
    VZ_BEGIN(name);            \
    rA9 = (target);            \
    VZ_JUMP(a_xerin_morph);    \
  }

// do_stationary
VZ_LAUNCH(do_stationary_0, do_stationary, 0)
VZ_LAUNCH(do_vae_scream, do_stationary, 1)
VZ_LAUNCH(do_axe_up, do_stationary, 2)
VZ_LAUNCH(do_fast_axe_up, do_stationary, 3)
VZ_LAUNCH(do_stationary_4, do_stationary, 4)
VZ_LAUNCH(do_stationary_5, do_stationary, 5)
VZ_LAUNCH(do_stationary_6, do_stationary, 6)
VZ_LAUNCH(do_quake, do_stationary, 7)
VZ_LAUNCH(do_stationary_8, do_stationary, 8)
VZ_LAUNCH(do_stationary_9, do_stationary, 9)
VZ_LAUNCH(do_stationary_10, do_stationary, 10)
VZ_LAUNCH(do_stationary_11, do_stationary, 11)
VZ_LAUNCH(do_stationary_12, do_stationary, 12)
VZ_LAUNCH(do_stationary_13, do_stationary, 13)
VZ_LAUNCH(do_stationary_14, do_stationary, 14)
VZ_LAUNCH(do_stationary_15, do_stationary, 15)
VZ_LAUNCH(do_hi_kick, do_stationary, 16)
VZ_LAUNCH(do_lo_kick, do_stationary, 17)
VZ_LAUNCH(do_sweep_kick, do_stationary, 18)
// do_duck_punch (do_stationary 19) stands in game/kernel/fake_fighter.cpp until the basic strikes replace it.
// do_duck_kickh (do_stationary 20) stands in game/kernel/fake_fighter.cpp until the basic strikes replace it.
// do_duck_kickl (do_stationary 21) stands in game/kernel/fake_fighter.cpp until the basic strikes replace it.
// do_uppercut (do_stationary 22) stands in game/kernel/fake_fighter.cpp until the basic strikes replace it.
VZ_LAUNCH(do_roundhouse, do_stationary, 23)
VZ_LAUNCH(do_stationary_24, do_stationary, 24)
VZ_LAUNCH(do_stationary_25, do_stationary, 25)
VZ_LAUNCH(do_stationary_26, do_stationary, 26)
VZ_LAUNCH(do_stationary_27, do_stationary, 27)
VZ_LAUNCH(do_stationary_28, do_stationary, 28)
VZ_LAUNCH(do_stationary_29, do_stationary, 29)
VZ_LAUNCH(do_stationary_30, do_stationary, 30)
VZ_LAUNCH(do_stationary_31, do_stationary, 31)
VZ_LAUNCH(do_stationary_32, do_stationary, 32)
VZ_LAUNCH(do_stationary_33, do_stationary, 33)
VZ_LAUNCH(do_stationary_34, do_stationary, 34)
VZ_LAUNCH(do_stationary_35, do_stationary, 35)
VZ_LAUNCH(do_stationary_36, do_stationary, 36)
VZ_LAUNCH(do_stationary_37, do_stationary, 37)
VZ_LAUNCH(do_stationary_38, do_stationary, 38)
VZ_LAUNCH(do_stationary_39, do_stationary, 39)
VZ_LAUNCH(do_oldtavro_twirl, do_stationary, 40)
VZ_LAUNCH(do_stationary_41, do_stationary, 41)
// do_body_propell
VZ_LAUNCH(do_body_propell_0, do_body_propell, 0)
VZ_LAUNCH(do_body_propell_1, do_body_propell, 1)
VZ_LAUNCH(do_body_propell_2, do_body_propell, 2)
VZ_LAUNCH(do_body_propell_3, do_body_propell, 3)
VZ_LAUNCH(do_body_propell_4, do_body_propell, 4)
VZ_LAUNCH(do_body_propell_5, do_body_propell, 5)
VZ_LAUNCH(do_body_propell_6, do_body_propell, 6)
VZ_LAUNCH(do_body_propell_7, do_body_propell, 7)
VZ_LAUNCH(do_body_propell_8, do_body_propell, 8)
VZ_LAUNCH(do_body_propell_9, do_body_propell, 9)
VZ_LAUNCH(do_body_propell_10, do_body_propell, 10)
VZ_LAUNCH(do_body_propell_12, do_body_propell, 12)
VZ_LAUNCH(do_body_propell_13, do_body_propell, 13)
VZ_LAUNCH(do_body_propell_14, do_body_propell, 14)
VZ_LAUNCH(do_body_propell_15, do_body_propell, 15)
VZ_LAUNCH(do_body_propell_16, do_body_propell, 16)
VZ_LAUNCH(do_body_propell_17, do_body_propell, 17)
VZ_LAUNCH(do_body_propell_18, do_body_propell, 18)
VZ_LAUNCH(do_body_propell_19, do_body_propell, 19)
VZ_LAUNCH(do_body_propell_20, do_body_propell, 20)
VZ_LAUNCH(do_body_propell_21, do_body_propell, 21)
VZ_LAUNCH(do_body_propell_22, do_body_propell, 22)
VZ_LAUNCH(do_body_propell_23, do_body_propell, 23)
VZ_LAUNCH(do_body_propell_24, do_body_propell, 24)
VZ_LAUNCH(do_body_propell_25, do_body_propell, 25)
VZ_LAUNCH(do_body_propell_26, do_body_propell, 26)
VZ_LAUNCH(do_body_propell_27, do_body_propell, 27)
VZ_LAUNCH(do_body_propell_28, do_body_propell, 28)
VZ_LAUNCH(do_body_propell_29, do_body_propell, 29)
VZ_LAUNCH(do_body_propell_30, do_body_propell, 30)
VZ_LAUNCH(do_body_propell_31, do_body_propell, 31)
VZ_LAUNCH(do_body_propell_32, do_body_propell, 32)
VZ_LAUNCH(do_body_propell_33, do_body_propell, 33)
VZ_LAUNCH(do_body_propell_34, do_body_propell, 34)
VZ_LAUNCH(do_body_propell_35, do_body_propell, 35)
VZ_LAUNCH(do_body_propell_36, do_body_propell, 36)
VZ_LAUNCH(do_body_propell_37, do_body_propell, 37)
VZ_LAUNCH(do_body_propell_38, do_body_propell, 38)
VZ_LAUNCH(do_body_propell_39, do_body_propell, 39)
VZ_LAUNCH(do_body_propell_40, do_body_propell, 40)
VZ_LAUNCH(do_body_propell_41, do_body_propell, 41)
VZ_LAUNCH(do_body_propell_42, do_body_propell, 42)
VZ_LAUNCH(do_body_propell_43, do_body_propell, 43)
VZ_LAUNCH(do_body_propell_44, do_body_propell, 44)
VZ_LAUNCH_VARIANT(do_body_propell_6_v1, do_body_propell, 6, 1)
VZ_LAUNCH_VARIANT(do_body_propell_6_v2, do_body_propell, 6, 2)
VZ_LAUNCH_VARIANT(do_body_propell_6_v3, do_body_propell, 6, 3)
// do_zap
VZ_LAUNCH(do_zap_0, do_zap, 0)
VZ_LAUNCH(do_zap_1, do_zap, 1)
VZ_LAUNCH(do_zap_2, do_zap, 2)
VZ_LAUNCH(do_zap_3, do_zap, 3)
VZ_LAUNCH(do_zap_4, do_zap, 4)
VZ_LAUNCH(do_zap_5, do_zap, 5)
VZ_LAUNCH(do_zap_6, do_zap, 6)
VZ_LAUNCH(do_zap_7, do_zap, 7)
VZ_LAUNCH(do_zap_8, do_zap, 8)
VZ_LAUNCH(do_zap_9, do_zap, 9)
VZ_LAUNCH(do_zap_10, do_zap, 10)
VZ_LAUNCH(do_zap_11, do_zap, 11)
VZ_LAUNCH(do_zap_12, do_zap, 12)
VZ_LAUNCH(do_zap_13, do_zap, 13)
VZ_LAUNCH(do_zap_14, do_zap, 14)
VZ_LAUNCH(do_zap_15, do_zap, 15)
VZ_LAUNCH(do_zap_16, do_zap, 16)
VZ_LAUNCH(do_zap_17, do_zap, 17)
VZ_LAUNCH(do_zap_18, do_zap, 18)
VZ_LAUNCH(do_zap_19, do_zap, 19)
VZ_LAUNCH(do_zap_20, do_zap, 20)
VZ_LAUNCH(do_zap_21, do_zap, 21)
VZ_LAUNCH(do_zap_22, do_zap, 22)
VZ_LAUNCH(do_zap_23, do_zap, 23)
VZ_LAUNCH(do_zap_24, do_zap, 24)
VZ_LAUNCH(do_zap_25, do_zap, 25)
VZ_LAUNCH(do_zap_26, do_zap, 26)
VZ_LAUNCH(do_zap_27, do_zap, 27)
VZ_LAUNCH(do_zap_28, do_zap, 28)
VZ_LAUNCH(do_zap_30, do_zap, 30)
VZ_LAUNCH(do_zap_32, do_zap, 32)
VZ_LAUNCH(do_zap_33, do_zap, 33)
VZ_LAUNCH(do_zap_34, do_zap, 34)
VZ_LAUNCH(do_zap_35, do_zap, 35)
VZ_LAUNCH(do_zap_36, do_zap, 36)
VZ_LAUNCH(do_zap_37, do_zap, 37)
VZ_LAUNCH(do_zap_38, do_zap, 38)
VZ_LAUNCH(do_zap_39, do_zap, 39)
VZ_LAUNCH(do_zap_40, do_zap, 40)
VZ_LAUNCH(do_zap_41, do_zap, 41)
VZ_LAUNCH(do_zap_42, do_zap, 42)
VZ_LAUNCH(do_zap_43, do_zap, 43)
VZ_LAUNCH(do_zap_44, do_zap, 44)
VZ_LAUNCH(do_zap_45, do_zap, 45)
VZ_LAUNCH(do_zap_46, do_zap, 46)
VZ_LAUNCH(do_zap_47, do_zap, 47)
VZ_LAUNCH(do_zap_48, do_zap, 48)
VZ_LAUNCH(do_zap_49, do_zap, 49)
VZ_LAUNCH(do_zap_50, do_zap, 50)
VZ_LAUNCH(do_zap_51, do_zap, 51)
VZ_LAUNCH(do_zap_52, do_zap, 52)
VZ_LAUNCH(do_zap_53, do_zap, 53)
VZ_LAUNCH(do_zap_54, do_zap, 54)
VZ_LAUNCH(do_zap_55, do_zap, 55)
VZ_LAUNCH(do_zap_56, do_zap, 56)
VZ_LAUNCH(do_zap_57, do_zap, 57)
VZ_LAUNCH(do_zap_58, do_zap, 58)
VZ_LAUNCH(do_zap_59, do_zap, 59)
VZ_LAUNCH(do_zap_60, do_zap, 60)
VZ_LAUNCH(do_zap_61, do_zap, 61)
VZ_LAUNCH(do_zap_62, do_zap, 62)
// The morphs, one a character but the shape-shifter himself and 27.
VZ_MORPH(do_xm_2_0, 0)
VZ_MORPH(do_xm_2_quilla, 1)
VZ_MORPH(do_xm_2_2, 2)
VZ_MORPH(do_xm_2_ind, 3)
VZ_MORPH(do_xm_2_4, 4)
VZ_MORPH(do_xm_2_5, 5)
VZ_MORPH(do_xm_2_vae, 6)
VZ_MORPH(do_xm_2_7, 7)
VZ_MORPH(do_xm_2_8, 8)
VZ_MORPH(do_xm_2_9, 9)
VZ_MORPH(do_xm_2_tusk, 10)
VZ_MORPH(do_xm_2_11, 11)
VZ_MORPH(do_xm_2_13, 13)
VZ_MORPH(do_xm_2_14, 14)
VZ_MORPH(do_xm_2_15, 15)
VZ_MORPH(do_xm_2_16, 16)
VZ_MORPH(do_xm_2_17, 17)
VZ_MORPH(do_xm_2_18, 18)
VZ_MORPH(do_xm_2_19, 19)
VZ_MORPH(do_xm_2_20, 20)
VZ_MORPH(do_xm_2_21, 21)
VZ_MORPH(do_xm_2_22, 22)
VZ_MORPH(do_xm_2_23, 23)
VZ_MORPH(do_xm_2_24, 24)
VZ_MORPH(do_xm_2_25, 25)
VZ_MORPH(do_xm_2_26, 26)
VZ_MORPH(do_xm_2_28, 28)
VZ_MORPH(do_xm_2_29, 29)
VZ_MORPH(do_xm_2_30, 30)
VZ_MORPH(do_xm_2_31, 31)
VZ_MORPH(do_xm_2_32, 32)
VZ_MORPH(do_xm_2_33, 33)
VZ_MORPH(do_xm_2_34, 34)
VZ_MORPH(do_xm_2_35, 35)
VZ_MORPH(do_xm_2_36, 36)

#undef VZ_LAUNCH
#undef VZ_LAUNCH_VARIANT
#undef VZ_MORPH

}  // namespace vz
