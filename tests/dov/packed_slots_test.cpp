// Every operation slot of every packed memory driver, at every depth and channel order: a slot
// either holds a routine, stops the program (a routine this build lacks), or does nothing because
// doing nothing is its whole job at that depth. Only the last kind may hold the stub, and each
// such slot is listed below with its reason.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/dov/canvas.h"

namespace {

using dovtest::Canvas;

// A packed driver's depth and pixel format (none for the palette depths).
struct Driver {
  int bits;
  int format;  // -1: no pixel format
  const char* name;
};

// clang-format off
const Driver kDrivers[] = {
    {1, -1, "1"},           {4, -1, "4"},           {8, -1, "8"},
    {15, DOV_pf555, "555"}, {16, DOV_pf565, "565"}, {24, DOV_pfRGB24, "RGB24"},
    {24, DOV_pfBGR24, "BGR24"}, {32, DOV_pfARGB32, "ARGB32"}, {32, DOV_pfABGR32, "ABGR32"},
    {32, DOV_pfRGBA32, "RGBA32"}, {32, DOV_pfBGRA32, "BGRA32"},
};
// clang-format on

// Hooks that a memory surface has nothing to do in: it needs no lock, no controller and no
// per-pixel set-up, and shading needs no set-up either.
const char* const kHooks[] = {
    "beginDirectAccess", "endDirectAccess", "beginDrawing", "endDrawing",
    "restoreController", "beginPixel",      "endPixel",     "beginShadedDrawing",
    "endShadedDrawing",  "beginZDrawing",   "endZDrawing",  "beginZShadedDrawing",
    "endZShadedDrawing",
};

const char* const kZGroups[] = {"z16", "z24", "z32"};
const char* const kZSlots[] = {"zClear",      "zLine",      "zDitherLine", "czLine",  "rgbzLine",
                               "zTri",        "zDitherTri", "czTri",       "rgbzTri", "zQuad",
                               "zDitherQuad", "czQuad",     "rgbzQuad",    "zTrap",   "zDitherTrap",
                               "czTrap",      "rgbzTrap"};

// The slots allowed to do nothing at a depth.
std::set<std::string> allowedStubs(int bits) {
  std::set<std::string> allowed(std::begin(kHooks), std::end(kHooks));
  // Until a context has a z-buffer its current z group is empty: drawing with depth then draws
  // nothing, as with a z-buffer that rejects every pixel.
  for (const char* s : kZSlots) allowed.insert(std::string("z.") + s);
  // No palette to load: true-colour pixels hold their colours, and the 1- and 4-bit contexts
  // keep fixed colour numbers.
  if (bits != 8) allowed.insert("realizePalette");
  if (bits < 8) {
    // Below 8 bits there is no z-buffer (zBegin refuses one), so no z group can be reached.
    for (const char* g : kZGroups)
      for (const char* s : kZSlots) allowed.insert(std::string(g) + "." + s);
    return allowed;
  }
  // The 24-bit z group: z-buffers have 16- or 32-bit cells only.
  for (const char* s : kZSlots) allowed.insert(std::string("z24.") + s);
  return allowed;
}

std::vector<std::string> stubs(const DOVDC* dc) {
  std::vector<std::string> out;
  DOV_forEachSlot(
      dc,
      [](void* ctx, const char* name, bool isStub) {
        if (isStub) static_cast<std::vector<std::string>*>(ctx)->push_back(name);
      },
      &out);
  return out;
}

TEST_F(Canvas, EveryPackedSlotDrawsOrFailsLoudly) {
  for (const Driver& d : kDrivers) {
    DOVDC* c =
        DOV_createMemoryDC(8, 4, d.bits, d.format < 0 ? nullptr : &__DOV_pixelFormats[d.format]);
    ASSERT_NE(c, nullptr) << d.name;
    const std::set<std::string> allowed = allowedStubs(d.bits);
    int count = 0;
    for (const std::string& slot : stubs(c)) {
      ++count;
      EXPECT_TRUE(allowed.count(slot)) << d.name << " bits: " << slot << " does nothing";
    }
    // The audit saw the table: every context has at least the hooks and its empty z group.
    EXPECT_GE(count, 13 + 17) << d.name;
    // Regions are not part of this build: their slots stop the program.
    EXPECT_TRUE(DRV_isMissing(c->solid.drawRegion)) << d.name;
    EXPECT_TRUE(DRV_isMissing(c->fatColorPatt.drawRegion)) << d.name;
    // Nor is a hardware blitter: its copies out of video memory stop the program too.
    EXPECT_TRUE(DRV_isMissing(c->bitBltOff)) << d.name;
    EXPECT_TRUE(DRV_isMissing(c->dstTransBltLin)) << d.name;
    DOV_destroyDC(c);
  }
}

}  // namespace
