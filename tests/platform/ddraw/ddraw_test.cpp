// The DirectDraw stand-in: modes, the exclusive level, flipping chains, locks and the lock
// checker, colour fills with raster operations, copies, palettes, lost surfaces, presenting.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ddraw/control.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win32/headless.h"
#include "platform/win32/win32.h"

namespace {

using namespace ddraw;
namespace dd = vz::platform::ddraw;

win32::LRESULT plain_proc(HWND h, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
  return win32::DefWindowProc(h, m, w, l);
}

// Each test starts with a visible headless window and one DirectDraw object that has no
// cooperative level yet, so tests that need a display mode call exclusive() before primary().
// Surfaces made by primary() and offscreen() are recorded in surfaces_ and released in TearDown. A
// test that releases one itself must also clear the vector, or it would be released twice.
class DDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vz::platform::win32::headless::reset();
    vz::platform::win32::headless::set_echo(false);
    dd::reset();
    dd::set_lock_checking(true);
    win32::WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "Full";
    ASSERT_NE(win32::RegisterClass(&wc), 0);
    hwnd = win32::CreateWindowEx(0, "Full", "Full", win32::WS_POPUP | win32::WS_VISIBLE, 0, 0, 320,
                                 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    win32::SetActiveWindow(hwnd);
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
  }

  // Palettes and surfaces go before the object that made them, and then no live object may remain,
  // so a leaked reference fails the test that leaked it. A test that provokes lock violations on
  // purpose has to clear them before it ends. The reset comes last so that both checks still read
  // this test's state.
  void TearDown() override {
    for (IDirectDrawPalette* p : palettes_) p->Release();
    for (IDirectDrawSurface* s : surfaces_) s->Release();
    if (dd_) dd_->Release();
    EXPECT_EQ(dd::live_objects(), 0);
    EXPECT_EQ(dd::lock_violations(), 0u) << dd::lock_violation_report();
    dd::reset();
  }

  // The level comes first because SetDisplayMode is refused without it. A failed ASSERT here
  // returns only from this helper; the calling test carries on.
  void exclusive(int w = 320, int h = 240, int bits = 16) {
    ASSERT_EQ(dd_->SetCooperativeLevel(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(
        dd_->SetDisplayMode(static_cast<DWORD>(w), static_cast<DWORD>(h), static_cast<DWORD>(bits)),
        DD_OK);
  }

  // Zero back buffers asks for a plain primary surface, without the flip and complex caps. A
  // refusal is not asserted here: it comes back as null with its code in *result, so tests can
  // check failures too. Only a surface that was really made is recorded for TearDown.
  IDirectDrawSurface* primary(int backBuffers, DWORD extraCaps = 0, HRESULT* result = nullptr) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | extraCaps;
    if (backBuffers > 0) {
      d.dwFlags |= DDSD_BACKBUFFERCOUNT;
      d.dwBackBufferCount = static_cast<DWORD>(backBuffers);
      d.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    }
    IDirectDrawSurface* s = nullptr;
    HRESULT hr = dd_->CreateSurface(&d, &s, nullptr);
    if (result) *result = hr;
    if (s) surfaces_.push_back(s);
    return s;
  }

  // No pixel format is passed, so the surface takes the depth of the current display mode; the
  // copy test relies on this when it writes 16-bit pixels to it.
  IDirectDrawSurface* offscreen(int w, int h) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = static_cast<DWORD>(w);
    d.dwHeight = static_cast<DWORD>(h);
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DD_OK);
    if (s) surfaces_.push_back(s);
    return s;
  }

  // The address and pitch of a surface's memory, learnt through a lock.
  static std::uint8_t* address(IDirectDrawSurface* s, LONG* pitch = nullptr) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    auto* p = static_cast<std::uint8_t*>(d.lpSurface);
    if (pitch) *pitch = d.lPitch;
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    // The pointer outlives its lock only as a value to compare. With lock checking on, reading or
    // writing through it from here on counts as a violation.
    return p;
  }

  // For 16-bit surfaces only. Rows are lPitch bytes apart, so pixel (3, 2) at a pitch of 640 lies
  // at byte 2 * 640 + 2 * 3 = 1286.
  static void put16(IDirectDrawSurface* s, int x, int y, std::uint16_t v) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    std::memcpy(static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch + 2 * x, &v, 2);
    ASSERT_EQ(s->Unlock(nullptr), DD_OK);
  }

  static std::uint32_t get(IDirectDrawSurface* s, int x, int y) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    // Rounds up to whole bytes, so the pixel size follows the surface's depth: 8 bits give 1 byte,
    // 16 give 2. Only that many bytes are copied into the zeroed v, which leaves the upper ones 0.
    int bytes = static_cast<int>((d.ddpfPixelFormat.dwRGBBitCount + 7) / 8);
    std::uint32_t v = 0;
    std::memcpy(&v, static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch + bytes * x,
                static_cast<std::size_t>(bytes));
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    return v;
  }

  HWND hwnd = nullptr;
  IDirectDraw* dd_ = nullptr;
  std::vector<IDirectDrawSurface*> surfaces_;
  std::vector<IDirectDrawPalette*> palettes_;
};

// One enumerated mode, copied out of the descriptor during the callback so that it can be checked
// after the enumeration has ended.
struct Seen {
  int w, h, bits, pitch;
  bool modex;
};

HRESULT collect(DDSURFACEDESC* d, void* ctx) {
  auto* out = static_cast<std::vector<Seen>*>(ctx);
  const DDPIXELFORMAT& p = d->ddpfPixelFormat;
  // Both 5-5-5 and 5-6-5 modes report a bit count of 16, so the red mask tells them apart: 0xF800
  // is recorded as 16 and any other mask as 15. The palette flag is looked at first and gives 8.
  int bits = (p.dwFlags & DDPF_PALETTEINDEXED8) ? 8
             : p.dwRGBBitCount == 16            ? (p.dwRBitMask == 0xF800 ? 16 : 15)
                                                : static_cast<int>(p.dwRGBBitCount);
  out->push_back({static_cast<int>(d->dwWidth), static_cast<int>(d->dwHeight), bits,
                  static_cast<int>(d->lPitch), (d->ddsCaps.dwCaps & DDSCAPS_MODEX) != 0});
  // Cancelling at 100 entries keeps an enumeration that never ends from hanging the test.
  return out->size() < 100 ? DDENUMRET_OK : DDENUMRET_CANCEL;
}

TEST_F(DDrawTest, DefaultModesAreTheSmallModesAtEachDepthAndTheDesktop) {
  std::vector<Seen> seen;
  ASSERT_EQ(dd_->EnumDisplayModes(0, nullptr, &seen, collect), DD_OK);
  ASSERT_EQ(seen.size(), 13u);  // 3 resolutions x 4 depths, then the 1024x768x32 desktop
  int i = 0;
  // The order is part of the check: depth changes slowest, so entries 0 to 2 are the three 8-bit
  // sizes and entry 12 is the desktop.
  for (int bits : {8, 15, 16, 32})
    for (auto [w, h] : {std::pair{320, 200}, std::pair{320, 240}, std::pair{640, 480}}) {
      EXPECT_EQ(seen[i].w, w);
      EXPECT_EQ(seen[i].h, h);
      EXPECT_EQ(seen[i].bits, bits);
      // Rows have no padding. At 15 bits a pixel takes (15 + 7) / 8 = 2 bytes, so a 320-pixel row
      // is 640 bytes.
      EXPECT_EQ(seen[i].pitch, w * ((bits + 7) / 8));
      ++i;
    }
  EXPECT_EQ(seen[12].w, 1024);
  EXPECT_EQ(seen[12].h, 768);
  EXPECT_EQ(seen[12].bits, 32);
}

TEST_F(DDrawTest, EnumerationStopsWhenTheCallbackCancelsAndListsModeX) {
  dd::Config c = dd::config();
  // The new list is set after dd_ was created, so this also shows that an existing object follows
  // a later configuration.
  c.modes = {{320, 240, 8, true}, {320, 240, 16}, {640, 480, 16}};
  dd::configure(c);
  std::vector<Seen> seen;
  // collect alone would cancel only at 100 entries, so its result is ignored and this callback
  // cancels at the second. The third mode must then never arrive, while the enumeration itself
  // still reports DD_OK.
  auto first = [](DDSURFACEDESC* d, void* ctx) -> HRESULT {
    collect(d, ctx);
    return static_cast<std::vector<Seen>*>(ctx)->size() == 2 ? DDENUMRET_CANCEL : DDENUMRET_OK;
  };
  ASSERT_EQ(dd_->EnumDisplayModes(0, nullptr, &seen, first), DD_OK);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].modex);
  EXPECT_FALSE(seen[1].modex);
}

TEST_F(DDrawTest, DisplayModeNeedsTheExclusiveLevel) {
  EXPECT_EQ(dd_->SetDisplayMode(320, 240, 16), DDERR_NOEXCLUSIVEMODE);
  // The exclusive level needs both the full-screen flag and a window; each of these two calls
  // leaves one out.
  EXPECT_EQ(dd_->SetCooperativeLevel(hwnd, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
            DDERR_INVALIDPARAMS);
  ASSERT_EQ(dd_->SetCooperativeLevel(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  // A width of 321 and a depth of 24 are in no default mode, and neither is rounded to a near one.
  EXPECT_EQ(dd_->SetDisplayMode(321, 240, 16), DDERR_INVALIDMODE);
  EXPECT_EQ(dd_->SetDisplayMode(320, 240, 24), DDERR_INVALIDMODE);
  ASSERT_EQ(dd_->SetDisplayMode(320, 240, 16), DD_OK);
  EXPECT_TRUE(vz::platform::win32::IsFullScreenClient(hwnd));
  EXPECT_EQ(dd::current_mode().width, 320);

  // The exclusive level belongs to one object at a time: a second object is refused even with the
  // same window.
  IDirectDraw* other = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &other, nullptr), DD_OK);
  EXPECT_EQ(other->SetCooperativeLevel(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
            DDERR_EXCLUSIVEMODEALREADYSET);
  other->Release();

  // Going back to the normal level also gives up the display mode; a current width of 0 means that
  // none is set.
  ASSERT_EQ(dd_->SetCooperativeLevel(hwnd, DDSCL_NORMAL), DD_OK);
  EXPECT_FALSE(vz::platform::win32::IsFullScreenClient(hwnd));
  EXPECT_EQ(dd::current_mode().width, 0);
}

TEST_F(DDrawTest, SixteenBitsTakeTheFiveSixFiveModeElseTheFiveFiveFive) {
  struct Case {
    std::vector<dd::DisplayMode> modes;
    DWORD red;
  } cases[] = {
      {{{320, 240, 15}, {320, 240, 16}}, 0xF800},
      {{{320, 240, 15}}, 0x7C00},
      {{{320, 240, 16}}, 0xF800},
  };
  // Each pass asks for 16 bits. With both formats listed the 5-6-5 mode wins, though it stands
  // second in the list; a list with only the 15-bit mode still satisfies the request, with red
  // mask 0x7C00.
  for (const Case& c : cases) {
    dd::Config cfg = dd::config();
    cfg.modes = c.modes;
    dd::configure(cfg);
    exclusive();
    IDirectDrawSurface* s = primary(0);
    ASSERT_NE(s, nullptr);
    DDPIXELFORMAT pf{};
    ASSERT_EQ(s->GetPixelFormat(&pf), DD_OK);
    EXPECT_EQ(pf.dwRGBBitCount, 16u);
    EXPECT_EQ(pf.dwRBitMask, c.red);
    // Only one primary surface may exist at a time, so it has to go before the next pass. Clearing
    // the vector keeps TearDown from releasing it again.
    s->Release();
    surfaces_.clear();
  }
}

TEST_F(DDrawTest, FlippingChainAttachesItsBackBuffersInOrder) {
  exclusive();
  IDirectDrawSurface* front = primary(2);
  ASSERT_NE(front, nullptr);
  DDSURFACEDESC d{};
  ASSERT_EQ(front->GetSurfaceDesc(&d), DD_OK);
  EXPECT_EQ(d.dwBackBufferCount, 2u);
  EXPECT_EQ(d.dwWidth, 320u);
  EXPECT_EQ(d.lPitch, 640);
  EXPECT_TRUE(d.ddsCaps.dwCaps & DDSCAPS_FRONTBUFFER);
  EXPECT_TRUE(d.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY);

  std::vector<IDirectDrawSurface*> found;
  auto add = [](IDirectDrawSurface* s, DDSURFACEDESC*, void* ctx) -> HRESULT {
    static_cast<std::vector<IDirectDrawSurface*>*>(ctx)->push_back(s);
    return DDENUMRET_OK;
  };
  // A surface lists only the buffer directly behind it, so two back buffers are found in two
  // steps: the front gives the first, and the first gives the second.
  ASSERT_EQ(front->EnumAttachedSurfaces(&found, add), DD_OK);
  ASSERT_EQ(found.size(), 1u);
  DDSCAPS caps;
  found[0]->GetCaps(&caps);
  EXPECT_TRUE(caps.dwCaps & DDSCAPS_BACKBUFFER);
  ASSERT_EQ(found[0]->EnumAttachedSurfaces(&found, add), DD_OK);
  ASSERT_EQ(found.size(), 2u);
  ASSERT_EQ(found[1]->EnumAttachedSurfaces(&found, add), DD_OK);
  EXPECT_EQ(found.size(), 2u);  // the last buffer has nothing attached

  IDirectDrawSurface* back = nullptr;
  DDSCAPS want{DDSCAPS_BACKBUFFER};
  ASSERT_EQ(front->GetAttachedSurface(&want, &back), DD_OK);
  EXPECT_EQ(back, found[0]);
  // Enumeration and GetAttachedSurface each hand over a reference, which is given back here. The
  // front surface still holds the chain, so found[0] can be used below.
  for (IDirectDrawSurface* s : found) s->Release();
  back->Release();

  // A flip must be started from the front surface; a back buffer refuses it.
  EXPECT_EQ(found[0]->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
}

TEST_F(DDrawTest, FlipMovesTheMemoryAndPresentsTheNewFront) {
  exclusive();
  IDirectDrawSurface* front = primary(1);
  IDirectDrawSurface* back = nullptr;
  DDSCAPS want{DDSCAPS_BACKBUFFER};
  ASSERT_EQ(front->GetAttachedSurface(&want, &back), DD_OK);
  // Drops only the reference just received; the chain keeps the back buffer alive for the rest of
  // the test.
  back->Release();
  std::uint8_t* a = address(front);
  std::uint8_t* b = address(back);
  ASSERT_NE(a, b);
  put16(back, 3, 2, 0xF800);  // red, drawn while hidden
  std::size_t before = vz::platform::win32::headless::frame_count();
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // The surface objects keep their roles and exchange memory, so a pointer saved before a flip
  // belongs to the other surface afterwards.
  EXPECT_EQ(address(front), b);
  EXPECT_EQ(address(back), a);
  EXPECT_GT(vz::platform::win32::headless::frame_count(), before);
  const auto* f = vz::platform::win32::headless::last_frame(hwnd);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->fullscreen);
  ASSERT_EQ(f->width, 320);
  // Pixel (3, 2) is at index 2 * 320 + 3 = 643. The full five red bits of 0xF800 widen to 0xFF in
  // the presented frame.
  EXPECT_EQ(f->xrgb[2 * 320 + 3], 0xFF0000u);
  EXPECT_EQ(f->xrgb[0], 0u);

  // Flipping while a buffer is locked is refused.
  DDSURFACEDESC d{};
  // The lock is on the back buffer while the flip is asked of the front, so every buffer taking
  // part has to be unlocked, not just the one called.
  ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACEBUSY);
  ASSERT_EQ(back->Unlock(nullptr), DD_OK);
}

TEST_F(DDrawTest, FlipToATargetSwapsWithThatBuffer) {
  exclusive();
  IDirectDrawSurface* front = primary(2);
  std::vector<IDirectDrawSurface*> chain{front};
  // Walks the chain from front to back. Each surface lists only its next one, so a fresh list per
  // step must hold exactly one entry.
  for (int i = 0; i < 2; ++i) {
    std::vector<IDirectDrawSurface*> found;
    chain.back()->EnumAttachedSurfaces(
        &found, [](IDirectDrawSurface* s, DDSURFACEDESC*, void* ctx) -> HRESULT {
          static_cast<std::vector<IDirectDrawSurface*>*>(ctx)->push_back(s);
          return DDENUMRET_OK;
        });
    ASSERT_EQ(found.size(), 1u);
    found[0]->Release();
    chain.push_back(found[0]);
  }
  std::uint8_t* m[3] = {address(chain[0]), address(chain[1]), address(chain[2])};
  // With a named target only the front and that buffer trade memory: m0, m1, m2 becomes m2, m1,
  // m0, and the middle buffer stays as it was.
  ASSERT_EQ(front->Flip(chain[2], DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(address(chain[0]), m[2]);
  EXPECT_EQ(address(chain[1]), m[1]);
  EXPECT_EQ(address(chain[2]), m[0]);
  // Without a target each surface takes the memory of the one behind it and the last takes the
  // front's: m2, m1, m0 becomes m1, m0, m2.
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);  // rotation
  EXPECT_EQ(address(chain[0]), m[1]);
  EXPECT_EQ(address(chain[1]), m[0]);
  EXPECT_EQ(address(chain[2]), m[2]);
}

TEST_F(DDrawTest, LocksDoNotNestAndUnlockNeedsALock) {
  exclusive();
  IDirectDrawSurface* s = primary(0);
  DDSURFACEDESC d{};
  EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
  EXPECT_EQ(s->Lock(nullptr, nullptr, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
  // The right edge of 321 lies one pixel beyond the 320-pixel surface; the rectangle is refused,
  // not clipped.
  RECT bad{0, 0, 321, 10};
  EXPECT_EQ(s->Lock(&bad, &d, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
  RECT r{10, 4, 20, 8};
  ASSERT_EQ(s->Lock(&r, &d, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  ASSERT_EQ(s->Unlock(nullptr), DD_OK);
  // A partial lock points at the rectangle's corner: 4 rows of 640 bytes plus 10 pixels of 2
  // bytes. The refused second lock used the same descriptor and must have left it alone. address()
  // takes a lock itself, so it can run only after the unlock.
  EXPECT_EQ(static_cast<std::uint8_t*>(d.lpSurface), address(s) + 4 * 640 + 20);
}

TEST_F(DDrawTest, TouchingASurfaceOutsideALockIsReported) {
  exclusive();
  IDirectDrawSurface* s = primary(0);
  std::uint8_t* p = address(s);
  ASSERT_EQ(dd::lock_violations(), 0u);
  // Byte 645 is in row 1 (640 + 5). The volatile pointer keeps the compiler from dropping or
  // merging the accesses that the checker has to see.
  volatile std::uint8_t* v = p + 645;
  *v = 7;  // outside any lock
  EXPECT_EQ(dd::lock_violations(), 1u);
  EXPECT_NE(dd::lock_violation_report().find("at byte 645"), std::string::npos)
      << dd::lock_violation_report();
  // Inside a lock the same memory is free to use, and the next unlock closes it again.
  DDSURFACEDESC d{};
  ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  // The stray write was counted but still took effect, and this read inside the lock adds no
  // violation.
  EXPECT_EQ(static_cast<std::uint8_t*>(d.lpSurface)[645], 7);
  ASSERT_EQ(s->Unlock(nullptr), DD_OK);
  // A read counts as well as a write: the unlock has closed the memory again, so this brings the
  // total to two.
  std::uint8_t seen = *v;
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(dd::lock_violations(), 2u);
  // TearDown expects no violations, so the two made on purpose are cleared.
  dd::clear_lock_violations();
}

TEST_F(DDrawTest, ColourFillsApplyTheirRasterOperation) {
  exclusive();
  IDirectDrawSurface* s = primary(0);
  // The fill colour is the source of the operation and dst what the surface already holds.
  // SRCERASE keeps the source bits that are clear in dst: 0x3C3C & ~0xF0F0 = 0x0C0C.
  struct Case {
    bool rop;
    DWORD code;
    std::uint32_t dst, color, want;
  } cases[] = {
      {false, 0, 0x1234, 0xABCD, 0xABCD},        {true, SRCCOPY, 0x1234, 0xABCD, 0xABCD},
      {true, SRCAND, 0xF0F0, 0x3C3C, 0x3030},    {true, SRCPAINT, 0xF0F0, 0x3C3C, 0xFCFC},
      {true, SRCINVERT, 0xF0F0, 0x3C3C, 0xCCCC}, {true, SRCERASE, 0xF0F0, 0x3C3C, 0x0C0C},
      {false, 0, 0x0000, 0x12345678, 0x5678},  // colours beyond the depth are cut
  };
  for (const Case& c : cases) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    // First the whole surface is filled with dst, without a raster operation, to give the second
    // fill a known background.
    fx.dwFillColor = c.dst;
    ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    fx.dwFillColor = c.color;
    fx.dwROP = c.code;
    // Right and bottom edges are exclusive: (8, 7) is the last pixel filled, while (9, 7) and (8,
    // 8) keep the background.
    RECT r{5, 6, 9, 8};
    ASSERT_EQ(
        s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT | (c.rop ? DDBLT_ROP : 0), &fx),
        DD_OK);
    EXPECT_EQ(get(s, 5, 6), c.want) << std::hex << c.code;
    EXPECT_EQ(get(s, 8, 7), c.want);
    EXPECT_EQ(get(s, 9, 7), c.dst);
    EXPECT_EQ(get(s, 8, 8), c.dst);
  }
  DDBLTFX fx{};
  // Left equals right, so the rectangle has no width; that is an error, not a fill that does
  // nothing.
  RECT empty{5, 5, 5, 9};
  EXPECT_EQ(s->Blt(&empty, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
  DDSURFACEDESC d{};
  ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACEBUSY);
  ASSERT_EQ(s->Unlock(nullptr), DD_OK);
}

TEST_F(DDrawTest, CopiesFromAnOffscreenSurfaceStretchWhenTheSizesDiffer) {
  exclusive();
  IDirectDrawSurface* s = primary(0);
  IDirectDrawSurface* o = offscreen(4, 2);
  put16(o, 0, 0, 0x1111);
  put16(o, 1, 0, 0x2222);
  put16(o, 0, 1, 0x3333);
  // Only three of these four source pixels were written; (1, 1) keeps the black of a new surface,
  // which the stretched copy checks below.
  RECT src{0, 0, 2, 2};
  RECT same{10, 10, 12, 12};
  ASSERT_EQ(s->Blt(&same, o, &src, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(get(s, 11, 10), 0x2222u);
  EXPECT_EQ(get(s, 10, 11), 0x3333u);
  // Doubling 2x2 to 4x4 repeats each source pixel over a 2x2 block without blending: column 21 is
  // offset 1 and still reads source column 0, while column 22 is offset 2 and reads column 1.
  RECT big{20, 20, 24, 24};
  ASSERT_EQ(s->Blt(&big, o, &src, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(get(s, 21, 21), 0x1111u);
  EXPECT_EQ(get(s, 22, 21), 0x2222u);
  EXPECT_EQ(get(s, 23, 23), 0u);
  EXPECT_EQ(get(s, 20, 22), 0x3333u);
}

TEST_F(DDrawTest, LostSurfacesFailUntilRestoredAndComeBackBlack) {
  exclusive();
  IDirectDrawSurface* s = primary(1);
  put16(s, 1, 1, 0x7777);
  dd::lose_surfaces();
  DDSURFACEDESC d{};
  EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(s->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
  DDBLTFX fx{};
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACELOST);
  // Restoring the front brings back the whole chain, but not the picture: the 0x7777 pixel written
  // above reads as 0.
  ASSERT_EQ(s->Restore(), DD_OK);
  EXPECT_EQ(s->IsLost(), DD_OK);
  EXPECT_EQ(get(s, 1, 1), 0u);
  EXPECT_EQ(s->Flip(nullptr, DDFLIP_WAIT), DD_OK);  // the back buffer came back with it
}

TEST_F(DDrawTest, AMinimisedExclusiveWindowLosesItsSurfacesUntilItReturns) {
  exclusive();
  IDirectDrawSurface* s = primary(0);
  win32::ShowWindow(hwnd, win32::SW_MINIMIZE);
  EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  // Restoring is refused while the window is minimised. Showing the window again only makes it
  // possible: the surface stays lost until Restore is called.
  EXPECT_EQ(s->Restore(), DDERR_WRONGMODE);
  win32::ShowWindow(hwnd, win32::SW_RESTORE);
  EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(s->Restore(), DD_OK);
  EXPECT_EQ(s->IsLost(), DD_OK);
}

TEST_F(DDrawTest, DisplayMemoryDemandFailsWhenTheChainDoesNotFit) {
  dd::Config c = dd::config();
  // Three 320x240 buffers of 2 bytes a pixel need 460,800 bytes, so this leaves the chain exactly
  // one byte short.
  c.video_memory = 3 * 320 * 240 * 2 - 1;
  dd::configure(c);
  exclusive();
  HRESULT hr;
  EXPECT_EQ(primary(2, DDSCAPS_VIDEOMEMORY, &hr), nullptr);
  EXPECT_EQ(hr, DDERR_OUTOFVIDEOMEMORY);
  // Without the explicit demand for video memory the same chain is made in system memory instead
  // of failing.
  IDirectDrawSurface* s = primary(2, 0, &hr);
  ASSERT_NE(s, nullptr);
  DDSCAPS caps;
  s->GetCaps(&caps);
  EXPECT_TRUE(caps.dwCaps & DDSCAPS_SYSTEMMEMORY);
  // The chain made above is still alive, so a second primary surface is refused whatever memory is
  // left.
  EXPECT_EQ(primary(0, 0, &hr), nullptr);
  EXPECT_EQ(hr, DDERR_PRIMARYSURFACEALREADYEXISTS);
}

TEST_F(DDrawTest, ChainsNeedTheExclusiveLevelAndBackBufferCount) {
  HRESULT hr;
  EXPECT_EQ(primary(0, 0, &hr), nullptr);
  EXPECT_EQ(hr, DDERR_NOCOOPERATIVELEVELSET);
  ASSERT_EQ(dd_->SetCooperativeLevel(hwnd, DDSCL_NORMAL), DD_OK);
  // The normal level allows a plain primary surface but no flipping chain.
  EXPECT_EQ(primary(1, 0, &hr), nullptr);
  EXPECT_EQ(hr, DDERR_NOEXCLUSIVEMODE);
  IDirectDrawSurface* desk = primary(0, 0, &hr);
  ASSERT_NE(desk, nullptr);  // the desktop's own surface
  DDSURFACEDESC d{};
  desk->GetSurfaceDesc(&d);
  // No display mode has been set, so the surface has the desktop's width.
  EXPECT_EQ(d.dwWidth, 1024u);
}

TEST_F(DDrawTest, EightBitPicturesArePresentedThroughTheirPalette) {
  exclusive(320, 200, 8);
  IDirectDrawSurface* s = primary(0);
  // Every entry starts black, so a colour in the frame can only come from the SetEntries call
  // below.
  PALETTEENTRY pal[256]{};
  IDirectDrawPalette* p = nullptr;
  ASSERT_EQ(dd_->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, pal, &p, nullptr), DD_OK);
  palettes_.push_back(p);
  ASSERT_EQ(s->SetPalette(p), DD_OK);
  DDBLTFX fx{};
  fx.dwFillColor = 5;
  RECT r{0, 0, 2, 1};
  ASSERT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
  PALETTEENTRY five{0x10, 0x20, 0x30, 0};
  // Entries run from 0 to 255, so a start of 256 is out of range even for a single entry.
  EXPECT_EQ(p->SetEntries(0, 256, 1, &five), DDERR_INVALIDPARAMS);
  ASSERT_EQ(p->SetEntries(0, 5, 1, &five), DD_OK);
  // Nothing is drawn after the entry changed, so the palette change alone must have presented a
  // new frame. The fill covers columns 0 and 1; pixel 2 still has index 0 and stays black.
  const auto* f = vz::platform::win32::headless::last_frame(hwnd);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->height, 200);
  EXPECT_EQ(f->xrgb[1], 0x102030u);
  EXPECT_EQ(f->xrgb[2], 0u);
  PALETTEENTRY back{};
  ASSERT_EQ(p->GetEntries(0, 5, 1, &back), DD_OK);
  EXPECT_EQ(back.peGreen, 0x20);

  IDirectDrawSurface* deep = nullptr;
  // The 8-bit primary has to go before the 16-bit one can be made. The palette stays alive, so the
  // refusal below is about the new surface's depth.
  s->Release();
  surfaces_.clear();
  ASSERT_EQ(dd_->SetDisplayMode(320, 240, 16), DD_OK);
  deep = primary(0);
  EXPECT_EQ(deep->SetPalette(p), DDERR_NOTPALETTIZED);
}

TEST_F(DDrawTest, RestoringTheDisplayModeShowsTheWindowAgain) {
  exclusive();
  IDirectDrawSurface* s = primary(0);
  // Leaving the mode also loses the surface made for it, and the display reports the desktop's
  // size again.
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  EXPECT_FALSE(vz::platform::win32::IsFullScreenClient(hwnd));
  EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  DDSURFACEDESC d{};
  ASSERT_EQ(dd_->GetDisplayMode(&d), DD_OK);
  EXPECT_EQ(d.dwWidth, 1024u);
}

TEST_F(DDrawTest, AnAbsentDisplayInterfaceCannotBeCreated) {
  dd::Config c = dd::config();
  c.available = false;
  dd::configure(c);
  // Starts as a non-null dummy, so the null check below proves that the failed call cleared the
  // pointer. It is never dereferenced.
  IDirectDraw* other = reinterpret_cast<IDirectDraw*>(1);
  EXPECT_EQ(DirectDrawCreate(nullptr, &other, nullptr), DDERR_NODIRECTDRAWHW);
  EXPECT_EQ(other, nullptr);
}

TEST_F(DDrawTest, CapabilitiesFollowTheConfiguration) {
  dd::Config c = dd::config();
  c.color_fill = false;
  c.three_d = true;
  c.hardware = false;
  c.video_memory = 2u << 20;
  dd::configure(c);
  DDCAPS caps{};
  // dd_ existed before the configuration changed, so the capabilities are read afresh at each
  // call. Plain copies stay available when colour fills are switched off.
  ASSERT_EQ(dd_->GetCaps(&caps, nullptr), DD_OK);
  EXPECT_FALSE(caps.dwCaps & DDCAPS_BLTCOLORFILL);
  EXPECT_TRUE(caps.dwCaps & DDCAPS_3D);
  EXPECT_TRUE(caps.dwCaps & DDCAPS_NOHARDWARE);
  EXPECT_TRUE(caps.dwCaps & DDCAPS_BLT);
  EXPECT_EQ(caps.dwVidMemTotal, 2u << 20);
  exclusive();
  primary(1);
  ASSERT_EQ(dd_->GetCaps(&caps, nullptr), DD_OK);
  // The front and one back buffer take 2 * 320 * 240 * 2 = 307,200 bytes of the 2,097,152, leaving
  // 1,789,952 free.
  EXPECT_EQ(caps.dwVidMemFree, (2u << 20) - 2 * 320 * 240 * 2);
}

}  // namespace
