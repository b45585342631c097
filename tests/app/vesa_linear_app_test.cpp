// The game full screen on the emulated SuperVGA card: the program's own start-up with the video
// options ticking "Use Linear", Alt+Enter, and the card's picture at fixed frames compared with
// what DirectDraw presents at the same frames of the same run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "app/replay.h"
#include "dov/dovwin/pmode.h"
#include "dov/driver.h"
#include "dov/state.h"
#include "host/startup/xvbe.h"
#include "host/window/gm.h"
#include "platform/fsdir/fsdir.h"
#include "platform/pc/accel.h"
#include "platform/pc/pc.h"
#include "platform/win32/headless.h"
#include "platform/win32/kernel.h"

namespace {

namespace pc = vz::platform::pc;
namespace hl = vz::platform::win32::headless;

// Intro pictures end at 26.4 s; the options dialog comes first.
constexpr const char* kTickLinear =
    "200 click 3323; 300 click 1; 28000 key MENU down; 28050 key RETURN; 28200 key MENU up";
constexpr const char* kJustOK =
    "300 click 1; 28000 key MENU down; 28050 key RETURN; 28200 key MENU up";
constexpr unsigned kFrames = 1900;
const unsigned kLooks[] = {1800, 1850, 1899};

struct Seen {
  bool card = false;
  std::map<unsigned, std::vector<uint32_t>> pictures;
  std::map<unsigned, const char*> drivers;
};

void look(vz::u32 frame, void* context) {
  auto& seen = *static_cast<Seen*>(context);
  bool wanted = false;
  for (unsigned f : kLooks) wanted = wanted || f == frame;
  if (!wanted || !vz::window::state().IsFullScreen) return;
  seen.drivers[frame] = DOV_modeDriverName(42);
  if (seen.card) {
    int w = 0, h = 0;
    seen.pictures[frame] = pc::scan_out(&w, &h);
    if (w != 320 || h != 240) seen.pictures[frame].clear();
    return;
  }
  const hl::Frame* f = hl::last_frame(vz::window::state().GM_dc.mainWindow);
  if (f && f->width == 320 && f->height == 240) seen.pictures[frame] = f->xrgb;
}

vz::app::Recording idle() {
  vz::app::Recording r;
  r.seed_a = 0x81261A8C;
  r.seed_b = 0x7ED9E573;
  r.pads.assign(kFrames, 0);
  return r;
}

std::vector<vz::u64> play(const char* profile, const char* script, Seen& seen) {
  if (profile)
    ::setenv("VZ_PC_DISPLAY", profile, 1);
  else
    ::unsetenv("VZ_PC_DISPLAY");
  seen.card = profile != nullptr;
  vz::app::ReplayOptions o;
  o.command_line = "/voptions";
  o.input_script = script;
  o.after_frame = look;
  o.context = &seen;
  auto hashes = vz::app::replay(idle(), o);
  ::unsetenv("VZ_PC_DISPLAY");
  return hashes;
}

// The same run on DirectDraw, played once for both tests.
struct Direct {
  Seen seen;
  std::vector<vz::u64> hashes;
};
const Direct& direct_run() {
  static const Direct d = [] {
    Direct r;
    r.hashes = play(nullptr, kJustOK, r.seen);
    return r;
  }();
  return d;
}

TEST(VesaLinearApp, TheCardShowsWhatDirectDrawShowsAtTheSameFrames) {
  Seen card;
  const auto cardHashes = play("svga", kTickLinear, card);
  EXPECT_TRUE(pc::unsupported().empty());
  Seen direct = direct_run().seen;
  const auto directHashes = direct_run().hashes;
  ASSERT_EQ(cardHashes.size(), kFrames);
  EXPECT_EQ(cardHashes, directHashes);
  for (unsigned f : kLooks) {
    ASSERT_EQ(card.drivers[f] ? std::string(card.drivers[f]) : "", "LINEAR16.DRV") << f;
    ASSERT_EQ(direct.drivers[f] ? std::string(direct.drivers[f]) : "", "DDRAW16.DRV") << f;
    ASSERT_EQ(card.pictures[f].size(), 320u * 240u) << f;
    ASSERT_EQ(direct.pictures[f].size(), 320u * 240u) << f;
    int differ = 0;
    for (size_t i = 0; i < card.pictures[f].size(); ++i)
      differ += card.pictures[f][i] != direct.pictures[f][i];
    EXPECT_EQ(differ, 0) << f;
  }
}

TEST(VesaLinearApp, TheBankedCardThroughTheResidentLayerAndTheVectorsBackAtExit) {
  Seen card;
  const auto cardHashes = play("svga-banked", kTickLinear, card);
  // The replay stops where its recording ends, before the program's own exit: the layer is still
  // there, and its removal (as the program's close does it) gives the vectors back.
  EXPECT_TRUE(pc::resident_layer_active());
  EXPECT_EQ(XV_state.oldInt10, 0xF000F065u);
  const uint32_t int2F = XV_state.oldInt2F;
  vz::shell::XV_exit();
  uint32_t int10 = 0, now2F = 0;
  fsdir::PM_getRMvect(0x10, &int10);
  fsdir::PM_getRMvect(0x2F, &now2F);
  EXPECT_EQ(int10, 0xF000F065u);  // the BIOS's own again
  EXPECT_EQ(now2F, int2F);
  EXPECT_FALSE(pc::resident_layer_active());
  Seen direct = direct_run().seen;
  const auto directHashes = direct_run().hashes;
  EXPECT_EQ(cardHashes, directHashes);
  for (unsigned f : kLooks) {
    ASSERT_EQ(card.drivers[f] ? std::string(card.drivers[f]) : "", "LINEAR16.DRV") << f;
    ASSERT_EQ(card.pictures[f].size(), 320u * 240u) << f;
    ASSERT_EQ(direct.pictures[f].size(), 320u * 240u) << f;
    EXPECT_TRUE(card.pictures[f] == direct.pictures[f]) << f;
  }
}

}  // namespace

namespace {

// The accelerated card under the same run: the accelerator's driver draws, the card shows what
// DirectDraw shows.
TEST(VesaLinearApp, TheAcceleratedCardShowsWhatDirectDrawShowsAtTheSameFrames) {
  Seen card;
  const auto cardHashes = play("accel", kTickLinear, card);
  EXPECT_TRUE(pc::unsupported().empty());
  EXPECT_EQ(pc::accelerator_refused(), 0u);
  // The accelerator itself drew (the screen's clearing); the frames reach its memory as copies.
  const auto& drawn = pc::accelerator_drawn();
  const auto rects = drawn.find("DrawRect");
  ASSERT_NE(rects, drawn.end());
  EXPECT_GE(rects->second, 1u);
  const Direct& direct = direct_run();
  EXPECT_EQ(cardHashes, direct.hashes);
  for (unsigned f : kLooks) {
    ASSERT_EQ(card.drivers[f] ? std::string(card.drivers[f]) : "", "ACCEL16.DRV") << f;
    ASSERT_EQ(card.pictures[f].size(), 320u * 240u) << f;
    auto seen = direct.seen.pictures.find(f);
    ASSERT_NE(seen, direct.seen.pictures.end()) << f;
    EXPECT_TRUE(card.pictures[f] == seen->second) << f;
  }
}

}  // namespace
