// The body frames of every fighter bank and the kernel's per-character scripts made of them, the
// one place they are written down: the generator draws the frames in this order, the game builds
// its per-character tables (cut-up, half, ripped, stretched, sucked-in and floating bodies, the
// broken back, the stance and the morphs) from these scripts, and the validator checks that every
// reference names a frame of that character's bank. Header-only constant data.
#pragma once

#include <array>
#include <cstdint>

#include "content/manifest.h"
#include "content/roster.h"

namespace vz::content::bodies {

namespace mf = vz::data::manifest;

inline constexpr int kCharacters = roster::kFighters;
inline constexpr int kShapeShifter = 12;
inline constexpr int kBodyGroup = 2, kLyingGroup = 3;

// Frames of the body group, by index in the group.
enum BodyFrame : int {
  kCutup0 = 0,    // four pieces of the standing body, the head first (the piece that flies off)
  kHalf0 = 4,     // the upper and the lower half
  kRipped = 6,    // the body torn open at the waist
  kStretch0 = 7,  // four steps of the body pulled thin
  kSucked0 = 11,  // five steps of the body shrinking into a point on its left
  kFloat0 = 16,   // five steps of the floating head, bobbing
  kForm0 = 21,    // five steps of the body forming out of scattered rows (the morphs)
  kBodyFrameCount = 26,
};
static_assert(kBodyFrameCount == mf::kBodyFrames && kForm0 == mf::kFirstFormFrame);
static_assert(mf::kFighterArt.forms.count == mf::kFormFrames &&
              mf::kFighterArt.forms.group == kBodyGroup);
static_assert(mf::kFighterArt.groups[kBodyGroup].frames ==
              kBodyFrameCount + mf::kAnimals * mf::kAnimalFrames + mf::kMouthFrames);

constexpr bool is_boss(int ch) { return ch == 24 || ch == 25 || ch == 30 || ch == 32; }
constexpr int bank_of(int ch) { return mf::kIdTable[size_t(ch)]; }

enum class Table : int { cutups, half_bodies, ripped, stretch, sucked, floaters, stance, morph };
inline constexpr int kTables = 8;

// Frames of a character's script in a table (0: the table holds 0 for him).
constexpr int frames(Table t, int ch) {
  const bool boss = is_boss(ch);
  switch (t) {
    case Table::cutups: return boss ? 0 : 4;
    case Table::half_bodies: return boss ? 0 : 2;
    case Table::ripped: return boss ? 0 : 1;
    case Table::stretch: return boss ? 0 : (ch == 7 || ch == 8 || ch == 14 || ch == 31) ? 4 : 3;
    case Table::sucked: return boss ? 0 : ch == 6 ? 4 : 5;
    case Table::floaters: return boss ? 0 : 5;
    case Table::stance: return 1;
    case Table::morph: return boss ? 5 : 3;  // target frames, after the own frame and the call
  }
  return 0;
}

// The character whose morph script serves `ch`: palette-swap characters share one.
constexpr int morph_owner(int ch) {
  if (ch == 8 || ch == 14) return 7;
  if (ch == 12) return 11;
  if (ch == 16 || ch == 17) return 15;
  if ((ch >= 19 && ch <= 23) || ch == 26 || ch == 27) return 18;
  return ch;
}

constexpr uint32_t body_ref(int ch, int index) {
  return mf::group_frame_ref(mf::kFighterArt, bank_of(ch), kBodyGroup, index);
}

// The morph: the shape-shifter's own frame (his body half dissolved), then the target's forming
// frames with their change-of-form headers: every second one of three, all five for a boss.
inline constexpr int kOwnMorphForm = 2;
inline constexpr std::array<int, 3> kMorphForms = {1, 3, 4};
constexpr uint32_t own_morph_frame() {
  return mf::form_frame_ref(mf::kFighterArt, bank_of(kShapeShifter), kOwnMorphForm);
}

// Frame i of the character's script in a table (for the morph, of its target frames).
constexpr uint32_t frame(Table t, int ch, int i) {
  switch (t) {
    case Table::cutups: return body_ref(ch, kCutup0 + i);
    case Table::half_bodies: return body_ref(ch, kHalf0 + i);
    case Table::ripped: return body_ref(ch, kRipped);
    case Table::stretch: return body_ref(ch, kStretch0 + i);
    // Id 6 is sucked in one step sooner: her script starts at the second step.
    case Table::sucked: return body_ref(ch, kSucked0 + i + (5 - frames(t, ch)));
    case Table::floaters: return body_ref(ch, kFloat0 + i);
    case Table::stance: return mf::group_frame_ref(mf::kFighterArt, bank_of(ch), 0, 0);
    case Table::morph: {
      const int owner = morph_owner(ch);
      const int form = is_boss(owner) ? i : kMorphForms[size_t(i)];
      return mf::form_frame_ref(mf::kFighterArt, bank_of(owner), form);
    }
  }
  return 0;
}

// The image of the character lying with a broken back (a frame reference), 0 for the bosses.
constexpr uint32_t broken_back(int ch) {
  return is_boss(ch) ? 0 : mf::group_frame_ref(mf::kFighterArt, bank_of(ch), kLyingGroup, 0);
}

// Words a script of a table takes in game memory, with room for the morph's call and end word.
inline constexpr uint32_t kScriptWords = 9;

}  // namespace vz::content::bodies
