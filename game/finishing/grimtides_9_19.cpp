// The Grimtides of fighters 9 to 16 and 19. Each runs in the winner's process: the prologue, his
// finishing animations from his second table, the victim taken over and handed routines of his
// own, then the completion and the victory pose (or the winner left where the move put him).
#include "game/finishing/grimtides_9_19.h"

#include "content/anim_content.h"
#include "content/character_content.h"
#include "content/grimtide_content.h"
#include "content/roster.h"
#include "game/data/vars.h"
#include "game/effects/blood.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/reactions.h"
#include "game/finishing/blocks.h"
#include "game/finishing/feralux.h"
#include "game/finishing/finishing.h"
#include "game/finishing/grimtides_0_8.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/specials/projectiles.h"
#include "host/machine/regs.h"

namespace vz {

VZ_DECLARE(dorin_grimtide_1);
VZ_DECLARE(dorin_grimtide_2);
VZ_DECLARE(irrath_grimtide_1);
VZ_DECLARE(ir_flesh_rip);
VZ_DECLARE(xerin_grimtide_1);
VZ_DECLARE(xerin_grimtide_2);
VZ_DECLARE(nessara_grimtide_1);
VZ_DECLARE(zove_grimtide_1);
VZ_DECLARE(zove_grimtide_2);
VZ_DECLARE(zavivar_grimtide_1);
VZ_DECLARE(zavivar_grimtide_2);
VZ_DECLARE(skarn_grimtide_1);
VZ_DECLARE(skarn_grimtide_2);
VZ_DECLARE(wendo_grimtide_1);
VZ_DECLARE(derod_grimtide_2);
VZ_DECLARE(nessara_grimtide_2);
VZ_DECLARE(wendo_grimtide_2);
VZ_DECLARE(remains_common);

u32 grimtide_9_19_script(u32 table, u32 ch) {
  struct Row {
    u32 ch;
    const CodePoint* first;
    const CodePoint* second;
  };
  // clang-format off
  const Row rows[] = {{9, &a_dorin_grimtide_1, &a_dorin_grimtide_2},   {10, &a_skarn_grimtide_1, &a_skarn_grimtide_2},
                      {11, &a_irrath_grimtide_1, &a_ir_flesh_rip}, {12, &a_xerin_grimtide_1, &a_xerin_grimtide_2},
                      {13, &a_wendo_grimtide_1, &a_wendo_grimtide_2}, {15, &a_nessara_grimtide_1, &a_nessara_grimtide_2}, {14, nullptr, &a_derod_grimtide_2}, {16, &a_zove_grimtide_1, &a_zove_grimtide_2},
                      {19, &a_zavivar_grimtide_1, &a_zavivar_grimtide_2}};
  // clang-format on
  for (const Row& r : rows)
    if (r.ch == ch) {
      const CodePoint* at = table == 1 ? r.first : r.second;
      return at ? at->address() : 0;
    }
  return 0;
}

namespace grim919 {

constexpr u16 kSoundLoopId = 0x100, kRisingId = 0x100;
constexpr i32 kPullNear = 8, kZareReach = 80;
constexpr i32 kPullStart = 0x4000, kPullGrowth = 0x2000;
constexpr u32 kPulledFx = 36;
constexpr i32 kIrrathDx = 13, kIrrathBackDx = -64;
constexpr i32 kLiftGrav = -0x1000, kLiftSlowest = 0x800;
constexpr u32 kLiftTicks = 45;
constexpr i32 kDropLine = 176, kXerinDropYVel = 0x20000, kXerinDropGrav = 0x8000;
constexpr u32 kNeverAdvance = 0xFFF;
constexpr u32 kAniRise = 24, kAniZareUpper = 11;
// The grab object is laid behind his point; its pictures stretch his tongue out ahead of it.
constexpr i32 kGrabDx = -content::move_art::kGrabBehind;
constexpr i32 kGrabZ = 256 << 16;
constexpr u32 kTongueAni = 30, kGrabFirst = 27;
constexpr u32 kMouthAni = 31;
// The mouth is laid behind him; its pictures close on the victim, placed kEngulfDx ahead of him,
// that far ahead of their anchor (content/mouth_content.h).
constexpr i32 kMouthDx = -24, kMouthDy = -5, kMouthZ = 100 << 16, kEngulfDx = 92;
constexpr u32 kAniScaredPose = 72, kAniScaredRun = 70;
constexpr u16 kScaredDoubleFlag = 0x80;
constexpr u32 kShakenBlood = 5;
constexpr u16 kFallingBlockId = 0x20, kLaidFrameId = 0x100;
constexpr i32 kLaidDx = -160, kLaidDy = 80, kStruckDy = -10;
constexpr u32 kLaidShake = 0x30003, kStruckShake = 0x60006, kStruckFx = 40;
constexpr u32 kAniHeld = 50, kHeldFrom = 28, kAniStruckDown = 30, kAniTurnBack = 4;
constexpr i32 kBladeSpeed = 13 << 16, kBladeDx = 64, kBladeDy = 96, kBladeNear = 10;
constexpr i32 kPieceGrav = 0x6000, kPieceHop = -0x20000;
constexpr u32 kBladeRest = 16, kBladeSound = 8, kCutDone = 10;
constexpr i32 kBladeDepths[3] = {16, 48, 96};
constexpr i32 kBlockAbove = 16, kBlockYVel = 0x20000, kBlockGrav = 0x2000, kBlockNear = 128;
constexpr u32 kStretchPose = 37, kStretchCycles = 3, kStretchGone = 24;
constexpr i32 kFallFrom = 432, kFallYVel = 0x20000, kFallGrav = 0x6000;
constexpr u32 kFallShake = 0xA000A, kFallFx = 33, kWendoRemainsWait = 10, kWendoCrushWait = 20;

u32 ani2_entry(u32 n) {
  get_char_ani2(n);
  return rA9;
}
void set_on(u32 o, u32 on) {
  KeepRegs keep{rA0, rA1};
  lineup_a0_onto_a1(o, on);
}
u16 char_of(u32 o) { return static_cast<u16>(obj(o).ochar) % kCharacters; }
// A multipart object of script rA9 with my object id on `on`, moved by dx, dy, at depth z,
// inserted -> the object (0: pool full); rA9 past its first frame.
u32 multipart_on(u32 on, i32 dx, i32 dy, i32 z) {
  const u32 me_o = rA8;
  gmo_proc();
  const u32 o = rA8;
  rA8 = me_o;
  if (!o) return 0;
  obj(o).ograv = static_cast<i32>(rA0);
  obj(o).oid = obj(me_o).oid;
  set_on(o, on);
  rA8 = o;
  move_multi(dx, dy);
  obj(o).ozval = z;
  insobja8();
  rA8 = me_o;
  return o;
}
void kill_multipart(u32 o) {
  if (!o) return;
  KeepRegs keep{rA2};
  kmo_proc(o);
}
// One frame of the second object rA10 (script rA11) beside the attacker's.
void step_second() {
  KeepRegs keep{rA8, rA9};
  rA8 = rA10;
  rA9 = rA11;
  if (rA8 && rA9) do_next_a9_frame();
  rA11 = rA9;
}

}  // namespace grim919

using namespace grim919;

namespace grim919 {
constexpr u32 kPoseWords = content::grimtides::kMaxItems + 1;
}  // namespace grim919

// Every fighter's pose script in his own bank, none for the bosses.
const GameArray<u32, kCharacters * kPoseWords> grimtide_pose_blocks{
    "grimtide_pose_blocks", [](u32 a) {
      namespace gc = content::grimtides;
      for (u32 ch = 0; ch < kCharacters; ++ch) {
        u32 at = a + 4 * kPoseWords * ch;
        for (int i = 0; i < gc::kPoseScript.count; ++i, at += 4) {
          const int item = gc::kPoseScript.items[size_t(i)];
          wr32(at, item == gc::kEnd ? 0
                                    : content::anims::pose_frame(static_cast<int>(ch),
                                                                 content::poses::Pose(item)));
        }
      }
    }};
const GameArray<u32, kCharacters> ochar_pose_scripts{
    "ochar_pose_scripts", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, content::grimtides::has_pose_script(static_cast<int>(ch))
                             ? grimtide_pose_blocks.addr() + 4 * kPoseWords * ch
                             : 0);
    }};
// How far before Derod the victim stands for the falling block, by his character.
const GameArray<i16, kCharacters> ochar_fall_dists{
    "ochar_fall_dists", [](u32 a) {
      constexpr i16 kDists[kCharacters] = {112, 112, 128, 128, 112, 112, 112, 128, 128, 96,
                                           96,  93,  112, 96,  144, 112, 112, 112, 116, 116,
                                           116, 116, 116, 116, 0,   0,   116, 116, 112, 104,
                                           0,   112, 0,   112, 116, 106, 104};
      for (u32 ch = 0; ch < kCharacters; ++ch) wr16(a + 2 * ch, static_cast<u16>(kDists[ch]));
    }};

// The shaken victim's blur, by his character: four frames of his own figure, round again. His
// figure's frames carry no palette of their own, so the blur keeps his (no switch to its first
// frame's).
constexpr u32 kBlurWords = 6;
const GameArray<u32, kCharacters * kBlurWords> zare_shake_blur{
    "zare_shake_blur", [](u32 a) {
      namespace gc = content::grimtides;
      for (u32 ch = 0; ch < kCharacters; ++ch, a += 4 * kBlurWords) {
        const auto f = [ch](size_t i) {
          return content::anims::pose_frame(static_cast<int>(ch), gc::kZareShakeFrames[i]);
        };
        const u32 words[kBlurWords] = {f(0), f(1), f(2), f(1), kAniJump, a};
        for (u32 i = 0; i < kBlurWords; ++i) wr32(a + 4 * i, words[i]);
      }
    }};

namespace grim919 {
void write_pose_script(u32 at, const content::grimtides::PoseScript& ps, int bank) {
  namespace gc = content::grimtides;
  for (int i = 0; i < ps.count; ++i, at += 4) {
    const int item = ps.items[size_t(i)];
    wr32(at, item == gc::kEnd ? 0 : content::anims::pose_frame(bank, content::poses::Pose(item)));
  }
  wr32(at, 0);
}
}  // namespace grim919

// Irrath's two skeleton scripts.
const GameArray<u32, content::grimtides::kMaxItems + 1> irrath_normal_skel{
    "irrath_normal_skel", [](u32 a) {
      write_pose_script(a, content::grimtides::kIrNormalSkel, content::grimtides::kSkeletonBank);
    }};
const GameArray<u32, content::grimtides::kMaxItems + 1> irrath_ir_skel{
    "irrath_ir_skel", [](u32 a) {
      write_pose_script(a, content::grimtides::kIrIrSkel, content::grimtides::kSkeletonBank);
    }};
// The victim's x shift in Irrath's flesh rip, and the skeleton's offset (x low half, y high half).
const GameArray<i16, kCharacters> ochar_rip_xshift{
    "ochar_rip_xshift", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr16(a + 2 * ch, ch == roster::tavro || ch == roster::dunvar ? 0 : 16);
    }};
const GameArray<u32, kCharacters> ochar_skel_offsets{
    "ochar_skel_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch) {
        const i16 x = ch == roster::xerin_morl ? 8 : 0;
        const i16 y = ch == roster::quilla       ? 8
                      : ch == roster::morv       ? 16
                      : ch == roster::vaelis     ? 6
                      : ch == roster::xerin_morl ? -8
                                                 : 0;
        wr32(a + 4 * ch, static_cast<u16>(x) | static_cast<u32>(static_cast<u16>(y)) << 16);
      }
    }};

// Skarn's first: where the victim's head sits on him.
const GameArray<u32, kCharacters> ochar_head_offsets{"ochar_head_offsets", [](u32 a) {
                                                       for (u32 ch = 0; ch < kCharacters; ++ch) {
                                                         i16 x = 0, y = 0;
                                                         switch (ch) {
                                                           case 0:
                                                           case 33: y = -40; break;
                                                           case 1:
                                                           case 2:
                                                           case 3:
                                                           case 4:
                                                           case 5:
                                                           case 7:
                                                           case 8:
                                                           case 14: y = -44; break;
                                                           case 6: y = -42; break;
                                                           case 9: y = -34; break;
                                                           case 11:
                                                           case 13: y = 6; break;
                                                           case 12: y = 8; break;
                                                           case 15:
                                                           case 16:
                                                           case 17: x = -3; break;
                                                           case 18:
                                                           case 19:
                                                           case 20:
                                                           case 21:
                                                           case 22:
                                                           case 23:
                                                           case 26:
                                                           case 27: x = -3, y = -48; break;
                                                           case 28: x = -5, y = -44; break;
                                                           case 29: x = -6, y = -44; break;
                                                           case 31: x = -2, y = -40; break;
                                                           case 34: x = 3, y = -44; break;
                                                           case 35: x = -8, y = -44; break;
                                                           default: break;
                                                         }
                                                         wr16(a + 4 * ch, static_cast<u16>(x));
                                                         wr16(a + 4 * ch + 2, static_cast<u16>(y));
                                                       }
                                                     }};

// ---- Dorin Vey ----

VZ_DECLARE(dorin_pulled_in);
VZ_DECLARE(dorin_sound_loop);

VZ_ROUTINE(dorin_grimtide_1) {
  VZ_BEGIN(dorin_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  sans_repell_for_good();
  ochar_sound_of(6);
  ani2_entry(2);
  VZ_ANIMATE_A0_FRAMES(32, 1);
  reaction_shake(0x40020);
  takeover_him_with(a_dorin_pulled_in);
  finish_helper_proc(kSoundLoopId, a_dorin_sound_loop);
  ani2_entry(3);
  VZ_ANIMATE_A0_FRAMES(48, 3);
  call(a_player_normpal);
  ani2_entry(2);
  VZ_ANIMATE_A0_FRAMES(32, 1);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(dorin_sound_loop) {
  VZ_BEGIN(dorin_sound_loop);
  for (rA11 = 0; rA11 < 3; ++rA11) {
    ochar_sound_of(6);
    ochar_sound_of(7);
    VZ_SLEEP(60);
  }
  VZ_SUCIDE;
}

// Drawn in faster and faster until he is on the winner, then gone. rA10 the speed.
VZ_ROUTINE(dorin_pulled_in) {
  VZ_BEGIN(dorin_pulled_in);
  call(a_player_normpal);
  me_in_back();
  rA10 = kPullStart;
  for (;;) {
    rA10 += kPullGrowth;
    // Moved by hand: a fighter's own velocity is only applied while he is in control.
    if (const u32 him = his_object()) {
      DispObj& o = obj(rA8);
      const i32 step =
          obj_x(obj(him)) < obj_x(o) ? -static_cast<i32>(rA10) : static_cast<i32>(rA10);
      o.oxval = add_wrap(o.oxval, step);
    }
    VZ_SLEEP(1);
    get_x_dist();
    if (static_cast<i32>(rA3) <= kPullNear) break;
  }
  set_inviso();
  stop_a8();
  face_opponent();
  create_fx_of(kPulledFx);
  VZ_JUMP(a_wait_forever);
}

// ---- Irrath ----

VZ_ROUTINE(irrath_grimtide_1) {
  VZ_BEGIN(irrath_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  sans_repell_for_good();
  ani2_entry(2);
  VZ_ANIMATE(3);
  takeover_him_with(a_wait_forever);
  {
    const u32 me_o = rA8, s9 = rA9;
    as_him([me_o] {
      rA9 = victim_shown_script(char_of(rA8), content::grimtides::kIrrathSinking.slot,
                                static_cast<int>(content::grimtides::kIrrathSinking.look));
      if (rA9 && rd32(rA9)) do_next_a9_frame();
      set_on(rA8, me_o);
      move_multi(kIrrathDx, 0);
      flip_multi();
      // His point lies near his picture's top, 1.25 times its rows above his feet: so his feet
      // stand on the ground line. Each crushing step lowers him and cuts off his picture's
      // bottom rows, so that he sinks into the floor.
      DispObj& h = obj(rA8);
      set_obj_y(h, ground_y.get() - static_cast<i32>((static_cast<i64>(h.osizey) * 5) >> 2));
    });
    rA9 = s9;
  }
  adjust_him_xy(static_cast<u32>(kIrrathBackDx), 0);
  // Each crushing step, then the next part of the press; the completion comes before the last.
  for (rA10 = 0; rA10 < 3; ++rA10) {
    push(rA9);
    push(rA10);
    rA6 = rA10 == 0 ? 36 : 32;
    VZ_JSRP(a_chop_off_his_height);
    rA10 = pop();
    rA9 = pop();
    if (rA10 == 2) finish_complete();
    VZ_ANIMATE(3);
  }
  VZ_JUMP(a_victory_animation);
}

VZ_DECLARE(ir_rip_held);
VZ_DECLARE(ir_rip_scream);
VZ_DECLARE(ir_skeleton);

namespace grim919 {
constexpr u32 kRipShake = 0x50007, kBursts = 4;
constexpr u16 kShapeShifter = 11;
constexpr i32 kSkeletonGround = content::characters::bank_ground(content::grimtides::kSkeletonBank);
}  // namespace grim919

// The victim's flesh ripped off; his skeleton stays standing.
VZ_ROUTINE(ir_flesh_rip) {
  VZ_BEGIN(ir_flesh_rip);
  VZ_JSRP(a_grimtide_start);
  takeover_him_with(a_ir_rip_held);
  sans_repell_for_good();
  ani2_entry(3);
  VZ_ANIMATE(4);
  if (const u32 him = his_object()) {
    rA0 = static_cast<u32>(static_cast<i32>(ochar_rip_xshift.get(char_of(him))));
    rA1 = 0;
    adjust_him_xy();
  }
  make_him_face_me();
  VZ_SLEEP(32);
  takeover_him_with(a_ir_rip_scream);
  triple_sound_of(snd::kRipScream);
  reaction_shake(kRipShake);
  VZ_ANIMATE(4);
  VZ_SLEEP(64);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// Held while his flesh is torn off: his bones show through.
VZ_ROUTINE(ir_rip_held) {
  VZ_BEGIN(ir_rip_held);
  face_opponent();
  back_to_normal();
  rA9 = victim_shown_script(char_of(rA8), content::grimtides::kIrrathFlayed.slot,
                            static_cast<int>(content::grimtides::kIrrathFlayed.look));
  if (rA9 && rd32(rA9)) do_next_a9_frame();
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(ir_rip_scream) {
  VZ_BEGIN(ir_rip_scream);
  call(a_death_scream);
  face_opponent();
  finish_helper_proc(kPieceProcId, a_ir_skeleton);
  rA9 = ochar_pose_scripts.get(char_of(rA8));
  if (rA9 && rd32(rA9 + 8)) {
    rA9 += 8;
    VZ_ANIMATE(3);
  }
  VZ_JUMP(a_wait_forever);
}

// rA8 the victim: his skeleton on his place, in the attacker's colours, then (not for the
// shape-shifter) four bursts of blood around the attacker.
VZ_ROUTINE(ir_skeleton) {
  VZ_BEGIN(ir_skeleton);
  {
    const u32 victim = rA8, attacker = his_object();
    if (!attacker) VZ_SUCIDE;
    const bool shifter = char_of(victim) == kShapeShifter;
    rA9 = shifter ? irrath_ir_skel.addr() : irrath_normal_skel.addr();
    const u32 off = ochar_skel_offsets.get(char_of(victim));
    // The skeleton's frames are drawn for the ground offset of their bank's fighters: lowered or
    // raised by the difference, it stands on the victim's feet.
    const i32 feet = ochar_ground_offsets.get(char_of(victim)) - kSkeletonGround;
    rA8 = attacker;
    const u32 skel = multipart_on(victim, static_cast<i16>(off), static_cast<i16>(off >> 16) + feet,
                                  obj(victim).ozval);
    if (skel) {
      rA8 = skel;
      while (rd32(rA9) && rd32(rA9 + 4)) rA9 += 4;  // the script's last frame
      if (rd32(rA9)) do_next_a9_frame();
    }
    rA8 = attacker;
    rA10 = victim;
    if (shifter) VZ_JUMP(a_wait_forever);
  }
  rA0 = kBursts;
  VZ_JSRP(a_skeleton_blood_bursts);
  VZ_JUMP(a_wait_forever);
}

// ---- Xerin Morl ----

VZ_DECLARE(xerin_lifted);

VZ_ROUTINE(xerin_grimtide_2) {
  VZ_BEGIN(xerin_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  flip_multi();
  ani2_entry(27);
  VZ_ANIMATE(4);
  takeover_him_with(a_xerin_lifted);
  VZ_SLEEP(144);
  ani2_entry(27);
  VZ_BACKWARDS_ANI2(4);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_DECLARE(xerin_lay_frame);
VZ_DECLARE(xerin_struck);

// A frame laid down before him; the victim held, then struck down.
VZ_ROUTINE(xerin_grimtide_1) {
  VZ_BEGIN(xerin_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  sans_repell_for_good();
  takeover_him_with(a_wait_forever);
  ani2_entry(27);
  VZ_ANIMATE(4);
  finish_helper_proc(kLaidFrameId, a_xerin_lay_frame);
  VZ_SLEEP(16);
  VZ_ANIMATE(5);
  VZ_SLEEP(16);
  rA10 = his_object();
  rA11 = 0;
  if (rA10) {
    KeepRegs keep{rA8, rA9};
    rA8 = rA10;
    get_char_ani(kAniHeld);
    rA11 = rA9 + 4 * kHeldFrom;
    // A short table (the bosses' art) has no such entry: he is not held.
    const u32 w = rA9 ? rd32(rA11) : 0;
    if (!w || !is_header(frame_header_addr(w))) rA10 = 0;
  }
  if (rA10) {
    make_him_face_me();
    VZ_DOUBLE_MFRAMEW(4);
  }
  takeover_him_with(a_xerin_struck);
  VZ_SLEEP(32);
  flip_multi();
  rA9 = kAniTurnBack;
  VZ_BACKWARDS_ANI(5);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA8 the attacker: a shake, his sound, the frame laid down before him; it stays.
VZ_ROUTINE(xerin_lay_frame) {
  VZ_BEGIN(xerin_lay_frame);
  reaction_shake(kLaidShake);
  ochar_sound_of(7);
  {
    const u32 me_o = rA8;
    rA5 = content::anims::pose_frame(static_cast<int>(char_of(me_o)),
                                     content::grimtides::kXerinLaidFrame);
    gso_dmawnz();
    if (rA8) {
      obj(rA8).oid = obj(me_o).oid;
      set_on(rA8, me_o);
      move_multi(kLaidDx, kLaidDy);
      insobja8();
    }
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(xerin_struck) {
  VZ_BEGIN(xerin_struck);
  create_fx_of(kStruckFx);
  reaction_shake(kStruckShake);
  call(a_death_scream);
  rsnd_stab();
  set_obj_y(obj(rA8), fighter(rA13).pground);
  get_char_ani(kAniStruckDown);
  find_part2();
  if (rd32(rA9)) {
    while (rd32(rA9 + 4)) rA9 += 4;  // the part's last frame
    do_next_a9_frame();
  }
  set_obj_y(obj(rA8), obj_y(obj(rA8)) + kStruckDy);
  VZ_JUMP(a_wait_forever);
}

// Lifted and slowed to a hover, the winner's art rises over him, he becomes that art and drops.
VZ_ROUTINE(xerin_lifted) {
  VZ_BEGIN(xerin_lifted);
  rA9 = victim_shown_script(char_of(rA8), content::grimtides::kXerinLevitated.slot,
                            static_cast<int>(content::grimtides::kXerinLevitated.look));
  if (rA9 && rd32(rA9)) do_next_a9_frame();
  obj(rA8).ograv = kLiftGrav;
  for (rA11 = 0; rA11 < kLiftTicks; ++rA11) VZ_SLEEP(1);
  obj(rA8).ograv = 0;
  for (;;) {
    {
      DispObj& o = obj(rA8);
      o.oyvel -= o.oyvel >> 3;
      const i32 v = o.oyvel < 0 ? -o.oyvel : o.oyvel;
      if (v <= kLiftSlowest) break;
    }
    VZ_SLEEP(1);
  }
  stop_a8();
  {
    KeepRegs keep{rA8};
    const u32 me_o = rA8;
    rA8 = his_object();
    if (rA8) {
      ani2_entry(kAniRise);
      rA8 = me_o;
      finish_helper_proc(kRisingId, a_spawn_rising_effect);
    }
  }
  VZ_SLEEP(5);
  his_ochar_sound_of(8);
  VZ_SLEEP(10);
  call(a_death_scream);
  {
    const u32 me_o = rA8, him = his_object();
    rA9 = 0;
    if (him) {
      obj(me_o).oid = obj(him).oid;
      rA8 = him;
      ani2_entry(kAniRise);
      rA8 = me_o;
      find_part2();
      find_part2();
      do_next_a9_frame();
    }
  }
  VZ_SLEEP(48);
  push(rA9);
  fighter(rA13).pground -= kDropLine;
  VZ_FLIGHT(0, static_cast<u32>(kXerinDropYVel), static_cast<u32>(kXerinDropGrav), kNeverAdvance,
            0);
  his_ochar_sound_of(9);
  rA9 = pop();
  if (rA9) {
    VZ_ANIMATE(4);
  }
  VZ_JUMP(a_wait_forever);
}

// ---- Nessara ----

VZ_ROUTINE(nessara_grimtide_1) {
  VZ_BEGIN(nessara_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  ani2_entry(5);
  do_next_a9_frame();
  sans_repell_for_good();
  VZ_SLEEP(16);
  VZ_ANIMATE_A0_FRAMES(4, 5);
  takeover_him_with(a_r_bat_bite);
  do_next_a9_frame();
  VZ_SLEEP(16);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// His stretch script from its start, shifted for the fighters whose frames sit higher or lower.
i32 stretch_dy(u16 ch) {
  return ch == roster::bram_zavo       ? -50
         : ch == roster::zorrin        ? 20
         : ch == roster::dorin_vey_old ? -27
                                       : 0;
}
// The fighters whose stretch starts from the eighth word of the posing animation.
u32 stretch_pose_word(u16 ch) {
  return ch == roster::ferrox || ch == roster::belvane || ch == roster::rodav ? 7 : 0;
}

VZ_DECLARE(nessara_stretched);

VZ_ROUTINE(nessara_grimtide_2) {
  VZ_BEGIN(nessara_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  sans_repell_for_good();
  ani2_entry(6);
  VZ_ANIMATE(6);
  ochar_sound_of(13);
  {
    KeepRegs keep{rA9};
    calla_for_him(a_player_normpal.address());
    if (const u32 him = his_object()) {
      rA9 = kStretchPose | stretch_pose_word(char_of(him)) << 16;
      pose_him_a9();
    }
  }
  takeover_him_with(a_wait_forever);
  VZ_SLEEP(64);
  takeover_him_with(a_nessara_stretched);
  if (const u32 hp = his_process()) proc(hp).pa11 = ochar_stretch_animations.addr();
  VZ_ANIMATE(4);
  VZ_SLEEP(80);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA11 the stretch table: three stretches, each with screams and a shake, then gone.
VZ_ROUTINE(nessara_stretched) {
  VZ_BEGIN(nessara_stretched);
  {
    const u16 ch = char_of(rA8);
    rA9 = rA11 ? rd32(rA11 + 4 * ch) : 0;
    set_obj_y(obj(rA8), obj_y(obj(rA8)) + stretch_dy(ch));
  }
  for (rA10 = 0; rA10 < kStretchCycles; ++rA10) {
    triple_sound_of(snd::kGore);
    triple_sound_of(snd::kGoreSplat);
    call(a_death_scream);
    if (rA9 && rd32(rA9)) do_next_a9_frame();
    VZ_SHAKE_A8_UP(0x30003, 3, 8);
  }
  set_inviso();
  create_fx_of(kStretchGone);
  VZ_JSRP(a_white_flash);
  VZ_JUMP(a_wait_forever);
}

// ---- Zare ----
// Her routines are named zove_*: a code address is made from its routine's name, and game memory
// holds these (the finishing tables, her victim's process, the process stacks), so the game-state
// hashes do too.

VZ_DECLARE(zove_bleeding);
VZ_DECLARE(zove_double_steps);
#define VZ_ZOVE_DOUBLE_STEPS(word) VZ_JSRP_WITH(::vz::a_zove_double_steps, ::vz::rA0 = (word))
VZ_DECLARE(zove_victim_gone);

namespace grim919 {
constexpr u32 kAniShaken = 68, kAniZareShake = 10, kShakeGoneDx = 128;
u32 steps(u32 count, u32 ticks) { return count | ticks << 16; }
void shaken_voice() {
  KeepRegs keep{rA0};
  his_group_sound(kVoiceStagger);
}
}  // namespace grim919

// The victim shaken faster and faster until he is a blur and goes.
VZ_ROUTINE(zove_grimtide_1) {
  VZ_BEGIN(zove_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  sans_repell_for_good();
  ani2_entry(kAniZareShake);
  VZ_ANIMATE(4);
  set_his_noedge();
  takeover_him_with(a_zove_bleeding);
  rA11 = kAniShaken;
  get_his_a11_ani();
  match_him_with_me_f();
  if (rA10) double_next_a9();
  VZ_SHAKE_HIM_UP(0x30000, 3, 5);
  shaken_voice();
  VZ_ZOVE_DOUBLE_STEPS(steps(6, 4));
  VZ_ZOVE_DOUBLE_STEPS(steps(10, 3));
  shaken_voice();
  VZ_ZOVE_DOUBLE_STEPS(steps(31, 2));
  shaken_voice();
  match_him_with_me();
  rA11 = zare_shake_blur.addr() +
         4 * kBlurWords * (his_object() ? char_of(his_object()) % kCharacters : 0);
  VZ_ZOVE_DOUBLE_STEPS(steps(30, 2));
  call(a_his_death_scream);
  VZ_ZOVE_DOUBLE_STEPS(steps(70, 1));
  calla_for_him(a_zove_victim_gone.address());
  VZ_JSRP(a_white_flash);
  ani2_entry(kAniZareShake);
  find_part2();
  rA0 = steps(32, 3);
  VZ_JSRP(a_animate_a0_frames);
  ani2_entry(kAniZareShake);
  VZ_BACKWARDS_ANI2(4);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA0 steps (low half) and ticks after each (high half): both scripts a frame, then the wait.
VZ_ROUTINE(zove_double_steps) {
  VZ_BEGIN(zove_double_steps);
  push(rA0);
  while (rd32(rA12) & 0xFFFF) {
    wr32(rA12, rd32(rA12) - 1);
    if (rA10) double_next_a9();
    VZ_SLEEP(rd32(rA12) >> 16);
  }
  pop();
  VZ_RETS;
}

VZ_ROUTINE(zove_bleeding) {
  VZ_BEGIN(zove_bleeding);
  rsnd_stab();
  call(a_death_scream);
  for (rA10 = 0; rA10 < 6; ++rA10) {
    spray_blood(kShakenBlood);
    VZ_SLEEP(4);
  }
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(zove_victim_gone) {
  VZ_BEGIN(zove_victim_gone);
  set_inviso();
  move_multi(kShakeGoneDx, 0);
  create_fx_of(kStretchGone);
  VZ_END;
}

VZ_ROUTINE(zove_grimtide_2) {
  VZ_BEGIN(zove_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  VZ_JSRP(a_do_duck);
  VZ_SLEEP(8);
  rsnd_big_whoosh();
  get_char_ani(kAniZareUpper);
  VZ_ANIMATE(2);
  get_x_dist();
  // Out of reach: the uppercut misses and there is no finishing blow.
  if (static_cast<i32>(rA3) > kZareReach) VZ_JUMP(a_victory_animation);
  takeover_him_with(a_r_launch_drop_stab);
  sans_repell_for_good();
  VZ_SLEEP(32);
  triple_sound_of(snd::kMagic);
  ani2_entry(kAniZareUpper);
  VZ_ANIMATE(4);
  VZ_SLEEP(4);
  delete_slave();
  VZ_SLEEP(32);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// ---- Zavivar ----

VZ_DECLARE(zavivar_grab_play);
VZ_DECLARE(zavivar_mouthful);

// The tongue eats the victim's cut-up pieces, three mouthfuls; the fourth piece stays.
VZ_ROUTINE(zavivar_grimtide_1) {
  VZ_BEGIN(zavivar_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  VZ_JSRP(a_tongue_out_ani);
  push(rA8);
  VZ_JSRP(a_tongue_extend_ani);
  rA8 = pop();
  {
    const u32 me_o = rA8;
    if (const u32 t = tongue_slot(rA13)) obj(t).ochar = 19;
    rA5 = rd32(ani2_entry(kGrabFirst));
    gso_dmawnz();
    const u32 grab = rA8;
    rA8 = me_o;
    if (grab) {
      obj(grab).oid = obj(me_o).oid;
      set_on(grab, me_o);
      rA8 = grab;
      move_multi(kGrabDx, 0);
      obj(grab).ozval = kGrabZ;
      insobja8();
      rA8 = me_o;
    }
    set_grab_slot(rA13, grab);
  }
  rA9 = kGrabFirst;
  VZ_JSRP(a_zavivar_grab_play);
  push(rA9);
  rsnd_big_block();
  takeover_him_with(a_r_cut_into_pieces);
  VZ_SLEEP(6);
  triple_sound_of(snd::kGoreSplat);
  rA10 = his_process() ? first_piece_slot(his_process()) : 0;
  rA9 = pop();
  VZ_JSRP(a_tongue_eat_ani);
  VZ_SLEEP(8);
  rA11 = 28;
  VZ_JSRP(a_zavivar_mouthful);
  VZ_SLEEP(8);
  rA11 = 29;
  VZ_JSRP(a_zavivar_mouthful);
  VZ_SLEEP(32);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// rA9 an animation of my second table: the grab object (back on its parked y) plays it a frame a
// tick to its end word; rA8 kept, rA9 the animation's next part (the pull).
VZ_ROUTINE(zavivar_grab_play) {
  VZ_BEGIN(zavivar_grab_play);
  push(rA8);
  get_char_ani2();
  rA8 = grab_slot(rA13);
  if (rA8) {
    DispObj& g = obj(rA8);
    if (obj_y(g) == kGrabParkedY) set_obj_y(g, static_cast<i16>(g.ograv));
  }
  while (rA8 && rA9) {
    do_next_a9_frame();
    if (rZ) break;
    VZ_SLEEP(1);
  }
  rA8 = pop();
  VZ_RETS;
}

// A later mouthful: the tongue out again, the grab object plays animation rA11, the next piece
// (rA10) eaten; rA10 then the piece after it.
VZ_ROUTINE(zavivar_mouthful) {
  VZ_BEGIN(zavivar_mouthful);
  push(rA10);
  push(rA8);
  if (const u32 t = tongue_slot(rA13)) obj(t).ograv = static_cast<i32>(ani2_entry(kTongueAni));
  VZ_JSRP(a_tongue_extend_ani);
  rA8 = pop();
  rA9 = rA11;
  VZ_JSRP(a_zavivar_grab_play);
  push(rA9);
  rsnd_big_block();
  VZ_SLEEP(8);
  rA9 = pop();
  rA10 = pop();
  VZ_JSRP(a_tongue_eat_ani);
  VZ_RETS;
}

// The tongue out, then a great mouth closes over the victim in two bites.
VZ_DECLARE(zavivar_engulfed_1);
VZ_DECLARE(zavivar_engulfed_2);
VZ_DECLARE(zavivar_second_part);

VZ_ROUTINE(zavivar_grimtide_2) {
  VZ_BEGIN(zavivar_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  push(rA8);
  push(rA9);
  VZ_JSRP(a_tongue_out_ani);
  push(rA8);
  VZ_JSRP(a_tongue_extend_ani);
  rA8 = pop();
  if (const u32 t = tongue_slot(rA13)) obj(t).ochar = 19;
  ani2_entry(kMouthAni);
  rA10 = multipart_on(rA8, kMouthDx, kMouthDy, kMouthZ);
  rA11 = rA9;
  // A takeover leaves the victim's object in rA10: the mouth is kept over each.
  push(rA10);
  takeover_him_with(a_zavivar_engulfed_1);
  rA10 = pop();
  VZ_JSRP(a_zavivar_second_part);
  push(rA10);
  takeover_him_with(a_zavivar_engulfed_2);
  rA10 = pop();
  VZ_JSRP(a_zavivar_second_part);
  rA9 = pop();
  rA8 = pop();
  VZ_SLEEP(48);
  finish_complete();
  VZ_JUMP(a_wait_forever);
}

// The second object rA10 plays its script rA11 to the next end word at 5; rA8 kept.
VZ_ROUTINE(zavivar_second_part) {
  VZ_BEGIN(zavivar_second_part);
  if (!rA10) VZ_RETS;
  push(rA8);
  rA8 = rA10;
  VZ_ANIMATE_SCRIPT(rA11, 5);
  rA11 = rA9;
  rA8 = pop();
  VZ_RETS;
}

VZ_ROUTINE(zavivar_engulfed_1) {
  VZ_BEGIN(zavivar_engulfed_1);
  if (const u32 him = his_object()) {
    const i32 own_y = obj_y(obj(rA8));
    set_on(rA8, him);
    move_multi(kEngulfDx, 0);
    set_obj_y(obj(rA8), own_y);
  }
  face_opponent();
  his_ochar_sound_of(19);
  VZ_SLEEP(13);
  his_ochar_sound_of(16);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(zavivar_engulfed_2) {
  VZ_BEGIN(zavivar_engulfed_2);
  set_inviso();
  rA10 = 5;
  create_fx_of(20);
  call(a_death_scream);
  VZ_JUMP(a_wait_forever);
}

// ---- Wendo Pello ----

VZ_DECLARE(wendo_remains);

// He steps onto the victim and leaves remains in his place.
VZ_ROUTINE(wendo_grimtide_1) {
  VZ_BEGIN(wendo_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  push(static_cast<u32>(obj_x(obj(rA8))));
  sans_repell_for_good();
  takeover_him_with(a_wait_forever);
  ochar_sound_of(7);
  ochar_sound_of(6);
  ani2_entry(6);
  VZ_BACKWARDS_ANI2(4);
  takeover_him_with(a_wendo_remains);
  match_me_with_him();
  // On a loser who stands lower (the shape-shifter's own ground), he stays on his own.
  lift_to_ground();
  ani2_entry(5);
  VZ_ANIMATE(4);
  set_inviso();
  VZ_SLEEP(96);
  ochar_sound_of(6);
  set_obj_x(obj(rA8), static_cast<i32>(pop()));
  clear_inviso();
  call(a_player_normpal);
  ani2_entry(6);
  VZ_ANIMATE(4);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(wendo_remains) {
  VZ_BEGIN(wendo_remains);
  center_around_me();
  VZ_SLEEP(kWendoRemainsWait);
  rA9 = common_remains_of(char_of(rA8));
  VZ_JUMP(a_remains_common);
}

VZ_DECLARE(wendo_falling);
VZ_DECLARE(wendo_crushed);

// He vanishes and a copy of him falls on the victim.
VZ_ROUTINE(wendo_grimtide_2) {
  VZ_BEGIN(wendo_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  ochar_sound_of(6);
  ani2_entry(6);
  VZ_BACKWARDS_ANI2(4);
  set_inviso();
  finish_helper_proc(kPieceProcId, a_wendo_falling);
  VZ_SLEEP(96);
  clear_inviso();
  call(a_player_normpal);
  ani2_entry(6);
  VZ_ANIMATE(4);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA8 the attacker: the falling object drops from high above onto the victim; it stays.
VZ_ROUTINE(wendo_falling) {
  VZ_BEGIN(wendo_falling);
  {
    const u32 attacker = rA8, him = his_object();
    rA5 = content::anims::pose_frame(static_cast<int>(char_of(attacker)),
                                     content::grimtides::kWendoFallingFrame);
    gso_dmawnz();
    if (!rA8 || !him) VZ_SUCIDE;
    obj(rA8).oid = obj(attacker).oid;
    obj(rA8).ozval = kFrontOfFighters;
    rA0 = static_cast<u32>(obj_x(obj(him)));
    center_about_x();
    set_obj_y(obj(rA8), ground_y.get() - kFallFrom);
    insobja8();
  }
  rA11 = rA8;
  takeover_him_with(a_wendo_crushed);
  rA8 = rA11;
  VZ_GRAVITY_ANI_YSIZE(static_cast<u32>(kFallYVel), static_cast<u32>(kFallGrav));
  obj(rA8).ochar = 13;
  ochar_sound_of(8);
  reaction_shake(kFallShake);
  VZ_SUCIDE;
}

VZ_ROUTINE(wendo_crushed) {
  VZ_BEGIN(wendo_crushed);
  center_around_me();
  VZ_SLEEP(kWendoCrushWait);
  call(a_death_scream);
  get_char_ani(4);
  VZ_ANIMATE(3);
  set_inviso();
  create_fx_of(kFallFx);
  VZ_JUMP(a_wait_forever);
}

// ---- Derod ----

VZ_DECLARE(derod_flattened_wait);
VZ_DECLARE(derod_block_drop);
VZ_DECLARE(derod_crushed);

// A block falls from above onto the victim standing before him.
VZ_ROUTINE(derod_grimtide_2) {
  VZ_BEGIN(derod_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  ochar_sound_of(0);
  ani2_entry(15);
  VZ_ANIMATE(6);
  takeover_him_with(a_derod_flattened_wait);
  ochar_sound_of(1);
  VZ_SLEEP(8);
  {
    const u32 me_o = rA8, s9 = rA9;
    rA5 = content::anims::pose_frame(static_cast<int>(char_of(me_o)),
                                     content::grimtides::kDerodFallingFrame);
    gso_dmawnz();
    const u32 block = rA8;
    rA8 = me_o;
    if (block) {
      obj(block).oid = obj(me_o).oid;
      set_on(block, me_o);
      set_obj_y(obj(block), obj_y(obj(block)) - kBlockAbove);
      insobja8(block);
      rA8 = me_o;
      rA10 = block;
      finish_helper_proc(kFallingBlockId, a_derod_block_drop);
    }
    rA9 = s9;
  }
  ochar_sound_of(2);
  VZ_ANIMATE(6);
  delete_slave();
  VZ_SLEEP(48);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

VZ_ROUTINE(derod_flattened_wait) {
  VZ_BEGIN(derod_flattened_wait);
  call(a_player_normpal);
  face_opponent();
  {
    const u16 ch = char_of(rA8);
    rA9 = ochar_pose_scripts.get(ch);
    if (rA9 && rd32(rA9 + 12)) {
      rA9 += 12;
      do_next_a9_frame();
    }
  }
  call(a_death_scream);
  if (const u32 him = his_object()) {
    set_on(rA8, him);
    flip_multi();
    move_multi(-ochar_fall_dists.get(char_of(rA8)), 0);
  }
  VZ_JUMP(a_wait_forever);
}

// rA10 the block: it falls faster and faster until it is near the ground, then the victim is
// crushed and the block goes.
VZ_ROUTINE(derod_block_drop) {
  VZ_BEGIN(derod_block_drop);
  obj(rA10).oyvel = kBlockYVel;
  while (ground_y.get() - obj_y(obj(rA10)) > kBlockNear) {
    VZ_SLEEP(1);
    obj(rA10).oyvel = add_wrap(obj(rA10).oyvel, kBlockGrav);
  }
  // The takeover leaves his object in rA10: the block is the one deleted.
  const u32 block = rA10;
  takeover_him_with(a_derod_crushed);
  delobjp(block);
  VZ_SUCIDE;
}

VZ_ROUTINE(derod_crushed) {
  VZ_BEGIN(derod_crushed);
  rsnd_big_block();
  VZ_SHAKE_A8_UP(0x20000, 2, 4);
  VZ_SLEEP(32);
  set_inviso();
  create_fx_of(kStretchGone);
  VZ_JSRP(a_white_flash);
  VZ_JUMP(a_wait_forever);
}

// ---- Dorin Vey's blade ----

// The cut victim's cells in his process data: the blade's velocity and the next piece to knock
// off (0: none left).
namespace grim919 {
inline u32 blade_vel_slot(u32 p) { return pdata<FighterData>(p).pcell8; }
inline void set_blade_vel_slot(u32 p, u32 v) { pdata<FighterData>(p).pcell8 = v; }
}  // namespace grim919

VZ_DECLARE(dorin_blade);
VZ_DECLARE(dorin_blade_away);
VZ_DECLARE(dorin_cut);
VZ_DECLARE(dorin_piece_off);

// A blade flies through the victim four times; the first pass cuts him, the others knock off a
// piece each.
VZ_ROUTINE(dorin_grimtide_2) {
  VZ_BEGIN(dorin_grimtide_2);
  as_him([] { center_around_me(); });
  VZ_JSRP(a_grimtide_start);
  rA9 = 4;
  pose2_a9();
  VZ_SLEEP(16);
  ochar_sound_of(1);
  ani2_entry(4);
  VZ_ANIMATE(4);
  takeover_him_with(a_wait_forever);
  if (const u32 hp = his_process()) proc(hp).pa11 = 0;
  {
    KeepRegs keep{rA8, rA9, rA10};
    const u32 me_o = rA8;
    get_proj_obj_m();
    if (rA10) {
      rA8 = rA10;
      move_multi(kBladeDx, kBladeDy);
      insobja8();
      rA8 = me_o;
      rA7 = a_dorin_blade;
      create_proj_proc();
    }
  }
  VZ_SLEEP(192);
  ani2_entry(4);
  VZ_BACKWARDS_ANI2(4);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA8 the blade. rA11 counts the later passes.
VZ_ROUTINE(dorin_blade) {
  VZ_BEGIN(dorin_blade);
  set_proj_vel(static_cast<u32>(kBladeSpeed), kNeverAdvance);
  takeover_him_with(a_dorin_cut);
  if (const u32 hp = his_process()) set_blade_vel_slot(hp, static_cast<u32>(obj(rA8).oxvel));
  ochar_sound_of(kBladeSound);
  VZ_JSRP(a_dorin_blade_away);
  for (rA11 = 0; rA11 < 3; ++rA11) {
    flip_multi();
    set_proj_vel(static_cast<u32>(kBladeSpeed), kNeverAdvance);
    if (const u32 him = his_object()) {
      const u32 me_o = rA8;
      rA8 = him;
      highest_mpart();
      rA8 = me_o;
      set_obj_y(obj(rA8), static_cast<i32>(rA0) + kBladeDepths[rA11]);
    }
    for (;;) {
      get_x_dist();
      if (static_cast<i32>(rA3) <= kBladeNear) break;
      VZ_SLEEP(1);
    }
    call(a_his_death_scream);
    takeover_him_with(a_dorin_cut);
    if (const u32 hp = his_process()) set_blade_vel_slot(hp, static_cast<u32>(obj(rA8).oxvel));
    ochar_sound_of(kBladeSound);
    VZ_JSRP(a_dorin_blade_away);
  }
  VZ_SUCIDE;
}

// Flies until off the screen, stops, rests.
VZ_ROUTINE(dorin_blade_away) {
  VZ_BEGIN(dorin_blade_away);
  for (;;) {
    proj_onscreen_test();
    if (!rC) break;
    VZ_SLEEP(1);
  }
  stop_a8();
  VZ_SLEEP(kBladeRest);
  VZ_RETS;
}

// The victim's side of each pass. First: he turns into his pieces where he stands. Later: the
// next piece is knocked off with the blade's velocity.
VZ_ROUTINE(dorin_cut) {
  VZ_BEGIN(dorin_cut);
  if (!rA11) {
    rA11 = kCutDone;
    set_inviso();
    chain_cutup_pieces();
  } else if (const u32 piece = first_piece_slot(rA13)) {
    set_first_piece_slot(rA13, static_cast<u32>(obj(piece).ograv));
    KeepRegs keep{rA8, rA10};
    rA8 = piece;
    rA10 = blade_vel_slot(rA13);
    finish_helper_proc(kPieceProcId, a_dorin_piece_off);
  }
  VZ_JUMP(a_wait_forever);
}

// rA8 the piece, rA10 the blade's velocity: it drops, lands, hops once and lies there.
VZ_ROUTINE(dorin_piece_off) {
  VZ_BEGIN(dorin_piece_off);
  rA11 = static_cast<u32>(static_cast<i32>(rA10) >> 1);
  obj(rA8).oxvel = static_cast<i32>(rA11);
  VZ_GRAVITY_ANI_YSIZE(0, kPieceGrav);
  rsnd_stab();
  rA11 = static_cast<u32>(static_cast<i32>(rA11) >> 1);
  obj(rA8).oxvel = static_cast<i32>(rA11);
  VZ_GRAVITY_ANI_YSIZE(static_cast<u32>(kPieceHop), kPieceGrav);
  rsnd_stab();
  VZ_SUCIDE;
}

// ---- Skarn ----

VZ_DECLARE(skarn_head_float);

namespace grim919 {
constexpr i32 kFloatDx = -208, kRiseGrav = -8192;
constexpr u32 kRiseTicks = 62, kHeadGoneFx = 38;
}  // namespace grim919

// The victim's head floats off his body and rises away with him.
VZ_ROUTINE(skarn_grimtide_1) {
  VZ_BEGIN(skarn_grimtide_1);
  VZ_JSRP(a_grimtide_start);
  as_him([] { center_around_me(); });
  set_his_noedge();
  ani2_entry(5);
  VZ_ANIMATE(4);
  push(rA9);
  takeover_him_with(a_skarn_head_float);
  if (const u32 hp = his_process()) proc(hp).pa11 = ochar_floaters.addr();
  for (rA10 = 0; rA10 < 3; ++rA10) {
    rA9 = rd32(rA12);
    ochar_sound_of(7);
    VZ_ANIMATE(5);
  }
  VZ_ANIMATE(5);
  pop();
  VZ_SLEEP(64);
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// rA11 the floaters table. On the stack: his own object. rA10 the head.
VZ_ROUTINE(skarn_head_float) {
  VZ_BEGIN(skarn_head_float);
  push(rA8);
  rA10 = 0;
  {
    const u16 ch = char_of(rA8);
    // His body stands headless under the floating head: the look's own frame, not a frame of
    // his dizzy loop.
    show_victim_look(static_cast<int>(content::grimtides::Look::headless));
    const u32 head_script = rA11 ? rd32(rA11 + 4 * ch) : 0;
    if (const u32 him = his_object()) {
      set_on(rA8, him);
      flip_multi();
      move_multi(kFloatDx, 0);
    }
    set_obj_y(obj(rA8), fighter(rA13).pground);
    call(a_player_normpal);
    rA9 = head_script;
    if (head_script && rd32(head_script)) {
      const u32 me_o = rA8;
      gso_dmawnz(rd32(head_script));
      const u32 head = rA8;
      rA8 = me_o;
      if (head) {
        obj(head).oid = obj(me_o).oid;
        set_on(head, me_o);
        const u32 off = ochar_head_offsets.get(ch);
        rA8 = head;
        move_multi(static_cast<i16>(off), static_cast<i16>(off >> 16));
        obj(head).ozval = kFrontOfFighters;
        rA11 = me_o;
        pick_head_pal();
        insobja8();
        rA8 = me_o;
        rA10 = head;
        rA9 = head_script + 4;
      }
    }
  }
  his_ochar_sound_of(8);
  if (!rA10) VZ_JUMP(a_wait_forever);
  rA11 = rA9 - 4;  // the script's start
  rA8 = rA10;
  VZ_ANIMATE(8);
  // Back a frame every 4 ticks to the second frame, then forward again.
  for (rA9 -= 8; rA9 > rA11 + 4;) {
    rA9 -= 4;
    ani2(rd32(rA9));
    VZ_SLEEP(4);
  }
  rA9 += 4;
  VZ_ANIMATE(4);
  VZ_SHAKE_A8_UP(2, 3, 16);
  obj(rd32(rA12)).ograv = kRiseGrav;
  for (rA11 = 0; rA11 < kRiseTicks; ++rA11) {
    VZ_SLEEP(1);
    obj(rA10).oyvel = obj(rd32(rA12)).oyvel;
  }
  obj(rA10).oyvel = 0;
  rA8 = pop();
  call(a_stop_me);
  set_inviso();
  create_fx_of(kHeadGoneFx);
  VZ_JUMP(a_wait_forever);
}

VZ_DECLARE(skarn_scared);
VZ_DECLARE(skarn_scared_double);
VZ_DECLARE(skarn_double_steps);
VZ_DECLARE(skarn_second_part);
#define VZ_SKARN_SECOND_PART(ticks) VZ_JSRP_WITH(::vz::a_skarn_second_part, ::vz::rA0 = (ticks))

// His double comes out of him; the victim's own scared double runs off and he collapses.
VZ_ROUTINE(skarn_grimtide_2) {
  VZ_BEGIN(skarn_grimtide_2);
  VZ_JSRP(a_grimtide_start);
  ani2_entry(6);
  VZ_ANIMATE(5);
  VZ_SLEEP(10);
  push(rA9);
  ani2_entry(7);
  rA10 = multipart_on(rA8, 0, 0, kFrontOfFighters);
  rA11 = rA10 ? rA9 : 0;
  rA9 = pop();
  VZ_JSRP(a_skarn_double_steps);
  ochar_sound_of(9);
  VZ_SKARN_SECOND_PART(5);
  {
    // His previous frame once more; his script stays where it is.
    KeepRegs keep{rA9};
    const u32 at = rA9;
    rA9 = at - 8;
    if (rd32(rA9)) do_next_a9_frame();
  }
  VZ_SKARN_SECOND_PART(5);
  VZ_SLEEP(6);
  VZ_JSRP(a_skarn_double_steps);
  {
    // The takeover leaves his object in rA10, which holds the double: the double is the one
    // deleted below, never the loser.
    KeepRegs keep{rA10};
    takeover_him_with(a_skarn_scared);
  }
  ochar_sound_of(9);
  VZ_SKARN_SECOND_PART(3);
  VZ_JSRP(a_skarn_double_steps);
  kill_multipart(rA10);
  rA10 = 0;
  finish_complete();
  VZ_JUMP(a_victory_animation);
}

// Three times: the second object a frame, the attacker a frame, 4 ticks.
VZ_ROUTINE(skarn_double_steps) {
  VZ_BEGIN(skarn_double_steps);
  push(0);
  while (rd32(rA12) < 3) {
    wr32(rA12, rd32(rA12) + 1);
    step_second();
    do_next_a9_frame();
    VZ_SLEEP(4);
  }
  pop();
  VZ_RETS;
}

// The second object rA10 plays the next part of rA11 at rA0 ticks; rA8, rA9 kept.
VZ_ROUTINE(skarn_second_part) {
  VZ_BEGIN(skarn_second_part);
  if (!rA10 || !rA11) VZ_RETS;
  push(rA8);
  push(rA9);
  rA8 = rA10;
  rA9 = rA11;
  VZ_JSRP(a_mframew);
  rA11 = rA9;
  rA9 = pop();
  rA8 = pop();
  VZ_RETS;
}

VZ_ROUTINE(skarn_scared) {
  VZ_BEGIN(skarn_scared);
  center_around_me();
  pose_a9(kAniScaredPose);
  finish_helper_proc(kFinishObjProcId, a_skarn_scared_double);
  face_opponent();
  call(a_death_scream);
  away_x_vel(0x10000);
  VZ_SHAKE_A8_UP(0x40000, 3, 12);
  call(a_stop_me);
  VZ_SLEEP(10);
  VZ_JUMP(a_collapse_on_ground);
}

// rA8 the victim: his stance in his scared colours shakes, then runs off.
VZ_ROUTINE(skarn_scared_double) {
  VZ_BEGIN(skarn_scared_double);
  {
    const u32 victim = rA8;
    const u16 ch = char_of(victim);
    rA9 = ochar_fake_stances.get(ch);
    if (!rA9) VZ_SUCIDE;
    gmo_proc();
    const u32 o = rA8;
    if (!o) VZ_SUCIDE;
    obj(o).ograv = static_cast<i32>(rA0);
    obj(o).oid = obj(victim).oid;
    obj(o).ochar = obj(victim).ochar;
    set_on(o, victim);
    swpal(static_cast<u32>(static_cast<i32>(ochar_scared_pals.get(ch))));
    obj(o).oflags = static_cast<i16>(obj(o).oflags | kScaredDoubleFlag);
    insobja8();
  }
  pose_a9(kAniScaredPose);
  set_proj_vel(static_cast<u32>(-0x20000), 3);
  VZ_SHAKE_A8_UP(0x40000, 3, 12);
  stop_a8();
  VZ_SLEEP(10);
  set_proj_vel(0xA0000, 3);
  get_char_ani(kAniScaredRun);
  VZ_ANIMATE(3);
  VZ_SUCIDE;
}

}  // namespace vz
