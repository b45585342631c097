// The kernel's sound requests against the host's own sound code on the headless sound library:
// every picker's words are played on a voice of the generated common bank.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "platform/mss/mss.h"
#include "platform/win32/headless.h"
#include "source/data/heap.h"
#include "source/data/loader.h"
#include "source/sound/sound.h"
#include "tests/game/kernel/kernel_fixture.h"

namespace vz {
namespace {

namespace mss = platform::mss;

// The host's sound services, as the program's host forwards them, with a log of every request.
struct SoundHost : HostServices {
  std::vector<std::pair<u32, i32>> played;  // (request word, answer)
  i32 VZPlaySound() override {
    u32 word = rA2;
    i32 answer = sound::VZPlaySound();
    played.push_back({word, answer});
    return answer;
  }
  void StartDATrack(u32 t) override { sound::StartDATrack(t); }
  void StartXAStream(u32 s) override { sound::StartXAStream(s); }
  u32 AIL_stream_statusW() override { return sound::AIL_stream_statusW(); }
  u32 AIL_redbook_statusW() override { return sound::AIL_redbook_statusW(); }
  void StopAllSounds() override { sound::StopAllSounds(); }
};

class KernelSoundOnTheHost : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    platform::win32::headless::reset();
    platform::win32::headless::set_echo(false);
    mss::select_device(mss::Device::headless);
    sound::reset_sound_state();
    data::InitMemMgr();
    data::set_data_directory("");
    ASSERT_EQ(sound::startup_sound(), 1);
    sound::PlaySFX = 1;
    sound::nSPUFXVolume = 16000;
    sound::LoadCommonSounds();
    ASSERT_EQ(sound::asBankToSlot[0], 0) << sound::last_bank_error();
    previous_ = set_host(&host_);
    rand_seed();
  }
  void TearDown() override {
    set_host(previous_);
    sound::reset_sound_state();
    KernelTest::TearDown();
  }
  SoundHost host_;
  HostServices* previous_ = nullptr;
};

TEST_F(KernelSoundOnTheHost, EveryPickerIsHeard) {
  u32 me = obj_take();
  obj(me).ochar = 4;
  u32 list = mem.reserve("fighter 4 sounds", 36 * 4, 4);
  for (u32 n = 0; n < 36; ++n) wr32(list + n * 4, 0x40000000u | (n + 70) << 15);
  ochar_sound_table.set(4, list);
  struct Case {
    const char* name;
    void (*run)();
    u32 a0;
  };
  const Case cases[] = {
      {"triple_sound 0x10", triple_sound, 0x10},     {"triple_sound 0x17", triple_sound, 0x17},
      {"group_sound 0", group_sound, 0},             {"group_sound 9", group_sound, 9},
      {"ochar_sound 4", ochar_sound, 4},             {"rsnd_ochar_sound", rsnd_ochar_sound, 2 << 16 | 3},
      {"hit_or_blocked_sound", hit_or_blocked_sound, 0x10 << 16 | 0x17},
      {"sweep_sounds", sweep_sounds, 0},             {"rsnd_enemy_boom", rsnd_enemy_boom, 0},
      {"rsnd_stab", rsnd_stab, 0},                   {"rsnd_footstep", rsnd_footstep, 0},
      {"rsnd_big_block", rsnd_big_block, 0},         {"rsnd_small_block", rsnd_small_block, 0},
      {"rsnd_smack", rsnd_smack, 0},                 {"rsnd_med_smack", rsnd_med_smack, 0},
      {"rsnd_big_smack", rsnd_big_smack, 0},         {"rsnd_splish", rsnd_splish, 0},
      {"rsnd_body_hit", rsnd_body_hit, 0},           {"rsnd_ground", rsnd_ground, 0},
      {"rsnd_whoosh", rsnd_whoosh, 0},               {"rsnd_big_whoosh", rsnd_big_whoosh, 0},
      {"rsnd_vo_bonus_win", rsnd_vo_bonus_win, 0},   {"rsnd_klang", rsnd_klang, 0},
  };
  for (const Case& c : cases) {
    host_.played.clear();
    for (int i = 0; i < 3; ++i) {
      rA8 = me;
      rA0 = c.a0;
      rB2 = 0;
      c.run();
      sound::StopAllSounds();  // free the voices between runs
    }
    std::string log;
    for (auto [word, answer] : host_.played) {
      char buf[40];
      std::snprintf(buf, sizeof buf, " %08X->voice %d", word, answer);
      log += buf;
      EXPECT_GE(answer, 0) << c.name << ": " << std::hex << word << " was refused";
    }
    std::printf("%-22s%s\n", c.name, log.empty() ? " (silent)" : log.c_str());
    bool silent = c.run == rsnd_vo_bonus_win || c.run == rsnd_klang;
    EXPECT_EQ(host_.played.empty(), silent) << c.name;
  }
}

// Music goes to the host's CD code; without a CD it only records the track, and the music
// watch is never left waiting.
TEST_F(KernelSoundOnTheHost, MusicWithoutACd) {
  data::set_data_directory(testing::TempDir());  // no disc: no track files
  rA13 = 0;
  rA3 = 0x80000002;
  send_code_a3();
  ASSERT_EQ(host_.played.size(), 1u);
  EXPECT_EQ(host_.played[0].second, -1);
  EXPECT_EQ(sound::CurrentPlayTrack, 2u);
  for (u32 p = active.get(); p; p = proc(p).plink) EXPECT_NE(proc(p).procid, kMusicWatchId);
  EXPECT_EQ(sound::AIL_redbook_statusW(), kRedbookStopped);
  data::set_data_directory("");
}

}  // namespace
}  // namespace vz
