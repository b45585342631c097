// Fixture for the versus screen and the ladder on the fake host: the generated versus art
// installed where the screens' frame references point, the running test process calling the
// screen with jsrp, and the pads set through the switch words and the debounced pad word.
#pragma once

#include <string>
#include <vector>

#include "content/file_table.h"
#include "content/manifest.h"
#include "content/versus_content.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/frontend/ladder.h"
#include "game/frontend/versus.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_state.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "host/loaders/layouts.h"
#include "tests/game/fixtures/fx_fixture.h"
#include "tests/support/generated_art.h"

namespace vz {
VZ_DECLARE(test_call_versus);
}

namespace vz::test {

// The fake host with the screens' loads in its log.
struct VersusHost : FakeHost {
  void LoadVSFighter() override {
    calls.push_back("LoadVSFighter " + std::to_string(rA2));
    if (pictures) install_picture(rA2);
  }
  // With `pictures` set, LoadVSFighter installs the character's generated versus picture (its
  // image area under his bank), so the large pictures are built as in the game.
  static void install_picture(u32 ch) {
    const int bank = data::manifest::kIdTable[ch];
    const std::vector<uint8_t>& f = generated_art(data::manifest::kVsTable[size_t(bank)]);
    const u32 at = mem.reserve("versus picture", static_cast<u32>(f.size()), 4);
    for (size_t i = 0; i < f.size(); ++i) wr8(at + static_cast<u32>(i), f[i]);
    loaders::ArtLayout l;
    if (loaders::read_art_layout(f, l).empty())
      apIDBase.set(static_cast<u32>(bank), at + static_cast<u32>(l.image.offset));
  }
  bool pictures = false;
  void LoadBackground() override { calls.push_back("LoadBackground " + std::to_string(rA2)); }
  void LoadBackgroundAsync() override {
    calls.push_back("LoadBackgroundAsync " + std::to_string(rA2));
  }
  void LoadBackgroundNoProcess() override {
    calls.push_back("LoadBackgroundNoProcess " + std::to_string(rA2));
  }
};

class VersusTest : public FxTest {
 protected:
  void SetUp() override {
    FxTest::SetUp();
    set_host(&host_);
    const std::vector<uint8_t>& file = generated_art(data::kFileVersus);
    const u32 n = file[0] | file[1] << 8 | file[2] << 16 | u32(file[3]) << 24;
    art_ = mem.reserve("versus art", n, 4);
    for (u32 i = 0; i < n; ++i) wr8(art_ + i, file[4 + i]);
    fresh();
  }
  // A fresh screen: two players (or one), characters `one` and `two`, no ladder under way.
  void fresh(bool two_players = true, i16 one = 3, i16 two = 7) {
    reset();
    apVRAMIDBase.set(content::versus::kSlot, art_);
    p1_state.set(1);
    p2_state.set(two_players ? 1 : 0);
    p1_char.set(one);
    p2_char.set(two);
    map_start.set(0);
    map_position.set(0);
    f_vs_scr.set(1);
    f_morph.set(0);
    battle_num.set(1);
    for (u32 i = 0; i < 4; ++i) fighter_ids.set(i, -1);
    curback.set(2);
    switch_word.set(0xFFFFFFFF);
    switch2.set(0xFFFFFFFF);
    PadDataDebounce.set(0);
    call_every_tick.set(0);
    caller_ = 0;
    host_.calls.clear();
  }
  // Starts the screen from a process of its own; answers the process.
  u32 enter() {
    caller_ = start(0x77, a_test_call_versus);
    return caller_;
  }
  // The calling process is gone once the screen returned (its routine then ends).
  bool returned() const { return processes(0x77) == 0; }
  // Ticks (at most `limit`) until the screen returned; answers how many.
  u32 run_to_return(u32 limit = 3000) {
    u32 n = 0;
    while (!returned() && n < limit) {
      tick();
      ++n;
    }
    return n;
  }
  u32 count_calls(const std::string& what) const {
    u32 n = 0;
    for (const std::string& c : host_.calls) n += c.rfind(what, 0) == 0;
    return n;
  }
  VersusHost host_;
  u32 art_ = 0, caller_ = 0;
};

}  // namespace vz::test
