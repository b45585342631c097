// The host as the running game sees it: the services the kernel calls, over the program's frame
// pacing and frame presentation, and the game entry.
#pragma once

#include <cstdio>
#include <span>
#include <vector>

#include "app/flow_trace.h"
#include "app/recording.h"
#include "host/machine/host.h"

namespace vz::app {

// The host's services as the kernel calls them in the program.
class GameHost : public HostServices {
 public:
  // The winning-streak file is read afresh by the run this host serves, and its table is the
  // one a network session this machine hosts hands the other machine.
  GameHost();
  // Reads the pads, draws and presents the frame (or skips drawing when the pacing is behind),
  // then waits for the next tick serving window messages.
  void SpriteDriver() override;
  void ResetHeap() override;

  // Video memory, palettes and texture regions: the renderer's.
  // The renderer's reset, then the keyboard cleared and quitting allowed again.
  void ResetDisplaySystem() override;
  void InitDisplaySystem() override;
  void UpdateExitCheck() override;
  void InitPlayerVRAM() override;
  void GetPalette() override;
  void PutPalette() override;

  // Loaders of fighters, backgrounds, screens' art and text.
  void ResetCodeBase() override;
  void LoadFluffCode() override;
  void DumpFluffCode() override;
  void LoadAllFighters() override;
  void LoadFighter() override;
  void LoadTreasureFighters() override;
  void LoadCommonSounds() override;
  void LoadBackground() override;
  void LoadBackgroundAsync() override;
  void LoadBackgroundNoProcess() override;
  void ProcessBackground() override;
  void DownloadFloor2() override;
  void LoadVRAMData() override;
  void LoadText() override;
  void LoadMorphFighter() override;
  void LoadVSFighter() override;
  void LoadGrimtides() override;
  void SetFighterBase() override;

  // Sound, CD music and speech: the host's sound code.
  i32 VZPlaySound() override;
  void StartDATrack(u32 track) override;
  void StartXAStream(u32 stream) override;
  u32 AIL_stream_statusW() override;
  u32 AIL_redbook_statusW() override;
  void AdjustSPUVolume() override;
  void InitSoundBank() override;
  void PauseAllSounds() override;
  void ResumeAllSounds() override;
  void StopAllSounds() override;
  void ResetSoundMemory() override;

  // Every frame's pad word (and the first frame's seed) goes to `w` while it is set. A write
  // that fails, there or to the hash file, stops the program with a message and exit code 1.
  void record_to(RecordingWriter* w) { recording_ = w; }
  // Every frame's game-state hash goes to `f` as a line "frame hash" while it is set (the
  // numbering and format of vzreplay, so the two compare with diff), or into `v`.
  void hash_to(std::FILE* f) { hashes_ = f; }
  void hash_to(std::vector<u64>* v) { hash_list_ = v; }
  // The frame passes noted so far (recorded, hashed, traced).
  u32 frames_noted() const { return frames_; }
  // A pass of the game begins; true when it starts as a fresh start does: the first, and a
  // network game that came up (from the menu: the recording, the hashes and the frame count
  // start again with it, so they hold that game and its recording replays to its hashes). A
  // local pass after a network game asked for that did not come up goes on from where the game
  // stood, and so do the outputs.
  bool begin_pass();
  // Every frame's game flow goes to `t` (see flow_trace.h) while it is set.
  void trace_flow_to(FlowTrace* t) { flow_ = t; }
  // Called with the frame's number once each frame pass has drawn and presented (tests).
  void after_frame(void (*hook)(u32 frame, void* context), void* context) {
    after_frame_ = hook;
    after_frame_context_ = context;
  }
  // Plays `r` again: its seed goes back into the game in the first frame, its one-button option
  // at the game entry, and the frame pass after its last frame throws ReplayEnd (unless
  // `open_ended`: then the run goes on). The pads themselves come through the input's scripted
  // pads, as with --pads.
  void replay(const Recording* r, bool open_ended = false);
  // A played pads file's seed goes into the game in the first frame, as a replay's does, so the
  // file's run is the one it was recorded from. Not in a network game: there the session's
  // seed, the same on both machines, stands.
  void seed_from(u32 seed_a, u32 seed_b) {
    pads_seed_[0] = seed_a;
    pads_seed_[1] = seed_b;
    has_pads_seed_ = true;
  }
  // A played pads file's one-button option goes into the game at its entry, as a replay's does,
  // over the command line's; its treasure option, when on, turns the option on.
  void one_button_from(u32 b1butt);
  void treasure_from(u32 treasure);

 private:
  // After the frame pass: the frame's pad word recorded, the game state hashed and traced.
  void note_frame();
  // A replay's steps of this point: those before the frame is noted, or those after.
  void replay_steps(bool after_note);
  // The network game of this pass ended in the frame's wait: the game goes on locally.
  void network_ended();

  RecordingWriter* recording_ = nullptr;
  std::FILE* hashes_ = nullptr;
  FlowTrace* flow_ = nullptr;
  void (*after_frame_)(u32, void*) = nullptr;
  void* after_frame_context_ = nullptr;
  std::vector<u64>* hash_list_ = nullptr;
  const Recording* replay_ = nullptr;
  bool open_ended_ = false;
  u32 frames_ = 0;
  bool started_ = false;
  u32 passes_ = 0;
  bool asked_noted_ = false;   // this pass's network game command is in the recording
  std::size_t next_step_ = 0;  // the replay's next step
  u32 pads_seed_[2] = {0, 0};
  bool has_pads_seed_ = false;
};

// Thrown by the frame pass after the last frame of a replayed recording, wherever the game is
// (the pause screen, say, does not look at the quit flag).
struct ReplayEnd {};

// The host's part of the game entry: the renderer started, the texture regions installed and
// the fighter slots sized from the data set.
void start_game_host();
// Every game variable the host finds by name (renderer cells, the voices' clock, the common
// sounds, the pause flag, the random state, the life bars, the loaders' cells). start_game_host
// looks all of them up, so a game without one stops as the host starts, naming it.
std::span<const char* const> host_names();

// The game entry: sizes the fighter slots from the data set, then runs the game until the user
// quits or asks for a network game.
int vz_main();

}  // namespace vz::app
