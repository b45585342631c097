/*
 * Detects accesses to memory blocks at forbidden times or past their end by removing page
 * permissions and handling the SIGSEGV that follows. Each Memory enters its block in the shared
 * regions table; plain blocks are usable between open() and close(), while fenced ones stay usable
 * until shut() and have a closed page behind them. The fault handler looks the address up in the
 * table, records and prints the violation, then reopens the region so the program can go on. The
 * checking switch decides whether pages are closed at all.
 */
#include "platform/guard/guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/backend/backend.h"

namespace vz::platform::guard {
namespace {

// The table the fault handler searches. Plain words only: the handler reads it.
constexpr int kSlots = 512;
// A base of 0 marks a free slot. The closed flag tells whether the pages are meant to be
// inaccessible, and opens counts nested open() calls. The fields are atomic because the handler
// may read them while other code changes them.
struct Region {
  std::atomic<std::uintptr_t> base{0};
  std::atomic<std::size_t> length{0};
  std::atomic<int> id{0};
  std::atomic<int> closed{0};
  std::atomic<int> opens{0};
  std::atomic<const char*> fence_of{nullptr};  // a fence: the name of the block it guards
  std::atomic<std::size_t> fence_at{0};        // offset of the fence from the block's start
  std::atomic<const char*> name{nullptr};      // a fenced block shut as a whole: its name
  std::atomic<const char*> why{nullptr};       // and what a touch of it means
};
Region regions[kSlots];

// Only the first eight violations keep their details; later ones are still counted and printed.
constexpr int kRecords = 8;
std::atomic<std::uint64_t> violation_count{0};
int recorded_id[kRecords];
const char* recorded_fence[kRecords];
const char* recorded_why[kRecords];
std::size_t recorded_offset[kRecords];

struct sigaction previous_action;
bool handler_installed = false;
int checking_state = -1;  // -1: not decided yet

// Permissions change by whole pages, so base and length must be page multiples.
void protect(std::uintptr_t base, std::size_t length, bool closed) {
  mprotect(reinterpret_cast<void*>(base), length, closed ? PROT_NONE : PROT_READ | PROT_WRITE);
}

// Writes "ddraw: surface <id> touched outside a lock at byte <offset>", for a fence
// "<name>: access past the limit at byte <offset>", for a shut block "<name>: <why> at byte
// <offset>", without allocating.
void say(int id, const char* fence, const char* why, std::size_t offset) {
  // A fixed buffer, because the handler must not allocate. Text that does not fit is cut off.
  char line[96];
  std::size_t n = 0;
  auto text = [&](const char* s) {
    while (*s && n < sizeof line) line[n++] = *s++;
  };
  auto number = [&](std::size_t v) {
    char digits[24];
    int d = 0;
    // Runs at least once so that 0 prints a digit. Digits come out lowest first, 305 as 5, 0, 3,
    // and are then written backwards.
    do {
      digits[d++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v && d < 24);
    while (d && n < sizeof line) line[n++] = digits[--d];
  };
  // Tested first, because a shut block passes its name in fence as well.
  if (why) {
    text(fence);
    text(": ");
    text(why);
    text(" at byte ");
  } else if (fence) {
    text(fence);
    text(": access past the limit at byte ");
  } else {
    text("ddraw: surface ");
    number(static_cast<std::size_t>(id));
    text(" touched outside a lock at byte ");
  }
  number(offset);
  text("\n");
  // write() may be called from a signal handler, unlike the stdio functions.
  ssize_t ignored = write(2, line, n);
  (void)ignored;
}

void on_fault(int sig, siginfo_t* info, void* context) {
  auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Region& r : regions) {
    std::uintptr_t base = r.base.load();
    std::size_t length = r.length.load();
    // A region believed open did not cause this fault. A fenced block that is not shut has length
    // 0 and so never matches.
    if (!base || address < base || address >= base + length || !r.closed.load()) continue;
    const char* why = r.why.load();
    const char* fence = why ? r.name.load() : r.fence_of.load();
    // For a fence this counts from the block's start: with the fence at 4096, a touch of its fifth
    // byte reports 4100.
    const std::size_t offset = address - base + r.fence_at.load();
    std::uint64_t k = violation_count.fetch_add(1);
    if (k < kRecords) {
      recorded_id[k] = r.id.load();
      recorded_fence[k] = fence;
      recorded_why[k] = why;
      recorded_offset[k] = offset;
    }
    say(r.id.load(), fence, why, offset);
    // Let the access through; the next unlock closes the block again.
    r.closed.store(0);
    protect(base, length, false);
    return;
  }
  // Not ours: hand the fault to whoever had it before.
  sigaction(SIGSEGV, &previous_action, nullptr);
  // With the earlier action back in place, the repeated instruction faults into it. If that action
  // was to ignore the signal, nobody would take the fault, so the process ends here.
  if (!(previous_action.sa_flags & SA_SIGINFO) && previous_action.sa_handler == SIG_IGN)
    std::abort();
  (void)sig;
  (void)context;
}

void install_handler() {
  // A second installation would save on_fault as its own predecessor, and foreign faults would
  // then be handed back to it.
  if (handler_installed) return;
  struct sigaction a;
  std::memset(&a, 0, sizeof a);
  a.sa_sigaction = on_fault;
  a.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&a.sa_mask);
  if (sigaction(SIGSEGV, &a, &previous_action) == 0) handler_installed = true;
}

std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

bool checking() {
  // Decided once and remembered. VZ_DDRAW_CHECK overrides the headless default when set: "1" turns
  // checking on, anything else off.
  if (checking_state < 0) {
    bool on = platform::headless();
    if (const char* env = std::getenv("VZ_DDRAW_CHECK")) on = std::strcmp(env, "1") == 0;
    checking_state = on ? 1 : 0;
  }
  return checking_state == 1;
}

void set_checking(bool on) {
  checking_state = on ? 1 : 0;
  if (on) install_handler();
  // Blocks held open stay open; the others follow the switch.
  for (Region& r : regions) {
    std::uintptr_t base = r.base.load();
    // Fenced blocks carry a permanent open count of 1, so the switch passes over them and acts on
    // their fences.
    if (!base || r.opens.load() > 0) continue;
    if (on != (r.closed.load() != 0)) {
      r.closed.store(on ? 1 : 0);
      protect(base, r.length.load(), on);
    }
  }
}

namespace {

// The argument lets make_fenced find a second free slot while the first is still unclaimed.
int free_slot(int after = -1) {
  for (int i = after + 1; i < kSlots; ++i)
    if (regions[i].base.load() == 0) return i;
  return -1;
}

void claim(int slot, std::uint8_t* base, std::size_t length, int id, const char* fence,
           std::size_t fence_at) {
  Region& r = regions[slot];
  r.length.store(length);
  r.id.store(id);
  r.closed.store(0);
  r.opens.store(0);
  r.fence_of.store(fence);
  r.fence_at.store(fence_at);
  // Stored after the other fields, so the handler does not match a half-filled slot.
  r.base.store(reinterpret_cast<std::uintptr_t>(base));
  // With checking on, a new block starts closed and needs open() before its first use.
  if (checking()) {
    install_handler();
    r.closed.store(1);
    protect(r.base.load(), length, true);
  }
}

}  // namespace

std::unique_ptr<Memory> Memory::make(std::size_t bytes, int id) {
  if (bytes == 0) bytes = 1;
  // Rounded up to whole pages: with 4096-byte pages, 5000 bytes map 8192.
  std::size_t mapped = (bytes + page_size() - 1) / page_size() * page_size();
  int slot = free_slot();
  if (slot < 0) return nullptr;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  auto* data = static_cast<std::uint8_t*>(p);
  std::unique_ptr<Memory> m(new Memory(data, bytes, mapped, id, slot));
  // The slot is claimed only once the mapping exists, so the failure paths above leave nothing to
  // undo.
  claim(slot, data, mapped, id, nullptr, 0);
  return m;
}

// The name is kept as a pointer and is still read by violation_report() after the block is gone,
// so it must outlive both.
std::unique_ptr<Memory> Memory::make_fenced(std::size_t bytes, const char* name) {
  if (bytes == 0) bytes = 1;
  const std::size_t open_part = (bytes + page_size() - 1) / page_size() * page_size();
  // One extra page forms the fence, at the first page boundary at or after the block's end.
  const std::size_t mapped = open_part + page_size();
  const int slot = free_slot();
  const int fence = slot < 0 ? -1 : free_slot(slot);
  if (fence < 0) return nullptr;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  auto* data = static_cast<std::uint8_t*>(p);
  std::unique_ptr<Memory> m(new Memory(data, bytes, mapped, 0, slot));
  m->fence_slot_ = fence;
  // The block itself is closed only while shut: until then only the fence counts as a region the
  // handler closes.
  regions[slot].length.store(0);
  regions[slot].name.store(name);
  regions[slot].base.store(reinterpret_cast<std::uintptr_t>(data));
  regions[slot].opens.store(1);
  // An access past the limit lands in the fence, reported at its offset from the block.
  claim(fence, data + open_part, page_size(), 0, name, open_part);
  return m;
}

Memory::Memory(std::uint8_t* data, std::size_t size, std::size_t mapped, int id, int slot)
    : data_(data), size_(size), mapped_(mapped), id_(id), slot_(slot) {}

Memory::~Memory() {
  for (int slot : {slot_, fence_slot_}) {
    if (slot < 0) continue;
    Region& r = regions[slot];
    // The table forgets the block before it is unmapped, so a later mapping at the same address is
    // not mistaken for it.
    r.base.store(0);
    r.closed.store(0);
    r.length.store(0);
    r.fence_of.store(nullptr);
    r.name.store(nullptr);
    r.why.store(nullptr);
  }
  munmap(data_, mapped_);
}

void Memory::open() {
  if (fence_slot_ >= 0) return;
  Region& r = regions[slot_];
  // Only the outermost open() changes permissions; nested ones just count.
  if (r.opens.fetch_add(1) > 0) return;
  if (r.closed.load()) {
    r.closed.store(0);
    protect(r.base.load(), mapped_, false);
  }
}

void Memory::close() {
  if (fence_slot_ >= 0) return;
  Region& r = regions[slot_];
  // A surplus close() is ignored, and with two opens the first close only lowers the count.
  if (r.opens.load() <= 0 || r.opens.fetch_sub(1) > 1) return;
  if (!checking()) return;
  r.closed.store(1);
  protect(r.base.load(), mapped_, true);
}

// Works only on fenced blocks with checking on. The reason is kept as a pointer and compared as
// one, so repeating the same literal skips the system call.
void Memory::shut(const char* why) {
  if (fence_slot_ < 0 || !checking()) return;
  Region& r = regions[slot_];
  if (r.closed.load() && r.why.load() == why) return;
  r.why.store(why);
  // Leaves out the last page, which is the fence and has a region of its own.
  r.length.store(mapped_ - page_size());
  r.closed.store(1);
  protect(r.base.load(), r.length.load(), true);
}

void Memory::unshut() {
  if (fence_slot_ < 0) return;
  Region& r = regions[slot_];
  if (r.closed.load()) protect(r.base.load(), r.length.load(), false);
  r.closed.store(0);
  // Back to length 0, which hides the block from the handler again while its fence stays armed.
  r.length.store(0);
  r.why.store(nullptr);
}

std::uint64_t violations() { return violation_count.load(); }

std::string violation_report() {
  std::string out;
  std::uint64_t n = violation_count.load();
  for (std::uint64_t i = 0; i < n && i < kRecords; ++i) {
    if (recorded_why[i])
      out += std::string(recorded_fence[i]) + ": " + recorded_why[i] + " at byte ";
    else if (recorded_fence[i])
      out += std::string(recorded_fence[i]) + ": access past the limit at byte ";
    else
      out += "surface " + std::to_string(recorded_id[i]) + " touched outside a lock at byte ";
    out += std::to_string(recorded_offset[i]) + "\n";
  }
  // With 11 violations, eight lines are followed by "... 3 more".
  if (n > kRecords) out += "... " + std::to_string(n - kRecords) + " more\n";
  return out;
}

void clear_violations() {
  violation_count.store(0);
  if (!checking()) return;
  for (Region& r : regions) {
    // Rearms fences that the handler opened after a hit. Plain blocks are left out, since their
    // next close() does that.
    if (!r.base.load() || !r.fence_of.load() || r.closed.load()) continue;
    r.closed.store(1);
    protect(r.base.load(), r.length.load(), true);
  }
}

}  // namespace vz::platform::guard
