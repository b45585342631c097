// The fighters' animation tables, the one place they are written down: which characters share
// one set of tables, how many slots each table has, and the script every slot plays. The game
// builds its tables and scripts in game memory from this header; a table or script that breaks
// the rules below does not compile, and the data generator refuses it naming the fighter, table
// and slot (check()).
// Header-only constant data.
//
// The sets so far: the stance (slot 0) loops its frame, the walks (slots 1, 2 and 70) alternate the
// walk and stance frames, the turns (3, 5), the duck (4), the blocks (6, 12) play their own poses;
// every other slot plays the stance.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "source/data/manifest.h"
#include "tools/datagen/pose_content.h"

namespace vz::content::anims {

namespace mf = vz::data::manifest;
namespace po = vz::content::poses;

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

// The scripts a set holds, each a run of poses (tools/datagen/pose_content.h) of the owner's
// bank; a looping one closes with a jump back to its start, the others with the end word.
enum class Script : int { stance, walk, turn, duck, duck_turn, duck_block, block };
inline constexpr int kScripts = 7;
inline constexpr int kMaxScriptPoses = 3;

struct ScriptPoses {
  std::array<po::Pose, kMaxScriptPoses> poses;
  int count;
  bool loops;
};
constexpr ScriptPoses script_poses(Script s) {
  using P = po::Pose;
  switch (s) {
    case Script::stance: return {{P::stance}, 1, true};
    case Script::walk: return {{P::walk, P::stance}, 2, true};
    case Script::turn: return {{P::turn}, 1, false};
    // Played backwards to stand up; from its third frame on the fighter is short enough to duck
    // under a high strike.
    case Script::duck: return {{P::duck_half, P::duck, P::duck}, 3, false};
    case Script::duck_turn: return {{P::duck_turn, P::duck}, 2, false};
    case Script::duck_block: return {{P::duck_block}, 1, false};
    // Un-blocking plays it from its last frame.
    case Script::block: return {{P::block_raise, P::block}, 2, false};
  }
  return {{P::stance}, 1, true};
}

// Words of each script, its closing jump and end word included.
constexpr int script_words(Script s) {
  const ScriptPoses p = script_poses(s);
  return p.count + (p.loops ? 3 : 1);
}
inline constexpr int kMaxScriptWords = kMaxScriptPoses + 3;

constexpr Script slot_script(int slot) {
  switch (slot) {
    case 1: case 2: case 70: return Script::walk;
    case 3: return Script::turn;
    case 4: return Script::duck;
    case 5: return Script::duck_turn;
    case 6: return Script::duck_block;
    case 12: return Script::block;
    default: return Script::stance;
  }
}

// Frame `pose` of the character's bank (its first group holds the poses).
constexpr uint32_t pose_frame(int ch, po::Pose pose) {
  return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], 0, int(pose));
}
constexpr uint32_t stance_frame(int ch) { return pose_frame(ch, po::Pose::stance); }

// Word `i` of script `s` of the set owned by `owner`, which starts at address `start` (the jump
// that closes the loop targets it).
inline constexpr uint32_t kJump = 1;
constexpr uint32_t script_word(Script s, int owner, int i, uint32_t start) {
  const ScriptPoses p = script_poses(s);
  if (i < p.count) return pose_frame(owner, p.poses[size_t(i)]);
  if (!p.loops) return 0;
  return i == p.count ? kJump : i == p.count + 1 ? start : 0;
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
    if (w == 0) return script_poses(s).loops ? "loop not closed by its jump" : "";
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

// Whether word `i` of the slot's script must show a crouching pose: the duck from its third frame
// on and the crouching block, which the code measures as short.
constexpr bool must_crouch(int slot, int i) { return (slot == 4 && i >= 2) || slot == 6; }

// Whether frame word `w` of the owner's bank shows a crouching pose.
constexpr bool crouching_frame(int owner, uint32_t w) {
  for (int p = 0; p < po::kPoseCount; ++p)
    if (po::crouching(po::Pose(p)) && w == pose_frame(owner, po::Pose(p))) return true;
  return false;
}

// The first broken rule: every character's tables are his set owner's (one set, one size), the
// first table has slots and its slot 0 is the stance, every slot plays a sound script whose
// crouching frames crouch, and the second table's count is not negative.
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
      for (int i = 0; i < t.words(s); ++i) {
        const uint32_t w = t.word(s, owner, i, 0x100);
        if (w == 0 || w == kJump) break;
        if (must_crouch(slot, i) && !crouching_frame(owner, w)) return {ch, 1, slot, "a crouching frame stands too tall"};
      }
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
