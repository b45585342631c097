// FAKE: stands in for the front end until it exists, under the real names and code addresses.
// Attract mode only enters its game state and idles; the start-button check starts nothing;
// the fighter-select tables are empty. Replaced wholesale by the front end.
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/proc.h"

namespace vz {

VZ_ROUTINE(amode) {
  VZ_BEGIN(amode);
  gstate.set(kStateAttract);
  for (;;) {
    VZ_SLEEP(0x7FFF);
  }
  VZ_END;
}

VZ_ROUTINE(check_start_buttons) {
  VZ_BEGIN(check_start_buttons);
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
