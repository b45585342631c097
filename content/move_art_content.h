// The special moves' own pictures, the one place they are written down: which pictures each
// fighter bank holds after its baby frame in the small group, and what each shows. The move
// scripts (anim_content.h) name them by picture; a bank that lacks one shows its plain projectile
// frame of the same kind instead. The generator draws them (move_art.cpp). Header-only constant
// data.
#pragma once

#include <array>
#include <cstdint>

#include "content/character_content.h"
#include "content/manifest.h"

namespace vz::content::move_art {

namespace mf = vz::data::manifest;

// clang-format off
enum class Pic : int {
  // The growing blast: three growth steps, the flight's two frames, the burst.
  blast_small, blast_mid, blast_big, blast_a, blast_b, blast_burst_a, blast_burst_b,
  // The puddle: laid, rippling, drying up.
  puddle_lay, puddle_a, puddle_b, puddle_dry,
  // The grenade tumbling.
  grenade_a, grenade_b,
  // A fire column: the base flaring, the flame rising; the skull fireball flying.
  column_base_a, column_base_b, flame_a, flame_b, skull_a, skull_b,
  // The rocket in its eight directions (steep to level rising, then the same falling), each with its flame
  // short and long.
  rocket_0, rocket_1, rocket_2, rocket_3, rocket_4, rocket_5, rocket_6, rocket_7,
  rocket_long_0, rocket_long_1, rocket_long_2, rocket_long_3, rocket_long_4, rocket_long_5, rocket_long_6,
  rocket_long_7,
  // The homing missile's marker, the net flying open, wrapped on him, falling off; the bomb.
  marker_a, marker_b, net_a, net_b, net_held_a, net_held_b, net_fall_a, net_fall_b, bomb_a, bomb_b,
  // The hat spinning, and its trail.
  hat_a, hat_b, hat_trail_a, hat_trail_b,
  // A thrown shot in flight and its impact (each bank its own shape).
  shot_a, shot_b, shot_hit_a, shot_hit_b,
  // The ice block and its shattering.
  ice_block, ice_shatter_a, ice_shatter_b,
  // The ninja's spit glob and its splash.
  glob_a, glob_b, glob_splash_a, glob_splash_b,
  // The fan and the boomerang, spinning.
  fan_a, fan_b, boomerang_a, boomerang_b,
  // Vaelis's fireball forming in four steps, flying, bursting.
  orb_form_1, orb_form_2, orb_form_3, orb_form_4, orb_a, orb_b, orb_burst_a, orb_burst_b,
  // Skarn's ground blade.
  blade_a, blade_b,
  // The old Dorin Vey's flurry: a whirlwind of blows either side of him, a third of a turn on
  // from one picture to the next.
  whirl_a, whirl_b,
  // The lightning of a victory: the bolt striking, forking, fading.
  bolt_a, bolt_b, bolt_fade,
  // Zavivar's tongue leaving his mouth, half out and all out.
  tongue_a, tongue_b,
};
// clang-format on
inline constexpr int kPics = int(Pic::tongue_b) + 1;

// The plain projectile frame (0 flight a, 1 flight b, 2 burst a, 3 burst b) a picture stands in
// for: where a bank lacks it, that frame shows.
constexpr int stand_in_frame(Pic p) {
  switch (p) {
    case Pic::blast_burst_a:
    case Pic::puddle_dry:
    case Pic::column_base_a:
    case Pic::net_fall_a:
    case Pic::hat_trail_a:
    case Pic::shot_hit_a:
    case Pic::ice_shatter_a:
    case Pic::glob_splash_a:
    case Pic::orb_burst_a:
    case Pic::marker_a: return 2;
    case Pic::blast_burst_b:
    case Pic::column_base_b:
    case Pic::net_fall_b:
    case Pic::hat_trail_b:
    case Pic::shot_hit_b:
    case Pic::ice_shatter_b:
    case Pic::glob_splash_b:
    case Pic::orb_burst_b:
    case Pic::marker_b: return 3;
    case Pic::skull_b:
    case Pic::blast_b:
    case Pic::puddle_b:
    case Pic::grenade_b:
    case Pic::flame_b:
    case Pic::net_b:
    case Pic::net_held_b:
    case Pic::bomb_b:
    case Pic::hat_b:
    case Pic::shot_b:
    case Pic::glob_b:
    case Pic::fan_b:
    case Pic::boomerang_b:
    case Pic::orb_b:
    case Pic::blade_b:
    case Pic::orb_form_2:
    case Pic::orb_form_4: return 1;
    default:
      if (p >= Pic::rocket_long_0 && p <= Pic::rocket_long_7) return 1;
      return 0;
  }
}

// The pictures of each bank, in frame order (bank 1 .. 26); frames a bank has no picture for
// repeat its first.
inline constexpr int kMaxBankPics = mf::kMoveFrames;
struct BankPics {
  int bank;
  std::array<Pic, kMaxBankPics> pics;
  int count;
};
namespace detail {
template <typename... T>
constexpr BankPics pics(int bank, T... p) {
  return {bank, {p...}, int(sizeof...(p))};
}
}  // namespace detail
inline constexpr BankPics kBankPics[] = {
    detail::pics(2, Pic::shot_a, Pic::shot_b, Pic::shot_hit_a, Pic::shot_hit_b),  // Quilla's
    detail::pics(3, Pic::shot_a, Pic::shot_b, Pic::shot_hit_a, Pic::shot_hit_b),  // Morv's
    detail::pics(4, Pic::shot_a, Pic::shot_b, Pic::shot_hit_a, Pic::shot_hit_b),  // Ashtel's
    detail::pics(5, Pic::blast_small, Pic::blast_mid, Pic::blast_big, Pic::blast_a, Pic::blast_b,
                 Pic::blast_burst_a, Pic::blast_burst_b, Pic::ice_block, Pic::ice_shatter_a,
                 Pic::ice_shatter_b),                 // Halvor's
    detail::pics(6, Pic::grenade_a, Pic::grenade_b),  // Dunvar's
    detail::pics(7, Pic::orb_form_1, Pic::orb_form_2, Pic::orb_form_3, Pic::orb_form_4, Pic::orb_a,
                 Pic::orb_b, Pic::orb_burst_a, Pic::orb_burst_b),  // Vaelis's
    detail::pics(8, Pic::rocket_0, Pic::rocket_1, Pic::rocket_2, Pic::rocket_3, Pic::rocket_4,
                 Pic::rocket_5, Pic::rocket_6, Pic::rocket_7, Pic::rocket_long_0,
                 Pic::rocket_long_1, Pic::rocket_long_2, Pic::rocket_long_3, Pic::rocket_long_4,
                 Pic::rocket_long_5, Pic::rocket_long_6, Pic::rocket_long_7, Pic::marker_a,
                 Pic::marker_b, Pic::net_a, Pic::net_b, Pic::net_held_a, Pic::net_held_b,
                 Pic::net_fall_a, Pic::net_fall_b, Pic::bomb_a,
                 Pic::bomb_b),  // Ferrox's and Belvane's set
    detail::pics(10, Pic::hat_a, Pic::hat_b, Pic::hat_trail_a, Pic::hat_trail_b),  // Dorin Vey's
    detail::pics(11, Pic::blade_a, Pic::blade_b),                                  // Skarn's
    detail::pics(23, Pic::whirl_a, Pic::whirl_b),  // the old Dorin Vey's
    detail::pics(13, Pic::column_base_a, Pic::column_base_b, Pic::flame_a, Pic::flame_b,
                 Pic::skull_a,
                 Pic::skull_b),  // Xerin Morl's
    detail::pics(14, Pic::blast_small, Pic::blast_mid, Pic::blast_big, Pic::blast_a, Pic::blast_b,
                 Pic::blast_burst_a,
                 Pic::blast_burst_b),  // Wendo Pello's growing fireball
    detail::pics(16, Pic::blast_small, Pic::blast_mid, Pic::blast_big, Pic::blast_a, Pic::blast_b,
                 Pic::blast_burst_a, Pic::blast_burst_b, Pic::puddle_lay, Pic::puddle_a,
                 Pic::puddle_b, Pic::puddle_dry, Pic::glob_a, Pic::glob_b, Pic::glob_splash_a,
                 Pic::glob_splash_b, Pic::bolt_a, Pic::bolt_b, Pic::bolt_fade, Pic::flame_a,
                 Pic::flame_b, Pic::tongue_a,
                 Pic::tongue_b),  // the ninjas' (Vezi's bolt, Dizoroda's flame, Zavivar's tongue)
    detail::pics(17, Pic::fan_a, Pic::fan_b, Pic::boomerang_a,
                 Pic::boomerang_b),                              // Nessara's and Zare's
    detail::pics(18, Pic::bolt_a, Pic::bolt_b, Pic::bolt_fade),  // Zorrin's
    detail::pics(25, Pic::bolt_a, Pic::bolt_b, Pic::bolt_fade),  // the old Zorrin's
};

// The frame (counted in the bank's move pictures) that shows `p`, or -1 when the bank has none.
constexpr int pic_index(int bank, Pic p) {
  for (const BankPics& b : kBankPics)
    if (b.bank == bank)
      for (int i = 0; i < b.count; ++i)
        if (b.pics[size_t(i)] == p) return i;
  return -1;
}

// The picture frame `k` of bank `bank` shows, or -1 when it has none of its own.
constexpr int pic_at(int bank, int k) {
  for (const BankPics& b : kBankPics)
    if (b.bank == bank && k < b.count) return int(b.pics[size_t(k)]);
  return -1;
}

constexpr bool lists_sound() {
  for (const BankPics& b : kBankPics) {
    if (b.count > kMaxBankPics || b.count < 1) return false;
    for (const BankPics& o : kBankPics)
      if (&o != &b && o.bank == b.bank) return false;
    for (int i = 0; i < b.count; ++i)
      for (int j = 0; j < i; ++j)
        if (b.pics[size_t(i)] == b.pics[size_t(j)]) return false;
  }
  return true;
}
static_assert(lists_sound(), "a bank lists a picture twice, lists too many, or has two lists");

// The pictures laid on the floor rather than carried at chest height: the rows their lowest row
// hangs below their anchor (-1: the chest-height hang of kLiftRows above the thrower's soles).
// The ground blade runs with its anchor on the floor line, its edge resting on it; the bomb lands
// with its anchor 21 px (18 rows) above the line, its ball (lowest at row 34) resting on it. The
// ice comes to rest with its anchor kIceLanding px above the line, so it hangs that far below its
// anchor: the block's lowest drawn row (row 35) rests on the line, and falling it meets a
// standing fighter's head and body.
inline constexpr int kPicRows = 40;
inline constexpr int kIceLanding = 192;
constexpr int floor_hang_rows(Pic p) {
  switch (p) {
    case Pic::blade_a:
    case Pic::blade_b: return 0;
    case Pic::bomb_a:
    case Pic::bomb_b: return 18 + (kPicRows - 34);
    case Pic::ice_block:
    case Pic::ice_shatter_a:
    case Pic::ice_shatter_b:
      return (kIceLanding * 0x10000 + 0x12D2D / 2) / 0x12D2D + (kPicRows - 36);
    default: return -1;
  }
}

// Halvor's growing blast is laid 56 px below his point by its throw, while its growth steps test
// his chest from that point: in his bank its pictures hang that much higher (48 rows) than the
// chest height of the others, so the blast shows where it strikes, growing and flying alike. (His
// ninja form's bank shares its blast's flight pictures and strike row with another ninja's shot.)
inline constexpr int kBlastLaidLower = 56;
// Vaelis's fireball bursts kOrbBurstLaidShort px short of its victim's point, kOrbBurstLaidHigh px
// over the floor (from the air, as far back from and above the edge it met him with; where it
// meets nothing, 136 px over the floor): in her bank the burst's pictures are drawn that far ahead
// of their anchor, and as much lower than the chest height of a picture laid on her standing point
// as that height lies above it, so it bursts on the victim's chest.
inline constexpr int kOrbBurstLaidShort = 128, kOrbBurstLaidHigh = 224;
constexpr bool orb_burst(int bank, Pic p) {
  return (p == Pic::orb_burst_a || p == Pic::orb_burst_b) && bank == mf::kIdTable[6];
}
constexpr int lift_rows(int bank, Pic p) {
  const bool blast = p == Pic::blast_small || p == Pic::blast_mid || p == Pic::blast_big ||
                     p == Pic::blast_a || p == Pic::blast_b || p == Pic::blast_burst_a ||
                     p == Pic::blast_burst_b;
  if (orb_burst(bank, p))
    return -(((kOrbBurstLaidHigh - content::characters::kTable[6].ground) * 0x10000 + 0x12D2D / 2) /
             0x12D2D);
  return blast && bank == 5 ? (kBlastLaidLower * 0x10000 + 0x12D2D / 2) / 0x12D2D : 0;
}

// Halvor's blast bursts where it struck: the burst is laid 144 px short of the victim's point
// along its facing, so in his bank and his ninja form's the burst's pictures are drawn that far
// ahead of their anchor (115 columns of 1.25 px).
inline constexpr int kBurstLaidShort = 144;
// The ninja Halvor's puddle is laid at his point: it lies on the floor in front of him, its middle
// kPuddleAhead px ahead of its anchor, where a victim walking at him steps onto it.
inline constexpr int kPuddleAhead = 92;
// Dizoroda's breath of fire is laid 8 px behind his point (his short tongue's place): in the
// ninjas' bank its flames are drawn 46 px (37 columns) ahead of their anchor, so that they burn
// from his mouth forward.
inline constexpr int kBreathAheadColumns = 37;
// Zavivar's long tongue is laid kTongueBehind px behind his point: its pictures are drawn 40
// columns (50 px) ahead of their anchor, so that it leaves his mouth kMouthAhead px ahead of it.
inline constexpr int kTongueBehind = 25, kMouthAhead = 5, kTongueAheadColumns = 40;
// Vezi's bolt is laid kBoltBehind px behind his point: in the ninjas' bank its pictures are drawn
// twice that ahead of their anchor, so that it strikes as far in front of him.
inline constexpr int kBoltBehind = 80;
constexpr int ahead_columns(int bank, Pic p) {
  const bool burst = p == Pic::blast_burst_a || p == Pic::blast_burst_b;
  const bool puddle = p == Pic::puddle_lay || p == Pic::puddle_a || p == Pic::puddle_b ||
                      p == Pic::puddle_dry;
  if (puddle) return (kPuddleAhead * 0x10000 + 0x14000 / 2) / 0x14000;
  if (orb_burst(bank, p)) return (kOrbBurstLaidShort * 0x10000 + 0x14000 / 2) / 0x14000;
  if ((p == Pic::flame_a || p == Pic::flame_b) && bank == 16) return kBreathAheadColumns;
  if (p == Pic::tongue_a || p == Pic::tongue_b) return kTongueAheadColumns;
  if ((p == Pic::bolt_a || p == Pic::bolt_b || p == Pic::bolt_fade) && bank == 16)
    return (2 * kBoltBehind * 0x10000 + 0x14000 / 2) / 0x14000;
  return burst && (bank == 5 || bank == 16)
             ? (kBurstLaidShort * 0x10000 + 0x14000 / 2) / 0x14000
             : 0;
}

// The pictures laid at the thrower's feet, hung as his stance is, from his own anchor: the rows
// their bottom row lies below his soles (-1: none). The puddle's lowest drawn row (row 37) rests
// on the floor he stands on.
constexpr int sole_hang_rows(Pic p) {
  switch (p) {
    case Pic::puddle_lay:
    case Pic::puddle_a:
    case Pic::puddle_b:
    case Pic::puddle_dry: return kPicRows - 38;
    default: return -1;
  }
}

// The pictures that leave the thrower's mouth: the rows their lowest row hangs above his soles
// (-1: none), so that the tongue drawn along their top rows meets his mouth.
constexpr int mouth_hang_rows(Pic p) {
  switch (p) {
    case Pic::tongue_a:
    case Pic::tongue_b: return 38;
    default: return -1;
  }
}

// Zavivar's tongue stretched out to grab (the fighter banks' wide group, after the body lying on
// its back): picture k reaches kGrabReach[k] px ahead of his point, from his mouth to its tip,
// which curls open in the first kGrabOpen pictures, then closed round what it holds, on the
// picture's front edge, where the game lays the piece it pulls. The first pictures shoot it out
// to the victim, cut up 200 px before him; the rest pull it in, step by step, to his mouth. The
// object that shows them is laid kGrabBehind px behind his point; the tongue runs along row
// kGrabRow, at the long tongue's height: the pictures' lowest row hangs kGrabHangRows rows above
// his soles.
inline constexpr int kGrabBehind = 23, kGrabOpen = 4, kGrabRow = 8, kGrabHangRows = 44;
inline constexpr std::array<int16_t, mf::kGrabFrames> kGrabReach = {
    60, 105, 150, 200, 200, 182, 164, 146, 128, 110, 92, 74, 56, 38, 20};
// Image columns (1.25 px each) from a picture's anchor to its front edge and to his mouth.
constexpr int grab_edge_columns(int k) {
  return ((kGrabReach[size_t(k)] + kGrabBehind) * 4 + 2) / 5;
}
inline constexpr int kGrabMouthColumns = ((kGrabBehind + kMouthAhead) * 4 + 2) / 5;
// How far picture k of a group `width` columns wide is drawn ahead of its anchor.
constexpr int grab_ahead_columns(int k, int width) { return grab_edge_columns(k) - width / 2; }

// Where the held net sits on its victim: its offset in world pixels from his point, in the net's
// facing. The net's pictures hang from their anchor as every move picture does (kLiftRows above
// the thrower's soles), so these put it on the chest; Vorth's point stands higher above a
// taller body.
struct NetHold {
  int16_t dx, dy;
};
inline constexpr NetHold kNetOnHim = {0, 8}, kNetOnVorth = {0, 40};

}  // namespace vz::content::move_art
