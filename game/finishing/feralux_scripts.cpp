// The fighters' animal scripts. Each runs in the winner's process after the entry: the fighter
// becomes his animal (a palette morph of his own object, his own object in an animal animation,
// or a separate animal object put where he stood), hands the loser his victim routine, and either
// turns back and poses or leaves the animal on screen with the kind completed.
#include "game/finishing/feralux_scripts.h"

#include "content/anim_content.h"
#include "content/animal_content.h"
#include "content/grimtide_content.h"
#include "content/manifest.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/drone_finish.h"
#include "game/fighters/reactions.h"
#include "game/finishing/blocks.h"
#include "game/finishing/feralux.h"
#include "game/finishing/finishing.h"
#include "game/finishing/grimtides_0_8.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace fer_items = content::feralux;
using FerAnim = content::feralux::Anim;

// Declared ahead of their bodies: fer_write_script stores the address of feralux_stab_sound in the
// animations, and the others run as helper processes, some of them started by another helper.
VZ_DECLARE(feralux_stab_sound);
VZ_DECLARE(feralux_complete_later);
VZ_DECLARE(skunk_spray);
VZ_DECLARE(skunk_drop);
VZ_DECLARE(dizoroda_strike);
VZ_DECLARE(derod_piece_thrower);
VZ_DECLARE(derod_piece);

namespace feralux_scripts {
namespace {

// The stride of feralux_anims in words. The filler and feralux_anim both multiply by it, so they
// must keep using the same value or an animation's address would land inside its neighbour.
constexpr u32 kFerWords = fer_items::kMaxItems + 2;
constexpr u32 kFerUntilCap = 512;  // a walk or flight that never arrives still ends
constexpr u32 kFerRepellProcId = 9;

// Whole pixels to 16.16 fixed point: fer_px(2) is 0x20000. The cast to u32 comes before the shift,
// so a negative n wraps to the right two's-complement bits.
u32 fer_px(i32 n) { return static_cast<u32>(n) << 16; }
// Both halves pass through u16 first, so a negative low half cannot spill its sign into the high
// one: fer_pack(-1, 2) gives 0x0002FFFF.
u32 fer_pack(i32 lo, i32 hi) {
  return static_cast<u16>(lo) | static_cast<u32>(static_cast<u16>(hi)) << 16;
}

// The word a content item becomes in the bank of fighter `ch`: a pose names his animal's picture.
u32 fer_frame_word(int ch, int16_t item) {
  namespace mf = data::manifest;
  // Form items count downward from kForm0, so the item kForm0 - 3 asks for form picture 3 in the
  // fighter's art bank. Other items are read as pose numbers.
  if (fer_items::is_form(item))
    return mf::form_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], fer_items::kForm0 - item);
  return content::animals::frame_ref(ch, content::poses::Pose(item));
}

// Writes script `s` of fighter `ch` at `at`: moves become one operand word, loops a jump.
void fer_write_script(u32 at, const fer_items::Script& s, int ch) {
  // A loop names its target by item number while the jump needs an address, so a first pass maps
  // items to word offsets. With the items pose, move, x, y, pose, the last pose is item 4 but word
  // 3.
  u32 word_of[fer_items::kMaxItems + 1] = {};
  {
    u32 w = 0;
    for (int i = 0; i < s.count; ++i) {
      word_of[i] = w;
      const int16_t it = s.items[size_t(i)];
      if (it == fer_items::kMove) {
        // Three items (the move, x, y) shrink to two words, the command and one packed operand.
        // The two swallowed items get the offset of whatever follows the move.
        w += 2;
        word_of[i + 1] = word_of[i + 2] = w;
        i += 2;
      } else {
        ++w;
      }
    }
  }
  u32 p = at;
  for (int i = 0; i < s.count; ++i) {
    const int16_t it = s.items[size_t(i)];
    switch (it) {
      case fer_items::kEnd: wr32(p, 0); break;
      case fer_items::kMove:
        wr32(p, kAniAdjustXY);
        p += 4;
        // The x and y items travel in one operand word, x in the low half. The two items are then
        // skipped so they are not written again as pictures.
        wr32(p, fer_pack(s.items[size_t(i + 1)], s.items[size_t(i + 2)]));
        i += 2;
        break;
      case fer_items::kNoWait: wr32(p, kAniNoSleep); break;
      case fer_items::kStab:
        wr32(p, kAniCall);
        p += 4;
        wr32(p, a_feralux_stab_sound.address());
        break;
      case fer_items::kLoopTo:
        wr32(p, kAniJump);
        p += 4;
        // The item after kLoopTo is an item number, turned into an absolute address inside this
        // script's own block. A script therefore cannot be copied elsewhere without rewriting its
        // jumps.
        wr32(p, at + 4 * word_of[s.items[size_t(i + 1)]]);
        ++i;
        break;
      case fer_items::kPalNext: wr32(p, kAniSwpal); break;
      case fer_items::kSlave: wr32(p, kAniCreateSlave); break;
      case fer_items::kSlani: wr32(p, kAniSlani); break;
      default: wr32(p, fer_frame_word(ch, it)); break;
    }
    p += 4;
  }
  // Closes the script even when its content has no end item of its own, so a player or
  // feralux_anim_part reading on finds a zero word.
  wr32(p, 0);
}

}  // namespace
}  // namespace feralux_scripts

using namespace feralux_scripts;

// The animals' animations in a block of their own rather than the fighters' second tables; each
// stands for the entry N/2 its content names (same parts, same frame counts).
const GameArray<u32, fer_items::kAnims * kFerWords> feralux_anims{
    "feralux_anims", [](u32 a) {
      // Each animation is written with the pictures of the fighter owner_of names, so the same
      // pose number can stand for different art in two blocks.
      for (int k = 0; k < fer_items::kAnims; ++k)
        fer_write_script(a + 4 * kFerWords * static_cast<u32>(k), fer_items::script(FerAnim(k)),
                         fer_items::owner_of(FerAnim(k)));
    }};

u32 feralux_anim(FerAnim a) { return feralux_anims.addr() + 4 * kFerWords * static_cast<u32>(a); }

// Parts end in an end word or in a loop's jump.
u32 feralux_anim_part(FerAnim a, u32 k) {
  // Parts count from 1: k = 1 returns the start of the animation, and k = 3 skips two part ends.
  // The script must really have k parts, since the walk has no other bound.
  u32 p = feralux_anim(a);
  for (u32 part = 1; part < k; ++part) {
    for (;;) {
      const u32 w = rd32(p);
      p += 4;
      if (w == 0) break;
      // A jump closes a part just as a zero word does. Its address operand is stepped over here,
      // so the next part begins right behind it.
      if (w == kAniJump) {
        p += 4;
        break;
      }
      // Operands are skipped by size rather than read as words. A move by 0, 0 packs to the word 0
      // and would otherwise pass for the end of the part.
      if (w <= kAniLastCommand) p += ani_operand_bytes(w);
    }
  }
  return p;
}

// ---- the small shared routines ----

void animal_on_ground() { set_obj_y(obj(rA8), ground_y.get() - obj(rA8).osizey - 9); }

// Takes the speed in rA0, positive meaning forward, and flips its sign for a mirrored object. It
// is written to the object and also recorded through set_x_vel; rA0 comes back unchanged.
void set_facing_xvel() {
  const i32 v = static_cast<i32>(rA0);
  obj(rA8).oxvel = (obj(rA8).oflags & kFlipX) ? -v : v;
  KeepRegs keep{rA0};
  set_x_vel(static_cast<u32>(obj(rA8).oxvel));
}

// Tested after the step, so the sound falls on the ticks that leave the animation count at 1. The
// rate set with fer_rate thus sets the pace of the sounds too.
void animal_step() {
  next_anirate();
  if (fighter(rA13).panicount == 1) rsnd_small_block();
}

// Borrows rA8 for the loser's object while the effect is made, then gives it back. Without an
// object for him nothing happens.
void fx_on_him(u32 n) {
  KeepRegs keep{rA8};
  rA8 = his_object();
  if (rA8) create_fx_of(n);
}

// Kills the processes with id 9 and keeps rA0, so it can be dropped between steps that still need
// that register.
void kill_repell() {
  KeepRegs keep{rA0};
  kill_processes(kFerRepellProcId);
}

// The remaining ticks live in the memory word rA12 points to, which has counted down to 0 on
// return. A count of 0 returns at once without sleeping. rA10 is kept on the process stack across
// the loop.
VZ_ROUTINE(animate_ticks) {
  VZ_BEGIN(animate_ticks);
  push(rA10);
  while (rd32(rA12)) {
    VZ_SLEEP(1);
    next_anirate();
    wr32(rA12, rd32(rA12) - 1);
  }
  rA10 = pop();
  VZ_RETS;
}

// Reached from inside an animation through the call command fer_write_script emits for a stab
// item, so it must stay a plain call that does not sleep.
VZ_ROUTINE(feralux_stab_sound) {
  VZ_BEGIN(feralux_stab_sound);
  rsnd_stab();
  VZ_END;
}

// Side process (id 0x100): rA10 ticks, then the kind completes.
VZ_ROUTINE(feralux_complete_later) {
  VZ_BEGIN(feralux_complete_later);
  // The delay is the launcher's rA10, handed over by finish_helper_proc: 32 from tulvek_feralux,
  // 192 from zorrin_eel.
  VZ_SLEEP(rA10);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

namespace feralux_scripts {
namespace {

void fer_quake(u32 word) { reaction_shake(word); }
// x velocity v toward (negative: away from) the opponent, on rA8, recorded for a fighter.
void fer_xvel_toward(i32 v) {
  // The direction comes from where the opponent stands, not from the way the object faces, unlike
  // fer_xvel_forward. With him on the left, fer_px(2) becomes -0x20000.
  KeepRegs keep{rA3, rA4, rA0};
  is_he_right();
  const i32 x = rC ? v : -v;
  obj(rA8).oxvel = x;
  set_x_vel(static_cast<u32>(x));
}
void fer_xvel_forward(i32 v) {
  KeepRegs keep{rA0};
  rA0 = static_cast<u32>(v);
  set_facing_xvel();
}
void fer_his_xvel_away(i32 v) {
  // Inside as_him the roles are swapped, so "toward" means toward the winner, and the negated
  // speed drives the loser away from him.
  as_him([v] { fer_xvel_toward(-v); });
}
void fer_take(u32 routine) { takeover_him_with(routine); }
void fer_rate(u32 ticks) {
  KeepRegs keep{rA0};
  init_anirate(ticks);
}
u32 fer_his_char() {
  const u32 h = his_object();
  // The remainder keeps the result inside tables of kCharacters rows whatever the object's cell
  // holds. With no object the answer is 0, which is also a real character id.
  return h ? static_cast<u16>(obj(h).ochar) % kCharacters : 0;
}
void fer_stop() { call(a_stop_me); }
// The fighter's own object while a separate animal is rA8.
u32 fer_body() { return fighter(rA13).pcell9; }
void fer_set_body(u32 o) { fighter(rA13).pcell9 = o; }

// A separate animal from the first frame of script rA9 on the fighter rA8: his object id (and
// character id when asked), his palette, his place and facing, inserted; it becomes rA8, the
// fighter kept in the body cell. With the pool full the fighter's own object serves.
void fer_separate_animal(u32 first_frame, bool copy_char) {
  // Remembers the caller's object and rA5, because making the new object changes rA8 and the old
  // object is still needed as the model to copy from.
  const u32 me_o = rA8, s5 = rA5;
  fer_set_body(me_o);
  gso_dmawnz(first_frame);
  const u32 o = rZ ? 0 : rA8;
  rA5 = s5;
  rA8 = me_o;
  // Pool full: the fighter hidden by turn_into_animal is shown again and stays in rA8. Callers
  // recognise this case by rA8 being equal to fer_body().
  if (!o) {
    clear_inviso();
    return;
  }
  // The id, palette, place and facing are set before insobja8 puts the object in the display list,
  // so it enters the list already complete.
  obj(o).oid = obj(me_o).oid;
  if (copy_char) obj(o).ochar = obj(me_o).ochar;
  obj(o).opal = obj(me_o).opal;
  obj(o).ograv = 0;
  {
    KeepRegs keep{rA0, rA1};
    lineup_1pwm(o, me_o);
  }
  insobja8(o);
}
// A separate animal of animation `a`, rA9 at its start.
void fer_animal_of(FerAnim a, bool copy_char) {
  // rA9 is left at the animation's start, so the caller's first VZ_PART_AT plays part 1 without
  // setting it again.
  rA9 = feralux_anim(a);
  fer_separate_animal(rd32(rA9), copy_char);
}
void fer_y_above_ground(i32 k) {
  // Raises the object by a quarter of its own height plus k. For a height of 100 and k = 17, y
  // becomes ground_y - 142, while animal_on_ground would give ground_y - 109.
  DispObj& o = obj(rA8);
  set_obj_y(o, ground_y.get() - o.osizey - o.osizey / 4 - k);
}
void fer_lift(i32 k) { set_obj_y(obj(rA8), obj_y(obj(rA8)) - k); }
// Undoes the hiding done by turn_into_animal, then shows the first picture, so the following
// VZ_PART_AT carries on from the second.
void fer_own_animation(FerAnim a) {
  clear_inviso();
  do_next_a9_frame(feralux_anim(a));
}

}  // namespace
}  // namespace feralux_scripts

// ---- the morph style ----

#define VZ_MORPH(ch, pause)                    \
  rA9 = feralux_anim(fer_items::morph_of(ch)); \
  rA10 = pause;                                \
  VZ_JSRP(a_animal_pal_morph)
// Plays the rest of the part rA9 stands in, a picture every so many ticks. Uses in a row play
// successive parts; to repeat one, rA9 must be set back first. It is several statements, so an if
// around it needs braces.
#define VZ_PART_AT(ticks) \
  rA0 = ticks;            \
  VZ_JSRP(a_mframew)
// The picture count goes in the low half of rA0 and the ticks in the high half: 32 pictures at 5
// ticks is 0x50020, or 160 ticks. Used where a part loops and would not end by itself.
#define VZ_FRAMES_AT(n, ticks) \
  rA0 = (n) | (ticks) << 16;   \
  VZ_JSRP(a_animate_a0_frames)
// Sets rA9 back to the script's start, since animal_morph_back replays it in reverse from there.
// It jumps and does not return, so it has to be a script's last step.
#define VZ_BACK(ch)                            \
  rA9 = feralux_anim(fer_items::morph_of(ch)); \
  VZ_JUMP(a_animal_morph_back)

VZ_DECLARE(tavro_feralux);
VZ_DECLARE(quilla_feralux);
VZ_DECLARE(morv_feralux);
VZ_DECLARE(ashtel_feralux);
VZ_DECLARE(halvor_feralux);
VZ_DECLARE(dunvar_feralux);
VZ_DECLARE(vaelis_feralux);
VZ_DECLARE(ferrox_feralux);
VZ_DECLARE(belvane_feralux);
VZ_DECLARE(dorin_feralux);
VZ_DECLARE(skarn_feralux);
VZ_DECLARE(irrath_feralux);
VZ_DECLARE(xerin_feralux);
VZ_DECLARE(wendo_feralux);
VZ_DECLARE(derod_robot_feralux);
VZ_DECLARE(nessara_feralux);
VZ_DECLARE(zove_feralux);
VZ_DECLARE(zophira_feralux);
VZ_DECLARE(dizoroda_feralux);
VZ_DECLARE(zavivar_feralux);
VZ_DECLARE(tulvek_feralux);
VZ_DECLARE(derod_feralux);
VZ_DECLARE(grisk_feralux);
VZ_DECLARE(vezi_elephant);
VZ_DECLARE(zorrin_eel);
VZ_DECLARE(tyvask_feralux);
VZ_DECLARE(bram_feralux);
// Triple sound 39, on the ground, then back and the pose.
VZ_DECLARE(feralux_back_grounded);

// Rows stand in character id order; row 22, for instance, is derod_feralux. A null row or an id
// out of range gives 0. feralux_table asks for the ids no_animal lets through, so the two lists
// must agree, or a 0 would land in the table as a routine address.
u32 feralux_script_of(u32 ch) {
  // clang-format off
  const CodePoint* const rows[kCharacters] = {
      &a_tavro_feralux,   &a_quilla_feralux,  &a_morv_feralux,    &a_ashtel_feralux, &a_halvor_feralux,
      &a_dunvar_feralux,  &a_vaelis_feralux,  &a_ferrox_feralux,  &a_belvane_feralux, &a_dorin_feralux,
      &a_skarn_feralux,   &a_irrath_feralux,  &a_xerin_feralux,   &a_wendo_feralux,  &a_derod_robot_feralux,
      &a_nessara_feralux, &a_zove_feralux,    &a_zophira_feralux, &a_dizoroda_feralux, &a_zavivar_feralux,
      &a_tulvek_feralux,  nullptr,            &a_derod_feralux,   &a_grisk_feralux,  nullptr,
      nullptr,            &a_vezi_elephant,   nullptr,            &a_zorrin_eel,     &a_tyvask_feralux,
      nullptr,            &a_bram_feralux,    nullptr,            nullptr,           nullptr,
      nullptr,            nullptr};
  // clang-format on
  return ch < kCharacters && rows[ch] ? rows[ch]->address() : 0;
}

// rA9 must already be at the start of the morph script, since the reverse playback begins from it.
// Callers should not play the magic sound themselves, as it is played here.
VZ_ROUTINE(feralux_back_grounded) {
  VZ_BEGIN(feralux_back_grounded);
  triple_sound_of(snd::kMagic);
  ground_player();
  VZ_BACKWARDS_ANI(5);
  VZ_JUMP(a_feralux_finish);
}

VZ_ROUTINE(tavro_feralux) {
  VZ_BEGIN(tavro_feralux);
  call(a_wfe_him);
  rA9 = 72;
  pose_him_a9();
  make_him_face_me();
  VZ_MORPH(0, kMorphPauseTavro);
  sans_repell_for_good();
  rsnd_stab();
  VZ_PART_AT(5);
  // Against character 11 the animal is shifted by 32 px before the shaking starts; other victims
  // need no correction.
  if (fer_his_char() == 11) move_multi(32, 0);
  as_him([] { spray_blood(6); });
  fer_take(a_r_shaken);
  VZ_SHAKE_A8_UP(6, 3, 16);
  VZ_PART_AT(5);
  fer_take(a_collapse_on_ground);
  VZ_SLEEP(48);
  triple_sound_of(snd::kMagic);
  // The last part is played forward and the script goes straight to the common end, so there is no
  // reverse playback here.
  VZ_PART_AT(5);
  VZ_JUMP(a_feralux_finish);
}

// Quilla lifts the loser without taking him over: he stays in his own dizzy process, which plays
// on from the picture of him hanging from the animal's talons (it holds on its end word).
VZ_ROUTINE(quilla_feralux) {
  VZ_BEGIN(quilla_feralux);
  VZ_MORPH(1, kMorphPauseQuilla);
  sans_repell_for_good();
  fer_rate(5);
  // A negative gravity lifts the animal: -0x2000 adds an eighth of a pixel of upward speed each
  // tick, so from rest it takes about 30 ticks to reach the 56 px tested below.
  obj(rA8).ograv = -0x2000;
  for (rA11 = kFerUntilCap; rA11; --rA11) {
    VZ_SLEEP(1);
    next_anirate();
    distance_off_ground();
    if (static_cast<i32>(rA0) >= 56) break;
  }
  fer_stop();
  for (rA11 = kFerUntilCap; rA11; --rA11) {
    VZ_SLEEP(1);
    // The direction is worked out again each tick, so an overshoot turns the animal round. At
    // 0xA000, 0.625 px a tick, the 512 ticks of the cap cover at most 320 px.
    fer_xvel_toward(0xA000);
    next_anirate();
    if (x_distance() <= 8) break;
  }
  fer_stop();
  VZ_ANIMATE_TICKS(48);
  rA0 = victim_shown_script(fer_his_char(), content::grimtides::kQuillaCarried.slot,
                            static_cast<int>(content::grimtides::kQuillaCarried.look));
  // Without a script for this victim's character he keeps the pose he is in, and the lift goes on
  // all the same.
  if (rA0) pose_him_a0();
  // Both get the same upward gravity on the same tick, so the loser stays at the talons. Over 24
  // ticks this comes to roughly 300 px.
  obj(rA8).ograv = -0x10000;
  if (const u32 h = his_object()) obj(h).ograv = -0x10000;
  VZ_ANIMATE_TICKS(24);
  fer_stop();
  stop_him();
  as_him([] { call(a_death_scream); });
  VZ_SLEEP(48);
  fx_on_him(27);
  fer_quake(0x8000C);
  triple_sound_of(snd::kGore);
  triple_sound_of(snd::kGoreSplat);
  VZ_SLEEP(32);
  triple_sound_of(snd::kGore);
  triple_sound_of(snd::kGoreSplat);
  VZ_SLEEP(16);
  // The animal does not turn back: the kind is completed and the process parks itself, leaving the
  // scene as it is.
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(morv_feralux) {
  VZ_BEGIN(morv_feralux);
  VZ_MORPH(2, kMorphPause);
  sans_repell_for_good();
  VZ_SLEEP(48);
  // The approach speed lasts through the whole of part 2. It is cleared after the takeover, for
  // both fighters, so neither slides during the 160 ticks of mauling.
  fer_xvel_toward(fer_px(2));
  VZ_PART_AT(5);
  fer_take(a_r_mauled);
  fer_stop();
  stop_him();
  VZ_FRAMES_AT(32, 5);
  call(a_wfe_him);
  VZ_SLEEP(8);
  triple_sound_of(snd::kMagic);
  VZ_BACK(2);
}

VZ_ROUTINE(ashtel_feralux) {
  VZ_BEGIN(ashtel_feralux);
  VZ_MORPH(3, kMorphPause);
  sans_repell_for_good();
  VZ_SLEEP(24);
  fer_xvel_toward(fer_px(2));
  VZ_PART_AT(5);
  fer_take(a_r_mauled);
  // He is pushed back at the 2 px a tick the animal advances with, so the pair slides together for
  // the two pictures, 12 ticks in all. He then slides 8 ticks longer before stop_him.
  fer_his_xvel_away(fer_px(2));
  VZ_FRAMES_AT(2, 6);
  fer_stop();
  VZ_SLEEP(8);
  stop_him();
  VZ_FRAMES_AT(16, 5);
  // Leaves the looping part for the first picture of part 4, which is held while the script waits;
  // VZ_BACK sets rA9 itself afterwards.
  do_next_a9_frame(feralux_anim_part(FerAnim::morph3, 4));
  call(a_wfe_him);
  VZ_SLEEP(40);
  triple_sound_of(snd::kMagic);
  VZ_BACK(3);
}

VZ_ROUTINE(halvor_feralux) {
  VZ_BEGIN(halvor_feralux);
  VZ_MORPH(4, kMorphPause);
  sans_repell_for_good();
  VZ_SLEEP(48);
  fer_xvel_toward(fer_px(2));
  VZ_PART_AT(5);
  fer_take(a_r_mauled);
  fer_stop();
  stop_him();
  VZ_FRAMES_AT(32, 5);
  call(a_wfe_him);
  VZ_SLEEP(8);
  // feralux_back_grounded reads rA9, so it is set right before the jump. It also plays the magic
  // sound, which is why none is played here.
  rA9 = feralux_anim(fer_items::morph_of(4));
  VZ_JUMP(a_feralux_back_grounded);
}

VZ_ROUTINE(dunvar_feralux) {
  VZ_BEGIN(dunvar_feralux);
  VZ_MORPH(5, kMorphPause);
  sans_repell_for_good();
  triple_sound_of(snd::kAnimalStomp);
  VZ_SLEEP(48);
  VZ_PART_AT(5);
  // The shake, the takeover and the gore sounds start on the tick part 2 ends, with no sleep
  // between them, so the bite reads as one blow.
  fer_quake(0x80008);
  fer_take(a_bit_in_half);
  triple_sound_of(snd::kGore);
  triple_sound_of(snd::kGoreSplat);
  VZ_SLEEP(48);
  VZ_PART_AT(5);
  rA9 = feralux_anim(fer_items::morph_of(5));
  VZ_JUMP(a_feralux_back_grounded);
}

// Vaelis carries the loser off the screen and rises back into view in her own pose.
VZ_ROUTINE(vaelis_feralux) {
  VZ_BEGIN(vaelis_feralux);
  sans_repell_for_good();
  VZ_MORPH(6, kMorphPauseVaelis);
  VZ_FRAMES_AT(16, 3);
  fer_take(a_r_writhe);
  make_him_face_me();
  match_me_with_him();
  flip_multi();
  move_multi(-40, -72);
  // The camera is frozen and the screen edges lifted for both before they move; otherwise the view
  // would follow or the edge would hold them back.
  call(a_kill_and_stop_scrolling);
  no_edge_both_players();
  // Equal speeds keep the two together: 26 pictures at 4 ticks is 104 ticks, and at 3 px a tick
  // that carries them 312 px.
  fer_his_xvel_away(fer_px(3));
  fer_xvel_toward(fer_px(3));
  rA9 = feralux_anim_part(FerAnim::morph6, 3);
  VZ_FRAMES_AT(26, 4);
  as_him([] { set_inviso(); });
  fer_stop();
  VZ_SLEEP(64);
  finish_complete();
  kill_repell();
  call(a_player_normpal);
  pose_a9(0);
  ground_player();
  // From ground level she is put 144 px lower, 96 px in from the left of the frozen view. Rising 2
  // px a tick, she makes up that distance in 72 ticks.
  set_obj_y(obj(rA8), obj_y(obj(rA8)) + 144);
  set_obj_x(obj(rA8), whole(worldtlx.get()) + 96);
  obj(rA8).oyvel = -static_cast<i32>(fer_px(2));
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(ferrox_feralux) {
  VZ_BEGIN(ferrox_feralux);
  center_around_him();
  VZ_MORPH(7, kMorphPause);
  sans_repell_for_good();
  set_noedge();
  fer_rate(3);
  ochar_sound_of(32);
  obj(rA8).ograv = -0x2000;
  fer_xvel_toward(fer_px(8));
  // rA11 names the test fly_until calls after each tick's animation step; it must be set again
  // before a flight that should end on another condition.
  rA11 = a_q_feralux_far_apart;
  VZ_JSRP(a_fly_until_stop);
  fer_stop();
  match_me_with_him();
  flip_multi();
  // The second pass starts 399 px from the loser. At 10 px a tick it needs about 37 ticks to come
  // within the 32 px of q_feralux_close_in.
  move_multi(-399, -64);
  ochar_sound_of(32);
  fer_xvel_toward(fer_px(10));
  rA11 = a_q_feralux_close_in;
  // Entered without the stop, so the speed survives the bite and the animal flies on through the
  // loser until it is 256 px away again.
  VZ_JSRP(a_fly_until);
  fer_take(a_r_bat_bite);
  rA11 = a_q_feralux_far_apart;
  VZ_JSRP(a_fly_until);
  VZ_SLEEP(64);
  fer_stop();
  match_me_with_him();
  flip_multi();
  move_multi(-96, -253);
  // The descent starts 253 px up, so at 5 px a tick it lasts about 50 ticks. q_feralux_landed
  // accepts up to 3 px of height, and ground_player takes up the rest.
  obj(rA8).oyvel = static_cast<i32>(fer_px(5));
  rA11 = a_q_feralux_landed;
  VZ_JSRP(a_fly_until_stop);
  ground_player();
  VZ_BACK(7);
}

VZ_ROUTINE(belvane_feralux) {
  VZ_BEGIN(belvane_feralux);
  VZ_MORPH(8, kMorphPause);
  sans_repell_for_good();
  call(a_kill_and_stop_scrolling);
  fer_xvel_toward(fer_px(10));
  VZ_SLEEP(8);
  kill_repell();
  // With the 8 ticks before it, the run lasts 80 ticks at 10 px, up to 800 px, before the animal
  // is put back on the loser for the strike.
  VZ_SLEEP(72);
  triple_sound_of(snd::kAnimalRoar);
  fer_stop();
  match_me_with_him();
  ground_player();
  a8_back_minus_1();
  VZ_PART_AT(4);
  fer_take(a_r_burst_stabs);
  fer_quake(0xA000A);
  VZ_SLEEP(4);
  VZ_PART_AT(3);
  set_inviso();
  VZ_SLEEP(48);
  // Must come before VZ_BACK, or the reverse morph and the pose after it would play on a hidden
  // fighter.
  clear_inviso();
  VZ_BACK(8);
}

VZ_ROUTINE(dorin_feralux) {
  VZ_BEGIN(dorin_feralux);
  VZ_MORPH(9, kMorphPause);
  sans_repell_for_good();
  VZ_SLEEP(24);
  fer_xvel_toward(fer_px(3));
  VZ_PART_AT(7);
  fer_take(a_r_mauled);
  // The animal advances at 3 px a tick while he is driven back at 2, so it gains a pixel on him
  // each tick of this part.
  fer_his_xvel_away(fer_px(2));
  VZ_PART_AT(6);
  fer_stop();
  VZ_SLEEP(8);
  stop_him();
  VZ_FRAMES_AT(16, 5);
  do_next_a9_frame(feralux_anim_part(FerAnim::morph9, 5));
  call(a_wfe_him);
  VZ_SLEEP(40);
  VZ_BACK(9);
}

VZ_ROUTINE(skarn_feralux) {
  VZ_BEGIN(skarn_feralux);
  VZ_MORPH(10, kMorphPause);
  fer_xvel_toward(fer_px(8));
  VZ_PART_AT(4);
  fer_take(a_r_launched_far);
  fer_stop();
  VZ_SLEEP(16);
  VZ_PART_AT(5);
  VZ_SLEEP(16);
  VZ_BACK(10);
}

VZ_ROUTINE(irrath_feralux) {
  VZ_BEGIN(irrath_feralux);
  VZ_MORPH(11, kMorphPause);
  VZ_PART_AT(5);
  fer_take(a_r_flee_and_burst);
  VZ_SLEEP(128);
  VZ_BACK(11);
}

VZ_ROUTINE(xerin_feralux) {
  VZ_BEGIN(xerin_feralux);
  VZ_MORPH(12, kMorphPause);
  obj(rA8).ozval = 81;
  VZ_PART_AT(5);
  fer_take(a_r_stabbed_vanish);
  fer_quake(0xA000A);
  VZ_SLEEP(32);
  VZ_PART_AT(5);
  VZ_SLEEP(64);
  VZ_BACK(12);
}

VZ_ROUTINE(wendo_feralux) {
  VZ_BEGIN(wendo_feralux);
  triple_sound_of(snd::kAnimalRoar);
  VZ_MORPH(13, kMorphPause);
  VZ_SLEEP(48);
  VZ_PART_AT(4);
  fer_take(a_bit_in_half);
  fer_quake(0xA000A);
  VZ_SLEEP(64);
  VZ_PART_AT(4);
  VZ_SLEEP(48);
  VZ_BACK(13);
}

VZ_ROUTINE(derod_robot_feralux) {
  VZ_BEGIN(derod_robot_feralux);
  VZ_MORPH(14, kMorphPause);
  sans_repell_for_good();
  call(a_kill_and_stop_scrolling);
  fer_xvel_toward(fer_px(10));
  VZ_SLEEP(1);
  kill_repell();
  fer_rate(4);
  for (rA11 = kFerUntilCap; rA11; --rA11) {
    VZ_SLEEP(1);
    // The run's animation is stepped by hand because it ends on distance, not on a picture count.
    // It can stop at any picture, so part 2 is set back to its first one below.
    next_anirate();
    if (x_distance() <= 96) break;
  }
  do_next_a9_frame(feralux_anim_part(FerAnim::morph14, 2));
  fer_stop();
  fer_quake(0xA000A);
  fer_take(a_r_knocked_flying);
  VZ_SLEEP(96);
  VZ_BACK(14);
}

// ---- the transform style ----

// Nessara's animal leaps on the loser and rides him off; she never poses.
VZ_ROUTINE(nessara_feralux) {
  VZ_BEGIN(nessara_feralux);
  VZ_JSRP(a_turn_into_animal);
  fer_animal_of(FerAnim::nessara, true);
  fer_y_above_ground(17);
  VZ_PART_AT(8);
  triple_sound_of(snd::kAnimalRoar);
  VZ_PART_AT(3);
  obj(rA8).ozval = 81;
  // The separate animal was made with no gravity, so the leap is a straight line: 9 ticks carry it
  // 45 px up and 54 px forward.
  obj(rA8).oyvel = -static_cast<i32>(fer_px(5));
  fer_xvel_forward(static_cast<i32>(fer_px(6)));
  VZ_SLEEP(9);
  call(a_kill_and_stop_scrolling);
  fer_stop();
  fer_take(a_r_run_bleeding);
  fer_rate(4);
  for (rA11 = 192; rA11; --rA11) {
    VZ_SLEEP(1);
    // His speed is copied each tick, so the animal stays on him through changes of pace. If his
    // object is gone, the last speed stays.
    if (const u32 h = his_object()) obj(rA8).oxvel = obj(h).oxvel;
    next_anirate();
  }
  // The fighter's own object is brought to the animal's x, where the ride ended. When the pool was
  // full both are the same object and this changes nothing.
  if (fer_body()) set_obj_x(obj(fer_body()), obj_x(obj(rA8)));
  finish_complete();
  call(a_player_normpal);
  VZ_JUMP(a_wait_forever);
}

// Zare's animal. Named zove_feralux: a code address is made from its routine's name, and the
// animal table in game memory holds it, so the game-state hashes do too.
VZ_ROUTINE(zove_feralux) {
  VZ_BEGIN(zove_feralux);
  sans_repell_for_good();
  VZ_JSRP(a_turn_into_animal);
  fer_animal_of(FerAnim::zare, false);
  move_multi(96, 0);
  obj(rA8).ozval = 81;
  fer_y_above_ground(107);
  for (rA11 = 2; rA11; --rA11) {
    // Setting rA9 back on each pass repeats part 1. After the loop rA9 stands at part 2, so the
    // next two calls play parts 2 and 3.
    rA9 = feralux_anim(FerAnim::zare);
    VZ_PART_AT(3);
  }
  VZ_PART_AT(3);
  VZ_PART_AT(3);
  fer_take(a_fem_ninja_spun);
  for (rA11 = 3; rA11; --rA11) {
    rA9 = feralux_anim_part(FerAnim::zare, 3);
    VZ_PART_AT(3);
  }
  VZ_SLEEP(16);
  VZ_PART_AT(3);
  rA9 = feralux_anim(FerAnim::zare);
  VZ_PART_AT(5);
  finish_complete();
  // The animation repeats for as long as the process lives, so the kind has to be completed before
  // this loop.
  for (;;) {
    rA9 = feralux_anim(FerAnim::zare);
    VZ_PART_AT(5);
  }
}

VZ_ROUTINE(zophira_feralux) {
  VZ_BEGIN(zophira_feralux);
  VZ_JSRP(a_turn_into_animal);
  fer_animal_of(FerAnim::zophira, false);
  move_multi(-48, 0);
  animal_on_ground();
  fer_lift(32);
  for (rA11 = 3; rA11; --rA11) {
    rA9 = feralux_anim(FerAnim::zophira);
    VZ_PART_AT(5);
  }
  // The helper gets the animal in its rA8 and sprays on its own while this script goes on
  // animating.
  finish_helper_proc(kFeraluxSideId, a_skunk_spray);
  for (rA11 = 2; rA11; --rA11) {
    rA9 = feralux_anim(FerAnim::zophira);
    VZ_PART_AT(5);
  }
  fer_take(a_r_scared_of_skunk);
  VZ_SLEEP(48);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// rA8 the skunk: 60 drops, one every 2 ticks. Each drop makes its own object, so nothing is
// written into a record the pool could not give.
VZ_ROUTINE(skunk_spray) {
  VZ_BEGIN(skunk_spray);
  // Sixty drops at 2 ticks each make 120 ticks of spray, longer than the 48 ticks the main script
  // waits after the takeover.
  for (rA11 = 60; rA11; --rA11) {
    finish_helper_proc(kFeraluxSideId, a_skunk_drop);
    VZ_SLEEP(2);
  }
  VZ_SUCIDE;
}

// rA8 the skunk: a drop at its tail, flying off forward and up at random speeds.
VZ_ROUTINE(skunk_drop) {
  VZ_BEGIN(skunk_drop);
  rA9 = feralux_anim_part(FerAnim::zophira, 2);
  fer_separate_animal(rd32(rA9), false);
  // With no new object, rA8 is still the skunk. Leaving now keeps the recolouring, the move and
  // the final delete off it.
  if (rA8 == fer_body()) VZ_SUCIDE;
  swpal(static_cast<u32>(content::feralux::kSprayPalette));
  move_multi(24, 0);
  obj(rA8).ozval = 81;
  fer_xvel_forward(static_cast<i32>(fer_px(static_cast<i32>(randu_of(4)))));
  obj(rA8).oyvel = -static_cast<i32>(fer_px(static_cast<i32>(randu_of(3))));
  VZ_PART_AT(6);
  VZ_SLEEP(12);
  delobj(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(dizoroda_feralux) {
  VZ_BEGIN(dizoroda_feralux);
  VZ_JSRP(a_turn_into_animal);
  set_noedge();
  fer_animal_of(FerAnim::dizoroda_walk, false);
  obj(rA8).ozval = 81;
  animal_on_ground();
  fer_lift(20);
  fer_xvel_forward(static_cast<i32>(fer_px(2)));
  do_next_a9_frame();
  VZ_SLEEP(16);
  fer_rate(5);
  for (rA11 = kFerUntilCap; rA11; --rA11) {
    VZ_SLEEP(1);
    animal_step();
    if (const u32 h = his_object()) {
      const i32 d = obj_x(obj(rA8)) - obj_x(obj(h));
      // Measured between the two objects, on either side. Steps of 2 px cannot jump a window of 8
      // px each way.
      if (d >= -8 && d <= 8) break;
    }
  }
  finish_helper_proc(kFeraluxSideId, a_dizoroda_strike);
  center_around_him();
  fer_stop();
  for (rA11 = 16; rA11; --rA11) {
    VZ_SLEEP(1);
    animal_step();
  }
  // After 16 ticks of standing still the animal walks on for 32 more, 64 px past the place of the
  // strike.
  fer_xvel_forward(static_cast<i32>(fer_px(2)));
  for (rA11 = 32; rA11; --rA11) {
    VZ_SLEEP(1);
    animal_step();
  }
  fer_stop();
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// rA8 the walking animal: a second one strikes where it stands, then is gone.
VZ_ROUTINE(dizoroda_strike) {
  VZ_BEGIN(dizoroda_strike);
  fer_animal_of(FerAnim::dizoroda_strike, false);
  // Pool full: rA8 is the walking animal, which the main script still moves, so it must not be
  // deleted here.
  if (rA8 == fer_body()) VZ_SUCIDE;
  obj(rA8).ozval = 81;
  animal_on_ground();
  fer_lift(20);
  VZ_PART_AT(5);
  VZ_SLEEP(32);
  // Works from a helper because finish_helper_proc also hands over the opponent cells.
  fer_take(a_r_explode_flash);
  delobj(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(zavivar_feralux) {
  VZ_BEGIN(zavivar_feralux);
  VZ_JSRP(a_turn_into_animal);
  fer_animal_of(FerAnim::zavivar_walk, false);
  fer_y_above_ground(4);
  fer_take(a_r_scared_of_monkey);
  VZ_SLEEP(80);
  // Twenty pictures at 4 ticks carry the animal 320 px. It is not stopped afterwards, so it is
  // still running while the last part plays.
  fer_xvel_forward(static_cast<i32>(fer_px(4)));
  VZ_FRAMES_AT(20, 4);
  finish_complete();
  VZ_PART_AT(4);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(tulvek_feralux) {
  VZ_BEGIN(tulvek_feralux);
  VZ_JSRP(a_turn_into_animal);
  fer_animal_of(FerAnim::tulvek, true);
  move_multi(-16, 0);
  animal_on_ground();
  fer_lift(104);
  for (rA11 = 8; rA11; --rA11) {
    rA9 = feralux_anim(FerAnim::tulvek);
    VZ_PART_AT(5);
  }
  fer_xvel_forward(0x38000);
  obj(rA8).oyvel = -0x2C000;
  VZ_PART_AT(2);
  fer_stop();
  fer_take(a_r_burst_stabs);
  VZ_SLEEP(32);
  // Exactly the reverse of the dive, 3.5 px across and 2.75 px up or down each tick, so parts of
  // equal length bring the animal back to where it started.
  fer_xvel_forward(-0x38000);
  obj(rA8).oyvel = 0x2C000;
  VZ_PART_AT(2);
  fer_stop();
  // The loop below does not end, so a side process completes the kind after rA10 ticks.
  rA10 = 32;
  // A full pool completes at once.
  if (!finish_helper_proc(kFeraluxLateId, a_feralux_complete_later)) finish_complete();
  for (;;) {
    rA9 = feralux_anim(FerAnim::tulvek);
    VZ_PART_AT(5);
  }
}

// Derod walks to his distance first; cornered or out of time, the walk gives up into the pose
// (the kind completed on the way).
VZ_ROUTINE(derod_feralux) {
  VZ_BEGIN(derod_feralux);
  // Row 22 is this fighter's own id, the same row feralux_script_of gives this script.
  VZ_GRIMTIDE_ALIGN(static_cast<u32>(ochar_feralux_distances.get(22)));
  VZ_JSRP(a_turn_into_animal);
  fer_animal_of(FerAnim::derod, true);
  move_multi(-8, 0);
  animal_on_ground();
  VZ_SLEEP(96);
  fer_take(a_r_scared_explode);
  rA9 = feralux_anim(FerAnim::derod);
  VZ_PART_AT(5);
  finish_helper_proc(kFeraluxLateId, a_derod_piece_thrower);
  // The thrower starts its last piece at tick 76 and a piece lives 32 ticks, so the volley is over
  // well before these 128 ticks are.
  VZ_SLEEP(128);
  VZ_PART_AT(6);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(derod_piece_thrower) {
  VZ_BEGIN(derod_piece_thrower);
  for (rA11 = 20; rA11; --rA11) {
    finish_helper_proc(kFeraluxSideId, a_derod_piece);
    VZ_SLEEP(4);
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(derod_piece) {
  VZ_BEGIN(derod_piece);
  fer_separate_animal(content::anims::pose_frame(22, fer_items::kDerodPiece), false);
  if (rA8 == fer_body()) VZ_SUCIDE;
  obj(rA8).ozval = 81;
  fer_xvel_forward(static_cast<i32>(fer_px(10)));
  obj(rA8).oyvel = -static_cast<i32>(fer_px(static_cast<i32>(randu_of(6))));
  // At 10 px a tick the piece flies 120 px, then stops with the block sound and hangs for 20 ticks
  // before it is deleted.
  VZ_SLEEP(12);
  fer_stop();
  rsnd_big_block();
  VZ_SLEEP(20);
  delobj(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(grisk_feralux) {
  VZ_BEGIN(grisk_feralux);
  VZ_JSRP(a_turn_into_animal);
  fer_own_animation(FerAnim::grisk);
  move_multi(0, 88);
  VZ_PART_AT(5);
  VZ_SLEEP(50);
  VZ_PART_AT(5);
  fer_take(a_r_anteater_suck);
  VZ_PART_AT(5);
  VZ_SLEEP(60);
  VZ_PART_AT(5);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(vezi_elephant) {
  VZ_BEGIN(vezi_elephant);
  VZ_JSRP(a_turn_into_animal);
  fer_own_animation(FerAnim::dido);
  VZ_SLEEP(50);
  VZ_PART_AT(6);
  triple_sound_of(snd::kAnimalStomp);
  {
    const u32 me_o = rA8;
    fer_take(a_r_scream_ripped);
    if (const u32 hp = his_process()) {
      // Written into his saved registers after the takeover and with no sleep between, so his new
      // routine finds the table in rA11 and the winner's object in rA10 when it first runs.
      proc(hp).pa11 = ochar_ripped_anis.addr();
      proc(hp).pa10 = me_o;
    }
  }
  VZ_SLEEP(120);
  VZ_PART_AT(6);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(zorrin_eel) {
  VZ_BEGIN(zorrin_eel);
  VZ_JSRP(a_turn_into_animal);
  fer_own_animation(FerAnim::zorrin);
  VZ_SLEEP(30);
  fer_rate(4);
  fer_xvel_toward(fer_px(3));
  VZ_ANIMATE_TICKS(30);
  fer_stop();
  do_next_a9_frame(feralux_anim_part(FerAnim::zorrin, 2));
  VZ_SLEEP(8);
  do_next_a9_frame();
  f_norepell.set(768);
  fer_xvel_toward(fer_px(8));
  // With gravity at 0, six ticks take the animal 48 px forward and 48 px up; it is then placed on
  // the loser directly, wherever the leap ended.
  obj(rA8).oyvel = -static_cast<i32>(fer_px(8));
  obj(rA8).ograv = 0;
  VZ_SLEEP(6);
  fer_stop();
  if (const u32 h = his_object()) {
    set_obj_x(obj(rA8), obj_x(obj(h)));
    set_obj_y(obj(rA8), obj_y(obj(h)));
  }
  move_multi(0, -72);
  fer_take(a_r_eel_shock);
  rA10 = 192;
  // A full pool completes at once.
  if (!finish_helper_proc(kFeraluxLateId, a_feralux_complete_later)) finish_complete();
  rA9 = feralux_anim_part(FerAnim::zorrin, 3);
  VZ_PART_AT(8);
  // The helper may have completed the kind already if part 3 lasted longer than 192 ticks.
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(tyvask_feralux) {
  VZ_BEGIN(tyvask_feralux);
  VZ_JSRP(a_turn_into_animal);
  fer_own_animation(FerAnim::tyvask);
  fer_rate(5);
  VZ_ANIMATE_TICKS(120);
  obj(rA8).oyvel = -static_cast<i32>(fer_px(1));
  VZ_ANIMATE_TICKS(70);
  fer_stop();
  VZ_ANIMATE_TICKS(20);
  // His x is read once, so the flight aims at where he stood at that moment. Without an object for
  // him the animal's own x is used and the loop below ends at once.
  rA11 =
      his_object() ? static_cast<u32>(obj_x(obj(his_object()))) : static_cast<u32>(obj_x(obj(rA8)));
  // The animal's frames are as tall as the fighter, so even risen it shares the loser's height
  // band, and the push-apart would hold it off him.
  sans_repell_for_good();
  for (rA10 = kFerUntilCap; rA10; --rA10) {
    {
      const i32 d = obj_x(obj(rA8)) - static_cast<i32>(rA11);
      // Steps of 2 px cannot pass over a window of 5 px on either side. If the animal never gets
      // there, the cap ends the flight after 512 ticks.
      if (d >= -5 && d <= 5) break;
      // Recorded too, since the push-apart copies the fighter's velocity into his object every tick.
      KeepRegs keep{rA0};
      // rA0 carries the speed for set_x_vel, positive when the animal is left of the target;
      // KeepRegs puts the old rA0 back at the closing brace, before the sleep.
      rA0 = d < 0 ? fer_px(2) : static_cast<u32>(-static_cast<i32>(fer_px(2)));
      obj(rA8).oxvel = static_cast<i32>(rA0);
      call(a_set_x_vel);
    }
    VZ_SLEEP(1);
    next_anirate();
  }
  fer_stop();
  VZ_ANIMATE_TICKS(20);
  fer_take(a_r_carried_off);
  VZ_SLEEP(70);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(bram_feralux) {
  VZ_BEGIN(bram_feralux);
  VZ_JSRP(a_turn_into_animal);
  fer_own_animation(FerAnim::bram);
  VZ_SLEEP(50);
  VZ_PART_AT(4);
  fer_take(a_r_knocked_flying);
  VZ_SLEEP(20);
  VZ_PART_AT(4);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

}  // namespace vz
