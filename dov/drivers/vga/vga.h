// The standard VGA that every hardware display driver shares (mode set and the way back to the
// text screen through the video BIOS, pages and the CRT start address, the DAC palette, the
// retrace wait), the VGA port routines, and the 320x200 256-colour driver "VGA8.DRV".
#pragma once

#include <cstdint>

#include "dov/dov.h"

extern driverRecord_t VGA8_driver;
extern gmode_t VGA8_modes[1];

// Driver entries.
int VGA8_detect(int row, int forceDriver, int* driver, int* mode, modeEntry_t* availableModes);
int VGA8_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                    int numBuffers);
palette_t* VGA8_getDefaultPalette(DOVDC* dc);
int VGA8_restoreGraphMode(DOVDC* dc);
void VGA8_restoreTextMode(DOVDC* dc);

// Standard VGA support.
int VGA_detect(int* driver);
void VGA_useMode(modeEntry_t* availableModes, int modeNumber, int row, gmode_t* mi);
// A routine that keeps or brings back display memory around a mode set (the SuperVGA drivers
// pass theirs; the VGA drivers none).
using VGA_saveMemory_t = void (*)(int vesaMode);
using VGA_restoreMemory_t = void (*)();
// A negative biosMode only leaves the text screen (the mode byte already 10h when saveMemory
// runs): the caller sets the mode through its own hardware.
int VGA_setMode(DOVDC* dc, int biosMode, int vesaMode, int16_t* oldMode, int32_t* textLines,
                VGA_saveMemory_t saveMemory);
void VGA_restoreMode(int oldMode, int textLines, VGA_restoreMemory_t restoreMemory);
void VGA_setActivePage(DOVDC* dc, int page);
void VGA_setVisualPage(DOVDC* dc, int page, int waitVRT);
void VGA_setCRTStart(int offset, int ignored, int waitVRT);
void VGA_vSync(DOVDC* dc);
void VGA_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT);
// `pal` holds {blue, green, red, reserved} entries already in the DAC's component width. With
// waitVRT at most `maxProg` entries are written per vertical retrace (0: all in one).
void VGA_blastPalette(const palette_t* pal, int num, int index, int maxProg, int waitVRT);
// What a display context of the VGA drivers gives back: its window-system device, z-buffer and
// its reference on the driver module `row`'s shared state.
void VGA_destroyDC(DOVDC* dc, int row);
// The frame's common steps of a display context: the shared state of driver module `row` (false:
// no memory, result -10), its words, the device type and the mode-set and destroy routines.
bool VGA_attachDC(DOVDC* dc, int row, int driverId, int modeId, void* p4,
                  void (*restoreTextMode)(DOVDC*), int (*restoreGraphMode)(DOVDC*),
                  void (*destroy)(DOVDC*));

// Port routines (16-bit port numbers).
uint8_t XV_inp(int port);
uint16_t XV_inpw(int port);
uint32_t XV_inpd(int port);
void XV_outp(int port, int value);
void XV_outpw(int port, int value);
void XV_outpd(int port, uint32_t value);
// Indexed registers: the index at `port`, the data at port + 1 (the attribute controller's
// flip-flop is reset first by reading 3DAh).
uint8_t XV_rdinx(int port, int index);
void XV_wrinx(int port, int index, int value);
void XV_modinx(int port, int index, int mask, int value);
void XV_setinx(int port, int index, int bits);
void XV_clrinx(int port, int index, int bits);
uint8_t XV_readCMOS(int index);
void XV_enable();
void XV_disable();
