// Display objects: the 76-byte records the host's renderer draws (their layout is the renderer's,
// host/render/display_object.h), a pool of 500 of them in game memory, the object lists kept in
// depth order (z, then y), the display-list sets that say which lists are drawn against which
// camera, and the two per-frame passes: the depth sort run by the dispatcher and the display pass
// run by the frame loop.
#pragma once

#include <cstddef>

#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"
#include "host/render/display_object.h"

namespace vz {

// 32-bit adds that wrap as the machine's do.
inline i32 add_wrap(i32 a, i32 b) {
  return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b));
}
inline i32 obj_x(const DispObj& o) { return whole(o.oxval); }
inline i32 obj_y(const DispObj& o) { return whole(o.oyval); }
inline void set_obj_x(DispObj& o, i32 x) { o.oxval = with_whole(o.oxval, x); }
inline void set_obj_y(DispObj& o, i32 y) { o.oyval = with_whole(o.oyval, y); }
// The renderer draws the world at 0.8 of its size across and 0.85 down (0xCCCC and 0xD999 in
// 16.16): the picture column and row a world x and y land on, rounded down, before the camera's
// own scaled place is taken off. Background plane cameras scale the same way.
constexpr i32 picture_x(i32 world_x) {
  return static_cast<i32>((static_cast<i64>(world_x) * 0xCCCC) >> 16);
}
constexpr i32 picture_y(i32 world_y) {
  return static_cast<i32>((static_cast<i64>(world_y) * 0xD999) >> 16);
}

// Pool and list heads.
// Held as words so the records (76 bytes each) are word-aligned.
extern const GameArray<u32, kObjSize * kObjCount / 4> objstr;
extern const GameVar<u32> ofree;
extern const GameVar<u32> objlst, objlst2, objlst3;
extern const GameVar<u32> baklst1, baklst2, baklst3, baklst4, baklst5, baklst6, baklst7, baklst8,
    baklst9;
// Head cell of background list n (1..9).
u32 baklst_addr(u32 n);

// The current display-list set (its format: kDlistMarker).
extern const GameVar<u32> dlists;
// The set of screens without an arena: the eight plane lists, then objlst and objlst2.
extern const GameArray<u32, 2 * 10 + 1> dlists_bogus;

// True when `addr` is a record of the pool (any state).
inline bool is_obj(u32 addr) {
  u32 off = addr - objstr.addr();
  return off < kObjSize * kObjCount && off % kObjSize == 0;
}
// True when id `oid` matches `id` under `mask`; both ids are taken as sign-extended 16-bit values.
inline bool oid_matches(i16 oid, u32 id, u32 mask) {
  return (sext16(static_cast<u16>(oid)) & mask) == (sext16(id) & mask);
}

// Pool and list operations (arguments and results in the registers).
void oinit();   // forgets every object; chains the pool; display defaults
void getobj();  // -> rA0 record, rZ 0; or rA0 0, rZ 1
void insobj();  // rA0 into objlst in depth order
inline void insobj(u32 o) {
  rA0 = o;
  insobj();
}
void insobj2();  // rA0 into objlst2
inline void insobj2(u32 o) {
  rA0 = o;
  insobj2();
}
void insobj3();   // rA0 into objlst3
void insobj_v();  // rA0 into the list whose head cell is rB4
void delobj();    // rA0 out of objlst onto the free chain (not in it: nothing)
inline void delobj(u32 o) {
  rA0 = o;
  delobj();
}
void delobj2();
inline void delobj2(u32 o) {
  rA0 = o;
  delobj2();
}
void delobj3();
void delobj_lista4();  // rA0 out of the list whose head cell is rA4
inline void delobj_lista4(u32 o, u32 head) {
  rA0 = o;
  rA4 = head;
  delobj_lista4();
}
void kilobj2();  // every object of objlst2 with id rA0 under mask rA1
inline void kilobj2(u32 id, u32 mask) {
  rA0 = id;
  rA1 = mask;
  kilobj2();
}
void existobj();  // rA0 id, rA1 mask -> rA0 first match in objlst then objlst2, rZ
void stop_a8();   // rA8: both velocities 0
void yzsort();    // one sorting pass over objlst, objlst2, objlst3
void display();   // the display pass
void move_listed_objects(u32 set);  // every object of the set's lists by its velocities
void stop_scrolling();              // rB0 and the nine x speeds to 0

// Direct forms for C++ callers.
u32 obj_take();                    // a cleared record, or 0 when the pool is empty
void obj_insert(u32 head, u32 o);  // depth-order insertion
bool obj_unlink(u32 head, u32 o);  // true when `o` was in the list
void obj_free(u32 o);              // onto the front of the free chain
void yzsort_list(u32 head);
u32 list_length(u32 head);
// Deletes from the list every object whose id matches `id` under `mask`; answers how many.
u32 obj_delete_matching(u32 head, u32 id, u32 mask);

// Drawing-queue and palette entries that have nothing to do here: the host draws and owns the
// palettes. They change no register (scrclr answers rA0 = 0).
inline void qdma() {}
inline void qdman() {}
inline void dman() {}
// dman with its registers loaded: rA1 colour, rA2 size, rA3 position, rA4 and rA5 flags.
inline void dman(u32 colour, u32 size, u32 xy, u32 a4, u32 flags) {
  rA1 = colour, rA2 = size, rA3 = xy, rA4 = a4, rA5 = flags;
  dman();
}
inline void dmawait() {}
inline void setpproc() {}
inline void clr_scrn() {}
inline void scrclr() { rA0 = 0; }
inline void palset() {}
inline void transfer_palettes() {}
inline void delpal() {}
inline void findpal() {}
inline void getfpal() {}
inline void freepal() {}
inline void clrpal() {}
inline void getbpal() {}
inline void getfpal_nocheck() {}

}  // namespace vz
