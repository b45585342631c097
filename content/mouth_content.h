// The great mouth of Zavivar's second finishing move, the one place it is written down: its
// pictures (after the animals of the body group of every fighter bank), where they hang from the
// anchor of the object that shows them, and the shape each one draws. The mouth is laid 24 px
// behind him and closes on his victim 92 px ahead of him, so its pictures are drawn that far ahead
// of their anchor. The generator draws them (mouth_art.cpp). Header-only constant data.
#pragma once

#include <cstdint>

#include "content/manifest.h"

namespace vz::content::mouth {

namespace mf = vz::data::manifest;

// The pictures in the order the move shows them: the jaws rising round him, wide open, closing
// on him, shut over him (the bite: he is gone when it has shown), then swallowing, sinking into
// the floor, and the bones it leaves.
enum Frame : int { rising, wide, closing, bitten, swallow, sinking, bones, kFrames };
static_assert(kFrames == mf::kMouthFrames);

// The body-group frame (counted in the group) of picture `k`.
constexpr int group_frame(int k) { return mf::kFirstMouthFrame + k; }

// Where the mouth closes: the victim stands this far (world px) ahead of the mouth's anchor
// (24 px behind the attacker, the victim 92 px ahead of him), i.e. these image columns of 1.25 px.
inline constexpr int kBiteAhead = 24 + 92;
inline constexpr int kAheadColumns = (kBiteAhead * 4 + 2) / 5;
// The mouth is laid 5 px above the attacker's level: its pictures hang that much lower (in whole
// image rows of 0x12D2D / 0x10000 px, rounded up), so that its lower jaw reaches the floor the
// victim stands on.
inline constexpr int kDropRows = (5 * 0x10000 + 0x12D2D - 1) / 0x12D2D;

// The closed jaws of the bite, in the picture's texels: a rounded head from row 2 down to the floor
// and 34 columns either side of the middle, outline included, which the victim's figure lies
// within.
struct Box {
  int left, top, right, bottom;  // last column and row included
};
inline constexpr int kPictureW = mf::kFighterArt.groups[2].width,
                     kPictureH = mf::kFighterArt.groups[2].height;
inline constexpr Box kBiteBox = {kPictureW / 2 - 34, 2, kPictureW / 2 + 34, kPictureH - 1};

}  // namespace vz::content::mouth
