// Display objects: the 76-byte records the host's renderer draws, a pool of 500 of them in game
// memory, the object lists kept in depth order (z, then y), the display-list sets that say which
// lists are drawn against which camera, and the two per-frame passes: the depth sort run by the
// dispatcher and the display pass run by the frame loop.
#pragma once

#include <cstddef>

#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"

namespace vz {

#pragma pack(push, 1)
// The display object as the game and the renderer see it.
struct DispObj {
  u32 olink;        // 0: next object in the list (in a free record: the next free record)
  i32 ograv;        // 4: gravity (fighters); the owning process for slave and multipart objects
  i32 oxvel;        // 8: 16.16 per frame
  i32 oyvel;        // 12
  i32 oxval;        // 16: 16.16 world x; the high half is the whole-pixel x
  i32 oyval;        // 20: 16.16 world y (down is positive); second sort key
  i32 ozval;        // 24: depth; first sort key (smaller is drawn first)
  i16 ofset;        // 28: left crop, for the renderer
  i16 oflags;       // 30: image flags (draw mode, mirrors, screen-relative)
  u32 osag;         // 32: image reference of the current frame
  i16 osizex;       // 36
  i16 osizey;       // 38
  i16 opal;         // 40
  i16 oconst;       // 42: colour of filled boxes
  u32 oflags2;      // 44
  u32 oscale;       // 48: two 8.8 factors, x low, y high
  u32 oimg;         // 52
  u32 oshape;       // 56: frame reference of the current frame
  i16 oid;          // 60
  i16 ochar;        // 62: character id
  i16 oanioffx;     // 64: anchor of the frame
  i16 oanioffy;     // 66
  u32 olastshape;   // 68: the renderer's cache
  i16 obright;      // 72: brightness offset (renderer uses obright + 0x80)
  i16 ofiller;      // 74
};
#pragma pack(pop)

static_assert(sizeof(DispObj) == 76);
static_assert(offsetof(DispObj, ograv) == 4 && offsetof(DispObj, oxvel) == 8);
static_assert(offsetof(DispObj, oyvel) == 12 && offsetof(DispObj, oxval) == 16);
static_assert(offsetof(DispObj, oyval) == 20 && offsetof(DispObj, ozval) == 24);
static_assert(offsetof(DispObj, ofset) == 28 && offsetof(DispObj, oflags) == 30);
static_assert(offsetof(DispObj, osag) == 32 && offsetof(DispObj, osizex) == 36);
static_assert(offsetof(DispObj, osizey) == 38 && offsetof(DispObj, opal) == 40);
static_assert(offsetof(DispObj, oconst) == 42 && offsetof(DispObj, oflags2) == 44);
static_assert(offsetof(DispObj, oscale) == 48 && offsetof(DispObj, oimg) == 52);
static_assert(offsetof(DispObj, oshape) == 56 && offsetof(DispObj, oid) == 60);
static_assert(offsetof(DispObj, ochar) == 62 && offsetof(DispObj, oanioffx) == 64);
static_assert(offsetof(DispObj, oanioffy) == 66 && offsetof(DispObj, olastshape) == 68);
static_assert(offsetof(DispObj, obright) == 72 && offsetof(DispObj, ofiller) == 74);

constexpr u32 kObjSize = 76;
constexpr u32 kObjCount = 500;
constexpr u32 kUnscaled = 0x01000100;

// oflags bits.
constexpr u16 kFlipX = 0x10, kFlipY = 0x20, kScreenRel = 0x40, kMadeByMaker = 0x8000;
constexpr u16 kDrawModeMask = 0x000F;
constexpr u16 kAniFlagsMask = 0x83FF;  // what setting a frame keeps of the flags
// oflags2 bits.
constexpr u32 kNoScroll = 0x1, kNoBlock = 0x4, kNoFlip = 0x8, kShadow = 0x10, kInviso = 0x20,
              kPal2 = 0x40, kIgnoreY = 0x80, kNoCol = 0x100, kBankBit = 0x200, kNoEdge = 0x400,
              kHalfDamage = 0x800, kQuarterDamage = 0x1000;

inline DispObj& obj(u32 addr) { return view<DispObj>(addr); }

// Whole-pixel parts of 16.16 positions; setters keep the fraction.
inline i32 whole(i32 v) { return v >> 16; }
inline i32 with_whole(i32 v, i32 w) {
  return static_cast<i32>((static_cast<u32>(w) << 16) | (static_cast<u32>(v) & 0xFFFF));
}
// 32-bit adds that wrap as the machine's do.
inline i32 add_wrap(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b)); }
inline i32 obj_x(const DispObj& o) { return whole(o.oxval); }
inline i32 obj_y(const DispObj& o) { return whole(o.oyval); }
inline void set_obj_x(DispObj& o, i32 x) { o.oxval = with_whole(o.oxval, x); }
inline void set_obj_y(DispObj& o, i32 y) { o.oyval = with_whole(o.oyval, y); }

// Pool and list heads.
// Held as words so the records (76 bytes each) are word-aligned.
extern const GameArray<u32, kObjSize * kObjCount / 4> objstr;
extern const GameVar<u32> ofree;
extern const GameVar<u32> objlst, objlst2, objlst3;
extern const GameVar<u32> baklst1, baklst2, baklst3, baklst4, baklst5, baklst6, baklst7, baklst8,
    baklst9;
// Head cell of background list n (1..9).
u32 baklst_addr(u32 n);

// The current display-list set: pairs {list head address, camera x address}, a first word of 0
// ends the set, 0xFFFFFFFF marks a pair the game skips (the renderer's markers).
extern const GameVar<u32> dlists;
constexpr u32 kDlistMarker = 0xFFFFFFFF;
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
void oinit();         // forgets every object; chains the pool; display defaults
void getobj();        // -> rA0 record, rZ 0; or rA0 0, rZ 1
void insobj();        // rA0 into objlst in depth order
void insobj2();       // rA0 into objlst2
void insobj3();       // rA0 into objlst3
void insobj_v();      // rA0 into the list whose head cell is rB4
void delobj();        // rA0 out of objlst onto the free chain (not in it: nothing)
void delobj2();
void delobj3();
void delobj_lista4(); // rA0 out of the list whose head cell is rA4
void kilobj2();       // every object of objlst2 with id rA0 under mask rA1
void existobj();      // rA0 id, rA1 mask -> rA0 first match in objlst then objlst2, rZ
void stop_a8();       // rA8: both velocities 0
void yzsort();        // one sorting pass over objlst, objlst2, objlst3
void display();       // the display pass
void move_listed_objects(u32 set);  // every object of the set's lists by its velocities
void stop_scrolling();  // rB0 and the nine x speeds to 0

// Direct forms for C++ callers.
u32 obj_take();                       // a cleared record, or 0 when the pool is empty
void obj_insert(u32 head, u32 o);     // depth-order insertion
bool obj_unlink(u32 head, u32 o);     // true when `o` was in the list
void obj_free(u32 o);                 // onto the front of the free chain
void yzsort_list(u32 head);
u32 list_length(u32 head);
// Deletes from the list every object whose id matches `id` under `mask`; answers how many.
u32 obj_delete_matching(u32 head, u32 id, u32 mask);

// Drawing-queue and palette entries that have nothing to do here: the host draws and owns the
// palettes. They change no register (scrclr answers rA0 = 0).
inline void qdma() {}
inline void qdman() {}
inline void dman() {}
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
