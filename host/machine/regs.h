// The emulated register file through which every game routine passes arguments and results.
// rA13 is the current process, rA12 its process stack, rA8 the current object; the flags rZ,
// rN, rC and rV hold exactly 0 or 1 when a routine documents them.
#pragma once

#include <cstddef>
#ifdef VZ_POISON_TRACE
#include <string>
#include <type_traits>
#include <vector>
#endif

#include "host/machine/types.h"

namespace vz {

// The value written into registers that a sleep clobbers, when poisoning is on.
constexpr u32 kPoison = 0xDEADBEEF;
// When set, the dispatcher poisons every register a sleep clobbers before it resumes a process,
// so code that relies on one of them fails at once. Tests turn it on.
inline bool poison_on_resume = false;

#ifdef VZ_POISON_TRACE
// The poison tracer's build (VZ_POISON_TRACE): each register is a Reg, which tells the tracer
// where code reads a register that still holds the poison of a resume and where it writes that
// poison back. Writing it back puts back a saved copy: the read that saved it was no read.
class Reg;
void poisoned_read(const Reg* reg, void* from);
void poison_put_back(const Reg* reg);
// The reads of poison no write put back so far, each place and routine once, one line each
// ("rC read at vzreplay+0x1a2b3c in basic_strike+1"), also written to standard error; a resume
// and the program's exit tell the reads of the run before them.
void report_poisoned_reads();
const std::vector<std::string>& poisoned_reads_reported();

class Reg {
 public:
  constexpr Reg() = default;
  [[gnu::noinline]] Reg(const Reg& r) : v_(r.get(__builtin_return_address(0))) {}
  [[gnu::noinline]] Reg& operator=(const Reg& r) {
    return *this = r.get(__builtin_return_address(0));
  }
  Reg& operator=(u32 v) {
    if (v == kPoison && poison_on_resume) poison_put_back(this);
    v_ = v;
    return *this;
  }
  [[gnu::noinline]] operator u32() const { return get(__builtin_return_address(0)); }
  template <typename E>
  requires std::is_enum_v<E>
  [[gnu::noinline]] explicit operator E() const {
    return static_cast<E>(get(__builtin_return_address(0)));
  }
#define VZ_REG_UPDATE(op)                        \
  [[gnu::noinline]] Reg& operator op##=(u32 v) { \
    v_ = get(__builtin_return_address(0)) op v;  \
    return *this;                                \
  }
  VZ_REG_UPDATE(+)
  VZ_REG_UPDATE(-)
  VZ_REG_UPDATE(*)
  VZ_REG_UPDATE(/)
  VZ_REG_UPDATE(%)
  VZ_REG_UPDATE(&)
  VZ_REG_UPDATE(|)
  VZ_REG_UPDATE(^)
  VZ_REG_UPDATE(<<)
  VZ_REG_UPDATE(>>)
#undef VZ_REG_UPDATE
  [[gnu::noinline]] Reg& operator++() {
    v_ = get(__builtin_return_address(0)) + 1;
    return *this;
  }
  [[gnu::noinline]] Reg& operator--() {
    v_ = get(__builtin_return_address(0)) - 1;
    return *this;
  }
  [[gnu::noinline]] u32 operator++(int) {
    const u32 old = get(__builtin_return_address(0));
    v_ = old + 1;
    return old;
  }
  [[gnu::noinline]] u32 operator--(int) {
    const u32 old = get(__builtin_return_address(0));
    v_ = old - 1;
    return old;
  }
  // The value without telling the tracer (the machine's own copies of the file).
  u32 raw() const { return v_; }
  void set_raw(u32 v) { v_ = v; }

 private:
  u32 get(void* from) const {
    if (v_ == kPoison && poison_on_resume) poisoned_read(this, from);
    return v_;
  }
  u32 v_ = 0;
};
using RegWord = Reg;
inline u32 raw_of(const Reg& r) { return r.raw(); }
inline void set_raw_of(Reg& r, u32 v) { r.set_raw(v); }
#else
using RegWord = u32;
inline u32 raw_of(u32 r) { return r; }
inline void set_raw_of(u32& r, u32 v) { r = v; }
#endif

inline RegWord rA0, rA1, rA2, rA3, rA4, rA5, rA6, rA7, rA8, rA9, rA10, rA11, rA12, rA13, rA14;
inline RegWord rB0, rB1, rB2, rB3, rB4;
inline RegWord rZ, rN, rC, rV;
inline RegWord rTEMP1;
inline RegWord MACL, MACH;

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
  explicit KeepRegs(R&... r) : reg_{&r...}, value_{raw_of(r)...} {}
  KeepRegs(const KeepRegs&) = delete;
  KeepRegs& operator=(const KeepRegs&) = delete;
  ~KeepRegs() {
    for (std::size_t i = 0; i < N; ++i) set_raw_of(*reg_[i], value_[i]);
  }

 private:
  RegWord* reg_[N];
  u32 value_[N];
};
template <typename... R>
KeepRegs(R&...) -> KeepRegs<sizeof...(R)>;

// Writes kPoison into rA2-rA6, rA14, rB0-rB4, the flags, rTEMP1 and MACL/MACH (the poison
// tracer's build first tells the reads of the run before).
void regs_poison_clobbered();

}  // namespace vz
