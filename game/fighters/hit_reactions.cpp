// The common frame of the hit reactions (corner trap, repeat-hit escape, hooks, variants) and the
// reactions of the ordinary strikes and the uppercut.
#include "game/fighters/hit_reactions.h"

#include <array>
#include <cstdlib>

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/arena_moves.h"
#include "game/fighters/control.h"
#include "game/fighters/falls.h"
#include "game/fighters/reactions.h"
#include "game/fighters/strike_check.h"
#include "game/flow/game_flow.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// Looked up afresh from rA13 at each call, so code that lets a kernel call change that register
// would read and write another process's data.
FighterData& me() { return fighter(rA13); }
bool human() { return me().pflags & kFlagHuman; }

constexpr u32 kFlightRate = 5;
constexpr i32 kKnockGravity = 0x8000;
// Speeds are 16.16 pixels a tick: the push starts at 7 px and counts as finished below 0x1000, a
// sixteenth of a pixel.
constexpr u32 kPushSpeed = 0x70000, kPushStopBelow = 0x1000;
constexpr u32 kPushSlideTicks = 10, kFrictionTicks = 10;
constexpr u32 kEscapeStumble = 0x30000;
constexpr u32 kSlaveWaitHeight = 80;
// Ids that arena_change_test hands to existp one after the other; a clear rZ after either of them
// refuses the arena change.
constexpr u16 kNoArenaChangeIds[] = {0x1D, 0x21};

void shake(u32 word) { reaction_shake(word); }

// The flight registers: a away, b upwards (px/tick 16.16), gravity g, animation 30 at 5 ticks.
void set_flight(i32 a, i32 b, i32 g) {
  rA0 = static_cast<u32>(a);
  // Upward speed is negative in the registers, so b = 0x80000 goes in as -0x80000. Gravity stays
  // positive and eats it up: at 0x8000 a tick the rise of 8 px a tick is spent after 16 ticks.
  rA1 = static_cast<u32>(-b);
  rA2 = static_cast<u32>(g);
  rA3 = kFlightRate;
  rA9 = kAniKnockdown;
}

// The call need not come back: a victim in the air leaves for the variant, and a hook may jump out
// of the reaction. Whatever must be seen or heard in those cases too has to run before it.
void start_with(u32 variant, u32 branch, u32 hook) { reaction_start(variant, branch, hook); }

// The object in rA8 decides whose record is used, and anything but player 1's object counts as
// player 2. Call it only with a fighter's object in rA8.
const GameVar<i32>& my_x_record() { return rA8 == p1_obj.get() ? p1_xvel : p2_xvel; }

// ---- the recipes ----

enum class Op : u8 {
  // Has to remain the default of Step: the unfilled tail of a Steps array is made of these, and
  // run_steps stops at the first one.
  end,
  blood,
  group,
  big_smack,
  med_smack,
  smack,
  body_hit,
  stab,
  klang,
  shake,
  his_voice,
  triple,
  tally,
  half_damage,
  no_block,
  dec_hit,
  action,
  fx,
  damage_by_attacker,
  zero_his_turbo,
  last_hit,
  turn_away
};
// What arg means depends on the op: a sound group, a blood kind, a packed shake word or an action
// number. Ops without a parameter ignore it.
struct Step {
  Op op = Op::end;
  u32 arg = 0;
};
using Steps = std::array<Step, 6>;
// Chooses the routine that takes over when the victim is hit in the air; variant_address turns it
// into an address, and none into zero.
enum class Variant : u8 { none, knockback, quiet, big, corner1, corner3, turbo };
// corner1_unmarked: corner_hook_1 unless the stage finisher has marked him (stage_finisher_marked).
enum class Hook : u8 { none, corner1, repeat_a, repeat_b, corner1_unmarked };
// Away and friction both set a sliding speed, but only friction wears it down before stopping.
// Flight leaves recipe_reaction early, and none does not touch the speed at all.
enum class Motion : u8 { none, away, flight, friction };
// The animation picked for a low victim: none, animation 7 when short, animation 7 when low.
enum class Pick : u8 { none, short7, low7 };
enum class Ending : u8 { exit, land_on_back, duck_hit, land };

// One reaction as data, played by recipe_reaction. Not every field counts for every motion: a
// flight returns before ani, pick, rate, heavy and stop are read, which is why those rows carry
// zeros there, and a friction row does not read pick, heavy or stop.
struct Recipe {
  // Rows are found by their index and not by this number. The way from a slot to its routine is
  // hit_reaction_slot, where several slots may share one row, as 71 and 72 do.
  u16 slot;
  // These run even if the victim then leaves for an airborne variant or a hook ends the reaction;
  // the steps in `after` run only when reaction_start comes back. Moving a step from one list to
  // the other changes who gets it.
  Steps before;
  Variant variant;
  // Goes to reaction_start unchanged, except that computer_branch turns it into 0 for a human
  // victim.
  u8 branch;
  bool computer_branch;  // the branch only for a computer-controlled victim
  Hook hook;
  Steps after;
  Motion motion;
  // All three are 16.16 fixed point: 0x48000 is 4.5 px a tick, and a gravity of 0x6000 adds 0.375
  // px a tick on each tick. b is given as a positive upward speed, and set_flight changes its
  // sign.
  i32 a, b, g;  // speed away; for a flight also upwards speed and gravity
  u8 ani;
  Pick pick;
  u8 rate;
  bool heavy;  // animation 28 posed at its fourth frame for 3 ticks, then played whole
  bool stop;
  Ending ending;
};

constexpr Step blood(u32 t) { return {Op::blood, t}; }
constexpr Step group(u32 g) { return {Op::group, g}; }
constexpr Step shake_of(u32 w) { return {Op::shake, w}; }
constexpr Step big{Op::big_smack}, med{Op::med_smack}, smack{Op::smack}, body{Op::body_hit},
    stab{Op::stab}, klang{Op::klang}, tally{Op::tally}, half{Op::half_damage},
    no_block{Op::no_block}, dec_hit{Op::dec_hit}, by_attacker{Op::damage_by_attacker},
    zero_turbo{Op::zero_his_turbo}, turn_away{Op::turn_away};
constexpr Step last_hit(u32 w) { return {Op::last_hit, w}; }

// Half a pixel a tick on each tick, the same pull as kKnockGravity.
constexpr i32 kHalf = 0x8000;
// clang-format off
constexpr Recipe kRecipes[] = {
    // The knock-back with friction, and its cornered twin.
    {.slot = 0, .before = {blood(2), group(kVoicePain), big}, .variant = Variant::knockback, .branch = 1,
     .computer_branch = false, .hook = Hook::none, .after = {}, .motion = Motion::friction, .a = 0x48000, .b = 0, .g = 0,
     .ani = kAniHitHigh, .pick = Pick::none, .rate = 4, .heavy = false, .stop = true, .ending = Ending::exit},
    {.slot = 141, .before = {blood(1), blood(2), group(kVoicePain), big}, .variant = Variant::knockback, .branch = 1,
     .computer_branch = false, .hook = Hook::corner1, .after = {}, .motion = Motion::friction, .a = 0x48000, .b = 0,
     .g = 0, .ani = kAniHitHigh, .pick = Pick::none, .rate = 4, .heavy = false, .stop = true, .ending = Ending::exit},
    {.slot = 1, .before = {body, group(kVoiceFall)}, .variant = Variant::knockback, .branch = 1, .computer_branch = false,
     .hook = Hook::none, .after = {}, .motion = Motion::away, .a = 0x40000, .b = 0, .g = 0, .ani = kAniHitLow,
     .pick = Pick::short7, .rate = 4, .heavy = false, .stop = false, .ending = Ending::exit},
    // The punches: the repeat-hit escape, no knock-back.
    {.slot = 2, .before = {tally}, .variant = Variant::turbo, .branch = 1, .computer_branch = false,
     .hook = Hook::repeat_b, .after = {group(kVoiceFall), smack, dec_hit, blood(3), {Op::action, kActRepeatHit}},
     .motion = Motion::none, .a = 0, .b = 0, .g = 0, .ani = kAniHitHigh, .pick = Pick::none, .rate = 3, .heavy = false,
     .stop = false, .ending = Ending::exit},
    {.slot = 3, .before = {tally}, .variant = Variant::turbo, .branch = 1, .computer_branch = false,
     .hook = Hook::repeat_a, .after = {group(kVoiceFall), body, dec_hit, {Op::action, kActRepeatHit}}, .motion = Motion::none,
     .a = 0, .b = 0, .g = 0, .ani = kAniHitLow, .pick = Pick::short7, .rate = 3, .heavy = false, .stop = false,
     .ending = Ending::exit},
    // Hit while crouching.
    {.slot = 5, .before = {}, .variant = Variant::corner3, .branch = 1, .computer_branch = false, .hook = Hook::corner1,
     .after = {smack, group(kVoiceFall)}, .motion = Motion::away, .a = 0x40000, .b = 0, .g = 0, .ani = kAniHitLow,
     .pick = Pick::low7, .rate = 3, .heavy = false, .stop = true, .ending = Ending::duck_hit},
    {.slot = 6, .before = {}, .variant = Variant::knockback, .branch = 1, .computer_branch = false,
     .hook = Hook::corner1, .after = {smack, group(kVoiceFall)}, .motion = Motion::away, .a = 0x48000, .b = 0, .g = 0,
     .ani = kAniHitLow, .pick = Pick::low7, .rate = 3, .heavy = false, .stop = true, .ending = Ending::duck_hit},
    {.slot = 7, .before = {}, .variant = Variant::corner1, .branch = 1, .computer_branch = false, .hook = Hook::corner1,
     .after = {smack, group(kVoiceFall)}, .motion = Motion::away, .a = 0x30000, .b = 0, .g = 0, .ani = kAniHitLow,
     .pick = Pick::low7, .rate = 3, .heavy = false, .stop = true, .ending = Ending::duck_hit},
    // Knee, elbow, air strikes.
    {.slot = 9, .before = {med, blood(4), group(kVoiceFall), shake_of(0x40004)}, .variant = Variant::knockback, .branch = 1,
     .computer_branch = false, .hook = Hook::none, .after = {no_block}, .motion = Motion::away, .a = 0x10000, .b = 0,
     .g = 0, .ani = kAniHitHigh, .pick = Pick::none, .rate = 4, .heavy = false, .stop = false, .ending = Ending::exit},
    {.slot = 76, .before = {blood(4), blood(4), stab, blood(4), group(kVoiceFall), shake_of(0x40004)},
     .variant = Variant::knockback, .branch = 1, .computer_branch = false, .hook = Hook::none, .after = {no_block},
     .motion = Motion::away, .a = 0x10000, .b = 0, .g = 0, .ani = kAniHitHigh, .pick = Pick::none, .rate = 4,
     .heavy = false, .stop = false, .ending = Ending::exit},
    {.slot = 11, .before = {group(kVoiceFall), shake_of(0x40004)}, .variant = Variant::knockback, .branch = 1,
     .computer_branch = false, .hook = Hook::none, .after = {med}, .motion = Motion::away, .a = 0x10000, .b = 0, .g = 0,
     .ani = kAniHitHigh, .pick = Pick::none, .rate = 4, .heavy = false, .stop = false, .ending = Ending::exit},
    // Knock-downs (slot 12's blood leads into the roundhouse row, which has no slot of its own).
    {.slot = 0xFFFF, .before = {group(kVoicePain), big, shake_of(0x60006)}, .variant = Variant::none, .branch = 1,
     .computer_branch = false, .hook = Hook::corner1, .after = {}, .motion = Motion::flight, .a = 0x60000,
     .b = 0x80000, .g = kHalf, .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false,
     .ending = Ending::land_on_back},
    {.slot = 29, .before = {group(kVoicePain), big, shake_of(0x80008)}, .variant = Variant::none, .branch = 1,
     .computer_branch = false, .hook = Hook::none, .after = {}, .motion = Motion::flight, .a = 0x50000, .b = 0x50000,
     .g = kHalf, .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false, .ending = Ending::land_on_back},
    {.slot = 105, .before = {}, .variant = Variant::none, .branch = 3, .computer_branch = false, .hook = Hook::none,
     .after = {shake_of(0x60006), group(kVoicePain), big}, .motion = Motion::flight, .a = 0x60000, .b = 0x40000, .g = 0x6000,
     .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false, .ending = Ending::land_on_back},
    {.slot = 41, .before = {}, .variant = Variant::none, .branch = 3, .computer_branch = false, .hook = Hook::none,
     .after = {shake_of(0x60006), group(kVoicePain), big}, .motion = Motion::flight, .a = 0x40000, .b = 0x30000, .g = 0x6000,
     .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false, .ending = Ending::land_on_back},
    {.slot = 26, .before = {}, .variant = Variant::none, .branch = 3, .computer_branch = false, .hook = Hook::none,
     .after = {shake_of(0x60006), group(kVoicePain), big}, .motion = Motion::flight, .a = 0x40000, .b = 0x40000, .g = 0x4000,
     .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false, .ending = Ending::land_on_back},
    // Heavy blows.
    {.slot = 16, .before = {blood(4), group(kVoicePain), shake_of(0x60006)}, .variant = Variant::big, .branch = 5,
     .computer_branch = true, .hook = Hook::none, .after = {no_block, big}, .motion = Motion::none, .a = 0, .b = 0,
     .g = 0, .ani = kAniHitHigh, .pick = Pick::none, .rate = 4, .heavy = true, .stop = false, .ending = Ending::exit},
    {.slot = 15, .before = {group(kVoicePain), shake_of(0x60006)}, .variant = Variant::big, .branch = 5, .computer_branch = true,
     .hook = Hook::none, .after = {no_block, stab, blood(4)}, .motion = Motion::away, .a = 0x20000, .b = 0, .g = 0,
     .ani = kAniHitHigh, .pick = Pick::none, .rate = 4, .heavy = true, .stop = false, .ending = Ending::exit},
    {.slot = 22, .before = {group(kVoicePain), shake_of(0x60006)}, .variant = Variant::big, .branch = 5, .computer_branch = true,
     .hook = Hook::none, .after = {no_block, klang, blood(4)}, .motion = Motion::away, .a = 0x20000, .b = 0, .g = 0,
     .ani = kAniHitHigh, .pick = Pick::none, .rate = 4, .heavy = true, .stop = false, .ending = Ending::exit},
    {.slot = 17, .before = {group(kVoicePain), shake_of(0x60006)}, .variant = Variant::big, .branch = 5, .computer_branch = true,
     .hook = Hook::none, .after = {no_block, big, blood(4)}, .motion = Motion::away, .a = 0x20000, .b = 0, .g = 0,
     .ani = kAniHitHigh, .pick = Pick::none, .rate = 4, .heavy = true, .stop = false, .ending = Ending::exit},
    // Launches.
    {.slot = 14, .before = {group(kVoicePain), shake_of(0x60006)}, .variant = Variant::big, .branch = 9, .computer_branch = true,
     .hook = Hook::none, .after = {no_block, stab, blood(4), half, {Op::fx, kFxUppercut}}, .motion = Motion::flight,
     .a = 0x40000, .b = 0x80000, .g = kHalf, .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false,
     .ending = Ending::land_on_back},
    {.slot = 18, .before = {group(kVoicePain), shake_of(0x60006)}, .variant = Variant::big, .branch = 9, .computer_branch = true,
     .hook = Hook::none, .after = {no_block, big, blood(4), half, {Op::fx, kFxUppercut}}, .motion = Motion::flight,
     .a = 0x40000, .b = 0x80000, .g = kHalf, .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false,
     .ending = Ending::land_on_back},
    {.slot = 19, .before = {group(kVoicePain), shake_of(0x60006)}, .variant = Variant::big, .branch = 9, .computer_branch = true,
     .hook = Hook::none, .after = {no_block, big, blood(4), half, {Op::fx, kFxUppercut}}, .motion = Motion::flight,
     .a = 0x20000, .b = 0x80000, .g = kHalf, .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false,
     .ending = Ending::land_on_back},
    {.slot = 20, .before = {half}, .variant = Variant::none, .branch = 9, .computer_branch = true, .hook = Hook::none,
     .after = {no_block, blood(4), group(kVoicePain), big, {Op::fx, kFxUppercut}, shake_of(0xA000A)}, .motion = Motion::flight,
     .a = 0xA0000, .b = 0x80000, .g = kHalf, .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false,
     .ending = Ending::land_on_back},
    {.slot = 96, .before = {blood(4), blood(1)}, .variant = Variant::none, .branch = 9, .computer_branch = false,
     .hook = Hook::corner1, .after = {no_block, blood(4), group(kVoicePain), big, {Op::fx, kFxUppercut}, shake_of(0xA000A)},
     .motion = Motion::flight, .a = 0xA0000, .b = 0x80000, .g = kHalf, .ani = 0, .pick = Pick::none, .rate = 0,
     .heavy = false, .stop = false, .ending = Ending::land_on_back},
    // The launches that come down with the 4-tick landing.
    {.slot = 21, .before = {by_attacker}, .variant = Variant::none, .branch = 4, .computer_branch = true,
     .hook = Hook::corner1_unmarked, .after = {blood(1), shake_of(0x60006), big, group(kVoicePain), {Op::fx, kFxUppercut}},
     .motion = Motion::flight, .a = 0x20000, .b = 0xC0000, .g = 0x6000, .ani = 0, .pick = Pick::none, .rate = 0,
     .heavy = false, .stop = false, .ending = Ending::land},
    {.slot = 23, .before = {half}, .variant = Variant::none, .branch = 4, .computer_branch = true,
     .hook = Hook::corner1, .after = {blood(1), shake_of(0x60006), big, group(kVoicePain), {Op::fx, kFxUppercut}},
     .motion = Motion::flight, .a = 0x10000, .b = 0xC0000, .g = 0x6000, .ani = 0, .pick = Pick::none, .rate = 0,
     .heavy = false, .stop = false, .ending = Ending::land},
    {.slot = 71, .before = {}, .variant = Variant::none, .branch = 4, .computer_branch = false, .hook = Hook::none,
     .after = {half, {Op::action, kActHeldLaunch}, blood(1), shake_of(0x60006), big, group(kVoicePain)}, .motion = Motion::flight,
     .a = 0x20000, .b = 0xC0000, .g = 0x6000, .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false,
     .ending = Ending::land},
    {.slot = 61, .before = {group(kVoicePain), big, shake_of(0x60006), zero_turbo, last_hit(0x208)}, .variant = Variant::none,
     .branch = 4, .computer_branch = false, .hook = Hook::none, .after = {{{Op::action, kActTurboLaunch}}},
     .motion = Motion::flight, .a = 0x10000, .b = 0xB0000, .g = 0x6000, .ani = 0, .pick = Pick::none, .rate = 0,
     .heavy = false, .stop = false, .ending = Ending::land},
    // Slot 36's shake starts from the victim's process, so it is handed his object.
    {.slot = 36, .before = {}, .variant = Variant::none, .branch = 2, .computer_branch = true, .hook = Hook::none,
     .after = {group(kVoicePain), big, shake_of(0x60006)}, .motion = Motion::flight, .a = 0x80000, .b = 0x60000, .g = 0x6000,
     .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false, .ending = Ending::land},
    {.slot = 43, .before = {blood(1), {Op::his_voice, 9}, half}, .variant = Variant::none, .branch = 1,
     .computer_branch = false, .hook = Hook::corner1, .after = {group(kVoicePain)}, .motion = Motion::flight, .a = 0x10000,
     .b = 0x80000, .g = 0x6000, .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false,
     .ending = Ending::land},
    {.slot = 80, .before = {}, .variant = Variant::none, .branch = 1, .computer_branch = false, .hook = Hook::none,
     .after = {group(kVoicePain), turn_away}, .motion = Motion::flight, .a = -0x30000, .b = 0x90000, .g = 0x6000, .ani = 0,
     .pick = Pick::none, .rate = 0, .heavy = false, .stop = false, .ending = Ending::land},
    {.slot = 62, .before = {}, .variant = Variant::none, .branch = 1, .computer_branch = false, .hook = Hook::none,
     .after = {group(kVoicePain), shake_of(0x60006), turn_away}, .motion = Motion::flight, .a = -0x30000, .b = 0xC0000,
     .g = 0x6000, .ani = 0, .pick = Pick::none, .rate = 0, .heavy = false, .stop = false, .ending = Ending::land},
};
// clang-format on
constexpr u32 kRecipeCount = sizeof(kRecipes) / sizeof(kRecipes[0]);
// The reaction macros below name their rows by literal index. A row put in or taken out above this
// one moves the slotless row and stops the build; the indexes after the change must then be
// renumbered by hand.
constexpr u32 kRoundhouseRow = 11;
static_assert(kRecipes[kRoundhouseRow].slot == 0xFFFF);

// The row in rA11 (kept across the sleeps).
const Recipe& row() { return kRecipes[rA11 < kRecipeCount ? rA11 : 0]; }

// Runs the steps in table order up to the first end. A list that uses all six places, such as slot
// 76's, has no end and simply runs out.
void run_steps(const Steps& steps) {
  for (const Step& s : steps) {
    switch (s.op) {
      case Op::end: return;
      case Op::blood: spray_blood(s.arg); break;
      case Op::group: group_sound_of(s.arg); break;
      case Op::big_smack: rsnd_big_smack(); break;
      case Op::med_smack: rsnd_med_smack(); break;
      case Op::smack: rsnd_smack(); break;
      case Op::body_hit: rsnd_body_hit(); break;
      case Op::stab: rsnd_stab(); break;
      case Op::klang: rsnd_klang(); break;
      case Op::shake: shake(s.arg); break;
      case Op::his_voice: {
        {
          // The inner braces put rA0 back as soon as the sound is requested, so the step leaves
          // that register as it found it.
          KeepRegs keep{rA0};
          his_ochar_sound(s.arg);
        }
        break;
      }
      case Op::triple: {
        {
          KeepRegs keep{rA0};
          triple_sound(s.arg);
        }
        break;
      }
      case Op::tally: inc_reaction_tally(); break;
      case Op::half_damage: set_half_damage(); break;
      case Op::no_block: set_no_block(); break;
      case Op::dec_hit: dec_my_p_hit(); break;
      case Op::action: me().paction = static_cast<i16>(s.arg); break;
      case Op::fx: create_fx_of(s.arg); break;
      // A quarter of the damage from fighter 13, half from anyone else.
      case Op::damage_by_attacker:
        if (obj(his_object()).ochar == roster::wendo_pello)
          set_quarter_damage();
        else
          set_half_damage();
        break;
      // The bar emptied is the attacker's: as_him makes the call on the opponent's behalf, while
      // the other steps act for the victim.
      case Op::zero_his_turbo: as_him([] { zero_turbo_bar(); }); break;
      case Op::last_hit: me().plasthit = static_cast<i16>(s.arg); break;
      case Op::turn_away:
        // Facing the attacker first gives a known side, so the flip that follows leaves the
        // victim's back to him whichever way he stood before.
        face_opponent();
        flip_multi();
        break;
    }
  }
}

// Zero stands for no variant, the same value that reactions such as r_swept_grounded pass to
// start_with directly.
u32 variant_address(Variant v) {
  switch (v) {
    case Variant::none: return 0;
    case Variant::knockback: return a_air_med_fall;
    case Variant::quiet: return a_air_fall;
    case Variant::big: return a_air_smack_fall;
    case Variant::corner1: return a_air_med_fall_corner;
    case Variant::corner3: return a_air_knockback_corner3;
    case Variant::turbo: return a_air_knockback_turbo;
  }
  return 0;
}

// The marker counts only with the finishing move's own f_death beside it: the take-over leaves
// the saved rA10 as it was, so a stale value alone must not end the round.
bool stage_finisher_marked() { return rA10 == kStageFinisherMarker && f_death.get() == 2; }

u32 hook_address(Hook h) {
  switch (h) {
    case Hook::none: return 0;
    case Hook::corner1: return a_corner_hook_1;
    case Hook::repeat_a: return a_repeat_hit_hook_a;
    case Hook::repeat_b: return a_repeat_hit_hook_b;
    // Decided when the row is started, after its `before` steps, so those steps must leave rA10
    // alone. The explicit address() gives both arms of the conditional a common type.
    case Hook::corner1_unmarked: return stage_finisher_marked() ? 0 : a_corner_hook_1.address();
  }
  return 0;
}

// rA9 := the row's animation (number | ticks << 16), the crouching hit for a short or low victim.
void row_animation(const Recipe& r) {
  u32 n = r.ani;
  if (r.pick == Pick::short7) {
    am_i_short();
    if (rC) n = kAniCrouchHit;
  } else if (r.pick == Pick::low7) {
    // The height comes back in rA1, which is restored at the end of this branch; the comparison
    // therefore has to stay inside it.
    KeepRegs keep{rA1};
    get_my_height();
    // The limit itself still counts as low, and the signed comparison makes a negative height low
    // as well.
    if (static_cast<i32>(rA1) <= kLowFighter) n = kAniCrouchHit;
  }
  // The high word is ticks a frame for a_animate_a9: a rate of 4 gives n | 0x40000.
  rA9 = n | static_cast<u32>(r.rate) << 16;
}

u32 ending_address(const Recipe& r) {
  switch (r.ending) {
    case Ending::exit: return a_reaction_exit;
    case Ending::land_on_back: return a_land_on_my_back;
    // After a crouching hit a human gets the ordinary exit and his controls, while the computer
    // goes to a routine of its own to choose what follows.
    case Ending::duck_hit: return human() ? a_reaction_exit : a_drone_post_duck_hit;
    case Ending::land: return a_reaction_land;
  }
  return a_reaction_exit;
}

// The script of animation `n` from word `word` on.
void script_from(u32 n, u32 word) {
  get_char_ani(n);
  // Script entries are 4 bytes and rA9 is a byte address, so word 1 adds 4 and starts at the
  // second entry.
  rA9 += 4 * word;
}

}  // namespace

// Takes a sixty-fourth off the speed: 0x48000 loses 0x1200 and becomes 0x46E00. The result is a
// magnitude without the sign, so the caller must supply the direction again, as away_x_vel does.
// Below 64 the shift gives zero and the value no longer shrinks.
i32 knockback_friction(i32 v) {
  // Negated as unsigned, because negating the lowest i32 as signed would overflow.
  const u32 m = v < 0 ? 0u - static_cast<u32>(v) : static_cast<u32>(v);
  return static_cast<i32>(m - (m >> 6));
}

// rA6 carries the branch in and out: it is cleared for these three characters and left as it was
// for others. r_flip_kick then passes it to reaction_start.
void boss_branch_filter() {
  const i16 ch = obj(rA8).ochar;
  if (ch == roster::vetra_orrug || ch == roster::wepuru || ch == roster::vorth) rA6 = 0;
}

// Keeps a fighter's second object with him: it gets his speeds and is then matched to his
// animation point. A fighter without one has zero in pslave and nothing happens.
void slave_follow() {
  const u32 slave = me().pslave;
  if (!slave) return;
  KeepRegs keep{rA0, rA8};
  obj(slave).oxvel = obj(rA8).oxvel;
  obj(slave).oyvel = obj(rA8).oyvel;
  // The order matters: rA0 must take the fighter's object before rA8 is overwritten with the
  // slave.
  rA0 = rA8;
  rA8 = slave;
  match_ani_points();
}

void xfer_him_to_a10_r() {
  KeepRegs keep{rA7};
  // Stored in the opponent's process before the take-over, which leaves the saved rA10 alone;
  // r_a10_offset then finds the entry number there when it starts as him.
  proc(his_process()).pa10 = rA10;
  takeover_him(a_r_a10_offset);
}

// Entry rA10 of the prefix before reaction_table: 0 and 1 the prefix's routines, n + 2 slot n.
VZ_ROUTINE(r_a10_offset) {
  // The index counts 4-byte entries from the prefix, so slot 8 is asked for with rA10 = 10 and
  // read 40 bytes in.
  VZ_BEGIN(r_a10_offset);
  // Past the table is an empty entry: the lock-up report names it.
  return Flow::to(
      rA10 < kReactionPrefix + kReactionSlots ? rd32(reaction_prefix.addr() + 4 * rA10) : 0,
      "r_a10_offset");
  VZ_END;
}

// ---- the corner trap ----

VZ_ROUTINE(avoid_corner_trap) {
  // Called by the victim with the hit threshold in rA1. That register is read after
  // am_i_close_to_edge, so the edge test must not change it.
  VZ_BEGIN(avoid_corner_trap);
  {
    KeepRegs keep{rA0, rA7};
    am_i_close_to_edge();
    // Both conditions are needed: the victim near the edge and at least rA1 hits counted. With a
    // threshold of 0 the count no longer matters, and being near the edge is enough.
    if (rC && static_cast<u32>(me().phitcnt) >= rA1) {
      // Only the attacker is sent elsewhere; the victim goes on with his reaction after the
      // return.
      xfer_otherguy(a_push_attacker_away);
    }
  }
  VZ_END;
}

VZ_ROUTINE(corner_hook_0) {
  VZ_BEGIN(corner_hook_0);
  avoid_corner_trap(0);
  VZ_END;
}

VZ_ROUTINE(corner_hook_1) {
  VZ_BEGIN(corner_hook_1);
  avoid_corner_trap(1);
  VZ_END;
}

VZ_ROUTINE(push_attacker_away) {
  // Runs as the attacker. In the air he is knocked onto his back; on the ground he slides off at
  // full speed for ten ticks, then ever slower until he all but stands, with his slave object
  // matched to him before each sleep.
  VZ_BEGIN(push_attacker_away);
  am_i_airborn();
  if (rC) {
    set_flight(0x38000, 0x60000, kKnockGravity);
    VZ_JSRP(a_flight);
    VZ_JUMP(a_land_on_my_back);
  }
  away_x_vel(kPushSpeed);
  // The loop counts down before it tests, so this must not be zero: rA10 would wrap round and the
  // slide would go on practically for ever.
  rA10 = kPushSlideTicks;
  do {
    slave_follow();
    VZ_SLEEP(1);
  } while (--rA10);
  for (;;) {
    slave_follow();
    half_x_vel();
    {
      // The slowed speed is read back from the player's record, stripped of its sign and given to
      // away_x_vel, which sets the direction anew on each pass. The loop ends at the first value
      // under kPushStopBelow, before that value is applied.
      const i32 v = my_x_record().get();
      const u32 m = v < 0 ? 0u - static_cast<u32>(v) : static_cast<u32>(v);
      if (m < kPushStopBelow) break;
      away_x_vel(m);
    }
    VZ_SLEEP(1);
  }
  // The loop is left between a change of speed and the next match, so the slave is lined up once
  // more here.
  slave_follow();
  // rA10 has finished as a counter and now carries the argument of a_wait_for_his_dog, so it must
  // be loaded after the loops.
  rA10 = kSlaveWaitHeight;
  VZ_JSRP(a_wait_for_his_dog);
  VZ_JUMP(a_reaction_exit);
}

// ---- the repeat-hit escape ----

namespace {
// Called from begin_reaction: returns while the tally is under the threshold; else leaves the
// reaction for a stumble, or at the edge pushes the attacker off and blocks.
void repeat_hit(u32 threshold) {
  // The computer escapes at the plain threshold. A human does so only if he holds the stick away;
  // otherwise he must take two more hits, 5 instead of 3 for hook a and 6 instead of 4 for hook b.
  if (human()) {
    is_stick_away();
    if (!rC) threshold += 2;
  }
  // The punch rows count the hit in their `before` steps, so the tally already includes the
  // present one and a threshold of 3 is met on the third.
  if (me().preactn < threshold) return;
  am_i_close_to_edge();
  if (!rC) {
    // With room behind him he stumbles back at 3 px a tick. The jump abandons the reaction, so the
    // lines below belong to the edge case alone.
    rA0 = kEscapeStumble;
    jump(a_stumble_back_vel);
  }
  // The attacker must be sent off first, since the jump to the block does not return.
  takeover_him(a_push_attacker_away);
  jump(a_post_escape_block);
}
}  // namespace

VZ_ROUTINE(repeat_hit_hook_a) {
  VZ_BEGIN(repeat_hit_hook_a);
  // The low punch's row uses this hook and the high punch's row the other, so low punches are
  // escaped one hit sooner.
  repeat_hit(3);
  VZ_END;
}

VZ_ROUTINE(repeat_hit_hook_b) {
  VZ_BEGIN(repeat_hit_hook_b);
  repeat_hit(4);
  VZ_END;
}

// ---- airborne variants ----

VZ_ROUTINE(air_knockback_corner3) {
  VZ_BEGIN(air_knockback_corner3);
  // An airborne victim does not get back to the row's `after` steps, where the smack and the voice
  // are, so the variant makes its own sounds.
  rsnd_med_smack();
  reaction_group_sound();
  avoid_corner_trap(3);
  VZ_JUMP(a_air_fall);
}

VZ_ROUTINE(air_knockback_turbo) {
  VZ_BEGIN(air_knockback_turbo);
  rsnd_med_smack();
  reaction_group_sound();
  me().paction = kActTurboKnock;
  as_him([] { zero_turbo_bar(); });
  avoid_corner_trap(2);
  // A gravity of 0x7000 is a little lighter than the usual 0x8000: the 6 px a tick upwards last
  // about 14 ticks instead of 12.
  set_flight(0x30000, 0x60000, 0x7000);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_land_on_my_back);
}

// ---- the recipe reactions ----

// rA11: the recipe row.
VZ_DECLARE(recipe_reaction);
VZ_ROUTINE(recipe_reaction) {
  VZ_BEGIN(recipe_reaction);
  {
    // The reference lives only in this block, where nothing sleeps. After it row() is asked again
    // each time, as only rA11 is relied on across the sleeps.
    const Recipe& r = row();
    run_steps(r.before);
    // Slot 16, for example, starts with branch 5 for the computer and 0 for a human, while slot 0
    // uses branch 1 for both.
    const u32 branch = r.computer_branch && human() ? 0 : r.branch;
    start_with(variant_address(r.variant), branch, hook_address(r.hook));
  }
  run_steps(row().after);
  // A flight has its own animation from set_flight and comes back from a_flight when it is over,
  // so only the ending is left to do.
  if (row().motion == Motion::flight) {
    set_flight(row().a, row().b, row().g);
    VZ_JSRP(a_flight);
    return Flow::to(ending_address(row()));
  }
  if (row().motion == Motion::away || row().motion == Motion::friction) {
    away_x_vel(static_cast<u32>(row().a));
  }
  if (row().motion == Motion::friction) {
    // Its first frame for 2 ticks, its second for 6, then the slide slows for 10 ticks.
    script_from(row().ani, 0);
    // Each call shows a frame and moves rA9 on to the next, so the two calls must not be separated
    // by anything that changes rA9.
    do_next_a9_frame();
    VZ_SLEEP(2);
    do_next_a9_frame();
    VZ_SLEEP(6);
    rA10 = kFrictionTicks;
    do {
      VZ_SLEEP(1);
      // Ten passes at 63/64 take 4.5 px a tick down to about 3.8; the slide does not die out by
      // itself but is ended by a_stop_me after the loop.
      away_x_vel(static_cast<u32>(knockback_friction(obj(rA8).oxvel)));
    } while (--rA10);
    call(a_stop_me);
    // rA9 has already gone past the second frame, so the script is fetched again from there and
    // the rest played at the row's own rate.
    script_from(row().ani, 1);
    VZ_ANIMATE(row().rate);
    VZ_JUMP(a_reaction_exit);
  }
  if (row().heavy) {
    // For a pose the high word is a frame number counted from 0, so 3 is the fourth frame; in the
    // words given to a_animate_a9 the same place holds ticks.
    pose_a9(row().ani | 3u << 16);
    VZ_SLEEP(3);
  }
  row_animation(row());
  VZ_JSRP(a_animate_a9);
  // Slides last as long as the animation. Rows without stop go to their ending with the speed
  // still set.
  if (row().stop) call(a_stop_me);
  return Flow::to(ending_address(row()));
}

// The index is the place in kRecipes and not the slot: r_hi_kick_cornered is row 1 but serves slot
// 141. rA11 must be loaded before the jump because recipe_reaction knows its row only from there.
// The assert after the list checks the number of rows, not their order.
#define VZ_RECIPE_REACTION(name, index) \
  VZ_ROUTINE(name) {                    \
    VZ_BEGIN(name);                     \
    rA11 = index;                       \
    VZ_JUMP(a_recipe_reaction);         \
  }
VZ_RECIPE_REACTION(r_hi_kick, 0)
VZ_RECIPE_REACTION(r_hi_kick_cornered, 1)
VZ_RECIPE_REACTION(r_lo_kick, 2)
VZ_RECIPE_REACTION(r_hi_punch, 3)
VZ_RECIPE_REACTION(r_lo_punch, 4)
VZ_RECIPE_REACTION(r_duck_punch_hit, 5)
VZ_RECIPE_REACTION(r_duck_kick_hi_hit, 6)
VZ_RECIPE_REACTION(r_duck_kick_lo_hit, 7)
VZ_RECIPE_REACTION(r_knee_hit, 8)
VZ_RECIPE_REACTION(r_elbow_stab, 9)
VZ_RECIPE_REACTION(r_air_strike_hit, 10)
VZ_RECIPE_REACTION(r_roundhouse_hit, 11)
VZ_RECIPE_REACTION(r_knockdown_5, 12)
VZ_RECIPE_REACTION(r_knockdown_6, 13)
VZ_RECIPE_REACTION(r_knockdown_4, 14)
VZ_RECIPE_REACTION(r_knockdown_float, 15)
VZ_RECIPE_REACTION(r_heavy_hit, 16)
VZ_RECIPE_REACTION(r_heavy_stab, 17)
VZ_RECIPE_REACTION(r_heavy_klang, 18)
VZ_RECIPE_REACTION(r_heavy_push, 19)
VZ_RECIPE_REACTION(r_launch_stab, 20)
VZ_RECIPE_REACTION(r_launch, 21)
VZ_RECIPE_REACTION(r_launch_short, 22)
VZ_RECIPE_REACTION(r_launch_far, 23)
VZ_RECIPE_REACTION(r_launch_far_bloody, 24)
VZ_RECIPE_REACTION(r_uppercut_light, 25)
VZ_RECIPE_REACTION(r_uppercut_half, 26)
VZ_RECIPE_REACTION(r_uppercut_plain, 27)
VZ_RECIPE_REACTION(r_launch_turbo, 28)
VZ_RECIPE_REACTION(r_launch_far_high, 29)
VZ_RECIPE_REACTION(r_launch_steep, 30)
VZ_RECIPE_REACTION(r_turned_over, 31)
VZ_RECIPE_REACTION(r_turned_over_high, 32)
#undef VZ_RECIPE_REACTION
static_assert(kRecipeCount == 33);

// ---- the reactions that do not fit a recipe ----

VZ_ROUTINE(r_roundhouse_blood) {
  VZ_BEGIN(r_roundhouse_blood);
  spray_blood(0);
  VZ_JUMP(a_r_roundhouse_hit);
}

// Swept off the feet: down at 5 ticks a frame, the ground hit, the lying frames, the sweep's
// get-up.
VZ_DECLARE(swept_fall);
VZ_ROUTINE(r_swept) {
  VZ_BEGIN(r_swept);
  start_with(a_air_med_fall, 1, 0);
  rsnd_body_hit();
  group_sound_of(kVoiceSwept);
  VZ_JUMP(a_swept_fall);
}

VZ_ROUTINE(r_swept_grounded) {
  VZ_BEGIN(r_swept_grounded);
  // No airborne variant is given here: a victim off the ground is put down by ground_player below
  // and then falls like a standing one.
  start_with(0, 1, 0);
  rsnd_body_hit();
  group_sound_of(kVoiceFall);
  ground_player();
  VZ_JUMP(a_swept_fall);
}

VZ_ROUTINE(swept_fall) {
  VZ_BEGIN(swept_fall);
  // Loads the script into rA9 for the animation that follows. The fall plays up to the ground hit,
  // and find_ani_part2 then moves on to the lying frames.
  get_char_ani(kAniSwept);
  VZ_ANIMATE(5);
  shake_n_sound();
  find_ani_part2(kAniSwept);
  // Shared by both branches: 4 ticks a frame for the lying part, whoever controls the victim.
  rA0 = 4;
  if (human()) {
    VZ_JSRP(a_mframew);
  } else {
    // The computer plays the same frames through its own routine and then makes three more
    // a_d_beware passes before getting up; a human goes straight to the get-up.
    VZ_JSRP(a_d_beware_mframew);
    rA10 = 3;
    do {
      VZ_JSRP(a_d_beware);
    } while (--rA10);
  }
  VZ_JUMP(a_getup_reaction_exit_2);
}

// The flip kick and the last blow: flown back onto the floor, lying a while, up again.
VZ_DECLARE(last_noogy_fall);
VZ_ROUTINE(r_flip_kick) {
  VZ_BEGIN(r_flip_kick);
  rsnd_med_smack();
  // Must come before start_with, which takes its answer from rA6 as the branch.
  boss_branch_filter(8);
  start_with(a_air_med_fall, rA6, 0);
  set_half_damage();
  me().paction = kActFalling;
  VZ_JUMP(a_last_noogy_fall);
}

VZ_ROUTINE(r_last_noogy) {
  // Besides slot 70, the last punch of a grab sends the held victim here, which takes him out of
  // his suspended wait and throws him off.
  VZ_BEGIN(r_last_noogy);
  rsnd_med_smack();
  start_with(a_air_med_fall, 1, 0);
  VZ_JUMP(a_last_noogy_fall);
}

VZ_ROUTINE(last_noogy_fall) {
  VZ_BEGIN(last_noogy_fall);
  group_sound_of(kVoiceFall);
  spray_blood(2);
  // 3 px a tick away and 8 upwards: at this gravity he rises for 16 ticks.
  set_flight(0x30000, 0x80000, kKnockGravity);
  VZ_JSRP(a_flight);
  shake_n_sound();
  find_ani_part2(kAniKnockdown);
  // A human lies through the second part at 5 ticks a frame and 4 ticks more. The computer plays
  // it at 3 and spends its extra time in the a_d_beware passes.
  if (human()) {
    VZ_ANIMATE(5);
    VZ_SLEEP(4);
  } else {
    rA0 = 3;
    VZ_JSRP(a_d_beware_mframew);
    rA10 = 3;
    do {
      VZ_JSRP(a_d_beware);
    } while (--rA10);
  }
  VZ_JUMP(a_getup_reaction_exit);
}

// Sent reeling far: the stagger's pose sliding back fast, then the stumble.
VZ_ROUTINE(r_stagger_far) {
  VZ_BEGIN(r_stagger_far);
  group_sound_of(kVoicePain);
  triple_sound(snd::kP2Picks);
  spray_blood(1);
  // Voice, sound and blood come before this call, so a victim caught in the air has them too; the
  // slide and the stumble are for one on the ground.
  start_with(a_air_fall, 1, 0);
  pose_a9(kAniStagger);
  away_x_vel(0x60000);
  // At 6 px a tick this carries him about 48 px before the stumble goes on at 4.
  VZ_SLEEP(8);
  return stumble_back_vel(0x40000);
}

// A smash: staggered, and stunned a while when the attacker is the computer.
VZ_ROUTINE(r_smash_stun) {
  VZ_BEGIN(r_smash_stun);
  // The airborne variant is a full reaction with its own blood, shake and voice, so the effects
  // below wait until after the call and are not doubled.
  start_with(a_r_smash_down, 1, a_corner_hook_1);
  his_ochar_sound(2);
  group_sound_of(kVoiceDeath);
  shake(0xA000A);
  spray_blood(4);
  spray_blood(1);
  away_x_vel(0x30000);
  VZ_ANIMATE_A9(kAniStagger | 4u << 16);
  call(a_stop_me);
  // The test is on the attacker's process: only a computer attacker leaves the victim stunned, for
  // sixteen frames of 5 ticks, 80 ticks in all.
  if (!(fighter(his_process()).pflags & kFlagHuman)) {
    me().paction = kActStunned;
    get_char_ani(kAniStunned);
    VZ_ANIMATE_A0_FRAMES(16, 5);
  }
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(r_smash_down) {
  VZ_BEGIN(r_smash_down);
  spray_blood(4);
  spray_blood(1);
  start_with(0, 1, a_corner_hook_1);
  group_sound_of(kVoicePain);
  rsnd_big_smack();
  shake(0xA000A);
  set_flight(0x80000, 0x80000, kKnockGravity);
  VZ_JSRP(a_flight);
  shake_n_sound();
  VZ_SHAKE_ON_MY_BACK(3, 1);
  VZ_SLEEP(4);
  // Comes back only for a fighter who may rise, so the get-up below is not played by one who lost
  // the round.
  check_stay_down();
  check_winner_status();
  VZ_ANIMATE_A9(kAniGetup | 4u << 16);
  VZ_JUMP(a_reaction_exit);
}

VZ_ROUTINE(r_smash_down_slow) {
  VZ_BEGIN(r_smash_down_slow);
  start_with(0, 1, 0);
  spray_blood(4);
  spray_blood(1);
  group_sound_of(kVoicePain);
  rsnd_big_smack();
  shake(0xA000A);
  set_flight(0x60000, 0x60000, kKnockGravity);
  VZ_JSRP(a_flight);
  shake_n_sound();
  // The lying frames take 6 ticks each, twice as long as in r_smash_down, and the get-up is left
  // to the common exit instead of being played here.
  VZ_SHAKE_ON_MY_BACK(6, 1);
  VZ_SLEEP(4);
  VZ_JUMP(a_getup_reaction_exit);
}

// ---- the uppercut ----

namespace {
// rA0 := the arena-change row of the arena the uppercut lands in; rC = 1 when it may change.
void arena_change_test() {
  // Cleared first, so that each early return below answers no; rC is set only once a row has been
  // found.
  rC = 0;
  if (gstate.get() == kStateAttract) return;
  if (player(rA8 == p1_obj.get() ? 0 : 1).bar.get() <= 0) return;
  for (u16 id : kNoArenaChangeIds) {
    {
      // The search may change rA13, which me() depends on, so it is put back before the result is
      // looked at.
      KeepRegs keep{rA13};
      existp(id, 0xFFFF);
    }
    if (!rZ) return;
  }
  // An arena without a row yields null, and the answer stays no.
  if (const ArenaChangeRow* row = arena_change_row(curback.get())) {
    // The row number is counted from arena 6's row, which is therefore 0. Both pointers must come
    // from the same table for the subtraction to mean anything.
    rA0 = static_cast<u32>(row - arena_change_row(6));
    rC = 1;
  }
}

}  // namespace

VZ_ROUTINE(r_uppercut) {
  VZ_BEGIN(r_uppercut);
  // With the arena, the blood setting and the winner status all right, the finisher takes over
  // before anything of the ordinary uppercut has happened.
  if (curback.get() == kFinisherArena && !f_no_blood.get() && winner_status.get() == 3)
    VZ_JUMP(a_stage_finisher);
  // A marked victim gets no corner hook, so his attacker is not pushed away ahead of the finisher.
  start_with(0, 4, stage_finisher_marked() ? 0 : a_corner_hook_1.address());
  spray_blood(1);
  shake(kGroundShake);
  rsnd_big_smack();
  // Asked again after the start and the effects, so rA10 and f_death must come through them
  // unchanged for the finisher to follow.
  if (stage_finisher_marked()) VZ_JUMP(a_stage_finisher);
  VZ_JUMP(a_uppercut_flies);
}

VZ_ROUTINE(uppercut_flies) {
  VZ_BEGIN(uppercut_flies);
  group_sound_of(kVoicePain);
  // The answer is in rC and the row in rA0, so the jump must follow at once. On an arena change
  // the flight below is skipped, but the voice has already been heard.
  arena_change_test();
  if (rC) VZ_JUMP(a_arena_change);
  create_fx_of(kFxUppercut);
  // 12 px a tick upwards against 0x6000 lasts 32 ticks, a rise of roughly 190 px. Slot 21's row
  // uses the same three numbers.
  set_flight(0x20000, 0xC0000, 0x6000);
  VZ_JSRP(a_flight);
  VZ_JUMP(a_reaction_land);
}

// ---- the slots ----

u32 hit_reaction_slot(u32 n) {
  // Slots that share a case label behave alike: 98 plays the row labelled 96, and 28 and 42 are
  // the same stagger. A new reaction needs its case here as well as its routine.
  switch (n) {
    case 0: return a_r_hi_kick;
    case 141: return a_r_hi_kick_cornered;
    case 1: return a_r_lo_kick;
    case 2: return a_r_hi_punch;
    case 3: return a_r_lo_punch;
    case 4: return a_r_swept;
    case 51: return a_r_swept_grounded;
    case 5: return a_r_duck_punch_hit;
    case 6: return a_r_duck_kick_hi_hit;
    case 7: return a_r_duck_kick_lo_hit;
    case 8: return a_r_uppercut;
    case 9: return a_r_knee_hit;
    case 76: return a_r_elbow_stab;
    case 11: return a_r_air_strike_hit;
    case 10: return a_r_flip_kick;
    case 70: return a_r_last_noogy;
    // Goes through the blood routine and not straight to row 11, which would leave out the first
    // spray.
    case 12: return a_r_roundhouse_blood;
    case 29: return a_r_knockdown_5;
    case 105: return a_r_knockdown_6;
    case 41: return a_r_knockdown_4;
    case 26: return a_r_knockdown_float;
    case 28:
    case 42: return a_r_stagger_far;
    case 16: return a_r_heavy_hit;
    case 15: return a_r_heavy_stab;
    case 22: return a_r_heavy_klang;
    case 17: return a_r_heavy_push;
    case 14: return a_r_launch_stab;
    case 18: return a_r_launch;
    case 19: return a_r_launch_short;
    case 20: return a_r_launch_far;
    case 96:
    case 98: return a_r_launch_far_bloody;
    case 99: return a_r_smash_stun;
    case 97: return a_r_smash_down;
    case 101: return a_r_smash_down_slow;
    case 21: return a_r_uppercut_light;
    case 23: return a_r_uppercut_half;
    case 71:
    case 72: return a_r_uppercut_plain;
    case 61: return a_r_launch_turbo;
    case 36: return a_r_launch_far_high;
    case 43: return a_r_launch_steep;
    case 80: return a_r_turned_over;
    case 62: return a_r_turned_over_high;
    // Zero tells the caller that no reaction for this slot is defined here.
    default: return 0;
  }
}

}  // namespace vz
