/*
 * Brings an arena file into the heap, checks its layout, and sends its palettes, resident pages
 * and perspective floor to video memory. Loading records the file's address and size in
 * pBackgroundData and lBackgroundSize. Processing reads them back, so a load has to come first,
 * though the two may run as separate calls. The four kinds of arena differ in which floors they
 * carry and share one routine. A first-part arena also leaves a second floor in memory, to be
 * swapped in later without reading a file. Screen art and the text font follow the same pattern:
 * load, check, upload, then trim the heap block.
 */
#include "host/loaders/backgrounds.h"

#include <cstring>

#include "host/data/heap.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"
#include "host/render/cache.h"
#include "host/render/driver.h"
#include "host/render/vram.h"
#include "host/sound/sound.h"

namespace vz::loaders {
namespace {

constexpr int kBgBank = mf::kBackgroundBank;
constexpr int kFloorPalette = 79;
constexpr int kBandTexels = 320;
constexpr int kPageRows = 256;

// The number arrives as u32, so a negative one such as -1 becomes a huge value and fails the same
// single test.
int checked_background(u32 n, const char* call) {
  if (n >= u32(mf::kBackgrounds))
    fatal_stop(std::string(call) + ": no background " + std::to_string(i32(n)));
  return int(n);
}

// The background's file id; a number without a file stops with what was asked.
int file_of(int n, const char* call) {
  const int id = bg_dat_table.get(u32(n));
  if (id <= 0) fatal_stop(std::string(call) + ": background " + std::to_string(n) + " has no file");
  return id;
}

// The kind number is cast as it stands, so the table's 0 to 3 must follow BackgroundKind's order:
// single, first, second, floorless.
BackgroundKind kind_of(int n) { return BackgroundKind(mf::background_kind(n)); }

// The skew height is the row count times 0x12D2D / 65536, about 1.176, rounded down: 100 rows give
// 117.
void set_floor_height(int rows) {
  render::sFloorHeight = i16(rows);
  skew_height.set(i16((i64(rows) * 0x12D2D) >> 16));
}

// Uploads the resident pages, palettes and floor of a parsed background; trims or copies.
void process(int n, int keep) {
  const Loaded f{file_of(n, "ProcessBackground"), pBackgroundData, lBackgroundSize};
  if (f.addr == 0) fatal_stop("ProcessBackground: no background is loaded");
  const BackgroundKind kind = kind_of(n);
  BackgroundLayout l;
  if (std::string e = read_background_layout(f.bytes(), kind, l); !e.empty())
    data_file_error(f.id, e);

  // The second floor is only noted here, not uploaded. It lies at the front of the file, ahead of
  // the pages, so it survives the trimming below.
  if (kind == BackgroundKind::first) {
    render::sFloor2Height = i16(l.floor2_rows);
    pFloor2Data = f.addr + l.floor2.offset;
    pFloor2PaletteData = f.addr + l.floor2_palette.offset;
  }
  if (kind != BackgroundKind::floorless) set_floor_height(int(l.floor_rows));
  render::DownloadPalettes(kBgBank, palette_words(f, l.art.palettes), 0);
  if (kind != BackgroundKind::floorless) {
    render::DownloadOnePalette(kBgBank, kFloorPalette, palette_words(f, l.floor_palette));
  }
  u32 pages = 0;
  // On success `pages` holds the game address where the page data begins, which marks the end of
  // what must stay in memory.
  const render::ResidentResult r =
      render::DownloadVRAMResident(f.addr + l.art.block.offset, l.art.block.size, kBgBank, &pages);
  if (r != render::ResidentResult::ok)
    data_file_error(f.id, "its resident pages do not fit the free texture pages");
  // The floor is drawn into the bank's first 8-bit page, so the resident pages must have been
  // placed before it.
  if (kind != BackgroundKind::floorless) DownloadFloor(f.addr + l.floor.offset, int(l.floor_rows));

  const u32 kept = pages - f.addr;  // everything before the page data
  if (keep == 0) {
    data::ResizeMemory(f.addr, kept);
    lBackgroundSize = kept;  // the pages are gone: processing again must not read them
    return;
  }
  // The file stays for the caller; the frame headers (and a second floor) move to a copy.
  const u32 copy = data::GetMemory(kept);
  std::memmove(mem.at(copy, kept), mem.read_at(f.addr, kept), kept);
  // The bank's base and the second-floor pointers move to the copy, at the same offsets as in the
  // file.
  apVRAMIDBase.set(kBgBank, copy + l.art.block.offset);
  if (kind == BackgroundKind::first) {
    pFloor2Data = copy + l.floor2.offset;
    pFloor2PaletteData = copy + l.floor2_palette.offset;
  }
}

void load(u32 n_reg, const char* call) {
  const int n = checked_background(n_reg, call);
  const Loaded f = load_into_heap(file_of(n, call));
  pBackgroundData = f.addr;
  lBackgroundSize = f.size;
}

}  // namespace

void LoadBackground() {
  load(rA2, "LoadBackground");
  ProcessBackground(int(rA2), 0);
}
void LoadBackgroundAsync() { load(rA2, "LoadBackgroundAsync"); }
void LoadBackgroundNoProcess() { load(rA2, "LoadBackgroundNoProcess"); }

// Uploads the loaded file as arena `n`, then sets up what goes with it: the sound bank, if it has
// one, and the block map. With `keep` 0 the file is cut down in place; otherwise it stays whole
// and its headers are copied.
void ProcessBackground(int n, int keep) {
  checked_background(u32(n), "ProcessBackground");
  switch (kind_of(n)) {
    case BackgroundKind::first: LoadFirstBackground(n, keep); break;
    case BackgroundKind::second: LoadSecondBackground(n, keep); break;
    case BackgroundKind::floorless: LoadFloorlessBackground(n, keep); break;
    case BackgroundKind::single: LoadSingleBackground(n, keep); break;
  }
  // The low half of the pair is the first argument and the high half the second: 0x00030001 calls
  // InitSoundBank(1, 3). All ones means the arena has no bank.
  if (const u32 pair = bg_sound_table[size_t(n)]; pair != 0xFFFFFFFFu) {
    sound::InitSoundBank(int(pair & 0xFFFF), int(pair >> 16));
  }
  // The block maps are the game's tables; the map pointer follows them.
  const GameSym& map_base = image_require("pMapBase");
  const GameSym& map_addr = image_require("bg_map_addr");
  wr32(map_base.addr(), rd32(map_addr.addr() + 4 * u32(n)));
}

void LoadSingleBackground(int n, int keep) { process(n, keep); }
void LoadFirstBackground(int n, int keep) { process(n, keep); }
void LoadSecondBackground(int n, int keep) { process(n, keep); }
void LoadFloorlessBackground(int n, int keep) { process(n, keep); }

void DownloadFloor(u32 texture, int rows) {
  const int page = render::as8TPageXref[kBgBank][0];
  // Pages lie 16 to a row, each 64 words wide and 256 lines high: page 17 starts at x 64, y 256.
  const int x = (page & 15) * 64, y = (page / 16) * kPageRows;
  std::vector<u8> band(size_t(kBandTexels) * size_t(rows));
  const u8* src = mem.read_at(texture, u32(mf::kFloorWidth) * u32(rows));
  for (int b = 0; b < 3; ++b) {
    // A band is cut at the page's last row: nothing of the floor lands in the page below.
    const int first = b * rows;
    const int kept = std::min(rows, kPageRows - first);
    if (kept <= 0) break;
    for (int r = 0; r < kept; ++r) {
      std::memcpy(&band[size_t(r) * kBandTexels],
                  src + size_t(r) * mf::kFloorWidth + size_t(b) * kBandTexels, kBandTexels);
    }
    // The width is halved because the rectangle counts 16-bit words, each holding two 8-bit
    // texels.
    const render::CONRECT rect{i16(x), i16(y + first), i16(kBandTexels / 2), i16(kept)};
    render::ConLoadImage(rect, reinterpret_cast<const u16*>(band.data()));
  }
}

void DownloadFloor2() {
  // Only a first-part scene keeps a second floor; without one there is nothing to switch to.
  if (pFloor2Data == 0) return;
  set_floor_height(render::sFloor2Height);
  const u32 count = rd16(pFloor2PaletteData);
  // One word more than the colours, since the count itself goes first.
  std::vector<u16> palette(count + 1);
  for (u32 i = 0; i <= count; ++i) palette[i] = rd16(pFloor2PaletteData + 2 * i);
  render::DownloadOnePalette(kBgBank, kFloorPalette, palette);
  DownloadFloor(pFloor2Data, render::sFloor2Height);
}

void LoadVRAMData() {
  const u32 bank = rA2;
  const int id = i32(rA3);
  if (bank >= 32) fatal_stop("LoadVRAMData: no art bank " + std::to_string(i32(bank)));
  if (id < 0 || id >= data::kFileCount) fatal_stop("LoadVRAMData: no file " + std::to_string(id));
  const Loaded f = load_into_heap(id);
  ResidentLayout l;
  if (std::string e = read_resident_layout(f.bytes(), l); !e.empty()) data_file_error(id, e);
  render::DownloadPalettes(int(bank), palette_words(f, l.palettes), 0);
  u32 pages = 0;
  if (render::DownloadVRAMResident(f.addr + l.block.offset, l.block.size, int(bank), &pages) !=
      render::ResidentResult::ok) {
    data_file_error(id, "its resident pages do not fit the free texture pages");
  }
  // Only the part before the pages stays. This has to follow the upload, which reads the pages
  // from this block.
  data::ResizeMemory(f.addr, pages - f.addr);
}

void LoadText() {
  const Loaded f = load_into_heap(data::kFileText);
  ArtLayout a;
  if (std::string e = read_art_layout(f.bytes(), a); !e.empty()) data_file_error(f.id, e);
  apIDBase.set(mf::kTextBank, f.addr + a.image.offset);
  render::DownloadPalettes(mf::kTextBank, palette_words(f, a.palettes), 0);
  // The palettes lie after the image area and are cut off here, so they must be uploaded first.
  data::ResizeMemory(f.addr, a.image.offset + a.image.size);
}

// The front end is part of the program: there is no overlay to load.
void LoadFluffCode() {}
// Although no overlay is ever loaded, the call still has an effect: it resets the heap set aside
// for it.
void DumpFluffCode() { data::ResetFluffHeap(); }

}  // namespace vz::loaders
