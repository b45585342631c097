// The frame pass of a network game: the game sees the merged word of the frame it waited for,
// and a button counts as newly pressed only in the frame it went down.
#include <gtest/gtest.h>

#include "app/game_host.h"
#include "host/input/input.h"
#include "host/input/network_pads.h"
#include "host/machine/host.h"
#include "host/machine/machine.h"
#include "host/network/network.h"
#include "host/startup/pacing.h"
#include "host/startup/winmain.h"
#include "platform/win32/headless.h"
#include "tests/support/fake_session.h"

namespace {

using vz::u32;

struct Frame {
  u32 local, remote;
  u32 pad, pressed;  // PadData and PadDataDebounce the game sees
};

// Runs the program's frame pass once per frame on the hosting (or joining) machine, the remote
// half arriving for every frame, and checks what the game sees.
void play(const std::vector<Frame>& frames, u32 is_host) {
  vz::platform::win32::headless::reset();
  vz::platform::win32::headless::set_echo(false);
  vz::machine_boot();
  vz::shell::reset_host_state();
  vz::input::reset_input();
  vz::network::reset_network();
  vz::network::FakeSession session;
  session.receive = [] { return 1; };
  session.pad = [&] { return frames[vz::input::CurrentPacketNumber - 1].remote; };
  vz::network::lpIDC = &session;
  vz::network::dcoID = 1;
  vz::network::RemotePlayer = 7;
  vz::input::IsHost = is_host;
  vz::shell::state().bNetWorkGame = 1;
  vz::network::start_lock_step();
  std::vector<u32> local;
  for (const Frame& f : frames) local.push_back(f.local);
  vz::input::set_scripted_pads(local);
  vz::app::GameHost host;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    host.SpriteDriver();
    EXPECT_EQ(vz::input::LocalPadData, frames[i].local) << "frame " << i;
    EXPECT_EQ(vz::PadData.get(), frames[i].pad) << "frame " << i;
    EXPECT_EQ(vz::PadDataDebounce.get(), frames[i].pressed) << "frame " << i;
  }
  EXPECT_EQ(vz::shell::state().bNetWorkGame, 1u);
  vz::network::lpIDC = nullptr;
  vz::network::reset_network();
  vz::input::reset_input();
}

TEST(NetworkFrame, TheGameSeesTheMergedWordAndEachPressOnce) {
  play(
      {
          {0x0800, 0x0080, 0x00800800, 0x00800800},  // both press
          {0x0800, 0x0080, 0x00800800, 0},           // both hold: Start does not toggle pause again
          {0x0800, 0x0000, 0x00000800, 0},
          {0x0000, 0x0080, 0x00800000, 0x00800000},
          {0x0800, 0x0080, 0x00800800, 0x00000800},
      },
      1);
}

// Both machines see the same word: the host's controls are player 1 on the joiner too, and only
// the merged word reaches the game (the local half alone is never stored).
TEST(NetworkFrame, TheJoinerSeesTheHostAsPlayerOne) {
  play(
      {
          {0x0010, 0x0020, 0x00100020, 0x00100020},
          {0x0010, 0x0000, 0x00100000, 0},
          {0x0000, 0x0020, 0x00000020, 0x00000020},
      },
      0);
}

}  // namespace
