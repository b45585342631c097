// The file-layout readers: well-formed files give their sections; every malformed count, length
// or offset is refused with a message saying what is wrong, never a read past the file.
#include "host/loaders/layouts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace vz::loaders;
using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits and drops the rest, which u32le relies on when it passes its whole value
// for the first half.
void u16le(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void u32le(Bytes& b, uint32_t v) {
  u16le(b, v);
  u16le(b, v >> 16);
}
// A part is a 32-bit length and then its bytes; the length does not count its own four.
void part(Bytes& out, const Bytes& p) {
  u32le(out, uint32_t(p.size()));
  out.insert(out.end(), p.begin(), p.end());
}
// Each palette is a 16-bit count and that many 16-bit colours, and a count of 0 ends the block.
// Counts 16 and 48 take 2 + 32 + 2 + 96 + 2 = 134 bytes.
Bytes palettes(std::initializer_list<int> counts) {
  Bytes b;
  for (int n : counts) {
    u16le(b, uint32_t(n));
    for (int i = 0; i < n; ++i) u16le(b, uint32_t(i));
  }
  u16le(b, 0);
  return b;
}
// A floor palette stands alone, without the closing zero count: 32 colours make 2 + 64 = 66 bytes,
// the figure by which the background cases find it from the end of the file.
Bytes one_palette(int n) {
  Bytes b;
  u16le(b, uint32_t(n));
  for (int i = 0; i < n; ++i) u16le(b, 0x7FFF);
  return b;
}
Bytes image_area() {
  Bytes a;
  u32le(a, 8);  // decoder header at 8
  u32le(a, 0);
  u32le(a, 0x00040004);
  return a;
}
// The block opens with the two page counts and the offset of the page data, counted from the
// block's own start. An 8-bit page takes 65536 bytes and a 4-bit page 32768, so two 8-bit pages
// alone make 16 + 131072 = 131088 bytes.
Bytes resident_block(uint32_t n8, uint32_t n4) {
  Bytes b;
  u32le(b, n8);
  u32le(b, n4);
  u32le(b, 16);
  u32le(b, 0);  // one header word
  b.resize(16 + n8 * 65536 + n4 * 32768, 0);
  return b;
}
// The pokes below count on these positions: image area length at 0, the area at 4, palette block
// length at 16 and the palettes at 20, 154 bytes in all.
Bytes art_file() {
  Bytes f;
  part(f, image_area());
  part(f, palettes({16, 48}));
  return f;
}
Bytes resident_file(uint32_t n8 = 2, uint32_t n4 = 1) {
  Bytes f;
  part(f, resident_block(n8, n4));
  part(f, palettes({32}));
  return f;
}
Bytes floor_bytes(uint32_t rows) { return Bytes(rows * 960, 3); }

// The order of the parts depends on the kind. A single background has its floor after the resident
// art, a second part has it before, and a first part has both: the other scene's 72-row floor in
// front and its own behind. Floorless files hold resident art alone.
Bytes background(BackgroundKind kind, uint32_t rows = 80) {
  Bytes f;
  if (kind == BackgroundKind::first) {
    part(f, floor_bytes(72));
    part(f, one_palette(32));
  }
  if (kind == BackgroundKind::second) {
    part(f, floor_bytes(rows));
    part(f, one_palette(32));
  }
  // The floorless file gets two 8-bit pages and the others three, so the page count also shows
  // that the resident block was found at the right place.
  const Bytes r = resident_file(kind == BackgroundKind::floorless ? 2 : 3, 0);
  f.insert(f.end(), r.begin(), r.end());
  if (kind == BackgroundKind::single || kind == BackgroundKind::first) {
    part(f, floor_bytes(rows));
    part(f, one_palette(32));
  }
  return f;
}

TEST(Layouts, WellFormedFiles) {
  const Bytes art = art_file();
  ArtLayout a;
  ASSERT_EQ(read_art_layout(art, a), "");
  EXPECT_EQ(a.image.offset, 4u);
  EXPECT_EQ(a.image.size, 12u);
  EXPECT_EQ(a.palettes.offset, 20u);
  EXPECT_EQ(a.palettes.size, 2u + 32 + 2 + 96 + 2);

  const Bytes res = resident_file();
  ResidentLayout r;
  ASSERT_EQ(read_resident_layout(res, r), "");
  EXPECT_EQ(r.pages8, 2u);
  EXPECT_EQ(r.pages4, 1u);
  // Offsets in the layouts count from the start of the file: the 4-byte length, then 16 bytes of
  // counts and header.
  EXPECT_EQ(r.page_data, 4u + 16);

  const struct {
    BackgroundKind kind;
    uint32_t floor_rows, floor2_rows;
  } kinds[] = {{BackgroundKind::single, 80, 0},
               {BackgroundKind::first, 80, 72},
               {BackgroundKind::second, 80, 0},
               {BackgroundKind::floorless, 0, 0}};
  for (auto k : kinds) {
    const Bytes f = background(k.kind);
    // A new layout for each kind, so a floor2_rows of 72 from the first part cannot linger into
    // the next check.
    BackgroundLayout l;
    ASSERT_EQ(read_background_layout(f, k.kind, l), "") << int(k.kind);
    EXPECT_EQ(l.floor_rows, k.floor_rows) << int(k.kind);
    EXPECT_EQ(l.floor2_rows, k.floor2_rows) << int(k.kind);
    EXPECT_EQ(l.art.pages8, k.kind == BackgroundKind::floorless ? 2u : 3u);
  }
  // The 92,160-byte floor: 96 rows.
  BackgroundLayout l;
  ASSERT_EQ(
      read_background_layout(background(BackgroundKind::single, 96), BackgroundKind::single, l),
      "");
  EXPECT_EQ(l.floor_rows, 96u);
  EXPECT_EQ(l.floor.size, 92160u);
}

using Poke = std::function<void(Bytes&)>;
// The want text is a fragment of the message, chosen to tell this fault from the others the same
// reader reports.
struct PokeCase {
  const char* name;
  Poke poke;
  const char* want;
};

// Each case spoils a fresh good file; the reader must name the fault.
template <typename Layout, typename Read>
void expect_refusals(const Bytes& good, Read read, std::initializer_list<PokeCase> cases) {
  for (const PokeCase& c : cases) {
    Bytes f = good;
    c.poke(f);
    Layout l;
    const std::string e = read(f, l);
    // A reader that accepts the file returns an empty string, which contains none of the
    // fragments, so acceptance fails here too.
    EXPECT_NE(e.find(c.want), std::string::npos) << c.name << ": " << e;
  }
}

TEST(Layouts, MalformedArtFiles) {
  // Each poke breaks one rule and leaves the earlier checks satisfied. Setting byte 2 to 1 makes
  // the area length 12 + 65536 = 65548; a header offset of 12 equals the area's size and is the
  // first value outside it; 50 colours in the second palette would need 136 bytes of a 134-byte
  // block.
  expect_refusals<ArtLayout>(
      art_file(), read_art_layout,
      {
          {"empty", [](Bytes& f) { f.clear(); }, "ends before the length of its image area"},
          {"image area past the end", [](Bytes& f) { f[2] = 1; },
           "image area (65548 bytes) runs past the end"},
          {"image area without its header offset", [](Bytes& f) { f = Bytes{2, 0, 0, 0, 0, 0}; },
           "no decoder header offset"},
          {"header offset outside", [](Bytes& f) { f[4] = 12; },
           "decoder header offset lies outside"},
          {"no palette length", [](Bytes& f) { f.resize(16 + 2); }, "length of its palette block"},
          {"palette block past the end", [](Bytes& f) { f.resize(f.size() - 1); },
           "palette block (134 bytes) runs past"},
          {"palette past its block", [](Bytes& f) { f[20 + 34] = 50; },
           "a palette runs past the end of the block"},
          {"palette of 641 colours", [](Bytes& f) { f[20] = 0x81, f[21] = 2; },
           "a palette of 641 colours"},
          {"odd palette block",
           [](Bytes& f) {
             // The stored length and the file shrink together, so the block still fits the file
             // and the fault lies in the final count, which has one byte left.
             f[16] = 133;
             f.pop_back();
           },
           "ends inside a colour count"},
      });
}

TEST(Layouts, MalformedResidentFiles) {
  // In this file the page counts are at 4 and 8 and the page data offset at 12. A third 8-bit page
  // would need 229392 bytes of a 163856-byte block. The palette block is the last 68 bytes, so
  // setting the high byte of its count turns 32 into 32 + 0x8000 = 32800.
  expect_refusals<ResidentLayout>(
      resident_file(), read_resident_layout,
      {
          {"block without page counts",
           [](Bytes& f) { f = Bytes{8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}; }, "no page counts"},
          {"eleven 8-bit pages", [](Bytes& f) { f[4] = 11; },
           "11 8-bit and 1 4-bit pages (at most 10"},
          {"eleven 4-bit pages", [](Bytes& f) { f[8] = 11; }, "2 8-bit and 11 4-bit pages"},
          {"more pages than the block holds", [](Bytes& f) { f[4] = 3; },
           "does not fit its resident-page block"},
          {"page data before the counts", [](Bytes& f) { f[12] = 8; }, "offset 8"},
          {"page data offset far out", [](Bytes& f) { f[15] = 0xFF; }, "does not fit"},
          {"palette block missing", [](Bytes& f) { f.resize(4 + 16 + 2 * 65536 + 32768); },
           "length of its palette block"},
          {"palette of 0x8000 colours", [](Bytes& f) { f[f.size() - 68 + 1] = 0x80; },
           "a palette of 32800 colours"},
      });
}

TEST(Layouts, MalformedBackgrounds) {
  using Make = std::function<Bytes()>;
  const struct {
    const char* name;
    BackgroundKind kind;
    Make make;
    const char* want;
  } cases[] = {
      {"floor of part rows", BackgroundKind::single,
       [] {
         Bytes f = background(BackgroundKind::single);
         // Takes off the floor and its palette with both length words, leaving the resident art
         // for a new floor to follow.
         Bytes g(f.begin(), f.end() - int(80 * 960 + 8 + 66));
         // One texel more than a whole row.
         part(g, Bytes(961, 1));
         part(g, one_palette(32));
         return g;
       },
       "not whole rows of 960 texels"},
      {"empty floor", BackgroundKind::second,
       [] {
         Bytes f;
         part(f, {});
         part(f, one_palette(4));
         const Bytes r = resident_file(3, 0);
         f.insert(f.end(), r.begin(), r.end());
         return f;
       },
       "its floor (0 bytes)"},
      {"floor of 256 rows", BackgroundKind::single,
       [] { return background(BackgroundKind::single, 256); }, "256 rows (at most 255)"},
      {"floor palette of no colours", BackgroundKind::single,
       [] {
         Bytes f = background(BackgroundKind::single);
         // The palette's count is 66 bytes from the end; clearing its low byte turns 32 into 0.
         f[f.size() - 66] = 0;
         return f;
       },
       "floor palette: a palette of 0 colours"},
      {"floor palette longer than its part", BackgroundKind::single,
       [] {
         Bytes f = background(BackgroundKind::single);
         // 33 colours need 68 bytes, two more than the part holds.
         f[f.size() - 66] = 33;
         return f;
       },
       "its 33 colours run past its end"},
      {"floor but no 8-bit page", BackgroundKind::second,
       [] {
         Bytes f;
         part(f, floor_bytes(10));
         part(f, one_palette(4));
         // The floor and its palette are well formed here. The refusal comes from the resident
         // art, which has a 4-bit page but no 8-bit one for the floor to go into.
         const Bytes r = resident_file(0, 1);
         f.insert(f.end(), r.begin(), r.end());
         return f;
       },
       "no 8-bit page"},
      {"first part cut in its second floor", BackgroundKind::first,
       [] {
         Bytes f = background(BackgroundKind::first);
         // The cut falls inside the leading floor, whose length word still promises 72 * 960 =
         // 69120 bytes.
         f.resize(1000);
         return f;
       },
       "second floor (69120 bytes) runs past"},
      {"single read as a first part", BackgroundKind::first,
       [] { return background(BackgroundKind::single); }, "second floor"},
      {"floorless cut in its pages", BackgroundKind::floorless,
       [] {
         Bytes f = background(BackgroundKind::floorless);
         f.resize(70000);
         return f;
       },
       "resident-page block (131088 bytes) runs past"},
      {"single without its floor", BackgroundKind::single,
       [] { return background(BackgroundKind::floorless); }, "length of its floor"},
  };
  for (const auto& c : cases) {
    BackgroundLayout l;
    // The kind is passed apart from the file, so a good file can be read as the wrong kind. A
    // single background read as a first part has its resident block length, 196624, taken for a
    // second floor, and that is not a multiple of 960.
    const std::string e = read_background_layout(c.make(), c.kind, l);
    EXPECT_NE(e.find(c.want), std::string::npos) << c.name << ": " << e;
  }
}

}  // namespace
