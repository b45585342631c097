// The fight every game-logic test starts from: the whole game run by its own frame loop (checked
// dispatch, switch translation and scanning in the loop's order) from attract mode into a round,
// so both fighters' control processes are set up as the round does. Pad scripts hold or tap
// buttons for either player from a frame of the fight on, and a recorder notes each fighter's
// transitions frame by frame (action word, strike word, the wake point's name), so a test reads
// as a list: {"action 0x0000 strike 0 at joy_entry", ...}. Pads can be written by button name
// ("HP,HP,LP"), and a test can install labelled animation scripts by number, read back as the
// labels each fighter showed: {"HP,HP,LP", {"14.1", "14.2", "14.7", "15.4"}}.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/manifest.h"
#include "game/kernel/players.h"
#include "game/kernel/proc_data.h"
#include "host/input/input.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/flow_fixture.h"
#include "tests/game/fixtures/generated_bank.h"

namespace vz::test {

// The scripted strike check: while a ScriptedStrikes lives, every strike check the fighters make
// answers from its script (hit, blocked or miss per call, then `otherwise`) and is recorded with
// its row, the game tick and the attacking side. Nothing happens to the victim: a test of what a
// hit does to him sets him up itself. Defined in tests/game/fighters/scripted_strikes.cpp.
enum class Strike { kMiss, kHit, kBlocked };
struct StrikeCall {
  u32 row;
  u16 tick;
  u32 side;
};
struct StrikeScript {
  std::vector<Strike> answers;
  Strike otherwise = Strike::kMiss;
  std::vector<StrikeCall> calls;
};
StrikeScript& strike_script();
class ScriptedStrikes {
 public:
  explicit ScriptedStrikes(std::vector<Strike> answers = {}, Strike otherwise = Strike::kMiss);
  ~ScriptedStrikes();
  ScriptedStrikes(const ScriptedStrikes&) = delete;
  ScriptedStrikes& operator=(const ScriptedStrikes&) = delete;
  const std::vector<StrikeCall>& calls() const { return strike_script().calls; }
};

// Pad bits of the two players in the recorded pad word (player 2 in the high half).
constexpr u32 kPadRight = 0x2000, kPadLeft = 0x8000, kPadHighPunchBit = kPadHighPunch1;
constexpr u32 player_bits(u32 side, u32 bits) { return side == 0 ? bits : bits << 16; }

// A labelled animation: `labels[k]` names its k-th frame, e.g. {14, {"14.1", "14.2", "14.3"}}.
struct LabelledAni {
  u32 number;
  std::vector<std::string> labels;
};

class FightFixture : public FlowFixture {
 protected:
  void TearDown() override {
    unlabel_animations();
    FlowFixture::TearDown();
  }

  // Runs a one-player game; `each` is called every frame of the first round's fight with the
  // number of frames fought so far (0 on the first). Transitions are recorded meanwhile.
  void fight(u32 frames, const std::function<void(u32)>& each) {
    press_start(5);
    script = [this, frames, each] {
      if (fought_ == 0 && !fighting()) return;
      if (fought_ == 0) {
        start_ = fake_host.frames;
        load_fighters_art();
      }
      if (fighting()) {
        record();
        each(fought_);
      }
      if (++fought_ > frames) stop = true;
    };
    run(frames + 1000);
    ASSERT_TRUE(stop);
  }
  // Holds `bits` for player `side` on frames `from` .. `to` - 1 of the fight.
  void hold(u32 side, u32 from, u32 to, u32 bits) {
    for (u32 f = from; f < to; ++f) press_start(start_ + f, player_bits(side, bits));
  }
  // Presses `bits` for `ticks` frames from frame `at` of the fight.
  void tap(u32 side, u32 at, u32 bits, u32 ticks = 1) { hold(side, at, at + ticks, bits); }

  // The pad bits of a button name: HP LP BL HK LK RUN U D L R, and F / B (towards and away
  // from the other fighter, by the way `side` faces now). 0 for a name not known.
  u32 button_bits(u32 side, const std::string& name) const {
    using namespace input;
    static const std::map<std::string, u32> kNames = {
        {"HP", kPadHighPunch}, {"LP", kPadLowPunch}, {"BL", kPadBlock},    {"HK", kPadHighKick},
        {"LK", kPadLowKick},   {"RUN", kPadRun},     {"U", input::kPadUp}, {"D", input::kPadDown},
        {"L", kPadLeft},       {"R", kPadRight}};
    if (name == "F" || name == "B")
      return (name == "F") == faces_left(side) ? input::kPadLeft : input::kPadRight;
    auto it = kNames.find(name);
    return it == kNames.end() ? 0 : it->second;
  }
  // Taps each button of the comma list `names` in turn for player `side` from frame `at` of the
  // fight: pressed `press` frames, then released `release` frames. Answers the frame after.
  u32 taps(u32 side, u32 at, const std::string& names, u32 press = 1, u32 release = 20) {
    std::stringstream list(names);
    for (std::string name; std::getline(list, name, ',');) {
      const u32 bits = button_bits(side, name);
      if (!bits) ADD_FAILURE() << "no button named '" << name << "'";
      tap(side, at, bits, press);
      at += press + release;
    }
    return at;
  }

  // Until tear-down (or the next call), animation numbers of `anis` played by either fighter
  // are labelled scripts of the fighter's own art, one frame per label (the first four frames
  // of its bank in turn); other numbers are an empty script. Every character with art gets such
  // a table of its own. Call after `fresh()`, before `fight()`.
  void label_animations(const std::vector<LabelledAni>& anis) {
    unlabel_animations();
    labelled_ = anis;
    scripts_.clear();
    for (u32 ch = 0; ch < id_table.count() && ch < kCharacters; ++ch) {
      const i16 bank = id_table.get(ch);
      if (bank <= 0) continue;
      TestAnitab table;
      for (u32 n = 0; n < anis.size(); ++n) {
        const u32 frames = static_cast<u32>(anis[n].labels.size());
        const u32 script = mem.reserve("labelled script", 4 * (frames + 1));
        for (u32 k = 0; k < frames; ++k)
          wr32(script + 4 * k, data::manifest::decoded_frame_ref(bank, 0, static_cast<int>(k % 4)));
        wr32(script + 4 * frames, 0);
        table.set(anis[n].number, script);
        scripts_.push_back({script, n});
      }
      table.use_for(ch);
    }
    labelling_ = true;
  }

  // The labels fighter `side` showed, each once while it lasted.
  const std::vector<std::string>& parts(u32 side) const { return parts_[side]; }

  // A new machine and game for the next case.
  void fresh() {
    TearDown();
    SetUp();
    fake_host.frames = 0;
    fake_host.pads.clear();
    fake_host.calls.clear();
    phases.clear();
    texts.clear();
    stop = false;
    fought_ = 0;
    transitions_[0].clear();
    transitions_[1].clear();
    parts_[0].clear();
    parts_[1].clear();
    shown_[0] = shown_[1] = nullptr;
  }

  // What fighter `side` went through: one entry each time its state changed.
  const std::vector<std::string>& transitions(u32 side) const { return transitions_[side]; }

  u32 object_of(u32 side) const { return player(side).obj.get(); }
  i32 x_of(u32 side) const { return obj_x(obj(object_of(side))); }
  // From the view's left edge.
  i32 in_view(u32 side) const { return x_of(side) - (worldtlx.get() >> 16); }
  bool faces_left(u32 side) const { return obj(object_of(side)).oflags & kFlipX; }
  u32 pose_of(u32 side) const { return obj(object_of(side)).oshape & 0xFFFF; }
  // Observers: the button table a player's presses go through (its name, "" for none known),
  // the x velocity his moves recorded, his run meter and its refill delay, his action word.
  std::string button_table(u32 side) const {
    const u32 t = player(side).button.get();
    for (const char* name : {"bt_null", "bt_flip", "bt_duck", "bt_stance", "bt_jump"})
      if (const GameSym* sym = image_find(name); sym && sym->addr() == t) return name;
    return "";
  }
  i32 recorded_xvel(u32 side) const { return (side ? p2_xvel : p1_xvel).get(); }
  i16 run_meter(u32 side) const { return player(side).turbo.get(); }
  i16 refill_delay(u32 side) const { return player(side).dont_raise.get(); }
  i16 action_of(u32 side) const { return fighter(player(side).proc.get()).paction; }

  u32 fought_ = 0, start_ = 0;

 private:
  void unlabel_animations() { labelling_ = false; }

 protected:
  // The fighters' generated art, so their frames have the sizes their bodies are measured by
  // (the push-apart's contact, heights); the headless host loads no art of its own.
  void load_fighters_art() {
    for (u32 side = 0; side < 2; ++side) {
      const u32 o = object_of(side);
      const u32 ch = o ? static_cast<u16>(obj(o).ochar) : id_table.count();
      const i16 bank = ch < id_table.count() ? id_table.get(ch) : 0;
      if (bank > 0 && !apIDBase.get(static_cast<u32>(bank))) load_generated_bank(bank);
    }
  }

 private:
  // The label of the frame a process shows: its script pointer lies past that frame's word and
  // at most on the script's end word (past the end word the animation is over).
  const std::string* label_at(u32 a9) const {
    for (const LabelledScript& s : scripts_) {
      const std::vector<std::string>& labels = labelled_[s.ani].labels;
      const u32 frames = static_cast<u32>(labels.size());
      if (a9 > s.at && a9 <= s.at + 4 * frames && (a9 - s.at) % 4 == 0)
        return &labels[(a9 - s.at) / 4 - 1];
    }
    return nullptr;
  }

  void record() {
    for (u32 side = 0; side < 2; ++side) {
      const u32 p = player(side).proc.get();
      if (!p) continue;
      const FighterData& f = fighter(p);
      char text[96];
      std::snprintf(text, sizeof text, "action 0x%04X strike %d at ", static_cast<u16>(f.paction),
                    f.pstrike);
      std::string now = text + code_name(proc(p).pwake);
      if (transitions_[side].empty() || transitions_[side].back() != now)
        transitions_[side].push_back(now);
      const std::string* label = labelling_ ? label_at(proc(p).pa9) : nullptr;
      if (label && (shown_[side] != label)) parts_[side].push_back(*label);
      shown_[side] = label;
    }
  }
  std::vector<std::string> transitions_[2];
  std::vector<std::string> parts_[2];
  const std::string* shown_[2] = {nullptr, nullptr};
  std::vector<LabelledAni> labelled_;
  // Each character's script of labelled animation `ani`.
  struct LabelledScript {
    u32 at, ani;
  };
  std::vector<LabelledScript> scripts_;
  bool labelling_ = false;
};

}  // namespace vz::test
