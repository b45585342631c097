// Background planes: up to eight planes, each showing one block module (a list of image blocks
// sorted by x). Only the blocks near a plane's window have display objects; the background
// process (id 7) prunes and refills the planes' lists every 4 ticks around the moving cameras.
// Also the arena module records' builder and the floor set-up.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr u32 kMaxBlocks = 400;  // blocks of one block module (one presence byte each)
constexpr i16 kBackgroundProcId = 7;

// Plane slots: 0 or 1 not in use, the address of a plane entry, or dumbgnd (the end marker).
extern const GameVar<u32> bak1mods, bak2mods, bak3mods, bak4mods, bak5mods, bak6mods, bak7mods,
    bak8mods;
// Presence bytes, one per block of the plane's module: 0x80 set while the block has an object.
extern const GameArray<u8, kMaxBlocks> bak1bits, bak2bits, bak3bits, bak4bits, bak5bits, bak6bits,
    bak7bits, bak8bits;
extern const GameArray<u32, 2> dumbgnd;
extern const GameVar<u32> scrtab;  // the arena's scroll rates row
u32 bakmods_addr(u32 n);           // slot cell of plane n (1..8)
u32 bakbits_addr(u32 n);           // presence array of plane n (1..8)

// Block module (10 bytes) and block (10 bytes), as laid out in game memory.
constexpr u32 kModuleSize = 10, kBlockSize = 10, kPlaneEntrySize = 8;

// rA11 arena number: builds table_o_mods' record and starts vzbackground as process 7;
// answers rA11 = the record.
void do_a11_background();
VZ_DECLARE(vzbackground);     // process: multi_plane every rA10 ticks (4)
void multi_plane();           // rebuilds every plane in use for the current cameras
void init_bakmods();          // rA0 record: lists and slots emptied, then init_bakmods_partial
inline void init_bakmods(u32 record) {
  rA0 = record;
  init_bakmods();
}
void init_bakmods_partial();  // rA0 record: presence cleared, the record applied
// rA0 = record; init_bakmods(); multi_plane(): the planes of a screen's record built at once.
void set_up_planes(u32 record);
// The host's background `n` loaded (rA2 = n; LoadBackground).
void load_background(u32 n);
// rA0 plane entry, rA3 packed window origin (y high, x low), rA7 presence array, rA8 list head
// cell; preserves every register. rC 1 when the pool ran out.
void bgnd_ud1();
void bakclr();            // object initialisation: no planes, cameras at 0, no scrolling
void setup_floor_info();  // rA0 address of the record's non-zero floor word

}  // namespace vz
