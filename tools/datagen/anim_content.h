// The fighters' animation tables, the one place they are written down: which characters share
// one set of tables, how many slots each table has, and the script every slot plays. The game
// builds its tables and scripts in game memory from this header; a table or script that breaks
// the rules below does not compile, and the data generator refuses it naming the fighter, table
// and slot (check()).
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

// The tables as the check reads them: the content above, or a test's planted copy.
struct Tables {
  int (*owner)(int) = set_owner;
  int (*first)(int) = first_slots;
  int (*second)(int) = second_slots;
  Script (*slot)(int) = slot_script;  // of the first table; the second table's slots play the stance
  int (*words)(Script) = script_words;
  uint32_t (*word)(Script, int, int, uint32_t) = script_word;
};

// A broken rule: the fighter, table (1 or 2) and slot where it shows; no rule when sound.
struct Fault {
  int ch = 0, table = 0, slot = 0;
  std::string_view rule;
};

// What is wrong with script `s` of the set owned by `owner`, or "": it ends with its end word or
// its jump back to its start (the stance must loop), within its words, and every other word is a
// frame the owner's bank holds.
constexpr std::string_view script_fault(const Tables& t, Script s, int owner) {
  constexpr uint32_t kStart = 0x100;
  const int words = t.words(s);
  if (words <= 0 || words > kMaxScriptWords) return "script length out of range";
  const mf::DecodedArt& art = mf::kFighterArt;
  for (int i = 0; i < words; ++i) {
    const uint32_t w = t.word(s, owner, i, kStart);
    if (w == 0) return s == Script::stance ? "stance loop not closed by its jump" : "";
    if (w == kJump) {
      if (i + 1 >= words || t.word(s, owner, i + 1, kStart) != kStart) return "jump leaves the script";
      return "";
    }
    const int bank = int((w >> 24) & 0x3F), group = int((w >> 16) & 0xFF), at = int(w & 0xFFFF);
    const int index = (at - int(mf::kDecodedHeadersAt)) / int(mf::kFrameHeaderSize);
    if (bank != mf::kIdTable[size_t(owner)] || group >= art.group_count || at < int(mf::kDecodedHeadersAt) ||
        (at - int(mf::kDecodedHeadersAt)) % int(mf::kFrameHeaderSize) != 0 || index < mf::first_frame(art, group) ||
        index >= mf::first_frame(art, group) + art.groups[size_t(group)].frames)
      return "not a frame of the fighter's own bank";
  }
  return "script runs past its end";
}

// The first broken rule: every character's tables are his set owner's (one set, one size), the
// first table has slots and its slot 0 is the stance, every slot plays a sound script, and the
// second table's count is not negative.
constexpr Fault check(const Tables& t = {}) {
  for (int ch = 0; ch < kCharacters; ++ch) {
    const int owner = t.owner(ch);
    if (owner < 0 || owner >= kCharacters || t.owner(owner) != owner)
      return {ch, 1, 0, "shares the tables of a character without his own"};
    if (mf::kIdTable[size_t(owner)] <= 0) return {ch, 1, 0, "no art bank"};
    const int first = t.first(ch);
    if (first <= 0) return {ch, 1, 0, "first table has no slots"};
    if (first > t.first(owner)) return {ch, 1, first - 1, "first table longer than the set's"};
    if (t.slot(0) != Script::stance) return {ch, 1, 0, "slot 0 is not the stance"};
    for (int slot = 0; slot < first; ++slot) {
      const Script s = t.slot(slot);
      if (int(s) < 0 || int(s) >= kScripts) return {ch, 1, slot, "no such script"};
      if (const std::string_view why = script_fault(t, s, owner); !why.empty()) return {ch, 1, slot, why};
    }
    const int second = t.second(ch);
    if (second < 0) return {ch, 2, 0, "negative slot count"};
    if (second > 0 && !second_is_first(ch) && second > t.second(owner))
      return {ch, 2, second - 1, "second table longer than the set's"};
  }
  return {};
}
static_assert(check().rule.empty(), "animation tables break a rule: see check()");

}  // namespace vz::content::anims
