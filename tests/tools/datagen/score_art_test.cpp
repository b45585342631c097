#include "tools/datagen/score_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/data/file_table.h"
#include "source/data/manifest.h"
#include "source/loaders/layouts.h"
#include "tools/datagen/art_set.h"

namespace {

using namespace vz::tools::datagen;
namespace sc = vz::content::score;

TEST(ScoreArt, EveryFrameHasItsHeaderAndPictureOnTheOverlaysPage) {
  const std::vector<uint8_t> file = make_art_file(vz::data::kFileMisc);
  vz::loaders::ResidentLayout r;
  ASSERT_EQ(vz::loaders::read_resident_layout(file, r), "");
  ASSERT_EQ(r.pages4, sc::kPages4);
  // The overlay's page follows the 8-bit pages and the text's 4-bit page.
  const size_t page = r.page_data + r.pages8 * 65536 + 32768;
  for (uint32_t f = 0; f < sc::kFrames; ++f) {
    const sc::FrameArt& a = sc::kArt[f];
    SCOPED_TRACE(std::string(a.name) + " " + std::to_string(f));
    const size_t h = r.block.offset + (sc::frame_ref(f) & 0xFFFF);
    ASSERT_LE(h + sc::kHeaderBytes, r.page_data);
    const uint32_t image = vz::data::load_le32(file.data() + h);
    EXPECT_EQ(image, sc::image_ref(f));
    EXPECT_EQ(image >> 30, 3u);  // resident, 4-bit
    EXPECT_EQ(file[h + 4], a.w);
    EXPECT_EQ(file[h + 5], a.h);
    EXPECT_EQ(vz::data::load_le16(file.data() + h + 10), a.palette);
    // The picture is there: some texel of it is set, none outside its 16 colours.
    const uint32_t u = (image >> 8) & 0xFF, v = image & 0xFF;
    int set = 0;
    for (uint32_t y = v; y < v + a.h; ++y)
      for (uint32_t x = u; x < u + a.w; ++x) {
        const uint8_t byte = file[page + y * 128 + x / 2];
        set += (x % 2 ? byte >> 4 : byte & 15) != 0;
      }
    EXPECT_GT(set, 0);
  }
}

TEST(ScoreArt, PlatesEndAtTheRightEdgeAndSharedPlatesPointAtTheirOwners) {
  struct Case {
    uint32_t id, owner;
  } cases[] = {{0, 0}, {12, 12}, {21, 4}, {22, 14}, {33, 9}, {34, 2}, {35, 28}, {36, 0}, {32, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const uint32_t f = sc::plate_frame(c.id);
    EXPECT_EQ(sc::plate_fighter(f), c.owner);
    if (c.id == c.owner) {
      EXPECT_EQ(sc::kP2PlateX[c.id] + sc::kArt[f].w, sc::kPlateRight);
    }
    EXPECT_EQ(sc::kArt[f].w, sc::kPlateRight - sc::kP2PlateX[c.owner]);
    EXPECT_EQ(sc::kArt[f].text, sc::kNames[c.owner]);
  }
  EXPECT_EQ(sc::kPlates, 31u);
}

TEST(ScoreArt, ABrokenTableIsRefusedNamingTheFrame) {
  EXPECT_EQ(sc::content_problems(sc::kArt), std::vector<std::string>{});
  using Break = void (*)(std::array<sc::FrameArt, sc::kFrames>&);
  const struct {
    Break change;
    const char* want;
  } cases[] = {
      {[](auto& t) { t[sc::kMedal] = {}; }, "frame 25 (?) is missing"},
      {[](auto& t) { t[sc::kPlate0 + 1].w += 2; }, "(name plate) is 35 wide, not 33"},
      {[](auto& t) { t[sc::kColour0 + 4].palette = 0; }, "frame 32 (aggressor colour) has no palette of its own"},
      {[](auto& t) { t[sc::kFrameP1].h = 250; }, "(bar frame 1) does not fit the overlay's page"},
  };
  for (const auto& c : cases) {
    std::array<sc::FrameArt, sc::kFrames> table = sc::kArt;
    c.change(table);
    const std::vector<std::string> problems = sc::content_problems(table);
    ASSERT_FALSE(problems.empty()) << c.want;
    EXPECT_NE(problems.front().find(c.want), std::string::npos) << problems.front();
  }
}

TEST(ScoreArt, SmallDigitsDifferInWidthAndBarsHaveTheirFullWidths) {
  EXPECT_NE(sc::kArt[sc::kSmall0 + 1].w, sc::kArt[sc::kSmall0 + 4].w);
  EXPECT_EQ(sc::kArt[sc::kEnergyBar].w, 138);
  EXPECT_EQ(sc::kArt[sc::kRunBar].w, 38);
  EXPECT_EQ(sc::kArt[sc::kAggressBar].w, 102);
  EXPECT_EQ(score_palettes().size(), size_t(sc::kPalettes - sc::kPalEnergy));
}

}  // namespace
