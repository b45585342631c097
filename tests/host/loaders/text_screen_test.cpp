// On-screen text from end to end: the game's printers lay letters out from the font headers that
// the misc art's loader put in place, the renderer decodes each glyph from the text bank that
// LoadText loaded into the misc art's 4-bit page, and the pixels on the surface are the glyphs'
// own, in their palette's colours, at the pen positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/kernel_content.h"
#include "content/manifest.h"
#include "dov/dov.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/text.h"
#include "host/data/heap.h"
#include "host/loaders/backgrounds.h"
#include "host/loaders/tables.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/render/cache.h"
#include "host/render/cells.h"
#include "host/render/driver.h"
#include "host/render/raster.h"
#include "host/render/vram.h"
#include "tests/game/fixtures/screen_text.h"
#include "tests/host/render/second_list_fixture.h"
#include "tools/datagen/text_art.h"

namespace vz {
namespace {

VZ_ROUTINE(text_screen_print_return) {
  VZ_BEGIN(text_screen_print_return);
  VZ_END;
}

// A text colour (5:5:5, red high) as the surface shows it.
u16 on_screen(u16 rgb) {
  const u16 file = u16((rgb >> 10 & 31) | (rgb & 0x3E0) | (rgb & 31) << 10);
  return render::screen_colour(file);
}

// The fixture's ground colour is no glyph texel's colour.
class TextOnScreen : public test::SecondListOnScreen {
 protected:
  // A screen's art as the game loads it between screens.
  static void load_screen_art(bool misc) {
    data::ResetHeap();
    render::ResetDisplaySystem();
    if (misc) {
      rA2 = data::manifest::kMiscBank;
      rA3 = data::kFileMisc;
      loaders::LoadVRAMData();
    }
    loaders::LoadText();
  }

  // Runs print routine `at` on `text` at (x, y) as a process calls it; the letters get palette
  // `pal`.
  static void print(u32 at, const std::string& text, i32 x, i32 y, i16 pal) {
    const std::vector<u32> before = list(objlst2.addr());
    u32 s = 0;
    ASSERT_TRUE(test::run_print(at, a_text_screen_print_return, text, x, y, 0x333, s));
    for (u32 o : list(objlst2.addr()))
      if (std::find(before.begin(), before.end(), o) == before.end()) obj(o).opal = pal;
  }

  // The screen the second list should give: each letter's glyph in its palette's colours at
  // its position, later letters of the list over earlier ones (the renderer's order). Answers
  // the letters whose pixels differ from it, and pixels outside every letter that are not the
  // ground.
  std::vector<std::string> wrong_letters() {
    std::vector<u16> want(320 * 240, kGround);
    struct Box {
      const test::Letter* l;
      int x, y, w, h;
    };
    std::vector<Box> boxes;
    std::vector<std::string> out;
    for (u32 o : list(objlst2.addr())) {
      const DispObj& d = obj(o);
      const test::Letter* l = test::letter_of(d.oshape);
      if (!l) {
        out.push_back("an object that is no letter");
        continue;
      }
      const tools::datagen::GlyphArt art = tools::datagen::draw_glyph(l->font, l->code);
      const u16 ink = content::text_colour(static_cast<u32>(d.opal));
      const u16 colour[3] = {kGround, on_screen(ink),
                             on_screen(static_cast<u16>((ink >> 2) & 0x1CE7))};
      for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
          const int sx = obj_x(d) + x, sy = obj_y(d) + y;
          const u8 t = art.texels[static_cast<size_t>(y * art.width + x)];
          if (t && sx >= 0 && sy >= 0 && sx < 320 && sy < 240)
            want[static_cast<size_t>(sy * 320 + sx)] = colour[t];
        }
      boxes.push_back({l, obj_x(d), obj_y(d), art.width, art.height});
    }
    std::vector<bool> covered(320 * 240, false);
    for (const Box& b : boxes) {
      int bad = 0;
      for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
          if (x < 0 || y < 0 || x >= 320 || y >= 240) continue;
          covered[static_cast<size_t>(y * 320 + x)] = true;
          bad += px()[y * 320 + x] != want[static_cast<size_t>(y * 320 + x)];
        }
      if (bad) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "'%c' of font %u at %d,%d: %d pixels wrong", b.l->code,
                      b.l->font, b.x, b.y, bad);
        out.push_back(buf);
      }
    }
    int stray = 0;
    for (size_t i = 0; i < want.size(); ++i) stray += !covered[i] && px()[i] != kGround;
    if (stray) out.push_back(std::to_string(stray) + " pixels drawn outside the letters");
    return out;
  }

  // Pixels of the surface that are not the ground.
  int inked() {
    int n = 0;
    for (int i = 0; i < 320 * 240; ++i) n += px()[i] != kGround;
    return n;
  }
};

// Three fonts, three colours, repeated letters and the large font's narrow 'W' on one screen,
// drawn over two frames (the second from the glyphs already in video memory).
TEST_F(TextOnScreen, ThePrintersLettersReachTheScreen) {
  load_screen_art(true);
  struct Row {
    u32 routine;
    const char* text;
    i32 x, y;
    i16 pal;
  };
  const Row rows[] = {
      {a_p15_centered_oid, "GOOD WAR 1997", 160, 20, 0x00},
      {a_p7_left_oid, "HELLO, VZ! [0-9] `", 8, 60, 0x26},
      {a_pds_left, "TAMSY SMALL 42 ?!", 8, 90, 0x30},
      {a_p15_left_oid, "WWW", 200, 200, 0x0B},
  };
  for (const Row& r : rows) print(r.routine, r.text, r.x, r.y, r.pal);
  const std::vector<std::string> shown = test::list2();
  ASSERT_EQ(shown.size(), 4u);
  for (int pass = 0; pass < 2; ++pass) {
    frame();
    EXPECT_EQ(wrong_letters(), std::vector<std::string>{}) << "frame " << pass;
  }
  EXPECT_GT(inked(), 1000);
  for (const std::string& s : shown) std::printf("  %s\n", s.c_str());
}

// Letters that replace others in the next frame show their own glyphs, also in the cells the
// earlier letters left.
TEST_F(TextOnScreen, NewTextAfterTheOldIsDeleted) {
  load_screen_art(true);
  print(a_p15_centered_oid, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 160, 40, 0);
  frame();
  EXPECT_EQ(wrong_letters(), std::vector<std::string>{});
  rA0 = 0, rA1 = 0;
  kilobj2();
  frame();
  EXPECT_EQ(inked(), 0);
  print(a_p7_centered, "ZYXWVUTSRQPONMLKJIHGFEDCBA", 160, 100, 0x26);
  print(a_p15_centered_oid, "0123456789", 160, 160, 0x30);
  frame();
  EXPECT_EQ(wrong_letters(), std::vector<std::string>{});
}

// The misc art loaded again without a display reset (a round that keeps its fighters) brings a
// new, blank text page: the letters are decoded into it again.
TEST_F(TextOnScreen, ANewTextPageIsFilledAgain) {
  load_screen_art(true);
  print(a_p15_centered_oid, "ROUND 2", 160, 40, 0);
  frame();
  const int page = render::as4TPageXref[0][0];
  rA2 = data::manifest::kMiscBank;
  rA3 = data::kFileMisc;
  loaders::LoadVRAMData();
  ASSERT_NE(render::as4TPageXref[0][0], page);
  frame();
  EXPECT_EQ(wrong_letters(), std::vector<std::string>{});
  EXPECT_GT(inked(), 100);
}

// Without the misc art there is no page for the glyphs: nothing is drawn and the colour tables
// (rows 240-255 of the first pages) are left alone.
TEST_F(TextOnScreen, NoMiscArtNoText) {
  load_screen_art(false);
  print(a_p15_centered_oid, "HELLO", 160, 40, 0);
  std::vector<u16> tables(render::fakeVRAM() + render::kClutRow0 * render::kVramW,
                          render::fakeVRAM() + 256 * render::kVramW);
  frame();
  EXPECT_EQ(inked(), 0);
  EXPECT_TRUE(std::equal(tables.begin(), tables.end(),
                         render::fakeVRAM() + render::kClutRow0 * render::kVramW));
}

}  // namespace
}  // namespace vz
