// The special-move rows, the one place they are written down: a line a row, grouped in lists by
// fighter and switch, each list closed by an "end" line. The game lays the rows out in game
// memory at start-up (game/specials/move_rows.cpp) and resolves the routine names to code
// addresses; the generator refuses content that breaks a rule below (tools/datagen/move_check.cpp),
// with the same messages the game's start-up would give. Header-only.
//
// A row: the buttons that may be held ("HP+LK", player 1's; player 2's follow), the action type
// (0-7, the gate), the window in ticks (0: no sequence), sequence A (newest first, as seen with
// the opponent to the right; sequence B mirrors the stick codes), the condition routine ("" for
// none) and the action: a routine's name, or a dispatcher and its row ("do_zap 0"), which names
// that row's launch stub.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::content::moves {

inline constexpr int kCharacters = 37;
inline constexpr int kAllFighters = -1;  // a list every fighter's table entry leads to
inline constexpr int kSequenceMax = 6;
inline constexpr int kMaxType = 7;
inline constexpr uint32_t kRowBytes = 44;

// Switch codes and their names: buttons 0-5, stick 6-9.
inline constexpr std::array<std::string_view, 10> kSwitchNames = {"HP", "LP", "BL", "HK", "LK",
                                                                  "RN", "U",  "D",  "L",  "R"};
inline constexpr int kFirstStickCode = 6;
// Player 1's and player 2's switch-word bit of each button (codes 0-5).
inline constexpr std::array<uint32_t, 6> kButtonBit1 = {1u << 4, 1u << 16, 1u << 5, 1u << 6, 1u << 17, 1u << 18};
inline constexpr std::array<uint32_t, 6> kButtonBit2 = {1u << 12, 1u << 20, 1u << 13, 1u << 14, 1u << 21, 1u << 22};

struct Row {
  int fighter;         // character id, or kAllFighters
  const char* sw;      // the switch: "HP", "U", ...; "^HP" is its release
  const char* mask;    // "end" closes the list
  int type = 0;
  int window = 0;
  const char* seq = "";
  const char* cond = "";
  const char* action = "";
};

// clang-format off
inline constexpr Row kRows[] = {
    // Fighter 0, complete.
    {0, "HP", "HP+LK", 0, 24, "R,D", "q_not_action_60c", "do_stationary 10"},
    {0, "HP", "HP+LK", 0, 24, "L,D", "", "do_zap 0"},
    {0, "HP", "end"},
    {0, "LP", "LP", 0, 24, "R,L", "", "do_stationary 5"},
    {0, "LP", "end"},
    {0, "HK", "HK", 2, 48, "U,D,D,L", "q_grimtide", "do_grimtide_1"},
    {0, "HK", "HK", 6, 56, "D,L,R,D", "q_amicade_160", "do_amicade"},
    {0, "HK", "HK", 0, 24, "R,L", "q_zap_64_block_40", "do_body_propell 28"},
    {0, "HK", "end"},
    {0, "LK", "BL+LK", 0, 40, "L,U,U", "q_pit", "do_pit_grimtide"},
    {0, "LK", "LK", 7, 48, "D,D,R,R", "q_amicade", "do_stationary 24"},
    {0, "LK", "LK", 0, 24, "R,D,L", "q_zap_64", "do_body_propell 44"},
    {0, "LK", "end"},
    {0, "^HP", "HP", 4, 40, "BL,BL,BL", "q_hp_64_feralux", "do_feralux"},
    {0, "^HP", "end"},
    {0, "^LP", "LP", 2, 48, "R,D,D,R", "q_lp_64_grimtide", "do_grimtide_2"},
    {0, "^LP", "end"},
    // The rows that show each rule.
    {3, "HP", "HP", 0, 24, "R,D", "", "do_axe_up"},
    {3, "HP", "end"},
    {10, "^HP", "HP", 5, 40, "R,D,R,R", "q_hp_64", "do_feralux"},
    {10, "^HP", "end"},
    {12, "HK", "HK", 0, 16, "HK,BL,LP", "q_yes", "do_xm_2_tusk"},
    {12, "HK", "end"},
    {16, "LP", "LP", 2, 48, "R,L,R,L,R,L", "q_grimtide", "do_grimtide_2"},
    {16, "LP", "end"},
    {17, "^HP", "HP", 1, 0, "", "q_block_32_hp_40", "do_zap 41"},
    {17, "^HP", "end"},
    {18, "BL", "BL", 1, 0, "", "q_air_throw", "do_air_slam"},
    {18, "BL", "end"},
    {19, "BL", "BL+LP+LK", 0, 0, "", "q_away_block_lp_lk", "do_body_propell 21"},
    {19, "BL", "end"},
    {26, "BL", "BL", 4, 48, "BL,RN,RN,BL,BL", "q_feralux_112_144", "do_feralux"},
    {26, "BL", "end"},
    {33, "L", "BL", 1, 40, "R,L,L", "", "do_body_propell 42"},
    {33, "L", "end"},
    {33, "R", "BL", 1, 40, "R,L,L", "", "do_body_propell 42"},
    {33, "R", "end"},
    // Every fighter's release of run: the mercy.
    {kAllFighters, "^RN", "RN", 3, 40, "D,D", "q_mercy_req", "do_mercy"},
    {kAllFighters, "^RN", "end"},
};
// clang-format on

// Routine names rows may give as conditions, and as actions beside the launch stubs.
inline constexpr std::string_view kConditions[] = {
    "q_finish_state", "q_amicade", "q_grimtide", "q_finish_range", "q_mercy_given", "q_feralux_range",
    "q_feralux", "q_pit", "q_yes", "q_hp_64_feralux", "q_lp_64_grimtide", "q_lk_128_grimtide",
    "q_hk_64_grimtide", "q_block_run_grimtide", "q_block_run_finish", "q_room_96_grimtide", "q_amicade_160",
    "q_amicade_192", "q_amicade_208", "q_amicade_close", "q_hp_64", "q_finish_32_112", "q_finish_48_80",
    "q_finish_80_112", "q_finish_80_144", "q_finish_96_128", "q_finish_96_144", "q_finish_96_192",
    "q_finish_128_176", "q_finish_192_256", "q_finish_208_320", "q_finish_240_336", "q_finish_256_304",
    "q_finish_256_336", "q_finish_160_224", "q_feralux_72_88", "q_feralux_72_112", "q_feralux_88_120",
    "q_feralux_88_144", "q_feralux_96_128", "q_feralux_112_144", "q_feralux_144_176", "q_feralux_160_336",
    "q_finish_160_192_lk", "q_finish_160_224_room", "q_finish_208_320_block_run", "q_not_action_60c",
    "q_zap_64", "q_zap_64_block_40", "q_block_32", "q_block_32_hp_40", "q_zap_56", "q_morvzap2_128",
    "q_swat_gun_80", "q_flash_128", "q_away_block_lp_lk", "q_stick_away", "q_air_throw", "q_am_i_grisked",
    "q_is_he_grisked", "q_he_is_human", "q_net_80", "q_zap_128_not_shocked", "q_litening_112",
    "q_zap_56_airborne", "q_norb_80_ego_150", "q_yes_block_8", "q_tulvek_slam_128", "q_zophira_roll_32",
    "q_decoy_forward_80", "q_decoy_80", "q_block_32_not_60c", "q_no_hits", "q_block_48_not_509_600",
    "q_spear_96", "q_throw_fan_160", "q_orb_fast_96", "q_orb_slow_96", "q_hp_lp_exactly", "q_not_616",
    "q_hits_3_not_boss", "q_hv_decoy_256", "q_puddle_192", "q_no_net_proc", "q_no_ice_proc",
    "q_no_hits_not_62b", "q_spin_96", "q_hits_1_not_60c", "q_not_reeling", "q_lk_128_not_600",
    "q_no_zap_proc", "q_boss_toss", "q_amicade_stick_down", "q_amicade_run", "q_f_zophira", "q_f_tulvek",
    "q_f_oldhv", "q_mercy_req",
};
inline constexpr std::string_view kActions[] = {
    "do_grimtide_1", "do_grimtide_2", "do_pit_grimtide", "do_feralux", "do_amicade", "do_tottlex",
    "do_air_slam",   "do_om_backsnap", "do_mercy",
};

// The three dispatchers: rows, and rows only their own code starts (no launch stub).
struct Dispatcher {
  std::string_view name;
  int rows;
  std::array<int, 2> unused;
};
inline constexpr Dispatcher kDispatchers[] = {
    {"do_stationary", 42, {-1, -1}},
    {"do_body_propell", 45, {11, -1}},
    {"do_zap", 63, {29, 31}},
};
// Launch stubs with names of their own.
struct NamedStub {
  int dispatcher;
  int row;
  std::string_view name;
};
inline constexpr NamedStub kNamedStubs[] = {
    {0, 1, "do_vae_scream"},   {0, 2, "do_axe_up"},       {0, 3, "do_fast_axe_up"},
    {0, 7, "do_quake"},        {0, 16, "do_hi_kick"},     {0, 17, "do_lo_kick"},
    {0, 18, "do_sweep_kick"},  {0, 19, "do_duck_punch"},  {0, 20, "do_duck_kickh"},
    {0, 21, "do_duck_kickl"},  {0, 22, "do_uppercut"},    {0, 23, "do_roundhouse"},
    {0, 40, "do_oldtavro_twirl"},
};
// Morph stubs: one a character id but the shape-shifter's own and 27's; four named.
inline constexpr int kShapeShifter = 12;
struct NamedMorph {
  int target;
  std::string_view name;
};
inline constexpr NamedMorph kNamedMorphs[] = {
    {1, "do_xm_2_quilla"}, {3, "do_xm_2_ind"}, {6, "do_xm_2_vae"}, {10, "do_xm_2_tusk"}};
constexpr bool has_morph_stub(int target) { return target >= 0 && target < kCharacters && target != kShapeShifter && target != 27; }

// The name of launch stub `row` of dispatcher `d` (an unnamed one reads "do_zap_17").
inline std::string stub_name(int d, int row) {
  for (const NamedStub& s : kNamedStubs)
    if (s.dispatcher == d && s.row == row) return std::string(s.name);
  return std::string(kDispatchers[d].name) + "_" + std::to_string(row);
}
inline std::string morph_name(int target) {
  for (const NamedMorph& m : kNamedMorphs)
    if (m.target == target) return std::string(m.name);
  return "do_xm_2_" + std::to_string(target);
}

// A row as laid out in game memory.
struct Laid {
  uint32_t mask1 = 0, mask2 = 0;
  uint16_t type = 0, window = 0;
  std::array<int16_t, kSequenceMax> a{}, b{};
  std::string cond, action;  // routine names ("" = none)
};

// Where a row sits, for messages: "fighter 0, press HP, row 2".
inline std::string where(const Row& r, int row_in_list) {
  std::string_view sw = r.sw;
  const bool release = !sw.empty() && sw.front() == '^';
  if (release) sw.remove_prefix(1);
  return (r.fighter == kAllFighters ? std::string("every fighter") : "fighter " + std::to_string(r.fighter)) +
         (release ? ", release " : ", press ") + std::string(sw) + ", row " + std::to_string(row_in_list);
}

inline int switch_code(std::string_view name) {
  for (size_t i = 0; i < kSwitchNames.size(); ++i)
    if (kSwitchNames[i] == name) return int(i);
  return -1;
}

namespace detail {
inline std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    size_t at = text.find(sep);
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return out;
}
inline bool known(std::string_view name, const std::string_view* begin, const std::string_view* end) {
  for (const std::string_view* n = begin; n != end; ++n)
    if (*n == name) return true;
  return false;
}
}  // namespace detail

// The action's routine name, or "" with `problem` set.
inline std::string action_routine(std::string_view action, std::string& problem) {
  const size_t space = action.find(' ');
  if (space != std::string_view::npos) {
    const std::string_view disp = action.substr(0, space), num = action.substr(space + 1);
    for (int d = 0; d < 3; ++d) {
      if (kDispatchers[d].name != disp) continue;
      int row = 0;
      if (num.empty() || num.size() > 3) row = -1;
      for (char c : num) row = (c >= '0' && c <= '9' && row >= 0) ? row * 10 + (c - '0') : -1;
      if (row < 0 || row >= kDispatchers[d].rows) {
        problem = "action: " + std::string(disp) + " has no row '" + std::string(num) + "'";
        return "";
      }
      if (row == kDispatchers[d].unused[0] || row == kDispatchers[d].unused[1]) {
        problem = "action: " + std::string(action) + " is a row only its dispatcher's own code starts";
        return "";
      }
      return stub_name(d, row);
    }
    problem = "action: unknown routine '" + std::string(action) + "'";
    return "";
  }
  for (int d = 0; d < 3; ++d)
    for (int row = 0; row < kDispatchers[d].rows; ++row)
      if (stub_name(d, row) == action) return std::string(action);
  for (int t = 0; t < kCharacters; ++t)
    if (has_morph_stub(t) && morph_name(t) == action) return std::string(action);
  if (detail::known(action, std::begin(kActions), std::end(kActions))) return std::string(action);
  problem = "action: unknown routine '" + std::string(action) + "'";
  return "";
}

// Lays out one row; answers "" or what is wrong (without the row's place).
inline std::string lay_row(const Row& r, Laid& out) {
  out = Laid{};
  // Masks: player 1's bits from the names, player 2's the same buttons at his positions.
  for (std::string_view b : detail::split(r.mask, '+')) {
    const int code = switch_code(b);
    if (code < 0 || code >= kFirstStickCode) return "mask: '" + std::string(b) + "' is not one of the player's six buttons";
    out.mask1 |= kButtonBit1[size_t(code)];
    out.mask2 |= kButtonBit2[size_t(code)];
  }
  if (out.mask1 == 0) return "mask: no button (a zero mask would end the list)";
  if (r.type < 0 || r.type > kMaxType) return "type: " + std::to_string(r.type) + " is above 7";
  if (r.window < 0 || r.window > 0xFFFF) return "window: " + std::to_string(r.window) + " does not fit 16 bits";
  out.type = uint16_t(r.type);
  out.window = uint16_t(r.window);
  std::vector<std::string_view> codes = detail::split(r.seq, ',');
  if (r.window == 0 && !codes.empty()) return "sequence: given with window 0, where it is never read";
  if (r.window != 0 && codes.empty()) return "sequence: empty with a window";
  if (codes.size() > size_t(kSequenceMax)) return "sequence: more than six codes";
  int kind = -1;
  for (size_t i = 0; i < codes.size(); ++i) {
    const int code = switch_code(codes[i]);
    if (code < 0) return "sequence: '" + std::string(codes[i]) + "' is no switch";
    if (code == 0) return "sequence: code 0 (HP) would end the sequence";
    const int k = code >= kFirstStickCode ? 1 : 0;
    if (kind >= 0 && k != kind) return "sequence: button and stick codes mixed";
    kind = k;
    const int mirrored = code == 8 ? 9 : code == 9 ? 8 : code;
    out.a[i] = int16_t(code);
    out.b[i] = int16_t(mirrored);
  }
  out.cond = r.cond;
  if (!out.cond.empty() && !detail::known(out.cond, std::begin(kConditions), std::end(kConditions)))
    return "condition: unknown routine '" + out.cond + "'";
  std::string problem;
  out.action = action_routine(r.action, problem);
  return problem;
}

// A list: its fighter and switch, and where its rows start in kRows.
struct List {
  int fighter;
  std::string_view sw;
  size_t first, rows;
};

// The lists of `rows` in order, or the first problem ("fighter 0, press HP, row 2: ...").
template <size_t N>
std::string lists_of(const Row (&rows)[N], std::vector<List>& out) {
  out.clear();
  size_t i = 0;
  while (i < N) {
    const Row& head = rows[i];
    if (head.fighter != kAllFighters && (head.fighter < 0 || head.fighter >= kCharacters))
      return where(head, 0) + ": no such fighter";
    std::string_view sw = head.sw;
    if (!sw.empty() && sw.front() == '^') sw.remove_prefix(1);
    const int code = switch_code(sw);
    if (code < 0) return where(head, 0) + ": '" + std::string(head.sw) + "' is no switch";
    if (std::string_view(head.sw).front() == '^' && code >= kFirstStickCode)
      return where(head, 0) + ": stick releases lead to no handler";
    for (const List& l : out)
      if (l.fighter == head.fighter && l.sw == head.sw) return where(head, 0) + ": the list is given twice";
    size_t n = 0;
    for (;; ++n) {
      if (i + n == N) return where(head, int(n)) + ": the list has no \"end\" line";
      const Row& r = rows[i + n];
      if (r.fighter != head.fighter || std::string_view(r.sw) != head.sw)
        return where(head, int(n)) + ": the list has no \"end\" line";
      if (std::string_view(r.mask) == "end") break;
      Laid laid;
      if (std::string p = lay_row(r, laid); !p.empty()) return where(r, int(n)) + ": " + p;
    }
    out.push_back({head.fighter, head.sw, i, n});
    i += n + 1;
  }
  return "";
}

// Bytes of the laid-out lists: the rows, and a zero word after each list.
template <size_t N>
constexpr uint32_t laid_bytes(const Row (&rows)[N]) {
  uint32_t bytes = 0;
  for (const Row& r : rows) bytes += std::string_view(r.mask) == "end" ? 4 : kRowBytes;
  return bytes;
}

}  // namespace vz::content::moves
