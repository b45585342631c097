#include "game/kernel/players.h"

namespace vz {

const GameVar<i16> p1_state{"p1_state"}, p2_state{"p2_state"};
const GameVar<u32> p1_button{"p1_button"}, p2_button{"p2_button"};
const GameVar<u32> p1_proc{"p1_proc"}, p2_proc{"p2_proc"};
const GameVar<i16> p1_char{"p1_char"}, p2_char{"p2_char"};
const GameVar<i16> p1_bar{"p1_bar"}, p2_bar{"p2_bar"};
const GameVar<i16> p1_turbo{"p1_turbo"}, p2_turbo{"p2_turbo"};
const GameVar<i16> p1_perfect{"p1_perfect"}, p2_perfect{"p2_perfect"};
const GameVar<i16> p1_matchw{"p1_matchw"}, p2_matchw{"p2_matchw"};
const GameVar<u32> p1_map{"p1_map"}, p2_map{"p2_map"};
const GameVar<i16> p1_dont_raise{"p1_dont_raise"}, p2_dont_raise{"p2_dont_raise"};
const QueueCell p1_bcq{"p1_bcq"}, p1_jcq{"p1_jcq"}, p1_boq{"p1_boq"}, p1_joq{"p1_joq"};
const QueueCell p2_bcq{"p2_bcq"}, p2_jcq{"p2_jcq"}, p2_boq{"p2_boq"}, p2_joq{"p2_joq"};

const Player& player(u32 i) {
  static const Player players[2] = {
      {p1_state, p1_obj, p1_button, p1_proc, p1_bar, p1_turbo, p1_dont_raise, p1_bcq, p1_jcq,
       p1_boq, p1_joq},
      {p2_state, p2_obj, p2_button, p2_proc, p2_bar, p2_turbo, p2_dont_raise, p2_bcq, p2_jcq,
       p2_boq, p2_joq},
  };
  return players[i & 1];
}

}  // namespace vz
