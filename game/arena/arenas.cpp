/*
 * Turns the arena content into the byte layouts that the background code reads from game memory.
 * Block modules are laid out first, because each record's slot list stores their addresses. A
 * record is one run of bytes: header, slot list, scroll rates, display-list set; the size
 * functions and the writers must agree on every byte of it. Arena numbers reach records by name,
 * through record_index and record_addr, and get_curback_mod answers the current one in rA1.
 * check_arenas tests the finished tables at start-up.
 */
#include "game/arena/arenas.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/arena_content.h"
#include "content/scenery_content.h"
#include "game/arena/background.h"
#include "game/arena/scenery.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/kernel/objects.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace ac = content::arenas;

namespace {

constexpr u32 kRecordHeader = 28;
constexpr u32 kRatesBytes = 36;
// These words stand in the slot list where a module address could, and init_bakmods_partial tells
// them apart by value alone, so both places must use the same numbers.
constexpr u32 kSlotUnused = 1, kSlotEnd = 0xFFFFFFFF, kSlotCentre = 0xFFFFFFFE;

// Names must match exactly. A record without a row gets a_no_scenery rather than 0, because
// init_bakmods_partial calls the routine without testing it.
const CodePoint& scenery_of(std::string_view record) {
  struct Row {
    std::string_view record;
    const CodePoint* routine;
  };
  const Row rows[] = {
      {"subway_mod", &a_calla_subway},   {"street_mod", &a_street_scenery},
      {"desert_mod", &a_desert_scenery}, {"roof_mod", &a_roof_scenery},
      {"tower_mod", &a_tower_scenery},   {"bridge_mod", &a_bridge_scenery},
      {"soul_mod", &a_soul_scenery},     {"temple_mod", &a_temple_scenery},
      {"grave_mod", &a_grave_scenery},   {"water_mod", &a_water_scenery},
      {"hell_mod", &a_hell_scenery},     {"arm_mod", &a_arm_scenery},
      {"arena_mod", &a_arena_scenery},   {"bat_mod", &a_bat_scenery},
      {"wood_mod", &a_wood_scenery},     {"spiral_mod", &a_spiral_scenery},
      {"tmod_mod", &a_tmod_scenery},     {"plane_mod", &a_plane_scenery},
      {"pool_mod", &a_pool_scenery},     {"bridge2_mod", &a_bridge2_scenery},
  };
  for (const Row& r : rows)
    if (r.record == record) return *r.routine;
  return a_no_scenery;
}

// The records' symbols, made below (records point at each other).
extern const std::vector<std::unique_ptr<GameSym>> kRecordSyms;
// A negative index gives 0, the value check_arenas looks for in table_o_mods.
u32 record_addr(int r) { return r < 0 ? 0 : kRecordSyms[size_t(r)]->addr(); }

// Every record's block maps, laid out once: per record, per plane in use, the module's offset.
struct Layout {
  std::vector<std::vector<ac::PlaneMap>> planes;
  std::vector<std::vector<u32>> module_at;
  u32 bytes = 0;
};
Layout make_layout() {
  Layout l;
  for (int r = 0; r < ac::kRecordCount; ++r) {
    l.planes.push_back(ac::record_planes(r));
    l.module_at.emplace_back();
    for (const ac::PlaneMap& m : l.planes.back()) {
      // The offset is noted before the module's own size is added. A first module with 3 blocks
      // takes 10 + 3 * 10 = 40 bytes, so the second starts at 40.
      l.module_at.back().push_back(l.bytes);
      l.bytes += kModuleSize + kBlockSize * u32(m.blocks.size());
    }
  }
  return l;
}
// Must stay above arena_block_maps, whose constructor takes its size from here; objects in one
// source file are initialised in order of definition.
const Layout kLayout = make_layout();

// Block modules, each followed by its block list.
const GameSym arena_block_maps{"arena_block_maps", kLayout.bytes, 4, [](u32 base) {
                                 for (int r = 0; r < ac::kRecordCount; ++r) {
                                   const int scene = ac::scene_index(ac::kRecords[r].scene);
                                   for (size_t i = 0; i < kLayout.planes[size_t(r)].size(); ++i) {
                                     const ac::PlaneMap& m = kLayout.planes[size_t(r)][i];
                                     u32 a = base + kLayout.module_at[size_t(r)][i];
                                     wr16(a, u16(m.width));
                                     wr16(a + 2, u16(m.height));
                                     wr16(a + 4, u16(m.blocks.size()));
                                     wr32(a + 6, a + kModuleSize);
                                     a += kModuleSize;
                                     // Blocks keep the order of the content, which has to be
                                     // ascending x: fill searches the list by halves and stops at
                                     // the first block right of the window.
                                     for (const ac::Block& b : m.blocks) {
                                       wr16(a, b.flags);
                                       wr16(a + 2, u16(b.x));
                                       wr16(a + 4, u16(b.y));
                                       // An offset, not an address: fill keeps the low 24 bits and
                                       // adds the base of the loaded art.
                                       wr32(a + 6, content::scenery::block_header(scene, b.tile));
                                       a += kBlockSize;
                                     }
                                   }
                                 }
                               }};

// `i` counts the planes in use and is not the plane number: with planes 1 and 3 in use, plane 3 is
// index 1.
u32 module_addr(int record, size_t i) {
  return arena_block_maps.addr() + kLayout.module_at[size_t(record)][i];
}

// Record, then its scroll rates row, then its display-list set.
u32 slot_list_bytes(int r) {
  const ac::Arena& a = ac::kRecords[r];
  u32 n = 4;  // the end word
  int top = 0;
  for (int p = 1; p <= 8; ++p)
    if (a.planes >> (p - 1) & 1) top = p;
  for (int p = 1; p <= top; ++p) n += (a.planes >> (p - 1) & 1) ? kPlaneEntrySize : 4;
  // The centring marker takes the place of the end word counted above; added here are 8 bytes per
  // plane and the closing zero.
  if (a.centred) n += 8 * u32(kLayout.planes[size_t(r)].size()) + 4;
  n += a.floor == ac::kNoFloor ? 4 : 8;
  return n;
}
// Room for 13 pairs and the closing zero. write_dlist adds three pairs after the draw rows and
// checks no bound, so the rows may write at most ten.
constexpr u32 kDlistWords = 2 * (8 + 1 + 2 + 2) + 1;
u32 record_bytes(int r) {
  return kRecordHeader + slot_list_bytes(r) + kRatesBytes + 4 * kDlistWords;
}

u32 rates_addr(u32 rec, int r) { return rec + kRecordHeader + slot_list_bytes(r); }
u32 dlist_addr(u32 rec, int r) { return rates_addr(rec, r) + kRatesBytes; }

// Writes {list cell, camera cell} pairs in the order of the draw rows. A floor row becomes a
// marker pair, or nothing at all when the arena has no floor, which shortens the set. Camera 0
// stands for the main camera, worldtlx.
void write_dlist(u32 a, std::string_view record, bool floor) {
  auto pair = [&](u32 x, u32 y) {
    wr32(a, x);
    wr32(a + 4, y);
    a += 8;
  };
  for (const ac::DrawRow& row : ac::draw_rows(ac::order_of(record))) {
    if (row.list == ac::kFloorRow) {
      if (floor) pair(kDlistMarker, 0);
      continue;
    }
    pair(baklst_addr(u32(row.list)), row.camera ? worldtlx_addr(u32(row.camera)) : worldtlx.addr());
  }
  pair(kDlistMarker, 1);
  pair(objlst.addr(), worldtlx.addr());
  pair(objlst2.addr(), worldtlx.addr());
  wr32(a, 0);
}

// The offsets are those init_bakmods_partial reads, so a field can only move in both places
// together.
void write_record(u32 rec, int r) {
  const ac::Arena& a = ac::kRecords[r];
  wr16(rec, a.sky);
  wr16(rec + 2, u16(a.top));
  // Stored as a distance from the top, which the reader adds back: top -20 and ground 200 store
  // 220.
  wr16(rec + 4, u16(a.ground - a.top));
  wr16(rec + 6, u16(a.start_x));
  wr16(rec + 8, u16(a.left));
  wr16(rec + 10, u16(a.right));
  wr32(rec + 12, scenery_of(a.record));
  wr32(rec + 16, rates_addr(rec, r));
  wr32(rec + 20, dlist_addr(rec, r));
  // The bell arena's second record draws with the bell arena's rates and lists; the versus
  // screen with the set of screens without an arena.
  if (a.record == "bell2_mod") {
    const int bell = ac::record_index("bell_mod");
    const u32 bell_rec = record_addr(bell);
    wr32(rec + 16, rates_addr(bell_rec, bell));
    wr32(rec + 20, dlist_addr(bell_rec, bell));
  }
  if (a.record == "vs_mod") wr32(rec + 20, dlists_bogus.addr());
  // The first slot cell to fill. The eight cells are adjacent, and the reader moves on one cell
  // per entry or unused word.
  wr32(rec + 24, bak1mods.addr());
  u32 p = rec + kRecordHeader;
  const auto& maps = kLayout.planes[size_t(r)];
  size_t next = 0;
  // Steps through plane numbers while `next` steps through the maps: planes 1 and 3 give an entry,
  // an unused word, an entry. The maps must be in ascending plane order, because a number already
  // passed is never matched and the loop would not end.
  for (int n = 1; next < maps.size(); ++n) {
    if (maps[next].plane != n) {
      wr32(p, kSlotUnused);
      p += 4;
      continue;
    }
    wr32(p, module_addr(r, next));
    wr32(p + 4, 0);  // the module's origin at the plane's origin
    p += kPlaneEntrySize;
    ++next;
  }
  if (a.centred) {
    // For each pair the reader sets the camera to the middle of the module, replacing the start x
    // set earlier. A width of 400 gives 400 * 1.25 / 2 - 199 = 51.
    wr32(p, kSlotCentre);
    p += 4;
    for (size_t i = 0; i < maps.size(); ++i, p += 8) {
      wr32(p, module_addr(r, i));
      wr32(p + 4, worldtlx_addr(u32(maps[i].plane)));
    }
    wr32(p, 0);
    p += 4;
  } else {
    wr32(p, kSlotEnd);
    p += 4;
  }
  if (a.floor == ac::kNoFloor) {
    wr32(p, 0);
  } else {
    // Any non-zero word announces a floor; setup_floor_info then takes the scroll cell's address
    // from the word after it.
    wr32(p, 1);
    wr32(p + 4, a.floor == ac::kMainFloor ? scrollx.addr() : scrollx_addr(a.floor));
  }
  const u32 rates = rates_addr(rec, r);
  // A rate of 64 becomes 0x10000, one whole; 48 becomes 0xC000, three quarters.
  for (u32 i = 0; i < 9; ++i) wr32(rates + 4 * i, u32(a.rates[i]) << 10);  // 1/64 -> 16.16
  write_dlist(dlist_addr(rec, r), a.record, a.floor != ac::kNoFloor);
}

// The builder captures `r` by value because it outlives the loop. The name is passed as a bare
// pointer, so the content's string must end in a zero byte.
std::vector<std::unique_ptr<GameSym>> make_records() {
  std::vector<std::unique_ptr<GameSym>> out;
  for (int r = 0; r < ac::kRecordCount; ++r)
    out.push_back(std::make_unique<GameSym>(ac::kRecords[r].record.data(), record_bytes(r), 4,
                                            [r](u32 a) { write_record(a, r); }));
  return out;
}
const std::vector<std::unique_ptr<GameSym>> kRecordSyms = make_records();

}  // namespace

const GameArray<u32, kArenas> table_o_mods{
    "table_o_mods", [](u32 a) {
      for (u32 n = 0; n < kArenas; ++n)
        wr32(a + 4 * n, record_addr(ac::record_index(ac::kArenaRecords[n])));
    }};

// Starts with every number mapped to itself, then writes each pair both ways: 4 gives 40, 40 gives
// 4, and 2 stays 2.
const GameArray<i16, 43> bgnd_2on2_mod_xref{"bgnd_2on2_mod_xref", [](u32 a) {
                                              for (u32 n = 0; n < 43; ++n) wr16(a + 2 * n, u16(n));
                                              const u16 pairs[][2] = {{0, 37},  {1, 38}, {3, 42},
                                                                      {4, 40},  {6, 39}, {12, 35},
                                                                      {13, 36}, {15, 41}};
                                              for (const auto& p : pairs) {
                                                wr16(a + 2 * p[0], p[1]);
                                                wr16(a + 2 * p[1], p[0]);
                                              }
                                            }};

// Index 0 is the first plane in use, whatever its number, so every arena listed here needs a
// record with at least one plane.
const GameArray<u32, kArenas> bg_map_addr{
    "bg_map_addr", [](u32 a) {
      for (u32 n = 0; n < kArenas; ++n)
        wr32(a + 4 * n, module_addr(ac::record_index(ac::kArenaRecords[n]), 0));
    }};
const GameVar<u32> pMapBase{"pMapBase"};

// Planes 8 down to 1, then the two object lists on the main camera: ten pairs and the end word
// make 21 words.
const GameArray<u32, 21> dlists_ceiling{"dlists_ceiling", [](u32 a) {
                                          for (u32 n = kPlanes; n >= 1; --n, a += 8) {
                                            wr32(a, baklst_addr(n));
                                            wr32(a + 4, worldtlx_addr(n));
                                          }
                                          wr32(a, objlst.addr());
                                          wr32(a + 4, worldtlx.addr());
                                          wr32(a + 8, objlst2.addr());
                                          wr32(a + 12, worldtlx.addr());
                                          wr32(a + 16, 0);
                                        }};

u32 arena_mod(const char* name) { return record_addr(ac::record_index(name)); }
u32 ladder_mod() { return arena_mod("ladder_mod"); }
u32 steel_mod() { return arena_mod("steel_mod"); }
u32 buyin_mod() { return arena_mod("buyin_mod"); }
u32 endstone_mod() { return arena_mod("endstone_mod"); }
u32 bell2_mod() { return arena_mod("bell2_mod"); }
u32 vs_mod() { return arena_mod("vs_mod"); }

// The 16-bit unsigned cast lets one comparison catch negative numbers too: -1 becomes 65535 and
// stops the program.
void get_curback_mod() {
  const u32 n = static_cast<u16>(curback.get());
  if (n >= kArenas) fatal_stop("get_curback_mod: no arena " + std::to_string(n));
  rA1 = table_o_mods.get(n);
}

// The content is checked before the tables built from it, and only the first problem found is
// reported.
void check_arenas() {
  if (std::vector<std::string> p = ac::content_problems(); !p.empty())
    fatal_stop("arena tables: " + p.front());
  for (u32 n = 0; n < kArenas; ++n)
    if (table_o_mods.get(n) == 0)
      fatal_stop("arena tables: arena " + std::to_string(n) + " has no record");
  // A new game draws its arena from the rotation until one has a background file.
  bool any = false;
  for (u32 n = 0; n < kRotationArenas; ++n) any = any || bg_dat_table.get(n) != 0;
  if (!any) fatal_stop("arena tables: no arena of the rotation has a background file");
}

}  // namespace vz
