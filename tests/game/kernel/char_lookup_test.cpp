// Per-character lookups, computed jumps and the routines of fighters' scripts.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "content/manifest.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/frames.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/sound_req.h"
#include "tests/game/fixtures/anim_tables.h"
#include "tests/game/fixtures/art_bank.h"
#include "tests/game/fixtures/generated_bank.h"
#include "tests/support/duel_fixture.h"
#include "tests/support/table_rows.h"

namespace vz {
namespace {

using test::DuelTest;
using test::fatal_message;

class CharLookup : public DuelTest {};

// The cl_entry routines append their digit here. The tests share the log, so a test clears it
// before running anything that writes to it.
std::vector<std::string> went;

VZ_ROUTINE(cl_entry_0) {
  VZ_BEGIN(cl_entry_0);
  went.push_back("0");
  VZ_END;
}
VZ_ROUTINE(cl_entry_1) {
  VZ_BEGIN(cl_entry_1);
  went.push_back("1");
  VZ_END;
}
VZ_ROUTINE(cl_entry_3) {
  VZ_BEGIN(cl_entry_3);
  went.push_back("3");
  VZ_END;
}

// Entries 1 and 2 both lead to cl_entry_1, so no routine ever logs a 2.
const GameArray<u32, 4> cl_jumps{"cl_jumps", [](u32 a) {
                                   wr32(a, a_cl_entry_0);
                                   wr32(a + 4, a_cl_entry_1);
                                   wr32(a + 8, a_cl_entry_1);
                                   wr32(a + 12, a_cl_entry_3);
                                 }};
// Each entry is 100 plus its index, so a picked value shows which entry was read. For indexes 0, 1
// and 3 the digit logged by the jump equals the index, and one expected digit serves both tables.
// Index 2 would break that: it jumps to cl_entry_1 but holds 102.
const GameArray<u32, 4> cl_values{"cl_values", [](u32 a) {
                                    for (u32 i = 0; i < 4; ++i) wr32(a + 4 * i, 100 + i);
                                  }};
// By character: 5 has a routine, everyone else 0.
const GameArray<u32, kCharacters> cl_routines{"cl_routines",
                                              [](u32 a) { wr32(a + 4 * 5, a_cl_entry_3); }};
// Entries are 2 bytes wide, so character n sits at offset 2 * n. The -7 shows whether a lookup
// extends the sign to 32 bits.
const GameArray<i16, kCharacters> cl_words{"cl_words", [](u32 a) {
                                             wr16(a + 2 * 3, static_cast<u16>(-7));
                                             wr16(a + 2 * 5, 12);
                                           }};

// Jumps through cl_jumps with the index in rA10 and the highest valid index in rA11.
VZ_ROUTINE(cl_long_jump) {
  VZ_BEGIN(cl_long_jump);
  // long_jump takes the index in rA0 and the limit in rA1, the same pair the test gives
  // long_pick_a0.
  rA0 = rA10;
  rA1 = rA11;
  return long_jump(cl_jumps.addr());
}

TEST_F(CharLookup, LongJumpTakesEntryZeroOutOfRange) {
  struct Case {
    u32 index;
    u32 highest;
    const char* entry;
  };
  // An index above the limit falls back to entry 0. The limit decides, not the table's length:
  // index 3 with limit 2 answers entry 0 although cl_jumps has an entry 3. The -1 becomes
  // 0xFFFFFFFF, which is above the limit only in an unsigned comparison.
  const Case cases[] = {{4, 3, "0"}, {static_cast<u32>(-1), 3, "0"},
                        {3, 3, "3"}, {1, 3, "1"},
                        {0, 3, "0"}, {3, 2, "0"}};
  for (const Case& c : cases) {
    went.clear();
    as(0);
    // run_code enters the routine directly, so rA12 is set by hand to the end of the process,
    // where an empty stack starts.
    rA12 = p(0) + kProcSize;
    rA10 = c.index;
    rA11 = c.highest;
    (void)run_code(a_cl_long_jump);
    EXPECT_EQ(went, std::vector<std::string>{c.entry}) << c.index << " " << c.highest;
    rA0 = c.index;
    rA1 = c.highest;
    // Follows the same range rule as the jump, but replaces the index in rA0 with the table's
    // value.
    long_pick_a0(cl_values.addr());
    u32 want = 100 + static_cast<u32>(c.entry[0] - '0');
    EXPECT_EQ(rA0, want) << c.index << " " << c.highest;
  }
}

TEST_F(CharLookup, LookupsByTheCurrentFightersCharacter) {
  struct Case {
    i16 ch;
    u32 word;
    u32 n;
    u32 z;
  };
  // The flags follow the word just read: -7 comes back as 0xFFFFFFF9 with rN set, 12 sets neither
  // flag, and 0 sets rZ.
  const Case cases[] = {{3, static_cast<u32>(-7), 1, 0}, {5, 12, 0, 0}, {4, 0, 0, 1}};
  for (const Case& c : cases) {
    od(0).ochar = c.ch;
    as(0);
    rA0 = cl_words.addr();
    get_char_word();
    EXPECT_EQ(rA0, c.word) << c.ch;
    // The word lookup leaves the address of the entry in rA1, while get_char_long below leaves the
    // start of the table there.
    EXPECT_EQ(rA1, cl_words.addr_of(static_cast<u32>(c.ch))) << c.ch;
    EXPECT_EQ(rN, c.n) << c.ch;
    EXPECT_EQ(rZ, c.z) << c.ch;
    rA0 = cl_routines.addr();
    get_char_long();
    EXPECT_EQ(rA0, c.ch == 5 ? a_cl_entry_3.address() : 0u) << c.ch;
    EXPECT_EQ(rA1, cl_routines.addr());
    EXPECT_EQ(rZ, c.ch == 5 ? 0u : 1u) << c.ch;
    // His lookups answer his entry and leave me current.
    as(1);
    rA0 = cl_words.addr();
    get_his_char_word();
    EXPECT_EQ(rA0, c.word) << c.ch;
    EXPECT_EQ(rA8, o(1));
  }
}

VZ_ROUTINE(cl_jump_by_char) {
  VZ_BEGIN(cl_jump_by_char);
  rA0 = cl_routines.addr();
  // Nothing follows the jump: control goes to the character's entry, whose VZ_END finishes the
  // run. A 0 entry is fatal here, whereas ochar_call skips it.
  ochar_jump();
}

TEST_F(CharLookup, DispatchByCharacter) {
  went.clear();
  as(0);  // character 3: no routine
  rA0 = cl_routines.addr();
  ochar_call();
  EXPECT_TRUE(went.empty());
  as(1);  // character 5
  rA0 = cl_routines.addr();
  ochar_call();
  EXPECT_EQ(went, std::vector<std::string>{"3"});
  went.clear();
  rA12 = p(1) + kProcSize;
  (void)run_code(a_cl_jump_by_char);
  EXPECT_EQ(went, std::vector<std::string>{"3"});
  // A jump through a 0 entry is a lock-up report.
  as(0);
  EXPECT_NE(fatal_message([] { (void)run_code(a_cl_jump_by_char); }), "");
}

TEST_F(CharLookup, BossPickAndModeCalls) {
  struct Case {
    i16 ch;
    u32 ani;
  };
  for (const Case& c :
       {Case{25, 5}, Case{23, 7}, Case{24, 5}, Case{30, 5}, Case{32, 5}, Case{31, 7}}) {
    od(0).ochar = c.ch;
    as(0);
    // Two 16-bit animation numbers share rA9. The high half, 5, is for the characters boss()
    // lists, and the low half, 7, is for the others tried here. The chosen half replaces the whole
    // register.
    rA9 = 0x00050007;
    rA0 = 1, rA3 = 3;
    boss_pick_ani();
    EXPECT_EQ(rA9, c.ani) << c.ch;
    EXPECT_EQ(rA0 + rA3, 4u);
  }
  went.clear();
  // Mode 2 must not make the call and mode 1 must, so the log ends up with a single entry.
  mode_of_play.set(2);
  mode_1_calla(a_cl_entry_1);
  mode_of_play.set(1);
  mode_1_calla(a_cl_entry_1);
  EXPECT_EQ(went, std::vector<std::string>{"1"});
}

// The request words the host was asked to play; the log is cleared.
std::vector<std::string> played(test::FakeHost& host) {
  std::vector<std::string> out;
  // rfind with position 0 can match only at the start of the string, so this is a prefix test.
  for (const std::string& c : host.calls)
    if (c.rfind("VZPlaySound ", 0) == 0) out.push_back(c);
  // Drops calls of other kinds too, so the next check sees only what happened after this one.
  host.calls.clear();
  return out;
}
std::string word(u32 w) {
  char buf[32];
  // The text has to equal the host's log entry exactly, with eight upper-case hex digits padded
  // with zeros. It takes 20 characters and a terminator, which fits the buffer.
  std::snprintf(buf, sizeof buf, "VZPlaySound %08X", w);
  return buf;
}

TEST_F(CharLookup, AnnouncerNames) {
  struct Case {
    u32 id;
    u32 sound;
  };
  // Ids 0 and 22 fit sound 40 + id, and ids 23 and 32 fit 173 + id (173 + 23 = 196). Ids 33 to 36
  // follow neither run and are listed one by one.
  const Case cases[] = {{0, 40},  {22, 62}, {23, 196}, {32, 205},
                        {33, 49}, {34, 42}, {35, 201}, {36, 40}};
  // Discards whatever was logged before the first name.
  played(fake_host);
  for (const Case& c : cases) {
    rA0 = c.id;
    play_name();
    ASSERT_NE(triple_sndtab.get(c.sound), 0u) << c.id << ": a name is never silent";
    EXPECT_EQ(played(fake_host), std::vector<std::string>{word(triple_sndtab.get(c.sound))})
        << c.id;
  }
  // One past the highest id in the cases: nothing is requested.
  rA0 = 37;
  play_name();
  EXPECT_TRUE(played(fake_host).empty());
}

TEST_F(CharLookup, ScriptRoutines) {
  // The fighter's own sound list: entry n plays 0x40000100 + n.
  u32 list = mem.reserve("fighter sounds", 8 * 4, 4);
  for (u32 n = 0; n < 8; ++n) wr32(list + n * 4, 0x40000100 + n);
  // The routines find the list through the fighter's character, so it is hung on the entry for
  // player 1's own ochar. The first routine called below plays entry 4, the second entry 1.
  ochar_sound_table.set(static_cast<u32>(od(0).ochar), list);
  played(fake_host);
  as(0);
  call(a_zorrin_getup_sound);
  call(a_tyvask_vic_sound);
  EXPECT_EQ(played(fake_host), (std::vector<std::string>{word(0x40000104), word(0x40000101)}));

  // Slave palettes.
  u32 slave = obj_take();
  fd(0).pslave = slave;
  // The first call copies this 33 from the fighter to his slave. The value must then survive the
  // axe call made while pweapon is still 0.
  od(0).opal = 33;
  call(a_topboot_correct_pal);
  EXPECT_EQ(obj(slave).opal, 33);
  call(a_ind_rog_axe_pal);  // no weapon: nothing
  EXPECT_EQ(obj(slave).opal, 33);
  fd(0).pweapon = 1;
  call(a_ind_rog_axe_pal);
  EXPECT_EQ(obj(slave).opal, 10);
  call(a_ind_rog_zap_pal);
  EXPECT_EQ(obj(slave).opal, 8);
  // This variant writes to the fighter himself, where the two calls before it wrote to the slave.
  call(a_ind_rog_zap_pal2);
  EXPECT_EQ(od(0).opal, 8);

  // The dragon moves its slave, mirrored when it faces left.
  set_obj_x(obj(slave), 100);
  set_obj_y(obj(slave), 100);
  call(a_air_dragon);
  // From (100, 100) the slave moves 40 to the right and 40 up, as y grows downwards.
  EXPECT_EQ(obj_x(obj(slave)), 140);
  EXPECT_EQ(obj_y(obj(slave)), 60);
  obj(slave).oflags = kFlipX;
  call(a_lower_dragon);
  // With the flip flag set on the slave, x drops by 29, from 140 to 111, while y still gains 48,
  // from 60 to 108. Only x is mirrored.
  EXPECT_EQ(obj_x(obj(slave)), 111);
  EXPECT_EQ(obj_y(obj(slave)), 108);
  // The routines work on the slave but must leave the fighter's object in rA8.
  EXPECT_EQ(rA8, o(0));
}

TEST_F(CharLookup, QuillaTakesTheZapFramesPaletteUnlessOnTheSecondSet) {
  test::ArtBank bank(false, 2);
  // The frame 0x82000928 names slot 2 of the second base table at offset 0x928.
  wr16(bank.base() + 0x928 + 10, 17);
  struct Case {
    u32 flags2;
    i16 pal;
  };
  for (const Case& c : {Case{0, 17}, Case{kPal2, 0}}) {
    od(0).oflags2 = c.flags2;
    // 99 is neither of the expected results, so both cases prove that the palette is written, the
    // 0 included.
    od(0).opal = 99;
    as(0);
    call(a_quilla_zap_pal);
    EXPECT_EQ(od(0).opal, c.pal) << c.flags2;
  }
}

TEST_F(CharLookup, DrelmoRestartsHisLegStanceEverySecondCall) {
  // Only his leg stance (37) answers the marker.
  test::TestAnitab().set(37, 0x55555).use_for_all();
  as(0);
  rA9 = 0x1000;
  // The word 70 bytes into his process tells the calls apart. The first call leaves it at 1 and
  // does not touch rA9; the second loads the stance script into rA9 and puts the word back to 0.
  call(a_drelmo_leg_stance);
  EXPECT_EQ(rA9, 0x1000u);
  EXPECT_EQ(rd16(p(0) + 70), 1);
  call(a_drelmo_leg_stance);
  EXPECT_EQ(rA9, 0x55555u);
  EXPECT_EQ(rd16(p(0) + 70), 0);
}

// ---- the per-character data tables, on the generated art ----

namespace mf = data::manifest;

// These four have 0 in the body and broken-back tables below, but they do have a stance and a
// morph script.
bool boss(u32 ch) { return ch == 24 || ch == 25 || ch == 30 || ch == 32; }

// The generated bank of every fighter, installed under its slot.
void load_every_bank() {
  // Slots count from 1, so the loop includes the last number. The banks must be in together,
  // because a morph script takes his own frame from one bank and the target's frames from another.
  for (int bank = 1; bank <= data::kArtSlotCount; ++bank) test::load_generated_bank(bank);
}

// The group whose size a frame reference's header must have, from the reference's group bits.
const mf::FrameGroup& group_of(u32 ref) { return mf::kFighterArt.groups.at((ref >> 16) & 0xFF); }

// Checks that `ref` names a header of the generated bank `bank` of its group's size (a cut-up
// piece, `band`, only as tall as its own rows), whose image lies in that bank.
void expect_real_frame(u32 ref, int bank, const std::string& what, bool band = false) {
  EXPECT_EQ(frame_slot(ref), static_cast<u32>(bank)) << what;
  const u32 hdr = frame_header_addr(ref);
  // This must hold before the header is copied below. A failed ASSERT returns from this helper
  // only, so the calling test goes on to its next frame.
  ASSERT_TRUE(is_header(hdr)) << what;
  const FrameHeader h = [&] {
    FrameHeader f{};
    std::memcpy(&f, mem.at(hdr, sizeof f), sizeof f);
    return f;
  }();
  // A frame may be narrower than its group (the lying body beside the long tongue's pictures).
  EXPECT_GT(h.width, 0) << what;
  EXPECT_LE(h.width, group_of(ref).width) << what;
  if (band) {
    EXPECT_GT(h.height, 0) << what;
    // Strictly less, as a piece as tall as its group would be an uncut body.
    EXPECT_LT(h.height, group_of(ref).height) << what;
  } else {
    EXPECT_EQ(h.height, group_of(ref).height) << what;
  }
  // The image address carries the bank number in bits 24 to 28.
  EXPECT_EQ((h.image >> 24) & 31, static_cast<u32>(bank)) << what;
}

TEST_F(CharLookup, BodyTablesPointAtScriptsOfTheirFrameCountsOnTheFightersOwnArt) {
  std::size_t sampled = 0;
  load_every_bank();
  struct Case {
    const char* name;
    const GameArray<u32, kCharacters>* table;
    u32 (*frames)(u32 ch);  // 0: the entry is 0
  };
  const Case cases[] = {
      {"cut-ups", &ochar_cutups, [](u32 ch) { return boss(ch) ? 0u : 4u; }},
      {"half bodies", &ochar_half_bodies, [](u32 ch) { return boss(ch) ? 0u : 2u; }},
      {"ripped", &ochar_ripped_anis, [](u32 ch) { return boss(ch) ? 0u : 1u; }},
      {"stretched", &ochar_stretch_animations,
       [](u32 ch) {
         return boss(ch) ? 0u : (ch == 7 || ch == 8 || ch == 14 || ch == 31) ? 4u : 3u;
       }},
      {"sucked in", &ochar_sucked_animations,
       [](u32 ch) { return boss(ch)  ? 0u
                           : ch == 6 ? 4u
                                     : 5u; }},
      {"floating", &ochar_floaters, [](u32 ch) { return boss(ch) ? 0u : 5u; }},
      {"stance", &ochar_fake_stances, [](u32) { return 1u; }},
  };
  for (const Case& c : cases) {
    for (u32 ch = 0; ch < kCharacters; ++ch) {
      // The counter also goes up for skipped rows, so row numbers run on across the tables and
      // each pair of table and character keeps its own.
      if (!test::table_row_runs(sampled++)) continue;
      const std::string what = std::string(c.name) + " of " + std::to_string(ch);
      const u32 script = c.table->get(ch), want = c.frames(ch);
      if (want == 0) {
        EXPECT_EQ(script, 0u) << what;
        continue;
      }
      ASSERT_NE(script, 0u) << what;
      u32 n = 0;
      // A script is a run of frame references closed by a 0. The limit of 10 stops the walk in a
      // script without an end; n would then be 10, and as no case wants more than 5, the count
      // check below reports it.
      for (u32 at = script; rd32(at) != 0 && n < 10; at += 4, ++n) {
        ASSERT_GT(rd32(at), kAniLastCommand) << what << ": only frames";
        expect_real_frame(rd32(at), id_table.get(ch), what + " frame " + std::to_string(n),
                          c.table == &ochar_cutups);
      }
      EXPECT_EQ(n, want) << what;
    }
  }
  // The stance is the first pose, the one the stand-in fighters stand in.
  EXPECT_EQ(rd32(ochar_fake_stances.get(20)), mf::decoded_frame_ref(id_table.get(20), 0, 0));
  // Every piece of a body is a picture of its own.
  EXPECT_NE(rd32(ochar_cutups.get(3)), rd32(ochar_cutups.get(3) + 4));
}

TEST_F(CharLookup, BrokenBacksAreLyingFramesExceptForTheBosses) {
  std::size_t sampled = 0;
  load_every_bank();
  for (u32 ch = 0; ch < kCharacters; ++ch) {
    if (!test::table_row_runs(sampled++)) continue;
    // The table holds the frame reference itself, not the address of a script, so there is nothing
    // to walk.
    const u32 ref = ochar_broken_bax_by_morv.get(ch);
    if (boss(ch)) {
      EXPECT_EQ(ref, 0u) << ch;
      continue;
    }
    expect_real_frame(ref, id_table.get(ch), "broken back of " + std::to_string(ch));
    EXPECT_GT(group_of(ref).width, group_of(ref).height) << ch;  // lying down
  }
}

TEST_F(CharLookup, MorphScriptsCallTheLoaderBetweenHisFrameAndTheTargetsPalettedFrames) {
  std::size_t sampled = 0;
  load_every_bank();
  // Palette-swap characters share a script.
  const std::pair<u32, u32> shared[] = {{8, 7},   {14, 7},  {12, 11}, {16, 15}, {17, 15},
                                        {19, 18}, {23, 18}, {26, 18}, {27, 18}};
  for (auto [ch, owner] : shared)
    EXPECT_EQ(morph_animations.get(ch), morph_animations.get(owner)) << ch;
  for (u32 ch = 0; ch < kCharacters; ++ch) {
    if (!test::table_row_runs(sampled++)) continue;
    const std::string what = "morph into " + std::to_string(ch);
    // A script holds his own frame at offset 0, kAniCall at 4, the loader's address at 8, the
    // target's frames from 12 on and a closing 0. With three frames that 0 is at offset 24, with a
    // boss's five at 32.
    const u32 s = morph_animations.get(ch);
    ASSERT_NE(s, 0u) << what;
    expect_real_frame(rd32(s), id_table.get(kCharShapeShifter), what + ": his own frame");
    EXPECT_EQ(rd32(s + 4), static_cast<u32>(kAniCall)) << what;
    EXPECT_EQ(rd32(s + 8), a_morph_loader.address()) << what;
    const u32 targets = boss(ch) ? 5 : 3;
    for (u32 i = 0; i < targets; ++i) {
      const u32 ref = rd32(s + 12 + 4 * i);
      ASSERT_GT(ref, kAniLastCommand) << what << " frame " << i;
      // The bank passed in is the reference's own, so this call checks the header, size and image
      // but not the choice of bank, which is tested next. There, character 12 is held to the bank
      // of 11, whose script he shares.
      expect_real_frame(ref, frame_slot(ref), what + " frame " + std::to_string(i));
      // The target's own bank (shared with his palette swaps), with the palette after the header.
      EXPECT_EQ(frame_slot(ref), static_cast<u32>(id_table.get(ch == 12 ? 11 : ch))) << what;
      EXPECT_EQ(rd16(frame_header_addr(ref) + kHeaderPaletteOffset), 0) << what;
    }
    EXPECT_EQ(rd32(s + 12 + 4 * targets), 0u) << what << ": ends after its target frames";
  }
}

TEST_F(CharLookup, StanceLookupAnswersTheFightersEntry) {
  for (i16 ch : {0, 12, 24, 36}) {
    od(0).ochar = ch;
    as(0);
    // A marker value: the lookup answers in rA0 and must leave rA1 alone.
    rA1 = 0x1234;
    get_ochar_stance1();
    EXPECT_EQ(rA0, ochar_fake_stances.get(static_cast<u32>(ch))) << ch;
    EXPECT_NE(rA0, 0u) << ch;
    EXPECT_EQ(rA1, 0x1234u) << ch;
  }
}

}  // namespace
}  // namespace vz
