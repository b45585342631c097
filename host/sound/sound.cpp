/*
 * Opens the wave device, maps sound banks in game memory and turns the game's packed request words
 * into effects, music tracks or streams. ProcessSoundFile checks a loaded bank and relocates it in
 * place; play_effect then finds its samples through asBankToSlot and SlotHdrTable. Channels holds
 * the state of the voices, counted in game frames by AdvanceFrame, so the choice of a voice does
 * not depend on how far the mixer has got. startup_sound has to run before effects can be heard,
 * because the voice handles are allocated only once gDIG is open.
 */
#include "host/sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "content/file_table.h"
#include "host/data/heap.h"
#include "host/data/loader.h"
#include "host/machine/host.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"
#include "host/sound/bank.h"
#include "platform/win32/user.h"

namespace vz::sound {

u32 SFXAvailable = 1, CDAvailable;
u32 bShowSound;
u32 nSPUFXVolume, nSPUMusicVolume;

win32::HDIGDRIVER gDIG;
win32::HSAMPLE SampleHandles[kVoices];

// The slot that holds each bank number, or -1 when the bank is not loaded; 0 is a real slot, so
// zeroed memory would not do.
i16 asBankToSlot[kBankNumbers];
u32 alSoundSlotAddr[kBankSlots];
u32 alSoundSlotLength[kBankSlots];
// Per slot, entry 0 is the sample count and entries 1 to count are the images' game addresses, so
// 127 samples fill all 128 entries.
u32 SlotHdrTable[kBankSlots][128];
u32 pTopOfCommon;

// A priority below 0 marks a free voice. A voice with a priority but 0 frames left has finished
// and can be taken again.
ChannelCtrl Channels[kVoices];
u8 SPUKeyStatus[kVoices];

namespace {
// The refusals said so far: a damaged bank the game asks for at every screen is said once.
std::set<std::string>& refusals_said() {
  // Built at first use, so that it is ready when clear_tables runs during static initialisation.
  static std::set<std::string> said;
  return said;
}
}  // namespace

void clear_tables() {
  refusals_said().clear();
  std::fill(std::begin(asBankToSlot), std::end(asBankToSlot), i16(-1));
  std::fill(std::begin(alSoundSlotAddr), std::end(alSoundSlotAddr), kEmptySlot);
  std::fill(std::begin(alSoundSlotLength), std::end(alSoundSlotLength), 0u);
  for (auto& h : SlotHdrTable) std::fill(std::begin(h), std::end(h), 0u);
  for (auto& c : Channels) c = {0, -1, -1, -1, 0, false};
  std::fill(std::begin(SPUKeyStatus), std::end(SPUKeyStatus), u8(0));
}

namespace {

// Every bank unmapped and every voice free from the start.
[[maybe_unused]] const bool g_tables_cleared = (clear_tables(), true);

constexpr const char* kTitle = "VZ Quenary";
std::string g_bank_error;
u32 g_refused_banks = 0;

void refuse_bank(int bank, const std::string& why) {
  // Counts repeats as well; only the line on stderr is held back for a refusal already told.
  ++g_refused_banks;
  g_bank_error = "sound bank " + std::to_string(bank) + " refused: " + why;
  if (refusals_said().insert(g_bank_error).second)
    std::fprintf(stderr, "%s\n", g_bank_error.c_str());
}

// The game's frame counter, as the voices are stamped with it.
u32 current_tick() {
  // Before the machine is booted there is no counter to read, and the voices are stamped 0.
  const GameSym* t = mem.booted() ? &image_require("tick") : nullptr;
  return t ? rd16(t->addr()) : 0;
}

// The sound heap must not be freed below the end of a bank that is still mapped.
void update_heap_floor() {
  u32 floor = 0;
  for (int s = 0; s < kBankSlots; ++s) {
    const u32 a = alSoundSlotAddr[s];
    // Banks loaded into a caller's own buffer outside the sound heap do not hold the floor up.
    if (a == kEmptySlot || a < data::pRealSoundHeapBase ||
        a >= data::pRealSoundHeapBase + data::kSoundHeapSize)
      continue;
    // The end is rounded up to a multiple of 4: a length of 10 counts as 12.
    floor = std::max(floor, a + ((alSoundSlotLength[s] + 3) & ~3u));
  }
  data::set_sound_heap_floor(floor);
}

// A bank about to be overwritten by a new load is forgotten first.
void unmap_overlapping(u32 start, u32 length) {
  for (int s = 0; s < kBankSlots; ++s) {
    const u32 a = alSoundSlotAddr[s];
    if (a == kEmptySlot) continue;
    // Two ranges overlap when each starts before the other ends. The sums are 64-bit so that an
    // end near the top of the address space does not wrap to a small number.
    if (u64(a) < u64(start) + length && u64(start) < u64(a) + alSoundSlotLength[s])
      FreeSoundSlot(s);
  }
}

int free_slot() {
  for (int s = 0; s < kBankSlots; ++s)
    if (alSoundSlotAddr[s] == kEmptySlot) return s;
  return -1;
}

bool can_load(int bank) {
  if (bank < 0 || bank >= kBankNumbers) {
    refuse_bank(bank, "no such bank number (0-39)");
    return false;
  }
  // The one silent false: callers simply return, and the bank stays mapped where it is.
  if (asBankToSlot[bank] != -1) return false;  // loaded already: nothing to do
  if (free_slot() < 0) {
    refuse_bank(bank, "all 10 bank slots are in use");
    return false;
  }
  return true;
}

// Loads file `file_id` into game memory at `buffer` with the library's mixer held off, since a
// voice may still be reading an older bank there.
void load_into(int file_id, u32 buffer, u32 length) {
  win32::AIL_lock();
  // The destructor releases the mixer on every way out of the function, an exception from LoadFile
  // included.
  struct Unlock {
    ~Unlock() { win32::AIL_unlock(); }
  } unlock;
  data::LoadFile(file_id, buffer, length);
}

}  // namespace

// Empty again once a bank has been mapped; the count of refusals is not reset by clear_tables.
const std::string& last_bank_error() { return g_bank_error; }
u32 refused_banks() { return g_refused_banks; }

// --- start-up -------------------------------------------------------------------------------

win32::HDIGDRIVER WAVE_init_driver(int rate, int bits, int channels) {
  win32::PCMWAVEFORMAT f{};
  f.wFormatTag = win32::WAVE_FORMAT_PCM;
  f.nChannels = win32::WORD(channels);
  f.nSamplesPerSec = win32::DWORD(rate);
  f.wBitsPerSample = win32::WORD(bits);
  // For 16-bit mono this is 2 bytes, which at 11025 Hz makes 22050 bytes a second below.
  f.nBlockAlign = win32::WORD(bits / 8 * channels);
  f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
  win32::HDIGDRIVER d = nullptr;
  if (win32::AIL_waveOutOpen(&d, nullptr, win32::WAVE_MAPPER, &f) != 0) return nullptr;
  return d;
}

int startup_mss() {
  win32::AIL_startup();
  win32::AIL_set_preference(win32::DIG_USE_WAVEOUT, win32::NO);
  gDIG = nullptr;
  // The first rate the device accepts wins. 16-bit mono is tried at all three rates before the
  // waveOut preference is switched and 8-bit is tried.
  for (int rate : {11025, 22050, 44100}) {
    if ((gDIG = WAVE_init_driver(rate, 16, 1))) break;
  }
  if (!gDIG) {
    win32::AIL_set_preference(win32::DIG_USE_WAVEOUT, win32::YES);
    for (int rate : {11025, 44100, 22050}) {
      if ((gDIG = WAVE_init_driver(rate, 8, 1))) break;
    }
  }
  if (!gDIG) {
    win32::MessageBox(nullptr, "Could not Initialize Sound Driver!\n", kTitle, win32::MB_ICONSTOP);
    win32::AIL_shutdown();
    return 0;
  }
  int rate = 0, format = 0;
  char desc[128] = {};
  win32::AIL_digital_configuration(gDIG, &rate, &format, desc);
  char text[256];
  std::snprintf(text, sizeof text, "Digital Configuration:\n\nRate = %d\nFormat = %d\nDesc = %s\n",
                rate, format, desc);
  if (bShowSound) win32::MessageBox(nullptr, text, kTitle, win32::MB_ICONEXCLAMATION);
  return 1;
}

int startup_sound(const StartOptions& options) {
  // Both options are stored before the calls that read them: startup_mss shows its message box by
  // bShowSound, and SoundInit allocates voice handles only while SFXAvailable is set.
  bShowSound = options.show_settings ? 1 : 0;
  if (options.no_effects) SFXAvailable = 0;
  if (!startup_mss()) return 0;
  SoundInit(!options.no_cd);
  return 1;
}

void shutdown_sound() {
  // The track and stream are stopped while their handles are still good. The handles are cleared
  // after the library closes, so later calls that test them do nothing.
  if (CDHandle) StopDATrack();
  StopStream();
  win32::AIL_shutdown();
  gDIG = nullptr;
  CDHandle = nullptr;
  CDStream = nullptr;
  std::fill(std::begin(SampleHandles), std::end(SampleHandles), nullptr);
}

// --- banks ----------------------------------------------------------------------------------

void InitSoundBank(int bank, int file_id) {
  if (!can_load(bank)) return;
  const u32 length = data::GetFileLength(file_id);
  const u32 buffer = data::GetSoundMemory(length);
  // The fighters' loaders free the sound heap back to this mark, three lengths past the common
  // bank's end: the arena's bank, loaded after the common one, lies in between and stays.
  if (bank == 0) pTopOfCommon = buffer + 4 * length;
  // Voices still playing from a bank in this range are ended here, before load_into overwrites the
  // bytes they read.
  unmap_overlapping(buffer, length);
  load_into(file_id, buffer, length);
  // A refused bank is not mapped, so nothing would ever free its memory later; it goes back to the
  // heap at once.
  if (!ProcessSoundFile(bank, buffer, length)) data::FreeSoundMemory(buffer);
}

// The caller owns the buffer, so a refused bank leaves its bytes there and frees nothing.
void InitSoundBankBuffer(int bank, int file_id, u32 buffer) {
  if (!can_load(bank)) return;
  const u32 length = data::GetFileLength(file_id);
  unmap_overlapping(buffer, length);
  load_into(file_id, buffer, length);
  ProcessSoundFile(bank, buffer, length);
}

// Maps a bank whose file bytes already lie at `buffer`. Every check comes before the first change,
// so a refusal leaves the tables as they were. It must run once per load: the offsets become
// addresses in place, and the same bytes no longer read as a bank file.
bool ProcessSoundFile(int bank, u32 buffer, u32 length) {
  if (bank < 0 || bank >= kBankNumbers) {
    refuse_bank(bank, "no such bank number (0-39)");
    return false;
  }
  const int slot = free_slot();
  if (slot < 0) {
    refuse_bank(bank, "all 10 bank slots are in use");
    return false;
  }
  if (!mem.valid(buffer, length)) {
    refuse_bank(bank, "its buffer is not in game memory");
    return false;
  }
  const std::string why = check_sound_bank(mem.read_at(buffer, length), length);
  if (!why.empty()) {
    refuse_bank(bank, why);
    return false;
  }
  g_bank_error.clear();
  // The new slot was found before this one is released, so replacing a mapped bank needs a second
  // slot free for the moment.
  if (asBankToSlot[bank] != -1) FreeSoundSlot(asBankToSlot[bank]);
  const u32 count = rd32(buffer);
  win32::AIL_lock();
  // An offset of 0x20 in a bank at 0x1000 becomes the game address 0x1020.
  for (u32 i = 0; i < count; ++i) wr32(buffer + 4 + 4 * i, rd32(buffer + 4 + 4 * i) + buffer);
  win32::AIL_unlock();
  asBankToSlot[bank] = i16(slot);
  alSoundSlotAddr[slot] = buffer;
  alSoundSlotLength[slot] = length;
  std::fill(std::begin(SlotHdrTable[slot]), std::end(SlotHdrTable[slot]), 0u);
  // The bound is inclusive because word 0 is the count itself, followed by `count` addresses.
  for (u32 i = 0; i <= count; ++i) SlotHdrTable[slot][i] = rd32(buffer + 4 * i);
  update_heap_floor();
  return true;
}

// Unmaps a bank without giving its memory back; it only lowers the heap floor so that the memory
// can be freed. The voices are dealt with first, as they are matched to the slot through
// asBankToSlot, which is cleared afterwards.
void FreeSoundSlot(int slot) {
  if (slot < 0 || slot >= kBankSlots) return;
  // The mixer reads a voice's image in place: every voice of the bank ends before its bytes can
  // be reused.
  for (int v = 0; v < kVoices; ++v) {
    const int bank = Channels[v].bank;
    if (bank < 0 || bank >= kBankNumbers || asBankToSlot[bank] != slot) continue;
    if (SampleHandles[v]) win32::AIL_end_sample(SampleHandles[v]);
    FreeSPUChannel(v);
  }
  for (i16& s : asBankToSlot)
    if (s == slot) s = -1;
  alSoundSlotAddr[slot] = kEmptySlot;
  alSoundSlotLength[slot] = 0;
  update_heap_floor();
}

void ResetSoundMemory() {
  // Voices, track and stream stop while the banks are still mapped; the tables are emptied after
  // that, which brings the heap floor down to 0.
  StopAllSounds();
  for (int s = 0; s < kBankSlots; ++s) {
    alSoundSlotAddr[s] = kEmptySlot;
    alSoundSlotLength[s] = 0;
  }
  for (int v = 0; v < kVoices; ++v) FreeSPUChannel(v);
  std::fill(std::begin(asBankToSlot), std::end(asBankToSlot), i16(-1));
  update_heap_floor();
}

void LoadCommonSounds() { InitSoundBank(0, data::kFileSound); }

// --- voices ---------------------------------------------------------------------------------

u32 FramesOf(const platform::mss::Wav& w) {
  if (w.rate <= 0) return 0;
  const u64 per_frame = u64(w.rate) * 16;
  // A game frame counts as 16 ms, and a part of one is rounded up: 11025 samples at 11025 Hz last
  // 62.5 frames and give 63.
  return u32((u64(w.frames) * 1000 + per_frame - 1) / per_frame);
}

void AdvanceFrame() {
  // Paused voices keep their count and looped ones never run down. A voice that reaches 0 keeps
  // its priority until GetSPUChannel or another call frees it.
  for (ChannelCtrl& c : Channels)
    if (!c.stopped && c.frames != 0 && c.frames != kLooped) --c.frames;
  AdvanceMusicView();
}

void AllocateChannel(int voice, int bank, int sample, int priority) {
  Channels[voice] = {current_tick(), i16(priority), i16(bank), i16(sample)};
}

// Clears the bookkeeping only. It does not silence the voice; callers that need that also call
// AIL_end_sample.
void FreeSPUChannel(int voice) {
  Channels[voice].priority = Channels[voice].bank = Channels[voice].sample = -1;
  Channels[voice].frames = 0;
  Channels[voice].stopped = false;
  if (SampleHandles[voice]) win32::AIL_set_sample_loop_count(SampleHandles[voice], 1);
}

// Answers the voice number plus 1, or 0 when none can be had. All finished voices are freed on the
// way and the lowest-numbered one is taken. With none free, the voice of lowest priority is taken
// over if the new sound's priority is at least as high; among equals the lowest number goes.
int GetSPUChannel(int bank, int sample, int priority) {
  int free_voice = -1, steal = -1, lowest = 256;
  const u32 now = current_tick();
  for (int v = 0; v < kVoices; ++v) {
    if (!SampleHandles[v]) continue;  // a voice without a handle never plays
    // The voice's state by game frames, not the mixer's.
    const ChannelCtrl& c = Channels[v];
    const u32 status = c.priority < 0  ? win32::SMP_FREE
                       : c.frames == 0 ? win32::SMP_DONE
                       : c.stopped     ? win32::SMP_STOPPED
                                       : win32::SMP_PLAYING;
    SPUKeyStatus[v] = u8(status);
    bool is_free = status == win32::SMP_FREE || status == win32::SMP_DONE;
    if (status == win32::SMP_STOPPED) {
      const u32 start = Channels[v].start & 0xFFFF;
      // A paused voice is given up more than 10 ticks after its start: started at 100, it is kept
      // at 110 and free at 111. A start above the present tick means that the 16-bit counter has
      // wrapped or restarted, and frees it too.
      is_free = now > start + 10 || start > now;
    }
    if (is_free) {
      FreeSPUChannel(v);
      if (free_voice < 0) free_voice = v;
    } else if (Channels[v].priority < lowest) {
      lowest = Channels[v].priority;
      steal = v;
    }
  }
  if (free_voice >= 0) {
    AllocateChannel(free_voice, bank, sample, priority);
    return free_voice + 1;
  }
  if (steal >= 0 && priority >= lowest) {
    AllocateChannel(steal, bank, sample, priority);
    return steal + 1;
  }
  return 0;
}

namespace {

// Plays the effect packed in `word`: the bank in bits 23 to 28, the sample in bits 15 to 22 and a
// signed volume change in the low byte. 0x41028000 is bank 2, sample 5, no change. With effects
// off no voice is taken.
i32 play_effect(u32 word) {
  const int bank = int((word >> 23) & 0x3F);
  const int sample = int((word >> 15) & 0xFF);
  if (!PlaySFX || !SFXAvailable || bank >= kBankNumbers) return -1;
  const int slot = asBankToSlot[bank];
  if (slot < 0 || alSoundSlotAddr[slot] == kEmptySlot) return -1;
  if (u32(sample) >= SlotHdrTable[slot][0]) return -1;
  const int voice = GetSPUChannel(bank, sample, 8) - 1;
  if (voice < 0) return -1;
  // Each step of the low byte is worth 64 of the effects volume. With that at 16383, a byte of 0
  // gives 127, and 0xF0, which is -16, gives 15359 / 128 = 119.
  const i32 level = std::max<i32>(i32(i8(word & 0xFF)) * 64 + i32(nSPUFXVolume), 0);
  const int volume = std::min(level / 128, 127);
  // The image must still lie inside its bank (the bank was checked when it was mapped).
  const u32 image = SlotHdrTable[slot][1 + sample];
  const u32 bank_end = alSoundSlotAddr[slot] + alSoundSlotLength[slot];
  win32::HSAMPLE h = SampleHandles[voice];
  win32::AIL_init_sample(h);
  if (image < alSoundSlotAddr[slot] || image >= bank_end ||
      !win32::AIL_set_sample_file(h, mem.read_at(image, bank_end - image), bank_end - image)) {
    FreeSPUChannel(voice);
    return -1;
  }
  win32::AIL_set_sample_volume(h, volume);
  win32::AIL_set_sample_loop_count(h, bLoopSound.get() ? 0 : 1);
  win32::AIL_start_sample(h);
  platform::mss::Wav wav;
  const bool known =
      platform::mss::parse_wav(mem.read_at(image, bank_end - image), bank_end - image, &wav);
  // At least 1 frame, since 0 would make the voice count as finished straight away.
  Channels[voice].frames = bLoopSound.get() ? kLooped : known ? std::max<u32>(FramesOf(wav), 1) : 1;
  return voice;
}

}  // namespace

i32 PlayRequest(u32 word) {
  // The top two bits choose the kind, and tracks and streams take their number from the low 12
  // bits: 0x80000003 asks for entry 3, which is CD track 5. Only an effect can answer with a voice
  // number; the others give -1 even when they start.
  switch (word >> 30) {
    case 1: return play_effect(word);
    case 2: EndTrack(); return PlayTrack(word & 0xFFF);
    case 3:
      // Refused while the game's view says a stream plays; effects off only make it unheard.
      if (StreamInView()) return -1;
      EndTrack();
      return StartXAStream(word & 0xFFF);
    default: return -1;
  }
}

i32 VZPlaySound() { return PlayRequest(rA2); }

void PauseAllSounds() {
  // Holds the frame counts of the track and the stream, as `stopped` does for the voices, so what
  // the game is told stands still with the sound.
  PauseView(true);
  for (ChannelCtrl& c : Channels)
    if (c.frames != 0) c.stopped = true;
  if (bStreamPlaying && CDStream) win32::AIL_pause_stream(CDStream, 1);
  if (bTrackPlaying && CDHandle) win32::AIL_redbook_pause(CDHandle);
  for (win32::HSAMPLE h : SampleHandles)
    if (h) win32::AIL_stop_sample(h);
}

void ResumeAllSounds() {
  PauseView(false);
  for (ChannelCtrl& c : Channels) c.stopped = false;
  if (bStreamPlaying && CDStream) win32::AIL_pause_stream(CDStream, 0);
  if (bTrackPlaying && CDHandle) win32::AIL_redbook_resume(CDHandle);
  for (win32::HSAMPLE h : SampleHandles)
    if (h) win32::AIL_resume_sample(h);
}

void StopAllSounds() {
  StopStream();
  EndTrack();
  // EndTrack stops the disc only when bTrackPlaying is set, and SoundInit clears that flag before
  // it gets here, so the disc is stopped once more regardless.
  StopDATrack();
  for (int v = 0; v < kVoices; ++v) {
    FreeSPUChannel(v);
    if (SampleHandles[v]) win32::AIL_end_sample(SampleHandles[v]);
  }
}

}  // namespace vz::sound
