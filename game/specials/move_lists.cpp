// The bare sequences laid out in game memory, the rocket count, and the tests the custom handlers
// share.
#include "game/specials/move_lists.h"

#include "content/move_content.h"
#include "game/fighters/control.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {
namespace mc = content::moves;
constexpr u32 kBareCount = static_cast<u32>(std::size(mc::kBareSequences));
}  // namespace

// The bare sequences back to back. One the content refuses stops the program: nothing runs on
// half-built sequences.
const GameArray<u8, kBareCount * kBareSequenceSize> bare_sequences{
    "bare_sequences", [](u32 base) {
      for (u32 i = 0; i < kBareCount; ++i) {
        const mc::BareSequence& b = mc::kBareSequences[i];
        mc::Laid laid;
        if (std::string p = mc::lay_sequence(b.window, b.seq, laid); !p.empty())
          fatal_stop("bare sequence '" + std::string(b.name) + "': " + p);
        // Each sequence takes 26 bytes: the window word at 0, A's six words from 2, B's six from
        // 14. Sequence 2 thus starts at base + 52.
        const u32 at = base + i * kBareSequenceSize;
        wr16(at, laid.window);
        for (u32 k = 0; k < kSequenceMax; ++k) {
          wr16(at + 2 + 2 * k, static_cast<u16>(laid.a[k]));
          wr16(at + 2 + 2 * kSequenceMax + 2 * k, static_cast<u16>(laid.b[k]));
        }
      }
    }};

u32 bare_sequence(int index) {
  // The cast is reached only for a non-negative index, so -1 can't wrap into a huge offset.
  if (index < 0 || static_cast<u32>(index) >= kBareCount) return 0;
  return bare_sequences.addr() + static_cast<u32>(index) * kBareSequenceSize;
}

// Bare names are tried first, so a name found in both tables gives the bare sequence.
u32 bare_sequence_named(std::string_view name) {
  if (const int i = mc::bare_index(name); i >= 0) return bare_sequence(i);
  for (const mc::RowSequence& r : mc::kRowSequences) {
    if (r.name != name) continue;
    std::string_view sw = r.sw;
    // A leading '^' marks a release list and has to come off before the switch code is looked up.
    const bool release = sw.front() == '^';
    if (release) sw.remove_prefix(1);
    const u32 list =
        move_list(static_cast<u32>(r.fighter), static_cast<u32>(mc::switch_code(sw)), release);
    // A row from its window on has the layout of a bare sequence, so row 1 gives list + 44 + 18
    // and callers can treat both alike.
    return list ? list + static_cast<u32>(r.row) * kRowSize + kRowWindow : 0;
  }
  return 0;
}

void how_many_rockets() {
  // Id bits outside the mask are dropped here; otherwise they could never equal the masked ids
  // below. With rA0 0x705 and mask 0xFFF0, ids 0x700 to 0x70F count.
  const u32 mask = rA1, id = sext16(static_cast<u16>(rA0)) & mask;
  u32 n = 0;
  for (u32 p = active.get(); p; p = proc(p).plink)
    if ((sext16(static_cast<u16>(proc(p).procid)) & mask) == id) ++n;
  rA0 = n;
}

// Codes index the bit table unchecked, so they must be valid switch codes; an empty list gives 0.
u32 buttons1(std::initializer_list<u32> codes) {
  u32 m = 0;
  for (u32 c : codes) m |= mc::kButtonBit1[c];
  return m;
}
u32 buttons2(std::initializer_list<u32> codes) {
  u32 m = 0;
  for (u32 c : codes) m |= mc::kButtonBit2[c];
  return m;
}

// Overwrites rA0, rA1 and rA11, and needs rA13 to be the switch process.
bool bare_matches(int index, std::initializer_list<u32> codes) {
  rA0 = buttons1(codes);
  rA1 = buttons2(codes);
  rA11 = bare_sequence(index);
  if (!rA11) fatal_stop("custom handler: no bare sequence " + std::to_string(index));
  stick_look_lr(MatchIn::kSwitchProcess);
  return rC != 0;
}

u32 ticks_since(const GameArray<i16, 2>& stamp) { return ticks_since_stamp(stamp.addr()); }

u32 fighter_x_dist() {
  // The answer travels back in rC; zeroed first, it reads 0 when the player has no control
  // process, which callers can't tell from a real distance of 0.
  rC = 0;
  as_fighter([] {
    get_x_dist();
    rC = rA3;
  });
  return rC;
}
u32 fighter_y_dist() {
  rC = 0;
  as_fighter([] {
    get_y_dist();
    rC = rA3;
  });
  return rC;
}
i32 fighter_height() {
  rC = 0;
  as_fighter([] {
    distance_from_ground();
    rC = rA0;
  });
  return static_cast<i32>(rC);
}
i16 opponent_action() {
  rC = 0;
  as_fighter([] {
    get_his_action();
    rC = rA1;
  });
  return static_cast<i16>(rC);
}
bool opponent_is_boss() {
  return as_fighter([] { call(a_q_is_he_a_boss); });
}
bool opponent_airborne() {
  return as_fighter([] { is_he_airborn(); });
}
u32 opponent_hits() {
  const u32 him = pdata<SwitchData>(rA13).popp_proc;
  return him ? fighter(him).phitcnt : 0;
}
bool fighter_grisked() { return rA8 && l_norb_flash.get(stamp_index(rA8)) != 0; }

// Any rA8 other than player 1's object counts as player 2; the full 16-bit id must match.
bool no_process_of_side(u32 p1, u32 p2) {
  existp(rA8 == p1_obj.get() ? p1 : p2, 0xFFFF);
  return rZ;
}

bool holds_exactly(std::initializer_list<u32> codes) {
  rA0 = buttons1(codes);
  rA1 = buttons2(codes);
  q_buttons_exactly();
  return rC != 0;
}

// The gate takes the action from rA7, so it is set first; the caller must return the Flow.
Flow start_move(const CodePoint& action, u32 type) {
  rA7 = action.address();
  return gate_of_type(type);
}

}  // namespace vz
