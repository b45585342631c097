// The accelerator driver loader and its call interface. The driver file "VBEAF.DRV" is data
// (platform/pc/af_file.h): every field and offset is checked before use, and each entry point
// resolves to an entry built into the emulated accelerator, called through a register block.
// The native pointers the drivers use (entries, mapped areas) live beside the image.
//
// Register conventions of the thunks (every one puts the image in EBX): mode sets AX mode, ECX
// in/out bytes per line (written back), EDX/ESI virtual width and height (0 for the plain sets),
// EBP the buffer count, EDI the mode block or CRTC block; SetCursorColor AL/AH/CL; SetClipRect
// ESI at the four arguments; the scan lists as listed below. Any other entry: up to three scalar
// arguments in EAX, ECX, EDX in order, or, with four or more, ESI at all of them as 32-bit
// values in order; a pointer argument in ESI, or in EDI beside such a block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc/accel.h"
#include "platform/pc/af_file.h"

struct AF_devCtx;  // a loaded driver image
using AF_regs = vz::platform::pc::AfRegs;
using AF_entry = vz::platform::pc::AfEntry;
using AF_RMRegs = vz::platform::pc::AfRealModeRegs;
using AF_modeInfo = vz::platform::pc::af::AfModeInfo;
using AF_cursor = vz::platform::pc::AfCursorShape;

// Result codes (AF_status).
enum : int32_t {
  afOK = 0,
  afNotDetected = 1,
  afDriverNotFound = 2,
  afCorruptDriver = 3,
  afLoadMem = 4,
  afOldVersion = 5,
  afMemMapError = 6,
};

AF_devCtx* AF_loadDriver(const char* path);
void AF_unloadDriver(AF_devCtx* driver);
int32_t AF_status();
const char* AF_errorMsg(int32_t code);
int32_t AF_initInternal(AF_devCtx* driver);
int32_t AF_getBankFunc32(AF_devCtx* driver, int32_t* codeLen, void** code);
int32_t AF_getStateBufferSize(AF_devCtx* driver);
void AF_saveHardwareState(AF_devCtx* driver, void* buffer);
void AF_restoreHardwareState(AF_devCtx* driver, void* buffer);
void AF_OEMExt(AF_devCtx* driver, AF_regs* regs);
void AF_SupplementalExt(AF_devCtx* driver, AF_regs* regs);
int32_t AF_PMdetect(AF_devCtx* driver, int32_t* states);
void AF_PMsetState(AF_devCtx* driver, int32_t state);
int32_t AF_PMgetState(AF_devCtx* driver);
int32_t AF_DDCdetect(AF_devCtx* driver, int32_t* time, int32_t* caps);
int32_t AF_DDCreadEDID(AF_devCtx* driver, void* buffer, int32_t block);
int32_t AF_DDCreadVDIF(AF_devCtx* driver, void* buffer, int32_t block);

int32_t __AF_initDriver(AF_devCtx* driver);
int32_t __AF_plugAndPlayInit(AF_devCtx* driver);
void __AF_callFuncASM(AF_regs* regs, AF_entry entry);
// The callbacks the driver gets: BL the interrupt and EDI the block; EDI the block (far call to
// its CS:IP).
void __AF_int86(AF_regs& regs);
void __AF_callRealMode(AF_regs& regs);
int32_t __AF_int86_C(int intno, AF_RMRegs* regs);
void __AF_callRealMode_C(AF_RMRegs* regs);

// The image and what lives beside it.
uint8_t* AF_image(AF_devCtx* driver);
uint32_t AF_field(const AF_devCtx* driver, size_t offset);
bool AF_hasEntry(const AF_devCtx* driver, size_t slot);
void* AF_linearMem(const AF_devCtx* driver);
void* AF_bankedMem(const AF_devCtx* driver);
void* AF_ioMem(const AF_devCtx* driver, int area);
uint32_t AF_selector(const AF_devCtx* driver, int which);

// Thunks.
int32_t AF_getVideoModeInfo(AF_devCtx* d, int32_t mode, AF_modeInfo* info);
int32_t AF_setVideoMode(AF_devCtx* d, int32_t mode, int32_t* bytesPerLine, int32_t numBuffers);
int32_t AF_setVirtualVideoMode(AF_devCtx* d, int32_t mode, int32_t virtualX, int32_t virtualY,
                               int32_t* bytesPerLine, int32_t numBuffers);
int32_t AF_setVideoModeExt(AF_devCtx* d, int32_t mode, int32_t* bytesPerLine, int32_t numBuffers,
                           void* crtc);
int32_t AF_setVirtualVideoModeExt(AF_devCtx* d, int32_t mode, int32_t virtualX, int32_t virtualY,
                                  int32_t* bytesPerLine, int32_t numBuffers, void* crtc);
void AF_restoreTextMode(AF_devCtx* d);
void AF_setBank(AF_devCtx* d, int32_t bank);
void AF_waitTillIdle(AF_devCtx* d);
void AF_enableDirectAccess(AF_devCtx* d);
void AF_disableDirectAccess(AF_devCtx* d);
void AF_setDisplayStart(AF_devCtx* d, int32_t x, int32_t y, int32_t waitVRT);
void AF_setActiveBuffer(AF_devCtx* d, int32_t index);
void AF_setVisibleBuffer(AF_devCtx* d, int32_t index, int32_t waitVRT);
void AF_setPaletteData(AF_devCtx* d, const void* pal, int32_t num, int32_t index, int32_t waitVRT);
void AF_setGammaCorrectData(AF_devCtx* d, const void* pal, int32_t num, int32_t index);
void AF_setCursor(AF_devCtx* d, const AF_cursor* cursor);
void AF_setCursorPos(AF_devCtx* d, int32_t x, int32_t y);
void AF_setCursorColor(AF_devCtx* d, uint8_t red, uint8_t green, uint8_t blue);
void AF_showCursor(AF_devCtx* d, int32_t visible);
void AF_setMix(AF_devCtx* d, int32_t foreMix, int32_t backMix);
void AF_set8x8MonoPattern(AF_devCtx* d, const uint8_t* pattern);
void AF_set8x8ColorPattern(AF_devCtx* d, int32_t index, const uint32_t* pattern);
void AF_set8x8ColorPatternExt(AF_devCtx* d, int32_t index, const uint32_t* pattern);
void AF_use8x8ColorPatternExt(AF_devCtx* d, int32_t index);
void AF_setLineStipple(AF_devCtx* d, uint16_t stipple);
void AF_setLineStippleCount(AF_devCtx* d, uint32_t count);
void AF_setClipRect(AF_devCtx* d, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
void AF_drawScan(AF_devCtx* d, int32_t color, int32_t y, int32_t x1, int32_t x2);
void AF_drawPattScan(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t y, int32_t x1,
                     int32_t x2);
void AF_drawColorPattScan(AF_devCtx* d, int32_t y, int32_t x1, int32_t x2);
// EDX color, EAX y, ECX length, ESI scans.
void AF_drawScanList(AF_devCtx* d, int32_t color, int32_t y, int32_t length, const int16_t* scans);
// EDX color, EDI backColor, EAX y, ECX length, ESI scans.
void AF_drawPattScanList(AF_devCtx* d, int32_t color, int32_t backColor, int32_t y, int32_t length,
                         const int16_t* scans);
// EAX y, ECX length, ESI scans.
void AF_drawColorPattScanList(AF_devCtx* d, int32_t y, int32_t length, const int16_t* scans);
void AF_drawRect(AF_devCtx* d, int32_t color, int32_t left, int32_t top, int32_t width,
                 int32_t height);
void AF_drawPattRect(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t left, int32_t top,
                     int32_t width, int32_t height);
void AF_drawColorPattRect(AF_devCtx* d, int32_t left, int32_t top, int32_t width, int32_t height);
void AF_drawLine(AF_devCtx* d, int32_t color, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void AF_drawStippleLine(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2);
void AF_drawTrap(AF_devCtx* d, int32_t color, const void* trap);
void AF_drawTri(AF_devCtx* d, int32_t color, const void* vertices, int32_t xOffset,
                int32_t yOffset);
void AF_drawQuad(AF_devCtx* d, int32_t color, const void* vertices, int32_t xOffset,
                 int32_t yOffset);
void AF_putMonoImage(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t x, int32_t y,
                     int32_t byteWidth, int32_t height, const uint8_t* image);
void AF_putMonoImageExt(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t x, int32_t y,
                        int32_t byteWidth, int32_t srcX, int32_t srcY, int32_t width,
                        int32_t height, const uint8_t* image);
void AF_putMonoImageLin(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t x, int32_t y,
                        int32_t byteWidth, int32_t srcX, int32_t srcY, int32_t width,
                        int32_t height, int32_t imageOfs);
void AF_putMonoImageBM(AF_devCtx* d, int32_t foreColor, int32_t backColor, int32_t x, int32_t y,
                       int32_t byteWidth, int32_t srcX, int32_t srcY, int32_t width, int32_t height,
                       const uint8_t* image);
void AF_bitBlt(AF_devCtx* d, int32_t left, int32_t top, int32_t width, int32_t height,
               int32_t dstLeft, int32_t dstTop, int32_t op);
void AF_bitBltLin(AF_devCtx* d, int32_t srcOfs, int32_t dstLeft, int32_t dstTop, int32_t width,
                  int32_t height, int32_t op);
void AF_bitBltLinExt(AF_devCtx* d, int32_t srcOfs, int32_t srcLeft, int32_t srcTop, int32_t width,
                     int32_t height, int32_t dstLeft, int32_t dstTop, int32_t op);
void AF_bitBltBM(AF_devCtx* d, const void* srcAddr, int32_t srcPitch, int32_t srcLeft,
                 int32_t srcTop, int32_t width, int32_t height, int32_t dstLeft, int32_t dstTop,
                 int32_t op);
void AF_srcTransBlt(AF_devCtx* d, int32_t left, int32_t top, int32_t width, int32_t height,
                    int32_t dstLeft, int32_t dstTop, int32_t op, uint32_t transparent);
void AF_dstTransBlt(AF_devCtx* d, int32_t left, int32_t top, int32_t width, int32_t height,
                    int32_t dstLeft, int32_t dstTop, int32_t op, uint32_t transparent);
void AF_srcTransBltLin(AF_devCtx* d, int32_t srcOfs, int32_t dstLeft, int32_t dstTop, int32_t width,
                       int32_t height, int32_t op, uint32_t transparent);
void AF_dstTransBltLin(AF_devCtx* d, int32_t srcOfs, int32_t dstLeft, int32_t dstTop, int32_t width,
                       int32_t height, int32_t op, uint32_t transparent);
void AF_srcTransBltLinExt(AF_devCtx* d, int32_t srcOfs, int32_t srcLeft, int32_t srcTop,
                          int32_t width, int32_t height, int32_t dstLeft, int32_t dstTop,
                          int32_t op, uint32_t transparent);
void AF_dstTransBltLinExt(AF_devCtx* d, int32_t srcOfs, int32_t srcLeft, int32_t srcTop,
                          int32_t width, int32_t height, int32_t dstLeft, int32_t dstTop,
                          int32_t op, uint32_t transparent);
void AF_srcTransBltBM(AF_devCtx* d, const void* srcAddr, int32_t srcPitch, int32_t srcLeft,
                      int32_t srcTop, int32_t width, int32_t height, int32_t dstLeft,
                      int32_t dstTop, int32_t op, uint32_t transparent);
void AF_dstTransBltBM(AF_devCtx* d, const void* srcAddr, int32_t srcPitch, int32_t srcLeft,
                      int32_t srcTop, int32_t width, int32_t height, int32_t dstLeft,
                      int32_t dstTop, int32_t op, uint32_t transparent);
void AF_stretchBlt(AF_devCtx* d, int32_t srcLeft, int32_t srcTop, int32_t srcWidth,
                   int32_t srcHeight, int32_t dstLeft, int32_t dstTop, int32_t dstWidth,
                   int32_t dstHeight, int32_t flags, int32_t op);
void AF_stretchBltLin(AF_devCtx* d, int32_t srcOfs, int32_t srcLeft, int32_t srcTop,
                      int32_t srcWidth, int32_t srcHeight, int32_t dstLeft, int32_t dstTop,
                      int32_t dstWidth, int32_t dstHeight, int32_t flags, int32_t op);
void AF_stretchBltBM(AF_devCtx* d, const void* srcAddr, int32_t srcPitch, int32_t srcLeft,
                     int32_t srcTop, int32_t srcWidth, int32_t srcHeight, int32_t dstLeft,
                     int32_t dstTop, int32_t dstWidth, int32_t dstHeight, int32_t flags,
                     int32_t op);
void AF_setVideoInput(AF_devCtx* d, int32_t width, int32_t height, int32_t format);
void* AF_setVideoOutput(AF_devCtx* d, int32_t left, int32_t top, int32_t width, int32_t height);
void AF_startVideoFrame(AF_devCtx* d);
void AF_endVideoFrame(AF_devCtx* d);

// Points a loaded driver's slot at another entry (tests: an entry that records what it gets).
void AF_setEntry_(AF_devCtx* driver, size_t slot, AF_entry entry);
// Forgets the kept mappings and selectors (the library's reset runs it).
void AF_resetLoader_();
