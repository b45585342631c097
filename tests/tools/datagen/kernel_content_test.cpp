#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "content/kernel_content.h"
#include "host/data/codec.h"
#include "tests/tools/datagen/read_bytes.h"
#include "tools/datagen/kernel_check.h"
#include "tools/datagen/text_art.h"

namespace {

using namespace vz::tools::datagen;
namespace content = vz::content;

using vz::test::le32;

TEST(KernelContent, TheManifestPassesItsValidator) {
  std::vector<std::string> problems = check_kernel_content();
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(KernelContent, SoundWordsMustBePlayableWithTheGeneratedSet) {
  struct Case {
    uint32_t word;
    bool ok;
  };
  const Case cases[] = {
      {0, true},
      {content::effect(0, 126), true},
      {content::effect(0, 127), false},                    // the common bank holds 127
      {content::effect(1, 3), false},                      // only the common bank is always loaded
      {content::effect(content::kScreenBank, 31), true},   // the front-end screens load theirs
      {content::effect(content::kScreenBank, 32), false},  // which holds 32
      {content::effect(content::kSelectBank, 31), true},   // so does fighter select
      {content::effect(content::kSelectBank, 32 + content::kNameRows - 1),
       true},  // with the names after
      {content::effect(content::kSelectBank, 32 + content::kNameRows), false},
      {content::stream(0x2B), true},
      {content::stream(64), false},
      {content::cd_track(0), true},    // CD track 2
      {content::cd_track(2), true},    // CD track 4, the title music
      {content::cd_track(27), true},   // the last death-blow tone
      {content::cd_track(17), false},  // asked for by nothing: not on the disc
      {content::cd_track(28), false},
      {5, false},  // kind 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(check_sound_word(c.word).empty(), c.ok) << std::hex << c.word;
}

// A fighter's own sounds may name only the common bank and the banks loaded with that fighter,
// and only samples those banks hold.
TEST(KernelContent, FighterSoundsMustBeInTheFightersLoadedBanks) {
  // Fighter 0 (art bank 1): voice bank 3 (male1, normal set only), own bank 7 (both sets).
  struct Case {
    uint32_t id;
    bool reduced;
    uint32_t word;
    bool ok;
  };
  const Case cases[] = {
      {0, false, 0, true},
      {0, false, content::effect(3, 31), true},
      {0, false, content::effect(3, 32), false},  // voice banks hold 32
      {0, false, content::effect(7, 31), true},
      {0, true, content::effect(7, 31), true},
      {0, true, content::effect(3, 0), false},    // the reduced set has no male1 bank
      {0, false, content::effect(2, 0), false},   // another fighter's voice bank
      {0, false, content::effect(8, 0), false},   // another fighter's own bank
      {0, false, content::effect(0, 126), true},  // the common bank
      {0, false, content::stream(3), false},
      {36, false, content::effect(3, 5), true},   // its voice bank: male1
      {36, false, content::effect(7, 5), false},  // no bank of its own
  };
  for (const Case& c : cases)
    EXPECT_EQ(check_fighter_sound(c.id, c.reduced, c.word).empty(), c.ok)
        << c.id << (c.reduced ? " reduced " : " ") << std::hex << c.word;
  // Sound number 4 is his name in the fight, from the common bank; the announcer's call of the
  // same row on fighter select is a sample of that screen's bank.
  for (uint32_t id = 0; id < content::kFighterCount; ++id) {
    EXPECT_EQ(
        content::fighter_sound(id, content::kNameSound, false),
        content::effect(content::kCommonBank, content::name_row(id) % content::kCommonSamples))
        << id;
    const uint32_t called = content::triple_sndtab_rows()[content::name_row(id)];
    EXPECT_EQ((called >> 23) & 63, content::kSelectBank) << id;
    EXPECT_GE((called >> 15) & 255, content::kSelectNameFirst) << id;
  }
}

TEST(KernelContent, TheCommonTableRowsTheGameReliesOn) {
  const auto t = content::triple_sndtab_rows();
  EXPECT_EQ(t[0x11], 0xC0000020u);
  EXPECT_EQ(t[0x12], 0xC000002Eu);
  EXPECT_EQ(t[0x13], 0xC000002Du);
  EXPECT_EQ(t[0x14], 0xC000002Bu);
  for (uint32_t i : {0x10u, 0x17u, 11u, 116u, 117u, 123u, 124u}) EXPECT_EQ(t[i] >> 30, 1u) << i;
  uint32_t nonzero = 0;
  for (uint32_t w : t) nonzero += w != 0;
  // With the options screen's two rows, the ladder's and versus screen's seven, fighter select's
  // two past 145, the announcer's six late winner calls, the animal finishes' roar and stomp, the
  // arena falls' four, the friendly finish's landing, the treasure screen's choice, the two finish
  // titles' calls, the meter's flame and the bolt (row 145, which nothing plays, is silent).
  EXPECT_EQ(nonzero, 183u);
  for (uint32_t i : {146u, 218u}) EXPECT_EQ(t[i] >> 30, 1u) << i;
  for (uint32_t i = 0xC0; i <= 0xC3; ++i) EXPECT_EQ(t[i] >> 23 & 63, content::kCommonBank) << i;
  for (uint32_t i = 0xC0; i <= 0xC3; ++i) EXPECT_NE(t[i], 0u) << i;
  for (uint32_t i = 210; i <= 215; ++i) EXPECT_EQ(t[i] >> 30, 1u) << i;  // heard in a round
  // The front-end screens' rows play from the bank those screens load (the ladder and the
  // versus screen play 0xB0-0xB4 and 0xBA-0xBD).
  for (uint32_t i :
       {3u, 4u, 0x6Eu, 0x6Fu, 0xB0u, 0xB1u, 0xB2u, 0xB3u, 0xB4u, 0xBAu, 0xBBu, 0xBCu, 0xBDu})
    EXPECT_EQ(t[i] >> 23 & 63, content::kScreenBank) << i;
  for (uint32_t i : {0x0Cu, 0x0Du, 0x0Eu, 0x0Fu, 0xCFu, 0xD8u})
    EXPECT_EQ(t[i] >> 23 & 63, content::kSelectBank) << i;
}

// The finish titles' calls, the full meter's flame and the bolt each play a common-bank sample
// that no other row, picker list or fighter's list plays.
TEST(KernelContent, TheTitlesTheMeterFlameAndTheBoltPlaySamplesOfTheirOwn) {
  struct Case {
    uint32_t row, word;
  };
  const Case cases[] = {
      {149, 0x40370000u},  // the Feralux title: sample 110
      {217, 0x40378000u},  // the Ravagix title: sample 111
      {208, 0x400A0000u},  // the meter's flame: sample 20
      {219, 0x40090000u},  // the bolt: sample 18
  };
  const auto t = content::triple_sndtab_rows();
  auto common_sample = [](uint32_t word) -> int {
    return word >> 30 == 1 && (word >> 23 & 63) == content::kCommonBank ? int(word >> 15 & 255)
                                                                        : -1;
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t[c.row], c.word) << c.row;
    const int sample = common_sample(c.word);
    for (uint32_t i = 0; i < t.size(); ++i) {
      if (i == c.row) continue;
      EXPECT_NE(common_sample(t[i]), sample) << c.row << " and row " << i;
    }
    for (const content::InlineList& l : content::kInlineLists)
      for (uint32_t w : l.words) EXPECT_NE(common_sample(w), sample) << c.row << " " << l.routine;
    for (uint32_t id = 0; id < content::kFighterCount; ++id)
      for (uint32_t n = 0; n < content::kFighterSounds; ++n)
        for (bool reduced : {false, true})
          EXPECT_NE(common_sample(content::fighter_sound(id, n, reduced)), sample)
              << c.row << " fighter " << id << " sound " << n;
  }
}

TEST(KernelContent, TheTextArtFile) {
  const std::vector<uint8_t> file = make_text_art();
  const uint32_t n = le32(file, 0);
  ASSERT_GT(file.size(), n + 8);
  // The image area: the bq header's offset first, inside the area.
  const uint32_t header_at = le32(file, 4);
  EXPECT_LT(header_at, n);
  // The palette block: the text palettes of 16 colours, then the end; the chosen menu item's
  // letters (palette 0x26) are yellow, red in the low bits.
  const uint32_t pal_len = le32(file, 4 + n);
  EXPECT_EQ(pal_len, content::kTextPalettes * 34u + 2u);
  const size_t p26 = 4 + n + 4 + 0x26 * 34;
  EXPECT_EQ(file[p26] | file[p26 + 1] << 8, 16);
  EXPECT_EQ(file[p26 + 4] | file[p26 + 5] << 8, 0x03FF);
  EXPECT_EQ(file.size(), 4 + n + 4 + pal_len);
}

// Each font's glyph header names a bq image of the text bank that decodes to its glyph.
TEST(KernelContent, GlyphHeadersNameTheirImages) {
  const std::vector<uint8_t> headers = glyph_headers();
  const std::vector<uint8_t> file = make_text_art();
  const std::span<const uint8_t> area(file.data() + 4, le32(file, 0));
  struct Case {
    uint32_t font;
    char code;
  };
  for (Case c : {Case{0, 'A'}, Case{1, 'I'}, Case{1, 'W'}, Case{2, 'M'}, Case{2, '1'}}) {
    const uint32_t ref = content::glyph_frame_ref(c.font, uint8_t(c.code));
    const size_t at = (ref & 0xFFFF) - content::kGlyphHeadersAt;
    const uint32_t image = le32(headers, at);
    const uint32_t w = headers[at + 4], h = headers[at + 5];
    const GlyphArt art = draw_glyph(c.font, uint8_t(c.code));
    EXPECT_EQ(image >> 24, 0x5Eu) << c.code;  // bq, text bank 30
    ASSERT_EQ(w, art.width) << c.code;
    ASSERT_EQ(h, art.height) << c.code;
    const uint32_t rw = vz::data::round_width(w);
    std::vector<uint8_t> out(rw * h + 3);
    ASSERT_EQ(vz::data::BQDecode(area.subspan(le32(file, 4)), area.subspan(image & 0xFFFFFF),
                                 vz::data::pack_dims(rw, h), out),
              vz::data::DecodeResult::ok)
        << c.code;
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x)
        ASSERT_EQ(out[y * rw + x], art.texels[y * w + x])
            << c.font << " '" << c.code << "' at " << x << "," << y;
  }
  // The large font's 'W' is where the game knows it.
  EXPECT_EQ(content::glyph_frame_ref(1, 'W'), 0xC000114Cu);
}

// The 15-point font prints for lines 15 apart: "TO KONTINUE" (ten letters and a space) takes
// 148 pixels and at most 13 rows, so the continue screen's two columns, centred 156 apart, stay
// apart. The checker names a line too wide for its column or too tall for its pitch.
TEST(KernelContent, FifteenPointTextsFitTheirColumnsAndPitch) {
  const TextBox kontinue = text_box(1, "TO KONTINUE");
  EXPECT_EQ(kontinue.width, 148);
  EXPECT_LE(kontinue.rows, 13);
  EXPECT_GE(kontinue.rows, 11);  // still the large font
  struct Case {
    const char* text;
    int column, pitch;
    size_t problems;
  };
  const Case cases[] = {
      {"PRESS START", 154, 15, 0},       {"TO KONTINUE", 154, 15, 0},
      {"TO KONTINUE", 147, 15, 1},  // a pixel too narrow a column
      {"TO KONTINUE", 154, 12, 1},  // lines too close: no blank row
      {"PRESS START AGAIN", 154, 12, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.column) + " / " +
                 std::to_string(c.pitch));
    const std::vector<std::string> p =
        check_fixed_texts({{"a test screen", c.text, 1, c.column, c.pitch}});
    EXPECT_EQ(p.size(), c.problems);
    for (const std::string& line : p) EXPECT_NE(line.find("a test screen"), std::string::npos);
  }
  // Every fixed 15-point text of the game passes, the continue screen's among them.
  size_t continue_lines = 0;
  for (const FixedText& t : fixed_15_point_texts())
    continue_lines += t.where == "the continue screen";
  EXPECT_GE(continue_lines, 10u);
  const std::vector<std::string> all = check_fixed_texts(fixed_15_point_texts());
  EXPECT_TRUE(all.empty()) << all.front();
}

}  // namespace
