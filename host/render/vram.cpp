/*
 * Holds the emulated video memory as one flat array of 16-bit units, with a running count of write
 * access. Code that writes asks for the whole memory or for one rectangle, and the count is
 * stamped on everything or on the blocks touched, so a reader can tell whether its source changed.
 * Palettes go through a scratch copy of the table rows: they are converted to the screen format,
 * packed into free columns and loaded back as one rectangle. Dimmed tables are cached outside that
 * memory. Saved states share one copy of the units while the count stands still.
 */
#include "host/render/vram.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "host/machine/memory.h"
#include "host/machine/regs.h"

namespace vz::render {

// Colours are converted when they are stored, so a change here leaves the tables already in video
// memory in the old format.
i16 ActualBPP = 16;

namespace {
u64 g_writes = 0;
std::vector<u16>& storage() {
  static std::vector<u16> v(kVramUnits);
  return v;
}

// The last write to each block of units, and to the whole memory: a block was last written at
// the greater of the two.
constexpr int kRows = int(kVramUnits / kVramW);
constexpr int kBlockW = 32, kBlockH = 4;
constexpr int kBlockCols = kVramW / kBlockW, kBlockRows = (kRows + kBlockH - 1) / kBlockH;
// 638976 units make 624 rows of 1024, hence 156 x 32 blocks.
u64 g_block_written[kBlockRows][kBlockCols] = {};
u64 g_all_written = 0;

// Units [x0, x1) x [y0, y1) as whole rows when they run past the right edge, clipped to memory;
// false when nothing is left.
bool blocks_of(int& x0, int& y0, int& x1, int& y1) {
  // A run past the edge goes on in the next row: x 1000 to 1100 in row 10 becomes the whole of
  // rows 10 and 11.
  if (x1 > kVramW) y1 += (x1 - 1) / kVramW, x0 = 0, x1 = kVramW;
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, kVramW), y1 = std::min(y1, kRows);
  if (x1 <= x0 || y1 <= y0) return false;
  // From here the four values count blocks, with exclusive ends: units 30 to 33 across give blocks
  // 0 to 2.
  x0 /= kBlockW, y0 /= kBlockH, x1 = (x1 - 1) / kBlockW + 1, y1 = (y1 - 1) / kBlockH + 1;
  return true;
}

// The count goes up even when no block is left to stamp.
void written(int x0, int y0, int x1, int y1) {
  ++g_writes;
  if (!blocks_of(x0, y0, x1, y1)) return;
  for (int by = y0; by < y1; ++by)
    std::fill(&g_block_written[by][x0], &g_block_written[by][x1], g_writes);
}

// To write (or read and write) anywhere.
std::vector<u16>& vram() {
  g_all_written = ++g_writes;
  return storage();
}

// Room for 200 tables of 256 entries, so the 100 key slots run out before the buffer does.
constexpr int kDimBufferUnits = 102400 / 2;
struct DimKey {
  const u16* table;
  int factor;
};
// A null table marks a free slot.
DimKey g_dim_keys[kDimCacheEntries];
u16* g_dim_copies[kDimCacheEntries];
u16 g_dim_buffer[kDimBufferUnits];
int g_next_dimmed = 0;
// Takes the result when the cache has no slot left; the next uncached call may overwrite it.
u16 g_spare[256];

// Clips a rectangle to the addressable area; answers the skipped columns and rows.
bool clip(const CONRECT& r, int& x, int& y, int& w, int& h, int& skipx, int& skipy) {
  x = r.x, y = r.y, w = r.w, h = r.h, skipx = 0, skipy = 0;
  // With x = -3 and w = 10 this gives x = 0, w = 7 and skipx = 3.
  if (x < 0) skipx = -x, w += x, x = 0;
  if (y < 0) skipy = -y, h += y, y = 0;
  w = std::min(w, kVramW - x);
  h = std::min(h, kVramH - y);
  return w > 0 && h > 0;
}
}  // namespace

u16* fakeVRAM() { return vram().data(); }
const u16* vram_units() { return storage().data(); }
u64 VramWrites() { return g_writes; }

// The pointer is to unit 0 of the whole memory, not to the corner of `r`: callers add row and
// column themselves.
u8* vram_bytes_in(const CONRECT& r) {
  written(r.x, r.y, r.x + r.w, r.y + r.h);
  return reinterpret_cast<u8*>(storage().data());
}

u64 VramLastWrite(int x0, int y0, int x1, int y1) {
  u64 last = g_all_written;
  // An area wholly outside memory has no blocks, so just the writes to the whole memory count for
  // it.
  if (!blocks_of(x0, y0, x1, y1)) return last;
  for (int by = y0; by < y1; ++by)
    for (int bx = x0; bx < x1; ++bx) last = std::max(last, g_block_written[by][bx]);
  return last;
}
void ClearVRAM() { std::fill(vram().begin(), vram().end(), 0); }

void ConLoadImage(const CONRECT& r, const u16* src) {
  int x, y, w, h, sx, sy;
  if (!clip(r, x, y, w, h, sx, sy)) return;
  // Marks the clipped rectangle only; one that lies wholly outside has returned already and leaves
  // the count alone.
  u16* dst = reinterpret_cast<u16*>(vram_bytes_in({i16(x), i16(y), i16(w), i16(h)}));
  // Source rows stay r.w units apart even when fewer columns are copied, or a clipped picture
  // would shear.
  for (int row = 0; row < h; ++row)
    std::memcpy(dst + (y + row) * kVramW + x, src + (sy + row) * r.w + sx, 2 * w);
}

// Reads through vram_units, so the write count does not move; entries of `dst` for parts outside
// the area are left as they were.
void StoreImage(const CONRECT& r, u16* dst) {
  int x, y, w, h, sx, sy;
  if (!clip(r, x, y, w, h, sx, sy)) return;
  for (int row = 0; row < h; ++row)
    std::memcpy(dst + (sy + row) * r.w + sx, vram_units() + (y + row) * kVramW + x, 2 * w);
}

// A column of -1 means the palette is not placed, which is what palette_run tests.
i16 asPaletteX[kBanks][kPalettesPerBank], asPaletteY[kBanks][kPalettesPerBank];
i16 asPaletteN[kBanks][kPalettesPerBank];
i16 asPaletteRowOffset[kClutRows];
i16 sShadowPaletteX = -1, sShadowPaletteY = -1, sConstPaletteX = -1, sConstPaletteY = -1;

u16 screen_colour(u16 c) {
  u16 r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
  // At 5:6:5 the 5 green bits fill the top of the 6-bit field and bit 5 stays 0. File red 0x001F
  // becomes 0xF800, or 0x7C00 at 5:5:5.
  return ActualBPP == 16 ? u16(r << 11 | g << 6 | b) : u16(r << 10 | g << 5 | b);
}

// Blue has the low 5 bits in both formats. The lowest green bit of 5:6:5 is dropped, so a colour
// made by screen_colour comes back exact except for bit 15.
u16 game_colour(u16 c) {
  u16 r, g, b = c & 31;
  if (ActualBPP == 16)
    r = (c >> 11) & 31, g = (c >> 6) & 31;
  else
    r = (c >> 10) & 31, g = (c >> 5) & 31;
  return u16(b << 10 | g << 5 | r);
}

void InitPalettes() {
  for (auto& bank : asPaletteX) std::fill(std::begin(bank), std::end(bank), -1);
  for (auto& bank : asPaletteY) std::fill(std::begin(bank), std::end(bank), -1);
  for (auto& bank : asPaletteN) std::fill(std::begin(bank), std::end(bank), 0);
  std::fill(std::begin(asPaletteRowOffset), std::end(asPaletteRowOffset), 0);
  sShadowPaletteX = sShadowPaletteY = sConstPaletteX = sConstPaletteY = -1;
}

// Forgets the bank's positions and frees the given rows, but leaves the colours in video memory.
// Rows are clipped: firstRow -1 with nRows 3 frees rows 0 and 1.
void ResetPalettes(int bank, int firstRow, int nRows) {
  if (bank < 0 || bank >= kBanks) return;
  std::fill(std::begin(asPaletteX[bank]), std::end(asPaletteX[bank]), -1);
  std::fill(std::begin(asPaletteY[bank]), std::end(asPaletteY[bank]), -1);
  std::fill(std::begin(asPaletteN[bank]), std::end(asPaletteN[bank]), 0);
  for (int r = std::max(firstRow, 0); r < std::min(firstRow + nRows, kClutRows); ++r)
    asPaletteRowOffset[r] = 0;
}

namespace {
using Scratch = std::vector<u16>;  // the 16 table rows, 640 entries each

// The first row from `first` with `n` free entries: its column, or -1.
int place(int first, int n, int& row) {
  for (int r = first; r < kClutRows; ++r)
    if (kClutCols - asPaletteRowOffset[r] >= n) {
      row = r;
      int col = asPaletteRowOffset[r];
      // Columns advance in steps of 16, so 20 entries take 32. As 640 is a multiple of 16 too, the
      // rounding does not run past the row.
      asPaletteRowOffset[r] = i16(col + ((n + 15) & ~15));
      return col;
    }
  return -1;
}

// Takes new space even for an index placed before; the old columns stay taken until their row
// offset is reset.
bool place_palette(Scratch& s, int bank, int index, std::span<const u16> colours, int first) {
  int row;
  int col = place(first, int(colours.size()), row);
  if (col < 0) return false;
  asPaletteX[bank][index] = i16(col);
  asPaletteY[bank][index] = i16(kClutRow0 + row);
  asPaletteN[bank][index] = i16(colours.size());
  for (size_t i = 0; i < colours.size(); ++i)
    s[row * kClutCols + col + i] = screen_colour(colours[i]);
  return true;
}

// A table that has a column is kept where it is; one that found no room stays at -1, and the next
// DownloadPalettes tries again.
void place_fixed_tables(Scratch& s) {
  int row;
  if (sShadowPaletteX < 0) {
    int col = place(0, 64, row);
    if (col >= 0) {
      sShadowPaletteX = i16(col), sShadowPaletteY = i16(kClutRow0 + row);
      std::fill_n(&s[row * kClutCols + col], 64, 0);
    }
  }
  if (sConstPaletteX < 0) {
    int col = place(0, 64, row);
    if (col >= 0) {
      sConstPaletteX = i16(col), sConstPaletteY = i16(kClutRow0 + row);
      s[row * kClutCols + col] = 0;
      // Entry 0 stays 0 and the other 63 are full white in the current screen format.
      std::fill_n(&s[row * kClutCols + col + 1], 63, ActualBPP == 16 ? 0xFFFF : 0x7FFF);
    }
  }
}

constexpr CONRECT kClutArea{0, kClutRow0, kClutCols, kClutRows};
}  // namespace

// Works on a copy of all 16 rows, so palettes placed earlier survive when the whole area is
// written back.
int DownloadPalettes(int bank, std::span<const u16> block, int firstRow) {
  if (bank < 0 || bank >= kBanks) return 0;
  Scratch s(kClutCols * kClutRows);
  StoreImage(kClutArea, s.data());
  int placed = 0;
  size_t at = 0;
  for (int i = 0; i < kPalettesPerBank && at < block.size(); ++i) {
    u16 n = block[at++];
    if (n == 0) break;
    // A palette longer than a row or than the block is a data error: it and the rest stay out.
    if (n > kClutCols || n > block.size() - at) break;
    if (!place_palette(s, bank, i, block.subspan(at, n), std::max(firstRow, 0))) break;
    at += n;
    ++placed;
  }
  place_fixed_tables(s);
  ConLoadImage(kClutArea, s.data());
  return placed;
}

bool DownloadOnePalette(int bank, int index, std::span<const u16> palette) {
  if (bank < 0 || bank >= kBanks || index < 0 || index >= kPalettesPerBank || palette.empty())
    return false;
  u16 n = palette[0];
  // The empty span is refused above, so size() - 1 cannot wrap.
  if (n == 0 || n > kClutCols || n > palette.size() - 1) return false;
  Scratch s(kClutCols * kClutRows);
  StoreImage(kClutArea, s.data());
  bool ok = place_palette(s, bank, index, palette.subspan(1, n), 0);
  ConLoadImage(kClutArea, s.data());
  return ok;
}

namespace {
// The palette named by rA2 and the entries rA4, rA5 clipped to it; false when there are none.
bool palette_run(int& x, int& y, int& first, int& count) {
  // 0x0003000A names palette 10 of bank 3.
  u32 bank = rA2 >> 16, index = rA2 & 0xFFFF;
  if (bank >= kBanks || index >= kPalettesPerBank || asPaletteX[bank][index] < 0) return false;
  x = asPaletteX[bank][index], y = asPaletteY[bank][index];
  int n = asPaletteN[bank][index];
  // Taken as signed, so a huge register value counts as negative and is refused.
  i32 f = i32(rA4), c = i32(rA5);
  if (f < 0 || f >= n || c <= 0) return false;
  first = f;
  // With 16 entries, first 12 and a count of 10, 4 entries are left.
  count = std::min(c, n - f);
  return true;
}
}  // namespace

void GetPalette() {
  int x, y, first, count;
  if (!palette_run(x, y, first, count)) return;
  const u16* src = vram_units() + y * kVramW + x + first;
  mem.at(rA3, 2 * u32(count));  // bounds-checks the whole buffer first
  for (int i = 0; i < count; ++i) wr16(rA3 + 2 * u32(i), game_colour(src[i]));
}

void PutPalette() {
  int x, y, first, count;
  if (!palette_run(x, y, first, count)) return;
  // Checks the whole game buffer before the write is counted.
  mem.at(rA3, 2 * u32(count));
  u16* dst = reinterpret_cast<u16*>(vram_bytes_in({i16(x + first), i16(y), i16(count), 1})) +
             y * kVramW + x + first;
  for (int i = 0; i < count; ++i) dst[i] = screen_colour(rd16(rA3 + 2 * u32(i)));
}

namespace {
void dim_into(u16* out, int factor, const u16* table, int count) {
  bool wide = ActualBPP == 16;
  int gshift = 5, gmax = wide ? 63 : 31, rshift = wide ? 11 : 10;
  for (int i = 0; i < count; ++i) {
    u32 c = table[i];
    // A factor of 128 keeps the colour. At 192 a red of 20 becomes 30, and one of 31 is held at 31
    // instead of reaching 46.
    u32 r = std::min<u32>(((c >> rshift) & 31) * factor / 128, 31);
    u32 g = std::min<u32>(((c >> gshift) & gmax) * factor / 128, gmax);
    u32 b = std::min<u32>((c & 31) * factor / 128, 31);
    out[i] = u16(r << rshift | g << gshift | b);
  }
}
}  // namespace

const u16* DimPalette(int factor, const u16* table, int count) {
  count = std::clamp(count, 0, 256);
  // Keeps the factor within 0 to 255, so the unsigned products in dim_into never see a negative
  // one.
  factor &= 0xFF;
  int free = -1;
  for (int i = 0; i < kDimCacheEntries; ++i) {
    if (g_dim_keys[i].table == table && g_dim_keys[i].factor == factor) return g_dim_copies[i];
    if (!g_dim_keys[i].table && free < 0) free = i;
  }
  u16* out = g_spare;
  if (free >= 0 && g_next_dimmed + 256 <= kDimBufferUnits) {
    out = g_dim_buffer + g_next_dimmed;
    g_dim_keys[free] = {table, factor};
    g_dim_copies[free] = out;
    g_next_dimmed += count;
  }
  dim_into(out, factor, table, count);
  return out;
}

// Copies handed out by DimPalette hold only until here: later ones reuse the buffer from its
// start.
void ZeroDimPalettes() {
  for (auto& k : g_dim_keys) k = {nullptr, 0};
  g_next_dimmed = 0;
}

void ResetVramState() {
  ClearVRAM();
  InitPalettes();
  ZeroDimPalettes();
}

namespace {
// The copy video memory holds, while the write count stays at g_same_at.
std::shared_ptr<const std::vector<u16>> g_same_as;
u64 g_same_at = 0;
}  // namespace

VramState SaveVram() {
  VramState s;
  // A new copy is made only if something was written since the last one; otherwise the state
  // shares it.
  if (!g_same_as || g_same_at != g_writes) {
    g_same_as = std::make_shared<const std::vector<u16>>(storage());
    g_same_at = g_writes;
  }
  s.units = g_same_as;
  std::memcpy(s.palette_x, asPaletteX, sizeof asPaletteX);
  std::memcpy(s.palette_y, asPaletteY, sizeof asPaletteY);
  std::memcpy(s.palette_n, asPaletteN, sizeof asPaletteN);
  std::memcpy(s.row_offset, asPaletteRowOffset, sizeof asPaletteRowOffset);
  s.shadow_x = sShadowPaletteX, s.shadow_y = sShadowPaletteY;
  s.const_x = sConstPaletteX, s.const_y = sConstPaletteY;
  return s;
}

void LoadVram(const VramState& s) {
  // Units the same as those held are not written: what was drawn from them stays valid.
  const bool held = s.units == g_same_as && g_same_at == g_writes;
  if (s.units && !held && s.units->size() == storage().size()) {
    vram() = *s.units;
    g_same_as = s.units;
    // Read after vram() has raised the count; an earlier value would make the next SaveVram copy
    // the units again.
    g_same_at = g_writes;
  }
  std::memcpy(asPaletteX, s.palette_x, sizeof asPaletteX);
  std::memcpy(asPaletteY, s.palette_y, sizeof asPaletteY);
  std::memcpy(asPaletteN, s.palette_n, sizeof asPaletteN);
  std::memcpy(asPaletteRowOffset, s.row_offset, sizeof asPaletteRowOffset);
  sShadowPaletteX = s.shadow_x, sShadowPaletteY = s.shadow_y;
  sConstPaletteX = s.const_x, sConstPaletteY = s.const_y;
  ZeroDimPalettes();
}

}  // namespace vz::render
