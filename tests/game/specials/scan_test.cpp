// The sequence matcher against the switch queues: windows, consecutive entries, the side the
// opponent is on, held buttons, and queues whose slot pointer cannot be trusted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/kernel/objects.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/specials/moves.h"
#include "host/machine/fatal.h"
#include "host/machine/regs.h"
#include "tests/game/specials/two_fighters.h"

namespace vz {
namespace {

using test::kP1Block;
using test::kP1Hk;
using test::kP1Hp;

struct Entry {
  u32 code;
  u16 tick;
};

class Matcher : public test::TwoFighters {
 protected:
  // Fills a queue oldest first, the next slot after the last entry.
  static void fill(const QueueCell& q, const std::vector<Entry>& entries) {
    // The queue is one word holding the next-slot pointer, followed by the ring. A slot packs the
    // code in its high half and the tick in its low half; unused slots are zeroed so that presses
    // from an earlier fill cannot match. At most kQueueSlots entries may be passed, as the copy
    // has no bound of its own.
    SwitchQueue& s = switch_queue(q);
    for (u32 i = 0; i < kQueueSlots; ++i) s.ring[i] = 0;
    for (u32 i = 0; i < entries.size(); ++i) s.ring[i] = entries[i].code << 16 | entries[i].tick;
    // Two entries give the queue's address + 12, the third slot; a full ring wraps to + 4, the
    // first.
    s.next = q.addr() + 4 + 4 * static_cast<u32>(entries.size() % kQueueSlots);
  }
  // A bare sequence in game memory: window, A, B.
  u32 sequence(u16 window, const std::vector<i16>& a, const std::vector<i16>& b) {
    // Codes are listed newest first, the reverse of fill: {R, D} matches down and then right.
    // Short lists are padded with zeros, and codes beyond kSequenceMax are dropped.
    const u32 at = mem.reserve("bare sequence", kBareSequenceSize);
    wr16(at, window);
    for (u32 i = 0; i < kSequenceMax; ++i) {
      wr16(at + 2 + 2 * i, i < a.size() ? static_cast<u16>(a[i]) : 0);
      wr16(at + 2 + 2 * kSequenceMax + 2 * i, i < b.size() ? static_cast<u16>(b[i]) : 0);
    }
    return at;
  }
  // Passes the matcher its arguments in registers and reads the verdict from rC. `mask` names the
  // buttons that may be held during the move.
  bool match(u32 seq, u32 mask = kP1Hp) {
    rA0 = mask;
    rA1 = mask << 8;
    rA8 = me;
    rA11 = seq;
    rA13 = switch_process;
    stick_look_lr(MatchIn::kSwitchProcess);
    return rC == 1;
  }
};

constexpr i16 D = kDown, R = kRight, L = kLeft, U = kUp;

struct Case {
  const char* what;
  std::vector<Entry> sticks;
  u16 now;
  bool him_left;
  bool expect;
};

// The window runs from the oldest press needed to now: 124 - 100 = 24 passes, 125 - 100 = 25
// fails. Across the wrap, 18 - 65530 is also 24 in 16 bits. The newest entries must be the
// sequence itself, so an extra press between or after breaks it.
TEST_F(Matcher, SticksWindowsAndSides) {
  const Case cases[] = {
      {"window end, inclusive", {{D, 100}, {R, 110}}, 124, false, true},
      {"one past the window", {{D, 100}, {R, 110}}, 125, false, false},
      {"across the tick wrap", {{D, 65530}, {R, 2}}, 18, false, true},
      {"an extra press between", {{D, 100}, {U, 104}, {R, 110}}, 112, false, false},
      {"an extra press after", {{D, 100}, {R, 104}, {U, 110}}, 112, false, false},
      {"too few presses", {{R, 110}}, 112, false, false},
      {"B while he is to the left", {{D, 100}, {L, 110}}, 112, true, true},
      {"not A while he is to the left", {{D, 100}, {R, 110}}, 112, true, false},
  };
  const u32 seq = sequence(24, {R, D}, {L, D});
  for (const Case& c : cases) {
    fill(p1_jcq, c.sticks);
    tick.set(static_cast<i16>(c.now));
    place_him(c.him_left ? -50 : 100);
    EXPECT_EQ(match(seq), c.expect) << c.what;
  }
}

TEST_F(Matcher, WithoutAnOpponentSequenceAIsUsed) {
  fighter(control).popp_obj = 0;
  fill(p1_jcq, {{D, 100}, {R, 110}});
  tick.set(112);
  EXPECT_TRUE(match(sequence(24, {R, D}, {L, D})));
}

TEST_F(Matcher, SixCodesOnBothSides) {
  const u32 seq = sequence(48, {R, L, R, L, R, L}, {L, R, L, R, L, R});
  fill(p1_jcq, {{L, 1}, {R, 2}, {L, 3}, {R, 4}, {L, 5}, {R, 6}});
  tick.set(10);
  EXPECT_TRUE(match(seq));
  place_him(-50);
  fill(p1_jcq, {{R, 1}, {L, 2}, {R, 3}, {L, 4}, {R, 5}, {L, 6}});
  EXPECT_TRUE(match(seq));
  // The same presses without the oldest: five match, and the sixth slot read is empty.
  fill(p1_jcq, {{L, 2}, {R, 3}, {L, 4}, {R, 5}, {L, 6}});
  EXPECT_FALSE(match(seq));
}

TEST_F(Matcher, WindowZeroPassesOnTheHeldButtonsAlone) {
  const u32 seq = sequence(0, {R, D}, {L, D});
  EXPECT_TRUE(match(seq));
  // The switch word is active low, so clearing a bit holds that button. The queue is left unfilled
  // throughout this test.
  switch_word.set(~kP1Hk);
  EXPECT_FALSE(match(seq)) << "high kick held, high punch permitted";
  EXPECT_TRUE(match(seq, kP1Hp | kP1Hk));
  switch_word.set(0xFFFFFFFF);
  EXPECT_TRUE(match(seq)) << "released";
}

TEST_F(Matcher, AReleaseMatchesThePressesBeforeIt) {
  // High punch held, block three times: the button queue holds HP, BL, BL, BL.
  fill(p1_bcq, {{kHighPunch, 10}, {kBlock, 12}, {kBlock, 14}, {kBlock, 16}});
  switch_word.set(~kP1Hp);
  tick.set(30);
  // Read back from the newest, the three blocks match before the older high punch is reached, and
  // 30 - 12 = 18 is inside the window of 40. The next call fails only because the held punch is
  // not in its mask.
  EXPECT_TRUE(match(sequence(40, {kBlock, kBlock, kBlock}, {kBlock, kBlock, kBlock})));
  EXPECT_FALSE(match(sequence(40, {kBlock, kBlock, kBlock}, {kBlock, kBlock, kBlock}), kP1Block));
}

TEST_F(Matcher, AQueueWithAnUntrustedSlotPointerMatchesNothing) {
  const u32 seq = sequence(24, {R, D}, {L, D});
  tick.set(112);
  fill(p1_jcq, {{D, 100}, {R, 110}});
  // The same queue matches with a good pointer, so the refusals below come from the pointer alone:
  // null, the pointer word itself, one past the last slot, off a word boundary, and far outside
  // the queue.
  ASSERT_TRUE(match(seq));
  for (u32 bad :
       {0u, p1_jcq.addr(), p1_jcq.addr() + 4 + 4 * kQueueSlots, p1_jcq.addr() + 6, 0xFFFFFFF0u}) {
    switch_queue(p1_jcq).next = bad;
    EXPECT_FALSE(match(seq)) << std::hex << bad;
  }
}

TEST_F(Matcher, TheReadBackWrapsFromTheFirstSlotToTheLast) {
  std::vector<Entry> ring(kQueueSlots, Entry{U, 1});
  ring[kQueueSlots - 1] = {D, 100};
  ring[0] = {R, 110};
  fill(p1_jcq, ring);
  // fill left the pointer on the first slot, which would make the last slot the newest. On the
  // second slot, the read starts at R in slot 0 and must step back to D in the last one.
  switch_queue(p1_jcq).next = p1_jcq.addr() + 8;  // the newest entry is the first slot
  tick.set(112);
  EXPECT_TRUE(match(sequence(24, {R, D}, {L, D})));
}

TEST_F(Matcher, AnActionTypeAboveSevenIsALockUpOfItsOwn) {
  rA7 = a_sucide;
  EXPECT_THROW((void)gate_of_type(8), FatalStop);
  // The text is checked as well, so that a stop for some other cause does not pass.
  EXPECT_NE(last_code_fault().find("action type 8"), std::string::npos) << last_code_fault();
}

}  // namespace
}  // namespace vz
