/*
 * Defines the shared game variables as named cells of the static image. Where memory order
 * matters, a definition names the cell before it as its last argument, which chains the cells one
 * behind another; the others stand alone. One chain holds the plane speeds and then the plane
 * positions, another the two player blocks. Code elsewhere walks these chains by address, so
 * inserting, removing, resizing or reordering a cell breaks it.
 */
#include "game/data/vars.h"

namespace vz {

// Head of a chain of 18 four-byte cells. The camera's set_speeds writes nine words from this
// address in one run, so the order down to scrollx is fixed.
const GameVar<i32> scrollx8{"scrollx8"};
const GameVar<i32> scrollx7{"scrollx7", 0, &scrollx8};
const GameVar<i32> scrollx6{"scrollx6", 0, &scrollx7};
const GameVar<i32> scrollx5{"scrollx5", 0, &scrollx6};
const GameVar<i32> scrollx4{"scrollx4", 0, &scrollx5};
const GameVar<i32> scrollx3{"scrollx3", 0, &scrollx4};
const GameVar<i32> scrollx2{"scrollx2", 0, &scrollx3};
const GameVar<i32> scrollx1{"scrollx1", 0, &scrollx2};
const GameVar<i32> scrollx{"scrollx", 0, &scrollx1};
// Follows scrollx directly, so a plane's position lies 36 bytes (nine cells) after its speed.
const GameVar<i32> worldtlx8{"worldtlx8", 0, &scrollx};
const GameVar<i32> worldtlx7{"worldtlx7", 0, &worldtlx8};
const GameVar<i32> worldtlx6{"worldtlx6", 0, &worldtlx7};
const GameVar<i32> worldtlx5{"worldtlx5", 0, &worldtlx6};
const GameVar<i32> worldtlx4{"worldtlx4", 0, &worldtlx5};
const GameVar<i32> worldtlx3{"worldtlx3", 0, &worldtlx4};
const GameVar<i32> worldtlx2{"worldtlx2", 0, &worldtlx3};
const GameVar<i32> worldtlx1{"worldtlx1", 0, &worldtlx2};
const GameVar<i32> worldtlx{"worldtlx", 0, &worldtlx1};
// The vertical cells are outside the chain and are reached by name.
const GameVar<i32> worldtly{"worldtly"};
const GameVar<i32> scrolly{"scrolly"};
const GameVar<i32> worldtly_t{"worldtly_t"};

// Planes count down in memory: n = 8 gives offset 0, n = 1 gives 28 and the main view, n = 0,
// gives 32. An n above 8 would wrap the unsigned subtraction, so callers must stay within 0 to 8.
u32 worldtlx_addr(u32 n) { return worldtlx8.addr() + 4 * (8 - n); }
u32 scrollx_addr(u32 n) { return scrollx8.addr() + 4 * (8 - n); }

const GameVar<u32> scrntl{"scrntl"};
const GameVar<u32> scrnlr{"scrnlr"};
const GameVar<u32> scrntl2{"scrntl2"};
const GameVar<u32> scrnlr2{"scrnlr2"};

const GameVar<i16> left_edge{"left_edge"};
const GameVar<i16> right_edge{"right_edge"};
const GameVar<i16> ground_y{"ground_y"};
const GameVar<i16> ceiling_y{"ceiling_y"};

// Player 1's block, then player 2's right behind it, in PlayerBlock's order.
const GameVar<i16> p1_state{"p1_state", 0};
// Two filler bytes that bring p1_shape to offset 4, where PlayerBlock has it.
const GameArray<u8, 2> p1_state_slot{"p1_state_slot", {}, &p1_state};
const GameVar<u32> p1_shape{"p1_shape", 0, &p1_state_slot};
const GameVar<u32> p1_obj{"p1_obj", 0, &p1_shape};
const GameVar<u32> p1_button{"p1_button", 0, &p1_obj};
const GameVar<u32> p1_proc{"p1_proc", 0, &p1_button};
const GameVar<i16> p1_char{"p1_char", 0, &p1_proc};
// Sits at offset 22, right behind the 2-byte p1_char; PlayerBlock is packed so that its xvel falls
// on the same unaligned place.
const GameVar<i32> p1_xvel{"p1_xvel", 0, &p1_char};
const GameVar<i16> p1_bar{"p1_bar", 0, &p1_xvel};
const GameVar<i16> p1_turbo{"p1_turbo", 0, &p1_bar};
const GameVar<i16> p1_perfect{"p1_perfect", 0, &p1_turbo};
const GameVar<i16> p1_matchw{"p1_matchw", 0, &p1_perfect};
const GameVar<u32> p1_map{"p1_map", 0, &p1_matchw};
const GameVar<i16> p1_dont_raise{"p1_dont_raise", 0, &p1_map};
const QueueCell p1_bcq{"p1_bcq", {}, &p1_dont_raise};
const QueueCell p1_jcq{"p1_jcq", {}, &p1_bcq};
const QueueCell p1_boq{"p1_boq", {}, &p1_jcq};
const QueueCell p1_joq{"p1_joq", {}, &p1_boq};
// Chained to player 1's last queue, so this block starts 376 bytes after p1_state, the size of
// PlayerBlock.
const GameVar<i16> p2_state{"p2_state", 0, &p1_joq};
const GameArray<u8, 2> p2_state_slot{"p2_state_slot", {}, &p2_state};
const GameVar<u32> p2_shape{"p2_shape", 0, &p2_state_slot};
const GameVar<u32> p2_obj{"p2_obj", 0, &p2_shape};
const GameVar<u32> p2_button{"p2_button", 0, &p2_obj};
const GameVar<u32> p2_proc{"p2_proc", 0, &p2_button};
const GameVar<i16> p2_char{"p2_char", 0, &p2_proc};
const GameVar<i32> p2_xvel{"p2_xvel", 0, &p2_char};
const GameVar<i16> p2_bar{"p2_bar", 0, &p2_xvel};
const GameVar<i16> p2_turbo{"p2_turbo", 0, &p2_bar};
const GameVar<i16> p2_perfect{"p2_perfect", 0, &p2_turbo};
const GameVar<i16> p2_matchw{"p2_matchw", 0, &p2_perfect};
const GameVar<u32> p2_map{"p2_map", 0, &p2_matchw};
const GameVar<i16> p2_dont_raise{"p2_dont_raise", 0, &p2_map};
const QueueCell p2_bcq{"p2_bcq", {}, &p2_dont_raise};
const QueueCell p2_jcq{"p2_jcq", {}, &p2_bcq};
const QueueCell p2_boq{"p2_boq", {}, &p2_jcq};
const QueueCell p2_joq{"p2_joq", {}, &p2_boq};

// The lowest bit of i alone decides, so 2 means player 1 again. The record overlays the cells
// above, so writing through it changes p1_obj and the rest.
PlayerBlock& player_block(u32 i) {
  return view<PlayerBlock>(i & 1 ? p2_state.addr() : p1_state.addr());
}

const GameVar<i16> p1_shadadj{"p1_shadadj"}, p2_shadadj{"p2_shadadj"};
const GameArray<u8, kPlayerRamBytes> p1_ram{"p1_ram"}, p2_ram{"p2_ram"};
const GameVar<u32> p3_obj{"p3_obj"}, p4_obj{"p4_obj"};
const GameVar<u32> p3_proc{"p3_proc"}, p4_proc{"p4_proc"};

const GameVar<i16> gstate{"gstate"};
const GameVar<i16> curback{"curback"};
const GameVar<i16> f_agg_delay{"f_agg_delay"};

const GameVar<i16> f_novel{"f_novel"};
const GameVar<i16> f_inchoose{"f_inchoose"};
const GameVar<i16> f_auto_erase{"f_auto_erase"};
const GameVar<i16> f_shadows{"f_shadows"};
const GameVar<i16> f_only_t{"f_only_t"};
const GameVar<i16> f_doscore{"f_doscore"};
const GameVar<i16> noflip{"noflip"};
const GameVar<i16> BGND_BRIGHTNESS{"BGND_BRIGHTNESS"};
const GameVar<i16> skew_y{"skew_y"};
const GameVar<i16> skew_stack{"skew_stack"};
const GameVar<u32> skew_sag{"skew_sag"};
const GameVar<u32> skew_constpal{"skew_constpal"};
const GameVar<u32> call_every_tick{"call_every_tick"};

const GameVar<u16> coll_boxes_on{"coll_boxes_on"};
const GameArray<i16, 4> p1_lb{"p1_lb"};
const GameArray<i16, 4> p2_lb{"p2_lb"};
const GameArray<i16, 4> p1_vlb{"p1_vlb"};
const GameArray<i16, 4> p2_vlb{"p2_vlb"};

}  // namespace vz
