// Per-character lookups, computed jumps and the one-line routines of fighters' scripts.
#include "game/kernel/char_lookup.h"

#include "game/kernel/sound_req.h"

#include "content/body_content.h"
#include "content/kernel_content.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc_data.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// The id indexes tables directly, so rA8 must be an object whose ochar is a valid character id;
// this helper does not check it.
u32 my_char() { return static_cast<u32>(obj(rA8).ochar); }

// The entry an index picks: entry 0 when it is above the highest valid one (unsigned).
u32 pick(u32 index, u32 highest) { return index > highest ? 0 : index; }

// The sound entry is a pointer that may be null, in which case nothing is called. rA0 carries the
// sound's number, so it is saved around the call and the script finds its own rA0 unchanged.
void sound_link(void (*link)(), u32 value) {
  if (!link) return;
  KeepRegs keep{rA0};
  rA0 = value;
  link();
}

// The result is 0 when the fighter has no second object, so code that writes through it tests it
// first.
u32 my_slave() { return pdata<FighterData>(rA13).pslave; }

}  // namespace

// The announcer's name calls: 40 + id up to 22, 196 on from 23, then four fighters' own picks.
const GameArray<i16, kCharacters> play_name_sounds{
    "play_name_sounds", [](u32 a) {
      for (u32 id = 0; id < kCharacters; ++id)
        wr16(a + 2 * id, static_cast<u16>(content::name_row(id)));
    }};
// The per-character scripts, one block of words for each table and character (the content's
// frames; a morph also calls its loader between its own frame and the target's).
namespace {

namespace bodies = content::bodies;
using bodies::Table;
constexpr u32 kScriptBytes = 4 * bodies::kScriptWords;

// Blocks are ordered by table, then by character: with 37 characters, table 1 and character 2 give
// block 39. Both this and the fill of ochar_scripts must use the same order.
u32 script_slot(u32 scripts, Table t, u32 ch) {
  return scripts + kScriptBytes * (static_cast<u32>(t) * kCharacters + ch);
}

// A morph block is the own frame, the call command and the loader's address, then the target's
// frames and a closing 0. Two target frames thus take 3 + 2 + 1 = 6 words, which must fit in
// kScriptWords or the next character's block is overwritten.
void write_script(u32 at, Table t, int ch) {
  if (t == Table::morph) {
    wr32(at, bodies::own_morph_frame());
    wr32(at + 4, kAniCall);
    wr32(at + 8, a_morph_loader.address());
    at += 12;
  }
  for (int i = 0; i < bodies::frames(t, ch); ++i, at += 4) wr32(at, bodies::frame(t, ch, i));
  wr32(at, 0);
}

}  // namespace

// Characters without frames in a table leave their block unwritten. ochar_script tests the same
// frame count and gives 0 for them, so no pointer leads to such a block.
const GameArray<u32, bodies::kTables * kCharacters * bodies::kScriptWords> ochar_scripts{
    "ochar_scripts", [](u32 a) {
      for (int t = 0; t < bodies::kTables; ++t)
        for (int ch = 0; ch < static_cast<int>(kCharacters); ++ch)
          if (bodies::frames(Table(t), ch))
            write_script(script_slot(a, Table(t), static_cast<u32>(ch)), Table(t), ch);
    }};

// Only an address is computed, so the result does not depend on the block's contents. For a morph
// the pointer goes to the block of the character morph_owner names, while the test for frames uses
// ch itself.
u32 ochar_script(Table t, u32 ch) {
  if (ch >= kCharacters || !bodies::frames(t, static_cast<int>(ch))) return 0;
  const u32 owner =
      t == Table::morph ? static_cast<u32>(bodies::morph_owner(static_cast<int>(ch))) : ch;
  return script_slot(ochar_scripts.addr(), t, owner);
}

namespace {
// The returned function captures the table by value because it runs later, when the array is
// filled, after this call has ended.
GameSym::Init script_table(Table t) {
  return [t](u32 a) {
    for (u32 ch = 0; ch < kCharacters; ++ch) wr32(a + 4 * ch, ochar_script(t, ch));
  };
}
}  // namespace

// Unlike the tables below, the entries are frame references taken straight from the content, not
// pointers into ochar_scripts.
const GameArray<u32, kCharacters> ochar_broken_bax_by_morv{
    "ochar_broken_bax_by_morv", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, bodies::broken_back(static_cast<int>(ch)));
    }};
const GameArray<u32, kCharacters> ochar_fake_stances{"ochar_fake_stances",
                                                     script_table(Table::stance)};
const GameArray<u32, kCharacters> morph_animations{"morph_animations", script_table(Table::morph)};
const GameArray<u32, kCharacters> ochar_cutups{"ochar_cutups", script_table(Table::cutups)};
const GameArray<u32, kCharacters> ochar_half_bodies{"ochar_half_bodies",
                                                    script_table(Table::half_bodies)};
const GameArray<u32, kCharacters> ochar_ripped_anis{"ochar_ripped_anis",
                                                    script_table(Table::ripped)};
const GameArray<u32, kCharacters> ochar_stretch_animations{"ochar_stretch_animations",
                                                           script_table(Table::stretch)};
const GameArray<u32, kCharacters> ochar_sucked_animations{"ochar_sucked_animations",
                                                          script_table(Table::sucked)};
const GameArray<u32, kCharacters> ochar_floaters{"ochar_floaters", script_table(Table::floaters)};

// The table moves to rA1 before rA0 is overwritten, and rZ lets the caller branch on a character
// that has no entry.
void get_char_long() {
  rA1 = rA0;
  rA0 = rd32(rA1 + 4 * my_char());
  rZ = rA0 == 0;
}

// Entries are two bytes: character 5 reads at table + 10, and a stored 0xFFFF comes back as -1
// with rN set.
void get_char_word() {
  rA1 = rA0 + 2 * my_char();
  rA0 = sext16(rd16(rA1));
  rN = static_cast<i32>(rA0) < 0;
  rZ = rA0 == 0;
}

void ochar_call() {
  u32 routine = rd32(rA0 + 4 * my_char());
  if (routine) call(routine);
}

// There is no test for an empty entry as in ochar_call, so the table must hold a routine for the
// character.
void ochar_jump() { jump(rd32(rA0 + 4 * my_char())); }

// With rA9 = 0x00250012 a boss gets 0x25 and anyone else 0x12.
void boss_pick_ani() { rA9 = is_boss_char(obj(rA8).ochar) ? rA9 >> 16 : rA9 & 0xFFFF; }

// rA1 is the highest valid index, not the count. With rA1 = 5, an rA0 of 7 takes entry 0, and so
// does -1, which is huge when read as unsigned.
Flow long_jump(u32 table) { return Flow::to(rd32(table + 4 * pick(rA0, rA1)), "long_jump"); }

void long_pick_a0(u32 table) { rA0 = rd32(table + 4 * pick(rA0, rA1)); }

void mode_1_calla(u32 routine) {
  if (mode_of_play.get() == 1) call(routine);
}

// get_char_long overwrites rA1 and rZ, so both are restored here and only rA0 changes for the
// caller.
void get_ochar_stance1() {
  KeepRegs keep{rA1, rZ};
  get_char_long(ochar_fake_stances.addr());
}

// The range test comes before the table is read, since an id past the end would fetch a word
// outside it.
void play_name() {
  u32 id = rA0;
  if (id >= kCharacters) return;  // no name to call
  sound_link(&triple_sound, sext16(static_cast<u16>(play_name_sounds.get(id))));
}

// ---- routines of fighters' scripts ----

VZ_ROUTINE(zorrin_getup_sound) {
  VZ_BEGIN(zorrin_getup_sound);
  sound_link(&ochar_sound, 4);
  VZ_END;
}

VZ_ROUTINE(tyvask_vic_sound) {
  VZ_BEGIN(tyvask_vic_sound);
  sound_link(&ochar_sound, 1);
  VZ_END;
}

VZ_ROUTINE(topboot_correct_pal) {
  VZ_BEGIN(topboot_correct_pal);
  if (u32 s = my_slave()) obj(s).opal = obj(rA8).opal;
  VZ_END;
}

namespace {
// Nothing changes unless the fighter holds a weapon process and the target object exists; the
// first test keeps a script from recolouring after the weapon is gone.
void weapon_pal(u32 target, i16 pal) {
  if (pdata<FighterData>(rA13).pweapon && target) obj(target).opal = pal;
}
}  // namespace

VZ_ROUTINE(ind_rog_axe_pal) {
  VZ_BEGIN(ind_rog_axe_pal);
  weapon_pal(my_slave(), 10);
  VZ_END;
}

VZ_ROUTINE(ind_rog_zap_pal) {
  VZ_BEGIN(ind_rog_zap_pal);
  weapon_pal(my_slave(), 8);
  VZ_END;
}

// Recolours the current object itself, where ind_rog_zap_pal recolours its second object, under
// the same weapon test.
VZ_ROUTINE(ind_rog_zap_pal2) {
  VZ_BEGIN(ind_rog_zap_pal2);
  weapon_pal(rA8, 8);
  VZ_END;
}

VZ_ROUTINE(quilla_zap_pal) {
  VZ_BEGIN(quilla_zap_pal);
  {
    // rA0 is the argument of a_player_swpal, so the script's value is set aside here and put back
    // after the call.
    u32 s0 = rA0;
    if (obj(rA8).oflags2 & kPal2) {
      rA0 = 0;
    } else {
      // The palette comes from the zap frame's header. If the address is not a header, 0 is passed
      // instead, the same value an object with kPal2 gets.
      u32 hdr = frame_header_addr(kQuillaZapFrame);
      rA0 = is_header(hdr) ? sext16(static_cast<u16>(frame_palette_on_a8(hdr))) : 0;
    }
    call(a_player_swpal);
    rA0 = s0;
  }
  VZ_END;
}

VZ_ROUTINE(drelmo_leg_stance) {
  VZ_BEGIN(drelmo_leg_stance);
  {
    // The word at offset 70 of the process data counts calls. From 0, the first call stores 1; the
    // second reaches 2, selects animation 37 and stores 0, so the selection happens on every
    // second call.
    u32 cell = rA13 + 70;
    u16 n = static_cast<u16>(rd16(cell) + 1);
    if (n == 2) {
      n = 0;
      get_char_ani(37);
    }
    wr16(cell, n);
  }
  VZ_END;
}

namespace {
// multi_move works on rA8, so the second object takes its place for the call, and KeepRegs gives
// the script its own object back. Negative distances pass as two's complement: -40 becomes
// 0xFFFFFFD8.
void move_slave(i32 dx, i32 dy) {
  KeepRegs keep{rA0, rA1, rA8};
  rA8 = my_slave();
  multi_move(static_cast<u32>(dx), static_cast<u32>(dy));
}
}  // namespace

VZ_ROUTINE(air_dragon) {
  VZ_BEGIN(air_dragon);
  move_slave(40, -40);
  VZ_END;
}

VZ_ROUTINE(lower_dragon) {
  VZ_BEGIN(lower_dragon);
  move_slave(29, 48);
  VZ_END;
}

}  // namespace vz
