// How each fighter looks, the one place it is written down: build (limb, torso and head widths),
// costume pieces and the colours of each colour role on his normal palette. The figure drawing
// (figure_draw.h) fills a posed skeleton with it; fighters who share an art bank share its
// animation tables and its look, and differ by palette only. Header-only constant data.
//
// Widths are pixels of a 112-row frame (half-widths for the torso and the round parts), scaled
// with the frame. Pieces and roles are named by word so a look reads as written; the drawing
// refuses a name it does not know.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vz::content::looks {

struct Rgb {
  uint8_t r, g, b;
};

// The colour roles, in the order their shading ramps sit on a fighter palette.
inline constexpr std::array<std::string_view, 7> kRoles = {"skin",   "costume", "trim", "belt",
                                                           "gloves", "boots",   "hair"};
inline constexpr int kRoleCount = int(kRoles.size());
// Each role takes four entries from entry 1: shadow, dark, mid, light.
inline constexpr int kShades = 4;
constexpr int role_entry(int role, int shade) { return 1 + role * kShades + shade; }
// After the roles' ramps every fighter palette carries fixed colours for what happens to a
// figure, each dark to light: blood, fire, ice, bone, sparks (two) and metal.
inline constexpr int kBloodInk = role_entry(kRoleCount, 0), kFireInk = kBloodInk + 3,
                     kIceInk = kFireInk + 3, kBoneInk = kIceInk + 3, kSparkInk = kBoneInk + 3,
                     kMetalInk = kSparkInk + 2;
inline constexpr int kInks = kMetalInk + 3 - kBloodInk;
// clang-format off
inline constexpr std::array<Rgb, kInks> kInkColours = {{{96, 0, 8},     {168, 8, 16},   {224, 40, 32},
                                                        {200, 48, 0},   {248, 136, 16}, {255, 232, 96},
                                                        {72, 128, 200}, {150, 200, 240}, {224, 244, 255},
                                                        {150, 140, 110}, {214, 206, 176}, {248, 244, 224},
                                                        {120, 200, 255}, {240, 250, 255},
                                                        {64, 68, 76},   {120, 126, 138}, {190, 196, 206}}};
// clang-format on

// The costume pieces the drawing knows.
inline constexpr std::array<std::string_view, 17> kPieces = {
    "hood",   "hair",          "long_hair",    "headband",  "beard", "bare_chest",
    "armour", "sleeves",       "long_sleeves", "bare_legs", "boots", "long_gloves",
    "sash",   "shoulder_pads", "tunic",        "horns",     "tail"};

struct RoleColour {
  std::string_view role;
  Rgb rgb;
};

struct Look {
  int bank;                         // the art bank the look draws
  std::string_view who;             // the fighters who wear it, for messages
  int8_t head, neck;                // head radius, neck half-width
  int8_t shoulders, waist, hips;    // torso half-widths
  int8_t upper_arm, forearm, hand;  // arm radii at shoulder, at elbow, the fist
  int8_t thigh, shin, foot;         // leg radii at hip, at knee, the shoe's length
  std::string_view pieces;          // costume pieces, space-separated
  std::array<RoleColour, kRoleCount> colours;
};

constexpr std::array<RoleColour, kRoleCount> colours(Rgb skin, Rgb costume, Rgb trim, Rgb belt,
                                                     Rgb gloves, Rgb boots, Rgb hair) {
  return {{{"skin", skin},
           {"costume", costume},
           {"trim", trim},
           {"belt", belt},
           {"gloves", gloves},
           {"boots", boots},
           {"hair", hair}}};
}

inline constexpr Rgb kFair{236, 188, 150}, kTan{200, 148, 104}, kBrown{150, 100, 66},
    kDeep{104, 68, 44}, kPale{226, 214, 200}, kGreenish{150, 186, 120}, kGrey{170, 170, 176};

// Indexed by art bank - 1 (banks 1 .. 26).
inline constexpr int kBanks = 26;
// clang-format off
inline constexpr std::array<Look, kBanks> kLooks = {{
    {1, "TAVRO", 9, 3, 11, 8, 9, 5, 4, 4, 6, 5, 10, "hair headband bare_chest boots",
     colours(kTan, {40, 60, 150}, {230, 200, 60}, {200, 40, 40}, {200, 40, 40}, {60, 40, 30}, {30, 24, 20})},
    {2, "QUILLA", 8, 3, 9, 6, 8, 4, 3, 3, 5, 4, 9, "long_hair bare_legs boots sash",
     colours(kFair, {30, 140, 200}, {250, 250, 250}, {240, 200, 40}, {30, 140, 200}, {30, 140, 200}, {40, 30, 30})},
    {3, "MORV", 10, 4, 13, 10, 10, 6, 5, 5, 7, 6, 11, "hood sleeves armour boots long_gloves",
     colours(kPale, {110, 110, 120}, {230, 200, 60}, {60, 60, 70}, {80, 80, 90}, {70, 70, 80}, {180, 30, 30})},
    {4, "ASHTEL", 9, 3, 10, 7, 8, 4, 4, 4, 6, 5, 10, "hair sleeves sash",
     colours(kBrown, {220, 220, 220}, {40, 40, 40}, {30, 30, 30}, {150, 100, 66}, {40, 40, 40}, {20, 20, 20})},
    {5, "HALVOR", 9, 3, 11, 8, 9, 5, 4, 4, 6, 5, 10, "hair beard long_sleeves boots shoulder_pads",
     colours(kFair, {70, 120, 60}, {200, 160, 80}, {120, 80, 40}, {120, 80, 40}, {90, 60, 30}, {200, 140, 60})},
    {6, "DUNVAR", 9, 4, 12, 9, 9, 5, 4, 4, 6, 5, 10, "hair bare_chest headband boots",
     colours(kDeep, {200, 160, 40}, {240, 240, 240}, {30, 30, 30}, {220, 60, 30}, {200, 160, 40}, {20, 16, 14})},
    {7, "VAELIS", 8, 3, 9, 6, 8, 4, 3, 3, 5, 4, 9, "long_hair long_sleeves tunic boots",
     colours(kFair, {150, 40, 160}, {230, 200, 90}, {230, 200, 90}, {150, 40, 160}, {80, 20, 90}, {230, 150, 40})},
    {8, "FERROX BELVANE RODAV", 9, 3, 10, 7, 8, 4, 4, 4, 6, 5, 10, "hood long_sleeves sash boots",
     colours(kTan, {220, 190, 30}, {30, 30, 30}, {30, 30, 30}, {30, 30, 30}, {30, 30, 30}, {220, 190, 30})},
    {9, "DRELMO", 12, 5, 16, 12, 12, 7, 6, 5, 8, 7, 13, "beard armour shoulder_pads long_gloves boots tunic horns tail",
     colours(kGreenish, {90, 40, 30}, {220, 180, 60}, {60, 30, 20}, {160, 130, 50}, {60, 40, 30}, {240, 240, 230})},
    {10, "DORIN VEY", 9, 3, 10, 8, 8, 4, 4, 4, 6, 5, 10, "hair sleeves boots",
     colours(kFair, {60, 60, 70}, {200, 40, 40}, {30, 30, 30}, {30, 30, 30}, {30, 30, 30}, {150, 100, 40})},
    {11, "SKARN", 10, 4, 12, 9, 10, 5, 5, 5, 7, 6, 11, "armour sleeves long_gloves boots hood",
     colours(kGrey, {90, 100, 110}, {220, 40, 40}, {60, 60, 60}, {140, 150, 160}, {70, 70, 80}, {120, 130, 140})},
    {12, "IRRATH", 10, 4, 12, 9, 10, 5, 5, 5, 7, 6, 11, "bare_chest hair boots tunic",
     colours({120, 150, 90}, {70, 50, 40}, {200, 170, 70}, {120, 80, 40}, {120, 150, 90}, {70, 50, 40}, {40, 60, 30})},
    {13, "XERIN", 8, 3, 9, 7, 7, 4, 3, 3, 5, 4, 9, "hair long_sleeves headband",
     colours(kFair, {220, 220, 60}, {30, 30, 30}, {30, 30, 30}, {240, 240, 240}, {30, 30, 30}, {30, 20, 16})},
    {14, "WENDO PELLO", 10, 3, 10, 9, 9, 4, 4, 4, 6, 5, 10, "hair tunic long_sleeves",
     colours(kPale, {200, 80, 30}, {250, 220, 120}, {120, 40, 20}, {200, 80, 30}, {90, 50, 20}, {230, 230, 230})},
    {15, "ORRUG", 12, 6, 17, 13, 13, 8, 6, 5, 9, 8, 14, "bare_chest hair long_gloves boots sash",
     colours({170, 110, 80}, {110, 60, 30}, {230, 210, 160}, {60, 40, 20}, {110, 60, 30}, {60, 40, 20}, {20, 20, 20})},
    {16, "REDAZAZE ROZUVIV TULVEK HALVOR RODAV GRISK VEZI RARAZERAD", 9, 3, 10, 7, 8, 4, 4, 4, 6, 5, 10,
     "hood long_sleeves sash boots long_gloves",
     colours(kTan, {200, 40, 40}, {30, 30, 30}, {30, 30, 30}, {30, 30, 30}, {40, 30, 30}, {200, 40, 40})},
    {17, "NESSARA ZARE ZOPHIRA", 8, 3, 9, 6, 8, 4, 3, 3, 5, 4, 9, "hood long_hair bare_legs boots sash",
     colours(kFair, {40, 160, 80}, {30, 30, 30}, {30, 30, 30}, {40, 160, 80}, {40, 160, 80}, {30, 20, 20})},
    {18, "ZORRIN", 9, 3, 11, 8, 9, 5, 4, 4, 6, 5, 10, "hair sleeves tunic boots",
     colours(kBrown, {60, 140, 150}, {230, 200, 60}, {200, 160, 60}, {60, 140, 150}, {120, 80, 40}, {20, 20, 20})},
    {19, "TYVASK", 10, 4, 12, 9, 10, 5, 5, 5, 7, 6, 11, "bare_chest armour shoulder_pads boots hair",
     colours(kTan, {140, 30, 30}, {200, 200, 210}, {40, 30, 30}, {140, 30, 30}, {40, 30, 30}, {220, 220, 220})},
    {20, "WEPURU", 12, 5, 15, 12, 12, 7, 6, 5, 8, 7, 12, "armour shoulder_pads long_gloves boots tunic hood",
     colours({200, 90, 70}, {40, 40, 60}, {230, 190, 60}, {90, 20, 20}, {170, 60, 40}, {40, 40, 60}, {120, 20, 20})},
    {21, "ZAVO", 9, 3, 10, 7, 8, 4, 4, 4, 6, 5, 10, "hair headband sleeves boots",
     colours(kTan, {250, 120, 30}, {30, 30, 30}, {30, 30, 30}, {240, 240, 240}, {30, 30, 30}, {60, 30, 20})},
    {22, "VORTH", 13, 6, 17, 13, 13, 8, 6, 5, 9, 8, 14, "bare_chest hair beard armour shoulder_pads boots sash",
     colours({130, 120, 150}, {50, 20, 60}, {210, 190, 90}, {30, 20, 40}, {130, 120, 150}, {50, 20, 60}, {220, 220, 240})},
    {23, "DORIN VEY", 9, 3, 10, 8, 8, 4, 4, 4, 6, 5, 10, "hair long_sleeves armour boots",
     colours(kFair, {40, 50, 90}, {200, 200, 210}, {30, 30, 30}, {30, 30, 30}, {30, 30, 30}, {150, 100, 40})},
    {24, "MORV", 10, 4, 13, 10, 10, 6, 5, 5, 7, 6, 11, "hood long_sleeves armour boots long_gloves",
     colours(kPale, {60, 90, 60}, {230, 200, 60}, {40, 40, 40}, {60, 60, 60}, {40, 40, 40}, {40, 140, 60})},
    {25, "ZORRIN", 9, 3, 11, 8, 9, 5, 4, 4, 6, 5, 10, "hair long_sleeves tunic boots headband",
     colours(kBrown, {120, 40, 120}, {230, 200, 60}, {200, 160, 60}, {120, 40, 120}, {120, 80, 40}, {20, 20, 20})},
    {26, "TAVRO", 9, 3, 11, 8, 9, 5, 4, 4, 6, 5, 10, "hair headband sleeves boots",
     colours(kTan, {30, 30, 40}, {200, 40, 40}, {200, 40, 40}, {200, 40, 40}, {30, 30, 40}, {30, 24, 20})},
}};
// clang-format on

// The look of art bank `bank` (1 .. 26), nullptr for a bank without fighters.
constexpr const Look* look_of(int bank) {
  return bank >= 1 && bank <= kBanks ? &kLooks[size_t(bank - 1)] : nullptr;
}

constexpr bool looks_in_bank_order() {
  for (int i = 0; i < kBanks; ++i)
    if (kLooks[size_t(i)].bank != i + 1) return false;
  return true;
}
static_assert(looks_in_bank_order(), "looks are listed by art bank");

}  // namespace vz::content::looks
