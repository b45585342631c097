// The image cache: turns one display object into a sprite or box primitive, decoding its image
// into a texture region of emulated video memory only when the region does not already hold
// that frame; the per-player region lists; the resident pages the loaders upload and the page
// allocator.
#pragma once

#include <span>
#include <vector>

#include "host/render/raster.h"
#include "host/render/vram.h"

namespace vz::render {

// A texture region a group of images decodes into.
struct TPageInfo {
  i16 sIDNum;     // group; -1 ends a list
  i16 sTPageNum;  // page relative to the player's first page
  i16 sTPageU, sTPageV;
  i16 sUsedThisVBlank;
  u32 DispObj;     // owning display object (game address), 0 when free
  u32 lCurrShape;  // shape decoded into the region, 0 = none
};
using RegionList = std::vector<TPageInfo>;

constexpr int kFirstFighterBank = 1, kLastFighterBank = 26, kSelectBank = 27, kVersusBank = 28,
              kOptionsBank = 29, kTextBank = 30, kBackgroundBank = 31;
constexpr int kResidentPages = 10;
constexpr u32 kStagingBytes = 49152;
constexpr int asPlayerFirstTPage[2] = {26, 29};

extern RegionList* apCharTPageInfo[2][kBanks];
extern RegionList* apPlayerTPageInfo[2];
extern i16 as8TPageXref[kBanks][kResidentPages], as4TPageXref[kBanks][kResidentPages];
extern i16 nextTPage;
extern bool bUsePage15;
extern u32 lNextDecompIndex;
extern u32 ViewDispObj;

// The lists for art that has none of its own: fighter banks keep three 128 x 160 body regions
// (group 0) and six 64 x 96 effect regions (group 1); the other banks one group-0 region each.
RegionList default_fighter_regions();
// Replaces a bank's list for one player (the shared banks 27-30 for both).
void set_region_list(int player, int bank, RegionList list);

enum SpriteResult : i32 { kPlain = 0, kFlipped = 1, kScaled = 2, kNotDrawn = 3, kBox = 4 };

i32 ProcessSprite(u32 obj, int scrollX, int scrollY, GsSPRITE& sprite, GsBOXF& box);
// The same for player `player`'s shadow record (ShadowObjs).
i32 ProcessShadow(int player, int scrollX, int scrollY, GsSPRITE& sprite, GsBOXF& box);
TPageInfo* FindTPageInfo(int player, u32 obj);
int GetPlayer(i16 oid);
void InitPlayerVRAM();
void InitUsedPlayerTPages();
void CleanupPlayerTPages();

enum class ResidentResult { ok, truncated, too_many_pages, past_player_pages };
// Uploads a resident-page block (`size` bytes of game memory at `data`) for `bank`;
// `page_data` receives the address of its page data. A block shorter than its pages, holding
// more pages than a bank's table or reaching the players' pages is refused whole (a data-file
// error) and changes nothing.
ResidentResult DownloadVRAMResident(u32 data, u32 size, int bank, u32* page_data);
// Everything between screens: the allocator, the regions, the palettes.
void ResetDisplaySystem();

// Packs a decoded 8-bit image of `w` texels a row (a multiple of 4) into 4-bit texels in place,
// first texel high; each row becomes packed_row_bytes(w) bytes.
void Pack8To4(u8* buffer, int w, int h);
u32 packed_row_bytes(u32 w);
void FixTPageData(u8* data, u32 n);

// Start-up state of every table here (tests; the program starts once).
void ResetCacheState();

// Every region list with what each region holds, the lists the players draw from, the resident
// page tables and the allocator: kept with a saved frame, together with the video memory the
// regions describe (VramState).
struct CacheState {
  std::vector<RegionList> lists;
  int player_list[2];  // index into `lists` of each player's list in use, -1 for none
  i16 xref8[kBanks][kResidentPages], xref4[kBanks][kResidentPages];
  i16 next_page;
  bool page15;
  u32 decomp_index, view_obj;
};
CacheState SaveCache();
void LoadCache(const CacheState& s);

}  // namespace vz::render
