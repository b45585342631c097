// The frame pass's pad step, the same in the program and in a replay: the frame's pad word into
// PadData and the buttons newly pressed since the previous frame pass into PadDataDebounce.
#pragma once

#include "source/machine/host.h"

namespace vz::app {

class PadLatch {
 public:
  void take(u32 pad) {
    PadData.set(pad);
    PadDataDebounce.set((OldPad ^ pad) & pad);
    OldPad = pad;
  }

 private:
  u32 OldPad = 0;
};

}  // namespace vz::app
