// The cooperative process scheduler. Every piece of game logic runs as a process: a 224-byte
// record from a pool of 168, resumed by prcdsp once per frame at its wake address when its sleep
// count runs out. Processes sleep with prcslp, end with sucide, and call routines that may sleep
// with jsrp/rets, whose return points live on the process stack inside the record.
//
// Writing game logic as routines (the code-address model itself is in host/machine/code.h):
//
//   VZ_DECLARE(punch_chain);                 // in a header: the code address a_punch_chain
//   VZ_DECLARE_WAKE(a_stance);               // a named wake point other code compares against
//
//   VZ_DEFINE_WAKE(a_stance);                // in the .cpp, once
//   VZ_ROUTINE(punch_chain) {                // rA8 = my object, rA13 = my process
//     VZ_BEGIN(punch_chain);
//     rA9 = kJabAnimation;
//     VZ_JSRP(a_animate_a9);                 // a call that may sleep; comes back here
//     switch (obj(rA8).ochar) {              // sleeps may sit in any control flow
//       case kHeavy: VZ_SLEEP(4); break;
//       default: break;
//     }
//     VZ_WAKE(a_stance);                     // others test: proc(p).pwake == a_stance
//     VZ_SLEEP_TO(1, a_stance);              // loop: sleep, then continue at the named point
//   }
//
// - Only rA8-rA12, the process record (typed layouts: proc_data.h) and game memory survive a
//   sleep or a jsrp; locals do not (clang refuses a sleep inside a local's scope; keep locals
//   in a block between two sleeps).
// - A body ends with VZ_RETS (return along the process stack), VZ_SUCIDE, VZ_JUMP(addr),
//   VZ_SLEEP_TO, `return drop_callers_jsrp(x, y)`, or VZ_END (return to a plain caller: only
//   for routines reached through call()).
// - Plain C++ helpers may jump(addr) to leave the routine that called them (the process carries
//   on at addr); they never sleep. No `static` locals in routine bodies (the test suite checks).
#pragma once

#include <cstddef>

#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"

namespace vz {

#pragma pack(push, 1)
// The process record's header, as every game routine sees it. Bytes 32-223 are process data,
// laid out by the kind of process (proc_data.h; a fighter's control process is FighterData).
struct Process {
  u32 plink;      // 0: next record on the active or free list
  i16 procid;     // 4
  i16 ptime;      // 6: sleep count in ticks
  u32 pa12;       // 8: saved process stack pointer
  u32 pa11;       // 12
  u32 pa10;       // 16
  u32 pa9;        // 20
  u32 pa8;        // 24
  u32 pwake;      // 28: wake address
  u8 pdata[192];  // 32: process data, the process stack growing down from its end
};
#pragma pack(pop)

static_assert(sizeof(Process) == 224);
static_assert(offsetof(Process, procid) == 4 && offsetof(Process, ptime) == 6);
static_assert(offsetof(Process, pa12) == 8 && offsetof(Process, pa8) == 24);
static_assert(offsetof(Process, pwake) == 28 && offsetof(Process, pdata) == 32);

constexpr u32 kProcSize = 224;
constexpr u32 kProcCount = 168;
constexpr u32 kProcDataStart = 32;

inline Process& proc(u32 addr) { return view<Process>(addr); }

// Scheduler state in game memory.
// The pool, then the scratch record; held as words so the records are word-aligned.
extern const GameArray<u32, kProcSize*(kProcCount + 1) / 4> prcstr;
extern const GameVar<u32> active;
extern const GameVar<u32> free_list;  // the `free` head
extern const GameVar<i16> tick;

// The record past the pool that no list holds (used for printing while paused).
inline u32 scratch_process() { return prcstr.addr() + kProcSize * kProcCount; }

// Ticks since a 16-bit stamp of `tick`, as a 16-bit modular difference, so it stays right when
// `tick` wraps.
inline u32 ticks_since(u32 stamp) { return static_cast<u16>(static_cast<u16>(tick.get()) - stamp); }

// The depth-sorting pass prcdsp runs first; installed by the object lists.
inline void (*yzsort_hook)() = nullptr;

void pinit();
// rA1 id, rA7 wake, rA8-rA11 handed to it -> rA0 the new process (0: the pool is empty).
void getprc();
// getprc with its id and wake address named: rA1 and rA7 hold them afterwards, as getprc leaves
// them (a caller that keeps them holds a KeepRegs). Answers rA0.
u32 new_process(u16 id, u32 at);
// new_process handing the new process rA9..rA11 (rA8 as it stands), the caller's rA0, rA1, rA7
// and rA9..rA11 kept. Answers the new process (0 when the pool is full).
u32 new_process_kept(u16 id, u32 at, u32 a9 = 0, u32 a10 = 0, u32 a11 = 0);
// prcslp: rA0 = ticks; `wake` = where the process continues. Answers a yield.
Flow prcslp(u32 wake);
// prclsp: rA7 = wake address, rA0 = ticks. Answers a yield.
Flow prclsp();
// Ends the current process. Answers a yield; from inside plain calls use jump(a_sucide).
Flow sucide();
VZ_DECLARE(sucide_routine);
inline CodePoint& a_sucide = a_sucide_routine;
void kill();
void kilall();
void existp();
// The same with rA0 loaded (kill: the process; kilall, existp: the id) and rA1 (the mask of
// the id's bits compared).
inline void kill(u32 process) {
  rA0 = process;
  kill();
}
inline void kilall(u32 id, u32 mask) {
  rA0 = id;
  rA1 = mask;
  kilall();
}
// existp answers the process found (rA0; 0: none).
inline u32 existp(u32 id, u32 mask) {
  rA0 = id;
  rA1 = mask;
  existp();
  return rA0;
}
void prcdsp();

// jsrp: pushes `ret` on the current process stack and continues at `target`.
Flow jsrp(u32 target, u32 ret);
// rets: pops the return point and continues there.
Flow rets();
// Drops every return point on the current process stack, pushes `then`, and continues at
// `target`: "forget my callers, call X, then go on at Y".
Flow drop_callers_jsrp(u32 target, u32 then);
// Pushes / pops a word on the running process's stack (rA12).
void push(u32 value);
u32 pop();

// Another process's stack: push a return point on it, read word `i` (0 = top) of it.
void push_return(u32 process, u32 addr);
u32 stack_word(u32 process, u32 i);
// Re-points `process`: new wake address, empty stack, sleep 1.
void repoint(u32 process, u32 wake);

// How far down a process stack may grow: the stack may not reach below record + floor. A
// process takes the floor of its kind (the id without the immune bit) when it is created and
// keeps it whatever id it takes on later; a process made into another layout is given that
// layout's floor (use_layout, proc_data.h). Without an entry the floor is the start of the
// process data (32). Kinds with a data layout declare theirs with declare_kind (proc_data.h).
void set_stack_floor(u16 kind, u16 floor);
void clear_stack_floors();
u32 stack_floor(u32 process);
void set_record_floor(u32 process, u16 floor);

// Code run when a process of `kind` (the id without the immune bit) is killed by another
// (kill, kilall, ...), not when it ends itself: for processes that hold something of the host's
// that must not outlive them.
using KillHook = void (*)(u32 process);
void set_kill_hook(u16 kind, KillHook hook);

}  // namespace vz

// Sleep `ticks` frames and continue on the next statement.
#define VZ_SLEEP(ticks) VZ_SLEEP_(ticks, __COUNTER__)
#define VZ_SLEEP_(ticks, c)                    \
  do {                                         \
    VZ_POINT_(c, nullptr);                     \
    ::vz::rA0 = (ticks);                       \
    return ::vz::prcslp(VZ_CAT(vz_point_, c)); \
    VZ_CAT(vz_label_, c) :;                    \
  } while (0)

// Sleep `ticks` frames, then continue at `wake` (a named wake point or routine).
#define VZ_SLEEP_TO(ticks, wake) \
  do {                           \
    ::vz::rA0 = (ticks);         \
    return ::vz::prcslp(wake);   \
  } while (0)

// Call a routine that may sleep; continues on the next statement after it returns with rets.
#define VZ_JSRP(target) VZ_JSRP_(target, __COUNTER__)
#define VZ_JSRP_(target, c)                            \
  do {                                                 \
    VZ_POINT_(c, nullptr);                             \
    return ::vz::jsrp((target), VZ_CAT(vz_point_, c)); \
    VZ_CAT(vz_label_, c) :;                            \
  } while (0)

// VZ_JSRP after the register loads `loads` (assignments, comma-separated, done in that order):
// the form the argument-taking calls of sleeping routines are built on.
#define VZ_JSRP_WITH(target, ...) \
  do {                            \
    (__VA_ARGS__);                \
    VZ_JSRP(target);              \
  } while (0)

#define VZ_RETS return ::vz::rets()
#define VZ_SUCIDE return ::vz::sucide()
// Continue at `target` (a code address; 0 is a lock-up).
#define VZ_JUMP(target) return ::vz::Flow::to(target)
