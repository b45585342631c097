// SuperVGA support over the VESA BIOS and the linear display drivers "LINEAR8.DRV" ...
// "LINEAR32.DRV": the BIOS's modes matched to the library's mode numbers, set with the card's
// linear frame buffer or the support library's virtual one over the bank window, virtual
// screens, pages, the display start, the palette, the retrace, and video memory kept across the
// way back to the text screen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "dov/dov.h"
#include "dov/drivers/svga/vesavbe.h"

extern driverRecord_t LINEAR8_driver;
extern driverRecord_t LINEAR16_driver;
extern driverRecord_t LINEAR24_driver;
extern driverRecord_t LINEAR32_driver;
extern gmode_t LINEAR8_modes[15];
extern gmode_t LINEAR15_modes[15];
extern gmode_t LINEAR16_modes[15];
extern gmode_t LINEAR24_modes[15];
extern gmode_t LINEAR32_modes[15];

inline constexpr int SVGA_LINEAR_FLAG = 0x4000;   // the hardware linear frame buffer
inline constexpr int SVGA_VIRTUAL_FLAG = 0x0800;  // served through the virtual linear buffer

// One row of the detected mode list.
struct SVGA_modeRow {
  int32_t mode, xRes, yRes;
  uint8_t bits;
};
inline constexpr int SVGA_MAX_MODES = 128;

struct SVGA_state_t {
  int16_t detected;  // -1 until the first detection
  int32_t version, memoryKB;
  char oem[40];
  SVGA_modeRow modeList[SVGA_MAX_MODES + 1];
  int32_t useVFlat;
  int32_t isNonVGA;
  int32_t dualBanks;
  DOVDC* dispDC;
  int32_t virtualX, virtualY;
  std::string saveName;  // the file video memory is kept in while graphics show
  std::string saveDir;   // the private directory that holds it
  int32_t saveMode;
};
extern SVGA_state_t SVGA_state;

int SVGA_detect(int* driver);
int findMode(gmode_t* mi, VBE_modeInfo* info, int linear);
void SVGA_useMode(modeEntry_t* availableModes, int mode, int row, gmode_t* mi);
void SVGALIN_useMode(modeEntry_t* availableModes, int mode, int row, gmode_t* mi, int allowVirtual);
int SVGA_setMode(DOVDC* dc, int biosMode, int vesaMode, int16_t* oldMode, int32_t* textLines,
                 int virtualX, int virtualY);
void SVGA_restoreTextMode(DOVDC* dc);
int SVGA_restoreGraphMode(DOVDC* dc);
void SVGA_setActivePage(DOVDC* dc, int page);
void SVGALIN_setActivePage(DOVDC* dc, int page);
void SVGA_setVisualPage(DOVDC* dc, int page, int waitVRT);
void SVGA_setDisplayStart(DOVDC* dc, int x, int y, int waitVRT);
void SVGA_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT);
void SVGA_vSync(DOVDC* dc);
int SVGA_set8BitPalette();
void SVGA_setVirtualValues(int bytesPerLine, int width, int height);
void SVGA_saveVideoMemory(int vesaMode);
void SVGA_restoreVideoMemory();

// The video-memory save of the SuperVGA and accelerated drivers: one file in a directory of its
// own under TEMP, TMP or the system's temporary folder, readable by us only. Writing makes them
// and runs `write` (nothing is kept when it fails); reading sets the mode with `setMode`, runs
// `read` and removes both. They are removed as well when the library resets and at exit.
void SVGA_writeSaveFile_(const std::function<bool(std::FILE*)>& write);
void SVGA_readSaveFile_(const std::function<bool()>& setMode,
                        const std::function<bool(std::FILE*)>& read);
void SVGA_removeSaveFile_();

int LINEAR8_detect(int row, int forceDriver, int* driver, int* mode, modeEntry_t* availableModes);
int LINEAR16_detect(int row, int forceDriver, int* driver, int* mode, modeEntry_t* availableModes);
int LINEAR24_detect(int row, int forceDriver, int* driver, int* mode, modeEntry_t* availableModes);
int LINEAR32_detect(int row, int forceDriver, int* driver, int* mode, modeEntry_t* availableModes);
int LINEAR8_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                       int numBuffers);
int LINEAR16_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                        int numBuffers);
int LINEAR24_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                        int numBuffers);
int LINEAR32_initDriver(DOVDC* dc, int driverId, int modeId, void* p4, int virtualX, int virtualY,
                        int numBuffers);
