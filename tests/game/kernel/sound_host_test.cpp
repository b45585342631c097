// The kernel's sound requests against the host's own sound code on the headless sound library:
// every picker's words are played on a voice of the generated common bank.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/manifest.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "host/data/heap.h"
#include "host/data/loader.h"
#include "host/sound/sound.h"
#include "platform/mss/mss.h"
#include "platform/win32/headless.h"
#include "tests/game/fixtures/kernel_fixture.h"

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
  void StartDATrack(u32 t) override { sound::PlayTrack(t); }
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
  // clang-format off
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
  // clang-format on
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

// Each fighter's own list and its name call, with that fighter's banks loaded as the loader loads
// them: every sound number plays a sample of a bank loaded with the fighter, in both sets.
TEST_F(KernelSoundOnTheHost, FightersOwnSoundsAndNamesPlayFromTheirBanks) {
  namespace mf = data::manifest;
  struct Case {
    u32 id;
    bool reduced;
    u32 silent;  // sound numbers the set leaves silent
  } cases[] = {
      {0, false, 0},   // a bank of its own
      {8, false, 0},   // shares its art bank with two others
      {24, false, 0},  // a boss without a bank of its own
      {30, false, 0},  // a sub-boss
      {36, false, 0},  // no bank of its own
      {0, true, 7},  // the reduced set has no voice bank for it: its seven voice sounds are silent
      {1, true, 0},  // ... and has both of this one's banks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("fighter " + std::to_string(c.id) + (c.reduced ? ", reduced set" : ""));
    for (int b = 1; b < sound::kBankSlots; ++b) sound::FreeSoundSlot(b);
    data::FreeSoundMemory(sound::pTopOfCommon);
    std::set<u32> loaded = {0};
    for (u32 pair : (c.reduced ? mf::kSound2Table : mf::kSoundTable)[size_t(mf::kIdTable[c.id])]) {
      if (pair == 0xFFFFFFFFu) continue;
      sound::InitSoundBank(int(pair & 0xFFFF), int(pair >> 16));
      ASSERT_NE(sound::asBankToSlot[pair & 0xFFFF], -1) << sound::last_bank_error();
      loaded.insert(pair & 0xFFFF);
    }
    sSoundSet.set(c.reduced ? 1 : 0);
    u32 me = obj_take();
    obj(me).ochar = static_cast<i16>(c.id);
    host_.played.clear();
    for (u32 n = 0; n < 36; ++n) {
      rA8 = me;
      rA0 = n;
      ochar_sound();
      sound::StopAllSounds();
    }
    EXPECT_EQ(host_.played.size(), 36u - c.silent);
    std::set<u32> banks;
    for (auto [word, answer] : host_.played) {
      EXPECT_GE(answer, 0) << std::hex << word << " was refused";
      EXPECT_TRUE(loaded.count((word >> 23) & 63)) << std::hex << word;
      banks.insert((word >> 23) & 63);
    }
    EXPECT_GT(banks.size(), 1u) << "its voice and its name at least";
    // Sound number 4, his name in the fight, comes from the common bank.
    host_.played.clear();
    rA8 = me;
    rA0 = 4;
    ochar_sound();
    ASSERT_EQ(host_.played.size(), 1u);
    EXPECT_GE(host_.played[0].second, 0);
    EXPECT_EQ((host_.played[0].first >> 23) & 63, 0u);
    sound::StopAllSounds();
    // The announcer's call of his name is a sample of the select screen's bank, heard where
    // that bank is loaded.
    sound::InitSoundBank(26, data::kFileSound + 26);
    ASSERT_NE(sound::asBankToSlot[26], -1) << sound::last_bank_error();
    host_.played.clear();
    rA0 = c.id;
    play_name();
    ASSERT_EQ(host_.played.size(), 1u);
    EXPECT_GE(host_.played[0].second, 0);
    EXPECT_EQ((host_.played[0].first >> 23) & 63, 26u);
    sound::StopAllSounds();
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

// How loud the next `frames` frames of the headless driver are (RMS of the mix).
double loudness(u32 frames) {
  std::vector<std::int16_t> pcm = mss::headless::mix(frames);
  double sum = 0;
  for (std::int16_t v : pcm) sum += double(v) * v;
  return pcm.empty() ? 0 : std::sqrt(sum / double(pcm.size()));
}

u32 music_watchers() {
  u32 n = 0;
  for (u32 p = active.get(); p; p = proc(p).plink) n += proc(p).procid == kMusicWatchId;
  return n;
}

// A music request plays its CD track from the generated disc: the host starts it at once, the
// CD reports it playing, and the mix is no longer silent.
TEST_F(KernelSoundOnTheHost, AMusicRequestPlaysItsTrack) {
  ASSERT_EQ(sound::CDAvailable, 1u);
  sound::PlayCD = 1;
  sound::nSPUMusicVolume = 127;
  win32::AIL_redbook_set_volume(sound::CDHandle, 127);
  for (u32 n : {0u, 2u, 16u, 20u, 27u}) {
    sound::StopAllSounds();
    EXPECT_LT(loudness(2000), 1.0) << n << ": silent before";
    rA13 = 0;
    rA3 = 0x80000000u | n;
    send_code_a3();
    ASSERT_FALSE(host_.played.empty());
    EXPECT_EQ(host_.played.back().second, -1) << n << ": the host starts music itself";
    EXPECT_EQ(sound::CurrentPlayTrack, n);
    EXPECT_EQ(sound::bTrackPlaying, 1u) << n;
    EXPECT_EQ(sound::AIL_redbook_statusW(), win32::REDBOOK_PLAYING) << n;
    EXPECT_GT(loudness(4000), 500.0) << n << ": the track is heard";
    EXPECT_EQ(music_watchers(), 0u);
  }
}

// Runs game frames as the program's frame pass does (the host's frame step, the processes, a
// 16 ms tick of the mix) until the music watch has gone, at most `limit`; answers how many ran.
int frames_until_the_watch_ends(int limit, u32 waiting_track) {
  int rate = 0, format = 0;
  char desc[128];
  win32::AIL_digital_configuration(sound::gDIG, &rate, &format, desc);
  const u32 per_frame = u32(rate) * 16 / 1000;
  int frames = 0;
  for (; frames < limit && music_watchers() == 1; ++frames) {
    EXPECT_EQ(sound::CurrentPlayTrack, waiting_track)
        << "frame " << frames << ": the track still plays";
    sound::AdvanceFrame();
    dispatch_checked();
    mss::headless::mix(per_frame);
  }
  return frames;
}

// The music watch against the host: it waits while the current track plays and starts the
// request it holds (as send_code_a3 leaves it when a host holds a request back) in the frame
// after the track ends; the new track is heard.
TEST_F(KernelSoundOnTheHost, TheMusicWatchStartsTheNextTrackWhenTheTrackEnds) {
  sound::PlayCD = 1;
  win32::AIL_redbook_set_volume(sound::CDHandle, 127);
  rA13 = 0;
  rA3 = 0x80000000u | 26;  // a short death-blow tone
  send_code_a3();
  ASSERT_EQ(sound::AIL_redbook_statusW(), win32::REDBOOK_PLAYING);
  const u32 tone_ms = sound::CDDA_EndPos[26] - sound::CDDA_StartPos[26];
  ASSERT_GT(tone_ms, 300u);
  rA8 = 0x80000000u | 3;
  start(kMusicWatchId, a_music_watch);
  const int frames = frames_until_the_watch_ends(200, 26);
  EXPECT_EQ(music_watchers(), 0u);
  EXPECT_EQ(sound::CurrentPlayTrack, 3u);
  EXPECT_EQ(sound::AIL_redbook_statusW(), win32::REDBOOK_PLAYING);
  EXPECT_GT(loudness(4000), 500.0) << "track 3 is heard";
  // It waited for the tone to end: its length in 16 ms frames, and one more to see it.
  const int tone_frames = int((tone_ms + 15) / 16);
  EXPECT_GE(frames, tone_frames);
  EXPECT_LE(frames, tone_frames + 2);
  std::printf("music watch: tone of %u ms, track 3 started after %d frames\n", tone_ms, frames);
}

// /nocdda: the CD is not opened, so music is never heard and the sound library's CD is never
// called; the game is told what it is told with a CD (a track runs for its length), so a
// waiting music watch starts the next track when that time is up.
TEST_F(KernelSoundOnTheHost, NoCdSilencesMusic) {
  sound::reset_sound_state();
  ASSERT_EQ(sound::startup_sound({.no_cd = true}), 1);
  sound::PlayCD = 1;
  mss::headless::clear_calls();
  rA13 = 0;
  rA3 = 0x80000000u | 26;
  send_code_a3();
  EXPECT_EQ(sound::CurrentPlayTrack, 26u);
  EXPECT_EQ(sound::bTrackPlaying, 0u);
  EXPECT_EQ(sound::AIL_redbook_statusW(), win32::REDBOOK_PLAYING);
  EXPECT_LT(loudness(4000), 1.0);
  rA8 = 0x80000000u | 5;
  start(kMusicWatchId, a_music_watch);
  const int frames = frames_until_the_watch_ends(200, 26);
  EXPECT_LT(frames, 200);
  EXPECT_EQ(music_watchers(), 0u);
  EXPECT_EQ(sound::CurrentPlayTrack, 5u);
  EXPECT_EQ(sound::bTrackPlaying, 0u);
  EXPECT_LT(loudness(4000), 1.0);
  for (const std::string& call : mss::headless::calls())
    EXPECT_EQ(call.rfind("AIL_redbook", 0), std::string::npos) << call;
}

}  // namespace
}  // namespace vz
