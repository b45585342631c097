/*
 * Mixes samples, file streams and CD tracks into the 16-bit output of a single driver, and
 * implements the handle calls that steer them. Each kind of voice holds a Player: the calls change
 * its fields under Lock, and detail::mix reads them on the device's thread or, headless, inside
 * headless::mix. AIL_startup must come before AIL_waveOutOpen, which installs the driver that
 * samples and streams are then opened on. A call first checks its handle with live(), so one that
 * no longer counts yields a neutral result. Closing the driver also ends its streams and silences
 * the CD.
 */
#include "platform/mss/mss.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/fs/read.h"
#include "platform/mss/internal.h"
#include "platform/mss/wav.h"

namespace vz::platform::mss::detail {

// What one voice plays: a PCM view, its position (32.32 frames) and how it ends.
struct Player {
  // Points into bytes owned elsewhere: the caller's image for a sample, Stream::file for a stream,
  // Redbook::loaded for the CD. Those bytes must outlive the view.
  Wav src;
  // The high 32 bits are the frame index in the source, the low 32 the fraction: frame 1.5 is
  // 0x180000000.
  std::uint64_t pos = 0;
  std::uint32_t end = 0;  // frames played before the loop or the end
  int volume = 127;
  int loops = 1;  // 0 = for ever
  int looped = 0;
  win32::DWORD status = win32::SMP_DONE;

  // Volume and loop count go back to their defaults too, so a caller that wants to keep the volume
  // has to save it first.
  void reset() { *this = Player{}; }
};

}  // namespace vz::platform::mss::detail

using vz::platform::mss::detail::Player;

namespace win32 {

struct DigDriver {
  // The mixer writes 16-bit samples whatever bits says; that value is only reported back to the
  // host.
  int rate = 0, bits = 0, channels = 0;
  std::unique_ptr<vz::platform::mss::detail::Output> out;
  // Held by pointer, so that a handle stays valid when the vector grows.
  std::vector<std::unique_ptr<Sample>> samples;
};

struct Sample {
  DigDriver* driver = nullptr;
  bool live = true;
  Player p;
  DWORD scripted = 0;  // a status a test scripted, 0 = none
};

struct Stream {
  std::vector<std::uint8_t> file;
  Player p;
  AILSTREAMCB callback = nullptr;
};

struct Redbook {
  struct Track {
    DWORD start = 0, end = 0;
    std::string path;  // empty: no file for this track
  };
  std::vector<Track> tracks;  // index 0 is track 1, the data track
  // The bytes of the track last played, which p.src points into; reset p before clearing or
  // replacing them.
  std::vector<std::uint8_t> loaded;
  Player p;
};

}  // namespace win32

namespace vz::platform::mss {
namespace {

using namespace ::win32;

// Recursive, because a thread inside AIL_lock or a stream callback may call the library again.
std::recursive_mutex g_mutex;
bool g_started = false;
LONG g_preferences[64] = {};
std::unique_ptr<DigDriver> g_driver;
std::vector<std::unique_ptr<Stream>> g_streams;
std::unique_ptr<Redbook> g_redbook;
std::string g_disc;
bool g_device_chosen = false;
Device g_device = Device::headless;
std::vector<std::string> g_calls;
void (*g_call_hook)(const std::string&) = nullptr;
bool (*g_filter)(int, int, int) = nullptr;

constexpr size_t kCallLogLimit = 100000;
constexpr std::size_t kMaxFileBytes = 256u << 20;

// The library's lock, and the device's while a driver is open.
struct Lock {
  // The library's lock comes first, so that g_driver cannot change between the test and the
  // device's lock.
  Lock() {
    g_mutex.lock();
    if (g_driver && g_driver->out) g_driver->out->lock();
  }
  // Looks g_driver up again, so the guarded code must not install or remove a driver: the wrong
  // device, or none, would be unlocked. AIL_waveOutOpen and close_driver therefore lock by hand.
  ~Lock() {
    if (g_driver && g_driver->out) g_driver->out->unlock();
    g_mutex.unlock();
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};

// Logs a call as its name and numbers, such as "AIL_set_sample_volume 3 100" without the handle,
// so just "AIL_set_sample_volume 100". Once the log is full, further calls are dropped and the
// hook no longer runs. The library calls use this before taking their own Lock, so the hook can
// call back in.
template <typename... A>
void note(const char* name, A... args) {
  if (device() != Device::headless || g_calls.size() >= kCallLogLimit) return;
  std::string s = name;
  ((s += ' ', s += std::to_string(args)), ...);
  g_calls.push_back(std::move(s));
  if (g_call_hook) g_call_hook(g_calls.back());
}

// Reads through the handle, which works for a released sample because its Sample stays in the
// driver's list. Call it with the lock held, like the other two.
bool live(HSAMPLE s) {
  return s && s->live && s->driver && g_driver && s->driver == g_driver.get();
}
// Compares addresses without reading through the handle, since a closed stream's memory is gone.
bool live(HSTREAM s) {
  return s &&
         std::any_of(g_streams.begin(), g_streams.end(), [&](auto& p) { return p.get() == s; });
}
bool live(HREDBOOK h) { return h && g_redbook && h == g_redbook.get(); }

bool read_file(const std::string& path, std::vector<std::uint8_t>* out) {
  std::string error;
  return read_sound_file(path, *out, error);
}

// One source sample on the 16-bit scale. A mono source answers for both channels. 8-bit data is
// unsigned around 128, so 255 becomes 127 * 256 = 32512 and 0 becomes -32768; 16-bit data is
// little-endian.
int sample_at(const Wav& w, std::uint32_t frame, int channel) {
  const int c = std::min(channel, w.channels - 1);
  if (w.bits == 8) return (int(w.data[std::size_t(frame) * w.channels + c]) - 128) << 8;
  const std::uint8_t* p = w.data + (std::size_t(frame) * w.channels + c) * 2;
  return std::int16_t(p[0] | p[1] << 8);
}

// Adds the player into `acc`; true when it played to its end just now.
bool mix_player(Player& p, std::int32_t* acc, std::uint32_t frames, int rate, int channels) {
  if (p.status != SMP_PLAYING) return false;
  // An empty sound ends at once but still counts as having ended, so that a stream's callback
  // runs.
  if (p.end == 0) {
    p.status = SMP_DONE;
    return true;
  }
  // Source frames per output frame in 32.32: a 22050 Hz source on a 44100 Hz driver steps by
  // 0x80000000, half a frame.
  const std::uint64_t step = (std::uint64_t(p.src.rate) << 32) / std::uint64_t(rate);
  for (std::uint32_t f = 0; f < frames; ++f) {
    std::uint32_t i = std::uint32_t(p.pos >> 32);
    // The end is noticed when a frame past it is needed. A sound whose last frame fills the buffer
    // exactly is reported by the next mix, not this one.
    if (i >= p.end) {
      ++p.looped;
      if (p.loops != 0 && p.looped >= p.loops) {
        p.status = SMP_DONE;
        return true;
      }
      // Keeps the fraction across the loop, so the pitch does not jump: with 100 frames, position
      // 100.5 goes on at 0.5. If one step spans more than the whole sound, the position is still
      // past the end and restarts at 0.
      p.pos -= std::uint64_t(p.end) << 32;
      i = std::uint32_t(p.pos >> 32);
      if (i >= p.end) p.pos = 0, i = 0;
    }
    // The last frame blends with itself instead of reading past the data.
    const std::uint32_t next = i + 1 < p.end ? i + 1 : i;
    // The top 16 bits of the fraction. It is 64 bits wide because a sample difference of up to
    // 65535 times this would overflow an int. Halfway between 100 and 200 gives 100 + (100 * 32768
    // >> 16) = 150.
    const std::int64_t frac = std::int64_t((p.pos >> 16) & 0xFFFF);
    int v[2];
    for (int c = 0; c < 2; ++c) {
      const int a = sample_at(p.src, i, c), b = sample_at(p.src, next, c);
      v[c] = int(a + ((b - a) * frac >> 16));
    }
    if (channels == 1) {
      const int m = p.src.channels == 2 ? (v[0] + v[1]) / 2 : v[0];
      // 127 is full volume; a sample of 1000 at volume 64 adds 64000 / 127 = 503.
      acc[f] += m * p.volume / 127;
    } else {
      acc[2 * f] += v[0] * p.volume / 127;
      acc[2 * f + 1] += v[1] * p.volume / 127;
    }
    p.pos += step;
  }
  return false;
}

// Rewinds a paused or playing voice as well; volume and loop count are kept. Without data the
// voice counts as done.
void start_player(Player& p) {
  p.pos = 0;
  p.looped = 0;
  p.status = p.src.data ? SMP_PLAYING : SMP_DONE;
}

// The product needs 64 bits: 100000 ms at 44100 Hz is 4,410,000,000 before the division. 1500 ms
// at 22050 Hz gives 33075 frames.
DWORD ms_to_frames(DWORD ms, int rate) {
  return DWORD(std::uint64_t(ms) * std::uint64_t(rate) / 1000);
}

// Takes the driver out of g_driver under both locks, then closes the device with neither held. The
// caller must not hold a Lock: the headless close waits for a thread that may itself be waiting
// for the device's lock.
void close_driver() {
  if (!g_driver) return;
  std::unique_ptr<DigDriver> d;
  {
    // Under the device's lock too: its callback may be mixing this driver right now.
    std::lock_guard<std::recursive_mutex> hold(g_mutex);
    // Kept aside because g_driver is null after the move, while the device still has to be
    // unlocked.
    vz::platform::mss::detail::Output* out = g_driver->out.get();
    if (out) out->lock();
    g_streams.clear();
    if (g_redbook) g_redbook->p.reset();
    d = std::move(g_driver);
    if (out) out->unlock();
  }
  // The device is closed outside the lock its callback takes.
  if (d->out) d->out->close();
}

}  // namespace

namespace detail {

void mix(std::int16_t* out, std::uint32_t frames) {
  DigDriver* d = g_driver.get();
  if (!d) {
    std::memset(out, 0, std::size_t(frames) * 2);
    return;
  }
  // Sums in 32 bits and clamps at the end, so loud voices saturate instead of wrapping: 30000 +
  // 30000 comes out as 32767.
  std::vector<std::int32_t> acc(std::size_t(frames) * d->channels, 0);
  for (auto& s : d->samples)
    if (s->live) mix_player(s->p, acc.data(), frames, d->rate, d->channels);
  // Callbacks wait until the mixing is over, because one may close its stream and so change
  // g_streams during the loop above.
  std::vector<std::pair<AILSTREAMCB, HSTREAM>> ended;
  for (auto& s : g_streams)
    if (mix_player(s->p, acc.data(), frames, d->rate, d->channels) && s->callback)
      ended.emplace_back(s->callback, s.get());
  if (g_redbook) mix_player(g_redbook->p, acc.data(), frames, d->rate, d->channels);
  for (std::size_t i = 0; i < acc.size(); ++i)
    out[i] = std::int16_t(std::clamp(acc[i], -32768, 32767));
  for (auto& [cb, s] : ended) cb(s);
}

}  // namespace detail

bool read_sound_file(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                     bool* missing) {
  return vz::fs::read_file(path, kMaxFileBytes, out, error, missing);
}

// Read by the next AIL_redbook_open; a CD already open keeps the paths it found.
void set_disc_directory(const std::string& dir) {
  std::lock_guard<std::recursive_mutex> hold(g_mutex);
  g_disc = dir;
}

void select_device(Device d) {
  g_device = d;
  g_device_chosen = true;
}

// Without a choice by select_device, the first call asks the backend and the answer then sticks.
Device device() {
  if (!g_device_chosen) {
    g_device = platform::backend() == platform::Backend::sdl2 ? Device::sdl2 : Device::headless;
    g_device_chosen = true;
  }
  return g_device;
}

namespace headless {

void set_format_filter(bool (*accept)(int, int, int)) { g_filter = accept; }
const std::vector<std::string>& calls() { return g_calls; }
void clear_calls() { g_calls.clear(); }
void set_call_hook(void (*hook)(const std::string&)) { g_call_hook = hook; }

std::vector<std::int16_t> mix(std::uint32_t frames) {
  Lock hold;
  if (!g_driver) return {};
  std::vector<std::int16_t> out(std::size_t(frames) * g_driver->channels);
  detail::mix(out.data(), frames);
  return out;
}

// The script holds until the sample is next initialised, started, stopped, resumed or ended; a
// status of 0 removes it.
void set_sample_status(::win32::HSAMPLE s, ::win32::DWORD status) {
  Lock hold;
  if (live(s)) s->scripted = status;
}

// The callback is fetched under the lock but run after its release.
void end_stream(::win32::HSTREAM s) {
  AILSTREAMCB cb = nullptr;
  {
    Lock hold;
    if (!live(s)) return;
    s->p.status = SMP_DONE;
    cb = s->callback;
  }
  if (cb) cb(s);
}

}  // namespace headless

namespace detail {

// No device. With VZ_AUDIO_PACE=N (N > 0) a thread of its own mixes N milliseconds of sound
// every millisecond, as a sound card on its own clock would, so that runs can show that nothing
// the game sees depends on how fast the sound plays; otherwise only mix() runs the mixer.
class HeadlessOutput : public Output {
 public:
  // Stops the thread first: destroying a std::thread that is still joinable terminates the
  // program.
  ~HeadlessOutput() override { close(); }
  bool open(int rate, int channels) override {
    if (rate <= 0 || channels <= 0) return false;
    const char* pace = std::getenv("VZ_AUDIO_PACE");
    const long ms = pace ? std::strtol(pace, nullptr, 10) : 0;
    if (ms > 0) {
      // The cap also keeps the product within a 32-bit long: 10000 * 192000 = 1,920,000,000. At
      // 44100 Hz, 5 ms gives 220 frames a turn.
      const std::uint32_t frames = std::uint32_t(std::min<long>(ms, 10000) * rate / 1000);
      running_ = true;
      thread_ = std::thread([this, frames, channels] {
        std::vector<std::int16_t> out(std::size_t(frames) * std::size_t(channels));
        while (running_) {
          {
            std::lock_guard<std::recursive_mutex> hold(mutex_);
            detail::mix(out.data(), frames);
          }
          // Sleeps with the lock released, so that library calls get their turn.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      });
    }
    return true;
  }
  // Clears the flag before joining, or the loop would not end. Do not call it with the device's
  // lock held; a second call does nothing.
  void close() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  void lock() override { mutex_.lock(); }
  void unlock() override { mutex_.unlock(); }

 private:
  // Recursive, because a stream callback runs while the mixing thread holds it and may lock it
  // again through a library call.
  std::recursive_mutex mutex_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

std::unique_ptr<Output> make_headless_output() { return std::make_unique<HeadlessOutput>(); }

}  // namespace detail
}  // namespace vz::platform::mss

namespace win32 {

using namespace vz::platform::mss;

INT AIL_startup() {
  note("AIL_startup");
  g_started = true;
  return 1;
}

// The driver goes before the Lock is taken, as close_driver requires.
void AIL_shutdown() {
  note("AIL_shutdown");
  close_driver();
  Lock hold;
  g_redbook.reset();
  g_started = false;
  std::fill(std::begin(g_preferences), std::end(g_preferences), 0);
}

// A number outside the table is ignored and returns 0, just like a preference still at its initial
// 0.
LONG AIL_set_preference(UINT number, LONG value) {
  note("AIL_set_preference", number, value);
  if (number >= std::size(g_preferences)) return 0;
  LONG old = g_preferences[number];
  g_preferences[number] = value;
  return old;
}

// Zeroed memory; a request for 0 bytes gets one byte, so that null means failure only.
void* AIL_mem_alloc_lock(DWORD size) { return std::calloc(1, size ? size : 1); }
void AIL_mem_free_lock(void* p) { std::free(p); }

// Returns 1 for a null argument, a library not started or a driver already open, 2 for a bad
// format, 3 when the filter refuses it and 4 when the device does not open.
LONG AIL_waveOutOpen(HDIGDRIVER* driver, void*, INT dev, const PCMWAVEFORMAT* f) {
  if (!driver || !f) return 1;
  *driver = nullptr;
  note("AIL_waveOutOpen", dev, int(f->nSamplesPerSec), int(f->wBitsPerSample), int(f->nChannels));
  if (!g_started || g_driver) return 1;
  const int rate = int(f->nSamplesPerSec), bits = f->wBitsPerSample, ch = f->nChannels;
  // The derived fields must agree with the rest: 22050 Hz, 16 bits, stereo needs a block of 4
  // bytes and 88200 bytes a second.
  if (f->wFormatTag != WAVE_FORMAT_PCM || (bits != 8 && bits != 16) || ch < 1 || ch > 2 ||
      rate < 4000 || rate > 192000 || f->nBlockAlign != bits / 8 * ch ||
      f->nAvgBytesPerSec != DWORD(rate) * f->nBlockAlign)
    return 2;
  if (device() == Device::headless && g_filter && !g_filter(rate, bits, ch)) return 3;
  auto d = std::make_unique<DigDriver>();
  d->rate = rate, d->bits = bits, d->channels = ch;
#ifdef VZ_HAVE_SDL2
  d->out = device() == Device::sdl2 ? detail::make_sdl_output() : detail::make_headless_output();
#else
  d->out = detail::make_headless_output();
#endif
  // The device may call back as soon as it opens: the driver is in place first.
  DigDriver* raw = d.get();
  {
    std::lock_guard<std::recursive_mutex> hold(g_mutex);
    g_driver = std::move(d);
  }
  if (!raw->out->open(rate, ch)) {
    std::lock_guard<std::recursive_mutex> hold(g_mutex);
    g_driver.reset();
    return 4;
  }
  *driver = raw;
  return 0;
}

// Takes no Lock, as close_driver must run without one. A handle that is not the open driver is
// ignored.
void AIL_waveOutClose(HDIGDRIVER driver) {
  note("AIL_waveOutClose");
  if (driver && driver == g_driver.get()) close_driver();
}

void AIL_digital_configuration(HDIGDRIVER driver, INT* rate, INT* format, char* description) {
  note("AIL_digital_configuration");
  Lock hold;
  const bool ok = driver && driver == g_driver.get();
  if (rate) *rate = ok ? driver->rate : 0;
  // Builds the DIG_F_ value: 2 for stereo plus 1 for 16 bits, so 16-bit stereo is 3.
  if (format) *format = ok ? (driver->channels == 2 ? 2 : 0) + (driver->bits == 16 ? 1 : 0) : 0;
  if (description) {
    const char* text = !ok ? "" : device() == Device::sdl2 ? "SDL audio device" : "Headless output";
    std::snprintf(description, 128, "%s", text);
  }
}

// The driver must stay the same until AIL_unlock, which looks up g_driver again to find the device
// to release.
void AIL_lock() {
  g_mutex.lock();
  if (g_driver && g_driver->out) g_driver->out->lock();
}

void AIL_unlock() {
  if (g_driver && g_driver->out) g_driver->out->unlock();
  g_mutex.unlock();
}

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver) {
  note("AIL_allocate_sample_handle");
  Lock hold;
  if (!driver || driver != g_driver.get()) return nullptr;
  int in_use = 0;
  // Released samples stay in the list but do not count towards the limit.
  for (auto& s : driver->samples) in_use += s->live ? 1 : 0;
  if (in_use >= AIL_MAX_SAMPLES) return nullptr;
  auto s = std::make_unique<Sample>();
  s->driver = driver;
  driver->samples.push_back(std::move(s));
  return driver->samples.back().get();
}

void AIL_release_sample_handle(HSAMPLE s) {
  note("AIL_release_sample_handle");
  Lock hold;
  if (!live(s)) return;
  // Drops the view of the caller's image, so the mixer no longer reads it once this returns.
  s->p.reset();
  s->live = false;  // stays allocated: a stale handle is recognised
}

void AIL_init_sample(HSAMPLE s) {
  note("AIL_init_sample");
  Lock hold;
  if (!live(s)) return;
  s->p.reset();
  s->scripted = 0;
}

INT AIL_set_sample_file(HSAMPLE s, const void* image, DWORD size) {
  note("AIL_set_sample_file", size);
  Lock hold;
  if (!live(s)) return 0;
  Wav w;
  // Happens before parsing, so a rejected image leaves the sample without a file. Volume and loop
  // count are reset as well: set them after this call.
  s->p.reset();
  if (!parse_wav(static_cast<const std::uint8_t*>(image), size, &w)) return 0;
  s->p.src = w;
  s->p.end = w.frames;
  return 1;
}

void AIL_set_sample_volume(HSAMPLE s, INT volume) {
  note("AIL_set_sample_volume", volume);
  Lock hold;
  if (live(s)) s->p.volume = std::clamp(volume, 0, 127);
}

INT AIL_sample_volume(HSAMPLE s) {
  Lock hold;
  return live(s) ? s->p.volume : 0;
}

void AIL_set_sample_loop_count(HSAMPLE s, INT count) {
  note("AIL_set_sample_loop_count", count);
  Lock hold;
  // A negative count becomes 0 and so loops for ever.
  if (live(s)) s->p.loops = std::max(count, 0);
}

INT AIL_sample_loop_count(HSAMPLE s) {
  Lock hold;
  return live(s) ? s->p.loops : 0;
}

void AIL_start_sample(HSAMPLE s) {
  note("AIL_start_sample");
  Lock hold;
  if (!live(s)) return;
  s->scripted = 0;
  start_player(s->p);
}

void AIL_stop_sample(HSAMPLE s) {
  note("AIL_stop_sample");
  Lock hold;
  if (!live(s)) return;
  s->scripted = 0;
  // The position is kept for AIL_resume_sample; a sample that has already ended stays done.
  if (s->p.status == SMP_PLAYING) s->p.status = SMP_STOPPED;
}

void AIL_resume_sample(HSAMPLE s) {
  note("AIL_resume_sample");
  Lock hold;
  if (!live(s)) return;
  s->scripted = 0;
  if (s->p.status == SMP_STOPPED) s->p.status = SMP_PLAYING;
}

void AIL_end_sample(HSAMPLE s) {
  note("AIL_end_sample");
  Lock hold;
  if (!live(s)) return;
  s->scripted = 0;
  if (s->p.src.data) s->p.status = SMP_DONE;
}

// A scripted status wins over the player's. A sample without a file reports SMP_FREE although its
// player says SMP_DONE.
DWORD AIL_sample_status(HSAMPLE s) {
  Lock hold;
  if (!live(s)) return SMP_FREE;
  if (s->scripted) return s->scripted;
  return s->p.src.data ? s->p.status : SMP_FREE;
}

// The whole file is read and parsed before the lock is taken, so a slow disk does not hold up the
// mixer. The buffer size is therefore only logged.
HSTREAM AIL_open_stream(HDIGDRIVER driver, const char* filename, INT buffer_size) {
  note("AIL_open_stream", buffer_size);
  if (!driver || driver != g_driver.get() || !filename) return nullptr;
  auto s = std::make_unique<Stream>();
  Wav w;
  if (!read_file(filename, &s->file) || !parse_wav(s->file.data(), s->file.size(), &w))
    return nullptr;
  s->p.src = w;
  s->p.end = w.frames;
  // Because of this status, AIL_pause_stream with 0 also sets a newly opened stream playing.
  s->p.status = SMP_STOPPED;  // open, not started
  Lock hold;
  g_streams.push_back(std::move(s));
  return g_streams.back().get();
}

void AIL_close_stream(HSTREAM s) {
  note("AIL_close_stream");
  // Declared before the Lock, so it is destroyed after it: the file's memory is freed with the
  // mixer running again.
  std::unique_ptr<Stream> gone;
  Lock hold;
  auto it = std::find_if(g_streams.begin(), g_streams.end(), [&](auto& p) { return p.get() == s; });
  if (it == g_streams.end()) return;
  gone = std::move(*it);
  g_streams.erase(it);
}

AILSTREAMCB AIL_register_stream_callback(HSTREAM s, AILSTREAMCB cb) {
  note("AIL_register_stream_callback");
  Lock hold;
  if (!live(s)) return nullptr;
  AILSTREAMCB old = s->callback;
  s->callback = cb;
  return old;
}

void AIL_start_stream(HSTREAM s) {
  note("AIL_start_stream");
  Lock hold;
  if (live(s)) start_player(s->p);
}

void AIL_pause_stream(HSTREAM s, INT onoff) {
  note("AIL_pause_stream", onoff);
  Lock hold;
  if (!live(s)) return;
  if (onoff && s->p.status == SMP_PLAYING) s->p.status = SMP_STOPPED;
  if (!onoff && s->p.status == SMP_STOPPED) s->p.status = SMP_PLAYING;
}

void AIL_set_stream_volume(HSTREAM s, INT volume) {
  Lock hold;
  if (live(s)) s->p.volume = std::clamp(volume, 0, 127);
}

DWORD AIL_stream_status(HSTREAM s) {
  Lock hold;
  return live(s) ? s->p.status : SMP_DONE;
}

// Lays the tracks end to end on a time line in milliseconds. Only drive 0 exists, and it can be
// opened once at a time.
HREDBOOK AIL_redbook_open(UINT drive) {
  note("AIL_redbook_open", drive);
  if (g_redbook || g_disc.empty() || drive != 0) return nullptr;
  auto h = std::make_unique<Redbook>();
  int last = 0;
  // Finds the highest track present; gaps below it still count. With files for tracks 2 and 5 the
  // disc has 5 tracks, and 3 and 4 have no length.
  for (int t = 2; t <= kMaxTracks; ++t)
    if (std::filesystem::is_regular_file(std::filesystem::path(g_disc) / track_file_name(t)))
      last = t;
  if (last == 0) return nullptr;
  h->tracks.push_back({0, kDataTrackMs, {}});
  for (int t = 2; t <= last; ++t) {
    Redbook::Track track;
    track.start = h->tracks.back().end;
    track.end = track.start;
    std::vector<std::uint8_t> bytes;
    Wav w;
    const std::string path = (std::filesystem::path(g_disc) / track_file_name(t)).string();
    // A track that is missing or unreadable is a silent track of no length.
    if (read_file(path, &bytes) && parse_wav(bytes.data(), bytes.size(), &w)) {
      // A 10 second track 2 runs from 2000 to 12000, after the data track. The bytes read here
      // only serve to measure it; playing reads the file again.
      track.end = track.start + DWORD(std::uint64_t(w.frames) * 1000 / std::uint64_t(w.rate));
      track.path = path;
    }
    h->tracks.push_back(track);
  }
  Lock hold;
  g_redbook = std::move(h);
  return g_redbook.get();
}

void AIL_redbook_close(HREDBOOK h) {
  note("AIL_redbook_close");
  Lock hold;
  if (live(h)) g_redbook.reset();
}

DWORD AIL_redbook_status(HREDBOOK h) {
  Lock hold;
  if (!live(h)) return REDBOOK_ERROR;
  switch (h->p.status) {
    case SMP_PLAYING: return REDBOOK_PLAYING;
    case SMP_STOPPED: return REDBOOK_PAUSED;
    default: return REDBOOK_STOPPED;
  }
}

DWORD AIL_redbook_tracks(HREDBOOK h) {
  Lock hold;
  return live(h) ? DWORD(h->tracks.size()) : 0;
}

// Tracks count from 1. The outputs are written even for a dead handle, and either may be null.
void AIL_redbook_track_info(HREDBOOK h, DWORD track, DWORD* start, DWORD* end) {
  Lock hold;
  DWORD s = 0, e = 0;
  if (live(h) && track >= 1 && track <= h->tracks.size()) {
    s = h->tracks[track - 1].start;
    e = h->tracks[track - 1].end;
  }
  if (start) *start = s;
  if (end) *end = e;
}

// Stops the current track under the lock, reads the new file without it, then locks again to
// install it. A call that fails later has therefore still stopped what was playing.
DWORD AIL_redbook_play(HREDBOOK h, DWORD start, DWORD end) {
  note("AIL_redbook_play", start, end);
  std::string path;
  DWORD track_start = 0;
  {
    Lock hold;
    if (!live(h)) return 0;
    // Skips the data track. A track's end belongs to the next one: if track 2 is 2000 to 12000, a
    // start of 12000 is in track 3. Tracks of no length never match.
    for (std::size_t i = 1; i < h->tracks.size(); ++i) {
      const auto& t = h->tracks[i];
      if (start >= t.start && start < t.end) path = t.path, track_start = t.start;
    }
    const int volume = h->p.volume;
    h->p.reset();
    h->p.volume = volume;
    // Comes after the player's reset, which dropped the view into these bytes.
    h->loaded.clear();
  }
  if (path.empty() || end <= start) return 0;
  // Read on the caller's thread; the mixer sees the track once it is complete.
  std::vector<std::uint8_t> bytes;
  Wav w;
  if (!read_file(path, &bytes) || !parse_wav(bytes.data(), bytes.size(), &w)) return 0;
  Lock hold;
  // Checked again, since the CD may have been closed while the file was being read.
  if (!live(h)) return 0;
  const int volume = h->p.volume;
  h->loaded = std::move(bytes);
  h->p.src = w;
  h->p.src.data = h->loaded.data() + (w.data - h->loaded.data());
  h->p.volume = volume;
  // Counted from the track's start, not from `start`: for a track at 2000 and 44100 Hz, playing
  // 5000 to 9000 ends at frame 308700 and begins at 132300.
  h->p.end = std::min(w.frames, ms_to_frames(end > track_start ? end - track_start : 0, w.rate));
  start_player(h->p);
  // Has to follow start_player, which sets the position to 0.
  h->p.pos = std::uint64_t(std::min(ms_to_frames(start - track_start, w.rate), h->p.end)) << 32;
  return 1;
}

// Unlike a pause this cannot be resumed. It returns 1 for an open CD even when nothing was
// playing.
DWORD AIL_redbook_stop(HREDBOOK h) {
  note("AIL_redbook_stop");
  Lock hold;
  if (!live(h)) return 0;
  if (h->p.src.data) h->p.status = SMP_DONE;
  return 1;
}

DWORD AIL_redbook_pause(HREDBOOK h) {
  note("AIL_redbook_pause");
  Lock hold;
  if (!live(h)) return 0;
  if (h->p.status == SMP_PLAYING) h->p.status = SMP_STOPPED;
  return 1;
}

DWORD AIL_redbook_resume(HREDBOOK h) {
  note("AIL_redbook_resume");
  Lock hold;
  if (!live(h)) return 0;
  if (h->p.status == SMP_STOPPED) h->p.status = SMP_PLAYING;
  return 1;
}

DWORD AIL_redbook_set_volume(HREDBOOK h, DWORD volume) {
  note("AIL_redbook_set_volume", volume);
  Lock hold;
  if (!live(h)) return 0;
  // Limited before the conversion to int, so a huge value becomes 127 and not a negative volume.
  h->p.volume = int(std::min<DWORD>(volume, 127));
  return DWORD(h->p.volume);
}

DWORD AIL_redbook_volume(HREDBOOK h) {
  Lock hold;
  return live(h) ? DWORD(h->p.volume) : 0;
}

}  // namespace win32
