// What the kernel and the frame loop use of the front end: the attract-mode routine and its
// timings, the start-button check, the winning-streak table's test and the fighter-select tables
// that the option reset restores. They sit below frontend/, so the declarations meet here.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kAttractProcId = 0x11;

// Attract mode's story crawl loads in game state 0, where no start press counts: buttons still
// held from a restart do not start a game at once.
constexpr u32 kAmodeLoadTicks = 45;
// Its demonstration fight: a row of the pairs (player 1, player 2), shown this long.
constexpr u32 kDemoPairs = 28;
constexpr u32 kAmodeDemoTicks = 768;

// Attract mode: the body of the process (id 0x11) that every start and restart begins with.
VZ_DECLARE(amode);
// Set by tests of other parts of the game: attract mode then only enters its state and idles,
// so that what they watch is theirs alone. Never set in the program.
inline bool amode_idle = false;
// Plain call, rA13 = the active-list head: starts the start-button process of every player
// who pressed Start and is not yet playing.
VZ_DECLARE(check_start_buttons);
// The winning-streak table's checksum test: a damaged table gets the factory rows.
void check_hstd_cmos();

// Fighter-select tables and their defaults; the hidden-fighter box states.
extern const GameArray<i16, 32> box2ochar_table;
extern const GameArray<i16, 32> box2ochar_table_org;
extern const GameArray<u32, 96> face_table;
extern const GameArray<u32, 96> face_table_org;
extern const GameVar<i16> tavro_box_state;
extern const GameVar<i16> vey_box_state;
extern const GameVar<i16> morv_box_state;
extern const GameVar<i16> zorr_box_state;

}  // namespace vz
