// The display object: the 76-byte record in game memory that the game fills and the host's
// renderer reads each frame (position, image, flags, scale, palette and brightness). The layout
// is the renderer's contract; the game's pool and lists of these records are game/kernel/objects.h.
#pragma once

#include <cstddef>

#include "host/machine/memory.h"

namespace vz {

#pragma pack(push, 1)
// The display object as the game and the renderer see it.
struct DispObj {
  u32 olink;       // 0: next object in the list (in a free record: the next free record)
  i32 ograv;       // 4: gravity (fighters); the owning process for slave and multipart objects
  i32 oxvel;       // 8: 16.16 per frame
  i32 oyvel;       // 12
  i32 oxval;       // 16: 16.16 world x; the high half is the whole-pixel x
  i32 oyval;       // 20: 16.16 world y (down is positive); second sort key
  i32 ozval;       // 24: depth; first sort key (smaller is drawn first)
  i16 ofset;       // 28: left crop, for the renderer
  i16 oflags;      // 30: image flags (draw mode, mirrors, screen-relative)
  u32 osag;        // 32: image reference of the current frame
  i16 osizex;      // 36
  i16 osizey;      // 38
  i16 opal;        // 40
  i16 oconst;      // 42: colour of filled boxes
  u32 oflags2;     // 44
  u32 oscale;      // 48: two 8.8 factors, x low, y high
  u32 oimg;        // 52
  u32 oshape;      // 56: frame reference of the current frame
  i16 oid;         // 60
  i16 ochar;       // 62: character id
  i16 oanioffx;    // 64: anchor of the frame
  i16 oanioffy;    // 66
  u32 olastshape;  // 68: the renderer's cache
  i16 obright;     // 72: brightness offset (renderer uses obright + 0x80)
  i16 ofiller;     // 74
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

// A display-list set: pairs {list head address, camera x address}; a first word of 0 ends the
// set, and a pair whose first word is this marker is a command to the renderer (its second word
// says which), which the game's own walks of the set skip.
constexpr u32 kDlistMarker = 0xFFFFFFFF;

}  // namespace vz
