// Code addresses: the 32-bit values the game stores for routines (wake addresses, return points
// on a process stack, dispatch-table entries). Each is a u32 in a range no memory backs, mapped
// by a registry to a routine and a resume label.
//
// A routine is `u32 fn(int label)`. It runs from `label` (0 = its entry) and answers where
// control goes next: another code address (a jump, including a return popped off the process
// stack), kYield (the process slept or ended, the dispatcher moves on) or kPlainReturn (it
// returned to its plain caller). Resumable routines are protothreads: a switch on the label,
// with a case after every point where the process may sleep, so no C++ state needs to survive a
// sleep: only registers rA8-rA12, the process record and game memory do.
//
//   VZ_ROUTINE(blink) {            // defines blink() and the code address a_blink
//     VZ_BEGIN(blink);
//     rA10 = 3;
//     VZ_SLEEP(4);                 // from game/kernel/proc.h; one per line
//     ...
//     VZ_END;
//   }
#pragma once

#include <string>

#include "source/machine/types.h"

namespace vz {

using Routine = u32 (*)(int label);

constexpr u32 kYield = 0;
constexpr u32 kPlainReturn = 1;

// Registers (fn, label) under `name` and returns its code address; the same pair always gets the
// same address. Addresses are handed out in registration order from kCodeBase, 4 apart.
u32 code_register(Routine fn, int label, const char* name);

bool is_code_address(u32 addr);
// "name" for an entry, "name+label" for a resume point, or a hex text for anything else.
std::string code_name(u32 addr);
// Number of registered code addresses.
u32 code_count();

struct CodeEntry {
  Routine fn;
  int label;
  const char* name;
};
// The entry behind `addr`; a lock-up report when it is not a code address.
CodeEntry code_entry(u32 addr);

// Runs the routine at `addr` once and returns what it answers.
inline u32 invoke(u32 addr) {
  CodeEntry e = code_entry(addr);
  return e.fn(e.label);
}

// The address object a routine definition creates (a_<name>).
struct CodeAddr {
  CodeAddr(Routine fn, const char* name) : addr(code_register(fn, 0, name)) {}
  operator u32() const { return addr; }
  u32 addr;
};

// Continues at `addr` instead of returning: unwinds any plain calls in between up to the
// dispatcher (or the innermost run_code), which carries on at `addr`.
struct NonLocalJump {
  u32 target;
};
[[noreturn]] void jump(u32 addr);

// Runs code from `addr`, following jumps and non-local jumps, until it yields or returns plainly;
// answers kYield or kPlainReturn.
u32 run_code(u32 addr);

// A plain call through a code address (dispatch tables of routines that never sleep). A sleep
// inside it is a lock-up report: nothing may sleep under a plain call.
void call(u32 addr);

[[noreturn]] void bad_resume_label(const char* routine, int label);

}  // namespace vz

#define VZ_DECLARE(name)              \
  ::vz::u32 name(int vz_label);       \
  extern const ::vz::CodeAddr a_##name

#define VZ_ROUTINE(name)                \
  ::vz::u32 name(int vz_label);         \
  extern const ::vz::CodeAddr a_##name; \
  const ::vz::CodeAddr a_##name{&name, #name}; \
  ::vz::u32 name([[maybe_unused]] int vz_label)

#define VZ_BEGIN(name)                                         \
  [[maybe_unused]] static constexpr ::vz::Routine vz_self = &name;          \
  [[maybe_unused]] static constexpr const char* vz_name = #name;          \
  switch (vz_label) {                                          \
    default:                                                   \
      ::vz::bad_resume_label(vz_name, vz_label);               \
    case 0:

#define VZ_END \
  }            \
  return ::vz::kPlainReturn

// The code address of resume point `n` of the current routine (registered on first use).
#define VZ_HERE(n)                                                         \
  ([]() -> ::vz::u32 {                                                     \
    static const ::vz::u32 vz_a = ::vz::code_register(vz_self, (n), vz_name); \
    return vz_a;                                                           \
  }())
// Marks resume point `n` (use negative numbers for your own; positive ones are line numbers).
#define VZ_AT(n) \
  case (n):
