// The emulated register file through which every game routine passes arguments and results.
// rA13 is the current process, rA12 its process stack, rA8 the current object; the flags rZ,
// rN, rC and rV hold exactly 0 or 1 when a routine documents them.
#pragma once

#include <cstddef>

#include "host/machine/types.h"

namespace vz {

inline u32 rA0, rA1, rA2, rA3, rA4, rA5, rA6, rA7, rA8, rA9, rA10, rA11, rA12, rA13, rA14;
inline u32 rB0, rB1, rB2, rB3, rB4;
inline u32 rZ, rN, rC, rV;
inline u32 rTEMP1;
inline u32 MACL, MACH;

// A copy of the whole file, for code that must save every game register around a call.
struct RegisterFile {
  u32 a[15];
  u32 b[5];
  u32 z, n, c, v, temp1, macl, mach;
};

RegisterFile regs_save();
void regs_load(const RegisterFile& r);
// Every register to zero.
void regs_reset();

// Two arguments that travel in one register, named where they are packed:
// `packed({.high = amplitude, .low = swings})` is amplitude << 16 | swings.
struct Halves {
  u32 high;
  u32 low;
};
constexpr u32 packed(Halves h) { return h.high << 16 | h.low; }

// Puts the registers it names back when its scope ends, also when a jump() leaves the scope (a
// jump unwinds as a C++ exception): `KeepRegs mine{rA8, rA13};` for the saves a caller keeps
// around a call that loads or clobbers them. Not across a sleep (clang refuses a resume past it).
template <std::size_t N>
class KeepRegs {
 public:
  template <typename... R>
  explicit KeepRegs(R&... r) : reg_{&r...}, value_{r...} {}
  KeepRegs(const KeepRegs&) = delete;
  KeepRegs& operator=(const KeepRegs&) = delete;
  ~KeepRegs() {
    for (std::size_t i = 0; i < N; ++i) *reg_[i] = value_[i];
  }

 private:
  u32* reg_[N];
  u32 value_[N];
};
template <typename... R>
KeepRegs(R&...) -> KeepRegs<sizeof...(R)>;

// The value written into registers that a sleep clobbers, when poisoning is on.
constexpr u32 kPoison = 0xDEADBEEF;
// When set, the dispatcher poisons every register a sleep clobbers before it resumes a process,
// so code that relies on one of them fails at once. Tests turn it on.
inline bool poison_on_resume = false;
// Writes kPoison into rA2-rA6, rA14, rB0-rB4, the flags, rTEMP1 and MACL/MACH.
void regs_poison_clobbered();

}  // namespace vz
