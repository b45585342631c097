#include "host/machine/regs.h"

namespace vz {
namespace {
u32* const a_regs[15] = {&rA0, &rA1, &rA2,  &rA3,  &rA4,  &rA5,  &rA6, &rA7,
                         &rA8, &rA9, &rA10, &rA11, &rA12, &rA13, &rA14};
u32* const b_regs[5] = {&rB0, &rB1, &rB2, &rB3, &rB4};
}  // namespace

RegisterFile regs_save() {
  RegisterFile r{};
  for (int i = 0; i < 15; ++i) r.a[i] = *a_regs[i];
  for (int i = 0; i < 5; ++i) r.b[i] = *b_regs[i];
  r.z = rZ, r.n = rN, r.c = rC, r.v = rV, r.temp1 = rTEMP1, r.macl = MACL, r.mach = MACH;
  return r;
}

void regs_load(const RegisterFile& r) {
  for (int i = 0; i < 15; ++i) *a_regs[i] = r.a[i];
  for (int i = 0; i < 5; ++i) *b_regs[i] = r.b[i];
  rZ = r.z, rN = r.n, rC = r.c, rV = r.v, rTEMP1 = r.temp1, MACL = r.macl, MACH = r.mach;
}

void regs_reset() { regs_load(RegisterFile{}); }

void regs_poison_clobbered() {
  rA2 = rA3 = rA4 = rA5 = rA6 = rA14 = kPoison;
  rB0 = rB1 = rB2 = rB3 = rB4 = kPoison;
  rZ = rN = rC = rV = kPoison;
  rTEMP1 = MACL = MACH = kPoison;
}

}  // namespace vz
