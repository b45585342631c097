#include "tests/census/census.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>
#include <tuple>

#include <malloc.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

// The program's coroutine tells AddressSanitizer of each switch of stacks.
#if defined(__SANITIZE_ADDRESS__)
#define VZ_CENSUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VZ_CENSUS_ASAN 1
#endif
#endif
#ifndef VZ_CENSUS_ASAN
#define VZ_CENSUS_ASAN 0
#endif
#if VZ_CENSUS_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "app/recording.h"
#include "app/replay.h"
#include "content/combo_content.h"
#include "content/fx_content.h"
#include "content/manifest.h"
#include "content/move_content.h"
#include "content/strike_content.h"
#include "game/arena/arena_change.h"
#include "game/data/vars.h"
#include "game/fighters/strike_check.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/mode_select.h"
#include "game/kernel/actions.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/specials/moves.h"
#include "host/data/codec_format.h"
#include "host/data/heap.h"
#include "host/input/input.h"
#include "host/machine/code.h"
#include "host/machine/fatal.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"
#include "host/render/cache.h"
#include "host/startup/shell_state.h"
#include "tests/support/grid_path.h"
#include "tests/support/table_rows.h"

namespace vz::census {

i32 ObjectSeen::left() const { return (oflags & kFlipX) ? x - (w - anix) : x - anix; }
i32 ObjectSeen::top() const { return (oflags & kFlipY) ? y - (h - aniy) : y - aniy; }

ObjectSeen::Box ObjectSeen::on_screen(i32 view_x, i32 view_y) const {
  auto scaled = [](i32 v, i64 factor) {
    return static_cast<i32>((static_cast<i64>(v) * factor) >> 16);
  };
  const bool fixed = (oflags2 & kNoScroll) || (oflags & kScreenRel);
  const i32 px = fixed ? x : scaled(x, 0xCCCC) - scaled(view_x, 0xCCCC);
  const i32 py = fixed ? y : scaled(y, 0xD999) - scaled(view_y, 0xD999);
  // Art decoded on demand loses its crop scaled; resident art loses the crop as it stands.
  const i32 cut =
      (osag & data::kImageResidentBit) ? ofset : std::min<i32>(scaled(ofset, 0xCCCC), w);
  const i32 shown = w - cut;
  Box b;
  b.left = (oflags & kFlipX) ? px - (shown - anix) : px - anix;
  b.top = (oflags & kFlipY) ? py - (h - aniy) : py - aniy;
  i32 dw = shown, dh = h;
  if (oscale != kUnscaled) {
    dw = static_cast<i32>((static_cast<u32>(shown) * static_cast<u16>((oscale & 0xFFFF) * 16)) >>
                          12);
    dh = static_cast<i32>((static_cast<u32>(h) * static_cast<u16>((oscale >> 16) * 16)) >> 12);
  }
  b.right = b.left + dw;
  b.bottom = b.top + dh;
  return b;
}

// A process entering a routine during the frame pass: (process, code address).
// A strike check's entry names its row: the row itself, or a strike number of the striking
// object's character's list.
struct Entry {
  u32 process, addr;
  u32 row = 0;
  u32 move_row = 0;
  int depth = 0;  // the routine bodies running around it
};

namespace {

u32 row_entered(u32 addr) {
  if (addr == a_strike_check) return rA0;
  if (addr != a_strike_check_a0 && addr != a_strike_check_box) return 0;
  const u32 ch = static_cast<u16>(obj(rA8).ochar);
  if (ch >= kCharacters || rA0 >= static_cast<u32>(char_strike_counts.get(ch))) return 0;
  return rd32(char_strike_table.get(ch) + 4 * rA0);
}

// The move-list row whose move the last gate hands the fighter over to: the row scan_move_rows
// left in rA14, its action in rA7 (a handler's own start has no row there).
u32 move_row_entered(u32 addr) {
  if (addr != a_gate_any_height.address()) return 0;
  const u32 row = rA14;
  if (row < kMemBase || row - kMemBase + kRowSize > mem.size()) return 0;
  return rd32(row + kRowAction) == rA7 ? row : 0;
}

std::vector<Entry>* g_entries = nullptr;
std::vector<Lookup>* g_lookups = nullptr;
void note_entry(u32 addr) {
  if (!g_entries) return;
  const int depth = routine_depth();
  if (g_lookups && (addr == a_get_char_ani || addr == a_get_char_ani2)) {
    Lookup l{rA13, rA8, -1, rA9, addr == a_get_char_ani ? 1 : 2, 0};
    if (rA8 >= kMemBase && rA8 < kMemBase + mem.size()) l.ochar = obj(rA8).ochar;
    for (auto e = g_entries->rbegin(); e != g_entries->rend(); ++e)
      if (e->depth == depth - 1) {
        l.routine = e->addr;
        break;
      }
    g_lookups->push_back(l);
  }
  g_entries->push_back({rA13, addr, row_entered(addr), move_row_entered(addr), depth});
}

// A record of the process pool.
bool is_process(u32 p) {
  const u32 off = p - prcstr.addr();
  return p >= prcstr.addr() && off % kProcSize == 0 && off / kProcSize < kProcCount;
}

// The program keeps one copy running per working directory (its lock file): each census
// process runs its programs in a directory of its own, so census entries run side by side.
void work_in_own_directory() {
  static bool moved = false;
  if (moved) return;
  moved = true;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vz_census_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("vz_census_" + std::to_string(::getpid())),
        ignored);
  });
}

// The routines that start a round's finishing move: the winner's entries, and the victim's
// stage death.
bool finish_start(u32 addr) {
  static const std::set<u32> starts = [] {
    std::set<u32> out;
    for (const char* name : {"do_grimtide_1", "do_grimtide_2", "do_feralux", "do_amicade",
                             "do_tottlex", "do_pit_grimtide", "stage_finisher"})
      out.insert(routine(name));
    return out;
  }();
  return starts.count(addr) != 0;
}

// Snapshots of game memory come and go by the thousand: the memory they free stays with the
// process for the next one, rather than going back to the system to be faulted in again.
[[maybe_unused]] const bool g_freed_memory_kept = [] {
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
  return true;
}();

// Pads the program reads before the first frame pass hands over; each later pass's pads the
// census gives it (the replay runs open-ended).
constexpr u32 kFirstPads = 256;

}  // namespace

namespace {

constexpr std::size_t kPage = GameMemory::kPageSize;

// The pages of a snapshot of `bytes` bytes of game memory, the last one maybe short.
std::size_t pages_in(std::size_t bytes) { return (bytes + kPage - 1) / kPage; }
std::size_t page_bytes(std::size_t p, std::size_t bytes) {
  return std::min(kPage, bytes - p * kPage);
}

// Under write tracking, the snapshot game memory was last laid from (or taken of): memory is
// its but for the pages game memory notes as written since.
SnapshotPtr g_base;

// Nothing laid over memory: the next save or restore takes or compares all of it.
void disarm() {
  mem.track_writes(false);
  g_base.reset();
}

// Game memory is now `base`'s, nothing written since.
void arm(const SnapshotPtr& base) {
  mem.track_writes(true);
  g_base = base;
}

// Whether memory is still a snapshot's of `bytes` bytes but for the pages it notes as written
// (a reboot ends the tracking).
bool armed_for(std::size_t bytes) {
  return mem.tracking_writes() && g_base && g_base->bytes == bytes;
}

// Marks in `out` the pages that may differ between snapshots `a` and `b`: those each noted as
// changed on its way up to their nearest common saved ancestor. False when they have none near.
bool pages_between(const SnapshotPtr& a, const SnapshotPtr& b, std::vector<u8>& out) {
  constexpr int kDepth = 64;
  std::vector<const Snapshot*> above_b;
  for (SnapshotPtr s = b; s && above_b.size() < kDepth; s = s->parent.lock())
    above_b.push_back(s.get());
  const Snapshot* common = nullptr;
  int steps = 0;
  for (SnapshotPtr s = a; s && steps < kDepth; s = s->parent.lock(), ++steps) {
    if (std::find(above_b.begin(), above_b.end(), s.get()) != above_b.end()) {
      common = s.get();
      break;
    }
  }
  if (!common) return false;
  for (const SnapshotPtr& from : {a, b})
    for (SnapshotPtr s = from; s.get() != common; s = s->parent.lock())
      for (u32 p : s->changed)
        if (p < out.size()) out[p] = 1;
  return true;
}

// Page `p` of snapshot `s`: its own, or that of the snapshot below it that holds it.
const u8* page_of(const Snapshot& s, std::size_t p) {
  for (const Snapshot* x = &s;; x = x->below.get()) {
    if (!x->memory.empty()) return x->memory.data() + p * kPage;
    const auto at = std::lower_bound(x->changed.begin(), x->changed.end(), static_cast<u32>(p));
    if (at != x->changed.end() && *at == p)
      return x->pages.data() + static_cast<std::size_t>(at - x->changed.begin()) * kPage;
  }
}

// Snapshots kept as the pages they changed rest on at most this many below them: a deeper
// one is taken whole.
constexpr int kMostBelow = 16;

}  // namespace

// The program runs as a coroutine of the test's own thread: a frame pass hands over by a
// context switch, far cheaper than waking another thread twice a frame.
struct Program::Runner {
  static constexpr std::size_t kStackSize = 8u << 20;  // a thread's default
  ucontext_t test{}, game{};
  u8* stack = nullptr;  // its lowest page a guard
  bool started = false, quit = false, ended = false;
  u32 pads = 0, frame = 0;
  std::string stop;
  app::Recording recording;
  std::vector<Entry> entries;
  std::vector<Lookup> lookups;
  // The stack the test runs on, as the sanitizer told the game's side of the switch.
  const void* test_bottom = nullptr;
  std::size_t test_size = 0;

  Runner() = default;
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;
  ~Runner() {
    if (stack) ::munmap(stack, kStackSize);
  }

  // Saves this side in `from` and resumes `to`, whose stack starts at `bottom`.
  void switch_to(ucontext_t& from, const ucontext_t& to, const void* bottom, std::size_t size) {
#if VZ_CENSUS_ASAN
    void* fake = nullptr;
    __sanitizer_start_switch_fiber(&fake, bottom, size);
    swapcontext(&from, &to);
    // Back on the game's side, the sanitizer names the test's stack again.
    const bool game_side = &from == &game;
    __sanitizer_finish_switch_fiber(fake, game_side ? &test_bottom : nullptr,
                                    game_side ? &test_size : nullptr);
#else
    (void)bottom, (void)size;
    swapcontext(&from, &to);
#endif
  }
  // Runs the program until its next frame pass ends (or the program does).
  void to_game() { switch_to(test, game, stack, kStackSize); }
  // From the program's side: back to the test until it asks for the next frame pass.
  void to_test() { switch_to(game, test, test_bottom, test_size); }

  static void after_frame(u32 frame, void* context) {
    Runner& r = *static_cast<Runner*>(context);
    // The program's own hook shows a box and exits: here a fatal stop ends the run only.
    if (frame == 0) set_fatal_hook(&throwing_fatal_hook);
    g_entries = nullptr;
    g_lookups = nullptr;
    r.frame = frame;
    r.to_test();
    if (r.quit) throw app::ReplayEnd{};
    r.entries.clear();
    r.lookups.clear();
    g_entries = &r.entries;
    g_lookups = &r.lookups;
    // Read by the next frame pass, before the game looks at its pads.
    input::set_scripted_pads({r.pads, r.pads});
  }

  // makecontext passes ints only: the runner's address in two halves.
  static void entry(unsigned high, unsigned low) {
    Runner& r = *reinterpret_cast<Runner*>((static_cast<std::uintptr_t>(high) << 32) | low);
#if VZ_CENSUS_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &r.test_bottom, &r.test_size);
#endif
    r.main();
#if VZ_CENSUS_ASAN
    // The coroutine ends: its fake frames go with it.
    __sanitizer_start_switch_fiber(nullptr, r.test_bottom, r.test_size);
#endif
    // Returning resumes the test (uc_link).
  }

  void main() {
    app::ReplayOptions o;
    o.after_frame = &Runner::after_frame;
    o.context = this;
    o.open_ended = true;
    o.hash_frames = false;  // the census reads the game itself
    code_entry_hook = &note_entry;
    try {
      app::replay(recording, o);
    } catch (const FatalStop& e) {
      stop = e.what();
    } catch (const std::exception& e) {
      stop = std::string("exception: ") + e.what();
    }
    g_entries = nullptr;
    g_lookups = nullptr;
    code_entry_hook = nullptr;
    if (stop.empty() && !quit) stop = "the program ended";
    ended = true;
  }

  void start(bool treasure, bool one_button) {
    work_in_own_directory();
    recording = app::Recording{};
    recording.treasure = treasure ? 1 : 0;
    recording.b1Butt = one_button ? 1 : 0;
    recording.seed_a = 0x1A8C2D9D;
    recording.seed_b = 0xE5738126;
    recording.pads.assign(kFirstPads, 0);
    quit = ended = false;
    stop.clear();
    void* at = ::mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (at == MAP_FAILED) {
      stop = "no memory for the program's stack";
      ended = true;
      return;
    }
    stack = static_cast<u8*>(at);
    ::mprotect(stack, 4096, PROT_NONE);
    getcontext(&game);
    game.uc_stack.ss_sp = stack;
    game.uc_stack.ss_size = kStackSize;
    game.uc_link = &test;
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    makecontext(&game, reinterpret_cast<void (*)()>(&Runner::entry), 2,
                static_cast<unsigned>(self >> 32), static_cast<unsigned>(self & 0xFFFFFFFFu));
    started = true;
    to_game();
  }
  void finish() {
    if (!started) return;
    started = false;
    if (!ended) {
      quit = true;
      to_game();
    }
    set_fatal_hook(nullptr);
  }
};

Program::Program(bool treasure, bool one_button)
    : runner_(std::make_unique<Runner>()), treasure_(treasure), one_button_(one_button) {
  power_on();
}
Program::~Program() {
  runner_->finish();
  disarm();
}

void Program::set_write_tracking(bool on) {
  tracking_ = on;
  if (!on) disarm();
}

void Program::power_on() {
  disarm();
  runner_->finish();
  runner_ = std::make_unique<Runner>();
  runner_->start(treasure_, one_button_);
  pads_run_.clear();
  seen_ = read_frame(runner_->frame);
}

bool Program::running() const { return !runner_->ended; }
const std::vector<Lookup>& Program::lookups() const { return runner_->lookups; }
std::vector<std::pair<u32, u32>> Program::move_rows() const {
  std::vector<std::pair<u32, u32>> out;
  for (const Entry& e : runner_->entries)
    if (e.move_row) out.push_back({e.process, e.move_row});
  return out;
}
const std::string& Program::stop() const { return runner_->stop; }

namespace {

// Whether an arena change's process runs past its wait for the ceiling: the fighters are carried
// over.
bool carried_over(const FrameSeen& f) {
  return std::any_of(f.processes.begin(), f.processes.end(), [](const ProcessSeen& p) {
    if (p.id != kBlastProcId) return false;
    const std::string at = code_name(p.wake);
    return at != "background_blast" && at != "background_blast+1";
  });
}

// Whether wake address `wake` lies in routine `name` (or a step of it).
bool wakes_in(u32 wake, const std::string& name) {
  const std::string at = code_name(wake);
  return at.compare(0, name.size(), name) == 0 &&
         (at.size() == name.size() || at[name.size()] == '+' || at[name.size()] == '.');
}
// Whether fighter `s`'s control process waits in routine `name` (or a step of it).
bool waits_in(const SideSeen& s, const std::string& name) { return wakes_in(s.wake, name); }

}  // namespace

const FrameSeen& Program::step(u32 pads) {
  Runner& r = *runner_;
  if (r.ended) return seen_;
  // The host's skipped frame: the game runs it and reads nothing of the picture.
  if (!drawing_ && shell::state().skip_cnt == 0) shell::state().skip_cnt = 1;
  r.pads = pads;
  r.to_game();
  ++frames_run_;
  pads_run_.push_back(pads);
  if (r.ended) return seen_;
  const FrameSeen before = std::move(seen_);
  seen_ = read_frame(r.frame, lists_);
  for (u32 side = 0; side < 2; ++side) {
    SideSeen& s = seen_.side[side];
    const SideSeen& was = before.side[side];
    s.ochar_before = was.ochar;
    s.wake_before = was.wake;
    // The wait is looked up by name only while a change is pending: with none, both are the same.
    s.ochar_stood = was.ochar_stood != was.ochar && waits_in(was, "choose_restart")
                        ? was.ochar_stood
                        : was.ochar;
    // The tick's motion adds a fighter's gravity to his velocity and moves him by it before the
    // processes run.
    if (was.present && was.obj == s.obj)
      s.y_moved = static_cast<i32>(static_cast<u32>(was.y_fixed) + static_cast<u32>(was.yvel) +
                                   static_cast<u32>(was.grav)) >>
                  16;
  }
  for (u32 side = 0; side < 2; ++side) {
    SideSeen& s = seen_.side[side];
    const SideSeen& was = before.side[side];
    if (!(s.oflags2 & kInviso)) continue;
    if (was.obj == s.obj && (was.oflags2 & kInviso)) {
      s.other_y_hiding = was.other_y_hiding;
      continue;
    }
    const SideSeen& other = seen_.side[side ^ 1];
    s.other_y_hiding = std::max(other.y, other.y_moved);
  }
  // The arena change's carried ground, from the tick it carried the fighters over, kept while its
  // process runs and while a fighter still waits where it left him. That tick's camera has not
  // yet moved on; the old camera it set has taken this frame's scroll.
  if (carried_over(seen_)) {
    const i32 old_top =
        static_cast<i32>(static_cast<u32>(worldtly_t.get()) - static_cast<u32>(scrolly.get())) >>
        16;
    seen_.arena_ground = before.arena_ground ? *before.arena_ground
                                             : before.ground_y + (worldtly.get() >> 16) - old_top;
  } else if (before.arena_ground) {
    auto left_there = [](const SideSeen& s) {
      const std::string at = code_name(s.wake);
      return at == "back_to_the_fight" || at.rfind("wait_forever", 0) == 0;
    };
    if (left_there(seen_.side[0]) || left_there(seen_.side[1]))
      seen_.arena_ground = before.arena_ground;
  }
  // Kept from the start of the finish to the round's reset; none while a round is fought.
  if (seen_.f_death != 0 || (before.f_death == 0 && seen_.winner_status != 0)) {
    seen_.finish_entry = before.finish_entry;
    seen_.finish_winner = before.finish_winner;
    seen_.finish_tick = before.finish_tick;
    seen_.finish_arena = before.finish_arena;
  }
  for (const Entry& e : r.entries) {
    if (e.row) seen_.rows_checked.push_back(e.row);
    if (std::find(seen_.entered_any.begin(), seen_.entered_any.end(), e.addr) ==
        seen_.entered_any.end())
      seen_.entered_any.push_back(e.addr);
    for (u32 side = 0; side < 2; ++side) {
      const u32 control = seen_.side[side].proc;
      if (!control) continue;
      // The fighter's control process, or a process serving it (a switch process keeps its
      // control process at 82).
      const bool his =
          e.process == control || (is_process(e.process) && rd32(e.process + 82) == control);
      if (his) seen_.entered[side].push_back(e.addr);
      if (his && finish_start(e.addr)) {
        seen_.finish_entry = e.addr;
        seen_.finish_tick = seen_.tick;
        seen_.finish_arena = seen_.curback;
        seen_.finish_winner =
            static_cast<i16>(e.addr == routine("stage_finisher") ? side ^ 1 : side);
      }
    }
  }
  return seen_;
}

const std::vector<u8>& snapshot_memory(Snapshot& s) {
  if (s.memory.empty() && s.below) {
    std::vector<u8> all(s.bytes);
    for (std::size_t p = 0; p < pages_in(s.bytes); ++p)
      std::memcpy(all.data() + p * kPage, page_of(s, p), page_bytes(p, s.bytes));
    s.memory = std::move(all);
  }
  return s.memory;
}

SnapshotPtr Program::save() {
  auto s = std::make_shared<Snapshot>();
  // Memory above the reservations is never read before a reservation clears it.
  s->mark = mem.mark();
  s->bytes = s->mark - kMemBase;
  const u8* m = mem.read_at(kMemBase, static_cast<u32>(s->bytes));
  s->regs = regs_save();
  s->old_pad = input::OldPad;
  for (u32 i = 0; i <= kProcCount; ++i)
    s->floors.push_back(static_cast<u16>(stack_floor(prcstr.addr() + i * kProcSize)));
  s->heap_tops = {data::pHeapBase, data::pTopOfHeap, data::pSoundHeapBase, data::pTopOfSoundHeap};
  s->renderer = render::SaveRenderer();
  s->seen = seen_;
  if (!tracking_ || !armed_for(s->bytes)) {
    s->memory.assign(m, m + s->bytes);
    if (tracking_) arm(s);
    return s;
  }
  s->parent = g_base;
  const std::vector<u8>& written = mem.written();
  for (std::size_t p = 0; p < pages_in(s->bytes); ++p)
    if (written[p]) s->changed.push_back(static_cast<u32>(p));
  if (g_base->depth < kMostBelow) {
    // Only the pages written since the base.
    s->below = g_base;
    s->depth = g_base->depth + 1;
    s->pages.resize(s->changed.size() * kPage);
    for (std::size_t i = 0; i < s->changed.size(); ++i)
      std::memcpy(s->pages.data() + i * kPage, m + s->changed[i] * kPage,
                  page_bytes(s->changed[i], s->bytes));
  } else {
    s->memory.assign(m, m + s->bytes);
  }
  mem.forget_written();
  g_base = s;
  return s;
}

void Program::restore(const SnapshotPtr& s) {
  if (!running()) power_on();
  if (mem.mark() > s->mark) mem.release(s->mark);
  const std::size_t size = std::min<std::size_t>(mem.size(), s->bytes);
  std::vector<u8> pages;
  if (tracking_ && armed_for(s->bytes))
    pages.assign(mem.written().begin(), mem.written().begin() + pages_in(s->bytes));
  u8* at = mem.at(kMemBase, static_cast<u32>(size));  // noted as written: forgotten below
  if (!pages.empty()) {
    if (g_base == s || pages_between(g_base, s, pages)) {
      // Only the pages written since the base, and those between it and this snapshot.
      for (std::size_t p = 0; p < pages.size(); ++p)
        if (pages[p]) std::memcpy(at + p * kPage, page_of(*s, p), page_bytes(p, size));
      mem.forget_written();
      g_base = s;
    } else {
      pages.clear();
    }
  }
  if (pages.empty()) {
    // Most of memory (the loaded art) is as saved: comparing costs less than writing it again.
    const std::vector<u8>& bytes = snapshot_memory(*s);
    for (std::size_t i = 0; i < size; i += kPage) {
      const std::size_t n = std::min(kPage, size - i);
      if (std::memcmp(at + i, bytes.data() + i, n) != 0) std::memcpy(at + i, bytes.data() + i, n);
    }
    if (tracking_) arm(s);
  }
  regs_load(s->regs);
  input::OldPad = s->old_pad;
  for (u32 i = 0; i <= kProcCount; ++i)
    set_record_floor(prcstr.addr() + i * kProcSize, s->floors[i]);
  data::pHeapBase = s->heap_tops[0];
  data::pTopOfHeap = s->heap_tops[1];
  data::pSoundHeapBase = s->heap_tops[2];
  data::pTopOfSoundHeap = s->heap_tops[3];
  render::LoadRenderer(s->renderer);
  seen_ = s->seen;
  seen_.entered[0].clear();
  seen_.entered[1].clear();
  seen_.entered_any.clear();
}

u32 routine(const std::string& name) {
  const u32 addr = code_address_for(name);
  return code_name(addr) == name ? addr : 0;
}
std::string routine_name(u32 addr) { return code_name(addr); }

std::vector<ObjectSeen> list_seen(u32 head) {
  std::vector<ObjectSeen> out;
  for (u32 o = head, n = 0; o && is_obj(o) && n < kObjCount; o = obj(o).olink, ++n) {
    const DispObj& d = obj(o);
    ObjectSeen s;
    s.addr = o;
    s.oid = d.oid;
    s.ochar = d.ochar;
    s.x = obj_x(d);
    s.y = obj_y(d);
    s.oflags = d.oflags;
    s.oflags2 = d.oflags2;
    s.opal = d.opal;
    s.w = d.osizex;
    s.h = d.osizey;
    s.anix = d.oanioffx;
    s.aniy = d.oanioffy;
    s.owner = static_cast<u32>(d.ograv);
    s.ozval = d.ozval;
    s.osag = d.osag;
    s.oscale = d.oscale;
    s.ofset = d.ofset;
    s.oshape = d.oshape;
    out.push_back(s);
  }
  return out;
}

FrameSeen read_frame(u32 frame, bool lists) {
  FrameSeen f;
  f.frame = frame;
  f.tick = static_cast<u16>(tick.get());
  f.gstate = gstate.get();
  f.winner_status = winner_status.get();
  f.f_death = f_death.get();
  f.final_act = f_final_act.get();
  f.timeout = f_timeout.get();
  f.brightness = BGND_BRIGHTNESS.get();
  f.recycle_reload = f_recycle_reload.get();
  f.curback = curback.get();
  f.ground_y = ground_y.get();
  f.left_edge = left_edge.get();
  f.right_edge = right_edge.get();
  f.view_x = worldtlx.get() >> 16;
  f.view_y = worldtly.get() >> 16;
  f.view_y_t = worldtly_t.get() >> 16;
  for (u32 i = 0; i < 4; ++i) {
    f.attack_box[0][i] = p1_lb.get(i);
    f.attack_box[1][i] = p2_lb.get(i);
    f.victim_box[0][i] = p1_vlb.get(i);
    f.victim_box[1][i] = p2_vlb.get(i);
  }
  for (u32 side = 0; side < 2; ++side) {
    SideSeen& s = f.side[side];
    const Player& p = player(side);
    s.obj = p.obj.get();
    s.proc = p.proc.get();
    s.bar = p.bar.get();
    s.turbo = p.turbo.get();
    s.aggressor = (side ? p2_aggressbar : p1_aggressbar).get();
    s.pchar = (side ? p2_char : p1_char).get();
    if (!s.obj || !is_obj(s.obj)) continue;
    const DispObj& o = obj(s.obj);
    s.present = true;
    s.ochar = o.ochar;
    s.x = obj_x(o);
    s.y = obj_y(o);
    s.faces_left = o.oflags & kFlipX;
    s.oflags = o.oflags;
    s.oflags2 = o.oflags2;
    s.opal = o.opal;
    s.ozval = o.ozval;
    if (s.ochar >= 0 && s.ochar < static_cast<i16>(kCharacters))
      s.ground_offset = ochar_ground_offsets.get(static_cast<u32>(s.ochar));
    // A record a fighter's process held: another kind of process may have it by now (its data
    // is no fighter's, and reading it as his is a lock-up).
    const u16 id = s.proc && is_process(s.proc) ? proc(s.proc).procid & 0x7FFF : 0;
    if (id == 1 || id == 2) {
      for (u32 p = active.get(), n = 0; p && n <= kProcCount && !s.live; p = proc(p).plink, ++n)
        s.live = p == s.proc;
      const FighterData& d = fighter(s.proc);
      s.action = static_cast<u16>(d.paction);
      s.strike = d.pstrike;
      s.pground = d.pground;
      s.hits = d.phitcnt;
      s.wake = proc(s.proc).pwake;
      s.saved_a9 = proc(s.proc).pa9;
      s.shake_obj = d.pshake_obj;
      s.shape_shifter = d.pflags & kFlagShapeShifter;
    }
    s.scale_y = static_cast<i32>(o.oscale >> 16);
    s.frame_h = o.osizey;
    s.y_fixed = o.oyval;
    s.yvel = o.oyvel;
    s.grav = o.ograv;
    s.other_y_hiding = s.y;
    s.y_moved = s.y;
  }
  if (!lists) return f;
  f.objects = list_seen(objlst.get());
  f.objects2 = list_seen(objlst2.get());
  // The pool's free chain, as far as the pool is long (a broken chain is not followed round).
  for (u32 o = ofree.get(), n = 0; o && is_obj(o) && n < kObjCount; o = obj(o).olink, ++n)
    for (SideSeen& s : f.side) s.freed = s.freed || (s.present && s.obj == o);
  for (SideSeen& s : f.side)
    for (const std::vector<ObjectSeen>* list : {&f.objects, &f.objects2})
      for (const ObjectSeen& o : *list) s.listed = s.listed || (s.present && o.addr == s.obj);
  for (u32 p = active.get(), n = 0; p && n <= kProcCount; p = proc(p).plink, ++n)
    f.processes.push_back({p, static_cast<u16>(proc(p).procid), proc(p).pwake});
  return f;
}

// --- Into the fight ------------------------------------------------------------------------

int box_of(i16 ch) {
  for (u32 b = 0; b < kBoxes; ++b)
    if (box2ochar_table.get(b) == ch) return static_cast<int>(b);
  // An old version is picked on its box once Select has flipped it there.
  for (u32 i = 0; i < kOldBoxes; ++i)
    if (old_box(i).old == ch || old_box(i).normal == ch) return static_cast<int>(old_box(i).box);
  return -1;
}

namespace {

bool fighting() { return gstate.get() == kStateFighting && f_start.get(); }
// A fight with the asked players in it: one player 2 fights alone is not it (player 1 joins).
bool fighting_in(bool computer) {
  return fighting() && p1_state.get() != 0 && (computer || p2_state.get() != 0);
}

}  // namespace

std::vector<std::pair<i16, u32>> select_fighters_shown() {
  std::vector<std::pair<i16, u32>> out;
  if (gstate.get() != kStateFighterSelect) return out;
  // The fighters stand in the object list with the player numbers as ids.
  for (u32 o = objlst.get(), n = 0; o && is_obj(o) && n < kObjCount; o = obj(o).olink, ++n)
    if (obj(o).oid == 1 || obj(o).oid == 2) out.push_back({obj(o).ochar, obj(o).oshape});
  return out;
}

bool treasure_screen() {
  for (u32 p = active.get(); p; p = proc(p).plink)
    if (code_name(proc(p).pwake).rfind("display_zipped_pic", 0) == 0) return true;
  return false;
}

bool enter_fight(Program& game, Pick pick, std::string* why,
                 const std::function<void(const FrameSeen&)>& each) {
  const bool computer = pick.p2 < 0;
  const bool teams = !computer && pick.p3 >= 0 && pick.p4 >= 0;
  // By cursor slot: player 1, player 2, player 1's partner, player 2's partner.
  const i16 wanted_in[4] = {pick.p1, pick.p2, pick.p3, pick.p4};
  const int boxes[4] = {box_of(pick.p1), computer ? 0 : box_of(pick.p2),
                        teams ? box_of(pick.p3) : 0, teams ? box_of(pick.p4) : 0};
  for (int slot = 0; slot < 4; ++slot)
    if (boxes[slot] < 0) {
      if (why) *why = "no box shows fighter " + std::to_string(wanted_in[slot]);
      return false;
    }
  const i16 mode = teams ? kModeTwoOnTwo : kModeNormal;
  constexpr u32 kBudget = 6000;
  for (u32 f = 0; f < kBudget && game.running(); ++f) {
    if (fighting_in(computer)) return true;
    // Presses last one frame and come every other frame: each is a new press.
    u32 pads = 0;
    const bool press = f % 2 == 0;
    const i16 state = gstate.get();
    if (press && p1_state.get() == 0) pads |= kStart;
    if (press && !computer && p1_state.get() != 0 && p2_state.get() == 0) pads |= kStart << 16;
    if (press && state == kStateModeSelect && !f_selected.get() &&
        (computer || p2_state.get() != 0)) {
      const i16 at = f_qenmode.get();
      const u32 bit = at < mode ? kRight : at > mode ? kLeft : kHighKick;
      pads |= p1_state.get() == 1 ? bit : bit << 16;
    }
    if (press && state == kStateFighterSelect) {
      for (u32 p = active.get(); p; p = proc(p).plink) {
        if (static_cast<u16>(proc(p).procid) != kCursorId) continue;
        if (code_name(proc(p).pwake).rfind("cursor_choose", 0) != 0) continue;
        const CursorData& d = pdata<CursorData>(p);
        const u32 side = cursor_side(d), slot = static_cast<u32>(d.slot) & 3;
        const char dir = test::grid_step_towards(d.box, static_cast<u32>(boxes[slot]));
        const i16 want = wanted_in[slot];
        // On the box: Select flips an old version's box until it shows the fighter wanted.
        const bool flip = !dir && box2ochar_table.get(d.box) != want;
        const u32 bit = dir == 'R'   ? kRight
                        : dir == 'L' ? kLeft
                        : dir == 'U' ? kUp
                        : dir == 'D' ? kDown
                        : flip       ? kSelect
                                     : kHighPunch;
        pads |= for_side(side, bit);
      }
    }
    // A one-player game's ladder: the first tower, picked by the punch.
    if (press && computer && state != kStateModeSelect && state != kStateFighterSelect &&
        p1_state.get() != 0)
      pads |= kHighPunch;
    // A tournament's champion chooses his treasure before the game ends: either player's punch.
    if (press && treasure_screen()) pads |= kHighPunch | kHighPunch << 16;
    const FrameSeen& seen = game.step(pads);
    if (each) each(seen);
  }
  if (why)
    *why = game.running() ? "no fight within " + std::to_string(kBudget) + " frames" : game.stop();
  return false;
}

SnapshotPtr versus_computer(Program& game, i16 human, i16 opponent, std::string& why) {
  bool preset = false;
  const bool in = enter_fight(game, {human, -1}, &why, [&](const FrameSeen&) {
    if (preset || !map_start.get()) return;
    wr16(map_start.get() + 2 * static_cast<u32>(map_position.get()), static_cast<u16>(opponent));
    preset = true;
  });
  if (!in) return nullptr;
  if (game.seen().side[1].ochar != opponent) {
    why = "the computer plays " + std::to_string(game.seen().side[1].ochar);
    return nullptr;
  }
  return game.save();
}

// --- Watching a case ----------------------------------------------------------------------

WorldBox world_frame(const ObjectSeen& o) {
  auto across = [](i32 v) { return static_cast<i32>((static_cast<i64>(v) * 0x14000) >> 16); };
  auto down = [](i32 v) { return static_cast<i32>((static_cast<i64>(v) * 0x12D2D) >> 16); };
  const i32 left = (o.oflags & 0x10) ? o.x - (across(o.w) - across(o.anix)) : o.x - across(o.anix);
  const i32 top = o.y - down(o.aniy);
  return {left, top, left + across(o.w), top + down(o.h)};
}

bool wanted(int ch) {
  const char* list = std::getenv("VZ_CENSUS_FIGHTERS");
  if (!list || !*list) return true;
  std::string s = std::string(",") + list + ",";
  return s.find("," + std::to_string(ch) + ",") != std::string::npos;
}

SnapshotPtr walk_in(Program& game) {
  const bool right = game.seen().side[1].x > game.seen().side[0].x;
  i32 gap = 1 << 30;
  for (u32 f = 0, still = 0; f < 200 && still < 4; ++f) {
    const FrameSeen& s = game.step(right ? kRight : kLeft);
    const i32 now = std::abs(s.side[1].x - s.side[0].x);
    still = now < gap ? 0 : still + 1;
    gap = std::min(gap, now);
  }
  for (u32 f = 0; f < 12; ++f) game.step(0);
  if (std::getenv("VZ_CENSUS_DEBUG"))
    std::printf("contact gap %d, least while walking %d\n",
                std::abs(game.seen().side[1].x - game.seen().side[0].x), gap);
  return game.save();
}

void Watch::hold(u32 pads, u32 frames) {
  for (u32 i = 0; i < frames; ++i) frames_.push_back(game_.step(pads | kept_));
}

int walk_within(Watch& w, int reach, u32 frames) {
  auto gap = [&] { return std::abs(w.last().side[1].x - w.last().side[0].x); };
  const bool right = w.last().side[1].x > w.last().side[0].x;
  for (u32 i = 0; i < frames && gap() > reach; ++i) w.hold(right ? kRight : kLeft, 1);
  return gap();
}

namespace {

// A fighter at rest: on his ground, in the stance or the block his control process waits in.
bool resting(const FrameSeen& f, u32 side) {
  const SideSeen& s = f.side[side];
  if (!s.present) return false;
  const std::string wake = code_name(s.wake);
  return s.y == s.pground && (wake.find("joy_entry") != std::string::npos ||
                              wake.find("joy_block") != std::string::npos);
}

std::set<u32> addresses(const FrameSeen& f) {
  std::set<u32> out;
  for (const ObjectSeen& o : f.objects) out.insert(o.addr);
  return out;
}

}  // namespace

namespace {

// An object of fighter `side`: his own, one his process owns, or one of his side's pictures
// (ids 0x7xx for player 1, 0x8xx for player 2).
bool belongs(const ObjectSeen& o, const SideSeen& s, u32 side) {
  return o.addr == s.obj || (s.proc && o.owner == s.proc) ||
         (static_cast<u16>(o.oid) & 0xFF00) == (side ? 0x800 : 0x700);
}

}  // namespace

bool Watch::run_until_settled(u32 budget, u32 min_frames) {
  const std::set<u32> before = addresses(first_);
  for (u32 i = 0; i < budget && game_.running(); ++i) {
    const FrameSeen& f = game_.step(kept_);
    frames_.push_back(f);
    if (i + 1 < min_frames) continue;
    if (!resting(f, 0) || !resting(f, 1)) continue;
    bool extra = false;
    for (const ObjectSeen& o : f.objects)
      extra = extra ||
              (!before.count(o.addr) && (belongs(o, f.side[0], 0) || belongs(o, f.side[1], 1)));
    if (!extra) return true;
  }
  return false;
}

std::string Watch::entered(u32 side, const std::string& name) const {
  const u32 addr = routine(name);
  if (!addr) return "no routine " + name;
  for (const FrameSeen& f : frames_)
    if (std::find(f.entered[side].begin(), f.entered[side].end(), addr) != f.entered[side].end())
      return "";
  return name + " never entered";
}

std::string Watch::reacted(u32 victim) const {
  const u32 idle = first_.side[victim].wake;
  for (const FrameSeen& f : frames_)
    if (f.side[victim].wake != idle) return "";
  return "he never left " + code_name(idle);
}

std::string Watch::bar_fell(u32 victim, int damage) const {
  const int fell = first_.side[victim].bar - last().side[victim].bar;
  if (damage < 0)
    return fell > 0 ? "" : "bar unchanged at " + std::to_string(first_.side[victim].bar);
  if (fell == damage) return "";
  return "bar fell " + std::to_string(fell) + ", not " + std::to_string(damage);
}

std::string Watch::fell_by_row(u32 victim, bool blocked, int extra, int own) const {
  const FrameSeen* before = &first_;
  for (const FrameSeen& f : frames_) {
    const int fell = before->side[victim].bar - f.side[victim].bar;
    if (fell > 0 && own >= 0) {
      if (fell == own && f.rows_checked.empty()) return "";
      return "his bar fell " + std::to_string(fell) + " with " +
             std::to_string(f.rows_checked.size()) + " rows checked, not " + std::to_string(own) +
             " by the move's own number";
    }
    if (fell > 0) {
      std::string rows;
      for (u32 row : f.rows_checked) {
        const u16 damage = read_strike_row(row).damage;
        int want = blocked ? damage & 0xFF : damage >> 8;
        if (content::strikes::boss(f.side[victim].ochar)) want = want / 2 + want / 4;
        want += extra;
        if (fell == want) return "";
        rows += (rows.empty() ? "" : ", ") + std::to_string(want);
      }
      return "his bar fell " + std::to_string(fell) + ", the rows struck with give " +
             (rows.empty() ? "none" : rows);
    }
    before = &f;
  }
  return "his bar never fell";
}

i32 picture_bottom(const FrameSeen& f, const SideSeen& s) {
  auto down = [](i32 v) { return static_cast<i32>((static_cast<i64>(v) * 0x12D2D) >> 16); };
  for (const ObjectSeen& o : f.objects)
    if (o.addr == s.obj) return o.y - down(o.aniy) + down(o.h);
  return s.y;
}

namespace {

// The lowest y of fighter `side` when he is `ch` (one of) with action word `action`: `below` px
// under his ground line, or the y `at` gives.
using Lowest = std::function<std::optional<i32>(const FrameSeen&, u32)>;
Lowest when(std::initializer_list<i16> chars, std::initializer_list<u16> actions,
            std::function<i32(const FrameSeen&, const SideSeen&)> at) {
  std::vector<i16> cs(chars);
  std::vector<u16> as(actions);
  return [cs, as, at](const FrameSeen& f, u32 side) -> std::optional<i32> {
    const SideSeen& s = f.side[side];
    if (std::find(cs.begin(), cs.end(), s.ochar) == cs.end() ||
        std::find(as.begin(), as.end(), s.action) == as.end())
      return std::nullopt;
    return at(f, s);
  };
}
std::function<i32(const FrameSeen&, const SideSeen&)> under_line(i32 px) {
  return [px](const FrameSeen& f, const SideSeen& s) { return ground_line(f, s) + px; };
}
std::function<i32(const FrameSeen&, const SideSeen&)> floor_line(i32 px) {
  return [px](const FrameSeen& f, const SideSeen&) { return f.ground_y + px; };
}
// His picture's bottom at most `px` under the arena's floor.
std::function<i32(const FrameSeen&, const SideSeen&)> picture_on_floor(i32 px) {
  return [px](const FrameSeen& f, const SideSeen& s) {
    return s.y + f.ground_y + px - picture_bottom(f, s);
  };
}

// Fighter `ch` with action word `action`, handed over by a strike in another process (his own
// waits at the entry of the reaction it restarts at, which has not yet run), goes down to `at`.
Lowest struck_as(i16 ch, u16 action, std::function<i32(const FrameSeen&, const SideSeen&)> at) {
  return [ch, action, at](const FrameSeen& f, u32 side) -> std::optional<i32> {
    const SideSeen& s = f.side[side];
    if (s.ochar != ch || s.action != action ||
        code_name(s.wake).find_first_of("+.") != std::string::npos)
      return std::nullopt;
    return at(f, s);
  };
}

// Fighter 0's balls of action 0x21A, told apart by the routine he waits in.
// A side whose process waits in `routine` goes down to `at`.
Lowest waiting_in(const std::string& routine,
                  std::function<i32(const FrameSeen&, const SideSeen&)> at) {
  return [routine, at](const FrameSeen& f, u32 side) -> std::optional<i32> {
    const SideSeen& s = f.side[side];
    if (!waits_in(s, routine)) return std::nullopt;
    return at(f, s);
  };
}
// A side whose process waits in `routine`, his object made invisible, goes down to `at`, if any.
Lowest hidden_in(const std::string& routine,
                 std::function<std::optional<i32>(const FrameSeen&, const SideSeen&)> at) {
  return [routine, at](const FrameSeen& f, u32 side) -> std::optional<i32> {
    const SideSeen& s = f.side[side];
    if (!waits_in(s, routine) || !(s.oflags2 & kInviso)) return std::nullopt;
    return at(f, s);
  };
}
Lowest ball_in(const std::string& routine,
               std::function<i32(const FrameSeen&, const SideSeen&)> at) {
  return [routine, at](const FrameSeen& f, u32 side) -> std::optional<i32> {
    const SideSeen& s = f.side[side];
    if (s.ochar != 0 || s.action != 0x21A || !waits_in(s, routine)) return std::nullopt;
    return at(f, s);
  };
}

// The finishing move of the round, started by `entry`, with fighter `side` its winner (or its
// victim when `victim`) and the winner one of `winners` (any when empty).
bool finishing(const FrameSeen& f, u32 side, const std::string& entry, bool victim,
               std::initializer_list<i16> winners = {}) {
  if (f.finish_entry == 0 || f.finish_entry != routine(entry) || f.finish_winner < 0) return false;
  if (f.f_death == 0 && f.gstate != kStateFinishing) return false;
  const u32 winner = static_cast<u32>(f.finish_winner);
  if ((side != winner) != victim) return false;
  const i16 ch = f.side[winner].ochar;
  return winners.size() == 0 || std::find(winners.begin(), winners.end(), ch) != winners.end();
}

// His y put on the arena's ground line + `px` less his frame's height in world rows times his y
// scale: a scaled picture standing on the floor from an anchor at its top.
std::function<i32(const FrameSeen&, const SideSeen&)> scaled_on_floor(i32 px) {
  return [px](const FrameSeen& f, const SideSeen& s) {
    const i32 rows = static_cast<i32>((static_cast<i64>(s.frame_h) * 0x12D2D) >> 16);
    return f.ground_y + px - rows * s.scale_y / 0x100;
  };
}

// A finishing move's descent: fighter `side` as the winner `ch`'s move started by `entry`
// (or as its victim) goes down to `at`.
Lowest finish_move(i16 ch, const std::string& entry, bool victim,
                   std::function<i32(const FrameSeen&, const SideSeen&)> at) {
  return [ch, entry, victim, at](const FrameSeen& f, u32 side) -> std::optional<i32> {
    if (!finishing(f, side, entry, victim, {ch})) return std::nullopt;
    return at(f, f.side[side]);
  };
}

// A stage death on arena `arenas` (the one the finish started on: the next round's may be chosen
// while the victim's picture still falls): the victim goes down to `at`.
Lowest stage_death(std::initializer_list<i16> arenas,
                   std::function<std::optional<i32>(const FrameSeen&, const SideSeen&)> at) {
  std::vector<i16> as(arenas);
  return [as, at](const FrameSeen& f, u32 side) -> std::optional<i32> {
    if (!finishing(f, side, "stage_finisher", true) ||
        std::find(as.begin(), as.end(), f.finish_arena) == as.end())
      return std::nullopt;
    return at(f, f.side[side]);
  };
}

std::vector<Descent> finishing_descents();

}  // namespace

const std::vector<Descent>& named_descents() {
  static const std::vector<Descent> named = [] {
    std::vector<Descent> d;
    d.push_back({"the floor teleports (rows 6, 40, 36; row 33 of fighter 23)",
                 "they come up out of the floor beside the opponent from y = ground_y - 96",
                 when({9, 23, 33}, {0x206, 0x21E}, floor_line(-96))});
    d.push_back({"the floor teleports' jump attacks (rows 6, 40, 36)",
                 "the rise ends once his y is no more than 16 px under his ground, and the jump "
                 "buttons (or the computer's jump punch or kick) start the attack at once, which "
                 "keeps the rise: up to 16 px under his line while he still rises",
                 [rising = when({9, 33}, {0x10B, 0x10C}, under_line(16))](
                     const FrameSeen& f, u32 side) -> std::optional<i32> {
                   if (f.side[side].yvel >= 0) return std::nullopt;
                   return rising(f, side);
                 }});
    d.push_back({"the sink and uppercut (row 8)",
                 "he sinks until his y reaches the floor line, rises from it under the opponent "
                 "and tests the strike while 0 to 48 px below his ground",
                 when({7, 14}, {0x208, 0x622}, floor_line(0))});
    d.push_back({"the sink and drop (row 25)",
                 "she sinks through the floor until her y passes the floor line, then drops from "
                 "above the view",
                 when({17}, {0x218}, floor_line(0))});
    d.push_back({"the rolling balls (rows 0, 43)", "the ball rolls 16 px under the stance",
                 when({0, 36}, {0x20B}, under_line(16))});
    d.push_back({"the air ball (row 28)", "the ball starts 24 px under the stance and rises",
                 ball_in("air_ball", under_line(24))});
    d.push_back({"the bouncing ball (row 44)",
                 "it turns up once its picture's bottom is at or under the floor: one tick's "
                 "fall of 11 px past it at most",
                 ball_in("bouncing_ball", picture_on_floor(11))});
    d.push_back({"a ball struck (action 0x21A, his reaction not yet begun)",
                 "a strike in the attacker's process restarts his at the reaction: for the rest of "
                 "that tick the ball is drawn where it flew, its picture at most one tick's fall "
                 "of 11 px under the floor, until the reaction runs in his own process",
                 struck_as(0, 0x21A, picture_on_floor(11))});
    d.push_back({"the roll (row 26)",
                 "she rolls 74 px under the stance, and a blocked roll rises from there",
                 when({17}, {0x219, 0x61E}, under_line(74))});
    d.push_back({"fighter 23's teleport slam",
                 "he and his victim (whose object takes his velocities, wherever the victim's "
                 "process waits) fall through the floor to 80 px under his ground before both "
                 "drop from above the view",
                 [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                   const SideSeen& s = f.side[side];
                   const SideSeen& grisk = waits_in(s, "grisk_hit") ? s : f.side[side ^ 1];
                   if (grisk.ochar != 23 || grisk.action != 0x504 || !waits_in(grisk, "grisk_hit"))
                     return {};
                   return ground_line(f, grisk) + 80;
                 }});
    d.push_back({"fighter 23's teleport slam struck (his reaction not yet begun)",
                 "a strike in another process (a projectile's) restarts his at the reaction "
                 "without stopping his object, so the rest of that tick moves him on in the "
                 "slam's fall through the floor or its drop, his landing never tested, and his "
                 "victim parked in his hold with him (his reaction stands the victim up): the "
                 "slam's 80 px under his ground and one tick's fall of 19 px at most (gravity "
                 "1.25 from 64 px above it), 99 px under his line",
                 [grisk = struck_as(23, 0x504, under_line(99))](const FrameSeen& f,
                                                                u32 side) -> std::optional<i32> {
                   if (const std::optional<i32> own = grisk(f, side)) return own;
                   if (!waits_in(f.side[side], "flipped_pause")) return {};
                   return grisk(f, side ^ 1);
                 }});
    d.push_back({"the screen-edge and forward teleports' strike (sctele_struck)",
                 "the strike is tested in the flight's tick before its landing test, and a hit "
                 "stops him where he is for 4 or 6 ticks: struck on the tick he passes his ground, "
                 "he waits one tick's fall under it, 9 px at most (the flight's fall from a jump's "
                 "top, 100 px up, reaches 8.5 px a tick)",
                 waiting_in("sctele_struck", under_line(9))});
    d.push_back({"the pounce's bounces on its victim (r_pounce2)",
                 "he is floored by his picture's bottom (ground_multi), which puts a knocked-down "
                 "frame's anchor under the stance",
                 waiting_in("r_pounce2", picture_on_floor(0))});
    d.push_back({"fighter 24's teleport (drelmo_tele)",
                 "invisible, he stands for 3 ticks on the point the opponent had as he vanished "
                 "before he is grounded, while the opponent may move on: no lower than the "
                 "opponent was on that tick",
                 hidden_in("drelmo_tele", [](const FrameSeen&, const SideSeen& s) {
                   return s.ochar == 24 ? std::optional<i32>(s.other_y_hiding) : std::nullopt;
                 })});
    d.push_back({"the two-on-two removal (r_ex2on2)",
                 "the beaten fighter is stopped wherever his flight has put him (past his "
                 "ground on the tick his fall passes it, his landing not yet tested), made "
                 "invisible with no shadow, which the picture does not draw, and stood on his "
                 "ground line after its 3 ticks' sleep: while he sleeps there unseen, no line "
                 "holds him",
                 hidden_in("r_ex2on2", [](const FrameSeen&, const SideSeen& s) {
                   return s.oflags2 & kShadow ? std::nullopt
                                              : std::optional(std::numeric_limits<i32>::max());
                 })});
    d.push_back({"the shape-shifter's turn back (back_to_xerin_form)",
                 "his y is put on his own form's ground line before the borrowed form's frames "
                 "play back, so while still that form (action 0x401, a hit's first tick "
                 "included, or waiting in the turn back after a flash's back_to_normal cleared "
                 "the action word, and on the first tick of a hit that then struck him there, "
                 "his process restarted at a reaction that has not yet run) he stands up to "
                 "24 px under its line; only the shape-shifter (his fighter data's flag) turns "
                 "back",
                 [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                   const SideSeen& s = f.side[side];
                   if (!s.shape_shifter) return {};
                   const bool struck = wakes_in(s.wake_before, "back_to_xerin_form") &&
                                       code_name(s.wake).find_first_of("+.") == std::string::npos;
                   if (s.action != 0x401 && !waits_in(s, "back_to_xerin_form") && !struck)
                     return {};
                   return f.ground_y - ochar_ground_offsets.get(12);
                 }});
    d.push_back({"a scream's shiver (r_scream)",
                 "an airborne victim falls at 1 px a tick and is floored only on every third "
                 "tick, so he passes his ground by 2 px at most",
                 waiting_in("r_scream", under_line(2))});
    d.push_back({"Dido's steered shot (action 0x638)",
                 "its victim is stepped down while at least 146 px above the arena's floor, so a "
                 "fighter standing 147 px or more above it is steered to 143 px, under his line, "
                 "until his shaking ends; the shot's strike, in its own process, may find a "
                 "falling fighter on the tick his fall passed his ground, where the steering "
                 "then holds him, his velocities zeroed: one tick's fall of 16 px under his line "
                 "at most; a victim struck as he rises out of the floor rises on until the "
                 "steering stops him, no deeper than the floor teleports' rise begins, 96 px "
                 "over the arena's floor",
                 [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                   const SideSeen& s = f.side[side];
                   const SideSeen& dido = f.side[side ^ 1];
                   // His last shake (2 ticks each way) runs on after the shot has ended.
                   const bool shaken = waits_in(s, "shake_obj_loop") && s.action == 0x503;
                   if (!(dido.action == 0x638 && (shaken || waits_in(s, "r_shocked"))) &&
                       !(dido.ochar == 26 && shaken))
                     return {};
                   const i32 fallen = std::max(f.ground_y - 143, ground_line(f, s) + 16);
                   return s.yvel < 0 ? std::max(fallen, f.ground_y - 96) : fallen;
                 }});
    d.push_back({"a thrower's shake of his victim (shake_him_up)",
                 "the thrower's process moves the victim's object by the shake's offset (rA9: "
                 "x low, y high half) and back, wherever the victim's process waits: its y "
                 "under his line",
                 [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                   const SideSeen& s = f.side[side];
                   const SideSeen& thrower = f.side[side ^ 1];
                   if (!waits_in(thrower, "shake_obj_loop") || !s.obj || thrower.shake_obj != s.obj)
                     return {};
                   return ground_line(f, s) +
                          std::max<i32>(0, static_cast<i16>(thrower.saved_a9 >> 16));
                 }});
    d.push_back({"the arena change's first tick (arena_change)",
                 "the uppercut's victim is taken over where the tick's motion put him and the "
                 "change only sets his rise (-18 px a tick, a rise it gives no other tick) "
                 "before it sleeps: on that tick he stands where the hit found him, under his "
                 "line when it broke into the shape-shifter's turn back",
                 [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                   const SideSeen& s = f.side[side];
                   if (!waits_in(s, "arena_change") || s.yvel != -0x120000) return {};
                   return s.y_moved;
                 }});
    d.push_back({"the arena change's carry-over (background_blast)",
                 "the new arena is built above the old one and both fighters carried over in "
                 "their screen places, the old arena's camera kept apart and moved with the new "
                 "one: until the change ends, under the new floor the victim rises through the "
                 "ceiling's hole and the opponent waits, each no lower than his old arena's "
                 "ground line moved by the rows the two cameras stood apart on the tick he was "
                 "carried over (the old camera moves on with the new one, but their fractions of "
                 "a row fall apart, and the new arena's ground may lie higher)",
                 [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                   const SideSeen& s = f.side[side];
                   if (!f.arena_ground) return {};
                   if (!waits_in(s, "arena_change") && !waits_in(s, "wait_forever")) return {};
                   return *f.arena_ground - s.ground_offset;
                 }});
    d.push_back({"the opponent's return after an arena change (back_to_the_fight)",
                 "he is put on the view's bottom row, the camera's top + 253, and rises from "
                 "there through the floor until his y reaches his floor level; handed the "
                 "return by the victim's process, he waits where the change carried him until "
                 "his own runs it",
                 waiting_in("back_to_the_fight", [](const FrameSeen& f, const SideSeen& s) {
                   if (code_name(s.wake) == "back_to_the_fight" && f.arena_ground)
                     return *f.arena_ground - s.ground_offset;
                   return f.view_y + 253;
                 })});
    d.push_back({"time up's freeze (the clock's f_novel and murder)",
                 "the tick after the clock reaches 0 stops every object and kills the fighters' "
                 "processes: a fighter that tick's motion took past his ground stays there, his "
                 "landing never tested, one tick's fall of 16 px under his line at most, until "
                 "the next round stands him up",
                 [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                   const SideSeen& s = f.side[side];
                   if (!f.timeout || !s.proc ||
                       std::any_of(f.processes.begin(), f.processes.end(),
                                   [&](const ProcessSeen& p) { return p.addr == s.proc; }))
                     return {};
                   return ground_line(f, s) + 16;
                 }});
    d.push_back({"a fighter select box's new fighter (choose_restart)",
                 "his character changes a tick before he is stood on its ground, so for that "
                 "one tick he stands on the ground of the box he left; each new box's fighter "
                 "starts that tick's wait again, so changes on consecutive ticks (a player's "
                 "join showing his start box, then a move) keep him on the ground of the "
                 "character he had before the first of them until a tick passes with none",
                 [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                   const SideSeen& s = f.side[side];
                   if (f.gstate != kStateFighterSelect || !waits_in(s, "choose_restart") ||
                       s.ochar_stood == s.ochar || s.ochar_stood < 0 ||
                       s.ochar_stood >= static_cast<i16>(kCharacters))
                     return {};
                   return f.ground_y - ochar_ground_offsets.get(static_cast<u32>(s.ochar_stood));
                 }});
    for (const Descent& finish : finishing_descents()) d.push_back(finish);
    return d;
  }();
  return named;
}

namespace {

// Each finishing move's own descent, for the frames from its start to the round's reset. A winner
// not named here is held to his floor.
std::vector<Descent> finishing_descents() {
  std::vector<Descent> d;
  // The stage deaths.
  d.push_back({"the pits (arenas 10 and 28: fall_down_saw_pit, fall_down_vz1pit)",
               "the victim's floor level goes 1280 and then 1120 px down (702 and then 32 in the "
               "older pit) and he flies down to it",
               stage_death({10, 28}, [](const FrameSeen&, const SideSeen& s) -> std::optional<i32> {
                 return s.pground;
               })});
  d.push_back({"the older pit entered by an uppercut (arena 28: r_uppercut in the finish window)",
               "an uppercut in the finish window sends the victim into the older pit with no "
               "finishing move begun (f_death 0), so the window's wait runs out and the bonus "
               "count (gstate 5) begins while he still flies down to his floor level",
               [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                 if (f.f_death != 0 || f.gstate != kStateBonus || f.finish_arena != 28 ||
                     f.finish_entry != routine("stage_finisher") || f.finish_winner < 0 ||
                     side == static_cast<u32>(f.finish_winner))
                   return std::nullopt;
                 return f.side[side].pground;
               }});
  d.push_back({"the pool (arena 24: pit_splash_fall)",
               "the victim lands on his floor level and sinks 10 px into the splash",
               stage_death({24}, [](const FrameSeen&, const SideSeen& s) -> std::optional<i32> {
                 return s.pground + 10;
               })});
  d.push_back({"the lava (arenas 12 and 35: lava_stage_finisher)",
               "his object becomes his small falling picture on background plane 7, whose y is "
               "the plane's screen row: it falls from row 0 until it reaches row 178 (one tick's "
               "fall past it at most, 12 px), then is put off the screen at row 0xF00",
               stage_death({12, 35}, [](const FrameSeen&, const SideSeen& s) -> std::optional<i32> {
                 if (s.listed) return std::nullopt;
                 return s.y == 0xF00 ? 0xF00 : 178 + 12;
               })});
  d.push_back(
      {"the train (arenas 0 and 37: train_stage_finisher)",
       "his object becomes his small picture on background plane 6, whose y is the plane's "
       "screen row, its fraction of a row kept from the fight whenever a row is set: it falls "
       "from row 0 at 3 px a tick, gaining 0x6000 a tick, until it reaches row 144, which its "
       "21st tick's fall of 10.875 px takes to row 150 at most, and stops there; stunned, it is "
       "put on row 208 and rises 3 px a tick for 21 ticks to row 145, where it stops; flung, it "
       "goes 32 rows down and up at 2 px a tick, gaining 0x3000 a tick: n ticks on, its y "
       "velocity is -2 + 0x3000 n and its row 177 - 2 n + 0x3000 n (n + 1) / 2 and the fraction",
       stage_death({0, 37}, [](const FrameSeen&, const SideSeen& s) -> std::optional<i32> {
         if (s.listed) return std::nullopt;
         if (s.grav == 0x6000) return 150;
         if (s.grav == 0x3000) {
           const i64 n = (static_cast<i64>(s.yvel) + 0x20000) / 0x3000;
           return static_cast<i32>(
               ((177LL << 16) + 0xFFFF - 0x20000 * n + 0x3000 * n * (n + 1) / 2) >> 16);
         }
         if (s.grav != 0) return std::nullopt;
         if (s.yvel == -0x30000) return 208;
         if (s.yvel != 0) return std::nullopt;
         return waits_in(s, "train_stage_finisher+5") ? 145 : 150;
       })});
  // The finishing moves that take a fighter under his ground line, by their winner.
  d.push_back({"Morv's (2) second Grimtide: his growth and his landing",
               "grown from 0.7 to 1.7 times and back, his y is put on the arena's ground line "
               "+ 32 less his picture's height times his scale, where he also lands",
               finish_move(2, "do_grimtide_2", false, scaled_on_floor(32))});
  // Those that take him a fixed depth under his ground line.
  struct Under {
    i16 ch;
    const char* entry;
    bool victim;
    i32 px;
    const char *name, *why;
  };
  // clang-format off
  const Under under[] = {
      {8, "do_grimtide_2", false, 298, "Belvane's (8) second Grimtide: his fall through the floor",
       "flipped upside down he falls through his ground to 298 px under it"},
      {8, "do_grimtide_2", true, 50, "Belvane's (8) second Grimtide: the loser's cut-up body",
       "every second of ten rounds lowers the body 10 px: 50 px under his line"},
      {4, "do_feralux", false, 16, "Halvor's (4) animal (do_feralux)",
       "his animal's mauling part (morph 4, part 3) moves it 0, 8 twice: 16 px under his line "
       "until he is grounded to turn back"},
      {23, "do_feralux", false, 88, "Grisk's (23) anteater (do_feralux)",
       "his own object shows the anteater moved 88 px down"},
      {29, "do_feralux", true, 48, "Tyvask's (29) animal (do_feralux): the loser carried off",
       "the loser's invisible object is moved 48 px down when the animal takes him"},
      {31, "do_grimtide_2", true, 97, "Bram's (31) second Grimtide: the loser on his knee",
       "held up in the throw, the loser is moved down 22, 26, 24 and 25 px: 97 px"},
  };
  // clang-format on
  for (const Under& u : under)
    d.push_back({u.name, u.why, finish_move(u.ch, u.entry, u.victim, under_line(u.px))});
  d.push_back({"Halvor's (4) second Grimtide: the loser frozen in his art (halvor_freeze)",
               "the loser's object shows Halvor's frozen frames, drawn for Halvor's line, put "
               "144 px over the arena's ground line whatever the loser's own line",
               finish_move(4, "do_grimtide_2", true, floor_line(-144))});
  d.push_back({"Irrath's (11) first Grimtide: the loser driven into the floor",
               "his point is put 1.25 times his picture's rows above the arena's ground line; "
               "each crushing step lowers him by less than 1.25 times the rows it cuts off his "
               "picture's bottom (36 px against 30 rows, 32 against 27)",
               finish_move(11, "do_grimtide_1", true, [](const FrameSeen& f, const SideSeen& s) {
                 return f.ground_y - ((s.frame_h * 5) >> 2);
               })});
  d.push_back({"Derod's (22) first Grimtide: the loser inflated",
               "each scale step keeps him grounded: his y is the arena's ground line less his "
               "frame's height in world rows times his y scale",
               finish_move(22, "do_grimtide_1", true, scaled_on_floor(0))});
  for (const auto& [ch, entry, px, name] :
       {std::tuple<i16, const char*, i32, const char*>{
            14, "do_grimtide_2", 2, "Derod's (14) second Grimtide: the loser under the block"},
        {16, "do_grimtide_1", 3, "Zove's (16) first Grimtide: the loser shaken to a blur"}})
    d.push_back(
        {name,
         "the loser is put on the attacker's point and shaken " + std::to_string(px) +
             " px down and back",
         [ch = ch, entry = entry, px = px](const FrameSeen& f, u32 side) -> std::optional<i32> {
           if (!finishing(f, side, entry, true, {ch})) return std::nullopt;
           return f.side[side ^ 1].y + px;
         }});
  d.push_back({"Grisk's (23) second Grimtide: the drop next to the loser",
               "he comes down from y = the arena's ground line - 96, rising at 10 px a tick",
               finish_move(23, "do_grimtide_2", false,
                           [](const FrameSeen& f, const SideSeen&) { return f.ground_y - 96; })});
  d.push_back(
      {"Grisk's (23) second Grimtide: the slam's fall under the floor",
       "after the grab both rise 26 px at most and fall until the attacker is 80 px from "
       "his ground level, under it, one tick's fall (17 px) past at most; both then "
       "jump 317 px up and bounce off the ground, a tick's fall past it",
       [](const FrameSeen& f, u32 side) -> std::optional<i32> {
         if (!finishing(f, side, "do_grimtide_2", side != static_cast<u32>(f.finish_winner), {23}))
           return std::nullopt;
         return ground_line(f, f.side[side]) + 97;
       }});
  for (const auto& [ch, entry, name] :
       {std::tuple<i16, const char*, const char*>{
            6, "do_grimtide_2", "Vaelis's (6) second Grimtide: the loser's spin (hair_spun)"},
        {16, "do_feralux", "Zove's (16) animal (do_feralux): the loser's spin (fem_ninja_spun)"}})
    d.push_back({name, "his object takes her character id while he stands on his own ground line",
                 [ch = ch, entry = entry](const FrameSeen& f, u32 side) -> std::optional<i32> {
                   if (!finishing(f, side, entry, true, {ch})) return std::nullopt;
                   const i16 own = f.side[side].pchar;
                   if (own < 0 || own >= static_cast<i16>(kCharacters)) return std::nullopt;
                   return f.ground_y - ochar_ground_offsets.get(static_cast<u32>(own));
                 }});
  d.push_back({"a finishing move's shake of the loser (shake_obj_loop)",
               "shaken by an offset (his rA9: x low, y high half) and back: its y under his line",
               [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                 const SideSeen& s = f.side[side];
                 if (f.finish_entry == 0 || !waits_in(s, "shake_obj_loop") ||
                     side == static_cast<u32>(f.finish_winner) ||
                     (f.f_death == 0 && f.gstate != kStateFinishing))
                   return std::nullopt;
                 return ground_line(f, s) + std::max<i32>(0, static_cast<i16>(s.saved_a9 >> 16));
               }});
  d.push_back({"the Ravagix title (effect 60: fx_finish_title_6)",
               "the bonus count's title of a Ravagix (f_final_act 6) takes the loser's object "
               "as its prop: character 0, no scroll and no edge clamp, on screen row 103, "
               "knocked 28 px right a frame of the title at a time, and leaves it there",
               [](const FrameSeen& f, u32 side) -> std::optional<i32> {
                 const SideSeen& s = f.side[side];
                 constexpr u32 kProp = kNoScroll | kNoEdge;
                 if (f.gstate != kStateBonus || f.final_act != 6 || s.ochar != 0 ||
                     (s.oflags2 & kProp) != kProp)
                   return std::nullopt;
                 return 103;
               }});
  d.push_back({"the bell tower (arena 7: bell_stage_finisher)",
               "thrown up past the tower's top, the victim drops at 12 px a tick down the shaft "
               "until his y reaches 2624, 11 px past it at most, and bounces 10 px and a "
               "shortened tick further: 2646",
               stage_death({7}, [](const FrameSeen&, const SideSeen&) -> std::optional<i32> {
                 return 2646;
               })});
  return d;
}

}  // namespace

std::string below_ground(const FrameSeen& f) {
  std::string out;
  for (u32 side = 0; side < 2; ++side) {
    const SideSeen& s = f.side[side];
    const i32 line = ground_line(f, s);
    if (!s.present || s.y <= line) continue;
    const Descent* named = nullptr;
    std::optional<i32> lowest;
    for (const Descent& d : named_descents())
      if (std::optional<i32> l = d.lowest(f, side)) {
        named = &d, lowest = l;
        if (s.y <= *l) break;
      }
    if (named && s.y <= *lowest) continue;
    char text[256];
    std::snprintf(text, sizeof text,
                  "frame %u: p%u (fighter %d, action %04X, in %s) y %d, %d px below his ground "
                  "%d",
                  f.frame, side + 1, s.ochar, s.action, code_name(s.wake).c_str(), s.y, s.y - line,
                  line);
    out += text;
    if (f.finish_entry)
      out += " in the finish " + code_name(f.finish_entry) + " of fighter " +
             std::to_string(f.side[static_cast<u32>(f.finish_winner) & 1].ochar);
    if (named) out += ", past " + named->name + "'s lowest " + std::to_string(*lowest);
    out += "; ";
  }
  return out;
}

Watch::Watch(Watch&& other) noexcept
    : game_(other.game_),
      kept_(other.kept_),
      first_(std::move(other.first_)),
      frames_(std::move(other.frames_)),
      ground_judged_(other.ground_judged_) {
  other.ground_judged_ = true;
}

Watch::~Watch() {
  if (ground_judged_) return;
  if (const std::string below = below_ground(); !below.empty())
    ADD_FAILURE() << "a case that judged nothing of the ground saw a fighter below it: " << below;
}

std::string Watch::below_ground() const {
  ground_judged_ = true;
  for (const FrameSeen& f : frames_)
    if (std::string below = census::below_ground(f); !below.empty()) return below;
  return "";
}

std::string Watch::grounded() const {
  const FrameSeen& f = last();
  std::string out = below_ground();
  for (u32 side = 0; side < 2; ++side) {
    const SideSeen& s = f.side[side];
    if (!s.present) {
      out += "p" + std::to_string(side + 1) + " gone; ";
      continue;
    }
    const int ground = f.ground_y - s.ground_offset;
    if (s.y != ground || s.pground != ground)
      out += "p" + std::to_string(side + 1) + " y " + std::to_string(s.y) + " stance " +
             std::to_string(s.pground) + " ground " + std::to_string(ground) + "; ";
    if (s.x < f.left_edge || s.x > f.right_edge + 399)
      out += "p" + std::to_string(side + 1) + " x " + std::to_string(s.x) + " outside " +
             std::to_string(f.left_edge) + ".." + std::to_string(f.right_edge + 399) + "; ";
  }
  return out;
}

std::string Watch::in_view(u32 side, bool over_the_top) const {
  // An object may leave the picture once it was seen inside (a projectile flying on, the fighter
  // only by its left or right side); it may not first show outside.
  std::set<u32> seen_inside;
  for (const FrameSeen& f : frames_) {
    const SideSeen& s = f.side[side];
    if (!s.present) continue;
    for (const ObjectSeen& o : f.objects) {
      const bool his = belongs(o, s, side);
      if (!his || (o.oflags2 & kInviso) || (o.oflags & kScreenRel) || o.w <= 0 || o.h <= 0)
        continue;
      const ObjectSeen::Box b = o.on_screen(f.view_x, f.view_y);
      const bool across = b.right > 0 && b.left < kPictureW;
      const bool upright = b.bottom > 0 && b.top < kPictureH;
      if (across && upright) {
        seen_inside.insert(o.addr);
        continue;
      }
      // A picture seen inside may fly off by any side; the fighter himself only across.
      if (seen_inside.count(o.addr) && (upright || o.addr != s.obj)) continue;
      if (over_the_top && b.bottom <= 0) continue;
      char text[192];
      std::snprintf(text, sizeof text,
                    "frame %u: object %04X at %d,%d drawn at %d..%d x %d..%d, outside the picture "
                    "(view %d,%d)",
                    f.frame, static_cast<u16>(o.oid), o.x, o.y, b.left, b.right, b.top, b.bottom,
                    f.view_x, f.view_y);
      return text;
    }
  }
  return "";
}

std::string Watch::no_lockup() const { return game_.running() ? "" : game_.stop(); }

std::string Watch::nothing_left() const {
  const std::set<u32> before = addresses(first_);
  std::string out;
  for (const ObjectSeen& o : last().objects) {
    if (before.count(o.addr) || !(belongs(o, last().side[0], 0) || belongs(o, last().side[1], 1)))
      continue;
    char text[48];
    std::snprintf(text, sizeof text, "object %04X left; ", static_cast<u16>(o.oid));
    out += text;
  }
  return out;
}

// --- Move rows ----------------------------------------------------------------------------

u32 switch_bits(const std::string& name) {
  static const std::pair<const char*, u32> kNames[] = {
      {"HP", kHighPunch}, {"LP", kLowPunch}, {"BL", kBlock}, {"HK", kHighKick}, {"LK", kLowKick},
      {"RN", kRun},       {"U", kUp},        {"D", kDown},   {"L", kLeft},      {"R", kRight}};
  for (const auto& [n, bits] : kNames)
    if (name == n) return bits;
  return 0;
}

std::vector<std::string> split_commas(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream list(text);
  for (std::string item; std::getline(list, item, ',');)
    if (!item.empty()) out.push_back(item);
  return out;
}

bool Stillness::see(u32 frame, const FrameSeen& f) {
  u64 h = 0;
  auto mix = [&h](i64 v) {
    h = (h ^ static_cast<u64>(v)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  };
  for (i64 v : {i64{f.gstate}, i64{f.winner_status}, i64{f.f_death}, i64{f.final_act},
                i64{f.curback}, i64{f.brightness}, i64{f.view_x}, i64{f.view_y}})
    mix(v);
  // A fighter's action and wait only while his process lives: a dead record keeps whatever was
  // last written into it, and the pool hands it to other processes; neither is on the screen.
  for (const SideSeen& s : f.side)
    for (i64 v : {i64{s.present}, i64{s.ochar}, i64{s.x}, i64{s.y}, i64{s.live},
                  i64{s.live ? s.action : 0}, i64{s.live ? s.wake : 0}, i64{s.bar}})
      mix(v);
  // The objects, many a frame, as a sum: each its own word, weighted by its place in its list.
  for (const std::vector<ObjectSeen>* list : {&f.objects, &f.objects2}) {
    u64 sum = list->size(), place = 1;
    for (const ObjectSeen& o : *list)
      sum += place++ *
             (o.addr * 0x9E3779B97F4A7C15ull + static_cast<u64>(o.x) * 0xC2B2AE3D27D4EB4Full +
              static_cast<u64>(o.y) * 0x165667B19E3779F9ull + o.oshape * 0xD6E8FEB86659FD93ull +
              static_cast<u64>(o.opal) * 0xFF51AFD7ED558CCDull +
              static_cast<u64>(o.oflags) * 0xC4CEB9FE1A85EC53ull);
    mix(static_cast<i64>(sum));
  }
  if (!any_ || h != digest_) any_ = true, digest_ = h, since_ = frame;
  longest_ = std::max(longest_, frame - since_);
  return frame - since_ > kLongest;
}

u32 FlowBounds::screen_bound(i16 state) {
  // The longest runs seen in 1,419 games of random pads of 60,000 frames each (800 two-player, 300
  // of bosses, 319 one-player), with room: the mode select's options pages, which random pads
  // leave only when they happen on the way out, 29,894 frames; a one-player fighter select,
  // 3,923; the bonus count and endings, 3,780; the continue count, 1,203; the initials entry, 749
  // (it times out); the versus screen and ladder, 330; game over, 320; a round's start, 96; a
  // sound's hold, 45; the round's set-up, a frame or two. Each of the twelve treasures chosen
  // measures the road behind the treasure screen: the attract state holds a fighter's ending, the
  // cast roll and the credits, 10,121 frames (treasure 0); the supreme demonstration plays its
  // last finishing scenes in the finishing state, 6,387 frames (treasure 11). States never seen
  // (the hidden minigame, the post-game code entry) get the fighter select's bound.
  // clang-format off
  switch (state) {
    case 0:    return 300;    // attract loading, a sound's hold (45 ticks)
    case 1:    return 15000;  // an ending, the cast roll and the credits
    case 3:    return 2400;   // continue
    case 4:    return 6000;   // fighter select
    case 5:    return 6000;   // bonus count, endings, the treasure screen
    case 6:    return 100;    // round set-up
    case 7:    return 400;    // round start, a mercy's restart (128 ticks)
    case 9:    return 1000;   // versus screen, ladder
    case 0xA:  return 1500;   // initials entry
    case 0xB:  return 800;    // game over
    case 0x11: return 9600;   // a finishing move, a demonstration's scenes
    case 0x14: return 45000;  // mode select, options
    default:   return 6000;
  }
  // clang-format on
}

std::string FlowBounds::see(u32 frame, const FrameSeen& f, bool paused, i16 mode, bool timer,
                            i16 tens, i16 ones) {
  const i16 state = f.gstate;
  // The fight's own state, and those a finishing move holds while the round ends (the finishing
  // phase, and the attract state a death blow's tone holds for 45 ticks).
  const bool in_fight = state == kStateFighting ||
                        (fight_ && (state == kStateFinishing || state == kStateAttractSub));
  const bool clock_starts =
      in_fight && ((!fight_ && state == kStateFighting) ||
                   (timer && tens == 9 && ones == 9 && (tens_ != 9 || ones_ != 9)));
  tens_ = tens, ones_ = ones;
  if (clock_starts) {
    fight_ = true, timed_ = timer;
    fight_frames_ = 0, fight_from_ = frame;
    fight_clock_ = mode == kModeTwoOnTwo ? kClockTwoOnTwo : kClock;
  }
  fight_ = in_fight;
  const bool beaten = in_fight && (f.side[0].bar == 0 || f.side[1].bar == 0);
  if (!beaten) end_frames_ = 0;
  std::string out;
  auto at = [&](const char* what, u32 frames, u32 from, u32 bound) {
    char text[240];
    std::snprintf(text, sizeof text,
                  "%s held from frame %u: at frame %u, %u frames, past its bound of %u", what, from,
                  frame, frames, bound);
    if (out.empty()) out = text;
  };
  if (in_fight && !paused) {
    ++fight_frames_;
    if (fight_frames_ > longest_fight.first) longest_fight = {fight_frames_, fight_from_};
    if (timed_ && fight_frames_ > fight_clock_ + kRoundEnd)
      at("the fight (state 2) by its clock", fight_frames_, fight_from_, fight_clock_ + kRoundEnd);
    if (beaten) {
      if (end_frames_++ == 0) end_from_ = frame;
      if (end_frames_ > longest_end.first) longest_end = {end_frames_, end_from_};
      if (end_frames_ > kRoundEnd)
        at("the round's end after a bar at 0 (state 2)", end_frames_, end_from_, kRoundEnd);
    }
  }
  if (state != state_) state_ = state, state_from_ = frame;
  if (!in_fight) {
    const u32 run = frame - state_from_ + 1;
    std::pair<u32, u32>& longest = longest_screen[state];
    if (run > longest.first) longest = {run, state_from_};
    if (run > screen_bound(state)) {
      const std::string what = "state " + std::to_string(state);
      at(what.c_str(), run, state_from_, screen_bound(state));
    }
  }
  return out;
}

std::vector<u32> row_pads(u32 side, const RowInput& row, bool opponent_left) {
  auto mirrored = [&](u32 bits) {
    if (!opponent_left) return bits;
    if (bits == kLeft) return kRight;
    if (bits == kRight) return kLeft;
    return bits;
  };
  const bool release = !row.sw.empty() && row.sw.front() == '^';
  const u32 trigger = switch_bits(release ? row.sw.substr(1) : row.sw);
  std::vector<std::string> seq = split_commas(row.seq);
  std::reverse(seq.begin(), seq.end());  // oldest first
  // Three frames a press and two between (a press the switch scan sees as new), closer where the
  // window from the oldest press to the trigger is tighter.
  const u32 n = static_cast<u32>(seq.size()), window = static_cast<u32>(row.window);
  u32 press = 3, gap = 2;
  if (row.window != 0 && 5 * n > window) press = 2, gap = 2;
  if (row.window != 0 && 4 * n > window) press = 2, gap = 1;
  if (row.window != 0 && 3 * n > window) press = 1, gap = 1;
  const u32 held = release ? trigger : 0;
  std::vector<u32> pads;
  auto add = [&](u32 bits, u32 frames) {
    for (u32 i = 0; i < frames; ++i) pads.push_back(for_side(side, bits));
  };
  if (row.jump) {
    add(kUp, 2);
    add(0, row.jump - 2);
  }
  if (release) add(held, 2 + row.charge);
  for (const std::string& s : seq) {
    add(held | mirrored(switch_bits(s)), press);
    add(held, gap);
  }
  u32 with = row.away ? mirrored(kLeft) : 0, buttons = 0;
  std::stringstream names(row.with);
  for (std::string name; std::getline(names, name, '+');) buttons |= switch_bits(name);
  with |= buttons;
  if (release) {
    add(with, 1);
  } else {
    // The other buttons held with the trigger go down a frame before it, as a player's fingers
    // do: pressed in the same tick, a button whose switch is handled after the trigger's (the
    // high punch after the low) takes the fighter back to its own press routine from the move.
    if (buttons & ~trigger) add(buttons & ~trigger, 1);
    add(mirrored(trigger) | with, press);
  }
  add(0, 1);
  return pads;
}

void enter_row(Watch& w, u32 side, const RowInput& row) {
  const FrameSeen& f = w.last();
  const bool opponent_left = f.side[1 - side].x < f.side[side].x;
  for (u32 pads : row_pads(side, row, opponent_left)) w.hold(pads, 1);
}

bool figure_frame(u32 ref, int a, int b) {
  namespace mf = data::manifest;
  const int bank = static_cast<int>(ref >> 24), group = static_cast<int>((ref >> 16) & 0xFF);
  const u32 at = ref & 0xFFFF;
  if ((bank != a && bank != b) || group >= mf::kFighterArt.group_count) return false;
  for (int k = 0; k < mf::kFighterArt.forms.count; ++k)
    if (group == mf::kFighterArt.forms.group && at == mf::form_header_at(mf::kFighterArt, k))
      return true;
  const int first = mf::first_frame(mf::kFighterArt, group),
            frames = mf::kFighterArt.groups[static_cast<size_t>(group)].frames;
  return at >= mf::kDecodedHeadersAt && (at - mf::kDecodedHeadersAt) % mf::kFrameHeaderSize == 0 &&
         static_cast<int>((at - mf::kDecodedHeadersAt) / mf::kFrameHeaderSize) >= first &&
         static_cast<int>((at - mf::kDecodedHeadersAt) / mf::kFrameHeaderSize) < first + frames;
}

int figure_bank(int ch) { return data::manifest::kIdTable[static_cast<std::size_t>(ch)]; }

std::string frame_of_his_bank(const FrameSeen& f, u32 side, int or_bank) {
  const SideSeen& s = f.side[side];
  if (!s.present || s.ochar < 0) return "";
  const int own = figure_bank(s.ochar);
  for (const ObjectSeen& o : f.objects) {
    if (o.addr != s.obj || (o.oflags2 & kInviso) ||
        figure_frame(o.oshape, own, or_bank < 0 ? own : or_bank))
      continue;
    char ref[16];
    std::snprintf(ref, sizeof ref, "%08X", o.oshape);
    return "frame " + std::string(ref) + " at tick " + std::to_string(f.tick) + " (his bank " +
           std::to_string(own) + ", " + routine_name(s.wake) + ")";
  }
  return "";
}

std::string frames_of_his_bank(const std::vector<FrameSeen>& frames, u32 side, int or_bank) {
  for (const FrameSeen& f : frames)
    if (std::string bad = frame_of_his_bank(f, side, or_bank); !bad.empty()) return bad;
  return "";
}

bool blood_picture(u32 ref) {
  namespace fx = content::fx;
  if (ref == fx::frame_ref(fx::kBloodSpurtImage) || ref == fx::frame_ref(fx::kBloodSmallDrop))
    return true;
  // The blood scripts' frames run from the gush's first to the last before the tumbling chunk.
  for (u32 f = fx::kBloodGush0; f < fx::kPork0; ++f)
    if (ref == fx::frame_ref(f)) return true;
  return false;
}

void BloodWatch::see(const FrameSeen& f, u32 frame) {
  std::map<u32, u32> still;
  for (const ObjectSeen& o : f.objects) {
    if ((o.ozval != 0x51 && o.ozval != 0x4E) || !blood_picture(o.oshape)) continue;
    const auto at = since_.find(o.addr);
    if (at == since_.end()) {
      ++drops;
      outside += o.right() < f.view_x || o.left() >= f.view_x + kViewW || o.bottom() < f.view_y ||
                 o.top() >= f.view_y + kViewH;
      still[o.addr] = frame;
    } else {
      still[o.addr] = at->second;
      longest = std::max(longest, frame - at->second);
    }
  }
  since_ = std::move(still);
  for (u32 a : f.entered_any) {
    const std::string name = routine_name(a);
    if (name.rfind("blood_type_", 0) == 0) kinds.insert(std::atoi(name.c_str() + 11));
  }
}

// --- The result table ---------------------------------------------------------------------

std::vector<const Table::Line*> Table::failed() const {
  std::vector<const Line*> out;
  for (const Line& l : lines_) {
    bool bad = false;
    for (const std::string* c : {&l.started, &l.hit, &l.ground, &l.view})
      bad = bad || (!c->empty() && *c != "-");
    if (bad) out.push_back(&l);
  }
  return out;
}

std::string Table::text(const std::string& title) const {
  std::ostringstream out;
  out << "census " << title
      << "\n| case | started | hit | ground | view | frames |\n|---|---|---|---|---|---|\n";
  auto cell = [](const std::string& c) { return c.empty() ? std::string("ok") : c; };
  for (const Line& l : lines_) {
    out << "| " << l.name << " | " << cell(l.started) << " | " << cell(l.hit) << " | "
        << cell(l.ground) << " | " << cell(l.view) << " | " << l.frames << " |";
    if (!l.expected_fault.empty()) out << " expected: " << l.expected_fault;
    out << "\n";
  }
  out << lines_.size() << " cases, " << lines_.size() - failed().size() << " passed\n";
  return out.str();
}

// --- Combo links ----------------------------------------------------------------------------

namespace cc = content::combos;
namespace mc = content::moves;

void paths_from(int group, std::vector<int>& path, std::vector<std::vector<int>>& out, int depth) {
  if (group < 0 || group >= cc::kGroups || depth > 12) return;
  for (int at = cc::kGroupStart[static_cast<std::size_t>(group)];; ++at) {
    const cc::Link& link = cc::kLinks[at];
    path.push_back(at);
    if (link.next.kind == 0)
      paths_from(link.next.value, path, out, depth + 1);
    else
      out.push_back(path);
    path.pop_back();
    if (link.last) break;
  }
}

namespace {

u32 combo_button(int code) {
  switch (code) {
    case cc::kHp: return kHighPunch;
    case cc::kLp: return kLowPunch;
    case cc::kBlock: return kBlock;
    case cc::kHk: return kHighKick;
    case cc::kLk: return kLowKick;
  }
  return 0;
}

// Frames between a strike landing and the next link's press: the earliest press, whose link
// the engine takes at its first test.
constexpr u32 kComboDelay = 1;

// One link's strike check as the boxes it stored show it (left, top, right, bottom).
struct LinkCheck {
  bool seen = false;
  std::array<i16, 4> attack{}, victim{};
  bool airborne = false;  // he was off his ground when it struck
};

// A press `delay` frames after the hit (the pad read, then its switch stacked and queued) is taken
// at the window's test tick delay + 3: the first 3 ticks are quiet, so the earliest press, one
// frame after the hit, is taken at the first test (tick 4), and each later frame a tick later.
constexpr u32 kComboQuiet = 3;
u32 next_press(u32 delay) { return delay + 1; }
u32 last_press(u32 window) { return window - kComboQuiet; }

// The window of the group link `at` belongs to: its first link's.
u32 group_window(int at) {
  while (at > 0 && !cc::kLinks[at - 1].last) --at;
  return static_cast<u32>(cc::kLinks[at].window);
}

// How far the victim's box lay outside the attack box at a check: beyond its far side (on the
// side he stands), above its top; each < 0 where the boxes overlap that way.
struct Gap {
  int beyond = -1, above = -1;
};
Gap gap_of(const LinkCheck& c) {
  Gap g;
  g.beyond = std::max(c.victim[0] - c.attack[2], c.attack[0] - c.victim[2]);
  g.above = c.attack[1] - c.victim[3];
  return g;
}
std::string gap_text(const Gap& g) {
  std::string out;
  if (g.beyond >= 0) out += std::to_string(g.beyond) + " px beyond the box";
  if (g.above >= 0)
    out += (out.empty() ? "" : ", ") + std::to_string(g.above) + " px above the box";
  return out.empty() ? "inside the box" : out;
}

// A combo played with each link pressed `delays[k]` frames after the strike before it landed:
// how many strikes landed, and each link's check.
struct ComboRun {
  u32 landed = 0;
  std::vector<LinkCheck> checks;
};
ComboRun run_combo(Watch& w, bool knee, const std::vector<u32>& presses,
                   const std::vector<u32>& delays) {
  ComboRun run;
  run.checks.resize(presses.size());
  w.hold(knee ? kHighKick : kHighPunch, 2);
  u32 next = 0;
  std::vector<u32> pressed_at;
  i16 bar = w.last().side[1].bar;
  for (u32 f = 0; f < 240 && w.game().running(); ++f) {
    const i16 now = w.last().side[1].bar;
    if (now < bar) ++run.landed;
    bar = now;
    if (next < presses.size() && run.landed == next + 1) {
      pressed_at.push_back(w.count());
      w.hold(0, delays[next]);
      w.hold(presses[next++], 2);
      continue;
    }
    w.hold(0, 1);
  }
  w.run_until_settled(300, 1);
  // A link's check is the first frame after its press whose stored boxes changed: nothing else
  // of either fighter strikes meanwhile.
  const std::vector<FrameSeen>& fs = w.frames();
  for (std::size_t k = 0; k < pressed_at.size(); ++k)
    for (u32 i = pressed_at[k] + 1; i < fs.size(); ++i)
      if (fs[i].attack_box[0] != fs[i - 1].attack_box[0] ||
          fs[i].victim_box[1] != fs[i - 1].victim_box[1]) {
        run.checks[k] = {true, fs[i].attack_box[0], fs[i].victim_box[1],
                         fs[i].side[1].y < fs[i].ground_y - fs[i].side[1].ground_offset};
        break;
      }
  return run;
}

// The paths no entry a player can make completes, by case name, each with its verdict over every
// entry: the opener from each distance his close strike hits from (walked in from the round's
// start, and stepped back, a frame at a time), each link taken at each test tick of its window.
// The verdict names each way the entries end, at which distances, and how many entries end so (an
// entry counts each tick of the links after the one that failed): the link whose strike found him
// out of the combo box, beyond its far side or above its top as the check's stored boxes show
// him, or the routine link whose strike found nothing. Where the link before sent him flying (a
// launch, a knock-back, a hit in the air), the taken link does not stop him in the air and the box
// tested once at the end of the link's animation no longer holds his picture: which link that is
// depends on the distance and on the ticks.
struct ShortPath {
  const char* name;
  const char* verdict;
};
// clang-format off
constexpr ShortPath kShortPaths[] = {
    {"1 elbow,HK,LP,HK",
     "link 3 beyond at 63, 65-74 px: 66; link 3 beyond and above at 63, 65-74 px: 2310"},
    {"1 knee,LK,LP,LK,HK,HP",
     "link 3 beyond at 63, 65-74 px: 1188; link 3 beyond and above at 63, 65-74 px: 41580"},
    {"1 knee,LK,LP,BL",
     "link 3 beyond at 63, 65-74 px: 396; link 3 beyond and above at 63, 65-74 px: 1980"},
    {"2 knee,LP,LK,BL,HK,HP,LP",
     "link 4 beyond at 63, 65-74 px: 193644; link 5 above at 63, 65-72 px: 3564; "
     "link 5 beyond and above at 63, 65-74 px: 59400"},
    {"3 elbow,HK,HP,LP",
     "link 2 above at 61, 63-74 px: 1872; "
     "link 3's do_fast_axe_up strikes nothing at 61, 63-74 px: 936"},
    {"3 knee,HK,HK,LP,LK",
     "link 2 above at 61, 63-74 px: 11232; link 3 beyond at 61, 63-74 px: 3732; "
     "link 4's do_fast_axe_up strikes nothing at 61, 63-74 px: 1884"},
    {"3 knee,HK,HP",
     "link 2 above at 61, 63-74 px: 468"},
    {"4 elbow,HP,HK,LK,HK,HP",
     "link 3 above at 61, 63-74 px: 16848; link 4 beyond at 61, 63-74 px: 33684; "
     "link 5 beyond at 61 px: 12"},
    {"6 elbow,HK,HP,LP",
     "link 2 beyond at 72-74 px: 36; link 3 beyond at 62-74 px: 1368"},
    {"6 knee,HK,HK,LP,LK",
     "link 2 beyond at 72-74 px: 216; link 3 beyond at 62-74 px: 16632"},
    {"6 knee,HK,HK,HK",
     "link 2 beyond at 72-74 px: 36; link 3 beyond at 62-74 px: 2772"},
    {"7 elbow,HP,HK,HK,HP",
     "link 2 above at 61, 63-74 px: 8424; link 3 beyond at 61, 63-74 px: 7836; "
     "link 4 beyond at 61, 63-70 px: 572; link 4 beyond and above at 61, 63-66 px: 16"},
    {"8 elbow,HP,HK,LK,HK,HP",
     "link 4 beyond at 61, 63-74 px: 50532; link 5 beyond at 61 px: 12"},
    {"9 elbow,HK,HP,HK,LK,HK,HP",
     "link 2 above at 61, 63-74 px: 202176; link 3 above at 61, 63-68 px: 2916; "
     "link 3 beyond at 61, 63-74 px: 86832; link 3 beyond and above at 64-74 px: 5508; "
     "link 4 beyond at 61, 63-70 px: 5400; link 4 beyond and above at 61, 63 px: 432"},
    {"9 elbow,HK,LP",
     "link 2 above at 61, 63-74 px: 468"},
    {"10 elbow,LK,LP,LK",
     "link 2 beyond at 72-74 px: 36; link 3 above at 63, 65-74 px: 1640; "
     "link 3 beyond and above at 63, 65-74 px: 700"},
    {"10 elbow,LK,LP,HK",
     "link 2 beyond at 72-74 px: 36; link 3 above at 63, 65-74 px: 1640; "
     "link 3 beyond and above at 63, 65-74 px: 700"},
    {"10 knee,HP,HK,HP,HK,HK",
     "link 2 beyond at 72-74 px: 1296; link 3 above at 63, 65-74 px: 59040; "
     "link 3 beyond and above at 63, 65-74 px: 25200"},
    {"10 knee,HP,HK,HP,HK,HP",
     "link 2 beyond at 72-74 px: 1296; link 3 above at 63, 65-74 px: 59040; "
     "link 3 beyond and above at 63, 65-74 px: 25200"},
    {"10 knee,HP,HK,HP,LK",
     "link 2 beyond at 72-74 px: 216; link 3 above at 63, 65-74 px: 9840; "
     "link 3 beyond and above at 63, 65-74 px: 4200"},
    {"10 knee,HP,HK,LP",
     "link 2 beyond at 72-74 px: 36; link 3 above at 63, 65-74 px: 1640; "
     "link 3 beyond and above at 63, 65-74 px: 700"},
    {"11 elbow,LP,LK,HP,LP,HK,LK",
     "link 4 above at 63, 65-74 px: 406476; link 4 beyond at 74 px: 36; "
     "link 4 beyond and above at 65-74 px: 21204; link 5 beyond at 63, 65-74 px: 342108"},
    {"13 elbow,LP,LK,HP,LP,HK,LK",
     "link 3 beyond at 61, 63-74 px: 84132; link 4 beyond at 61, 63-74 px: 16956"},
    {"14 elbow,HK,LP,LK,HP",
     "link 2 beyond at 61, 63-74 px: 16848"},
    {"14 elbow,HK,HK",
     "link 2 beyond at 61, 63-74 px: 468"},
    {"14 knee,LP,HK",
     "link 2 beyond at 61, 63-74 px: 468"},
    {"16 elbow,HP,HK,LK,HK,HP,LP",
     "link 2 beyond at 62-74 px: 606528"},
    {"17 elbow,HK,HP,HK,HK,LP",
     "link 3 beyond at 61, 63-74 px: 37908; link 4 above at 61, 63-74 px: 22014; "
     "link 4 beyond and above at 61, 63-74 px: 41166"},
    {"17 elbow,HK,HP,HK,HP",
     "link 3 beyond at 61, 63-74 px: 6318; link 4 above at 61, 63-74 px: 2649; "
     "link 4 beyond and above at 61, 63-74 px: 7881"},
    {"21 elbow,HK,LP,LK,HP",
     "link 2 beyond at 61, 63-74 px: 16848"},
    {"21 elbow,HK,HK",
     "link 2 beyond at 61, 63-74 px: 468"},
    {"21 knee,LP,HK",
     "link 2 beyond at 61, 63-74 px: 468"},
    {"26 knee,HP,HK,LP,HK",
     "link 3 above at 62-63, 65-68, 70-74 px: 9504; "
     "link 4's do_roundhouse strikes nothing at 62-63, 65-68, 70-74 px: 4752"},
    {"28 knee,HP,HK,HK",
     "link 2 beyond at 72-74 px: 36; link 3 beyond at 61, 63-74 px: 2772"},
    {"29 knee,HP,HP",
     "link 2 above at 61, 63-74 px: 468"},
    {"31 knee,HP,HK,HP,HK",
     "link 2 above at 62-74 px: 8424; link 3 beyond at 62-74 px: 8424"},
    {"33 knee,HP,HK,HP,HK",
     "link 2 above at 61, 63-74 px: 8424; link 3 beyond at 61, 63-74 px: 8424"},
};
// clang-format on

// Frames a link may take from its press to its strike check: its window and its animation.
constexpr u32 kLinkFrames = 200;

const char* routine_of(const cc::Link& link) {
  switch (link.next.value) {
    case cc::kFastAxeUp: return "do_fast_axe_up";
    case cc::kRoundhouse: return "do_roundhouse";
    default: return "do_zorrin_dive";
  }
}

// Link `k` (0 the first after the opener) played from the frame the strike before it landed, its
// press made for the engine to take it at test tick `tick` of its window: "" when it struck him,
// else how it failed; `checked` the frame of its strike check (counted from 0 after the hit).
std::string play_link(Program& game, const cc::Link& link, std::size_t k, u32 press, u32 tick,
                      u32& checked) {
  const std::string which = "link " + std::to_string(k + 1);
  const u32 row = link.routine() ? 0 : combo_strike_table.get(static_cast<u32>(link.strike));
  const u32 jump = link.routine() ? routine(routine_of(link)) : 0;
  const u32 delay = tick - kComboQuiet;
  i16 bar = game.seen().side[1].bar;
  bool taken = false;
  for (u32 f = 0; f < kLinkFrames && game.running(); ++f) {
    const FrameSeen& s = game.step(f >= delay && f < delay + 2 ? press : 0);
    const bool fell = s.side[1].bar < bar;
    bar = s.side[1].bar;
    if (link.routine()) {
      taken =
          taken || std::find(s.entered[0].begin(), s.entered[0].end(), jump) != s.entered[0].end();
      if (fell) return "";
      continue;
    }
    if (std::find(s.rows_checked.begin(), s.rows_checked.end(), row) == s.rows_checked.end())
      continue;
    checked = f;
    if (fell) return "";
    const Gap g = gap_of({true, s.attack_box[0], s.victim_box[1], false});
    return which + (g.beyond >= 0 && g.above >= 0 ? " beyond and above"
                    : g.beyond >= 0               ? " beyond"
                    : g.above >= 0                ? " above"
                                                  : " inside the box");
  }
  if (!taken) return which + " never taken";
  return which + "'s " + routine_of(link) + " strikes nothing";
}

const ShortPath* short_path(const std::string& name) {
  for (const ShortPath& n : kShortPaths)
    if (name == n.name) return &n;
  return nullptr;
}

// A path's case name ("8 elbow,HP,HK,LK,HK,HP", a link's stick before its button) and each link's
// press, its stick by the side player 2 stands on (`right`); `impossible` says why no player can
// press it, where none can.
struct PathInput {
  std::string name, impossible;
  std::vector<u32> presses;
};
PathInput path_input(int ch, bool knee, const std::vector<int>& path, bool right) {
  const u32 away = right ? kLeft : kRight, toward = right ? kRight : kLeft;
  PathInput in;
  in.name = std::to_string(ch) + (knee ? " knee" : " elbow");
  for (int at : path) {
    const cc::Link& link = cc::kLinks[at];
    u32 bits = combo_button(link.button);
    const char* stick = "";
    switch (link.stick) {
      case 1: bits |= away, stick = "B+"; break;
      case 3: bits |= toward, stick = "F+"; break;
      case 4: bits |= kDown, stick = "D+"; break;
      case 6: bits |= kUp, stick = "U+"; break;
      case 2:
        in.impossible = "stick test 2 (the rising axe's own sequence) is not pressed here";
        break;
      case 7: in.impossible = "stick test 7 never passes"; break;
      default: break;
    }
    in.name += std::string(",") + stick +
               std::string(mc::kSwitchNames[static_cast<std::size_t>(link.button)]);
    in.presses.push_back(bits);
  }
  return in;
}

// A path explored over every entry: its links, their presses, and its entries counted by how
// they end.
struct Explored {
  std::string name;
  std::vector<int> path;
  std::vector<u32> presses;
  std::map<std::string, u64>* ends;
};

// Every entry of `paths` from the frame link `k`'s window opens (the strike before it landed):
// each tick of the window, and on from each link that struck. The paths that go on through the
// same link share its runs. Each path counts its entries by how they end, each weighted by the
// ticks of its links after the one that failed.
void tally_entries(Program& game, const SnapshotPtr& at, const std::vector<const Explored*>& paths,
                   std::size_t k) {
  std::vector<bool> done(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (done[i]) continue;
    std::vector<const Explored*> same;
    for (std::size_t j = i; j < paths.size(); ++j)
      if (!done[j] && paths[j]->path[k] == paths[i]->path[k] &&
          paths[j]->presses[k] == paths[i]->presses[k])
        same.push_back(paths[j]), done[j] = true;
    const int link = paths[i]->path[k];
    u32 first = 0;  // the check's frame for the earliest press
    for (u32 delay = kComboDelay; delay <= last_press(group_window(link));
         delay = next_press(delay)) {
      game.restore(at);
      u32 checked = 0;
      std::string failed =
          play_link(game, cc::kLinks[link], k, paths[i]->presses[k], delay + kComboQuiet, checked);
      // Each frame later the press is made, the link's check comes a frame later.
      if (delay == kComboDelay) first = checked;
      if (checked && checked != first + delay - kComboDelay)
        failed = "link " + std::to_string(k + 1) + " taken at another tick";
      std::vector<const Explored*> on;
      for (const Explored* e : same) {
        u64 later = 1;
        for (std::size_t j = k + 1; j < e->path.size(); ++j)
          later *= last_press(group_window(e->path[j]));
        if (!failed.empty())
          (*e->ends)[failed] += later;
        else if (k + 1 == e->path.size())
          ++(*e->ends)["completes"];
        else
          on.push_back(e);
      }
      if (!on.empty()) tally_entries(game, game.save(), on, k + 1);
    }
  }
}

// The frames at which player 1's close strike (the knee, else the elbow) struck player 2 and
// opened his combo tree, by their distance apart then: from `start`, walked in a frame at a time
// until the push-apart holds him, from each frame stepped back 0 to 7 frames, and pressed.
std::map<int, SnapshotPtr> close_strike_openers(Program& game, const SnapshotPtr& start,
                                                bool knee) {
  std::map<int, SnapshotPtr> out;
  game.restore(start);
  const bool right = game.seen().side[1].x > game.seen().side[0].x;
  const u32 toward = right ? kRight : kLeft, away = right ? kLeft : kRight;
  const u32 opener = knee ? kHighKick : kHighPunch;
  auto apart = [&] { return std::abs(game.seen().side[1].x - game.seen().side[0].x); };
  int least = std::numeric_limits<int>::max();
  for (u32 f = 0, still = 0; f < 300 && still < 10 && game.running(); ++f) {
    game.step(toward);
    still = apart() < least ? 0 : still + 1;
    least = std::min(least, apart());
    // Beyond the close strike's 74 px, but for the frames the press takes to be read.
    if (apart() > 90) continue;
    const SnapshotPtr walked = game.save();
    for (u32 back = 0; back < 8; ++back) {
      game.restore(walked);
      for (u32 i = 0; i < back; ++i) game.step(away);
      const i16 bar = game.seen().side[1].bar;
      game.step(opener);
      game.step(opener);
      for (u32 i = 0; i < 12 && game.running(); ++i) {
        if (game.seen().side[1].bar < bar) {
          if (game.seen().side[0].action == kActCombo && !out.count(apart()))
            out[apart()] = game.save();
          break;
        }
        game.step(0);
      }
    }
    game.restore(walked);
  }
  return out;
}

// "61, 63-65" for the distances of `gaps`.
std::string distances_text(const std::vector<int>& gaps) {
  std::string out;
  for (std::size_t i = 0; i < gaps.size();) {
    std::size_t j = i;
    while (j + 1 < gaps.size() && gaps[j + 1] == gaps[j] + 1) ++j;
    out += (out.empty() ? "" : ", ") + std::to_string(gaps[i]) +
           (j > i ? "-" + std::to_string(gaps[j]) : "");
    i = j + 1;
  }
  return out + " px";
}

// The verdict over every entry: each way the entries end, from which distances, and how many
// entries end so ("link 4 beyond at 61, 63-74 px: 50532; link 5 beyond at 61 px: 12").
std::string verdict_text(const std::map<int, std::map<std::string, u64>>& by_gap) {
  std::map<std::string, std::pair<std::vector<int>, u64>> by_end;
  for (const auto& [gap, ends] : by_gap)
    for (const auto& [how, entries] : ends) {
      by_end[how].first.push_back(gap);
      by_end[how].second += entries;
    }
  std::string out;
  for (const auto& [how, seen] : by_end)
    out += (out.empty() ? "" : "; ") + how + " at " + distances_text(seen.first) + ": " +
           std::to_string(seen.second);
  return out.empty() ? "his close strike never opened the tree" : out;
}

// The ways a verdict names entries ending ("link 4 beyond", "completes").
std::set<std::string> ways_of(const std::string& verdict) {
  std::set<std::string> ways;
  for (std::size_t at = 0; at < verdict.size();) {
    const std::size_t end = std::min(verdict.find("; ", at), verdict.size());
    ways.insert(verdict.substr(at, verdict.find(" at ", at) - at));
    at = end + 2;
  }
  return ways;
}

// Whether each way `seen` names entries ending is one `verdict` names.
bool within(const std::string& seen, const std::string& verdict) {
  const std::set<std::string> some = ways_of(seen), all = ways_of(verdict);
  return std::includes(all.begin(), all.end(), some.begin(), some.end());
}

// The same by distance, each run of distances that end alike with its entries.
std::string verdict_by_distance(const std::map<int, std::map<std::string, u64>>& by_gap) {
  std::string out;
  for (auto it = by_gap.begin(); it != by_gap.end();) {
    std::vector<int> gaps;
    auto end = it;
    for (; end != by_gap.end() && end->second == it->second; ++end) gaps.push_back(end->first);
    std::string ends;
    for (const auto& [how, entries] : it->second)
      ends += (ends.empty() ? "" : ", ") + how + " " + std::to_string(entries);
    out += (out.empty() ? "" : "; ") + distances_text(gaps) + ": " + ends;
    it = end;
  }
  return out;
}

}  // namespace

std::vector<std::string> short_path_names() {
  std::vector<std::string> out;
  for (const ShortPath& n : kShortPaths) out.push_back(n.name);
  return out;
}

namespace {

// The verdict of path `name` of fighter `ch`'s tree over every entry, with the verdicts of the
// tree's other listed paths kept for their turn: each opener from `start`, each link at each
// tick. The frames run undrawn.
std::string verdict_of(Program& game, const SnapshotPtr& start, int ch, bool knee,
                       const std::string& name) {
  struct Tree {
    SnapshotPtr start;
    int ch = -1;
    bool knee = false;
    std::map<std::string, std::string> verdicts;
  };
  static Tree kept;
  if (kept.start == start && kept.ch == ch && kept.knee == knee) return kept.verdicts[name];
  kept = {start, ch, knee, {}};
  game.restore(start);
  const bool right = game.seen().side[1].x > game.seen().side[0].x;
  std::vector<std::vector<int>> paths;
  std::vector<int> path;
  paths_from((knee ? cc::kKneeTree : cc::kElbowTree)[static_cast<std::size_t>(ch)], path, paths);
  std::vector<Explored> tree;
  std::map<std::string, std::map<int, std::map<std::string, u64>>> by_gap;
  for (const std::vector<int>& p : paths) {
    PathInput in = path_input(ch, knee, p, right);
    if (in.impossible.empty() && short_path(in.name))
      tree.push_back({in.name, p, in.presses, nullptr});
  }
  game.set_lists(false);
  game.set_write_tracking(true);
  std::size_t row = 0;
  for (const auto& [gap, opened] : close_strike_openers(game, start, knee)) {
    // A sampled run takes its stride of the distances.
    if (!test::table_row_runs(row++)) continue;
    std::vector<const Explored*> all;
    for (Explored& e : tree) {
      e.ends = &by_gap[e.name][gap];
      all.push_back(&e);
    }
    tally_entries(game, opened, all, 0);
  }
  game.set_write_tracking(false);
  game.set_lists(true);
  for (const auto& [path_name, ends] : by_gap) {
    kept.verdicts[path_name] = verdict_text(ends);
    if (std::getenv("VZ_CENSUS_DEBUG"))
      std::printf("%s by distance: %s\n", path_name.c_str(), verdict_by_distance(ends).c_str());
  }
  return kept.verdicts[name];
}

}  // namespace

Table::Line play_combo(Program& game, const SnapshotPtr& close, int ch, bool knee,
                       const std::vector<int>& path, std::set<std::string>* his_routines,
                       const SnapshotPtr& start) {
  game.restore(close);
  const bool right = game.seen().side[1].x > game.seen().side[0].x;
  const PathInput in = path_input(ch, knee, path, right);
  const std::vector<u32>& presses = in.presses;
  Table::Line l;
  l.name = in.name;
  l.view = "-";
  if (!in.impossible.empty()) {
    l.started = l.hit = l.ground = "-";
    l.expected_fault = in.impossible;
    return l;
  }
  const ShortPath* listed = short_path(in.name);
  // Each link pressed at its earliest; a link that misses is pressed at each later tick of its
  // window in turn, and the first press that lands it is kept.
  std::vector<u32> delays(presses.size(), kComboDelay);
  std::string missed;
  for (;;) {
    game.restore(close);
    Watch w(game);
    ComboRun run = run_combo(w, knee, presses, delays);
    const u32 link = run.landed;  // the link that missed, 1-based, when short
    if (run.landed >= 1 && run.landed <= presses.size() && missed.empty()) {
      const std::size_t k = link - 1;
      // Where the link before caught him in the air decides where he flies: its press is tried
      // at each tick of its window too.
      const bool caught_in_air = k > 0 && run.checks[k - 1].airborne;
      const u32 last_before = caught_in_air ? last_press(group_window(path[k - 1])) : kComboDelay;
      Gap best{1 << 20, 1 << 20};
      bool landed_later = false;
      for (u32 before = kComboDelay; before <= last_before && !landed_later;
           before = next_press(before))
        for (u32 d = kComboDelay; d <= last_press(group_window(path[k])) && !landed_later;
             d = next_press(d)) {
          std::vector<u32> tried = delays;
          if (caught_in_air) tried[k - 1] = before;
          tried[k] = d;
          game.restore(close);
          Watch again(game);
          const ComboRun r = run_combo(again, knee, presses, tried);
          if (r.landed > link) {
            delays = tried;
            landed_later = true;
          } else if (r.landed == link && r.checks[k].seen) {
            const Gap g = gap_of(r.checks[k]);
            if (std::max(g.beyond, g.above) < std::max(best.beyond, best.above)) best = g;
          }
        }
      if (landed_later) continue;
      missed = "link " + std::to_string(link) + " misses at every press of its window" +
               (caught_in_air ? " and the link before's" : "") + ", nearest " + gap_text(best);
    }
    if (his_routines)
      for (const FrameSeen& f : w.frames())
        for (u32 a : f.entered[1]) his_routines->insert(routine_name(a));
    l.started = run.landed >= 1 ? "" : (knee ? "the knee never landed" : "the elbow never landed");
    l.hit = run.landed == path.size() + 1
                ? ""
                : std::to_string(run.landed) + " of " + std::to_string(path.size() + 1) +
                      " strikes landed; " + missed;
    l.ground = w.grounded();
    if (std::string lock = w.no_lockup(); !lock.empty()) l.ground = "lock-up: " + lock;
    l.frames = w.count();
    break;
  }
  if (listed) {
    // Named before the run: it falls short from contact, and over every entry a player can make
    // it ends as its verdict says.
    std::string verdict;
    if (start) verdict = verdict_of(game, start, ch, knee, in.name);
    // A sampled run ends its entries in some of the ways the verdict names.
    const bool as_verdict =
        test::table_stride() > 1 ? within(verdict, listed->verdict) : verdict == listed->verdict;
    const bool as_named = !l.hit.empty() && l.started.empty() && (!start || as_verdict);
    if (as_named) {
      l.expected_fault = !start ? "out of reach from contact: " + missed
                         : verdict.find("completes") == std::string::npos
                             ? "no entry completes it: " + verdict
                             : "only some entries complete it: " + verdict;
    } else {
      l.hit = std::string("listed as ") + listed->verdict + "; seen: " +
              (start           ? verdict
               : l.hit.empty() ? "every strike landed"
                               : l.hit);
    }
  }
  return l;
}

}  // namespace vz::census
