/*
 * Each service hands its arguments to a function pointer that entry() obtains from
 * DOV_fsDirectEntry on every call, so nothing is cached here. Services written with DOV_FORWARD_
 * have entry() load the library first, while the two bank switches and the display start pass
 * false and rely on an earlier load. XV_exit is built on the same forwarders and works from the
 * vectors and block held in XV_state, which a reset hook clears.
 */
#include "dov/dovwin/pmode.h"

#include "dov/dovwin/libraries.h"
#include "dov/internal.h"

XV_state_t XV_state{};

namespace {

// A fresh value zeroes all four fields, so XV_exit does nothing until a driver is recorded again.
void resetXV() { XV_state = XV_state_t{}; }

// The object below is constructed during static initialisation, which registers the hook without
// any start-up code having to name this module.
struct XVResetHook {
  XVResetHook() { DOV_addResetHook_(resetXV); }
} xvResetHook;

// The entry `which`, loading the library first when `load`.
template <class F>
F entry(enum DOV_fsDirectEntry which, bool load = true) {
  if (load) LoadFsDirect();
  auto f = DOV_fsDirectEntry<F>(which);
  // The test has to come before the return, because callers invoke the result at once without
  // checking it.
  if (!f) DOV_fatalError("Cannot load FSDIRxxF.DLL!");
  return f;
}

// The function type comes from fsdir::name and the table slot from DOV_fs_ joined with entryName.
// They are separate arguments because the two can differ: PM_getRMvect is paired with
// DOV_fs__PM_getRMvect.
#define DOV_FORWARD_(name, entryName, ...) \
  entry<decltype(&fsdir::name)>(DOV_fs_##entryName)(__VA_ARGS__)

}  // namespace

uint8_t PM_getByte(unsigned sel, unsigned off) {
  return DOV_FORWARD_(PM_getByte, PM_getByte, sel, off);
}
uint16_t PM_getWord(unsigned sel, unsigned off) {
  return DOV_FORWARD_(PM_getWord, PM_getWord, sel, off);
}
uint32_t PM_getLong(unsigned sel, unsigned off) {
  return DOV_FORWARD_(PM_getLong, PM_getLong, sel, off);
}
void PM_setByte(unsigned sel, unsigned off, uint8_t value) {
  DOV_FORWARD_(PM_setByte, PM_setByte, sel, off, value);
}
void PM_setWord(unsigned sel, unsigned off, uint16_t value) {
  DOV_FORWARD_(PM_setWord, PM_setWord, sel, off, value);
}
void PM_setLong(unsigned sel, unsigned off, uint32_t value) {
  DOV_FORWARD_(PM_setLong, PM_setLong, sel, off, value);
}
void PM_memcpynf(void* dst, unsigned sel, unsigned off, unsigned count) {
  DOV_FORWARD_(PM_memcpynf, PM_memcpynf, dst, sel, off, count);
}
void PM_memcpyfn(unsigned sel, unsigned off, const void* src, unsigned count) {
  DOV_FORWARD_(PM_memcpyfn, PM_memcpyfn, sel, off, src, count);
}
unsigned PM_getBIOSSelector() { return DOV_FORWARD_(PM_getBIOSSelector, PM_getBIOSSelector); }
unsigned PM_createSelector(uint32_t base, uint32_t limit) {
  return DOV_FORWARD_(PM_createSelector, PM_createSelector, base, limit);
}
void PM_freeSelector(unsigned sel) { DOV_FORWARD_(PM_freeSelector, PM_freeSelector, sel); }
void* PM_mapPhysicalAddr(uint32_t base, uint32_t limit) {
  return DOV_FORWARD_(PM_mapPhysicalAddr, PM_mapPhysicalAddr, base, limit);
}
void PM_mapRealPointer(unsigned* sel, unsigned* off, unsigned segment, unsigned offset) {
  DOV_FORWARD_(PM_mapRealPointer, PM_mapRealPointer, sel, off, segment, offset);
}
int PM_allocRealSeg(unsigned size, unsigned* sel, unsigned* off, unsigned* rseg, unsigned* roff) {
  return DOV_FORWARD_(PM_allocRealSeg, PM_allocRealSeg, size, sel, off, rseg, roff);
}
void PM_freeRealSeg(unsigned sel, unsigned off) {
  DOV_FORWARD_(PM_freeRealSeg, PM_freeRealSeg, sel, off);
}
void PM_callRealMode(unsigned segment, unsigned offset, RMREGS* regs, RMSREGS* sregs) {
  DOV_FORWARD_(PM_callRealMode, PM_callRealMode, segment, offset, regs, sregs);
}
int PM_int86(int intno, RMREGS* in, RMREGS* out) {
  return DOV_FORWARD_(PM_int86, PM_int86, intno, in, out);
}
int PM_int86x(int intno, RMREGS* in, RMREGS* out, RMSREGS* sregs) {
  return DOV_FORWARD_(PM_int86x, PM_int86x, intno, in, out, sregs);
}
void PM_availableMemory(uint32_t* physical, uint32_t* total) {
  DOV_FORWARD_(PM_availableMemory, PM_availableMemory, physical, total);
}
int VF_available() { return DOV_FORWARD_(VF_available, VF_available); }
void* VF_init(uint32_t base, int bankSize, int codeLen, void* bankFunc) {
  return DOV_FORWARD_(VF_init, VF_init, base, bankSize, codeLen, bankFunc);
}
void VF_exit() { DOV_FORWARD_(VF_exit, VF_exit); }
void __PM_getRMvect(int intno, uint32_t* realisr) {
  DOV_FORWARD_(PM_getRMvect, _PM_getRMvect, intno, realisr);
}
void __PM_setRMvect(int intno, uint32_t realisr) {
  DOV_FORWARD_(PM_setRMvect, _PM_setRMvect, intno, realisr);
}

// Hot paths: the library is loaded by the mode set that comes first.
void PM_setBankA(int bank) {
  entry<decltype(&fsdir::PM_setBankA)>(DOV_fs_PM_setBankA, false)(bank);
}
void PM_setBankAB(int bank) {
  entry<decltype(&fsdir::PM_setBankAB)>(DOV_fs_PM_setBankAB, false)(bank);
}
void PM_setCRTStart(int x, int y, int waitVRT) {
  entry<decltype(&fsdir::PM_setCRTStart)>(DOV_fs_PM_setCRTStart, false)(x, y, waitVRT);
}

void XV_exit() {
  XV_state_t& s = XV_state;
  // oldInt10 alone decides whether a driver is resident; oldInt2F is not tested.
  if (!s.oldInt10) return;
  __PM_setRMvect(0x2F, s.oldInt2F);
  __PM_setRMvect(0x10, s.oldInt10);
  // The block is freed only after both vectors have been put back, since an interrupt arriving in
  // between could otherwise enter released memory.
  PM_freeRealSeg(s.driverSel, s.driverOff);
  // Clearing oldInt10 makes a repeated call return early. driverSel and driverOff keep their old
  // values, but the test at the top stops them from being used again.
  s.oldInt10 = s.oldInt2F = 0;
}
