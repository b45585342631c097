// The program's developer switches, as main() reads them: each case is a command line and the
// options it gives, written out (only what differs from a plain run of the game).
#include "app/switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::app {
namespace {

// Checks the switch parser by turning its result into one line of text and comparing that with the
// text each case expects. A case's arguments go through parsed(), which builds an argv and calls
// the real parser; described() then writes the run mode, followed by the options that differ from
// their plain values, in a fixed order. The whole string is compared, so a described option that
// changes unasked fails its row just as a missing one does. The cases share no state, and their
// order in the table does not matter.
const char* mode_name(RunMode m) {
  switch (m) {
    case RunMode::game: return "game";
    case RunMode::test_card: return "test_card";
    case RunMode::arena_view: return "arena_view";
    case RunMode::arena_hashes: return "arena_hashes";
    case RunMode::data_check: return "data_check";
  }
  // Reached only by a value outside the enumerators above. With no default in the switch, a
  // compiler can warn when a new mode is left out.
  return "?";
}

// The order of these lines is part of every expected string: moving one, or adding a field that is
// not at its plain value, changes what the table must say.
std::string described(const ProgramOptions& o) {
  std::string s = mode_name(o.run.mode);
  // A hold of 1 is left out, so "--check-data=5" followed by a bare "--check-data" must read as
  // plain "data_check": the later switch puts the hold back to 1.
  if (o.run.check_hold != 1) s += " hold=" + std::to_string(o.run.check_hold);
  // Arena 0 prints nothing, so "--arena=0" is told from a plain run by its mode alone.
  if (o.run.arena != 0) s += " arena=" + std::to_string(o.run.arena);
  if (!o.run.arena_pictures.empty()) s += " pictures=" + o.run.arena_pictures;
  if (o.trace_flow) s += " trace-flow";
  if (o.trace_fighters) s += " trace-fighters";
  if (!o.record_path.empty()) s += " record=" + o.record_path;
  if (!o.pads_path.empty()) s += " pads=" + o.pads_path;
  if (!o.hashes_path.empty()) s += " hashes=" + o.hashes_path;
  if (!o.command_line.empty()) s += " line=[" + o.command_line + "]";
  // The error is added to what was read before it: "-verbose --arena=99 --test-card" expects the
  // line "-verbose" and the mode still "game", as the reading stops ahead of the last switch.
  if (!o.error.empty()) s += " error=" + o.error;
  return s;
}

ProgramOptions parsed(const std::vector<std::string>& args) {
  // The program's name takes argv[0], as in main(), so a case lists only what follows it.
  std::vector<const char*> argv{"vzquenary"};
  // These pointers borrow from the strings in `args`, which must stay alive and unchanged until
  // the parser returns.
  for (const std::string& a : args) argv.push_back(a.c_str());
  return parse_program_switches(static_cast<int>(argv.size()), argv.data());
}

struct Case {
  std::vector<std::string> args;
  std::string want;
};

TEST(ProgramSwitches, EachCommandLineGivesItsOptions) {
  // clang-format off
  const Case cases[] = {
      {{}, "game"},
      {{"--test-card"}, "test_card"},
      {{"--check-data"}, "data_check"},
      {{"--check-data=25"}, "data_check hold=25"},
      {{"--check-data=3600"}, "data_check hold=3600"},
      {{"--check-data=5", "--check-data"}, "data_check"},
      {{"--arena=7"}, "arena_view arena=7"},
      {{"--arena=0"}, "arena_view"},
      {{"--arena-hashes"}, "arena_hashes"},
      {{"--arena-hashes=/tmp/pics"}, "arena_hashes pictures=/tmp/pics"},
      {{"--trace-flow"}, "game trace-flow"},
      {{"--trace-fighters"}, "game trace-flow trace-fighters"},
      {{"--record=a.rec", "--pads=b.rec", "--hashes=h.txt"}, "game record=a.rec pads=b.rec hashes=h.txt"},
      {{"--pads=b.rec", "--pads=c.rec"}, "game pads=c.rec"},
      // Everything else is WinMain's, in its order.
      {{"-nosound", "--trace-flow", "-verbose"}, "game trace-flow line=[-nosound -verbose]"},
      {{"--pads=", "--record=", "--hashes=", "--arena=", "--arena-hashes="},
       "game line=[--pads= --record= --hashes= --arena= --arena-hashes=]"},
      {{"--test-card=1", "--check-datax"}, "game line=[--test-card=1 --check-datax]"},
      // Several runs asked for: the test card, then the arena (the later of view and hashes),
      // then the data check.
      {{"--check-data", "--arena=3", "--test-card"}, "test_card arena=3"},
      {{"--check-data=9", "--arena=3"}, "arena_view arena=3"},
      {{"--arena=3", "--arena-hashes"}, "arena_hashes arena=3"},
      {{"--arena-hashes=out", "--arena=3"}, "arena_view arena=3 pictures=out"},
      // A bad value stops the reading with the message main() prints before exiting with 2.
      {{"--check-data=abc"}, "game error=vzquenary: --check-data takes a number of frames 1-3600 to hold each screen"},
      {{"--check-data="}, "game error=vzquenary: --check-data takes a number of frames 1-3600 to hold each screen"},
      {{"--check-data=0"}, "game error=vzquenary: --check-data takes a number of frames 1-3600 to hold each screen"},
      {{"--check-data=3601"}, "game error=vzquenary: --check-data takes a number of frames 1-3600 to hold each screen"},
      {{"--check-data=12x"}, "game error=vzquenary: --check-data takes a number of frames 1-3600 to hold each screen"},
      {{"--arena=44"}, "game error=vzquenary: --arena takes an arena number 0-43"},
      {{"--arena=-1"}, "game error=vzquenary: --arena takes an arena number 0-43"},
      {{"--arena=two"}, "game error=vzquenary: --arena takes an arena number 0-43"},
      {{"-verbose", "--arena=99", "--test-card"}, "game line=[-verbose] error=vzquenary: --arena takes an arena number 0-43"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += " " + a;
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the rebuilt
    // command line names the row that failed.
    EXPECT_EQ(described(parsed(c.args)), c.want) << "vzquenary" << line;
  }
}

}  // namespace
}  // namespace vz::app
