/*
 * Calls the kernel's object routines with arguments in the global registers, then compares the
 * registers, record fields and list links they leave. A record is taken from the free pool first
 * and linked into a list afterwards, either by an insert routine or by writing olink by hand when
 * a test needs a wrong order. The sort tests then count passes over such lists, and the display
 * tests run whole frames over fighters and display-list sets. Pools, lists, cameras and registers
 * are shared global state, so a test saves what it needs from rA0 before the next call replaces
 * it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/vars.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/kernel_fixture.h"

namespace vz {
namespace {

class Objects : public test::KernelTest {
 protected:
  // A fresh object with depth z and whole-pixel y, not yet in a list.
  u32 make(i32 z, i32 y, i16 id = 0) {
    u32 o = obj_take();
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    EXPECT_NE(o, 0u);
    obj(o).ozval = z;
    // y is given in whole pixels and kept in 16.16 form, so 200 is stored as 0xC80000, while z is
    // stored as it is given.
    obj(o).oyval = y << 16;
    obj(o).oid = id;
    return o;
  }
  // Compares neighbours by depth and then by y. Equal keys count as sorted, so (2,10) before
  // (2,20) passes and the reverse fails; a list of no or one record passes.
  static bool sorted(u32 head) {
    auto l = list(head);
    for (size_t i = 1; i < l.size(); ++i) {
      const DispObj &a = obj(l[i - 1]), &b = obj(l[i]);
      if (b.ozval < a.ozval || (b.ozval == a.ozval && b.oyval < a.oyval)) return false;
    }
    return true;
  }
};

// The world drawn at 0.8 across and 0.85 down: rounded down on both sides of zero, and the whole
// 32-bit range lands without overflow.
TEST(PictureScale, WorldCoordinatesLandOnPictureColumnsAndRows) {
  struct Case {
    i32 world, column, row;
  };
  // The results fit factors of 52428/65536 and 55705/65536, just under 0.8 and 0.85, so 20 gives
  // 15 and 16 rather than 16 and 17. The lowest value is written as a subtraction because
  // 2147483648 does not fit an int.
  for (const Case c : {Case{-2147483647 - 1, -1717960704, -1825341440}, Case{-1000, -800, -850},
                       Case{-1, -1, -1}, Case{0, 0, 0}, Case{1, 0, 0}, Case{20, 15, 16},
                       Case{400, 319, 339}, Case{2147483647, 1717960703, 1825341439}}) {
    SCOPED_TRACE(c.world);
    EXPECT_EQ(picture_x(c.world), c.column);
    EXPECT_EQ(picture_y(c.world), c.row);
  }
}

TEST_F(Objects, GetobjClearsTheRecordAndTheFullPoolAnswersZero) {
  u32 first = ofree.get();
  EXPECT_EQ(first, objstr.addr());
  // Without a stale byte here, a record that was never cleared could still pass the check for 0
  // below.
  obj(first).opal = 0x5A;  // stale bytes from an earlier life
  rA1 = 11, rA2 = 22;
  getobj();
  EXPECT_EQ(rA0, first);
  EXPECT_EQ(rZ, 0u);
  EXPECT_EQ(+obj(first).opal, 0);
  EXPECT_EQ(+obj(first).oscale, kUnscaled);
  EXPECT_EQ(rA1, 11u);
  EXPECT_EQ(rA2, 22u);
  // Counts from 1 because one record is already taken; the remaining kObjCount - 1 calls must
  // succeed and leave the pool exactly empty.
  for (u32 i = 1; i < kObjCount; ++i) {
    getobj();
    ASSERT_EQ(rZ, 0u) << i;
  }
  EXPECT_EQ(ofree.get(), 0u);
  getobj();
  EXPECT_EQ(rA0, 0u);
  EXPECT_EQ(rZ, 1u);
}

TEST_F(Objects, OinitChainsThePoolInAddressOrderAndResetsTheDisplay) {
  // Each cell gets a value that differs from its reset value, so a cell that oinit leaves alone
  // shows up below. That is why displayon starts at 0: its reset value is 1.
  worldtlx3.set(0x30000);
  worldtlx.set(0x50000);
  scrollx4.set(7);
  scrolly.set(9);
  p1_obj.set(123);
  dlists.set(dlists_bogus.addr());
  objlst.set(objstr.addr());
  displayon.set(0);
  cSysRed.set(0x40);
  f_novel.set(1);
  oinit();
  EXPECT_EQ(free_objects(), kObjCount);
  // With the count above, a zero link in the record at the highest address shows that the chain
  // ends at the pool's last slot.
  EXPECT_EQ(+obj(objstr.addr() + (kObjCount - 1) * kObjSize).olink, 0u);
  EXPECT_EQ(worldtlx3.get(), 0);  // no planes: every camera back at 0
  EXPECT_EQ(worldtlx.get(), 0);
  EXPECT_EQ(scrollx4.get(), 0);
  EXPECT_EQ(scrolly.get(), 0);
  EXPECT_EQ(p1_obj.get(), 0u);
  EXPECT_EQ(dlists.get(), 0u);
  EXPECT_EQ(objlst.get(), 0u);
  EXPECT_EQ(f_novel.get(), 0);
  EXPECT_EQ(displayon.get(), 1);
  EXPECT_EQ(f_auto_erase.get(), 1);
  EXPECT_EQ(cSysRed.get(), 0x80);
  EXPECT_EQ(scrntl.get(), 0u);
  EXPECT_EQ(scrnlr.get(), (254u << 16) | 400u);
  EXPECT_EQ(scrnlr2.get(), (254u << 16) | 400u);
  EXPECT_EQ(yzsort_hook, &yzsort);
}

TEST_F(Objects, ScrollBlockLiesInMemoryOrder) {
  // Addresses rise as plane numbers fall: plane 7 is 4 bytes above plane 8 and the unnumbered cell
  // is 32 above it. The worldtlx block starts right after, at 36, and ends at 68. The address
  // helpers take a plane number and must agree with this layout.
  EXPECT_EQ(scrollx7.addr(), scrollx8.addr() + 4);
  EXPECT_EQ(scrollx.addr(), scrollx8.addr() + 32);
  EXPECT_EQ(worldtlx8.addr(), scrollx8.addr() + 36);
  EXPECT_EQ(worldtlx.addr(), scrollx8.addr() + 68);
  EXPECT_EQ(worldtlx_addr(0), worldtlx.addr());
  EXPECT_EQ(worldtlx_addr(5), worldtlx5.addr());
  EXPECT_EQ(scrollx_addr(1), scrollx1.addr());
}

TEST_F(Objects, InsertionKeepsDepthOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<i32, i32>> inserts;  // (z, y) in insertion order
    std::vector<int> order;                    // insertion indexes from head to tail
  };
  // Smaller z goes nearer the head, then smaller y: for y 30, 10, 20 at one depth the order is
  // insertions 1, 2, 0. The signed row would come out differently under an unsigned compare, which
  // puts 0x80000000 and -1 after 1.
  const Case cases[] = {
      {"z first", {{5, 0}, {1, 9}, {3, 4}}, {1, 2, 0}},
      {"y breaks z ties", {{2, 30}, {2, 10}, {2, 20}}, {1, 2, 0}},
      {"equal keys: later goes first", {{4, 4}, {4, 4}, {4, 4}}, {2, 1, 0}},
      {"signed keys", {{1, 0}, {-1, 0}, {static_cast<i32>(0x80000000), 0}}, {2, 1, 0}},
      {"negative y", {{0, 5}, {0, -5}}, {1, 0}},
  };
  for (const auto& c : cases) {
    // Empties the list and refills the pool, so records of the previous case cannot appear in this
    // one.
    oinit();
    std::vector<u32> made;
    for (auto [z, y] : c.inserts) {
      rA0 = make(z, y);
      made.push_back(rA0);
      insobj();
    }
    std::vector<u32> want;
    for (int i : c.order) want.push_back(made[i]);
    EXPECT_EQ(list(objlst.addr()), want) << c.what;
  }
}

TEST_F(Objects, InsertIntoAnyListAndPreservedRegisters) {
  rA1 = 1, rA2 = 2, rA3 = 3, rA4 = 4, rA5 = 5;
  rA0 = make(1, 1);
  insobj2();
  // Read after the call, so the list comparison below also fails if insobj2 does not keep rA0.
  u32 a = rA0;
  rA0 = make(1, 1);
  insobj3();
  rA0 = make(1, 1);
  // insobj_v takes the address of the list's head cell in rB4, which lets it reach a background
  // list too.
  rB4 = baklst5.addr();
  insobj_v();
  EXPECT_EQ(list(objlst2.addr()), std::vector<u32>{a});
  EXPECT_EQ(list(objlst3.addr()).size(), 1u);
  EXPECT_EQ(list(baklst5.addr()).size(), 1u);
  EXPECT_TRUE(list(objlst.addr()).empty());
  EXPECT_EQ(rA1 + rA2 + rA3 + rA4 + rA5, 15u);
}

TEST_F(Objects, DeleteUnlinksAndFreesOnlyWhatIsInTheList) {
  rA0 = make(1, 0);
  u32 a = rA0;
  insobj();
  rA0 = make(2, 0);
  u32 b = rA0;
  insobj();
  rA0 = make(3, 0);
  u32 c = rA0;
  insobj2();
  u32 frees = free_objects();
  struct Step {
    void (*op)();
    u32 o;
    std::vector<u32> main;
    u32 frees_gained;
  };
  // The steps run on the same lists, so each depends on those before it. Deleting b a second time
  // must gain nothing: b is already on the free list, and freeing it twice would corrupt the
  // chain.
  const Step steps[] = {
      {delobj, c, {a, b}, 0},                       // c is in objlst2, not objlst
      {delobj, 0, {a, b}, 0},                       // never null
      {delobj, b, {a}, 1},    {delobj, b, {a}, 0},  // already gone
      {delobj2, c, {a}, 1},
  };
  for (const auto& s : steps) {
    rA0 = s.o;
    s.op();
    EXPECT_EQ(list(objlst.addr()), s.main);
    EXPECT_EQ(free_objects(), frees + s.frees_gained);
    // The gain is counted per step, so the base moves on after each one.
    frees = free_objects();
  }
  EXPECT_EQ(ofree.get(), c);  // freed records go to the front
  rA0 = a;
  rA4 = objlst.addr();
  delobj_lista4();
  EXPECT_TRUE(list(objlst.addr()).empty());
  EXPECT_EQ(rA0, a);  // kept
}

TEST_F(Objects, Kilobj2RemovesOnlyMatchingIdsFromTheSecondList) {
  std::vector<u32> keep2;
  // Three of the five ids match 0x801, hence the three records gained below. The two kept ones
  // have equal keys, and a later insert goes first, so they are expected in reverse order.
  for (i16 id : {0x801, 0x800, 0x801, 0x803, 0x801}) {
    rA0 = make(0, 0, id);
    if (id != 0x801) keep2.push_back(rA0);
    insobj2();
  }
  rA0 = make(0, 0, 0x801);
  u32 in_main = rA0;
  insobj();
  u32 frees = free_objects();
  rA0 = 0x801;
  // A mask of all ones asks for an exact id match.
  rA1 = 0xFFFFFFFF;
  rA2 = 2, rA5 = 5;
  kilobj2();
  EXPECT_EQ(list(objlst2.addr()), (std::vector<u32>{keep2[1], keep2[0]}));
  EXPECT_EQ(list(objlst.addr()), std::vector<u32>{in_main});
  EXPECT_EQ(free_objects(), frees + 3);
  EXPECT_EQ(rA0, 0x801u);
  EXPECT_EQ(rA1, 0xFFFFFFFFu);
  EXPECT_EQ(rA2 + rA5, 7u);
  // A masked family: 0x800..0x8FF.
  rA0 = 0x800;
  // Both survivors, 0x800 and 0x803, give 0x800 under this mask, so the second list ends up empty.
  rA1 = 0xFF00;
  kilobj2();
  EXPECT_TRUE(list(objlst2.addr()).empty());
}

TEST_F(Objects, ExistobjSearchesTheMainListThenTheSecond) {
  rA0 = make(0, 0, 0x801);
  u32 second = rA0;
  insobj2();
  rA0 = make(0, 0, 0x801);
  u32 main = rA0;
  insobj();
  rA0 = make(0, 0, static_cast<i16>(0x8005));
  u32 high = rA0;
  insobj2();
  struct Case {
    u32 id, mask, found;
  };
  // Id 0x801 is in both lists and the main list's record must win. The mask 0x7FFF drops the top
  // bit of 0x8005, so it matches 5, while under 0xFF00 no stored id gives 0x900.
  const Case cases[] = {
      {0x801, 0xFFFFFFFF, main},
      {0x8801, 0xFFFF, 0},
      {0x8005, 0xFFFFFFFF, high},  // the low 16 bits are sign-extended
      {0xFFFF8005, 0xFFFFFFFF, high},
      {0x0005, 0x7FFF, high},
      {0x0900, 0xFF00, 0},
  };
  for (const auto& c : cases) {
    rA0 = c.id, rA1 = c.mask;
    rA2 = 2, rA3 = 3;
    existobj();
    EXPECT_EQ(rA0, c.found) << std::hex << c.id;
    EXPECT_EQ(rZ, c.found ? 0u : 1u);
    EXPECT_EQ(rA2 + rA3, 5u);
  }
  (void)second;
}

TEST_F(Objects, YzsortConvergesOneStepPerPass) {
  // A reversed list of n records is sorted after n - 1 passes and not before.
  for (u32 n : {2u, 5u, 40u}) {
    oinit();
    // Pushing z = 1..n on the head leaves the list descending.
    for (u32 i = 1; i <= n; ++i) {
      u32 o = make(static_cast<i32>(i), 0);
      // Linked by hand because insobj would put the record in its sorted place.
      obj(o).olink = objlst.get();
      objlst.set(o);
    }
    ASSERT_EQ(+obj(objlst.get()).ozval, static_cast<i32>(n));
    // For n = 5 the list starts as 5 4 3 2 1 and the 1 has four places to travel, one per pass.
    // Checking before each pass shows that the order is not reached early.
    for (u32 pass = 1; pass < n; ++pass) {
      EXPECT_FALSE(sorted(objlst.addr())) << n << " pass " << pass;
      yzsort();
    }
    EXPECT_TRUE(sorted(objlst.addr())) << n;
    // A relinking mistake could drop records and still leave a sorted list, so the length is
    // checked as well.
    EXPECT_EQ(list_length(objlst.addr()), n);
  }
}

TEST_F(Objects, YzsortMovesAForwardRecordOnePlacePerPassAndKeepsEqualKeys) {
  // Records with equal keys in a known order, then one that belongs at the front put last.
  std::vector<u32> eq;
  for (int i = 0; i < 4; ++i) {
    u32 o = make(5, 5);
    eq.push_back(o);
  }
  u32 small = make(1, 0);
  objlst.set(eq[0]);
  for (int i = 0; i < 3; ++i) obj(eq[i]).olink = eq[i + 1];
  obj(eq[3]).olink = small;
  obj(small).olink = 0;
  // The small record passes one equal-key record per pass and reaches the head on the fourth. The
  // fifth pass must change nothing, which shows that equal keys are not swapped.
  std::vector<std::vector<u32>> want = {
      {eq[0], eq[1], eq[2], small, eq[3]}, {eq[0], eq[1], small, eq[2], eq[3]},
      {eq[0], small, eq[1], eq[2], eq[3]}, {small, eq[0], eq[1], eq[2], eq[3]},
      {small, eq[0], eq[1], eq[2], eq[3]},
  };
  for (const auto& w : want) {
    yzsort();
    EXPECT_EQ(list(objlst.addr()), w);
  }
}

TEST_F(Objects, YzsortSortsTheThreeObjectListsButNotTheBackgroundLists) {
  // Two records in the wrong order need just one pass, so a single dispatch is enough to tell
  // sorted lists from untouched ones.
  auto two_reversed = [&](u32 head) {
    u32 a = make(9, 0), b = make(1, 0);
    wr32(head, a);
    obj(a).olink = b;
    obj(b).olink = 0;
  };
  for (u32 h : {objlst.addr(), objlst2.addr(), objlst3.addr(), baklst1.addr()}) two_reversed(h);
  // The dispatcher runs the pass through its hook.
  dispatch_checked();
  EXPECT_TRUE(sorted(objlst.addr()));
  EXPECT_TRUE(sorted(objlst2.addr()));
  EXPECT_TRUE(sorted(objlst3.addr()));
  EXPECT_FALSE(sorted(baklst1.addr()));
}

class DisplayPass : public Objects {
 protected:
  void SetUp() override {
    Objects::SetUp();
    left_edge.set(100);
    right_edge.set(500);
  }
  // The fighter is not linked into a list; the display pass finds it through p1_obj or p2_obj. The
  // unsigned cast lets whole pixels and fraction be joined bit by bit.
  u32 fighter(i32 x, u32 frac, i32 xvel, u32 flags2 = 0) {
    u32 o = make(80, 200);
    obj(o).oxval = static_cast<i32>((static_cast<u32>(x) << 16) | frac);
    obj(o).oxvel = xvel;
    obj(o).oflags2 = flags2;
    return o;
  }
};

TEST_F(DisplayPass, FightersAreClampedToTheArena) {
  // Left limit = left_edge + 58 = 158, right limit = right_edge + 351 = 851.
  struct Case {
    const char* what;
    i32 x;
    i32 xvel;
    u32 flags2;
    i16 inchoose;
    i32 want_x;
    i32 want_xvel;
  };
  // A fighter at or past a limit is put on it and loses only speed that points outward: at 140,
  // -0x20000 becomes 0 but 0x20000 stays. At 159, one pixel inside, nothing changes. kNoEdge and
  // fighter select both switch the limit off.
  const Case cases[] = {
      {"left of the limit moving left", 140, -0x20000, 0, 0, 158, 0},
      {"left of the limit moving right keeps its speed", 140, 0x20000, 0, 0, 158, 0x20000},
      {"left of the limit standing", 140, 0, 0, 0, 158, 0},
      {"exactly on the limit", 158, -1, 0, 0, 158, 0},
      {"one inside", 159, -0x10000, 0, 0, 159, -0x10000},
      {"no edge limit", 140, -0x20000, kNoEdge, 0, 140, -0x20000},
      {"fighter select", 140, -0x20000, 0, 1, 140, -0x20000},
      {"right of the limit moving right", 900, 0x30000, 0, 0, 851, 0},
      {"right of the limit moving left keeps its speed", 900, -0x30000, 0, 0, 851, -0x30000},
      {"exactly on the right limit", 851, 0, 0, 0, 851, 0},
      {"no edge limit on the right", 900, 0x30000, kNoEdge, 0, 900, 0x30000},
  };
  for (const auto& c : cases) {
    u32 f = fighter(c.x, 0x8000, c.xvel, c.flags2);
    p1_obj.set(f);
    f_inchoose.set(c.inchoose);
    display();  // no display-list set: the clamp is all that moves it
    EXPECT_EQ(obj_x(obj(f)), c.want_x) << c.what;
    EXPECT_EQ(+obj(f).oxval & 0xFFFF, 0x8000) << c.what;  // the fraction stays
    EXPECT_EQ(+obj(f).oxvel, c.want_xvel) << c.what;
  }
}

TEST_F(DisplayPass, BothFightersAreClampedAndGainTheirGravity) {
  u32 f1 = fighter(10, 0, -1), f2 = fighter(2000, 0, 1);
  obj(f1).ograv = 0x8000;
  obj(f1).oyvel = -0x60000;
  obj(f2).ograv = 0;
  obj(f2).oyvel = 0x10000;
  p1_obj.set(f1);
  p2_obj.set(f2);
  f_inchoose.set(1);  // gravity applies even in fighter select
  f_novel.set(1);     // ... and with motion stopped
  dlists.set(dlists_bogus.addr());
  // Only the first fighter is in a list of the set; the second shows that clamping and gravity do
  // not depend on being listed.
  obj_insert(objlst.addr(), f1);
  display();
  // One step of gravity: -0x60000 + 0x8000. The second display adds another and gives -0x50000.
  EXPECT_EQ(+obj(f1).oyvel, -0x58000);
  EXPECT_EQ(obj_y(obj(f1)), 200) << "no motion";
  f_novel.set(0);
  EXPECT_EQ(+obj(f2).oyvel, 0x10000);
  f_inchoose.set(0);
  display();
  // The inward clamp must also stop the speed of -1: added to exactly 158.0 it would make the
  // whole pixel read 157.
  EXPECT_EQ(obj_x(obj(f1)), 158);
  EXPECT_EQ(obj_x(obj(f2)), 851);
  EXPECT_EQ(+obj(f1).oyvel, -0x50000);
}

TEST_F(DisplayPass, ScrollPositionsIntegrateEveryFrame) {
  for (u32 n = 0; n <= kPlanes; ++n) {
    // Each plane gets its own speed and start, so a mixed-up pair shows. Plane 2 starts at 0x20000
    // and moves 0x3000 a frame, reaching 0x29000 after three.
    wr32(scrollx_addr(n), 0x1000 * (n + 1));
    wr32(worldtlx_addr(n), 0x10000 * n);
  }
  scrolly.set(-0x8000);
  f_novel.set(1);  // no-velocity does not stop the cameras
  for (int i = 0; i < 3; ++i) display();
  for (u32 n = 0; n <= kPlanes; ++n)
    EXPECT_EQ(rd32(worldtlx_addr(n)), 0x10000 * n + 3 * 0x1000 * (n + 1)) << n;
  EXPECT_EQ(worldtly.get(), -0x18000);
}

TEST_F(DisplayPass, ObjectsOfTheDisplayListSetMoveByTheirVelocities) {
  auto moving = [&](u32 head) {
    u32 o = make(0, 0);
    obj(o).oxvel = 0x18000;
    obj(o).oyvel = -0x10000;
    obj_insert(head, o);
    return o;
  };
  u32 in_main = moving(objlst.addr());
  u32 in_plane = moving(baklst2.addr());
  u32 skipped = moving(objlst2.addr());
  u32 absent = moving(objlst3.addr());
  // A set: objlst, a renderer marker, baklst2, a marker pair naming objlst2, end.
  u32 set = mem.reserve("set", 64);
  // The words are read in pairs, a list head with its camera cell, up to a zero. After a marker
  // the second word is data for the renderer, so objlst2 there must not be taken as a list to
  // move.
  u32 words[] = {objlst.addr(),    worldtlx.addr(), kDlistMarker,   1, baklst2.addr(),
                 worldtlx2.addr(), kDlistMarker,    objlst2.addr(), 0};
  for (u32 i = 0; i < 9; ++i) wr32(set + 4 * i, words[i]);

  struct Case {
    u32 set;
    i16 novel;
    i32 main_x;
    i32 plane_y;
  };
  // The cases share the same objects, so positions add up: the last row expects twice the movement
  // of the one before it.
  const Case cases[] = {
      {0, 0, 0, 0},    // no set: nothing moves
      {set, 1, 0, 0},  // no-velocity: nothing moves
      {set, 0, 0x18000, -0x10000},
      {set, 0, 0x30000, -0x20000},
  };
  for (const auto& c : cases) {
    dlists.set(c.set);
    f_novel.set(c.novel);
    display();
    EXPECT_EQ(+obj(in_main).oxval, c.main_x);
    EXPECT_EQ(+obj(in_plane).oyval, c.plane_y);
  }
  EXPECT_EQ(+obj(skipped).oxval, 0);
  EXPECT_EQ(+obj(absent).oxval, 0);
}

TEST_F(DisplayPass, TheBogusSetHoldsThePlanesThenTheObjectLists) {
  u32 s = dlists_bogus.addr();
  // Each pair takes 8 bytes: planes 8 down to 1 fill offsets 0 to 63, objlst is at 64, objlst2 at
  // 72 and the closing zero at 80. objlst2 shares the main camera cell, worldtlx.
  EXPECT_EQ(rd32(s), baklst8.addr());
  EXPECT_EQ(rd32(s + 4), worldtlx8.addr());
  EXPECT_EQ(rd32(s + 56), baklst1.addr());
  EXPECT_EQ(rd32(s + 64), objlst.addr());
  EXPECT_EQ(rd32(s + 72), objlst2.addr());
  EXPECT_EQ(rd32(s + 76), worldtlx.addr());
  EXPECT_EQ(rd32(s + 80), 0u);
}

VZ_ROUTINE(every_tick_probe) {
  VZ_BEGIN(every_tick_probe);
  // Runs before the clamp: it sees the fighter where the last frame left it.
  rA10 = static_cast<u32>(obj_x(obj(p1_obj.get())));
  VZ_END;
}

TEST_F(DisplayPass, CallEveryTickRunsFirst) {
  u32 f = fighter(10, 0, 0);
  p1_obj.set(f);
  call_every_tick.set(a_every_tick_probe);
  // Cleared so that the 10 below can only come from the probe in this frame; after the clamp it
  // would have read 158.
  rA10 = 0;
  display();
  EXPECT_EQ(rA10, 10u);
  EXPECT_EQ(obj_x(obj(f)), 158);
}

}  // namespace
}  // namespace vz
