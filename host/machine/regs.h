// The emulated register file through which every game routine passes arguments and results.
// rA13 is the current process, rA12 its process stack, rA8 the current object; the flags rZ,
// rN, rC and rV hold exactly 0 or 1 when a routine documents them.
#pragma once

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

// The value written into registers that a sleep clobbers, when poisoning is on.
constexpr u32 kPoison = 0xDEADBEEF;
// When set, the dispatcher poisons every register a sleep clobbers before it resumes a process,
// so code that relies on one of them fails at once. Tests turn it on.
inline bool poison_on_resume = false;
// Writes kPoison into rA2-rA6, rA14, rB0-rB4, the flags, rTEMP1 and MACL/MACH.
void regs_poison_clobbered();

}  // namespace vz
