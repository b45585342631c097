/*
 * Turns the program's arguments into ProgramOptions. Each argument is looked up in one table, and
 * the matching entry's function stores its value in the options or, for most run modes, in a
 * scratch Asked. Arguments that match no entry are joined into the command line handed on. The run
 * mode is settled only after the last argument, and the first refused value ends the parse with a
 * message in error.
 */
#include "app/switches.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace vz::app {
namespace {

constexpr int kMaxCheckHold = 3600;  // a minute a screen
constexpr int kLastArena = 43;

// The run switches as given, before the one that runs is chosen.
struct Asked {
  bool test_card = false;
  int check_hold = -1;            // -1: no data check
  RunMode arena = RunMode::game;  // arena_view or arena_hashes when asked
};

// A switch and what it sets. `value` is what follows the '=' of a name ending in one.
struct Switch {
  const char* name;
  bool empty_value_taken;  // "name=" with nothing after it is still this switch
  bool (*apply)(const char* value, Asked& asked, ProgramOptions& o);
};

bool check_hold(const char* value, Asked& asked, ProgramOptions& o) {
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(value, &end, 10);
  // Each test stops a different input: "" converts nothing, "12x" leaves a tail, a number too big
  // for long sets errno, and 0 or 3601 is out of range.
  if (end == value || *end != '\0' || errno != 0 || n < 1 || n > kMaxCheckHold) {
    o.error = "vzquenary: --check-data takes a number of frames 1-" +
              std::to_string(kMaxCheckHold) + " to hold each screen";
    return false;
  }
  asked.check_hold = int(n);
  return true;
}

bool arena(const char* value, Asked& asked, ProgramOptions& o) {
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  // An empty value never gets here, since the table does not take "--arena=" alone. A number too
  // big for long comes back clamped, so the range test refuses it without errno.
  if (*end != '\0' || n < 0 || n > kLastArena) {
    o.error = "vzquenary: --arena takes an arena number 0-" + std::to_string(kLastArena);
    return false;
  }
  asked.arena = RunMode::arena_view;
  o.run.arena = int(n);
  return true;
}

bool test_card(const char*, Asked& asked, ProgramOptions&) {
  asked.test_card = true;
  return true;
}
bool trace_flow(const char*, Asked&, ProgramOptions& o) {
  o.trace_flow = true;
  return true;
}
bool trace_fighters(const char*, Asked&, ProgramOptions& o) {
  o.trace_flow = o.trace_fighters = true;
  return true;
}
bool check_data(const char*, Asked& asked, ProgramOptions&) {
  asked.check_hold = 1;
  return true;
}
bool record(const char* value, Asked&, ProgramOptions& o) {
  o.record_path = value;
  return true;
}
bool pads(const char* value, Asked&, ProgramOptions& o) {
  o.pads_path = value;
  return true;
}
bool hashes(const char* value, Asked&, ProgramOptions& o) {
  o.hashes_path = value;
  return true;
}
bool arena_hashes(const char* value, Asked& asked, ProgramOptions& o) {
  asked.arena = RunMode::arena_hashes;
  // The bare switch arrives with an empty value and must not wipe a pictures value given by an
  // earlier argument.
  if (*value) o.run.arena_pictures = value;
  return true;
}

// A name ending in '=' matches as a prefix and the others must match whole, so "--check-data"
// cannot swallow "--check-data=5" whatever the order here.
constexpr Switch kSwitches[] = {
    {"--test-card", false, test_card},
    {"--trace-flow", false, trace_flow},
    {"--trace-fighters", false, trace_fighters},
    {"--check-data", false, check_data},
    {"--check-data=", true, check_hold},
    {"--record=", false, record},
    {"--pads=", false, pads},
    {"--arena=", false, arena},
    {"--arena-hashes", false, arena_hashes},
    {"--arena-hashes=", false, arena_hashes},
    {"--hashes=", false, hashes},
};

// The switch `arg` is, with its value; null when it is none of them.
const Switch* find(const char* arg, const char** value) {
  for (const Switch& s : kSwitches) {
    const std::string_view name = s.name;
    if (name.back() != '=') {
      if (name == arg) return *value = "", &s;
      continue;
    }
    if (std::strncmp(arg, s.name, name.size()) != 0) continue;
    *value = arg + name.size();
    // With nothing after the '=', "--pads=" falls through to the command line, while
    // "--check-data=" is still taken so that its function can report the missing number.
    if (**value != '\0' || s.empty_value_taken) return &s;
  }
  return nullptr;
}

}  // namespace

ProgramOptions parse_program_switches(int argc, const char* const* argv) {
  ProgramOptions o;
  Asked asked;
  for (int i = 1; i < argc; ++i) {
    const char* value = nullptr;
    if (const Switch* s = find(argv[i], &value)) {
      // On a refusal the mode is still the default, so the caller has to look at error before run.
      if (!s->apply(value, asked, o)) return o;
      continue;
    }
    if (!o.command_line.empty()) o.command_line += ' ';
    o.command_line += argv[i];
  }
  // A fixed precedence, whatever the order of the arguments: test card, then arena, then data
  // check. Between the two arena switches the later one wins, as both write the same field.
  if (asked.test_card) {
    o.run.mode = RunMode::test_card;
  } else if (asked.arena != RunMode::game) {
    o.run.mode = asked.arena;
  } else if (asked.check_hold >= 0) {
    o.run.mode = RunMode::data_check;
    o.run.check_hold = asked.check_hold;
  }
  return o;
}

}  // namespace vz::app
