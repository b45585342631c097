/*
 * Builds small animation scripts, frame lists and block modules in machine memory and runs the
 * load-time checkers over them. A checker answers with text: empty means accepted, otherwise the
 * reason, which the tables of cases match by a fragment so that the rest of the wording may
 * change. The fixture supplies two frames with real headers, and a writer lays down the words and
 * tells the addresses that jumps need. One test plays an accepted script to show that checker,
 * part search and player agree on item sizes. The last turns routine indices into addresses, a
 * step that must come before the script check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/kernel/anim.h"
#include "game/kernel/objutil.h"
#include "game/kernel/script_check.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/support/machine_test.h"

namespace vz {
namespace {

using test::ArtBank;
using test::ScriptWriter;

// Exists for its address and its registered name: call operands and name lookups need a real
// routine, and none of these tests runs it.
VZ_ROUTINE(checked_hook) {
  VZ_BEGIN(checked_hook);
  VZ_END;
}

class ScriptCheck : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    bank = std::make_unique<ArtBank>(false, 2);
    a = bank->numbered(1);
    b = bank->numbered(2);
  }
  // The end is taken from the writer's current position, so the script must be completely written,
  // end word included, before this is called.
  std::string check(ScriptWriter& s, ScriptUse use = {}) {
    return check_script(s.start(), s.start(), s.here(), use);
  }
  std::unique_ptr<ArtBank> bank;
  u32 a = 0, b = 0;
};

TEST_F(ScriptCheck, SoundScriptsPass) {
  ScriptWriter s;
  // The single half after kAniAdjustX leaves the following words only 2-byte aligned, so a sound
  // script's items need not start on multiples of four.
  s.word(a).word(kAniFlip).word(kAniAdjustX).half(-4).word(kAniAdjustXY).half(1).half(2);
  s.word(kAniNoSleep).word(b).word(kAniCall).word(a_checked_hook).word(kAniSound).word(5);
  u32 loop = s.here();
  s.word(kAniOcharJump).word(3);
  // The second part's address isn't known yet, so the jump target is left open here and patched
  // once that part begins.
  u32 hole = s.hole();
  s.word(kAniSwpal).word(a).word(kAniSlani).word(b).word(kAniSlaveAdjustXY).half(1).half(1);
  s.word(kAniOcharSound).half(2).word(kAniFlipV).word(kAniSladd).half(3).half(4);
  s.word(kAniCreateSlave).word(a).word(kAniSlaniSleep).word(a).word(0);
  u32 part2 = s.here();
  // This backward jump is no runaway loop, because every pass through it shows frame b first.
  s.word(b).word(kAniJump).word(loop).word(0);
  ScriptWriter::patch(hole, part2);
  EXPECT_EQ(check(s), "");
  // A frame in a slot without art is allowed: it names no header.
  ScriptWriter e;
  e.word(make_frame_ref(true, 63, 0x10)).word(0);
  EXPECT_EQ(check(e, {true, true}), "");
}

TEST_F(ScriptCheck, BadScriptsAreRefusedWithTheReason) {
  // Targets are worked out from word positions. In "runaway loop", S1 is the kAniFlip at byte 4,
  // so flip and jump repeat without reaching a frame. In "jump into an operand", S1 is the jump's
  // own operand.
  struct Case {
    const char* what;
    std::vector<u32> words;
    ScriptUse use;
    const char* reason;
  };
  // Word values: 0xA / 0xB are the frames a / b; 0xC0DE a routine; 0x7A the script's start;
  // 0x7B one past its start; 0xBAD a frame whose header lies outside memory.
  const u32 A = 0xA, B = 0xB, R = 0xC0DE, S0 = 0x7A, S1 = 0x7B, BAD = 0xBAD;
  // clang-format off
  const Case cases[] = {
      {"no end word", {A, B}, {}, "has no end word"},
      {"operands past the data", {A, kAniJump}, {}, "operands run past the data"},
      {"jump into an operand", {kAniJump, S1, 0}, {}, "jump target is not an item"},
      {"jump outside", {kAniJump, 0x100, 0}, {}, "jump target is not an item"},
      {"routine is data", {kAniCall, 0x00123456, A, 0}, {}, "routine operand is not a routine"},
      {"palette without a frame", {kAniSwpal, 0}, {}, "palette command not followed by a frame"},
      {"palette before a command", {kAniSwpal, kAniFlip, A, 0}, {}, "not followed by a frame"},
      {"runaway loop", {A, kAniFlip, kAniJump, S1, 0}, {}, "can run for ever"},
      {"runaway by the fighter jump", {kAniOcharJump, 1, S0, A, 0}, {}, "can run for ever"},
      {"slave command in a slave step", {kAniSlani, kAniSlani, A, B, 0}, {}, "slave command inside"},
      {"slave step jumps to a non-item", {kAniSlani, kAniJump, 0x100, 0}, {}, "jump target is not an item"},
      {"slave step jumps into an operand", {kAniSlani, kAniJump, S1 + 1, 0}, {}, "jump target is not an item"},
      {"header outside memory", {BAD, 0}, {}, "header outside memory"},
      {"zero operand looks like an end", {kAniAdjustXY, 0, A, 0}, {}, "part searches"},
      {"zero character id looks like an end", {kAniOcharJump, 0, S0 + 3, A, 0}, {true, false},
       "part searches"},
      {"a command in a reversed script", {A, kAniFlip, B, 0}, {false, true}, "frames only"},
  };
  // clang-format on
  ArtBank far(true, 9);
  // With the base 4 bytes before the end of memory, the BAD frame's offset of 0x20 puts its header
  // past the end.
  apVRAMIDBase.set(9, mem.end() - 4);  // headers there run off the end of memory
  for (const auto& c : cases) {
    ScriptWriter s;
    for (u32 w : c.words) {
      // Placeholders are swapped here because frame and script addresses exist only at run time. A
      // new case must not use a placeholder's value as a plain operand, or it will be replaced
      // too.
      u32 v = w == A        ? a
              : w == B      ? b
              : w == R      ? a_checked_hook.addr
              : w == S0     ? s.start()
              : w == S1     ? s.start() + 4
              : w == S0 + 3 ? s.start() + 12
              : w == BAD    ? make_frame_ref(true, 9, 0x20)
                            : w;
      s.word(v);
    }
    std::string e = check(s, c.use);
    EXPECT_NE(e.find(c.reason), std::string::npos) << c.what << ": " << e;
  }
  // A zero operand is fine when no part search walks the script.
  ScriptWriter z;
  // The same zero operand is refused under the default use, so the flags have to be given
  // explicitly here.
  z.word(kAniAdjustXY).word(0).word(a).word(0);
  EXPECT_EQ(check(z, {false, false}), "");
  // Outside memory altogether.
  EXPECT_NE(check_script(0x10, 0x10, 0x40), "");
}

TEST_F(ScriptCheck, ScriptsThatPassPlayAsTheSearchesSee) {
  // A script with a command-3 operand the part search must step over as 6 bytes.
  ScriptWriter s;
  // Frame a is at byte 0, the command at 4, its half operand at 8, b at 10 and the first end word
  // at 14. Counting the command as 8 bytes would land in the middle of b.
  s.word(a).word(kAniAdjustX).half(0).word(b).word(0).word(a).word(0);
  ASSERT_EQ(check(s), "");
  rA9 = s.start();
  find_part2();
  // rA9 is both input and result of the search, so the answer is saved before the register is
  // reused for playing.
  u32 by_search = rA9;
  u32 o = obj_take();
  rA8 = o;
  rA9 = s.start();
  // Three steps: a, then the adjustment with b, then the end word, which sets rZ and must leave
  // rA9 where the search did.
  for (int i = 0; i < 3; ++i) do_next_a9_frame();
  EXPECT_EQ(rZ, 1u);
  EXPECT_EQ(rA9, by_search);
}

TEST_F(ScriptCheck, FrameLists) {
  struct Case {
    const char* what;
    std::vector<u32> words;
    const char* reason;
  };
  // The top bit marks a frame word in a list; the low byte in the table then picks a (1) or b
  // (anything else).
  const u32 L = 0x80000000;
  // In "loop forward" the target 0x7B is byte 4, the loop word itself, so a target equal to the
  // loop's own position already counts as not going back.
  const Case cases[] = {
      {"plain", {L | 1, 0x00020010, L | 2, 0}, ""},
      {"loop back to a frame", {L | 1, L | 2, kListLoop, 0x7A, 0}, ""},
      {"loop with no frame", {L | 1, 0x00020000, kListLoop, 0x7B, 0}, "loop shows no frame"},
      {"loop forward", {L | 1, kListLoop, 0x7B, 0}, "does not go back"},
      {"stray word", {L | 1, 0x1234, 0}, "neither a frame"},
      {"no end", {L | 1}, "has no end word"},
  };
  for (const auto& c : cases) {
    ScriptWriter s;
    for (u32 w : c.words) {
      u32 v = w == 0x7A ? s.start() : w == 0x7B ? s.start() + 4 : w;
      if ((v & L) && v != L) v = (v & 0xFF) == 1 ? (a | L) : (b | L);
      s.word(v);
    }
    std::string e = check_frame_list(s.start(), s.start(), s.here());
    // Sound cases need their own branch: searching for an empty reason succeeds in any string and
    // would hide an unexpected refusal.
    if (*c.reason) {
      EXPECT_NE(e.find(c.reason), std::string::npos) << c.what << ": " << e;
    } else {
      EXPECT_EQ(e, "") << c.what;
    }
  }
}

TEST_F(ScriptCheck, BlockModules) {
  // A module of three blocks in a bank of 12-byte headers.
  u32 bank31 = mem.reserve("bank31", 64);
  for (u32 i = 0; i < 3; ++i)
    wr8(bank31 + 12 * i + 4, static_cast<u8>(100 + 70 * i));  // 100 170 240
  u32 blocks = mem.reserve("blocks", 40);
  u32 module = mem.reserve("module", 12);
  // The count is written separately from the list, so a case can claim 401 or -1 blocks without
  // supplying them. The reserved 40 bytes hold at most four 10-byte blocks.
  auto build = [&](i16 count, std::vector<std::pair<i16, u32>> b) {
    wr16(module, 400);
    wr16(module + 2, 200);
    wr16(module + 4, static_cast<u16>(count));
    wr32(module + 6, blocks);
    for (u32 i = 0; i < b.size(); ++i) {
      wr16(blocks + 10 * i + 2, static_cast<u16>(b[i].first));
      wr32(blocks + 10 * i + 6, b[i].second);
    }
  };
  struct Case {
    const char* what;
    i16 count;
    std::vector<std::pair<i16, u32>> blocks;
    u32 bank_size;
    const char* reason;
  };
  // The sound case shows that equal x values are allowed and that the top byte of a header word is
  // ignored: 0xAB000018 is offset 24, the third header. Offset 60 fails because a 12-byte header
  // there would end at 72, beyond 64.
  const Case cases[] = {
      {"sound", 3, {{0, 0}, {100, 12}, {100, 0xAB000018}}, 64, ""},
      {"too many blocks", 401, {}, 64, "block count"},
      {"negative count", -1, {}, 64, "block count"},
      {"unsorted", 2, {{50, 0}, {10, 12}}, 64, "ascending x"},
      {"header past the bank", 1, {{0, 60}}, 64, "outside the bank"},
      {"too wide", 1, {{0, 24}}, 64, "wider than 250"},
  };
  for (const auto& c : cases) {
    build(c.count, c.blocks);
    // The too-wide case: make header 2 wider than 250.
    wr8(bank31 + 24 + 4, c.reason == std::string("wider than 250") ? 251 : 240);
    std::string e = check_block_module(module, bank31, c.bank_size);
    if (*c.reason) {
      EXPECT_NE(e.find(c.reason), std::string::npos) << c.what << ": " << e;
    } else {
      EXPECT_EQ(e, "") << c.what;
    }
  }
  build(2, {{0, 0}, {1, 0}});
  // Has to follow build(), which writes the list address itself.
  wr32(module + 6, 0x10);  // list outside memory
  EXPECT_NE(check_block_module(module, bank31, 64).find("outside memory"), std::string::npos);
}

TEST_F(ScriptCheck, LoadedScriptsNameTheirRoutines) {
  EXPECT_EQ(resolve_routine("checked_hook"), a_checked_hook.addr);
  EXPECT_EQ(resolve_routine("mframew"), a_mframew.addr);
  EXPECT_EQ(resolve_routine("no_such_routine"), 0u);
  EXPECT_EQ(resolve_routine(""), 0u);

  ScriptWriter s;
  // Before linking, a call's operand is an index into the name list: 1 at byte 4 and 0 at byte 16.
  // Linking overwrites both in place with routine addresses.
  s.word(kAniCall).word(1).word(a).word(kAniCall).word(0).word(0);
  std::vector<std::string> names = {"multi_dummy_proc", "checked_hook"};
  EXPECT_EQ(link_script_routines(s.start(), s.start(), s.here(), names), "");
  EXPECT_EQ(rd32(s.start() + 4), a_checked_hook.addr);
  EXPECT_EQ(rd32(s.start() + 16), a_multi_dummy_proc.addr);
  EXPECT_EQ(check(s), "");

  struct Case {
    u32 index;
    std::vector<std::string> names;
    const char* reason;
  };
  // Index 2 is the first one past a list of two names; the other case has a valid index whose name
  // no routine bears.
  const Case cases[] = {{2, names, "out of range"},
                        {0, {"vanished"}, "unknown routine 'vanished'"}};
  for (const auto& c : cases) {
    ScriptWriter t;
    t.word(kAniCall).word(c.index).word(a).word(0);
    std::string e = link_script_routines(t.start(), t.start(), t.here(), c.names);
    EXPECT_NE(e.find(c.reason), std::string::npos) << e;
    EXPECT_NE(check(t), "") << "an unlinked script does not pass";
  }
}

}  // namespace
}  // namespace vz
