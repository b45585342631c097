/*
 * Runs the fade processes tick by tick and compares the colours they produce with the levels in
 * the fade tables. The fixture builds small palettes in game memory and binds them to slots of
 * fpalram; a test then starts a fade from registers or through a small calling process, and each
 * frame() dispatches one pass. Palette fades write scaled copies into their own process data,
 * while the sky and the colour factors are read back from globals. The calling processes and
 * frame() share the pass counter, which SetUp resets along with the recorded return.
 */
#include "game/kernel/fades.h"
#include "game/kernel/lockup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/machine/host.h"
#include "tests/game/fixtures/kernel_fixture.h"

namespace vz {
namespace {

// The frame each test caller came back from its fade call (test observation only).
i32 returned_at = -1;
// Goes up before each dispatch, so the first pass is number 1. While returned_at is still -1, the
// fade call has not come back.
i32 frame_now = 0;

VZ_ROUTINE(test_fadeout_caller) {
  VZ_BEGIN(test_fadeout_caller);
  VZ_JSRP(a_fadeout_jsrp);
  returned_at = frame_now;
  VZ_SUCIDE;
}

VZ_ROUTINE(test_white_caller) {
  VZ_BEGIN(test_white_caller);
  VZ_JSRP(a_fadein_white_jsrp);
  returned_at = frame_now;
  VZ_SUCIDE;
}

std::vector<i16> table(u32 addr) {
  std::vector<i16> out;
  // The end marker is kept in the result, so the number of levels is the size less one. The marker
  // is also the only thing that stops the read.
  for (u32 a = addr;; a += 2) {
    out.push_back(static_cast<i16>(rd16(a)));
    if (out.back() == kFadeEnd) return out;
  }
}

class Fades : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    returned_at = -1;
    frame_now = 0;
    declare_kind<FadeData>(kFadeId);
  }
  // A palette of the given colours in game memory.
  static u32 palette(const std::vector<u16>& colours) {
    // A count word comes first and the 16-bit colours follow, so n colours take 2 + 2n bytes and
    // colour i sits at offset 2 + 2i.
    u32 p = mem.reserve("palette", 2 + 2 * static_cast<u32>(colours.size()), 4);
    wr16(p, static_cast<u16>(colours.size()));
    for (u32 i = 0; i < colours.size(); ++i) wr16(p + 2 + 2 * i, colours[i]);
    return p;
  }
  static void use_slot(u32 slot, u32 pal) {
    // A slot has two entries: the even one holds the palette's address, and the first word of the
    // odd one is 0 while the slot is free. Slot 3 uses entries 6 and 7.
    fpalram.set(slot * 2, pal);
    wr16(fpalram.addr_of(slot * 2 + 1), 1);
  }
  static u32 fades_running() {
    u32 n = 0;
    // Sky and colour-factor processes run under the same id and are counted too, unlike in
    // fadeprocs(), which keeps only those with a palette in pa8.
    for (u32 p = active.get(); p; p = proc(p).plink) n += proc(p).procid == kFadeId;
    return n;
  }
  static std::vector<u32> fadeprocs() {
    std::vector<u32> out;
    for (u32 p = active.get(); p; p = proc(p).plink)
      if (proc(p).pwake != a_skydown && proc(p).procid == kFadeId && proc(p).pa8 != 0)
        out.push_back(p);
    return out;
  }
  static void frame() {
    ++frame_now;
    dispatch_checked();
  }
};

TEST_F(Fades, TheTables) {
  struct Case {
    const char* name;
    u32 addr;
    std::vector<i16> levels;
  };
  std::vector<i16> out, in, from_white;
  for (i16 l = 120; l >= 0; l -= 8) out.push_back(l);
  in = {0, 0};
  for (i16 l = 8; l <= 128; l += 8) in.push_back(l);
  // 692 down to 300 in steps of 8 makes 50 levels, and the closing 128 brings the table straight
  // to normal colours, 51 in all.
  for (i16 l = 692; l >= 300; l -= 8) from_white.push_back(l);
  from_white.push_back(128);
  const Case cases[] = {
      {"fadeout_tab", fadeout_tab.addr(), out},
      {"fade-in", fadein_tab.addr(), in},
      {"fast fade-out", fast_fadeout_tab.addr(), {120, 104, 88, 72, 56, 40, 24, 8, 0}},
      {"fast fade-in", fast_fadein_tab.addr(), {0, 8, 24, 40, 56, 72, 88, 104, 128}},
      {"black", black_tab.addr(), {0}},
      {"white", white_tab.addr(), {700}},
      {"from white", from_white_tab.addr(), from_white},
  };
  for (const Case& c : cases) {
    std::vector<i16> want = c.levels;
    // Added to the copy only, so the sizes checked after the loop count levels without the marker.
    want.push_back(kFadeEnd);
    EXPECT_EQ(table(c.addr), want) << c.name;
  }
  EXPECT_EQ(out.size(), 16u);
  EXPECT_EQ(in.size(), 18u);
  EXPECT_EQ(from_white.size(), 51u);
  EXPECT_EQ(all_palettes.get(0), 0u);
  EXPECT_EQ(all_palettes.addr(), sans_pemrypal.addr() + 4) << "sans_pemrypal shares the terminator";
}

TEST_F(Fades, ColourScaling) {
  struct Case {
    u16 colour;
    i32 level;
    u16 want;
  };
  // Each 5-bit field is multiplied by level / 128, rounded down and capped at 31, so level 128
  // changes nothing. At level 700 a field of 5 or less stays below the cap, while 6 gives 32.8 and
  // becomes 31.
  const Case cases[] = {
      {0x7FFF, 128, 0x7FFF}, {0x1234, 128, 0x1234}, {0x4210, 64, 0x2108},  // 16,16,16 -> 8,8,8
      {0x7FFF, 64, 0x3DEF},                                                // 31 -> 15
      {0x7FFF, 0, 0},        {0x18C6, 700, 0x7FFF},                        // 6,6,6 saturate
      {0x1800, 700, 0x7C00}, {0x0006, 700, 0x001F},                        // zero fields stay 0
      {0x0421, 700, 0x14A5},  // 1,1,1 -> 5 (below 6 does not saturate)
      {0x2108, 256, 0x4210},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fade_colour(c.colour, c.level), c.want)
        << std::hex << c.colour << " at " << std::dec << c.level;
}

TEST_F(Fades, SkyScaling) {
  struct Case {
    u16 colour;
    i32 factor;
    u16 want;
  };
  // The factor is a fraction of 0x10000, so 0x8000 halves each field: 31 gives 15.5 and becomes
  // 15.
  const Case cases[] = {{0x7FFF, 0x10000, 0x7FFF},
                        {0x7FFF, 0, 0},
                        {0x7FFF, 0x8000, 0x3DEF},
                        {0x0C63, 0xF000, 0x0842}};  // 3 * 0.9375 = 2.8 -> 2
  for (const Case& c : cases)
    EXPECT_EQ(sky_colour(c.colour, c.factor), c.want) << std::hex << c.factor;
}

// Each palette fade applies one level a tick and ends one tick after the last.
TEST_F(Fades, APaletteFadesAlongItsTableFrameByFrame) {
  u32 pal = palette({0x7FFF, 0x4210, 0x001F});
  use_slot(3, pal);
  use_slot(4, palette({0x7FFF}));
  wr16(fpalram.addr_of(4 * 2 + 1), 0);  // slot 4 is free
  // The test calls fadeout() outside any process, so rA13 is pointed at the head of the active
  // list instead of at a process.
  rA13 = active.addr();
  rA0 = all_palettes.addr();
  fadeout();
  std::vector<u32> procs = fadeprocs();
  ASSERT_EQ(procs.size(), 1u);
  EXPECT_EQ(proc(procs[0]).pa9, 3u);
  std::vector<i16> levels = table(fadeout_tab.addr());
  std::printf("frame  level  colour0 colour1 colour2\n");
  // Stops before the end marker, which is not a level.
  for (u32 f = 0; f + 1 < levels.size(); ++f) {
    frame();
    const FadeData& d = pdata<FadeData>(procs[0]);
    std::printf("%5u  %5d   %04X    %04X    %04X\n", f + 1, levels[f], d.colours[0], d.colours[1],
                d.colours[2]);
    EXPECT_EQ(d.colours[0], fade_colour(0x7FFF, levels[f])) << "frame " << f + 1;
    EXPECT_EQ(d.colours[1], fade_colour(0x4210, levels[f])) << "frame " << f + 1;
    EXPECT_EQ(d.colours[2], fade_colour(0x001F, levels[f])) << "frame " << f + 1;
  }
  EXPECT_EQ(pdata<FadeData>(procs[0]).colours[0], 0);
  frame();  // reads the end
  // The fade has 16 levels. The 17th pass reads the marker with the process still on the list, and
  // after the 18th it is gone.
  EXPECT_EQ(fades_running(), 1u);
  frame();
  EXPECT_EQ(fades_running(), 0u);
  EXPECT_EQ(rd16(pal + 2), 0x7FFF) << "the palette itself is left as loaded";
}

TEST_F(Fades, ExceptionListsAndTheProcessDataLimit) {
  std::vector<u16> big(300, 0x7FFF);
  u32 a = palette({0x7FFF}), b = palette(big);
  use_slot(0, a);
  use_slot(1, b);
  // The list passed in rA0 names palettes to leave alone. With a in it only b gets a fade; the
  // empty list used next adds one for each palette, three in all.
  sans_pemrypal.set(0, a);
  rA13 = active.addr();
  rA0 = sans_pemrypal.addr();
  fadeblak();
  std::vector<u32> procs = fadeprocs();
  ASSERT_EQ(procs.size(), 1u);
  EXPECT_EQ(proc(procs[0]).pa8, b);
  rA0 = all_palettes.addr();
  fadeblak();
  EXPECT_EQ(fadeprocs().size(), 3u);
  // The big palette: only what the process data holds is scaled; the bytes past it are not
  // touched.
  u32 past = procs[0] + kProcDataStart + sizeof(FadeData::colours);
  // Marks the rest of the process up to its end, so a write beyond the colours it can hold would
  // show as a changed byte.
  for (u32 i = 0; past + i < procs[0] + kProcSize; ++i) wr8(past + i, 0xA5);
  frame();
  EXPECT_EQ(pdata<FadeData>(procs[0]).colours[kFadeColours - 1], 0);
  for (u32 i = 0; past + i < procs[0] + kProcSize; ++i) EXPECT_EQ(rd8(past + i), 0xA5) << i;
}

// The colour factors follow fadeout_tab and the sky falls to exactly black in 16 ticks, while
// the caller of fadeout_jsrp with no wait goes on at once.
TEST_F(Fades, FadeoutJsrpWithNoWaitReturnsWhileTheFadeRuns) {
  irqskye.set(0x7FFF);
  start(0x55, a_test_fadeout_caller);
  // pa10 carries the wait for the fade call. Zeroing it before the first pass lets the caller
  // return in that same pass.
  for (u32 p = active.get(); p; p = proc(p).plink) proc(p).pa10 = 0;
  std::vector<i16> levels = table(fadeout_tab.addr());
  std::vector<std::string> seen;
  // The fade processes start in the caller's pass and take their first step there.
  for (u32 f = 0; f < 16; ++f) {
    frame();
    if (f == 0) {
      EXPECT_EQ(returned_at, 1);
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%u %04X", cSysRed.get(), irqskye.get());
    seen.push_back(buf);
    EXPECT_EQ(cSysRed.get(), static_cast<u8>(levels[f])) << f;
    EXPECT_EQ(cSysGreen.get(), cSysRed.get());
    EXPECT_EQ(cSysBlue.get(), cSysRed.get());
  }
  EXPECT_EQ(irqskye.get(), 0);
  EXPECT_EQ(seen.front(), "120 77BD");  // 31 * 15/16 = 29
  // The sky process is already gone after its 16 steps, which leaves the one for the colour
  // factors.
  EXPECT_EQ(fades_running(), 1u) << "the colour factors read their table's end next tick";
  frame();
  EXPECT_EQ(fades_running(), 0u);
}

TEST_F(Fades, SkyUpEndsOnTheStartColour) {
  struct Case {
    u32 step;
    u32 ticks;
  };
  // A full rise is 0x10000, so the number of ticks is 0x10000 / step: 0x1000 takes 16 and 0x400
  // takes 64.
  for (Case c : {Case{0x1000, 16}, Case{0x800, 32}, Case{0x400, 64}}) {
    pinit();
    irqskye.set(0);
    rA13 = active.addr();
    rA9 = c.step;
    rA10 = 0x5EF7;
    rA1 = kFadeId;
    rA7 = a_skyup;
    getprc();
    for (u32 t = 1; t < c.ticks; ++t) {
      dispatch_checked();
      // Rounding down keeps the earlier ticks short of the goal, whose fields are 23. One step of
      // 0x400 before the end, 23 * 63 / 64 gives 22.
      EXPECT_NE(irqskye.get(), 0x5EF7) << c.step << " tick " << t;
    }
    dispatch_checked();
    EXPECT_EQ(irqskye.get(), 0x5EF7) << c.step;
    EXPECT_EQ(fades_running(), 0u) << c.step;
  }
}

TEST_F(Fades, FadeInFromWhite) {
  u32 a = palette({0x0421}), b = palette({0x4210});
  use_slot(0, a);
  use_slot(1, b);
  sans_pemrypal.set(0, a);
  displayon.set(0);
  start(0x55, a_test_white_caller);
  std::vector<u16> sky;
  // One pass at full white and then 16 steps down: 31 * 15 / 16 gives 29 at index 1, 31 / 16 gives
  // 1 at index 15, and index 16 is black.
  for (u32 f = 0; f < 17; ++f) {
    frame();
    sky.push_back(irqskye.get());
    EXPECT_EQ(displayon.get(), 1);
  }
  // The caller runs in pass 1 and sleeps 3 ticks, so it is back in pass 4, long before the sky has
  // finished.
  EXPECT_EQ(returned_at, 4) << "sleeps 3 and returns";
  EXPECT_EQ(sky.front(), 0x7FFF);
  EXPECT_EQ(sky[1], 29u << 10 | 29u << 5 | 29u);
  EXPECT_EQ(sky[15], 1u << 10 | 1u << 5 | 1u);
  EXPECT_EQ(sky[16], 0);
}

}  // namespace
}  // namespace vz
