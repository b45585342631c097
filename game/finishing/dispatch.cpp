// The two finishing moves of each fighter: a table per move, one script per character id. The
// bosses, Vudevuvoz and (for the second move) the old versions have none: their rows finish
// without violence.
#include <string>

#include "content/roster.h"
#include "game/finishing/finishing.h"
#include "game/finishing/grimtides_0_8.h"
#include "game/finishing/grimtides_17_36.h"
#include "game/finishing/grimtides_9_19.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/round_services.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// Characters without a script of their own, per table.
constexpr bool no_first(u32 ch) {
  return ch == roster::drelmo || ch == roster::vetra_orrug || ch == roster::rarazerad ||
         ch == roster::wepuru || ch == roster::vorth;
}
constexpr bool no_second(u32 ch) { return no_first(ch) || (ch >= 33 && ch <= 36); }

// Every fighter with a script runs his own; a row without one cannot be built.
GameSym::Init fill_grimtides(bool (*none)(u32), u32 table) {
  return [none, table](u32 a) {
    for (u32 ch = 0; ch < kCharacters; ++ch) {
      u32 at = none(ch) ? a_non_violent_finish.address()
               : ch < 9 ? grimtide_0_8_script(table, ch)
                        : grimtide_9_19_script(table, ch);
      if (!at) at = grimtide_17_36_script(table, ch);
      if (!at)
        fatal_stop("grimtide_" + std::to_string(table) + "_table: row " + std::to_string(ch) +
                   ": no script");
      wr32(a + 4 * ch, at);
    }
  };
}

}  // namespace

const GameArray<u32, 37> grimtide_1_table{"grimtide_1_table",
                                          fill_grimtides(
                                              +[](u32 ch) { return no_first(ch); }, 1)};
const GameArray<u32, 37> grimtide_2_table{"grimtide_2_table",
                                          fill_grimtides(
                                              +[](u32 ch) { return no_second(ch); }, 2)};

VZ_ROUTINE(do_grimtide_1) {
  VZ_BEGIN(do_grimtide_1);
  call(a_init_special);
  ochar_jump(grimtide_1_table.addr());
}

VZ_ROUTINE(do_grimtide_2) {
  VZ_BEGIN(do_grimtide_2);
  call(a_init_special);
  ochar_jump(grimtide_2_table.addr());
}

}  // namespace vz
