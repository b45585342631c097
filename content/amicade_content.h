// The friendly finishing moves' content: each fighter's own act as scripts of poses of his bank
// (parts closed by kEnd), the fixed pictures the acts lay down, the blocks' landing places, the
// passers-by, the texts, the tune and the sounds; and the babies the Tottlex leaves. Header-only
// constant data; the game builds its tables in game memory from it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "content/manifest.h"
#include "content/pose_content.h"
#include "content/roster.h"

namespace vz::content::amicades {

namespace po = vz::content::poses;
namespace mf = vz::data::manifest;
using P = po::Pose;

inline constexpr int kCharacters = roster::kFighters;
// Script items: a pose of the bank, the end word of a part, or a frame of the bank's small group
// (kSmall - k: the far-away pictures 0-2, the projectile's frames 3-6).
inline constexpr int kEnd = -1, kSmall = -10;
inline constexpr int kMaxItems = 16;

struct Act {
  std::array<int, kMaxItems> items;
  int count;
};
constexpr int pi(P p) { return int(p); }
constexpr int sm(int k) { return kSmall - k; }

// The winner's own act, by fighter (no items: the row plays no script of this data).
constexpr Act act_of(int ch) {
  switch (ch) {
    case 0:  // a present hidden behind his back, then held out to the loser
      return {{pi(P::gift_hide), pi(P::gift_hide), pi(P::gift_hide), pi(P::gift_offer), kEnd}, 5};
    case 2:  // a wave: the raised hand held, then waved to and fro
      return {{pi(P::wave_a), pi(P::wave_b), pi(P::wave_a), pi(P::wave_b), pi(P::wave_a),
               pi(P::wave_b), pi(P::wave_a), kEnd},
              8};
    case 3:  // a spell gathered at the belly and thrown up to the sky, his arms held high
      return {{pi(P::charge), pi(P::cast), pi(P::rise_cast), pi(P::victory), kEnd}, 5};
    case 4: return {{pi(P::kiss_blow), pi(P::kiss_blow), pi(P::kiss_blow), kEnd}, 4};  // a kiss
    case 5:  // a salute, then a bow
      return {{pi(P::salute), pi(P::salute), pi(P::salute), kEnd, pi(P::bow), pi(P::bow),
               pi(P::bow), kEnd},
              8};
    case 6:  // a juggle; the slave's frame dropped; the bow
      return {{pi(P::push), pi(P::uppercut), kEnd, pi(P::stance), pi(P::bow), pi(P::bow), kEnd}, 7};
    case 7:  // the magician's call held while his trick plays, then his bow
      return {{pi(P::cast), pi(P::rise_cast), pi(P::bow), pi(P::bow), kEnd}, 5};
    case 8:  // a wave
      return {{pi(P::wave_a), pi(P::wave_b), pi(P::wave_a), pi(P::wave_b), pi(P::wave_a), kEnd}, 6};
    case 9:  // a wave to the vehicle, two more waves
      return {{pi(P::wave_a), pi(P::wave_b), kEnd, pi(P::wave_a), pi(P::wave_b), kEnd,
               pi(P::wave_a), pi(P::wave_b), kEnd},
              9};
    case 10: return {{pi(P::salute), pi(P::salute), pi(P::salute), pi(P::salute), kEnd}, 5};
    case 11:  // a bow, then a wave
      return {{pi(P::bow), pi(P::bow), kEnd, pi(P::wave_a), pi(P::wave_b), pi(P::wave_a), kEnd}, 7};
    case 13:  // his arms raised to the trick overhead, a cheer, a bow
      return {{pi(P::rise_cast), pi(P::cast), kEnd, pi(P::cast), pi(P::victory), kEnd, pi(P::bow),
               pi(P::stance), kEnd},
              9};
    case 14:  // a wave, a present held out from his open chest, a bow
      return {{pi(P::wave_a), pi(P::wave_b), kEnd, pi(P::gift_offer), pi(P::gift_offer), kEnd,
               pi(P::bow), pi(P::stance), kEnd},
              9};
    case 23:  // a bowling ball delivered from a crouch (the ninjas' entry 9 is their spear's)
      return {{pi(P::throw_windup), pi(P::duck_half), pi(P::duck_punch), pi(P::duck_punch),
               pi(P::duck_half), pi(P::stance), kEnd},
              7};
    case 18:  // shared by 18, 19 and 21: a crouch, held, then the stand
      return {{pi(P::duck_half), pi(P::duck), pi(P::duck_half), pi(P::stance), kEnd}, 5};
    default: return {{}, 0};
  }
}

// The side scripts: the decoration's twinkle (fighter 1), the trick's two parts (fighter 7), the
// vehicle's wheels (fighter 9), the raised object's two parts (fighter 13), the slave's two
// parts (fighter 6), the pictures 18, 19 and 21 lay on the winner.
enum class Side : int { decoration, trick, vehicle, raised, slave, monkey, kSides };
inline constexpr int kSides = int(Side::kSides);
constexpr Act side_of(Side s) {
  switch (s) {
    case Side::decoration:
      return {{pi(P::balloon), pi(P::balloon_sway), pi(P::balloon), pi(P::balloon_sway), kEnd}, 5};
    case Side::trick:  // magic sparkles, then a flower comes up out of them
      return {{pi(P::sparkle), pi(P::sparkle_spread), kEnd, pi(P::flower_bud), pi(P::flower), kEnd},
              6};
    case Side::vehicle:
      return {{pi(P::car), pi(P::car_roll), pi(P::car), pi(P::car_roll), kEnd}, 5};
    case Side::raised:  // sparkles overhead, then a balloon swaying out of them
      return {{pi(P::sparkle), pi(P::sparkle_spread), pi(P::sparkle), kEnd, pi(P::balloon),
               pi(P::balloon_sway), kEnd},
              7};
    case Side::slave: return {{sm(3), kEnd, sm(3), sm(4), kEnd}, 5};
    case Side::monkey: return {{sm(0), sm(1), sm(2), sm(1), sm(0), kEnd}, 6};
    case Side::kSides: break;
  }
  return {{}, 0};
}
// The bank each side script's frames come from (the fighter who shows it).
constexpr int side_bank_owner(Side s) {
  switch (s) {
    case Side::decoration: return 1;
    case Side::trick: return 7;
    case Side::vehicle: return 9;
    case Side::raised: return 13;
    case Side::slave: return 6;
    case Side::monkey: return 18;
    case Side::kSides: break;
  }
  return 0;
}

// Fixed pictures, each a frame of the showing fighter's bank: fighter 3's present out of the sky,
// 12's hopper, the pictures 18, 19 and 21 lay on the winner, 1's decoration (a balloon), 9's
// vehicle (a car) and its flying object (a balloon let go).
struct Fixed {
  int ch;
  int item;  // a pose, or sm(k)
};
// clang-format off
enum class Image : int { falling3, hopper12, monkey18, monkey19, monkey21, decoration1, vehicle9, flyer9, kImages };
// clang-format on
inline constexpr int kImages = int(Image::kImages);
inline constexpr std::array<Fixed, kImages> kFixed = {{{3, pi(P::present)},
                                                       {12, sm(1)},
                                                       {18, sm(0)},
                                                       {19, sm(1)},
                                                       {21, sm(2)},
                                                       {1, pi(P::balloon)},
                                                       {9, pi(P::car)},
                                                       {9, pi(P::balloon)}}};

// Fighter 23's ten blocks: where each lands from the first (dx, dy).
struct Offset {
  int16_t dx, dy;
};
// clang-format off
inline constexpr std::array<Offset, 10> kBlockOffsets = {
    {{0, 0}, {15, -5}, {15, 5}, {30, -10}, {30, 0}, {30, 10}, {45, -15}, {45, -5}, {45, 5}, {45, 15}}};
// clang-format on

// Fighter 5's thirteen passers-by: an entry of his second table and a palette of his bank.
struct Crosser {
  int16_t ani;
  uint16_t palette;
};
inline constexpr std::array<Crosser, 13> kCrossers = {{{7, 10},
                                                       {8, 18},
                                                       {9, 20},
                                                       {8, 7},
                                                       {8, 19},
                                                       {9, 8},
                                                       {8, 15},
                                                       {7, 12},
                                                       {8, 17},
                                                       {8, 14},
                                                       {7, 1},
                                                       {8, 16},
                                                       {9, 9}}};

// The texts.
inline constexpr std::string_view kTextNeverSeen = "I'VE NEVER SEEN A TAVRO TRANSFORMATION";
inline constexpr std::string_view kTextKnowHow = "NO, BUT I KNOW HOW TO DO A";
inline constexpr std::string_view kTextZorrin = "ZORRIN TRANSFORMATION";
inline constexpr std::string_view kTextOverrider = "DAZ OVURIDA !!";

// The tune: music number 21 of the disc.
inline constexpr uint32_t kTune = 0x15;

// The babies: the bank whose baby a fighter turns into and the palette it is shown in (-1: the
// picture's own). The families share one baby each, every member in his own colours; the bosses
// have none.
struct Baby {
  int bank_of;  // the fighter whose bank holds the picture; -1: none
  int16_t palette;
};
constexpr Baby baby_of(int ch) {
  switch (ch) {
    case 24:
    case 25:
    case 30:
    case 32: return {-1, -1};
    case 7: return {7, 5};  // 45 lies past the 30 palettes of a generated bank: Ferrox's own 5
    case 8: return {7, 0};
    case 14: return {7, 4};
    case 15: return {15, -1};
    case 16: return {15, 8};
    case 17: return {15, 10};
    case 18:
    case 27: return {18, 10};
    case 19: return {18, 15};
    case 20: return {18, 2};
    case 21: return {18, 5};
    case 22: return {18, 14};
    case 23: return {18, 3};
    case 26: return {18, 7};
    default: return {ch, -1};
  }
}

// Frame `k` of the small group of fighter `ch`'s bank.
constexpr uint32_t small_frame_of(int ch, int k) {
  return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], mf::kSmallGroup, k);
}
constexpr uint32_t baby_frame(int ch) {
  const Baby b = baby_of(ch);
  return b.bank_of < 0 ? 0 : small_frame_of(b.bank_of, mf::kBabyFrame);
}

}  // namespace vz::content::amicades
