// Our sound library: one digital driver (a PCM output the host opens in a format of its
// choice), sample handles that play WAV images, streams of WAV files with an end callback, a
// red-book CD player and locked memory. Every voice is mixed into the driver's format by one
// mixer; the headless backend runs it when a test asks, the SDL2 backend from the audio
// device's callback (SDL converts the driver's format to the device's).
//
// The mixer and the game thread share the players only under the device lock: every call here
// takes it, and AIL_lock/AIL_unlock let the host hold it while it rewrites memory that a sample
// handle may be reading (sample images are not copied: they stay where the caller keeps them).
//
// The CD is a directory of per-track WAV files ("track02.wav", ...; track 1 is the data track
// and has none). Positions on the disc are milliseconds; track n starts where track n - 1 ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/types.h"

namespace win32 {

struct DigDriver;
struct Sample;
struct Stream;
struct Redbook;
using HDIGDRIVER = DigDriver*;
using HSAMPLE = Sample*;
using HSTREAM = Stream*;
using HREDBOOK = Redbook*;

// Preferences.
constexpr UINT DIG_USE_WAVEOUT = 15;
constexpr LONG NO = 0;
constexpr LONG YES = 1;

constexpr INT WAVE_MAPPER = -1;
constexpr WORD WAVE_FORMAT_PCM = 1;

struct PCMWAVEFORMAT {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
};

// Driver formats reported by AIL_digital_configuration.
constexpr INT DIG_F_MONO_8 = 0;
constexpr INT DIG_F_MONO_16 = 1;
constexpr INT DIG_F_STEREO_8 = 2;
constexpr INT DIG_F_STEREO_16 = 3;

// Sample and stream status.
constexpr DWORD SMP_FREE = 1;  // no file given (or the handle was released)
constexpr DWORD SMP_DONE = 2;  // played to its end
constexpr DWORD SMP_PLAYING = 4;
constexpr DWORD SMP_STOPPED = 8;  // stopped and resumable

// Red-book status.
constexpr DWORD REDBOOK_ERROR = 0;
constexpr DWORD REDBOOK_PLAYING = 1;
constexpr DWORD REDBOOK_PAUSED = 2;
constexpr DWORD REDBOOK_STOPPED = 3;

constexpr int AIL_MAX_SAMPLES = 32;  // sample handles per driver

INT AIL_startup();
void AIL_shutdown();
// Returns the previous value.
LONG AIL_set_preference(UINT number, LONG value);

void* AIL_mem_alloc_lock(DWORD size);
void AIL_mem_free_lock(void* p);

// 0 on success with *driver set; any other value when the format cannot be opened.
LONG AIL_waveOutOpen(HDIGDRIVER* driver, void* reserved, INT device, const PCMWAVEFORMAT* format);
void AIL_waveOutClose(HDIGDRIVER driver);
// The driver's rate, format (DIG_F_...) and a description of at most 127 characters.
void AIL_digital_configuration(HDIGDRIVER driver, INT* rate, INT* format, char* description);

// Holds the mixer off until the matching unlock (nests).
void AIL_lock();
void AIL_unlock();

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver);
void AIL_release_sample_handle(HSAMPLE s);
// Back to its start state: no file, volume 127, played once, status SMP_DONE.
void AIL_init_sample(HSAMPLE s);
// Gives the sample a WAV image of `size` bytes (PCM, 8 or 16 bits, 1 or 2 channels). The image
// is read in place while the sample plays. 1, or 0 for an image that is not a WAV file.
INT AIL_set_sample_file(HSAMPLE s, const void* image, DWORD size);
void AIL_set_sample_volume(HSAMPLE s, INT volume);  // 0-127
INT AIL_sample_volume(HSAMPLE s);
void AIL_set_sample_loop_count(HSAMPLE s, INT count);  // 0 = for ever
INT AIL_sample_loop_count(HSAMPLE s);
void AIL_start_sample(HSAMPLE s);
void AIL_stop_sample(HSAMPLE s);    // resumable
void AIL_resume_sample(HSAMPLE s);  // only a stopped sample
void AIL_end_sample(HSAMPLE s);     // SMP_DONE
DWORD AIL_sample_status(HSAMPLE s);

using AILSTREAMCB = void (*)(HSTREAM);
// Opens a WAV file for streaming, or nothing (no driver, no file, not a WAV file).
HSTREAM AIL_open_stream(HDIGDRIVER driver, const char* filename, INT buffer_size);
void AIL_close_stream(HSTREAM s);
// The callback runs on the mixer's thread when the stream has played to its end.
AILSTREAMCB AIL_register_stream_callback(HSTREAM s, AILSTREAMCB cb);
void AIL_start_stream(HSTREAM s);
void AIL_pause_stream(HSTREAM s, INT onoff);
void AIL_set_stream_volume(HSTREAM s, INT volume);
DWORD AIL_stream_status(HSTREAM s);

// Opens the CD drive (the disc directory set with vz::platform::mss::set_disc_directory);
// nothing when there is no disc (no track files).
HREDBOOK AIL_redbook_open(UINT drive);
void AIL_redbook_close(HREDBOOK h);
DWORD AIL_redbook_status(HREDBOOK h);
// Tracks on the disc, the data track included.
DWORD AIL_redbook_tracks(HREDBOOK h);
// Start and end of a track in milliseconds; both 0 for a track the disc does not have.
void AIL_redbook_track_info(HREDBOOK h, DWORD track, DWORD* start, DWORD* end);
// Plays the track that holds `start`, from there to `end` (at most to the track's end).
DWORD AIL_redbook_play(HREDBOOK h, DWORD start, DWORD end);
DWORD AIL_redbook_stop(HREDBOOK h);
DWORD AIL_redbook_pause(HREDBOOK h);
DWORD AIL_redbook_resume(HREDBOOK h);
DWORD AIL_redbook_set_volume(HREDBOOK h, DWORD volume);  // 0-127
DWORD AIL_redbook_volume(HREDBOOK h);

}  // namespace win32

namespace vz::platform::mss {

// The file of CD track `track` (2-99) in a disc directory.
inline std::string track_file_name(int track) {
  char name[32];
  std::snprintf(name, sizeof name, "track%02d.wav", track);
  return name;
}
// Reads a sound file (a CD track, a stream) whole: a regular file of at most 256 MB; false with
// `error` saying why otherwise (see platform/fs/read.h).
bool read_sound_file(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                     bool* missing = nullptr);
// Length of the data track (track 1) on the disc's time line.
inline constexpr std::uint32_t kDataTrackMs = 2000;
inline constexpr int kMaxTracks = 99;

void set_disc_directory(const std::string& dir);

// Which device the next driver opens on: the SDL2 audio device, or none (headless). The default
// follows the platform backend.
enum class Device { headless, sdl2 };
void select_device(Device d);
Device device();

namespace headless {
// Formats a headless driver accepts (all by default).
void set_format_filter(bool (*accept)(int rate, int bits, int channels));
// Every library call so far, as "name arg ...".
const std::vector<std::string>& calls();
void clear_calls();
// Called with each call as it is logged (tests that need the moment of a call); nullptr: none.
void set_call_hook(void (*hook)(const std::string& call));
// Mixes `frames` frames of the open driver and returns them (interleaved 16-bit; empty without
// a driver). Stream end callbacks run inside, on the calling thread.
std::vector<std::int16_t> mix(std::uint32_t frames);
// Scripts a sample's status as the library reports it (the mixer is not affected).
void set_sample_status(::win32::HSAMPLE s, ::win32::DWORD status);
// Runs a stream's end callback as the mixer would when it ends.
void end_stream(::win32::HSTREAM s);
}  // namespace headless

#ifdef VZ_HAVE_SDL2
namespace sdl {
// While on, the SDL2 device's output (after conversion) is kept for tests.
void capture(bool on);
std::vector<std::int16_t> captured(int* rate, int* channels);
}  // namespace sdl
#endif

}  // namespace vz::platform::mss
