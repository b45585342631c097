// The common layer over the object and process pools that every screen and move builds on:
// object makers, flag setters, placing and drawing order, whole-list operations, processes by
// id, immunity from mass kills, the display switches and the collision-box debug display.
// Arguments and results are in the registers; every routine leaves the others alone.
//
// Makers answer the new object in rA8 with rZ = 0. When the pool is empty they answer rA8 = 0
// and rZ = 1 and the caller skips the piece; object_setup and gbo_dmawnz are for records the
// caller cannot do without, and stop with a lock-up report instead (obj_required() does the
// same for the other makers). A frame reference into an empty slot makes a blank object: the
// fields a header would give stay 0.
#pragma once

#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "host/machine/code.h"
#include "host/machine/regs.h"

namespace vz {

// Process ids fixed by this layer.
constexpr u16 kMultiKeeperId = 0x109;
constexpr u16 kFxId = 0x100;
constexpr u16 kCollBoxMarkerId = 0x28;
constexpr u16 kImmuneBit = 0x8000;
constexpr i16 kKeeperSleep = 4096;

// Lock-up codes of the "VZ LOCK - %d" report raised here.
constexpr u32 kVzLockNoObject = 3, kVzLockNoProcess = 4, kVzLockPoolBlock = 5, kVzLockPoolSetup = 6;

// Depths around the two fighters (79 and 80).
constexpr i32 kFrontOfFighters = 81, kBehindFighters = 78;

// True when `addr` is a record of the process pool / one on the active list.
bool is_process(u32 addr);
bool is_active_process(u32 addr);
// The running process's record when rA13 is one, else 0 (the frame loop runs with the list head).
u32 current_process();

extern const GameArray<u16, 7> solid_object_img;  // a 14-byte pseudo frame header

// Makers.
void object_setup();    // rA7 take palette, rA5 header -> rA8 (empty pool: VZ LOCK 6)
void get_single_obj();  // rA5 header, rB0 frame word -> rA8, rZ
void gso_dmawnz();      // rA5 frame reference (0: blank) -> rA8, rZ; draw mode 2
inline u32 gso_dmawnz(u32 frame) {
  rA5 = frame;
  gso_dmawnz();
  return rA8;
}
// gso_dmawnz's object for `frame` (0: the pool is empty), rA5 and rA8 kept.
u32 new_frame_object(u32 frame);
void gso_dmawnz_np();
void gso_dmawnz_ns();    // ... then no-scroll
void gso_dmawnz_coor();  // ... then placed at rA4 (packed y:x)
void gso_dmawnz_ns_coor();
void gso_dmacnz();         // rA5 header, rB0 -> rA8, rZ; draw mode 8
void gbo_dmawnz();         // rA5 frame reference -> rA8, oshape not set (empty pool: VZ LOCK 5)
void make_solid_object();  // rA0 colour, rA3 packed h:w -> rA8, rZ
void get_multi_obj();      // rA5 frame reference, rA7 take palette -> rA8, rZ
inline void make_solid_object(u32 colour, u32 size) {
  rA0 = colour;
  rA3 = size;
  make_solid_object();
}
inline void get_multi_obj(u32 frame, u32 take_palette) {
  rA5 = frame;
  rA7 = take_palette;
  get_multi_obj();
}
void gmo_proc();  // rA9 script -> rA8 object, rA0 keeper process (or 0), rZ
inline u32 gmo_proc(u32 script) {
  rA9 = script;
  gmo_proc();
  return rA8;
}
void kmo_proc();  // rA2 multipart object: kill its keeper, delete it from objlst
inline void kmo_proc(u32 o) {
  rA2 = o;
  kmo_proc();
}
VZ_DECLARE(multi_dummy_proc);
VZ_DECLARE_WAKE(a_multi_dummy_wake);  // where a keeper sleeps
void set_dma_mode_2();                // rA8: draw mode 2 and the maker bit
// After a maker, for callers that must have the record: an empty answer is VZ LOCK 6.
void obj_required();

// Flag setters on rA8 (rA8 = 0: nothing).
void set_noscroll();
void clear_noscroll();
void set_no_block();
void set_noflip();
void clear_noflip();
void set_shadow_bit();
void clear_shadow_bit();
void set_inviso();  // also clears the shadow bit
inline void set_inviso(u32 o) {
  rA8 = o;
  set_inviso();
}
void clear_inviso();
void set_ignore_y();
void clear_ignore_y();
void set_nocol();
void clear_nocol();
void set_bank_bit();
void clear_bank_bit();
void set_noedge();
void clear_noedge();
void set_half_damage();
void set_quarter_damage();
void set_screen_rel();
void set_his_noedge();  // on the opponent's object of the running process
void no_edge_both_players();
void slave_inviso();  // on the running process's slave object
void slave_viso();
void olist_noscroll();  // rA0 = list head cell: every object of it

// Placement and drawing order.
void set_xy_coordinates();  // rA8, rA4 packed y:x
void center_about_x();      // rA8, rA0
void center_obj_x();        // rA8; rA0 := 159
void world_a5();
void screen_a5();
void get_screen_coordinates();  // rA5 -> rA0, rA1
void set_all_worldtlx();        // rA0
inline void set_all_worldtlx(u32 x) {
  rA0 = x;
  set_all_worldtlx();
}
void a8_front_plus_1();
void a5_front_plus_1();
void a8_back_minus_1();
void a5_back_minus_1();
void slave_in_front();

// Lists.
void insobja8();
inline void insobja8(u32 o) {
  rA8 = o;
  insobja8();
}
void insobj2a8();
void delobjp();
inline void delobjp(u32 o) {
  rA0 = o;
  delobjp();
}
void delobjp2();
void kill_ocp();              // rA0 id, rA1 mask: from objlst, objlst2, objlst3
void dallobj();               // rA0 id, exact
void remove_objects(u32 id);  // rA0 = id; dallobj()
void delolist();              // rA2 head cell
void delete_list(u32 head);   // rA2 = head; delolist()
void move_object_list();      // rA0 list appended to rA1 list
inline void move_object_list(u32 from, u32 onto) {
  rA0 = from;
  rA1 = onto;
  move_object_list();
}
void copy_obj();         // rA8 source, rA0 copy
void change_oid_list();  // rA0 head cell, rA1 old id, rA2 new id
inline void change_oid_list(u32 head, u32 old_id, u32 new_id) {
  rA0 = head, rA1 = old_id, rA2 = new_id;
  change_oid_list();
}
void color_oid();  // rA1 id, rA5 palette, objlst2
inline void color_oid(u32 id, u32 palette) {
  rA1 = id;
  rA5 = palette;
  color_oid();
}
void delete_slave();
void delete_slave_no_proc();
void q_objs_active();  // rA8 -> rC
void bogus_dlist();
void zero_table_o_words();  // rA1 = 0-terminated address list
void zero_table_o_longs();
void clear_ram();  // rA0 address, rA1 count of 16-bit words
void exobj_er();   // rA0 id: existobj exact, missing: VZ LOCK 3

// Processes.
void fastxfer();  // rA0 process, rA7 address
inline void fastxfer(u32 process, u32 at) {
  rA0 = process;
  rA7 = at;
  fastxfer();
}
void transfer_process(u32 process, u32 at);  // rA0 = process; rA7 = at; fastxfer()
void dallprc();                              // rA0 id
inline void dallprc(u32 id) {
  rA0 = id;
  dallprc();
}
void kill_processes(u32 id);  // rA0 = id; dallprc()
void create_and_kill();       // rA0 id, rA7 start -> rA0 process
inline void create_and_kill(u32 id, u32 at) {
  rA0 = id;
  rA7 = at;
  create_and_kill();
}
void create_if_gone();  // rA0 id, rA7 start -> rC (1 = started)
void exprc();           // rA0 id -> rA0, rZ
inline void exprc(u32 id) {
  rA0 = id;
  exprc();
}
void exprc_er();  // rA0 id: missing: VZ LOCK 4
void murder();
void murder_myoinit();
void murder_myoinit_score();
void immune_a0();
void unimmune_a0();
void immune_pid();  // rA2 id
void unimmune_pid();
void immune_mpp();
void unimmune_mpp();
void killfx();

// Display switches.
void display_on();
void display_off();
void show_scores();
void dont_show_scores();
VZ_DECLARE(freeze_2_pages);  // entered with jsrp
inline void sync_wait_dma_q() {}
inline void page_0_setup_no_init() {}
inline void page_0_setup() {}
inline void view_page_0() {}
inline void view_page_1() {}
inline void grab_screen() {}

// Collision-box debug display (does nothing unless coll_boxes_on is set).
void victim_box_p1();
void victim_box_p2();
void attack_box_p1();
void attack_box_p2();
VZ_DECLARE(coll_box_marker);
constexpr u32 kCollMarkerImage = 0xC0001518;

}  // namespace vz
