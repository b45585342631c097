// Code addresses and resumable routines: the game logic's programming model.
//
// A code address is the 32-bit value the game stores for a place in its code (a wake address, a
// return point on a process stack, a dispatch-table entry). Every routine entry and every resume
// point inside a routine is listed at build time; at start-up each gets an address derived from
// its own name alone ("routine", "routine.wake_point", "routine+N" for the N-th unnamed resume
// point of the routine), hashed into the code range. So an address never depends on what ran
// before, nor on what else is linked: two runs, two builds, two machines and a build with one
// more routine agree. Routine names are unique program-wide, and two names landing on the same
// address stop start-up with a message naming both (rename one).
//
// Writing a routine (kernel helpers such as VZ_SLEEP live in game/kernel/proc.h):
//
//   VZ_ROUTINE(blink) {            // defines the code address a_blink; there is no C++ blink()
//     VZ_BEGIN(blink);
//     rA10 = 3;                    // state that survives a sleep: rA8-rA12, process, game memory
//     while (rA10--) {
//       switch (obj(rA8).ochar) {  // sleeps may sit in any control flow
//         case 4: VZ_SLEEP(2); break;
//         default: VZ_JSRP(a_flash);  // call a routine that may sleep; it ends with VZ_RETS
//       }
//     }
//     VZ_WAKE(a_blink_idle);       // a named resume point (declare with VZ_DECLARE_WAKE)
//     VZ_SLEEP_TO(1, a_blink_idle);  // sleep, then continue at the named point
//   }
//
// Rules the model enforces or checks:
// - A routine runs only through its code address (run_code, call, a process waking); the C++
//   body cannot be called directly (its hidden parameter cannot be made or copied by user code).
// - VZ_BEGIN names its own routine (the hidden parameter is named after it; another name does
//   not compile). Every sleep, call and wake point sits in the routine's own body: one inside a
//   lambda or helper stops start-up, naming the routine and the point.
// - A Flow is always returned (it is [[nodiscard]]): `sucide();` without return runs on.
// - invoke and run_code belong to the machine, the dispatcher and tests: inside a body they do
//   not compile, and reached from a helper a body called they are a lock-up report.
// - No C++ local survives a sleep, and a routine holds no `static` local (a test scans game/).
//   clang refuses a resume point past a local's initialisation (gcc accepts it silently, so the
//   test suite also compiles game/ with clang): a local may live only between two sleeps, in
//   a block of its own.
// - "Yield" is not a code address: no table or stack word can hold it. Reaching code address 0
//   (a jump, a return, a transfer, a process woken there) is a lock-up report naming the cause.
// - A non-local jump() is only valid under run_code (a process, or a call inside one); from
//   anywhere else it is a lock-up report.
#pragma once

#include <string>
#include <vector>

#include "host/machine/types.h"

namespace vz {

class Flow;
class Resume;
struct CodeRegistry;
struct CodePoint;
struct WakePoint;
using Body = Flow (*)(Resume);

// Lock-up reports of the code model: report_lockup_code with the cause (fatal.h). The full text
// of the last lock-up report is kept for tests.
[[noreturn]] void code_fault(u32 lockup_code, const std::string& cause);
const std::string& last_code_fault();
void set_last_code_fault(const std::string& text);
// A fault the game goes on from (a strike a list lacks, asked on every tick it is tested): kept as
// the last fault, and written to the error stream the first time its text is reported since the
// machine was brought up or reset.
void report_fault_once(const std::string& text);
void forget_reported_faults();
// The routine or point last entered, for lock-up reports ("none" before any).
std::string last_entered();

// Addresses of every listed entry and resume point, fixed on first use.
u32 code_address_of(const CodePoint& p);
u32 code_address_of(const WakePoint& p);
// The address a point of this name gets (see code_name for the names).
u32 code_address_for(const std::string& name);

// One entry or resume point. Built only by the macros below, as constant data in the vz_code
// section, so the whole list exists before any code runs.
struct alignas(64) CodePoint {
  static constexpr u32 kMagic = 0x5A56434Fu;
  u32 magic;
  int order;               // position in the source (entries: 0)
  const char* routine;     // routine name
  const CodePoint* owner;  // the routine's entry; nullptr for an entry
  Body body;               // entries: the routine body
  const void* label;       // resume points: where the body continues
  WakePoint* named;        // a named wake point bound here, or nullptr
  u32 addr;                // filled at start-up
  // Resume points: the C++ function the point sits in (its __func__). Start-up stops unless it
  // is the owner's own body: a point inside a lambda or a helper cannot be resumed.
  const char* placed_in;

  u32 address() const { return addr ? addr : code_address_of(*this); }
  operator u32() const { return address(); }
};

// A named resume point: declared at namespace scope (VZ_DECLARE_WAKE / VZ_DEFINE_WAKE), placed
// in one routine body with VZ_WAKE. Other code compares wake addresses against it by name.
struct alignas(32) WakePoint {
  static constexpr u32 kMagic = 0x5A565750u;
  u32 magic;
  const char* name;
  const CodePoint* at;  // the point VZ_WAKE bound it to, filled at start-up
  u32 addr;

  u32 address() const { return addr ? addr : code_address_of(*this); }
  operator u32() const { return address(); }
};

// What a routine answers: continue at a code address, yield (the process slept or ended), or
// return to its plain caller. Yield and plain return are outside the 32-bit range.
class [[nodiscard("a Flow must be returned: dropping it runs on past a sleep, jump or end")]] Flow {
 public:
  // Continue at a listed point (never 0).
  Flow(const CodePoint& p) : v_(p.address()) {}  // NOLINT: a jump reads like one
  Flow(const WakePoint& p) : v_(p.address()) {}  // NOLINT
  // Continue at an address read from game memory; 0 is a lock-up naming `what` ("jump",
  // "return", ...).
  static Flow to(u32 addr, const char* what = "jump") {
    if (addr == 0) zero_fault(what);
    return Flow(addr);
  }
  static constexpr Flow yield() { return Flow(kYieldV); }
  static constexpr Flow plain_return() { return Flow(kReturnV); }

  bool is_jump() const { return v_ <= 0xFFFFFFFFull; }
  bool is_yield() const { return v_ == kYieldV; }
  bool is_plain_return() const { return v_ == kReturnV; }
  u32 target() const { return static_cast<u32>(v_); }
  bool operator==(const Flow&) const = default;

  [[noreturn]] static void zero_fault(const char* what);

 private:
  static constexpr u64 kYieldV = 1ull << 32;
  static constexpr u64 kReturnV = 2ull << 32;
  constexpr explicit Flow(u64 v) : v_(v) {}
  u64 v_;
};

// The hidden argument of a routine body: where to continue. Only the code registry makes one,
// and it cannot be copied, so a body cannot be called from C++.
class Resume {
 public:
  Resume(const Resume&) = delete;
  Resume& operator=(const Resume&) = delete;
  const void* label() const { return label_; }

 private:
  friend struct CodeRegistry;
  explicit Resume(const void* label) : label_(label) {}
  const void* label_;
};

bool is_code_address(u32 addr);
// "name" for an entry, "name.point" for a named point, "name+N" for another resume point (N
// counts the routine's resume points from 1), or a hex text for anything else.
std::string code_name(u32 addr);
// Called with the code address of every routine entered, before its body runs (tests that watch
// which routines a run reaches); null by default.
inline void (*code_entry_hook)(u32 addr) = nullptr;
// Routine bodies running now: inside the hook, the bodies around the routine being entered (the
// innermost of them is its caller).
int routine_depth();
// Number of listed code addresses, and all of them in ascending order.
u32 code_count();
const std::vector<u32>& code_addresses();
// The listed address named `name` (as code_name gives it), or 0.
u32 code_address_named(const std::string& name);
// Lists the points of [begin, end) as start-up does, apart from the program's list, and answers
// the faults start-up would stop on, one a line ("" when none). For tests of those checks.
std::string check_code_list(CodePoint* begin, CodePoint* end, WakePoint* wbegin, WakePoint* wend);

// Runs the code at `addr` once and answers what it answers. A non-code address is lock-up 15;
// entered inside a routine body it is a lock-up (the routine's sleeps would be lost).
Flow invoke(u32 addr);

// Continues at `addr` instead of returning: unwinds any plain calls in between up to the
// innermost run_code, which carries on at `addr`. Outside run_code it is a lock-up report.
struct NonLocalJump {
  u32 target;
};
[[noreturn]] void jump(u32 addr);
// True while some run_code is active (a jump() has somewhere to land).
bool jump_has_landing();

// Runs code from `addr`, following jumps and non-local jumps, until it yields or returns plainly.
// For the dispatcher and tests: inside a routine body it is a lock-up, as for invoke.
Flow run_code(u32 addr);

// As run_code, but entering more than `bound` routines and resume points before it yields or
// returns is lock-up 26: the dispatcher runs each process so, and a process that never sleeps
// stops with a report instead of hanging the frame.
Flow run_code_bounded(u32 addr, u64 bound);
// The bound the dispatcher gives each process's run: far beyond any tick of the game.
constexpr u64 kProcessStepBound = 1000000;

// Tests only: the routine entered at `addr` runs the body of the routine entered at `with`
// instead (a scripted stand-in for a routine the code under test calls), until a call with
// `with` == `addr` gives it its own body back. Either not a routine entry is lock-up 15.
void substitute_routine(u32 addr, u32 with);

// A plain call through a code address (dispatch tables of routines that never sleep). A sleep
// inside it is a lock-up report: nothing may sleep under a plain call. A jump() inside it
// unwinds to the enclosing run_code, or is a lock-up report when there is none.
void call(u32 addr);

}  // namespace vz

#define VZ_CAT_(a, b) a##b
#define VZ_CAT(a, b) VZ_CAT_(a, b)
#define VZ_SECTION_(s) __attribute__((used, section(s)))

// Declares a routine's code address in a header.
#define VZ_DECLARE(name) extern ::vz::CodePoint a_##name

// The section the listed points go to. Only the tests of the start-up checks change it, to
// list deliberately broken routines apart from the program's.
#ifndef VZ_CODE_SECTION
#define VZ_CODE_SECTION "vz_code"
#endif

// Defines a routine: the code address a_<name> and the body that follows in braces. The body's
// hidden parameter is named after the routine, so VZ_BEGIN naming another routine (a copied
// body) does not compile.
#define VZ_ROUTINE(name)                                                                          \
  ::vz::Flow vz_body_##name(::vz::Resume);                                                        \
  VZ_SECTION_(VZ_CODE_SECTION)::vz::CodePoint a_##name{                                           \
      ::vz::CodePoint::kMagic, 0, #name, nullptr, &vz_body_##name, nullptr, nullptr, 0, nullptr}; \
  ::vz::Flow vz_body_##name([[maybe_unused]] ::vz::Resume vz_resume_##name)

// First line of every routine body: continues at the resume point, if any. (vz_start gives
// every body a label address, which clang asks of any body with `goto *`.) The two constants
// named after the machine's entry points make a call of them inside a body fail to compile:
// a sleep of the routine run that way would be lost.
#define VZ_BEGIN(name)                                                          \
  [[maybe_unused]] static constexpr const ::vz::CodePoint* vz_self = &a_##name; \
  [[maybe_unused]] static const void* const vz_start_label = &&vz_start;        \
  [[maybe_unused]] constexpr int invoke = 0, run_code = 0;                      \
  if (vz_resume_##name.label()) goto* vz_resume_##name.label();                 \
  vz_start:

// Falling off the end of a body returns to its plain caller.
#define VZ_END return ::vz::Flow::plain_return()

// Resume point number `c` (a __COUNTER__ value): the listed point vz_point_<c>; the body
// continues at the label vz_label_<c>, which the macro using it places. For macros only.
#define VZ_POINT_(c, named)                                                                  \
  static ::vz::CodePoint VZ_SECTION_(VZ_CODE_SECTION) VZ_CAT(vz_point_, c) {                 \
    ::vz::CodePoint::kMagic, c, nullptr, vz_self, nullptr, &&VZ_CAT(vz_label_, c), named, 0, \
        __func__                                                                             \
  }

// Named wake points: declare in a header, define in one .cpp, place in one routine body.
#ifndef VZ_WAKE_SECTION
#define VZ_WAKE_SECTION "vz_wake"
#endif
#define VZ_DECLARE_WAKE(name) extern ::vz::WakePoint name
#define VZ_DEFINE_WAKE(name) \
  VZ_SECTION_(VZ_WAKE_SECTION)::vz::WakePoint name { ::vz::WakePoint::kMagic, #name, nullptr, 0 }
#define VZ_WAKE(name) VZ_WAKE_(name, __COUNTER__)
#define VZ_WAKE_(name, c) \
  VZ_POINT_(c, &(name));  \
  VZ_CAT(vz_label_, c) :;
