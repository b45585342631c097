// Background planes: every arena record builds against its block maps and the art's frame
// headers; pruning and filling keep exactly the blocks that overlap each plane's window while the
// cameras move; edges, a full pool, and the slot markers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/arena_content.h"
#include "content/manifest.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/arena/scenery.h"
#include "game/data/vars.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "game/kernel/shake.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/kernel_fixture.h"
#include "tools/datagen/arena_art.h"

namespace vz::test {
namespace {

namespace ac = content::arenas;
namespace mf = data::manifest;

// Helpers that check the background code against a second calculation: build() puts an arena's
// frame headers in memory and builds the arena, expected() works out from the block map and the
// cameras which blocks should be visible, and shown() and present() read what the game actually
// holds.
class BackgroundTest : public KernelTest {
 protected:
  // The frame headers of background file `file` in game memory as bank 31's resident data.
  void load_headers(int file) {
    const bool floored = mf::file_kind(file) != mf::BgKind::floorless;
    const std::vector<uint8_t> block = tools::datagen::arena_resident_block(file, floored);
    // Bytes 8 to 11 of the resident block are a little-endian offset to the page data. What lies
    // before it is the part with the frame headers, so the copy stops there and the page data
    // never reaches game memory.
    const u32 data = block[8] | block[9] << 8 | block[10] << 16 | u32(block[11]) << 24;
    // Rounds the end of the image up to the next 4 KB boundary, so 0x12345 becomes 0x13000 and an
    // address already on a boundary stays put.
    const u32 at = (image_end() + 0xFFF) & ~0xFFFu;
    for (u32 i = 0; i < data; ++i) wr8(at + i, block[i]);
    apVRAMIDBase.set(31, at);
  }
  // The headers go in first because the build checks each block's header offset against bank 31;
  // with an empty or stale bank a good map could be refused.
  void build(u32 arena) {
    load_headers(mf::kBgDatTable[arena]);
    rA11 = arena;
    do_a11_background();
  }
  // The blocks of plane n's map that overlap the window around the current cameras.
  static std::set<std::pair<int, int>> expected(const ac::PlaneMap& m) {
    // The world position is scaled by 0xCCCC/0x10000, just under 0.8, and rounded down: a camera
    // at 400 gives 319, not 320. The vertical factor 0xD999 is just under 0.85, so 200 gives 169.
    // Working in 64 bits keeps the product from overflowing, and the shift rounds negative
    // positions down too.
    const int ox = i16((i64(whole(i32(rd32(worldtlx_addr(u32(m.plane)))))) * 0xCCCC) >> 16);
    const int oy = i16((i64(whole(worldtly.get())) * 0xD999) >> 16);
    // The window reaches past the origin on all four sides: 480 pixels wide and 270 high, starting
    // 40 to the left and 8 above.
    const int l = ox - 40, t = oy - 8, r = ox + 440, b = oy + 262;
    std::set<std::pair<int, int>> out;
    for (const ac::Block& k : m.blocks) {
      const int w = ac::tile_size(k.tile).w, h = ac::tile_size(k.tile).h;
      // The comparisons are strict, so a block that merely touches an edge of the window still
      // counts as visible.
      if (!(k.x > r || k.y > b || k.x + w < l || k.y + h < t)) out.insert({k.x, k.y});
    }
    return out;
  }
  // Positions identify blocks here, so a failed insert means two objects stand at the same place,
  // which is how a block made twice would show.
  static std::set<std::pair<int, int>> shown(u32 plane) {
    std::set<std::pair<int, int>> out;
    for (u32 o : list(baklst_addr(plane))) {
      EXPECT_TRUE(out.insert({obj_x(obj(o)), obj_y(obj(o))}).second) << "a block shown twice";
    }
    return out;
  }
  // A presence byte of 0x80 marks a block that has an object. Comparing this count with the list's
  // length catches a byte left set after its object went, or an object whose byte was not set.
  static u32 present(u32 plane) {
    u32 n = 0;
    for (u32 i = 0; i < kMaxBlocks; ++i) n += rd8(bakbits_addr(plane) + i) == 0x80;
    return n;
  }
};

TEST_F(BackgroundTest, EveryArenaBuildsItsRecordAgainstTheGeneratedMaps) {
  for (u32 n = 0; n < kArenas; ++n) {
    SCOPED_TRACE("arena " + std::to_string(n));
    oinit();
    // Arenas can share a record, so the expected values are looked up through the record's name
    // and not by arena number.
    const int r = ac::record_index(ac::kArenaRecords[n]);
    const ac::Arena& a = ac::kRecords[r];
    build(n);
    EXPECT_EQ(rA11, table_o_mods.get(n));
    EXPECT_EQ(ceiling_y.get(), a.top);
    EXPECT_EQ(ground_y.get(), a.ground);
    EXPECT_EQ(left_edge.get(), a.left);
    EXPECT_EQ(right_edge.get(), a.right);
    EXPECT_EQ(f_skew.get(), a.floor == ac::kNoFloor ? 0 : 1);
    for (const ac::PlaneMap& m : ac::record_planes(r)) {
      // The slot holds the address of a record entry, whose first long points to the module, whose
      // first word is the width; hence the two reads below. Values 0 and 1 are markers and not
      // addresses, so the assertion has to pass before the slot is followed.
      const u32 slot = rd32(bakmods_addr(u32(m.plane)));
      ASSERT_GT(slot, 1u);
      EXPECT_EQ(rd16(rd32(slot)), u16(m.width));
      if (a.centred) {
        // A centred plane starts at 1.25 times its width, halved, less 199. A width of 1000 gives
        // 1250, then 625, then 426.
        EXPECT_EQ(whole(i32(rd32(worldtlx_addr(u32(m.plane))))),
                  i32((((u32(m.width) * 0x14000u) >> 16) >> 1) - 199));
      }
      multi_plane();
      EXPECT_EQ(shown(u32(m.plane)), expected(m)) << "plane " << m.plane;
      EXPECT_EQ(present(u32(m.plane)), list(baklst_addr(u32(m.plane))).size());
    }
    for (u32 p = 1; p <= 8; ++p) {
      // Bit p-1 of the mask stands for plane p, so a mask of 5 means planes 1 and 3. The slots of
      // the other planes must hold 0 or 1, which the pass skips.
      if (a.planes >> (p - 1) & 1) continue;
      EXPECT_LE(rd32(bakmods_addr(p)), 1u) << "plane " << p;
    }
  }
}

TEST_F(BackgroundTest, PruneAndFillKeepExactlyTheVisibleBlocksWhileScrolling) {
  build(7);  // the bell tower: seven planes at their own rates
  const int r = ac::record_index("bell_mod");
  const std::vector<ac::PlaneMap> maps = ac::record_planes(r);
  rA0 = 0x20000;
  for (int step = 0; step < 120; ++step) {
    // Right for 60 ticks at the 8-pixel row, then back left, the camera rising and falling.
    const i32 dir = step < 60 ? 1 : -1;
    for (u32 i = 0; i <= 8; ++i) {
      // The rate table and the scroll speeds run in the same order, nine longs from scrollx8
      // upward, so one index serves both.
      const i32 rate = i32(rd32(scrtab.get() + 4 * i));
      wr32(scrollx8.addr() + 4 * i, u32(dir * rate * 4));
    }
    // Half a pixel a step in 16.16 fixed point, reversing every 20 steps, so blocks also cross the
    // top and bottom edges at fractional positions.
    scrolly.set(step % 40 < 20 ? -0x8000 : 0x8000);
    display();
    multi_plane();
    for (const ac::PlaneMap& m : maps) {
      // Stops at the first mismatch, since lists and presence bytes carry over from step to step
      // and one error would repeat in the steps after it.
      ASSERT_EQ(shown(u32(m.plane)), expected(m)) << "plane " << m.plane << " step " << step;
      ASSERT_EQ(present(u32(m.plane)), list(baklst_addr(u32(m.plane))).size());
    }
  }
}

// A hand-made plane: blocks 20 wide at the given x, one frame header.
class SmallPlaneTest : public BackgroundTest {
 protected:
  u32 at = 0;
  void SetUp() override {
    BackgroundTest::SetUp();
    at = (image_end() + 0xFFF) & ~0xFFFu;
    apVRAMIDBase.set(31, at);
    // The single header takes bytes 12 to 23 of the bank, so 12 is the one valid header offset and
    // 24 is already page data.
    wr32(at + 8, 24);  // the page data follows the one frame header
    wr32(at + 12, 0x9F000000);
    wr8(at + 16, 20);  // width
    wr8(at + 17, 30);  // height
    wr16(at + 22, 3);  // palette
  }
  // Module at at+0x100, plane entry at at+0x180, list from at+0x200.
  u32 plane(const std::vector<int>& xs) {
    const u32 mod = at + 0x100, entry = at + 0x180, list = at + 0x200;
    wr16(mod, 2000);
    wr16(mod + 2, 100);
    wr16(mod + 4, u16(xs.size()));
    wr32(mod + 6, list);
    for (size_t i = 0; i < xs.size(); ++i) {
      wr16(list + 10 * u32(i), 0x0200);
      wr16(list + 10 * u32(i) + 2, u16(xs[i]));
      wr16(list + 10 * u32(i) + 4, 50);
      wr32(list + 10 * u32(i) + 6, 12);
    }
    wr32(entry, mod);
    wr32(entry + 4, 0);
    return entry;
  }
  // Builds plane 1 with the window's left edge at `left` (the origin is 40 to its right).
  void update(u32 entry, int left) {
    rA0 = entry;
    rA3 = rA4 = u16(left + 40);
    rA7 = bakbits_addr(1);
    rA8 = baklst_addr(1);
    bgnd_ud1();
  }
};

TEST_F(SmallPlaneTest, ABlockTouchingTheLeftEdgeIsMadeOneAPixelFurtherIsNot) {
  // With blocks 20 wide, x 80 ends at 100 and touches the left edge, while 79 ends at 99 and
  // misses it. On the right, 580 touches and 581 misses.
  struct Case {
    int x;
    bool made;
  } cases[] = {{80, true}, {79, false}, {100, true}, {580, true}, {581, false}};
  for (const Case& c : cases) {
    // Clears the previous case's object and presence byte, which would otherwise be counted in
    // this one.
    oinit();
    const u32 e = plane({c.x});
    update(e, 100);  // window 100 .. 580
    EXPECT_EQ(list(baklst_addr(1)).size(), c.made ? 1u : 0u) << "x " << c.x;
    EXPECT_EQ(rd8(bakbits_addr(1)), c.made ? 0x80 : 0) << "x " << c.x;
  }
}

TEST_F(SmallPlaneTest, ObjectsCarryTheBlockAndItsHeader) {
  const u32 e = plane({120, 200, 300});
  update(e, 100);
  const std::vector<u32> objs = list(baklst_addr(1));
  ASSERT_EQ(objs.size(), 3u);
  const DispObj& d = obj(objs[1]);
  EXPECT_EQ(obj_x(d), 200);
  EXPECT_EQ(obj_y(d), 50);
  // The block's flag word 0x0200 turns up twice, as depth 2 and unchanged in oflags.
  EXPECT_EQ(d.ozval, 2);
  EXPECT_EQ(u16(d.oflags), 0x0200);
  EXPECT_EQ(d.osag, 0x9F000000u);
  EXPECT_EQ(d.osizex, 20);
  EXPECT_EQ(d.opal, 3);
  EXPECT_EQ(d.oimg, at + 12);
  // ograv holds the address of the block's own presence byte, here index 1. Pruning uses this link
  // to clear the right byte when the object goes.
  EXPECT_EQ(u32(d.ograv), bakbits_addr(1) + 1);
}

TEST_F(SmallPlaneTest, ScrollingAwayAndBackRemakesABlockOnlyOnce) {
  std::vector<int> xs;
  for (int x = 0; x < 1900; x += 37) xs.push_back(x);
  const u32 e = plane(xs);
  // From 300 to 900 the window has no overlap with its last place, so the whole set is replaced;
  // the repeated 0 at the end checks that a second pass over an unmoved window adds nothing.
  for (int left : {0, 300, 900, 1500, 900, 300, 0, 0}) {
    update(e, left);
    std::set<int> got;
    for (u32 o : list(baklst_addr(1))) EXPECT_TRUE(got.insert(obj_x(obj(o))).second);
    std::set<int> want;
    for (int x : xs)
      if (x <= left + 480 && x + 20 >= left) want.insert(x);
    EXPECT_EQ(got, want) << "left " << left;
    // Objects on the list and free records must add up to the whole pool, so a pruned block that
    // was not given back would show here.
    EXPECT_EQ(free_objects() + got.size(), kObjCount);
  }
}

TEST_F(SmallPlaneTest, AnEmptyPoolMakesNothingAndTheBlocksComeOnceRecordsAreFree) {
  const u32 e = plane({120, 200});
  // Drains the pool until obj_take() returns 0, keeping the records so that they can be returned
  // later.
  std::vector<u32> taken;
  while (u32 o = obj_take()) taken.push_back(o);
  update(e, 100);
  // rC is 1 when the update ran out of records and 0 when it finished. The presence byte must stay
  // clear on failure, or the next pass would take the block for one already made and never show
  // it.
  EXPECT_EQ(rC, 1u);
  EXPECT_TRUE(list(baklst_addr(1)).empty());
  EXPECT_EQ(rd8(bakbits_addr(1)), 0);
  for (u32 o : taken) obj_free(o);
  update(e, 100);
  EXPECT_EQ(rC, 0u);
  EXPECT_EQ(list(baklst_addr(1)).size(), 2u);
}

TEST_F(SmallPlaneTest, AnUnusedSlotIsSkippedAndTheEndMarkerStopsThePass) {
  const u32 e = plane({120});
  struct Case {
    u32 slot1, slot2, slot3;
    size_t in3;
  } cases[] = {{1, 0, e, 1}, {dumbgnd.addr(), 0, e, 0}, {0, dumbgnd.addr(), e, 0}};
  // Slots holding 1 or 0 are passed over and plane 3 is still filled; the address of dumbgnd ends
  // the pass, so plane 3 stays empty whether the marker is in slot 1 or slot 2.
  for (const Case& c : cases) {
    // oinit() puts the end marker in all eight slots, so the case's slots have to be written after
    // it.
    oinit();
    wr32(bakmods_addr(1), c.slot1);
    wr32(bakmods_addr(2), c.slot2);
    wr32(bakmods_addr(3), c.slot3);
    for (u32 p = 4; p <= 8; ++p) wr32(bakmods_addr(p), 0);
    multi_plane();
    EXPECT_EQ(list(baklst_addr(3)).size(), c.in3) << c.slot1 << " " << c.slot2;
  }
}

// Other objects in a plane's list (scenery) are not the plane's to prune, whatever their ograv
// holds; the blocks around them are pruned as ever.
TEST_F(SmallPlaneTest, PruningLeavesObjectsWithoutAPresenceBytePointerAlone) {
  // The near misses for a pointer check: null, an unrelated value, a presence byte of another
  // plane, and the address just past plane 1's own bytes.
  const u32 others[] = {0, 0x4000, bakbits_addr(2), bakbits_addr(1) + kMaxBlocks};
  for (u32 ograv : others) {
    SCOPED_TRACE(testing::Message() << "ograv 0x" << std::hex << ograv);
    oinit();
    mem.clear(bakbits_addr(1), kMaxBlocks);
    // A set byte in plane 2 acts as a witness: it would be cleared if pruning followed the third
    // ograv value without checking which plane it belongs to.
    wr8(bakbits_addr(2), 0x80);
    const u32 e = plane({120});
    update(e, 100);
    const u32 sc = obj_take();
    ASSERT_NE(sc, 0u);
    obj(sc).oimg = at + 12;
    obj(sc).ograv = static_cast<i32>(ograv);
    set_obj_x(obj(sc), 130);
    set_obj_y(obj(sc), 50);
    obj_insert(baklst_addr(1), sc);
    update(e, 1500);  // both out of the window
    EXPECT_EQ(list(baklst_addr(1)), std::vector<u32>{sc});
    EXPECT_EQ(rd8(bakbits_addr(1)), 0);
    EXPECT_EQ(rd8(bakbits_addr(2)), 0x80);
  }
}

// A block map the loaded background cannot serve stops the arena's build with its cause, before
// any plane reads past the frame headers.
TEST_F(SmallPlaneTest, ABadBlockMapStopsTheArenaBuild) {
  struct Case {
    const char* what;
    std::vector<int> xs;
    // Damages a map that plane() has just written correctly, given the addresses of the module,
    // the block list and the bank.
    void (*spoil)(u32 mod, u32 list, u32 bank);
    const char* error;
  } cases[] = {
      {"sound", {120, 200}, [](u32, u32, u32) {}, ""},
      {"too many blocks",
       {120},
       [](u32 mod, u32, u32) { wr16(mod + 4, 401); },
       "block 0: block count not 0 to 400"},
      {"too wide",
       {120, 200},
       [](u32, u32, u32 bank) { wr8(bank + 16, 251); },
       "block 0: block wider than 250 pixels"},
      {"unsorted",
       {120, 300, 200},
       [](u32, u32, u32) {},
       "block 2: blocks not sorted by ascending x"},
      {"past the headers",
       {120, 200},
       [](u32, u32 list, u32) { wr32(list + 10 + 6, 24); },
       "block 1: header outside the bank"},
      {"header in the page data",
       {120},
       [](u32, u32 list, u32) { wr32(list + 6, 0x8000); },
       "block 0: header outside the bank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    oinit();
    // The "too wide" case changes the shared frame header, so the width is restored before each
    // case.
    wr8(at + 16, 20);
    const u32 e = plane(c.xs);
    const u32 mod = rd32(e), rec = at + 0x2000;
    c.spoil(mod, rd32(mod + 6), at);
    // A complete arena record around the module: sky, top, ground offset, camera, left and right
    // edges, then longs for scenery, scroll rates, display lists and first slot. From +28 come
    // module and position pairs, closed by 0xFFFFFFFF, then the floor, 0 for none.
    wr16(rec, 0);
    wr16(rec + 2, 0);
    wr16(rec + 4, 200);
    wr16(rec + 6, 400);
    wr16(rec + 8, 0);
    wr16(rec + 10, 801);
    wr32(rec + 12, a_no_scenery);
    wr32(rec + 16, at + 0x2100);
    wr32(rec + 20, dlists_bogus.addr());
    wr32(rec + 24, bak1mods.addr());
    wr32(rec + 28, mod);
    wr32(rec + 32, 0);
    wr32(rec + 36, 0xFFFFFFFF);
    wr32(rec + 40, 0);
    // Arena 5's table entry is pointed at this record, so the build reaches it by the normal path
    // and the message names arena 5.
    table_o_mods.set(5, rec);
    rA11 = 5;
    const std::string got = fatal_message([] { do_a11_background(); });
    if (*c.error == 0) {
      EXPECT_EQ(got, "");
      // The slot refers to the entry inside the record, not to the module, because the position
      // stored after the module pointer is needed as well.
      EXPECT_EQ(rd32(bakmods_addr(1)), rec + 28);
    } else {
      // The message contains the module's address, so the text before it and the cause after it
      // are matched separately.
      EXPECT_EQ(got.rfind("arena 5, plane 1: block module at ", 0), 0u) << got;
      EXPECT_NE(got.find(c.error), std::string::npos) << got;
    }
  }
}

// A scenery routine that overwrites registers on purpose, so the next test can tell whether
// init_bakmods() saves and restores them around the call.
VZ_ROUTINE(t_scenery_clobbers) {
  VZ_BEGIN(t_scenery_clobbers);
  rA0 = rA9 = rA10 = rA11 = 0xDEAD;
  VZ_END;
}

TEST_F(SmallPlaneTest, ARecordKeepsSkyAndCameraAndFillsItsSlotsInTurn) {
  const u32 e = plane({120});
  const u32 rec = at + 0x800, rates = at + 0x900;
  wr16(rec, 0x1BC);        // keep the sky
  wr16(rec + 2, 4);        // top
  wr16(rec + 4, 200);      // ground offset
  wr16(rec + 6, u16(-2));  // keep the cameras
  wr16(rec + 8, 10);
  wr16(rec + 10, 500);
  wr32(rec + 12, a_t_scenery_clobbers);
  wr32(rec + 16, rates);
  wr32(rec + 20, dlists_bogus.addr());
  wr32(rec + 24, bak1mods.addr());
  // The unused marker takes a single long, with no position after it, so plane 2's entry starts at
  // +32 and not at +36.
  wr32(rec + 28, 1);        // plane 1 unused
  wr32(rec + 32, rd32(e));  // plane 2: the module at (0x8001, 0x8000)
  // The low word is x and the high word is y.
  wr32(rec + 36, 0x80008001);
  wr32(rec + 40, 0xFFFFFFFF);
  wr32(rec + 44, 0);  // no floor
  irqskye.set(0x1234);
  worldtlx2.set(0x00770000);
  f_skew.set(0);
  rA0 = rec;
  rA9 = 9, rA10 = 10, rA11 = 11;
  init_bakmods();
  EXPECT_EQ(irqskye.get(), 0x1234);
  EXPECT_EQ(worldtlx2.get(), 0x00770000);
  EXPECT_EQ(ceiling_y.get(), 4);
  // The ground is stored relative to the top: 4 + 200.
  EXPECT_EQ(ground_y.get(), 204);
  EXPECT_EQ(left_edge.get(), 10);
  EXPECT_EQ(right_edge.get(), 500);
  EXPECT_EQ(scrtab.get(), rates);
  EXPECT_EQ(dlists.get(), dlists_bogus.addr());
  EXPECT_EQ(rd32(bakmods_addr(1)), 1u);
  EXPECT_EQ(rd32(bakmods_addr(2)), rec + 32);
  EXPECT_EQ(rd32(bakmods_addr(3)), 0u);
  EXPECT_EQ(f_skew.get(), 0);
  EXPECT_EQ(rA0, rec);
  EXPECT_EQ(rA9 + rA10 + rA11, 30u) << "the scenery routine's registers are restored";
  // 0x8001 starts the module at x 0, 0x8000 ends it at y 0 (its height is 100).
  worldtlx2.set(0);
  // The module's height of 100 lifts the block to y -50, and it ends at -20, above a window that
  // starts at -8 with the camera at 0. At -120 the origin becomes -102 and the window runs from
  // -110 to 160, so the block is inside.
  worldtly.set(-120 << 16);
  multi_plane();
  ASSERT_EQ(list(baklst_addr(2)).size(), 1u);
  EXPECT_EQ(obj_x(obj(list(baklst_addr(2))[0])), 120);
  EXPECT_EQ(obj_y(obj(list(baklst_addr(2))[0])), 50 - 100);
}

TEST_F(BackgroundTest, BakclrLeavesNoPlaneAndStopsTheCameras) {
  // Builds, fills and scrolls a real arena first, so that there are slots, lists, cameras and a
  // speed for oinit() to reset.
  build(2);
  multi_plane();
  scrollx.set(0x20000);
  oinit();
  for (u32 p = 1; p <= 8; ++p) {
    EXPECT_EQ(rd32(bakmods_addr(p)), dumbgnd.addr());
    EXPECT_EQ(rd32(baklst_addr(p)), 0u);
    EXPECT_EQ(rd32(worldtlx_addr(p)), 0u);
  }
  EXPECT_EQ(scrollx.get(), 0);
}

TEST_F(BackgroundTest, TwoOnTwoArenasShareTheirTwinsRecords) {
  const std::pair<u32, u32> twins[] = {{35, 12}, {36, 13}, {37, 0},  {38, 1},
                                       {39, 6},  {40, 4},  {41, 15}, {42, 3}};
  for (auto [two, one] : twins) {
    EXPECT_EQ(table_o_mods.get(two), table_o_mods.get(one)) << two;
    EXPECT_EQ(u32(bgnd_2on2_mod_xref.get(one)), two);
  }
  // Applying the cross reference twice must lead back to the start: 12 gives 35, and 35 gives 12.
  for (u32 n = 0; n < 43; ++n)
    EXPECT_EQ(u32(bgnd_2on2_mod_xref.get(u32(bgnd_2on2_mod_xref.get(n)))), n);
}

TEST_F(BackgroundTest, AnArenaSetsItsSkyAndFloorAndAFloorlessOneLeavesTheFloorOff) {
  // A marker value, so that the sky colour checked below must have come from the build.
  irqskye.set(0x1234);
  // Arena 2 has a sky of its own and a floor; arena 10 has no floor.
  build(2);
  EXPECT_EQ(irqskye.get(), 0x08F3);
  EXPECT_EQ(f_skew.get(), 1);
  oinit();
  build(10);
  EXPECT_EQ(f_skew.get(), 0);
  EXPECT_EQ(whole(worldtlx.get()), 400);
}

TEST_F(BackgroundTest, RecordsBuiltDirectlyByTheirScreens) {
  // The bell arena's second record: the bell's rates and lists, one module in plane 8.
  EXPECT_EQ(rd32(bell2_mod() + 16), rd32(table_o_mods.get(7) + 16));
  EXPECT_EQ(rd32(bell2_mod() + 20), rd32(table_o_mods.get(7) + 20));
  load_headers(mf::kBgDatTable[7]);
  rA0 = bell2_mod();
  init_bakmods();
  multi_plane();
  EXPECT_GT(list(baklst8.addr()).size(), 0u);
  // The seven planes in front are filled with the unused marker, which leaves plane 8 as the one
  // that is drawn.
  for (u32 p = 1; p <= 7; ++p) EXPECT_EQ(rd32(bakmods_addr(p)), 1u) << p;
  // The versus screen draws with the set of screens without an arena; the ladder has no
  // centring and no floor and keeps the cameras where its start puts them.
  EXPECT_EQ(rd32(vs_mod() + 20), dlists_bogus.addr());
  oinit();
  load_headers(mf::kBgDatTable[32]);
  rA0 = ladder_mod();
  init_bakmods();
  EXPECT_EQ(worldtlx8.get(), 0);
  EXPECT_EQ(f_skew.get(), 0);
  EXPECT_EQ(arena_mod("ladder_mod"), ladder_mod());
  EXPECT_EQ(arena_mod("no_such_mod"), 0u);
}

// Where list `head` stands in display-list set `set` (-1: not drawn); the floor marker is head 0.
int drawn_at(u32 set, u32 head) {
  int i = 0;
  for (u32 p = set; rd32(p); p += 8, ++i) {
    if (head == 0 ? rd32(p) == kDlistMarker && rd32(p + 4) == 0 : rd32(p) == head) return i;
  }
  return -1;
}

struct Layering {
  u32 arena;
  std::vector<std::pair<u32, u32>> in_front;  // {list, list it is drawn in front of}
};

TEST_F(BackgroundTest, SceneryIsDrawnInFrontOfTheSkyAndOnTheGroundInFrontOfTheFloor) {
  const Layering cases[] = {
      {0, {{3, 4}, {4, 5}}}, {1, {{6, 5}, {4, 1}}},  {2, {{5, 1}}},  {3, {{7, 6}, {4, 3}}},
      {4, {{8, 5}}},         {5, {{4, 1}}},          {6, {{3, 4}}},  {8, {{6, 1}, {7, 5}}},
      {9, {{8, 7}, {9, 1}}}, {12, {{3, 2}}},         {17, {{3, 4}}}, {18, {{5, 4}}},
      {20, {{1, 2}}},        {21, {{4, 3}, {7, 6}}}, {22, {{4, 3}}}, {23, {{7, 6}, {8, 6}, {5, 4}}},
      {25, {{4, 1}}},
  };
  for (const Layering& c : cases) {
    const std::string at = "arena " + std::to_string(c.arena);
    oinit();
    pinit();
    declare_kind<InStepData>(kSceneryProcId);
    build(c.arena);
    multi_plane();
    for (u32 t = 0; t < 120; ++t) dispatch_checked();  // the birds take off
    const u32 set = dlists.get();
    const ac::Arena& a = ac::kRecords[ac::record_index(ac::kArenaRecords[c.arena])];
    // The sky is the back plane's first layer.
    int sky = -1;
    // Searches from plane 8 down, so the first plane in the mask is the one furthest back.
    for (u32 n = 8; n >= 1 && sky < 0; --n)
      if (a.planes >> (n - 1) & 1) sky = drawn_at(set, baklst_addr(n));
    ASSERT_GE(sky, 0) << at;
    // Stays -1 for an arena without a floor, which turns off the floor comparison below.
    const int floor = a.floor == ac::kNoFloor ? -1 : drawn_at(set, 0);
    u32 seen = 0;
    // Goes one past the eight planes, because scenery can also stand in list 9.
    for (u32 n = 1; n <= 9; ++n) {
      ASSERT_GE(drawn_at(set, baklst_addr(n)), 0) << at << ": list " << n << " is never drawn";
      for (u32 o = rd32(baklst_addr(n)); o; o = obj(o).olink) {
        if (obj(o).oid != static_cast<i16>(kSceneryObjId)) continue;
        ++seen;
        EXPECT_GT(drawn_at(set, baklst_addr(n)), sky) << at << ": list " << n << " behind the sky";
        // Standing on the ground below the horizon: in front of the floor.
        if (floor >= 0 && !(obj(o).oflags2 & kNoScroll) &&
            obj_y(obj(o)) + obj(o).osizey / 2 > ac::kHorizon) {
          EXPECT_GT(drawn_at(set, baklst_addr(n)), floor)
              << at << ": list " << n << " under the floor";
        }
      }
    }
    // Without this, an arena that made no scenery would pass all the checks in the loop above.
    EXPECT_GT(seen, 0u) << at;
    for (auto [front, back] : c.in_front)
      EXPECT_GT(drawn_at(set, baklst_addr(front)), drawn_at(set, baklst_addr(back)))
          << at << ": list " << front << " behind list " << back;
  }
}

TEST_F(BackgroundTest, TheWaterArenasLakeLiesAtTheDepthsItsProcessAnimates) {
  declare_kind<InStepData>(kSceneryProcId);
  build(11);
  multi_plane();
  std::map<u32, std::set<i32>> depths;
  std::map<u32, u32> shape;
  for (u32 n : {3u, 4u})
    for (u32 o : list(baklst_addr(n))) {
      // Records the depths in each list and every block's image address before any process has
      // run, so both checks start from the state the build left.
      depths[n].insert(obj(o).ozval);
      shape[o] = obj(o).osag;
    }
  EXPECT_EQ(depths[3], (std::set<i32>{1, 2}));
  EXPECT_EQ(depths[4], (std::set<i32>{0, 1}));
  // After 12 ticks each block must hold a different image from its first, so a block the animation
  // passes over would fail.
  for (u32 t = 0; t < 12; ++t) dispatch_checked();
  for (auto [o, before] : shape)
    EXPECT_NE(obj(o).osag, before) << "every block of the lake ripples";
}

TEST(ArenaContent, IsSound) {
  // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
  // problems themselves.
  EXPECT_EQ(content::arenas::content_problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vz::test
