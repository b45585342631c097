// Our full-screen support library "FSDIR32.DLL": exclusive full screen over the desktop for the
// display drivers that program the emulated VGA, the suspend and return notifications, and the
// protected-mode services (selectors with limits, real-mode memory and interrupts, physical
// mapping) over the emulated PC. Programs load it at run time by its exported names; the
// declarations here give each entry's type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/win32/types.h"
#include "platform/win32/user.h"

namespace fsdir {

using RMREGS = vz::platform::pc::Regs;
using RMSREGS = vz::platform::pc::SRegs;
using HWND = ::win32::HWND;

// Full screen.
HWND FD_startFullScreen(HWND hwndMain, int xRes, int yRes);
void FD_changeResolution(int xRes, int yRes);
void FD_restoreGDI();
void FD_setSuspendAppCallback(int (*proc)(int flags));
int FD_isSafeMode();
void FD_registerEventProc(::win32::WNDPROC proc);
void FD_registerFullScreenWindow(HWND hwnd);
void FD_setAppInstance(::win32::HINSTANCE instance);
// Events, timer and the library's own suspend: nobody calls them; they answer 0.
int FD_nothing();
// The mouse over the full-screen window: its motion, in mode pixels kept inside the mode, goes
// to the callback (none: null); setting the position moves the window system's pointer too and
// tells the callback.
void FD_setMouseCallback(void (*proc)(int x, int y));
void FD_setMousePos(int x, int y);
void FD_getMousePos(int* x, int* y);

// Protected-mode services. A selector reaches physical memory below 1 MB up to its limit; an
// access past the limit is refused (0), reported on stderr with the selector and offset, and
// writes nothing.
std::uint8_t PM_getByte(unsigned sel, unsigned off);
std::uint16_t PM_getWord(unsigned sel, unsigned off);
std::uint32_t PM_getLong(unsigned sel, unsigned off);
void PM_setByte(unsigned sel, unsigned off, std::uint8_t value);
void PM_setWord(unsigned sel, unsigned off, std::uint16_t value);
void PM_setLong(unsigned sel, unsigned off, std::uint32_t value);
void PM_memcpynf(void* dst, unsigned sel, unsigned off, unsigned count);
void PM_memcpyfn(unsigned sel, unsigned off, const void* src, unsigned count);
unsigned PM_getBIOSSelector();
unsigned PM_createSelector(std::uint32_t base, std::uint32_t limit);
void PM_freeSelector(unsigned sel);
// The A0000h window (limit at most FFFFh) or real memory below it; null for anything else.
void* PM_mapPhysicalAddr(std::uint32_t base, std::uint32_t limit);
void PM_mapRealPointer(unsigned* sel, unsigned* off, unsigned segment, unsigned offset);
int PM_allocRealSeg(unsigned size, unsigned* sel, unsigned* off, unsigned* rseg, unsigned* roff);
void PM_freeRealSeg(unsigned sel, unsigned off);
void PM_callRealMode(unsigned segment, unsigned offset, RMREGS* regs, RMSREGS* sregs);
int PM_int86(int intno, RMREGS* in, RMREGS* out);
int PM_int86x(int intno, RMREGS* in, RMREGS* out, RMSREGS* sregs);
void PM_availableMemory(std::uint32_t* physical, std::uint32_t* total);
void PM_getRMvect(int intno, std::uint32_t* realisr);
void PM_setRMvect(int intno, std::uint32_t realisr);
// The virtual linear buffer over a SuperVGA card's bank window: VF_init checks the bank routine
// it is given (built from the card's protected-mode table; kept, never run) and answers a view of
// all video memory; null for any other window or routine. The bank and display-start entries
// call the card's VESA functions 4F05h (positions in granularity units) and 4F07h.
int VF_available();
void* VF_init(std::uint32_t base, int bankSize, int codeLen, void* bankFunc);
void VF_exit();
void PM_setBankA(int bank);
void PM_setBankAB(int bank);
void PM_setCRTStart(int x, int y, int waitVRT);
void PM_saveDS();

}  // namespace fsdir

namespace vz::platform::fsdir {

// Installs "FSDIR32.DLL" in the window layer's system directory.
void install_module();

// The card profile named by VZ_PC_DISPLAY ("vga", "svga", "svga-banked", "accel": the "svga"
// card with the accelerator; empty: none). With a profile the window
// layer poses as the 95 family, the emulated PC is switched on and the module is installed;
// an unknown name is reported on stderr and ignored. Answers whether a profile is in use.
bool install_for_profile();
std::string profile();
std::vector<std::string> profile_names();

// Forgets windows, callbacks, selectors and real-mode blocks (tests).
void reset();

// What tests tell it: the FD_isSafeMode answer (off by default), and the user switching away
// from the full-screen window and back (the suspend callback with 1 and 2; its answer, or 1
// without a callback).
void set_safe_mode(bool on);
int switch_away();
int switch_back();

// What tests look at.
::win32::HWND full_screen_window();
bool own_window();  // the full-screen window is the library's own
int live_selectors();
int live_real_blocks();
// Accesses refused by the services, one line each.
const std::vector<std::string>& refused();
// The virtual linear buffer: on, and the bank routine VF_init was given.
bool vflat_on();
const std::vector<std::uint8_t>& vflat_code();
// The data set the program reads: a profile's drive C: is a folder in it ("accel": "pc", where
// the accelerator driver file lies). The program sets it before the library starts.
void set_data_directory(const std::string& dir);
// The folder drive C: stands for under `profile` (empty: the profile has no drive).
std::string drive_root_of(const std::string& profile);
// The card a profile installs ("svga": VBE 2.0 with a linear buffer; "svga-banked": VBE 1.2).
vz::platform::pc::Card card_of(const std::string& profile);

}  // namespace vz::platform::fsdir
