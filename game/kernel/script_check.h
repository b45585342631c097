// Checks of animation data and background block modules before the game runs them, and the
// linking of routine names in loaded scripts: data never decides which host code runs, and a
// script the players or part searches cannot walk is refused with a message instead of
// misbehaving in a fight. The arena build checks its block modules against the loaded
// background; the script checks wait for scripts loaded from data (the fighters' scripts are
// part of the program).
#pragma once

#include <string>
#include <vector>

#include "host/machine/types.h"

namespace vz {

struct ScriptUse {
  // The script's parts are found with the part searches, which step 4 bytes a word (6 after
  // command 3) and so must meet the same end words as the players.
  bool part_search = true;
  // Its first part is played backwards, where every word is taken for a frame.
  bool reverse = false;
};

// Checks the script at `addr`, whose data lies in [lo, hi). Answers "" when it is sound, else
// what is wrong and where. Checked: every item lies inside the range and the script ends with an
// end word; jump targets are items of the script; routine operands are code addresses; a frame in
// a slot with art names a header inside memory; command 13 is followed by a frame; a slave's
// inline step holds no slave commands; no step can run for ever without showing a frame; and
// the walks of `use`.
std::string check_script(u32 addr, u32 lo, u32 hi, ScriptUse use = {});

// Checks an older-format frame list at `addr` inside [lo, hi): frames, flag words, loops back
// to an item with a frame before the next loop or end, and an end word.
std::string check_frame_list(u32 addr, u32 lo, u32 hi);

// Checks a background block module: at most 400 blocks, the block list in memory and sorted by
// ascending x, each block's header inside the bank [bank, bank + bank_size) and at most 250
// pixels wide.
std::string check_block_module(u32 module, u32 bank, u32 bank_size);

// The code address of the routine registered under `name` (entries only), or 0 when none is.
u32 resolve_routine(const std::string& name);

// Loaded scripts name their routines (command 6) by an index into `names`; replaces each index
// by the routine's code address. An index out of range or an unknown name is an error (answered,
// and the script is left as far as it got).
std::string link_script_routines(u32 addr, u32 lo, u32 hi, const std::vector<std::string>& names);

}  // namespace vz
