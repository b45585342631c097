// CD music tracks, streamed speech, the volumes and the answers the game reads.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "host/data/heap.h"
#include "host/data/loader.h"
#include "host/machine/host.h"
#include "host/machine/memory.h"
#include "host/sound/sound.h"
#include "host/sound/sound_files.h"
#include "platform/fs/path.h"
#include "platform/mss/mss.h"
#include "platform/mss/wav.h"

namespace vz::sound {

win32::HREDBOOK CDHandle;
win32::HSTREAM CDStream;
u32 numDATracks;
u32 CDDA_StartPos[kCdEntries], CDDA_EndPos[kCdEntries];
u32 CurrentPlayTrack = 0xFFFFFFFF;
u32 bTrackPlaying, bStreamPlaying;
std::atomic<u32> bPleaseCloseStream{0};

namespace {

bool g_network_game = false;
std::set<std::string> g_refusals_told;

// What the game is told about the track and the stream runs on game frames, not on the sound
// device: each plays for its file's length in frames from the game's request, whether or not it
// is heard (CD music or effects off, no disc, no device) and however fast the device plays, so
// that a replay or another machine gives the game the same answers.
u32 g_track_frames = 0;
u32 g_stream_frames = 0;
bool g_paused = false;

// The cells the game reads follow that view; in a network game both say "not playing".
void publish() {
  if (!mem.booted() || vz::bTrackPlaying.addr() == 0) return;
  vz::bTrackPlaying.set(g_network_game || g_track_frames == 0 ? 0 : 1);
  vz::bStreamPlaying.set(g_network_game || g_stream_frames == 0 ? 0 : 1);
}

}  // namespace

std::string read_sound_data_file(std::string_view name, std::vector<std::uint8_t>& bytes,
                                 platform::mss::Wav& wav) {
  bytes.clear();
  const auto path = fs::resolve(data::data_directory(), name);
  if (!path) return "";
  std::string error;
  bool missing = false;
  if (!platform::mss::read_sound_file(*path, bytes, error, &missing)) return missing ? "" : error;
  std::string why;
  if (!platform::mss::parse_wav(bytes.data(), bytes.size(), &wav, &why)) {
    bytes.clear();
    return *path + ": " + why;
  }
  return "";
}

namespace {

// Frames that the WAV file `name` of the data set lasts; 0 when there is none or it is refused
// (which is said once a run for each file).
u32 frames_of_file(std::string_view name) {
  std::vector<std::uint8_t> bytes;
  platform::mss::Wav w;
  const std::string error = read_sound_data_file(name, bytes, w);
  if (!error.empty()) {
    if (g_refusals_told.insert(error).second)
      std::fprintf(stderr, "sound file refused: %s\n", error.c_str());
  }
  return bytes.empty() ? 0 : FramesOf(w);
}

void open_cd() {
  CDAvailable = 0;
  numDATracks = 0;
  const std::string data = data::data_directory();
  const auto dir = fs::resolve(data, kCdDirectory);
  platform::mss::set_disc_directory(dir ? *dir : std::string());
  CDHandle = win32::AIL_redbook_open(0);
  if (!CDHandle) return;
  CDAvailable = win32::AIL_redbook_status(CDHandle) != win32::REDBOOK_ERROR ? 1 : 0;
  numDATracks = win32::AIL_redbook_tracks(CDHandle);
  if (numDATracks == 0) CDAvailable = 0;
  // Entry i is CD track i + 2; the table holds 50.
  for (u32 i = 0; i < std::min<u32>(numDATracks, kCdEntries); ++i)
    win32::AIL_redbook_track_info(CDHandle, i + 2, &CDDA_StartPos[i], &CDDA_EndPos[i]);
}

}  // namespace

void SoundInit(bool open_cd_audio) {
  CurrentPlayTrack = 0xFFFFFFFF;
  bTrackPlaying = bStreamPlaying = 0;
  bPleaseCloseStream = 0;
  ResetSoundMemory();
  if (SFXAvailable) {
    for (win32::HSAMPLE& h : SampleHandles) h = win32::AIL_allocate_sample_handle(gDIG);
  }
  if (open_cd_audio) open_cd();
  publish();
}

i32 StartDATrack(u32 n) {
  // Beyond the table, or beyond the disc's audio tracks when there is a disc.
  if (n >= u32(kCdEntries) || (CDHandle && n + 2 > numDATracks)) return -1;
  CurrentPlayTrack = n;
  if (PlayCD && CDHandle) {
    win32::AIL_redbook_play(CDHandle, CDDA_StartPos[n], CDDA_EndPos[n]);
    bTrackPlaying = 1;
  }
  publish();
  return -1;
}

void StopDATrack() {
  if (CDHandle) win32::AIL_redbook_stop(CDHandle);
  bTrackPlaying = 0;
  publish();
}

i32 StartXAStream(u32 n) {
  const u32 entry = (n >> 4) * 16 + (n & 15);
  if (entry >= u32(kStreamCount)) return -1;
  // A stream that ended but is not closed yet would be lost with its handle.
  if (CDStream) StopStream();
  g_stream_frames = frames_of_file(stream_path(int(entry)));
  publish();
  const auto path = fs::resolve(data::data_directory(), stream_path(int(entry)));
  if (!path) return -1;
  // Heard only with effects on; the game's view runs either way.
  if (PlaySFX && SFXAvailable)
    CDStream = win32::AIL_open_stream(gDIG, path->c_str(), kStreamBufferSize);
  if (CDStream) {
    bStreamPlaying = 1;
    bPleaseCloseStream = 0;
    win32::AIL_register_stream_callback(CDStream, &CDStream_stream_callback);
    win32::AIL_start_stream(CDStream);
  }
  publish();
  return -1;
}

void StopStream() {
  g_stream_frames = 0;
  bStreamPlaying = 0;
  if (CDStream) win32::AIL_close_stream(CDStream);
  CDStream = nullptr;
  bPleaseCloseStream = 0;
  publish();
}

void CDStream_stream_callback(win32::HSTREAM) { bPleaseCloseStream = 1; }

i32 PlayTrack(u32 n) {
  g_track_frames = 0;
  if (n < u32(kCdEntries)) {
    const std::string file =
        std::string(kCdDirectory) + "/" + platform::mss::track_file_name(int(n) + 2);
    g_track_frames = frames_of_file(file);
  }
  publish();
  return StartDATrack(n);
}

void EndTrack() {
  g_track_frames = 0;
  publish();
  if (bTrackPlaying) StopDATrack();
}

void AdvanceMusicView() {
  if (g_paused) return;
  if (g_track_frames != 0 && --g_track_frames == 0) publish();
  if (g_stream_frames != 0 && --g_stream_frames == 0) StopStream();
}

void PauseView(bool paused) { g_paused = paused; }

bool StreamInView() { return g_stream_frames != 0; }

// The mixer reported the end: the device's stream is closed; the game's view runs on.
void CloseFinishedStream() {
  if (!bPleaseCloseStream) return;
  if (CDStream) win32::AIL_close_stream(CDStream);
  CDStream = nullptr;
  bStreamPlaying = 0;
  bPleaseCloseStream = 0;
  publish();
}

void AdjustSPUVolume() {
  nSPUFXVolume = std::min<u32>(vz::nFXVolume.get(), 55) * 16383 / 55;
  nSPUMusicVolume = std::min<u32>(vz::nMusicVolume.get(), 55) * 127 / 55;
  if (CDHandle) win32::AIL_redbook_set_volume(CDHandle, nSPUMusicVolume);
}

u32 AIL_stream_statusW() {
  if (g_network_game || g_stream_frames == 0) return 0;
  return g_paused ? win32::SMP_STOPPED : win32::SMP_PLAYING;
}

u32 AIL_redbook_statusW() {
  if (g_network_game || g_track_frames == 0) return win32::REDBOOK_STOPPED;
  return g_paused ? win32::REDBOOK_PAUSED : win32::REDBOOK_PLAYING;
}

void SetNetworkGame(bool on) {
  g_network_game = on;
  publish();
}

void reset_sound_state() {
  shutdown_sound();
  PlaySFX = PlayCD = 0;
  SFXAvailable = 1;
  CDAvailable = 0;
  bShowSound = 0;
  nSPUFXVolume = nSPUMusicVolume = 0;
  pTopOfCommon = 0;
  clear_tables();
  numDATracks = 0;
  std::fill(std::begin(CDDA_StartPos), std::end(CDDA_StartPos), 0u);
  std::fill(std::begin(CDDA_EndPos), std::end(CDDA_EndPos), 0u);
  CurrentPlayTrack = 0xFFFFFFFF;
  bTrackPlaying = bStreamPlaying = 0;
  bPleaseCloseStream = 0;
  g_network_game = false;
  g_track_frames = g_stream_frames = 0;
  g_paused = false;
  data::set_sound_heap_floor(0);
}

}  // namespace vz::sound
