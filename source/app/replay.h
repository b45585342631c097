// Playing a recording again without a window: the game from its start-up with the recorded pads
// and seed, no drawing and no pacing, and the game-state hash of every frame pass.
#pragma once

#include <functional>
#include <vector>

#include "source/app/pads.h"
#include "source/app/recording.h"
#include "source/machine/host.h"

namespace vz::app {

// The host of a replay: each frame pass takes the next recorded pad word (and, in the first, the
// recorded seed), hands the hash to `each_frame`, and after the last recorded frame asks the game
// to quit. Every other service does nothing, as nothing is shown or heard.
class ReplayHost : public HostServices {
 public:
  ReplayHost(const Recording& r, std::function<void(u32 frame, u64 hash)> each_frame)
      : recording_(r), each_frame_(std::move(each_frame)) {}
  void SpriteDriver() override;
  u32 frames() const { return frame_; }

 private:
  const Recording& recording_;
  std::function<void(u32, u64)> each_frame_;
  PadLatch pads_;
  u32 frame_ = 0;
};

// Boots the machine afresh (the static image re-initialised, the heaps set up as the program has
// them), enters the game's start-up with `r` and answers one hash per frame pass. Fatal stops go
// through the installed fatal hook.
std::vector<u64> replay(const Recording& r);

}  // namespace vz::app
