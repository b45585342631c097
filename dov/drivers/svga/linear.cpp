#include "dov/drivers/svga/linear.h"

#include "dov/dovwin/fullscreen_gdi.h"
#include "dov/drivers/display.h"
#include "dov/drivers/packed/packed.h"

palette_t* SVGA_getDefaultPalette(DOVDC*) { return __VGA8_defPal; }

void LINEAR8_initInternal(DOVDC* dc) {
  dc->getWinDC = FULLSCREEN_getWinDC;
  dc->getDefaultPalette = SVGA_getDefaultPalette;
  DRV_useDefaultAttributeSlots(dc);
  // The 8-bit routines store the colour four pixels at a time: it must be kept replicated.
  dc->setColor = PACKED8_setColor;
  dc->setBackColor = PACKED8_setBackColor;
  dc->v->snowLevel = 256;
  DOV_computePF_(dc);
  PACKED8_initInternal(dc);
}
