// The SDL2 audio device: its callback mixes the driver's voices in the driver's format and SDL
// converts them to whatever the device plays.
#include <SDL.h>

#include <mutex>
#include <vector>

#include "platform/mss/internal.h"
#include "platform/mss/mss.h"

namespace vz::platform::mss {
namespace {

// Guards the capture state below: fill() writes it on SDL's audio thread while capture() and
// captured() run on the caller's.
std::mutex g_capture_mutex;
bool g_capture = false;
std::vector<std::int16_t> g_captured;
int g_captured_rate = 0, g_captured_channels = 0;

class SdlOutput : public detail::Output {
 public:
  ~SdlOutput() override { close(); }

  // Acquires in the order subsystem, device, converter. SDL opens the device paused, so fill()
  // cannot run until the last step unpauses it, when convert_ exists. A later failure goes through
  // close(), which releases just what was acquired.
  bool open(int rate, int channels) override {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      own_subsystem_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels);
    want.samples = 512;
    want.callback = &SdlOutput::callback;
    want.userdata = this;
    // Rate and channel count may differ from the request but the sample format may not, so the
    // device buffer holds 16-bit samples, which the capture in fill() relies on.
    dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                               SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (dev_ == 0) {
      close();
      return false;
    }
    channels_ = channels;
    out_rate_ = have.freq;
    out_channels_ = have.channels;
    convert_ = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channels), rate, have.format, have.channels,
                                  have.freq);
    if (!convert_) {
      close();
      return false;
    }
    SDL_PauseAudioDevice(dev_, 0);
    return true;
  }

  // The device goes first: closing it stops the callback, which uses convert_. Cleared handles
  // make a second call, such as the destructor's, do nothing.
  void close() override {
    if (dev_) SDL_CloseAudioDevice(dev_);
    dev_ = 0;
    if (convert_) SDL_FreeAudioStream(convert_);
    convert_ = nullptr;
    if (own_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    own_subsystem_ = false;
  }

  // SDL holds this same lock around the callback, so mixing cannot run between lock() and
  // unlock().
  void lock() override {
    if (dev_) SDL_LockAudioDevice(dev_);
  }
  void unlock() override {
    if (dev_) SDL_UnlockAudioDevice(dev_);
  }

 private:
  static void callback(void* self, Uint8* stream, int len) {
    static_cast<SdlOutput*>(self)->fill(stream, len);
  }

  // Runs on SDL's audio thread with the device locked.
  void fill(Uint8* stream, int len) {
    constexpr std::uint32_t kChunk = 256;
    // Mixes whole chunks until the converter can supply len bytes; the surplus stays in it for the
    // next callback. A stereo chunk is 256 * 2 samples, or 1024 bytes.
    while (SDL_AudioStreamAvailable(convert_) < len) {
      block_.resize(std::size_t(kChunk) * channels_);
      detail::mix(block_.data(), kChunk);
      // Leaving on a failed put keeps the audio thread from looping forever; the shortfall becomes
      // silence below.
      if (SDL_AudioStreamPut(convert_, block_.data(), int(block_.size() * 2)) != 0) break;
    }
    // A negative result means an error and counts as zero bytes, so the whole buffer is then
    // silenced.
    const int got = SDL_AudioStreamGet(convert_, stream, len);
    if (got < len)
      SDL_memset(stream + (got > 0 ? got : 0), 0, std::size_t(len - (got > 0 ? got : 0)));
    std::lock_guard<std::mutex> hold(g_capture_mutex);
    if (g_capture) {
      const auto* s = reinterpret_cast<const std::int16_t*>(stream);
      // Records what the device gets, after conversion, hence the output rate and channel count.
      g_captured.insert(g_captured.end(), s, s + len / 2);
      g_captured_rate = out_rate_;
      g_captured_channels = out_channels_;
    }
  }

  SDL_AudioDeviceID dev_ = 0;
  SDL_AudioStream* convert_ = nullptr;
  bool own_subsystem_ = false;
  int channels_ = 1, out_rate_ = 0, out_channels_ = 0;
  std::vector<std::int16_t> block_;
};

}  // namespace

namespace detail {
std::unique_ptr<Output> make_sdl_output() { return std::make_unique<SdlOutput>(); }
}  // namespace detail

namespace sdl {

// Switching on discards the previous recording; switching off keeps it for captured().
void capture(bool on) {
  std::lock_guard<std::mutex> hold(g_capture_mutex);
  g_capture = on;
  if (on) g_captured.clear();
}

std::vector<std::int16_t> captured(int* rate, int* channels) {
  std::lock_guard<std::mutex> hold(g_capture_mutex);
  if (rate) *rate = g_captured_rate;
  if (channels) *channels = g_captured_channels;
  return g_captured;
}

}  // namespace sdl
}  // namespace vz::platform::mss
