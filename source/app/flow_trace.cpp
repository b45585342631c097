#include "source/app/flow_trace.h"

#include "game/data/vars.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/players.h"
#include "game/kernel/round.h"

namespace vz::app {

void FlowTrace::frame(u32 number) {
  Seen now;
  now.state = gstate.get();
  now.round = round_num.get();
  now.wins1 = p1_matchw.get();
  now.wins2 = p2_matchw.get();
  // The clock reads 00 only once the round's time has run out (and between rounds).
  now.time_out = clk_tens.get() == 0 && clk_ones.get() == 0;
  if (now == last_) return;
  last_ = now;
  std::fprintf(out_, "flow %6u state 0x%02X round %d clock %d%d bars %d %d wins %d %d\n", number,
               static_cast<unsigned>(static_cast<u16>(now.state)), now.round, clk_tens.get(), clk_ones.get(),
               p1_bar.get(), p2_bar.get(), now.wins1, now.wins2);
  std::fflush(out_);
}

}  // namespace vz::app
