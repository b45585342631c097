// The fighters' animation tables: per set of characters that share art, the first table, the
// second table and the scripts after them, in game memory.
#include "game/fighters/anitabs.h"

#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "content/anim_content.h"
#include "game/data/vars.h"
#include "game/kernel/anim.h"
#include "game/kernel/objects.h"
#include "game/kernel/round_services.h"
#include "game/kernel/script_check.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace an = content::anims;

constexpr bool owns_set(int ch) { return an::set_owner(ch) == ch; }

// Words of the block of the set owned by `ch`: its tables, then its scripts.
constexpr u32 set_words(int ch) {
  u32 n =
      static_cast<u32>(an::first_slots(ch) + (an::second_is_first(ch) ? 0 : an::second_slots(ch)));
  for (int s = 0; s < an::kScripts; ++s) n += static_cast<u32>(an::script_words(an::Script(s)));
  return n;
}
constexpr u32 all_words() {
  u32 n = 0;
  for (int ch = 0; ch < an::kCharacters; ++ch)
    if (owns_set(ch)) n += set_words(ch);
  return n;
}
// Where the block of the set owned by `ch` starts, from the blocks' base.
constexpr u32 set_offset(int ch) {
  u32 n = 0;
  for (int c = 0; c < ch; ++c)
    if (owns_set(c)) n += 4 * set_words(c);
  return n;
}

struct SetLayout {
  u32 first, second, scripts[an::kScripts];
};
SetLayout layout(u32 base, int owner) {
  SetLayout l{};
  l.first = base + set_offset(owner);
  l.second =
      an::second_is_first(owner) ? l.first : l.first + 4 * static_cast<u32>(an::first_slots(owner));
  u32 at =
      l.second + (an::second_is_first(owner) ? 0 : 4 * static_cast<u32>(an::second_slots(owner)));
  if (an::second_is_first(owner)) at = l.first + 4 * static_cast<u32>(an::first_slots(owner));
  for (int s = 0; s < an::kScripts; ++s) {
    l.scripts[s] = at;
    at += 4 * static_cast<u32>(an::script_words(an::Script(s)));
  }
  return l;
}

// Where script `s` of a set lies; an empty slot holds 0.
// The scripts with a call of a routine by name (only these are linked: the others hold none).
constexpr std::array<bool, an::kScripts> kCallsRoutine = [] {
  std::array<bool, an::kScripts> out{};
  for (int s = 0; s < an::kScripts; ++s) {
    const an::ScriptDef& d = an::script_def(an::Script(s));
    for (int i = 0; i < d.count; ++i)
      out[static_cast<size_t>(s)] |= d.items[static_cast<size_t>(i)] == an::kCallOn;
  }
  return out;
}();

u32 address(const SetLayout& l, an::Script s) {
  return s == an::Script::none ? 0 : l.scripts[static_cast<int>(s)];
}

const GameArray<u32, all_words()> anim_sets{
    "anim_sets", [](u32 a) {
      for (int owner = 0; owner < an::kCharacters; ++owner) {
        if (!owns_set(owner)) continue;
        const SetLayout l = layout(a, owner);
        for (int slot = 0; slot < an::first_slots(owner); ++slot)
          wr32(l.first + 4 * static_cast<u32>(slot), address(l, an::slot_script(owner, slot)));
        if (!an::second_is_first(owner))
          for (int slot = 0; slot < an::second_slots(owner); ++slot)
            wr32(l.second + 4 * static_cast<u32>(slot), address(l, an::second_script(owner, slot)));
        for (int s = 0; s < an::kScripts; ++s)
          for (int i = 0; i < an::script_words(an::Script(s)); ++i)
            wr32(l.scripts[s] + 4 * static_cast<u32>(i),
                 an::script_word(an::Script(s), owner, i, l.scripts[s]));
        // The scripts that call routines name them; the names become code addresses here.
        const std::vector<std::string> names(std::begin(an::kScriptRoutines),
                                             std::end(an::kScriptRoutines));
        for (int s = 0; s < an::kScripts; ++s) {
          if (!kCallsRoutine[static_cast<size_t>(s)]) continue;
          const u32 at = l.scripts[s];
          const u32 end = at + 4 * static_cast<u32>(an::script_words(an::Script(s)));
          if (const std::string e = link_script_routines(at, at, end, names); !e.empty())
            fatal_stop("anim_sets: " + e);
        }
      }
    }};

GameSym::Init tables(bool second) {
  return [second](u32 a) {
    for (int ch = 0; ch < an::kCharacters; ++ch) {
      const SetLayout l = layout(anim_sets.addr(), an::set_owner(ch));
      const bool none = second && an::second_slots(ch) == 0;
      wr32(a + 4 * static_cast<u32>(ch), none ? 0 : second ? l.second : l.first);
    }
  };
}
GameSym::Init slots(bool second) {
  return [second](u32 a) {
    for (int ch = 0; ch < an::kCharacters; ++ch)
      wr16(a + 2 * static_cast<u32>(ch),
           static_cast<u16>(second ? an::second_slots(ch) : an::first_slots(ch)));
  };
}

}  // namespace

const GameArray<u32, kCharacters> character_anitabs1{"character_anitabs1", tables(false),
                                                     &anim_sets};
const GameArray<u32, kCharacters> character_anitabs2{"character_anitabs2", tables(true),
                                                     &anim_sets};
const GameArray<u16, kCharacters> character_anitab_slots1{"character_anitab_slots1", slots(false)};
const GameArray<u16, kCharacters> character_anitab_slots2{"character_anitab_slots2", slots(true)};

namespace {

// Script `slot` of character `ch`'s table, or why there is none (the script then 0).
struct Lookup {
  u32 script = 0;
  const char* why = nullptr;
};
Lookup lookup(u32 ch, u32 slot, bool second) {
  if (ch >= kCharacters) return {0, "no such character"};
  const u32 slots = (second ? character_anitab_slots2 : character_anitab_slots1).get(ch);
  const u32 base = (second ? character_anitabs2 : character_anitabs1).get(ch);
  if (!base || slot >= slots) return {0, "past the end of the table"};
  const u32 script = rd32(base + 4 * slot);
  if (!script) return {0, "the fighter has no such animation"};
  return {script, nullptr};
}

// Script `slot` of character `ch`'s table; a character or slot the tables do not have stops the
// game with a report naming them, never reading past a table.
u32 script_of(u32 ch, u32 slot, bool second) {
  const Lookup l = lookup(ch, slot, second);
  if (l.why)
    fatal_stop(std::string(second ? "get_char_ani2" : "get_char_ani") + ": character " +
               std::to_string(ch) + ", table " + std::to_string(second ? 2 : 1) + ", slot " +
               std::to_string(slot) + ": " + l.why);
  return l.script;
}

}  // namespace

bool has_char_ani2(u32 ch, u32 slot) { return lookup(ch, slot, true).script != 0; }

std::vector<std::string> check_character_scripts(u32 ch) {
  std::vector<std::string> faults;
  if (ch >= kCharacters) return {"character " + std::to_string(ch) + ": no such character"};
  // Each script is checked inside its own words: the whole block of sets as its range would walk
  // every later script again for each one.
  const SetLayout l = layout(anim_sets.addr(), an::set_owner(static_cast<int>(ch)));
  auto extent = [&](u32 script) -> std::pair<u32, u32> {
    for (int s = 0; s < an::kScripts; ++s)
      if (l.scripts[s] == script)
        return {script, script + 4 * static_cast<u32>(an::script_words(an::Script(s)))};
    return {anim_sets.addr(),
            anim_sets.addr() + 4 * all_words()};  // not a script start: the whole block
  };
  for (int table = 1; table <= 2; ++table) {
    const bool second = table == 2;
    const u32 base = (second ? character_anitabs2 : character_anitabs1).get(ch);
    const u32 slots = (second ? character_anitab_slots2 : character_anitab_slots1).get(ch);
    for (u32 slot = 0; base && slot < slots; ++slot) {
      if (!rd32(base + 4 * slot)) continue;  // an empty slot: looking it up stops the game
      ScriptUse use;
      use.reverse = !second && (slot == 4 || slot == 12);
      const auto [lo, hi] = extent(rd32(base + 4 * slot));
      const std::string why = check_script(rd32(base + 4 * slot), lo, hi, use);
      if (!why.empty())
        faults.push_back("character " + std::to_string(ch) + ", table " + std::to_string(table) +
                         ", slot " + std::to_string(slot) + ": " + why);
    }
  }
  return faults;
}

VZ_ROUTINE(get_char_ani) {
  VZ_BEGIN(get_char_ani);
  rA9 = script_of(static_cast<u16>(obj(rA8).ochar), rA9, false);
  VZ_END;
}

VZ_ROUTINE(get_char_ani2) {
  VZ_BEGIN(get_char_ani2);
  rA9 = script_of(static_cast<u16>(obj(rA8).ochar), rA9, true);
  VZ_END;
}

VZ_ROUTINE(get_code_base) {
  VZ_BEGIN(get_code_base);
  rA14 = 0;
  VZ_END;
}

VZ_ROUTINE(a9_ochar_frame_1) {
  VZ_BEGIN(a9_ochar_frame_1);
  {
    // The select screen plays the stances file's scripts: the fighters' own banks are not loaded.
    if (f_inchoose.get() && rA9 >= stances_table.count())
      fatal_stop("stances_table: no character " + std::to_string(rA9));
    u32 at = f_inchoose.get() ? stances_table.get(rA9) : script_of(rA9, 0, false);
    // Leading character jumps are followed whatever the character (bounded: a loop of them
    // would never show a frame).
    for (u32 n = 0; rd32(at) == kAniOcharJump; ++n) {
      if (n >= kMaxCommandsPerStep)
        fatal_stop("a9_ochar_frame_1: character " + std::to_string(rA9) + ": no frame");
      at = rd32(at + 8);
    }
    rA9 = at;
  }
  VZ_END;
}

bool freeze_hold_pose() {
  if (obj(rA8).ochar != static_cast<i16>(an::kFreezeHoldCharacter)) return false;
  const u32 start = ani2_script(an::kFreezeHoldEntry);
  // The entry's frames, both parts: a frozen throw may be in either.
  for (u32 i = 0, ends = 0; ends < 2 && i < static_cast<u32>(an::kMaxScriptWords); ++i) {
    const u32 w = rd32(start + 4 * i);
    if (w == 0) {
      ++ends;
    } else if (w == obj(rA8).oshape) {
      rA9 = static_cast<u32>(an::kFreezeHoldFrame) << 16 | static_cast<u32>(an::kFreezeHoldEntry);
      return true;
    }
  }
  return false;
}

}  // namespace vz
