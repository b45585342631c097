/*
 * Builds the text of a fatal stop and passes it to a replaceable hook that ends the program.
 * Lock-up reports print a detailed line to the error stream, load the code and a format address
 * into registers, and go through vzfatal_error just as game code does. That function copies the
 * format out of game memory, formats it and calls fatal_stop, where file errors also arrive once
 * their own hook has had its turn. The hooks and the lock-up context are plain global pointers,
 * changed only through their setters.
 */
#include "host/machine/fatal.h"

#include <cstdio>
#include <cstdlib>

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"

namespace vz {
namespace {

void default_hook(const std::string& message) {
  std::fprintf(stderr, "DOV Fatal Error!: %s\n", message.c_str());
  std::exit(255);
}

FatalHook g_hook = &default_hook;
LockupContext g_lockup_context = nullptr;
FatalHook g_file_hook = nullptr;

// Kept in game memory, not as a host string, because vzfatal_error reads its format through a game
// address in rB1.
const GameString s_lockup_fmt{"lockup_fmt", "SYSTEM LOCK UP - %d"};

constexpr std::size_t kMaxMessage = 80;
constexpr u32 kMaxFormat = 256;

}  // namespace

FatalHook set_fatal_hook(FatalHook hook) {
  FatalHook old = g_hook;
  // Null puts the default hook back, so g_hook is never null and fatal_stop can call it without a
  // test.
  g_hook = hook ? hook : &default_hook;
  return old;
}

FatalHook set_file_error_hook(FatalHook hook) {
  FatalHook old = g_file_hook;
  g_file_hook = hook;
  return old;
}

void file_error_stop(const std::string& message) {
  // If this hook is unset or returns, the fatal hook still gets the same message.
  if (g_file_hook) g_file_hook(message);
  fatal_stop(message);
}

void throwing_fatal_hook(const std::string& message) { throw FatalStop(message); }

void fatal_stop(const std::string& message) {
  g_hook(message);
  // Reached only when the hook returns; it keeps the noreturn promise.
  std::exit(255);
}

std::string format_game_message(const std::string& format, u32 value) {
  std::string out;
  char buf[16];
  // The length is tested before each step, so one conversion may overshoot: 79 characters followed
  // by %d of -12 make 82, and the final resize cuts them to 80.
  for (std::size_t i = 0; i < format.size() && out.size() < kMaxMessage; ++i) {
    char c = format[i];
    if (c != '%' || i + 1 == format.size()) {
      out += c;
      continue;
    }
    char k = format[++i];
    switch (k) {
      case 'd':
      case 'i':
        std::snprintf(buf, sizeof buf, "%d", static_cast<i32>(value));
        out += buf;
        break;
      case 'u':
        std::snprintf(buf, sizeof buf, "%u", value);
        out += buf;
        break;
      case 'x':
        std::snprintf(buf, sizeof buf, "%x", value);
        out += buf;
        break;
      case 'X':
        std::snprintf(buf, sizeof buf, "%X", value);
        out += buf;
        break;
      case '%': out += '%'; break;
      default:
        out += '%';
        out += k;
        break;  // anything else is printed as written
    }
  }
  if (out.size() > kMaxMessage) out.resize(kMaxMessage);
  return out;
}

void vzfatal_error() {
  std::string format;
  u32 a = rB1;
  // Each byte is checked before it is read, so a string without a NUL ends at 256 bytes or where
  // valid memory ends.
  for (u32 n = 0; n < kMaxFormat && mem.valid(a + n, 1); ++n) {
    u8 c = mem.read_at(a + n, 1)[0];
    if (c == 0) break;
    format += static_cast<char>(c);
  }
  // With a bad start address the loop has collected nothing, so the address itself is reported in
  // place of an empty message.
  if (!mem.valid(a, 1)) fatal_stop(format_game_message("bad fatal message at %x", a));
  fatal_stop(format_game_message(format, rB0));
}

u32 lockup_format_address() { return s_lockup_fmt.addr(); }

const char* lockup_meaning(u32 code) {
  switch (code) {
    case kLockKillNotActive: return "kill of a process that is not active";
    case kLockProcessReturned: return "a process returned instead of sleeping or ending";
    case kLockStackOverflow: return "process stack overflow";
    case kLockStackUnderflow: return "process stack underflow";
    case kLockBadAddress: return "bad game memory address";
    case kLockBadCodeAddress: return "not a code address";
    case kLockSleepInPlainCall: return "sleep under a plain call";
    case kLockCodeZero: return "code address 0";
    case kLockJumpNowhere: return "jump outside any process";
    case kLockRunawayScript: return "runaway animation script";
    case kLockDataTooBig: return "process data larger than its kind's room";
    case kLockRunInsideBody: return "invoke or run_code inside a routine body";
    case kLockBadTableEntry: return "a number beyond its table, or an empty slot";
    case kLockDispatchRow: return "dispatch row out of range";
    case kLockBadMoveType: return "move row action type outside the gate table";
    case kLockBadComboLink: return "combo link or chain step past its tables";
    case kLockRunawayProcess: return "a process ran on without sleeping";
    default: return "";
  }
}

void set_lockup_context(LockupContext context) { g_lockup_context = context; }

void report_lockup_code(u32 code, const std::string& cause) {
  // A fault while describing a fault (memory gone at exit, say) reports the code alone.
  static bool describing = false;
  if (describing) {
    rB0 = code;
    rB1 = s_lockup_fmt.addr();
    vzfatal_error();
  }
  describing = true;
  struct Done {
    // Clears the flag when a throwing hook unwinds, so the next report is described in full.
    // std::exit does not unwind, so the flag stays set for faults raised during exit.
    ~Done() { describing = false; }
  } done;
  std::string text = "lock-up " + std::to_string(code);
  // Code 17 gives "lock-up 17 (code address 0)"; a code without a meaning gives the number alone.
  if (*lockup_meaning(code)) text += std::string(" (") + lockup_meaning(code) + ")";
  if (!cause.empty()) text += ": " + cause;
  text += "; last entered: " + last_entered();
  if (g_lockup_context) {
    std::string where = g_lockup_context();
    if (!where.empty()) text += "; " + where;
  }
  set_last_code_fault(text);
  std::fprintf(stderr, "%s\n", text.c_str());
  rB0 = code;
  rB1 = s_lockup_fmt.addr();
  vzfatal_error();
}

}  // namespace vz
