// What the game asks of the host: the services it calls (arguments in the emulated registers
// unless a signature says otherwise) and the host cells in game memory that both sides read and
// write. The real host installs its implementation at start-up; kernel tests install a fake.
#pragma once

#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz {

class HostServices {
 public:
  virtual ~HostServices() = default;

  // Reads the pads, draws and presents the frame, waits for the next tick pumping messages.
  virtual void SpriteDriver() {}

  // rA2 = sound request word; the voice 0-14 of an effect, -1 otherwise or when refused.
  virtual i32 VZPlaySound() { return -1; }
  virtual void StartDATrack(u32 /*track*/) {}
  virtual void StartXAStream(u32 /*stream*/) {}
  // No stream: 0; no CD: 3 (stopped), so nothing waits for a track that cannot end.
  virtual u32 AIL_stream_statusW() { return 0; }
  virtual u32 AIL_redbook_statusW() { return 3; }
  virtual void AdjustSPUVolume() {}
  virtual void InitSoundBank() {}  // rA2 = bank number, rA3 = file id
  virtual void PauseAllSounds() {}
  virtual void ResumeAllSounds() {}
  virtual void StopAllSounds() {}

  virtual void ResetHeap() {}
  virtual void ResetDisplaySystem() {}
  virtual void InitDisplaySystem() {}
  virtual void ResetSoundMemory() {}
  virtual void ResetCodeBase() {}
  virtual void LoadFluffCode() {}
  virtual void DumpFluffCode() {}

  virtual void LoadAllFighters() {}
  virtual void LoadFighter() {}  // rA2 = file table (game address), rA3 = bank, rA4 = download
  virtual void LoadTreasureFighters() {}  // rA2 = file table (game address)
  virtual void LoadCommonSounds() {}
  virtual void LoadBackground() {}     // rA2 = background number
  virtual void ProcessBackground() {}  // rA2 = arena, rA3 = -1
  virtual void DownloadFloor2() {}
  virtual void LoadVRAMData() {}  // rA2 = 0, rA3 = file id
  virtual void LoadText() {}
  virtual void LoadMorphFighter() {}  // rA2 = player art slot, rA3 = fighter number
  virtual void LoadVSFighter() {}     // rA2 = character id
  virtual void LoadGrimtides() {}     // rA2, rA3 = character ids, rA4 = download
  virtual void SetFighterBase() {}
  virtual void LoadBackgroundAsync() {}      // rA2 = background number
  virtual void LoadBackgroundNoProcess() {}  // rA2 = background number
  virtual void InitPlayerVRAM() {}
  virtual void GetPalette() {}  // rA2 palette id, rA3 buffer, rA4 first index, rA5 count
  virtual void PutPalette() {}
  virtual void UpdateExitCheck() {}  // Exit on the menu follows whether quitting is allowed
};

// The installed host (a do-nothing host until one is installed).
HostServices& host();
// Installs `h` (nullptr: the do-nothing host) and returns the previous one.
HostServices* set_host(HostServices* h);

// Host cells.
extern const GameVar<u32> exit_to_dos;
extern const GameVar<u32> bStartNetGame;
extern const GameVar<u32> b1Butt;
extern const GameVar<u32> DoMATMessage;
extern const GameVar<u32> MATMessage;
extern const GameVar<u32> nFXVolume;
extern const GameVar<u32> nMusicVolume;
extern const GameVar<u8> cSysRed;
extern const GameVar<u8> cSysGreen;
extern const GameVar<u8> cSysBlue;
extern const GameVar<i16> displayon;
extern const GameVar<u32> PadData;
extern const GameVar<u32> PadDataDebounce;
extern const GameArray<u32, 64> apVRAMIDBase;
extern const GameArray<u32, 64> apIDBase;
extern const GameArray<i16, 4> fighter_ids;
// Character id (0-36, 37-39 select, versus, options) -> art bank, from the data set's manifest.
extern const GameArray<i16, 40> id_table;
// Background number (0-43) -> its data file id; 0 = no background file for that number.
extern const GameArray<i16, 44> bg_dat_table;
// The treasure option of the command line, for the front end's attract loop.
extern const GameVar<u32> btreasure;
extern const GameVar<u32> bLoopSound;
extern const GameVar<u32> bTrackPlaying;   // a CD track plays (0 in a network game)
extern const GameVar<u32> bStreamPlaying;  // a speech stream plays (0 in a network game)
extern const GameVar<i16> sSoundSet;
extern const GameVar<u32> Ignore_skip_cnt;
extern const GameVar<i16> skew_height;
extern const GameVar<i16> f_skew;
extern const GameVar<i32> skew_oc;
extern const GameVar<i32> skew_dx;
extern const GameVar<u32> skew_scroll;

}  // namespace vz
