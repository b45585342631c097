// The emulated PC behind the full-screen support library: 1 MB of real-mode memory with the
// vector table and the BIOS data area, real-mode entry points that are host handlers, a port
// bus with the VGA registers and the CMOS clock, one video-memory store with its chain-4 window
// at A0000h, the video BIOS calls the display drivers make, and the scan-out of the picture.
// Only what the drivers touch is there; any other BIOS call or port is recorded and refused, so
// a test sees a call nobody expected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/types.h"

namespace vz::platform::pc {

// The 32-bit registers of a real-mode call; the 8- and 16-bit parts through the helpers.
struct Regs {
  std::uint32_t eax, ebx, ecx, edx, esi, edi, cflag;
};
struct SRegs {
  std::uint16_t es, cs, ss, ds;
};
inline std::uint16_t lo16(std::uint32_t r) { return static_cast<std::uint16_t>(r); }
inline std::uint8_t lo8(std::uint32_t r) { return static_cast<std::uint8_t>(r); }
inline std::uint8_t hi8(std::uint32_t r) { return static_cast<std::uint8_t>(r >> 8); }
inline void set16(std::uint32_t& r, unsigned v) { r = (r & 0xFFFF0000u) | (v & 0xFFFFu); }
inline void set_lo8(std::uint32_t& r, unsigned v) { r = (r & 0xFFFFFF00u) | (v & 0xFFu); }
inline void set_hi8(std::uint32_t& r, unsigned v) { r = (r & 0xFFFF00FFu) | (v & 0xFFu) << 8; }

// The machine as it is switched on.
struct Config {
  int text_mode = 3;                // 3 (colour) or 7 (monochrome) text at start
  int text_rows = 25;               // 25, 43 or 50 lines
  bool dcc = true;                  // int 10h 1A00h is answered (a VGA BIOS)
  std::uint8_t active_display = 8;  // display combination codes: 8 VGA colour, 7 VGA mono
  std::uint8_t alternate_display = 0;
  std::uint32_t physical_memory = 16u << 20;  // what the memory query answers
  std::uint32_t total_memory = 48u << 20;
};

// Switches the machine on again with `config` (reset: with the default).
void configure(const Config& config);
void reset();
const Config& config();

constexpr std::uint32_t kRealMemory = 1u << 20;
constexpr std::uint32_t kBiosData = 0x400;
constexpr std::uint32_t kVideoWindow = 0xA0000;
constexpr std::uint32_t kWindowSize = 0x10000;

// Real-mode memory below the video window (0 .. 9FFFFh) and the BIOS area above it.
std::uint8_t* real_memory();
// The chain-4 window at A0000h: plain memory drawn by pointer, with the checker's fence behind
// its last byte (an access past it is reported, never lands elsewhere).
std::uint8_t* video_window();

// Unchained video memory. While the sequencer's chain-4 bit is off (Mode X), the adapter's four
// 64 KB planes are reached only through these, as the processor reaches them through the window:
// a read loads the four latches and answers by the read mode (0: the plane of the read map
// select; 1: the colour compare); a write goes through the write mode, set/reset, rotation, the
// function, the bit mask and the map mask. A 32-bit access is the four bytes from `offset`.
// An offset past the window, or an access while the adapter is chained, is reported and
// touches nothing (a read answers 0).
bool planar();
std::uint8_t vram_read(std::uint32_t offset);
void vram_write(std::uint32_t offset, std::uint8_t value);
std::uint32_t vram_read32(std::uint32_t offset);
void vram_write32(std::uint32_t offset, std::uint32_t value);
// Bulk writes for drawing: `rows` runs of `count` bytes, run r from offset + r * pitch, each
// exactly as that many vram_write calls in order. The range is checked once per call; while the
// controller stores plainly (write mode 0 without rotation, set/reset, function or bit mask) the
// bytes go straight into the planes of the map mask, otherwise (and for a run that leaves the
// window, or while chained) they take the byte path with its checks and reports.
struct Runs {
  std::uint32_t offset = 0;
  std::uint32_t count = 0;
  std::uint32_t rows = 1;
  std::uint32_t pitch = 0;
};
void vram_fill(const Runs& runs, std::uint8_t value);
// Byte k of run r is source[r * source_pitch + k * stride]: stride 4 takes one plane's pixels
// from a row of linear 8-bit pixels.
void vram_copy(const Runs& runs, const std::uint8_t* source, std::ptrdiff_t stride,
               std::ptrdiff_t source_pitch);
// Linear 8-bit pixels into the unchained layout in one pass: each plane p of the map mask gets
// what vram_copy with stride 4 from source + p gives with the map mask on plane p alone (the
// 4-pixel groups of a row, run r from source + r * source_pitch).
void vram_copy_pixels(const Runs& runs, const std::uint8_t* source, std::ptrdiff_t source_pitch);
// Inspection: byte `offset` of plane `plane`, without touching the latches.
std::uint8_t plane_byte(int plane, std::uint32_t offset);
std::uint8_t graphics(int index);

// Real-mode entry points: a host handler at segment:offset. An interrupt goes through the
// vector table; an interrupt or far call to an address without a handler is refused (false)
// and reported.
using Handler = void (*)(Regs& regs, SRegs& sregs);
void set_handler(std::uint16_t segment, std::uint16_t offset, Handler handler);
bool interrupt(int number, Regs& regs, SRegs& sregs);
bool far_call(std::uint16_t segment, std::uint16_t offset, Regs& regs, SRegs& sregs);

// The port bus. A word or double word is its bytes at the port and the ports after it.
std::uint8_t inb(std::uint16_t port);
std::uint16_t inw(std::uint16_t port);
std::uint32_t ind(std::uint16_t port);
void outb(std::uint16_t port, std::uint8_t value);
void outw(std::uint16_t port, std::uint16_t value);
void outd(std::uint16_t port, std::uint32_t value);

// The processor's interrupt flag (cli / sti).
void set_interrupts(bool enabled);
bool interrupts_enabled();

// What happened, in order: "int10 ax=0013 bx=0000", "outw 3D4 000C", "inb 3DA 08", ... Ports
// are traced only while tracing is on (tests); BIOS calls always. `frame` is the beam's frame
// at the time and `retrace` whether the beam was in vertical retrace.
struct Event {
  std::string text;
  std::uint64_t frame;
  bool retrace;
};
void set_tracing(bool on);
const std::vector<Event>& trace();
std::vector<std::string> trace_text(const std::string& prefix = "");
void clear_trace();
// Calls the emulation lacks (BIOS functions, ports, support-library entries not built): one
// line each. Tests fail on any.
const std::vector<std::string>& unsupported();
void report_unsupported(const std::string& what);

// The SuperVGA card: the VESA BIOS functions (int 10h, AH = 4Fh) over video memory of its own,
// shown through a linear frame buffer at kLinearBase (when the card has one) and through the
// A0000h window moved over it in banks. Installed on top of the VGA; configure() removes it.
// The quirk switches make the BIOS answer as some faulty BIOSes do (tests only).
struct Card {
  int version = 0x200;  // BCD: 0x200 VBE 2.0, 0x102 VBE 1.2
  bool linear = true;   // a hardware linear frame buffer (mode attribute bit 7)
  std::uint32_t memory_kb = 4096;
  std::string oem = "VZ SuperVGA";
  bool vendor = true;                // the 2.0 vendor, product and revision strings (else null)
  bool pm_table = true;              // function 4F0Ah answers (2.0 only)
  unsigned granularity_kb = 64;      // window granularity
  bool dual_windows = false;         // window A read-only, B write-only (both at A0000h)
  bool packed16 = false;             // 15/16-bit modes reported as packed pixel without masks
  bool rsvd1_16 = false;             // 16-bit modes report a reserved mask size of 1
  bool zero_pages = false;           // NumberOfImagePages 0 in every mode
  bool duplicate_640x480x8 = false;  // that mode listed twice (second number 0x1FF)
  bool unterminated = false;         // the OEM string and the mode list never end
  bool pages_past_memory = false;    // every mode claims more image pages than video memory holds
  bool short_lines = false;          // bytes per line below the bytes of a row's pixels
  int pm_form = 0;                   // table: 0 bodies ending in C3h; 1 FBADFBADh marker + length;
                                     // 2 window body without any C3h before the table's end
  bool pm_ports = false;             // the table lists ports (and, with pm_memory, a memory area)
  bool pm_memory = false;
};
void install_card(const Card& card);
bool have_card();
const Card& card();
constexpr std::uint32_t kLinearBase = 0xE0000000u;
constexpr std::uint32_t kMmioBase = 0xCF000u;  // the memory area the table lists
// The card's video memory (fenced: an access past its end is reported).
std::uint8_t* linear_memory();
std::uint32_t linear_size();
// The current VESA mode (0: none) and whether it was set for linear access.
int vesa_mode();
int dac_width();                // 6 or 8
std::uint32_t display_start();  // byte offset of the picture's first pixel
std::uint32_t bytes_per_line();
int window_position(int window);  // in granularity units
// The bytes of the protected-mode table's window-control routine up to its return (what a
// bank routine built from the table must hold).
std::vector<std::uint8_t> window_body();
// A call of protected-mode code copied out of the BIOS's table: the emulated processor knows the
// table's three routines by their bytes and runs the BIOS function each one performs (4F05h,
// 4F07h, 4F09h with `data` as ES:EDI); other bytes are refused (false) and reported.
bool call_protected(const void* code, Regs& regs, const void* data);
// The resident "Extended VESA VBE" layer: answers VBE 2.0 over a banked card from its code at
// `seg`:0 and its data in that block, passing every other call to `old_int10`; the installer
// points int 10h at it. Gone with configure(); active while int 10h points at it.
void install_resident_layer(std::uint16_t seg, std::uint32_t old_int10);
bool resident_layer_active();
// The support library's virtual linear buffer reaches video memory itself: the bank window stops
// being a view of it until it is given back.
void set_direct_access(bool on);

// Inspection of the adapter.
struct Rgb6 {
  std::uint8_t r, g, b;
};
Rgb6 dac(int index);
std::uint8_t crtc(int index);
std::uint8_t sequencer(int index);
std::uint8_t attribute(int index);
std::uint8_t misc_output();
std::uint16_t crt_start();
int video_mode();  // the BIOS mode (BIOS data area 49h)
int text_rows();   // rows of the text screen in the current character height
std::uint16_t cursor_shape();
std::uint64_t frames();  // frames the simulated beam has finished
void set_cmos(int index, std::uint8_t value);

// The picture the adapter shows, as 0x00RRGGBB. In a VESA mode its width and height, from the
// display start, each row the bytes per line after the last, at 8 bits through the DAC and at
// 15, 16, 24 and 32 bits from the pixels' own fields. Else through the DAC: 320x200 in mode 13h from the
// CRTC start; unchained, 320 wide from the planes, one row per (maximum scan line + 1, doubled
// by the double-scan bit) of the vertical display end's lines, each row the CRTC offset's bytes
// after the last; 640x400 in a text mode, the characters drawn with the 8x8 glyphs.
std::vector<std::uint32_t> scan_out(int* width, int* height);

// Presentation: the window the picture is shown in (null: none, nothing is presented). The
// picture is presented at the emulated refresh on message-pump passes and at once after a DAC
// or start-address change; `presents` counts pictures.
void set_screen_window(::win32::HWND hwnd);
::win32::HWND screen_window();
void refresh();
std::uint64_t presents();

}  // namespace vz::platform::pc
