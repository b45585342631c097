/*
 * Turns game variables into trace lines by comparing snapshots. Once a frame, the current values
 * are gathered into a small struct and compared with the one kept from the last line written;
 * equal means no output. Fighter tracing, when on, runs before the flow comparison, so its line
 * comes first when both change in one frame.
 */
#include "app/flow_trace.h"

#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc_data.h"

namespace vz::app {

void FlowTrace::frame(u32 number) {
  if (fighters_) fighters(number);
  Seen now;
  now.state = gstate.get();
  now.round = round_num.get();
  now.wins1 = p1_matchw.get();
  now.wins2 = p2_matchw.get();
  // The clock reads 00 only once the round's time has run out (and between rounds).
  now.time_out = clk_tens.get() == 0 && clk_ones.get() == 0;
  // Clock digits and bars are printed but not compared, so a ticking clock alone writes nothing
  // until it reaches 00.
  if (now == last_) return;
  last_ = now;
  std::fprintf(out_, "flow %6u state 0x%02X round %d clock %d%d bars %d %d wins %d %d\n", number,
               static_cast<unsigned>(static_cast<u16>(now.state)), now.round, clk_tens.get(),
               clk_ones.get(), p1_bar.get(), p2_bar.get(), now.wins1, now.wins2);
  std::fflush(out_);
}

}  // namespace vz::app

namespace vz::app {

void FlowTrace::fighters(u32 number) {
  const u32 objs[2] = {p1_obj.get(), p2_obj.get()};
  const u32 procs[2] = {p1_proc.get(), p2_proc.get()};
  const i16 bars[2] = {p1_bar.get(), p2_bar.get()};
  const i16 turbos[2] = {p1_turbo.get(), p2_turbo.get()};
  Fighter now[2];
  for (int i = 0; i < 2; ++i) {
    // A missing side keeps its default values, so it compares equal from frame to frame and
    // address 0 is never read.
    if (objs[i] == 0 || procs[i] == 0) continue;
    now[i].bar = bars[i];
    now[i].turbo = turbos[i];
    const DispObj& o = obj(objs[i]);
    now[i].present = true;
    // Positions are 16.16 fixed point: 0x00B48000 (180.5) gives 180, so movement within a pixel
    // writes no line.
    now[i].x = static_cast<i16>(o.oxval >> 16);
    now[i].y = static_cast<i16>(o.oyval >> 16);
    now[i].flip = (o.oflags & kFlipX) != 0;
    now[i].action = fighter(procs[i]).paction;
    now[i].ochar = o.ochar;
    now[i].shape = o.oshape;
  }
  // Without the flag, a first frame with no fighters would equal the defaults and go unreported.
  if (fighters_seen_ && now[0] == last_fighters_[0] && now[1] == last_fighters_[1]) return;
  fighters_seen_ = true;
  last_fighters_[0] = now[0];
  last_fighters_[1] = now[1];
  std::fprintf(out_, "fighter %6u", number);
  for (int i = 0; i < 2; ++i) {
    const Fighter& f = now[i];
    if (!f.present)
      std::fprintf(out_, " p%d none", i + 1);
    else
      std::fprintf(out_, " p%d x %d y %d flip %d action 0x%04X bar %d turbo %d", i + 1, f.x, f.y,
                   f.flip ? 1 : 0, static_cast<unsigned>(static_cast<u16>(f.action)), f.bar,
                   f.turbo);
  }
  // After both sides, so readers of the fields above need not know it: who shows which frame.
  std::fprintf(out_, " looks");
  for (const Fighter& f : now) {
    if (f.present)
      std::fprintf(out_, " %d 0x%08X", f.ochar, static_cast<unsigned>(f.shape));
    else
      std::fprintf(out_, " - -");
  }
  // Then each one's ground line, the y he stands at on the arena's ground.
  std::fprintf(out_, " grounds");
  // The range test keeps a bad ochar from indexing the offsets table. A change in ground_y alone
  // triggers no line.
  for (const Fighter& f : now) {
    if (f.present && f.ochar >= 0 && f.ochar < static_cast<i16>(kCharacters))
      std::fprintf(out_, " %d",
                   ground_y.get() - ochar_ground_offsets.get(static_cast<u32>(f.ochar)));
    else
      std::fprintf(out_, " -");
  }
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace vz::app
