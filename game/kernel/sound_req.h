// The game's sound requests: every sound leaves the game as one 32-bit request word handed to
// the host (send_code_a3). Game code names a sound through the common table (triple_sound), a
// fighter's voice group (group_sound), a fighter's own list (ochar_sound) or a short inline list
// picked at random (the rsnd_ routines). A music request that the host must hold back starts
// the music watch, which starts it once the current track or stream has ended.
//
// All are plain calls: arguments in the registers, every register kept unless a result is
// documented (rC = 1 where the routine "sets rC").
#pragma once

#include "content/kernel_content.h"
#include "game/kernel/fighter_services.h"  // kCharacters
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

// The common table's rows by name (content/kernel_content.h).
namespace snd = content::snd;

constexpr u16 kMusicWatchId = 0xCDA;
constexpr u32 kTripleSndtabSize = 220;
constexpr u32 kSoundGroups = 10;
constexpr u32 kVoiceSets = 9;

// The voice groups of group_sound: each fighter's voice set holds one to three cries a group.
constexpr u32 kVoiceEffort = 0;   // a strike's effort, a jump-up or flip attack
constexpr u32 kVoiceJump = 1;     // a jump or a flip
constexpr u32 kVoicePain = 2;     // hit: the common hit reactions, a thrown fighter's thud
constexpr u32 kVoiceGrunt = 3;    // the thrower heaving
constexpr u32 kVoiceThrow = 4;    // the thrower letting go
constexpr u32 kVoiceSwept = 5;    // swept or knocked off the feet
constexpr u32 kVoiceFall = 6;     // knocked flying or down: thrown back, blown up, a boss hurt
constexpr u32 kVoiceRun = 7;      // the run's start
constexpr u32 kVoiceStagger = 8;  // staggered, reeled in, squeezed or shaken
constexpr u32 kVoiceDeath = 9;    // the death scream

// Request word fields.
constexpr u32 sound_kind(u32 word) { return word >> 30; }
constexpr u32 kKindEffect = 1, kKindTrack = 2, kKindStream = 3;
// Host answers of the statuses the music watch waits on.
constexpr u32 kStreamPlaying = 4, kRedbookStopped = 3;

extern const GameVar<i16> f_nosound;
extern const GameArray<u32, kTripleSndtabSize> triple_sndtab;
extern const GameArray<i16, kCharacters> voice_sets;            // voice set 0-8 by Character id
extern const GameArray<u32, kSoundGroups> group_table;          // group lists, normal set
extern const GameArray<u32, kSoundGroups> group_table_reduced;  // ... reduced set
// Each fighter's list of request words by fighter sound number, by Character id.
extern const GameArray<u32, kCharacters> ochar_sound_table;
extern const GameArray<u32, kCharacters> ochar_sound_table_reduced;

void send_code_a3();  // rA3 request word
// send_code_a3 with the word given; rA3 holds it afterwards.
void send_request(u32 word);
// The request word that plays music track `track`.
constexpr u32 track_request(u32 track) { return kKindTrack << 30 | track; }
void triple_sound();  // rA0 index; rC = 1
inline void triple_sound(u32 index) {
  rA0 = index;
  triple_sound();
}
void group_sound();  // rA0 group, rA8 object
inline void group_sound(u32 group) {
  rA0 = group;
  group_sound();
}
void group_sound_char(i32 who);  // rA0 group, of character id `who` (no object)
void his_group_sound();          // rA0 group; the opponent's object of the running process
inline void his_group_sound(u32 group) {
  rA0 = group;
  his_group_sound();
}
void ochar_sound();  // rA0 fighter sound number, rA8 object; rC = 1
inline void ochar_sound(u32 n) {
  rA0 = n;
  ochar_sound();
}
void his_ochar_sound();  // rA0, with the opponent's fighter lent to rA8
inline void his_ochar_sound(u32 number) {
  rA0 = number;
  his_ochar_sound();
}
void borrow_ochar_sound();  // rA0, rA1 fighter id lent to rA8
void rsnd_ochar_sound();    // rA0 = sound_pick(first, count)
// The argument of hit_or_blocked_sound and hob_ochar_sound: the sound of a strike that hit and
// of one that was blocked.
constexpr u32 sound_pair(u32 hit, u32 blocked) { return hit << 16 | blocked; }
// The argument of rsnd_ochar_sound: one of the `count` fighter sounds from `first`, at random.
constexpr u32 sound_pick(u32 first, u32 count) { return first << 16 | count; }
// The same with the row, group or number given, rA0 kept.
void triple_sound_of(u32 row);
void group_sound_of(u32 group);
void ochar_sound_of(u32 n);
void his_ochar_sound_of(u32 n);
void his_group_sound_of(u32 group);
void rsnd_ochar_sound_of(u32 first, u32 count);
void hob_ochar_sound_of(u32 hit, u32 blocked);
void hit_or_blocked_sound();  // rA0 = sound_pair(hit, blocked) of rows, rB2 = 0 when the strike hit
void hob_ochar_sound();       // the same through ochar_sound
inline void hob_ochar_sound(u32 sound) {
  rA0 = sound;
  hob_ochar_sound();
}
void sweep_sounds();  // rA8
void nosounds();
inline void clear_sound_ram() {}
inline void sndres() {}
inline void sndresp() {}

// The inline lists; each sets rC.
void rsnd_enemy_boom();
void rsnd_vo_bonus_win();
void rsnd_stab();
void rsnd_footstep();
void rsnd_big_block();
void rsnd_small_block();
void rsnd_smack();
void rsnd_med_smack();
void rsnd_klang();
void rsnd_big_smack();
void rsnd_splish();
inline void rsnd_rocks() { rsnd_splish(); }
void rsnd_body_hit();
void rsnd_ground();
void rsnd_whoosh();
void rsnd_big_whoosh();

// The process that starts a held-back music request (rA8) once the current one has ended.
VZ_DECLARE(music_watch);

}  // namespace vz
