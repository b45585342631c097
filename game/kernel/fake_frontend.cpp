// FAKE: stands in for the front end until it exists, under the real names and code addresses.
// Attract mode only enters its game state and idles; the start-button check starts the start
// process of a player who holds Start; the fighter-select tables are empty. Replaced wholesale by the front end.
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/game_state.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/switches.h"

namespace vz {

VZ_ROUTINE(amode) {
  VZ_BEGIN(amode);
  gstate.set(kStateAttract);
  for (;;) {
    VZ_SLEEP(0x7FFF);
  }
  VZ_END;
}

// Start (or, in attract mode, any attack button) held by a player not yet playing.
VZ_ROUTINE(check_start_buttons) {
  VZ_BEGIN(check_start_buttons);
  {
    constexpr u32 kStart = 0x100;
    const u32 attack[2] = {0x70070, 0x707000};
    const u32 words[2] = {switch_word.get(), switch2.get()};
    u32 s13 = rA13;
    for (u32 s = 0; s < 2; ++s) {
      if (player(s).state.get() == 1) continue;
      u32 held = ~words[s];  // active low
      bool press = (held & kStart) || (gstate.get() == kStateAttract && (held & attack[s]));
      if (!press) continue;
      rA13 = s13;
      rA1 = kStartButtonId;
      rA7 = s ? a_p2_start_button.address() : a_p1_start_button.address();
      getprc();
    }
    rA13 = s13;
  }
  VZ_END;
}

const GameArray<i16, 32> box2ochar_table{"box2ochar_table"};
const GameArray<i16, 32> box2ochar_table_org{"box2ochar_table_org"};
const GameArray<u32, 96> face_table{"face_table"};
const GameArray<u32, 96> face_table_org{"face_table_org"};
const GameVar<i16> tavro_box_state{"tavro_box_state"};
const GameVar<i16> vey_box_state{"vey_box_state"};
const GameVar<i16> morv_box_state{"morv_box_state"};
const GameVar<i16> zorr_box_state{"zorr_box_state"};

}  // namespace vz
