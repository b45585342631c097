// The game flow: from a start press in attract mode through mode select, fighter select, one
// battle after another (the ladder, two players, two-on-two, the tournament), the continue
// screen and game over. One long-lived process, the game process (id 5), walks it; `gstate`
// tells the rest of the game which phase runs. The rounds themselves are in round.h.
#pragma once

#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u16 kGameProcId = 5;
constexpr u16 kStartButtonId = 0;
constexpr u16 kReplacementId = 0x26;
constexpr u32 kStartButtonStates = 22;
constexpr u32 kTournamentMatches = 7;
constexpr u32 kTournamentEntrants = 8;
constexpr i16 kLadderEnd = -1;
constexpr i16 kEnduranceBit = 0x80;
constexpr i16 kMaxDiff = 9;
constexpr u32 kRotationArenas = 30;
constexpr i16 kLadderBackground = 32;

// The phases the flow sets or tests (the frame loop's are in game_state.h).
enum FlowState : i16 {
  kStateAttractSub = 0,
  kStateBuyin = 3,
  kStateFighterSelect = 4,
  kStateBonus = 5,
  kStateRoundSetup = 6,
  kStateRoundStart = 7,
  kStateInitials = 0xA,
  kStateGameOver = 0xB,
  kStateFinishing = 0x11,
  kStateHiddenGame = 0x12,
};

enum ModeOfPlay : i16 { kModeNormal = 0, kModeTwoOnTwo = 1, kModeTournament = 2 };

#pragma pack(push, 1)
// The game process: its endurance counter; two-on-two keeps the four saved character slots on
// its stack.
struct GameProcData : ProcData<GameProcData, 128> {
  i16 tour_match;      // 32: tournament match under way, 0..6
  i16 tour_a;          // 34: its two entrant numbers
  i16 tour_b;          // 36
  i16 saved_chars[4];  // 38: two-on-two: the four character slots at the round start
  i16 last_result;     // 46: play_1_match's last round result
  i16 repl_side;       // 48: a replacement comes in for this side (0: player 1's)
  i16 endurance;       // 50: members of the current endurance group brought in
  i16 repl_char;       // 52: the fighter who comes in
  i16 repl_human;      // 54: the replacement is marked human-controlled
};
#pragma pack(pop)
VZ_PDATA_AT(GameProcData, endurance, 50);

// Cells the flow owns.
extern const GameVar<i16> round_num, battle_num, c_three, winner_status;
// winner_status: 0 the round is fought, 1 / 2 that player won it, 3 the match is decided and
// the finishing window is open. 4 (an endurance hand-over) is a value the fighters' round-end
// dispatch knows, but the flow never sets it: it brings the next endurance fighter in itself
// (endurance_hand_over) while the round stays at 0, so no fighter's own change-over runs too.
constexpr i16 kWinnerNone = 0, kWinnerP1 = 1, kWinnerP2 = 2, kWinnerDecided = 3,
              kWinnerEndurance = 4;
extern const GameVar<i16> p1_rwon, p2_rwon, p1_wiar, p2_wiar;
extern const GameVar<i16> perform, c_1p_tries, c_curback, ladder;
extern const GameVar<i16> f_start_pressed, f_thatsall, f_recycle_reload, f_mercy, f_secret;
extern const GameVar<i16> p3_char, p4_char;
extern const GameArray<i16, kTournamentEntrants> p1_tour;
extern const GameArray<i16, kTournamentMatches> twinners;
extern const GameArray<i16, 40> avail_morph_list;
// Dispatch by gstate of a start press.
extern const GameArray<u32, kStartButtonStates> start_button_table;
extern const GameArray<i16, 4> minimum_difficulty;
extern const GameArray<i16, 4> difficulty_step;
// Seven rows of two addresses of entrant numbers.
extern const GameArray<u32, 2 * kTournamentMatches> tournament_pairings;
// Pairs (fighter id, arena), ending in 0.
extern const GameArray<i16, 5> boss_arena_pairs;
// Addresses of endurance groups: i16 fighter ids ending in a negative value.
extern const GameArray<u32, 25> endurance_tables;

// Process entries started by the front end's start-button check.
VZ_DECLARE(p1_start_button);
VZ_DECLARE(p2_start_button);
VZ_DECLARE(goto_mode_select);
VZ_DECLARE(post_mode_select);
VZ_DECLARE(game_loop);
VZ_DECLARE(game_over);
VZ_DECLARE(match_over);  // after a match of the normal game or two-on-two
VZ_DECLARE(tournament);
VZ_DECLARE(amode_demo_game);  // jsrp, from attract mode with both character slots set
VZ_DECLARE(flash_pmsg);       // process id 0xA
// The two sides' player-message objects that flash_pmsg blinks (0: not made).
extern const GameVar<u32> p1_msg_obj, p2_msg_obj;

// The game process: the running one when it is, else the one on the active list (0: none).
u32 game_process();
// The fighter list of ladder entry `entry` (bit 0x80 set); a group that does not exist: VZ LOCK 8.
u32 endurance_group(u32 entry);

// Plain helpers (registers as the game uses them).
void game_init();
void init_player_variables();
void count_active_players();  // -> rA0, rZ = 1 when none
void who_is_alone();          // -> rA0 1 or 2; both playing: VZ LOCK 1
void next_ladder_opponent();  // -> rA0 fighter id, 0 without a ladder, -1 at its end
void set_drone_ochar();       // -> rC = 1 when the ladder is finished
void load_fighter_data();
void advance_curback();
void random_curback();  // curback := a random arena of the rotation with a background file
void host_reset_all();  // the host's heap, display system, sound memory and code bases
void back_1_curback();
void ochar_force_curback();
void ladderorder_a1();  // -> rA1
void stuff_a0_diff();   // rA0
inline void stuff_a0_diff(u32 difficulty) {
  rA0 = difficulty;
  stuff_a0_diff();
}
void clear_avail_morph();
void morph_load_both();  // each fighter's morph targets against the other
void morphs_for_both();  // the morph list and fighter ids of both character slots
void clear_combo_ram();
void reset_ladder();
void ladder_advance();
void adjust_difficulty();

}  // namespace vz
