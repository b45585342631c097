#include "source/app/replay.h"

#include <functional>

#include "game/kernel/frame.h"
#include "game/kernel/random.h"
#include "source/data/heap.h"
#include "source/input/input.h"
#include "source/machine/hash.h"
#include "source/machine/host.h"
#include "source/machine/machine.h"

namespace vz::app {
namespace {

// Ends a replay after its last recorded frame, wherever the game is (the pause screen, say, does
// not look at the quit flag).
struct ReplayEnd {};

// The host of a replay. Every service but the frame pass does nothing, as nothing is shown or
// heard.
class ReplayHost : public HostServices {
 public:
  ReplayHost(const Recording& r, std::function<void(u32 frame, u64 hash)> each_frame)
      : recording_(r), each_frame_(std::move(each_frame)) {}
  void SpriteDriver() override;

 private:
  const Recording& recording_;
  std::function<void(u32, u64)> each_frame_;
  u32 frame_ = 0;
};

void ReplayHost::SpriteDriver() {
  const auto& pads = recording_.pads;
  if (frame_ >= pads.size()) throw ReplayEnd{};
  input::StorePadData(pads[frame_]);
  // The program notes the seed at this point of the first frame; here it is given back.
  if (frame_ == 0) {
    SetRand(recording_.seed_a);
    SetRand2(recording_.seed_b);
  }
  if (each_frame_) each_frame_(frame_, game_memory_hash());
  ++frame_;
}

}  // namespace

std::vector<u64> replay(const Recording& r) {
  std::vector<u64> hashes;
  machine_boot();
  data::InitMemMgr();
  b1Butt.set(r.b1Butt);
  input::OldPad = 0;  // as in the program, where no frame pass ran before the game
  ReplayHost host(r, [&](u32, u64 h) { hashes.push_back(h); });
  struct Installed {
    HostServices* previous;
    ~Installed() { set_host(previous); }
  } installed{set_host(&host)};
  try {
    warmset();
  } catch (const ReplayEnd&) {
  }
  return hashes;
}

}  // namespace vz::app
