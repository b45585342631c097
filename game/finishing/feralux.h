// Feralux, the animal finishing move: its entry and table, the two ways a fighter becomes his
// animal and the way back, the common end; the victim routines the animal scripts (and a few
// other finishing scripts) hand the loser, the body effects they share, and the victim's cells.
#pragma once

#include <cstddef>

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

// The animal script of each fighter by character id, or no_feralux.
extern const GameArray<u32, 37> feralux_table;

// Entry and transformation (feralux.cpp).
VZ_DECLARE(no_feralux);        // table row: 64 ticks, then feralux_finish
VZ_DECLARE(turn_into_animal);  // jsrp: the blast that hides the fighter; returns invisible
// jsrp: rA9 the morph script, rA10 the pause after part 1. Returns with rA9 at part 2. A process
// call here, so the caller's rA11 is kept.
VZ_DECLARE(animal_pal_morph);
VZ_DECLARE(animal_morph_back);  // jump: rA9 the morph script played back, then feralux_finish
VZ_DECLARE(feralux_finish);     // jump: the kind completed, own palette, the victory pose
// jsrp: rA11 a test routine; each tick sleep 1, step the animation, call the test, until it
// answers rC = 1. The second entry stops the fighter afterwards.
VZ_DECLARE(fly_until);
VZ_DECLARE(fly_until_stop);
// fly_until's tests: 256 px or more apart; 32 px or less apart; 3 px or less off the ground.
VZ_DECLARE(q_feralux_far_apart);
VZ_DECLARE(q_feralux_close_in);
VZ_DECLARE(q_feralux_landed);
// The pause after the morph of most fighters, and of the three that differ.
constexpr u32 kMorphPause = 18, kMorphPauseTavro = 64, kMorphPauseQuilla = 1,
              kMorphPauseVaelis = 10;

// Body effects (feralux_victims.cpp).
// Plain call in the loser's process, rA8 his object: he is hidden and replaced by his cut-up
// pieces, chained through their ograv, the first in the piece-chain cell (0 when none was made).
// Answers rA8 the last piece (his object when none), rA10 his object; rA9 kept.
VZ_DECLARE(cutup_body_init);
VZ_DECLARE(kill_and_stop_scrolling);  // plain call: the camera frozen, its process killed
// Plain call: rA11 width x 256, rA10 height x 256, rA9 the scale word, the base x in the process
// cell: the scaled object rA8 centred on its base x and standing on the ground.
VZ_DECLARE(center_and_ground_me);
// jsrp in the winner's process: rA2 the scale delta, the steps-per-round cell the count.
VZ_DECLARE(scale_steps);
#define VZ_SCALE_STEPS(delta) VZ_JSRP_WITH(::vz::a_scale_steps, ::vz::rA2 = (delta))
VZ_DECLARE(scared_pose);     // plain call
VZ_DECLARE(redazaze_flame);  // process (id 0x201) on the attacker's object
VZ_DECLARE(refused_finish);  // jump: ends a finish that did not kill
// Victim routines, handed over with takeover_him.
VZ_DECLARE(bit_in_half);
VZ_DECLARE(scared_and_shaking);
VZ_DECLARE(r_scared_of_skunk);
VZ_DECLARE(r_anteater_suck);
VZ_DECLARE(r_teledeth_flash);  // effect 63, then r_rodav_teledeth
VZ_DECLARE(victim_explode);
VZ_DECLARE(victim_burst);
VZ_DECLARE(r_bat_bite);
inline CodePoint& a_r_nessara_decap = a_r_bat_bite;  // one routine, two names
VZ_DECLARE(r_tulvek_upcut);
VZ_DECLARE(r_scared_of_monkey);
VZ_DECLARE(r_scared_explode);
VZ_DECLARE(r_explode_flash);
VZ_DECLARE(r_eel_shock);
VZ_DECLARE(r_carried_off);
VZ_DECLARE(r_run_bleeding);
VZ_DECLARE(r_burst_stabs);
VZ_DECLARE(r_stabbed_vanish);
VZ_DECLARE(r_flee_and_burst);
VZ_DECLARE(r_launched_far);
VZ_DECLARE(r_knocked_flying);
VZ_DECLARE(r_writhe);
VZ_DECLARE(r_shaken);
VZ_DECLARE(r_mauled);

constexpr i32 kFirstPieceZ = 20, kHalfBodyZ = 78;
constexpr u16 kFlameProcId = 0x201, kBleedSoundProcId = 0x100;
constexpr i16 kFlagLaunchedFar = 0x40;
constexpr u32 kBleedTicks = 320, kBleedEvery = 5;

#pragma pack(push, 1)
// A fighter's process during a finishing move: the cells the shared routines keep there, in the
// part of the fighter's data no move cell uses.
struct FinishCells : ProcData<FinishCells, 64> {
  u8 pad32[34];
  i16 pflags;  // 66: the fighter's flag word
  u8 pad68[48];
  i16 pbase_x;           // 116: the base x of a scaled object
  i32 pscale_step;       // 118: the scale delta of each step
  i32 pscale_count;      // 122: steps left
  i32 prounds;           // 126: rounds of a scaling script
  i32 psteps_per_round;  // 130
  u32 ppieces;           // 134: the piece chain: the first cut-up piece, 0 for none
  u16 pcountdown;        // 138: ticks to the next blood / flashes left
};
#pragma pack(pop)
VZ_PDATA_AT(FinishCells, pflags, 66);
VZ_PDATA_AT(FinishCells, pbase_x, 116);
VZ_PDATA_AT(FinishCells, pscale_step, 118);
VZ_PDATA_AT(FinishCells, pscale_count, 122);
VZ_PDATA_AT(FinishCells, prounds, 126);
VZ_PDATA_AT(FinishCells, psteps_per_round, 130);
VZ_PDATA_AT(FinishCells, ppieces, 134);
VZ_PDATA_AT(FinishCells, pcountdown, 138);
static_assert(offsetof(FinishCells, pflags) == offsetof(FighterData, pflags));
static_assert(kProcDataStart + sizeof(FinishCells) <= 148, "inside the fighter's data");
inline FinishCells& finish_cells(u32 process) { return pdata<FinishCells>(process); }

// center_and_ground_me's arithmetic: the x shift of an object of width w256 (x 256) at scale
// word `scale`, and the height above the ground of one of height h256.
i32 scaled_x_shift(u32 w256, u32 scale);
i32 scaled_ground_height(u32 h256, u32 scale);

}  // namespace vz
