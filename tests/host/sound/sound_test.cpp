#include "host/sound/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "content/file_table.h"
#include "content/kernel_content.h"
#include "host/data/heap.h"
#include "host/data/loader.h"
#include "host/machine/host.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"
#include "host/sound/sound_files.h"
#include "platform/fs/path.h"
#include "platform/mss/mss.h"
#include "platform/mss/wav.h"
#include "platform/win32/headless.h"
#include "platform/win32/win32.h"
#include "tests/support/machine_test.h"
#include "tools/datagen/sound_set.h"

// The game's frame counter, which the voices are stamped with (the kernel is not linked here).
const vz::GameVar<vz::i16> tick{"tick"};

namespace {

using namespace vz;
using namespace vz::sound;
namespace mss = vz::platform::mss;
namespace hl = vz::platform::win32::headless;
namespace gen = vz::tools::datagen;

std::vector<u8> wav(u32 frames, int rate = 11025, int16_t value = 8000) {
  return gen::encode_wav(std::vector<int16_t>(frames, value), rate, 16, 1);
}

std::vector<u8> bank_of(u32 samples, u32 frames = 100) {
  std::vector<std::vector<u8>> images;
  for (u32 i = 0; i < samples; ++i) images.push_back(wav(frames + i));
  return gen::encode_sound_bank(images);
}

// A file of the data set, by its path in the file table's form.
bool read_data_file(const std::string& name, std::vector<std::uint8_t>& out) {
  const auto path = vz::fs::resolve(data::data_directory(), name);
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// Effect request word: kind 1, bank, sample, volume step.
u32 effect(u32 bank, u32 sample, u32 volume = 0) {
  return 1u << 30 | bank << 23 | sample << 15 | (volume & 0xFF);
}

class SoundTest : public vz::test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    hl::reset();
    hl::set_echo(false);
    mss::select_device(mss::Device::headless);
    mss::headless::set_format_filter(nullptr);
    reset_sound_state();
    data::InitMemMgr();
    data::set_data_directory("");
    mss::headless::clear_calls();
  }
  void TearDown() override {
    reset_sound_state();
    mss::headless::set_format_filter(nullptr);
    MachineTest::TearDown();
  }

  // Sound started with effects on at the start-up volume.
  void start() {
    ASSERT_EQ(startup_sound(), 1);
    PlaySFX = 1;
    nSPUFXVolume = 16000;
  }

  // A bank's bytes in the sound heap, as the loader leaves them.
  u32 place(const std::vector<u8>& bytes) {
    const u32 p = data::GetSoundMemory(u32(bytes.size()));
    std::memcpy(mem.at(p, u32(bytes.size())), bytes.data(), bytes.size());
    return p;
  }
  bool register_bank(int bank, const std::vector<u8>& bytes) {
    return ProcessSoundFile(bank, place(bytes), u32(bytes.size()));
  }

  static int playing_voices() {
    int n = 0;
    for (auto h : SampleHandles)
      n += h && win32::AIL_sample_status(h) == win32::SMP_PLAYING ? 1 : 0;
    return n;
  }
};

TEST_F(SoundTest, ABankIsRegisteredInTheFirstEmptySlotAndRelocated) {
  const std::vector<u8> bytes = bank_of(3);
  ASSERT_TRUE(register_bank(7, bank_of(1)));  // slot 0
  const u32 p = place(bytes);
  ASSERT_TRUE(ProcessSoundFile(5, p, u32(bytes.size())));
  EXPECT_EQ(asBankToSlot[5], 1);
  EXPECT_EQ(alSoundSlotAddr[1], p);
  EXPECT_EQ(SlotHdrTable[1][0], 3u);
  for (u32 i = 0; i < 3; ++i) {
    u32 offset;
    std::memcpy(&offset, bytes.data() + 4 + 4 * i, 4);
    EXPECT_EQ(rd32(p + 4 + 4 * i), p + offset) << i;  // relocated in memory
    EXPECT_EQ(SlotHdrTable[1][1 + i], p + offset) << i;
    EXPECT_EQ(std::memcmp(mem.at(p + offset, 4), "RIFF", 4), 0) << i;
  }
}

TEST_F(SoundTest, MalformedBanksAreRefusedWithAReason) {
  auto put32 = [](std::vector<u8>& b, size_t at, u32 v) { std::memcpy(b.data() + at, &v, 4); };
  struct Case {
    const char* name;
    std::function<void(std::vector<u8>&)> spoil;
    const char* reason;
  };
  // clang-format off
  const Case cases[] = {
      {"count above 127", [&](auto& b) { put32(b, 0, 128); }, "at most 127"},
      {"offsets past the end", [&](auto& b) { put32(b, 0, 100000); b.resize(64); }, "at most 127"},
      {"offset table past the end", [&](auto& b) { put32(b, 0, 100); b.resize(200); }, "offset table"},
      {"offset beyond the file", [&](auto& b) { put32(b, 8, u32(b.size())); }, "outside the file"},
      {"offset into the offset table", [&](auto& b) { put32(b, 4, 4); }, "outside the file"},
      {"not RIFF", [&](auto& b) { b[16] = 'X'; }, "not a RIFF WAVE"},
      {"RIFF size past the end", [&](auto& b) { put32(b, 16 + 4, 0x7FFFFFF0); }, "RIFF size"},
      {"data chunk past its image", [&](auto& b) { put32(b, 16 + 40, 0x100000); }, "chunk runs past"},
      {"not PCM", [&](auto& b) { b[16 + 20] = 2; }, "not PCM"},
      {"three bytes", [&](auto& b) { b.resize(3); }, "shorter"},
  };
  // clang-format on
  for (const Case& c : cases) {
    reset_sound_state();
    std::vector<u8> b = bank_of(3);  // images start at 16
    c.spoil(b);
    EXPECT_FALSE(register_bank(3, b)) << c.name;
    EXPECT_EQ(asBankToSlot[3], -1) << c.name;
    EXPECT_EQ(alSoundSlotAddr[0], kEmptySlot) << c.name;
    EXPECT_NE(last_bank_error().find(c.reason), std::string::npos)
        << c.name << ": " << last_bank_error();
  }
}

// A damaged bank the game asks for at every screen is said once for each bank and reason, and
// counted each time all the same (the data check fails on every refusal).
TEST_F(SoundTest, ARefusedBankIsSaidOncePerBankAndReason) {
  std::vector<u8> cut = bank_of(3), counted = bank_of(3);
  cut.resize(3);
  const u32 too_many = 128;
  std::memcpy(counted.data(), &too_many, 4);
  const u32 before = refused_banks();
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 27; ++i) {
    data::ResetHeap();
    EXPECT_FALSE(register_bank(3, cut));
    EXPECT_FALSE(register_bank(4, cut));
    EXPECT_FALSE(register_bank(3, counted));
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "sound bank 3 refused: shorter than its sample count\n"
            "sound bank 4 refused: shorter than its sample count\n"
            "sound bank 3 refused: a count of 128 samples (at most 127)\n");
  EXPECT_EQ(refused_banks() - before, 81u);
  EXPECT_EQ(last_bank_error(), "sound bank 3 refused: a count of 128 samples (at most 127)");
}

TEST_F(SoundTest, BankNumbersFrom40AndAnEleventhBankAreRefused) {
  EXPECT_FALSE(register_bank(40, bank_of(1)));
  EXPECT_NE(last_bank_error().find("no such bank number"), std::string::npos);
  const u32 top = data::pTopOfSoundHeap;
  InitSoundBank(45, data::kFileSound);  // refused before anything is loaded
  EXPECT_EQ(data::pTopOfSoundHeap, top);
  for (int b = 0; b < kBankSlots; ++b) ASSERT_TRUE(register_bank(b, bank_of(1))) << b;
  EXPECT_FALSE(register_bank(10, bank_of(1)));
  EXPECT_NE(last_bank_error().find("all 10 bank slots"), std::string::npos);
  EXPECT_EQ(asBankToSlot[10], -1);
}

TEST_F(SoundTest, ABankLoadedFromItsFileIsLoadedOnce) {
  LoadCommonSounds();
  ASSERT_EQ(asBankToSlot[0], 0);
  const u32 top = data::pTopOfSoundHeap;
  const u32 length = data::GetFileLength(data::kFileSound);
  EXPECT_EQ(pTopOfCommon, alSoundSlotAddr[0] + 4 * length);
  EXPECT_EQ(SlotHdrTable[0][0], gen::kCommonBankSamples);
  LoadCommonSounds();
  EXPECT_EQ(data::pTopOfSoundHeap, top);
  EXPECT_EQ(asBankToSlot[0], 0);
  EXPECT_EQ(alSoundSlotAddr[1], kEmptySlot);
}

TEST_F(SoundTest, EveryGeneratedBankLoadsAndPlays) {
  start();
  for (int id = data::kFileSound; id < data::kFileVersusPicture; ++id) {
    ResetSoundMemory();
    data::ResetHeap();
    InitSoundBank(9, id);
    ASSERT_EQ(asBankToSlot[9], 0) << data::file_path(id) << ": " << last_bank_error();
    const u32 count = SlotHdrTable[0][0];
    // (The select screen's bank holds the announcer's names after its effects.)
    EXPECT_EQ(count, id == data::kFileSound || id == data::kFileSound2 ? gen::kCommonBankSamples
                     : id == data::kFileSound + 26 ? gen::kOtherBankSamples + vz::content::kNameRows
                                                   : gen::kOtherBankSamples);
    rA2 = effect(9, count - 1);
    EXPECT_EQ(VZPlaySound(), 0) << data::file_path(id);
  }
}

TEST_F(SoundTest, EffectRequestsAreRefusedWhenTheyCannotPlay) {
  start();
  ASSERT_TRUE(register_bank(2, bank_of(4)));
  struct Case {
    const char* name;
    u32 word;
    std::function<void()> setup;
  };
  const Case cases[] = {
      {"effects off", effect(2, 0), [] { PlaySFX = 0; }},
      {"effects forced off", effect(2, 0), [] { SFXAvailable = 0; }},
      {"bank not loaded", effect(3, 0), [] {}},
      {"bank 45", effect(45, 0), [] {}},
      {"sample = count", effect(2, 4), [] {}},
      {"sample 255", effect(2, 255), [] {}},
      {"kind 0", 0x00123456, [] {}},
      {"word 0", 0, [] {}},
  };
  for (const Case& c : cases) {
    PlaySFX = 1;
    SFXAvailable = 1;
    c.setup();
    rA2 = c.word;
    EXPECT_EQ(VZPlaySound(), -1) << c.name;
    EXPECT_EQ(playing_voices(), 0) << c.name;
  }
  rA2 = effect(2, 3);
  EXPECT_EQ(VZPlaySound(), 0);
  EXPECT_EQ(playing_voices(), 1);
}

TEST_F(SoundTest, NoDriverMeansABoxAndSilence) {
  mss::headless::set_format_filter([](int, int, int) { return false; });
  EXPECT_EQ(startup_sound(), 0);
  ASSERT_EQ(hl::message_boxes().size(), 1u);
  EXPECT_EQ(hl::message_boxes()[0].text, "Could not Initialize Sound Driver!\n");
  EXPECT_EQ(hl::message_boxes()[0].caption, "VZ Quenary");
  EXPECT_EQ(hl::message_boxes()[0].type, win32::MB_ICONSTOP);
  EXPECT_EQ(mss::headless::calls().back(), "AIL_shutdown");
  PlaySFX = 1;
  ASSERT_TRUE(register_bank(0, bank_of(2)));
  rA2 = effect(0, 1);
  EXPECT_EQ(VZPlaySound(), -1);
}

TEST_F(SoundTest, TheDriverFormatsAreTriedInOrder) {
  struct Case {
    const char* name;
    bool (*accept)(int rate, int bits, int channels);
    int rate, format;
    std::vector<std::string> opens;
  };
  const std::string m16 = "AIL_waveOutOpen -1 ", m8 = "AIL_waveOutOpen -1 ";
  const Case cases[] = {
      {"any", nullptr, 11025, win32::DIG_F_MONO_16, {m16 + "11025 16 1"}},
      {"22050 only",
       [](int r, int, int) { return r == 22050; },
       22050,
       win32::DIG_F_MONO_16,
       {m16 + "11025 16 1", m16 + "22050 16 1"}},
      {"8 bits only",
       [](int, int b, int) { return b == 8; },
       11025,
       win32::DIG_F_MONO_8,
       {m16 + "11025 16 1", m16 + "22050 16 1", m16 + "44100 16 1", m8 + "11025 8 1"}},
      {"8 bits at 22050",
       [](int r, int b, int) { return b == 8 && r == 22050; },
       22050,
       win32::DIG_F_MONO_8,
       {m16 + "11025 16 1", m16 + "22050 16 1", m16 + "44100 16 1", m8 + "11025 8 1",
        m8 + "44100 8 1", m8 + "22050 8 1"}},
  };
  for (const Case& c : cases) {
    reset_sound_state();
    mss::headless::clear_calls();
    mss::headless::set_format_filter(c.accept);
    ASSERT_EQ(startup_mss(), 1) << c.name;
    std::vector<std::string> opens;
    for (const auto& call : mss::headless::calls())
      if (call.rfind("AIL_waveOutOpen", 0) == 0) opens.push_back(call);
    EXPECT_EQ(opens, c.opens) << c.name;
    // Wave-out is preferred only for the 8-bit tries.
    const auto& calls = mss::headless::calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "AIL_set_preference 15 1"),
              c.opens.size() > 3 ? 1 : 0)
        << c.name;
    int rate = 0, format = -1;
    win32::AIL_digital_configuration(gDIG, &rate, &format, nullptr);
    EXPECT_EQ(rate, c.rate) << c.name;
    EXPECT_EQ(format, c.format) << c.name;
  }
}

TEST_F(SoundTest, ShowSoundShowsTheDriversConfiguration) {
  ASSERT_EQ(startup_sound({.show_settings = true}), 1);
  ASSERT_EQ(hl::message_boxes().size(), 1u);
  EXPECT_EQ(hl::message_boxes()[0].text,
            "Digital Configuration:\n\nRate = 11025\nFormat = 1\nDesc = Headless output\n");
  EXPECT_EQ(hl::message_boxes()[0].type, win32::MB_ICONEXCLAMATION);
}

TEST_F(SoundTest, VolumeFromTheStepAndTheEffectsVolume) {
  start();
  ASSERT_TRUE(register_bank(1, bank_of(1)));
  struct Case {
    u32 step;
    u32 fx;
    int volume;
  };
  const Case cases[] = {{0x80, 16000, 61}, {0x00, 16000, 125}, {0x7F, 16000, 127},
                        {0x80, 0, 0},      {0x10, 16383, 127}, {0xF0, 8041, 54}};
  for (const Case& c : cases) {
    nSPUFXVolume = c.fx;
    StopAllSounds();
    rA2 = effect(1, 0, c.step);
    const i32 v = VZPlaySound();
    ASSERT_GE(v, 0) << c.step;
    EXPECT_EQ(win32::AIL_sample_volume(SampleHandles[v]), c.volume) << c.step << " " << c.fx;
    EXPECT_EQ(win32::AIL_sample_loop_count(SampleHandles[v]), 1);
  }
  bLoopSound.set(1);
  rA2 = effect(1, 0);
  EXPECT_EQ(win32::AIL_sample_loop_count(SampleHandles[VZPlaySound()]), 0);
}

TEST_F(SoundTest, TheSixteenthEffectOfAFrameTakesTheLowestNumberedVoice) {
  start();
  ASSERT_TRUE(register_bank(1, bank_of(16)));
  std::vector<i32> voices;
  for (u32 s = 0; s < 16; ++s) {
    rA2 = effect(1, s);
    voices.push_back(VZPlaySound());
  }
  EXPECT_EQ(voices, (std::vector<i32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0}));
  EXPECT_EQ(Channels[0].sample, 15);
}

TEST_F(SoundTest, VoiceChoiceByStatusPriorityAndAge) {
  start();
  struct Case {
    const char* name;
    win32::DWORD status;    // of every voice
    std::vector<i16> prio;  // of voices 0..14
    u32 started, now;
    int ask;
    int answer;  // voice + 1, 0 = refused
  };
  const std::vector<i16> all9(15, 9);
  std::vector<i16> mixed(15, 9);
  mixed[4] = 3, mixed[9] = 3, mixed[12] = 5;
  const Case cases[] = {
      {"all free", win32::SMP_FREE, all9, 100, 100, 8, 1},
      {"all done", win32::SMP_DONE, all9, 100, 100, 8, 1},
      {"playing, higher priorities", win32::SMP_PLAYING, all9, 100, 100, 8, 0},
      {"playing, equal priority", win32::SMP_PLAYING, all9, 100, 100, 9, 1},
      {"playing, lowest first of equals", win32::SMP_PLAYING, mixed, 100, 100, 8, 5},
      {"playing, lowest too high", win32::SMP_PLAYING, mixed, 100, 100, 2, 0},
      {"stopped 10 ticks ago", win32::SMP_STOPPED, all9, 100, 110, 8, 0},
      {"stopped 11 ticks ago", win32::SMP_STOPPED, all9, 100, 111, 8, 1},
      {"stopped in the future", win32::SMP_STOPPED, all9, 100, 99, 8, 1},
  };
  for (const Case& c : cases) {
    for (int v = 0; v < kVoices; ++v) {
      // The voice's state by game frames; the mixer is told the opposite, and must not count.
      Channels[v] = {c.started, c.prio[size_t(v)], 1, 0};
      Channels[v].frames =
          c.status == win32::SMP_PLAYING || c.status == win32::SMP_STOPPED ? 30 : 0;
      Channels[v].stopped = c.status == win32::SMP_STOPPED;
      mss::headless::set_sample_status(
          SampleHandles[v], c.status == win32::SMP_PLAYING ? win32::SMP_DONE : win32::SMP_PLAYING);
    }
    tick.set(i16(c.now));
    EXPECT_EQ(GetSPUChannel(2, 3, c.ask), c.answer) << c.name;
    if (c.answer) {
      EXPECT_EQ(Channels[c.answer - 1].priority, c.ask) << c.name;
      EXPECT_EQ(Channels[c.answer - 1].bank, 2) << c.name;
      EXPECT_EQ(Channels[c.answer - 1].start, c.now) << c.name;
    }
  }
}

TEST_F(SoundTest, APausedVoiceIsReusableAfterTenTicks) {
  start();
  ASSERT_TRUE(register_bank(1, bank_of(16)));
  tick.set(200);
  for (u32 s = 0; s < 15; ++s) {
    rA2 = effect(1, s);
    ASSERT_EQ(VZPlaySound(), i32(s));
  }
  for (auto& c : Channels) c.priority = 9;  // outranks a new effect while it counts as playing
  PauseAllSounds();
  EXPECT_EQ(playing_voices(), 0);
  tick.set(210);
  EXPECT_EQ(GetSPUChannel(1, 15, 8), 0);
  tick.set(211);
  EXPECT_EQ(GetSPUChannel(1, 15, 8), 1);
  ResumeAllSounds();
  EXPECT_EQ(playing_voices(), 15);
}

// A voice plays for its sample's length in game frames, however far the mixer got: a request
// that may not steal it is refused until then.
TEST_F(SoundTest, AVoiceIsBusyForItsSamplesLengthInFrames) {
  start();
  ASSERT_TRUE(register_bank(1, bank_of(16, 2000)));  // 2000 frames at 11025 Hz: 12 game frames
  struct Case {
    u32 frames;    // game frames passed
    u32 mixed_ms;  // sound the mixer played meanwhile
    i32 answer;    // of a 16th effect
  };
  const Case cases[] = {{11, 0, -1}, {11, 10000, -1}, {12, 0, 0}, {12, 10000, 0}, {30, 0, 0}};
  for (const Case& c : cases) {
    StopAllSounds();
    for (u32 s = 0; s < 15; ++s) {
      rA2 = effect(1, s);
      ASSERT_EQ(VZPlaySound(), i32(s));
    }
    for (auto& ch : Channels) ch.priority = 9;  // outranks a new effect while it counts as playing
    if (c.mixed_ms) mss::headless::mix(11025 * c.mixed_ms / 1000);
    for (u32 f = 0; f < c.frames; ++f) AdvanceFrame();
    rA2 = effect(1, 15);
    EXPECT_EQ(VZPlaySound(), c.answer) << c.frames << " frames, " << c.mixed_ms << " ms mixed";
  }
}

TEST_F(SoundTest, ResetSoundMemoryStopsAndForgetsEverything) {
  start();
  ASSERT_TRUE(register_bank(0, bank_of(2)));
  ASSERT_TRUE(register_bank(6, bank_of(2)));
  rA2 = effect(6, 1);
  ASSERT_EQ(VZPlaySound(), 0);
  ResetSoundMemory();
  EXPECT_EQ(playing_voices(), 0);
  for (int b = 0; b < kBankNumbers; ++b) EXPECT_EQ(asBankToSlot[b], -1) << b;
  for (int s = 0; s < kBankSlots; ++s) EXPECT_EQ(alSoundSlotAddr[s], kEmptySlot) << s;
  for (const auto& c : Channels) EXPECT_EQ(c.priority, -1);
  rA2 = effect(6, 1);
  EXPECT_EQ(VZPlaySound(), -1);
}

// The common bank's mark lies three of its lengths past its end: the arena's bank, loaded after
// the common one, sits in that gap, and the fighters' banks that the loaders load after freeing
// back to the mark go above it and leave it whole.
TEST_F(SoundTest, TheCommonMarkKeepsTheArenasBankBelowTheFightersBanks) {
  LoadCommonSounds();
  const u32 common = alSoundSlotAddr[asBankToSlot[0]];
  const u32 length = data::GetFileLength(data::kFileSound);
  EXPECT_EQ(pTopOfCommon, common + 4 * length);
  InitSoundBank(1, data::kFileSound + 30);  // an arena's bank
  ASSERT_NE(asBankToSlot[1], -1);
  const u32 arena = alSoundSlotAddr[asBankToSlot[1]],
            arena_length = alSoundSlotLength[asBankToSlot[1]];
  ASSERT_LT(arena + arena_length, pTopOfCommon);
  const std::vector<u8> before(mem.at(arena, arena_length),
                               mem.at(arena, arena_length) + arena_length);
  for (int round = 0; round < 2; ++round) {  // a fighter change frees back to the mark and reloads
    for (int b = 2; b < kBankSlots; ++b) FreeSoundSlot(b);
    data::FreeSoundMemory(pTopOfCommon);
    InitSoundBank(2, data::kFileSound + 1);
    InitSoundBank(7, data::kFileSound + 6);
    ASSERT_NE(asBankToSlot[2], -1);
    EXPECT_EQ(alSoundSlotAddr[asBankToSlot[2]], pTopOfCommon);
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), mem.at(arena, arena_length)));
  EXPECT_EQ(alSoundSlotAddr[asBankToSlot[1]], arena);
}

TEST_F(SoundTest, FreeingTheSoundHeapKeepsBanksThatAreStillMapped) {
  // A small common bank, then a background bank that reaches past the common mark.
  const std::vector<u8> common = bank_of(1, 10);
  const u32 c = place(common);
  pTopOfCommon = c + 4 * u32(common.size());
  ASSERT_TRUE(ProcessSoundFile(0, c, u32(common.size())));
  const std::vector<u8> background = bank_of(2, 2000);
  const u32 b = place(background);
  ASSERT_TRUE(ProcessSoundFile(1, b, u32(background.size())));
  ASSERT_GT(b + background.size(), pTopOfCommon);
  ASSERT_TRUE(register_bank(2, bank_of(3)));
  FreeSoundSlot(2);
  data::FreeSoundMemory(pTopOfCommon);
  const u32 next = data::GetSoundMemory(64);
  EXPECT_GE(next, b + background.size());
  EXPECT_EQ(asBankToSlot[1], 1);
  // Without the background bank mapped the heap goes back to the mark.
  data::FreeSoundMemory(next);
  FreeSoundSlot(1);
  data::FreeSoundMemory(pTopOfCommon);
  EXPECT_EQ(data::pTopOfSoundHeap, pTopOfCommon - 4);
}

// The mixer reads a voice's image where the bank lies: freeing the bank ends its voices, so that
// bytes loaded over it later are never played.
TEST_F(SoundTest, FreeingABankEndsItsVoicesBeforeItsBytesAreReused) {
  start();
  const std::vector<u8> bytes = gen::encode_sound_bank({wav(5000, 11025, 10000)});
  const u32 at = place(bytes);
  ASSERT_TRUE(ProcessSoundFile(4, at, u32(bytes.size())));
  ASSERT_TRUE(register_bank(6, gen::encode_sound_bank({wav(5000, 11025, 3000)})));
  rA2 = effect(4, 0);
  ASSERT_EQ(VZPlaySound(), 0);
  rA2 = effect(6, 0);
  ASSERT_EQ(VZPlaySound(), 1);
  ASSERT_EQ(playing_voices(), 2);
  FreeSoundSlot(asBankToSlot[4]);
  EXPECT_EQ(win32::AIL_sample_status(SampleHandles[0]), win32::SMP_DONE);
  EXPECT_EQ(Channels[0].bank, -1);
  EXPECT_EQ(playing_voices(), 1);  // the other bank's voice plays on
  std::memset(mem.at(at, u32(bytes.size())), 0x7F, bytes.size());
  const std::vector<int16_t> out = mss::headless::mix(100);
  for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 3000 * 125 / 127) << i;
}

// The same with the mixer on a thread of its own (the ThreadSanitizer build sees any access to a
// freed bank's bytes that the mixer's lock does not order).
TEST_F(SoundTest, BanksFreedAndReloadedWhileTheMixerRuns) {
  setenv("VZ_AUDIO_PACE", "5", 1);
  start();
  unsetenv("VZ_AUDIO_PACE");
  const std::vector<u8> bytes = gen::encode_sound_bank({wav(20000, 11025, 10000)});
  const u32 at = data::GetSoundMemory(u32(bytes.size()));
  for (int round = 0; round < 50; ++round) {
    win32::AIL_lock();
    std::memcpy(mem.at(at, u32(bytes.size())), bytes.data(), bytes.size());
    win32::AIL_unlock();
    ASSERT_TRUE(ProcessSoundFile(4, at, u32(bytes.size())));
    rA2 = effect(4, 0);
    ASSERT_GE(VZPlaySound(), 0);
    FreeSoundSlot(asBankToSlot[4]);
    EXPECT_EQ(playing_voices(), 0);
    // Bytes loaded over the bank, as the loader does, while the mixer thread runs.
    std::memset(mem.at(at, u32(bytes.size())), round, bytes.size());
  }
}

TEST_F(SoundTest, ABankOverwrittenByANewLoadIsForgotten) {
  LoadCommonSounds();
  ASSERT_EQ(asBankToSlot[0], 0);
  data::ResetHeap();  // the sound heap is emptied while the common bank is still mapped
  InitSoundBank(3, data::kFileSound + 1);
  EXPECT_EQ(asBankToSlot[3], 0);  // took the common bank's place
  EXPECT_EQ(asBankToSlot[0], -1);
}

// --- CD and streams -----------------------------------------------------------------------

TEST_F(SoundTest, TheCdIsTheTrackFilesOfTheDataSet) {
  start();
  ASSERT_EQ(CDAvailable, 1u);
  // Track 1 is data, tracks 2 to 29 have files but for 19 and 21, silent tracks of no length.
  EXPECT_EQ(numDATracks, 29u);
  EXPECT_EQ(CDDA_StartPos[0], mss::kDataTrackMs);
  EXPECT_GT(CDDA_EndPos[0], CDDA_StartPos[0]);
  EXPECT_EQ(CDDA_StartPos[17], CDDA_EndPos[17]);
  EXPECT_EQ(CDDA_StartPos[18], CDDA_EndPos[17]);
  EXPECT_GT(CDDA_EndPos[18], CDDA_StartPos[18]);
  PlayCD = 1;
  struct Case {
    u32 n;
    u32 status;    // the game is told afterwards
    u32 started;   // sound::bTrackPlaying
    u32 seen;      // the game's cell bTrackPlaying
    u32 recorded;  // CurrentPlayTrack
  };
  const Case cases[] = {
      {0, win32::REDBOOK_PLAYING, 1, 1, 0},    // CD track 2
      {27, win32::REDBOOK_PLAYING, 1, 1, 27},  // CD track 29, the last
      {17, win32::REDBOOK_STOPPED, 1, 0, 17},  // track 19 has no file: a silent track of no length
      {28, win32::REDBOOK_STOPPED, 0, 0, 17},  // beyond the disc: refused
      {50, win32::REDBOOK_STOPPED, 0, 0, 17}, {0xFFF, win32::REDBOOK_STOPPED, 0, 0, 17},
  };
  for (const Case& c : cases) {
    mss::headless::clear_calls();
    rA2 = 0x80000000u | c.n;
    EXPECT_EQ(VZPlaySound(), -1) << c.n;
    EXPECT_EQ(CurrentPlayTrack, c.recorded) << c.n;
    EXPECT_EQ(AIL_redbook_statusW(), c.status) << c.n;
    EXPECT_EQ(sound::bTrackPlaying, c.started) << c.n;
    EXPECT_EQ(vz::bTrackPlaying.get(), c.seen) << c.n;
    if (c.status == win32::REDBOOK_PLAYING) {
      const auto& calls = mss::headless::calls();
      EXPECT_NE(std::find(calls.begin(), calls.end(),
                          "AIL_redbook_play " + std::to_string(CDDA_StartPos[c.n]) + " " +
                              std::to_string(CDDA_EndPos[c.n])),
                calls.end())
          << c.n;
    }
  }
}

// The CD stays silent, but the game is told the same as with CD music on: the switch is the
// player's, not the game's, and the menu's restart is not the game's either.
TEST_F(SoundTest, WithCdMusicOffARequestIsOnlyRecorded) {
  start();
  rA2 = 0x80000002u;
  EXPECT_EQ(VZPlaySound(), -1);
  EXPECT_EQ(CurrentPlayTrack, 2u);
  EXPECT_EQ(sound::bTrackPlaying, 0u);
  EXPECT_EQ(win32::AIL_redbook_status(CDHandle), win32::REDBOOK_STOPPED);
  EXPECT_EQ(AIL_redbook_statusW(), win32::REDBOOK_PLAYING);
  for (int f = 0; f < 20; ++f) AdvanceFrame();
  PlayCD = 1;  // the menu turns it on and restarts the track asked for
  StartDATrack(CurrentPlayTrack);
  EXPECT_EQ(win32::AIL_redbook_status(CDHandle), win32::REDBOOK_PLAYING);
  // The track's end comes when it would have come with CD music on from the start.
  u32 frames = 20;
  while (AIL_redbook_statusW() == win32::REDBOOK_PLAYING && frames < 100000)
    AdvanceFrame(), ++frames;
  EXPECT_EQ(frames * 16, (CDDA_EndPos[2] - CDDA_StartPos[2] + 15) / 16 * 16);
  EXPECT_EQ(vz::bTrackPlaying.get(), 0u);
}

TEST_F(SoundTest, WithoutACdMusicRequestsOnlyRecordTheTrack) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    u32 told;  // what the game is told: the track runs for its file's length when there is one
  };
  const Case cases[] = {
      {"no disc", [] { data::set_data_directory(testing::TempDir()); }, win32::REDBOOK_STOPPED},
      {"/nocdda", [] {}, win32::REDBOOK_PLAYING},
  };
  for (const Case& c : cases) {
    reset_sound_state();
    c.setup();
    ASSERT_EQ(startup_sound({.no_cd = std::string(c.name) == "/nocdda"}), 1) << c.name;
    EXPECT_EQ(CDAvailable, 0u) << c.name;
    EXPECT_EQ(CDHandle, nullptr) << c.name;
    PlayCD = 1;
    rA2 = 0x80000007;
    EXPECT_EQ(VZPlaySound(), -1) << c.name;
    EXPECT_EQ(CurrentPlayTrack, 7u) << c.name;
    EXPECT_EQ(sound::bTrackPlaying, 0u) << c.name;
    // Nothing is heard; the game waits for the track's end only when it has a file to time.
    EXPECT_EQ(AIL_redbook_statusW(), c.told) << c.name;
    data::set_data_directory("");
  }
}

TEST_F(SoundTest, VolumesFromTheGameSettings) {
  start();
  struct Case {
    u32 fx, music, spu_fx, spu_music;
  };
  const Case cases[] = {
      {55, 55, 16383, 127}, {0, 0, 0, 0}, {27, 27, 8042, 62}, {200, 56, 16383, 127}};
  for (const Case& c : cases) {
    nFXVolume.set(c.fx);
    nMusicVolume.set(c.music);
    AdjustSPUVolume();
    EXPECT_EQ(nSPUFXVolume, c.spu_fx) << c.fx;
    EXPECT_EQ(nSPUMusicVolume, c.spu_music) << c.music;
    EXPECT_EQ(win32::AIL_redbook_volume(CDHandle), c.spu_music) << c.music;
  }
}

TEST_F(SoundTest, AStreamIsClosedOnTheGameThreadInTheNextFrame) {
  start();
  PlayCD = 1;
  StartDATrack(0);
  rA2 = 0xC0000000u | 16;
  EXPECT_EQ(VZPlaySound(), -1);
  ASSERT_NE(CDStream, nullptr);
  EXPECT_EQ(sound::bTrackPlaying, 0u);  // a stream stops the track
  EXPECT_EQ(AIL_stream_statusW(), win32::SMP_PLAYING);
  EXPECT_EQ(vz::bStreamPlaying.get(), 1u);
  // A second request while one plays is dropped.
  const win32::HSTREAM first = CDStream;
  rA2 = 0xC0000000u | 17;
  VZPlaySound();
  EXPECT_EQ(CDStream, first);
  // The stream plays to its end on the mixer: the callback only marks it.
  for (int i = 0; i < 100 && !bPleaseCloseStream; ++i) mss::headless::mix(11025);
  ASSERT_EQ(bPleaseCloseStream.load(), 1u);
  EXPECT_EQ(CDStream, first);
  EXPECT_EQ(win32::AIL_stream_status(CDStream), win32::SMP_DONE);
  EXPECT_EQ(sound::bStreamPlaying, 1u);
  // The next drawn frame closes it.
  CloseFinishedStream();
  EXPECT_EQ(CDStream, nullptr);
  EXPECT_EQ(sound::bStreamPlaying, 0u);
  EXPECT_EQ(bPleaseCloseStream.load(), 0u);
}

// The game hears of a stream's end after its file's length in game frames, however far the
// mixer got meanwhile, paused frames not counted.
TEST_F(SoundTest, TheGameSeesAStreamEndAfterItsLengthInFrames) {
  start();
  std::vector<std::uint8_t> file;
  ASSERT_TRUE(read_data_file(std::string(stream_path(16)), file));
  mss::Wav wav;
  ASSERT_TRUE(mss::parse_wav(file.data(), file.size(), &wav));
  const u32 length = u32((u64(wav.frames) * 1000 + u64(wav.rate) * 16 - 1) / (u64(wav.rate) * 16));
  ASSERT_GT(length, 2u);
  struct Case {
    const char* name;
    u32 mixed_ms;  // sound the mixer plays before the frames run (beyond the stream's end: 10 s)
    bool heard;    // effects on
  };
  const Case cases[] = {{"the mixer never ran", 0, true},
                        {"the mixer ran past the end", 10000, true},
                        {"effects off", 0, false}};
  for (const Case& c : cases) {
    StopAllSounds();
    PlaySFX = c.heard;
    rA2 = 0xC0000000u | 16;
    EXPECT_EQ(VZPlaySound(), -1) << c.name;
    EXPECT_EQ(CDStream != nullptr, c.heard) << c.name;
    if (c.mixed_ms) mss::headless::mix(11025 * c.mixed_ms / 1000);
    CloseFinishedStream();
    // Two paused frames do not count.
    PauseAllSounds();
    EXPECT_EQ(AIL_stream_statusW(), win32::SMP_STOPPED) << c.name;
    AdvanceFrame();
    AdvanceFrame();
    ResumeAllSounds();
    u32 frames = 0;
    while (AIL_stream_statusW() == win32::SMP_PLAYING && frames < 100000) {
      EXPECT_EQ(vz::bStreamPlaying.get(), 1u) << c.name;
      rA2 = 0xC0000000u | 17;  // refused while the first plays
      VZPlaySound();
      AdvanceFrame();
      ++frames;
    }
    EXPECT_EQ(frames, length) << c.name;
    EXPECT_EQ(AIL_stream_statusW(), 0u) << c.name;
    EXPECT_EQ(vz::bStreamPlaying.get(), 0u) << c.name;
    EXPECT_EQ(CDStream, nullptr) << c.name;
  }
}

// A stream or a CD track file that is a directory or an endless device plays as no file, with
// a reason, instead of stopping the program or reading without end.
TEST_F(SoundTest, AStreamOrTrackThatIsNotAFileIsRefused) {
  namespace stdfs = std::filesystem;
  const stdfs::path root = stdfs::temp_directory_path() / ("vzsound_" + std::to_string(::getpid()));
  stdfs::create_directories(root / "sound" / "round1.wav");
  stdfs::create_directories(root / "cdaudio" / "track02.wav");
  stdfs::create_symlink("/dev/zero", root / "sound" / "round2.wav");
  data::set_data_directory(root.string());
  start();
  PlaySFX = 1;
  struct Case {
    std::string name;
    const char* says;
  };
  const Case cases[] = {{std::string(stream_path(0)), "a directory, not a file"},
                        {std::string(stream_path(1)), "not a regular file"},
                        {"cdaudio/track02.wav", "a directory, not a file"},
                        {std::string(stream_path(2)), nullptr}};  // no file at all
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes;
    mss::Wav w;
    const std::string error = read_sound_data_file(c.name, bytes, w);
    EXPECT_TRUE(bytes.empty()) << c.name;
    if (c.says) {
      EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    } else {
      EXPECT_EQ(error, "") << c.name;
    }
  }
  for (u32 n : {0u, 1u}) {
    rA2 = 0xC0000000u | n;
    EXPECT_EQ(VZPlaySound(), -1) << n;
    EXPECT_EQ(CDStream, nullptr) << n;
    EXPECT_FALSE(StreamInView()) << n;
  }
  PlayTrack(0);
  EXPECT_EQ(AIL_redbook_statusW(), win32::REDBOOK_STOPPED);
  stdfs::remove_all(root);
}

TEST_F(SoundTest, StreamRequestsThatAreRefused) {
  start();
  struct Case {
    const char* name;
    u32 n;
    bool effects;
  };
  const Case cases[] = {
      {"effects off", 3, false}, {"number 64", 64, true}, {"number 0xFFF", 0xFFF, true}};
  for (const Case& c : cases) {
    PlaySFX = c.effects;
    rA2 = 0xC0000000u | c.n;
    EXPECT_EQ(VZPlaySound(), -1) << c.name;
    EXPECT_EQ(CDStream, nullptr) << c.name;
    EXPECT_EQ(sound::bStreamPlaying, 0u) << c.name;
  }
}

TEST_F(SoundTest, PauseResumeAndStopReachTheStreamAndTheTrack) {
  start();
  PlayCD = 1;
  PlayTrack(0);
  ASSERT_EQ(StartXAStream(3), -1);
  PlayTrack(2);  // the track plays beside the stream when asked for directly
  PauseAllSounds();
  EXPECT_EQ(AIL_stream_statusW(), win32::SMP_STOPPED);
  EXPECT_EQ(AIL_redbook_statusW(), win32::REDBOOK_PAUSED);
  ResumeAllSounds();
  EXPECT_EQ(AIL_stream_statusW(), win32::SMP_PLAYING);
  EXPECT_EQ(AIL_redbook_statusW(), win32::REDBOOK_PLAYING);
  StopAllSounds();
  EXPECT_EQ(CDStream, nullptr);
  EXPECT_EQ(AIL_redbook_statusW(), win32::REDBOOK_STOPPED);
  EXPECT_EQ(sound::bTrackPlaying + sound::bStreamPlaying, 0u);
}

TEST_F(SoundTest, ANetworkGameSeesNothingPlaying) {
  start();
  PlayCD = 1;
  StartDATrack(0);
  StartXAStream(0);
  ASSERT_EQ(vz::bStreamPlaying.get(), 1u);
  SetNetworkGame(true);
  EXPECT_EQ(AIL_stream_statusW(), 0u);
  EXPECT_EQ(AIL_redbook_statusW(), win32::REDBOOK_STOPPED);
  EXPECT_EQ(vz::bTrackPlaying.get(), 0u);
  EXPECT_EQ(vz::bStreamPlaying.get(), 0u);
  EXPECT_EQ(sound::bStreamPlaying, 1u);  // it still plays here
  SetNetworkGame(false);
  EXPECT_EQ(vz::bStreamPlaying.get(), 1u);
  EXPECT_EQ(AIL_stream_statusW(), win32::SMP_PLAYING);
}

TEST_F(SoundTest, EffectsReachTheMixer) {
  start();
  ASSERT_TRUE(register_bank(4, gen::encode_sound_bank({wav(1000, 11025, 10000)})));
  rA2 = effect(4, 0);  // volume 125 of 127
  ASSERT_EQ(VZPlaySound(), 0);
  const std::vector<int16_t> out = mss::headless::mix(2000);
  EXPECT_EQ(out[10], 10000 * 125 / 127);
  EXPECT_EQ(out[999], 10000 * 125 / 127);
  EXPECT_EQ(out[1000], 0);
  EXPECT_EQ(win32::AIL_sample_status(SampleHandles[0]), win32::SMP_DONE);
}

}  // namespace
