// Packed-pixel memory drivers for 8, 15/16, 24 and 32 bits per pixel: the driver frame and the
// drawing routines of the deeper depths.
#pragma once

#include "dov/dov.h"

// Declares the driver records, start-up entry points and drawing routines of packed-pixel memory
// surfaces, one set per depth. From 8 bits up, a record leads to its initDriver, which settles the
// pixel format, attaches the shared driver state, fills the mode information and common slots, and
// lets initInternal complete the context. Only then is a surface allocated, unless the caller
// supplied one. Routines with a DOVDC argument work on that context; the pixel, span, line and
// fill routines take only geometry, so colour and write mode have to be in the current context
// before they are called.
extern const driverRecord_t PACKED1_driver;
extern const driverRecord_t PACKED4_driver;
// A namespace-scope const has internal linkage in C++ unless it was declared extern first. The
// file that defines these records therefore has to include this header, or other files could not
// link to them.
extern const driverRecord_t PACKED8_driver;
extern const driverRecord_t PACKED16_driver;
extern const driverRecord_t PACKED24_driver;
extern const driverRecord_t PACKED32_driver;

// ---------------------------------------------------------------------------------------------
// Frame.

int PACKED1_initDriver(DOVDC* dc, int driverId, int modeId, void* hwnd, int virtualX, int virtualY,
                       int numBuffers);
// For this depth PACKED_bytesPerLine rounds twice: pixels up to whole bytes, then bytes up to a
// multiple of 4. With xRes 640 (641 pixels) that is 642 / 2 = 321 bytes, stored as a pitch of 324.
int PACKED4_initDriver(DOVDC* dc, int driverId, int modeId, void* hwnd, int virtualX, int virtualY,
                       int numBuffers);
// Uses only dc; the other arguments are ignored. Bits per pixel, xRes and yRes must already be in
// dc->mi, and any pixel format in dc is recomputed. Returns 1 on success and 0 on failure; when
// the surface can't be allocated, __DOV_result is grNoMem, the reference on the shared state has
// been given back and dc->v is null. xRes is the last column, not the width: 639 gives (639 + 4) &
// ~3 = 640 bytes per line, 640 gives 644.
int PACKED8_initDriver(DOVDC* dc, int driverId, int modeId, void* hwnd, int virtualX, int virtualY,
                       int numBuffers);
// Serves two depths: 15 bits per pixel must match the 555 positions and allows colours to 32767,
// anything else must match 565 and allows 65535. The format test comes before the shared state is
// attached, so a grInvalidPF return has nothing to release. Only field positions are compared, not
// their widths. A 15-bit surface is requested as 16 bits per pixel without masks, while 565 has to
// pass explicit masks.
int PACKED16_initDriver(DOVDC* dc, int driverId, int modeId, void* hwnd, int virtualX, int virtualY,
                        int numBuffers);
// Accepts the RGB24 and BGR24 positions and otherwise returns 0 with grInvalidPF, before any state
// is attached. Red at bit 16 is the plain layout and needs no masks; with red at bit 0 the surface
// is requested with bit-field masks, the red one being 0xFF. Rows are padded: xRes 640 gives 641 *
// 3 = 1923 bytes, rounded up to 1924.
int PACKED24_initDriver(DOVDC* dc, int driverId, int modeId, void* hwnd, int virtualX, int virtualY,
                        int numBuffers);
// Accepts four layouts by their red, green and blue positions; the reserved byte's position is not
// part of that test. It matters later, since the surface goes without masks only when red is at
// bit 16 and the reserved byte at bit 24. Pixels are 4 bytes, so the pitch needs no padding: xRes
// 639 gives 640 * 4 = 2560.
int PACKED32_initDriver(DOVDC* dc, int driverId, int modeId, void* hwnd, int virtualX, int virtualY,
                        int numBuffers);
// Runs after the mode information, the common slots, the 8-bit colour handlers and v->destroy are
// set, so it can replace them. When the driver allocates the surface itself, the pitch and the
// memory come afterwards, so nothing here may depend on them. It returns nothing and so can't
// report a failure to finishInit.
void PACKED8_initInternal(DOVDC* dc);
// Order matters when slots are filled: PACKED_softwareShapes_ and PACKED_softwareImages_ overwrite
// theirs without looking at what is there. A depth's own divot, stretch, translation or search
// routine stays in place only if it is assigned after those calls.
void PACKED16_initInternal(DOVDC* dc);
// The format test has already passed here, so just two layouts can occur, and red's position is
// enough to tell them apart.
void PACKED24_initInternal(DOVDC* dc);
void PACKED32_initInternal(DOVDC* dc);
// Writes the current context __DOV_dc, not one passed in. Index 0x12 becomes 0x12121212 in
// intColor, and 0x1FF is cut to 0xFF before it is repeated, while a.color keeps the value exactly
// as given. With colorMode 1 both fields hold the full RGB value.
void PACKED8_setColor(color_t color);
// Follows the same conversion as PACKED8_setColor. The colour mode is read at the time of the
// call, so after a change of mode both colours have to be set again before intColor and
// intBackColor have the matching form.
void PACKED8_setBackColor(color_t color);
// `pal` must hold 256 entries whatever `num` is, because the whole table is copied first; entry
// `index` of it is the first one stored. Outside full screen the desktop adjustment works on that
// copy, so the caller's palette is unchanged. A range that runs past the end is shortened: index
// 250 with num 20 stores 6 entries. A bad index or a num of 0 or less stores nothing. The colour
// table is set for blit type 0, or for type 1 when the context has a window; waitVRT is ignored.
void PACKED8_realizePalette(DOVDC* dc, palette_t* pal, int num, int index, int waitVRT);

// Puts DRV_missing into the slots whose routines (regions, the hardware blitter's copies) this
// build lacks, so that a call
// stops the program instead of drawing nothing.
void PACKED_missingRoutines_(DOVDC* dc);
// Installs the software rasteriser's ellipse fills, arcs, pie slices, fat-pen ellipses and
// polygons, which every packed depth uses.
void PACKED_softwareShapes_(DOVDC* dc);

// The cursor as two mono images over the whole screen: the AND mask in replace mode with colour
// 0, then the XOR mask in `color` with exclusive-or; the context's clip, mode and colour are put
// back. `putMono` draws a mono image on that context.
void PACKED_putMouseImage_(DOVDC* dc, int x, int y, int byteWidth, int height,
                           const uint8_t* andMask, const uint8_t* xorMask, color_t color,
                           DOV_putMonoImage_t putMono);

// Installs the software rasteriser's image routines that reach the surface only through the
// pixel and scan-line slots: image reads, divots, stretches, translation, blits, colour keys,
// text, stippled lines and the colour searches.
void PACKED_softwareImages_(DOVDC* dc);

// Pitch of a packed surface: the row's bytes rounded up to a multiple of 4.
int PACKED_bytesPerLine(int bitsPerPixel, int xRes);

// ---------------------------------------------------------------------------------------------
// 1 and 4-bit routines: pixels from the most significant end of each byte.

color_t PACKED1_getPixel(int x, int y);
void PACKED1_putPixel(int x, int y);
color_t PACKED4_getPixel(int x, int y);
void PACKED4_putPixel(int x, int y);
void PACKED1_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op);
void PACKED1_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX, int op);
void PACKED4_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op);
void PACKED4_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX, int op);
// The 1-bit span: the colour's bit under the write mode, then the pen pattern's set bits.
void PACKED1_scanLine(int y, int x1, int x2);

// ---------------------------------------------------------------------------------------------
// 8-bit routines. Spans, rectangles and trapezoids have one routine per rendering group; the
// dithering ones take the current colour as RGB (red in bits 16-23) and store halftone indices.

color_t PACKED8_getPixel(int x, int y);
void PACKED8_putPixel(int x, int y);
// Expects a colour that was set while colorMode was 1. One set in another mode is an index
// repeated in each byte, so index 0x40 would be read as the grey with red, green and blue all
// 0x40.
void PACKED8_ditherPixel(int x, int y);
void PACKED8_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op);
void PACKED8_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX, int op);
// Since the four bytes of intColor are equal, a word store gives the right index at any byte
// offset, and the leftover pixels at either end can use any byte of it.
void PACKED8_solidScanLine(int y, int x1, int x2);
void PACKED8_ropSolidScanLine(int y, int x1, int x2);
void PACKED8_pattScanLine(int y, int x1, int x2);
void PACKED8_colorPattScanLine(int y, int x1, int x2);
void PACKED8_ditherScanLine(int y, int x1, int x2);
void PACKED8_solidFillRect(int left, int top, int right, int bottom);
void PACKED8_solidDrawScanList(int y, int count, const int16_t* scans);
// Takes no arguments, so the trapezoid's edges and extent have to be in shared state before the
// call.
void PACKED8_solidTrap();
void PACKED8_ditherTrap();
void PACKED8_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void PACKED8_ditherLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void PACKED8_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void PACKED8_ellipse(int left, int top, int A, int B, int clip);
// A routine passed as putMono to PACKED_putMouseImage_ has to read colour, write mode and clip
// from its `dc` argument, because those are the fields changed between the two masks; the current
// context copy is not updated.
void PACKED8_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height, const uint8_t* image);
// PACKED_putMouseImage_ stores its colour straight into dc->intColor, without the four-fold
// repetition done by PACKED8_setColor. Its temporary clip has exclusive right and bottom edges:
// xRes 639 and yRes 479 give {0, 0, 640, 480}.
void PACKED8_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                           const uint8_t* andMask, const uint8_t* xorMask, color_t color);
void PACKED8_getImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                      int op, void* buffer, int bufferPitch);
// PACKED_softwareImages_ does not fill the putImage slot, so installing the shared image routines
// alone leaves that slot as it was.
void PACKED8_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                      int op, const void* source, int sourceBytesPerLine);
int32_t PACKED8_divotSize(DOVDC* dc, int left, int top, int right, int bottom);
// No buffer size is passed, so the caller has to provide at least what the matching divotSize
// returns for the same rectangle.
void PACKED8_getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot);
// No rectangle is passed, so the position and size have to come from what getDivot stored in the
// buffer.
void PACKED8_putDivot(DOVDC* dc, const void* divot);
void PACKED8_srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, int op, color_t transparent);
void PACKED8_dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, int op, color_t transparent);
void PACKED8_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                               color_t transparent);
void PACKED8_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                               color_t transparent);
void PACKED8_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source);
void PACKED8_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                             const uint32_t* repeats);
void PACKED8_stretchScan(uint8_t* dst, const uint8_t* src, int count, const uint32_t* repeats);
void PACKED8_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                           int dstLeft, int dstTop, const palette_t* pal, int idPal);
void PACKED8_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                           int dstLeft, int dstTop, const palette_t* pal, int idPal);
// From a 24-bit source (bytes blue, green, red), every destination pixel dithered on its own.
void PACKED8_stretchBlt1x2_24(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                              int dstLeft, int dstTop);
// There is no palette argument, unlike in the 8-bit-source versions, because the source pixels are
// already colours.
void PACKED8_stretchBlt2x2_24(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                              int dstLeft, int dstTop);
void PACKED8_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                        int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy, const palette_t* pal,
                        int idPal);
void PACKED8_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                            int dstTop, int op, const void* surface, int bytesPerLine,
                            int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf);
int PACKED8_scanRightForColor(int x, int y, color_t color);
int PACKED8_scanLeftForColor(int x, int y, color_t color);
int PACKED8_scanRightWhileColor(int x, int y, color_t color);
int PACKED8_scanLeftWhileColor(int x, int y, color_t color);

// ---------------------------------------------------------------------------------------------
// 15/16-bit routines. Routines without a context argument draw on the current context copy.

color_t PACKED16_getPixel(int x, int y);
void PACKED16_putPixel(int x, int y);
void PACKED16_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op);
void PACKED16_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX,
                          int op);
void PACKED16_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void PACKED16_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void PACKED16_scanLine(int y, int x1, int x2);
void PACKED16_fillRect(int left, int top, int right, int bottom);
// The scan values are signed 16-bit, so coordinates above 32767 can't be expressed in the list.
void PACKED16_drawScanList(int y, int count, const int16_t* scans);
void PACKED16_trap();
void PACKED16_ellipse(int left, int top, int A, int B, int clip);
void PACKED16_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                           const uint8_t* image);
void PACKED16_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                            const uint8_t* andMask, const uint8_t* xorMask, color_t color);
void PACKED16_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                       int op, const void* source, int sourceBytesPerLine);
int32_t PACKED16_divotSize(DOVDC* dc, int left, int top, int right, int bottom);
void PACKED16_getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot);
void PACKED16_putDivot(DOVDC* dc, const void* divot);
void PACKED16_srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int op, color_t transparent);
void PACKED16_dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int op, color_t transparent);
void PACKED16_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent);
void PACKED16_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent);
void PACKED16_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source);
// `count` is in source pixels; the destination width is the sum of the first `count` repeats.
void PACKED16_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                              const uint32_t* repeats);
void PACKED16_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal);
void PACKED16_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal);
void PACKED16_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                         const palette_t* pal, int idPal);
// Stretch-scan workers: source pixel i stored repeats[i] times from dst on.
void PACKED16_stretchScan(uint16_t* dst, const uint16_t* src, int count, const uint32_t* repeats);
// With repeats {2, 0, 3}, the first source pixel is stored twice, the second is dropped and the
// third is stored three times, so dst needs room for 5 pixels. The source advances by 3 bytes per
// pixel and the destination by 2. The variant must match the surface: red starts at bit 10 in 555
// but at bit 11 in 565.
void PACKED15_stretchScan24(uint16_t* dst, const uint8_t* src, int count, const uint32_t* repeats);
void PACKED16_stretchScan24(uint16_t* dst, const uint8_t* src, int count, const uint32_t* repeats);
void PACKED16_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int op, const void* surface, int bytesPerLine,
                             int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf);
int PACKED16_scanRightForColor(int x, int y, color_t color);
int PACKED16_scanLeftForColor(int x, int y, color_t color);
int PACKED16_scanRightWhileColor(int x, int y, color_t color);
int PACKED16_scanLeftWhileColor(int x, int y, color_t color);

// ---------------------------------------------------------------------------------------------
// 24-bit routines (3-byte pixels, red at bit 16 or at bit 0).

color_t PACKED24_getPixel(int x, int y);
void PACKED24_putPixel(int x, int y);
void PACKED24_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op);
void PACKED24_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX,
                          int op);
void PACKED24_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void PACKED24_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void PACKED24_scanLine(int y, int x1, int x2);
void PACKED24_fillRect(int left, int top, int right, int bottom);
void PACKED24_drawScanList(int y, int count, const int16_t* scans);
void PACKED24_trap();
void PACKED24_ellipse(int left, int top, int A, int B, int clip);
void PACKED24_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                           const uint8_t* image);
void PACKED24_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                            const uint8_t* andMask, const uint8_t* xorMask, color_t color);
int32_t PACKED24_divotSize(DOVDC* dc, int left, int top, int right, int bottom);
void PACKED24_getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot);
void PACKED24_putDivot(DOVDC* dc, const void* divot);
void PACKED24_srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int op, color_t transparent);
void PACKED24_dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int op, color_t transparent);
void PACKED24_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent);
void PACKED24_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent);
void PACKED24_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source);
void PACKED24_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                              const uint32_t* repeats);
void PACKED24_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal);
void PACKED24_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal);
void PACKED24_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                         const palette_t* pal, int idPal);
// This depth declares no colour searches of its own; PACKED_softwareImages_ supplies emulated ones
// for those four slots.
void PACKED24_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int op, const void* surface, int bytesPerLine,
                             int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf);

// ---------------------------------------------------------------------------------------------
// 32-bit routines (ARGB, ABGR, RGBA and BGRA words).

color_t PACKED32_getPixel(int x, int y);
void PACKED32_putPixel(int x, int y);
void PACKED32_getScanLine(DOVDC* dc, int y, int x1, int x2, void* buffer, int bufferX, int op);
void PACKED32_putScanLine(DOVDC* dc, int y, int x1, int x2, const void* buffer, int bufferX,
                          int op);
void PACKED32_line(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void PACKED32_stippleLine(fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2);
void PACKED32_scanLine(int y, int x1, int x2);
void PACKED32_fillRect(int left, int top, int right, int bottom);
void PACKED32_drawScanList(int y, int count, const int16_t* scans);
void PACKED32_trap();
void PACKED32_ellipse(int left, int top, int A, int B, int clip);
void PACKED32_putMonoImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                           const uint8_t* image);
void PACKED32_putMouseImage(DOVDC* dc, int x, int y, int byteWidth, int height,
                            const uint8_t* andMask, const uint8_t* xorMask, color_t color);
int32_t PACKED32_divotSize(DOVDC* dc, int left, int top, int right, int bottom);
void PACKED32_getDivot(DOVDC* dc, int left, int top, int right, int bottom, void* divot);
void PACKED32_putDivot(DOVDC* dc, const void* divot);
void PACKED32_srcTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int op, color_t transparent);
void PACKED32_dstTransBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                          int dstLeft, int dstTop, int op, color_t transparent);
void PACKED32_putSrcTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent);
void PACKED32_putDstTransparent(DOVDC* dc, int y, int x1, int x2, const void* source,
                                color_t transparent);
// Needs no repeats table, unlike the general stretch below, because each pixel is widened by the
// same factor.
void PACKED32_stretchScanLine2x(DOVDC* dc, int y, int x, int count, const void* source);
void PACKED32_stretchScanLine(DOVDC* dc, int y, int x, int count, const void* source,
                              const uint32_t* repeats);
void PACKED32_stretchBlt1x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal);
void PACKED32_stretchBlt2x2(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                            int dstLeft, int dstTop, const palette_t* pal, int idPal);
void PACKED32_stretchBlt(DOVDC* dst, DOVDC* src, int left, int top, int right, int bottom,
                         int dstLeft, int dstTop, fix32_t zoomx, fix32_t zoomy,
                         const palette_t* pal, int idPal);
void PACKED32_translateImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft,
                             int dstTop, int op, const void* surface, int bytesPerLine,
                             int bitsPerPixel, const palette_t* pal, const pixel_format_t* pf);
void PACKED32_putImage(DOVDC* dc, int left, int top, int right, int bottom, int dstLeft, int dstTop,
                       int op, const void* source, int sourceBytesPerLine);
int PACKED32_scanRightForColor(int x, int y, color_t color);
int PACKED32_scanLeftForColor(int x, int y, color_t color);
int PACKED32_scanRightWhileColor(int x, int y, color_t color);
int PACKED32_scanLeftWhileColor(int x, int y, color_t color);

// 24-bit (bytes blue, green, red) to 16-bit pixels.
inline uint16_t PACKED_bgrTo555(const uint8_t* p) {
  // Keeps the top five bits of each channel and drops the rest without rounding, so channel values
  // 0 to 7 become 0. Each mask removes the low bits that the shift carries into the field below,
  // and bit 15 stays clear. Bytes FF 80 40 give 0x1F | 0x200 | 0x2000 = 0x221F.
  return static_cast<uint16_t>((p[0] >> 3) | ((p[1] << 2) & 0x3E0) | ((p[2] << 7) & 0x7C00));
}
inline uint16_t PACKED_bgrTo565(const uint8_t* p) {
  // Green keeps six bits here, so green and red are shifted one place further than in the 555
  // version and red reaches bit 15. The same bytes FF 80 40 give 0x1F | 0x400 | 0x4000 = 0x441F.
  return static_cast<uint16_t>((p[0] >> 3) | ((p[1] << 3) & 0x7E0) | ((p[2] << 8) & 0xF800));
}
