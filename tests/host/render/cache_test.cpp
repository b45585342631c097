#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/render/cache.h"
#include "host/render/cells.h"
#include "host/render/vram.h"
#include "tests/host/render/render_fixture.h"

namespace vz::render::test {
namespace {

using Cache = RenderTest;

std::vector<uint8_t> truncated(std::vector<uint8_t> v, size_t n) {
  v.resize(n);
  return v;
}

u32 ref(const tools::codec::Bank& b, size_t i, unsigned bank) {
  return tools::codec::image_ref(b, i, bank);
}

TEST_F(Cache, GetPlayer) {
  struct Case {
    i16 oid;
    int player;
  } cases[] = {{1, 0},     {2, 1},      {0x102, 0},  {0x700, 0}, {0x7FF, 0},  {0x800, 1},
               {0x8FF, 1}, {0x600, -1}, {0x900, -1}, {0, -1},    {0x106, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(GetPlayer(c.oid), c.player) << std::hex << c.oid;
}

TEST_F(Cache, AllocatorSkipsPage15ForEightBitPages) {
  ASSERT_EQ(nextTPage, 15);  // the scene's resident bank took 10-11, 12-13 and 14
  auto bytes = tools::testart::resident_block(2, 1);
  u32 block = put_bytes(bytes);
  u32 pages = 0;
  ASSERT_EQ(DownloadVRAMResident(block, u32(bytes.size()), 5, &pages), ResidentResult::ok);
  EXPECT_EQ(as8TPageXref[5][0], 16);
  EXPECT_EQ(as8TPageXref[5][1], 18);
  EXPECT_EQ(as4TPageXref[5][0], 15);
  EXPECT_EQ(nextTPage, 20);
  EXPECT_EQ(apVRAMIDBase.get(5), block);
  EXPECT_EQ(pages, block + 12 + 16);
  // The 4-bit page is stored first texel high: texel 8 of row 8 (pattern value 3) leads its byte.
  EXPECT_EQ(vram_bytes()[2 * 15 * 64 + 8 * 2048 + 4] >> 4, 3);
}

TEST_F(Cache, ResidentBlocksThatDoNotFitAreRefusedWhole) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    ResidentResult result;
  } cases[] = {
      {"reaches the players' pages", tools::testart::resident_block(6, 0),
       ResidentResult::past_player_pages},
      {"more pages than the table", tools::testart::resident_block(0, 11),
       ResidentResult::too_many_pages},
      {"pages past the data", truncated(tools::testart::resident_block(1, 0), 4000),
       ResidentResult::truncated},
  };
  for (const Case& c : cases) {
    i16 next = nextTPage;
    u32 block = put_bytes(c.block);
    EXPECT_EQ(DownloadVRAMResident(block, u32(c.block.size()), 6, nullptr), c.result) << c.name;
    EXPECT_EQ(nextTPage, next) << c.name;
    EXPECT_EQ(as8TPageXref[6][0], 0) << c.name;
    EXPECT_EQ(apVRAMIDBase.get(6), 0u) << c.name;
  }
  // Five 8-bit pages from page 15 end at 25: allowed.
  auto five = tools::testart::resident_block(5, 0), one = tools::testart::resident_block(1, 0);
  EXPECT_EQ(DownloadVRAMResident(put_bytes(five), u32(five.size()), 6, nullptr),
            ResidentResult::ok);
  EXPECT_EQ(as8TPageXref[6][4], 24);
  EXPECT_EQ(DownloadVRAMResident(put_bytes(one), u32(one.size()), 7, nullptr),
            ResidentResult::past_player_pages);
}

TEST_F(Cache, UnchangedShapeIsNotDecodedAgain) {
  u32 o = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 10, 10);
  set({{plane({o}), zero_x()}});
  frame();
  TPageInfo* r = FindTPageInfo(0, o);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->lCurrShape, obj(o).oshape);
  // Scribble on the region: a frame with the same shape shows the scribble (no decode) ...
  u8* texel = vram_bytes() + 2 * ((26 & 15) * 64) + 256 * 2048 + 20 + 15 * 2048;
  *texel = 0;
  frame();
  EXPECT_EQ(*texel, 0);
  // ... a new shape decodes again.
  obj(o).oshape += 1;
  frame();
  EXPECT_NE(*texel, 0);
}

TEST_F(Cache, RegionsAreSharedClaimedAndReclaimed) {
  set_region_list(0, 1, {{0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}});
  u32 a = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 0, 0);
  u32 b = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 50, 0);
  u32 c = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 100, 0);
  u32 d = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 150, 0);
  obj(d).oshape = obj(a).oshape;  // d shows a's frame
  GsSPRITE s;
  GsBOXF box;
  auto run = [&](std::vector<u32> objs) {
    std::vector<i32> results;
    InitUsedPlayerTPages();
    for (u32 o : objs) results.push_back(ProcessSprite(o, 0, 0, s, box));
    CleanupPlayerTPages();
    return results;
  };
  struct Step {
    const char* name;
    std::vector<u32> objs;
    std::vector<i32> results;
  } steps[] = {
      {"two regions, three objects: the third is left out", {a, b, c}, {kPlain, kPlain, kNotDrawn}},
      {"the same frame shares a region", {a, d}, {kPlain, kPlain}},
      {"b was not drawn: its region went back", {c}, {kPlain}},
  };
  for (const Step& st : steps) EXPECT_EQ(run(st.objs), st.results) << st.name;
  // a keeps its region; c's was b's and is decoded for c's frame.
  EXPECT_EQ(FindTPageInfo(0, c)->lCurrShape, obj(c).oshape);
}

// Every sprite of a frame draws from a region that still holds its own frame when the frame ends,
// whichever object draws first: an object showing the frame another's region held last frame
// does not borrow that region before its owner has drawn this frame, for the owner may decode
// another frame into it later in the same frame.
TEST_F(Cache, EverySpriteEndsTheFrameOverItsOwnFrame) {
  set_region_list(0, 1, {{0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}});
  const u32 a = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 0, 0);
  const u32 b = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 100, 0);
  const u32 one = obj(a).oshape, two = one + 1;
  struct Step {
    const char* name;
    std::vector<u32> order;
    u32 a_shape, b_shape;
  } steps[] = {
      {"b shows a's frame after a", {a, b}, one, one},
      {"a moves on while b, drawn first, keeps the frame", {b, a}, two, one},
      {"they swap frames", {b, a}, one, two},
      {"both back on one frame, b first", {b, a}, one, one},
      {"a first, then b on a's last frame", {a, b}, two, one},
  };
  GsSPRITE s;
  GsBOXF box;
  for (const Step& st : steps) {
    obj(a).oshape = st.a_shape, obj(b).oshape = st.b_shape;
    std::vector<std::pair<u32, int>> pages;  // each object and the page its sprite reads
    InitUsedPlayerTPages();
    for (const u32 o : st.order) {
      ASSERT_EQ(ProcessSprite(o, 0, 0, s, box), kPlain) << st.name;
      pages.push_back({o, s.tpage});
    }
    CleanupPlayerTPages();
    for (const auto& [o, page] : pages) {
      ASSERT_TRUE(page == 26 || page == 27) << st.name;
      EXPECT_EQ((*apPlayerTPageInfo[0])[size_t(page - 26)].lCurrShape, obj(o).oshape)
          << st.name << ": object " << (o == a ? "a" : "b");
    }
  }
}

// With both regions held, an object showing the frame one of them holds shares it whether it is
// drawn before or after the holder, while the holder shows that frame this frame; once the
// holder shows another frame, the region is no longer that object's to read.
TEST_F(Cache, AnObjectSharesTheRegionOfItsFrameWhicheverIsDrawnFirst) {
  set_region_list(0, 1, {{0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0}});
  const u32 a = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 0, 0);
  const u32 b = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 50, 0);
  const u32 e = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 100, 0);
  const u32 one = obj(a).oshape, two = obj(b).oshape;
  obj(e).oshape = one;  // e shows a's frame
  struct Step {
    const char* name;
    std::vector<u32> order;
    u32 a_shape;
    std::vector<i32> results;
  } steps[] = {
      {"a and b take the regions", {a, b}, one, {kPlain, kPlain}},
      {"e, drawn before a, shares a's", {e, a, b}, one, {kPlain, kPlain, kPlain}},
      {"e, drawn after a, shares a's", {a, e, b}, one, {kPlain, kPlain, kPlain}},
      {"a moves on: e is left out", {e, a, b}, two, {kNotDrawn, kPlain, kPlain}},
  };
  GsSPRITE s;
  GsBOXF box;
  for (const Step& st : steps) {
    obj(a).oshape = st.a_shape;
    std::vector<i32> results;
    InitUsedPlayerTPages();
    for (const u32 o : st.order) {
      results.push_back(ProcessSprite(o, 0, 0, s, box));
      if (o == e && results.back() == kPlain) {
        EXPECT_EQ(s.tpage, 26) << st.name;
      }
    }
    CleanupPlayerTPages();
    EXPECT_EQ(results, st.results) << st.name;
  }
}

// On the versus screen each side's large picture draws from its player's regions: the left
// one's region is not the right one's.
TEST_F(Cache, EachSideKeepsARegionForItsVersusPicture) {
  set_region_list(0, kVersusBank, {{0, 0, 0, 0, 0, 0, 0}});
  wr16(cells().f_inversus, 1);
  const u32 left = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 0, 0);
  const u32 right = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 100, 0);
  obj(right).oshape += 1;
  obj(left).oid = 1;
  obj(right).oid = 2;
  GsSPRITE s;
  GsBOXF box;
  InitUsedPlayerTPages();
  EXPECT_EQ(ProcessSprite(left, 0, 0, s, box), kPlain);
  EXPECT_EQ(ProcessSprite(right, 0, 0, s, box), kPlain);
  CleanupPlayerTPages();
  ASSERT_NE(FindTPageInfo(0, left), nullptr);
  ASSERT_NE(FindTPageInfo(1, right), nullptr);
  EXPECT_EQ(FindTPageInfo(0, left)->lCurrShape, obj(left).oshape);
  EXPECT_EQ(FindTPageInfo(1, right)->lCurrShape, obj(right).oshape);
  wr16(cells().f_inversus, 0);
}

// The select screen and the cast roll show two stances figures a side, each side in its own
// player's pages: four different frames take four regions, two from each player's list, and
// a frame decoded for one side is never borrowed by the other (its texels are not there).
TEST_F(Cache, EachSideKeepsItsOwnRegionsForStancesFigures) {
  load_bank(kSelectBank, scene_art().rle, {std::vector<uint16_t>(16, 0x7FFF)});
  set_region_list(0, kSelectBank, {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 64, 0, 0, 0, 0}});
  u32 o[4];
  for (int k = 0; k < 4; ++k) {
    o[k] = new_obj(ref(scene_art().rle, 1, unsigned(kSelectBank)), 40, 30, 50 * k, 0);
    obj(o[k]).oid = i16(k < 2 ? 1 : 2);
  }
  obj(o[2]).oshape = obj(o[0]).oshape;  // player 2's first shows player 1's first frame
  GsSPRITE s;
  GsBOXF box;
  InitUsedPlayerTPages();
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(ProcessSprite(o[k], 0, 0, s, box), kPlain) << "figure " << k;
  CleanupPlayerTPages();
  for (int k = 0; k < 4; ++k) {
    const TPageInfo* r = FindTPageInfo(k < 2 ? 0 : 1, o[k]);
    ASSERT_NE(r, nullptr) << "figure " << k;
    EXPECT_EQ(r->DispObj, o[k]) << "figure " << k;
  }
}

TEST_F(Cache, ObjectNotDrawnForAFrameIsDecodedAgain) {
  u32 o = new_obj(ref(scene_art().huff, 1, 2), 40, 30, 0, 0);
  set({{plane({o}), zero_x()}});
  frame();
  u8* texel = vram_bytes() + 2 * ((26 & 15) * 64) + 256 * 2048 + 20 + 15 * 2048;
  *texel = 0;
  obj(o).oflags2 |= kInviso;
  frame();
  obj(o).oflags2 &= ~kInviso;
  frame();
  EXPECT_NE(*texel, 0);
}

// An object shortened below its frame's rows (a victim pressed into the floor) shows its image's
// top rows: the image decodes whole, at the rows its frame header gives, and the rows past the
// object's height are left out. Each case shortens the 150-row figure to its rows.
TEST_F(Cache, ShortenedObjectShowsItsImagesTopRows) {
  // A figure 100 x 150: a body in columns 30-69 over rows 0-139, its feet on the last row; the
  // transparent runs between the body's rows cross every cut.
  tools::codec::Image figure;
  figure.width = 100, figure.height = 150;
  figure.texels.assign(100 * 150, 0);
  for (int y = 0; y < 150; ++y)
    for (int x = 30; x < 70; ++x)
      if (y < 140 || y == 149) figure.texels[size_t(y * 100 + x)] = u8(1 + (x + y) % 5);
  const std::vector<tools::codec::Image> images = {figure};
  const tools::codec::Bank bank = tools::codec::build_bank(tools::codec::Codec::rle, images);
  load_bank(4, bank, {tools::testart::palette(256, 3)});
  const u32 osag = ref(bank, 0, 4);
  // The frame's header (image, width, height, anchor), named through a slot of its own.
  const u32 header =
      put_bytes({u8(osag), u8(osag >> 8), u8(osag >> 16), u8(osag >> 24), 100, 150, 0, 0, 0, 0});
  apVRAMIDBase.set(20, header);
  const u32 shape = 0x40000000u | 20u << 24;
  // The object at (10, 10), `rows` high, drawn alone on a cleared surface.
  auto draw = [&](int rows) {
    InitPlayerVRAM();
    u32 o = new_obj(osag, 100, rows, 10, 10);
    obj(o).oshape = shape;
    set({{plane({o}), zero_x()}});
    std::fill(px(), px() + 320 * 240, u16(0));
    frame();
    return std::vector<u16>(px(), px() + 320 * 240);
  };
  const std::vector<u16> full = draw(150);
  for (int rows : {149, 120, 90, 61, 30}) {
    const std::vector<u16> p = draw(rows);
    int differ = 0, below = 0, drawn = 0;
    for (int y = 10; y < 160; ++y)
      for (int x = 10; x < 110; ++x) {
        const size_t i = size_t(y * 320 + x);
        if (y < 10 + rows) differ += p[i] != full[i], drawn += p[i] != 0;
        if (y >= 10 + rows) below += p[i] != 0;
      }
    EXPECT_GT(drawn, 0) << rows << " rows: nothing drawn";
    EXPECT_EQ(differ, 0) << rows << " rows";
    EXPECT_EQ(below, 0) << rows << " rows";
  }
}

TEST_F(Cache, PositionScrollAndVisibility) {
  GsSPRITE s;
  GsBOXF box;
  struct Case {
    const char* name;
    int x, y;
    u32 flags2;
    i16 flags;
    int sx, sy;
    i32 result;
    int px, py;
  } cases[] = {
      {"screen-fixed ignores scroll", 10, 20, kNoScroll, 0, 50, 50, kPlain, 6, 18},
      {"world object scales and scrolls", 100, 100, 0, 0, 10, 5, kPlain, 79 - 10 - 4, 84 - 5 - 2},
      {"flipped uses w - anim offset", 10, 20, kNoScroll, kFlipX, 0, 0, kFlipped, 10 - (40 - 4),
       18},
      {"fully left (x + w <= 0)", -40, 0, kNoScroll, 0, 0, 0, kNotDrawn, 0, 0},
      {"at x = 320", 324, 0, kNoScroll, 0, 0, 0, kNotDrawn, 0, 0},
      {"below the screen", 0, 242, kNoScroll, 0, 0, 0, kNotDrawn, 0, 0},
  };
  for (const Case& c : cases) {
    u32 o = new_obj(ref(scene_art().rle, 1, 1), 40, 30, c.x, c.y);
    obj(o).oflags2 = c.flags2, obj(o).oflags = c.flags, obj(o).oanioffx = 4, obj(o).oanioffy = 2;
    InitUsedPlayerTPages();
    i32 r = ProcessSprite(o, c.sx, c.sy, s, box);
    CleanupPlayerTPages();
    EXPECT_EQ(r, c.result) << c.name;
    if (r != kNotDrawn) {
      EXPECT_EQ(std::pair(int(s.x), int(s.y)), std::pair(c.px, c.py)) << c.name;
    }
  }
}

// A box in the world stands where a picture at its place would (scaled to the screen, then
// scrolled), so shots drawn as boxes leave from the ships that fire them; a box fixed to the
// screen is placed as it is.
TEST_F(Cache, BoxInTheWorldIsPlacedAsAPictureIsAndAScreenBoxAsItIs) {
  u32 o = new_obj(0xA5A5A5A5, 30, 20, 100, 50);
  obj(o).oflags2 = 0, obj(o).oanioffx = 5, obj(o).oconst = i16(31 | 16 << 5 | 1 << 10);
  obj(o).oflags = i16(0x80 | 1 << 8);
  GsSPRITE s;
  GsBOXF box;
  EXPECT_EQ(ProcessSprite(o, 40, 40, s, box), kBox);
  EXPECT_EQ(i64(box.x), 100 * 4 / 5 - 1 - 40 - 5);  // 4/5 in 16-bit fractions rounds 80 down to 79
  EXPECT_EQ(i64(box.y), 42 - 40);                   // 0.85 of 50, scrolled
  obj(o).oflags2 = kNoScroll;
  EXPECT_EQ(ProcessSprite(o, 40, 40, s, box), kBox);
  EXPECT_EQ(i64(box.x), 95);
  EXPECT_EQ(i64(box.y), 50);
  EXPECT_EQ(i64(box.w), 30);
  EXPECT_EQ(i64(box.r), 248);
  EXPECT_EQ(i64(box.g), 128);
  EXPECT_EQ(i64(box.b), 8);
  EXPECT_EQ(i64(box.attribute), 0x50000000u);
}

TEST_F(Cache, GhostShowsPlayerOnesFrameWithItsOwnPlaceAndPalette) {
  u32 p1 = new_obj(ref(scene_art().rle, 0, 1), 100, 150, 20, 30);
  u32 g = new_obj(0, 0, 0, 150, 40);
  obj(g).oid = 0x106, obj(g).opal = 1;
  set32(&GameCells::p1_obj, i32(p1));
  GsSPRITE s;
  GsBOXF box;
  InitUsedPlayerTPages();
  ASSERT_EQ(ProcessSprite(p1, 0, 0, s, box), kPlain);
  GsSPRITE fighter = s;
  ASSERT_EQ(ProcessSprite(g, 0, 0, s, box), kPlain);
  EXPECT_EQ(i64(s.x), 150);
  EXPECT_EQ(i64(s.w), 100);
  EXPECT_EQ(i64(s.tpage), i64(fighter.tpage));  // the fighter's region, shared
  EXPECT_EQ(i64(s.u), i64(fighter.u));
  EXPECT_EQ(i64(s.cx), asPaletteX[1][1]);
  EXPECT_EQ(i64(s.cy), asPaletteY[1][1]);
  EXPECT_TRUE(s.attribute & kAttrSemi);
}

TEST_F(Cache, SemiTransparencyIsOredIntoTheAttribute) {
  struct Case {
    i16 opal;
    int rate;
    u32 expect_high;  // bits 28-31
  } cases[] = {{0, 0, 0x40000000}, {0, 1, 0x50000000},  {0, 2, 0x60000000},
               {0, 3, 0x70000000}, {-1, 0, 0x60000000}, {-1, 1, 0x70000000}};
  for (const Case& c : cases) {
    u32 o = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 0, 0);
    obj(o).opal = c.opal, obj(o).oflags = i16(0x80 | c.rate << 8);
    GsSPRITE s;
    GsBOXF box;
    InitUsedPlayerTPages();
    ASSERT_NE(ProcessSprite(o, 0, 0, s, box), kNotDrawn);
    CleanupPlayerTPages();
    EXPECT_EQ(s.attribute & 0xF0000000u, c.expect_high) << c.opal << " rate " << c.rate;
  }
}

TEST_F(Cache, BrightnessAndConstantColour) {
  struct Case {
    const char* name;
    i16 flags, bright, oconst;
    u8 sys, r, g, b;
  } cases[] = {{"normal", 0, 0, 0, 128, 128, 128, 128},
               {"darker", 0, -64, 0, 128, 64, 64, 64},
               {"fade", 0, 0, 0, 64, 64, 64, 64},
               {"constant colour", 0x08, 0, i16(3 | 5 << 5 | 7 << 10), 128, 16, 24, 32}};
  for (const Case& c : cases) {
    cSysRed.set(c.sys), cSysGreen.set(c.sys), cSysBlue.set(c.sys);
    u32 o = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 0, 0);
    obj(o).oflags = c.flags, obj(o).obright = c.bright, obj(o).oconst = c.oconst;
    GsSPRITE s;
    GsBOXF box;
    InitUsedPlayerTPages();
    ASSERT_NE(ProcessSprite(o, 0, 0, s, box), kNotDrawn);
    CleanupPlayerTPages();
    EXPECT_EQ(std::tuple(int(s.r), int(s.g), int(s.b)), std::tuple(int(c.r), int(c.g), int(c.b)))
        << c.name;
    if (c.flags & 0x08) {
      EXPECT_EQ(i64(s.cx), sConstPaletteX) << c.name;
    }
  }
}

TEST_F(Cache, EveryCodecGivesTheSamePicture) {
  std::vector<u64> hashes;
  for (int bank : {1, 2, 3}) {
    open_at(16);
    const tools::codec::Bank& b = bank == 1   ? scene_art().rle
                                  : bank == 2 ? scene_art().huff
                                              : scene_art().bq;
    u32 o = new_obj(ref(b, 0, unsigned(bank)), 100, 150, 10, 10);
    u32 e = new_obj(ref(b, 2, unsigned(bank)), 64, 64, 150, 20);
    obj(e).oshape = 0x10000 | 5;  // group 1
    set({{plane({o, e}), zero_x()}});
    frame();
    hashes.push_back(surface_hash(px()));
    EXPECT_NE(at(50, 80), 0) << bank;
  }
  EXPECT_EQ(hashes[0], hashes[1]);
  EXPECT_EQ(hashes[0], hashes[2]);
}

TEST_F(Cache, UnloadedBankAndForeignObjectsAreNotDrawn) {
  GsSPRITE s;
  GsBOXF box;
  u32 o = new_obj(ref(scene_art().rle, 1, 5), 40, 30, 0, 0);  // bank 5 not loaded
  InitUsedPlayerTPages();
  EXPECT_EQ(ProcessSprite(o, 0, 0, s, box), kNotDrawn);
  u32 f = new_obj(ref(scene_art().rle, 1, 1), 40, 30, 0, 0);
  obj(f).oid = 0x300;
  EXPECT_EQ(ProcessSprite(f, 0, 0, s, box), kNotDrawn);
  u32 bad = new_obj((ref(scene_art().rle, 1, 1) & 0xFF000000u) | 0x00FFFFF0u, 40, 30, 0,
                    0);  // past the bank
  obj(bad).oid = 1;
  EXPECT_EQ(ProcessSprite(bad, 0, 0, s, box), kNotDrawn);
}

// A text-bank image is packed to 4-bit texels with its rows kept 4-byte aligned; the upload must
// take whole packed rows whatever the width (9 and 17 texels wide lost a column and skewed every
// row when the upload's width was taken from half the image width).
TEST_F(Cache, TextGlyphsOfEveryWidthKeepTheirRows) {
  for (int w : {3, 5, 8, 9, 12, 15, 16, 17}) {
    open_at(16);
    const int h = 6;
    std::vector<uint8_t> texels(size_t(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) texels[size_t(y * w + x)] = uint8_t(1 + (x + 3 * y) % 15);
    const tools::codec::Image image = tools::codec::make_image(uint32_t(w), uint32_t(h), texels);
    const tools::codec::Bank bank =
        tools::codec::build_bank(tools::codec::Codec::bq, std::vector{image});
    load_bank(kTextBank, bank, {tools::testart::palette(16, 2)});
    u32 o = new_obj(ref(bank, 0, kTextBank), w, h, 20, 30);
    set({{plane({o}), zero_x()}});
    frame();
    const u16* clut = fakeVRAM() + asPaletteY[kTextBank][0] * kVramW + asPaletteX[kTextBank][0];
    int bad = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) bad += at(20 + x, 30 + y) != clut[texels[size_t(y * w + x)]];
    EXPECT_EQ(bad, 0) << "width " << w;
  }
}

TEST_F(Cache, Pack8To4) {
  struct Case {
    int w;
    std::vector<u8> in, out;
  } cases[] = {{4, {1, 2, 3, 4}, {0x12, 0x34, 0, 0}},
               {8, {1, 2, 3, 4, 5, 6, 7, 8}, {0x12, 0x34, 0x56, 0x78}}};
  for (const Case& c : cases) {
    std::vector<u8> buf = c.in;
    buf.resize(16, 0xEE);
    Pack8To4(buf.data(), c.w, 1);
    EXPECT_EQ(std::vector<u8>(buf.begin(), buf.begin() + c.out.size()), c.out) << c.w;
    EXPECT_EQ(packed_row_bytes(u32(c.w)), c.out.size()) << c.w;
  }
}

}  // namespace
}  // namespace vz::render::test
