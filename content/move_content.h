// The special-move rows, the one place they are written down: a line a row, grouped in lists by
// fighter and switch, each list closed by an "end" line. The game lays the rows out in game
// memory at start-up (game/specials/move_rows.cpp) and resolves the routine names to code
// addresses; the generator refuses content that breaks a rule below (tools/datagen/move_check.cpp),
// with the same messages the game's start-up would give. Header-only.
//
// A row: the buttons that may be held ("HP+LK", player 1's; player 2's follow), the action type
// (0-7, the gate), the window in ticks (0: no sequence), sequence A (newest first, as seen with
// the opponent to the right; sequence B mirrors the stick codes), the condition routine ("" for
// none) and the action: a routine's name, or a dispatcher and its row ("do_zap 0"), which names
// that row's launch stub.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/roster.h"

namespace vz::content::moves {

// A row of text becomes a checked Laid here. lists_of walks the table list by list and hands each
// row to lay_row, which fills the Laid with the help of lay_sequence and action_routine;
// pattern_problem then tests the result and always_beats compares it with the rows above it in the
// same list. The laying and pattern checks report by string, empty for success, and lists_of stops
// at the first problem and puts the row's place in front of it. An earlier row wins over a later
// one, so the order within a list is part of the content.
inline constexpr int kCharacters = roster::kFighters;
// Lies outside the range of character ids, so code that range-checks or prints a fighter has to
// test for it first, as lists_of and where do.
inline constexpr int kAllFighters = -1;  // a list every fighter's table entry leads to
// Sizes the code arrays of Laid. A full sequence, such as fighter 16's "R,L,R,L,R,L", leaves no
// zero behind it, so a loop over the codes must stop at this count as well as at a zero.
inline constexpr int kSequenceMax = 6;
inline constexpr int kMaxType = 7;
// The numeric fields of Laid take 36 of these bytes (two 4-byte masks, two 2-byte numbers, two
// sequences of six 2-byte codes); the other 8 are left for the condition and the action. A change
// to kSequenceMax or to a field's width has to be carried over here, since laid_bytes multiplies
// by this number.
inline constexpr uint32_t kRowBytes = 44;

// Switch codes and their names: buttons 0-5, stick 6-9.
inline constexpr std::array<std::string_view, 10> kSwitchNames = {"HP", "LP", "BL", "HK", "LK",
                                                                  "RN", "U",  "D",  "L",  "R"};
// Divides the codes in two: those below it index kButtonBit1 and kButtonBit2, which have six
// entries, so a code must be compared with this before it is used as an index there.
inline constexpr int kFirstStickCode = 6;
// Player 1's and player 2's switch-word bit of each button (codes 0-5).
inline constexpr std::array<uint32_t, 6> kButtonBit1 = {1u << 4, 1u << 16, 1u << 5,
                                                        1u << 6, 1u << 17, 1u << 18};
// Same button order as kButtonBit1, so one code picks the matching bit for both players: "HP+LK"
// gives 0x20010 for player 1 and 0x201000 for player 2.
inline constexpr std::array<uint32_t, 6> kButtonBit2 = {1u << 12, 1u << 20, 1u << 13,
                                                        1u << 14, 1u << 21, 1u << 22};

// The members after the mask have defaults so that an "end" line can be written with three values.
// A real row that leaves out its action is refused, because action_routine knows no routine with
// an empty name.
struct Row {
  int fighter;       // character id, or kAllFighters
  // Compare it by content, as lists_of does through std::string_view; comparing the pointers would
  // depend on whether equal literals share storage.
  const char* sw;    // the switch: "HP", "U", ...; "^HP" is its release
  const char* mask;  // "end" closes the list
  int type = 0;
  // Zero and an empty sequence go together: lay_sequence refuses a window without codes and codes
  // without a window. Any other value has to lie in 16 to 64 to pass pattern_problem.
  int window = 0;
  // Read it backwards to get the order of the inputs: "R,D" is down, then right. When a stick
  // press starts the row, that press is itself the newest code, so fighter 11's "U,D" under switch
  // "U" is down, then the up that triggers it.
  const char* seq = "";
  const char* cond = "";
  const char* action = "";
};

// clang-format off
inline constexpr Row kRows[] = {
    // Fighter 0.
    {0, "HP", "HP+LK", 0, 24, "R,D", "q_not_action_60c", "do_stationary 10"},
    {0, "HP", "HP+LK", 0, 24, "L,D", "", "do_zap 0"},
    {0, "HP", "end"},
    {0, "LP", "LP", 0, 24, "R,L", "", "do_stationary 5"},
    {0, "LP", "end"},
    {0, "HK", "HK", 2, 48, "U,D,D,L", "q_grimtide", "do_grimtide_1"},
    {0, "HK", "HK", 6, 56, "D,L,R,D", "q_amicade_160", "do_amicade"},
    {0, "HK", "HK", 0, 24, "R,L", "q_zap_64_block_40", "do_body_propell 28"},
    {0, "HK", "end"},
    {0, "LK", "BL+LK", 0, 40, "L,U,U", "q_pit", "do_pit_grimtide"},
    {0, "LK", "LK", 7, 48, "D,D,R,R", "q_amicade", "do_stationary 24"},
    {0, "LK", "LK", 0, 24, "R,D,L", "q_zap_64", "do_body_propell 44"},
    {0, "LK", "end"},
    {0, "^HP", "HP", 4, 40, "BL,BL,BL", "q_hp_64_feralux", "do_feralux"},
    {0, "^HP", "end"},
    {0, "^LP", "LP", 2, 48, "R,D,D,R", "q_lp_64_grimtide", "do_grimtide_2"},
    {0, "^LP", "end"},
    // Fighter 1.
    {1, "HP", "HP", 0, 16, "L,D", "", "do_body_propell 12"},
    {1, "HP", "HP", 2, 32, "L,U,L", "q_grimtide", "do_grimtide_1"},
    {1, "HP", "end"},
    {1, "LK", "LK", 7, 48, "L,D,D,U", "q_amicade", "do_stationary 24"},
    {1, "LK", "end"},
    {1, "RN", "RN", 2, 48, "U,U,L,R", "q_finish_32_112", "do_grimtide_2"},
    {1, "RN", "RN", 2, 32, "L,L,R", "q_finish_48_80", "do_grimtide_1"},
    {1, "RN", "end"},
    {1, "^LP", "LP", 4, 40, "R,D,R,L", "q_feralux", "do_feralux"},
    {1, "^LP", "LP", 6, 48, "D,R,L,R", "q_amicade_160", "do_amicade"},
    {1, "^LP", "end"},
    // Fighter 2.
    {2, "HP", "HP", 0, 24, "U,R", "q_morvzap2_128", "do_zap 2"},
    {2, "HP", "HP", 0, 24, "D,R", "q_morvzap2_128", "do_zap 3"},
    {2, "HP", "end"},
    {2, "LP", "LP", 0, 16, "U,U", "q_block_48_not_509_600", "do_stationary 6"},
    {2, "LP", "LP", 0, 40, "D,L,R", "q_pit", "do_pit_grimtide"},
    {2, "LP", "end"},
    {2, "HK", "HK", 0, 16, "D,U", "q_block_48_not_509_600", "do_body_propell 3"},
    {2, "HK", "end"},
    {2, "LK", "LK", 7, 48, "L,U,L,D", "q_amicade", "do_stationary 24"},
    {2, "LK", "LK", 2, 32, "U,R,R", "q_finish_80_112", "do_grimtide_1"},
    {2, "LK", "LK", 2, 40, "U,D,L,R", "q_finish_80_144", "do_grimtide_2"},
    {2, "LK", "end"},
    {2, "^LP", "LP", 4, 40, "R,D,R,R", "q_feralux", "do_feralux"},
    {2, "^LP", "end"},
    {2, "^BL", "BL", 6, 56, "R,R,R,U", "q_amicade_192", "do_amicade"},
    {2, "^BL", "end"},
    // Fighter 3.
    {3, "HP", "HP", 0, 24, "R,D", "", "do_stationary 2"},
    {3, "HP", "end"},
    {3, "LP", "LP", 7, 48, "R,L,D,D", "q_amicade", "do_stationary 24"},
    {3, "LP", "LP", 0, 24, "L,L", "", "do_zap 4"},
    {3, "LP", "end"},
    {3, "BL", "BL", 0, 40, "U,R,U", "q_pit", "do_pit_grimtide"},
    {3, "BL", "BL", 2, 48, "L,R,U,L", "q_finish_96_128", "do_grimtide_1"},
    {3, "BL", "end"},
    {3, "HK", "HK", 0, 16, "L,U", "", "do_stationary 4"},
    {3, "HK", "HK", 0, 24, "D,L", "", "do_body_propell 37"},
    {3, "HK", "end"},
    {3, "LK", "LK", 0, 24, "D,R,R", "q_block_32", "do_body_propell 2"},
    {3, "LK", "end"},
    {3, "D", "BL", 2, 48, "D,U,U,U", "q_finish_96_144", "do_grimtide_2"},
    {3, "D", "BL", 4, 40, "D,D,R,R", "q_feralux", "do_feralux"},
    {3, "D", "end"},
    {3, "^HP", "HP", 6, 56, "L,U,D,R", "q_amicade_208", "do_amicade"},
    {3, "^HP", "end"},
    // Fighter 4.
    {4, "HP", "HP", 0, 32, "U,L,U", "", "do_zap 5"},
    {4, "HP", "HP", 0, 24, "D,R", "", "do_zap 6"},
    {4, "HP", "HP", 0, 24, "R,U", "", "do_zap 7"},
    {4, "HP", "end"},
    {4, "LP", "LP", 0, 16, "L,D", "q_no_net_proc", "do_zap 12"},
    {4, "LP", "LP", 0, 16, "R,L", "q_hv_decoy_256", "do_body_propell 4"},
    {4, "LP", "end"},
    {4, "HK", "HK", 7, 48, "L,D,U,L", "q_amicade", "do_stationary 24"},
    {4, "HK", "HK", 0, 40, "R,L,U", "q_pit", "do_pit_grimtide"},
    {4, "HK", "end"},
    {4, "RN", "RN", 2, 32, "U,U,L", "q_finish_96_192", "do_grimtide_1"},
    {4, "RN", "RN", 2, 56, "L,L,D,L,D", "q_finish_128_176", "do_grimtide_2"},
    {4, "RN", "end"},
    {4, "U", "BL+RN", 4, 40, "U,U,R", "q_feralux", "do_feralux"},
    {4, "U", "BL", 6, 56, "U,D,U,L", "q_amicade_close", "do_amicade"},
    {4, "U", "end"},
    // Fighter 5.
    {5, "HP", "HP", 0, 24, "L,R", "q_swat_gun_80", "do_stationary 11"},
    {5, "HP", "HP", 7, 48, "U,U,R,R", "q_amicade", "do_stationary 24"},
    {5, "HP", "HP", 0, 32, "R,U,R", "", "do_zap 25"},
    {5, "HP", "HP", 0, 16, "D,D", "", "do_zap 62"},
    {5, "HP", "end"},
    {5, "LP", "LP", 0, 32, "D,D,U", "", "do_body_propell 18"},
    {5, "LP", "LP", 0, 24, "R,R,L", "", "do_zap 26"},
    {5, "LP", "LP", 0, 24, "L,L", "", "do_zap 61"},
    {5, "LP", "LP", 0, 40, "D,U,U", "q_pit", "do_pit_grimtide"},
    {5, "LP", "end"},
    {5, "BL", "BL", 4, 40, "BL,RN,RN,RN", "q_feralux_88_120", "do_feralux"},
    {5, "BL", "BL", 2, 56, "D,U,L,U,D", "q_finish_192_256", "do_grimtide_1"},
    {5, "BL", "BL", 2, 32, "D,U,R", "q_finish_208_320", "do_grimtide_2"},
    {5, "BL", "end"},
    {5, "HK", "HK", 0, 16, "R,D", "q_block_32", "do_body_propell 17"},
    {5, "HK", "end"},
    {5, "LK", "LK", 6, 56, "LK,RN,LP,RN", "q_amicade_close", "do_amicade"},
    {5, "LK", "LK", 6, 48, "R,L,L,R", "q_amicade_stick_down", "do_amicade"},
    {5, "LK", "end"},
    // Fighter 6.
    {6, "HP", "HP", 4, 42, "U,R,R", "q_mercy_finish", "do_feralux"},
    {6, "HP", "HP", 0, 32, "U,L,D", "q_hits_3_not_boss", "do_stationary 1"},
    {6, "HP", "HP", 0, 40, "D,D,L", "q_pit", "do_pit_grimtide"},
    {6, "HP", "end"},
    {6, "LP", "LP", 0, 24, "L,D", "", "do_zap 27"},
    {6, "LP", "LP", 0, 24, "R,R", "", "do_zap 56"},
    {6, "LP", "LP", 2, 48, "R,L,R,D", "q_finish_256_304", "do_grimtide_1"},
    {6, "LP", "end"},
    {6, "BL", "BL", 2, 48, "R,R,U,R", "q_finish_240_336", "do_grimtide_2"},
    {6, "BL", "end"},
    {6, "U", "BL", 7, 48, "U,R,R,R", "q_amicade", "do_stationary 24"},
    {6, "U", "RN", 6, 56, "U,L,R,U", "q_amicade_run", "do_amicade"},
    {6, "U", "end"},
    // Fighter 7.
    {7, "HP", "HP", 0, 24, "L,R", "", "do_zap 10"},
    {7, "HP", "end"},
    {7, "LP", "LP", 0, 24, "D,R,R", "", "do_zap 9"},
    {7, "LP", "LP", 0, 24, "D,D", "", "do_zap 57"},
    {7, "LP", "end"},
    {7, "BL", "BL", 0, 40, "R,L,D", "q_pit", "do_pit_grimtide"},
    {7, "BL", "BL", 2, 32, "L,R,U", "q_finish_256_336", "do_grimtide_1"},
    {7, "BL", "end"},
    {7, "HK", "HK", 7, 48, "U,L,U,L", "q_amicade", "do_stationary 24"},
    {7, "HK", "end"},
    {7, "U", "BL", 4, 40, "U,D,R,R", "q_feralux", "do_feralux"},
    {7, "U", "BL", 2, 40, "U,U,U,R", "q_finish_160_224", "do_grimtide_2"},
    {7, "U", "end"},
    {7, "D", "BL", 6, 56, "D,D,U,L", "q_amicade", "do_amicade"},
    {7, "D", "end"},
    // Fighter 8.
    {8, "HP", "HP", 7, 48, "R,R,D,U", "q_amicade", "do_stationary 24"},
    {8, "HP", "HP", 0, 40, "D,D,L", "q_pit", "do_pit_grimtide"},
    {8, "HP", "end"},
    {8, "LK", "LK", 0, 24, "L,L", "q_net_80", "do_zap 11"},
    {8, "LK", "end"},
    {8, "RN", "RN", 2, 48, "R,R,D,R", "q_finish_160_192_lk", "do_grimtide_1"},
    {8, "RN", "RN", 2, 48, "L,D,D,R", "q_finish_160_224_room", "do_grimtide_2"},
    {8, "RN", "end"},
    {8, "D", "BL", 4, 40, "D,D,U,U", "q_feralux", "do_feralux"},
    {8, "D", "BL", 6, 56, "D,U,L,R", "q_amicade_160", "do_amicade"},
    {8, "D", "end"},
    // Fighter 9.
    {9, "HP", "HP", 7, 48, "L,R,D,D", "q_amicade", "do_stationary 24"},
    {9, "HP", "HP", 0, 40, "L,R,L", "q_pit", "do_pit_grimtide"},
    {9, "HP", "end"},
    {9, "LP", "LP", 0, 24, "L,R,R", "q_no_zap_proc", "do_zap 14"},
    {9, "LP", "end"},
    {9, "BL", "BL", 4, 40, "BL,RN,RN,RN,RN", "q_feralux", "do_feralux"},
    {9, "BL", "BL", 2, 32, "U,R,R", "q_lk_128_grimtide", "do_grimtide_1"},
    {9, "BL", "end"},
    {9, "LK", "LK", 2, 32, "R,L,L", "q_hk_64_grimtide", "do_grimtide_2"},
    {9, "LK", "end"},
    {9, "RN", "RN", 0, 24, "R,R,U", "q_no_hits_not_62b", "do_stationary 0"},
    {9, "RN", "end"},
    {9, "D", "BL", 6, 48, "D,U,L,U", "q_amicade_192", "do_amicade"},
    {9, "D", "end"},
    // Fighter 10.
    {10, "HP", "HP", 1, 32, "D,R,U", "", "do_zap 17"},
    {10, "HP", "end"},
    {10, "BL", "BL", 0, 40, "R,D,R", "q_pit", "do_pit_grimtide"},
    {10, "BL", "end"},
    {10, "HK", "HK", 2, 32, "L,U,L", "q_room_96_grimtide", "do_grimtide_1"},
    {10, "HK", "HK+BL+RN", 2, 56, "U,R,U,D,D", "q_block_run_grimtide", "do_grimtide_2"},
    {10, "HK", "end"},
    {10, "LK", "LK", 7, 48, "L,D,D,U", "q_amicade", "do_stationary 24"},
    {10, "LK", "LK", 0, 32, "L,R,L", "q_hits_1_not_60c", "do_body_propell 19"},
    {10, "LK", "end"},
    {10, "RN", "RN", 0, 24, "R,R", "q_no_ice_proc", "do_zap 28"},
    {10, "RN", "end"},
    {10, "U", "BL", 6, 56, "U,R,D,L", "q_amicade_208", "do_amicade"},
    {10, "U", "end"},
    {10, "^HP", "HP", 5, 40, "R,D,R,R", "q_hp_64", "do_feralux"},
    {10, "^HP", "end"},
    // Fighter 11.
    {11, "HP", "HP", 0, 32, "R,U,U", "", "do_zap 24"},
    {11, "HP", "HP", 0, 40, "R,D,U", "q_pit", "do_pit_grimtide"},
    {11, "HP", "end"},
    {11, "LP", "LP+BL+RN", 2, 48, "R,L,L,L", "q_block_run_finish", "do_grimtide_1"},
    {11, "LP", "LP+BL+RN", 2, 48, "L,R,R,U", "q_finish_208_320_block_run", "do_grimtide_2"},
    {11, "LP", "end"},
    {11, "BL", "BL", 4, 40, "BL,BL,BL,BL,RN", "q_feralux", "do_feralux"},
    {11, "BL", "end"},
    {11, "HK", "HK", 7, 48, "L,U,R,D", "q_amicade", "do_stationary 24"},
    {11, "HK", "HK", 0, 24, "R,D", "", "do_body_propell 20"},
    {11, "HK", "end"},
    // Down, then Up: an Up before the trigger starts his jump, and the standing gate refuses him
    // once it leaves the floor.
    {11, "U", "BL", 0, 24, "U,D", "q_not_reeling", "do_body_propell 15"},
    {11, "U", "end"},
    {11, "^HK", "HK", 6, 56, "R,D,L,D", "q_amicade_close", "do_amicade"},
    {11, "^HK", "end"},
    // Fighter 12. His table of rows holds 24 morph rows: the button lists' room for type 0 and 1
    // rows takes no more beside the other fighters' rows, and the rows and the per-list totals
    // agree on 24.
    {12, "HP", "HP", 0, 16, "U,U", "q_zap_56", "do_zap 19"},
    {12, "HP", "HP", 0, 24, "L,U", "q_zap_56", "do_zap 20"},
    {12, "HP", "HP", 0, 32, "D,D,R", "q_zap_56", "do_zap 21"},
    {12, "HP", "HP", 0, 24, "U,L,U", "q_yes", "do_xm_2_16"},
    {12, "HP", "HP", 0, 24, "L,D,U", "q_yes", "do_xm_2_17"},
    {12, "HP", "end"},
    {12, "HK", "HK", 0, 16, "HK,BL,LP", "q_yes", "do_xm_2_tusk"},
    {12, "HK", "HK", 0, 16, "HK,RN,LK", "q_yes", "do_xm_2_0"},
    {12, "HK", "HK", 0, 16, "HK,BL,HK", "q_yes", "do_xm_2_ind"},
    {12, "HK", "HK", 0, 16, "HK,RN,RN", "q_yes", "do_xm_2_4"},
    {12, "HK", "HK", 0, 16, "HK,RN,BL", "q_yes", "do_xm_2_vae"},
    {12, "HK", "HK", 0, 16, "HK,LK,LP", "q_yes", "do_xm_2_8"},
    {12, "HK", "HK", 0, 16, "HK,HK,HK", "q_yes", "do_xm_2_11"},
    {12, "HK", "HK", 0, 16, "HK,RN,LP", "q_yes", "do_xm_2_14"},
    {12, "HK", "end"},
    // Down, back, up is one of his morphs (his up list): his Tottlex has its ups first.
    {12, "LK", "LK", 7, 48, "D,L,U,U", "q_amicade", "do_stationary 24"},
    {12, "LK", "LK", 0, 24, "R,L", "", "do_zap 18"},
    {12, "LK", "LK", 0, 16, "LK,BL,BL", "q_yes", "do_xm_2_18"},
    {12, "LK", "LK", 0, 16, "LK,RN,LK", "q_yes", "do_xm_2_20"},
    {12, "LK", "LK", 0, 16, "LK,RN,RN", "q_yes", "do_xm_2_22"},
    {12, "LK", "LK", 0, 16, "LK,RN,BL", "q_yes", "do_xm_2_23"},
    {12, "LK", "LK", 0, 16, "LK,RN,HK", "q_yes", "do_xm_2_24"},
    {12, "LK", "end"},
    {12, "RN", "RN", 0, 16, "RN,RN,RN", "q_yes", "do_xm_2_26"},
    {12, "RN", "RN", 0, 16, "RN,BL,BL", "q_yes", "do_xm_2_28"},
    {12, "RN", "RN", 0, 16, "RN,HK,LP", "q_yes", "do_xm_2_29"},
    {12, "RN", "RN", 0, 16, "RN,BL,LP", "q_yes", "do_xm_2_31"},
    {12, "RN", "RN", 0, 16, "RN,HK,HK", "q_yes", "do_xm_2_32"},
    {12, "RN", "end"},
    {12, "U", "BL", 0, 24, "U,D,U", "q_yes_block_8", "do_xm_2_36"},
    {12, "U", "BL", 0, 24, "U,L,D", "q_yes", "do_xm_2_33"},
    {12, "U", "BL", 0, 24, "U,D,R", "q_yes", "do_xm_2_34"},
    {12, "U", "end"},
    {12, "^HP", "HP", 4, 34, "RN,RN,RN", "q_hp_64_feralux_112_160", "do_feralux"},
    {12, "^HP", "HP", 0, 24, "R,D,R", "q_yes", "do_xm_2_35"},
    {12, "^HP", "end"},
    // Fighter 13.
    {13, "HP", "HP", 0, 32, "D,R,R", "", "do_zap 22"},
    {13, "HP", "end"},
    {13, "LP", "LP", 0, 24, "D,U,R", "", "do_zap 23"},
    {13, "LP", "end"},
    {13, "BL", "BL", 0, 40, "R,L,U", "q_pit", "do_pit_grimtide"},
    {13, "BL", "end"},
    {13, "HK", "HK", 7, 48, "R,U,R,D", "q_amicade", "do_stationary 24"},
    {13, "HK", "HK", 0, 32, "D,D,D", "", "do_body_propell 14"},
    {13, "HK", "end"},
    {13, "LK", "LK", 2, 40, "U,D,R,L", "q_grimtide", "do_grimtide_1"},
    {13, "LK", "LK", 2, 48, "U,R,R,D", "q_finish_32_112", "do_grimtide_2"},
    {13, "LK", "end"},
    {13, "U", "BL", 4, 48, "U,D,D", "q_feralux_88_144", "do_feralux"},
    {13, "U", "end"},
    {13, "D", "BL", 6, 48, "D,U,D,D", "q_amicade_stick_down", "do_amicade"},
    {13, "D", "end"},
    {13, "^LK", "LK", 0, 24, "L,R", "q_lk_128_not_600", "do_body_propell 13"},
    {13, "^LK", "LK", 1, 32, "R,L,R", "q_lk_128_not_600", "do_body_propell 39"},
    {13, "^LK", "end"},
    // Fighter 14.
    {14, "LP", "LP", 0, 32, "L,R,R", "q_spear_96", "do_zap 30"},
    {14, "LP", "end"},
    {14, "BL", "BL", 4, 40, "R,R,D", "q_feralux_160_336", "do_feralux"},
    {14, "BL", "BL", 2, 56, "R,U,D,D,R", "q_finish_80_144", "do_grimtide_1"},
    {14, "BL", "BL", 1, 32, "R,R,D", "q_air_throw", "do_air_slam"},
    {14, "BL", "end"},
    {14, "HK", "HK", 7, 48, "L,D,D,U", "q_amicade", "do_stationary 24"},
    {14, "HK", "HK", 0, 40, "D,R,L", "q_pit", "do_pit_grimtide"},
    {14, "HK", "end"},
    {14, "LK", "LK", 1, 32, "L,R,R", "q_not_616", "do_body_propell 8"},
    {14, "LK", "LK", 2, 56, "U,D,R,U,U", "q_finish_48_80", "do_grimtide_1"},
    {14, "LK", "end"},
    {14, "RN", "RN", 0, 24, "D,R", "", "do_stationary 8"},
    {14, "RN", "end"},
    {14, "U", "BL", 2, 56, "U,U,U,D,R", "q_finish_80_112", "do_grimtide_2"},
    {14, "U", "end"},
    {14, "D", "RN", 6, 56, "D,L,R,R", "q_amicade_run", "do_amicade"},
    {14, "D", "end"},
    // Fighter 15.
    {15, "HP", "HP", 0, 16, "D,D", "q_no_hits", "do_stationary 25"},
    {15, "HP", "HP", 0, 32, "D,U,R", "", "do_body_propell 12"},
    {15, "HP", "HP+LP", 1, 24, "U,R", "q_throw_fan_160", "do_zap 32"},
    {15, "HP", "end"},
    {15, "LP", "HP+LP", 1, 24, "R,L", "q_throw_fan_160", "do_zap 32"},
    {15, "LP", "LP", 0, 40, "U,U,D", "q_pit", "do_pit_grimtide"},
    {15, "LP", "end"},
    {15, "HK", "HK", 7, 48, "R,L,D,D", "q_amicade", "do_stationary 24"},
    {15, "HK", "HK", 2, 32, "L,L,R", "q_finish_96_128", "do_grimtide_1"},
    {15, "HK", "end"},
    {15, "LK", "LK", 2, 48, "L,D,U,D", "q_finish_96_144", "do_grimtide_2"},
    {15, "LK", "end"},
    {15, "RN", "RN", 4, 40, "D,D,D,D", "q_feralux_72_112", "do_feralux"},
    {15, "RN", "RN", 6, 48, "D,U,U,U", "q_amicade", "do_amicade"},
    {15, "RN", "end"},
    // Fighter 16.
    {16, "HP", "HP", 0, 16, "U,U", "", "do_zap 37"},
    {16, "HP", "HP", 0, 40, "U,R,L", "q_pit", "do_pit_grimtide"},
    {16, "HP", "end"},
    {16, "LP", "LP", 0, 32, "R,L,L", "", "do_zap 33"},
    {16, "LP", "LP", 0, 24, "L,U,R", "q_he_is_human", "do_zap 39"},
    {16, "LP", "LP", 2, 48, "R,L,R,L,R,L", "q_grimtide", "do_grimtide_2"},
    {16, "LP", "end"},
    {16, "HK", "HK", 7, 48, "L,R,U,D", "q_amicade", "do_stationary 24"},
    {16, "HK", "HK", 0, 16, "D,D", "q_flash_128", "do_stationary 26"},
    {16, "HK", "HK", 2, 48, "U,D,L,U", "q_finish_96_192", "do_grimtide_1"},
    {16, "HK", "end"},
    {16, "LK", "LK", 4, 48, "R,R,D,R", "q_feralux", "do_feralux"},
    {16, "LK", "LK", 0, 24, "D,R,L", "q_block_32_not_60c", "do_body_propell 24"},
    {16, "LK", "LK", 0, 16, "D,L", "", "do_zap 38"},
    {16, "LK", "LK", 2, 32, "L,L,R", "q_finish_128_176", "do_grimtide_1"},
    {16, "LK", "end"},
    {16, "RN", "RN", 6, 48, "D,R,L,D", "q_amicade_160", "do_amicade"},
    {16, "RN", "end"},
    // Fighter 17.
    {17, "HP", "HP", 7, 48, "R,R,R,U", "q_amicade", "do_stationary 24"},
    {17, "HP", "HP", 0, 40, "L,L,L", "q_pit", "do_pit_grimtide"},
    {17, "HP", "end"},
    {17, "LP", "LP", 2, 40, "U,L,D,R", "q_finish_192_256", "do_grimtide_1"},
    {17, "LP", "LP", 2, 32, "D,L,U", "q_finish_208_320", "do_grimtide_2"},
    {17, "LP", "end"},
    {17, "HK", "HK", 0, 24, "D,L", "q_zophira_roll_32", "do_body_propell 26"},
    {17, "HK", "HK", 4, 40, "R,D,D,R", "q_feralux", "do_feralux"},
    {17, "HK", "end"},
    {17, "LK", "LK", 0, 16, "R,U", "", "do_body_propell 25"},
    {17, "LK", "LK", 6, 56, "D,D,U,U", "q_amicade_192", "do_amicade"},
    {17, "LK", "end"},
    {17, "^HP", "HP", 1, 0, "", "q_block_32_hp_40", "do_zap 41"},
    {17, "^HP", "end"},
    // Fighter 18.
    {18, "HP", "HP", 7, 48, "L,R,U,D", "q_amicade", "do_stationary 24"},
    {18, "HP", "HP", 1, 16, "R,L", "q_decoy_80", "do_body_propell 22"},
    {18, "HP", "HP", 1, 24, "U,D", "q_decoy_forward_80", "do_body_propell 41"},
    {18, "HP", "end"},
    {18, "LP", "LP", 2, 48, "D,R,R,R", "q_finish_256_304", "do_grimtide_2"},
    {18, "LP", "LP", 6, 48, "U,R,R,U", "q_amicade_208", "do_amicade"},
    {18, "LP", "LP", 0, 32, "R,D,U", "q_spear_96", "do_zap 36"},
    {18, "LP", "end"},
    {18, "BL", "BL", 1, 0, "", "q_air_throw", "do_air_slam"},
    {18, "BL", "end"},
    {18, "HK", "HK", 4, 40, "U,U,R", "q_feralux", "do_feralux"},
    {18, "HK", "HK", 0, 40, "R,U,D", "q_pit", "do_pit_grimtide"},
    {18, "HK", "HK", 2, 48, "L,D,D,R", "q_finish_240_336", "do_grimtide_1"},
    {18, "HK", "end"},
    // Fighter 19.
    {19, "HP", "HP+LP", 0, 24, "D,U,R", "q_orb_slow_96", "do_zap 34"},
    {19, "HP", "HP", 0, 24, "L,L,D", "", "do_zap 35"},
    // Forward, forward, as with low punch: typed on the floor (down, down, up ducks, then jumps).
    {19, "HP", "HP", 0, 24, "R,R", "q_orb_fast_96", "do_zap 40"},
    {19, "HP", "end"},
    {19, "LP", "HP+LP", 0, 32, "D,R,L", "q_orb_slow_96", "do_zap 34"},
    {19, "LP", "LP", 0, 24, "R,R", "q_orb_fast_96", "do_zap 40"},
    {19, "LP", "BL+LP+LK", 0, 0, "", "q_away_block_lp_lk", "do_body_propell 21"},
    {19, "LP", "end"},
    {19, "BL", "BL", 0, 40, "R,D,D", "q_pit", "do_pit_grimtide"},
    {19, "BL", "BL", 2, 32, "U,D,U", "q_finish_256_336", "do_grimtide_1"},
    {19, "BL", "BL+LP+LK", 0, 0, "", "q_away_block_lp_lk", "do_body_propell 21"},
    {19, "BL", "end"},
    {19, "HK", "HK", 0, 24, "R,D", "", "do_stationary 27"},
    {19, "HK", "HK", 2, 48, "L,R,R,L", "q_finish_160_224", "do_grimtide_2"},
    {19, "HK", "HK", 4, 48, "U,D,D,D", "q_feralux", "do_feralux"},
    {19, "HK", "HK", 6, 56, "U,R,R,D", "q_amicade_close", "do_amicade"},
    {19, "HK", "end"},
    {19, "LK", "LK", 7, 48, "R,U,U,U", "q_amicade", "do_stationary 24"},
    {19, "LK", "LK", 0, 24, "D,L,L", "", "do_body_propell 23"},
    {19, "LK", "BL+LP+LK", 0, 0, "", "q_away_block_lp_lk", "do_body_propell 21"},
    {19, "LK", "end"},
    // Fighter 20.
    {20, "HP", "HP", 7, 48, "U,R,U,R", "q_amicade", "do_stationary 24"},
    {20, "HP", "HP", 0, 24, "R,U,R", "q_decoy_80", "do_body_propell 27"},
    {20, "HP", "HP", 0, 40, "L,R,L", "q_pit", "do_pit_grimtide"},
    {20, "HP", "end"},
    {20, "LP", "LP", 1, 16, "D,L", "", "do_zap 44"},
    {20, "LP", "end"},
    {20, "BL", "BL", 2, 56, "L,U,L,D,D", "q_finish_160_192_lk", "do_grimtide_1"},
    {20, "BL", "end"},
    {20, "HK", "HK", 0, 32, "D,L,L", "q_tulvek_slam_128", "do_stationary 28"},
    {20, "HK", "HK", 2, 56, "L,R,R,L,U", "q_finish_160_224_room", "do_grimtide_2"},
    {20, "HK", "end"},
    {20, "LK", "LK", 4, 48, "L,L,R,R", "q_feralux_72_88", "do_feralux"},
    {20, "LK", "LK", 6, 56, "R,R,U,D", "q_amicade_stick_down", "do_amicade"},
    {20, "LK", "end"},
    // Fighter 21.
    {21, "HP", "HP", 0, 40, "L,R,U", "q_pit", "do_pit_grimtide"},
    {21, "HP", "HP", 0, 40, "R,U,L", "q_pit", "do_pit_grimtide"},
    {21, "HP", "HP", 0, 40, "L,L,R", "q_pit", "do_pit_grimtide"},
    {21, "HP", "end"},
    {21, "LP", "LP", 0, 24, "U,U,U", "q_no_net_proc", "do_zap 42"},
    {21, "LP", "BL+LP+LK", 0, 0, "", "q_away_block_lp_lk", "do_body_propell 21"},
    {21, "LP", "end"},
    {21, "BL", "BL+LP+LK", 0, 0, "", "q_away_block_lp_lk", "do_body_propell 21"},
    {21, "BL", "end"},
    {21, "HK", "HK", 7, 48, "R,R,R,R", "q_amicade", "do_stationary 24"},
    {21, "HK", "end"},
    {21, "LK", "LK", 0, 16, "D,U", "q_puddle_192", "do_zap 43"},
    {21, "LK", "BL+LP+LK", 0, 0, "", "q_away_block_lp_lk", "do_body_propell 21"},
    {21, "LK", "end"},
    {21, "U", "RN", 6, 48, "U,L,R,R", "q_amicade_run", "do_amicade"},
    {21, "U", "end"},
    // Fighter 22.
    {22, "HP", "HP", 1, 16, "D,D", "q_decoy_80", "do_body_propell 22"},
    {22, "HP", "end"},
    {22, "HK", "HK", 4, 48, "L,R,R,R", "q_feralux_72_88", "do_feralux"},
    {22, "HK", "HK", 0, 40, "U,R,D", "q_pit", "do_pit_grimtide"},
    {22, "HK", "HK", 2, 40, "R,L,R,R", "q_lk_128_grimtide", "do_grimtide_1"},
    {22, "HK", "end"},
    {22, "RN", "RN", 7, 48, "U,U,R,D", "q_amicade", "do_stationary 24"},
    {22, "RN", "RN", 2, 56, "L,L,L,L,R", "q_hk_64_grimtide", "do_grimtide_2"},
    {22, "RN", "end"},
    // Fighter 23.
    {23, "HP", "HP", 0, 16, "U,L", "q_norb_80_ego_150", "do_zap 49"},
    {23, "HP", "HP", 0, 40, "R,U,R", "q_pit", "do_pit_grimtide"},
    {23, "HP", "end"},
    {23, "LP", "LP", 7, 48, "L,D,L,U", "q_amicade", "do_stationary 24"},
    {23, "LP", "LP", 0, 32, "L,D,R", "q_norb_80_ego_150", "do_zap 48"},
    {23, "LP", "end"},
    {23, "BL", "BL", 2, 40, "L,U,U,R", "q_room_96_grimtide", "do_grimtide_1"},
    {23, "BL", "end"},
    {23, "HK", "HK+BL+RN", 2, 40, "U,L,L,L", "q_block_run_grimtide", "do_grimtide_2"},
    {23, "HK", "HK", 4, 40, "R,L,R,L", "q_feralux", "do_feralux"},
    {23, "HK", "end"},
    {23, "RN", "RN", 6, 56, "L,R,R,L", "q_amicade", "do_amicade"},
    {23, "RN", "end"},
    // Fighter 26.
    {26, "HP", "HP", 0, 24, "L,D", "q_litening_112", "do_stationary 15"},
    {26, "HP", "HP", 7, 48, "D,U,U,D", "q_amicade", "do_stationary 24"},
    {26, "HP", "HP", 0, 16, "R,L", "q_zap_128_not_shocked", "do_zap 50"},
    {26, "HP", "HP", 0, 40, "L,L,L", "q_pit", "do_pit_grimtide"},
    {26, "HP", "end"},
    {26, "LP", "LP+BL+RN", 2, 40, "R,U,U,D", "q_block_run_finish", "do_grimtide_1"},
    {26, "LP", "LP+BL+RN", 2, 32, "D,U,U", "q_finish_208_320_block_run", "do_grimtide_2"},
    {26, "LP", "end"},
    {26, "BL", "BL", 4, 48, "BL,RN,RN,BL,BL", "q_feralux_112_144", "do_feralux"},
    {26, "BL", "end"},
    {26, "HK", "HK", 6, 48, "R,U,U,R", "q_amicade_160", "do_amicade"},
    {26, "HK", "end"},
    // Fighter 28.
    {28, "HP", "HP", 0, 40, "L,L,R", "q_pit", "do_pit_grimtide"},
    {28, "HP", "end"},
    {28, "HK", "HK", 7, 48, "R,L,U,L", "q_amicade", "do_stationary 24"},
    {28, "HK", "HK", 2, 48, "D,R,L,U", "q_grimtide", "do_grimtide_1"},
    {28, "HK", "HK", 4, 56, "D,R,D", "q_feralux_144_176", "do_feralux"},
    {28, "HK", "end"},
    {28, "^LK", "LK", 6, 56, "D,L,R,L", "q_amicade_192", "do_amicade"},
    {28, "^LK", "end"},
    // Fighter 29.
    // His high punch's handler takes back, down first (his freeze shot): his Grimtide ends toward
    // him. The stick held away is his stationary 13, no sequence asked.
    {29, "HP", "HP", 2, 32, "R,D,L", "q_finish_32_112", "do_grimtide_1"},
    {29, "HP", "HP", 0, 0, "", "q_stick_away", "do_stationary 13"},
    {29, "HP", "end"},
    {29, "LP", "LP", 2, 40, "L,L,D,U", "q_finish_48_80", "do_grimtide_2"},
    {29, "LP", "LP", 6, 48, "R,R,D,L", "q_amicade_close", "do_amicade"},
    {29, "LP", "end"},
    {29, "BL", "BL", 0, 16, "L,D", "q_spin_96", "do_stationary 41"},
    {29, "BL", "end"},
    {29, "HK", "HK", 7, 48, "L,L,D,U", "q_amicade", "do_stationary 24"},
    {29, "HK", "HK", 0, 40, "U,R,R", "q_pit", "do_pit_grimtide"},
    {29, "HK", "end"},
    {29, "^HP", "HP", 4, 56, "R,D,L,R", "q_feralux_96_128", "do_feralux"},
    {29, "^HP", "HP", 6, 56, "R,U,R,D", "q_amicade_208", "do_amicade"},
    {29, "^HP", "end"},
    // Fighter 31.
    {31, "LP", "LP", 2, 56, "U,R,L,L,R", "q_finish_80_144", "do_grimtide_2"},
    {31, "LP", "LP+RN", 6, 48, "L,U,R,U", "q_amicade_run", "do_amicade"},
    {31, "LP", "end"},
    {31, "HK", "HK", 7, 48, "R,L,U,D", "q_amicade", "do_stationary 24"},
    {31, "HK", "HK", 0, 24, "D,U", "", "do_body_propell 38"},
    {31, "HK", "HK", 0, 40, "D,D,L", "q_pit", "do_pit_grimtide"},
    {31, "HK", "HK", 4, 32, "R,R,D", "q_feralux", "do_feralux"},
    {31, "HK", "end"},
    {31, "LK", "LK", 2, 48, "R,U,R,L", "q_finish_80_112", "do_grimtide_1"},
    {31, "LK", "LK", 6, 56, "R,L,L,D", "q_amicade_stick_down", "do_amicade"},
    {31, "LK", "end"},
    // Fighter 33. His up pressed right after down is his floor teleport: no row of his presses
    // down, then up.
    {33, "HP", "HP", 0, 40, "D,D,U", "q_pit", "do_pit_grimtide"},
    {33, "HP", "end"},
    {33, "LP", "LP", 0, 16, "U,L", "", "do_zap 53"},
    {33, "LP", "end"},
    {33, "HK", "HK", 2, 56, "D,D,U,R,R", "q_finish_96_144", "do_grimtide_2"},
    {33, "HK", "HK", 6, 56, "D,U,L,D", "q_amicade", "do_amicade"},
    {33, "HK", "HK", 7, 48, "L,U,R,D", "q_amicade", "do_stationary 24"},
    {33, "HK", "end"},
    {33, "LK", "LK", 0, 16, "R,D", "q_no_hits_not_62b", "do_stationary 37"},
    {33, "LK", "end"},
    {33, "L", "BL", 1, 40, "R,L,L", "", "do_body_propell 42"},
    {33, "L", "end"},
    {33, "^LP", "LP", 2, 48, "R,R,R,U", "q_finish_96_128", "do_grimtide_1"},
    {33, "^LP", "end"},
    // Fighter 34.
    {34, "LP", "LP", 0, 32, "L,R,R", "q_block_48_not_509_600", "do_stationary 36"},
    {34, "LP", "end"},
    {34, "HK", "HK", 0, 16, "L,U", "", "do_zap 54"},
    {34, "HK", "HK", 1, 24, "L,D", "q_zap_56_airborne", "do_zap 59"},
    {34, "HK", "end"},
    {34, "LK", "LK", 7, 48, "L,R,R,D", "q_amicade", "do_stationary 24"},
    {34, "LK", "LK", 0, 40, "R,R,U", "q_pit", "do_pit_grimtide"},
    {34, "LK", "LK", 2, 56, "R,L,L,L,D", "q_finish_96_192", "do_grimtide_1"},
    {34, "LK", "end"},
    {34, "^LP", "LP", 6, 48, "L,U,D,D", "q_amicade_160", "do_amicade"},
    {34, "^LP", "end"},
    // Fighter 35.
    {35, "HP", "HP", 0, 40, "D,U,R", "q_pit", "do_pit_grimtide"},
    {35, "HP", "end"},
    {35, "HK", "HK", 7, 48, "D,L,R,D", "q_amicade", "do_stationary 24"},
    {35, "HK", "HK", 2, 56, "R,D,L,L,L", "q_finish_128_176", "do_grimtide_1"},
    {35, "HK", "end"},
    // Fighter 36.
    {36, "HP", "HP", 0, 24, "D,R,U", "q_no_hits_not_62b", "do_stationary 40"},
    {36, "HP", "end"},
    {36, "LP", "LP", 0, 40, "L,L,L", "q_pit", "do_pit_grimtide"},
    {36, "LP", "end"},
    {36, "LK", "LK", 7, 48, "U,L,D,R", "q_amicade", "do_stationary 24"},
    {36, "LK", "end"},
    {36, "U", "BL", 0, 16, "U,D", "q_yes_block_8", "do_body_propell 43"},
    {36, "U", "end"},
    {36, "^BL", "BL", 2, 40, "U,R,D,U", "q_finish_192_256", "do_grimtide_1"},
    {36, "^BL", "end"},
    // Every fighter's release of run: the mercy.
    {kAllFighters, "^RN", "RN", 3, 40, "D,D", "q_mercy_req", "do_mercy"},
    {kAllFighters, "^RN", "end"},
};
// clang-format on

// Table entries that lead to another entry's list: fighters 18 and 22 share their low-punch and
// block lists, and fighter 33's presses of left and right reach one list.
struct SharedList {
  // The entry that has no rows of its own; giving it a list in kRows too would leave two answers
  // for one entry.
  int fighter;
  const char* sw;
  // The entry whose rows are used. It has to name a list that stands in kRows, with the switch
  // spelled as it is there.
  int owner;
  const char* owner_sw;
};
// Fighter 33's left and right can share rows because sequence B mirrors A: his "R,L,L" starts with
// right, its mirror with left, so whichever of the two directions is pressed, one of the two
// sequences begins with it.
inline constexpr SharedList kSharedLists[] = {
    {22, "LP", 18, "LP"}, {22, "BL", 18, "BL"}, {33, "R", 33, "L"}};

// The sequences custom handlers test themselves, each a window and sequence A (B mirrors it).
struct BareSequence {
  const char* name;
  // In ticks, as in a row. Window and sequence are what lay_sequence takes, so a bare sequence can
  // be laid out without a mask, condition or action.
  int window;
  const char* seq;
};
// clang-format off
inline constexpr BareSequence kBareSequences[] = {
    // The fighters' own moves.
    {"seq_d_l_l_32", 32, "D,L,L"},   {"seq_r_d_24", 24, "R,D"},     {"seq_r_l_l_40", 40, "R,L,L"},
    {"seq_d_r_18", 18, "D,R"},       {"seq_r_r_24", 24, "R,R"},     {"seq_d_r_24", 24, "D,R"},
    {"seq_l_l_24", 24, "L,L"},       {"seq_d_u_32", 32, "D,U"},     {"seq_u_d_d_24", 24, "U,D,D"},
    {"seq_u_d_16", 16, "U,D"},       {"seq_r_l_l_32", 32, "R,L,L"}, {"seq_r_d_16", 16, "R,D"},
    {"seq_l_d_16", 16, "L,D"},       {"seq_l_l_l_34", 34, "L,L,L"}, {"seq_l_d_r_24", 24, "L,D,R"},
    {"seq_l_d_l_56", 56, "L,D,L"},   {"seq_r_l_24", 24, "R,L"},     {"seq_r_l_40", 40, "R,L"},
    // The bosses'. Wepuru's leap is down, then Up: an Up before its trigger starts a jump, which
    // the standing gate refuses. The laughs hold an Up before their button and are typed from a
    // block; Wepuru's roar has no down-then-Up in it, which would start his leap first.
    {"drelmo_zap_seq", 32, "R,D"},      {"drelmo_grab_seq", 16, "R,R"},   {"drelmo_sweep_seq", 24, "L,D"},
    {"drelmo_laugh_seq", 32, "D,D,U"},  {"drelmo_grab_low_seq", 24, "L,L"}, {"drelmo_tele_seq", 24, "U,D"},
    {"vo_hammer_seq", 24, "D,U"},       {"vo_stomp_seq", 32, "R,R,R"},    {"vo_zap_seq", 24, "D,R"},
    {"vo_charge_seq", 32, "R,R"},       {"vo_air_charge_seq", 24, "U,R"}, {"vo_taunt_seq", 24, "D,D"},
    {"vo_laugh_seq", 24, "U,U"},        {"wep_zap_seq", 32, "D,R,R"},     {"wep_roar_seq", 32, "R,L,D"},
    {"wep_leap_seq", 16, "U,D"},        {"vorth_zap_seq", 32, "R,D,R"},   {"vorth_charge_seq", 24, "L,R"},
    {"vorth_spin_seq", 32, "R,L,R"},
};
// clang-format on
// A bare sequence kept as a row's sequence block: the combo code tests fighter 3's rising axe.
struct RowSequence {
  // The name the sequence is known by outside the table; the three members after it say which row
  // holds the codes, so they are written once and cannot drift apart.
  const char* name;
  int fighter;
  const char* sw;
  // Counts from 0 within the list, not within kRows. A row inserted above the one meant shifts it,
  // and this number must then be changed too.
  int row;
};
// Points at the one row of fighter 3's high-punch list, "R,D" within 24 ticks, whose action
// "do_stationary 2" resolves to do_axe_up.
inline constexpr RowSequence kRowSequences[] = {{"scom_axe_up", 3, "HP", 0}};

// The index of bare sequence `name` in kBareSequences, -1 when there is none.
constexpr int bare_index(std::string_view name) {
  // Compares by content, since a string_view is set against a C string, and takes the first match,
  // so a second entry with the same name could not be reached.
  for (size_t i = 0; i < std::size(kBareSequences); ++i)
    if (kBareSequences[i].name == name) return int(i);
  return -1;
}

// Routine names rows may give as conditions, and as actions beside the launch stubs.
// clang-format off
inline constexpr std::string_view kConditions[] = {
    "q_finish_state", "q_amicade", "q_grimtide", "q_finish_range", "q_mercy_given", "q_feralux_range",
    "q_feralux", "q_pit", "q_yes", "q_hp_64_feralux", "q_lp_64_grimtide", "q_lp_64_uncornered_grimtide",
    "q_lk_128_grimtide",
    "q_hk_64_grimtide", "q_block_run_grimtide", "q_block_run_finish", "q_room_96_grimtide", "q_amicade_160",
    "q_amicade_192", "q_amicade_208", "q_amicade_close", "q_hp_64", "q_finish_32_112", "q_finish_48_80",
    "q_finish_80_112", "q_finish_80_144", "q_finish_96_128", "q_finish_96_144", "q_finish_96_192",
    "q_finish_128_176", "q_finish_192_256", "q_finish_208_320", "q_finish_240_336", "q_finish_256_304",
    "q_finish_256_336", "q_finish_160_224", "q_feralux_72_88", "q_feralux_72_112", "q_feralux_88_120",
    "q_feralux_88_144", "q_feralux_96_128", "q_feralux_112_144", "q_feralux_144_176", "q_feralux_160_336",
    "q_finish_160_192_lk", "q_finish_160_224_room", "q_finish_208_320_block_run", "q_not_action_60c",
    "q_zap_64", "q_zap_64_block_40", "q_block_32", "q_block_32_hp_40", "q_zap_56", "q_morvzap2_128",
    "q_swat_gun_80", "q_flash_128", "q_away_block_lp_lk", "q_stick_away", "q_air_throw", "q_am_i_grisked",
    "q_is_he_grisked", "q_he_is_human", "q_net_80", "q_zap_128_not_shocked", "q_litening_112",
    "q_zap_56_airborne", "q_norb_80_ego_150", "q_yes_block_8", "q_tulvek_slam_128", "q_zophira_roll_32",
    "q_decoy_forward_80", "q_decoy_80", "q_block_32_not_60c", "q_no_hits", "q_block_48_not_509_600",
    "q_spear_96", "q_throw_fan_160", "q_orb_fast_96", "q_orb_slow_96", "q_hp_lp_exactly", "q_not_616",
    "q_hits_3_not_boss", "q_hv_decoy_256", "q_puddle_192", "q_no_net_proc", "q_no_ice_proc",
    "q_no_hits_not_62b", "q_spin_96", "q_hits_1_not_60c", "q_not_reeling", "q_lk_128_not_600",
    "q_no_zap_proc", "q_boss_toss", "q_amicade_stick_down", "q_amicade_run", "q_f_zophira", "q_f_tulvek",
    "q_f_oldhv", "q_mercy_req", "q_mercy_finish", "q_hp_64_feralux_112_160",
};
// clang-format on
inline constexpr std::string_view kActions[] = {
    "do_grimtide_1", "do_grimtide_2", "do_pit_grimtide", "do_feralux", "do_amicade",
    "do_tottlex",    "do_air_slam",   "do_om_backsnap",  "do_mercy",
};

// The three dispatchers: rows, and rows only their own code starts (no launch stub).
struct Dispatcher {
  std::string_view name;
  // The count, not the last row: row numbers run from 0 to one less, so do_stationary with 42
  // takes 0 to 41.
  int rows;
  // Filled up with -1, which cannot equal a row number that has passed the range test in
  // action_routine.
  std::array<int, 2> unused;
};
// The position in this array is the dispatcher number used by kNamedStubs, stub_name and
// is_stub_name, so entries must not be reordered. action_routine loops over three entries by a
// literal count; a fourth dispatcher needs both of those loops changed.
inline constexpr Dispatcher kDispatchers[] = {
    {"do_stationary", 42, {-1, -1}},
    {"do_body_propell", 45, {11, -1}},
    {"do_zap", 63, {29, 31}},
};
// Launch stubs with names of their own.
struct NamedStub {
  // An index into kDispatchers, 0 being do_stationary.
  int dispatcher;
  int row;
  std::string_view name;
};
// A name here replaces the numbered one instead of adding to it: for row 2 of do_stationary the
// stub is "do_axe_up", and "do_stationary_2" is then an unknown routine. The form with a space,
// "do_stationary 2", still works, because it is looked up by number and turned into the name.
inline constexpr NamedStub kNamedStubs[] = {
    {0, 1, "do_vae_scream"},      {0, 2, "do_axe_up"},      {0, 3, "do_fast_axe_up"},
    {0, 7, "do_quake"},           {0, 16, "do_hi_kick"},    {0, 17, "do_lo_kick"},
    {0, 18, "do_sweep_kick"},     {0, 19, "do_duck_punch"}, {0, 20, "do_duck_kickh"},
    {0, 21, "do_duck_kickl"},     {0, 22, "do_uppercut"},   {0, 23, "do_roundhouse"},
    {0, 40, "do_oldtavro_twirl"},
};
// Morph stubs: one a character id but the shape-shifter's own and 27's; four named.
inline constexpr int kShapeShifter = 12;
struct NamedMorph {
  int target;
  std::string_view name;
};
// As with the launch stubs, the name takes the place of the number: the morph to character 10 is
// "do_xm_2_tusk", and a row asking for "do_xm_2_10" is refused. Rows for the other targets use the
// number.
inline constexpr NamedMorph kNamedMorphs[] = {
    {1, "do_xm_2_quilla"}, {3, "do_xm_2_ind"}, {6, "do_xm_2_vae"}, {10, "do_xm_2_tusk"}};
constexpr bool has_morph_stub(int target) {
  // The range test lets callers pass any integer. action_routine asks this before it compares
  // names, so "do_xm_2_12" and "do_xm_2_27" are reported as unknown routines although they have
  // the form of a morph name.
  return target >= 0 && target < kCharacters && target != kShapeShifter && target != 27;
}

// The name of launch stub `row` of dispatcher `d` (an unnamed one reads "do_zap_17").
inline std::string stub_name(int d, int row) {
  // Names of their own come first, so the numbered form below is built just for rows that
  // kNamedStubs does not list. Neither argument is checked: `d` indexes kDispatchers directly, and
  // action_routine calls this after it has found the dispatcher and bounded the row.
  for (const NamedStub& s : kNamedStubs)
    if (s.dispatcher == d && s.row == row) return std::string(s.name);
  return std::string(kDispatchers[d].name) + "_" + std::to_string(row);
}
// Must give the same answer that is_morph_name tests for; change the two together. It does not ask
// has_morph_stub, so it returns a name even for a target that has no stub.
inline std::string morph_name(int target) {
  for (const NamedMorph& m : kNamedMorphs)
    if (m.target == target) return std::string(m.name);
  return "do_xm_2_" + std::to_string(target);
}

// The same comparisons without building the names: every row the game lays out at start-up
// looks its action up among all the stubs.
namespace detail {
// Whether `name` reads "<prefix>_<n>", n in decimal as std::to_string writes it.
inline bool is_numbered(std::string_view name, std::string_view prefix, int n) {
  // Room for the longest 32-bit int, "-2147483648", which is 11 characters. For that reason the
  // error code of to_chars is not looked at.
  char digits[12];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n);
  // to_chars writes no terminating zero, so the length has to come from the end pointer it
  // returns.
  const std::string_view number(digits, size_t(r.ptr - digits));
  // The exact length is tested first and carries the rest: it puts the index of the underscore
  // inside the name and keeps ends_with from accepting a longer number. "do_zap_17" has 6 + 1 + 2
  // characters and matches 17; "do_zap_117" ends in 17 too, but is one character too long.
  return name.size() == prefix.size() + 1 + number.size() && name.starts_with(prefix) &&
         name[prefix.size()] == '_' && name.ends_with(number);
}
}  // namespace detail
// True exactly when stub_name(d, row) would equal `name`. The return inside the loop is final:
// once a row has its own name, the numbered form is not tried, which keeps both functions in step.
inline bool is_stub_name(std::string_view name, int d, int row) {
  for (const NamedStub& s : kNamedStubs)
    if (s.dispatcher == d && s.row == row) return s.name == name;
  return detail::is_numbered(name, kDispatchers[d].name, row);
}
// The counterpart of morph_name, with the same rule that a named target answers to its name alone.
inline bool is_morph_name(std::string_view name, int target) {
  for (const NamedMorph& m : kNamedMorphs)
    if (m.target == target) return m.name == name;
  return detail::is_numbered(name, "do_xm_2", target);
}

// A row as laid out in game memory.
struct Laid {
  // Player 1's and player 2's bits for the same set of buttons. mask1 must not be zero, because a
  // zero word in that place is what closes a list.
  uint32_t mask1 = 0, mask2 = 0;
  uint16_t type = 0, window = 0;
  // Codes newest first, with zeros after the last one. lay_sequence writes just the codes it is
  // given, so the zeros set here are what ends a sequence shorter than six.
  std::array<int16_t, kSequenceMax> a{}, b{};
  // Owned strings and not views, because the action's name may be put together on the spot by
  // stub_name.
  std::string cond, action;  // routine names ("" = none)
};

// Where a row sits, for messages: "fighter 0, press HP, row 2".
inline std::string where(const Row& r, int row_in_list) {
  std::string_view sw = r.sw;
  // The test for empty comes before front(), which is undefined on an empty view: lists_of also
  // calls this to report a switch name it has just found to be no switch.
  const bool release = !sw.empty() && sw.front() == '^';
  if (release) sw.remove_prefix(1);
  // The row number counts from 0 within the list. For the list shared by all fighters the text
  // reads "every fighter, release RN, row 0", with the caret turned into the word "release".
  return (r.fighter == kAllFighters ? std::string("every fighter")
                                    : "fighter " + std::to_string(r.fighter)) +
         (release ? ", release " : ", press ") + std::string(sw) + ", row " +
         std::to_string(row_in_list);
}

// The position in kSwitchNames is the code, so "HP" gives 0 and "L" gives 8. A release such as
// "^HP" is not found here; callers take the caret off first.
inline int switch_code(std::string_view name) {
  for (size_t i = 0; i < kSwitchNames.size(); ++i)
    if (kSwitchNames[i] == name) return int(i);
  return -1;
}

namespace detail {
// The pieces are views into `text` and are good as long as it is; the callers here split string
// literals. An empty text gives no pieces at all, which lay_sequence and lay_row rely on to
// recognise a missing sequence or mask.
inline std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  // The loop ends when nothing is left, so a separator at the very end adds no empty piece, while
  // two in a row do: "U,,D" gives "U", "" and "D", and the empty one is then refused as no switch.
  while (!text.empty()) {
    size_t at = text.find(sep);
    // When no separator is left `at` is npos, and substr then takes the whole rest, so the last
    // piece needs no case of its own.
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return out;
}
// Takes a pointer range so that kConditions and kActions, which differ in length, can share one
// plain function.
inline bool known(std::string_view name, const std::string_view* begin,
                  const std::string_view* end) {
  for (const std::string_view* n = begin; n != end; ++n)
    if (*n == name) return true;
  return false;
}
}  // namespace detail

// The action's routine name, or "" with `problem` set.
inline std::string action_routine(std::string_view action, std::string& problem) {
  // A space tells the two forms apart: "do_zap 0" is a dispatcher and a row number, anything else
  // is a routine's own name. On success `problem` is left as it was, so the caller must pass it in
  // empty, as lay_row does.
  const size_t space = action.find(' ');
  if (space != std::string_view::npos) {
    const std::string_view disp = action.substr(0, space), num = action.substr(space + 1);
    for (int d = 0; d < 3; ++d) {
      if (kDispatchers[d].name != disp) continue;
      int row = 0;
      // An empty number would otherwise pass as row 0, and the limit of three characters keeps the
      // sum below from overflowing.
      if (num.empty() || num.size() > 3) row = -1;
      // -1 marks a bad number and sticks, since a negative row fails the test for each later
      // character as well. "17" goes 0, 1, 17; "1x7" goes 0, 1, -1, -1.
      for (char c : num) row = (c >= '0' && c <= '9' && row >= 0) ? row * 10 + (c - '0') : -1;
      // Bounds the row before it is used: "do_stationary 41" is the last one taken, and
      // "do_stationary 42" is reported as having no such row.
      if (row < 0 || row >= kDispatchers[d].rows) {
        problem = "action: " + std::string(disp) + " has no row '" + std::string(num) + "'";
        return "";
      }
      // These rows exist in the dispatcher but have no launch stub to resolve to, so they get a
      // message of their own: "do_body_propell 11" and "do_zap 29" and "do_zap 31".
      if (row == kDispatchers[d].unused[0] || row == kDispatchers[d].unused[1]) {
        problem =
            "action: " + std::string(action) + " is a row only its dispatcher's own code starts";
        return "";
      }
      // Both forms end in the same kind of name, so "do_zap 17" and "do_zap_17" lay out
      // identically.
      return stub_name(d, row);
    }
    // Reached when no dispatcher has the name before the space. A plain routine with an argument,
    // such as "do_mercy 1", ends here as well.
    problem = "action: unknown routine '" + std::string(action) + "'";
    return "";
  }
  // Tries the launch stubs of all three dispatchers. The comparison goes through is_stub_name so
  // that this search, repeated for each row laid out, builds no strings for the names that do not
  // match.
  for (int d = 0; d < 3; ++d)
    for (int row = 0; row < kDispatchers[d].rows; ++row)
      if (is_stub_name(action, d, row)) return std::string(action);
  for (int t = 0; t < kCharacters; ++t)
    if (has_morph_stub(t) && is_morph_name(action, t)) return std::string(action);
  // The plain routines, which belong neither to a dispatcher nor to a morph. A new one has to be
  // added to kActions before a row can use it.
  if (detail::known(action, std::begin(kActions), std::end(kActions))) return std::string(action);
  problem = "action: unknown routine '" + std::string(action) + "'";
  return "";
}

// Lays out a window and sequence (A as given, B mirrored); answers "" or what is wrong.
inline std::string lay_sequence(int window, const char* seq, Laid& out) {
  // Narrows without a check; lay_row has already refused values that do not fit 16 bits, and any
  // other caller has to make sure of that itself.
  out.window = uint16_t(window);
  std::vector<std::string_view> codes = detail::split(seq, ',');
  // The two are tied both ways. A row such as fighter 17's release of high punch, with window 0
  // and no codes, starts on its switch, mask and condition alone.
  if (window == 0 && !codes.empty()) return "sequence: given with window 0, where it is never read";
  if (window != 0 && codes.empty()) return "sequence: empty with a window";
  // Has to come before the loop, which writes out.a and out.b by position and would run past their
  // six entries.
  if (codes.size() > size_t(kSequenceMax)) return "sequence: more than six codes";
  // -1 until the first code is seen, then 0 for buttons or 1 for the stick; later codes must be of
  // the same kind.
  int kind = -1;
  for (size_t i = 0; i < codes.size(); ++i) {
    const int code = switch_code(codes[i]);
    if (code < 0) return "sequence: '" + std::string(codes[i]) + "' is no switch";
    // Unused places in the arrays are zero, so a high punch could not be told from the end. It
    // follows that a row started by pressing HP can have a stick sequence or none, since
    // pattern_problem wants a button sequence to begin with its trigger.
    if (code == 0) return "sequence: code 0 (HP) would end the sequence";
    const int k = code >= kFirstStickCode ? 1 : 0;
    if (kind >= 0 && k != kind) return "sequence: button and stick codes mixed";
    kind = k;
    // Left (8) and right (9) change places; up, down and the buttons are the same from either
    // side. "R,L,L" is laid out as 9,8,8,0,0,0 in A and 8,9,9,0,0,0 in B.
    const int mirrored = code == 8 ? 9 : code == 9 ? 8 : code;
    out.a[i] = int16_t(code);
    out.b[i] = int16_t(mirrored);
  }
  return "";
}

// Lays out one row; answers "" or what is wrong (without the row's place).
inline std::string lay_row(const Row& r, Laid& out) {
  // Clears whatever an earlier use left behind: masks are built by OR-ing and sequences overwrite
  // just their own length, so old bits or codes would otherwise survive. When the answer is not
  // empty, `out` may be half filled and should not be used.
  out = Laid{};
  // Masks: player 1's bits from the names, player 2's the same buttons at his positions.
  for (std::string_view b : detail::split(r.mask, '+')) {
    const int code = switch_code(b);
    // Refuses unknown names and stick directions before the code is used as an index into the two
    // six-entry bit tables.
    if (code < 0 || code >= kFirstStickCode)
      return "mask: '" + std::string(b) + "' is not one of the player's six buttons";
    out.mask1 |= kButtonBit1[size_t(code)];
    out.mask2 |= kButtonBit2[size_t(code)];
  }
  // Reached by an empty mask, which splits into no pieces and so meets no complaint in the loop.
  if (out.mask1 == 0) return "mask: no button (a zero mask would end the list)";
  if (r.type < 0 || r.type > kMaxType) return "type: " + std::to_string(r.type) + " is above 7";
  // Tested here because lay_sequence casts the window to 16 bits: 65552 would turn into 16 there
  // and look like a valid window.
  if (r.window < 0 || r.window > 0xFFFF)
    return "window: " + std::to_string(r.window) + " does not fit 16 bits";
  out.type = uint16_t(r.type);
  if (std::string p = lay_sequence(r.window, r.seq, out); !p.empty()) return p;
  out.cond = r.cond;
  // No condition is allowed and skips the lookup; any name that is given must stand in
  // kConditions, spelled exactly so.
  if (!out.cond.empty() && !detail::known(out.cond, std::begin(kConditions), std::end(kConditions)))
    return "condition: unknown routine '" + out.cond + "'";
  std::string problem;
  out.action = action_routine(r.action, problem);
  // Still empty when action_routine succeeded, and so doubles as the answer for success.
  return problem;
}

// The patterns every row follows beyond its own fields, by the switch that starts it: a window
// of 16 to 64 ticks; the trigger button in the mask; a sequence that can match at all, that is,
// a button sequence of a press starting with that press, a stick sequence of a stick press with
// that direction (either side).
inline std::string pattern_problem(const Row& r, const Laid& laid) {
  // Expects a row that lay_row has accepted and a switch that is known to be valid: front() needs
  // at least one character, and a trigger of -1 would index the button table. lists_of checks the
  // switch of the whole list before it gets here.
  std::string_view sw = r.sw;
  const bool release = sw.front() == '^';
  if (release) sw.remove_prefix(1);
  const int trigger = switch_code(sw);
  // Window 0 means no sequence and is exempt; 16 and 64 themselves are allowed.
  if (laid.window != 0 && (laid.window < 16 || laid.window > 64))
    return "window: " + std::to_string(laid.window) + " is outside 16..64";
  // Holds for releases too, so "^HP" rows list HP in their mask. Stick triggers have no mask bit,
  // and the comparison in front keeps their codes, 6 to 9, from indexing the six-entry table.
  if (trigger < kFirstStickCode && !(laid.mask1 & kButtonBit1[size_t(trigger)]))
    return "mask: the button that starts the row is not in it";
  // The rules below compare the newest code with the press that starts the row, and a release is
  // no such press: fighter 0's "^HP" with "BL,BL,BL" is fine.
  if (laid.window == 0 || release) return "";
  // Not zero at this point, since a window without codes has been refused by lay_sequence.
  const int first = laid.a[0];
  const bool stick_seq = first >= kFirstStickCode, stick_trigger = trigger >= kFirstStickCode;
  // Applies when trigger and sequence are both buttons: "HK,BL,LP" fits a press of HK, but "BL,LP"
  // there could not match. A button press with a stick sequence, the commonest kind of row, is
  // under neither of these two rules.
  if (!stick_seq && !stick_trigger && first != trigger)
    return "sequence: a button sequence must start with the press that starts the row";
  // The mirror counts as well, because the row serves both sides: fighter 33's list for left holds
  // "R,L,L", whose A starts with right and whose B starts with left.
  if (stick_seq && stick_trigger && first != trigger && laid.b[0] != trigger)
    return "sequence: a stick sequence must start with the direction that starts the row";
  return "";
}

// Whether `earlier` matches whenever `later` does, so that `later` could never start: it has
// no sequence (or the start of the later one with at least its window), permits every button
// the later one does, and asks nothing the later one does not.
inline bool always_beats(const Laid& earlier, const Laid& later) {
  // Bits in `later` that `earlier` lacks mean there is a way of holding the buttons that just the
  // later row allows. That is why fighter 10's "HK" row can stand above his "HK+BL+RN" row.
  // Testing mask1 is enough, as mask2 is built from the same buttons.
  if ((later.mask1 & ~earlier.mask1) != 0) return false;
  // An empty condition and q_yes count as asking nothing. Otherwise the names must be equal; no
  // attempt is made to tell whether one condition implies another. Fighter 14's two block rows
  // with "R,R,D" pass because q_feralux_160_336 and q_air_throw differ.
  if (!earlier.cond.empty() && earlier.cond != "q_yes" && earlier.cond != later.cond) return false;
  // With mask and condition already covered, a row without a sequence leaves the later one no
  // chance, whatever inputs that one asks for.
  if (earlier.window == 0) return true;
  // Here `earlier` does need a sequence. A later row without one, or with more time for its
  // inputs, can still match where the earlier one fails.
  if (later.window == 0 || earlier.window < later.window) return false;
  // Codes run newest first, so the start of the array holds the latest inputs: an earlier "R,D" in
  // 24 ticks covers a later "R,D,L" in 24, but not "D,R,L". The loop ends at the earlier row's
  // first zero or at six codes. B needs no comparison, being derived from A.
  for (int k = 0; k < kSequenceMax && earlier.a[size_t(k)] != 0; ++k)
    if (earlier.a[size_t(k)] != later.a[size_t(k)]) return false;
  return true;
}

// A list: its fighter and switch, and where its rows start in kRows.
struct List {
  int fighter;
  // Keeps the caret of a release, so "HP" and "^HP" are two different lists. It is a view into the
  // row's own text.
  std::string_view sw;
  // `rows` leaves out the closing line, which therefore sits at index first + rows.
  size_t first, rows;
};

// The lists of `rows` in order, or the first problem ("fighter 0, press HP, row 2: ...").
template <size_t N>
std::string lists_of(const Row (&rows)[N], std::vector<List>& out) {
  // Starts from empty, so the same vector can be used again. After a problem it holds the lists
  // that were completed before it, and the returned text is the sign not to use them.
  out.clear();
  size_t i = 0;
  while (i < N) {
    const Row& head = rows[i];
    // The id for all fighters is let through first, being negative. The table names fighters up to
    // 36, so kCharacters has to be at least 37 for it to pass.
    if (head.fighter != kAllFighters && (head.fighter < 0 || head.fighter >= kCharacters))
      return where(head, 0) + ": no such fighter";
    std::string_view sw = head.sw;
    if (!sw.empty() && sw.front() == '^') sw.remove_prefix(1);
    const int code = switch_code(sw);
    // Checked once for the list, as each of its rows must repeat the same switch; pattern_problem
    // depends on this having been done.
    if (code < 0) return where(head, 0) + ": '" + std::string(head.sw) + "' is no switch";
    if (std::string_view(head.sw).front() == '^' && code >= kFirstStickCode)
      return where(head, 0) + ": stick releases lead to no handler";
    // The rows of one fighter and switch must stand together under a single "end" line. A second
    // group for the same pair is refused here and not joined to the first.
    for (const List& l : out)
      if (l.fighter == head.fighter && l.sw == head.sw)
        return where(head, 0) + ": the list is given twice";
    size_t n = 0;
    // Kept so that each new row can be compared with those above it without laying them out again.
    // Its size equals `n` at the top of each pass.
    std::vector<Laid> laid_rows;  // the list's rows so far, laid once each
    for (;; ++n) {
      // The bounds check for the row read just below: it catches a last list that runs off the
      // table without being closed.
      if (i + n == N) return where(head, int(n)) + ": the list has no \"end\" line";
      const Row& r = rows[i + n];
      // A change of fighter or switch before the closing line means that line was forgotten.
      // Because this comes before the test for "end", the closing line itself must also carry the
      // list's fighter and switch.
      if (r.fighter != head.fighter || std::string_view(r.sw) != head.sw)
        return where(head, int(n)) + ": the list has no \"end\" line";
      // Has to come before lay_row, which would take "end" for a button name and refuse it.
      if (std::string_view(r.mask) == "end") break;
      Laid laid;
      if (std::string p = lay_row(r, laid); !p.empty()) return where(r, int(n)) + ": " + p;
      // Runs after lay_row because it reads the laid masks and codes, not the text.
      if (std::string p = pattern_problem(r, laid); !p.empty()) return where(r, int(n)) + ": " + p;
      // Every earlier row is tried, not just the one above, since a general row anywhere higher up
      // in the list can hide this one.
      for (size_t k = 0; k < n; ++k)
        if (always_beats(laid_rows[k], laid))
          return where(r, int(n)) + ": row " + std::to_string(k) +
                 " of the list always wins before it";
      laid_rows.push_back(std::move(laid));
    }
    out.push_back({head.fighter, head.sw, i, n});
    // Steps over the rows and their closing line. Fighter 0's first list has i = 0 and n = 2, so
    // the next one starts at 3. A list with nothing but its closing line is accepted, with 0 rows.
    i += n + 1;
  }
  return "";
}

// Bytes of the laid-out lists: the rows, and a zero word after each list.
template <size_t N>
constexpr uint32_t laid_bytes(const Row (&rows)[N]) {
  // Does no checking of its own and counts each line as it stands. Fighter 0's high-punch list
  // takes 2 * 44 + 4 = 92 bytes; the 4 are the zero word that the game reads where the next row's
  // mask would be. Being constexpr, it can size the area at compile time.
  uint32_t bytes = 0;
  for (const Row& r : rows) bytes += std::string_view(r.mask) == "end" ? 4 : kRowBytes;
  return bytes;
}

}  // namespace vz::content::moves
