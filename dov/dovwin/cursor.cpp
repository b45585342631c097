/*
 * Keeps the mouse cursor on screen and reads cursor files. In full screen, mouse positions arrive
 * at __MS_moveCursor, which adds the display start and then either moves a driver's hardware
 * cursor or erases and redraws a software one; outside full screen, showing, hiding, moving and
 * position queries go to Win32. The software cursor saves the pixels it covers in a buffer per
 * page, so every draw has to be matched by an erase before the next draw on that page. One static
 * record holds position, shape, colour and a show count that is 0 when the cursor is shown and
 * negative when hidden. MS_setDisplayDC_ must supply a context before anything is drawn.
 */
#include "dov/dovwin/cursor.h"

#include <cstdio>
#include <cstring>

#include "dov/dovwin/fullscreen.h"
#include "dov/dovwin/libraries.h"
#include "dov/internal.h"
#include "platform/fsdir/fsdir.h"
#include "platform/win32/win32.h"

namespace {

constexpr uint32_t kArrowXor[20] = {0x00000000, 0x40000000, 0x60000000, 0x70000000, 0x78000000,
                                    0x7C000000, 0x7E000000, 0x7F000000, 0x7F800000, 0x7FC00000,
                                    0x7E000000, 0x76000000, 0x66000000, 0x43000000, 0x03000000,
                                    0x01800000, 0x01800000, 0x00C00000, 0x00C00000, 0x00000000};
constexpr uint32_t kArrowAnd[20] = {0xC0000000, 0xE0000000, 0xF0000000, 0xF8000000, 0xFC000000,
                                    0xFE000000, 0xFF000000, 0xFF800000, 0xFFC00000, 0xFFE00000,
                                    0xFFF00000, 0xFF000000, 0xFF000000, 0xEF800000, 0xC7800000,
                                    0x83C00000, 0x03C00000, 0x01E00000, 0x01E00000, 0x00C00000};

// Splits each 32-bit row into four bytes, highest first, whatever the byte order of the machine:
// 0x7FC00000 becomes 7F, C0, 00, 00. Value initialisation leaves rows 20 to 31 zero in both masks,
// hence transparent.
constexpr cursor_t makeArrow() {
  cursor_t c{};
  for (int row = 0; row < 20; ++row) {
    for (int b = 0; b < 4; ++b) {
      c.xorMask[row * 4 + b] = static_cast<uint8_t>(kArrowXor[row] >> (24 - 8 * b));
      c.andMask[row * 4 + b] = static_cast<uint8_t>(kArrowAnd[row] >> (24 - 8 * b));
    }
  }
  c.xHotSpot = 1;
  c.yHotSpot = 1;
  return c;
}

// Pages at or beyond this number get no buffer, and drawOn and eraseFrom ignore them.
constexpr int kMaxDivots = 8;

struct CursorState {
  DOVDC* dispDC;
  // Zero means shown, and each hide takes it one lower. MS_show never raises it above zero.
  int visible;
  int oldVisible;
  cursor_t cursor;
  color_t cursorColor;
  // mx and my are the position as the mouse reports it; screenmx and screenmy have the display
  // start added and are positions on the page.
  int mx, my;
  int screenmx, screenmy;
  rect_t msRect;
  // Buffers 0 to numDivots - 1 are allocated. It stays below the page count if memory runs out.
  int numDivots;
  void* msDivot[kMaxDivots];
  bool saved[kMaxDivots];  // the page's divot holds what the drawn cursor covers
};

CursorState ms;

void freeDivots() {
  for (int i = 0; i < kMaxDivots; ++i) {
    DOV_free(ms.msDivot[i]);
    ms.msDivot[i] = nullptr;
    ms.saved[i] = false;
  }
  ms.numDivots = 0;
}

// The buffers must be freed before the record is overwritten, or their pointers would be lost. A
// cleared record has a count of 0, which means shown, so the count is then set to -1.
void resetState() {
  freeDivots();
  ms = CursorState{};
  ms.visible = -1;
  ms.cursor = __DOV_def_cursor;
}

struct ResetHook {
  ResetHook() {
    ms.visible = -1;
    ms.cursor = makeArrow();
    DOV_addResetHook_(resetState);
  }
} resetHook;

bool fullScreen() { return DOV_state.fullScreen != 0; }

// Full screen through the support library: its mouse drives the cursor.
bool fsDirect() { return DOV_state.fsDirectMode != 0 && __DOV_haveFsDirect; }

dispBlock_t* block() { return ms.dispDC ? DOV_live_(ms.dispDC).v : nullptr; }

// All three entries are required before the driver's cursor is used. setCursorColor is optional
// and is tested where it is called. A true result also proves that block() is not null.
bool hardware() {
  dispBlock_t* v = block();
  return v && v->setCursor && v->showCursor && v->setCursorPos;
}

// Right and bottom are exclusive and nothing is clipped: with the pointer at x = 0 and a hot spot
// of 1, the box runs from -1 to 31.
void computeRect() {
  ms.msRect = {ms.screenmx - ms.cursor.xHotSpot, ms.screenmy - ms.cursor.yHotSpot, 0, 0};
  ms.msRect.right = ms.msRect.left + 32;
  ms.msRect.bottom = ms.msRect.top + 32;
}

// With fewer than 256 as the highest colour, the index is itself the pixel value. Deeper contexts
// need the value looked up in the colour table.
color_t realColor(const DOVDC& dc, int index) {
  if (!dc.colorTab || dc.mi.maxColor < 256) return static_cast<color_t>(index);
  color_t c;
  std::memcpy(&c, &dc.colorTab[index], sizeof c);
  return c;
}

// Runs `draw` with the context's active page switched to `page`.
template <class F>
void onPage(int page, F draw) {
  DOVDC* dc = ms.dispDC;
  dispBlock_t* v = block();
  if (!dc || !v) return;
  // The program may be drawing on another page, so its active page is remembered and put back
  // afterwards.
  const int active = v->activePage;
  if (active != page) DOV_setActivePage(dc, page);
  draw(DOV_live_(dc));
  if (active != page) DOV_setActivePage(dc, active);
}

void drawOn(int page) {
  if (page < 0 || page >= ms.numDivots) return;
  onPage(page, [&](DOVDC& dc) {
    rect_t r = ms.msRect;
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    // xRes is the last column, so the exclusive limit is one more: 640 for an xRes of 639.
    if (r.right > dc.mi.xRes + 1) r.right = dc.mi.xRes + 1;
    if (r.bottom > dc.mi.yRes + 1) r.bottom = dc.mi.yRes + 1;
    // Cleared before the early return, so a cursor wholly off the page leaves nothing for
    // eraseFrom to put back.
    ms.saved[page] = false;
    if (r.left >= r.right || r.top >= r.bottom) return;
    // Begin and end around the pair, so that a locking driver holds one lock for both.
    dc.beginDirectAccess();
    // The background must be saved before the image goes over it. Only the saved box is clipped;
    // the image keeps its unclipped corner so that the masks stay aligned with the hot spot.
    dc.getDivot(&dc, r.left, r.top, r.right, r.bottom, ms.msDivot[page]);
    ms.saved[page] = true;
    dc.putMouseImage(&dc, ms.msRect.left, ms.msRect.top, 4, 32, ms.cursor.andMask,
                     ms.cursor.xorMask, ms.cursorColor);
    dc.endDirectAccess();
  });
}

// The flag makes a second erase harmless: without it, old pixels would be put back over whatever
// has been drawn since.
void eraseFrom(int page) {
  if (page < 0 || page >= ms.numDivots || !ms.saved[page]) return;
  onPage(page, [&](DOVDC& dc) { dc.putDivot(&dc, ms.msDivot[page]); });
  ms.saved[page] = false;
}

int visualPage() {
  dispBlock_t* v = block();
  return v ? v->visualPage : 0;
}

// Callers must have checked hardware() first. The position is set before showing, so the cursor
// does not appear at its old place.
void showHardware(bool on) {
  dispBlock_t* v = block();
  if (on) v->setCursorPos(ms.dispDC, ms.screenmx, ms.screenmy);
  v->showCursor(ms.dispDC, on ? 1 : 0);
}

}  // namespace

const cursor_t __DOV_def_cursor = makeArrow();

const cursor_t* DOV_getDefCursor_() { return &__DOV_def_cursor; }
int MS_visible_() { return ms.visible; }

void MS_setDisplayDC_(DOVDC* dc) {
  ms.dispDC = dc;
  ms.visible = -1;
  if (!hardware()) {
    freeDivots();
    if (dc) {
      DOVDC& d = DOV_live_(dc);
      int pages = d.mi.maxPage + 1;
      if (pages > kMaxDivots) pages = kMaxDivots;
      // The box starts at 1 so that the size covers an unaligned position: at one bit per pixel,
      // columns 1 to 32 touch five bytes, not four.
      const int32_t size = d.divotSize(&d, 1, 1, 33, 33);
      for (int i = 0; i < pages && size > 0; ++i) {
        ms.msDivot[i] = DOV_malloc(static_cast<size_t>(size));
        if (!ms.msDivot[i]) break;
        ms.numDivots = i + 1;
      }
    }
  }
  if (dc) MS_setCursorColor(realColor(DOV_live_(dc), 15));
  if (fsDirect())
    if (auto set =
            DOV_fsDirectEntry<decltype(&fsdir::FD_setMouseCallback)>(DOV_fs_FD_setMouseCallback))
      set(dc ? __MS_moveCursor : nullptr);
}

void MS_show() {
  if (!fullScreen()) {
    win32::ShowCursor(win32::TRUE);
    return;
  }
  // Surplus shows are dropped here. After two hides from 0 the count is -2, so the first show only
  // reaches -1 and the second one draws.
  if (ms.visible >= 0) return;
  if (++ms.visible != 0 || !ms.dispDC) return;
  if (hardware()) {
    showHardware(true);
  } else {
    // The hot spot may have changed while the cursor was hidden, so the box is worked out afresh.
    computeRect();
    drawOn(visualPage());
  }
}

void MS_hide() {
  if (!fullScreen()) {
    win32::ShowCursor(win32::FALSE);
    return;
  }
  if (--ms.visible != -1 || !ms.dispDC) return;
  if (hardware())
    showHardware(false);
  else
    eraseFrom(visualPage());
}

void MS_obscure() {
  if (!fullScreen()) return;
  // A shown hardware cursor is left alone and the count stays at 0, so the MS_show that follows
  // returns early and the pair still balances.
  if (hardware() && ms.visible == 0) return;
  MS_hide();
}

void MS_setCursor(const cursor_t* cursor) {
  // Hiding first erases the old shape while its saved background is valid. The hide and show
  // cancel out, so a hidden cursor stays hidden. The shape is copied, so the caller may unload its
  // own afterwards.
  MS_hide();
  ms.cursor = *cursor;
  if (hardware()) block()->setCursor(ms.dispDC, &ms.cursor);
  MS_show();
}

// A software cursor already on screen keeps its old colour until it is next drawn.
void MS_setCursorColor(color_t color) {
  ms.cursorColor = color;
  dispBlock_t* v = block();
  if (v && v->setCursorColor) v->setCursorColor(ms.dispDC, color);
}

void MS_moveTo(int x, int y) {
  if (!fullScreen()) {
    win32::SetCursorPos(x, y);
    return;
  }
  if (fsDirect())
    if (auto set = DOV_fsDirectEntry<decltype(&fsdir::FD_setMousePos)>(DOV_fs_FD_setMousePos)) {
      set(x, y);
      return;
    }
  DD_setMousePos_(x, y);
}

void MS_getPos(int* x, int* y) {
  if (fullScreen()) {
    *x = ms.mx;
    *y = ms.my;
    return;
  }
  win32::POINT p{};
  win32::GetCursorPos(&p);
  *x = p.x;
  *y = p.y;
}

void __MS_moveCursor(int x, int y) {
  ms.mx = x;
  ms.my = y;
  int sx = x, sy = y;
  if (ms.dispDC) {
    const DOVDC& d = DOV_live_(ms.dispDC);
    sx += d.displayStartX;
    sy += d.displayStartY;
  }
  // An unchanged position ends here, which spares the software cursor a needless erase and redraw.
  if (sx == ms.screenmx && sy == ms.screenmy) return;
  ms.screenmx = sx;
  ms.screenmy = sy;
  if (ms.visible != 0 || !ms.dispDC) {
    computeRect();
    return;
  }
  if (hardware()) {
    computeRect();
    block()->setCursorPos(ms.dispDC, sx, sy);
    return;
  }
  // The old background goes back before the new one is saved, otherwise the saved pixels would
  // contain the cursor itself and leave a trail.
  const int page = visualPage();
  eraseFrom(page);
  computeRect();
  drawOn(page);
}

// Replays the last mouse position so that the new display start is added: a mouse at y = 20 with a
// start of 480 moves to 500 on the page.
void MS_displayStartChanged_() { __MS_moveCursor(ms.mx, ms.my); }

void MS_preChangeVisualPage_(int newPage) {
  // Showing the page that is already visible changes nothing.
  if (ms.visible != 0 || !ms.dispDC || hardware() || newPage == visualPage()) return;
  // Drawn while the new page is still out of view, so the cursor is there when it appears. The old
  // page keeps its own saved pixels until the switch is done.
  drawOn(newPage);
}

void MS_postChangeVisualPage_(int oldPage) {
  if (ms.visible != 0 || !ms.dispDC || hardware() || oldPage == visualPage()) return;
  eraseFrom(oldPage);
}

// The saved count has a single slot, shared with MS_saveState_, so the two save and restore pairs
// must not be nested.
void MS_saveCursor_() {
  ms.oldVisible = ms.visible;
  MS_hide();
}

void MS_restoreCursor_() {
  if (hardware()) {
    dispBlock_t* v = block();
    v->setCursor(ms.dispDC, &ms.cursor);
    if (v->setCursorColor) v->setCursorColor(ms.dispDC, ms.cursorColor);
    v->setCursorPos(ms.dispDC, ms.screenmx, ms.screenmy);
  }
  // Saving left the count at -1 if the cursor had been shown, so one show brings it back to 0 and
  // draws it. Any other count is simply put back.
  if (ms.oldVisible == 0) MS_show();
  ms.visible = ms.oldVisible;
}

void MS_saveState_() {
  // Lowers the count without erasing, unlike MS_hide. MS_restoreState_ cancels this with one show:
  // 0 goes to -1 and back to 0, while -1 goes to -2 and back without drawing.
  --ms.visible;
  ms.oldVisible = ms.visible;
  // The screen goes to the desktop: whatever the divots held is gone with it.
  for (bool& s : ms.saved) s = false;
}

void MS_restoreState_() {
  ms.visible = ms.oldVisible;
  MS_show();
}

void MS_sizeScreen_() {}

// ---------------------------------------------------------------------------------------------
// Cursor files.

namespace {

constexpr long kHeaderBytes = 22;
constexpr long kBitmapInfoBytes = 48;  // bitmap header and the two-colour palette
constexpr long kMaskBytes = 256;       // XOR mask, then AND mask

// Reads a little-endian word byte by byte, so neither alignment nor the machine's byte order
// matters: 02 00 gives 2.
uint16_t word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Opens a cursor file and checks its header; the open stream, or null with the result set.
FILE* openCursorFile(const char* name, uint8_t header[kHeaderBytes]) {
  FILE* f = DOV_openFile_("CURSORS\\", name, "rb");
  if (!f) {
    __DOV_result = grCursorNotFound;
    return nullptr;
  }
  const fileio_t& io = DOV_state.fileio;
  // The length test comes first, so a short read never leads to comparing unset bytes. The fields
  // must then be 0, type 2 for a cursor, exactly one image, and 32 by 32 pixels.
  const bool ok = io.fread(header, 1, kHeaderBytes, f) == static_cast<size_t>(kHeaderBytes) &&
                  word(header) == 0 && word(header + 2) == 2 && word(header + 4) == 1 &&
                  header[6] == 32 && header[7] == 32;
  if (!ok) {
    __DOV_result = grInvalidCursor;
    io.fclose(f);
    return nullptr;
  }
  return f;
}

}  // namespace

// Only the header is checked, so a file that is cut off later passes here and is refused by
// DOV_loadCursor. On failure __DOV_result tells a missing file from an invalid one.
int DOV_availableCursor(const char* name) {
  uint8_t header[kHeaderBytes];
  FILE* f = openCursorFile(name, header);
  if (!f) return 0;
  DOV_state.fileio.fclose(f);
  return 1;
}

// The caller owns the result and releases it with DOV_unloadCursor. Null means failure, with the
// reason in __DOV_result.
cursor_t* DOV_loadCursor(const char* name) {
  uint8_t header[kHeaderBytes];
  FILE* f = openCursorFile(name, header);
  if (!f) return nullptr;
  const fileio_t& io = DOV_state.fileio;
  auto* c = static_cast<cursor_t*>(DOV_malloc(sizeof(cursor_t)));
  if (!c) {
    __DOV_result = grNoMem;
    io.fclose(f);
    return nullptr;
  }
  c->xHotSpot = word(header + 10);
  c->yHotSpot = word(header + 12);
  // The masks are read from byte 70, that is 22 plus 48, into a local buffer, so the result is
  // filled only after a complete read.
  uint8_t masks[kMaskBytes];
  // A file that ends before its two masks is not a cursor file.
  const bool ok = io.fseek(f, kHeaderBytes + kBitmapInfoBytes, SEEK_SET) == 0 &&
                  io.fread(masks, 1, kMaskBytes, f) == static_cast<size_t>(kMaskBytes);
  io.fclose(f);
  if (!ok) {
    DOV_free(c);
    __DOV_result = grInvalidCursor;
    return nullptr;
  }
  // Rows are stored bottom-up; the AND mask marks transparent pixels, ours opaque ones.
  for (int row = 0; row < 32; ++row) {
    // Row 0 comes from byte 124 of the XOR mask, and its AND bytes from 252, since that mask
    // starts at 128. The AND bytes are inverted, so FF in the file, fully transparent, becomes 00.
    std::memcpy(c->xorMask + row * 4, masks + (31 - row) * 4, 4);
    for (int b = 0; b < 4; ++b)
      c->andMask[row * 4 + b] = static_cast<uint8_t>(~masks[128 + (31 - row) * 4 + b]);
  }
  return c;
}

void DOV_unloadCursor(cursor_t* cursor) {
  // The built-in cursor is a static object and must not reach DOV_free, so a caller may pass it
  // here like a loaded one.
  if (cursor && cursor != &__DOV_def_cursor) DOV_free(cursor);
}
