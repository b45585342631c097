// The combo counter, throw praise, mercy title, finishing titles, corner peek and warning label.
#include "game/effects/fx_texts.h"

#include <cstring>

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/effects/explode.h"
#include "game/effects/fx_art.h"
#include "game/effects/title_word.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"

namespace vz {

namespace fx = content::fx;

namespace {

constexpr i32 px(i32 n) { return n << 16; }

// A no-scroll, screen-fixed object of `frame` at (x, y), id `id`, depth `z`, not yet in a list;
// 0 when the pool is empty.
u32 screen_object(u32 frame, i32 x, i32 y, u16 id, i32 z) {
  u32 s5 = rA5, s8 = rA8;
  rA5 = frame;
  gso_dmawnz_ns();
  const u32 o = rA8;
  rA5 = s5, rA8 = s8;
  if (!o) return 0;
  DispObj& d = obj(o);
  d.oflags = static_cast<i16>(d.oflags | kScreenRel);
  set_obj_x(d, x);
  set_obj_y(d, y);
  d.oid = static_cast<i16>(id);
  d.ozval = z;
  return o;
}

void insert(u32 o) {
  if (!o) return;
  KeepRegs keep{rA0};
  insobj(o);
}
void insert2(u32 o) {
  if (!o) return;
  KeepRegs keep{rA0};
  rA0 = o;
  insobj2();
}
void remove_any(u32 o) {
  if (!o) return;
  if (!obj_unlink(objlst.addr(), o) && !obj_unlink(objlst2.addr(), o) &&
      !obj_unlink(objlst3.addr(), o))
    return;  // already gone with its list
  obj_free(o);
}
void kill_and_delete(u16 id) {
  KeepRegs keep{rA0, rA1};
  kill_processes(id);
  rA0 = sext16(id);
  rA1 = 0xFFFFFFFF;
  kill_ocp();
}
void sound(u32 index) {
  KeepRegs keep{rA0};
  triple_sound(index);
}
bool attract() { return gstate.get() == 1; }
i16 width(u32 o) { return o ? obj(o).osizex : 0; }

}  // namespace

// ---- the combo counter ----

namespace {
constexpr i32 kComboEntry = px(15);
constexpr i32 kHitsY = 72, kDamageY = 88, kHitsGap = 7, kDamageGap = 1, kHitsShift = 38;

void slide_each(i32 (*next)(i32 v, i32 entry)) {
  for (u32 o : {rA8, rA9, rA10}) {
    if (!o) continue;
    DispObj& d = obj(o);
    d.oxvel = next(d.oxvel, d.ograv);
  }
}
}  // namespace

// rA9 = line (0 hits, 1 damage), rA10 = side, rA11 = the number. Keeps word, units and tens in
// rA8, rA9 and rA10 while it slides.
VZ_ROUTINE(combo_line) {
  VZ_BEGIN(combo_line);
  {
    const bool damage = rA9 != 0, left = rA10 == 2;
    const u32 value = rA11 > 99 ? 99 : rA11;
    const u32 tens = value / 10, units = value - 10 * tens;
    const u32 word = screen_object(fx_frame(damage ? fx::kComboDamage : fx::kComboHits), 0,
                                   damage ? kDamageY : kHitsY, kComboId, 0);
    const u32 u = screen_object(rd32(tamsy_small_numbers() + 4 * units), 0,
                                damage ? kDamageY : kHitsY, kComboId, 0);
    const u32 t = tens ? screen_object(rd32(tamsy_small_numbers() + 4 * tens), 0,
                                       damage ? kDamageY : kHitsY, kComboId, 0)
                       : 0;
    const i32 word_x = left ? -width(word) : 319;
    const i32 gap = damage ? kDamageGap : kHitsGap;
    const i32 units_x = word_x - width(u) - gap;
    const i32 shift = !damage && !left ? kHitsShift : 0;
    const i32 xs[3] = {word_x + shift, units_x + shift, units_x - width(t) + shift};
    const u32 objs[3] = {word, u, t};
    for (u32 i = 0; i < 3; ++i) {
      if (!objs[i]) continue;
      DispObj& d = obj(objs[i]);
      set_obj_x(d, xs[i]);
      d.oxvel = left ? kComboEntry : -kComboEntry;
      d.ograv = d.oxvel;  // kept for the way out
      insert2(objs[i]);
    }
    rA8 = word, rA9 = u, rA10 = t;
  }
  for (rA11 = 0; rA11 < 21; ++rA11) {
    VZ_SLEEP(1);
    slide_each([](i32 v, i32) { return v - (v >> 3); });
  }
  VZ_SLEEP(2);
  slide_each([](i32, i32) { return 0; });
  VZ_SLEEP(72);
  slide_each([](i32, i32 entry) { return -entry; });
  VZ_SLEEP(10);
  remove_any(rA8);
  remove_any(rA9);
  remove_any(rA10);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_combo) {
  VZ_BEGIN(fx_combo);
  kill_and_delete(kComboId);
  proc(rA13).procid = static_cast<i16>(kComboId);
  // The hits line starts at once; this process makes the damage line 10 ticks later.
  rA9 = rA10;  // the damage, kept over the wait
  rA10 = obj(rA8).oid == 2 ? 2 : 1;
  {
    KeepRegs keep{rA9};
    rA9 = 0;
    new_process(kComboId, a_combo_line);
  }
  VZ_SLEEP(10);
  rA11 = rA9;
  rA9 = 1;
  VZ_JUMP(a_combo_line);
}

// ---- throw praise ----

namespace {
constexpr const char* kPraise[4] = {"OUTSTANDING THROW !", "SUPERB THROW !", "EXCELLENT THROW !",
                                    "WELL DONE THROW !"};
constexpr u32 kPraiseSounds[4] = {snd::kOutstanding, snd::kSuperb, snd::kExcellent, snd::kWellDone};
}  // namespace

const GameArray<u8, 80> throw_rating_strings{"throw_rating_strings", [](u32 a) {
                                               for (const char* s : kPraise) {
                                                 const u32 n = static_cast<u32>(std::strlen(s)) + 1;
                                                 std::memcpy(mem.at(a, n), s, n);
                                                 a += n;
                                               }
                                             }};
const GameArray<u32, 8> throw_rating_table{"throw_rating_table", [](u32 a) {
                                             u32 s = throw_rating_strings.addr();
                                             for (u32 i = 0; i < 4; ++i) {
                                               wr32(a + 8 * i, s);
                                               wr32(a + 8 * i + 4, kPraiseSounds[i]);
                                               s += static_cast<u32>(std::strlen(kPraise[i])) + 1;
                                             }
                                           }};

VZ_ROUTINE(fx_throw_praise) {
  VZ_BEGIN(fx_throw_praise);
  proc(rA13).procid = static_cast<i16>(kPraiseId);
  VZ_SLEEP(69);
  randu(4);
  rA10 = throw_rating_table.addr() + 8 * (rA0 - 1);
  sound(rd32(rA10 + 4));
  // The letters are laid out into an empty second list, so they come out as a chain of their own.
  rA11 = objlst2.get();
  objlst2.set(0);
  rA8 = rd32(rA10);
  rA9 = 192u << 16 | 160;
  VZ_JSRP(a_pds_centered);
  {
    const u32 chain = objlst2.get();
    objlst2.set(rA11);
    if (chain) {
      u32 last = chain;
      for (u32 p = chain; p; p = obj(p).olink) {
        obj(p).oid = static_cast<i16>(kPraiseId);
        obj(p).ozval = 0x1000 << 16;
        last = p;
      }
      // In front of everything without sorting: the chain goes to the head of the main list.
      obj(last).olink = objlst.get();
      objlst.set(chain);
    }
  }
  VZ_SLEEP(64);
  kill_and_delete(kPraiseId);
  VZ_SUCIDE;
}

// ---- the mercy title ----

constexpr i16 kMercyGhostPal = 9;
VZ_DECLARE(mercy_ghost_proc);
// Shows the afterimage rA8 for 20 ticks.
VZ_ROUTINE(mercy_ghost_proc) {
  VZ_BEGIN(mercy_ghost_proc);
  VZ_SLEEP(20);
  // A new title word may have cleared it already (and its record gone to someone else).
  if (obj(rA8).oid == static_cast<i16>(kTitleWordId) && obj(rA8).opal == kMercyGhostPal) {
    delobj(rA8);
  }
  VZ_SUCIDE;
}

namespace {
constexpr i32 kMercyX = 164, kMercyFirstY = 0, kMercyDepth = 0x1E;
constexpr u32 kMercyStep = 0x08, kMercyFall = 0x3800;

// Places the word rA8 at scale rA10 in its full-size box at (164, whole y of rA11).
void place_mercy() {
  DispObj& d = obj(rA8);
  d.oscale = rA10 << 16 | rA10;
  set_obj_x(d, center_scaled(kMercyX, d.osizex, rA10));
  set_obj_y(d, center_scaled(whole(static_cast<i32>(rA11)), d.osizey, rA10));
}

void mercy_ghost() {
  const DispObj& w = obj(rA8);
  const u32 o = screen_object(w.oshape, obj_x(w), obj_y(w), kTitleWordId, w.ozval - 1);
  if (!o) return;
  DispObj& d = obj(o);
  d.oscale = w.oscale;
  d.oflags2 = w.oflags2;
  d.oflags = static_cast<i16>(d.oflags | 0x80);
  d.opal = kMercyGhostPal;
  RegisterFile saved = regs_save();
  rA8 = o;
  new_process(kFxId, a_mercy_ghost_proc);
  const bool started = rA0 != 0;
  regs_load(saved);
  if (started)
    insert(o);
  else
    obj_free(o);
}
}  // namespace

// rA8 the word, rA9 its y speed, rA10 the scale, rA11 the full-size y (16.16).
VZ_ROUTINE(fx_mercy) {
  VZ_BEGIN(fx_mercy);
  kill_and_delete(kTitleWordId);
  VZ_SLEEP(1);
  proc(rA13).procid = static_cast<i16>(kTitleWordId);
  VZ_SLEEP(48);
  rA8 = screen_object(fx_frame(fx::kMercyWord), kMercyX, kMercyFirstY, kTitleWordId, kMercyDepth);
  if (!rA8) VZ_SUCIDE;
  obj(rA8).oflags2 |= kScaledBit;
  insert(rA8);
  rA9 = px(6);
  rA11 = px(kMercyFirstY);
  for (rA10 = 0x30; rA10 < 0x100; rA10 += kMercyStep) {
    place_mercy();
    mercy_ghost();
    VZ_SLEEP(1);
    rA11 += rA9;
    rA9 -= kMercyFall;
  }
  rA10 = 0x100;
  place_mercy();
  for (rA9 = 0; rA9 < 5; ++rA9) {
    obj(rA8).opal = 8;
    VZ_SLEEP(4);
    obj(rA8).opal = 6;
    VZ_SLEEP(5);
  }
  delobj(rA8);
  VZ_SLEEP(8);
  VZ_SUCIDE;
}

// ---- finishing titles ----

VZ_DECLARE(finish_play_proc);
// Plays the picture rA8's script rA9 at 4 ticks a frame; the picture stays.
VZ_ROUTINE(finish_play_proc) {
  VZ_BEGIN(finish_play_proc);
  VZ_ANIMATE(4);
  VZ_SUCIDE;
}

namespace {
// A picture of `script`'s first frame, no scroll, at (x, y) (x centred when `centred`).
u32 finish_picture(u32 script, i32 x, i32 y, i32 z, bool centred) {
  const u32 o = screen_object(rd32(script), x, y, kFxId, z);
  if (!o) return 0;
  if (centred) set_obj_x(obj(o), x - obj(o).osizex / 2);
  insert(o);
  return o;
}
}  // namespace

VZ_ROUTINE(fx_finish_title_12) {
  VZ_BEGIN(fx_finish_title_12);
  sound(snd::kGrimtideTitle);
  rA8 = finish_picture(a_finish_grimtide.addr(), 159, 80, 1000 << 16, true);
  if (!rA8) VZ_SUCIDE;
  VZ_ANIMATE_SCRIPT(a_finish_grimtide.addr(), 4);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_finish_title_3) {
  VZ_BEGIN(fx_finish_title_3);
  sound(snd::kFeraluxTitle);
  rA8 = finish_picture(a_finish_feralux.addr(), 72, 80, 0x100 << 16, false);
  if (!rA8) VZ_SUCIDE;
  {
    // The picture plays in a process of its own: the effect ends 42 ticks from its start
    // whatever the script's length.
    RegisterFile saved = regs_save();
    rA9 = a_finish_feralux.addr();
    new_process(kFxId, a_finish_play_proc);
    regs_load(saved);
  }
  VZ_SLEEP(42);
  VZ_SUCIDE;
}

VZ_DECLARE(finish_sound_proc);
VZ_ROUTINE(finish_sound_proc) {
  VZ_BEGIN(finish_sound_proc);
  sound(snd::kAmicadeTitle);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_finish_title_4) {
  VZ_BEGIN(fx_finish_title_4);
  {
    RegisterFile saved = regs_save();
    new_process(kFxId, a_finish_sound_proc);
    for (u32 script : {a_finish_amicade.addr(), a_finish_star.addr()}) {
      const bool word = script == a_finish_amicade.addr();
      rA8 = finish_picture(script, 159, word ? 80 : 70, 0x100 << 16, word);
      if (!rA8) break;
      rA9 = script;
      new_process(kFxId, a_finish_play_proc);
    }
    regs_load(saved);
  }
  VZ_SUCIDE;
}

VZ_DECLARE(falling_letter_proc);
// Letter rA10 (0..7) of the kind 5 title: waits, falls, bounces twice and stays.
VZ_ROUTINE(falling_letter_proc) {
  VZ_BEGIN(falling_letter_proc);
  randu(16);
  VZ_SLEEP(15 + rA0);
  rA8 = screen_object(fx_frame(fx::Frame(fx::kLetter0 + rA10)), 40 + 30 * static_cast<i32>(rA10),
                      -48, kFxId, static_cast<i32>(7 - rA10) << 16);
  if (!rA8) VZ_SUCIDE;
  insert(rA8);
  obj(rA8).oyvel = px(2);
  for (rA11 = 0; rA11 < 3; ++rA11) {
    while (obj_y(obj(rA8)) < 77) {
      VZ_SLEEP(1);
      obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, 0x3000);
    }
    set_obj_y(obj(rA8), 77);
    if (rA11 == 2) break;
    {
      // Bounces of 2 to 4, then 1 to 2 pixels a tick.
      const u32 lo = rA11 ? 1 : 2, span = rA11 ? 1 : 2;
      randu(span << 16);
      obj(rA8).oyvel = -static_cast<i32>((lo << 16) + rA0 - 1);
    }
    VZ_SLEEP(1);
  }
  stop_a8();
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_finish_title_5) {
  VZ_BEGIN(fx_finish_title_5);
  {
    {
      KeepRegs keep{rA3};
      send_request(track_request(18));
    }
    RegisterFile saved = regs_save();
    for (i32 i = 7; i >= 0; --i) {
      rA10 = static_cast<u32>(i);
      new_process(kFxId, a_falling_letter_proc);
    }
    regs_load(saved);
  }
  VZ_SLEEP(96);
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_finish_title_6) {
  VZ_BEGIN(fx_finish_title_6);
  kill_processes(9);
  kill_processes(6);
  rA10 = p1_matchw.get() == 2 ? p2_obj.get() : p1_obj.get();
  rA8 = screen_object(rd32(a_finish_ravagix.addr()), 68, 80, kFxId, 0x100 << 16);
  if (!rA8) VZ_SUCIDE;
  insert(rA8);
  if (rA10) {
    DispObj& l = obj(rA10);
    set_obj_y(l, 103);
    set_obj_x(l, whole(worldtlx.get()) + 68);
    l.ochar = 0;
    l.oflags2 |= kNoScroll | kNoEdge;
  }
  rA9 = a_finish_ravagix.addr();
  for (;;) {
    do_next_a9_frame();
    if (rZ) break;
    rsnd_big_smack();
    if (rA10) {
      set_obj_x(obj(rA10), obj_x(obj(rA10)) + 28);
      KeepRegs keep{rA8};
      rA8 = rA10;
      spray_blood(1);
    }
    VZ_SLEEP(6);
  }
  sound(snd::kRavagixTitle);
  VZ_SUCIDE;
}

// ---- the corner peek and the uppercut sounds ----

const GameArray<u32, 6> uppercut_sounds{"uppercut_sounds", [](u32 a) {
                                          const u32 s[6] = {snd::kGong,     snd::kSuperb,
                                                            snd::kWellDone, snd::kCheer1,
                                                            snd::kCheer2,   snd::kCheer3};
                                          for (u32 i = 0; i < 6; ++i) wr32(a + 4 * i, s[i]);
                                        }};

// rA8 and rA9 the two halves, rA11 the sound.
VZ_ROUTINE(fx_lava_kesh) {
  VZ_BEGIN(fx_lava_kesh);
  proc(rA13).procid = static_cast<i16>(kPeekId);
  rA8 = screen_object(fx_frame(fx::kPeekLeft), 312, 196, kPeekId, 100 << 16);
  rA9 = screen_object(fx_frame(fx::kPeekRight), 312 + width(rA8), 196, kPeekId, 100 << 16);
  insert2(rA8);
  insert2(rA9);
  for (u32 o : {rA8, rA9})
    if (o) obj(o).oxvel = -px(8);
  VZ_SLEEP(6);
  for (u32 o : {rA8, rA9})
    if (o) obj(o).oxvel = 0;
  sound(rA11);
  VZ_SLEEP(32);
  for (u32 o : {rA8, rA9})
    if (o) obj(o).oxvel = px(8);
  VZ_SLEEP(16);
  remove_any(rA8);
  remove_any(rA9);
  VZ_SUCIDE;
}

VZ_ROUTINE(halvik_peek) {
  VZ_BEGIN(halvik_peek);
  if (attract() || p1_bar.get() == 0 || p2_bar.get() == 0) VZ_SUCIDE;
  VZ_JUMP(a_fx_lava_kesh);
}

VZ_ROUTINE(fx_random_cry) {
  VZ_BEGIN(fx_random_cry);
  randu(6);
  sound(uppercut_sounds.get(rA0 - 1));
  VZ_SUCIDE;
}

VZ_ROUTINE(fx_uppercut_sound) {
  VZ_BEGIN(fx_uppercut_sound);
  for (i16 ch : {p1_char.get(), p2_char.get()})
    if (ch == roster::drelmo || ch == roster::vetra_orrug) VZ_SUCIDE;
  kill_processes(kUppercutSoundId);
  proc(rA13).procid = static_cast<i16>(kUppercutSoundId);
  VZ_SLEEP(19);
  randper(40);
  if (rC) {
    rA11 = snd::kPeekCall;
    VZ_JUMP(a_halvik_peek);
  }
  randper(20);
  if (rC) {
    sound(snd::kUppercutRareCall);
    VZ_SUCIDE;
  }
  VZ_JUMP(a_fx_random_cry);
}

VZ_ROUTINE(fx_delayed_peek) {
  VZ_BEGIN(fx_delayed_peek);
  if (attract()) VZ_SUCIDE;
  VZ_SLEEP(19);
  VZ_JUMP(a_halvik_peek);
}

// ---- the warning label ----

VZ_ROUTINE(fx_warning_label) {
  VZ_BEGIN(fx_warning_label);
  if (attract()) VZ_SUCIDE;
  {
    const bool left = rA11 == 1;
    const u16 id = left ? kLabelLeftId : kLabelRightId;
    proc(rA13).procid = static_cast<i16>(id);
    rA8 = screen_object(fx_frame(fx::kWarning), left ? 120 : 168, 42, id, 0);
  }
  if (!rA8) VZ_SUCIDE;
  insert(rA8);
  sound(snd::kPop);
  for (rA10 = 0; rA10 < 12; ++rA10) {
    set_obj_y(obj(rA8), 42 - 128);
    VZ_SLEEP(6);
    set_obj_y(obj(rA8), 42);
    VZ_SLEEP(6);
  }
  delobj(rA8);
  VZ_SUCIDE;
}

}  // namespace vz
