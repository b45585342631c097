// Real-mode memory, entry points, the trace and the presentation of the emulated PC.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/backend/clock.h"
#include "platform/guard/guard.h"
#include "platform/pc/internal.h"
#include "platform/win32/extras.h"
#include "platform/win32/user.h"

namespace vz::platform::pc {

namespace detail {

// Built on the first call with empty memory, which real_memory() and video_window() take as the
// sign that configure() has not run yet.
Machine& machine() {
  static Machine m;
  return m;
}

void record(const std::string& text) {
  Machine& m = machine();
  // Past kTraceLimit new events are dropped and the oldest stay. The frame is the beam count
  // divided by 32, so beam 70 is frame 2.
  if (m.trace.size() < kTraceLimit) m.trace.push_back({text, m.beam / kBeamFrame, in_retrace()});
}

std::string hex(unsigned value, int digits) {
  char b[16];
  // `digits` is a minimum width: 13h with 4 gives "0013", while a longer value keeps all its
  // digits.
  std::snprintf(b, sizeof b, "%0*X", digits, value);
  return b;
}

}  // namespace detail

using namespace detail;

namespace {

constexpr std::uint32_t kRefreshMs = 14;  // about 70 pictures a second

void pump_pass() {
  Machine& m = machine();
  if (!m.screen) return;
  // A pending DAC or start change skips the wait; otherwise a picture goes out once 14 ms have
  // passed since the last.
  if (m.dirty ||
      clock::diff(clock::now_ms(), m.last_present) >= static_cast<std::int32_t>(kRefreshMs))
    refresh();
}

}  // namespace

void configure(const Config& config) {
  Machine& m = machine();
  m.config = config;
  // Must be filled before anything here reaches real_memory(), which on empty memory would call
  // reset() and re-enter this function.
  m.memory.assign(kRealMemory, 0);
  // The window is made once and kept over later calls. An unchained mode may have left it shut, so
  // it is opened before the memset writes to it.
  if (!m.window) m.window = guard::Memory::make_fenced(kWindowSize, "pc: A0000h window");
  if (m.window) {
    m.window->unshut();
    std::memset(m.window->data(), 0, kWindowSize);
  }
  m.handlers.clear();
  m.trace.clear();
  m.unsupported.clear();
  m.tracing = false;
  m.interrupts = true;
  m.screen = nullptr;
  m.presents = 0;
  m.dirty = false;
  m.last_present = clock::now_ms();
  power_on_adapter();
  vz::platform::win32::SetPumpObserver(pump_pass);
}

void reset() { configure(Config{}); }

const Config& config() { return machine().config; }

std::uint8_t* real_memory() {
  Machine& m = machine();
  if (m.memory.empty()) reset();
  return m.memory.data();
}

std::uint8_t* video_window() {
  Machine& m = machine();
  if (m.memory.empty()) reset();
  return m.window ? m.window->data() : nullptr;
}

void set_handler(std::uint16_t segment, std::uint16_t offset, Handler handler) {
  // The key is the pair, not the linear address: F000:1234 is F0001234h, and another pair for the
  // same byte finds nothing.
  machine().handlers[static_cast<std::uint32_t>(segment) << 16 | offset] = handler;
}

bool far_call(std::uint16_t segment, std::uint16_t offset, Regs& regs, SRegs& sregs) {
  Machine& m = machine();
  auto it = m.handlers.find(static_cast<std::uint32_t>(segment) << 16 | offset);
  if (it == m.handlers.end() || !it->second) {
    report_unsupported("call to " + hex(segment, 4) + ":" + hex(offset, 4) + " where no code is");
    return false;
  }
  it->second(regs, sregs);
  return true;
}

bool interrupt(int number, Regs& regs, SRegs& sregs) {
  // Each vector is four bytes, offset word first, low byte first: int 10h is read from 40h.
  const std::uint8_t* v = real_memory() + (number & 0xFF) * 4;
  const auto offset = static_cast<std::uint16_t>(v[0] | v[1] << 8);
  const auto segment = static_cast<std::uint16_t>(v[2] | v[3] << 8);
  Machine& m = machine();
  // Looked up here too so that the report names the interrupt; an entry holding a null handler
  // passes and is refused by far_call().
  if (!m.handlers.count(static_cast<std::uint32_t>(segment) << 16 | offset)) {
    report_unsupported("int " + hex(static_cast<unsigned>(number & 0xFF), 2) + "h to " +
                       hex(segment, 4) + ":" + hex(offset, 4) + " where no code is");
    return false;
  }
  return far_call(segment, offset, regs, sregs);
}

void set_interrupts(bool enabled) { machine().interrupts = enabled; }
bool interrupts_enabled() { return machine().interrupts; }

void set_tracing(bool on) { machine().tracing = on; }
const std::vector<Event>& trace() { return machine().trace; }
std::vector<std::string> trace_text(const std::string& prefix) {
  std::vector<std::string> out;
  for (const Event& e : machine().trace)
    if (e.text.compare(0, prefix.size(), prefix) == 0) out.push_back(e.text);
  return out;
}
void clear_trace() { machine().trace.clear(); }

const std::vector<std::string>& unsupported() { return machine().unsupported; }
void report_unsupported(const std::string& what) {
  Machine& m = machine();
  std::fprintf(stderr, "pc: unsupported: %s\n", what.c_str());
  if (m.unsupported.size() < kTraceLimit) m.unsupported.push_back(what);
}

void set_screen_window(::win32::HWND hwnd) {
  Machine& m = machine();
  m.screen = hwnd;
  if (hwnd) refresh();
}
::win32::HWND screen_window() { return machine().screen; }

void refresh() {
  Machine& m = machine();
  // Cleared even when no window can show the change, since set_screen_window() draws the whole
  // picture anyway.
  m.dirty = false;
  if (!m.screen || !::win32::IsWindow(m.screen)) return;
  if (vesa_present(m.screen)) {
    m.last_present = clock::now_ms();
    ++m.presents;
    return;
  }
  int w = 0, h = 0;
  m.picture = scan_out(&w, &h);
  // Rows are packed 32-bit pixels, so a 320-pixel row is 1280 bytes.
  vz::platform::win32::PresentClient(m.screen, m.picture.data(), w, h, w * 4,
                                     vz::platform::win32::kFormatXRGB);
  m.last_present = clock::now_ms();
  ++m.presents;
}

std::uint64_t presents() { return machine().presents; }

}  // namespace vz::platform::pc
