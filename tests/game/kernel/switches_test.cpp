#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/frame.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/switches.h"
#include "host/machine/host.h"
#include "tests/game/kernel/switch_fixture.h"
#include "tests/support/machine_test.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace {

using test::fatal_message;

// ---- translation ----

class Translation : public test::MachineTest {};

TEST_F(Translation, EachPadBitSetsItsSwitchBit) {
  struct Case {
    u32 pad_bit;
    u32 p1;
    u32 p2;
  };
  // clang-format off
  const Case cases[] = {
      {0x0001, 0x00040000, 0x00400000}, {0x0002, 0x00040000, 0x00400000},
      {0x0004, 0x00000020, 0x00002000}, {0x0008, 0x00000020, 0x00002000},
      {0x0010, 0x00000040, 0x00004000}, {0x0020, 0x00020000, 0x00200000},
      {0x0040, 0x00010000, 0x00100000}, {0x0080, 0x00000010, 0x00001000},
      {0x0100, 0x00000080, 0x00000080}, {0x0200, 0, 0},
      {0x0400, 0, 0},                   {0x0800, 0x00000100, 0x00000100},
      {0x1000, 0x00000001, 0x00000001}, {0x2000, 0x00000008, 0x00000008},
      {0x4000, 0x00000002, 0x00000002}, {0x8000, 0x00000004, 0x00000004},
  };
  // clang-format on
  for (const Case& c : cases) {
    PadData.set(c.pad_bit);
    button_translator();
    EXPECT_EQ(switch_word.get(), ~c.p1) << std::hex << c.pad_bit;
    EXPECT_EQ(switch2.get(), 0xFFFFFFFFu) << std::hex << c.pad_bit;
    PadData.set(c.pad_bit << 16);
    button_translator();
    EXPECT_EQ(switch_word.get(), 0xFFFFFFFFu) << std::hex << c.pad_bit;
    EXPECT_EQ(switch2.get(), ~c.p2) << std::hex << c.pad_bit;
  }
  // Both halves at once, several bits each.
  PadData.set(0x9081u | 0x1040u << 16);
  button_translator();
  EXPECT_EQ(switch_word.get(), ~(0x4u | 0x1u | 0x10u | 0x40000u));
  EXPECT_EQ(switch2.get(), ~(0x1u | 0x100000u));
}

// ---- scanning ----

class Scanner : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    clear_switch_stack();
  }
  // One scan of the two switch words; answers the numbers pushed, in push order.
  std::vector<int> scan(u32 w1, u32 w2 = 0xFFFFFFFF) {
    u32 before = switch_stack_depth();
    switch_word.set(w1);
    switch2.set(w2);
    swscan();
    std::vector<int> pushed;
    for (u32 i = before; i < switch_stack_depth(); ++i)
      pushed.push_back(rd16(swstst.addr() - 2 * (i + 1)));
    return pushed;
  }
  std::vector<int> stack_top_first() {
    std::vector<int> out;
    for (u32 sp = swstack.get(); sp < swstst.addr(); sp += 2) out.push_back(rd16(sp));
    return out;
  }
};

constexpr u32 kOpen = 0xFFFFFFFF;
constexpr u32 kHp = 1u << 4;  // player 1 high punch

TEST_F(Scanner, AClosureNeedsTwoOpenSamplesBeforeIt) {
  using V = std::vector<std::vector<int>>;
  struct Case {
    const char* what;
    std::vector<u32> samples;
    V pushes;
  };
  const u32 closed = kOpen & ~kHp;
  const Case cases[] = {
      {"held", {closed, closed, closed}, V{{4}, {}, {}}},
      {"bounce", {closed, kOpen, closed, kOpen}, V{{4}, {36}, {}, {36}}},
      {"two open frames", {closed, kOpen, kOpen, closed}, V{{4}, {36}, {}, {4}}},
  };
  for (const Case& c : cases) {
    machine_reset();
    clear_switch_stack();
    V got;
    for (u32 s : c.samples) {
      got.push_back(scan(s));
      clear_switch_stack();
    }
    EXPECT_EQ(got, c.pushes) << c.what;
  }
}

TEST_F(Scanner, NumbersAndPushOrder) {
  // Player 1 closes up (bit 0) and high punch (bit 4) and, a frame later, opens high punch
  // while closing block (bit 5); player 2 closes up and high punch at once.
  EXPECT_EQ(scan(kOpen & ~0x11u, kOpen & ~0x1001u), (std::vector<int>{4, 0, 12, 8}));
  // Pops come last-pushed first.
  EXPECT_EQ(stack_top_first(), (std::vector<int>{8, 12, 0, 4}));
  clear_switch_stack();
  EXPECT_EQ(scan(kOpen & ~0x21u, kOpen), (std::vector<int>{5, 36, 32 + 12, 32 + 0}));
}

TEST_F(Scanner, SelectAndStartNeverReachTheSwitchTable) {
  const u32 select_start = 0x180;
  EXPECT_TRUE(scan(kOpen & ~select_start, kOpen & ~select_start).empty());
  EXPECT_TRUE(scan(kOpen & ~select_start, kOpen & ~select_start).empty());
  EXPECT_TRUE(scan(kOpen, kOpen).empty());
  // Start held while up is pressed: only up is reported (player 2's up is 8).
  EXPECT_EQ(scan(kOpen & ~0x100u, kOpen & ~0x101u), std::vector<int>{8});
}

TEST_F(Scanner, AFullStackDropsTheWholeBatch) {
  // 15 numbers on the stack already.
  for (int i = 0; i < 15; ++i) {
    swstack.set(swstack.get() - 2);
    wr16(swstack.get(), 100 + i);
  }
  std::vector<int> before = stack_top_first();
  // Two closures for player 1: the second does not fit, so neither stays.
  switch_word.set(kOpen & ~0x30u);
  swscan();
  EXPECT_EQ(stack_top_first(), before);
  // A batch of one still fits: high punch opens while block stays closed.
  switch_word.set(kOpen & ~0x20u);
  swscan();
  ASSERT_EQ(switch_stack_depth(), 16u);
  EXPECT_EQ(stack_top_first()[0], 36);
}

TEST_F(Scanner, AStackPointerOutsideTheStackCountsAsEmpty) {
  swstack.set(0);
  EXPECT_EQ(switch_stack_depth(), 0u);
  pinit();
  unstack_switches();
  EXPECT_EQ(active.get(), 0u);
  EXPECT_EQ(scan(kOpen & ~kHp), std::vector<int>{4});
}

// ---- unstacking and the switch processes ----

using Fight = test::SwitchFightFixture;

TEST_F(Fight, UnstackStartsEachRowsProcessAndSkipsEmptyRows) {
  push_switch(4);   // player 1 high punch
  push_switch(7);   // an empty row (Select)
  push_switch(53);  // player 2 low kick opening
  unstack_switches();
  EXPECT_EQ(switch_stack_depth(), 0u);
  // New processes go to the front: the last one started is first.
  std::vector<i16> ids;
  for (u32 p = active.get(); p; p = proc(p).plink) ids.push_back(proc(p).procid);
  EXPECT_EQ(ids, (std::vector<i16>{0x300, 0x301, 2, 1}));
}

// A finish that took a player over drops his waiting presses and releases; the other player's
// stay.
TEST_F(Fight, DroppedSwitchesOfOnePlayerStartNothing) {
  push_switch(4);   // player 1 high punch
  push_switch(12);  // player 2 high punch
  push_switch(38);  // player 1 high kick opening
  push_switch(7);   // an empty row (Select)
  drop_stacked_switches(0);
  unstack_switches();
  EXPECT_EQ(switch_stack_depth(), 0u);
  std::vector<i16> ids;
  for (u32 p = active.get(); p; p = proc(p).plink) ids.push_back(proc(p).procid);
  EXPECT_EQ(ids, (std::vector<i16>{0x301, 2, 1}));
}

TEST_F(Fight, UnstackWaitsWhileThePoolIsFull) {
  fill_pool();
  push_switch(4);
  push_switch(5);
  unstack_switches();
  EXPECT_EQ(switch_stack_depth(), 2u);
  free_one();
  unstack_switches();
  EXPECT_EQ(switch_stack_depth(), 1u);
}

// Every switch-table row: which player's queue of which kind gets which code.
TEST_F(Fight, EveryRowFilesItsCodeInItsQueue) {
  struct Row {
    u32 number;
    u32 player;
    const char* queue;
    u32 code;
  };
  const Row rows[] = {
      {0, 0, "jcq", 6},  {1, 0, "jcq", 7},  {2, 0, "jcq", 8},  {3, 0, "jcq", 9},  {4, 0, "bcq", 0},
      {5, 0, "bcq", 2},  {6, 0, "bcq", 3},  {16, 0, "bcq", 1}, {17, 0, "bcq", 4}, {18, 0, "bcq", 5},
      {8, 1, "jcq", 6},  {9, 1, "jcq", 7},  {10, 1, "jcq", 8}, {11, 1, "jcq", 9}, {12, 1, "bcq", 0},
      {13, 1, "bcq", 2}, {14, 1, "bcq", 3}, {20, 1, "bcq", 1}, {21, 1, "bcq", 4}, {22, 1, "bcq", 5},
      {36, 0, "boq", 0}, {37, 0, "boq", 2}, {38, 0, "boq", 3}, {48, 0, "boq", 1}, {49, 0, "boq", 4},
      {50, 0, "boq", 5}, {44, 1, "boq", 0}, {45, 1, "boq", 2}, {46, 1, "boq", 3}, {52, 1, "boq", 1},
      {53, 1, "boq", 4}, {54, 1, "boq", 5},
  };
  u32 named = 0;
  for (u32 n = 0; n < kSwitchRows; ++n)
    if (rd32(switch_table.addr() + n * kSwitchRowSize + 2)) ++named;
  EXPECT_EQ(named, 32u);
  for (const Row& r : rows) {
    if (!vz::test::table_row_runs(static_cast<size_t>(&r - rows))) continue;
    reset_fight();
    u32 row = switch_table.addr() + r.number * kSwitchRowSize;
    EXPECT_EQ(rd16(row), r.player ? 0x301u : 0x300u) << r.number;
    push_switch(r.number);
    unstack_switches();
    dispatch_checked();
    EXPECT_EQ(queue_entries(r.player, r.queue),
              std::vector<u32>{r.code << 16 | static_cast<u16>(tick.get())})
        << r.number;
    for (const char* other : {"bcq", "jcq", "boq", "joq"}) {
      for (u32 pl = 0; pl < 2; ++pl) {
        if (pl != r.player || std::string(other) != r.queue) {
          EXPECT_TRUE(queue_entries(pl, other).empty()) << r.number << " " << other;
        }
      }
    }
  }
}

TEST_F(Fight, QueueEntriesCarryTheTickAndTheRingKeepsTheLastTwenty) {
  tick.set(static_cast<i16>(0x8122));  // the dispatch pass makes it 0x8123
  push_switch(6);                      // player 1 high kick, code 3
  unstack_switches();
  dispatch_checked();
  const SwitchQueue& bcq = queue(0, "bcq");
  EXPECT_EQ(bcq.ring[0], 0x00038123u);
  EXPECT_EQ(bcq.next, p1_bcq.addr() + 8);
  auto press_hp = [this] {
    push_switch(4);
    unstack_switches();
    dispatch_checked();
  };
  for (int i = 0; i < 19; ++i) press_hp();
  // Twenty entries: the pointer is back at the first slot.
  EXPECT_EQ(bcq.next, p1_bcq.addr() + 4);
  press_hp();
  // Twenty-one entries: the last one overwrote the first, the pointer marks the second.
  EXPECT_EQ(bcq.ring[0] >> 16, 0u);
  EXPECT_EQ(bcq.ring[1] >> 16, 0u);
  EXPECT_EQ(bcq.ring[0] & 0xFFFF, static_cast<u16>(tick.get()));
  EXPECT_EQ(bcq.next, p1_bcq.addr() + 8);
}

TEST_F(Fight, AQueueNeverEmptiedStartsAtItsFirstSlot) {
  queue(0, "bcq").next = 0;
  push_switch(4);
  unstack_switches();
  dispatch_checked();
  EXPECT_EQ(queue(0, "bcq").ring[0] >> 16, 0u);
  EXPECT_EQ(queue(0, "bcq").next, p1_bcq.addr() + 8);
}

// What a press or release does in each game state, for a player in play or not.
TEST_F(Fight, TheGateByGameStateAndPlayerState) {
  struct Case {
    i16 gstate;
    i16 pstate;
    u32 number;
    bool queued;
    i16 l_cell;
    bool repointed;
  };
  const Case cases[] = {
      {2, 1, 4, true, -1, true},   // fight: queue, stamp, re-point
      {2, 0, 4, false, 0, false},  // not in play
      {2, 2, 4, false, 0, false},
      {9, 1, 4, false, 1, false},   // versus screen: record the press only
      {9, 1, 36, false, 0, false},  // ...openings are ignored
      {9, 0, 4, false, 0, false},
      {0x13, 0, 4, false, 1, false},  // code entry: recorded even when not in play
      {0x13, 1, 36, false, 0, false},
      {1, 1, 4, false, 0, false},  // attract mode and everything else: nothing
      {7, 1, 4, false, 0, false},
      {0x11, 1, 4, false, 0, false},
  };
  for (const Case& c : cases) {
    reset_fight();
    gstate.set(c.gstate);
    p1_state.set(c.pstate);
    tick.set(40);
    push_switch(c.number);
    unstack_switches();
    dispatch_checked();
    std::string what =
        std::to_string(c.gstate) + "/" + std::to_string(c.pstate) + "/" + std::to_string(c.number);
    EXPECT_EQ(!queue_entries(0, c.number < 32 ? "bcq" : "boq").empty(), c.queued) << what;
    EXPECT_EQ(l_hp.get(0), c.l_cell == -1 ? tick.get() : c.l_cell) << what;
    EXPECT_EQ(proc(p1_proc.get()).pwake == test::a_test_press_hp, c.repointed) << what;
    EXPECT_EQ(count_id(0x300), 0u) << what;  // every switch process has ended
    EXPECT_EQ(l_hp.get(1), 0) << what;
  }
}

TEST_F(Fight, AClosureRepointsTheControlProcessThroughTheButtonTable) {
  tick.set(99);
  push_switch(17);  // player 1 low kick
  unstack_switches();
  dispatch_checked();
  const Process& control = proc(p1_proc.get());
  EXPECT_EQ(control.pwake, test::a_test_press_lk);
  EXPECT_EQ(control.pa12, p1_proc.get() + kProcSize);  // empty stack
  EXPECT_EQ(test::press_notes(), std::vector<std::string>{"test_press_lk p1 100"});
  EXPECT_EQ(l_lk.get(0), 100);
  EXPECT_EQ(c_lk.get(0), 100);
  EXPECT_EQ(l_lk.get(1), 0);
  // Player 2's press stamps player 2's half.
  push_switch(21);
  unstack_switches();
  dispatch_checked();
  EXPECT_EQ(l_lk.get(1), 101);
  EXPECT_EQ(proc(p2_proc.get()).pwake, test::a_test_press_lk);
}

TEST_F(Fight, EmptySlotsAndReleasesLeaveTheControlProcessAlone) {
  struct Case {
    bool buttons_off;
    u32 number;
  };
  const Case cases[] = {
      {true, 4},    // bt_null
      {false, 18},  // run has no slot
      {false, 0},   // nor has the stick
      {false, 36},  // a release never consults the table
  };
  for (const Case& c : cases) {
    reset_fight();
    if (c.buttons_off) p1_button.set(bt_null.addr());
    push_switch(c.number);
    unstack_switches();
    dispatch_checked();
    EXPECT_EQ(proc(p1_proc.get()).pwake, test::a_test_stance) << c.number;
    EXPECT_TRUE(test::press_notes().empty()) << c.number;
  }
}

TEST_F(Fight, TheFightersHandlerRunsInTheSwitchProcess) {
  set_handler(true, kHighPunch, 3, test::a_test_handler);
  set_handler(false, kHighPunch, 3, test::a_test_handler);
  set_handler(true, kBlock, 3, test::a_test_handler);
  push_switch(4);
  unstack_switches();
  dispatch_checked();
  ASSERT_EQ(handled().size(), 1u);
  EXPECT_EQ(handled()[0], "code 0 obj p1 opp p2/" + std::to_string(p2_proc.get()) + " own " +
                              std::to_string(p1_proc.get()) + " switch p1");
  // A release reaches the opening handlers; player 2's handlers are per character too.
  push_switch(36);
  unstack_switches();
  dispatch_checked();
  EXPECT_EQ(handled().size(), 2u);
  push_switch(12);  // player 2 (character 5): no handler
  unstack_switches();
  dispatch_checked();
  EXPECT_EQ(handled().size(), 2u);
  EXPECT_EQ(count_id(0x301), 0u);
}

TEST_F(Fight, TheFlashSilencesTheHandlersOfAllButBosses) {
  struct Case {
    i16 ch;
    i16 flash;
    bool handled;
  };
  const Case cases[] = {{3, 0, true},  {3, 77, false}, {24, 77, true}, {25, 1, true},
                        {30, 1, true}, {32, 1, true},  {31, 1, false}};
  for (const Case& c : cases) {
    reset_fight();
    set_char(0, c.ch);
    set_handler(true, kBlock, static_cast<u32>(c.ch), test::a_test_handler);
    l_norb_flash.set(0, c.flash);
    l_norb_flash.set(1, 0);
    push_switch(5);
    unstack_switches();
    dispatch_checked();
    EXPECT_EQ(handled().size(), c.handled ? 1u : 0u) << c.ch << " " << c.flash;
    // The press is filed and the fighter re-pointed either way.
    EXPECT_EQ(queue_entries(0, "bcq").size(), 1u);
    EXPECT_EQ(proc(p1_proc.get()).pwake, test::a_test_press_block);
  }
}

TEST_F(Fight, ACharacterIdOutsideTheTablesFindsNoHandler) {
  for (i16 ch : {i16{-1}, i16{37}, i16{0x7FFF}}) {
    reset_fight();
    set_char(0, ch);
    push_switch(4);
    unstack_switches();
    dispatch_checked();
    EXPECT_TRUE(handled().empty()) << ch;
    EXPECT_EQ(count_id(0x300), 0u);
  }
}

TEST_F(Fight, APlayerWithoutControlProcessOrButtonTableIsNotRepointed) {
  p1_button.set(0);
  push_switch(4);
  unstack_switches();
  dispatch_checked();
  EXPECT_EQ(proc(p1_proc.get()).pwake, test::a_test_stance);
  EXPECT_EQ(queue_entries(0, "bcq").size(), 1u);
  reset_fight();
  p1_proc.set(0);
  push_switch(4);
  unstack_switches();
  dispatch_checked();
  EXPECT_EQ(queue_entries(0, "bcq").size(), 1u);
  EXPECT_EQ(count_id(0x300), 0u);
}

// ---- the whole path, frame by frame, through the frame loop ----

class Path : public test::SwitchFightFixture {};

TEST_F(Path, APadChangeReachesTheQueuesTwoFramesLater) {
  // Frame 1 sets the fight up; player 1 presses high punch in the pad read of frame 3 and
  // releases it in frame 6.
  fake_host.pads = {0, 0, 0x80, 0x80, 0x80, 0, 0, 0, 0};
  fake_host.quit_after = 9;
  struct Seen {
    i16 tick;
    u32 sw;
    u32 depth;
    u32 bcq;
    u32 boq;
    std::string control;
  };
  std::vector<Seen> seen;
  fake_host.on_frame = [&] {
    if (fake_host.frames == 1) enter_fight();
    seen.push_back({tick.get(), switch_word.get(), switch_stack_depth(),
                    static_cast<u32>(queue_entries(0, "bcq").size()),
                    static_cast<u32>(queue_entries(0, "boq").size()),
                    code_name(proc(p1_proc.get()).pwake)});
  };
  warmset();
  ASSERT_EQ(seen.size(), 9u);
  const u32 open = 0xFFFFFFFF, hp = ~0x10u;
  // Seen inside SpriteDriver: the switch word is still the previous frame's translation, the
  // stack has been unstacked this frame, and queues show what the dispatch pass filed.
  const std::vector<std::pair<u32, u32>> sw_depth = {
      {open, 0}, {open, 0}, {open, 0}, {hp, 0}, {hp, 0}, {hp, 0}, {open, 0}, {open, 0}, {open, 0}};
  for (u32 f = 0; f < 9; ++f) {
    EXPECT_EQ(seen[f].sw, sw_depth[f].first) << f;
    EXPECT_EQ(seen[f].depth, sw_depth[f].second) << f;
  }
  // Frame 3 scans the press; frame 4 starts the switch process; frame 5's dispatch files it,
  // stamped with frame 5's tick, and re-points the control process, which runs in that pass.
  std::vector<u32> bcq, boq;
  for (const Seen& s : seen) bcq.push_back(s.bcq), boq.push_back(s.boq);
  EXPECT_EQ(bcq, (std::vector<u32>{0, 0, 0, 0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(boq, (std::vector<u32>{0, 0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(queue(0, "bcq").ring[0], 0u << 16 | static_cast<u16>(seen[4].tick));
  EXPECT_EQ(queue(0, "boq").ring[0], 0u << 16 | static_cast<u16>(seen[7].tick));
  EXPECT_EQ(seen[3].control, "test_stance");
  EXPECT_EQ(seen[4].control, "test_press_hp");
  EXPECT_EQ(test::press_notes(),
            std::vector<std::string>{"test_press_hp p1 " + std::to_string(seen[4].tick)});
  EXPECT_EQ(l_hp.get(0), seen[4].tick);
}

}  // namespace
}  // namespace vz
