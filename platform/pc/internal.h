// The emulated PC's state, shared by its files.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/guard/guard.h"
#include "platform/pc/accel.h"
#include "platform/pc/pc.h"

namespace vz::platform::pc::detail {

// A register's low 32 bits: the accelerator's entries take 32-bit values in wider registers.
inline std::uint32_t u32(std::uintptr_t v) { return static_cast<std::uint32_t>(v); }

constexpr std::size_t kTraceLimit = 200000;
// The simulated beam moves one step at each read of the input status register: a frame is
// kBeamFrame steps, the last kRetrace of them vertical retrace; in the visible part every other
// step is horizontal blanking.
constexpr std::uint64_t kBeamFrame = 32;
constexpr std::uint64_t kRetrace = 6;

struct Adapter {
  std::uint8_t misc = 0;
  std::uint8_t seq_index = 0, crtc_index = 0, gc_index = 0, attr_index = 0;
  std::array<std::uint8_t, 8> seq{};
  std::array<std::uint8_t, 0x19> crtc{};
  std::array<std::uint8_t, 9> gc{};
  std::array<std::uint8_t, 0x15> attr{};
  bool attr_data = false;  // the 3C0h flip-flop: next write is data
  std::array<std::uint8_t, 768> dac{};
  int dac_write = 0, dac_read = 0;  // entry * 3 + component
  std::uint8_t pel_mask = 0xFF;
  std::array<std::uint8_t, 128> cmos{};
  std::uint8_t cmos_index = 0;
  // The four planes of unchained memory, plane p at p * kWindowSize, and the latches.
  std::vector<std::uint8_t> planes;
  std::array<std::uint8_t, 4> latch{};
  // Text screen: scan lines of the display (350 or 400) and the character height.
  int lines = 400;
  int char_height = 16;
};

struct Machine {
  Config config;
  std::vector<std::uint8_t> memory;
  std::unique_ptr<guard::Memory> window;
  std::map<std::uint32_t, Handler> handlers;
  std::vector<Event> trace;
  std::vector<std::string> unsupported;
  bool tracing = false;
  bool interrupts = true;
  Adapter vga;
  std::uint64_t beam = 0;
  ::win32::HWND screen = nullptr;
  std::vector<std::uint32_t> picture;
  std::uint64_t presents = 0;
  std::uint32_t last_present = 0;
  bool dirty = false;  // a DAC or start change not shown yet
};

Machine& machine();
void record(const std::string& text);
std::string hex(unsigned value, int digits);
bool in_retrace();
// Unchained scan-out into `out` (320 x rows); false when the adapter is chained.
bool planar_scan_out(std::vector<std::uint32_t>& out, int* width, int* height);
void clear_planes();
// The A0000h window follows the memory mode: shut while the adapter is unchained (a pointer
// touch is then reported by the checker), open while it is chained.
void follow_memory_mode();
// Registers, vectors, BIOS data and DAC as after the power-on self test.
void power_on_adapter();
// The card's part of the BIOS and of the scan-out: false when the call or mode is not its own.
bool vesa_bios(Regs& r, SRegs& s);
bool vesa_scan_out(std::vector<std::uint32_t>& out, int* width, int* height);
// Presents a 15-, 16- or 32-bit VESA picture straight from video memory; false for any other.
bool vesa_present(::win32::HWND screen);
// A VGA mode set ends the VESA mode; the card goes with a power-on.
void leave_vesa();
void remove_card();
int dac_mask();
// For the accelerator on the card: the card's VESA mode of that size and depth (0: none), its
// video memory, its palette store (entries {blue, green, red, x}), and the scan-out overlay
// (hardware cursor and gamma) the accelerator draws over a VESA picture.
int card_mode_number(int width, int height, int bits);
guard::Memory* card_memory_block();
void card_palette(const std::uint8_t* entries, unsigned first, unsigned count, bool wait);
bool accel_overlay_active();
void accel_overlay(std::vector<std::uint32_t>& picture, int width, int height, int bits);
void remove_accelerator();
// The accelerated mode's depth and pitch (0, 0 before a mode set), the drawing entries by name
// (null: not a drawing entry), and the drawing state back to a mode set's.
void accel_geometry(int* bits, std::uint32_t* pitch);
AfEntry accel_draw_entry(std::string_view name);
void accel_draw_reset();
void accel_drawn_reset();
// The emulator's own reads and writes of video memory, let through while the accelerator is busy.
struct EmulatorTouch {
  EmulatorTouch();
  ~EmulatorTouch();
  EmulatorTouch(const EmulatorTouch&) = delete;
  EmulatorTouch& operator=(const EmulatorTouch&) = delete;
  bool reopened;
};

}  // namespace vz::platform::pc::detail
