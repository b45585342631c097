/*
 * Drives the kernel's sound request routines and checks the exact words that reach the host.
 * Arguments go in through the register globals, a routine is run, and the fake host logs each call
 * as text for the test to compare with words taken from the content tables or written out. Random
 * pickers are run many times and compared as sets. Music requests depend on the answer the fake
 * host is set to give: a request it holds back leaves a watch process, which then runs only when
 * the test dispatches a frame. The log is shared by all steps of a test, so it must be taken or
 * cleared before the next check.
 */
#include "game/kernel/sound_req.h"
#include "game/kernel/lockup.h"
#include "game/kernel/proc_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "content/kernel_content.h"
#include "game/kernel/objutil.h"
#include "game/kernel/random.h"
#include "tests/game/fixtures/kernel_fixture.h"

namespace vz {
namespace {

// Spells a request word as the fake host logs it: the name, a space and eight hex digits. The text
// before the digits is 12 characters long, which the substr(12) and substr(0, 12) calls below rely
// on.
std::string played(u32 word) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "VZPlaySound %08X", word);
  return buf;
}

class SoundRequests : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    rand_seed();
    sSoundSet.set(0);
    // A positive answer means the sound has started, so a test that needs a music watch must set
    // the answer to 0 itself.
    fake_host.play_sound_answer = 3;
  }
  // Fighter `who` has a sound list whose entry n plays 0x40000000 | who << 16 | n.
  static void give_sound_list(i16 who, bool reduced = false) {
    u32 list = mem.reserve("fighter sounds", 36 * 4, 4);
    // The shift binds tighter than the ors, so fighter 7's entry 3 is 0x40070003. The word thus
    // shows both whose list was read and which entry.
    for (u32 n = 0; n < 36; ++n) wr32(list + n * 4, 0x40000000u | static_cast<u32>(who) << 16 | n);
    (reduced ? ochar_sound_table_reduced : ochar_sound_table).set(static_cast<u32>(who), list);
  }
  // Takes a new object on each call and returns its address, ready to be put in rA8 as the acting
  // fighter.
  static u32 fighter(i16 who) {
    u32 o = obj_take();
    obj(o).ochar = who;
    return o;
  }
  // Words the host was asked to play, in order; the log is cleared.
  std::vector<std::string> take() {
    std::vector<std::string> out = fake_host.calls;
    fake_host.calls.clear();
    return out;
  }
  // Every distinct call of `runs` runs of `f`.
  std::set<std::string> distinct(void (*f)(), u32 runs = 400) {
    // Registers are set once by the caller and not renewed between runs, so f must keep its
    // arguments. Calls still in the log beforehand would count as results.
    std::set<std::string> out;
    for (u32 i = 0; i < runs; ++i) {
      f();
      for (const std::string& c : take()) out.insert(c);
    }
    return out;
  }
  // The calls a list of words makes, 0 words left out.
  static std::set<std::string> plays(std::initializer_list<u32> words) {
    std::set<std::string> out;
    for (u32 w : words)
      if (w) out.insert(played(w));
    return out;
  }
  // Walks the active process list to its 0 link and counts the processes with the music watch's
  // id. Tests use it to tell no watch from one, and one from a duplicate.
  static u32 music_watchers() {
    u32 n = 0;
    for (u32 p = active.get(); p; p = proc(p).plink) n += proc(p).procid == kMusicWatchId;
    return n;
  }
};

// Each inline list picks every word of its list, at random, and nothing else.
TEST_F(SoundRequests, EveryInlinePickerPlaysOnlyAndAllOfItsList) {
  struct Case {
    const char* name;
    void (*run)();
  };
  // clang-format off
  const Case cases[] = {
      {"rsnd_enemy_boom", rsnd_enemy_boom}, {"rsnd_vo_bonus_win", rsnd_vo_bonus_win},
      {"rsnd_stab", rsnd_stab},             {"rsnd_footstep", rsnd_footstep},
      {"rsnd_big_block", rsnd_big_block},   {"rsnd_small_block", rsnd_small_block},
      {"rsnd_smack", rsnd_smack},           {"rsnd_med_smack", rsnd_med_smack},
      {"rsnd_klang", rsnd_klang},           {"rsnd_big_smack", rsnd_big_smack},
      {"rsnd_splish", rsnd_splish},         {"rsnd_rocks", rsnd_rocks},
      {"rsnd_body_hit", rsnd_body_hit},     {"rsnd_ground", rsnd_ground},
      {"rsnd_whoosh", rsnd_whoosh},         {"rsnd_big_whoosh", rsnd_big_whoosh},
  };
  // clang-format on
  ASSERT_EQ(std::size(cases), std::size(content::kInlineLists) + 1);
  for (const Case& c : cases) {
    // The rocks picker has no entry of its own in the content lists and is checked against the
    // splish words, which is why there is one case more than there are lists.
    std::string list = c.name == std::string("rsnd_rocks") ? "rsnd_splish" : c.name;
    std::set<std::string> expected;
    u32 count = 0;
    for (const content::InlineList& l : content::kInlineLists) {
      if (l.routine != list) continue;
      // The count includes 0 words, so a list can have entries and still expect no calls. A count
      // left at 0 means instead that the routine's name was not found.
      count = l.count;
      for (u32 i = 0; i < l.count; ++i)
        if (l.words[i]) expected.insert(played(l.words[i]));
    }
    ASSERT_NE(count, 0u) << c.name;
    // Cleared first, so that the 1 found afterwards was set by the picker, even by one that played
    // nothing.
    rC = 0;
    std::set<std::string> got = distinct(c.run);
    EXPECT_EQ(got, expected) << c.name;
    EXPECT_EQ(rC, 1u) << c.name;
    std::string log;
    for (const std::string& g : got) log += " " + g.substr(12);
    std::printf("%-18s N=%u plays:%s\n", c.name, count, log.empty() ? " nothing" : log.c_str());
  }
}

TEST_F(SoundRequests, TheCommonTable) {
  struct Case {
    u32 index;
    std::vector<std::string> calls;
  };
  // Row 219 shows how a sample word is built: the sample number starts at bit 15, and 0x90000 >>
  // 15 is 18, while the six bank bits from bit 23 are 0. The last two rows check that an index
  // beyond the table is silent and not read.
  const Case cases[] = {
      {0x10, {played(triple_sndtab.get(0x10))}},
      {0x11, {"VZPlaySound C0000020"}},
      {0x12, {"VZPlaySound C000002E"}},
      {0x13, {"VZPlaySound C000002D"}},
      {0x14, {"VZPlaySound C000002B"}},
      {0x17, {played(triple_sndtab.get(0x17))}},
      {0, {}},    // silence
      {219, {"VZPlaySound 40090000"}},  // the bolt: sample 18 of the common bank
      {145, {}},                        // a 0 entry: the bolt took its sample
      {220, {}},  // past the table
      {0xFFFFFFFF, {}},
  };
  for (const Case& c : cases) {
    rA0 = c.index;
    rC = 0;
    triple_sound();
    EXPECT_EQ(take(), c.calls) << std::hex << c.index;
    EXPECT_EQ(rC, 1u) << std::hex << c.index;
    EXPECT_EQ(rA0, c.index);
  }
  EXPECT_EQ(sound_kind(triple_sndtab.get(0x10)), kKindEffect);
  EXPECT_EQ(sound_kind(triple_sndtab.get(0x17)), kKindEffect);
  // Pins how many rows hold a word, so adding, removing or silencing a row must also change the
  // number expected below.
  u32 nonzero = 0;
  for (u32 i = 0; i < kTripleSndtabSize; ++i) nonzero += triple_sndtab.get(i) != 0;
  // With the options screen's two rows, the ladder's and versus screen's seven, fighter select's
  // two past 145, the announcer's six late winner calls, the animal finishes' roar and stomp, the
  // arena falls' four, the friendly finish's landing, the treasure screen's choice, the two
  // finishing titles, the full meter's flame and the bolt; row 145 is silent.
  EXPECT_EQ(nonzero, 183u);
  for (u32 i = 0xC0; i <= 0xC3; ++i) EXPECT_EQ(sound_kind(triple_sndtab.get(i)), kKindEffect) << i;
}

// The expected words are computed from the fighter's voice set, the group and the number of codes
// in that group. A nonzero sound set selects the reduced codes, so the last case passes true to
// voice_code.
TEST_F(SoundRequests, VoiceGroupsByFightersVoiceSet) {
  struct Case {
    const char* what;
    i16 who;
    u32 group;
    i16 sound_set;
  };
  const Case cases[] = {
      {"effort, fighter 0", 0, 0, 0},      {"pain, fighter 12", 12, 2, 0},
      {"group 6, fighter 35", 35, 6, 0},   {"death, fighter 9", 9, 9, 0},
      {"reduced set, fighter 3", 3, 0, 1},
  };
  for (const Case& c : cases) {
    sSoundSet.set(c.sound_set);
    // Fighters listed here need a voice set; those without one are covered by the next test.
    u32 set = static_cast<u32>(content::kVoiceSetOf[c.who]);
    std::set<std::string> expected;
    for (u32 k = 0; k < content::kGroupCodes[c.group]; ++k)
      expected.insert(played(content::voice_code(c.sound_set != 0, c.group, set, k)));
    rA8 = fighter(c.who);
    rA0 = c.group;
    EXPECT_EQ(distinct(group_sound, 100), expected) << c.what;
    EXPECT_EQ(rA0, c.group) << c.what;
  }
}

TEST_F(SoundRequests, FightersWithoutVoiceSetAndBadArgumentsAreSilent) {
  struct Case {
    const char* what;
    i16 who;
    u32 group;
  };
  // Ids -1 and 37 lie outside the fighters, and group 10 is one past the last group used. Group 10
  // is tried on fighter 0, who does have voices, so the silence there comes from the group alone.
  const Case cases[] = {{"boss 24", 24, 0},    {"fighter 30", 30, 2}, {"fighter 32", 32, 9},
                        {"no fighter", -1, 0}, {"fighter 37", 37, 0}, {"group 10", 0, 10}};
  for (const Case& c : cases) {
    rA8 = fighter(c.who);
    rA0 = c.group;
    group_sound();
    EXPECT_TRUE(take().empty()) << c.what;
  }
}

// The acting object stays fighter 5 throughout, so a word of fighter 7 can only come from the
// opponent link of the current process or from a borrowed id.
TEST_F(SoundRequests, TheOpponentsVoiceAndSounds) {
  give_sound_list(7);
  give_sound_list(5);
  u32 me = fighter(5), him = fighter(7);
  u32 p = start(1, 0);
  // The opponent is found through the process in rA13, not through rA8, so both registers must be
  // set before the calls below.
  vz::fighter(p).popp_obj = him;
  rA13 = p;
  rA8 = me;

  rA0 = 9;
  his_group_sound();
  EXPECT_EQ(take(), std::vector<std::string>{played(content::voice_code(false, 9, 7, 0))});
  EXPECT_EQ(rA8, me);
  // This value only marks the register: the form that takes the group as an argument must leave it
  // alone.
  rA0 = 0xA0;
  his_group_sound_of(9);
  EXPECT_EQ(take(), std::vector<std::string>{played(content::voice_code(false, 9, 7, 0))});
  EXPECT_EQ(rA0, 0xA0u);

  rA0 = 3;
  his_ochar_sound();
  EXPECT_EQ(take(), std::vector<std::string>{"VZPlaySound 40070003"});
  EXPECT_EQ(obj(me).ochar, 5) << "the lent fighter id goes back";

  rA0 = 4;
  // The borrowing form takes the fighter id from rA1 and needs no opponent. Its id must also be
  // handed back afterwards, or the plain call at the end would play from list 7 instead of 5.
  rA1 = 7;
  borrow_ochar_sound();
  EXPECT_EQ(take(), std::vector<std::string>{"VZPlaySound 40070004"});
  EXPECT_EQ(obj(me).ochar, 5);

  rA0 = 2;
  ochar_sound();
  EXPECT_EQ(take(), std::vector<std::string>{"VZPlaySound 40050002"});
}

// Two numbers share rA0. For the random picker the high half is the first entry and the low half
// the count, so 10 << 16 | 3 picks entries 10, 11 and 12, logged as 0A to 0C. For the hit or
// blocked forms the high half is the hit sound and the low half the blocked one, and any nonzero
// rB2 means blocked, as the case with 5 shows.
TEST_F(SoundRequests, FighterListPickers) {
  give_sound_list(5);
  give_sound_list(5, true);
  rA8 = fighter(5);
  struct Case {
    const char* what;
    void (*run)();
    u32 a0, b2;
    i16 sound_set;
    std::set<std::string> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"count 1 plays the first", rsnd_ochar_sound, 6 << 16 | 1, 0, 0, {"VZPlaySound 40050006"}},
      {"count 3", rsnd_ochar_sound, 10 << 16 | 3, 0, 0,
       {"VZPlaySound 4005000A", "VZPlaySound 4005000B", "VZPlaySound 4005000C"}},
      {"hit", hob_ochar_sound, 8 << 16 | 9, 0, 0, {"VZPlaySound 40050008"}},
      {"blocked", hob_ochar_sound, 8 << 16 | 9, 1, 0, {"VZPlaySound 40050009"}},
      {"reduced set", hob_ochar_sound, 8 << 16 | 9, 1, 1, {"VZPlaySound 40050009"}},
      {"common hit", hit_or_blocked_sound, 0x10 << 16 | 0x17, 0, 0, {played(triple_sndtab.get(0x10))}},
      {"common blocked", hit_or_blocked_sound, 0x10 << 16 | 0x17, 5, 0, {played(triple_sndtab.get(0x17))}},
      {"sound_pair: the hit", hob_ochar_sound, sound_pair(8, 9), 0, 0, {"VZPlaySound 40050008"}},
      {"sound_pair: the blocked", hob_ochar_sound, sound_pair(8, 9), 1, 0, {"VZPlaySound 40050009"}},
      {"sound_pick: three from 10", rsnd_ochar_sound, sound_pick(10, 3), 0, 0,
       {"VZPlaySound 4005000A", "VZPlaySound 4005000B", "VZPlaySound 4005000C"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    rA0 = c.a0;
    rB2 = c.b2;
    sSoundSet.set(c.sound_set);
    // Sixty runs make it very unlikely that one of three entries is never drawn: about 3 *
    // (2/3)^60.
    EXPECT_EQ(distinct(c.run, 60), c.expected) << c.what;
    EXPECT_EQ(rA0, c.a0) << c.what;
    EXPECT_EQ(rC, 1u) << c.what;
  }
  // The forms that take the numbers keep rA0.
  rB2 = 1;
  sSoundSet.set(0);
  rA0 = 0xA0;
  hob_ochar_sound_of(8, 9);
  EXPECT_EQ(take(), std::vector<std::string>{"VZPlaySound 40050009"});
  rsnd_ochar_sound_of(6, 1);
  EXPECT_EQ(take(), std::vector<std::string>{"VZPlaySound 40050006"});
  EXPECT_EQ(rA0, 0xA0u);
  // A fighter whose table entry names no list is silent.
  ochar_sound_table.set(6, 0);
  // Entry 1 does sound for a fighter with a list, so the silence here comes from the 0 in the
  // table.
  rA8 = fighter(6);
  rA0 = 1;
  ochar_sound();
  EXPECT_TRUE(take().empty());
}

// Order matters here: the whoosh must reach the host before the voice. The whoosh is one fixed
// word, while the effort is either of two codes of voice set 2.
TEST_F(SoundRequests, SweepIsABigWhooshThenEffort) {
  rA8 = fighter(2);
  sweep_sounds();
  std::vector<std::string> calls = take();
  ASSERT_EQ(calls.size(), 2u);
  // The list is found by position, so inserting or reordering lists in the content would change
  // which words this compares.
  EXPECT_EQ(calls[0], played(content::kInlineLists[14].words[0]));
  EXPECT_EQ(calls[1].substr(0, 12), "VZPlaySound ");
  std::set<std::string> effort =
      plays({content::voice_code(false, 0, 2, 0), content::voice_code(false, 0, 2, 1)});
  EXPECT_TRUE(effort.count(calls[1])) << calls[1];
}

TEST_F(SoundRequests, NothingReachesTheHostWithSoundOff) {
  give_sound_list(5);
  u32 me = fighter(5), him = fighter(7);
  u32 p = start(1, 0);
  vz::fighter(p).popp_obj = him;
  rA13 = p;
  f_nosound.set(1);
  void (*all[])() = {triple_sound,    group_sound,        his_group_sound,  ochar_sound,
                     his_ochar_sound, borrow_ochar_sound, rsnd_ochar_sound, hit_or_blocked_sound,
                     hob_ochar_sound, sweep_sounds,       rsnd_enemy_boom,  rsnd_stab,
                     rsnd_footstep,   rsnd_big_block,     rsnd_small_block, rsnd_smack,
                     rsnd_med_smack,  rsnd_big_smack,     rsnd_splish,      rsnd_body_hit,
                     rsnd_ground,     rsnd_whoosh,        rsnd_big_whoosh};
  // Read after the set-up, so only draws made by the routines in the loop can change it.
  u32 seed = rand_state.get(0);
  for (auto f : all) {
    rA8 = me;
    // One set of arguments serves every routine. 0x10 is a row that sounds in the common table,
    // rA1 names the fighter to borrow, and rA3 holds a music request for the send that follows
    // each routine.
    rA0 = 0x10;
    rA1 = 5;
    rA3 = 0x80000004;
    f();
    send_code_a3();
  }
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(rand_state.get(0), seed) << "a silent picker draws no random number";
}

TEST_F(SoundRequests, SendingKeepsEveryRegister) {
  rA0 = 1, rA1 = 2, rA2 = 3, rA3 = 0x80000004, rA4 = 5, rA8 = 9, rA13 = 0;
  // An answer of 0 makes the send create a watch process, so the registers are compared on the
  // path that does the most work.
  fake_host.play_sound_answer = 0;
  RegisterFile before = regs_save();
  send_code_a3();
  RegisterFile after = regs_save();
  for (u32 i = 0; i < 15; ++i) EXPECT_EQ(after.a[i], before.a[i]) << "rA" << i;
  EXPECT_EQ(music_watchers(), 1u);
}

// The music watch: a request the host holds back (answer 0) starts once the current track or
// stream has ended; the newest request wins.
TEST_F(SoundRequests, TheMusicWatchStartsTheNextTrackWhenTheCurrentOneStops) {
  // The word decides what the watch starts: 0x80000005 gives CD track 5, 0xC0000021 gives stream
  // 0x21, logged as 33, and a word with no high bits set is treated as a CD track.
  struct Case {
    const char* what;
    u32 word;
    bool stream;
    const char* start;
  };
  const Case cases[] = {{"CD track", 0x80000005, false, "StartDATrack 5"},
                        {"stream", 0xC0000021, true, "StartXAStream 33"},
                        {"kind 0 counts as music", 0x00000007, false, "StartDATrack 7"}};
  for (const Case& c : cases) {
    pinit();
    fake_host.play_sound_answer = 0;
    // Both sources are set to playing and only the one belonging to the case is stopped later. The
    // watch must therefore poll the right one, since the other still reports playing.
    fake_host.redbook_status = 1;  // playing
    fake_host.stream_status = 4;   // playing
    rA13 = 0;
    rA3 = c.word;
    send_code_a3();
    // Drops the request's own VZPlaySound call, so the log afterwards holds only what the watch
    // does.
    take();
    for (int frame = 0; frame < 5; ++frame) dispatch_checked();
    EXPECT_TRUE(take().empty()) << c.what << ": waits while the current one plays";
    EXPECT_EQ(music_watchers(), 1u) << c.what;
    (c.stream ? fake_host.stream_status : fake_host.redbook_status) = c.stream ? 2 : 3;
    // A single frame must be enough both to start the held request and to end the watch.
    dispatch_checked();
    EXPECT_EQ(take(), std::vector<std::string>{c.start}) << c.what;
    EXPECT_EQ(music_watchers(), 0u) << c.what;
  }
}

TEST_F(SoundRequests, ANewMusicRequestReplacesTheWaitingOne) {
  fake_host.play_sound_answer = 0;
  fake_host.redbook_status = 1;
  rA13 = 0;
  rA3 = 0x80000005;
  send_code_a3();
  // Lets the first watch run and find the track still playing, so the second request replaces one
  // already waiting.
  dispatch_checked();
  rA13 = 0;
  rA3 = 0x80000009;
  send_code_a3();
  EXPECT_EQ(music_watchers(), 1u);
  fake_host.redbook_status = 3;
  take();
  // The second frame would show a late start of track 5 as well; only track 9 may appear in the
  // log.
  dispatch_checked();
  dispatch_checked();
  EXPECT_EQ(take(), std::vector<std::string>{"StartDATrack 9"});

  // Started at once (a positive answer) or refused: no watch; a started track drops a waiting one.
  rA13 = 0;
  // The CD must report playing again, or there would be nothing for the next watch to wait for.
  fake_host.redbook_status = 1;
  rA3 = 0x80000005;
  send_code_a3();
  fake_host.play_sound_answer = 1;
  rA3 = 0x8000000A;
  send_code_a3();
  EXPECT_EQ(music_watchers(), 0u);
  fake_host.play_sound_answer = 0;
  rA3 = 0x80000005;
  send_code_a3();
  fake_host.play_sound_answer = -1;
  rA3 = 0x8000000B;
  send_code_a3();
  EXPECT_EQ(music_watchers(), 1u) << "a refused request changes nothing";
  // For an effect, 0 is not a held request, so the same answer that makes a music request wait
  // must leave the count at the one watch already there.
  fake_host.play_sound_answer = 0;
  rA3 = content::effect(0, 3);
  send_code_a3();
  EXPECT_EQ(music_watchers(), 1u) << "an effect leaves the watch alone";

  nosounds();
  EXPECT_EQ(music_watchers(), 0u);
  // The log still holds the requests sent above, so only its last call is compared.
  EXPECT_EQ(take().back(), "StopAllSounds");
}

// Without a host (or without a CD) the CD counts as stopped, so a waiting track starts at once
// instead of being polled for ever.
TEST_F(SoundRequests, WithoutACdTheWatchDoesNotWaitForEver) {
  // The base class's own answers stand in when no host overrides them. Neither may report playing,
  // since a watch waits for as long as one does.
  HostServices none;
  EXPECT_EQ(none.AIL_redbook_statusW(), kRedbookStopped);
  EXPECT_NE(none.AIL_stream_statusW(), kStreamPlaying);
}

}  // namespace
}  // namespace vz
