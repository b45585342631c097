// The move rows laid out in game memory from their content, the handler tables by switch and
// character and the list handlers (the custom handlers are in custom_handlers*.cpp).
#include "content/move_content.h"
#include "game/fighters/control.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/specials/conditions.h"
#include "game/specials/move_lists.h"
#include "game/specials/moves.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace mc = content::moves;

constexpr u32 kListBytes = mc::laid_bytes(mc::kRows);
// List addresses by release, switch code and character id.
constexpr u32 kListSlots = 2 * kSwitchCodes * kCharacters;
u32 list_slot(bool release, u32 code, u32 ch) {
  return (release ? kSwitchCodes * kCharacters : 0) + code * kCharacters + ch;
}

u32 resolve(const mc::Row& r, int row, const char* field, const std::string& name) {
  const u32 a = code_address_named(name);
  if (!a)
    fatal_stop("move rows: " + mc::where(r, row) + ": " + field + ": no routine '" + name + "'");
  return a;
}

}  // namespace

extern const GameArray<u32, kListSlots> move_list_table;

// The rows, every list ended by a zero word; each list's place goes into move_list_table. A row
// the content check would refuse, or a name that resolves to no routine, stops the program:
// nothing runs on half-built lists.
const GameArray<u8, kListBytes> move_row_lists{
    "move_row_lists", [](u32 base) {
      std::vector<mc::List> lists;
      if (std::string problem = mc::lists_of(mc::kRows, lists); !problem.empty())
        fatal_stop("move rows: " + problem);
      u32 at = base;
      for (const mc::List& l : lists) {
        const bool release = l.sw.front() == '^';
        const u32 code = static_cast<u32>(mc::switch_code(release ? l.sw.substr(1) : l.sw));
        for (u32 ch = 0; ch < kCharacters; ++ch) {
          if (l.fighter != mc::kAllFighters && static_cast<u32>(l.fighter) != ch) continue;
          // A fighter's own list comes before the one every fighter shares.
          const u32 slot = move_list_table.addr_of(list_slot(release, code, ch));
          if (l.fighter == mc::kAllFighters && rd32(slot)) continue;
          wr32(slot, at);
        }
        for (size_t i = 0; i < l.rows; ++i) {
          const mc::Row& r = mc::kRows[l.first + i];
          mc::Laid laid;
          mc::lay_row(r, laid);
          wr32(at + kRowP1Mask, laid.mask1);
          wr32(at + kRowP2Mask, laid.mask2);
          wr16(at + kRowType, laid.type);
          wr32(at + kRowCondition,
               laid.cond.empty() ? 0 : resolve(r, static_cast<int>(i), "condition", laid.cond));
          wr32(at + kRowAction, resolve(r, static_cast<int>(i), "action", laid.action));
          wr16(at + kRowWindow, laid.window);
          for (u32 k = 0; k < kSequenceMax; ++k) {
            wr16(at + kRowSeqA + 2 * k, static_cast<u16>(laid.a[k]));
            wr16(at + kRowSeqB + 2 * k, static_cast<u16>(laid.b[k]));
          }
          at += kRowSize;
        }
        wr32(at, 0);
        at += 4;
      }
      for (const mc::SharedList& s : mc::kSharedLists) {
        const u32 code = static_cast<u32>(mc::switch_code(s.sw)),
                  owner = static_cast<u32>(mc::switch_code(s.owner_sw));
        wr32(move_list_table.addr_of(list_slot(false, code, static_cast<u32>(s.fighter))),
             rd32(move_list_table.addr_of(list_slot(false, owner, static_cast<u32>(s.owner)))));
      }
    }};
const GameArray<u32, kListSlots> move_list_table{"move_list_table"};

const GameSym& move_lists() { return move_row_lists; }

u32 move_list(u32 ch, u32 code, bool release) {
  if (ch >= kCharacters || code >= kSwitchCodes) return 0;
  return move_list_table.get(list_slot(release, code, ch));
}

// ---- handlers ----

// A list handler: the fighter's list for the switch in rA0.
VZ_ROUTINE(press_list_handler) {
  VZ_BEGIN(press_list_handler);
  rA14 = move_list(static_cast<u16>(obj(rA8).ochar), rA0, false);
  if (!rA14) VZ_SUCIDE;
  VZ_JUMP(a_scan_move_rows);
}

VZ_ROUTINE(release_list_handler) {
  VZ_BEGIN(release_list_handler);
  rA14 = move_list(static_cast<u16>(obj(rA8).ochar), rA0, true);
  if (!rA14) VZ_SUCIDE;
  VZ_JUMP(a_scan_move_rows);
}

namespace {
// The handler of fighter `ch` for switch `code`: his custom one, else the list handler when he
// has a list, else 0.
u32 handler_of(u32 ch, u32 code, bool release) {
  if (const u32 custom = custom_handler(ch, code, release)) return custom;
  if (!move_list(ch, code, release)) return 0;
  return release ? a_release_list_handler.address() : a_press_list_handler.address();
}
}  // namespace

// By switch code, a table of 37 handlers; the releases of the stick share one empty table.
const GameArray<u32, kSwitchCodes * kCharacters> close_handlers{
    "close_handlers", [](u32 a) {
      for (u32 code = 0; code < kSwitchCodes; ++code)
        for (u32 ch = 0; ch < kCharacters; ++ch)
          wr32(a + 4 * (code * kCharacters + ch), handler_of(ch, code, false));
    }};
const GameArray<u32, kUp * kCharacters> open_handlers{"open_handlers", [](u32 a) {
                                                        for (u32 code = 0; code < kUp; ++code)
                                                          for (u32 ch = 0; ch < kCharacters; ++ch)
                                                            wr32(a + 4 * (code * kCharacters + ch),
                                                                 handler_of(ch, code, true));
                                                      }};
const GameArray<u32, kCharacters> no_stick_release{"no_stick_release"};

const GameArray<u32, kSwitchCodes> switch_close_jumps{
    "switch_close_jumps", [](u32 a) {
      for (u32 code = 0; code < kSwitchCodes; ++code)
        wr32(a + 4 * code, close_handlers.addr_of(code * kCharacters));
    }};
const GameArray<u32, kSwitchCodes> switch_open_jumps{
    "switch_open_jumps", [](u32 a) {
      for (u32 code = 0; code < kSwitchCodes; ++code)
        wr32(a + 4 * code,
             code < kUp ? open_handlers.addr_of(code * kCharacters) : no_stick_release.addr());
    }};

}  // namespace vz
