#include "host/machine/code.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/machine/fatal.h"

// The linker bounds of the listed points (absent when a program lists none).
extern "C" {
extern vz::CodePoint __start_vz_code[] __attribute__((weak));
extern vz::CodePoint __stop_vz_code[] __attribute__((weak));
extern vz::WakePoint __start_vz_wake[] __attribute__((weak));
extern vz::WakePoint __stop_vz_wake[] __attribute__((weak));
}

namespace vz {
namespace {}  // namespace
struct Slot {
  Body body;
  Body own;  // the body listed for it (body differs only while a test substitutes it)
  const void* label;
  const CodePoint* point;
  int ordinal;  // 0 for an entry, resume points count from 1 within their routine
};
namespace {

// One listing of points: the program's, or a test's list checked apart from it.
struct Table {
  std::unordered_map<u32, Slot> slots;
  std::vector<u32> addresses;  // ascending
  // The slots again by address, open addressing in a power of two at least twice their number:
  // every call and resume looks its address up, and the addresses are hashes already, so their
  // low bits place them (a lookup costs no division and mostly one probe).
  std::vector<std::pair<u32, Slot*>> index;

  Slot* find(u32 addr) {
    const std::size_t mask = index.size() - 1;
    for (std::size_t i = (addr >> 2) & mask;; i = (i + 1) & mask) {
      if (!index[i].second) return nullptr;
      if (index[i].first == addr) return index[i].second;
    }
  }
};

Table g_table;
bool g_sealed = false;
int g_run_depth = 0;
int g_body_depth = 0;   // routine bodies running now
u32 g_current = 0;      // the code address last entered, for fault reports
bool g_in_run = false;  // g_current is still running (not a finished run's last routine)
u64 g_steps = 0;        // routines and resume points entered by the bounded run
u64 g_step_bound = 0;   // the most it may enter (0: the run is not bounded)
std::string g_last_fault;
std::set<std::string> g_reported;  // faults already written by report_fault_once

constexpr u32 kCodeSlots = (0u - kCodeBase) / 4;  // 4-byte steps in the code range

std::string point_name(const CodePoint& entry, const CodePoint& p, int ordinal) {
  if (ordinal == 0) return entry.routine;
  if (p.named) return std::string(entry.routine) + "." + p.named->name;
  return std::string(entry.routine) + "+" + std::to_string(ordinal);
}

// Lists the points in [begin, end) and gives each the address of its name; answers every fault
// found, one a line ("" when none). Resume points are numbered in source order within their
// routine, so a new routine, or a new point in one routine, moves no other address.
std::string build(Table& t, CodePoint* begin, CodePoint* end, WakePoint* wbegin, WakePoint* wend) {
  std::string faults;
  std::vector<CodePoint*> entries;
  std::map<const CodePoint*, std::vector<CodePoint*>> points;
  for (CodePoint* p = begin; p && p < end; ++p) {
    if (p->magic != CodePoint::kMagic) continue;
    if (p->owner)
      points[p->owner].push_back(p);
    else
      entries.push_back(p);
  }
  std::sort(entries.begin(), entries.end(), [](const CodePoint* a, const CodePoint* b) {
    return std::strcmp(a->routine, b->routine) < 0;
  });
  for (size_t i = 1; i < entries.size(); ++i)
    if (std::strcmp(entries[i - 1]->routine, entries[i]->routine) == 0)
      faults += std::string("two routines are named ") + entries[i]->routine + "\n";
  t.slots.clear();
  t.addresses.clear();
  auto add = [&](CodePoint* p, const CodePoint* entry, int ordinal) {
    const std::string name = point_name(*entry, *p, ordinal);
    p->addr = code_address_for(name);
    auto [it, fresh] =
        t.slots.try_emplace(p->addr, Slot{entry->body, entry->body, p->label, p, ordinal});
    if (!fresh) {
      const Slot& o = it->second;
      const CodePoint* other = o.point->owner ? o.point->owner : o.point;
      faults += "code points " + point_name(*other, *o.point, o.ordinal) + " and " + name +
                " have the same address: rename one\n";
    }
  };
  for (CodePoint* e : entries) {
    add(e, e, 0);
    auto it = points.find(e);
    if (it == points.end()) continue;
    std::vector<CodePoint*>& list = it->second;
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->order < b->order; });
    const std::string body = std::string("vz_body_") + e->routine;
    int n = 0;
    for (CodePoint* p : list) {
      add(p, e, ++n);
      if (!p->placed_in || body != p->placed_in)
        faults += "a sleep, call or wake point of " + point_name(*e, *p, n) + " sits in " +
                  (p->placed_in ? p->placed_in : "another function") +
                  ", not in the routine's own body (a lambda or helper cannot be resumed)\n";
      if (WakePoint* w = p->named) {
        if (w->at) faults += std::string("wake point ") + w->name + " is placed twice\n";
        w->at = p;
        w->addr = p->addr;
      }
    }
  }
  for (const auto& [a, s] : t.slots) t.addresses.push_back(a);
  std::sort(t.addresses.begin(), t.addresses.end());
  std::size_t size = 16;
  while (size < 2 * t.slots.size()) size *= 2;
  t.index.assign(size, {0, nullptr});
  for (auto& [a, s] : t.slots) {
    std::size_t i = (a >> 2) & (size - 1);
    while (t.index[i].second) i = (i + 1) & (size - 1);
    t.index[i] = {a, &s};
  }
  for (WakePoint* w = wbegin; w && w < wend; ++w)
    if (w->magic == WakePoint::kMagic && !w->at)
      faults += std::string("wake point ") + w->name + " is placed in no routine\n";
  return faults;
}

void seal() {
  g_sealed = true;
  std::string faults =
      build(g_table, __start_vz_code, __stop_vz_code, __start_vz_wake, __stop_vz_wake);
  if (!faults.empty()) {
    faults.pop_back();
    fatal_stop(faults);
  }
}

void ensure_sealed() {
  if (!g_sealed) seal();
}

const Slot* slot_of(u32 addr) {
  ensure_sealed();
  return g_table.find(addr);
}

std::string hex(u32 v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

}  // namespace

// The one maker of a Resume.
struct CodeRegistry {
  static Flow run(const Slot& s) { return s.body(Resume(s.label)); }
};

namespace {

// Runs one body; counts it as running so the machine's entry points refuse to start inside it.
Flow enter(u32 addr) {
  const Slot* s = slot_of(addr);
  if (!s) {
    if (addr == 0) Flow::zero_fault("run");
    code_fault(kLockBadCodeAddress, "no routine at code address " + hex(addr));
  }
  g_current = addr;
  g_in_run = true;
  if (g_step_bound && ++g_steps > g_step_bound)
    code_fault(kLockRunawayProcess, "it entered " + std::to_string(g_step_bound) +
                                        " routines and resume points without sleeping");
  if (code_entry_hook) code_entry_hook(addr);
  struct InBody {
    InBody() { ++g_body_depth; }
    ~InBody() { --g_body_depth; }
  } in_body;
  return CodeRegistry::run(*s);
}

void refuse_inside_body(const char* what, u32 addr) {
  if (g_body_depth > 0)
    code_fault(kLockRunInsideBody,
               std::string(what) + " of " + code_name(addr) +
                   " inside a routine body (its sleeps would be lost: use VZ_JSRP or call)");
}

}  // namespace

u32 code_address_for(const std::string& name) {
  u64 h = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
  h ^= h >> 29;
  return kCodeBase + static_cast<u32>(h % kCodeSlots) * 4;
}

u32 code_address_of(const CodePoint& p) {
  ensure_sealed();
  return p.addr;
}

u32 code_address_of(const WakePoint& p) {
  ensure_sealed();
  return p.addr;
}

std::string check_code_list(CodePoint* begin, CodePoint* end, WakePoint* wbegin, WakePoint* wend) {
  Table t;
  return build(t, begin, end, wbegin, wend);
}

std::string last_entered() {
  if (!g_current) return "none";
  return code_name(g_current) + (g_in_run ? "" : " (its run had ended)");
}

void code_fault(u32 lockup_code, const std::string& cause) {
  report_lockup_code(lockup_code, cause);
}

void set_last_code_fault(const std::string& text) { g_last_fault = text; }
const std::string& last_code_fault() { return g_last_fault; }

void report_fault_once(const std::string& text) {
  g_last_fault = text;
  if (g_reported.insert(text).second) std::fprintf(stderr, "%s\n", text.c_str());
}
void forget_reported_faults() { g_reported.clear(); }

void Flow::zero_fault(const char* what) {
  code_fault(kLockCodeZero, std::string(what) + " to code address 0");
}

bool is_code_address(u32 addr) { return slot_of(addr) != nullptr; }

int routine_depth() { return g_body_depth; }

void substitute_routine(u32 addr, u32 with) {
  ensure_sealed();
  auto entry = [](u32 a) -> Slot& {
    Slot* s = g_table.find(a);
    if (!s || s->point->owner)
      code_fault(kLockBadCodeAddress,
                 "no routine entry at code address " + hex(a) + " to substitute");
    return *s;
  };
  entry(addr).body = entry(with).own;
}

u32 code_count() {
  ensure_sealed();
  return static_cast<u32>(g_table.addresses.size());
}

const std::vector<u32>& code_addresses() {
  ensure_sealed();
  return g_table.addresses;
}

u32 code_address_named(const std::string& name) {
  u32 a = code_address_for(name);
  return is_code_address(a) && code_name(a) == name ? a : 0;
}

std::string code_name(u32 addr) {
  const Slot* s = slot_of(addr);
  if (!s) return hex(addr);
  const CodePoint* entry = s->point->owner ? s->point->owner : s->point;
  return point_name(*entry, *s->point, s->ordinal);
}

Flow invoke(u32 addr) {
  refuse_inside_body("invoke", addr);
  return enter(addr);
}

bool jump_has_landing() { return g_run_depth > 0; }

void jump(u32 addr) {
  if (addr == 0) Flow::zero_fault("jump");
  if (g_run_depth == 0)
    code_fault(kLockJumpNowhere, "jump to " + code_name(addr) + " outside any process");
  throw NonLocalJump{addr};
}

Flow run_code(u32 pc) {
  refuse_inside_body("run_code", pc);
  struct Depth {
    Depth() { ++g_run_depth; }
    // Once the outermost run is over, later faults are not blamed on its code.
    ~Depth() {
      if (--g_run_depth == 0) g_in_run = false;
    }
  } depth;
  Flow f = Flow::to(pc, "run");
  for (;;) {
    try {
      while (f.is_jump()) f = enter(f.target());
      return f;
    } catch (const NonLocalJump& j) {
      f = Flow::to(j.target);
    }
  }
}

Flow run_code_bounded(u32 pc, u64 bound) {
  struct Bound {
    u64 steps = g_steps, bound = g_step_bound;
    ~Bound() { g_steps = steps, g_step_bound = bound; }
  } outer;
  g_steps = 0;
  g_step_bound = bound;
  return run_code(pc);
}

void call(u32 pc) {
  Flow f = Flow::to(pc, "call");
  while (f.is_jump()) f = enter(f.target());
  if (!f.is_plain_return())
    code_fault(kLockSleepInPlainCall, "sleep under a plain call of " + code_name(pc));
}

}  // namespace vz
