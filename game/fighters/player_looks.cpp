// How a fighter stands and looks: grounding, graphics bank, shadow, walking speeds and the
// palette rules (normal, alternate against his own double, swapped, frozen).
#include <string>

#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr i16 kShapeShifter = 12;
constexpr i16 kPaletteSwapped = 0x20;

// The object's character as a table index; an id no table has stops the game, naming the table.
u32 char_of(u32 object, const char* table) {
  const i16 ch = obj(object).ochar;
  if (ch < 0 || static_cast<u32>(ch) >= kCharacters)
    fatal_stop(std::string(table) + ": no character " + std::to_string(ch));
  return static_cast<u32>(ch);
}

FighterData& me() { return fighter(rA13); }

// The walk word of the object's character: ticks a frame, x speed signed for the facing.
void walk_info(const GameArray<u32, kCharacters>& table, bool backward) {
  const u32 word = table.get(char_of(rA8, table.name()));
  i32 speed = static_cast<i32>(word >> 16) << 4;
  if (backward) speed = -speed;
  const bool flipped = (obj(rA8).oflags & kFlipX) != 0;
  if (flipped) speed = -speed;
  rA0 = word & 0xFFFF;
  rA1 = static_cast<u32>(speed);
  rA2 = backward ? 2 : 1;
  rZ = flipped ? 0 : 1;
}

// Whether the object in rA8 should wear its normal palette rather than the alternate one.
bool nice_pal() {
  const bool one = rA8 == p1_obj.get();
  const i16 mine = (one ? p1_char : p2_char).get(), other = (one ? p2_char : p1_char).get();
  if (other == kShapeShifter) return !(mine == kShapeShifter && !one);
  if (mine == kShapeShifter) {
    // The shape-shifter in another's form wears the alternate palette against that fighter.
    const i16 now = obj(rA8).ochar;
    return now == kShapeShifter || now != other;
  }
  return mine != other || one;
}

void wear(bool normal) {
  DispObj& o = obj(rA8);
  if (normal)
    o.oflags2 &= ~kPal2;
  else
    o.oflags2 |= kPal2;
  const GameArray<u32, kCharacters>& table = normal ? character_palettes_1 : character_palettes_2;
  swpal(table.get(char_of(rA8, table.name())));
  me().pflags = static_cast<i16>(me().pflags & ~kPaletteSwapped);
}

// The fighter-select screen shows every fighter in its stance palette.
void stance_palette() {
  KeepRegs keep{rA0};
  rA0 = static_cast<u32>(
      static_cast<u16>(stance_pal_table.get(char_of(rA8, stance_pal_table.name()))));
  swpal();
}

}  // namespace

VZ_ROUTINE(ground_ochar) {
  VZ_BEGIN(ground_ochar);
  set_obj_y(obj(rA8),
            ground_y.get() - ochar_ground_offsets.get(char_of(rA8, "ochar_ground_offsets")));
  VZ_END;
}

VZ_ROUTINE(ochar_bank_bit) {
  VZ_BEGIN(ochar_bank_bit);
  if (char_of(rA8, "ochar_bank_bit") <= 10)
    obj(rA8).oflags2 &= ~kBankBit;
  else
    obj(rA8).oflags2 |= kBankBit;
  VZ_END;
}

VZ_ROUTINE(stuff_shad_adj) {
  VZ_BEGIN(stuff_shad_adj);
  if (rA0 >= kCharacters)
    fatal_stop("ochar_shadow_adjusts: no character " + std::to_string(static_cast<i32>(rA0)));
  wr16(rA1, static_cast<u16>(ochar_shadow_adjusts.get(rA0)));
  VZ_END;
}

VZ_ROUTINE(get_walk_info_f) {
  VZ_BEGIN(get_walk_info_f);
  walk_info(ochar_walk_forward, false);
  VZ_END;
}

VZ_ROUTINE(get_walk_info_b) {
  VZ_BEGIN(get_walk_info_b);
  walk_info(ochar_walk_backward, true);
  VZ_END;
}

VZ_ROUTINE(q_nice_pal) {
  VZ_BEGIN(q_nice_pal);
  rC = nice_pal() ? 1 : 0;
  VZ_END;
}

VZ_ROUTINE(get_player_palette) {
  VZ_BEGIN(get_player_palette);
  if (f_inchoose.get()) {
    stance_palette();
  } else {
    KeepRegs keep{rA0};
    swpal(rd32(rA0 + 4 * char_of(rA8, "get_player_palette")));
  }
  VZ_END;
}

VZ_ROUTINE(player_swpal) {
  VZ_BEGIN(player_swpal);
  swpal();
  me().pflags = static_cast<i16>(me().pflags | kPaletteSwapped);
  VZ_END;
}

VZ_ROUTINE(player_normpal) {
  VZ_BEGIN(player_normpal);
  if (f_inchoose.get()) {
    stance_palette();
  } else if (me().pflags & kPaletteSwapped) {
    wear(nice_pal());
  }
  VZ_END;
}

VZ_ROUTINE(player_ugly_pal) {
  VZ_BEGIN(player_ugly_pal);
  wear(false);
  VZ_END;
}

VZ_ROUTINE(player_froze_pal) {
  VZ_BEGIN(player_froze_pal);
  player_swpal(static_cast<u32>(static_cast<u16>(ochar_froze_pals.get(char_of(rA8, "ochar_froze_pals")))));
  VZ_END;
}

}  // namespace vz
