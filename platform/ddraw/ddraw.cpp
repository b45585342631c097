// The DirectDraw stand-in: one display with its modes, the exclusive level, surfaces in
// memory that the lock checker guards, palettes, losing and restoring surfaces, and presenting
// the visible buffer in the window of the exclusive level.
#include "platform/ddraw/ddraw.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ddraw/control.h"
#include "platform/guard/guard.h"
#include "platform/win32/win32.h"

namespace vz::platform::ddraw {

using namespace ::ddraw;
using guard::Memory;
using guard::Open;

namespace {

// A pixel layout. Depth 15 is kept apart from 16, although both use two bytes, because only the
// channel masks tell them apart. A default-made Format with `bits` 0 stands for a depth that is
// not supported, and callers test for that.
struct Format {
  int bits = 0;   // 8, 15, 16, 24 or 32
  int bytes = 0;  // per pixel
  DWORD r = 0, g = 0, b = 0;
  bool indexed() const { return bits == 8; }
  DWORD count() const { return bits == 15 ? 16u : static_cast<DWORD>(bits); }
  // Covers the bits one pixel occupies, for example 0xFFFFFF at three bytes. Four bytes are a case
  // of their own because shifting a 32-bit value by 32 is undefined.
  std::uint32_t mask() const { return bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1; }
};

Format format_of(int bits) {
  switch (bits) {
    case 8: return {8, 1, 0, 0, 0};
    case 15: return {15, 2, 0x7C00, 0x03E0, 0x001F};
    case 16: return {16, 2, 0xF800, 0x07E0, 0x001F};
    case 24: return {24, 3, 0xFF0000, 0x00FF00, 0x0000FF};
    case 32: return {32, 4, 0xFF0000, 0x00FF00, 0x0000FF};
    default: return {};
  }
}

// A 15-bit format is reported with a bit count of 16, so a program must look at the masks to know
// 5:5:5 from 5:6:5. CreateSurface reads a requested format by the same rule, through the red mask.
DDPIXELFORMAT pixel_format(const Format& f) {
  DDPIXELFORMAT p{};
  p.dwSize = sizeof p;
  p.dwFlags = f.indexed() ? DDPF_PALETTEINDEXED8 : DDPF_RGB;
  p.dwRGBBitCount = f.count();
  p.dwRBitMask = f.r;
  p.dwGBitMask = f.g;
  p.dwBBitMask = f.b;
  return p;
}

// Rounds a row up to a multiple of four bytes. A 5-pixel row at 24 bits needs 15 bytes, and (15 +
// 3) & ~3 gives 16.
int pitch_of(int width, const Format& f) { return (width * f.bytes + 3) & ~3; }

class Surface;
class Palette;
class Display;

// The one display the stand-in drives.
struct Device {
  Config config = default_config();
  // While this is false, the next current_config() call builds the default again. reset() relies
  // on that instead of computing the default itself.
  bool config_set = false;
  Display* owner = nullptr;   // display object holding the exclusive level
  HWND window = nullptr;      // its window
  DisplayMode mode{0, 0, 0};  // 0 x 0: the desktop's own mode
  Surface* primary = nullptr;
  // Not owned. A surface enters itself on construction and leaves on destruction, so the list can
  // be walked to mark losses and to add up display memory.
  std::vector<Surface*> surfaces;
  // Counts display objects, surfaces and palettes together. Each back buffer counts as a surface
  // of its own.
  int objects = 0;
  int next_id = 1;
  std::uint64_t presents = 0;
  std::vector<std::uint32_t> scratch;  // 8-bit pictures converted for presenting
};

Device& device() {
  static Device d;
  return d;
}

const Config& current_config() {
  Device& d = device();
  if (!d.config_set) {
    d.config = default_config();
    d.config_set = true;
  }
  return d.config;
}

// The user has switched away from the exclusive level.
bool away() {
  // `window` is set only while some display object holds the exclusive level, so without that
  // level the answer is false.
  Device& d = device();
  return d.window && ::win32::IsIconic(d.window);
}

// A reference-counted table of 256 colours. It starts with its creator's reference, and a surface
// it is attached to holds another, so it lives on after the creator's release for as long as a
// surface uses it.
class Palette final : public IDirectDrawPalette {
 public:
  explicit Palette(const PALETTEENTRY* entries) {
    ++device().objects;
    // Copies a full table of 256 entries, so the caller must supply that many. With null the table
    // stays all zero, which presents as black.
    if (entries) std::memcpy(entries_, entries, sizeof entries_);
  }
  ~Palette() override { --device().objects; }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT GetEntries(DWORD, DWORD start, DWORD count, PALETTEENTRY* out) override {
    // `start` is tested first so that 256 - start cannot wrap, and comparing against that
    // difference avoids an overflow in start + count. From entry 250, a count of 6 passes and 7 is
    // refused.
    if (!out || start >= 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
    std::memcpy(out, entries_ + start, count * sizeof(PALETTEENTRY));
    return DD_OK;
  }
  HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* in) override;
  const PALETTEENTRY* entries() const { return entries_; }

 private:
  ULONG refs_ = 1;
  PALETTEENTRY entries_[256]{};
};

// One surface interface over a block of guarded memory. Flipping moves the memory between
// interfaces, while the caps, palette, lock state and lost state stay with the interface. In a
// flipping chain the front surface owns the others and deletes them with itself.
class Surface final : public IDirectDrawSurface {
 public:
  // `mem` must hold at least pitch_of(width, f) * height bytes, since each row address is worked
  // out from that pitch. CreateSurface sizes it by the same function.
  Surface(int width, int height, const Format& f, DWORD caps, std::unique_ptr<Memory> mem)
      : width_(width),
        height_(height),
        pitch_(pitch_of(width, f)),
        format_(f),
        caps_(caps),
        mem_(std::move(mem)) {
    ++device().objects;
    device().surfaces.push_back(this);
  }
  ~Surface() override {
    // Gives back the reference that SetPalette took.
    if (palette_) palette_->Release();
    auto& all = device().surfaces;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    --device().objects;
  }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT Blt(RECT* dest, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
              DDBLTFX* fx) override;
  HRESULT EnumAttachedSurfaces(void* context, LPDDENUMSURFACESCALLBACK callback) override;
  HRESULT Flip(IDirectDrawSurface* target, DWORD flags) override;
  HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out) override;
  HRESULT GetCaps(DDSCAPS* caps) override {
    if (!caps) return DDERR_INVALIDPARAMS;
    caps->dwCaps = caps_;
    return DD_OK;
  }
  HRESULT GetPixelFormat(DDPIXELFORMAT* out) override {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = pixel_format(format_);
    return DD_OK;
  }
  HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override {
    if (!desc) return DDERR_INVALIDPARAMS;
    describe(desc, nullptr);
    return DD_OK;
  }
  HRESULT IsLost() override {
    // Nothing reports the window being minimised to the surfaces, so the state is looked up here,
    // as in Lock, Blt and Flip, before `lost_` is read.
    note_away();
    return lost_ ? DDERR_SURFACELOST : DD_OK;
  }
  HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) override;
  HRESULT Restore() override;
  HRESULT SetPalette(IDirectDrawPalette* palette) override;
  HRESULT Unlock(void* pointer) override;

  // The chain of a flipping primary: the front interface first. Empty for lone surfaces.
  std::vector<Surface*> chain;
  Surface* head = nullptr;  // the primary that made this surface, or null

  bool is_front() const { return device().primary == this; }
  Memory& memory() { return *mem_; }
  const Format& format() const { return format_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return pitch_; }
  bool lost() const { return lost_; }
  bool locked() const { return locked_; }
  void lose() { lost_ = true; }
  Palette* palette() const { return palette_; }
  // Exchanges only the ownership of the pixels, so nothing is copied. Pointers obtained from an
  // earlier lock then belong to the other interface's memory.
  void swap_memory(Surface& other) { std::swap(mem_, other.mem_); }

  void describe(DDSURFACEDESC* desc, void* pointer) const {
    // The whole structure is overwritten and the caller's dwSize is not consulted. With a null
    // `pointer` the DDSD_LPSURFACE flag stays clear, which is how a plain description differs from
    // one made by Lock.
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof *desc;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<DWORD>(width_);
    desc->dwHeight = static_cast<DWORD>(height_);
    desc->lPitch = pitch_;
    desc->ddpfPixelFormat = pixel_format(format_);
    desc->ddsCaps.dwCaps = caps_;
    // Only the front surface carries the chain, so only it reports a count, and the count leaves
    // out the front itself: a chain of three gives 2.
    if (!chain.empty() && chain.front() == this) {
      desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
      desc->dwBackBufferCount = static_cast<DWORD>(chain.size() - 1);
    }
    if (pointer) {
      desc->dwFlags |= DDSD_LPSURFACE;
      desc->lpSurface = pointer;
    }
  }

  // Surfaces are lost while the user is away from the exclusive level.
  static void note_away() {
    if (!away()) return;
    // The mark goes on all live surfaces, off-screen ones included, and it stays after the window
    // comes back, until Restore clears it.
    for (Surface* s : device().surfaces) s->lost_ = true;
  }

 private:
  bool valid_rect(const RECT& r) const {
    // Right and bottom are exclusive, so they may equal the surface's size, while empty and
    // reversed rectangles fail. Callers compute addresses straight from an accepted rectangle,
    // without clipping.
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width_ &&
           r.bottom <= height_;
  }
  // Copies only the pixel's own bytes into a zeroed value, so on a little-endian machine a 24-bit
  // pixel arrives as 0x00RRGGBB. Using memcpy also allows pixels at odd addresses.
  std::uint32_t read(const std::uint8_t* p) const {
    std::uint32_t v = 0;
    std::memcpy(&v, p, static_cast<std::size_t>(format_.bytes));
    return v;
  }
  void write(std::uint8_t* p, std::uint32_t v) const {
    std::memcpy(p, &v, static_cast<std::size_t>(format_.bytes));
  }
  HRESULT fill(const RECT& r, std::uint32_t color, bool rop, DWORD code);
  HRESULT copy(const RECT& r, Surface& src, const RECT& sr);

  ULONG refs_ = 1;
  int width_, height_, pitch_;
  Format format_;
  DWORD caps_;
  std::unique_ptr<Memory> mem_;
  bool locked_ = false;
  // Kept from Lock to Unlock: a read-only lock of the front buffer changes nothing, so Unlock need
  // not present it again.
  bool lock_writes_ = false;
  bool lost_ = false;
  Palette* palette_ = nullptr;
};

void present();

// The object a program gets from DirectDrawCreate. It keeps only its reference count and
// cooperative level; the mode, exclusive window and primary surface are shared through Device,
// where `owner` tells which object may change them. Surfaces keep no pointer to the display object
// that made them, and releasing it does not free them.
class Display final : public IDirectDraw {
 public:
  Display() { ++device().objects; }
  ~Display() override {
    // Without this, Device would go on pointing at a deleted owner and the window would stay full
    // screen.
    if (device().owner == this) leave_exclusive();
    --device().objects;
  }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    if (--refs_ > 0) return refs_;
    delete this;
    return 0;
  }
  HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** out,
                        void* outer) override {
    if (!out || outer) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!(flags & DDPCAPS_8BIT)) return DDERR_INVALIDPARAMS;
    *out = new Palette(entries);
    return DD_OK;
  }
  HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer) override;
  HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC* filter, void* context,
                           LPDDENUMMODESCALLBACK callback) override;
  HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) override;
  HRESULT GetDisplayMode(DDSURFACEDESC* desc) override;
  HRESULT RestoreDisplayMode() override;
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override;
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits) override;
  // Returns at once, so it gives a caller's loop no pacing.
  HRESULT WaitForVerticalBlank(DWORD, HANDLE) override { return DD_OK; }

 private:
  void leave_exclusive();
  ULONG refs_ = 1;
  DWORD level_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The desktop and presenting.

DisplayMode desktop() {
  ::win32::HDC dc = ::win32::GetDC(nullptr);
  // The depth comes from the system and may be one format_of does not know; GetDisplayMode and a
  // primary surface then fall back to 32 bits.
  DisplayMode m{::win32::GetDeviceCaps(dc, ::win32::HORZRES),
                ::win32::GetDeviceCaps(dc, ::win32::VERTRES),
                ::win32::GetDeviceCaps(dc, ::win32::BITSPIXEL)};
  ::win32::ReleaseDC(nullptr, dc);
  return m;
}

vz::platform::win32::PixelFormat present_format(const Format& f) {
  // Passes the storage size instead of the colour depth: a 15-bit picture goes out as 16 bits per
  // pixel with 5:5:5 masks.
  return {f.bytes * 8, static_cast<std::uint32_t>(f.r), static_cast<std::uint32_t>(f.g),
          static_cast<std::uint32_t>(f.b)};
}

// Shows the front buffer of the primary surface in the exclusive window.
void present() {
  Device& d = device();
  Surface* s = d.primary;
  // Having nothing to show is not an error: without an exclusive window, a primary or intact
  // contents the call does nothing and is not counted. Callers therefore present after any change
  // without checking first.
  if (!d.window || !s || s->lost() || !::win32::IsWindow(d.window)) return;
  // The lock checker may keep surface memory closed outside locks, so it is opened here for the
  // length of this read.
  Open open(s->memory());
  const Format& f = s->format();
  if (f.indexed()) {
    // The window layer is given no palette, so 8-bit pixels are turned into 32-bit ones here.
    // Source rows are found by the surface's pitch, while the scratch rows are packed at width * 4
    // bytes.
    d.scratch.assign(static_cast<std::size_t>(s->width()) * static_cast<std::size_t>(s->height()),
                     0);
    const PALETTEENTRY* pal = s->palette() ? s->palette()->entries() : nullptr;
    for (int y = 0; y < s->height(); ++y) {
      const std::uint8_t* row = s->memory().data() + static_cast<std::ptrdiff_t>(y) * s->pitch();
      for (int x = 0; x < s->width(); ++x) {
        std::uint32_t c = 0;
        if (pal) {
          const PALETTEENTRY& e = pal[row[x]];
          // Packs the entry as 0x00RRGGBB, so red 1, green 2, blue 3 becomes 0x010203. A surface
          // without a palette leaves the pixel black.
          c = (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
        }
        d.scratch[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->width()) +
                  static_cast<std::size_t>(x)] = c;
      }
    }
    vz::platform::win32::PresentClient(d.window, d.scratch.data(), s->width(), s->height(),
                                       s->width() * 4, vz::platform::win32::kFormatXRGB);
  } else {
    vz::platform::win32::PresentClient(d.window, s->memory().data(), s->width(), s->height(),
                                       s->pitch(), present_format(f));
  }
  ++d.presents;
}

// A black picture of the new mode until a primary surface shows something.
void present_black() {
  Device& d = device();
  // Needed after a mode change because SetDisplayMode marks an existing primary as lost, and
  // present() shows nothing for a lost surface. This picture counts in `presents` too.
  if (!d.window || d.mode.width <= 0) return;
  d.scratch.assign(static_cast<std::size_t>(d.mode.width) * static_cast<std::size_t>(d.mode.height),
                   0);
  vz::platform::win32::PresentClient(d.window, d.scratch.data(), d.mode.width, d.mode.height,
                                     d.mode.width * 4, vz::platform::win32::kFormatXRGB);
  ++d.presents;
}

void lose_all() {
  // Only sets the marks. The pixels stay as they are until Restore clears them.
  for (Surface* s : device().surfaces) s->lose();
}

// ---------------------------------------------------------------------------------------------
// Palettes.

ULONG Palette::Release() {
  if (--refs_ > 0) return refs_;
  delete this;
  return 0;
}

HRESULT Palette::SetEntries(DWORD, DWORD start, DWORD count, const PALETTEENTRY* in) {
  if (!in || start >= 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
  std::memcpy(entries_ + start, in, count * sizeof(PALETTEENTRY));
  Device& d = device();
  // Changing colours alters the visible picture without touching a pixel, so the front buffer is
  // shown again. A palette attached only to other surfaces causes no presenting.
  if (d.primary && d.primary->palette() == this) present();
  return DD_OK;
}

// ---------------------------------------------------------------------------------------------
// Surfaces.

ULONG Surface::Release() {
  // A back buffer's count can reach zero while the object lives on, because its primary deletes
  // it. The test stops a further Release from wrapping the unsigned count, and GetAttachedSurface
  // can raise it again from zero.
  if (refs_ > 0) --refs_;
  // Back buffers go with their primary surface.
  if (head || refs_ > 0) return refs_;
  // Cleared before the deletion, so that present() cannot reach a dead surface and CreateSurface
  // accepts a new primary.
  if (device().primary == this) device().primary = nullptr;
  for (Surface* s : chain)
    if (s != this) delete s;
  delete this;
  return 0;
}

HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE) {
  // All checks come before any state changes, so a failed Lock leaves the surface unlocked and
  // needs no Unlock.
  if (!desc) return DDERR_INVALIDPARAMS;
  note_away();
  if (lost_) return DDERR_SURFACELOST;
  if (locked_) return DDERR_SURFACEBUSY;
  RECT r{0, 0, width_, height_};
  if (rect) {
    if (!valid_rect(*rect)) return DDERR_INVALIDRECT;
    r = *rect;
  }
  // Paired with the close() in Unlock. A second Lock is refused while `locked_` is set, even for a
  // different rectangle, so there is one opening per lock.
  mem_->open();
  locked_ = true;
  lock_writes_ = !(flags & DDLOCK_READONLY);
  // Describes the full surface, but the pointer is to the rectangle's first pixel. With a pitch of
  // 1280 at 16 bits, left 10 and top 2 give an offset of 2 * 1280 + 10 * 2 = 2580 bytes.
  describe(desc,
           mem_->data() + static_cast<std::ptrdiff_t>(r.top) * pitch_ + r.left * format_.bytes);
  return DD_OK;
}

HRESULT Surface::Unlock(void*) {
  // The pointer argument is not needed, as a surface has one lock at a time. The lost state is not
  // tested either, so a surface lost while locked can still be unlocked; present() then shows
  // nothing.
  if (!locked_) return DDERR_NOTLOCKED;
  locked_ = false;
  mem_->close();
  if (lock_writes_ && is_front()) present();
  return DD_OK;
}

HRESULT Surface::Restore() {
  if (away()) return DDERR_WRONGMODE;
  Surface* top = head ? head : this;
  // Restoring any member restores its whole chain. A lone surface has an empty chain and is
  // wrapped in a list of one.
  std::vector<Surface*> all = top->chain.empty() ? std::vector<Surface*>{top} : top->chain;
  for (Surface* s : all) {
    // Members that were not lost keep their pixels.
    if (!s->lost_) continue;
    // The contents of a lost surface are gone.
    Open open(*s->mem_);
    std::memset(s->mem_->data(), 0, s->mem_->size());
    s->lost_ = false;
  }
  if (top->is_front()) present();
  return DD_OK;
}

HRESULT Surface::SetPalette(IDirectDrawPalette* palette) {
  if (!format_.indexed()) return DDERR_NOTPALETTIZED;
  auto* p = static_cast<Palette*>(palette);
  // The new reference is taken before the old one is dropped. Setting the palette that is already
  // attached would otherwise delete it if the surface held its last reference. Null detaches the
  // palette.
  if (p) p->AddRef();
  if (palette_) palette_->Release();
  palette_ = p;
  if (is_front()) present();
  return DD_OK;
}

HRESULT Surface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out) {
  if (!caps || !out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  Surface* top = head ? head : this;
  const auto& c = top->chain;
  // Each member leads to the next one: with front F and back buffers B1 and B2, F gives B1, B1
  // gives B2 and B2 gives DDERR_NOTFOUND. A lone surface searches an empty chain and ends the same
  // way.
  auto it = std::find(c.begin(), c.end(), this);
  if (it == c.end() || it + 1 == c.end()) return DDERR_NOTFOUND;
  Surface* next = *(it + 1);
  DDSCAPS have;
  next->GetCaps(&have);
  // The neighbour must have all the requested bits, and the search goes no further than that
  // neighbour. The second back buffer, for instance, is not marked DDSCAPS_BACKBUFFER, so asking
  // B1 for that bit fails.
  if ((have.dwCaps & caps->dwCaps) != caps->dwCaps) return DDERR_NOTFOUND;
  next->AddRef();
  *out = next;
  return DD_OK;
}

HRESULT Surface::EnumAttachedSurfaces(void* context, LPDDENUMSURFACESCALLBACK callback) {
  if (!callback) return DDERR_INVALIDPARAMS;
  Surface* top = head ? head : this;
  const auto& c = top->chain;
  auto it = std::find(c.begin(), c.end(), this);
  // Having nothing attached counts as success, without a callback.
  if (it == c.end() || it + 1 == c.end()) return DD_OK;
  Surface* next = *(it + 1);
  // This reference goes with the surface to the callback; nothing here takes it back.
  next->AddRef();
  DDSURFACEDESC desc;
  next->describe(&desc, nullptr);
  callback(next, &desc, context);
  return DD_OK;
}

HRESULT Surface::Flip(IDirectDrawSurface* target, DWORD) {
  // Back buffers have an empty chain of their own, so only the front surface of a flipping chain
  // gets past this.
  if (chain.empty() || chain.front() != this) return DDERR_NOTFLIPPABLE;
  note_away();
  // The whole chain is checked before any memory moves, so a refused flip leaves the buffers in
  // their old order.
  for (Surface* s : chain) {
    if (s->lost_) return DDERR_SURFACELOST;
    if (s->locked_) return DDERR_SURFACEBUSY;
  }
  if (target) {
    auto* t = static_cast<Surface*>(target);
    if (t == this || std::find(chain.begin(), chain.end(), t) == chain.end())
      return DDERR_SURFACENOTATTACHED;
    // With a named target only two buffers trade places: memories A B C with the third as target
    // become C B A.
    swap_memory(*t);
  } else {
    // Each interface takes the memory of the next one; the front's goes to the last.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->swap_memory(*chain[i + 1]);
  }
  present();
  return DD_OK;
}

HRESULT Surface::fill(const RECT& r, std::uint32_t color, bool rop, DWORD code) {
  // Drops colour bits the pixel cannot hold, so 0x1FF on an 8-bit surface fills with 0xFF.
  const std::uint32_t mask = format_.mask();
  color &= mask;
  // With the fill colour as both source and pattern, a ternary operation reduces to one
  // function of the destination for set colour bits and one for clear bits.
  int op = static_cast<int>((code >> 16) & 0xFF);
  // A ternary operation code is a table of eight result bits, indexed by pattern, source and
  // destination as a binary number. Equal pattern and source leave entries 0 and 1 for clear
  // colour bits, 6 and 7 for set ones. SRCINVERT has 0x66: entries 6 and 7 are 1 and 0, giving ~d,
  // while 0 and 1 are 0 and 1, giving d, which together is an exclusive or.
  auto of = [&](int lowIndex, std::uint32_t d) -> std::uint32_t {
    bool zero = (op >> lowIndex) & 1, one = (op >> (lowIndex + 1)) & 1;
    return (zero ? ~d : 0u) | (one ? d : 0u);
  };
  Open open(*mem_);
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint8_t* p =
        mem_->data() + static_cast<std::ptrdiff_t>(y) * pitch_ + r.left * format_.bytes;
    for (int x = r.left; x < r.right; ++x, p += format_.bytes) {
      std::uint32_t v = color;
      if (rop) {
        std::uint32_t d = read(p);
        v = (color & of(6, d)) | (~color & of(0, d));
      }
      // The complements above also set bits beyond the pixel's width; the mask removes them.
      write(p, v & mask);
    }
  }
  return DD_OK;
}

HRESULT Surface::copy(const RECT& r, Surface& src, const RECT& sr) {
  // Pixels are copied as raw bytes with no conversion, so 15 and 16 bits do not mix although both
  // take two bytes.
  if (src.format_.bits != format_.bits) return DDERR_UNSUPPORTEDFORMAT;
  Open a(*mem_);
  Open b(*src.mem_);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  const int bytes = format_.bytes;
  if (w == sw && h == sh) {
    // Rows in an order that is safe when both rectangles share memory.
    bool up = &src == this && r.top > sr.top;
    for (int i = 0; i < h; ++i) {
      // Moving ten rows from top 0 to top 2 within one surface starts at row 9, so each row is
      // read before it is overwritten. Overlap inside a single row is left to memmove.
      int row = up ? h - 1 - i : i;
      std::memmove(
          mem_->data() + static_cast<std::ptrdiff_t>(r.top + row) * pitch_ + r.left * bytes,
          src.mem_->data() + static_cast<std::ptrdiff_t>(sr.top + row) * src.pitch_ +
              sr.left * bytes,
          static_cast<std::size_t>(w * bytes));
    }
    return DD_OK;
  }
  // The scaling loop below has no order that protects overlapping source pixels, so a stretch
  // within one surface is refused.
  if (&src == this) return DDERR_UNSUPPORTED;
  for (int y = 0; y < h; ++y) {
    // Picks the nearest source row by truncating division: 2 rows stretched to 4 read 0, 0, 1, 1,
    // and 4 shrunk to 2 read 0 and 2. As y stays below h, the result stays inside the source
    // rectangle. Columns work the same way.
    int sy = sr.top + y * sh / h;
    for (int x = 0; x < w; ++x) {
      int sx = sr.left + x * sw / w;
      std::memcpy(
          mem_->data() + static_cast<std::ptrdiff_t>(r.top + y) * pitch_ + (r.left + x) * bytes,
          src.mem_->data() + static_cast<std::ptrdiff_t>(sy) * src.pitch_ + sx * bytes,
          static_cast<std::size_t>(bytes));
    }
  }
  return DD_OK;
}

HRESULT Surface::Blt(RECT* dest, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                     DDBLTFX* fx) {
  // The cast relies on the source being a surface made by this implementation.
  auto* src = static_cast<Surface*>(source);
  note_away();
  if (lost_ || (src && src->lost_)) return DDERR_SURFACELOST;
  if (locked_ || (src && src->locked_)) return DDERR_SURFACEBUSY;
  RECT r{0, 0, width_, height_};
  if (dest) {
    if (!valid_rect(*dest)) return DDERR_INVALIDRECT;
    r = *dest;
  }
  HRESULT hr;
  // A colour fill takes precedence over a source, though a source passed along must still be
  // neither lost nor locked.
  if (flags & DDBLT_COLORFILL) {
    if (!fx) return DDERR_INVALIDPARAMS;
    hr = fill(r, fx->dwFillColor, (flags & DDBLT_ROP) != 0, fx->dwROP);
  } else if (src) {
    // A copy supports no raster operation but the plain one; the others work only with a colour
    // fill.
    if ((flags & DDBLT_ROP) && (!fx || fx->dwROP != SRCCOPY)) return DDERR_NORASTEROPHW;
    RECT sr{0, 0, src->width_, src->height_};
    if (sourceRect) {
      if (!src->valid_rect(*sourceRect)) return DDERR_INVALIDRECT;
      sr = *sourceRect;
    }
    hr = copy(r, *src, sr);
  } else {
    return DDERR_INVALIDPARAMS;
  }
  if (hr == DD_OK && is_front()) present();
  return hr;
}

// ---------------------------------------------------------------------------------------------
// The display object.

HRESULT Display::SetCooperativeLevel(HWND hwnd, DWORD flags) {
  Device& d = device();
  if (flags & DDSCL_EXCLUSIVE) {
    if (!(flags & DDSCL_FULLSCREEN) || !::win32::IsWindow(hwnd)) return DDERR_INVALIDPARAMS;
    // One display object at a time may hold the level. The holder itself may call again, which
    // replaces the window.
    if (d.owner && d.owner != this) return DDERR_EXCLUSIVEMODEALREADYSET;
    d.owner = this;
    d.window = hwnd;
    level_ = flags;
    return DD_OK;
  }
  if (flags & DDSCL_NORMAL) {
    // Going back to the normal level also gives up the display mode and the full-screen window.
    if (d.owner == this) leave_exclusive();
    level_ = flags;
    return DD_OK;
  }
  return DDERR_INVALIDPARAMS;
}

void Display::leave_exclusive() {
  Device& d = device();
  // The surfaces are lost only if a mode was really set; leaving the level on the desktop's own
  // mode keeps their contents.
  if (d.mode.width > 0) {
    d.mode = {0, 0, 0};
    lose_all();
  }
  // Must come before `window` is cleared, since the handle is needed to undo full screen.
  if (d.window) vz::platform::win32::SetFullScreenClient(d.window, false);
  d.owner = nullptr;
  d.window = nullptr;
}

HRESULT Display::SetDisplayMode(DWORD width, DWORD height, DWORD bits) {
  Device& d = device();
  if (d.owner != this) return DDERR_NOEXCLUSIVEMODE;
  const DisplayMode* found = nullptr;
  // A request for 16 bits takes the 5:6:5 mode where the display has one, else the 5:5:5 one.
  const int wanted[2] = {static_cast<int>(bits), bits == 16 ? 15 : -1};
  // The outer loop runs over depths so that 5:6:5 wins wherever it stands in the list. A request
  // for 16 tries 16, then 15; a request for 8 tries 8, then -1, a placeholder for no second
  // choice. Planar modes are skipped here although they are enumerated.
  for (int want : wanted) {
    for (const DisplayMode& m : current_config().modes) {
      if (m.modex || m.width != static_cast<int>(width) || m.height != static_cast<int>(height) ||
          m.bits != want)
        continue;
      found = &m;
      break;
    }
    if (found) break;
  }
  if (!found) return DDERR_INVALIDMODE;
  // Copied at once, because `found` points into the configuration's own list.
  d.mode = *found;
  // Applies even when the new mode equals the old one, so a program has to restore its surfaces
  // after each successful call.
  lose_all();
  vz::platform::win32::SetFullScreenClient(d.window, true);
  present_black();
  return DD_OK;
}

HRESULT Display::RestoreDisplayMode() {
  Device& d = device();
  // Unlike SetDisplayMode, this is also allowed when no object holds the exclusive level. If the
  // caller holds it, it keeps both the level and the window.
  if (d.owner && d.owner != this) return DDERR_NOEXCLUSIVEMODE;
  if (d.mode.width > 0) {
    d.mode = {0, 0, 0};
    lose_all();
  }
  if (d.window) vz::platform::win32::SetFullScreenClient(d.window, false);
  return DD_OK;
}

HRESULT Display::GetDisplayMode(DDSURFACEDESC* desc) {
  if (!desc) return DDERR_INVALIDPARAMS;
  DisplayMode m = device().mode.width > 0 ? device().mode : desktop();
  Format f = format_of(m.bits);
  if (!f.bits) f = format_of(32);
  std::memset(desc, 0, sizeof *desc);
  desc->dwSize = sizeof *desc;
  desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc->dwWidth = static_cast<DWORD>(m.width);
  desc->dwHeight = static_cast<DWORD>(m.height);
  desc->lPitch = pitch_of(m.width, f);
  desc->ddpfPixelFormat = pixel_format(f);
  return DD_OK;
}

HRESULT Display::EnumDisplayModes(DWORD, DDSURFACEDESC* filter, void* context,
                                  LPDDENUMMODESCALLBACK callback) {
  if (!callback) return DDERR_INVALIDPARAMS;
  // A copy: the callback may change the configuration.
  const std::vector<DisplayMode> modes = current_config().modes;
  for (const DisplayMode& m : modes) {
    Format f = format_of(m.bits);
    // Configured modes with a depth format_of does not know are left out.
    if (!f.bits) continue;
    if (filter) {
      // The filter's width and height each count only if their flag is set.
      if ((filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != static_cast<DWORD>(m.width))
        continue;
      if ((filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != static_cast<DWORD>(m.height))
        continue;
    }
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_CAPS;
    desc.dwWidth = static_cast<DWORD>(m.width);
    desc.dwHeight = static_cast<DWORD>(m.height);
    desc.lPitch = m.width * f.bytes;
    desc.ddpfPixelFormat = pixel_format(f);
    desc.ddsCaps.dwCaps = m.modex ? DDSCAPS_MODEX : 0;
    if (callback(&desc, context) == DDENUMRET_CANCEL) break;
  }
  return DD_OK;
}

HRESULT Display::GetCaps(DDCAPS* driverCaps, DDCAPS* emulationCaps) {
  const Config& c = current_config();
  if (driverCaps) {
    std::memset(driverCaps, 0, sizeof *driverCaps);
    driverCaps->dwSize = sizeof *driverCaps;
    DWORD caps = DDCAPS_PALETTE;
    if (!c.hardware) caps |= DDCAPS_NOHARDWARE;
    if (c.blt) caps |= DDCAPS_BLT;
    if (c.color_fill) caps |= DDCAPS_BLTCOLORFILL;
    if (c.three_d) caps |= DDCAPS_3D;
    if (c.bank_switched) caps |= DDCAPS_BANKSWITCHED;
    driverCaps->dwCaps = caps;
    driverCaps->dwVidMemTotal = c.video_memory;
    // Adds up pitch times height over the live surfaces marked as display memory, lost ones and
    // back buffers included. The sum is 64 bits wide.
    std::uint64_t used = 0;
    for (Surface* s : device().surfaces) {
      DDSCAPS sc;
      s->GetCaps(&sc);
      if (sc.dwCaps & DDSCAPS_VIDEOMEMORY)
        used += static_cast<std::uint64_t>(s->pitch()) * static_cast<std::uint64_t>(s->height());
    }
    // configure() can set less memory than the live surfaces already use, so the difference is
    // held at zero instead of wrapping.
    driverCaps->dwVidMemFree =
        used >= c.video_memory ? 0 : static_cast<DWORD>(c.video_memory - used);
  }
  if (emulationCaps) {
    std::memset(emulationCaps, 0, sizeof *emulationCaps);
    emulationCaps->dwSize = sizeof *emulationCaps;
    emulationCaps->dwCaps = DDCAPS_BLT | DDCAPS_BLTCOLORFILL | DDCAPS_PALETTE;
  }
  return DD_OK;
}

HRESULT Display::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer) {
  if (!desc || !out || outer || !(desc->dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  Device& d = device();
  const DWORD caps = desc->ddsCaps.dwCaps;
  int width, height;
  Format f;
  int buffers = 1;
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    // Only a primary needs a cooperative level; off-screen surfaces can be made without one.
    if (!level_) return DDERR_NOCOOPERATIVELEVELSET;
    if (d.primary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    DisplayMode m = d.mode.width > 0 ? d.mode : desktop();
    width = m.width;
    height = m.height;
    f = format_of(m.bits);
    if (!f.bits) f = format_of(32);
    if (caps & DDSCAPS_FLIP) {
      if (!(caps & DDSCAPS_COMPLEX) || !(desc->dwFlags & DDSD_BACKBUFFERCOUNT))
        return DDERR_INVALIDCAPS;
      if (d.owner != this) return DDERR_NOEXCLUSIVEMODE;
      if (desc->dwBackBufferCount < 1 || desc->dwBackBufferCount > 7) return DDERR_INVALIDPARAMS;
      // Counts the front buffer as well, so two back buffers make three surfaces.
      buffers = 1 + static_cast<int>(desc->dwBackBufferCount);
    }
  } else if (caps & DDSCAPS_OFFSCREENPLAIN) {
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
        desc->dwWidth < 1 || desc->dwHeight < 1 || desc->dwWidth > 16384 || desc->dwHeight > 16384)
      return DDERR_INVALIDPARAMS;
    width = static_cast<int>(desc->dwWidth);
    height = static_cast<int>(desc->dwHeight);
    DisplayMode m = d.mode.width > 0 ? d.mode : desktop();
    f = format_of(m.bits);
    if (desc->dwFlags & DDSD_PIXELFORMAT) {
      const DDPIXELFORMAT& p = desc->ddpfPixelFormat;
      // A 16-bit request is 5:6:5 only if its red mask is 0xF800, otherwise it is taken as 5:5:5.
      // Other counts pass through, and format_of turns an unknown one into the zero depth refused
      // below.
      int bits = (p.dwFlags & DDPF_PALETTEINDEXED8) ? 8
                 : p.dwRGBBitCount == 16            ? (p.dwRBitMask == 0xF800 ? 16 : 15)
                                                    : static_cast<int>(p.dwRGBBitCount);
      f = format_of(bits);
    }
    if (!f.bits) return DDERR_INVALIDPIXELFORMAT;
  } else {
    return DDERR_INVALIDCAPS;
  }
  if (width <= 0 || height <= 0) return DDERR_INVALIDPARAMS;
  // Display memory holds the surfaces that fit; the rest lie in system memory unless display
  // memory was demanded.
  const std::uint64_t bytes =
      static_cast<std::uint64_t>(pitch_of(width, f)) * static_cast<std::uint64_t>(height);
  DDCAPS hw;
  GetCaps(&hw, nullptr);
  // The chain is placed as a whole. Three 640x480 buffers at 16 bits need 3 * 1280 * 480 =
  // 1,843,200 bytes free, or all three go to system memory.
  const bool fits = bytes * static_cast<std::uint64_t>(buffers) <= hw.dwVidMemFree;
  if ((caps & DDSCAPS_VIDEOMEMORY) && !fits) return DDERR_OUTOFVIDEOMEMORY;
  const DWORD where =
      fits && !(caps & DDSCAPS_SYSTEMMEMORY) ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;

  std::vector<Surface*> made;
  for (int i = 0; i < buffers; ++i) {
    auto mem = Memory::make(static_cast<std::size_t>(bytes), d.next_id++);
    if (!mem) {
      // The primary is not recorded yet at this point, and each destructor takes its surface off
      // the device's list, so a failed call leaves no surface behind.
      for (Surface* s : made) delete s;
      return DDERR_OUTOFMEMORY;
    }
    DWORD c = where;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
      if (i == 0) c |= DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER;
      if (i == 1) c |= DDSCAPS_BACKBUFFER;
      if (buffers > 1) c |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
      if (f.indexed()) c |= DDSCAPS_PALETTE;
    } else {
      c |= DDSCAPS_OFFSCREENPLAIN;
    }
    made.push_back(new Surface(width, height, f, c, std::move(mem)));
  }
  Surface* top = made.front();
  if (buffers > 1) {
    // Only the front gets the list and the others only `head`. Release, Flip and the attachment
    // lookups tell the roles apart by this.
    top->chain = made;
    for (std::size_t i = 1; i < made.size(); ++i) made[i]->head = top;
  }
  if (caps & DDSCAPS_PRIMARYSURFACE) d.primary = top;
  *out = top;
  return DD_OK;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Control.

void configure(const Config& config) {
  Device& d = device();
  // Live surfaces and the mode in use are untouched; the display memory figures and mode list
  // follow the new values from the next query.
  d.config = config;
  d.config_set = true;
}

const Config& config() { return current_config(); }

void reset() {
  Device& d = device();
  d.config_set = false;
  d.presents = 0;
  // The owner and primary may still belong to live objects, so this state and the memory numbering
  // start over only once all objects are gone.
  if (d.objects == 0) {
    d.owner = nullptr;
    d.window = nullptr;
    d.mode = {0, 0, 0};
    d.primary = nullptr;
    d.next_id = 1;
  }
  guard::clear_violations();
}

void lose_surfaces() { lose_all(); }

void install_module() {
  vz::platform::win32::register_module(
      "ddraw.dll",
      {vz::platform::win32::module_export("DirectDrawCreate", &::ddraw::DirectDrawCreate),
       vz::platform::win32::module_export("DirectDrawCreateClipper",
                                          &::ddraw::DirectDrawCreateClipper)});
}

void set_lock_checking(bool on) { guard::set_checking(on); }
bool lock_checking() { return guard::checking(); }
std::uint64_t lock_violations() { return guard::violations(); }
std::string lock_violation_report() { return guard::violation_report(); }
void clear_lock_violations() { guard::clear_violations(); }

std::uint64_t presents() { return device().presents; }
DisplayMode current_mode() { return device().mode; }
int live_objects() { return device().objects; }

}  // namespace vz::platform::ddraw

namespace ddraw {

HRESULT DirectDrawCreate(GUID*, IDirectDraw** out, void* outer) {
  if (!out || outer) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  // Read on each call, so a program can be shown a machine without DirectDraw by configuring it
  // beforehand.
  if (!vz::platform::ddraw::config().available) return DDERR_NODIRECTDRAWHW;
  *out = new vz::platform::ddraw::Display();
  return DD_OK;
}

HRESULT DirectDrawCreateClipper(DWORD, void** out, void*) {
  // Clippers are not offered. The output is still cleared, so a caller that ignores the result
  // finds null there.
  if (out) *out = nullptr;
  return DDERR_UNSUPPORTED;
}

}  // namespace ddraw
