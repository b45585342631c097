// Authored content of the arenas, the one place it is written down: each arena module record's
// numbers (camera, limits, planes, scroll rates, floor), the scene its art shows, and the block
// maps of its planes, laid out from the scene's tile set. The game builds its records and block
// maps in game memory from it; the data generator draws each scene's tiles into the background
// files' resident pages, with their frame headers where the blocks point. Header-only.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vz::content::arenas {

// ---- Scenes: what a backdrop shows ------------------------------------------------------------

enum class Sky : uint8_t { day, dusk, night, fire, dark, indoor };
enum class Far : uint8_t { mountains, hills, skyline, dunes, cavern, wall, clouds };
enum class Mid : uint8_t { buildings, trees, pillars, rocks, tombs, arches, towers };
enum class Near : uint8_t { fence, bushes, rocks, lamps, crystals, rails, torches };

struct Rgb {
  uint8_t r, g, b;
};

struct Scene {
  std::string_view name;
  Sky sky;
  Far far;
  Mid mid;
  Near near;
  Rgb sky_top, sky_low, far_rgb, mid_rgb, near_rgb, ground, light;
};

// clang-format off
inline constexpr Scene kScenes[] = {
    {"subway",   Sky::dark,   Far::wall,      Mid::pillars,   Near::rails,    {20, 22, 26}, {48, 56, 52}, {70, 96, 84}, {120, 120, 110}, {90, 80, 70}, {60, 58, 54}, {250, 230, 120}},
    {"street",   Sky::night,  Far::skyline,   Mid::buildings, Near::lamps,    {8, 10, 40}, {60, 40, 90}, {40, 40, 70}, {90, 70, 80}, {60, 60, 70}, {70, 64, 60}, {255, 220, 110}},
    {"desert",   Sky::day,    Far::dunes,     Mid::rocks,     Near::bushes,   {70, 120, 220}, {240, 200, 150}, {220, 170, 110}, {190, 110, 60}, {90, 130, 60}, {220, 180, 120}, {255, 240, 180}},
    {"roof",     Sky::dusk,   Far::skyline,   Mid::towers,    Near::rails,    {40, 30, 90}, {250, 130, 80}, {80, 60, 90}, {110, 80, 70}, {80, 80, 90}, {90, 80, 80}, {255, 210, 120}},
    {"tower",    Sky::night,  Far::mountains, Mid::arches,    Near::torches,  {10, 10, 30}, {50, 50, 110}, {50, 60, 100}, {130, 120, 110}, {100, 90, 80}, {90, 86, 80}, {255, 170, 60}},
    {"bridge",   Sky::day,    Far::mountains, Mid::trees,     Near::rails,    {90, 150, 230}, {200, 220, 240}, {110, 130, 170}, {50, 110, 60}, {120, 90, 60}, {110, 90, 70}, {255, 255, 220}},
    {"soul",     Sky::fire,   Far::cavern,    Mid::pillars,   Near::crystals, {30, 0, 40}, {140, 40, 120}, {80, 30, 90}, {110, 80, 130}, {120, 200, 220}, {70, 50, 80}, {180, 255, 255}},
    {"bell",     Sky::dusk,   Far::hills,     Mid::towers,    Near::fence,    {60, 40, 110}, {240, 150, 90}, {90, 70, 100}, {140, 110, 90}, {90, 70, 50}, {100, 90, 70}, {255, 220, 90}},
    {"temple",   Sky::day,    Far::mountains, Mid::pillars,   Near::torches,  {100, 160, 230}, {230, 230, 210}, {120, 140, 160}, {200, 180, 140}, {140, 100, 60}, {170, 150, 110}, {255, 180, 60}},
    {"grave",    Sky::night,  Far::hills,     Mid::tombs,     Near::fence,    {5, 10, 20}, {40, 60, 70}, {30, 50, 50}, {110, 115, 120}, {50, 50, 60}, {50, 60, 50}, {220, 230, 255}},
    {"pit",      Sky::dark,   Far::cavern,    Mid::rocks,     Near::crystals, {10, 8, 8}, {60, 40, 30}, {70, 50, 40}, {100, 80, 60}, {150, 150, 160}, {60, 50, 40}, {255, 120, 40}},
    {"water",    Sky::day,    Far::mountains, Mid::trees,     Near::rocks,    {80, 170, 230}, {210, 240, 250}, {90, 140, 170}, {40, 120, 90}, {100, 100, 100}, {60, 110, 150}, {255, 255, 230}},
    {"hell",     Sky::fire,   Far::mountains, Mid::rocks,     Near::crystals, {40, 0, 0}, {230, 90, 20}, {90, 20, 10}, {70, 30, 20}, {255, 140, 30}, {80, 30, 20}, {255, 230, 80}},
    {"cave",     Sky::dark,   Far::cavern,    Mid::rocks,     Near::crystals, {10, 12, 14}, {40, 50, 60}, {60, 66, 74}, {90, 86, 80}, {80, 180, 200}, {60, 56, 50}, {160, 240, 255}},
    {"bank",     Sky::indoor, Far::wall,      Mid::pillars,   Near::lamps,    {60, 50, 40}, {120, 100, 70}, {140, 120, 80}, {200, 190, 160}, {170, 140, 60}, {120, 100, 80}, {255, 230, 140}},
    {"lost",     Sky::dusk,   Far::hills,     Mid::arches,    Near::bushes,   {50, 60, 90}, {220, 160, 120}, {90, 90, 90}, {140, 130, 110}, {60, 90, 50}, {90, 80, 60}, {255, 220, 160}},
    {"arm",      Sky::indoor, Far::wall,      Mid::pillars,   Near::fence,    {40, 40, 44}, {90, 84, 80}, {100, 90, 80}, {150, 140, 130}, {130, 130, 140}, {80, 70, 60}, {255, 200, 120}},
    {"arena",    Sky::day,    Far::wall,      Mid::arches,    Near::fence,    {110, 170, 240}, {230, 220, 200}, {180, 150, 110}, {210, 190, 150}, {140, 90, 50}, {200, 170, 120}, {255, 250, 220}},
    {"bat",      Sky::night,  Far::mountains, Mid::towers,    Near::rocks,    {10, 0, 20}, {80, 30, 70}, {40, 20, 50}, {60, 50, 70}, {70, 60, 70}, {50, 40, 50}, {255, 240, 180}},
    {"wood",     Sky::day,    Far::hills,     Mid::trees,     Near::bushes,   {120, 190, 240}, {220, 240, 220}, {90, 150, 100}, {40, 110, 50}, {60, 130, 40}, {90, 80, 50}, {255, 255, 200}},
    {"spiral",   Sky::night,  Far::clouds,    Mid::towers,    Near::crystals, {20, 0, 50}, {120, 60, 160}, {100, 80, 150}, {110, 90, 130}, {200, 120, 240}, {70, 60, 90}, {255, 200, 255}},
    {"tmod",     Sky::dark,   Far::wall,      Mid::tombs,     Near::torches,  {20, 16, 12}, {70, 60, 40}, {110, 90, 60}, {150, 130, 90}, {120, 80, 40}, {90, 70, 50}, {255, 170, 60}},
    {"plane",    Sky::day,    Far::clouds,    Mid::towers,    Near::rails,    {60, 130, 230}, {190, 220, 250}, {240, 240, 250}, {120, 120, 130}, {100, 100, 110}, {110, 110, 100}, {255, 255, 255}},
    {"pool",     Sky::indoor, Far::wall,      Mid::pillars,   Near::rails,    {30, 60, 80}, {80, 140, 160}, {90, 150, 170}, {200, 210, 210}, {160, 170, 180}, {60, 140, 190}, {200, 255, 255}},
    {"bridge2",  Sky::dusk,   Far::mountains, Mid::towers,    Near::rails,    {50, 40, 100}, {250, 170, 100}, {100, 80, 120}, {110, 100, 100}, {120, 90, 60}, {100, 80, 60}, {255, 220, 140}},
    {"kfu2",     Sky::dusk,   Far::mountains, Mid::arches,    Near::lamps,    {70, 50, 110}, {250, 180, 120}, {120, 100, 130}, {170, 60, 40}, {200, 60, 40}, {150, 120, 80}, {255, 200, 80}},
    {"vorth",    Sky::fire,   Far::cavern,    Mid::pillars,   Near::torches,  {20, 0, 10}, {120, 20, 30}, {70, 20, 30}, {90, 60, 70}, {110, 70, 60}, {60, 30, 30}, {255, 160, 60}},
    {"kfu5",     Sky::indoor, Far::wall,      Mid::pillars,   Near::lamps,    {60, 20, 10}, {140, 60, 30}, {150, 70, 40}, {180, 40, 30}, {200, 160, 60}, {120, 80, 50}, {255, 210, 100}},
    {"kfu5b",    Sky::night,  Far::mountains, Mid::arches,    Near::lamps,    {10, 10, 40}, {60, 60, 120}, {50, 50, 90}, {150, 50, 40}, {200, 60, 40}, {90, 70, 60}, {255, 200, 100}},
    {"pitcity",  Sky::night,  Far::skyline,   Mid::buildings, Near::rails,    {0, 0, 10}, {70, 30, 40}, {40, 30, 50}, {70, 60, 70}, {80, 80, 90}, {50, 45, 45}, {255, 200, 90}},
    {"vocity",   Sky::fire,   Far::skyline,   Mid::towers,    Near::rails,    {30, 10, 20}, {200, 80, 50}, {60, 30, 40}, {80, 60, 70}, {90, 80, 80}, {70, 50, 50}, {255, 220, 120}},
    {"ladder",   Sky::night,  Far::clouds,    Mid::towers,    Near::crystals, {0, 0, 20}, {30, 20, 70}, {60, 50, 110}, {120, 110, 140}, {160, 140, 200}, {40, 40, 60}, {255, 255, 200}},
    {"steel",    Sky::indoor, Far::wall,      Mid::pillars,   Near::rails,    {50, 56, 64}, {110, 120, 130}, {130, 140, 150}, {160, 170, 180}, {120, 120, 130}, {80, 84, 90}, {230, 240, 255}},
    {"buyin",    Sky::dark,   Far::wall,      Mid::arches,    Near::torches,  {10, 8, 8}, {50, 40, 36}, {80, 70, 60}, {110, 100, 90}, {100, 70, 40}, {50, 44, 40}, {255, 170, 70}},
    {"endstone", Sky::dusk,   Far::mountains, Mid::rocks,     Near::bushes,   {40, 30, 70}, {230, 140, 100}, {90, 70, 90}, {120, 110, 100}, {60, 80, 50}, {90, 80, 70}, {255, 220, 150}},
};
// clang-format on
inline constexpr int kSceneCount = int(std::size(kScenes));

constexpr int scene_index(std::string_view name) {
  for (int i = 0; i < kSceneCount; ++i)
    if (kScenes[i].name == name) return i;
  return -1;
}

// ---- Tiles: every scene draws the same tile set in its own style ----------------------------

// clang-format off
enum Tile : uint8_t { kSkyTile, kCloud, kFarA, kFarB, kFar2, kMid2, kMidA, kMidB, kNearA, kNearB, kGround, kTiles };
// clang-format on
struct TileSize {
  uint8_t w, h;
};
inline constexpr TileSize kTileSize[kTiles] = {{64, 240}, {96, 32},  {200, 80}, {200, 80},
                                               {160, 64}, {64, 112}, {96, 128}, {96, 128},
                                               {64, 48},  {64, 48},  {128, 48}};
inline constexpr int kMaxTileWidth = 250;  // the planes' search margin

// A lake's blocks show frames of the arena's water scenery instead of a scene tile; the water's
// process gives them its next frames by their depth (content/scenery_content.h).
enum LakeTile : uint8_t { kLakeA = kTiles, kLakeB, kLakeC, kLakeD, kAllTiles };
inline constexpr TileSize kLakeTileSize = {64, 16};
constexpr TileSize tile_size(uint8_t tile) {
  return tile < kTiles ? kTileSize[tile] : kLakeTileSize;
}

// Backdrops are laid out above a horizon: the floor's top edge on a floored arena.
inline constexpr int kHorizon = 160;
inline constexpr int kSkyTop = -28;  // the camera rises about 16 pixels above its rest

// The background files hold scenes in groups: a group's files all carry the same scenes in the
// same order, so every arena that uses one of them finds its tiles at the same frame headers.
inline constexpr std::array<std::string_view, 2> kGroups[] = {
    {"hell", "cave"},   {"subway", "street"}, {"soul", "tower"},   {"bank", "roof"},
    {"pit", "pitcity"}, {"kfu5", "kfu5b"},    {"vorth", "vocity"},
};

// The scenes a background file holds, in order: its group, or the scene alone.
inline std::vector<int> file_scenes(int scene) {
  for (const auto& g : kGroups)
    for (std::string_view n : g)
      if (n == kScenes[scene].name) return {scene_index(g[0]), scene_index(g[1])};
  return {scene};
}

// Resident-page block of a background file: 12 bytes of page header, then the frame headers
// (12 bytes: image, width, height, anchors, palette), a scene's tiles after the previous scene's.
inline constexpr uint32_t kPageHeader = 12, kHeaderBytes = 12;
inline uint32_t tile_header(int scene, int tile) {
  const std::vector<int> scenes = file_scenes(scene);
  const int at = int(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin());
  return kPageHeader + kHeaderBytes * uint32_t(at * kTiles + tile);
}

// ---- Arena module records ---------------------------------------------------------------------

// Scroll rates in 1/64 pixel per tick, planes 8 .. 1, then the main plane.
using Rates = std::array<uint16_t, 9>;
inline constexpr uint8_t kNoFloor = 0, kMainFloor = 9;  // else the plane whose speed moves it

struct Arena {
  std::string_view record;
  std::string_view scene;
  uint8_t planes;  // bit n-1: plane n in use
  int16_t left, right, top, ground, start_x;
  uint16_t sky;
  uint8_t floor;
  Rates rates;
  bool centred;  // planes centred under the screen; screens without an arena are not
};

constexpr uint8_t planes(std::initializer_list<int> ns) {
  uint8_t m = 0;
  for (int n : ns) m = uint8_t(m | 1 << (n - 1));
  return m;
}

// clang-format off
// Distinct records; arena numbers map to them below.
inline constexpr Arena kRecords[] = {
    {"subway_mod",   "subway",   planes({5, 7}),             0, 801,  0, 256, 400, 0x0000, 5, {0, 32, 0, 80, 80, 0, 80, 80, 128}, true},
    {"street_mod",   "street",   planes({1, 2, 3, 5}),       0, 801,  0, 255, 400, 0x0000, 1, {0, 0, 0, 0, 0, 64, 80, 104, 128}, true},
    {"desert_mod",   "desert",   planes({1, 2, 3, 4}),       0, 801,  0, 257, 400, 0x08F3, 1, {0, 0, 0, 64, 0, 32, 64, 96, 128}, true},
    {"roof_mod",     "roof",     planes({1, 2, 3, 5, 6}),   87, 691,  0, 256, 400, 0x0000, 2, {0, 0, 0, 32, 32, 64, 96, 116, 128}, true},
    {"tower_mod",    "tower",    planes({1, 2, 3, 4, 5}),   50, 771,  0, 256, 400, 0x0000, 1, {0, 0, 0, 16, 32, 48, 64, 88, 128}, true},
    {"bridge_mod",   "bridge",   planes({1, 2, 3}),         16, 785,  0, 256, 400, 0x1040, 1, {0, 0, 0, 0, 0, 0, 32, 104, 128}, true},
    {"soul_mod",     "soul",     planes({1, 2, 4, 5, 6}),    0, 801,  0, 256, 400, 0x0863, 1, {0, 0, 32, 48, 64, 64, 96, 112, 128}, true},
    {"bell_mod",     "bell",     planes({1, 2, 3, 4, 5, 6, 7}), 0, 801, 0, 257, 400, 0x0004, 2, {0, 16, 32, 52, 64, 80, 96, 160, 128}, true},
    {"temple_mod",   "temple",   planes({1, 2, 3, 4, 5}),    0, 801,  0, 246, 400, 0x0000, 1, {0, 0, 0, 160, 40, 64, 80, 88, 128}, true},
    {"grave_mod",    "grave",    planes({1, 2, 3, 4, 5, 6, 7}), 0, 801, 0, 256, 400, 0x0004, 1, {0, 0, 32, 48, 64, 80, 96, 112, 128}, true},
    {"pit_mod",      "pit",      planes({1, 2, 3, 4}),      30, 661,  0, 224, 400, 0x0000, 0, {0, 0, 0, 0, 0, 32, 48, 128, 128}, true},
    {"water_mod",    "water",    planes({1, 2, 3, 4, 5, 6, 7}), 0, 672, 0, 253, 400, 0x1427, 1, {0, 16, 32, 52, 52, 64, 96, 128, 128}, true},
    {"hell_mod",     "hell",     planes({1, 2, 4, 5, 6}),    0, 801,  0, 260, 400, 0x0000, 1, {0, 0, 0, 32, 64, 0, 96, 128, 128}, true},
    {"cave_mod",     "cave",     planes({1, 2}),             0, 801,  0, 248, 400, 0x0000, 1, {0, 0, 0, 0, 0, 0, 80, 96, 128}, true},
    {"bank_mod",     "bank",     planes({1, 2}),             0, 801,  0, 247, 400, 0x0000, 1, {0, 0, 0, 0, 0, 0, 0, 96, 128}, true},
    {"lost_mod",     "lost",     planes({1, 2, 3}),          0, 801,  0, 232, 400, 0x0000, 0, {0, 0, 0, 0, 0, 0, 28, 128, 128}, true},
    {"arm_mod",      "arm",      planes({2, 4, 5}),          0, 801, 10, 263, 400, 0x0000, 8, {88, 0, 0, 48, 84, 84, 99, 128, 128}, true},
    {"arena_mod",    "arena",    planes({2, 3, 4, 6, 7}),   24, 751,  0, 276, 375, 0x390C, 2, {0, 0, 32, 32, 64, 80, 104, 128, 128}, true},
    {"bat_mod",      "bat",      planes({2, 3, 4, 5, 6, 7}), 0, 801, 15, 265, 300, 0x0802, 2, {0, 0, 0, 32, 64, 88, 96, 128, 128}, true},
    {"wood_mod",     "wood",     planes({2, 3, 5, 6, 7, 8}), 0, 801,  0, 255, 340, 0x0000, 9, {0, 40, 64, 80, 96, 96, 128, 128, 128}, true},
    {"spiral_mod",   "spiral",   planes({2, 3, 5, 6}),       0, 701, 10, 265, 350, 0x0000, 2, {0, 0, 0, 32, 0, 64, 96, 128, 128}, true},
    {"tmod_mod",     "tmod",     planes({2, 3, 5}),          0, 801,  0, 260, 300, 0x0000, 2, {0, 0, 0, 0, 64, 64, 96, 128, 128}, true},
    {"plane_mod",    "plane",    planes({4, 6}),             0, 801,  0, 270, 400, 0x1D2C, 6, {80, 80, 80, 80, 88, 96, 0, 128, 128}, true},
    {"pool_mod",     "pool",     planes({1, 3, 4, 5}),      32, 701,  0, 262, 400, 0x0000, 0, {0, 0, 0, 144, 160, 192, 0, 128, 128}, true},
    {"bridge2_mod",  "bridge2",  planes({1, 2, 3, 5, 6, 7, 8}), 96, 1181, 0, 250, 800, 0x0046, 0, {0, 0, 8, 16, 16, 32, 128, 128, 128}, true},
    {"kfu2_mod",     "kfu2",     planes({1, 2, 3, 5, 6, 7, 8}), 100, 701, 0, 268, 400, 0x1D30, 0, {0, 16, 16, 16, 16, 32, 64, 128, 128}, true},
    {"vorth_mod",    "vorth",    planes({1, 2, 3, 4, 5, 6, 7, 8}), 32, 751, 0, 264, 400, 0x0000, 0, {12, 24, 36, 72, 84, 96, 128, 128, 128}, true},
    {"kfu5_mod",     "kfu5",     planes({1, 2, 3}),         32, 736,  0, 248, 400, 0x0046, 0, {0, 0, 0, 0, 0, 0, 128, 128, 128}, true},
    {"kfu5b_mod",    "kfu5b",    planes({1, 2}),            40, 731,  0, 264, 400, 0x0000, 0, {0, 0, 0, 0, 0, 0, 128, 128, 128}, true},
    {"pitcity_mod",  "pitcity",  planes({1, 2, 3, 4}),      30, 661,  0, 224, 400, 0x0000, 0, {0, 0, 0, 0, 0, 32, 48, 128, 128}, true},
    {"vocity_mod",   "vocity",   planes({3, 5, 6}),         87, 691,  0, 256, 400, 0x0000, 0, {0, 0, 0, 32, 32, 64, 96, 116, 128}, true},
    {"ladder_mod",   "ladder",   planes({8}),            -1280, 1280, 0,   0,   0, 0x0000, 0, {}, false},
    {"steel_mod",    "steel",    planes({1}),            -1280, 1280, 0,   0,   0, 0x0000, 0, {}, false},
    {"buyin_mod",    "buyin",    planes({1, 2}),           -80, 4095, 0, 232,   0, 0x0000, 0, {}, false},
    {"endstone_mod", "endstone", planes({1}),                0, 4095, 0, 232,   0, 0x0000, 0, {}, false},
    // Built directly by the code that uses them.
    {"bell2_mod",    "bell",     planes({8}),                0, 801,  0, 257, 400, 0x0004, 2, {0, 16, 32, 52, 64, 80, 96, 160, 128}, true},
    {"vs_mod",       "ladder",   planes({1}),            -1280, 1280, 0,   0,   0, 0x0000, 0, {}, false},
};
// clang-format on
inline constexpr int kRecordCount = int(std::size(kRecords));
inline constexpr int kArenaCount = 44;

constexpr int record_index(std::string_view name) {
  for (int i = 0; i < kRecordCount; ++i)
    if (kRecords[i].record == name) return i;
  return -1;
}

// Arena number -> record.
inline constexpr std::array<std::string_view, kArenaCount> kArenaRecords = {
    "subway_mod",  "street_mod",  "desert_mod", "roof_mod",   "tower_mod", "bridge_mod",
    "soul_mod",    "bell_mod",    "temple_mod", "grave_mod",  "pit_mod",   "water_mod",
    "hell_mod",    "cave_mod",    "desert_mod", "bank_mod",   "lost_mod",  "arm_mod",
    "arena_mod",   "bat_mod",     "wood_mod",   "spiral_mod", "tmod_mod",  "plane_mod",
    "pool_mod",    "bridge2_mod", "kfu2_mod",   "vorth_mod",  "kfu5_mod",  "kfu5b_mod",
    "pitcity_mod", "vocity_mod",  "ladder_mod", "steel_mod",  "buyin_mod", "hell_mod",
    "cave_mod",    "subway_mod",  "street_mod", "soul_mod",   "tower_mod", "bank_mod",
    "roof_mod",    "endstone_mod"};

// ---- Display-list sets: the order each arena's lists are drawn in, back to front -------------

// Tokens: a list n (1..8 plane n's, 9 the scenery's own), drawn against plane n's camera (list 9
// against plane 1's) unless "n@c" names another (c 0 the main camera); "f" the floor, left out
// where there is none. The fighters' shadows and the main lists follow every set. Scenery lives
// mostly in lists the arena's blocks leave free: its place in the order puts it in front of the
// sky, in the stands, or on the ground in front of the floor.
inline constexpr std::string_view kDefaultOrder = "8 7 6 5 4 3 2 1 9@1 f";
struct Order {
  std::string_view record, order;
};
// clang-format off
inline constexpr Order kOrders[] = {
    {"subway_mod", "8 7 6 5 4 f 3 2 1 9@1"},        {"street_mod", "8 7 5 3 2 6@2 1 f 4@1 9@1"},
    {"desert_mod", "8 7 6 4 3 2 1 f 5@1 9@1"},      {"roof_mod", "8 6 7@6 5 3 2 4@5 1 f 9@1"},
    {"tower_mod", "7 6 5 4 3 2 8@2 1 f 9@1"},       {"bridge_mod", "8 7 6 5 3 2 1 f 4@1 9@1"},
    {"temple_mod", "8 5 4 3 2 7@2 1 f 6@1 9@1"},    {"grave_mod", "7 6 8 5 4 3 2 1 f 9@1"},
    {"arena_mod", "8 7 6 4 5@4 3 2 1 f 9@1"},       {"spiral_mod", "8 6 5 7 3 2 1 f 4@2 9@1"},
    {"tmod_mod", "8 7 6 5 3 4 2 1 f 9@1"},          {"plane_mod", "6 8 7 4 3 2 1 f 5 9@1"},
    {"bridge2_mod", "8 7 6 5 3 2 1 4@1 9@1 f"}, {"hell_mod", "8 7 6 5 4 2 1 3@1 f 9@1"},
    // The picture endings' two images lie in list 2, in front of the scene's one plane.
    {"endstone_mod", "8 7 6 5 4 3 1 2 9@1 f"},
};
// clang-format on
struct DrawRow {
  int list, camera;  // list 0: the floor
};
inline constexpr int kFloorRow = 0;
inline std::string_view order_of(std::string_view record) {
  for (const Order& o : kOrders)
    if (o.record == record) return o.order;
  return kDefaultOrder;
}
// The rows of an order; empty when it is unsound (an unknown token, a list twice or missing).
inline std::vector<DrawRow> draw_rows(std::string_view order) {
  std::vector<DrawRow> out;
  unsigned seen = 0;
  for (size_t i = 0; i < order.size();) {
    const size_t end = std::min(order.find(' ', i), order.size());
    const std::string_view t = order.substr(i, end - i);
    i = end + 1;
    if (t.empty()) continue;
    DrawRow row{};
    if (t == "f")
      row = {kFloorRow, 0};
    else if (t[0] >= '1' && t[0] <= '9' &&
             (t.size() == 1 || (t.size() == 3 && t[1] == '@' && t[2] >= '0' && t[2] <= '8')))
      row = {t[0] - '0', t.size() == 3 ? t[2] - '0' : (t[0] == '9' ? 1 : t[0] - '0')};
    else
      return {};
    if (seen >> row.list & 1) return {};
    seen |= 1u << row.list;
    out.push_back(row);
  }
  return seen == 0x3FF ? out : std::vector<DrawRow>{};
}

constexpr int arena_scene(int arena) {
  return scene_index(kRecords[record_index(kArenaRecords[size_t(arena)])].scene);
}

// ---- Block maps ---------------------------------------------------------------------------------

struct Block {
  uint16_t flags;  // depth in the high byte, 0x10 mirrored
  int16_t x, y;
  uint8_t tile;
};
struct PlaneMap {
  int plane;  // 1..8
  int16_t width, height;
  std::vector<Block> blocks;  // sorted by x
};

// Layers from the back: sky, clouds, far, nearer far, back row, middle row, near row, ground.
inline constexpr int kLayers = 8;

// Arenas with a lake: two planes of their own carry rows of water between the far layers and
// the middle row, at the depths the water's process animates (far plane 0 and 1, near plane 1
// and 2); the scene's layers go to the other planes.
struct Lake {
  std::string_view record;
  int far_plane, near_plane;
};
inline constexpr Lake kLakes[] = {{"water_mod", 4, 3}};
struct LakeRow {
  int depth, y;
  uint8_t tile;
};
inline constexpr LakeRow kFarLake[] = {{0, 134, kLakeD}, {1, 142, kLakeC}};
inline constexpr LakeRow kNearLake[] = {{1, 148, kLakeA}, {2, 154, kLakeB}};
constexpr const Lake* lake_of(std::string_view record) {
  for (const Lake& l : kLakes)
    if (l.record == record) return &l;
  return nullptr;
}

namespace detail {
// At most one draw per call's arguments: their order is the compiler's choice, and every build
// (the generator's and the program's, GCC's and Clang's) must lay the same blocks.
struct Rand {
  uint32_t s;
  int next(int n) {
    s = s * 1103515245u + 12345u;
    return int((s >> 16) % uint32_t(n));
  }
};

inline void lay(std::vector<Block>& out, int layer, int width, bool floorless, bool hanging,
                Rand& r) {
  auto put = [&](int x, int y, int tile, bool flip) {
    out.push_back(
        {uint16_t(layer << 8 | (flip ? 0x10 : 0)), int16_t(x), int16_t(y), uint8_t(tile)});
  };
  const int horizon = floorless ? kHorizon + 24 : kHorizon;
  switch (layer) {
    case 0:
      for (int x = -16; x < width + 16; x += kTileSize[kSkyTile].w)
        put(x, kSkyTop, kSkyTile, false);
      break;
    case 1:
      // Lamps and banners hang from the ceiling of a room or a cave; clouds drift in a sky.
      for (int x = -40 + r.next(60); x < width; x += 140 + r.next(120)) {
        const bool flip = !hanging && r.next(2);
        put(x, hanging ? -10 : 6 + r.next(50), kCloud, flip);
      }
      break;
    case 2:
      for (int x = -60 - r.next(40); x < width + 20; x += 150 + r.next(40)) {
        const bool flip = r.next(2);
        const int tile = kFarA + r.next(2);
        put(x, horizon - kTileSize[kFarA].h + 6 - r.next(12), tile, flip);
      }
      break;
    case 3:
      for (int x = -50 - r.next(40); x < width + 20; x += 120 + r.next(50))
        put(x, horizon - kTileSize[kFar2].h + 12, kFar2, r.next(2));
      break;
    case 4:
      for (int x = -30 - r.next(30); x < width + 20; x += 70 + r.next(60)) {
        const bool flip = r.next(2);
        put(x, horizon - kTileSize[kMid2].h + 14 - r.next(20), kMid2, flip);
      }
      break;
    case 5:
      for (int x = -40 - r.next(40); x < width + 20; x += 120 + r.next(90)) {
        const bool flip = r.next(2);
        put(x, horizon - kTileSize[kMidA].h + 18, kMidA + r.next(2), flip);
      }
      break;
    case 6:
      for (int x = -20 - r.next(40); x < width + 20; x += 90 + r.next(100)) {
        const bool flip = r.next(2);
        put(x, horizon - kTileSize[kNearA].h + 20, kNearA + r.next(2), flip);
      }
      break;
    default:
      // Under a floor the ground only shows where the floor ends above the screen's bottom.
      for (int y = floorless ? horizon : kHorizon + 40; y < 256; y += kTileSize[kGround].h)
        for (int x = -16; x < width + 16; x += kTileSize[kGround].w) put(x, y, kGround, false);
      break;
  }
}
}  // namespace detail

// Width of a plane's module: the screen plus the plane's travel over the camera's range.
inline int plane_width(const Arena& a, int plane) {
  if (!a.centred) return 336;
  const int rate = a.rates[size_t(8 - plane)];  // 1/64 px per tick at a camera of 2
  const int reach = std::max(a.start_x - a.left, a.right - a.start_x);
  return 336 + 2 * ((reach * rate * 4 / 5) / 128) + 32;
}

// The block maps of a record's planes, in plane order.
inline std::vector<PlaneMap> record_planes(int record) {
  const Arena& a = kRecords[record];
  std::vector<int> used;
  for (int n = 1; n <= 8; ++n)
    if (a.planes >> (n - 1) & 1) used.push_back(n);
  // The back planes (highest numbers) take the back layers.
  std::vector<PlaneMap> out;
  const bool floorless = a.floor == kNoFloor;
  const Sky sky = kScenes[scene_index(a.scene)].sky;
  const bool hanging = sky == Sky::indoor || sky == Sky::dark;
  const Lake* lake = lake_of(a.record);
  if (lake)
    for (int n : {lake->far_plane, lake->near_plane})
      used.erase(std::find(used.begin(), used.end(), n));
  const int scenic = int(used.size());
  if (lake) {
    for (int n : {lake->far_plane, lake->near_plane}) {
      PlaneMap m{n, int16_t(plane_width(a, n)), 0, {}};
      for (const LakeRow& row : n == lake->far_plane ? std::span(kFarLake) : std::span(kNearLake))
        for (int x = -16; x < m.width + 16; x += kLakeTileSize.w)
          m.blocks.push_back({uint16_t(row.depth << 8), int16_t(x), int16_t(row.y), row.tile});
      std::stable_sort(m.blocks.begin(), m.blocks.end(),
                       [](const Block& x, const Block& y) { return x.x < y.x; });
      out.push_back(std::move(m));
    }
  }
  for (int i = 0; i < scenic; ++i) {
    const int plane = used[size_t(scenic - 1 - i)];
    PlaneMap m{plane, int16_t(plane_width(a, plane)), 0, {}};
    detail::Rand r{uint32_t(record * 131 + plane * 17 + 7)};
    for (int layer = i * kLayers / scenic; layer < (i + 1) * kLayers / scenic; ++layer)
      detail::lay(m.blocks, layer, m.width, floorless, hanging, r);
    std::stable_sort(m.blocks.begin(), m.blocks.end(),
                     [](const Block& x, const Block& y) { return x.x < y.x; });
    out.push_back(std::move(m));
  }
  for (PlaneMap& m : out) {
    int bottom = 0;
    for (const Block& b : m.blocks) bottom = std::max(bottom, b.y + tile_size(b.tile).h);
    m.height = int16_t(bottom);
  }
  std::sort(out.begin(), out.end(),
            [](const PlaneMap& x, const PlaneMap& y) { return x.plane < y.plane; });
  return out;
}

// What is wrong with a block map: more blocks than presence bytes, a tile wider than the search
// margin or not in the tile set, blocks out of x order. Empty when it is sound.
inline constexpr size_t kMaxBlocks = 400;
inline std::string map_problem(const PlaneMap& m) {
  const std::string where = "plane " + std::to_string(m.plane) + ": ";
  if (m.blocks.size() > kMaxBlocks)
    return where + std::to_string(m.blocks.size()) + " blocks (at most 400)";
  for (size_t i = 0; i < m.blocks.size(); ++i) {
    const Block& b = m.blocks[i];
    if (b.tile >= kAllTiles) return where + "block " + std::to_string(i) + " names no tile";
    if (tile_size(b.tile).w > kMaxTileWidth)
      return where + "block " + std::to_string(i) + " is wider than 250";
    if (i && b.x < m.blocks[i - 1].x)
      return where + "block " + std::to_string(i) + " is out of x order";
  }
  return "";
}

// Every problem of the arena content: records without a scene, arena numbers without a record,
// unsound block maps. Empty when the content is sound.
inline std::vector<std::string> content_problems() {
  std::vector<std::string> out;
  for (int r = 0; r < kRecordCount; ++r) {
    const std::string name(kRecords[r].record);
    if (scene_index(kRecords[r].scene) < 0)
      out.push_back(name + ": no scene " + std::string(kRecords[r].scene));
    else
      for (const PlaneMap& m : record_planes(r))
        if (std::string p = map_problem(m); !p.empty()) out.push_back(name + " " + p);
  }
  for (int n = 0; n < kArenaCount; ++n)
    if (record_index(kArenaRecords[size_t(n)]) < 0)
      out.push_back("arena " + std::to_string(n) + " has no record");
  for (const Order& o : kOrders)
    if (record_index(o.record) < 0 || draw_rows(o.order).empty())
      out.push_back(std::string(o.record) + ": unsound drawing order \"" + std::string(o.order) +
                    "\"");
  if (draw_rows(kDefaultOrder).empty()) out.push_back("the default drawing order is unsound");
  return out;
}

}  // namespace vz::content::arenas
