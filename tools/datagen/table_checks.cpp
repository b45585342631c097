// The animation and combo tables' rules, checked at compile time: a table that breaks one does not
// build. They are evaluated in this one source; in the headers, every source that reads the tables
// would evaluate them again (seconds each under Clang).
#include "content/anim_content.h"
#include "content/combo_content.h"

namespace vz::content {

// In quarters, each within a compiler's compile-time step budget.
static_assert(anims::check({}, 0, anims::kCharacters / 4).rule.empty(),
              "animation tables break a rule: see check()");
static_assert(anims::check({}, anims::kCharacters / 4, anims::kCharacters / 2).rule.empty(),
              "animation tables break a rule: see check()");
static_assert(anims::check({}, anims::kCharacters / 2, 3 * anims::kCharacters / 4).rule.empty(),
              "animation tables break a rule: see check()");
static_assert(anims::check({}, 3 * anims::kCharacters / 4).rule.empty(),
              "animation tables break a rule: see check()");
// Apart from check(): each has its own compile-time step budget.
static_assert(anims::pairing_fault({}).rule.empty(),
              "a thrower and his victim's paired parts do not pair: see pairing_fault()");
static_assert(anims::counted_positions_fault({}).rule.empty(),
              "a counted position is refused: see counted_positions_fault()");

static_assert(combos::check().rule.empty(), "combo content breaks a rule: see check()");

}  // namespace vz::content
