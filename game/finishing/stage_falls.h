// The two arenas whose finishing blow uses the arena itself: the ceiling's spikes (arena 22) and
// the pool (arena 24). Both run in the victim's process, restarted there by the stage finisher.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kStageFallObjId = 0x5A5;
constexpr u16 kPitSplashProcId = 0x1B;
constexpr u32 kSpikeColumns = 7;

VZ_DECLARE(ceiling_spike_fall);
VZ_DECLARE(pit_splash_fall);
VZ_DECLARE(ceiling_camera);
VZ_DECLARE(pit_splash_proc);

// The splash (eight frames) and the remains (five frames, then six), frame words of the pool's
// art closed by 0.
extern const GameArray<u32, 9> pit_splash_script;
extern const GameArray<u32, 13> pit_remains_script;

// The first spike column's x for the camera's far-layer position `far_x`: 351 + 70k for the
// smallest k >= 1 that is not left of far_x - 70.
i32 first_spike_column(i32 far_x);
// The frames the spikes show (far layer, near layer), the splash's and the remains' first.
u32 ceiling_spike_frame(bool near);
u32 pit_splash_frame(int f);
u32 pit_remains_frame(int f);

}  // namespace vz
