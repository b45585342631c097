// FAKE: stands in for the finishing-move demonstrations the treasure screen offers, under their
// real names and code addresses, until the demonstration tour exists. Each goes straight to the
// closing sequence (cast roll, credits, game over). Replaced wholesale by the tour.
#include "game/frontend/endings.h"
#include "game/kernel/proc.h"
#include "source/machine/regs.h"

namespace vz {

#define VZ_FAKE_DEMONSTRATION(name) \
  VZ_ROUTINE(name) {                \
    VZ_BEGIN(name);                 \
    VZ_JUMP(a_closing_sequence);        \
  }
VZ_FAKE_DEMONSTRATION(do_grimtide_tour_1)
VZ_FAKE_DEMONSTRATION(do_grimtide_tour_2)
VZ_FAKE_DEMONSTRATION(do_grimtide_tour_3)
VZ_FAKE_DEMONSTRATION(do_grimtide_tour_4)
VZ_FAKE_DEMONSTRATION(do_grimtide_tour_5)
VZ_FAKE_DEMONSTRATION(do_grimtide_tour_6)
VZ_FAKE_DEMONSTRATION(do_feralux_tour_1)
VZ_FAKE_DEMONSTRATION(do_feralux_tour_2)
VZ_FAKE_DEMONSTRATION(do_feralux_tour_3)
VZ_FAKE_DEMONSTRATION(do_amicade_tour_1)
VZ_FAKE_DEMONSTRATION(do_all_finishes)
#undef VZ_FAKE_DEMONSTRATION

}  // namespace vz
