// The duel as every finishing-move test starts it: both animation tables playing one stance
// frame, a match of two fighters (3 and 5) with no third or fourth, sound on, the host's calls
// forgotten; and what the tests ask of the host.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/flow/round.h"
#include "game/kernel/sound_req.h"
#include "host/machine/host.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/machine_test.h"

namespace vz::test {

// The fake host in the mode where loads move banks: the finishing art's reload records itself as
// the fake host does, then sets the listed base-table entries ("apIDBase", "apCodeBase") as a
// real reload into another part of the heap does. Install it with set_host.
class MovingBasesHost : public FakeHost {
 public:
  struct BaseMove {
    const char* table;
    u32 slot;
    u32 to;
  };
  std::vector<BaseMove> load_moves;

  void LoadGrimtides() override {
    FakeHost::LoadGrimtides();
    for (const BaseMove& m : load_moves) {
      const GameSym* t = image_find(m.table);
      if (!t || (m.slot + 1) * 4 > t->size())
        throw std::runtime_error(std::string("the program has no base ") + m.table + "[" +
                                 std::to_string(m.slot) + "]");
      wr32(t->addr() + 4 * m.slot, m.to);
    }
  }
};

class FinishDuel : public DuelTest {
 protected:
  // After reset_duel and a bank of art: `stance` is the frame every slot shows.
  void finish_duel_tables(u32 stance) {
    fake_host.calls.clear();
    ScriptWriter w;
    w.word(stance).word(0);
    TestAnitab first;
    first.fill(w.start());
    first.use_for_all();
    TestAnitab second;
    second.fill(w.start());
    second.use_for_all(true);
    for (u32 i = 0; i < fighter_ids.count(); ++i) fighter_ids.set(i, -1);
    p1_char.set(3);
    p2_char.set(5);
    f_nosound.set(0);
  }
  // Times the finishing art was loaded.
  u32 loads() const {
    return static_cast<u32>(
        std::count_if(fake_host.calls.begin(), fake_host.calls.end(),
                      [](const std::string& c) { return c.rfind("LoadGrimtides", 0) == 0; }));
  }
};

}  // namespace vz::test
