// The fighters' projectiles, the one place they are written down: the shape each art bank's
// projectile takes and the colour roles it is drawn in (so a palette swap throws its own
// colours), how high it flies, and the animations the projectile moves play with the parts each
// reads. The generator draws the frames (projectile_art.cpp) into the bank's small group after
// the far-away pictures; the animation tables (anim_content.h) name them. Header-only constant
// data.
#pragma once

#include <array>

#include "content/anim_content.h"
#include "content/manifest.h"
#include "content/move_art_content.h"
#include "content/pose_content.h"
#include "content/poses.h"

namespace vz::content::zaps {

namespace mf = vz::data::manifest;
namespace an = vz::content::anims;

// Frames of a projectile, in bank order.
enum class Frame : int { fly_a, fly_b, burst_a, burst_b };
static_assert(mf::kZapFrames == 4, "two flight frames, two burst frames");

enum class Shape : int {
  ball,   // a glowing ball with a short trail
  bolt,   // a crackling streak
  star,   // a spinning four-pointed star
  flame,  // a ball trailing tongues of fire
};

// Colour roles of the fighter's palette (looks::kRoles): the hot core and the glow around it.
struct ZapLook {
  Shape shape;
  int core, glow;
};
inline constexpr int kSkin = 0, kCostume = 1, kTrim = 2, kBelt = 3, kGloves = 4;

// By art bank (1 .. 26): Tavro's fire ball, the sub-bosses' and bosses' flames, Tulvek's set's
// star, Tyvask's bolt; the rest after their costume.
constexpr ZapLook zap_look(int bank) {
  switch (bank) {
    case 1: return {Shape::ball, kTrim, kBelt};
    case 9:
    case 15: return {Shape::flame, kTrim, kCostume};
    case 16: return {Shape::star, kGloves, kCostume};
    case 17: return {Shape::ball, kSkin, kCostume};
    case 19: return {Shape::bolt, kTrim, kCostume};
    default: return {Shape(bank % 4), kTrim, kCostume};
  }
}

// The picture flies this many frame rows above the fighter's soles (at chest height): its
// anchor sits that far below its bottom row.
inline constexpr int kLiftRows = 44;

// A shot laid on its thrower's point by every row that throws it, with no launch offset of its
// own, is let go from his throwing hand: the release pose's throw point (poses.h), this many
// columns ahead of the pose frames' middle column, about the height its picture flies at. Those
// banks' projectile frames hang that far ahead of their anchor, so the shot is born at the fist
// and flies on from there.
inline constexpr int kHandAheadColumns =
    tools::datagen::throw_point(poses::Pose::throw_release, mf::kFighterArt.groups[0].width,
                                mf::kFighterArt.groups[0].height)
        ->x -
    mf::kFighterArt.groups[0].width / 2;
static_assert(kHandAheadColumns > 0, "the throwing hand is out ahead of the thrower");
// The same in world pixels (1.25 a column): where such a picture laid on a victim's point shows.
inline constexpr int kHandAheadPx = (kHandAheadColumns * 0x14000) >> 16;
// Whether bank `bank`'s projectile frames are so laid (its own fighters' rows, and the spears',
// Dido's and the old forms'); the others' rows place them by launch offsets of their own. The old
// Dorin Vey's steered shot keeps its frames: his finishing move's bite is measured on them.
constexpr bool zap_at_hand(int bank) {
  for (int ch : {0, 1, 2, 14, 18, 28, 29, 31, 34, 35, 36})
    if (mf::kIdTable[size_t(ch)] == bank) return true;
  return false;
}

// Morv's shot bursts where it struck: its impact is laid 179 px short of the victim's point, so
// his bank's burst frames are drawn that far ahead of their anchor (143 columns of 1.25 px).
inline constexpr int kMorvBurstLaidShort = 179;
// The sub-bosses' flame is laid 53 px below Wepuru's point: in his bank its frames hang that much
// higher (45 rows) than the chest height of the others, so it leaves his hand, and its burst
// (laid on the victim at the flame's height) shows on the victim's chest.
inline constexpr int kWepuruFlameLaidLower = 53;

// Columns frame `f` of bank `bank`'s projectile frames is drawn ahead of its anchor.
constexpr int zap_ahead_columns(int bank, Frame f) {
  const bool burst = f == Frame::burst_a || f == Frame::burst_b;
  if (burst && bank == mf::kIdTable[2])
    return (kMorvBurstLaidShort * 0x10000 + 0x14000 / 2) / 0x14000;
  return zap_at_hand(bank) ? kHandAheadColumns : 0;
}
// Rows bank `bank`'s projectile frames hang higher than chest height.
constexpr int zap_lift_rows(int bank) {
  return bank == mf::kIdTable[30] ? (kWepuruFlameLaidLower * 0x10000 + 0x12D2D / 2) / 0x12D2D : 0;
}

// Tulvek's star is laid kStarLaidBehind px behind his point: the ninjas' bank draws its flight
// pictures that much further ahead than the hand, so it leaves his throwing hand. The ninja Halvor
// throws the same pictures as his blast and lays them there too.
inline constexpr int kStarLaidBehind = 40;
inline constexpr int kStarAheadColumns =
    kHandAheadColumns + (kStarLaidBehind * 0x10000 + 0x14000 / 2) / 0x14000;

// Columns a special move's own picture that a throw lets go of from his point hangs ahead of its
// anchor, at his throwing hand as the shots do (Vaelis's fireball forming and flying, Dorin Vey's
// hat and its trail, Xerin Morl's skulls, Wendo Pello's growing fireball, Nessara's fan, Zare's
// boomerang, Tulvek's star); 0 for the others. Their bursts are laid by offsets of their own and
// keep their place.
constexpr int pic_hand_columns(int bank, move_art::Pic p) {
  using P = move_art::Pic;
  auto of = [bank](int ch) { return mf::kIdTable[size_t(ch)] == bank; };
  bool at_hand = false;
  switch (p) {
    case P::orb_form_1:
    case P::orb_form_2:
    case P::orb_form_3:
    case P::orb_form_4:
    case P::orb_a:
    case P::orb_b: at_hand = of(6); break;
    case P::hat_a:
    case P::hat_b:
    case P::hat_trail_a:
    case P::hat_trail_b: at_hand = of(9); break;
    case P::skull_a:
    case P::skull_b: at_hand = of(12); break;
    case P::blast_small:
    case P::blast_mid:
    case P::blast_big: at_hand = of(13); break;
    case P::blast_a:
    case P::blast_b:
      if (of(20)) return kStarAheadColumns;
      at_hand = of(13);
      break;
    case P::fan_a:
    case P::fan_b:
    case P::boomerang_a:
    case P::boomerang_b: at_hand = of(15); break;
    default: break;
  }
  return at_hand ? kHandAheadColumns : 0;
}

// What the projectile moves play: character, table (1 or 2), slot and the parts each reads
// (the launch, flight and burst of a picture; the wind-up, release and landing of a throw).
struct Need {
  int ch, table, slot, parts;
};
// clang-format off
inline constexpr Need kNeeds[] = {
    {0, 1, 63, 3},    {0, 1, 0x24, 2},  {36, 1, 63, 3},   {36, 1, 0x24, 2},  // Tavro and his old form
    {29, 1, 63, 3},   {29, 1, 0x24, 2},                                      // Tyvask
    {30, 1, 0x24, 2}, {30, 1, 15, 1},   {30, 1, 19, 1},                      // Wepuru
    {32, 1, 0x24, 2}, {32, 1, 15, 1},   {32, 1, 19, 1},                      // Vorth
    {20, 2, 0x11, 1}, {20, 2, 0x13, 1},                                      // Tulvek
    {17, 2, 20, 3},   {17, 2, 21, 2},                                        // Zophira
    {24, 1, 6, 3},                                                           // Drelmo
    {25, 1, 0x24, 1}, {25, 1, 0x17, 1},                                      // the final boss
    // The blasts, grenades, puddle, fireballs, columns, chest rockets, bombs, net and hat.
    {4, 1, 0x24, 4},  {21, 2, 0x11, 4}, {21, 2, 0x13, 1}, {21, 2, 16, 4},  {5, 2, 0, 3},
    {13, 1, 0x24, 3}, {13, 2, 0, 3},    {13, 2, 1, 3},    {12, 2, 0x19, 3}, {12, 2, 0x1A, 3},
    {7, 1, 63, 8},    {7, 2, 0, 1},     {8, 2, 1, 3},     {8, 2, 4, 1},     {7, 2, 5, 1},
    {9, 1, 0x24, 5},  {9, 2, 1, 1},
    {14, 2, 9, 4},    {18, 2, 9, 4},    {22, 2, 9, 4},    {18, 1, 30, 1},    // the spear; its victim
    {23, 2, 9, 1},    {23, 1, 70, 1},   {23, 2, 20, 5},                      // Grisk's alter ego, ghost
    {26, 2, 23, 4},                                                          // Dido
    {28, 1, 0x24, 1}, {28, 1, 63, 4},                                        // Zorrin
    {35, 1, 0x24, 5},                                                        // the old Zorrin
    {33, 1, 0x24, 1}, {33, 1, 63, 2},   {33, 2, 3, 1},                       // the old Dorin Vey
    {34, 1, 0x24, 1}, {34, 1, 63, 2},   {34, 2, 4, 1},    {34, 2, 7, 1},     // the old Morv
    {31, 1, 0x24, 1}, {31, 2, 3, 4},                                         // Zavo
};
// clang-format on

// The script a need plays.
constexpr an::Script script_of(const Need& n) {
  return n.table == 1 ? an::slot_script(n.ch, n.slot) : an::second_script(n.ch, n.slot);
}

// The first need the tables do not meet (its index), or -1.
constexpr int unmet_need() {
  const an::Tables t{};
  for (int i = 0; i < int(std::size(kNeeds)); ++i) {
    const Need& n = kNeeds[size_t(i)];
    const int slots = n.table == 1 ? an::first_slots(n.ch) : an::second_slots(n.ch);
    const an::Script s = script_of(n);
    if (n.slot >= slots || s == an::Script::none ||
        an::script_parts(t, s, an::set_owner(n.ch)) < n.parts)
      return i;
  }
  return -1;
}
static_assert(unmet_need() < 0,
              "a projectile move plays an animation part the tables lack: see kNeeds");

}  // namespace vz::content::zaps
