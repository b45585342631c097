#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "dov/dov.h"
#include "host/input/input.h"
#include "host/machine/code.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"
#include "host/render/vram.h"
#include "host/startup/pacing.h"
#include "host/startup/subsystems.h"
#include "platform/backend/clock.h"
#include "platform/win32/headless.h"
#include "platform/win32/user.h"
#include "tests/host/render/render_fixture.h"
#include "tools/datagen/font_file.h"

namespace vz::render::test {
namespace {

u32 ref(const tools::codec::Bank& b, size_t i, unsigned bank) {
  return tools::codec::image_ref(b, i, bank);
}

class Driver : public RenderTest {
 protected:
  // The frame pass reads the pads, presents and paces through the program's own input and
  // pacing, headless on the fake clock, with the pacing on time.
  void SetUp() override {
    RenderTest::SetUp();
    vz::platform::win32::headless::reset();
    vz::platform::win32::headless::set_echo(false);
    vz::input::reset_input();
    vz::shell::reset_pacing_state();
    vz::shell::reset_start_time();
    vz::shell::state().FrameTime = vz::platform::clock::now_ms();
  }
  void TearDown() override {
    vz::input::reset_input();
    vz::shell::reset_pacing_state();
    RenderTest::TearDown();
  }
  void sky(u16 colour) {
    set16(&GameCells::f_auto_erase, 1);
    set16(&GameCells::irqskye, i16(colour));
  }
  // A fighter-like object of bank 1 at screen position (x, y).
  u32 fighter(int x, int y) { return new_obj(ref(scene_art().rle, 0, 1), 100, 150, x, y); }
  u32 small(int x, int y, size_t image = 1) {
    int w = image == 1 ? 40 : 64, h = image == 1 ? 30 : 64;
    u32 o = new_obj(ref(scene_art().rle, image, 1), w, h, x, y);
    obj(o).oshape |= 0x10000;  // effect regions
    return o;
  }
  u32 box(int x, int y, int w, int h, u16 colour) {
    u32 o = new_obj(0xA5A5A5A5, w, h, x, y);
    obj(o).oconst = i16(colour);
    return o;
  }
  u32 marker(u32 cmd) { return cmd; }
  std::pair<u32, u32> command(u32 c) { return {kDlistMarker, c}; }

  // Runs `build` at both depths and compares with the goldens {15 bpp, 16 bpp}.
  template <typename F>
  void golden(const std::string& name, uint64_t g15, uint64_t g16, F build) {
    for (int depth : {15, 16}) {
      open_at(depth);
      build();
      expect_golden(name, depth == 15 ? g15 : g16);
    }
  }
};

TEST_F(Driver, GoldenFrames) {
  golden("empty_set", 0xc2e97d6b82316383, 0xf493b542c1d51b83, [&] {
    sky(0x2D6B);
    set({});
    frame();
  });
  golden("displayon_0", 0x175bc2066154383, 0xeb1eae8f85c30383, [&] {
    sky(0x1234);
    set({{plane({fighter(20, 20), box(200, 10, 50, 50, 0x7FFF)}), zero_x()}});
    displayon.set(0);
    frame();
  });
  golden("command_4", 0x57e65ae89b22c883, 0xf6fb8f225ae8ee83, [&] {
    sky(0);
    set16(&GameCells::f_only_t, 1);
    set({{plane({box(10, 10, 60, 40, 0x001F)}), zero_x()},
         command(4),
         {plane({box(100, 10, 60, 40, 0x03E0)}), zero_x()}});
    frame();
  });
  golden("offscreen_shadow", 0x3072c883ae93517a, 0x964c0f4662b06d03, [&] {
    sky(0x4210);
    u32 p1 = fighter(40, 200);
    obj(p1).oflags2 |= kShadow;
    u32 p2 = fighter(200, 60);
    obj(p2).oflags2 |= kShadow, obj(p2).oid = 2;
    set32(&GameCells::p1_obj, i32(p1)), set32(&GameCells::p2_obj, i32(p2));
    set16(&GameCells::f_shadows, 1);
    set16(&GameCells::ground_y, 400);  // player 1's shadow falls below the screen
    set16(&GameCells::p2_shadadj, -100);
    // The shadows go on top of the fighters here, and the last primitive (the box) is drawn.
    set({{plane({p1, p2}), zero_x()},
         command(1),
         {plane({box(150, 100, 20, 20, 0x7C00)}), zero_x()}});
    frame();
  });
  golden("blitters", 0xe56179645919fc56, 0xe204a228dd8886ee, [&] {
    sky(0x0842);
    u32 clipped_left = small(-10 + 0, 10);
    u32 clipped_right = small(315, 50);
    u32 flipped = small(60, 10);
    obj(flipped).oflags = kFlipX | kFlipY;
    u32 semi = small(100, 10);
    obj(semi).oflags = 0x80;
    u32 stretched = small(150, 10);
    obj(stretched).oscale = 0x00C00180, obj(stretched).oflags = kFlipX | 0x80;
    u32 text = new_obj(ref(scene_art().text, 0, 30), 32, 16, -1, 120);
    u32 text_flipped = new_obj(ref(scene_art().text, 0, 30), 32, 16, 80, 120);
    obj(text).oshape = obj(text_flipped).oshape = 77;
    obj(text_flipped).oflags = kFlipX;
    u32 res4 = new_obj(0x80000000u | 0x40000000u | 31u << 24 | 8u << 8 | 8u, 48, 32, 100, 120);
    obj(res4).opal = 3, obj(res4).oscale = 0x00800180;
    u32 res8 = new_obj(0x80000000u | 31u << 24 | 1u << 16 | 16u << 8 | 16u, 64, 40, 200, 150);
    obj(res8).oid = 0x5A5;
    set({{plane({clipped_left, clipped_right, flipped, semi, stretched, text, text_flipped, res4,
                 res8}),
          zero_x()}});
    frame();
  });
  golden("scale_half_brightness_64", 0x56e854f4f8f2fa40, 0x915aeb9d9d66214b, [&] {
    sky(0x318C);
    u32 half = small(10, 10, 2);
    obj(half).oscale = 0x01000080;
    u32 dim = small(100, 10, 2);
    obj(dim).obright = -64;
    set({{plane({half, dim}), zero_x()}});
    frame();
  });
  golden("semi_over_box", 0x733f2665d5d0599f, 0xca6e410621af6233, [&] {
    sky(0);
    u32 under = box(20, 20, 100, 100, 0x7FE0);
    u32 f = fighter(30, 30);
    obj(f).oflags = 0x80;
    set({{plane({under, f}), zero_x()}});
    frame();
  });
  for (auto [u, g15, g16] : {std::tuple{0, 0x573e9dd50ec3c749ull, 0x9db68c29a67bef21ull},
                             {5, 0x52de8969b781c849ull, 0x662c1af67960ced5ull},
                             {150, 0x39f373bbdfe0dd24ull, 0xba6ad88bfe413833ull},
                             {301, 0x8852407f5815d6eull, 0x2af6a79a6858cbbdull}}) {
    const int at_u = u;  // a structured binding can't be captured by every compiler
    golden("floor_u" + std::to_string(u), g15, g16, [&] {
      sky(0x2108);
      set16(&GameCells::f_game_paused, 1);
      floor_at(at_u);
      set({command(0)});
      frame();
    });
  }
  golden("skipped_frame_scrolls_the_floor", 0xfcde40ad314f7f13, 0x7042cbaa04d1207c, [&] {
    sky(0x2108);
    floor_at(100, 3 << 16);
    skew_dx.set(-(7 << 16));
    set({command(0)});
    vz::shell::reset_start_time();
    vz::shell::state().skip_cnt = 1;  // the pacing is a frame behind
    SpriteDriver(dc);                 // skipped: only the scroll moves
    ASSERT_EQ(vz::shell::state().skip_cnt, 0u);
    SpriteDriver(dc);
  });
  golden("floor_perspective", 0x4d7d5ff610cb79d, 0xb2e07d5ad09194ed, [&] {
    sky(0x2108);
    floor_at(100, 3 << 16);
    skew_dx.set(-(7 << 16));
    set({command(0), {plane({fighter(100, 90)}), zero_x()}});
    frame();
  });
}

TEST_F(Driver, OffScreenShadowLeavesItsSlotEmptyAndTheLastPrimitiveIsDrawn) {
  u32 p1 = fighter(40, 20);
  obj(p1).oflags2 |= kShadow;
  set32(&GameCells::p1_obj, i32(p1));
  set16(&GameCells::f_shadows, 1);
  set16(&GameCells::ground_y, 600);
  u32 last = box(300, 220, 10, 10, 0x7C00);
  set({command(1), {plane({p1, last}), zero_x()}});
  frame();
  EXPECT_EQ(SpriteCount, 2);
  EXPECT_EQ(PCDisplayList[1023].kind, Slot::kEmpty);  // the reserved shadow slot
  EXPECT_NE(at(305, 225), 0);                         // the box, produced last
}

TEST_F(Driver, DrawingLeavesGameMemoryAsItWas) {
  // Without the floor and command 3 (which move game cells on purpose) a frame writes nothing
  // the game owns: shadows, regions and caches are the host's.
  u32 p1 = fighter(40, 20);
  obj(p1).oflags2 |= kShadow;
  set32(&GameCells::p1_obj, i32(p1));
  set16(&GameCells::f_shadows, 1);
  set16(&GameCells::ground_y, 200);
  set({command(1), {plane({p1, small(200, 50), box(10, 10, 20, 20, 0x1F)}), zero_x()}, command(2)});
  std::vector<u8> before(mem.at(kMemBase, mem.mark() - kMemBase),
                         mem.at(kMemBase, 1) + (mem.mark() - kMemBase));
  frame();
  frame();
  EXPECT_EQ(SpriteCount, 4);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), mem.at(kMemBase, 1)));
}

TEST_F(Driver, SurplusPrimitivesAreDropped) {
  // Three planes, as a chain holds at most the object pool.
  std::vector<u32> boxes[3];
  for (int i = 0; i < 1100; ++i) boxes[i / 400].push_back(box(i % 320, i / 320 * 10, 1, 1, 0x7FFF));
  set({{plane(boxes[0]), zero_x()}, {plane(boxes[1]), zero_x()}, {plane(boxes[2]), zero_x()}});
  frame();
  EXPECT_EQ(SpriteCount, kDisplaySlots);
  EXPECT_NE(at(1023 % 320, 1023 / 320 * 10), 0);
  EXPECT_EQ(at(1024 % 320, 1024 / 320 * 10), 0);
}

// An object chain that loops (a game fault) is a lock-up naming it, not a hang.
TEST_F(Driver, ALoopedObjectChainIsALockUpNamingIt) {
  const u32 a = box(10, 10, 5, 5, 0x7FFF), b = box(20, 10, 5, 5, 0x7FFF);
  const u32 head = plane({a, b});
  obj(b).olink = a;
  set({{head, zero_x()}});
  const FatalHook previous = set_fatal_hook(&throwing_fatal_hook);
  EXPECT_THROW(frame(), FatalStop);
  set_fatal_hook(previous);
  EXPECT_NE(last_code_fault().find("display list: the object chain at"), std::string::npos)
      << last_code_fault();
  EXPECT_NE(last_code_fault().find("longer than the pool of 500 objects"), std::string::npos)
      << last_code_fault();
}

TEST_F(Driver, BoxesAreClippedToTheSurface) {
  set({{plane({box(-20, -20, 40, 40, 0x7FFF), box(300, 230, 50, 50, 0x7FFF),
               box(400, 10, 5, 5, 0x7FFF)}),
        zero_x()}});
  frame();
  EXPECT_NE(at(0, 0), 0);
  EXPECT_NE(at(19, 19), 0);
  EXPECT_EQ(at(20, 20), 0);
  EXPECT_NE(at(319, 239), 0);
  EXPECT_EQ(at(299, 239), 0);
}

TEST_F(Driver, ScrollCommandsAndPlaneScroll) {
  // A world object (no screen fixing) on a plane scrolled by 100 world units, after command 3.
  u32 x = mem.reserve("plane x", 4, 4);
  wr32(x, 100u << 16);
  set32(&GameCells::worldtly_t, 10 << 16);
  set32(&GameCells::scrolly, 10 << 16);
  u32 o = small(200, 100);
  obj(o).oflags2 = 0;
  set({command(3), {plane({o}), x}});
  frame();
  EXPECT_EQ(vz::render::cell32(cells().worldtly_t), 20 << 16);
  EXPECT_EQ(i64(MY_D_CACHE_ADDR.x), 159 - 79);  // x 4/5 minus the plane's 4/5
  EXPECT_EQ(i64(MY_D_CACHE_ADDR.y), 84 - 16);   // y 0.85 minus worldtly_t's 0.85
}

TEST_F(Driver, SkippedFrameStillAdvancesTheCommand3Scroll) {
  // Game state must not depend on whether a frame was drawn (replays, the other machine).
  set32(&GameCells::worldtly_t, 10 << 16);
  set32(&GameCells::scrolly, 3 << 16);
  set({command(3), {plane({small(200, 100)}), 0}});
  vz::render::SkippedFrame();
  vz::render::SkippedFrame();
  EXPECT_EQ(vz::render::cell32(cells().worldtly_t), 16 << 16);
  EXPECT_EQ(SpriteCount, 0);  // nothing was drawn or sorted
}

// Presentation as the pass reaches it, with the counters and the clock at that moment.
struct PresentLog : vz::shell::Subsystems {
  std::vector<std::string> calls;
  void DOV_bitBltCoord(vz::shell::DC, vz::shell::DC, int, int, int, int, int, int) override {
    calls.push_back("present g" + std::to_string(vz::shell::state().FrameCountGraphics) + " l" +
                    std::to_string(vz::shell::state().FrameCountLogic) + " t" +
                    std::to_string(vz::shell::state().TargetTime - start));
  }
  vz::u32 start = 0;  // the pacing's target when the run starts
};

TEST_F(Driver, FramePassReadsPadsSkipsAndPresents) {
  PresentLog log;
  vz::shell::Subsystems* old = vz::shell::set_subsystems(&log);
  vz::shell::state().ActualScreenWidth = 320;
  vz::shell::state().ActualScreenHeight = 240;
  vz::input::set_scripted_pads({0x1, 0x3, 0x3, 0x0});
  floor_at(0, 2 << 16);
  sky(0x1F);
  set({command(0)});
  vz::shell::reset_start_time();
  log.start = vz::shell::state().TargetTime;
  struct Step {
    bool skip;
    u32 pad, debounce;
    std::vector<std::string> calls;  // presented before the counters move and before the wait
    u32 drawn, logic;                // frames counted after the pass
  } steps[] = {{false, 0x1, 0x1, {"present g0 l0 t0"}, 1, 1},
               {true, 0x3, 0x2, {}, 1, 2},
               {false, 0x3, 0x0, {"present g1 l2 t32"}, 2, 3},
               {false, 0x0, 0x0, {"present g2 l3 t48"}, 3, 4}};
  u32 target = vz::shell::state().TargetTime;
  for (size_t n = 0; n < std::size(steps); ++n) {
    const Step& st = steps[n];
    log.calls.clear();
    vz::shell::state().skip_cnt = st.skip ? 1 : 0;
    i32 oc = skew_oc.get();
    MyClearSysMemDC(px(), 0x4444);
    SpriteDriver(dc);
    EXPECT_EQ(PadData.get(), st.pad) << n;
    EXPECT_EQ(PadDataDebounce.get(), st.debounce) << n;
    EXPECT_EQ(log.calls, st.calls) << n;
    EXPECT_EQ(vz::shell::state().FrameCountGraphics, st.drawn) << n;
    EXPECT_EQ(vz::shell::state().FrameCountLogic, st.logic) << n;
    target += 16;
    EXPECT_EQ(vz::shell::state().TargetTime, target) << "one tick waited " << n;
    EXPECT_GE(vz::platform::clock::diff(vz::platform::clock::now_ms(), target), 0) << n;
    EXPECT_EQ(vz::shell::state().skip_cnt, 0u) << "a skip is used up " << n;
    EXPECT_EQ(skew_oc.get(), oc - (2 << 16)) << "the floor scrolls on every frame " << n;
    EXPECT_EQ(at(0, 0) == 0x4444, st.skip) << "a skipped frame draws nothing " << n;
  }
  vz::shell::set_subsystems(old);
}

// The frame-rate line: N or the keypad point, pressed on the keyboard, toggles it in that frame;
// its text is formatted when the pacing has new counts and drawn grey at (96, 224) while shown.
TEST_F(Driver, FrameRateLineFollowsTheKeysAndTheCounts) {
  // The program's 8x8 font on the frame's context, as the window framework sets it.
  const std::filesystem::path font_path = std::filesystem::temp_directory_path() /
                                          ("vz_render_font_" + std::to_string(::getpid()) + ".fnt");
  {
    namespace dg = vz::tools::datagen;
    const std::vector<uint8_t> font = dg::encode_font(dg::make_font_8x8());
    std::ofstream(font_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(font.data()), std::streamsize(font.size()));
  }
  font_t* font = DOV_loadFont(font_path.c_str());
  std::filesystem::remove(font_path);
  ASSERT_NE(font, nullptr);
  DOV_makeCurrentDC(dc);
  ASSERT_TRUE(DOV_useFont(font));
  sky(0);
  set({});
  win32::BYTE keys[256] = {};
  // The picture of `text` as the line draws it, on a cleared surface.
  auto expected = [&](const char* text) {
    MyClearSysMemDC(px(), 0);
    DOV_setColor(DOV_packColor(&__DOV_dc.pf, 176, 176, 176));
    DOV_moveToCoord(96, 224);
    DOV_drawStr(text);
    return std::vector<u16>(px(), px() + 320 * 240);
  };
  struct Step {
    u8 key;            // held in this frame (0: none)
    int new_counts;    // the pacing's new counts {logic, graphics} = {n, n - 2}; 0: none
    const char* line;  // drawn, or null
  } steps[] = {
      {0, 60, nullptr},                  // counts come, nothing shown
      {'N', 60, "FPS Logic,GFX=60,58"},  // shown from the frame of the press
      {'N', 0, "FPS Logic,GFX=60,58"},   // held: no second toggle; text kept
      {0, 59, "FPS Logic,GFX=59,57"},
      {win32::VK_DECIMAL, 61, nullptr},  // the keypad point hides it
      {0, 0, nullptr},
      {'N', 0, "FPS Logic,GFX=59,57"},  // the last text formatted
  };
  for (size_t n = 0; n < std::size(steps); ++n) {
    const Step& st = steps[n];
    keys[u8('N')] = st.key == 'N' ? 0x80 : 0;
    keys[win32::VK_DECIMAL] = st.key == win32::VK_DECIMAL ? 0x80 : 0;
    win32::SetKeyboardState(keys);
    vz::shell::state().NewFPS = st.new_counts ? 1 : 0;
    vz::shell::state().FPSL = u16(st.new_counts);
    vz::shell::state().FPSG = u16(st.new_counts - 2);
    SpriteDriver(dc);
    EXPECT_EQ(vz::input::ShowFPS != 0, st.line != nullptr) << n;
    const std::vector<u16> drawn(px(), px() + 320 * 240);
    EXPECT_TRUE(drawn == expected(st.line ? st.line : "")) << "step " << n;
    const bool painted = std::any_of(drawn.begin(), drawn.end(), [](u16 c) { return c != 0; });
    EXPECT_EQ(painted, st.line != nullptr) << n;
  }
  EXPECT_NE(expected("FPS Logic,GFX=60,58"), expected("FPS Logic,GFX=59,57"));
  DOV_useFont(nullptr);
  DOV_unloadFont(font);
}

TEST_F(Driver, PausedFloorDoesNotScroll) {
  floor_at(0, 2 << 16);
  set16(&GameCells::f_game_paused, 1);
  set({command(0)});
  i32 oc = skew_oc.get();
  frame();
  EXPECT_EQ(skew_oc.get(), oc);
  EXPECT_GT(SpriteCount, 0);
  f_skew.set(0);
  frame();
  EXPECT_EQ(SpriteCount, 0);
}

TEST_F(Driver, FloorStripsCoverEveryRow) {
  struct Case {
    int u;
    int strips;  // per row
  } cases[] = {{0, 2}, {5, 3}, {127, 3}, {128, 2}, {253, 2}, {254, 3}, {319, 3}};
  for (const Case& c : cases) {
    floor_at(c.u);
    set16(&GameCells::f_game_paused, 1);
    set({command(0)});
    frame();
    EXPECT_EQ(SpriteCount, 40 * c.strips) << c.u;
    // The row's strips tile x = 0 (or -1) .. 320.
    int x = PCDisplayList[1023].sprite.x, end = x;
    for (int i = 0; i < c.strips; ++i) {
      const GsSPRITE& s = PCDisplayList[1023 - i].sprite;
      EXPECT_EQ(i64(s.x), end) << c.u << " strip " << i;
      end = s.x + s.w;
    }
    EXPECT_EQ(x, -(c.u & 1)) << c.u;
    EXPECT_EQ(end, 320) << c.u;
  }
}

TEST_F(Driver, ShadowSitsOnTheGroundLine) {
  struct Case {
    int y;  // fighter's y
    i16 adjust;
    int shadow_y;
  } cases[] = {{200, 0, 199},
               {160, 0, 189},
               {200, 4, 206},
               // Far outside the world (the distance to the ground line is past 2^31 in 16.16):
               // the shadow wraps as every other sum here does.
               {-32768, 0, 8341},
               {32767, 0, 8341},
               {-32768, -4, 8334}};
  for (const Case& c : cases) {
    u32 f = fighter(0, c.y);
    obj(f).oflags2 |= kShadow;
    set16(&GameCells::f_shadows, 1);
    set16(&GameCells::ground_y, 200);
    ASSERT_EQ(SetupShadow(f, c.adjust, ShadowObjs[0]), 1);
    const DispObj& s = ShadowObjs[0];
    EXPECT_EQ(s.oyval >> 16, c.shadow_y) << c.y << " " << c.adjust;
    EXPECT_EQ(i64(s.opal), -1);
    EXPECT_EQ(i64(s.oscale), 0x00400100u);
  }
  set16(&GameCells::f_shadows, 0);
  EXPECT_EQ(SetupShadow(fighter(0, 0), 0, ShadowObjs[0]), 0);
  EXPECT_EQ(SetupShadow(0, 0, ShadowObjs[0]), 0);
}

// A 64x64 block of the resident background page `page` at texel (u, v): page texels are opaque
// but for the 8x8 corner at (0, 0).
u32 resident_block(RenderTest& t, u32 page, u32 u, u32 v, int x, int y) {
  return t.new_obj(0x80000000u | 31u << 24 | page << 16 | u << 8 | v, 64, 64, x, y);
}

// Three planes of 20 blocks over the surface, plane n from page n % 2 at texel (16n, 8n) and
// moved 7n pixels right of the one before.
std::array<std::vector<u32>, 3> block_planes(RenderTest& t) {
  std::array<std::vector<u32>, 3> planes;
  for (u32 layer = 0; layer < 3; ++layer)
    for (int i = 0; i < 20; ++i)
      planes[layer].push_back(resident_block(t, layer % 2, layer * 16, layer * 8,
                                             (i % 5) * 64 + int(layer) * 7 - 10,
                                             (i / 5) * 64 - 16));
  return planes;
}

// The picture every slot of the list gives drawn in order over `start`.
uint64_t drawn_over(RenderTest& t, const std::vector<u16>& start) {
  std::copy(start.begin(), start.end(), t.px());
  for (int i = kDisplaySlots - 1; i >= 0; --i) {
    const Slot& slot = PCDisplayList[i];
    if (slot.kind == Slot::kSprite)
      DrawMySprite(t.px(), slot.sprite);
    else if (slot.kind == Slot::kBox)
      DrawMyBoxFill(t.dc, slot.box);
  }
  return surface_hash(t.px());
}

// The picture of the painter's order with every slot of the list, over a cleared surface.
uint64_t painters_order(RenderTest& t) { return drawn_over(t, std::vector<u16>(320 * 240, 0)); }

TEST_F(Driver, OnlySpritesWhoseEveryPixelIsOpaqueOnScreenHideWhatLiesBelow) {
  struct Case {
    const char* what;
    u32 u, v;
    int x, y;
    i16 flags;
    u32 scale;
    bool hides;
  } cases[] = {
      {"opaque texels", 16, 16, 40, 40, 0, kUnscaled, true},
      {"the transparent corner on screen", 0, 0, 40, 40, 0, kUnscaled, false},
      {"the transparent corner clipped off", 0, 0, -8, -8, 0, kUnscaled, true},
      {"mirrored both ways: the corner comes on screen", 0, 0, -8, -8, kFlipX | kFlipY, kUnscaled,
       false},
      {"blended", 16, 16, 40, 40, 0x80, kUnscaled, false},
      {"scaled", 16, 16, 40, 40, 0, 0x01000080, false},
  };
  for (const Case& c : cases) {
    const u32 o = resident_block(*this, 0, c.u, c.v, c.x, c.y);
    obj(o).oflags = c.flags, obj(o).oscale = c.scale;
    GsSPRITE s{};
    GsBOXF b{};
    ASSERT_LE(ProcessSprite(o, 0, 0, s, b), kScaled) << c.what;
    EXPECT_EQ(SpriteHidesBelow(s), c.hides) << c.what;
  }
}

// Whole planes under opaque planes are left out, and the picture is the one every slot drawn in
// order gives.
TEST_F(Driver, SlotsHiddenUnderOpaqueSpritesAreLeftOutWithTheSamePicture) {
  const auto planes = block_planes(*this);
  const u32 big_box = box(100, 100, 20, 20, 0x7C00);
  const u32 edge_box = box(0, 100, 2, 2, 0x03E0);  // in the column plane 2 leaves open, plane 1 not
  set({{plane(planes[0]), zero_x()},
       {plane({big_box, edge_box}), zero_x()},
       {plane(planes[1]), zero_x()},
       {plane(planes[2]), zero_x()},
       {plane({fighter(50, 60), small(200, 100)}), zero_x()}});
  MyClearSysMemDC(px(), 0);
  frame();
  const uint64_t drawn = surface_hash(px());
  // Plane 0 and both boxes lie wholly under the opaque planes 1 and 2 together; of plane 1 the
  // first column shows (plane 2 starts at x 4).
  EXPECT_EQ(HiddenSlots(), 20 + 2 + 16);
  EXPECT_EQ(painters_order(*this), drawn);
}

// Whether a sprite hides what lies below follows its texels from frame to frame: a transparent
// texel written into the page of an opaque plane lets what lies under that plane be drawn.
TEST_F(Driver, ATexelMadeTransparentUncoversWhatLiesBelow) {
  const auto planes = block_planes(*this);
  set({{plane(planes[0]), zero_x()},
       {plane({box(100, 100, 20, 20, 0x7C00), box(0, 100, 2, 2, 0x03E0)}), zero_x()},
       {plane(planes[1]), zero_x()},
       {plane(planes[2]), zero_x()}});
  frame();
  EXPECT_EQ(HiddenSlots(), 20 + 2 + 16);
  // A texel in the middle of plane 2's blocks (all drawn from the same 64x64 texels); the list
  // takes slots from the top in its order, 20 + 2 + 20 of them before plane 2's first block.
  const Slot& first = PCDisplayList[kDisplaySlots - 43];
  ASSERT_EQ(first.kind, Slot::kSprite);
  const GsSPRITE& top = first.sprite;
  const u32 page = u32(top.tpage & 15) * 128 + u32(top.tpage & 16) * 16 * 2048;
  vram_bytes()[page + (top.v + 32u) * 2048 + top.u + 32] = 0;
  MyClearSysMemDC(px(), 0);
  frame();
  // Plane 2 hides nothing now: plane 0 and the boxes stay under plane 1, and plane 1 is drawn.
  EXPECT_EQ(HiddenSlots(), 20 + 2);
  const uint64_t drawn = surface_hash(px());
  EXPECT_EQ(painters_order(*this), drawn);
}

// A scene of a still camera: three planes of 16 blocks over the left 256 columns (plane n from
// page n % 2 at texel (0, 0), 4n pixels right and 2n down of the one before; the sky shows at
// the right), an opaque block over plane 2's second block of the second row, a bq fighter and a
// box. The clear colour is 0.
struct Still {
  std::array<std::vector<u32>, 3> planes;
  u32 cover = 0, fighter = 0;
};
Still still_scene(RenderTest& t) {
  Still s;
  for (u32 layer = 0; layer < 3; ++layer)
    for (int i = 0; i < 16; ++i)
      s.planes[layer].push_back(resident_block(t, layer % 2, 0, 0, (i % 4) * 64 + int(layer) * 4,
                                               (i / 4) * 64 - 16 + int(layer) * 2));
  s.cover = resident_block(t, 0, 16, 16, 64 + 8, 64 - 16 + 4);
  s.fighter = t.new_obj(ref(scene_art().bq, 0, 3), 100, 150, 150, 60);
  const u32 box = t.new_obj(0xA5A5A5A5, 20, 20, 290, 10);
  obj(box).oconst = 0x03E0;
  t.set16(&GameCells::f_auto_erase, 1);
  t.set16(&GameCells::irqskye, 0);
  t.set({{t.plane(s.planes[0]), t.zero_x()},
         {t.plane(s.planes[1]), t.zero_x()},
         {t.plane(s.planes[2]), t.zero_x()},
         {t.plane({s.cover}), t.zero_x()},
         {t.plane({s.fighter, box}), t.zero_x()}});
  return s;
}

// Three frames of the same planes keep the surface after them; a fourth that changes one thing
// starts from it only when that thing is drawn after the planes, and its picture is the list's
// drawn in order over the cleared surface (over the last picture when the clear is off).
TEST_F(Driver, AFrameStartsFromThePlanesKeptOnlyWhenTheyWouldBeDrawnTheSame) {
  struct Case {
    const char* what;
    std::function<void(Driver&, Still&)> change;
    bool used;  // the frame started from the kept surface
    int clear;  // the colour it starts from; -1: the last picture
  } cases[] = {
      {"the fighter moved", [](Driver&, Still&) {}, true, 0},
      {"the fighter decoded another frame", [](Driver&, Still& s) { obj(s.fighter).oshape += 100; },
       true, 0},
      {"the opaque block over a plane moved off it",
       [](Driver&, Still& s) { obj(s.cover).oxval += 200 << 16; }, true, 0},
      {"a plane's block moved a pixel",
       [](Driver&, Still& s) { obj(s.planes[1][5]).oxval += 1 << 16; }, false, 0},
      {"two texels of the top plane's page written",
       [](Driver& t, Still& s) {
         GsSPRITE top{};
         GsBOXF b{};
         ASSERT_LE(ProcessSprite(s.planes[2][0], 0, 0, top, b), kScaled);
         const i16 x = i16((top.tpage & 15) * 64 + 10), y = i16((top.tpage & 16) * 16 + 20);
         u16 unit = 0;
         StoreImage({x, y, 1, 1}, &unit);
         unit ^= 0x0101;
         ConLoadImage({x, y, 1, 1}, &unit);
         (void)t;
       },
       false, 0},
      {"the planes' colour table written by the game",
       [](Driver& t, Still&) {
         const u32 buf = t.put_bytes(std::vector<uint8_t>(512, 0x35));
         rA2 = u32(kBackgroundBank) << 16, rA3 = buf, rA4 = 0, rA5 = 256;
         PutPalette();
       },
       false, 0},
      {"video memory loaded with a saved frame",
       [](Driver&, Still& s) {
         GsSPRITE top{};
         GsBOXF b{};
         ASSERT_LE(ProcessSprite(s.planes[2][0], 0, 0, top, b), kScaled);
         RendererState saved = SaveRenderer();
         std::vector<u16> units = *saved.vram.units;
         units[((top.tpage & 16) * 16 + 20) * kVramW + (top.tpage & 15) * 64 + 10] ^= 0x0101;
         saved.vram.units = std::make_shared<const std::vector<u16>>(std::move(units));
         LoadRenderer(saved);
       },
       false, 0},
      {"the sky's colour", [](Driver& t, Still&) { t.set16(&GameCells::irqskye, 0x7C00); }, false,
       0xF800},
      {"the clear switched off", [](Driver& t, Still&) { t.set16(&GameCells::f_auto_erase, 0); },
       false, -1},
      {"another surface",
       [](Driver& t, Still&) {
         t.dc = DOV_createMemoryDC(320, 240, 16, &__DOV_pixelFormats[DOV_pf565]);
         ASSERT_NE(t.dc, nullptr);
         MyClearSysMemDC(t.px(), 0x1234);
       },
       false, 0},
  };
  for (const Case& c : cases) {
    open_at(16);
    Still s = still_scene(*this);
    frame();
    frame();
    EXPECT_EQ(LastBackdropUse(), BackdropUse::none) << c.what;
    frame();
    EXPECT_EQ(LastBackdropUse(), BackdropUse::taken) << c.what;
    const std::vector<u16> last(px(), px() + 320 * 240);
    obj(s.fighter).oxval += 3 << 16;
    c.change(*this, s);
    frame();
    EXPECT_EQ(LastBackdropUse(), c.used ? BackdropUse::used : BackdropUse::none) << c.what;
    const uint64_t drawn = surface_hash(px());
    EXPECT_EQ(drawn_over(*this, c.clear < 0 ? last : std::vector<u16>(320 * 240, u16(c.clear))),
              drawn)
        << c.what;
  }
}

// A camera that moves every frame or every second frame never keeps the planes: a copy of the
// surface would be paid for nothing.
TEST_F(Driver, PlanesThatMoveEveryFrameOrEverySecondFrameAreNotKept) {
  for (int every : {1, 2}) {
    open_at(16);
    Still s = still_scene(*this);
    for (int f = 0; f < 8; ++f) {
      if (f % every == 0)
        for (const auto& plane : s.planes)
          for (u32 o : plane) obj(o).oxval += 1 << 16;
      frame();
      EXPECT_EQ(LastBackdropUse(), BackdropUse::none) << every << " " << f;
    }
  }
}

}  // namespace
}  // namespace vz::render::test
