/*
 * Turns 32-bit code addresses into routine bodies and runs them. The first query seals the table:
 * the points gathered between the linker bounds are ordered, numbered and stored in g_slots, and
 * from then on an address is an index into that vector. run_code and call both loop over invoke,
 * which enters one slot's body with its label and gets back a Flow telling where to go next. jump
 * escapes nested calls by throwing, and g_run_depth tells it whether a run_code is there to catch.
 */
#include "source/machine/code.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "source/machine/fatal.h"

// The linker bounds of the listed points (absent when a program lists none).
extern "C" {
// Weak, so a program without these sections still links; the bounds are then null and the pointer
// tests in seal skip the loops.
extern vz::CodePoint __start_vz_code[] __attribute__((weak));
extern vz::CodePoint __stop_vz_code[] __attribute__((weak));
extern vz::WakePoint __start_vz_wake[] __attribute__((weak));
extern vz::WakePoint __stop_vz_wake[] __attribute__((weak));
}

namespace vz {
namespace {

struct Slot {
  Body body;
  const void* label;
  const CodePoint* point;
  int ordinal;  // 0 for an entry, resume points count from 1 within their routine
};

std::vector<Slot> g_slots;
bool g_sealed = false;
int g_run_depth = 0;
u32 g_current = 0;  // the code address last entered, for fault reports
std::string g_last_fault;

bool before(const CodePoint* a, const CodePoint* b) { return std::strcmp(a->routine, b->routine) < 0; }

// Lists every point and gives each its address: routines in name order, each followed by its
// resume points in source order.
void seal() {
  g_sealed = true;
  std::vector<CodePoint*> entries;
  std::map<const CodePoint*, std::vector<CodePoint*>> points;
  for (CodePoint* p = __start_vz_code; p && p < __stop_vz_code; ++p) {
    if (p->magic != CodePoint::kMagic) continue;
    if (p->owner)
      points[p->owner].push_back(p);
    else
      entries.push_back(p);
  }
  // Sorting makes the addresses independent of link order and puts equal names side by side for
  // the check below.
  std::sort(entries.begin(), entries.end(), before);
  for (size_t i = 1; i < entries.size(); ++i)
    if (std::strcmp(entries[i - 1]->routine, entries[i]->routine) == 0)
      fatal_stop(std::string("two routines are named ") + entries[i]->routine);
  g_slots.clear();
  auto add = [](CodePoint* p, Body body, int ordinal) {
    // The size is read before the push, so it is this point's own index: the third point added
    // gets kCodeBase + 8.
    p->addr = kCodeBase + static_cast<u32>(g_slots.size()) * 4;
    g_slots.push_back({body, p->label, p, ordinal});
  };
  for (CodePoint* e : entries) {
    add(e, e->body, 0);
    auto it = points.find(e);
    if (it == points.end()) continue;
    std::vector<CodePoint*>& list = it->second;
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->order < b->order; });
    int n = 0;
    for (CodePoint* p : list) {
      // A resume point shares its entry's body; only the label passed to it differs.
      add(p, e->body, ++n);
      if (WakePoint* w = p->named) {
        if (w->at) fatal_stop(std::string("wake point ") + w->name + " is placed twice");
        w->at = p;
        w->addr = p->addr;
      }
    }
  }
  // This has to follow the loop above, which is what fills w->at.
  for (WakePoint* w = __start_vz_wake; w && w < __stop_vz_wake; ++w)
    if (w->magic == WakePoint::kMagic && !w->at)
      fatal_stop(std::string("wake point ") + w->name + " is placed in no routine");
}

void ensure_sealed() {
  if (!g_sealed) seal();
}

const Slot* slot_of(u32 addr) {
  ensure_sealed();
  // An address below kCodeBase wraps to a large offset, so the size test covers both ends. Offset
  // 8 is slot 2; offset 6 is refused by the low bits.
  u32 off = addr - kCodeBase;
  if ((off & 3) || (off >> 2) >= g_slots.size()) return nullptr;
  return &g_slots[off >> 2];
}

std::string hex(u32 v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

}  // namespace

u32 code_address_of(const CodePoint& p) {
  ensure_sealed();
  return p.addr;
}

u32 code_address_of(const WakePoint& p) {
  ensure_sealed();
  return p.addr;
}

void code_fault(u32 lockup_code, const std::string& cause) {
  g_last_fault = cause;
  if (g_current) g_last_fault += " (last entered: " + code_name(g_current) + ")";
  std::fprintf(stderr, "lock-up %u: %s\n", lockup_code, g_last_fault.c_str());
  report_lockup_code(lockup_code);
}

const std::string& last_code_fault() { return g_last_fault; }

void Flow::zero_fault(const char* what) {
  code_fault(kLockCodeZero, std::string(what) + " to code address 0");
}

bool is_code_address(u32 addr) { return slot_of(addr) != nullptr; }

u32 code_count() {
  ensure_sealed();
  return static_cast<u32>(g_slots.size());
}

std::string code_name(u32 addr) {
  const Slot* s = slot_of(addr);
  if (!s) return hex(addr);
  const CodePoint* entry = s->point->owner ? s->point->owner : s->point;
  if (s->ordinal == 0) return entry->routine;
  if (s->point->named) return std::string(entry->routine) + "." + s->point->named->name;
  return std::string(entry->routine) + "+" + std::to_string(s->ordinal);
}

Flow invoke(u32 addr) {
  const Slot* s = slot_of(addr);
  if (!s) {
    // Neither fault returns, because report_lockup_code does not, so s is non-null below.
    if (addr == 0) Flow::zero_fault("run");
    code_fault(kLockBadCodeAddress, "no routine at code address " + hex(addr));
  }
  // Set before the body runs, so that a fault raised inside it names this address.
  g_current = addr;
  return s->body(Resume(s->label));
}

bool jump_has_landing() { return g_run_depth > 0; }

void jump(u32 addr) {
  if (addr == 0) Flow::zero_fault("jump");
  if (g_run_depth == 0) code_fault(kLockJumpNowhere, "jump to " + code_name(addr) + " outside any process");
  throw NonLocalJump{addr};
}

Flow run_code(u32 pc) {
  // A guard object restores the depth even when a fault leaves by exception.
  struct Depth {
    Depth() { ++g_run_depth; }
    // Once the outermost run is over, later faults are not blamed on its code.
    ~Depth() {
      if (--g_run_depth == 0) g_current = 0;
    }
  } depth;
  Flow f = Flow::to(pc, "run");
  for (;;) {
    try {
      while (f.is_jump()) f = invoke(f.target());
      return f;
    } catch (const NonLocalJump& j) {
      f = Flow::to(j.target);
    }
  }
}

// Neither catches NonLocalJump nor raises the depth, so a jump made inside passes through to the
// enclosing run_code.
void call(u32 pc) {
  Flow f = Flow::to(pc, "call");
  while (f.is_jump()) f = invoke(f.target());
  if (!f.is_plain_return()) code_fault(kLockSleepInPlainCall, "sleep under a plain call of " + code_name(pc));
}

}  // namespace vz
