/*
 * Runs the text printers the way a process calls them, with arguments in registers, and reads back
 * the display objects they leave on objlst2. Each object becomes a short string such as "A 148,40
 * 801", so a whole layout compares as a list of strings. The fixture installs the font art before
 * a test prints. Since print() answers everything on that list, cases that share a test empty it
 * between prints. Expected positions come from fixed widths for two fonts and from the drawn
 * glyphs for the proportional one.
 */
#include "game/kernel/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/kernel/frames.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "tests/game/fixtures/kernel_fixture.h"
#include "tests/game/fixtures/screen_text.h"
#include "tools/datagen/text_art.h"

namespace vz {
namespace {

// The return address handed to the printers. Its body ends at once in a plain return, which is how
// a test run gets control back after the printer returns.
VZ_ROUTINE(test_print_return) {
  VZ_BEGIN(test_print_return);
  VZ_END;
}

// One letter object as the tests see it: "C x,y id".
std::string letter(u32 o) {
  const DispObj& d = obj(o);
  // The character is found from the object's shape, so a wrong glyph shows up as a wrong letter
  // and an unknown shape as '?'.
  const test::Letter* l = test::letter_of(d.oshape);
  char buf[64];
  // Only the low 16 bits of the id are shown, in hex, so 0x801 reads "801".
  std::snprintf(buf, sizeof buf, "%c %d,%d %X", l ? l->code : '?', obj_x(d), obj_y(d),
                static_cast<u16>(d.oid));
  return buf;
}

class Text : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    test::install_text_art();
  }
  // Runs print routine `at` on `text` at (x, y) the way a process calls it; answers the new
  // letters left to right.
  std::vector<std::string> print(u32 at, const std::string& text, i32 x, i32 y, u16 id = 0x333) {
    u32 s = 0;
    // Marker values in registers the printer must hand back unchanged; the sum below checks them
    // together with rA4, which must still hold the id. With the default id the sum is 0x11 + 0x33
    // + 0x333 + 0x66 = 0x3DD.
    rA1 = 0x11, rA3 = 0x33, rA6 = 0x66;
    EXPECT_TRUE(test::run_print(at, a_test_print_return, text, x, y, id, s));
    EXPECT_EQ(rA8, s);
    EXPECT_EQ(rA1 + rA3 + rA4 + rA6, 0x11u + 0x33u + id + 0x66u) << "registers kept";
    std::vector<u32> objs = list(objlst2.addr());
    // Puts the letters in reading order whatever their order on the list. The sort is not stable,
    // so this suits one line of text, where no two letters share an x.
    std::sort(objs.begin(), objs.end(), [](u32 a, u32 b) { return obj_x(obj(a)) < obj_x(obj(b)); });
    std::vector<std::string> out;
    for (u32 o : objs) out.push_back(letter(o));
    return out;
  }
  // Runs the formatting printer on `format` as a process calls it.
  static void run_printf(const std::string& format, u32 pos, u32 font, u32 align, u16 id) {
    // One byte more than the text, for the terminating zero.
    u32 s = mem.reserve("format", static_cast<u32>(format.size()) + 1, 1);
    wr_string(s, format.c_str());
    rA13 = scratch_process();
    // The stack starts empty at the end of the process record and grows down, so rA12 must be set
    // before the return address is pushed below.
    rA12 = rA13 + kProcSize;
    rA8 = s;
    // The position is one word: y in the upper half, x in the lower, so 10 << 16 | 100 is x 100, y
    // 10.
    rA9 = pos;
    rA1 = font;
    rA3 = align;
    rA4 = id;
    rA6 = 0;
    push(a_test_print_return);
    // ASSERT_TRUE leaves with a bare return, so this function has to be void; callers collect the
    // letters from objlst2 themselves.
    ASSERT_TRUE(run_code(a_printf_text).is_plain_return());
    EXPECT_EQ(rA8, s);
  }
  // Empties the second list between cases; otherwise print() would answer the letters of the case
  // before as well.
  static void clear() {
    rA0 = 0;
    rA1 = 0;
    kilobj2();
  }
  static u8 width(u32 font, char c) {
    return tools::datagen::draw_glyph(font, static_cast<u8>(c)).width;
  }
};

using Letters = std::vector<std::string>;

// Where each glyph goes, in each font and alignment.
TEST_F(Text, LayoutInTheThreeFonts) {
  // Glyph widths of the proportional font are measured from the art, so the expected positions
  // below follow the drawing instead of fixed numbers.
  const i32 tA = width(2, 'A'), tI = width(2, 'I'), t1 = width(2, '1');
  struct Case {
    const char* what;
    u32 routine;
    std::string text;
    i32 x, y;
    Letters want;
  };
  // Centred text starts at x minus half its width, rounded down; right-aligned text starts at x
  // minus its full width. "OK" at 100 starts at 100 - 14 = 86. "W W" is 12 + 8 + 12 = 32 wide, so
  // at 300 it starts at 268 and the second W stands at 268 + 12 + 8 = 288.
  const Case cases[] = {
      // zr7font: every glyph 7 wide, a space 4; 25 wide, centred: 160 - 12.
      {"p7_centered",
       a_p7_centered,
       "AB C",
       160,
       40,
       {"A 148,40 801", "B 155,40 801", "C 166,40 801"}},
      {"p7_left", a_p7_left, "X`", 10, 50, {"X 10,50 801", "` 17,50 801"}},
      {"p7_left_oid", a_p7_left_oid, "OK", 10, 50, {"O 10,50 333", "K 17,50 333"}},
      {"p7_right_oid", a_p7_right_oid, "OK", 100, 50, {"O 86,50 333", "K 93,50 333"}},
      // zr15font: 14 wide, a space 8, its 'W' counts 12.
      {"p15_centered", a_p15_centered, "GO", 160, 112, {"G 146,112 801", "O 160,112 801"}},
      {"p15_left_oid W", a_p15_left_oid, "WWA", 0, 0, {"W 0,0 333", "W 12,0 333", "A 24,0 333"}},
      {"p15_right_oid W", a_p15_right_oid, "W W", 300, 9, {"W 268,9 333", "W 288,9 333"}},
      {"p15_centered_oid", a_p15_centered_oid, "Q", 160, 1, {"Q 153,1 333"}},
      // tamsy_small_font: proportional.
      {"pds_left",
       a_pds_left,
       "AI1",
       64,
       256,
       {"A 64,256 801", "I " + std::to_string(64 + tA) + ",256 801",
        "1 " + std::to_string(64 + tA + tI) + ",256 801"}},
      {"pds_right is left-aligned", a_pds_right, "A", 64, 20, {"A 64,20 801"}},
      {"pds_centered",
       a_pds_centered,
       "1 1",
       160,
       192,
       {"1 " + std::to_string(160 - (2 * t1 + 4) / 2) + ",192 801",
        "1 " + std::to_string(160 - (2 * t1 + 4) / 2 + t1 + 4) + ",192 801"}},
  };
  for (const Case& c : cases) {
    clear();
    // The id in rA4 is 0x333 for each case. The routines ending in _oid stamp it on their letters,
    // while the others stamp 0x801 and still leave rA4 as it was.
    Letters got = print(c.routine, c.text, c.x, c.y);
    EXPECT_EQ(got, c.want) << c.what;
    std::string log;
    for (const std::string& g : got) log += "  [" + g + "]";
    std::printf("%-26s \"%s\" at %d,%d:%s\n", c.what, c.text.c_str(), c.x, c.y, log.c_str());
  }
}

TEST_F(Text, EveryLetterIsAScreenObjectOfTheSecondList) {
  struct Case {
    u32 routine;
    i32 yvel;
  };
  for (Case c : {Case{a_p7_centered_vel, -0x10000}, Case{a_pds_left_vel, -0x10000},
                 Case{a_p7_centered, 0}}) {
    clear();
    // Stops here if the letters are missing, because the loop below would pass without checking
    // anything on an empty list.
    ASSERT_EQ(print(c.routine, "HI", 100, 100).size(), 2u);
    for (u32 o : list(objlst2.addr())) {
      const DispObj& d = obj(o);
      EXPECT_EQ(d.oyvel, c.yvel);
      EXPECT_EQ(d.oxvel, 0);
      EXPECT_EQ(d.oflags, kScreenRel);
      // Just the low 16 bits have to be clear; the upper half is left unchecked.
      EXPECT_EQ(d.oflags2 & 0xFFFF, 0u);
      EXPECT_EQ(d.ozval, 0);
      EXPECT_NE(d.osizey, 0);
    }
  }
  // Looked at after all three prints: none of them may put a letter on the first list.
  EXPECT_TRUE(list(objlst.addr()).empty());
}

TEST_F(Text, EdgeCases) {
  struct Case {
    const char* what;
    u32 routine;
    std::string text;
    Letters want;
  };
  const Case cases[] = {
      {"empty", a_p15_centered, "", {}},
      {"only spaces", a_p15_centered, "   ", {}},
      // Spaces count in the width: 8 + 15 + 8 = 31, centred at 160: 145.
      {"spaces around", a_p15_centered, " A ", {"A 153,10 801"}},
      // Odd width 7: 160 - 3, so the extra pixel is on the right.
      {"odd width", a_p7_centered, "A", {"A 157,10 801"}},
      // Codes without a glyph advance 0 and draw nothing.
      {"zr7 quote", a_p7_left, "A\"B", {"A 0,10 801", "B 7,10 801"}},
      {"tamsy equals", a_pds_left, "=A", {"A 0,10 801"}},
      {"line feed", a_p7_left, "A\nB", {"A 0,10 801", "B 7,10 801"}},
      {"past the font", a_p15_centered, "\x7F\xFF", {}},
  };
  // The quote and the equals sign are among the codes without a glyph that FontTablesAndTheirArt
  // lists. A line feed is treated the same way by the plain printers: "B" follows at x 7 on the
  // same y, where the formatting printer would start a new line.
  for (const Case& c : cases) {
    clear();
    bool centred = c.routine == a_p15_centered || c.routine == a_p7_centered;
    EXPECT_EQ(print(c.routine, c.text, centred ? 160 : 0, 10), c.want) << c.what;
  }
}

TEST_F(Text, AFullObjectPoolDropsTheRestOfTheText) {
  // Takes objects until none is left and puts them on no list, so the printer finds the pool dry
  // at its first letter. print() still checks that it returns normally with its registers kept.
  while (obj_take()) {}
  EXPECT_TRUE(print(a_p7_centered, "ABC", 160, 10).empty());
}

TEST_F(Text, FontTablesAndTheirArt) {
  struct Case {
    const char* name;
    u32 table;
    u32 entries;
    std::string missing;
  };
  // Entry i belongs to character 0x20 + i. 65 entries reach 0x60, the backquote; 59 reach 0x5A,
  // 'Z'. The string names the characters whose entry must be zero.
  const Case cases[] = {{"zr7font", zr7font.addr(), 65, "\"#$%&()*+/"},
                        {"zr15font", zr15font.addr(), 59, ""},
                        {"tamsy_small_font", tamsy_small_font.addr(), 59, "\"#$&*+=>"}};
  for (const Case& c : cases) {
    EXPECT_EQ(rd32(c.table), 0u) << c.name << ": the space has no glyph";
    for (u32 i = 1; i < c.entries; ++i) {
      u32 ref = rd32(c.table + i * 4);
      bool missing = c.missing.find(static_cast<char>(0x20 + i)) != std::string::npos;
      EXPECT_EQ(ref == 0, missing) << c.name << " code " << 0x20 + i;
      if (ref) {
        EXPECT_EQ(ref >> 16, 0xC000u) << c.name;
        EXPECT_NE(rd8(frame_header_addr(ref) + 4), 0) << c.name << " code " << 0x20 + i;
      }
    }
  }
  // The digit tables are views into the fonts that begin at '0', so a digit's value is its index:
  // entry 9 of the small numbers is the font's entry for '9'.
  EXPECT_EQ(rd32(font15_nums()), rd32(zr15font.addr_of('0' - 0x20)));
  EXPECT_EQ(rd32(tamsy_small_numbers() + 9 * 4), rd32(tamsy_small_font.addr_of('9' - 0x20)));
}

TEST_F(Text, TheFormattingPrinter) {
  struct Case {
    const char* what;
    std::string format;
    std::vector<u32> values;
    Letters want;
  };
  const Case cases[] = {
      {"a number", "%d.", {7}, {"7 0,10 333", ". 7,10 333"}},
      {"a negative number",
       "%d",
       {static_cast<u32>(-42)},
       {"- 0,10 333", "4 7,10 333", "2 14,10 333"}},
      {"a code and a percent", "%c%%", {'B'}, {"B 0,10 333"}},  // zr7 has no '%' glyph
      {"two values", "%d%d", {1, 2}, {"1 0,10 333", "2 7,10 333"}},
      {"two lines", "AB\nC", {}, {"A 0,10 333", "C 0,20 333", "B 7,10 333"}},
  };
  for (const Case& c : cases) {
    clear();
    // Values for the conversions go into pf_ram from slot 0 up, in the order the format uses them:
    // "%d%d" with 1 and 2 prints "12".
    for (u32 i = 0; i < c.values.size(); ++i) pf_ram.set(i, c.values[i]);
    run_printf(c.format, 10u << 16, zr7font.addr(), kAlignLeft, 0x333);
    std::vector<u32> objs = list(objlst2.addr());
    // Letters of different lines can share an x: in "AB\nC" both A and C stand at 0. A stable sort
    // keeps them in list order, which the expected result depends on.
    std::stable_sort(objs.begin(), objs.end(),
                     [](u32 a, u32 b) { return obj_x(obj(a)) < obj_x(obj(b)); });
    Letters got;
    for (u32 o : objs) got.push_back(letter(o));
    EXPECT_EQ(got, c.want) << c.what;
  }
  // Each line is aligned on its own.
  clear();
  // Both lines are reported at 100 although one has two letters and the other has one. The second
  // is 18 lower in this font (10 to 28), against 10 lower in the 7-wide font above.
  run_printf("AB\nC", 10u << 16 | 100u, zr15font.addr(), kAlignCentre, 0x801);
  EXPECT_EQ(test::list2(), (std::vector<std::string>{"AB@100,10 id 801 pal 0 bright 0",
                                                     "C@100,28 id 801 pal 0 bright 0"}));
}

// The plain printers print pf_ram for a "%d" too: centred on the printed width, not the format's.
TEST_F(Text, ThePlainPrintersPrintANumberForPercentD) {
  pf_ram.set(0, 12);
  // The number takes the place of "%d" in the layout: P advances 7, then the digits of 12 stand at
  // 7 and 14.
  EXPECT_EQ(print(a_p7_left, "P%d", 0, 10), (Letters{"P 0,10 801", "1 7,10 801", "2 14,10 801"}));
  clear();
  pf_ram.set(0, 7);
  print(a_p15_centered, "%d", 100, 10, 0x801);
  EXPECT_EQ(test::list2(), (std::vector<std::string>{"7@100,10 id 801 pal 0 bright 0"}));
}

}  // namespace
}  // namespace vz
