// The effects' art in the misc file: every picture's header where the game's frame reference
// points, on its own part of a misc page, drawn, in a palette the file holds.
#include <gtest/gtest.h>

#include <string>

#include "content/file_table.h"
#include "content/fx_content.h"
#include "content/score_content.h"
#include "host/loaders/layouts.h"
#include "tests/tools/datagen/read_bytes.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/fx_art.h"

namespace {

using namespace vz::tools::datagen;
namespace fx = vz::content::fx;

using vz::test::le16;
using vz::test::le32;

TEST(FxArt, EveryPictureHasItsHeaderPageAndPalette) {
  const std::vector<uint8_t> file = make_art_file(vz::data::kFileMisc);
  vz::loaders::ResidentLayout r;
  ASSERT_EQ(vz::loaders::read_resident_layout(file, r), "");
  const size_t block = r.block.offset;
  std::vector<int> palettes;  // palette count of the file
  size_t at = r.palettes.offset;
  while (le16(file, at)) at += 2 + 2 * size_t(le16(file, at)), palettes.push_back(0);
  // The overlay's follow the effects', the blood palettes follow the overlay's.
  ASSERT_EQ(palettes.size(), size_t(vz::content::score::kPalettes) + size_t(fx::kBloodPalettes));
  for (uint32_t f = 0; f < fx::kFrames; ++f) {
    const auto frame = fx::Frame(f);
    const fx::FrameArt a = fx::art(frame);
    SCOPED_TRACE(std::string(a.name) + " " + std::to_string(f));
    const size_t h = block + (fx::frame_ref(frame) & 0xFFFF);
    ASSERT_LE(h + fx::kHeaderBytes, r.page_data);
    const uint32_t image = le32(file, h);
    EXPECT_EQ(image, fx::image_ref(frame));
    EXPECT_EQ(image >> 31, 1u);  // resident
    EXPECT_EQ((image >> 24) & 31, fx::kMiscBank);
    EXPECT_EQ(file[h + 4], a.w);
    EXPECT_EQ(file[h + 5], a.h);
    EXPECT_EQ(le16(file, h + 10), a.palette);
    const uint32_t page = (image >> 16) & 0xFF, u = (image >> 8) & 0xFF, v = image & 0xFF;
    EXPECT_GE(page, fx::kFirstPage);
    EXPECT_LT(page, r.pages8);
    EXPECT_LE(u + a.w, 256u);
    EXPECT_LE(v + a.h, 256u);
    // Drawn, and drawn where the header says.
    uint32_t ink = 0;
    const size_t texels = r.page_data + size_t(page) * 65536;
    for (uint32_t y = 0; y < a.h; ++y)
      for (uint32_t x = 0; x < a.w; ++x) ink += file[texels + (v + y) * 256 + u + x] != 0;
    EXPECT_GT(ink, 0u);
    // A word is whole: nothing of it reaches the frame's first or last column.
    if (a.look == fx::Look::word || a.look == fx::Look::low_word ||
        a.look == fx::Look::fitted_word) {
      for (uint32_t y = 0; y < a.h; ++y)
        for (uint32_t x : {0u, a.w - 1u}) {
          EXPECT_EQ(file[texels + (v + y) * 256 + u + x], 0) << x << "," << y;
        }
    }
    // A frame that repeats another's picture lies exactly on it; no two pictures share texels.
    if (fx::picture_of(f) != f) {
      const fx::Place p = fx::kPlaces[fx::picture_of(f)], q = fx::kPlaces[f];
      EXPECT_TRUE(p.page == q.page && p.u == q.u && p.v == q.v);
      continue;
    }
    for (uint32_t g = 0; g < f; ++g) {
      if (fx::picture_of(g) != g) continue;
      const fx::Place p = fx::kPlaces[g], q = fx::kPlaces[f];
      const fx::FrameArt b = fx::art(fx::Frame(g));
      const bool apart = p.page != q.page || p.u + b.w <= q.u || q.u + a.w <= p.u ||
                         p.v + b.h <= q.v || q.v + a.h <= p.v;
      EXPECT_TRUE(apart) << "overlaps frame " << g;
    }
  }
}

}  // namespace
