#include "source/app/replay.h"

#include "game/kernel/frame.h"
#include "game/kernel/random.h"
#include "source/data/heap.h"
#include "source/machine/hash.h"
#include "source/machine/machine.h"

namespace vz::app {

void ReplayHost::SpriteDriver() {
  const auto& pads = recording_.pads;
  pads_.take(frame_ < pads.size() ? pads[frame_] : 0);
  // The program notes the seed at this point of the first frame; here it is given back.
  if (frame_ == 0) {
    SetRand(recording_.seed_a);
    SetRand2(recording_.seed_b);
  }
  if (each_frame_) each_frame_(frame_, game_memory_hash());
  if (++frame_ >= pads.size()) exit_to_dos.set(1);
}

std::vector<u64> replay(const Recording& r) {
  std::vector<u64> hashes;
  machine_boot();
  data::InitMemMgr();
  b1Butt.set(r.b1Butt);
  ReplayHost host(r, [&](u32, u64 h) { hashes.push_back(h); });
  struct Installed {
    HostServices* previous;
    ~Installed() { set_host(previous); }
  } installed{set_host(&host)};
  if (r.pads.empty()) exit_to_dos.set(1);
  warmset();
  return hashes;
}

}  // namespace vz::app
