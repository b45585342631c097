/*
 * Prepares a display context for drawing straight into display memory: window-system, palette and
 * attribute slots go in first, then the pixel format is computed, and the packed-pixel set-up of
 * the matching depth runs last.
 */
#include "dov/drivers/svga/linear.h"

#include "dov/dovwin/fullscreen_gdi.h"
#include "dov/drivers/display.h"
#include "dov/drivers/packed/packed.h"

palette_t* SVGA_getDefaultPalette(DOVDC*) { return __VGA8_defPal; }

namespace {

void commonInternal(DOVDC* dc) {
  dc->getWinDC = FULLSCREEN_getWinDC;
  dc->getDefaultPalette = SVGA_getDefaultPalette;
  DRV_useDefaultAttributeSlots(dc);
}

}  // namespace

void LINEAR8_initInternal(DOVDC* dc) {
  commonInternal(dc);
  // The 8-bit routines store the colour four pixels at a time: it must be kept replicated.
  dc->setColor = PACKED8_setColor;
  dc->setBackColor = PACKED8_setBackColor;
  dc->v->snowLevel = 256;
  DOV_computePF_(dc);
  PACKED8_initInternal(dc);
}

// Also serves the 15-bit modes, which share a driver with the 16-bit ones.
void LINEAR16_initInternal(DOVDC* dc) {
  commonInternal(dc);
  DOV_computePF_(dc);
  PACKED16_initInternal(dc);
}

void LINEAR24_initInternal(DOVDC* dc) {
  commonInternal(dc);
  DOV_computePF_(dc);
  PACKED24_initInternal(dc);
}

void LINEAR32_initInternal(DOVDC* dc) {
  commonInternal(dc);
  DOV_computePF_(dc);
  PACKED32_initInternal(dc);
}
