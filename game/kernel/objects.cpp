/*
 * Hands out display objects from a fixed pool, keeps them on linked lists ordered by depth and
 * then y, and moves them. oinit must run first, since it chains the pool and empties the lists. An
 * object is taken from the free list, inserted into a list, moved by display through the list set
 * in dlists, and unlinked before it goes back to the pool. The same link word serves the free list
 * and the object lists, so an object can be on only one of them at a time.
 */
#include "game/kernel/objects.h"

#include <algorithm>

#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/kernel/edges.h"
#include "game/kernel/proc.h"
#include "game/kernel/shake.h"
#include "host/machine/code.h"
#include "host/machine/host.h"

namespace vz {

const GameArray<u32, kObjSize * kObjCount / 4> objstr{"objstr"};
const GameVar<u32> ofree{"ofree"};
const GameVar<u32> objlst{"objlst"};
const GameVar<u32> objlst2{"objlst2"};
const GameVar<u32> objlst3{"objlst3"};
const GameVar<u32> baklst1{"baklst1"};
const GameVar<u32> baklst2{"baklst2"};
const GameVar<u32> baklst3{"baklst3"};
const GameVar<u32> baklst4{"baklst4"};
const GameVar<u32> baklst5{"baklst5"};
const GameVar<u32> baklst6{"baklst6"};
const GameVar<u32> baklst7{"baklst7"};
const GameVar<u32> baklst8{"baklst8"};
const GameVar<u32> baklst9{"baklst9"};
const GameVar<u32> dlists{"dlists"};

namespace {
const GameVar<u32>* const kBaklst[9] = {&baklst1, &baklst2, &baklst3, &baklst4, &baklst5,
                                        &baklst6, &baklst7, &baklst8, &baklst9};
}  // namespace

// Counts from 1 to 9; 0 would read in front of the array.
u32 baklst_addr(u32 n) { return kBaklst[n - 1]->addr(); }

// Pairs of list head and world x cell, ended by a 0 head. The background lists come first, from
// plane kPlanes down to 1, then the two object lists, which share worldtlx.
const GameArray<u32, 2 * 10 + 1> dlists_bogus{"dlists_bogus", [](u32 a) {
                                                u32 i = 0;
                                                for (u32 n = kPlanes; n >= 1; --n) {
                                                  wr32(a + 4 * i++, baklst_addr(n));
                                                  wr32(a + 4 * i++, worldtlx_addr(n));
                                                }
                                                wr32(a + 4 * i++, objlst.addr());
                                                wr32(a + 4 * i++, worldtlx.addr());
                                                wr32(a + 4 * i++, objlst2.addr());
                                                wr32(a + 4 * i++, worldtlx.addr());
                                                wr32(a + 4 * i, 0);
                                              }};

namespace {

// (z, y) of `a` sorts before (z, y) of `b`.
inline bool before(const DispObj& a, const DispObj& b) {
  return a.ozval < b.ozval || (a.ozval == b.ozval && a.oyval < b.oyval);
}

}  // namespace

// Answers false, leaving left and right untouched, for whatever is not a fighter held by the
// arena. With left_edge at 100 the left limit is 158.
bool edge_limits(u32 o, i32& left, i32& right) {
  if (!o || f_inchoose.get() || (o != p1_obj.get() && o != p2_obj.get())) return false;
  if (obj(o).oflags2 & kNoEdge) return false;
  left = left_edge.get() + 58;
  right = right_edge.get() + 351;
  return true;
}

// Shortens a step so that it ends at the limit, and never turns it round. With the limit at 158, x
// 160 and dx -5 give -2; from x 150, already outside, the same dx gives 0.
i32 dx_within_edges(u32 o, i32 dx) {
  i32 left = 0, right = 0;
  if (!edge_limits(o, left, right)) return dx;
  const i32 x = obj_x(obj(o));
  if (dx < 0) return std::min(0, std::max(dx, left - x));
  if (dx > 0) return std::max(0, std::min(dx, right - x));
  return 0;
}

namespace {

// Whole-pixel clamp of one fighter to the arena, then its gravity.
void clamp_fighter(u32 o) {
  if (!o) return;
  DispObj& f = obj(o);
  i32 left = 0, right = 0;
  if (edge_limits(o, left, right)) {
    i32 x = obj_x(f);
    if (x <= left) {
      set_obj_x(f, left);
      // Only speed that leads further out is stopped, so the fighter can still walk back in.
      if (f.oxvel <= 0) f.oxvel = 0;
    } else if (x >= right) {
      set_obj_x(f, right);
      if (f.oxvel >= 0) f.oxvel = 0;
    }
  }
  if (f.ograv) f.oyvel = add_wrap(f.oyvel, f.ograv);
}

void add_i32(u32 to, u32 from) { wr32(to, rd32(to) + rd32(from)); }

}  // namespace

u32 obj_take() {
  u32 o = ofree.get();
  if (!o) return 0;
  DispObj& r = obj(o);
  ofree.set(r.olink);
  // The clearing skips the link word, which still points into the free list until obj_insert
  // overwrites it.
  mem.clear(o + 4, kObjSize - 4);
  r.oscale = kUnscaled;
  return o;
}

// The link is an object's first word, so a list head and an object's address both serve as the
// cell to rewrite, and the front needs no special case. A new object goes in front of those with
// equal z and y.
void obj_insert(u32 head, u32 o) {
  if (!o) return;
  DispObj& n = obj(o);
  u32 cell = head;
  for (u32 p = rd32(cell); p; p = rd32(cell)) {
    if (!before(obj(p), n)) break;
    cell = p;
  }
  n.olink = rd32(cell);
  wr32(cell, o);
}

bool obj_unlink(u32 head, u32 o) {
  if (!o) return false;
  for (u32 cell = head; u32 p = rd32(cell); cell = p) {
    if (p == o) {
      wr32(cell, obj(o).olink);
      return true;
    }
  }
  return false;
}

// The object must be off its list already: its link is overwritten here, and whatever still
// pointed to it would run on into the free list.
void obj_free(u32 o) {
  obj(o).olink = ofree.get();
  ofree.set(o);
}

u32 obj_delete_matching(u32 head, u32 id, u32 mask) {
  u32 n = 0;
  for (u32 cell = head; u32 o = rd32(cell);) {
    if (oid_matches(obj(o).oid, id, mask)) {
      // The cell stays where it is after a removal, so the object that moved up is tested next.
      wr32(cell, obj(o).olink);
      obj_free(o);
      ++n;
    } else {
      cell = o;
    }
  }
  return n;
}

u32 list_length(u32 head) {
  u32 n = 0;
  for (u32 p = rd32(head); p; p = obj(p).olink) ++n;
  return n;
}

// Drops whatever the lists held without freeing it, then chains the whole pool anew, so object
// addresses kept from before are stale. dlists becomes 0, and display moves no listed objects
// until it is set again.
void oinit() {
  for (const GameVar<i16>* w : {&f_novel, &f_auto_erase, &f_shadows, &noflip, &f_skew, &skew_y,
                                &skew_stack, &f_only_t, &BGND_BRIGHTNESS})
    w->set(0);
  for (const GameVar<u32>* c : {&call_every_tick, &dlists, &skew_sag, &skew_constpal, &p1_shape,
                                &p2_shape, &p1_obj, &p2_obj, &objlst, &objlst2, &objlst3})
    c->set(0);
  for (const GameVar<i32>* c :
       {&skew_oc, &skew_dx, &worldtly, &worldtlx, &scrolly, &scrollx, &p1_xvel, &p2_xvel})
    c->set(0);
  for (u32 n = 1; n <= 9; ++n) wr32(baklst_addr(n), 0);
  for (u32 n = 1; n <= kPlanes; ++n) wr32(scrollx_addr(n), 0);

  // Every screen and round starts with the display on and a black sky, whatever a flash cut
  // short left behind.
  displayon.set(1);
  irqskye.set(0);
  f_auto_erase.set(1);
  cSysRed.set(0x80);
  cSysGreen.set(0x80);
  cSysBlue.set(0x80);
  bakclr();

  constexpr u32 kWindowLR = (254u << 16) | 400u;
  scrntl.set(0);
  scrnlr.set(kWindowLR);
  scrntl2.set(0);
  scrnlr2.set(kWindowLR);

  u32 base = objstr.addr();
  for (u32 i = 0; i < kObjCount; ++i) {
    u32 o = base + i * kObjSize;
    obj(o).olink = i + 1 < kObjCount ? o + kObjSize : 0;
  }
  ofree.set(base);
  yzsort_hook = &yzsort;
}

void getobj() {
  rA0 = obj_take();
  rZ = rA0 ? 0 : 1;
}

void insobj() { obj_insert(objlst.addr(), rA0); }
void insobj2() { obj_insert(objlst2.addr(), rA0); }
void insobj3() { obj_insert(objlst3.addr(), rA0); }
void insobj_v() { obj_insert(rB4, rA0); }

// Freeing depends on the unlink, so an object that is not on this list is left alone and cannot
// enter the free list twice.
void delobj_lista4() {
  if (obj_unlink(rA4, rA0)) obj_free(rA0);
}
void delobj() {
  if (obj_unlink(objlst.addr(), rA0)) obj_free(rA0);
}
void delobj2() {
  if (obj_unlink(objlst2.addr(), rA0)) obj_free(rA0);
}
void delobj3() {
  if (obj_unlink(objlst3.addr(), rA0)) obj_free(rA0);
}

void kilobj2() { obj_delete_matching(objlst2.addr(), rA0, rA1); }

void existobj() {
  for (u32 head : {objlst.addr(), objlst2.addr()}) {
    for (u32 p = rd32(head); p; p = obj(p).olink) {
      if (oid_matches(obj(p).oid, rA0, rA1)) {
        rA0 = p;
        rZ = 0;
        return;
      }
    }
  }
  rA0 = 0;
  rZ = 1;
}

void stop_a8() {
  if (!rA8) return;
  obj(rA8).oxvel = 0;
  obj(rA8).oyvel = 0;
}

// A single bubble pass, not a full sort. Depths 3, 1, 2 come out as 1, 2, 3, but 3, 2, 1 only as
// 2, 1, 3, and the next pass finishes the work.
void yzsort_list(u32 head) {
  u32 before_prev = head;
  u32 prev = rd32(head);
  if (!prev) return;
  for (u32 cur = obj(prev).olink; cur; cur = obj(prev).olink) {
    DispObj& c = obj(cur);
    if (before(c, obj(prev))) {
      // The previous record moves behind the current one and stays the comparison partner.
      wr32(before_prev, cur);
      obj(prev).olink = c.olink;
      c.olink = prev;
      before_prev = cur;
    } else {
      before_prev = prev;
      prev = cur;
    }
  }
}

void yzsort() {
  yzsort_list(objlst.addr());
  yzsort_list(objlst2.addr());
  yzsort_list(objlst3.addr());
}

// Limits and gravity come before the movement, so gravity counts in the same tick. While f_novel
// is set, scrolling goes on but listed objects stand still.
void display() {
  if (u32 hook = call_every_tick.get()) call(hook);

  clamp_fighter(p1_obj.get());
  clamp_fighter(p2_obj.get());

  for (u32 n = 0; n <= kPlanes; ++n) add_i32(worldtlx_addr(n), scrollx_addr(n));
  worldtly.set(add_wrap(worldtly.get(), scrolly.get()));

  if (f_novel.get()) return;
  move_listed_objects(dlists.get());
}

void move_listed_objects(u32 set) {
  if (!set) return;
  for (u32 row = set; u32 head = rd32(row); row += 8) {
    // A marker row has no list behind it and is stepped over; only a 0 head ends the set.
    if (head == kDlistMarker) continue;
    for (u32 p = rd32(head); p; p = obj(p).olink) {
      DispObj& o = obj(p);
      o.oxval = add_wrap(o.oxval, o.oxvel);
      o.oyval = add_wrap(o.oyval, o.oyvel);
    }
  }
}

void stop_scrolling() {
  rB0 = 0;
  for (u32 n = 0; n <= kPlanes; ++n) wr32(scrollx_addr(n), 0);
}

}  // namespace vz
