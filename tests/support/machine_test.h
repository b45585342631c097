// Fixture for tests that run game code: a fresh machine, fatal stops thrown as FatalStop,
// registers a sleep clobbers poisoned on every resume, and a recording fake host.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/machine/machine.h"
#include "host/machine/regs.h"

namespace vz::test {

// Records every host call in order; the game's frame requests can be scripted.
class FakeHost : public HostServices {
 public:
  std::vector<std::string> calls;
  i32 play_sound_answer = 1;
  u32 stream_status = 0;
  u32 redbook_status = 3;  // stopped

  // Frame script. When `pads` is not empty, SpriteDriver sets PadData to pads[frame] (0 past
  // the end) and PadDataDebounce to the newly pressed bits, as the host does; then it calls
  // `on_frame`, and sets `exit_to_dos` once `quit_after` frames have been drawn. A loop that
  // draws more than `frame_limit` frames throws, so a test never hangs.
  std::vector<u32> pads;
  std::function<void()> on_frame;
  u32 quit_after = 0;
  u32 frame_limit = 100000;
  u32 frames = 0;  // SpriteDriver calls so far

  void SpriteDriver() override;
  // Records the request word: "VZPlaySound 40108000".
  i32 VZPlaySound() override {
    char word[16];
    std::snprintf(word, sizeof word, "%08X", static_cast<u32>(rA2));
    calls.push_back(std::string("VZPlaySound ") + word);
    return play_sound_answer;
  }
  void StartDATrack(u32 t) override { calls.push_back("StartDATrack " + std::to_string(t)); }
  void StartXAStream(u32 s) override { calls.push_back("StartXAStream " + std::to_string(s)); }
  u32 AIL_stream_statusW() override { return stream_status; }
  u32 AIL_redbook_statusW() override { return redbook_status; }
  void AdjustSPUVolume() override { calls.push_back("AdjustSPUVolume"); }
  void InitSoundBank() override {
    calls.push_back("InitSoundBank " + std::to_string(rA2) + " " + std::to_string(rA3));
  }
  void PauseAllSounds() override { calls.push_back("PauseAllSounds"); }
  void ResumeAllSounds() override { calls.push_back("ResumeAllSounds"); }
  void StopAllSounds() override { calls.push_back("StopAllSounds"); }
  void ResetHeap() override { calls.push_back("ResetHeap"); }
  void ResetDisplaySystem() override { calls.push_back("ResetDisplaySystem"); }
  void InitDisplaySystem() override { calls.push_back("InitDisplaySystem"); }
  void ResetSoundMemory() override { calls.push_back("ResetSoundMemory"); }
  void ResetCodeBase() override { calls.push_back("ResetCodeBase"); }
  void LoadFluffCode() override { calls.push_back("LoadFluffCode"); }
  void DumpFluffCode() override { calls.push_back("DumpFluffCode"); }
  void LoadAllFighters() override { calls.push_back("LoadAllFighters"); }
  void LoadFighter() override { calls.push_back("LoadFighter"); }
  void LoadTreasureFighters() override { calls.push_back("LoadTreasureFighters"); }
  // The finishing art's reload: "LoadGrimtides 3 5 0" (both character ids, the palette flag).
  void LoadGrimtides() override {
    calls.push_back("LoadGrimtides " + std::to_string(rA2) + " " + std::to_string(rA3) + " " +
                    std::to_string(rA4));
  }
  void LoadCommonSounds() override { calls.push_back("LoadCommonSounds"); }
  void LoadBackground() override { calls.push_back("LoadBackground"); }
  void ProcessBackground() override { calls.push_back("ProcessBackground"); }
  void DownloadFloor2() override { calls.push_back("DownloadFloor2"); }
  void LoadVRAMData() override { calls.push_back("LoadVRAMData"); }
  void LoadText() override { calls.push_back("LoadText"); }
  void LoadMorphFighter() override { calls.push_back("LoadMorphFighter"); }
  void InitPlayerVRAM() override { calls.push_back("InitPlayerVRAM"); }
  void GetPalette() override { calls.push_back("GetPalette"); }
  void PutPalette() override { calls.push_back("PutPalette"); }
};

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  FakeHost fake_host;

 private:
  FatalHook old_hook_ = nullptr;
};

// Runs `f` and answers the message of the fatal stop it raised ("" when none).
template <typename F>
std::string fatal_message(F&& f) {
  try {
    f();
  } catch (const FatalStop& e) {
    return e.what();
  }
  return "";
}

}  // namespace vz::test
