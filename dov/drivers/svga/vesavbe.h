// The VESA BIOS Extension as the SuperVGA drivers use it: one call per VBE function through the
// support library's real-mode interrupt, the information blocks copied out of real-mode memory
// (with the fix-ups that make inconsistent answers usable), the VBE 2.0 protected-mode entries
// and the bank-switching routines that move the 64 KB window over video memory.
#pragma once

#include <cstdint>

#include "dov/dovwin/pmode.h"

#pragma pack(push, 1)
// The 512-byte information block of function 4F00h. After VBE_detect the pointer fields hold
// offsets into the library's local string area (VBE_local).
struct VBE_vgaInfo {
  char VESASignature[4];
  uint16_t VESAVersion;
  uint32_t OemStringPtr;
  uint32_t Capabilities;
  uint32_t VideoModePtr;
  uint16_t TotalMemory;
  uint16_t OemSoftwareRev;
  uint32_t OemVendorNamePtr;
  uint32_t OemProductNamePtr;
  uint32_t OemProductRevPtr;
  uint8_t Reserved[222];
  uint8_t OemData[256];
};

// The 256-byte mode block of function 4F01h.
struct VBE_modeInfo {
  uint16_t ModeAttributes;
  uint8_t WinAAttributes, WinBAttributes;
  uint16_t WinGranularity, WinSize, WinASegment, WinBSegment;
  uint32_t WinFuncPtr;
  uint16_t BytesPerScanLine, XResolution, YResolution;
  uint8_t XCharSize, YCharSize, NumberOfPlanes, BitsPerPixel, NumberOfBanks, MemoryModel, BankSize,
      NumberOfImagePages, Res1;
  uint8_t RedMaskSize, RedFieldPosition, GreenMaskSize, GreenFieldPosition, BlueMaskSize,
      BlueFieldPosition, RsvdMaskSize, RsvdFieldPosition, DirectColorModeInfo;
  uint32_t PhysBasePtr, OffScreenMemOffset;
  uint16_t OffScreenMemSize;
  uint16_t LinBytesPerScanLine;
  uint8_t BnkNumberOfImagePages, LinNumberOfImagePages;
  uint8_t LinRedMaskSize, LinRedFieldPosition, LinGreenMaskSize, LinGreenFieldPosition,
      LinBlueMaskSize, LinBlueFieldPosition, LinRsvdMaskSize, LinRsvdFieldPosition;
  uint32_t MaxPixelClock;
  uint8_t Res2[190];
};
#pragma pack(pop)
static_assert(sizeof(VBE_vgaInfo) == 512);
static_assert(sizeof(VBE_modeInfo) == 256);

inline constexpr int vbeMemPK = 4;   // packed pixel
inline constexpr int vbeMemRGB = 6;  // direct colour
inline constexpr int vbeLocalSize = 512;

// Module state, reset with the library.
struct VBE_state_t {
  unsigned bufSel, bufOff, bufRseg, bufRoff;
  int32_t bufLen;  // 0: VBE_init not called
  int32_t version, memoryKB;
  char local[vbeLocalSize];  // OEM strings and the mode list of the last information block
  void* linear[5];           // one mapping per depth: 8, 15, 16, 24, 32
  uint8_t* pmInfo;           // the copied 4F0Ah table
  uint16_t pmLength;
  unsigned mmioSel;
  int32_t bankShift;
  int16_t curBank;  // 8 bits as kept; -1 none
  void (*setBankVec)(int bank);
  void* bankSwitch;  // a 32-bit bank routine (recorded, not run)
  void *setBank20, *setCRT20, *setPal20;
};
extern VBE_state_t VBE_state;

void VBE_init(int rbufLen, unsigned rbufSel, unsigned rbufOff, unsigned rbufSeg, unsigned rbufRoff);
void VBE_initRMBuf();
void VBE_callESDI(RMREGS* regs, void* buffer, int length);
// A string or mode list the information block points at, after detection.
const char* VBE_localString(uint32_t ptr);
const uint16_t* VBE_localModes(uint32_t ptr);

int VBE_detectEXT(VBE_vgaInfo* info, int forExtVBE);
int VBE_detect(VBE_vgaInfo* info);
int VBE_getModeInfo(int mode, VBE_modeInfo* info);
int32_t VBE_getPageSize(const VBE_modeInfo* info);
int VBE_setVideoMode(int mode);
int VBE_getVideoMode();
int VBE_setBank(int window, int bank);
int VBE_getBank(int window);
int VBE_setPixelsPerLine(int pixels, int* bytesPerLine, int* pixelsPerLine, int* maxScanlines);
int VBE_setBytesPerLine(int bytes, int* bytesPerLine, int* pixelsPerLine, int* maxScanlines);
int VBE_getScanlineLength(int* bytesPerLine, int* pixelsPerLine, int* maxScanlines);
int VBE_getMaxScanlineLength(int* bytesPerLine, int* pixelsPerLine);
int VBE_setDisplayStart(int x, int y, int waitVRT);
int VBE_getDisplayStart(int* x, int* y);
int VBE_setDACWidth(int bits);
int VBE_getDACWidth();
// `pal`: `num` entries of {blue, green, red, reserved}.
int VBE_setPalette(int start, int num, const void* pal, int waitVRT);
void* VBE_getLinearPointer(const VBE_modeInfo* info);
void* VBE_getBankedPointer(const VBE_modeInfo* info);
void InitPMCode();
void* VBE_getSetBank();
void* VBE_getSetDisplayStart();
void* VBE_getSetPalette();
void VBE_freePMCode();
// The 32-bit bank routine for the virtual linear buffer: prologue, the table's window body and
// epilogue in a static buffer; 0 when it cannot be built.
int VBE_getBankFunc32(int* codeLen, void** code, int dualBanks, int bankShift);

// Bank routines: `bank` counts 64 KB steps.
void VBE_setBankA(int bank);
void VBE_setBankAB(int bank);
void VBE20_setBankA(int bank);
void VBE20_setBankAB(int bank);
void VBE20_setBankA_ES(int bank);
void VBE20_setBankAB_ES(int bank);
void SVGA_setBank(int bank);
void SVGA_setBankC(int bank);
void SV_setBank(int bank);
void SV_setBankASM(int bank);
void VBE_setCRTStart(int offset, int bitsPerPixel, int bytesPerLine, int waitVRT);
void VBE20_blastPalette(const void* pal, int num, int index, int maxProg, int waitVRT);
// The bank shift for a granularity in KB (64 >> shift == it), or -1 when none exists.
int VBE_shiftFor(int granularityKB);
