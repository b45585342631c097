/*
 * Checks the VGA's unchained 256-colour memory: programs the adapter through its ports, writes and
 * reads the four planes through the window, and compares plane bytes or the scanned-out picture.
 * Nearly everything starts with unchain(), which sets BIOS mode 13h, applies one layout and leaves
 * the sequencer index on the map mask, so that later code chooses planes by writing port 3C5h
 * alone. The bulk writers are tested by replaying each case byte by byte from the same state and
 * comparing all planes and reports. The fixture fails a test that ends with unsupported-access
 * reports, so tests that provoke them end with a reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fsdir/fsdir.h"
#include "platform/pc/pc.h"

namespace {

namespace pc = vz::platform::pc;
namespace fsd = vz::platform::fsdir;

// The unchained 320-wide layouts: misc output, then CRTC index/value pairs, after BIOS mode 13h.
struct Layout {
  int rows;
  // Each plane holds a quarter of a row's pixels, so a page is rows * 80 bytes at the same offsets
  // in all four planes: 240 * 80 = 19200.
  unsigned page;  // bytes of one page
  std::uint8_t misc;
  std::vector<std::uint16_t> crtc;  // value << 8 | index
};
// Order matters in the 240 and 480 lists: ACh in register 11h has bit 7 set and locks registers 0
// to 7 again, so 06h and 07h must come before it. The low bits of register 09h decide how often a
// row is repeated: 41h shows it on two scan lines, 40h on one, which is what separates 240 rows
// from 480.
const Layout kLayouts[] = {
    {200, 16000, 0x63, {0x0014, 0xE317}},
    {240,
     19200,
     0xE3,
     {0x0D06, 0x3E07, 0x4109, 0xEA10, 0xAC11, 0xDF12, 0x0014, 0xE715, 0x0616, 0xE317}},
    {400, 32000, 0x63, {0x4009, 0x0014, 0xE317}},
    {480,
     38400,
     0xE3,
     {0x0D06, 0x3E07, 0x4009, 0xEA10, 0xAC11, 0xDF12, 0x0014, 0xE715, 0x0616, 0xE317}},
};

void set_mode13() {
  fsdir::RMREGS r{0x0013, 0, 0, 0, 0, 0, 0};
  fsdir::PM_int86(0x10, &r, &r);
}

// The BIOS mode set comes first because it restores the register defaults and clears the planes
// that the layout builds on.
void unchain(const Layout& l) {
  set_mode13();
  // Sequencer register 4 gets 06h, which turns chain-4 off. Register 0 then holds the sequencer in
  // reset while the misc output changes, until 0300h releases it.
  pc::outw(0x3C4, 0x0604);
  pc::outw(0x3C4, 0x0100);
  pc::outb(0x3C2, l.misc);
  pc::outw(0x3C4, 0x0300);
  // Bit 7 of register 11h protects registers 0 to 7, so it has to be cleared before the list is
  // written; the other bits are read back and kept.
  pc::outb(0x3D4, 0x11);
  pc::outb(0x3D5, static_cast<std::uint8_t>(pc::inb(0x3D5) & 0x7F));
  for (std::uint16_t w : l.crtc) pc::outw(0x3D4, w);
  // Leaves the index on the map mask register. put() and the tests write only the data port, so
  // selecting another sequencer register after this would send their masks to the wrong place.
  pc::outb(0x3C4, 0x02);
}

void set_dac(int index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // The index is written once, then red, green and blue in that order. Components have six bits:
  // 63 is full intensity and scans out as FFh.
  pc::outb(0x3C8, static_cast<std::uint8_t>(index));
  pc::outb(0x3C9, r), pc::outb(0x3C9, g), pc::outb(0x3C9, b);
}

// Pixel (x, y) of a page in the unchained layout: plane x mod 4, byte x / 4 of an 80-byte row.
void put(unsigned page, int x, int y, std::uint8_t colour) {
  // Needs the sequencer index on register 2, as unchain() leaves it. Pixel (319, 0) goes to plane
  // 3, byte 79.
  pc::outb(0x3C5, static_cast<std::uint8_t>(1 << (x & 3)));
  pc::vram_write(page + static_cast<unsigned>(y) * 80 + static_cast<unsigned>(x) / 4, colour);
}

void set_start(unsigned start) {
  // The high byte is already in place for register 0Ch, while the low byte is shifted up for 0Dh:
  // start 4B00h (19200) gives the words 4B0Ch and 000Dh.
  pc::outw(0x3D4, static_cast<std::uint16_t>((start & 0xFF00) | 0x0C));
  pc::outw(0x3D4, static_cast<std::uint16_t>((start & 0xFF) << 8 | 0x0D));
}

class Planar : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset();
    fsd::reset();
  }
  // The first report is printed on failure; the message is evaluated only then, so front() is not
  // called on an empty list.
  void TearDown() override { EXPECT_TRUE(pc::unsupported().empty()) << pc::unsupported().front(); }
};

TEST_F(Planar, EachLayoutScansOutItsRowsAndEachPageIsShownFromTheCrtcStart) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.rows);
    unchain(l);
    ASSERT_TRUE(pc::planar());
    set_dac(1, 63, 0, 0);
    set_dac(2, 0, 63, 0);
    // The division rounds down to whole pages in 64 KB: 4, 3, 2 and 1 for the four layouts.
    const int pages = static_cast<int>(65536 / l.page);
    for (int p = 0; p < pages; ++p) {
      // A pixel in each plane and the last pixel of the page, a different colour per page.
      const auto c = static_cast<std::uint8_t>(p == 0 ? 1 : 2);
      // The four pixels lie on the diagonal (0, 0) to (3, 3), one in each plane. Pixel (319, rows
      // - 1) is the page's last byte in plane 3, so a page size that is too small would show.
      for (int x : {0, 1, 2, 3, 319})
        put(l.page * static_cast<unsigned>(p), x, x == 319 ? l.rows - 1 : x, c);
    }
    // Pages are shown only after all are drawn, so a page that overwrote another would be noticed.
    for (int p = 0; p < pages; ++p) {
      set_start(l.page * static_cast<unsigned>(p));
      int w = 0, h = 0;
      const std::vector<std::uint32_t> pic = pc::scan_out(&w, &h);
      ASSERT_EQ(w, 320);
      ASSERT_EQ(h, l.rows);
      const std::uint32_t want = p == 0 ? 0xFF0000u : 0x00FF00u;
      for (int x : {0, 1, 2, 3})
        EXPECT_EQ(pic[static_cast<std::size_t>(x * 320 + x)], want) << "page " << p;
      EXPECT_EQ(pic[static_cast<std::size_t>((l.rows - 1) * 320 + 319)], want) << "page " << p;
      EXPECT_EQ(pic[1], 0u);  // (1, 0) never drawn
    }
  }
}

TEST_F(Planar, ALayoutLeftInDoubleWordAddressingShowsAWrongPicture) {
  Layout l = kLayouts[1];
  // Position 6 is counted in the 240-row list; a pair inserted before it would make this erase a
  // different register.
  l.crtc.erase(l.crtc.begin() + 6);  // the underline register (14h) left at 40h
  unchain(l);
  set_dac(1, 63, 63, 63);
  // With double-word addressing the scan-out does not fetch byte 1 for pixel 4, so the pixel must
  // stay black.
  put(0, 4, 0, 1);  // byte 1 of plane 0
  int w = 0, h = 0;
  const std::vector<std::uint32_t> pic = pc::scan_out(&w, &h);
  EXPECT_EQ(pic[4], 0u);
  // The same pixel with the full layout shows, which proves that the missing register alone caused
  // the black one.
  unchain(kLayouts[1]);
  set_dac(1, 63, 63, 63);
  put(0, 4, 0, 1);
  EXPECT_EQ(pc::scan_out(&w, &h)[4], 0xFFFFFFu);
}

TEST_F(Planar, WritesGoThroughModeFunctionBitMaskAndMapMask) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> gc;  // value << 8 | index, after the mode's defaults
    std::uint8_t map_mask;
    std::uint8_t value;
    // Examples: AND gives 3Ch & 0Fh = 0Ch and 3Ch & F0h = 30h. In write mode 3 the value F0h is
    // the mask and set/reset 6 gives planes 1 and 2 ones: plane 1 takes its high half from FFh and
    // its low half from latch 0Fh, making FFh, while plane 2 keeps the low half of F0h and stays
    // F0h.
    std::uint8_t planes[4];  // each plane's byte after the write; the latches hold 0F 0F F0 F0
  } cases[] = {
      {"write mode 0, replace", {}, 0x0F, 0x5A, {0x5A, 0x5A, 0x5A, 0x5A}},
      {"map mask chooses planes", {}, 0x05, 0x5A, {0x5A, 0x0F, 0x5A, 0xF0}},
      {"rotate right 4", {0x0403}, 0x0F, 0x5A, {0xA5, 0xA5, 0xA5, 0xA5}},
      {"AND with the latches", {0x0803}, 0x0F, 0x3C, {0x0C, 0x0C, 0x30, 0x30}},
      {"OR with the latches", {0x1003}, 0x0F, 0x3C, {0x3F, 0x3F, 0xFC, 0xFC}},
      {"XOR with the latches", {0x1803}, 0x0F, 0xFF, {0xF0, 0xF0, 0x0F, 0x0F}},
      {"bit mask keeps latch bits", {0xF008}, 0x0F, 0x00, {0x0F, 0x0F, 0x00, 0x00}},
      {"set/reset where enabled", {0x0500, 0x0301}, 0x0F, 0x00, {0xFF, 0x00, 0x00, 0x00}},
      {"write mode 1 copies the latches", {0x4105}, 0x0F, 0x00, {0x0F, 0x0F, 0xF0, 0xF0}},
      {"write mode 2 spreads colour bits", {0x4205}, 0x0F, 0x09, {0xFF, 0x00, 0x00, 0xFF}},
      {"write mode 3 masks set/reset by the value",
       {0x4305, 0x0600},
       0x0F,
       0xF0,
       {0x0F, 0xFF, 0xF0, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unchain(kLayouts[0]);
    const std::uint8_t start[4] = {0x0F, 0x0F, 0xF0, 0xF0};
    for (int p = 0; p < 4; ++p) {
      pc::outb(0x3C5, static_cast<std::uint8_t>(1 << p));
      pc::vram_write(100, start[p]);
    }
    // One read loads the latches of all four planes. It and the setup writes must come before the
    // case's registers, since those change what a write stores.
    pc::vram_read(100);  // load the latches
    for (std::uint16_t w : c.gc) pc::outw(0x3CE, w);
    pc::outb(0x3C5, c.map_mask);
    pc::vram_write(100, c.value);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(pc::plane_byte(p, 100), c.planes[p]) << "plane " << p;
  }
}

TEST_F(Planar, ReadsAnswerTheReadMapOrTheColourCompare) {
  unchain(kLayouts[0]);
  const std::uint8_t bytes[4] = {0x11, 0x22, 0x44, 0x88};
  for (int p = 0; p < 4; ++p) {
    pc::outb(0x3C5, static_cast<std::uint8_t>(1 << p));
    pc::vram_write(7, bytes[p]);
  }
  for (int p = 0; p < 4; ++p) {
    // Register 4 chooses the plane a read answers from: p = 2 writes 0204h and gives 44h.
    pc::outw(0x3CE, static_cast<std::uint16_t>(p << 8 | 0x04));
    EXPECT_EQ(pc::vram_read(7), bytes[p]);
  }
  // Bits 0 and 4 have plane 0 alone: colour 1.
  pc::outw(0x3CE, 0x4805);
  // Read mode 1 now compares each pixel's four plane bits with colour 1 and sets the answer's bit
  // where they match.
  pc::outw(0x3CE, 0x0102);
  EXPECT_EQ(pc::vram_read(7), 0x11);
  pc::outw(0x3CE, 0x0807);  // only plane 3 counts: bits where plane 3 is 0
  pc::outw(0x3CE, 0x0002);
  // Plane 3 holds 88h, so bits 3 and 7 differ from colour 0 and the rest match: 77h.
  EXPECT_EQ(pc::vram_read(7), 0x77);
  pc::outw(0x3CE, 0x0007);  // nothing counts: every bit matches
  EXPECT_EQ(pc::vram_read(7), 0xFF);
  // A 32-bit access is four bytes in a row.
  pc::outw(0x3CE, 0x4005);
  pc::outb(0x3C5, 0x0F);
  // The low byte goes first: 11h at 20, 22h at 21, 33h at 22. With all planes in the map mask,
  // reading back from plane 3 gives the same value.
  pc::vram_write32(20, 0x44332211);
  EXPECT_EQ(pc::plane_byte(2, 22), 0x33);
  pc::outw(0x3CE, 0x0304);
  EXPECT_EQ(pc::vram_read32(20), 0x44332211u);
}

TEST_F(Planar, AnAccessOutsideTheWindowOrWhileChainedIsReportedAndTouchesNothing) {
  set_mode13();
  EXPECT_FALSE(pc::planar());
  pc::vram_write(0, 9);
  EXPECT_EQ(pc::plane_byte(0, 0), 0);
  unchain(kLayouts[0]);
  // Bytes FFFDh to FFFFh are inside and 10000h is not. The whole write is dropped with a single
  // report at its first offset.
  pc::vram_write32(0xFFFD, 0xFFFFFFFF);
  EXPECT_EQ(pc::vram_read(0x10000), 0);
  EXPECT_EQ(pc::plane_byte(0, 0xFFFD), 0);
  EXPECT_EQ(pc::unsupported(),
            (std::vector<std::string>{"pc: planar write at 00000h while chained",
                                      "pc: planar write at 0FFFDh outside the window",
                                      "pc: planar read at 10000h outside the window"}));
  // Clears the expected reports, which TearDown would otherwise count as a failure.
  pc::reset();
}

TEST_F(Planar, TheBiosModeSetClearsThePlanesAndChainsAgain) {
  unchain(kLayouts[0]);
  pc::outb(0x3C5, 0x0F);
  pc::vram_write(5, 0xAA);
  set_mode13();
  EXPECT_FALSE(pc::planar());
  for (int p = 0; p < 4; ++p) EXPECT_EQ(pc::plane_byte(p, 5), 0);
  int w = 0, h = 0;
  pc::scan_out(&w, &h);
  EXPECT_EQ(h, 200);
}

// Every plane byte and the reports, after a run written in bulk or byte by byte.
struct Outcome {
  std::vector<std::uint8_t> planes;
  std::vector<std::string> reports;
  bool operator==(const Outcome&) const = default;
};

TEST_F(Planar, BulkRunsEqualTheBytePathInEveryControllerStateAndRefuseWhatLeavesTheWindow) {
  constexpr int kGroups = -1;
  struct Case {
    const char* what;
    bool chained;
    std::vector<std::uint16_t> gc;  // value << 8 | index, after the mode's defaults
    std::uint8_t map_mask;
    // In order: offset, bytes per row, rows, and the distance between rows in plane bytes.
    pc::Runs runs;
    int stride;  // 0: fill with 0xA5; kGroups: 4-pixel groups; else copied from the source picture
    // One report is due per refused byte write. Groups at FFF0h with 20 bytes pass the end by 4 in
    // each of four planes, hence 16; an offset of FFFFFFFEh has two bytes refused before the
    // 32-bit sum wraps to 0.
    std::size_t reports;
  } cases[] = {
      {"fill, every plane, whole rows", false, {}, 0x0F, {0, 80, 3, 80}, 0, 0},
      {"fill, a column in two planes", false, {}, 0x05, {3, 1, 5, 80}, 0, 0},
      {"fill, no plane chosen", false, {}, 0x00, {40, 16, 2, 80}, 0, 0},
      {"fill, 16 bytes and more from an odd byte", false, {}, 0x0B, {1, 37, 3, 80}, 0, 0},
      {"plane row copy, one plane", false, {}, 0x02, {10, 20, 4, 80}, 4, 0},
      {"plane row copy, a whole row", false, {}, 0x08, {0, 80, 2, 80}, 4, 0},
      {"plane row copy, 16 bytes", false, {}, 0x01, {3, 16, 2, 80}, 4, 0},
      {"plane row copy, 17 bytes", false, {}, 0x01, {3, 17, 2, 80}, 4, 0},
      {"byte copy", false, {}, 0x06, {9, 33, 2, 80}, 1, 0},
      {"groups to the four planes", false, {}, 0x0F, {2, 37, 3, 80}, kGroups, 0},
      {"groups, three planes", false, {}, 0x0D, {2, 37, 3, 80}, kGroups, 0},
      {"groups, XOR", false, {0x1803}, 0x0F, {2, 21, 2, 80}, kGroups, 0},
      {"groups past the window", false, {}, 0x0F, {0xFFF0, 20, 1, 0}, kGroups, 16},
      {"copy ending on the window's last byte", false, {}, 0x0F, {0xFFF0, 16, 1, 0}, 1, 0},
      {"nothing to write", false, {}, 0x0F, {0x20000, 0, 3, 80}, 0, 0},
      {"run crossing the window's end", false, {}, 0x0F, {0xFFF8, 16, 1, 0}, 0, 8},
      {"last row outside the window", false, {}, 0x0C, {0xFF00, 10, 3, 0x80}, 4, 10},
      {"run wholly past the window", false, {}, 0x0F, {0x10000, 4, 1, 0}, 1, 4},
      {"offset wrapping round to the start", false, {}, 0x0F, {0xFFFFFFFE, 4, 1, 0}, 0, 2},
      {"adapter chained", true, {}, 0x0F, {0, 8, 1, 0}, 0, 8},
      {"AND with the latches", false, {0x0803}, 0x0F, {5, 12, 2, 80}, 0, 0},
      {"XOR copy", false, {0x1803}, 0x0F, {5, 12, 2, 80}, 4, 0},
      {"bit mask", false, {0xF008}, 0x0F, {7, 9, 2, 80}, 4, 0},
      {"set/reset", false, {0x0500, 0x0301}, 0x0F, {7, 9, 2, 80}, 0, 0},
      {"rotation", false, {0x0303}, 0x0F, {7, 9, 2, 80}, 1, 0},
      {"write mode 1 copies the latches", false, {0x4105}, 0x0F, {7, 9, 2, 80}, 0, 0},
      {"write mode 2", false, {0x4205}, 0x0F, {7, 9, 2, 80}, 4, 0},
  };
  // Rebuilds the same starting state on every call, so the two outcomes can differ only through
  // the way of writing.
  auto run = [](const Case& c, bool bulk) {
    const pc::Runs& r = c.runs;
    const std::ptrdiff_t source_pitch = 320;
    // Exactly the bytes the runs read, so that a read past them is caught by the sanitizer.
    const bool groups = c.stride == kGroups;
    // Offset of the last source byte a row reads. For 20 bytes with stride 4 it is 19 * 4 = 76, so
    // four rows need 3 * 320 + 77 = 1037 bytes. With a count of 0 the value is not used.
    const std::size_t last =
        groups ? 4 * r.count - 1 : (r.count - 1) * static_cast<std::size_t>(c.stride);
    std::vector<std::uint8_t> source(
        r.rows == 0 || r.count == 0 ? 0 : (r.rows - 1) * source_pitch + last + 1);
    for (std::size_t i = 0; i < source.size(); ++i)
      source[i] = static_cast<std::uint8_t>(i * 13 + 1);
    pc::reset();
    unchain(kLayouts[1]);
    // Distinct bytes per plane near both ends of the window, and latches loaded from them.
    for (int p = 0; p < 4; ++p) {
      pc::outb(0x3C5, static_cast<std::uint8_t>(1 << p));
      for (std::uint32_t o = 0; o < 0x200; ++o) {
        pc::vram_write(o, static_cast<std::uint8_t>(o * 7 + p * 61));
        pc::vram_write(0xFE00 + o, static_cast<std::uint8_t>(o * 3 + p * 29));
      }
    }
    // Offset 1Fh lies in the part filled above, so the latches differ per plane and a latch taken
    // from the wrong plane shows.
    pc::vram_read(0x1F);
    if (c.chained) set_mode13();
    for (std::uint16_t w : c.gc) pc::outw(0x3CE, w);
    pc::outb(0x3C5, c.map_mask);
    // The reference path. For groups, plane p takes source pixel 4 * k + p, so k = 2 in plane 1
    // reads byte 9 of the row.
    auto bytes = [&](int plane, std::ptrdiff_t stride) {
      for (std::uint32_t row = 0; row < r.rows; ++row)
        for (std::uint32_t k = 0; k < r.count; ++k)
          pc::vram_write(
              r.offset + row * r.pitch + k,
              stride == 0
                  ? 0xA5
                  : source[static_cast<std::size_t>(row * source_pitch + k * stride + plane)]);
    };
    if (bulk && c.stride == 0) pc::vram_fill(r, 0xA5);
    if (bulk && groups) pc::vram_copy_pixels(r, source.data(), source_pitch);
    if (bulk && c.stride > 0) pc::vram_copy(r, source.data(), c.stride, source_pitch);
    if (!bulk && !groups) bytes(0, c.stride);
    // The byte path writes groups one plane at a time and skips planes outside the map mask, as
    // the bulk call must do itself.
    for (int p = 0; !bulk && groups && p < 4; ++p) {
      if (!(c.map_mask >> p & 1)) continue;
      pc::outb(0x3C5, static_cast<std::uint8_t>(1 << p));
      bytes(p, 4);
    }
    pc::outb(0x3C5, c.map_mask);  // the map mask the bulk path leaves
    Outcome out{{}, pc::unsupported()};
    // Compares the whole window of every plane, so a stray write far from the runs is found too.
    for (int p = 0; p < 4; ++p)
      for (std::uint32_t o = 0; o < pc::kWindowSize; ++o)
        out.planes.push_back(pc::plane_byte(p, o));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome bytes = run(c, false);
    const Outcome bulk = run(c, true);
    // Checked against the table, because two paths that both lost their reports would still be
    // equal.
    EXPECT_EQ(bulk.reports.size(), c.reports);
    EXPECT_TRUE(bulk == bytes) << (bulk.reports == bytes.reports ? "planes differ"
                                                                 : "reports differ");
  }
  pc::reset();
}

}  // namespace
