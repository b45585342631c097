// The fighter-select grid's tables: the boxes' places and fighters, their neighbours, the
// random walks, the arena names and how long each fighter's name holds the announcer.
#include <array>

#include "content/roster.h"
#include "content/select_content.h"
#include "game/frontend/fighter_select.h"
#include "game/kernel/anim.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/round_services.h"

namespace vz {

namespace sc = content::select;

namespace {

// No neighbour in that direction; the short name keeps the grid rows below readable.
constexpr i16 N = kNoBox;
// Boxes 0 to 23 form four rows of six, and 24 to 27 a shorter row under 19 to 22. Boxes 28 to 31
// hang off the sides and their links are one-way: right from 28 is 0, but left from 0 is no box,
// so no move from the main grid reaches them.
constexpr std::array<std::array<i16, 4>, kBoxes> kNext = {{
    // right, left, up, down
    {1, N, N, 6},     {2, 0, N, 7},     {3, 1, N, 8},     {4, 2, N, 9},    {5, 3, N, 10},
    {N, 4, N, 11},    {7, N, 0, 12},    {8, 6, 1, 13},    {9, 7, 2, 14},   {10, 8, 3, 15},
    {11, 9, 4, 16},   {N, 10, 5, 17},   {13, N, 6, 18},   {14, 12, 7, 19}, {15, 13, 8, 20},
    {16, 14, 9, 21},  {17, 15, 10, 22}, {N, 16, 11, 23},  {19, N, 12, N},  {20, 18, 13, 24},
    {21, 19, 14, 25}, {22, 20, 15, 26}, {23, 21, 16, 27}, {N, 22, 17, N},  {25, N, 19, N},
    {26, 24, 20, N},  {27, 25, 21, N},  {N, 26, 22, N},   {0, N, N, 29},   {6, N, 28, N},
    {N, 5, N, 31},    {N, 11, 30, N},
}};

// Writes one direction's column of kNext as a table of its own. The column is a template argument
// so that each instance has the plain form of an initialiser taking just the table's address.
template <u32 Column>
void next_column(u32 a) {
  for (u32 b = 0; b < kBoxes; ++b) wr16(a + 2 * b, static_cast<u16>(kNext[b][Column]));
}

// Each letter is one step as box_after reads it. The first walk, started at box 0 for example,
// goes 6, 12, 13, 19, 20, 14, 13, 12, 6 without leaving the grid.
constexpr std::array<const char*, kRandomPaths> kPaths1 = {
    "DDRDRULLU",  "RDRDLRRUU",   "RRDDRLURRR", "DDDRDRULL",  "LRRDDRRUL",  "RDRDRDRDU",
    "LDRDDRRRLL", "RRDDUDLDUL",  "LRRRDRUL",   "DRDRURRD",   "RRRDDDDRUR", "LDRRDURRD",
    "RDDRRRURUR", "DDUURDDDU",   "DDDRRRURR",  "RRRDLLLLUD", "DRRULDDR",   "RDRRRLRRR",
    "RDDRULLR",   "LDRRDRRUR",   "DDRRDDRUL",  "DRDDRRRL",   "DURDDRRU",   "DLURRDLU",
    "DLRDDRDRR",  "RRRDDDLDUD",  "LRDURRRRR",  "",           "RRDDURUR",   "RRDDDLUUU",
    "DDDRDRRR",   "RRDDDUUULLL", "RDRDRDLDL"};
// The walks for the other side, mostly leftward. The first, started at box 5 for example, goes 11,
// 10, 9, 15, 14, 13, 7, 6.
constexpr std::array<const char*, kRandomPaths> kPaths2 = {
    "DLLDLLUL",  "DDURLLLU",  "DLLDURURD", "DDLDULLLLD", "RDULLLDL",  "LDRDLLDR",  "DLDDDLLLU",
    "LLLDLLRDL", "DULDLLLRU", "DDURLLLDR", "DDLDLDRUR",  "LDDRLLLR",  "DLDRULURR", "DLLLDDLU",
    "LLDRLDRR",  "LDLDLULLL", "LDLDLULDR", "LDLDLURRRR", "LLDDLLLUR", "DDLRURLL",  "DLDDDULL",
    "LLDDRDLLR", "DDDULLLUR", "LDLDUULLL", "RDLDDLLD",   "LLDLDDDUD", "DLRDLUUR",  "",
    "RDULDLLUR", "DLLLDULU",  "LDRDLLDDR", "LLLDLRLLLU", "LLDLDLDLRD"};

// In ticks, by fighter id. The initialiser of announcer_ticks copies 37 entries by a literal
// count, so the two have to change together.
constexpr i16 kAnnouncer[roster::kFighters] = {40, 40, 35, 48, 50, 45, 45, 45, 45, 50, 45, 45, 50,
                                               50, 40, 45, 40, 45, 45, 45, 45, 50, 40, 60, 45, 50,
                                               40, 50, 45, 45, 45, 50, 40, 50, 35, 45, 40};

// By arena number. Entries 2 and 14 have the same text, so a name does not identify an arena.
constexpr std::array<const char*, kArenaNames> kArenas = {
    "ZELKOR ZONE: THE SUBWAY",       "ZELKOR ZONE: THE STREET",    "ZELKOR ZONE: ZARE'S DESERT",
    "ZELKOR ZONE: THE ROOF",         "ZELKOR ZONE: THE BALCONY",   "ZELKOR ZONE: THE BRIDGE",
    "ZELKOR ZONE: THE SOUL CHAMBER", "ZELKOR ZONE: THE BELLTOWER", "ZELKOR ZONE: THE TEMPLE",
    "ZELKOR ZONE: THE GRAVEYARD",    "ZELKOR ZONE: THE PIT III",   "ZELKOR ZONE: THE WATERFRONT",
    "ZELKOR ZONE: REDAZAZE'S LAIR",  "ZELKOR ZONE: THE CAVE",      "ZELKOR ZONE: ZARE'S DESERT",
    "ZELKOR ZONE: THE BANK",         "ZELKOR ZONE: LOST",          "ZELKOR ZONE: THE ARMORY",
    "ZELKOR ZONE: ORRUG'S ARENA",    "ZELKOR ZONE: WASTELAND",     "ZELKOR ZONE: LIVING FOREST",
    "ZELKOR ZONE: THE PORTAL",       "ZELKOR ZONE: ZELKOR TOMB",   "ZELKOR ZONE: THE TOWER",
    "ZELKOR ZONE: THE DEAD POOL",    "ZELKOR ZONE: THE PIT II",    "ZELKOR ZONE: DUVE FU PART I",
    "ZELKOR ZONE: VORTH'S LAIR",     "ZELKOR ZONE: THE PIT",       "ZELKOR ZONE: PIT BOTTOM",
    "ZELKOR ZONE: PIT CITY"};

// The rows hold the addresses of the state variables defined further down, not their values, so
// whoever reads a row sees the current state.
const std::array<OldBox, kOldBoxes> kOld = {{
    {6, 0, 36, &tavro_box_state, 0x2F},
    {4, 28, 35, &zorr_box_state, 0x2E},
    {11, 2, 34, &morv_box_state, 0x2C},
    {16, 9, 33, &vey_box_state, 0x2D},
}};

}  // namespace

// The template argument is the column of kNext, whose order is right, left, up, down.
const GameArray<i16, kBoxes> box_right_table{"box_right_table", next_column<0>};
const GameArray<i16, kBoxes> box_left_table{"box_left_table", next_column<1>};
const GameArray<i16, kBoxes> box_up_table{"box_up_table", next_column<2>};
const GameArray<i16, kBoxes> box_down_table{"box_down_table", next_column<3>};

// The live grid and its defaults: the option reset copies the defaults over the live copies.
namespace {
// Used for both the live table and its default copy, so the two start out equal.
void default_chars(u32 a) {
  for (u32 b = 0; b < kBoxes; ++b) wr16(a + 2 * b, static_cast<u16>(sc::kBoxes[b].ch));
}
// Three words a box: the face's frame, then its x and y. Box 5's entry therefore starts at byte
// 60, and 32 boxes fill the tables' 96 words.
void default_faces(u32 a) {
  for (u32 b = 0; b < kBoxes; ++b) {
    wr32(a + 12 * b, sc::frame_ref(sc::face_frame(sc::kBoxes[b].ch)));
    wr32(a + 12 * b + 4, sc::kBoxes[b].x);
    wr32(a + 12 * b + 8, sc::kBoxes[b].y);
  }
}
}  // namespace

// The live copies start as the defaults too: the option reset runs only when the options are
// reset, not at every start.
const GameArray<i16, 32> box2ochar_table{"box2ochar_table", default_chars};
const GameArray<i16, 32> box2ochar_table_org{"box2ochar_table_org", default_chars};
const GameArray<u32, 96> face_table{"face_table", default_faces};
const GameArray<u32, 96> face_table_org{"face_table_org", default_faces};
const GameVar<i16> tavro_box_state{"tavro_box_state"};
const GameVar<i16> vey_box_state{"vey_box_state"};
const GameVar<i16> morv_box_state{"morv_box_state"};
const GameVar<i16> zorr_box_state{"zorr_box_state"};

const GameArray<i16, 37> announcer_ticks{"announcer_ticks", [](u32 a) {
                                           for (u32 c = 0; c < 37; ++c)
                                             wr16(a + 2 * c, static_cast<u16>(kAnnouncer[c]));
                                         }};

// Side 0 takes the first set and any other value the second. A path number past the end gives an
// empty string, so the caller always gets a valid pointer.
const char* random_path(u32 side, u32 path) {
  return path < kRandomPaths ? (side ? kPaths2 : kPaths1)[path] : "";
}
// An arena number out of range falls back to the name of arena 0.
const char* arena_name(u32 arena) { return kArenas[arena < kArenaNames ? arena : 0]; }
const GameArray<u8, kArenaNames * kArenaNameBytes> arena_name_texts{
    "arena_name_texts", [](u32 a) {
      // Each name has a slot of fixed width, so name i is found by multiplication alone;
      // kArenaNameBytes has to cover the longest name.
      for (u32 i = 0; i < kArenaNames; ++i) wr_string(a + kArenaNameBytes * i, kArenas[i]);
    }};
// The index is not checked: i must be below kOldBoxes.
const OldBox& old_box(u32 i) { return kOld[i]; }
// The first argument is ignored; the face depends on the fighter alone.
u32 face_image(u32, i16 ch) { return sc::frame_ref(sc::face_frame(ch)); }

// One step from a box, read from the tables in game memory rather than from kNext. From box 0, 'R'
// gives 1 and 'U' gives kNoBox. Any letter other than R, L or U counts as down.
i16 box_after(u32 box, char dir) {
  // Keeps the table read in range when the starting box is itself not on the grid.
  if (box >= kBoxes) return kNoBox;
  const GameArray<i16, kBoxes>& t = dir == 'R'   ? box_right_table
                                    : dir == 'L' ? box_left_table
                                    : dir == 'U' ? box_up_table
                                                 : box_down_table;
  return t.get(box);
}

// The fighters on this screen play scripts of the stances file: by art bank, a stance loop of
// four words (frame, jump, its start, end) and a victory pose of three parts (frame, end), as
// many as the poses that play their script part by part read.
namespace {
constexpr u32 kStanceWords = 4, kVictoryParts = 3, kVictoryWords = 2 * kVictoryParts,
              kBanks = data::kArtSlotCount;
// A count of words, not of scripts: all the stances come first, and the victory poses start this
// many words into the array.
constexpr u32 kStanceScripts = kBanks * kStanceWords;
// Ten words a bank, but not side by side. Bank 2's stance starts at byte 32, while its victory
// pose starts 12 words into the victory part.
const GameArray<u32, kBanks*(kStanceWords + kVictoryWords)> stance_scripts{
    "stance_scripts", [](u32 a) {
      for (u32 b = 0; b < kBanks; ++b) {
        const u32 at = a + 4 * kStanceWords * b;
        wr32(at,
             data::manifest::group_frame_ref(data::manifest::kStanceArt,
                                             data::manifest::kSelectBank, 0, static_cast<int>(b)));
        wr32(at + 4, kAniJump);
        // The jump goes back to the script's own first word, so the stance repeats until something
        // else changes the script. The target is a game-memory address, known only when the
        // initialiser runs.
        wr32(at + 8, at);
        wr32(at + 12, 0);
        const u32 v = a + 4 * (kStanceScripts + kVictoryWords * b);
        for (u32 part = 0; part < kVictoryParts; ++part) {
          // All three parts show the same frame, and each has its own end word, so a pose that
          // plays part by part finds a complete script at v, v + 8 and v + 16.
          wr32(v + 8 * part, data::manifest::group_frame_ref(data::manifest::kStanceArt,
                                                             data::manifest::kSelectBank, 1,
                                                             static_cast<int>(b)));
          wr32(v + 8 * part + 4, 0);
        }
      }
    }};
// stance_bank counts from 1 while the scripts are laid out from 0.
u32 bank_of(u32 ch) { return static_cast<u32>(sc::stance_bank(static_cast<int>(ch)) - 1); }

// Drelmo's stance: his frame, the call that every other pass turns the script to the tail, the
// jump back; the tail (stance, a flourish of his victory pose, stance) jumps back into the loop.
constexpr u32 kDrelmo = 24;
// Words 0 to 4 are the loop and words 5 to 9 the tail. The jump at word 3 skips the tail, which is
// entered only when the called routine redirects the script, so kDrelmoTailWord has to match the
// place of word 5.
const GameArray<u32, kDrelmoStanceWords> drelmo_stance_script{
    "drelmo_stance_script", [](u32 a) {
      namespace mf = data::manifest;
      const int bank = static_cast<int>(bank_of(kDrelmo));
      const u32 frame = mf::group_frame_ref(mf::kStanceArt, mf::kSelectBank, 0, bank);
      const u32 flourish = mf::group_frame_ref(mf::kStanceArt, mf::kSelectBank, 1, bank);
      const u32 words[kDrelmoStanceWords] = {
          frame,    kAniCall, a_drelmo_stance_turn.address(), kAniJump, a, frame, flourish, frame,
          kAniJump, a};
      for (u32 i = 0; i < kDrelmoStanceWords; ++i) wr32(a + 4 * i, words[i]);
    }};
}  // namespace

// The tail constant counts words, hence the factor of 4 to make an address.
u32 drelmo_stance_tail() { return drelmo_stance_script.addr() + 4 * kDrelmoTailWord; }

// The address of each fighter's stance loop by fighter id. Fighters with the same bank share one
// script; Drelmo alone has a script of his own.
const GameArray<u32, 37> stances_table{
    "stances_table",
    [](u32 a) {
      for (u32 c = 0; c < 37; ++c)
        wr32(a + 4 * c, c == kDrelmo ? drelmo_stance_script.addr()
                                     : stance_scripts.addr() + 4 * kStanceWords * bank_of(c));
    },
    &stance_scripts};
// Drelmo has no exception here: his victory pose comes from the common scripts like the others'.
const GameArray<u32, 37> victory_table{
    "victory_table",
    [](u32 a) {
      for (u32 c = 0; c < 37; ++c)
        wr32(a + 4 * c, stance_scripts.addr() + 4 * (kStanceScripts + kVictoryWords * bank_of(c)));
    },
    &stance_scripts};
const GameArray<i16, 37> stance_pal_table{
    "stance_pal_table", [](u32 a) {
      for (u32 c = 0; c < 37; ++c)
        wr16(a + 2 * c, static_cast<u16>(sc::stance_palette(static_cast<int>(c))));
    }};

}  // namespace vz
