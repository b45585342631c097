/*
 * Carries a game from the start button through mode select, fighter select and matches to game
 * over, and also runs the tournament bracket and the attract demo. A start press is routed by
 * `gstate`, and its process then turns into the game process. Its routines hand over by jumps:
 * fighter select returns into `game_loop`, which enters the round loop, and `match_over` chooses
 * between a rematch, mode select, the next match and game over. The helpers answer in shared
 * registers (rA0, rA1, rZ, rC), so a result must be used before the next helper runs. Player
 * states, `curback`, the ladder position and `winner_status` tie the steps together.
 */
#include "game/flow/game_flow.h"

#include <array>
#include <string>

#include "content/versus_content.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/flow/hidden_codes.h"
#include "game/flow/round.h"
#include "game/frontend/minigame.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace vc = content::versus;

const GameVar<i16> round_num{"round_num"}, battle_num{"battle_num"}, c_three{"c_three"},
    winner_status{"winner_status"};
const GameVar<i16> p1_rwon{"p1_rwon"}, p2_rwon{"p2_rwon"}, p1_wiar{"p1_wiar"}, p2_wiar{"p2_wiar"};
const GameVar<i16> perform{"perform"}, c_1p_tries{"c_1p_tries"}, c_curback{"c_curback"},
    ladder{"ladder"};
const GameVar<i16> f_start_pressed{"f_start_pressed"}, f_thatsall{"f_thatsall"},
    f_recycle_reload{"f_recycle_reload"}, f_mercy{"f_mercy"}, f_secret{"f_secret"};
const GameVar<i16> p3_char{"p3_char"}, p4_char{"p4_char"};
// Indexed by entrant number minus 1; holds that entrant's character.
const GameArray<i16, kTournamentEntrants> p1_tour{"p1_tour"};
// Per match, the winner's entrant number 1..8, or 0 while the match is unplayed.
const GameArray<i16, kTournamentMatches> twinners{"twinners"};
const GameArray<i16, 40> avail_morph_list{"avail_morph_list"};

// Indexed by the ladder order from `ladderorder_a1`: order 2 never falls below difficulty 2.
const GameArray<i16, 4> minimum_difficulty{"minimum_difficulty", [](u32 a) {
                                             for (u32 i = 0; i < 4; ++i)
                                               wr16(a + 2 * i, static_cast<u16>(i));
                                           }};
// What one win adds to the difficulty, by the same ladder order.
const GameArray<i16, 4> difficulty_step{"difficulty_step", [](u32 a) {
                                          const u16 steps[4] = {1, 2, 2, 3};
                                          for (u32 i = 0; i < 4; ++i) wr16(a + 2 * i, steps[i]);
                                        }};

namespace {
// The running process carries on as the game process, with the game process's data layout kept
// clear of its stack (it was made under another id, with that id's room).
void become_game_process() {
  // The new id is what `game_process` searches for, so from here on other processes can find this
  // one.
  proc(rA13).procid = kGameProcId;
  use_layout<GameProcData>(rA13);
}

// Entrant numbers 1..8 that the first four pairings point at.
const GameArray<i16, kTournamentEntrants> entrant_numbers{
    "entrant_numbers", [](u32 a) {
      for (u32 i = 0; i < kTournamentEntrants; ++i) wr16(a + 2 * i, static_cast<u16>(i + 1));
    }};
}  // namespace

// Two addresses per match, not numbers, so later matches read their fighters when they are played.
// Matches 0 to 3 pair entrants 1-2, 3-4, 5-6 and 7-8; matches 4 and 5 point at the winners of 0-1
// and 2-3, and match 6, the final, at the winners of 4 and 5.
const GameArray<u32, 2 * kTournamentMatches> tournament_pairings{
    "tournament_pairings", [](u32 a) {
      for (u32 i = 0; i < 8; ++i) wr32(a + 4 * i, entrant_numbers.addr_of(i));
      for (u32 i = 0; i < 6; ++i) wr32(a + 32 + 4 * i, twinners.addr_of(i));
    }};

// Pairs of opponent and arena, closed by 0: opponent 24 is fought in arena 40, opponent 25 in
// arena 30.
const GameArray<i16, 5> boss_arena_pairs{"boss_arena_pairs", [](u32 a) {
                                           const u16 pairs[5] = {24, 40, 25, 30, 0};
                                           for (u32 i = 0; i < 5; ++i) wr16(a + 2 * i, pairs[i]);
                                         }};

namespace {
constexpr u32 kEnduranceStride = 9;
const GameArray<i16, vc::kEnduranceGroups * kEnduranceStride> endurance_members{
    "endurance_members", [](u32 a) {
      for (u32 g = 0; g < vc::kEnduranceGroups; ++g) {
        // Entries after a list's end stay -1: a walk past the end meets the end again.
        for (u32 i = 0; i < kEnduranceStride; ++i) wr16(a + 2 * (kEnduranceStride * g + i), 0xFFFF);
        for (u32 i = 0; i < kEnduranceStride && vc::kEnduranceMembers[g][i] != -1; ++i)
          wr16(a + 2 * (kEnduranceStride * g + i), static_cast<u16>(vc::kEnduranceMembers[g][i]));
      }
    }};
}  // namespace

// Holds the address of each group's first member, so a group can be walked with plain 16-bit
// reads.
const GameArray<u32, vc::kEnduranceGroups> endurance_tables{
    "endurance_tables", [](u32 a) {
      for (u32 g = 0; g < vc::kEnduranceGroups; ++g)
        wr32(a + 4 * g, endurance_members.addr_of(kEnduranceStride * g));
    }};

namespace {

const GameString s_game_over{"s_game_over", "GAME OVER"};

constexpr u32 kVzLockBothPlaying = 1;
constexpr u32 kVzLockNoArena = 7;
constexpr u32 kVzLockNoGroup = 8;

const Player& pl(u32 side) { return player(side); }
const GameVar<i16>& wiar(u32 side) { return side ? p2_wiar : p1_wiar; }
const GameVar<i16>& rwon(u32 side) { return side ? p2_rwon : p1_rwon; }
const GameVar<i16>& matchw(u32 side) { return side ? p2_matchw : p1_matchw; }
const GameVar<i16>& perfect(u32 side) { return side ? p2_perfect : p1_perfect; }

void vzlock(u32 code) {
  rB0 = code;
  report_vzlock();
}

void delete_texts() {
  // Keeps the caller's rA0 across the removal.
  KeepRegs keep{rA0};
  remove_objects(kTextId);
}

// Wraps an arena number of the rotation (0..29), two-on-two arenas through their normal twin.
void step_curback(i32 by) {
  i32 n = curback.get();
  if (n >= 35 && n <= 42) n = bgnd_2on2_mod_xref.get(static_cast<u32>(n));
  n += by;
  // Stepping on from 29 gives 0 and stepping back from 0 gives 29. An arena just above the
  // rotation, such as 30, also goes to 0 when stepped on and to 29 when stepped back.
  if (n >= static_cast<i32>(kRotationArenas)) n = 0;
  if (n < 0) n = kRotationArenas - 1;
  curback.set(static_cast<i16>(n));
}

}  // namespace

// ---- helpers ----

void host_reset_all() {
  host().ResetHeap();
  host().ResetDisplaySystem();
  host().ResetSoundMemory();
  host().ResetCodeBase();
}

void random_curback() {
  // The draw repeats until it meets an arena with a background file: with none it would never
  // end.
  bool any = false;
  for (u32 i = 0; i < kRotationArenas; ++i) any = any || bg_dat_table.get(i) != 0;
  if (!any) vzlock(kVzLockNoArena);
  do {
    randu(kRotationArenas);
    // The draw counts from 1, the arenas from 0.
    curback.set(static_cast<i16>(rA0 - 1));
  } while (bg_dat_table.get(static_cast<u32>(curback.get())) == 0);
}

u32 endurance_group(u32 entry) {
  // The low seven bits are the group number; the flag that marks the entry as a group is dropped
  // here.
  u32 n = entry & 0x7F;
  u32 group = n < endurance_tables.count() ? endurance_tables.get(n) : 0;
  if (!group) vzlock(kVzLockNoGroup);  // a ladder naming a group that does not exist
  return group;
}

// Answers the running process if it is the game process, else looks one up by id, and gives 0 when
// there is none. The top bit of the id is ignored in both tests. rA0 and rA1 are put back after
// the search, but rZ is left changed.
u32 game_process() {
  u32 me = current_process();
  if (me && (proc(me).procid & 0x7FFF) == kGameProcId) return me;
  u32 s0 = rA0, s1 = rA1;
  existp(kGameProcId, 0x7FFF);
  u32 found = rZ ? 0 : rA0;
  rA0 = s0;
  rA1 = s1;
  return found;
}

// The count goes to rA0, and rZ is set when it is 0. A player who may still continue is not
// counted.
void count_active_players() {
  rA0 = (p1_state.get() == kPlayerIn) + (p2_state.get() == kPlayerIn);
  rZ = rA0 == 0;
}

// Answers 1 or 2 in rA0, the number of the side playing alone. With nobody playing it also answers
// 1, so callers that care must count the players first.
void who_is_alone() {
  bool one = p1_state.get() == kPlayerIn, two = p2_state.get() == kPlayerIn;
  if (one && two) vzlock(kVzLockBothPlaying);
  rA0 = two ? 2 : 1;
}

void init_player_variables() {
  for (u32 s = 0; s < 2; ++s) {
    matchw(s).set(0);
    perfect(s).set(0);
    pl(s).button.set(bt_null.addr());
  }
}

void game_init() {
  // In attract mode the arena stays as it is; otherwise a new game moves one arena on.
  if (gstate.get() != kStateAttract) {
    c_curback.set(-1);
    advance_curback();
  }
  battle_num.set(1);
  c_1p_tries.set(0);
  f_secret.set(0);
  f_shadows.set(0);
  f_nosound.set(0);
  round_num.set(0);
  winner_status.set(0);
  for (u32 s = 0; s < 2; ++s) {
    // Both sides end up out of the game. A caller that has already let a player in must save the
    // states and put them back, as `sb_join` does.
    pl(s).state.set(kPlayerOut);
    pl(s).obj.set(0);
    pl(s).proc.set(0);
    (s ? p2_xvel : p1_xvel).set(0);
    wiar(s).set(0);
    rwon(s).set(0);
  }
  p1_map.set(0);
  init_player_variables();
}

void advance_curback() { step_curback(1); }
void back_1_curback() { step_curback(-1); }

void ladderorder_a1() {
  i16 l = ladder.get();
  // A ladder number outside 0..3 counts as order 1, which keeps the index inside the two
  // difficulty tables.
  rA1 = (l >= 4 || l < 0) ? 1 : static_cast<u32>(l);
}

void stuff_a0_diff() {
  i32 d = static_cast<i32>(rA0);
  diff.set(static_cast<i16>(d < 0 ? 0 : d > kMaxDiff ? kMaxDiff : d));
}

void clear_avail_morph() {
  for (u32 i = 0; i < avail_morph_list.count(); ++i) avail_morph_list.set(i, 0);
}

void morph_load_both() {
  check_morph_load_round(static_cast<u32>(p1_char.get()), static_cast<u32>(p2_char.get()));
  check_morph_load_round(static_cast<u32>(p2_char.get()), static_cast<u32>(p1_char.get()));
}

void morphs_for_both() {
  // Emptied first, so the list holds nothing from the previous pairing.
  clear_avail_morph();
  add_new_morphs(static_cast<u32>(p1_char.get()));
  add_new_morphs(static_cast<u32>(p2_char.get()));
  call(a_calculate_fighter_ids);
}

void clear_combo_ram() {
  for (const GameVar<i16>* d : {&combo_1, &combo_2, &combo_3, &combo_4, &combo_5, &combo_6})
    d->set(0);
}

void reset_ladder() {
  map_position.set(0);
  // A `map_start` of 0 means that no ladder is set; `next_ladder_opponent` then answers 0.
  map_start.set(0);
  perform.set(0);
}

// Answers in rA0: 0 without a ladder, -1 at its end, the first member for an endurance entry, else
// the entry itself as the character. It reads the ladder without moving along it; `ladder_advance`
// does that.
void next_ladder_opponent() {
  u32 at = map_start.get();
  if (!at) {
    rA0 = 0;
    return;
  }
  // Entries are 16 bits wide, so position 3 is read 6 bytes after the start.
  i16 entry = static_cast<i16>(rd16(at + 2 * static_cast<u32>(map_position.get())));
  if (entry == kLadderEnd) {
    rA0 = static_cast<u32>(-1);
    return;
  }
  if (entry & kEnduranceBit) {
    // A new group begins at its first member, so the game process's place in the group goes back
    // to 0.
    if (u32 game = game_process()) pdata<GameProcData>(game).endurance = 0;
    u32 group = endurance_group(static_cast<u32>(entry));
    rA0 = sext16(rd16(group));
    return;
  }
  rA0 = static_cast<u32>(entry);
}

void set_drone_ochar() {
  who_is_alone();
  // The slot must be chosen before the next call, which overwrites rA0. If player 1 is alone, the
  // opponent goes into player 2's slot.
  const GameVar<i16>& slot = rA0 == 1 ? p2_char : p1_char;
  next_ladder_opponent();
  if (map_start.get()) slot.set(static_cast<i16>(rA0));
  // At the ladder's end the slot has received -1, and rC tells the caller so.
  rC = static_cast<i32>(rA0) == -1;
}

void ochar_force_curback() {
  count_active_players();
  // Applies with one human in the game; with two, the rotation's arena stands.
  if (rA0 != 1) return;
  i16 opponent = p1_state.get() == kPlayerIn ? p2_char.get() : p1_char.get();
  for (u32 i = 0; i + 1 < boss_arena_pairs.count(); i += 2) {
    i16 who = boss_arena_pairs.get(i);
    if (who == 0) break;
    if (who == opponent) curback.set(boss_arena_pairs.get(i + 1));
  }
}

void load_fighter_data() {
  // A nonzero `f_recycle_reload` outside attract mode means the caller has already reset the host
  // and loaded the background, as `reload_pairing` does, so both are skipped. The flag is cleared
  // at the end, so the next call loads everything again.
  if (gstate.get() == kStateAttract || f_recycle_reload.get() == 0) {
    if (f_recycle_reload.get() == 0) host().DumpFluffCode();
    host_reset_all();
    rA2 = static_cast<u32>(curback.get());
    rA3 = static_cast<u32>(-1);
    host().ProcessBackground();
  }
  load_art(0, kMiscArtFile);
  host().LoadText();
  host().LoadAllFighters();
  f_recycle_reload.set(0);
}

void ladder_advance() {
  count_active_players();
  if (rA0 != 1) return;
  i16 human = p1_state.get() == kPlayerIn ? 1 : 2;
  // Any result other than the human's win, a draw included, counts as another try and leaves the
  // ladder where it is.
  if (winner_status.get() == human)
    map_position.set(static_cast<i16>(map_position.get() + 1));
  else
    c_1p_tries.set(static_cast<i16>(c_1p_tries.get() + 1));
}

// Moves the difficulty after a one-player match. `perform` is wins minus losses: at 3 or more a
// win jumps to the maximum, at -3 or less a loss drops to 0, and in between a win adds the order's
// step while a loss takes 1. The result is then raised to the order's minimum. With order 2 and
// difficulty 3, a loss gives 2, and a further loss gives 1, raised back to 2.
void adjust_difficulty() {
  count_active_players();
  if (rA0 != 1) return;
  ladderorder_a1();
  // Copied out of the register before the other calls run.
  u32 order = rA1;
  i16 human = p1_state.get() == kPlayerIn ? 1 : 2;
  i32 d = diff.get();
  if (winner_status.get() == human) {
    perform.set(static_cast<i16>(perform.get() + 1));
    d = perform.get() >= 3 ? kMaxDiff : d + difficulty_step.get(order);
  } else {
    perform.set(static_cast<i16>(perform.get() - 1));
    d = perform.get() <= -3 ? 0 : d - 1;
  }
  if (d < minimum_difficulty.get(order)) d = minimum_difficulty.get(order);
  stuff_a0_diff(static_cast<u32>(d));
}

// ---- the start button ----

VZ_DECLARE(start_button);
VZ_DECLARE(sb_ignore);
VZ_DECLARE(sb_new_game);
VZ_DECLARE(sb_join);
VZ_DECLARE(sb_act);
VZ_DECLARE(sb_join_mode_select);

const GameArray<u32, kStartButtonStates> start_button_table{
    "start_button_table", [](u32 a) {
      // Each state starts as ignored, so a state not listed below simply ends the process the
      // press started.
      for (u32 i = 0; i < kStartButtonStates; ++i) wr32(a + 4 * i, a_sb_ignore);
      for (u32 s : {1u, 0xBu}) wr32(a + 4 * s, a_sb_new_game);
      for (u32 s : {2u, 5u, 6u, 7u}) wr32(a + 4 * s, a_sb_join);
      for (u32 s : {3u, 4u}) wr32(a + 4 * s, a_sb_act);
      wr32(a + 4 * kStateModeSelect, a_sb_join_mode_select);
    }};

VZ_ROUTINE(p1_start_button) {
  VZ_BEGIN(p1_start_button);
  rA2 = static_cast<u32>(p1_state.get());
  // rA4 carries the pressing side, 0 here and 1 for the second player, through the jumps to the
  // routines that look up the player.
  rA4 = 0;
  VZ_JUMP(a_start_button);
}

VZ_ROUTINE(p2_start_button) {
  VZ_BEGIN(p2_start_button);
  rA2 = static_cast<u32>(p2_state.get());
  rA4 = 1;
  VZ_JUMP(a_start_button);
}

VZ_ROUTINE(start_button) {
  VZ_BEGIN(start_button);
  f_start_pressed.set(1);
  {
    // Read as unsigned, so a negative state becomes a large index and, like any state past the
    // table, uses entry 0.
    u32 index = static_cast<u16>(gstate.get());
    if (index >= kStartButtonStates) index = 0;
    VZ_JUMP(start_button_table.get(index));
  }
}

VZ_ROUTINE(sb_ignore) {
  VZ_BEGIN(sb_ignore);
  VZ_SUCIDE;
}

VZ_ROUTINE(sb_new_game) {
  VZ_BEGIN(sb_new_game);
  // Draws the arena before `game_init`, which steps on from it when it is not attract mode.
  random_curback();
  murder_myoinit();
  display_on();
  game_init();
  VZ_JUMP(a_sb_act);
}

// Acts on the pressing player's state (rA4 the player).
VZ_ROUTINE(sb_act) {
  VZ_BEGIN(sb_act);
  {
    const Player& me = pl(rA4);
    switch (me.state.get()) {
      case 0: me.state.set(kPlayerIn); VZ_JUMP(a_goto_mode_select);
      case 2:
        // A player in state 2 comes back in: during a tournament this process turns into the game
        // process and starts the bracket, otherwise it goes to the mode select. States other than
        // 0 and 2 end the process.
        me.state.set(kPlayerIn);
        if (mode_of_play.get() == kModeTournament) {
          become_game_process();
          VZ_JUMP(a_tournament);
        }
        VZ_JUMP(a_goto_mode_select);
      default: VZ_SUCIDE;
    }
  }
}

VZ_ROUTINE(sb_join) {
  VZ_BEGIN(sb_join);
  // A press by someone already playing changes nothing.
  if (pl(rA4).state.get() == kPlayerIn) VZ_SUCIDE;
  pl(rA4).state.set(kPlayerIn);
  clr_scrn();
  murder_myoinit();
  advance_curback();
  {
    // `game_init` puts both sides out, so the states, with the newcomer already in, are kept
    // across it.
    i16 s1 = p1_state.get(), s2 = p2_state.get();
    game_init();
    p1_state.set(s1);
    p2_state.set(s2);
  }
  host().LoadFluffCode();
  host_reset_all();
  VZ_JUMP(a_goto_mode_select);
}

VZ_ROUTINE(sb_join_mode_select) {
  VZ_BEGIN(sb_join_mode_select);
  PadDataDebounce.set(0);
  // The mode select is already up, so this process marks the player as in and ends instead of
  // starting another one.
  pl(rA4).state.set(kPlayerIn);
  VZ_SUCIDE;
}

// ---- mode select to the rounds ----

VZ_ROUTINE(goto_mode_select) {
  VZ_BEGIN(goto_mode_select);
  become_game_process();
  VZ_JSRP(a_mode_select);
  VZ_JUMP(a_post_mode_select);
}

VZ_ROUTINE(post_mode_select) {
  VZ_BEGIN(post_mode_select);
  // Done here as well as in `goto_mode_select`, because `match_over` can jump straight to this
  // routine after two on two.
  become_game_process();
  gstate.set(kStateFighterSelect);
  clear_combo_ram();
  f_gameflags.set(0);
  // The return address for the fighter select: when that routine returns, the process continues in
  // `game_loop`.
  push(a_game_loop);
  VZ_JUMP(a_fighter_select);
}

namespace {

// Two players at their hundredth battle meet the hidden shooter before its first round.
constexpr i16 kHiddenGameBattle = 100;
// The battle count starts at 1 and grows by one per match, so 99 matches must have ended since
// `game_init`. The round test keeps it from coming up again between the rounds of that battle. It
// leaves the player count in rA0.
bool hidden_game_due() {
  count_active_players();
  return rA0 == 2 && battle_num.get() == kHiddenGameBattle && round_num.get() == 0;
}

// The hidden shooter, with both players' states kept across it.
VZ_ROUTINE(hidden_game_kept) {
  VZ_BEGIN(hidden_game_kept);
  push(static_cast<u16>(p1_state.get()));
  push(static_cast<u16>(p2_state.get()));
  VZ_JSRP(a_hidden_game);
  // Popped in the reverse of the push order, the second player first.
  p2_state.set(static_cast<i16>(pop()));
  p1_state.set(static_cast<i16>(pop()));
  VZ_RETS;
}

}  // namespace

VZ_ROUTINE(game_loop) {
  VZ_BEGIN(game_loop);
  count_active_players();
  // Relies on the rZ that `count_active_players` has just set.
  if (rZ) VZ_JUMP(a_game_over);
  if (hidden_game_due()) VZ_JSRP(a_hidden_game_kept);
  VZ_JUMP(a_round_loop);
}

// ---- after a match ----

namespace {

// A match ended: the next arena, the battle counted, the round counters and texts cleared, the
// ladder moved on, the difficulty adjusted. Answers the number of players in the game.
u32 close_match() {
  // During a run of rematches the arena stays the same.
  if (!f_recycle.get()) advance_curback();
  battle_num.set(static_cast<i16>(battle_num.get() + 1));
  round_num.set(0);
  c_three.set(0);
  f_mercy.set(0);
  delete_texts();
  for (u32 s = 0; s < 2; ++s) {
    matchw(s).set(0);
    perfect(s).set(0);
  }
  ladder_advance();
  adjust_difficulty();
  // Counted last, because the two calls above also use rA0.
  count_active_players();
  return rA0;
}

// The same pairing fights on: its art loaded again when something replaced it.
void reload_pairing() {
  if (f_recycle_reload.get() != 0) {
    // The background is loaded here because `load_fighter_data` skips it while the flag is set;
    // that call then clears the flag.
    host_reset_all();
    load_background(static_cast<u32>(curback.get()));
    load_fighter_data();
  }
  morph_load_both();
}

// A human who lost the match may buy back in.
void loser_may_continue() {
  i16 w = winner_status.get();
  if (w == 1 || w == 2) {
    // Winner 1 means the loser is side index 1, winner 2 means index 0. Without a winner neither
    // side changes, and a computer opponent is left alone because its state is not "in".
    const Player& loser = pl(w == 1 ? 1 : 0);
    if (loser.state.get() == kPlayerIn) loser.state.set(kPlayerMayContinue);
  }
}

// Without the continue screen a loser plays on at once. Answers whether the game goes back to
// the mode select (two players, or a loser who came back).
bool back_to_mode_select() {
  bool back = false;
  for (u32 s = 0; s < 2; ++s)
    if (pl(s).state.get() == kPlayerMayContinue) {
      // Must come before the count below, so a returning loser is included. A lone human who won
      // gives a count of 1 with nobody back, and the ladder goes on; one who lost goes to the mode
      // select.
      pl(s).state.set(kPlayerIn);
      back = true;
    }
  host().LoadFluffCode();
  count_active_players();
  return rA0 == 2 || back;
}

// Two on two ends with its match: the normal game goes on. Answers whether it was two on two
// (its wins cleared).
bool end_two_on_two() {
  // Read before the next line overwrites the mode.
  bool two_on_two = mode_of_play.get() == kModeTwoOnTwo;
  mode_of_play.set(kModeNormal);
  f_qenmode.set(0);
  if (two_on_two)
    for (u32 s = 0; s < 2; ++s) {
      wiar(s).set(0);
      matchw(s).set(0);
    }
  return two_on_two;
}

}  // namespace

VZ_ROUTINE(match_over) {
  VZ_BEGIN(match_over);
  // `close_match` stands first in the condition, so the match is closed whether or not a rematch
  // follows. `f_recycle` counts the rematches left: with 1, one more fight is played in the same
  // arena, and the match after it takes the path below.
  if (close_match() == 2 && f_recycle.get() > 0 && mode_of_play.get() == kModeNormal) {
    f_recycle.set(static_cast<i16>(f_recycle.get() - 1));
    if (hidden_game_due()) {
      VZ_JSRP(a_hidden_game_kept);
      f_recycle_reload.set(1);  // the shooter's loads replaced the pairing's
    }
    reload_pairing();
    VZ_JUMP(a_round_loop_fight);  // the same pairing goes on: no versus screen
  }
  f_recycle.set(0);
  loser_may_continue();
  // A streak that ended here is entered before the continue screen can clear it.
  VZ_JSRP(a_streak_check);
  if (f_buy_scr.get()) {
    VZ_JSRP(a_do_buyin);
  } else if (back_to_mode_select()) {
    VZ_JUMP(a_goto_mode_select);
  }
  // The ladder was already moved on in `close_match`, so -1 here means the opponent just beaten
  // was the last. Without a ladder the answer is 0 and the game continues.
  next_ladder_opponent();
  if (static_cast<i32>(rA0) == -1) VZ_JUMP(a_game_over);
  // Two on two skips the mode select but picks new fighters, as the game is back in normal mode.
  if (end_two_on_two()) VZ_JUMP(a_post_mode_select);
  VZ_JUMP(a_game_loop);
}

// ---- game over ----

VZ_ROUTINE(game_over) {
  VZ_BEGIN(game_over);
  gstate.set(kStateGameOver);
  dont_show_scores();
  // The ladder, the difficulty and both player states are cleared, so nothing of this game carries
  // over into the next.
  reset_ladder();
  diff.set(0);
  p1_state.set(kPlayerOut);
  p2_state.set(kPlayerOut);
  immune_mpp();
  murder();
  murder();
  clr_scrn();
  murder_myoinit();
  unimmune_mpp();
  murder();
  host().LoadFluffCode();
  host_reset_all();
  load_art(0, kMiscArtFile);
  // The reset dropped the text art; without it "GAME OVER" would be an invisible object.
  host().LoadText();
  load_background(kLadderBackground);
  set_up_planes(ladder_mod());
  rA4 = kTextId;
  // The packed position is y 112 over x 160; rA4 gives the text its object id.
  VZ_PRINT(a_p15_centered_oid, s_game_over.addr(), 112u << 16 | 160u);
  VZ_SLEEP(320);
  murder();
  VZ_JUMP(a_gover_amode_entry);
}

// ---- tournament ----

VZ_ROUTINE(tournament) {
  VZ_BEGIN(tournament);
  f_recycle_reload.set(0);
  // A winner of 0 marks a match not yet played; the range check in the loop refuses it as a
  // fighter.
  for (u32 i = 0; i < kTournamentMatches; ++i) twinners.set(i, 0);
  // Cancels the step made before each fight, so the first match uses the current arena: from 5
  // back to 4, then on to 5.
  back_1_curback();
  // The match index lives in the process's own data, which the loop fetches afresh after the
  // routines it calls.
  pdata<GameProcData>(rA13).tour_match = 0;
  while (pdata<GameProcData>(rA13).tour_match < static_cast<i16>(kTournamentMatches)) {
    rA10 = static_cast<u32>(pdata<GameProcData>(rA13).tour_match);  // the bracket's next match
    VZ_JSRP(a_tournament_tree);
    {
      GameProcData& me = pdata<GameProcData>(rA13);
      u32 m = static_cast<u32>(me.tour_match);
      i16 a = static_cast<i16>(rd16(tournament_pairings.get(2 * m)));
      i16 b = static_cast<i16>(rd16(tournament_pairings.get(2 * m + 1)));
      if (a < 1 || a > 8 || b < 1 || b > 8) VZ_JUMP(a_game_over);  // an empty bracket slot
      me.tour_a = a;
      me.tour_b = b;
      // Entrant numbers start at 1, the character list at 0.
      p1_char.set(p1_tour.get(static_cast<u32>(a - 1)));
      p2_char.set(p1_tour.get(static_cast<u32>(b - 1)));
    }
    for (u32 i = 0; i < fighter_ids.count(); ++i) fighter_ids.set(i, -1);
    advance_curback();
    VZ_JSRP(a_vs_or_ladder);
    murder_myoinit();
    morphs_for_both();
    call(a_adjust_morph_list);
    load_fighter_data();
    p1_matchw.set(0);
    p2_matchw.set(0);
    round_num.set(0);
    VZ_JSRP(a_play_1_round);
    VZ_JSRP(a_results_of_round);
    f_thatsall.set(1);
    VZ_JSRP(a_bonus_count);
    nosounds();
    {
      i16 w = winner_status.get();
      // A match without a winner cannot fill its slot in the bracket, so the tournament ends here.
      if (w != 1 && w != 2) VZ_JUMP(a_game_over);
      GameProcData& me = pdata<GameProcData>(rA13);
      // Stores the entrant number, not the character or the side. If side 2 wins match 0 (1
      // against 2), slot 0 becomes 2, and match 4 reads it as its first fighter.
      twinners.set(static_cast<u32>(me.tour_match), w == 1 ? me.tour_a : me.tour_b);
      me.tour_match = static_cast<i16>(me.tour_match + 1);
    }
  }
  rA10 = kTournamentMatches;  // the bracket complete
  VZ_JSRP(a_tournament_tree);
  murder_myoinit();
  bogus_dlist();
  {
    // The last slot is the final's. Its number minus 1 indexes the entrants, and the remainder
    // keeps that index within the eight.
    i16 champion = p1_tour.get(static_cast<u32>(twinners.get(kTournamentMatches - 1) - 1) % 8);
    p1_char.set(champion);
    p2_char.set(champion);
  }
  call(a_get_winner_text);
  rA9 = 112u << 16 | 160u;
  rA4 = kTextId;
  VZ_JSRP(a_p15_centered_oid);
  VZ_SLEEP(64);
  murder_myoinit();
  // winner_status still names the final's winning side: the treasure screen is his.
  VZ_JUMP(a_end_of_tournament);
}

// ---- attract mode's demo fight ----

VZ_ROUTINE(amode_demo_game) {
  VZ_BEGIN(amode_demo_game);
  {
    // `game_init` clears the sound switch, so its setting is carried across the call.
    i16 keep = f_nosound.get();
    game_init();
    f_nosound.set(keep);
  }
  oinit();
  clear_sound_ram();
  call(a_setup_score_ram);
  // Comes after `game_init`, giving the demo a fixed difficulty of 5 whatever the last game left
  // behind.
  stuff_a0_diff(5);
  morphs_for_both();
  load_fighter_data();
  VZ_JSRP(a_play_1_round);
  VZ_RETS;
}

// ---- player messages ----

// The front end's "press start" messages of the two sides (0: not made). This version of the
// front end never makes them, so the blinker keeps waiting for them.
const GameVar<u32> p1_msg_obj{"p1_msg_obj"}, p2_msg_obj{"p2_msg_obj"};

namespace {

// Hides (or shows) the message of every side that no human plays.
void show_idle_pmsgs(bool show) {
  const u32 objs[2] = {p1_msg_obj.get(), p2_msg_obj.get()};
  const bool playing[2] = {p1_state.get() == kPlayerIn, p2_state.get() == kPlayerIn};
  for (u32 side = 0; side < 2; ++side) {
    // A message keeps the state it was last given once its side starts playing.
    if (playing[side] || !objs[side]) continue;
    DispObj& o = obj(objs[side]);
    o.oflags2 = show ? o.oflags2 & ~kInviso : o.oflags2 | kInviso;
  }
}

}  // namespace

VZ_ROUTINE(flash_pmsg) {
  VZ_BEGIN(flash_pmsg);
  while (!p1_msg_obj.get() || !p2_msg_obj.get()) VZ_SLEEP(3);
  for (;;) {
    show_idle_pmsgs(false);
    VZ_SLEEP(10);
    show_idle_pmsgs(true);
    VZ_SLEEP(10);
  }
}

}  // namespace vz
