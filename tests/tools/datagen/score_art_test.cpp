/*
 * Checks the score overlay's art both as built bytes and as content tables. The first test makes
 * the art file, has the loader's layout reader find its parts, then follows frame references to
 * headers and on to texels. The others work on the tables: name plates and who shares them, the
 * messages content_problems gives for damaged copies, and a few fixed sizes. The tests share no
 * state and can run in any order.
 */
#include "tools/datagen/score_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/file_table.h"
#include "content/manifest.h"
#include "host/loaders/layouts.h"
#include "tools/datagen/art_set.h"

namespace {

using namespace vz::tools::datagen;
namespace scores = vz::content::score;

TEST(ScoreArt, EveryFrameHasItsHeaderAndPictureOnTheOverlaysPage) {
  const std::vector<uint8_t> file = make_art_file(vz::data::kFileMisc);
  vz::loaders::ResidentLayout r;
  ASSERT_EQ(vz::loaders::read_resident_layout(file, r), "");
  ASSERT_EQ(r.pages4, scores::kPages4);
  // The overlay's page follows the 8-bit pages and the text's 4-bit page.
  const size_t page = r.page_data + r.pages8 * 65536 + 32768;
  for (uint32_t f = 0; f < scores::kFrames; ++f) {
    const scores::FrameArt& a = scores::kArt[f];
    SCOPED_TRACE(std::string(a.name) + " " + std::to_string(f));
    // The low 16 bits of a frame reference are the header's offset from the start of the resident
    // block.
    const size_t h = r.block.offset + (scores::frame_ref(f) & 0xFFFF);
    ASSERT_LE(h + scores::kHeaderBytes, r.page_data);
    const uint32_t image = vz::data::load_le32(file.data() + h);
    EXPECT_EQ(image, scores::image_ref(f));
    EXPECT_EQ(image >> 30, 3u);  // resident, 4-bit
    EXPECT_EQ(file[h + 4], a.w);
    EXPECT_EQ(file[h + 5], a.h);
    EXPECT_EQ(vz::data::load_le16(file.data() + h + 10), a.palette);
    // The picture is there: some texel of it is set, none outside its 16 colours.
    const uint32_t u = (image >> 8) & 0xFF, v = image & 0xFF;
    int set = 0;
    for (uint32_t y = v; y < v + a.h; ++y)
      for (uint32_t x = u; x < u + a.w; ++x) {
        // A row is 128 bytes with two texels to a byte, the even one in the low half: x 5, y 2 is
        // the high half of byte 2 * 128 + 2 = 258.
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
    const uint32_t f = scores::plate_frame(c.id);
    // Going from fighter to frame and back gives the plate's owner, so 21 comes back as 4.
    EXPECT_EQ(scores::plate_fighter(f), c.owner);
    if (c.id == c.owner) {
      EXPECT_EQ(scores::kP2PlateX[c.id] + scores::kArt[f].w, scores::kPlateRight);
    }
    // A sharer's plate is measured from its owner's x, not its own.
    EXPECT_EQ(scores::kArt[f].w, scores::kPlateRight - scores::kP2PlateX[c.owner]);
    EXPECT_EQ(scores::kArt[f].text, scores::kNames[c.owner]);
  }
  EXPECT_EQ(scores::kPlates, 31u);
}

TEST(ScoreArt, ABrokenTableIsRefusedNamingTheFrame) {
  EXPECT_EQ(scores::content_problems(scores::kArt), std::vector<std::string>{});
  using Break = void (*)(std::array<scores::FrameArt, scores::kFrames>&);
  const struct {
    Break change;
    const char* want;
  } cases[] = {
      {[](auto& t) { t[scores::kMedal] = {}; }, "frame 25 (?) is missing"},
      {[](auto& t) { t[scores::kPlate0 + 1].w += 2; }, "(name plate) is 35 wide, not 33"},
      {[](auto& t) { t[scores::kColour0 + 4].palette = 0; },
       "frame 32 (aggressor colour) has no palette of its own"},
      {[](auto& t) { t[scores::kFrameP1].h = 250; },
       "(bar frame 1) does not fit the overlay's page"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so one case's damage does not show up in the next.
    std::array<scores::FrameArt, scores::kFrames> table = scores::kArt;
    c.change(table);
    const std::vector<std::string> problems = scores::content_problems(table);
    // Must stop here when the list is empty, since front() below needs an element.
    ASSERT_FALSE(problems.empty()) << c.want;
    // Only the first problem is compared, and as a substring, so wording around it may change.
    EXPECT_NE(problems.front().find(c.want), std::string::npos) << problems.front();
  }
}

TEST(ScoreArt, SmallDigitsDifferInWidthAndBarsHaveTheirFullWidths) {
  EXPECT_NE(scores::kArt[scores::kSmall0 + 1].w, scores::kArt[scores::kSmall0 + 4].w);
  EXPECT_EQ(scores::kArt[scores::kEnergyBar].w, 138);
  EXPECT_EQ(scores::kArt[scores::kRunBar].w, 38);
  EXPECT_EQ(scores::kArt[scores::kAggressBar].w, 102);
  // The list starts at kPalEnergy, so the palettes numbered below it are not in it.
  EXPECT_EQ(score_palettes().size(), size_t(scores::kPalettes - scores::kPalEnergy));
}

}  // namespace
