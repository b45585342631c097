// Logical palettes and the system palette of a palette screen.
#include <algorithm>
#include <cstdlib>

#include "platform/win32/gdi_internal.h"
#include "platform/win32/internal.h"

namespace vz::platform::win32::detail {

namespace {

// The twenty colours a palette screen keeps for the desktop: entries 0-9, then 246-255.
constexpr PALETTEENTRY kStatic[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};

// Ignores the current palette use, unlike is_static_entry(), so SetSystemPaletteUse() can find all
// twenty desktop entries when it restores them.
bool fixed_by_static_use(int index) { return index < 10 || index > 245; }

std::uint32_t xrgb_of(const PALETTEENTRY& e) {
  return static_cast<std::uint32_t>(e.peRed) << 16 | static_cast<std::uint32_t>(e.peGreen) << 8 |
         e.peBlue;
}

bool same_colour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

struct Holder {
  SystemPalette palette;
  // While false, the next system_palette() call rebuilds the palette from scratch.
  bool ready = false;
};

Holder& holder() {
  static Holder h;
  return h;
}

// Sets a system entry; true when its colour changed.
bool set_system(int index, const PALETTEENTRY& e) {
  PALETTEENTRY& s = system_palette().entries[static_cast<std::size_t>(index)];
  // Flags are not compared, so a mere flag difference neither counts as a change nor causes a
  // repaint.
  if (same_colour(s, e)) return false;
  s = {e.peRed, e.peGreen, e.peBlue, 0};
  return true;
}

// Tries the logical entry's own index first, which keeps logical and system indexes equal where
// possible, then the lowest usable one. Returns -1 when every non-static entry is taken.
int free_entry(int wanted) {
  SystemPalette& sp = system_palette();
  auto usable = [&](int i) {
    return !is_static_entry(i) && !sp.taken[static_cast<std::size_t>(i)];
  };
  if (wanted >= 0 && wanted < 256 && usable(wanted)) return wanted;
  for (int i = 0; i < 256; ++i)
    if (usable(i)) return i;
  return -1;
}

// Maps each logical entry to a system entry, claiming free ones as needed, and returns how many
// system colours changed, not how many entries were mapped. Claims of the previous foreground
// palette are dropped first, but its colours stay until overwritten.
UINT realize_foreground(Palette& p) {
  SystemPalette& sp = system_palette();
  sp.taken.fill(false);
  sp.foreground = &p;
  std::array<bool, 256> changed{};
  const int n = static_cast<int>(p.entries.size());
  p.map.assign(static_cast<std::size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    const PALETTEENTRY& e = p.entries[static_cast<std::size_t>(i)];
    int& to = p.map[static_cast<std::size_t>(i)];
    // An explicit entry names a system index in peRed rather than a colour, so it claims no slot
    // and sets nothing.
    if (e.peFlags & PC_EXPLICIT) {
      to = e.peRed;
      continue;
    }
    // Nothing is marked as taken here, so AnimatePalette() leaves the static entry alone even if
    // the logical one is reserved.
    if (i < 256 && is_static_entry(i) && same_colour(sp.entries[static_cast<std::size_t>(i)], e)) {
      to = i;
      continue;
    }
    // Reserved entries need a slot of their own: animating a shared one would recolour whatever
    // else maps to it.
    if (!(e.peFlags & (PC_RESERVED | PC_NOCOLLAPSE))) {
      // An identical colour the desktop or this palette already shows will do.
      int match = -1;
      // Keeps the lowest match, unless slot i itself matches, which wins and ends the loop. With
      // static entries in force, white at logical 30 maps to 255; if logical 20 and 21 hold the
      // same new colour, 20 claims slot 20 and 21 maps to it as well.
      for (int s = 0; s < 256 && match != i; ++s) {
        bool shown = is_static_entry(s) || sp.taken[static_cast<std::size_t>(s)];
        if (shown && same_colour(sp.entries[static_cast<std::size_t>(s)], e) &&
            (match < 0 || s == i))
          match = s;
      }
      if (match >= 0) {
        to = match;
        continue;
      }
    }
    int slot = free_entry(i);
    // The system palette is full, so the entry settles for the closest colour already there.
    if (slot < 0) {
      to = nearest_system_entry(xrgb_of(e), i);
      continue;
    }
    sp.taken[static_cast<std::size_t>(slot)] = true;
    if (set_system(slot, e)) changed[static_cast<std::size_t>(slot)] = true;
    to = slot;
  }
  UINT count = static_cast<UINT>(std::count(changed.begin(), changed.end(), true));
  // Window pixels are stored as system indexes, so a new colour alters what they show without any
  // pixel being written. One repaint after the loop covers all changes.
  if (count) present_all_windows();
  return count;
}

// Adapts the palette to the system colours as they stand: no entry is claimed or changed, so no
// repaint is needed.
void realize_background(Palette& p) {
  const int n = static_cast<int>(p.entries.size());
  p.map.assign(static_cast<std::size_t>(n), -1);
  for (int i = 0; i < n; ++i)
    p.map[static_cast<std::size_t>(i)] =
        nearest_system_entry(xrgb_of(p.entries[static_cast<std::size_t>(i)]), i);
}

// Falls back to the default palette when the context has none selected or its palette is dead.
Palette* selected_palette(const DeviceContext& dc) {
  if (Palette* p = live_palette(dc.palette)) return p;
  return live_palette(GetStockObject(DEFAULT_PALETTE));
}

}  // namespace

// Builds the palette on first use or after a reset, which also restores static use and clears the
// claims and the foreground palette. Table items 10-19 land at 246-255 (236 + 10 = 246); entries
// 10-245 start black.
SystemPalette& system_palette() {
  Holder& h = holder();
  if (!h.ready) {
    h.ready = true;
    h.palette = SystemPalette{};
    for (int i = 0; i < 20; ++i)
      h.palette.entries[static_cast<std::size_t>(i < 10 ? i : 236 + i)] = kStatic[i];
  }
  return h.palette;
}

void reset_system_palette() { holder().ready = false; }

PALETTEENTRY static_color(int index) {
  if (index >= 0 && index < 10) return kStatic[index];
  if (index > 245 && index < 256) return kStatic[index - 236];
  return {0, 0, 0, 0};
}

bool is_static_entry(int index) {
  if (system_palette().use == SYSPAL_NOSTATIC) return index == 0 || index == 255;
  return fixed_by_static_use(index);
}

std::uint32_t system_xrgb(int index) {
  return xrgb_of(system_palette().entries[static_cast<std::size_t>(index & 0xFF)]);
}

// Uses squared RGB distance; on a tie the lowest index wins because the comparison is strict. For
// (130, 0, 0), static entry 1 (128, 0, 0) scores 4 and black scores 16900.
int nearest_system_entry(std::uint32_t xrgb, int prefer) {
  const SystemPalette& sp = system_palette();
  const int r = static_cast<int>(xrgb >> 16 & 0xFF), g = static_cast<int>(xrgb >> 8 & 0xFF),
            b = static_cast<int>(xrgb & 0xFF);
  if (prefer >= 0 && prefer < 256 && system_xrgb(prefer) == (xrgb & 0xFFFFFF)) return prefer;
  int best = 0;
  int best_distance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& e = sp.entries[static_cast<std::size_t>(i)];
    int dr = r - e.peRed, dg = g - e.peGreen, db = b - e.peBlue;
    int d = dr * dr + dg * dg + db * db;
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

bool in_foreground(const DeviceContext& dc) {
  if (dc.palette_background) return false;
  if (dc.memory) return false;
  // A context that is neither in memory nor tied to a window is the screen's.
  if (!dc.window) return true;
  HWND active = state().active;
  // A child window counts as foreground when its top-level window is the active one.
  return active && live(active) && top_level(dc.window) == active;
}

}  // namespace vz::platform::win32::detail

namespace win32 {

using namespace vz::platform::win32::detail;

HPALETTE CreatePalette(const LOGPALETTE* log) {
  if (!log || log->palVersion != 0x300 || log->palNumEntries == 0 || log->palNumEntries > 256)
    return nullptr;
  auto p = std::make_unique<Palette>();
  p->entries.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
  return adopt(std::move(p));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground) {
  DeviceContext* dc = live_dc(hdc);
  Palette* p = live_palette(palette);
  if (!dc || !p) return nullptr;
  HPALETTE old =
      dc->palette && live_palette(dc->palette) ? dc->palette : GetStockObject(DEFAULT_PALETTE);
  // The default palette is stored as null, which selected_palette() resolves again. Selecting
  // leaves the system palette untouched until RealizePalette().
  dc->palette = p->stock == DEFAULT_PALETTE ? nullptr : palette;
  dc->palette_background = forceBackground != FALSE;
  return old;
}

// A result of 0 may mean failure, a background realisation, or a foreground one that changed no
// colour.
UINT RealizePalette(HDC hdc) {
  DeviceContext* dc = live_dc(hdc);
  if (!dc || !palette_screen()) return 0;
  Palette* p = selected_palette(*dc);
  if (!p) return 0;
  if (in_foreground(*dc)) return realize_foreground(*p);
  realize_background(*p);
  return 0;
}

BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  Palette* p = live_palette(palette);
  if (!p || !entries) return FALSE;
  SystemPalette& sp = system_palette();
  bool changed = false;
  for (UINT k = 0; k < count; ++k) {
    std::size_t i = static_cast<std::size_t>(start) + k;
    if (i >= p->entries.size()) break;
    PALETTEENTRY& e = p->entries[i];
    // Skipped entries still use up their source colour, since k indexes both arrays in step.
    if (!(e.peFlags & PC_RESERVED)) continue;
    e = {entries[k].peRed, entries[k].peGreen, entries[k].peBlue, e.peFlags};
    // Other palettes only have their logical colours updated, shown at their next realisation. The
    // size check matters because UnrealizeObject() empties the map.
    if (sp.foreground == p && palette_screen() && i < p->map.size()) {
      int to = p->map[i];
      // set_system() stands left of the || so that it still runs once changed is true.
      if (to >= 0 && sp.taken[static_cast<std::size_t>(to)]) changed = set_system(to, e) || changed;
    }
  }
  if (changed) present_all_windows();
  return TRUE;
}

BOOL UnrealizeObject(HGDIOBJ object) {
  if (Palette* p = live_palette(object)) {
    // Drops the mapping but not the system entries; the next RealizePalette() builds it anew.
    p->map.clear();
    return TRUE;
  }
  return object ? TRUE : FALSE;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  Palette* p = live_palette(palette);
  if (!p) return 0;
  UINT n = static_cast<UINT>(p->entries.size());
  // Without a buffer, the call reports the palette's size.
  if (!entries) return n;
  UINT copied = 0;
  // Stops at whichever end comes first: from 16 entries, start 10 and count 20 copy 6; a start
  // past the end copies none.
  for (UINT i = start; i < n && copied < count; ++i) entries[copied++] = p->entries[i];
  return copied;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!live_dc(hdc) || !palette_screen()) return 0;
  if (!entries) return 256;
  UINT copied = 0;
  for (UINT i = start; i < 256 && copied < count; ++i)
    entries[copied++] = system_palette().entries[i];
  return copied;
}

UINT SetSystemPaletteUse(HDC hdc, UINT use) {
  if (!live_dc(hdc) || !palette_screen()) return SYSPAL_ERROR;
  if (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC) return SYSPAL_ERROR;
  SystemPalette& sp = system_palette();
  UINT old = sp.use;
  sp.use = use;
  // Going back to static use takes the desktop's entries from the palette holding them and
  // restores their colours. The opposite switch changes no colour; it only opens entries 1-9 and
  // 246-254 to the next foreground realisation.
  if (use == SYSPAL_STATIC && old != SYSPAL_STATIC) {
    bool changed = false;
    for (int i = 0; i < 256; ++i) {
      if (!fixed_by_static_use(i)) continue;
      sp.taken[static_cast<std::size_t>(i)] = false;
      changed = set_system(i, static_color(i)) || changed;
    }
    if (changed) present_all_windows();
  }
  return old;
}

UINT GetSystemPaletteUse(HDC hdc) {
  if (!live_dc(hdc) || !palette_screen()) return SYSPAL_ERROR;
  return system_palette().use;
}

}  // namespace win32
