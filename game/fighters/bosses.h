// What makes a fighter a boss: the branch tables the reactions and the computer opponent leave
// through, the replacement reactions they reach, the move tails every boss shares, the bosses'
// counter-move tables and their chance tables. All routines run in the boss's own process.
#pragma once

#include <initializer_list>

#include "game/fighters/drone.h"
#include "game/fighters/reactions.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// The routine at `slot` of a boss table; a slot nobody asks for (0, 10..15, beyond 18) or an
// empty one is lock-up 'bad table entry' naming the table and the slot.
u32 boss_slot_routine(const GameArray<u32, kBossBranches>& table, u32 slot);
// The branch table hit reactions use for character `ch` (nullptr: not a boss).
const GameArray<u32, kBossBranches>* boss_reaction_table(i16 ch);
// The branch table the computer opponent uses for character `ch` (nullptr: not a boss).
const GameArray<u32, kBossBranches>* boss_own_table(i16 ch);

// The replacement reactions.
VZ_DECLARE(boss_air_knockdown);
VZ_DECLARE(boss_hit_light);
VZ_DECLARE(boss_hit_stagger);
VZ_DECLARE(drelmo_hit_hard);
VZ_DECLARE(drelmo_hit_reel);
VZ_DECLARE(drelmo_hit_nudge);
VZ_DECLARE(drelmo_hit_cornered);
VZ_DECLARE(drelmo_hit_slide);
VZ_DECLARE(boss_flung_down);
VZ_DECLARE(vo_flung_down);
VZ_DECLARE(vo_hit_knockdown);
VZ_DECLARE(vo_hit_light);
VZ_DECLARE(vo_uppcutted);
VZ_DECLARE(vo_hit_stagger);
VZ_DECLARE(vo_hit_stumble);
VZ_DECLARE(vo_hit_stumble_hard);
VZ_DECLARE(drelmo_collapse);
VZ_DECLARE(boss_collapse);
// Plain call: an airborne boss leaves its caller for vo_flung_down.
void boss_air_check();

// The shared tails.
VZ_DECLARE(boss_retreat_walk);
VZ_DECLARE(boss_stance_wait);
VZ_DECLARE(boss_move_end);
VZ_DECLARE(wep_roar);  // into do_wep_roar, which returns to whoever started it
// Predicates (plain calls, rC; routines so calla_for_him can ask them for the opponent).
VZ_DECLARE(boss_dominating);
VZ_DECLARE(boss_dominating_lite);
// A counter handler forgets the opponent's word (seen again next tick) and gives up.
VZ_DECLARE(boss_forget_action);

// The decision loops and the finish pick every table names.
VZ_DECLARE(boss_ai_24);
VZ_DECLARE(boss_ai_25);
VZ_DECLARE(boss_ai_30);
VZ_DECLARE(boss_ai_32);
VZ_DECLARE(drelmo_close_pick);

// The handlers of the table the final boss and the sub-bosses share.
VZ_DECLARE(boss_proj_answer);
VZ_DECLARE(boss_close_answer);
VZ_DECLARE(boss_strike_watch);
VZ_DECLARE(boss_long_strike_watch);
VZ_DECLARE(boss_travel_watch);
VZ_DECLARE(boss_620_answer);
VZ_DECLARE(boss_62f_answer);

// Helpers of the boss moves (plain calls). rA10 := a random stand of `count` ticks from
// `minimum`; rA9/rA0 for animate_a0_frames: the first `frames` frames of animation `ani` at
// `ticks` a frame; rA0..rA3/rA9 for flight (16.16 speed away, `up` 16.16 upwards); whether the
// boss dominates (boss_dominating, rC kept).
void boss_stand_ticks(u32 count, u32 minimum);
void boss_first_frames(u32 ani, u32 frames, u32 ticks);
void boss_flight(u32 away, u32 up, u32 gravity, u32 rate, u32 script);
bool boss_dominates();
// Questions a boss's moves ask (registers kept): a player fights as this boss; the opponent is
// one of the bosses.
bool boss_human();
bool boss_he_is_boss();

// An action table of `n` handlers at `a` for a category table (its count word first): each row
// fills the indexes first..last, later rows over earlier ones; the rest 0.
struct BossAnswer {
  u32 first, last;
  const CodePoint* handler;
};
void fill_boss_answers(u32 a, u32 n, std::initializer_list<BossAnswer> answers);

// Per-mille chances of the sub-bosses by difficulty, and the jump limit (most psycho jumps and
// roars of the round that still allow another).
extern const GameArray<i16, kDiffLevels> boss_zap_chances;
extern const GameArray<i16, kDiffLevels> boss_jump_limits;
extern const GameArray<i16, kDiffLevels> boss_jump_chances;
// Per-mille chances by the ladder order (ladderorder_a1).
constexpr u32 kLadderOrders = 4;
extern const GameArray<i16, kLadderOrders> boss_strike_watch_chances;
extern const GameArray<i16, kLadderOrders> boss_zap_answer_chances;
// A roll of `table` at the current ladder order: rC.
bool boss_ladder_roll(const GameArray<i16, kLadderOrders>& table);

}  // namespace vz
