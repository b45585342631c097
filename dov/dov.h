// The graphics library's programming interface: start-up, device contexts and the current
// context, attributes and rendering vectors, pixel formats, viewports and clipping; lines, text
// and fonts in their own headers, included here.
#pragma once

#include "dov/blit.h"
#include "dov/block.h"
#include "dov/bmp.h"
#include "dov/dc.h"
#include "dov/driver.h"
#include "dov/ellipse.h"
#include "dov/font.h"
#include "dov/line.h"
#include "dov/memory.h"
#include "dov/palette.h"
#include "dov/state.h"
#include "dov/text.h"
#include "dov/types.h"

// ---------------------------------------------------------------------------------------------
// Start-up, shutdown and services.

bool DOV_initCommon_(const char* path);
bool DOV_initWindowed(const char* path);
// Driver and mode go in through non-const pointers, so the caller needs two variables of its own
// and must expect their values to differ after the call.
bool DOV_init(int* driver, int* mode, const char* path);
void DOV_exit();
// Being noreturn, it lets a caller end an error branch with this call and no return value. The
// compiler may drop whatever follows the call, so clean-up has to come before it.
[[noreturn]] void DOV_fatalError(const char* msg);
void DOV_setBufSize(int32_t size);
void DOV_setAppInstance(void* hInstance);
// Window and instance handles are plain void pointers here, which keeps the Windows headers out of
// this interface. The price is that the compiler accepts any pointer, so a mixed-up handle goes
// unnoticed.
void DOV_setMainWindow(void* hwnd);
void DOV_registerFullScreenWindow(void* hwnd);
// The procedure is passed as an untyped pointer, so a wrong signature or calling convention still
// compiles. Check it by hand when changing either side.
void DOV_registerEventProc(void* proc);
// This is a bare function pointer without a user-data argument. A capturing lambda does not
// convert to it, and anything the callback needs beyond the context and flags must live in static
// state.
void DOV_setSuspendAppCallback(int (*callback)(DOVDC* dc, int flags));
void* DOV_getFullScreenWindow();
void* DOV_getWinDC(DOVDC* dc);
void DOV_setACCELDriver(void* driver);
// Subtract two readings as unsigned 32-bit values to measure elapsed ticks. If the count wraps
// between them the difference still holds: 0x00000005 minus 0xFFFFFFFB gives 10.
uint32_t DOV_getTicks();
uint32_t DOV_getTickResolution();
void DOV_delay(uint32_t ms);
void DOV_setPaletteSnowLevel(DOVDC* dc, int level);
int DOV_getPaletteSnowLevel(DOVDC* dc);
bool DOV_changeDisplayMode(int mode);

// ---------------------------------------------------------------------------------------------
// Device contexts.

DOVDC* DOV_createDisplayDC(int numBuffers);
DOVDC* DOV_createScrollingDC(int virtualX, int virtualY, int numBuffers);
DOVDC* DOV_createOffscreenDC_();
DOVDC* DOV_createLinearOffscreenDC();
DOVDC* DOV_createWindowedDC(void* hwnd);
DOVDC* DOV_createMemoryDC(int xSize, int ySize, int bitsPerPixel, const pixel_format_t* pf);
// The row pitch is an argument of its own because width and depth do not settle it when rows are
// padded: 101 pixels at 24 bits take 303 bytes, or 304 once rounded up to a multiple of four.
DOVDC* DOV_createCustomDC(int xSize, int ySize, int bitsPerPixel, const pixel_format_t* pf,
                          int bytesPerLine, void* surface);
// The cursor code keeps the raw pointer given to MS_setDisplayDC_ and follows it on later mouse
// moves. A display context must therefore be detached there, with null or another context, before
// it is destroyed.
int DOV_destroyDC(DOVDC* dc);
DOVDC* DOV_makeCurrentDC(DOVDC* dc);
bool DOV_isCurrentDC(const DOVDC* dc);
void DOV_updateCurrentDC_(DOVDC* dc);
void DOV_makeSubDC(DOVDC* dc, int left, int top, int right, int bottom);
bool DOV_isDisplayDC(const DOVDC* dc);
bool DOV_isWindowedDC(const DOVDC* dc);
bool DOV_isMemoryDC(const DOVDC* dc);
bool DOV_isOpenGLDC(const DOVDC* dc);
uint32_t DOV_surfaceAccessType(const DOVDC* dc);
uint32_t DOV_getHardwareFlags(const DOVDC* dc);
int DOV_getOriginOffset_(const DOVDC* dc);
int DOV_getBankOffset_(const DOVDC* dc);
void DOV_setShadeTable(color_t* table);
bool DOV_zShareZBuffer(DOVDC* dc, DOVDC* dcShared, int zbits);
bool DOV_initDC_(DOVDC* dc, const driverRecord_t* record, void* hwnd, int virtualX, int virtualY,
                 int numBuffers);
// The record of the windowed driver (set by the windowed-context code).
void DOV_setWindowedDriver_(const driverRecord_t* record);

// ---------------------------------------------------------------------------------------------
// Attributes and rendering vectors.

extern const pixel_format_t __DOV_pixelFormats[DOV_numPixelFormats];
extern const pattern_t __DOV_empty_pat;
extern const pattern_t __DOV_gray_pat;
extern const pattern_t __DOV_solid_pat;

int DOV_getBitsPerPixel(const DOVDC* dc);
color_t DOV_maxColor(const DOVDC* dc);
// Pages count from zero. The cursor code takes the number of pages to be mi.maxPage + 1, so a
// maximum of 2 means three pages.
int DOV_maxPage(const DOVDC* dc);
color_t DOV_getColor();
color_t DOV_getBackColor();
void DOV_setColor(color_t color);
void DOV_setBackColor(color_t color);
color_t DOV_defaultColor();
void DOV_setAspectRatio(int ratio);
int DOV_getAspectRatio();
void DOV_setColorMapMode(int mode);
int DOV_getColorMapMode();
void DOV_setMarkerSize(int size);
int DOV_getMarkerSize();
void DOV_setMarkerStyle(int style);
int DOV_getMarkerStyle();
void DOV_setMarkerColor(color_t color);
color_t DOV_getMarkerColor();
void DOV_setBorderColors(color_t bright, color_t dark);
void DOV_getBorderColors(color_t* bright, color_t* dark);
void DOV_setWriteMode(int mode);
int DOV_getWriteMode();
void DOV_setPenStyle(int style);
int DOV_getPenStyle();
void DOV_setLineStipple(uint32_t stipple);
uint32_t DOV_getLineStipple();
void DOV_setLineStippleCount(uint32_t count);
uint32_t DOV_getLineStippleCount();
void DOV_setLineStyle(int style);
int DOV_getLineStyle();
void DOV_setPolygonType(int type);
int DOV_getPolygonType();
void DOV_setPenSize(int height, int width);
void DOV_getPenSize(int* height, int* width);
void DOV_setPenBitmapPattern(const pattern_t* pat);
void DOV_getPenBitmapPattern(pattern_t* pat);
void DOV_setPenPixmapPattern(const pixpattern_t* pat);
void DOV_getPenPixmapPattern(pixpattern_t* pat);
void DOV_setTextJustify(int horiz, int vert);
void DOV_getTextJustify(int* horiz, int* vert);
void DOV_setTextDirection(int direction);
int DOV_getTextDirection();
void DOV_setTextSize(int numerx, int denomx, int numery, int denomy);
void DOV_getTextSize(int* numerx, int* denomx, int* numery, int* denomy);
void DOV_setSpaceExtra(int extra);
int DOV_getSpaceExtra();
font_t* DOV_getFont();
void DOV_setTextSettings(const text_settings_t* settings);
void DOV_getTextSettings(text_settings_t* settings);
bool DOV_useFont(font_t* font);
int DOV_getDriver(const DOVDC* dc);
int DOV_getMode(const DOVDC* dc);
int DOV_getActivePage(const DOVDC* dc);
int DOV_getVisualPage(const DOVDC* dc);
int DOV_haveWidePalette(const DOVDC* dc);
// The active page is the one drawn to, which need not be the one on view. Code that switches it
// for a moment has to put the old value back, as the software cursor does around its own drawing.
void DOV_setActivePage(DOVDC* dc, int page);
// A software cursor lives in the pixels of one page, so a page change needs two calls around it:
// MS_preChangeVisualPage_ with the new page before the switch, and MS_postChangeVisualPage_ with
// the old page after it.
void DOV_setVisualPage(DOVDC* dc, int page, int waitVRT);
// Cursor positions on the page include the display start, so they go stale when it moves.
// MS_displayStartChanged_ recomputes them and must run after the new start is stored in the
// context.
void DOV_setDisplayStart(DOVDC* dc, int x, int y, int waitFlag);
void DOV_getDisplayStart(const DOVDC* dc, int* x, int* y);
void DOV_vSync(DOVDC* dc);
// Unlike DOV_singleBuffer this returns a result, so test it before relying on DOV_swapBuffers.
bool DOV_doubleBuffer(DOVDC* dc);
void DOV_singleBuffer(DOVDC* dc);
void DOV_swapBuffers(DOVDC* dc, int waitVRT);
void DOV_getAttributes(attributes_t* attr);
// The argument is const, so one block filled by DOV_getAttributes can be restored several times.
// The caller provides its storage.
void DOV_restoreAttributes(const attributes_t* attr);
void DOV_defaultAttributes(DOVDC* dc);
void DOV_getPixelFormat(const DOVDC* dc, pixel_format_t* pf);
int DOV_checkIdentityPalette(int flag);
const pattern_t* DOV_getEmptyPat_();
const pattern_t* DOV_getGrayPat_();
const pattern_t* DOV_getSolidPat_();

// Forwarding entry points: the slot of the same name of the current context.
void DOV_beginDirectAccess();
// Ends the access begun by DOV_beginDirectAccess on the current context, so the current context
// must not change between the two. Code that works on a particular context calls that context's
// own slots instead, as the cursor code does.
void DOV_endDirectAccess();
void DOV_beginDrawing();
void DOV_endDrawing();
void DOV_scanLine(int y, int x1, int x2);
void DOV_getArcCoords(arcCoords_t* coords);
int DOV_scanRightForColor(int x, int y, color_t color);
int DOV_scanLeftForColor(int x, int y, color_t color);
int DOV_scanRightWhileColor(int x, int y, color_t color);
int DOV_scanLeftWhileColor(int x, int y, color_t color);
void DOV_beginShadedDrawing();
void DOV_endShadedDrawing();
void DOV_beginZDrawing();
void DOV_endZDrawing();
void DOV_beginZShadedDrawing();
void DOV_endZShadedDrawing();
// Unlike the bracket calls around it, this one names its context and returns a value.
int DOV_zBegin(DOVDC* dc, int zbits);
void DOV_beginPixel();
void DOV_endPixel();

// Default attribute handlers that drivers install.
void DRV_setColor(color_t color);
void DRV_setBackColor(color_t color);
void DRV_setWriteMode(int mode);
void DRV_setPenStyle(int style);
void DRV_setPenBitmapPattern(const pattern_t* pat);
void DRV_setPenPixmapPattern(const pixpattern_t* pat);
void DRV_setLineStipple(uint32_t stipple);
void DRV_setLineStippleCount(uint32_t count);
// This handler is handed its context, while the other handlers in this group have no context
// parameter. Keep that difference when writing a driver's replacement, since the slot types depend
// on it.
void DRV_setClipRect(DOVDC* dc, int left, int top, int right, int bottom);
// Installs all of the handlers above (colours, clip rectangle, write mode, pens and stipples).
void DRV_useDefaultAttributeSlots(DOVDC* dc);
palette_t* DRV_getDefaultPalette(DOVDC* dc);
void* DRV_getWinDC(DOVDC* dc);
void* PACKED_getWinDC(DOVDC* dc);
// Copies a rectangle of a context onto itself through the scratch buffer, in bands (top to
// bottom when topDown is nonzero, else bottom to top).
void DRV_copyImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                   int topDown, int bytesPerLine, DOV_getImage_t getImage, DOV_putImage_t putImage);

// Vector-group fillers.
void DOV_setCommonVectors_(DOVDC* dc);
// Makes `dc` the blank record that is current while no context is: no surface, attribute and
// bracket slots that do nothing, drawing slots that stop the program.
void DOV_setNoContext_(DOVDC* dc);
// The group is passed by pointer instead of through a context, so the caller chooses which one is
// filled. Filling a stored group does not alter the current one: __DOV_setRenderingVectors has to
// copy it across before drawing uses the new functions.
void DOV_setRVecs_(rvecs_t* group);
void DOV_setZVecs_(zvecs_t* group);
void DOV_setLineVecs_(DOVDC* dc, DOV_line_t f);
void DOV_setScanLineVecs_(DOVDC* dc, DOV_scanLine_t f);
void DOV_setFillRectVecs_(DOVDC* dc, DOV_fillRect_t f);
void DOV_setDrawScanListVecs_(DOVDC* dc, DOV_drawScanList_t f);
void DOV_setTrapVecs_(DOVDC* dc, DOV_trap_t f);
void DOV_setDrawRegionVecs_(DOVDC* dc, DOV_drawRegion_t f);
void DOV_setEllipseVecs_(DOVDC* dc, DOV_ellipse_t f);
void DOV_setEllipseArcVecs_(DOVDC* dc, DOV_ellipseArc_t f);
void DOV_setFillEllipseVecs_(DOVDC* dc, DOV_fillEllipse_t f);
void DOV_setFillEllipseArcVecs_(DOVDC* dc, DOV_fillEllipseArc_t f);
// Copies the stored group that the current attributes select into the current group.
void __DOV_setRenderingVectors();

// Pixel formats.
void DOV_computePF_(DOVDC* dc);
// The format is explicit here and in DOV_unpackColor, so colours can be converted for a layout
// other than the current context's. The RGB variants below take no format.
color_t DOV_packColor(const pixel_format_t* pf, int R, int G, int B);
void DOV_unpackColor(const pixel_format_t* pf, color_t color, uint8_t* R, uint8_t* G, uint8_t* B);
color_t DOV_packColorRGB(int R, int G, int B);
void DOV_unpackColorRGB(color_t color, uint8_t* R, uint8_t* G, uint8_t* B);
// The result is a byte pointer whatever the depth, so code that handles wider pixels must cast it
// and step by the pixel size.
uint8_t* DOV_computePixelAddr(const DOVDC* dc, int x, int y);

// ---------------------------------------------------------------------------------------------
// Viewports, clipping and region queries.

void DOV_setViewport(int left, int top, int right, int bottom);
// Calls in this section mostly come in pairs: the DC form works on the context it is given, and
// the plain form has no context argument and follows the current one. Code that must not depend on
// which context is current should use the DC form.
void DOV_setViewportDC(DOVDC* dc, int left, int top, int right, int bottom);
void DOV_setRelViewport(int left, int top, int right, int bottom);
void DOV_setRelViewportDC(DOVDC* dc, int left, int top, int right, int bottom);
void DOV_setViewportOrg(int x, int y);
void DOV_setViewportOrgDC(DOVDC* dc, int x, int y);
void DOV_getViewportOrg(point_t* p);
void DOV_getViewportOrgDC(const DOVDC* dc, point_t* p);
void DOV_getViewport(rect_t* r);
void DOV_getViewportDC(const DOVDC* dc, rect_t* r);
// The point is converted in place, so keep a copy if the global position is still needed. The same
// holds for the opposite conversion below.
void DOV_globalToLocal(point_t* p);
void DOV_globalToLocalDC(const DOVDC* dc, point_t* p);
void DOV_localToGlobal(point_t* p);
void DOV_localToGlobalDC(const DOVDC* dc, point_t* p);
int DOV_sizex(const DOVDC* dc);
int DOV_sizey(const DOVDC* dc);
int DOV_maxx();
int DOV_maxy();
// The largest valid coordinate is one less than the size: a width of 640 ends at x = 639. Add one
// when building a rectangle whose right edge is exclusive, as the cursor code does with mi.xRes.
int DOV_maxxDC(const DOVDC* dc);
int DOV_maxyDC(const DOVDC* dc);
void DOV_clearDevice();
void DOV_clearViewport();
void DOV_setClipRect(int left, int top, int right, int bottom);
void DOV_setClipRectDC(DOVDC* dc, int left, int top, int right, int bottom);
void DOV_getClipRect(rect_t* r);
void DOV_getClipRectDC(const DOVDC* dc, rect_t* r);
void DOV_setClipMode(int mode);
void DOV_setClipModeDC(DOVDC* dc, int mode);
int DOV_getClipMode();
int DOV_getClipModeDC(const DOVDC* dc);
int DOV_ptInRegionCoord(int x, int y, const region_t* region);
// The callback receives only a rectangle, with no user-data pointer, so totals or other results
// have to be gathered in static variables. Nested traversals that share such variables would
// overwrite each other's results.
void DOV_traverseRegion(const region_t* region, void (*callback)(const rect_t* r));
