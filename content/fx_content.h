// The effects' art, the one place it is written down: every picture the explosions, pieces,
// sparks, splats, title words and labels show, with its size, anchor and palette, packed onto
// the 8-bit page of the miscellaneous art (bank 0). The generator draws the pictures and
// writes their frame headers from this table, the game builds its scripts and frame references
// from it, so the two always agree. Header-only constant data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vz::content::fx {

// Misc art keeps its first 10-byte frame header (a window of the page); the effect frames follow
// with 12-byte headers (the palette word after the 10 bytes, which the object makers read).
constexpr uint32_t kMiscBank = 0;
constexpr uint32_t kFirstHeaderAt = 12 + 10;
constexpr uint32_t kHeaderBytes = 12;
constexpr uint32_t kFirstPage = 0;  // misc art's one 8-bit page
constexpr uint32_t kPages = 1;
constexpr uint32_t kPageSide = 256;

// `stands`: the bottom row rests on the ground line under a fighter's object (a picture drawn on
// a fighter in place of his own frames).
enum class Anchor : uint8_t { centre, bottom, top_left, top, stands };

// Palettes of bank 0 the effects use; the numbers the game's routines set are fixed.
enum Palette : uint8_t {
  kPalFire = 1,
  kPalBlood = 2,
  kPalGold = 3,  // a title word's second flash colour
  kPalSmoke = 4,
  kPalStone = 5,
  kPalMercyDim = 6,  // the mercy title's flashes
  kPalWhite = 7,     // a title word's first flash colour
  kPalMercy = 8,
  kPalGhost = 9,  // the mercy title's afterimages
  kPalLabel = 10,
  kPalPeek = 11,
  kPalCombo = 12,
  kPalettes = 13,
};

// Colours of each palette (0xRRGGBB), from dark to light over entries 1..31; entry 0 is clear.
struct PaletteRamp {
  uint32_t dark, light, ink;  // ink: entry 31, the outline
};
inline constexpr PaletteRamp kRamps[kPalettes] = {
    {0x202020, 0xE0E0E0, 0x000000},  // 0: the misc art's own (not used by effects)
    {0x801000, 0xFFF080, 0x300000},  // fire
    {0x400000, 0xFF3030, 0x100000},  // blood
    {0x805000, 0xFFE060, 0x201000},  // gold
    {0x303030, 0xD0D0D0, 0x101010},  // smoke
    {0x302010, 0xB09070, 0x100800},  // stone
    {0x401060, 0xE080FF, 0x100020},  // mercy, dim
    {0xA0A0A0, 0xFFFFFF, 0x404040},  // white
    {0x104080, 0x80E0FF, 0x001020},  // mercy
    {0x101840, 0x4060A0, 0x000010},  // ghost
    {0x800000, 0xFFFF40, 0x200000},  // label
    {0x603020, 0xFFC090, 0x200800},  // peek
    {0x005050, 0x80FFFF, 0x001010},  // combo words
};

// Blood palettes, numbered after the overlay palettes of score_content.h (the game's blood tables
// name them by the numbers the blood code was written against: 10, 34 and 35 for blood, 40, 36
// and 39 for drips, 13, 46 and 45 for splats, in this order).
// clang-format off
enum BloodPalette : uint8_t {
  kBloodRed, kBloodOil, kBloodGreen,
  kDripRed, kDripOil, kDripGreen,
  kSplatRed, kSplatOil, kSplatGreen,
  kBloodPalettes,
};
// clang-format on
inline constexpr PaletteRamp kBloodRamps[kBloodPalettes] = {
    {0x500000, 0xFF2020, 0x180000},  // red
    {0x101018, 0x707890, 0x000000},  // oil: black with a blue sheen
    {0x104000, 0x60FF40, 0x001000},  // green
    {0x400000, 0xE01818, 0x100000},  // drips: darker red
    {0x080810, 0x505868, 0x000000}, {0x083000, 0x40D030, 0x000800},
    {0x600008, 0xFF4050, 0x200000},  // splats: brighter, a touch of pink
    {0x181820, 0x9098B0, 0x000000}, {0x185000, 0x80FF60, 0x001000},
};

// clang-format off
enum class Look : uint8_t {
  piece, splash, spark, puff, blast, splat, rock, part, drip, puddle, word, letter, peek, star,
  spin, skeleton, shake_body, gush, spurt, blood_drop, mist, splat_small, chunk, low_word,
  fitted_word
};
// clang-format on

struct FrameArt {
  std::string_view name;
  uint8_t w, h;
  Anchor anchor;
  Palette palette;
  Look look;
  std::string_view text;  // words and letters
  uint8_t variant;        // shape variant / animation step
};

// Frame numbers of the effect art. Growing title words are anchored at their centre: placed at
// the scaled picture's corner inside the full-size box, they stay centred on the box's corner.
enum Frame : uint32_t {
  kPiece0 = 0,    // five piece kinds, two tumbling frames each
  kSplash0 = 10,  // three splash frames
  kSpark = 13,
  kPuff0 = 14,         // three
  kGroundBlast0 = 17,  // four
  kSmallBlast0 = 21,   // four
  kSplat0 = 25,        // three
  kRock0 = 28,         // nine rubble pictures
  kPart0 = 37,         // four body parts
  kDrip = 41,
  kDripFall = 42,
  kPuddle = 43,
  kTitleA = 44,
  kTitleB = 45,
  kTitleC = 46,
  kMercyWord = 47,
  kFinishGrimtide = 48,
  kFinishFeralux = 49,
  kFinishAmicade = 50,
  kFinishStar = 51,
  kLetter0 = 52,  // eight falling letters
  kFinishRavagix = 60,
  kComboHits = 61,
  kComboDamage = 62,
  kPeekLeft = 63,
  kPeekRight = 64,
  kWarning = 65,
  kDrip1 = 66,       // three steps of a drip swelling before the full drip
  kSpin0 = 69,       // a body whirling round: three steps of a half turn, one picture (mirrored)
  kSkel0 = 72,       // a skeleton standing, sagging and fallen in a heap
  kShakeBody0 = 75,  // a body shaking: still, to the left, to the right
  // Blood (the scripts of game/effects/blood.cpp name these by count, not by fixed offsets).
  kBloodGush0 = 78,   // seven: a gush growing and thinning out
  kBloodSpurt0 = 85,  // twelve: a spurt shooting out and breaking up
  kShredDrip0 = 97,   // ten of a drip in flight, then four of its splat
  kBloodMist0 = 111,  // six: a drop drifting apart into mist
  kBloodDrop0 = 117,  // four of a drop in flight, then three of its splat
  kBloodRun0 = 124,   // thirteen: a sprayed drop tumbling, shrinking towards the end
  kPork0 = 137,       // twelve: a chunk tumbling round
  kBloodSpurtImage = 149,
  kBloodSmallDrop = 150,
  kFrames = 151,
};

constexpr FrameArt art(Frame f);

// The frame whose picture frame `f` shows: the spinner and the blood scripts step through more
// frames than they have pictures, so some frames repeat another's picture (the page has room for
// few more).
constexpr uint32_t picture_of(uint32_t f) {
  if (f > kSpin0 && f < kSkel0) return kSpin0;  // one whirling body, mirrored by its script
  if (f < kBloodGush0 || f >= kBloodSpurtImage) return f;
  if (f < kBloodSpurt0) return kBloodGush0 + (f - kBloodGush0) / 4 * 4;
  if (f < kShredDrip0) return kBloodSpurt0 + (f - kBloodSpurt0) / 4 * 4;
  if (f < kShredDrip0 + 10) return kBloodDrop0 + (f - kShredDrip0) % 4;
  if (f < kBloodMist0)
    return kBloodDrop0 + 4 + ((f - kShredDrip0 - 10) < 2 ? (f - kShredDrip0 - 10) : 2);
  if (f < kBloodDrop0) return kBloodMist0 + (f - kBloodMist0) / 3 * 3;
  if (f < kBloodRun0) return f;
  if (f < kPork0) return kBloodDrop0 + (f - kBloodRun0) % 4;
  return kPork0 + (f - kPork0) % 2;
}
constexpr bool pictures_hold() {
  for (uint32_t f = 0; f < kFrames; ++f)
    if (picture_of(picture_of(f)) != picture_of(f)) return false;
  return true;
}
static_assert(pictures_hold(), "a frame repeats a frame that shows another's picture");

namespace detail {
constexpr FrameArt make(uint32_t f) {
  using A = Anchor;
  using L = Look;
  f = picture_of(f);
  if (f < kSplash0) return {"piece", 16, 16, A::centre, kPalBlood, L::piece, "", uint8_t(f)};
  if (f < kSpark)
    return {"splash", 24, 12, A::bottom, kPalBlood, L::splash, "", uint8_t(f - kSplash0)};
  if (f == kSpark) return {"spark", 16, 16, A::centre, kPalFire, L::spark, "", 0};
  if (f < kGroundBlast0)
    return {"puff", 16, 16, A::centre, kPalSmoke, L::puff, "", uint8_t(f - kPuff0)};
  if (f < kSmallBlast0)
    return {"ground blast", 48, 48, A::bottom, kPalFire, L::blast, "", uint8_t(f - kGroundBlast0)};
  if (f < kSplat0)
    return {"small blast", 32, 32, A::centre, kPalFire, L::blast, "", uint8_t(f - kSmallBlast0)};
  if (f < kRock0)
    return {"splat", 32, 32, A::centre, kPalBlood, L::splat, "", uint8_t(f - kSplat0)};
  if (f < kPart0) return {"rock", 12, 12, A::centre, kPalStone, L::rock, "", uint8_t(f - kRock0)};
  if (f < kDrip) return {"part", 24, 16, A::centre, kPalBlood, L::part, "", uint8_t(f - kPart0)};
  if (f == kDrip) return {"drip", 4, 8, A::top, kPalBlood, L::drip, "", 0};
  if (f == kDripFall) return {"drip falling", 4, 8, A::top, kPalBlood, L::drip, "", 1};
  if (f == kPuddle) return {"puddle", 16, 4, A::top, kPalBlood, L::puddle, "", 0};
  if (f == kTitleA) return {"title A", 84, 20, A::centre, kPalGold, L::word, "FIGHT", 0};
  // The finish captions, centred on (160, 80) while the combo counter stands beside and below
  // them (its lines at rows 72 and 88, player 2's hits line ending at column 111): the word
  // stretched to fill a frame inked on columns 115 to 204 and rows 74 to 85 only.
  if (f == kTitleB) return {"title B", 92, 12, A::centre, kPalGold, L::fitted_word, "FINISH", 0};
  if (f == kTitleC) return {"title C", 92, 12, A::centre, kPalGold, L::fitted_word, "WELL DONE", 0};
  if (f == kMercyWord) return {"mercy", 84, 20, A::centre, kPalMercy, L::word, "MERCY", 0};
  if (f == kFinishGrimtide)
    return {"grimtide", 132, 20, A::top_left, kPalFire, L::word, "GRIMTIDE", 0};
  if (f == kFinishFeralux)
    return {"feralux", 116, 20, A::top_left, kPalFire, L::word, "FERALUX", 0};
  if (f == kFinishAmicade)
    return {"amicade", 116, 20, A::top_left, kPalGold, L::word, "AMICADE", 0};
  if (f == kFinishStar) return {"star", 32, 32, A::centre, kPalGold, L::star, "", 0};
  if (f < kFinishRavagix)
    return {"letter", 20, 20, A::top_left, kPalFire, L::letter, "TOTTLEX!", uint8_t(f - kLetter0)};
  if (f == kFinishRavagix)
    return {"ravagix", 116, 20, A::top_left, kPalBlood, L::word, "RAVAGIX", 0};
  if (f == kComboHits) return {"hits", 36, 12, A::top_left, kPalCombo, L::word, "HITS", 1};
  if (f == kComboDamage) return {"damage", 52, 12, A::top_left, kPalCombo, L::word, "% DMG", 1};
  if (f == kPeekLeft) return {"peek left", 24, 44, A::top_left, kPalPeek, L::peek, "", 0};
  if (f == kPeekRight) return {"peek right", 24, 44, A::top_left, kPalPeek, L::peek, "", 1};
  // Placed at row 42, across the foot of both bar frames (rows 32 to 46): letters five rows high
  // at the picture's foot, inked on rows 48 to 53 only, between the frames and the winner text
  // printed at row 56.
  if (f == kWarning) return {"warning", 84, 12, A::top_left, kPalLabel, L::low_word, "WARNING", 0};
  if (f < kSpin0)
    return {"drip swelling", 4, 8, A::top, kPalBlood, L::drip, "", uint8_t(2 + f - kDrip1)};
  // Drawn on the spinning victim in place of his own frames: a body as tall as a fighter stands.
  if (f < kSkel0) return {"spinner", 24, 96, A::stands, kPalPeek, L::spin, "", 0};
  if (f < kShakeBody0)
    return {"skeleton", 24, 48, A::bottom, kPalWhite, L::skeleton, "", uint8_t(f - kSkel0)};
  if (f < kBloodGush0)
    return {"shaking body",          24, 48, A::bottom, kPalPeek, L::shake_body, "",
            uint8_t(f - kShakeBody0)};
  if (f < kBloodSpurt0)
    return {"blood gush", 8, 16, A::centre, kPalBlood, L::gush, "", uint8_t(f - kBloodGush0)};
  if (f < kShredDrip0)
    return {"blood spurt", 16, 8, A::centre, kPalBlood, L::spurt, "", uint8_t(f - kBloodSpurt0)};
  if (f < kShredDrip0 + 10)
    return {"shred drip", 8, 8, A::centre, kPalBlood, L::blood_drop, "", uint8_t(f - kShredDrip0)};
  if (f < kBloodMist0)
    return {"shred splat",
            12,
            4,
            A::bottom,
            kPalBlood,
            L::splat_small,
            "",
            uint8_t(f - kShredDrip0 - 10)};
  if (f < kBloodDrop0)
    return {"blood mist", 4, 4, A::centre, kPalBlood, L::mist, "", uint8_t(f - kBloodMist0)};
  if (f < kBloodDrop0 + 4)
    return {"blood drop", 8, 8, A::centre, kPalBlood, L::blood_drop, "", uint8_t(f - kBloodDrop0)};
  if (f < kBloodRun0)
    return {"drop splat",
            12,
            4,
            A::bottom,
            kPalBlood,
            L::splat_small,
            "",
            uint8_t(1 + f - kBloodDrop0 - 4)};
  if (f < kPork0)
    return {"sprayed drop", 8, 8, A::centre, kPalBlood, L::blood_drop, "", uint8_t(f - kBloodRun0)};
  if (f < kBloodSpurtImage)
    return {"chunk", 8, 8, A::centre, kPalBlood, L::chunk, "", uint8_t(f - kPork0)};
  if (f == kBloodSpurtImage) return {"spurt", 8, 8, A::centre, kPalBlood, L::blood_drop, "", 4};
  return {"small drop", 4, 4, A::centre, kPalBlood, L::blood_drop, "", 0};
}
}  // namespace detail

constexpr FrameArt art(Frame f) { return detail::make(f); }

// Where each frame lies: widest frame first, each where its top edge ends highest over the
// outline of what is placed (columns of 4 texels), so that one page holds them all.
struct Place {
  uint8_t page, u, v;
};
constexpr std::array<Place, kFrames> make_places() {
  std::array<uint32_t, kFrames> order{};
  for (uint32_t f = 0; f < kFrames; ++f) order[f] = f;
  // A stable insertion sort by width, widest first.
  for (uint32_t i = 1; i < kFrames; ++i) {
    for (uint32_t j = i; j > 0 && detail::make(order[j]).w > detail::make(order[j - 1]).w; --j) {
      const uint32_t t = order[j];
      order[j] = order[j - 1];
      order[j - 1] = t;
    }
  }
  constexpr uint32_t kColumns = kPageSide / 4;
  std::array<Place, kFrames> out{};
  std::array<uint32_t, kColumns> top{};  // the first free row of each column
  for (uint32_t f : order) {
    if (picture_of(f) != f) continue;
    const FrameArt a = detail::make(f);
    const uint32_t cols = (a.w + 3u) / 4u;
    uint32_t best = ~0u, at = 0;
    for (uint32_t x = 0; x + cols <= kColumns; ++x) {
      uint32_t y = 0;
      for (uint32_t k = x; k < x + cols; ++k) y = top[k] > y ? top[k] : y;
      if (y < best) best = y, at = x;
    }
    // A frame that does not fit lands on the next page, which the check below refuses.
    out[f] = best + a.h > kPageSide ? Place{uint8_t(kFirstPage + kPages), 0, 0}
                                    : Place{uint8_t(kFirstPage), uint8_t(4 * at), uint8_t(best)};
    for (uint32_t k = at; k < at + cols; ++k) top[k] = best + a.h;
  }
  for (uint32_t f = 0; f < kFrames; ++f) out[f] = out[picture_of(f)];
  return out;
}
inline constexpr std::array<Place, kFrames> kPlaces = make_places();

constexpr bool places_fit() {
  for (const Place& p : kPlaces)
    if (p.page >= kFirstPage + kPages) return false;
  return true;
}
static_assert(places_fit(), "the effect art does not fit its pages");

// The image rows between a fighter's object and the ground line for the usual ground offset of
// 144 world pixels (an image row is 0x12D2D / 0x10000 world pixels): the fighters stand 134 to 158
// above it, so a `stands` picture meets their ground within a dozen rows (the bosses stand higher).
constexpr int kStandRows = (144 * 0x10000 + 0x12D2D / 2) / 0x12D2D;
static_assert(kStandRows == 122);

// The anchor of a frame (the point the object's position names), from its top-left corner.
constexpr int16_t anchor_x(Frame f) {
  const FrameArt a = art(f);
  return a.anchor == Anchor::top_left ? 0 : int16_t(a.w / 2);
}
constexpr int16_t anchor_y(Frame f) {
  const FrameArt a = art(f);
  switch (a.anchor) {
    case Anchor::centre: return int16_t(a.h / 2);
    case Anchor::bottom: return int16_t(a.h);
    case Anchor::stands: return int16_t(a.h - kStandRows);
    default: return 0;
  }
}

// The resident image reference of a frame (bank 0, 8-bit page).
constexpr uint32_t image_ref(Frame f) {
  const Place p = kPlaces[f];
  return 0x80000000u | kMiscBank << 24 | uint32_t(p.page) << 16 | uint32_t(p.u) << 8 | p.v;
}
// Offset of a frame's header from the misc block's start, and the game's frame reference to it
// (slot 0 of the resident header table).
constexpr uint32_t header_offset(Frame f) { return kFirstHeaderAt + kHeaderBytes * uint32_t(f); }
constexpr uint32_t frame_ref(Frame f) { return 0x40000000u | kMiscBank << 24 | header_offset(f); }
constexpr uint32_t frame_ref(uint32_t f) { return frame_ref(Frame(f)); }

static_assert(header_offset(Frame(kFrames)) < 4096, "the headers must stay ahead of the pages");

}  // namespace vz::content::fx
