// Sound: the sound library's start-up, up to 10 loaded sound banks addressed by 40 bank
// numbers, effects on 15 voices chosen by priority and age, CD music tracks and streamed
// speech, the volumes, and pause, resume and stop for the game's pause and its screen changes.
//
// The game asks with a sound request word in rA2: kind in bits 31-30 (1 effect, 2 CD track,
// 3 stream), for effects the bank number in bits 23-28, the sample in bits 15-22 and a signed
// volume step in bits 0-7; for tracks and streams the number in bits 0-11.
//
// Banks live in the sound heap in game memory; their offsets are relocated to game addresses.
// Everything here runs on the game thread; the library's mixer reads sample images in place,
// so a bank load holds the library's lock while it writes.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/machine/types.h"
#include "host/settings/settings.h"
#include "platform/mss/mss.h"
#include "platform/mss/wav.h"

namespace vz::sound {

inline constexpr int kVoices = 15;
inline constexpr int kBankSlots = 10;
inline constexpr int kBankNumbers = 40;
inline constexpr u32 kEmptySlot = 0xFFFFFFFF;
inline constexpr int kCdEntries = 50;
inline constexpr int kStreamBufferSize = 131072;

// Switches. PlaySFX and PlayCD are the user's (the settings file's, changed by the menu);
// SFXAvailable and CDAvailable say what start-up found.
using settings::PlayCD;
using settings::PlaySFX;
extern u32 SFXAvailable, CDAvailable;
extern u32 bShowSound;  // show the driver's settings at start-up

// Volumes: the effects on a 0-16383 scale, the CD on 0-127.
extern u32 nSPUFXVolume, nSPUMusicVolume;

// The library's objects.
extern win32::HDIGDRIVER gDIG;
extern win32::HSAMPLE SampleHandles[kVoices];
extern win32::HREDBOOK CDHandle;
extern win32::HSTREAM CDStream;

// Banks.
extern i16 asBankToSlot[kBankNumbers];
extern u32 alSoundSlotAddr[kBankSlots];
extern u32 alSoundSlotLength[kBankSlots];
extern u32 SlotHdrTable[kBankSlots][128];
extern u32 pTopOfCommon;

// Voices.
struct ChannelCtrl {
  u32 start;                   // the game's tick when the voice was taken
  i16 priority, bank, sample;  // -1 = free
  u32 frames = 0;              // game frames the sample still plays; kLooped for ever, 0 done
  bool stopped = false;        // stopped by the game's pause
};
inline constexpr u32 kLooped = 0xFFFFFFFF;
extern ChannelCtrl Channels[kVoices];
extern u8 SPUKeyStatus[kVoices];

// CD and stream.
extern u32 numDATracks;
extern u32 CDDA_StartPos[kCdEntries], CDDA_EndPos[kCdEntries];
extern u32 CurrentPlayTrack;  // 0xFFFFFFFF before any
extern u32 bTrackPlaying, bStreamPlaying;
extern std::atomic<u32> bPleaseCloseStream;  // written by the mixer's thread

// What start-up takes from the command line.
struct StartOptions {
  bool show_settings = false;  // /showsound
  bool no_effects = false;     // /nosfx: no voices, every effect and stream refused
  bool no_cd = false;          // /nocdda: the CD is not opened
};

// Start-up: the library, a driver, the voices and the CD. 1 when a driver opened; otherwise the
// box "Could not Initialize Sound Driver!" and 0 (the game then runs silent).
int startup_sound(const StartOptions& options = {});
int startup_mss();
win32::HDIGDRIVER WAVE_init_driver(int rate, int bits, int channels);
void SoundInit(bool open_cd = true);
void shutdown_sound();

// Banks. Both refuse (with a line on standard error, once for each bank and reason) bank numbers
// of 40 or more, an 11th bank and a bank file that is not a well-formed bank; a missing file is
// the loader's error.
void InitSoundBank(int bank, int file_id);
void InitSoundBankBuffer(int bank, int file_id, u32 buffer);
bool ProcessSoundFile(int bank, u32 buffer, u32 length);
void FreeSoundSlot(int slot);
void ResetSoundMemory();
// The common bank (bank 0).
void LoadCommonSounds();
// Why the last bank was refused ("" when the last load was taken).
const std::string& last_bank_error();
// Banks refused since the start (each refusal, said or not), for the data check.
u32 refused_banks();
// Reads the WAV file `name` of the data set (a stream or a CD track) into `bytes` and `wav`:
// empty bytes and "" when there is no such file, empty bytes and the reason when it is refused.
std::string read_sound_data_file(std::string_view name, std::vector<std::uint8_t>& bytes,
                                 platform::mss::Wav& wav);

// Plays the request in rA2: the voice 0-14 for an effect, -1 otherwise or when refused.
i32 VZPlaySound();
i32 PlayRequest(u32 word);
int GetSPUChannel(int bank, int sample, int priority);
void AllocateChannel(int voice, int bank, int sample, int priority);
void FreeSPUChannel(int voice);

void PauseAllSounds();
void ResumeAllSounds();
void StopAllSounds();

// CD tracks and streams. Track n is CD track n + 2; numbers outside the tables, or beyond the
// disc's tracks, are refused. Both return -1.
i32 StartDATrack(u32 n);
void StopDATrack();
i32 StartXAStream(u32 n);
void StopStream();
void CDStream_stream_callback(win32::HSTREAM stream);
void AdjustSPUVolume();

// The frame pass's step: closes a stream whose end the mixer reported. Game thread only.
void CloseFinishedStream();

// What the game is told runs on game frames, never on the sound device: a voice counts as
// playing for its sample's length (for ever when looped), the track and the stream for their
// files' length, from the game's request on and paused with the game. The voice choice, the
// two status answers and the game's cells bTrackPlaying and bStreamPlaying follow it, so the
// mixer's pace, the CD-music and effects switches, the disc and the device change none of them.
// AdvanceFrame is the frame pass's step; at the stream's end the stream is stopped if it still
// plays.
void AdvanceFrame();
void AdvanceMusicView();
void PauseView(bool paused);
bool StreamInView();
// The game's track requests: the view and, as the switches allow, the CD (StartDATrack and
// StopDATrack alone serve the menu's CD-music switch and start-up, which the game does not see).
i32 PlayTrack(u32 n);
void EndTrack();
// Game frames of 16 ms that a WAV image lasts, rounded up.
u32 FramesOf(const platform::mss::Wav& w);

// The status answers the game reads. In a network game they, and the cells bTrackPlaying and
// bStreamPlaying of game memory, say "not playing" on both machines, since one machine may
// have no CD, sound switched off or a missing file: the game must not part ways over them.
u32 AIL_stream_statusW();
u32 AIL_redbook_statusW();
void SetNetworkGame(bool on);

// Every bank slot, bank number and voice record empty, and no refusal said yet.
void clear_tables();
// Every switch and table back to its start value (tests); the library is shut down first.
void reset_sound_state();

}  // namespace vz::sound
