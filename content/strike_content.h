// Every fighter's strike rows: the hit box of each strike relative to the fighter's object (x,
// y; the box reaches in front of him), the reaction slots a hit and a block start, the damage
// and the flags. Header-only constant data: the game builds its strike lists from it, and the
// generator's check (strike_content_check.cpp) compares the boxes with the poses that strike.
//
// Strike numbers: 0 high kick, 1 low kick, 2 high punch, 3 low punch, 4 sweep, 5 crouching
// punch, 6 crouching high kick, 7 crouching low kick, 8 uppercut, 9 jump-up punch, 10 jump-up
// kick, 11 flip kick, 12 flip punch, 13 roundhouse, 14 knee, 15 elbow, 16 and up the special
// moves' strikes and projectiles.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "content/anim_content.h"
#include "content/character_content.h"
#include "content/fx_content.h"
#include "content/move_art_content.h"
#include "content/poses.h"
#include "content/projectile_content.h"
#include "content/roster.h"

namespace vz::content::strikes {

namespace move_art = vz::content::move_art;
namespace zaps = vz::content::zaps;
namespace fx = vz::content::fx;

inline constexpr int kCharacters = roster::kFighters;
inline constexpr int kMaxStrikes = 36;
// Reaction slots and block slots the tables hold.
inline constexpr int kReactionSlots = 146, kBlockSlots = 28;
// Flags word bits.
inline constexpr uint16_t kSqueeze = 1, kOnlyDuckBlocks = 2;

struct Row {
  int16_t reach, yoff, width, height;
  uint16_t reactions, damage, flags;
};

// Reaction slots no strike may name: the empty ones of reaction_table.
constexpr bool empty_reaction(int slot) {
  switch (slot) {
    case 125:
    case 126:
    case 127:
    case 132:
    case 133:
    case 136:
    case 137: return true;
    default: return slot < 0 || slot >= kReactionSlots;
  }
}

// What strikes with a row: the part of the body its box sits on.
// clang-format off
enum class Limb : int { high_hand, low_hand, high_foot, low_foot, sweep, uppercut, air, roundhouse, knee, elbow, special };
// clang-format on

constexpr Limb limb_of(int strike) {
  switch (strike) {
    case 0:
    case 6: return Limb::high_foot;
    case 1:
    case 7: return Limb::low_foot;
    case 2: return Limb::high_hand;
    case 3:
    case 5: return Limb::low_hand;
    case 4: return Limb::sweep;
    case 8: return Limb::uppercut;
    case 9:
    case 10:
    case 11:
    case 12: return Limb::air;
    case 13: return Limb::roundhouse;
    case 14: return Limb::knee;
    case 15: return Limb::elbow;
    default: return Limb::special;
  }
}

// Frames are drawn 80 x 112; a frame row is 0x12D2D / 0x10000 world pixels high, and the object
// stands `ground` pixels above the line.
inline constexpr int kFrameRows = 112;
// World y of frame row `row` relative to the object's y, for a fighter standing `ground` above.
constexpr int16_t row_y(int row, int ground) {
  return int16_t(((int64_t(row - kFrameRows) * 0x12D2D) >> 16) + ground);
}

// The box of each limb: reach (front edge) and width in world pixels, the least the strike
// reaches whatever its pose; `up` and `down` the world pixels the box spans above and below the
// striking point of the pose (the limb's path). Top and height in frame rows are for strikes
// with no striking pose (the special moves' and the bosses' own).
struct Box {
  int16_t reach, top_row, width, rows, up, down;
};
constexpr Box limb_box(Limb l) {
  switch (l) {
    case Limb::high_hand: return {89, 39, 64, 28, 8, 8};
    case Limb::low_hand: return {86, 49, 62, 30, 10, 10};
    case Limb::high_foot: return {96, 30, 70, 30, 8, 8};
    case Limb::low_foot: return {94, 62, 70, 30, 10, 12};
    case Limb::sweep: return {92, 92, 76, 20, 12, 8};
    case Limb::uppercut: return {80, 10, 60, 70, 12, 48};
    case Limb::air: return {84, 40, 64, 60, 14, 14};
    case Limb::roundhouse: return {100, 24, 72, 34, 8, 8};
    case Limb::knee: return {64, 60, 40, 30, 12, 12};
    case Limb::elbow: return {64, 40, 40, 30, 10, 10};
    case Limb::special: return {104, 20, 88, 80, 0, 0};
  }
  return {};
}

// The first-table slot whose strike frame strike `s` is tested on: the animation its caller
// plays (-1: a special move's strike, drawn by its own move).
constexpr int strike_slot(int s) {
  constexpr std::array<int, 16> kSlots = {17, 18, 14, 15, 20, 8,  9,  10,
                                          11, 24, 23, 25, 24, 21, 19, 16};
  return s >= 0 && s < int(kSlots.size()) ? kSlots[size_t(s)] : -1;
}

// Hit slot, block slot, hit damage, block damage and flags of strikes 0-13 in most lists.
struct Words {
  uint8_t hit, block, damage, block_damage;
  uint16_t flags;
};
// clang-format off
inline constexpr std::array<Words, 16> kBasic = {{
    {0, 6, 24, 5, 1},   {1, 6, 21, 4, 1},   {2, 17, 11, 3, 1}, {3, 23, 8, 2, 1},
    {4, 3, 20, 3, 2},   {5, 10, 6, 2, 1},   {6, 11, 12, 3, 1}, {7, 10, 6, 2, 1},
    {8, 2, 36, 9, 1},   {11, 1, 16, 5, 1},  {11, 1, 19, 6, 1}, {10, 1, 26, 7, 1},
    {11, 1, 16, 5, 1},  {12, 1, 29, 4, 1},
    // Knee and elbow: the close strikes.
    {9, 6, 16, 3, 1},   {9, 6, 14, 3, 1},
}};
// clang-format on

constexpr bool big_four(int ch) { return ch == 29 || ch == 31 || ch == 33 || ch == 34; }
constexpr bool boss(int ch) { return ch == 24 || ch == 25 || ch == 30 || ch == 32; }
// The elbow of these fighters stabs.
constexpr bool elbow_stabs(int ch) {
  return ch == 6 || ch == 10 || (ch >= 15 && ch <= 23) || (ch >= 26 && ch <= 28) ||
         (ch >= 33 && ch <= 36);
}

// The words of non-boss strike `s` of character `ch`, with the characters that differ.
constexpr Words basic_words(int ch, int s) {
  Words w = kBasic[size_t(s)];
  if (big_four(ch)) {
    if (s == 0) w.damage = 32, w.block_damage = 8;
    if (s == 1) w.damage = 26, w.block_damage = 6;
    if (s == 4) w.block_damage = 5;
    if (s == 8) w.damage = 40, w.block_damage = 10;
    if (s == 13) w.damage = ch == 33 ? 33 : (ch == 34 ? 32 : 34), w.block_damage = ch == 33 ? 9 : 8;
  }
  if (ch == 33 && s == 6) w.damage = 14;
  if (ch == 31 && s == 10) w.damage = 32;
  if (ch == 13 && s == 12) w.damage = 13, w.block_damage = 4;
  // The two ancient fighters' crouching low kick is their crouching high kick; a third fighter's
  // (12) is stopped only by a crouching block.
  if ((ch == 35 || ch == 36) && s == 7) w = basic_words(ch, 6);
  if (ch == 12 && s == 7) w.flags = kOnlyDuckBlocks;
  if (s == 15 && elbow_stabs(ch)) w.hit = 76;
  if (s == 15 && (ch == 29 || ch == 31)) w.hit = 15;
  return w;
}

// Strikes 16 and up: the special moves' hits. Reaction slots that suit each kind of move: heavy
// knock-downs, stumbles, the freeze, the spin, the bleeding hat and fan, the grab's park.
inline constexpr std::array<Words, kMaxStrikes - 16> kSpecial = {{
    {29, 7, 20, 4, 1},  {100, 18, 22, 5, 1}, {85, 7, 18, 4, 1},  {81, 7, 16, 3, 1},
    {92, 18, 20, 4, 1}, {30, 7, 18, 4, 1},   {44, 5, 10, 2, 0},  {27, 18, 18, 4, 1},
    {69, 5, 12, 2, 1},  {75, 5, 14, 3, 1},   {13, 19, 0, 0, 0},  {35, 18, 20, 4, 1},
    {59, 7, 18, 4, 1},  {40, 7, 16, 3, 1},   {108, 7, 20, 4, 1}, {49, 18, 18, 4, 1},
    {74, 7, 16, 3, 1},  {55, 7, 16, 3, 1},   {119, 7, 18, 4, 1}, {48, 7, 16, 3, 1},
}};

// Hit slots of the bosses' first strikes; their later strikes follow the other fighters' words.
constexpr int boss_slot(int ch, int s) {
  constexpr std::array<int, 8> k24 = {96, 97, 4, 96, 0, 0, 0, 97};
  constexpr std::array<int, 11> k25 = {98, 98, 99, 100, 100, 101, 98, 13, 134, 141, 41};
  constexpr std::array<int, 5> k30 = {98, 98, 134, 98, 98};
  constexpr std::array<int, 10> k32 = {98, 0, 134, 98, 98, 15, 135, 97, 134, 131};
  if (ch == 24 && s < 8) return k24[size_t(s)];
  if (ch == 25 && s < 11) return k25[size_t(s)];
  if (ch == 30 && s < 5) return k30[size_t(s)];
  if (ch == 32 && s < 10) return k32[size_t(s)];
  return -1;
}

// Rows in each character's list. The bosses' lists are short: each runs to the last strike its
// moves ask. Id 30's big strike asks for strike 8 and his close elbow for strike 9, so his list
// runs to 9; Drelmo's and Vorth's close elbow is the elbow's strike 15, so theirs run to 15, the
// rows past their own first ones being the other fighters' (slot 9 for the elbow). The set of
// 18-23, 26 and 27 holds 36.
constexpr int list_length(int ch) {
  switch (ch) {
    case 24: return 16;
    case 25: return 11;
    case 30: return 10;
    case 32: return 16;
    default: return vz::content::anims::set_owner(ch) == 18 ? 36 : 33;
  }
}

// Characters of one palette-swap set share one list: the set's first character owns it.
constexpr int list_owner(int ch) { return vz::content::anims::set_owner(ch); }

// The special strikes whose victim waits on the mover: the dive's victim is dragged (slot 122),
// the pounce's pinned (slot 91).
constexpr int carry_slot(int ch, int s) {
  if (s == 0x14 && (ch == 28 || ch == 33 || ch == 35)) return 122;
  if (s == 0x12 && ch == 11) return 91;
  return -1;
}

// The thrown shots', the ice's, the ninja spit's, the boomerang's and fan's, and Skarn's and
// Vaelis's projectiles' rows, by list owner. A move that shakes the screen or sounds its own impact
// hits into a reaction that does neither again; the fan's victim bleeds while it is held on him;
// the boomerang's hit has no sound of its own, so its reaction plays the thrower's.
struct OwnRow {
  int owner, strike;
  Words w;
};
inline constexpr OwnRow kShotRows[] = {
    {1, 0x12, {81, 7, 16, 3, 1}},
    {1, 0x13, {81, 7, 18, 4, 1}},  // Quilla's shot in flight, point-blank
    {2, 0x12, {48, 7, 16, 3, 1}},
    {2, 0x13, {48, 7, 18, 4, 1}},   // Morv's (its impact shakes)
    {3, 0x12, {85, 7, 18, 4, 1}},   // Ashtel's arrow
    {4, 0x12, {35, 18, 20, 4, 1}},  // Halvor's ice, crushing from above
    {6, 0x12, {40, 7, 8, 2, 1}},
    {6, 0x13, {40, 7, 10, 2, 1}},  // Vaelis's air fireball forming,
    {6, 0x14, {40, 7, 16, 3, 1}},
    {6, 0x15, {40, 7, 18, 4, 1}},  // flying; her fireball (bursts shake)
    {10, 0x11, {85, 7, 20, 4, 1}},
    {10, 0x13, {81, 3, 16, 3, 1}},  // Skarn's fireball and ground blade
    {15, 0x13, {69, 5, 12, 2, 1}},
    {15, 0x14, {92, 18, 16, 3, 1}},  // Nessara's fan, Zare's boomerang
    {18, 0x12, {85, 7, 14, 3, 1}},   // the ninja spit
};

constexpr std::optional<Words> shot_words(int ch, int s) {
  for (const OwnRow& r : kShotRows)
    if (r.owner == list_owner(ch) && r.strike == s) return r.w;
  return std::nullopt;
}

constexpr Words words_of(int ch, int s) {
  Words w = s < 16 ? basic_words(ch, s) : shot_words(ch, s).value_or(kSpecial[size_t(s - 16)]);
  if (const int slot = carry_slot(ch, s); slot >= 0) w.hit = uint8_t(slot);
  // The net holds him struggling, the puddle sets him sliding, the hat leaves him bleeding.
  if (list_owner(ch) == 7 && s == 0x11) w.hit = 60;
  if (list_owner(ch) == 18 && s == 0x18) w.hit = 118;
  // Dido's shot marks its victim for his stick (slot 140); Grisk's ghost flashes him (slot 138),
  // which its hold waits for. No other fighter of their set strikes with these rows.
  if (list_owner(ch) == 18 && (s == 0x1E || s == 0x20)) w.hit = 140;
  if (list_owner(ch) == 18 && s == 0x1B) w.hit = 138;
  // The spear holds its victim bleeding while its thrower pulls (his action word 0x11A): the
  // ninjas' in slot 63, the robot's (his set's only strike 0x14) in slot 117.
  if ((list_owner(ch) == 18 || list_owner(ch) == 7) && s == 0x14)
    w.hit = list_owner(ch) == 18 ? 63 : 117;
  if (list_owner(ch) == 9 && s == 0x11) w.hit = 69;
  // Vaelis's scream holds its victim in the scream reaction; Halvor's ice blast freezes him.
  if (list_owner(ch) == 6 && s == 0x11) w.hit = 54;
  if (list_owner(ch) == 4 && s == 0x13) w.hit = 123;
  // The old Dorin Vey's shot bites at the throat: its hit tests for his finishing move's mark.
  if (ch == 33 && s == 0x10) w.hit = 144;
  // Derod (human)'s wrapping flight at the end of a fight strikes into the teleport death (his
  // set's list holds the row; no other move of the set strikes with it).
  if (list_owner(ch) == 18 && s == 33) w.hit = 142;
  if (boss(ch)) {
    const int slot = boss_slot(ch, s);
    if (slot >= 0) w.hit = uint8_t(slot);
    if (s < 16 && w.hit == 13) w.damage = w.block_damage = 0;
  }
  return w;
}

// Where strike `s` of character `ch` lands: his striking limb's end in the strike frame of the
// strike's slot, as a world offset from him. None for the special moves' strikes and the
// bosses' (their strike numbers name moves of their own).
constexpr std::optional<tools::datagen::StrikePoint> strike_point_of(int ch, int s) {
  const int slot = strike_slot(s);
  if (slot < 0 || boss(ch)) return std::nullopt;
  return tools::datagen::slot_strike_point(ch, slot, tools::datagen::slot_strike_frame(ch, slot));
}

// The rows a thrown picture strikes with by its own box, by list owner: the shots, balls, fans,
// blades, bombs, hats, nets, spears and rockets, each hung as its picture is (move_art_content.h):
// at chest height (kLiftRows above the thrower's soles) or from the floor line (the ice from its
// landing line). Rows a projectile tests with a box of its own (point-blank and boxed tests) keep
// only their words here; the alter ego strikes as a fighter does, the ghost as a fighter standing
// where its figure shows, and the puddle catches a victim whose feet stand on its picture (both
// below).
inline constexpr int kNoPicture = -2, kChestHang = -1;
struct PictureRow {
  int owner, strike, hang;  // hang: kChestHang, or rows its lowest row lies below the floor line
  int lift = 0;             // rows a chest-height picture hangs higher (move_art::lift_rows)
  int ahead = 0;            // columns it is drawn ahead of its anchor (zaps::kHandAheadColumns)
};
// The thrown shots let go from the hand (zaps::zap_at_hand, zaps::pic_at_hand): their pictures
// hang ahead of their anchor, at the throwing hand.
inline constexpr int kAtHand = zaps::kHandAheadColumns;
// clang-format off
inline constexpr PictureRow kPictureRows[] = {
    {0, 0x15, kChestHang, 0, kAtHand},                                               // Tavro's shot
    {1, 0x12, kChestHang, 0, kAtHand},  {1, 0x13, kChestHang, 0, kAtHand},                       // Quilla's, in flight and point-blank
    {2, 0x12, kChestHang, 0, kAtHand},  {2, 0x13, kChestHang, 0, kAtHand},                       // Morv's
    {3, 0x12, kChestHang},                                               // Ashtel's arrow
    {4, 0x12, move_art::floor_hang_rows(move_art::Pic::ice_block)},     // Halvor's ice,
    {4, 0x13, kChestHang, move_art::lift_rows(5, move_art::Pic::blast_a)},  // his blast
    {5, 0x10, kChestHang},                                               // Dunvar's grenades
    {6, 0x12, kChestHang, 0, kAtHand},  {6, 0x13, kChestHang, 0, kAtHand},  // Vaelis's air fireball forming,
    {6, 0x14, kChestHang, 0, kAtHand},  {6, 0x15, kChestHang, 0, kAtHand},  // flying; her fireball
    {7, 0x11, kChestHang},  {7, 0x12, kChestHang},  {7, 0x14, kChestHang, 0, kAtHand},  // the net, rockets, spear
    {7, 0x15, move_art::floor_hang_rows(move_art::Pic::bomb_a)},         // the resting bomb
    {9, 0x11, kChestHang, 0, kAtHand},                                   // Dorin Vey's hat
    {10, 0x11, kChestHang},                                              // Skarn's fireball,
    {10, 0x13, move_art::floor_hang_rows(move_art::Pic::blade_a)},       // his ground blade
    {12, 0x11, kChestHang, 0, kAtHand}, {12, 0x12, kChestHang},          // Xerin's skulls, fire columns
    {15, 0x13, kChestHang, 0, kAtHand}, {15, 0x14, kChestHang, 0, kAtHand}, {15, 0x17, kChestHang},  // fan, boomerang, Zophira's
    {18, 0x11, kChestHang}, {18, 0x12, kChestHang},                      // the orbs, the spit,
    {18, 0x14, kChestHang, 0, kAtHand},                                  // the spear,
    {18, 0x13, kChestHang, move_art::lift_rows(16, move_art::Pic::blast_a), zaps::kStarAheadColumns},  // the ninja Halvor's blast,
    {18, 0x19, kChestHang, 0, zaps::kStarAheadColumns},                  // Tulvek's star,
    {18, 0x1E, kChestHang, 0, kAtHand}, {18, 0x20, kChestHang, 0, kAtHand},                      // Dido's shot
    {28, 0x10, kChestHang, 0, kAtHand}, {28, 0x11, kChestHang, 0, kAtHand}, {28, 0x12, kChestHang, 0, kAtHand},  // Zorrin's
    {29, 0x16, kChestHang, 0, kAtHand}, {29, 0x17, kChestHang, 0, kAtHand},                      // Tyvask's bolt
    {31, 0x12, kChestHang, 0, kAtHand},                                              // Zavo's arcing shots
    {34, 0x11, kChestHang, 0, kAtHand}, {35, 0x11, kChestHang, 0, kAtHand}, {36, 0x11, kChestHang, 0, kAtHand},  // the old forms'
};
// clang-format on
constexpr PictureRow picture_row(int ch, int s) {
  for (const PictureRow& r : kPictureRows)
    if (r.owner == list_owner(ch) && r.strike == s) return r;
  return {list_owner(ch), s, kNoPicture};
}

constexpr Row row_of(int ch, int s) {
  const Box b = limb_box(limb_of(s));
  const Words w = words_of(ch, s);
  const int ground = vz::content::characters::kTable[size_t(list_owner(ch))].ground;
  Row r{b.reach,
        row_y(b.top_row, ground),
        b.width,
        int16_t((int64_t(b.rows) * 0x12D2D) >> 16),
        uint16_t(w.hit << 8 | w.block),
        uint16_t(w.damage << 8 | w.block_damage),
        w.flags};
  // The pounce drops on him from straight above: its box spans the pouncer's own place, from his
  // waist to below his feet.
  if (list_owner(ch) == 11 && (s == 0x12 || s == 0x13)) {
    constexpr int kTop = 56, kRows = 84;
    r.reach = 44;
    r.width = 88;
    r.yoff = row_y(kTop, ground);
    r.height = int16_t((int64_t(kRows) * 0x12D2D) >> 16);
  }
  // Grisk's ghost strikes with its figure, drawn 128 px ahead of its point (the bank's poses
  // ahead of their anchor): the special moves' box, as wide, centred on that figure.
  if (list_owner(ch) == 18 && s == 0x1B) {
    const int ahead = int((int64_t(vz::data::manifest::kAheadColumns) * 0x14000) >> 16);
    r.reach = int16_t(ahead + b.width / 2);
  }
  // Drelmo's tail sweep (his strike 2) is thrown from 128 to 208 px off: his tail sweeps the
  // floor from his feet out past the far end of that band.
  if (ch == 24 && s == 2) {
    const Box sweep = limb_box(Limb::sweep);
    r.reach = 232;
    r.width = 232;
    r.yoff = row_y(sweep.top_row, ground);
    r.height = int16_t((int64_t(sweep.rows) * 0x12D2D) >> 16);
  }
  // The old Dorin Vey's shot strikes with its own picture: 48 x 40 rows hung 44 rows above the
  // soles, the ball a little ahead of its anchor. The special moves' wide box would meet a
  // victim at the launch, before the stick could steer it.
  if (ch == 33 && s == 0x10) {
    constexpr int kShotRows = 40, kShotLift = 44;
    r.reach = 26;
    r.width = 44;
    r.yoff = row_y(kFrameRows - kShotLift - kShotRows, ground);
    r.height = int16_t((int64_t(kShotRows) * 0x12D2D) >> 16);
  }
  // Pictures strike with their own whole picture, 48 x 40 rows, the anchor at its middle column.
  if (const PictureRow pic = picture_row(ch, s); pic.hang != kNoPicture) {
    constexpr int kPicWidth = 48;
    const int hang = pic.hang;
    r.reach = int16_t(((kPicWidth / 2 + pic.ahead) * 0x14000) >> 16);
    r.width = int16_t((kPicWidth * 0x14000) >> 16);
    r.height = int16_t((int64_t(move_art::kPicRows) * 0x12D2D) >> 16);
    r.yoff = hang == kChestHang
                 ? row_y(kFrameRows - zaps::kLiftRows - pic.lift - move_art::kPicRows, ground)
                 : int16_t(((int64_t(hang - move_art::kPicRows) * 0x12D2D) >> 16));
  }
  // The ninja Halvor's puddle lies on the floor at his soles, ahead of its anchor
  // (move_art::kPuddleAhead): it catches a victim whose feet reach its rows, its far end
  // kPuddleFoot px inside the picture, so that he stands on the puddle when it takes him and his
  // slide turns at its edges.
  if (list_owner(ch) == 18 && s == 0x18) {
    constexpr int kHalf = (48 / 2 * 0x14000) >> 16, kPuddleFoot = 24;
    r.reach = int16_t(move_art::kPuddleAhead + kHalf - kPuddleFoot);
    r.width = int16_t(2 * kHalf - kPuddleFoot);
    r.yoff = row_y(
        kFrameRows + move_art::sole_hang_rows(move_art::Pic::puddle_a) - move_art::kPicRows,
        ground);
    r.height = int16_t((int64_t(move_art::kPicRows) * 0x12D2D) >> 16);
  }
  // Irrath's fire trail strikes with its carrier, which wears the small blast's frame (hidden)
  // and leaves those blasts on its way: the box is that frame about its centre.
  if (list_owner(ch) == 11 && s == 0x11) {
    const fx::FrameArt blast = fx::art(fx::kSmallBlast0);
    r.reach = int16_t(((blast.w - fx::anchor_x(fx::kSmallBlast0)) * 0x14000) >> 16);
    r.width = int16_t((blast.w * 0x14000) >> 16);
    r.yoff = int16_t(-((int64_t(fx::anchor_y(fx::kSmallBlast0)) * 0x12D2D) >> 16));
    r.height = int16_t((int64_t(blast.h) * 0x12D2D) >> 16);
  }
  // The box around the striking limb of the pose, reaching at least the limb's reach.
  if (const auto at = strike_point_of(list_owner(ch), s)) {
    const int x = at->world.x, y = at->world.y;
    const int reach = x + 4 > b.reach ? x + 4 : b.reach;
    const int back = x - 4 < b.reach - b.width ? x - 4 : b.reach - b.width;
    r.reach = int16_t(reach);
    r.width = int16_t(reach - back);
    r.yoff = int16_t(y - b.up);
    r.height = int16_t(b.up + b.down);
  }
  return r;
}

// The combo hits' rows: one box, the words by combo code.
struct Combo {
  uint8_t hit, block, damage, block_damage;
};
inline constexpr std::array<Combo, 22> kCombos = {{
    {16, 15, 7, 1}, {17, 15, 7, 1},  {18, 18, 7, 1},  {19, 18, 7, 1},  {20, 18, 7, 1},
    {21, 18, 7, 1}, {22, 15, 7, 1},  {15, 15, 10, 1}, {14, 18, 7, 1},  {23, 18, 7, 1},
    {16, 15, 7, 1}, {17, 15, 3, 1},  {15, 15, 3, 1},  {21, 18, 3, 1},  {16, 15, 7, 1},
    {16, 15, 7, 1}, {16, 15, 10, 1}, {17, 15, 10, 1}, {18, 18, 10, 1}, {19, 18, 7, 1},
    {20, 18, 7, 1}, {21, 18, 7, 1},
}};
constexpr Row combo_row(int code) {
  const Combo c = kCombos[size_t(code)];
  return Row{
      81, 0, 67, 133, uint16_t(c.hit << 8 | c.block), uint16_t(c.damage << 8 | c.block_damage), 0};
}

// The four display boxes: left, top, right, bottom.
inline constexpr int kBoxWords = 4;

}  // namespace vz::content::strikes
