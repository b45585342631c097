// Processes by id, immunity, the display switches and the collision-box markers.
#include "game/data/vars.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// Ids are matched as 16-bit values: the search is given the id sign-extended, as the records
// hold it.
void search_exact(u32 id) {
  KeepRegs keep{rA1};
  existp(sext16(id), 0xFFFFFFFF);
}

// Answers the new process in rA0, 0 when the pool is full.
void start_process(u32 id, u32 at) {
  KeepRegs keep{rA1, rA7};
  new_process(static_cast<u16>(id), at);
}

void mark_immune(u32 id, bool immune) {
  for (u32 p = active.get(); p; p = proc(p).plink) {
    u16 pid = static_cast<u16>(proc(p).procid);
    if (immune && pid == static_cast<u16>(id)) proc(p).procid = static_cast<i16>(pid | kImmuneBit);
    if (!immune && (pid & ~kImmuneBit) == static_cast<u16>(id))
      proc(p).procid = static_cast<i16>(pid & ~kImmuneBit);
  }
}

}  // namespace

void transfer_process(u32 process, u32 at) {
  fastxfer(process, at);
}

void fastxfer() {
  if (!is_process(rA0)) return;
  // A turn back cut short (a hit, a throw) never reaches its end, which clears the flag every
  // later morph waits on.
  if (proc(rA0).pwake == turn_back_frame.address()) demorph_in_progress.set(0);
  repoint(rA0, rA7);
}

void dallprc() {
  KeepRegs keep{rA0, rA1};
  kilall(sext16(rA0), 0xFFFFFFFF);
}

void kill_processes(u32 id) {
  dallprc(id);
}

void create_and_kill() {
  dallprc();
  start_process(rA0, rA7);
}

void create_if_gone() {
  u32 id = rA0;
  search_exact(id);
  if (!rZ) {
    rC = 0;
    return;
  }
  start_process(id, rA7);
  rC = rA0 != 0;  // a full pool starts nothing
}

void exprc() { search_exact(rA0); }

void exprc_er() {
  exprc();
  if (rZ) {
    rB0 = kVzLockNoProcess;
    report_vzlock();
  }
}

void murder() {
  KeepRegs keep{rA0, rA1};
  kilall(0, kImmuneBit);
}

void murder_myoinit() {
  oinit();
  murder();
}

void murder_myoinit_score() { murder_myoinit(); }

void immune_a0() {
  if (is_process(rA0)) proc(rA0).procid = static_cast<i16>(proc(rA0).procid | kImmuneBit);
}

void unimmune_a0() {
  if (is_process(rA0)) proc(rA0).procid = static_cast<i16>(proc(rA0).procid & ~kImmuneBit);
}

void immune_pid() { mark_immune(rA2, true); }
void unimmune_pid() { mark_immune(rA2, false); }
void immune_mpp() { mark_immune(kMultiKeeperId, true); }
void unimmune_mpp() { mark_immune(kMultiKeeperId, false); }

void killfx() {
  KeepRegs keep{rA0};
  rA0 = kFxId;
  dallobj();
  dallprc();
}

// ---- display switches ----

void display_on() { displayon.set(1); }
void display_off() { displayon.set(0); }
void show_scores() { f_doscore.set(1); }
void dont_show_scores() { f_doscore.set(0); }

VZ_ROUTINE(freeze_2_pages) {
  VZ_BEGIN(freeze_2_pages);
  f_novel.set(1);
  scrolly.set(0);
  stop_scrolling();
  VZ_SLEEP(2);
  f_auto_erase.set(0);
  VZ_SLEEP(2);
  display_off();
  VZ_RETS;
  VZ_END;
}

// ---- collision-box markers ----

// rA8 = marker image, rA9 / rA10 = addresses of the corner's x and y words in the box.
VZ_ROUTINE(coll_box_marker) {
  VZ_BEGIN(coll_box_marker);
  gso_dmawnz(rA8);
  if (!rA8) VZ_SUCIDE;
  obj(rA8).oflags = 0;
  insobja8();
  for (;;) {
    for (rA11 = 72; rA11; --rA11) {
      clear_inviso();
      set_obj_x(obj(rA8), rd16s(rA9));
      set_obj_y(obj(rA8), rd16s(rA10));
      obj(rA8).ozval = kFrontOfFighters;
      VZ_SLEEP(1);
    }
    // Wait, hidden, until the strike check writes a new box.
    wr16(rA9, 0);
    wr16(rA10, 0);
    while (rd16(rA9) == 0) {
      set_inviso();
      VZ_SLEEP(1);
    }
  }
  VZ_END;
}

namespace {

void show_box(u32 box) {
  if (!coll_boxes_on.get()) return;
  RegisterFile saved = regs_save();
  // (left, top), (right, top), (left, bottom), (right, bottom) as offsets of the i16 words.
  static constexpr u32 kCorner[4][2] = {{0, 2}, {4, 2}, {0, 6}, {4, 6}};
  for (u32 i = 0; i < 4; ++i) {
    rA8 = kCollMarkerImage + 12 * i;
    rA9 = box + kCorner[i][0];
    rA10 = box + kCorner[i][1];
    start_process(kCollBoxMarkerId, a_coll_box_marker);
  }
  regs_load(saved);
}

}  // namespace

void victim_box_p1() { show_box(p1_vlb.addr()); }
void victim_box_p2() { show_box(p2_vlb.addr()); }
void attack_box_p1() { show_box(p1_lb.addr()); }
void attack_box_p2() { show_box(p2_lb.addr()); }

}  // namespace vz
