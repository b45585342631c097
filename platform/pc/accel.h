// The emulated accelerator on the SuperVGA card: the built-in entries that the driver file's
// entry records name (the file holds no code), with the register conventions of the call
// interface. Every entry takes the register block; EBX is the driver image, but ECX for OemExt
// and SupplementalExt, whose subfunctions take BL and BH.
//
//   InitDriver, PlugAndPlayInit        -> EAX 0 when this hardware is there, else 1
//   GetVideoModeInfo  EAX mode, EDI AfModeInfo*                   -> EAX 0 / -1
//   SetVideoMode      AX mode (bit 13 multi-buffer, 14 linear, 15 keep memory), ECX in/out
//                     bytes per line, EDX/ESI virtual width/height (0: none), EBP buffers,
//                     EDI CRTC block (unused)                      -> EAX 0 / 1
//   RestoreTextMode   (through the program's Int86 callback)
//   SetBank EAX bank; SetDisplayStart EAX x, ECX y, EDX wait; SetActiveBuffer EAX index;
//   SetVisibleBuffer EAX index, ECX wait
//   SetPaletteData, SetGammaCorrectData  ESI entries {blue, green, red, x}, EAX count,
//                     ECX first index, EDX wait
//   WaitTillIdle, EnableDirectAccess, DisableDirectAccess
//   SetCursor ESI AfCursorShape*; SetCursorPos EAX x, ECX y; SetCursorColor AL red, AH green,
//   CL blue; ShowCursor EAX visible
//   OemExt            EAX 0: EAX = 'VZ' and the version (565A0100h); else -1
//   SupplementalExt   AX 4F10h (VBE/PM: BL 0 detect, 1 set state BH, 2 get state into BH) and
//                     4F15h (VBE/DDC: BL 0 detect, 1 EDID block EDX into EDI, 2 VDIF: none);
//                     AX 004Fh on success
//   HardwareState     EAX 2: EAX = state buffer size; 0: save into ESI; 1: restore from ESI
//   The drawing entries (SetMix ... DstTransBltBM): platform/pc/accel_draw.cpp says what each does.
// While the accelerator is busy (a mode set clears video memory; the drawing entries), video
// memory is closed to the process: a touch is caught and reported by the shared checker.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vz::platform::pc {

struct AfRegs {
  std::uintptr_t eax, ebx, ecx, edx, esi, edi, ebp;
};
using AfEntry = void (*)(AfRegs& regs);

#pragma pack(push, 1)
// The real-mode register block the driver hands the program's callbacks (the DPMI layout).
struct AfRealModeRegs {
  std::uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
  std::uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
#pragma pack(pop)

// A hardware cursor: 32 rows of 32-bit masks (bit 31 the leftmost pixel) and the hot spot.
// AND 1 XOR 0 leaves the screen, AND 0 XOR 1 draws the cursor colour, AND 0 XOR 0 black, AND 1
// XOR 1 inverts.
struct AfCursorShape {
  std::uint32_t xorMask[32];
  std::uint32_t andMask[32];
  std::uint8_t hotx, hoty;
};

// The entry of that name (null: the accelerator has no such entry).
AfEntry af_builtin(std::string_view name);

// Handles of the program's callbacks as the image holds them (0: none, an unknown handle calls
// nothing and is reported).
std::uint32_t af_callback_handle(AfEntry callback);
AfEntry af_callback(std::uint32_t handle);

// The accelerator on the installed card (configure() removes it with the card).
void install_accelerator();
bool have_accelerator();
// Hands the accelerator work: busy until WaitTillIdle or EnableDirectAccess.
void accelerator_work();
bool accelerator_busy();

// Inspection.
struct AfCursorState {
  AfCursorShape shape;
  int x, y;
  std::uint8_t red, green, blue;
  bool visible;
};
const AfCursorState& accelerator_cursor();
int accelerator_power_state();
int accelerator_visible_buffer();
std::uint8_t accelerator_gamma(int index, int component);  // component 0 red, 1 green, 2 blue
// The fixed EDID block the accelerator's display answers.
const std::uint8_t* accelerator_edid();
// Drawing requests refused for reaching outside video memory (each also said on stderr).
std::uint64_t accelerator_refused();
// Drawing requests carried out since the accelerator was installed, by entry name.
const std::map<std::string, std::uint64_t>& accelerator_drawn();

}  // namespace vz::platform::pc
