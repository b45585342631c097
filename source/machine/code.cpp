#include "source/machine/code.h"

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "source/machine/fatal.h"

namespace vz {
namespace {

struct Registry {
  std::vector<CodeEntry> entries;
  std::map<std::pair<Routine, int>, u32> index;
};

Registry& reg() {
  static Registry r;
  return r;
}

}  // namespace

u32 code_register(Routine fn, int label, const char* name) {
  Registry& r = reg();
  auto key = std::make_pair(fn, label);
  if (auto it = r.index.find(key); it != r.index.end()) return it->second;
  u32 addr = kCodeBase + static_cast<u32>(r.entries.size()) * 4;
  r.entries.push_back({fn, label, name});
  r.index.emplace(key, addr);
  return addr;
}

bool is_code_address(u32 addr) {
  u32 off = addr - kCodeBase;
  return (off & 3) == 0 && (off >> 2) < reg().entries.size();
}

u32 code_count() { return static_cast<u32>(reg().entries.size()); }

CodeEntry code_entry(u32 addr) {
  if (!is_code_address(addr)) {
    std::fprintf(stderr, "no routine at code address 0x%08X\n", addr);
    report_lockup_code(kLockBadCodeAddress);
  }
  return reg().entries[(addr - kCodeBase) >> 2];
}

std::string code_name(u32 addr) {
  char buf[32];
  if (!is_code_address(addr)) {
    std::snprintf(buf, sizeof buf, "0x%08X", addr);
    return buf;
  }
  const CodeEntry& e = reg().entries[(addr - kCodeBase) >> 2];
  if (e.label == 0) return e.name;
  std::snprintf(buf, sizeof buf, "+%d", e.label);
  return std::string(e.name) + buf;
}

void jump(u32 addr) { throw NonLocalJump{addr}; }

u32 run_code(u32 pc) {
  for (;;) {
    try {
      while (pc > kPlainReturn) pc = invoke(pc);
      return pc;
    } catch (const NonLocalJump& j) {
      pc = j.target;
    }
  }
}

void call(u32 pc) {
  // A non-local jump is not caught here: it drops this call and reaches the dispatcher.
  while (pc > kPlainReturn) pc = invoke(pc);
  if (pc != kPlainReturn) report_lockup_code(kLockSleepInPlainCall);
}

void bad_resume_label(const char* routine, int label) {
  std::fprintf(stderr, "routine %s has no resume point %d\n", routine, label);
  report_lockup_code(kLockBadCodeAddress);
}

}  // namespace vz
