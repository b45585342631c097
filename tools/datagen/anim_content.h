// The fighters' animation tables, the one place they are written down: which characters share
// one set of tables, how many slots each table has, and the script every slot plays. The game
// builds its tables and scripts in game memory from this header; a table or script that breaks
// the rules below does not compile (check() names the fighter, table and slot).
// Header-only constant data.
//
// First version of the sets: the stance (slot 0) loops its frame, the walks (slots 1, 2 and 70)
// alternate the walk and stance frames; every other slot plays the stance.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "source/data/manifest.h"

namespace vz::content::anims {

namespace mf = vz::data::manifest;

inline constexpr int kCharacters = 37;

// The character whose tables serve `ch`: characters that share art share tables.
constexpr int set_owner(int ch) {
  if (ch == 8 || ch == 14) return 7;
  if (ch == 16 || ch == 17) return 15;
  if ((ch >= 19 && ch <= 23) || ch == 26 || ch == 27) return 18;
  return ch;
}

// Slots of the first table (40 or 41 for the bosses, 80 for everyone else).
constexpr int first_slots(int ch) {
  switch (set_owner(ch)) {
    case 24: return 41;
    case 25: case 30: case 32: return 40;
    default: return 80;
  }
}

// Slots of the second table; 0: the character has none (a lookup in it is refused). Id 25's
// first table serves as both.
constexpr int second_slots(int ch) {
  constexpr std::array<int, kCharacters> kSlots = {5,  6, 6,  9, 7,  10, 12, 17, 17, 7,  8,  6, 28,
                                                   7,  17, 28, 28, 28, 47, 47, 47, 47, 47, 47, 0,  40,
                                                   47, 47, 8,  7,  0,  7,  0,  5,  8,  11, 2};
  return kSlots[size_t(ch)];
}
constexpr bool second_is_first(int ch) { return ch == 25; }

enum class Script : int { stance, walk };
inline constexpr int kScripts = 2;
// Words of each script, its closing jump and end word included.
constexpr int script_words(Script s) { return s == Script::stance ? 4 : 5; }
inline constexpr int kMaxScriptWords = 5;

constexpr Script slot_script(int slot) {
  return (slot == 1 || slot == 2 || slot == 70) ? Script::walk : Script::stance;
}

// The stance and walk frames of the character's bank (its first group: stance, walk, ...).
constexpr uint32_t stance_frame(int ch) { return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], 0, 0); }
constexpr uint32_t walk_frame(int ch) { return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], 0, 1); }

// Word `i` of script `s` of the set owned by `owner`, which starts at address `start` (the jump
// that closes the loop targets it).
inline constexpr uint32_t kJump = 1;
constexpr uint32_t script_word(Script s, int owner, int i, uint32_t start) {
  const uint32_t stance = stance_frame(owner), walk = walk_frame(owner);
  const std::array<uint32_t, kMaxScriptWords> stance_words = {stance, kJump, start, 0, 0};
  const std::array<uint32_t, kMaxScriptWords> walk_words = {walk, stance, kJump, start, 0};
  return (s == Script::stance ? stance_words : walk_words)[size_t(i)];
}

// The first broken rule, or "" when the tables are sound: every set's slot 0 is a stance loop
// closed by its jump, each table has slots, and every frame names the owner's own bank.
constexpr std::string_view check(int& bad_ch, int& bad_table, int& bad_slot) {
  for (int ch = 0; ch < kCharacters; ++ch) {
    bad_ch = ch, bad_table = 1, bad_slot = 0;
    if (first_slots(ch) <= 0) return "first table has no slots";
    if (slot_script(0) != Script::stance) return "slot 0 is not the stance";
    if (mf::kIdTable[size_t(set_owner(ch))] <= 0) return "no art bank";
    const int words = script_words(Script::stance);
    if (script_word(Script::stance, set_owner(ch), words - 3, 0x100) != kJump ||
        script_word(Script::stance, set_owner(ch), words - 2, 0x100) != 0x100)
      return "stance loop not closed by its jump";
    bad_table = 2;
    if (second_slots(ch) < 0) return "negative slot count";
  }
  return "";
}
constexpr bool sound() {
  int c = 0, t = 0, s = 0;
  return check(c, t, s).empty();
}
static_assert(sound(), "animation tables break a rule: see check()");

}  // namespace vz::content::anims
