/*
 * Tests the animation interpreter on real objects and processes of the kernel fixture. Most tests
 * write a small script into game memory, put the object in rA8 and the script in rA9, then either
 * call a step routine directly and inspect the object, or let a process play the script and record
 * the frame shown after each pass. Registers are the shared state throughout, so many checks plant
 * marker values to show what a routine writes and what it keeps. The later tests cover the older
 * frame list format, rate counters, poses, part searches and the moving, grounding and measuring
 * of figures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/vars.h"
#include "game/kernel/anim.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/sound_req.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/kernel_fixture.h"

namespace vz {
namespace {

using test::ArtBank;
using test::fatal_message;
using test::ScriptWriter;
using test::TestAnitab;

// What the other layers were asked to do (test observation only).
std::vector<std::string> calls;

// Gives a test twelve generated frames, two animation tables shared by all characters, and a sound
// list for fighter 4. The tables hold 8 slots, so a test can use animation numbers 0 to 7, and a
// slot left unset is an empty script.
class Anim : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    calls.clear();
    // Fighter 4's sound list: entry n plays 0x40008000 + n.
    u32 list = mem.reserve("fighter 4 sounds", 8 * 4, 4);
    for (u32 n = 0; n < 8; ++n) wr32(list + n * 4, 0x40008000 + n);
    // Entry n is the 4-byte word at list + 4 * n, so sound 3 of fighter 4 is 0x40008003, the value
    // the fighter sound command is checked against.
    ochar_sound_table.set(4, list);
    // Every character's tables: the test's scripts.
    first_table = std::make_unique<TestAnitab>(8);
    second_table = std::make_unique<TestAnitab>(8);
    // The same table serves all characters, so the ochar of a test object does not matter to a
    // lookup unless it lies outside the character range.
    first_table->use_for_all(false);
    second_table->use_for_all(true);
    bank = std::make_unique<ArtBank>(false, 3);
    // Frame n is given the number 0x40 + n as its palette, which lets a test tell whose palette
    // was loaded: frame 5 gives 0x45, the "palette 69" expected of command 13.
    for (u32 n = 1; n <= 12; ++n) f.push_back(bank->numbered(n, static_cast<i16>(0x40 + n)));
    f.insert(f.begin(), 0);  // f[n] is frame n
  }
  void TearDown() override {
    first_table.reset();
    second_table.reset();
    MachineTest::TearDown();
  }
  // Positions are 16.16 fixed point, so whole pixels go in the upper half and the fraction starts
  // at 0. The object is also put in objlst, which the list walks and the display pass depend on.
  u32 make_obj(i32 x = 100, i32 y = 200) {
    u32 o = obj_take();
    obj(o).oxval = x << 16;
    obj(o).oyval = y << 16;
    obj_insert(objlst.addr(), o);
    return o;
  }
  // Frame number n of the bank shown on object o (0 when it shows another word).
  u32 shown(u32 o) {
    // The list format's marker bit is masked off first, so the answer is the same whichever script
    // format showed the frame. The search starts at 1 because f[0] is a placeholder, and an object
    // showing nothing must answer 0.
    for (u32 n = 1; n < f.size(); ++n)
      if ((obj(o).oshape & ~kListFrameBit) == f[n]) return n;
    return 0;
  }
  std::unique_ptr<ArtBank> bank;
  std::unique_ptr<TestAnitab> first_table, second_table;
  std::vector<u32> f;
};

// A process that stays alive and does nothing, for tests that need a live process to own fighter
// data or to act as the partner.
VZ_ROUTINE(idle) {
  VZ_BEGIN(idle);
  for (;;) {
    VZ_SLEEP(1);
  }
  VZ_END;
}

// ---- frames ----

TEST_F(Anim, Ani2ShowsAFrameAndKeepsTheFlags) {
  u32 o = make_obj();
  obj(o).oflags = 0x1234;
  rA8 = o;
  rA0 = f[3];
  // Set beforehand so that the check for 0 proves ani2 clears it.
  rC = 1;
  ani2();
  EXPECT_EQ(rC, 0u);
  EXPECT_EQ(+obj(o).oshape, f[3]);
  EXPECT_EQ(+obj(o).osag, 0x1003u);
  EXPECT_EQ(+obj(o).osizex, 11);
  EXPECT_EQ(+obj(o).osizey, 19);
  EXPECT_EQ(+obj(o).oanioffx, 3);
  EXPECT_EQ(+obj(o).oanioffy, -3);
  EXPECT_EQ(+obj(o).oflags, 0x1234);
  // A slot with no base names no header: only the frame word changes.
  rA0 = make_frame_ref(true, 50, 0x40);
  ani2();
  EXPECT_EQ(+obj(o).oshape, rA0);
  EXPECT_EQ(+obj(o).osag, 0x1003u);
}

TEST_F(Anim, AniSetsFrameAndFlagsOnlyWhenEitherChanges) {
  u32 o = make_obj();
  rA8 = o;
  struct Case {
    const char* what;
    u32 frame;
    u32 flags;
    u32 sag;
    i16 oflags;
  };
  // The rows share one object and run in order, so each starts from the frame and flags the row
  // before left. In the fourth, 0xFC10 & 0x83FF gives 0x8010; the last names a slot without a
  // header, so its flags 0x1 are not stored and 0x8010 remains.
  const Case cases[] = {
      {"new frame", f[1], 0x10, 0x1001, 0x10},
      {"same frame and flags: nothing", f[1], 0x10, 0xDEAD, 0x10},
      {"same frame, other flags: reloaded", f[1], 0x30, 0x1001, 0x30},
      {"flags masked to 0x83FF", f[2], 0xFC10, 0x1002, static_cast<i16>(0x8010)},
      {"empty slot: only the frame word", make_frame_ref(false, 60, 0x10), 0x1, 0xDEAD,
       static_cast<i16>(0x8010)},
  };
  for (const auto& c : cases) {
    // A marker that a header load overwrites: finding 0xDEAD afterwards means the frame was not
    // reloaded.
    obj(o).osag = 0xDEAD;
    rA1 = c.frame;
    rA4 = c.flags;
    rA0 = 0xAA;
    ani();
    EXPECT_EQ(+obj(o).oshape, c.frame) << c.what;
    EXPECT_EQ(+obj(o).osag, c.sag) << c.what;
    EXPECT_EQ(+obj(o).oflags, c.oflags) << c.what;
    EXPECT_EQ(rA0 + rA4, 0xAA + c.flags) << c.what;
  }
  // ani_flag takes the flags from the object itself, so changing the frame through it must leave
  // 0x20 in place.
  obj(o).oflags = 0x20;
  rA1 = f[4];
  ani_flag();
  EXPECT_EQ(+obj(o).oflags, 0x20);
  EXPECT_EQ(+obj(o).osag, 0x1004u);
}

// ---- every command ----

VZ_ROUTINE(script_hook) {
  // Target of the call command. Writing through rA8 shows that a called routine gets the object
  // being animated in that register.
  VZ_BEGIN(script_hook);
  calls.push_back("hook on " + std::string(rA8 ? "object" : "nothing"));
  obj(rA8).ochar = 9;
  VZ_END;
}

// Runs one step per row on a fresh object and compares the whole outcome: frame, condition flags,
// bytes read, position, mirror flags and outside calls. A step goes on through commands until it
// meets a frame to show or the end word.
TEST_F(Anim, EveryCommandInOneStep) {
  struct Case {
    const char* what;
    // Values from -1 to -99 stand for frame numbers and -100 for a jump target filled in later.
    // Halves are written as they are, so H(-7) really is the operand -7.
    std::vector<std::pair<bool, i32>> words;  // (is a half, value); frame numbers as -n
    i16 flags, ochar;
    u32 shown_frame;  // 0: none
    u32 z, c;
    // 0 turns this check off, as in the rows whose jump is taken, where the distance from the
    // script's start says nothing about the bytes read.
    u32 consumed;  // bytes read
    i32 x, y;      // whole pixels after the step (object starts at 100, 200)
    i16 flags_after;
    std::vector<std::string> calls;
  };
  auto W = [](i32 v) { return std::make_pair(false, v); };
  auto H = [](i32 v) { return std::make_pair(true, v); };
  // clang-format off
  const Case cases[] = {
      {"frame", {W(-1)}, 0, 0, 1, 0, 0, 4, 100, 200, 0, {}},
      {"end", {W(0), W(-1)}, 0, 0, 0, 1, 7, 4, 100, 200, 0, {}},
      {"1 jump", {W(1), W(-100), W(-2), W(-3)}, 0, 0, 3, 0, 0, 0, 100, 200, 0, {}},
      {"2 flip", {W(2), W(-1)}, 0x21, 0, 1, 0, 0, 8, 100, 200, 0x31, {}},
      {"2 flip back", {W(2), W(-1)}, 0x10, 0, 1, 0, 0, 8, 100, 200, 0, {}},
      {"3 adjust x", {W(3), H(5), W(-1)}, 0, 0, 1, 0, 0, 10, 105, 200, 0, {}},
      {"3 adjust x mirrored", {W(3), H(5), W(-1)}, 0x10, 0, 1, 0, 0, 10, 95, 200, 0x10, {}},
      {"4 adjust xy", {W(4), H(-7), H(3), W(-1)}, 0, 0, 1, 0, 0, 12, 93, 203, 0, {}},
      {"4 adjust xy mirrored", {W(4), H(-7), H(3), W(-1)}, 0x10, 0, 1, 0, 0, 12, 107, 203, 0x10,
       {}},
      {"5 no sleep", {W(5), W(-4), W(-1)}, 0, 0, 4, 0, 1, 8, 100, 200, 0, {}},
      {"6 call", {W(6), W(static_cast<i32>(a_script_hook.addr)), W(-1)}, 0, 0, 1, 0, 0, 12, 100,
       200, 0, {"hook on object"}},
      {"7 sound", {W(7), W(33), W(-1)}, 0, 0, 1, 0, 0, 12, 100, 200, 0, {"VZPlaySound 40108000"}},
      {"8 fighter jump taken", {W(8), W(6), W(-100), W(-2), W(-3)}, 0, 6, 3, 0, 0, 0, 100, 200,
       0, {}},
      {"8 fighter jump not taken", {W(8), W(6), W(-100), W(-2), W(-3)}, 0, 7, 2, 0, 0, 16, 100,
       200, 0, {}},
      {"13 palette of the next frame", {W(13), W(-5)}, 0, 0, 5, 0, 0, 8, 100, 200, 0,
       {"palette 69"}},
      {"15 fighter sound", {W(15), H(3), W(-1)}, 0, 4, 1, 0, 0, 10, 100, 200, 0, {"VZPlaySound 40008003"}},
  };
  // clang-format on
  // The process the steps run in: a palette swap marks its fighter data.
  const u32 runner = start(1, a_idle.addr);
  for (const auto& c : cases) {
    calls.clear();
    u32 o = make_obj();
    obj(o).opal = 0;
    obj(o).oflags = c.flags;
    obj(o).ochar = c.ochar;
    ScriptWriter s;
    // Records where each entry landed. Halves take 2 bytes and words 4, so an address cannot be
    // worked out from the index alone.
    std::vector<u32> word_at;
    for (auto [half, v] : c.words) {
      word_at.push_back(s.here());
      if (half)
        s.half(v);
      else if (v == -100)
        s.word(0);
      else if (v < 0 && v > -100)
        s.word(f[static_cast<u32>(-v)]);
      else
        s.word(static_cast<u32>(v));
    }
    // Jump targets (-100) point at the third word from the jump.
    for (size_t i = 0; i < c.words.size(); ++i)
      if (!c.words[i].first && c.words[i].second == -100) wr32(word_at[i], word_at[i + 2]);
    rA8 = o;
    rA9 = s.start();
    // Distinct values whose sum, 14, is checked after the step to show that these registers are
    // kept.
    rA0 = 1, rA1 = 2, rA4 = 4, rA7 = 7;
    // 7 is neither 0 nor 1, so an expected 0 or 1 can only come from the step itself.
    rZ = rC = 7;
    rA13 = runner;
    fighter(runner).pflags = 0;
    fake_host.calls.clear();
    do_next_a9_frame();
    for (const std::string& call : fake_host.calls) calls.push_back(call);
    // opal was cleared before the step, so a nonzero value here means the step swapped the
    // palette. The swap must also set bit 0x20 in the flags of the process in rA13.
    if (obj(o).opal) {
      calls.push_back("palette " + std::to_string(obj(o).opal));
      EXPECT_TRUE(fighter(runner).pflags & 0x20) << c.what << ": marked swapped";
    }
    EXPECT_EQ(shown(o), c.shown_frame) << c.what;
    EXPECT_EQ(rZ, c.z) << c.what;
    // Once rZ reports the end of the script, rC carries no promise and is not compared. Otherwise
    // rC is 1 after a no-sleep frame and 0 after an ordinary one.
    if (!c.z) {
      EXPECT_EQ(rC, c.c) << c.what;
    }
    if (c.consumed) {
      EXPECT_EQ(rA9 - s.start(), c.consumed) << c.what;
    }
    EXPECT_EQ(obj_x(obj(o)), c.x) << c.what;
    EXPECT_EQ(obj_y(obj(o)), c.y) << c.what;
    EXPECT_EQ(+obj(o).oflags, c.flags_after) << c.what;
    EXPECT_EQ(calls, c.calls) << c.what;
    EXPECT_EQ(rA8, o) << c.what;
    EXPECT_EQ(rA0 + rA1 + rA4 + rA7, 14u) << c.what;
  }
}

TEST_F(Anim, FlipVerticallyReshowsTheCurrentFrame) {
  u32 o = make_obj();
  rA8 = o;
  rA0 = f[2];
  ani2();
  // Cleared so that a nonzero value later proves the frame's header was loaded again.
  obj(o).osag = 0;
  ScriptWriter s;
  s.word(kAniFlipV).word(f[6]);
  rA9 = s.start();
  do_next_a9_frame();
  EXPECT_EQ(+obj(o).oflags, kFlipY);
  EXPECT_EQ(shown(o), 6u);
  obj(o).oshape = f[2];
  obj(o).osag = 0;
  rA9 = s.start();
  // With the end word straight after the flip, no new frame hides the reshown one. The second flip
  // takes kFlipY off again, and osag returns to 0x1002 for frame 2.
  wr32(s.start() + 4, 0);  // end right after the flip: the reshown frame stays
  do_next_a9_frame();
  EXPECT_EQ(+obj(o).oflags, 0);
  EXPECT_EQ(+obj(o).osag, 0x1002u);
}

// The offset is taken from the partner's position, and its x part is reversed when the object is
// mirrored: 300 + 10 = 310 or 300 - 10 = 290, with y at 180 - 5 = 175 both times.
TEST_F(Anim, PlacedOnThePartner) {
  u32 me = make_obj(), him = make_obj(300, 180);
  u32 p = start(1, 0);
  fighter(p).popp_obj = him;
  rA13 = p;
  ScriptWriter s;
  s.word(kAniSladd).half(10).half(-5).word(f[1]);
  struct Case {
    i16 flags;
    i32 x;
  };
  for (const Case& c : {Case{0, 310}, Case{0x10, 290}}) {
    obj(me).oflags = c.flags;
    // Puts a fraction in the object's own x, to check that placement replaces the whole pixels and
    // leaves the lower 16 bits alone.
    obj(me).oxval |= 0x4000;
    rA8 = me;
    rA9 = s.start();
    do_next_a9_frame();
    EXPECT_EQ(obj_x(obj(me)), c.x);
    EXPECT_EQ(obj_y(obj(me)), 175);
    EXPECT_EQ(+obj(me).oxval & 0xFFFF, 0x4000);
  }
  // Without a partner the object stays put.
  fighter(p).popp_obj = 0;
  rA9 = s.start();
  do_next_a9_frame();
  EXPECT_EQ(obj_x(obj(me)), 290);
}

// Follows a slave object from creation through two joint steps to its deletion. In a combined step
// the slave is handled first, with its own words, and the master then continues with the words
// after them.
TEST_F(Anim, SlaveCommandsMakeAFigureMoveAsOne) {
  u32 me = make_obj(120, 210);
  obj(me).ochar = 5;
  obj(me).oid = 2;
  obj(me).oflags = kFlipX;
  obj(me).opal = 0x33;
  u32 p = start(2, 0);
  rA13 = p;
  rA8 = me;
  // First make the slave; then step both, move the slave, step both and sleep.
  ScriptWriter s;
  // The word after the create command is the slave's first frame; the one after that is the
  // master's.
  s.word(kAniCreateSlave).word(f[7]).word(f[1]);
  u32 part2 = s.here();
  s.word(kAniSlani).word(f[8]).word(kAniAdjustXY).half(4).half(0).word(f[2]);
  u32 part3 = s.here();
  s.word(kAniSlaveAdjustXY).half(3).half(-2).word(kAniSlaniSleep).word(f[9]).word(f[3]);
  rA9 = s.start();
  do_next_a9_frame();
  u32 slave = fighter(p).pslave;
  ASSERT_NE(slave, 0u);
  EXPECT_EQ(rA8, me);
  EXPECT_EQ(shown(me), 1u);
  EXPECT_EQ(shown(slave), 7u);
  EXPECT_EQ(+obj(slave).ochar, 5);
  EXPECT_EQ(+obj(slave).oid, 2);
  EXPECT_EQ(+obj(slave).ozval, 0x51);
  EXPECT_EQ(+obj(slave).oxval, +obj(me).oxval);
  EXPECT_EQ(+obj(slave).oflags & kFlipX, kFlipX);
  EXPECT_EQ(+obj(slave).opal, 0x33)
      << "the slave wears its master's palette, not its frame header's";
  // The slave's ograv holds the process that looks after it, not a gravity, so code that treats
  // slaves like ordinary objects must leave this field alone.
  u32 keeper = static_cast<u32>(obj(slave).ograv);
  EXPECT_TRUE(is_active_process(keeper));
  EXPECT_EQ(+proc(keeper).procid, 0x109);
  bool listed = false;
  for (u32 q = objlst.get(); q; q = obj(q).olink) listed |= q == slave;
  EXPECT_TRUE(listed);

  // The master moves; the slave's step puts it on the master again.
  obj(me).oxval = 150 << 16;
  // Turning the master's mirror off as well shows that the slave step copies the facing along with
  // the position.
  obj(me).oflags = 0;
  rA9 = part2;
  do_next_a9_frame();
  EXPECT_EQ(shown(slave), 8u);
  // The slave is placed before the master's own adjustment runs: it lands on 150, and the master
  // then moves 4 pixels to 154.
  EXPECT_EQ(obj_x(obj(slave)), 150);
  EXPECT_EQ(+obj(slave).oflags & kFlipX, 0);
  EXPECT_EQ(obj_x(obj(me)), 154);
  EXPECT_EQ(shown(me), 2u);
  EXPECT_EQ(rA9, part3);

  // The slave's adjustment of 3 pixels does not survive this step, because the slave command after
  // it puts the slave back on the master at 154. The sleeping form then ends the step, leaving the
  // master's word f[3] for the next one.
  do_next_a9_frame();
  EXPECT_EQ(rC, 0u);
  EXPECT_EQ(rZ, 0u);
  EXPECT_EQ(shown(slave), 9u);
  EXPECT_EQ(obj_x(obj(slave)), 154) << "re-placed on the master by the slave step";
  EXPECT_EQ(shown(me), 2u) << "14 ends the step before the master's frame";
  EXPECT_EQ(rd32(rA9), f[3]);

  // Deleting the slave takes its keeper with it.
  delete_slave();
  EXPECT_FALSE(is_active_process(keeper));
  EXPECT_EQ(+fighter(p).pslave, 0u);
}

// A script written for two objects must stay readable when there is no slave: its words still have
// to be followed to their end, or the master would take them for its own.
TEST_F(Anim, SlaveStepWithoutASlaveIsPassedOver) {
  u32 me = make_obj();
  obj(me).ochar = 4;
  u32 p = start(2, 0);
  rA13 = p;
  rA8 = me;
  ScriptWriter s;
  u32 skip_target = 0;
  s.word(kAniSlani).word(kAniOcharJump).word(4);
  // The jump goes forward to an address not yet known, so its word is left open here and patched
  // once the target has been written.
  u32 hole = s.hole();
  s.word(f[10]);
  skip_target = s.here();
  s.word(f[11]).word(kAniSlaveAdjustXY).half(9).half(9).word(f[1]);
  // The master's ochar is 4, so the jump is taken past f[10] to f[11], which ends the slave's
  // part. Were it not followed, f[10] would end that part and the master would show frame 11.
  ScriptWriter::patch(hole, skip_target);
  rA9 = s.start();
  do_next_a9_frame();
  // The slave's words (a fighter jump taken on the master's id, then frame 11) are walked over.
  EXPECT_EQ(shown(me), 1u);
  EXPECT_EQ(obj_x(obj(me)), 100);
  EXPECT_EQ(list_length(objlst.addr()), 1u);
}

TEST_F(Anim, SlaveCreationWithAFullPoolIsSkipped) {
  u32 me = make_obj();
  u32 p = start(2, 0);
  rA13 = p;
  rA8 = me;
  // Drains the object pool, so the create command has nothing to take. It must then pass over the
  // slave's frame and carry on with the master's.
  while (obj_take()) {}
  ScriptWriter s;
  s.word(kAniCreateSlave).word(f[7]).word(f[1]);
  rA9 = s.start();
  do_next_a9_frame();
  EXPECT_EQ(+fighter(p).pslave, 0u);
  EXPECT_EQ(shown(me), 1u);
  EXPECT_EQ(+proc(p).plink, 0u) << "no keeper started";
}

TEST_F(Anim, ARunawayScriptIsALockup) {
  u32 me = make_obj();
  rA8 = me;
  ScriptWriter s;
  // The flip and the jump form a loop that never reaches a frame or an end word, so the step can
  // finish only through the interpreter's own limit.
  s.word(kAniFlip).word(kAniJump).word(s.start());
  rA9 = s.start();
  EXPECT_EQ(fatal_message([] { do_next_a9_frame(); }), "SYSTEM LOCK UP - 19");
}

// ---- players ----

// Runs player routine rA11 (entered with jsrp) with rA0 = rA10 and the action word 0x303 in
// rA1, then notes the tick it came back.
u32 back_at = 0;
VZ_ROUTINE(runner) {
  VZ_BEGIN(runner);
  rA0 = rA10;
  rA1 = 0x303;
  VZ_JSRP(rA11);
  // A back_at of 0 means the player has not returned yet, which is why play clears it before each
  // start.
  back_at = static_cast<u16>(tick.get());
  // The long sleep keeps the process in place after the player returns, so a test can still read
  // the registers saved in it.
  VZ_SLEEP(1000);
  VZ_END;
}

// Adds the means to run a player routine inside a process and watch it pass by pass. A player
// shows a script's frames for a given number of ticks and returns to its caller at the end word.
class Players : public Anim {
 protected:
  // Runs `frames` passes and answers the frame number shown on `o` after each.
  std::vector<u32> run(u32 o, int frames) {
    std::vector<u32> out;
    for (int i = 0; i < frames; ++i) {
      dispatch_checked();
      out.push_back(shown(o));
    }
    return out;
  }
  // Starts `player` on object `o` with rA9 = `a9` and rA10 = `a10` (see runner).
  u32 play(u32 player, u32 o, u32 a9, u32 a10 = 0) {
    // The registers are filled before the start because the runner takes its object, script, rate
    // and player from them on its first pass.
    rA8 = o;
    rA9 = a9;
    rA10 = a10;
    rA11 = player;
    back_at = 0;
    return start(1, a_runner);
  }
};

TEST_F(Players, MframewShowsANoSleepFrameForNoTime) {
  u32 o = make_obj();
  ScriptWriter s;
  s.word(f[1]).word(kAniNoSleep).word(f[2]).word(f[3]).word(0);
  play(a_mframew, o, s.start(), 4);
  // At 4 ticks a frame, frames 1 and 3 fill 8 passes. Frame 2 is replaced within the pass that
  // shows it, and the return comes on tick 2 * 4 + 1 = 9.
  EXPECT_EQ(run(o, 8), (std::vector<u32>{1, 1, 1, 1, 3, 3, 3, 3}));
  EXPECT_EQ(back_at, 0u);
  dispatch_checked();
  EXPECT_EQ(back_at, 9u);
}

TEST_F(Players, ActMframewSetsTheActionWord) {
  u32 o = make_obj();
  ScriptWriter s;
  s.word(f[1]).word(f[2]).word(0);
  u32 p = play(a_act_mframew, o, s.start(), 2);
  EXPECT_EQ(run(o, 4), (std::vector<u32>{1, 1, 2, 2}));
  EXPECT_EQ(+fighter(p).paction, 0x303);
  dispatch_checked();
  EXPECT_EQ(back_at, 5u);
}

TEST_F(Players, AnimateFetchesTheFightersScript) {
  ScriptWriter a, b;
  a.word(f[4]).word(f[5]).word(0);
  b.word(f[6]).word(0);
  first_table->set(3, a.start());
  second_table->set(3, b.start());
  u32 o = make_obj();
  // This form packs both arguments in rA9: ticks per frame in the upper half, animation number in
  // the lower. Here that is 2 ticks and animation 3.
  play(a_animate_a9, o, (2u << 16) | 3u);
  EXPECT_EQ(run(o, 4), (std::vector<u32>{4, 4, 5, 5}));
  dispatch_checked();
  EXPECT_EQ(back_at, 5u);
  u32 o2 = make_obj();
  // The first runner is still asleep, so the tick count goes on from 5: three passes show frame 6
  // on ticks 6 to 8, and the player returns on tick 9.
  play(a_animate2_a9, o2, (3u << 16) | 3u);
  EXPECT_EQ(run(o2, 3), (std::vector<u32>{6, 6, 6}));
  dispatch_checked();
  EXPECT_EQ(back_at, 9u);
}

// The answering look-ups find what the register forms find and leave rA9 as it was.
TEST_F(Players, ScriptLookupsAnswerWithRA9Kept) {
  ScriptWriter a, b;
  a.word(f[4]).word(0).word(f[5]).word(0);
  b.word(f[6]).word(0);
  first_table->set(3, a.start());
  second_table->set(3, b.start());
  rA8 = make_obj();
  rA9 = 0x99;
  EXPECT_EQ(ani_script(3), a.start());
  EXPECT_EQ(ani2_script(3), b.start());
  // Part 2 begins after the first end word: one frame word and one end word, 4 bytes each, put it
  // at offset 8.
  EXPECT_EQ(part2_of(a.start()), a.start() + 8);
  EXPECT_EQ(ani_part2_of(3), a.start() + 8);
  EXPECT_EQ(rA9, 0x99u);
}

// The number of frames in the lower half of the argument bounds the play, and the upper half gives
// the ticks per frame. The player returns at whichever comes first, the count or the script's end.
TEST_F(Players, AnimateAGivenNumberOfFrames) {
  ScriptWriter s;
  s.word(f[1]).word(kAniNoSleep).word(f[2]).word(f[3]).word(f[4]).word(0);
  struct Case {
    u32 frames;
    std::vector<u32> seen;
    u32 back;
    u32 next_word;
  };
  const Case cases[] = {
      {2, {1, 1, 2}, 3, f[3]},        // the no-sleep step counts, and ends the play at once
      {9, {1, 1, 3, 3, 4, 4}, 7, 0},  // the script ends first
      {0, {0}, 1, f[1]},
  };
  for (const auto& c : cases) {
    // Each row starts over with no runner left from the one before and the tick count at 0, so
    // back_at can be compared directly with the row's own count.
    pinit();
    u32 o = make_obj();
    u32 p = play(a_animate_a0_frames, o, s.start(), (2u << 16) | c.frames);
    tick.set(0);
    EXPECT_EQ(run(o, static_cast<int>(c.seen.size())), c.seen) << c.frames;
    while (!back_at) dispatch_checked();
    EXPECT_EQ(back_at, c.back) << c.frames;
    EXPECT_EQ(+proc(p).pa10, (2u << 16) | c.frames) << "keeps rA10";
    // The row that runs to the script's end has 0 here, and its script position is not compared.
    if (c.next_word) {
      EXPECT_EQ(rd32(+proc(p).pa9), c.next_word) << c.frames;
    }
  }
}

// The same entry takes either a script address or an animation number. Three frames of 2 ticks are
// played from the last to the first, so the return falls on tick 7.
TEST_F(Players, BackwardsPlaysTheFramesFromTheLast) {
  ScriptWriter s;
  s.word(f[1]).word(f[2]).word(f[3]).word(0);
  first_table->set(2, s.start());
  second_table->set(2, s.start());
  struct Case {
    const char* what;
    u32 script;
    u32 entry;
  };
  const Case cases[] = {
      {"script address", s.start(), a_backwards_ani},
      {"animation number, first table", 2, a_backwards_ani},
      {"animation number, second table", 2, a_backwards_ani2},
  };
  for (const auto& c : cases) {
    pinit();
    tick.set(0);
    u32 o = make_obj();
    play(c.entry, o, c.script, 2);
    EXPECT_EQ(run(o, 6), (std::vector<u32>{3, 3, 2, 2, 1, 1})) << c.what;
    dispatch_checked();
    EXPECT_EQ(back_at, 7u) << c.what;
  }
}

// double_mframew takes its second object and script in rA10 and rA11.
VZ_ROUTINE(doubler) {
  VZ_BEGIN(doubler);
  rA0 = 3;
  VZ_JSRP(a_double_mframew);
  back_at = static_cast<u16>(tick.get());
  VZ_SLEEP(1000);
  VZ_END;
}

// The second script alone decides the length: 3 frames of 3 ticks fill 9 passes and the player
// returns on tick 10. The first object goes on showing its only frame meanwhile.
TEST_F(Players, DoubleMframewStepsTwoObjectsUntilTheSecondEnds) {
  u32 me = make_obj(), him = make_obj();
  ScriptWriter mine, his;
  mine.word(f[1]).word(0);  // ends first and holds
  his.word(f[5]).word(f[6]).word(f[7]).word(0);
  u32 his_proc = start(2, a_idle);
  rA8 = me;
  rA9 = mine.start();
  rA10 = him;
  rA11 = his.start();
  back_at = 0;
  u32 p = start(1, a_doubler);
  // Must be set before the first dispatch, as the player steps the second object under the
  // partner's process.
  fighter(p).popp_proc = his_proc;
  std::vector<std::pair<u32, u32>> seen;
  for (int i = 0; i < 9; ++i) {
    dispatch_checked();
    seen.emplace_back(shown(me), shown(him));
  }
  std::vector<std::pair<u32, u32>> want = {{1, 5}, {1, 5}, {1, 5}, {1, 6}, {1, 6},
                                           {1, 6}, {1, 7}, {1, 7}, {1, 7}};
  EXPECT_EQ(seen, want);
  dispatch_checked();
  EXPECT_EQ(back_at, 10u);
  EXPECT_EQ(rd32(+proc(p).pa9), 0u) << "the first script holds on its end word";
}

// double_next_a9 on its own: one frame of each script per call, rZ from the second only.
TEST_F(Players, DoubleNextA9StepsBothScriptsOnceAndAnswersForTheSecond) {
  u32 me = make_obj(), him = make_obj();
  ScriptWriter mine, his;
  mine.word(f[1]).word(0);
  his.word(f[5]).word(f[6]).word(0);
  u32 p = start(1, a_idle);
  rA13 = p;
  rA8 = me;
  rA9 = mine.start();
  rA10 = him;
  rA11 = his.start();
  std::vector<std::tuple<u32, u32, u32>> seen;  // (mine, his, rZ) after each call
  for (int i = 0; i < 3; ++i) {
    double_next_a9();
    seen.emplace_back(shown(me), shown(him), rZ);
  }
  // The first script is already at its end on the second call, yet rZ stays 0 until the third,
  // when the second script ends too. Both objects keep their last frames.
  EXPECT_EQ(seen, (std::vector<std::tuple<u32, u32, u32>>{{1, 5, 0}, {1, 6, 0}, {1, 6, 1}}));
  EXPECT_EQ(rA8, me);
  EXPECT_EQ(rA10, him);
  EXPECT_EQ(rd32(rA9), 0u) << "the first script holds on its end word";
}

// Records the processes a script's routine command runs under.
std::vector<u32> ran_under;
VZ_ROUTINE(who_runs) {
  VZ_BEGIN(who_runs);
  ran_under.push_back(rA13);
  VZ_END;
}

TEST_F(Players, DoubleMframewStepsTheSecondObjectUnderThePartnerProcess) {
  u32 me = make_obj(), him = make_obj();
  ScriptWriter mine, his;
  mine.word(kAniCall).word(a_who_runs).word(f[1]).word(0);
  his.word(kAniCall).word(a_who_runs).word(f[5]).word(f[6]).word(0);
  u32 his_proc = start(2, a_idle);
  rA8 = me;
  rA9 = mine.start();
  rA10 = him;
  rA11 = his.start();
  u32 p = start(1, a_doubler);
  fighter(p).popp_proc = his_proc;
  ran_under.clear();
  dispatch_checked();
  // My step under me, his under his process, and the doubler goes on as itself.
  EXPECT_EQ(ran_under, (std::vector<u32>{p, his_proc}));
  // The process's wake address lies inside double_mframew, so the sleep was taken by the doubler
  // and not by the partner it borrowed for the second step.
  EXPECT_EQ(code_name(proc(p).pwake).rfind("double_mframew+", 0), 0u);
}

// ---- the older list format ----

TEST_F(Anim, FrameListSteps) {
  // In this format frame words carry a marker bit, which tells them apart from the flag words
  // between them.
  auto L = [&](u32 n) { return f[n] | kListFrameBit; };
  u32 o = make_obj();
  obj(o).oflags = 0x31;
  ScriptWriter s;
  s.word(L(1));
  u32 loop_back = s.here();
  // The flag word turns 0x31 into 0x11: the mirror bits 0x30 are cleared and 0x10 is added. Flag
  // word and frame take 8 bytes, hence loop_back + 8 in the steps below.
  s.word(0x00020010).word(L(2)).word(L(3)).word(kListLoop).word(loop_back);
  struct Step {
    u32 frame;
    i16 flags;
    u32 z, c, a9;
  };
  const Step steps[] = {
      {1, 0x31, 0, 0, loop_back},      // flags in force start as the object's own
      {2, 0x11, 0, 0, loop_back + 8},  // the flag word clears the mirrors and adds its own
      {3, 0x11, 0, 0, loop_back},      // ... and stays in force; the loop is taken at once
      {2, 0x11, 0, 0, loop_back + 8},
  };
  rA8 = o;
  rA9 = s.start();
  for (const auto& st : steps) {
    frame_a9();
    EXPECT_EQ(shown(o), st.frame);
    EXPECT_EQ(+obj(o).oflags, st.flags);
    EXPECT_EQ(rZ, st.z);
    EXPECT_EQ(rC, st.c);
    EXPECT_EQ(rA9, st.a9);
  }

  ScriptWriter last;
  last.word(L(4)).word(0).word(0);
  rA9 = last.start();
  frame_a9();
  EXPECT_EQ(shown(o), 4u);
  // rZ with rC set means a frame was shown and it was the last. Starting on an end word gives rZ
  // with rC clear: there was nothing to show.
  EXPECT_EQ(rZ, 1u);
  EXPECT_EQ(rC, 1u);
  EXPECT_EQ(rA9, last.start() + 4) << "left on the end word";
  rA9 += 4;
  frame_a9();
  EXPECT_EQ(rZ, 1u);
  EXPECT_EQ(rC, 0u);

  u32 other = make_obj();
  rA10 = other;
  rA11 = s.start();
  rA8 = 0x88;
  rA9 = 0x99;
  frame_a10a11();
  EXPECT_EQ(shown(other), 1u);
  EXPECT_EQ(rA11, s.start() + 4);
  EXPECT_EQ(rA8, 0x88u);
  EXPECT_EQ(rA9, 0x99u);
}

TEST_F(Players, FramewGivesTheLastFrameItsPeriodToo) {
  ScriptWriter s;
  s.word(f[1] | kListFrameBit).word(0x00020000).word(f[2] | kListFrameBit).word(0).word(f[9]);
  u32 o = make_obj();
  u32 p = play(a_framew, o, s.start(), 2);
  EXPECT_EQ(run(o, 4), (std::vector<u32>{1, 1, 2, 2}));
  dispatch_checked();
  EXPECT_EQ(back_at, 5u);
  // Unlike the step, which stops on the end word, the player leaves rA9 behind it, so a caller can
  // continue with the next list.
  EXPECT_EQ(rd32(+proc(p).pa9), f[9]) << "past the end word";
}

// ---- rates, poses and searches ----

TEST_F(Anim, RateCounters) {
  u32 o = make_obj();
  u32 p = start(1, 0);
  rA13 = p;
  rA8 = o;
  ScriptWriter s;
  s.word(f[1]).word(f[2]).word(0);
  rA9 = s.start();
  rA0 = 3;
  init_anirate();
  EXPECT_EQ(+fighter(p).panirate, 3);
  // A count of 1 makes the first call step at once instead of waiting out a full period.
  EXPECT_EQ(+fighter(p).panicount, 1);
  std::vector<std::pair<u32, u32>> seen;  // (frame, rZ)
  for (int i = 0; i < 8; ++i) {
    next_anirate();
    seen.emplace_back(shown(o), rZ);
  }
  // At rate 3 the script is stepped on calls 1, 4 and 7. Call 7 finds the end and sets rZ, but
  // call 8 is only counting and clears it, so a caller has to test rZ after every call.
  std::vector<std::pair<u32, u32>> want = {{1, 0}, {1, 0}, {1, 0}, {2, 0},
                                           {2, 0}, {2, 0}, {2, 1}, {2, 0}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(rA9, s.start() + 8) << "the end word is not consumed";
  // This rate is treated differently: the count starts at 0xFFF too, not at 1, so the first frame
  // is not due at once.
  rA0 = 0xFFF;
  init_anirate();
  EXPECT_EQ(+fighter(p).panicount, 0xFFF);
}

TEST_F(Anim, PosesAndOtherObjects) {
  ScriptWriter a, b;
  a.word(f[1]).word(f[2]).word(f[3]).word(0);
  b.word(f[4]).word(f[5]).word(0);
  first_table->set(1, a.start());
  second_table->set(1, b.start());
  u32 me = make_obj(), him = make_obj();
  u32 his_proc = start(2, 0);
  u32 p = start(1, 0);
  fighter(p).popp_obj = him;
  fighter(p).popp_proc = his_proc;
  rA13 = p;
  rA8 = me;

  // The upper half picks the frame, counted from 0, and the lower half the animation: 2 and 1 give
  // the third frame of animation 1.
  rA9 = (2u << 16) | 1u;
  pose_a9();
  EXPECT_EQ(shown(me), 3u);
  rA9 = (1u << 16) | 1u;
  pose2_a9();
  EXPECT_EQ(shown(me), 5u);
  rA9 = 1;
  do_first_a9_frame();
  EXPECT_EQ(shown(me), 1u);

  rA9 = (1u << 16) | 1u;
  pose_him_a9();
  EXPECT_EQ(shown(him), 2u);
  EXPECT_EQ(rA8, me);
  EXPECT_EQ(rA13, p);

  struct Case {
    u32 a0;
    u32 frame;
    u32 saved;
  };
  // rA0 may be an animation number or a script address. Either way the address after the shown
  // frame is saved in the partner process's pa9, so his animation can go on from there.
  const Case cases[] = {{1, 1, a.start() + 4}, {b.start() + 4, 5, b.start() + 8}};
  for (const auto& c : cases) {
    rA0 = c.a0;
    rA9 = 0x99;
    pose_him_a0();
    EXPECT_EQ(shown(him), c.frame);
    EXPECT_EQ(+proc(his_proc).pa9, c.saved);
    EXPECT_EQ(rA9, 0x99u);
  }

  rA9 = a.start() + 8;
  do_his_next_a9_frame();
  EXPECT_EQ(shown(him), 3u);
  EXPECT_EQ(rA8, me);

  rA10 = him;
  rA11 = b.start();
  rA9 = 0x99;
  do_next_a11_for_a10();
  EXPECT_EQ(shown(him), 4u);
  EXPECT_EQ(rA11, b.start() + 4);
  EXPECT_EQ(rA8, me);
  EXPECT_EQ(rA9, 0x99u);
}

// Animation numbers are looked up in the fighters' own tables, where a character or slot they do
// not have stops with a report naming both.
TEST_F(Anim, AnimationNumbersComeFromTheFightersTables) {
  rA8 = make_obj();
  // 40 is outside the character tables, so the lookup must stop with its report before any script
  // is read.
  obj(rA8).ochar = 40;
  rA9 = 1;
  EXPECT_EQ(fatal_message([] { do_first_a9_frame(); }),
            "get_char_ani: character 40, table 1, slot 1: no such character");
}

TEST_F(Anim, PartSearches) {
  ScriptWriter s;
  s.word(f[1]).word(kAniAdjustX).half(0).word(f[2]).word(0);  // the 0 operand is not the end
  u32 part2 = s.here();
  s.word(f[3]).word(f[4]).word(0);
  u32 part3 = s.here();
  s.word(f[5]).word(0);
  first_table->set(4, s.start());
  second_table->set(4, s.start());
  rA8 = make_obj();  // whose animations the numbered searches look up

  rA9 = s.start();
  find_part2();
  EXPECT_EQ(rA9, part2);

  struct Case {
    u32 a14;
    u32 at;
  };
  // Parts are counted from 1, and 0 is accepted as the first part as well.
  for (const Case& c : {Case{1, s.start()}, Case{0, s.start()}, Case{2, part2}, Case{3, part3}}) {
    rA9 = s.start();
    rA14 = c.a14;
    find_part_a14();
    EXPECT_EQ(rA9, c.at) << c.a14;
    rA9 = 4;
    find_ani_part_a14();
    EXPECT_EQ(rA9, c.at) << c.a14;
    rA9 = 4;
    find_ani2_part_a14();
    EXPECT_EQ(rA9, c.at) << c.a14;
  }

  rA9 = 4;
  find_ani_part2();
  EXPECT_EQ(rA9, part2);
  rA9 = 4;
  find_ani2_part2();
  EXPECT_EQ(rA9, part2);
  // While f_inchoose is set the numbered part 2 searches do nothing: rA9 comes back still holding
  // the number 4, not an address.
  f_inchoose.set(1);
  rA9 = 4;
  find_ani_part2();
  EXPECT_EQ(rA9, 4u);
  find_ani2_part2();
  EXPECT_EQ(rA9, 4u);
  f_inchoose.set(0);

  // The search stops at the first end word after its start, so from part 2 it finds f[4] and not a
  // frame of part 3.
  rA9 = part2;
  find_last_frame();
  EXPECT_EQ(rd32(rA9), f[4]);
  rA9 = 4;
  find_ani_last_frame();
  EXPECT_EQ(rd32(rA9), f[2]);
}

// ---- multipart figures ----

TEST_F(Anim, MultipartMoves) {
  u32 o = make_obj(100, 200), t = make_obj(0, 0);
  rA8 = o;
  flip_multi();
  EXPECT_EQ(+obj(o).oflags, kFlipX);
  flip_single();
  EXPECT_EQ(+obj(o).oflags, 0);
  rA0 = f[3];
  ani2();
  obj(o).osag = 0;
  flip_multi_v();
  EXPECT_EQ(+obj(o).oflags, kFlipY);
  EXPECT_EQ(+obj(o).osag, 0x1003u);

  struct Move {
    i16 flags;
    u32 dx, dy;
    i32 x, y;
  };
  // The second row starts where the first ended. Being mirrored, it subtracts its x offset, 105 -
  // 5 = 100, while y is added as usual, 197 + 3 = 200.
  const Move moves[] = {{0, 5, static_cast<u32>(-3), 105, 197}, {kFlipX, 5, 3, 100, 200}};
  for (const auto& m : moves) {
    obj(o).oflags = m.flags;
    rA0 = m.dx;
    rA1 = m.dy;
    multi_adjust_xy();
    EXPECT_EQ(obj_x(obj(o)), m.x);
    EXPECT_EQ(obj_y(obj(o)), m.y);
  }
  rA5 = t;
  rA0 = 7;
  rA1 = 8;
  adjust_xy_a5();
  EXPECT_EQ(obj_x(obj(t)), 7);
  EXPECT_EQ(obj_y(obj(t)), 8);

  // 100 pixels and a small fraction, to show that lining up copies the full fixed-point value.
  obj(o).oxval = 0x00640008;
  obj(o).oflags = static_cast<i16>(kFlipX | 0x2);
  obj(t).oflags = 0x20;
  rA0 = t;
  match_ani_points();
  EXPECT_EQ(+obj(t).oxval, 0x00640008);
  EXPECT_EQ(+obj(t).oyval, +obj(o).oyval);
  // Just the horizontal mirror is taken over: 0x10 joins the target's own 0x20, and the source's
  // 0x2 stays behind.
  EXPECT_EQ(+obj(t).oflags, 0x30);
  rA0 = 0;
  match_ani_points();  // nothing to line up
  obj(t).oflags = kFlipX;
  obj(o).oxval = 0;
  rA0 = o;
  rA1 = t;
  // The opposite direction: rA0 now names the object that moves and rA1 the one it is placed on.
  lineup_a0_onto_a1();
  EXPECT_EQ(+obj(o).oxval, 0x00640008);
  EXPECT_EQ(+obj(o).oflags, static_cast<i16>(kFlipX | 0x2));

  u32 p = start(1, 0);
  fighter(p).pground = 230;
  rA13 = p;
  rA8 = o;
  ground_player();
  EXPECT_EQ(obj_y(obj(o)), 230);
}

TEST_F(Anim, Extents) {
  u32 o = make_obj(200, 100);
  rA8 = o;
  obj(o).osizex = 40;
  obj(o).osizey = 85;
  obj(o).oanioffx = 16;
  obj(o).oanioffy = 17;
  struct Case {
    i16 flags;
    i32 top, bottom, left, right;
  };
  // 1.25 x 16 = 20, 1.25 x 40 = 50; 1.17647 x 17 = 19.99 and x 85 = 99.99 drop their fractions.
  const Case cases[] = {{0, 81, 180, 180, 230}, {kFlipX, 81, 180, 170, 220}};
  for (const auto& c : cases) {
    obj(o).oflags = c.flags;
    rA0 = rA1 = rA2 = rA3 = 0x55;
    highest_mpart();
    EXPECT_EQ(static_cast<i32>(rA0), c.top);
    lowest_mpart();
    EXPECT_EQ(static_cast<i32>(rA1), c.bottom);
    leftmost_mpart();
    EXPECT_EQ(static_cast<i32>(rA2), c.left);
    rightmost_mpart();
    EXPECT_EQ(static_cast<i32>(rA3), c.right);
  }
  ground_y.set(250);
  rA1 = 0x11;
  ground_multi();
  // The lowest point was at 180 and the ground is at 250, so the figure moves down by 70, from 100
  // to 170.
  EXPECT_EQ(obj_y(obj(o)), 170);
  lowest_mpart();
  EXPECT_EQ(static_cast<i32>(rA1), 250);
}

TEST_F(Anim, FigureOfTwoPartsPlaysAndMovesAsOne) {
  // A walking figure: body and a slave part stepped together by one script under mframew,
  // while the display pass moves the body by its velocity.
  u32 body = make_obj(100, 200);
  // 2 pixels per display pass in 16.16 fixed point.
  obj(body).oxvel = 0x20000;
  dlists.set(dlists_bogus.addr());
  ScriptWriter s;
  s.word(kAniCreateSlave).word(f[7]).word(f[1]);
  u32 loop = s.here();
  s.word(kAniSlani).word(f[8]).word(f[2]).word(kAniSlani).word(f[9]).word(f[3]);
  // The loop returns to the joint steps and not to the create command, so one slave serves the
  // whole run.
  s.word(kAniJump).word(loop);
  rA8 = body;
  rA9 = s.start();
  rA10 = 1;
  rA11 = a_mframew;
  u32 p = start(1, a_runner);
  for (int i = 0; i < 7; ++i) {
    dispatch_checked();
    u32 slave = fighter(p).pslave;
    ASSERT_NE(slave, 0u);
    // Each step puts the part on the body and shows the matching pair of frames; the body's
    // own motion in the display pass is picked up by the next step.
    EXPECT_EQ(+obj(slave).oxval, +obj(body).oxval) << i;
    EXPECT_EQ(+obj(slave).oyval, +obj(body).oyval) << i;
    // The pairs are 1 with 7, 2 with 8 and 3 with 9, so a constant difference of 6 shows that both
    // parts are on the same step.
    EXPECT_EQ(shown(body) + 6, shown(slave)) << i;
    display();
    EXPECT_EQ(obj_x(obj(body)), 102 + 2 * i) << i;
  }
}

}  // namespace
}  // namespace vz
