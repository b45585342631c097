// The special moves' rows as the census enters them: each projectile (do_zap) and propelled
// (do_body_propell) row the game loads, with the fighter who starts it and his input, taken from
// the move rows the game lays out and, for the rows the fighters' own handlers recognise, from
// the bare sequences those handlers test.
#pragma once

#include <string>
#include <vector>

#include "tests/census/census.h"

namespace vz::census {

struct MoveInput {
  int fighter = 0;
  std::string action;   // "do_zap 17"
  std::string routine;  // its launch stub, "do_zap_17"
  RowInput input;
  int type = 0;             // the row's gate: 0 standing, 1 any height
  u32 held = 0;             // frames a release row's button is held first (charge moves)
  bool air = false;         // entered high in a jump
  bool versus_air = false;  // against an opponent in a jump
  std::string ends;         // the button that ends the move, pressed once it has run a while
};

// The loaded row `action` ("do_zap 50") as the census enters it; an empty one (and a failure)
// when no loaded row or handler starts it.
MoveInput loaded_row(const std::string& action);
// Into a two-player fight of `fighter` against the idle fighter 3; false, with a failure, when it
// does not start.
bool into_fight(Program& game, int fighter);

// Every loaded row of dispatcher `dispatcher` ("do_zap", "do_body_propell"), one a fighter, action
// and input, in row order; the rows of the fighters' own handlers follow those of the move lists.
std::vector<MoveInput> moves_of(const std::string& dispatcher);

// The dispatcher rows some loaded row or handler starts (as row numbers).
std::vector<int> rows_started(const std::string& dispatcher);

// The frames of a move's input for fighter `side`. A row triggered by the stick takes its
// sequence's newest code as the trigger itself, so that press is not made twice; a release row
// holds its button `held` frames first.
std::vector<u32> move_pads(u32 side, const MoveInput& move, bool opponent_left);
// A standing row with Up before its trigger is typed a press a frame from Up on (Up's jump leaves
// the floor after its three-tick wait): the frames from Up's to the trigger's, -1 for other rows.
int frames_after_up(const MoveInput& move);
void enter_move(Watch& w, u32 side, const MoveInput& move);

// A standing row with Up in its sequence typed while the fighter blocks (the stick neither jumps
// nor walks then; Up twice needs two open samples between, which outlast the jump's three-tick
// wait from the stance), block let go, and the trigger with the buttons the row asks held once
// the block is down. With `block_with_trigger` (an Up-triggered row that lets block be held) the
// block stays held and the sequence's newest code is the trigger. Only for a row with no more
// than three codes to fit a window of 16.
void enter_from_block(Watch& w, u32 side, const RowInput& row, bool block_with_trigger = false);

// An air throw from contact: both fighters jump straight up, and near the top fighter `side`
// presses block.
void enter_air_throw(Watch& w, u32 side);

// Whether the row's pictures stand above the picture on purpose: Halvor's ice waits high over the
// arena before it drops in, and Dorin Vey's hat flies off over the top, its trail with it.
bool pictures_over_the_top(const std::string& action);

// Halvor's decoy (propell 4), judged by what it leaves, as it strikes nothing: a copy of Halvor
// shows where he stood the frame before, slides 40 px back from there (4 px a tick for 10 ticks,
// the first within the tick it shows; away from the way it faces), and player 2 stays where he
// was. "" when it did.
std::string decoy_left_behind(const Watch& w);

// Moves that take his bar by a number of their own, checking no strike row: the quake stomp's 25
// on landing, the stomp from above's 36, and the air throws' landings (32 for fighter 14's, the
// throw damage table's 24 for the ninjas'); -1 for any other.
int own_damage(int ch, const std::string& action);

}  // namespace vz::census
