// The generated art: the manifest's tables, placeholder frames labelled with bank and number,
// and the validator, which passes the build's data set and names each fault planted in a copy.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/ending_content.h"
#include "content/kernel_content.h"
#include "content/manifest.h"
#include "content/score_content.h"
#include "host/data/codec.h"
#include "host/loaders/layouts.h"
#include "tests/support/table_rows.h"
#include "tests/tools/datagen/read_bytes.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/bytes.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/text_art.h"
#include "tools/datagen/validate.h"

namespace {

using namespace vz::tools::datagen;
namespace mf = vz::data::manifest;
namespace fs = std::filesystem;

using vz::test::slurp;
void spit(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
fs::path path_of(const fs::path& dir, int id) { return dir / data_path(vz::data::file_path(id)); }

// Where the small font's 'A' header lies in the misc art's block.
constexpr size_t kGlyphA = vz::content::glyph_frame_ref(0, 'A') & 0xFFFF;

TEST(Manifest, CharacterBanks) {
  // Palette-swap sets share a bank; the boss has bank 9, which nobody else uses.
  const struct {
    int id, bank;
  } cases[] = {{0, 1},   {6, 7},   {7, 8},   {8, 8},   {14, 8},  {13, 14},
               {24, 9},  {25, 15}, {15, 17}, {17, 17}, {18, 16}, {27, 16},
               {28, 18}, {36, 26}, {37, 27}, {38, 28}, {39, 29}};
  for (auto c : cases) EXPECT_EQ(mf::kIdTable[size_t(c.id)], c.bank) << "character " << c.id;
  int users9 = 0, users14 = 0;
  for (int16_t b : mf::kIdTable) users9 += b == 9, users14 += b == 14;
  EXPECT_EQ(users9, 1);
  EXPECT_EQ(users14, 1);
}

TEST(Manifest, FileTablesAndSounds) {
  EXPECT_EQ(mf::kDatTable[1], 1);
  EXPECT_EQ(mf::kDatTable[26], 26);
  EXPECT_EQ(mf::kDatTable[27], 79);
  EXPECT_EQ(mf::kDatTable[28], -1);
  EXPECT_EQ(mf::kDatTable[29], 111);
  EXPECT_EQ(mf::kDat2Table[1], 27);
  EXPECT_EQ(mf::kFatalDatTable[1], 53);
  EXPECT_EQ(mf::kFatalDatTable[27], -1);
  EXPECT_EQ(mf::kVsTable[27], 284);
  EXPECT_EQ(mf::kVsTable[28], 284);
  EXPECT_EQ(mf::kVsTable[29], 111);
  EXPECT_EQ(mf::kCodeTable[5], 84);
  EXPECT_EQ(mf::kCodeTable[27], -1);
  // Bank 1 (tavro): male1 voice (bank number 3, file 204) and its own bank (number 7, file 208).
  EXPECT_EQ(mf::kSoundTable[1][0], (204u << 16) | 3u);
  EXPECT_EQ(mf::kSoundTable[1][1], (208u << 16) | 7u);
  // Bank 9 has no bank of its own; the second set lacks male1 altogether.
  EXPECT_EQ(mf::kSoundTable[9][1], 0xFFFFFFFFu);
  EXPECT_EQ(mf::kSound2Table[1][0], 0xFFFFFFFFu);
  EXPECT_EQ(mf::kSound2Table[1][1] & 0xFFFF, 7u);
}

TEST(Manifest, BackgroundKindsAndFiles) {
  const struct {
    int n;
    mf::BgKind kind;
  } cases[] = {
      {0, mf::BgKind::first},      {6, mf::BgKind::first},      {1, mf::BgKind::second},
      {13, mf::BgKind::second},    {10, mf::BgKind::floorless}, {24, mf::BgKind::floorless},
      {34, mf::BgKind::floorless}, {43, mf::BgKind::floorless}, {2, mf::BgKind::single},
      {35, mf::BgKind::single},    {42, mf::BgKind::single}};
  for (auto c : cases) {
    EXPECT_EQ(mf::background_kind(c.n), c.kind) << c.n;
    EXPECT_EQ(mf::file_kind(mf::kBgDatTable[size_t(c.n)]), c.kind) << c.n;
  }
  for (int16_t id : mf::kBgDatTable) EXPECT_TRUE(mf::is_background_file(id)) << id;
}

TEST(Manifest, RegionsHoldTheirGroupsFrames) {
  for (const mf::DecodedArt* art :
       {&mf::kFighterArt, &mf::kStanceArt, &mf::kVersusArt, &mf::kOptionsArt}) {
    const auto regions = mf::regions_for(*art);
    size_t want = 0;
    for (int g = 0; g < art->group_count; ++g) want += art->groups[size_t(g)].regions;
    ASSERT_EQ(regions.size(), want);
    for (size_t i = 0; i < regions.size(); ++i) {
      const mf::Region& r = regions[i];
      const mf::FrameGroup& g = art->groups[size_t(r.group)];
      const int x = r.page * 128 + r.u;
      EXPECT_GE(r.u, 0);
      EXPECT_LE(r.u + g.width, 256) << i;  // inside its page
      EXPECT_LE(x + g.width, mf::kPlayerAreaW) << i;
      EXPECT_LE(r.v + g.height, mf::kPlayerAreaH) << i;
      for (size_t j = 0; j < i; ++j) {  // no two regions overlap
        const mf::Region& o = regions[j];
        const mf::FrameGroup& og = art->groups[size_t(o.group)];
        const int ox = o.page * 128 + o.u;
        const bool apart = x >= ox + og.width || ox >= x + g.width || r.v >= o.v + og.height ||
                           o.v >= r.v + g.height;
        EXPECT_TRUE(apart) << i << " overlaps " << j;
      }
    }
  }
}

// The text cells: inside the 4-bit page, apart, on 16-bit units, one for every glyph, each
// holding the largest glyph.
TEST(Manifest, TextCellsHoldEveryGlyph) {
  const auto cells = mf::text_regions();
  ASSERT_GE(cells.size(), size_t(vz::content::glyph_count()));
  for (size_t i = 0; i < cells.size(); ++i) {
    const mf::Region& r = cells[i];
    EXPECT_EQ(r.group, 0);
    EXPECT_EQ(r.page, 0);
    EXPECT_EQ(r.u % 4, 0) << i;
    EXPECT_LE(r.u + mf::kGlyphCell, 256) << i;
    EXPECT_LE(r.v + mf::kGlyphCell, 256) << i;
    for (size_t j = 0; j < i; ++j) {
      const mf::Region& o = cells[j];
      const bool apart = r.u >= o.u + mf::kGlyphCell || o.u >= r.u + mf::kGlyphCell ||
                         r.v >= o.v + mf::kGlyphCell || o.v >= r.v + mf::kGlyphCell;
      ASSERT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  for (uint32_t f = 0; f < vz::content::kFontCount; ++f)
    for (uint32_t c = vz::content::kFirstCode; c <= vz::content::kFonts[f].last_code; ++c) {
      if (!vz::content::has_glyph(vz::content::kFonts[f], c)) continue;
      const GlyphArt g = draw_glyph(f, c);
      EXPECT_LE(g.width, mf::kGlyphCell) << f << " " << c;
      EXPECT_LE(g.height, mf::kGlyphCell) << f << " " << c;
    }
}

TEST(ArtSet, FramesAreLabelledFigures) {
  const vz::tools::codec::Image a = decoded_frame(12, 0, 3, 80, 112, 48);
  const vz::tools::codec::Image b = decoded_frame(12, 0, 4, 80, 112, 48);
  const vz::tools::codec::Image c = decoded_frame(13, 0, 3, 80, 112, 48);
  EXPECT_EQ(a.width, 80u);
  EXPECT_NE(a.texels, b.texels);          // the number shows
  EXPECT_NE(a.texels, c.texels);          // the bank shows
  EXPECT_EQ(a.texels[0], 47);             // the corner marker in the outline colour
  EXPECT_EQ(a.texels[80 * 111 + 40], 0);  // transparent below the body's outline
  size_t ink = 0;
  for (uint8_t t : a.texels) ink += t == 46;
  EXPECT_GT(ink, 20u);
  for (uint8_t t : a.texels) ASSERT_LT(t, 48);
}

TEST(ArtSet, EveryCodecItsBanksNeed) {
  // clang-format off
  const struct { int id; uint32_t bits; } cases[] = {
      {vz::data::kFileFighterArt, vz::data::kImageRleBit}, {vz::data::kFileFighterBq + 3, vz::data::kImageBqBit},
      {vz::data::kFileOptions, vz::data::kImageBqBit},     {mf::kHuffmanFile, 0},
      {vz::data::kFileFighterFatal + 1, vz::data::kImageRleBit}};
  // clang-format on
  for (auto c : cases) {
    const std::vector<uint8_t> f = make_art_file(c.id);
    vz::loaders::ArtLayout l;
    ASSERT_EQ(vz::loaders::read_art_layout(f, l), "") << c.id;
    const uint32_t ref = vz::data::load_le32(f.data() + l.image.offset + mf::kDecodedHeadersAt);
    EXPECT_EQ(ref & 0xE0000000u, c.bits) << c.id;
    EXPECT_EQ(int((ref >> 24) & 31), mf::decoded_bank(c.id)) << c.id;
  }
}

// The picture endings place their two images at x 40 and 180 by the top-left corner: each
// image is anchored there and no wider than the 140 pixels between them, and both lie on the
// screen's 240 lines from y 24 down to at most its bottom.
TEST(ArtSet, EndingPicturesAreCornerAnchoredAndFitSideBySide) {
  for (int id = vz::data::kFileEnding; id < vz::data::kFileSound; ++id) {
    const std::vector<uint8_t> f = make_art_file(id);
    vz::loaders::ResidentLayout l;
    ASSERT_EQ(vz::loaders::read_resident_layout(f, l), "") << id;
    for (uint32_t frame = 0; frame < 2; ++frame) {
      const size_t at =
          l.block.offset + (vz::content::endings::picture_frame_ref(1, frame) & 0xFFFF);
      ASSERT_LE(at + 10, f.size()) << id;
      EXPECT_LE(f[at + 4], 140) << id << " frame " << frame;
      EXPECT_EQ(vz::data::load_le16(f.data() + at + 6), 0) << id << " frame " << frame;
      EXPECT_EQ(vz::data::load_le16(f.data() + at + 8), 0) << id << " frame " << frame;
    }
  }
}

TEST(ArtSet, BuildWroteAValidSet) {
  const char* dir = std::getenv("VZ_DATA");
  ASSERT_NE(dir, nullptr);
  const auto problems = validate_data_set(dir);
  EXPECT_TRUE(problems.empty()) << problems.front();
}

// One generated set in a scratch directory, each case planting one fault in a copy of a file.
class Validator : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("vz_validate_" + std::to_string(::getpid()));
    write_data_files(dir_, vz::test::made_data_set());
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static fs::path dir_;
};
fs::path Validator::dir_;

TEST_F(Validator, NamesEachFault) {
  // Offsets in an art file: its length word, the image area's header offset, then the first
  // frame header (image reference at 8, width at 12). A resident file's block starts at 4.
  using Poke = void (*)(std::vector<uint8_t>&);
  const struct {
    int id;
    Poke poke;
    const char* want;
  } cases[] = {
      {vz::data::kFileFighterArt + 2, [](std::vector<uint8_t>& f) { f.resize(f.size() / 2); },
       "past the end"},
      {vz::data::kFileFighterArt, [](std::vector<uint8_t>& f) { f[8 + 4] = 99; },
       "not its group's size"},
      {vz::data::kFileFighterBq, [](std::vector<uint8_t>& f) { f[8 + 3] ^= 0x02; }, "names bank"},
      {vz::data::kFileStances, [](std::vector<uint8_t>& f) { f[8 + 3] ^= 0x60; }, "codec"},
      {vz::data::kFileFighterArt + 5, [](std::vector<uint8_t>& f) { f[8 + 2] = 0x7F; },
       "outside the image area"},
      {vz::data::kFileBackground + 2, [](std::vector<uint8_t>& f) { f[4] = 11; }, "at most 10"},
      {vz::data::kFileMisc, [](std::vector<uint8_t>& f) { f[4 + 12 + 2] = 5; }, "leaves its page"},
      // A font header of the misc art (its block starts at 4): the image's bank, its width.
      {vz::data::kFileMisc, [](std::vector<uint8_t>& f) { f[4 + kGlyphA + 3] ^= 0x01; },
       "not a bq image of the text bank"},
      {vz::data::kFileMisc, [](std::vector<uint8_t>& f) { f[4 + kGlyphA + 4] = 40; },
       "does not fit a text cell"},
      // The bell tower's file (single layout: its block at 4, 12-byte tile headers at 16).
      {vz::data::kFileBackground + 2, [](std::vector<uint8_t>& f) { f[16 + 4] = 13; },
       "another size"},
      {vz::data::kFileBackground + 2, [](std::vector<uint8_t>& f) { f[16 + 12 * 3 + 2] = 0; },
       "does not lie in"},
      {vz::data::kFileOptions,
       [](std::vector<uint8_t>& f) {
         vz::loaders::ArtLayout l;
         vz::loaders::read_art_layout(f, l);
         f[l.palettes.offset + 1] = 0x40;  // 16,384 colours
       },
       "palette"},
      // The change-of-form headers after a fighter bank's frame headers: their palette word, and
      // the frame header they repeat.
      {vz::data::kFileFighterArt + 12,
       [](std::vector<uint8_t>& f) {
         vz::loaders::ArtLayout l;
         vz::loaders::read_art_layout(f, l);
         f[l.image.offset + mf::form_header_at(mf::kFighterArt, 2) + 10] = 7;
       },
       "has another palette"},
      {vz::data::kFileFighterBq + 3,
       [](std::vector<uint8_t>& f) {
         vz::loaders::ArtLayout l;
         vz::loaders::read_art_layout(f, l);
         f[l.image.offset + mf::form_header_at(mf::kFighterArt, 4) + 4] ^= 1;
       },
       "change-of-form frame 4 does not repeat its frame's header"},
      // The poses repeated ahead of their anchor: one's height, another's anchor a column nearer.
      {vz::data::kFileFighterArt + 15,
       [](std::vector<uint8_t>& f) {
         vz::loaders::ArtLayout l;
         vz::loaders::read_art_layout(f, l);
         f[l.image.offset + mf::ahead_header_at(mf::kFighterArt, 45) + 5] ^= 1;
       },
       "frame ahead of its anchor 45 does not repeat its frame's header"},
      {vz::data::kFileFighterFatal + 15,
       [](std::vector<uint8_t>& f) {
         vz::loaders::ArtLayout l;
         vz::loaders::read_art_layout(f, l);
         ++f[l.image.offset + mf::ahead_header_at(mf::kFighterArt, 0) + 6];
       },
       "frame ahead of its anchor 0 has its anchor 101 columns back, not 102"},
      // The match overlay's headers in the misc art: one cleared, a plate a pixel wider, a colour
      // frame's palette word gone.
      {vz::data::kFileMisc,
       [](std::vector<uint8_t>& f) {
         for (uint32_t i = 0; i < 12; ++i)
           f[4 + vz::content::score::header_offset(vz::content::score::kMedal) + i] = 0;
       },
       "overlay frame 25 (medal) does not lie on the overlay's page"},
      {vz::data::kFileMisc,
       [](std::vector<uint8_t>& f) {
         ++f[4 + vz::content::score::header_offset(vz::content::score::kPlate0 + 3) + 4];
       },
       "(name plate) is 56 wide, not 55"},
      {vz::data::kFileMisc,
       [](std::vector<uint8_t>& f) {
         f[4 + vz::content::score::header_offset(vz::content::score::kColour0 + 2) + 10] = 0;
       },
       "(aggressor colour) lacks its palette word"},
  };
  for (const auto& c : cases) {
    if (!vz::test::table_row_runs(static_cast<size_t>(&c - cases))) continue;
    const fs::path p = path_of(dir_, c.id);
    const std::vector<uint8_t> good = slurp(p);
    std::vector<uint8_t> bad = good;
    c.poke(bad);
    spit(p, bad);
    const auto problems = validate_data_set(dir_, false);
    spit(p, good);
    ASSERT_FALSE(problems.empty()) << c.want;
    EXPECT_NE(problems.front().find(c.want), std::string::npos) << problems.front();
    EXPECT_EQ(problems.front().rfind(std::string(vz::data::file_path(c.id)), 0), 0u)
        << problems.front();
  }
  const std::vector<uint8_t> logo = slurp(path_of(dir_, vz::data::kFileLogo));
  fs::remove(path_of(dir_, vz::data::kFileLogo));
  const auto problems = validate_data_set(dir_, false);
  spit(path_of(dir_, vz::data::kFileLogo), logo);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "art\\bgnd\\pselect\\logo.dat: missing");
  EXPECT_TRUE(validate_data_set(dir_ / "nowhere", false).size() > 200u);
}

TEST_F(Validator, DecodesEveryFrame) {
  // A stream that still points inside its bank but no longer decodes: only decoding finds it.
  const fs::path p = path_of(dir_, vz::data::kFileFighterArt + 8);
  const std::vector<uint8_t> good = slurp(p);
  std::vector<uint8_t> bad = good;
  vz::loaders::ArtLayout l;
  ASSERT_EQ(vz::loaders::read_art_layout(bad, l), "");
  const uint32_t header_at = vz::data::load_le32(bad.data() + l.image.offset);
  bad[l.image.offset + header_at] = 0;  // pixel bits 0: no texel can be read
  bad[l.image.offset + header_at + 1] = 0;
  spit(p, bad);
  const auto lax = validate_data_set(dir_, false);
  const auto strict = validate_data_set(dir_);
  spit(p, good);
  EXPECT_TRUE(lax.empty());
  ASSERT_FALSE(strict.empty());
  EXPECT_NE(strict.front().find("frame 0: "), std::string::npos) << strict.front();
}

}  // namespace
