// What an uppercut does with the arena: on four arenas it sends the victim up through the ceiling
// into the arena above while the attacker jumps after him, and at the end of a won round the
// stage finisher kills the victim by the arena's own means (pit, saws, lava, train). All run in
// the victim's process (rA13, object rA8) except back_to_the_fight, which runs in the attacker's.
#pragma once

#include "game/kernel/fighter_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// One arena change: where the uppercut lands, what the new arena is and how the blast builds it.
struct ArenaChangeRow {
  i16 from;
  const char* module;                // the new arena's record name
  const GameArray<u32, 64>* dlists;  // the transition set drawing both arenas
  i16 to;
  u16 yoff;  // the new arena's top, handed to the blast
};
constexpr u32 kArenaChangeRows = 4;
// The row of `curback` (nullptr: the arena never changes).
const ArenaChangeRow* arena_change_row(i16 curback);

constexpr i32 kChangeRise = -0x120000, kChangeGravity = 0x5800, kChangeFall = 0x8000;
constexpr u32 kChangeRiseTicks = 15, kChangeLieTicks = 32;
constexpr i32 kReturnLeftX = 64, kReturnRightX = 335, kReturnY = 253, kReturnSplitX = 199;
constexpr i32 kReturnRise = -0xC0000, kReturnGravity = 0x10000;
constexpr u32 kFxArenaChange = 0x1F;

// The stage finisher's sequences by arena (none: the uppercut goes on as an ordinary one).
enum class StageSequence : u8 { none, old_pit, saw_pit, lava, train, bell, pool, ceiling };
StageSequence stage_sequence(i16 curback);
constexpr i16 kStageGstate = 0x11;
constexpr u32 kPitFallCap = 0x130000;
constexpr i32 kOldPitDepth = 702, kSawPitDepth = 1280, kSawPitFloor = 1120;
// Sideways speed of a victim falling into a pit from x.
i32 pit_fall_speed(i32 x);
// The bell tower: the victim thrown to x 600 and 260 px up, hanging there, then falling down
// the shaft (five stretches of 429 px of the camera, the shaft drawn in bands of 364 px) onto
// the spikes at its bottom.
constexpr i32 kBellX = 600, kBellRise = 260, kBellRiseTicks = 80;
constexpr u32 kBellHang = 80;
constexpr i32 kBellFall = 0xC0000, kBellFastFall = 0x100000;
constexpr i32 kBellShaftTop = 253, kBellStretch = 429, kBellBand = 364;
constexpr u32 kBellStretches = 5;
constexpr i32 kShaftPieceWidth = 96, kShaftRaise = 21, kShaftZ = 0x3E8;
constexpr int kSpikePairs = 14;
constexpr i32 kSpikeStep = 24, kImpaleDepth = 6;
// The victim falls at kBellFall all the way down; he lies down where his y reaches kBellRest, a
// knocked-down fighter's height in the stopped camera's view, and bounces about kBellBounce on.
constexpr i32 kBellRest = 2624, kBellBounce = 10;
// Sideways speed that brings a victim at x to the bell's x in the rise's ticks.
i32 bell_rise_speed(i32 x);
// The lava's two extras: both players' run bits, both players' high-punch bits (closed = 0).
bool lava_both_run();
bool lava_both_high_punch();

// Runs in the attacker's process once the victim of an arena change has landed.
VZ_DECLARE(back_to_the_fight);
void arena_change_fx();
VZ_DECLARE(fall_down_vz1pit);
VZ_DECLARE(fall_down_saw_pit);
VZ_DECLARE(lava_stage_finisher);
VZ_DECLARE(train_stage_finisher);
VZ_DECLARE(bell_stage_finisher);
VZ_DECLARE(bell_sound_proc);
VZ_DECLARE(pit_fall_cap);      // flight tick routine
VZ_DECLARE(stage_sound_proc);  // rA9 gap, rA10 sound, rA11 count
VZ_DECLARE(train_sound_proc);
VZ_DECLARE(knockout_start);
VZ_DECLARE(stage_splash_proc);  // rA8 object, rA9 script, rA10 ticks a frame, rA11 its list
extern const GameArray<u32, 9> a_lava_splash;
// Each fighter's small far-away pictures (frame references), by character id.
extern const GameArray<u32, kCharacters> ochar_mini_falls,
    ochar_mini_stunned;  // jsrp: the victim flies off and a small picture takes over
// The pool's and the ceiling's falls (game/finishing/stage_falls.h).
VZ_DECLARE(pit_splash_fall);
VZ_DECLARE(ceiling_spike_fall);
// Where an uppercut that starts no arena feature continues (sound group 2, the arena change test,
// the flight).
VZ_DECLARE(uppercut_flies);

}  // namespace vz
