/*
 * Copies, restores and poisons the emulated registers through pointer tables, so one loop covers
 * each numbered group. The tracing build adds a record of reads that found poison: poisoned_read()
 * queues one, poison_put_back() withdraws it if the value is written back, and
 * report_poisoned_reads() prints what is left, at the next poisoning and at exit.
 */
#include "host/machine/regs.h"

#ifdef VZ_POISON_TRACE
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/machine/code.h"
#endif

namespace vz {
namespace {
// Index i must hold register i: regs_save() and regs_load() pair it with slot i of the copy, and
// name_of() prints the index.
RegWord* const a_regs[15] = {&rA0, &rA1, &rA2,  &rA3,  &rA4,  &rA5,  &rA6, &rA7,
                             &rA8, &rA9, &rA10, &rA11, &rA12, &rA13, &rA14};
RegWord* const b_regs[5] = {&rB0, &rB1, &rB2, &rB3, &rB4};
RegWord* const clobbered[] = {&rA2, &rA3, &rA4, &rA5, &rA6, &rA14, &rB0,    &rB1,  &rB2,
                              &rB3, &rB4, &rZ,  &rN,  &rC,  &rV,   &rTEMP1, &MACL, &MACH};
}  // namespace

RegisterFile regs_save() {
  RegisterFile r{};
  for (int i = 0; i < 15; ++i) r.a[i] = raw_of(*a_regs[i]);
  for (int i = 0; i < 5; ++i) r.b[i] = raw_of(*b_regs[i]);
  r.z = raw_of(rZ), r.n = raw_of(rN), r.c = raw_of(rC), r.v = raw_of(rV);
  r.temp1 = raw_of(rTEMP1), r.macl = raw_of(MACL), r.mach = raw_of(MACH);
  return r;
}

void regs_load(const RegisterFile& r) {
  for (int i = 0; i < 15; ++i) set_raw_of(*a_regs[i], r.a[i]);
  for (int i = 0; i < 5; ++i) set_raw_of(*b_regs[i], r.b[i]);
  set_raw_of(rZ, r.z), set_raw_of(rN, r.n), set_raw_of(rC, r.c), set_raw_of(rV, r.v);
  set_raw_of(rTEMP1, r.temp1), set_raw_of(MACL, r.macl), set_raw_of(MACH, r.mach);
}

void regs_reset() { regs_load(RegisterFile{}); }

void regs_poison_clobbered() {
#ifdef VZ_POISON_TRACE
  // Runs before the new poison goes in, so that a later write-back cannot withdraw a read that
  // belongs to the earlier run.
  report_poisoned_reads();
#endif
  for (RegWord* r : clobbered) set_raw_of(*r, kPoison);
}

#ifdef VZ_POISON_TRACE
namespace {
struct PendingRead {
  const Reg* reg;
  void* from;
  std::string routine;
};
struct Tracer {
  std::vector<PendingRead> pending;
  std::set<std::pair<void*, std::string>> told;
  std::vector<std::string> lines;
  bool exit_hooked = false;
};
Tracer& tracer() {
  static Tracer t;
  return t;
}

std::string name_of(const Reg* reg) {
  for (int i = 0; i < 15; ++i)
    if (reg == a_regs[i]) return "rA" + std::to_string(i);
  for (int i = 0; i < 5; ++i)
    if (reg == b_regs[i]) return "rB" + std::to_string(i);
  const std::pair<const Reg*, const char*> others[] = {
      {&rZ, "rZ"},         {&rN, "rN"},     {&rC, "rC"},    {&rV, "rV"},
      {&rTEMP1, "rTEMP1"}, {&MACL, "MACL"}, {&MACH, "MACH"}};
  for (const auto& [r, name] : others)
    if (reg == r) return name;
  return "a copy of a register";
}

// "file+0xoffset" of the reading instruction, for addr2line.
std::string place_of(void* from) {
  Dl_info info{};
  if (!dladdr(from, &info) || !info.dli_fname) return "?";
  const char* file = info.dli_fname;
  if (const char* slash = std::strrchr(file, '/')) file = slash + 1;
  char text[64];
  // A return address points just after the call, so one byte is taken off to land inside it.
  std::snprintf(
      text, sizeof text, "+0x%zx",
      static_cast<std::size_t>(static_cast<char*>(from) - 1 - static_cast<char*>(info.dli_fbase)));
  return file + std::string(text);
}
}  // namespace

void poisoned_read(const Reg* reg, void* from) {
  Tracer& t = tracer();
  if (!t.exit_hooked) {
    t.exit_hooked = true;
    // tracer() has already built its static, and exit work runs in reverse order, so this report
    // runs before the Tracer is destroyed.
    std::atexit(report_poisoned_reads);
  }
  t.pending.push_back({reg, from, last_entered()});
}

void poison_put_back(const Reg* reg) {
  std::vector<PendingRead>& pending = tracer().pending;
  // One write withdraws one read, the oldest of that register: with two pending, the second is
  // still reported.
  for (auto it = pending.begin(); it != pending.end(); ++it)
    if (it->reg == reg) {
      pending.erase(it);
      return;
    }
}

void report_poisoned_reads() {
  Tracer& t = tracer();
  for (const PendingRead& r : t.pending) {
    // The register is not part of the key, so a second register read at the same place in the same
    // routine is dropped.
    if (!t.told.insert({r.from, r.routine}).second) continue;
    t.lines.push_back(name_of(r.reg) + " read at " + place_of(r.from) + " in " + r.routine);
    std::fflush(stdout);
    std::fprintf(stderr, "poisoned read: %s\n", t.lines.back().c_str());
  }
  t.pending.clear();
}

const std::vector<std::string>& poisoned_reads_reported() { return tracer().lines; }
#endif

}  // namespace vz
