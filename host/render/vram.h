// The emulated video memory the game's picture model assumes: 1024 x 512 16-bit units holding the
// texture pages and, in rows 240-255, the colour tables. Also the placement of every art bank's
// palettes into those rows, the fixed shadow and constant-colour tables, and the per-frame cache
// of dimmed tables used for brightness and fades.
//
// Everything here is host memory; only GetPalette/PutPalette touch game memory (the game's
// buffer), through the bounds-checked accessors.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "host/machine/types.h"

namespace vz::render {

constexpr int kVramW = 1024, kVramH = 512;
constexpr u32 kVramBytes = 1277952;  // the 1 MB area plus a margin behind it
constexpr u32 kVramUnits = kVramBytes / 2;
constexpr int kBanks = 32, kPalettesPerBank = 80;
constexpr int kClutRow0 = 240, kClutRows = 16, kClutCols = 640;

// Screen colour format of the frame surface: 15 (5:5:5) or 16 (5:6:5).
extern i16 ActualBPP;

// The video memory (kVramUnits u16, the first kVramW * kVramH of them addressable by x, y), to
// write: each call counts as a write (VramWrites), so the pointer is used at once, not kept.
u16* fakeVRAM();
inline u8* vram_bytes() { return reinterpret_cast<u8*>(fakeVRAM()); }
// The same memory only to read.
const u16* vram_units();
inline const u8* vram_read_bytes() { return reinterpret_cast<const u8*>(vram_units()); }
// Write access given out so far: while it stays the same, nothing in video memory changed.
u64 VramWrites();
void ClearVRAM();

struct CONRECT {
  i16 x, y, w, h;
};

// Video memory to write inside `r` only (16-bit units; a row running past the right edge goes on
// at the next row's start): counts as one write, of that area alone.
u8* vram_bytes_in(const CONRECT& r);
// The count (VramWrites) of the last write that may have touched units [x0, x1) x [y0, y1) of
// the whole memory (rows up to kVramUnits / kVramW, the margin included): while it stays the
// same, a picture drawn from there would be drawn the same. Known to blocks of units, so a write
// near the area may count too.
u64 VramLastWrite(int x0, int y0, int x1, int y1);

// Rectangle copies in and out of video memory, rows of src/dst packed. Parts of the rectangle
// outside the 1024 x 512 area are left out (the rest of the row stays in its place in `src`).
void ConLoadImage(const CONRECT& r, const u16* src);
void StoreImage(const CONRECT& r, u16* dst);

// Palette bookkeeping.
extern i16 asPaletteX[kBanks][kPalettesPerBank], asPaletteY[kBanks][kPalettesPerBank];
extern i16 asPaletteN[kBanks][kPalettesPerBank];  // entries of each placed palette
extern i16 asPaletteRowOffset[kClutRows];
extern i16 sShadowPaletteX, sShadowPaletteY, sConstPaletteX, sConstPaletteY;

// A file colour (5:5:5, red low) in the screen format.
u16 screen_colour(u16 file_colour);
// The other way: the game's own 5:5:5 colour (red low) of a colour in video memory. The game
// reads and writes palettes only in its own format, so what it computes never depends on the
// screen's depth (the stencil bit 15 does not survive the screen's format).
u16 game_colour(u16 screen);

void InitPalettes();
void ResetPalettes(int bank, int firstRow, int nRows);
// `block`: palettes as u16 count then colours, a count of 0 ends it. The block is read no
// further than its span. Answers how many palettes were placed.
int DownloadPalettes(int bank, std::span<const u16> block, int firstRow);
bool DownloadOnePalette(int bank, int index, std::span<const u16> palette);

// Game calls: rA2 = bank << 16 | palette, rA3 = game buffer, rA4 = first entry, rA5 = count.
void GetPalette();
void PutPalette();

// Dimmed copies of colour tables, cached for the drawn frame by (table, factor).
constexpr int kDimCacheEntries = 100;
const u16* DimPalette(int factor, const u16* table, int count);
void ZeroDimPalettes();

void ResetVramState();  // video memory, palettes and caches to the start-up state

// Video memory and where the palettes lie in it, as the loaders left them: kept with a saved
// frame, so that the frame restored draws as it did. States saved or loaded with no write to
// video memory between them share one copy of the units.
struct VramState {
  std::shared_ptr<const std::vector<u16>> units;
  i16 palette_x[kBanks][kPalettesPerBank], palette_y[kBanks][kPalettesPerBank];
  i16 palette_n[kBanks][kPalettesPerBank];
  i16 row_offset[kClutRows];
  i16 shadow_x, shadow_y, const_x, const_y;
};
VramState SaveVram();
// Also drops the dimmed copies (they are keyed by table address and rebuilt as drawn).
void LoadVram(const VramState& s);

}  // namespace vz::render
