/*
 * Exercises WAV parsing and the sample, stream and CD calls of the sound layer against its mixer.
 * A test opens a driver in a PCM format, attaches a generated WAV image or file to a handle and
 * starts it. With the unpaced headless device, sound advances as the test asks for frames with
 * mix, so status and output can be checked at exact points; two tests instead let a device run by
 * itself and wait with a deadline. Device choice and disc directory outlive a test, so the fixture
 * selects the device before AIL_startup and restores both after AIL_shutdown.
 */
#include "platform/mss/mss.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/mss/wav.h"
#include "tools/datagen/sound_set.h"

namespace {

using namespace win32;
namespace mss = vz::platform::mss;
namespace gen = vz::tools::datagen;

// s holds interleaved values, so a stereo image needs two per frame; the input is 16-bit even when
// the image is to have 8 bits.
std::vector<uint8_t> wav(std::vector<int16_t> s, int rate = 11025, int bits = 16,
                         int channels = 1) {
  return gen::encode_wav(s, rate, bits, channels);
}

// Derives the byte rate and block size so that the format agrees with itself: 11025 Hz, 16 bits
// and one channel give 22050 bytes a second in blocks of 2. A failed open becomes null.
HDIGDRIVER open_driver(int rate, int bits = 16, int channels = 1) {
  PCMWAVEFORMAT f{
      WAVE_FORMAT_PCM,           WORD(channels), DWORD(rate), DWORD(rate * bits / 8 * channels),
      WORD(bits / 8 * channels), WORD(bits)};
  HDIGDRIVER d = nullptr;
  return AIL_waveOutOpen(&d, nullptr, WAVE_MAPPER, &f) == 0 ? d : nullptr;
}

class MssTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mss::select_device(mss::Device::headless);
    mss::headless::set_format_filter(nullptr);
    AIL_startup();
  }
  void TearDown() override {
    // The library is closed before the device choice changes. The SDL test leaves another device
    // selected and has already shut down, so this call can be the second in a row.
    AIL_shutdown();
    mss::set_disc_directory("");
    mss::select_device(mss::Device::headless);
  }
};

TEST(Wav, MalformedImagesAreRefused) {
  // Four mono frames give a 44-byte header and 8 bytes of data, 52 in all. The offsets below count
  // in that image: format chunk at 12, its fields from 20, data chunk at 36, data size at 40.
  const std::vector<uint8_t> good = wav({1, 2, 3, 4});
  mss::Wav w;
  ASSERT_TRUE(mss::parse_wav(good.data(), good.size(), &w));
  EXPECT_EQ(w.frames, 4u);
  EXPECT_EQ(w.rate, 11025);
  EXPECT_EQ(w.image_size, good.size());
  auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
  };
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const Case cases[] = {
      {"cut in the header", [](auto& b) { b.resize(10); }},
      {"cut in the data", [](auto& b) { b.resize(b.size() - 1); }},
      {"RIFF size too big", [&](auto& b) { put32(b, 4, 0xFFFFFFF8); }},
      {"RIFF size too small", [&](auto& b) { put32(b, 4, 2); }},
      {"WAVE missing", [](auto& b) { b[8] = 'w'; }},
      {"format chunk too short", [&](auto& b) { put32(b, 16, 8); }},
      {"ADPCM", [](auto& b) { b[20] = 2; }},
      {"three channels", [](auto& b) { b[22] = 3; }},
      {"12 bits", [](auto& b) { b[34] = 12; }},
      {"rate 0", [&](auto& b) { put32(b, 24, 0); }},
      {"wrong block size", [](auto& b) { b[32] = 4; }},
      {"data past the image", [&](auto& b) { put32(b, 40, 1000); }},
      {"no data chunk", [](auto& b) { std::memcpy(b.data() + 36, "junk", 4); }},
      {"a stereo format after the data",
       [&](auto& b) {
         // Copies the 24 bytes of the format chunk, an 8-byte chunk header and 16 bytes of fields,
         // so the channels sit at 8 + 2 and the block size at 8 + 12.
         std::vector<uint8_t> format(b.begin() + 12, b.begin() + 36);
         format[10] = 2;  // channels
         format[20] = 4;  // block size
         b.insert(b.end(), format.begin(), format.end());
         // The RIFF size leaves out the first 8 bytes: 52 + 24 - 8 = 68. With it right, the
         // refusal comes from the late format and not from the length.
         put32(b, 4, uint32_t(b.size() - 8));
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    c.spoil(b);
    std::string why;
    EXPECT_FALSE(mss::parse_wav(b.data(), b.size(), &w, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST_F(MssTest, SamplesMixAtTheDriversRateWithVolumeAndLoops) {
  HDIGDRIVER d = open_driver(11025);
  ASSERT_NE(d, nullptr);
  struct Case {
    const char* name;
    int rate, bits, loops, volume;
    size_t frames;      // in the image
    size_t expect_out;  // frames of sound the mixer gives
    int16_t value;      // of every output frame of sound
  };
  // Output length is frames * loops * 11025 / rate: 100 frames at 22050 Hz give 50, and 50 at 5512
  // Hz about 100. Volume 64 scales 12000 to 6047; with 8 bits the low byte is lost, so 12000
  // becomes 46 * 256 = 11776.
  const Case cases[] = {
      {"same rate", 11025, 16, 1, 127, 100, 100, 12000},
      {"double rate plays half as long", 22050, 16, 1, 127, 100, 50, 12000},
      {"half rate plays twice as long", 5512, 16, 1, 127, 50, 101, 12000},
      {"two loops", 11025, 16, 2, 127, 40, 80, 12000},
      {"half volume", 11025, 16, 1, 64, 100, 100, int16_t(12000 * 64 / 127)},
      {"8 bits", 11025, 8, 1, 127, 100, 100, int16_t((12000 >> 8) << 8)},
  };
  for (const Case& c : cases) {
    HSAMPLE s = AIL_allocate_sample_handle(d);
    const std::vector<uint8_t> image = wav(std::vector<int16_t>(c.frames, 12000), c.rate, c.bits);
    ASSERT_EQ(AIL_set_sample_file(s, image.data(), DWORD(image.size())), 1) << c.name;
    AIL_set_sample_volume(s, c.volume);
    AIL_set_sample_loop_count(s, c.loops);
    AIL_start_sample(s);
    EXPECT_EQ(AIL_sample_status(s), SMP_PLAYING) << c.name;
    // 400 frames outlast the longest case, so the sample is done afterwards, and the zeros that
    // follow it let non-zero values be counted as sound.
    const std::vector<int16_t> out = mss::headless::mix(400);
    size_t sounding = 0;
    for (int16_t v : out) sounding += v != 0 ? 1 : 0;
    EXPECT_NEAR(double(sounding), double(c.expect_out), 1.0) << c.name;
    EXPECT_EQ(out[0], c.value) << c.name;
    EXPECT_EQ(AIL_sample_status(s), SMP_DONE) << c.name;
    AIL_release_sample_handle(s);
  }
}

TEST_F(MssTest, SampleStatusThroughItsLife) {
  HDIGDRIVER d = open_driver(11025);
  HSAMPLE s = AIL_allocate_sample_handle(d);
  EXPECT_EQ(AIL_sample_status(s), SMP_FREE);
  const std::vector<uint8_t> image = wav(std::vector<int16_t>(1000, 5));
  EXPECT_EQ(AIL_set_sample_file(s, image.data(), 20), 0);  // cut short: refused
  ASSERT_EQ(AIL_set_sample_file(s, image.data(), DWORD(image.size())), 1);
  AIL_set_sample_loop_count(s, 0);
  AIL_start_sample(s);
  EXPECT_EQ(AIL_sample_status(s), SMP_PLAYING);
  // Five times the sample's length, which a loop count of 0 must outlast.
  mss::headless::mix(5000);
  EXPECT_EQ(AIL_sample_status(s), SMP_PLAYING);  // loops for ever
  AIL_stop_sample(s);
  EXPECT_EQ(AIL_sample_status(s), SMP_STOPPED);
  EXPECT_EQ(mss::headless::mix(10)[0], 0);
  AIL_resume_sample(s);
  EXPECT_EQ(AIL_sample_status(s), SMP_PLAYING);
  EXPECT_EQ(mss::headless::mix(10)[0], 5);
  AIL_end_sample(s);
  EXPECT_EQ(AIL_sample_status(s), SMP_DONE);
  AIL_resume_sample(s);  // only a stopped sample resumes
  EXPECT_EQ(AIL_sample_status(s), SMP_DONE);
  AIL_release_sample_handle(s);
  EXPECT_EQ(AIL_sample_status(s), SMP_FREE);  // a stale handle is recognised
  // Starting through a released handle does nothing, so the mix stays silent.
  AIL_start_sample(s);
  EXPECT_EQ(mss::headless::mix(10)[0], 0);
}

std::atomic<HSTREAM> g_ended{nullptr};  // written on the mixer's thread
void on_end(HSTREAM s) { g_ended = s; }

TEST_F(MssTest, AStreamCallsBackFromTheMixerWhenItEnds) {
  // The process id keeps test processes running at the same time out of each other's files.
  const auto dir =
      std::filesystem::path(testing::TempDir()) / ("vz_mss_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "s.wav";
  const std::vector<uint8_t> image = wav(std::vector<int16_t>(300, 100), 22050);
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // opened for playing.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  HDIGDRIVER d = open_driver(11025);
  EXPECT_EQ(AIL_open_stream(d, (dir / "missing.wav").c_str(), 131072), nullptr);
  HSTREAM s = AIL_open_stream(d, file.c_str(), 131072);
  ASSERT_NE(s, nullptr);
  // g_ended is shared between tests and may still hold an earlier stream.
  g_ended = nullptr;
  AIL_register_stream_callback(s, &on_end);
  AIL_start_stream(s);
  EXPECT_EQ(AIL_stream_status(s), SMP_PLAYING);
  mss::headless::mix(100);
  EXPECT_EQ(g_ended.load(), nullptr);
  AIL_pause_stream(s, 1);
  EXPECT_EQ(AIL_stream_status(s), SMP_STOPPED);
  // Far more than the 50 output frames left, so a callback here would show that the pause did not
  // hold the position.
  mss::headless::mix(500);
  EXPECT_EQ(g_ended.load(), nullptr);
  AIL_pause_stream(s, 0);
  mss::headless::mix(100);
  EXPECT_EQ(g_ended.load(), s);  // 300 frames at twice the rate: 150 output frames
  EXPECT_EQ(AIL_stream_status(s), SMP_DONE);
  AIL_close_stream(s);
  EXPECT_EQ(AIL_stream_status(s), SMP_DONE);
  std::filesystem::remove_all(dir);
}

// With VZ_AUDIO_PACE the headless driver plays on a thread of its own: a sample ends and a
// stream calls back without anyone mixing, and closing the library stops the thread.
TEST_F(MssTest, APacedHeadlessDriverPlaysOnItsOwn) {
  // SetUp started the library before the variable was set, so it is closed and started again to
  // take up the pace.
  AIL_shutdown();
  ::setenv("VZ_AUDIO_PACE", "20", 1);
  AIL_startup();
  const auto dir =
      std::filesystem::path(testing::TempDir()) / ("vz_mss_pace_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "s.wav";
  const std::vector<uint8_t> image = wav(std::vector<int16_t>(11025, 100));  // one second
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  HDIGDRIVER d = open_driver(11025);
  ASSERT_NE(d, nullptr);
  HSAMPLE h = AIL_allocate_sample_handle(d);
  AIL_init_sample(h);
  ASSERT_EQ(AIL_set_sample_file(h, image.data(), DWORD(image.size())), 1);
  HSTREAM s = AIL_open_stream(d, file.c_str(), 131072);
  ASSERT_NE(s, nullptr);
  g_ended = nullptr;
  // Registered before the start, because the driver's own thread can reach the end without the
  // test taking part.
  AIL_register_stream_callback(s, &on_end);
  AIL_start_sample(h);
  AIL_start_stream(s);
  // A second of sound at twenty times real time: about 50 ms; give it five seconds.
  for (int i = 0; i < 5000 && (AIL_sample_status(h) != SMP_DONE || g_ended.load() != s); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(AIL_sample_status(h), SMP_DONE);
  EXPECT_EQ(g_ended.load(), s);
  AIL_close_stream(s);
  AIL_shutdown();
  ::unsetenv("VZ_AUDIO_PACE");
  // Leaves the library running without the pace for TearDown to close.
  AIL_startup();
  std::filesystem::remove_all(dir);
}

TEST_F(MssTest, TheCdIsADirectoryOfTrackFiles) {
  const auto dir =
      std::filesystem::path(testing::TempDir()) / ("vz_disc_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  mss::set_disc_directory(dir.string());
  EXPECT_EQ(AIL_redbook_open(0), nullptr);  // no track files: no disc
  auto put = [&](int track, size_t frames) {
    const std::vector<uint8_t> image = wav(std::vector<int16_t>(frames * 2, 300), 11025, 16, 2);
    std::ofstream(dir / mss::track_file_name(track), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  };
  put(2, 11025);          // one second
  // 5513 frames last just over 500 ms and 5512 just under, so the extra frame lets the track end
  // at 3500.
  put(4, 11025 / 2 + 1);  // half a second
  HDIGDRIVER d = open_driver(11025);
  ASSERT_NE(d, nullptr);
  HREDBOOK h = AIL_redbook_open(0);
  ASSERT_NE(h, nullptr);
  // The count is the highest track number, not the number of files: tracks 2 and 4 make 4.
  EXPECT_EQ(AIL_redbook_tracks(h), 4u);
  struct Info {
    DWORD track, start, end;
  };
  // Positions are in milliseconds. Track 1 has no file but takes up 2000, track 2 runs 1000 from
  // there, track 3 has neither file nor length, and a track past the last gives 0 and 0.
  for (const Info& i : {Info{1, 0, 2000}, Info{2, 2000, 3000}, Info{3, 3000, 3000},
                        Info{4, 3000, 3500}, Info{5, 0, 0}}) {
    DWORD s = 9, e = 9;
    AIL_redbook_track_info(h, i.track, &s, &e);
    EXPECT_EQ(s, i.start) << i.track;
    EXPECT_EQ(e, i.end) << i.track;
  }
  EXPECT_EQ(AIL_redbook_status(h), REDBOOK_STOPPED);
  ASSERT_EQ(AIL_redbook_play(h, 3000, 3500), 1u);
  EXPECT_EQ(AIL_redbook_status(h), REDBOOK_PLAYING);
  AIL_redbook_set_volume(h, 127);
  // Both channels hold 300, so the mono output is 300 at full volume.
  EXPECT_EQ(mss::headless::mix(1)[0], 300);
  AIL_redbook_pause(h);
  EXPECT_EQ(AIL_redbook_status(h), REDBOOK_PAUSED);
  AIL_redbook_resume(h);
  EXPECT_EQ(AIL_redbook_status(h), REDBOOK_PLAYING);
  mss::headless::mix(11025);
  EXPECT_EQ(AIL_redbook_status(h), REDBOOK_STOPPED);  // played to the track's end
  EXPECT_EQ(AIL_redbook_play(h, 9000, 9500), 0u);     // not on the disc
  AIL_redbook_play(h, 2000, 3000);
  AIL_redbook_stop(h);
  EXPECT_EQ(AIL_redbook_status(h), REDBOOK_STOPPED);
  AIL_redbook_close(h);
  EXPECT_EQ(AIL_redbook_status(h), REDBOOK_ERROR);
  std::filesystem::remove_all(dir);
}

TEST_F(MssTest, OneDriverAtATimeInAPcmFormat) {
  struct Case {
    int rate, bits, channels;
    bool opens;
  };
  const Case cases[] = {{11025, 16, 1, true},
                        {44100, 8, 2, true},
                        {11025, 12, 1, false},
                        {11025, 16, 3, false},
                        {100, 16, 1, false}};
  for (const Case& c : cases) {
    HDIGDRIVER d = open_driver(c.rate, c.bits, c.channels);
    EXPECT_EQ(d != nullptr, c.opens) << c.rate << " " << c.bits << " " << c.channels;
    if (d) {
      // Refused while d is open; without the close that follows, the next valid format would be
      // refused too.
      EXPECT_EQ(open_driver(22050), nullptr);  // a second one does not open
      AIL_waveOutClose(d);
    }
  }
}

#ifdef VZ_HAVE_SDL2
// The real mixer on SDL's audio device (the dummy driver, which plays into nothing at the
// real pace): a bank sample comes out non-silent, at the device's rate, for its length.
TEST_F(MssTest, AGeneratedEffectPlaysThroughTheSdlDevice) {
  // The last argument, 0, keeps a driver already chosen in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  AIL_shutdown();
  mss::select_device(mss::Device::sdl2);
  AIL_startup();
  HDIGDRIVER d = open_driver(11025);
  ASSERT_NE(d, nullptr) << "no SDL audio device, not even the dummy one";
  const std::vector<int16_t> samples = gen::synth_effect(1, 1, 11025);
  const std::vector<uint8_t> image = gen::encode_wav(samples, 11025, 8, 1);
  const double seconds = double(samples.size()) / 11025.0;
  HSAMPLE s = AIL_allocate_sample_handle(d);
  ASSERT_EQ(AIL_set_sample_file(s, image.data(), DWORD(image.size())), 1);
  // Capture begins before the sample does, so its first frames are recorded.
  mss::sdl::capture(true);
  AIL_start_sample(s);
  // The deadline turns a stalled device into a failed check instead of an endless wait.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (AIL_sample_status(s) == SMP_PLAYING && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int rate = 0, channels = 0;
  const std::vector<int16_t> out = mss::sdl::captured(&rate, &channels);
  mss::sdl::capture(false);
  ASSERT_EQ(AIL_sample_status(s), SMP_DONE);
  ASSERT_GT(rate, 0);
  ASSERT_GT(channels, 0);
  // From the first to the last sounding frame: the effect's length at the device's rate.
  size_t first = out.size(), last = 0;
  // first begins at the buffer's size, which stands for nothing found; values up to 64 either way
  // count as silence.
  for (size_t i = 0; i < out.size(); ++i) {
    if (std::abs(out[i]) > 64) {
      first = std::min(first, i);
      last = i;
    }
  }
  ASSERT_LT(first, out.size()) << "silence";
  // Captured values are interleaved: a span of 88200 at 44100 Hz with 2 channels is one second.
  const double played = double(last - first) / channels / rate;
  // The slack is 15 percent plus 10 ms, or 0.16 s for an effect of one second, since quiet ends
  // can fall below the threshold.
  EXPECT_NEAR(played, seconds, seconds * 0.15 + 0.01) << rate << " Hz, " << channels << " channels";
  AIL_shutdown();
}
#endif

}  // namespace
