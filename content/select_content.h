// What the fighter-select screen shows, the one place it is written down: the 32 boxes (place
// and fighter), the art of data file 108 (loaded into resident slot 31) and where each picture
// lies on its three 8-bit pages: a face for every character, the seven box frames, eight cursor
// images, the random-select picture and the arena-choice picture. The generator draws the
// pictures and writes their frame headers from this table; the game builds its image references
// from it. Header-only constant data.
#pragma once

#include <array>
#include <cstdint>

#include "content/manifest.h"
#include "content/roster.h"

namespace vz::content::select {

constexpr uint32_t kSlot = 31;
constexpr uint32_t kHeadersAt = 12;  // after the resident block's three words
constexpr uint32_t kHeaderBytes = 10;

struct Box {
  uint16_t x, y;
  int16_t ch;  // the fighter the box starts with
};
inline constexpr std::array<Box, 32> kBoxes = {{
    {57, 19, 23},  {92, 19, 29},   {127, 19, 8},   {162, 19, 1},   {197, 19, 28}, {232, 19, 26},
    {57, 58, 0},   {92, 58, 18},   {127, 58, 4},   {162, 58, 22},  {197, 58, 19}, {232, 58, 2},
    {57, 97, 7},   {92, 97, 13},   {127, 97, 16},  {162, 97, 11},  {197, 97, 9},  {232, 97, 14},
    {57, 136, 3},  {92, 136, 6},   {127, 136, 20}, {162, 136, 21}, {197, 136, 5}, {232, 136, 10},
    {92, 175, 32}, {127, 175, 25}, {162, 175, 24}, {197, 175, 30}, {22, 19, 31},  {22, 58, 15},
    {267, 19, 12}, {267, 58, 17},
}};

// Pictures: a face per character id (0-36), the box frames, the cursors, random, arena; then
// the opening's four title panels, four backdrops and two pedestals.
constexpr uint32_t kFaces = 37, kBoxFrames = 7, kCursors = 8;
constexpr uint32_t kFirstBoxFrame = kFaces, kFirstCursor = kFirstBoxFrame + kBoxFrames;
constexpr uint32_t kRandomPicture = kFirstCursor + kCursors, kArenaPicture = kRandomPicture + 1;
constexpr uint32_t kPanels = 4, kBackdrops = 4, kPedestals = 2;
constexpr uint32_t kFirstPanel = kArenaPicture + 1, kFirstBackdrop = kFirstPanel + kPanels;
constexpr uint32_t kFirstPedestal = kFirstBackdrop + kBackdrops;
constexpr uint32_t kFrames = kFirstPedestal + kPedestals;
constexpr uint32_t kPages = 5;
constexpr uint8_t kPanelW = 80, kPanelH = 104, kBackdropW = 160, kBackdropH = 72, kPedestalW = 96,
                  kPedestalH = 40;
constexpr uint8_t kFaceW = 32, kFaceH = 36, kCursorW = 40, kCursorH = 42;

struct Place {
  uint8_t page, u, v, w, h;
};
struct Spot {
  uint16_t x, y;
};
// Where the box frames stand on the screen.
inline constexpr std::array<Spot, kBoxFrames> kBoxFrameSpots = {
    {{54, 17}, {159, 17}, {54, 95}, {159, 95}, {89, 175}, {19, 17}, {267, 17}}};

constexpr Place place(uint32_t f) {
  if (f < kFaces) return {0, uint8_t(f % 8 * kFaceW), uint8_t(f / 8 * kFaceH), kFaceW, kFaceH};
  if (f < kFirstCursor) {
    const uint32_t k = f - kFirstBoxFrame;
    if (k < 4) return {1, uint8_t(k % 2 * 108), uint8_t(k / 2 * 80), 108, 80};
    if (k == 4) return {1, 0, 160, 146, 42};
    return {1, uint8_t(216 + (k - 5) * 0), uint8_t((k - 5) * 80), 40, 80};
  }
  if (f < kRandomPicture) {
    const uint32_t k = f - kFirstCursor;
    return {2, uint8_t(k % 6 * kCursorW), uint8_t(k / 6 * kCursorH), kCursorW, kCursorH};
  }
  if (f == kRandomPicture) return {2, 0, 84, 64, 32};
  if (f == kArenaPicture) return {2, 0, 120, 176, 40};
  if (f < kFirstBackdrop) {
    const uint32_t k = f - kFirstPanel;
    return {uint8_t(3 + k / 2), 160, uint8_t(k % 2 * kPanelH), kPanelW, kPanelH};
  }
  if (f < kFirstPedestal) {
    const uint32_t k = f - kFirstBackdrop;
    return {uint8_t(k < 3 ? 3 : 4), 0, uint8_t(k < 3 ? k * kBackdropH : 0), kBackdropW, kBackdropH};
  }
  return {4, 0, uint8_t(kBackdropH + (f - kFirstPedestal) * kPedestalH), kPedestalW, kPedestalH};
}

// The opening: where the panels, backdrops and pedestals stand (the right pedestal is the left
// one drawn mirrored).
inline constexpr std::array<Spot, kPanels> kPanelSpots = {
    {{84, 16}, {163, 16}, {86, 120}, {163, 120}}};
inline constexpr std::array<Spot, kBackdrops> kBackdropSpots = {
    {{0, 50}, {160, 49}, {0, 122}, {160, 122}}};
inline constexpr int16_t kPedestalX[kPedestals] = {-120, 347};
constexpr uint16_t kPedestalY = 200;
// The panels' words.
inline constexpr std::array<const char*, kPanels> kPanelWords = {"CHOOSE", "YOUR", "ZELKOR",
                                                                 "FIGHTER"};

// The title picture, in data file 107 beside mode select's picture (frames 5 on, pages 2 and
// 3 of that file): four 160x120 quarters.
constexpr uint32_t kTitleQuarters = 4, kTitleFirstFrame = 5, kTitleFirstPage = 2;
constexpr uint8_t kQuarterW = 160, kQuarterH = 120;
constexpr Place title_place(uint32_t q) {
  return {uint8_t(kTitleFirstPage + q / 2), 0, uint8_t(q % 2 * kQuarterH), kQuarterW, kQuarterH};
}
constexpr uint32_t title_ref(uint32_t q) {
  return 0x40000000u | kSlot << 24 | (kHeadersAt + kHeaderBytes * (kTitleFirstFrame + q));
}

constexpr uint32_t face_frame(int16_t ch) {
  return ch >= 0 && uint32_t(ch) < kFaces ? uint32_t(ch) : 0;
}
constexpr uint32_t header_offset(uint32_t f) { return kHeadersAt + kHeaderBytes * f; }
constexpr uint32_t frame_ref(uint32_t f) { return 0x40000000u | kSlot << 24 | header_offset(f); }

// Palettes: 0 the faces' and frames', then numbers up to 0x38 for the cursors' blinks (each
// gives the cursor's colour its own shade).
constexpr uint32_t kPalettes = 0x39;

// The stances file (loaded into art bank 27): by art bank, the stance and the victory pose.
// Characters sharing a bank share its figure; each wears his own palette, the colours he fights in.
namespace mf = vz::data::manifest;
constexpr int stance_bank(int ch) { return mf::kIdTable[size_t(ch)]; }
constexpr uint32_t stance_frame(int ch) {
  return mf::group_frame_ref(mf::kStanceArt, mf::kSelectBank, 0, stance_bank(ch) - 1);
}
constexpr uint32_t victory_frame(int ch) {
  return mf::group_frame_ref(mf::kStanceArt, mf::kSelectBank, 1, stance_bank(ch) - 1);
}
constexpr int16_t stance_palette(int ch) { return int16_t(ch); }
static_assert(mf::kStanceArt.palettes == roster::kFighters, "a stances palette for every fighter");

}  // namespace vz::content::select
