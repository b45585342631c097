/*
 * Makes, flags, places, lists and deletes display objects for callers that pass everything in
 * machine registers. Most makers go through take_for, which takes a pool record, leaves it in rA8
 * and answers in rZ; the frame fields and draw mode are filled in afterwards. The flag and
 * placement routines that work on rA8 do nothing when it is 0, so they can follow a maker directly
 * even if the pool was empty. A record is drawn from a list, and insobja8 and insobj2a8 link it
 * into one by depth, so its depth should be set before that call.
 */
#include "game/kernel/objutil.h"
#include "game/kernel/proc_data.h"

#include <cstring>

#include "game/data/vars.h"
#include "game/kernel/frames.h"
#include "game/kernel/lockup.h"
#include "host/machine/regs.h"

namespace vz {

const GameArray<u16, 7> solid_object_img{"solid_object_img", [](u32 a) { wr32(a, 0xA5A5A5A5); }};

// The subtraction is unsigned, so an address below the pool wraps to a huge offset and fails the
// range test. The remainder test rejects addresses inside a record.
bool is_process(u32 addr) {
  u32 off = addr - prcstr.addr();
  return off < kProcSize * kProcCount && off % kProcSize == 0;
}

// The pool test comes first, so a stray value is refused without walking the list. A record that
// is in the pool but not linked from active also answers false.
bool is_active_process(u32 addr) {
  if (!is_process(addr)) return false;
  for (u32 p = active.get(); p; p = proc(p).plink)
    if (p == addr) return true;
  return false;
}

u32 current_process() { return is_process(rA13) ? rA13 : 0; }

namespace {

[[noreturn]] void vzlock(u32 code) {
  rB0 = code;
  report_vzlock();
}

// Takes a cleared record into rA8 (rZ answers), with the header's palette when asked (the
// object the caller held in rA8 is the one in hand for frame_palette).
bool take_for(u32 hdr, bool palette) {
  const u32 held = rA8;
  u32 o = obj_take();
  rA8 = o;
  rZ = o ? 0 : 1;
  if (!o) return false;
  // A reference that leads to no header leaves opal as obj_take cleared it.
  if (palette && is_header(hdr)) obj(o).opal = frame_palette(hdr, 0, held);
  obj(o).ozval = 0;
  return true;
}

void fill_single(u32 hdr, u32 frame) {
  DispObj& o = obj(rA8);
  o.oshape = frame;
  if (is_header(hdr)) take_header(o, hdr);
}

void draw_mode(u32 mode) {
  DispObj& o = obj(rA8);
  // The old mode bits are removed before the new ones go in, so a second call replaces the mode
  // instead of mixing the two; other flags survive.
  o.oflags = static_cast<i16>((static_cast<u16>(o.oflags) & ~kDrawModeMask) | mode | kMadeByMaker);
}

// Clearing happens before setting, so a bit named in both masks ends up set.
void change_flags2(u32 o, u32 set, u32 clear) {
  if (!o) return;
  DispObj& d = obj(o);
  d.oflags2 = (d.oflags2 & ~clear) | set;
}

u32 slave_of_current() {
  u32 p = current_process();
  return p ? anim_fields(p).pslave : 0;
}

}  // namespace

// ---- makers ----

void object_setup() {
  if (!take_for(rA5, rA7 != 0)) vzlock(kVzLockPoolSetup);
  rA0 = rA8;
}

void get_single_obj() {
  if (take_for(rA5, true)) fill_single(rA5, rB0);
}

void set_dma_mode_2() {
  if (rA8) draw_mode(2);
}

void gso_dmawnz() {
  // A zero reference gives a bare cleared record: no header fields, no palette and no draw mode.
  if (!rA5) {
    rA8 = obj_take();
    rZ = rA8 ? 0 : 1;
    return;
  }
  u32 hdr = frame_header_addr(rA5);
  if (!take_for(hdr, true)) return;
  fill_single(hdr, rA5);
  draw_mode(2);
}

// The result is read from rA8 before keep puts the caller's value back. rZ is not kept and still
// tells whether the pool was empty.
u32 new_frame_object(u32 frame) {
  KeepRegs keep{rA5, rA8};
  return gso_dmawnz(frame);
}

void gso_dmawnz_np() { gso_dmawnz(); }

void gso_dmawnz_ns() {
  gso_dmawnz();
  set_noscroll();
}

void gso_dmawnz_coor() {
  gso_dmawnz();
  set_xy_coordinates();
}

void gso_dmawnz_ns_coor() {
  gso_dmawnz();
  set_xy_coordinates();
  set_noscroll();
}

void gso_dmacnz() {
  get_single_obj();
  if (rA8) draw_mode(8);
}

void gbo_dmawnz() {
  u32 hdr = frame_header_addr(rA5);
  // vzlock does not return, so the lines below can use rA8 without testing it.
  if (!take_for(hdr, true)) vzlock(kVzLockPoolBlock);
  if (is_header(hdr)) take_header(obj(rA8), hdr);
  draw_mode(2);
}

// rA5 and rB0 are borrowed to pass the pseudo header and a zero frame word, then restored before
// the empty-pool exit so both paths keep them. A size of 0x00200010 gives height 32 and width 16.
void make_solid_object() {
  u32 s5 = rA5, sb0 = rB0;
  rA5 = solid_object_img.addr();
  rB0 = 0;
  get_single_obj();
  rA5 = s5;
  rB0 = sb0;
  if (!rA8) return;
  DispObj& o = obj(rA8);
  o.oconst = static_cast<i16>(rA0);
  o.osizex = static_cast<i16>(rA3);
  o.osizey = static_cast<i16>(rA3 >> 16);
}

void get_multi_obj() {
  if (!take_for(frame_header_addr(rA5), rA7 != 0)) return;
  obj(rA8).oimg = 0;
  KeepRegs keep{rA0};
  ani2(rA5);
}

void gmo_proc() {
  u32 s1 = rA1, s5 = rA5, s7 = rA7, caller8 = rA8;
  get_multi_obj(rd32(rA9), 1);
  u32 o = rA8;
  // Stays 0 when there is no object, so the caller never takes a leftover rA0 for a keeper.
  rA0 = 0;
  if (o) {
    // The keeper is started as from the caller, and sleeps where kmo_proc recognises it.
    rA8 = caller8;
    new_process(kMultiKeeperId, a_multi_dummy_wake);
    if (rA0) proc(rA0).ptime = kKeeperSleep;
    rA8 = o;
    rZ = 0;
  }
  rA1 = s1, rA5 = s5, rA7 = s7;
}

// ograv is only trusted as a keeper if it names an active process that sleeps at the keeper's wake
// point. Without the second test, a pool record since reused by another process would be killed.
void kmo_proc() {
  if (!rA2) return;
  u32 s0 = rA0;
  u32 keeper = static_cast<u32>(obj(rA2).ograv);
  if (is_active_process(keeper) && proc(keeper).pwake == a_multi_dummy_wake) {
    kill(keeper);
  }
  delobj(rA2);
  rA0 = s0;
}

VZ_DEFINE_WAKE(a_multi_dummy_wake);

// Does no work of its own: each time the sleep runs out it goes back to the same wake point, so it
// lasts until something kills it.
VZ_ROUTINE(multi_dummy_proc) {
  VZ_BEGIN(multi_dummy_proc);
  VZ_WAKE(a_multi_dummy_wake);
  VZ_SLEEP_TO(kKeeperSleep, a_multi_dummy_wake);
  VZ_END;
}

void obj_required() {
  if (!rA8) vzlock(kVzLockPoolSetup);
}

// ---- flag setters ----

void set_noscroll() { change_flags2(rA8, kNoScroll, 0); }
void clear_noscroll() { change_flags2(rA8, 0, kNoScroll); }
void set_no_block() { change_flags2(rA8, kNoBlock, 0); }
void set_noflip() { change_flags2(rA8, kNoFlip, 0); }
void clear_noflip() { change_flags2(rA8, 0, kNoFlip); }
void set_shadow_bit() { change_flags2(rA8, kShadow, 0); }
void clear_shadow_bit() { change_flags2(rA8, 0, kShadow); }
// Hiding drops the shadow bit, and clear_inviso does not bring it back; a caller that wants the
// shadow again must also call set_shadow_bit.
void set_inviso() { change_flags2(rA8, kInviso, kShadow); }
void clear_inviso() { change_flags2(rA8, 0, kInviso); }
void set_ignore_y() { change_flags2(rA8, kIgnoreY, 0); }
void clear_ignore_y() { change_flags2(rA8, 0, kIgnoreY); }
void set_nocol() { change_flags2(rA8, kNoCol, 0); }
void clear_nocol() { change_flags2(rA8, 0, kNoCol); }
void set_bank_bit() { change_flags2(rA8, kBankBit, 0); }
void clear_bank_bit() { change_flags2(rA8, 0, kBankBit); }
void set_noedge() { change_flags2(rA8, kNoEdge, 0); }
void clear_noedge() { change_flags2(rA8, 0, kNoEdge); }
void set_half_damage() { change_flags2(rA8, kHalfDamage, 0); }
void set_quarter_damage() { change_flags2(rA8, kQuarterDamage, 0); }

void set_screen_rel() {
  if (rA8) obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags | kScreenRel);
}

void set_his_noedge() {
  u32 p = current_process();
  if (p) change_flags2(anim_fields(p).popp_obj, kNoEdge, 0);
}

void no_edge_both_players() {
  change_flags2(p1_obj.get(), kNoEdge, 0);
  change_flags2(p2_obj.get(), kNoEdge, 0);
}

void slave_inviso() { change_flags2(slave_of_current(), kInviso, kShadow); }
void slave_viso() { change_flags2(slave_of_current(), 0, kInviso); }

void olist_noscroll() {
  for (u32 p = rd32(rA0); p; p = obj(p).olink) change_flags2(p, kNoScroll, 0);
}

// ---- placement and drawing order ----

void set_xy_coordinates() {
  if (!rA8) return;
  DispObj& o = obj(rA8);
  // The casts keep the sign of each half: 0x0010FFF0 gives y 16 and x -16.
  set_obj_y(o, static_cast<i16>(rA4 >> 16));
  set_obj_x(o, static_cast<i16>(rA4));
}

// Needs osizex filled in already. With rA0 = 159 and a width of 41, half is 20 and the object
// starts at x 139.
void center_about_x() {
  if (!rA8) return;
  DispObj& o = obj(rA8);
  set_obj_x(o, static_cast<i32>(rA0) - o.osizex / 2);
}

void center_obj_x() {
  rA0 = 159;
  center_about_x();
}

namespace {
// Only whole pixels of the camera are added or taken off, and the object's own fraction stays.
// Converting to world and back therefore restores the position only if the camera has not moved in
// between.
void shift_by_camera(u32 o, i32 sign) {
  if (!o) return;
  DispObj& d = obj(o);
  set_obj_x(d, obj_x(d) + sign * whole(worldtlx.get()));
  set_obj_y(d, obj_y(d) + sign * whole(worldtly.get()));
}
void set_depth(u32 o, i32 z) {
  if (o) obj(o).ozval = z;
}
}  // namespace

void world_a5() { shift_by_camera(rA5, 1); }
void screen_a5() { shift_by_camera(rA5, -1); }

// Unlike the routines around it, this one does not test for 0: rA5 must hold an object.
void get_screen_coordinates() {
  const DispObj& o = obj(rA5);
  rA0 = static_cast<u32>(obj_x(o) - whole(worldtlx.get()));
  rA1 = static_cast<u32>(obj_y(o) - whole(worldtly.get()));
}

void set_all_worldtlx() {
  for (u32 n = 0; n <= kPlanes; ++n) wr32(worldtlx_addr(n), rA0);
}

void a8_front_plus_1() { set_depth(rA8, kFrontOfFighters); }
void a5_front_plus_1() { set_depth(rA5, kFrontOfFighters); }
void a8_back_minus_1() { set_depth(rA8, kBehindFighters); }
void a5_back_minus_1() { set_depth(rA5, kBehindFighters); }

void slave_in_front() {
  if (u32 s = slave_of_current()) obj(s).ozval = with_whole(obj(s).ozval, 100);
}

// ---- lists ----

void insobja8() { obj_insert(objlst.addr(), rA8); }
void insobj2a8() { obj_insert(objlst2.addr(), rA8); }
void delobjp() { delobj(); }
void delobjp2() { delobj2(); }

// The mask widens the match: id 0x100 under mask 0xFF00 removes ids 0x100 to 0x1FF.
void kill_ocp() {
  for (u32 head : {objlst.addr(), objlst2.addr(), objlst3.addr()})
    obj_delete_matching(head, rA0, rA1);
}

void dallobj() {
  for (u32 head : {objlst.addr(), objlst2.addr(), objlst3.addr()})
    obj_delete_matching(head, rA0, 0xFFFFFFFF);
}

void remove_objects(u32 id) {
  rA0 = id;
  dallobj();
}

void delete_list(u32 head) {
  rA2 = head;
  delolist();
}

void delolist() {
  for (u32 p = rd32(rA2); p;) {
    // The link is read before obj_free, which reuses it to chain the record into the free pool.
    u32 next = obj(p).olink;
    palset();
    obj_free(p);
    p = next;
  }
  wr32(rA2, 0);
}

void move_object_list() {
  if (rA0 == rA1) return;  // appending a list to itself would close it into a ring
  u32 first = rd32(rA0);
  if (!first) return;
  u32 cell = rA1;
  while (u32 p = rd32(cell)) cell = p;
  wr32(cell, first);
  wr32(rA0, 0);
}

// The first 8 bytes, which include the list link, are left alone so the copy keeps its own place
// in a list. ograv is cleared because it may name a process that belongs to the source, and a
// later delete through the copy would kill it.
void copy_obj() {
  if (!rA8 || !rA0 || rA8 == rA0) return;
  std::memcpy(mem.at(rA0 + 8, kObjSize - 8), mem.read_at(rA8 + 8, kObjSize - 8), kObjSize - 8);
  obj(rA0).ograv = 0;
}

void change_oid_list() {
  for (u32 p = rd32(rA0); p; p = obj(p).olink)
    if (obj(p).oid == static_cast<i16>(rA1)) obj(p).oid = static_cast<i16>(rA2);
}

void color_oid() {
  for (u32 p = objlst2.get(); p; p = obj(p).olink)
    if (obj(p).oid == static_cast<i16>(rA1)) obj(p).opal = static_cast<i16>(rA5);
}

namespace {
void drop_slave(bool with_process) {
  u32 p = current_process();
  if (!p) return;
  u32 s = anim_fields(p).pslave;
  if (!s) return;
  // kill and delobj work through registers, so the whole file is saved here and restored once the
  // slave cell is cleared.
  RegisterFile saved = regs_save();
  u32 owner = static_cast<u32>(obj(s).ograv);
  // The owning-process cell of a slave may hold a gravity instead: only a live record is killed.
  if (with_process && is_active_process(owner)) {
    kill(owner);
  }
  delobj(s);
  anim_fields(p).pslave = 0;
  regs_load(saved);
}
}  // namespace

void delete_slave() { drop_slave(true); }
void delete_slave_no_proc() { drop_slave(false); }

// The first visible object that decides the matter ends the search, so list order counts. With own
// id 1, another object of id 1 answers 0, while one of id 0x106 or 0x700 to 0x7FF answers 1;
// reaching the end answers 0.
void q_objs_active() {
  rC = 0;
  if (!rA8) return;
  i32 own = obj(rA8).oid;
  for (u32 p = objlst.get(); p; p = obj(p).olink) {
    if (p == rA8) continue;
    const DispObj& o = obj(p);
    if (o.oflags2 & kInviso) continue;
    if (o.oid == own) return;
    if ((o.oid >> 8) - 6 == own || o.oid - 0x105 == own) {
      rC = 1;
      return;
    }
  }
}

void bogus_dlist() { dlists.set(dlists_bogus.addr()); }

void zero_table_o_words() {
  for (u32 a = rA1; u32 cell = rd32(a); a += 4) wr16(cell, 0);
}

void zero_table_o_longs() {
  for (u32 a = rA1; u32 cell = rd32(a); a += 4) wr32(cell, 0);
}

void clear_ram() {
  // The count is doubled into bytes below, and anything above this limit would wrap in 32 bits and
  // clear too little.
  if (rA1 > 0x7FFFFFFF) bad_address(rA0, 0xFFFFFFFF);
  if (rA1) mem.clear(rA0, rA1 * 2);
}

void exobj_er() {
  u32 s1 = rA1;
  // All bits set asks existobj for an exact id. The caller's rA1 is restored before the test, and
  // the object found stays in rA0.
  rA1 = 0xFFFFFFFF;
  existobj();
  rA1 = s1;
  if (rZ) vzlock(kVzLockNoObject);
}

}  // namespace vz
