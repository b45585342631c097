/*
 * Runs game logic as cooperative processes whose records come from a fixed pool and move between a
 * free list and an active list. getprc links a new record behind the running one; prcdsp walks the
 * active list, counts down sleeps, reloads the saved registers and runs each process that is due,
 * which gives control back through prcslp or sucide. rA13 is both the running record and the
 * walk's position in the list. pinit has to come first, and a kind's stack floor must be set
 * before its processes are created, because getprc fixes the floor for each record.
 */
#include "game/kernel/proc.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/kernel/proc_data.h"
#include "host/machine/fatal.h"

namespace vz {

const GameArray<u32, kProcSize*(kProcCount + 1) / 4> prcstr{"prcstr"};
const GameVar<u32> active{"active"};
const GameVar<u32> free_list{"free"};
const GameVar<i16> tick{"tick"};

namespace {

std::string hex16(i16 v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", static_cast<u16>(v));
  return buf;
}

// The running process for a lock-up report.
std::string describe_running() {
  const u32 p = rA13, first = prcstr.addr();
  // rA13 may also hold the list head's address or 0, so it has to be an exact record address
  // before any field is read.
  if (p < first || p >= first + kProcSize * (kProcCount + 1) || (p - first) % kProcSize ||
      !mem.valid(p, kProcSize))
    return "no process running";
  return "process id " + hex16(proc(p).procid) + " woken at " + code_name(proc(p).pwake);
}

// Process-stack floors by process id, kept sorted so lookups are ordered and deterministic.
std::vector<std::pair<u16, u16>> g_floors;
std::vector<std::pair<u16, KillHook>> g_kill_hooks;
// Each record's floor, fixed when its process is created (0: none fixed; the id's applies), so a
// process keeps the floor of its layout whatever id it takes on later.
std::array<u16, kProcCount + 1> g_record_floors{};

constexpr u16 kKindMask = 0x7FFF;  // the id without the immune bit

u16 kind_floor(u16 id) {
  id &= kKindMask;
  // Pairing the id with floor 0 makes the search land on that id's entry whatever its floor; id
  // 0x8012 is looked up as 0x12.
  auto it = std::lower_bound(g_floors.begin(), g_floors.end(), std::make_pair(id, u16{0}));
  return (it != g_floors.end() && it->first == id) ? it->second : static_cast<u16>(kProcDataStart);
}

// The record index of `process`, or kProcCount + 1 for an address that is no record.
u32 record_index(u32 process) {
  u32 off = process - prcstr.addr();
  // An address below the pool wraps the offset to a large value, hence the separate comparison.
  // Index kProcCount is the scratch record.
  return process >= prcstr.addr() && off % kProcSize == 0 && off / kProcSize <= kProcCount
             ? off / kProcSize
             : kProcCount + 1;
}

u32 floor_of(u32 process) {
  u32 i = record_index(process);
  u16 fixed = i <= kProcCount ? g_record_floors[i] : 0;
  return process + (fixed ? fixed : kind_floor(static_cast<u16>(proc(process).procid)));
}

// Pushes `value` on the stack of `process` whose stack pointer is `sp`; answers the new sp.
u32 push_on(u32 process, u32 sp, u32 value) {
  u32 nsp = sp - 4;
  // With a floor of 148 the stack holds (224 - 148) / 4 = 19 words; a 20th would land at offset
  // 144 and is reported before anything is written.
  if (sp > process + kProcSize || nsp < floor_of(process))
    report_lockup_code(kLockStackOverflow, "push below the stack floor of process id " +
                                               hex16(proc(process).procid) + " (record offset " +
                                               std::to_string(stack_floor(process)) + ")");
  wr32(nsp, value);
  return nsp;
}

// Unlinks `p` given its predecessor and puts it at the front of the free list.
void free_record(u32 pred, u32 p) {
  // plink is a record's first word, so the same write works when the predecessor is the active
  // head cell.
  wr32(pred, proc(p).plink);
  proc(p).plink = free_list.get();
  free_list.set(p);
}

// The record linked to `p` on the active list (the head cell counts as a record), or 0.
u32 predecessor(u32 p) {
  for (u32 q = active.addr(); q; q = rd32(q))
    if (rd32(q) == p) return q;
  return 0;
}

bool id_matches(u32 process, u32 id, u32 mask) {
  return (sext16(static_cast<u16>(proc(process).procid)) & mask) == (id & mask);
}

}  // namespace

void set_stack_floor(u16 kind, u16 floor) {
  kind &= kKindMask;
  // Inserting at the lower bound keeps the table sorted, as kind_floor's binary search requires.
  auto it = std::lower_bound(g_floors.begin(), g_floors.end(), std::make_pair(kind, u16{0}));
  if (it != g_floors.end() && it->first == kind)
    it->second = floor;
  else
    g_floors.insert(it, {kind, floor});
}

u32 stack_floor(u32 process) { return floor_of(process) - process; }

void pdata_too_big(u32 process, const char* layout, u32 size) {
  // "... layout_name() [with Data = vz::FighterData]" (gcc) or "... [Data = vz::FighterData]"
  std::string name = layout;
  // The 7 skips the length of "Data = ", leaving the type name at the front.
  if (auto at = name.find("Data = "); at != std::string::npos) name = name.substr(at + 7);
  if (auto end = name.find_first_of(";]"); end != std::string::npos) name.resize(end);
  report_lockup_code(kLockDataTooBig, name + " (" + std::to_string(size) +
                                          " bytes) read in process id " +
                                          hex16(proc(process).procid) + ", whose kind keeps only " +
                                          std::to_string(stack_floor(process) - kProcDataStart) +
                                          " bytes clear of its stack");
}

void set_record_floor(u32 process, u16 floor) {
  u32 i = record_index(process);
  if (i <= kProcCount) g_record_floors[i] = floor;
}

void set_kill_hook(u16 kind, KillHook hook) {
  kind &= kKindMask;
  for (auto& h : g_kill_hooks) {
    if (h.first == kind) {
      h.second = hook;
      return;
    }
  }
  g_kill_hooks.push_back({kind, hook});
}

// Floors already fixed for created records stay; pinit clears those.
void clear_stack_floors() { g_floors.clear(); }

void pinit() {
  set_lockup_context(&describe_running);
  g_record_floors.fill(0);
  active.set(0);
  u32 base = prcstr.addr();
  for (u32 i = 0; i < kProcCount; ++i) {
    u32 p = base + i * kProcSize;
    // The last pool record ends the chain with 0, so the scratch record behind it is never handed
    // out.
    proc(p).plink = i + 1 < kProcCount ? p + kProcSize : 0;
  }
  free_list.set(base);
  // With rA13 on the head cell, getprc can link a first process at the front of the list.
  rA13 = active.addr();
}

void getprc() {
  u32 p = free_list.get();
  rA0 = p;
  // On an empty pool only rA0 has changed, and the lists are untouched.
  if (!p) return;
  Process& r = proc(p);
  free_list.set(r.plink);
  // Linking behind the creator with a count of 1 means that a process created during a prcdsp pass
  // gets its first run later in that same pass.
  r.plink = rd32(rA13);
  wr32(rA13, p);
  r.pwake = rA7;
  r.pa8 = rA8;
  r.pa9 = rA9;
  r.pa10 = rA10;
  r.pa11 = rA11;
  r.pa12 = p + kProcSize;
  r.ptime = 1;
  r.procid = static_cast<i16>(rA1);
  set_record_floor(p, kind_floor(static_cast<u16>(rA1)));
}

u32 new_process(u16 id, u32 at) {
  rA1 = id;
  rA7 = at;
  getprc();
  return rA0;
}

u32 new_process_kept(u16 id, u32 at, u32 a9, u32 a10, u32 a11) {
  KeepRegs keep{rA0, rA1, rA7, rA9, rA10, rA11};
  rA9 = a9, rA10 = a10, rA11 = a11;
  // The answer is copied out of rA0 before keep's destructor restores the caller's value.
  return new_process(id, at);
}

Flow prcslp(u32 wake) {
  if (wake == 0) Flow::zero_fault("sleep waking");
  Process& r = proc(rA13);
  r.pwake = wake;
  r.pa8 = rA8;
  r.pa9 = rA9;
  r.pa10 = rA10;
  r.pa11 = rA11;
  r.pa12 = rA12;
  // Counts of 0 and 1 both wake on the next pass; 3 sits out two passes and runs on the third.
  r.ptime = static_cast<i16>(rA0);
  return Flow::yield();
}

Flow prclsp() { return prcslp(rA7); }

Flow sucide() {
  u32 p = rA13;
  u32 pred = predecessor(p);
  if (!pred) report_lockup_code(kLockKillNotActive, "sucide of a record not on the active list");
  free_record(pred, p);
  // prcdsp follows the link of rA13, so stepping back to the predecessor makes it continue with
  // the record after the freed one.
  rA13 = pred;
  return Flow::yield();
}

VZ_ROUTINE(sucide_routine) {
  VZ_BEGIN(sucide_routine);
  return sucide();
  VZ_END;
}

void kill() {
  u32 p = rA0;
  // The running process is left alone here; it ends through sucide.
  if (p == rA13) return;
  u32 pred = predecessor(p);
  // For 0, predecessor finds the end of the list, whose link is 0, so p needs its own test.
  if (!pred || !p)
    report_lockup_code(kLockKillNotActive,
                       "kill of record " + code_name(p) + ", not on the active list");
  const u16 kind = static_cast<u16>(proc(p).procid) & kKindMask;
  // Hooks run before the record is freed, while its links and data are still intact.
  for (const auto& h : g_kill_hooks)
    if (h.first == kind) h.second(p);
  free_record(pred, p);
}

void kilall() {
  RegisterFile saved = regs_save();
  u32 id = rA0, mask = rA1;
  for (u32 p = active.get(); p;) {
    // kill rewrites plink for the free list, so the successor has to be read first.
    u32 next = proc(p).plink;
    if (p != rA13 && id_matches(p, id, mask)) {
      kill(p);
    }
    p = next;
  }
  rA0 = saved.a[0], rA1 = saved.a[1], rA2 = saved.a[2];
  rA3 = saved.a[3], rA4 = saved.a[4], rA5 = saved.a[5];
}

void existp() {
  u32 id = sext16(rA0), mask = rA1;
  for (u32 p = active.get(); p; p = proc(p).plink) {
    // The caller is skipped, so a process asking for its own id learns whether another one exists.
    if (p != rA13 && id_matches(p, id, mask)) {
      rA0 = p;
      rZ = 0;
      return;
    }
  }
  rA0 = 0;
  rZ = 1;
}

void prcdsp() {
  rA13 = active.addr();
  if (yzsort_hook) yzsort_hook();
  tick.set(static_cast<i16>(tick.get() + 1));
  for (;;) {
    rA13 = rd32(rA13);
    if (!rA13) return;
    Process& r = proc(rA13);
    i16 t = static_cast<i16>(r.ptime - 1);
    r.ptime = t;
    if (t > 0) continue;
    rA0 = sext16(static_cast<u16>(t));
    rA12 = r.pa12;
    rA11 = r.pa11;
    rA10 = r.pa10;
    rA9 = r.pa9;
    rA8 = r.pa8;
    rA7 = r.pwake;
    rA1 = rA13 + kProcDataStart;
    if (poison_on_resume) regs_poison_clobbered();
    if (rA7 == 0) Flow::zero_fault("wake");
    // A process has to leave by a yield; a plain return ends the pass at once, and the records
    // after it do not run.
    if (run_code_bounded(rA7, kProcessStepBound).is_plain_return())
      return;  // the frame loop reports it (lock-up 11)
  }
}

Flow jsrp(u32 target, u32 ret) {
  if (target == 0) Flow::zero_fault("jsrp");
  rA12 = push_on(rA13, rA12, ret);
  return Flow::to(target);
}

Flow rets() { return Flow::to(pop(), "return"); }

Flow drop_callers_jsrp(u32 target, u32 then) {
  // Moving the pointer to the record's end discards all return points, so `then` becomes the only
  // word on the stack.
  rA12 = rA13 + kProcSize;
  return jsrp(target, then);
}

void push(u32 value) { rA12 = push_on(rA13, rA12, value); }

u32 pop() {
  // An empty stack has rA12 at offset 224, where a read would take the next record's first word.
  if (rA12 < rA13 + kProcDataStart || rA12 + 4 > rA13 + kProcSize)
    report_lockup_code(kLockStackUnderflow, "pop from an empty process stack");
  u32 v = rd32(rA12);
  rA12 += 4;
  return v;
}

void push_return(u32 process, u32 addr) {
  Process& r = proc(process);
  // This uses the saved pointer, so it suits a sleeping process; a running one overwrites pa12
  // from rA12 when it next sleeps.
  r.pa12 = push_on(process, r.pa12, addr);
}

u32 stack_word(u32 process, u32 i) {
  // The running process's live pointer is rA12, as pa12 only dates from its last sleep.
  u32 sp = process == rA13 ? rA12 : proc(process).pa12;
  if (sp < process + kProcDataStart || sp > process + kProcSize ||
      i >= (process + kProcSize - sp) / 4)
    report_lockup_code(kLockStackUnderflow,
                       "stack word " + std::to_string(i) + " of process id " +
                           hex16(proc(process).procid) + ", whose stack holds " +
                           std::to_string((process + kProcSize - sp) / 4) + " words");
  return rd32(sp + 4 * i);
}

void repoint(u32 process, u32 wake) {
  if (wake == 0) Flow::zero_fault("transfer");
  Process& r = proc(process);
  // A running process would lose this address at its next sleep, when prcslp stores a new one.
  r.pwake = wake;
  r.pa12 = process + kProcSize;
  r.ptime = 1;
}

}  // namespace vz
