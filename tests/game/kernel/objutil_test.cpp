/*
 * Drives the kernel's object, process, list and display helpers through emulated registers: a test
 * loads globals such as rA0, rA5 and rA8, calls a routine that takes no arguments, then checks the
 * registers, the object and process records and the lists it left. rA13 names the acting process,
 * and active.addr() there stands for being outside one. Routines that sleep are advanced with
 * dispatch_checked(), one scheduler pass per call. Several tables run their rows against shared
 * state, so the order of rows matters in those tests. Odd values loaded before a call are
 * sentinels that show whether the routine preserved or overwrote a register.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/kernel/frames.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc_data.h"
#include "host/machine/host.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/frame_fixture.h"
#include "tests/game/fixtures/kernel_fixture.h"
#include "tests/game/fixtures/waits_at.h"

namespace vz {
namespace {

using test::ArtBank;
using test::fatal_message;

class Utilities : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    bank = std::make_unique<ArtBank>(false, 5);
    vbank = std::make_unique<ArtBank>(true, 12);
  }
  // Takes objects until obj_take returns 0. Their addresses are dropped, so the pool stays empty
  // for the rest of the test.
  void fill_pool() {
    while (obj_take()) {}
  }
  // With head 0 the object stays loose, in no list. The result of obj_take is used unchecked, so
  // this must not be called after fill_pool.
  u32 make(i16 id, u32 head = 0) {
    u32 o = obj_take();
    obj(o).oid = id;
    if (head) obj_insert(head, o);
    return o;
  }
  std::unique_ptr<ArtBank> bank, vbank;
};

// A process that stays alive and does nothing, sleeping one tick at a time. Tests use it wherever
// they need a live process with a known wake routine.
VZ_ROUTINE(idler) {
  VZ_BEGIN(idler);
  for (;;) {
    VZ_SLEEP(1);
  }
  VZ_END;
}

VZ_ROUTINE(elsewhere) {
  VZ_BEGIN(elsewhere);
  // The increment sits outside the loop, so rA10 counts entries to the routine rather than ticks.
  // FastxferRestartsASleepingProcessAtTheNextPass reads it back from the saved pa10.
  ++rA10;
  for (;;) {
    VZ_SLEEP(1);
  }
  VZ_END;
}

TEST_F(Utilities, MakersFillTheObjectFromTheFrameHeader) {
  // The arguments are image, width, height, x offset, y offset and palette, in the order the
  // expected columns below repeat them.
  u32 f = bank->frame(0x00ABCDEF, 40, 60, -7, 55, 0x21);
  u32 vf = vbank->frame(0x23000010, 8, 9, 1, 2, 0x33);
  u32 empty = make_frame_ref(false, 40, 0x20);  // slot 40 holds no art
  struct Case {
    const char* what;
    void (*maker)();
    u32 a5;  // reference, or header when `a5_is_header`
    bool a5_is_header;
    u32 shape;  // expected oshape
    u32 image;
    i16 w, h, xoff, yoff, pal;
    i16 flags;
  };
  const Case cases[] = {
      {"gso_dmawnz", gso_dmawnz, f, false, f, 0xABCDEF, 40, 60, -7, 55, 0x21,
       static_cast<i16>(0x8002)},
      {"gso_dmawnz, video table", gso_dmawnz, vf, false, vf, 0x23000010, 8, 9, 1, 2, 0x33,
       static_cast<i16>(0x8002)},
      {"gso_dmawnz of 0: a blank object", gso_dmawnz, 0, false, 0, 0, 0, 0, 0, 0, 0, 0},
      {"empty slot: blank but tagged", gso_dmawnz, empty, false, empty, 0, 0, 0, 0, 0, 0,
       static_cast<i16>(0x8002)},
      {"gso_dmacnz takes a header", gso_dmacnz, bank->header(f), true, 0x77, 0xABCDEF, 40, 60, -7,
       55, 0x21, static_cast<i16>(0x8008)},
      {"gbo_dmawnz sets no shape", gbo_dmawnz, f, false, 0, 0xABCDEF, 40, 60, -7, 55, 0x21,
       static_cast<i16>(0x8002)},
      {"get_multi_obj shows the frame", get_multi_obj, f, false, f, 0xABCDEF, 40, 60, -7, 55, 0x21,
       0},
  };
  for (const auto& c : cases) {
    rA5 = c.a5;
    // gso_dmacnz is given a header, which does not say which frame it belongs to, so it takes the
    // shape from rB0; hence 0x77 in its row. For the other makers the value is just a sentinel.
    rB0 = 0x77;
    // A nonzero rA7 asks for the header's palette; with 0 here the rows that expect 0x21 from
    // get_multi_obj would get 0.
    rA7 = 1;
    rA1 = 0x1111;
    c.maker();
    ASSERT_NE(rA8, 0u) << c.what;
    // rZ is 0 on success and 1 when the pool is empty, matching a nonzero or zero rA8.
    EXPECT_EQ(rZ, 0u) << c.what;
    // The unary plus on the fields yields a plain integer value, so the checks compare and print a
    // number rather than the field itself.
    const DispObj& o = obj(rA8);
    EXPECT_EQ(+o.oshape, c.shape) << c.what;
    EXPECT_EQ(+o.osag, c.image) << c.what;
    EXPECT_EQ(+o.osizex, c.w) << c.what;
    EXPECT_EQ(+o.osizey, c.h) << c.what;
    EXPECT_EQ(+o.oanioffx, c.xoff) << c.what;
    EXPECT_EQ(+o.oanioffy, c.yoff) << c.what;
    EXPECT_EQ(+o.opal, c.pal) << c.what;
    EXPECT_EQ(+o.oflags, c.flags) << c.what;
    EXPECT_EQ(+o.ozval, 0) << c.what;
    EXPECT_EQ(+o.oscale, kUnscaled) << c.what;
    EXPECT_EQ(rA5, c.a5) << c.what;
    EXPECT_EQ(rB0, 0x77u) << c.what;
    EXPECT_EQ(rA7, 1u) << c.what;
    EXPECT_EQ(rA1, 0x1111u) << c.what;
    EXPECT_TRUE(list(objlst.addr()).empty()) << "makers do not insert";
  }
}

TEST_F(Utilities, PaletteOnlyWhenAskedAndOnlyFromARealHeader) {
  u32 f = bank->frame(1, 1, 1, 0, 0, 0x44);
  struct Case {
    u32 a7;
    u32 a5;
    i16 pal;
  };
  // The same header gives 0x44 with rA7 set and 0 without it. The last row asks for a palette but
  // passes 100, which is not a header address, and must also end with 0.
  const Case cases[] = {{1, bank->header(f), 0x44}, {0, bank->header(f), 0}, {1, 100, 0}};
  for (const auto& c : cases) {
    rA7 = c.a7;
    rA5 = c.a5;
    object_setup();
    EXPECT_EQ(+obj(rA8).opal, c.pal) << c.a5;
    // The new object comes back in both rA0 and rA8.
    EXPECT_EQ(rA0, rA8);
  }
  rA5 = f;
  rA7 = 0;
  get_multi_obj();
  EXPECT_EQ(+obj(rA8).opal, 0);
}

// The same fighter on both sides: both show the art of one bank, whose frame headers carry no
// palette word, player 1 in palette 0x21 and player 2 in 0x42. A picture made from that art, or
// given a new frame of it, wears the palette of the fighter it is made for: the acting fighter's,
// or, in a helper's process (a projectile, its trail, an effect), the fighter or picture of his
// that the process holds in rA8.
TEST_F(Utilities, AHelpersPictureOfArtBothFightersShowWearsItsOwnFightersPalette) {
  constexpr u32 kBank = 10;  // Dorin Vey's
  ArtBank art(false, kBank);
  const u32 stance = art.frame(kBank << 24 | 0x100, 40, 80, 0, 0);
  const u32 hat = art.frame(kBank << 24 | 0x200, 16, 16, 0, 0);
  const u32 proc1 = start(1, a_idler), proc2 = start(2, a_idler), helper = start(0x800, a_idler);
  // Builds a picture by hand, with the image taken from the first long of the frame's header. osag
  // has to be filled in because it decides whether a fighter counts as showing the bank's art, as
  // the last step of this test relies on.
  auto shown = [&](u32 frame, i16 pal, i16 id) {
    const u32 o = obj_take();
    obj(o).oshape = frame;
    obj(o).osag = rd32(art.header(frame));
    obj(o).opal = pal;
    obj(o).oid = id;
    return o;
  };
  const u32 one = shown(stance, 0x21, 1), two = shown(stance, 0x42, 2);
  const u32 hat1 = shown(hat, 0x21, 0x700), hat2 = shown(hat, 0x42, 0x800);
  const u32 other = obj_take();  // a picture of no fighter's art
  player(0).obj.set(one);
  player(1).obj.set(two);
  player(0).proc.set(proc1);
  player(1).proc.set(proc2);
  struct Case {
    const char* what;
    u32 process, held;
    bool new_frame;  // a new frame for the held picture rather than a new picture
    i16 pal;
  };
  // A fighter's own process outranks the held picture: proc2 holding player 1 still gives 0x42.
  // For the helper the held picture decides, not the process id: it runs with id 0x800, yet
  // holding hat1 gives 0x21. Holding a picture of neither fighter's art, it falls back to player
  // 1's 0x21.
  const Case cases[] = {
      {"player 1's process makes a picture", proc1, one, false, 0x21},
      {"player 2's process makes a picture", proc2, two, false, 0x42},
      {"player 2's process, holding player 1", proc2, one, false, 0x42},
      {"player 1's hat makes its trail", helper, hat1, false, 0x21},
      {"player 2's hat makes its trail", helper, hat2, false, 0x42},
      {"an effect of player 2's makes a picture", helper, two, false, 0x42},
      {"a helper holding no picture of the art", helper, other, false, 0x21},
      {"player 2's hat takes a new frame", helper, hat2, true, 0x42},
  };
  for (const Case& c : cases) {
    rA13 = c.process;
    // rA8 is the held picture on entry and the new object on return from gso_dmawnz_np, so it has
    // to be reloaded for each row.
    rA8 = c.held;
    i16 pal = 0;
    if (c.new_frame) {
      // This path makes no object: it asks which palette the held picture should wear with the new
      // frame's header and gets the answer as a return value.
      pal = frame_palette_on_a8(art.header(hat));
    } else {
      rA5 = hat;
      gso_dmawnz_np();
      ASSERT_NE(rA8, 0u) << c.what;
      pal = obj(rA8).opal;
    }
    EXPECT_EQ(pal, c.pal) << c.what;
  }
  // With only player 2 showing the art, every picture of it wears his palette.
  obj(one).osag = 0;
  // Player 1 is both the acting fighter and the held picture here, but with his image cleared he
  // no longer shows the art, so the answer moves to player 2's 0x42.
  rA13 = proc1;
  rA8 = one;
  rA5 = hat;
  gso_dmawnz_np();
  EXPECT_EQ(+obj(rA8).opal, 0x42);
}

TEST_F(Utilities, SolidObjectsAndPlacedMakers) {
  rA0 = 0x7C00;
  // The size is packed with the height in the high half and the width in the low half: 30 and 200
  // become osizey 30 and osizex 200.
  rA3 = (30u << 16) | 200u;
  make_solid_object();
  const DispObj& s = obj(rA8);
  EXPECT_EQ(+s.osag, 0xA5A5A5A5u);
  EXPECT_EQ(+s.oconst, 0x7C00);
  EXPECT_EQ(+s.osizex, 200);
  EXPECT_EQ(+s.osizey, 30);
  EXPECT_EQ(+s.opal, 0);

  u32 f = bank->numbered(3);
  rA5 = f;
  // The position is packed as y in the high half and x in the low half. Here -12 is 0xFFF4 and 300
  // is 0x012C, giving 0xFFF4012C.
  rA4 = (static_cast<u32>(static_cast<u16>(-12)) << 16) | 300u;
  gso_dmawnz_ns_coor();
  EXPECT_EQ(obj_x(obj(rA8)), 300);
  EXPECT_EQ(obj_y(obj(rA8)), -12);
  EXPECT_EQ(+obj(rA8).oflags2, kNoScroll);
  // rA4 and rA5 are not reloaded, so this also shows that the previous maker left both unchanged.
  gso_dmawnz_coor();
  EXPECT_EQ(+obj(rA8).oflags2, 0u);
  EXPECT_EQ(obj_x(obj(rA8)), 300);
  // rA4 still holds the packed position, but this maker ignores it and the object stays at x 0.
  gso_dmawnz_ns();
  EXPECT_EQ(+obj(rA8).oflags2, kNoScroll);
  EXPECT_EQ(obj_x(obj(rA8)), 0);
}

TEST_F(Utilities, FullPoolMakersFailSoftlyOrReportWhereTheRecordIsRequired) {
  u32 f = bank->numbered(1);
  fill_pool();
  // gmo_proc starts a process as well as an object. The count taken here shows that with no object
  // it starts no process either.
  u32 procs = static_cast<u32>(active_list().size());
  struct Soft {
    const char* what;
    void (*maker)();
  };
  const Soft soft[] = {{"gso_dmawnz", gso_dmawnz},
                       {"gso_dmawnz_ns", gso_dmawnz_ns},
                       {"gso_dmawnz_coor", gso_dmawnz_coor},
                       {"gso_dmawnz_ns_coor", gso_dmawnz_ns_coor},
                       {"gso_dmacnz", gso_dmacnz},
                       {"get_single_obj", get_single_obj},
                       {"make_solid_object", make_solid_object},
                       {"get_multi_obj", get_multi_obj},
                       {"gmo_proc", gmo_proc}};
  // gmo_proc reads its first frame through the script pointer in rA9, while the other makers take
  // their input from rA5. Both are loaded on each pass so one loop serves the whole table.
  u32 script = mem.reserve("script", 8);
  wr32(script, f);
  for (const auto& c : soft) {
    rA5 = f;
    rA9 = script;
    // rA8 and rZ start at the opposite of the failure result, so a maker that returned without
    // setting them would be caught.
    rA8 = 0x12345678;
    rZ = 0;
    c.maker();
    EXPECT_EQ(rA8, 0u) << c.what;
    EXPECT_EQ(rZ, 1u) << c.what;
  }
  EXPECT_EQ(active_list().size(), procs) << "no keeper without its object";
  // From here the callers cannot go on without an object, so the routines stop the machine with a
  // numbered lock-up instead of returning 0. obj_required applies the same rule to an rA8 that is
  // already 0, with the same number as object_setup.
  rA5 = bank->header(f);
  EXPECT_EQ(fatal_message([] { object_setup(); }), "VZ LOCK - 6");
  rA5 = f;
  EXPECT_EQ(fatal_message([] { gbo_dmawnz(); }), "VZ LOCK - 5");
  rA8 = 0;
  EXPECT_EQ(fatal_message([] { obj_required(); }), "VZ LOCK - 6");
}

TEST_F(Utilities, MultipartObjectsHaveAKeeperThatKmoProcKills) {
  u32 f = bank->numbered(2, 0x12);
  u32 script = mem.reserve("script", 8);
  wr32(script, f);
  rA13 = active.addr();
  rA8 = 0xCAFE;  // the caller's object: the keeper is started as from the caller
  rA9 = script;
  rA5 = 0x55;
  gmo_proc();
  // gmo_proc returns two results, the object in rA8 and its keeper process in rA0.
  u32 o = rA8, keeper = rA0;
  ASSERT_NE(o, 0u);
  ASSERT_NE(keeper, 0u);
  EXPECT_EQ(rA9, script) << "the script pointer stays at the first frame";
  EXPECT_EQ(rA5, 0x55u);
  EXPECT_EQ(+obj(o).oshape, f);
  EXPECT_EQ(+obj(o).opal, 0x12);
  EXPECT_EQ(+obj(o).ograv, 0) << "the caller records the keeper where it wants it";
  EXPECT_EQ(+proc(keeper).procid, 0x109);
  EXPECT_EQ(+proc(keeper).ptime, 4096);
  EXPECT_TRUE(test::waits_at(keeper, a_multi_dummy_wake)) << test::wake_name(keeper);
  EXPECT_EQ(+proc(keeper).pa8, 0xCAFEu);
  // It sleeps 4096 ticks at a time, always at the same place.
  proc(keeper).ptime = 1;
  // Cutting ptime to 1 lets a single pass wake the keeper instead of 4096 of them.
  dispatch_checked();
  EXPECT_EQ(+proc(keeper).ptime, 4096);
  EXPECT_TRUE(test::waits_at(keeper, a_multi_dummy_wake)) << test::wake_name(keeper);

  // kmo_proc finds the keeper through the object's ograv, so the link has to be stored by the
  // caller before the pair can be removed together.
  obj(o).ograv = static_cast<i32>(keeper);
  obj_insert(objlst.addr(), o);
  rA13 = active.addr();
  rA2 = o;
  kmo_proc();
  EXPECT_TRUE(active_list().empty());
  EXPECT_TRUE(list(objlst.addr()).empty());
  // The freed object is at the head of the free list, so the next obj_take should be expected to
  // reuse this address.
  EXPECT_EQ(ofree.get(), o);
}

TEST_F(Utilities, KmoProcLeavesAloneWhatIsNotASleepingKeeper) {
  u32 other = start(0x109, a_idler);  // right id, but not sleeping as a keeper
  struct Case {
    const char* what;
    // ograv holds either a real gravity or a process address, with nothing in the field to tell
    // them apart. kmo_proc therefore has to check that the value is a process sleeping as a keeper
    // before killing it; the object itself is removed in every row.
    i32 grav;
  };
  const Case cases[] = {
      {"a gravity", 0x8000},
      {"a process busy elsewhere", static_cast<i32>(other)},
      {"nothing", 0},
  };
  for (const auto& c : cases) {
    u32 o = make(0, objlst.addr());
    obj(o).ograv = c.grav;
    rA2 = o;
    kmo_proc();
    EXPECT_TRUE(list(objlst.addr()).empty()) << c.what;
    EXPECT_EQ(active_list().size(), 1u) << c.what;
  }
  rA2 = 0;
  kmo_proc();  // never through a null object
}

TEST_F(Utilities, FlagSetters) {
  struct Case {
    const char* what;
    void (*setter)();
    // Starting values with other bits set show that a setter changes just its own bit: 0x1 becomes
    // 0x9 under set_noflip, and 0xFFFF becomes 0xFFFE under clear_noscroll. set_inviso is the
    // exception, turning 0x10 into 0x20 by dropping the shadow as well.
    u32 before;
    u32 after;
  };
  const Case cases[] = {
      {"set_noscroll", set_noscroll, 0, 0x1},
      {"clear_noscroll", clear_noscroll, 0xFFFF, 0xFFFE},
      {"set_no_block", set_no_block, 0, 0x4},
      {"set_noflip", set_noflip, 0x1, 0x9},
      {"clear_noflip", clear_noflip, 0x8, 0},
      {"set_shadow_bit", set_shadow_bit, 0, 0x10},
      {"clear_shadow_bit", clear_shadow_bit, 0x11, 0x1},
      {"set_inviso clears the shadow", set_inviso, 0x10, 0x20},
      {"clear_inviso does not restore it", clear_inviso, 0x20, 0},
      {"set_ignore_y", set_ignore_y, 0, 0x80},
      {"clear_ignore_y", clear_ignore_y, 0x81, 0x1},
      {"set_nocol", set_nocol, 0, 0x100},
      {"clear_nocol", clear_nocol, 0x100, 0},
      {"set_bank_bit", set_bank_bit, 0, 0x200},
      {"clear_bank_bit", clear_bank_bit, 0x200, 0},
      {"set_noedge", set_noedge, 0, 0x400},
      {"clear_noedge", clear_noedge, 0x400, 0},
      {"set_half_damage", set_half_damage, 0, 0x800},
      {"set_quarter_damage", set_quarter_damage, 0, 0x1000},
  };
  u32 o = make(0);
  for (const auto& c : cases) {
    obj(o).oflags2 = c.before;
    rA8 = o;
    c.setter();
    EXPECT_EQ(+obj(o).oflags2, c.after) << c.what;
    EXPECT_EQ(rA8, o) << c.what;
    rA8 = 0;
    c.setter();  // never through a null object
  }
  rA8 = o;
  // set_screen_rel works on oflags, not oflags2: 0x12 with bit 0x40 added is 0x52.
  obj(o).oflags = 0x12;
  set_screen_rel();
  EXPECT_EQ(+obj(o).oflags, 0x52);
}

TEST_F(Utilities, SettersOnOtherObjects) {
  u32 me = make(1), him = make(2), slave = make(3);
  p1_obj.set(me);
  p2_obj.set(him);
  no_edge_both_players();
  EXPECT_EQ(+obj(me).oflags2 & kNoEdge, kNoEdge);
  EXPECT_EQ(+obj(him).oflags2 & kNoEdge, kNoEdge);
  obj(him).oflags2 = 0;
  // Outside a process (frame loop), process-based setters do nothing.
  rA13 = active.addr();
  set_his_noedge();
  slave_inviso();
  EXPECT_EQ(+obj(him).oflags2, 0u);
  u32 p = start(1, a_idler);
  // The process-based setters reach their targets through these fields of the acting fighter, so
  // both are filled in before rA13 is switched to p.
  fighter(p).popp_obj = him;
  fighter(p).pslave = slave;
  rA13 = p;
  set_his_noedge();
  EXPECT_EQ(+obj(him).oflags2, kNoEdge);
  // The shadow bit is set first to show that slave_inviso drops it, as set_inviso does, and that
  // slave_viso does not bring it back.
  obj(slave).oflags2 = kShadow;
  slave_inviso();
  EXPECT_EQ(+obj(slave).oflags2, kInviso);
  slave_viso();
  EXPECT_EQ(+obj(slave).oflags2, 0u);
  u32 a = make(5, baklst3.addr()), b = make(6, baklst3.addr());
  rA0 = baklst3.addr();
  olist_noscroll();
  // The flags are combined with a bitwise and, so the check fails if either object was missed.
  EXPECT_EQ(+obj(a).oflags2 & +obj(b).oflags2 & kNoScroll, kNoScroll);
}

TEST_F(Utilities, Placement) {
  u32 o = make(0);
  rA8 = o;
  // Positions are fixed point, with whole pixels in the high half and the fraction in the low
  // half. set_xy_coordinates replaces just the high half, so the fractions ABCD and 0001 survive.
  obj(o).oxval = 0x1234ABCD;
  obj(o).oyval = 0x00050001;
  rA4 = 0xFFF60020;  // y -10, x 32
  set_xy_coordinates();
  EXPECT_EQ(+obj(o).oxval, 0x0020ABCD);
  EXPECT_EQ(+obj(o).oyval, static_cast<i32>(0xFFF60001));

  struct Centre {
    i16 width;
    u32 a0;
    i32 x;
  };
  // The left edge is rA0 minus half the width, rounded down: widths 40 and 41 both give 100 - 20 =
  // 80. Width 0 leaves x at rA0, and 300 about 0 gives -150.
  const Centre centres[] = {{40, 100, 80}, {41, 100, 80}, {0, 7, 7}, {300, 0, -150}};
  for (const auto& c : centres) {
    obj(o).osizex = c.width;
    rA0 = c.a0;
    center_about_x();
    EXPECT_EQ(obj_x(obj(o)), c.x) << c.width;
  }
  // center_obj_x supplies the centre itself and leaves it in rA0: 159 - 21 / 2 = 159 - 10 = 149.
  obj(o).osizex = 21;
  center_obj_x();
  EXPECT_EQ(rA0, 159u);
  EXPECT_EQ(obj_x(obj(o)), 149);

  worldtlx.set(0x00648000);  // 100.5
  worldtly.set(0xFFFE0000);  // -2
  obj(o).oxval = 10 << 16;
  obj(o).oyval = 20 << 16;
  rA5 = o;
  // Adds the world origin to a screen position: 10 + 100.5 reads as 110 in whole pixels, and 20 -
  // 2 is 18. get_screen_coordinates gives the screen position in rA0 and rA1 without moving the
  // object, and screen_a5 then moves it back. rA5 and rA8 both name o throughout.
  world_a5();
  EXPECT_EQ(obj_x(obj(o)), 110);
  EXPECT_EQ(obj_y(obj(o)), 18);
  get_screen_coordinates();
  EXPECT_EQ(rA0, 10u);
  EXPECT_EQ(rA1, 20u);
  screen_a5();
  EXPECT_EQ(obj_x(obj(o)), 10);
  EXPECT_EQ(obj_y(obj(o)), 20);

  rA0 = 0x00C80000;
  set_all_worldtlx();
  // The bound is inclusive, so kPlanes + 1 cells must receive the value.
  for (u32 n = 0; n <= kPlanes; ++n) EXPECT_EQ(rd32(worldtlx_addr(n)), 0x00C80000u) << n;

  struct Depth {
    void (*fn)();
    bool a5;
    i32 z;
  };
  const Depth depths[] = {{a8_front_plus_1, false, 81},
                          {a8_back_minus_1, false, 78},
                          {a5_front_plus_1, true, 81},
                          {a5_back_minus_1, true, 78}};
  for (const auto& d : depths) {
    u32 t = make(0);
    // The register the routine should ignore points at o, so one that used the wrong register
    // would leave t without the expected depth.
    rA8 = d.a5 ? o : t;
    rA5 = d.a5 ? t : o;
    d.fn();
    EXPECT_EQ(+obj(t).ozval, d.z);
  }
  u32 p = start(1, a_idler);
  u32 slave = make(0);
  obj(slave).ozval = 0x00070051;
  fighter(p).pslave = slave;
  rA13 = p;
  slave_in_front();
  // The high half of the depth becomes 0x64, which is 100, while the low half 0x51 is kept.
  EXPECT_EQ(+obj(slave).ozval, 0x00640051);
}

TEST_F(Utilities, KillOcpRemovesAFamilyFromTheThreeObjectLists) {
  std::vector<u32> kept;
  for (u32 head : {objlst.addr(), objlst2.addr(), objlst3.addr(), baklst1.addr()}) {
    for (i16 id : {0x2FF, 0x300, 0x3FF, 0x400}) {
      u32 o = make(id, head);
      // Mirrors the rule under test: an object goes when its id masked with rA1 equals rA0. 0x3FF
      // & 0xFF00 is 0x300 and matches; 0x2FF gives 0x200 and 0x400 stays 0x400. Objects in baklst1
      // survive whatever their id.
      if (!(id >= 0x300 && id <= 0x3FF && head != baklst1.addr())) kept.push_back(o);
    }
  }
  rA0 = 0x300;
  rA1 = 0xFF00;
  rA2 = 2, rA5 = 5;
  kill_ocp();
  std::vector<u32> left;
  for (u32 head : {objlst.addr(), objlst2.addr(), objlst3.addr(), baklst1.addr()})
    for (u32 o : list(head)) left.push_back(o);
  // Both vectors are sorted because only membership is compared; the order within the lists is not
  // part of this check.
  std::sort(left.begin(), left.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(left, kept);
  EXPECT_EQ(rA0, 0x300u);
  EXPECT_EQ(rA2 + rA5, 7u);
  // objlst still holds ids 0x2FF and 0x400 at this point, so removing 0x400 leaves one. baklst1
  // keeps its four, including its own 0x400.
  rA0 = 0x400;
  dallobj();
  EXPECT_EQ(list(objlst.addr()).size(), 1u);
  EXPECT_EQ(list(baklst1.addr()).size(), 4u);
}

TEST_F(Utilities, WholeListOperations) {
  // b is inserted later at the same depth and lands in front of a, which is why the expected lists
  // begin b, a.
  u32 a = make(1, objlst.addr()), b = make(2, objlst.addr());
  u32 c = make(3, objlst3.addr());
  struct Case {
    u32 from, to;
    std::vector<u32> main, third;
  };
  // Each row starts from the lists the previous one left. The first move empties objlst3, which is
  // what makes it the empty source in the third row and the empty target in the last.
  const Case cases[] = {
      {objlst3.addr(), objlst.addr(), {b, a, c}, {}},  // appended, not merged
      {objlst.addr(), objlst.addr(), {b, a, c}, {}},   // to itself: nothing
      {objlst3.addr(), objlst.addr(), {b, a, c}, {}},  // empty source: nothing
      {objlst.addr(), objlst3.addr(), {}, {b, a, c}},  // onto an empty list
  };
  for (const auto& k : cases) {
    rA0 = k.from;
    rA1 = k.to;
    rA2 = 2, rA14 = 14;
    move_object_list();
    EXPECT_EQ(list(objlst.addr()), k.main);
    EXPECT_EQ(list(objlst3.addr()), k.third);
    EXPECT_EQ(rA2 + rA14, 16u);
  }
  // The last row left all three objects in objlst3. rA1 is the id to look for and rA2 its
  // replacement, so c changes from 3 to 0x33 and a keeps 1.
  rA0 = objlst3.addr();
  rA1 = 3;
  rA2 = 0x33;
  change_oid_list();
  EXPECT_EQ(+obj(c).oid, 0x33);
  EXPECT_EQ(+obj(a).oid, 1);
  u32 free_before = free_objects();
  rA2 = objlst3.addr();
  delolist();
  EXPECT_EQ(objlst3.get(), 0u);
  // All three objects return to the pool, and the list head reads 0.
  EXPECT_EQ(free_objects(), free_before + 3);
}

TEST_F(Utilities, CopyObjKeepsTheLinkAndDropsTheGravity) {
  u32 src = make(7), dst = make(8);
  // Each byte holds its own offset, so a byte copied to the wrong place shows up. The comparison
  // below starts at 8 because the link is kept from the target and ograv is zeroed rather than
  // copied.
  for (u32 i = 4; i < kObjSize; ++i) wr8(src + i, i);
  obj(dst).olink = 0xAAAA;
  rA8 = src;
  rA0 = dst;
  copy_obj();
  EXPECT_EQ(+obj(dst).olink, 0xAAAAu);
  EXPECT_EQ(+obj(dst).ograv, 0);
  for (u32 i = 8; i < kObjSize; ++i) EXPECT_EQ(rd8(dst + i), i) << i;
}

TEST_F(Utilities, ColorOidPaintsOnlyTheSecondList) {
  u32 t1 = make(0x801, objlst2.addr()), t2 = make(0x801, objlst2.addr());
  u32 other = make(0x800, objlst2.addr()), in_main = make(0x801, objlst.addr());
  // rA1 is the id to match and rA5 the palette to give. The object with the same id in objlst must
  // stay unpainted.
  rA1 = 0x801;
  rA5 = 0x26;
  color_oid();
  EXPECT_EQ(+obj(t1).opal, 0x26);
  EXPECT_EQ(+obj(t2).opal, 0x26);
  EXPECT_EQ(+obj(other).opal, 0);
  EXPECT_EQ(+obj(in_main).opal, 0);
}

TEST_F(Utilities, DeleteSlave) {
  u32 p = start(1, a_idler);
  // This process has the keeper's id but sleeps in idler. delete_slave kills it all the same,
  // whereas kmo_proc leaves such a process alone.
  u32 keeper = start(0x109, a_idler);
  struct Case {
    const char* what;
    void (*fn)();
    bool with_keeper;
    bool keeper_killed;
  };
  const Case cases[] = {
      {"delete_slave kills the owner", delete_slave, true, true},
      {"delete_slave_no_proc keeps it", delete_slave_no_proc, true, false},
      {"a gravity in the owner cell", delete_slave, false, false},
  };
  for (const auto& c : cases) {
    // The first row kills the keeper, so it is started again for the next one. The last row needs
    // it alive too, to show that a plain gravity value does not lead to a kill.
    if (!is_active_process(keeper)) keeper = start(0x109, a_idler);
    u32 s = make(0, objlst.addr());
    obj(s).ograv = c.with_keeper ? static_cast<i32>(keeper) : 0x6000;
    fighter(p).pslave = s;
    rA13 = p;
    rA0 = 0x1234;
    c.fn();
    EXPECT_EQ(+fighter(p).pslave, 0u) << c.what;
    EXPECT_TRUE(list(objlst.addr()).empty()) << c.what;
    EXPECT_EQ(is_active_process(keeper), c.with_keeper ? !c.keeper_killed : true) << c.what;
    EXPECT_EQ(rA0, 0x1234u) << c.what;
  }
  rA13 = p;
  delete_slave();  // no slave: nothing
}

TEST_F(Utilities, QObjsActive) {
  struct Case {
    const char* what;
    std::vector<std::pair<i16, u32>> others;
    u32 c;
  };
  // The answer is 1 when a visible projectile or ghost of the same player is met before another
  // object with the caller's own id. Ids 0x700, 0x7FF and 0x106 count for player 1, and 0x800 does
  // not.
  const Case cases[] = {
      {"nothing else", {}, 0},
      {"a projectile of player 1", {{0x700, 0}}, 1},
      {"a ghost of player 1", {{0x106, 0}}, 1},
      {"player 2's projectile", {{0x800, 0}}, 0},
      {"invisible projectile", {{0x700, kInviso}}, 0},
      {"own id first ends the walk", {{1, 0}, {0x700, 0}}, 0},
      {"projectile before own id", {{0x7FF, 0}, {1, 0}}, 1},
  };
  for (const auto& c : cases) {
    oinit();
    u32 me = make(1);
    // The list is kept in depth order, so -5 puts the caller's object at the front. Its own id
    // does not end the walk there; a second object with id 1 does.
    obj(me).ozval = -5;
    obj_insert(objlst.addr(), me);
    i32 z = 0;
    for (auto [id, f2] : c.others) {
      u32 o = make(id);
      obj(o).oflags2 = f2;
      // Rising depths from 0 keep the others in the order the row lists them, which the two rows
      // about the walk's end depend on.
      obj(o).ozval = z++;
      obj_insert(objlst.addr(), o);
    }
    rA8 = me;
    rA0 = 10, rA1 = 11, rA2 = 12;
    // The carry starts at 7, so both answers, 0 and 1, have to be written by the routine.
    rC = 7;
    q_objs_active();
    EXPECT_EQ(rC, c.c) << c.what;
    EXPECT_EQ(rA0 + rA1 + rA2, 33u);
  }
}

TEST_F(Utilities, TablesOfCellsAndRam) {
  u32 area = mem.reserve("area", 64);
  for (u32 i = 0; i < 64; i += 4) wr32(area + i, 0xFFFFFFFF);
  u32 tbl = mem.reserve("tbl", 16);
  wr32(tbl, area);
  wr32(tbl + 4, area + 8);
  // The table is a run of addresses closed by a 0 entry.
  wr32(tbl + 8, 0);
  rA1 = tbl;
  zero_table_o_words();
  // Memory is little-endian, so clearing the 16-bit word at an address zeroes the low half of the
  // long read back: 0xFFFFFFFF becomes 0xFFFF0000.
  EXPECT_EQ(rd32(area), 0xFFFF0000u);
  EXPECT_EQ(rd32(area + 8), 0xFFFF0000u);
  zero_table_o_longs();
  EXPECT_EQ(rd32(area), 0u);
  EXPECT_EQ(rd32(area + 4), 0xFFFFFFFFu);
  rA0 = area + 16;
  // The count is in 16-bit words: three words are six bytes, covering the long at area + 16 and
  // the low half of the one at area + 20.
  rA1 = 3;
  clear_ram();
  EXPECT_EQ(rd32(area + 16), 0u);
  EXPECT_EQ(rd32(area + 20), 0xFFFF0000u);
  // A count of 0 returns normally, while the count of 0x80000000 below ends in a lock-up.
  rA1 = 0;
  clear_ram();
  rA0 = area;
  rA1 = 0x80000000;
  EXPECT_EQ(fatal_message([] { clear_ram(); }), "SYSTEM LOCK UP - 14");
  bogus_dlist();
  EXPECT_EQ(dlists.get(), dlists_bogus.addr());
}

TEST_F(Utilities, RequiredSearches) {
  u32 o = make(0x127, objlst2.addr());
  rA0 = 0x127;
  // rA0 carries the id in and the found address out. These searches do not report a miss to the
  // caller; they lock up, with a different number for objects and for processes.
  rA1 = 0x55;
  exobj_er();
  EXPECT_EQ(rA0, o);
  EXPECT_EQ(rA1, 0x55u);
  rA0 = 0x128;
  EXPECT_EQ(fatal_message([] { exobj_er(); }), "VZ LOCK - 3");
  u32 p = start(0x26, a_idler);
  rA13 = active.addr();
  rA0 = 0x26;
  rA1 = 0x55;
  exprc_er();
  EXPECT_EQ(rA0, p);
  EXPECT_EQ(rA1, 0x55u);
  rA0 = 0x27;
  EXPECT_EQ(fatal_message([] { exprc_er(); }), "VZ LOCK - 4");
}

TEST_F(Utilities, ProcessesById) {
  u32 old = start(0x110, a_idler);
  start(0x111, a_idler);
  rA13 = active.addr();
  rA0 = 0x110;
  rA7 = a_elsewhere;
  create_and_kill();
  u32 fresh = rA0;
  EXPECT_NE(fresh, 0u);
  EXPECT_EQ(+proc(fresh).pwake, a_elsewhere);
  u32 n = 0;
  for (u32 p : active_list()) n += proc(p).procid == 0x110;
  EXPECT_EQ(n, 1u);
  // The new process may be given the record the old one freed, so finding old in the active list
  // proves nothing by itself. The check fails only if that record is separate from fresh and still
  // waits in idler.
  EXPECT_FALSE(is_active_process(old) && +proc(old).pwake == a_idler && old != fresh);

  struct Case {
    u32 id;
    u32 started;
  };
  // The rows build on each other: 0x111 is already running, 0x112 is not and gets started, and the
  // repeat then finds it running.
  const Case cases[] = {{0x111, 0}, {0x112, 1}, {0x112, 0}};
  for (const auto& c : cases) {
    rA13 = active.addr();
    rA0 = c.id;
    rA7 = a_idler;
    create_if_gone();
    EXPECT_EQ(rC, c.started) << std::hex << c.id;
  }
  rA0 = 0x112;
  exprc();
  // exprc leaves rZ at 0 when a process with the id exists and at 1 when none does.
  EXPECT_EQ(rZ, 0u);
  rA0 = 0x112;
  dallprc();
  rA0 = 0x112;
  exprc();
  EXPECT_EQ(rZ, 1u);
}

TEST_F(Utilities, CreateIfGoneWithAFullPoolReportsNothingStarted) {
  test::fill_process_pool(a_idler);
  rA13 = active.addr();
  rA0 = 0x113;
  rA7 = a_idler;
  create_if_gone();
  // A carry of 0 also means "already running", so the search that follows is needed to show that
  // no process was created.
  EXPECT_EQ(rC, 0u);
  rA0 = 0x113;
  exprc();
  EXPECT_EQ(rZ, 1u);
}

TEST_F(Utilities, FastxferRestartsASleepingProcessAtTheNextPass) {
  rA10 = 0;
  u32 p = start(3, a_idler);
  dispatch_checked();
  proc(p).ptime = 50;
  // Leaves a pending return on the process's stack. After fastxfer pa12 is back at p + kProcSize,
  // so the process starts afresh with nothing to return to.
  push_return(p, a_idler);
  rA0 = p;
  rA7 = a_elsewhere;
  rA2 = 2;
  fastxfer();
  EXPECT_EQ(rA0, p);
  EXPECT_EQ(rA2, 2u);
  EXPECT_EQ(+proc(p).pa12, p + kProcSize);
  dispatch_checked();
  EXPECT_EQ(+proc(p).pa10, 1u) << "ran at the new address";
}

TEST_F(Utilities, MurderSparesTheImmuneAndTheCaller) {
  u32 a = start(0x11, a_idler), b = start(0x109, a_idler), c = start(0x109, a_idler);
  u32 d = start(5, a_idler);
  rA0 = a;
  immune_a0();
  EXPECT_EQ(static_cast<u16>(+proc(a).procid), 0x8011);
  // Immunity is the top bit of the process id: 0x11 becomes 0x8011. A marked process no longer
  // matches a plain comparison with its old id.
  immune_mpp();
  EXPECT_EQ(static_cast<u16>(+proc(b).procid), 0x8109);
  EXPECT_EQ(static_cast<u16>(+proc(c).procid), 0x8109);
  rA2 = 0x109;
  unimmune_pid();  // finds those already marked
  EXPECT_EQ(+proc(b).procid, 0x109);
  immune_mpp();
  immune_mpp();  // marks only ids exactly 0x109: no double marking
  EXPECT_EQ(static_cast<u16>(+proc(b).procid), 0x8109);
  rA13 = d;  // murder from inside process d
  murder();
  // All four survive: a, b and c are marked and d is the caller. The list reads newest first.
  EXPECT_EQ(active_list(), (std::vector<u32>{d, c, b, a}));
  rA0 = c;
  unimmune_a0();
  rA13 = d;
  murder();
  EXPECT_EQ(active_list(), (std::vector<u32>{d, b, a}));
  unimmune_mpp();
  rA13 = active.addr();
  // Outside a process there is no caller to spare, so d goes this time. b has just lost its mark,
  // which leaves a as the sole survivor.
  murder_myoinit();
  EXPECT_EQ(active_list(), std::vector<u32>{a});
}

TEST_F(Utilities, KillfxRemovesEffectObjectsAndProcesses) {
  start(0x100, a_idler);
  u32 keep = start(0x101, a_idler);
  make(0x100, objlst.addr());
  make(0x100, objlst2.addr());
  u32 kept_obj = make(0x101, objlst.addr());
  rA13 = active.addr();
  rA0 = 0x77;
  killfx();
  EXPECT_EQ(active_list(), std::vector<u32>{keep});
  EXPECT_EQ(list(objlst.addr()), std::vector<u32>{kept_obj});
  EXPECT_TRUE(list(objlst2.addr()).empty());
  EXPECT_EQ(rA0, 0x77u);
}

VZ_ROUTINE(freezer) {
  VZ_BEGIN(freezer);
  VZ_JSRP(a_freeze_2_pages);
  // Reached after the called routine has returned, so a saved pa10 of 1 shows that control came
  // back.
  rA10 = 1;
  VZ_SLEEP(100);
  VZ_END;
}

TEST_F(Utilities, DisplaySwitchesAndFreeze) {
  display_off();
  EXPECT_EQ(displayon.get(), 0);
  display_on();
  EXPECT_EQ(displayon.get(), 1);
  show_scores();
  EXPECT_EQ(f_doscore.get(), 1);
  dont_show_scores();
  EXPECT_EQ(f_doscore.get(), 0);

  // The scroll cells start nonzero so that the zeros checked at the end must come from the freeze.
  scrollx3.set(5);
  scrolly.set(6);
  rA10 = 0;
  u32 p = start(1, a_freezer);
  struct Frame {
    i16 novel, erase, on;
  };
  // Each row is the state after one pass: auto erase stays on for two passes and off from the
  // third, and the display goes off on the fifth. f_novel holds at 1 throughout.
  const Frame frames[] = {{1, 1, 1}, {1, 1, 1}, {1, 0, 1}, {1, 0, 1}, {1, 0, 0}};
  for (const auto& f : frames) {
    dispatch_checked();
    EXPECT_EQ(f_novel.get(), f.novel);
    EXPECT_EQ(f_auto_erase.get(), f.erase);
    EXPECT_EQ(displayon.get(), f.on);
  }
  EXPECT_EQ(scrollx3.get(), 0);
  EXPECT_EQ(scrolly.get(), 0);
  EXPECT_EQ(+proc(p).pa10, 1u) << "returned to its caller";
}

TEST_F(Utilities, CollisionBoxMarkers) {
  victim_box_p1();
  EXPECT_TRUE(active_list().empty()) << "off by default";
  coll_boxes_on.set(1);
  // Words 0 and 2 are the box's x edges and words 1 and 3 its y edges. 10, 20, 30, 40 therefore
  // give the corners (10,20), (10,40), (30,20) and (30,40), with one process and one marker for
  // each.
  for (int i = 0; i < 4; ++i) p1_vlb.set(i, static_cast<i16>(10 * (i + 1)));  // 10 20 30 40
  rA13 = active.addr();
  rA8 = 0x88;
  victim_box_p1();
  EXPECT_EQ(rA8, 0x88u);
  ASSERT_EQ(active_list().size(), 4u);
  dispatch_checked();
  auto markers = list(objlst.addr());
  ASSERT_EQ(markers.size(), 4u);
  std::vector<std::pair<i32, i32>> at;
  std::vector<u32> shapes;
  for (u32 m : markers) {
    at.emplace_back(obj_x(obj(m)), obj_y(obj(m)));
    shapes.push_back(+obj(m).oshape);
    EXPECT_EQ(+obj(m).ozval, 81);
    EXPECT_EQ(+obj(m).oflags, 0);
  }
  // Sorted because the order of the markers in the list is not being tested. Positions and shapes
  // are sorted separately, so which shape stands at which corner is not checked.
  std::sort(at.begin(), at.end());
  std::sort(shapes.begin(), shapes.end());
  EXPECT_EQ(at, (std::vector<std::pair<i32, i32>>{{10, 20}, {10, 40}, {30, 20}, {30, 40}}));
  EXPECT_EQ(shapes, (std::vector<u32>{0xC0001518, 0xC0001524, 0xC0001530, 0xC000153C}));
  // Together with the pass above this makes 72; the next one is where the box expires.
  for (int i = 1; i < 72; ++i) dispatch_checked();
  dispatch_checked();  // the words are cleared and the markers hidden
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p1_vlb.get(i), 0);
  for (u32 m : markers) EXPECT_EQ(+obj(m).oflags2 & kInviso, kInviso);
  // A new box shows them again.
  for (int i = 0; i < 4; ++i) p1_vlb.set(i, static_cast<i16>(100 + i));
  // Two passes are allowed before the new box must be visible. The same marker objects are
  // checked, so they are hidden and shown again rather than created anew.
  dispatch_checked();
  dispatch_checked();
  for (u32 m : markers) EXPECT_EQ(+obj(m).oflags2 & kInviso, 0u);
}

}  // namespace
}  // namespace vz
