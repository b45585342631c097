/*
 * Turns a sound number in rA0 into a request word and hands it to the host. Voice and fighter
 * sounds go from the fighter's id through a pointer table to a list and then to a word, with
 * sSoundSet choosing between the normal and the reduced tables; common and rsnd_ sounds have one
 * table each. A word of 0 found in a table is silence. The lookups end in send_code_a3, which
 * tests f_nosound and starts music_watch when music has to wait. Routines that pick at random test
 * f_nosound earlier, so a muted game draws no random number.
 */
#include "game/kernel/sound_req.h"

#include <string_view>

#include "content/kernel_content.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// Group list layout: i16 codes per voice set, then one block of that many words per voice set.
constexpr u32 group_list_bytes(u32 group) {
  // A group with 3 codes takes 2 + 9 * 3 * 4 = 110 bytes. The writer and point_at_lists both step
  // by this size, so the pointers stay on the list starts.
  return 2 + kVoiceSets * content::kGroupCodes[group] * 4;
}
constexpr u32 all_group_lists_bytes() {
  u32 n = 0;
  for (u32 g = 0; g < kSoundGroups; ++g) n += group_list_bytes(g);
  return n;
}

void write_group_lists(u32 at, bool reduced) {
  for (u32 g = 0; g < kSoundGroups; ++g) {
    wr16(at, content::kGroupCodes[g]);
    for (u32 v = 0; v < kVoiceSets; ++v)
      for (u32 k = 0; k < content::kGroupCodes[g]; ++k)
        wr32(at + 2 + (v * content::kGroupCodes[g] + k) * 4, content::voice_code(reduced, g, v, k));
    at += group_list_bytes(g);
  }
}

const GameArray<u8, all_group_lists_bytes()> group_lists{
    "group_lists", [](u32 at) { write_group_lists(at, false); }};
const GameArray<u8, all_group_lists_bytes()> group_lists_reduced{
    "group_lists_reduced", [](u32 at) { write_group_lists(at, true); }};

// `lists` must be the start of a block laid out by write_group_lists, as the list addresses are
// worked out from the sizes alone.
void point_at_lists(u32 table, u32 lists) {
  for (u32 g = 0; g < kSoundGroups; ++g) {
    wr32(table + g * 4, lists);
    lists += group_list_bytes(g);
  }
}

// The inline lists of the rsnd_ routines, one after another: u32 count, then the words.
constexpr u32 inline_lists_bytes() {
  u32 n = 0;
  for (const content::InlineList& l : content::kInlineLists) n += 4 + l.count * 4;
  return n;
}
const GameArray<u8, inline_lists_bytes()> rsnd_lists{
    "rsnd_lists", [](u32 at) {
      for (const content::InlineList& l : content::kInlineLists) {
        wr32(at, l.count);
        for (u32 i = 0; i < l.count; ++i) wr32(at + 4 + i * 4, l.words[i]);
        at += 4 + l.count * 4;
      }
    }};

// Walks the lists with the same step as the rsnd_lists writer: if the first list holds 3 words,
// the second starts at offset 4 + 3 * 4 = 16. An unknown name gives 0xFFFFFFFF, which VZ_RSND
// turns into a build error.
constexpr u32 inline_list_offset(std::string_view routine) {
  u32 off = 0;
  for (const content::InlineList& l : content::kInlineLists) {
    if (l.routine == routine) return off;
    off += 4 + l.count * 4;
  }
  return 0xFFFFFFFF;
}

// Sends the word when it is not 0 (f_nosound is tested by send_code_a3).
void send_word(u32 word) {
  if (!word) return;
  KeepRegs keep{rA3};
  rA3 = word;
  send_code_a3();
}

// randu(n) - 1, keeping rA0.
u32 pick(u32 n) { return randu_of(n) - 1; }

// The common picker of the rsnd_ routines: the list stands at `list` (count, then the words).
void rsnd_pick(u32 list) {
  u32 n = rd32(list);
  if (n && !f_nosound.get()) send_word(rd32(list + 4 + pick(n) * 4));
  // Set even when the list is empty or sound is off, so rC does not tell whether anything played.
  rC = 1;
}

// The object's fighter id as a table index, or -1 when it names no fighter.
i32 character_of(u32 o) {
  i32 c = obj(o).ochar;
  return c >= 0 && c < static_cast<i32>(kCharacters) ? c : -1;
}

u32 opponent_object() {
  u32 p = current_process();
  return p ? anim_fields(p).popp_obj : 0;
}

// ochar_sound with fighter `who` lent to the current object for the call.
void ochar_sound_as(i16 who) {
  // Ochar_sound takes the fighter from the object in rA8, so the id is swapped there for the call
  // and put back straight after, before any other process can see it.
  if (!rA8) return;
  DispObj& o = obj(rA8);
  i16 own = o.ochar;
  o.ochar = who;
  ochar_sound();
  obj(rA8).ochar = own;
}

}  // namespace

const GameVar<i16> f_nosound{"f_nosound"};

const GameArray<u32, kTripleSndtabSize> triple_sndtab{"triple_sndtab", [](u32 at) {
                                                        constexpr auto rows =
                                                            content::triple_sndtab_rows();
                                                        for (u32 i = 0; i < kTripleSndtabSize; ++i)
                                                          wr32(at + i * 4, rows[i]);
                                                      }};
static_assert(content::kTripleSndtabSize == kTripleSndtabSize);
// These tables are sized by this module's counts but filled from the content's, so the two must
// agree.
static_assert(content::kVoiceSets == kVoiceSets && content::kGroups == kSoundGroups);

const GameArray<i16, kCharacters> voice_sets{"voice_sets", [](u32 at) {
                                               for (u32 i = 0; i < kCharacters; ++i)
                                                 wr16(at + i * 2,
                                                      static_cast<u16>(content::kVoiceSetOf[i]));
                                             }};
const GameArray<u32, kSoundGroups> group_table{
    "group_table", [](u32 at) { point_at_lists(at, group_lists.addr()); }};
const GameArray<u32, kSoundGroups> group_table_reduced{
    "group_table_reduced", [](u32 at) { point_at_lists(at, group_lists_reduced.addr()); }};
namespace {
constexpr u32 kFighterListWords = kCharacters * content::kFighterSounds;
static_assert(content::kFighterCount == kCharacters);
// Each fighter has the same number of words, so a list starts at id * kFighterSounds words;
// point_at_fighter_lists relies on the same stride.
void write_fighter_lists(u32 at, bool reduced) {
  for (u32 id = 0; id < kCharacters; ++id)
    for (u32 n = 0; n < content::kFighterSounds; ++n)
      wr32(at + (id * content::kFighterSounds + n) * 4, content::fighter_sound(id, n, reduced));
}
void point_at_fighter_lists(u32 table, u32 lists) {
  for (u32 id = 0; id < kCharacters; ++id)
    wr32(table + id * 4, lists + id * content::kFighterSounds * 4);
}
const GameArray<u32, kFighterListWords> fighter_lists{
    "fighter_sound_lists", [](u32 at) { write_fighter_lists(at, false); }};
const GameArray<u32, kFighterListWords> fighter_lists_reduced{
    "fighter_sound_lists_reduced", [](u32 at) { write_fighter_lists(at, true); }};
}  // namespace

const GameArray<u32, kCharacters> ochar_sound_table{
    "ochar_sound_table", [](u32 at) { point_at_fighter_lists(at, fighter_lists.addr()); }};
const GameArray<u32, kCharacters> ochar_sound_table_reduced{
    "ochar_sound_table_reduced",
    [](u32 at) { point_at_fighter_lists(at, fighter_lists_reduced.addr()); }};

void send_code_a3() {
  if (f_nosound.get()) return;
  RegisterFile saved = regs_save();
  u32 word = rA3;
  rA2 = word;
  i32 answer = host().VZPlaySound();
  // A negative answer leaves an earlier waiting request alone. Any other answer to a music request
  // drops it, and 0 also starts a new watch for this word. Effects never touch the watch.
  if (answer >= 0 && sound_kind(word) != kKindEffect) {
    // The newest music request wins: any earlier one still waiting is dropped.
    dallprc(kMusicWatchId);
    if (answer == 0) {
      // Outside any process rA13 is pointed at the head of the active list before new_process, as
      // unstack_switches does too.
      if (!current_process()) rA13 = active.addr();
      // Music_watch finds its request in rA8.
      rA8 = word;
      new_process(kMusicWatchId, a_music_watch);
    }
  }
  // Undoes the changes made to rA2, rA8 and rA13 above, so callers may send a sound in the middle
  // of their work.
  regs_load(saved);
}

VZ_ROUTINE(music_watch) {
  VZ_BEGIN(music_watch);
  for (;;) {
    // The wait follows the kind of the held-back request itself: a stream waits while a stream
    // plays, a track until the disc reports stopped. The test comes before the sleep, so music can
    // start on the watch's first run.
    if (sound_kind(rA8) == kKindStream) {
      if (host().AIL_stream_statusW() != kStreamPlaying) break;
    } else if (host().AIL_redbook_statusW() == kRedbookStopped) {
      break;
    }
    VZ_SLEEP(1);
  }
  // The low 12 bits are the number to start: track_request(5) is 0x80000005, kind 2, and starts
  // track 5.
  if (sound_kind(rA8) == kKindStream)
    host().StartXAStream(rA8 & 0xFFF);
  else
    host().StartDATrack(rA8 & 0xFFF);
  VZ_SUCIDE;
}

void send_request(u32 word) {
  rA3 = word;
  send_code_a3();
}

void triple_sound() {
  // A row past the end is silent, yet rC is still set.
  if (rA0 < kTripleSndtabSize) send_word(triple_sndtab.get(rA0));
  rC = 1;
}

void group_sound() {
  if (!rA8) return;
  group_sound_char(character_of(rA8));
}

void group_sound_char(i32 who) {
  if (f_nosound.get() || rA0 >= kSoundGroups) return;
  // Callers may pass the -1 of character_of, which ends here in silence.
  if (who < 0 || who >= static_cast<i32>(kCharacters)) return;
  i16 set = voice_sets.get(static_cast<u32>(who));
  if (set < 0 || set >= static_cast<i16>(kVoiceSets)) return;
  u32 list = (sSoundSet.get() == 0 ? group_table : group_table_reduced).get(rA0);
  if (!list) return;
  u32 n = rd16(list);
  if (!n) return;
  // With 3 codes a set, voice set 2 and a pick of 1, the word is number 2 * 3 + 1 = 7, at byte 2 +
  // 28 = 30 of the list.
  send_word(rd32(list + 2 + (static_cast<u32>(set) * n + pick(n)) * 4));
}

void his_group_sound() {
  KeepRegs keep{rA8};
  // With no process or no opponent this is 0, and group_sound then plays nothing.
  rA8 = opponent_object();
  group_sound();
}

void ochar_sound() {
  // Set first so that the silent exits below report it too.
  rC = 1;
  if (!rA8) return;
  i32 who = character_of(rA8);
  if (who < 0) return;
  u32 list = (sSoundSet.get() == 0 ? ochar_sound_table : ochar_sound_table_reduced)
                 .get(static_cast<u32>(who));
  // rA0 must be below content::kFighterSounds, the length of one fighter's list; a larger number
  // would read into the next list.
  if (list) send_word(rd32(list + rA0 * 4));
}

void his_ochar_sound() {
  u32 opp = opponent_object();
  // Needs an object in rA8 as well as an opponent, since the opponent's id is lent to that object.
  if (opp) ochar_sound_as(obj(opp).ochar);
  rC = 1;
}

namespace {
// The pointer type selects the overload without arguments, which reads rA0; the one taking a
// number would leave rA0 changed.
void with_a0(u32 v, void (*play)()) {
  KeepRegs keep{rA0};
  rA0 = v;
  play();
}
}  // namespace

void triple_sound_of(u32 row) { with_a0(row, triple_sound); }
void group_sound_of(u32 group) { with_a0(group, group_sound); }
void ochar_sound_of(u32 n) { with_a0(n, ochar_sound); }
void his_ochar_sound_of(u32 n) { with_a0(n, his_ochar_sound); }
void his_group_sound_of(u32 group) { with_a0(group, his_group_sound); }
void rsnd_ochar_sound_of(u32 first, u32 count) {
  with_a0(sound_pick(first, count), rsnd_ochar_sound);
}
void hob_ochar_sound_of(u32 hit, u32 blocked) {
  with_a0(sound_pair(hit, blocked), hob_ochar_sound);
}

void borrow_ochar_sound() {
  ochar_sound_as(static_cast<i16>(rA1));
  rC = 1;
}

void rsnd_ochar_sound() {
  rC = 1;
  if (f_nosound.get()) return;
  KeepRegs keep{rA0};
  u32 count = rA0 & 0xFFFF;
  // 0x000C0003 plays one of sounds 12 to 14; a count of 0 plays the first sound without a random
  // draw. This overload writes rA0, hence the keep above.
  ochar_sound((rA0 >> 16) + (count ? pick(count) : 0));
}

void hit_or_blocked_sound() {
  KeepRegs keep{rA0};
  // With rA0 = 0x00120034, a hit (rB2 = 0) plays row 0x12 and a block row 0x34.
  triple_sound(rB2 == 0 ? rA0 >> 16 : rA0 & 0xFFFF);
}

void hob_ochar_sound() {
  KeepRegs keep{rA0};
  ochar_sound(rB2 == 0 ? rA0 >> 16 : rA0 & 0xFFFF);
}

void sweep_sounds() {
  rsnd_big_whoosh();
  KeepRegs keep{rA0};
  group_sound(kVoiceEffort);
}

void nosounds() {
  host().StopAllSounds();
  KeepRegs keep{rA0};
  // The watch has to go as well, or it would find the music stopped and start the request it
  // holds.
  dallprc(kMusicWatchId);
}

// The routine's own name is the key into content::kInlineLists, so renaming one means renaming its
// list there.
#define VZ_RSND(name)                                              \
  void name() {                                                    \
    constexpr u32 off = inline_list_offset(#name);                 \
    static_assert(off != 0xFFFFFFFF, #name " has no inline list"); \
    rsnd_pick(rsnd_lists.addr() + off);                            \
  }

VZ_RSND(rsnd_enemy_boom)
VZ_RSND(rsnd_vo_bonus_win)
VZ_RSND(rsnd_stab)
VZ_RSND(rsnd_footstep)
VZ_RSND(rsnd_big_block)
VZ_RSND(rsnd_small_block)
VZ_RSND(rsnd_smack)
VZ_RSND(rsnd_med_smack)
VZ_RSND(rsnd_klang)
VZ_RSND(rsnd_big_smack)
VZ_RSND(rsnd_splish)
VZ_RSND(rsnd_body_hit)
VZ_RSND(rsnd_ground)
VZ_RSND(rsnd_whoosh)
VZ_RSND(rsnd_big_whoosh)

}  // namespace vz
