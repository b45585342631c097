// The move lists checked against the tables they were written from: each fighter's handlers,
// list lengths and rows by type, the totals, the dispatcher rows reached through recognition
// and who uses each special-move condition, all read back from game memory. Then the custom
// handlers, each group on a table of cases, on two fighters set up by hand.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "content/move_content.h"
#include "game/data/vars.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/switches.h"
#include "game/specials/conditions.h"
#include "game/specials/move_lists.h"
#include "game/specials/moves.h"
#include "host/machine/regs.h"
#include "tests/game/specials/two_fighters.h"

namespace vz {
namespace {
namespace move_lists_test {

namespace mc = content::moves;

// Each fighter: presses | releases (a number is the list's length, a star a custom handler) |
// rows by type reachable from his list handlers. The release of run is every fighter's mercy.
constexpr const char* kPerFighter =
    R"(0 | BL*, HK 3, HP 2, LK 3, LP 1 | HP 1, LK*, LP 1 | 0:6, 2:2, 4:1, 6:1, 7:1
1 | BL*, HK*, HP 2, LK 1, LP*, RN 2 | LP 2 | 0:1, 2:3, 4:1, 6:1, 7:1
2 | BL*, HK 1, HP 2, LK 3, LP 2 | BL 1, LK*, LP 1 | 0:5, 2:2, 4:1, 6:1, 7:1
3 | BL 2, D 2, HK 2, HP 1, LK 1, LP 2 | HP 1 | 0:6, 2:2, 4:1, 6:1, 7:1
4 | BL*, HK 2, HP*, LK*, LP*, RN 2, U 2 | - | 0:1, 2:2, 4:1, 6:1, 7:1
5 | BL 3, HK 1, HP 4, LK 2, LP 4 | - | 0:8, 2:2, 4:1, 6:2, 7:1
6 | BL 1, HK*, HP 3, LK*, LP 3, U 2 | - | 0:4, 2:2, 4:1, 6:1, 7:1
7 | BL 2, D 1, HK 1, HP*, LK*, LP*, U 2 | - | 0:1, 2:2, 4:1, 6:1, 7:1
8 | BL*, D 2, HK*, HP 2, LK 1, LP*, RN 2 | - | 0:2, 2:2, 4:1, 6:1, 7:1
9 | BL 2, D 1, HK*, HP 2, LK 1, LP*, RN 1, U* | - | 0:2, 2:2, 4:1, 6:1, 7:1
10 | BL 1, HK 2, HP 1, LK 2, LP*, RN 1, U 1 | HP 1 | 0:3, 1:1, 2:2, 5:1, 6:1, 7:1
11 | BL 1, HK 2, HP 2, LP 2, U 1 | HK 1 | 0:4, 2:2, 4:1, 6:1, 7:1
12 | BL*, D*, HK 8, HP 5, LK 7, LP*, RN 5, U 3 | HP 2, LP* | 0:28, 4:1, 7:1
13 | BL 1, D 1, HK 2, HP 1, LK 2, LP 1, U 1 | LK 2 | 0:5, 1:1, 2:2, 4:1, 6:1, 7:1
14 | BL*, D 1, HK 2, LK 2, LP 1, RN 1, U 1 | - | 0:3, 1:1, 2:2, 6:1, 7:1
15 | HK 2, HP 3, LK 1, LP 2, RN 2 | - | 0:3, 1:2, 2:2, 4:1, 6:1, 7:1
16 | HK 3, HP 2, LK 4, LP 3, RN 1 | - | 0:7, 2:3, 4:1, 6:1, 7:1
17 | HK 2, HP 2, LK 2, LP 2 | HP 1 | 0:3, 1:1, 2:2, 4:1, 6:1, 7:1
18 | BL 1, HK 3, HP 3, LP 3 | - | 0:2, 1:3, 2:2, 4:1, 6:1, 7:1
19 | BL 3, HK 4, HP 3, LK 3, LP 3 | - | 0:11, 2:2, 4:1, 6:1, 7:1
20 | BL 1, HK 2, HP 3, LK 2, LP 1 | - | 0:3, 1:1, 2:2, 4:1, 6:1, 7:1
21 | BL 1, HK 1, HP 3, LK 2, LP 2, U 1 | - | 0:8, 6:1, 7:1
22 | BL 1, HK 3, HP 1, LP 3, RN 2 | - | 0:2, 1:2, 2:3, 4:1, 6:1, 7:1
23 | BL 1, HK 2, HP 2, LP 2, RN 1, U* | - | 0:3, 2:2, 4:1, 6:1, 7:1
24 | HK*, HP*, LK*, LP*, U* | - | -
25 | HK*, HP*, LK*, LP* | - | -
26 | BL 1, HK 1, HP 4, LP 2 | - | 0:3, 2:2, 4:1, 6:1, 7:1
27 | - | - | -
28 | HK 3, HP 1, L*, LP*, R*, U* | HP*, LK 1 | 0:1, 2:1, 4:1, 6:1, 7:1
29 | BL 1, HK 2, HP*, LP* | HP 2 | 0:2, 4:1, 6:1, 7:1
30 | HK*, HP*, LK*, LP*, U* | - | -
31 | HK 4, HP*, LK*, LP* | - | 0:2, 4:1, 7:1
32 | HK*, HP*, LK*, LP* | - | -
33 | HK*, HP 1, L 1, LK 1, LP 1, R 1, U* | LP 1 | 0:3, 1:2, 2:1
34 | BL*, HK 2, LK 3, LP 1 | LK*, LP 1 | 0:3, 1:1, 2:1, 6:1, 7:1
35 | HK 2, HP 1, L*, LP*, R*, U* | - | 0:1, 2:1, 7:1
36 | HP 1, L*, LK 1, LP 1, R*, U 1 | BL 1 | 0:3, 2:1, 7:1)";

// Dispatcher row: fighter and switch of every start through recognition.
constexpr const char* kUsage =
    R"(do_stationary: 0: 9 RN; 1: 6 HP; 2: 3 HP; 3: none; 4: 3 HK; 5: 0 LP; 6: 2 LP; 7: 2 release LK; 8: 14 RN; 9: 1 BL, 1 LP; 10: 0 HP; 11: 5 HP; 12: 30 HP; 13: 29 HP; 14: none; 15: 26 HP; 16: none; 17: none; 18: none; 19: none; 20: none; 21: none; 22: 25 HP, 30 HP, 32 HP; 23: none; 24: 0 LK, 1 LK, 2 LK, 3 LP, 4 HK, 5 HP, 6 U, 7 HK, 8 HP, 9 HP, 10 LK, 11 HK, 12 LK, 13 HK, 14 HK, 15 HK, 16 HK, 17 HP, 18 HP, 19 LK, 20 HP, 21 HK, 22 RN, 23 LP, 26 HP, 28 HK, 29 HK, 31 HK, 33 HK, 34 LK, 35 HK, 36 LK; 25: 15 HP; 26: 16 HK; 27: 19 HK; 28: 20 HK; 29: 28 release HP; 30: 29 LP; 31: 30 LP, 32 LP; 32: 30 HK, 32 HK; 33: none; 34: 30 LK, 32 LK; 35: 32 HP; 36: 34 LP; 37: 33 LK; 38: 34 release LK; 39: 25 HP; 40: 36 HP; 41: 29 BL
do_body_propell: 0: 0 release LK; 1: 1 HK; 2: 3 LK; 3: 2 HK; 4: 4 LP; 5: 6 HK; 6: 9 U; 7: 9 HK, 33 HK; 8: 7 LK, 14 LK; 9: 8 BL; 10: 8 BL; 11: none; 12: 1 HP, 15 HP; 13: 13 release LK; 14: 13 HK; 15: 11 U; 16: 4 LP; 17: 5 HK; 18: 5 LP; 19: 10 LK; 20: 11 HK; 21: 19 BL, 19 LK, 19 LP, 21 BL, 21 LK, 21 LP; 22: 18 HP, 22 HP; 23: 19 LK; 24: 16 LK; 25: 17 LK; 26: 17 HK; 27: 20 HP; 28: 0 HK; 29: 28 L, 28 R, 35 L, 35 R; 30: 28 U, 35 U; 31: 30 U; 32: 32 HK; 33: 23 U; 34: 31 LK; 35: 31 HP; 36: 33 U; 37: 3 HK; 38: 31 HK; 39: 13 release LK; 40: 9 U; 41: 18 HP; 42: 33 L, 33 R; 43: 36 U; 44: 0 LK
do_zap: 0: 0 HP; 1: 1 LP; 2: 2 HP; 3: 2 HP; 4: 3 LP; 5: 4 HP; 6: 4 HP; 7: 4 HP; 8: none; 9: 7 LP; 10: 7 HP; 11: 8 LK; 12: 4 LP; 13: 6 LK; 14: 9 LP; 15: 8 HK; 16: 8 HK; 17: 10 HP; 18: 12 LK; 19: 12 HP; 20: 12 HP; 21: 12 HP; 22: 13 HP; 23: 13 LP; 24: 11 HP; 25: 5 HP; 26: 5 LP; 27: 6 LP; 28: 10 RN; 29: none; 30: 14 LP; 31: none; 32: 15 HP, 15 LP; 33: 16 LP; 34: 19 HP, 19 LP; 35: 19 HP; 36: 18 LP, 22 LP; 37: 16 HP; 38: 16 LK; 39: 16 LP; 40: 19 HP, 19 LP; 41: 17 release HP; 42: 21 LP; 43: 21 LK; 44: 20 LP; 45: 28 LP; 46: 29 HP; 47: 30 HP, 32 LP; 48: 23 LP; 49: 23 HP; 50: 26 HP; 51: 31 LP; 52: 31 HP; 53: 33 LP; 54: 34 HK; 55: 35 LP; 56: 6 LP; 57: 7 LP; 58: 28 LP; 59: 34 HK; 60: 36 L, 36 R; 61: 5 LP; 62: 5 HP)";

// Special-move condition: fighter, switch ("^" a release) and action of each row using it.
constexpr const char* kConditionUsers = R"(q_zap_64: 0 LK do_body_propell 44
q_net_80: 8 LK do_zap 11
q_block_32: 3 LK do_body_propell 2; 5 HK do_body_propell 17
q_zap_128_not_shocked: 26 HP do_zap 50
q_litening_112: 26 HP do_stationary 15
q_stick_away: 29 HP do_stationary 13
q_zap_56_airborne: 34 HK do_zap 59
q_norb_80_ego_150: 23 HP do_zap 49; 23 LP do_zap 48
q_yes_block_8: 12 U do_xm_2_36; 36 U do_body_propell 43
q_tulvek_slam_128: 20 HK do_stationary 28
q_block_32_hp_40: 17 ^HP do_zap 41
q_zophira_roll_32: 17 HK do_body_propell 26
q_he_is_human: 16 LP do_zap 39
q_flash_128: 16 HK do_stationary 26
q_decoy_forward_80: 18 HP do_body_propell 41
q_decoy_80: 22 HP do_body_propell 22; 20 HP do_body_propell 27; 18 HP do_body_propell 22
q_block_32_not_60c: 16 LK do_body_propell 24
q_no_hits: 15 HP do_stationary 25
q_block_48_not_509_600: 34 LP do_stationary 36; 2 HK do_body_propell 3; 2 LP do_stationary 6
q_spear_96: 14 LP do_zap 30; 18 LP do_zap 36; 22 LP do_zap 36
q_swat_gun_80: 5 HP do_stationary 11
q_air_throw: 14 BL do_air_slam; 18 BL do_air_slam; 22 BL do_air_slam
q_throw_fan_160: 15 LP do_zap 32; 15 HP do_zap 32
q_orb_fast_96: 19 HP do_zap 40; 19 LP do_zap 40
q_orb_slow_96: 19 HP do_zap 34; 19 LP do_zap 34
q_away_block_lp_lk: 21 LK do_body_propell 21; 19 LK do_body_propell 21; 21 BL do_body_propell 21; 19 LP do_body_propell 21; 19 BL do_body_propell 21; 21 LP do_body_propell 21
q_not_616: 14 LK do_body_propell 8
q_hits_3_not_boss: 6 HP do_stationary 1
q_hv_decoy_256: 4 LP do_body_propell 4
q_puddle_192: 21 LK do_zap 43
q_no_net_proc: 21 LP do_zap 42; 4 LP do_zap 12
q_morvzap2_128: 2 HP do_zap 2; 2 HP do_zap 3
q_hp_64: 10 ^HP do_feralux
q_zap_56: 12 HP do_zap 19; 12 HP do_zap 20; 12 HP do_zap 21
q_no_ice_proc: 10 RN do_zap 28
q_no_hits_not_62b: 36 HP do_stationary 40; 9 RN do_stationary 0; 33 LK do_stationary 37
q_spin_96: 29 BL do_stationary 41
q_zap_64_block_40: 0 HK do_body_propell 28
q_not_action_60c: 0 HP do_stationary 10
q_hits_1_not_60c: 10 LK do_body_propell 19
q_not_reeling: 11 U do_body_propell 15
q_lk_128_not_600: 13 ^LK do_body_propell 39; 13 ^LK do_body_propell 13
q_no_zap_proc: 9 LP do_zap 14)";

// What the custom handlers start themselves (their lists are read from game memory).
constexpr const char* kCustomStarts = R"(
0 ^LK do_body_propell 0
1 BL do_stationary 9
1 LP do_stationary 9
1 LP do_zap 1
1 HK do_body_propell 1
2 ^LK do_stationary 7
4 LP do_body_propell 16
6 HK do_body_propell 5
6 LK do_zap 13
7 LK do_body_propell 8
8 BL do_body_propell 10
8 BL do_body_propell 9
8 HK do_zap 15
8 HK do_zap 16
9 HK do_body_propell 7
9 U do_body_propell 40
9 U do_body_propell 6
23 U do_body_propell 33
28 U do_body_propell 30
35 U do_body_propell 30
28 L do_body_propell 29
28 R do_body_propell 29
35 L do_body_propell 29
35 R do_body_propell 29
28 LP do_zap 45
28 LP do_zap 58
28 ^HP do_stationary 29
29 HP do_zap 46
29 LP do_stationary 30
31 HP do_zap 52
31 HP do_body_propell 35
31 LK do_body_propell 34
31 LP do_zap 51
33 U do_body_propell 36
33 HK do_body_propell 7
34 ^LK do_stationary 38
35 LP do_zap 55
36 L do_zap 60
36 R do_zap 60
25 HP do_stationary 22
30 HP do_stationary 22
32 HP do_stationary 22
30 HP do_stationary 12
30 LP do_stationary 31
32 LP do_stationary 31
30 HK do_stationary 32
32 HK do_stationary 32
30 LK do_stationary 34
32 LK do_stationary 34
32 HP do_stationary 35
25 HP do_stationary 39
30 U do_body_propell 31
32 HK do_body_propell 32
30 HP do_zap 47
32 LP do_zap 47
)";

// Blank lines are dropped, so a table may open or close its raw string with a newline, as
// kCustomStarts does, without the parsers below meeting an empty row.
std::vector<std::string> lines_of(const char* text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}
// Strips spaces from both ends and leaves other white space alone. A string of nothing but spaces
// comes back empty, because both loops test for that before touching an end.
std::string trimmed(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
// Pieces come back trimmed, so the tables can put spaces around their separators. An empty piece
// between two separators is kept, but getline gives nothing after a final separator, and an empty
// string gives no pieces.
std::vector<std::string> split_on(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) out.push_back(trimmed(part));
  return out;
}

// Uses the same spelling as the tables at the top, "^" for a release, so names built from game
// memory compare directly with parsed ones: "^LK" is the release of low kick.
std::string switch_name(u32 code, bool release) {
  return (release ? "^" : "") + std::string(mc::kSwitchNames[code]);
}

// The handler the tables give fighter `ch` for a press or release of `code`.
u32 handler(u32 ch, u32 code, bool release) {
  // Two steps: the switch code picks a table, then the fighter picks a 4-byte word in it. The
  // "open" jumps serve releases and the "close" jumps presses. A zero word means the fighter has
  // no handler for that switch.
  const u32 table = (release ? switch_open_jumps : switch_close_jumps).get(code);
  return rd32(table + 4 * ch);
}
// The common handler that scans a fighter's move list, one for presses and one for releases. An
// entry holding any other address counts as custom throughout these tests.
u32 list_handler(bool release) {
  return code_address_named(release ? "release_list_handler" : "press_list_handler");
}
// Walks a zero-ended list and returns the address of each row. The end is a row position whose
// player 1 mask reads zero, so a real row must have a nonzero mask. A list address of 0 gives no
// rows, which lets callers pass on the answer for an entry without a list.
std::vector<u32> rows_of(u32 list) {
  std::vector<u32> rows;
  for (u32 a = list; a && rd32(a + kRowP1Mask); a += kRowSize) rows.push_back(a);
  return rows;
}
// "do_zap 5" for a dispatcher row's launch stub, else the routine's own name.
std::string action_name(u32 address) {
  // Named stubs are tried first because their names don't show which dispatcher row they launch;
  // the stub table supplies it. Otherwise the row is cut from the name itself:
  // "do_body_propell_44" becomes "do_body_propell 44".
  const std::string name = code_name(address);
  for (const mc::NamedStub& s : mc::kNamedStubs)
    if (s.name == name)
      return std::string(mc::kDispatchers[s.dispatcher].name) + " " + std::to_string(s.row);
  for (const mc::Dispatcher& d : mc::kDispatchers) {
    const std::string prefix = std::string(d.name) + "_";
    // The rest after the prefix must be all digits, so a routine whose name merely begins like a
    // dispatcher's keeps its own name and isn't taken for a row.
    if (name.rfind(prefix, 0) == 0 &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
      return std::string(d.name) + " " + name.substr(prefix.size());
  }
  return name;
}
// Relies on action_name putting a space between dispatcher and row number. Plain routine names
// such as "do_mercy" have none, so the space alone tells the two apart.
bool is_dispatcher_row(const std::string& action) { return action.find(' ') != std::string::npos; }

// Every table entry: fighter, switch, handler.
struct Entry {
  // Fighter number and switch code, the two indexes handler() takes. Together with the release
  // flag they identify one table slot.
  u32 ch, code;
  bool release;
  u32 handler;
};
// Visits presses and releases of every switch code for every fighter and skips slots holding zero,
// so an Entry's handler is never 0. The release of run is included; tests that don't want the
// mercy entry must leave it out themselves.
std::vector<Entry> entries() {
  std::vector<Entry> out;
  for (u32 ch = 0; ch < kCharacters; ++ch)
    for (u32 code = 0; code < kSwitchCodes; ++code)
      for (bool release : {false, true})
        if (const u32 h = handler(ch, code, release)) out.push_back({ch, code, release, h});
  return out;
}
// The rows a table entry reaches: its list, or the list its custom handler enters.
std::vector<u32> rows_reached(const Entry& e) {
  // A custom handler that enters no list has list address 0 here, and rows_of turns that into an
  // empty result, so callers can loop over any entry without a check.
  return rows_of(move_list(e.ch, e.code, e.release));
}

using Tables = test::TwoFighters;

// Parses the text into "want" maps and reads "got" maps from game memory, then compares whole
// maps. A handler missing from memory therefore fails the test just as one missing from the text
// does.
TEST_F(Tables, EachFightersHandlersListLengthsAndRowsByType) {
  for (const std::string& line : lines_of(kPerFighter)) {
    const std::vector<std::string> cols = split_on(line, '|');
    const u32 ch = static_cast<u32>(std::stoi(cols[0]));
    SCOPED_TRACE("fighter " + cols[0]);
    std::map<std::string, std::string> want, got;
    // Column 1 holds the presses and column 2 the releases, so the side number both picks the
    // column and decides whether the switch gets its "^".
    for (int side = 0; side < 2; ++side) {
      if (cols[1 + side] == "-") continue;
      for (const std::string& item : split_on(cols[1 + side], ',')) {
        const size_t space = item.find(' ');
        // With a space the item is a switch and a length: "HK 3" gives key "HK" and value "3".
        // Without one it ends in a star, and dropping the last character turns "BL*" into key "BL"
        // with value "*".
        const std::string sw = (side ? "^" : "") +
                               item.substr(0, space == std::string::npos ? item.size() - 1 : space);
        want[sw] = space == std::string::npos ? "*" : item.substr(space + 1);
      }
    }
    std::map<u32, u32> want_types, got_types;
    if (cols[3] != "-")
      for (const std::string& item : split_on(cols[3], ',')) {
        // "0:6" reads as row type 0, six rows. The numbers are summed per type over the fighter's
        // list entries, presses and releases together.
        const size_t colon = item.find(':');
        want_types[static_cast<u32>(std::stoi(item.substr(0, colon)))] =
            static_cast<u32>(std::stoi(item.substr(colon + 1)));
      }
    for (u32 code = 0; code < kSwitchCodes; ++code)
      for (bool release : {false, true}) {
        const u32 h = handler(ch, code, release);
        // The release of run is left out because the text doesn't list it for any fighter; it has
        // its own checks at the end of the loop.
        if (!h || (release && code == kRun)) continue;
        // A custom handler is recorded as a star and its rows are not counted by type, even where
        // it enters a list. Fighter 4 shows this: his types add up to 6 rows, which are HK 2, RN 2
        // and U 2, with nothing from his starred HP and LP.
        if (h != list_handler(release)) {
          got[switch_name(code, release)] = "*";
          continue;
        }
        const std::vector<u32> rows = rows_of(move_list(ch, code, release));
        got[switch_name(code, release)] = std::to_string(rows.size());
        // The type is a 16-bit field. Counting into a map leaves absent types out altogether, so
        // the text must not list a type with a count of zero.
        for (u32 r : rows) ++got_types[rd16(r + kRowType)];
      }
    EXPECT_EQ(got, want);
    EXPECT_EQ(got_types, want_types);
    // Every fighter's release of run: the one mercy row.
    EXPECT_EQ(handler(ch, kRun, true), list_handler(true));
    // Fetched for each fighter in turn, to show below that it is one shared list and not 37 equal
    // copies.
    const std::vector<u32> mercy = rows_of(move_list(ch, kRun, true));
    // An ASSERT because the next checks read mercy[0], which would be out of bounds on an empty
    // list.
    ASSERT_EQ(mercy.size(), 1u);
    EXPECT_EQ(code_name(rd32(mercy[0] + kRowAction)), "do_mercy");
    // Compares addresses, not contents: the row must be the very same one fighter 0 uses, so a
    // change to it reaches all fighters.
    EXPECT_EQ(mercy[0], rows_of(move_list(0, kRun, true))[0]);
  }
}

// Counts the same data two ways, first by walking the memory block that holds the lists, then by
// following the handler tables. The two agree when the 152 lists reached by list entries and the
// 11 reached by custom handlers make up the 163 found in memory.
TEST_F(Tables, TotalsHandlersAndBareSequences) {
  // The laid-out lists back to back, each ended by a zero word.
  u32 lists = 0, rows = 0;
  std::map<u32, u32> types;
  // The loop has no step of its own because the stride varies: 4 bytes over an end marker,
  // kRowSize over a row. A zero word can be read as the end since a row starts with a nonzero
  // mask; an unmasked row would throw the walk out of step.
  for (u32 at = move_lists().addr(); at < move_lists().addr() + move_lists().size();) {
    if (rd32(at) == 0) {
      ++lists;
      at += 4;
      continue;
    }
    ++rows;
    ++types[rd16(at + kRowType)];
    at += kRowSize;
  }
  EXPECT_EQ(lists, 163u);
  EXPECT_EQ(rows, 312u);
  // The eight counts add up to the 312 rows above, so a row moved from one type to another fails
  // here even though the total stays the same.
  EXPECT_EQ(types, (std::map<u32, u32>{
                       {0, 148}, {1, 14}, {2, 59}, {3, 1}, {4, 26}, {5, 1}, {6, 31}, {7, 32}}));
  // 62 custom handlers behind 67 entries (28 and 35 share up and left / right, 36 one for left
  // and right); the list entries reach 152 lists, the custom handlers 11 more.
  std::set<u32> custom, reached_by_lists;
  // Holds names of fighter and switch, while the set for list entries holds addresses. Two custom
  // entries sharing a list would thus show here as two names.
  std::set<std::string> custom_lists;
  u32 custom_entries = 0, list_entries = 0;
  for (const Entry& e : entries()) {
    if (e.handler == list_handler(e.release)) {
      ++list_entries;
      // A set of addresses, so shared lists count once. The 37 releases of run fall together into
      // one, which caps the result at 154 + 1 = 155; the 152 expected below means a few other
      // entries share lists as well.
      reached_by_lists.insert(move_list(e.ch, e.code, e.release));
      continue;
    }
    ++custom_entries;
    // Also a set: 67 entries lead to 62 distinct handlers because some handlers serve several
    // entries.
    custom.insert(e.handler);
    if (move_list(e.ch, e.code, e.release))
      custom_lists.insert(std::to_string(e.ch) + " " + switch_name(e.code, e.release));
  }
  EXPECT_EQ(custom.size(), 62u);
  EXPECT_EQ(custom_entries, 67u);
  // Written as a sum to show its parts: 154 ordinary list entries, and 37 releases of run, one for
  // each fighter from 0 to 36.
  EXPECT_EQ(list_entries, 154u + 37u);
  EXPECT_EQ(reached_by_lists.size(), 152u);
  EXPECT_EQ(custom_lists, (std::set<std::string>{"4 HP", "4 LP", "7 HP", "7 LP", "9 LP", "14 BL",
                                                 "29 HP", "29 LP", "31 LK", "31 LP", "33 HK"}));
  // 38 bare sequences, one of them fighter 3's rising-axe row's own block.
  EXPECT_EQ(std::size(mc::kBareSequences) + std::size(mc::kRowSequences), 38u);
  // Looks up each sequence by name and expects a real address. Zero is the answer for an unknown
  // name, as the last check of this test shows.
  for (const mc::BareSequence& b : mc::kBareSequences)
    EXPECT_NE(bare_sequence_named(b.name), 0u) << b.name;
  // The sequence lies inside the first row of fighter 3's high punch list, beginning at the row's
  // window field. A bare sequence and the tail of a row thus have the same layout, and moving the
  // row moves this sequence with it.
  EXPECT_EQ(bare_sequence_named("scom_axe_up"), move_list(3, kHighPunch, false) + kRowWindow);
  EXPECT_EQ(bare_sequence_named("no_such_sequence"), 0u);
}

// Compares sets of (dispatcher row, fighter, switch). The rows come from game memory wherever a
// list is involved; starts made directly by custom handlers can't be read from a list, so they are
// added from kCustomStarts.
TEST_F(Tables, EveryDispatcherRowIsStartedByExactlyTheFightersAndSwitchesListed) {
  using Use = std::tuple<std::string, u32, std::string>;
  std::set<Use> want, got;
  for (const std::string& line : lines_of(kUsage)) {
    // The first colon ends the dispatcher's name. Later colons on the same line belong to the rows
    // and are found again inside each part split off at a semicolon.
    const size_t colon = line.find(':');
    const std::string disp = line.substr(0, colon);
    for (const std::string& part : split_on(line.substr(colon + 1), ';')) {
      const size_t c = part.find(':');
      const std::string row = part.substr(0, c), users = trimmed(part.substr(c + 1));
      // A row marked "none" adds nothing to the wanted set, yet it is still checked: if a fighter
      // did start it, the extra element in the other set would make the comparison fail.
      if (users == "none") continue;
      for (const std::string& u : split_on(users, ',')) {
        std::stringstream in(u);
        std::string f, sw, release;
        in >> f >> sw;
        // "2 release LK" takes three words where "9 RN" takes two. The comma joins the extra read
        // and the renaming into one statement, so both depend on the if, and the result is "^LK".
        if (sw == "release") in >> release, sw = "^" + release;
        want.insert({disp + " " + row, static_cast<u32>(std::stoi(f)), sw});
      }
    }
  }
  // Guards the parsing: if a change of format made lines drop out of the text, the number would
  // fall below 193 and point at the text before the comparison with memory does.
  EXPECT_EQ(want.size(), 193u);
  for (const Entry& e : entries())
    for (u32 r : rows_reached(e)) {
      const std::string a = action_name(rd32(r + kRowAction));
      // Rows whose action is a plain routine, such as the mercy, are passed over because kUsage
      // lists dispatcher rows alone.
      if (is_dispatcher_row(a)) got.insert({a, e.ch, switch_name(e.code, e.release)});
    }
  // These starts are checked text against text, so an edit to kCustomStarts and kUsage must be
  // made in both. What a handler really does when run is tried, for a selection of them, by the
  // Handlers tests further down.
  for (const std::string& line : lines_of(kCustomStarts)) {
    std::stringstream in(line);
    std::string f, sw, disp, row;
    in >> f >> sw >> disp >> row;
    got.insert({disp + " " + row, static_cast<u32>(std::stoi(f)), sw});
  }
  EXPECT_EQ(got, want);
}

// Works backwards from the rows: each row's condition address is turned into a name, and the uses
// of the named conditions must match the text in both directions, with no use missing and none
// extra.
TEST_F(Tables, EachSpecialMoveConditionIsUsedByTheRowsListedAndNoOthers) {
  using Use = std::tuple<std::string, u32, std::string, std::string>;
  std::set<Use> want, got;
  std::set<std::string> conditions;
  for (const std::string& line : lines_of(kConditionUsers)) {
    const size_t colon = line.find(':');
    const std::string cond = line.substr(0, colon);
    conditions.insert(cond);
    for (const std::string& u : split_on(line.substr(colon + 1), ';')) {
      std::stringstream in(u);
      std::string f, sw, action, row;
      in >> f >> sw >> action >> row;
      // An action with a row number has four words, "0 LK do_body_propell 44"; a plain routine
      // such as do_feralux has three. The read of the row then fails and leaves it empty, and the
      // action stands alone, which is how action_name spells the two kinds.
      want.insert(
          {cond, static_cast<u32>(std::stoi(f)), sw, row.empty() ? action : action + " " + row});
    }
  }
  for (const Entry& e : entries())
    for (u32 r : rows_reached(e)) {
      const u32 c = rd32(r + kRowCondition);
      // A zero condition means the row has none. Conditions that kConditionUsers doesn't name are
      // ignored, so a row given a new condition outside that text shows up here only through the
      // use it lost.
      if (!c || !conditions.count(code_name(c))) continue;
      got.insert(
          {code_name(c), e.ch, switch_name(e.code, e.release), action_name(rd32(r + kRowAction))});
    }
  EXPECT_EQ(got, want);
}

// Player 2's bits of player 1's mask.
u32 player_two_mask(u32 mask1) {
  // The two bit tables run in parallel, with the same index standing for the same button. Bits of
  // the mask that aren't in player 1's table are dropped, so a stray one doesn't reach the result;
  // the row test checks for strays separately.
  u32 m = 0;
  for (size_t b = 0; b < mc::kButtonBit1.size(); ++b)
    if (mask1 & mc::kButtonBit1[b]) m |= mc::kButtonBit2[b];
  return m;
}

// Checks the rules that rows must keep for the matcher to treat both players and both facings
// alike. Rows entered by custom handlers are covered too, since rows_reached follows their lists
// as well.
TEST_F(Tables, EveryRowMirrorsItsStickSequenceAndMasksBothPlayersAlike) {
  for (const Entry& e : entries())
    for (u32 r : rows_reached(e)) {
      SCOPED_TRACE("fighter " + std::to_string(e.ch) + " " + switch_name(e.code, e.release) +
                   " row at " + std::to_string(r));
      const u32 mask = rd32(r + kRowP1Mask), window = rd16(r + kRowWindow);
      EXPECT_EQ(rd32(r + kRowP2Mask), player_two_mask(mask));
      // No bit outside the six buttons may be set. A stick direction is never part of the mask;
      // directions belong in the sequence.
      EXPECT_EQ(mask & ~buttons1({0, 1, 2, 3, 4, 5}), 0u);
      // The trigger button alone or with the buttons of a two-button move; a stick row names
      // only buttons that may be held.
      if (e.code < kUp) {
        EXPECT_NE(mask & buttons1({e.code}), 0u);
      }
      // A window of zero marks a row without a sequence, and the rest of the loop is skipped for
      // it. Otherwise the window must lie between 16 and 64, both included.
      EXPECT_TRUE(window == 0 || (window >= 16 && window <= 64)) << window;
      if (!window) continue;
      // The first code settles which kind the sequence is made of. Codes are read as signed 16-bit
      // values, the same way the comparisons below use them.
      const bool stick = static_cast<i16>(rd16(r + kRowSeqA)) >= mc::kFirstStickCode;
      for (u32 k = 0; k < kSequenceMax; ++k) {
        const i16 a = static_cast<i16>(rd16(r + kRowSeqA + 2 * k)),
                  b = static_cast<i16>(rd16(r + kRowSeqB + 2 * k));
        // A zero code ends a sequence that is shorter than kSequenceMax. Sequence B has to end at
        // the same place, or the move would need a different number of inputs on one side.
        if (!a) {
          EXPECT_EQ(b, 0);
          break;
        }
        // Stick codes and button codes are kept in separate queues, so a sequence has to be wholly
        // one or the other to be looked up in a single queue.
        EXPECT_EQ(a >= mc::kFirstStickCode, stick) << "one kind of code per sequence";
        const i16 left = static_cast<i16>(kLeft), right = static_cast<i16>(kRight);
        // B is A with left and right exchanged, and it serves when the opponent stands on the
        // other side. Up, down and buttons stay as they are: right, right, down in A must be left,
        // left, down in B.
        EXPECT_EQ(b, a == left ? right : a == right ? left : a);
      }
    }
}

TEST_F(Tables, FightersWithoutRows) {
  // Fighter 27: nothing but the mercy; the bosses only custom handlers.
  for (const Entry& e : entries()) {
    // The condition covers the entries that exist: for this fighter a handler on any switch except
    // the release of run fails the test.
    if (e.ch == 27) {
      EXPECT_TRUE(e.release && e.code == kRun) << switch_name(e.code, e.release);
    }
    // For these four fighters the check forbids the common list handler except for the mercy. It
    // doesn't ask that they have handlers at all; the stars in kPerFighter do that.
    if ((e.ch == 24 || e.ch == 25 || e.ch == 30 || e.ch == 32) && !(e.release && e.code == kRun)) {
      EXPECT_NE(e.handler, list_handler(e.release));
    }
  }
}

// The routine takes an id in A0 and a mask in A1 and answers the count in A0. With the full mask
// the two processes 0x805 match and 0x705 doesn't, giving 2; with mask 0x0FF just the low byte
// 0x05 is compared, giving 3.
TEST_F(Tables, HowManyRocketsCountsByIdUnderTheMask) {
  start(0x805, a_sucide);
  start(0x805, a_sucide);
  start(0x705, a_sucide);
  rA0 = 0x805;
  rA1 = 0xFFFF;
  how_many_rockets();
  EXPECT_EQ(rA0, 2u);
  // The mask must survive the call, so a caller may count again without reloading it. A0 does not
  // survive, as the count replaces the id.
  EXPECT_EQ(rA1, 0xFFFFu);
  rA0 = 0x005;
  rA1 = 0x0FF;
  how_many_rockets();
  EXPECT_EQ(rA0, 3u);
}

// ---- custom handlers ----

struct QueueEntry {
  // A stick or button code, stored in the upper half of a queue slot.
  i16 code;
  u16 ago;  // ticks before now
};

// Runs a fighter's table handler directly, with the clock, queues, held switches and positions set
// by hand. The result is read from player 1's control process: a handler that starts a move
// changes that process's wake address.
class Handlers : public test::TwoFighters {
 public:
  // The clock stands still at this value, so ages turn into stamps by subtraction. It is well
  // above the largest age tried, 129, which keeps the stamps positive, and a stamp of 0 lies 1000
  // ticks back.
  static constexpr u16 kNow = 1000;
  void SetUp() override {
    // The base class has to set up the two fighters first, since the lines below write to their
    // data.
    TwoFighters::SetUp();
    tick.set(kNow);
    p2_bar.set(166);
    // Points the fighter at the fixture's own switch word, so what hold() writes is what the
    // handlers read as held.
    fighter(control).pswitch = switch_word.addr();
    // Clears player 1's time stamps, index 0, before each test. Within a test they persist from
    // case to case, so a table that sets one has to set or reset it for each case.
    for (const GameArray<i16, 2>* s :
         {&l_zap, &l_lk, &l_lp, &l_hp, &l_grisk_tele, &l_warp, &l_vaezap, &l_vetra_taunt})
      s->set(0, 0);
  }
  // Fills player 1's stick and button queues, oldest first.
  static void queue(const QueueCell& q, const std::vector<QueueEntry>& entries) {
    SwitchQueue& s = switch_queue(q);
    // Empties the whole ring first; otherwise inputs of the previous, longer case would remain
    // behind the new ones and could complete a sequence.
    for (u32 i = 0; i < kQueueSlots; ++i) s.ring[i] = 0;
    // A slot packs the code into the upper 16 bits and the tick of the input into the lower 16. An
    // entry {kDown, 10} is stored as kDown with tick 990. There must be no more entries than
    // slots, as the index isn't wrapped here.
    for (u32 i = 0; i < entries.size(); ++i)
      s.ring[i] = static_cast<u32>(entries[i].code) << 16 | static_cast<u16>(kNow - entries[i].ago);
    // The pointer holds the address of the slot to be written next: past its own 4 bytes, then 4
    // bytes per entry. After three entries it points at slot 3; with the ring full the remainder
    // brings it back to slot 0.
    s.next = q.addr() + 4 + 4 * static_cast<u32>(entries.size() % kQueueSlots);
  }
  // Replaces the whole stick queue, so an empty list clears it. The button queue is separate and
  // keeps what an earlier call put there.
  void sticks(const std::vector<QueueEntry>& e) { queue(p1_jcq, e); }
  void presses(const std::vector<QueueEntry>& e) { queue(p1_bcq, e); }
  // Player 1 holds `held` (switch-word bits: stick bits 0-3, buttons at their bits).
  void hold(u32 held) { switch_word.set(~held); }
  // The fighter ch presses (or releases) `code`: answers where his process was sent ("" none).
  std::string press(u32 ch, u32 code, bool release = false) {
    // The fighter number is set on player 1's object as well as used for the table lookup, because
    // handlers shared between fighters and their lists depend on who he is.
    obj(me).ochar = static_cast<i16>(ch);
    new_switch_process();
    // A marker: a_sucide is written as the wake address before the call, and finding it unchanged
    // afterwards means that the handler started nothing.
    proc(control).pwake = a_sucide.address();
    // The registers a handler expects: the switch code in A0, the fighter's object in A8, the
    // running switch process in A13 and his control process in A5. They are loaded afresh for each
    // press because the code run before may have changed them.
    rA0 = code;
    rA8 = me;
    rA13 = switch_process;
    rA5 = control;
    (void)run_code(handler(ch, code, release));
    const u32 wake = proc(control).pwake;
    return wake == a_sucide.address() ? "" : code_name(wake);
  }
  // He and I `height` and `his` pixels above the ground.
  void heights(i32 mine, i32 his) {
    // Screen y grows downwards, so a height is subtracted from the ground line: 170 pixels up is
    // ground_y - 170.
    set_obj_y(obj(me), ground_y.get() - mine);
    set_obj_y(obj(him), ground_y.get() - his);
    // Both fighters get the same ground line as their own, so the height seen by a handler is
    // exactly the number passed in.
    fighter(control).pground = ground_y.get();
    fighter(his_control).pground = ground_y.get();
  }
};

// Bits for hold(), where a set bit means held. The cases also use a bare 0x4, the stick to the
// left, which is away from an opponent standing on the right.
constexpr u32 kHeldDown = 0x2, kHeldBlock = 0x20, kHeldLowPunch = 0x10000, kHeldLowKick = 0x20000,
              kHeldRun = 0x40000, kHeldHighKick = 0x40;

// Cases come in pairs on either side of a limit: fighter 24 is refused at 119 ticks and let
// through at 120, fighter 30 at 79 and 80. The stick input is the same throughout, so the stamp or
// the flash alone decides.
TEST_F(Handlers, BossTeleportAfterItsCoolDownAndNotWhileFlashed) {
  struct Case {
    const char* what;
    u32 ch;
    const GameArray<i16, 2>* stamp;
    u16 ago;
    bool flashed;
    const char* started;
  } const cases[] = {
      {"never teleported", 24, &l_grisk_tele, 0, false, "drelmo_tele"},
      {"119 ticks ago", 24, &l_grisk_tele, 119, false, ""},
      {"120 ticks ago", 24, &l_grisk_tele, 120, false, "drelmo_tele"},
      {"flashed", 24, &l_grisk_tele, 0, true, ""},
      {"warp 79 ago", 30, &l_warp, 79, false, ""},
      {"warp 80 ago", 30, &l_warp, 80, false, "do_body_propell_31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An age of 0 in the table stands for "never", so the stamp is set to 0 and not to the present
    // tick, which would mean a teleport made just now.
    if (c.ago)
      c.stamp->set(0, static_cast<i16>(kNow - c.ago));
    else
      c.stamp->set(0, 0);
    // Written for every case, both ways, because the flag isn't among the stamps cleared in SetUp
    // and would otherwise carry over from the flashed case to the next.
    l_norb_flash.set(0, c.flashed ? 1 : 0);
    // Both: up, down (newest first).
    sticks({{kDown, 10}, {kUp, 2}});
    // The up in the queue, 2 ticks old, is the press being handled; the down before it is 10 ticks
    // old.
    EXPECT_EQ(press(c.ch, kUp), c.started);
  }
}

// Shows the order of choice. With a sequence entered, the attack starts; without one, a distance
// of 60 gives the throw; at 150 the throw is out of reach and a strike remains, chosen by the
// stick or by closeness, as 70 gives the elbow and 150 the punch.
TEST_F(Handlers, BossPressesTryTheirAttacksThenTheThrowThenAPlainStrike) {
  struct Case {
    const char* what;
    u32 ch, code;
    std::vector<QueueEntry> sticks;
    u32 held;
    i32 distance;
    const char* started;
  } const cases[] = {
      {"hammer: down, up", 25, kHighPunch, {{kUp, 10}, {kDown, 4}}, 0, 150, "vo_hammer"},
      {"stomp: right, right, right",
       25,
       kHighPunch,
       {{kRight, 12}, {kRight, 8}, {kRight, 4}},
       0,
       150,
       "do_stationary_39"},
      {"throw within 64", 25, kHighPunch, {}, 0, 60, "vo_slam"},
      {"stick down: the uppercut", 25, kHighPunch, {}, kHeldDown, 150, "do_uppercut"},
      {"close: the elbow", 25, kLowPunch, {}, 0, 70, "do_elbow"},
      {"else his punch", 25, kLowPunch, {}, 0, 150, "vo_punch"},
      {"Wepuru's projectile",
       30,
       kHighPunch,
       {{kRight, 12}, {kRight, 8}, {kDown, 4}},
       0,
       150,
       "do_zap_47"},
      {"Wepuru's kick", 30, kHighKick, {}, 0, 150, "do_stationary_32"},
      {"Vorth's punch", 32, kHighPunch, {}, 0, 150, "do_stationary_35"},
      {"Drelmo's kick", 24, kLowKick, {}, 0, 150, "drelmo_joy_kick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place_him(c.distance);
    // Also called with an empty list, which matters here: without it the three rights of the stomp
    // case would still be queued when the throw case presses the same button.
    sticks(c.sticks);
    hold(c.held);
    EXPECT_EQ(press(c.ch, c.code), c.started);
  }
}

// The stamp is the tick at which the button went down, so its age on release is the length of the
// hold. Fighters 0 and 12 need more than their limit, 80 and 128, while fighter 34 is let through
// at exactly 96.
TEST_F(Handlers, ChargeMovesLaunchAfterTheirHold) {
  struct Case {
    const char* what;
    u32 ch, code;
    bool release;
    const GameArray<i16, 2>* stamp;
    u16 ago;
    const char* started;
  } const cases[] = {
      {"0: low kick held 81", 0, kLowKick, true, &l_lk, 81, "do_body_propell_0"},
      {"0: low kick held 80", 0, kLowKick, true, &l_lk, 80, ""},
      {"2: low kick held 81", 2, kLowKick, true, &l_lk, 81, "do_quake"},
      {"2: low kick held 10", 2, kLowKick, true, &l_lk, 10, ""},
      {"12: low punch held 129", 12, kLowPunch, true, &l_lp, 129, "do_xm_2_30"},
      {"12: low punch held 128", 12, kLowPunch, true, &l_lp, 128, ""},
      {"34: low kick held 96", 34, kLowKick, true, &l_lk, 96, "do_stationary_38"},
      {"34: low kick held 95", 34, kLowKick, true, &l_lk, 95, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A hold of 81 ticks becomes the stamp 1000 - 81 = 919.
    c.stamp->set(0, static_cast<i16>(kNow - c.ago));
    EXPECT_EQ(press(c.ch, c.code, c.release), c.started);
  }
  // Fighter 0 also waits 64 ticks after his projectile.
  l_lk.set(0, static_cast<i16>(kNow - 100));
  // The hold of 100 ticks set just above is long enough on its own, so the refusal must come from
  // the projectile thrown 63 ticks ago, one short of the 64 he has to wait.
  l_zap.set(0, static_cast<i16>(kNow - 63));
  EXPECT_EQ(press(0, kLowKick, true), "");
}

// Starts from an input that works and then spoils one condition at a time, putting the previous
// one right again first. A step left out would let a refusal come from the wrong cause.
TEST_F(Handlers, TwinKickAndDivingProjectile) {
  // Fighter 8: exactly low and high kick held, forward, forward or back, back, 16 ticks after
  // the low kick.
  hold(kHeldLowKick | kHeldHighKick);
  l_lk.set(0, static_cast<i16>(kNow - 17));
  // Two rights lead to row 15 and two lefts to row 16: the same handler picks the direction from
  // the stick queue.
  sticks({{kRight, 10}, {kRight, 4}});
  EXPECT_EQ(press(8, kHighKick), "do_zap_15");
  sticks({{kLeft, 10}, {kLeft, 4}});
  EXPECT_EQ(press(8, kHighKick), "do_zap_16");
  // One tick less than the 17 that worked, with buttons and stick unchanged, so 16 ticks are still
  // too few.
  l_lk.set(0, static_cast<i16>(kNow - 16));
  EXPECT_EQ(press(8, kHighKick), "");
  l_lk.set(0, static_cast<i16>(kNow - 17));
  // The low kick is no longer held, though its stamp and the queued stick would do; the handler
  // wants both kicks down.
  hold(kHeldHighKick);
  EXPECT_EQ(press(8, kHighKick), "");
  // Fighter 6: down, forward (newest first) within 18 ticks at least 176 up, 48 ticks after the
  // last one.
  hold(0);
  sticks({{kRight, 14}, {kDown, 4}});
  heights(176, 0);
  EXPECT_EQ(press(6, kLowKick), "do_zap_13");
  // A stamp exactly 48 ticks old still refuses the move. The stamp is cleared again afterwards so
  // that the height check below stands alone.
  l_vaezap.set(0, static_cast<i16>(kNow - 48));
  EXPECT_EQ(press(6, kLowKick), "");
  l_vaezap.set(0, 0);
  heights(175, 0);
  EXPECT_EQ(press(6, kLowKick), "");
  heights(176, 0);
  // Height is back at 176 and the older input is now 19 ticks old, one beyond the 18 allowed.
  sticks({{kRight, 19}, {kDown, 4}});
  EXPECT_EQ(press(6, kLowKick), "");
}

TEST_F(Handlers, ProjectileLimitsBySide) {
  // Each limit refuses while its kind flies; with nothing out, the fighter's list is scanned.
  struct Case {
    const char* what;
    u32 ch, code;
    std::vector<u32> out;
    bool refused;
  } const cases[] = {
      {"4: nothing out", 4, kHighPunch, {}, false},
      {"4: his projectile out", 4, kHighPunch, {0x700}, true},
      {"4: the other side's", 4, kHighPunch, {0x800}, false},
      {"7 homing: the straight rocket out", 7, kHighPunch, {0x804}, true},
      {"7 homing: one homing out", 7, kHighPunch, {0x805}, false},
      {"7 homing: two homing out", 7, kHighPunch, {0x805, 0x805}, true},
      {"7 rockets: a homing out", 7, kLowPunch, {0x805}, true},
      {"7 rockets: the other side's homing", 7, kLowPunch, {0x705}, false},
      {"9: his projectile out", 9, kLowPunch, {0x700}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Keeps the processes started for this case so that they can be removed again at its end.
    std::vector<u32> started;
    for (u32 id : c.out) started.push_back(start(id, a_sucide));
    // The sequence of the list's first row, entered just now.
    const std::vector<u32> rows = rows_of(move_list(c.ch, c.code, false));
    // An ASSERT because the first row is read straight after this.
    ASSERT_FALSE(rows.empty());
    std::vector<QueueEntry> seq;
    // A row stores its newest input first while the queue wants the oldest first, so the codes are
    // taken from the end and unused zero slots are skipped. Index 0 gets an age of 2 ticks, index
    // 1 an age of 3, keeping the order and fitting even the shortest window of 16.
    for (u32 k = kSequenceMax; k-- > 0;)
      if (const i16 code = static_cast<i16>(rd16(rows[0] + kRowSeqA + 2 * k)))
        seq.push_back({code, static_cast<u16>(2 + k)});
    // One code is enough to choose the queue, as a sequence never mixes sticks and buttons.
    if (seq.front().code >= mc::kFirstStickCode)
      sticks(seq);
    else
      presses(seq);
    // Uses the plain routine name, not action_name's spelling, because press() answers with the
    // plain name as well.
    const std::string want = c.refused ? "" : code_name(rd32(rows[0] + kRowAction));
    EXPECT_EQ(press(c.ch, c.code), want);
    // Kill takes its process in A0. Projectiles left running would be counted in the next case and
    // refuse moves that should start.
    for (u32 p : started) {
      rA0 = p;
      kill();
    }
  }
}

// The switches held decide here; the test fills no queue. For fighter 4 the same hold starts the
// move when low punch completes it but not when block or low kick does, whereas fighter 12's four
// switches work whether down or block comes last.
TEST_F(Handlers, HeldButtonMovesAndTheShapeShifter) {
  struct Case {
    const char* what;
    u32 ch, code;
    u32 held;
    const char* started;
  } const cases[] = {
      {"1: block and low punch with down", 1, kBlock, kHeldDown | kHeldBlock | kHeldLowPunch,
       "do_stationary_9"},
      {"1: block alone with down", 1, kBlock, kHeldDown | kHeldBlock, ""},
      {"4: away with block, low punch, low kick", 4, kLowPunch,
       0x4 | kHeldBlock | kHeldLowPunch | kHeldLowKick, "do_body_propell_16"},
      {"4: the same hold completed by block", 4, kBlock,
       0x4 | kHeldBlock | kHeldLowPunch | kHeldLowKick, ""},
      {"4: the same hold completed by low kick", 4, kLowKick,
       0x4 | kHeldBlock | kHeldLowPunch | kHeldLowKick, ""},
      {"12: block, low punch, run with down", 12, kDown,
       kHeldDown | kHeldBlock | kHeldLowPunch | kHeldRun, "do_xm_2_quilla"},
      {"12: the same by block", 12, kBlock, kHeldDown | kHeldBlock | kHeldLowPunch | kHeldRun,
       "do_xm_2_quilla"},
      {"12: without run", 12, kDown, kHeldDown | kHeldBlock | kHeldLowPunch, ""},
      {"10: low punch never", 10, kLowPunch, kHeldLowPunch, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hold(c.held);
    EXPECT_EQ(press(c.ch, c.code), c.started);
  }
}

// The cases vary one measure at a time. Fighter 0 throws at 70 but not at 84, where fighter 2
// still reaches; 150 is too low for the thrower when 170 will do, and 180 too low for the opponent
// when 190 will do.
TEST_F(Handlers, AirThrowsAndTheAirGrab) {
  struct Case {
    const char* what;
    u32 ch;
    i32 mine, his, distance;
    const char* started;
  } const cases[] = {
      {"0 in reach", 0, 170, 190, 70, "do_air_slam"},
      {"0 at 84", 0, 170, 190, 84, ""},
      {"2 at 84: the back-breaker", 2, 170, 190, 84, "do_om_backsnap"},
      {"34 in reach", 34, 170, 190, 40, "do_om_backsnap"},
      {"0 too low", 0, 150, 190, 40, ""},
      {"0 him too low", 0, 170, 180, 40, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heights(c.mine, c.his);
    place_him(c.distance);
    EXPECT_EQ(press(c.ch, kBlock), c.started);
  }
  // Fighter 8's low punch while his air homing holds the opponent close.
  heights(100, 110);
  place_him(60);
  // Here press() marks the control process with a_sucide, so the handler doesn't find him in his
  // homing and nothing starts, although the opponent is near.
  EXPECT_EQ(press(8, kLowPunch), "");
  // The call is written out by hand because press() would overwrite the wake address. This time
  // the handler must find the process waiting at air_grab_sleep, and the same button then gives
  // the throw.
  new_switch_process();
  obj(me).ochar = 8;
  proc(control).pwake = air_grab_sleep.address();
  rA0 = kLowPunch;
  rA8 = me;
  rA13 = switch_process;
  (void)run_code(handler(8, kLowPunch, false));
  EXPECT_EQ(code_name(proc(control).pwake), "do_air_slam");
}

// Where one input contains another, the longer must win: up, down, down gives fighter 9 row 40,
// while up, down gives row 6. The held switches matter too: block stops fighter 23, is allowed for
// 33's dive and is required for 36.
TEST_F(Handlers, TeleportsDivesAndTheirFallBacks) {
  struct Case {
    const char* what;
    u32 ch, code;
    std::vector<QueueEntry> sticks;
    u32 held;
    const char* started;
  } const cases[] = {
      {"9: up, down, down", 9, kUp, {{kDown, 14}, {kDown, 8}, {kUp, 2}}, 0, "do_body_propell_40"},
      {"9: up, down", 9, kUp, {{kDown, 8}, {kUp, 2}}, 0, "do_body_propell_6"},
      {"23: up, down", 23, kUp, {{kDown, 8}, {kUp, 2}}, 0, "do_body_propell_33"},
      {"23: up, down holding a button", 23, kUp, {{kDown, 8}, {kUp, 2}}, kHeldBlock, ""},
      {"28: back, back, forward",
       28,
       kRight,
       {{kLeft, 20}, {kLeft, 12}, {kRight, 2}},
       0,
       "do_body_propell_29"},
      {"35 shares it",
       35,
       kRight,
       {{kLeft, 20}, {kLeft, 12}, {kRight, 2}},
       0,
       "do_body_propell_29"},
      {"35: up, down", 35, kUp, {{kDown, 8}, {kUp, 2}}, 0, "do_body_propell_30"},
      {"36: back, forward with block",
       36,
       kRight,
       {{kLeft, 20}, {kRight, 2}},
       kHeldBlock,
       "do_zap_60"},
      {"36: without block", 36, kRight, {{kLeft, 20}, {kRight, 2}}, 0, ""},
      {"33: up, down", 33, kUp, {{kDown, 8}, {kUp, 2}}, kHeldBlock, "do_body_propell_36"},
      {"33: up, down holding run", 33, kUp, {{kDown, 8}, {kUp, 2}}, kHeldRun, ""},
      {"29: back, down", 29, kHighPunch, {{kDown, 8}, {kLeft, 2}}, 0, "do_zap_46"},
      {"29: stick away: his list",
       29,
       kHighPunch,
       {{kDown, 12}, {kLeft, 8}, {kUp, 2}},
       0x4,
       "do_stationary_13"},
      {"31: forward, back", 31, kLowKick, {{kLeft, 8}, {kRight, 2}}, 0, "do_body_propell_34"},
      {"33: back, back, forward with block",
       33,
       kRight,
       {{kLeft, 20}, {kLeft, 12}, {kRight, 2}},
       kHeldBlock,
       "do_body_propell_42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set for every case, zero included, so that a block or run held in one case isn't still down
    // in the next.
    hold(c.held);
    sticks(c.sticks);
    EXPECT_EQ(press(c.ch, c.code), c.started);
  }
  // Fighter 33's left / right row starts in the air too, and his left press with the opponent
  // to the left reaches the same row through sequence B.
  hold(kHeldBlock);
  // Fighter 33 is lifted 120 pixels and the same input is repeated, to show that the row has no
  // need of the ground.
  heights(120, 0);
  sticks({{kLeft, 20}, {kLeft, 12}, {kRight, 2}});
  EXPECT_EQ(press(33, kRight), "do_body_propell_42");
  heights(0, 0);
  // A negative distance puts the opponent on the left, which makes right the backward direction.
  // Back, back, forward is therefore entered as right, right, left, and the press handled is the
  // left one.
  place_him(-50);
  sticks({{kRight, 20}, {kRight, 12}, {kLeft, 2}});
  EXPECT_EQ(press(33, kLeft), "do_body_propell_42");
}

// The row of fighter `ch`'s list for `code` whose action is `action`.
u32 row_with(u32 ch, u32 code, const std::string& action) {
  // Searches the press list and returns the first match, or 0 if there is none. Dispatcher rows
  // have to be asked for in action_name's spelling, with a space before the number.
  for (u32 r : rows_of(move_list(ch, code, false)))
    if (action_name(rd32(r + kRowAction)) == action) return r;
  return 0;
}

// Calls the sequence matcher directly on one row instead of going through a handler, so nothing
// but the queues and the opponent's side decides. Stick sequences must be mirrored for the left
// side; the button sequence is the same on both.
TEST_F(Handlers, SixCodeGrimtideAndAnAmicadeOfButtonsOnBothSides) {
  struct Case {
    const char* what;
    i32 his_side;
    std::vector<QueueEntry> sticks, presses;
    u32 ch, code;
    const char* action;
    bool matches;
  } const cases[] = {
      {"16: six codes, opponent right",
       50,
       {{kLeft, 30}, {kRight, 25}, {kLeft, 20}, {kRight, 15}, {kLeft, 10}, {kRight, 5}},
       {},
       16,
       kLowPunch,
       "do_grimtide_2",
       true},
      {"16: six codes, opponent left",
       -50,
       {{kRight, 30}, {kLeft, 25}, {kRight, 20}, {kLeft, 15}, {kRight, 10}, {kLeft, 5}},
       {},
       16,
       kLowPunch,
       "do_grimtide_2",
       true},
      {"16: five codes",
       50,
       {{kUp, 30}, {kRight, 25}, {kLeft, 20}, {kRight, 15}, {kLeft, 10}, {kRight, 5}},
       {},
       16,
       kLowPunch,
       "do_grimtide_2",
       false},
      {"16: six codes too slowly",
       50,
       {{kLeft, 60}, {kRight, 25}, {kLeft, 20}, {kRight, 15}, {kLeft, 10}, {kRight, 5}},
       {},
       16,
       kLowPunch,
       "do_grimtide_2",
       false},
      {"5: Amicade, opponent right",
       50,
       {},
       {{kRun, 30}, {kLowPunch, 20}, {kRun, 10}, {kLowKick, 0}},
       5,
       kLowKick,
       "do_amicade",
       true},
      {"5: Amicade, opponent left",
       -50,
       {},
       {{kRun, 30}, {kLowPunch, 20}, {kRun, 10}, {kLowKick, 0}},
       5,
       kLowKick,
       "do_amicade",
       true},
      {"5: Amicade missing its low punch",
       50,
       {},
       {{kRun, 30}, {kRun, 10}, {kLowKick, 0}},
       5,
       kLowKick,
       "do_amicade",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sign gives the side, 50 to the right and -50 to the left, and with it whether sequence A
    // or B is compared.
    place_him(c.his_side);
    // Both queues are replaced for every case, the unused one with an empty list, so a finished
    // sequence from an earlier case can't match again.
    sticks(c.sticks);
    presses(c.presses);
    const u32 row = row_with(c.ch, c.code, c.action);
    // A row address of 0 would make the matcher read unrelated memory, so the test stops here if
    // the action isn't in the list.
    ASSERT_NE(row, 0u);
    rA0 = rd32(row + kRowP1Mask);
    rA1 = rd32(row + kRowP2Mask);
    rA8 = me;
    // The matcher is given the address of the window field, not of the row's start; the sequences
    // are read from there on. This is the same layout a bare sequence has.
    rA11 = row + kRowWindow;
    rA13 = switch_process;
    stick_look_lr(MatchIn::kSwitchProcess);
    // The answer comes back in the carry flag, 1 for a match, and it has to be read before any
    // other game routine runs and changes it.
    EXPECT_EQ(rC == 1, c.matches);
  }
}

}  // namespace move_lists_test
}  // namespace
}  // namespace vz
