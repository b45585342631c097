// The renderer in the running program: start-up, and the frame pass on the program's pacing
// (skipped frames, the frame counts, presentation through WindowsBlt and the one-tick
// event_wait). The program's HostServices calls these.
#pragma once

#include <functional>

#include "source/render/driver.h"

namespace vz::render {

// After the game image is laid out and the memory context exists: the game cells, the screen
// format (15 or 16 bits) and every table at its start-up state.
void StartRenderer(int bpp);

// The frame pass with the program's pacing; `pad_read` gives this frame's pad word (null: 0).
void HostSpriteDriver(DOVDC* memdc, std::function<u32()> pad_read = {});

}  // namespace vz::render
