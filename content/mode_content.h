// What the mode-select and continue screens show, the one place it is written down: the four
// picture tiles and the cursor of the mode-select art (data file 107, loaded into resident slot
// 31), their places on that file's two 8-bit pages, and every text the screens print. The
// generator draws the pictures and writes their frame headers from this table, the game builds
// its image references and strings from it, and the tests check each text against its font.
// Header-only constant data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vz::content::modes {

// The slot the mode-select art is loaded into; its image references carry it.
constexpr uint32_t kSlot = 31;
constexpr uint32_t kHeadersAt = 12;  // after the resident block's three words
constexpr uint32_t kHeaderBytes = 10;

// The pictures: four 160x120 tiles making the 320x240 screen, then the cursor.
constexpr uint8_t kTileW = 160, kTileH = 120;
constexpr uint8_t kCursorW = 72, kCursorH = 24;
struct Place {
  uint8_t page, u, v, w, h;
};
constexpr uint32_t kTiles = 4;
constexpr uint32_t kCursor = kTiles;
constexpr uint32_t kFrames = kTiles + 1;
constexpr uint32_t kPages = 2;
inline constexpr std::array<Place, kFrames> kPlaces = {{
    {0, 0, 0, kTileW, kTileH},
    {0, 0, kTileH, kTileW, kTileH},
    {1, 0, 0, kTileW, kTileH},
    {1, 0, kTileH, kTileW, kTileH},
    {0, kTileW, 0, kCursorW, kCursorH},
}};

constexpr uint32_t header_offset(uint32_t f) { return kHeadersAt + kHeaderBytes * f; }
// The game's frame reference to picture `f` (the resident-table bit, the slot, the header).
constexpr uint32_t frame_ref(uint32_t f) { return 0x40000000u | kSlot << 24 | header_offset(f); }

// Mode select: the items' texts (7-point font), two lines but the last.
inline constexpr std::array<std::array<std::string_view, 2>, 4> kItemLines = {
    {{"VORRIN", "ZELKOR"}, {"2 ON 2", "ZELKOR"}, {"8 PLAYER", "ZELKOR"}, {"OPTIONS", ""}}};
// The names the tiles show under the items, drawn by the generator.
inline constexpr std::string_view kTitle = "VZ QUENARY";

// Continue screen: "PLAYER 1" / "PLAYER 2" (7-point) and the lines of each player state
// (15-point); state 2 ends with the countdown digit.
inline constexpr std::array<std::string_view, 2> kPlayerNames = {"PLAYER 1", "PLAYER 2"};
inline constexpr std::array<std::array<std::string_view, 4>, 5> kStateLines = {{
    {"PRESS START", "TO", "JOIN IN", ""},
    {"PREPARE", "FOR YOUR", "NEXT", "CHALLENGE"},
    {"PRESS START", "TO KONTINUE", "", ""},
    {"PRESS START", "TO", "JOIN IN", ""},
    {"PRESS START", "TO", "JOIN IN", ""},
}};

// Options: the pages' titles, rows and value names. A stored option is the index of its name,
// so a row's value count bounds what its variable may hold.
inline constexpr std::string_view kGameTitle = "GAME KONFIGURE", kHiddenTitle = "SECRET KONFIGURE",
                                  kSoundTitle = "SOUND KONFIGURE", kExit = "EXIT";
constexpr uint32_t kMaxValues = 5;
struct OptionRow {
  std::string_view label;
  uint16_t y;
  uint32_t count;                                   // values in use
  std::array<std::string_view, kMaxValues> values;  // in index order
};
// The game page: labels and values in the 7-point font.
inline constexpr std::array<OptionRow, 8> kGameRows = {{
    {"DIFFICULTY:", 32, 5, {"VERY EASY", "EASY", "MEDIUM", "HARD", "VERY HARD"}},
    {"BLOOD:", 48, 2, {"ON", "OFF"}},
    {"TIMER:", 64, 2, {"DISABLED", "ENABLED"}},
    {"AGGRESSOR:", 80, 2, {"OFF", "ON"}},
    {"COMBOS P1:", 96, 3, {"OFF", "ON", "AUTO"}},
    {"COMBOS P2:", 112, 3, {"OFF", "ON", "AUTO"}},
    {"VERSUS SCREEN:", 128, 2, {"OFF", "ON"}},
    {"BUY IN SCREEN:", 144, 2, {"OFF", "ON"}},
}};
// The hidden page: labels and values (printed in the 7-point font: in the 15-point one the
// longest label would run into its value).
inline constexpr std::array<OptionRow, 5> kHiddenRows = {{
    {"1 BUTTON GRIMTIDES:", 40, 2, {"OFF", "ON"}},
    {"INSTANT AGGRESSOR:", 60, 2, {"OFF", "ON"}},
    {"NORMAL BOSS DAMAGE:", 80, 2, {"OFF", "ON"}},
    {"LOW DAMAGE:", 100, 2, {"OFF", "ON"}},
    {"HEALTH RECOVERY:", 120, 2, {"OFF", "ON"}},
}};
inline constexpr std::array<std::string_view, 2> kVolumeLabels = {"EFFECTS VOLUME", "MUSIC VOLUME"};
// The controls block's answer, shown by the host in its message box.
inline constexpr std::string_view kUseOptionsMenu = "USE OPTIONS MENU";

// The options picture set (data file 111, the options bank): its frame groups in order, the
// five block icons, each block's emblem animation and the two volume frames. The manifest's
// options art is checked against these sizes where the game builds its references.
constexpr uint32_t kBlocks = 5;
enum OptionsGroup : int { kBlockGroup, kEmblemGroup, kVolumeGroup, kOptionsGroups };
constexpr uint8_t kBlockW = 48, kBlockH = 44;  // the bq codec takes even heights
constexpr uint8_t kEmblemW = 128, kEmblemH = 96;
constexpr uint32_t kEmblemFrames = 3;  // each block's animation
constexpr uint8_t kVolumeFrameW = 72, kVolumeFrameH = 18;
constexpr uint32_t kVolumeFrames = 2;
// What each block leads to, drawn on its icon and its emblem.
inline constexpr std::array<std::string_view, kBlocks> kBlockNames = {"GAME", "KEYS", "SECRET",
                                                                      "SOUND", "EXIT"};

}  // namespace vz::content::modes
