// Frame references and frame headers: how a script word or an object's `oshape` names a picture.
// A frame reference holds the header's offset from a slot base (bits 0-15), the slot (24-29) and
// the base table (bit 30: apVRAMIDBase, else apIDBase). A slot whose base is 0 holds no art, so a
// reference into it names no header.
#pragma once

#include <cstddef>

#include "content/file_table.h"
#include "game/kernel/objects.h"

namespace vz {

#pragma pack(push, 1)
struct FrameHeader {
  u32 image;  // the object's image reference (osag)
  u8 width;
  u8 height;
  i16 xoff;  // anchor
  i16 yoff;
};
#pragma pack(pop)
static_assert(sizeof(FrameHeader) == 10 && offsetof(FrameHeader, width) == 4);
static_assert(offsetof(FrameHeader, xoff) == 6 && offsetof(FrameHeader, yoff) == 8);
constexpr u32 kFrameHeaderSize = 10;
constexpr u32 kHeaderPaletteOffset = 10;  // the i16 palette number of change-of-form frames

constexpr u32 kFrameOffsetMask = 0xFFFF;
constexpr u32 kFrameVramTable = 0x40000000;
inline u32 frame_slot(u32 ref) { return (ref >> 24) & 63; }
inline u32 make_frame_ref(bool vram_table, u32 slot, u32 offset) {
  return (vram_table ? kFrameVramTable : 0) | ((slot & 63) << 24) | (offset & kFrameOffsetMask);
}

// The header address a frame reference names, or 0 when its slot has no base.
u32 frame_header_addr(u32 ref);
// The host's art file `file` loaded into slot `slot` (rA2 = slot, rA3 = file; LoadVRAMData).
void load_art(u32 slot, u32 file);
// The art file the fonts, the score area and the screens share.
constexpr u32 kMiscArtFile = data::kFileMisc;
// A header address that names real art (the game's "above 100" test).
inline bool is_header(u32 addr) { return addr > 100; }

void get_frame_header_addr();  // rA0 frame reference -> rA0 header address (0: none)

// Set the frame of rA8 (rA1 frame, rA4 flags); ani_flag keeps the object's own flags.
void ani();
void ani_flag();
// Show frame rA0 on rA8 without touching the flags; rC = 0.
void ani2();
inline void ani2(u32 frame) {
  rA0 = frame;
  ani2();
}

// Copies image, size and anchor of the header at `hdr` into the object.
void take_header(DispObj& o, u32 hdr);

// The palette a picture of the header at `hdr` shows in: the palette word after the header. A
// fighter's frame headers carry none but for his change-of-form ones: his other art wears the
// palette of the fighter who shows that art, or `keep` while no fighter does. When both fighters
// show it, the acting process's fighter's; else the palette of `held` (the object in hand) when
// it shows that art too, so that a fighter's helper wears its fighter's; else player 1's.
i16 frame_palette(u32 hdr, i16 keep, u32 held);
// The same for a picture shown on rA8, which keeps its own palette while no fighter shows the art.
i16 frame_palette_on_a8(u32 hdr);

}  // namespace vz
