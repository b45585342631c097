#include "app/game_host.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/flow/frame.h"
#include "game/frontend/high_scores.h"
#include "game/kernel/options.h"
#include "game/kernel/random.h"
#include "host/data/heap.h"
#include "host/input/input.h"
#include "host/input/network_pads.h"
#include "host/loaders/backgrounds.h"
#include "host/loaders/fighters.h"
#include "host/machine/hash.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"
#include "host/menus/menus.h"
#include "host/network/network.h"
#include "host/render/driver.h"
#include "host/render/vram.h"
#include "host/settings/notices.h"
#include "host/settings/streak_file.h"
#include "host/sound/sound.h"
#include "host/startup/app_name.h"
#include "host/startup/cmdline.h"
#include "host/startup/instance.h"
#include "host/startup/shell_state.h"
#include "host/window/gm.h"
#include "platform/backend/backend.h"
#include "platform/fs/write.h"
#include "platform/win32/user.h"

namespace vz::app {

namespace {

// The winning-streak file: read once, when a pass of the game or a network session first needs
// it; while a pass writes it, it is written again whenever the game's table differs from what
// the file was last given. A pass starts from the file's table, a network game on both machines
// from the host's: the host's file follows that game's table, the joiner's is never written
// while the network game lasts (the table came from the other machine); when it ends the joiner
// goes on with its own table, written as in any local game. A replay neither reads nor writes
// it: it starts from the table its recording names (the factory one when none).
struct StreakKeeper {
  bool read = false;
  bool on = false;                  // the file could be read: it may be written
  content::streaks::Table saved{};  // the file's table, as read or last written
  bool writes = false;              // this pass writes the file
  std::vector<u8> started_from;     // for the recording: empty when the factory table
};
StreakKeeper g_streaks;

u8* game_streaks() { return mem.at(hstd_table.addr(), content::streaks::kStoredBytes); }

void read_streaks() {
  if (g_streaks.read) return;
  content::streaks::Table t{};
  const settings::StreakRead read = settings::ReadStreakFile(t);
  g_streaks.read = true;
  g_streaks.on = read != settings::StreakRead::kUnreadable;
  g_streaks.saved = t;
  if (g_streaks.on && read != settings::StreakRead::kRead) settings::WriteStreakFile(t);
}

// The network session's source of the host's own table.
void own_streaks(u8* table) {
  read_streaks();
  std::copy(g_streaks.saved.begin(), g_streaks.saved.end(), table);
}

// The table the pass starts from goes into game memory.
void start_streaks(const u8* table) {
  std::copy_n(table, content::streaks::kStoredBytes, game_streaks());
  g_streaks.started_from.clear();
  const content::streaks::Table factory = content::streaks::factory_table();
  if (!std::equal(factory.begin(), factory.end(), table))
    g_streaks.started_from.assign(table, table + content::streaks::kStoredBytes);
}

// The network session's source of the host's own options.
network::SessionOptions own_options();

// A write that fails keeps the table in game memory; the file is tried again at the next change.
void sync_streaks() {
  if (!g_streaks.writes) return;
  const u8* now = game_streaks();
  if (std::equal(g_streaks.saved.begin(), g_streaks.saved.end(), now)) return;
  std::copy_n(now, g_streaks.saved.size(), g_streaks.saved.begin());
  settings::WriteStreakFile(g_streaks.saved);
}

// The network game of this pass, while it lasts: the options it plays with (the host's) and this
// machine's own, which the game goes on with once it ends.
struct NetworkPass {
  bool on = false;
  bool joiner = false;
  u32 session_one_button = 0, session_treasure = 0;
  u32 own_one_button = 0, own_treasure = 0;
};
NetworkPass g_network_pass;

// The game goes on locally after a network game: this machine's own options where the session's
// differed (the one-button finishes follow the option as the game's entry sets them), its own
// table when the step names one, and the sound answers of a local game.
void go_on_locally(const RecordedStep& step, u32 session_one_button, u32 session_treasure) {
  if ((step.b1Butt != 0) != (session_one_button != 0)) {
    b1Butt.set(step.b1Butt);
    f_1buttfat.set(step.b1Butt ? 1 : 0);
  }
  if ((step.treasure != 0) != (session_treasure != 0)) btreasure.set(step.treasure);
  if (!step.streaks.empty()) std::copy(step.streaks.begin(), step.streaks.end(), game_streaks());
  sound::SetNetworkGame(false);
}

}  // namespace

GameHost::GameHost() {
  g_streaks = {};
  g_network_pass = {};
  network::set_streaks_source(own_streaks);
  network::set_options_source(own_options);
}

void GameHost::SpriteDriver() {
  // A replay ends where its recording did, before the pass reads a pad it does not have.
  if (replay_ && !open_ended_ && frames_ >= replay_->pads.size()) throw ReplayEnd{};
  sound::AdvanceFrame();
  render::SpriteDriver(window::state().SysMemDC);
  // Once the program has been told to quit (during the frame's wait), its frames are no longer
  // the game's own: a replay, which gets no such message, could not see them the same.
  if (shell::state().Windows_Quit) return;
  if (replay_) replay_steps(false);
  note_frame();
  if (replay_)
    replay_steps(true);
  else if (g_network_pass.on && !shell::state().bNetWorkGame)
    network_ended();
  if (!replay_) sync_streaks();
}

void GameHost::replay_steps(bool after_note) {
  const std::vector<RecordedStep>& steps = replay_->steps;
  while (next_step_ < steps.size() && steps[next_step_].frame <= frames_) {
    const RecordedStep& step = steps[next_step_];
    const bool ended = step.kind == RecordedStep::Kind::network_ended;
    // The command came in the frame's wait, before it was noted; an end is acted on after.
    if (ended != after_note) return;
    ++next_step_;
    if (ended)
      go_on_locally(step, replay_->b1Butt, replay_->treasure);
    else
      bStartNetGame.set(1);
  }
}

namespace {

// The recording being played, for the game entry.
const Recording* g_replay = nullptr;
// A played pads file's one-button option (-1: none played); it stands over the command line's.
int g_pads_one_button = -1;
// A played pads file names the treasure option only when it is on (as the recorder writes it):
// then the option is on, whatever the command line says.
bool g_pads_treasure = false;

// The treasure option the game starts with: attract mode clears its cell on the first entry,
// before the first frame, so the recording notes the option, not the cell.
u32 treasure_option() {
  if (g_replay) return g_replay->treasure;
  return g_pads_treasure ? 1 : shell::btreasure;
}

// The one-button option a local pass plays with: a played pads file's over the command line's.
// Every pass starts from the game cell as the command line set it, so between passes (where a
// host answers its joiner) the cell holds the command line's.
u32 one_button_option() {
  return g_pads_one_button >= 0 ? static_cast<u32>(g_pads_one_button) : b1Butt.get();
}

network::SessionOptions own_options() {
  return {static_cast<u8>(one_button_option() ? 1 : 0), static_cast<u8>(treasure_option() ? 1 : 0)};
}

// The treasure option this pass started with, for its recording.
u32 g_pass_treasure = 0;

}  // namespace

void GameHost::replay(const Recording* r, bool open_ended) {
  replay_ = r;
  open_ended_ = open_ended;
  g_replay = r;
}

void GameHost::one_button_from(u32 b1butt) { g_pads_one_button = b1butt ? 1 : 0; }
void GameHost::treasure_from(u32 treasure) { g_pads_treasure = treasure != 0; }

namespace {

// A recording or hash file that cannot be written is a run that cannot be checked: it stops.
[[noreturn]] void stop_on_write_error(const std::string& what) {
  std::fprintf(stderr, "vzquenary: cannot write %s\n", what.c_str());
  shell::release_single_instance();  // exit runs no destructor that would give the lock up
  std::exit(1);
}

}  // namespace

bool GameHost::begin_pass() {
  const bool first = passes_++ == 0;
  asked_noted_ = false;
  // A replay has no network game but the one its recording may start with.
  const bool fresh = first || (!replay_ && shell::state().bNetWorkGame);
  if (!fresh || frames_ == 0) return fresh;
  frames_ = 0;
  started_ = false;
  if (hash_list_) hash_list_->clear();
  if (recording_ && !recording_->start_over())
    stop_on_write_error("the recording " + recording_->error());
  if (hashes_ && !fs::start_over(hashes_))
    stop_on_write_error(std::string("the hashes: ") + std::strerror(errno));
  return true;
}

void GameHost::network_ended() {
  NetworkPass& n = g_network_pass;
  n.on = false;
  RecordedStep step{RecordedStep::Kind::network_ended, frames_, n.own_one_button, n.own_treasure};
  // The joiner played the host's table: its own comes back, and its file is written again as in
  // any local game. The host's table was its own all along.
  if (n.joiner) step.streaks.assign(g_streaks.saved.begin(), g_streaks.saved.end());
  go_on_locally(step, n.session_one_button, n.session_treasure);
  if (n.joiner) g_streaks.writes = g_streaks.on;
  if (recording_ && !recording_->step(step))
    stop_on_write_error("the recording " + recording_->error());
}

void GameHost::note_frame() {
  if (!started_) {
    started_ = true;
    // The program notes the seed at this point of the first frame; a replay gives it back.
    if (replay_) {
      SetRand(replay_->seed_a);
      SetRand2(replay_->seed_b);
    } else if (has_pads_seed_ && shell::state().bNetWorkGame) {
      std::fprintf(
          stderr,
          "vzquenary: a network game starts from its session's seed, not the pads file's\n");
    } else if (has_pads_seed_) {
      SetRand(pads_seed_[0]);
      SetRand2(pads_seed_[1]);
    }
    if (recording_ &&
        !recording_->start(FetchRand(), FetchRand2(), b1Butt.get(), shell::state().bNetWorkGame,
                           g_pass_treasure, g_streaks.started_from))
      stop_on_write_error("the recording " + recording_->error());
  }
  // The network game command, chosen in this frame's wait: a replay gives it back here.
  if (recording_ && !replay_ && !asked_noted_ && bStartNetGame.get()) {
    asked_noted_ = true;
    if (!recording_->step({RecordedStep::Kind::network_asked, frames_}))
      stop_on_write_error("the recording " + recording_->error());
  }
  if (recording_ && !recording_->frame(PadData.get()))
    stop_on_write_error("the recording " + recording_->error());
  if (hashes_ || hash_list_) {
    const u64 hash = game_memory_hash();
    if (hash_list_) hash_list_->push_back(hash);
    if (hashes_ && (std::fprintf(hashes_, "%6u %016llX\n", frames_,
                                 static_cast<unsigned long long>(hash)) < 0 ||
                    std::fflush(hashes_) != 0))
      stop_on_write_error(std::string("the hashes: ") + std::strerror(errno));
  }
  if (flow_) flow_->frame(frames_);
  if (after_frame_) after_frame_(frames_, after_frame_context_);
  ++frames_;
}

void GameHost::ResetHeap() { data::ResetHeap(); }

void GameHost::ResetDisplaySystem() {
  render::ResetDisplaySystem();
  input::ClrKeyboard();
  shell::state().OKtoExit = 1;
  menus::UpdateExitCheck();
}
void GameHost::InitDisplaySystem() { render::InitDisplaySystem(); }
void GameHost::UpdateExitCheck() { menus::UpdateExitCheck(); }
void GameHost::InitPlayerVRAM() { render::InitPlayerVRAM(); }
void GameHost::GetPalette() { render::GetPalette(); }
void GameHost::PutPalette() { render::PutPalette(); }

void GameHost::ResetCodeBase() { loaders::ResetCodeBase(); }
void GameHost::LoadFluffCode() { loaders::LoadFluffCode(); }
void GameHost::DumpFluffCode() { loaders::DumpFluffCode(); }
void GameHost::LoadAllFighters() { loaders::LoadAllFighters(); }
void GameHost::LoadFighter() { loaders::LoadFighter(); }
void GameHost::LoadTreasureFighters() { loaders::LoadTreasureFighters(); }
void GameHost::LoadCommonSounds() { loaders::LoadCommonSounds(); }
void GameHost::LoadBackground() { loaders::LoadBackground(); }
void GameHost::LoadBackgroundAsync() { loaders::LoadBackgroundAsync(); }
void GameHost::LoadBackgroundNoProcess() { loaders::LoadBackgroundNoProcess(); }
void GameHost::ProcessBackground() { loaders::ProcessBackground(i32(rA2), i32(rA3)); }
void GameHost::DownloadFloor2() { loaders::DownloadFloor2(); }
void GameHost::LoadVRAMData() { loaders::LoadVRAMData(); }
void GameHost::LoadText() { loaders::LoadText(); }
void GameHost::LoadMorphFighter() { loaders::LoadMorphFighter(); }
void GameHost::LoadVSFighter() { loaders::LoadVSFighter(); }
void GameHost::LoadGrimtides() { loaders::LoadGrimtides(); }
void GameHost::SetFighterBase() { loaders::SetFighterBase(); }

i32 GameHost::VZPlaySound() { return sound::VZPlaySound(); }
void GameHost::StartDATrack(u32 track) { sound::PlayTrack(track); }
void GameHost::StartXAStream(u32 stream) { sound::StartXAStream(stream); }
u32 GameHost::AIL_stream_statusW() { return sound::AIL_stream_statusW(); }
u32 GameHost::AIL_redbook_statusW() { return sound::AIL_redbook_statusW(); }
void GameHost::AdjustSPUVolume() { sound::AdjustSPUVolume(); }
void GameHost::InitSoundBank() { sound::InitSoundBank(i32(rA2), i32(rA3)); }
void GameHost::PauseAllSounds() { sound::PauseAllSounds(); }
void GameHost::ResumeAllSounds() { sound::ResumeAllSounds(); }
void GameHost::StopAllSounds() { sound::StopAllSounds(); }
void GameHost::ResetSoundMemory() { sound::ResetSoundMemory(); }

namespace {
const char* const kHostNames[] = {
    "dlists",        "f_auto_erase", "irqskye",    "worldtlx",        "worldtly",      "worldtly_t",
    "scrolly",       "f_only_t",     "f_shadows",  "ground_y",        "p1_shadadj",    "p2_shadadj",
    "p1_obj",        "p2_obj",       "f_inversus", "BGND_BRIGHTNESS", "f_game_paused", "tick",
    "triple_sndtab", "rand",         "p1_bar",     "p2_bar",          "curback",       "gstate",
    "pMapBase",      "bg_map_addr"};
}  // namespace

std::span<const char* const> host_names() { return kHostNames; }

void start_game_host() {
  for (const char* name : kHostNames) image_require(name);
  render::StartRenderer(window::state().ActualBPP);
  loaders::InstallRegionLists();
  loaders::FindSlotFighterSizes();
}

namespace {

// The options and the streak table of a pass that starts as a fresh start does.
void begin_fresh_pass() {
  // A network game plays with the session's options, the host's, on both machines; once it ends
  // the game goes on with this machine's own.
  const network::SessionOptions* session =
      !g_replay && shell::state().bNetWorkGame ? network::session_options() : nullptr;
  if (session && (session->one_button != (one_button_option() ? 1 : 0) ||
                  session->treasure != (treasure_option() ? 1 : 0)))
    std::fprintf(stderr,
                 "vzquenary: the network game plays with the host's one-button option (%u) and "
                 "treasure option (%u)\n",
                 static_cast<unsigned>(session->one_button),
                 static_cast<unsigned>(session->treasure));
  if (session)
    g_network_pass = {true,
                      input::IsHost == 0,
                      session->one_button,
                      session->treasure,
                      one_button_option(),
                      treasure_option()};
  g_pass_treasure = session ? session->treasure : treasure_option();
  btreasure.set(g_pass_treasure);
  if (g_replay)
    b1Butt.set(g_replay->b1Butt);
  else if (session)
    b1Butt.set(session->one_button);
  else if (g_pads_one_button >= 0) {
    const u32 from_pads = static_cast<u32>(g_pads_one_button);
    if ((b1Butt.get() != 0) != (from_pads != 0))
      std::fprintf(stderr,
                   "vzquenary: the pads file's \"b1Butt %u\" stands over the command line's "
                   "one-button option\n",
                   from_pads);
    b1Butt.set(from_pads);
  }
  g_streaks.writes = false;
  const u8* session_table = shell::state().bNetWorkGame ? network::session_streaks() : nullptr;
  if (g_replay) {
    g_streaks.started_from.clear();
    if (!g_replay->streaks.empty())
      std::copy(g_replay->streaks.begin(), g_replay->streaks.end(), game_streaks());
  } else if (read_streaks(); session_table && !input::IsHost) {
    start_streaks(session_table);
  } else {
    // The host's session table is its own file's, taken as it answered the joiner.
    start_streaks(session_table ? session_table : g_streaks.saved.data());
    g_streaks.writes = g_streaks.on;
  }
}

}  // namespace

int vz_main() {
  auto* game_host = dynamic_cast<GameHost*>(&host());
  const bool fresh = !game_host || game_host->begin_pass();
  // A replay stands where the recorded run stood at this point: its options, and in a network
  // game the options reset for both machines and the sound answers of one.
  if (g_replay && g_replay->network && fresh) {
    reset_options();
    sound::SetNetworkGame(true);
  }
  start_game_host();
  g_network_pass = {};
  if (fresh) {
    begin_fresh_pass();
  } else {
    // A local pass after a network game asked for that did not come up: the game goes on from
    // where it stood, with its options and its table, and the file keeps the table.
    g_streaks.writes = g_streaks.on;
  }
  // What the reads of the settings and streak files found, and a save of them that failed, is on
  // standard error, which a player started from a desktop never sees: it is said once more, in
  // one box, as the game starts.
  std::string notices = settings::take_file_notices();
  if (const std::string failures = settings::take_save_failures(); !failures.empty())
    notices += (notices.empty() ? "" : "\n\n") + failures;
  if (!notices.empty() && !platform::headless())
    win32::MessageBox(nullptr, notices.c_str(), shell::kAppName, win32::MB_ICONEXCLAMATION);
  warmset();
  return 1;
}

}  // namespace vz::app
