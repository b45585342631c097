#include "game/frontend/ladder.h"

#include <array>

#include "content/versus_content.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/versus.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace vc = content::versus;

VZ_DECLARE(ladder_no_step);
VZ_DECLARE(ladder_step_u);
VZ_DECLARE(ladder_step_2u);
VZ_DECLARE(ladder_step_minus_u);
VZ_DECLARE(ladder_step_minus_2u);

namespace {

constexpr i16 E = 0x80;  // an endurance group's entry: E + group
constexpr std::array<std::array<std::array<i16, 11>, kTowers>, kLadderSets> kSets = {{
    {{{6, 3, 31, 28, 7, E + 2, 24, 25},
      {36, 1, 17, 26, 11, 14, E + 2, 24, 25},
      {17, 34, 5, 4, 23, 15, 0, E + 12, 24, 25},
      {20, 3, 19, 13, 35, 18, 10, E + 6, 30, E + 16, 25}}},
    {{{19, 31, 11, 36, 10, E + 2, 24, 25},
      {35, 8, 9, 18, 6, 15, E + 8, 24, 25},
      {1, 5, 13, 33, 21, 3, 26, E + 9, 24, 25},
      {20, 16, 4, 23, 6, 3, 9, E + 10, E + 17, 24, 25}}},
    {{{7, 22, 28, 31, E + 11, 32, 24, 25},
      {36, 10, 33, 8, 5, 34, E + 5, 24, 25},
      {29, 0, 9, 18, 28, 31, 11, E + 6, 24, 25},
      {18, 21, 15, 34, 26, 14, 13, E + 7, E + 18, 24, 25}}},
    {{{19, 5, 33, 4, 7, E + 15, 24, 25},
      {31, 7, 15, 9, 10, 36, E + 3, 24, 25},
      {35, 15, 34, 16, 0, 3, 33, 32, E + 4, 25},
      {22, 23, 15, 2, 8, 14, E + 8, 32, E + 18, 24, 25}}},
    {{{16, 22, 26, 18, 1, E + 5, 24, 25},
      {15, 19, 11, 29, 10, 9, E + 6, 24, 25},
      {35, 29, 31, 11, 14, 8, 2, E + 7, 30, 25},
      {18, 20, 23, 19, 13, 1, 0, E + 9, E + 17, 24, 25}}},
    {{{20, 17, 14, 21, 28, E + 13, 24, 25},
      {21, 22, 20, 15, 17, 16, E + 14, 24, 25},
      {17, 20, 21, 16, 23, 4, 5, 24, E + 1, 25},
      {21, 17, 20, 19, 16, 6, 14, E + 13, 32, E + 19, 25}}},
}};

// The layouts: rows {tower, x step after it}; the last layout (continuing) has no steps and
// every row offset 0.
enum Step : u8 { kNoStep, kStepU, kStep2U, kStepMinusU, kStepMinus2U };
struct LayoutRow {
  u8 tower;
  Step step;
};
constexpr u32 kLayouts = 5, kContinuing = 4, kLayoutRowBytes = 10;
constexpr LayoutRow kLayoutRows[kLayouts][kTowers] = {
    {{0, kStepU}, {1, kStepU}, {2, kStepU}, {3, kNoStep}},
    {{1, kStepMinusU}, {0, kStep2U}, {2, kStepU}, {3, kNoStep}},
    {{2, kStepU}, {3, kStepMinus2U}, {1, kStepMinusU}, {0, kNoStep}},
    {{3, kStepMinusU}, {2, kStepMinusU}, {1, kStepMinusU}, {0, kNoStep}},
    {{0, kNoStep}, {1, kNoStep}, {2, kNoStep}, {3, kNoStep}},
};

// Per tower: the sound when chosen, the vertical speed of the zoom, the difficulty set.
constexpr u32 kTowerSound[kTowers] = {snd::kLadderTower1, snd::kLadderTower2, snd::kLadderTower3,
                                      snd::kLadderTower4};
constexpr i32 kZoomYVel[kTowers] = {-2, -2, 5, 5};
constexpr u32 kQuarterScale = 0x00400040, kScaleStep = 0x00060006;
constexpr i32 kStartX = 59, kStartY = 94, kBadgeX = 59, kBadgeY = 197, kLabelDy = 16;
constexpr i32 kCentreX = 144, kCentreSlack = 3, kLadderCentre = 160, kHeadingY = 24;
constexpr i32 kClimbStop = 199, kClimbSpeed = 3, kButtonTicks = 16;
constexpr i32 kClimbPortraitX = 108, kClimbPortraitY = 177;
constexpr i32 kOffLeft = 16, kOffRight = 305;
constexpr u32 kBadgeTicks = 5, kBadgeShowTicks = 64, kSweepTicks = 2, kCentreLimit = 300;
constexpr i32 kTowerZ = 10, kPortraitZ = 500 << 16, kBadgeZ = 0x200;

const GameString s_choose_path{"s_choose_path", vc::kHeading.data()};

const GameVar<i16> ladder_delay{"ladder_delay"}, ladder_held{"ladder_held"};
const GameVar<u32> ladder_badge{"ladder_badge"}, ladder_label{"ladder_label"},
    ladder_me{"ladder_me"}, ladder_me_frame{"ladder_me_frame"}, ladder_me_box{"ladder_me_box"};

u32 step_routine(Step s) {
  switch (s) {
    case kStepU: return a_ladder_step_u;
    case kStep2U: return a_ladder_step_2u;
    case kStepMinusU: return a_ladder_step_minus_u;
    case kStepMinus2U: return a_ladder_step_minus_2u;
    default: return a_ladder_no_step;
  }
}

const GameArray<u8, kLayouts*(kTowers + 1) * kLayoutRowBytes> ladder_layouts{
    "ladder_layouts", [](u32 a) {
      for (u32 l = 0; l < kLayouts; ++l) {
        const u32 at = a + l * (kTowers + 1) * kLayoutRowBytes;
        for (u32 r = 0; r < kTowers; ++r) {
          const LayoutRow& row = kLayoutRows[l][r];
          wr32(at + r * kLayoutRowBytes, baklst_addr(row.tower + 1u));
          wr32(at + r * kLayoutRowBytes + 4, step_routine(row.step));
          wr16(at + r * kLayoutRowBytes + 8, l == kContinuing ? 0 : row.tower);
        }
        wr32(at + kTowers * kLayoutRowBytes, 0);
      }
    }};
u32 layout(u32 l) { return ladder_layouts.addr_of(l * (kTowers + 1) * kLayoutRowBytes); }

u32 tower_list(u32 t) { return rd32(tower_descriptors.addr_of(8 * t + 4)); }
u32 tower_rungs(u32 t) { return rd16(tower_descriptors.addr_of(8 * t + 2)); }
u32 chooser_word() { return p1_state.get() == kPlayerIn ? switch_word.get() : switch2.get(); }
u32 chooser_buttons() { return p1_state.get() == kPlayerIn ? kSwAttack1 : kSwAttack2; }
i16 human_char() { return p1_state.get() == kPlayerIn ? p1_char.get() : p2_char.get(); }

u32 ladder_picture(u32 ref, i32 x, i32 y, i32 z) { return versus_picture(ref, x, y, z, 0); }
void into(u32 head, u32 o) {
  if (o) obj_insert(head, o);
}

// The tower's rung frames, top first (the frames are the list's objects with a portrait link).
u32 rung(u32 t, u32 n) {
  u32 p = rd32(tower_list(t));
  for (u32 i = 0; p && obj(p).ograv && i < n; ++i) p = obj(p).olink;
  return p && obj(p).ograv ? p : 0;
}
u32 rung_count(u32 t) {
  u32 n = 0;
  for (u32 p = rd32(tower_list(t)); p && obj(p).ograv; p = obj(p).olink) ++n;
  return n;
}

// Builds tower t of the set at `base` into its background list, top rung first, the portraits
// after the frames.
void build_tower(u32 t, u32 base) {
  const u32 head = tower_list(t);
  delete_list(head);
  const u32 first = base + kTowerOffset[t];
  u32 frames[11] = {}, mugs[11] = {};
  u32 n = 0;
  for (u32 i = tower_rungs(t); i-- > 0;) {
    const u32 f = ladder_picture(vc::frame_ref(vc::kRung), 0, 0, kTowerZ);
    const u32 m =
        f ? ladder_picture(ladder_mug(static_cast<i16>(rd16(first + 2 * i))), 0, 0, kTowerZ + 1)
          : 0;
    if (!f) break;
    if (!m) {
      rA0 = f;
      obj_free(f);
      break;
    }
    obj(f).ograv = static_cast<i32>(m);
    obj(f).oyvel = obj(m).oyvel = -kClimbSpeed << 16;
    frames[n] = f;
    mugs[n++] = m;
  }
  u32 cell = head;
  for (u32 i = 0; i < n; ++i, cell = frames[i - 1]) wr32(cell, frames[i]);
  for (u32 i = 0; i < n; ++i, cell = mugs[i - 1]) wr32(cell, mugs[i]);
  wr32(cell, 0);
}

void badge_to(u32 t) {
  const i32 x = kBadgeX + static_cast<i32>(kBadgeStep * t);
  if (u32 b = ladder_badge.get()) set_obj_x(obj(b), x - vc::kBadgeW / 2);
  if (u32 l = ladder_label.get()) {
    versus_show(l, vc::kFirstTowerLabel + t);
    set_obj_x(obj(l), x - vc::kTowerLabelW / 2);
  }
}

// The player's portrait and its highlight frame at (x, y) in the second list.
void my_portrait(i32 x, i32 y) {
  ladder_me.set(ladder_picture(ladder_mug(human_char()), x, y, kPortraitZ));
  into(objlst2.addr(), ladder_me.get());
  ladder_me_box.set(ladder_picture(vc::frame_ref(vc::kHighlight), x - 2, y - 2, kPortraitZ + 1));
  if (u32 b = ladder_me_box.get()) obj(b).oid = static_cast<i16>(kLadderObjId);
  into(objlst2.addr(), ladder_me_box.get());
}

void brighten(u32 o, i16 b) {
  if (!o) return;
  obj(o).obright = b;
  if (u32 m = static_cast<u32>(obj(o).ograv)) obj(m).obright = b;
}

void next_battle_lists() {
  clear_avail_morph();
  set_drone_ochar();
  add_new_morphs(static_cast<u32>(p1_char.get()));
  add_new_morphs(static_cast<u32>(p2_char.get()));
  const bool morpher = p1_char.get() == 12 || p2_char.get() == 12;
  is_endurance_possible(p1_state.get() == kPlayerIn ? 0 : 1);
  if (rC) {
    // The next member is only looked at: the flow counts the members it brings in itself.
    const u32 game = game_process();
    const i16 brought = game ? pdata<GameProcData>(game).endurance : 0;
    a0_next_endurance_guy();
    if (game) pdata<GameProcData>(game).endurance = brought;
    if (!rN) call(a_add_new_morphs);
    if (f_morph.get() == 1 && morpher) {
      add_new_morphs(static_cast<u32>(morph_id1.get(0)));
    }
    call(a_calculate_fighter_ids);
    const i16 m = f_morph.get();
    if (m) f_morph.set(1);
    call(a_adjust_morph_list);
    f_morph.set(m);
  } else {
    if (f_morph.get() == 1 && morpher) {
      add_new_morphs(static_cast<u32>(morph_id1.get(0)));
      add_new_morphs(static_cast<u32>(morph_id1.get(1)));
    }
    call(a_calculate_fighter_ids);
    call(a_adjust_morph_list);
  }
  if (!(fighter_ids.get(2) == -1 && fighter_ids.get(3) == -1) && curback.get() >= 0 &&
      curback.get() < static_cast<i16>(bgnd_2on2_mod_xref.count()))
    curback.set(bgnd_2on2_mod_xref.get(static_cast<u32>(curback.get())));
  ochar_force_curback();
  rA2 = static_cast<u32>(curback.get());
  host().LoadBackgroundNoProcess();
}

}  // namespace

const GameArray<i16, kLadderSets * kLadderSetBytes / 2> ladder_sets{
    "ladder_sets", [](u32 a) {
      for (u32 s = 0; s < kLadderSets; ++s)
        for (u32 t = 0; t < kTowers; ++t) {
          const u32 at = a + s * kLadderSetBytes + kTowerOffset[t];
          for (u32 i = 0; i < kTowerRungs[t]; ++i)
            wr16(at + 2 * i, static_cast<u16>(kSets[s][t][i]));
          wr16(at + 2 * kTowerRungs[t], static_cast<u16>(kLadderEnd));
        }
    }};

const GameArray<u32, kMugs> ochar_order_mugs{"ochar_order_mugs", [](u32 a) {
                                               for (u32 i = 0; i < kMugs; ++i)
                                                 wr32(a + 4 * i,
                                                      vc::frame_ref(vc::kFirstPortrait + i));
                                             }};

const GameArray<u8, 8 * kTowers> tower_descriptors{
    "tower_descriptors", [](u32 a) {
      for (u32 t = 0; t < kTowers; ++t) {
        wr16(a + 8 * t, static_cast<u16>(kTowerOffset[t] + 2 * (kTowerRungs[t] - 1)));
        wr16(a + 8 * t + 2, static_cast<u16>(kTowerRungs[t]));
        wr32(a + 8 * t + 4, baklst_addr(t + 1));
      }
    }};

const GameVar<i32> ladder_x{"ladder_x"}, ladder_y{"ladder_y"}, ladder_x_vel{"ladder_x_vel"},
    ladder_y_vel{"ladder_y_vel"};
const GameVar<u32> ladder_scale{"ladder_scale"}, ladder_order{"ladder_order"},
    ladder_base{"ladder_base"};
const GameVar<i16> ladder_cursor{"ladder_cursor"};

u32 ladder_mug(i16 entry) {
  u32 n = static_cast<u16>(entry);
  if (n & static_cast<u32>(kEnduranceBit)) {
    // Groups 20 and on (the reward ladders') have no portrait of their own.
    n = (n & 0x7F) + kMugGroupBase;
    if (n >= kMugs) n = kMugGroupBase + 1;
  } else if (n >= vc::kFaces) {
    n = 0;
  }
  return ochar_order_mugs.get(n);
}

// The x steps of the layout rows: rA3 the running x, rA5 the scale s; u = 288 s / 256.
VZ_ROUTINE(ladder_no_step) {
  VZ_BEGIN(ladder_no_step);
  VZ_END;
}
VZ_ROUTINE(ladder_step_u) {
  VZ_BEGIN(ladder_step_u);
  rA3 += 288 * rA5 / 256;
  VZ_END;
}
VZ_ROUTINE(ladder_step_2u) {
  VZ_BEGIN(ladder_step_2u);
  rA3 += 2 * (288 * rA5 / 256);
  VZ_END;
}
VZ_ROUTINE(ladder_step_minus_u) {
  VZ_BEGIN(ladder_step_minus_u);
  rA3 -= 288 * rA5 / 256;
  VZ_END;
}
VZ_ROUTINE(ladder_step_minus_2u) {
  VZ_BEGIN(ladder_step_minus_2u);
  rA3 -= 2 * (288 * rA5 / 256);
  VZ_END;
}

VZ_ROUTINE(ladder_hook) {
  VZ_BEGIN(ladder_hook);
  {
    KeepRegs keep{rA2, rA3, rA5};
    ladder_y.set(add_wrap(ladder_y.get(), ladder_y_vel.get()));
    ladder_x.set(add_wrap(ladder_x.get(), ladder_x_vel.get()));
    rA5 = ladder_scale.get() & 0xFFFF;
    const i32 s = static_cast<i32>(rA5);
    const i32 h = kRungH * s / 256, w = kRungW * s / 256;
    rA3 = static_cast<u32>(whole(ladder_x.get()));
    for (u32 row = ladder_order.get(); row && rd32(row); row += kLayoutRowBytes) {
      const u32 head = rd32(row);
      const i32 x = static_cast<i32>(rA3) - w / 2;
      i32 y = whole(ladder_y.get()) - sext16(rd16(row + 8)) * h;
      if (rd32(head)) {
        if (x > kOffRight || x + w < kOffLeft) {
          // Off screen: dropped for good.
          delete_list(head);
        } else {
          for (u32 p = rd32(head); p && obj(p).ograv; p = obj(p).olink, y += h) {
            DispObj& f = obj(p);
            DispObj& m = obj(static_cast<u32>(f.ograv));
            set_obj_x(f, x);
            set_obj_y(f, y);
            f.oscale = m.oscale = ladder_scale.get();
            set_obj_x(m, x + kPortraitDx * s / 256);
            set_obj_y(m, y + kPortraitDy * s / 256);
          }
        }
      }
      call(rd32(row + 4));
    }
  }
  VZ_END;
}

// rA8 the badge.
VZ_ROUTINE(badge_spinner) {
  VZ_BEGIN(badge_spinner);
  for (rA11 = 0; rA11 < vc::kBadgeFrames; ++rA11) {
    versus_show(rA8, vc::kFirstBadge + rA11);
    VZ_SLEEP(kBadgeTicks);
  }
  VZ_JUMP(a_wait_forever);
}

namespace {

// The ladder screen: the versus art, the towers' background and planes, the music.
void ladder_screen() {
  murder_myoinit();
  call_every_tick.set(0);
  screen_loads(true);
  load_art(vc::kSlot, kVersusArtFile);
  // The towers (lists 1-4) stand in front of background 32 (plane 8), under the portrait and badge.
  load_background(kLadderBackground);
  set_up_planes(ladder_mod());
  music(kLadderMusic);
  f_novel.set(1);
  f_nomercy.set(0);
  ladder_x_vel.set(0);
  ladder_y_vel.set(0);
}

// A ladder under way: only its tower (rA10), unscaled, with the player's portrait on his rung.
void climb_tower() {
  rA10 = static_cast<u32>(ladder.get()) < kTowers ? static_cast<u32>(ladder.get()) : 0;
  for (u32 t = 0; t < kTowers; ++t) {
    delete_list(tower_list(t));
  }
  build_tower(rA10, map_start.get() - kTowerOffset[rA10]);
  ladder_scale.set(kUnscaled);
  const i32 pos = map_position.get();
  const i32 y = kLadderCentre - kRungH * static_cast<i32>(tower_rungs(rA10)) +
                (pos == 0 ? kRungH + 1 : kRungH * pos);
  ladder_y.set(y << 16);
  ladder_x.set(kLadderCentre << 16);
  ladder_order.set(layout(kContinuing));
  call_every_tick.set(a_ladder_hook);
  for (u32 p = rd32(tower_list(rA10)); p; p = obj(p).olink) obj(p).oyvel = 0;
  f_novel.set(0);
  my_portrait(kClimbPortraitX, kClimbPortraitY);
}

// One tick of the climb, `climbed` pixels up so far: the portrait and its box rise.
void climb_step(u32 climbed) {
  const i32 dy = static_cast<i32>(climbed) + kClimbSpeed > kRungH
                     ? kRungH - static_cast<i32>(climbed)
                     : kClimbSpeed;
  for (u32 o : {ladder_me.get(), ladder_me_box.get()})
    if (o) set_obj_y(obj(o), obj_y(obj(o)) - dy);
}

// The first battle: a random set of towers.
void pick_tower_set() {
  randu(kLadderSets);
  ladder_base.set(ladder_sets.addr() + kLadderSetBytes * (rA0 - 1));
  screen_sound(snd::kLadderChoosePath);
}

// The four towers small, the badge and its label over the first, the badge spinning.
void show_towers() {
  ladder_scale.set(kQuarterScale);
  ladder_x.set(kStartX << 16);
  ladder_y.set(kStartY << 16);
  ladder_x_vel.set(0);
  for (u32 t = 0; t < kTowers; ++t) build_tower(t, ladder_base.get());
  ladder_order.set(layout(0));
  call_every_tick.set(a_ladder_hook);
  ladder_badge.set(ladder_picture(vc::frame_ref(vc::kFirstBadge), 0, kBadgeY, kBadgeZ));
  if (u32 b = ladder_badge.get()) obj(b).oid = static_cast<i16>(kLadderObjId);
  into(objlst2.addr(), ladder_badge.get());
  ladder_label.set(ladder_picture(vc::frame_ref(vc::kFirstTowerLabel), 0,
                                  kBadgeY + kLabelDy + vc::kBadgeH / 2, kBadgeZ));
  into(objlst2.addr(), ladder_label.get());
  badge_to(0);
  if (ladder_badge.get()) {
    KeepRegs keep{rA8};
    rA8 = ladder_badge.get();
    new_process(kBadgeSpinnerId, a_badge_spinner);
  }
  ladder_cursor.set(0);
  ladder_delay.set(0);
}

// One tick of the choice: the cursor moves with left and right. Answers true when an attack
// button takes the tower under it.
bool choice_tick() {
  if (ladder_delay.get()) {
    ladder_delay.set(static_cast<i16>(ladder_delay.get() - 1));
    return false;
  }
  const u32 down = ~chooser_word();
  if (down & chooser_buttons()) return true;
  const i16 t = ladder_cursor.get();
  i16 to = t;
  if ((down & kSwLeft) && t > 0)
    to = static_cast<i16>(t - 1);
  else if ((down & kSwRight) && t < static_cast<i16>(kTowers - 1))
    to = static_cast<i16>(t + 1);
  if (down & (kSwUp | kSwDown | kSwLeft | kSwRight)) ladder_delay.set(kChoiceDelay);
  if (to != t) {
    ladder_cursor.set(to);
    badge_to(static_cast<u32>(to));
    screen_sound(snd::kScreenStep);
  }
  return false;
}

// The tower under the cursor becomes the ladder (rA10), climbed from its foot.
void take_tower() {
  map_position.set(0);
  perform.set(0);
  ladder.set(ladder_cursor.get());
  map_start.set(ladder_base.get() + kTowerOffset[static_cast<u32>(ladder_cursor.get())]);
  rA10 = static_cast<u32>(ladder.get());
  screen_sound(snd::kScreenPick);
}

// The badge and its label gone, the tower's own sound.
void drop_badge(u32 t) {
  for (const GameVar<u32>* o : {&ladder_badge, &ladder_label}) {
    if (o->get()) {
      delobj2(o->get());
    }
    o->set(0);
  }
  screen_sound(kTowerSound[t]);
}

// Whether tower t's top rung stands at the centre (or it has none left to watch).
bool tower_centred(u32 t) {
  const u32 top = rung(t, 0);
  if (!top) return true;
  const i32 x = obj_x(obj(top));
  return x >= kCentreX - kCentreSlack && x <= kCentreX + kCentreSlack;
}

// A frame under tower t's bottom rung with the player's portrait in it, rising.
void start_first_climb(u32 t) {
  const u32 n = rung_count(t);
  const u32 bottom = n ? rung(t, n - 1) : 0;
  const i32 x = bottom ? obj_x(obj(bottom)) : kLadderCentre - kRungW / 2;
  const i32 y = bottom ? obj_y(obj(bottom)) + obj(bottom).osizey : kClimbStop;
  ladder_me_frame.set(ladder_picture(vc::frame_ref(vc::kRung), x, y, kTowerZ));
  into(objlst.addr(), ladder_me_frame.get());
  my_portrait(x + 28, y - 61);
  for (u32 o : {ladder_me_frame.get(), ladder_me.get(), ladder_me_box.get()})
    if (o) obj(o).oyvel = -kClimbSpeed << 16;
  f_novel.set(0);
  ladder_held.set(0);
}

// One tick of the first climb: answers true once the frame has reached its stop or the attack
// button has been held long enough.
bool first_climb_done() {
  const u32 f = ladder_me_frame.get();
  if (!f || obj_y(obj(f)) <= kClimbStop) return true;
  if (~chooser_word() & chooser_buttons()) ladder_held.set(static_cast<i16>(ladder_held.get() + 1));
  return ladder_held.get() >= kButtonTicks;
}

}  // namespace

// The ladder: a ladder under way climbs one rung; the first battle picks a tower of a random set
// and zooms onto it. rA10 the tower, rA11 the phase's counter.
VZ_ROUTINE(vz_ladder) {
  VZ_BEGIN(vz_ladder);
  ladder_screen();
  if (map_start.get()) {
    climb_tower();
    VZ_SLEEP(17);
    if (map_position.get() != 0) {
      for (rA11 = 0; rA11 < static_cast<u32>(kRungH); rA11 += kClimbSpeed) {
        climb_step(rA11);
        VZ_SLEEP(1);
      }
    }
    call_every_tick.set(0);
    VZ_JUMP(a_ladder_next_battle);
  }
  pick_tower_set();
  VZ_PRINT(a_p7_centered, s_choose_path.addr(), screen_xy(kLadderCentre, kHeadingY));
  show_towers();
  // The choice: rA11 the ticks left.
  for (rA11 = kChoiceTicks; rA11; --rA11) {
    VZ_SLEEP(1);
    if (choice_tick()) break;
  }
  take_tower();
  // Chosen: the highlight sweeps up the tower and back.
  for (rA11 = rung_count(rA10); rA11-- > 0;) {
    brighten(rung(rA10, rA11), 127);
    VZ_SLEEP(kSweepTicks);
  }
  for (rA11 = rung_count(rA10); rA11-- > 0;) {
    brighten(rung(rA10, rA11), 0);
    VZ_SLEEP(kSweepTicks);
  }
  kill_processes(kBadgeSpinnerId);
  for (rA11 = 0; rA11 < kBadgeShowTicks; ++rA11) {
    versus_show(ladder_badge.get(), vc::kFirstBadge + rA11 % vc::kBadgeFrames);
    VZ_SLEEP(1);
  }
  drop_badge(rA10);
  VZ_SLEEP(8);
  // Centring (rA11 a limit: a tower with no rungs left cannot be watched).
  ladder_x_vel.set((rA10 < 2 ? 2 : -2) << 16);
  for (rA11 = 0; rA11 < kCentreLimit; ++rA11) {
    VZ_SLEEP(1);
    if (tower_centred(rA10)) break;
  }
  ladder_x_vel.set(0);
  ladder_x.set(with_whole(ladder_x.get(), kLadderCentre));
  ladder_order.set(layout(rA10));
  // The zoom.
  screen_sound(snd::kLadderZoom);
  VZ_SLEEP(16);
  ladder_y_vel.set(kZoomYVel[rA10] << 16);
  while ((ladder_scale.get() & 0xFFFF) < 0x100) {
    ladder_scale.set(ladder_scale.get() + kScaleStep);
    VZ_SLEEP(1);
  }
  ladder_x_vel.set(0);
  ladder_y_vel.set(0);
  ladder_scale.set(kUnscaled);
  VZ_SLEEP(12);
  call_every_tick.set(0);
  start_first_climb(rA10);
  for (;;) {
    VZ_SLEEP(1);
    if (first_climb_done()) break;
  }
  f_novel.set(1);
  stuff_a0_diff(static_cast<u32>(rA10));
  VZ_JUMP(a_ladder_next_battle);
}

VZ_ROUTINE(ladder_next_battle) {
  VZ_BEGIN(ladder_next_battle);
  VZ_SLEEP(30);
  VZ_SLEEP(3);
  next_battle_lists();
  murder_myoinit();
  VZ_RETS;
}

}  // namespace vz
