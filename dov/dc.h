// The device context: public part, internal part and the driver operation slots in their fixed
// order. Slots are plain function pointers; a slot that no driver fills holds DRV_stub.
#pragma once

#include <string_view>
#include <type_traits>

#include "dov/types.h"

// Declared ahead because the slot signatures take DOVDC pointers, and the slot types must exist
// before the record that holds the slots.
struct DOVDC;

// ---------------------------------------------------------------------------------------------
// Operation slots, as X(return type, name, parameter list). The order is fixed.

// Block 1: basic device operations.
#define DOV_SLOTS_BLOCK1(X)                                                                       \
  X(void*, getWinDC, (DOVDC * dc))                                                                \
  X(palette_t*, getDefaultPalette, (DOVDC * dc))                                                  \
  X(void, realizePalette, (DOVDC * dc, palette_t * pal, int num, int index, int waitVRT))         \
  X(void, setColor, (color_t color))                                                              \
  X(void, setBackColor, (color_t color))                                                          \
  X(void, setClipRect, (DOVDC * dc, int left, int top, int right, int bottom))                    \
  X(void, beginDirectAccess, ())                                                                  \
  X(void, endDirectAccess, ())                                                                    \
  X(void, beginDrawing, ())                                                                       \
  X(void, endDrawing, ())                                                                         \
  X(void, restoreController, (DOVDC * dc))                                                        \
  X(void, beginPixel, (DOVDC * dc))                                                               \
  X(color_t, getPixel, (int x, int y))                                                            \
  X(void, putPixel, (int x, int y))                                                               \
  X(void, endPixel, (DOVDC * dc))                                                                 \
  X(void, getScanLine, (DOVDC * dc, int y, int x1, int x2, void* buffer, int bufferX, int op))    \
  X(void, putScanLine,                                                                            \
    (DOVDC * dc, int y, int x1, int x2, const void* buffer, int bufferX, int op))                 \
  X(void, stretchScanLine2x, (DOVDC * dc, int y, int x, int count, const void* source))           \
  X(void, stretchScanLine,                                                                        \
    (DOVDC * dc, int y, int x, int count, const void* source, const uint32_t* repeats))           \
  X(void, setWriteMode, (int mode))                                                               \
  X(void, setPenStyle, (int style))                                                               \
  X(void, setLineStipple, (uint32_t stipple))                                                     \
  X(void, setLineStippleCount, (uint32_t count))                                                  \
  X(void, setPenBitmapPattern, (const pattern_t* pat))                                            \
  X(void, setPenPixmapPattern, (const pixpattern_t* pat))                                         \
  X(void, ditherPixel, (int x, int y))                                                            \
  X(void, putSrcTransparent,                                                                      \
    (DOVDC * dc, int y, int x1, int x2, const void* source, color_t transparent))                 \
  X(void, putDstTransparent,                                                                      \
    (DOVDC * dc, int y, int x1, int x2, const void* source, color_t transparent))                 \
  X(void, beginShadedDrawing, ())                                                                 \
  X(void, endShadedDrawing, ())                                                                   \
  X(void, beginZDrawing, ())                                                                      \
  X(void, endZDrawing, ())                                                                        \
  X(void, beginZShadedDrawing, ())                                                                \
  X(void, endZShadedDrawing, ())                                                                  \
  X(void, putMonoImage,                                                                           \
    (DOVDC * dc, int x, int y, int byteWidth, int height, const uint8_t* image))                  \
  X(void, putMouseImage,                                                                          \
    (DOVDC * dc, int x, int y, int byteWidth, int height, const uint8_t* andMask,                 \
     const uint8_t* xorMask, color_t color))                                                      \
  X(void, getImage,                                                                               \
    (DOVDC * dc, int left, int top, int right, int bottom, int dstLeft, int dstTop, int op,       \
     void* dstSurface, int dstBytesPerLine))                                                      \
  X(void, putImage,                                                                               \
    (DOVDC * dc, int left, int top, int right, int bottom, int dstLeft, int dstTop, int op,       \
     const void* source, int sourceBytesPerLine))                                                 \
  X(int32_t, divotSize, (DOVDC * dc, int left, int top, int right, int bottom))                   \
  X(void, getDivot, (DOVDC * dc, int left, int top, int right, int bottom, void* divot))          \
  X(void, putDivot, (DOVDC * dc, const void* divot))                                              \
  X(void, stretchBlt1x2,                                                                          \
    (DOVDC * dst, DOVDC * src, int left, int top, int right, int bottom, int dstLeft, int dstTop, \
     const palette_t* pal, int idPal))                                                            \
  X(void, stretchBlt2x2,                                                                          \
    (DOVDC * dst, DOVDC * src, int left, int top, int right, int bottom, int dstLeft, int dstTop, \
     const palette_t* pal, int idPal))                                                            \
  X(void, stretchBlt,                                                                             \
    (DOVDC * dst, DOVDC * src, int left, int top, int right, int bottom, int dstLeft, int dstTop, \
     fix32_t zoomx, fix32_t zoomy, const palette_t* pal, int idPal))

// One rendering-vector group (ten slots). Line end points are 16.16; spans and rectangles
// exclude their right and bottom ends.
#define DOV_SLOTS_RVECS(X)                                                                       \
  X(void, line, (fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2))                                \
  X(void, scanLine, (int y, int x1, int x2))                                                     \
  X(void, fillRect, (int left, int top, int right, int bottom))                                  \
  X(void, drawScanList, (int y, int count, const int16_t* scans))                                \
  X(void, trap, ())                                                                              \
  X(void, drawRegion, (int x, int y, const region_t* region))                                    \
  X(void, ellipse, (int left, int top, int A, int B, int clip))                                  \
  X(void, fillEllipse, (int left, int top, int A, int B, int clip))                              \
  X(void, ellipseArc, (int left, int top, int A, int B, int startAngle, int endAngle, int clip)) \
  X(void, fillEllipseArc, (int left, int top, int A, int B, int startAngle, int endAngle, int clip))

// Block 3: the remaining drawing operations.
#define DOV_SLOTS_BLOCK3(X)                                                                       \
  X(void, stippleLine, (fix32_t x1, fix32_t y1, fix32_t x2, fix32_t y2))                          \
  X(void, getArcCoords, (arcCoords_t * coords))                                                   \
  X(void, drawStrBitmap, (int x, int y, const char* str))                                         \
  X(void, drawCharVec,                                                                            \
    (int x, int y, const uint8_t* strokes, int szNumerx, int szNumery, int szDenomx,              \
     int szDenomy))                                                                               \
  X(void, complexPolygon,                                                                         \
    (int count, const void* vertices, int stride, fix32_t xOffset, fix32_t yOffset))              \
  X(void, polygon,                                                                                \
    (int count, const void* vertices, int stride, fix32_t xOffset, fix32_t yOffset))              \
  X(void, ditherPolygon,                                                                          \
    (int count, const void* vertices, int stride, fix32_t xOffset, fix32_t yOffset))              \
  X(void, translateImage,                                                                         \
    (DOVDC * dc, int left, int top, int right, int bottom, int dstLeft, int dstTop, int op,       \
     const void* surface, int bytesPerLine, int bitsPerPixel, const palette_t* pal,               \
     const pixel_format_t* pf))                                                                   \
  X(void, bitBlt,                                                                                 \
    (DOVDC * dc, int left, int top, int right, int bottom, int dstLeft, int dstTop, int op,       \
     int xDir, int yDir))                                                                         \
  X(void, srcTransBlt,                                                                            \
    (DOVDC * dst, DOVDC * src, int left, int top, int right, int bottom, int dstLeft, int dstTop, \
     int op, color_t transparent))                                                                \
  X(void, dstTransBlt,                                                                            \
    (DOVDC * dst, DOVDC * src, int left, int top, int right, int bottom, int dstLeft, int dstTop, \
     int op, color_t transparent))                                                                \
  X(int, scanRightForColor, (int x, int y, color_t color))                                        \
  X(int, scanLeftForColor, (int x, int y, color_t color))                                         \
  X(int, scanRightWhileColor, (int x, int y, color_t color))                                      \
  X(int, scanLeftWhileColor, (int x, int y, color_t color))                                       \
  X(void, bitBltOff,                                                                              \
    (DOVDC * dst, DOVDC * src, int left, int top, int right, int bottom, int dstLeft, int dstTop, \
     int op))                                                                                     \
  X(void, srcTransBltOff,                                                                         \
    (DOVDC * dst, DOVDC * src, int left, int top, int right, int bottom, int dstLeft, int dstTop, \
     color_t transparent))                                                                        \
  X(void, dstTransBltOff,                                                                         \
    (DOVDC * dst, DOVDC * src, int left, int top, int right, int bottom, int dstLeft, int dstTop, \
     color_t transparent))                                                                        \
  X(void, bitBltLin,                                                                              \
    (DOVDC * dst, DOVDC * src, int32_t srcOfs, int dstLeft, int dstTop, int dstRight,             \
     int dstBottom, int op))                                                                      \
  X(void, srcTransBltLin,                                                                         \
    (DOVDC * dst, DOVDC * src, int32_t srcOfs, int dstLeft, int dstTop, int dstRight,             \
     int dstBottom, color_t transparent))                                                         \
  X(void, dstTransBltLin,                                                                         \
    (DOVDC * dst, DOVDC * src, int32_t srcOfs, int dstLeft, int dstTop, int dstRight,             \
     int dstBottom, color_t transparent))                                                         \
  X(void, cLine, (fix32_t x1, fix32_t y1, fix32_t c1, fix32_t x2, fix32_t y2, fix32_t c2))        \
  X(void, rgbLine,                                                                                \
    (fix32_t x1, fix32_t y1, fix32_t r1, fix32_t g1, fix32_t b1, fix32_t x2, fix32_t y2,          \
     fix32_t r2, fix32_t g2, fix32_t b2))                                                         \
  X(void, tri,                                                                                    \
    (const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, fix32_t xOffset,              \
     fix32_t yOffset))                                                                            \
  X(void, ditherTri,                                                                              \
    (const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, fix32_t xOffset,              \
     fix32_t yOffset))                                                                            \
  X(void, cTri,                                                                                   \
    (const void* v1, const void* v2, const void* v3, fix32_t xOffset, fix32_t yOffset))           \
  X(void, rgbTri,                                                                                 \
    (const void* v1, const void* v2, const void* v3, fix32_t xOffset, fix32_t yOffset))           \
  X(void, quad,                                                                                   \
    (const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, const fxpoint_t* v4,          \
     fix32_t xOffset, fix32_t yOffset))                                                           \
  X(void, ditherQuad,                                                                             \
    (const fxpoint_t* v1, const fxpoint_t* v2, const fxpoint_t* v3, const fxpoint_t* v4,          \
     fix32_t xOffset, fix32_t yOffset))                                                           \
  X(void, cQuad,                                                                                  \
    (const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xOffset,             \
     fix32_t yOffset))                                                                            \
  X(void, rgbQuad,                                                                                \
    (const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xOffset,             \
     fix32_t yOffset))                                                                            \
  X(void, cTrap, ())                                                                              \
  X(void, rgbTrap, ())                                                                            \
  X(int, zBegin, (DOVDC * dc, int zbits))

// One z-buffer group (seventeen slots).
#define DOV_SLOTS_ZVECS(X)                                                                       \
  X(void, zClear, (int left, int top, int right, int bottom, int32_t z))                         \
  X(void, zLine, (fix32_t x1, fix32_t y1, int32_t z1, fix32_t x2, fix32_t y2, int32_t z2))       \
  X(void, zDitherLine, (fix32_t x1, fix32_t y1, int32_t z1, fix32_t x2, fix32_t y2, int32_t z2)) \
  X(void, czLine,                                                                                \
    (fix32_t x1, fix32_t y1, int32_t z1, fix32_t c1, fix32_t x2, fix32_t y2, int32_t z2,         \
     fix32_t c2))                                                                                \
  X(void, rgbzLine,                                                                              \
    (fix32_t x1, fix32_t y1, int32_t z1, fix32_t r1, fix32_t b1, fix32_t g1, fix32_t x2,         \
     fix32_t y2, int32_t z2, fix32_t r2, fix32_t b2, fix32_t g2))                                \
  X(void, zTri,                                                                                  \
    (const void* v1, const void* v2, const void* v3, fix32_t xOffset, fix32_t yOffset,           \
     int32_t zOffset))                                                                           \
  X(void, zDitherTri,                                                                            \
    (const void* v1, const void* v2, const void* v3, fix32_t xOffset, fix32_t yOffset,           \
     int32_t zOffset))                                                                           \
  X(void, czTri,                                                                                 \
    (const void* v1, const void* v2, const void* v3, fix32_t xOffset, fix32_t yOffset,           \
     int32_t zOffset))                                                                           \
  X(void, rgbzTri,                                                                               \
    (const void* v1, const void* v2, const void* v3, fix32_t xOffset, fix32_t yOffset,           \
     int32_t zOffset))                                                                           \
  X(void, zQuad,                                                                                 \
    (const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xOffset,            \
     fix32_t yOffset, int32_t zOffset))                                                          \
  X(void, zDitherQuad,                                                                           \
    (const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xOffset,            \
     fix32_t yOffset, int32_t zOffset))                                                          \
  X(void, czQuad,                                                                                \
    (const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xOffset,            \
     fix32_t yOffset, int32_t zOffset))                                                          \
  X(void, rgbzQuad,                                                                              \
    (const void* v1, const void* v2, const void* v3, const void* v4, fix32_t xOffset,            \
     fix32_t yOffset, int32_t zOffset))                                                          \
  X(void, zTrap, ())                                                                             \
  X(void, zDitherTrap, ())                                                                       \
  X(void, czTrap, ())                                                                            \
  X(void, rgbzTrap, ())

// A type alias per slot, e.g. DOV_putPixel_t.
#define DOV_SLOT_TYPE_(ret, name, params) using DOV_##name##_t = ret(*) params;
// For putPixel this expands to DOV_putPixel_t = void(*)(int x, int y). The aliases of all four
// lists share one scope, so a slot name repeated with another signature in a second list would not
// compile.
DOV_SLOTS_BLOCK1(DOV_SLOT_TYPE_)
DOV_SLOTS_RVECS(DOV_SLOT_TYPE_)
DOV_SLOTS_BLOCK3(DOV_SLOT_TYPE_)
DOV_SLOTS_ZVECS(DOV_SLOT_TYPE_)
#undef DOV_SLOT_TYPE_

#define DOV_SLOT_MEMBER_(ret, name, params) DOV_##name##_t name;

// ---------------------------------------------------------------------------------------------
// DRV_stub: the routine that does nothing (and returns zero), for every slot type.

template <class R, class... A>
R DRV_stubFn(A...) {
  // Void slots simply end. Others give the zero of their type: getPixel returns 0 and
  // getDefaultPalette returns null, so callers of a slot with a result must be ready for such a
  // value.
  if constexpr (!std::is_void_v<R>) return R{};
}

// A stateless object that converts to a function pointer of whatever signature the target asks
// for. This lets the filler macros assign one name to slots of many types without casts.
struct DRV_stub_t {
  // The alias is needed because a conversion operator cannot spell a function pointer type
  // directly in its own declaration.
  template <class R, class... A>
  using fn = R (*)(A...);
  // Left implicit so that a plain assignment to a slot triggers it; the compiler deduces R and A
  // from the type of the slot being assigned.
  template <class R, class... A>
  constexpr operator fn<R, A...>() const {
    // There is one routine per signature, not per slot, so two slots of the same type hold the
    // same address. DRV_isStub relies on this.
    return &DRV_stubFn<R, A...>;
  }
};

// Assigning DRV_stub to any slot stores the do-nothing routine of that slot's type.
inline constexpr DRV_stub_t DRV_stub{};

// Deduces the signature from the slot passed in, so it works for each slot type without naming it.
// A null pointer is not a stub.
template <class R, class... A>
constexpr bool DRV_isStub(R (*f)(A...)) {
  // A putPixel slot, for instance, is compared with DRV_stubFn<void, int, int>.
  return f == &DRV_stubFn<R, A...>;
}

// Routines that stop the program through the library's fatal error instead of drawing nothing,
// for every slot type: `Stop` says why.
template <void (*Stop)(), class R, class... A>
R DRV_stopFn(A...) {
  // The type of Stop does not say that it never returns, so slots with a result still need the
  // return statement that follows.
  Stop();
  if constexpr (!std::is_void_v<R>) return R{};
}

// Works like DRV_stub_t, but carries the stop routine as a template argument. Each reason thereby
// gets its own type and its own set of routines, which can be told apart by address.
template <void (*Stop)()>
struct DRV_stopping_t {
  template <class R, class... A>
  using fn = R (*)(A...);
  // As with the stub, the slot's type supplies R and A, while Stop is already fixed by the object
  // being assigned.
  template <class R, class... A>
  constexpr operator fn<R, A...>() const {
    // Taking the address calls nothing: the program stops when the slot is used, not when it is
    // filled.
    return &DRV_stopFn<Stop, R, A...>;
  }
};

// DRV_missing: for a slot whose routine a driver names but this build lacks.
[[noreturn]] void DRV_missingRoutine_();
// Assigned to a slot just like DRV_stub. DRV_isStub answers false for such a slot, so a listing of
// the stubs does not include it.
inline constexpr DRV_stopping_t<DRV_missingRoutine_> DRV_missing{};

// Lets code find such a slot by comparing addresses, without calling it and ending the program.
template <class R, class... A>
constexpr bool DRV_isMissing(R (*f)(A...)) {
  // Stop is part of the compared routine, so a slot holding DRV_noContext does not match even when
  // the signature is the same.
  return f == &DRV_stopFn<DRV_missingRoutine_, R, A...>;
}

// DRV_noContext: the drawing slots of the record that is current while no context is (before
// the first and after the last): drawing then has no surface to go to.
[[noreturn]] void DRV_noContextRoutine_();
// DOV_setNoContext_ puts this in every rendering and z-buffer group, but in the other two blocks
// only where DOV_touchesPixels_ says that the slot draws or reads pixels.
inline constexpr DRV_stopping_t<DRV_noContextRoutine_> DRV_noContext{};

// Tells a slot of the empty record from one filled by a driver, again without calling it.
template <class R, class... A>
constexpr bool DRV_isNoContext(R (*f)(A...)) {
  // Compares with the routine for this exact signature, as the two tests above do for theirs.
  return f == &DRV_stopFn<DRV_noContextRoutine_, R, A...>;
}

// The slots that never touch pixels: they change attributes, bracket access or only compute.
// clang-format off
inline constexpr std::string_view DOV_pixelFreeSlots_[] = {
    "getWinDC",          "getDefaultPalette",   "realizePalette",      "setColor",
    "setBackColor",      "setClipRect",         "beginDirectAccess",   "endDirectAccess",
    "beginDrawing",      "endDrawing",          "restoreController",   "beginPixel",
    "endPixel",          "setWriteMode",        "setPenStyle",         "setLineStipple",
    "setLineStippleCount", "setPenBitmapPattern", "setPenPixmapPattern", "beginShadedDrawing",
    "endShadedDrawing",  "beginZDrawing",       "endZDrawing",         "beginZShadedDrawing",
    "endZShadedDrawing", "divotSize",           "getArcCoords",        "zBegin",
};
// clang-format on

constexpr bool DOV_touchesPixels_(std::string_view slot) {
  // The match is by spelling, so a renamed slot must be renamed in the table too. A slot missing
  // from the table counts as touching pixels and will stop the program when it is called with no
  // context current.
  for (std::string_view n : DOV_pixelFreeSlots_)
    if (n == slot) return false;
  // The answer for putPixel, for example, which is not in the table. Being constexpr, the search
  // can run while compiling, as DOV_setNoContext_ requires of it.
  return true;
}

// ---------------------------------------------------------------------------------------------
// Groups.

struct rvecs_t {
  // Becomes ten function pointers in list order. A group is always selected by copying it whole,
  // so its line, fill and ellipse routines change together.
  DOV_SLOTS_RVECS(DOV_SLOT_MEMBER_)
};

// The seventeen z-buffer routines for one depth. They are kept apart from rvecs_t because they are
// chosen by the format of the z-buffer, not by the pen.
struct zvecs_t {
  // Expanded from the same list that the stub fillers and DOV_forEachSlot use, so a slot added
  // there appears in all of them.
  DOV_SLOTS_ZVECS(DOV_SLOT_MEMBER_)
};

// ---------------------------------------------------------------------------------------------
// Shared display block: one per driver module (its g_state), shared by every context of that
// driver and reference counted. Display drivers may derive a larger block from it.
struct dispBlock_t {
  // Called for each context that is torn down, not just the last, and so it has to deal with
  // refCount itself. It may be null, in which case the release step does nothing.
  void (*destroy)(DOVDC* dc);
  // Raised by the context creators when they copy a record that points here. They lower it
  // themselves only if creation fails before the driver has taken the context on; after that,
  // lowering it is the business of destroy.
  int32_t refCount;
  void* hwnd;
  int32_t driverId;
  int32_t modeId;
  int32_t snowLevel;
  int32_t haveWidePalette;
  int32_t activePage;
  int32_t visualPage;
  int32_t driverWord;
  // May be null. It is called when the last display context is being destroyed, before destroy and
  // while the context's fields are still intact.
  void (*restoreTextMode)(DOVDC* dc);
  int (*restoreGraphMode)(DOVDC* dc);
  void (*setActivePage)(DOVDC* dc, int page);
  void (*setVisualPage)(DOVDC* dc, int page, int waitVRT);
  void (*vSync)(DOVDC* dc);
  void (*setCursor)(DOVDC* dc, const cursor_t* cursor);
  void (*setCursorPos)(DOVDC* dc, int x, int y);
  void (*showCursor)(DOVDC* dc, int visible);
  void (*setCursorColor)(DOVDC* dc, color_t color);
  // Receives a record that starts as a copy of a display context, with refCount already raised,
  // and turns it into an offscreen one in place. Zero means failure, and the caller then takes the
  // count back. A null pointer makes the creation fail with grBadMode.
  int (*makeOffscreenDC)(DOVDC* dc);
  // Follows the same contract as makeOffscreenDC; DOV_createLinearOffscreenDC picks this one
  // instead.
  int (*makeLinearOffscreenDC)(DOVDC* dc);
  void (*setDisplayStart)(DOVDC* dc, int x, int y, int waitVRT);
  // Display drivers of the hardware: the text mode before the first mode set and whether it
  // showed 43 or 50 lines; one word of the Mode X and accelerated drivers.
  int16_t savedMode;
  int32_t textLines;
  int32_t driverExtra;
};

// ---------------------------------------------------------------------------------------------
// Device types and flags.
enum DOV_deviceType : int32_t {
  // Being zero, this is also what a cleared record reports: the live copy left by
  // DOV_setNoContext_ passes for a display context by type, although no context is current.
  DOV_DISPLAY_DC = 0,
  // Shares one list with the linear kind below, so both are destroyed by the same route and both
  // go when the display mode changes.
  DOV_OFFSCREEN_DC = 1,
  DOV_LINOFFSCREEN_DC = 2,
  // Kept in a list of its own, which a change of display mode does not empty.
  DOV_WINDOWED_DC = 3,
  // The only type that DOV_zShareZBuffer accepts as its target, and the one for which DOV_initDC_
  // skips the palette calls.
  DOV_MEMORY_DC = 4,
};

// flags bits 0-1: surface access type.
inline constexpr uint32_t DOV_ACCESS_VIDEO_MEMORY = 0x1;   // surface lies in video memory
// DOV_surfaceAccessType masks flags with 3, so its result can be compared directly with these two
// values.
inline constexpr uint32_t DOV_ACCESS_SYSTEM_MEMORY = 0x2;  // surface lies in system memory
// Bit 3 lies below the hardware mask, so DOV_getHardwareFlags does not report it.
inline constexpr uint32_t DOV_HAVE_ZBUFFER = 0x8;
// Covers bits 4 to 15. A new general flag placed in that range would show up as a hardware
// capability.
inline constexpr uint32_t DOV_HARDWARE_FLAGS = 0xFFF0;
// Bit 31, clear of the hardware mask. DOV_zShareZBuffer sets it together with DOV_HAVE_ZBUFFER
// when a context takes over another's buffer instead of starting its own.
inline constexpr uint32_t DOV_ZBUFFER_BORROWED = 0x80000000u;

// ---------------------------------------------------------------------------------------------
// The device context.

struct publicDevCtx_t {
  // The drawing attributes travel with the record. When a context becomes current, its write mode,
  // pen style, patterns and clip rectangle are applied again from here.
  attributes_t a;
  void* surface;  // first byte of the active page, or null for windowed contexts
  // Null while the context has no z-buffer. Contexts can share one, and its users are counted, so
  // it must be let go through DOV_zRelease_ and not freed directly.
  void* zbuffer;
  // Depth of the z-buffer in bits. Sharing needs this to equal the depth asked for; otherwise the
  // target starts a buffer of its own.
  int32_t zbits;
  // Describes the layout of zbuffer, so it has to be copied along with that pointer, as
  // DOV_zShareZBuffer does.
  int32_t zwidth;
  // Its xRes and yRes are the highest valid coordinates, one less than the width and height: a
  // memory context 320 pixels wide has an xRes of 319.
  gmode_t mi;
  // A memory context gets a copy of the caller's format when one is passed, so the caller's
  // structure need not outlive the call.
  pixel_format_t pf;
  // Code that copies a whole record must give the copy a new table at once, or both contexts would
  // free the same one when destroyed.
  palette_t* colorTab;  // 256 entries, owned by the context
  // Set through DOV_setShadeTable, which stores the caller's pointer as it is. Unlike colorTab, it
  // is not freed when the context is destroyed.
  color_t* shadeTab;
  int32_t bankOffset;
};

// Holds everything about a context by value, slots included, so copying the record also copies its
// driver's routines. The current context exists twice: drawing uses the live copy __DOV_dc, and
// the stored record is out of date until the context is left. A new member that owns memory needs
// care in the creators that start from a copy, since they duplicate the pointer.
struct DOVDC : publicDevCtx_t {
  // Internal part.
  rect_t size;     // device rectangle
  // Cleared by DOV_initDC_ before the driver runs, so bits set earlier do not survive creation of
  // a new context.
  uint32_t flags;  // access type, hardware flags, borrowed z-buffer
  // Contexts of one driver point at the same block, and each holds one count in it. It is tested
  // for null before use during teardown.
  dispBlock_t* v;  // shared display block of the driver
  // Points into the z-buffer, so it must be replaced whenever zbuffer is.
  void* zShare;    // z offset table (spare line of the z-buffer)
  // Display-driver page and origin words.
  int32_t displayOffset;
  int32_t originOffset;
  int32_t displayStartX;
  int32_t displayStartY;
  // Window-system words.
  void* hdc;
  void* hglrc;
  void* hwnd;  // window of a windowed context; bitmap of a memory context owning a DIB
  void* hpal;
  int32_t sysColorState;
  int32_t inactiveState;
  int32_t glPixelFormat;
  void* glDC;
  // In 16.16, pixel 10 is stored as 655360. Compare it only with values of the same scale.
  rect_t clipRectFX;   // viewport coordinates, 16.16
  rect_t viewPortDev;  // device coordinates, 16.16
  int32_t packedAccess;
  color_t intColor;
  color_t intBackColor;
  // The clip rectangle in whole device pixels. The next field holds the same area in 16.16, so the
  // two must be updated together.
  rect_t clipRectDev;
  rect_t clipRectDevFX;
  // DOV_destroyDC uses this to choose the list to search. If it changed after the context was
  // linked, the search would miss the context and fail with grInvalidDC.
  int32_t deviceType;
  // Rasteriser state kept per context.
  trap_t tr;             // trapezoid block
  arcCoords_t arc;       // end points of the last arc
  int32_t softwarePoly;  // polygons through the software trapezoid filler
  int32_t ellipseXor;    // the driver's ellipse draws xor extremes itself
  // Copied with the rest of the record, so a context made from another starts with the same word
  // until the driver replaces it.
  void* driverData;      // private word of the context's driver

  // Operation slots, in their fixed order.
  DOV_SLOTS_BLOCK1(DOV_SLOT_MEMBER_)
  rvecs_t r;  // current rendering group
  // The driver fills these nine groups and __DOV_setRenderingVectors copies one of them into r.
  // Assigning to a group here does not alter r until that happens.
  rvecs_t solid, ropSolid, patt, colorPatt, fatSolid, fatRopSolid, fatPatt, fatColorPatt, dither;
  // Expanded between the rendering groups and the z groups, the same order in which
  // DOV_forEachSlot reports the slots.
  DOV_SLOTS_BLOCK3(DOV_SLOT_MEMBER_)
  zvecs_t z;  // current z group
  // Stored per depth; z holds a copy of one of them. Until the context has a z-buffer, z is filled
  // with stubs, so z drawing does nothing.
  zvecs_t z16, z24, z32;
};

// Contexts are switched and duplicated by plain assignment of the whole record. A member with its
// own copy or destroy logic, such as a std::string, would fail this check.
static_assert(std::is_trivially_copyable_v<DOVDC>);

// Number of operation slots of a context.
inline constexpr int DOV_NUM_SLOTS = 44 + 10 * 10 + 34 + 4 * 17;
// 44 + 100 + 34 + 68 = 246, where the 100 is r plus nine stored groups of ten, and the 68 is z
// plus three stored groups of seventeen. The numbers are typed by hand and not derived from the
// lists, so adding a slot means changing them here too.
static_assert(DOV_NUM_SLOTS == 246);

// Calls fn(name, isStub) for every slot of dc in order; names of grouped slots are qualified
// ("solid.line", "z16.zTrap").
void DOV_forEachSlot(const DOVDC* dc, void (*fn)(void* ctx, const char* name, bool isStub),
                     void* ctx);
