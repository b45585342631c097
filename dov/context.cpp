// Device contexts: creation, destruction, the current-context copy and sub-contexts.
#include <cstring>

#include "dov/dov.h"
#include "dov/emulate/shaded.h"
#include "dov/internal.h"

namespace {

// The context record is itself the list node, so the pointer returned here goes straight to the
// LST_ calls and must be given back with LST_freeNode_.
DOVDC* newNode() { return static_cast<DOVDC*>(LST_newNode_(sizeof(DOVDC))); }

// Creates `list` when it does not exist yet; false (with -10) when that fails.
bool ensureList(LST_list*& list) {
  if (list) return true;
  list = LST_create_();
  if (!list) {
    __DOV_result = grNoMem;
    return false;
  }
  return true;
}

// Clears the caller's variable along with the list, so the creators and destroyers can read a null
// list as "no context of this kind".
void dropEmptyList(LST_list*& list) {
  if (list && list->count == 0) {
    LST_destroy_(list, nullptr);
    list = nullptr;
  }
}

// An index outside the table and a row with no registered driver both give null, which DOV_initDC_
// then reports as grFileNotFound.
const driverRecord_t* rowRecord(int row) {
  if (row < 0 || row >= DOV_NUM_DRIVER_ROWS) return nullptr;
  const driverTableRow_t& r = __DOV_driverTable[row];
  return r.registered ? r.record : nullptr;
}

palette_t* newColorTab() {
  auto* t = static_cast<palette_t*>(DOV_calloc(256, sizeof(palette_t)));
  if (!t) __DOV_result = grNoMem;
  return t;
}

// Hands the context back to its driver. The shared block's count is left to the driver's own
// destroy routine, so callers must not lower it as well.
void releaseDriver(DOVDC* dc) {
  if (dc->v && dc->v->destroy) dc->v->destroy(dc);
}

// The freshest record of a context: the live copy while it is current.
const DOVDC& freshest(const DOVDC* dc) { return dc == __DOV_dcPtr ? __DOV_dc : *dc; }

}  // namespace

// Only the pointer is stored; DOV_createWindowedDC reads it later, and a null record makes that
// call fail with grFileNotFound.
void DOV_setWindowedDriver_(const driverRecord_t* record) { DOV_state.windcDriver = record; }

// Brings a fresh node to a usable state through its driver record. A memory context must arrive
// with its mode, pixel format and surface fields already filled in. On false the caller still owns
// the node and has to free it.
bool DOV_initDC_(DOVDC* dc, const driverRecord_t* record, void* hwnd, int virtualX, int virtualY,
                 int numBuffers) {
  __DOV_result = grOK;
  if (!record) {
    __DOV_result = grFileNotFound;
    return false;
  }
  dc->zbuffer = nullptr;
  dc->flags = 0;
  // The stubs go in before the driver runs, so a slot the driver leaves alone is a harmless call
  // instead of an unset pointer.
  DOV_setCommonVectors_(dc);
  DOV_setZVecs_(&dc->z);  // no z drawing until the context has a z-buffer
  // A driver that fails without leaving a code gets grBadMode for a display context and grNoMem
  // for the other types.
  if (!record->initDriver(dc, __DOV_driverId, __DOV_modeId, hwnd, virtualX, virtualY, numBuffers)) {
    // Keep a code the driver reported itself (a refused pixel format, say).
    if (__DOV_result == grOK) __DOV_result = dc->deviceType != DOV_DISPLAY_DC ? grNoMem : grBadMode;
    return false;
  }
  // xRes and yRes are the highest coordinates, while the right and bottom of size are exclusive:
  // an xRes of 639 gives a right edge of 640.
  dc->size = {0, 0, dc->mi.xRes + 1, dc->mi.yRes + 1};
  dc->colorTab = newColorTab();
  if (!dc->colorTab) {
    // The driver has already initialised the context, so it must be released here; the caller only
    // frees the node.
    releaseDriver(dc);
    return false;
  }
  if (dc->deviceType != DOV_MEMORY_DC) {
    DOV_state.seams.setDefaultPalette(dc);
    DOV_state.seams.realizePalette(dc, DOV_paletteSize_(dc), 0, 0);
  }
  DOV_defaultAttributes(dc);
  // Drawing goes through r, which starts as the solid group. For the current context the live copy
  // is the one in use, so the group is set there.
  if (DOV_isCurrentDC(dc))
    __DOV_dc.r = __DOV_dc.solid;
  else
    dc->r = dc->solid;
  return __DOV_result == grOK;
}

DOVDC* DOV_createDisplayDC(int numBuffers) { return DOV_createScrollingDC(-1, -1, numBuffers); }

// The first display context sets the mode through the driver. Later ones copy an existing context
// and share its driver block, so their virtual size and buffer count arguments are not used.
DOVDC* DOV_createScrollingDC(int virtualX, int virtualY, int numBuffers) {
  __DOV_result = grOK;
  DOVDC* dc = newNode();
  if (!dc) return nullptr;
  // The node is linked into the list only at the very end, so a failed creation can free it
  // without unlinking it.
  auto fail = [&]() -> DOVDC* {
    __DOV_fullScreen = 0;
    dropEmptyList(__DOV_dispDCList);
    LST_freeNode_(dc);
    return nullptr;
  };
  DOVDC* first = __DOV_dispDCList ? static_cast<DOVDC*>(LST_first_(__DOV_dispDCList)) : nullptr;
  if (!first) {
    if (!ensureList(__DOV_dispDCList)) return fail();
    const driverRecord_t* record = nullptr;
    if (__DOV_modeId >= 0 && __DOV_modeId < DOV_NUM_MODES)
      record = rowRecord(__DOV_availableModes[__DOV_modeId].driverRow);
    // Must be set before DOV_initDC_, which passes __DOV_driverId on to the driver.
    if (record) __DOV_driverId = record->driverId;
    if (!DOV_initDC_(dc, record, nullptr, virtualX, virtualY, numBuffers)) return fail();
    DOV_seams_t& s = DOV_state.seams;
    s.msSetDisplayDC(dc);
    s.msSetDefaultCursor();
    s.msSizeScreen(dc->mi.xRes, dc->mi.yRes);
    // Puts the pointer in the middle of the screen: an xRes of 639 and a yRes of 479 give 319,
    // 239.
    s.msMoveTo(dc->mi.xRes / 2, dc->mi.yRes / 2);
    // Clearing works on the current context, so the new one has to be made current first.
    DOV_makeCurrentDC(dc);
    DOV_clearDevice();
    s.evtFlush(0xFFFF);
    s.disableAutoPlay();
  } else {
    *dc = freshest(first);
    // The copied record points at the same driver block, so this context needs its own count.
    if (dc->v) ++dc->v->refCount;
    dc->size = {0, 0, dc->mi.xRes + 1, dc->mi.yRes + 1};
    // The copied pointer still names the first context's table; a table of its own keeps the two
    // from freeing the same memory.
    dc->colorTab = newColorTab();
    if (!dc->colorTab) {
      // The driver never initialised this context separately, so the count is taken back directly
      // rather than through its destroy routine.
      if (dc->v) --dc->v->refCount;
      return fail();
    }
    DOV_defaultAttributes(dc);
    DOV_state.seams.setDefaultPalette(dc);
  }
  LST_addAfter_(__DOV_dispDCList, LST_head_(__DOV_dispDCList), dc);
  return dc;
}

namespace {

// Builds the new context from a copy of the first display context, taking the live copy if that
// one is current, and lets the driver's maker turn it into an offscreen one.
DOVDC* createOffscreen(bool linear) {
  __DOV_result = grOK;
  DOVDC* disp = __DOV_dispDCList ? static_cast<DOVDC*>(LST_first_(__DOV_dispDCList)) : nullptr;
  if (!disp) DOV_fatalError("You must create a Display DC first!\n");
  const DOVDC& src = freshest(disp);
  int (*make)(DOVDC*) = nullptr;
  // Either maker may be null in the driver block, which is reported as grBadMode before anything
  // is allocated.
  if (src.v) make = linear ? src.v->makeLinearOffscreenDC : src.v->makeOffscreenDC;
  if (!make) {
    __DOV_result = grBadMode;
    return nullptr;
  }
  DOVDC* dc = newNode();
  if (!dc) return nullptr;
  if (!ensureList(__DOV_offDCList)) {
    LST_freeNode_(dc);
    return nullptr;
  }
  *dc = src;
  // Counted before the maker runs. If the maker fails the count is lowered by hand; once it has
  // succeeded, undoing goes through the driver's destroy routine.
  ++dc->v->refCount;
  if (!make(dc)) {
    --dc->v->refCount;
    LST_freeNode_(dc);
    dropEmptyList(__DOV_offDCList);
    return nullptr;
  }
  dc->colorTab = newColorTab();
  if (!dc->colorTab) {
    releaseDriver(dc);
    LST_freeNode_(dc);
    dropEmptyList(__DOV_offDCList);
    return nullptr;
  }
  DOV_defaultAttributes(dc);
  DOV_state.seams.setDefaultPalette(dc);
  LST_addAfter_(__DOV_offDCList, LST_head_(__DOV_offDCList), dc);
  return dc;
}

}  // namespace

DOVDC* DOV_createOffscreenDC_() { return createOffscreen(false); }
DOVDC* DOV_createLinearOffscreenDC() { return createOffscreen(true); }

DOVDC* DOV_createWindowedDC(void* hwnd) {
  __DOV_result = grOK;
  DOVDC* dc = newNode();
  if (!dc) return nullptr;
  if (!ensureList(__DOV_winDCList)) {
    LST_freeNode_(dc);
    return nullptr;
  }
  // Full-screen mode is left only after the node and the list exist, so running out of memory
  // earlier does not disturb it.
  DOV_state.seams.destroyFullScreenMode();
  if (!DOV_initDC_(dc, DOV_state.windcDriver, hwnd, -1, -1, 1)) {
    LST_freeNode_(dc);
    dropEmptyList(__DOV_winDCList);
    return nullptr;
  }
  __DOV_deskX = 0;
  __DOV_deskY = 0;
  LST_addAfter_(__DOV_winDCList, LST_head_(__DOV_winDCList), dc);
  return dc;
}

DOVDC* DOV_createMemoryDC(int xSize, int ySize, int bitsPerPixel, const pixel_format_t* pf) {
  return DOV_createCustomDC(xSize, ySize, bitsPerPixel, pf, 0, nullptr);
}

// Validates the depth, size and pitch before the driver sees them; each refusal frees the node and
// drops the list if it was created for nothing.
DOVDC* DOV_createCustomDC(int xSize, int ySize, int bitsPerPixel, const pixel_format_t* pf,
                          int bytesPerLine, void* surface) {
  __DOV_result = grOK;
  DOVDC* dc = newNode();
  if (!dc) return nullptr;
  if (!ensureList(__DOV_memDCList)) {
    LST_freeNode_(dc);
    return nullptr;
  }
  auto fail = [&]() -> DOVDC* {
    LST_freeNode_(dc);
    dropEmptyList(__DOV_memDCList);
    return nullptr;
  };
  int row;
  switch (bitsPerPixel) {
    case 1: row = DOV_ROW_PACK1; break;
    case 4: row = DOV_ROW_PACK4; break;
    case 8: row = DOV_ROW_PACK8; break;
    case 15:
    case 16: row = DOV_ROW_PACK16; break;
    case 24: row = DOV_ROW_PACK24; break;
    case 32: row = DOV_ROW_PACK32; break;
    default: __DOV_result = grInvalidMode; return fail();
  }
  // Sizes beyond the library's 16-bit coordinates would overflow the pitch arithmetic.
  if (xSize < 1 || ySize < 1 || xSize > DOV_MAX_COORD || ySize > DOV_MAX_COORD ||
      bytesPerLine < 0) {
    __DOV_result = grInvalidMode;
    return fail();
  }
  // A caller's pitch must hold a whole row, or drawing on the last row runs past its buffer.
  const int64_t rowBytes = (int64_t{xSize} * (bitsPerPixel == 15 ? 16 : bitsPerPixel) + 7) / 8;
  // Rows are rounded up to whole bytes: 10 pixels at 1 bit need (10 + 7) / 8 = 2 bytes, and 100
  // pixels at 15 bits are counted as 16 and need 200. A pitch of 0 skips this test and goes on to
  // the driver.
  if (bytesPerLine > 0 && bytesPerLine < rowBytes) {
    __DOV_result = grInvalidMode;
    return fail();
  }
  dc->size = {0, 0, xSize, ySize};
  dc->mi.bitsPerPixel = bitsPerPixel;
  dc->mi.xRes = xSize - 1;
  dc->mi.yRes = ySize - 1;
  dc->mi.bytesPerLine = bytesPerLine;
  // Only the pointer is kept, so a caller's buffer has to stay valid while the context uses it.
  dc->surface = surface;
  if (pf) dc->pf = *pf;
  if (!DOV_initDC_(dc, rowRecord(row), nullptr, -1, -1, 1)) return fail();
  LST_addAfter_(__DOV_memDCList, LST_head_(__DOV_memDCList), dc);
  return dc;
}

namespace {

// Removes a context of an offscreen, windowed or memory list.
int destroyListed(DOVDC* dc, LST_list*& list) {
  // The search yields the node before dc, which is what LST_removeNext_ needs. A context not in
  // the list is refused with nothing freed.
  void* prev = list ? LST_findNode_(list, dc) : nullptr;
  if (!prev) {
    __DOV_result = grInvalidDC;
    return 0;
  }
  LST_removeNext_(list, prev);
  DOV_free(dc->colorTab);
  dc->colorTab = nullptr;
  releaseDriver(dc);
  LST_freeNode_(dc);
  dropEmptyList(list);
  return 1;
}

int destroyDisplay(DOVDC* dc) {
  LST_list*& list = __DOV_dispDCList;
  if (!list) {
    __DOV_result = grInvalidDC;
    return 0;
  }
  if (list->count == 1) {
    if (LST_first_(list) != dc) {
      __DOV_result = grInvalidDC;
      return 0;
    }
    // The text mode comes back while the last display context and its driver block still exist;
    // the release below may end both.
    if (dc->v && dc->v->restoreTextMode) dc->v->restoreTextMode(dc);
    DOV_free(dc->colorTab);
    dc->colorTab = nullptr;
    releaseDriver(dc);
    LST_removeNext_(list, LST_head_(list));
    LST_freeNode_(dc);
    dropEmptyList(list);
    DOV_state.seams.msSetDisplayDC(nullptr);
    return 1;
  }
  return destroyListed(dc, list);
}

}  // namespace

int DOV_destroyDC(DOVDC* dc) {
  // A null context counts as already destroyed and reports success.
  if (!dc) return 1;
  // Leaving the context first writes the live copy back, so the teardown sees its newest fields
  // and __DOV_dcPtr does not point at freed memory.
  if (dc == __DOV_dcPtr) DOV_makeCurrentDC(nullptr);
  switch (dc->deviceType) {
    case DOV_DISPLAY_DC: return destroyDisplay(dc);
    case DOV_OFFSCREEN_DC:
    case DOV_LINOFFSCREEN_DC: return destroyListed(dc, __DOV_offDCList);
    case DOV_WINDOWED_DC: return destroyListed(dc, __DOV_winDCList);
    case DOV_MEMORY_DC: return destroyListed(dc, __DOV_memDCList);
    default: __DOV_result = grInvalidDC; return 0;
  }
}

// Saves the live copy into the old context, loads the new one and returns the old pointer, so a
// caller can switch back later. Passing the current context, or the live copy itself, changes
// nothing.
DOVDC* DOV_makeCurrentDC(DOVDC* dc) {
  DOVDC* old = __DOV_dcPtr;
  if (dc == old || dc == &__DOV_dc) return old;
  if (old) {
    __DOV_dcPtr = nullptr;
    *old = __DOV_dc;
  }
  if (!dc) {
    // The copy of the context just left must not be drawn on: it may be destroyed next.
    DOV_setNoContext_(&__DOV_dc);
    return old;
  }
  __DOV_dc = *dc;
  __DOV_dcPtr = dc;
  DOVDC& c = __DOV_dc;
  // The setters run again so that the driver's state matches the loaded attributes.
  c.setWriteMode(c.a.writeMode);
  c.setPenStyle(c.a.penStyle);
  // The pattern is passed from a local copy, so the setter's argument does not alias the record it
  // may be writing.
  pattern_t pat = c.a.penPat;
  c.setPenBitmapPattern(&pat);
  pixpattern_t pix = c.a.penPixPat;
  c.setPenPixmapPattern(&pix);
  rect_t clip = c.a.clipRect;
  DOV_setClipRect(clip.left, clip.top, clip.right, clip.bottom);
  return old;
}

bool DOV_isCurrentDC(const DOVDC* dc) { return dc == __DOV_dcPtr; }

// Overwrites the live copy with the stored record, losing changes made only in the live copy; use
// it after the stored record has been updated.
void DOV_updateCurrentDC_(DOVDC* dc) {
  if (dc && dc == __DOV_dcPtr) __DOV_dc = *dc;
}

// Limits a context to part of its surface by making it current for a moment. On a 640 by 480
// surface, (-10, 20, 700, 100) becomes (0, 20, 640, 100); an empty result leaves the full size in
// place.
void DOV_makeSubDC(DOVDC* dc, int left, int top, int right, int bottom) {
  DOVDC* old = DOV_makeCurrentDC(dc);
  DOVDC& c = __DOV_dc;
  c.size = {0, 0, c.mi.xRes + 1, c.mi.yRes + 1};
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > c.size.right) right = c.size.right;
  if (bottom > c.size.bottom) bottom = c.size.bottom;
  if (left < right && top < bottom) {
    DOV_setViewport(left, top, right, bottom);
    c.size = {left, top, right, bottom};
  }
  // Switching back stores the new size in dc. If dc was current all along this returns at once and
  // the live copy keeps the change.
  DOV_makeCurrentDC(old);
}

bool DOV_isDisplayDC(const DOVDC* dc) { return dc->deviceType == DOV_DISPLAY_DC; }
bool DOV_isWindowedDC(const DOVDC* dc) { return dc->deviceType == DOV_WINDOWED_DC; }
bool DOV_isMemoryDC(const DOVDC* dc) { return dc->deviceType == DOV_MEMORY_DC; }
bool DOV_isOpenGLDC(const DOVDC* dc) { return dc->deviceType == DOV_WINDOWED_DC; }
uint32_t DOV_surfaceAccessType(const DOVDC* dc) { return dc->flags & 3; }
uint32_t DOV_getHardwareFlags(const DOVDC* dc) { return dc->flags & DOV_HARDWARE_FLAGS; }
int DOV_getOriginOffset_(const DOVDC* dc) { return dc->originOffset; }
int DOV_getBankOffset_(const DOVDC* dc) { return dc->bankOffset; }
// Takes effect on the live copy, and reaches the stored context when that is next left. The table
// itself is not copied.
void DOV_setShadeTable(color_t* table) { __DOV_dc.shadeTab = table; }

bool DOV_zShareZBuffer(DOVDC* dc, DOVDC* dcShared, int zbits) {
  if (dc->deviceType != DOV_MEMORY_DC)
    DOV_fatalError("DOV_zBeginShared can only be called for MEMORY DC's!\n");
  // Both contexts will use one buffer with one row width, so their dimensions have to agree.
  if (DOV_sizex(dc) != DOV_sizex(dcShared) || DOV_sizey(dc) != DOV_sizey(dcShared))
    DOV_fatalError("DOV_zBeginShared called for DC's of different dimensions!\n");
  const DOVDC& shared = freshest(dcShared);
  DOVDC& target = dc == __DOV_dcPtr ? __DOV_dc : *dc;
  if (shared.zbuffer && shared.zbits == zbits) {
    // Already sharing this buffer, so the count must not change.
    if (target.zbuffer == shared.zbuffer) return true;
    // Every user of a buffer is counted: it lives until the last of them lets go.
    DOV_zRelease_(&target);
    DOV_zRetain_(shared.zbuffer);
    target.zbuffer = shared.zbuffer;
    target.zbits = shared.zbits;
    target.zwidth = shared.zwidth;
    target.zShare = shared.zShare;
    target.z = zbits == 16 ? target.z16 : target.z32;
    target.flags |= DOV_ZBUFFER_BORROWED | DOV_HAVE_ZBUFFER;
  } else if (!DOV_zBegin(dc, zbits)) {
    return false;
  }
  // With dc current the changes went to the live copy; the stored record is brought level at once.
  if (dc == __DOV_dcPtr) *dc = __DOV_dc;
  return true;
}

bool DOV_changeDisplayMode(int mode) {
  __DOV_result = grOK;
  if (mode == DOV_WINDOWED_MODE) {
    DOV_state.seams.destroyFullScreenMode();
    return true;
  }
  if (mode < 0 || mode >= DOV_NUM_MODES ||
      __DOV_availableModes[mode].driverRow == DOV_NO_DRIVER_ROW) {
    __DOV_result = grInvalidMode;
    return false;
  }
  __DOV_modeId = mode;
  // Whatever was current is left, even a memory context that survives the mode change.
  DOV_makeCurrentDC(nullptr);
  // Offscreen contexts go before the display contexts they were copied from, so the text mode is
  // restored last. The new mode is set when the next display context is created.
  DOV_destroyAll_(__DOV_offDCList);
  DOV_destroyAll_(__DOV_dispDCList);
  return true;
}

// Takes the list by reference because destroying the last context sets that variable to null,
// which ends the loop.
void DOV_destroyAll_(LST_list*& list) {
  while (list) {
    auto* dc = static_cast<DOVDC*>(LST_first_(list));
    if (!dc) {
      dropEmptyList(list);
      break;
    }
    if (!DOV_destroyDC(dc)) {
      // A context its driver cannot destroy: drop it from the list so the loop ends.
      LST_removeNext_(list, LST_head_(list));
      DOV_free(dc->colorTab);
      LST_freeNode_(dc);
      dropEmptyList(list);
    }
  }
}
