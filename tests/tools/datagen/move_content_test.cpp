// The move rows' content check: the game's rows pass, and each kind of bad row is refused with
// its fighter, switch, row and field named.
#include <gtest/gtest.h>

#include <string>

#include "tools/datagen/move_check.h"

namespace vz::tools::datagen {
namespace {

namespace mc = content::moves;

TEST(MoveContent, TheGamesRowsPass) {
  // The streamed front() runs only when the expectation fails, so it is never called on the empty
  // list that a pass gives.
  EXPECT_TRUE(check_move_content().empty()) << check_move_content().front();
}

// Puts the row under test at index 1, between a good row and the end line of the same list, and
// answers the first problem reported, or an empty string when there is none. A row with two faults
// is therefore judged by the first one alone.
std::string problem_of(const mc::Row& bad) {
  // Row 0 has no condition, so it also serves the cases about a row that is always beaten: right,
  // down within 24 is already met whenever right, down, left within 16 is. Cases that use left,
  // down keep clear of it.
  const mc::Row rows[] = {{5, "HP", "HP", 0, 24, "R,D", "", "do_zap 0"}, bad, {5, "HP", "end"}};
  const std::vector<std::string> p = check_move_rows(rows);
  return p.empty() ? "" : p.front();
}

// The expected text is compared whole, place and wording alike. The LP case is reported against
// the HP list, because that list is the one cut off before its end line, at row 1.
TEST(MoveContent, EachBadRowIsRefusedNamingItsPlace) {
  struct Case {
    mc::Row row;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {{5, "HP", "HP", 0, 24, "R,D", "q_nothing", "do_zap 0"}, "fighter 5, press HP, row 1: condition: unknown routine 'q_nothing'"},
      {{5, "HP", "HP", 0, 24, "R,D", "", "do_nothing"}, "fighter 5, press HP, row 1: action: unknown routine 'do_nothing'"},
      {{5, "HP", "HP", 8, 24, "R,D", "", "do_zap 0"}, "fighter 5, press HP, row 1: type: 8 is above 7"},
      {{5, "HP", "HP", 0, 24, "R,D,R,D,R,D,R", "", "do_zap 0"}, "fighter 5, press HP, row 1: sequence: more than six codes"},
      {{5, "HP", "HP", 0, 24, "HP,BL", "", "do_zap 0"}, "fighter 5, press HP, row 1: sequence: code 0 (HP) would end the sequence"},
      {{5, "HP", "HP", 0, 24, "BL,D", "", "do_zap 0"}, "fighter 5, press HP, row 1: sequence: button and stick codes mixed"},
      {{5, "HP", "HP+U", 0, 24, "R,D", "", "do_zap 0"}, "fighter 5, press HP, row 1: mask: 'U' is not one of the player's six buttons"},
      {{5, "HP", "HP", 0, 24, "R,D", "", "do_body_propell 11"}, "fighter 5, press HP, row 1: action: do_body_propell 11 is a row only its dispatcher's own code starts"},
      {{5, "HP", "HP", 0, 24, "R,D", "", "do_zap 29"}, "fighter 5, press HP, row 1: action: do_zap 29 is a row only its dispatcher's own code starts"},
      {{5, "HP", "HP", 0, 24, "R,D", "", "do_zap 31"}, "fighter 5, press HP, row 1: action: do_zap 31 is a row only its dispatcher's own code starts"},
      {{5, "HP", "HP", 0, 24, "R,D", "", "do_zap 63"}, "fighter 5, press HP, row 1: action: do_zap has no row '63'"},
      {{5, "LP", "LP", 0, 24, "R,D", "", "do_zap 0"}, "fighter 5, press HP, row 1: the list has no \"end\" line"},
      {{5, "HP", "HP", 0, 12, "L,D", "", "do_zap 0"}, "fighter 5, press HP, row 1: window: 12 is outside 16..64"},
      {{5, "HP", "HP", 0, 72, "L,D", "", "do_zap 0"}, "fighter 5, press HP, row 1: window: 72 is outside 16..64"},
      {{5, "HP", "LK", 0, 24, "L,D", "", "do_zap 0"}, "fighter 5, press HP, row 1: mask: the button that starts the row is not in it"},
      {{5, "HP", "HP", 0, 24, "BL,LK", "", "do_zap 0"},
       "fighter 5, press HP, row 1: sequence: a button sequence must start with the press that starts the row"},
      {{5, "HP", "HP", 0, 24, "R,D", "", "do_zap 1"}, "fighter 5, press HP, row 1: row 0 of the list always wins before it"},
      {{5, "HP", "HP", 0, 16, "R,D,L", "", "do_zap 1"}, "fighter 5, press HP, row 1: row 0 of the list always wins before it"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(problem_of(c.row), c.message);
}

TEST(MoveContent, ALaterRowAnEarlierOneAlwaysBeatsNamesThatRow) {
  // Rows 1 and 2 share left, down, and the window of 24 covers the one of 16, so row 2 can never
  // be reached. Row 0 starts with right and beats neither, which shows that the message names the
  // row that really wins.
  const mc::Row rows[] = {{5, "HP", "HP", 0, 24, "R,D", "", "do_zap 0"},
                          {5, "HP", "HP", 0, 24, "L,D", "", "do_zap 1"},
                          {5, "HP", "HP", 0, 16, "L,D", "", "do_zap 2"},
                          {5, "HP", "end"}};
  const std::vector<std::string> p = check_move_rows(rows);
  // Stops the test here when nothing was reported, since front() on an empty vector is undefined.
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.front(), "fighter 5, press HP, row 2: row 1 of the list always wins before it");
}

// A bare action names a launch stub by its own name or "<dispatcher>_<row>", a shape-shifter's
// morph stub, or a routine of the action list.
TEST(MoveContent, BareActionNamesResolveOnlyToStubsThatExist) {
  struct Case {
    const char* action;
    bool known;
  };
  // The number must be written exactly as the row is, so a leading zero, a sign or trailing
  // letters are refused. Numbers between two accepted ones can fail too: do_xm_2_12 lies between 5
  // and 36 yet has no stub.
  const Case cases[] = {
      {"do_zap_17", true},       {"do_zap_62", true},       {"do_zap_0", true},
      {"do_zap_63", false},      {"do_zap_017", false},     {"do_zap_", false},
      {"do_zap_-1", false},      {"do_zap17", false},       {"do_zap_17x", false},
      {"do_stationary_1", false},  // row 1 has a name of its own
      {"do_vae_scream", true},   {"do_axe_up", true},       {"do_body_propell_44", true},
      {"do_xm_2_5", true},       {"do_xm_2_36", true},      {"do_xm_2_37", false},
      {"do_xm_2_12", false},     {"do_xm_2_27", false},     {"do_xm_2_1", false},
      {"do_xm_2_quilla", true},  {"do_mercy", true},        {"do_merc", false},
  };
  for (const Case& c : cases) {
    // Declared afresh for each case, so a message from an earlier name cannot carry over into the
    // next.
    std::string problem;
    const std::string routine = mc::action_routine(c.action, problem);
    // A known name comes back unchanged with no problem set; an unknown one gives an empty name
    // and a message.
    EXPECT_EQ(routine, c.known ? c.action : "") << c.action;
    EXPECT_EQ(problem, c.known ? "" : std::string("action: unknown routine '") + c.action + "'")
        << c.action;
  }
}

TEST(MoveContent, AListWithoutItsEndLineIsRefused) {
  // The caret marks a release, which the message spells out. The missing end is placed at row 1,
  // one past the only row.
  const mc::Row rows[] = {{5, "^HP", "HP", 4, 40, "BL,BL,BL", "", "do_mercy"}};
  EXPECT_EQ(check_move_rows(rows).front(),
            "fighter 5, release HP, row 1: the list has no \"end\" line");
}

TEST(MoveContent, AStickRowMustStartWithItsOwnDirectionOnOneSide) {
  // Up is the same on both sides, so mirroring cannot rescue a sequence that starts with down.
  const mc::Row up[] = {{5, "U", "BL", 0, 24, "D,U", "", "do_zap 0"}, {5, "U", "end"}};
  EXPECT_EQ(check_move_rows(up).front(),
            "fighter 5, press U, row 0: sequence: a stick sequence must start with the direction "
            "that starts the row");
  // Left with sequence A starting right is left on sequence B.
  const mc::Row left[] = {{5, "L", "BL", 1, 40, "R,L,L", "", "do_zap 0"}, {5, "L", "end"}};
  // Mirrored, right, left, left becomes left, right, right, whose first code is the direction that
  // starts the row.
  EXPECT_TRUE(check_move_rows(left).empty());
}

TEST(MoveContent, AnEarlierRowWithAConditionOfItsOwnLeavesTheLaterOneReachable) {
  // Both rows ask for the same input in the same window; only the condition, which may fail, lets
  // row 1 have its turn.
  const mc::Row rows[] = {{5, "HP", "HP", 0, 24, "R,D", "q_zap_64", "do_zap 0"},
                          {5, "HP", "HP", 0, 24, "R,D", "", "do_zap 1"},
                          {5, "HP", "end"}};
  EXPECT_TRUE(check_move_rows(rows).empty());
}

TEST(MoveContent, BadBareSequencesAreRefused) {
  EXPECT_TRUE(check_bare_sequences().empty());
  mc::Laid laid;
  // An empty answer means the sequence was laid; otherwise the text is the problem, without any
  // fighter or row in front.
  EXPECT_EQ(mc::lay_sequence(24, "R,BL", laid), "sequence: button and stick codes mixed");
  EXPECT_EQ(mc::lay_sequence(0, "R", laid),
            "sequence: given with window 0, where it is never read");
}

TEST(MoveContent, StickSequencesMirrorAndButtonsStay) {
  mc::Laid laid;
  // The same result object is refilled by each call below, so the expectations must follow their
  // own call.
  ASSERT_EQ(mc::lay_row({0, "HP", "HP+LK", 0, 24, "R,D,L", "", "do_zap 0"}, laid), "");
  EXPECT_EQ(laid.mask1, 0x10u | 0x20000u);
  EXPECT_EQ(laid.mask2, 0x1000u | 0x200000u);
  // Right is 9, down 7 and left 8, with 0 closing the sequence. The second copy swaps 9 and 8 and
  // leaves 7 alone.
  EXPECT_EQ((std::vector<int16_t>(laid.a.begin(), laid.a.begin() + 4)),
            (std::vector<int16_t>{9, 7, 8, 0}));
  EXPECT_EQ((std::vector<int16_t>(laid.b.begin(), laid.b.begin() + 4)),
            (std::vector<int16_t>{8, 7, 9, 0}));
  ASSERT_EQ(mc::lay_row({0, "HP", "HP", 0, 24, "BL,RN", "", "do_axe_up"}, laid), "");
  // Buttons have no side, so the two copies must be equal over their whole length.
  EXPECT_EQ(laid.a, laid.b);
  EXPECT_EQ(laid.action, "do_axe_up");
  ASSERT_EQ(mc::lay_row({0, "HP", "HP", 0, 24, "BL,RN", "", "do_stationary 2"}, laid), "");
  // A dispatcher with a row number is resolved to the stub's own name, the same one the bare
  // action gave above.
  EXPECT_EQ(laid.action, "do_axe_up");
}

}  // namespace
}  // namespace vz::tools::datagen
