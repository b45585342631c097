// What the finishing-move tour and the attract scenes show besides the fighters' own art, the
// one place it is written down: the demonstrations' titles, the three subtitle sets of their
// title cards (printed in the small font), and the 64-colour disguise palette one attract scene
// dresses its fighter in. The game builds its strings and its palette from this table and the
// tests check each text against its font. Header-only constant data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vz::content::tour {

// The demonstrations in the order the supreme one plays them (the baby-figure list last, which
// has no card of its own).
enum Demo : uint8_t {
  kGrimtideOne,
  kGrimtideTwo,
  kGrimtideThree,
  kGrimtideFour,
  kGrimtideFive,
  kGrimtideSix,
  kFeraluxOne,
  kFeraluxTwo,
  kFeraluxThree,
  kAmicadeOne,
  kTottlex,
  kDemos,
};
constexpr uint32_t kCardedDemos = kTottlex;

inline constexpr std::array<std::string_view, kCardedDemos> kTitles = {
    "GRIMTIDE DEMONSTRATION ONE",  "GRIMTIDE DEMONSTRATION TWO",  "GRIMTIDE DEMONSTRATION THREE",
    "GRIMTIDE DEMONSTRATION FOUR", "GRIMTIDE DEMONSTRATION FIVE", "GRIMTIDE DEMONSTRATION SIX",
    "FERALUX DEMONSTRATION ONE",   "FERALUX DEMONSTRATION TWO",   "FERALUX DEMONSTRATION THREE",
    "AMICADE DEMONSTRATION ONE"};
inline constexpr std::string_view kSupremeTitle = "SUPREME DEMONSTRATION";

// Subtitle sets: three lines each, the first shared.
enum Subtitles : uint8_t { kSubGrimtide, kSubFeralux, kSubAmicade, kSubtitleSets };
constexpr uint32_t kSubtitleLines = 3;
inline constexpr std::array<std::array<std::string_view, kSubtitleLines>, kSubtitleSets>
    kSubtitles = {{
        {"YOUR REWARD IS THE OPPORTUNITY", "TO WITNESS THE MANY WAYS TO", "DEFEAT YOUR OPPONENTS."},
        {"YOUR REWARD IS THE OPPORTUNITY", "TO WITNESS THE INNER ANIMAL", "ALL WARRIORS POSSESS."},
        {"YOUR REWARD IS THE OPPORTUNITY", "TO WITNESS THE KIND", "SPIRIT WITHIN ALL WARRIORS."},
    }};
constexpr Subtitles subtitles_of(Demo d) {
  return d <= kGrimtideSix ? kSubGrimtide : d <= kFeraluxThree ? kSubFeralux : kSubAmicade;
}

// The card's layout: title and lines centred on x, their y; shown, then faded.
constexpr uint32_t kCardX = 160, kCardTitleY = 48;
inline constexpr std::array<uint32_t, kSubtitleLines> kCardLineY = {80, 96, 112};
constexpr uint32_t kCardTicks = 192, kCardFadeTicks = 32;

// The disguise palette: 64 15-bit colours (5 bits each of blue, green, red from the top), a
// cold shadow-blue ramp with a pale highlight, so the disguised fighter reads as another.
constexpr uint32_t kDisguiseColours = 64;
constexpr uint16_t rgb15(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>((b & 31) << 10 | (g & 31) << 5 | (r & 31));
}
constexpr uint16_t disguise_colour(uint32_t i) {
  if (i == 0) return 0;       // transparent
  const uint32_t t = i % 32;  // two ramps: the body, then the garments
  return i < 32 ? rgb15(t / 3, t / 2 + 2, t) : rgb15(t / 4 + 4, t / 4 + 6, t / 2 + 12);
}

}  // namespace vz::content::tour
