// The fighter-select screen's art: each stances figure stands on the floor where the game places
// its fighter, and each face box shows its own fighter's head and shoulders in his colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/character_content.h"
#include "content/file_table.h"
#include "content/look_content.h"
#include "content/manifest.h"
#include "content/select_content.h"
#include "host/data/codec_format.h"
#include "host/loaders/layouts.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/figure_draw.h"
#include "tools/datagen/select_art.h"

namespace {

namespace dg = vz::tools::datagen;
namespace mf = vz::data::manifest;

// The game puts a select or cast fighter at ground_y - ochar_ground_offsets[ch] and draws his
// stances frame (his stance, or in the cast roll his victory pose) from its anchor, an image row
// 0x12D2D / 0x10000 world pixels high. With the ground line at 400 (well below any fighter's
// position), the bottom edge of his lowest drawn row lies on 400, within two pixels.
TEST(SelectArt, EveryStancesFigureStandsOnTheGroundLine) {
  constexpr int kGroundLine = 400;
  const std::vector<uint8_t> file = dg::make_art_file(vz::data::kFileStances);
  vz::loaders::ArtLayout l;
  ASSERT_EQ(vz::loaders::read_art_layout(file, l), "");
  const double row = double(0x12D2D) / 0x10000;
  for (int group : {0, 1}) {
    for (int ch = 0; ch < vz::content::characters::kCharacters; ++ch) {
      const int offset = vz::content::characters::kTable[size_t(ch)].ground;
      const int frame = mf::kIdTable[size_t(ch)] - 1;
      SCOPED_TRACE((group ? "victory pose of character " : "stance of character ") +
                   std::to_string(ch) + ", ground offset " + std::to_string(offset));
      ASSERT_GT(offset, 20);  // the fixture's ground line is not his position
      const size_t index = size_t(mf::first_frame(mf::kStanceArt, group) + frame);
      const size_t at = l.image.offset + mf::kDecodedHeadersAt + mf::kFrameHeaderSize * index;
      const int yoff = int16_t(vz::data::load_le16(file.data() + at + 8));
      const vz::tools::codec::Image im =
          dg::bank_frame(vz::data::kFileStances, mf::kStanceArt, group, frame);
      int bottom = -1;
      for (uint32_t y = 0; y < im.height; ++y)
        for (uint32_t x = 0; x < im.width; ++x)
          if (im.texels[y * im.width + x]) bottom = int(y);
      ASSERT_GE(bottom, 0);
      const double soles = (kGroundLine - offset) + (bottom + 1 - yoff) * row;
      EXPECT_NEAR(soles, kGroundLine, 2.0);
    }
  }
}

// The 37 faces on the select art's first page, in palette 0: each unlike every other (the
// fighters who share a figure differ by colour), none drawing in the cursors' colour 31, a dark box
// round a figure; and the two colours a face shows most
// (after the dark and the outline) are the palette's nearest to shades of its own look's roles.
TEST(SelectArt, EachFaceIsItsOwnFighterInHisOwnColours) {
  namespace sc = vz::content::select;
  namespace lk = vz::content::looks;
  const std::vector<uint8_t> page = dg::select_page(0);
  const std::vector<uint16_t> pal = dg::select_palettes().at(0);
  auto rgb = [](uint16_t w) {
    return std::array<int, 3>{(w & 31) << 3, (w >> 5 & 31) << 3, (w >> 10 & 31) << 3};
  };
  auto dist = [](std::array<int, 3> a, std::array<int, 3> b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
  };
  std::set<std::vector<uint8_t>> seen;
  for (int ch = 0; ch < 37; ++ch) {
    SCOPED_TRACE("face " + std::to_string(ch));
    const sc::Place pl = sc::place(uint32_t(ch));
    std::vector<uint8_t> face;
    std::map<uint8_t, int> count;
    for (int y = 0; y < pl.h; ++y)
      for (int x = 0; x < pl.w; ++x) {
        const uint8_t t = page[size_t(pl.v + y) * 256 + size_t(pl.u + x)];
        face.push_back(t);
        EXPECT_NE(t, 31) << x << "," << y;
        EXPECT_NE(t, 0) << x << "," << y;  // a plain box, no hole
        if (x > 0 && y > 0 && x < pl.w - 1 && y < pl.h - 1) ++count[t];
      }
    EXPECT_TRUE(seen.insert(face).second) << "the same as an earlier face";
    EXPECT_GE(count[1], pl.w * pl.h / 5) << "the dark box";
    std::vector<std::pair<int, uint8_t>> main;
    for (auto [t, n] : count)
      if (t != 1 && t != 2) main.push_back({n, t});
    std::sort(main.rbegin(), main.rend());
    ASSERT_GE(main.size(), 4u) << "a face of a few colours at least";
    EXPECT_GE(main[0].first + main[1].first, 100) << "a figure filling the box";
    // His look's role shades in his palette.
    const int bank = mf::kIdTable[size_t(ch)];
    const lk::Look& look = *lk::look_of(bank);
    const int which = vz::content::characters::kTable[size_t(ch)].palette_1;
    const std::vector<uint16_t> own =
        dg::figure_palette(look, which, which == dg::own_palette(bank), 48);
    for (size_t m = 0; m < 2; ++m) {
      bool nearest_to_a_role = false;
      for (int role = 0; role < lk::kRoleCount; ++role)
        for (int shade = 0; shade < lk::kShades; ++shade) {
          const auto want = rgb(own[size_t(lk::role_entry(role, shade))]);
          int best = 3;
          for (int i = 3; i <= 30; ++i)
            if (dist(rgb(pal[size_t(i)]), want) < dist(rgb(pal[size_t(best)]), want)) best = i;
          nearest_to_a_role |= best == main[m].second;
        }
      EXPECT_TRUE(nearest_to_a_role) << "colour " << int(main[m].second);
    }
  }
}

// Palette `n` of a file's palette block (each a u16 count and its colours).
std::vector<uint16_t> file_palette(const std::vector<uint8_t>& file, int n) {
  vz::loaders::ArtLayout l;
  EXPECT_EQ(vz::loaders::read_art_layout(file, l), "");
  size_t at = l.palettes.offset;
  for (int k = 0;; ++k) {
    const uint16_t count = vz::data::load_le16(file.data() + at);
    if (count == 0) return {};
    std::vector<uint16_t> colours;
    for (uint16_t i = 0; i < count; ++i)
      colours.push_back(vz::data::load_le16(file.data() + at + 2 + 2 * i));
    if (k == n) return colours;
    at += 2 + 2 * size_t(count);
  }
}

// Fighters who share a figure each stand on the pedestals in the colours they fight in: his
// stances palette is his normal palette of his bank's fighter file (Grisk green and orange, not
// the red of the bank's first fighter).
TEST(SelectArt, EachFighterStandsInThePaletteHeFightsIn) {
  namespace sc = vz::content::select;
  const std::vector<uint8_t> stances = dg::make_art_file(vz::data::kFileStances);
  std::map<int, std::vector<uint8_t>> fight_files;
  // Tavro owns his bank; the others share one: 7, 8, 14; 15, 16, 17; 18-23, 26, 27.
  for (int ch : {0, 7, 8, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27}) {
    SCOPED_TRACE("character " + std::to_string(ch));
    const int bank = mf::kIdTable[size_t(ch)];
    if (!fight_files.count(bank))
      fight_files[bank] = dg::make_art_file(vz::data::kFileFighterArt + bank - 1);
    const std::vector<uint16_t> fights =
        file_palette(fight_files[bank], vz::content::characters::kTable[size_t(ch)].palette_1);
    ASSERT_FALSE(fights.empty());
    EXPECT_EQ(file_palette(stances, sc::stance_palette(ch)), fights);
  }
}

}  // namespace
