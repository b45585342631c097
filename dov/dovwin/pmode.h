// The protected-mode services of the full-screen support library as the drivers call them:
// each forwarder makes sure the library is loaded and calls its entry of the same name. The
// bank and display-start entries, used on hot paths, skip the load. A forwarder that finds no
// entry (the NT family loads nothing) stops with "Cannot load FSDIRxxF.DLL!" instead of calling
// nothing. Also XV_exit, which releases a resident VBE driver at shutdown.
#pragma once

#include <cstdint>

#include "platform/fsdir/fsdir.h"

using RMREGS = fsdir::RMREGS;
using RMSREGS = fsdir::RMSREGS;

uint8_t PM_getByte(unsigned sel, unsigned off);
uint16_t PM_getWord(unsigned sel, unsigned off);
uint32_t PM_getLong(unsigned sel, unsigned off);
void PM_setByte(unsigned sel, unsigned off, uint8_t value);
void PM_setWord(unsigned sel, unsigned off, uint16_t value);
void PM_setLong(unsigned sel, unsigned off, uint32_t value);
void PM_memcpynf(void* dst, unsigned sel, unsigned off, unsigned count);
void PM_memcpyfn(unsigned sel, unsigned off, const void* src, unsigned count);
unsigned PM_getBIOSSelector();
unsigned PM_createSelector(uint32_t base, uint32_t limit);
void PM_freeSelector(unsigned sel);
void* PM_mapPhysicalAddr(uint32_t base, uint32_t limit);
void PM_mapRealPointer(unsigned* sel, unsigned* off, unsigned segment, unsigned offset);
int PM_allocRealSeg(unsigned size, unsigned* sel, unsigned* off, unsigned* rseg, unsigned* roff);
void PM_freeRealSeg(unsigned sel, unsigned off);
void PM_callRealMode(unsigned segment, unsigned offset, RMREGS* regs, RMSREGS* sregs);
int PM_int86(int intno, RMREGS* in, RMREGS* out);
int PM_int86x(int intno, RMREGS* in, RMREGS* out, RMSREGS* sregs);
void PM_availableMemory(uint32_t* physical, uint32_t* total);
int VF_available();
void* VF_init(uint32_t base, int bankSize, int codeLen, void* bankFunc);
void VF_exit();
void __PM_getRMvect(int intno, uint32_t* realisr);
void __PM_setRMvect(int intno, uint32_t realisr);
void PM_setBankA(int bank);
void PM_setBankAB(int bank);
void PM_setCRTStart(int x, int y, int waitVRT);

// A resident VBE driver: the real-mode vectors it replaced and its real-mode block (all 0 when
// none is installed). Reset with the library.
struct XV_state_t {
  uint32_t oldInt10, oldInt2F;
  unsigned driverSel, driverOff;
};
extern XV_state_t XV_state;

// Gives interrupts 2Fh and 10h back their vectors and frees the driver's block, when a
// resident driver is installed; otherwise nothing.
void XV_exit();
