// The arenas' scenery art: which pictures each arena's moving scenery shows, as strips of
// frames of one size. The generator draws them into the background files; the game's scenery
// scripts name them by strip and frame. In a background file the scenery's frame headers follow
// the tiles of every scene the file holds, scene by scene in the file's order, so an arena finds
// its scenery at the same headers in every file that carries it. Header-only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "content/arena_content.h"

namespace vz::content::scenery {

// What a strip shows. The generator draws each kind; `frames` phases of its motion.
// clang-format off
enum class Pic : uint8_t {
  campfire, hellfire, water_a, water_b, water_c, water_d, soul_orb, ghost, tomb_a, tomb_b,
  tomb_c, bird_a, bird_b, bird_c, lantern, neon, pigeon_a, pigeon_b, pigeon_c, street_lamp,
  beacon, candle, candle_flame, torch, chimney, antenna, smoke, platform_lamp, car_lit,
  car_dark, train_car, ceiling_row, ceiling_left, ceiling_right, banner, overseer, crowd, eyes,
  float_lantern, pillar, crystal, flash, walker_a, walker_b, cloud_a, cloud_b, balloon,
  waterfall, wheel, saw_a, saw_b, spikes, lava_splash,
  // The arena finish falls: the ceiling's spikes (far, near), the pool's splash and remains.
  ceiling_spikes, pool_splash, pool_remains,
  // The bell tower's shaft: a side wall, two middle pieces (the fourth piece is the wall mirrored).
  shaft,
};
// clang-format on

struct Strip {
  Pic pic;
  uint8_t width, height;
  uint8_t frames;
  bool stands = false;  // anchored at its bottom: drawn standing up from its object's point
};

// Scenery sets: one per scenery routine, plus the sets that only carry art for stage effects
// (the ceiling an uppercut breaks, the pit's saws).
// clang-format off
enum class Set : uint8_t {
  none, desert, hell, water, soul, grave, bridge, street, tower, temple, roof, subway, arm,
  arena, wood, spiral, tmod, plane, bridge2, bank, pit, pool, bell,
};
// clang-format on

// The strips of each set, in header order. Ceiling pieces come as row, left edge, right edge.
inline constexpr Strip kDesert[] = {{Pic::campfire, 24, 32, 4}};
inline constexpr Strip kHell[] = {{Pic::hellfire, 32, 48, 6},
                                  {Pic::ceiling_row, 64, 32, 1},
                                  {Pic::ceiling_left, 32, 32, 1},
                                  {Pic::ceiling_right, 32, 32, 1},
                                  {Pic::lava_splash, 48, 48, 8}};
inline constexpr Strip kWater[] = {{Pic::water_a, 64, 16, 8},
                                   {Pic::water_b, 64, 16, 8},
                                   {Pic::water_c, 64, 16, 8},
                                   {Pic::water_d, 64, 16, 8}};
inline constexpr Strip kSoul[] = {{Pic::soul_orb, 32, 32, 12},
                                  {Pic::ceiling_row, 64, 32, 1},
                                  {Pic::ceiling_left, 32, 32, 1},
                                  {Pic::ceiling_right, 32, 32, 1}};
inline constexpr Strip kGrave[] = {{Pic::ghost, 32, 48, 28},
                                   {Pic::tomb_a, 32, 40, 4},
                                   {Pic::tomb_b, 32, 40, 4},
                                   {Pic::tomb_c, 32, 40, 4}};
inline constexpr Strip kBridge[] = {{Pic::bird_a, 24, 16, 4},
                                    {Pic::bird_b, 24, 16, 4},
                                    {Pic::bird_c, 24, 16, 4},
                                    {Pic::lantern, 16, 24, 9}};
inline constexpr Strip kStreet[] = {{Pic::neon, 48, 24, 6},
                                    {Pic::pigeon_a, 24, 16, 4},
                                    {Pic::pigeon_b, 24, 16, 4},
                                    {Pic::pigeon_c, 24, 16, 4},
                                    {Pic::street_lamp, 16, 32, 9}};
inline constexpr Strip kTower[] = {{Pic::beacon, 16, 16, 6}};
inline constexpr Strip kTemple[] = {
    {Pic::candle, 12, 24, 1}, {Pic::candle_flame, 8, 12, 4}, {Pic::torch, 16, 32, 6}};
inline constexpr Strip kRoof[] = {
    {Pic::chimney, 32, 48, 1}, {Pic::antenna, 16, 16, 6}, {Pic::smoke, 32, 48, 8}};
inline constexpr Strip kSubway[] = {{Pic::platform_lamp, 24, 16, 1}, {Pic::car_lit, 48, 64, 3},
                                    {Pic::car_dark, 48, 64, 3},      {Pic::train_car, 80, 48, 4},
                                    {Pic::ceiling_row, 64, 32, 1},   {Pic::ceiling_left, 32, 32, 1},
                                    {Pic::ceiling_right, 32, 32, 1}};
inline constexpr Strip kArm[] = {{Pic::banner, 24, 48, 12}};
inline constexpr Strip kArena[] = {{Pic::overseer, 48, 64, 1}, {Pic::crowd, 64, 32, 3}};
inline constexpr Strip kWood[] = {{Pic::eyes, 32, 16, 20}};
inline constexpr Strip kSpiral[] = {{Pic::float_lantern, 16, 24, 8},
                                    {Pic::pillar, 16, 48, 1},
                                    {Pic::crystal, 16, 24, 7},
                                    {Pic::flash, 64, 64, 6}};
inline constexpr Strip kTmod[] = {
    {Pic::walker_a, 24, 48, 8}, {Pic::walker_b, 24, 48, 8}, {Pic::ceiling_spikes, 64, 64, 2}};
inline constexpr Strip kPlane[] = {
    {Pic::cloud_a, 64, 32, 4}, {Pic::cloud_b, 64, 24, 4}, {Pic::balloon, 32, 40, 8}};
inline constexpr Strip kBridge2[] = {{Pic::waterfall, 32, 64, 7}, {Pic::wheel, 32, 32, 7}};
inline constexpr Strip kBank[] = {
    {Pic::ceiling_row, 64, 32, 1}, {Pic::ceiling_left, 32, 32, 1}, {Pic::ceiling_right, 32, 32, 1}};
// The saws stand on their posts: the camera stops with their point near the screen's bottom.
inline constexpr Strip kPit[] = {
    {Pic::saw_a, 48, 64, 6, true}, {Pic::saw_b, 48, 64, 6, true}, {Pic::spikes, 64, 32, 1}};
// The pool's splash (eight frames) and the remains (five frames, then six).
inline constexpr Strip kPool[] = {{Pic::pool_splash, 64, 64, 8}, {Pic::pool_remains, 48, 24, 11}};
// The bell tower's fall: the shaft's pieces and the spikes at its bottom.
inline constexpr Strip kBell[] = {{Pic::shaft, 96, 128, 3}, {Pic::spikes, 64, 32, 1}};

constexpr std::span<const Strip> strips(Set s) {
  switch (s) {
    case Set::desert: return kDesert;
    case Set::hell: return kHell;
    case Set::water: return kWater;
    case Set::soul: return kSoul;
    case Set::grave: return kGrave;
    case Set::bridge: return kBridge;
    case Set::street: return kStreet;
    case Set::tower: return kTower;
    case Set::temple: return kTemple;
    case Set::roof: return kRoof;
    case Set::subway: return kSubway;
    case Set::arm: return kArm;
    case Set::arena: return kArena;
    case Set::wood: return kWood;
    case Set::spiral: return kSpiral;
    case Set::tmod: return kTmod;
    case Set::plane: return kPlane;
    case Set::bridge2: return kBridge2;
    case Set::bank: return kBank;
    case Set::pit: return kPit;
    case Set::pool: return kPool;
    case Set::bell: return kBell;
    default: return {};
  }
}

// The set of a scene: the scenes carry the sets of the same name.
inline constexpr std::array<std::string_view, 23> kSetScenes = {
    "",      "desert", "hell",    "water",  "soul", "grave", "bridge", "street",
    "tower", "temple", "roof",    "subway", "arm",  "arena", "wood",   "spiral",
    "tmod",  "plane",  "bridge2", "bank",   "pit",  "pool",  "bell"};
constexpr Set set_of_scene(std::string_view scene) {
  for (size_t i = 1; i < kSetScenes.size(); ++i)
    if (kSetScenes[i] == scene) return Set(i);
  return Set::none;
}
constexpr Set set_of_arena(int arena) {
  return set_of_scene(arenas::kScenes[size_t(arenas::arena_scene(arena))].name);
}

// Frames of a set in all.
constexpr int frame_count(Set s) {
  int n = 0;
  for (const Strip& st : strips(s)) n += st.frames;
  return n;
}

// The scenes a background file holds with `scene`, in order (its group, or the scene alone).
struct FileScenes {
  std::array<std::string_view, 2> names;
  int count;
};
constexpr FileScenes file_scenes_of(std::string_view scene) {
  for (const auto& g : arenas::kGroups)
    for (std::string_view n : g)
      if (n == scene) return {{g[0], g[1]}, 2};
  return {{scene, {}}, 1};
}

// Header index of the first scenery frame of `s` in every file that carries it: past the tiles
// of the file's scenes and the scenery of the scenes before it.
constexpr int first_header(Set s) {
  const FileScenes f = file_scenes_of(kSetScenes[size_t(s)]);
  int n = f.count * arenas::kTiles;
  for (int i = 0; i < f.count && f.names[size_t(i)] != kSetScenes[size_t(s)]; ++i)
    n += frame_count(set_of_scene(f.names[size_t(i)]));
  return n;
}

// Resident frame headers: 12 bytes each (the frame header and a palette number) from here.
inline constexpr uint32_t kHeadersAt = arenas::kPageHeader;
inline constexpr uint32_t kHeaderStride = arenas::kHeaderBytes;

// Header index of frame `frame` of the strip showing `pic` in set `s`, counted from the set's
// first header; -1 when the set has none.
constexpr int frame_index(Set s, Pic pic, int frame = 0) {
  int n = 0;
  for (const Strip& st : strips(s)) {
    if (st.pic == pic) return frame >= 0 && frame < st.frames ? n + frame : -1;
    n += st.frames;
  }
  return -1;
}
// The offset of that header from the bank's base (the low half of a frame reference).
constexpr uint32_t header_offset(Set s, Pic pic, int frame = 0) {
  return kHeadersAt + kHeaderStride * uint32_t(first_header(s) + frame_index(s, pic, frame));
}

// The frame header a block of `scene` points at: a tile of the scene, or for a lake's blocks the
// first frame of a strip of the scene's water.
inline constexpr Pic kLakePics[] = {Pic::water_a, Pic::water_b, Pic::water_c, Pic::water_d};
static_assert(size_t(arenas::kAllTiles) - size_t(arenas::kTiles) == std::size(kLakePics));
inline uint32_t block_header(int scene, uint8_t tile) {
  if (tile < arenas::kTiles) return arenas::tile_header(scene, tile);
  return header_offset(set_of_scene(arenas::kScenes[size_t(scene)].name),
                       kLakePics[tile - arenas::kTiles]);
}
constexpr bool lake_frames_fit() {
  for (Pic p : kLakePics)
    for (const Strip& st : kWater)
      if (st.pic == p &&
          (st.width != arenas::kLakeTileSize.w || st.height != arenas::kLakeTileSize.h))
        return false;
  return true;
}
static_assert(lake_frames_fit(), "a lake's blocks are the size of the water's frames");

}  // namespace vz::content::scenery
